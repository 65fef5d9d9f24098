// The demo autopilot's hunter in the Meadow: it walks the mesh toward a far prey and shoots once within
// range, it walks round the boulder for a clear line rather than shoot into the rock, and every kill is a
// shot of the weapon in hand with the player as the attacker.

#include "app/hunter.h"
#include "support/level_player.h"

namespace hunt::test {
namespace {

class HunterTest : public LevelPlayer {
  protected:
    void SetUp() override {
        LevelPlayer::SetUp();
        play(0);
    }
    // Hunts `name` for up to `seconds`, keeping every shot's record.
    std::vector<ShotRecord> huntFor(const std::string& name, double seconds) {
        app::Hunter hunter(w.engine());
        CreatureHealth& prey = health(name);
        std::vector<ShotRecord> shots;
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && shots.size() < 8; ++i) {
            w.frames(1);
            const app::Hunter::Shot s = hunter.hunt(prey.dead() ? nullptr : &prey);
            if (s.record) {
                EXPECT_EQ(s.aimedAt, name);
                shots.push_back(*s.record);
            }
            if (prey.dead() && s.record) break;
        }
        hunter.release();
        return shots;
    }
};

TEST_F(HunterTest, ItWalksUpToAFarPreyAndShootsItWithTheWeaponInHand) {
    place(10.f, -38.f);  // 44 m from Deer 3
    DamageSource::Kind attacker = DamageSource::Kind::Unknown;
    health("Deer 3").hitEvent.addListener([&](const DamageSource& s) { attacker = s.kind; });
    const std::vector<ShotRecord> shots = huntFor("Deer 3", 10.0);
    ASSERT_FALSE(shots.empty());
    EXPECT_TRUE(health("Deer 3").dead());
    EXPECT_EQ(attacker, DamageSource::Kind::Player);
    EXPECT_TRUE(shots.back().killed);
    EXPECT_EQ(shots.back().weapon, "Rifle");
    // It walked on until it was in range, then stood to shoot.
    const Vec3 deer = bodyOf("Deer 3");
    EXPECT_LT(glm::distance(shots.front().origin, deer), 32.5f);
    EXPECT_GT(shots.front().origin.z - origin.z, -38.f + 5.f);
    EXPECT_FALSE(input->zoomHold);  // let go
    EXPECT_FLOAT_EQ(input->moveY, 0.f);
}

TEST_F(HunterTest, ItWalksRoundTheBoulderForAClearLineInsteadOfShootingTheRock) {
    place(-3.f, 28.f, 180.f);  // behind the boulder from Deer 2
    const std::vector<ShotRecord> shots = huntFor("Deer 2", 15.0);
    ASSERT_FALSE(shots.empty());
    EXPECT_TRUE(health("Deer 2").dead());
    for (const ShotRecord& s : shots)
        EXPECT_NE(s.target, "Boulder");
    // Round the boulder's east end, past its line.
    EXPECT_GT(shots.front().origin.x - origin.x, 2.f);
}

}  // namespace
}  // namespace hunt::test
