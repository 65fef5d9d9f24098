/*
 * Turns script touch lines into SDL finger events and lists the touch controls' state. Pushing
 * only queues an event, so the caller has to poll the view before the controls see it.
 */
#include "app/play/view_fingers.h"

#include <SDL.h>

namespace hunt::app {

bool pushFinger(window::GameView& view, const TouchLine& line) {
    const Vec2 canvas = UiLayout::canvasFor(view.window().drawableSize());
    if (canvas.x <= 0.f || canvas.y <= 0.f) return false;
    SDL_Event e{};
    e.type = line.kind == TouchLine::Kind::Down   ? SDL_FINGERDOWN
             : line.kind == TouchLine::Kind::Move ? SDL_FINGERMOTION
                                                  : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = line.id;
    e.tfinger.windowID = SDL_GetWindowID(view.window().sdl());
    e.tfinger.pressure = line.kind == TouchLine::Kind::Up ? 0.f : 1.f;
    Vec2 at = line.at;
    // The line's own position is ignored for a lift; an id the controls don't hold rises at the
    // canvas origin.
    if (line.kind == TouchLine::Kind::Up) {
        const TouchControls::Finger* f = view.input().touch().finger(line.id);
        at = f ? f->at : Vec2{0.f};
    }
    // SDL wants fractions of the window: x 200 on a canvas 800 wide becomes 0.25. The early return
    // above keeps the divisor over 0.
    e.tfinger.x = at.x / canvas.x;
    e.tfinger.y = at.y / canvas.y;
    SDL_PushEvent(&e);
    return true;
}

std::vector<std::string> viewTouchListing(window::GameView& view, Engine& engine, bool adCovers) {
    const UiLayout& layout = view.layout(engine);
    TouchContext context = touchContext(engine, layout, adCovers);
    context.inPlay = view.input().touchInPlay(engine, layout);
    return touchListing(view.input().touch(), context);
}

}  // namespace hunt::app
