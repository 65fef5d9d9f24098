// The application paused behind another activity (a full-screen ad): no every-frame hooks and game time
// frozen whatever the time scale, while real time, real-time waits and callback deliveries go on. And the
// game in the background, suspended as a phone suspends it: no frame of its own at all until it returns.

#include <gtest/gtest.h>

#include "support/world.h"

namespace hunt::test {
namespace {

class Ticker : public Component {
  public:
    int updates = 0;
    bool scaledDone = false;
    bool realDone = false;
    void update() override { ++updates; }
    Coroutine scaled() {
        co_await WaitForSeconds{1.f};
        scaledDone = true;
    }
    Coroutine real() {
        co_await WaitForSecondsRealtime{1.f};
        realDone = true;
    }
};

TEST(ApplicationPause, StopsTheGameButNotTheClockOrTheDeliveries) {
    World w;
    Ticker& t = w.object("Ticker").addComponent<Ticker>();
    int deliveries = 0;
    w.engine().addCallbackDelivery([&] { ++deliveries; });
    w.frames(2);
    t.startCoroutine(t.scaled());
    t.startCoroutine(t.real());
    const int updates = t.updates;
    const double gameTime = w.engine().time().time;

    w.engine().setApplicationPaused(true);
    w.seconds(2.0);
    EXPECT_EQ(t.updates, updates);
    EXPECT_EQ(w.engine().time().time, gameTime);
    EXPECT_EQ(w.engine().time().timeScale, 1.f);  // the game's own setting is left alone
    EXPECT_FALSE(t.scaledDone);
    EXPECT_TRUE(t.realDone);
    EXPECT_EQ(deliveries, 122);

    w.engine().setApplicationPaused(false);
    w.seconds(1.1);
    EXPECT_TRUE(t.scaledDone);
    EXPECT_GT(t.updates, updates);
}

TEST(Background, SuspendsEveryPartOfTheFrameButTheDeliveriesUntilTheGameReturns) {
    World w;
    Ticker& t = w.object("Ticker").addComponent<Ticker>();
    w.engine().dontDestroyOnLoad(t.gameObject());
    int deliveries = 0;
    w.engine().addCallbackDelivery([&] { ++deliveries; });
    int loads = 0;
    w.engine().scenes().registerScene(7, "Other", [&](Engine&) { ++loads; });
    w.frames(2);
    t.startCoroutine(t.scaled());
    t.startCoroutine(t.real());
    bool invoked = false;
    t.invoke("Later", 0.5f, [&] { invoked = true; });
    const int updates = t.updates;
    const double gameTime = w.engine().time().time;
    const double realTime = w.engine().time().realtimeSinceStartup;
    w.engine().prefs().setInt("Kept", 1);

    w.engine().enteredBackground();
    EXPECT_TRUE(w.engine().inBackground());
    EXPECT_FALSE(w.engine().prefs().dirty()) << "the trip to the background saves the store";
    w.engine().scenes().loadScene(7);
    w.seconds(2.0);
    EXPECT_EQ(t.updates, updates);
    EXPECT_EQ(w.engine().time().time, gameTime);
    EXPECT_NEAR(w.engine().time().realtimeSinceStartup, realTime + 2.0, 1e-9);
    EXPECT_FALSE(t.scaledDone);
    EXPECT_FALSE(t.realDone) << "a real-time wait is over, but nothing resumes while the game is away";
    EXPECT_FALSE(invoked);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(deliveries, 122);

    w.engine().enteredForeground();
    w.frames(1);
    EXPECT_TRUE(t.realDone);
    EXPECT_EQ(loads, 1);
    w.seconds(1.1);
    EXPECT_TRUE(t.scaledDone);
    EXPECT_TRUE(invoked);
}

}  // namespace
}  // namespace hunt::test
