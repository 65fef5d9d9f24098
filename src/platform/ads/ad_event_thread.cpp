#include "platform/ads/ad_event_thread.h"

#include <chrono>

namespace hunt {

namespace {
// Up to a fifth of a millisecond of wall-clock time before each event: long enough to land anywhere in the
// main thread's frame, short enough that waiting for the thread at the next frame costs little.
constexpr int kMaxPauseMicroseconds = 200;
}  // namespace

AdEventThread::AdEventThread(std::uint32_t seed)
    : random_(seed == 0 ? 1 : seed), thread_([this] { loop(); }) {}

AdEventThread::~AdEventThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void AdEventThread::raise(std::vector<Work> work, bool onMainThread) {
    if (work.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (Work& w : work)
            pending_.emplace_back(std::move(w), onMainThread);
    }
    wake_.notify_one();
}

void AdEventThread::waitUntilRaised() {
    std::unique_lock lock(mutex_);
    raised_.wait(lock, [this] { return pending_.empty() && !raising_; });
}

std::vector<AdEventThread::Work> AdEventThread::takeForMainThread() {
    std::lock_guard lock(mutex_);
    return std::exchange(forMainThread_, {});
}

std::size_t AdEventThread::inFlight() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + forMainThread_.size();
}

void AdEventThread::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) break;
        const auto pause = std::chrono::microseconds(random_() % kMaxPauseMicroseconds);
        // The pause is where the moment becomes arbitrary; a stop cuts it short.
        if (wake_.wait_for(lock, pause, [this] { return stopping_; })) break;
        auto [work, onMainThread] = std::move(pending_.front());
        pending_.pop_front();
        if (onMainThread) {
            forMainThread_.push_back(std::move(work));
        } else {
            raising_ = true;
            lock.unlock();
            work();
            work = nullptr;
            lock.lock();
            raising_ = false;
        }
        if (pending_.empty()) raised_.notify_all();
    }
}

}  // namespace hunt
