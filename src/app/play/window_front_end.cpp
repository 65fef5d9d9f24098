#include "app/play/window_front_end.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "ads/ads_controller.h"
#include "app/ad_services.h"
#include "app/cli.h"
#include "app/demo.h"
#include "app/options.h"
#include "app/play/ads_watcher.h"
#include "app/play/view_fingers.h"
#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "app/touch_commands.h"
#include "platform/engine.h"
#include "window/frame_loop.h"
#include "window/game_view.h"
#include "window/png.h"
#include "window/window.h"

namespace hunt::app {

namespace {

// The free viewpoint after a replay's --until: degrees per pixel of mouse motion, metres per second.
constexpr float kLookDegreesPerPixel = 0.15f;
constexpr float kFlySpeed = 6.f;

// A steady clock does not jump when the system time is set. Only differences between two readings
// mean anything.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string fixed(double v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

struct FrameTimes {
    int frames = 0;
    double engineSeconds = 0.0;  // from the end of one presentation to the start of the next
    double drawSeconds = 0.0;    // drawing and showing

    void add(double engine, double draw) {
        ++frames;
        engineSeconds += engine;
        drawSeconds += draw;
    }
    // The rate is taken from the time spent in frames: 120 frames with 1.2 s of engine and 0.8 s
    // of drawing read 60.0 fps, engine 10.00 ms, drawing 6.67 ms. With no frames the divisor is
    // held at 1 and the rate reads 0.0.
    std::string describe() const {
        const int n = std::max(1, frames);
        const double busy = engineSeconds + drawSeconds;
        return std::to_string(frames) + " frames, " + fixed(busy > 0.0 ? frames / busy : 0.0, 1) +
               " fps; a frame: engine " + fixed(1000.0 * engineSeconds / n, 2) + " ms, drawing " +
               fixed(1000.0 * drawSeconds / n, 2) + " ms";
    }
};

struct FrameStats {
    FrameTimes all;
    FrameTimes sinceMark;              // since the script's last `fps`, or the start
    std::map<int, FrameTimes> scenes;  // by build index
    std::map<int, std::string> names;
    double startedAt = 0.0;
    // Negative until the first frame has been presented.
    double lastPresented = -1.0;
    // Starts as if at 60 frames a second, so the overlay has a usable figure before two frames
    // have been timed.
    double smoothedFrame = 1.0 / 60.0;
};

// One session in the window: the presenter the engine calls after each frame, and the window's commands.
// A script's fingers are the window's own finger events, as a touch screen gives them.
class PlayLoop : public TouchScreen {
  public:
    // Session, view and options are kept by reference and have to outlive the loop.
    PlayLoop(PlaySession& session, window::GameView& view, const PlayOptions& options)
        : s_(session), view_(view), options_(options) {}

    void present() {
        const double start = wallSeconds();
        double engine = 0.0;
        if (stats_.lastPresented >= 0.0) {
            engine = start - stats_.lastPresented;
            stats_.smoothedFrame += 0.05 * ((start - framePresented_) - stats_.smoothedFrame);
        } else {
            stats_.startedAt = start;
        }
        framePresented_ = start;
        pump();
        const double drawStart = wallSeconds();
        view_.setOverlayLines(overlayLines());
        view_.draw(s_.engine, ads_);
        const double end = wallSeconds();
        stats_.lastPresented = end;
        // The events count with the engine's side: they are the game's work between frames.
        const double draw = end - drawStart;
        engine += drawStart - start;
        stats_.all.add(engine, draw);
        stats_.sinceMark.add(engine, draw);
        const int scene = s_.engine.scenes().activeSceneBuildIndex();
        stats_.scenes[scene].add(engine, draw);
        stats_.names[scene] = s_.engine.scenes().activeSceneName();
        if (options_.frames > 0 && stats_.all.frames >= options_.frames) {
            framesRanOut_ = true;
            s_.engine.quit();
        }
    }

    // --frames ended the run: a stop asked for, not a failure.
    bool framesRanOut() const { return framesRanOut_; }

    // The window's events, between two frames.
    void pump() {
        ads_ = watcher_.read(s_.engine, s_.services.network());
        const window::WindowSignals signals = view_.pollEvents(s_.engine, ads_);
        // A replay plays alone: the window's comings and goings would make another session of it.
        if (signals.background && !s_.replay) {
            if (s_.recorder) s_.recorder->note("background");
            sendToBackground(s_.engine, s_.services);
        }
        if (signals.foreground && !s_.replay) {
            if (s_.recorder) s_.recorder->note("foreground");
            bringToForeground(s_.services);
        }
        if (signals.bannerClicked) clickBanner(signals.bannerClicked);
        // Closing the window is the game's own orderly exit, as its exit button is.
        if (signals.close) s_.engine.quit();
    }

