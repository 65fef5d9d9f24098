// What a level scene's load costs: the frame that builds the scene of a mode with one of its levels chosen,
// bakes the level's navigation mesh (or, cached, takes the one baked when the game was built, as hunt does)
// and starts it (the level controller switches the level on and its agents join the mesh).
//
//   scripts/build bench && taskset -c 2 build/bench/hunt_bench --benchmark_filter=LevelSceneLoad
#include <benchmark/benchmark.h>

#include "content/baked_meshes.h"
#include "content/scenes.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"

namespace hunt {
namespace {

void BM_LevelSceneLoad(benchmark::State& state) {
    const int buildIndex = static_cast<int>(state.range(0));
    UIButtonHandler::levelIndex = static_cast<int>(state.range(1));
    Engine engine;
    content::registerScenes(engine);
    if (state.range(2) != 0) engine.navigation().setBakedMeshes(content::bakedMeshes());
    for (auto _ : state) {
        engine.scenes().loadScene(buildIndex);
        engine.step();
    }
    UIButtonHandler::levelIndex = 0;
}
BENCHMARK(BM_LevelSceneLoad)
    ->ArgNames({"scene", "level", "cached"})
    ->ArgsProduct({{scene::kMode1Levels}, {0, 1, 2}, {0, 1}})
    ->ArgsProduct({{scene::kMode2Levels}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hunt
