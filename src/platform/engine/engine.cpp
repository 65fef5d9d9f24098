#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "platform/engine/collider.h"
#include "platform/engine/log.h"
#include "platform/engine/navigation.h"
#include "platform/engine/per_run.h"
#include "platform/engine/physics.h"
#include "platform/engine/session_observer.h"

namespace hunt {

namespace {
constexpr double kNanosecond = 1e-9;

#if defined(__EMSCRIPTEN__)
EM_JS(int, inBrowserPage, (), { return typeof window != "undefined" ? 1 : 0; });
bool inBrowser() {
    static const bool page = inBrowserPage() != 0;
    return page;
}
#else
bool inBrowser() {
    return false;
}
#endif

std::int64_t wallClockNanoseconds() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The frame profile's clock: it only reads the time between the steps, and not at all when profiling is off.
class Stopwatch {
  public:
    explicit Stopwatch(bool on) : on_(on), start_(on ? seconds() : 0.0), since_(start_) {}
    void lap(double* phase) {
        if (!on_) return;
        const double now = seconds();
        if (phase) *phase = now - since_;
        since_ = now;
    }
    void total(double& out) const {
        if (on_) out = seconds() - start_;
    }

  private:
    static double seconds() { return static_cast<double>(wallClockNanoseconds()) * kNanosecond; }
    bool on_;
    double start_;
    double since_;
};
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      // The fixed-step loop counts frames; the real-time mode counts the wall clock's nanoseconds.
      time_(config_.realtime ? kNanosecond : config_.fixedStep, config_.fixedStep),
      random_(config_.seed),
      prefs_(std::make_unique<PrefsStore>(
          config_.dataDir.empty() ? std::filesystem::path{} : config_.dataDir / kStoreFileName,
          config_.storeFileSystem ? *config_.storeFileSystem : StoreFileSystem::real())),
      physics_(std::make_unique<PhysicsWorld>()),
      navigation_(std::make_unique<Navigation>(*this)),
      device_(config_.device) {
    beginRun();
    application_.onQuit = [this] { quit(); };
}

Engine::~Engine() {
    // Tear down like a scene unload, persistent objects included, so that components see their
    // disable and destruction hooks and no sequence outlives its owner.
    for (const auto& o : std::vector(objects_)) {
        if (!o->removed_ && !o->transform_.parent()) destroyNow(*o);
    }
    objects_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject& o = *object;
    objects_.push_back(std::move(object));
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    }
    o.activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy_;
    return o;
}

ColliderRegistry& Engine::colliders() {
    return *physics_;
}

BodyRegistry& Engine::bodies() {
    return *physics_;
}

AgentCrowd& Engine::crowd() {
    return *navigation_;
}

void Engine::registerComponent(Component& component) {
    components_.push_back(&component);
    unstarted_.push_back(&component);
    updaters_.push_back(&component);
    refreshComponent(component);
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_ || object.removed_) return;
    object.destroyed_ = true;
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyed_ || component.removed_) return;
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(&component);
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform_.root();
    if (&root != &object.transform_) {
        Log::warning("DontDestroyOnLoad only works for root objects; keeping its root '" +
                     root.gameObject().name() + "' instead");
    }
    root.gameObject().persistent_ = true;
}

GameObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->removed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->removed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->removed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->removed_) out.push_back(o.get());
    }
    return out;
}

// ---------------------------------------------------------------- lifecycle

