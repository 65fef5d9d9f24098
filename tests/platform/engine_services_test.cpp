// Engine behaviour the menus lean on: destroy requests made by hooks while a scene is torn down, stores
// without a file, and chains of short scaled waits.

#include "support/world.h"

namespace hunt::test {
namespace {

// On disable, asks for a sibling component and another object of its scene to be destroyed, as a panel
// that removes its click trigger does.
class TidyOnDisable : public Component {
  public:
    Ref<Component> sibling;
    Ref<GameObject> other;

  protected:
    void onDisable() override {
        if (Component* c = sibling.get()) engine().destroy(*c);
        if (GameObject* o = other.get()) engine().destroy(*o);
    }
};

TEST(EngineTeardown, DestroyRequestsFromHooksDuringAnUnloadDoNotOutliveTheScene) {
    World w;
    w.engine().scenes().registerScene(1, "Next", [](Engine& e) { e.createObject("Next"); });
    w.loadScene(0, [](Engine& e) {
        GameObject& o = e.createObject("Panel");
        TidyOnDisable& tidy = o.addComponent<TidyOnDisable>();
        tidy.sibling = Ref<Component>(o.addComponent<EventTrigger>());
        tidy.other = Ref<GameObject>(e.createObject("Child", &o.transform()));
    });
    w.frames(1);
    w.engine().scenes().loadScene(1);
    w.frames(3);  // under the sanitizers, a stale request would be a use after free here
    EXPECT_TRUE(w.engine().find("Next"));
    EXPECT_FALSE(w.engine().find("Panel"));
}

TEST(PrefsStoreInMemory, AFlushSucceedsAndWritesNoFile) {
    TempDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    PrefsStore store{std::filesystem::path{}};
    store.setInt("TotalCash", 5);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    std::filesystem::current_path(cwd);
}

class Chain : public Component {
  public:
    double endedAt = -1.0;

  protected:
    void start() override { startCoroutine(run()); }

  private:
    Coroutine run() {
        for (int i = 0; i < 10; ++i)
            co_await WaitForSeconds{0.1f};
        endedAt = engine().time().time;
    }
};

TEST(ScaledWaits, TenWaitsOfATenthEndAfterOneSecondWithoutDrift) {
    World w;
    Chain& chain = w.object("Chain").addComponent<Chain>();
    w.frames(1);
    const double started = w.time().time;
    w.seconds(1.5);
    EXPECT_NEAR(chain.endedAt - started, 1.0, 1e-6);
}

}  // namespace
}  // namespace hunt::test
