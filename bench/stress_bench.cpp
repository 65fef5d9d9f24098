// What a crowded level costs a frame: the stress level (content/stress_level.h) with N armed NPCs, fighting
// or calm, N/2 animals and 50 rocks on at least 200 m of ground (growing with N past 400, so that a larger
// crowd is as spread out), 10 s of play after 5 s of warm-up. Beside the frame,
// the same run replays the frames' own calls into Detour's crowd and Bullet on the raw libraries
// (bench/library_replay.h): `over_raw` is what the game costs over the libraries alone.
//
//   scripts/build bench && taskset -c 2 build/bench/hunt_bench --benchmark_filter=StressFrame
//   --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// Counters (microseconds a frame unless said): frame, p95_over_median, crowd, sequences (the coroutine
// pass), raw (the replay), over_raw, realtime_x (simulated seconds per wall-clock second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "content/stress_level.h"
#include "level/ui_button_handler.h"
#include "library_replay.h"
#include "platform/engine.h"

namespace hunt {
namespace {

constexpr int kWarmupFrames = 300;    // 5 s: everybody has spawned, the fights are on
constexpr int kMeasuredFrames = 600;  // 10 s

std::unique_ptr<Engine> stressEngine(int npcs, bool fighting, LibraryTrace* trace) {
    auto engine = std::make_unique<Engine>();
    engine->physics().setTrace(trace);
    engine->navigation().setTrace(trace);
    content::registerStressScene(*engine, npcs, fighting);
    UIButtonHandler::levelIndex = 0;
    engine->scenes().loadScene(content::kStressSceneIndex);
    return engine;
}

double mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_StressFrame(benchmark::State& state) {
    const int npcs = static_cast<int>(state.range(0));
    const bool fighting = state.range(1) != 0;

    // The twin run, recorded: the same seed plays the same frames, so its calls are the timed run's calls.
    std::vector<double> raw;
    std::uint64_t recordedHash = 0;
    {
        bench::LibraryReplay replay;
        auto twin = stressEngine(npcs, fighting, &replay);
        for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
            replay.beginFrame();
            twin->step();
        }
        recordedHash = content::agentPositionsHash(*twin);
        raw = replay.replay();  // while the twin's mesh is still there
        raw.erase(raw.begin(), raw.begin() + kWarmupFrames);
    }

    auto engine = stressEngine(npcs, fighting, nullptr);
    engine->runFrames(kWarmupFrames);
    engine->setProfiling(true);
    std::vector<double> frame, crowd, physics, updates, sequences;
    frame.reserve(kMeasuredFrames);
    crowd.reserve(kMeasuredFrames);
    sequences.reserve(kMeasuredFrames);
    for (auto _ : state) {
        engine->step();
        const FrameProfile& p = engine->frameProfile();
        frame.push_back(p.total);
        crowd.push_back(p.navigation);
        physics.push_back(p.physics);
        updates.push_back(p.updates);
        sequences.push_back(p.sequences);
    }
    if (content::agentPositionsHash(*engine) != recordedHash) {
        state.SkipWithError("the timed run did not play the recorded frames");
        return;
    }
    constexpr double us = 1e6;
    const double frameMean = mean(frame);
    state.counters["frame"] = frameMean * us;
    state.counters["p95_over_median"] = percentile(frame, 0.95) / percentile(frame, 0.5);
    state.counters["crowd"] = mean(crowd) * us;
    state.counters["physics"] = mean(physics) * us;
    state.counters["updates"] = mean(updates) * us;
    state.counters["sequences"] = mean(sequences) * us;
    state.counters["raw"] = mean(raw) * us;
    state.counters["over_raw"] = frameMean / mean(raw);
    state.counters["realtime_x"] = (1.0 / 60.0) / frameMean;
    state.counters["agents"] = static_cast<double>(engine->navigation().agentCount());
}
BENCHMARK(BM_StressFrame)
    ->ArgNames({"npcs", "fighting"})
    ->ArgsProduct({{50, 100, 200, 400}, {1, 0}})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
// The cost per NPC as the crowd grows, fighting.
BENCHMARK(BM_StressFrame)
    ->ArgNames({"npcs", "fighting"})
    ->ArgsProduct({{800, 1600}, {1}})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hunt
