#pragma once
// Runs the timed sequences and the delayed invocations of every component.
//
// Both belong to a component: the engine stops a component's sequences when its object leaves the active
// hierarchy or is destroyed, and cancels its invocations when it is destroyed. Records are kept in start
// order, which is the order in which sequences resume within a frame.
//
// Nothing scans the records but the frame's resume pass: a handle names its record's slot (with a generation,
// so a stale handle finds nothing), each record lists the sequences that wait for it, and each component
// the sequences it started. A frame's work is linear in the number of sequences.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/coroutine.h"

namespace hunt {

class Component;
struct Time;

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    CoroutineHandle start(Component* owner, Coroutine coroutine);
    void stop(CoroutineHandle handle);
    void stopAll(const Component* owner);
    bool isRunning(CoroutineHandle handle) const;
    std::size_t runningCount() const;

    void invoke(Component* owner, std::string name, double delaySeconds, std::function<void()> op);
    void cancelInvoke(const Component* owner, std::string_view name);
    void cancelAllInvokes(const Component* owner);
    bool isInvoking(const Component* owner, std::string_view name) const;

    // Frame step 5: sequences whose wait is over, then invocations that are due.
    void resumeDue(std::uint64_t frame);

  private:
    friend struct Coroutine::promise_type;
    friend class Signal;
    struct Record {
        CoroutineHandle id;
        Component* owner;
        Coroutine::Handle handle;
        std::uint64_t startOrder = 0;  // when it started, among all sequences: the resume order
        WaitKind kind = WaitKind::None;
        double due = 0.0;
        CoroutineHandle waitFor{};
        const Signal* waitSignal = nullptr;
        std::uint64_t suspendedFrame = 0;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
        std::vector<CoroutineHandle>
            waiters;  // sequences that awaited this one (some may have moved on since)
    };
    struct Invocation {
        Component* owner;
        std::string name;
        double due;
        std::uint64_t scheduledFrame;
        std::function<void()> op;
        bool cancelled = false;
    };

    Record* find(CoroutineHandle handle);
    const Record* find(CoroutineHandle handle) const;
    CoroutineHandle allocateSlot(Record& record);
    // Runs a record until its next wait or its end, then settles it.
    void resume(Record& record);
    void settle(Record& record);
    void finish(Record& record);
    void releaseSlot(Record& record);
    void listen(Signal& signal, CoroutineHandle handle);
    // The signal was raised: a sequence still waiting on it is ready from its next turn in a pass.
    void wake(CoroutineHandle handle, const Signal& signal);
    // Drops dead records: always at the end of the frame's pass, otherwise once they outnumber the live.
    void compact();
    void compactIfWorthIt();

    const Time& time_;
    std::uint64_t nextStart_ = 1;
    int passDepth_ = 0;
    std::size_t deadCount_ = 0;
    std::vector<std::unique_ptr<Record>> records_;  // start order; dead ones until the next compaction
    // A handle's id is its slot plus one in the low 32 bits and the slot's generation above them.
    std::vector<Record*> slots_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<const Component*, std::vector<Record*>> byOwner_;  // live records, any order
    std::vector<Invocation> invocations_;
};

}  // namespace hunt
