// What the kit tells the player, through the real levels and the script commands: the `hud` listing (rounds
// and readiness, health, the sight, hit flashes with their side, hit and kill markers, muzzle flashes, the
// marks of NPC shots), the failed panel's reason, the use control reaching the NPC in front and the move
// trigger sending followers on, a dead poacher's rifle lying on the ground for the taking, and the weapon
// take-up faults: the first pull on taking a weapon up, and an empty weapon taken up after its reload was
// cut.

#include <sstream>

#include "app/kit_commands.h"
#include "app/npc_commands.h"
#include "app/script_runner.h"
#include "app/view_commands.h"
#include "level/game_manager.h"
#include "npc/ai.h"
#include "support/level_player.h"

namespace hunt::test {
namespace {

class HudCommandsTest : public LevelPlayer {
  protected:
    std::ostringstream out;
    std::unique_ptr<app::ScriptRunner> runner;

    void start(int index, int mode = 1) {
        runner = std::make_unique<app::ScriptRunner>(w.engine(), out);
        app::addKitCommands(*runner, w.engine());
        app::addViewCommands(*runner, w.engine());
        app::addNpcCommands(*runner, w.engine());
        play(index, mode);
    }
    std::optional<app::ScriptError> run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        std::vector<app::ScriptCommand> commands;
        if (auto failure = runner->parse(in, commands)) return failure;
        return runner->run(commands);
    }
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }
    std::string failedReason() {
        const GameObject* panel = GameManager::instance->levelFailedPanel.get();
        if (!panel || !panel->activeSelf()) return "(no failed panel)";
        return panel->transform().find("FailedReason")->gameObject().getComponent<Text>()->text;
    }
    AI& npc(const std::string& name) { return *named(name).getComponent<AI>(); }
};

TEST_F(HudCommandsTest, TheHudListsRoundsReadinessHealthSightAndMarkers) {
    start(0);
    ASSERT_FALSE(run("hud\n"));
    EXPECT_TRUE(printed("hud Rifle 5/5, 20 spare, ready\n")) << out.str();
    EXPECT_TRUE(printed("hud health 100/100\n")) << out.str();
    EXPECT_TRUE(printed("hud sight crosshair\n")) << out.str();
    EXPECT_FALSE(printed("marker")) << out.str();

    // A hit that does not kill, then the kill: each marker names what it struck.
    ASSERT_FALSE(run("teleport 4 -6\nface Deer 2\naim on\nwait 0.5\nhud\n"));
    EXPECT_TRUE(printed("hud sight scope, 30 degrees\n")) << out.str();
    health("Deer 2").hitPoints = 150.f;
    ASSERT_FALSE(run("fire\nhud\n"));
    EXPECT_TRUE(printed("hud Rifle 4/5, 20 spare, between shots 1.0 s\n")) << out.str();
    EXPECT_TRUE(printed("hud marker hit on Deer 2\n")) << out.str();
    EXPECT_TRUE(printed("hud muzzle flash Rifle (yours) at (")) << out.str();
    ASSERT_FALSE(run("wait 1\nfire\nhud\n"));
    EXPECT_TRUE(printed("hud marker kill on Deer 2\n")) << out.str();
    ASSERT_FALSE(run("wait 1\nhud\n"));
    EXPECT_FALSE(printed("marker")) << "markers fade: " << out.str();
    EXPECT_FALSE(printed("muzzle flash")) << out.str();

    // The magazine's last round: the reload is under way and said so.
    weapon().ammo = 1;
    ASSERT_FALSE(run("fire\nhud\nwait 2.1\nhud\n"));
    EXPECT_TRUE(printed("hud Rifle 0/5, 20 spare, reloading 2.0 s\n")) << out.str();
    EXPECT_TRUE(printed("hud Rifle 5/5, 15 spare, ready\n")) << out.str();

    // The bow: drawn as it comes up, its sight with the arrow on the string, and the nock of the next.
    ASSERT_FALSE(run("weapon 2\nhud\nwait 1\nhud\nlook 0 -20\nwait 0.5\nfire\nhud\n"));
    EXPECT_TRUE(printed("hud Bow 1/1, 11 spare, drawing 0.9 s\n")) << out.str();
    EXPECT_TRUE(printed("hud sight bow sight, arrow drawn\n")) << out.str();
    EXPECT_TRUE(printed("hud Bow 0/1, 11 spare, nocking 0.9 s\n")) << out.str();
    EXPECT_TRUE(printed("hud sight bow sight, no arrow\n")) << out.str();

    // Health follows the vitals.
    ASSERT_FALSE(run("hp 35\nhud\n"));
    EXPECT_TRUE(printed("hud health 35/100\n")) << out.str();
}

