#pragma once
// How a visible object looks to a renderer: a simple shape and its colours. Headless nothing reads it; the
// desktop window draws every active object that carries one, and every solid collider without one in a plain
// fallback colour.
//
// The figure stands on the object's origin, turned with the object: `size` is its extent in metres (x across,
// y up, z along the object's forward), offset by `center`. A FromCollider shape draws the object's collider
// itself, at the collider's size.

#include <cmath>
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

    // A four-legged body's build, in fractions of its size (lengths up of the height, thicknesses of the
    // width, places along of the length): what sets a boar's short legs and low head apart from a deer's.
    struct Build {
        float legs = 0.45f;         // leg length, of the height
        float girth = 0.36f;        // the body's depth, of the height
        float legWidth = 0.18f;     // of the width
        float headHeight = 0.88f;   // the head's centre, of the height
        float headForward = 0.47f;  // the head's centre, of the length ahead of the middle
        float headSize = 1.f;       // times the head's own size
        float tail = 0.26f;         // of the height
        bool hump = false;          // a hump over the shoulders (a bear's)
    };
    // What a procedural animator sets each frame and a renderer draws; all zero stands still. A figure
    // nothing animates keeps the default.
    struct Pose {
        bool driven = false;   // an animator sets this pose (and the fall at death)
        float stride = 0.f;    // radians of the walk cycle, on with the distance walked
        float swing = 0.f;     // 0 (legs still) to 1 (a full stride), with the speed
        float headDown = 0.f;  // 0 to 1: the head down to graze
        float leanDeg = 0.f;   // degrees of roll into a turn, positive to the right
        float fall = 0.f;      // 0 standing to 1 on its side (a death)
        float flinch = 0.f;    // 0 to 1, a hit's jolt as it fades
        float aim = 0.f;       // a person's rifle: 0 carried, 1 at the shoulder
        float recoil = 0.f;    // 0 to 1, a shot's kick as it fades

        static constexpr float kLegSwingDeg = 30.f;  // a leg's reach either way at a full stride
        // Degrees a leg is swung forward of straight down: legs 0 to 3 are front left, front right, back
        // left, back right (a person's 0 and 1 are the left and right leg); diagonal pairs move together.
        float legSwingDeg(int leg) const {
            const bool pair = leg == 0 || leg == 3;
            return swing * kLegSwingDeg * std::sin(stride + (pair ? 0.f : 3.14159265f));
        }
    };

    Shape shape = Shape::FromCollider;
    Color color{0.62f, 0.6f, 0.58f, 1.f};
    Color accent{0.3f, 0.28f, 0.26f, 1.f};
    Pattern pattern = Pattern::Plain;
    Feature feature = Feature::None;
    Vec3 size{1.f};      // metres
    Vec3 center{0.f};    // metres, in the object's frame
    bool lying = false;  // drawn on its side, as a body that fell
    Build build;
    Pose pose;
};

}  // namespace hunt
