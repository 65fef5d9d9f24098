#include "platform/engine/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh_agent.h"

namespace hunt {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr float kMaxAgentRadius = 2.f;  // metres; larger agents are clamped to it
constexpr int kQueryNodes = 4096;
constexpr int kStraightPathMax = 256;
// How far from a requested destination the mesh may be and still take the order.
constexpr float kDestinationExtents[3] = {2.f, 4.f, 2.f};
// Braking aims this far inside the stopping distance (at most half of it), so that the agent crosses it at
// a walking pace instead of creeping up to it for ever.
constexpr float kBrakingMargin = 0.1f;
// Detour eases an agent into the end of its path without ever quite getting there; this close, the last
// step is taken at once.
constexpr float kArrivalSnap = 0.05f;
// An agent whose remaining distance has not fallen by kStallProgress (less for a slow agent) for
// kStallSeconds gives up: it cannot get there (another agent stands on its mark, or it is boxed in), and says
// so instead of standing for ever.
constexpr float kStallSeconds = 2.f;
constexpr float kStallProgress = 0.1f;

// The triangles of a collider's (bounding) box, in world space, appended to the bake's soup.
void appendBox(const Collider& c, std::vector<float>& verts, std::vector<int>& tris) {
    Vec3 half{0.f};
    switch (c.shape) {
        case Collider::Shape::Box: half = c.size * 0.5f; break;
        case Collider::Shape::Sphere: half = Vec3{c.radius}; break;
        case Collider::Shape::Capsule:
            half = Vec3{c.radius, std::max(c.height * 0.5f, c.radius), c.radius};
            break;
    }
    const Transform& t = c.transform();
    const int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = c.center + Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                           (i & 4) ? half.z : -half.z};
        const Vec3 w = t.transformPoint(local);
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // Each face as two triangles, wound so that the normal points out of the box (Recast reads the upward
    // ones as walkable).
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const Vec3 centre = t.transformPoint(c.center);
    for (const auto& f : faces) {
        auto at = [&](int k) {
            const int v = (base + f[k]) * 3;
            return Vec3{verts[v], verts[v + 1], verts[v + 2]};
        };
        const Vec3 n = glm::cross(at(1) - at(0), at(2) - at(0));
        const Vec3 out = (at(0) + at(2)) * 0.5f - centre;
        const bool flip = glm::dot(n, out) < 0.f;
        const int a = base + f[0], b = base + f[flip ? 3 : 1], m = base + f[2], d = base + f[flip ? 1 : 3];
        tris.insert(tris.end(), {a, b, m, a, m, d});
    }
}

// Recast rasterizes surfaces, not volumes: a closed box leaves the floor inside it walkable when it is taller
// than an agent. An obstacle's footprint is therefore also marked unwalkable outright.
struct Footprint {
    std::vector<float> verts;  // convex outline on the ground plane, (x, y, z) per corner
    float minY = 0.f;
    float maxY = 0.f;
};

Footprint footprintOf(const std::vector<float>& verts, int firstVertex) {
    Vec2 points[8];
    Footprint f;
    f.minY = verts[firstVertex * 3 + 1];
    f.maxY = f.minY;
    for (int i = 0; i < 8; ++i) {
        const float* v = &verts[(firstVertex + i) * 3];
        points[i] = Vec2{v[0], v[2]};
        f.minY = std::min(f.minY, v[1]);
        f.maxY = std::max(f.maxY, v[1]);
    }
    // Monotone chain convex hull, counter-clockwise.
    std::sort(std::begin(points), std::end(points),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    Vec2 hull[16];
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f)
            --k;
        hull[k++] = points[i];
    }
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f)
            --k;
        hull[k++] = points[i];
    }
    for (int i = 0; i < k - 1; ++i)
        f.verts.insert(f.verts.end(), {hull[i].x, f.minY, hull[i].y});
    return f;
}

}  // namespace

struct Navigation::PathScratch {
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kStraightPathMax);
};

