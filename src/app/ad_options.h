#pragma once
// The text forms of the simulated ad network's settings, as `hunt --ad` and `--ad-schedule` take them.
//
// One setting: FORMAT[@FROM-TO]:key=value[,key=value...]
//   FORMAT   banner, interstitial, rewarded, rewarded-interstitial, app-open or all
//   @FROM-TO a period of real time in seconds, FROM included, TO excluded; "@FROM-" lasts to the end. Without
//            it the setting is the run's base behaviour.
//   keys     fill 0-1, latency S, error no-fill|network|none, watched yes|no, open-fails yes|no,
//            on-screen S, micros N, currency ABC (three letters A to Z), click 0-1, away S,
//            reward-order before-close|after-close|random, paid-order
//            after-impression|before-impression|random, lifetime S, refresh S (0 off), throttle N/S|off, cap
//            N/S|off
// Seconds are finite, at least 0 and at most kMaxAdSeconds; counts are whole numbers from 1 to kMaxAdCount.
//
// A schedule is text with one setting per line; '#' starts a comment and blank lines are skipped.
//
// The parsers only read text: they never throw, and accept nothing outside the bounds above.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_behaviour.h"

namespace hunt::app {

inline constexpr double kMaxAdSeconds = 1e6;
inline constexpr int kMaxAdCount = 1000000;

// Parses one setting; returns what is wrong with it instead, in words for the user.
std::optional<std::string> parseAdSetting(std::string_view text, AdScheduleEntry& out);

// Parses a schedule, appending its settings in order; an error names its line ("line 3: ...").
std::optional<std::string> parseAdSchedule(std::string_view text, std::vector<AdScheduleEntry>& out);

}  // namespace hunt::app
