#pragma once
// What the recording tests compare between a session and its replay: the log lines a run printed (its
// listings left out, since a recording holds the player's input and not a script's every word), and the bytes
// of files.

#include <filesystem>
#include <string>

namespace hunt::test {

// The lines of `out` stamped as log lines: "<seconds> <info|warning|error> <message>".
std::string logLines(const std::string& out);
// The lines of `out` without their stamps, as a console sink prints the log ("info <message>").
std::string unstamped(const std::string& out);
std::string fileBytes(const std::filesystem::path& path);

// The Meadow won through the real orders, after the menu: into the level, past the briefing, each deer
// faced, aimed at and shot with the rifle (each falls to its one body shot).
inline constexpr const char* kHuntTheMeadow =
    "face Deer 3\naim on\nframes 30\nfire\nframes 60\n"
    "face Deer 1\nframes 30\nfire\nframes 70\n"
    "face Deer 2\nframes 30\nfire\nwait 4\n";

}  // namespace hunt::test
