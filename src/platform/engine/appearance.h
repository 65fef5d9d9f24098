#pragma once
// How a visible object looks to a renderer: a simple shape and its colours. Headless nothing reads it; the
// desktop window draws every active object that carries one, and every solid collider without one in a plain
// fallback colour.
//
// The figure stands on the object's origin, turned with the object: `size` is its extent in metres (x across,
// y up, z along the object's forward), offset by `center`. A FromCollider shape draws the object's collider
// itself, at the collider's size.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/render_settings.h"

namespace hunt {

class Appearance : public Component {
  public:
    enum class Shape : std::uint8_t {
        FromCollider,  // the collider's box, sphere or capsule
        Box,
        Rock,       // a rough boulder
        Conifer,    // a trunk under a cone crown (the accent colour)
        Broadleaf,  // a trunk under a round crown (the accent colour)
        Log,        // a trunk lying along x
        Fence,      // posts and two rails along its longer side
        Quadruped,  // an animal facing +z: body, neck and head, four legs (head and legs in the accent)
        Person,     // an upright figure: legs, body, arms and head
        Rifle,      // a weapon held in front of the view
        Bow,
        Zone,   // a marked area: a translucent floor with posts at its corners
        Ridge,  // a bank of rough rocks along its longer side
    };
    // What sets an animal apart beyond its colours and size.
    enum class Feature : std::uint8_t { None, Antlers, Tusks, Trunk, Mane, Horns };
    enum class Pattern : std::uint8_t { Plain, Stripes, Spots };

    Shape shape = Shape::FromCollider;
    Color color{0.62f, 0.6f, 0.58f, 1.f};
    Color accent{0.3f, 0.28f, 0.26f, 1.f};
    Pattern pattern = Pattern::Plain;
    Feature feature = Feature::None;
    Vec3 size{1.f};      // metres
    Vec3 center{0.f};    // metres, in the object's frame
    bool lying = false;  // drawn on its side, as a body that fell
};

}  // namespace hunt
