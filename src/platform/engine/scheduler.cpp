/*
 * Runs coroutines and delayed calls against the game clock. start() runs a coroutine at once up to
 * its first suspension; an await notes in the promise what it waits for, settle() copies that into
 * the Record, and resumeDue() later resumes the records whose wait is over, then runs the due
 * invocations. A sequence that ends resumes its waiters from finish(). Handles name a record by
 * slot and generation, and ended records stay in records_, marked dead, until no pass is walking
 * it.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace hunt {

// An await on a sequence that has ended, is being stopped, or is the awaiting one itself completes
// without suspending; waiting on itself would never end.
Coroutine::promise_type::SequenceWait Coroutine::promise_type::await_transform(CoroutineHandle other) {
    if (!scheduler || !scheduler->isRunning(other) || other == self) return {true};
    waitKind = WaitKind::Sequence;
    waitFor = other;
    return {false};
}

Coroutine::promise_type::SequenceWait Coroutine::promise_type::await_transform(Coroutine&& child) {
    if (!scheduler) return {true};
    // The child belongs to the same component as its parent, so it stops with it.
    Component* owner = nullptr;
    if (const auto* rec = scheduler->find(self)) owner = rec->owner;
    // start() runs the child up to its first suspension right here, inside the parent. A child
    // that finishes in that run yields an empty handle, so the parent goes on without suspending.
    const CoroutineHandle started = scheduler->start(owner, std::move(child));
    return await_transform(started);
}

Coroutine::promise_type::SimpleWait Coroutine::promise_type::await_transform(Signal& signal) {
    waitKind = WaitKind::Signal;
    waitSignal = &signal;
    if (scheduler) scheduler->listen(signal, self);
    return {};
}

void Scheduler::listen(Signal& signal, CoroutineHandle handle) {
    signal.scheduler_ = this;
    signal.waiters_.push_back(handle);
}

// A woken waiter becomes a Frame wait, which resumeDue() resumes in a later frame than the one it
// suspended in. Clearing the list makes a raise one-shot: a sequence must await again to hear the
// next.
void Signal::raise() {
    if (!scheduler_) return;
    // Waking resumes nothing on the spot, so the list cannot change under the loop.
    for (const CoroutineHandle h : waiters_)
        scheduler_->wake(h, *this);
    waiters_.clear();
}

void Scheduler::wake(CoroutineHandle handle, const Signal& signal) {
    Record* r = find(handle);
    // A sequence that has moved on since, to another wait or to its end, is not woken.
    if (r && !r->running && r->kind == WaitKind::Signal && r->waitSignal == &signal)
        r->kind = WaitKind::Frame;
}

Scheduler::~Scheduler() {
    for (auto& r : records_) {
        if (r->handle) r->handle.destroy();
    }
}

Scheduler::Record* Scheduler::find(CoroutineHandle handle) {
    const std::uint64_t slot = handle.id & 0xffffffffu;
    if (slot == 0 || slot > slots_.size()) return nullptr;
    // A dead record has given its slot up, so a stale handle meets another generation or nothing.
    Record* r = slots_[slot - 1];
    return r && r->id == handle ? r : nullptr;
}

const Scheduler::Record* Scheduler::find(CoroutineHandle handle) const {
    return const_cast<Scheduler*>(this)->find(handle);
}

CoroutineHandle Scheduler::allocateSlot(Record& record) {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(nullptr);
        generations_.push_back(0);
    }
    slots_[slot] = &record;
    // The low half holds the slot plus one, which keeps id 0 free for the empty handle; the high
    // half holds the generation. Slot 0 first gives id 1 and, reused after one release,
    // 4294967297, so a leftover handle 1 no longer matches in find().
    return CoroutineHandle{(std::uint64_t{generations_[slot]} << 32) | (std::uint64_t{slot} + 1)};
}

void Scheduler::releaseSlot(Record& record) {
    const auto slot = static_cast<std::uint32_t>((record.id.id & 0xffffffffu) - 1);
    slots_[slot] = nullptr;
    ++generations_[slot];
    freeSlots_.push_back(slot);
    auto owned = byOwner_.find(record.owner);
    if (owned == byOwner_.end()) return;
    std::vector<Record*>& list = owned->second;
    const auto at = std::find(list.begin(), list.end(), &record);
    // Filling the gap with the last entry loses start order, which is why stopAll() searches for
    // the lowest startOrder instead of walking the list.
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    if (list.empty()) byOwner_.erase(owned);
}

CoroutineHandle Scheduler::start(Component* owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.release();
    if (!h) return {};
    auto record = std::make_unique<Record>();
    record->owner = owner;
    record->handle = h;
    record->startOrder = nextStart_++;
    record->id = allocateSlot(*record);
    h.promise().scheduler = this;
    h.promise().self = record->id;
    Record& r = *record;
    records_.push_back(std::move(record));
    byOwner_[owner].push_back(&r);
    // Copied before resume(), since a coroutine that ends in its first run may be finished and
    // compacted away there, leaving r dangling.
    const CoroutineHandle id = r.id;
    resume(r);
    return isRunning(id) ? id : CoroutineHandle{};
}

// The old wait is cleared first, so that settle() sees just what this run asked for. settle() may
// free the record, so nothing may touch r after it.
void Scheduler::resume(Record& r) {
    r.running = true;
    r.kind = WaitKind::None;
    r.handle.promise().waitKind = WaitKind::None;
    r.handle.promise().waitSignal = nullptr;
    r.handle.resume();
    r.running = false;
    settle(r);
}

void Scheduler::settle(Record& r) {
    if (r.stopRequested || r.handle.done()) {
        finish(r);
        return;
    }
    auto& p = r.handle.promise();
    r.kind = p.waitKind;
    r.waitFor = p.waitFor;
    r.waitSignal = p.waitSignal;
    r.suspendedFrame = time_.frameCount;
    if (r.kind == WaitKind::Sequence)
        if (Record* target = find(r.waitFor)) target->waiters.push_back(r.id);
    switch (r.kind) {
        case WaitKind::Scaled: r.due = time_.time + p.waitSeconds; break;
        case WaitKind::Realtime: r.due = time_.realtimeSinceStartup + p.waitSeconds; break;
        default: r.due = 0.0; break;
    }
}

void Scheduler::finish(Record& r) {
    if (r.dead) return;
    r.dead = true;
    ++deadCount_;
    // The slot goes before the frame is destroyed: destructors of the coroutine's locals may call
    // back into the scheduler, and by then the old handle finds nothing.
    releaseSlot(r);
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
    // Waiters resume in the same pass in which what they wait for ends, in start order. The record stays in
    // the list (dead) until the pass is over, so the waiters may be read from it while they run.
    const CoroutineHandle ended = r.id;
    std::vector<CoroutineHandle>& waiters = r.waiters;
    if (waiters.size() > 1) {
        std::sort(waiters.begin(), waiters.end(), [this](CoroutineHandle a, CoroutineHandle b) {
            const Record* x = find(a);
            const Record* y = find(b);
            return (x ? x->startOrder : 0) < (y ? y->startOrder : 0);
        });
    }
    // The raised depth holds off compaction in nested finish() calls, which would free r and the
    // waiters list being read here.
    ++passDepth_;
    for (const CoroutineHandle id : waiters) {
        Record* w = find(id);
        if (w && !w->running && w->kind == WaitKind::Sequence && w->waitFor == ended) resume(*w);
    }
    --passDepth_;
    waiters.clear();
    if (passDepth_ == 0) compactIfWorthIt();
}

void Scheduler::stop(CoroutineHandle handle) {
    Record* r = find(handle);
    if (!r) return;
    if (r->running) {
        // Destroying a frame that is executing is undefined; it is destroyed as soon as it suspends.
        r->stopRequested = true;
        return;
    }
    finish(*r);
}

void Scheduler::stopAll(const Component* owner) {
    // In start order, those that stopping the earlier ones starts included, as a walk of the records would.
    ++passDepth_;
    std::uint64_t after = 0;
    for (;;) {
        const auto owned = byOwner_.find(owner);
        if (owned == byOwner_.end()) break;
        Record* next = nullptr;
        for (Record* r : owned->second)
            if (r->startOrder > after && (!next || r->startOrder < next->startOrder)) next = r;
        if (!next) break;
        // Moving past each startOrder matters for a running record: stop() just flags it, so it
        // stays in the owner's list and would otherwise be picked again forever.
        after = next->startOrder;
        stop(next->id);
    }
    --passDepth_;
    if (passDepth_ == 0) compactIfWorthIt();
}

bool Scheduler::isRunning(CoroutineHandle handle) const {
    const Record* r = find(handle);
    return r && !r->stopRequested;
}

std::size_t Scheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(
        records_.begin(), records_.end(), [](const auto& r) { return !r->dead && !r->stopRequested; }));
}

void Scheduler::invoke(Component* owner, std::string name, double delaySeconds, std::function<void()> op) {
    // A negative delay counts as zero, and the recorded frame keeps even a zero delay from firing
    // in the frame that asked for it.
    invocations_.push_back(
        {owner, std::move(name), time_.time + std::max(0.0, delaySeconds), time_.frameCount, std::move(op)});
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view name) {
    for (auto& inv : invocations_) {
        // Marked rather than erased, as an invoked operation may cancel others while resumeDue()
        // walks the list by index.
        if (inv.owner == owner && inv.name == name) inv.cancelled = true;
    }
}

void Scheduler::cancelAllInvokes(const Component* owner) {
    for (auto& inv : invocations_) {
        if (inv.owner == owner) inv.cancelled = true;
    }
}

bool Scheduler::isInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.owner == owner && inv.name == name;
    });
}

void Scheduler::resumeDue(std::uint64_t frame) {
    ++passDepth_;
    // Sequences started during this pass are not looked at again until the next frame.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count && i < records_.size(); ++i) {
        Record& r = *records_[i];
        // A record that suspended in frame 10 is passed over by resumeDue(10) and looked at from
        // 11 on, so even a zero-second wait lasts into the next frame.
        if (r.dead || r.running || r.suspendedFrame >= frame) continue;
        bool ready = false;
        switch (r.kind) {
            case WaitKind::Scaled: ready = time_.isDue(time_.time, r.due); break;
            case WaitKind::Realtime: ready = time_.isDue(time_.realtimeSinceStartup, r.due); break;
            case WaitKind::Frame: ready = true; break;
            case WaitKind::Sequence: ready = !isRunning(r.waitFor); break;
            case WaitKind::None: ready = true; break;
            case WaitKind::Signal: break;  // until the signal wakes it
        }
        if (ready) resume(r);
    }
    --passDepth_;
    compact();

    // Invocations: an index loop, since an invoked operation may schedule or cancel others.
    const std::size_t invCount = invocations_.size();
    for (std::size_t i = 0; i < invCount && i < invocations_.size(); ++i) {
        if (invocations_[i].cancelled || invocations_[i].scheduledFrame >= frame ||
            !time_.isDue(time_.time, invocations_[i].due))
            continue;
        // Marked and moved out before the call: the operation may add invocations, which can
        // reallocate the vector, and it may schedule itself again under the same name.
        invocations_[i].cancelled = true;
        auto op = std::move(invocations_[i].op);
        if (op) op();
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

void Scheduler::compact() {
    if (deadCount_ == 0) return;
    std::erase_if(records_, [](const auto& r) { return r->dead; });
    deadCount_ = 0;
}

void Scheduler::compactIfWorthIt() {
    // Waits until more than half the records are dead (3 of 5, but not 2 of 4), so that stopping
    // many sequences does not scan the list each time.
    if (deadCount_ * 2 > records_.size()) compact();
}

}  // namespace hunt
