#include "platform/engine/prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/engine/file_io.h"
#include "platform/engine/log.h"

namespace hunt {
namespace {

using prefs_format::kMaxFileBytes;

// Enough for years of bad files; past it the file stays where it is and saving is refused.
constexpr int kMaxAsideNames = 10000;
// The kernel's own limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

std::string errnoText(int err) {
    return std::system_category().message(err);
}

std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// The file, read through the store's file system.
class FileSource : public prefs_format::TextSource {
  public:
    FileSource(StoreFileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
    long read(char* buffer, std::size_t size) override {
        return static_cast<long>(fs_.read(fd_, buffer, size));
    }

  private:
    StoreFileSystem& fs_;
    int fd_;
};

// Makes the folder and any missing parents; returns 0 or the errno.
int makeFolders(StoreFileSystem& fs, const std::filesystem::path& folder) {
    if (fs.mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) return 0;
    if (errno != ENOENT) return errno;
    const std::filesystem::path parent = folder.parent_path();
    if (parent.empty() || parent == folder) return ENOENT;
    if (const int err = makeFolders(fs, parent)) return err;
    return fs.mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST ? 0 : errno;
}

// Where a flush puts the file: the path itself, or the final target of the links it names (which may not
// exist yet). Returns 0 or the errno.
int resolveLinks(StoreFileSystem& fs, std::filesystem::path path, std::filesystem::path& target) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (fs.lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return errno;
            // Nothing there yet: the flush creates it, or says why it cannot.
            target = std::move(path);
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = std::move(path);
            return 0;
        }
        std::array<char, 4096> buffer{};
        const ssize_t n = fs.readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == buffer.size()) return ENAMETOOLONG;
        const std::filesystem::path next(std::string(buffer.data(), static_cast<std::size_t>(n)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return ELOOP;
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file, StoreFileSystem& fileSystem)
    : file_(std::move(file)), fs_(fileSystem) {
    try {
        load();
    } catch (const std::exception& e) {
        // Only running out of memory gets here, part-way through; with no clear picture of what is on disk,
        // the safe course is to touch nothing and not save over it.
        values_.clear();
        leaveInPlace("could not load " + quoted(file_) + " (" + e.what() + ")",
                     std::string("loading it failed (") + e.what() + ")");
    }
}

void PrefsStore::load() {
    if (file_.empty()) {
        loadReport_ = "kept in memory only";
        return;
    }
    struct stat st {};
    // Decided: a link is followed, for reading here and for saving in writeFile, rather than replaced by a
    // plain file (which would silently part the link from the saves it points at) or refused.
    const bool link = fs_.lstat(file_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (link)
        Log::info("PrefsStore: " + quoted(file_) + " is a link; the store is read and saved through it");
    // O_NONBLOCK: a FIFO at the path must not hang the start; it changes nothing for a regular file.
    const int fd = fs_.open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            loadReport_ = "nothing saved yet";
            return;
        }
        // Too many open files, no permission, a link loop: nothing says the data is bad, only that it
        // cannot be read now.
        leaveInPlace("could not open " + quoted(file_) + " (" + errnoText(err) + ")",
                     "it could not be opened (" + errnoText(err) + ")");
        return;
    }
    if (fs_.fstat(fd, &st) != 0) {
        const int err = errno;
        fs_.close(fd);
        leaveInPlace("could not examine " + quoted(file_) + " (" + errnoText(err) + ")",
                     "it could not be examined (" + errnoText(err) + ")");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        fs_.close(fd);
        // A folder or device there is not a store this game wrote, so it is not ours to move.
        leaveInPlace(quoted(file_) + " is not a regular file", "the path is not a regular file");
        return;
    }
    if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        fs_.close(fd);
        keepAside("larger than any store this game writes");
        return;
    }
    FileSource source(fs_, fd);
    Values parsed;
    const prefs_format::ParseResult result = prefs_format::parse(source, parsed);
    // Everything has been read: a failing close of a file only read changes nothing.
    fs_.close(fd);
    if (result.readError != 0) {
        leaveInPlace("could not read " + quoted(file_) + " (" + errnoText(result.readError) + ")",
                     result.error);
        return;
    }
    if (!result.error.empty()) {
        keepAside(result.error);
        return;
    }
    values_ = std::move(parsed);
    loadReport_ = "read " + std::to_string(values_.size()) + (values_.size() == 1 ? " key" : " keys");
    if (result.duplicateKeys > 0) {
        // Decided: the last value wins, as JSON readers commonly do, rather than refusing a file that a
        // person most likely edited by hand to change a value.
        Log::warning("PrefsStore: " + quoted(file_) + " names " + std::to_string(result.duplicateKeys) +
                     (result.duplicateKeys == 1 ? " key" : " keys") + " more than once (the first \"" +
                     result.firstDuplicate + "\"); kept the last value of each");
        loadReport_ += ", the last of each key named twice";
    }
}

void PrefsStore::keepAside(const std::string& reason) {
    int err = EEXIST;
    for (int n = 1; n <= kMaxAsideNames && err == EEXIST; ++n) {
        std::filesystem::path aside = file_;
        aside += ".unreadable-" + std::to_string(n);
        err = fs_.renameNoReplace(file_.c_str(), aside.c_str()) == 0 ? 0 : errno;
        if (err == 0) {
            Log::warning("PrefsStore: could not read " + quoted(file_) + " (" + reason + "); kept it as " +
                         quoted(aside) + " and started empty");
            loadReport_ =
                "kept the unreadable file as " + quoted(aside) + " and started empty (" + reason + ")";
            return;
        }
    }
    leaveInPlace(
        "could not read " + quoted(file_) + " (" + reason + ") nor move it aside (" + errnoText(err) + ")",
        "its unreadable file could not be moved aside (" + errnoText(err) + ")");
}

void PrefsStore::leaveInPlace(const std::string& problem, const std::string& reason) {
    saveBlockedReason_ = reason;
    loadReport_ = "left the file in place and started empty; saving is off for this run (" + reason + ")";
    Log::warning("PrefsStore: " + problem + "; started empty and will not save over it in this run");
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
    if (!prefs_format::fitsInFile(value)) {
        refuse("the string for key \"" + (prefs_format::fitsInFile(key) ? key : std::string("?")) +
               "\" is not valid UTF-8 or longer than a store may hold; not stored");
        return;
    }
    set(key, value);
}

void PrefsStore::set(const std::string& key, Value value) {
    if (!prefs_format::fitsInFile(key)) {
        refuse("a key that is not valid UTF-8 or longer than a store may hold was refused");
        return;
    }
    const auto it = values_.find(key);
    if (it == values_.end() && values_.size() >= prefs_format::kMaxKeys) {
        const bool own = ownKeys_ && ownKeys_(key);
        if (!own || values_.size() >= prefs_format::kMaxFileKeys) {
            refuse("the store holds " + std::to_string(values_.size()) +
                   " keys, as many as its file may; \"" + key + "\" was not stored");
            return;
        }
    }
    if (it == values_.end()) {
        values_.emplace(key, std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
    changedSinceAttempt_ = true;
}

void PrefsStore::refuse(const std::string& what) {
    Log::error("PrefsStore: " + what);
    // The value is lost for good, whatever later flushes do: this run's progress is not what it shows.
    if (refused_.empty()) refused_ = "could not save " + quoted(file_) + ": " + what;
}

bool PrefsStore::hasKey(const std::string& key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) {
        dirty_ = true;
        changedSinceAttempt_ = true;
    }
}

bool PrefsStore::flush() {
    if (!inFrame_) return flushNow();
    flushAsked_ = true;
    return saveError_.empty() && saveBlockedReason_.empty();
}

void PrefsStore::beginFrame() {
    inFrame_ = true;
}

void PrefsStore::endFrame() {
    inFrame_ = false;
    // A failed flush is not retried every frame (the same error each time); the next change, an asked-for
    // flush, the background or the exit try again.
    if (changedSinceAttempt_ || flushAsked_) flushNow();
}

bool PrefsStore::fail(const std::string& what, const std::string& why) {
    std::string error = "could not save " + quoted(file_) + ": " + what + " (" + why + ")";
    // The same failure again and again would drown the log; it is said once until something changes.
    if (error != saveError_) Log::error("PrefsStore: " + error);
    saveError_ = std::move(error);
    return false;
}

bool PrefsStore::flushNow() {
    flushAsked_ = false;
    changedSinceAttempt_ = false;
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
        text = prefs_format::serialise(values_);
    } catch (const std::exception& e) {
        return fail("building its contents failed", e.what());
    }
    if (text.size() > kMaxFileBytes) {
        return fail("it would be larger than any store this game reads",
                    std::to_string(text.size()) + " bytes");
    }
    std::filesystem::path target;
    if (const int err = resolveLinks(fs_, file_, target); err != 0) {
        return fail("following its link failed", errnoText(err));
    }
    if (!writeFile(target, text)) return false;
    if (!saveError_.empty()) Log::info("PrefsStore: saved " + quoted(file_) + " again");
    saveError_.clear();
    dirty_ = false;
    return true;
}

bool PrefsStore::writeFile(const std::filesystem::path& target, const std::string& text) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // The data folder is ours to make; the folder a link points into is not (a drive not mounted must not
    // get a stand-in folder that hides it).
    if (target == file_) {
        if (const int err = makeFolders(fs_, folder); err != 0) {
            return fail("creating the folder " + quoted(folder) + " failed", errnoText(err));
        }
    }
    if (auto failure = writeFileAtomically(target, text, fs_)) {
        return fail(failure->what, failure->error != 0 ? errnoText(failure->error) : "not a file of ours");
    }
    return true;
}

}  // namespace hunt
