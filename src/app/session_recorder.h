#pragma once
// `--record FILE`: writes the session as it is played, as a script that replays it (app/recording.h).
//
// The recorder watches the engine from outside. Between two frames it notes what the player did: the UI's
// widgets tell it of each press, drag and tap as it happens, the front end of each trip to the background and
// back, and the player's kit is compared with what the last frame left in it when the next frame starts, so
// that whatever reached the controls (a window's mouse and keys, the autopilot's hands, a script's `look` or
// `fire`) is written as the change it made, however it got there. Each frame is one line, with its real
// duration when the session runs at the wall clock's pace. A scripted session's commands that change the game
// some other way (`kill`, `teleport`, `spawn`, ...) or list it are written as they are; those that only
// drive the player, the frames or the window are not, since what they did is written already: the script
// runner's registry says which those are (ScriptRunner::addDrivingCommand), and does not tell the recorder
// of them.
//
// The file is written as the session goes and flushed at the end of every frame, so a session that crashes
// leaves its recording up to its last frame. It never grows past kMaxScriptBytes, the most a replay reads: a
// session longer than that (hours at the wall clock's pace) is recorded up to there, and the run fails
// saying so. A pipe that nothing reads is refused when the recording opens, rather than waited for.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/recording.h"
#include "app/script_runner.h"
#include "platform/engine/session_observer.h"

namespace hunt::app {

class SessionRecorder : public SessionObserver, public ScriptObserver {
  public:
    // Opens (or empties) `path` and writes the header; null with the reason in `error`. Called only once the
    // session has been accepted, so that a refused run leaves the file as it was.
    static std::unique_ptr<SessionRecorder> open(const std::string& path, const RecordingHeader& header,
                                                 std::string& error);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Starts watching the engine, before its first frame; stops when this object goes.
    void attach(Engine& engine);
    // A command the front end gives between frames on the player's behalf: "background", "foreground".
    void note(std::string_view command);
    // Closes the file; the reason when something could not be written.
    std::optional<std::string> finish();

    void frameStarting(std::int64_t ticks) override;
    void frameEnded() override;
    void buttonClicked(Button& button) override;
    void sliderMoved(Slider& slider, float value) override;
    void triggerTapped(EventTrigger& trigger) override;
    void commandStarting(const ScriptCommand& command, const ScriptArg& arg) override;
    void commandEnded(const ScriptCommand& command) override;
    void commandRefused(const std::string& line) override;

  private:
    SessionRecorder(std::FILE* file, std::string path, bool realtime);
    // A line between frames, after the input changes made before it.
    void between(const std::string& line);
    // A widget the player used, and the one its name reaches (`line`'s command finds that one).
    void used(const Component& widget, const Component* named, const std::string& line);
    void write(const std::string& line);
    void flush();
    bool listening() const { return engine_ && !inFrame_ && passThrough_ == 0; }

    std::FILE* file_;
    std::string path_;
    bool realtime_;
    Engine* engine_ = nullptr;
    HandsState hands_;  // as the last frame left them, or as the last line written between frames said
    bool inFrame_ = false;
    int passThrough_ = 0;  // a script command written as it is runs: what it does replays with it
    bool warnedFrames_ = false;
    std::string failed_;  // the first write that failed
    std::size_t written_ = 0;
};

}  // namespace hunt::app
