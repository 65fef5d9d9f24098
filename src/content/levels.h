#pragma once
// The demo's levels as data: where the player starts, what it hunts, where the prey stand, the lie of the
// land (ground, obstacles) and the failure zone that a fleeing prey must not reach.
//
// Positions are local to the level: the scene lays its levels side by side, each on its own patch of
// ground, so that one navigation mesh baked at scene load serves them all.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace hunt::content {

struct PreySpot {
    std::string name;
    Vec3 position;
    float hitPoints;
    // Metres per second at which the prey bolts for the failure zone when the level starts; 0 stays put.
    float fleeSpeed = 0.f;
};

struct Obstacle {
    std::string name;
    Vec3 position;  // the centre of its foot, on the ground
    Vec3 size;      // metres
};

struct Zone {
    Vec3 position;  // the centre of its foot, on the ground
    Vec3 size;      // metres
};

// The level's sky and air: which sky it shows and how fast it turns, its fog and its ambient light.
struct SkySpec {
    std::string material = "Clear Day";
    float rotationSpeed = 1.f;  // degrees per second
    bool fog = true;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    Color ambientLight{1.f, 1.f, 1.f, 1.f};
    float ambientIntensity = 1.f;
};

// Wildlife is scenery, never prey: it is not tagged "preyhunted", not in the level's prey list, and its death
// (the lion's) counts for nothing.
enum class AnimalKind {
    Sheep,     // grazes at random round the level's pasture, its idle clip looping
    Lion,      // walks the level's waypoints at random; shot, it swaps to its death body and stops
    Elephant,  // walks the level's waypoints with long waits, calling again and again
    Reindeer,  // stands at its mark on the level's waypoint round; each hit sends it on to the next mark
};

struct AnimalSpot {
    std::string name;
    AnimalKind kind;
    Vec3 position;
    float hitPoints = 100.f;  // the lion's and the reindeer's; the others carry no health
    float grazeRange = 0.f;   // metres: a sheep grazing round where it stands; 0: on the level's pasture
};

struct Pasture {
    Vec3 centre{0.f};
    float range = 0.f;  // metres
};

// A level's armed people. Each stands more than 30 m from the player's start and from its enemies, so that
// nobody fights unless the player goes looking for it.
enum class NpcKind {
    Warden,   // the player's side: stands watch, follows and stays on use, with his lines and a joke
    Poacher,  // a hostile side: walks its route back and forth, or stands watch shouting and taunting
};

struct NpcSpot {
    std::string name;
    NpcKind kind;
    Vec3 position;
    float yawDeg = 0.f;
    std::vector<Vec3> route;  // waypoints walked back and forth; empty: stands watch where placed
    int faction = 0;          // a poacher's side; 0: the poachers' own (2)
    float hitPoints = 100.f;
};

// A poachers' camp: a spawn source whose hunters run for the player, made only when somebody asks.
struct CampSpot {
    std::string name;
    Vec3 position;
};

// A zone that sends the player's followers running to a point when the player walks into it.
struct MoveSpot {
    std::string name;
    Zone zone;
    Vec3 destination;
};

// Shallow water across a level: its course as points of its middle line, joined by straight reaches, and
// how wide it runs. A body wades it at a part of its speed; agents cross it on the mesh as on land.
struct RiverSpec {
    std::vector<Vec2> course;  // (x, z), metres
    float width = 6.f;         // metres
};

// The lie of the land between what a level places: rolling ground and a rise toward its edges. The ground
// stays flat round everything the level places and along the ways the player, its prey and its walkers take
// (see relief.h), so that the sight lines and walks the content was tuned on still hold.
struct ReliefSpec {
    float hills = 0.f;        // metres the rolling ground rises and falls either way of the floor
    float wavelength = 28.f;  // metres from one crest to the next
    float edgeRise = 0.f;     // metres the ground climbs over the last stretch before the edges
    float riverDepth = 0.8f;  // metres, the river's bed under the floor at its middle line
    bool cover = true;        // bushes and tall grass scattered over it (see relief.h)
};

struct LevelSpec {
    std::string name;
    std::string animal;  // the target picture
    Vec3 start;
    float startYawDeg;
    std::vector<PreySpot> prey;
    // Seconds of opening cutscene before the prey take the field; 0 for none.
    float cutsceneSeconds = 0.f;
    std::string briefing;         // typed on the briefing panel when the level starts
    Vec2 groundSize{80.f, 80.f};  // metres across x and z, centred on the level's origin
    std::vector<Obstacle> obstacles;
    Zone failZone;
    SkySpec sky{};
    std::vector<Vec3> waypoints;  // the level's "WayPoint" markers, walked by its lion, elephant or reindeer
    std::vector<AnimalSpot> wildlife;
    Pasture pasture;  // where its sheep graze
    std::vector<NpcSpot> people;
    std::vector<CampSpot> camps;
    std::vector<MoveSpot> moves;
    RiverSpec river;    // no course: a dry level
    ReliefSpec relief;  // no hills and no rise: flat ground
};

const std::vector<LevelSpec>& mode1Levels();
const std::vector<LevelSpec>& mode2Levels();

}  // namespace hunt::content
