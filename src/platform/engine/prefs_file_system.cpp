/*
 * Passes the store's file calls straight to the system, so results and errno reach the caller as
 * the system left them. The no-replace rename is the exception, since it may take a second route.
 * One stateless object, built on first use, serves every caller of real().
 */
#include "platform/engine/prefs_file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace hunt {
namespace {

class RealFileSystem final : public StoreFileSystem {
  public:
    int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t read(int fd, void* buffer, std::size_t count) override { return ::read(fd, buffer, count); }
    ssize_t write(int fd, const void* buffer, std::size_t count) override {
        return ::write(fd, buffer, count);
    }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
    int lstat(const char* path, struct stat* st) override { return ::lstat(path, st); }
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override {
        return ::readlink(path, buffer, size);
    }
    int mkdir(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    // Filesystems that cannot refuse to replace atomically fall back to a look before the rename, which
    // only another process racing for the same name could defeat.
    int renameNoReplace(const char* from, const char* to) override {
        if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
        // These two codes mean the flag or the call is not supported here. Another failure, EEXIST
        // among them, is a real answer and goes back with its errno.
        if (errno != EINVAL && errno != ENOSYS) return -1;
        struct stat st {};
        // lstat, not stat, so that a dangling link at `to` still counts as taken.
        if (::lstat(to, &st) == 0) {
            errno = EEXIST;
            return -1;
        }
        // ENOENT alone shows that the name is free; after another error the rename could replace
        // something unseen.
        if (errno != ENOENT) return -1;
        return ::rename(from, to);
    }
    int unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

StoreFileSystem& StoreFileSystem::real() {
    static RealFileSystem system;
    return system;
}

}  // namespace hunt
