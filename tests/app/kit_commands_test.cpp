// The body and weapon script commands, run in-process in the Meadow: they drive the player's controls and
// print what the kit did, refusals with their reasons, and the listings of shots, impacts, arrows, weapons
// and the body.

#include <sstream>

#include "app/kit_commands.h"
#include "app/script_runner.h"
#include "app/view_commands.h"
#include "support/level_player.h"

namespace hunt::test {
namespace {

// Each test plays short scripts through a real ScriptRunner wired to the level's engine, then
// checks both the live components, such as the motor or a creature's health, and the text the
// commands printed. The world carries over from one run() to the next within a test, so a later
// script starts from the stance, ammunition and timers the earlier one left. The printed text does
// not carry over.
class KitCommandsTest : public LevelPlayer {
  protected:
    // Declared before the runner that prints into it, so it is destroyed after the runner.
    std::ostringstream out;
    std::unique_ptr<app::ScriptRunner> runner;

    void SetUp() override {
        LevelPlayer::SetUp();
        runner = std::make_unique<app::ScriptRunner>(w.engine(), out);
        app::addKitCommands(*runner, w.engine());
        app::addViewCommands(*runner, w.engine());
        play(0);
    }
    // An empty result means the whole script went through. A parse failure returns before any
    // command has played, and clearing the text first keeps printed() from matching an earlier
    // script's output.
    std::optional<app::ScriptError> run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        std::vector<app::ScriptCommand> commands;
        if (auto failure = runner->parse(in, commands)) return failure;
        return runner->run(commands);
    }
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }
};

TEST_F(KitCommandsTest, StanceSprintAndLeanGoThroughTheControlsAndRefuseOtherWords) {
    ASSERT_FALSE(run("stance crouch\nlean left\n"));
    EXPECT_TRUE(motor->crouched);
    EXPECT_FLOAT_EQ(motor->leanAmt, -1.f);
    EXPECT_FLOAT_EQ(motor->capsuleHeight, 1.3f);
    // A control the body cannot obey is printed with its reason and the script still succeeds,
    // unlike the unknown word at the end of this test, which comes back as a ScriptError.
    ASSERT_FALSE(run("jump\n"));
    EXPECT_TRUE(printed("no jump: not standing")) << out.str();
    ASSERT_FALSE(run("stance prone\nlean off\n"));
    EXPECT_TRUE(motor->prone);
    EXPECT_FLOAT_EQ(motor->leanAmt, 0.f);
    ASSERT_FALSE(run("stance stand\nsprint on\nbody\n"));
    EXPECT_FALSE(motor->prone);
    EXPECT_TRUE(motor->sprintActive);
    EXPECT_TRUE(
        printed("body at (0.00, 0.00, -20.00), standing, on the ground, sprinting, stamina 100%, "
                "capsule 2.00 m"))
        << out.str();
    ASSERT_FALSE(run("sprint off\njump\nframes 10\nbody\n"));
    EXPECT_FALSE(motor->sprintActive);
    EXPECT_TRUE(printed(", standing, jumping, stamina")) << out.str();

    const auto failure = run("stance sit\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "'stance' takes stand|crouch|prone, got 'sit'");
}

TEST_F(KitCommandsTest, StandingUpUnderABoughIsRefusedAndSaidSo) {
    ASSERT_FALSE(run("stance crouch\n"));
    GameObject& bough = w.object("Bough");
    bough.transform().setPosition(motor->transform().position() + Vec3{0.f, 1.6f, 0.f});
    // The bar is 0.2 m thick and centred 1.6 m up, so it spans 1.5 to 1.7 m: clear of the 1.3 m
    // crouched capsule but inside the 2 m standing one.
    bough.addComponent<Collider>().size = Vec3{2.f, 0.2f, 2.f};
    ASSERT_FALSE(run("stance stand\n"));
    EXPECT_TRUE(printed("stance no room to stand up here: still crouching")) << out.str();
    EXPECT_TRUE(motor->crouched);
}

TEST_F(KitCommandsTest, TeleportStandsOnWhatIsThereAndTheViewComesAlong) {
    // Only x and z are given, and the height of 1.50 comes from what stands there. The camera's
    // 3.10 is that plus 1.60 for the eyes.
    ASSERT_FALSE(run("teleport -14 -8\nframes 1\nbody\ncamera\n"));
    EXPECT_TRUE(printed("body at (-14.00, 1.50, -8.00), standing, on the ground")) << out.str();
    EXPECT_TRUE(printed("camera first person at (-14.00, 3.10, -8.00)")) << out.str();
}

TEST_F(KitCommandsTest, FireShootsTheWeaponInHandAndTheListingsSayWhatItDid) {
    // The second fire follows with no wait, so it is refused and costs no round: 5 loaded becomes
    // 4, not 3.
    ASSERT_FALSE(
        run("teleport 4 -6\nface Deer 2\naim on\nwait 0.5\nfire\nfire\nshots\nweapons\nreload\nweapons\n"));
    EXPECT_TRUE(printed("shot 1 Rifle at ")) << out.str();
    EXPECT_TRUE(printed(": hit Deer 2 (body) at (")) << out.str();
    EXPECT_TRUE(printed("100 damage, killed")) << out.str();
    EXPECT_TRUE(printed("fire Rifle did not fire: between shots")) << out.str();
    EXPECT_TRUE(printed("weapon Rifle in hand, 4 of 5 loaded, 20 spare\n")) << out.str();
    EXPECT_TRUE(printed("weapon Bow, 1 of 1 loaded, 11 spare")) << out.str();
    EXPECT_TRUE(printed("weapon Rifle in hand, 4 of 5 loaded, 20 spare, reloading 2.0 s")) << out.str();
    EXPECT_TRUE(health("Deer 2").dead());

    // No time passes between scripts, so the 2 s reload begun above is still running.
    ASSERT_FALSE(run("reload\n"));
    EXPECT_TRUE(printed("reload Rifle not reloaded: reloading")) << out.str();
    // The first wait outlasts the reload, and looking down puts the next shot into the ground. It
    // is shot 2 because the refused fire took no number.
    ASSERT_FALSE(
        run("wait 2\nlook 0 -30\nwait 1\nfire\nimpacts\nweapon 2\nwait 1\nfire\narrows\nwait 1\narrows\n"));
    EXPECT_TRUE(printed("impact Rifle shot 2 on Ground at (")) << out.str();
    EXPECT_TRUE(printed("arrow Bow Arrow 3 flying at (")) << out.str();
    EXPECT_TRUE(printed("arrow Bow Arrow 3 in Ground at (")) << out.str();
    EXPECT_TRUE(printed(", for the taking")) << out.str();
}

}  // namespace
}  // namespace hunt::test
