/*
 * Runs PrefsStore against real files: values go in through the setters, flush() writes them as
 * JSON, and a second store built on the same path has to read the same values back. Each test gets
 * a scratch folder and a captured log from the fixture, because the number and level of messages
 * is checked as closely as the values. The usual path is to arrange the folder, clear the log,
 * construct or flush a store, then check values, log and folder contents together. Files that
 * cannot be loaded, obstacles to a flush, size bounds and symbolic links are all set up on disk,
 * with no fake file system in between.
 */
#include "platform/engine/prefs_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/compat.h"
#include "platform/engine/log.h"
#include "support/world.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps NULs and line ends exactly as given, which the byte-for-byte checks rely on.
// The parent folder must already exist, since an ofstream does not create it.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that is missing reads as "", the same as an empty one, so a test that must tell them
// apart also looks at the folder's names or at fs::exists.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Calling str() on an rvalue stream lets C++20 hand over the buffer instead of copying it,
    // which matters for the test file of 63 MB.
    return std::move(bytes).str();
}

// Where a flush stages the new store; a test puts things in its way there.
fs::path tempPathOf(const fs::path& file) {
    fs::path temp = file;
    // Operator += extends the file name itself, where /= would add a path component:
    // data/prefs.json becomes data/prefs.json.tmp, in the same folder.
    temp += ".tmp";
    return temp;
}

// Lists one level only, and throws if the folder does not exist. The set sorts the names, so the
// result does not depend on the order in which the directory yields them.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Names and bytes of everything under `path` (or the bytes of the file itself), to show it was left alone.
std::string contentsOf(const fs::path& path) {
    if (!fs::is_directory(path)) {
        return readBytes(path);
    }
    // Recurses through namesIn, whose sorted order makes two snapshots comparable as plain
    // strings. A folder holding one file "keep" with the text "user data" gives "keep{user data}".
    std::string out;
    for (const std::string& name : namesIn(path)) {
        out += name + "{" + contentsOf(path / name) + "}";
    }
    return out;
}

// Gives each test its own root folder and routes log messages into log_ for the whole life of the
// fixture. Paths under root_ but outside folder_ are free for obstacles and link targets.
class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name becomes part of the folder name, so two tests of this fixture in one
        // process do not share files.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::temp_directory_path() / ("hunt-prefs-" + test::processTag() + "-" + test);
        // Clears what a run that never reached TearDown may have left under the same name; a
        // leftover prefs.json would otherwise be loaded as real data.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The data folder does not exist yet: the first flush has to create it.
        folder_ = root_ / "data";
        file_ = folder_ / "prefs.json";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Counts entries of exactly this level since the last log_.clear(); a warning is not counted
    // when errors are asked for.
    int logged(LogLevel level) const {
        int n = 0;
        for (const LogEntry& e : log_.entries()) {
            n += e.level == level ? 1 : 0;
        }
        return n;
    }

    fs::path root_;
    fs::path folder_;
    fs::path file_;
    CaptureLogSink log_;
    // Declared after log_ because members are built in order and destroyed in reverse: the sink it
    // refers to exists before it and outlives it.
    ScopedLogSink scopedLog_{log_};
};

