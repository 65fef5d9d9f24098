// The store over a real file holding any bytes: a file it reads stays where it is, byte for byte; a file it
// refuses is kept aside byte for byte; either way a flush and a new start give back the same values.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/prefs_store.h"

namespace fs = std::filesystem;

namespace {

// On a memory filesystem where there is one, so that the store's syncs cost nothing.
const fs::path& scratch() {
    static const fs::path dir = [] {
        std::string pattern =
            (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
            "hunt-store-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path& dir = scratch();
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    const fs::path file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary) << bytes;

    hunt::PrefsStore store(file);
    fs::path aside = file;
    aside += ".unreadable-1";
    const bool read = fs::exists(file);
    if (read) {
        if (readBytes(file) != bytes || fs::exists(aside)) std::abort();
    } else {
        if (readBytes(aside) != bytes || !store.values().empty()) std::abort();
    }
    if (store.saveFailed() || std::distance(fs::directory_iterator(dir), fs::directory_iterator()) != 1)
        std::abort();

    if (!store.flush()) std::abort();
    const hunt::PrefsStore reloaded(file);
    if (!hunt::prefs_format::sameValues(store.values(), reloaded.values()) || reloaded.saveFailed())
        std::abort();
    if (!read && readBytes(aside) != bytes) std::abort();
    return 0;
}
