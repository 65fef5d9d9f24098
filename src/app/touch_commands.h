#pragma once
// Script commands for the touch controls: fingers on the screen's canvas, in canvas units with y down
// (1920 x 1080 headless and in a 16:9 window; a window of another shape has a wider or taller canvas):
//
//   touch down ID X Y   finger ID (a whole number) lands at (X, Y)
//   touch move ID X Y   it slides there
//   touch up ID         it lifts
//   touch               lists the controls: shown or not, the stick, what is held, each finger and its role
//
// Headless the fingers reach the controls at once (HeadlessTouch), and the controls hand the player what
// they ask between frames, as the window's do; in the window they are the window's own finger events. A
// recording holds what the fingers did to the player and the UI (the `f` lines and the presses), so a touched
// session replays without its fingers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_runner.h"
#include "platform/touch.h"

namespace hunt::app {

struct TouchLine {
    enum class Kind { List, Down, Move, Up };
    Kind kind = Kind::List;
    std::int64_t id = 0;
    Vec2 at{0.f};  // canvas units (not for Up)
};
// Reads what follows `touch`; the reason when it is not one of the forms above.
std::optional<std::string> parseTouchLine(std::string_view text, TouchLine& out);

// The listing's lines, without their `touch` word.
std::vector<std::string> touchListing(const TouchControls& controls, const TouchContext& context);

// A screen that a script's fingers land on.
class TouchScreen {
  public:
    virtual ~TouchScreen() = default;
    virtual void finger(const TouchLine& line) = 0;
    virtual std::vector<std::string> listing() = 0;
};

void addTouchCommands(ScriptRunner& runner, TouchScreen& screen);

// The headless screen: the reference canvas, the controls, and the player they feed between frames. It is
// the engine's presenter while it lives (a headless run has no other), which calls `betweenFrames`.
class HeadlessTouch : public TouchScreen {
  public:
    // `adCovers` says whether a full-screen ad covers the game, which then takes no touch.
    HeadlessTouch(Engine& engine, std::function<bool()> adCovers);
    ~HeadlessTouch() override;
    HeadlessTouch(const HeadlessTouch&) = delete;
    HeadlessTouch& operator=(const HeadlessTouch&) = delete;
    void finger(const TouchLine& line) override;
    std::vector<std::string> listing() override;
    void betweenFrames();
    const TouchControls& controls() const { return controls_; }

  private:
    TouchContext context();

    Engine& engine_;
    std::function<bool()> adCovers_;
    TouchControls controls_;
    TouchIntent handed_;  // what the player was last given
    UiLayout ui_;
};

}  // namespace hunt::app
