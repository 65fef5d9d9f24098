/*
 * Runs a LevelStartHandler in a small hand-made scene, from hiding the other panels to putting
 * them back. Each test calls build() first: it wires the references, loads the scene and runs one
 * frame, so the checks that follow see the briefing already up. The pointers kept in the fixture
 * belong to that scene's objects.
 */
#include "level/level_start_handler.h"

#include "level/ui_button_handler.h"
#include "support/world.h"

namespace hunt::test {
namespace {

class BriefingTest : public ::testing::Test {
  protected:
    World w;
    LevelStartHandler* briefing = nullptr;
    std::vector<GameObject*> panels;
    std::vector<GameObject*> texts;
    GameObject* info = nullptr;
    Button* ok = nullptr;

    // The level index is a static that outlives a test's world, so it is set before build() loads
    // the scene; 1 picks the second text, not the first.
    void SetUp() override { UIButtonHandler::levelIndex = 1; }

    // Panels: HUD active, Map inactive, a null entry, Controls active.
    void build(bool withInfo, bool withOk) {
        w.loadScene(2, [this, withInfo, withOk](Engine& e) {
            briefing = &e.createObject("LevelStart").addComponent<LevelStartHandler>();
            for (const char* name : {"HUD", "Map", "Controls"}) {
                panels.push_back(&e.createObject(name));
                if (std::string(name) == "Map") panels.back()->setActive(false);
            }
            // The null sits at index 2, so panels[2] is entry 3 here.
            briefing->otherPanels = {Ref<GameObject>(panels[0]), Ref<GameObject>(panels[1]), nullptr,
                                     Ref<GameObject>(panels[2])};
            info = &e.createObject("Info");
            info->setActive(false);
            // Without the flag the panel still exists but is unassigned, so a test can check that
            // it stays inactive.
            if (withInfo) briefing->infoPanel = Ref<GameObject>(info);
            GameObject& okObject = e.createObject("OK", &info->transform());
            ok = &okObject.addComponent<Button>();
            if (withOk) briefing->okButton = Ref<Button>(ok);
            for (int i = 0; i < 3; ++i) {
                texts.push_back(&e.createObject("Text" + std::to_string(i), &info->transform()));
                texts.back()->setActive(false);
                briefing->infotext.emplace_back(texts.back());
            }
        });
        w.frames(1);
    }
};

TEST_F(BriefingTest, HidesThePanelsShowsTheLevelsTextAndTheOkButtonAfterItsDelay) {
    build(true, true);
    EXPECT_TRUE(info->activeSelf());
    for (GameObject* p : panels)
        EXPECT_FALSE(p->activeSelf());
    // The null entry is recorded as false, which keeps the states in step with otherPanels.
    EXPECT_EQ(briefing->initialPanelStates, (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(texts[0]->activeSelf());
    // True only if the info panel, its parent, is active too.
    EXPECT_TRUE(texts[1]->activeInHierarchy());
    EXPECT_FALSE(ok->gameObject().activeSelf());
    w.seconds(1.9);
    EXPECT_FALSE(ok->gameObject().activeSelf());
    // 1.9 + 0.15 = 2.05 s in all, so the two checks bracket a delay of about 2 s.
    w.seconds(0.15);
    EXPECT_TRUE(ok->gameObject().activeSelf());
}

TEST_F(BriefingTest, RestoreGivesEachPanelItsEarlierStateAndSkipsNulls) {
    build(true, true);
    panels[1]->setActive(true);  // changed while the briefing was up
    briefing->ReactivateOtherPanels();
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_FALSE(panels[1]->activeSelf());  // inactive before the briefing, inactive after
    EXPECT_TRUE(panels[2]->activeSelf());
}

TEST_F(BriefingTest, MissingPanelOrOkButtonWarnsAndTheRestGoesOn) {
    build(false, false);
    EXPECT_EQ(w.log().count(LogLevel::Warning, "Info panel is not assigned."), 1);
    EXPECT_EQ(w.log().count(LogLevel::Warning, "OK button is not assigned."), 1);
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_FALSE(info->activeSelf());
}

TEST_F(BriefingTest, LeavingTheSceneSetsTheTimeScaleBackToOne) {
    build(true, true);
    // Stopped by hand, so the 1 found later is not just an untouched default.
    w.time().timeScale = 0.f;
    w.loadScene(3, [](Engine& e) { e.createObject("Elsewhere"); });
    w.frames(1);
    EXPECT_EQ(w.time().timeScale, 1.f);
}

}  // namespace
}  // namespace hunt::test
