#pragma once
// A played session as a script: what a recording holds and how its lines read and write.
//
// A recording starts with a header, read before anything of the game starts, that makes the replay's run the
// recorded one: `recording hunt VERSION` (only the same version replays it), the seed, `realtime` when the
// frames carry their real durations, the options that change what happens (the ads, the consent, the
// analytics check, the device, the outside pages), and what the data directory held at the start (the
// store's values and the consent decision kept there). Text values that may hold a '#', which starts a
// comment in a script, are JSON strings with it escaped.
//
// After the header come ordinary script commands: a frame at a time, `f [NS] [INPUT]` (the player's input
// changed as INPUT says between the last frame and this one, which lasted NS nanoseconds when the session ran
// at the wall clock's pace), `i INPUT` for a change that came just before a press in the same pause between
// frames, `press`, `slide` and `tap` for the UI, `background` and `foreground`, and a scripted session's own
// commands that change the game without the player's hands (`kill`, `teleport`, ...) or list it.
//
// A recording is a file anyone may send, so its replay runs nothing that reaches outside the game: a command
// that writes a file or drives the window as the player's hands would (ScriptRunner::keepOutOfReplays) makes
// the whole recording refused before anything plays, and a replay opens no page (--open-urls is refused
// beside one). What it may change is the game alone, in a data directory of its own.
//
// INPUT is a list of what changed, each item once at most: `m X Y` the move stick, `l YAW PITCH` where the
// view looks (degrees), `s AXIS` the scroll axis, `+NAME` or `-NAME` a control held or let go (sprint, aim,
// lean-left, lean-right, trigger, toggle), and the presses fire, reload, jump, crouch, prone, use and camera
// (a tap of the camera toggle, which also holds it). Numbers are written so that they read back bit for bit.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ad_services.h"
#include "app/game_options.h"
#include "app/script_runner.h"
#include "menus/outside_pages.h"
#include "platform/engine.h"

namespace hunt::app {

// ---------------------------------------------------------------- the player's hands

// What the player's controls hold between two frames, as the kit sees them.
struct HandsState {
    enum Hold : std::uint8_t {
        kSprint = 1,
        kAim = 2,
        kLeanLeft = 4,
        kLeanRight = 8,
        kTrigger = 16,
        kToggle = 32
    };
    bool present = false;  // whether the scene has a player to hold anything
    float moveX = 0.f;
    float moveY = 0.f;
    std::uint8_t holds = 0;    // Hold bits
    std::uint8_t presses = 0;  // InputMap::Press bits waiting for the next frame
    float yaw = 0.f;           // the look controller's angles, degrees
    float pitch = 0.f;
    float scroll = 0.f;  // the scroll axis
};

HandsState readHands(const Engine& engine);

// A change of the hands, as a recording line says it: presses first, then the holds, the stick, the look and
// the scroll, each only when given.
struct InputChange {
    std::uint8_t presses = 0;     // InputMap::Press bits
    std::uint8_t holdsGiven = 0;  // HandsState::Hold bits set below
    std::uint8_t holds = 0;
    std::optional<Vec2> move;
    std::optional<Vec2> look;  // yaw, pitch
    std::optional<float> scroll;
    bool empty() const { return !presses && !holdsGiven && !move && !look && !scroll; }
};

// What turned `before` (as a frame left the hands) into `now`: applied to `before`, it gives `now`.
InputChange inputChange(const HandsState& before, const HandsState& now);
// Applies the change to the player's kit; says so when the scene has no player to take it.
std::optional<std::string> applyInput(Engine& engine, const InputChange& change);
// " m 0 1 l 90.5 -3 fire", appended to a line.
void appendInput(std::string& line, const InputChange& change);
// Reads INPUT; `words` is the text after the command (and after a frame's duration). Every number is finite
// and within its bounds (the stick from -1 to 1, the yaw within a million degrees, the pitch within 180, the
// scroll within a million).
std::optional<std::string> parseInput(std::string_view words, InputChange& out);

// The bounds of a recorded frame's duration: the engine's cap on one frame, in nanoseconds.
inline constexpr ScriptBounds kFrameNanoseconds{0.0, 333333333.0};

// A recorded frame: its duration (when the recording has them) and the input before it.
struct RecordedFrame {
    std::optional<std::int64_t> nanoseconds;
    InputChange input;
};
// Reads `f`'s words: a duration first when `timed` (and only then), then INPUT.
std::optional<std::string> parseFrame(std::string_view words, bool timed, RecordedFrame& out);

// A float as the shortest text that reads back as the same float.
std::string exactNumber(float v);

// ---------------------------------------------------------------- the header

// The game's settings as the recorded run had them (app/game_options.h; never `openUrls`, and no file's
// name: the ad schedule's text instead of its file, no analytics output), and what makes a replay that run.
struct RecordingHeader : GameSettings {
    std::string version;                       // the Hunt that recorded it
    std::string storeAtStart;                  // the store file's text at the start (its values, serialised)
    std::optional<std::string> storedConsent;  // the consent decision kept in the data directory at the start
};

// The version of this Hunt, the only one whose recordings it replays.
std::string_view huntVersion();

// The header's lines, each ending in a newline.
std::string writeRecordingHeader(const RecordingHeader& header);

// The words that only a header may hold.
std::vector<std::string> headerWords();

// The header of the session that runs on `engine` with `services`, started with `settings`: its seed and
// clock, the options that change the game (the ad schedule's text instead of its file), the store as the
// engine found it, and the consent decision the data directory held.
RecordingHeader sessionHeader(Engine& engine, AdServices& services, const GameSettings& settings);

// Puts into `dataDir` what the recorded session's data directory held at its start. Refuses a directory that
// holds a store or a consent decision already, which a replay would otherwise replace.
std::optional<std::string> prepareDataDir(const RecordingHeader& header,
                                          const std::filesystem::path& dataDir);

// Reads the header at the top of a script, if the script is a recording (its first command is `recording`),
// and blanks its lines so that what is left is an ordinary script with the same line numbers. `recording` is
// false and the script untouched otherwise. A recording of another version of Hunt is refused, naming both.
std::optional<ScriptError> readRecordingHeader(std::string& script, bool& recording, RecordingHeader& header);

}  // namespace hunt::app
