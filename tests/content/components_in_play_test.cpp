// Every component the game defines is placed in some scene of the content: a component built and tested
// only in a fixture is one no player, script or outside check can ever see work.
//
// C++ cannot list a program's classes, so the component types are listed here, each with the typed query
// that finds its instances; a second test reads the headers of the game's folders on disk and fails when a
// component declared there is missing from the list (or the list names one that is gone), so that the next
// component cannot slip past the first test by never being listed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ad_event_controller.h"
#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "ads/att_permission_request.h"
#include "ads/rewarded_counter.h"
#include "analytics/fire_base_initializer.h"
#include "analytics/firebase_analytics_handler.h"
#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "level/level_start_handler.h"
#include "level/level_win_controller.h"
#include "level/playertrigger.h"
#include "level/typing.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "menus/audio_manager.h"
#include "menus/dont_destroy_on_load.h"
#include "menus/graphic_settings_controller.h"
#include "menus/hide_button_on_click.h"
#include "menus/main_nenu.h"
#include "menus/scene_load.h"
#include "menus/sensitivity_controller.h"
#include "menus/splash_script.h"
#include "menus/volume_settings.h"
#include "npc/ai.h"
#include "npc/remove_body.h"
#include "support/content_scenes.h"
#include "view/camera_control.h"
#include "view/skybox_controller.h"
#include "view/skybox_rotation.h"
#include "view/weapon_manager.h"
#include "wildlife/ai_character_nav_mesh.h"
#include "wildlife/elephant_sound_player.h"
#include "wildlife/hit_body.h"
#include "wildlife/lion_ai.h"
#include "wildlife/lion_death_handler.h"
#include "wildlife/sheep_ai.h"
#include "wildlife/sheep_animation_behavior.h"

namespace hunt::test {
namespace {

// The folders that hold the game's own components.
const char* const kGameFolders[] = {"level", "npc", "wildlife", "view", "menus", "ads", "analytics"};

struct ComponentType {
    std::string name;
    std::function<std::size_t(const Engine&)> instances;  // live ones, on active objects or not
};

template <class T>
ComponentType type(const char* name) {
    return {name, [](const Engine& e) { return e.findObjectsOfType<T>(true).size(); }};
}

const std::vector<ComponentType>& componentTypes() {
    static const std::vector<ComponentType> types = {
        type<EnemyCount>("EnemyCount"),
        type<GameManager>("GameManager"),
        type<LevelStartHandler>("LevelStartHandler"),
        type<LevelWinController>("LevelWinController"),
        type<playertrigger>("playertrigger"),
        type<Typing>("Typing"),
        type<UIButtonHandler>("UIButtonHandler"),
        type<AI>("AI"),
        type<RemoveBody>("RemoveBody"),
        type<AICharacterNavMesh>("AICharacterNavMesh"),
        type<ElephantSoundPlayer>("ElephantSoundPlayer"),
        type<HitBody>("HitBody"),
        type<LionAI>("LionAI"),
        type<LionDeathHandler>("LionDeathHandler"),
        type<SheepAI>("SheepAI"),
        type<SheepAnimationBehavior>("SheepAnimationBehavior"),
        type<CameraControl>("CameraControl"),
        type<SkyboxController>("SkyboxController"),
        type<SkyboxRotation>("SkyboxRotation"),
        type<WeaponManager>("WeaponManager"),
        type<AlertMessage>("AlertMessage"),
        type<AudioManager>("AudioManager"),
        type<DontDestroyOnLoad>("DontDestroyOnLoad"),
        type<GraphicSettingsController>("GraphicSettingsController"),
        type<HideButtonOnClick>("HideButtonOnClick"),
        type<MainNenu>("MainNenu"),
        type<SceneLoad>("SceneLoad"),
        type<SensitivityController>("SensitivityController"),
        type<SplashScript>("SplashScript"),
        type<VolumeSettings>("VolumeSettings"),
        type<AdEventController>("AdEventController"),
        type<AdmobManager>("AdmobManager"),
        type<AdsController>("AdsController"),
        type<AttPermissionRequest>("AttPermissionRequest"),
        type<RewardedCounter>("RewardedCounter"),
        type<FireBaseInitializer>("FireBaseInitializer"),
        type<FirebaseAnalyticsHandler>("FirebaseAnalyticsHandler"),
    };
    return types;
}

// Every class of the game's headers that derives from something: in this game each one is an engine
// component (directly, or through a kit role such as NpcBehaviour), and plain records have no base.
std::set<std::string> declaredComponents() {
    const std::filesystem::path src = std::filesystem::path(HUNT_EXAMPLES_DIR).parent_path() / "src";
    const std::regex declaration(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*(?:public|protected|private)\b)");
    std::set<std::string> names;
    for (const char* folder : kGameFolders) {
        for (const auto& entry : std::filesystem::directory_iterator(src / folder)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator m(s.begin(), s.end(), declaration), end; m != end; ++m)
                names.insert((*m)[1].str());
        }
    }
    return names;
}

using ComponentsInPlay = ContentScenes;

TEST_F(ComponentsInPlay, EveryComponentTypeOfTheGameIsPlacedInSomeScene) {
    std::vector<std::size_t> seen(componentTypes().size(), 0);
    for (int index = 0; index <= 3; ++index) {
        load(index);
        for (std::size_t i = 0; i < componentTypes().size(); ++i)
            seen[i] += componentTypes()[i].instances(w.engine());
    }
    for (std::size_t i = 0; i < componentTypes().size(); ++i)
        EXPECT_GT(seen[i], 0u) << componentTypes()[i].name << " is in no scene of the content";
}

TEST(ComponentTypes, TheListNamesEveryComponentDeclaredInTheGamesFolders) {
    std::set<std::string> listed;
    for (const ComponentType& t : componentTypes())
        EXPECT_TRUE(listed.insert(t.name).second) << t.name << " is listed twice";
    const std::set<std::string> declared = declaredComponents();
    EXPECT_GE(declared.size(), 30u);  // the headers were found and read
    for (const std::string& name : declared)
        EXPECT_TRUE(listed.count(name)) << name << " is declared under src/ but not in this test's list";
    for (const std::string& name : listed)
        EXPECT_TRUE(declared.count(name)) << name << " is in this test's list but declared nowhere";
}

}  // namespace
}  // namespace hunt::test
