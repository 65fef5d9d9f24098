#include "app/play/web_front_end.h"

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <sstream>

#include "ads/ads_controller.h"
#include "app/ad_services.h"
#include "app/cli.h"
#include "app/play/ads_watcher.h"
#include "app/play/view_fingers.h"
#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "app/touch_commands.h"
#include "platform/engine.h"
#include "window/frame_loop.h"
#include "window/game_view.h"
#include "window/window.h"

namespace hunt::app {

namespace {

// The screen kept on while the game asks (Screen.sleepTimeout = NeverSleep), through the page's wake lock.
EM_JS(void, pageKeepsScreenOn, (int on), {
    if (Module["huntKeepScreenOn"]) Module["huntKeepScreenOn"](on != 0);
});

// The session the page plays; one per page.
class WebSession : public TouchScreen {
  public:
    WebSession(PlaySession& s, std::unique_ptr<window::Window> w, std::unique_ptr<window::GameView> v)
        : s_(s), window_(std::move(w)), view_(std::move(v)) {}

    void present() {
        pump();
        view_->draw(s_.engine, ads_);
        const bool awake = s_.engine.device().sleepTimeout == SleepTimeout::NeverSleep;
        if (awake != screenOn_) {
            screenOn_ = awake;
            pageKeepsScreenOn(awake ? 1 : 0);
        }
    }

    bool frame() {
        if (s_.engine.quitRequested()) return false;
        s_.engine.step();
        if (waiting_) {
            const Time& t = s_.engine.time();
            if (framesLeft_ > 0) --framesLeft_;
            if (framesLeft_ == 0 && t.isDue(t.realtimeSinceStartup, waitUntil_)) waiting_ = false;
        }
        return !s_.engine.quitRequested();
    }

    bool waiting() const { return waiting_; }

    // The page's visibility is the phone's app lifecycle: hidden is the trip to the background, shown the
    // way back. The page's own focus (a blur when the address bar is tapped) does not count: the game stays
    // in play while it can be seen, as a phone's game does under a notification.
    void pageHidden(bool hidden) {
        if (hidden == hidden_ || s_.replay) return;
        hidden_ = hidden;
        if (hidden) {
            if (s_.recorder) s_.recorder->note("background");
            sendToBackground(s_.engine, s_.services);
        } else {
            if (s_.recorder) s_.recorder->note("foreground");
            bringToForeground(s_.services);
        }
    }

    // A script's fingers go in as the page's own touches come out of SDL: finger events on the canvas.
    void finger(const TouchLine& line) override {
        if (pushFinger(*view_, line)) pump();
    }
    std::vector<std::string> listing() override {
        return viewTouchListing(*view_, s_.engine, ads_.fullScreen.has_value());
    }

    std::string command(const std::string& line) {
        if (!runner_) {
            runner_ = std::make_unique<ScriptRunner>(s_.engine, listing_);
            s_.addScriptCommands(*runner_);
            addWindowCommands(*runner_);
            addTouchCommands(*runner_, *this);
            runner_->setObserver(s_.recorder);
        }
        if (waiting_) return "error the last wait is not over\n";
        std::istringstream in(line);
        std::vector<ScriptCommand> commands;
        std::optional<ScriptError> failure = runner_->parse(in, commands);
        // Waits pass over the page's own frames: a browser draws nothing, and soon takes its time over every
        // drawing call, while one call runs frame after frame without handing control back. The caller asks
        // again (hunt_command_waiting) until the wait is over.
        if (!failure && commands.size() == 1 &&
            (commands[0].name == "wait" || (commands[0].name == "frames" && commands[0].number > 0))) {
            const Time& t = s_.engine.time();
            const bool frames = commands[0].name == "frames";
            framesLeft_ = frames ? static_cast<long>(commands[0].number) : 0;
            waitUntil_ = frames ? 0.0 : t.realtimeSinceStartup + commands[0].number;
            waiting_ = true;
            return {};
        }
        if (!failure) failure = runner_->run(commands);
        std::string out = listing_.str();
        listing_.str({});
        if (failure) out += "error " + failure->message + "\n";
        return out;
    }

