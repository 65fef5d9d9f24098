// The step below is an altered version of dtCrowd::update from Detour's DetourCrowd.cpp (recastnavigation).
// It is not the original: its per-agent steps are split so that they can run on worker threads, and an
// agent's integrated move is kept aside until its neighbours are done reading it. The original's notice:
//
// Copyright (c) 2009-2010 Mikko Mononen memon@inside.org
//
// This software is provided 'as-is', without any express or implied warranty. In no event will the authors
// be held liable for any damages arising from the use of this software.
// Permission is granted to anyone to use this software for any purpose, including commercial applications,
// and to alter it and redistribute it freely, subject to the following restrictions:
// 1. The origin of this software must not be misrepresented; you must not claim that you wrote the original
//    software. If you use this software in a product, an acknowledgment in the product documentation would be
//    appreciated but is not required.
// 2. Altered source versions must be plainly marked as such, and must not be misrepresented as being the
//    original software.
// 3. This notice may not be removed or altered from any source distribution.

#include "platform/engine/crowd.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <atomic>
#include <cstring>
#include <new>

#include "platform/engine/worker_pool.h"

namespace hunt {

namespace {

// Detour's own constants for its crowd, kept so that the step is the one Detour takes.
constexpr int kMaxPathQueueNodes = 4096;
constexpr int kMaxCommonNodes = 512;
constexpr int kMaxItersPerUpdate = 100;
constexpr int kCheckLookahead = 10;
constexpr float kTargetReplanDelay = 1.f;       // seconds
constexpr float kOptimizeTimeThreshold = 0.5f;  // seconds
constexpr int kOptimizeMaxAgents = 1;
constexpr int kPathMaxAgents = 8;
constexpr int kMaxNeighbourIds = 32;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionIterations = 4;
constexpr int kQuickSearchIters = 20;
constexpr int kQuickSearchMaxResult = 32;

// Detour's integration, into `vel` and `pos` instead of the agent's own: its neighbours may still be reading
// the agent's velocity and place.
void integrate(const dtCrowdAgent* ag, const float dt, float* vel, float* pos) {
    dtVcopy(vel, ag->vel);
    dtVcopy(pos, ag->npos);
    // Fake dynamic constraint.
    const float maxDelta = ag->params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag->nvel, vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(vel, vel, dv);
    if (dtVlen(vel) > 0.0001f)
        dtVmad(pos, pos, vel, dt);
    else
        dtVset(vel, 0, 0, 0);
}

float distanceToGoal(const dtCrowdAgent* ag, const float range) {
    if (!ag->ncorners) return range;
    const bool endOfPath = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (endOfPath) return dtMin(dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]), range);
    return range;
}

