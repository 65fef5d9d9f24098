#pragma once
// A collision volume on a scene object: a box, a sphere, a capsule (upright, along the object's Y) or ground
// relief (a height field, shared with whoever draws it; see height_field.h), offset
// by `center` in the object's frame, on the object's layer (read at every query, so a layer change counts at
// once). A trigger is a zone, not a surface: bodies pass through it, it raises the trigger-contact hook when
// a collider enters it, and ray queries skip it unless asked (see PhysicsWorld).
//
// The shape is read when the collider's body is built: at the first physics step or query after the collider
// is enabled on an active object, so fields set right after adding it count;
// the shape's fields, `isTrigger` and the Rigidbody's flags may change at any time and count from the next
// physics step (a crouching body's capsule shrinks).
// `navArea` says what the collider is to the navigation bake: ground to walk on, an obstacle carved out of
// the mesh, or nothing (the default, for anything that moves).

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/height_field.h"
#include "platform/engine/math.h"

namespace hunt {

struct PhysicsBody;

class Collider : public Component {
  public:
    enum class Shape : std::uint8_t { Box, Sphere, Capsule, HeightField };
    enum class NavArea : std::uint8_t { None, Walkable, NotWalkable };

    Shape shape = Shape::Box;
    Vec3 center{0.f};     // metres, in the object's frame
    Vec3 size{1.f};       // metres, box edges
    float radius = 0.5f;  // metres, sphere and capsule
    float height = 2.f;   // metres, capsule end to end (at least 2 * radius)
    // The relief of a HeightField shape; it is never changed in place once given (give another instead).
    std::shared_ptr<const HeightField> heightField;
    bool isTrigger = false;
    NavArea navArea = NavArea::None;

    // World-space bounds of the shape at the object's current pose.
    void worldBounds(Vec3& min, Vec3& max) const;
    // Registered with the physics world (enabled on an active object).
    bool inWorld() const { return body_ != nullptr; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    PhysicsBody* body_ = nullptr;  // owned by the physics world
    // Names the collider in the physics world's switched-off pairs; never given to another collider.
    std::uint32_t key_ = nextKey_++;
    static inline std::uint32_t nextKey_ = 1;
};

}  // namespace hunt
