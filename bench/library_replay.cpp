/*
 * Appends each traced library call to one event list, then plays the list back against a crowd and
 * a Bullet world of its own and times each frame. replay() hands the events in recorded order to a
 * Player, whose call operators make the matching library call. Order matters throughout: a crowd
 * must exist before its agents, and a body must be added before it is moved or tested. Recorded
 * agent slots and body ids are looked up in the Player's own tables, so the playback never touches
 * the live objects. Query results are dropped, since their cost is what counts.
 */
#include "library_replay.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace hunt::bench {

namespace {

btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
// Bullet's constructor takes the scalar part last. Naming the four fields keeps this right
// whatever order Quat stores them in.
btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Owns what a Bullet body merely points at. Members are destroyed in reverse order, so the body
// goes before the compound it uses, and the compound before its child shape; keep the declarations
// in this order.
struct MirrorBody {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const HeightField> field;  // what a height field's shape reads in place
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
    // Zero means no group. Bodies sharing a non-zero group are skipped when one of them sweeps
    // (see BodyFilter).
    std::uintptr_t group = 0;
};

// The engine's query filter, on the mirror's own bodies: a layer bit, and triggers only when asked.
bool accepted(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* b = static_cast<const MirrorBody*>(co->getUserPointer());
    // An object without a mirror behind it is refused, as its layer can't be known.
    if (!b || (b->trigger && !triggers)) return false;
    // Layer 10 passes when the mask contains 1 << 10, that is 1024. The layer must lie in 0 to 31
    // for the shift to be defined.
    return (mask & (std::uint32_t{1} << b->layer)) != 0;
}

}  // namespace

void snapAgent(dtCrowd& crowd, int index, const float* to) {
    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    auto* query = const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
    // The corridor slides the agent along the mesh towards the target. If that fails, position and
    // velocities stay as they were.
    if (ag->corridor.movePosition(to, query, crowd.getFilter(ag->params.queryFilterType))) {
        // The position is read back from the corridor, not taken from the target, because the
        // corridor may have stopped at the mesh's edge and the two must agree.
        dtVcopy(ag->npos, ag->corridor.getPos());
        // Actual, adjusted and desired velocity are all cleared, so the next crowd update doesn't
        // carry the agent on from where it was put.
        dtVset(ag->vel, 0.f, 0.f, 0.f);
        dtVset(ag->nvel, 0.f, 0.f, 0.f);
        dtVset(ag->dvel, 0.f, 0.f, 0.f);
    }
}

// The visitor for the recorded events. The world keeps pointers to the four Bullet objects
// declared before it, so it has to be built after them and destroyed before them.
struct LibraryReplay::Player {
    dtCrowd* crowd = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The engine's configuration of the same world (see physics.cpp).
    bool deferred = (broadphase.m_deferedcollide = true);
    // By id and by slot: a lookup costs the replay nothing that the engine would not pay too.
    std::vector<std::unique_ptr<MirrorBody>> bodies;
    // Holds -1 until the agent is added. The replay crowd hands out its own slots, which needn't
    // equal the recorded ones.
    std::vector<int> agents;       // recorded crowd slot to the replay crowd's slot
    std::vector<float> fractions;  // every ray's hits, reused

    // The bodies are declared after the world and so are freed before it. They are taken out here,
    // or the world's destructor would reach into freed bodies.
    ~Player() {
        for (auto& b : bodies)
            if (b) world.removeRigidBody(b->body.get());
        dtFreeCrowd(crowd);
    }

    int slot(int index) const { return agents[static_cast<std::size_t>(index)]; }
    // Null for an id that was never added or has been removed, which callers treat as nothing to
    // do.
    MirrorBody* body(std::uint32_t id) const { return id < bodies.size() ? bodies[id].get() : nullptr; }
    void removeBody(std::uint32_t id) {
        if (MirrorBody* b = body(id)) {
            world.removeRigidBody(b->body.get());
            bodies[id].reset();
        }
    }

