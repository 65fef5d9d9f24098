// The player's body and weapon commands, run in-process against a player rig: a shot from the view reaches
// the creature in front with the player named as the attacker, and bad words name their line.

#include <sstream>

#include "app/kit_commands.h"
#include "app/script_runner.h"
#include "view/view_rig.h"

namespace hunt::test {
namespace {

class KitCommandsTest : public ::testing::Test {
  protected:
    CreatureHealth* deer = nullptr;
    ViewWorld w{[this](ViewRig&) {
        GameObject& prey = w.engine().createObject("Deer");
        prey.transform().setPosition(Vec3{0.f, 0.f, 10.f});
        Collider& c = prey.addComponent<Collider>();
        c.shape = Collider::Shape::Capsule;
        c.radius = 0.5f;
        c.height = 4.f;
        deer = &prey.addComponent<CreatureHealth>();
        deer->hitPoints = 150.f;
    }};
    std::ostringstream out;
    app::ScriptRunner runner{w.engine(), out};

    void SetUp() override { app::addKitCommands(runner, w.engine()); }
    std::optional<app::ScriptError> run(const std::string& script) {
        std::istringstream in(script);
        std::vector<app::ScriptCommand> commands;
        if (auto failure = runner.parse(in, commands)) return failure;
        return runner.run(commands);
    }
};

TEST_F(KitCommandsTest, FireHitsWhatTheViewFacesAsThePlayer) {
    std::vector<DamageSource::Kind> hits;
    deer->hitEvent.addListener([&](const DamageSource& s) {
        hits.push_back(s.kind);
        EXPECT_EQ(s.attacker.get(), w.rig.player);
    });
    ASSERT_FALSE(run("fire\nframes 1\n"));
    EXPECT_FLOAT_EQ(deer->hitPoints, 50.f);
    ASSERT_FALSE(run("teleport 5 0\nframes 1\nfire\n"));  // now the deer stands off to the left
    EXPECT_FLOAT_EQ(deer->hitPoints, 50.f);
    EXPECT_EQ(hits, std::vector<DamageSource::Kind>{DamageSource::Kind::Player});
}

TEST_F(KitCommandsTest, StanceSprintAndLeanSetTheMotorAndRefuseOtherWords) {
    ASSERT_FALSE(run("stance crouch\nsprint on\nlean left\n"));
    EXPECT_TRUE(w.rig.motor->crouched);
    EXPECT_TRUE(w.rig.motor->sprintActive);
    EXPECT_FLOAT_EQ(w.rig.motor->leanAmt, -1.f);
    ASSERT_FALSE(run("stance prone\nlean off\n"));
    EXPECT_FALSE(w.rig.motor->crouched);
    EXPECT_TRUE(w.rig.motor->prone);
    EXPECT_FLOAT_EQ(w.rig.motor->leanAmt, 0.f);

    const auto failure = run("stance sit\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "'stance' takes stand|crouch|prone, got 'sit'");
}

}  // namespace
}  // namespace hunt::test
