#pragma once
// The demo timeline's account of a level's NPCs: who is there when the level starts, and when one of them
// starts an attack or dies.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace hunt {
class AI;
}

namespace hunt::app {

class NpcTimeline {
  public:
    // "Warden (faction 1), Poacher 1 (faction 2)" for the NPCs of the active level; empty when it has none.
    static std::string names(const Engine& engine);
    // Says "npc NAME attacks TARGET" and "npc NAME died" for what changed since the last call.
    void watch(const Engine& engine, const std::function<void(const std::string&)>& say);
    // A new scene: nobody is known yet.
    void reset() { seen_.clear(); }

  private:
    struct Seen {
        Ref<AI> npc;
        bool attacking = false;
        bool dead = false;
    };
    std::vector<Seen> seen_;
};

}  // namespace hunt::app
