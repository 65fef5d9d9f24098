#pragma once
// The player's camera controller, on the main camera. Every frame it follows the player's head with a
// smoothed follow point, adds the first-person head motion (position and angle bob, strafe and lean roll,
// the camera's own angle animation) or runs the third-person orbit camera (distance, zoom, orbit and aim
// modes, the eased return to first person), and evaluates the landing dip that lowers the weapon after a
// fall. It reads the camera toggle and decides when the view switches.
//
// Scene arrangement it expects: it sits on the main camera's object, whose parent is the look pivot with the
// LookController and the ViewAnimator; the player object carries PlayerVitals, PlayerMotor, AimZoom, InputMap
// and optionally an OriginShifter; the weapon object (PlayerVitals.weaponObj) carries WeaponSway and
// WeaponInventory. NPCs find the controller on the main camera and take `playerObj` and `weaponObj` from it.

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

class CameraControl : public Component {
  public:
    // --- references: the editor's, then the ones the set-up fills
    Ref<GameObject> playerObj;
    Ref<GameObject> weaponObj;  // from PlayerVitals.weaponObj at start
    // The objects whose transforms the controller moves: its own, the player's and the main camera's.
    Ref<GameObject> myTransform;
    Ref<GameObject> playerObjTransform;
    Ref<GameObject> mainCameraTransform;
    Ref<PlayerVitals> VitalsComponent;
    Ref<PlayerMotor> MotorComponent;
    Ref<AimZoom> AimZoomComponent;
    Ref<InputMap> InputComponent;
    Ref<OriginShifter> OriginShifterComponent;  // optional
    Ref<LookController> LookComponent;
    Ref<ViewAnimator> ViewAnimatorComponent;
    Ref<WeaponSway> WeaponSwayComponent;
    Ref<WeaponInventory> WeaponInventoryComponent;
    Ref<WeaponHandler> CurrentWeaponHandler;  // copied from the inventory every frame
    // The camera's own angle animation: the kit's view animator on this object, when the camera has clips.
    // Optional; without it the angle animation is never cleared by its end.
    Ref<ViewAnimator> cameraAnimator;
    Ref<PlayerAvatar> AvatarComponent;  // the third-person body; optional
    Ref<GameObject> AvatarObj;

    // --- mode and toggle
    bool allowThirdPerson = true;
    bool allowFirstPerson = true;
    bool thirdPersonActive = false;
    bool tpState = false;     // the mode the last frame set up
    float tpPressTime = 0.f;  // game time of the last toggle press
    bool tpPressState = true;
    bool rotating = false;  // toggle held: orbit by hand
    bool idleRotating = false;
    bool rotated = false;
    bool angleState = false;
    bool tpSwitching = false;
    bool tpScopeState = false;
    bool constantLooking = false;

    // --- first-person head motion
    Vec3 CameraAnglesAnim{0.f};  // pitch, yaw, roll per unit of deltaAmt
    float returnSpeedAmt = 4.f;  // per second
    float deltaAmt = 0.f;
    float rollAmt = 0.f;
    float lookRollAmt = 0.f;

    // --- landing dip
    bool landState = false;
    float landStartTime = 0.f;  // game time
    float landTime = 0.35f;     // seconds
    float landAmt = 1.f;        // per second
    float landValue = 0.f;
    float gunDown = 0.f;

    // --- follow
    float movingTime = 0.f;         // game time of the last teleport
    float camSmoothSpeed = 0.075f;  // seconds
    float lerpSpeedAmt = 0.f;       // seconds
    Vec3 dampVel{0.f};
    Vec3 targetPos{1.f, 1.f, 1.f};
    Vec3 tempLerpPos{1.f, 1.f, 1.f};
    Vec3 camPos{0.f};
    float dampOrg = 0.f;  // metres
    float dampVelocity = 0.f;
    float stancePosAmt = 0.f;  // metres

    // --- third person
    Vec2 offset{0.f};        // x sideways (positive left), y up, metres
    Vec2 offsetAmt{0.f};     // eased offset
    float horizontal = 0.f;  // degrees
    float vertical = 0.f;    // degrees
    float verticalMin = -25.f;
    float verticalMax = 85.f;
    Quat camRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 direction{0.f};
    float zoomDistance = 0.f;  // metres
    float smoothedDistance = 0.f;
    float minZoom = 1.45f;
    float maxZoom = 10.f;
    float previousZoomDist = 0.f;
    bool zoomState = false;
    float currentDistance = 0.f;
    float distanceVelocity = 0.f;
    float targetDistance = 0.f;
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    float sphereSizeTpCol = 0.3f;  // metres
    float rayTestPadding = -0.5f;  // metres
    LayerMask clipMask = 0;

    // The remainder of angle / 360 (keeping the sign of angle), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // A (non-positive) distance correction that keeps the camera in front of whatever blocks the way from
    // `target` along `direction`; 0 when nothing counted is hit.
    float AdjustLineOfSight(const Vec3& target, const Vec3& direction);

  protected:
    void start() override;
    void update() override;

  private:
    // Every reference the frame needs, resolved once per frame.
    struct Rig {
        Transform* own = nullptr;
        Transform* player = nullptr;
        Transform* mainCamera = nullptr;
        Transform* pivot = nullptr;
        GameObject* weapon = nullptr;
        PlayerVitals* vitals = nullptr;
        PlayerMotor* motor = nullptr;
        AimZoom* aim = nullptr;
        InputMap* input = nullptr;
        LookController* look = nullptr;
        ViewAnimator* viewAnimator = nullptr;
        WeaponSway* sway = nullptr;
        WeaponInventory* inventory = nullptr;
        WeaponHandler* handler = nullptr;  // may be absent: no weapon in hand
    };

    bool resolve(Rig& rig) const;
    void frameStep(const Rig& rig);
    void toggleControl(const Rig& rig);
    void scopedZoom(const Rig& rig);
    void followStep(const Rig& rig);
    void firstPersonFrame(const Rig& rig);
    void thirdPersonFrame(const Rig& rig);
    void enterThirdPerson(const Rig& rig);
    void exitThirdPerson(const Rig& rig);
    void landingDip(const Rig& rig);
    bool normalHierarchy(const Rig& rig) const;
    // Metres clear from `target` along `direction` (a unit vector) up to `range`, short of the first counted
    // obstacle by the padding; `range` when nothing counted is in the way.
    float clearDistance(const Vec3& target, const Vec3& direction, float range, bool& blocked);

    bool ready_ = false;  // the set-up found every reference it needs
};

}  // namespace hunt
