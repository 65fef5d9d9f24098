/*
 * Keeps a Bullet dynamics world in step with the colliders of the game's objects, and answers
 * rays, sweeps, overlaps and trigger entries from it. Each registered collider has one record,
 * whose Bullet body is built later, at a sync. Poses flow both ways: moved transforms queue up and
 * a sync writes them to Bullet, while a simulated body's pose is written back to its transform.
 * Rays, sweeps and overlap tests sync before they ask Bullet, so they see objects where they stand
 * now. A step syncs, rebuilds bodies whose settings changed, simulates if there is a dynamic body,
 * and raises the trigger hooks last, as these may change the world.
 */
#include "platform/engine/physics.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/library_trace.h"
#include "platform/engine/log.h"
#include "platform/engine/rigidbody.h"
#include "platform/engine/transform.h"

namespace hunt {

namespace {

// A vector no longer than 1e-6 gives zero instead of a division by almost nothing, so a degenerate
// normal reaches callers as zero and not as NaN.
Vec3 unit(const Vec3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec3{0.f};
}

btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The component order differs between the two: w comes first here and last in Bullet's
// constructor, so the values cannot be passed straight through.
Quat fromBt(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}

// Bullet centres a height field's shape on the middle of its bounds; the collider's field is centred on its
// object across, with its heights above the object's origin.
Vec3 shapeCentre(const Collider& c) {
    if (c.shape != Collider::Shape::HeightField || !c.heightField || !c.heightField->valid()) return c.center;
    // With heights from 2 to 10, Bullet's shape spans -4 to 4 about its own middle; raising it by
    // 0.5 * (2 + 10) = 6 puts the surface back at 2 to 10.
    return c.center + Vec3{0.f, 0.5f * (c.heightField->minHeight() + c.heightField->maxHeight()), 0.f};
}

// The shape keeps a pointer to the field's heights and does not copy them, so the caller must hold
// the field for as long as the shape lives; rebuild does so through builtField.
std::unique_ptr<btCollisionShape> heightFieldShape(const Collider& c) {
    const HeightField* f = c.heightField.get();
    if (!f || !f->valid()) {
        Log::error("Collider on " + c.gameObject().name() +
                   " has no usable height field: it collides as a point.");
        // These are half extents, so the box is 0.002 across. Returning a real shape lets rebuild
        // go on without a special case for a bad field.
        return std::make_unique<btBoxShape>(btVector3(0.001f, 0.001f, 0.001f));
    }
    // The 1 makes y the up axis. The lowest and highest heights have to be the ones shapeCentre
    // uses, or the surface would sit off its true height.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(f->columns, f->rows, f->heights.data(),
                                                             f->minHeight(), f->maxHeight(), 1, false);
    // Bullet sets neighbouring samples one unit apart, so x and z are scaled by the spacing, while
    // y stays 1 because the heights are already in world units.
    shape->setLocalScaling(btVector3(f->spacing, 1.f, f->spacing));
    // Bounds of each 16 x 16 block of cells, so that a ray walks the blocks it crosses, not every cell.
    shape->buildAccelerator();
    return shape;
}

// Steps shorter than this are simulated as one; longer frames (up to the capped third of a second) are cut
// into equal sub-steps, so a slow frame cannot tunnel a body through the ground.
constexpr float kMaxSubStep = 1.f / 60.f;

}  // namespace

// Ties one collider to its Bullet objects and remembers the settings they were built from, so that
// step can tell when they are out of date. The body points to the compound and the compound to the
// shape, so they are declared in that order and destroyed in reverse, the body first.
struct PhysicsBody {
    enum class Kind : std::uint8_t { Static, Kinematic, Dynamic };

    // Also the index into byId_. Ids rise by one with each added collider and are not used again,
    // so an id kept after its collider has gone finds null and not another collider.
    std::uint32_t id = 0;
    Collider* collider = nullptr;    // the collider unregisters before it goes
    Rigidbody* rigidbody = nullptr;  // the Rigidbody of the collider's object while it is in the world
    bool primary = false;            // the first collider of its object: the one a dynamic body simulates
    // What the body was built as, which may lag behind wantedKind() until the next step.
    Kind kind = Kind::Static;
    bool trigger = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCompoundShape> compound;  // carries the collider's centre offset
    std::unique_ptr<btRigidBody> body;
    Vec3 position{0.f};  // the pose last read from or written to the transform
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    // The Rigidbody's flag as of the last build; true for bodies that are not dynamic.
    bool useGravity = true;
    std::size_t movedAt = kNotMoved;  // its place in the world's moved list, while it is there
    static constexpr std::size_t kNotMoved = ~std::size_t{0};
    // The collider's shape as the body was built with it.
    Collider::Shape builtShape = Collider::Shape::Box;
    Vec3 builtCenter{0.f};
    Vec3 builtSize{0.f};
    float builtRadius = 0.f;
    float builtHeight = 0.f;
    // A height field's heights, which Bullet's shape reads in place: kept while the shape is.
    std::shared_ptr<const HeightField> builtField;

