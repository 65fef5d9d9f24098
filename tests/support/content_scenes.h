#pragma once
// A fixture for tests of the authored scenes: the game's scenes registered on a fresh engine, with the
// process-wide level index and alert panel reset around each test.

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "support/world.h"

namespace hunt::test {

class ContentScenes : public ::testing::Test {
  protected:
    World w;
    int framesAfterLoad = 1;  // frames run after a load, so that the scene's starts have happened

    void SetUp() override {
        UIButtonHandler::levelIndex = 0;
        AlertMessage::instance.reset();
        content::registerScenes(w.engine());
    }
    void TearDown() override { UIButtonHandler::levelIndex = 0; }
    void load(int index) {
        w.engine().scenes().loadScene(index);
        w.frames(framesAfterLoad);
    }
};

}  // namespace hunt::test
