#pragma once
// What the game can ask of the device it runs on: its memory size, its screen, the never-sleep setting and
// the local date and time.
//
// Headless there is no real device, so these are settings of the run. The local clock is simulated too:
// it starts at a fixed date and advances with the engine's real time, so a run with the same seed and
// inputs reads the same clock; `clockOffsetSeconds` moves it on without running frames, as when the phone
// lies in a pocket with the game in the background.

namespace hunt {

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

struct Device {
    int systemMemorySizeMB = 4096;
    int screenWidthDp = 800;  // landscape phone, density-independent pixels
    int screenHeightDp = 360;
    int sleepTimeout = SleepTimeout::SystemSetting;
    // Local time at start-up, seconds since 1970-01-01 00:00 (2027-01-01 09:00 by default).
    double localTimeAtStartupSeconds = 1798794000.0;
    double clockOffsetSeconds = 0.0;
};

}  // namespace hunt
