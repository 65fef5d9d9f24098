/*
 * Builds a figure out of scaled, turned and coloured unit meshes, from an Appearance or straight
 * from a Collider. figureParts picks a builder by shape; the builder appends parts through
 * Parts::add in an upright frame with the feet at the origin, and figureParts then moves those new
 * parts by the figure's centre and its fall, lean or flinch. The output vector may already hold
 * other figures, so code that adjusts parts afterwards remembers the size at its start and touches
 * just the indices from there on. drawnWhole is a separate question, answered by walking the
 * transform tree.
 */
#include "window/figures.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/kit.h"

namespace hunt::window {

namespace {

using Shape = Appearance::Shape;
using Feature = Appearance::Feature;
using Pattern = Appearance::Pattern;

constexpr Color kBone{0.82f, 0.76f, 0.64f, 1.f};
constexpr Color kIvory{0.93f, 0.9f, 0.82f, 1.f};

// Scales the colour channels and leaves alpha alone, so a see-through colour stays as see-through.
// A factor above 1 lightens, as broadleaf does with 1.08.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The rightmost factor acts first: scale, then turn, then move. So `size` is measured along the
// mesh's own axes before the turn; a cylinder's length goes in y even when the part ends up lying
// along x or z.
glm::mat4 placeMatrix(Vec3 centre, Vec3 size, Vec3 eulerDeg = Vec3{0.f}) {
    return glm::translate(glm::mat4(1.f), centre) * glm::mat4_cast(euler(eulerDeg)) *
           glm::scale(glm::mat4(1.f), size);
}

// Collects the parts of one figure in the figure's own frame (its foot on the origin, facing +z).
struct Parts {
    // The caller's vector, held by reference. Growing it can move its elements, so the builders
    // keep indices into it and not pointers.
    std::vector<FigurePart>& out;
    const Appearance* look;

