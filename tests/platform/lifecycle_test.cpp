// Hook order and object lifetime: what the engine calls, when, and what a reference reads afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world.h"

namespace hunt {
namespace {

using test::World;
using Trace = std::vector<std::string>;

// Logs every hook it receives as "<label>:<hook>".
class Recorder : public Component {
  public:
    Recorder(Trace& trace, std::string label) : trace_(trace), label_(std::move(label)) {}
    int updates = 0;

  protected:
    // Each override just logs its hook under this recorder's label, so one trace shared by several
    // recorders shows how their calls interleave.
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        // The count rises on each call but just the first is logged, so the expected traces do not
        // depend on how many frames a test runs. After two frames `updates` is 2 and the trace
        // holds one "update".
        if (updates++ == 0) note("update");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationQuit() override { note("quit"); }

  private:
    void note(const char* hook) { trace_.push_back(label_ + ":" + hook); }
    // A reference, so the recorder must not outlive the vector. The tests declare the trace before
    // the world because locals are destroyed in reverse order.
    Trace& trace_;
    std::string label_;
};

TEST(Lifecycle, SceneLoadCallsCreationAndEnableForAllBeforeAnyStart) {
    Trace trace;  // outlives the world, whose teardown still reports hooks
    World w;
    w.loadScene(0, [&](Engine& e) {
        GameObject& a = e.createObject("A");
        a.addComponent<Recorder>(trace, "a");
        GameObject& b = e.createObject("B", &a.transform());
        b.addComponent<Recorder>(trace, "b");
        GameObject& hidden = e.createObject("Hidden");
        // Deactivated before the recorder is added, so adding it finds an inactive object and no
        // creation hook is due. The full comparison below would fail on a single "hidden" entry.
        hidden.setActive(false);
        hidden.addComponent<Recorder>(trace, "hidden");
        // Nothing is called while the scene is still being built.
        EXPECT_TRUE(trace.empty());
    });
    w.frames(1);
    // Awake and enable run as a pair for each object, in creation order, so "b:awake" comes after
    // "a:enable". Starts then run for both objects before the first update.
    EXPECT_EQ(trace, (Trace{"a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start", "a:update",
                            "b:update"}));
}

TEST(Lifecycle, ComponentAddedAtRunTimeStartsBeforeItsNextUpdate) {
    Trace trace;  // outlives the world, whose teardown still reports hooks
    World w;
    GameObject& o = w.object("Live");
    w.frames(1);
    // Outside a scene build, awake and enable run inside `addComponent` itself, so they are in the
    // trace before another frame passes. Start waits for the next frame and comes just ahead of
    // update.
    o.addComponent<Recorder>(trace, "late");
    EXPECT_EQ(trace, (Trace{"late:awake", "late:enable"}));
    w.frames(1);
    EXPECT_EQ(trace, (Trace{"late:awake", "late:enable", "late:start", "late:update"}));
}

// Updates every frame, logging "<label>:<frame>".
class Ticker : public Component {
  public:
    Ticker(Trace& trace, std::string label) : trace_(trace), label_(std::move(label)) {}

  protected:
    void update() override { trace_.push_back(label_ + ":" + std::to_string(engine().time().frameCount)); }