void smoothSteerDirection(const dtCrowdAgent* ag, float* dir) {
    if (!ag->ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const int ip0 = 0;
    const int ip1 = dtMin(1, ag->ncorners - 1);
    const float* p0 = &ag->cornerVerts[ip0 * 3];
    const float* p1 = &ag->cornerVerts[ip1 * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag->npos);
    dtVsub(dir1, p1, ag->npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void straightSteerDirection(const dtCrowdAgent* ag, float* dir) {
    if (!ag->ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag->cornerVerts[0], ag->npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// Inserts by distance, nearest first, keeping at most `maxNeis`.
int addNeighbour(const int idx, const float dist, dtCrowdNeighbour* neis, const int nneis,
                 const int maxNeis) {
    dtCrowdNeighbour* nei = nullptr;
    if (!nneis) {
        nei = &neis[nneis];
    } else if (dist >= neis[nneis - 1].dist) {
        if (nneis >= maxNeis) return nneis;
        nei = &neis[nneis];
    } else {
        int i;
        for (i = 0; i < nneis; ++i)
            if (dist <= neis[i].dist) break;
        const int tgt = i + 1;
        const int n = dtMin(nneis - i, maxNeis - tgt);
        if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * static_cast<std::size_t>(n));
        nei = &neis[i];
    }
    std::memset(nei, 0, sizeof(dtCrowdNeighbour));
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(nneis + 1, maxNeis);
}

int neighboursOf(const float* pos, const float height, const float range, const dtCrowdAgent* skip,
                 dtCrowdNeighbour* result, const int maxResult, dtCrowdAgent* const* agents,
                 const dtProximityGrid* grid) {
    int n = 0;
    unsigned short ids[kMaxNeighbourIds];
    const int nids = grid->queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids,
                                      kMaxNeighbourIds);
    for (int i = 0; i < nids; ++i) {
        const dtCrowdAgent* ag = agents[ids[i]];
        if (ag == skip) continue;
        float diff[3];
        dtVsub(diff, pos, ag->npos);
        if (dtMathFabsf(diff[1]) >= (height + ag->params.height) / 2.0f) continue;
        diff[1] = 0;
        const float distSqr = dtVlenSqr(diff);
        if (distSqr > dtSqr(range)) continue;
        n = addNeighbour(ids[i], distSqr, result, n, maxResult);
    }
    return n;
}

// The agents with the longest wait (by `key`) first, at most `maxAgents`.
template <float dtCrowdAgent::*Key>
int addByLongestWait(dtCrowdAgent* newag, dtCrowdAgent** agents, const int nagents, const int maxAgents) {
    int slot = 0;
    if (!nagents) {
        slot = nagents;
    } else if (newag->*Key <= agents[nagents - 1]->*Key) {
        if (nagents >= maxAgents) return nagents;
        slot = nagents;
    } else {
        int i;
        for (i = 0; i < nagents; ++i)
            if (newag->*Key >= agents[i]->*Key) break;
        const int tgt = i + 1;
        const int n = dtMin(nagents - i, maxAgents - tgt);
        if (n > 0)
            std::memmove(&agents[tgt], &agents[i], sizeof(dtCrowdAgent*) * static_cast<std::size_t>(n));
        slot = i;
    }
    agents[slot] = newag;
    return dtMin(nagents + 1, maxAgents);
}

}  // namespace

struct Crowd::Helper {
    dtNavMeshQuery* query = nullptr;
    dtObstacleAvoidanceQuery* avoidance = nullptr;
};

Crowd::Crowd() = default;

Crowd::~Crowd() {
    for (Helper& h : helpers_) {
        dtFreeNavMeshQuery(h.query);
        dtFreeObstacleAvoidanceQuery(h.avoidance);
    }
    dtFreeProximityGrid(grid_);
}

bool Crowd::init(int maxAgents, float maxAgentRadius, dtNavMesh* nav, int workers) {
    maxAgents_ = maxAgents;
    maxAgentRadius_ = maxAgentRadius;
    // Larger than an agent's radius: it is also used to find an agent that has left the mesh.
    dtVset(placementHalfExtents_, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);
    grid_ = dtAllocProximityGrid();
    if (!grid_ || !grid_->init(maxAgents * 4, maxAgentRadius * 3)) return false;
    for (dtObstacleAvoidanceParams& p : avoidance_) {
        p = dtObstacleAvoidanceParams{};
        p.velBias = 0.4f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 5;
    }
    pathResult_.resize(static_cast<std::size_t>(maxPathResult_));
    if (!pathQueue_.init(maxPathResult_, kMaxPathQueueNodes, nav)) return false;
    agents_ =
        std::unique_ptr<dtCrowdAgent[]>(new (std::nothrow) dtCrowdAgent[static_cast<std::size_t>(maxAgents)]);
    if (!agents_) return false;
    for (int i = 0; i < maxAgents; ++i) {
        agents_[i].active = false;
        if (!agents_[i].corridor.init(maxPathResult_)) return false;
    }
    active_.reserve(static_cast<std::size_t>(maxAgents));
    moved_.resize(static_cast<std::size_t>(maxAgents));
    helpers_.resize(static_cast<std::size_t>(workers) + 1);
    for (Helper& h : helpers_) {
        // The queries are mostly local searches: no need for a large node pool.
        h.query = dtAllocNavMeshQuery();
        h.avoidance = dtAllocObstacleAvoidanceQuery();
        if (!h.query || dtStatusFailed(h.query->init(nav, kMaxCommonNodes)) || !h.avoidance ||
            !h.avoidance->init(6, 8))
            return false;
    }
    query_ = helpers_.front().query;
    return true;
}

void Crowd::setObstacleAvoidanceParams(int index, const dtObstacleAvoidanceParams* params) {
    if (index >= 0 && index < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS) avoidance_[index] = *params;
}

const dtObstacleAvoidanceParams* Crowd::getObstacleAvoidanceParams(int index) const {
    return index >= 0 && index < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? &avoidance_[index] : nullptr;
}

const dtQueryFilter* Crowd::getFilter(int index) const {
    return index >= 0 && index < DT_CROWD_MAX_QUERY_FILTER_TYPE ? &filters_[index] : nullptr;
}

const dtCrowdAgent* Crowd::getAgent(int index) const {
    return index >= 0 && index < maxAgents_ ? &agents_[index] : nullptr;
}

dtCrowdAgent* Crowd::getEditableAgent(int index) {
    return index >= 0 && index < maxAgents_ ? &agents_[index] : nullptr;
}

int Crowd::addAgent(const float* pos, const dtCrowdAgentParams* params) {
    int idx = -1;
    for (int i = 0; i < maxAgents_; ++i) {
        if (!agents_[i].active) {
            idx = i;
            break;
        }
    }
    if (idx == -1) return -1;
    dtCrowdAgent* ag = &agents_[idx];
    updateAgentParameters(idx, params);
    // The nearest position on the mesh.
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, pos);
    const dtStatus status = query_->findNearestPoly(pos, placementHalfExtents_,
                                                    &filters_[ag->params.queryFilterType], &ref, nearest);
    if (dtStatusFailed(status)) {
        dtVcopy(nearest, pos);
        ref = 0;
    }
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, nearest);
    ag->desiredSpeed = 0;
    ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ag->active = true;
    return idx;
}

