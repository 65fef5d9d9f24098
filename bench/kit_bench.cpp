// The first-person kit's body and shots.
//
// A frame with 10 character bodies walking a 60 m patch among 30 rocks, turning as they go, so that they
// step, slide along rocks and push into one another, a rifle shot fired across the patch and an arrow always
// in flight; the same frame with the bodies walking only, standing only, and with their motors off (the
// physics and the frame without the bodies' own work), to read each share in the same run. Then a rifle
// shot through the real Meadow (the ray from the player's view at a deer, the strike, the record), and a
// frame of the Meadow with an arrow in flight beside the same frame without one.
//
//   scripts/build bench && taskset -c 2 build/bench/hunt_bench --benchmark_filter=Kit
//   --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {
namespace {

constexpr int kBodies = 10;
constexpr int kRocks = 30;
constexpr float kHalfSize = 30.f;

struct Walkers {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<InputMap*> inputs;
    std::vector<PlayerMotor*> motors;
    WeaponHandler* rifle = nullptr;
    WeaponHandler* bow = nullptr;
    Ref<ArrowFlight> arrow;  // reads as empty once the arrow is lost

    Walkers() {
        Engine& e = *engine;
        GameObject& ground = e.createObject("Ground");
        Collider& g = ground.addComponent<Collider>();
        g.size = Vec3{2.f * kHalfSize, 1.f, 2.f * kHalfSize};
        g.center = Vec3{0.f, -0.5f, 0.f};
        Random& r = e.random();
        for (int i = 0; i < kRocks; ++i) {
            GameObject& o = e.createObject("Rock " + std::to_string(i));
            o.transform().setPosition(Vec3{r.Range(-25.f, 25.f), 0.f, r.Range(-25.f, 25.f)});
            o.transform().setEulerAngles(Vec3{0.f, r.Range(0.f, 90.f), 0.f});
            Collider& c = o.addComponent<Collider>();
            // Some low enough to step onto.
            c.size = Vec3{r.Range(0.5f, 4.f), i % 3 == 0 ? 0.3f : 2.f, r.Range(0.5f, 4.f)};
            c.center = Vec3{0.f, c.size.y * 0.5f, 0.f};
        }
        for (int i = 0; i < kBodies; ++i) {
            GameObject& o = e.createObject("Body " + std::to_string(i));
            o.setLayer(kPlayerLayer);
            o.transform().setPosition(Vec3{-20.f + 4.f * static_cast<float>(i), 0.02f, -20.f});
            inputs.push_back(&o.addComponent<InputMap>());
            motors.push_back(&o.addComponent<PlayerMotor>());
            o.addComponent<Collider>().shape = Collider::Shape::Capsule;
            o.addComponent<Rigidbody>().isKinematic = true;
        }
        rifle = &e.createObject("Rifle").addComponent<WeaponHandler>();
        bow = &e.createObject("Bow").addComponent<WeaponHandler>();
        bow->projectile = WeaponHandler::Projectile::Arrow;
        bow->range = 1000.f;
        e.runFrames(2);
    }

    // A rifle shot across the patch, and an arrow loosed high whenever the last one is down.
    void shoot() {
        rifle->Fire(Vec3{-28.f, 1.6f, 0.f}, kRight);
        if (arrow && arrow->state == ArrowFlight::State::Flying) return;
        bow->Fire(Vec3{0.f, 1.6f, 0.f}, glm::normalize(Vec3{0.f, 3.f, 1.f}));
        arrow = Ref<ArrowFlight>(engine->findObjectsOfType<ArrowFlight>().back());
    }
    void motorsOn(bool on) {
        for (PlayerMotor* m : motors)
            m->setEnabled(on);
    }

    // Every body walks on, each turning at its own rate, so they wander into rocks and each other; far out,
    // they turn back.
    void walk(bool moving) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            InputMap& in = *inputs[i];
            in.moveY = moving ? 1.f : 0.f;
            Transform& t = in.transform();
            const Vec3 p = t.position();
            const float turn =
                glm::length(Vec2{p.x, p.z}) > kHalfSize - 5.f ? 4.f : 0.3f + 0.1f * static_cast<float>(i);
            t.setRotation(euler(0.f, yawOf(t.forward()) + turn, 0.f));
        }
    }
};

