// Ground relief as one surface: the height field's own heights, Bullet's shape of it (rays, a body at rest)
// and the navigation mesh baked from it agree, wherever the field lies and whatever its heights.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "support/world.h"

namespace hunt {
namespace {

// A field 24 m by 16 m every 2 m: a slope along x, a bump and a hollow, no two cells alike.
std::shared_ptr<HeightField> rolling() {
    auto f = std::make_shared<HeightField>();
    f->columns = 13;
    f->rows = 9;
    f->spacing = 2.f;
    f->heights.resize(13 * 9);
    for (int j = 0; j < f->rows; ++j)
        for (int i = 0; i < f->columns; ++i)
            f->heights[static_cast<std::size_t>(j * f->columns + i)] =
                0.12f * static_cast<float>(i) +
                0.6f * std::sin(0.9f * static_cast<float>(i)) * std::cos(0.7f * static_cast<float>(j));
    return f;
}

TEST(HeightFieldTest, HeightAtReadsTheTwoTrianglesOfEachCell) {
    HeightField f;
    f.columns = f.rows = 2;
    f.spacing = 2.f;
    f.heights = {0.f, 1.f, 2.f, 5.f};  // (i, j): (0,0) 0, (1,0) 1, (0,1) 2, (1,1) 5
    struct Case {
        float x, z, height;
    };
    // Centred on the origin: the corners at x, z = -1 and 1; the diagonal runs from (1, -1) to (-1, 1).
    for (const Case& c : {Case{-1.f, -1.f, 0.f}, Case{1.f, -1.f, 1.f}, Case{-1.f, 1.f, 2.f},
                          Case{1.f, 1.f, 5.f}, Case{0.f, 0.f, 1.5f},  // on the diagonal, between 1 and 2
                          Case{-0.5f, -0.5f, 0.75f},  // the first triangle: 0 + 0.25 * 1 + 0.25 * 2
                          Case{0.5f, 0.5f, 3.25f},    // the second: 5 - 0.25 * 3 - 0.25 * 4
                          Case{-9.f, -9.f, 0.f},      // off the grid: the nearest edge
                          Case{9.f, 0.f, 3.f}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        EXPECT_NEAR(f.heightAt(c.x, c.z), c.height, 1e-5f);
    }
    EXPECT_FLOAT_EQ(f.minHeight(), 0.f);
    EXPECT_FLOAT_EQ(f.maxHeight(), 5.f);
    f.heights.pop_back();
    EXPECT_FALSE(f.valid());
    EXPECT_FLOAT_EQ(f.heightAt(0.f, 0.f), 0.f);
}

class HeightFieldWorld : public ::testing::Test {
  protected:
    Collider& ground(Vec3 at) {
        GameObject& o = w.object("Relief");
        o.transform().setPosition(at);
        Collider& c = o.addComponent<Collider>();
        c.shape = Collider::Shape::HeightField;
        c.heightField = field;
        c.navArea = Collider::NavArea::Walkable;
        return c;
    }
    std::shared_ptr<HeightField> field = rolling();
    test::World w;
};

// Rays down onto the relief strike it at the field's own height, in any cell and on either triangle, with
// the field placed off the origin; the collider's bounds hold the whole field.
TEST_F(HeightFieldWorld, RaysStrikeTheFieldWhereItsHeightsSayItIs) {
    const Vec3 at{30.f, -2.f, 10.f};
    Collider& c = ground(at);
    w.frames(1);
    for (float x = -11.5f; x <= 11.5f; x += 1.7f) {
        for (float z = -7.5f; z <= 7.5f; z += 1.3f) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
            const auto hit = w.engine().physics().raycast(at + Vec3{x, 20.f, z}, Vec3{0.f, -1.f, 0.f}, 40.f);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->point.y, at.y + field->heightAt(x, z), 1e-3f);
            EXPECT_GT(hit->normal.y, 0.5f);
        }
    }
    Vec3 lo, hi;
    c.worldBounds(lo, hi);
    EXPECT_NEAR(lo.x, at.x - 12.f, 1e-4f);
    EXPECT_NEAR(hi.z, at.z + 8.f, 1e-4f);
    EXPECT_NEAR(lo.y, at.y + field->minHeight(), 1e-4f);
    EXPECT_NEAR(hi.y, at.y + field->maxHeight(), 1e-4f);
}

// A ball dropped onto the relief comes to rest on it, not through it.
TEST_F(HeightFieldWorld, ABodyFallsOntoTheReliefAndRestsOnIt) {
    ground(Vec3{0.f});
    GameObject& ball = w.object("Ball");
    ball.transform().setPosition({-4.f, 6.f, 2.f});
    Collider& c = ball.addComponent<Collider>();
    c.shape = Collider::Shape::Sphere;
    c.radius = 0.3f;
    ball.addComponent<Rigidbody>();
    w.seconds(4.0);
    const Vec3 p = ball.transform().position();
    EXPECT_GT(p.y, field->heightAt(p.x, p.z));
    EXPECT_LT(p.y, field->heightAt(p.x, p.z) + 0.7f);
}

// The mesh baked from the field follows it: the nearest mesh point over anywhere on the field lies on the
// relief, within a quarter of a metre (a cell of the bake up, and what a steep slope climbs across one).
TEST_F(HeightFieldWorld, TheNavigationMeshFollowsTheRelief) {
    ground(Vec3{5.f, 0.f, -3.f});
    ASSERT_TRUE(w.engine().navigation().bake());
    for (float x = -9.f; x <= 9.f; x += 3.f) {
        for (float z = -5.f; z <= 5.f; z += 2.5f) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
            const Vec3 over{5.f + x, 10.f, -3.f + z};
            const auto hit = w.engine().navigation().samplePosition(over, 12.f);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->position.x, over.x, 0.05f);
            EXPECT_NEAR(hit->position.y, field->heightAt(x, z), 0.25f);
        }
    }
}

}  // namespace
}  // namespace hunt
