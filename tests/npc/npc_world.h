#pragma once
// A patch of baked ground for NPCs (40 m square at height 0), a main camera whose controller names the
// player, the "NPC Manager" roster, and a helper that makes an armed NPC.

#include <memory>
#include <string>

#include "npc/ai.h"
#include "platform/engine.h"
#include "support/world.h"
#include "view/camera_control.h"

namespace hunt::test {

class NpcTest : public ::testing::Test {
  protected:
    void SetUp() override { build(); }
    // A new world, for the next case of a table.
    void fresh() {
        owned_ = std::make_unique<World>();
        w = owned_.get();
        build();
    }
    void build() {
        GameObject& ground = w->object("Ground");
        ground.transform().setPosition(Vec3{0.f, -0.5f, 0.f});
        Collider& g = ground.addComponent<Collider>();
        g.size = Vec3{40.f, 1.f, 40.f};
        g.navArea = Collider::NavArea::Walkable;
        ASSERT_TRUE(w->engine().navigation().bake());
        player = &w->object("Player");
        player->transform().setPosition(Vec3{0.f, 0.f, -15.f});
        player->addComponent<PlayerMotor>();
        GameObject& cam = w->object("Main Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.addComponent<Camera>();
        CameraControl& control = cam.addComponent<CameraControl>();
        control.playerObj = Ref<GameObject>(*player);
        GameObject& mgr = w->object("NPC Manager");
        roster = &mgr.addComponent<NpcRoster>();
    }
    // An NPC at `position` with its agent, body, weapon and health; `setup` adjusts its fields before it is
    // enabled.
    template <class F>
    AI& npc(const std::string& name, Vec3 position, F setup) {
        GameObject& o = w->object(name);
        o.setActive(false);
        o.transform().setPosition(position);
        o.addComponent<NavMeshAgent>();
        Collider& body = o.addComponent<Collider>();
        body.shape = Collider::Shape::Capsule;
        body.radius = 0.4f;
        body.height = 1.8f;
        body.center = Vec3{0.f, 0.9f, 0.f};
        o.addComponent<NpcWeapon>();
        o.addComponent<CreatureHealth>();
        AI& ai = o.addComponent<AI>();
        setup(ai);
        o.setActive(true);
        return ai;
    }
    AI& npc(const std::string& name, Vec3 position) {
        return npc(name, position, [](AI&) {});
    }
    // The player's body as NPCs see and shoot it: a capsule collider (standing on the player's position)
    // that the motor names, and the vitals that take the hits.
    PlayerVitals& givePlayerBody() {
        Collider& capsule = player->addComponent<Collider>();
        capsule.shape = Collider::Shape::Capsule;
        capsule.radius = 0.4f;
        capsule.height = 2.f;
        capsule.center = Vec3{0.f, 1.f, 0.f};
        player->getComponent<PlayerMotor>()->capsule = Ref<Collider>(capsule);
        return player->addComponent<PlayerVitals>();
    }
    PlayerMotor& motor() { return *player->getComponent<PlayerMotor>(); }

    std::unique_ptr<World> owned_ = std::make_unique<World>();
    World* w = owned_.get();
    GameObject* player = nullptr;
    NpcRoster* roster = nullptr;
};

}  // namespace hunt::test
