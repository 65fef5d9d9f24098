/*
 * Files registered NPCs by faction and ground cell, and passes move orders to those that take
 * them. A transform's move callback merely queues its entry; catchUp, run at the start of a query,
 * re-files what moved. The grids, the queue and the watched transforms hold raw pointers to
 * entries owned by entries_, so outside teardown drop takes an entry out of all three before it is
 * erased.
 */
#include "platform/kit/npc_roster.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace hunt {

NpcRoster::NpcRoster() = default;

// The transforms hold pointers to this roster and its entries, so they must let go before both are
// freed. Once onDestroy has emptied the list, this loop finds nothing.
NpcRoster::~NpcRoster() {
    for (const auto& e : entries_)
        if (e->transform) e->transform->unwatch(*this, e.get());
}

void NpcRoster::onDestroy() {
    for (const auto& e : entries_)
        if (e->transform) e->transform->unwatch(*this, e.get());
    entries_.clear();
    grids_.clear();
    moved_.clear();
}

void NpcRoster::Register(NpcBehaviour& npc) {
    Npcs.emplace_back(npc);
    auto entry = std::make_unique<Entry>();
    entry->npc = &npc;
    entry->ref = Ref<NpcBehaviour>(npc);
    entry->transform = &npc.transform();
    entry->order = nextOrder_++;
    entry->position = entry->transform->position();
    entry->faction = npc.Faction();
    entry->transform->watch(*this, entry.get());
    // Position and faction must be set by now: they pick the cell and the grid.
    place(*entry);
    entries_.push_back(std::move(entry));
}

void NpcRoster::Unregister(const Component& npc) {
    std::erase_if(Npcs, [&](const Ref<NpcBehaviour>& r) { return !r || r.get() == &npc; });
    for (const auto& e : entries_) {
        // All of its entries (an NPC registered twice leaves the list wholly), and those whose behaviour is
        // gone, as `Npcs` loses them.
        if (e->npc == &npc || !e->ref) drop(*e);
    }
    // drop marked these by clearing npc; erasing frees them, so it comes last.
    std::erase_if(entries_, [](const auto& e) { return !e->npc; });
}

void NpcRoster::FactionChanged(const NpcBehaviour& npc) {
    for (const auto& e : entries_) {
        if (e->npc != &npc || e->faction == npc.Faction()) continue;
        // unplace looks the entry up by its old faction, so the new one is written after it.
        unplace(*e);
        e->faction = npc.Faction();
        place(*e);
    }
}

void NpcRoster::drop(Entry& e) {
    unplace(e);
    if (e.transform) e.transform->unwatch(*this, &e);
    // A pointer left in the queue would dangle at the next catchUp.
    if (e.queued) std::erase(moved_, &e);
    e.npc = nullptr;
    e.transform = nullptr;
}

// Rounding down keeps cells equally wide across zero: x = -3, z = 20 gives cell (-1, 2), where
// truncation would put x = -3 and x = 3 in the same column.
std::int64_t NpcRoster::cellOf(Vec3 p) {
    return cellKey(static_cast<std::int64_t>(std::floor(p.x / kCellSize)),
                   static_cast<std::int64_t>(std::floor(p.z / kCellSize)));
}

void NpcRoster::place(Entry& e) {
    e.cell = cellOf(e.position);
    Grid& grid = grids_[e.faction];
    grid.cells[e.cell].push_back(&e);
    ++grid.count;
}

void NpcRoster::unplace(Entry& e) {
    const auto grid = grids_.find(e.faction);
    if (grid == grids_.end()) return;
    const auto cell = grid->second.cells.find(e.cell);
    if (cell == grid->second.cells.end()) return;
    std::vector<Entry*>& list = cell->second;
    const auto at = std::find(list.begin(), list.end(), &e);
    if (at == list.end()) return;
    *at = list.back();
    // The last pointer has filled the gap, so order within a cell is not kept; Closest settles
    // ties by the entry's own order.
    list.pop_back();
    --grid->second.count;
    if (list.empty()) grid->second.cells.erase(cell);
}

void NpcRoster::transformMoved(void* record) {
    auto* e = static_cast<Entry*>(record);
    // An entry that moves several times between queries is queued once.
    if (e->queued) return;
    e->queued = true;
    moved_.push_back(e);
}

void NpcRoster::transformGone(void* record) {
    auto* e = static_cast<Entry*>(record);
    e->transform = nullptr;  // it unwatches itself: nothing to unwatch
    drop(*e);
    std::erase_if(entries_, [](const auto& entry) { return !entry->npc; });
}

void NpcRoster::refreshFactions() {
    for (const auto& e : entries_)
        if (e->ref && e->npc->Faction() != e->faction) FactionChanged(*e->npc);
}

void NpcRoster::catchUp() {
    // Once a frame, a faction written without a report is noticed.
    const std::uint64_t frame = engine().time().frameCount;
    if (frame != refreshedFrame_) {
        refreshedFrame_ = frame;
        refreshFactions();
    }
    for (Entry* e : moved_) {
        e->queued = false;
        // Taken even when the cell stays the same, since Closest measures from this position.
        e->position = e->transform->position();
        if (cellOf(e->position) == e->cell) continue;
        unplace(*e);
        place(*e);
    }
    moved_.clear();
}

int NpcRoster::MoveFollowers(Vec3 point) {
    return MoveFollowers([point](NpcBehaviour& npc) { npc.GoToPosition(point, true); });
}

int NpcRoster::MoveFollowers(const std::function<void(NpcBehaviour&)>& send) {
    int sent = 0;
    bool spoken = false;
    // A copy: an order may be given from inside a listener that changes the roster.
    const std::vector<Ref<NpcBehaviour>> npcs = Npcs;
    for (const Ref<NpcBehaviour>& r : npcs) {
        NpcBehaviour* npc = r.get();
        if (!npc || !npc->TakesMoveOrder()) continue;
        send(*npc);
        npc->StopFollowing();
        if (!spoken) spoken = npc->SayMoveLine();
        ++sent;
    }
    return sent;
}

}  // namespace hunt