    // A click on a banner is the ads SDK's to hear, through its click path, if the banner is still there.
    void clickBanner(const BannerView* clicked) {
        const AdsController* facade = AdsController::Instance.get();
        const AdmobManager* manager = facade ? facade->_admobManager.get() : nullptr;
        if (!manager) return;
        for (const auto& view : manager->_bannerViews) {
            if (view && view.get() == clicked) s_.services.network().clickBanner(*view);
        }
    }

    // A replay stopped at --until: the scene stays as it was, and the window's own viewpoint goes round it,
    // from where the camera was: the mouse turns it, W A S D (and Space, C) move it; Escape or closing the
    // window ends it. --frames counts these frames too.
    void lookAround() {
        // The engine is not stepped in this loop, so nothing in the scene moves; only the
        // viewpoint and the picture change.
        window::FreeView free;
        if (const Camera* camera = Camera::main(s_.engine)) {
            free.eye = camera->transform().position();
            const Vec3 e = camera->transform().eulerAngles();
            free.yaw = e.y;
            // The free view's pitch grows upwards, as the mouse handling below shows, while the
            // camera's x angle runs the other way, hence the minus.
            free.pitch = -wrapAngle(e.x);
        }
        // Keeps the player's controls out of it while the same keys and mouse steer the viewpoint.
        view_.input().setPlayerInput(false);
        view_.window().captureMouse(true);
        double last = wallSeconds();
        for (bool done = false; !done;) {
            SDL_Event e;
            // Events are read straight from SDL and not through the view, so the game sees none of
            // them.
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) ||
                    (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
                    done = true;
                if (e.type == SDL_MOUSEMOTION) {
                    free.yaw += kLookDegreesPerPixel * static_cast<float>(e.motion.xrel);
                    // Stopping at 89 degrees keeps the view from tipping over the vertical. Screen
                    // y grows downwards, so moving the mouse down lowers the pitch; 100 pixels
                    // make 15 degrees.
                    free.pitch = std::clamp(
                        free.pitch - kLookDegreesPerPixel * static_cast<float>(e.motion.yrel), -89.f, 89.f);
                }
            }
            const double now = wallSeconds();
            // Capped at a tenth of a second: after a two-second stall a held key moves the
            // viewpoint 0.6 m, not 12.
            const float dt = static_cast<float>(std::min(now - last, 0.1));
            last = now;
            const Uint8* keys = SDL_GetKeyboardState(nullptr);
            // Gives 1, -1 or 0; two opposite keys held together cancel out.
            const auto axis = [keys](SDL_Scancode plus, SDL_Scancode minus) {
                return static_cast<float>(keys[plus]) - static_cast<float>(keys[minus]);
            };
            const Quat turn = free.rotation();
            // Forward and sideways follow the view, so W climbs while looking up. Space and C keep
            // to the world's vertical wherever the view points.
            const Vec3 step = turn * Vec3{0.f, 0.f, 1.f} * axis(SDL_SCANCODE_W, SDL_SCANCODE_S) +
                              turn * Vec3{1.f, 0.f, 0.f} * axis(SDL_SCANCODE_D, SDL_SCANCODE_A) +
                              kUp * axis(SDL_SCANCODE_SPACE, SDL_SCANCODE_C);
            free.eye += step * (kFlySpeed * dt);
            view_.setFreeView(free);
            view_.draw(s_.engine, ads_);
            // Goes on from the frames already presented, so the limit covers play and looking
            // round together.
            if (options_.frames > 0 && ++stats_.all.frames >= options_.frames) done = true;
        }
        // Hands the view back to the game's camera and releases the pointer before returning.
        view_.setFreeView(std::nullopt);
        view_.window().captureMouse(false);
    }

    // To be called once frames have been presented. The wall time runs from the start of the first
    // presentation to the end of the last.
    void report() const {
        const double wall = stats_.lastPresented - stats_.startedAt;
        const Vec2 size = view_.window().drawableSize();
        s_.out << "play: " << static_cast<int>(size.x) << "x" << static_cast<int>(size.y) << ", "
               << view_.window().renderer() << "\n";
        s_.out << "play: all scenes: " << stats_.all.describe() << " (" << fixed(wall, 2) << " s)\n";
        // at() finds a name for every index here, because present() fills both maps together.
        for (const auto& [index, times] : stats_.scenes)
            s_.out << "play: scene " << index << " \"" << stats_.names.at(index) << "\": " << times.describe()
                   << "\n";
    }

