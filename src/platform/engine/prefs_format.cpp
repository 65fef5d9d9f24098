/*
 * Turns the store's JSON text into a set of typed values and back again. On reading, parse pulls
 * blocks from a source through BoundedStream, which cuts the text off at the size and token
 * bounds, and the JSON library's parser turns what is left into events for StoreReader, a state
 * machine that fills a temporary map. The caller's map is replaced only when stream, parser and
 * reader all end without an error. On writing, serialise produces the same layout, and fitsInFile
 * tells beforehand whether a string could be read back. The reader's bounds, the escaping and the
 * size count in fitsInFile depend on each other and have to change together.
 */
#include "platform/engine/prefs_format.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <optional>
#include <streambuf>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/compat.h"

namespace hunt::prefs_format {
namespace {

using Json = nlohmann::json;

std::string badValue(const std::string& key) {
    return "the value of \"" + key + "\" is not one of {\"int\": ...}, {\"float\": ...}, {\"string\": ...}";
}

// Builds the values straight from the parser's events: no document is held, so time and memory grow with
// the file only as far as the bounds let them, and a fault stops the parser at once.
class StoreReader {
  public:
    // The map is filled in place and stays half filled when the parse stops, which is why parse
    // passes a temporary one. It must outlive the reader.
    explicit StoreReader(Values& values) : values_(values) {}

    ParseResult result;

