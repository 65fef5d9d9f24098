/*
 * Passes an agent's orders to the engine's Navigation and answers questions about its path from
 * its slot in Detour's crowd. Enabling and disabling add the component to Navigation and remove
 * it, and crowdIndex_ links it to its slot. The crowd is read afresh on each query, so answers can
 * change after a crowd step without a new order. With no crowd or a negative index, the queries
 * that read the slot here return fixed defaults.
 */
#include "platform/engine/nav_mesh_agent.h"

#include <DetourCrowd.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/library_trace.h"
#include "platform/engine/log.h"
#include "platform/engine/navigation.h"

namespace hunt {

void NavMeshAgent::onEnable() {
    engine().navigation().add(*this);
}

void NavMeshAgent::onDisable() {
    engine().navigation().remove(*this);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!isActiveAndEnabled() || crowdIndex_ < 0) {
        Log::error(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    return engine().navigation().requestMove(*this, target);
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    gaveUp_ = false;
    Navigation& nav = engine().navigation();
    // Resetting the target does not touch the agent's crowd state, so a parked agent must be let
    // back in here or it would stay out of the crowd's work.
    if (nav.crowd_ && crowdIndex_ >= 0 && parked_) nav.setParked(*this, false);
    if (nav.crowd_ && crowdIndex_ >= 0) {
        nav.crowd_->resetMoveTarget(crowdIndex_);
        if (nav.trace_) nav.trace_->moveReset(crowdIndex_);
    }
}

bool NavMeshAgent::warp(const Vec3& position) {
    // No slot is required, unlike in setDestination, so an enabled agent that is off the mesh can
    // be brought back onto it.
    if (!isActiveAndEnabled()) return false;
    return engine().navigation().place(*this, position, false);
}

bool NavMeshAgent::pathPending() const {
    const Navigation& nav = engine().navigation();
    if (!nav.crowd_ || crowdIndex_ < 0 || !hasDestination_) return false;
    const unsigned char state = nav.crowd_->getAgent(crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    const Navigation& nav = engine().navigation();
    if (!nav.crowd_ || crowdIndex_ < 0 || !hasDestination_) return false;
    const unsigned char state = nav.crowd_->getAgent(crowdIndex_)->targetState;
    // REQUESTING is left out because nothing is planned yet. In both waiting states the agent
    // already follows a first, partial corridor, so hasPath and pathPending can be true together.
    return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    return engine().navigation().remainingDistance(*this);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // Tested first: giving up drops the path, which the tests below would report as complete.
    if (gaveUp_) return NavMeshPathStatus::PathInvalid;
    const Navigation& nav = engine().navigation();
    if (!nav.crowd_ || crowdIndex_ < 0 || !hasDestination_) return NavMeshPathStatus::PathComplete;
    const dtCrowdAgent* ag = nav.crowd_->getAgent(crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    // Planning has finished, but the corridor ends on a polygon other than the requested one.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() != ag->targetRef)
        return NavMeshPathStatus::PathPartial;
    return NavMeshPathStatus::PathComplete;
}

Vec3 NavMeshAgent::velocity() const {
    const Navigation& nav = engine().navigation();
    if (!nav.crowd_ || crowdIndex_ < 0) return Vec3{0.f};
    // This is the crowd's actual velocity, after its acceleration limit, not the desired one.
    const float* v = nav.crowd_->getAgent(crowdIndex_)->vel;
    return Vec3{v[0], v[1], v[2]};
}

}  // namespace hunt
