/*
 * Passes each agent's orders and questions to the crowd of the scene host its object belongs to,
 * keeping here only the checks and flags that the crowd does not handle itself.
 */
#include "platform/engine/nav_mesh_agent.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_host.h"

namespace hunt {

namespace {
AgentCrowd& crowdOf(const NavMeshAgent& agent) {
    return agent.gameObject().host().crowd();
}
}  // namespace

void NavMeshAgent::onEnable() {
    crowdOf(*this).add(*this);
}

void NavMeshAgent::onDisable() {
    crowdOf(*this).remove(*this);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    // An enabled agent can still have index -1, when no mesh point was near or the crowd was full.
    if (!isActiveAndEnabled() || crowdIndex_ < 0) {
        Log::error(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    return crowdOf(*this).requestMove(*this, target);
}

void NavMeshAgent::resetPath() {
    // The crowd's resetMove leaves both flags alone, and its answers depend on hasDestination_.
    hasDestination_ = false;
    gaveUp_ = false;
    crowdOf(*this).resetMove(*this);
}

bool NavMeshAgent::warp(const Vec3& position) {
    if (!isActiveAndEnabled()) return false;
    // The agent leaves its old slot before the search, so a failed warp leaves it off the mesh.
    return crowdOf(*this).place(*this, position, false);
}

bool NavMeshAgent::pathPending() const {
    return crowdOf(*this).pathPending(*this);
}

bool NavMeshAgent::hasPath() const {
    return crowdOf(*this).hasPath(*this);
}

float NavMeshAgent::remainingDistance() const {
    return crowdOf(*this).remainingDistance(*this);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // Comes first because giving up clears hasDestination_, for which the crowd would answer
    // PathComplete.
    if (gaveUp_) return NavMeshPathStatus::PathInvalid;
    return crowdOf(*this).pathStatus(*this);
}

Vec3 NavMeshAgent::velocity() const {
    return crowdOf(*this).velocityOf(*this);
}

}  // namespace hunt
