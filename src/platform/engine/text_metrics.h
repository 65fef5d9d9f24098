#pragma once
// The text metrics model that stands in for font rendering, so that laid-out sizes are the same on every
// machine and headless.
//
// Every character (a byte of the string) advances by half the font size; a line is 1.25 font sizes high.
// Word wrapping breaks at spaces, greedily: a word goes on the current line when the line with it still fits
// the box width, else it starts a new line; a word wider than the box is broken at the box's edge. An
// explicit '\n' always starts a new line. Preferred sizes are those of the laid-out lines: the widest line's
// width and the number of lines times the line height. An empty text has one (empty) line.

#include <string_view>
#include <vector>

namespace hunt {

struct TextLayout {
    int lines = 1;
    float width = 0.f;   // the widest line, canvas units
    float height = 0.f;  // lines times the line height, canvas units
};

namespace text_metrics {
inline constexpr float kAdvancePerFontSize = 0.5f;
inline constexpr float kLineHeightPerFontSize = 1.25f;

inline float advance(int fontSize) {
    return kAdvancePerFontSize * static_cast<float>(fontSize);
}
inline float lineHeight(int fontSize) {
    return kLineHeightPerFontSize * static_cast<float>(fontSize);
}

// Lays `text` out; `wrapWidth` <= 0 (or no wrapping) keeps every paragraph on one line.
TextLayout layout(std::string_view text, int fontSize, bool wordWrap, float wrapWidth);
// The laid-out lines themselves, as views into `text` (a renderer draws them one under another).
std::vector<std::string_view> lines(std::string_view text, int fontSize, bool wordWrap, float wrapWidth);
}  // namespace text_metrics

}  // namespace hunt
