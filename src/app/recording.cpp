/*
 * Turns a played session into text and back. While recording, readHands takes a snapshot of the
 * controls, inputChange reduces two snapshots to their difference and appendInput writes it; on
 * replay, parseFrame and parseInput rebuild the difference and applyInput puts it on the live
 * player. The header follows a similar path: sessionHeader collects the settings and the store,
 * writeRecordingHeader prints them, readRecordingHeader reads them back and prepareDataDir lays
 * out the files a replay starts from. Both directions share the same name tables, so a changed
 * name or bit changes the format for writer and reader together.
 */
#include "app/recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ad_options.h"
#include "app/options.h"
#include "app/player_kit.h"
#include "platform/compat.h"
#include "platform/consent/simulated_consent.h"
#include "platform/engine/file_io.h"
#include "platform/engine/prefs_format.h"
#include "platform/kit.h"
#include "platform/touch.h"

namespace hunt::app {

namespace {

// The axis is read in readHands and set in applyInput; both must use the same name or a replayed
// scroll goes elsewhere.
constexpr const char* kScrollAxis = "Mouse Scroll Wheel";

// Ties a word of the text to one bit. The bits in kHolds are HandsState's and those in kPresses
// are InputMap's, so a bit from one table means nothing in the other's mask.
struct Word {
    const char* name;
    std::uint8_t bit;
};
// The held controls and the presses, by the names a recording gives them.
constexpr std::array<Word, 6> kHolds{{{"sprint", HandsState::kSprint},
                                      {"aim", HandsState::kAim},
                                      {"lean-left", HandsState::kLeanLeft},
                                      {"lean-right", HandsState::kLeanRight},
                                      {"trigger", HandsState::kTrigger},
                                      {"toggle", HandsState::kToggle}}};
// appendInput writes names in table order, while parseInput accepts them in any order.
constexpr std::array<Word, 7> kPresses{{{"camera", InputMap::kToggleCamera},
                                        {"fire", InputMap::kFire},
                                        {"reload", InputMap::kReload},
                                        {"jump", InputMap::kJump},
                                        {"crouch", InputMap::kCrouch},
                                        {"prone", InputMap::kProne},
                                        {"use", InputMap::kUse}}};

// These ranges are applied in parseInput, which refuses a number outside them; they also supply
// the wording of its error messages.
constexpr ScriptBounds kStick{-1.0, 1.0};
constexpr ScriptBounds kYaw{-1e6, 1e6};
constexpr ScriptBounds kPitch{-180.0, 180.0};
constexpr ScriptBounds kScroll{-1e6, 1e6};

// The complement is computed as an int, so it is cast back to eight bits before masking.
void setBit(std::uint8_t& bits, std::uint8_t bit, bool on) {
    bits = on ? bits | bit : bits & static_cast<std::uint8_t>(~bit);
}

// The words are views into `text`, which must stay alive while they are used. Runs of blanks yield
// no empty words, and blank text yields an empty list.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = text.find_first_not_of(" \t", at);
        if (from == std::string_view::npos) break;
        // The last word has no blank after it, so the search returns npos; the minimum turns that
        // into the end of the text.
        const std::size_t to = std::min(text.find_first_of(" \t", from), text.size());
        words.push_back(text.substr(from, to - from));
        at = to;
    }
    return words;
}

// The whole word must be a finite number inside the bounds: "1.5x" fails because the conversion
// stops before the end. `out` is written only on success.
bool readFloat(std::string_view word, ScriptBounds bounds, float& out) {
    float v = 0.f;
    const auto [ptr, ec] = compat::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc{} || ptr != word.data() + word.size() || !std::isfinite(v)) return false;
    if (!bounds.contains(v)) return false;
    out = v;
    return true;
}

// The stream's default six digits apply, so the yaw range reads "from -1e+06 to 1e+06".
std::string range(ScriptBounds b) {
    std::ostringstream out;
    out << "from " << b.min << " to " << b.max;
    return out.str();
}

// Unknown is absent because sessionHeader writes no line for that status.
constexpr std::initializer_list<const char*> kStoredConsent = {"NotRequired", "Required", "Obtained"};

}  // namespace

// ---------------------------------------------------------------- the player's hands

std::string exactNumber(float v) {
    // A replay is only as exact as this text, which readFloat later turns back into a float. If
    // the conversion fails the result is "0", which still parses as a number.
    char buf[32];
    const auto [ptr, ec] = compat::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, ptr) : "0";
}

