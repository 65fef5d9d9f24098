#pragma once
// The game's own messages to the player, through the one alert panel that the launch scene keeps alive for
// every later scene: a short notice that hides itself (a locked level, no ad to show) and a notice that the
// player closes with OK (progress that could not be saved). Without an alert panel (a scene built on its
// own) nothing is shown.

#include <string>

namespace hunt::content {

// Scaled seconds a self-hiding notice stays up: long enough to read two short lines; a tap closes it sooner.
inline constexpr float kNoticeSeconds = 2.5f;

void showNotice(const std::string& title, const std::string& message);
void showOkNotice(const std::string& title, const std::string& message);

}  // namespace hunt::content
