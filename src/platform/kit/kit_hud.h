#pragma once
// The first-person kit's heads-up display, on the player: what the player is told on screen about the hunt,
// worked out every frame from the kit's own state so that a script lists exactly what a window draws.
//
// - the weapon in hand: rounds in the magazine and spare, and its readiness (ready, raising it or drawing the
//   bow, a reload or the nock of the next arrow under way, between shots, empty), with the seconds left;
// - health, a bar that follows PlayerVitals;
// - a flash at the screen's edge on the side each hit came from (bearing from the view's facing), fading
//   over `hitFlashSeconds`;
// - a hit marker on a shot that hurt a creature, and a distinct kill marker when it killed;
// - muzzle flashes for the player's shots and for every NPC's (NpcWeapon reports its shots here), and the
//   marks NPC shots leave on the world (the player's own marks are the inventory's impacts);
// - the sights: the rifle's scope picture while aimed down it, the bow's sight and the drawn arrow;
// - the NPC that the use command would reach.
//
// The latest live display is reached through `Instance`, as the NPC roster is. Times are game time: a
// paused game holds its flashes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/ref.h"
#include "platform/kit/damage_source.h"
#include "platform/kit/shot.h"

namespace hunt {

class AimZoom;
class NpcBehaviour;
class PlayerVitals;
class WeaponHandler;
class WeaponInventory;

class KitHud : public Component {
  public:
    static inline Ref<KitHud> Instance;
    static constexpr std::size_t kMaxFlashes = 8;
    static constexpr std::size_t kMaxWorldMarks = 32;

    enum class Readiness : std::uint8_t { Ready, Raising, Reloading, BetweenShots, Empty, None };
    enum class Sight : std::uint8_t { Crosshair, Scope, BowSight };
    enum class MarkerKind : std::uint8_t { None, Hit, Kill };

    struct HitFlash {
        float time = 0.f;
        float bearingDeg = 0.f;  // from the view's facing: 0 ahead, 90 right, 180 behind, -90 left
        bool known = false;      // a hit with no attacker to point at flashes all round
        std::string attacker;
    };
    struct MuzzleFlash {
        float time = 0.f;
        Vec3 position{0.f};  // the muzzle, world
        Vec3 direction{0.f};
        std::string shooter;  // the NPC's name, or the player's weapon
        bool player = false;
    };
    struct WorldMark {
        float time = 0.f;
        Vec3 point{0.f};
        Vec3 normal{0.f};
        std::string surface;
        std::string shooter;
    };

    float hitFlashSeconds = 1.2f;    // an edge flash fades out over this
    float markerSeconds = 0.35f;     // a hit marker shows this long
    float killMarkerSeconds = 0.8f;  // a kill marker, longer
    float muzzleFlashSeconds = 0.08f;
    float worldMarkSeconds = 30.f;  // NPC shots' marks on the world stay this long

    // This frame's display.
    bool active = false;  // there is a player with a weapon to show
    std::string weaponName;
    bool arrows = false;  // the weapon shoots arrows (the bow)
    int ammo = 0;
    int magazineSize = 0;
    int spare = 0;
    Readiness readiness = Readiness::None;
    float readySeconds = 0.f;  // left of the raise, the reload or the pause between shots
    float health = 0.f;
    float maxHealth = 0.f;
    Sight sight = Sight::Crosshair;
    float aimAmount = 0.f;    // 0 from the hip .. 1 aimed
    float zoomFov = 0.f;      // the weapon's aimed field of view, degrees
    bool arrowDrawn = false;  // the bow has an arrow on the string
    MarkerKind marker = MarkerKind::None;
    float markerTime = -1000.f;  // game time of the latest marker
    std::string markerTarget;
    std::string useTarget;                   // the NPC the use command reaches; empty for none
    std::vector<HitFlash> hitFlashes;        // live ones, oldest first
    std::vector<MuzzleFlash> muzzleFlashes;  // live ones, oldest first
    std::vector<WorldMark> worldMarks;       // NPC shots' marks, oldest first

    // An NPC's shot from `muzzle` along `direction`; `world` is where it struck the world (not a body), or
    // null.
    void NpcShot(const GameObject& shooter, Vec3 muzzle, Vec3 direction, const RaycastHit* world);
    // How far into its life a flash or marker of `time` is, 0 new .. 1 gone, at game time `now`.
    static float age(float time, float seconds, float now);
    float now() const;
    bool markerLive() const;
    // Works the display out again from the kit as it is now: the frame's own step runs before the weapons
    // act, so a listing or a window drawing after the frame asks for it once more. Idempotent.
    void refresh();

  protected:
    void awake() override { Instance = Ref<KitHud>(*this); }
    void start() override;
    void update() override;

  private:
    void PlayerHit(const DamageSource& source);
    void readWeapon(const WeaponHandler& w);
    void readShots(const WeaponInventory& inv);
    template <class T>
    void expire(std::vector<T>& list, float seconds);

    Ref<PlayerVitals> vitals_;
    Ref<WeaponInventory> inventory_;
    Ref<AimZoom> aim_;
    int shotsSeen_ = 0;
    std::vector<int> marked_;  // shot numbers already marked
};

}  // namespace hunt
