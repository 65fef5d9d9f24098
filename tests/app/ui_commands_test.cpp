// The `ui` listing and the `alert` commands through the real scenes: each kind of alert with its buttons,
// its tap-to-close, its dialogue size and its title box; nesting by indentation; images shown or not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/hunt_script.h"
#include "support/world.h"

namespace hunt::test {
namespace {

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(UiCommands, AlertRaisesEachKindAndUiShowsItsDialogue) {
    struct Case {
        const char* name;
        const char* script;  // run in the launch scene, after its first frame
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"plain, closed by a tap",
         "alert plain Hello | A short message\nui\ntap AlertPanel\nui\n",
         {"ui panel AlertPanel\n", "ui tappable AlertPanel\n",
          "ui   dialogue DialogueBox 210x35, title box shown\n", "ui     text AlertTitle \"Hello\"\n",
          "ui     text AlertMessageText \"A short message\"\n"},
         {"button AlertOkButton", "button AlertYesButton"}},
        {"OK without a title",
         "alert ok | No title here\nui\n",
         {"ui   dialogue DialogueBox 182x35, title box hidden\n", "ui     button AlertOkButton\n",
          "ui       text Label \"OK\"\n"},
         {"tappable AlertPanel", "text AlertTitle", "button AlertNoButton"}},
        {"yes/no, answered no",
         "alert yesno Leave? | Leave the meadow?\nui\npress AlertNoButton\nui\n",
         {"ui     button AlertYesButton\n", "ui     button AlertNoButton\n", "alert no chosen\n"},
         {"alert yes chosen", "button AlertOkButton"}},
        {"auto-hide after a second",
         "alert auto 1 Soon | Gone in a second\nframes 1\nui\nwait 1.1\nui\n",
         {"ui tappable AlertPanel\n", "title box shown"},
         {"button AlertOkButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const HuntRun r = runHuntScript(dir.path(), "", std::string("frames 1\n") + c.script);
        ASSERT_EQ(r.code, 0) << r.out;
        for (const char* line : c.shown)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        for (const char* line : c.absent)
            EXPECT_EQ(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        // Up for the first listing only: the tap, the answer and the time each closed it.
        EXPECT_EQ(count(r.out, " ui panel AlertPanel\n"), 1);
    }
}

TEST(UiCommands, ALongMessageFillsTheCanvasLessItsMarginsAndABadAlertStopsTheScript) {
    TempDir dir;
    const std::string words(400, 'w');
    HuntRun r =
        runHuntScript(dir.path(), "", "frames 1\nalert plain Wide | " + words + " " + words + "\nui\n");
    ASSERT_EQ(r.code, 0) << r.out;
    // As wide as whole characters fit in the 1920 canvas less 2 x 250, never wider.
    const auto at = r.out.find("ui   dialogue DialogueBox ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const int width = std::stoi(r.out.substr(at + std::string("ui   dialogue DialogueBox ").size()));
    EXPECT_LE(width, 1420);
    EXPECT_GT(width, 1400);

    TempDir bad;
    r = runHuntScript(bad.path(), "", "frames 1\nalert loud Hello | there\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("script.hunt:2: 'alert' takes plain|ok|yesno TITLE | MESSAGE"), std::string::npos)
        << r.out;
}

// A won first level: its successor's padlock is off (listed, inactive), the one after still on and tappable;
// each button's label sits under its button. In the settings panel the highlight follows the graphics step
// pressed.
TEST(UiCommands, UiNestsWhatTheSceneNestsAndListsImagesShownOrNot) {
    TempDir dir;
    {
        PrefsStore prefs(dir.path() / Engine::kStoreFileName);
        prefs.setInt("Privacy", 1);
        prefs.setInt("level0", 1);
        prefs.flush();
    }
    const HuntRun r =
        runHuntScript(dir.path(), "", "wait 6.1\nui\npress SettingsButton\npress UltraGraphicsButton\nui\n");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* line :
         {"ui   panel Mode1LevelSelect\n", "ui     button Mode1Level2Button\n",
          "ui       text Label \"2 Pine Ridge\"\n", "ui       image Mode1Level2Lock \"Padlock\" inactive\n",
          "ui     button Mode1Level3Button (not interactable)\n", "ui       button Mode1Level3Lock\n",
          "ui       image Mode1Level3Lock \"Padlock\" active\n", "ui panel SettingsPanel\n",
          "ui   button UltraGraphicsButton\n", "ui     image Highlight \"Golden frame\" active\n",
          "ui     image Highlight \"Golden frame\" inactive\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    // The highlight moved to the last of the three steps.
    const auto ultra = r.out.rfind("ui   button UltraGraphicsButton\n");
    ASSERT_NE(ultra, std::string::npos);
    EXPECT_EQ(r.out.find("ui     image Highlight \"Golden frame\" active\n", ultra),
              r.out.find("ui     image Highlight", ultra));
}

}  // namespace
}  // namespace hunt::test
