// The player's use command on a friendly NPC, the roster's move-followers order, and NPCs made by a spawn
// source.

#include "npc/npc_world.h"

namespace hunt::test {
namespace {

// Fixture for the use command. Every line has its own clip name, so a test can read which line was
// said, and in what order, from the names in the vocal source.
class CommandTest : public NpcTest {
  protected:
    AI& warden(Vec3 at = Vec3{0.f, 0.f, 0.f}) {
        return npc("Warden", at, [](AI& a) {
            a.tuning.standWatch = true;
            a.tuning.followOnUse = true;
            a.tuning.followFx1 = a.tuning.followFx2 = AudioClip{"follow", 1.f};
            // Both variants of a line share one clip, so the name played is the same whichever
            // variant is picked.
            a.tuning.stayFx1 = a.tuning.stayFx2 = AudioClip{"stay", 1.f};
            a.tuning.moveToFx1 = a.tuning.moveToFx2 = AudioClip{"move", 1.f};
            // At 3 s the joke outlasts the 1 s lines, which leaves time to use the NPC again while
            // the joke is still running.
            a.tuning.jokeFx = AudioClip{"joke", 3.f};
        });
    }
    // The list grows over the whole test, oldest first, so callers compare the full list or its
    // size before and after a use.
    static std::vector<std::string> said(const AI& ai) {
        std::vector<std::string> out;
        for (const AudioSource::Played& p : ai.vocalFx->played())
            out.push_back(p.clip.name);
        return out;
    }
};

TEST_F(CommandTest, UseTogglesFollowAndStayWithTheirLinesButOnlyOnceWithinHalfASecond) {
    AI& ai = warden(Vec3{0.f, 0.f, 10.f});
    w->seconds(1.0);
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer);
    EXPECT_TRUE(ai.turning) << "it turns to the player";
    w->seconds(0.3);
    // This use comes 0.3 s after the first, inside the half second, so it must neither toggle nor
    // speak; the two-line list below would show a third entry if it did.
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer) << "too soon to toggle again";
    w->seconds(4.0);
    EXPECT_LT(glm::distance(ai.transform().position(), player->transform().position()), 3.f) << "it follows";
    ai.CommandNPC();
    EXPECT_FALSE(ai.followPlayer);
    // An exact comparison works because no frame runs between the command and the check. Staying
    // means taking the present spot as the new post, not going back to z 10.
    EXPECT_EQ(ai.startPosition, ai.transform().position()) << "it stays where it stands";
    EXPECT_EQ(said(ai), (std::vector<std::string>{"follow", "stay"}));
    EXPECT_EQ(ai.vocalFx->spatialBlend, 1.f);

    // A hostile NPC, or one that does not follow on use, does not answer.
    AI& other = npc("Poacher", Vec3{5.f, 0.f, 0.f}, [](AI& a) {
        // followOnUse is on below, so the refusal cannot come from that setting being off.
        a.tuning.factionNum = 2;
        a.tuning.followOnUse = true;
    });
    w->seconds(1.0);
    other.CommandNPC();
    EXPECT_FALSE(other.followPlayer);
}

TEST_F(CommandTest, TheThirtyFourthRapidUseTellsTheJokeAndLinesWaitUntilItIsOver) {
    AI& ai = warden();
    w->seconds(1.0);
    // The uses are 0.2 s apart, so two out of three fall inside the half second and do not toggle.
    for (int i = 1; i <= 34; ++i) {
        ai.CommandNPC();
        // The count rises on uses that are too soon to toggle as well, and goes back to 0 on the
        // 34th, when the joke is told.
        EXPECT_EQ(ai.jokeCount, i == 34 ? 0 : i);
        w->seconds(0.2);
    }
    const std::vector<std::string> lines = said(ai);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "joke");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "joke"), 1);
    // The toggles went on meanwhile (every third use, 0.6 s apart), each with its line until the joke.
    EXPECT_EQ(lines.size(), 12u + 1u);
    // With the 0.2 s already run after the last use, 0.8 s have passed: a toggle is allowed again,
    // and what keeps the NPC quiet is the joke, still playing until 3 s.
    w->seconds(0.6);
    ai.CommandNPC();
    EXPECT_EQ(said(ai).size(), lines.size()) << "no line over the joke";
    // Now 3.8 s after the joke began, so the next use gets its line.
    w->seconds(3.0);
    ai.CommandNPC();
    EXPECT_EQ(said(ai).size(), lines.size() + 1);
}