Navigation::Navigation(Engine& engine)
    : engine_(engine),
      straightPath_(kStraightPathMax * 3),
      straightFlags_(kStraightPathMax),
      pathScratch_(std::make_unique<PathScratch>()) {}

Navigation::~Navigation() {
    freeMesh();
}

void Navigation::freeMesh() {
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
}

bool Navigation::bake() {
    freeMesh();
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<Footprint> obstacles;
    for (GameObject* o : engine_.allObjects()) {
        for (Collider* c : o->getComponents<Collider>()) {
            if (!c->enabled() || c->isTrigger || c->navArea == Collider::NavArea::None) continue;
            const std::size_t first = tris.size() / 3;
            const int firstVertex = static_cast<int>(verts.size() / 3);
            appendBox(*c, verts, tris);
            if (c->navArea == Collider::NavArea::NotWalkable)
                obstacles.push_back(footprintOf(verts, firstVertex));
            areas.resize(tris.size() / 3, RC_NULL_AREA);
            if (c->navArea == Collider::NavArea::Walkable) {
                rcContext quiet(false);
                rcMarkWalkableTriangles(&quiet, settings_.agentMaxSlope, verts.data(),
                                        static_cast<int>(verts.size() / 3), tris.data() + first * 3,
                                        static_cast<int>(tris.size() / 3 - first), areas.data() + first);
            }
        }
    }
    const bool anyWalkable = std::any_of(areas.begin(), areas.end(), [](unsigned char a) { return a != 0; });
    if (!anyWalkable) return false;

    const NavMeshBuildSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL) {
        Log::error("Navigation bake skipped: the walkable geometry spans more than 16 million cells.");
        return false;
    }

    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    bool ok = solid && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                                   cfg.walkableClimb);
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
        if (ok) {
            for (const Footprint& f : obstacles) {
                // Up to a cell above the top: a low obstacle's top, rasterised to the next cell up and
                // walkable as a step from the ground, is carved too.
                rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3),
                                     f.minY - s.agentMaxClimb, f.maxY + s.cellHeight, RC_NULL_AREA, *chf);
            }
        }
        ok =
            ok && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (ok && pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentMaxClimb;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        ok = dtCreateNavMeshData(&params, &navData, &navDataSize);
    } else {
        ok = false;
    }
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!ok) {
        dtFree(navData);
        Log::error("Navigation bake failed: no navigation mesh for this scene.");
        return false;
    }

    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        if (!mesh_) dtFree(navData);
        freeMesh();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || !crowd_ || dtStatusFailed(query_->init(mesh_, kQueryNodes)) ||
        !crowd_->init(s.maxAgents, kMaxAgentRadius, mesh_)) {
        freeMesh();
        return false;
    }
    for (NavMeshAgent* a : agents_)
        place(*a, a->transform().position(), true);
    return true;
}

std::optional<NavMeshHit> Navigation::samplePosition(const Vec3& source, float maxDistance) const {
    if (!query_ || !(maxDistance >= 0.f)) return std::nullopt;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    const dtQueryFilter filter;  // every area
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&source.x, extents, &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    const Vec3 p{nearest[0], nearest[1], nearest[2]};
    const float d = glm::distance(p, source);
    // The search box reaches into its corners; only points within the distance count.
    if (d > maxDistance) return std::nullopt;
    return NavMeshHit{p, d};
}

bool Navigation::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!query_) return false;
    const dtQueryFilter filter;
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, kDestinationExtents, &filter, &start, startPoint)) ||
        !start)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, kDestinationExtents, &filter, &end, endPoint)) || !end)
        return false;
    std::vector<dtPolyRef>& polys = pathScratch_->polys;
    int polyCount = 0;
    if (dtStatusFailed(query_->findPath(start, end, startPoint, endPoint, &filter, polys.data(), &polyCount,
                                        static_cast<int>(polys.size()))) ||
        polyCount == 0)
        return false;
    // A partial path ends at the reachable point nearest the goal.
    float goal[3] = {endPoint[0], endPoint[1], endPoint[2]};
    if (polys[polyCount - 1] != end)
        query_->closestPointOnPoly(polys[polyCount - 1], endPoint, goal, nullptr);
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(startPoint, goal, polys.data(), polyCount,
                                                straightPath_.data(), straightFlags_.data(), nullptr, &count,
                                                kStraightPathMax)) ||
        count == 0)
        return false;
    for (int i = 0; i < count; ++i)
        corners.emplace_back(straightPath_[i * 3], straightPath_[i * 3 + 1], straightPath_[i * 3 + 2]);
    return true;
}

