#include "platform/engine/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/collider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/library_trace.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh_agent.h"
#include "platform/engine/scene_host.h"

namespace hunt {

namespace {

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
// The crowd's obstacle-avoidance slot every agent uses.
constexpr unsigned char kAvoidanceSlot = 0;
// No separation force: near a neighbour it outweighs the slowing steering of an arriving agent, and two
// agents bound for nearby points hold each other off their marks for good. Avoidance and the crowd's
// collision handling keep them apart.
constexpr unsigned char kMovingFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
// An agent that stands (stopped, arrived, or without a destination) steers nowhere: it samples no
// velocities and looks for no shorter path, but it stays in the crowd, where the moving walk round it.
constexpr unsigned char kStandingFlags = 0;

dtObstacleAvoidanceParams avoidanceParams(CrowdSettings::Avoidance quality, dtObstacleAvoidanceParams p) {
    // Detour's own weights; only the sampling pattern changes.
    switch (quality) {
        case CrowdSettings::Avoidance::Low:
            p.adaptiveDivs = 5, p.adaptiveRings = 2, p.adaptiveDepth = 1;
            break;
        case CrowdSettings::Avoidance::Medium:
            p.adaptiveDivs = 5, p.adaptiveRings = 2, p.adaptiveDepth = 2;
            break;
        case CrowdSettings::Avoidance::High:
            p.adaptiveDivs = 7, p.adaptiveRings = 2, p.adaptiveDepth = 3;
            break;
        case CrowdSettings::Avoidance::Detour: break;
    }
    return p;
}

}  // namespace

struct Navigation::PathScratch {
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kStraightPathMax);
};

Navigation::Navigation(SceneHost& host)
    : host_(host),
      islands_(std::make_unique<Islands>()),
      straightPath_(kStraightPathMax * 3),
      straightFlags_(kStraightPathMax),
      pathScratch_(std::make_unique<PathScratch>()) {}

void Navigation::FreeCrowd::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

Navigation::~Navigation() {
    freeMesh();
}

void Navigation::freeMesh() {
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    crowd_.reset();
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
}

bool Navigation::adoptMesh(dtNavMesh* mesh) {
    // Room for every agent the scene holds now, on active objects or not, and for those spawned later.
    int agents = 0;
    for (const GameObject* o : host_.allObjects())
        agents += static_cast<int>(o->getComponents<NavMeshAgent>().size());
    capacity_ = std::max(settings_.maxAgents, agents + NavMeshBuildSettings::kSpawnRoom);
    reportedFull_ = false;
    mesh_ = mesh;
    query_ = dtAllocNavMeshQuery();
    crowd_.reset(dtAllocCrowd());
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes)) || !crowd_ ||
        !crowd_->init(capacity_, kMaxAgentRadius, mesh_)) {
        freeMesh();
        return false;
    }
    const dtObstacleAvoidanceParams avoidance =
        avoidanceParams(crowdSettings_.avoidance, *crowd_->getObstacleAvoidanceParams(kAvoidanceSlot));
    crowd_->setObstacleAvoidanceParams(kAvoidanceSlot, &avoidance);
    if (trace_) {
        trace_->crowdCreated(*mesh_, capacity_, kMaxAgentRadius);
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
            trace_->avoidanceSet(i, *crowd_->getObstacleAvoidanceParams(i));
    }
    for (NavMeshAgent* a : agents_)
        place(*a, a->transform().position(), true);
    return true;
}

bool Navigation::nearestPoly(const Vec3& centre, const float* halfExtents, unsigned int& ref,
                             float* point) const {
    ensureMesh(centre, Vec3{halfExtents[0], halfExtents[1], halfExtents[2]});
    if (!query_) return false;
    ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(&centre.x, halfExtents, crowd_->getFilter(0), &ref, point)) ||
        !ref)
        return false;
    // Detour clamps a search box that misses the mesh to the mesh's edge: a point found far outside the box
    // (on another stretch of ground) is no point near it.
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(point[axis] - (&centre.x)[axis]) > 2.f * halfExtents[axis]) return false;
    return true;
}

