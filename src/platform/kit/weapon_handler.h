#pragma once
// The first-person kit's weapon handler: one of the player's weapons, on its own object under the weapon
// object. It keeps the weapon's timing (how long it takes to be ready, melee and release timers), whether its
// scope drops a third-person view to first person, and what it shoots.
//
// In hand, it answers the player's InputMap: a pull of the trigger fires once from the view (the camera among
// its ancestors) through the crosshair, within a cone that aiming down sights narrows and moving, jumping or
// a hasty shot widen; a press of reload refills the magazine from the spare rounds over `reloadTime`. A shot
// needs the weapon raised (`readyTimeAmt` after it came to hand), a round in the magazine, no reload under
// way and `fireRate` seconds since the last shot. A rifle's shot is a ray along `range`, nearest hit first on
// `hitMask`; a bow's is an arrow that flies under gravity (ArrowFlight). Either way the shot stamps
// `shootStartTime` (NPCs hear it unless `silentShots`) and is recorded in the inventory, with an impact
// record when it strikes the world. A magazine that runs dry reloads itself while spare rounds last, also
// when it comes to hand empty. A scoped weapon hides its own look (its Appearance) while the sights are up.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/kit/damage_source.h"
#include "platform/kit/layers.h"
#include "platform/kit/shot.h"

namespace hunt {

class AimZoom;
class AudioSource;
class Camera;
class CreatureHealth;
class InputMap;
class PlayerMotor;
class PlayerVitals;
class WeaponInventory;

class WeaponHandler : public Component {
  public:
    enum class Projectile : std::uint8_t { Ray, Arrow };

    std::string weaponName = "Rifle";
    Projectile projectile = Projectile::Ray;
    float damage = 100.f;          // hit points per shot, on the body
    float range = 250.f;           // metres a ray reaches; an arrow striking nothing is lost after this
    float projectileSpeed = 50.f;  // metres per second of a loosed arrow
    LayerMask hitMask = kShotLayers;
    float readyTimeAmt = 0.6f;     // seconds after a switch before the weapon can aim or fire (a bow's draw)
    float fireRate = 1.f;          // seconds from one shot to the next
    int magazineSize = 5;          // rounds (a bow: the one arrow on the string)
    float reloadTime = 2.f;        // seconds to refill the magazine (a bow: to nock the next arrow)
    bool autoReload = true;        // an empty magazine refills itself
    float hipSpreadDeg = 1.5f;     // half-angle of the cone a shot leaves in, from the hip
    float aimSpreadDeg = 0.1f;     // the same, fully aimed down sights
    float moveSpreadDeg = 1.f;     // added at walking speed (twice that and more, at most twice as much)
    float airSpreadDeg = 4.f;      // added while airborne
    float zoomFov = 30.f;          // the view's field of view aimed down sights, degrees
    float meleeSwingDelay = 0.f;   // seconds of the melee swing under way (0: none)
    float releaseTimer = 0.f;      // game time of the last shot's release
    bool fpZoomForTp = false;      // its scope looks through the first-person view
    float shootStartTime = -10.f;  // game time at which the last shot started; NPCs listen for it
    bool silentShots = false;      // a suppressed or silent weapon: NPCs never hear its shots
    bool scope = false;            // aimed, the view looks through a scope: the weapon itself is out of sight
    Vec3 aimOffset{0.f};  // metres the aimed pose moves for this weapon (a bow held clear of the sight line)

    int ammo = 5;          // rounds in the magazine
    int reserveAmmo = 20;  // spare rounds carried
    bool reloading = false;
    float reloadEndTime = 0.f;  // game time the reload under way ends
    ShotRecord lastShot;        // this weapon's latest shot

    // Pulls the trigger: a shot from the view if the weapon can fire now. Returns the refusal's reason
    // ("not in hand", "raising", "reloading", "between shots", "out of ammunition"), or null for a shot.
    const char* PullTrigger();
    // Why a pull of the trigger would not fire now, or null.
    const char* notReadyReason() const;
    // Starts refilling the magazine; the reason it cannot ("magazine full", "no spare rounds",
    // "reloading", "not in hand"), or null.
    const char* Reload();
    // Why a reload would not start now, or null.
    const char* reloadRefusal() const;
    // A shot from `origin` along `direction`, whatever the trigger's rules (no round is spent): a ray damages
    // the first creature it strikes and returns it (alive or dead after the hit), or null; an arrow is loosed
    // and strikes later.
    CreatureHealth* Fire(const Vec3& origin, const Vec3& direction, const DamageSource& source = {});
    // Half-angle of the cone the next shot leaves in, degrees.
    float spreadDeg() const;

  protected:
    void start() override;
    void update() override;
    void onDisable() override;

  private:
    bool inHand() const;
    const WeaponInventory* inventory() const;
    float now() const;
    void record(ShotRecord shot);
    void finishReload();
    void showThroughScope();

    Ref<InputMap> input_;
    Ref<Camera> view_;
    Ref<PlayerVitals> vitals_;
    Ref<PlayerMotor> motor_;
    Ref<AimZoom> aim_;
    Ref<WeaponInventory> inventory_;
    Ref<AudioSource> sound_;
    float lastShotTime_ = -1000.f;
    std::vector<RaycastHit> hits_;
};

}  // namespace hunt