void Engine::refreshComponent(Component& c) {
    // Hooks may change the hierarchy; every step re-reads the current state instead of trusting a snapshot.
    if (building_ || c.removed_) return;
    GameObject& o = *c.owner_;
    if (o.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    if (c.removed_) return;
    const bool wantEnabled = o.activeInHierarchy_ && c.enabled_ && c.awoken_ && !o.removed_;
    if (wantEnabled && !c.enableCalled_) {
        c.enableCalled_ = true;
        c.onEnable();
    } else if (!wantEnabled && c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
}

void Engine::propagateActive(GameObject& o, bool parentActive) {
    if (o.removed_) return;
    const bool active = parentActive && o.activeSelf_;
    const bool changed = active != o.activeInHierarchy_;
    o.activeInHierarchy_ = active;
    if (changed) {
        // Copies: a hook may add components or children while we walk.
        const auto components = o.components_;
        for (const auto& c : components) {
            refreshComponent(*c);
            // Leaving the active hierarchy stops the sequences of the object's components.
            if (!active) scheduler_.stopAll(c.get());
        }
    }
    const auto children = o.transform_.children_;
    for (Transform* child : children)
        propagateActive(child->gameObject(), o.activeInHierarchy_);
}

void Engine::refreshActivity(GameObject& object) {
    Transform* parent = object.transform_.parent();
    propagateActive(object, !parent || parent->gameObject().activeInHierarchy_);
}

// ---------------------------------------------------------------- scenes

void Engine::loadPendingScene() {
    if (!scenes_.pending_) return;
    const int index = *scenes_.pending_;
    scenes_.pending_.reset();
    // Destructions requested since the last frame ended go first, so no queue outlives its targets.
    processDestructions();

    for (const auto& o : std::vector(objects_)) {
        if (!o->removed_ && !o->transform_.parent() && !o->persistent_) destroyNow(*o);
    }
    compactLists();

    const auto& entry = scenes_.scenes_.at(index);
    scenes_.activeIndex_ = index;
    scenes_.activeName_ = entry.name;
    time_.markLevelLoad();
    renderSettings_ = RenderSettings{};

    const std::size_t firstNew = components_.size();
    building_ = true;
    entry.builder(*this);
    building_ = false;
    ++scenes_.loadCount_;
    // The scene's static geometry is all there now; the ground that agents enabled below stand on is baked as
    // they join.
    navigation_->prepare();
    // Creation and enable for the whole scene, in creation order, once every object exists.
    for (std::size_t i = firstNew; i < components_.size(); ++i)
        refreshComponent(*components_[i]);
}

// ---------------------------------------------------------------- frame

std::int64_t Engine::nextFrameTicks() {
    if (!config_.realtime) return 1;
    if (config_.frameClock) return config_.frameClock();
    // Sleep to the next tick of the fixed step, then measure what really passed.
    const auto step = static_cast<std::int64_t>(config_.fixedStep / kNanosecond);
    if (lastWallClock_ < 0) lastWallClock_ = wallClockNanoseconds() - step;
    // In a browser the page's animation frames set the pace; a sleep would only stall the page.
    if (!inBrowser()) {
        const std::int64_t target = lastWallClock_ + step;
        const std::int64_t now = wallClockNanoseconds();
        if (now < target) std::this_thread::sleep_for(std::chrono::nanoseconds(target - now));
    }
    const std::int64_t after = wallClockNanoseconds();
    const std::int64_t elapsed = after - lastWallClock_;
    lastWallClock_ = after;
    return elapsed;
}

void Engine::step() {
    if (halted()) return;
    Stopwatch watch(profiling_);
    prefs_->beginFrame();
    // A paused application's game time stands still without touching the time scale the game set.
    const float timeScale = time_.timeScale;
    if (applicationPaused_ || inBackground_) time_.timeScale = 0.f;
    const std::int64_t ticks = nextFrameTicks();
    time_.advanceTicks(ticks);
    time_.timeScale = timeScale;
    if (sessionObserver_) sessionObserver_->frameStarting(ticks);
    if (inBackground_) {
        stepInBackground();
        return;
    }
    loadPendingScene();
    runPendingStarts();
    watch.lap(nullptr);
    navigation_->update(time_.deltaTime);
    watch.lap(&profile_.navigation);
    physics_->step(time_.deltaTime);
    for (auto& physics : physicsSteps_)
        physics(time_.deltaTime);
    deliverCallbacks();
    watch.lap(&profile_.physics);
    if (!applicationPaused_) runUpdates();
    watch.lap(&profile_.updates);
    scheduler_.resumeDue(time_.frameCount);
    watch.lap(&profile_.sequences);
    processDestructions();
    prefs_->endFrame();
    watch.total(profile_.total);
    if (sessionObserver_) sessionObserver_->frameEnded();
    if (presenter_) presenter_();
}

void Engine::deliverCallbacks() {
    for (auto& deliver : callbackDeliveries_)
        deliver();
    if (!posted_.empty()) {
        auto work = std::move(posted_);
        posted_.clear();
        for (auto& w : work)
            w();
    }
}

void Engine::stepInBackground() {
    deliverCallbacks();
    processDestructions();
    prefs_->endFrame();
    if (sessionObserver_) sessionObserver_->frameEnded();
    if (presenter_) presenter_();
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_ && !halted(); ++i)
        step();
}

void Engine::runFor(double seconds) {
    const double end = time_.realtimeSinceStartup + seconds;
    while (!time_.isDue(time_.realtimeSinceStartup, end) && !quitRequested_ && !halted())
        step();
}

void Engine::runPendingStarts() {
    // Only the components not started yet, in creation order, as a walk of every component would meet them.
    // An index loop: a start hook may add components, whose starts then run in this same pass.
    bool started = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->removed_ || c->started_ || !c->enableCalled_) continue;
        // Destroyed before it ever ran (a duplicate singleton removing itself on creation): no start.
        if (c->destroyed_ || c->owner_->destroyed_) continue;
        c->started_ = true;
        started = true;
        c->start();
    }
    if (started) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Engine::runUpdates() {
    const std::size_t count = updaters_.size();
    bool foundNone = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c->removed_ || !c->started_ || !c->enableCalled_) continue;
        c->update();
        foundNone |= !c->hasUpdate_;
    }
    // Components found to have no every-frame hook leave the list after the walk, never during it.
    if (foundNone) std::erase_if(updaters_, [](const Component* c) { return !c->hasUpdate_; });
}

