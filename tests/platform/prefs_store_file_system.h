#pragma once
// A store file system for tests: the real calls, counted by name, with a hook that may fail any one of them
// with an errno or kill the process just before it.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/prefs_file_system.h"

namespace hunt::test {

class FaultyFileSystem : public StoreFileSystem {
  public:
    static constexpr int kKill = -1;
    // Called before every call with its name and its 1-based number in the run: 0 lets it through, an errno
    // fails it with that errno, kKill sends SIGKILL to the process.
    std::function<int(const std::string& call, int number)> decide;
    int calls = 0;
    std::map<std::string, int> callsByName;

    int open(const char* path, int flags, mode_t mode) override {
        return pass("open") ? real().open(path, flags, mode) : -1;
    }
    ssize_t read(int fd, void* buffer, std::size_t count) override {
        return pass("read") ? real().read(fd, buffer, count) : -1;
    }
    ssize_t write(int fd, const void* buffer, std::size_t count) override {
        return pass("write") ? real().write(fd, buffer, count) : -1;
    }
    int fsync(int fd) override { return pass("fsync") ? real().fsync(fd) : -1; }
    int close(int fd) override {
        // A failed close still releases the descriptor, as on Linux.
        if (pass("close")) return real().close(fd);
        const int err = errno;
        real().close(fd);
        errno = err;
        return -1;
    }
    int fstat(int fd, struct stat* st) override { return pass("fstat") ? real().fstat(fd, st) : -1; }
    int lstat(const char* path, struct stat* st) override {
        return pass("lstat") ? real().lstat(path, st) : -1;
    }
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override {
        return pass("readlink") ? real().readlink(path, buffer, size) : -1;
    }
    int mkdir(const char* path, mode_t mode) override {
        return pass("mkdir") ? real().mkdir(path, mode) : -1;
    }
    int rename(const char* from, const char* to) override {
        return pass("rename") ? real().rename(from, to) : -1;
    }
    int renameNoReplace(const char* from, const char* to) override {
        return pass("renameNoReplace") ? real().renameNoReplace(from, to) : -1;
    }
    int unlink(const char* path) override { return pass("unlink") ? real().unlink(path) : -1; }

  private:
    bool pass(const char* call) {
        ++calls;
        ++callsByName[call];
        const int action = decide ? decide(call, calls) : 0;
        if (action == kKill) ::kill(::getpid(), SIGKILL);
        if (action > 0) {
            errno = action;
            return false;
        }
        return true;
    }
};

}  // namespace hunt::test