    // Compares every field, even those the current shape does not use, so a new radius on a box
    // also causes a rebuild. Height fields are compared by pointer: another field object counts as
    // a change even if its heights are equal.
    bool shapeChanged() const {
        const Collider& c = *collider;
        return c.shape != builtShape || c.center != builtCenter || c.size != builtSize ||
               c.radius != builtRadius || c.height != builtHeight || c.heightField != builtField;
    }
    // Without a live Rigidbody the collider is static. On a dynamic object only the first collider
    // is simulated; the others are kinematic and follow the transform that the first one moves,
    // since two simulated bodies would fight over one transform.
    Kind wantedKind() const {
        if (!rigidbody) return Kind::Static;
        return rigidbody->isKinematic || !primary ? Kind::Kinematic : Kind::Dynamic;
    }
};

// The world holds pointers to the other members, so it is declared last: it is built after them
// and destroyed before them.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // A moved body's overlapping pairs are found when the simulation steps, not each time it moves: only the
    // simulation uses them (queries and the trigger test look for themselves), and it may not step at all.
    Bullet() { broadphase.m_deferedcollide = true; }
};

// Gives null when the reference no longer yields a collider, so a caller that keeps a hit for
// later must check the result.
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {
    bullet_->world.setGravity(toBt(gravity_));
}

// Bodies leave Bullet's world before they are destroyed, as it holds plain pointers to them. The
// watch and the collider's body_ are cleared too, since a collider may outlive this world and
// would otherwise point to a freed record.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        if (b->body) bullet_->world.removeRigidBody(b->body.get());
        b->collider->transform().unwatch(*this, b.get());
        b->collider->body_ = nullptr;
    }
    bodies_.clear();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    bullet_->world.setGravity(toBt(g));
    // Bullet keeps a gravity for each body as well as for the world, so dynamic bodies that use
    // gravity are given the new value directly, sleeping ones included.
    for (auto& b : bodies_) {
        if (b->body && b->kind == PhysicsBody::Kind::Dynamic && b->useGravity) b->body->setGravity(toBt(g));
    }
}

// ---------------------------------------------------------------- registration

namespace {

// Takes the first Rigidbody in component order that is in the world and passes over those that are
// not; null makes the object's colliders static.
Rigidbody* liveRigidbody(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->inWorld()) return rb;
    }
    return nullptr;
}

// The first collider in component order that is in the world is the primary one. If none is in the
// world yet the answer is true, which covers a lone collider asked about before it counts as being
// there.
bool isPrimaryCollider(const Collider& collider) {
    for (const auto& c : collider.gameObject().components()) {
        if (auto* other = dynamic_cast<Collider*>(c.get()); other && other->inWorld())
            return other == &collider;
    }
    return true;
}

}  // namespace

// Adding a collider twice does nothing. The record is allocated on its own, so its address stays
// the same as bodies_ grows; the transform's watch, byId_ and Bullet's user pointer all rely on
// that.
void PhysicsWorld::add(Collider& collider) {
    if (collider.body_) return;
    auto record = std::make_unique<PhysicsBody>();
    record->id = nextId_++;
    record->collider = &collider;
    collider.body_ = record.get();
    record->primary = isPrimaryCollider(collider);
    record->rigidbody = liveRigidbody(collider.gameObject());
    collider.transform().watch(*this, record.get());
    if (byId_.size() <= record->id) byId_.resize(record->id + 1, nullptr);
    byId_[record->id] = record.get();
    // Built at the next sync, so that fields set right after adding the collider are the ones it gets.
    bodies_.push_back(std::move(record));
    pending_ = true;
}

// Everything that points to the record is cleared before the record is erased: partners' ignore
// lists, Bullet's world, the transform's watch, the moved list and the id table. A collider that
// is not registered is left alone.
void PhysicsWorld::remove(Collider& collider) {
    PhysicsBody* record = collider.body_;
    if (!record) return;
    if (record->body) {
        // Must come before the body goes, because the partners' bodies hold its address in their
        // ignore lists.
        applyIgnored(*record, false);
        bullet_->world.removeRigidBody(record->body.get());
        if (trace_) trace_->bodyRemoved(record->id);
    }
    collider.transform().unwatch(*this, record);
    // The slot is emptied, not erased: the other records store their own index in this list, and
    // erasing would shift them. syncTransforms skips the empty slots.
    if (record->movedAt != PhysicsBody::kNotMoved) moved_[record->movedAt] = nullptr;
    byId_[record->id] = nullptr;
    collider.body_ = nullptr;
    // Copied now because the next statement destroys the record. For another collider to take
    // over, this one must already be out of the world by inWorld(), which is what
    // isPrimaryCollider goes by.
    const bool wasPrimary = record->primary;
    std::erase_if(bodies_, [record](const auto& b) { return b.get() == record; });
    // The next collider of a dynamic object becomes the simulated one.
    if (wasPrimary) refreshObject(collider.gameObject());
}

