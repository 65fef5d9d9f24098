#pragma once
// A watcher of what enters a run from outside the game, as a session recorder is: the frames with their real
// durations, and the player's presses and drags on the UI's widgets.
//
// The engine calls frameStarting once a frame's duration is known, before anything of the frame has run, and
// frameEnded when the frame is over, before the presenter (the window) takes its turn; whatever changes the
// game between those two calls came from outside. The widgets call the rest when the player's click, drag or
// tap is taken, before it reaches the game; a refused one (a button that is not interactable, a slider of an
// inactive object) is not reported. The game itself never clicks its own widgets.

#include <cstdint>

namespace hunt {

class Button;
class EventTrigger;
class Slider;

class SessionObserver {
  public:
    virtual ~SessionObserver() = default;
    // `ticks` is the frame's real duration in ticks of the engine's clock (see Time).
    virtual void frameStarting(std::int64_t ticks) = 0;
    virtual void frameEnded() = 0;
    virtual void buttonClicked(Button& button) = 0;
    virtual void sliderMoved(Slider& slider, float value) = 0;
    virtual void triggerTapped(EventTrigger& trigger) = 0;
};

}  // namespace hunt
