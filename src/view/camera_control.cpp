#include "view/camera_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/touch.h"

namespace hunt {

namespace {

constexpr const char* kScrollAxis = "Mouse Scroll Wheel";
constexpr float kScrollZoomPerUnit = 5.f;  // metres closer per unit of the scroll axis

float now(const Engine& e) {
    return static_cast<float>(e.time().time);
}

}  // namespace

float CameraControl::ClampAngle(float angle, float min, float max) {
    return std::clamp(std::fmod(angle, 360.f), min, max);
}

void CameraControl::start() {
    myTransform = Ref<GameObject>(gameObject());
    Camera* main = Camera::main(engine());
    // A scene without a camera tagged as the main one: this object is the main camera, as it should be.
    mainCameraTransform = Ref<GameObject>(main ? &main->gameObject() : &gameObject());

    // A missing kit component is a scene error; the controller names it once and leaves the view alone
    // rather than reading through an empty reference every frame.
    auto missing = [](const char* what) {
        Log::error(std::string("CameraControl: no ") + what + "; the camera stays where it is.");
        return;
    };
    GameObject* player = playerObj.get();
    if (!player) return missing("player object");
    playerObjTransform = Ref<GameObject>(player);
    VitalsComponent = Ref<PlayerVitals>(player->getComponent<PlayerVitals>());
    if (VitalsComponent) weaponObj = VitalsComponent->weaponObj;
    Transform* parent = transform().parent();
    if (parent) {
        LookComponent = Ref<LookController>(parent->gameObject().getComponent<LookController>());
        ViewAnimatorComponent = Ref<ViewAnimator>(parent->gameObject().getComponent<ViewAnimator>());
    }
    if (GameObject* weapon = weaponObj.get()) {
        WeaponSwayComponent = Ref<WeaponSway>(weapon->getComponent<WeaponSway>());
        WeaponInventoryComponent = Ref<WeaponInventory>(weapon->getComponent<WeaponInventory>());
    }
    MotorComponent = Ref<PlayerMotor>(player->getComponent<PlayerMotor>());
    AimZoomComponent = Ref<AimZoom>(player->getComponent<AimZoom>());
    InputComponent = Ref<InputMap>(player->getComponent<InputMap>());
    OriginShifterComponent = Ref<OriginShifter>(player->getComponent<OriginShifter>());
    cameraAnimator = Ref<ViewAnimator>(getComponent<ViewAnimator>());
    // Our kit cannot reach the game's components, so the avatar does not register itself: the controller
    // picks up the player's avatar, if it has one, unless the scene named it already.
    if (!AvatarComponent) {
        if (PlayerAvatar* avatar = player->getComponentInChildren<PlayerAvatar>(true)) {
            AvatarComponent = Ref<PlayerAvatar>(avatar);
            AvatarObj = Ref<GameObject>(avatar->gameObject());
        }
    }
    offsetAmt = offset;
    currentDistance = 0.f;
    zoomDistance = 0.f;

    if (!VitalsComponent) return missing("PlayerVitals on the player object");
    if (!weaponObj) return missing("weapon object on the PlayerVitals");
    if (!parent) return missing("look pivot (the camera has no parent)");
    if (!LookComponent) return missing("LookController on the look pivot");
    if (!ViewAnimatorComponent) return missing("ViewAnimator on the look pivot");
    if (!WeaponSwayComponent) return missing("WeaponSway on the weapon object");
    if (!WeaponInventoryComponent) return missing("WeaponInventory on the weapon object");
    if (!MotorComponent) return missing("PlayerMotor on the player object");
    if (!AimZoomComponent) return missing("AimZoom on the player object");
    if (!InputComponent) return missing("InputMap on the player object");
    ready_ = true;
}

bool CameraControl::resolve(Rig& rig) const {
    GameObject* own = myTransform.get();
    GameObject* player = playerObjTransform.get();
    GameObject* mainCamera = mainCameraTransform.get();
    rig.weapon = weaponObj.get();
    rig.vitals = VitalsComponent.get();
    rig.motor = MotorComponent.get();
    rig.aim = AimZoomComponent.get();
    rig.input = InputComponent.get();
    rig.look = LookComponent.get();
    rig.viewAnimator = ViewAnimatorComponent.get();
    rig.sway = WeaponSwayComponent.get();
    rig.inventory = WeaponInventoryComponent.get();
    if (!own || !player || !mainCamera || !rig.weapon || !rig.vitals || !rig.motor || !rig.aim ||
        !rig.input || !rig.look || !rig.viewAnimator || !rig.sway || !rig.inventory)
        return false;
    rig.own = &own->transform();
    rig.player = &player->transform();
    rig.mainCamera = &mainCamera->transform();
    rig.pivot = &rig.look->transform();
    return true;
}

void CameraControl::update() {
    Rig rig;
    if (!ready_ || !resolve(rig)) return;
    const Time& t = engine().time();
    // A paused or not yet running clock leaves the view as it is (no division by the time scale), but the
    // landing dip still follows.
    if (t.timeScale > 0.f && t.deltaTime > 0.f && t.smoothDeltaTime > 0.f && t.time > 0.0) frameStep(rig);
    landingDip(rig);
}

void CameraControl::frameStep(const Rig& rig) {
    CurrentWeaponHandler = rig.inventory->CurrentWeaponHandler;
    Rig r = rig;
    r.handler = CurrentWeaponHandler.get();
    if (allowThirdPerson) toggleControl(r);
    scopedZoom(r);
    if (ViewAnimator* anim = cameraAnimator.get(); anim && anim->normalizedTime > 0.99f)
        CameraAnglesAnim = Vec3{0.f};
    followStep(r);
    if (thirdPersonActive) {
        camPos = tempLerpPos + r.player->up() * stancePosAmt;
        thirdPersonFrame(r);
    } else {
        camPos = tempLerpPos +
                 r.player->right() * (r.viewAnimator->camPosAnim.x * r.aim->camPositionBobAmt.x) +
                 kUp * (dampOrg + r.viewAnimator->camPosAnim.y * r.aim->camPositionBobAmt.y);
        firstPersonFrame(r);
    }
}

void CameraControl::toggleControl(const Rig& rig) {
    const float time = now(engine());
    const InputMap& in = *rig.input;
    if (in.toggleCameraDown) {
        tpPressTime = time;
        tpPressState = false;
        // A press in first person switches at once; its release does nothing more.
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        }
    }
    if (in.toggleCameraHold) {
        if (time > tpPressTime + 0.2f && !rig.vitals->zoomed) rotating = true;
        return;
    }
    // A tap: released within about thirty frames of its press.
    if (time < tpPressTime + 30.f * engine().time().deltaTime && !tpPressState) {
        if (!thirdPersonActive) {
            thirdPersonActive = true;
        } else if (allowFirstPerson && !tpSwitching) {
            tpSwitching = true;
        }
    }
    rotating = false;
    if (idleRotating) rotated = false;
    tpPressState = true;
}