std::optional<NavMeshHit> Navigation::samplePosition(const Vec3& source, float maxDistance) const {
    if (!(maxDistance >= 0.f)) return std::nullopt;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    ensureMesh(source, Vec3{maxDistance});
    if (!query_) return std::nullopt;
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
    const Vec3 box{kDestinationExtents[0], kDestinationExtents[1], kDestinationExtents[2]};
    ensureMesh(from, box);
    ensureMesh(to, box);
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
    agent.parked_ = false;
    agent.standing_ = false;
    if (crowd_ && agent.crowdIndex_ >= 0) {
        crowd_->removeAgent(agent.crowdIndex_);
        if (trace_) trace_->agentRemoved(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
}

bool Navigation::place(NavMeshAgent& agent, const Vec3& position, bool keepDestination) {
    const float r = std::clamp(agent.radius, 0.05f, kMaxAgentRadius);
    const float extents[3] = {2.f * r, std::max(agent.height, 0.1f), 2.f * r};
    // First the ground: baking it places every agent (this one too) on the new mesh.
    ensureMesh(position, Vec3{extents[0], extents[1], extents[2]});
    leaveCrowd(agent);
    if (!keepDestination) {
        agent.hasDestination_ = false;
        agent.gaveUp_ = false;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    if (!nearestPoly(position, extents, ref, nearest) || !crowd_) return false;
    dtCrowdAgentParams params{};
    params.radius = r;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    params.collisionQueryRange = r * crowdSettings_.collisionQueryRadii;
    params.pathOptimizationRange = r * crowdSettings_.pathOptimizationRadii;
    params.updateFlags = kStandingFlags;  // until it has somewhere to go (see applyParameters)
    params.obstacleAvoidanceType = kAvoidanceSlot;
    const int index = crowd_->addAgent(nearest, &params);
    if (index < 0) {
        // Once for the crowd: every agent after it would only say the same.
        if (!reportedFull_)
            Log::error("Navigation: the crowd is full (" + std::to_string(capacity_) + " agents); '" +
                       agent.gameObject().name() +
                       "' and every agent that joins after it stay off the mesh.");
        reportedFull_ = true;
        return false;
    }
    if (trace_) trace_->agentAdded(index, nearest, params);
    agent.crowdIndex_ = index;
    const Vec3 placed{nearest[0], nearest[1], nearest[2]};
    if (agent.updatePosition) agent.transform().setPosition(placed);
    agent.lastPlaced_ = agent.transform().position();
    agent.lastCrowdPos_ = Vec3{std::nanf("")};  // the next step puts the object where the crowd has it
    if (agent.hasDestination_) requestMove(agent, agent.destination_);
    return true;
}

bool Navigation::requestMove(NavMeshAgent& agent, const Vec3& target) {
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    if (agent.parked_) setParked(agent, false);
    dtPolyRef ref = 0;
    float nearest[3];
    if (!nearestPoly(target, kDestinationExtents, ref, nearest)) return false;
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest)) return false;
    if (trace_) trace_->moveRequested(agent.crowdIndex_, ref, nearest);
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

// Field by field and bit for bit: the struct has padding, and updateAgentParameters copies every bit.
bool sameParameters(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return sameBits(a.radius, b.radius) && sameBits(a.height, b.height) &&
           sameBits(a.maxAcceleration, b.maxAcceleration) && sameBits(a.maxSpeed, b.maxSpeed) &&
           sameBits(a.collisionQueryRange, b.collisionQueryRange) &&
           sameBits(a.pathOptimizationRange, b.pathOptimizationRange) &&
           sameBits(a.separationWeight, b.separationWeight) && a.updateFlags == b.updateFlags &&
           a.obstacleAvoidanceType == b.obstacleAvoidanceType && a.queryFilterType == b.queryFilterType &&
           a.userData == b.userData;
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
    params.updateFlags =
        cap > 0.f && ag->targetState != DT_CROWDAGENT_TARGET_NONE ? kMovingFlags : kStandingFlags;
    const auto every = static_cast<std::uint64_t>(std::max(1, crowdSettings_.shortcutEveryFrames));
    if ((steps_ + static_cast<std::uint64_t>(agent.crowdIndex_)) % every != 0)
        params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    // Most agents' parameters come out as the crowd has them already (236 of 300 a frame in a crowded
    // fight): the crowd is told only of a change.
    if (!sameParameters(params, ag->params)) {
        crowd_->updateAgentParameters(agent.crowdIndex_, &params);
        if (trace_) trace_->agentParameters(agent.crowdIndex_, params);
    }
    agent.standing_ = cap <= 0.f;
    if (agent.parked_ && !agent.standing_) setParked(agent, false);
}

// An agent that stands still with its path planned is parked: the crowd leaves it out of its work (its path,
// its steering, its moves) but keeps it as an obstacle that the others walk round, and it keeps its path, its
// corners and its place, so its remaining distance and its arrival read as before. It is let go as soon as it
// has somewhere to go again, before the crowd steps.
void Navigation::setParked(NavMeshAgent& agent, bool parked) {
    if (parked) agent.parkedRemaining_ = remainingDistance(agent);
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    ag->state = parked ? DT_CROWDAGENT_STATE_INVALID : DT_CROWDAGENT_STATE_WALKING;
    agent.parked_ = parked;
    if (trace_) trace_->agentParked(agent.crowdIndex_, parked);
}

void Navigation::parkIfStill(NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (agent.parked_ || !agent.standing_ || ag->state != DT_CROWDAGENT_STATE_WALKING ||
        ag->targetState != DT_CROWDAGENT_TARGET_VALID || dtVlenSqr(ag->vel) != 0.f ||
        dtVlenSqr(ag->nvel) != 0.f)
        return;
    setParked(agent, true);
}

void Navigation::update(float deltaTime) {
    if (!crowd_ || deltaTime <= 0.f) return;
    // At a slower rate the frames between steps add their time to the next one.
    stepTime_ += deltaTime;
    const auto every = static_cast<std::uint64_t>(std::max(1, crowdSettings_.framesPerStep));
    if (updates_++ % every != 0) return;
    ++steps_;
    deltaTime = stepTime_;
    stepTime_ = 0.f;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        // Moved by hand since the agent last placed its object: the agent goes there too.
        if (a->updatePosition && glm::distance(a->transform().position(), a->lastPlaced_) > 1e-3f) {
            if (!place(*a, a->transform().position(), true)) continue;
        }
        applyParameters(*a);
    }
    crowd_->update(deltaTime, nullptr);
    if (trace_) trace_->crowdUpdated(deltaTime);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        settleArrival(*a, deltaTime);
        parkIfStill(*a);
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        Transform& t = a->transform();
        // An agent that did not move, on an object that did not move, is already where it is put.
        const Vec3 npos{ag->npos[0], ag->npos[1], ag->npos[2]};
        if (a->updatePosition && !(npos == a->lastCrowdPos_ && t.position() == a->lastPlaced_)) {
            t.setPosition(npos);
            a->lastPlaced_ = t.position();
            a->lastCrowdPos_ = npos;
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
        if (trace_) trace_->agentSnapped(agent.crowdIndex_, to);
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
    if (trace_) trace_->moveReset(agent.crowdIndex_);
    agent.hasDestination_ = false;
    agent.gaveUp_ = true;
}

float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return 0.f;
    // Parked, its place and path stand still, and so does what is left of its way.
    if (agent.parked_) return agent.parkedRemaining_;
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

// The agents' own questions, answered from the crowd's state (see AgentCrowd).

void Navigation::resetMove(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0 && agent.parked_) setParked(agent, false);
    if (crowd_ && agent.crowdIndex_ >= 0) {
        crowd_->resetMoveTarget(agent.crowdIndex_);
        if (trace_) trace_->moveReset(agent.crowdIndex_);
    }
}

bool Navigation::pathPending(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return false;
    const unsigned char state = crowd_->getAgent(agent.crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool Navigation::hasPath(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return false;
    const unsigned char state = crowd_->getAgent(agent.crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus Navigation::pathStatus(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_) return NavMeshPathStatus::PathComplete;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() != ag->targetRef)
        return NavMeshPathStatus::PathPartial;
    return NavMeshPathStatus::PathComplete;
}

Vec3 Navigation::velocityOf(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return Vec3{0.f};
    const float* v = crowd_->getAgent(agent.crowdIndex_)->vel;
    return Vec3{v[0], v[1], v[2]};
}

}  // namespace hunt