// Takes the snapshot that inputChange compares. Without a player it returns the default state with
// `present` false. A non-null `control` promises that the input map and the look controller exist,
// which is why they are used below without a check of their own.
HandsState readHands(const Engine& engine) {
    HandsState h;
    const PlayerKit kit = playerKit(engine);
    if (!kit.control) return h;
    const InputMap& in = *kit.input;
    h.present = true;
    h.moveX = in.moveX;
    h.moveY = in.moveY;
    setBit(h.holds, HandsState::kSprint, in.sprintHold);
    setBit(h.holds, HandsState::kAim, in.zoomHold);
    setBit(h.holds, HandsState::kLeanLeft, in.leanLeftHold);
    setBit(h.holds, HandsState::kLeanRight, in.leanRightHold);
    setBit(h.holds, HandsState::kTrigger, in.fireHold);
    setBit(h.holds, HandsState::kToggle, in.toggleCameraHeld());
    // The presses waiting in the input map are read, not consumed, so one still waiting can show
    // up in two snapshots; inputChange filters out the repeat.
    h.presses = in.pendingPresses();
    h.yaw = kit.look->rotationX;
    h.pitch = kit.look->rotationY;
    h.scroll = TouchAxes::GetAxis(kScrollAxis);
    return h;
}

// Computes what must be applied to go from `before` to `now`. Without a player now, the change is
// empty. Values are compared exactly, with no tolerance, so even the smallest movement of the
// stick or the view is recorded.
InputChange inputChange(const HandsState& before, const HandsState& now) {
    InputChange c;
    if (!now.present) return c;
    // Keeps presses that are new since the last snapshot; one pending in both is not recorded
    // again.
    c.presses = static_cast<std::uint8_t>(now.presses & ~before.presses);
    // A press holds its control as it is applied (the trigger, the camera toggle): what the holds must say
    // is measured from there.
    std::uint8_t holds = before.holds;
    if (c.presses & InputMap::kFire) holds |= HandsState::kTrigger;
    if (c.presses & InputMap::kToggleCamera) holds |= HandsState::kToggle;
    // Example: fire is pressed with the trigger up before. The press already implies a held
    // trigger, so if it is still held the two sides match and the line says just "fire". If it is
    // up again, the bits differ and the line becomes "fire -trigger".
    c.holdsGiven = static_cast<std::uint8_t>(holds ^ now.holds);
    // Masked so that `holds` has no bit outside `holdsGiven`: a set bit means the control goes
    // down, a given but unset one means it is let go.
    c.holds = static_cast<std::uint8_t>(now.holds & c.holdsGiven);
    // A pair is recorded whole even if one half changed, because the text form of a move or a look
    // needs both numbers.
    if (now.moveX != before.moveX || now.moveY != before.moveY) c.move = Vec2{now.moveX, now.moveY};
    if (now.yaw != before.yaw || now.pitch != before.pitch) c.look = Vec2{now.yaw, now.pitch};
    if (now.scroll != before.scroll) c.scroll = now.scroll;
    return c;
}

// Applies one frame's change to the live player and returns the reason when it cannot. An empty
// change succeeds even without a player, so stretches of a recording with no player in the scene
// replay without error.
std::optional<std::string> applyInput(Engine& engine, const InputChange& c) {
    if (c.empty()) return std::nullopt;
    const PlayerKit kit = playerKit(engine);
    if (!kit.control)
        return std::string(
            "there is no player here to take the recorded input (the replay went another way)");
    InputMap& in = *kit.input;
    // Presses go before holds, the order inputChange assumes. In "fire -trigger" the press puts
    // the trigger down and the hold then lifts it; the other way round the trigger would stay
    // down.
    if (c.presses & InputMap::kToggleCamera) in.pressToggleCamera();
    if (c.presses & InputMap::kFire) in.pressFire();
    if (c.presses & InputMap::kReload) in.pressReload();
    if (c.presses & InputMap::kJump) in.pressJump();
    if (c.presses & InputMap::kCrouch) in.pressCrouch();
    if (c.presses & InputMap::kProne) in.pressProne();
    if (c.presses & InputMap::kUse) in.pressUse();
    // A control the change does not mention keeps its current state.
    const auto hold = [&c](std::uint8_t bit, bool& field) {
        if (c.holdsGiven & bit) field = (c.holds & bit) != 0;
    };
    hold(HandsState::kSprint, in.sprintHold);
    hold(HandsState::kAim, in.zoomHold);
    hold(HandsState::kLeanLeft, in.leanLeftHold);
    hold(HandsState::kLeanRight, in.leanRightHold);
    hold(HandsState::kTrigger, in.fireHold);
    // The camera toggle is driven through methods instead of a plain flag. It is pressed only when
    // not held yet, so a toggle already down, perhaps from a press in this same change, is not
    // pressed twice.
    if (c.holdsGiven & HandsState::kToggle) {
        if (c.holds & HandsState::kToggle) {
            if (!in.toggleCameraHeld()) in.pressToggleCamera();
        } else {
            in.releaseToggleCamera();
        }
    }
    if (c.move) {
        in.moveX = c.move->x;
        in.moveY = c.move->y;
    }
    if (c.look) {
        kit.look->rotationX = c.look->x;
        kit.look->rotationY = c.look->y;
    }
    if (c.scroll) TouchAxes::SetAxis(kScrollAxis, *c.scroll);
    return std::nullopt;
}

