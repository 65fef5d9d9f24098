#include "app/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/options.h"

namespace hunt::app {

namespace {

int openDir(const std::filesystem::path& dir) {
    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

bool lockNow(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::filesystem::path tempBase() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : base;
}

}  // namespace

DataDirLock::~DataDirLock() {
    release();
}

void DataDirLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DataDirLock::Outcome DataDirLock::take(const std::filesystem::path& dir) {
    release();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A data directory given as a link is followed, as the store follows its file's link.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Outcome::Unavailable;
    if (!lockNow(fd)) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Locked;
}

std::string dataDirInUse(const std::filesystem::path& dir) {
    return "the data directory " + options::quoted(dir.string()) +
           " is in use by another Hunt; close that one first, or play this one with another --data-dir (or "
           "--fresh)";
}

FreshDataDir::~FreshDataDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> FreshDataDir::make() {
    const std::filesystem::path base = tempBase();
    removeStaleFreshDirs(base);
    // A run cleaning up at the same moment may take a directory just made for its own; another is made then.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = (base / (std::string(kPrefix) + "XXXXXX")).string();
        if (!::mkdtemp(name.data()))
            return "--fresh: cannot make a data directory under " + base.string() + ": " +
                   std::strerror(errno);
        const std::filesystem::path made = name;
        if (lock_.take(made) == DataDirLock::Outcome::Locked) {
            struct stat now {};
            // Still there once locked: a cleaner removes a directory only while it holds the lock.
            if (::lstat(made.c_str(), &now) == 0 && S_ISDIR(now.st_mode)) {
                path_ = made;
                return std::nullopt;
            }
        }
        lock_.release();
    }
    return "--fresh: cannot make a data directory of its own under " + base.string();
}

int removeStaleFreshDirs(const std::filesystem::path& base) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(FreshDataDir::kPrefix, 0) != 0) continue;
        const int fd = openDir(it->path());
        if (fd < 0) continue;
        struct stat st {};
        // Only this user's, and only when no running Hunt holds it.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && lockNow(fd)) {
            std::error_code ignored;
            if (std::filesystem::remove_all(it->path(), ignored) > 0) ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace hunt::app