  private:
    Trace& trace_;
    std::string label_;
};
class NoUpdate : public Component {};

// Components without an every-frame hook drop out of the frame's walk; the others keep their creation order
// through it, with a component destroyed, one added, and one switched off and on.
TEST(Lifecycle, EveryFrameHooksKeepCreationOrderAsComponentsWithoutOneDropOut) {
    Trace trace;
    World w;
    GameObject& o = w.object("Mixed");
    o.addComponent<NoUpdate>();
    Ticker& a = o.addComponent<Ticker>(trace, "a");
    o.addComponent<NoUpdate>();
    Ticker& b = o.addComponent<Ticker>(trace, "b");
    o.addComponent<NoUpdate>();
    w.frames(2);
    w.engine().destroy(a);
    w.frames(1);
    b.setEnabled(false);
    o.addComponent<Ticker>(trace, "c");
    w.frames(1);
    b.setEnabled(true);
    w.frames(1);
    EXPECT_EQ(trace, (Trace{"a:1", "b:1", "a:2", "b:2", "a:3", "b:3", "c:4", "b:5", "c:5"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    Trace trace;  // outlives the world, whose teardown still reports hooks
    World w;
    GameObject& o = w.object("Sleeper");
    o.setActive(false);
    o.addComponent<Recorder>(trace, "s");
    w.frames(2);
    EXPECT_TRUE(trace.empty());
    o.setActive(true);
    w.frames(1);
    // Switching off and on again calls disable and enable at once, with no frame between. Awake
    // and start belong to the first activation and do not come back.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(trace, (Trace{"s:awake", "s:enable", "s:start", "s:update", "s:disable", "s:enable"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesItsChildren) {
    Trace trace;  // outlives the world, whose teardown still reports hooks
    World w;
    GameObject& parent = w.object("Parent");
    GameObject& child = w.object("Child", &parent.transform());
    child.addComponent<Recorder>(trace, "child");
    // The child's own flag stays true while its state in the hierarchy turns false. That is how
    // activating the parent again can bring the child back without touching it. No frame runs
    // here, so the trace has no start.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    EXPECT_EQ(trace, (Trace{"child:awake", "child:enable", "child:disable", "child:enable"}));
}

TEST(Lifecycle, DestroyedObjectReadsAsAbsentAfterTheFrame) {
    Trace trace;  // outlives the world, whose teardown still reports hooks
    World w;
    GameObject& o = w.object("Doomed");
    auto& rec = o.addComponent<Recorder>(trace, "d");
    GameObject& child = w.object("Child", &o.transform());
    Ref<GameObject> objectRef(o);
    Ref<GameObject> childRef(child);
    Ref<Recorder> componentRef(rec);
    const Ref<Component> asBase(componentRef);
    w.frames(1);
    const Ref<GameObject> copied = objectRef;

    w.engine().destroy(o);
    // Marked, but readable until the frame ends.
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(objectRef.get(), &o);
    EXPECT_EQ(asBase.get(), &rec);
    w.frames(1);
    // Every handle to it reads as gone, whichever way it was made: none keeps the address it had.
    for (const Ref<GameObject>* ref :
         std::initializer_list<const Ref<GameObject>*>{&objectRef, &childRef, &copied}) {
        EXPECT_FALSE(*ref);
        EXPECT_EQ(ref->get(), nullptr);
        EXPECT_TRUE(*ref == nullptr);
    }
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_EQ(asBase.get(), nullptr);
    EXPECT_EQ(refCast<Recorder>(asBase).get(), nullptr);
    EXPECT_EQ(w.engine().find("Doomed"), nullptr);
    EXPECT_EQ(trace.back(), "d:destroy");
    EXPECT_EQ(trace[trace.size() - 2], "d:disable");
}

// A duplicate singleton destroys its own object on creation; it must not go on to start.
class SelfRemover : public Recorder {
  public:
    using Recorder::Recorder;

  protected:
    void awake() override {
        Recorder::awake();
        // The destroy is a mark at this point, so the call returns normally and the object
        // outlives its own awake. Logging comes first to keep awake in the trace.
        engine().destroy(gameObject());
    }
};

TEST(Lifecycle, ObjectDestroyedOnCreationNeverStarts) {
    Trace trace;
    World w;
    w.object("Duplicate").addComponent<SelfRemover>(trace, "dup");
    w.frames(2);
    // Enable still follows awake because the object is merely marked by then. It is then disabled
    // and destroyed without start or update, even though two frames run.
    EXPECT_EQ(trace, (Trace{"dup:awake", "dup:enable", "dup:disable", "dup:destroy"}));
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Trace trace;  // outlives the world, whose teardown still reports hooks
    World w;
    GameObject& o = w.object("Keeper");
    auto& rec = o.addComponent<Recorder>(trace, "r");
    Ref<Recorder> ref(rec);
    w.frames(1);
    // Passing the component instead of its object limits the destroy to that component. It takes
    // effect by the end of the next frame, with disable before destroy.
    w.engine().destroy(rec);
    w.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    // Comparing addresses shows that the same object is still there, not another one with that
    // name.
    EXPECT_EQ(w.engine().find("Keeper"), &o);
    EXPECT_EQ(trace, (Trace{"r:awake", "r:enable", "r:start", "r:update", "r:disable", "r:destroy"}));
}

TEST(Lifecycle, SceneLoadHappensNextFrameAndKeepsSurvivors) {
    Trace trace;  // outlives the world, whose teardown still reports hooks
    World w;
    Ref<GameObject> survivor;
    Ref<GameObject> local;
    // Registering stores the builder under build index 1. It runs when that scene is loaded, so
    // "SecondSceneObject" does not exist during scene 0.
    w.engine().scenes().registerScene(1, "Second", [&](Engine& e) { e.createObject("SecondSceneObject"); });
    w.loadScene(0, [&](Engine& e) {
        GameObject& keep = e.createObject("Keep");
        keep.addComponent<Recorder>(trace, "keep");
        // Exempts this object from the clearing that a scene change brings. "Local" gets no such
        // call and serves as the contrast: its reference is empty after the load.
        e.dontDestroyOnLoad(keep);
        survivor = Ref<GameObject>(keep);
        local = Ref<GameObject>(e.createObject("Local"));
    });
    w.frames(1);
    EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), 0);

    w.engine().scenes().loadScene(1);
    EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), 0) << "the load waits for the next frame";
    EXPECT_TRUE(local);
    w.frames(1);
    EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), 1);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Second");
    EXPECT_FALSE(local);
    ASSERT_TRUE(survivor);
    EXPECT_NE(w.engine().find("SecondSceneObject"), nullptr);
    // The survivor saw no teardown and did not start again.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "keep:destroy"), 0);
    // Start ran once in scene 0. A second entry would mean that the load had treated the kept
    // object as new.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "keep:start"), 1);
}

