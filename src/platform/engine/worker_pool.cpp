#include "platform/engine/worker_pool.h"

#include <algorithm>

namespace hunt {

namespace {
// How long a waiting thread checks before it gives its core away: the runs of one crowd step follow each
// other within microseconds, the next frame's steps come much later.
constexpr int kPauses = 4000;  // a few microseconds of busy checks
constexpr int kYields = 200;   // then about as many microseconds of yields, before sleeping

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until `done` holds, or gives up (false) after the pauses and the yields.
template <class Done>
bool spinUntil(Done done) {
    for (int i = 0; i < kPauses; ++i) {
        if (done()) return true;
        pause();
    }
    for (int i = 0; i < kYields; ++i) {
        if (done()) return true;
        std::this_thread::yield();
    }
    return done();
}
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
    // Sequentially consistent with a sleeper's count and check: one of them sees the other.
    generation_.fetch_add(1, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0) generation_.notify_all();
    take(0);
    while (!spinUntil([this] { return busy_.load(std::memory_order_acquire) == 0; })) {
    }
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
        if (!spinUntil([&] { return generation_.load(std::memory_order_acquire) != seen; })) {
            sleepers_.fetch_add(1, std::memory_order_seq_cst);
            if (generation_.load(std::memory_order_seq_cst) == seen)
                generation_.wait(seen, std::memory_order_seq_cst);
            sleepers_.fetch_sub(1, std::memory_order_seq_cst);
            continue;
        }
        seen = generation_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_acquire)) return;
        take(worker);
        busy_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace hunt
