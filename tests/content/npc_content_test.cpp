// River Bend's people, through the real scene and the hunt command: who stands where, what the player's
// rig gives them to see and hear, the example script, crouching and gunfire, and a demo that still wins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/npc_timeline.h"
#include "content/levels.h"
#include "level/game_manager.h"
#include "level/progress.h"
#include "npc/ai.h"
#include "support/content_scenes.h"
#include "support/hunt_process.h"

namespace hunt::test {
namespace {

// Loads the first level of mode 2 before each test, so every test starts from a freshly built
// River Bend with no simulated time spent in it beyond the load itself.
class RiverBend : public ContentScenes {
  protected:
    void SetUp() override {
        ContentScenes::SetUp();
        UIButtonHandler::levelIndex = 0;
        load(scene::kMode2Levels);
    }
    // The name must belong to an object that carries an AI, since the component is dereferenced to
    // return a reference. The expectation above it puts the wrong name in the test's report.
    AI& npc(const std::string& name) {
        GameObject* o = w.engine().find(name);
        EXPECT_TRUE(o) << name;
        return *o->getComponent<AI>();
    }
};

TEST_F(RiverBend, ItsPeopleStandOnTheMeshFarFromTheStartAndFromTheirEnemies) {
    // The people need simulated time to spawn onto the mesh; the spawnTime check below relies on
    // it.
    w.seconds(2.0);
    const auto npcs = w.engine().findObjectsOfType<AI>();
    ASSERT_EQ(npcs.size(), 3u);
    const NpcRoster* roster = NpcRoster::Instance.get();
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->gameObject().name(), "NPC Manager");
    EXPECT_EQ(roster->Npcs.size(), 3u);
    EXPECT_EQ(npc("Warden").tuning.factionNum, 1);
    EXPECT_EQ(npc("Poacher 1").tuning.factionNum, 2);
    EXPECT_EQ(npc("Poacher 2").tuning.factionNum, 2);

    const Vec3 start = content::mode2Levels()[0].start;
    // Distance to the player's start is measured from startPosition, which a patrol does not
    // change, while distance to enemies uses where each one stands now, after two seconds.
    for (const AI* a : npcs) {
        SCOPED_TRACE(a->gameObject().name());
        EXPECT_GT(a->spawnTime, 0.f) << "spawned onto the mesh";
        EXPECT_GT(glm::distance(a->startPosition, start), 30.f);
        // The inner loop also pairs each NPC with itself. IsHostile has to be false for equal
        // factions, or that pair's distance of 0 would fail the 30 m check.
        for (const AI* b : npcs) {
            if (!AI::IsHostile(a->tuning.factionNum, b->tuning.factionNum)) continue;
            EXPECT_GT(glm::distance(a->transform().position(), b->transform().position()), 30.f)
                << b->gameObject().name();
        }
    }
    // Reads the whole log, so an error logged while the scene was loading fails the test too.
    for (const LogEntry& e : w.log().entries())
        EXPECT_NE(e.level, LogLevel::Error) << e.message;

    // The player's body is there for them to see and shoot; the bow is silent and the rifle loud.
    const PlayerMotor* motor = w.engine().findObjectOfType<PlayerMotor>();
    ASSERT_TRUE(motor);
    EXPECT_TRUE(motor->capsule);
    EXPECT_TRUE(motor->leanObj && motor->leanCollider);
    const WeaponInventory* inventory = w.engine().findObjectOfType<WeaponInventory>();
    ASSERT_TRUE(inventory);
    for (const Ref<WeaponHandler>& weapon : inventory->weapons)
        EXPECT_EQ(weapon->silentShots, weapon->weaponName == "Bow") << weapon->weaponName;

