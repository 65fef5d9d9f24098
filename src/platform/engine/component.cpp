/*
 * Passes a component's requests on to its engine: flag changes to the refresh, sequences and
 * delayed calls to the scheduler, with the component as owner. Once removed, a component starts
 * nothing new, but stopping and cancelling still go through.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hunt {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A removed component keeps the new flag but is not refreshed.
    if (!removed_) engine().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return !removed_ && enabled_ && owner_->activeInHierarchy();
}

CoroutineHandle Component::startCoroutine(Coroutine coroutine) {
    // The component's own enabled flag is not checked, only its object's state. A refused sequence
    // is destroyed before running any of its body.
    if (removed_ || !owner_->activeInHierarchy()) {
        Log::error("Coroutine couldn't be started because the game object '" + owner_->name() +
                   "' is inactive!");
        return {};
    }
    return engine().scheduler().start(this, std::move(coroutine));
}

void Component::stopCoroutine(CoroutineHandle handle) {
    engine().scheduler().stop(handle);
}

void Component::stopAllCoroutines() {
    engine().scheduler().stopAll(this);
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> op) {
    // Refused silently, and an inactive object is no obstacle here.
    if (removed_) return;
    engine().scheduler().invoke(this, std::move(name), delaySeconds, std::move(op));
}

void Component::cancelInvoke(std::string_view name) {
    engine().scheduler().cancelInvoke(this, name);
}

void Component::cancelInvoke() {
    engine().scheduler().cancelAllInvokes(this);
}

bool Component::isInvoking(std::string_view name) const {
    return engine().scheduler().isInvoking(this, name);
}

}  // namespace hunt