    // Null, booleans and binary become the empty alternative: it still counts as an item and may
    // sit in an unknown member, but it matches no value type and no version.
    bool null() { return scalar(std::monostate{}); }
    bool boolean(bool) { return scalar(std::monostate{}); }
    bool number_integer(Json::number_integer_t v) { return scalar(static_cast<std::int64_t>(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return scalar(static_cast<std::uint64_t>(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return scalar(static_cast<double>(v)); }
    // Passes a pointer to the parser's own string, so that entryValue can move the text out
    // instead of copying it. The pointer holds only for the length of this event.
    bool string(std::string& v) { return scalar(&v); }
    bool binary(Json::binary_t&) { return scalar(std::monostate{}); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k);
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) {
        return fail("not valid JSON (at byte " + std::to_string(position) + ")");
    }

    // What the end of the text must have seen.
    void finish(ParseResult& out) const {
        // An earlier fault wins. The two members may come in either order, so their absence can be
        // told only here; for {} the missing version is the one reported.
        if (!out.error.empty()) return;
        if (!versionSeen_) {
            out.error = "no integer \"version\"";
        } else if (!valuesSeen_) {
            out.error = "no \"values\" object";
        }
    }

  private:
    // Where the parser is, outside the value of a member this build does not know (skipped whole).
    enum class At { Start, Root, Values, Entry, Done };
    // Which root member the coming value belongs to: set by key(), read by open() and scalar()
    // while at the root.
    enum class Member { Version, Values, Unknown };
    using Scalar = std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::string*>;

    // Keeps the first reason and drops later ones. The false it returns is handed on to the
    // parser, which stops at it.
    bool fail(std::string why) {
        if (result.error.empty()) result.error = std::move(why);
        return false;
    }
    // Counts containers, keys and scalars, those inside skipped members too, so an unknown member
    // cannot get round the bound. {"version": 1} counts three: the object, the key and the number.
    bool counted() {
        return ++items_ <= kMaxItems ||
               fail("more than " + std::to_string(kMaxItems) + " keys and values in all");
    }
    // The old count is tested, so the name is stored for the first duplicate alone; later ones
    // only raise the count.
    void duplicate(const std::string& name) {
        if (result.duplicateKeys++ == 0) result.firstDuplicate = name;
    }
    bool open(bool object);
    bool close();
    bool scalar(Scalar v);
    bool entryValue(const Scalar& v);

    Values& values_;
    At at_ = At::Start;
    std::size_t depth_ = 0;
    std::size_t skipping_ = 0;  // depth inside an unknown member's value
    Member member_ = Member::Unknown;
    bool versionSeen_ = false;
    bool valuesSeen_ = false;
    // Not reset by a second "values" object, so the keys of both count towards the limit, as do
    // repeated keys.
    std::size_t keysSeen_ = 0;
    std::size_t items_ = 0;
    // The store key whose value is being read; kept until the next key because the error messages
    // and repeated types still need it.
    std::string entryKey_;
    std::string entryType_;
    int entryMembers_ = 0;
};

// The item and depth bounds are checked before the skipping test, so they hold inside unknown
// members as well.
bool StoreReader::open(bool object) {
    if (!counted()) return false;
    if (++depth_ > kMaxDepth) return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (skipping_ > 0) {
        // For an unknown member holding [[1]] the count goes 1, 2, then back to 1 and 0 in
        // close(). The state stays at Root all the while, so the next key is read as a root
        // member.
        ++skipping_;
        return true;
    }
    switch (at_) {
        case At::Start:
            if (!object) return fail("not a JSON object");
            at_ = At::Root;
            return true;
        case At::Root:
            if (member_ == Member::Version) return fail("no integer \"version\"");
            if (member_ == Member::Unknown) {
                skipping_ = 1;
                return true;
            }
            if (!object) return fail("no \"values\" object");
            if (valuesSeen_) duplicate("values");
            // A second "values" replaces the first, as a second value of any key does.
            values_.clear();
            valuesSeen_ = true;
            at_ = At::Values;
            return true;
        case At::Values:
            if (!object) return fail(badValue(entryKey_));
            entryMembers_ = 0;
            at_ = At::Entry;
            return true;
        // A container where a typed value belongs, as in {"int": [1]}, ends in the error below.
        case At::Entry:
        case At::Done: break;
    }
    return fail(badValue(entryKey_));
}

bool StoreReader::close() {
    --depth_;
    if (skipping_ > 0) {
        --skipping_;
        return true;
    }
    switch (at_) {
        case At::Root: at_ = At::Done; return true;
        case At::Values: at_ = At::Root; return true;
        case At::Entry:
            // Catches the empty object {}: key() never lets the count go above one, so anything
            // else here is zero.
            if (entryMembers_ != 1) return fail(badValue(entryKey_));
            at_ = At::Values;
            return true;
        case At::Start:
        case At::Done: break;
    }
    return fail("not a JSON object");
}

bool StoreReader::key(std::string& k) {
    if (!counted()) return false;
    if (skipping_ > 0) return true;
    switch (at_) {
        case At::Root:
            member_ = k == "version" ? Member::Version : k == "values" ? Member::Values : Member::Unknown;
            return true;
        case At::Values:
            if (++keysSeen_ > kMaxFileKeys)
                return fail("more than " + std::to_string(kMaxFileKeys) + " keys");
            // Taking the parser's string saves a copy; the event has no further use for it.
            entryKey_ = std::move(k);
            return true;
        case At::Entry:
            // The same type named twice is one more duplicate key; two types are not a value.
            if (entryMembers_ > 0 && k != entryType_) return fail(badValue(entryKey_));
            // Set, not incremented, so {"int": 1, "int": 2} passes the check in close(). The
            // second number then overwrites the first in entryValue, which reports the duplicate
            // under the store key, not under "int".
            entryMembers_ = 1;
            entryType_ = std::move(k);
            return true;
        case At::Start:
        case At::Done: break;
    }
    return fail("not a JSON object");
}

// Takes the single values of all types. What is allowed depends on the place: a version number or
// an unknown member's value at the root, a typed value inside an entry, nothing elsewhere.
bool StoreReader::scalar(Scalar v) {
    if (!counted()) return false;
    if (skipping_ > 0) return true;
    switch (at_) {
        case At::Start: return fail("not a JSON object");
        case At::Root:
            if (member_ == Member::Values) return fail("no \"values\" object");
            if (member_ == Member::Version) {
                // A repeated version is noted as a duplicate, yet each occurrence must still match
                // kVersion.
                if (versionSeen_) duplicate("version");
                versionSeen_ = true;
                std::optional<std::string> version;
                // The parser reports negative integers as signed and the others as unsigned, so
                // both forms are compared. A number with a point, such as 1.0, is neither and is
                // refused.
                if (const auto* i = std::get_if<std::int64_t>(&v)) {
                    if (*i != kVersion) version = std::to_string(*i);
                } else if (const auto* u = std::get_if<std::uint64_t>(&v)) {
                    if (*u != static_cast<std::uint64_t>(kVersion)) version = std::to_string(*u);
                } else {
                    return fail("no integer \"version\"");
                }
                if (version) {
                    return fail("version " + *version + ", this build reads version " +
                                std::to_string(kVersion));
                }
            }
            return true;
        case At::Values: return fail(badValue(entryKey_));
        case At::Entry: return entryValue(v);
        case At::Done: break;
    }
    return fail("not a JSON object");
}

// Converts the scalar by the type name of its entry and stores it under entryKey_. A type name
// other than int, float or string, or a scalar that does not suit its type, fails the whole parse.
bool StoreReader::entryValue(const Scalar& v) {
    Value value;
    if (entryType_ == "int") {
        constexpr auto kMin = std::numeric_limits<int>::min();
        constexpr auto kMax = std::numeric_limits<int>::max();
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            if (*i < kMin || *i > kMax) return fail("the int \"" + entryKey_ + "\" is out of range");
            value = static_cast<int>(*i);
        } else if (const auto* u = std::get_if<std::uint64_t>(&v)) {
            // Compared in 64 bits before the cast: 2147483648 is refused here, where casting first
            // would turn it into a negative int.
            if (*u > static_cast<std::uint64_t>(kMax))
                return fail("the int \"" + entryKey_ + "\" is out of range");
            value = static_cast<int>(*u);
        } else {
            return fail(badValue(entryKey_));
        }
    } else if (entryType_ == "float") {
        // Whole numbers are accepted as floats too, so {"float": 3} reads as 3.
        std::optional<double> d;
        if (const auto* i = std::get_if<std::int64_t>(&v)) d = static_cast<double>(*i);
        if (const auto* u = std::get_if<std::uint64_t>(&v)) d = static_cast<double>(*u);
        if (const auto* f = std::get_if<double>(&v)) d = *f;
        if (d) {
            // Converting a double beyond the float range is undefined, so it is rejected, not cast.
            if (!(std::fabs(*d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                return fail("the float \"" + entryKey_ + "\" is out of range");
            }
            // Exact for what appendFloat wrote: it widened a float to double, and narrowing that
            // double gives the same float back.
            value = static_cast<float>(*d);
        } else if (auto* const* s = std::get_if<std::string*>(&v); s && **s == "inf") {
            // JSON has no literal for infinity or NaN, so these travel as the strings that
            // appendFloat writes.
            value = std::numeric_limits<float>::infinity();
        } else if (s && **s == "-inf") {
            value = -std::numeric_limits<float>::infinity();
        } else if (s && **s == "nan") {
            value = std::numeric_limits<float>::quiet_NaN();
        } else {
            return fail(badValue(entryKey_));
        }
    } else if (auto* const* s = std::get_if<std::string*>(&v); s && entryType_ == "string") {
        value = std::move(**s);
    } else {
        return fail(badValue(entryKey_));
    }
    // The last value of a repeated key wins. The key is passed as it is, not moved, because a
    // repeated type in the same entry needs it once more.
    const auto [it, inserted] = values_.insert_or_assign(entryKey_, std::move(value));
    if (!inserted) duplicate(it->first);
    return true;
}

// The text as a stream for the JSON reader, pulled from the source in blocks. On the way it enforces the
// size cap and the token bounds, so that the reader never holds more than a bounded token, and it keeps a
// read error apart from a fault of the text. The reader gets every byte before the first one past a bound,
// so whichever fault comes first in the text is the one reported, however the source cuts its blocks.
class BoundedStream : public std::streambuf {
  public:
    explicit BoundedStream(TextSource& source) : source_(source), buffer_(64 * 1024) {}

    // The errno of a failed read, or 0; parse puts it ahead of anything the parser complained
    // about.
    int readError = 0;
    std::string refused;  // set once the reader has asked for the first byte past a bound

  protected:
    // Loads the next block once the reader has used up the last. After a read error or a refusal
    // it keeps returning end of file without touching the source again.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        while (readError == 0 && refused.empty()) {
            if (!pending_.empty()) {
                // The bound was met in the previous block, but it becomes a refusal only now that
                // the reader has consumed the bytes before it and wants more. Had the reader found
                // a fault in those bytes, it would have stopped, and that fault would be the one
                // reported.
                refused = std::move(pending_);
                break;
            }
            const long n = source_.read(buffer_.data(), buffer_.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // Falls back to EIO when errno is 0, since a zero readError means that no error
                // happened.
                readError = errno != 0 ? errno : EIO;
                break;
            }
            if (n == 0) break;
            std::size_t usable = static_cast<std::size_t>(n);
            // Counted as read rather than taken from a size known beforehand, in case the file grew since.
            if (usable > kMaxFileBytes - total_) {
                // total_ never exceeds the cap, so the subtraction cannot wrap. A file of exactly
                // kMaxFileBytes passes; one more byte sets the pending reason.
                usable = kMaxFileBytes - total_;
                pending_ = "larger than any store this game writes";
            }
            total_ += usable;
            // May replace the pending size reason with a token reason, rightly so: the scan covers
            // only bytes before the size cut, so the token's bound comes first in the text.
            usable = withinBounds(std::string_view(buffer_.data(), usable));
            // Nothing usable means that the very first byte lies past a bound. Looping turns the
            // pending reason into a refusal; an empty block must not reach the dereference below.
            if (usable == 0) continue;
            setg(buffer_.data(), buffer_.data(), buffer_.data() + usable);
            return traits_type::to_int_type(*gptr());
        }
        return traits_type::eof();
    }

  private:
    // Layout is all that lies outside strings and numbers: white space, punctuation and words such
    // as true.
    enum class Token { Layout, String, Number };

    static bool isNumberChar(char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }
    void pastBound(const char* what) {
        pending_ = std::string(what) + " " + std::to_string(kMaxTokenBytes / 1024) + " KiB";
    }
    // Follows the tokens as the JSON reader will see them, across blocks; returns how many bytes of the
    // block come before the first one past a bound.
    std::size_t withinBounds(std::string_view block) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            const char c = block[i];
            if (token_ == Token::String) {
                // The byte after a backslash cannot end the string, so the quote in \" is passed
                // over. It still counts towards the length.
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\') {
                    escaped_ = true;
                } else if (c == '"') {
                    token_ = Token::Layout;
                    tokenBytes_ = 0;
                    continue;
                }
                // Counts raw bytes between the quotes, backslashes included, which is the measure
                // fitsInFile uses. Exactly kMaxTokenBytes is allowed; the byte after that is
                // withheld.
                if (++tokenBytes_ > kMaxTokenBytes) {
                    pastBound("a string longer than");
                    return i;
                }
                continue;
            }
            if (token_ == Token::Number) {
                if (isNumberChar(c)) {
                    if (++tokenBytes_ > kMaxTokenBytes) {
                        pastBound("a number longer than");
                        return i;
                    }
                    continue;
                }
                // A number has no closing mark: the first byte that cannot belong to it ends it.
                // That byte falls through to be classified below, as it may be layout or an
                // opening quote.
                token_ = Token::Layout;
                tokenBytes_ = 0;
            }
            if (c == '"') {
                token_ = Token::String;
                tokenBytes_ = 0;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                token_ = Token::Number;
                tokenBytes_ = 1;
            } else if (++tokenBytes_ > kMaxTokenBytes) {
                pastBound("no string or number in more than");
                return i;
            }
        }
        return block.size();
    }

