#pragma once
// Draws the game's UI where the layout puts it on the screen canvas, scaled to the window: cards behind
// panels, buttons (greyed when not interactable, lit under the pointer), sliders with their value, texts in
// their colours, pictures, then the ads over everything, the crosshair and the developer overlay.
//
// Pictures have no pixels in the demo (a picture is known by its name), so the common ones are drawn in
// code: a highlight frame, a padlock over a locked button, the game's logo; any other picture is a framed
// tile that names it (the target animal's picture).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "window/ads_view.h"
#include "window/font.h"

namespace hunt {
class KitHud;
}  // namespace hunt

namespace hunt::window {

struct PointerState {
    Vec2 canvas{-1.f};                    // where the pointer is, canvas units
    bool visible = false;                 // a free pointer (not captured for looking)
    const GameObject* hovered = nullptr;  // the button, slider or tappable the pointer would reach
    const GameObject* pressed = nullptr;  // the button or slider held down
};

class UiRenderer {
  public:
    static std::unique_ptr<UiRenderer> create(std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Starts a frame for a window of `pixels` (`pixelsPerPoint` of them to a screen point, for the text
    // floor); everything after is in canvas units.
    void begin(Vec2 pixels, float pixelsPerPoint = 1.f);
    void drawLayout(const UiLayout& layout, const PointerState& pointer);
    void drawAds(const AdsOnScreen& ads);
    void drawCrosshair(bool aiming);
    // The kit's HUD over the game (drawn in hud_renderer.cpp): rounds, readiness, health, hit flashes and
    // markers, muzzle flashes, shot marks, arrows, and the sight (crosshair, scope picture or bow sight).
    void drawHud(Engine& engine, KitHud& hud, bool thirdPerson);
    // Lines of text in the top-left corner over a shade: the developer overlay.
    void drawOverlay(const std::vector<std::string>& lines);
    // Shapes for what the window draws over the game (the touch controls), canvas units.
    void disc(Vec2 centre, float radius, Color c);
    void ring(Vec2 centre, float radius, float thickness, Color c);
    void caption(Vec2 centre, std::string_view line, float fontSize, Color c);
    // Draws what was queued.
    void end();

    Vec2 canvas() const { return canvas_; }

  private:
    UiRenderer() = default;
    void rect(const UiRect& r, Color c);
    void roundedRect(const UiRect& r, float radius, Color c);
    void frame(const UiRect& r, float thickness, Color c);
    // Lines centred in `r`, each shrunk to fit `maxWidth` (the rectangle's width when 0) unless `overflow`.
    void text(const UiRect& r, const std::vector<std::string_view>& lines, float fontSize, Color c,
              FontFace face, bool overflow = false, float maxWidth = 0.f);
    void label(const UiRect& r, std::string_view line, float fontSize, Color c,
               FontFace face = FontFace::Regular);
    void picture(const UiElement& e, const UiLayout& layout);
    void slider(const UiElement& e, bool pressed);
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    void line(Vec2 a, Vec2 b, float width, Color color);
    // Consecutive vertices of glyphs or of plain shapes, drawn with one call each.
    struct Run {
        bool glyphs;
        int first;
        int count;
    };
    void extendRun(bool glyphs, int vertices);

    std::unique_ptr<Font> font_;
    unsigned program_ = 0;  // glyphs
    unsigned plain_ = 0;    // plain shapes
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
    std::vector<GlyphQuad> glyphs_;
    Vec2 pixels_{0.f};
    float pixelsPerPoint_ = 1.f;
    Vec2 canvas_{0.f};
};

}  // namespace hunt::window
