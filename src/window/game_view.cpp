/*
 * Joins the window, input, scene, interface and sound into the steps of one frame. pollEvents
 * drains SDL's queue, passes on what it does not handle itself, updates input and sound, and
 * reports closing, background changes and banner clicks; draw or capture then renders the scene
 * with the interface over it and swaps. Both halves share one layout, resolved anew whenever the
 * engine may have changed, and the focus and minimised flags that outlive a frame.
 */
#include "window/game_view.h"

#include <SDL.h>

#include "platform/kit.h"
#include "window/touch_overlay.h"

namespace hunt::window {

std::unique_ptr<GameView> GameView::create(Window& window, std::string& error) {
    std::unique_ptr<GameView> view(new GameView(window));
    view->scene_ = SceneRenderer::create(error);
    if (!view->scene_) return nullptr;
    view->ui_ = UiRenderer::create(error);
    if (!view->ui_) return nullptr;
    // The reason goes to soundProblem_ and not to `error`, since a missing device does not fail
    // the creation. audio_ may therefore be null, and each use checks it.
    view->audio_ = GameAudio::open(view->soundProblem_);  // silent without a device
    return view;
}

GameView::~GameView() = default;

// Points per pixel times pixels per canvas unit. A window 1280 points wide with 2560 pixels and a
// scale of 2 gives 0.5 * 2 = 1. A window without any area gives zero, which callers must expect
// before dividing by it.
Vec2 GameView::pointsPerCanvasUnit() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.sdl(), &w, &h);
    const Vec2 pixels = window_.drawableSize();
    const float scale = UiLayout::scaleFor(pixels);
    if (pixels.x <= 0.f || pixels.y <= 0.f || scale <= 0.f) return Vec2{0.f};
    return Vec2{static_cast<float>(w) / pixels.x, static_cast<float>(h) / pixels.y} * scale;
}

// Resolves into the one stored layout and returns a reference to it, so the next call rewrites
// what an earlier caller still holds.
const UiLayout& GameView::layout(Engine& engine) {
    layout_.resolve(engine, UiLayout::canvasFor(window_.drawableSize()));
    return layout_;
}

WindowSignals GameView::pollEvents(Engine& engine, const AdsOnScreen& ads) {
    WindowSignals signals;
    // Minimising can bring both a focus loss and a minimise event; background_ makes the first one
    // raise the signal and the second do nothing.
    const auto goBackground = [&] {
        if (background_) return;
        background_ = true;
        signals.background = true;
    };
    // Needs both focus and an unminimised window, in whichever order the two events come: a
    // restore before the focus returns does nothing here, and the focus event then raises the
    // signal.
    const auto comeBack = [&] {
        if (!background_ || !focused_ || minimized_) return;
        background_ = false;
        signals.foreground = true;
    };
    // Resolved before the events are read, so that clicks are matched against the elements as they
    // stand now.
    layout(engine);
    int pointsW = 0;
    int pointsH = 0;
    SDL_GetWindowSize(window_.sdl(), &pointsW, &pointsH);
    const Vec2 pixels = window_.drawableSize();
    const Vec2 pointsToPixels{pointsW > 0 ? pixels.x / static_cast<float>(pointsW) : 1.f,
                              pointsH > 0 ? pixels.y / static_cast<float>(pointsH) : 1.f};
    const float scale = UiLayout::scaleFor(pixels);
    // Kept in the order of ads.banners, because the click comes back as an index into that list.
    std::vector<UiRect> banners;
    const Vec2 canvas = UiLayout::canvasFor(pixels);
    for (const BannerOnScreen& b : ads.banners)
        banners.push_back(bannerRect(b, canvas, ads.screenLongSideDp));
    input_.setBanners(std::move(banners));
    input_.setCanvas(canvas);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            signals.close = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: signals.close = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    goBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    comeBack();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    window_.setMinimized(true);
                    goBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    window_.setMinimized(false);
                    comeBack();
                    break;
                default: break;
            }
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
            // F3 and F11 act on the first press and are not passed on as such; the repeats of a
            // held key fail these tests and go to input_ like other keys.
            overlay_ = !overlay_;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            const bool full = SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_.sdl(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            input_.handle(e, engine, layout_, pointsToPixels, scale);
        }
    }
    if (const int clicked = input_.takeBannerClick();
        clicked >= 0 && static_cast<std::size_t>(clicked) < ads.banners.size())
        signals.bannerClicked = ads.banners[static_cast<std::size_t>(clicked)].view;
    // The events may have changed the interface, so the layout is resolved again before the
    // frame's input is applied.
    input_.frame(engine, layout(engine), ads.fullScreen.has_value(), focused_ && !minimized_);
    // A player on the touch screen keeps the pointer free: the controls are on screen.
    window_.captureMouse(input_.wantsCapture() && !input_.touch().revealed());
    if (audio_) audio_->update(engine);
    return signals;
}