// Appends to a line the caller has begun: each item brings its own leading space, and an empty
// change adds nothing. What is written here must stay readable by parseInput.
void appendInput(std::string& line, const InputChange& c) {
    for (const Word& w : kPresses) {
        if (c.presses & w.bit) line.append(" ").append(w.name);
    }
    for (const Word& w : kHolds) {
        if (c.holdsGiven & w.bit) line.append((c.holds & w.bit) ? " +" : " -").append(w.name);
    }
    if (c.move) line += " m " + exactNumber(c.move->x) + " " + exactNumber(c.move->y);
    if (c.look) line += " l " + exactNumber(c.look->x) + " " + exactNumber(c.look->y);
    if (c.scroll) line += " s " + exactNumber(*c.scroll);
}

// Reads the items of one frame and returns the first problem found. `out` is reset at the start
// and filled as words are read, so after an error it may hold part of the line and must not be
// applied. Blank text gives an empty change.
std::optional<std::string> parseInput(std::string_view text, InputChange& out) {
    out = {};
    const std::vector<std::string_view> words = splitWords(text);
    // Reads the numbers that follow an item and leaves `i` on the last one, so the loop's own
    // increment moves to the next item. `bounds` and `into` advance together and must have the
    // same length.
    const auto numbers = [&words](std::size_t& i, std::initializer_list<ScriptBounds> bounds,
                                  std::initializer_list<float*> into) -> std::optional<std::string> {
        const std::string_view item = words[i];
        auto b = bounds.begin();
        for (float* target : into) {
            ++i;
            // For "m 0.5" the words run out, and the message ends after the range; for "m 0.5 3"
            // it also says "got '3'".
            if (i >= words.size() || !readFloat(words[i], *b, *target))
                return "'" + std::string(item) + "' needs " + (into.size() == 1 ? "a number " : "numbers ") +
                       range(*b) + (i < words.size() ? ", got '" + std::string(words[i]) + "'" : "");
            ++b;
        }
        return std::nullopt;
    };
    bool seen[3] = {false, false, false};  // m, l, s
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view w = words[i];
        // Refuses a second m, l or s in one frame. Presses and holds need no such flags, since
        // their bit in `out` shows that they were given.
        const auto once = [&](int k) -> std::optional<std::string> {
            if (seen[k]) return "'" + std::string(w) + "' is given twice";
            seen[k] = true;
            return std::nullopt;
        };
        if (w == "m" || w == "l" || w == "s") {
            const int k = w == "m" ? 0 : w == "l" ? 1 : 2;
            if (auto twice = once(k)) return twice;
            Vec2 pair{0.f};
            float axis = 0.f;
            std::optional<std::string> bad;
            if (k == 0) bad = numbers(i, {kStick, kStick}, {&pair.x, &pair.y});
            if (k == 1) bad = numbers(i, {kYaw, kPitch}, {&pair.x, &pair.y});
            if (k == 2) bad = numbers(i, {kScroll}, {&axis});
            if (bad) return bad;
            if (k == 0) out.move = pair;
            if (k == 1) out.look = pair;
            if (k == 2) out.scroll = axis;
            continue;
        }
        // A lone "+" or "-" names no control, so it falls through to the press table and is
        // refused there as unknown input.
        if (w.size() > 1 && (w.front() == '+' || w.front() == '-')) {
            const std::string_view name = w.substr(1);
            const Word* hold = nullptr;
            for (const Word& h : kHolds)
                if (name == h.name) hold = &h;
            if (!hold) return "no control to hold named '" + std::string(name) + "'";
            // The check is on the control, not the sign, so "+aim -aim" is refused just like "+aim
            // +aim".
            if (out.holdsGiven & hold->bit) return "'" + std::string(name) + "' is given twice";
            out.holdsGiven |= hold->bit;
            setBit(out.holds, hold->bit, w.front() == '+');
            continue;
        }
        const Word* press = nullptr;
        for (const Word& p : kPresses)
            if (w == p.name) press = &p;
        if (!press) return "unknown input '" + std::string(w) + "'";
        if (out.presses & press->bit) return "'" + std::string(w) + "' is given twice";
        out.presses |= press->bit;
    }
    return std::nullopt;
}

