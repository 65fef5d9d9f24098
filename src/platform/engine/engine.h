#pragma once
// The engine stand-in: owns the scene objects, runs the frame loop and calls the components' hooks.
//
// One frame, in order:
//   1. a scene load requested during the previous frame happens (old scene torn down, new one built);
//   2. pending starts;
//   3. the navigation crowd steps (agents move their objects), then physics steps and trigger contacts,
//      then the added physics steps, then the callback deliveries (the SDK stand-ins' queues), then the
//      main-thread queue;
//   4. every-frame hooks, in creation order (none while the application is paused);
// (In the background only the deliveries of step 3 and the end of frame run: see enteredBackground.)
//   5. timed sequences whose wait is over resume, then delayed invocations that are due;
//   6. end of frame: destructions, then the store's one flush if the frame changed it or asked for one.
// A scene load gathers the scene's navigation ground after its builder ran, before its objects are enabled;
// each island of it is baked when something first needs it (see Navigation).
// The clock is passed in: by default every frame lasts the fixed step, so a run with the same seed and
// inputs is the same run; the real-time mode measures the wall clock and sleeps to it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mixer.h"
#include "platform/engine/prefs_store.h"
#include "platform/engine/random.h"
#include "platform/engine/render_settings.h"
#include "platform/engine/scene_host.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/time.h"

namespace hunt {

class Collider;
class Navigation;
class PhysicsWorld;
class SessionObserver;

struct EngineConfig {
    std::filesystem::path dataDir;  // where the store file lives; empty keeps the store in memory only
    std::uint32_t seed = 1;
    double fixedStep = 1.0 / 60.0;  // seconds of real time per simulated frame
    bool realtime = false;          // measure and sleep to the wall clock instead
    // In the real-time mode, each frame's duration in nanoseconds comes from here instead of the wall clock,
    // with no sleep: a replay's recorded frames. Empty: the wall clock.
    std::function<std::int64_t()> frameClock;
    Device device{};  // the device the run pretends to be on
    // The store's file calls; null is the real system.
    StoreFileSystem* storeFileSystem = nullptr;
};

// Wall-clock seconds the phases of the last frame took, measured only while profiling is on (it reads the
// clock a few times a frame); for benchmarks, nothing in the game reads it.
struct FrameProfile {
    double navigation = 0.0;  // step 3: the crowd
    double physics = 0.0;     // step 3: physics, the added physics steps and the main-thread queue
    double updates = 0.0;     // step 4
    double sequences = 0.0;   // step 5
    double total = 0.0;       // the whole frame
};

class Engine final : public SceneHost {
  public:
    static constexpr const char* kStoreFileName = "prefs.json";

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes() { return scenes_; }
    Random& random() { return random_; }
    PrefsStore& prefs() { return *prefs_; }
    Scheduler& scheduler() override { return scheduler_; }
    // Engine-owned services the game reaches through its components' engine().
    AudioMixer& mixer() { return mixer_; }
    QualitySettings& quality() { return quality_; }
    // The active scene's sky, fog and ambient light; reset when a scene loads.
    RenderSettings& renderSettings() { return renderSettings_; }
    Application& application() { return application_; }
    PhysicsWorld& physics() { return *physics_; }
    Navigation& navigation() { return *navigation_; }
    const Navigation& navigation() const { return *navigation_; }
    Device& device() { return device_; }
    const Device& device() const { return device_; }
    // The device's local date and time, seconds since 1970-01-01 00:00 (see Device).
    double localTime() const {
        return device_.localTimeAtStartupSeconds + time_.realtimeSinceStartup + device_.clockOffsetSeconds;
    }

    // --- objects
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Marks for destruction at the end of the frame; children go with their parent.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Moves the object's root to the persistent root, which scene loads leave alone.
    void dontDestroyOnLoad(GameObject& object);

