#pragma once
// The physics world of the engine stand-in, on Bullet: the colliders of every active object, bodies kinematic
// or dynamic, ray queries, line tests, sphere casts, trigger contacts and per-pair collision switch-off.
//
// Sync with transforms, both ways: every physics step (frame step 3) and every query first moves each body
// whose transform moved since it was last read (the world watches every body's transform, so only those are
// looked at); after the step, dynamic bodies write their pose back to their transforms. A frozen time scale
// steps nothing: no body moves and no trigger contact is raised until time runs again.
//
// Queries: hits come nearest first (the sight test relies on it), with the collider, the point, the surface
// normal and the distance from the origin. Triggers are zones, not surfaces: queries skip them unless the
// caller passes QueryTriggers::Collide. A query that starts inside a collider does not report that collider
// (only colliders the ray enters count), so a ray from an eye inside its own capsule still reports every
// collider of its own body that it passes through.
//
// A moving body (the player's capsule) has two queries of its own: an upright capsule swept along a direction
// and an overlap test where it stands. Both skip triggers, the body's own object and its children, and every
// collider whose collisions with the body are switched off. Unlike sphereCast, a collider the swept capsule
// already touches counts when the sweep moves into it, so a body pressed against a wall cannot creep in.
//
// Trigger contacts: the hook is raised once when a collider starts to overlap a trigger, on the components
// of the trigger's object with the entering collider (and, when the entering collider is not a trigger, on
// its own object's components with the trigger); again only after the two have stopped overlapping for a
// step. Any collider counts, Rigidbody or not, so prey moved by their agents set off triggers. Pairs whose
// collisions are switched off raise nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/collider.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/rigidbody.h"
#include "platform/engine/transform.h"

namespace hunt {

class Collider;
class GameObject;
class LibraryTrace;
class Rigidbody;
class Transform;
struct PhysicsBody;

using LayerMask = std::uint32_t;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
// What queries test when the caller names no layers: every layer but "ignore raycast".
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);
constexpr LayerMask layerBit(int layer) {
    return LayerMask{1} << layer;
}

enum class QueryTriggers : std::uint8_t { Ignore, Collide };

// An upright capsule (along world Y): its centre, its radius and its height end to end, in metres.
struct CapsuleVolume {
    Vec3 centre{0.f};
    float radius = 0.5f;
    float height = 2.f;
};

// A collider that a capsule overlaps, and the way out of it: `depth` metres along `normal`.
struct Overlap {
    Ref<Collider> collider;
    Vec3 normal{0.f};
    float depth = 0.f;
};

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;  // metres from the query's origin along its direction

    // The collider's object and transform; null once the collider is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
};

class PhysicsWorld final : public ColliderRegistry, public BodyRegistry, private TransformWatcher {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // Every hit along the ray, nearest first. The overload with `out` reuses its storage, so a caller that
    // keeps the vector queries without allocating.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    void raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                    QueryTriggers triggers, std::vector<RaycastHit>& out);
    // The nearest hit along the ray, if any.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // The nearest hit between two points, if any (a line test).
    std::optional<RaycastHit> linecast(const Vec3& start, const Vec3& end,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    // The first collider that a sphere of `radius` touches when swept from `origin` along `direction`.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance, LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    // The first collider the capsule runs into when swept `maxDistance` metres along `direction`; `self`
    // is the moving body's own collider (see above), or null.
    std::optional<RaycastHit> capsuleCast(const CapsuleVolume& capsule, const Vec3& direction,
                                          float maxDistance, LayerMask mask = kDefaultRaycastLayers,
                                          const Collider* self = nullptr);
    // Every collider the capsule overlaps where it stands, each once with its deepest contact; `out` is
    // reused.
    void capsuleOverlaps(const CapsuleVolume& capsule, LayerMask mask, const Collider* self,
                         std::vector<Overlap>& out);

    // Switches physical collisions (and trigger contacts) between two colliders off or on again. The
    // setting lasts while both colliders exist, through disabling and re-enabling; queries are unaffected.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    // Frame step 3: moved transforms into the world, the simulation, poses back, trigger contacts.
    void step(float deltaTime);
    // Brings the world up to date with the transforms; queries do this themselves.
    void syncTransforms();

    std::size_t bodyCount() const { return bodies_.size(); }
    // Every call into Bullet is told to `trace` (null: nobody listens); see library_trace.h.
    void setTrace(LibraryTrace* trace) { trace_ = trace; }

  private:
    struct Bullet;
    struct Pair {
        std::uint32_t trigger;
        std::uint32_t other;
        auto operator<=>(const Pair&) const = default;
    };

    void add(Collider& collider) override;
    void remove(Collider& collider) override;
    // The collider is destroyed: its switched-off pairs go with it.
    void forget(Collider& collider) override;
    void transformMoved(void* record) override;
    void transformGone(void* record) override;
    // Rebuilds the bodies of an object's colliders (a Rigidbody came, went or changed kind).
    void refreshObject(GameObject& object) override;
    void rebuild(PhysicsBody& body);
    PhysicsBody* find(std::uint32_t id) const;
    // Sets Bullet's per-pair switch-off between the body and every live partner of its collider.
    void applyIgnored(PhysicsBody& body, bool ignore);
    static std::uint64_t pairKey(const Collider& a, const Collider& b);
    void simulate(float deltaTime);
    void detectTriggers();
    bool accepts(const PhysicsBody& body, LayerMask mask, QueryTriggers triggers) const;
    // A moving body's filter: solid colliders on the mask that are neither the body nor switched off for it.
    bool blocks(const PhysicsBody& body, LayerMask mask, const Collider* self) const;
    PhysicsBody* dynamicBodyOf(const Rigidbody& rigidbody) const;
    Vec3 velocityOf(const Rigidbody& rigidbody) const override;
    void setVelocityOf(const Rigidbody& rigidbody, const Vec3& v) override;

    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<Pair> contacts_;       // trigger overlaps of the last step, sorted
    std::vector<Pair> newContacts_;    // reused every step
    std::vector<Pair> entered_;        // reused every step
    std::vector<PhysicsBody*> byId_;   // bodies by id; null once gone
    std::vector<PhysicsBody*> moved_;  // bodies whose transforms moved since the last sync
    // Switched-off pairs by the colliders' keys (unique for the run, never reused), and each collider's
    // partners, to set the switch-off on bodies built later.
    std::unordered_set<std::uint64_t> ignored_;
    std::unordered_map<std::uint32_t, std::vector<Ref<Collider>>> ignoredWith_;
    std::vector<RaycastHit> scratch_;  // the nearest-hit queries' working list
    Vec3 gravity_{0.f, -9.81f, 0.f};
    std::uint32_t nextId_ = 1;
    bool pending_ = false;  // colliders joined since the last sync and wait for their bodies
    LibraryTrace* trace_ = nullptr;
};

}  // namespace hunt
