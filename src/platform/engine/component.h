#pragma once
// The base of every game and platform component: its hooks, its enabled flag, and the timed sequences and
// delayed invocations it owns.
//
// Hook order, kept exactly as the game expects: creation (awake, once, when the object is first active in the
// hierarchy), enable, start (once, before the first every-frame call), every frame, trigger contact, disable,
// destruction, application quit. See Engine for when each is called.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/coroutine.h"
#include "platform/engine/ref.h"

namespace hunt {

class Collider;
class Engine;
class GameObject;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Marked for destruction this frame (it goes at the end of the frame).
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Starts a timed sequence owned by this component; refused (logged, empty handle) on an inactive object.
    CoroutineHandle startCoroutine(Coroutine coroutine);
    void stopCoroutine(CoroutineHandle handle);
    void stopAllCoroutines();

    // Calls `op` after `delaySeconds` of scaled time, under `name` for cancelling. Pending invocations are
    // cancelled when the component is destroyed, not when it is disabled.
    void invoke(std::string name, float delaySeconds, std::function<void()> op);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

  protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base's own every-frame hook marks the component as having none, so the engine calls it no more; an
    // override does not call it.
    virtual void update() { hasUpdate_ = false; }
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

  private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;  // the owning object outlives its components
    // The owner's transform and engine, kept beside it: every component reads them, most of them every frame.
    Transform* transform_ = nullptr;
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;  // marked for destruction at the end of the frame
    bool removed_ = false;    // torn down; only its memory remains until the last lock goes
    bool hasUpdate_ = true;   // until the base's update() has run: its class has no every-frame hook
};

}  // namespace hunt
