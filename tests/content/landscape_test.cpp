// The land of every level: nobody walks off its edges, a body below the world is put back on the ground and
// the log says so, River Bend's river slows a wading body, and creatures and people stand on the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/landscape.h"
#include "support/level_player.h"

namespace hunt::test {
namespace {

struct LevelCase {
    int mode;
    int index;
    const content::LevelSpec& data() const {
        return (mode == 1 ? content::mode1Levels() : content::mode2Levels())[static_cast<std::size_t>(index)];
    }
};
constexpr LevelCase kLevels[] = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}};

class Landscape : public LevelPlayer {
  protected:
    bool inside(const content::LevelSpec& level, const Vec3& p) const {
        return std::abs(p.x) < level.groundSize.x * 0.5f && std::abs(p.z) < level.groundSize.y * 0.5f;
    }
    // The Meadow's bolting deer would reach its failure zone and stop the level's clock mid-walk.
    void keepPlaying() {
        if (GameObject* deer = w.engine().find("Deer 1")) deer->getComponent<CreatureHealth>()->Kill();
    }
};

// From near each edge and corner, sprinting straight out for long enough to cross it twice over: the body
// ends on the level's ground every time.
TEST_F(Landscape, NoLevelCanBeWalkedOutOfInAnyDirection) {
    for (const LevelCase& c : kLevels) {
        const content::LevelSpec& level = c.data();
        SCOPED_TRACE(level.name);
        play(c.index, c.mode);
        keepPlaying();
        for (int yaw = 0; yaw < 360; yaw += 45) {
            SCOPED_TRACE("yaw " + std::to_string(yaw));
            const float rad = glm::radians(static_cast<float>(yaw));
            // 8 m in from the edge the direction meets (the corner's, diagonally).
            const float reach = 0.5f * std::min(level.groundSize.x, level.groundSize.y) - 8.f;
            const float dx = std::sin(rad), dz = std::cos(rad);
            const float scale = yaw % 90 == 0 ? 1.f : 1.f / std::max(std::abs(dx), std::abs(dz));
            place(dx * reach * scale, dz * reach * scale, static_cast<float>(yaw));
            input->sprintHold = true;
            walkFor(5.0);
            input->sprintHold = false;
            w.seconds(0.5);
            const Vec3 at = feet();
            EXPECT_TRUE(inside(level, at)) << at.x << ", " << at.z;
            EXPECT_NEAR(at.y, groundAt(at.x, at.z), 0.05f);
            EXPECT_TRUE(motor->grounded);
            vitals->hitPoints = vitals->maximumHitPoints;  // a poacher who saw the walk does not end it
        }
        EXPECT_EQ(w.time().timeScale, 1.f);  // the level went on the whole time
    }
    EXPECT_FALSE(w.log().contains("fell out of the world"));
}

// The walk that used to fall for ever (Pine Ridge, toward its south-west corner from the start) stops at
// the edge.
TEST_F(Landscape, PineRidgesSouthWestCornerHoldsTheBody) {
    play(1);
    look->rotationX = 225.f;
    look->rotationY = 0.f;
    walkFor(12.0);
    w.seconds(20.0);
    EXPECT_TRUE(inside(content::mode1Levels()[1], feet()));
    EXPECT_NEAR(feet().y, groundAt(feet().x, feet().z), 0.05f);
}

// A body put off the ground (a teleport past the edge) falls, and once below the world it stands on the
// walkable point nearest where it fell, with a warning in the log.
TEST_F(Landscape, ABodyBelowTheWorldIsPutBackOnTheNearestGround) {
    for (const LevelCase& c : kLevels) {
        const content::LevelSpec& level = c.data();
        SCOPED_TRACE(level.name);
        play(c.index, c.mode);
        w.log().clear();
        const float past = level.groundSize.x * 0.5f + 12.f;
        motor->Teleport(origin.x + past, origin.z + 3.f);
        w.seconds(3.0);
        ASSERT_TRUE(w.log().contains("Player fell out of the world at ("));
        EXPECT_TRUE(w.log().contains("): put back on the ground at ("));
        const Vec3 at = feet();
        EXPECT_TRUE(inside(level, at));
        // On the rise before the edge: a capsule resting on a slope has its lowest point beside its axis, a
        // few centimetres over the ground straight under its feet.
        EXPECT_NEAR(at.y, groundAt(at.x, at.z), 0.12f);
        // The nearest walkable point: by the east edge, level with where it fell.
        EXPECT_GT(at.x, level.groundSize.x * 0.5f - 3.f);
        EXPECT_NEAR(at.z, 3.f, 1.f);
        EXPECT_TRUE(motor->grounded);
    }
}

TEST_F(Landscape, RiverBendsRiverSlowsAWadingBody) {
    play(0, 2);
    GameObject& river = named("River");
    const content::ShallowWater* water = river.getComponent<content::ShallowWater>();
    ASSERT_TRUE(water);
    EXPECT_TRUE(water->contains({-6.f, 10.f}));
    EXPECT_FALSE(water->contains({0.f, -25.f}));
    // On dry land, then across the river, a second each.
    const auto speedAt = [&](float z) {
        place(-20.f, z, 0.f);
        input->moveY = 1.f;
        w.seconds(0.5);
        const float from = feet().z;
        w.seconds(1.0);
        input->moveY = 0.f;
        return feet().z - from;
    };
    const float dry = speedAt(-10.f);
    const float wading = speedAt(7.5f);
    EXPECT_NEAR(dry, motor->walkSpeed, 0.1f);
    EXPECT_NEAR(wading, motor->walkSpeed * water->wadeSpeedFactor, 0.1f);
    // Out of the water the stride comes back.
    EXPECT_NEAR(speedAt(-10.f), motor->walkSpeed, 0.1f);
}

// Agents walk the mesh at the ground's height: the walking animals and the people stand on the relief, not
// a cell of the bake above or below it.
TEST_F(Landscape, WalkingCreaturesAndPeopleStandOnTheGround) {
    int agents = 0;
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.data().name);
        play(c.index, c.mode);
        w.seconds(4.0);
        for (NavMeshAgent* agent : w.engine().findObjectsOfType<NavMeshAgent>()) {
            SCOPED_TRACE(agent->gameObject().name());
            ++agents;
            const Vec3 at = agent->transform().position() - origin;
            // Within a third of the bake's cell height (0.2 m) of the relief under it: the mesh follows the
            // rasterised ground, not the surface itself.
            EXPECT_NEAR(at.y, groundAt(at.x, at.z), 0.06f) << at.x << ", " << at.z;
        }
    }
    EXPECT_GE(agents, 8);
}

}  // namespace
}  // namespace hunt::test
