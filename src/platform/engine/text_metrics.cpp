/*
 * Splits a text into lines by counting characters, then measures the result. The work is in lines,
 * which cuts at newlines and wraps each paragraph separately; layout calls it and needs only the
 * longest line and the number of lines.
 */
#include "platform/engine/text_metrics.h"

#include <algorithm>
#include <vector>

namespace hunt::text_metrics {

std::vector<std::string_view> lines(std::string_view text, int fontSize, bool wordWrap, float wrapWidth) {
    const float adv = advance(fontSize);
    // Characters that fit on one line; at least one, so a narrow box still makes progress.
    const bool wrap = wordWrap && wrapWidth > 0.f && adv > 0.f;
    // With an advance of 10 and a width of 95, nine characters fit.
    const std::size_t perLine =
        wrap ? std::max<std::size_t>(1, static_cast<std::size_t>(wrapWidth / adv)) : 0;

    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view paragraph = text.substr(pos, end - pos);
        if (!wrap) {
            out.push_back(paragraph);
        } else {
            // Greedy word wrap of one paragraph; the current line is `line` characters from `lineStart`.
            std::size_t lineStart = 0;
            std::size_t line = 0;
            bool lineOpen = false;
            std::size_t i = 0;
            auto closeLine = [&] {
                out.push_back(paragraph.substr(lineStart, line));
                line = 0;
                lineOpen = false;
            };
            while (i < paragraph.size()) {
                const std::size_t wordEnd = std::min(paragraph.find(' ', i), paragraph.size());
                std::size_t word = wordEnd - i;
                // A word that joins an open line also costs the space before it: with room for
                // five, "aa bb" needs 2 + 1 + 2 and fits.
                const std::size_t need = lineOpen ? line + 1 + word : word;
                if (need <= perLine) {
                    if (!lineOpen) lineStart = i;
                    line = need;
                    lineOpen = true;
                } else {
                    if (lineOpen) closeLine();
                    std::size_t start = i;
                    // With four per line, a word of ten gives two full lines, and its last two
                    // characters open a line that later words may join.
                    while (word > perLine) {  // a word wider than the box breaks at its edge
                        lineStart = start;
                        line = perLine;
                        closeLine();
                        start += perLine;
                        word -= perLine;
                    }
                    lineStart = start;
                    line = word;
                    lineOpen = true;
                }
                i = wordEnd + 1;
            }
            // Closes the last open line, and gives an empty paragraph its one empty line.
            closeLine();
        }
        // A text that ends in '\n' goes round once more with an empty paragraph, so "a\n" has two
        // lines.
        if (end >= text.size()) break;
        pos = end + 1;
    }
    return out;
}

TextLayout layout(std::string_view text, int fontSize, bool wordWrap, float wrapWidth) {
    const std::vector<std::string_view> laidOut = lines(text, fontSize, wordWrap, wrapWidth);
    std::size_t widest = 0;
    for (std::string_view line : laidOut)
        widest = std::max(widest, line.size());
    TextLayout out;
    out.lines = static_cast<int>(laidOut.size());
    out.width = static_cast<float>(widest) * advance(fontSize);
    out.height = static_cast<float>(out.lines) * lineHeight(fontSize);
    return out;
}

}  // namespace hunt::text_metrics
