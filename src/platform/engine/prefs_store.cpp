#include "platform/engine/prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace hunt {
namespace {

// Ordered so that the version is written first, where a person opening the file looks.
using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
// A store holds a few hundred short values; anything this big is not ours, and reading it whole could
// exhaust memory before the parser got the chance to say so.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;
// Enough for years of bad files; past it the file stays where it is and saving is refused.
constexpr int kMaxAsideNames = 10000;

std::string errnoText(int err) {
    return std::system_category().message(err);
}

std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// Well-formed UTF-8 as Unicode defines it (no overlong forms, surrogates or code points past U+10FFFF):
// exactly what the JSON writer accepts, checked up front so that one bad string cannot make every later
// flush fail.
bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (s.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            const unsigned char min = k == 1 ? lo : 0x80;
            const unsigned char max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Reads the whole file; returns an empty string on success, otherwise the reason.
std::string readWhole(const std::filesystem::path& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errnoText(errno);
    }
    std::string reason;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = errnoText(errno);
    } else if (st.st_size > kMaxFileBytes) {
        reason = "larger than any store this game writes";
    } else {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // Read to end of file rather than to the size from fstat, in case the file changed in between.
        for (;;) {
            if (done == text.size()) {
                text.resize(text.size() + 4096);
            }
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                reason = errnoText(errno);
                break;
            }
            if (n == 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
            if (done > static_cast<std::size_t>(kMaxFileBytes)) {
                reason = "larger than any store this game writes";
                break;
            }
        }
        text.resize(done);
    }
    ::close(fd);
    return reason;
}

std::string badValue(const std::string& key) {
    return "the value of \"" + key + "\" is not one of {\"int\": ...}, {\"float\": ...}, {\"string\": ...}";
}

// Returns an empty string when `text` is a store in the current format, otherwise what is wrong with it.
// Any fault rejects the whole file: dropping only the bad entries would lose them at the next flush.
template <typename Values>
std::string parseStore(const std::string& text, Values& values) {
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        return "not valid JSON";
    }
    if (!doc.is_object()) {
        return "not a JSON object";
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        return "no integer \"version\"";
    }
    if (*version != kFormatVersion) {
        return "version " + version->dump() + ", this build reads version " + std::to_string(kFormatVersion);
    }
    const auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) {
        return "no \"values\" object";
    }
    for (const auto& item : entries->items()) {
        const std::string& key = item.key();
        const Json& entry = item.value();
        if (!entry.is_object() || entry.size() != 1) {
            return badValue(key);
        }
        const std::string& type = entry.begin().key();
        const Json& v = entry.begin().value();
        if (type == "int") {
            if (v.is_number_unsigned()) {
                const auto u = v.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    return "the int \"" + key + "\" is out of range";
                }
                values.insert_or_assign(key, static_cast<int>(u));
            } else if (v.is_number_integer()) {
                const auto i = v.get<std::int64_t>();
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                    return "the int \"" + key + "\" is out of range";
                }
                values.insert_or_assign(key, static_cast<int>(i));
            } else {
                return badValue(key);
            }
        } else if (type == "float") {
            if (v.is_number()) {
                const auto d = v.get<double>();
                // Converting a double beyond the float range is undefined, so it is rejected, not cast.
                if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                    return "the float \"" + key + "\" is out of range";
                }
                values.insert_or_assign(key, static_cast<float>(d));
            } else if (v == "inf") {
                values.insert_or_assign(key, std::numeric_limits<float>::infinity());
            } else if (v == "-inf") {
                values.insert_or_assign(key, -std::numeric_limits<float>::infinity());
            } else if (v == "nan") {
                values.insert_or_assign(key, std::numeric_limits<float>::quiet_NaN());
            } else {
                return badValue(key);
            }
        } else if (type == "string" && v.is_string()) {
            values.insert_or_assign(key, v.get<std::string>());
        } else {
            return badValue(key);
        }
    }
    return {};
}

template <typename Values>
std::string serialise(const Values& values) {
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        Json& entry = entries[key];
        if (const int* i = std::get_if<int>(&value)) {
            entry["int"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            if (std::isfinite(*f)) {
                entry["float"] = static_cast<double>(*f);
            } else if (std::isnan(*f)) {
                entry["float"] = "nan";
            } else {
                entry["float"] = *f > 0.f ? "inf" : "-inf";
            }
        } else {
            entry["string"] = std::get<std::string>(value);
        }
    }
    const Json doc = {{"version", kFormatVersion}, {"values", std::move(entries)}};
    return doc.dump(2) + "\n";
}

// Writes all of `text`, retrying short writes and interruptions; returns 0 or the errno.
int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Renames without ever replacing an existing file. Filesystems that cannot do that atomically fall back to
// a look before the rename, which only another process racing for the same name could defeat.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    try {
        load();
    } catch (const std::exception& e) {
        // Only running out of memory gets here, part-way through; with no clear picture of what is on disk,
        // the safe course is to touch nothing and not save over it.
        values_.clear();
        saveBlockedReason_ = std::string("loading it failed (") + e.what() + ")";
        Log::warning("PrefsStore: could not load " + quoted(file_) + " (" + e.what() +
                     "); started empty and will not save over it");
    }
}

