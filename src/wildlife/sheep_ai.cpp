#include "wildlife/sheep_ai.h"

namespace hunt {

void SheepAI::start() {
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
}

// The editor's debug ray above each chosen point is left out: there is no editor view to draw it in.
void SheepAI::update() {
    NavMeshAgent* a = agent.get();
    // Without an agent on the mesh or a centre there is nowhere to wander; an order to an agent off the mesh
    // would only log the engine's complaint every frame.
    if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) return;
    const GameObject* centre = centrePoint.get();
    if (!centre) return;
    if (a->remainingDistance() > a->stoppingDistance) return;
    Vec3 point{0.f};
    if (RandomPoint(centre->transform().position(), range, point)) a->setDestination(point);
}

bool SheepAI::RandomPoint(const Vec3& center, float range, Vec3& result) {
    const Vec3 candidate = center + engine().random().insideUnitSphere() * range;
    if (const auto hit = engine().navigation().samplePosition(candidate, kSampleDistance)) {
        result = hit->position;
        return true;
    }
    result = Vec3{0.f};
    return false;
}

}  // namespace hunt
