// What the renderer decides before drawing: the graphics step from the store and the engine, what is in view,
// how finely a part is drawn, where the shadow map looks from and how the sky turns.

#include "window/render_plan.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "menus/graphic_settings_controller.h"
#include "support/world.h"
#include "window/part_instances.h"

namespace hunt::window {
namespace {

// Rows whose first field is true come after all the others, whatever their number: the hill at
// 50.7 follows the distant box at 80. Within each group the smaller number goes first, so 4, 20,
// 80 and then 50.7, 56.6, 636.
TEST(RenderPlanTest, TheSolidPassGoesNearToFarAndTheWidestOfTheGroundLast) {
    // A level's own: the ground's relief is a mesh of its own, listed after the built-in ones, and the far
    // land round it is a slab, the first mesh; both are wide enough to be drawn after everything else.
    const Mesh relief = static_cast<Mesh>(static_cast<int>(Mesh::Count) + 1);
    struct Part {
        std::string name;
        SolidOrder key;
    };
    // The far land is listed first and has the lowest mesh, yet must end last, after a relief
    // whose mesh value lies past the built-in ones. Neither the order of the list nor a sort by
    // mesh alone would give the expected result.
    std::vector<Part> parts = {
        {"far land", {true, 636.f, Mesh::Cube, false}},
        {"relief", {true, 56.6f, relief, false}},
        {"distant box", {false, 80.f, Mesh::Cube, true}},
        {"hill", {true, 50.7f, Mesh::Rock, false}},
        {"rock at hand", {false, 4.f, Mesh::Rock, false}},
        {"tree a way off", {false, 20.f, Mesh::Cylinder, false}},
    };
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return drawnBefore(a.key, b.key); });
    std::vector<std::string> order;
    for (const Part& p : parts)
        order.push_back(p.name);
    EXPECT_EQ(order, (std::vector<std::string>{"rock at hand", "tree a way off", "distant box", "hill",
                                               "relief", "far land"}));

    // Inside a band, parts of one program go together (one switch of program for them all), then by mesh.
    std::vector<SolidOrder> band = {{false, 3.f, Mesh::Rock, false, kShadeShadowed},
                                    {false, 5.f, Mesh::Cube, false, 0},
                                    {false, 4.f, Mesh::Cube, false, kShadeShadowed}};
    // The numbers 3, 5 and 4 fall in one band, so they don't decide. The cube with shading 0 leads
    // although its 5 is the largest; of the two shadowed parts the cube at 4 then precedes the
    // rock at 3, because mesh breaks the tie.
    std::stable_sort(band.begin(), band.end(), drawnBefore);
    EXPECT_EQ(band[0].shading, 0);
    EXPECT_EQ(band[1].mesh, Mesh::Cube);
    EXPECT_EQ(band[2].mesh, Mesh::Rock);
}

