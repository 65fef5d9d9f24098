/*
 * Turns a script into one run of the game on the virtual display, and what the run leaves behind
 * into values a test can check. The script is run from the test's temporary directory with its
 * store under `data`; afterwards screenshots are decoded from that directory and rectangles parsed
 * from the printed text. Runs within one test share the directory, so a later run sees what an
 * earlier one saved unless the test removes `data`.
 */
#include "window/play_fixture.h"

#include <stb_image.h>

#include <fstream>
#include <regex>

#include "support/virtual_display.h"

namespace hunt::test {

Rgb Picture::at(int x, int y) const {
    // Four bytes a pixel, row after row: in a picture 640 wide, (320, 180) starts at byte (180 *
    // 640 + 320) * 4 = 462080. The point must lie inside the picture.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

void PlayWindow::SetUp() {
    // A machine that cannot run the window's tests must say so, not pass them by.
    if (VirtualDisplay::name().empty())
        GTEST_FAIL() << "no virtual X server could be started (Xvfb, from scripts/setup)";
}

HuntRun PlayWindow::play(const std::string& script, const std::string& options, const std::string& env) {
    const std::filesystem::path path = file("test.hunt");
    std::ofstream(path) << script;
    return playFile(path, options, env);
}

HuntRun PlayWindow::playFile(const std::filesystem::path& script, const std::string& options,
                             const std::string& env) {
    // `env` comes last among the assignments, so a test's SDL_AUDIODRIVER replaces the dummy one.
    const std::string data = (dir.path() / "data").string();
    // From the test's directory, so that the script's screenshots land there.
    return runHuntWrapped(
        "cd '" + dir.path().string() + "' && env SDL_AUDIODRIVER=dummy " + kDisplayEnv + " " + env,
        "--data-dir '" + data + "' play --width " + std::to_string(width) + " --height " +
            std::to_string(height) + " " + options + " --script '" + script.string() + "' 2>&1");
}

Picture PlayWindow::picture(const std::string& name) const {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file(name).c_str(), &p.width, &p.height, &channels, 4);
    // `rgba` stays empty here, which is what `empty()` reports.
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    stbi_image_free(data);
    return p;
}

WhereRect PlayWindow::where(const std::string& out, const std::string& name) {
    const std::regex line("where " + name + " at (-?[0-9]+),(-?[0-9]+) size ([0-9]+)x([0-9]+)");
    WhereRect r;
    // Each match overwrites the one before; without a match the size stays 0.
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        r = {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
    return r;
}

}  // namespace hunt::test