TEST(Lifecycle, LoadingAnUnknownSceneIsAnErrorAndChangesNothing) {
    World w;
    w.loadScene(0, [](Engine& e) { e.createObject("Stay"); });
    w.frames(1);
    // No scene is registered under 9. The request is reported in the log, while the active scene
    // and its objects stay as they were.
    w.engine().scenes().loadScene(9);
    w.frames(1);
    EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), 0);
    EXPECT_NE(w.engine().find("Stay"), nullptr);
    EXPECT_TRUE(w.log().contains("build index 9"));
}

TEST(Lifecycle, QuitCallsQuitHooksAndFlushesTheStore) {
    // Declared before the world so that it is destroyed after it, which keeps the directory there
    // for as long as an engine uses it.
    test::TempDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    Trace trace;
    World w(config);
    w.object("Q").addComponent<Recorder>(trace, "q");
    w.engine().prefs().setInt("TotalCash", 1500);
    w.restart();  // quits in order, then starts a new engine on the same data
    EXPECT_NE(std::find(trace.begin(), trace.end(), "q:quit"), trace.end());
    // The test makes no save call of its own, so the new engine can read 1500 just because
    // quitting wrote the value to the shared data directory.
    EXPECT_EQ(w.engine().prefs().getInt("TotalCash"), 1500);
}

TEST(Lifecycle, FindByNameAndTagSeeActiveObjectsOnly) {
    World w;
    GameObject& a = w.object("Deer");
    a.setTag("preyhunted");
    GameObject& b = w.object("Deer");
    b.setTag("preyhunted");
    // Both objects share name and tag, so activity is the one thing that tells them apart. With
    // this one inactive, the lookups find `a` alone. Once `a` is inactive too they return null,
    // though both objects still exist.
    b.setActive(false);
    EXPECT_EQ(w.engine().find("Deer"), &a);
    EXPECT_EQ(w.engine().findGameObjectsWithTag("preyhunted").size(), 1u);
    a.setActive(false);
    EXPECT_EQ(w.engine().find("Deer"), nullptr);
    EXPECT_EQ(w.engine().findWithTag("preyhunted"), nullptr);
}

}  // namespace
}  // namespace hunt