// Settles again which Rigidbody and which primary collider the object's records go by. The
// record's rigidbody is a plain pointer set only in add and here, so this has to run after a
// Rigidbody comes or goes and before the next step reads it. Records without a body are only
// updated, as the next sync builds them.
void PhysicsWorld::refreshObject(GameObject& object) {
    Rigidbody* rb = liveRigidbody(object);
    for (const auto& c : object.components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (!collider || !collider->body_) continue;
        PhysicsBody& record = *collider->body_;
        const bool primary = isPrimaryCollider(*collider);
        if (record.rigidbody != rb || record.primary != primary) {
            record.rigidbody = rb;
            record.primary = primary;
            if (record.body) rebuild(record);
        }
    }
}

// Builds the shape, the compound and the body afresh from the collider's fields, in that order
// because each points to the one before. The old body leaves the world first, since its shape is
// replaced while it still exists. The new body starts at rest, at the transform's current pose.
void PhysicsWorld::rebuild(PhysicsBody& record) {
    btDiscreteDynamicsWorld& world = bullet_->world;
    if (record.body) world.removeRigidBody(record.body.get());
    const Collider& c = *record.collider;
    switch (c.shape) {
        case Collider::Shape::Box:
            // Collider sizes are full lengths while Bullet takes halves, and each side is at least
            // 0.001. A size of (2, 0, 4) gives half extents of (1, 0.0005, 2).
            record.shape = std::make_unique<btBoxShape>(toBt(glm::max(c.size, Vec3{0.001f}) * 0.5f));
            break;
        case Collider::Shape::Sphere:
            record.shape = std::make_unique<btSphereShape>(std::max(c.radius, 0.001f));
            break;
        case Collider::Shape::Capsule: {
            const float r = std::max(c.radius, 0.001f);
            // The collider's height includes both round ends, while Bullet wants only the straight
            // part between them. Height 1.8 with radius 0.3 leaves 1.2; height 0.5 with the same
            // radius would give -0.1, so it is held at 0 and the capsule becomes a sphere.
            record.shape = std::make_unique<btCapsuleShape>(r, std::max(c.height - 2.f * r, 0.f));
            break;
        }
        case Collider::Shape::HeightField: record.shape = heightFieldShape(c); break;
    }
    record.builtField = c.heightField;
    record.builtShape = c.shape;
    record.builtCenter = c.center;
    record.builtSize = c.size;
    record.builtRadius = c.radius;
    record.builtHeight = c.height;
    // The offset goes into the compound's only child, so the body's own origin stays on the
    // transform's position and poses can be copied either way without correction. A single child
    // needs no bounding tree, hence the false.
    record.compound = std::make_unique<btCompoundShape>(false, 1);
    record.compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(shapeCentre(c))),
                                   record.shape.get());

    record.kind = record.wantedKind();
    record.trigger = c.isTrigger;
    const bool dynamic = record.kind == PhysicsBody::Kind::Dynamic;
    // Bullet takes a mass of 0 to mean a body that forces cannot move, so a dynamic one gets at
    // least 0.001 and the other kinds exactly 0.
    const float mass = dynamic ? std::max(record.rigidbody->mass, 0.001f) : 0.f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) record.compound->calculateLocalInertia(mass, inertia);
    // No motion state is given: syncTransforms and simulate carry the poses between Bullet and the
    // transforms themselves.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, record.compound.get(), inertia);
    const Transform& t = c.transform();
    record.position = t.position();
    record.rotation = t.rotation();
    info.m_startWorldTransform = btTransform(toBt(record.rotation), toBt(record.position));
    record.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record.body;
    // Bullet's callbacks hand back only the collision object; this pointer leads from there to the
    // record and its collider.
    body.setUserPointer(&record);
    int flags = body.getCollisionFlags();
    if (record.kind == PhysicsBody::Kind::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setActivationState(DISABLE_DEACTIVATION);
    } else if (record.kind == PhysicsBody::Kind::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    if (record.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet skips pairs of two sleeping objects; a trigger stays awake so that static colliders count.
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    // The flags must be set before the body is added, because addRigidBody reads them to choose
    // its collision filter and to decide whether it gets the world's gravity.
    body.setCollisionFlags(flags);
    world.addRigidBody(&body);
    if (trace_) {
        LibraryTrace::Body traced;
        traced.id = record.id;
        traced.shape = static_cast<int>(c.shape);
        // A box is traced by its half extents, other shapes by radius and full height.
        traced.size = c.shape == Collider::Shape::Box ? glm::max(c.size, Vec3{0.001f}) * 0.5f
                                                      : Vec3{std::max(c.radius, 0.001f), c.height, 0.f};
        traced.centre = shapeCentre(c);
        if (c.shape == Collider::Shape::HeightField && c.heightField && c.heightField->valid())
            traced.field = c.heightField;
        traced.position = record.position;
        traced.rotation = record.rotation;
        traced.kind = static_cast<int>(record.kind);
        traced.trigger = record.trigger;
        traced.mass = mass;
        traced.layer = c.gameObject().layer();
        // The root transform's address serves as a number that the colliders under one root share.
        traced.group = reinterpret_cast<std::uintptr_t>(&c.transform().root());
        trace_->bodyAdded(traced);
    }
    record.useGravity = !dynamic || record.rigidbody->useGravity;
    // Has to follow addRigidBody, which gives a dynamic body the world's gravity and would
    // overwrite the zero.
    if (dynamic && !record.useGravity) body.setGravity(btVector3(0, 0, 0));
    applyIgnored(record, true);
}

// Null for an id that was never given out or whose collider has been removed; detectTriggers
// relies on this between hooks.
PhysicsBody* PhysicsWorld::find(std::uint32_t id) const {
    return id < byId_.size() ? byId_[id] : nullptr;
}

// Called with the pointer that add passed to watch. A transform that moves many times between
// syncs is queued once, and the pose is read only at the sync, so just the last one reaches
// Bullet.
void PhysicsWorld::transformMoved(void* record) {
    auto* body = static_cast<PhysicsBody*>(record);
    if (body->movedAt != PhysicsBody::kNotMoved) return;
    body->movedAt = moved_.size();
    moved_.push_back(body);
}

void PhysicsWorld::transformGone(void* record) {
    // Colliders leave the world before their objects go; a body still here is dropped with its transform.
    auto* body = static_cast<PhysicsBody*>(record);
    if (body->movedAt != PhysicsBody::kNotMoved) moved_[body->movedAt] = nullptr;
    body->movedAt = PhysicsBody::kNotMoved;
}

// ---------------------------------------------------------------- pair switch-off

std::uint64_t PhysicsWorld::pairKey(const Collider& a, const Collider& b) {
    // Putting the smaller key in the upper half gives both orders the same result: keys 7 and 3,
    // either way round, make 3 << 32 | 7. Distinct pairs stay distinct as long as each key fits in
    // 32 bits.
    const std::uint64_t x = std::min(a.key_, b.key_);
    const std::uint64_t y = std::max(a.key_, b.key_);
    return (x << 32) | y;
}

// Bullet stores switched-off pairs on the bodies, so they are lost when a body is replaced;
// ignoredWith_ is the lasting record they are restored from. Partners without a body are skipped
// and pick up the setting in their own rebuild.
void PhysicsWorld::applyIgnored(PhysicsBody& record, bool ignore) {
    const auto partners = ignoredWith_.find(record.collider->key_);
    if (partners == ignoredWith_.end()) return;
    for (const Ref<Collider>& r : partners->second) {
        Collider* other = r.get();
        if (!other || !other->body_ || !other->body_->body) continue;
        // When a pair is released here the body is about to be destroyed along with its own list,
        // so only the partner's list needs changing.
        if (ignore) record.body->setIgnoreCollisionCheck(other->body_->body.get(), true);
        other->body_->body->setIgnoreCollisionCheck(record.body.get(), ignore);
        if (trace_) trace_->pairIgnored(record.id, other->body_->id, ignore);
    }
}

// The same fact is kept in two forms: ignored_ answers whether a pair is off, and ignoredWith_
// lists each collider's partners for rebuilds and for forget. Both change together, and only when
// the pair's state really changes, so repeated calls add no second entry. It also works before the
// bodies exist.
void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const std::uint64_t key = pairKey(a, b);
    const bool known = ignored_.count(key) != 0;
    if (ignore && !known) {
        ignored_.insert(key);
        ignoredWith_[a.key_].emplace_back(b);
        ignoredWith_[b.key_].emplace_back(a);
    } else if (!ignore && known) {
        ignored_.erase(key);
        for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            auto partners = ignoredWith_.find(self->key_);
            if (partners == ignoredWith_.end()) continue;
            std::erase_if(partners->second, [o = other](const Ref<Collider>& r) { return r.get() == o; });
            if (partners->second.empty()) ignoredWith_.erase(partners);
        }
    }
    // If either body is still to be built, nothing is set on Bullet now; rebuild applies the pair
    // later.
    if (a.body_ && b.body_ && a.body_->body && b.body_->body) {
        a.body_->body->setIgnoreCollisionCheck(b.body_->body.get(), ignore);
        b.body_->body->setIgnoreCollisionCheck(a.body_->body.get(), ignore);
        if (trace_) trace_->pairIgnored(a.body_->id, b.body_->id, ignore);
    }
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return &a != &b && ignored_.count(pairKey(a, b)) != 0;
}