void CameraControl::scopedZoom(const Rig& rig) {
    const WeaponHandler* handler = rig.handler;
    if (!handler || !handler->fpZoomForTp) {
        tpScopeState = false;
        return;
    }
    const bool zoomed = rig.vitals->zoomed;
    if (zoomed && thirdPersonActive && now(engine()) > rig.inventory->switchTime + handler->readyTimeAmt) {
        tpScopeState = true;
        thirdPersonActive = false;
    }
    if (tpScopeState && !zoomed) {
        thirdPersonActive = true;
        tpScopeState = false;
    }
}

bool CameraControl::normalHierarchy(const Rig& rig) const {
    const Transform* parent = rig.player->parent();
    if (rig.vitals->detachFromRoot) return parent == nullptr;
    // With no root object named, the player's normal place is the scene root.
    const GameObject* root = rig.motor->mainObj.get();
    return parent == (root ? &root->transform() : nullptr);
}

void CameraControl::followStep(const Rig& rig) {
    const Time& t = engine().time();
    const float time = now(engine());
    const Vec3 playerPos = rig.player->position();
    targetPos = playerPos;
    // Leaning moves the head sideways; the third-person camera ignores it.
    if (!thirdPersonActive) targetPos += rig.player->right() * rig.motor->leanPos;

    const OriginShifter* shifter = OriginShifterComponent.get();
    if (shifter && time < shifter->lastShiftTime + 0.1f * t.timeScale) {
        tempLerpPos = playerPos;  // jump with the re-centred world
    } else if (time < movingTime + 0.75f) {
        lerpSpeedAmt = 0.f;  // rigid follow just after a teleport
    } else {
        const float wanted = normalHierarchy(rig) ? camSmoothSpeed : 0.01f;
        lerpSpeedAmt = moveTowards(lerpSpeedAmt, wanted, t.deltaTime);
    }
    tempLerpPos = smoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, t.smoothDeltaTime);
    dampOrg =
        smoothDamp(dampOrg, rig.motor->midPos, dampVelocity, rig.motor->camDampSpeed, t.smoothDeltaTime);

    const PlayerMotor& m = *rig.motor;
    float wanted = 0.f;
    if (m.crouched && m.moving) {
        wanted = offsetAmt.y * 0.5f;
    } else if (m.prone) {
        wanted = offsetAmt.y * -0.7f;
    } else if (m.swimming && rig.vitals->zoomed) {
        wanted = offsetAmt.y * -0.3f;
    }
    stancePosAmt = lerp(stancePosAmt, wanted, 4.f * t.deltaTime);
}

