/*
 * Checks that graphics, look sensitivity and volume settings are applied, clamped and stored. Each
 * test puts a settings component in an empty world, gives it its sliders and runs one frame, in
 * which it loads or records its values. The tests then move sliders or call the component and
 * compare the engine's shadows, mixer levels, source volumes or look controller with what was
 * asked. Except for sensitivity, the results are also read back from the store's file, so a value
 * that was set but never written is caught. Values stored beforehand must be in the engine's prefs
 * before that first frame.
 */
#include <cmath>

#include "menus/audio_manager.h"
#include "menus/graphic_settings_controller.h"
#include "menus/sensitivity_controller.h"
#include "menus/volume_settings.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Settings live in a store on disk, so that persistence means what a restart of the game would read.
class SettingsTest : public ::testing::Test {
  protected:
    // Declared before the world because onDisk reads it while the world is being constructed, and
    // because it must outlive the engine that writes there.
    TempDir dir;
    World w{onDisk()};

    EngineConfig onDisk() {
        EngineConfig c;
        c.dataDir = dir.path();
        return c;
    }
    // What the file holds right now, without the orderly exit's flush.
    PrefsStore saved() { return PrefsStore(dir.path() / Engine::kStoreFileName); }
    ShadowQuality shadows() { return w.engine().quality().shadows; }
};

TEST_F(SettingsTest, TheFirstRunSwitchesShadowsOffAndRecordsIt) {
    w.object("Graphics").addComponent<GraphicSettingsController>();
    w.frames(1);
    EXPECT_EQ(shadows(), ShadowQuality::Disable);
    // The fallback of -1 tells a missing key from a recorded 0.
    EXPECT_EQ(saved().getInt("ShadowSetting", -1), 0);
    EXPECT_EQ(saved().getInt("FirstLaunch", -1), 1);
}

TEST_F(SettingsTest, AStoredStepIsAppliedAtStart) {
    struct Case {
        const char* name;
        int stored;
        int after;
        ShadowQuality shadows;
    };
    const Case cases[] = {
        {"smooth", 0, 0, ShadowQuality::Disable},
        {"high keeps the engine's shadows", 1, 1, ShadowQuality::All},
        {"ultra keeps the engine's shadows", 2, 2, ShadowQuality::All},
        {"an unknown 7 becomes smooth", 7, 0, ShadowQuality::Disable},
        {"a negative step becomes smooth", -3, 0, ShadowQuality::Disable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back to All for each case, because an earlier one may have disabled shadows. This
        // way Disable is the controller's own doing and All shows that it left them alone.
        w.engine().quality().shadows = ShadowQuality::All;
        // Marks a later run, so that the controller reads the stored step instead of taking the
        // first-run path.
        w.engine().prefs().setInt("FirstLaunch", 1);
        w.engine().prefs().setInt("ShadowSetting", c.stored);
        GameObject& o = w.object("Graphics");
        o.addComponent<GraphicSettingsController>();
        w.frames(1);
        EXPECT_EQ(saved().getInt("ShadowSetting", -1), c.after);
        EXPECT_EQ(shadows(), c.shadows);
        // The controller is gone before the next case, whose own one then starts on the new stored
        // step.
        w.engine().destroy(o);
        w.frames(1);
    }
}

TEST_F(SettingsTest, HighAndUltraOnlyRecordTheStepAndTheHighlightFollowsThePress) {
    GameObject& o = w.object("Graphics");
    GraphicSettingsController& g = o.addComponent<GraphicSettingsController>();
    std::vector<GameObject*> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(&w.object("Frame" + std::to_string(i)));
        // The highlight frames are matched by position, so Changebtns(2) leaves just the third one
        // active.
        g.Goldenselector.emplace_back(frames.back());
    }
    w.frames(1);
    g.SetUltraGraphics();
    EXPECT_EQ(saved().getInt("ShadowSetting", -1), 2);
    EXPECT_EQ(shadows(), ShadowQuality::Disable);  // off since the first run, and stays off
    g.Changebtns(2);
    EXPECT_FALSE(frames[0]->activeSelf());
    EXPECT_FALSE(frames[1]->activeSelf());
    EXPECT_TRUE(frames[2]->activeSelf());
    // An index past the end still clears the earlier highlight and must not reach outside the
    // list.
    g.Changebtns(9);  // no such button: nothing highlighted
    EXPECT_FALSE(frames[2]->activeSelf());
}

