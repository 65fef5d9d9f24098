#pragma once
// The crowd that moves the navigation agents: Detour's crowd step, made of Detour's own parts (path
// corridors, local boundaries, obstacle avoidance, the proximity grid and the path queue) and doing what
// dtCrowd::update does, in the same order and with the same arithmetic, so that it comes to the same agents
// on the same calls. It keeps Detour's agent records (dtCrowdAgent) and answers the calls of dtCrowd that the
// navigation makes.
//
// What differs is that the per-agent steps can run on worker threads. A step takes its agents one by one:
// each agent writes only its own record and reads what the steps before it wrote (its neighbours' places,
// velocities, wishes). The steps where agents meet (the path queue, the grid of who is near whom, the
// optimisations of whole paths) run on the calling thread, in agent order. So the crowd comes to the same
// bytes on any number of threads, and a frame's agents are where the frame order says they are when the
// crowd returns.

#include <DetourCrowd.h>

#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
class dtProximityGrid;

namespace hunt {

class WorkerPool;

class Crowd {
  public:
    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Room for `maxAgents` on `nav`; `workers` is how many threads besides the caller may help (each gets
    // its own queries).
    bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav, int workers);

    void setObstacleAvoidanceParams(int index, const dtObstacleAvoidanceParams* params);
    const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int index) const;
    const dtQueryFilter* getFilter(int index) const;

    int addAgent(const float* pos, const dtCrowdAgentParams* params);
    void updateAgentParameters(int index, const dtCrowdAgentParams* params);
    void removeAgent(int index);
    bool requestMoveTarget(int index, dtPolyRef ref, const float* pos);
    bool resetMoveTarget(int index);
    const dtCrowdAgent* getAgent(int index) const;
    dtCrowdAgent* getEditableAgent(int index);

    // One step of `dt` seconds; `pool` (may be null) lends its workers to the per-agent steps.
    void update(float dt, WorkerPool* pool);

  private:
    struct Helper;  // a thread's own queries
    void checkPathValidity(dtCrowdAgent* agent, float dt, dtNavMeshQuery* query);
    void findSurroundings(dtCrowdAgent* agent, Helper& helper);
    void findCorners(dtCrowdAgent* agent, Helper& helper);
    void steer(dtCrowdAgent* agent);
    void updateMoveRequest();
    void updateTopologyOptimization(float dt);
    bool requestMoveTargetReplan(int index, dtPolyRef ref, const float* pos);
    int indexOf(const dtCrowdAgent* agent) const { return static_cast<int>(agent - agents_.get()); }
    template <class Fn>
    void eachAgent(WorkerPool* pool, Fn&& fn);
    template <class Fn>
    void eachAgentNow(Fn&& fn);  // on this thread

    int maxAgents_ = 0;
    float maxAgentRadius_ = 0.f;
    float placementHalfExtents_[3] = {0.f, 0.f, 0.f};
    int maxPathResult_ = 256;
    std::unique_ptr<dtCrowdAgent[]> agents_;
    std::vector<dtCrowdAgent*> active_;  // the active agents of the step, in slot order
    struct Move {
        float vel[3];
        float pos[3];
    };
    std::vector<Move> moved_;  // by slot: an agent's integrated velocity and place, kept aside
    std::vector<dtPolyRef> pathResult_;
    dtPathQueue pathQueue_;
    dtProximityGrid* grid_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;  // the calling thread's, for the steps where agents meet
    std::vector<Helper> helpers_;      // one per thread that may take agents, the caller's first
    dtObstacleAvoidanceParams avoidance_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
    dtQueryFilter filters_[DT_CROWD_MAX_QUERY_FILTER_TYPE];
};

}  // namespace hunt
