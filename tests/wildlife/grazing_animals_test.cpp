// Sheep wandering at random round their centre on the baked mesh, and their looping idle clip.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "wildlife/sheep_ai.h"
#include "wildlife/sheep_animation_behavior.h"
#include "wildlife_world.h"

namespace hunt::test {
namespace {

// Sets a sheep wandering on baked ground and checks each new destination of its agent against the
// mesh and the allowed distance from the centre. The helper wires the centre and the range before
// the first frame, and tests then read the outcome from the agent. The point picker is also called
// directly, which shows what it reports on failure. The idle clip is tested apart from the
// wandering, on a plain object in a new world for each row.
class GrazingAnimalsTest : public WildlifeTest {
  protected:
    SheepAI& sheep(Vec3 at, Vec3 centre, float range) {
        NavMeshAgent& agent = animal("Sheep", at, 2.f);
        agent.stoppingDistance = 0.2f;
        SheepAI& ai = agent.gameObject().addComponent<SheepAI>();
        GameObject& c = w->object("Pasture");
        c.transform().setPosition(centre);
        ai.centrePoint = Ref<GameObject>(c);
        ai.range = range;
        return ai;
    }
};

TEST_F(GrazingAnimalsTest, EveryChosenPointLiesOnTheMeshWithinRangeAndOneMetreOfTheCentre) {
    const Vec3 centre{3.f, 0.f, -2.f};
    SheepAI& ai = sheep({0.f, 0.f, 0.f}, centre, 6.f);
    NavMeshAgent& agent = *ai.getComponent<NavMeshAgent>();
    std::set<std::pair<int, int>> spots;  // distinct destinations, to the decimetre
    Vec3 last = agent.destination();      // none yet
    for (int frame = 0; frame < 60 * 40; ++frame) {
        w->frames(1);
        // A new choice is seen only as a changed destination, so frames spent walking are skipped.
        if (agent.destination() == last) continue;
        last = agent.destination();
        SCOPED_TRACE("frame " + std::to_string(frame));
        // A candidate lies within the range, and moving it onto the mesh can add up to the sample
        // distance: 6 + 1 = 7 m from the centre.
        EXPECT_LE(glm::distance(last, centre), ai.range + SheepAI::kSampleDistance);
        const auto onMesh = w->engine().navigation().samplePosition(last, 0.05f);
        ASSERT_TRUE(onMesh);
        EXPECT_LT(onMesh->distance, 0.05f);
        // The cast drops the fraction, so 3.27 becomes 32 and points in the same decimetre cell
        // count once.
        spots.insert({static_cast<int>(last.x * 10.f), static_cast<int>(last.z * 10.f)});
    }
    EXPECT_GE(spots.size(), 5u) << "it keeps wandering, leg after leg";
    // RandomPoint on its own keeps to the same bounds. The ball reaches 6 m up and down, so many candidates
    // lie too far above or below the ground and fail; those report (0, 0, 0).
    int found = 0;
    for (int i = 0; i < 400; ++i) {
        // Starts at a value that is not zero, so a failed call that left it unwritten would be
        // caught.
        Vec3 p{7.f};
        if (ai.RandomPoint(centre, 6.f, p)) {
            ++found;
            EXPECT_LE(glm::distance(p, centre), 7.f);
        } else {
            EXPECT_EQ(p, Vec3{0.f});
        }
    }
    // If candidates spread evenly through the ball, about a quarter lie within 1 m of the ground's
    // height, near 100 of 400. The two bounds leave wide room for chance.
    EXPECT_GT(found, 40);
    EXPECT_LT(found, 360);
    Vec3 p{7.f};
    // The lowest candidate is 4.5 m up, so the call fails whatever is drawn.
    EXPECT_FALSE(ai.RandomPoint(Vec3{0.f, 5.f, 0.f}, 0.5f, p));
    EXPECT_EQ(p, Vec3{0.f});
}

TEST_F(GrazingAnimalsTest, WithRangeZeroTheSheepGoesToTheNearestPointAndKeepsChoosingIt) {
    const Vec3 centre{6.f, 0.f, 6.f};
    SheepAI& ai = sheep({0.f, 0.f, 0.f}, centre, 0.f);
    NavMeshAgent& agent = *ai.getComponent<NavMeshAgent>();
    // The centre is about 8.5 m away, a little over 4 s at 2 m/s, so the sheep has time to arrive.
    w->seconds(8.0);
    EXPECT_LT(flatDistance(agent.transform().position(), centre), 0.5f);
    for (int frame = 0; frame < 30; ++frame) {
        w->frames(1);
        EXPECT_LT(flatDistance(agent.destination(), centre), 0.05f);
    }
}

TEST_F(GrazingAnimalsTest, ACentreHighAboveTheMeshMakesEverySampleFailAndTheSheepStays) {
    // Candidates lie at least 2.5 m above the ground, beyond the 1 m sample distance.
    SheepAI& ai = sheep({-3.f, 0.f, 1.f}, {-3.f, 3.f, 1.f}, 0.5f);
    NavMeshAgent& agent = *ai.getComponent<NavMeshAgent>();
    // Lets the agent settle on the mesh first, so that small shift is not taken for walking.
    w->frames(1);
    const Vec3 start = agent.transform().position();
    w->seconds(3.0);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(glm::distance(agent.transform().position(), start), 0.01f);
    EXPECT_TRUE(w->log().entries().empty());
}

TEST_F(GrazingAnimalsTest, IdleClipLoopsFromStartOrTheMissingClipIsReported) {
    struct Case {
        const char* name;
        bool hasAnimation;
        const char* clip;      // the clip the animal has
        const char* idleName;  // what the behaviour looks for
        bool plays;
    };
    const Case cases[] = {
        {"idle clip", true, "Idle", "Idle", true},
        {"renamed idle clip", true, "Graze", "Graze", true},
        {"no idle clip", true, "Walk", "Idle", false},
        {"no animation component", false, "", "Idle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        GameObject& o = w->object("Sheep 1");
        // Null in the row without the component, so later uses are guarded or limited to the row
        // that plays.
        Animation* animation = c.hasAnimation ? &o.addComponent<Animation>() : nullptr;
        if (animation) animation->addClip(c.clip, 1.f);
        o.addComponent<SheepAnimationBehavior>().idleAnimationName = c.idleName;
        w->seconds(2.5);  // past the clip's end: a looping clip wraps and plays on
        if (c.plays) {
            EXPECT_TRUE(animation->isPlaying(c.clip));
            EXPECT_EQ(animation->state(c.clip)->wrapMode, WrapMode::Loop);
            // 2.5 s into a 1 s clip is two full rounds and a half.
            EXPECT_NEAR(animation->state(c.clip)->time, 0.5f, 0.05f);
            EXPECT_TRUE(w->log().entries().empty());
        } else {
            if (animation) {
                EXPECT_FALSE(animation->isPlaying());
            }
            ASSERT_EQ(w->log().entries().size(), 1u);
            EXPECT_EQ(w->log().entries()[0].level, LogLevel::Error);
            EXPECT_EQ(w->log().entries()[0].message,
                      std::string("Animation component or '") + c.idleName + "' clip not found on Sheep 1.");
        }
    }
}

}  // namespace
}  // namespace hunt::test