class SensitivityTest : public ::testing::Test {
  protected:
    World w;
    GameObject& player = w.object("Player");
    // The look controller sits on a child of the player, while the sensitivity controller is given
    // only the player and has to find it from there. The player must be declared first, since this
    // initializer uses it.
    LookController& look = w.object("Camera", &player.transform()).addComponent<LookController>();
    Slider& slider = w.object("SensitivitySlider").addComponent<Slider>();
    SensitivityController* controller = nullptr;

    // The references are set before the frame in which the controller starts. Passing false leaves
    // the player unset, which is the case of a look controller that can't be found.
    void start(bool withPlayer = true) {
        controller = &w.object("Sensitivity").addComponent<SensitivityController>();
        if (withPlayer) controller->player = Ref<GameObject>(player);
        controller->sensitivitySlider = Ref<Slider>(slider);
        w.frames(1);
    }
};

TEST_F(SensitivityTest, TheSliderSpansSensitivitiesTwoToFifty) {
    // The slider position is the sensitivity mapped back: (14 - 2) / 48 = 0.25.
    look.sensitivity = 14.f;
    start();
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_FLOAT_EQ(look.sensitivity, 14.f);  // placing the slider changes nothing
    const struct {
        float slider;
        float sensitivity;
    } cases[] = {{0.5f, 26.f}, {1.f, 50.f}, {0.f, 2.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        slider.setValue(c.slider);
        EXPECT_FLOAT_EQ(look.sensitivity, c.sensitivity);
        EXPECT_FLOAT_EQ(look.sensitivityAmt, c.sensitivity);
    }
    // Called directly, past the slider, so the lower bound of 2 has to come from the controller
    // itself.
    controller->UpdateSensitivity(-1.f);
    EXPECT_FLOAT_EQ(look.sensitivity, 2.f);
}

TEST_F(SensitivityTest, WithoutALookControllerItWarnsAndLeavesTheSliderAlone) {
    start(false);
    EXPECT_TRUE(w.log().contains("look controller or the sensitivity slider was not found"));
    // With no listener attached, later slider moves can't reach a look controller that isn't
    // there.
    EXPECT_EQ(slider.onValueChanged.listenerCount(), 0u);
}

class VolumeTest : public SettingsTest {
  protected:
    Slider& music = w.object("Music").addComponent<Slider>();
    Slider& sfx = w.object("SFX").addComponent<Slider>();
    VolumeSettings* settings = nullptr;

    void start() {
        settings = &w.object("Volume").addComponent<VolumeSettings>();
        settings->musicSlider = Ref<Slider>(music);
        settings->SFXSlider = Ref<Slider>(sfx);
        w.frames(1);
    }
    // An unset parameter gives NAN, which fails every near, equal and finite check made on it.
    float db(const char* name) { return w.engine().mixer().GetFloat(name).value_or(NAN); }
};

TEST_F(VolumeTest, SliderValuesDriveTheMixerInDecibelsAndPersist) {
    // Sets the authored positions without telling listeners, as a scene would hold them before the
    // component starts. 0.4 comes to about -7.96 decibels.
    music.setValueWithoutNotify(0.4f);
    sfx.setValueWithoutNotify(1.f);
    start();  // nothing stored yet: the authored values are applied and stored
    EXPECT_NEAR(db("music"), 20.f * std::log10(0.4f), 1e-4f);
    EXPECT_NEAR(db("SFX"), 0.f, 1e-6f);
    EXPECT_FLOAT_EQ(saved().getFloat("musicVolume", -1.f), 0.4f);

    music.setValue(0.1f);
    EXPECT_NEAR(db("music"), -20.f, 1e-4f);
    EXPECT_FLOAT_EQ(saved().getFloat("musicVolume", -1.f), 0.1f);
    music.setValue(1.f);
    EXPECT_NEAR(db("music"), 0.f, 1e-6f);
}

TEST_F(VolumeTest, ASliderAtZeroIsSilenceNeverAnInfiniteLevel) {
    start();
    // log10(0) is minus infinity, so the level has to be floored at the mixer's minimum. The store
    // keeps the slider's own 0 and not the floor.
    music.setValue(0.f);
    sfx.setValue(0.f);
    for (const char* name : {"music", "SFX"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::isfinite(db(name)));
        EXPECT_FLOAT_EQ(db(name), AudioMixer::kMinDecibels);
    }
    EXPECT_FALSE(w.log().contains("refused"));
    EXPECT_FLOAT_EQ(saved().getFloat("musicVolume", -1.f), 0.f);
}

TEST_F(VolumeTest, StoredValuesAreLoadedIntoTheSliders) {
    // One stored music value is enough to make the component load instead of storing the authored
    // positions. The missing effects value then falls back to 0.75, about -2.5 decibels.
    w.engine().prefs().setFloat("musicVolume", 0.3f);  // "SFXVolume" absent: 0.75
    start();
    EXPECT_FLOAT_EQ(music.value(), 0.3f);
    EXPECT_FLOAT_EQ(sfx.value(), 0.75f);
    EXPECT_NEAR(db("SFX"), 20.f * std::log10(0.75f), 1e-4f);
}

class AudioManagerTest : public SettingsTest {
  protected:
    Slider& music = w.object("Music").addComponent<Slider>();
    Slider& sfx = w.object("SFX").addComponent<Slider>();
    AudioSource& player = w.object("Player").addComponent<AudioSource>();
    AudioSource& rifle = w.object("Rifle").addComponent<AudioSource>();
    AudioManager* manager = nullptr;

    void start(bool withSources) {
        manager = &w.object("Audio").addComponent<AudioManager>();
        manager->musicSlider = Ref<Slider>(music);
        manager->sfxSlider = Ref<Slider>(sfx);
        if (withSources) {
            manager->playerAudioSource = Ref<AudioSource>(player);
            // The list ends in an empty reference, which has to be skipped while the rifle is
            // still set.
            manager->weaponAudioSources = {Ref<AudioSource>(rifle), nullptr};
        }
        w.frames(1);
    }
};

TEST_F(AudioManagerTest, SlidersSetTheSourcesAndPersist) {
    w.engine().prefs().setFloat("SFXVolume", 0.5f);  // "MusicVolume" absent: 1
    start(true);
    EXPECT_FLOAT_EQ(music.value(), 1.f);
    EXPECT_FLOAT_EQ(rifle.volume(), 0.5f);
    music.setValue(0.25f);
    EXPECT_FLOAT_EQ(player.volume(), 0.25f);
    // Exactly one line for one move, so the listener is attached once and applies the value once.
    EXPECT_EQ(w.log().count(LogLevel::Info, "Music Volume Set To: 0.25"), 1);
    EXPECT_FLOAT_EQ(saved().getFloat("MusicVolume", -1.f), 0.25f);
    // This key differs only in its first letter's case and belongs to the mixer settings. Still
    // absent, it gives the fallback of -1.
    EXPECT_FLOAT_EQ(saved().getFloat("musicVolume", -1.f), -1.f);  // the other component's key is untouched
}

TEST_F(AudioManagerTest, MissingSourcesWarnButTheValuesAreStillStored) {
    start(false);
    sfx.setValue(0.2f);
    EXPECT_GE(w.log().count(LogLevel::Warning, "Player audio source not assigned."), 1);
    // Two are expected because the warning comes once when the component starts and again when the
    // slider moves.
    EXPECT_GE(w.log().count(LogLevel::Warning, "Weapon audio sources not assigned or empty."), 2);
    EXPECT_FLOAT_EQ(saved().getFloat("SFXVolume", -1.f), 0.2f);
}

TEST_F(AudioManagerTest, TheEffectsVolumeIsSharedWithTheMixerSettings) {
    start(true);
    sfx.setValue(0.6f);
    Slider& mixerMusic = w.object("MixerMusic").addComponent<Slider>();
    Slider& mixerSfx = w.object("MixerSFX").addComponent<Slider>();
    // Without a stored music value the mixer settings would take the sliders' authored positions
    // and store those, overwriting the 0.6 this test looks for.
    w.engine().prefs().setFloat("musicVolume", 0.5f);
    VolumeSettings& v = w.object("Volume").addComponent<VolumeSettings>();
    v.musicSlider = Ref<Slider>(mixerMusic);
    v.SFXSlider = Ref<Slider>(mixerSfx);
    w.frames(1);
    EXPECT_FLOAT_EQ(mixerSfx.value(), 0.6f);
}

}  // namespace
}  // namespace hunt::test