// The first pull in the frame a weapon is first taken up is refused as raising, like every later take-up;
// and an empty bow taken up again after its nock was cut short nocks by itself.
TEST_F(HudCommandsTest, ATakenUpWeaponSaysItIsRaisingAndAnEmptyOneReloadsItself) {
    start(0);
    ASSERT_FALSE(run("weapon 2\nfire\n"));
    EXPECT_TRUE(printed("fire Bow did not fire: raising")) << out.str();
    EXPECT_EQ(inventory->shotCount, 0);

    ASSERT_FALSE(run("wait 1\nlook 0 -20\nfire\nweapon 1\nwait 0.5\nweapon 2\nwait 1.5\nfire\nweapons\n"));
    EXPECT_FALSE(printed("out of ammunition")) << out.str();
    EXPECT_EQ(inventory->shotCount, 2);
    EXPECT_TRUE(printed("weapon Bow in hand, 0 of 1 loaded, 10 spare, reloading")) << out.str();
}

// Deer 1 bolts for the gap in the far fence: the failed panel says so.
TEST_F(HudCommandsTest, TheFailedPanelSaysWhichPreyEscaped) {
    start(0);
    for (int i = 0; i < 60 && failedReason() == "(no failed panel)"; ++i)
        w.seconds(1.0);
    EXPECT_EQ(failedReason(), "Deer 1 escaped");
}

// Standing in Poacher 2's sight: his shots flash, strike the player with an edge flash on his side, and the
// failed panel names him.
TEST_F(HudCommandsTest, APoachersShotsFlashHitFromHisSideAndTheFailedPanelNamesHim) {
    start(0, 2);
    // South-east of him, facing north: he is ahead and to the left.
    ASSERT_FALSE(run("teleport -26 16\nlook 0 0\n"));
    bool flashed = false, struck = false;
    for (int i = 0; i < 600 && !(flashed && struck); ++i) {
        ASSERT_FALSE(run("frames 1\nhud\n"));
        flashed = flashed || printed("hud muzzle flash Poacher 2 at (");
        struck = struck || printed("hud hit flash from the left (") || printed("hud hit flash from ahead (");
        if (struck) {
            EXPECT_TRUE(printed(" degrees) by Poacher 2, 0.0 s ago")) << out.str();
        }
    }
    EXPECT_TRUE(flashed);
    EXPECT_TRUE(struck);
    EXPECT_LT(vitals->hitPoints, 100.f);
    for (int i = 0; i < 60 && failedReason() == "(no failed panel)"; ++i)
        w.seconds(1.0);
    EXPECT_EQ(failedReason(), "You were shot by Poacher 2");
}

TEST_F(HudCommandsTest, DyingWithNoKnownAttackerSaysYouDied) {
    start(0);
    ASSERT_FALSE(run("hp 0\nwait 2.5\n"));
    EXPECT_EQ(failedReason(), "You died");
}

