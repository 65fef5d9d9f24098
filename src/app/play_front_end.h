#pragma once
// `hunt play`: the desktop window's options, and the seam through which the command line hands a session to
// the window. The command line itself draws nothing and links no window library: the hunt program passes the
// window's front end in (main.cpp), so that the headless builds and their tests never link SDL.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace hunt {
class Engine;
}

namespace hunt::app {

class AdServices;
class ScriptRunner;
class SessionRecorder;

struct PlayOptions {
    bool autopilot = false;  // the demo's autopilot plays, in the window
    std::string script;      // a script's commands run in the window
    int frames = 0;          // quit after this many frames; 0 plays until the window closes
    bool reportFps = false;  // time the frames (unpaced) and print the figures at the end
    int width = 1280;        // pixels
    int height = 720;
    bool fullscreen = false;
};

// What the command line gives the front end once its window is open.
struct PlaySession {
    Engine& engine;
    AdServices& services;
    std::ostream& out;
    std::ostream& err;
    std::string script;  // the text of the script file, read whole before anything started
    // Adds every command of `hunt run` to a runner.
    std::function<void(ScriptRunner&)> addScriptCommands;
    // Hands over the log lines held so far; a front end calls it once its own sink is attached.
    std::function<void()> logAttached;
    // --record: opens the recording and sets `recorder`, once the session is accepted (a script checked
    // whole) and before its first frame; false, said on `err` already, when it cannot be opened.
    std::function<bool(PlaySession&)> startRecording;
    // What the front end does on the player's behalf between frames (background, foreground) goes to it,
    // and so does every script command; null when the session is not recorded.
    SessionRecorder* recorder = nullptr;
    // The script is a recording: it plays alone, without the player's input or the window's comings and
    // goings, which would make another session of it.
    bool replay = false;
    // --until: the script stops at this moment of real time and the window shows the scene as it was then,
    // to look round in; `listWhatIsLeft` prints what the scene held.
    std::optional<double> until;
    std::function<void(ScriptRunner&)> listWhatIsLeft;
};

class PlayFrontEnd {
  public:
    virtual ~PlayFrontEnd() = default;
    // Opens the window before anything of the game starts; returns why it could not (one line).
    virtual std::optional<std::string> open(const PlayOptions& options) = 0;
    // Plays the session in the open window until it ends, in order (quit hooks, store flush); returns the
    // exit code (kExitUsage when a script is refused or stops at a line).
    virtual int play(PlaySession& session) = 0;
};

}  // namespace hunt::app
