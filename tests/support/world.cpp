/*
 * Names temporary directories apart across processes and within one, and runs scenes on an engine
 * that can be rebuilt from its kept configuration.
 */
#include "support/world.h"

#include <unistd.h>
#include <atomic>
#include <random>

namespace hunt::test {

std::string processTag() {
    // Under node every wasm process reads the same pid (42), and shards of the suite run side by side.
    static const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    return tag;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("hunt-test-" + processTag() + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test process.
    std::filesystem::remove_all(path_, ec);
}

World::World(EngineConfig config) : config_(std::move(config)), engine_(std::make_unique<Engine>(config_)) {}

World::~World() {
    engine_.reset();
}

void World::loadScene(int buildIndex, std::function<void(Engine&)> build) {
    engine_->scenes().registerScene(buildIndex, "Scene " + std::to_string(buildIndex), std::move(build));
    engine_->scenes().loadScene(buildIndex);
}

void World::restart() {
    engine_->quit();
    // Destroyed before the new one is built; assigning alone would construct the second engine
    // while the first still lived.
    engine_.reset();
    engine_ = std::make_unique<Engine>(config_);
}

}  // namespace hunt::test