void CameraControl::firstPersonFrame(const Rig& rig) {
    if (tpState) exitThirdPerson(rig);
    const Time& t = engine().time();
    const float dt = t.deltaTime;
    rig.pivot->setPosition(camPos);
    rig.mainCamera->setPosition(camPos);
    rig.look->thirdPerson = false;
    // Nothing restores the default afterwards: from a level's first frame the angles relax at 32 per second.
    if (t.timeSinceLevelLoad < 1.0) returnSpeedAmt = 32.f;

    const AimZoom& aim = *rig.aim;
    const PlayerMotor& m = *rig.motor;
    if (m.sprintActive) {
        rollAmt = aim.sprintStrafeRoll;
        lookRollAmt = (1.f - t.timeScale) * -1000.f * aim.btLookRoll;
    } else {
        rollAmt = aim.walkStrafeRoll;
    }
    rig.own->setLocalRotation(slerp(rig.own->localRotation(), identityRotation(), dt * returnSpeedAmt));
    deltaAmt = 75.f * std::clamp(dt, 0.f, 1.f);

    const Vec3 e = rig.mainCamera->localEulerAngles();
    const Vec3 A = rig.viewAnimator->camAngleAnim;
    const Vec3 B = aim.camAngleBobAmt;
    const Vec3 C = CameraAnglesAnim;
    // The pitch takes the animation's y and the yaw its x.
    const float pitch = e.x - A.y * B.y * deltaAmt + deltaAmt * C.x;
    const float yaw = e.y - A.x * B.x * deltaAmt + deltaAmt * C.y;
    const float roll = e.z - A.z * B.z * deltaAmt + deltaAmt * C.z - 3.f * m.leanAmt * dt * returnSpeedAmt -
                       m.inputX * rollAmt * dt * returnSpeedAmt -
                       aim.side * lookRollAmt * dt * returnSpeedAmt;
    rig.own->setLocalRotation(euler(pitch, yaw, roll));
}

void CameraControl::enterThirdPerson(const Rig& rig) {
    LookController& look = *rig.look;
    look.playerMovedTime = now(engine());
    look.rotationX = rig.pivot->eulerAngles().y;
    camRotation = rig.pivot->rotation();
    currentDistance = 0.f;
    // The camera starts just behind the head.
    smoothedDistance = tpModeSwitchZoomDist - (rig.motor->sprintActive ? 0.35f : 0.2f);
    zoomDistance = maxZoom * 0.65f;
    rig.sway->setEnabled(false);
    tpState = true;
}

