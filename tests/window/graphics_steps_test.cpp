// The graphics steps in the window: the same frame of the Meadow looks different at each step, and shadows on
// darken the ground under what stands on it and nothing else; the lowest step costs the least, counted by the
// driver (fragments shaded and texels read) rather than timed: under the sanitizers on a shared machine the
// clock's noise outweighs the steps' difference. bench/fps.sh times them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "window/play_fixture.h"

namespace hunt::test {
namespace {

class GraphicsStepsTest : public PlayWindow {
  protected:
    // The store as after some play, at `step`; then the settings panel pressed `first` and `second` (the same
    // frames whatever they are: a Smooth first switches the engine's shadows off until the next start), the
    // Meadow's first frames past the briefing, and a screenshot.
    HuntRun shoot(int step, const std::string& first, const std::string& second, const std::string& shot,
                  const std::string& after = "") {
        const std::filesystem::path data = dir.path() / "data";
        std::filesystem::create_directories(data);
        std::ofstream(data / "prefs.json")
            << R"({"version": 1, "values": {"FirstLaunch": {"int": 1}, "Privacy": {"int": 1}, )"
            << R"("ShadowSetting": {"int": )" << step << "}}}\n";
        return play("wait 6\npress SettingsButton\nframes 10\npress " + first + "GraphicsButton\npress " +
                        second + "GraphicsButton\npress SettingsOkButton\nframes 10\n" + kToMeadow +
                        "look 40 -6\nframes 20\nrender\nscreenshot " + shot + "\n" + after,
                    "--seed 7");
    }
    // Pixels of the world's part of the picture (below the HUD's top row, above its bottom row).
    template <typename F>
    static int count(const Picture& a, const Picture& b, F&& test) {
        int n = 0;
        for (int y = a.height / 6; y < a.height * 5 / 6; ++y)
            for (int x = 0; x < a.width; ++x)
                if (test(a.at(x, y), b.at(x, y))) ++n;
        return n;
    }
    static int luminance(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }
};

TEST_F(GraphicsStepsTest, EachStepDrawsTheSameFrameDifferentlyAndShadowsOnlyDarken) {
    struct Shot {
        int step;
        const char* first;
        const char* second;
        const char* file;
        const char* render;
    };
    const Shot shots[] = {
        {0, "Smooth", "Smooth", "smooth.png", "shadows off, quality step 0 (smooth)"},
        {1, "High", "High", "high-shadows.png", "shadows all, quality step 1 (high)"},
        {1, "Smooth", "High", "high.png", "shadows off, quality step 1 (high)"},
        {2, "Ultra", "Ultra", "ultra-shadows.png", "shadows all, quality step 2 (ultra)"},
    };
    for (const Shot& s : shots) {
        const HuntRun run = shoot(s.step, s.first, s.second, s.file);
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find(s.render), std::string::npos) << run.out;
    }
    const Picture smooth = picture("smooth.png");
    const Picture high = picture("high.png");
    const Picture highShadows = picture("high-shadows.png");
    const Picture ultraShadows = picture("ultra-shadows.png");
    for (const Picture* p : {&smooth, &high, &highShadows, &ultraShadows}) {
        ASSERT_EQ(p->width, width);
        ASSERT_EQ(p->height, height);
    }
    const int area = width * height * 2 / 3;
    const auto differs = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
    };
    EXPECT_GT(count(smooth, high, differs), area / 20) << "smooth and high";
    EXPECT_GT(count(highShadows, ultraShadows, differs), area / 20) << "high and ultra";
    // The shadows: a patch of ground clearly darker with them, and nothing lighter.
    const int darker =
        count(highShadows, high, [](Rgb on, Rgb off) { return luminance(on) + 15 < luminance(off); });
    const int lighter =
        count(highShadows, high, [](Rgb on, Rgb off) { return luminance(on) > luminance(off) + 3; });
    EXPECT_GT(darker, area / 400) << "the shade of the tree and the deer";
    EXPECT_LT(lighter, area / 1000);
}

struct Shading {
    int worldWidth = 0;
    int worldHeight = 0;
    long long fragments = 0;
    long long texels = 0;
};

// The `shading` lines of a run, in order.
std::vector<Shading> shadingLines(const std::string& out) {
    static const std::regex line(
        R"(shading step \d, world (\d+)x(\d+) of \d+x\d+, (\d+) fragments, (\d+) texels read at most)");
    std::vector<Shading> found;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        found.push_back(
            {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoll((*it)[3]), std::stoll((*it)[4])});
    return found;
}

TEST_F(GraphicsStepsTest, TheLowestStepShadesTheLeastAndEachStepCapsTheWorldsPixels) {
    // The steps as the settings leave them: shadows on at High and Ultra. The same frame in the test's
    // window, then in a square window taller than every step's cap.
    struct Step {
        int step;
        const char* button;
        int lines;  // the world's height in the 960-pixel window
    };
    const Step steps[] = {{0, "Smooth", 960}, {1, "High", 720}, {2, "Ultra", 810}};
    std::vector<Shading> small;
    std::vector<Shading> tall;
    for (const Step& s : steps) {
        const HuntRun run = shoot(s.step, s.button, s.button, std::string(s.button) + ".png",
                                  "shading\nresize 960 960\nframes 2\nshading\n");
        ASSERT_EQ(run.code, 0) << run.out;
        const std::vector<Shading> lines = shadingLines(run.out);
        ASSERT_EQ(lines.size(), 2u) << run.out;
        EXPECT_EQ(lines[0].worldWidth, width) << s.button;
        EXPECT_EQ(lines[0].worldHeight, height) << s.button;
        EXPECT_EQ(lines[1].worldWidth, s.lines) << s.button;
        EXPECT_EQ(lines[1].worldHeight, s.lines) << s.button;
        small.push_back(lines[0]);
        tall.push_back(lines[1]);
    }
    for (const auto* frames : {&small, &tall}) {
        const std::vector<Shading>& f = *frames;
        const char* where = frames == &small ? "the test's window" : "the tall window";
        // The lowest step reads no texture over the world and the sky; each step above reads clearly more.
        EXPECT_GT(f[1].texels, f[0].texels * 5 / 4) << where;
        EXPECT_GT(f[2].texels, f[1].texels * 5 / 4) << where;
        // ... and shades no more fragments than they do (the steps above add the shadow map's).
        EXPECT_LE(f[0].fragments, f[1].fragments * 21 / 20) << where;
        EXPECT_LE(f[0].fragments, f[2].fragments * 21 / 20) << where;
    }
    EXPECT_EQ(small[0].texels, 0) << "no shadows, no mottle: no fetch at the lowest step";
    EXPECT_EQ(tall[0].texels, 0) << "and nothing stretched";
}

}  // namespace
}  // namespace hunt::test