// The use control reaches the NPC the view looks at within reach; the move trigger on the way to the bears
// sends the follower on to the driftwood's cover, where he turns round to the player.
TEST_F(HudCommandsTest, TheUseControlCommandsTheNpcInFrontAndTheMoveTriggerSendsFollowersOn) {
    start(0, 2);
    AI& warden = npc("Warden");
    ASSERT_FALSE(run("teleport -28 -12\nface Warden\nframes 1\nusekey\n"));
    EXPECT_TRUE(printed("usekey nobody in reach")) << "4 m away: " << out.str();
    EXPECT_FALSE(warden.followPlayer);
    ASSERT_FALSE(run("teleport -30 -12\nface Warden\nframes 1\nhud\nusekey\n"));
    EXPECT_TRUE(printed("hud use Warden\n")) << out.str();
    EXPECT_TRUE(printed("usekey used Warden")) << out.str();
    EXPECT_TRUE(warden.followPlayer);

    // The use command's turn is over long before the player walks in, so the move order's cancel of a turn is
    // left standing: the turn at the driftwood must run all the same.
    const MoveTrigger* trigger = named("Driftwood Move Trigger").getComponent<MoveTrigger>();
    ASSERT_FALSE(run("wait 2\n"));
    place(-25.f, -8.f, 90.f);
    for (int i = 0; i < 40 && trigger->timesSent == 0; ++i)
        walkFor(0.1);
    EXPECT_EQ(trigger->timesSent, 1);
    EXPECT_EQ(trigger->lastSent, 1);
    EXPECT_FALSE(warden.followPlayer);
    EXPECT_TRUE(warden.orderedMove);
    EXPECT_NEAR(warden.startPosition.x - origin.x, -14.f, 0.01f);
    EXPECT_NEAR(warden.startPosition.z - origin.z, 2.f, 0.01f);
    ASSERT_FALSE(run("npc Warden\n"));
    EXPECT_TRUE(printed("follow no ordered yes followed yes\n")) << out.str();

    // He runs to the driftwood, marked on his way, and only there turns round to the player standing back.
    const Vec3 point = warden.startPosition;
    const auto facingPlayer = [&] {
        Vec3 to = motor->transform().position() - warden.transform().position();
        Vec3 ahead = warden.transform().forward();
        to.y = ahead.y = 0.f;
        return glm::dot(glm::normalize(to), glm::normalize(ahead));
    };
    float fastest = 0.f;
    int frames = 0;
    for (; frames < 900 && warden.followed; ++frames) {
        w.frames(1);
        if (const NavMeshAgent* agent = warden.agent.get())
            fastest = std::max(fastest, glm::length(agent->velocity()));
    }
    EXPECT_FALSE(warden.followed) << "still on his way after " << frames << " frames";
    EXPECT_LE(distance(warden.transform().position(), point), warden.tuning.pickNextDestDist);
    EXPECT_GT(fastest, warden.tuning.walkSpeed + 0.1f) << "ran";
    EXPECT_LT(facingPlayer(), 0.5f) << "faced along his way when he got there";
    EXPECT_TRUE(warden.turning);
    ASSERT_FALSE(run("wait 2.5\nnpc Warden\n"));
    EXPECT_GT(facingPlayer(), 0.98f);
    EXPECT_FALSE(warden.turning);
    EXPECT_TRUE(printed("follow no ordered yes followed no\n")) << out.str();
    EXPECT_LE(distance(warden.transform().position(), point), warden.tuning.pickNextDestDist)
        << "holds there";

    // Walking out and in again sends nobody: the trigger works once.
    place(-25.f, -8.f, 90.f);
    for (int i = 0; i < 20; ++i)
        walkFor(0.1);
    EXPECT_EQ(trigger->timesSent, 1);
    EXPECT_FALSE(warden.followed);
}

// Used again on his way to the driftwood, the warden follows the player instead: the trigger lets him go, and
// passing the driftwood later at the player's heels does not turn him round.
TEST_F(HudCommandsTest, AFollowerCalledBackOnHisWayIsNoLongerTheMoveTriggersToTurn) {
    start(0, 2);
    AI& warden = npc("Warden");
    ASSERT_FALSE(run("use Warden\nteleport -18 -8\nframes 5\n"));
    ASSERT_TRUE(warden.followed);
    ASSERT_FALSE(run("wait 0.5\nuse Warden\nframes 1\n"));
    EXPECT_TRUE(warden.followPlayer);
    EXPECT_FALSE(warden.orderedMove);
    EXPECT_FALSE(warden.followed);

    // The player stands at the driftwood and the warden comes up to him, well inside its arrival distance,
    // with his use-command turn long over: no turn starts there.
    ASSERT_FALSE(run("wait 2.5\nteleport -14 2\n"));
    bool turned = false;
    for (int i = 0; i < 300; ++i) {
        w.frames(1);
        turned = turned || warden.turning;
    }
    EXPECT_LE(distance(warden.transform().position(), warden.startPosition), warden.tuning.pickNextDestDist)
        << "he came by the driftwood";
    EXPECT_FALSE(turned);
    EXPECT_FALSE(warden.followed);
}

// Poacher 2's body goes 5 s after his death; his rifle falls to the ground and the player walking there takes
// its rounds.
TEST_F(HudCommandsTest, ADeadPoachersRifleFallsToTheGroundForTheTaking) {
    start(0, 2);
    const int spare = weapon().reserveAmmo;
    ASSERT_FALSE(run("hit Poacher 2 500\nwait 7\npickups\n"));
    GameObject& rifle = named("Poacher 2 Rifle");
    EXPECT_FALSE(rifle.transform().parent());
    EXPECT_NEAR(rifle.transform().position().y, 0.05f, 0.02f) << "lying on the ground";
    EXPECT_TRUE(printed("pickup Poacher 2 Rifle at (")) << out.str();
    const Vec3 at = rifle.transform().position() - origin;
    const Ref<GameObject> ref(rifle);
    motor->Teleport(origin.x + at.x, origin.z + at.z);
    w.frames(3);
    EXPECT_FALSE(ref) << "taken";
    EXPECT_EQ(weapon().reserveAmmo, spare + 5);
}

}  // namespace
}  // namespace hunt::test