    void addCommands(ScriptRunner& runner);

    void finger(const TouchLine& line) override {
        if (pushFinger(view_, line)) pump();
    }
    std::vector<std::string> listing() override {
        return viewTouchListing(view_, s_.engine, ads_.fullScreen.has_value());
    }

  private:
    std::vector<std::string> overlayLines() const {
        const Engine& e = s_.engine;
        std::vector<std::string> lines;
        // The floor keeps the division finite; a smoothed frame of 0.02 s reads "50 fps, 20.0 ms a
        // frame".
        lines.push_back(fixed(1.0 / std::max(1e-6, stats_.smoothedFrame), 0) + " fps, " +
                        fixed(1000.0 * stats_.smoothedFrame, 1) + " ms a frame");
        // The cast is there only to call scenes() from a const method; the scene's index and name
        // are read and nothing is changed.
        lines.push_back("scene " + std::to_string(const_cast<Engine&>(e).scenes().activeSceneBuildIndex()) +
                        " \"" + const_cast<Engine&>(e).scenes().activeSceneName() + "\", time scale " +
                        fixed(e.time().timeScale, 2));
        if (const Camera* camera = Camera::main(e)) {
            const Vec3 p = camera->transform().position();
            lines.push_back("camera at " + fixed(p.x, 1) + ", " + fixed(p.y, 1) + ", " + fixed(p.z, 1));
        }
        return lines;
    }

    // The pointer goes into the view's layout, so it is to be used at once and not kept over a
    // frame. Null when no element has that name.
    const UiElement* element(const std::string& name) {
        const UiLayout& layout = view_.layout(s_.engine);
        const UiElement* found = nullptr;
        for (const UiElement& e : layout.elements()) {
            if (e.object->name() == name) found = &e;  // the topmost of that name
        }
        return found;
    }

    // A UI object's rectangle, or a banner's: "banner N" names the banner of slot N while it is on screen.
    std::optional<UiRect> placeOf(const std::string& name) {
        if (const UiElement* e = element(name)) return e->rect;
        for (const window::BannerOnScreen& b : ads_.banners) {
            if (name == "banner " + std::to_string(b.slot))
                return window::bannerRect(b, UiLayout::canvasFor(view_.window().drawableSize()),
                                          ads_.screenLongSideDp);
        }
        return std::nullopt;
    }

    // A synthetic mouse click (press and release) at `canvas`, taken at once as the window takes events.
    void click(Vec2 canvas) {
        // Layout positions are in canvas units, but SDL's mouse events are in window points.
        const Vec2 points = canvas * view_.pointsPerCanvasUnit();
        const Uint32 id = SDL_GetWindowID(view_.window().sdl());
        SDL_Event move{};
        // The motion goes first, so that the pointer is already over the element when the button
        // goes down.
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = id;
        move.motion.x = static_cast<Sint32>(std::lround(points.x));
        move.motion.y = static_cast<Sint32>(std::lround(points.y));
        SDL_PushEvent(&move);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.windowID = id;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = SDL_PRESSED;
        press.button.clicks = 1;
        press.button.x = move.motion.x;
        press.button.y = move.motion.y;
        SDL_PushEvent(&press);
        // Copied from the press, so both carry the same place and button and make one click.
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        release.button.state = SDL_RELEASED;
        SDL_PushEvent(&release);
        // Handles the three events now, so the click has been taken before the next script command
        // runs.
        pump();
    }

    PlaySession& s_;
    window::GameView& view_;
    const PlayOptions& options_;
    AdsWatcher watcher_;
    window::AdsOnScreen ads_;
    FrameStats stats_;
    double framePresented_ = 0.0;
    bool framesRanOut_ = false;
};

// Fills in only the type and the kind of event; the caller adds the window's id. An unknown word
// leaves `e` as it was and returns the refusal.
std::optional<std::string> windowEvent(const std::string& name, SDL_Event& e) {
    static const std::pair<const char*, SDL_WindowEventID> kEvents[] = {
        {"close", SDL_WINDOWEVENT_CLOSE},
        {"minimize", SDL_WINDOWEVENT_MINIMIZED},
        {"restore", SDL_WINDOWEVENT_RESTORED},
        {"focus-lost", SDL_WINDOWEVENT_FOCUS_LOST},
        {"focus-gained", SDL_WINDOWEVENT_FOCUS_GAINED},
    };
    for (const auto& [word, id] : kEvents) {
        if (name == word) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = static_cast<Uint8>(id);
            return std::nullopt;
        }
    }
    return "'window' takes close, minimize, restore, focus-lost or focus-gained, got '" + name + "'";
}

