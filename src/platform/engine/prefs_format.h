#pragma once
// The store file's format (described in prefs_store.h): reading it into values and writing values back.
// Apart from the store so that the fuzz targets can drive the parser without a file.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace hunt::prefs_format {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

inline constexpr int kVersion = 1;
// A store holds a few hundred short values. The bounds keep a hostile or corrupted file from costing more
// than a fraction of a second and about a hundred megabytes at start, whatever it holds up to the size cap;
// the store refuses to grow past them, so that every store it writes reads back.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxKeys = 100000;
// Room past kMaxKeys that only the game's own keys may take (PrefsStore::setOwnKeys), so that a store
// filled with keys of other names still takes a win; a file holds at most kMaxFileKeys.
inline constexpr std::size_t kRoomForOwnKeys = 1024;
inline constexpr std::size_t kMaxFileKeys = kMaxKeys + kRoomForOwnKeys;
// The format nests three deep; the rest is room for members a later build might add.
inline constexpr std::size_t kMaxDepth = 16;
// Keys, values, objects and arrays in all, members this build skips included; a store of kMaxFileKeys keys
// has four per key.
inline constexpr std::size_t kMaxItems = 500000;
// The longest string (a key or a value, as written between its quotes) or number, and the longest stretch
// of layout (brackets, commas, spaces) between two of them: the JSON reader holds a token whole in memory,
// and more than once.
inline constexpr std::size_t kMaxTokenBytes = 1024 * 1024;

// Where the parser reads the text from, a block at a time.
class TextSource {
  public:
    virtual ~TextSource() = default;
    // Up to `size` bytes into `buffer`: their count, 0 at the end, or -1 with errno set.
    virtual long read(char* buffer, std::size_t size) = 0;
};

struct ParseResult {
    std::string error;  // empty when the text is a store in this format
    // Set when reading the source failed: the text may be a good store that cannot be read now.
    int readError = 0;
    // A key named twice keeps its last value, as JSON readers commonly do; the count lets the store say so.
    std::size_t duplicateKeys = 0;
    std::string firstDuplicate;
};

// Any fault rejects the whole text: dropping only the bad entries would lose them at the next flush.
// `values` is only filled, from empty, when the result has no error.
ParseResult parse(TextSource& source, Values& values);
ParseResult parse(std::string_view text, Values& values);

// One line per key, in key order; always reads back through parse as the same values.
std::string serialise(const Values& values);

// The same keys with the same values, floats bit for bit except that any NaN matches any NaN (the file
// does not keep a NaN's payload).
bool sameValues(const Values& a, const Values& b);

// `s` as a JSON string literal, quotes included.
std::string quote(std::string_view s);

// Well-formed UTF-8 as Unicode defines it, the only text a JSON file holds.
bool isUtf8(std::string_view s);
// Text the file can hold: well-formed UTF-8 as Unicode defines it, within kMaxTokenBytes once written.
bool fitsInFile(std::string_view s);

}  // namespace hunt::prefs_format
