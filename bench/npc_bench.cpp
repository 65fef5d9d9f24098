// What River Bend's people cost: a whole frame of the level with its three NPCs against the next level of
// the same scene, which has none; and one NPC sight test (a ray query collecting every hit) on its own.
// Run: scripts/build bench && taskset -c 2 build/bench/hunt_bench --benchmark_filter=Npc
// --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "content/scenes.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "npc/ai.h"
#include "platform/engine.h"

namespace hunt {
namespace {

// Mode 2's scene with level `index` chosen, loaded and settled past the NPCs' spawn.
void loadMode2Level(Engine& engine, int index) {
    content::registerScenes(engine);
    UIButtonHandler::levelIndex = index;
    engine.scenes().loadScene(scene::kMode2Levels);
    engine.runFor(3.0);
}

void NpcLevelFrame(benchmark::State& state) {
    Engine engine;
    loadMode2Level(engine, static_cast<int>(state.range(0)));
    state.counters["npcs"] = static_cast<double>(engine.findObjectsOfType<AI>().size());
    for (auto _ : state)
        engine.step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NpcLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void NpcSightTest(benchmark::State& state) {
    Engine engine;
    loadMode2Level(engine, 0);
    GameObject* poacher = engine.find("Poacher 2");
    GameObject* player = engine.find("Player");
    if (!poacher || !player) {
        state.SkipWithError("River Bend has no Poacher 2 or no player");
        return;
    }
    // 13 m in front of him, in clear view.
    player->transform().setPosition(poacher->transform().position() + Vec3{13.f, 0.f, 0.f});
    AI& ai = *poacher->getComponent<AI>();
    ai.stopAllCoroutines();
    ai.FindClosestHostile(poacher->transform().position(), ai.attackRangeAmt, ai.tuning.factionNum);
    for (auto _ : state)
        benchmark::DoNotOptimize(ai.CanSeeTarget());
    if (!ai.targetVisible) state.SkipWithError("the player was not seen");
}
BENCHMARK(NpcSightTest);

}  // namespace
}  // namespace hunt
