// Simulated frames per second of the fixed-step loop: an empty scene, and a level with 100 prey.
// Run: scripts/build bench && build/bench/hunt_bench --benchmark_filter=FrameLoop
#include <benchmark/benchmark.h>

#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {
namespace {

// The manager's references are wired by hand here, and the two panels start inactive. The prey are
// parented to the level object, whose EnemyCount lists them and holds their number.
void buildLevelWithPrey(Engine& e, int preyCount) {
    GameObject& player = e.createObject("Player");
    player.addComponent<PlayerVitals>();
    GameObject& failed = e.createObject("Failed");
    failed.setActive(false);
    GameObject& win = e.createObject("Win");
    win.setActive(false);
    GameManager& gm = e.createObject("GameManager").addComponent<GameManager>();
    gm.player = Ref<GameObject>(player);
    gm.levelFailedPanel = Ref<GameObject>(failed);
    gm.winPanel = Ref<GameObject>(win);
    gm.fleshEnemyCountText = Ref<Text>(e.createObject("Counter").addComponent<Text>());
    GameObject& level = e.createObject("Level");
    gm.levels.emplace_back(level);
    gm.Startpos.emplace_back(e.createObject("Start"));
    gm.animalpic.push_back(Picture{"Deer"});
    EnemyCount& count = level.addComponent<EnemyCount>();
    for (int i = 0; i < preyCount; ++i) {
        GameObject& prey = e.createObject("Prey " + std::to_string(i), &level.transform());
        // Ten prey to a row, 3 units apart, with integer division choosing the row: prey 27 is in
        // column 7 of row 2, at x = 21, z = 6.
        prey.transform().setPosition(
            {static_cast<float>(i % 10) * 3.f, 0.f, static_cast<float>(i / 10) * 3.f});
        prey.addComponent<CreatureHealth>().dieEvent.bind(gm, &GameManager::CheckFleshEnemies);
        count.fleshEnemies.emplace_back(prey);
    }
    count.LevelEnemies = preyCount;
}

void runFrames(benchmark::State& state, int preyCount) {
    Engine engine;
    // The count is captured by value. With 0 the scene stays empty, which gives the cost of the
    // loop alone.
    engine.scenes().registerScene(0, "Bench", [preyCount](Engine& e) {
        if (preyCount > 0) buildLevelWithPrey(e, preyCount);
    });
    engine.scenes().loadScene(0);
    // One step runs before the timing starts, so work done only in the first frame stays out of
    // the result.
    engine.step();
    for (auto _ : state)
        engine.step();
    state.SetItemsProcessed(state.iterations());  // items per second = simulated frames per second
    // Sixty frames count as one simulated second, and kIsRate divides by the measured time: 6000
    // frames in 0.5 s are 100 simulated seconds, a speed of 200.
    state.counters["sim_speed_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void FrameLoopEmptyScene(benchmark::State& state) {
    runFrames(state, 0);
}
void FrameLoopLevelWith100Prey(benchmark::State& state) {
    runFrames(state, 100);
}
BENCHMARK(FrameLoopEmptyScene);
BENCHMARK(FrameLoopLevelWith100Prey);

}  // namespace
}  // namespace hunt