void CameraControl::thirdPersonFrame(const Rig& rig) {
    if (!tpState) enterThirdPerson(rig);
    const Time& t = engine().time();
    const float time = now(engine());
    LookController& look = *rig.look;
    const InputMap& in = *rig.input;
    const bool zoomed = rig.vitals->zoomed;

    rig.weapon->transform().setRotation(rig.mainCamera->rotation());
    look.thirdPerson = true;
    vertical = ClampAngle(look.rotationY + look.recoilY, verticalMin, verticalMax);
    horizontal = ClampAngle(look.rotationX, -360.f, 360.f);
    smoothedDistance = lerp(smoothedDistance, zoomDistance, 9.f * t.smoothDeltaTime);
    // Per unit of real time: slowed time does not slow the orbit.
    camRotation =
        slerp(camRotation, euler(-vertical, horizontal, 0.f), t.smoothDeltaTime * 0.35f * 60.f / t.timeScale);
    if (smoothedDistance != 0.f) direction = camRotation * Vec3{-offsetAmt.x / smoothedDistance, 0.f, -1.f};

    // The camera stays on the segment from the head to the first obstacle behind it. The sight is measured
    // against the distance the camera really has, which eases out from just behind the head, not against the
    // zoom distance it is heading for: measured against the zoom, the pull-in put the camera in front of the
    // face while it was still close. Distances below are in units of `direction`, which is longer than 1
    // while the camera is offset sideways.
    const Vec3 head = camPos + rig.player->up() * offsetAmt.y;
    const float stretch = std::max(glm::length(direction), 1e-6f);
    const float reach = std::max({zoomDistance, smoothedDistance, smoothedDistance + currentDistance, 0.f});
    bool blocked = false;
    const float clear = clearDistance(head, direction / stretch, reach * stretch, blocked) / stretch;

    if (tpSwitching) {
        offsetAmt.x = lerp(offsetAmt.x, 0.f, 6.f * t.smoothDeltaTime);
        offsetAmt.y = lerp(offsetAmt.y, fpZoomHeadHeight, 6.f * t.smoothDeltaTime);
        zoomDistance = tpModeSwitchZoomDist;
        currentDistance = smoothDamp(currentDistance, 0.f, distanceVelocity, 0.075f, t.deltaTime);
        if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
            currentDistance = smoothedDistance = targetDistance = zoomDistance = 0.f;
            if (PlayerAvatar* avatar = AvatarComponent.get()) avatar->tpswitchTime = time;
            thirdPersonActive = false;
            tpSwitching = false;
        }
    } else {
        // Players expect the camera not to sit inside a rock: the line of sight from the head along the
        // camera's direction gives the (negative) correction, which eases in below, bounded by +0.5.
        targetDistance = blocked ? std::min(0.f, clear - smoothedDistance) : 0.f;
        currentDistance = std::min(targetDistance + 0.5f, smoothDamp(currentDistance, targetDistance,
                                                                     distanceVelocity, 0.15f, t.deltaTime));
        offsetAmt.x = lerp(offsetAmt.x, offset.x, 6.f * t.smoothDeltaTime);
        offsetAmt.y = lerp(offsetAmt.y, offset.y, 6.f * t.smoothDeltaTime);
        if (zoomed) {
            if (!zoomState) {
                previousZoomDist = zoomDistance;
                zoomState = true;
            }
            const WeaponHandler* h = rig.handler;
            const float ready = h ? h->readyTimeAmt : 0.f;
            const float swing = h ? h->meleeSwingDelay : 0.f;
            if (time > rig.inventory->switchTime + ready && swing == 0.f) zoomDistance = minZoom;
        } else {
            if (zoomState) {
                zoomDistance = previousZoomDist;
                zoomState = false;
            }
            if (rotating) {
                zoomDistance = std::clamp(zoomDistance - kScrollZoomPerUnit * TouchAxes::GetAxis(kScrollAxis),
                                          minZoom, maxZoom);
            }
        }
    }

    const float releaseTimer = rig.handler ? rig.handler->releaseTimer : 0.f;
    const bool moveInput = in.moveX != 0.f || in.moveY != 0.f;
    const bool idle = !moveInput && !in.fireHold && !in.grenadeHold && !in.meleePress &&
                      time >= releaseTimer + 0.1f && !rig.inventory->offhandThrowActive && !constantLooking &&
                      !zoomed;
    Transform* place = nullptr;
    if (rotating || idle) {
        // Orbit: the camera moves alone; the pivot, and with it the player's aim, stays.
        if (angleState) {
            rig.pivot->setRotation(rig.mainCamera->rotation());
            angleState = false;
        }
        if (rotating && moveInput) {
            rotated = true;
            idleRotating = false;
        } else {
            idleRotating = true;
        }
        look.tpIdleCamRotate = true;
        rig.mainCamera->setRotation(camRotation);
        place = rig.mainCamera;
    } else {
        // Aim: the pivot is driven and the camera rides on it.
        if (!angleState) {
            if (rotated) {
                look.rotationX = rig.pivot->eulerAngles().y;
                rotated = false;
            }
            rig.mainCamera->setPositionAndRotation(rig.pivot->position(), rig.pivot->rotation());
            angleState = true;
        }
        idleRotating = false;
        look.tpIdleCamRotate = false;
        rig.pivot->setRotation(camRotation);
        place = rig.pivot;
    }
    // The eased distance, held on the clear segment: never ahead of the head, never past the obstacle.
    const float distance = std::clamp(smoothedDistance + currentDistance, 0.f, clear);
    place->setPosition(head + direction * distance);
    if (!rig.motor->moving) {
        rig.aim->side = 0.f;
        rig.aim->raise = 0.f;
    }
}

