// What a figure is made of: an animal's build and colours, a fallen body, a bare collider.

#include "window/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "content/looks.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "support/content_scenes.h"
#include "support/world.h"
#include "window/animal_pictures.h"

namespace hunt::window {
namespace {

// The highest and lowest points of the parts' unit meshes, in the object's frame.
std::pair<float, float> heightSpan(const std::vector<FigurePart>& parts) {
    float top = -1e9f;
    float bottom = 1e9f;
    for (const FigurePart& p : parts) {
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {-0.5f, 0.5f})
                for (const float z : {-0.5f, 0.5f}) {
                    const glm::vec4 v = p.local * glm::vec4(x, y, z, 1.f);
                    top = std::max(top, v.y);
                    bottom = std::min(bottom, v.y);
                }
    }
    return {bottom, top};
}

TEST(FiguresTest, ADeerIsNotAZebra) {
    test::World w;
    GameObject& deer = w.object("Deer");
    GameObject& zebra = w.object("Zebra");
    content::looks::prey(deer, "Deer");
    content::looks::prey(zebra, "Zebra");
    std::vector<FigurePart> deerParts;
    std::vector<FigurePart> zebraParts;
    figureParts(*deer.getComponent<Appearance>(), nullptr, deerParts);
    figureParts(*zebra.getComponent<Appearance>(), nullptr, zebraParts);
    ASSERT_GE(deerParts.size(), 7u);  // body, four legs, neck, head at least
    EXPECT_NE(deerParts.front().color, zebraParts.front().color);
    EXPECT_EQ(zebraParts.front().pattern, Appearance::Pattern::Stripes);
    EXPECT_EQ(deerParts.front().pattern, Appearance::Pattern::Plain);
    // The deer's antlers rise above its head; the zebra's mane does not.
    EXPECT_GT(heightSpan(deerParts).second, deer.getComponent<Appearance>()->size.y);
    EXPECT_LE(heightSpan(zebraParts).second, zebra.getComponent<Appearance>()->size.y + 0.05f);
    // Both stand on the ground.
    EXPECT_NEAR(heightSpan(deerParts).first, 0.f, 0.1f);
}

TEST(FiguresTest, AFallenBodyLiesLowOnTheGround) {
    test::World w;
    GameObject& deer = w.object("Deer");
    content::looks::prey(deer, "Deer");
    const Appearance& a = *deer.getComponent<Appearance>();
    std::vector<FigurePart> standing;
    std::vector<FigurePart> fallen;
    figureParts(a, nullptr, standing);
    figureParts(a, nullptr, fallen, true);
    ASSERT_EQ(standing.size(), fallen.size());
    EXPECT_LT(heightSpan(fallen).second, 0.6f * heightSpan(standing).second);
    EXPECT_GT(heightSpan(fallen).first, -0.2f);  // on the ground, not under it
}

TEST(FiguresTest, ABareColliderIsDrawnAsItsOwnShape) {
    test::World w;
    Collider& capsule = w.object("Person").addComponent<Collider>();
    capsule.shape = Collider::Shape::Capsule;
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    capsule.center = Vec3{0.f, 0.9f, 0.f};
    std::vector<FigurePart> parts;
    colliderParts(capsule, Color{1.f, 0.f, 0.f, 1.f}, parts);
    ASSERT_EQ(parts.size(), 3u);  // a cylinder between two spheres
    EXPECT_EQ(parts[0].mesh, Mesh::Cylinder);
    const auto [bottom, top] = heightSpan(parts);
    EXPECT_NEAR(bottom, 0.f, 1e-4f);
    EXPECT_NEAR(top, 1.8f, 1e-4f);
}

using FiguresScenesTest = test::ContentScenes;

TEST_F(FiguresScenesTest, EverySolidThingOfEveryLevelIsDrawnAsAFigureNotAsABareCollider) {
    eachLevel([&](const content::LevelSpec&) {
        int solids = 0;
        for (const Collider* c : w.engine().findObjectsOfType<Collider>()) {
            if (c->isTrigger) continue;
            ++solids;
            EXPECT_TRUE(drawnWhole(c->gameObject())) << c->gameObject().name();
        }
        EXPECT_GE(solids, 5);  // the ground, the obstacles, the prey and the player at least
    });
}

}  // namespace
}  // namespace hunt::window

namespace hunt::window {
namespace {

// Each prey kind's target picture is its own, and a kind without one still gets an animal.
TEST(AnimalPicturesTest, EachPreyKindHasItsOwnPicture) {
    const char* kinds[] = {"Deer", "Boar", "Bear", "Elk", "Zebra"};
    const auto same = [](std::span<const PictureBlock> a, std::span<const PictureBlock> b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
               });
    };
    for (const char* a : kinds) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(same(animalPicture(a), animalPicture("Unicorn")));
        for (const char* b : kinds) {
            if (a != b) {
                EXPECT_FALSE(same(animalPicture(a), animalPicture(b))) << b;
            }
        }
        // Inside the tile, above its name.
        for (const PictureBlock& block : animalPicture(a)) {
            EXPECT_GE(block.x, 0.f);
            EXPECT_LE(block.x + block.width, 10.f);
            EXPECT_GE(block.y, 0.f);
            EXPECT_LE(block.y + block.height, 7.6f);
        }
    }
    EXPECT_FALSE(animalPicture("Unicorn").empty());
}

}  // namespace
}  // namespace hunt::window