// Four NPCs cover who counts as a follower: one following, one already sent somewhere, one that
// leads the player and one of a hostile faction. The last two have followPlayer set and must still
// be passed over.
TEST_F(CommandTest, TheMoveOrderSendsFollowersRunningAndTheFirstWithALineSaysIt) {
    AI& first = warden(Vec3{-4.f, 0.f, 0.f});
    AI& second = npc("Ranger", Vec3{4.f, 0.f, 0.f}, [](AI& a) { a.tuning.standWatch = true; });
    AI& leader = npc("Guide", Vec3{0.f, 0.f, 4.f}, [](AI& a) {
        a.tuning.standWatch = true;
        a.tuning.leadPlayer = true;
    });
    AI& poacher = npc("Poacher", Vec3{15.f, 0.f, 15.f}, [](AI& a) {
        a.tuning.factionNum = 2;
        a.tuning.standWatch = true;
    });
    w->seconds(1.0);
    // The poacher's nearest neighbour is the leader, about 18.6 units away, far outside a range of
    // 5.
    for (AI* ai : {&first, &second, &leader, &poacher})
        ai->tuning.attackRange = 5.f;  // nobody fights: this is about the order
    first.followPlayer = true;
    // This NPC does not have followPlayer set by the test; the move it is already under is what
    // puts it among the two that are redirected.
    second.GoToPosition(Vec3{4.f, 0.f, 2.f}, true);
    leader.followPlayer = true;
    poacher.followPlayer = true;

    const Vec3 point{0.f, 0.f, -8.f};
    EXPECT_EQ(roster->MoveFollowers(point), 2);
    for (AI* ai : {&first, &second}) {
        SCOPED_TRACE(ai->gameObject().name());
        EXPECT_TRUE(ai->orderedMove);
        EXPECT_FALSE(ai->followPlayer);
        // The ordered point also becomes the post, so the NPC has no older position to go back to.
        EXPECT_EQ(ai->startPosition, point);
    }
    EXPECT_TRUE(leader.followPlayer);
    EXPECT_TRUE(poacher.followPlayer);
    EXPECT_EQ(said(first), std::vector<std::string>{"move"});
    // Lines answering a use leave the same source at blend 1, so the blend depends on which kind
    // of line was said last.
    EXPECT_EQ(first.vocalFx->spatialBlend, 0.f) << "said to the player, not placed";
    EXPECT_TRUE(said(second).empty());
    w->seconds(4.0);
    // It starts about 8.9 units from the point, so it has to cover at least 6.3 of them in 4 s.
    EXPECT_LT(glm::distance(first.transform().position(), point), 2.6f) << "runs there";
}

// Fixture for spawning. The source makes its NPCs through a callback into the fixture's own npc(),
// so they are set up like those of the other tests.
class SpawnTest : public NpcTest {
  protected:
    NpcSpawnSource& source(Vec3 at) {
        GameObject& o = w->object("Camp");
        o.transform().setPosition(at);
        NpcSpawnSource& s = o.addComponent<NpcSpawnSource>();
        // spawnCount still holds the number made before this one when the callback runs, hence the
        // + 1: the first NPC is "Hunter 1". The callback captures the fixture and must not be run
        // after it is gone.
        s.makeNpc = [this](NpcSpawnSource& from) -> NpcBehaviour* {
            return &npc("Hunter " + std::to_string(from.spawnCount + 1), from.transform().position());
        };
        return s;
    }
};

TEST_F(SpawnTest, AHuntingSourceMakesAHunterThatRunsForThePlayerAndLeavesTheSourceAtDeath) {
    NpcSpawnSource& camp = source(Vec3{0.f, 0.f, 15.f});
    camp.huntPlayer = true;
    camp.maxAlive = 1;
    w->frames(1);
    auto* hunter = dynamic_cast<AI*>(camp.Spawn());
    ASSERT_TRUE(hunter);
    EXPECT_EQ(camp.Spawn(), nullptr) << "one at a time";
    EXPECT_TRUE(hunter->spawned);
    EXPECT_EQ(hunter->SpawnSourceComponent.get(), &camp);
    EXPECT_EQ(hunter->gameObject().name(), "Hunter 1");
    w->seconds(2.0);
    // makeNpc sets no faction, and an NPC with the default one is friendly; becoming faction 2
    // comes with being spawned to hunt.
    EXPECT_EQ(hunter->tuning.factionNum, 2);
    EXPECT_EQ(hunter->target.get(), player);
    EXPECT_LT(hunter->transform().position().z, 10.f) << "running for the player at z -15";
    hunter->HealthComponent->Kill(DamageSource::player(*player));
    // No frame runs after Kill, so the death itself has to clear both lists. Were the source's
    // list cleared later, the Spawn below would still be refused by maxAlive.
    EXPECT_TRUE(camp.spawnedNpcs.empty());
    EXPECT_TRUE(roster->Npcs.empty());
    EXPECT_TRUE(camp.Spawn()) << "room for the next one";
}

// The source sends a new patroller running to its first waypoint as an ordered move; arrived, it walks on
// along its route instead of standing there for good.
TEST_F(SpawnTest, ASpawnedPatrollerRunsToItsFirstWaypointThenWalksItsRoute) {
    NpcSpawnSource& camp = source(Vec3{-10.f, 0.f, -10.f});
    PatrolRoute& route = w->object("Route").addComponent<PatrolRoute>();
    for (Vec3 p : {Vec3{0.f, 0.f, 0.f}, Vec3{0.f, 0.f, 10.f}, Vec3{10.f, 0.f, 10.f}}) {
        GameObject& wp = w->object("WP");
        wp.transform().setPosition(p);
        route.waypoints.emplace_back(wp);
    }
    camp.patrolRoute = Ref<PatrolRoute>(route);
    w->frames(1);
    auto* walker = dynamic_cast<AI*>(camp.Spawn());
    ASSERT_TRUE(walker);
    EXPECT_TRUE(walker->orderedMove);
    // With walking off, the first leg of about 14.1 units is run, which is what lets it finish
    // within the 4 s below.
    EXPECT_FALSE(walker->tuning.walkOnPatrol);
    w->seconds(4.0);
    // Arrival does three things together: the second waypoint becomes current, walking is switched
    // on and the ordered move ends. Left standing, the order would keep the patroller at the first
    // waypoint.
    EXPECT_EQ(walker->curWayPoint.get(), route.waypoints[1].get());
    EXPECT_TRUE(walker->tuning.walkOnPatrol);
    EXPECT_FALSE(walker->orderedMove);
    w->seconds(4.0);
    EXPECT_GT(walker->transform().position().z, 2.5f) << "walking on to the second waypoint";
    EXPECT_EQ(walker->loop(), AI::Loop::Patrol);
}

}  // namespace
}  // namespace hunt::test