// The expected value is a set of bits joined with `|` and compared whole, so a bit too many fails
// a row just as a missing one does.
TEST(RenderPlanTest, APartsProgramDoesOnlyTheWorkItsStepAndPlaceAskFor) {
    using P = Appearance::Pattern;
    const RenderQuality smooth = renderQualityFor(GraphicsStep::Smooth, false);
    const RenderQuality smoothShadows = renderQualityFor(GraphicsStep::Smooth, true);
    const RenderQuality high = renderQualityFor(GraphicsStep::High, true);
    const RenderQuality ultra = renderQualityFor(GraphicsStep::Ultra, true);
    const RenderQuality ultraNoShadows = renderQualityFor(GraphicsStep::Ultra, false);
    struct Case {
        const char* what;
        const RenderQuality& quality;
        P pattern;
        bool coarse;
        bool inShadowMap;
        int shading;
    };
    // Neighbouring rows change one input to show what each bit depends on. Spotted ground at High
    // has mottle and shadows in the map, loses the shadow bit outside it and loses both when
    // coarse. Stripes outlast coarseness, and Ultra's highlight stays without shadows but goes
    // when the part is coarse.
    const Case cases[] = {
        {"smooth ground: no mottle", smooth, P::Spots, false, true, 0},
        {"smooth stripes", smooth, P::Stripes, false, true, kShadeStripes},
        {"smooth with shadows, in the map", smoothShadows, P::Plain, false, true, kShadeShadowed},
        {"high ground in the map", high, P::Spots, false, true, kShadeMottle | kShadeShadowed},
        {"high ground beyond the map", high, P::Spots, false, false, kShadeMottle},
        {"high, coarse: plain and unshadowed", high, P::Spots, true, true, 0},
        {"high, coarse stripes keep them", high, P::Stripes, true, true, kShadeStripes},
        {"ultra rock in the map", ultra, P::Plain, false, true, kShadeShadowed | kShadeHighlight},
        {"ultra without shadows", ultraNoShadows, P::Stripes, false, true, kShadeStripes | kShadeHighlight},
        {"ultra, coarse: no highlight", ultra, P::Plain, true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shadingFor(c.quality, c.pattern, c.coarse, c.inShadowMap), c.shading) << c.what;
}

TEST(RenderPlanTest, TheStepIsTheStoredSettingAndShadowsFollowTheEngine) {
    // Compares the characters, not the pointers. The two constants are declared apart, and if they
    // drifted the renderer would look up a different key from the settings controller's.
    EXPECT_STREQ(kGraphicsStepKey, GraphicSettingsController::ShadowSettingKey);
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        ShadowQuality shadows;
        GraphicsStep step;
        bool drawn;
    };
    // The step and the shadows are judged separately: High with shadows disabled is still High.
    // HardOnly counts as drawn, just as All does. A stored number outside 0 to 2 falls back to
    // Smooth rather than to the nearest step, so 7 doesn't become Ultra.
    const Case cases[] = {
        {"nothing stored", -1, ShadowQuality::All, GraphicsStep::Smooth, true},
        {"smooth, shadows off", 0, ShadowQuality::Disable, GraphicsStep::Smooth, false},
        {"high, shadows left on", 1, ShadowQuality::All, GraphicsStep::High, true},
        {"high after a smooth press", 1, ShadowQuality::Disable, GraphicsStep::High, false},
        {"ultra, hard shadows only", 2, ShadowQuality::HardOnly, GraphicsStep::Ultra, true},
        {"a stored 7 reads as smooth", 7, ShadowQuality::Disable, GraphicsStep::Smooth, false},
        {"a stored -3 reads as smooth", -3, ShadowQuality::Disable, GraphicsStep::Smooth, false},
    };
    for (const Case& c : cases) {
        test::World w;
        // For -1 the key is left unset, since writing it would test an out-of-range number instead
        // of a missing one. That is why the negative row uses -3.
        if (c.stored != -1) w.engine().prefs().setInt(kGraphicsStepKey, c.stored);
        w.engine().quality().shadows = c.shadows;
        const RenderQuality q = renderQualityOf(w.engine());
        EXPECT_EQ(q.step, c.step) << c.what;
        EXPECT_EQ(q.shadows, c.drawn) << c.what;
    }
}

TEST(RenderPlanTest, EachStepUpAsksForMore) {
    const RenderQuality smooth = renderQualityFor(GraphicsStep::Smooth, true);
    const RenderQuality high = renderQualityFor(GraphicsStep::High, true);
    const RenderQuality ultra = renderQualityFor(GraphicsStep::Ultra, true);
    EXPECT_FALSE(smooth.skyPerPixel);
    EXPECT_TRUE(high.skyPerPixel);
    EXPECT_LT(smooth.skyFaceSize, ultra.skyFaceSize);
    // The pixel limits fall as the steps rise: a part turns coarse or is skipped once it is
    // smaller on screen than the limit, so a lower limit keeps more detail.
    EXPECT_GT(smooth.coarsePixels, high.coarsePixels);
    EXPECT_GT(high.coarsePixels, ultra.coarsePixels);
    EXPECT_GT(smooth.skipPixels, ultra.skipPixels);
    EXPECT_LE(high.shadowMapSize, ultra.shadowMapSize);
    EXPECT_LT(high.shadowRange, ultra.shadowRange);
    EXPECT_FALSE(high.softShadows);
    EXPECT_TRUE(ultra.softShadows);
    // Zero means no cap here, not the smallest height, so Smooth stands outside the ordering that
    // High and Ultra follow.
    EXPECT_EQ(smooth.worldLines, 0);
    EXPECT_GT(high.worldLines, 0);
    EXPECT_LT(high.worldLines, ultra.worldLines);
}