    TextSource& source_;
    std::vector<char> buffer_;
    std::size_t total_ = 0;
    // Why the text was cut, from the moment a bound is found until the reader asks for the byte
    // past it.
    std::string pending_;
    // This state lives across calls because a token, or even an escape, can be split between two
    // blocks.
    Token token_ = Token::Layout;
    bool escaped_ = false;
    std::size_t tokenBytes_ = 0;
};

// Serves text in memory as if it were a file: pieces of at most the asked size, then 0 for the
// end. It holds a view, so the text must outlive it.
class ViewSource : public TextSource {
  public:
    explicit ViewSource(std::string_view text) : text_(text) {}
    long read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, text_.size());
        std::copy_n(text_.data(), n, buffer);
        text_.remove_prefix(n);
        return static_cast<long>(n);
    }

  private:
    std::string_view text_;
};

// Writes a JSON string. Bytes from 0x80 up go out unchanged, so the result is valid JSON only if
// the input is UTF-8.
void appendQuoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters in
        // the test below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendFloat(std::string& out, float f) {
    if (std::isnan(f)) {
        out += "\"nan\"";
        return;
    }
    if (std::isinf(f)) {
        out += f > 0.f ? "\"inf\"" : "\"-inf\"";
        return;
    }
    // The shortest text that reads back as the same double; a point is added where it has none, so that
    // the reader sees a float and -0 keeps its sign.
    char buf[64];
    // Written with double precision because the reader parses doubles: 0.1f goes out as
    // 0.10000000149011612.
    const auto [end, ec] = compat::to_chars(buf, buf + sizeof buf, static_cast<double>(f));
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    out += text;
    // 3 becomes 3.0 and -0 becomes -0.0; without the point the parser would take -0 for an integer
    // and lose the sign.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

