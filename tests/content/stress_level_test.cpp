// The stress level as its benchmark plays it: the layout the content gives it, neighbours that fight (or do
// not), everybody on the mesh; and the same run twice, agent for agent and frame for frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/stress_level.h"
#include "level/ui_button_handler.h"
#include "npc/ai.h"
#include "platform/engine.h"
#include "support/world.h"

namespace hunt {
namespace {

TEST(StressLevel, ItsLayoutIsNNpcsHalfOnABeatFactionsLikeAChessboardAndHalfAsManyAnimals) {
    for (const bool fighting : {true, false}) {
        SCOPED_TRACE(fighting ? "fighting" : "calm");
        const content::LevelSpec level = content::stressLevel(100, fighting);
        ASSERT_EQ(level.people.size(), 100u);
        int patrolling = 0, sideTwo = 0;
        for (const content::NpcSpot& spot : level.people) {
            patrolling += !spot.route.empty();
            sideTwo += spot.faction == 2;
        }
        EXPECT_EQ(patrolling, 50);
        EXPECT_EQ(sideTwo, fighting ? 50 : 0);
        EXPECT_EQ(level.wildlife.size(), 50u);
        EXPECT_EQ(level.obstacles.size(), 50u);
        EXPECT_EQ(level.groundSize, (Vec2{200.f, 200.f}));
    }
}

TEST(StressLevel, ItsGroundGrowsWithTheCrowdAndHoldsEverySpotWithRoomToSpare) {
    struct Case {
        int npcs;
        float ground;  // metres a side
    };
    // Up to 400 the grid fits the smallest ground; 1600 on a 40 x 40 grid 7 m apart needs 273 m and 30 m
    // round.
    for (const Case c : {Case{50, 200.f}, Case{400, 200.f}, Case{1600, 333.f}}) {
        SCOPED_TRACE(c.npcs);
        const content::LevelSpec level = content::stressLevel(c.npcs, true);
        EXPECT_EQ(level.groundSize, (Vec2{c.ground, c.ground}));
        const float half = 0.5f * level.groundSize.x;
        const auto inside = [half](Vec3 p, float margin) {
            return std::abs(p.x) <= half - margin && std::abs(p.z) <= half - margin;
        };
        for (const content::NpcSpot& spot : level.people)
            EXPECT_TRUE(inside(spot.position, 25.f)) << spot.name;
        for (const content::AnimalSpot& spot : level.wildlife)
            EXPECT_TRUE(inside(spot.position, 2.f)) << spot.name;
        EXPECT_TRUE(inside(level.start, 1.f));
    }
}

std::vector<std::uint64_t> hashesOfARun(int npcs, bool fighting, int frames) {
    test::World w;
    content::registerStressScene(w.engine(), npcs, fighting);
    w.engine().scenes().loadScene(content::kStressSceneIndex);
    std::vector<std::uint64_t> hashes;
    for (int i = 0; i < frames; ++i) {
        w.frames(1);
        hashes.push_back(content::agentPositionsHash(w.engine()));
    }
    return hashes;
}

TEST(StressLevel, EveryAgentIsInTheSamePlaceEveryFrameOfTwoRuns) {
    // 100 NPCs and 50 animals in one process, twice: what one run leaves behind (a static, a cache, an order
    // taken from addresses) would move somebody in the second.
    for (const bool fighting : {true, false}) {
        SCOPED_TRACE(fighting ? "fighting" : "calm");
        const std::vector<std::uint64_t> first = hashesOfARun(100, fighting, 600);
        const std::vector<std::uint64_t> second = hashesOfARun(100, fighting, 600);
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t frame = 0; frame < first.size(); ++frame)
            ASSERT_EQ(first[frame], second[frame]) << "frame " << frame;
        EXPECT_NE(first.front(), first.back());  // they did move
    }
}

TEST(StressLevel, NeighboursFightWhenTheirSidesAlternateAndNobodyFightsWhenCalm) {
    for (const bool fighting : {true, false}) {
        SCOPED_TRACE(fighting ? "fighting" : "calm");
        test::World w;
        content::registerStressScene(w.engine(), 50, fighting);
        w.engine().scenes().loadScene(content::kStressSceneIndex);
        w.seconds(4.0);
        int attacking = 0, dead = 0, onMesh = 0;
        const std::vector<AI*> npcs = w.engine().findObjectsOfType<AI>();
        for (const AI* ai : npcs) {
            const AI::Activity a = ai->activity();
            attacking += a == AI::Activity::Attacking || a == AI::Activity::Shooting;
            dead += a == AI::Activity::Dead;
            onMesh += ai->agent && ai->agent->isOnNavMesh();
        }
        EXPECT_EQ(npcs.size(), 50u);
        EXPECT_EQ(onMesh, 50);
        EXPECT_EQ(dead, 0);  // tough: the fight goes on
        if (fighting)
            EXPECT_GE(attacking, 40);
        else
            EXPECT_EQ(attacking, 0);
        // Nobody off the mesh, nobody short of room in the crowd.
        for (const LogEntry& e : w.log().entries())
            EXPECT_NE(e.level, LogLevel::Error) << e.message;
    }
}

}  // namespace
}  // namespace hunt