void PlayLoop::addCommands(ScriptRunner& runner) {
    using Result = std::optional<std::string>;
    runner.addDrivingCommand("screenshot", ScriptArg::Name, [this](const ScriptCommand& c) -> Result {
        const window::Pixels pixels = view_.capture(s_.engine, ads_);
        if (pixels.rgba.empty()) return std::string("the window has no area to take a picture of");
        if (!window::writePng(c.text, pixels)) return "cannot write the screenshot '" + c.text + "'";
        return std::nullopt;
    });
    // What drawing the scene costs, counted by the driver: how the graphics steps compare, without a clock.
    runner.addDrivingCommand("shading", ScriptArg::None, [this, &runner](const ScriptCommand&) -> Result {
        const window::SceneRenderer::Stats& st = view_.countedFrame(s_.engine, ads_);
        const glm::ivec2 window(view_.window().drawableSize());
        std::string line = "step " + std::to_string(static_cast<int>(st.step)) + ", world " +
                           std::to_string(st.world.x) + "x" + std::to_string(st.world.y) + " of " +
                           std::to_string(window.x) + "x" + std::to_string(window.y) + ", ";
        line += st.fragments < 0
                    ? std::string("no counts from this driver")
                    : std::to_string(st.fragments) + " fragments, " + std::to_string(st.texels) +
                          " texels read at most, " + std::to_string(st.shadowCasters) + " shadow casters";
        runner.print("shading", line);
        return std::nullopt;
    });
    // The frame rate of a stretch of a scene (a level in play, without its briefing): the frames since the
    // last `fps`, or since the start. Meant for runs with --report-fps, whose frames are not paced.
    runner.addDrivingCommand("fps", ScriptArg::None, [this, &runner](const ScriptCommand&) -> Result {
        runner.print("fps", stats_.sinceMark.describe());
        stats_.sinceMark = {};
        return std::nullopt;
    });
    runner.addDrivingCommand("where", ScriptArg::Name, [this, &runner](const ScriptCommand& c) -> Result {
        const std::optional<UiRect> r = placeOf(c.text);
        if (!r) return "no UI object named '" + c.text + "' on screen";
        const float scale = view_.canvasScale();
        runner.print("where", c.text + " at " + fixed(r->x * scale, 0) + "," + fixed(r->y * scale, 0) +
                                  " size " + fixed(r->width * scale, 0) + "x" + fixed(r->height * scale, 0));
        return std::nullopt;
    });
    runner.addDrivingCommand("click", ScriptArg::Name, [this](const ScriptCommand& c) -> Result {
        const std::optional<UiRect> r = placeOf(c.text);
        if (!r) return "no UI object named '" + c.text + "' on screen";
        click(r->centre());
        return std::nullopt;
    });
    runner.addDrivingCommand("drag", ScriptArg::NameAndNumber, [this](const ScriptCommand& c) -> Result {
        const UiElement* e = element(c.text);
        if (!e || !e->slider) return "no slider named '" + c.text + "' on screen";
        const Slider& s = *e->slider;
        const float span = s.maxValue - s.minValue;
        const float t =
            span > 0.f ? std::clamp((static_cast<float>(c.number) - s.minValue) / span, 0.f, 1.f) : 0.f;
        click({e->rect.x + t * e->rect.width, e->rect.centre().y});
        return std::nullopt;
    });
    runner.addDrivingCommand("key", ScriptArg::Name, [this](const ScriptCommand& c) -> Result {
        const SDL_Keycode key = SDL_GetKeyFromName(c.text.c_str());
        if (key == SDLK_UNKNOWN) return "unknown key '" + c.text + "'";
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.windowID = SDL_GetWindowID(view_.window().sdl());
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = key;
        down.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&down);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        SDL_PushEvent(&up);
        pump();
        return std::nullopt;
    });
    runner.addDrivingCommand("resize", ScriptArg::TwoNumbers, [this](const ScriptCommand& c) -> Result {
        if (c.number < 1 || c.number2 < 1 || c.number > 16384 || c.number2 > 16384 ||
            c.number != std::floor(c.number) || c.number2 != std::floor(c.number2))
            return "'resize' takes a width and a height in whole pixels from 1 to 16384, got '" + c.text +
                   "'";
        view_.window().resize(static_cast<int>(c.number), static_cast<int>(c.number2));
        pump();
        return std::nullopt;
    });
    runner.addDrivingCommand("window", ScriptArg::Name, [this](const ScriptCommand& c) -> Result {
        SDL_Event e{};
        if (auto bad = windowEvent(c.text, e)) return bad;
        e.window.windowID = SDL_GetWindowID(view_.window().sdl());
        SDL_PushEvent(&e);
        pump();
        return std::nullopt;
    });
    // A recording is a file anyone may send: its replay plays the recorded session alone and writes nothing.
    runner.keepOutOfReplays("screenshot", "writes a file");
    for (const char* hand : {"click", "drag", "key", "resize", "window"})
        runner.keepOutOfReplays(hand, "drives the window as the player's hands would");
}