    // Starts afresh: the earlier crowd is freed (null is fine) and the slot table is cleared. The
    // mesh is borrowed, not copied; the cast is there because init takes a non-const pointer.
    void operator()(const CrowdCreated& e) {
        dtFreeCrowd(crowd);
        agents.assign(static_cast<std::size_t>(e.maxAgents), -1);
        crowd = dtAllocCrowd();
        crowd->init(e.maxAgents, e.maxAgentRadius, const_cast<dtNavMesh*>(e.mesh));
    }
    // Every crowd call comes after the crowd's creation: the mesh is baked before any agent joins.
    void operator()(const Avoidance& e) { crowd->setObstacleAvoidanceParams(e.type, &e.params); }
    void operator()(const AgentAdded& e) {
        agents[static_cast<std::size_t>(e.index)] = crowd->addAgent(&e.position.x, &e.params);
    }
    void operator()(const AgentRemoved& e) { crowd->removeAgent(slot(e.index)); }
    void operator()(const AgentParameters& e) { crowd->updateAgentParameters(slot(e.index), &e.params); }
    void operator()(const MoveRequested& e) {
        // The recorded polygon reference can be passed on unchanged because this crowd runs on the
        // very mesh it came from.
        crowd->requestMoveTarget(slot(e.index), e.polygon, &e.position.x);
    }
    void operator()(const MoveReset& e) { crowd->resetMoveTarget(slot(e.index)); }
    void operator()(const AgentParked& e) {
        // The crowd's update passes over an agent in the invalid state, yet the agent keeps its
        // slot, so it can walk on later without being added again.
        crowd->getEditableAgent(slot(e.index))->state =
            e.parked ? DT_CROWDAGENT_STATE_INVALID : DT_CROWDAGENT_STATE_WALKING;
    }
    void operator()(const CrowdUpdated& e) { crowd->update(e.deltaTime, nullptr); }
    void operator()(const AgentSnapped& e) { snapAgent(*crowd, slot(e.index), &e.to.x); }