// Drops each pair the collider is part of, from the set and from its partners' lists.
void PhysicsWorld::forget(Collider& collider) {
    const auto partners = ignoredWith_.find(collider.key_);
    if (partners == ignoredWith_.end()) return;
    // Moved out first, because erasing the map entry on the next line would destroy the list being
    // walked.
    const std::vector<Ref<Collider>> others = std::move(partners->second);
    ignoredWith_.erase(partners);
    for (const Ref<Collider>& r : others) {
        Collider* other = r.get();
        if (!other) continue;
        ignored_.erase(pairKey(collider, *other));
        auto theirs = ignoredWith_.find(other->key_);
        if (theirs == ignoredWith_.end()) continue;
        // Empty references met on the way are dropped as well, so a partner's list does not keep
        // colliders that have gone.
        std::erase_if(theirs->second, [&](const Ref<Collider>& p) { return !p || p.get() == &collider; });
        if (theirs->second.empty()) ignoredWith_.erase(theirs);
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::syncTransforms() {
    // Unbuilt bodies come first, so that the moves below and any query that follows find a body
    // for each record.
    if (pending_) {
        pending_ = false;
        for (auto& b : bodies_) {
            if (!b->body) rebuild(*b);
        }
    }
    for (PhysicsBody* b : moved_) {
        if (!b) continue;
        // Cleared before any early exit, so that the next move of this transform queues it again.
        b->movedAt = PhysicsBody::kNotMoved;
        if (!b->body) continue;  // built at the next sync, from where it stands then
        const Transform& t = b->collider->transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        // The comparison is exact. It passes over transforms that ended where they began and poses
        // that simulate has just written back, which would otherwise be treated as teleports.
        if (p == b->position && q == b->rotation) continue;
        b->position = p;
        b->rotation = q;
        const btTransform pose(toBt(q), toBt(p));
        b->body->setWorldTransform(pose);
        // Both poses are set alike, so Bullet does not take the jump for motion between the old
        // place and the new one.
        b->body->setInterpolationWorldTransform(pose);
        // A body asleep would otherwise hang in its new place without falling.
        if (b->kind == PhysicsBody::Kind::Dynamic) b->body->activate(true);
        // Queries find bodies through their bounds in the broadphase, and no simulation step may
        // come before the next query to refresh them.
        bullet_->world.updateSingleAabb(b->body.get());
        if (trace_) trace_->bodyMoved(b->id, p, q);
    }
    moved_.clear();
}

// A frame of zero or negative length does nothing at all, so triggers are not tested either while
// time stands still.
void PhysicsWorld::step(float deltaTime) {
    if (deltaTime <= 0.f) return;
    // Builds the bodies of colliders added since the last sync, so the loop below compares
    // settings that were really built and detectTriggers has a body to test for each trigger.
    syncTransforms();
    // Flags the game flips at run time (an arrow dropping as a dynamic, solid body) and shapes it changes (a
    // crouching body) count from this step.
    bool anyDynamic = false;
    for (auto& b : bodies_) {
        // The order of the tests matters: the last one reads rigidbody, which is known to be set
        // only because the first has already found the wanted kind equal to Dynamic.
        if (b->wantedKind() != b->kind || b->collider->isTrigger != b->trigger || b->shapeChanged() ||
            (b->kind == PhysicsBody::Kind::Dynamic && b->rigidbody->useGravity != b->useGravity))
            rebuild(*b);
        anyDynamic = anyDynamic || b->kind == PhysicsBody::Kind::Dynamic;
    }
    syncTransforms();
    // Only dynamic bodies are simulated; without one the step would only refresh what the queries and the
    // trigger test find out for themselves.
    if (anyDynamic) simulate(deltaTime);
    detectTriggers();
}

void PhysicsWorld::simulate(float deltaTime) {
    // A frame of 0.02 s is 1.2 sixtieths, so it runs as 2 sub-steps of 0.01 s, and 0.05 s runs as
    // 3. Taking off 1e-4 keeps a frame of exactly 1/60 s at one step when rounding puts the
    // quotient just above 1.
    const int subSteps = std::max(1, static_cast<int>(std::ceil(deltaTime / kMaxSubStep - 1e-4f)));
    // The fixed step is the frame divided by the count, so Bullet uses up the whole frame, apart
    // from rounding, and has nothing to carry into the next.
    bullet_->world.stepSimulation(deltaTime, subSteps, deltaTime / static_cast<float>(subSteps));
    if (trace_) trace_->worldStepped(deltaTime, subSteps, deltaTime / static_cast<float>(subSteps));
    for (auto& b : bodies_) {
        // A sleeping body has not moved, so its transform is left untouched.
        if (b->kind != PhysicsBody::Kind::Dynamic || !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = b->collider->transform();
        t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
        // Read back, so the parent chain's rounding does not look like a teleport next step.
        b->position = t.position();
        b->rotation = t.rotation();
    }
    // Writing the poses moved transforms, and with them other colliders on the same objects or
    // below them. This brings those bodies along before triggers are tested; the simulated ones
    // match their stored pose and are skipped.
    syncTransforms();
}

// Finds all touching pairs first and calls hooks only afterwards, so no hook runs inside a Bullet
// query. Only entering is reported: a pair that stays is silent, and one that parts drops out of
// contacts_, so meeting again counts as a new entry.
void PhysicsWorld::detectTriggers() {
    struct Contacts : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        std::uint32_t selfId = 0;
        std::vector<Pair>* out = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Bullet also reports points that are close but still apart, with a positive distance;
            // only touching or overlapping ones count.
            if (cp.getDistance() > 0.f) return 0;
            // The tested body may come as either side of the contact, so the other one has to be
            // picked by comparison.
            const btCollisionObject* other =
                a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
            if (auto* record = static_cast<PhysicsBody*>(other->getUserPointer()))
                out->push_back(Pair{selfId, record->id});
            return 0;
        }
    };
    newContacts_.clear();
    for (auto& b : bodies_) {
        if (!b->trigger) continue;
        Contacts cb;
        cb.self = b->body.get();
        cb.selfId = b->id;
        cb.out = &newContacts_;
        bullet_->world.contactTest(b->body.get(), cb);
        if (trace_) trace_->contactTested(b->id);
    }
    // Two bodies often share several contact points, each giving the same pair. Sorting puts the
    // copies together for unique, and set_difference below needs both lists in this order.
    std::sort(newContacts_.begin(), newContacts_.end());
    newContacts_.erase(std::unique(newContacts_.begin(), newContacts_.end()), newContacts_.end());
    // Colliders of the trigger's own object, and switched-off pairs, are not contacts.
    std::erase_if(newContacts_, [this](const Pair& p) {
        const PhysicsBody* t = find(p.trigger);
        const PhysicsBody* o = find(p.other);
        return !t || !o || &t->collider->gameObject() == &o->collider->gameObject() ||
               collisionIgnored(*t->collider, *o->collider);
    });
    entered_.clear();
    // If last step held (1, 4) and this one holds (1, 4) and (1, 5), only (1, 5) is new.
    std::set_difference(newContacts_.begin(), newContacts_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(entered_));
    // Done before the hooks run, so the pairs about to be reported already count as known at the
    // next step.
    std::swap(contacts_, newContacts_);
    // Hooks may disable, move or destroy anything: look every collider up again before each call.
    for (const Pair& p : entered_) {
        PhysicsBody* t = find(p.trigger);
        PhysicsBody* o = find(p.other);
        if (!t || !o) continue;
        Collider& trigger = *t->collider;
        Collider& other = *o->collider;
        Engine& engine = trigger.gameObject().engine();
        const Ref<Collider> keepOther(other);
        engine.raiseTriggerEnter(trigger.gameObject(), other);
        // A solid collider's object is told of the trigger here because it has no pair of its own.
        // When both are triggers, each was tested and has its own pair, so a call here would tell
        // the second object twice.
        if (!other.isTrigger && keepOther && find(p.other) && find(p.trigger))
            engine.raiseTriggerEnter(other.gameObject(), trigger);
    }
}

// ---------------------------------------------------------------- queries

namespace {

// A sweep's nearest hit, from the callback that collected it, `reach` metres long.
std::optional<RaycastHit> sweepHit(const btCollisionWorld::ClosestConvexResultCallback& cb, float reach) {
    if (!cb.hasHit()) return std::nullopt;
    const auto* record = static_cast<const PhysicsBody*>(cb.m_hitCollisionObject->getUserPointer());
    RaycastHit hit;
    hit.collider = Ref<Collider>(*record->collider);
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = unit(fromBt(cb.m_hitNormalWorld));
    // The fraction is of the whole sweep: 0.25 of a reach of 8 is 2 metres. It measures how far
    // the shape's centre travels, not how far away the contact point lies.
    hit.distance = cb.m_closestHitFraction * reach;
    return hit;
}

}  // namespace

// Reads the trigger flag and the layer from the collider as they are now, so a change counts for
// queries without waiting for a rebuild.
bool PhysicsWorld::accepts(const PhysicsBody& body, LayerMask mask, QueryTriggers triggers) const {
    if (body.collider->isTrigger && triggers == QueryTriggers::Ignore) return false;
    return (mask & layerBit(body.collider->gameObject().layer())) != 0;
}

// Fills the caller's list with all hits, nearest first. The list is emptied even when the
// arguments allow no ray, so old hits never remain.
void PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                              QueryTriggers triggers, std::vector<RaycastHit>& out) {
    out.clear();
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (length < 1e-6f || !(maxDistance > 0.f)) return;
    syncTransforms();
    // A ray of "any length" stops at a kilometre: far past every level, short enough for float precision.
    const float reach = std::min(maxDistance, 1000.f);
    const Vec3 dir = direction / length;
    const Vec3 end = origin + dir * reach;

    struct AllHits : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* world = nullptr;
        LayerMask mask = 0;
        QueryTriggers triggers = QueryTriggers::Ignore;
        std::vector<RaycastHit>* out = nullptr;
        btVector3 from, to;
        float reach = 0.f;
        // Replaces Bullet's own group filter with the game's layers and trigger choice, so refused
        // bodies cost no exact ray test.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* record = static_cast<const PhysicsBody*>(co->getUserPointer());
            return record && world->accepts(*record, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            m_collisionObject = r.m_collisionObject;
            const auto* record = static_cast<const PhysicsBody*>(r.m_collisionObject->getUserPointer());
            // The hit's normal may come in the object's own space and then has to be turned by the
            // object's rotation.
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            hit.collider = Ref<Collider>(*record->collider);
            hit.point = fromBt(from.lerp(to, r.m_hitFraction));
            hit.normal = unit(fromBt(normal));
            hit.distance = r.m_hitFraction * reach;
            out->push_back(std::move(hit));
            return m_closestHitFraction;  // stays 1: keep collecting
        }
    } cb;
    cb.world = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.out = &out;
    cb.from = toBt(origin);
    cb.to = toBt(end);
    cb.reach = reach;
    bullet_->world.rayTest(cb.from, cb.to, cb);
    if (trace_) trace_->rayTested(origin, end, mask, triggers == QueryTriggers::Collide);
    // Bullet reports hits in the order it visits the bodies, not by distance. Hits at equal
    // distances keep that order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    raycastAll(origin, direction, maxDistance, mask, triggers, out);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    // scratch_ is a member so that its memory is reused from ray to ray. This and the sync make
    // even queries change shared state, so two threads must not query the same world at once.
    raycastAll(origin, direction, maxDistance, mask, triggers, scratch_);
    if (scratch_.empty()) return std::nullopt;
    RaycastHit nearest = std::move(scratch_.front());
    scratch_.clear();
    return nearest;
}

