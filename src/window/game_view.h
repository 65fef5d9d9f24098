#pragma once
// The window's side of a session: the renderers and the sound on an open window, and what happens between
// two engine frames: the window's events go to the game (through the input bridge) or come back as signals
// (close, background, foreground), then the frame is drawn and shown.
//
// Background and foreground follow the window as a phone's home button does: losing the focus or being
// minimised sends the game to the background once, and coming back brings it to the foreground once. A
// window with no drawable area (minimised) draws nothing and shows nothing, but the game goes on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "window/ads_view.h"
#include "window/audio.h"
#include "window/input_bridge.h"
#include "window/scene_renderer.h"
#include "window/ui_renderer.h"
#include "window/window.h"

namespace hunt::window {

struct WindowSignals {
    bool close = false;
    bool background = false;
    bool foreground = false;
    const BannerView* bannerClicked = nullptr;  // the banner the player clicked, an ad click
};

class GameView {
  public:
    // Null, with the reason in `error`, when the renderers cannot be built. Sound is optional: without an
    // audio device the game is silent.
    static std::unique_ptr<GameView> create(Window& window, std::string& error);
    ~GameView();

    InputBridge& input() { return input_; }
    Window& window() { return window_; }
    const GameAudio* audio() const { return audio_.get(); }
    // Why there is no sound, when there is none (no audio device); empty otherwise.
    const std::string& soundProblem() const { return soundProblem_; }

    // Takes the window's pending events: input to the game, the rest as signals.
    WindowSignals pollEvents(Engine& engine, const AdsOnScreen& ads);
    // Draws the frame and shows it (nothing while the window has no area); returns false then.
    bool draw(Engine& engine, const AdsOnScreen& ads);
    // Draws the frame and returns its pixels (empty while the window has no area), then shows it.
    Pixels capture(Engine& engine, const AdsOnScreen& ads);
    // Draws and shows a frame whose shading work the scene renderer counts, and returns what it drew.
    const SceneRenderer::Stats& countedFrame(Engine& engine, const AdsOnScreen& ads);
    // The UI as the window lays it out now, in canvas units, and the window's pixels per canvas unit.
    const UiLayout& layout(Engine& engine);
    float canvasScale() const { return UiLayout::scaleFor(window_.drawableSize()); }
    // Window points per canvas unit (what mouse events count in).
    Vec2 pointsPerCanvasUnit() const;

    // Draws the scene from this viewpoint instead of the game's camera (none: the camera's again).
    void setFreeView(std::optional<FreeView> view) { freeView_ = view; }
    void setOverlay(bool on) { overlay_ = on; }
    void setOverlayLines(std::vector<std::string> lines) { overlayLines_ = std::move(lines); }
    // Lets the last sounds ring out before the window closes.
    void finish();

  private:
    GameView(Window& window) : window_(window) {}
    void render(Engine& engine, const AdsOnScreen& ads);

    Window& window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<GameAudio> audio_;
    std::string soundProblem_;
    InputBridge input_;
    UiLayout layout_;
    bool focused_ = true;
    bool minimized_ = false;
    bool background_ = false;
    bool overlay_ = false;
    std::vector<std::string> overlayLines_;
    std::optional<FreeView> freeView_;
};

}  // namespace hunt::window