// Runs the session's script in the window. A script refused whole has not played: it leaves the engine
// without its orderly exit, so the store file stays as it was (`refused`).
int runScript(PlaySession& s, PlayLoop& loop, const std::string& path, bool& refused) {
    ScriptRunner runner(s.engine, s.out);
    s.logAttached();
    s.addScriptCommands(runner);
    loop.addCommands(runner);
    addTouchCommands(runner, loop);
    runner.setReplay(s.replay);
    auto failure = runner.check(s.script);
    refused = failure.has_value();
    // Only an accepted script is recorded: a refused one leaves the recording's file as it was.
    if (!failure && s.startRecording && !s.startRecording(s)) {
        refused = true;
        return kExitUsage;
    }
    runner.setObserver(s.recorder);
    if (!failure) {
        if (s.until) s.engine.haltAt(*s.until);
        failure = runner.run(s.script);
        if (!failure && s.engine.halted()) {
            s.listWhatIsLeft(runner);
            runner.print("until",
                         "the window shows the scene as it was: the mouse looks round, W A S D move, "
                         "Escape ends");
            s.out.flush();
            loop.lookAround();
        }
        s.engine.quit();
    }
    if (!failure) return kExitOk;
    s.out.flush();
    s.err << "hunt: " << path;
    if (failure->line > 0) s.err << ":" << failure->line;
    s.err << ": " << options::printable(failure->message) << "\n";
    return kExitUsage;
}

}  // namespace

WindowFrontEnd::WindowFrontEnd() = default;
WindowFrontEnd::~WindowFrontEnd() = default;

// Has to succeed before play(), which draws in the window made here. Returns why the window could
// not be opened, or nothing.
std::optional<std::string> WindowFrontEnd::open(const PlayOptions& options) {
    // Kept as a member because play() and its PlayLoop go on reading the options after this call.
    options_ = options;
    window::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    // Measuring the frame rate asks how fast the machine draws, not how fast the display refreshes.
    w.vsync = !options.reportFps;
    std::string error;
    window_ = window::Window::open(w, error);
    if (!window_) return error;
    return std::nullopt;
}

int WindowFrontEnd::play(PlaySession& s) {
    std::string error;
    auto view = window::GameView::create(*window_, error);
    if (!view) {
        s.err << "hunt: cannot draw in the window: " << error << "\n";
        return kExitFailedRun;
    }
    if (!view->audio()) s.err << "hunt: no sound (" << view->soundProblem() << "); the game plays silent\n";
    view->input().setPlayerInput(!options_.autopilot && !s.replay);
    // Only a person at the controls gets the pointer captured for looking round.
    view->input().setMayCapture(!options_.autopilot && options_.script.empty());
    PlayLoop loop(s, *view, options_);
    s.engine.setPresenter([&loop] { loop.present(); });

    int code = kExitOk;
    bool refused = false;
    if (options_.script.empty() && s.startRecording && !s.startRecording(s)) {
        code = kExitUsage;
        refused = true;
    } else if (options_.autopilot) {
        DemoOptions demo;
        demo.network = &s.services.network();
        demo.analytics = &s.services.analytics();
        DemoAutopilot pilot(s.engine, s.out, demo);
        while (!s.engine.quitRequested()) {
            s.engine.step();
            if (!pilot.afterFrame()) break;
        }
        code = pilot.finish(loop.framesRanOut()
                                ? "--frames: " + std::to_string(options_.frames) + " frames played"
                                : std::string());
    } else if (!options_.script.empty()) {
        code = runScript(s, loop, options_.script, refused);
    } else {
        window::runFrames([&s] {
            s.engine.step();
            return !s.engine.quitRequested();
        });
    }
    if (!refused) s.engine.quit();
    s.engine.setPresenter({});
    view->finish();
    if (options_.reportFps) loop.report();
    return code;
}

}  // namespace hunt::app
