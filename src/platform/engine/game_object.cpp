/*
 * Carries out state changes on a scene object and its components, handing the consequences to the
 * host and its scheduler. The object's own flag or list is updated first, then the host is told,
 * so it sees the new state. Component calls reach the host through the owner, so a component must
 * be attached before they are used.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_host.h"
#include "platform/engine/scheduler.h"

namespace hunt {

GameObject::GameObject(SceneHost& host, std::string name)
    : host_(host), engine_(host.engine()), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    // A refused value leaves the previous layer in place: 31 is accepted, 32 and -1 are not.
    if (layer < 0 || layer > 31) {
        Log::error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (removed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    host_.refreshActivity(*this);
}

void GameObject::attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    component->transform_ = &transform_;
    component->engine_ = &engine_;
    // Taken before the move below, which leaves `component` null; the list's shared pointer keeps
    // the object alive.
    Component& c = *component;
    components_.push_back(std::move(component));
    host_.registerComponent(c);
}

void GameObject::parentChanged() {
    host_.refreshActivity(*this);
}

// ---------------------------------------------------------------- Component
// Every operation of a component's own goes through the object that owns it, so they live here, beside it,
// and component.h stays below game_object.h.

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A removed component still records the flag, but the host is not told.
    if (!removed_) owner_->host().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return !removed_ && enabled_ && owner_->activeInHierarchy();
}

CoroutineHandle Component::startCoroutine(Coroutine coroutine) {
    // `enabled_` is not tested, so a disabled component on an active object can still start a
    // coroutine.
    if (removed_ || !owner_->activeInHierarchy()) {
        Log::error("Coroutine couldn't be started because the game object '" + owner_->name() +
                   "' is inactive!");
        return {};
    }
    return owner_->host().scheduler().start(this, std::move(coroutine));
}

void Component::stopCoroutine(CoroutineHandle handle) {
    owner_->host().scheduler().stop(handle);
}

void Component::stopAllCoroutines() {
    owner_->host().scheduler().stopAll(this);
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> op) {
    // Unlike startCoroutine, this drops the call silently, and an inactive owner does not stop it.
    if (removed_) return;
    owner_->host().scheduler().invoke(this, std::move(name), delaySeconds, std::move(op));
}

void Component::cancelInvoke(std::string_view name) {
    owner_->host().scheduler().cancelInvoke(this, name);
}

void Component::cancelInvoke() {
    owner_->host().scheduler().cancelAllInvokes(this);
}

bool Component::isInvoking(std::string_view name) const {
    return owner_->host().scheduler().isInvoking(this, name);
}

}  // namespace hunt
