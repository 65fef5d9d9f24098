#include "platform/engine/worker_pool.h"

#include <algorithm>

namespace hunt {

namespace {
// Checks of the next run before a worker sleeps (each a yield of the processor, about a microsecond): enough
// to span the gaps between the runs of one crowd step, not the frame between two steps.
constexpr int kSpins = 200;
}  // namespace

WorkerPool::WorkerPool(int workers) {
    for (int i = 0; i < std::max(0, workers); ++i)
        threads_.emplace_back([this, i] { work(i + 1); });
}

WorkerPool::~WorkerPool() {
    stopping_.store(true, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    generation_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::dispatch(int count, Call call, void* fn) {
    call_ = call;
    fn_ = fn;
    count_ = count;
    // Small pieces, so that a slow thread (the machine is shared) holds up little.
    chunk_ = std::max(1, count / (4 * (workers() + 1)));
    next_.store(0, std::memory_order_relaxed);
    busy_.store(workers(), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    generation_.notify_all();
    take(0);
    while (busy_.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
}

void WorkerPool::take(int worker) {
    for (;;) {
        const int first = next_.fetch_add(chunk_, std::memory_order_relaxed);
        if (first >= count_) return;
        const int last = std::min(count_, first + chunk_);
        for (int i = first; i < last; ++i)
            call_(fn_, i, worker);
    }
}

void WorkerPool::work(int worker) {
    std::uint64_t seen = 0;
    for (;;) {
        std::uint64_t now = generation_.load(std::memory_order_acquire);
        for (int spin = 0; now == seen && spin < kSpins; ++spin) {
            std::this_thread::yield();
            now = generation_.load(std::memory_order_acquire);
        }
        if (now == seen) {
            generation_.wait(seen, std::memory_order_acquire);
            continue;
        }
        seen = now;
        if (stopping_.load(std::memory_order_acquire)) return;
        take(worker);
        busy_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace hunt
