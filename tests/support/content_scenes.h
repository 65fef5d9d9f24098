#pragma once
// A fixture for tests of the authored scenes: the game's scenes registered on a fresh engine (a fresh run,
// so the level index starts at 0), with the alert panel reset.

#include <gtest/gtest.h>

#include "content/levels.h"
#include "content/scenes.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "support/world.h"

namespace hunt::test {

class ContentScenes : public ::testing::Test {
  protected:
    World w;
    int framesAfterLoad = 1;  // frames run after a load, so that the scene's starts have happened

    void SetUp() override { content::registerScenes(w.engine()); }
    void load(int index) {
        w.engine().scenes().loadScene(index);
        w.frames(framesAfterLoad);
    }
    // Loads every level of both modes in turn and calls `check` with its data, the level traced by name.
    template <class F>
    void eachLevel(F&& check) {
        for (const int scene : {scene::kMode1Levels, scene::kMode2Levels}) {
            const auto& levels =
                scene == scene::kMode1Levels ? content::mode1Levels() : content::mode2Levels();
            for (std::size_t i = 0; i < levels.size(); ++i) {
                SCOPED_TRACE(levels[i].name);
                UIButtonHandler::levelIndex = static_cast<int>(i);
                load(scene);
                check(levels[i]);
            }
        }
    }
};

}  // namespace hunt::test