// Equality as the store needs it: any NaN equals any other, where == would make a map with a NaN
// differ from itself, while 0 and -0 differ because their bits do. An int and a float of the same
// amount are different values.
bool sameValues(const Values& a, const Values& b) {
    const auto same = [](const Value& x, const Value& y) {
        const float* fx = std::get_if<float>(&x);
        const float* fy = std::get_if<float>(&y);
        if (!fx || !fy) return x == y;
        return std::isnan(*fx) ? std::isnan(*fy)
                               : compat::bit_cast<std::uint32_t>(*fx) == compat::bit_cast<std::uint32_t>(*fy);
    };
    // The sizes are compared first because std::equal takes no end for the second range and would
    // run past it.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](const auto& p, const auto& q) {
               return p.first == q.first && same(p.second, q.second);
           });
}

std::string quote(std::string_view s) {
    std::string out;
    appendQuoted(out, s);
    return out;
}

ParseResult parse(TextSource& source, Values& values) {
    BoundedStream stream(source);
    std::istream in(&stream);
    Values parsed;
    StoreReader reader(parsed);
    // The returned flag is not needed: a failure leaves its reason in the reader or the stream.
    // Strict mode makes text after the closing brace a fault.
    Json::sax_parse(in, &reader, nlohmann::detail::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/false);
    ParseResult result = std::move(reader.result);
    // What stopped the stream explains the reader's complaint, which is then only about a cut-off text.
    if (stream.readError != 0) {
        result.readError = stream.readError;
        result.error = "it could not be read (" + std::system_category().message(stream.readError) + ")";
    } else if (!stream.refused.empty()) {
        result.error = stream.refused;
    } else {
        // Asked only when the whole text arrived, as a cut-off text may lack members for that
        // reason alone. It reads the reader's flags, which moving the result out left untouched.
        reader.finish(result);
    }
    // On an error the caller's map keeps what it held. Duplicate keys are not errors; they are
    // only counted in the result.
    if (result.error.empty()) values = std::move(parsed);
    return result;
}

