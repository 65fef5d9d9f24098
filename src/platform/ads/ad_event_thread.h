#pragma once
// The ads SDK's own thread, for runs that want its events raised the way an SDK without main-thread
// delivery raises them: from another thread, at moments of its own choosing.
//
// The network hands it the events that are due at a frame's callback delivery; the thread raises each one
// after a short pause of its own (a fraction of a millisecond of wall-clock time), in the order it got
// them, while the main thread goes on with its frame. An event the game asked to have on the main thread
// is handed back instead, and the network runs it at the next frame's delivery: that hand-over is what
// keeps a game that asked for main-thread delivery safe. Any other event runs right there on this thread,
// racing the main thread, as it would on a phone. The next delivery waits until the thread has raised
// everything it was given, so an event is never more than one frame late.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace hunt {

class AdEventThread {
  public:
    using Work = std::function<void()>;

    explicit AdEventThread(std::uint32_t seed);
    // Stops the thread; events it had not raised yet are dropped, as an SDK torn down with the app drops
    // them.
    ~AdEventThread();
    AdEventThread(const AdEventThread&) = delete;
    AdEventThread& operator=(const AdEventThread&) = delete;

    void raise(std::vector<Work> work, bool onMainThread);
    // Blocks until every event given so far has been raised.
    void waitUntilRaised();
    // The events handed back for the main thread so far, in the order they were raised.
    std::vector<Work> takeForMainThread();
    // Events given to the thread and not yet raised or taken back.
    std::size_t inFlight() const;

  private:
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable raised_;
    std::deque<std::pair<Work, bool>> pending_;
    std::vector<Work> forMainThread_;
    bool stopping_ = false;
    bool raising_ = false;     // an event is running on the thread, outside the lock
    std::minstd_rand random_;  // used by the thread only
    std::thread thread_;       // last: it starts once everything above exists
};

}  // namespace hunt