void Crowd::updateAgentParameters(int index, const dtCrowdAgentParams* params) {
    if (index >= 0 && index < maxAgents_)
        std::memcpy(&agents_[index].params, params, sizeof(dtCrowdAgentParams));
}

void Crowd::removeAgent(int index) {
    if (index >= 0 && index < maxAgents_) agents_[index].active = false;
}

bool Crowd::requestMoveTarget(int index, dtPolyRef ref, const float* pos) {
    if (index < 0 || index >= maxAgents_ || !ref) return false;
    dtCrowdAgent* ag = &agents_[index];
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, pos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    return true;
}

bool Crowd::requestMoveTargetReplan(int index, dtPolyRef ref, const float* pos) {
    dtCrowdAgent* ag = &agents_[index];
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, pos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = true;
    ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    return true;
}

bool Crowd::resetMoveTarget(int index) {
    if (index < 0 || index >= maxAgents_) return false;
    dtCrowdAgent* ag = &agents_[index];
    ag->targetRef = 0;
    dtVset(ag->targetPos, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    return true;
}

template <class Fn>
void Crowd::eachAgent(WorkerPool* pool, Fn&& fn) {
    const int n = static_cast<int>(active_.size());
    const auto call = [&](int i, int worker) {
        dtCrowdAgent* ag = active_[static_cast<std::size_t>(i)];
        if (ag->state == DT_CROWDAGENT_STATE_WALKING) fn(ag, helpers_[static_cast<std::size_t>(worker)]);
    };
    if (pool && pool->workers() + 1 <= static_cast<int>(helpers_.size()))
        pool->run(n, call);
    else
        for (int i = 0; i < n; ++i)
            call(i, 0);
}

template <class Fn>
void Crowd::eachAgentNow(Fn&& fn) {
    for (dtCrowdAgent* ag : active_)
        if (ag->state == DT_CROWDAGENT_STATE_WALKING) fn(ag);
}

void Crowd::checkPathValidity(dtCrowdAgent* ag, const float dt, dtNavMeshQuery* query) {
    {
        ag->targetReplanTime += dt;
        bool replan = false;
        // First check that the current location is valid.
        const int idx = indexOf(ag);
        float agentPos[3];
        dtPolyRef agentRef = ag->corridor.getFirstPoly();
        dtVcopy(agentPos, ag->npos);
        const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
        if (!query->isValidPolyRef(agentRef, filter)) {
            // Not valid: find the nearest place again.
            float nearest[3];
            dtVcopy(nearest, agentPos);
            agentRef = 0;
            query->findNearestPoly(ag->npos, placementHalfExtents_, filter, &agentRef, nearest);
            dtVcopy(agentPos, nearest);
            if (!agentRef) {
                // Nowhere on the mesh.
                ag->corridor.reset(0, agentPos);
                ag->partial = false;
                ag->boundary.reset();
                ag->state = DT_CROWDAGENT_STATE_INVALID;
                return;
            }
            // The first polygon valid; the rest of the path kept, so that the replan can adjust it.
            ag->corridor.fixPathStart(agentRef, agentPos);
            ag->boundary.reset();
            dtVcopy(ag->npos, agentPos);
            replan = true;
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            return;
        // The target where it was asked for, or near it.
        if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED) {
            if (!query->isValidPolyRef(ag->targetRef, filter)) {
                float nearest[3];
                dtVcopy(nearest, ag->targetPos);
                ag->targetRef = 0;
                query->findNearestPoly(ag->targetPos, placementHalfExtents_, filter, &ag->targetRef, nearest);
                dtVcopy(ag->targetPos, nearest);
                replan = true;
            }
            if (!ag->targetRef) {
                ag->corridor.reset(agentRef, agentPos);
                ag->partial = false;
                ag->targetState = DT_CROWDAGENT_TARGET_NONE;
            }
        }
        // The corridor ahead gone bad: plan again.
        if (!ag->corridor.isValid(kCheckLookahead, query, filter)) replan = true;
        // Near the end of a path that does not reach the target: plan again.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetReplanTime > kTargetReplanDelay &&
            ag->corridor.getPathCount() < kCheckLookahead && ag->corridor.getLastPoly() != ag->targetRef)
            replan = true;
        if (replan && ag->targetState != DT_CROWDAGENT_TARGET_NONE)
            requestMoveTargetReplan(idx, ag->targetRef, ag->targetPos);
    }
}