TEST_F(PrefsStoreTest, ValuesSurviveANewStoreOnTheSameFile) {
    // INT_MIN and INT_MAX catch a narrowing or a sign slip on the way through the file, and 0
    // catches a stored value being taken for a missing one.
    const std::vector<std::pair<std::string, int>> ints = {
        {"TotalCash", 500}, {"Zero", 0}, {"Negative", -1}, {"Min", INT_MIN}, {"Max", INT_MAX}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Name", "Rex"},
        {"Empty", ""},
        {"Tagged", "<color=yellow>Gold</color>"},
        {"Escapes", "quote \" backslash \\ newline \n tab \t"},
        {"UTF-8 key \xc3\xa9", "caf\xc3\xa9 \xf0\x9f\xa6\x8c"},
    };
    {
        PrefsStore store(file_);
        EXPECT_FALSE(store.dirty());
        for (const auto& [key, value] : ints) {
            store.setInt(key, value);
        }
        for (const auto& [key, value] : strings) {
            store.setString(key, value);
        }
        store.setFloat("musicVolume", 0.5f);
        EXPECT_TRUE(store.dirty());
        // The folder is made by hand here only so that a stale temp file can be planted in it. The
        // flush has to succeed over that leftover and must not leave it behind.
        fs::create_directories(folder_);
        writeBytes(tempPathOf(file_), "half a store left by a crashed flush");

        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.dirty());
    }
    // Just the store itself remains: the temp name was used up or cleared by the flush.
    EXPECT_EQ(namesIn(folder_), std::set<std::string>{"prefs.json"});

    const PrefsStore reloaded(file_);
    EXPECT_FALSE(reloaded.dirty());
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        // The default 12345 is none of the stored values, so a lost key cannot pass as a match,
        // not even for "Zero".
        EXPECT_EQ(reloaded.getInt(key, 12345), value);
    }
    for (const auto& [key, value] : strings) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reloaded.getString(key, "default"), value);
    }
    EXPECT_EQ(reloaded.getFloat("musicVolume"), 0.5f);
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(PrefsStoreTest, ReadsFilesWrittenInTheDocumentedFormatByHandOrByEarlierBuilds) {
    // Sensitivity appears as 2, 2.0 and 2e0, and musicVolume as 0.5 and 5e-1: a float entry may be
    // written as any JSON number, including one without a decimal point. The last case also puts
    // the version at the end, so the reader cannot depend on seeing it first.
    const std::pair<const char*, std::string> cases[] = {
        {"the documented example",
         R"({"version": 1, "values": {"TotalCash": {"int": 500}, "musicVolume": {"float": 0.5},
                          "Name": {"string": "Rex"}, "Sensitivity": {"float": 2}}})"},
        {"an earlier build's layout",
         "{\n  \"version\": 1,\n  \"values\": {\n    \"TotalCash\": {\n      \"int\": 500\n"
         "    },\n    \"musicVolume\": {\n      \"float\": 0.5\n    },\n    \"Name\": {\n"
         "      \"string\": \"Rex\"\n    },\n    \"Sensitivity\": {\n      \"float\": 2.0\n"
         "    }\n  }\n}\n"},
        {"values before the version, and members this build does not know",
         R"({"values": {"Sensitivity": {"float": 2e0}, "Name": {"string": "Rex"}, "TotalCash": {"int": 500},
             "musicVolume": {"float": 5e-1}}, "written by": {"tool": ["editor", [1, 2, {"x": null}]]},
             "version": 1})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        fs::create_directories(folder_);
        writeBytes(file_, bytes);
        const PrefsStore store(file_);
        EXPECT_EQ(store.getInt("TotalCash"), 500);
        EXPECT_EQ(store.getFloat("musicVolume"), 0.5f);
        EXPECT_EQ(store.getString("Name"), "Rex");
        EXPECT_EQ(store.getFloat("Sensitivity"), 2.f);
        // Only entries under "values" are counted; the unknown "written by" member adds nothing to
        // the 4.
        EXPECT_EQ(store.loadReport(), "read 4 keys");
        EXPECT_TRUE(log_.entries().empty());
        // Loading must not rewrite the file, even when its layout differs from what a flush would
        // produce.
        EXPECT_EQ(readBytes(file_), bytes);
    }
}

TEST_F(PrefsStoreTest, FloatsComeBackWithTheSameBits) {
    // These values are lost most easily by printing too few digits or by parsing through a
    // narrower path. 16777218 lies above 2^24, where neighbouring floats are 2 apart. JSON has no
    // number for the infinities, so they need a form of their own in the file.
    const std::vector<std::pair<std::string, float>> cases = {
        {"tenth", 0.1f},
        {"third", 1.f / 3.f},
        {"pi", 3.14159274f},
        {"just above one", std::nextafter(1.f, 2.f)},
        {"negative zero", -0.f},
        {"smallest normal", FLT_MIN},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"largest", FLT_MAX},
        {"most negative", -FLT_MAX},
        {"2^24 + 2", 16777218.f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"negative infinity", -std::numeric_limits<float>::infinity()},
    };
    {
        PrefsStore store(file_);
        for (const auto& [key, value] : cases) {
            store.setFloat(key, value);
        }
        // Kept out of the table because a NaN is only required to come back as a NaN, not with the
        // same bits.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.flush());
    }
    const PrefsStore reloaded(file_);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        // Bits are compared because == calls -0.f and 0.f equal and would miss a lost sign. The
        // default 42 is not in the table, so a missing key fails too.
        EXPECT_EQ(compat::bit_cast<std::uint32_t>(reloaded.getFloat(key, 42.f)),
                  compat::bit_cast<std::uint32_t>(value));
    }
    EXPECT_TRUE(std::isnan(reloaded.getFloat("nan")));
}

