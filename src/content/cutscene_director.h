#pragma once
// Ends a level's opening cutscene after a fixed time by calling the level controller's Continue, the way
// the cutscene's timeline would.

#include "level/game_manager.h"
#include "platform/engine.h"

namespace hunt::content {

class CutsceneDirector : public Component {
  public:
    Ref<GameManager> gameManager;
    float cutsceneSeconds = 3.f;  // scaled seconds from level start to Continue

  protected:
    void start() override {
        invoke("EndCutscene", cutsceneSeconds, [this] {
            if (GameManager* gm = gameManager.get()) gm->Continue();
        });
    }
};

}  // namespace hunt::content
