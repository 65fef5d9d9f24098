#include "platform/engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace hunt {

namespace {

std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// Writes all of `text`, retrying short writes and interruptions; returns 0 or the errno.
int writeAll(StoreFileSystem& fs, int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = fs.write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

std::string FileFailure::describe() const {
    return error == 0 ? what : what + " (" + std::system_category().message(error) + ")";
}

std::optional<FileFailure> writeFileAtomically(const std::filesystem::path& target, std::string_view text,
                                               StoreFileSystem& fs, mode_t mode) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::filesystem::path temp = target;
    temp += ".tmp";
    // A temp file left by a crashed write is ours and is simply rewritten; O_NOFOLLOW keeps a link planted
    // there from redirecting the write elsewhere.
    const int fd =
        fs.open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
    if (fd < 0) {
        // Nothing was created, so there is nothing to remove: whatever occupies the name is not ours.
        return FileFailure{"creating " + quoted(temp) + " failed", errno};
    }
    const auto discardTemp = [&](std::string what, int err) {
        fs.unlink(temp.c_str());
        return FileFailure{std::move(what), err};
    };
    struct stat st {};
    if (fs.fstat(fd, &st) != 0) {
        const int err = errno;
        fs.close(fd);
        return discardTemp("examining " + quoted(temp) + " failed", err);
    }
    // O_NONBLOCK let a pipe planted at the name be opened without waiting for a reader; it is not ours.
    if (!S_ISREG(st.st_mode)) {
        fs.close(fd);
        return FileFailure{"creating " + quoted(temp) + " found something else there", 0};
    }
    if (const int err = writeAll(fs, fd, text); err != 0) {
        fs.close(fd);
        return discardTemp("writing " + quoted(temp) + " failed", err);
    }
    if (fs.fsync(fd) != 0) {
        const int err = errno;
        fs.close(fd);
        return discardTemp("syncing " + quoted(temp) + " failed", err);
    }
    // A failed close can report a write error that the filesystem deferred.
    if (fs.close(fd) != 0) return discardTemp("closing " + quoted(temp) + " failed", errno);
    if (fs.rename(temp.c_str(), target.c_str()) != 0)
        return discardTemp("replacing it with " + quoted(temp) + " failed", errno);
    // The new file is in place, but until the folder is synced a crash could bring back the old entry.
    const int dirFd = fs.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0) return FileFailure{"opening the folder " + quoted(folder) + " to sync it failed", errno};
    if (fs.fsync(dirFd) != 0) {
        const int err = errno;
        fs.close(dirFd);
        return FileFailure{"syncing the folder " + quoted(folder) + " failed", err};
    }
    fs.close(dirFd);
    return std::nullopt;
}

std::optional<FileFailure> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& text, bool& found, StoreFileSystem& fs) {
    text.clear();
    found = false;
    const int fd = fs.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return FileFailure{"cannot open " + quoted(path), errno};
    }
    found = true;
    struct Closer {
        StoreFileSystem& fs;
        int fd;
        ~Closer() { fs.close(fd); }
    } closer{fs, fd};
    struct stat st {};
    if (fs.fstat(fd, &st) != 0) return FileFailure{"cannot examine " + quoted(path), errno};
    if (!S_ISREG(st.st_mode)) return FileFailure{quoted(path) + " is not a regular file", 0};
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return FileFailure{quoted(path) + " is larger than " + std::to_string(maxBytes) + " bytes", 0};
    char buffer[4096];
    for (;;) {
        const ssize_t n = fs.read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileFailure{"cannot read " + quoted(path), errno};
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The file may have grown since it was measured.
        if (text.size() > maxBytes)
            return FileFailure{quoted(path) + " is larger than " + std::to_string(maxBytes) + " bytes", 0};
    }
    return std::nullopt;
}

std::optional<FileFailure> openOutputStream(const std::filesystem::path& path, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == ENXIO) return FileFailure{"it is a pipe that nothing reads", err};
        std::error_code ec;
        if (err == EISDIR || std::filesystem::is_directory(path, ec))
            return FileFailure{"it is a directory", EISDIR};
        return FileFailure{"it cannot be opened", err};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        fd = -1;
        return FileFailure{"it cannot be opened", err};
    }
    return std::nullopt;
}

int writeAllTo(int fd, std::string_view text) {
    return writeAll(StoreFileSystem::real(), fd, text);
}

}  // namespace hunt
