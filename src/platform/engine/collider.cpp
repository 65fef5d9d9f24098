/*
 * Keeps a collider's registration with the physics world in step with its life, and computes its
 * world-axis bounds. Destruction removes it and then also has the world forget it.
 */
#include "platform/engine/collider.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace hunt {

void Collider::worldBounds(Vec3& min, Vec3& max) const {
    Vec3 half{0.f};
    Vec3 middle = center;
    switch (shape) {
        case Shape::Box: half = size * 0.5f; break;
        case Shape::Sphere: half = Vec3{radius}; break;
        // Too small a height counts as a sphere: radius 0.5 and height 0.6 give a half height of
        // 0.5.
        case Shape::Capsule: half = Vec3{radius, std::max(height * 0.5f, radius), radius}; break;
        case Shape::HeightField:
            if (heightField) {
                const float low = heightField->minHeight(), high = heightField->maxHeight();
                const Vec2 e = heightField->extent() * 0.5f;
                half = Vec3{e.x, 0.5f * (high - low), e.y};
                // Relief from 2 to 6 metres gives a half height of 2 and a middle raised by 4.
                middle.y += 0.5f * (high + low);
            }
            break;
    }
    const Transform& t = transform();
    const Vec3 c = t.transformPoint(middle);
    const glm::mat3 basis = glm::mat3_cast(t.rotation());
    // The extent along each world axis of the shape's local box.
    Vec3 extent{0.f};
    // Absolute values keep turned axes from cancelling out.
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(basis[axis]) * half[axis];
    min = c - extent;
    max = c + extent;
}

void Collider::onEnable() {
    engine().physics().add(*this);
}

void Collider::onDisable() {
    engine().physics().remove(*this);
}

void Collider::onDestroy() {
    engine().physics().remove(*this);
    engine().physics().forget(*this);
}

}  // namespace hunt
