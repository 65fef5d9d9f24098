/*
 * Calls levelfail when tagged prey enters; without a GameManager the entry has no effect.
 */
#include "level/playertrigger.h"

#include "level/game_manager.h"

namespace hunt {

void playertrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("preyhunted")) return;
    if (GameManager* gm = GameManager::instance.get()) gm->levelfail();
}

}  // namespace hunt
