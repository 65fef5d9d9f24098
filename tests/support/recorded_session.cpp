/*
 * Filters a run's captured output down to its stamped log lines, can cut the stamps off, and reads
 * files whole for byte comparison.
 */
#include "support/recorded_session.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace hunt::test {

std::string logLines(const std::string& out) {
    static const std::regex logLine(R"(^[0-9]+\.[0-9]{3} (info|warning|error) .*)");
    std::istringstream in(out);
    std::string lines;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, logLine)) lines += line + "\n";
    }
    return lines;
}

std::string unstamped(const std::string& out) {
    // Filtering first guarantees that each line has a space after its stamp, so "12.345 info
    // Ready" becomes "info Ready".
    std::istringstream in(logLines(out));
    std::string lines;
    for (std::string line; std::getline(in, line);)
        lines += line.substr(line.find(' ') + 1) + "\n";
    return lines;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

}  // namespace hunt::test
