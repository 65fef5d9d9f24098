#pragma once
// Text for the window, drawn with stb_truetype from a Debian font (DejaVu Sans, regular and bold): the glyphs
// of printable ASCII and Latin-1 are baked once into one atlas texture (with mipmaps, so small text stays
// smooth), and laid out here in canvas units.
//
// A text of font size F sits on lines 1.25 F apart (the engine's text metrics), its glyphs F tall from the
// top of an accent to the bottom of a descender, so what is drawn fills the boxes the engine measured.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/gl.h"

namespace hunt::window {

enum class FontFace { Regular, Bold };

struct GlyphQuad {
    float x0, y0, x1, y1;  // canvas units
    float u0, v0, u1, v1;  // atlas coordinates
};

class Font {
  public:
#if defined(__EMSCRIPTEN__)
    // The page's files, packed with the game (see web/web.cmake): a browser has no system fonts to read.
    static constexpr const char* kRegularPath = "/fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/fonts/DejaVuSans-Bold.ttf";
#else
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

    // Null, with the reason in `error`, when a font file cannot be read.
    static std::unique_ptr<Font> load(std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    GLuint texture() const {
        return texture_;
    }
    // The width of one line at `size` (canvas units per font size unit).
    float width(std::string_view line, FontFace face, float size) const;
    // Appends the glyph quads of one line whose top-left is (x, y).
    void layoutLine(std::string_view line, FontFace face, float size, float x, float y,
                    std::vector<GlyphQuad>& out) const;

  private:
    Font() = default;
    struct Face;
    std::array<std::unique_ptr<Face>, 2> faces_;
    GLuint texture_ = 0;
};

// The code points of a UTF-8 string; a malformed byte reads as U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace hunt::window