// The direction need not be of unit length, as raycastAll normalises it. Equal end points give a
// zero length and so no hit.
std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& start, const Vec3& end, LayerMask mask,
                                                 QueryTriggers triggers) {
    return raycast(start, end - start, glm::length(end - start), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (length < 1e-6f || !(maxDistance > 0.f) || !(radius > 0.f)) return std::nullopt;
    syncTransforms();
    const float reach = std::min(maxDistance, 1000.f);
    const Vec3 dir = direction / length;

    struct Nearest : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        const PhysicsWorld* world = nullptr;
        LayerMask mask = 0;
        QueryTriggers triggers = QueryTriggers::Ignore;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* record = static_cast<const PhysicsBody*>(co->getUserPointer());
            return record && world->accepts(*record, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // A collider the sphere already overlaps where it starts is not one it runs into.
            if (r.m_hitFraction <= 0.f) return m_closestHitFraction;
            // Records the hit and returns its fraction, after which Bullet looks only for nearer
            // ones.
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(toBt(origin), toBt(origin + dir * reach));
    cb.world = this;
    cb.mask = mask;
    cb.triggers = triggers;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * reach));
    bullet_->world.convexSweepTest(&sphere, from, to, cb);
    if (trace_)
        trace_->sphereSwept(origin, origin + dir * reach, radius, mask, triggers == QueryTriggers::Collide);
    return sweepHit(cb, reach);
}

