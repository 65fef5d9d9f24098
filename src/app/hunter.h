#pragma once
// The demo autopilot's hands on the player's controls. Each frame it works toward killing one prey: it walks
// the navigation mesh toward it (sprinting while far), stops where it has a clear line within shooting range,
// turns the view onto the prey's body with swipes, aims down sights, and pulls the trigger of the weapon in
// hand once the sights are up and the weapon is ready. Its hands waver a little on every shot, so a long shot
// can miss; it then aims and fires again. The waver is drawn from a generator of its own, seeded from the
// run's seed: the player's hands are no part of the game, whose draws stay the same with or without them, so
// a recording of the autopilot's session replays without it.

#include <string>
#include <vector>

#include "app/player_kit.h"

namespace hunt::app {

class Hunter {
  public:
    explicit Hunter(Engine& engine) : engine_(engine), hands_(engine.config().seed) {}

    // A shot that went off, and the prey it was aimed at.
    struct Shot {
        const ShotRecord* record = nullptr;
        std::string aimedAt;
    };

    // One frame of the hunt for `prey` (none: let go of the controls); says what the last trigger pull did
    // once its shot has gone off.
    Shot hunt(CreatureHealth* prey);
    // Lets go of every control.
    void release();

  private:
    // The player's kit with every piece the hunt needs, or false.
    bool resolve(PlayerKit& kit) const;
    bool clearLine(const PlayerKit& kit, const Vec3& eye, const Vec3& aim, const GameObject& prey);
    void walkToward(const PlayerKit& kit, const Vec3& goal, float distance);
    void turnToward(const PlayerKit& kit, float yawDeg, float pitchDeg, float dt);
    void drawWaver();

    Engine& engine_;
    Random hands_;
    Ref<CreatureHealth> prey_;
    Ref<WeaponInventory> inventory_;  // the level's; a new level counts its shots afresh
    std::string aimedAt_;             // the prey the trigger was last pulled at
    std::vector<Vec3> path_;
    double plannedAt_ = -1.0;
    float waverYaw_ = 0.f;  // degrees off the mark, this shot
    float waverPitch_ = 0.f;
    int shotsSeen_ = 0;
    std::vector<RaycastHit> hits_;
};

}  // namespace hunt::app
