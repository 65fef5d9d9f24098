/*
 * Hands the engine a builder function per scene index and fills the launch scene and the Mode 1
 * level scene with objects. The level scene goes together in a fixed order: player, UI, one
 * GameManager wired to both, then each level under its own inactive root. The levels share that
 * GameManager, whose per-level arrays are filled in step, so one level index picks the root, start
 * point, camera and picture that belong together.
 */
#include "content/scenes.h"

#include "content/ads_services.h"
#include "content/builder.h"
#include "content/cutscene_director.h"
#include "content/launch_loader.h"
#include "content/levels.h"
#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "level/playertrigger.h"
#include "level/progress.h"

namespace hunt::content {

void registerScenes(Engine& engine) {
    engine.scenes().registerScene(scene::kLaunch, "Launch", buildLaunchScene);
    engine.scenes().registerScene(scene::kMode1Levels, "Mode 1 levels", buildMode1LevelScene);
}

void buildLaunchScene(Engine& engine) {
    Builder b(engine);
    // Advertising and analytics start here, at build index 0, so that they are running before the first
    // menu or level asks for a banner.
    buildAdsServices(b);
    b.object("Launcher").addComponent<LaunchLoader>();
}

namespace {

struct LevelUi {
    GameObject* hud;
    GameObject* failedPanel;
    GameObject* winPanel;
    Text* counter;
    Text* cash;
    Image* target;
};

// Both result panels start hidden, and not just for looks: GameManager takes an active panel as
// the sign that the run already has its result.
LevelUi buildLevelUi(Builder& b) {
    GameObject& canvas = b.object("Canvas");
    Transform* c = &canvas.transform();
    LevelUi ui{};
    ui.hud = &b.panel("HUD", c, true);
    ui.counter = &b.text("PreyCounter", &ui.hud->transform(), "0/0");
    ui.target = &b.image("TargetPicture", &ui.hud->transform());
    ui.failedPanel = &b.panel("LevelFailedPanel", c, false);
    b.text("FailedTitle", &ui.failedPanel->transform(), "Level Failed", 32);
    ui.winPanel = &b.panel("WinPanel", c, false);
    b.text("WinTitle", &ui.winPanel->transform(), "Level Complete", 32);
    ui.cash = &b.text("CashTotal", &ui.winPanel->transform(), "0");
    return ui;
}

// Each call must append exactly one entry to levels, Startpos, CutsceneCamera and animalpic;
// leaving one out would shift the entries of the levels after it. CutsceneEnemies is instead one
// flat list across the levels.
void buildLevel(Builder& b, GameManager& gm, const LevelSpec& spec, int index) {
    GameObject& root =
        b.object("Level" + std::to_string(index + 1) + " " + spec.name, nullptr, Vec3{0.f}, 0.f, false);
    Transform* r = &root.transform();
    gm.levels.emplace_back(root);
    gm.Startpos.emplace_back(b.object("StartPoint", r, spec.start, spec.startYawDeg));
    gm.CutsceneCamera.emplace_back(b.object("CutsceneCamera", r, spec.start + Vec3{0.f, 8.f, -6.f}));
    gm.animalpic.push_back(Picture{spec.animal});

    const bool cutscene = spec.cutsceneSeconds > 0.f;
    EnemyCount& counter = b.object("EnemyCount", r).addComponent<EnemyCount>();
    for (const PreySpot& spot : spec.prey) {
        // With a cutscene the prey start inactive, and GameManager::Continue brings them out.
        GameObject& prey = b.object(spot.name, r, spot.position, 180.f, !cutscene);
        CreatureHealth& health = prey.addComponent<CreatureHealth>();
        health.hitPoints = spot.hitPoints;
        health.dieEvent.bind(gm, &GameManager::CheckFleshEnemies);
        counter.fleshEnemies.emplace_back(prey);
        if (cutscene) {
            gm.CutsceneEnemies.emplace_back(
                b.object("Cutscene " + spot.name, r, spot.position + Vec3{0.f, 0.f, 4.f}));
        }
    }
    // EnemyCount::awake copies this into the running counter and each prey's dieEvent takes one
    // off, so the win needs the whole list.
    counter.LevelEnemies = static_cast<int>(spec.prey.size());
    if (cutscene) {
        auto& director = root.addComponent<CutsceneDirector>();
        director.gameManager = Ref<GameManager>(gm);
        director.cutsceneSeconds = spec.cutsceneSeconds;
    }

    GameObject& zone = b.object("FailZone", r, Vec3{0.f, 0.f, 60.f});
    zone.addComponent<Collider>().isTrigger = true;
    zone.addComponent<playertrigger>();
}

}  // namespace

void buildMode1LevelScene(Engine& engine) {
    Builder b(engine);
    GameObject& player = b.object("Player");
    player.addComponent<PlayerVitals>();
    b.object("Main Camera", &player.transform(), Vec3{0.f, 1.7f, 0.f});

    const LevelUi ui = buildLevelUi(b);
    GameManager& gm = b.object("GameManager").addComponent<GameManager>();
    gm.player = Ref<GameObject>(player);
    // GameManager::update logs an error and skips its death check while either panel, the counter
    // text or the player's vitals is missing.
    gm.levelFailedPanel = Ref<GameObject>(ui.failedPanel);
    gm.winPanel = Ref<GameObject>(ui.winPanel);
    gm.fleshEnemyCountText = Ref<Text>(ui.counter);
    gm.cashtotal = Ref<Text>(ui.cash);
    gm.animalImage = Ref<Image>(ui.target);
    gm.otherPanels.emplace_back(ui.hud);
    gm.diePlayer.emplace_back(player);

    const auto& levels = mode1Levels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        buildLevel(b, gm, levels[i], static_cast<int>(i));
}

}  // namespace hunt::content