    // Active objects only, in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    // Every live object, in creation order, including inactive ones.
    std::vector<GameObject*> allObjects() const override;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->removed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->removed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (T* t : o->getComponents<T>())
                out.push_back(t);
        }
        return out;
    }

    // --- frame loop
    void step();
    void runFrames(int frames);
    // Runs frames until `seconds` of real time have passed (as the loop simulates it).
    void runFor(double seconds);
    // Stops the frame loop at a moment of real time without quitting, as a replay stopped early: from the
    // first frame that ends at or after `seconds`, step runs no frame, and the scene stays as it was then.
    void haltAt(double seconds) { haltAt_ = seconds; }
    bool halted() const { return time_.isDue(time_.realtimeSinceStartup, haltAt_); }
    // The application's orderly exit: quit hooks, then the store is flushed. The caller's loop stops.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // The game went to the background, where the system may kill it without warning: the store is flushed,
    // and the game is suspended until it comes back, as a phone suspends an app it cannot see. A suspended
    // frame runs no scene load, start, navigation, physics, every-frame hook, timed sequence or delayed call,
    // and game time stands still; real time goes on (a real-time wait is over on the return if its time has
    // come), and so do the SDK stand-ins' deliveries and the main-thread queue, which stand for the SDKs'
    // own threads: their clocks run while the app is away, and they bring it back after a click.
    void enteredBackground();
    void enteredForeground() { inBackground_ = false; }
    bool inBackground() const { return inBackground_; }
    void setProfiling(bool on) { profiling_ = on; }
    const FrameProfile& frameProfile() const { return profile_; }

    // Work posted here runs on the main thread at a fixed point of the next frame (after physics), never
    // inside the call that posted it: this is how the SDK stand-ins deliver their callbacks.
    void post(std::function<void()> work);
    // Physics and similar systems step here, with the frame's scaled duration.
    void addPhysicsStep(std::function<void(float deltaTime)> step);
    // The platform services deliver the callbacks they have queued here, on the main thread, every frame
    // right after physics: the fixed point of the frame where an SDK's events arrive.
    void addCallbackDelivery(std::function<void()> deliver);
    // The application is paused while another activity covers it, as a phone pauses a game behind a
    // full-screen ad: no every-frame hooks and game time frozen, whatever the time scale says; real time,
    // real-time waits, scene loads, starts and callback deliveries go on.
    void setApplicationPaused(bool paused) { applicationPaused_ = paused; }
    bool applicationPaused() const { return applicationPaused_; }
    // A front end that shows the game (the desktop window) is called here after every frame has ended,
    // outside the frame order: it draws what the frame left and may feed input for the next frame, as a
    // player's touches arrive between frames.
    void setPresenter(std::function<void()> present) { presenter_ = std::move(present); }
    // What watches the run from outside (platform/engine/session_observer.h); null for none.
    void setSessionObserver(SessionObserver* observer) { sessionObserver_ = observer; }
    SessionObserver* sessionObserver() const { return sessionObserver_; }
    // Raises the trigger-contact hook on the active, enabled components of the trigger's object.
    void raiseTriggerEnter(GameObject& trigger, Collider& other) override;

    // Called by the hierarchy when activity or enabled state changes.
    void refreshActivity(GameObject& object) override;
    void refreshComponent(Component& component) override;

  private:
    friend class GameObject;
    // The engine's face toward the pieces below it (scene_host.h).
    Engine& engine() override { return *this; }
    ColliderRegistry& colliders() override;
    BodyRegistry& bodies() override;
    AgentCrowd& crowd() override;
    void registerComponent(Component& component) override;
    void loadPendingScene();
    void runPendingStarts();
    void runUpdates();
    void deliverCallbacks();
    // A frame while the game is in the background.
    void stepInBackground();
    void processDestructions();
    void destroyNow(GameObject& object);
    void tearDownComponent(Component& component);
    void compactLists();
    void dropRemovedComponents();
    void propagateActive(GameObject& object, bool parentActive);
    // This frame's length in ticks of the clock.
    std::int64_t nextFrameTicks();

    EngineConfig config_;
    Time time_;  // after the configuration, which sets its tick
    SceneManager scenes_;
    Random random_;
    std::unique_ptr<PrefsStore> prefs_;
    Scheduler scheduler_{time_};
    AudioMixer mixer_;
    QualitySettings quality_;
    RenderSettings renderSettings_;
    Application application_;
    // Before the objects: colliders and agents leave these as the objects go.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Navigation> navigation_;
    Device device_;

    std::vector<std::shared_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;                // creation order, for starts and updates
    std::vector<Component*> unstarted_;  // those of components_ not started yet, in the same order
    // Those of components_ that may have an every-frame hook, in the same order: most components have none,
    // and a frame's updates need not visit them.
    std::vector<Component*> updaters_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void(float)>> physicsSteps_;
    std::vector<std::function<void()>> callbackDeliveries_;
    bool applicationPaused_ = false;
    bool inBackground_ = false;
    std::function<void()> presenter_;
    SessionObserver* sessionObserver_ = nullptr;
    double haltAt_ = std::numeric_limits<double>::infinity();
    bool building_ = false;
    bool needsCompact_ = false;
    bool quitRequested_ = false;
    std::int64_t lastWallClock_ = -1;  // nanoseconds of the wall clock at the last frame
    bool profiling_ = false;
    FrameProfile profile_;
};

}  // namespace hunt