void CameraControl::exitThirdPerson(const Rig& rig) {
    LookController& look = *rig.look;
    look.playerMovedTime = now(engine());
    look.setEnabled(false);
    rig.pivot->setRotation(euler(-vertical, horizontal, 0.f));
    rig.mainCamera->setRotation(rig.pivot->rotation());
    look.setEnabled(true);
    look.rotationX = horizontal;
    look.rotationY = vertical;
    look.horizontalDelta = 0.f;
    look.recoilX = 0.f;
    look.recoilY = 0.f;
    look.xQuaternion = identityRotation();
    look.yQuaternion = identityRotation();
    look.originalRotation = identityRotation();
    rig.sway->setEnabled(true);
    rig.sway->localSide = 0.f;
    rig.sway->localRaise = 0.f;
    tpState = false;
}

void CameraControl::landingDip(const Rig& rig) {
    const float time = now(engine());
    const float dt = engine().time().deltaTime;
    const PlayerMotor& m = *rig.motor;
    const bool grounded = m.fallingDistance < 1.25f && !m.jumping;
    if (grounded && !landState) {
        landStartTime = time;
        landState = true;
    } else if (!grounded && landState && time > landStartTime + landTime) {
        landState = false;
    }
    if (time < landStartTime + landTime) {
        const float step = landAmt * std::min(dt, 0.1f);
        if (time <= landStartTime + landTime * 0.5f) {
            landValue -= step;
        } else {
            landValue += step;
        }
    } else {
        landValue = 0.f;
    }
    gunDown = landValue * (rig.vitals->zoomed ? 0.1f : 0.3f);
    rig.aim->jumpAmt = time > movingTime + 0.75f ? gunDown : 0.f;
}

float CameraControl::AdjustLineOfSight(const Vec3& target, const Vec3& dir) {
    bool blocked = false;
    const float length = glm::length(dir);
    if (length < 1e-6f) return 0.f;
    const float clear = clearDistance(target, dir / length, zoomDistance, blocked);
    return blocked ? clear - zoomDistance : 0.f;
}

float CameraControl::clearDistance(const Vec3& target, const Vec3& dir, float range, bool& blocked) {
    blocked = false;
    const auto hit = engine().physics().sphereCast(target, sphereSizeTpCol, dir, range, clipMask);
    if (!hit) return range;
    const GameObject* o = hit->gameObject();
    if (!o || o->compareTag("Usable") || o->compareTag("NoHitMark")) return range;
    blocked = true;
    return hit->distance + rayTestPadding;
}

}  // namespace hunt
