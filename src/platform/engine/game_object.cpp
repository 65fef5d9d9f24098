/*
 * Changes a scene object's own state and hands activity changes and new components to the engine,
 * which runs the hooks.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hunt {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (removed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    engine_.refreshActivity(*this);
}

void GameObject::attach(std::shared_ptr<Component> component) {
    // Registration reads the owner and may run awake and onEnable at once, so this comes first.
    component->owner_ = this;
    // Taken before the move, which empties the pointer.
    Component& c = *component;
    components_.push_back(std::move(component));
    engine_.registerComponent(c);
}

}  // namespace hunt