    void add(Mesh mesh, Vec3 centre, Vec3 size, Color color, Vec3 eulerDeg = Vec3{0.f},
             bool patterned = false) {
        FigurePart p;
        p.mesh = mesh;
        p.local = placeMatrix(centre, size, eulerDeg);
        p.color = color;
        // Without a `look`, as for bare colliders, a part stays plain whatever the caller asks.
        // Parts such as antlers, hands and posts leave `patterned` false and keep one colour on a
        // patterned figure.
        if (patterned && look) {
            p.pattern = look->pattern;
            p.patternColor = look->accent;
            p.patternScale = size;
        }
        out.push_back(p);
    }
};

// A limb hung from `pivot`, `length` long and swung forward by `swingDeg` (and out by `rollDeg`).
void limb(Parts& p, Mesh mesh, Vec3 pivot, float length, Vec3 thickness, Color color, float swingDeg,
          float rollDeg = 0.f, bool patterned = false) {
    // A negative turn about x carries the hanging end towards +z, which is why the swing changes
    // sign. The centre is half a length from the pivot along the turned limb, so the top stays on
    // the pivot: at a swing of 90 degrees a limb of length 1 has its centre 0.5 in front of it.
    const Vec3 turn{-swingDeg, 0.f, rollDeg};
    const Vec3 centre = pivot + euler(turn) * Vec3{0.f, -0.5f * length, 0.f};
    // The y of `thickness` is ignored and replaced by `length`; callers pass 0 there.
    p.add(mesh, centre, {thickness.x, length, thickness.z}, color, turn, patterned);
}

// Lays out a four-legged animal from the ground up: legs, body, neck, head, tail, then what the
// head carries. Most measures are fractions of the width w, height h and length l, so one layout
// serves animals of different sizes.
void quadruped(Parts& p, const Appearance& a) {
    const float w = a.size.x;
    const float h = a.size.y;
    const float l = a.size.z;
    const Appearance::Build& b = a.build;
    const Appearance::Pose& pose = a.pose;
    const bool striped = a.pattern != Pattern::Plain;
    const Color body = a.color;
    // Head and legs take the accent (a sheep's black face), unless the accent is for a mane or stripes.
    const bool accentLimbs = !striped && a.feature != Feature::Mane;
    const Color limbs = accentLimbs ? a.accent : body;
    const float legLength = b.legs * h;
    // The floor of 0.06 is in metres and not a share of the width, so a small animal's legs stay
    // thick enough to see.
    const float legWidth = std::max(0.06f, b.legWidth * w);
    const float girth = b.girth * h;
    // The body is `girth` tall, so its underside lies 0.11 girth below the top of the legs (0.5 -
    // 0.39), and the legs sink into it without a gap.
    const float bodyY = legLength + 0.39f * girth;
    p.add(Mesh::Sphere, {0.f, bodyY, 0.f}, {w, girth, 0.78f * l}, body, {}, true);
    if (b.hump)
        p.add(Mesh::Sphere, {0.f, bodyY + 0.36f * girth, 0.2f * l}, {0.8f * w, 0.6f * girth, 0.36f * l}, body,
              {}, true);
    // The legs hang from the body's underside and swing about there, diagonal pairs together.
    const float hipY = legLength + 0.04f * h;
    // The legs are numbered front then back, and -x before +x within each pair: 0 and 1 in front,
    // 2 and 3 behind. legSwingDeg takes this number, so changing the order of the loops changes
    // the gait.
    int leg = 0;
    for (const float z : {0.3f * l, -0.3f * l}) {
        for (const float x : {-0.28f * w, 0.28f * w})
            limb(p, Mesh::Cylinder, {x, hipY, z}, hipY, {legWidth, 0.f, legWidth}, limbs,
                 pose.legSwingDeg(leg++), 0.f, true);
    }
    // The neck runs from the shoulders to the head; grazing swings the head down and forward to the ground.
    const Vec3 shoulder{0.f, bodyY + 0.25f * girth, 0.3f * l};
    const Vec3 headUp{0.f, b.headHeight * h, b.headForward * l};
    const Vec3 headGrazing{0.f, std::max(0.12f * h, 0.5f * legLength), 0.56f * l};
    // A straight blend: headDown 0 gives the raised head, 1 the grazing one and 0.5 the point
    // halfway. The neck is worked out from the result, so it follows the head at every value
    // between.
    const Vec3 head = headUp + (headGrazing - headUp) * pose.headDown;
    const Vec3 neck = head - shoulder;
    // The angle from straight up towards +z, which is what a turn about x needs to lay the box
    // along the neck. A neck going equally up and forward, y 1 and z 1, gives 45 degrees.
    const float neckPitch = glm::degrees(std::atan2(neck.z, neck.y));
    p.add(Mesh::Cube, shoulder + neck * 0.5f, {0.36f * w, glm::length(neck) + 0.1f * h, 0.14f * l}, body,
          {neckPitch, 0.f, 0.f}, true);
    const float hs = b.headSize;
    p.add(Mesh::Sphere, head, {0.42f * w * hs, 0.2f * h * hs, 0.3f * l * hs}, limbs,
          {40.f * pose.headDown, 0.f, 0.f}, true);
    p.add(Mesh::Cylinder, {0.f, bodyY + 0.22f * girth, -0.42f * l},
          {0.05f * w + 0.03f, b.tail * h, 0.05f * w + 0.03f}, limbs, {-40.f, 0.f, 0.f});
    // What the head carries goes where the head goes: the features below are laid out for a head at its
    // default place, and moved by the difference.
    const Vec3 headShift = head - Vec3{0.f, 0.88f * h, 0.47f * l};
    const std::size_t firstFeature = p.out.size();
    const float headTop = 0.97f * h;
    switch (a.feature) {
        case Feature::Antlers:
            // The sign s mirrors each piece to the other side. A roll of -s * 28 tips the top
            // outwards on both sides; the long piece leans back by 15 degrees and the short one
            // forward by 25.
            for (const float s : {-1.f, 1.f}) {
                p.add(Mesh::Cylinder, {s * 0.14f * w, headTop + 0.14f * h, 0.44f * l},
                      {0.035f * h, 0.3f * h, 0.035f * h}, kBone, {-15.f, 0.f, -s * 28.f});
                p.add(Mesh::Cylinder, {s * 0.26f * w, headTop + 0.24f * h, 0.5f * l},
                      {0.03f * h, 0.16f * h, 0.03f * h}, kBone, {25.f, 0.f, -s * 10.f});
            }
            break;
        case Feature::Tusks:
            for (const float s : {-1.f, 1.f})
                p.add(Mesh::Cone, {s * 0.12f * w, 0.83f * h, 0.6f * l}, {0.05f * h, 0.14f * h, 0.05f * h},
                      kIvory, {-60.f, 0.f, 0.f});
            break;
        case Feature::Trunk:
            p.add(Mesh::Cylinder, {0.f, 0.68f * h, 0.62f * l}, {0.13f * w, 0.42f * h, 0.13f * w}, limbs,
                  {12.f, 0.f, 0.f});
            for (const float s : {-1.f, 1.f})
                p.add(Mesh::Sphere, {s * 0.3f * w, 0.86f * h, 0.42f * l}, {0.08f * w, 0.34f * h, 0.26f * l},
                      shade(limbs, 0.9f));
            for (const float s : {-1.f, 1.f})
                p.add(Mesh::Cone, {s * 0.1f * w, 0.72f * h, 0.66f * l}, {0.06f * h, 0.16f * h, 0.06f * h},
                      kIvory, {-70.f, 0.f, 0.f});
            break;
        case Feature::Mane:
            // With a pattern the mane is a thin slab standing along the neck; on a plain animal it
            // is a wide ball around it. Both take the accent, which is why the limbs do not use it
            // for a maned animal.
            if (striped)
                p.add(Mesh::Cube, {0.f, 0.84f * h, 0.33f * l}, {0.12f * w, 0.32f * h, 0.1f * l}, a.accent,
                      {35.f, 0.f, 0.f});
            else
                p.add(Mesh::Sphere, {0.f, 0.85f * h, 0.4f * l}, {0.85f * w, 0.38f * h, 0.24f * l}, a.accent);
            break;
        case Feature::Horns:
            for (const float s : {-1.f, 1.f})
                p.add(Mesh::Sphere, {s * 0.2f * w, 0.92f * h, 0.45f * l}, {0.14f * w, 0.12f * h, 0.12f * l},
                      shade(kBone, 0.8f));
            break;
        case Feature::None: break;
    }
    // Multiplying from the left moves the finished part in the figure's frame; from the right, the
    // shift would be turned and scaled by the part's own matrix.
    for (std::size_t i = firstFeature; i < p.out.size(); ++i)
        p.out[i].local = glm::translate(glm::mat4(1.f), headShift) * p.out[i].local;
}

// The pieces stack without gaps: legs from 0 to 0.47 h, trunk from 0.47 to 0.8 h, and the head's
// ball from 0.8 to 0.94 h. Changing one height means moving its neighbours.
void person(Parts& p, const Appearance& a) {
    const float w = a.size.x;
    const float h = a.size.y;
    const float d = a.size.z;
    const Appearance::Pose& pose = a.pose;
    const Color legs = shade(a.color, 0.7f);
    int leg = 0;
    for (const float s : {-1.f, 1.f})
        limb(p, Mesh::Cube, {s * 0.24f * w, 0.47f * h, 0.f}, 0.47f * h, {0.4f * w, 0.f, 0.8f * d}, legs,
             pose.legSwingDeg(leg++));
    p.add(Mesh::Cube, {0.f, 0.635f * h, 0.f}, {w, 0.33f * h, d}, a.color);
    // The arms swing against the legs while he walks; with a rifle up both reach forward to it, the right
    // hand on the grip, the left under the fore-end.
    for (const float s : {-1.f, 1.f}) {
        // Each arm takes the opposite of the leg on its own side at 0.8 of its swing: a leg at 25
        // degrees gives an arm at -20. At aim 0.5 the right arm, reaching for 60, stands at -20 +
        // 80 * 0.5 = 20, and at aim 1 nothing of the walk is left.
        const float walking = -pose.legSwingDeg(s < 0.f ? 0 : 1) * 0.8f;
        const float reach = s > 0.f ? 60.f : 80.f;
        const float swing = walking + (reach - walking) * pose.aim + 10.f * pose.recoil;
        // The roll grows with the aim and has the opposite sign to the arm's side, so both hands
        // come inwards to meet on the rifle.
        limb(p, Mesh::Cube, {s * 0.62f * w, 0.79f * h, 0.f}, 0.34f * h, {0.22f * w, 0.f, 0.7f * d}, a.color,
             swing, -s * 12.f * pose.aim);
    }
    p.add(Mesh::Sphere, {0.f, 0.87f * h, 0.f}, {0.14f * h, 0.14f * h, 0.14f * h}, a.accent);
}

void rifle(Parts& p, const Appearance& a) {
    // Seen from behind the shoulder: the stock's end stays out of view, the receiver, scope and barrel in it.
    const std::size_t first = p.out.size();
    const float w = a.size.x;
    const float h = a.size.y;
    const float l = a.size.z;
    p.add(Mesh::Cube, {0.f, -0.25f * h, -0.3f * l}, {w, 0.9f * h, 0.2f * l}, a.color);
    p.add(Mesh::Cube, {0.f, 0.05f * h, -0.08f * l}, {0.9f * w, 0.7f * h, 0.26f * l}, a.accent);
    p.add(Mesh::Cube, {0.f, -0.08f * h, 0.17f * l}, {0.8f * w, 0.5f * h, 0.26f * l}, a.color);
    // The cylinder's length sits in y and the 90 degree turn about x lays it along z, the way the
    // rifle points.
    p.add(Mesh::Cylinder, {0.f, 0.12f * h, 0.36f * l}, {0.32f * w, 0.44f * l, 0.32f * w}, a.accent,
          {90.f, 0.f, 0.f});
    p.add(Mesh::Cylinder, {0.f, 0.62f * h, -0.06f * l}, {0.5f * w, 0.3f * l, 0.5f * w}, a.accent,
          {90.f, 0.f, 0.f});
    // In a man's hands (an animated rifle): carried at the hip muzzle down, or up at the shoulder and level,
    // kicked back and up by a shot.
    if (!a.pose.driven) return;
    const Appearance::Pose& pose = a.pose;
    // These offsets are in metres and do not grow with the rifle's size.
    const Vec3 offset = Vec3{-0.15f, 0.33f, 0.12f} * pose.aim + Vec3{0.f, 0.f, -0.08f} * pose.recoil;
    // A positive pitch turns +z downwards. Carried at aim 0 the rifle points 40 degrees down, at
    // aim 1 it is level, and a full recoil then gives -8, muzzle up.
    const float pitch = 40.f * (1.f - pose.aim) - 8.f * pose.recoil;
    const glm::mat4 held = glm::translate(glm::mat4(1.f), offset) * glm::mat4_cast(euler(pitch, 0.f, 0.f));
    for (std::size_t i = first; i < p.out.size(); ++i)
        p.out[i].local = held * p.out[i].local;
}

void bow(Parts& p, const Appearance& a) {
    const float w = a.size.x;
    const float h = a.size.y;
    const float depth = a.size.z;
    // The limbs bend forward along an arc; the string joins their tips behind the grip.
    const int segments = 8;
    Vec3 previous{0.f};
    // Nine points make eight segments; the first point just fills `previous`. The arc reaches
    // `depth` at the grip (t = 0) and comes back to 0 at both tips, where the string runs: at t =
    // -0.5 the point is 0.25 h below the middle and 0.75 depth forward.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments * 2.f - 1.f;  // -1 bottom .. 1 top
        const Vec3 point{0.f, 0.5f * h * t, depth * (1.f - t * t)};
        if (i > 0) {
            const Vec3 mid = (point + previous) * 0.5f;
            const Vec3 along = point - previous;
            const float pitch = glm::degrees(std::atan2(along.z, along.y));
            // Each piece is 5 percent longer than its chord, so neighbours overlap where they meet
            // at an angle.
            p.add(Mesh::Cylinder, mid, {w, glm::length(along) * 1.05f, w}, a.color, {pitch, 0.f, 0.f});
        }
        previous = point;
    }
    p.add(Mesh::Cube, {0.f, 0.f, depth}, {1.6f * w, 0.14f * h, 1.6f * w}, shade(a.color, 0.6f));
    p.add(Mesh::Cylinder, {0.f, 0.f, 0.f}, {0.12f * w, h, 0.12f * w}, a.accent);
    p.add(Mesh::Cylinder, {0.f, 0.f, 0.5f * depth}, {0.3f * w, 1.6f * depth, 0.3f * w}, shade(a.color, 0.8f),
          {90.f, 0.f, 0.f});
}

void conifer(Parts& p, const Appearance& a) {
    const Vec3 s = a.size;
    const float trunk = std::min(s.x, s.z) * 0.4f;
    p.add(Mesh::Cylinder, {0.f, 0.175f * s.y, 0.f}, {trunk, 0.35f * s.y, trunk}, a.color);
    // Each cone is 0.35 of the height tall, so the tiers span 0.25 to 0.6, 0.45 to 0.8 and 0.62 to
    // 0.97 and overlap. The trunk ends at 0.35, inside the lowest. The crown's width follows the
    // height; x and z of the size set just the trunk.
    const float tiers[3][2] = {{0.25f, 0.24f}, {0.45f, 0.19f}, {0.62f, 0.14f}};  // base height, radius
    for (const auto& t : tiers) {
        const float r = t[1] * s.y;
        p.add(Mesh::Cone, {0.f, (t[0] + 0.175f) * s.y, 0.f}, {2.f * r, 0.35f * s.y, 2.f * r}, a.accent);
    }
}

void broadleaf(Parts& p, const Appearance& a) {
    const Vec3 s = a.size;
    const float trunk = std::min(s.x, s.z) * 0.35f;
    p.add(Mesh::Cylinder, {0.f, 0.3f * s.y, 0.f}, {trunk, 0.6f * s.y, trunk}, a.color);
    // The main ball starts at 0.51 of the height and the trunk ends at 0.6, so the trunk's top is
    // hidden. The two smaller balls are off centre and shaded differently to break up the outline.
    p.add(Mesh::Sphere, {0.f, 0.72f * s.y, 0.f}, {0.6f * s.y, 0.42f * s.y, 0.6f * s.y}, a.accent);
    p.add(Mesh::Sphere, {0.18f * s.y, 0.62f * s.y, 0.1f * s.y}, {0.36f * s.y, 0.3f * s.y, 0.36f * s.y},
          shade(a.accent, 0.9f));
    p.add(Mesh::Sphere, {-0.16f * s.y, 0.66f * s.y, -0.12f * s.y}, {0.34f * s.y, 0.28f * s.y, 0.34f * s.y},
          shade(a.accent, 1.08f));
}

void fence(Parts& p, const Appearance& a) {
    const Vec3 s = a.size;
    const bool alongX = s.x >= s.z;
    const float length = alongX ? s.x : s.z;
    // Rounding down keeps posts at least 2.5 m apart on longer fences: 12 m gives 4 + 1 = 5 posts,
    // 3 m apart. The minimum of two puts a post at each end of a short fence and keeps `posts - 1`
    // below from being zero.
    const int posts = std::max(2, static_cast<int>(length / 2.5f) + 1);
    const auto at = [&](float along, float y) { return alongX ? Vec3{along, y, 0.f} : Vec3{0.f, y, along}; };
    for (int i = 0; i < posts; ++i) {
        const float along = -0.5f * length + length * static_cast<float>(i) / static_cast<float>(posts - 1);
        p.add(Mesh::Cube, at(along, 0.5f * s.y), {0.14f, s.y, 0.14f}, a.color);
    }
    const Vec3 rail = alongX ? Vec3{length, 0.1f, 0.06f} : Vec3{0.06f, 0.1f, length};
    for (const float y : {0.45f, 0.85f})
        p.add(Mesh::Cube, at(0.f, y * s.y), rail, a.accent);
}

void zone(Parts& p, const Appearance& a) {
    const Vec3 s = a.size;
    p.add(Mesh::Cube, {0.f, 0.03f, 0.f}, {s.x, 0.06f, s.z}, a.color);
    // The ground slab keeps the alpha of its colour, but posts and tape are made opaque even when
    // the accent is see-through.
    const Color post{a.accent.r, a.accent.g, a.accent.b, 1.f};
    for (const float x : {-0.5f * s.x, 0.5f * s.x}) {
        for (const float z : {-0.5f * s.z, 0.5f * s.z})
            p.add(Mesh::Cylinder, {x, 0.6f, z}, {0.12f, 1.2f, 0.12f}, post);
    }
    // A tape between the posts marks the edge a fleeing prey must not reach.
    p.add(Mesh::Cube, {0.f, 1.f, -0.5f * s.z}, {s.x, 0.06f, 0.03f}, post);
    p.add(Mesh::Cube, {0.f, 1.f, 0.5f * s.z}, {s.x, 0.06f, 0.03f}, post);
    p.add(Mesh::Cube, {-0.5f * s.x, 1.f, 0.f}, {0.03f, 0.06f, s.z}, post);
    p.add(Mesh::Cube, {0.5f * s.x, 1.f, 0.f}, {0.03f, 0.06f, s.z}, post);
}

void ridge(Parts& p, const Appearance& a) {
    const Vec3 s = a.size;
    const bool alongX = s.x >= s.z;
    const float length = alongX ? s.x : s.z;
    const float depth = alongX ? s.z : s.x;
    // One rock for each full 4 m and at least one, so the division below has no zero. A 10 m bank
    // gets two rocks with a step of 5, centred at -2.5 and 2.5; each is 7.5 long, so they overlap
    // and leave no opening.
    const int rocks = std::max(1, static_cast<int>(length / 4.f));
    const float step = length / static_cast<float>(rocks);
    for (int i = 0; i < rocks; ++i) {
        // Sizes and turns that vary along the bank without any random numbers: the same ridge every frame.
        const float k = static_cast<float>(i);
        const float tall = s.y * (0.85f + 0.3f * (0.5f + 0.5f * std::sin(k * 2.1f)));
        const float along = -0.5f * length + step * (k + 0.5f);
        const Vec3 size{step * 1.5f, tall, depth * (1.6f + 0.4f * std::sin(k * 1.3f))};
        const Vec3 centre = alongX ? Vec3{along, 0.42f * tall, 0.f} : Vec3{0.f, 0.42f * tall, along};
        // A rock is sized with its x along the bank, so a bank along z needs the extra 90 degrees.
        // The sine then turns each rock by up to 14 degrees either way.
        const float yaw = (alongX ? 0.f : 90.f) + 14.f * std::sin(k * 3.7f);
        p.add(Mesh::Rock, centre, size, i % 2 ? a.color : shade(a.color, 0.9f), {0.f, yaw, 0.f}, true);
    }
}

// Looks through the whole subtree but not at `t` itself; the caller checks that where it matters.
bool dressedBelow(const Transform& t) {
    for (const Transform* child : t.children()) {
        if (child->gameObject().getComponent<Appearance>() || dressedBelow(*child)) return true;
    }
    return false;
}

}  // namespace

