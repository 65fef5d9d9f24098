/*
 * Gives game objects their visible form: each public function picks a Look from a table or a
 * literal, dress copies it into the object's Appearance, and a living, moving body then goes
 * through animate, which sets up its BodyAnimator. That order is required, because animate reads
 * the size that dress wrote. Tables are searched by exact name, except for obstacles, which match
 * on a word inside the name; a prey, obstacle, ground or sky without a row gets a default.
 * groundOf supplies the ground colour to the ground, ridge, plain, hills and sky alike, so that
 * they agree.
 */
#include "content/looks.h"

#include <algorithm>
#include <vector>

#include "content/body_animator.h"
#include "platform/kit.h"

namespace hunt::content::looks {

namespace {

using Shape = Appearance::Shape;
using Feature = Appearance::Feature;
using Pattern = Appearance::Pattern;

// Rows are filled by position, so a new field belongs at the end with a default, as feature and
// pattern have; otherwise the existing rows shift.
struct Look {
    Shape shape;
    Color color;
    Color accent;
    Vec3 size;  // metres; zero takes the size from elsewhere (the obstacle's box)
    Feature feature = Feature::None;
    Pattern pattern = Pattern::Plain;
};

// Reuses the object's Appearance or adds one, then overwrites all six Look fields, so dressing
// again clears an earlier feature or pattern. Build, centre and lying are not touched; the
// returned reference lets a caller set them.
Appearance& dress(GameObject& o, const Look& look) {
    Appearance* a = o.getComponent<Appearance>();
    if (!a) a = &o.addComponent<Appearance>();
    a->shape = look.shape;
    a->color = look.color;
    a->accent = look.accent;
    a->size = look.size;
    a->feature = look.feature;
    a->pattern = look.pattern;
    return *a;
}

// The animals, each its own colour and build: length along its facing, height to the top of its head, width.
struct AnimalLook {
    // Compared whole and case-sensitively with the level's target animal.
    const char* name;
    Look look;
};
// Sizes run width, height, length: the deer is 0.45 m wide, 1.45 m high and 1.5 m long. A new
// animal also wants a row of the same name in kBodies, or it keeps whatever build its Appearance
// already has.
const AnimalLook kAnimals[] = {
    {"Deer",
     {Shape::Quadruped, {0.56f, 0.36f, 0.2f}, {0.38f, 0.24f, 0.14f}, {0.45f, 1.45f, 1.5f}, Feature::Antlers}},
    {"Boar",
     {Shape::Quadruped, {0.27f, 0.21f, 0.17f}, {0.18f, 0.14f, 0.11f}, {0.55f, 0.95f, 1.35f}, Feature::Tusks}},
    {"Zebra",
     {Shape::Quadruped,
      {0.94f, 0.94f, 0.92f},
      {0.07f, 0.07f, 0.08f},
      {0.5f, 1.55f, 1.7f},
      Feature::Mane,
      Pattern::Stripes}},
    {"Bear", {Shape::Quadruped, {0.33f, 0.21f, 0.12f}, {0.24f, 0.15f, 0.09f}, {0.8f, 1.25f, 1.9f}}},
    {"Elk",
     {Shape::Quadruped, {0.47f, 0.33f, 0.2f}, {0.3f, 0.2f, 0.12f}, {0.65f, 2.f, 2.2f}, Feature::Antlers}},
};
// A prey of an animal the table does not know still shows, in a plain hide.
constexpr Look kUnknownAnimal{
    Shape::Quadruped, {0.5f, 0.42f, 0.34f}, {0.35f, 0.3f, 0.25f}, {0.5f, 1.4f, 1.5f}};

struct ObstacleLook {
    const char* word;  // a word of the obstacle's name
    Look look;
};
// The first row whose word occurs in the name wins, so order matters: "Pine Log" would become a
// conifer, because "Pine" stands before "Log". Sizes are zero here because obstacle() puts in the
// level's own.
const ObstacleLook kObstacles[] = {
    {"Pine", {Shape::Conifer, {0.36f, 0.25f, 0.16f}, {0.13f, 0.3f, 0.16f}, Vec3{0.f}}},
    {"Oak", {Shape::Broadleaf, {0.4f, 0.29f, 0.18f}, {0.24f, 0.42f, 0.16f}, Vec3{0.f}}},
    {"Acacia", {Shape::Broadleaf, {0.38f, 0.27f, 0.17f}, {0.42f, 0.45f, 0.2f}, Vec3{0.f}}},
    {"Trunk", {Shape::Log, {0.4f, 0.28f, 0.17f}, {0.55f, 0.42f, 0.28f}, Vec3{0.f}}},
    {"Driftwood", {Shape::Log, {0.66f, 0.62f, 0.55f}, {0.78f, 0.74f, 0.66f}, Vec3{0.f}}},
    {"Log", {Shape::Log, {0.4f, 0.28f, 0.17f}, {0.55f, 0.42f, 0.28f}, Vec3{0.f}}},
    {"Fence", {Shape::Fence, {0.5f, 0.38f, 0.25f}, {0.42f, 0.31f, 0.2f}, Vec3{0.f}}},
    {"Hay", {Shape::Box, {0.85f, 0.72f, 0.36f}, {0.7f, 0.58f, 0.28f}, Vec3{0.f}}},
    {"Termite", {Shape::Rock, {0.62f, 0.38f, 0.24f}, {0.5f, 0.3f, 0.2f}, Vec3{0.f}}},
    {"Ice", {Shape::Rock, {0.8f, 0.88f, 0.95f}, {0.7f, 0.8f, 0.9f}, Vec3{0.f}}},
    {"Kopje", {Shape::Rock, {0.6f, 0.5f, 0.42f}, {0.5f, 0.42f, 0.35f}, Vec3{0.f}}},
    // Cover: a rough dark-green mound, and a low straw-green one.
    {"Bush", {Shape::Rock, {0.2f, 0.36f, 0.15f}, {0.15f, 0.28f, 0.11f}, Vec3{0.f}}},
    {"Grass", {Shape::Rock, {0.52f, 0.56f, 0.3f}, {0.44f, 0.48f, 0.24f}, Vec3{0.f}}},
};
// The look of an obstacle whose name contains none of the words above.
constexpr Look kRock{Shape::Rock, {0.55f, 0.54f, 0.52f}, {0.45f, 0.44f, 0.42f}, Vec3{0.f}};

// Each level's ground; a level the table does not know gets grass.
struct GroundLook {
    const char* level;
    Color color;
};
// Keyed by the level's full name, so renaming a level without its row here turns its ground to
// kGrass.
const GroundLook kGrounds[] = {
    {"Meadow", {0.36f, 0.56f, 0.22f}},        {"Pine Ridge", {0.26f, 0.36f, 0.2f}},
    {"Savanna Dusk", {0.7f, 0.58f, 0.34f}},   {"River Bend", {0.3f, 0.5f, 0.3f}},
    {"Frozen Tundra", {0.86f, 0.89f, 0.93f}},
};
constexpr Color kGrass{0.38f, 0.52f, 0.28f};

// The skies by name: zenith, horizon and sun.
struct SkyLook {
    const char* material;
    Color zenith;
    Color horizon;
    Color sun;
};
// The first row doubles as the fallback for an unknown sky name, so keep the default sky on top.
const SkyLook kSkies[] = {
    {"Clear Day", {0.2f, 0.45f, 0.88f}, {0.72f, 0.84f, 0.96f}, {1.f, 0.97f, 0.88f}},
    {"Overcast", {0.48f, 0.53f, 0.56f}, {0.72f, 0.74f, 0.74f}, {0.85f, 0.86f, 0.86f}},
    {"Dusk", {0.16f, 0.17f, 0.4f}, {0.98f, 0.58f, 0.32f}, {1.f, 0.62f, 0.3f}},
    {"Snowfall", {0.66f, 0.7f, 0.77f}, {0.9f, 0.92f, 0.95f}, {0.95f, 0.96f, 1.f}},
};

// Each kind's build and how it moves: legs, body, head and tail (see Appearance::Build), and whether it
// grazes when it stands.
struct BodyLook {
    const char* kind;
    Appearance::Build build;
    bool grazes;
};
// Holds prey and wildlife together, since both are animated through the same lookup. "Person" has
// no row: people keep the build their Appearance came with.
const BodyLook kBodies[] = {
    {"Deer", {0.5f, 0.32f, 0.2f, 0.88f, 0.47f, 0.9f, 0.12f, false}, true},
    {"Boar", {0.3f, 0.45f, 0.22f, 0.5f, 0.55f, 1.25f, 0.16f, true}, true},
    {"Bear", {0.32f, 0.46f, 0.3f, 0.62f, 0.52f, 1.15f, 0.06f, true}, false},
    {"Elk", {0.52f, 0.32f, 0.15f, 0.86f, 0.5f, 1.f, 0.1f, false}, true},
    {"Reindeer", {0.45f, 0.36f, 0.17f, 0.84f, 0.48f, 0.95f, 0.1f, false}, true},
    {"Lion", {0.4f, 0.34f, 0.2f, 0.74f, 0.5f, 1.1f, 0.42f, false}, false},
    {"Zebra", {0.48f, 0.34f, 0.15f, 0.86f, 0.5f, 1.f, 0.3f, false}, true},
    {"Elephant", {0.44f, 0.42f, 0.32f, 0.78f, 0.5f, 1.1f, 0.2f, false}, false},
    {"Sheep", {0.33f, 0.5f, 0.15f, 0.7f, 0.5f, 0.85f, 0.12f, false}, true},
};

// The kind's build on its figure, and the animator that moves it.
void animate(GameObject& o, const std::string& kind) {
    // The object must have been dressed already: the Appearance is dereferenced unchecked, and its
    // height goes into the stride. With legs at 0.5 of a 1.45 m body the stride is 3.6 * 0.5 *
    // 1.45 = 2.61 m; very short legs are held at 0.6 m.
    Appearance& a = *o.getComponent<Appearance>();
    content::BodyAnimator* animator = o.getComponent<content::BodyAnimator>();
    if (!animator) animator = &o.addComponent<content::BodyAnimator>();
    for (const BodyLook& b : kBodies) {
        // A kind without a row leaves build and grazes as they were; the stride below is still
        // set, from the build in place.
        if (kind != b.kind) continue;
        a.build = b.build;
        animator->grazes = b.grazes;
    }
    // A longer leg takes a longer stride; a man walks about 1.6 m a cycle.
    animator->strideMetres = kind == "Person" ? 1.6f : std::max(0.6f, 3.6f * a.build.legs * a.size.y);
}

// These strings must equal the kind names in kBodies, which animate compares them with.
const char* kindName(AnimalKind kind) {
    switch (kind) {
        case AnimalKind::Sheep: return "Sheep";
        case AnimalKind::Lion: return "Lion";
        case AnimalKind::Elephant: return "Elephant";
        case AnimalKind::Reindeer: return "Reindeer";
    }
    return "";
}

// Every shade of land is derived from this one colour, so changing a row in kGrounds also
// recolours the level's ridge, plain, hills and the sky's lower part.
Color groundOf(const LevelSpec& level) {
    for (const GroundLook& g : kGrounds) {
        if (level.name == g.level) return g.color;
    }
    return kGrass;
}

// Visits the root first, then all its descendants, using an explicit stack instead of recursion.
// Children are read after the visit, so any that the visitor adds to the object are visited too.
void forEachInSubtree(GameObject& root, const auto& visit) {
    std::vector<Transform*> open{&root.transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        visit(t->gameObject());
        for (Transform* child : t->children())
            open.push_back(child);
    }
}

}  // namespace

void prey(GameObject& object, const std::string& animal) {
    for (const AnimalLook& a : kAnimals) {
        if (animal == a.name) {
            dress(object, a.look);
            animate(object, animal);
            return;
        }
    }
    // An unknown animal still gets an animator, with its stride worked out from the plain hide's
    // height.
    dress(object, kUnknownAnimal);
    animate(object, animal);
}

void obstacle(GameObject& object, const Obstacle& obstacle) {
    // A copy, because the size is filled in below while the tables stay constant.
    Look look = kRock;
    for (const ObstacleLook& o : kObstacles) {
        if (obstacle.name.find(o.word) != std::string::npos) {
            look = o.look;
            break;
        }
    }
    look.size = obstacle.size;
    dress(object, look);
}

void animal(GameObject& body, AnimalKind kind, bool lying) {
    static const Look sheep{
        Shape::Quadruped, {0.93f, 0.92f, 0.86f}, {0.16f, 0.14f, 0.13f}, {0.55f, 0.95f, 1.1f}, Feature::Horns};
    static const Look lion{
        Shape::Quadruped, {0.78f, 0.6f, 0.34f}, {0.5f, 0.32f, 0.16f}, {0.55f, 1.2f, 1.9f}, Feature::Mane};
    static const Look elephant{
        Shape::Quadruped, {0.5f, 0.5f, 0.52f}, {0.43f, 0.43f, 0.45f}, {1.6f, 3.1f, 3.4f}, Feature::Trunk};
    static const Look reindeer{
        Shape::Quadruped, {0.55f, 0.48f, 0.4f}, {0.9f, 0.88f, 0.84f}, {0.5f, 1.45f, 1.6f}, Feature::Antlers};
    // The elephant is the final else, so a new AnimalKind would look like an elephant until it
    // gets its own branch.
    const Look& look = kind == AnimalKind::Sheep      ? sheep
                       : kind == AnimalKind::Lion     ? lion
                       : kind == AnimalKind::Reindeer ? reindeer
                                                      : elephant;
    // Written on every call, so dressing a body again as standing also clears the flag.
    dress(body, look).lying = lying;
    // A lying body is given no animator here, and so no build from kBodies either.
    if (!lying) animate(body, kindName(kind));
}

void ground(GameObject& object, const LevelSpec& level) {
    const Color c = groundOf(level);
    // Spots: patches of lighter and darker ground, so that walking shows.
    dress(object, {Shape::FromCollider, c, c, Vec3{0.f}, Feature::None, Pattern::Spots});
}

// Sized by the zone's own box; the low alpha of 0.35 applies to the main colour, not to the
// accent.
void failZone(GameObject& object, const Zone& zone) {
    dress(object, {Shape::Zone, {0.95f, 0.25f, 0.15f, 0.35f}, {0.95f, 0.85f, 0.2f}, zone.size});
}

void edge(GameObject& object, const LevelSpec& level, Vec3 size) {
    // Rock weathered toward the ground's own colour, so the edge reads as a rise of the land.
    const Color g = groundOf(level);
    // Halfway between the ground and a warm grey of (0.54, 0.52, 0.5). Meadow's (0.36, 0.56, 0.22)
    // becomes (0.45, 0.54, 0.36). Ground channels within 0 to 1 stay within 0.25 to 0.77, so no
    // clamping is needed.
    const Color rock{0.5f * g.r + 0.27f, 0.5f * g.g + 0.26f, 0.5f * g.b + 0.25f, 1.f};
    dress(object, {Shape::Ridge, rock, g, size, Feature::None, Pattern::Spots});
}

void farLand(GameObject& object, const LevelSpec& level, Vec3 size) {
    const Color g = groundOf(level);
    // Lowers the box by its full height plus 5 cm, which keeps the plain beneath the object's
    // origin instead of level with it: a height of 1 m gives an offset of -1.05.
    dress(object, {Shape::Box, g, g, size, Feature::None, Pattern::Spots}).center =
        Vec3{0.f, -size.y - 0.05f, 0.f};
}

void hill(GameObject& object, const LevelSpec& level, Vec3 size) {
    const Color g = groundOf(level);
    // Moves the ground colour a fifth of the way toward a dull blue of (0.25, 0.3, 0.45), as
    // distance does. Meadow's (0.36, 0.56, 0.22) becomes about (0.34, 0.51, 0.27).
    const Color far{0.8f * g.r + 0.05f, 0.8f * g.g + 0.06f, 0.8f * g.b + 0.09f, 1.f};
    dress(object, {Shape::Rock, far, far, size, Feature::None, Pattern::Spots});
}

// Takes no level: water has the same colour everywhere.
void water(GameObject& object, Vec3 size) {
    dress(object,
          {Shape::Box, {0.2f, 0.4f, 0.52f, 0.82f}, {0.3f, 0.5f, 0.6f}, size, Feature::None, Pattern::Spots});
}

void sky(Material& material, const LevelSpec& level) {
    // Starting on the first row means the pointer is valid even when no name matches.
    const SkyLook* look = &kSkies[0];
    for (const SkyLook& s : kSkies) {
        if (level.sky.material == s.material) look = &s;
    }
    material.setColor("_SkyTint", look->zenith);
    material.setColor("_HorizonColor", look->horizon);
    material.setColor("_SunColor", look->sun);
    // The same colour as the level's ground, so that the land under the horizon matches the land
    // nearby.
    material.setColor("_GroundColor", groundOf(level));
}

// Only faction 1 wears green; any other number, 0 included, gets the rust coat. The rifle may be
// null, and the animator's heldRifle is then left alone.
void npc(GameObject& man, int faction, GameObject* rifle) {
    // A ranger's green on the player's side, a poacher's rust on the other.
    const Color coat = faction == 1 ? Color{0.32f, 0.42f, 0.24f} : Color{0.5f, 0.22f, 0.14f};
    dress(man, {Shape::Person, coat, {0.8f, 0.63f, 0.5f}, {0.5f, 1.8f, 0.3f}});
    // Must come before the rifle is handed over, because the BodyAnimator that holds it is created
    // here and fetched below without a check.
    animate(man, "Person");
    if (rifle)
        man.getComponent<content::BodyAnimator>()->heldRifle = Ref<Appearance>(
            dress(*rifle, {Shape::Rifle, {0.38f, 0.25f, 0.14f}, {0.16f, 0.16f, 0.18f}, {0.05f, 0.1f, 0.8f}}));
}

void player(GameObject& player) {
    dress(player, {Shape::Person, {0.3f, 0.36f, 0.24f}, {0.85f, 0.68f, 0.55f}, {0.5f, 1.8f, 0.3f}});
    animate(player, "Person");
    // Searches the whole subtree, so a weapon is found however deep it hangs under the player. Any
    // weapon not named exactly "Bow" is drawn as a rifle.
    forEachInSubtree(player, [](GameObject& o) {
        const WeaponHandler* weapon = o.getComponent<WeaponHandler>();
        if (!weapon) return;
        // Held a little forward of the weapon object, so that the view sees the weapon rather than the inside
        // of it.
        if (weapon->weaponName == "Bow")
            dress(o, {Shape::Bow, {0.45f, 0.3f, 0.16f}, {0.85f, 0.85f, 0.8f}, {0.03f, 0.9f, 0.16f}}).center =
                Vec3{-0.05f, 0.05f, 0.35f};
        else
            dress(o, {Shape::Rifle, {0.38f, 0.25f, 0.14f}, {0.16f, 0.16f, 0.18f}, {0.05f, 0.1f, 0.8f}})
                .center = Vec3{0.f, 0.f, 0.4f};
    });
}

}  // namespace hunt::content::looks