TEST_F(PrefsStoreTest, AKeyReadsOnlyAsTheTypeItWasLastWrittenWith) {
    // One way of writing key "k", with what each getter must then return. A getter of the wrong
    // type has to give its default, with no conversion.
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> write;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults used for reads of the wrong type: -7, -7.5 and "none".
    const std::vector<Case> cases = {
        {"int", [](PrefsStore& s) { s.setInt("k", 3); }, 3, -7.5f, "none"},
        {"float", [](PrefsStore& s) { s.setFloat("k", 3.f); }, -7, 3.f, "none"},
        {"string", [](PrefsStore& s) { s.setString("k", "3"); }, -7, -7.5f, "3"},
        {"int then float",
         [](PrefsStore& s) {
             // The second setter replaces the entry, type and all. After 3 and then 4.5, getInt
             // gives its default -7 rather than 3 or 4, and getFloat gives 4.5.
             s.setInt("k", 3);
             s.setFloat("k", 4.5f);
         },
         -7, 4.5f, "none"},
        {"float then string",
         [](PrefsStore& s) {
             s.setFloat("k", 4.5f);
             s.setString("k", "x");
         },
         -7, -7.5f, "x"},
        {"string then int",
         [](PrefsStore& s) {
             s.setString("k", "x");
             s.setInt("k", 9);
         },
         9, -7.5f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the next case would load the key left by the previous one.
        fs::remove_all(folder_);
        PrefsStore store(file_);
        c.write(store);
        ASSERT_TRUE(store.flush());
        const PrefsStore reloaded(file_);
        // The same checks run on the live store and on one read back from disk, so the type has to
        // survive in the file as well as in memory. Pointers are listed to avoid copying the
        // stores.
        for (const PrefsStore* s : std::initializer_list<const PrefsStore*>{&store, &reloaded}) {
            SCOPED_TRACE(s == &store ? "in memory" : "reloaded");
            EXPECT_EQ(s->getInt("k", -7), c.asInt);
            EXPECT_EQ(s->getFloat("k", -7.5f), c.asFloat);
            EXPECT_EQ(s->getString("k", "none"), c.asString);
        }
    }
}

TEST_F(PrefsStoreTest, HasKeyAndDeleteKey) {
    PrefsStore store(file_);
    EXPECT_FALSE(store.hasKey("Level2Unlocked"));
    EXPECT_EQ(store.getInt("Level2Unlocked", 4), 4);

    store.setInt("Level2Unlocked", 1);
    store.setString("Name", "Rex");
    EXPECT_TRUE(store.hasKey("Level2Unlocked"));
    // Flushing here makes the store clean, so the dirty() checks below see the effect of deleteKey
    // alone.
    ASSERT_TRUE(store.flush());

    // Deleting a key that is not there changes nothing, so it must not cause a write.
    store.deleteKey("Missing");
    EXPECT_FALSE(store.dirty());
    store.deleteKey("Level2Unlocked");
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(store.hasKey("Level2Unlocked"));
    EXPECT_EQ(store.getInt("Level2Unlocked", 4), 4);
    ASSERT_TRUE(store.flush());

    const PrefsStore reloaded(file_);
    // A deletion has to reach the file; otherwise the key would return at the next start.
    EXPECT_FALSE(reloaded.hasKey("Level2Unlocked"));
    EXPECT_TRUE(reloaded.hasKey("Name"));
}

TEST_F(PrefsStoreTest, TextThatIsNotUtf8IsRefused) {
    PrefsStore store(file_);
    // The byte 0xff occurs nowhere in valid UTF-8. One call has a bad value and the other a bad
    // key, and both must be turned away with an error each, leaving the store unchanged and clean.
    store.setString("Name", "bad \xff byte");
    store.setInt("bad key \xc0\xaf", 1);  // an overlong '/'
    EXPECT_FALSE(store.hasKey("Name"));
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(logged(LogLevel::Error), 2);
    // Refused input is not a failed save: with nothing pending, flush() still reports success.
    EXPECT_TRUE(store.flush());
}

// Running as root, permissions stop nothing, so each failure is provoked with something in the way: a
// folder holding a file of the user's, or a plain file where a folder should be.
TEST_F(PrefsStoreTest, AFailedFlushReportsOnceAndLeavesTheOldFileAndNoTempFile) {
    // The file inside matters: a folder that is not empty can be neither removed by a plain remove
    // nor replaced by a rename, so the obstacle holds unless its contents are deleted, which the
    // test would notice.
    const auto makeFolderWithData = [](const fs::path& path) {
        fs::create_directories(path);
        writeBytes(path / "keep", "user data");
    };
    // The store at `file` is flushed while `obstacle` is in the way. With hasOldFile, a good store
    // holding 100 is saved there first and must survive the failure.
    struct Case {
        const char* name;
        fs::path file;
        bool hasOldFile;
        fs::path obstacle;
        std::function<void(const fs::path&)> placeObstacle;
    };
    const std::vector<Case> cases = {
        {"temp name taken by a folder", folder_ / "taken.json", true, tempPathOf(folder_ / "taken.json"),
         makeFolderWithData},
        {"store path is a folder", folder_ / "folder.json", false, folder_ / "folder.json",
         makeFolderWithData},
        {"data folder path is a file", root_ / "blocker" / "prefs.json", false, root_ / "blocker",
         [](const fs::path& path) { writeBytes(path, "not a folder"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(folder_);
        std::string oldBytes;
        if (c.hasOldFile) {
            PrefsStore first(c.file);
            first.setInt("TotalCash", 100);
            ASSERT_TRUE(first.flush());
            oldBytes = readBytes(c.file);
        }
        // Constructed before the obstacle is placed, so loading goes normally and only the flush
        // meets the trouble.
        PrefsStore store(c.file);
        store.setInt("TotalCash", 200);
        c.placeObstacle(c.obstacle);
        // Taken just before the flush, to prove afterwards that the flush did not delete or alter
        // what blocked it.
        const std::string obstacleBefore = contentsOf(c.obstacle);
        log_.clear();

        EXPECT_FALSE(store.flush());

        ASSERT_EQ(log_.entries().size(), 1u);
        EXPECT_EQ(log_.entries()[0].level, LogLevel::Error);
        EXPECT_TRUE(log_.contains(c.file.string())) << log_.entries()[0].message;
        // The store stays dirty after a failure, which is what lets a later flush() try again with
        // the same values.
        EXPECT_TRUE(store.dirty());
        EXPECT_EQ(contentsOf(c.obstacle), obstacleBefore);
        if (c.hasOldFile) {
            EXPECT_EQ(readBytes(c.file), oldBytes);
            EXPECT_EQ(PrefsStore(c.file).getInt("TotalCash"), 100);
        }
        // In the first case the obstacle itself sits at the temp name and has to stay there, so
        // the check for a leftover temp file does not apply.
        if (c.obstacle != tempPathOf(c.file)) {
            EXPECT_FALSE(fs::exists(tempPathOf(c.file)));
        }

        // Once the way is clear the same store saves what it holds.
        fs::remove_all(c.obstacle);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(PrefsStore(c.file).getInt("TotalCash"), 200);
        fs::remove_all(folder_);
    }
}

TEST_F(PrefsStoreTest, AnUnreadableFileIsKeptAsideWithOneWarningAndTheStoreStartsEmpty) {
    // The s suffix on the garbage bytes is needed: as a plain C string they would end at the
    // leading NUL and repeat the empty-file case. 4294967296 is 2^32, which would turn into 0 if
    // cut to 32 bits, and 1e300 is far beyond FLT_MAX, about 3.4e38; both must be refused rather
    // than wrapped or made infinite.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage bytes", "\x00\xff\xfe garbage {{{"s},
        {"empty file", ""},
        {"cut short", R"({"version": 1, "values": {"TotalCash": {"int": 5)"},
        {"JSON array", "[1, 2, 3]"},
        {"no version", R"({"values": {}})"},
        {"newer version", R"({"version": 2, "values": {"TotalCash": {"int": 5}}})"},
        {"value without its type", R"({"version": 1, "values": {"TotalCash": 500}})"},
        {"int holding a string", R"({"version": 1, "values": {"TotalCash": {"int": "500"}}})"},
        {"int out of range", R"({"version": 1, "values": {"TotalCash": {"int": 4294967296}}})"},
        {"float out of range", R"({"version": 1, "values": {"musicVolume": {"float": 1e300}}})"},
        {"two types", R"({"version": 1, "values": {"TotalCash": {"int": 5, "float": 5.0}}})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeBytes(file_, bytes);
        log_.clear();

        // The constructor does all the work under test: it reads, rejects, moves the file aside
        // and logs.
        PrefsStore store(file_);

        ASSERT_EQ(log_.entries().size(), 1u);
        EXPECT_EQ(log_.entries()[0].level, LogLevel::Warning);
        std::set<std::string> names = namesIn(folder_);
        ASSERT_EQ(names.size(), 1u);
        // The test does not fix the new name. It takes the only file left in the folder, and the
        // log message must mention that same path so the user can find it.
        const fs::path aside = folder_ / *names.begin();
        EXPECT_NE(aside, file_);
        EXPECT_EQ(readBytes(aside), bytes);
        EXPECT_TRUE(log_.contains(file_.string()));
        EXPECT_TRUE(log_.contains(aside.string())) << log_.entries()[0].message;
        EXPECT_FALSE(store.hasKey("TotalCash"));
        // Starting empty does not count as a change, so no empty store is due to be written just
        // because the old file was bad.
        EXPECT_FALSE(store.dirty());

        // Saving afterwards writes a fresh store and leaves the kept file alone.
        store.setInt("TotalCash", 7);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readBytes(aside), bytes);
        EXPECT_EQ(PrefsStore(file_).getInt("TotalCash"), 7);
        // Still the one warning from the load: neither the save nor the reload above added a
        // message.
        EXPECT_EQ(log_.entries().size(), 1u);
    }
}

TEST_F(PrefsStoreTest, ASecondUnreadableFileDoesNotReplaceTheFirstOneKeptAside) {
    fs::create_directories(folder_);
    writeBytes(file_, "first broken store");
    // Constructing this store moves the first file away, which frees the name for the second
    // broken file written next.
    const PrefsStore first(file_);
    writeBytes(file_, "second broken store");
    const PrefsStore second(file_);

    EXPECT_EQ(logged(LogLevel::Warning), 2);
    EXPECT_EQ(log_.entries().size(), 2u);
    // Compares contents and not names, as the names given to kept files are the store's own
    // business. A multiset would also show one file being kept twice.
    std::multiset<std::string> kept;
    for (const std::string& name : namesIn(folder_)) {
        kept.insert(readBytes(folder_ / name));
    }
    EXPECT_EQ(kept, (std::multiset<std::string>{"first broken store", "second broken store"}));
    EXPECT_FALSE(fs::exists(file_));
}

// What cannot be moved aside is left where it is, and saving over it is refused for as long as the store
// lives: the same refusal guards a bad file whose move failed.
TEST_F(PrefsStoreTest, WhatIsNotARegularFileIsLeftAloneAndNeverSavedOver) {
    // `place` puts something at file_ that is not a regular file, and `unchanged` tells whether it
    // is still there as it was.
    struct Case {
        const char* name;
        std::function<void()> place;
        std::function<bool()> unchanged;
    };
    const std::vector<Case> cases = {
        {"a folder holding the user's data",
         [&] {
             fs::create_directories(file_);
             writeBytes(file_ / "keep", "user data");
         },
         [&] { return readBytes(file_ / "keep") == "user data"; }},
        // Opening it must not wait for a writer.
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0644), 0); }, [&] { return fs::is_fifo(file_); }},
        {"a link to itself", [&] { fs::create_symlink(file_.filename(), file_); },
         [&] { return fs::is_symlink(file_) && fs::read_symlink(file_) == file_.filename(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__EMSCRIPTEN__)
        // Node's file calls, under the web build's, see a FIFO as a plain file; a page has none.
        if (std::string_view(c.name) == "a FIFO") continue;
#endif
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.place();
        log_.clear();

        PrefsStore store(file_);
        EXPECT_EQ(logged(LogLevel::Warning), 1);
        EXPECT_EQ(logged(LogLevel::Error), 0);
        EXPECT_TRUE(log_.contains(file_.string()));
        EXPECT_FALSE(store.hasKey("TotalCash"));

        // The setter still works in memory although the path is unusable, which gives the flushes
        // below something to save.
        store.setInt("TotalCash", 7);
        log_.clear();
        EXPECT_FALSE(store.flush());
        // Repeated attempts, outside a frame and within one, each return false but share a single
        // error. Without that, a game that saves every frame would flood the log.
        EXPECT_FALSE(store.flush());
        store.beginFrame();
        EXPECT_FALSE(store.flush());
        store.endFrame();
        EXPECT_EQ(logged(LogLevel::Error), 1);
        EXPECT_TRUE(log_.contains(file_.string()));
        EXPECT_TRUE(store.saveFailed());
        EXPECT_EQ(store.getInt("TotalCash"), 7);
        // Neither a temp file nor a moved copy has appeared beside the obstacle.
        EXPECT_EQ(namesIn(folder_), std::set<std::string>{"prefs.json"});
        EXPECT_TRUE(c.unchanged());
    }
}

// Files far under the size cap that once took seconds and gigabytes: each is refused at once (or, within
// the bounds, loads) and a refused one is kept aside byte for byte.
TEST_F(PrefsStoreTest, HostileFilesUnderTheCapLoadOrAreKeptAsideQuickly) {
    // Builds a valid store text with `count` distinct int keys; keys(2) holds "key0" with 0 and
    // "key1" with 1. The digits keep the keys unique, so the duplicate-key rule plays no part.
    const auto keys = [](int count) {
        std::string text = R"({"version": 1, "values": {)";
        for (int i = 0; i < count; ++i) {
            text += (i == 0 ? "" : ",") + ("\"key" + std::to_string(i) + "\": {\"int\": ") +
                    std::to_string(i) + "}";
        }
        return text + "}}";
    };
    // The outer object counts as one level, so nested(15) is 16 deep and loads, while nested(16)
    // is 17 deep and is refused.
    const auto nested = [](std::size_t depth) {
        return R"({"version": 1, "values": {}, "extra": )" + std::string(depth, '[') +
               std::string(depth, ']') + "}";
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // Most bounds are tested in pairs, at the limit and one past it, so that a shift by one in
    // either direction fails a case.
    const std::vector<Case> cases = {
        {"63 MB of [", std::string(63 * 1024 * 1024, '['), false},
        {"nested 17 deep", nested(16), false},
        {"nested 16 deep", nested(15), true},
        {"101025 keys", keys(prefs_format::kMaxFileKeys + 1), false},
        {"101024 keys, the most a store holds (the last 1024 the game's own)",
         keys(prefs_format::kMaxFileKeys), true},
        // The JSON reader holds a token whole, and more than once: these are cut off at the bound.
        {"a string past the bound",
         R"({"version": 1, "values": {"Name": {"string": ")" +
             std::string(prefs_format::kMaxTokenBytes + 1, 'x') + "\"}}}",
         false},
        {"a string at the bound",
         R"({"version": 1, "values": {"Name": {"string": ")" +
             std::string(prefs_format::kMaxTokenBytes, 'x') + "\"}}}",
         true},
        {"a number past the bound",
         R"({"version": 1, "values": {}, "n": )" + std::string(prefs_format::kMaxTokenBytes + 1, '7') + "}",
         false},
        {"spaces past the bound",
         R"({"version": 1, "values": {})" + std::string(prefs_format::kMaxTokenBytes + 1, ' ') + "}", false},
        {"600000 values in a member this build skips",
         [] {
             // Each ",0" takes two bytes, so the text is only about 1.2 MB, nowhere near the size
             // cap, and it nests just two deep. What has to stop it is the number of values, even
             // in a member that is skipped.
             std::string text = R"({"version": 1, "values": {}, "x": [0)";
             for (int i = 0; i < 600000; ++i)
                 text += ",0";
             return text + "]}";
         }(),
         false},
        {"brackets within the bounds, half a megabyte of them",
         R"({"version": 1, "values": {}, "x": [)" +
             [] {
                 // One unit is 31 bytes and nests 14 deep; inside the array "x" and the outer
                 // object that makes 16, the deepest that loads. Each unit ends in a comma, so a
                 // final 0 closes the list.
                 std::string unit = std::string(14, '[') + std::string(14, ']') + ",0,";
                 std::string text;
                 while (text.size() < 512 * 1024)
                     text += unit;
                 return text;
             }() +
             "0]}",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeBytes(file_, c.bytes);
        log_.clear();

        // The processor time of this process, not the wall clock: tests beside it on a busy machine (the
        // window's software renderer takes every core) must not make a quick load look slow.
        const std::clock_t start = std::clock();
        const PrefsStore store(file_);
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        // Generous for a sanitizer build; the benchmark has the real figures.
        EXPECT_LT(seconds, 3.0);
        if (c.loads) {
            EXPECT_TRUE(log_.entries().empty()) << log_.entries()[0].message;
            // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text, as
            // EXPECT_EQ would.
            EXPECT_TRUE(readBytes(file_) == c.bytes);
            continue;
        }
        ASSERT_EQ(log_.entries().size(), 1u);
        EXPECT_EQ(log_.entries()[0].level, LogLevel::Warning);
        EXPECT_TRUE(store.values().empty());
        std::set<std::string> names = namesIn(folder_);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_NE(*names.begin(), "prefs.json");
        EXPECT_TRUE(readBytes(folder_ / *names.begin()) == c.bytes);
    }
    // Past the cap the size alone decides, before anything is read.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    writeBytes(file_, "{}");
    // Growing the file this way sets its length without the test having to build that much content
    // in memory.
    fs::resize_file(file_, prefs_format::kMaxFileBytes + 1);
    log_.clear();
    const PrefsStore tooBig(file_);
    EXPECT_TRUE(log_.contains("larger than any store this game writes"));
    EXPECT_FALSE(fs::exists(file_));
}

// Everything the store writes must load again, so it refuses to grow past what a file may hold.
TEST_F(PrefsStoreTest, TheStoreRefusesAKeyOrAFlushPastWhatItsFileMayHold) {
    PrefsStore store(file_);
    // Fills the store to exactly its key limit, so the next new key is the first that must be
    // refused.
    for (std::size_t i = 0; i < prefs_format::kMaxKeys; ++i)
        store.setInt("k" + std::to_string(i), 1);
    store.setInt("one too many", 1);
    EXPECT_FALSE(store.hasKey("one too many"));
    EXPECT_EQ(logged(LogLevel::Error), 1);
    store.setInt("k0", 2);  // an existing key can still change
    EXPECT_EQ(store.getInt("k0"), 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(PrefsStore(file_).values().size(), prefs_format::kMaxKeys);

    // A string counts as written in the file, its escapes included.
    for (const std::string& tooLong : {std::string(prefs_format::kMaxTokenBytes + 1, 'x'),
                                       std::string(prefs_format::kMaxTokenBytes / 2 + 1, '"')}) {
        log_.clear();
        store.setString("k1", tooLong);
        EXPECT_EQ(logged(LogLevel::Error), 1);
        EXPECT_FALSE(store.dirty());
    }
    // A refused setString leaves the earlier entry in place, its int type included.
    EXPECT_EQ(store.getInt("k1"), 1);
    store.setString("k1", std::string(prefs_format::kMaxTokenBytes, 'x'));
    EXPECT_EQ(store.getString("k1").size(), prefs_format::kMaxTokenBytes);

    // Strings that fit, but more of them than a file may hold: that flush is refused and the old file stays.
    const std::string before = readBytes(file_);
    // Overwrites keys that already exist, so the key limit is not touched and each string passes
    // on its own. Only the total size, known when flushing, goes over.
    for (int i = 0; i < 64; ++i)
        store.setString("k" + std::to_string(i), std::string(prefs_format::kMaxTokenBytes, 'x'));
    log_.clear();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logged(LogLevel::Error), 1);
    EXPECT_EQ(readBytes(file_), before);
}

// Decided: the last value wins, with one warning; the next flush writes each key once.
TEST_F(PrefsStoreTest, AKeyNamedTwiceKeepsItsLastValueWithOneWarning) {
    fs::create_directories(folder_);
    // TotalCash repeats as a whole entry, while Name repeats its "string" member inside one entry;
    // the later one wins in both. This differs from an entry naming two different types, which
    // makes the whole file unreadable.
    writeBytes(file_, R"({"version": 1, "values": {"TotalCash": {"int": 500}, "level0": {"int": 1},
                          "TotalCash": {"int": 900}, "Name": {"string": "a", "string": "b"}}})");
    PrefsStore store(file_);
    EXPECT_EQ(store.getInt("TotalCash"), 900);
    EXPECT_EQ(store.getString("Name"), "b");
    EXPECT_EQ(store.getInt("level0"), 1);
    // One warning covers the whole file, although two names repeat in it.
    ASSERT_EQ(log_.entries().size(), 1u);
    EXPECT_EQ(log_.entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log_.contains("\"TotalCash\"")) << log_.entries()[0].message;
    EXPECT_TRUE(log_.contains(file_.string()));

    ASSERT_TRUE(store.flush());
    const std::string saved = readBytes(file_);
    // The first and last occurrence being the same position proves that the key was written once.
    EXPECT_EQ(saved.find("TotalCash"), saved.rfind("TotalCash"));
    log_.clear();
    EXPECT_EQ(PrefsStore(file_).getInt("TotalCash"), 900);
    EXPECT_TRUE(log_.entries().empty());
}

