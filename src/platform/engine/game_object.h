#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
//
// Objects are created and destroyed only through the Engine, which owns them; everything else holds a
// Ref<GameObject>. An object is active in the hierarchy when it and every ancestor are active.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace hunt {

class Engine;
class SceneHost;

class GameObject final : public std::enable_shared_from_this<GameObject>, public TransformOwner {
  public:
    GameObject(SceneHost& host, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return engine_; }
    // The engine as the engine's own pieces see it (platform/engine/scene_host.h).
    SceneHost& host() const { return host_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const override { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Marked for destruction this frame (still readable until the frame ends).
    bool destroyed() const { return destroyed_; }

    // Adds a component; on a live active object it gets creation and enable at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(component);
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (c->removed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->removed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().getComponent<T>()) return c;
        }
        return nullptr;
    }
    std::span<const std::shared_ptr<Component>> components() const { return components_; }

  private:
    friend class Engine;
    void attach(std::shared_ptr<Component> component);
    void parentChanged() override;

    SceneHost& host_;
    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the engine once the object joins the live scene
    bool destroyed_ = false;
    bool removed_ = false;
    bool persistent_ = false;  // survives scene loads (roots only)
    Transform transform_{*this, *this};
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace hunt
