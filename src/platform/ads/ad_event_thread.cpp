#include "platform/ads/ad_event_thread.h"

#include <chrono>

namespace hunt {

namespace {
// Up to half a millisecond of wall-clock time before each event: long enough to land at an unpredictable
// frame of the fixed-step loop, short enough that a load's latency stays about what was asked.
constexpr int kMaxPauseMicroseconds = 500;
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
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) return;
        const auto pause = std::chrono::microseconds(random_() % kMaxPauseMicroseconds);
        // The pause is where the moment becomes arbitrary; a stop cuts it short.
        if (wake_.wait_for(lock, pause, [this] { return stopping_; })) return;
        auto [work, onMainThread] = std::move(pending_.front());
        pending_.pop_front();
        if (onMainThread) {
            forMainThread_.push_back(std::move(work));
            continue;
        }
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
    }
}

}  // namespace hunt
