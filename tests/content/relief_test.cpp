// Every level's ground relief and cover as the content makes them: flat where the level places things and
// along the ways its creatures and the player take, never steeper than a body walks, the river in its bed,
// the same on every build; and the cover, off the kept ground, that stops a sight line or a shot but not a
// body walking into it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/relief.h"
#include "support/level_player.h"

namespace hunt::test {
namespace {

std::vector<const content::LevelSpec*> everyLevel() {
    std::vector<const content::LevelSpec*> out;
    for (const auto* list : {&content::mode1Levels(), &content::mode2Levels()})
        for (const content::LevelSpec& l : *list)
            out.push_back(&l);
    return out;
}

TEST(Relief, FlatWhereTheLevelPlacesThingsRollingElsewhereAndNeverTooSteep) {
    for (const content::LevelSpec* level : everyLevel()) {
        SCOPED_TRACE(level->name);
        const auto field = content::reliefOf(*level);
        ASSERT_TRUE(field->valid());
        EXPECT_NEAR(field->extent().x, level->groundSize.x, 1e-4f);
        EXPECT_NEAR(field->extent().y, level->groundSize.y, 1e-4f);
        const auto at = [&](const Vec3& p) { return field->heightAt(p.x, p.z); };
        // Where a line crosses the river, its bed is under it.
        const auto inRiver = [&](const Vec3& p) {
            for (std::size_t i = 1; i < level->river.course.size(); ++i) {
                const Vec2 a = level->river.course[i - 1], ab = level->river.course[i] - a;
                const float t = std::clamp(glm::dot(Vec2{p.x, p.z} - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
                if (glm::length(Vec2{p.x, p.z} - (a + ab * t)) < level->river.width * 0.5f + 2.5f)
                    return true;
            }
            return false;
        };
        EXPECT_FLOAT_EQ(at(level->start), 0.f);
        EXPECT_FLOAT_EQ(at(level->failZone.position), 0.f);
        for (const content::PreySpot& p : level->prey) {
            EXPECT_FLOAT_EQ(at(p.position), 0.f) << p.name;
            // The player's line to it from the start, at every metre.
            for (float t = 0.f; t <= 1.f; t += 0.05f) {
                const Vec3 on = glm::mix(level->start, p.position, t);
                if (!inRiver(on)) {
                    EXPECT_FLOAT_EQ(at(on), 0.f) << p.name << " " << t;
                }
            }
        }
        for (const content::Obstacle& o : level->obstacles)
            EXPECT_FLOAT_EQ(at(o.position), 0.f) << o.name;
        for (const content::NpcSpot& n : level->people)
            EXPECT_FLOAT_EQ(at(n.position), 0.f) << n.name;
        for (const content::AnimalSpot& a : level->wildlife)
            EXPECT_FLOAT_EQ(at(a.position), 0.f) << a.name;
        // Land that looks like land: somewhere it rises and falls a good part of a metre.
        EXPECT_GT(field->maxHeight() - std::min(0.f, field->minHeight()), 0.6f);
        // Nowhere steeper than a body and an agent walk (45 degrees), by a margin.
        float steepest = 0.f;
        for (int j = 0; j + 1 < field->rows; ++j)
            for (int i = 0; i + 1 < field->columns; ++i)
                steepest = std::max({steepest, std::abs(field->at(i + 1, j) - field->at(i, j)),
                                     std::abs(field->at(i, j + 1) - field->at(i, j))});
        EXPECT_LT(steepest / field->spacing, std::tan(glm::radians(35.f)));
        // The same ground from the same data, every time.
        EXPECT_EQ(content::reliefOf(*level)->heights, field->heights);
    }
}

// The river runs in a bed: its middle line well under the water, the water under the banks beyond it.
TEST(Relief, RiverBendsRiverLiesInABed) {
    const content::LevelSpec& level = content::mode2Levels()[0];
    ASSERT_GE(level.river.course.size(), 2u);
    const auto field = content::reliefOf(level);
    for (std::size_t i = 1; i < level.river.course.size(); ++i) {
        const Vec2 a = level.river.course[i - 1], b = level.river.course[i];
        const Vec2 mid = 0.5f * (a + b);
        SCOPED_TRACE(i);
        // A rock in the river keeps its footing above the water.
        const bool underRock =
            std::any_of(level.obstacles.begin(), level.obstacles.end(), [&](const auto& o) {
                return glm::length(mid - Vec2{o.position.x, o.position.z}) <
                       0.5f * glm::length(Vec2{o.size.x, o.size.z}) + 2.f;
            });
        if (underRock) continue;
        EXPECT_LT(field->heightAt(mid.x, mid.y), content::kWaterLevel - 0.4f);
        const Vec2 across = glm::normalize(Vec2{-(b - a).y, (b - a).x}) * (level.river.width * 0.5f + 2.5f);
        for (const Vec2 bank : {mid + across, mid - across})
            EXPECT_GT(field->heightAt(bank.x, bank.y), content::kWaterLevel) << bank.x << ", " << bank.y;
    }
}

// Cover stands off the kept ground, out of the river, on the relief, and comes out the same on every build;
// a level of the same size gets its own.
TEST(Relief, CoverStandsOffTheKeptGroundAndOutOfTheRiver) {
    for (const content::LevelSpec* level : everyLevel()) {
        SCOPED_TRACE(level->name);
        const auto field = content::reliefOf(*level);
        const auto cover = content::coverOf(*level, *field);
        EXPECT_GE(cover.size(), 4u);
        const auto again = content::coverOf(*level, *field);
        ASSERT_EQ(again.size(), cover.size());
        for (std::size_t i = 0; i < cover.size(); ++i) {
            const content::Obstacle& c = cover[i];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(again[i].position, c.position);
            EXPECT_TRUE(c.name.rfind("Bush ", 0) == 0 || c.name.rfind("Tall Grass ", 0) == 0);
            const Vec2 p{c.position.x, c.position.z};
            const float reach = 0.5f * glm::length(Vec2{c.size.x, c.size.z});
            EXPECT_GT(glm::length(p - Vec2{level->start.x, level->start.z}), 4.f + reach);
            for (const content::PreySpot& prey : level->prey)
                EXPECT_GT(glm::length(p - Vec2{prey.position.x, prey.position.z}), 4.f + reach) << prey.name;
            EXPECT_LT(std::abs(p.x), level->groundSize.x * 0.5f - 3.f);
            EXPECT_LT(std::abs(p.y), level->groundSize.y * 0.5f - 3.f);
            // Its foot at the lowest ground under it, so that no side stands clear of a slope.
            EXPECT_LE(c.position.y, field->heightAt(p.x, p.y) + 1e-4f);
            EXPECT_GT(c.position.y,
                      field->heightAt(p.x, p.y) - 0.5f * reach);  // no slope is steeper than 1 in 2
        }
    }
    EXPECT_NE(content::coverOf(content::mode1Levels()[0], *content::reliefOf(content::mode1Levels()[0]))[0]
                  .position,
              content::coverOf(content::mode2Levels()[0], *content::reliefOf(content::mode2Levels()[0]))[0]
                  .position);
}

using CoverInPlay = LevelPlayer;

// In the Meadow: a bush stops the line an NPC's eye or a shot takes through it, and the player walks
// straight through it.
TEST_F(CoverInPlay, ABushStopsSightAndShotsButNotTheBody) {
    play(0);
    GameObject& bush = named("Bush 1");
    EXPECT_EQ(bush.layer(), kCoverLayer);
    const Vec3 at = bush.transform().position() - origin;
    const Collider* shape = bush.getComponent<Collider>();
    ASSERT_TRUE(shape);
    // Across the bush at half its height, from 4 m before it to 4 m past it, on the masks sight and shots
    // use.
    const Vec3 middle = bush.transform().position() + Vec3{0.f, 0.5f * shape->size.y, 0.f};
    const Vec3 from = middle - Vec3{0.f, 0.f, 4.f};
    for (const LayerMask mask : {kShotLayers, LayerMask{1059841}}) {
        const auto hits = w.engine().physics().raycastAll(from, Vec3{0.f, 0.f, 1.f}, 8.f, mask);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject(), &bush);
    }
    EXPECT_TRUE(w.engine().physics().linecast(from, middle + Vec3{0.f, 0.f, 4.f}).has_value());
    // Walked into from 4 m before it, the body comes out the far side.
    place(at.x, at.z - 4.f, 0.f);
    walkFor(3.0);
    EXPECT_GT(feet().z, at.z + 3.f);
    EXPECT_NEAR(feet().x, at.x, 0.3f);
}

}  // namespace
}  // namespace hunt::test