// ---------------------------------------------------------------- a moving body's queries

bool PhysicsWorld::blocks(const PhysicsBody& body, LayerMask mask, const Collider* self) const {
    // Triggers never stop a moving body, whatever the mask says.
    if (body.collider->isTrigger || !accepts(body, mask, QueryTriggers::Ignore)) return false;
    if (!self) return true;
    // Colliders carried below the moving body's own transform travel with it and must not block
    // it.
    if (body.collider->transform().isChildOf(self->transform())) return false;
    return ignored_.empty() || !collisionIgnored(*self, *body.collider);
}

namespace {

// Splits the height as rebuild does, so a volume with a collider's radius and height gets the same
// shape. Bullet's capsule stands along y, and the queries give it no rotation, so it is always
// upright.
btCapsuleShape capsuleShape(const CapsuleVolume& c) {
    const float r = std::max(c.radius, 0.001f);
    return btCapsuleShape(r, std::max(c.height - 2.f * r, 0.f));
}

}  // namespace

// Gives the first solid collider the capsule runs into. Unlike sphereCast, it can report a hit at
// distance 0, when the capsule already touches a surface and pushes into it.
std::optional<RaycastHit> PhysicsWorld::capsuleCast(const CapsuleVolume& capsule, const Vec3& direction,
                                                    float maxDistance, LayerMask mask, const Collider* self) {
    const float length = glm::length(direction);
    if (length < 1e-6f || !(maxDistance > 0.f)) return std::nullopt;
    syncTransforms();
    const float reach = std::min(maxDistance, 1000.f);
    const Vec3 dir = direction / length;

    struct Nearest : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        const PhysicsWorld* world = nullptr;
        LayerMask mask = 0;
        const Collider* self = nullptr;
        btVector3 dir;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* record = static_cast<const PhysicsBody*>(co->getUserPointer());
            return record && world->blocks(*record, mask, self);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            // A surface the capsule touches but moves away from (or along) does not stop it.
            if (r.m_hitFraction <= 0.f && n.dot(dir) >= 0.f) return m_closestHitFraction;
            // For a capsule resting on a floor with normal (0, 1, 0), walking along (1, 0, 0)
            // gives a dot product of 0 and passes above, while moving down gives -1 and arrives
            // here as a hit at distance 0.
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(toBt(capsule.centre), toBt(capsule.centre + dir * reach));
    cb.world = this;
    cb.mask = mask;
    cb.self = self;
    cb.dir = toBt(dir);
    const btCapsuleShape shape = capsuleShape(capsule);
    const btTransform from(btQuaternion::getIdentity(), toBt(capsule.centre));
    const btTransform to(btQuaternion::getIdentity(), toBt(capsule.centre + dir * reach));
    bullet_->world.convexSweepTest(&shape, from, to, cb);
    if (trace_)
        trace_->capsuleSwept(capsule.centre, capsule.centre + dir * reach, capsule.radius, capsule.height,
                             mask, self && self->body_ ? self->body_->id : 0,
                             self ? reinterpret_cast<std::uintptr_t>(&self->transform()) : 0);
    return sweepHit(cb, reach);
}

