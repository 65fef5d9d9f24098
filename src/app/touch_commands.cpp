/*
 * Turns the words after `touch` into a TouchLine, hands it to the TouchScreen the command was
 * registered with, or prints that screen's listing when no words follow. The headless screen
 * passes a finger to its TouchControls with a context worked out at that moment, then gives the
 * resulting intent to the player straight away. The engine's presenter hook runs the same
 * hand-over between frames, so a finger that stays down goes on driving. The last intent handed
 * over is kept, because the next one is applied against it.
 */
#include "app/touch_commands.h"

#include <charconv>
#include <cmath>

#include "app/listing_format.h"
#include "platform/compat.h"

namespace hunt::app {

namespace {

constexpr const char* kForms = "'touch' takes down ID X Y, move ID X Y, up ID, or nothing (the listing)";
// Far enough off any screen for a finger that slid past its edge; ids as whole numbers a script can write.
constexpr ScriptBounds kPlace{-100000.0, 100000.0};
constexpr ScriptBounds kId{0.0, 1e9};

// Splits on runs of blanks and tabs, so leading, trailing or doubled ones yield no empty words.
// The pieces are views into `text` and last only as long as its characters do.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = text.find_first_not_of(" \t", at);
        if (from == std::string_view::npos) break;
        const std::size_t to = std::min(text.find_first_of(" \t", from), text.size());
        out.push_back(text.substr(from, to - from));
        at = to;
    }
    return out;
}

// Accepts a word only if the number uses it up to its last character and lies within the bounds:
// `12` passes, `12x` does not. On refusal `out` keeps its old value.
bool readNumber(std::string_view word, ScriptBounds bounds, double& out) {
    double v = 0.0;
    const auto [ptr, ec] = compat::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc{} || ptr != word.data() + word.size() || !std::isfinite(v) || !bounds.contains(v))
        return false;
    out = v;
    return true;
}

std::string_view roleName(TouchControls::Role r) {
    switch (r) {
        case TouchControls::Role::Ui: return "ui";
        case TouchControls::Role::Stick: return "stick";
        case TouchControls::Role::Look: return "look";
        case TouchControls::Role::Button: return "button";
        case TouchControls::Role::Pinch: return "pinch";
        case TouchControls::Role::Ignored: return "ignored";
    }
    return "?";
}

std::string point(Vec2 p) {
    return "(" + fixed(p.x, 0) + ", " + fixed(p.y, 0) + ")";
}

}  // namespace

// Empty text comes back as List, the default kind, because `out` is reset first. Bad coordinates
// are found after the id and kind have been stored, so use `out` only when no reason is returned.
std::optional<std::string> parseTouchLine(std::string_view text, TouchLine& out) {
    const std::vector<std::string_view> w = words(text);
    out = TouchLine{};
    if (w.empty()) return std::nullopt;
    const bool place = w[0] == "down" || w[0] == "move";
    if (!place && w[0] != "up") return std::string(kForms) + ", got '" + std::string(text) + "'";
    // `down 1 960 540` makes four words and `up 1` two; a surplus word is refused rather than
    // ignored.
    if (w.size() != (place ? 4u : 2u)) return std::string(kForms) + ", got '" + std::string(text) + "'";
    double id = 0.0;
    // A fraction is refused rather than rounded, so 2.5 cannot end up naming finger 2.
    if (!readNumber(w[1], kId, id) || id != std::floor(id))
        return "'touch " + std::string(w[0]) +
               "': the finger's id is a whole number from 0 to 1000000000, got '" + std::string(w[1]) + "'";
    out.id = static_cast<std::int64_t>(id);
    out.kind = w[0] == "down"   ? TouchLine::Kind::Down
               : w[0] == "move" ? TouchLine::Kind::Move
                                : TouchLine::Kind::Up;
    if (!place) return std::nullopt;
    double x = 0.0;
    double y = 0.0;
    if (!readNumber(w[2], kPlace, x) || !readNumber(w[3], kPlace, y))
        return "'touch " + std::string(w[0]) + "': X and Y are canvas units from -100000 to 100000, got '" +
               std::string(w[2]) + " " + std::string(w[3]) + "'";
    out.at = Vec2{static_cast<float>(x), static_cast<float>(y)};
    return std::nullopt;
}

