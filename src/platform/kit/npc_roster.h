#pragma once
// The first-person kit's NPC roster: the registry of live NPCs of a level, on the object named
// "NPC Manager". The single live roster is reached through `Instance`, which reads as empty once the scene
// is gone. NPCs register at creation and leave at death (or when their spawn chance removes them).
//
// The roster also keeps its NPCs in a grid on the ground, one per faction, so that the nearest NPC of the
// factions a query wants is found among its neighbours instead of by walking the whole list: the grid
// watches the NPCs' transforms and is brought up to date, before each query, with those that moved. A faction
// counts at the next query once the NPC reports the change (the game's behaviour does whenever it changes
// one), and at the next frame's first query otherwise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/kit/npc_behaviour.h"

namespace hunt {

class NpcRoster : public Component, private TransformWatcher {
  public:
    static inline Ref<NpcRoster> Instance;
    static constexpr float kCellSize = 8.f;  // metres across a cell of the grid

    std::vector<Ref<NpcBehaviour>> Npcs;  // live NPCs, in registration order

    NpcRoster();
    ~NpcRoster() override;

    void Register(NpcBehaviour& npc);
    void Unregister(const Component& npc);
    // The NPC's faction has changed.
    void FactionChanged(const NpcBehaviour& npc);

    // Sends every NPC that takes move orders (the player's followers) running to `point`, out of follow mode;
    // the first of them with a move line says it. Returns how many were sent.
    int MoveFollowers(Vec3 point);
    // The same order with the move itself given by `send` (to a point of its own, by `GoToPosition` with the
    // run flag set), for a sender that keeps track of whom it sent: the pick, the end of follow mode and the
    // move line stay the roster's.
    int MoveFollowers(const std::function<void(NpcBehaviour&)>& send);

    // The registered NPC nearest `position` (position to position), strictly closer than `range`, of a
    // faction that `wanted` takes and that `accept` takes; of several as near, the one registered first.
    // The same NPC a walk of `Npcs` in order would choose.
    template <class Wanted, class Accept>
    NpcBehaviour* Closest(Vec3 position, float range, Wanted wanted, Accept accept);

  protected:
    void awake() override { Instance = Ref<NpcRoster>(*this); }
    void onDestroy() override;

  private:
    struct Entry {
        NpcBehaviour* npc = nullptr;
        Ref<NpcBehaviour> ref;  // reads empty once the NPC's behaviour is gone
        Transform* transform = nullptr;
        std::uint64_t order = 0;  // registration order: ties go to the smaller
        Vec3 position{0.f};       // where the grid has it
        int faction = 0;          // the faction grid it is in
        std::int64_t cell = 0;
        bool queued = false;
    };
    struct Grid {
        std::unordered_map<std::int64_t, std::vector<Entry*>> cells;
        std::size_t count = 0;
    };

    void transformMoved(void* record) override;
    void transformGone(void* record) override;
    void place(Entry& entry);
    void unplace(Entry& entry);
    void drop(Entry& entry);
    void catchUp();
    // Every entry whose faction differs from its grid's is moved to the right grid.
    void refreshFactions();
    static std::int64_t cellOf(Vec3 p);
    static std::int64_t cellKey(std::int64_t x, std::int64_t z) { return (x << 32) ^ (z & 0xffffffff); }

    std::vector<std::unique_ptr<Entry>> entries_;  // registration order
    std::unordered_map<int, Grid> grids_;          // by faction
    std::vector<Entry*> moved_;                    // entries whose transforms moved since the last query
    std::uint64_t nextOrder_ = 1;
    std::uint64_t refreshedFrame_ = ~std::uint64_t{0};
};

template <class Wanted, class Accept>
NpcBehaviour* NpcRoster::Closest(Vec3 position, float range, Wanted wanted, Accept accept) {
    catchUp();
    NpcBehaviour* best = nullptr;
    float bestDistance = range;
    std::uint64_t bestOrder = 0;
    const float fx = position.x / kCellSize;
    const float fz = position.z / kCellSize;
    const auto cx = static_cast<std::int64_t>(std::floor(fx));
    const auto cz = static_cast<std::int64_t>(std::floor(fz));
    const auto consider = [&](const Entry& e) {
        const float d = distance(position, e.position);
        if (!(d < range) || d > bestDistance) return;
        if (best && d == bestDistance && e.order > bestOrder) return;
        NpcBehaviour* npc = e.ref.get();
        if (!npc || !accept(*npc)) return;
        best = npc;
        bestDistance = d;
        bestOrder = e.order;
    };
    for (auto& [faction, grid] : grids_) {
        if (grid.count == 0 || !wanted(faction)) continue;
        // A range wider than the grid is spread: every occupied cell, in any order (ties go by order).
        const auto rings = static_cast<std::int64_t>(std::ceil(range / kCellSize)) + 1;
        if (static_cast<std::size_t>((2 * rings + 1) * (2 * rings + 1)) > grid.cells.size()) {
            for (const auto& [key, cell] : grid.cells)
                for (const Entry* e : cell)
                    consider(*e);
            continue;
        }
        // Rings of cells round the query's cell, nearest first, until a ring cannot hold anything nearer.
        const float edge = std::min({fx - static_cast<float>(cx), static_cast<float>(cx + 1) - fx,
                                     fz - static_cast<float>(cz), static_cast<float>(cz + 1) - fz}) *
                           kCellSize;
        for (std::int64_t ring = 0; ring <= rings; ++ring) {
            // The nearest any point of this ring can be: past the edge of the query's cell and the rings
            // inside.
            const float inner = ring == 0 ? 0.f : edge + static_cast<float>(ring - 1) * kCellSize;
            if (inner > bestDistance || inner >= range) break;
            for (std::int64_t x = cx - ring; x <= cx + ring; ++x) {
                // The ring's first and last columns whole; between them only its top and bottom cells.
                const std::int64_t step = x == cx - ring || x == cx + ring ? 1 : 2 * ring;
                for (std::int64_t z = cz - ring; z <= cz + ring; z += step) {
                    const auto cell = grid.cells.find(cellKey(x, z));
                    if (cell == grid.cells.end()) continue;
                    for (const Entry* e : cell->second)
                        consider(*e);
                }
            }
        }
    }
    return best;
}

}  // namespace hunt
