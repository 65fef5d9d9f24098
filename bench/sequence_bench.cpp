// The coroutine pass on its own: N components, each running a loop that awaits a one-frame child sequence,
// so every frame N children end, N waiters resume and N new children start. Linear: the time per sequence
// stays the same as N grows.
//
//   scripts/build bench && taskset -c 2 build/bench/hunt_bench --benchmark_filter=SequencePass
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/engine.h"

namespace hunt {
namespace {

class Looper : public Component {
  public:
    Coroutine child() { co_await NextFrame{}; }
    Coroutine loop() {
        for (;;)
            co_await child();
    }

  protected:
    void start() override { startCoroutine(loop()); }
};

void BM_SequencePass(benchmark::State& state) {
    const int owners = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < owners; ++i)
        engine.createObject("Looper " + std::to_string(i)).addComponent<Looper>();
    engine.runFrames(2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Two sequences a component: the loop and its child.
    state.counters["ns_per_sequence"] =
        seconds * 1e9 / static_cast<double>(state.iterations()) / (2.0 * owners);
}
BENCHMARK(BM_SequencePass)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hunt