void Crowd::updateMoveRequest() {
    dtCrowdAgent* queue[kPathMaxAgents];
    int nqueue = 0;
    // New requests: a quick search toward the goal, the long way through the path queue.
    for (int i = 0; i < maxAgents_; ++i) {
        dtCrowdAgent* ag = &agents_[i];
        if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            float reqPos[3];
            dtPolyRef reqPath[kQuickSearchMaxResult];
            int reqPathCount = 0;
            const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
            query_->initSlicedFindPath(path[0], ag->targetRef, ag->npos, ag->targetPos, filter);
            query_->updateSlicedFindPath(kQuickSearchIters, nullptr);
            dtStatus status = 0;
            if (ag->targetReplan)
                // The path there so far, as far as it goes.
                status = query_->finalizeSlicedFindPathPartial(path, npath, reqPath, &reqPathCount,
                                                               kQuickSearchMaxResult);
            else
                status = query_->finalizeSlicedFindPath(reqPath, &reqPathCount, kQuickSearchMaxResult);
            if (!dtStatusFailed(status) && reqPathCount > 0) {
                if (reqPath[reqPathCount - 1] != ag->targetRef) {
                    // Partial: the target constrained to the last polygon.
                    status =
                        query_->closestPointOnPoly(reqPath[reqPathCount - 1], ag->targetPos, reqPos, nullptr);
                    if (dtStatusFailed(status)) reqPathCount = 0;
                } else {
                    dtVcopy(reqPos, ag->targetPos);
                }
            } else {
                reqPathCount = 0;
            }
            if (!reqPathCount) {
                // No path: the request starts from where the agent is.
                dtVcopy(reqPos, ag->npos);
                reqPath[0] = path[0];
                reqPathCount = 1;
            }
            ag->corridor.setCorridor(reqPos, reqPath, reqPathCount);
            ag->boundary.reset();
            ag->partial = false;
            if (reqPath[reqPathCount - 1] == ag->targetRef) {
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
                ag->targetReplanTime = 0.0;
            } else {
                // Longer, or perhaps out of reach: the full plan.
                ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            nqueue = addByLongestWait<&dtCrowdAgent::targetReplanTime>(ag, queue, nqueue, kPathMaxAgents);
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->targetPathqRef =
            pathQueue_.request(ag->corridor.getLastPoly(), ag->targetRef, ag->corridor.getTarget(),
                               ag->targetPos, &filters_[ag->params.queryFilterType]);
        if (ag->targetPathqRef != DT_PATHQ_INVALID) ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    pathQueue_.update(kMaxItersPerUpdate);
    // Results of the path queue.
    for (int i = 0; i < maxAgents_; ++i) {
        dtCrowdAgent* ag = &agents_[i];
        if (!ag->active) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            continue;
        if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
        dtStatus status = pathQueue_.getRequestStatus(ag->targetPathqRef);
        if (dtStatusFailed(status)) {
            // Failed: again, while the target is still somewhere.
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            ag->targetReplanTime = 0.0;
        } else if (dtStatusSucceed(status)) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            float targetPos[3];
            dtVcopy(targetPos, ag->targetPos);
            dtPolyRef* res = pathResult_.data();
            bool valid = true;
            int nres = 0;
            status = pathQueue_.getPathResult(ag->targetPathqRef, res, &nres, maxPathResult_);
            if (dtStatusFailed(status) || !nres) valid = false;
            ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
            // Merge the result with the path walked meanwhile: it starts where the request was made, the end
            // of the old path.
            if (valid && path[npath - 1] != res[0]) valid = false;
            if (valid) {
                if (npath > 1) {
                    if ((npath - 1) + nres > maxPathResult_) nres = maxPathResult_ - (npath - 1);
                    std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * static_cast<std::size_t>(nres));
                    std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<std::size_t>(npath - 1));
                    nres += npath - 1;
                    // Without turning back on itself.
                    for (int j = 0; j < nres; ++j) {
                        if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                            std::memmove(res + (j - 1), res + (j + 1),
                                         sizeof(dtPolyRef) * static_cast<std::size_t>(nres - (j + 1)));
                            nres -= 2;
                            j -= 2;
                        }
                    }
                }
                if (res[nres - 1] != ag->targetRef) {
                    // Partial: the target constrained to the last polygon.
                    float nearest[3];
                    status = query_->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr);
                    if (dtStatusSucceed(status))
                        dtVcopy(targetPos, nearest);
                    else
                        valid = false;
                }
            }
            if (valid) {
                ag->corridor.setCorridor(targetPos, res, nres);
                ag->boundary.reset();
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
            } else {
                ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
            }
            ag->targetReplanTime = 0.0;
        }
    }
}

