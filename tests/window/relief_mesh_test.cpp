// The ground's relief as the renderer draws it: the height field's own triangles, each vertex placed back
// exactly where the field says, facing up, with normals that lean away from the slope.

#include "window/relief_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hunt::window {
namespace {

TEST(ReliefMesh, EveryVertexLandsOnTheFieldAndEveryTriangleFacesUp) {
    HeightField f;
    f.columns = 5;
    f.rows = 4;
    f.spacing = 1.5f;
    f.heights.resize(20);
    for (int j = 0; j < f.rows; ++j)
        for (int i = 0; i < f.columns; ++i)
            f.heights[static_cast<std::size_t>(j * f.columns + i)] =
                0.4f * static_cast<float>(i) - 0.3f * static_cast<float>(j * j);
    const Vec3 center{0.f, 0.25f, 0.f};
    const std::vector<float> mesh = reliefTriangles(f);
    ASSERT_EQ(mesh.size(), static_cast<std::size_t>((f.columns - 1) * (f.rows - 1) * 6 * 6));
    const glm::mat4 place = reliefPlacement(f, center);
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(place)));
    for (std::size_t t = 0; t < mesh.size(); t += 18) {
        Vec3 world[3];
        for (int k = 0; k < 3; ++k) {
            const float* v = &mesh[t + static_cast<std::size_t>(k) * 6];
            world[k] = Vec3(place * glm::vec4(v[0], v[1], v[2], 1.f));
            // On the field: its height at its place, in the collider's frame (offset by the centre).
            EXPECT_NEAR(world[k].y, center.y + f.heightAt(world[k].x, world[k].z), 1e-4f);
            const Vec3 n = glm::normalize(normals * Vec3{v[3], v[4], v[5]});
            EXPECT_GT(n.y, 0.f);
        }
        // Wound as the built-in shapes are: the cross product of its edges points out, up.
        EXPECT_GT(glm::cross(world[1] - world[0], world[2] - world[0]).y, 0.f) << t;
    }
    // On a slope rising along +x the normals lean toward -x.
    const std::vector<float> one = reliefTriangles(f);
    EXPECT_LT((normals * Vec3{one[3], one[4], one[5]}).x, 0.f);
}

TEST(ReliefMesh, AFlatFieldStillPlacesAnInvertibleMesh) {
    HeightField f;
    f.columns = f.rows = 3;
    f.heights.assign(9, 0.f);
    const glm::mat4 place = reliefPlacement(f, Vec3{0.f});
    EXPECT_GT(std::abs(glm::determinant(glm::mat3(place))), 0.f);
    const std::vector<float> mesh = reliefTriangles(f);
    for (std::size_t i = 0; i < mesh.size(); i += 6)
        EXPECT_NEAR((place * glm::vec4(mesh[i], mesh[i + 1], mesh[i + 2], 1.f)).y, 0.f, 1e-5f);
    EXPECT_TRUE(reliefTriangles(HeightField{.columns = 3, .rows = 3, .spacing = 1.f, .heights = {}}).empty());
}

TEST(ReliefMesh, ACoarserMeshSpansTheWholeFieldThroughItsOwnSamples) {
    // Six columns by five rows at a step of two: the last column and row are kept though the step skips them.
    HeightField f;
    f.columns = 6;
    f.rows = 5;
    f.spacing = 1.f;
    f.heights.resize(30);
    for (std::size_t k = 0; k < f.heights.size(); ++k)
        f.heights[k] = 0.1f * static_cast<float>(k % 7);
    const glm::mat4 place = reliefPlacement(f, Vec3{0.f});
    const std::vector<float> mesh = reliefTriangles(f, 2);
    // Columns 0, 2, 4, 5 and rows 0, 2, 4: three by two cells, two triangles each.
    ASSERT_EQ(mesh.size(), static_cast<std::size_t>(3 * 2 * 6 * 6));
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (std::size_t i = 0; i < mesh.size(); i += 6) {
        const Vec3 p = Vec3(place * glm::vec4(mesh[i], mesh[i + 1], mesh[i + 2], 1.f));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        EXPECT_NEAR(p.y, f.heightAt(p.x, p.z), 1e-4f);
    }
    const Vec2 e = f.extent();
    EXPECT_NEAR(maxX - minX, e.x, 1e-4f);
    EXPECT_NEAR(maxZ - minZ, e.y, 1e-4f);
}

}  // namespace
}  // namespace hunt::window
