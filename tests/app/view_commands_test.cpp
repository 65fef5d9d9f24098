// The view's script commands, run in-process against a player rig, and the lines they refuse.

#include <sstream>

#include "app/script_runner.h"
#include "app/view_commands.h"
#include "platform/touch.h"
#include "view/view_rig.h"

namespace hunt::test {
namespace {

// Runs the view commands on a player rig and checks the camera, the position and the control flags
// they leave behind. SetUp registers the commands, and run() parses a whole script before
// executing it, handing back the first error from either stage. The rig outlives each run() within
// a test, so a later script goes on from the state the earlier one left. The last test uses a
// plain world without the rig.
class ViewCommandsTest : public ::testing::Test {
  protected:
    ViewWorld w;
    std::ostringstream out;
    app::ScriptRunner runner{w.engine(), out};

    void SetUp() override { app::addViewCommands(runner, w.engine()); }
    // The touch axes are static, so input left by one test would carry over into the next without
    // this reset.
    void TearDown() override { TouchAxes::ResetAll(); }
    std::optional<app::ScriptError> run(const std::string& script) {
        std::istringstream in(script);
        std::vector<app::ScriptCommand> commands;
        if (auto failure = runner.parse(in, commands)) return failure;
        return runner.run(commands);
    }
};

TEST_F(ViewCommandsTest, LookWalkThirdPersonZoomAndBack) {
    // Walking follows the look direction: at yaw 90 forward is +x, which is why the distance shows
    // up in x.
    ASSERT_FALSE(run("look 90 -10\nwalk 1\nwait 1\ncamera\n"));
    EXPECT_NEAR(w.rig.player->transform().position().x, 4.f, 0.1f);  // a second at 4 m/s toward +x
    // Matches only the start of the number, so the printed x must lie from 3.9 to just under 4.
    EXPECT_NE(out.str().find("camera first person at (3.9"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("yaw 90.0, pitch -10.0, weapon Rifle (1 of 1)"), std::string::npos) << out.str();

    // The view has to change before the zoom, which is refused in first person.
    ASSERT_FALSE(run("view third\nwait 2\nzoom 1\n"));
    EXPECT_TRUE(w.rig.control->thirdPersonActive);
    EXPECT_FALSE(w.rig.control->tpSwitching);  // the zoom's hold is no tap
    EXPECT_FLOAT_EQ(w.rig.control->zoomDistance, 1.5f);
    ASSERT_FALSE(run("view first\n"));
    EXPECT_FALSE(w.rig.control->thirdPersonActive);
    EXPECT_FALSE(w.rig.control->tpState);
}

TEST_F(ViewCommandsTest, BadLinesNameTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    // "weapon 0" breaks the declared range of 1 to 1000, while "weapon 3" is within it and fails
    // because this player has one weapon. The last row relies on a new rig starting in first
    // person.
    const Case cases[] = {
        {"frames 1\nlook 90\n", 2, "'look' needs two numbers, got '90'"},
        {"look left up\n", 1, "'look' needs two numbers, got 'left up'"},
        {"move 2 0\n", 1, "'move' needs two numbers from -1 to 1, got '2 0'"},
        {"look 1e39 0\n", 1,
         "'look' needs two numbers, the first from -3600 to 3600 and the second from -90 to 90, got '1e39 "
         "0'"},
        {"weapon 0\n", 1, "'weapon' needs a whole number from 1 to 1000, got '0'"},
        {"view sideways\n", 1, "'view' takes third or first, got 'sideways'"},
        {"weapon 3\n", 1, "there is no weapon 3 (the player has 1)"},
        {"zoom 1\n", 1, "'zoom' needs the third-person view (view third)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto failure = run(c.script);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->line, c.line);
        EXPECT_EQ(failure->message, c.message);
    }
}

TEST(ViewCommandsWithoutPlayer, SayThereIsNoPlayerCamera) {
    World w;
    std::ostringstream out;
    app::ScriptRunner runner{w.engine(), out};
    app::addViewCommands(runner, w.engine());
    std::istringstream in("frames 1\ncamera\n");
    std::vector<app::ScriptCommand> commands;
    // The script is well formed, so parsing must succeed; the absent player is noticed only when
    // the command runs.
    ASSERT_FALSE(runner.parse(in, commands));
    const auto failure = runner.run(commands);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "there is no player camera in this scene");
}

}  // namespace
}  // namespace hunt::test