// Gives one entry per overlapped collider, with the direction out of it and the depth, from which
// a caller can push the capsule free.
void PhysicsWorld::capsuleOverlaps(const CapsuleVolume& capsule, LayerMask mask, const Collider* self,
                                   std::vector<Overlap>& out) {
    out.clear();
    syncTransforms();
    btCapsuleShape shape = capsuleShape(capsule);
    // The probe is never added to the world, so it disturbs no body and can live on the stack for
    // this one test.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(capsule.centre)));

    struct Contacts : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world = nullptr;
        const btCollisionObject* probe = nullptr;
        LayerMask mask = 0;
        const Collider* self = nullptr;
        std::vector<Overlap>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* record = static_cast<const PhysicsBody*>(co->getUserPointer());
            return record && world->blocks(*record, mask, self);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Bullet gives overlap as a negative distance: -0.02 is a depth of 0.02. Mere touching
            // has depth 0 and is left out.
            const float depth = -cp.getDistance();
            if (depth <= 0.f) return 0;
            const bool probeIsA = a->getCollisionObject() == probe;
            const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
            const auto* record = static_cast<const PhysicsBody*>(other->getUserPointer());
            if (!record) return 0;
            // Bullet's normal lies on B and points at A: out of the other collider when the probe is A.
            const Vec3 n = unit(fromBt(probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB));
            // Several points on one collider become one entry, that of the deepest: depths of 0.01
            // and 0.03 leave 0.03 with its own normal.
            for (Overlap& o : *out) {
                if (o.collider.get() != record->collider) continue;
                if (depth > o.depth) {
                    o.depth = depth;
                    o.normal = n;
                }
                return 0;
            }
            out->push_back(Overlap{Ref<Collider>(*record->collider), n, depth});
            return 0;
        }
    } cb;
    cb.world = this;
    cb.probe = &probe;
    cb.mask = mask;
    cb.self = self;
    cb.out = &out;
    bullet_->world.contactTest(&probe, cb);
    if (trace_)
        trace_->capsuleOverlapTested(capsule.centre, capsule.radius, capsule.height, mask,
                                     self && self->body_ ? self->body_->id : 0,
                                     self ? reinterpret_cast<std::uintptr_t>(&self->transform()) : 0);
}

