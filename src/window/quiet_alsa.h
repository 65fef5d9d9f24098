#pragma once
// ALSA's library prints its own lines on standard error when it finds no sound card (eight of them on a
// machine without one), before SDL reports the failure it will report anyway. The game says it once, in
// its own voice (GameView::soundProblem); this keeps ALSA quiet.

namespace hunt::window {

// Sends ALSA's error messages nowhere, for the rest of the process. Does nothing where ALSA is not
// installed. SDL loads the same library at run time, so this reaches the copy SDL uses.
void quietAlsaErrors();

}  // namespace hunt::window
