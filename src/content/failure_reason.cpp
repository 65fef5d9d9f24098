/*
 * Gathers hits on the player, a per-frame check of the hit points and prey entering a failure zone
 * into one sentence, which `set` keeps and shows.
 */
#include "content/failure_reason.h"

#include "level/game_manager.h"

namespace hunt::content {

void FailureReason::start() {
    if (PlayerVitals* vitals = player.get()) vitals->hitEvent.bind(*this, &FailureReason::PlayerHit);
}

void FailureReason::set(std::string why) {
    // A win under way blocks the failure, and the first cause stands.
    if (!reason.empty() || GameManager::IsCompleted) return;
    // `why` is spent after the move, so the text copies from `reason`.
    reason = std::move(why);
    if (Text* text = reasonText.get()) text->text = reason;
}

// Hits that leave hit points above zero are ignored, so only the fatal one names its attacker.
void FailureReason::PlayerHit(const DamageSource& source) {
    const PlayerVitals* vitals = player.get();
    if (!vitals || vitals->hitPoints > 0.f) return;
    const GameObject* attacker = source.attacker.get();
    if (source.kind == DamageSource::Kind::Npc && attacker)
        set("You were shot by " + attacker->name());
    else if (attacker && attacker != &vitals->gameObject())
        set("You were killed by " + attacker->name());
    else
        set("You died");
}

// Catches a death no hit event reported, without replacing an attacker already named.
void FailureReason::update() {
    const PlayerVitals* vitals = player.get();
    if (reason.empty() && vitals && vitals->hitPoints <= 0.f) set("You died");
}

void FailureReason::Escaped(const GameObject& prey) {
    set(prey.name() + " escaped");
}

void EscapeReport::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("preyhunted")) return;
    if (FailureReason* r = reasons.get()) r->Escaped(other.gameObject());
}

}  // namespace hunt::content
