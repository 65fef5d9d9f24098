#pragma once
// The level's prey list and the kill counter. It registers itself when created, which is before the level
// controller starts, so the counter and the list are in place at level start.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class EnemyCount : public Component {
  public:
    std::vector<Ref<GameObject>> fleshEnemies;  // the level's prey; never added to or removed from
    int LevelEnemies = 0;                       // kills that win the level; content sets it to the list size

    static inline int Enemycounter = 0;  // kills still needed
    static inline Ref<EnemyCount> Instance;

  protected:
    void awake() override;
};

}  // namespace hunt
