// The two level scenes: every level of a mode in one scene, with the level controller, the player, the HUD,
// the briefing panel (typed text, OK after a delay), the pause panel with its settings, the level-failed
// panel, the win panel with the reward screen, and the loading overlay of a skip.

#include <memory>
#include <string>
#include <vector>

#include "content/bindings.h"
#include "content/builder.h"
#include "content/cash_watch.h"
#include "content/creature_body.h"
#include "content/cutscene_director.h"
#include "content/failure_reason.h"
#include "content/label_watch.h"
#include "content/landscape.h"
#include "content/levels.h"
#include "content/looks.h"
#include "content/npc_scene.h"
#include "content/prey_flight.h"
#include "content/relief.h"
#include "content/scenes.h"
#include "content/wildlife_scene.h"
#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "level/level_start_handler.h"
#include "level/level_win_controller.h"
#include "level/playertrigger.h"
#include "level/typing.h"
#include "level/ui_button_handler.h"
#include "menus/audio_manager.h"
#include "menus/hide_button_on_click.h"
#include "menus/sensitivity_controller.h"
#include "view/camera_control.h"
#include "view/skybox_controller.h"
#include "view/skybox_rotation.h"
#include "view/weapon_manager.h"

namespace hunt::content {

namespace {

constexpr float kBriefingSecondsPerChar = 0.05f;

struct Player {
    GameObject* body;
    AudioSource* music;
    std::vector<AudioSource*> weaponSounds;
    WeaponManager* weapons;
    WeaponInventory* inventory;
};

struct WeaponSpec {
    const char* name;
    WeaponHandler::Projectile projectile;
    float damage;      // hit points per shot, on the body
    float range;       // metres: a ray's reach, or how far an arrow that strikes nothing flies
    float readyTime;   // seconds after a switch (the bow's draw)
    float fireRate;    // seconds between shots
    int magazine;      // rounds (the bow: the arrow on the string)
    int spare;         // rounds carried besides
    float reloadTime;  // seconds (the bow: to nock and draw the next arrow)
    float zoomFov;     // degrees, aimed down sights
    bool silent;       // NPCs do not hear it
    const char* sound;
    float soundSeconds;
};

// The rifle first (the weapon in hand when a level starts): a bolt-action with a scope. Then the bow: silent,
// slower, and its arrows drop over distance.
constexpr WeaponSpec kWeapons[] = {
    {"Rifle", WeaponHandler::Projectile::Ray, 100.f, 250.f, 0.6f, 1.f, 5, 20, 2.f, 30.f, false, "Rifle shot",
     0.8f},
    {"Bow", WeaponHandler::Projectile::Arrow, 60.f, 120.f, 0.9f, 0.f, 1, 11, 0.9f, 50.f, true, "Bow release",
     0.4f},
};
// Metres per second at which an arrow leaves the bow.
constexpr float kArrowSpeed = 50.f;

// Player rig: the body (input, vitals, motor with its capsule and lean head, aim), the look pivot at eye
// height (look controller, head bob), the main camera with the camera controller, and the weapon object with
// the weapons, their selector and the weapon camera.
Player buildPlayer(Builder& b) {
    GameObject& player = b.object("Player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    // The controls first, so that a press is this frame's state before the body and the weapons read it.
    player.addComponent<InputMap>();
    PlayerVitals& vitals = player.addComponent<PlayerVitals>();
    vitals.detachFromRoot = true;  // the player stands at the scene root
    PlayerMotor& motor = player.addComponent<PlayerMotor>();
    Collider& capsule = player.addComponent<Collider>();
    capsule.shape = Collider::Shape::Capsule;
    capsule.radius = motor.capsuleRadius;
    capsule.height = motor.standingHeight;
    capsule.center = Vec3{0.f, motor.standingHeight * 0.5f, 0.f};
    // Moved by the motor, not by forces; it still pushes what falls on it and sets off triggers.
    player.addComponent<Rigidbody>().isKinematic = true;
    motor.capsule = Ref<Collider>(capsule);
    GameObject& head = b.object("Lean", &player.transform(), Vec3{0.f, motor.midPos, 0.f});
    head.setLayer(kPlayerLayer);
    Collider& headShape = head.addComponent<Collider>();
    headShape.shape = Collider::Shape::Sphere;
    headShape.radius = motor.leanHeadRadius;
    motor.leanObj = Ref<GameObject>(head);
    motor.leanCollider = Ref<Collider>(headShape);
    player.addComponent<AimZoom>();
    player.addComponent<KitHud>();
    AudioSource& music = player.addComponent<AudioSource>();
    music.clip = AudioClip{"Ambience", 90.f};
    music.loop = true;

    GameObject& pivot = b.object("Look", &player.transform(), Vec3{0.f, motor.midPos, 0.f});
    LookController& look = pivot.addComponent<LookController>();
    look.playerBody = Ref<GameObject>(player);
    pivot.addComponent<ViewAnimator>().motor = Ref<PlayerMotor>(motor);

    GameObject& camera = b.object("Main Camera", &pivot.transform());
    camera.setTag(Camera::kMainCameraTag);
    camera.addComponent<Camera>();
    CameraControl& control = camera.addComponent<CameraControl>();
    control.playerObj = Ref<GameObject>(player);
    control.offset = Vec2{-0.45f, 1.55f};  // over the right shoulder, a little above the head
    control.clipMask = layerBit(0);        // the ground, rocks and trees block the third-person camera

    GameObject& weaponObj = b.object("Weapons", &camera.transform(), Vec3{0.2f, -0.2f, 0.5f});
    weaponObj.addComponent<WeaponSway>();
    WeaponInventory& inventory = weaponObj.addComponent<WeaponInventory>();
    WeaponManager& selector = weaponObj.addComponent<WeaponManager>();
    vitals.weaponObj = Ref<GameObject>(weaponObj);
    GameObject& weaponCamera = b.object("WeaponCamera", &weaponObj.transform());
    Camera& wc = weaponCamera.addComponent<Camera>();
    wc.depth = 1.f;  // drawn over the world, so the held weapon never clips into a wall
    wc.nearClipPlane = 0.01f;
    selector.weaponCamera = Ref<Camera>(wc);

    Player out{&player, &music, {}, &selector, &inventory};
    for (const WeaponSpec& w : kWeapons) {
        GameObject& o = b.object(w.name, &weaponObj.transform());
        WeaponHandler& handler = o.addComponent<WeaponHandler>();
        handler.weaponName = w.name;
        handler.projectile = w.projectile;
        handler.projectileSpeed = kArrowSpeed;
        handler.damage = w.damage;
        handler.range = w.range;
        handler.readyTimeAmt = w.readyTime;
        handler.fireRate = w.fireRate;
        handler.magazineSize = w.magazine;
        handler.ammo = w.magazine;
        handler.reserveAmmo = w.spare;
        handler.reloadTime = w.reloadTime;
        handler.zoomFov = w.zoomFov;
        handler.silentShots = w.silent;
        // The rifle is aimed through its scope; the bow's grip stays left of the sight line.
        handler.scope = w.projectile == WeaponHandler::Projectile::Ray;
        if (w.projectile == WeaponHandler::Projectile::Arrow) handler.aimOffset = Vec3{-0.2f, 0.f, 0.f};
        inventory.weapons.emplace_back(handler);
        selector.weapons.emplace_back(o);
        AudioSource& shot = o.addComponent<AudioSource>();
        shot.clip = AudioClip{w.sound, w.soundSeconds};
        out.weaponSounds.push_back(&shot);
    }
    return out;
}

// The level's sky, fog and ambient light, applied when its level object comes up, and the sky turning at the
// level's own speed (only the active level's root runs its rotation).
void buildSky(GameObject& levelRoot, const SkySpec& sky) {
    levelRoot.addComponent<SkyboxRotation>().rotationSpeed = sky.rotationSpeed;
    SkyboxController& c = levelRoot.addComponent<SkyboxController>();
    c.skyboxMaterial = std::make_shared<Material>(sky.material);
    c.enableFog = sky.fog;
    c.fogColor = sky.fogColor;
    c.fogDensity = sky.fogDensity;
    c.ambientLightColor = sky.ambientLight;
    c.ambientIntensity = sky.ambientIntensity;
}

// Levels lie side by side along x, this far apart, so that their grounds never touch.
constexpr float kLevelSpacing = 150.f;

// A solid box standing on the ground: an obstacle carved out of the navigation mesh.
void obstacle(Builder& b, Transform* parent, const Obstacle& rock) {
    GameObject& o = b.object(rock.name, parent, rock.position);
    Collider& c = o.addComponent<Collider>();
    c.size = rock.size;
    c.center = Vec3{0.f, rock.size.y * 0.5f, 0.f};
    c.navArea = Collider::NavArea::NotWalkable;
    looks::obstacle(o, rock);
}

// Cover on the cover layer: it blocks sight and shots, and bodies pass through it. It stays out of the
// navigation bake, so that the mesh the level's walkers were tuned on is the same with it.
void cover(Builder& b, Transform* parent, const Obstacle& brush) {
    GameObject& o = b.object(brush.name, parent, brush.position);
    o.setLayer(kCoverLayer);
    Collider& c = o.addComponent<Collider>();
    c.size = brush.size;
    c.center = Vec3{0.f, brush.size.y * 0.5f, 0.f};
    looks::obstacle(o, brush);
}

// A deer, boar, zebra, bear or elk: a body 1.4 m tall, its head forward at the top.
constexpr CreatureShape kPreyShape{0.4f, 1.4f, {0.f, 1.25f, 0.5f}, 0.22f};

void buildLevel(Builder& b, GameManager& gm, const LevelSpec& data, int index) {
    GameObject& root = b.object("Level" + std::to_string(index + 1) + " " + data.name, nullptr,
                                Vec3{kLevelSpacing * static_cast<float>(index), 0.f, 0.f}, 0.f, false);
    Transform* r = &root.transform();
    gm.levels.emplace_back(root);
    buildSky(root, data.sky);
    looks::sky(*root.getComponent<SkyboxController>()->skyboxMaterial, data);
    GameObject& startPoint = b.object("StartPoint", r, data.start, data.startYawDeg);
    gm.Startpos.emplace_back(startPoint);
    gm.CutsceneCamera.emplace_back(b.object("CutsceneCamera", r, data.start + Vec3{0.f, 8.f, -6.f}));
    gm.animalpic.push_back(Picture{data.animal});

    // The ground's relief, its floor at height 0 round everything the level places.
    Collider& ground = b.object("Ground", r).addComponent<Collider>();
    ground.shape = Collider::Shape::HeightField;
    ground.heightField = reliefOf(data);
    ground.navArea = Collider::NavArea::Walkable;
    looks::ground(ground.gameObject(), data);
    for (const Obstacle& o : data.obstacles)
        obstacle(b, r, o);
    for (const Obstacle& o : coverOf(data, *ground.heightField))
        cover(b, r, o);
    buildLandscape(b, root, data, startPoint, ground.heightField);

    GameObject& zone = b.object("FailZone", r, data.failZone.position);
    Collider& zoneShape = zone.addComponent<Collider>();
    zoneShape.isTrigger = true;
    zoneShape.size = data.failZone.size;
    zoneShape.center = Vec3{0.f, data.failZone.size.y * 0.5f, 0.f};
    zone.addComponent<playertrigger>();
    zone.addComponent<EscapeReport>().reasons = Ref<FailureReason>(gm.getComponent<FailureReason>());
    looks::failZone(zone, data.failZone);

    // Before the prey, so that anything walking the scene in creation order meets the animals first.
    buildWildlife(b, r, data);
    buildPeople(b, r, data);

    const bool cutscene = data.cutsceneSeconds > 0.f;
    EnemyCount& counter = b.object("EnemyCount", r).addComponent<EnemyCount>();
    for (const PreySpot& spot : data.prey) {
        GameObject& prey = b.object(spot.name, r, spot.position, 180.f, !cutscene);
        prey.setTag("preyhunted");
        looks::prey(prey, data.animal);
        creatureBody(b, prey, kPreyShape);
        CreatureHealth& health = prey.addComponent<CreatureHealth>();
        health.hitPoints = spot.hitPoints;
        health.dieEvent.bind(gm, &GameManager::CheckFleshEnemies);
        counter.fleshEnemies.emplace_back(prey);
        if (spot.fleeSpeed > 0.f) {
            // Moved by its agent, not by forces: a kinematic body, so the failure zone notices it.
            prey.addComponent<Rigidbody>().isKinematic = true;
            NavMeshAgent& agent = prey.addComponent<NavMeshAgent>();
            agent.speed = spot.fleeSpeed;
            agent.radius = 0.4f;
            agent.height = 1.4f;
            prey.addComponent<PreyFlight>().refuge = Ref<GameObject>(zone);
        }
        if (cutscene) {
            gm.CutsceneEnemies.emplace_back(
                b.object("Cutscene " + spot.name, r, spot.position + Vec3{0.f, 0.f, 4.f}));
        }
    }
    counter.LevelEnemies = static_cast<int>(data.prey.size());
    if (cutscene) {
        auto& director = root.addComponent<CutsceneDirector>();
        director.gameManager = Ref<GameManager>(gm);
        director.cutsceneSeconds = data.cutsceneSeconds;
    }
}

// The briefing: one text per level, each typed by its own typewriter when the briefing shows it.
void buildBriefing(Builder& b, Transform* canvas, const std::vector<LevelSpec>& levels, GameObject& hud) {
    GameObject& panel = b.panel("BriefingPanel", canvas, false);
    Transform* p = &panel.transform();
    // On an object of its own, active from the start, so that its start brings the hidden panel up.
    LevelStartHandler& briefing = b.object("LevelStart", canvas).addComponent<LevelStartHandler>();
    b.text("BriefingTitle", p, "Mission", Builder::kTitleSize);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Text& text = b.textMesh("BriefingText" + std::to_string(i + 1), p, levels[i].briefing);
        GameObject& o = text.gameObject();
        o.setActive(false);
        // As wide as the whole text from the start, so that the card does not grow while it types: the
        // longest briefing's line, and no wider than a phone held upright leaves inside the card.
        o.addComponent<RectTransform>().setSize(1000.f, 2.f * text_metrics::lineHeight(text.fontSize));
        Typing& typing = o.addComponent<Typing>();
        typing._text.emplace_back(text);
        typing.timeBtwChars = kBriefingSecondsPerChar;
        typing.leadingChar = "_";
        AudioSource& keys = o.addComponent<AudioSource>();
        keys.clip = AudioClip{"Typewriter key", 0.05f};
        typing.TypingSound = Ref<AudioSource>(keys);
        briefing.infotext.emplace_back(o);
    }
    Button& ok = b.button("BriefingOkButton", p, "OK");
    // OK closes the briefing and gives the in-play panels back.
    ok.onClick.bind(briefing, [](LevelStartHandler& h) {
        if (GameObject* info = h.infoPanel.get()) info->setActive(false);
        h.ReactivateOtherPanels();
    });
    briefing.infoPanel = Ref<GameObject>(panel);
    briefing.okButton = Ref<Button>(ok);
    briefing.otherPanels.emplace_back(hud);
    b.shortcut(ok, "Return");
}

// A hint on the HUD that the player taps away; it stays away for the rest of the level.
Button& buildTip(Builder& b, Transform* hud) {
    Button& tip = b.button("HuntTipButton", hud, "Tip: a head shot does twice the damage. Tap to close.");
    tip.gameObject().addComponent<HideButtonOnClick>();
    return tip;
}

// The reward screen's total follows every reward paid while the win panel is up, the in-level cash reward
// after the doubling too.
void refreshCashOnChange(GameObject& winPanel, LevelWinController& rewardScreen) {
    winPanel.addComponent<CashWatch>().onCashChanged.bind(rewardScreen, &LevelWinController::UpdateCashText);
}

// The level's own panels, each built by one function below in the order the scene makes them; the
// references they hand back are what the rest of the scene wires up.
struct Hud {
    GameObject& panel;
    Text& preyCounter;
    Image& targetPicture;
    Button& pauseButton;
};
struct PausePanels {
    GameObject& pause;
    GameObject& settings;
};
struct FailedPanel {
    GameObject& panel;
    Text& reason;
};
struct WinPanel {
    GameObject& panel;
    Text& cashTotal;
    Text& rewardIncreased;
};

// The HUD in the screen's corners: the prey counter beside the target's picture, Pause (Escape), Switch
// Weapon (Q), and the tip at the bottom (Return).
Hud buildHud(Builder& b, Transform* canvas, UIButtonHandler& nav, const Player& player) {
    GameObject& hud = b.panel("HUD", canvas, true);
    Transform* h = &hud.transform();
    Text& counter = b.text("PreyCounter", h, "0/0", 56);
    Image& target = b.image("TargetPicture", h);
    Button& pauseButton = b.button("PauseButton", h, "Pause", nav, &UIButtonHandler::OpenPausePanel);
    // The next weapon: the selector shows it, and the kit's inventory puts it in hand.
    Button& switchButton = b.button("SwitchWeaponButton", h, "Switch Weapon");
    switchButton.onClick.addListener(
        [selector = Ref<WeaponManager>(player.weapons), inventory = Ref<WeaponInventory>(player.inventory)] {
            WeaponManager* s = selector.get();
            if (!s) return;
            s->SwitchWeapon();
            if (WeaponInventory* i = inventory.get()) i->SelectWeapon(s->currentWeaponIndex);
        });
    Button& tip = buildTip(b, h);

    b.overlay(hud);
    b.arrange(hud, {{"PreyCounter", {0.f, 0.f}, {180.f, 60.f}},
                    {"TargetPicture", {0.f, 0.f}, {40.f, 30.f}, {120.f, 120.f}},
                    {"PauseButton", {1.f, 0.f}, {-40.f, 40.f}, {240.f, 84.f}},
                    {"SwitchWeaponButton", {1.f, 1.f}, {-40.f, -40.f}},
                    {"HuntTipButton", {0.5f, 1.f}, {-40.f, -40.f}, {960.f, 84.f}}});
    // Upright, the top banner spans the top of the narrow screen: the picture and the counter go under the
    // health bar, Pause under the banner, and the tip under the touch controls' top row (the bottom of the
    // narrow screen is the thumbs' and the rounds').
    b.arrangePortrait(hud, {{"PreyCounter", {0.f, 0.f}, {180.f, 262.f}},
                            {"TargetPicture", {0.f, 0.f}, {40.f, 232.f}, {120.f, 120.f}},
                            {"PauseButton", {1.f, 0.f}, {-40.f, kPortraitTop}, {240.f, 84.f}},
                            {"HuntTipButton", {0.5f, 0.f}, {0.f, 520.f}, {960.f, 84.f}}});
    b.shortcut(pauseButton, "Escape");
    b.shortcut(switchButton, "Q");
    // The pointer is held for looking while the player hunts: a key closes the tip.
    b.shortcut(tip, "Return");
    return {hud, counter, target, pauseButton};
}

// The pause panel's settings, over the pause card: look sensitivity and the player's own volumes. Their
// components sit on the canvas, which stays active: on the panel, which is hidden before they would start,
// the stored volumes would not apply until the player opened it, and a slider moved as it opened would be
// lost.
GameObject& buildPauseSettings(Builder& b, GameObject& canvas, Transform* pausePanel, const Player& player) {
    GameObject& settings = b.panel("PauseSettingsPanel", pausePanel, true);
    Transform* sp = &settings.transform();
    SensitivityController& sensitivity = canvas.addComponent<SensitivityController>();
    sensitivity.player = Ref<GameObject>(player.body);
    b.text("SensitivityLabel", sp, "Look sensitivity");
    sensitivity.sensitivitySlider = Ref<Slider>(b.slider("SensitivitySlider", sp, 0.f));
    AudioManager& audio = canvas.addComponent<AudioManager>();
    b.text("PlayerMusicLabel", sp, "Music");
    audio.musicSlider = Ref<Slider>(b.slider("PlayerMusicSlider", sp, 1.f));
    b.text("PlayerEffectsLabel", sp, "Effects");
    audio.sfxSlider = Ref<Slider>(b.slider("PlayerEffectsSlider", sp, 1.f));
    audio.playerAudioSource = Ref<AudioSource>(player.music);
    for (AudioSource* sound : player.weaponSounds)
        audio.weaponAudioSources.emplace_back(sound);
    setActiveOnClick(b.button("PauseSettingsCloseButton", sp, "Close"), settings, false);
    return settings;
}

// Pause, with the in-level settings. The paused game shows its pause panel alone: the HUD goes while it is up
// and comes back on Resume (Escape).
PausePanels buildPausePanel(Builder& b, GameObject& canvas, UIButtonHandler& nav, const Player& player,
                            Hud& hud) {
    GameObject& pause = b.panel("PausePanel", &canvas.transform(), true);
    Transform* pp = &pause.transform();
    b.text("PauseTitle", pp, "Paused", Builder::kTitleSize);
    Button& resume = b.button("PauseResumeButton", pp, "Resume", nav, &UIButtonHandler::ResumeGame);
    b.button("PauseRestartButton", pp, "Restart", nav, &UIButtonHandler::RestartLevel);
    b.button("PauseMainMenuButton", pp, "Main Menu", nav, &UIButtonHandler::GoToMainMenu);
    b.button("PauseQuitButton", pp, "Quit", nav, &UIButtonHandler::QuitGame);
    // The button before the panel it opens, so that the panel, drawn after it, covers it and takes the
    // clicks that land on both.
    Button& settingsButton = b.button("PauseSettingsButton", pp, "Settings");
    GameObject& settings = buildPauseSettings(b, canvas, pp, player);
    setActiveOnClick(settingsButton, settings, true);

    b.place(settings, {0.5f, 0.5f});
    settings.getComponent<PanelLayout>()->cardColor.a = 1.f;  // over the pause card, which it hides
    b.shortcut(resume, "Escape");
    setActiveOnClick(hud.pauseButton, hud.panel, false);
    setActiveOnClick(resume, hud.panel, true);
    return {pause, settings};
}

FailedPanel buildFailedPanel(Builder& b, Transform* canvas, UIButtonHandler& nav) {
    GameObject& failed = b.panel("LevelFailedPanel", canvas, false);
    Transform* fp = &failed.transform();
    b.text("FailedTitle", fp, "Level Failed", Builder::kTitleSize);
    Text& reason = b.text("FailedReason", fp, "");
    b.button("FailedRestartButton", fp, "Restart", nav, &UIButtonHandler::RestartLevel);
    b.button("FailedSkipButton", fp, "Skip Level (Ad)", nav, &UIButtonHandler::skip);
    b.button("FailedMainMenuButton", fp, "Main Menu", nav, &UIButtonHandler::GoToMainMenu);
    return {failed, reason};
}

// The win panel with the reward screen. Three totals, each with what it is: the cash at the win (written
// once, then), the live total, and the total after the in-level cash reward (its label once it has one).
WinPanel buildWinPanel(Builder& b, Transform* canvas, UIButtonHandler& nav,
                       void (UIButtonHandler::*nextLevel)()) {
    GameObject& win = b.panel("WinPanel", canvas, false);
    Transform* wp = &win.transform();
    b.text("WinTitle", wp, "Level Complete", Builder::kTitleSize);
    Transform* atWin = &b.line("WinCashLine", wp).transform();
    b.text("WinCashLabel", atWin, "Cash at the win");
    Text& cash = b.text("CashTotal", atWin, "0");
    LevelWinController& rewardScreen = win.addComponent<LevelWinController>();
    rewardScreen.rewardText = Ref<Text>(b.textMesh("RewardText", wp, ""));
    rewardScreen.totalCashText = Ref<Text>(b.textMesh("TotalCashText", wp, ""));
    rewardScreen.multiplyRewardButton =
        Ref<GameObject>(b.button("WinDoubleRewardButton", wp, "Double It (Ad)", rewardScreen,
                                 &LevelWinController::MultiplyRewardButton)
                            .gameObject());
    refreshCashOnChange(win, rewardScreen);
    b.button("WinNextLevelButton", wp, "Next Level", nav, nextLevel);
    b.button("WinRestartButton", wp, "Play Again", nav, &UIButtonHandler::RestartLevel);
    b.button("WinCashRewardButton", wp, "+500 Cash (Ad)", nav, &UIButtonHandler::reward);
    b.button("WinMainMenuButton", wp, "Main Menu", nav, &UIButtonHandler::GoToMainMenu);
    Transform* afterReward = &b.line("RewardIncreasedLine", wp).transform();
    Text& rewardLabel = b.text("RewardIncreasedLabel", afterReward, "After the +500 reward");
    Text& rewardIncreased = b.text("RewardIncreasedText", afterReward, "");
    LabelWhenSet& labelled = win.addComponent<LabelWhenSet>();
    labelled.text = Ref<Text>(rewardIncreased);
    labelled.label = Ref<GameObject>(rewardLabel.gameObject());
    rewardLabel.gameObject().setActive(false);
    cash.color = Color{1.f, 0.84f, 0.3f, 1.f};
    // Closer together than the other cards, and a little low, so that the tallest card stays clear of the
    // top banner on a 16:9 and a 20:9 screen.
    win.getComponent<PanelLayout>()->spacing = 12.f;
    win.getComponent<PanelLayout>()->padding = 32.f;
    return {win, cash, rewardIncreased};
}

// The loading overlay of a skip.
GameObject& buildNoLoadingPanel(Builder& b, Transform* canvas, UIButtonHandler& nav) {
    GameObject& noLoading = b.panel("NoLoadingPanel", canvas, false);
    b.text("NoLoadingText", &noLoading.transform(), "Loading next level...");
    b.button("NoLoadingCloseButton", &noLoading.transform(), "Close", nav,
             &UIButtonHandler::ShowAdNotAvailablePanel);
    return noLoading;
}

GameManager& buildGameManager(Builder& b, const Player& player, const Hud& hud, const FailedPanel& failed,
                              const WinPanel& win) {
    GameManager& gm = b.object("GameManager").addComponent<GameManager>();
    gm.player = Ref<GameObject>(player.body);
    gm.levelFailedPanel = Ref<GameObject>(failed.panel);
    gm.winPanel = Ref<GameObject>(win.panel);
    gm.fleshEnemyCountText = Ref<Text>(hud.preyCounter);
    gm.cashtotal = Ref<Text>(win.cashTotal);
    gm.animalImage = Ref<Image>(hud.targetPicture);
    gm.otherPanels.emplace_back(hud.panel);
    gm.diePlayer.emplace_back(player.body);
    FailureReason& why = gm.gameObject().addComponent<FailureReason>();
    why.player = Ref<PlayerVitals>(player.body->getComponent<PlayerVitals>());
    why.reasonText = Ref<Text>(failed.reason);
    return gm;
}

}  // namespace

// `nextLevel`: the win panel's next-level operation, LoadNextLevel in mode 1 and its twin mode2 in mode 2.
void buildLevelScene(Engine& engine, const std::vector<LevelSpec>& levels,
                     void (UIButtonHandler::*nextLevel)()) {
    Builder b(engine);
    const Player player = buildPlayer(b);
    looks::player(*player.body);
    // The level's music: the player's own music volume scales it, the mixer's "music" parameter over it.
    player.music->mixerGroup = "music";
    player.music->playOnAwake = true;
    preparePlayerForNpcs(*player.body);

    GameObject& canvas = b.object("Canvas");
    canvas.addComponent<RectTransform>().setSize(1920.f, 1080.f);
    Transform* c = &canvas.transform();
    UIButtonHandler& nav = canvas.addComponent<UIButtonHandler>();

    Hud hud = buildHud(b, c, nav, player);
    const PausePanels pause = buildPausePanel(b, canvas, nav, player, hud);
    const FailedPanel failed = buildFailedPanel(b, c, nav);
    const WinPanel win = buildWinPanel(b, c, nav, nextLevel);
    // Beside the medium-rectangle banner at the bottom left, as on the phone; upright, between the top banner
    // and the medium rectangle, across the width.
    for (GameObject* card : {&pause.pause, &failed.panel, &win.panel}) {
        b.place(*card, {0.5f, 0.5f}, {360.f, card == &win.panel ? 40.f : 0.f});
        b.placePortrait(*card, {0.5f, 0.f}, {0.f, kPortraitTop});
    }
    GameObject& noLoading = buildNoLoadingPanel(b, c, nav);

    nav.pausePanel = Ref<GameObject>(pause.pause);
    nav.settingsPanel = Ref<GameObject>(pause.settings);
    nav.Noloading = Ref<GameObject>(noLoading);
    nav.rewardincreased = Ref<Text>(win.rewardIncreased);

    buildBriefing(b, c, levels, hud.panel);

    GameManager& gm = buildGameManager(b, player, hud, failed, win);
    for (std::size_t i = 0; i < levels.size(); ++i)
        buildLevel(b, gm, levels[i], static_cast<int>(i));
}

void buildMode1LevelScene(Engine& engine) {
    buildLevelScene(engine, mode1Levels(), &UIButtonHandler::LoadNextLevel);
}

void buildMode2LevelScene(Engine& engine) {
    buildLevelScene(engine, mode2Levels(), &UIButtonHandler::mode2);
}

}  // namespace hunt::content
