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
        player->transform().setPosition(Vec3{0.f, 1.f, -15.f});
        player->addComponent<PlayerMotor>();
        GameObject& cam = w->object("Main Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.addComponent<Camera>();
        CameraControl& control = cam.addComponent<CameraControl>();
        control.playerObj = Ref<GameObject>(*player);
        GameObject& mgr = w->object("NPC Manager");
        roster = &mgr.addComponent<NpcRoster>();
    }
    // An NPC at `position` with its weapon, health and agent; `setup` adjusts its fields before it is
    // enabled.
    template <class F>
    AI& npc(const std::string& name, Vec3 position, F setup) {
        GameObject& o = w->object(name);
        o.setActive(false);
        o.transform().setPosition(position);
        o.addComponent<NavMeshAgent>();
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

    std::unique_ptr<World> owned_ = std::make_unique<World>();
    World* w = owned_.get();
    GameObject* player = nullptr;
    NpcRoster* roster = nullptr;
};

}  // namespace hunt::test
