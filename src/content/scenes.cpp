#include "content/scenes.h"

#include "content/builder.h"
#include "content/cutscene_director.h"
#include "content/launch_loader.h"
#include "content/levels.h"
#include "content/prey_flight.h"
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

// Levels lie side by side along x, this far apart, so that their grounds never touch.
constexpr float kLevelSpacing = 150.f;

// A solid box standing on the ground: an obstacle carved out of the navigation mesh.
void obstacle(Builder& b, Transform* parent, const Obstacle& rock) {
    GameObject& o = b.object(rock.name, parent, rock.position);
    Collider& c = o.addComponent<Collider>();
    c.size = rock.size;
    c.center = Vec3{0.f, rock.size.y * 0.5f, 0.f};
    c.navArea = Collider::NavArea::NotWalkable;
}

void buildLevel(Builder& b, GameManager& gm, const LevelSpec& spec, int index) {
    GameObject& root = b.object("Level" + std::to_string(index + 1) + " " + spec.name, nullptr,
                                Vec3{kLevelSpacing * static_cast<float>(index), 0.f, 0.f}, 0.f, false);
    Transform* r = &root.transform();
    gm.levels.emplace_back(root);
    gm.Startpos.emplace_back(b.object("StartPoint", r, spec.start, spec.startYawDeg));
    gm.CutsceneCamera.emplace_back(b.object("CutsceneCamera", r, spec.start + Vec3{0.f, 8.f, -6.f}));
    gm.animalpic.push_back(Picture{spec.animal});

    // The ground's top face is the level's floor, at height 0.
    Collider& ground = b.object("Ground", r).addComponent<Collider>();
    ground.size = Vec3{spec.groundSize.x, 1.f, spec.groundSize.y};
    ground.center = Vec3{0.f, -0.5f, 0.f};
    ground.navArea = Collider::NavArea::Walkable;
    for (const Obstacle& o : spec.obstacles)
        obstacle(b, r, o);

    GameObject& zone = b.object("FailZone", r, spec.failZone.position);
    Collider& zoneShape = zone.addComponent<Collider>();
    zoneShape.isTrigger = true;
    zoneShape.size = spec.failZone.size;
    zoneShape.center = Vec3{0.f, spec.failZone.size.y * 0.5f, 0.f};
    zone.addComponent<playertrigger>();

    const bool cutscene = spec.cutsceneSeconds > 0.f;
    EnemyCount& counter = b.object("EnemyCount", r).addComponent<EnemyCount>();
    for (const PreySpot& spot : spec.prey) {
        GameObject& prey = b.object(spot.name, r, spot.position, 180.f, !cutscene);
        prey.setTag("preyhunted");
        Collider& body = prey.addComponent<Collider>();
        body.shape = Collider::Shape::Capsule;
        body.radius = 0.4f;
        body.height = 1.4f;
        body.center = Vec3{0.f, 0.7f, 0.f};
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
    counter.LevelEnemies = static_cast<int>(spec.prey.size());
    if (cutscene) {
        auto& director = root.addComponent<CutsceneDirector>();
        director.gameManager = Ref<GameManager>(gm);
        director.cutsceneSeconds = spec.cutsceneSeconds;
    }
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