  private:
    void pump() {
        ads_ = adsWatcher_.read(s_.engine, s_.services.network());
        // The window's focus signals are the page's: its visibility, above, stands for them.
        const window::WindowSignals signals = view_->pollEvents(s_.engine, ads_);
        (void)signals;
    }

    const UiElement* element(const std::string& name) {
        const UiElement* found = nullptr;
        for (const UiElement& e : view_->layout(s_.engine).elements()) {
            if (e.object->name() == name) found = &e;  // the topmost of that name
        }
        return found;
    }

    // A touch control's square round its circle (the stick's is its rim at rest), by the listing's word.
    std::optional<UiRect> touchControl(const std::string& name) const {
        const TouchLayout& l = view_->input().touch().layout();
        const auto square = [](Vec2 c, float r) { return UiRect{c.x - r, c.y - r, 2.f * r, 2.f * r}; };
        if (name == "stick") return square(l.stickHome, l.stickRadius);
        for (const TouchButtonPlace& b : l.buttons)
            if (b.name == name) return square(b.centre, b.radius);
        return std::nullopt;
    }

    // `where NAME` prints the rectangle of a UI object, or of a touch control (fire, aim, ..., stick), in CSS
    // pixels of the page, where a test touches it.
    void addWindowCommands(ScriptRunner& runner) {
        using Result = std::optional<std::string>;
        runner.addDrivingCommand("where", ScriptArg::Name, [this, &runner](const ScriptCommand& c) -> Result {
            std::optional<UiRect> r;
            if (const UiElement* e = element(c.text)) r = e->rect;
            if (!r) r = touchControl(c.text);
            if (!r) return "no UI object or touch control named '" + c.text + "' on screen";
            const Vec2 points = view_->pointsPerCanvasUnit();
            const auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
            runner.print("where", c.text + " at " + n(r->x * points.x) + "," + n(r->y * points.y) + " size " +
                                      n(r->width * points.x) + "x" + n(r->height * points.y));
            return std::nullopt;
        });
    }

    PlaySession& s_;
    std::unique_ptr<window::Window> window_;
    std::unique_ptr<window::GameView> view_;
    window::AdsOnScreen ads_;
    AdsWatcher adsWatcher_;
    bool hidden_ = false;
    bool screenOn_ = false;
    std::ostringstream listing_;
    std::unique_ptr<ScriptRunner> runner_;
    bool waiting_ = false;
    long framesLeft_ = 0;
    double waitUntil_ = 0.0;
};

WebSession* session = nullptr;            // the page's one session, from its first frame on
std::unique_ptr<window::Window> pending;  // opened before the session starts

}  // namespace

std::optional<std::string> WebFrontEnd::open(const PlayOptions& options) {
    options_ = options;
    window::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    std::string error;
    pending = window::Window::open(w, error);
    if (!pending) return error;
    return std::nullopt;
}

int WebFrontEnd::play(PlaySession& s) {
    std::string error;
    auto view = window::GameView::create(*pending, error);
    if (!view) {
        s.err << "hunt: cannot draw in the page: " << error << "\n";
        return kExitFailedRun;
    }
    view->input().setPlayerInput(!options_.autopilot && !s.replay);
    view->input().setMayCapture(false);  // a touch screen has no pointer to capture
    s.logAttached();
    // A page plays no script of its own: the session is accepted as it stands, and recorded from here on.
    if (s.startRecording && !s.startRecording(s)) return kExitUsage;
    // Never destroyed: the page's session lives as long as the page.
    session = new WebSession(s, std::move(pending), std::move(view));
    s.engine.setPresenter([] { session->present(); });
    window::runFramesInBrowser([] { return session->frame(); });
}

}  // namespace hunt::app

extern "C" {

EMSCRIPTEN_KEEPALIVE void hunt_page_hidden(int hidden) {
    if (hunt::app::session) hunt::app::session->pageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE int hunt_command_waiting() {
    return hunt::app::session && hunt::app::session->waiting() ? 1 : 0;
}

// The text is the caller's to free (the page's hook does).
EMSCRIPTEN_KEEPALIVE char* hunt_command(const char* line) {
    const std::string out = hunt::app::session ? hunt::app::session->command(line) : "error no session yet\n";
    char* copy = static_cast<char*>(std::malloc(out.size() + 1));
    std::memcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}
}