// ---------------------------------------------------------------- agents

void Navigation::add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.hasDestination_ = false;
    place(agent, agent.transform().position(), false);
}

void Navigation::remove(NavMeshAgent& agent) {
    leaveCrowd(agent);
    std::erase(agents_, &agent);
}

void Navigation::leaveCrowd(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

bool Navigation::place(NavMeshAgent& agent, const Vec3& position, bool keepDestination) {
    leaveCrowd(agent);
    if (!keepDestination) {
        agent.hasDestination_ = false;
        agent.gaveUp_ = false;
    }
    if (!crowd_) return false;
    const float r = std::clamp(agent.radius, 0.05f, kMaxAgentRadius);
    const float extents[3] = {2.f * r, std::max(agent.height, 0.1f), 2.f * r};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtQueryFilter* filter = crowd_->getFilter(0);
    if (dtStatusFailed(query_->findNearestPoly(&position.x, extents, filter, &ref, nearest)) || !ref)
        return false;
    dtCrowdAgentParams params{};
    params.radius = r;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    params.collisionQueryRange = r * 12.f;
    params.pathOptimizationRange = r * 30.f;
    // No separation force: near a neighbour it outweighs the slowing steering of an arriving agent, and
    // two agents bound for nearby points hold each other off their marks for good. Avoidance and the crowd's
    // collision handling keep them apart.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    const int index = crowd_->addAgent(nearest, &params);
    if (index < 0) {
        Log::error("Navigation: the crowd is full (" + std::to_string(settings_.maxAgents) + " agents); '" +
                   agent.gameObject().name() + "' stays off the mesh.");
        return false;
    }
    agent.crowdIndex_ = index;
    const Vec3 placed{nearest[0], nearest[1], nearest[2]};
    if (agent.updatePosition) agent.transform().setPosition(placed);
    agent.lastPlaced_ = agent.transform().position();
    if (agent.hasDestination_) requestMove(agent, agent.destination_);
    return true;
}

bool Navigation::requestMove(NavMeshAgent& agent, const Vec3& target) {
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            query_->findNearestPoly(&target.x, kDestinationExtents, crowd_->getFilter(0), &ref, nearest)) ||
        !ref)
        return false;
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest)) return false;
    agent.destination_ = Vec3{nearest[0], nearest[1], nearest[2]};
    agent.hasDestination_ = true;
    agent.gaveUp_ = false;
    agent.bestRemaining_ = -1.f;
    agent.stallSeconds_ = 0.f;
    return true;
}

namespace {

// Metres from the agent through its steering corners, when they reach the end of its path; -1 otherwise.
float cornerDistance(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return dtVdist(ag.npos, ag.targetPos);
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.f;
    float d = dtVdist(ag.npos, &ag.cornerVerts[0]);
    for (int i = 1; i < ag.ncorners; ++i)
        d += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    return d;
}

}  // namespace

