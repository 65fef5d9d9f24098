#pragma once
// The data directory as more than one Hunt may see it: the lock that keeps a second process out of a
// directory in use, and the throwaway directories of --fresh runs and replays.
//
// Decided: one Hunt at a time on a data directory. A second window of the game on the same directory is
// refused at once with a clear message, before it opens a window or reads anything. Two games saving one
// store in turn would each write what it loaded plus its own changes, and the later save would erase the
// other's win; waiting would leave a window that silently never starts; merging two runs' progress would
// have to guess what the player meant. Refusing never loses a win, and says what to do.

#include <filesystem>
#include <optional>
#include <string>

namespace hunt::app {

class DataDirLock {
  public:
    enum class Outcome {
        Locked,       // this process holds the directory until the lock goes
        InUse,        // another process holds it
        Unavailable,  // the directory cannot be made or locked (a read-only place, a filesystem without
                      // locks)
    };
    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    // Makes the directory if need be and takes its lock without waiting. The lock is on the directory
    // itself, so it adds no file to it, and the system lets it go when the process ends however it ends.
    Outcome take(const std::filesystem::path& dir);
    void release();

  private:
    int fd_ = -1;
};

// The message for a directory another Hunt holds.
std::string dataDirInUse(const std::filesystem::path& dir);

// --fresh and a replay without --data-dir: a data directory of the run's own, made empty under the temporary
// folder, locked while the run lasts and removed with this object, so that a run starts as a first launch
// however often it is repeated and touches no one's data. A run killed before its end leaves its directory
// behind; the next one made removes every such directory of this user's that no running Hunt holds.
class FreshDataDir {
  public:
    FreshDataDir() = default;
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;
    ~FreshDataDir();
    // Returns the reason when the directory cannot be made.
    std::optional<std::string> make();
    const std::filesystem::path& path() const { return path_; }

    static constexpr const char* kPrefix = "hunt-fresh-";

  private:
    std::filesystem::path path_;
    DataDirLock lock_;
};

// Removes the --fresh directories under `base` that runs killed before their end left behind: those named
// like ours, owned by this user, that no running Hunt holds. Returns how many went.
int removeStaleFreshDirs(const std::filesystem::path& base);

}  // namespace hunt::app
