// The roster's grid against the plain walk of its list: the nearest NPC of the wanted factions, ties going to
// the earlier registered, while NPCs move, change sides, switch off and leave.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "support/world.h"

namespace hunt {
namespace {

class FakeNpc : public NpcBehaviour {
  public:
    int faction = 1;
    bool TakesMoveOrder() const override { return false; }
    void GoToPosition(Vec3, bool) override {}
    void StopFollowing() override {}
    bool SayMoveLine() override { return false; }
    void Spawned(NpcSpawnSource&, bool, PatrolRoute*, int) override {}
    void CommandNPC() override {}
    int Faction() const override { return faction; }
    Coroutine RotateTowards(Vec3, float, float, bool) override { co_return; }
    bool BeginTurn() override { return false; }
    bool HeadingTo(Vec3) const override { return false; }
    float ArrivalDistance() const override { return 0.f; }
};

// What the roster must agree with: its list, walked in order, the first strictly nearer one kept.
NpcBehaviour* walk(const NpcRoster& roster, Vec3 p, float range, int wanted) {
    NpcBehaviour* best = nullptr;
    float bestDistance = range;
    for (const Ref<NpcBehaviour>& r : roster.Npcs) {
        NpcBehaviour* npc = r.get();
        if (!npc || !npc->isActiveAndEnabled() || npc->Faction() != wanted) continue;
        const float d = distance(p, npc->transform().position());
        if (d < range && d < bestDistance) {
            best = npc;
            bestDistance = d;
        }
    }
    return best;
}

TEST(NpcRoster, TheGridFindsWhatAWalkOfTheListFinds) {
    test::World w;
    GameObject& manager = w.object("NPC Manager");
    NpcRoster& roster = manager.addComponent<NpcRoster>();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-60.f, 60.f);
    std::vector<FakeNpc*> npcs;
    for (int i = 0; i < 120; ++i) {
        GameObject& o = w.object("NPC " + std::to_string(i));
        // Every tenth stands where one of its side stands, so that ties are frequent.
        const Vec3 p = i % 10 == 9 ? npcs[static_cast<std::size_t>(i - 3)]->transform().position()
                                   : Vec3{coordinate(random), 0.f, coordinate(random)};
        o.transform().setPosition(p);
        FakeNpc& npc = o.addComponent<FakeNpc>();
        npc.faction = 1 + i % 3;
        roster.Register(npc);
        npcs.push_back(&npc);
    }
    w.frames(1);

    const auto compare = [&](const char* stage) {
        SCOPED_TRACE(stage);
        for (int q = 0; q < 200; ++q) {
            const Vec3 p{coordinate(random), 0.f, coordinate(random)};
            for (const float range : {5.f, 30.f, 180.f, 2048.f})
                for (const int faction : {1, 2, 3}) {
                    NpcBehaviour* expected = walk(roster, p, range, faction);
                    NpcBehaviour* found = roster.Closest(
                        p, range, [faction](int f) { return f == faction; },
                        [](NpcBehaviour& n) { return n.isActiveAndEnabled(); });
                    ASSERT_EQ(found, expected) << "at " << p.x << ", " << p.z << " within " << range;
                }
        }
    };
    compare("as registered");

    // Moves, some across cells, some by a parent; sides changed with and without a report; some switched
    // off; some leave.
    GameObject& cart = w.object("Cart");
    for (std::size_t i = 0; i < npcs.size(); ++i) {
        Transform& t = npcs[i]->transform();
        if (i % 4 == 0) t.setPosition(t.position() + Vec3{coordinate(random) * 0.2f, 0.f, 3.f});
        if (i % 11 == 0) t.setParent(&cart.transform());
        if (i % 7 == 0) {
            npcs[i]->faction = 1 + static_cast<int>(i) % 2;
            if (i % 14 == 0) roster.FactionChanged(*npcs[i]);
        }
        if (i % 13 == 0) npcs[i]->gameObject().setActive(false);
    }
    cart.transform().setPosition(Vec3{9.f, 0.f, -4.f});
    for (std::size_t i = 5; i < npcs.size(); i += 17)
        roster.Unregister(*npcs[i]);
    w.frames(1);
    compare("after moves, changes and leaving");

    // Destroyed without leaving the roster: gone from the grid too.
    w.engine().destroy(npcs[3]->gameObject());
    w.engine().destroy(cart);
    w.frames(1);
    compare("after destruction");
}

}  // namespace
}  // namespace hunt
