// The engine's crowd against Detour's: the stress level played with every call into the crowd also made on a
// raw dtCrowd over the same mesh, in step; after every frame both crowds have every agent in the same place,
// bit for bit, with and without worker threads.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/stress_level.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"
#include "platform/engine/library_trace.h"
#include "support/world.h"

namespace hunt {
namespace {

// Both crowds are fed from one stream of calls: RawCrowd is set as the navigation's trace before
// the scene loads, so it hears the crowd being created and repeats each later call on its own
// dtCrowd, which needs crowdCreated to have come first. Each case runs once per worker count in a
// fresh world, and after every frame the two sets of positions are gathered, sorted and compared.
// Positions are compared as integer bit patterns, so there is no tolerance and even 0 and -0
// differ. This relies on Vec3 being exactly three floats.
std::array<std::uint32_t, 3> bits(const Vec3& p) {
    std::array<std::uint32_t, 3> b{};
    std::memcpy(b.data(), &p, sizeof p);
    return b;
}

// Makes every crowd call the engine makes on a raw dtCrowd too; Bullet's calls go nowhere.
class RawCrowd : public LibraryTrace {
  public:
    ~RawCrowd() override { dtFreeCrowd(crowd_); }
    dtCrowd* crowd() const { return crowd_; }

    void crowdCreated(const dtNavMesh& mesh, int maxAgents, float maxAgentRadius) override {
        // A crowd announced again replaces the previous one, which is freed here; on the first
        // call the pointer is null and nothing is freed.
        dtFreeCrowd(crowd_);
        crowd_ = dtAllocCrowd();
        ASSERT_TRUE(crowd_->init(maxAgents, maxAgentRadius, const_cast<dtNavMesh*>(&mesh)));
    }
    void avoidanceSet(int type, const dtObstacleAvoidanceParams& params) override {
        crowd_->setObstacleAvoidanceParams(type, &params);
    }
    void agentAdded(int index, const float* position, const dtCrowdAgentParams& params) override {
        // Detour hands out the first free slot, so an equal index shows both crowds fill and free
        // slots alike. The other hooks pass the index straight through and rely on that.
        EXPECT_EQ(crowd_->addAgent(position, &params), index);
    }
    void agentRemoved(int index) override { crowd_->removeAgent(index); }
    void agentParameters(int index, const dtCrowdAgentParams& params) override {
        crowd_->updateAgentParameters(index, &params);
    }
    void moveRequested(int index, std::uint32_t polygon, const float* position) override {
        crowd_->requestMoveTarget(index, polygon, position);
    }
    void moveReset(int index) override { crowd_->resetMoveTarget(index); }
    void agentParked(int index, bool parked) override {
        // Detour's update passes over agents that are not in the walking state, yet the agent
        // stays active and keeps its slot and index.
        crowd_->getEditableAgent(index)->state =
            parked ? DT_CROWDAGENT_STATE_INVALID : DT_CROWDAGENT_STATE_WALKING;
    }
    void crowdUpdated(float deltaTime) override { crowd_->update(deltaTime, nullptr); }
    void agentSnapped(int index, const float* to) override {
        dtCrowdAgent* ag = crowd_->getEditableAgent(index);
        auto* query = const_cast<dtNavMeshQuery*>(crowd_->getNavMeshQuery());
        // The corridor slides along the mesh towards the point, so the agent takes the corridor's
        // resulting position, which may differ from the one asked for. If the move fails the agent
        // is left untouched. Clearing the velocities stops the next update from carrying on the
        // old motion.
        if (ag->corridor.movePosition(to, query, crowd_->getFilter(ag->params.queryFilterType))) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            dtVset(ag->vel, 0.f, 0.f, 0.f);
            dtVset(ag->nvel, 0.f, 0.f, 0.f);
            dtVset(ag->dvel, 0.f, 0.f, 0.f);
        }
    }
    void bodyAdded(const Body&) override {}
    void bodyRemoved(std::uint32_t) override {}
    void bodyMoved(std::uint32_t, const Vec3&, const Quat&) override {}
    void worldStepped(float, int, float) override {}
    void rayTested(const Vec3&, const Vec3&, std::uint32_t, bool) override {}
    void sphereSwept(const Vec3&, const Vec3&, float, std::uint32_t, bool) override {}
    void contactTested(std::uint32_t) override {}
    void pairIgnored(std::uint32_t, std::uint32_t, bool) override {}
    void capsuleSwept(const Vec3&, const Vec3&, float, float, std::uint32_t, std::uint32_t,
                      std::uintptr_t) override {}
    void capsuleOverlapTested(const Vec3&, float, float, std::uint32_t, std::uint32_t,
                              std::uintptr_t) override {}

