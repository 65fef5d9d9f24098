#pragma once
// A real level scene with its player, for tests of the body and the weapons: the level chosen by index is
// loaded and started, the player's kit is at hand, and helpers put the player somewhere and turn its view.
// Positions are the level's own (the scene lays its levels side by side along x).

#include "content/levels.h"
#include "level/progress.h"
#include "support/content_scenes.h"
#include "view/camera_control.h"

namespace hunt::test {

class LevelPlayer : public ContentScenes {
  protected:
    PlayerMotor* motor = nullptr;
    InputMap* input = nullptr;
    LookController* look = nullptr;
    PlayerVitals* vitals = nullptr;
    CameraControl* camera = nullptr;
    WeaponInventory* inventory = nullptr;
    Vec3 origin{0.f};  // the level's origin in the scene

    // Loads level `index` of mode `mode` (1 or 2) and runs a second of it.
    void play(int index, int mode = 1) {
        UIButtonHandler::levelIndex = index;
        load(mode == 1 ? scene::kMode1Levels : scene::kMode2Levels);
        camera = Camera::main(w.engine())->getComponent<CameraControl>();
        motor = camera->MotorComponent.get();
        input = camera->InputComponent.get();
        look = camera->LookComponent.get();
        vitals = camera->VitalsComponent.get();
        inventory = camera->WeaponInventoryComponent.get();
        const std::string root = "Level" + std::to_string(index + 1) + " ";
        for (GameObject* o : w.engine().allObjects())
            if (o->name().rfind(root, 0) == 0 && !o->transform().parent()) origin = o->transform().position();
        w.seconds(1);
    }
    // Stands the player at the level's (x, z) facing `yawDeg`, and lets it and the view settle.
    void place(float x, float z, float yawDeg = 0.f) {
        motor->Teleport(origin.x + x, origin.z + z);
        look->rotationX = yawDeg;
        look->rotationY = 0.f;
        w.seconds(0.5);
    }
    // The player's feet in the level's frame.
    Vec3 feet() const { return motor->transform().position() - origin; }
    // The height of the level's ground at its (x, z): the relief its "Ground" collider carries.
    float groundAt(float x, float z) {
        for (GameObject* o : w.engine().allObjects()) {
            const Transform* parent = o->transform().parent();
            if (o->name() != "Ground" || !parent || parent->position() != origin) continue;
            if (const Collider* c = o->getComponent<Collider>(); c && c->heightField)
                return c->heightField->heightAt(x, z);
        }
        ADD_FAILURE() << "the level has no ground";
        return 0.f;
    }
    GameObject& named(const std::string& name) {
        GameObject* o = w.engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    CreatureHealth& health(const std::string& name) { return *named(name).getComponent<CreatureHealth>(); }
    // Turns the view onto a world point, from the eye.
    void faceWorld(const Vec3& target) {
        const Vec3 eye = Camera::main(w.engine())->transform().position();
        const Vec3 d = target - eye;
        look->rotationX = yawOf(d);
        look->rotationY = glm::degrees(std::atan2(d.y, glm::length(Vec2{d.x, d.z})));
        w.frames(1);
    }
    // Aims down sights at a world point, waiting for the sights to come up.
    void aimAt(const Vec3& target) {
        input->zoomHold = true;
        for (int i = 0; i < 120 && camera->AimZoomComponent->aimAmount < 1.f; ++i)
            w.frames(1);
        faceWorld(target);
    }
    // Pulls the trigger once and runs the frame of the shot.
    void pull() {
        input->pressFire();
        input->releaseFire();
        w.frames(1);
    }
    WeaponHandler& weapon() { return *inventory->CurrentWeaponHandler; }
    // Where a shot at a creature aims: the middle of its body.
    Vec3 bodyOf(const std::string& name) {
        GameObject& o = named(name);
        const Collider* c = o.getComponent<Collider>();
        return o.transform().transformPoint(c ? c->center : Vec3{0.f});
    }
    void walkFor(double seconds, float strafe = 0.f, float forward = 1.f) {
        input->moveX = strafe;
        input->moveY = forward;
        w.seconds(seconds);
        input->moveX = input->moveY = 0.f;
    }
};

}  // namespace hunt::test
