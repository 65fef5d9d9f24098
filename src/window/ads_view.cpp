/*
 * Turns a banner's size in dp and its anchor into a rectangle in canvas units, with y growing
 * downwards.
 */
#include "window/ads_view.h"

#include <algorithm>

namespace hunt::window {

UiRect bannerRect(const BannerOnScreen& banner, Vec2 canvas, int screenLongSideDp) {
    // On a 1920 x 1080 canvas with a long side of 800 dp, one dp is 2.4 units, so a 320 x 50
    // banner becomes 768 x 120 and, centred, starts at x = 576. The floor of 1 keeps a zero long
    // side from dividing by zero.
    const float canvasUnitsPerDp =
        std::max(canvas.x, canvas.y) / static_cast<float>(std::max(1, screenLongSideDp));
    const float w = std::min(canvas.x, static_cast<float>(banner.widthDp) * canvasUnitsPerDp);
    const float h = std::min(canvas.y, static_cast<float>(banner.heightDp) * canvasUnitsPerDp);
    const float left = 0.f;
    const float centreX = (canvas.x - w) * 0.5f;
    const float right = canvas.x - w;
    const float top = 0.f;
    const float centreY = (canvas.y - h) * 0.5f;
    const float bottom = canvas.y - h;
    switch (banner.position) {
        case AdPosition::Top: return {centreX, top, w, h};
        case AdPosition::Bottom: return {centreX, bottom, w, h};
        case AdPosition::TopLeft: return {left, top, w, h};
        case AdPosition::TopRight: return {right, top, w, h};
        case AdPosition::BottomLeft: return {left, bottom, w, h};
        case AdPosition::BottomRight: return {right, bottom, w, h};
        case AdPosition::Center: return {centreX, centreY, w, h};
    }
    // Reached only by a position value outside the enumerators.
    return {centreX, top, w, h};
}

}  // namespace hunt::window