ParseResult parse(std::string_view text, Values& values) {
    ViewSource source(text);
    return parse(source, values);
}

std::string serialise(const Values& values) {
    std::string out = "{\n  \"version\": " + std::to_string(kVersion) + ",\n  \"values\": {";
    // The first entry gets a bare line break and later ones a comma before it, so no comma trails
    // the last entry.
    const char* separator = "\n    ";
    for (const auto& [key, value] : values) {
        out += separator;
        separator = ",\n    ";
        appendQuoted(out, key);
        if (const int* i = std::get_if<int>(&value)) {
            out += ": {\"int\": ";
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += ": {\"float\": ";
            appendFloat(out, *f);
        } else {
            out += ": {\"string\": ";
            appendQuoted(out, std::get<std::string>(value));
        }
        out += '}';
    }
    // With no entries the brace closes at once, giving "values": {}; otherwise it goes on a line
    // of its own.
    out += values.empty() ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

// Tells whether a string survives writing and reading back. It adds up the length that
// appendQuoted will produce, quotes left out: a letter, a quote and the byte 0x01 make 1 + 2 + 6 =
// 9. A change to the escaping must be repeated here, or strings may be written that the reader
// refuses.
bool fitsInFile(std::string_view s) {
    std::size_t written = 0;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        written += c == '"' || c == '\\' || c == '\n' || c == '\t' || c == '\r' || c == '\b' || c == '\f' ? 2
                   : u < 0x20                                                                             ? 6
                                                                                                          : 1;
    }
    // The encoding matters as much as the length, since the JSON parser rejects a string that is
    // not well-formed UTF-8.
    return written <= kMaxTokenBytes && isUtf8(s);
}

// Strict check by lead byte: it sets the length and the range of the second byte, and later bytes
// must lie in 0x80 to 0xBF. An empty string passes.
bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII
        // characters.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above
            // 0x9F would be a surrogate, so ED A0 80 (U+D800) is refused.
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // The same for four bytes: 0x90 after 0xF0 shuts out overlong forms, and 0x8F after
            // 0xF4 ends the range at U+10FFFF.
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is refused here, before the loop would index
        // past it.
        if (s.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            const unsigned char min = k == 1 ? lo : 0x80;
            const unsigned char max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace hunt::prefs_format
