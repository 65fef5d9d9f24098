#pragma once
// The land round a level's ground: the ridge at its edges that no body climbs, the plain and the hills beyond
// it out to the horizon (drawn only), a river where the level has one, and the guard that puts a body that
// still ends below the world back on the ground.

#include <memory>

#include "content/builder.h"
#include "content/levels.h"
#include "platform/kit.h"

namespace hunt::content {

// On a level's root, so that only the level in play keeps watch. A player whose feet are more than
// `fallDepth` below the level's floor (a fault, a teleport off the ground) is stood on the walkable point
// nearest where it fell, or at the level's start when no ground is near, and the log says so.
class LevelBounds : public Component {
  public:
    Vec2 halfSize{40.f};        // metres, the ground's half extents round the level's origin
    float floorY = 0.f;         // metres, the ground's top in the level's frame
    float fallDepth = 10.f;     // metres below the floor that count as out of the world
    float searchRadius = 30.f;  // metres round the fall within which the nearest walkable point is looked for
    Ref<GameObject> startPoint;
    std::shared_ptr<const HeightField> ground;  // the relief the floor follows; none: flat at floorY

  protected:
    void update() override;

  private:
    Ref<GameObject> player_;
};

// Shallow water: a body whose feet are in it wades at `wadeSpeedFactor` of its speed.
class ShallowWater : public Component {
  public:
    RiverSpec river;               // in the level's frame
    float wadeSpeedFactor = 0.5f;  // of every speed of the body, 0 to 1

    // Whether a point of the level's frame is in the water.
    bool contains(Vec2 levelPoint) const;

  protected:
    void update() override;
    void onDisable() override;

  private:
    Ref<PlayerMotor> motor_;
};

// The edges, the land beyond them and the river of `level`, under its root `root`, round its ground's relief.
void buildLandscape(Builder& b, GameObject& root, const LevelSpec& level, GameObject& startPoint,
                    std::shared_ptr<const HeightField> ground);

}  // namespace hunt::content
