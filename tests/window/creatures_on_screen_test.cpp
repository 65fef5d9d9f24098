// Creatures as the window draws them, checked in screenshots against where the game says they are: the
// lowest pixels of every animal in view sit on the ground at its feet, with ground right under them, and a
// running animal's legs are in other places two frames of its stride apart.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "window/play_fixture.h"

namespace hunt::test {
namespace {

bool grassy(Rgb c) {
    return c.g > c.r && c.g > c.b;
}
bool skyish(Rgb c) {
    return c.b > c.r && c.b >= c.g && c.b > 150;
}
// Neither the meadow's grass nor its sky: a creature's hide, legs or head.
bool creature(Rgb c) {
    return !grassy(c) && !skyish(c);
}

std::optional<Vec3> parsePoint(const std::string& out, const std::string& prefix) {
    const auto at = out.rfind(prefix);
    if (at == std::string::npos) return std::nullopt;
    Vec3 p;
    if (std::sscanf(out.c_str() + at + prefix.size(), "(%f, %f, %f)", &p.x, &p.y, &p.z) != 3)
        return std::nullopt;
    return p;
}

// The main camera as `camera` printed it: eye, yaw and pitch (positive up).
struct View {
    Vec3 eye;
    float yawDeg = 0.f;
    float pitchDeg = 0.f;
};
std::optional<View> parseView(const std::string& out) {
    const auto at = out.rfind("camera first person at ");
    if (at == std::string::npos) return std::nullopt;
    View v;
    if (std::sscanf(out.c_str() + at, "camera first person at (%f, %f, %f), yaw %f, pitch %f", &v.eye.x,
                    &v.eye.y, &v.eye.z, &v.yawDeg, &v.pitchDeg) != 5)
        return std::nullopt;
    return v;
}

// Where a world point lands in a window of the given size under a 60-degree vertical field of view; and how
// many pixels a metre there is, across.
struct OnScreen {
    float x, y, pixelsPerMetre;
};
std::optional<OnScreen> project(const View& v, Vec3 p, int width, int height) {
    const float yaw = glm::radians(v.yawDeg), pitch = glm::radians(v.pitchDeg);
    const Vec3 forward{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const Vec3 right{std::cos(yaw), 0.f, -std::sin(yaw)};
    const Vec3 up{-std::sin(pitch) * std::sin(yaw), std::cos(pitch), -std::sin(pitch) * std::cos(yaw)};
    const Vec3 d = p - v.eye;
    const float z = glm::dot(d, forward);
    if (z < 1.f) return std::nullopt;
    const float focal = 0.5f * static_cast<float>(height) / std::tan(glm::radians(30.f));
    return OnScreen{0.5f * static_cast<float>(width) + glm::dot(d, right) / z * focal,
                    0.5f * static_cast<float>(height) - glm::dot(d, up) / z * focal, focal / z};
}

// The lowest row with a creature's pixel in the columns `halfWidth` either side of x, searched from a little
// below `feetRow` upward.
int lowestCreatureRow(const Picture& p, int x, int halfWidth, int feetRow) {
    for (int y = std::min(p.height - 1, feetRow + 12); y > feetRow - 40 && y >= 0; --y) {
        for (int c = std::max(0, x - halfWidth); c <= std::min(p.width - 1, x + halfWidth); ++c) {
            if (creature(p.at(c, y))) return y;
        }
    }
    return -1;
}

using CreaturesOnScreen = PlayWindow;

TEST_F(CreaturesOnScreen, EveryAnimalInViewStandsOnTheGroundAndARunnersLegsMove) {
    const HuntRun run = play(
        std::string(kToMenu) + kToMeadow +
        // The grazing deer from the near side of the meadow, then the sheep in their corner; the view level.
        "key Return\nteleport 2 -16\nlook 10 0\nframes 20\nscreenshot herd.png\ncamera\n"
        "find Deer 2\nfind Deer 3\n"
        "teleport -18 -16\nlook 222 0\nframes 20\nscreenshot flock.png\ncamera\n"
        "find Sheep 1\nfind Sheep 2\nfind Sheep 3\n"
        // The bolting deer from its side, four screenshots each a part of its stride after the last.
        "teleport 9 18\nface Deer 1\nframes 1\n"
        "screenshot stride-1.png\ncamera\nfind Deer 1\nframes 10\n"
        "screenshot stride-2.png\ncamera\nfind Deer 1\nframes 10\n"
        "screenshot stride-3.png\ncamera\nfind Deer 1\nframes 10\n"
        "screenshot stride-4.png\ncamera\nfind Deer 1\nposes\n");
    ASSERT_EQ(run.code, 0) << run.out;
    int checked = 0, sheep = 0;
    struct Shot {
        const char* file;
        std::vector<const char*> names;
    };
    std::size_t from = 0;
    for (const Shot& shot :
         {Shot{"herd.png", {"Deer 2", "Deer 3"}}, Shot{"flock.png", {"Sheep 1", "Sheep 2", "Sheep 3"}}}) {
        SCOPED_TRACE(shot.file);
        const Picture p = picture(shot.file);
        ASSERT_FALSE(p.empty());
        // This screenshot's lines: its camera, then where each animal is.
        const auto end = run.out.find(std::string("find ") + shot.names.back() + " at ", from);
        ASSERT_NE(end, std::string::npos) << run.out;
        const std::string lines = run.out.substr(from, run.out.find('\n', end) - from);
        from = end + 1;
        const auto view = parseView(lines);
        ASSERT_TRUE(view) << run.out;
        for (const char* name : shot.names) {
            SCOPED_TRACE(name);
            const auto at = parsePoint(lines, std::string("find ") + name + " at ");
            ASSERT_TRUE(at) << run.out;
            // The ground under it: the meadow's floor is at height 0.
            const auto feet = project(*view, Vec3{at->x, 0.f, at->z}, width, height);
            // Only what is in the clear part of the view: not under the HUD's top, the tip or the weapon.
            const bool weapon =
                feet && feet->x > width * 0.55f && feet->x < width * 0.75f && feet->y > height * 0.6f;
            if (!feet || weapon || feet->x < 20.f || feet->x > width - 20.f || feet->y < 60.f ||
                feet->y > height * 0.8f)
                continue;
            const int x = static_cast<int>(feet->x), y = static_cast<int>(feet->y);
            const int lowest = lowestCreatureRow(p, x, static_cast<int>(0.4f * feet->pixelsPerMetre) + 1, y);
            ASSERT_GE(lowest, 0) << "nothing drawn where " << name << " stands";
            // On the ground: its lowest pixel at its feet (a creature 0.2 m up would be several pixels
            // higher), and grass straight under it.
            EXPECT_NEAR(lowest, y, 2.5 + 0.05 * feet->pixelsPerMetre) << x << ", " << y;
            EXPECT_TRUE(grassy(p.at(x, std::min(height - 1, lowest + 3))));
            ++checked;
            sheep += std::string(name).rfind("Sheep", 0) == 0 ? 1 : 0;
        }
    }
    // Both deer, and a sheep at least (they walk the navigation mesh, and wander out of view).
    EXPECT_GE(checked, 3) << run.out;
    EXPECT_GE(sheep, 1) << run.out;

    // The run: the hooves (the lowest third of the legs) spread and close as the legs swing, so their span
    // across the view changes from one screenshot to the next by far more than its distance changes it.
    float narrowest = 1e9f, widest = 0.f, metre = 0.f;
    std::size_t at = 0;
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const auto deer = run.out.find("find Deer 1 at ", at);
        ASSERT_NE(deer, std::string::npos) << run.out;
        const auto view = parseView(run.out.substr(0, deer));
        const auto place =
            parsePoint(run.out.substr(deer, run.out.find('\n', deer) - deer), "find Deer 1 at ");
        at = deer + 1;
        ASSERT_TRUE(view && place) << run.out;
        const auto feet = project(*view, Vec3{place->x, 0.f, place->z}, width, height);
        ASSERT_TRUE(feet) << run.out;
        const Picture p = picture("stride-" + std::to_string(i) + ".png");
        ASSERT_FALSE(p.empty());
        const int half = static_cast<int>(1.2f * feet->pixelsPerMetre);
        const int hooves = static_cast<int>(0.25f * feet->pixelsPerMetre) + 1;
        ASSERT_GT(half, 12) << "too far to see its legs";
        int left = width, right = -1;
        for (int y = static_cast<int>(feet->y) - hooves; y <= static_cast<int>(feet->y); ++y) {
            for (int x = static_cast<int>(feet->x) - half; x <= static_cast<int>(feet->x) + half; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height || !creature(p.at(x, y))) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(right, left) << "no legs at the deer's feet";
        const float span = static_cast<float>(right - left) / feet->pixelsPerMetre;  // metres
        narrowest = std::min(narrowest, span);
        widest = std::max(widest, span);
        metre = feet->pixelsPerMetre;
    }
    EXPECT_GT(widest - narrowest, 0.15f)
        << "span " << narrowest << " to " << widest << " m, " << metre << " px a metre";
}

}  // namespace
}  // namespace hunt::test