// The order is the stacking: scene, interface, HUD or crosshair, touch controls, ads, and the
// debug lines last. Everything on ui_ must come between begin and end.
void GameView::render(Engine& engine, const AdsOnScreen& ads) {
    const Vec2 pixels = window_.drawableSize();
    glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
    scene_->draw(engine, pixels, freeView_ ? &*freeView_ : nullptr);
    layout(engine);
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window_.sdl(), &pointsWide, &pointsHigh);
    ui_->begin(pixels, pointsWide > 0 ? pixels.x / static_cast<float>(pointsWide) : 1.f);
    ui_->drawLayout(layout_, input_.pointer(layout_));
    const Camera* camera = Camera::main(engine);
    const LookController* look =
        camera ? camera->gameObject().getComponentInParent<LookController>() : nullptr;
    const bool modal = std::any_of(layout_.elements().begin(), layout_.elements().end(),
                                   [](const UiElement& e) { return e.layout && e.layout->card; });
    // The HUD or crosshair shows just while the player is in control: not when time is stopped, a
    // card is open, a full-screen ad is up or the free camera is in use.
    if (look && engine.time().timeScale > 0.f && !modal && !ads.fullScreen && !freeView_) {
        const PlayerVitals* vitals = engine.findObjectOfType<PlayerVitals>();
        if (KitHud* hud = KitHud::Instance.get())
            ui_->drawHud(engine, *hud, look->thirdPerson);
        else
            ui_->drawCrosshair(vitals && vitals->zoomed && !look->thirdPerson);
    }
    if (!freeView_ && input_.touch().revealed() && input_.touchInPlay(engine, layout_))
        drawTouchControls(*ui_, input_.touch());
    ui_->drawAds(ads);
    if (overlay_) {
        // A copy, so that the lines added below do not pile up in overlayLines_ from frame to
        // frame.
        std::vector<std::string> lines = overlayLines_;
        const SceneRenderer::Stats& drawn = scene_->stats();
        lines.push_back("parts drawn: " + std::to_string(drawn.partsDrawn) +
                        ", UI elements: " + std::to_string(layout_.elements().size()));
        lines.push_back("graphics step " + std::to_string(static_cast<int>(drawn.step)) + ": " +
                        std::to_string(drawn.partsCulled) + " parts culled, " +
                        std::to_string(drawn.partsCoarse) + " coarse, " +
                        std::to_string(drawn.shadowCasters) + " casting shadows");
        if (audio_)
            lines.push_back("audio: " + audio_->driver() + ", " + std::to_string(audio_->voices()) +
                            " voices");
        ui_->drawOverlay(lines);
    }
    ui_->end();
}

bool GameView::draw(Engine& engine, const AdsOnScreen& ads) {
    const Vec2 pixels = window_.drawableSize();
    if (pixels.x <= 0.f || pixels.y <= 0.f) return false;
    render(engine, ads);
    window_.swap();
    return true;
}

Pixels GameView::capture(Engine& engine, const AdsOnScreen& ads) {
    const Vec2 pixels = window_.drawableSize();
    if (pixels.x <= 0.f || pixels.y <= 0.f) return {};
    render(engine, ads);
    // Read before the swap, since the back buffer's contents are undefined after it.
    Pixels p = window_.readPixels();
    window_.swap();
    return p;
}

const SceneRenderer::Stats& GameView::countedFrame(Engine& engine, const AdsOnScreen& ads) {
    // The count has to be asked for before the frame it covers. If the window has no area, draw
    // returns without rendering and the numbers are those of an earlier frame.
    scene_->countNextFrame();
    draw(engine, ads);
    return scene_->stats();
}

void GameView::finish() {
    // The pointer is let go first, because draining the sound can hold this call for up to 1.5
    // seconds.
    window_.captureMouse(false);
    if (audio_) audio_->drain(1.5);
}

}  // namespace hunt::window