void PrefsStore::load() {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            return;  // nothing saved yet
        }
        saveBlockedReason_ = "its file could not be examined (" + errnoText(err) + ")";
        Log::warning("PrefsStore: could not examine " + quoted(file_) + " (" + errnoText(err) +
                     "); started empty and will not save over it");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        // A folder or device there is not a store this game wrote, so it is not ours to move.
        saveBlockedReason_ = "the path is not a regular file";
        Log::warning("PrefsStore: " + quoted(file_) +
                     " is not a regular file; started empty and will not save over it");
        return;
    }
    std::string text;
    std::string reason = readWhole(file_, text);
    if (reason.empty()) {
        decltype(values_) parsed;
        reason = parseStore(text, parsed);
        if (reason.empty()) {
            values_ = std::move(parsed);
            return;
        }
    }
    keepAside(reason);
}

void PrefsStore::keepAside(const std::string& reason) {
    int err = EEXIST;
    for (int n = 1; n <= kMaxAsideNames && err == EEXIST; ++n) {
        std::filesystem::path aside = file_;
        aside += ".unreadable-" + std::to_string(n);
        err = renameNoReplace(file_, aside);
        if (err == 0) {
            Log::warning("PrefsStore: could not read " + quoted(file_) + " (" + reason + "); kept it as " +
                         quoted(aside) + " and started empty");
            return;
        }
    }
    saveBlockedReason_ = "its unreadable file could not be moved aside (" + errnoText(err) + ")";
    Log::warning("PrefsStore: could not read " + quoted(file_) + " (" + reason + ") nor move it aside (" +
                 errnoText(err) + "); started empty and will not save over it");
}

int PrefsStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PrefsStore::getFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void PrefsStore::setInt(const std::string& key, int value) {
    set(key, value);
}
void PrefsStore::setFloat(const std::string& key, float value) {
    set(key, value);
}

void PrefsStore::setString(const std::string& key, const std::string& value) {
    if (!isUtf8(value)) {
        Log::error("PrefsStore: the string for key \"" + (isUtf8(key) ? key : std::string("?")) +
                   "\" is not valid UTF-8; not stored");
        return;
    }
    set(key, value);
}

void PrefsStore::set(const std::string& key, Value value) {
    if (!isUtf8(key)) {
        Log::error("PrefsStore: a key that is not valid UTF-8 was refused");
        return;
    }
    values_.insert_or_assign(key, std::move(value));
    dirty_ = true;
}

bool PrefsStore::hasKey(const std::string& key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) {
        dirty_ = true;
    }
}

bool PrefsStore::flush() {
    const auto fail = [this](const std::string& what, const std::string& why) {
        Log::error("PrefsStore: could not save " + quoted(file_) + ": " + what + " (" + why + ")");
        return false;
    };
    // A store without a file (tests, a run with no data directory) lives in memory: a flush has nowhere to
    // go.
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!saveBlockedReason_.empty()) {
        return fail("saving is off for this run so as not to replace data still there", saveBlockedReason_);
    }

    std::string text;
    try {
        text = serialise(values_);
    } catch (const std::exception& e) {
        return fail("building its contents failed", e.what());
    }

    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return fail("creating the folder " + quoted(folder) + " failed", ec.message());
    }

    std::filesystem::path temp = file_;
    temp += ".tmp";
    // A temp file left by a crashed flush is ours and is simply rewritten; O_NOFOLLOW keeps a link planted
    // there from redirecting the write elsewhere.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int err = errno;
        // Nothing was created, so there is nothing to remove: whatever occupies the name is not ours.
        return fail("creating " + quoted(temp) + " failed", errnoText(err));
    }
    const auto discardTemp = [&](const std::string& what, int err) {
        ::unlink(temp.c_str());
        return fail(what, errnoText(err));
    };
    if (const int err = writeAll(fd, text); err != 0) {
        ::close(fd);
        return discardTemp("writing " + quoted(temp) + " failed", err);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return discardTemp("syncing " + quoted(temp) + " failed", err);
    }
    // A failed close can report a write error that the filesystem deferred.
    if (::close(fd) != 0) {
        const int err = errno;
        return discardTemp("closing " + quoted(temp) + " failed", err);
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int err = errno;
        return discardTemp("replacing it with " + quoted(temp) + " failed", err);
    }

    // The new file is in place, but until the folder is synced a crash could bring back the old entry.
    // Failing here keeps the store dirty so that the next flush tries again.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        const int err = errno;
        return fail("opening the folder " + quoted(folder) + " to sync it failed", errnoText(err));
    }
    if (::fsync(dirFd) != 0) {
        const int err = errno;
        ::close(dirFd);
        return fail("syncing the folder " + quoted(folder) + " failed", errnoText(err));
    }
    ::close(dirFd);
    dirty_ = false;
    return true;
}

}  // namespace hunt
