// The store under failing and dying file calls: errors at start that are not the file's fault, the frame's
// one flush, and the crash test: a run of several flushes killed before each of its file calls in turn, and
// the same run with ENOSPC, EIO and EACCES injected at each call.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs_store.h"
#include "platform/prefs_store_file_system.h"
#include "support/world.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;
using test::FaultyFileSystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

fs::path tempOf(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

class StoreFaults : public ::testing::Test {
  protected:
    int logged(LogLevel level) const {
        int n = 0;
        for (const LogEntry& e : log_.entries())
            n += e.level == level ? 1 : 0;
        return n;
    }
    // Everything in the data folder but the store and its temp file: files kept aside, say.
    std::vector<std::string> strays() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            const fs::path& p = entry.path();
            if (p != file_ && p != tempOf(file_)) names.push_back(p.filename().string());
        }
        return names;
    }

    test::TempDir dir_;
    fs::path file_ = dir_.path() / "data" / "prefs.json";
    CaptureLogSink log_;
    ScopedLogSink scoped_{log_};
};

// A file that cannot be read now may be a perfectly good store: moving it aside would reset the player's
// progress over a passing fault.
TEST_F(StoreFaults, AnErrorReadingAtStartLeavesTheFileInPlaceAndRefusesToSaveOverIt) {
    {
        PrefsStore good(file_);
        good.setInt("TotalCash", 2500);
        // Big enough to take more than one read.
        good.setString("Notes", std::string(200 * 1024, 'n'));
        ASSERT_TRUE(good.flush());
    }
    const std::string bytes = readBytes(file_);
    struct Case {
        const char* name;
        const char* call;
        int nth;  // which call of that name fails
        int err;
    };
    const Case cases[] = {
        {"EIO on the first read", "read", 1, EIO},
        {"EIO on a later read", "read", 2, EIO},
        {"EMFILE on the open", "open", 1, EMFILE},
        {"EACCES on the open (a file the user cannot read)", "open", 1, EACCES},
        {"EIO examining the open file", "fstat", 1, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        FaultyFileSystem faulty;
        faulty.decide = [&](const std::string& call, int) {
            return call == c.call && faulty.callsByName[call] == c.nth ? c.err : 0;
        };
        PrefsStore store(file_, faulty);

        EXPECT_FALSE(store.hasKey("TotalCash"));
        ASSERT_EQ(log_.entries().size(), 1u);
        EXPECT_EQ(log_.entries()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log_.contains(file_.string()));
        EXPECT_TRUE(log_.contains(std::system_category().message(c.err))) << log_.entries()[0].message;

        store.setInt("TotalCash", 0);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(logged(LogLevel::Error), 1);
        EXPECT_TRUE(store.saveFailed());
        EXPECT_EQ(readBytes(file_), bytes);
        EXPECT_TRUE(strays().empty());
        EXPECT_FALSE(fs::exists(tempOf(file_)));
    }
    // Once the fault has passed, the next start has everything.
    EXPECT_EQ(PrefsStore(file_).getInt("TotalCash"), 2500);
}

TEST_F(StoreFaults, AFrameWritesItsChangesOnceAtItsEndAndAFrameWithoutChangesWritesNothing) {
    FaultyFileSystem counted;
    PrefsStore store(file_, counted);
    const auto writes = [&] { return counted.callsByName["rename"]; };

    store.beginFrame();
    const int callsBefore = counted.calls;
    store.setInt("TotalCash", 500);
    EXPECT_TRUE(store.flush());  // the settings' and the win reward's own flush
    store.setInt("level0", 1);
    store.setFloat("musicVolume", 0.5f);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(counted.calls, callsBefore) << "nothing is written before the frame ends";
    store.endFrame();
    EXPECT_EQ(writes(), 1);
    EXPECT_FALSE(store.dirty());
    const PrefsStore onDisk(file_);
    EXPECT_EQ(onDisk.values(), store.values());

    struct Quiet {
        const char* name;
        std::function<void()> during;
    };
    const Quiet quiet[] = {
        {"no calls", [] {}},
        {"only reads", [&] { (void)store.getInt("TotalCash"); }},
        {"deleting a missing key", [&] { store.deleteKey("missing"); }},
    };
    for (const Quiet& q : quiet) {
        SCOPED_TRACE(q.name);
        const int before = counted.calls;
        store.beginFrame();
        q.during();
        store.endFrame();
        EXPECT_EQ(counted.calls, before);
    }

    // Set between frames (a script command): on disk by the end of the next frame.
    store.setInt("TotalCash", 1000);
    store.beginFrame();
    store.endFrame();
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(PrefsStore(file_).getInt("TotalCash"), 1000);

    // An asked-for flush writes even with nothing changed, as outside a frame.
    store.beginFrame();
    store.flush();
    store.endFrame();
    EXPECT_EQ(writes(), 3);
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(StoreFaults, ASaveFailingFrameAfterFrameIsReportedOnceAndTheFirstGoodSaveSaysSo) {
    {
        PrefsStore first(file_);
        first.setInt("TotalCash", 100);
        ASSERT_TRUE(first.flush());
    }
    const std::string oldBytes = readBytes(file_);
    bool diskFull = true;
    FaultyFileSystem faulty;
    faulty.decide = [&](const std::string& call, int) { return diskFull && call == "write" ? ENOSPC : 0; };
    PrefsStore store(file_, faulty);

    for (int frame = 0; frame < 10; ++frame) {
        store.beginFrame();
        store.setInt("TotalCash", 200 + frame);
        store.endFrame();
    }
    EXPECT_EQ(faulty.callsByName["write"], 10) << "every frame with a change tries again";
    EXPECT_EQ(logged(LogLevel::Error), 1);
    EXPECT_TRUE(log_.contains(file_.string()));
    EXPECT_TRUE(store.saveFailed());
    EXPECT_NE(store.saveError().find("No space left on device"), std::string::npos) << store.saveError();
    EXPECT_EQ(readBytes(file_), oldBytes);
    EXPECT_FALSE(fs::exists(tempOf(file_)));

    for (int frame = 0; frame < 5; ++frame) {
        store.beginFrame();
        store.endFrame();
    }
    EXPECT_EQ(faulty.callsByName["write"], 10) << "frames without a change do not hammer a full disk";

    diskFull = false;
    store.beginFrame();
    store.setInt("level0", 1);
    store.endFrame();
    EXPECT_FALSE(store.saveFailed());
    EXPECT_TRUE(store.saveError().empty());
    EXPECT_EQ(log_.count(LogLevel::Info, "PrefsStore: saved \"" + file_.string() + "\" again"), 1);
    EXPECT_EQ(logged(LogLevel::Error), 1);
    const PrefsStore onDisk(file_);
    EXPECT_EQ(onDisk.getInt("TotalCash"), 209);
    EXPECT_EQ(onDisk.getInt("level0"), 1);
}

// The engine's side: the end of each frame, the background and the exit.
TEST_F(StoreFaults, TheEngineFlushesAtTheEndOfAFrameThatChangedTheStoreInTheBackgroundAndAtQuit) {
    FaultyFileSystem counted;
    EngineConfig config;
    config.dataDir = file_.parent_path();
    config.storeFileSystem = &counted;
    Engine engine(config);
    const auto writes = [&] { return counted.callsByName["rename"]; };

    engine.step();
    EXPECT_EQ(writes(), 0);
    engine.prefs().setInt("TotalCash", 500);
    engine.step();
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(PrefsStore(file_).getInt("TotalCash"), 500);
    engine.runFrames(10);
    EXPECT_EQ(writes(), 1);

    engine.enteredBackground();
    EXPECT_EQ(writes(), 1) << "nothing changed";
    engine.prefs().setInt("TotalCash", 1000);
    engine.enteredBackground();
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(PrefsStore(file_).getInt("TotalCash"), 1000);

    engine.quit();
    EXPECT_EQ(writes(), 3);
}

// ---------------------------------------------------------------- the crash test

constexpr int kSteps = 4;

// The changes of step `i` of the run; step 0 is the store already on disk.
void applyStep(PrefsStore& store, int i) {
    switch (i) {
        case 1:
            store.setInt("TotalCash", 500);
            store.setInt("level0", 1);
            break;
        case 2:
            store.setFloat("musicVolume", 0.25f);
            store.setString("Name", "Rex \"the\" hunter");
            break;
        case 3:
            store.deleteKey("level0");
            store.setInt("TotalCash", 1000);
            break;
        default:
            store.setInt("level1", 1);
            store.setInt("TotalCash", 1500);
            break;
    }
}

// Steps 1, 3 and 4 are frames (4 with a flush asked for inside it), step 2 a flush outside any frame.
void runStep(PrefsStore& store, int i) {
    if (i == 2) {
        applyStep(store, i);
        store.flush();
        return;
    }
    store.beginFrame();
    applyStep(store, i);
    if (i == 4) store.flush();
    store.endFrame();
}

// Shared with a forked child, which may die at any moment.
struct Shared {
    int step;
    int calls;
};

class StoreCrash : public StoreFaults {
  protected:
    void SetUp() override {
        PrefsStore model{fs::path{}};
        model.setInt("TotalCash", 100);
        model.setInt("Privacy", 1);
        for (int i = 0; i <= kSteps; ++i) {
            if (i > 0) applyStep(model, i);
            expected_.push_back(model.values());
            bytes_.push_back(prefs_format::serialise(model.values()));
        }
        void* memory =
            ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        shared_ = static_cast<Shared*>(memory);
    }
    void TearDown() override { ::munmap(shared_, sizeof(Shared)); }

    void resetFiles() {
        fs::remove_all(file_.parent_path());
        writeBytes(file_, bytes_[0]);
    }

    // Runs the whole run in a child, which SIGKILLs itself before call `killAt` (0: never); returns the wait
    // status.
    int runChild(int killAt) {
        shared_->step = 0;
        shared_->calls = 0;
        const pid_t pid = ::fork();
        if (pid == 0) {
            FaultyFileSystem faulty;
            faulty.decide = [&](const std::string&, int n) {
                shared_->calls = n;
                return n == killAt ? FaultyFileSystem::kKill : 0;
            };
            PrefsStore store(file_, faulty);
            for (int i = 1; i <= kSteps; ++i) {
                shared_->step = i;
                runStep(store, i);
            }
            ::_exit(store.saveFailed() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    std::vector<PrefsStore::Values> expected_;
    std::vector<std::string> bytes_;
    Shared* shared_ = nullptr;
};

TEST_F(StoreCrash, KilledBeforeAnyFileCallTheFileIsTheOldOrTheNewStoreAndTheNextStartReadsIt) {
    resetFiles();
    const int whole = runChild(0);
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0);
    const int killPoints = shared_->calls;
    ASSERT_GT(killPoints, 4 * kSteps);
    EXPECT_EQ(readBytes(file_), bytes_[kSteps]);

    int oldAfterKill = 0;
    int newAfterKill = 0;
    for (int at = 1; at <= killPoints; ++at) {
        SCOPED_TRACE("killed before file call " + std::to_string(at));
        resetFiles();
        const int status = runChild(at);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const int step = shared_->step;
        const std::string bytes = readBytes(file_);
        const bool isOld = bytes == bytes_[step == 0 ? 0 : step - 1];
        const bool isNew = step > 0 && bytes == bytes_[step];
        ASSERT_TRUE(isOld || isNew) << "step " << step << ": " << bytes;
        (isNew ? newAfterKill : oldAfterKill) += 1;

        log_.clear();
        PrefsStore next(file_);
        EXPECT_EQ(next.values(), expected_[isNew ? step : (step == 0 ? 0 : step - 1)]);
        EXPECT_TRUE(log_.entries().empty());
        EXPECT_TRUE(strays().empty());
        // A temp file the dead run left is simply rewritten.
        next.setInt("after", 1);
        EXPECT_TRUE(next.flush());
        EXPECT_FALSE(fs::exists(tempOf(file_)));
    }
    std::printf("store crash test: %d kill points, the old store after %d, the new store after %d\n",
                killPoints, oldAfterKill, newAfterKill);
    EXPECT_GT(newAfterKill, 0);
}

TEST_F(StoreCrash,
       AnErrorInjectedAtAnyFileCallKeepsTheOldFileRemovesTheTempFileIsReportedOnceAndTheGameGoesOn) {
    resetFiles();
    ASSERT_TRUE(WIFEXITED(runChild(0)));
    const int calls = shared_->calls;
    int refusedStarts = 0;
    int failedFlushes = 0;
    int ignored = 0;
    for (const int err : {ENOSPC, EIO, EACCES}) {
        for (int at = 1; at <= calls; ++at) {
            resetFiles();
            log_.clear();
            int step = 0;
            int failedStep = -1;
            int renamedInStep = -1;
            std::string failedCall;
            FaultyFileSystem faulty;
            faulty.decide = [&](const std::string& call, int n) {
                if (n == at) {
                    failedStep = step;
                    failedCall = call;
                    return err;
                }
                if (call == "rename") renamedInStep = step;
                return 0;
            };
            PrefsStore store(file_, faulty);
            for (step = 1; step <= kSteps; ++step) {
                runStep(store, step);
                if (step != failedStep) continue;
                SCOPED_TRACE("flush " + std::to_string(step) + ": " + failedCall + " failed with " +
                             std::system_category().message(err));
                if (!store.saveFailed()) {
                    // Only the close of the synced folder may fail unnoticed: the store is on disk by then.
                    EXPECT_EQ(failedCall, "close");
                    EXPECT_EQ(readBytes(file_), bytes_[step]);
                    ++ignored;
                    continue;
                }
                ++failedFlushes;
                EXPECT_EQ(logged(LogLevel::Error), 1);
                EXPECT_TRUE(log_.contains(file_.string()));
                EXPECT_FALSE(fs::exists(tempOf(file_)));
                // Past the rename only the folder's sync can fail, and the new file is already in place.
                EXPECT_EQ(readBytes(file_), bytes_[renamedInStep == step ? step : step - 1]);
            }
            SCOPED_TRACE(failedCall + " (call " + std::to_string(at) + ") failed with " +
                         std::system_category().message(err));
            EXPECT_TRUE(strays().empty());
            if (failedStep == 0 && store.saveFailed()) {
                // Failing to open, examine or read the file at start: left as it was, saving refused.
                ++refusedStarts;
                EXPECT_EQ(logged(LogLevel::Warning), 1);
                EXPECT_EQ(logged(LogLevel::Error), 1);
                EXPECT_EQ(readBytes(file_), bytes_[0]);
                continue;
            }
            if (failedStep == 0) ++ignored;  // the look for a link, or closing the file once read
            // The game goes on: the next flush saves everything.
            EXPECT_TRUE(store.flush());
            EXPECT_FALSE(store.saveFailed());
            EXPECT_EQ(readBytes(file_), bytes_[kSteps]);
            EXPECT_LE(logged(LogLevel::Error), 1);
            EXPECT_EQ(logged(LogLevel::Warning), 0);
        }
    }
    std::printf(
        "store crash test: %d injected errors: %d flushes failed and recovered, %d starts refused to save, "
        "%d without effect\n",
        3 * calls, failedFlushes, refusedStarts, ignored);
    EXPECT_EQ(failedFlushes + refusedStarts + ignored, 3 * calls);
}

}  // namespace
}  // namespace hunt
