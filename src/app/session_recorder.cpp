/*
 * Writes a session as lines of text for a later replay: a header, then the frames, widget uses and
 * commands in the order they happened. Except for frame lines, these go through between, which
 * first writes any change in the controls since hands_ was last read. While a recorded command
 * runs, passThrough_ keeps its frames out, because replaying the command runs them again. The
 * first failure stays in failed_, stops further writing and is handed back by finish.
 */
#include "app/session_recorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <unistd.h>

#include "platform/compat.h"
#include "platform/engine.h"
#include "platform/engine/file_io.h"

namespace hunt::app {

namespace {

// A slider's value as the shortest text that reads back, through `slide`'s double, as the same float.
std::string sliderValue(float v) {
    char buf[32];
    // The float is widened before it is printed, so 0.5f gives "0.5" but 0.1f gives the longer
    // "0.10000000149011612".
    const auto [ptr, ec] = compat::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
    return ec == std::errc{} ? std::string(buf, ptr) : "0";
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::string& path, const RecordingHeader& header,
                                                       std::string& error) {
    int fd = -1;
    if (auto failure = openOutputStream(path, fd)) {
        // When the opening itself failed, the system's reason replaces the general wording; other
        // refusals keep their own words.
        error = "--record '" + path + "': cannot write the recording there: " +
                (failure->what == "it cannot be opened" ? std::strerror(failure->error) : failure->what);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        // The message is built before the close, which could change errno. The descriptor is still
        // ours to close, since fdopen did not take it over.
        error = "--record '" + path + "': cannot write the recording there: " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(file, path, header.realtime));
    recorder->write(writeRecordingHeader(header));
    // fwrite may only fill a buffer; flushing now lets a full disk refuse the recording before the
    // session goes on.
    recorder->flush();
    if (!recorder->failed_.empty()) {
        error = recorder->failed_;
        return nullptr;
    }
    return recorder;
}

SessionRecorder::SessionRecorder(std::FILE* file, std::string path, bool realtime)
    : file_(file), path_(std::move(path)), realtime_(realtime) {}

SessionRecorder::~SessionRecorder() {
    // Unsubscribes only if this recorder is still the observer, so one set later is left in place.
    if (engine_ && engine_->sessionObserver() == this) engine_->setSessionObserver(nullptr);
    if (file_) std::fclose(file_);
}

// The controls as they stand now become the baseline: later lines hold only differences from it.
void SessionRecorder::attach(Engine& engine) {
    engine_ = &engine;
    engine.setSessionObserver(this);
    hands_ = readHands(engine);
}

void SessionRecorder::write(const std::string& line) {
    // After a failure nothing more is added, so no later line can follow a gap.
    if (!file_ || !failed_.empty()) return;
    // A recording its own replay would refuse is no recording: it ends, whole lines only, at the most a
    // replay reads, and the run says so.
    if (written_ + line.size() > kMaxScriptBytes) {
        failed_ = "--record '" + path_ + "': the recording reached " + std::to_string(kMaxScriptBytes >> 20) +
                  " MB, the most a replay reads, and ends there; the rest of the session is not in it";
        Log::warning("Recording: " + failed_.substr(failed_.find(": ") + 2));
        return;
    }
    // A file of exactly the limit is allowed: with 16777210 bytes written, a 6-byte line still
    // fits and a 7-byte one ends the recording.
    written_ += line.size();
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size())
        failed_ = "--record '" + path_ + "': the recording could not be written: " + std::strerror(errno);
}

void SessionRecorder::flush() {
    // An error that fwrite could not see, because the bytes were only buffered, shows up here.
    if (file_ && failed_.empty() && std::fflush(file_) != 0)
        failed_ = "--record '" + path_ + "': the recording could not be written: " + std::strerror(errno);
}

// Reads through engine_ without a check, so callers must make sure that an engine is attached.
void SessionRecorder::between(const std::string& line) {
    // What the hands did before this line goes first, so that the replay meets the line in the same state.
    const HandsState now = readHands(*engine_);
    const InputChange change = inputChange(hands_, now);
    if (!change.empty()) {
        std::string input = "i";
        appendInput(input, change);
        write(input + "\n");
    }
    hands_ = now;
    write(line + "\n");
}

void SessionRecorder::frameStarting(std::int64_t ticks) {
    // Set before the early return below, because note relies on it even for frames that are not
    // written.
    inFrame_ = true;
    if (passThrough_ > 0) {
        if (realtime_ && !warnedFrames_) {
            warnedFrames_ = true;
            Log::warning(
                "Recording: a script command ran frames of its own; its replay runs them at the fixed "
                "step, not at the pace they had");
        }
        return;
    }
    std::string line = "f";
    // A negative duration is written as 0, and a long one is cut to the range's maximum.
    if (realtime_) line += " " + std::to_string(std::clamp<std::int64_t>(ticks, 0, kFrameNanoseconds.max));
    // The change in the controls goes on the frame's own line, with no separate "i" line; hands_
    // is brought up to date in frameEnded.
    appendInput(line, inputChange(hands_, readHands(*engine_)));
    write(line + "\n");
}

void SessionRecorder::frameEnded() {
    inFrame_ = false;
    // Read again after the frame, so that a change made during it is not written later as new
    // input.
    hands_ = readHands(*engine_);
    flush();
}

void SessionRecorder::used(const Component& widget, const Component* named, const std::string& line) {
    if (!listening()) return;
    // The content gives each widget a name of its own; one that shares it would replay on the other.
    if (named != &widget)
        Log::warning("Recording: '" + widget.gameObject().name() +
                     "' is not the first active widget of its name; its replay reaches that one");
    between(line);
}

void SessionRecorder::buttonClicked(Button& button) {
    const std::string& name = button.gameObject().name();
    // The lookup by name is the one a replay would make. When not listening it is skipped, and
    // used returns before it looks at the null.
    used(button, listening() ? activeButton(*engine_, name) : nullptr, "press " + name);
}

void SessionRecorder::sliderMoved(Slider& slider, float value) {
    const std::string& name = slider.gameObject().name();
    used(slider, listening() ? activeSlider(*engine_, name) : nullptr,
         "slide " + name + " " + sliderValue(value));
}

void SessionRecorder::triggerTapped(EventTrigger& trigger) {
    const std::string& name = trigger.gameObject().name();
    used(trigger, listening() ? tappable(*engine_, name) : nullptr, "tap " + name);
}

void SessionRecorder::note(std::string_view command) {
    // A note that comes in the middle of a frame is dropped.
    if (!engine_ || inFrame_) return;
    between(std::string(command));
    flush();
}

void SessionRecorder::commandStarting(const ScriptCommand& c, const ScriptArg& arg) {
    if (!engine_) return;
    std::string line = c.name;
    // For TwoNumbers the text is the argument as written, so `90 -10` needs nothing added.
    if (!c.text.empty()) line += " " + c.text;
    // `slide`'s kind keeps only the name in the text; the number goes back after it.
    if (arg.kind() == ScriptArg::Kind::NameAndNumber) {
        char buf[32];
        const auto [ptr, ec] = compat::to_chars(buf, buf + sizeof buf, c.number);
        line += " " + (ec == std::errc{} ? std::string(buf, ptr) : std::string("0"));
    }
    between(line);
    // Flushed before it runs: `crash` ends the process in the middle of it.
    flush();
    // A count rather than a flag: if a command starts inside another it goes 1, 2, 1, and frames
    // stay out until the outer one ends. Each start therefore needs its commandEnded.
    ++passThrough_;
}

void SessionRecorder::commandEnded(const ScriptCommand&) {
    if (!engine_) return;
    --passThrough_;
    // What the command did to the controls becomes the baseline, or the next line would record it
    // a second time.
    hands_ = readHands(*engine_);
}

// Leaves passThrough_ alone, as the command did not run and no commandEnded is needed.
void SessionRecorder::commandRefused(const std::string& line) {
    if (!engine_) return;
    between(line);
    flush();
}

std::optional<std::string> SessionRecorder::finish() {
    flush();
    // fclose stands first in the condition so that the file is closed even after an earlier
    // failure, whose message is then kept.
    if (file_ && std::fclose(file_) != 0 && failed_.empty())
        failed_ = "--record '" + path_ + "': the recording could not be written: " + std::strerror(errno);
    // With the pointer cleared, neither the destructor nor a second finish closes the file again,
    // and write ignores late lines.
    file_ = nullptr;
    if (engine_ && engine_->sessionObserver() == this) engine_->setSessionObserver(nullptr);
    if (failed_.empty()) return std::nullopt;
    return failed_;
}

}  // namespace hunt::app
