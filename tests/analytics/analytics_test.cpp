// Analytics start-up: the dependency check gates every event; the handler configures collection once.

#include <gtest/gtest.h>

#include "support/ads_world.h"

namespace hunt::test {
namespace {

TEST(Analytics, AvailableDependenciesConfigureCollection) {
    AdsWorld w;
    w.build();
    ASSERT_TRUE(w.runUntil([&] { return FirebaseAnalyticsHandler::Instance->isInitialized; }));
    EXPECT_TRUE(FireBaseInitializer::Instance->_firebaseInitialized);
    EXPECT_EQ(FireBaseInitializer::Instance->_dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(w.log().count("Enabling data collection."), 1);
    EXPECT_EQ(w.log().count("Set user properties."), 1);
    EXPECT_TRUE(w.analytics().collectionEnabled());
    EXPECT_EQ(w.analytics().userProperties().at("sign_up_method"), "Google");
    EXPECT_EQ(w.analytics().sessionTimeout(), std::chrono::minutes(30));
    // The initialiser's object is a root: it survives scene loads.
    w.world().loadScene(1, [](Engine&) {});
    w.frames(2);
    EXPECT_TRUE(FireBaseInitializer::Instance);
    EXPECT_TRUE(FirebaseAnalyticsHandler::Instance);
}

TEST(Analytics, EventsBeforeTheCheckCompletesAreDroppedSilently) {
    AdsWorld w;
    w.build();
    FirebaseAnalyticsHandler& handler = *FirebaseAnalyticsHandler::Instance;
    // Start-up writes its own log lines, so the log is emptied to make the following counts cover
    // only the handler's calls.
    w.log().clear();
    handler.LogFirebaseEvent("Ad Action = Show", ", Ad Type = Banner ", ", Formate = Banner");
    EXPECT_TRUE(w.log().entries().empty());
    // Unlike the three-part form above, the single-name form logs even while events are dropped,
    // with the flag's value in front of the name.
    handler.LogFirebaseEvent("menu_open");
    ASSERT_EQ(w.log().entries().size(), 1u);
    EXPECT_EQ(w.log().entries()[0].message, "False menu_open");
    ASSERT_TRUE(w.runUntil([&] { return handler.isInitialized; }));
    // Still empty after initialisation: the two early calls were dropped, not queued for later.
    EXPECT_TRUE(w.analytics().events().empty());
    handler.LogFirebaseEvent("menu_open");
    EXPECT_EQ(w.log().count("True menu_open"), 1);
    ASSERT_EQ(w.analytics().events().size(), 1u);
    EXPECT_FALSE(w.analytics().events()[0].parameter);
}

TEST(Analytics, AFailedCheckNamesItsStatusAndDropsEveryEventOfTheRun) {
    for (DependencyStatus status :
         {DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableMissing}) {
        const std::string name(dependencyStatusName(status));
        SCOPED_TRACE(name);
        AdsSetup setup;
        setup.analytics.dependencyStatus = status;
        AdsWorld w(setup);
        w.build();
        w.facade().ShowBanner_Top();
        w.seconds(12.0);  // banners, the app-open ad and its revenue all come and go
        EXPECT_EQ(w.log().count(LogLevel::Error, "Could not resolve all Firebase dependencies: " + name), 1);
        // Paid app-open ads prove that revenue did arise in this run, so the empty event list
        // below means the events were dropped, not that there were none.
        EXPECT_GT(w.count(AdActivity::Kind::Paid, AdFormat::AppOpen), 0);
        EXPECT_TRUE(w.analytics().events().empty());
        EXPECT_FALSE(FirebaseAnalyticsHandler::Instance->isInitialized);
        EXPECT_FALSE(FireBaseInitializer::Instance->_firebaseInitialized);
    }
}

TEST(Analytics, DuplicatesStandDown) {
    AdsWorld w;
    w.build();
    // The raw addresses are kept so that the checks below can tell the original objects from
    // replacements of the same type.
    FireBaseInitializer* first = FireBaseInitializer::Instance.get();
    FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.get();
    GameObject& dup = w.world().object("Analytics (2)");
    dup.addComponent<FireBaseInitializer>();
    FirebaseAnalyticsHandler& second = dup.addComponent<FirebaseAnalyticsHandler>();
    // The duplicates stand down during this frame, and the handler's component is gone after it,
    // so second must not be used from here on.
    w.frames(1);
    EXPECT_EQ(FireBaseInitializer::Instance.get(), first);
    EXPECT_EQ(FirebaseAnalyticsHandler::Instance.get(), handler);
    EXPECT_EQ(w.analytics().dependencyChecks(), 1);
    EXPECT_EQ(dup.getComponent<FirebaseAnalyticsHandler>(), nullptr);
    (void)second;
}

TEST(Analytics, MissingHandlerIsReportedWhenTheCheckSucceeds) {
    AdsSetup setup;
    setup.buildAnalytics = false;
    AdsWorld w(setup);
    w.build();
    // Only the initialiser is added, so the check succeeds with no handler to pass the result to.
    w.world().object("Initializer").addComponent<FireBaseInitializer>();
    w.seconds(1.0);
    EXPECT_EQ(w.log().count(LogLevel::Error,
                            "FirebaseAnalyticsHandler is missing: analytics collection is not configured."),
              1);
}

}  // namespace
}  // namespace hunt::test
