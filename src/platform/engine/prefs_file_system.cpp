#include "platform/engine/prefs_file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hunt {
namespace {

#if defined(__EMSCRIPTEN__)
// The page keeps the store's directory in IndexedDB (web/page.js): a new store file in place is its cue to
// copy the directory there, and storage the browser refuses (a private window, a full quota, a second tab of
// the game) refuses the store's writes, so that the store reports its save failure as on any full disk.
EM_JS(int, pageRefusesStorage, (), { return Module["huntStorageRefused"] ? 1 : 0; });
EM_JS(void, tellPageStoreChanged, (), {
    if (Module["huntStoreChanged"]) Module["huntStoreChanged"]();
});
#else
int pageRefusesStorage() {
    return 0;
}
void tellPageStoreChanged() {}
#endif

class RealFileSystem final : public StoreFileSystem {
  public:
    int open(const char* path, int flags, mode_t mode) override {
        if ((flags & (O_WRONLY | O_RDWR)) != 0 && pageRefusesStorage()) {
            errno = EROFS;
            return -1;
        }
        return ::open(path, flags, mode);
    }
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
    int rename(const char* from, const char* to) override {
        const int result = ::rename(from, to);
        if (result == 0) tellPageStoreChanged();
        return result;
    }
    // Filesystems that cannot refuse to replace atomically fall back to a look before the rename, which
    // only another process racing for the same name could defeat; so do systems without renameat2 (the
    // web build's, whose one process is the only writer of its file system).
    int renameNoReplace(const char* from, const char* to) override {
#if defined(RENAME_NOREPLACE)
        if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
        struct stat st {};
        if (::lstat(to, &st) == 0) {
            errno = EEXIST;
            return -1;
        }
        if (errno != ENOENT) return -1;
        return ::rename(from, to);
    }
    int unlink(const char* path) override {
        return ::unlink(path);
    }
};

}  // namespace

StoreFileSystem& StoreFileSystem::real() {
    static RealFileSystem system;
    return system;
}

}  // namespace hunt