// Splits a frame line into its duration, if the recording is timed, and its input, which goes to
// parseInput. A timed frame must have the duration even when nothing was pressed; an untimed frame
// must not have one.
std::optional<std::string> parseFrame(std::string_view text, bool timed, RecordedFrame& out) {
    out = {};
    std::string_view rest = text;
    const std::size_t from = rest.find_first_not_of(" \t");
    rest = from == std::string_view::npos ? std::string_view{} : rest.substr(from);
    const std::string_view first = rest.substr(0, rest.find_first_of(" \t"));
    // Only the first character decides. An untimed "-5" therefore does not count as a duration and
    // goes to parseInput, which refuses it as a hold of an unknown control "5".
    const bool number = !first.empty() && (std::isdigit(static_cast<unsigned char>(first.front())) != 0);
    if (timed) {
        std::int64_t ns = 0;
        const auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), ns);
        // Comparing the end pointer refuses words such as "12ms", where the conversion succeeds
        // but leaves characters over.
        if (!number || ec != std::errc{} || ptr != first.data() + first.size() ||
            ns < kFrameNanoseconds.min || ns > kFrameNanoseconds.max)
            return "a frame of a recording at the wall clock's pace starts with its duration, a whole number "
                   "of "
                   "nanoseconds " +
                   range(kFrameNanoseconds) + (first.empty() ? "" : ", got '" + std::string(first) + "'");
        out.nanoseconds = ns;
        rest = rest.substr(first.size());
    } else if (number) {
        return std::string(
            "a frame's duration belongs only in a recording made at the wall clock's pace (its header "
            "says realtime)");
    }
    return parseInput(rest, out.input);
}

// ---------------------------------------------------------------- the header

namespace {

using HeaderParse = std::optional<std::string> (*)(std::string_view, RecordingHeader&);

// The header's own lines; the game options' lines come from their table (app/game_options.h), between the
// `recording` line and these.
struct HeaderLine {
    const char* name;
    bool takesValue;
    // Null for the `recording` line, which readRecordingHeader handles itself.
    HeaderParse parse;
};

// The `recording` entry must stay at index 0: headerWords puts that one first and the others after
// the game options.
const std::array<HeaderLine, 3>& ownHeaderLines() {
    static const std::array<HeaderLine, 3> lines{{
        {"recording", true, nullptr},  // read first, on its own
        {"store-at-start", true,
         [](std::string_view t, RecordingHeader& h) -> std::optional<std::string> {
             prefs_format::Values values;
             const prefs_format::ParseResult result = prefs_format::parse(t, values);
             if (!result.error.empty()) return "the store at the start is not a store: " + result.error;
             // Parsed and written out again, so the header holds the store in the serialiser's own
             // form whatever the spacing of the line was.
             h.storeAtStart = prefs_format::serialise(values);
             return std::nullopt;
         }},
        {"stored-consent", true,
         [](std::string_view t, RecordingHeader& h) -> std::optional<std::string> {
             if (std::find(kStoredConsent.begin(), kStoredConsent.end(), t) == kStoredConsent.end())
                 return "expected NotRequired, Required or Obtained, got " + options::quoted(t);
             h.storedConsent = std::string(t);
             return std::nullopt;
         }},
    }};
    return lines;
}

// Returns null for a word that is not one of the header's own, which sends knownHeaderLine on to
// the game options.
const HeaderLine* ownHeaderLine(std::string_view name) {
    for (const HeaderLine& l : ownHeaderLines())
        if (name == l.name) return &l;
    return nullptr;
}

// A header line's word, whether it takes a value, and its reader: the header's own or a game option's.
struct KnownLine {
    bool takesValue;
    // Empty for `recording`, whose table entry has no parser; the caller must refuse a second such
    // line before calling this.
    std::function<std::optional<std::string>(std::string_view, RecordingHeader&)> read;
};

// The header's own words win over game options of the same name. An empty result means the word
// belongs to neither, which readRecordingHeader takes as the end of the header.
std::optional<KnownLine> knownHeaderLine(const std::string& name) {
    if (const HeaderLine* own = ownHeaderLine(name)) return KnownLine{own->takesValue, own->parse};
    const GameOption* option = headerOption(name);
    if (!option) return std::nullopt;
    return KnownLine{!option->valueName.empty(), [option](std::string_view t, RecordingHeader& h) {
                         return readHeaderValue(*option, t, h);
                     }};
}

}  // namespace

