#pragma once
// Events that scene content binds to components' operations: a button's click, a creature's death.
//
// A listener bound to a component holds it weakly: once the component is destroyed the listener is
// skipped, as a binding made in the editor would be. Invoking copies the listener list first, so a
// listener may add or remove listeners (or destroy the event's owner's objects) without breaking the walk.

#include <functional>
#include <vector>

#include "platform/engine/ref.h"

namespace hunt {

template <class... Args>
class SceneEvent {
  public:
    void addListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }

    template <class T>
    void bind(T& target, void (T::*operation)(Args...)) {
        listeners_.push_back([ref = Ref<T>(target), operation](Args... args) {
            if (T* t = ref.get()) (t->*operation)(args...);
        });
    }
    // A call on a component that is skipped once the component is gone.
    template <class T, class F>
    void bind(T& target, F&& call) {
        listeners_.push_back([ref = Ref<T>(target), call = std::forward<F>(call)](Args... args) {
            if (T* t = ref.get()) call(*t, args...);
        });
    }

    void invoke(Args... args) const {
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            l(args...);
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

  private:
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace hunt
