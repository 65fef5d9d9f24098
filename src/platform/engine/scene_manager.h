#pragma once
// The registry of scenes by build index, and the scene-load request that the engine carries out at the
// start of the next frame.
//
// A scene is built by code: its builder creates the objects and sets their components' fields. Objects
// created while a builder runs get their creation and enable hooks only once the whole scene exists, so a
// component's creation hook can rely on every object of its scene being there.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace hunt {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

class SceneManager {
  public:
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    bool hasScene(int buildIndex) const { return scenes_.contains(buildIndex); }
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }

    // Replaces the active scene at the start of the next frame. The last request of a frame wins.
    void loadScene(int buildIndex);
    int activeSceneBuildIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    bool loadPending() const { return pending_.has_value(); }
    // How many scene loads have completed; lets observers notice a reload of the same scene.
    int loadCount() const { return loadCount_; }

  private:
    friend class Engine;
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, Entry> scenes_;
    std::optional<int> pending_;
    int activeIndex_ = -1;
    std::string activeName_;
    int loadCount_ = 0;
};

}  // namespace hunt
