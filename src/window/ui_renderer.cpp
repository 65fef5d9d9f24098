/*
 * Collects 2D shapes and text as coloured triangles in canvas units and draws them with a single
 * upload. begin sets the sizes the other calls measure by and empties the lists; every drawing
 * call then appends vertices through quad or triangle, while runs_ notes which stretches need the
 * glyph program. end uploads the vertices, draws the runs in order and empties the lists again, so
 * the order of calls is the order of painting.
 */
#include "window/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "window/animal_pictures.h"
#include "window/gl.h"

namespace hunt::window {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// Glyphs take their coverage from the atlas; plain shapes draw with a program that samples nothing, which a
// software rasteriser does much faster.
const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";
const char* kPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Two floats of position, two of texture coordinates and four of colour. The attribute offsets in
// create and the inserts in quad and triangle must all keep to this layout.
constexpr int kFloatsPerVertex = 8;
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Color kGold{1.f, 0.8f, 0.28f, 1.f};
constexpr Color kButton{0.84f, 0.48f, 0.13f, 1.f};
constexpr Color kButtonHover{0.96f, 0.6f, 0.2f, 1.f};
constexpr Color kButtonPressed{0.66f, 0.36f, 0.09f, 1.f};
constexpr Color kButtonOff{0.33f, 0.34f, 0.36f, 1.f};
constexpr Color kEdge{1.f, 1.f, 1.f, 0.1f};
constexpr Color kUnderDialogue{0.f, 0.f, 0.f, 0.45f};

// Scales the alpha the colour already has: 0.5 at a factor of 0.8 becomes 0.4.
Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
// Multiplies channel by channel, so white leaves the other colour as it is.
Color tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Grows the rectangle on all four sides about its centre. A negative amount shrinks it: a width of
// 100 by -20 becomes 60.
UiRect inflate(const UiRect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2.f * by, r.height + 2.f * by};
}

const char* formatTitle(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "Interstitial ad";
        case AdFormat::Rewarded: return "Rewarded ad";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial ad";
        case AdFormat::AppOpen: return "App-open ad";
        case AdFormat::Banner: return "Banner ad";
    }
    // Reached only by a value outside the cases above; it keeps every path returning a string.
    return "Ad";
}

}  // namespace

