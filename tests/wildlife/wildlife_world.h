#pragma once
// A patch of baked ground for the animals: 40 m square at height 0, optionally with a thin wall across the
// middle (x from -0.1 to 0.1, z from -8 to 8), and helpers for waypoint markers and agents.

#include <memory>
#include <string>

#include "platform/engine.h"
#include "support/world.h"

namespace hunt::test {

class WildlifeTest : public ::testing::Test {
  protected:
    void bake(bool wall = false) {
        GameObject& ground = w->object("Ground");
        ground.transform().setPosition(Vec3{0.f, -0.5f, 0.f});
        Collider& g = ground.addComponent<Collider>();
        g.size = Vec3{40.f, 1.f, 40.f};
        g.navArea = Collider::NavArea::Walkable;
        if (wall) {
            GameObject& o = w->object("Wall");
            o.transform().setPosition(Vec3{0.f, 1.f, 0.f});
            Collider& c = o.addComponent<Collider>();
            c.size = Vec3{0.2f, 2.f, 16.f};
            c.navArea = Collider::NavArea::NotWalkable;
        }
        ASSERT_TRUE(w->engine().navigation().bake());
    }
    void SetUp() override { bake(); }
    // A new world on new ground, for the next case of a table.
    void fresh(bool wall = false) {
        owned_.reset();
        owned_ = std::make_unique<World>();
        w = owned_.get();
        bake(wall);
    }

    GameObject& waypoint(const std::string& name, Vec3 position) {
        GameObject& o = w->object(name);
        o.setTag("WayPoint");
        o.transform().setPosition(position);
        return o;
    }
    // An object standing at `position` with a navigation agent.
    NavMeshAgent& animal(const std::string& name, Vec3 position, float speed = 4.f) {
        GameObject& o = w->object(name);
        o.transform().setPosition(position);
        NavMeshAgent& agent = o.addComponent<NavMeshAgent>();
        agent.speed = speed;
        agent.acceleration = 20.f;
        return agent;
    }
    static Vec3 flat(Vec3 v) { return Vec3{v.x, 0.f, v.z}; }
    static float flatDistance(Vec3 a, Vec3 b) { return glm::distance(flat(a), flat(b)); }

    std::unique_ptr<World> owned_ = std::make_unique<World>();
    World* w = owned_.get();
};

}  // namespace hunt::test