// ---------------------------------------------------------------- velocities

PhysicsBody* PhysicsWorld::dynamicBodyOf(const Rigidbody& rigidbody) const {
    // Only an object's primary collider can be dynamic, so at most one record matches. There is no
    // sync here, so a Rigidbody whose collider was just added has no body until the next one.
    for (const auto& b : bodies_) {
        if (b->rigidbody == &rigidbody && b->body && b->kind == PhysicsBody::Kind::Dynamic) return b.get();
    }
    return nullptr;
}

// Zero when the Rigidbody has no simulated body, as when it is kinematic.
Vec3 PhysicsWorld::velocityOf(const Rigidbody& rigidbody) const {
    const PhysicsBody* b = dynamicBodyOf(rigidbody);
    return b ? fromBt(b->body->getLinearVelocity()) : Vec3{0.f};
}

// Acts only once a dynamic body has been built; otherwise the value is not stored anywhere.
void PhysicsWorld::setVelocityOf(const Rigidbody& rigidbody, const Vec3& v) {
    if (PhysicsBody* b = dynamicBodyOf(rigidbody)) {
        b->body->setLinearVelocity(toBt(v));
        // Bullet does not move a sleeping body whatever its velocity, so it is woken.
        b->body->activate(true);
    }
}

}  // namespace hunt