void Crowd::updateTopologyOptimization(const float dt) {
    if (active_.empty()) return;
    dtCrowdAgent* queue[kOptimizeMaxAgents];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            continue;
        if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0) continue;
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= kOptimizeTimeThreshold)
            nqueue = addByLongestWait<&dtCrowdAgent::topologyOptTime>(ag, queue, nqueue, kOptimizeMaxAgents);
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->corridor.optimizePathTopology(query_, &filters_[ag->params.queryFilterType]);
        ag->topologyOptTime = 0;
    }
}

void Crowd::findSurroundings(dtCrowdAgent* ag, Helper& h) {
    const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
    // The walls again once it has gone some way, or when they have changed.
    const float updateThr = ag->params.collisionQueryRange * 0.25f;
    if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(updateThr) ||
        !ag->boundary.isValid(h.query, filter))
        ag->boundary.update(ag->corridor.getFirstPoly(), ag->npos, ag->params.collisionQueryRange, h.query,
                            filter);
    ag->nneis = neighboursOf(ag->npos, ag->params.height, ag->params.collisionQueryRange, ag, ag->neis,
                             DT_CROWDAGENT_MAX_NEIGHBOURS, active_.data(), grid_);
    for (int j = 0; j < ag->nneis; j++)
        ag->neis[j].idx = indexOf(active_[static_cast<std::size_t>(ag->neis[j].idx)]);
}

