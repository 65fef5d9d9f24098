// Hits and deaths through the NPC's own health, and NPC fire that hurts through the health roles.

#include "npc/npc_world.h"

namespace hunt::test {
namespace {

// One hit per case, then a look at whether the NPC took its attacker as target. Besides the
// 30-damage case, each hit is 40, which leaves 60 % and is under the threshold, so there the
// source or a setting decides.
TEST_F(NpcTest, AHitBelowSixtyFivePercentFromAKnownAttackerOfAnotherSideTurnsTheNpcOnIt) {
    // Who deals the hit. Explosion and Nobody carry no attacker, so there is nobody to turn on.
    enum class From { Player, Enemy, Friend, Explosion, Nobody };
    struct Case {
        const char* name;
        From from;
        float damage;
        bool ignoreFriendlyFire, hunter;
        bool turns;
    } cases[] = {
        {"player, to 60 %", From::Player, 40.f, false, false, true},
        {"player, to 70 %", From::Player, 30.f, false, false, false},
        {"player, friendly fire ignored", From::Player, 40.f, true, false, false},
        {"enemy NPC", From::Enemy, 40.f, false, false, true},
        {"NPC of its own side", From::Friend, 40.f, false, false, false},
        {"explosion", From::Explosion, 40.f, false, false, false},
        {"nobody known", From::Nobody, 40.f, false, false, false},
        {"hunter", From::Player, 40.f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        AI& ai = npc("Warden", Vec3{0.f, 0.f, 0.f}, [&](AI& a) {
            a.tuning.standWatch = true;
            a.tuning.ignoreFriendlyFire = c.ignoreFriendlyFire;
            a.tuning.huntPlayer = c.hunter;
        });
        // Both other NPCs stand about 42 units from the one being hit, in opposite directions
        // along x.
        AI& enemy = npc("Poacher", Vec3{30.f, 0.f, 30.f}, [](AI& a) { a.tuning.factionNum = 2; });
        AI& friendly = npc("Ranger", Vec3{-30.f, 0.f, 30.f});
        w->seconds(0.5);
        // Whatever the NPC had picked during the half second is dropped, so a target found after
        // the hit can have come from the hit alone; no frame runs in between.
        ai.target.reset();
        DamageSource source;
        switch (c.from) {
            case From::Player: source = DamageSource::player(*player); break;
            case From::Enemy: source = DamageSource::npc(enemy.gameObject()); break;
            case From::Friend: source = DamageSource::npc(friendly.gameObject()); break;
            // Only the kind is set, and the attacker stays empty.
            case From::Explosion: source.kind = DamageSource::Kind::Explosion; break;
            case From::Nobody: break;
        }
        ai.HealthComponent->ApplyDamage(c.damage, source);
        // This holds for hits that are otherwise ignored too. The time matters to sight: an NPC
        // hit a moment ago can see a player behind it.
        EXPECT_FLOAT_EQ(ai.attackedTime, static_cast<float>(w->time().time)) << "every hit is timed";
        // The flag does not mean that health was lost, since every case loses some. It means that
        // the NPC has turned on an attacker.
        EXPECT_EQ(ai.damaged, c.turns);
        if (!c.turns) continue;
        const bool byPlayer = c.from == From::Player;
        EXPECT_EQ(ai.target.get(), byPlayer ? player : &enemy.gameObject());
        // A player has no AI, so this reference must be empty for one; for an NPC target it has to
        // match the target object.
        EXPECT_EQ(ai.TargetAIComponent.get(), byPlayer ? nullptr : &enemy);
        EXPECT_EQ(ai.playerAttacked, byPlayer);

        // Once damaged, a later hit leaves the target alone.
        ai.HealthComponent->ApplyDamage(
            1.f, byPlayer ? DamageSource::npc(enemy.gameObject()) : DamageSource::player(*player));
        // The second hit came from the other enemy and left 59 %, still under the threshold, so
        // damage and source would both allow a switch. The damaged flag is what holds the first
        // target.
        EXPECT_EQ(ai.target.get(), byPlayer ? player : &enemy.gameObject());
    }
}

TEST_F(NpcTest, NpcFireHurtsThePlayerThroughItsVitalsNamingTheShooter) {
    PlayerVitals& vitals = givePlayerBody();
    player->transform().setPosition(Vec3{1.f, 0.f, 10.f});
    std::vector<GameObject*> attackers;
    // The listener runs once per hit, so the number of entries can be compared with the shots
    // fired. It writes to a local of this test and must not be called after the test returns.
    vitals.hitEvent.addListener([&](const DamageSource& s) {
        EXPECT_EQ(s.kind, DamageSource::Kind::Npc);
        attackers.push_back(s.attacker.get());
    });
    AI& ai = npc("Poacher", Vec3{0.f, 0.f, 0.f}, [](AI& a) { a.tuning.factionNum = 2; });
    ai.getComponent<NpcWeapon>()->damage = 15.f;
    w->seconds(4.0);
    const int shots = ai.getComponent<NpcWeapon>()->shotsFired;
    ASSERT_GT(shots, 0);
    // The sum takes each shot as a hit of 15 and works while the total stays below 100: six shots
    // leave 10, a seventh would pass zero. A longer wait or more damage would break it.
    EXPECT_FLOAT_EQ(vitals.hitPoints, 100.f - 15.f * static_cast<float>(shots));
    EXPECT_EQ(attackers.size(), static_cast<std::size_t>(shots));
    EXPECT_EQ(attackers.front(), &ai.gameObject());
}

// Two NPCs of hostile sides fight; the one that dies stops for good, leaves the roster, and is no longer
// shot at.
TEST_F(NpcTest, NpcsShootEachOtherAndTheDeadOneStopsAndIsLeftAlone) {
    player->setActive(false);  // the poacher's only enemy is the warden
    AI& poacher = npc("Poacher", Vec3{0.f, 0.f, 0.f}, [](AI& a) {
        a.tuning.factionNum = 2;
        a.tuning.standWatch = true;
    });
    AI& warden = npc("Warden", Vec3{0.f, 0.f, 10.f}, [](AI& a) { a.tuning.standWatch = true; });
    // One point per shot lets both live through the 4 s exchange, so the death below is the one
    // the test orders.
    poacher.getComponent<NpcWeapon>()->damage = 1.f;
    warden.getComponent<NpcWeapon>()->damage = 1.f;
    w->seconds(4.0);
    NpcWeapon& poacherGun = *poacher.getComponent<NpcWeapon>();
    NpcWeapon& wardenGun = *warden.getComponent<NpcWeapon>();
    ASSERT_GT(poacherGun.shotsFired, 0);
    ASSERT_GT(wardenGun.shotsFired, 0);
    EXPECT_LT(warden.HealthComponent->hitPoints, 100.f) << "shots land";
    EXPECT_LT(poacher.HealthComponent->hitPoints, 100.f);

    warden.HealthComponent->Kill(DamageSource::npc(poacher.gameObject()));
    // Both counts are read after the kill in the same frame, so later shots show up as a
    // difference.
    const int wardenShots = wardenGun.shotsFired;
    const int poacherShots = poacherGun.shotsFired;
    w->seconds(5.0);
    EXPECT_EQ(wardenGun.shotsFired, wardenShots) << "the dead do not shoot";
    // Being disabled is also how other NPCs tell that a target NPC is dead, which is why the
    // poacher drops it.
    EXPECT_FALSE(warden.enabled());
    EXPECT_EQ(warden.activity(), AI::Activity::Dead);
    EXPECT_EQ(roster->Npcs.size(), 1u);
    // A shot waits 0.35 s between its start and the firing, so one begun just before the death may
    // still go off.
    EXPECT_LE(poacherGun.shotsFired, poacherShots + 1) << "at most the shot under way";
    EXPECT_EQ(poacher.activity(), AI::Activity::Idle) << "it gave the fight up";
    EXPECT_FALSE(poacher.TargetAIComponent);
}

}  // namespace
}  // namespace hunt::test
