#include "platform/engine/text_metrics.h"

#include <algorithm>

namespace hunt::text_metrics {

TextLayout layout(std::string_view text, int fontSize, bool wordWrap, float wrapWidth) {
    const float adv = advance(fontSize);
    // Characters that fit on one line; at least one, so a narrow box still makes progress.
    const bool wrap = wordWrap && wrapWidth > 0.f && adv > 0.f;
    const std::size_t perLine =
        wrap ? std::max<std::size_t>(1, static_cast<std::size_t>(wrapWidth / adv)) : 0;

    int lines = 0;
    std::size_t widest = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view paragraph = text.substr(pos, end - pos);
        if (!wrap) {
            ++lines;
            widest = std::max(widest, paragraph.size());
        } else {
            // Greedy word wrap of one paragraph; `line` counts the characters on the current line.
            std::size_t line = 0;
            bool lineOpen = false;
            std::size_t i = 0;
            auto closeLine = [&] {
                ++lines;
                widest = std::max(widest, line);
                line = 0;
                lineOpen = false;
            };
            while (i < paragraph.size()) {
                const std::size_t wordEnd = std::min(paragraph.find(' ', i), paragraph.size());
                std::size_t word = wordEnd - i;
                const std::size_t need = lineOpen ? line + 1 + word : word;
                if (need <= perLine) {
                    line = need;
                    lineOpen = true;
                } else {
                    if (lineOpen) closeLine();
                    while (word > perLine) {  // a word wider than the box breaks at its edge
                        line = perLine;
                        closeLine();
                        word -= perLine;
                    }
                    line = word;
                    lineOpen = true;
                }
                i = wordEnd + 1;
            }
            closeLine();
        }
        if (end >= text.size()) break;
        pos = end + 1;
    }
    TextLayout out;
    out.lines = lines;
    out.width = static_cast<float>(widest) * adv;
    out.height = static_cast<float>(lines) * lineHeight(fontSize);
    return out;
}

}  // namespace hunt::text_metrics