void Crowd::findCorners(dtCrowdAgent* ag, Helper& h) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        return;
    const dtQueryFilter* filter = &filters_[ag->params.queryFilterType];
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, h.query, filter);
    if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0) {
        const float* target = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
        ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, h.query, filter);
    }
}

void Crowd::steer(dtCrowdAgent* ag) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return;
    float dvel[3] = {0, 0, 0};
    if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(dvel, ag->targetPos);
        ag->desiredSpeed = dtVlen(ag->targetPos);
    } else {
        if (ag->params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
            smoothSteerDirection(ag, dvel);
        else
            straightSteerDirection(ag, dvel);
        // Slower toward the end of the path.
        const float slowDownRadius = ag->params.radius * 2;
        const float speedScale = distanceToGoal(ag, slowDownRadius) / slowDownRadius;
        ag->desiredSpeed = ag->params.maxSpeed;
        dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
    }
    if (ag->params.updateFlags & DT_CROWD_SEPARATION) {
        const float separationDist = ag->params.collisionQueryRange;
        const float invSeparationDist = 1.0f / separationDist;
        const float separationWeight = ag->params.separationWeight;
        float w = 0;
        float disp[3] = {0, 0, 0};
        for (int j = 0; j < ag->nneis; ++j) {
            const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
            float diff[3];
            dtVsub(diff, ag->npos, nei->npos);
            diff[1] = 0;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr < 0.00001f) continue;
            if (distSqr > dtSqr(separationDist)) continue;
            const float dist = dtMathSqrtf(distSqr);
            const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
            dtVmad(disp, disp, diff, weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            // No faster than the desired speed.
            const float speedSqr = dtVlenSqr(dvel);
            const float desiredSqr = dtSqr(ag->desiredSpeed);
            if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
        }
    }
    dtVcopy(ag->dvel, dvel);
}