std::string_view huntVersion() {
    return HUNT_VERSION;
}

// Lists the words with `recording` first, then the game options, then the remaining lines of the
// header. Options without a word are left out, and a word shared by several options appears once.
std::vector<std::string> headerWords() {
    std::vector<std::string> words{ownHeaderLines()[0].name};
    for (const GameOption& o : gameOptions()) {
        if (!o.word.empty() && std::find(words.begin(), words.end(), o.word) == words.end())
            words.emplace_back(o.word);
    }
    for (std::size_t i = 1; i < ownHeaderLines().size(); ++i)
        words.emplace_back(ownHeaderLines()[i].name);
    return words;
}

// Produces the header as lines that readRecordingHeader accepts. The `recording` line must come
// before any other setting, because the reader decides by the first line that is neither blank nor
// a comment; the `#` line above it is skipped.
std::string writeRecordingHeader(const RecordingHeader& h) {
    std::string out;
    out +=
        "# A session of Hunt: `hunt run FILE` replays it, `hunt play --script FILE` shows it in a window.\n";
    out += "recording hunt " + h.version + "\n";
    writeGameOptions(h, out);
    // The store's own text on one line: JSON takes a space where the file breaks a line and indents, and
    // '#' is only ever inside a string there.
    const std::string text = h.storeAtStart.empty() ? prefs_format::serialise({}) : h.storeAtStart;
    std::string store;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            while (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
            store += ' ';
        } else {
            store += c == '#' ? std::string("\\u0023") : std::string(1, c);
        }
    }
    out += "store-at-start " + trimBlanks(store) + "\n";
    if (h.storedConsent) out += "stored-consent " + *h.storedConsent + "\n";
    return out;
}

// Describes the running session so that it can be started again. The store is copied as it stands
// at the call, so the call has to come before the first frame changes it.
RecordingHeader sessionHeader(Engine& engine, AdServices& services, const GameSettings& settings) {
    RecordingHeader h;
    // The cast assigns just the settings part of the header; the lines below then replace what
    // must come from the running engine and services, such as the seed actually in use.
    static_cast<GameSettings&>(h) = settings;
    h.version = huntVersion();
    h.seed = engine.config().seed;
    h.realtime = engine.config().realtime;
    h.openUrls = false;
    h.ads.adSchedule.clear();
    // The schedule travels as text taken from the services, so the copied `adSchedule` setting is
    // cleared.
    h.ads.adScheduleText = services.scheduleText();
    h.ads.analyticsOut.clear();
    h.storeAtStart = prefs_format::serialise(engine.prefs().values());
    // A decision found in the data directory; one given by `--consent obtained` replays from the header.
    const std::vector<std::string>& consent = settings.ads.consent;
    const bool given = std::find(consent.begin(), consent.end(), "obtained") != consent.end();
    const ConsentStatus status = services.consent().status();
    if (!given && status != ConsentStatus::Unknown) h.storedConsent = std::string(consentStatusName(status));
    return h;
}

