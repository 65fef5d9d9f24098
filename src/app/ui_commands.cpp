/*
 * Prints the scene's widgets as an indented listing and raises or hides the alert panel from a
 * line of script. The listing starts at the objects without a parent and walks down through active
 * ones, and the indent grows only below objects that wrote something. An alert line is parsed in
 * full before the panel is looked up, so a malformed order is refused without touching the panel.
 */
#include "app/ui_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/listing_format.h"
#include "menus/alert_message.h"
#include "platform/compat.h"

namespace hunt::app {

namespace {

// Blanks inside the text are kept; text made of blanks alone gives an empty string, which is how
// an alert gets an empty title.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// One object's entries, nested under the listed objects above it: two spaces a level. Images are listed
// when their parent is on screen, shown or not (a lock that came off, a highlight moved elsewhere), so that
// what a screen shows can be told apart from what it holds.
class UiListing {
  public:
    explicit UiListing(ScriptRunner& runner) : runner_(runner) {}

    // An object that writes nothing adds no level: with a panel at depth 0 holding a plain group
    // that holds a button, the button is printed at depth 1, not 2.
    void visit(const GameObject& o, int depth) {
        const bool active = o.activeInHierarchy();
        int inner = depth;
        if (active) {
            inner += entries(o, depth);
        } else if (const Image* image = o.getComponent<Image>()) {
            say(depth, "image " + o.name() + " \"" + image->sprite.name + "\" inactive");
        }
        // The walk stops at an inactive object, so an inactive image gets its line but nothing
        // beneath it is listed.
        if (!active) return;
        for (const Transform* child : o.transform().children())
            visit(child->gameObject(), inner);
    }

  private:
    // Writes the object's own lines; returns 1 when it wrote any (its children nest under it).
    int entries(const GameObject& o, int depth) {
        int lines = 0;
        const auto line = [&](const std::string& text) {
            say(depth, text);
            // Set to 1 rather than counted: a button that also has an image writes two lines at
            // the same depth, and its children still nest one level deeper, not two.
            lines = 1;
        };
        if (o.getComponent<Panel>()) line("panel " + o.name());
        if (const Button* b = o.getComponent<Button>())
            line("button " + o.name() + (b->interactable ? "" : " (not interactable)"));
        if (const Text* t = o.getComponent<Text>()) line("text " + o.name() + " \"" + t->text + "\"");
        if (const Image* i = o.getComponent<Image>())
            line("image " + o.name() + " \"" + i->sprite.name + "\" active");
        if (const Slider* s = o.getComponent<Slider>()) {
            line("slider " + o.name() + " " + number(s->value()) + " (" + number(s->minValue) + " to " +
                 number(s->maxValue) + ")" + (s->interactable ? "" : " (not interactable)"));
        }
        // A trigger component with an empty list has nothing to run, so it is not called tappable.
        if (const EventTrigger* e = o.getComponent<EventTrigger>(); e && !e->triggers.empty())
            line("tappable " + o.name());
        if (const AlertMessage* alert = AlertMessage::instance.get()) {
            const RectTransform* box = alert->dialogueBoxRect.get();
            // The dialogue is recognised by address, not by name: the line is added when the
            // object visited is the very one that carries the alert's box.
            if (box && &box->gameObject() == &o) {
                const Text* title = alert->titleText.get();
                const Transform* titleBox = title ? title->transform().parent() : nullptr;
                // Reads the title box's own flag, the parent of the title text. A title or parent
                // that is absent counts as hidden.
                const bool titleShown = titleBox && titleBox->gameObject().activeSelf();
                line("dialogue " + o.name() + " " + number(box->width) + "x" + number(box->height) +
                     ", title box " + (titleShown ? "shown" : "hidden"));
            }
        }
        return lines;
    }

    void say(int depth, const std::string& text) {
        runner_.print("ui", std::string(static_cast<std::size_t>(depth) * 2, ' ') + text);
    }