    // The camp makes nobody until asked.
    w.seconds(20.0);
    EXPECT_EQ(w.engine().findObjectsOfType<AI>().size(), 3u);
    GameObject* camp = w.engine().find("Poachers Camp");
    ASSERT_TRUE(camp);
    EXPECT_TRUE(camp->getComponent<NpcSpawnSource>()->huntPlayer);
}

TEST_F(RiverBend, APoacherShotDeadIsRemovedAfterFiveSecondsLeavingHisRifle) {
    w.seconds(2.0);
    const PlayerVitals* player = w.engine().findObjectOfType<PlayerVitals>();
    AI& poacher = npc("Poacher 1");
    // A Ref turns false once its object is destroyed, which lets the test ask about the body after
    // its removal. The poacher reference has no such check and must not be used after the waits
    // below.
    Ref<GameObject> body(poacher.gameObject());
    poacher.HealthComponent->Kill(DamageSource::player(player->gameObject()));
    // The roster drops him within the Kill call, before any frame runs, although his body stays in
    // the scene for five more seconds.
    EXPECT_EQ(NpcRoster::Instance->Npcs.size(), 2u);
    // The two waits bracket the removal time: at 4.9 s the body is still there, at 5.1 s it is
    // gone.
    w.seconds(4.9);
    EXPECT_TRUE(body);
    w.seconds(0.2);
    EXPECT_FALSE(body);
    GameObject* rifle = w.engine().find("Poacher 1 Rifle");
    ASSERT_TRUE(rifle);
    // Having no parent is what lets the rifle outlive him, since destroying an object takes its
    // children with it.
    EXPECT_EQ(rifle->transform().parent(), nullptr);
    EXPECT_TRUE(rifle->compareTag("Usable"));
}

TEST_F(RiverBend, TheCampsHunterRunsForThePlayerAndShootsHimDeadFailingTheLevel) {
    w.seconds(2.0);
    PlayerVitals* player = w.engine().findObjectOfType<PlayerVitals>();
    int hitsByNpcs = 0;
    // The comparison adds 1 for a hit by an NPC and 0 for any other source, so the count shows who
    // shot the player and not just that he lost health.
    player->hitEvent.addListener(
        [&](const DamageSource& s) { hitsByNpcs += s.kind == DamageSource::Kind::Npc; });
    NpcSpawnSource* camp = w.engine().find("Poachers Camp")->getComponent<NpcSpawnSource>();
    ASSERT_TRUE(camp->Spawn());
    const GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm);
    // Steps a second at a time and stops as soon as the panel is up, giving the hunter at most 60
    // simulated seconds to arrive, kill the player and fail the level.
    for (int i = 0; i < 60 && !gm->levelFailedPanel->activeInHierarchy(); ++i)
        w.seconds(1.0);
    EXPECT_LE(player->hitPoints, 0.f);
    EXPECT_GE(hitsByNpcs, 10);
    EXPECT_TRUE(gm->levelFailedPanel->activeInHierarchy());
}

TEST_F(RiverBend, TheDemoTimelineSaysWhenAnNpcStartsAnAttackAndWhenItDies) {
    // One timeline serves the whole test because it remembers what it has already reported. The
    // lines it reports collect in said, across every call of watch.
    app::NpcTimeline timeline;
    std::vector<std::string> said;
    const auto watch = [&] { timeline.watch(w.engine(), [&](const std::string& l) { said.push_back(l); }); };
    w.seconds(2.0);
    watch();
    EXPECT_TRUE(said.empty()) << "nobody fights at the start";
    const PlayerVitals* player = w.engine().findObjectOfType<PlayerVitals>();
    CreatureHealth& health = *npc("Poacher 2").HealthComponent;
    // The damage is blamed on the player and is not enough to kill, so Poacher 2 lives to turn on
    // him. The attack has to begin before the Kill below, or only the death would be reported.
    health.ApplyDamage(40.f, DamageSource::player(player->gameObject()));
    // Watching after every frame keeps a short attack from starting and ending between two looks.
    for (int i = 0; i < 60; ++i) {
        w.frames(1);
        watch();
    }
    health.Kill(DamageSource::player(player->gameObject()));
    w.frames(1);
    watch();
    // The whole list is compared, so across the 62 calls of watch each event must be reported
    // exactly once, in this order, with nothing about the other NPCs.
    EXPECT_EQ(said, (std::vector<std::string>{"npc Poacher 2 attacks Player", "npc Poacher 2 died"}));
}

