#pragma once
// The whole game as `hunt` runs it, for tests that go through the real scenes with the simulated ads,
// consent and analytics services: the launch scene is loaded on a network built from --ad settings, and
// helpers press buttons by name, run until something holds, and take the road into the menu, the first
// level and its win. Every ad activity passes through watch(), which a test may override.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "ads/ads_controller.h"
#include "app/ad_options.h"
#include "content/scenes.h"
#include "level/game_manager.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "platform/ads/simulated_network.h"
#include "platform/analytics/simulated_analytics.h"
#include "platform/consent/simulated_consent.h"
#include "platform/kit.h"
#include "support/world.h"

namespace hunt::test {

class GameRoad : public ::testing::Test {
  protected:
    explicit GameRoad(EngineConfig config = {}) : w(std::move(config)) {}

    // The run's network, from --ad settings; then the launch scene, as `hunt` starts it.
    void start(std::initializer_list<const char*> settings = {}, bool pauseBehindAds = false) {
        AdsNetworkConfig config;
        config.pauseBehindAds = pauseBehindAds;
        for (const char* text : settings) {
            AdScheduleEntry entry;
            ASSERT_EQ(app::parseAdSetting(text, entry), std::nullopt) << text;
            config.schedule.push_back(entry);
        }
        network = std::make_unique<SimulatedAdsNetwork>(w.engine(), config);
        consent = std::make_unique<SimulatedConsent>(w.engine());
        analytics = std::make_unique<SimulatedAnalytics>(w.engine());
        network->setObserver([this](const AdActivity& a) { watch(a); });
        content::registerScenes(w.engine());
        w.engine().scenes().loadScene(0);
        w.frames(3);
    }
    // A new run on the same data: the services go with the old engine.
    void restart() {
        network.reset();
        consent.reset();
        analytics.reset();
        w.restart();
    }
    bool press(const std::string& name) {
        for (GameObject* o : w.engine().allObjects()) {
            if (!o->activeInHierarchy() || o->name() != name) continue;
            if (Button* b = o->getComponent<Button>()) return b->click();
        }
        return false;
    }
    // Steps until `done` holds (asked once a frame, so it may press a button), at most `limitSeconds`.
    bool runUntil(const std::function<bool()>& done, double limitSeconds = 30.0) {
        const double end = now() + limitSeconds;
        while (!done()) {
            if (now() >= end) return false;
            w.frames(1);
        }
        return true;
    }
    double now() { return w.engine().time().realtimeSinceStartup; }
    int cash() { return progress::totalCash(w.engine().prefs()); }
    AdmobManager& manager() { return *AdsController::Instance->_admobManager; }
    bool showing(AdFormat format) {
        const FullScreenAd* ad = network->adOnScreen();
        return ad && ad->format() == format;
    }
    // Into the menu, with the start-up app-open ad gone: the game runs on behind it, so the menu may come up
    // while it still covers the screen.
    void intoMenu() {
        ASSERT_TRUE(press("PrivacyAcceptButton"));
        ASSERT_TRUE(runUntil([&] { return w.engine().scenes().activeSceneBuildIndex() == 1; }));
        ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
        w.frames(2);
    }
    void intoFirstLevel() {
        intoMenu();
        ASSERT_TRUE(press("Mode1Level1Button"));
        ASSERT_TRUE(runUntil([&] { return press("BriefingOkButton"); }));
    }
    void winTheLevel() {
        for (CreatureHealth* h : w.engine().findObjectsOfType<CreatureHealth>())
            h->Kill();
        ASSERT_TRUE(
            runUntil([&] { return GameManager::instance && GameManager::instance->winPanel->activeSelf(); }));
        w.frames(2);
    }
    // Presses a button that asks for an ad and waits until the ad, if one shows, has closed and paid:
    // what the press earned.
    int cashFrom(const std::string& button) {
        const int was = cash();
        EXPECT_TRUE(press(button)) << button;
        EXPECT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
        w.frames(3);
        return cash() - was;
    }
    virtual void watch(const AdActivity&) {}

    World w;
    std::unique_ptr<SimulatedAdsNetwork> network;
    std::unique_ptr<SimulatedConsent> consent;
    std::unique_ptr<SimulatedAnalytics> analytics;
};

}  // namespace hunt::test
