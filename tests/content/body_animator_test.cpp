// The figures' procedural animation in the real levels: legs that swing as a creature walks and stand still
// when it stops, heads that go down to graze, a flinch at a hit and a fall at a death, and an armed man who
// brings his rifle up at a target and kicks with each shot.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/body_animator.h"
#include "support/level_player.h"

namespace hunt::test {
namespace {

class BodyAnimation : public LevelPlayer {
  protected:
    const Appearance::Pose& pose(const std::string& name) {
        return named(name).getComponent<Appearance>()->pose;
    }
};

TEST_F(BodyAnimation, AWalkingAnimalsLegsSwingAndAStandingOnesStayStill) {
    play(0);
    // The bolting deer runs for the fence, the standing deer stays where it is.
    const Appearance::Pose running = pose("Deer 1");
    w.frames(6);
    const Appearance::Pose later = pose("Deer 1");
    EXPECT_TRUE(running.driven);
    EXPECT_GT(later.swing, 0.5f);
    EXPECT_NE(running.legSwingDeg(0), later.legSwingDeg(0));
    // Diagonal pairs move together, the other pair against them.
    EXPECT_FLOAT_EQ(later.legSwingDeg(0), later.legSwingDeg(3));
    EXPECT_FLOAT_EQ(later.legSwingDeg(1), -later.legSwingDeg(0));
    EXPECT_EQ(pose("Deer 2").swing, 0.f);
    EXPECT_EQ(pose("Deer 2").legSwingDeg(0), 0.f);
}

TEST_F(BodyAnimation, AStandingGrazerPutsItsHeadDownAndUpAgain) {
    play(0);
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 12 * 10; ++i) {
        w.seconds(0.1);
        if (i < 10 * 3) continue;  // once it has stood a while
        lowest = std::min(lowest, pose("Deer 2").headDown);
        highest = std::max(highest, pose("Deer 2").headDown);
    }
    EXPECT_EQ(highest, 1.f);
    EXPECT_EQ(lowest, 0.f);
}

TEST_F(BodyAnimation, AHitFlinchesAndADeathFallsWithoutChangingTheRules) {
    play(0);
    CreatureHealth& deer = health("Deer 2");
    deer.ApplyDamage(20.f);
    w.frames(1);
    EXPECT_GT(pose("Deer 2").flinch, 0.9f);
    EXPECT_EQ(deer.hitPoints, 40.f);  // the hit did what hits do, nothing more
    w.seconds(0.5);
    EXPECT_EQ(pose("Deer 2").flinch, 0.f);
    deer.Kill();
    w.frames(3);
    const float falling = pose("Deer 2").fall;
    EXPECT_GT(falling, 0.f);
    EXPECT_LT(falling, 1.f);
    w.seconds(1.0);
    EXPECT_EQ(pose("Deer 2").fall, 1.f);
    EXPECT_EQ(pose("Deer 2").swing, 0.f);
}

TEST_F(BodyAnimation, EveryCreatureAndPersonOfEveryLevelIsAnimatedWithItsOwnBuild) {
    struct Case {
        int mode, index;
        const char* name;
        bool grazes;
    };
    const Case cases[] = {{1, 0, "Deer 1", true},
                          {1, 0, "Sheep 1", true},
                          {1, 1, "Boar 1", true},
                          {1, 2, "Zebra 1", true},
                          {1, 2, "Lion Running Body", false},
                          {1, 2, "Elephant", false},
                          {2, 0, "Bear 1", false},
                          {2, 0, "Warden", false},
                          {2, 0, "Poacher 1", false},
                          {2, 1, "Elk 1", true},
                          {2, 1, "Reindeer", true}};
    int mode = 0, index = -1;
    std::vector<float> legs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode != mode || c.index != index) {
            play(c.index, c.mode);
            w.seconds(3.0);  // past a level's opening cutscene, after which its prey take the field
        }
        mode = c.mode;
        index = c.index;
        GameObject& o = named(c.name);
        const content::BodyAnimator* animator = o.getComponent<content::BodyAnimator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->grazes, c.grazes);
        const Appearance& a = *o.getComponent<Appearance>();
        if (a.shape == Appearance::Shape::Quadruped) legs.push_back(a.build.legs);
    }
    // Nine kinds of animal on eight builds at least (the deer's and the reindeer's may be alike).
    std::sort(legs.begin(), legs.end());
    EXPECT_GE(std::unique(legs.begin(), legs.end()) - legs.begin(), 7);
}

TEST_F(BodyAnimation, AnArmedManRaisesHisRifleAtATargetAndItKicksWhenHeFires) {
    play(0, 2);
    // Poacher 2 watches the bears from the north-west corner, facing east: stand in front of him.
    place(-24.f, 30.f, -90.f);
    const Appearance* rifle = named("Poacher 2 Rifle").getComponent<Appearance>();
    ASSERT_TRUE(rifle && rifle->pose.driven);
    EXPECT_EQ(pose("Poacher 2").aim, 0.f);
    float aim = 0.f, recoil = 0.f;
    for (int i = 0; i < 60 * 6; ++i) {
        w.frames(1);
        vitals->hitPoints = vitals->maximumHitPoints;
        aim = std::max(aim, pose("Poacher 2").aim);
        recoil = std::max(recoil, pose("Poacher 2").recoil);
    }
    EXPECT_EQ(aim, 1.f);
    EXPECT_GT(recoil, 0.5f);
    EXPECT_EQ(rifle->pose.aim, pose("Poacher 2").aim);
}

}  // namespace
}  // namespace hunt::test
