#pragma once
// The two ways the game touches a whole file: every file it writes (the store, the consent decision, a
// replay's data directory, a screenshot) goes through writeFileAtomically, and every small file it reads
// back (the consent decision) through readSmallFile. Keeping each in one function is what makes them safe
// everywhere at once: a file is never seen half written, a link planted at the temporary name is never
// followed, and a pipe, a device or a huge file in the data directory can neither hang the game nor fill
// its memory.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/prefs_file_system.h"

namespace hunt {

// What went wrong, and the errno when a call failed: "writing \"/d/prefs.json.tmp\" failed" and EIO; 0 when
// the file is not what it should be ("... is not a regular file").
struct FileFailure {
    std::string what;
    int error = 0;
    std::string describe() const;  // "what (reason)", or "what" alone
};

// Writes `text` to "<target>.tmp" (created, or a regular file left there by a crashed write of ours, but
// never through a link), syncs it, renames it over `target` and syncs the folder: a crash at any point
// leaves the old file or the new one. The temporary file is removed when anything fails; the folder must
// exist. This is the one place that replaces a file, so a platform without some call it makes adapts here.
std::optional<FileFailure> writeFileAtomically(const std::filesystem::path& target, std::string_view text,
                                               StoreFileSystem& fs = StoreFileSystem::real(),
                                               mode_t mode = 0644);

// Reads the regular file at `path` (through links) whole into `text`, if it holds at most `maxBytes`. The
// open does not block, so a pipe with no writer is refused instead of waited for, and what was opened is
// checked, not the path. A missing file is std::nullopt with `text` empty and `found` false.
std::optional<FileFailure> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& text, bool& found,
                                         StoreFileSystem& fs = StoreFileSystem::real());

// Opens `path` for a stream of writes (an output the user names: the analytics events, a recording),
// created or emptied, without waiting: a pipe that nothing reads is refused (ENXIO, "no reader") instead of
// hanging the start. Once open, the descriptor blocks as usual, so a slow reader is waited for. The caller
// closes `fd`.
std::optional<FileFailure> openOutputStream(const std::filesystem::path& path, int& fd);

// Writes all of `text` to `fd`, through short writes and interruptions; 0 or the errno.
int writeAllTo(int fd, std::string_view text);

}  // namespace hunt
