#pragma once
// What the game reads and sets of the device: the screen's sleep setting and the memory size.

namespace hunt {

struct Screen {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int sleepTimeout = kSystemSetting;  // kNeverSleep keeps the screen on
};

struct SystemInfo {
    int systemMemorySize = 4096;  // megabytes; a fixed figure so that runs are the same on every machine
};

}  // namespace hunt
