// The store in the real scenes: whatever the menu and a won level write is on disk by the end of the frame
// that wrote it, with no quit and no background to save it.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "platform/engine.h"
#include "platform/kit.h"
#include "support/world.h"

namespace hunt {
namespace {

class StoreInTheScenes : public ::testing::Test {
  protected:
    void SetUp() override { content::registerScenes(w_.engine()); }

    static EngineConfig withDataDir(const test::TempDir& dir) {
        EngineConfig config;
        config.dataDir = dir.path();
        return config;
    }

    // Runs frame by frame, checking after each one that the file holds exactly what the game holds.
    void run(double seconds) {
        const double end = w_.time().realtimeSinceStartup + seconds - 1e-9;
        while (w_.time().realtimeSinceStartup < end) {
            w_.frames(1);
            const PrefsStore& store = w_.engine().prefs();
            ASSERT_FALSE(store.dirty()) << "frame " << w_.time().frameCount;
            if (store.values() == seen_) continue;
            seen_ = store.values();
            ++changedFrames_;
            ASSERT_EQ(PrefsStore(dir_.path() / Engine::kStoreFileName).values(), seen_)
                << "frame " << w_.time().frameCount;
        }
    }
    void press(const std::string& name) {
        GameObject* o = w_.engine().find(name);
        ASSERT_TRUE(o && o->getComponent<Button>()) << name;
        o->getComponent<Button>()->click();
    }

    test::TempDir dir_;
    test::World w_{withDataDir(dir_)};
    PrefsStore::Values seen_;
    int changedFrames_ = 0;
};

TEST_F(StoreInTheScenes, WhatTheMenuAndAWonLevelWriteIsOnDiskByTheEndOfItsFrame) {
    w_.engine().scenes().loadScene(scene::kMainMenu);
    run(1.0);
    UIButtonHandler::levelIndex = 0;
    w_.engine().scenes().loadScene(scene::kMode1Levels);
    run(3.1);
    press("BriefingOkButton");
    for (const char* prey : {"Deer 1", "Deer 2", "Deer 3"}) {
        GameObject* deer = w_.engine().find(prey);
        ASSERT_TRUE(deer) << prey;
        deer->getComponent<CreatureHealth>()->Kill();
        run(0.2);
    }
    run(2.5);

    const PrefsStore onDisk(dir_.path() / Engine::kStoreFileName);
    EXPECT_EQ(onDisk.getInt(progress::kTotalCash), progress::kWinReward);
    EXPECT_EQ(onDisk.getInt(progress::levelFlagKey(scene::kMode1Levels, 0)), 1);
    EXPECT_GE(changedFrames_, 2);
}

}  // namespace
}  // namespace hunt