    ScriptRunner& runner_;
};

constexpr const char* kAlertUsage =
    "'alert' takes plain|ok|yesno TITLE | MESSAGE, auto SECONDS TITLE | MESSAGE, or hide";

// `seconds` is filled for `auto` only and stays 0 for the other kinds.
struct AlertOrder {
    std::string kind;
    float seconds = 0.f;
    std::string title;
    std::string message;
};

// "plain Title | Message", "auto 3 Title | Message" (an empty title before the bar hides the title box).
std::optional<AlertOrder> parseAlert(const std::string& text) {
    AlertOrder order;
    const auto space = text.find_first_of(" \t");
    order.kind = text.substr(0, space);
    // `hide` must stand alone; anything after it, even a trailing blank, is refused.
    if (order.kind == "hide") return space == std::string::npos ? std::optional(order) : std::nullopt;
    if (order.kind != "plain" && order.kind != "ok" && order.kind != "yesno" && order.kind != "auto")
        return std::nullopt;
    std::string rest = space == std::string::npos ? "" : trim(text.substr(space));
    if (order.kind == "auto") {
        // For `auto 3 Title | Message`, `rest` is `3 Title | Message` here: `3` becomes the
        // seconds, and what follows it goes on to the split at the bar.
        const auto end = rest.find_first_of(" \t");
        const std::string seconds = rest.substr(0, end);
        double value = 0;
        const auto [ptr, ec] = compat::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
        // The number must fill its word, so `3s` is refused, as are negative values and those
        // above 1000000.
        if (ec != std::errc{} || ptr != seconds.data() + seconds.size() || !std::isfinite(value) ||
            value < 0 || value > 1e6)
            return std::nullopt;
        order.seconds = static_cast<float>(value);
        rest = end == std::string::npos ? "" : trim(rest.substr(end));
    }
    // The first bar splits, so `A | B | C` gives the title `A` and the message `B | C`. The bar is
    // required, though either side of it may be empty.
    const auto bar = rest.find('|');
    if (bar == std::string::npos) return std::nullopt;
    order.title = trim(rest.substr(0, bar));
    order.message = trim(rest.substr(bar + 1));
    return order;
}

}  // namespace

void addUiCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand("ui", ScriptArg::None,
                      [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
                          UiListing listing(runner);
                          for (const GameObject* o : engine.allObjects()) {
                              // Only roots start a visit; children are reached through their
                              // parents, and starting from them too would list them twice.
                              if (!o->transform().parent()) listing.visit(*o, 0);
                          }
                          return std::nullopt;
                      });
    // `alert plain|ok|yesno TITLE | MESSAGE`, `alert auto SECONDS TITLE | MESSAGE`, `alert hide`: the alert
    // panel as any component would raise it. A yes/no alert's answers are printed when pressed.
    runner.addCommand("alert", ScriptArg::Name,
                      [&runner](const ScriptCommand& c) -> std::optional<std::string> {
                          const auto order = parseAlert(c.text);
                          if (!order) return std::string(kAlertUsage) + ", got '" + c.text + "'";
                          AlertMessage* alert = AlertMessage::instance.get();
                          if (!alert) return std::string("there is no alert panel");
                          if (order->kind == "hide") {
                              alert->HideAlert();
                          } else if (order->kind == "plain") {
                              alert->ShowAlert(order->title, order->message);
                          } else if (order->kind == "ok") {
                              alert->ShowOkAlert(order->title, order->message);
                          } else if (order->kind == "yesno") {
                              // The answer is pressed after this handler has returned, so the
                              // callbacks copy a pointer to the runner. The runner must still be
                              // alive when that happens.
                              ScriptRunner* r = &runner;
                              alert->ShowYesNoAlert(
                                  order->title, order->message, [r] { r->print("alert", "yes chosen"); },
                                  [r] { r->print("alert", "no chosen"); });
                          } else {
                              alert->ShowAutoHideAlert(order->seconds, order->title, order->message);
                          }
                          return std::nullopt;
                      });
}

}  // namespace hunt::app
