#pragma once
// A static of the game's own that lasts one run of the game. On a phone one process is one run, and the
// game's statics (the ad manager's SDK state, say) live as long as it. Here one process may hold several runs
// one after another: the tests' worlds, a replay checked beside its recording. Each Engine begins a run, and
// a PerRun value reads as new (T{}) the first time it is read in a run after the one that last wrote it, so
// nothing of one run leaks into the next and nobody resets it by hand. The run is the engine made last, as
// the simulated SDK services attach to the one made last.

#include <cstdint>
#include <utility>

namespace hunt {

// The number of the run under way: the count of engines made in this process so far.
std::uint64_t currentRun();
// Called by the Engine as it is made.
void beginRun();

template <class T>
class PerRun {
  public:
    T& get() {
        if (run_ != currentRun()) {
            value_ = T{};
            run_ = currentRun();
        }
        return value_;
    }
    const T& get() const { return const_cast<PerRun*>(this)->get(); }
    PerRun& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    T* operator->() { return &get(); }
    const T* operator->() const { return &get(); }
    // Reads as the value itself wherever a T is wanted (a level index in arithmetic, say).
    operator T&() { return get(); }
    operator const T&() const { return get(); }
    PerRun& operator++() {
        ++get();
        return *this;
    }
    template <class U>
    friend bool operator==(const PerRun& a, const U& b) {
        return a.get() == b;
    }

  private:
    T value_{};
    std::uint64_t run_ = 0;
};

}  // namespace hunt