void Engine::post(std::function<void()> work) {
    posted_.push_back(std::move(work));
}

void Engine::addPhysicsStep(std::function<void(float)> step) {
    physicsSteps_.push_back(std::move(step));
}

void Engine::addCallbackDelivery(std::function<void()> deliver) {
    callbackDeliveries_.push_back(std::move(deliver));
}

void Engine::raiseTriggerEnter(GameObject& trigger, Collider& other) {
    if (trigger.removed_ || !trigger.activeInHierarchy_) return;
    const auto components = trigger.components_;
    for (const auto& c : components) {
        if (!c->removed_ && c->enableCalled_) c->onTriggerEnter(other);
    }
}

void Engine::quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]->removed_) components_[i]->onApplicationQuit();
    }
    if (!config_.dataDir.empty()) prefs_->flush();
}

void Engine::enteredBackground() {
    inBackground_ = true;
    if (prefs_->dirty()) prefs_->flush();
}

// ---------------------------------------------------------------- destruction

void Engine::processDestructions() {
    // Index loops: destruction hooks may destroy more, which goes in this same pass.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i)
        tearDownComponent(*componentDestroyQueue_[i]);
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        destroyNow(*destroyQueue_[i]);
    destroyQueue_.clear();
    // Drop the raw lists' pointers before the owners let the components go; only a teardown leaves any.
    if (needsCompact_) dropRemovedComponents();
    for (Component* c : componentDestroyQueue_) {
        std::erase_if(c->owner_->components_, [c](const auto& p) { return p.get() == c; });
    }
    componentDestroyQueue_.clear();
    compactLists();
}

void Engine::tearDownComponent(Component& c) {
    if (c.removed_) return;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    scheduler_.stopAll(&c);
    if (c.awoken_) c.onDestroy();
    scheduler_.stopAll(&c);
    scheduler_.cancelAllInvokes(&c);
    c.removed_ = true;
    needsCompact_ = true;
}

void Engine::destroyNow(GameObject& o) {
    if (o.removed_) return;
    // Leave the active hierarchy first: disable hooks and stopped sequences, children included.
    if (o.activeInHierarchy_) {
        o.activeSelf_ = false;
        refreshActivity(o);
    }
    std::vector<GameObject*> subtree{&o};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform_.children_)
            subtree.push_back(&child->gameObject());
    }
    for (GameObject* g : subtree) {
        const auto components = g->components_;
        for (const auto& c : components)
            tearDownComponent(*c);
    }
    o.transform_.detachFromParent();
    for (GameObject* g : subtree) {
        g->removed_ = true;
        g->destroyed_ = true;
    }
    needsCompact_ = true;
}

void Engine::dropRemovedComponents() {
    std::erase_if(components_, [](const Component* c) { return c->removed_; });
    std::erase_if(unstarted_, [](const Component* c) { return c->removed_; });
    std::erase_if(updaters_, [](const Component* c) { return c->removed_; });
}

void Engine::compactLists() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    dropRemovedComponents();
    // A disable or destruction hook of a torn-down object may have asked to destroy something of the same
    // subtree; those requests are already done and must not outlive the memory they point at.
    std::erase_if(componentDestroyQueue_, [](const Component* c) { return c->removed_; });
    std::erase_if(destroyQueue_, [](const GameObject* o) { return o->removed_; });
    // Releasing the objects' ownership makes every Ref to them and their components read as empty.
    std::erase_if(objects_, [](const auto& o) { return o->removed_; });
}

}  // namespace hunt
