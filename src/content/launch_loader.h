#pragma once
// The launch scene's stand-in for the splash: starts the first level of mode 1 on the next frame.

#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"

namespace hunt::content {

class LaunchLoader : public Component {
  protected:
    void start() override {
        UIButtonHandler::levelIndex = 0;
        engine().scenes().loadScene(scene::kMode1Levels);
    }
};

}  // namespace hunt::content