void Navigation::applyParameters(NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    dtCrowdAgentParams params = ag->params;
    params.radius = std::clamp(agent.radius, 0.05f, kMaxAgentRadius);
    params.height = agent.height;
    params.maxAcceleration = std::max(agent.acceleration, 0.f);
    float cap = std::max(agent.speed, 0.f);
    if (agent.isStopped) {
        cap = 0.f;
    } else if (agent.hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        const float d = cornerDistance(*ag);
        if (d >= 0.f && d <= agent.stoppingDistance) {
            cap = 0.f;
        } else if (d >= 0.f && agent.autoBraking) {
            // The speed from which the agent's acceleration stops it just inside the stopping distance.
            const float stopAt =
                agent.stoppingDistance - std::min(kBrakingMargin, agent.stoppingDistance * 0.5f);
            cap = std::min(cap, std::sqrt(2.f * params.maxAcceleration * (d - stopAt)));
        }
    }
    params.maxSpeed = cap;
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void Navigation::update(float deltaTime) {
    if (!crowd_ || deltaTime <= 0.f) return;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        // Moved by hand since the agent last placed its object: the agent goes there too.
        if (a->updatePosition && glm::distance(a->transform().position(), a->lastPlaced_) > 1e-3f) {
            if (!place(*a, a->transform().position(), true)) continue;
        }
        applyParameters(*a);
    }
    crowd_->update(deltaTime, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        settleArrival(*a, deltaTime);
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        Transform& t = a->transform();
        if (a->updatePosition) {
            t.setPosition(Vec3{ag->npos[0], ag->npos[1], ag->npos[2]});
            a->lastPlaced_ = t.position();
        }
        const Vec3 v{ag->vel[0], 0.f, ag->vel[2]};
        if (a->updateRotation && glm::length(v) > 0.1f) {
            const float yaw = yawOf(t.forward());
            const float turn = std::clamp(deltaAngle(yaw, yawOf(v)), -a->angularSpeed * deltaTime,
                                          a->angularSpeed * deltaTime);
            t.setRotation(euler(0.f, yaw + turn, 0.f));
        }
    }
}

void Navigation::settleArrival(NavMeshAgent& agent, float deltaTime) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    if (!agent.hasDestination_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    const float d = remainingDistance(agent);
    if (d <= agent.stoppingDistance) return;
    if (d <= kArrivalSnap && cornerDistance(*ag) >= 0.f) {
        // The last few centimetres of a straight run to the end of the path.
        const float* end = ag->ncorners > 0 ? &ag->cornerVerts[(ag->ncorners - 1) * 3] : ag->targetPos;
        float to[3];
        dtVcopy(to, end);
        if (ag->corridor.movePosition(to, query_, crowd_->getFilter(ag->params.queryFilterType))) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            dtVset(ag->vel, 0.f, 0.f, 0.f);
            dtVset(ag->nvel, 0.f, 0.f, 0.f);
            dtVset(ag->dvel, 0.f, 0.f, 0.f);
        }
        return;
    }
    // An agent held still (stopped, or its speed taken away) makes no progress by choice, not by fault; the
    // measure starts afresh when it is let go.
    if (agent.isStopped || agent.speed <= 0.f || agent.acceleration <= 0.f) {
        agent.bestRemaining_ = -1.f;
        agent.stallSeconds_ = 0.f;
        return;
    }
    // A slow agent is asked for a quarter of what it could walk meanwhile.
    const float progress = std::min(kStallProgress, 0.25f * agent.speed * kStallSeconds);
    if (agent.bestRemaining_ < 0.f || d < agent.bestRemaining_ - progress) {
        agent.bestRemaining_ = d;
        agent.stallSeconds_ = 0.f;
        return;
    }
    agent.stallSeconds_ += deltaTime;
    if (agent.stallSeconds_ < kStallSeconds) return;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.hasDestination_ = false;
    agent.gaveUp_ = true;
}

float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return 0.f;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return 0.f;
    if (const float d = cornerDistance(*ag); d >= 0.f) return d;
    const dtPathCorridor& corridor = ag->corridor;
    int count = 0;
    const dtStatus status = query_->findStraightPath(
        ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), straightPath_.data(),
        straightFlags_.data(), nullptr, &count, kStraightPathMax);
    if (dtStatusFailed(status) || count == 0) return dtVdist(ag->npos, corridor.getTarget());
    float d = dtVdist(ag->npos, straightPath_.data());
    for (int i = 1; i < count; ++i)
        d += dtVdist(&straightPath_[(i - 1) * 3], &straightPath_[i * 3]);
    // A path with more corners than the buffer holds: the rest as the crow flies.
    if (!(straightFlags_[count - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(&straightPath_[(count - 1) * 3], corridor.getTarget());
    return d;
}

}  // namespace hunt