// Lays out the store and consent files a replay starts from and returns the reason when it cannot.
// Both names are checked before either file is written, so a refusal because of one leaves the
// other unwritten.
std::optional<std::string> prepareDataDir(const RecordingHeader& header,
                                          const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    const std::string where = "--data-dir " + options::quoted(dataDir.string());
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return where + ": cannot make the directory: " + ec.message();
    const fs::path store = dataDir / Engine::kStoreFileName;
    const fs::path consent = dataDir / SimulatedConsent::kStoreFileName;
    for (const fs::path& p : {store, consent}) {
        // symlink_status does not follow links, so even a link whose target is gone counts as
        // present and is left alone.
        if (fs::exists(fs::symlink_status(p, ec)))
            return where + ": it holds " + p.filename().string() +
                   " already, which replaying a recording would replace; give an empty directory, or none (a "
                   "replay plays in a fresh one)";
    }
    const auto put = [&where](const fs::path& file, const std::string& text) -> std::optional<std::string> {
        if (auto failure = writeFileAtomically(file, text))
            return where + ": cannot write " + file.filename().string() + ": " + failure->describe();
        return std::nullopt;
    };
    prefs_format::Values values;
    // No file for an empty store, as a first launch has none.
    if (prefs_format::parse(header.storeAtStart, values).error.empty() && !values.empty()) {
        if (auto bad = put(store, header.storeAtStart)) return bad;
    }
    // Without a stored decision no consent file is written, so the replay finds none, as the
    // recorded session did or as `--consent obtained` makes unnecessary.
    if (header.storedConsent) {
        if (auto bad = put(consent, nlohmann::json{{"consentStatus", *header.storedConsent}}.dump() + "\n"))
            return bad;
    }
    return std::nullopt;
}

// Reads the header off the front of a script and blanks it in place, leaving the input. For an
// ordinary script it returns no error, with `recording` false and the text unchanged. After an
// error, the header may be partly filled and the lines already read are blank.
std::optional<ScriptError> readRecordingHeader(std::string& script, bool& recording,
                                               RecordingHeader& header) {
    recording = false;
    header = RecordingHeader{};
    header.storeAtStart = prefs_format::serialise({});
    std::size_t at = 0;
    int number = 0;
    bool first = true;
    while (at < script.size()) {
        // A last line without a line break ends at the end of the text; `at` then moves past it
        // and the loop stops.
        const std::size_t end = std::min(script.find('\n', at), script.size());
        ++number;
        const std::string_view raw = std::string_view(script).substr(at, end - at);
        // Everything from '#' on is dropped before trimming, so comment lines come out empty and
        // are skipped, though still counted in `number`.
        const std::string line = trimBlanks(raw.substr(0, raw.find('#')));
        const std::size_t lineStart = at;
        at = end + 1;
        if (line.empty()) continue;
        const std::size_t space = line.find_first_of(" \t");
        const std::string name = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : trimBlanks(line.substr(space));
        if (first) {
            first = false;
            // The first line with content decides: any other word there means an ordinary script.
            if (name != "recording") return std::nullopt;
            recording = true;
            constexpr std::string_view kBy = "hunt ";
            if (value.rfind(kBy, 0) != 0 || value.size() == kBy.size())
                return ScriptError{number,
                                   "a recording starts with 'recording hunt VERSION', got '" + line + "'"};
            header.version = value.substr(kBy.size());
            // The version must match exactly; there is no notion of a compatible older or newer
            // one.
            if (header.version != HUNT_VERSION)
                return ScriptError{number, "this recording was made by Hunt " + header.version +
                                               ", and this is Hunt " HUNT_VERSION
                                               ", which replays only its own recordings"};
        } else {
            const std::optional<KnownLine> known = knownHeaderLine(name);
            // The line is left unblanked, so it is the first one the script still contains. From
            // here on, header words are no longer looked for.
            if (!known) break;  // the input starts here
            if (name == "recording")
                return ScriptError{number, "a recording has one 'recording' line, its first"};
            // Whether a value belongs here is checked before the reader runs, so readers of lines
            // that take a value do not get an empty one.
            if (known->takesValue && value.empty())
                return ScriptError{number, "'" + name + "' needs a value"};
            if (!known->takesValue && !value.empty())
                return ScriptError{number, "'" + name + "' takes no value"};
            if (auto bad = known->read(value, header)) return ScriptError{number, "'" + name + "': " + *bad};
        }
        // Blanked, keeping the line's number for the lines after it.
        for (std::size_t i = lineStart; i < end; ++i)
            script[i] = ' ';
    }
    return std::nullopt;
}

}  // namespace hunt::app