std::vector<std::string> touchListing(const TouchControls& controls, const TouchContext& context) {
    std::vector<std::string> lines;
    lines.push_back(std::string("controls ") + (controls.shown(context) ? "shown" : "hidden") + ", " +
                    (context.inPlay ? "in play" : "not in play") + ", " +
                    (context.thirdPerson ? "third person" : "first person"));
    if (controls.stickHeld()) {
        const Vec2 v = controls.stickValue();
        lines.push_back("stick " + fixed(v.x, 2) + " " + fixed(v.y, 2) + " from " +
                        point(controls.stickBase()) + (controls.sprinting() ? ", sprinting" : ""));
    } else {
        lines.push_back("stick at rest");
    }
    std::string held;
    for (const TouchButtonPlace& b : controls.layout().buttons)
        if (controls.pressed(b.button)) held += " " + std::string(b.name);
    if (controls.pinching()) held += " pinch";
    // The toggle gets its own word only when something other than the Camera button holds it, so
    // that a pressed Camera button is not reported twice.
    if (controls.holdingToggle() && !controls.pressed(TouchButton::Camera)) held += " toggle";
    lines.push_back("held:" + (held.empty() ? std::string(" nothing") : held));
    for (const TouchControls::Finger& f : controls.fingers()) {
        std::string line =
            "finger " + std::to_string(f.id) + " " + std::string(roleName(f.role)) + " at " + point(f.at);
        if (f.role == TouchControls::Role::Button)
            line += " on " + std::string(controls.layout().place(f.button).name);
        if (const GameObject* w = f.widget.get()) line += " on " + w->name();
        if (const Slider* s = f.slider.get()) line += " on " + s->gameObject().name();
        lines.push_back(line);
    }
    return lines;
}

void addTouchCommands(ScriptRunner& runner, TouchScreen& screen) {
    // The handlers keep references, so the runner and the screen must outlive the command's
    // registration.
    runner.addDrivingCommand(
        "touch", ScriptArg::OptionalName,
        [&runner, &screen](const ScriptCommand& c) -> std::optional<std::string> {
            TouchLine line;
            if (auto bad = parseTouchLine(c.text, line)) return bad;
            if (line.kind != TouchLine::Kind::List) {
                screen.finger(line);
                return std::nullopt;
            }
            for (const std::string& l : screen.listing())
                runner.print("touch", l);
            return std::nullopt;
        },
        [](const ScriptCommand& c) -> std::optional<std::string> {
            // Parses into a line that is then dropped, which reports a malformed command without
            // moving a finger.
            TouchLine line;
            return parseTouchLine(c.text, line);
        });
    // A recording holds what the fingers did, never the fingers.
    runner.keepOutOfReplays("touch", "drives the touch controls as the player's fingers would");
}

// ---------------------------------------------------------------- headless

HeadlessTouch::HeadlessTouch(Engine& engine, std::function<bool()> adCovers)
    : engine_(engine), adCovers_(std::move(adCovers)) {
    controls_.setCanvas({UiLayout::kReferenceWidth, UiLayout::kReferenceHeight});
    // The hook holds a bare `this`, which is why the destructor has to take it out again: a later
    // frame would otherwise call into a dead object.
    engine_.setPresenter([this] { betweenFrames(); });
}

HeadlessTouch::~HeadlessTouch() {
    engine_.setPresenter({});
}

TouchContext HeadlessTouch::context() {
    // The UI is resolved again for each context, so the controls judge a touch against the widgets
    // as they stand now.
    ui_.resolve(engine_, {UiLayout::kReferenceWidth, UiLayout::kReferenceHeight});
    return touchContext(engine_, ui_, adCovers_ && adCovers_());
}

void HeadlessTouch::finger(const TouchLine& line) {
    const TouchContext c = context();
    switch (line.kind) {
        case TouchLine::Kind::Down: controls_.down(line.id, line.at, c); break;
        case TouchLine::Kind::Move: controls_.move(line.id, line.at, c); break;
        case TouchLine::Kind::Up: {
            // `up` carries no place, so the finger lifts where it last was; an id that is not down
            // gets (0, 0).
            const TouchControls::Finger* f = controls_.finger(line.id);
            controls_.up(line.id, f ? f->at : Vec2{0.f}, c);
            break;
        }
        case TouchLine::Kind::List: return;
    }
    // What the finger asked reaches the player before the next frame, as a window's touch does.
    betweenFrames();
}

void HeadlessTouch::betweenFrames() {
    // Nothing touched and nothing held: the player is left to the script's other commands, and the UI is
    // not laid out for nothing.
    if (controls_.fingers().empty() && !controls_.holdingToggle() && handed_ == TouchIntent{}) return;
    // Lifting the last finger still gets here once: with the stick pushed, `handed_` is not yet
    // the empty intent, so the pass goes on and hands over the release. After that `handed_` is
    // empty and later calls return early.
    const TouchIntent now = controls_.frame(context());
    applyTouchIntent(engine_, now, handed_);
    handed_ = now;
}

std::vector<std::string> HeadlessTouch::listing() {
    return touchListing(controls_, context());
}

}  // namespace hunt::app
