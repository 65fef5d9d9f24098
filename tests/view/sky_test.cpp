// The sky components: the sky's rotation from game time, and the level's sky, fog and ambient light.

#include <gtest/gtest.h>

#include "support/world.h"
#include "view/skybox_controller.h"
#include "view/skybox_rotation.h"

namespace hunt::test {
namespace {

TEST(SkyboxRotation, TheSkyAngleFollowsGameTimeAndStandsStillWhilePaused) {
    World w;
    auto sky = std::make_shared<Material>("Sky");
    w.loadScene(2, [](Engine& e) { e.createObject("Sky").addComponent<SkyboxRotation>(); });
    w.frames(1);
    w.engine().renderSettings().skybox = sky;
    // Subtracting the time already spent ends the run at the 90 s mark, however long the setup
    // frame took.
    w.seconds(90.0 - w.time().time);
    EXPECT_NEAR(sky->getFloat("_Rotation"), static_cast<float>(w.time().time), 1e-3f);
    // At the default speed the sky turns one degree per second. The tolerance of 0.02 leaves room
    // for one frame of 1/60 s.
    EXPECT_NEAR(sky->getFloat("_Rotation"), 90.f, 0.02f);
    w.time().timeScale = 0.f;
    const float paused = sky->getFloat("_Rotation");
    w.seconds(5);
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), paused);
}

TEST(SkyboxRotation, ASceneWithoutASkyIsLeftAlone) {
    World w;
    w.loadScene(2,
                [](Engine& e) { e.createObject("Sky").addComponent<SkyboxRotation>().rotationSpeed = 3.f; });
    w.frames(10);
    EXPECT_EQ(w.engine().renderSettings().skybox, nullptr);
}

TEST(SkyboxController, AppliesSkyFogAndAmbientAtStartAndKeepsFogAndAmbientEveryFrame) {
    struct Case {
        const char* name;
        bool withSky;
        bool fog;
    };
    for (const Case& c :
         {Case{"sky and fog", true, true}, Case{"no fog", true, false}, Case{"no sky", false, true}}) {
        SCOPED_TRACE(c.name);
        World w;
        auto sky = std::make_shared<Material>("Dusk");
        auto before = std::make_shared<Material>("Before");
        SkyboxController* controller = nullptr;
        // The build runs inside the frames(1) call below, while the locals it captures by
        // reference are still alive.
        w.loadScene(2, [&](Engine& e) {
            e.renderSettings().skybox = before;  // the sky the scene came with
            controller = &e.createObject("SkyController").addComponent<SkyboxController>();
            if (c.withSky) controller->skyboxMaterial = sky;
            controller->enableFog = c.fog;
            controller->fogColor = Color{0.2f, 0.3f, 0.4f, 1.f};
            controller->fogDensity = 0.03f;
            controller->ambientLightColor = Color{0.9f, 0.8f, 0.7f, 1.f};
            controller->ambientIntensity = 1.2f;
        });
        w.frames(1);
        // This is a reference to the live settings, so the checks after the second frame read
        // fresh values through it.
        const RenderSettings& r = w.engine().renderSettings();
        const RenderSettings defaults{};
        EXPECT_EQ(w.log().count(LogLevel::Warning, "No skybox material assigned."), c.withSky ? 0 : 1);
        EXPECT_EQ(r.skybox, c.withSky ? sky : before);  // without one the scene keeps its sky
        EXPECT_EQ(r.fog, c.fog);
        EXPECT_EQ(r.fogColor, c.fog ? (Color{0.2f, 0.3f, 0.4f, 1.f}) : defaults.fogColor);
        EXPECT_FLOAT_EQ(r.fogDensity, c.fog ? 0.03f : defaults.fogDensity);
        EXPECT_EQ(r.ambientLight, (Color{0.9f, 0.8f, 0.7f, 1.f}));
        EXPECT_FLOAT_EQ(r.ambientIntensity, 1.2f);

        controller->ambientIntensity = 0.5f;
        controller->fogDensity = 0.05f;
        controller->enableFog = !c.fog;  // the switch is applied at start only
        w.frames(1);
        EXPECT_FLOAT_EQ(r.ambientIntensity, 0.5f);
        EXPECT_EQ(r.fog, c.fog);
        // The refresh follows the settings' own fog state, not the controller's changed switch.
        // Started with fog, the density moves to 0.05 although enableFog is now false; started
        // without, it keeps its default although enableFog is now true.
        EXPECT_FLOAT_EQ(r.fogDensity, c.fog ? 0.03f : 0.05f);
    }
}

}  // namespace
}  // namespace hunt::test
