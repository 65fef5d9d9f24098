// The authored scenes: what scripts and the autopilot rely on (unique button names, per-level arrays that
// line up) and the unlocking convention of the level select.

#include <set>

#include "content/scenes.h"
#include "level/game_manager.h"
#include "level/level_start_handler.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "support/content_scenes.h"

namespace hunt::test {
namespace {

using ScenesTest = ContentScenes;

// Buttons, sliders and tappable panels, those that came along from the launch scene included: a recording's
// press, slide and tap name the one the player used.
TEST_F(ScenesTest, EveryButtonOfASceneHasItsOwnName) {
    for (int index = 0; index <= 3; ++index) {
        SCOPED_TRACE("scene " + std::to_string(index));
        load(index);
        std::set<std::string> names;
        for (GameObject* o : w.engine().allObjects()) {
            if (o->getComponent<Button>() || o->getComponent<Slider>() || o->getComponent<EventTrigger>()) {
                EXPECT_TRUE(names.insert(o->name()).second) << o->name();
            }
        }
        EXPECT_FALSE(names.empty());
    }
}

TEST_F(ScenesTest, LevelScenesHaveOneBriefingPerLevel) {
    for (int index : {scene::kMode1Levels, scene::kMode2Levels}) {
        SCOPED_TRACE("scene " + std::to_string(index));
        load(index);
        const GameManager* gm = w.engine().findObjectOfType<GameManager>();
        const LevelStartHandler* briefing = w.engine().findObjectOfType<LevelStartHandler>();
        ASSERT_TRUE(gm && briefing);
        EXPECT_GE(gm->levels.size(), 2u);
        EXPECT_EQ(briefing->infotext.size(), gm->levels.size());
        EXPECT_EQ(gm->Startpos.size(), gm->levels.size());
        EXPECT_EQ(gm->animalpic.size(), gm->levels.size());
    }
}

TEST_F(ScenesTest, WinningALevelOpensTheNextLevelsButtonOfItsMode) {
    w.engine().prefs().setInt(progress::levelFlagKey(scene::kMode1Levels, 0), 1);
    w.engine().prefs().setInt(progress::levelFlagKey(scene::kMode2Levels, 1),
                              1);  // mode 2's last: opens nothing
    load(scene::kMainMenu);
    const auto open = [this](const std::string& name) {
        GameObject* o = w.engine().find(name);
        return o && o->getComponent<Button>()->interactable &&
               !o->transform().children()[1]->gameObject().activeSelf();
    };
    EXPECT_TRUE(w.engine().find("Mode1Level1Button")->getComponent<Button>()->interactable);
    EXPECT_TRUE(open("Mode1Level2Button"));
    EXPECT_FALSE(open("Mode1Level3Button"));
    EXPECT_FALSE(open("Mode2Level2Button"));
}

}  // namespace
}  // namespace hunt::test