// Scripts run through the hunt command, each with a fresh data directory.
class NpcScripts : public ::testing::Test {
  protected:
    // Writes the script to a file, runs it and returns the output, with the exit code left in
    // last. Standard error is merged in, so tests can search for error messages in the same text.
    std::string run(const std::string& script) {
        // The directory is kept in dirs until the fixture goes, so it outlasts this call. Holding
        // it by pointer keeps the reference valid when a later run makes the vector grow.
        const TempDir& dir = *dirs.emplace_back(std::make_unique<TempDir>());
        const auto path = dir.path() / "s.hunt";
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(script.c_str(), f);
        // Closing flushes the script to disk; the command started next would otherwise read an
        // empty or partial file.
        std::fclose(f);
        last = runHunt("--data-dir '" + dir.path().string() + "' run '" + path.string() + "' 2>&1");
        return last.out;
    }
    // Where `npcs` first lists NAME fighting the player (its attack running, or a shot of it).
    static std::size_t fightsPlayer(const std::string& out, const std::string& name) {
        // A missing phrase gives npos, the largest size_t, so the minimum picks whichever phrase
        // was found: 400 and npos give 400. Only when both are missing is the result npos.
        const std::string head = "npcs " + name + " faction 2 ";
        return std::min(out.find(head + "attacking target Player"),
                        out.find(head + "shooting target Player"));
    }
    std::vector<std::unique_ptr<TempDir>> dirs;
    HuntRun last{};
};

constexpr const char* kToRiverBend =
    "frames 1\npress PrivacyAcceptButton\nwait 6.1\npress Mode2Level1Button\nwait 6.1\npress "
    "BriefingOkButton\n";

TEST_F(NpcScripts, ACrouchedPlayerIsSeenAtAShorterRangeThanAStandingOne) {
    // 13 m in front of Poacher 2, who watches eastward: within his range standing (30 m), outside it
    // crouched (12 m).
    const std::string out = run(std::string(kToRiverBend) +
                                "stance crouch\nteleport -21 30\nwait 3\nnpcs\nstance stand\nwait 1\nnpcs\n");
    ASSERT_EQ(last.code, 0) << out;
    const auto crouched = out.find("npcs Poacher 2 faction 2 idle target none");
    const auto standing = fightsPlayer(out, "Poacher 2");
    EXPECT_NE(crouched, std::string::npos) << out;
    EXPECT_NE(standing, std::string::npos) << out;
    // Offsets in the output stand for time: the idle listing must come before the first one that
    // shows a fight. The npos checks above are needed because any found offset is less than npos,
    // so a fight that never happened would pass here.
    EXPECT_LT(crouched, standing);
}

TEST_F(NpcScripts, TheRifleIsHeardAndTheBowIsNot) {
    // Behind Poacher 2's back, 6 m away: unseen, so only a shot he hears turns him round.
    const std::string out = run(std::string(kToRiverBend) +
                                "teleport -40 28\nwait 1\nweapon 2\nwait 1\nfire\nwait 1\nnpcs\n"
                                "weapon 1\nwait 1\nfire\nwait 1\nnpcs\nnpc Poacher 2\n");
    ASSERT_EQ(last.code, 0) << out;
    // The quiet shot has to come first. Once he has heard the rifle he turns and fights, and could
    // no longer show that the bow leaves him idle.
    const auto bow = out.find("npcs Poacher 2 faction 2 idle");
    const auto rifle = fightsPlayer(out, "Poacher 2");
    EXPECT_NE(bow, std::string::npos) << out;
    EXPECT_NE(rifle, std::string::npos) << out;
    EXPECT_LT(bow, rifle);
    // Confirms that he was roused by hearing the player, not merely by catching sight of him.
    EXPECT_NE(out.find("heard player yes"), std::string::npos) << out;
}

// A phone suspends the game in the background: a poacher in the middle of a fight fires no shot while the
// player is away, however long, and fights on when the player is back.
TEST_F(NpcScripts, APoacherFiresNoShotWhileTheGameIsInTheBackground) {
    const std::string out =
        run(std::string(kToRiverBend) +
            "teleport -21 30\nwait 4\nnpc Poacher 2\nbackground\nwait 20\nnpc Poacher 2\n"
            "foreground\nwait 0.2\nbackground\nwait 20\nnpc Poacher 2\nforeground\nwait 6\n"
            "npc Poacher 2\n");
    ASSERT_EQ(last.code, 0) << out;
    std::vector<int> shots;
    for (std::size_t at = out.find(" shots "); at != std::string::npos; at = out.find(" shots ", at + 1))
        shots.push_back(std::atoi(out.c_str() + at + 7));
    ASSERT_EQ(shots.size(), 4u) << out;
    EXPECT_GT(shots[0], 0) << out;
    EXPECT_EQ(shots[1], shots[0]) << out;
    EXPECT_LE(shots[2], shots[1] + 1) << out;  // the fifth of a second back lets one shot through at most
    EXPECT_GT(shots[3], shots[2]) << out;
}

