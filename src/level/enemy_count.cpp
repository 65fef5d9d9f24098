/*
 * Publishes the level's kill target and prey list through statics.
 */
#include "level/enemy_count.h"

namespace hunt {

void EnemyCount::awake() {
    Enemycounter = LevelEnemies;
    Instance = Ref<EnemyCount>(*this);
}

}  // namespace hunt