enum class Load { Everything, Walking, Standing, NoMotors };

void frameOfBodies(benchmark::State& state, Load load) {
    static Walkers w;
    w.motorsOn(load != Load::NoMotors);
    for (auto _ : state) {
        w.walk(load == Load::Everything || load == Load::Walking);
        if (load == Load::Everything) w.shoot();
        w.engine->step();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_KitFrameTenBodiesARifleShotAndAnArrow(benchmark::State& state) {
    frameOfBodies(state, Load::Everything);
}
BENCHMARK(BM_KitFrameTenBodiesARifleShotAndAnArrow)->Unit(benchmark::kMicrosecond);

void BM_KitFrameTenBodiesWalking(benchmark::State& state) {
    frameOfBodies(state, Load::Walking);
}
BENCHMARK(BM_KitFrameTenBodiesWalking)->Unit(benchmark::kMicrosecond);

void BM_KitFrameTenBodiesStanding(benchmark::State& state) {
    frameOfBodies(state, Load::Standing);
}
BENCHMARK(BM_KitFrameTenBodiesStanding)->Unit(benchmark::kMicrosecond);

void BM_KitFrameTenBodiesWithoutMotors(benchmark::State& state) {
    frameOfBodies(state, Load::NoMotors);
}
BENCHMARK(BM_KitFrameTenBodiesWithoutMotors)->Unit(benchmark::kMicrosecond);

// The Meadow, a second into the level, with the player's kit at hand. It never ends: one deer is shot at the
// start and one by the rifle's benchmark, and the third stands.
struct Meadow {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    WeaponInventory* inventory = nullptr;
    Camera* view = nullptr;

    Meadow() {
        content::registerScenes(*engine);
        UIButtonHandler::levelIndex = 0;
        engine->scenes().loadScene(scene::kMode1Levels);
        engine->runFor(1.0);
        inventory = engine->findObjectOfType<WeaponInventory>();
        view = Camera::main(*engine);
        // The deer that bolts for the fence would fail the level and freeze it: it falls at once.
        engine->find("Deer 1")->getComponent<CreatureHealth>()->Kill();
    }
};

Meadow& meadow() {
    static Meadow m;
    return m;
}

void BM_KitRifleShot(benchmark::State& state) {
    Meadow& m = meadow();
    WeaponHandler& rifle = *m.inventory->weapons[0];
    const Vec3 eye = m.view->transform().position();
    const Vec3 deer = m.engine->find("Deer 2")->transform().position() + Vec3{0.f, 0.7f, 0.f};
    const Vec3 dir = glm::normalize(deer - eye);
    const DamageSource source = DamageSource::player(*m.engine->find("Player"));
    for (auto _ : state)
        benchmark::DoNotOptimize(rifle.Fire(eye, dir, source));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KitRifleShot)->Unit(benchmark::kMicrosecond);

// A frame of the Meadow with one arrow always in the air: loosed high, it flies for seconds before it lands,
// and the next is loosed then.
void meadowFrame(benchmark::State& state, bool withArrow) {
    Meadow& m = meadow();
    WeaponHandler& bow = *m.inventory->weapons[1];
    const Vec3 eye = m.view->transform().position();
    const Vec3 up = glm::normalize(Vec3{0.f, 1.f, 1.f});
    Ref<ArrowFlight> arrow;  // reads as empty once the arrow is lost
    for (auto _ : state) {
        if (withArrow && (!arrow || arrow->state != ArrowFlight::State::Flying)) {
            state.PauseTiming();
            bow.Fire(eye, up);
            arrow = Ref<ArrowFlight>(m.engine->findObjectsOfType<ArrowFlight>().back());
            state.ResumeTiming();
        }
        m.engine->step();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_KitMeadowFrameWithAnArrowInFlight(benchmark::State& state) {
    meadowFrame(state, true);
}
BENCHMARK(BM_KitMeadowFrameWithAnArrowInFlight)->Unit(benchmark::kMicrosecond);

void BM_KitMeadowFrame(benchmark::State& state) {
    meadowFrame(state, false);
}
BENCHMARK(BM_KitMeadowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hunt
