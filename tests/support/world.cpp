/*
 * Gives each test its own temporary directory and an engine that can be rebuilt on the same
 * configuration.
 */
#include "support/world.h"

#include <atomic>
#include <unistd.h>

namespace hunt::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart, the counter keeps directories within one
    // process apart.
    path_ = std::filesystem::temp_directory_path() /
            ("hunt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

World::World(EngineConfig config) : config_(std::move(config)), engine_(std::make_unique<Engine>(config_)) {}

World::~World() { engine_.reset(); }

void World::loadScene(int buildIndex, std::function<void(Engine&)> build) {
    engine_->scenes().registerScene(buildIndex, "Scene " + std::to_string(buildIndex), std::move(build));
    engine_->scenes().loadScene(buildIndex);
}

void World::restart() {
    engine_->quit();
    engine_.reset();
    engine_ = std::make_unique<Engine>(config_);
}

}  // namespace hunt::test