TEST(RenderPlanTest, TheWorldIsDrawnAtTheWindowsPixelsUpToTheStepsHeightInTheSameShape) {
    struct Case {
        const char* what;
        Vec2 window;
        int lines;  // the step's cap, 0 for none
        glm::ivec2 world;
    };
    // Only the height is capped, and the width follows by the same ratio: 1920 x 720 / 1080 =
    // 1280. For the odd width, 1921 x 900 / 1080 is about 1600.8, which must round to 1601, not be
    // cut to 1600. The sliver's width comes to 0.144 and would round to zero, so it is held at 1.
    const Case cases[] = {
        {"no cap", {1920.f, 1080.f}, 0, {1920, 1080}},
        {"under the cap", {1280.f, 720.f}, 900, {1280, 720}},
        {"at the cap", {1600.f, 900.f}, 900, {1600, 900}},
        {"over it, the shape kept", {1920.f, 1080.f}, 720, {1280, 720}},
        {"a phone's landscape under it", {1600.f, 720.f}, 810, {1600, 720}},
        {"an odd width rounds", {1921.f, 1080.f}, 900, {1601, 900}},
        {"a sliver stays a pixel wide", {1.f, 5000.f}, 720, {1, 720}},
    };
    for (const Case& c : cases) {
        RenderQuality q;
        q.worldLines = c.lines;
        EXPECT_EQ(worldPixels(c.window, q), c.world) << c.what;
    }
}

// The sphere has to be both large enough and no larger than needed: too small and visible parts
// could be culled, too large and hidden ones would be drawn. For the unplaced cube the radius is
// half its diagonal, about 0.866. Under the shear the diagonals differ in length, so measuring a
// single corner isn't enough.
TEST(RenderPlanTest, BoundsHoldEveryCornerOfThePlacedUnitCube) {
    const glm::mat4 placements[] = {
        glm::mat4(1.f),
        glm::translate(glm::mat4(1.f), {5.f, 1.f, -3.f}) * glm::scale(glm::mat4(1.f), {200.f, 0.1f, 200.f}),
        glm::rotate(glm::mat4(1.f), 0.7f, glm::normalize(glm::vec3(1.f, 2.f, 0.5f))) *
            glm::scale(glm::mat4(1.f), {0.2f, 3.f, 1.f}),
        // A child scaled unevenly under a turned parent: sheared.
        glm::scale(glm::mat4(1.f), {1.f, 4.f, 1.f}) *
            glm::rotate(glm::mat4(1.f), 0.6f, glm::vec3(0.f, 0.f, 1.f)),
    };
    for (const glm::mat4& m : placements) {
        const Sphere s = boundsOf(m);
        float farthest = 0.f;
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {-0.5f, 0.5f})
                for (const float z : {-0.5f, 0.5f}) {
                    const float d = glm::length(glm::vec3(m * glm::vec4(x, y, z, 1.f)) - s.centre);
                    EXPECT_LE(d, s.radius * 1.0001f);
                    farthest = std::max(farthest, d);
                }
        EXPECT_NEAR(s.radius, farthest, 1e-3f * farthest) << "as tight as the corners";
    }
}