// Any failing step returns null, and the destructor then frees just what was made so far. Needs a
// current GL context.
std::unique_ptr<UiRenderer> UiRenderer::create(std::string& error) {
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    r->font_ = Font::load(error);
    if (!r->font_) return nullptr;
    r->program_ = gl::program(kVertex, kTextFragment, error);
    if (!r->program_) return nullptr;
    r->plain_ = gl::program(kVertex, kPlainFragment, error);
    if (!r->plain_) return nullptr;
    glGenVertexArrays(1, &r->vao_);
    glGenBuffers(1, &r->vbo_);
    glBindVertexArray(r->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    // With 4-byte floats a vertex is 32 bytes, its texture coordinates at byte 8 and its colour at
    // byte 16. The vertex array remembers these pointers together with the buffer, so end has only
    // to bind it.
    const GLsizei stride = kFloatsPerVertex * static_cast<GLsizei>(sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return r;
}

UiRenderer::~UiRenderer() {
    if (program_) glDeleteProgram(program_);
    if (plain_) glDeleteProgram(plain_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Must come before the frame's drawing calls: text reads the pixel sizes for its smallest font,
// and the full-screen shapes read the canvas.
void UiRenderer::begin(Vec2 pixels, float pixelsPerPoint) {
    pixels_ = pixels;
    pixelsPerPoint_ = pixelsPerPoint;
    canvas_ = UiLayout::canvasFor(pixels);
    vertices_.clear();
    runs_.clear();
}

void UiRenderer::end() {
    // Whatever is still queued when this returns early is dropped by the next begin.
    if (vertices_.empty() || pixels_.x <= 0.f || pixels_.y <= 0.f) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha adds up as coverage: 0.5 over 0.5 gives 0.75, where the
    // colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The canvas starts at the window's top-left corner; one canvas unit is `scale` pixels.
    const float scale = UiLayout::scaleFor(pixels_);
    // Bottom and top are swapped so that y grows downward, as the rectangles expect. At a scale of
    // 0.5, a window 1000 pixels wide shows 2000 canvas units.
    const glm::mat4 projection = glm::ortho(0.f, pixels_.x / scale, pixels_.y / scale, 0.f, -1.f, 1.f);
    for (const unsigned p : {program_, plain_}) {
        glUseProgram(p);
        glUniformMatrix4fv(glGetUniformLocation(p, "uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    }
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_->texture());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole buffer each time, so each run's first vertex counts from the start of
    // this upload.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        // Runs must be drawn in the order they were queued, even though that switches programs
        // back and forth; grouping them by program would put text under or over the wrong shapes.
        glUseProgram(run.glyphs ? program_ : plain_);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    vertices_.clear();
    runs_.clear();
}

// Counts the vertices about to be appended, so the caller must add exactly that many. A new run
// starts only when the kind changes: a glyph quad, a rectangle and a triangle give a glyph run of
// 6 from 0 and a plain run of 9 from 6.
void UiRenderer::extendRun(bool glyphs, int vertices) {
    if (runs_.empty() || runs_.back().glyphs != glyphs) {
        const int first = runs_.empty() ? 0 : runs_.back().first + runs_.back().count;
        runs_.push_back({glyphs, first, 0});
    }
    runs_.back().count += vertices;
}

// ---------------------------------------------------------------- primitives

void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      Color c) {
    // A negative u0 marks a plain shape, so a glyph's quad must come with a u0 of zero or more.
    extendRun(u0 >= 0.f, 6);
    const float v[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                           {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& p : v)
        vertices_.insert(vertices_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
}

void UiRenderer::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    // The -1 texture coordinates only fill the shared vertex layout; the plain program does not
    // sample with them.
    extendRun(false, 3);
    for (const Vec2& p : {a, b, c})
        vertices_.insert(vertices_.end(), {p.x, p.y, -1.f, -1.f, color.r, color.g, color.b, color.a});
}

void UiRenderer::rect(const UiRect& r, Color c) {
    // Callers lean on this: rounded rectangles and frames can produce strips with no width or
    // height, and a slider at its minimum has an empty fill.
    if (r.width <= 0.f || r.height <= 0.f) return;
    quad(r.x, r.y, r.x + r.width, r.y + r.height, -1.f, -1.f, -1.f, -1.f, c);
}

// Built from a full-height middle, two side strips and four corner fans. They meet without
// overlapping, so a translucent colour is not blended twice.
void UiRenderer::roundedRect(const UiRect& r, float radius, Color c) {
    // The radius is held to half the shorter side: 100 by 40 with a radius of 50 gets 20, which
    // makes a pill whose side strips have no height and are dropped by rect.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (radius <= 0.5f) return rect(r, c);
    rect({r.x + radius, r.y, r.width - 2.f * radius, r.height}, c);
    rect({r.x, r.y + radius, radius, r.height - 2.f * radius}, c);
    rect({r.x + r.width - radius, r.y + radius, radius, r.height - 2.f * radius}, c);
    const Vec2 corners[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius}};
    constexpr int kSteps = 6;
    for (int k = 0; k < 4; ++k) {
        // With y downward, the first corner sweeps from pointing left to pointing up, and each
        // next one starts a quarter turn further on. The corners above must therefore stay in
        // clockwise order from the top left.
        const float start = 3.14159265f * (1.f + 0.5f * static_cast<float>(k));
        for (int i = 0; i < kSteps; ++i) {
            const float a0 = start + 1.5707963f * static_cast<float>(i) / kSteps;
            const float a1 = start + 1.5707963f * static_cast<float>(i + 1) / kSteps;
            triangle(corners[k], corners[k] + radius * Vec2{std::cos(a0), std::sin(a0)},
                     corners[k] + radius * Vec2{std::cos(a1), std::sin(a1)}, c);
        }
    }
}

// The border lies inside the rectangle. The side bars run between the top and bottom ones, so a
// translucent corner is not painted twice.
void UiRenderer::frame(const UiRect& r, float t, Color c) {
    rect({r.x, r.y, r.width, t}, c);
    rect({r.x, r.y + r.height - t, r.width, t}, c);
    rect({r.x, r.y + t, t, r.height - 2.f * t}, c);
    rect({r.x + r.width - t, r.y + t, t, r.height - 2.f * t}, c);
}

// Centres the lines in the rectangle both ways. maxWidth, when positive, replaces the rectangle's
// width as the limit for shrinking, but the centring still uses the rectangle.
void UiRenderer::text(const UiRect& r, const std::vector<std::string_view>& lines, float fontSize, Color c,
                      FontFace face, bool overflow, float maxWidth) {
    // Never below what a player can read on this screen, even if the line then runs past its box.
    const float floor = UiLayout::readableFontSize(0.f, pixels_, pixelsPerPoint_);
    fontSize = std::max(fontSize, floor);
    const float lineHeight = text_metrics::lineHeight(1) * fontSize;
    const float fit = maxWidth > 0.f ? maxWidth : r.width;
    // A block taller than its box sticks out equally above and below: three rows of 40 in a height
    // of 100 start 10 above it.
    float y = r.y + (r.height - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    for (std::string_view line : lines) {
        float size = fontSize;
        float w = font_->width(line, face, size);
        // A line wider than its box is drawn smaller rather than past the box's edge, down to the floor.
        if (!overflow && w > fit && w > 0.f) {
            size = std::max(floor, size * fit / w);
            w = font_->width(line, face, size);
        }
        // A shrunk line is centred within a row of the full height, so the rows stay evenly
        // spaced.
        const float top = y + (lineHeight - size) * 0.5f;
        glyphs_.clear();
        font_->layoutLine(line, face, size, r.x + (r.width - w) * 0.5f, top, glyphs_);
        for (const GlyphQuad& g : glyphs_)
            quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c);
        y += lineHeight;
    }
}

void UiRenderer::label(const UiRect& r, std::string_view line, float fontSize, Color c, FontFace face) {
    text(r, {line}, fontSize, c, face);
}

namespace {
constexpr int kCircleSteps = 40;
// Step 40 comes back to step 0, which lets disc and ring close their last segment without a
// special case.
Vec2 onCircle(Vec2 centre, float radius, int step) {
    const float a = 6.2831853f * static_cast<float>(step) / kCircleSteps;
    return centre + radius * Vec2{std::cos(a), std::sin(a)};
}
}  // namespace

void UiRenderer::disc(Vec2 centre, float radius, Color c) {
    for (int i = 0; i < kCircleSteps; ++i)
        triangle(centre, onCircle(centre, radius, i), onCircle(centre, radius, i + 1), c);
}

// The thickness goes inward from the radius: 6 at a radius of 100 covers 94 to 100. A thickness
// beyond the radius gives a full disc.
void UiRenderer::ring(Vec2 centre, float radius, float thickness, Color c) {
    const float inner = std::max(0.f, radius - thickness);
    for (int i = 0; i < kCircleSteps; ++i) {
        const Vec2 a = onCircle(centre, inner, i);
        const Vec2 b = onCircle(centre, radius, i);
        const Vec2 d = onCircle(centre, inner, i + 1);
        const Vec2 e = onCircle(centre, radius, i + 1);
        // The two triangles share the edge from a to e and together fill one segment of the band.
        triangle(a, b, e, c);
        triangle(a, e, d, c);
    }
}

// The box is made to the line's own measure round the centre. If text raises a small size to its
// floor, the line outgrows the box evenly and stays centred.
void UiRenderer::caption(Vec2 centre, std::string_view line, float fontSize, Color c) {
    const float height = text_metrics::lineHeight(1) * fontSize;
    const float width = font_->width(line, FontFace::Bold, fontSize);
    // Never shrunk: a caption keeps the size it was given, which is what keeps it readable on a phone.
    text({centre.x - width * 0.5f, centre.y - height * 0.5f, width, height}, {line}, fontSize, c,
         FontFace::Bold, true);
}

// ---------------------------------------------------------------- the game's UI

void UiRenderer::slider(const UiElement& e, bool pressed) {
    // e.slider must be set; drawLayout checks it before calling.
    const Slider& s = *e.slider;
    const UiRect& r = e.rect;
    const float span = s.maxValue - s.minValue;
    // A slider whose range is empty or reversed shows as zero instead of dividing by its span.
    // From 0 to 10, a value of 7.5 gives 0.75.
    const float t = span > 0.f ? std::clamp((s.value() - s.minValue) / span, 0.f, 1.f) : 0.f;
    const float trackHeight = std::min(14.f, r.height);
    const UiRect track{r.x, r.y + (r.height - trackHeight) * 0.5f, r.width, trackHeight};
    roundedRect(track, trackHeight * 0.5f, Color{0.2f, 0.22f, 0.25f, 1.f});
    const Color fill = s.interactable ? kButton : kButtonOff;
    roundedRect({track.x, track.y, track.width * t, track.height}, trackHeight * 0.5f, fill);
    // At most 40 units across, or a tenth more while pressed. It is centred on the value, so at
    // either end half of it hangs outside the slider's rectangle.
    const float knob = std::min(r.height, 40.f) * (pressed ? 1.1f : 1.f);
    roundedRect({r.x + r.width * t - knob * 0.5f, r.y + (r.height - knob) * 0.5f, knob, knob}, knob * 0.5f,
                s.interactable ? kWhite : Color{0.6f, 0.6f, 0.6f, 1.f});
    // The value, as a share of the slider's range, over its right end: a volume reads as "75%".
    const float valueSize = 28.f;
    char value[16];
    std::snprintf(value, sizeof value, "%d%%", static_cast<int>(std::lround(t * 100.f)));
    const float width = 120.f;
    // The box ends 6 units above the slider and shares its right edge; the number is centred
    // inside it.
    text({r.x + r.width - width, r.y - valueSize - 6.f, width, valueSize}, {value}, valueSize, kGold,
         FontFace::Regular, true);
}

// The sprite's name picks the drawing: three names have their own, an empty one draws nothing, and
// the rest become a captioned animal tile.
void UiRenderer::picture(const UiElement& e, const UiLayout& layout) {
    const std::string& name = e.image->sprite.name;
    if (name.empty()) return;
    const Color tintColor = e.image->color;
    const UiRect& r = e.rect;
    if (name == "Golden frame") {
        // Growing by the border's own thickness puts the whole frame just outside the element, so
        // it covers none of it.
        frame(inflate(r, 6.f), 6.f, tint(kGold, tintColor));
        return;
    }
    if (name == "Padlock") {
        // A shade over the locked button and a small padlock in its right end, clear of a centred label.
        roundedRect(r, 12.f, Color{0.f, 0.f, 0.f, 0.45f});
        const float s = std::min(r.height * 0.4f, 34.f);
        const float x = r.x + r.width - s - 10.f;
        const float y = r.y + (r.height - s * 0.8f) * 0.5f + s * 0.2f;
        // The lower part of this shackle reaches a quarter of s into the body, which is painted
        // afterwards and covers it.
        frame({x + s * 0.18f, y - s * 0.45f, s * 0.64f, s * 0.7f}, s * 0.12f,
              Color{0.85f, 0.85f, 0.88f, 1.f});
        roundedRect({x, y, s, s * 0.8f}, s * 0.12f, tint(kGold, tintColor));
        return;
    }
    if (name == "Hunt logo") {
        label(r, "HUNT", r.height * 0.8f, tint(kGold, tintColor), FontFace::Bold);
        return;
    }
    // Any other picture: a tile with a side view of an animal and its name underneath.
    roundedRect(r, 10.f, Color{0.12f, 0.14f, 0.16f, 0.9f});
    frame(r, 3.f, withAlpha(kGold, 0.8f));
    const Color ink = tint(Color{0.92f, 0.9f, 0.84f, 1.f}, tintColor);
    // Picture blocks are placed in tenths of the tile, so a block 3 wide on a tile of 200 is drawn
    // 60 wide and stretches with the tile.
    const float u = r.width / 10.f;
    const float v = r.height / 10.f;
    // A cut block is painted in the tile's colour to look like a hole, so it has to come after the
    // ink it cuts into.
    const Color tile{0.12f, 0.14f, 0.16f, 1.f};
    for (const PictureBlock& b : animalPicture(name))
        rect({r.x + b.x * u, r.y + b.y * v, b.width * u, b.height * v}, b.cut ? tile : ink);
    label({r.x, r.y + r.height * 0.76f, r.width, r.height * 0.22f}, name, std::max(12.f, r.height * 0.13f),
          ink);
    (void)layout;
}

// Elements are painted in list order, later ones on top. Within one element the order is card,
// button, slider, picture, text, so a label ends up over its own background.
void UiRenderer::drawLayout(const UiLayout& layout, const PointerState& pointer) {
    const std::vector<UiElement>& elements = layout.elements();
    const int modal = topmostModal(elements);
    for (const UiElement& e : elements) {
        if (e.layout && e.layout->card && (e.panel || e.layout)) {
            // A card that neither fits its content nor stacks it counts as a backdrop: plain
            // square corners, no edge and no shading under it.
            const bool backdrop = !e.layout->fit && e.layout->stack == PanelLayout::Stack::None;
            // What a dialogue keeps out of reach is shaded under it, so that only the dialogue reads as live.
            if (modal >= 0 && &e == &elements[static_cast<std::size_t>(modal)] && !backdrop)
                rect({0.f, 0.f, canvas_.x, canvas_.y}, kUnderDialogue);
            if (backdrop) {
                rect(e.rect, e.layout->cardColor);
            } else {
                roundedRect(e.rect, 18.f, e.layout->cardColor);
                frame(inflate(e.rect, -2.f), 2.f, kEdge);
            }
        }
        // A button with a picture of its own (a padlock) is that picture; the others are drawn as buttons.
        if (e.button && !(e.image && !e.image->sprite.name.empty())) {
            const bool on = e.button->interactable && e.button->enabled();
            // A button that is off shows no reaction to the pointer. Pressed wins over hovered,
            // and only hovering asks for a visible pointer.
            const bool pressed = on && pointer.pressed == e.object;
            const bool hovered = on && pointer.visible && pointer.hovered == e.object;
            const Color fill = !on ? kButtonOff : pressed ? kButtonPressed : hovered ? kButtonHover : kButton;
            roundedRect(e.rect, 12.f, fill);
            roundedRect({e.rect.x, e.rect.y + e.rect.height - 6.f, e.rect.width, 6.f}, 3.f,
                        Color{0.f, 0.f, 0.f, 0.18f});
        }
        if (e.slider) slider(e, pointer.pressed == e.object);
        if (e.image) picture(e, layout);
        if (e.text && !e.text->text.empty()) {
            const Text& t = *e.text;
            const RectTransform* rt = e.object->getComponent<RectTransform>();
            const std::vector<std::string_view> lines =
                text_metrics::lines(t.text, t.fontSize, t.wordWrap, rt ? rt->width : 0.f);
            // A button's label follows its button: bold, and dimmed while the button is off.
            const UiElement* owner = e.parent >= 0 ? &elements[static_cast<std::size_t>(e.parent)] : nullptr;
            const bool onButton = owner && owner->button;
            Color c = t.color;
            if (onButton && !owner->button->interactable) c = withAlpha(c, 0.55f);
            const FontFace face = onButton || t.fontSize >= 44 ? FontFace::Bold : FontFace::Regular;
            // The engine measures text narrower than the font draws it: a text without a box of its own may
            // use the width of what holds it, less a margin.
            const float room = !rt && owner ? std::max(e.rect.width, owner->rect.width - 32.f) : 0.f;
            // A room of 0 makes text fall back to the element's own width. Without a
            // RectTransform, an owner 300 wide offers 268, or the element's own width if that is
            // larger.
            text(e.rect, lines, static_cast<float>(t.fontSize), c, face, t.overflow, room);
        }
    }
}

void UiRenderer::drawCrosshair(bool aiming) {
    const Vec2 c{canvas_.x * 0.5f, canvas_.y * 0.5f};
    const Color dark{0.f, 0.f, 0.f, 0.55f};
    const Color light{1.f, 1.f, 1.f, 0.95f};
    if (aiming) {
        // The dark square is 2 units larger on each side than the light one, which leaves an
        // outline round the dot.
        rect({c.x - 4.f, c.y - 4.f, 8.f, 8.f}, dark);
        rect({c.x - 2.f, c.y - 2.f, 4.f, 4.f}, light);
        return;
    }
    // Four ticks round a gap, each drawn over a dark edge so it reads on snow and on sky alike.
    const float gap = 10.f;
    const float len = 22.f;
    const float w = 4.f;
    // Each tick runs from 10 to 32 units from the centre. With their edges added they still begin
    // 8 away, so the translucent dark parts do not overlap.
    const UiRect ticks[4] = {{c.x - w * 0.5f, c.y - gap - len, w, len},
                             {c.x - w * 0.5f, c.y + gap, w, len},
                             {c.x - gap - len, c.y - w * 0.5f, len, w},
                             {c.x + gap, c.y - w * 0.5f, len, w}};
    for (const UiRect& t : ticks)
        rect(inflate(t, 2.f), dark);
    for (const UiRect& t : ticks)
        rect(t, light);
}

// Banners go first, so a full-screen ad, whose backing is opaque, hides them along with everything
// queued before.
void UiRenderer::drawAds(const AdsOnScreen& ads) {
    for (const BannerOnScreen& b : ads.banners) {
        const UiRect r = bannerRect(b, canvas_, ads.screenLongSideDp);
        rect(r, Color{0.95f, 0.95f, 0.93f, 1.f});
        frame(r, 3.f, Color{0.35f, 0.35f, 0.38f, 1.f});
        rect({r.x + 6.f, r.y + 6.f, 56.f, 34.f}, Color{0.98f, 0.78f, 0.15f, 1.f});
        label({r.x + 6.f, r.y + 6.f, 56.f, 34.f}, "Ad", 24.f, Color{0.1f, 0.1f, 0.1f, 1.f}, FontFace::Bold);
        // The label keeps 20 units clear of each side, and its size follows low banners: a height
        // of 60 asks for 24.
        label(inflate(r, -20.f), b.label, std::min(34.f, r.height * 0.4f), Color{0.2f, 0.2f, 0.22f, 1.f});
    }
    if (!ads.fullScreen) return;
    const FullScreenAdOnScreen& ad = *ads.fullScreen;
    rect({0.f, 0.f, canvas_.x, canvas_.y}, Color{0.04f, 0.05f, 0.07f, 1.f});
    // A fixed size centred on the canvas: on 1920 by 1080 its corner is at 320, 210.
    const UiRect card{canvas_.x * 0.5f - 640.f, canvas_.y * 0.5f - 330.f, 1280.f, 660.f};
    roundedRect(card, 24.f, Color{0.93f, 0.94f, 0.96f, 1.f});
    label({card.x, card.y + 70.f, card.width, 100.f}, formatTitle(ad.format), 80.f,
          Color{0.1f, 0.12f, 0.16f, 1.f}, FontFace::Bold);
    label({card.x, card.y + 190.f, card.width, 60.f}, ad.testAd ? "Test ad" : "Ad", 40.f,
          Color{0.35f, 0.37f, 0.42f, 1.f});
    // Rounded up, so 4.2 seconds left reads as 5; time already overrun counts as 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, ad.secondsLeft)));
    char line[96];
    if (ad.rewarded)
        std::snprintf(line, sizeof line, "Reward in %d s", seconds);
    else
        std::snprintf(line, sizeof line, "Closes in %d s", seconds);
    label({card.x, card.y + 330.f, card.width, 120.f}, line, 96.f, Color{0.84f, 0.42f, 0.1f, 1.f},
          FontFace::Bold);
    // The close button in the corner counts down, and shows its cross once the time on screen is up.
    const UiRect close{canvas_.x - 150.f, 40.f, 100.f, 100.f};
    // A radius of half the side turns this square into a circle.
    roundedRect(close, 50.f, Color{0.25f, 0.26f, 0.3f, 1.f});
    // The cross takes over for the last second, so the smallest number shown here is 2.
    if (ad.secondsLeft <= 1.0) {
        label(close, "\xC3\x97", 80.f, kWhite, FontFace::Bold);
    } else {
        char n[16];
        std::snprintf(n, sizeof n, "%d", seconds);
        label(close, n, 48.f, Color{0.8f, 0.8f, 0.82f, 1.f}, FontFace::Bold);
    }
}

// Lays its glyphs out directly instead of through text, so the lines are left-aligned, keep their
// fixed size and are neither raised to the readable floor nor shrunk.
void UiRenderer::drawOverlay(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const float size = 26.f;
    const float lineHeight = text_metrics::lineHeight(1) * size;
    float width = 0.f;
    for (const std::string& l : lines)
        width = std::max(width, font_->width(l, FontFace::Regular, size));
    // Sized to the widest line, with 15 units of padding at each side and 10 above and below; the
    // starting points 25 and 20 used for the text follow from that.
    rect({10.f, 10.f, width + 30.f, lineHeight * static_cast<float>(lines.size()) + 20.f},
         Color{0.f, 0.f, 0.f, 0.6f});
    float y = 20.f;
    for (const std::string& l : lines) {
        glyphs_.clear();
        font_->layoutLine(l, FontFace::Regular, size, 25.f, y + (lineHeight - size) * 0.5f, glyphs_);
        for (const GlyphQuad& g : glyphs_)
            quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, Color{0.8f, 1.f, 0.8f, 1.f});
        y += lineHeight;
    }
}

}  // namespace hunt::window