bool drawnWhole(const GameObject& o) {
    // Starts at the object itself and climbs to the root, so one Appearance high up covers all the
    // colliders under it.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (t->gameObject().getComponent<Appearance>()) return true;
    }
    if (dressedBelow(o.transform())) return true;
    const Transform* parent = o.transform().parent();
    // A hit box may sit beside the dressed object instead of above or below it, so its parent's
    // other children count too. Other colliders do not get this, or a bare one would vanish for
    // having a dressed sibling.
    return o.getComponent<HitBox>() && parent && dressedBelow(*parent);
}

void colliderParts(const Collider& c, Color color, std::vector<FigurePart>& out) {
    Parts p{out, nullptr};
    switch (c.shape) {
        case Collider::Shape::Box: p.add(Mesh::Cube, c.center, c.size, color); break;
        case Collider::Shape::Sphere: p.add(Mesh::Sphere, c.center, Vec3{2.f * c.radius}, color); break;
        case Collider::Shape::Capsule: {
            const float d = 2.f * c.radius;
            // The height includes both round ends. Height 2 and radius 0.3 give a straight part of
            // 1.4 with balls centred 0.7 above and below, 2 in all. A height below the diameter
            // gives 0, and the shape becomes a ball.
            const float straight = std::max(0.f, c.height - d);
            p.add(Mesh::Cylinder, c.center, {d, straight, d}, color);
            p.add(Mesh::Sphere, c.center + Vec3{0.f, straight * 0.5f, 0.f}, Vec3{d}, color);
            p.add(Mesh::Sphere, c.center - Vec3{0.f, straight * 0.5f, 0.f}, Vec3{d}, color);
            break;
        }
        case Collider::Shape::HeightField: break;  // a mesh of its own: see relief_mesh.h
    }
}

