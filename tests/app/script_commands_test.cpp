// The script commands for the menus' controls, run in-process against a small scene.

#include <sstream>

#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Plays short scripts against one slider, one panel with an event trigger and one button, then
// looks at the controls and at the printed text. SetUp registers the commands and builds the
// scene; run parses a script and plays it on the same runner, so game time and output carry on
// from one run to the next within a test. The panel and the button both add to taps, so the count
// covers presses and taps together.
class ScriptCommandsTest : public ::testing::Test {
  protected:
    World w;
    std::ostringstream out;
    // Declared after w and out because it is built from both, and members are initialised in the
    // order of declaration.
    app::ScriptRunner runner{w.engine(), out};
    Slider* slider = nullptr;
    int taps = 0;

    void SetUp() override {
        app::addUiCommands(runner, w.engine());
        w.loadScene(0, [this](Engine& e) {
            slider = &e.createObject("Music Slider").addComponent<Slider>();
            GameObject& panel = e.createObject("AlertPanel");
            EventTrigger& trigger = panel.addComponent<EventTrigger>();
            trigger.triggers.emplace_back();
            trigger.triggers.back().callback.addListener([this] { ++taps; });
            e.createObject("Ok").addComponent<Button>().onClick.addListener([this] { ++taps; });
        });
    }
    std::optional<app::ScriptError> run(const std::string& script) {
        std::istringstream in(script);
        std::vector<app::ScriptCommand> commands;
        // A script that does not parse is returned as a failure before any of it plays. An empty
        // result means the whole script ran.
        if (auto failure = runner.parse(in, commands)) return failure;
        return runner.run(commands);
    }
};

TEST_F(ScriptCommandsTest, SlideTapAndUiReachTheControlsByName) {
    // The slider's name holds a space: the last word is the value and all the words before it are
    // the name.
    EXPECT_FALSE(run("frames 1\nslide Music Slider 0.25\ntap AlertPanel\nui\n"));
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(taps, 1);
    EXPECT_NE(out.str().find("ui slider Music Slider 0.25 (0 to 1)"), std::string::npos);
    EXPECT_NE(out.str().find("ui tappable AlertPanel"), std::string::npos);
}

// Under what covers the game (a full-screen ad, the background) the player's press, slide and tap reach
// nothing; the script says so and goes on. Log lines print without their rich-text tags.
TEST_F(ScriptCommandsTest, CoveredControlsTakeNothingAndTheScriptSaysSo) {
    std::optional<std::string> cover = "a full-screen ad covers the game";
    // The lambda reads cover by reference at each call, so the reset further down lifts the cover
    // without setting it again.
    runner.setUiCover([&] { return cover; });
    EXPECT_FALSE(run("frames 1\npress Ok\nslide Music Slider 0.25\ntap AlertPanel\n"));
    EXPECT_EQ(taps, 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    for (const char* line : {"0.017 press Ok: a full-screen ad covers the game\n",
                             "0.017 slide Music Slider: a full-screen ad covers the game\n",
                             "0.017 tap AlertPanel: a full-screen ad covers the game\n"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << out.str();
    cover.reset();
    // No frames run here, so the clock stays at one step of 1/60 s, and the log line below is
    // still stamped 0.017.
    const auto failure = run("press Ok\ntap AlertPanel\n");
    EXPECT_FALSE(failure) << failure->message;
    EXPECT_EQ(taps, 2);
    // Only the tags go and the spaces on both sides of them stay, which leaves two spaces before
    // "shown".
    Log::info("<color=yellow>#ADs# </color> shown<color=yellow> #ADs#</color>");
    EXPECT_NE(out.str().find("0.017 info #ADs#  shown #ADs#\n"), std::string::npos) << out.str();
}

TEST_F(ScriptCommandsTest, BadLinesNameTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\nslide Music Slider\n", 2, "'slide' needs a name and a number, got 'Music Slider'"},
        {"slide 0.5\n", 1, "'slide' needs a name and a number, got '0.5'"},
        {"frames 1\nslide Volume 0.5\n", 2, "no active slider named 'Volume'"},
        {"frames 1\n\ntap Nothing\n", 3, "nothing active named 'Nothing' reacts to a tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto failure = run(c.script);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->line, c.line);
        EXPECT_EQ(failure->message, c.message);
    }
}

}  // namespace
}  // namespace hunt::test
