// The store's cost per frame and at start.
//
// StoreFrame: a frame with one write (the end-of-frame flush: a new file written, synced, renamed over the
// old one, the folder synced) and a frame with none, over a store holding the keys the game writes, on the
// disk under the temporary folder and on a memory filesystem (which shows the cost without the syncs).
// StoreLoad: starting over hostile files far under the 64 MiB cap, over the biggest files that load and
// over a game's store (the baseline), each start in a child process, so that its time and its peak memory are
// its own.
//
//   scripts/build bench && taskset -c 2 build/bench/hunt_bench --benchmark_filter=Store

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/prefs_store.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

fs::path scratchDir(const fs::path& under, const std::string& name) {
    std::string pattern = (under / ("hunt-store-bench-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The keys a player's store holds after a while.
void fillLikeAGame(PrefsStore& store) {
    store.setInt("TotalCash", 12500);
    store.setInt("Privacy", 1);
    store.setInt("FirstLaunch", 1);
    store.setInt("ShadowSetting", 2);
    store.setFloat("musicVolume", 0.8f);
    store.setFloat("MusicVolume", 0.65f);
    store.setFloat("SFXVolume", 0.9f);
    for (int i = 0; i < 3; ++i) {
        store.setInt("level" + std::to_string(i), 1);
        store.setInt("level2_" + std::to_string(i), 1);
    }
    store.setInt("RewardedWatchCount", 2);
}

void frames(benchmark::State& state, const fs::path& under, bool write) {
    const fs::path dir = scratchDir(under, "frame");
    {
        PrefsStore store(dir / "prefs.json");
        fillLikeAGame(store);
        if (!store.flush()) state.SkipWithError("the store could not be saved");
        int cash = 0;
        for (auto _ : state) {
            store.beginFrame();
            if (write) store.setInt("TotalCash", ++cash);
            benchmark::DoNotOptimize(store.getInt("TotalCash"));
            store.endFrame();
        }
        if (store.saveFailed()) state.SkipWithError("a flush failed");
    }
    fs::remove_all(dir);
}

void StoreFrameWithOneWrite(benchmark::State& state) {
    frames(state, fs::temp_directory_path(), true);
}
void StoreFrameWithNoWrite(benchmark::State& state) {
    frames(state, fs::temp_directory_path(), false);
}
void StoreFrameWithOneWriteInMemory(benchmark::State& state) {
    frames(state, "/dev/shm", true);
}
BENCHMARK(StoreFrameWithOneWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreFrameWithNoWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreFrameWithOneWriteInMemory)->Unit(benchmark::kMicrosecond);

std::string manyKeys(int count) {
    std::string text = R"({"version": 1, "values": {)";
    for (int i = 0; i < count; ++i)
        text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\": {\"int\": " + std::to_string(i) + "}";
    return text + "}}";
}

struct HostileFile {
    const char* name;
    std::string (*make)();
};

constexpr std::size_t k63MB = 63u * 1024 * 1024;

std::string keptInUnknownMember(const std::string& unit) {
    std::string text = R"({"version": 1, "values": {}, "extra": [)";
    while (text.size() < k63MB)
        text += unit;
    return text + "0]}";
}

const HostileFile kFiles[] = {
    {"63MB_of_[", [] { return std::string(k63MB, '['); }},
    {"160000_keys", [] { return manyKeys(160000); }},
    {"100000_keys", [] { return manyKeys(100000); }},
    {"63MB_string",
     [] { return R"({"version": 1, "values": {"Name": {"string": ")" + std::string(k63MB, 'x') + "\"}}}"; }},
    {"63MB_of_brackets_within_depth",
     [] { return keptInUnknownMember(std::string(14, '[') + std::string(14, ']') + ","); }},
    {"60_strings_of_1MB",
     [] {
         std::string text = R"({"version": 1, "values": {)";
         for (int i = 0; i < 60; ++i)
             text += (i ? ",\"s" : "\"s") + std::to_string(i) + "\": {\"string\": \"" +
                     std::string(prefs_format::kMaxTokenBytes, 'x') + "\"}";
         return text + "}}";
     }},
    {"63MB_of_numbers_in_an_unknown_member", [] { return keptInUnknownMember("0,1.5,-2,"); }},
    {"63MB_of_nesting_and_numbers",
     [] { return keptInUnknownMember(std::string(14, '[') + "0" + std::string(14, ']') + ","); }},
    {"a_game's_store",
     [] {
         PrefsStore game{fs::path{}};
         fillLikeAGame(game);
         return prefs_format::serialise(game.values());
     }},
};

// Each start runs in a child; the child reports its load time through a pipe, and the wait its peak memory.
void StoreLoad(benchmark::State& state) {
    const fs::path dir = scratchDir(fs::temp_directory_path(), "load");
    const fs::path file = dir / "prefs.json";
    // Kept on disk only: the child would count the parent's copy as its own memory.
    const fs::path source = scratchDir(fs::temp_directory_path(), "source") / "prefs.json";
    std::ofstream(source, std::ios::binary) << kFiles[state.range(0)].make();
    const auto fileBytes = fs::file_size(source);
    long peakKB = 0;
    bool loaded = false;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(source, file);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) std::abort();
        state.ResumeTiming();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const auto start = std::chrono::steady_clock::now();
            const PrefsStore store(file);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const char result[2] = {store.loadReport().starts_with("read") ? '1' : '0', 0};
            if (::write(pipeEnds[1], &seconds, sizeof seconds) != sizeof seconds ||
                ::write(pipeEnds[1], result, 1) != 1)
                ::_exit(1);
            ::_exit(0);
        }
        double seconds = 0;
        char result = 0;
        const bool ok = ::read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds &&
                        ::read(pipeEnds[0], &result, 1) == 1;
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child did not report");
            break;
        }
        state.SetIterationTime(seconds);
        peakKB = std::max(peakKB, usage.ru_maxrss);
        loaded = result == '1';
    }
    state.counters["file_MB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKB) / 1024.0;
    state.counters["loaded"] = loaded ? 1 : 0;
    state.SetLabel(kFiles[state.range(0)].name);
    fs::remove_all(dir);
    fs::remove_all(source.parent_path());
}
BENCHMARK(StoreLoad)
    ->DenseRange(0, std::size(kFiles) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace hunt
