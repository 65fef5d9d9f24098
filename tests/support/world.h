#pragma once
// The shared test fixture: an engine with an in-memory store (or one under a fresh temporary directory),
// a capture of every log line, and helpers to build objects and step frames at the fixed step.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine.h"

namespace hunt::test {

// Tells this test process's temporary names from those of every other one running beside it.
std::string processTag();

// A fresh directory under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class World {
  public:
    explicit World(EngineConfig config = {});
    ~World();

    Engine& engine() { return *engine_; }
    CaptureLogSink& log() { return log_; }
    Time& time() { return engine_->time(); }

    // Registers `build` as scene `buildIndex` and loads it (it is built on the next frame).
    void loadScene(int buildIndex, std::function<void(Engine&)> build);
    GameObject& object(const std::string& name, Transform* parent = nullptr) {
        return engine_->createObject(name, parent);
    }
    void frames(int n) { engine_->runFrames(n); }
    void seconds(double s) { engine_->runFor(s); }
    // Replaces the engine with a new one on the same configuration: an application restart.
    void restart();

  private:
    EngineConfig config_;
    CaptureLogSink log_;
    ScopedLogSink scoped_{log_};
    std::unique_ptr<Engine> engine_;
};

}  // namespace hunt::test
