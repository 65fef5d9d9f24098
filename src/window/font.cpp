/*
 * Bakes two font faces into one byte atlas, then turns UTF-8 lines into widths and textured quads.
 * Font::load uploads the atlas, so it and the destructor need a current GL context. Measuring and
 * layout both decode the line and look up each code point through Face::glyph, so they agree on
 * substitutes and advances. Both work in atlas pixels and scale by size / kBakeSize.
 */
#include "window/font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace hunt::window {

namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 1024;
constexpr float kBakeSize = 64.f;  // pixels from ascender to descender in the atlas
// The baked ranges: printable ASCII, then Latin-1's letters and signs.
constexpr int kAsciiFirst = 32;
constexpr int kAsciiCount = 95;
constexpr int kLatinFirst = 160;
constexpr int kLatinCount = 96;

bool readFile(const char* path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

// stb_truetype keeps a pointer into data instead of copying it, so info is valid only as long as
// these bytes are.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::array<stbtt_packedchar, kAsciiCount> ascii{};
    std::array<stbtt_packedchar, kLatinCount> latin{};
    float ascent = 0.f;  // atlas pixels above the baseline

    // A code point outside both ranges, U+FFFD included, falls back to '?' at index 63 - 32 = 31.
    // Table and index go out separately because stbtt_GetPackedQuad takes them so.
    const stbtt_packedchar* glyph(char32_t c, int& index, const stbtt_packedchar*& table) const {
        if (c >= kAsciiFirst && c < kAsciiFirst + kAsciiCount) {
            table = ascii.data();
            index = static_cast<int>(c) - kAsciiFirst;
        } else if (c >= kLatinFirst && c < kLatinFirst + kLatinCount) {
            table = latin.data();
            index = static_cast<int>(c) - kLatinFirst;
        } else {
            table = ascii.data();
            index = '?' - kAsciiFirst;
        }
        return &table[index];
    }
};

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence that would run past the end is malformed; the + 1 switches this test off for
        // ASCII. The bytes E2 82 at the end of the text give two U+FFFD.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // For C3 A9, extra is 1: 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 233, U+00E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A bad sequence is stepped over by one byte only, so a valid character right behind a
        // broken lead byte is still read.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::unique_ptr<Font> Font::load(std::string& error) {
    std::unique_ptr<Font> font(new Font());
    std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
    stbtt_pack_context pack;
    // The 4 pixels of padding keep linear filtering and the first mip levels from mixing
    // neighbouring glyphs.
    if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasWidth, kAtlasHeight, 0, 4, nullptr)) {
        error = "cannot start the font atlas";
        return nullptr;
    }
    // In the order of FontFace, whose value indexes faces_.
    const char* paths[2] = {kRegularPath, kBoldPath};
    for (int f = 0; f < 2; ++f) {
        auto face = std::make_unique<Face>();
        if (!readFile(paths[f], face->data) || !stbtt_InitFont(&face->info, face->data.data(), 0)) {
            stbtt_PackEnd(&pack);
            error = std::string("cannot read the font ") + paths[f] + " (package fonts-dejavu-core)";
            return nullptr;
        }
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = kBakeSize;
        ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
        ranges[0].num_chars = kAsciiCount;
        ranges[0].chardata_for_range = face->ascii.data();
        ranges[1].font_size = kBakeSize;
        ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
        ranges[1].num_chars = kLatinCount;
        ranges[1].chardata_for_range = face->latin.data();
        stbtt_PackFontRanges(&pack, face->data.data(), 0, ranges, 2);
        int ascent = 0;
        int descent = 0;
        int gap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
        face->ascent = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&face->info, kBakeSize);
        font->faces_[static_cast<std::size_t>(f)] = std::move(face);
    }
    stbtt_PackEnd(&pack);

    // Bilinear within one mip level: smooth enough for text, and cheaper for a software rasteriser.
    font->texture_ =
        gl::texture8(kAtlasWidth, kAtlasHeight, atlas.data(), GL_LINEAR_MIPMAP_NEAREST, GL_CLAMP_TO_EDGE);
    return font;
}

// Defined where Face is complete, so that faces_ can delete its elements. texture_ is still 0 when
// load gave up early.
Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
}

float Font::width(std::string_view line, FontFace face, float size) const {
    const Face& f = *faces_[static_cast<std::size_t>(face)];
    float x = 0.f;
    for (char32_t c : decodeUtf8(line)) {
        int index = 0;
        const stbtt_packedchar* table = nullptr;
        x += f.glyph(c, index, table)->xadvance;
    }
    // An advance of 32 atlas pixels at size 16 gives 32 * 16 / 64 = 8 canvas units.
    return x * size / kBakeSize;
}

void Font::layoutLine(std::string_view line, FontFace face, float size, float x, float y,
                      std::vector<GlyphQuad>& out) const {
    const Face& f = *faces_[static_cast<std::size_t>(face)];
    const float k = size / kBakeSize;
    float penX = 0.f;
    const float baseline = f.ascent;
    for (char32_t c : decodeUtf8(line)) {
        int index = 0;
        const stbtt_packedchar* table = nullptr;
        f.glyph(c, index, table);
        float px = penX;
        float py = baseline;
        stbtt_aligned_quad q;
        // Moves px on by the advance. The last argument, 0, keeps fractional positions: whole
        // atlas pixels mean nothing once scaled by k.
        stbtt_GetPackedQuad(table, kAtlasWidth, kAtlasHeight, index, &px, &py, &q, 0);
        penX = px;
        // A space moves the pen but has no width, so it adds no quad.
        if (q.x1 > q.x0)
            out.push_back({x + q.x0 * k, y + q.y0 * k, x + q.x1 * k, y + q.y1 * k, q.s0, q.t0, q.s1, q.t1});
    }
}

}  // namespace hunt::window