TEST_F(NpcScripts, ABadNameStopsTheScriptAtItsLine) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"npc Nobody", "no NPC named 'Nobody'"},
        {"use Nobody", "no NPC named 'Nobody'"},
        {"hit Nobody 10", "no live creature named 'Nobody'"},
        {"spawn Nowhere", "no spawn source named 'Nowhere'"},
        {"reenable Nobody", "no NPC named 'Nobody'"},
        {"hit Poacher 1 -5", "'hit' needs a damage of at least 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = run(std::string(kToRiverBend) + c.line + "\nnpcs\n");
        EXPECT_EQ(last.code, 2);
        EXPECT_NE(out.find(":7: " + std::string(c.message)), std::string::npos) << out;
        EXPECT_EQ(out.find(" npcs "), std::string::npos) << "the script stopped there";
    }
}

TEST_F(NpcScripts, TheExampleShowsPatrolFollowOrdersAHitADeathAndTheCampsHunter) {
    const TempDir dir;
    last = runHunt("--data-dir '" + dir.path().string() + "' run '" HUNT_EXAMPLES_DIR "/npcs.hunt' 2>&1");
    ASSERT_EQ(last.code, 0) << last.out;
    for (const char* expected : {
             "npcs Warden faction 1 idle target none hp 100",
             // the patrol back and forth, with footsteps
             "npc Poacher 1 waypoint Poacher 1 Waypoint 3 forwards",
             "npc Poacher 1 waypoint Poacher 1 Waypoint 2 backwards",
             "npc Poacher 1 waypoint Poacher 1 Waypoint 1 backwards",
             // the warden following, staying and taking the move order
             "follow yes ordered no",
             "(last \"Warden: Lead the way\")",
             "follow no ordered no",
             "order 1 NPC sent to (-22.00, ",  // at the height of the player, on the bank's relief
             "follow no ordered yes",
             // the hit that turns Poacher 2, his death, the body gone and the rifle left
             "npcs Poacher 2 faction 2 attacking target Player hp 60",
             "npcs Poacher 2 faction 2 dead",
             "pickup Poacher 2 Rifle at",
             // the camp's hunter
             "spawn Poachers Camp made Hunter 1",
             "npcs Hunter 1 faction 2 attacking target Player",
         }) {
        EXPECT_NE(last.out.find(expected), std::string::npos) << expected << "\n" << last.out;
    }
    // Footsteps add up along the patrol, and the warden catches up with the player.
    EXPECT_EQ(last.out.find("npc Poacher 1 shots 0 hits 0 voice 0 footsteps 0 "), std::string::npos);
    const auto gone = last.out.rfind("npcs Poacher 2");
    EXPECT_LT(gone, last.out.find("pickup Poacher 2 Rifle")) << "the body is gone when the rifle is listed";
    std::istringstream lines(last.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.substr(line.find(' ') + 1, 6), "error ") << line;
}

TEST(NpcDemo, TheTimelineNamesRiverBendsPeopleAndEverySeedWinsEveryLevel) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        // A fresh directory for each seed keeps the levels won by one run from counting as won in
        // the next.
        TempDir dir;
        const HuntRun r = runHunt("--data-dir '" + dir.path().string() + "' --seed " + std::to_string(seed) +
                                  " demo 2>/dev/null");
        ASSERT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("  npcs: Warden (faction 1), Poacher 1 (faction 2), Poacher 2 (faction 2)\n"),
                  std::string::npos)
            << r.out;
        // The summary has to list all three levels of mode 1 and both of mode 2. The check after
        // it also rules out a level that was lost first and won on a second try.
        EXPECT_NE(r.out.find("mode 1 won: 1 2 3; mode 2 won: 1 2"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("level failed"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace hunt::test