    void operator()(const Body& e) {
        // An id already in use is replaced: its old body leaves the world before the new one is
        // built.
        removeBody(e.id);
        auto b = std::make_unique<MirrorBody>();
        switch (e.shape) {
            // Bullet reads a box's size as half extents, so a size of 0.5 on an axis makes a box 1
            // wide there.
            case 0: b->shape = std::make_unique<btBoxShape>(toBt(e.size)); break;
            case 1: b->shape = std::make_unique<btSphereShape>(e.size.x); break;
            case 3: {
                const HeightField& f = *e.field;
                // The shape reads the heights in place, so the mirror shares ownership of the
                // field for as long as the shape lives.
                b->field = e.field;
                auto shape = std::make_unique<btHeightfieldTerrainShape>(
                    f.columns, f.rows, f.heights.data(), f.minHeight(), f.maxHeight(), 1, false);
                // Bullet's grid has one unit per cell, so only X and Z are scaled: 5 columns at a
                // spacing of 2 span (5 - 1) * 2 = 8, with the heights untouched.
                shape->setLocalScaling(btVector3(f.spacing, 1.f, f.spacing));
                shape->buildAccelerator();  // as the game's physics builds it
                b->shape = std::move(shape);
                break;
            }
            default:
                // Bullet wants the length between the cap centres, not the full height: radius 0.4
                // and height 1.8 give 1.8 - 0.8 = 1.0. A capsule shorter than its two caps is
                // clamped to 0 and becomes a sphere.
                b->shape =
                    std::make_unique<btCapsuleShape>(e.size.x, std::max(e.size.y - 2.f * e.size.x, 0.f));
                break;
        }
        // The compound has a single child, so it goes without a bounding tree. It is there to set
        // the shape off from the body's origin by the centre.
        b->compound = std::make_unique<btCompoundShape>(false, 1);
        b->compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(e.centre)), b->shape.get());
        btVector3 inertia(0, 0, 0);
        b->dynamic = e.kind == 2;
        if (b->dynamic) b->compound->calculateLocalInertia(e.mass, inertia);
        // With no motion state, the body starts from the transform set below and is later moved by
        // setting its transform directly.
        btRigidBody::btRigidBodyConstructionInfo info(e.mass, nullptr, b->compound.get(), inertia);
        info.m_startWorldTransform = btTransform(toBt(e.rotation), toBt(e.position));
        b->body = std::make_unique<btRigidBody>(info);
        // The pointer is to the heap object, so it stays valid when the unique_ptr moves into the
        // table and when the table grows.
        b->body->setUserPointer(b.get());
        // Starts from the flags the constructor chose, so that the ones below are added and not
        // put in their place.
        int flags = b->body->getCollisionFlags();
        if (e.kind == 1) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b->body->setActivationState(DISABLE_DEACTIVATION);
        } else if (e.kind == 0) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        if (e.trigger) {
            // A trigger still shows up in contact tests but pushes nothing.
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            b->body->setActivationState(DISABLE_DEACTIVATION);
        }
        b->body->setCollisionFlags(flags);
        b->layer = e.layer;
        b->group = e.group;
        b->trigger = e.trigger;
        // Comes after the flags: Bullet picks the body's collision group and mask from them as it
        // is added.
        world.addRigidBody(b->body.get());
        // Ids index the table directly: id 7 grows it to 8 entries and leaves the skipped ones
        // null.
        if (bodies.size() <= e.id) bodies.resize(e.id + 1);
        bodies[e.id] = std::move(b);
    }
    void operator()(const BodyRemoved& e) { removeBody(e.id); }
    void operator()(const BodyMoved& e) {
        MirrorBody* b = body(e.id);
        if (!b) return;
        const btTransform pose(toBt(e.rotation), toBt(e.position));
        b->body->setWorldTransform(pose);
        // With both transforms equal, Bullet sees no travel between the old pose and the new one
        // and makes no velocity out of the jump.
        b->body->setInterpolationWorldTransform(pose);
        // A sleeping dynamic body would otherwise hang where it was put.
        if (b->dynamic) b->body->activate(true);
        // Brings the broadphase box along at once, so a query before the next step finds the body
        // in its new place.
        world.updateSingleAabb(b->body.get());
    }
    // Bullet keeps the time left over: 0.05 s at a fixed step of 0.02 runs two substeps and
    // carries 0.01 to the next call. Playing the steps in order therefore matters.
    void operator()(const WorldStepped& e) { world.stepSimulation(e.deltaTime, e.subSteps, e.fixedStep); }

    void operator()(const RayTested& e) {
        struct AllHits : btCollisionWorld::RayResultCallback {
            std::uint32_t mask = 0;
            bool triggers = false;
            std::vector<float>* out = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return accepted(proxy, mask, triggers);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
                m_collisionObject = r.m_collisionObject;
                out->push_back(r.m_hitFraction);
                // Returning the unchanged fraction leaves the ray at full length, so Bullet goes
                // on to report the hits behind this one.
                return m_closestHitFraction;
            }
        } cb;
        // Clearing keeps the capacity, so later rays seldom pay for an allocation.
        fractions.clear();
        cb.mask = e.mask;
        cb.triggers = e.triggers;
        cb.out = &fractions;
        world.rayTest(toBt(e.from), toBt(e.to), cb);
    }
    void operator()(const SphereSwept& e) {
        // Unlike the ray's callback, this one shortens the sweep at each nearer hit, which lets
        // Bullet skip what lies beyond.
        struct Nearest : btCollisionWorld::ClosestConvexResultCallback {
            using ClosestConvexResultCallback::ClosestConvexResultCallback;
            std::uint32_t mask = 0;
            bool triggers = false;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return accepted(proxy, mask, triggers);
            }
        } cb(toBt(e.from), toBt(e.to));
        cb.mask = e.mask;
        cb.triggers = e.triggers;
        btSphereShape sphere(e.radius);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(e.from)),
                              btTransform(btQuaternion::getIdentity(), toBt(e.to)), cb);
    }
    void operator()(const ContactTested& e) {
        // Sets no filter of its own, so Bullet's default one decides and no layer mask applies.
        struct Contacts : btCollisionWorld::ContactResultCallback {
            int count = 0;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                // Touching at distance 0 counts here, whereas the capsule overlap below wants real
                // penetration.
                if (cp.getDistance() <= 0.f) ++count;
                return 0;
            }
        } cb;
        if (MirrorBody* b = body(e.id)) world.contactTest(b->body.get(), cb);
    }
    // The same height rule as for capsule bodies, with the radius held to at least 0.001 so that a
    // zero radius still gives a usable shape.
    static btCapsuleShape capsule(float radius, float height) {
        const float r = std::max(radius, 0.001f);
        return btCapsuleShape(r, std::max(height - 2.f * r, 0.f));
    }
    void operator()(const PairIgnored& e) {
        MirrorBody* a = body(e.a);
        MirrorBody* b = body(e.b);
        if (!a || !b) return;
        // Each body keeps its own list, and BodyFilter asks just the moving one. Setting both
        // sides makes the pair ignore each other whichever of them moves.
        a->body->setIgnoreCollisionCheck(b->body.get(), e.ignore);
        b->body->setIgnoreCollisionCheck(a->body.get(), e.ignore);
    }
    // A moving body's filter: solid bodies on the mask, not the body itself nor what it is switched off with.
    struct BodyFilter {
        std::uint32_t mask = 0;
        const btCollisionObject* self = nullptr;
        std::uintptr_t group = 0;
        bool operator()(const btBroadphaseProxy* proxy) const {
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (co == self || (self && !self->checkCollideWith(co))) return false;
            const auto* b = static_cast<const MirrorBody*>(co->getUserPointer());
            // Group 0 is tested first, or all ungrouped bodies would count as one group and be
            // skipped.
            if (b && group != 0 && b->group == group) return false;
            return accepted(proxy, mask, false);
        }
    };
    // Serves both capsule queries. If the moving body isn't in the table, self is null and just
    // the group, the mask and the trigger rule filter. The group comes from the event, not from
    // the mirrored body.
    template <class Query>
    BodyFilter filterFor(const Query& e) const {
        const MirrorBody* b = body(e.self);
        return BodyFilter{e.mask, b ? b->body.get() : nullptr, e.selfGroup};
    }
    void operator()(const CapsuleSwept& e) {
        struct Nearest : btCollisionWorld::ClosestConvexResultCallback {
            using ClosestConvexResultCallback::ClosestConvexResultCallback;
            BodyFilter filter;
            bool needsCollision(btBroadphaseProxy* proxy) const override { return filter(proxy); }
        } cb(toBt(e.from), toBt(e.to));
        // Must be set before the sweep, which asks the filter about each candidate from the
        // broadphase.
        cb.filter = filterFor(e);
        const btCapsuleShape shape = capsule(e.radius, e.height);
        world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), toBt(e.from)),
                              btTransform(btQuaternion::getIdentity(), toBt(e.to)), cb);
    }
    void operator()(const CapsuleOverlapTested& e) {
        struct Contacts : btCollisionWorld::ContactResultCallback {
            BodyFilter filter;
            int count = 0;
            bool needsCollision(btBroadphaseProxy* proxy) const override { return filter(proxy); }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (cp.getDistance() < 0.f) ++count;
                return 0;
            }
        } cb;
        cb.filter = filterFor(e);
        btCapsuleShape shape = capsule(e.radius, e.height);
        // The probe never joins the world, so it leaves nothing to remove and other queries can't
        // hit it.
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(e.centre)));
        world.contactTest(&probe, cb);
    }
};

