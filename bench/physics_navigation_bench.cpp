// Ray queries and crowd updates in a busy scene: 200 m of ground, 50 obstacles and 300 agents, each agent
// with a kinematic capsule collider, as prey and NPCs carry.
//
//   scripts/build bench && taskset -c 2 build/bench/hunt_bench
//   --benchmark_filter='BM_(Raycast|Sphere|Crowd|Frame|Bake)'

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace hunt {
namespace {

constexpr int kObstacles = 50;
constexpr int kAgents = 300;
constexpr float kHalfSize = 100.f;

struct Scene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<NavMeshAgent*> agents;

    Vec3 randomPoint() {
        Random& r = engine->random();
        return Vec3{r.Range(-kHalfSize + 5.f, kHalfSize - 5.f), 0.f,
                    r.Range(-kHalfSize + 5.f, kHalfSize - 5.f)};
    }

    Scene() {
        Engine& e = *engine;
        GameObject& ground = e.createObject("Ground");
        Collider& g = ground.addComponent<Collider>();
        g.size = Vec3{2.f * kHalfSize, 1.f, 2.f * kHalfSize};
        g.center = Vec3{0.f, -0.5f, 0.f};
        g.navArea = Collider::NavArea::Walkable;
        for (int i = 0; i < kObstacles; ++i) {
            GameObject& o = e.createObject("Rock " + std::to_string(i));
            o.transform().setPosition(randomPoint());
            o.transform().setEulerAngles(Vec3{0.f, e.random().Range(0.f, 90.f), 0.f});
            Collider& c = o.addComponent<Collider>();
            c.size = Vec3{e.random().Range(1.f, 6.f), 3.f, e.random().Range(1.f, 6.f)};
            c.center = Vec3{0.f, 1.5f, 0.f};
            c.navArea = Collider::NavArea::NotWalkable;
        }
        e.navigation().bake();
        for (int i = 0; i < kAgents; ++i) {
            GameObject& o = e.createObject("Agent " + std::to_string(i));
            o.setLayer(10);
            o.transform().setPosition(randomPoint());
            Collider& c = o.addComponent<Collider>();
            c.shape = Collider::Shape::Capsule;
            c.radius = 0.4f;
            c.height = 1.8f;
            c.center = Vec3{0.f, 0.9f, 0.f};
            o.addComponent<Rigidbody>().isKinematic = true;
            NavMeshAgent& a = o.addComponent<NavMeshAgent>();
            a.radius = 0.4f;
            agents.push_back(&a);
        }
        retarget();
        engine->runFrames(2);
    }

    // Gives every agent that stands a new destination: the crowd stays busy for as long as we measure.
    void retarget() {
        for (NavMeshAgent* a : agents) {
            if (a->isOnNavMesh() && !a->pathPending() && a->remainingDistance() <= 0.5f)
                a->setDestination(randomPoint());
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_RaycastAll(benchmark::State& state) {
    Scene& s = scene();
    Random& r = s.engine->random();
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 256; ++i) {
        const Vec3 from = s.randomPoint() + Vec3{0.f, 1.5f, 0.f};
        const Vec3 to = s.randomPoint() + Vec3{0.f, 1.f, 0.f};
        rays.emplace_back(from, glm::normalize(to - from));
    }
    (void)r;
    std::vector<RaycastHit> hits;
    const LayerMask mask = static_cast<LayerMask>(state.range(0));
    std::size_t i = 0, total = 0;
    for (auto _ : state) {
        const auto& [from, dir] = rays[i++ % rays.size()];
        s.engine->physics().raycastAll(from, dir, 60.f, mask, QueryTriggers::Ignore, hits);
        total += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/ray"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(static_cast<int>(kDefaultRaycastLayers))->Arg(1 << 10)->Arg(1);

// The sight test's case: something moved since the last query (an NPC turned its model), so the query
// first brings every body up to date with its transform.
void BM_RaycastAllAfterAMove(benchmark::State& state) {
    Scene& s = scene();
    std::vector<RaycastHit> hits;
    Transform& mover = s.agents.front()->transform();
    float yaw = 0.f;
    for (auto _ : state) {
        mover.setEulerAngles(Vec3{0.f, yaw += 1.f, 0.f});
        s.engine->physics().raycastAll(Vec3{-50.f, 1.5f, 0.f}, kRight, 100.f, kDefaultRaycastLayers,
                                       QueryTriggers::Ignore, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAllAfterAMove);

void BM_SphereCast(benchmark::State& state) {
    Scene& s = scene();
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 256; ++i) {
        const Vec3 from = s.randomPoint() + Vec3{0.f, 1.5f, 0.f};
        rays.emplace_back(from, glm::normalize(s.randomPoint() + Vec3{0.f, 1.5f, 0.f} - from));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [from, dir] = rays[i++ % rays.size()];
        benchmark::DoNotOptimize(s.engine->physics().sphereCast(from, 0.3f, dir, 10.f));
    }
}
BENCHMARK(BM_SphereCast);

// The crowd alone: 300 agents planning, steering and avoiding each other, objects following.
void BM_CrowdUpdate(benchmark::State& state) {
    Scene& s = scene();
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.engine->navigation().update(1.f / 60.f);
        if (++frame % 60 == 0) s.retarget();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["us_per_agent"] = seconds * 1e6 / static_cast<double>(state.iterations()) / kAgents;
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond);

// The same at the crowd's slower rate: a step every other frame, with both frames' time.
void BM_CrowdUpdateAt30Hz(benchmark::State& state) {
    Scene& s = scene();
    s.engine->navigation().crowdSettings().framesPerStep = 2;
    BM_CrowdUpdate(state);
    s.engine->navigation().crowdSettings().framesPerStep = 1;
}
BENCHMARK(BM_CrowdUpdateAt30Hz)->Unit(benchmark::kMicrosecond);

// A whole frame: the crowd, then 351 bodies synced and stepped, then the trigger test.
void BM_Frame(benchmark::State& state) {
    Scene& s = scene();
    int frame = 0;
    for (auto _ : state) {
        s.engine->step();
        if (++frame % 60 == 0) s.retarget();
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Bake(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.engine->navigation().bake());
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hunt
