// The settings as the real scenes wire them: what an earlier run saved applies as soon as the menu or a level
// comes up, with no panel opened, and a slider moved in the very frame its panel opens is applied and saved.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "platform/kit.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Turns a linear volume into the decibels the mixer holds: 0.5 gives about -6.02 and 0.1 gives
// -20. The volume must be above zero, as the logarithm of zero has no finite value.
float decibels(float v) {
    return 20.f * std::log10(v);
}

class SettingsContent : public ::testing::Test {
  protected:
    // Has to be declared before the world: members are built in this order and destroyed in
    // reverse, so the directory exists when the world's config asks for its path and outlasts the
    // world that stores files in it.
    TempDir dir;
    World w{onDisk()};

    static EngineConfig onDisk(const TempDir& d) {
        EngineConfig c;
        c.dataDir = d.path();
        return c;
    }
    EngineConfig onDisk() { return onDisk(dir); }

    // An earlier run's store on disk, then a fresh start of the game over it.
    void startWithStore(const std::function<void(PrefsStore&)>& fill) {
        PrefsStore& prefs = w.engine().prefs();
        // These two flags mark the store as one from an earlier run; the test's own values are
        // added after them and could override them.
        prefs.setInt("Privacy", 1);
        prefs.setInt("FirstLaunch", 1);
        fill(prefs);
        // Written to disk before the restart, since the restarted game is to read its settings
        // from the file.
        prefs.flush();
        w.restart();
        // Scene registrations do not carry over a restart, so they are made again before anything
        // is loaded.
        content::registerScenes(w.engine());
    }
    void load(int index) {
        w.engine().scenes().loadScene(index);
        w.frames(1);
    }
    // As the script runner's `press` and `slide` do: only active objects, no frame run.
    void press(const std::string& name) {
        // Goes by name among the active objects, so a button on a closed panel is not found. A
        // failed assertion here leaves only this helper; the test that called it runs on.
        for (GameObject* o : w.engine().allObjects()) {
            if (Button* b = o->getComponent<Button>(); b && o->activeInHierarchy() && o->name() == name) {
                ASSERT_TRUE(b->click()) << name;
                return;
            }
        }
        FAIL() << "no active button " << name;
    }
    void slide(const std::string& name, float value) {
        for (GameObject* o : w.engine().allObjects()) {
            if (Slider* s = o->getComponent<Slider>(); s && o->activeInHierarchy() && o->name() == name) {
                ASSERT_TRUE(s->slide(value)) << name;
                return;
            }
        }
        FAIL() << "no active slider " << name;
    }
    float mixer(const char* parameter) {
        const auto db = w.engine().mixer().GetFloat(parameter);
        EXPECT_TRUE(db.has_value()) << parameter << " unset";
        // For an unset parameter, 1000 dB is far from any expected level, so the caller's
        // comparison fails too instead of reading an empty value.
        return db.value_or(1000.f);
    }
    // Opens the file as a separate store, so a value shows up only if it has really been written
    // to disk and not just set in memory.
    PrefsStore saved() { return PrefsStore(dir.path() / Engine::kStoreFileName); }
    // Needs a level scene to be up: the object that find returns is used without a check.
    AudioSource& playerMusic() { return *w.engine().find("Player")->getComponent<AudioSource>(); }
    AudioSource& rifleSound() { return *w.engine().find("Rifle")->getComponent<AudioSource>(); }
};

TEST_F(SettingsContent, StoredSettingsApplyAsSoonAsTheMenuAndALevelComeUp) {
    startWithStore([](PrefsStore& p) {
        p.setInt("ShadowSetting", 0);
        // "musicVolume" and "MusicVolume" are two different keys. The first sets the mixer's music
        // level, the second the player's own music source, and their values differ here so that a
        // mix-up would show.
        p.setFloat("musicVolume", 0.5f);
        p.setFloat("SFXVolume", 0.25f);
        p.setFloat("MusicVolume", 0.3f);
    });
    load(scene::kMainMenu);
    EXPECT_NEAR(mixer("music"), decibels(0.5f), 0.01f);
    EXPECT_NEAR(mixer("SFX"), decibels(0.25f), 0.01f);
    EXPECT_EQ(w.engine().quality().shadows, ShadowQuality::Disable);

    load(scene::kMode1Levels);
    EXPECT_FLOAT_EQ(playerMusic().volume(), 0.3f);
    EXPECT_FLOAT_EQ(rifleSound().volume(), 0.25f);
    EXPECT_EQ(w.engine().quality().shadows, ShadowQuality::Disable);
}

TEST_F(SettingsContent, TheMenuReplacesAnUnknownGraphicsStepAtOnce) {
    struct Case {
        const char* name;
        int stored;
        int after;
        ShadowQuality shadows;
    };
    // The unknown step is both replaced in the file and applied, which switches shadows off. Each
    // round restarts over its own stored value, so the second must find full shadows again.
    for (const Case& c : {Case{"an unknown 7", 7, 0, ShadowQuality::Disable},
                          Case{"ultra keeps the engine's shadows", 2, 2, ShadowQuality::All}}) {
        SCOPED_TRACE(c.name);
        startWithStore([&c](PrefsStore& p) { p.setInt("ShadowSetting", c.stored); });
        load(scene::kMainMenu);
        EXPECT_EQ(saved().getInt("ShadowSetting", -1), c.after);
        EXPECT_EQ(w.engine().quality().shadows, c.shadows);
    }
}

TEST_F(SettingsContent, ASliderMovedAsItsPanelOpensIsAppliedAndSaved) {
    startWithStore([](PrefsStore&) {});
    load(scene::kMainMenu);
    press("SettingsButton");
    // No frame runs between opening the panel and moving the slider, so the panel has to be ready
    // to take the change as soon as it opens.
    slide("MusicSlider", 0.1f);
    EXPECT_NEAR(mixer("music"), -20.f, 0.01f);
    EXPECT_FLOAT_EQ(saved().getFloat("musicVolume", -1.f), 0.1f);

    load(scene::kMode1Levels);
    w.seconds(2.1);  // the briefing's OK, which gives the HUD back
    // The presses must keep this order, because press finds only active buttons and each step
    // brings up the button for the next.
    press("BriefingOkButton");
    press("PauseButton");
    press("PauseSettingsButton");
    slide("SensitivitySlider", 0.5f);
    slide("PlayerMusicSlider", 0.4f);
    const LookController* look = w.engine().findObjectOfType<LookController>(true);
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->sensitivity, 26.f);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, 26.f);
    EXPECT_FLOAT_EQ(playerMusic().volume(), 0.4f);
    EXPECT_FLOAT_EQ(saved().getFloat("MusicVolume", -1.f), 0.4f);
}

}  // namespace
}  // namespace hunt::test