// Each call builds a new Player, so replays don't affect one another. Its construction and
// teardown fall outside the timed spans. Events recorded before the first beginFrame belong to no
// frame and are not played.
std::vector<double> LibraryReplay::replay() const {
    Player player;
    std::vector<double> seconds;
    seconds.reserve(frameStarts_.size());
    for (std::size_t f = 0; f < frameStarts_.size(); ++f) {
        // A frame ends where the next begins, and the last at the end of the list: starts 0, 3, 3
        // with 5 events give events 0 to 2, an empty frame, then 3 and 4.
        const std::size_t end = f + 1 < frameStarts_.size() ? frameStarts_[f + 1] : events_.size();
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = frameStarts_[f]; i < end; ++i)
            std::visit(player, events_[i]);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return seconds;
}

void LibraryReplay::crowdCreated(const dtNavMesh& mesh, int maxAgents, float maxAgentRadius) {
    // Stores just the mesh's address, while the other recorders copy their arguments into the
    // event.
    events_.emplace_back(CrowdCreated{&mesh, maxAgents, maxAgentRadius});
}
void LibraryReplay::avoidanceSet(int type, const dtObstacleAvoidanceParams& params) {
    events_.emplace_back(Avoidance{type, params});
}
void LibraryReplay::agentAdded(int index, const float* position, const dtCrowdAgentParams& params) {
    // The three floats are copied at once, as the caller's pointer need not outlive the call.
    events_.emplace_back(AgentAdded{index, Vec3{position[0], position[1], position[2]}, params});
}
void LibraryReplay::agentRemoved(int index) {
    events_.emplace_back(AgentRemoved{index});
}
void LibraryReplay::agentParameters(int index, const dtCrowdAgentParams& params) {
    events_.emplace_back(AgentParameters{index, params});
}
void LibraryReplay::moveRequested(int index, std::uint32_t polygon, const float* position) {
    events_.emplace_back(MoveRequested{index, polygon, Vec3{position[0], position[1], position[2]}});
}
void LibraryReplay::moveReset(int index) {
    events_.emplace_back(MoveReset{index});
}
void LibraryReplay::agentParked(int index, bool parked) {
    events_.emplace_back(AgentParked{index, parked});
}
void LibraryReplay::agentSnapped(int index, const float* to) {
    events_.emplace_back(AgentSnapped{index, Vec3{to[0], to[1], to[2]}});
}
void LibraryReplay::crowdUpdated(float deltaTime) {
    events_.emplace_back(CrowdUpdated{deltaTime});
}
void LibraryReplay::bodyAdded(const Body& body) {
    // Copying the description also shares ownership of its height field, which keeps the heights
    // alive until the replay.
    events_.emplace_back(body);
}
void LibraryReplay::bodyRemoved(std::uint32_t id) {
    events_.emplace_back(BodyRemoved{id});
}
void LibraryReplay::bodyMoved(std::uint32_t id, const Vec3& position, const Quat& rotation) {
    events_.emplace_back(BodyMoved{id, position, rotation});
}
void LibraryReplay::worldStepped(float deltaTime, int subSteps, float fixedStep) {
    events_.emplace_back(WorldStepped{deltaTime, subSteps, fixedStep});
}
void LibraryReplay::rayTested(const Vec3& from, const Vec3& to, std::uint32_t layerMask, bool triggers) {
    events_.emplace_back(RayTested{from, to, layerMask, triggers});
}
void LibraryReplay::sphereSwept(const Vec3& from, const Vec3& to, float radius, std::uint32_t layerMask,
                                bool triggers) {
    events_.emplace_back(SphereSwept{from, to, radius, layerMask, triggers});
}
void LibraryReplay::contactTested(std::uint32_t triggerId) {
    events_.emplace_back(ContactTested{triggerId});
}
void LibraryReplay::pairIgnored(std::uint32_t a, std::uint32_t b, bool ignore) {
    events_.emplace_back(PairIgnored{a, b, ignore});
}
void LibraryReplay::capsuleSwept(const Vec3& from, const Vec3& to, float radius, float height,
                                 std::uint32_t layerMask, std::uint32_t self, std::uintptr_t selfGroup) {
    // The moving body is stored by id and looked up at playback, so it resolves to the mirror's
    // body as it stands at that point in the sequence.
    events_.emplace_back(CapsuleSwept{from, to, radius, height, layerMask, self, selfGroup});
}
void LibraryReplay::capsuleOverlapTested(const Vec3& centre, float radius, float height,
                                         std::uint32_t layerMask, std::uint32_t self,
                                         std::uintptr_t selfGroup) {
    events_.emplace_back(CapsuleOverlapTested{centre, radius, height, layerMask, self, selfGroup});
}

}  // namespace hunt::bench
