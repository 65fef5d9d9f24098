#pragma once
// The file-system calls the store makes, behind one small interface so that tests can fail or kill the
// process at any one of them. Each call behaves as the POSIX call of the same name: -1 (or a negative
// count) with errno set on failure. The default is the real system.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace hunt {

class StoreFileSystem {
  public:
    virtual ~StoreFileSystem() = default;

    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t read(int fd, void* buffer, std::size_t count) = 0;
    virtual ssize_t write(int fd, const void* buffer, std::size_t count) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int fstat(int fd, struct stat* st) = 0;
    virtual int lstat(const char* path, struct stat* st) = 0;
    virtual ssize_t readlink(const char* path, char* buffer, std::size_t size) = 0;
    virtual int mkdir(const char* path, mode_t mode) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    // rename that fails with EEXIST rather than replace what is at `to`.
    virtual int renameNoReplace(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;

    static StoreFileSystem& real();
};

}  // namespace hunt