void figureParts(const Appearance& a, const Collider* collider, std::vector<FigurePart>& out, bool fallen) {
    const std::size_t first = out.size();
    Parts p{out, &a};
    const Vec3 s = a.size;
    switch (a.shape) {
        case Shape::FromCollider:
            if (collider) {
                colliderParts(*collider, a.color, out);
                // colliderParts works without an Appearance and leaves its parts plain, so the
                // pattern is put on here. With no collider nothing is appended.
                for (std::size_t i = first; i < out.size(); ++i) {
                    out[i].pattern = a.pattern;
                    out[i].patternColor = a.accent;
                }
            }
            break;
        case Shape::Box: p.add(Mesh::Cube, {0.f, 0.5f * s.y, 0.f}, s, a.color, {}, true); break;
        case Shape::Rock: p.add(Mesh::Rock, {0.f, 0.46f * s.y, 0.f}, s * 1.04f, a.color, {}, true); break;
        case Shape::Conifer: conifer(p, a); break;
        case Shape::Broadleaf: broadleaf(p, a); break;
        case Shape::Log:
            // Size x is the log's length: it goes in the cylinder's y, and the 90 degree roll lays
            // it along x. Half of size y lifts it to rest on the ground.
            p.add(Mesh::Cylinder, {0.f, 0.5f * s.y, 0.f}, {s.y, s.x, s.z}, a.color, {0.f, 0.f, 90.f});
            break;
        case Shape::Fence: fence(p, a); break;
        case Shape::Quadruped: quadruped(p, a); break;
        case Shape::Person: person(p, a); break;
        case Shape::Rifle: rifle(p, a); break;
        case Shape::Bow: bow(p, a); break;
        case Shape::Zone: zone(p, a); break;
        case Shape::Ridge: ridge(p, a); break;
    }
    // These parts are already placed by the collider's own centre, so the Appearance's centre,
    // fall and lean are not applied to them.
    if (a.shape == Shape::FromCollider) return;
    glm::mat4 frame = glm::translate(glm::mat4(1.f), a.center);
    const Appearance::Pose& pose = a.pose;
    // An animated figure falls as its pose says; one that nothing animates lies down at once.
    const float fall = a.lying ? 1.f : pose.driven ? pose.fall : fallen ? 1.f : 0.f;
    if (fall > 0.f) {
        // On its side: rolled over, resting on its flank.
        const float bodyY = a.shape == Shape::Quadruped ? (a.build.legs + 0.14f) * s.y : 0.5f * s.y;
        // Read from the right: bring the body's middle down to the origin, roll about it, then
        // lift by half the width. With a width of 0.4 and a full fall the middle ends 0.2 above
        // the ground. Each step is scaled by `fall`, so values between give a smooth topple. The
        // quadruped's middle height is figured apart from bodyY in quadruped(), so a change to one
        // calls for a look at the other.
        frame = frame * glm::translate(glm::mat4(1.f), Vec3{0.f, 0.5f * s.x * fall, 0.f}) *
                glm::mat4_cast(euler(0.f, 0.f, 90.f * fall)) *
                glm::translate(glm::mat4(1.f), Vec3{0.f, -bodyY * fall, 0.f});
    } else if (pose.leanDeg != 0.f || pose.flinch > 0.f) {
        // Into a turn, and jolted back a little by a hit, about the feet.
        frame = frame * glm::mat4_cast(euler(-8.f * pose.flinch, 0.f, -pose.leanDeg + 5.f * pose.flinch));
    }
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].local = frame * out[i].local;
}

}  // namespace hunt::window
