#pragma once
// Weak handles between scene objects.
//
// Every object and component is owned by the engine; everything else refers to it through a Ref, which
// reads as empty once its target has been destroyed (at the end of the frame in which it was destroyed).
// There are no raw pointers between scene objects that could dangle across a destruction or a scene load.

#include <memory>
#include <type_traits>

namespace hunt {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target), ptr_(target.get()) {}
    // From a live engine-owned object or component (they are shared from this).
    Ref(T& target) : Ref(std::static_pointer_cast<T>(target.shared_from_this())) {}
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(std::shared_ptr<T>(other.lock())) {}

    // The target, or null once it is gone. Valid until the end of the current frame.
    // Reading it takes no reference count: the engine owns every target and destroys it only on the main
    // thread at the end of a frame, so a pointer read from a live target is good for the frame, as one read
    // through a lock was once the lock's temporary had gone. Whether the target lives is one plain load of
    // the count that the engine's ownership holds above zero; a lock's two atomic read-modify-writes cost
    // more than the rest of a per-frame path that reads a few handles.
    T* get() const { return target_.expired() ? nullptr : ptr_; }
    std::shared_ptr<T> lock() const { return target_.lock(); }
    explicit operator bool() const { return !target_.expired(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        target_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::weak_ptr<T> target_;
    T* ptr_ = nullptr;  // the target's address; read only while target_ says it lives
};

// A Ref to a component of another type, when it is one.
template <class T, class U>
Ref<T> refCast(const Ref<U>& ref) {
    return Ref<T>(std::dynamic_pointer_cast<T>(ref.lock()));
}

}  // namespace hunt
