#pragma once
// Worker threads for work that splits into independent items (the crowd's per-agent steps). run(count, fn)
// calls fn(item, worker) once for every item in [0, count), spread over the workers and the calling thread
// (worker 0), and returns when every call has returned. Work whose calls each write only their own item,
// and read only what no call of the same run writes, gives the same bytes on any number of threads: which
// thread takes which item changes nothing.
//
// Between runs the workers spin for a little while (a frame's runs follow each other closely), then sleep
// until the next run. A pool of no workers runs everything on the calling thread.

#include <atomic>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace hunt {

class WorkerPool {
  public:
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }

    template <class Fn>
    void run(int count, Fn&& fn) {
        if (count <= 0) return;
        if (threads_.empty() || count == 1) {
            for (int i = 0; i < count; ++i)
                fn(i, 0);
            return;
        }
        using F = std::remove_reference_t<Fn>;
        auto call = [](void* f, int item, int worker) { (*static_cast<F*>(f))(item, worker); };
        dispatch(count, call, const_cast<void*>(static_cast<const void*>(&fn)));
    }

  private:
    using Call = void (*)(void* fn, int item, int worker);
    void dispatch(int count, Call call, void* fn);
    void work(int worker);
    void take(int worker);

    std::vector<std::thread> threads_;
    // The run being worked on: published by `generation_`, items claimed from `next_`.
    Call call_ = nullptr;
    void* fn_ = nullptr;
    int count_ = 0;
    int chunk_ = 1;
    std::atomic<int> next_{0};
    std::atomic<int> busy_{0};  // workers still in the current run
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<int> sleepers_{0};  // workers asleep (or about to be) until the next run
    std::atomic<bool> stopping_{false};
};

}  // namespace hunt