void Crowd::update(const float dt, WorkerPool* pool) {
    active_.clear();
    for (int i = 0; i < maxAgents_; ++i)
        if (agents_[i].active) active_.push_back(&agents_[i]);
    dtCrowdAgent* const* agents = active_.data();

    // Serial: it costs less than sharing it out would.
    for (dtCrowdAgent* ag : active_)
        if (ag->state == DT_CROWDAGENT_STATE_WALKING) checkPathValidity(ag, dt, query_);
    updateMoveRequest();
    updateTopologyOptimization(dt);

    // Who is near whom.
    grid_->clear();
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const float* p = agents[i]->npos;
        const float r = agents[i]->params.radius;
        grid_->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }

    // Each agent's walls and neighbours, the corners it steers for (with a shortcut to the one after the next
    // when that is in sight) and its wish: all from where everybody stands, which none of this moves.
    eachAgent(pool, [&](dtCrowdAgent* ag, Helper& h) {
        findSurroundings(ag, h);
        findCorners(ag, h);
        steer(ag);
    });

    // (The meshes have no off-mesh connections, so there is none to take.)

    // A safe velocity among the neighbours and walls, and the move it makes (kept aside while the others
    // still read this agent's velocity and place).
    eachAgent(pool, [&](dtCrowdAgent* ag, Helper& h) {
        if (!(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
            dtVcopy(ag->nvel, ag->dvel);
        } else {
            dtObstacleAvoidanceQuery& avoid = *h.avoidance;
            avoid.reset();
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
                avoid.addCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
            }
            for (int j = 0; j < ag->boundary.getSegmentCount(); ++j) {
                const float* s = ag->boundary.getSegment(j);
                if (dtTriArea2D(ag->npos, s, s + 3) < 0.0f) continue;
                avoid.addSegment(s, s + 3);
            }
            avoid.sampleVelocityAdaptive(ag->npos, ag->params.radius, ag->desiredSpeed, ag->vel, ag->dvel,
                                         ag->nvel, &avoidance_[ag->params.obstacleAvoidanceType], nullptr);
        }
        const auto slot = static_cast<std::size_t>(indexOf(ag));
        integrate(ag, dt, moved_[slot].vel, moved_[slot].pos);
    });

    // Agents that overlap push each other apart, a few rounds, everybody from where the round began. The
    // first round starts from the moves kept aside, and takes them over. A round in which nobody overlaps
    // moves nobody (it adds a zero), and no later round would either: the rounds stop there, and the zero is
    // added as the agents go on along the mesh.
    bool settled = false;
    for (int iter = 0; iter < kCollisionIterations && !settled; ++iter) {
        const bool first = iter == 0;
        const auto placeOf = [&](const dtCrowdAgent* a) -> const float* {
            return first ? moved_[static_cast<std::size_t>(indexOf(a))].pos : a->npos;
        };
        std::atomic<int> pushed{0};
        eachAgent(pool, [&](dtCrowdAgent* ag, Helper&) {
            const int idx0 = indexOf(ag);
            const float* here = placeOf(ag);
            dtVset(ag->disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = &agents_[ag->neis[j].idx];
                const int idx1 = indexOf(nei);
                float diff[3];
                dtVsub(diff, here, placeOf(nei));
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag->params.radius + nei->params.radius)) continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag->params.radius + nei->params.radius) - dist;
                if (dist < 0.0001f) {
                    // On top of each other: diverging directions.
                    if (idx0 > idx1)
                        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else
                        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(ag->disp, ag->disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                const float iw = 1.0f / w;
                dtVscale(ag->disp, ag->disp, iw);
                pushed.fetch_add(1, std::memory_order_relaxed);
            }
        });
        // The moves kept aside are the agents' own from here on; nobody reads them after the first round.
        if (first)
            eachAgentNow([&](dtCrowdAgent* ag) {
                const auto slot = static_cast<std::size_t>(indexOf(ag));
                dtVcopy(ag->vel, moved_[slot].vel);
                dtVcopy(ag->npos, moved_[slot].pos);
            });
        settled = pushed.load(std::memory_order_relaxed) == 0;
        if (!settled)
            eachAgent(pool, [&](dtCrowdAgent* ag, Helper&) { dtVadd(ag->npos, ag->npos, ag->disp); });
    }

    // Along the mesh to the new place.
    eachAgent(pool, [&](dtCrowdAgent* ag, Helper& h) {
        if (settled) dtVadd(ag->npos, ag->npos, ag->disp);
        ag->corridor.movePosition(ag->npos, h.query, &filters_[ag->params.queryFilterType]);
        dtVcopy(ag->npos, ag->corridor.getPos());
        // Without a path, the corridor is the one polygon it stands on.
        if (ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
            ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
            ag->partial = false;
        }
    });
}

}  // namespace hunt