TEST(RenderPlanTest, TheFrustumKeepsWhatIsInViewOrTouchesItAndDropsTheRest) {
    // The engine's camera: left-handed, looking down +z.
    const glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
    const Frustum f(viewProj);
    struct Case {
        const char* what;
        Sphere s;
        bool kept;
    };
    // There is no view matrix, so the eye is at the origin. At 20 ahead the view reaches 20 x tan
    // 30°, about 11.5, upward, well short of the overhead sphere's lowest point at 58. The sphere
    // centred behind the eye spans z from -6 to 4 and so crosses the near plane at 0.3; the one at
    // 1010 begins at 1005, past the far plane.
    const Case cases[] = {
        {"ahead", {{0.f, 0.f, 20.f}, 1.f}, true},
        {"behind", {{0.f, 0.f, -20.f}, 1.f}, false},
        {"behind but round the eye", {{0.f, 0.f, -1.f}, 5.f}, true},
        {"far off to the side", {{100.f, 0.f, 20.f}, 1.f}, false},
        {"straddling the side", {{14.f, 0.f, 20.f}, 4.f}, true},
        {"past the far plane", {{0.f, 0.f, 1010.f}, 5.f}, false},
        {"high overhead", {{0.f, 60.f, 20.f}, 2.f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.intersects(c.s), c.kept) << c.what;
}

TEST(RenderPlanTest, SmallOnScreenIsCoarseThenSkippedAndTheEyeInsideIsFine) {
    const RenderQuality q = renderQualityFor(GraphicsStep::Smooth, false);
    const float pixelsPerRadian = 720.f / glm::radians(60.f);  // about 688
    const Vec3 eye{0.f};
    // A 1 m sphere: 24 pixels of radius at about 28 m, 0.75 at about 900 m.
    EXPECT_EQ(detailFor({{0.f, 0.f, 10.f}, 1.f}, eye, pixelsPerRadian, q), Detail::Fine);
    // About 688 / 100 = 6.9 pixels of radius: under Smooth's 24 but over its 0.75. At 2000 m it is
    // 0.34, hence skipped. Ultra must still call the 6.9 fine, which bounds its own coarse limit.
    EXPECT_EQ(detailFor({{0.f, 0.f, 100.f}, 1.f}, eye, pixelsPerRadian, q), Detail::Coarse);
    EXPECT_EQ(detailFor({{0.f, 0.f, 2000.f}, 1.f}, eye, pixelsPerRadian, q), Detail::Skip);
    EXPECT_EQ(detailFor({{0.f, 0.f, 0.5f}, 1.f}, eye, pixelsPerRadian, q), Detail::Fine);
    // The top step keeps the same part fine farther.
    const RenderQuality ultra = renderQualityFor(GraphicsStep::Ultra, false);
    EXPECT_EQ(detailFor({{0.f, 0.f, 100.f}, 1.f}, eye, pixelsPerRadian, ultra), Detail::Fine);
}

TEST(RenderPlanTest, TheShadowMapCoversItsSquareAndHoldsStillWithinATexel) {
    const Vec3 sun = sunDirection(30.f);
    const glm::mat4 m = shadowMatrix(sun, {10.f, 0.f, 20.f}, 60.f, 1024);
    // The result is used without dividing by w, which is right only while the shadow projection is
    // a parallel one. Map coordinates and depth run from 0 to 1.
    const auto map = [&m](Vec3 p) { return glm::vec3(m * glm::vec4(p, 1.f)); };
    // The focus is near the middle; the points round it within the map; depth grows away from the sun.
    const glm::vec3 focus = map({10.f, 0.f, 20.f});
    // Snapping to whole texels may shift the focus off the exact middle, so x and y are allowed
    // one texel. Depth isn't snapped and gets a much tighter tolerance.
    EXPECT_NEAR(focus.x, 0.5f, 1.f / 1024.f);
    EXPECT_NEAR(focus.y, 0.5f, 1.f / 1024.f);
    EXPECT_NEAR(focus.z, 0.5f, 1e-5f);
    for (const Vec3 p : {Vec3{-15.f, 0.f, 20.f}, Vec3{35.f, 0.f, 20.f}, Vec3{10.f, 10.f, -5.f}}) {
        const glm::vec3 s = map(p);
        EXPECT_GT(s.x, 0.f);
        EXPECT_LT(s.x, 1.f);
        EXPECT_GT(s.y, 0.f);
        EXPECT_LT(s.y, 1.f);
    }
    EXPECT_LT(map(Vec3{10.f, 0.f, 20.f} + sun * 5.f).z, focus.z) << "nearer the sun is shallower";
    // Walking a fraction of a texel does not move the map; a point on the ground keeps its texel.
    const glm::mat4 moved = shadowMatrix(sun, {10.01f, 0.f, 20.f}, 60.f, 1024);
    const Vec3 ground{3.f, 0.f, 7.f};
    const glm::vec2 a(map(ground));
    const glm::vec2 b(moved * glm::vec4(ground, 1.f));
    // The small step either leaves the snapped map exactly where it was or crosses a rounding
    // boundary and shifts it by a full texel; 0.99 leaves room for float error. A map that slid
    // with the focus would move by a fraction and fail both.
    EXPECT_TRUE(a == b || glm::length(a - b) * 1024.f > 0.99f) << "moves by whole texels only";
}

TEST(RenderPlanTest, TheSkysTurnCarriesItsSunRoundWithIt) {
    // At 0 a turn in the wrong direction would pass unnoticed; 35, 90 and -120 expose it, and 400
    // goes past a full circle.
    for (const float degrees : {0.f, 35.f, 90.f, -120.f, 400.f}) {
        // The turn undoes the sun's heading, bringing its direction back to where it lies at 0
        // degrees. The w of 0 marks a direction, so no translation can affect it.
        const glm::vec3 baked = glm::vec3(skyTurn(degrees) * glm::vec4(sunDirection(degrees), 0.f));
        const glm::vec3 still = sunDirection(0.f);
        EXPECT_NEAR(glm::length(baked - still), 0.f, 1e-5f) << degrees;
    }
}

}  // namespace
}  // namespace hunt::window