  private:
    // Owned here: null until the first crowdCreated, freed by the next one or by the destructor.
    dtCrowd* crowd_ = nullptr;
};

// Two files of agents walking through each other on a narrow field: they steer round, push and slip past.
void crossingCrowd(Engine& e) {
    GameObject& g = e.createObject("Field");
    // The box is 1 thick, so its top lies at y 0, where the walkers are placed.
    g.transform().setPosition(Vec3{0.f, -0.5f, 0.f});
    Collider& c = g.addComponent<Collider>();
    c.size = Vec3{30.f, 1.f, 12.f};
    c.navArea = Collider::NavArea::Walkable;
    // Each side gets 40 walkers, 4 columns of 10 rows. Walker 47 is odd, so east: column 47 / 20 =
    // 2 puts it at x 10, row 23 % 10 = 3 at z -1.3. Rows 0.9 apart leave room for bodies 0.8 wide.
    for (int i = 0; i < 80; ++i) {
        const bool west = i % 2 == 0;
        GameObject& o = e.createObject("Walker " + std::to_string(i));
        const float z = -4.f + static_cast<float>((i / 2) % 10) * 0.9f;
        o.transform().setPosition(
            Vec3{west ? -12.f + static_cast<float>(i / 20) : 12.f - static_cast<float>(i / 20), 0.f, z});
        NavMeshAgent& a = o.addComponent<NavMeshAgent>();
        a.radius = 0.4f;
        a.stoppingDistance = 0.3f;
        a.speed = 2.f + 0.1f * static_cast<float>(i % 7);
    }
}

void sendAcross(Engine& e) {
    for (NavMeshAgent* a : e.findObjectsOfType<NavMeshAgent>()) {
        const Vec3 p = a->transform().position();
        // The target is the start mirrored through the origin: from (-12, -4) to (12, 4). Both
        // files therefore meet in the middle.
        a->setDestination(Vec3{-p.x, 0.f, -p.z});
    }
}

TEST(Crowd, MovesEveryAgentAsDetoursCrowdDoesOnAnyNumberOfThreads) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> build;
        std::function<void(Engine&)> order;  // given once the agents stand on the mesh
        int frames;
    };
    const std::vector<Case> cases = {
        {"the stress level, fighting", [](Engine& e) { content::registerStressScene(e, 50, true); }, nullptr,
         400},
        {"the stress level, calm", [](Engine& e) { content::registerStressScene(e, 50, false); }, nullptr,
         400},
        {"a crossing crowd",
         [](Engine& e) { e.scenes().registerScene(content::kStressSceneIndex, "Crossing", crossingCrowd); },
         sendAcross, 900},
    };
    for (const Case& c : cases) {
        for (const int workers : {0, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(workers) + " workers");
            EngineConfig config;
            config.workerThreads = workers;
            RawCrowd raw;  // before the world: its teardown still tells the crowd
            test::World w(config);
            w.engine().navigation().setTrace(&raw);
            c.build(w.engine());
            // A static outlives each world, so it is set again for every run.
            UIButtonHandler::levelIndex = 0;
            w.engine().scenes().loadScene(content::kStressSceneIndex);
            w.frames(1);
            // Empty for the stress level cases, which get no orders from the test.
            if (c.order) c.order(w.engine());
            for (int frame = 0; frame < c.frames; ++frame) {
                w.frames(1);
                ASSERT_TRUE(raw.crowd());
                // The same places, bit for bit; an agent's object stands where its crowd put it.
                std::vector<std::array<std::uint32_t, 3>> ours, theirs;
                for (const NavMeshAgent* a : w.engine().findObjectsOfType<NavMeshAgent>())
                    if (a->isOnNavMesh()) ours.push_back(bits(a->transform().position()));
                // getAgentCount gives the size of the agent pool, not the number in use, hence the
                // check on active.
                for (int i = 0; i < raw.crowd()->getAgentCount(); ++i) {
                    const dtCrowdAgent* ag = raw.crowd()->getAgent(i);
                    if (ag->active) theirs.push_back(bits(Vec3{ag->npos[0], ag->npos[1], ag->npos[2]}));
                }
                // Objects and crowd slots are listed in unrelated orders; sorting makes the
                // comparison one of the places alone. A missing or extra agent still fails it, as
                // the lengths differ.
                std::sort(ours.begin(), ours.end());
                std::sort(theirs.begin(), theirs.end());
                // Two empty lists would compare equal and prove nothing.
                ASSERT_FALSE(ours.empty());
                ASSERT_EQ(ours, theirs) << "frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace hunt
