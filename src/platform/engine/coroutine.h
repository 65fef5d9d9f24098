#pragma once
// Timed sequences: C++20 coroutines that the engine resumes once their wait is over.
//
//   Coroutine Blink() { while (true) { toggle(); co_await WaitForSeconds{0.5f}; } }
//   startCoroutine(Blink());
//
// Starting a sequence runs it at once up to its first wait. A wait always lasts at least until the next
// frame; after that a scaled wait ends on the first frame whose game time reaches its due time (so it stands
// still while the time scale is 0), a real-time wait on the first frame whose real time does. Awaiting
// another sequence (a Coroutine value, started on the spot, or the handle of one already running) resumes the
// waiter in the same pass in which that sequence ends, whether it finished or was stopped. Awaiting a Signal
// (or a Watched value's change) resumes the waiter on its first turn in a pass after the signal is raised,
// the turn on which a sequence that waited a frame at a time and looked would have seen it; until then it is
// not resumed at all. Stopping a sequence destroys its coroutine frame and the locals in it.

#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "platform/compat.h"

namespace hunt {

class Scheduler;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};

// Names one started sequence; a stale handle (its sequence over) is harmless to stop or await.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

enum class WaitKind { None, Scaled, Realtime, Frame, Sequence, Signal };

// Something sequences wait for instead of looking every frame: `co_await signal;`. Raising it wakes every
// sequence waiting on it then; a sequence that starts waiting later waits for the next raise.
class Signal {
  public:
    Signal() = default;
    // A copy is a signal of its own, with nobody waiting on it.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    void raise();

  private:
    friend class Scheduler;
    Scheduler* scheduler_ = nullptr;  // of the sequences waiting; set by the first wait
    std::vector<CoroutineHandle> waiters_;
};

// A value whose changes sequences can wait for: `co_await value.changed();`. It reads and assigns as a T; an
// assignment that changes its bits raises the signal.
template <class T>
class Watched {
  public:
    Watched(T value = T{}) : value_(value) {}
    operator T() const { return value_; }
    Watched& operator=(T value) {
        const bool same = std::memcmp(&value, &value_, sizeof(T)) == 0;
        value_ = value;
        if (!same) changed_.raise();
        return *this;
    }
    Signal& changed() { return changed_; }

  private:
    T value_;
    Signal changed_;
};

class Coroutine {
  public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0.0;
        CoroutineHandle waitFor{};
        const Signal* waitSignal = nullptr;
        Scheduler* scheduler = nullptr;  // set when started
        CoroutineHandle self{};

        Coroutine get_return_object() {
            return Coroutine(compat::coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        compat::coro::suspend_always initial_suspend() noexcept { return {}; }
        // Kept suspended at the end so that the scheduler sees done() and destroys the frame itself.
        compat::coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game logic throws nothing; an escaping exception is a programming error.
        void unhandled_exception() { std::terminate(); }

        struct SimpleWait {
            bool await_ready() const noexcept { return false; }
            void await_suspend(compat::coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        SimpleWait await_transform(WaitForSeconds w) {
            waitKind = WaitKind::Scaled;
            waitSeconds = w.seconds;
            return {};
        }
        SimpleWait await_transform(WaitForSecondsRealtime w) {
            waitKind = WaitKind::Realtime;
            waitSeconds = w.seconds;
            return {};
        }
        SimpleWait await_transform(NextFrame) {
            waitKind = WaitKind::Frame;
            return {};
        }
        SimpleWait await_transform(Signal& signal);

        struct SequenceWait {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(compat::coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        SequenceWait await_transform(CoroutineHandle other);
        SequenceWait await_transform(Coroutine&& child);
    };
    using Handle = compat::coro::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Coroutine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace hunt
