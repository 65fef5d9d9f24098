#pragma once
// The game's persistent key-value store: cash, unlocked levels, settings. Integers, floats and strings by
// key, kept in memory and written to one file under the data directory when the engine asks for a flush
// (at checkpoints and on an orderly exit; never from the destructor, so a crashing run cannot save a
// half-updated state on its way out).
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
// strings "inf", "-inf" and "nan" (a NaN's payload is not kept).
//
// A flush writes "<file>.tmp" beside the file, syncs it, renames it over the file and syncs the folder, so
// a crash at any point leaves either the old store or the new one. A failed flush logs one error naming the
// file and the reason, leaves the old file as it was and removes its temp file.
//
// A file that cannot be read or is not in the format above (bad JSON, another version, a value of the
// wrong type) is moved aside to "<file>.unreadable-N", the first N not yet taken, reported with one warning
// naming both paths, and the store starts empty: the user's data is never deleted nor overwritten. If the
// move fails, or the path holds something other than a regular file, the store still starts empty but
// leaves that path alone for the whole run: every flush refuses with an error, because the only way to
// save would be to replace data that is still recoverable by hand. The next run tries again.
//
// A store made with an empty path lives in memory only; its flushes succeed and write nothing.
//
// Not thread-safe; the engine uses it from its main thread.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace hunt {

class PrefsStore {
  public:
    explicit PrefsStore(std::filesystem::path file);

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // Keys and strings must be UTF-8, the only text the file can hold; anything else is refused with a
    // logged error and the store is left unchanged.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);

    // True when the file on disk now holds the store. Every call writes, even when nothing changed.
    bool flush();
    // Changes since the last successful flush (or since loading).
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    using Value = std::variant<int, float, std::string>;

    void load();
    void keepAside(const std::string& reason);
    void set(const std::string& key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // Why flushing would destroy data that is still on disk; empty when saving is safe.
    std::string saveBlockedReason_;
};

}  // namespace hunt
