// What follows a hit on the NPC and its death, heard from its own CreatureHealth.

#include "npc/ai.h"

namespace hunt {

void AI::OnHit(const DamageSource& source) {
    attackedTime = now();
    const CreatureHealth* health = HealthComponent.get();
    if (!health || health->hitPoints <= 0.f || damaged || tuning.huntPlayer) return;
    if (health->hitPoints >= kDamagedFraction * initialHitPoints_) return;
    switch (source.kind) {
        case DamageSource::Kind::Player:
            if (tuning.ignoreFriendlyFire) return;
            targetPlayerBody();
            TargetAIComponent.reset();
            playerAttacked = true;
            damaged = true;
            return;
        case DamageSource::Kind::Npc: {
            GameObject* attacker = source.attacker.get();
            AI* other = attacker ? attacker->getComponent<AI>() : nullptr;
            if (!other || other == this || other->tuning.factionNum == tuning.factionNum) return;
            target = Ref<GameObject>(*attacker);
            TargetAIComponent = Ref<AI>(*other);
            targetEyeHeight = other->tuning.eyeHeight;
            damaged = true;
            return;
        }
        // An explosion or a hit from nobody known turns the NPC on nobody.
        case DamageSource::Kind::Explosion:
        case DamageSource::Kind::Unknown: return;
    }
}

void AI::OnDeath() {
    if (NavMeshAgent* a = agent.get()) {
        a->isStopped = true;
        a->resetPath();
    }
    // Every sequence goes, a shot or turn halfway included (their flags clear themselves).
    stopAllCoroutines();
    speedAmt = 0.f;
    stepInterval = 0.f;
    if (NpcRoster* roster = RosterComponent.get()) roster->Unregister(*this);
    if (spawned)
        if (NpcSpawnSource* source = SpawnSourceComponent.get()) source->Unregister(*this);
    // Switched off, the behaviour reads as gone to every NPC that had it as its target.
    setEnabled(false);
}

}  // namespace hunt
