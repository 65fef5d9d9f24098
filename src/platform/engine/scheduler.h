#pragma once
// Runs the timed sequences and the delayed invocations of every component.
//
// Both belong to a component: the engine stops a component's sequences when its object leaves the active
// hierarchy or is destroyed, and cancels its invocations when it is destroyed. Records are kept in start
// order, which is the order in which sequences resume within a frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/coroutine.h"

namespace hunt {

class Component;
struct Time;

class Scheduler {
  public:
    // Waits are given in float seconds, so 0.1 s is a hair more than six 1/60 s steps; a due time this close
    // counts as reached, or every short wait would run a frame long and a chain of them would drift.
    static constexpr double kDueTolerance = 1e-6;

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
    struct Record {
        CoroutineHandle id;
        Component* owner;
        Coroutine::Handle handle;
        WaitKind kind = WaitKind::None;
        double due = 0.0;
        CoroutineHandle waitFor{};
        std::uint64_t suspendedFrame = 0;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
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
    // Runs a record until its next wait or its end, then settles it.
    void resume(Record& record);
    void settle(Record& record);
    void finish(Record& record);
    void compact();

    const Time& time_;
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<Invocation> invocations_;
};

}  // namespace hunt