// Decided: a link is followed both ways, so saves kept elsewhere by the user's own link stay there.
TEST_F(PrefsStoreTest, ALinkedStoreIsReadAndSavedThroughItsLink) {
    const fs::path elsewhere = root_ / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> link;  // makes file_ a link, perhaps through others
        fs::path target;
        bool targetExists;
    };
    // The relative link is resolved from the folder that holds it, so "../elsewhere" starts at
    // folder_ and not at the working directory.
    const std::vector<Case> cases = {
        {"absolute", [&] { fs::create_symlink(elsewhere / "saves.json", file_); }, elsewhere / "saves.json",
         true},
        {"relative", [&] { fs::create_symlink("../elsewhere/saves.json", file_); }, elsewhere / "saves.json",
         true},
        {"a link to a link",
         [&] {
             fs::create_symlink("saves.json", elsewhere / "current.json");
             fs::create_symlink(elsewhere / "current.json", file_);
         },
         elsewhere / "saves.json", true},
        {"dangling, into a folder that exists", [&] { fs::create_symlink(elsewhere / "new.json", file_); },
         elsewhere / "new.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::remove_all(elsewhere);
        fs::create_directories(folder_);
        fs::create_directories(elsewhere);
        // The target is saved directly, before the link exists, so the 500 read below can only
        // have come through the link.
        if (c.targetExists) {
            PrefsStore first(c.target);
            first.setInt("TotalCash", 500);
            ASSERT_TRUE(first.flush());
        }
        c.link();
        log_.clear();

        PrefsStore store(file_);
        EXPECT_EQ(store.getInt("TotalCash"), c.targetExists ? 500 : 0);
        EXPECT_EQ(log_.entries().size(), 1u);
        // Following a link is worth one Info message and is neither a warning nor an error, even
        // when the target does not exist yet.
        EXPECT_EQ(logged(LogLevel::Info), 1);
        store.setInt("TotalCash", 1000);
        ASSERT_TRUE(store.flush());

        // A rename onto file_ would replace the link with a plain file and strand the user's real
        // store, so this shows that the target was written instead.
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(PrefsStore(c.target).getInt("TotalCash"), 1000);
        // No temp file is left beside the link, nor, by the next check, beside the target.
        EXPECT_EQ(namesIn(folder_), std::set<std::string>{"prefs.json"});
        EXPECT_FALSE(fs::exists(tempPathOf(c.target)));
    }

    // A link into a folder that is not there (a drive not mounted): the save fails, nothing is made along
    // the link and the link stays.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::create_symlink(root_ / "unmounted" / "saves.json", file_);
    PrefsStore store(file_);
    store.setInt("TotalCash", 1);
    // Drops whatever loading through the dangling link logged, so that only the flush is counted.
    log_.clear();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logged(LogLevel::Error), 1);
    EXPECT_TRUE(fs::is_symlink(file_));
    // A missing data folder is created by a flush, but a missing folder behind a link is not:
    // making it could put saves on the wrong disk, hidden once the drive is mounted.
    EXPECT_FALSE(fs::exists(root_ / "unmounted"));
}

}  // namespace
}  // namespace hunt
