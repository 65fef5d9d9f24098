#pragma once
// The store file's format (described in prefs_store.h): reading it into values and writing values back.
// Apart from the store so that the fuzz targets can drive the parser without a file.

#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace hunt::prefs_format {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

inline constexpr int kVersion = 1;
// A store holds a few hundred short values. The bounds keep a hostile or corrupted file from costing more
// than a fraction of a second and a few tens of megabytes at start; the store refuses to grow past them, so
// that every store it writes reads back.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxKeys = 100000;
// The format nests three deep; the rest is room for members a later build might add.
inline constexpr std::size_t kMaxDepth = 16;

struct ParseResult {
    std::string error;  // empty when the text is a store in this format
    // A key named twice keeps its last value, as JSON readers commonly do; the count lets the store say so.
    std::size_t duplicateKeys = 0;
    std::string firstDuplicate;
};

// Any fault rejects the whole text: dropping only the bad entries would lose them at the next flush.
// `values` is only filled, from empty, when the result has no error.
ParseResult parse(std::string_view text, Values& values);
ParseResult parse(std::istream& in, Values& values);

// One line per key, in key order; always reads back through parse as the same values.
std::string serialise(const Values& values);

// `s` as a JSON string literal, quotes included.
std::string quote(std::string_view s);

// Well-formed UTF-8 as Unicode defines it: exactly the text the file can hold.
bool isUtf8(std::string_view s);

}  // namespace hunt::prefs_format
