// The store's parser on any bytes: what it accepts, it writes back and reads again as the same values, in
// the same bytes the second time; and the text read in small uneven blocks, as from a file, gives the same
// answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/prefs_format.h"

namespace pf = hunt::prefs_format;

namespace {

// Hands out the text in blocks of 1 to 7 bytes, their sizes taken from the text itself.
class TrickleSource : public pf::TextSource {
  public:
    explicit TrickleSource(std::string_view text) : text_(text), all_(text) {}
    long read(char* buffer, std::size_t size) override {
        const std::size_t want =
            all_.empty() ? 1 : 1 + static_cast<unsigned char>(all_[next_++ % all_.size()]) % 7;
        const std::size_t n = std::min({size, want, text_.size()});
        std::copy_n(text_.data(), n, buffer);
        text_.remove_prefix(n);
        return static_cast<long>(n);
    }

  private:
    std::string_view text_;
    std::string_view all_;
    std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pf::Values values;
    const pf::ParseResult result = pf::parse(text, values);

    pf::Values trickled;
    TrickleSource source(text);
    const pf::ParseResult viaBlocks = pf::parse(source, trickled);
    if (viaBlocks.error != result.error || !pf::sameValues(values, trickled)) std::abort();

    if (!result.error.empty()) {
        // A refused text leaves nothing half read behind.
        if (!values.empty()) std::abort();
        return 0;
    }
    if (values.size() > pf::kMaxFileKeys) std::abort();
    for (const auto& [key, value] : values) {
        const std::string* s = std::get_if<std::string>(&value);
        if (!pf::isUtf8(key) || (s && !pf::isUtf8(*s))) std::abort();
    }
    const std::string written = pf::serialise(values);
    pf::Values again;
    const pf::ParseResult reread = pf::parse(written, again);
    if (!reread.error.empty() || reread.duplicateKeys != 0 || !pf::sameValues(values, again)) std::abort();
    if (pf::serialise(again) != written) std::abort();
    return 0;
}
