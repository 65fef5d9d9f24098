#pragma once
// The game's persistent key-value store: cash, unlocked levels, settings. Integers, floats and strings by
// key, kept in memory and written to one file under the data directory.
//
// When it is written: the engine brackets every frame with beginFrame and endFrame, and at the end of a
// frame in which anything was set or deleted, or a flush was asked for, the store is flushed once: the
// writes of a frame are coalesced into one file, and a frame with none writes nothing. A flush asked for
// inside a frame (the settings' and the win reward's own flushes) is that frame's flush. Outside a frame a
// flush writes at once. The engine also flushes when the game goes to the background and at an orderly
// exit, so a killed game loses at most the frame it was killed in. The store never saves from its
// destructor, so a crashing run cannot save a half-updated state on its way out.
//
// A key is typed by its last write: reading it as another type gives the caller's default, as in the
// original engine, so a float setting read with getInt falls back instead of being truncated.
//
// The file is UTF-8 JSON, a version and one single-member object per key naming the value's type:
//
//     {"version": 1,
//      "values": {"TotalCash": {"int": 500}, "musicVolume": {"float": 0.5}, "Name": {"string": "Rex"}}}
//
// A float widens to a double exactly and is written as the shortest decimal that reads back as that double,
// so it returns with the same bits. Infinities and NaN, which JSON numbers cannot hold, are written as the
// strings "inf", "-inf" and "nan" (a NaN's payload is not kept). A key named twice in a file keeps its last
// value, with one warning; the next flush writes it once. The bounds of prefs_format.h hold for any file:
// at most 64 MiB, 100000 keys (and 1024 more of the game's own), 500000 keys and values in all, 16 levels of
// nesting, and 1 MiB for a string or a number as written; a file is refused as soon as reading passes one, so
// a start costs a fraction of a second and a bounded amount of memory whatever the file holds. The store
// refuses a new key, a key or string past its bound, and a flush past the size, so that everything it writes
// loads again.
//
// A flush writes "<file>.tmp" beside the file, syncs it, renames it over the file and syncs the folder, so
// a crash at any point leaves either the old store or the new one. A failed flush leaves the old file as it
// was, removes its temp file and logs one error naming the file and the reason; the same failure again is
// not logged again, and the first flush that succeeds after failures says so. Until then saveFailed() is
// true, which is how the command line knows to report a run whose progress was not saved.
//
// If the file is a symbolic link, the store reads and saves through it: the new store is staged beside
// the link's final target and renamed over the target, so the link stays and the user's arrangement (the
// saves kept on another disk, say) keeps working.
//
// At start:
// - no file: the store starts empty;
// - a file that is not in the format above (bad JSON, another version, a value of the wrong type, past the
//   bounds) is moved aside to "<file>.unreadable-N", the first N not yet taken, reported with one warning
//   naming both paths, and the store starts empty: the user's data is never deleted nor overwritten;
// - a file that cannot be read now (an input/output error, too many open files, no permission), something
//   that is not a regular file, or a bad file whose move fails: the store starts empty, leaves that path
//   alone and refuses every flush of this run (one warning at start, one error at the first refusal),
//   because the only way to save would be to replace data that may still be good. The next run tries
//   again.
//
// A store made with an empty path lives in memory only; its flushes succeed and write nothing. Every file
// call goes through a StoreFileSystem, the real one unless a test passes its own.
//
// Not thread-safe; the engine uses it from its main thread.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/prefs_file_system.h"
#include "platform/engine/prefs_format.h"

namespace hunt {

class PrefsStore {
  public:
    using Value = prefs_format::Value;
    using Values = prefs_format::Values;

    explicit PrefsStore(std::filesystem::path file, StoreFileSystem& fileSystem = StoreFileSystem::real());

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // Keys and strings must be UTF-8, the only text the file can hold, and within the file's bounds; anything
    // else is refused with a logged error and the store is left unchanged.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);

    // Outside a frame: true when the file on disk now holds the store; every call writes, even when nothing
    // changed. Inside a frame: asks for the frame's flush and returns false only when saving already
    // failed or is refused.
    bool flush();
    void beginFrame();
    // The frame's one flush, when anything changed since the last attempt or a flush was asked for.
    void endFrame();

    // The game's own keys (its progress and settings): they keep kRoomForOwnKeys of room past kMaxKeys that
    // keys of any other name cannot take, so that a store filled with other keys still takes a win.
    void setOwnKeys(std::function<bool(std::string_view)> own) { ownKeys_ = std::move(own); }

    // Changes since the last successful flush (or since loading).
    bool dirty() const { return dirty_; }
    // Changes that are not on disk because the last flush failed or saving is refused for this run, or a
    // value the store refused to keep (a new key past the bound, a string it cannot hold): either way the
    // progress on disk is not what the game shows.
    bool saveFailed() const { return (dirty_ && !saveError_.empty()) || !refused_.empty(); }
    // Why the last flush failed ("could not save ..."), empty after a success; else why a value was refused.
    const std::string& saveError() const { return saveError_.empty() ? refused_ : saveError_; }
    // What happened to the file at start, in words ("read 3 keys", "nothing saved yet", ...).
    const std::string& loadReport() const { return loadReport_; }
    const Values& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    void load();
    void keepAside(const std::string& reason);
    void leaveInPlace(const std::string& why, const std::string& reason);
    void set(const std::string& key, Value value);
    bool flushNow();
    bool writeFile(const std::filesystem::path& target, const std::string& text);
    bool fail(const std::string& what, const std::string& why);
    void refuse(const std::string& what);

    std::filesystem::path file_;
    StoreFileSystem& fs_;
    Values values_;
    bool dirty_ = false;
    bool changedSinceAttempt_ = false;
    bool inFrame_ = false;
    bool flushAsked_ = false;
    // Why flushing would destroy data that is still on disk; empty when saving is safe.
    std::string saveBlockedReason_;
    std::string saveError_;
    std::string refused_;  // the first value refused in this run
    std::string loadReport_;
    std::function<bool(std::string_view)> ownKeys_;
};

}  // namespace hunt
