// Pull reader for JSON text: lexing, positions and the fixed error messages.
#include "model/json_reader.h"

#include "model/utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace model::json {

std::string ReadError::text() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// Converts the member that the form selects; an Unsigned above 2^53 or a Negative below -2^53
// rounds to the nearest double.
double Number::as_double() const {
    switch (form) {
        case Form::Unsigned: return static_cast<double>(u);
        case Form::Negative: return static_cast<double>(i);
        case Form::Float: return f;
    }
    // Reached only when form holds no enumerator; it falls back to the floating-point member.
    return f;
}

std::string float_text(double f) {
    // NaN and the infinities are named in words, since to_chars would give them no digits to lay
    // out.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
    // The sign comes from signbit, so negative zero is written "-0.0".
    std::string out = std::signbit(f) ? "-" : "";
    if (f == 0) return out + "0.0";
    // Shortest digits first, then laid out: plain notation for magnitudes from 1e-5 to below 1e16,
    // exponent notation beyond.
    std::array<char, 40> buf{};
    // Scientific to_chars without a precision gives the shortest digits that read back, e.g.
    // 1234.5 gives "1.2345e+03".
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(f), std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t e_at = sci.find('e');
    std::string digits;
    // The point is dropped to keep the digits alone: "1.2345e+03" gives digits "12345" and
    // exponent 3, so k is -1 and kk is 4.
    for (char c : sci.substr(0, e_at)) {
        if (c != '.') digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(sci.substr(e_at + 1)).c_str());
    const int length = static_cast<int>(digits.size());
    const int k = exponent - (length - 1);  // power of ten of the last digit
    const int kk = length + k;              // 10^(kk-1) <= value < 10^kk
    // Whole numbers of up to 16 digits: 100 gives digits "1", exponent 2, k 2 and kk 3, so "1"
    // plus "00" plus ".0" makes "100.0".
    if (k >= 0 && kk <= 16) {
        out += digits;
        out.append(static_cast<std::size_t>(k), '0');
        out += ".0";
    } else if (kk > 0 && kk <= 16) {
        out += digits.substr(0, static_cast<std::size_t>(kk));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(kk));
    } else if (kk > -5 && kk <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-kk), '0');
        out += digits;
    } else {
        out += digits[0];
        if (length > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(kk - 1);
    }
    return out;
}

// Integers are shown exactly from their own member, and floats go through float_text.
std::string describe_number(const Number& n) {
    switch (n.form) {
        case Number::Form::Unsigned: return "integer `" + std::to_string(n.u) + "`";
        case Number::Form::Negative: return "integer `" + std::to_string(n.i) + "`";
        case Number::Form::Float: return "floating point `" + float_text(n.f) + "`";
    }
    return {};
}

namespace {

// Appends `s` with control characters escaped ("\n", "\0", "\u{1}", "\u{85}"), and quotation marks
// and backslashes too when `quoted`.
void append_escaped(std::string& out, std::string_view s, bool quoted) {
    static const char* hex = "0123456789abcdef";
    for (std::size_t k = 0; k < s.size(); ++k) {
        auto c = static_cast<unsigned char>(s[k]);
        switch (c) {
            // The quote and the backslash are escaped only in the quoted form (describe_string);
            // message_text leaves them as they are.
            case '"': out += quoted ? "\\\"" : "\""; break;
            case '\\': out += quoted ? "\\\\" : "\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // NUL gets its short form before the generic control-character branch can see it.
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u{";
                    if (c >= 16) out += hex[c >> 4];
                    out += hex[c & 15];
                    out += "}";
                } else if (c == 0xC2 && k + 1 < s.size() && static_cast<unsigned char>(s[k + 1]) < 0xA0) {
                    // U+0080..U+009F, the second range of control characters
                    const unsigned cp = 0x80 + (static_cast<unsigned char>(s[k + 1]) & 0x3F);
                    out += "\\u{";
                    out += hex[cp >> 4];
                    out += hex[cp & 15];
                    out += "}";
                    // Also steps over the second byte, which this branch has used up.
                    ++k;
                } else {
                    // Any other byte is copied unchanged, so multibyte UTF-8 text passes through
                    // whole.
                    out += static_cast<char>(c);
                }
        }
    }
}

}  // namespace

std::string describe_string(std::string_view s) {
    std::string out = "string \"";
    append_escaped(out, s, true);
    out += "\"";
    return out;
}

std::string message_text(std::string_view s) {
    std::string out;
    append_escaped(out, s, false);
    return out;
}

void Reader::error_at(std::size_t index, std::string message) const {
    std::size_t line = 1, line_start = 0;
    const std::size_t end = index < text_.size() ? index : text_.size();
    for (std::size_t k = 0; k < end; ++k) {
        if (text_[k] == '\n') {
            ++line;
            line_start = k + 1;
        }
    }
    throw ReadError(std::move(message), line, end - line_start);
}

// pos_ is just past the last consumed character, so the column points at that character.
void Reader::fail(std::string message) const { error_at(pos_, std::move(message)); }

// The +1 makes the column point at the unconsumed character at pos_; at the end of the text there
// is no character, so the end itself is used.
void Reader::fail_at_peek(std::string message) const {
    error_at(pos_ < text_.size() ? pos_ + 1 : pos_, std::move(message));
}

// The colon is still pending here, so the column points past the key's closing quote and any
// blanks that follow it.
void Reader::fail_after_blanks(std::string message) {
    skip_blanks();
    fail(std::move(message));
}

// Only the four JSON whitespace characters count as blanks.
void Reader::skip_blanks() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') break;
        ++pos_;
    }
}

// The colon after a key is taken lazily, on the first look at the value (peek or capture_value).
// It is taken only once per key.
void Reader::take_colon() {
    if (!colon_pending_) return;
    colon_pending_ = false;
    skip_blanks();
    if (pos_ >= text_.size()) fail("EOF while parsing an object");
    if (text_[pos_] != ':') fail_at_peek("expected `:`");
    ++pos_;
}

// Decides from the first character alone and consumes nothing. A misspelt "nul" still peeks as
// Null, and its error comes later from parse_ident.
ValueKind Reader::peek() {
    take_colon();
    skip_blanks();
    if (pos_ >= text_.size()) fail("EOF while parsing a value");
    switch (text_[pos_]) {
        case 'n': return ValueKind::Null;
        case 't':
        case 'f': return ValueKind::Boolean;
        case '"': return ValueKind::String;
        case '[': return ValueKind::Array;
        case '{': return ValueKind::Object;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return ValueKind::Number;
        // fail_at_peek never returns, so the switch needs no value after it.
        default: fail_at_peek("expected value");
    }
}

// pos_ advances before the compare, so for "nope" the "expected ident" error points at the 'o'.
void Reader::parse_ident(std::string_view rest) {
    for (char c : rest) {
        if (pos_ >= text_.size()) fail("EOF while parsing a value");
        if (text_[pos_++] != c) fail("expected ident");
    }
}

void Reader::read_null() {
    if (peek() != ValueKind::Null) fail_invalid_type("unit");
    // Takes the 'n' that peek only looked at.
    ++pos_;
    parse_ident("ull");
}

bool Reader::read_bool(std::string_view wanted) {
    if (peek() != ValueKind::Boolean) fail_invalid_type(wanted);
    // The first letter decides the value, and parse_ident checks the rest of the word.
    const bool value = text_[pos_++] == 't';
    parse_ident(value ? "rue" : "alse");
    return value;
}

Number Reader::read_number(std::string_view wanted) {
    if (peek() != ValueKind::Number) fail_invalid_type(wanted);
    // want_value is true, so every float is converted and range-checked.
    return parse_number(true);
}

std::string_view Reader::read_string_view(std::string_view wanted) {
    if (peek() != ValueKind::String) fail_invalid_type(wanted);
    ++pos_;
    // The answer may view scratch_, so the next string with escapes read from this reader
    // overwrites it.
    return parse_string();
}

std::string Reader::read_string(std::string_view wanted) { return std::string(read_string_view(wanted)); }

// Lexes the number that starts at pos_. With `want_value` false the value is only worked out where
// it could be out of range, which is all that skipping needs to know.
Number Reader::parse_number(bool want_value) {
    // start is kept so that from_chars and strtod can see the whole lexeme, sign included.
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    auto is_digit = [&](std::size_t k) { return k < n && text_[k] >= '0' && text_[k] <= '9'; };
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    // A lone "-" at the end of the text.
    if (pos_ >= n) fail("EOF while parsing a value");

    std::uint64_t magnitude = 0;
    bool wide = false;         // more than 64 bits
    long long int_digits = 0;  // digits before the point, for the range estimate
    if (text_[pos_] == '0') {
        ++pos_;
        // A leading zero may not be followed by more digits: "01" fails at the '1'.
        if (is_digit(pos_)) fail_at_peek("invalid number");
    } else if (is_digit(pos_)) {
        while (is_digit(pos_)) {
            const unsigned d = static_cast<unsigned>(text_[pos_] - '0');
            if (!wide) {
                // Stops adding digits before magnitude*10+d could pass 2^64-1.
                // 18446744073709551615 still fits, while 18446744073709551616 sets wide.
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) wide = true;
                else magnitude = magnitude * 10 + d;
            }
            // Digits are counted even after wide is set, because the range estimate needs the full
            // length.
            ++int_digits;
            ++pos_;
        }
    } else {
        // A '-' followed by a non-digit, as in "-a": the bad character is taken so the error
        // points at it.
        ++pos_;
        fail("invalid number");
    }

    bool is_float = wide;
    if (pos_ < n && text_[pos_] == '.') {
        is_float = true;
        ++pos_;
        // "1." at the end of the text is EOF; "1.x" points at the 'x'.
        if (!is_digit(pos_)) {
            if (pos_ >= n) fail("EOF while parsing a value");
            fail_at_peek("invalid number");
        }
        while (is_digit(pos_)) ++pos_;
    }
    long long exponent = 0;
    if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        is_float = true;
        ++pos_;
        bool exp_negative = false;
        if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) exp_negative = text_[pos_++] == '-';
        if (pos_ >= n) fail("EOF while parsing a value");
        // After "e" and an optional sign, a non-digit is taken and then refused.
        if (!is_digit(pos_)) {
            ++pos_;
            fail("invalid number");
        }
        while (is_digit(pos_)) {
            // The exponent stops growing at 100000. That is enough for the range estimate, and it
            // keeps the long long from overflowing on endless digits.
            if (exponent < 100000) exponent = exponent * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (exp_negative) exponent = -exponent;
    }

    Number out;
    if (!is_float) {
        if (!negative) {
            out.u = magnitude;
            return out;
        }
        if (magnitude == 0) {
            // "-0" reads as a floating-point zero with its sign
            out.form = Number::Form::Float;
            out.f = -0.0;
            return out;
        }
        // Magnitudes up to 2^63 are allowed, because the negation wraps in unsigned arithmetic:
        // "-9223372036854775808" becomes INT64_MIN, while one more falls through to Float.
        if (magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
            out.form = Number::Form::Negative;
            out.i = static_cast<std::int64_t>(0 - magnitude);
            return out;
        }
    }
    out.form = Number::Form::Float;
    // A value below 1e300 in magnitude cannot overflow; skipping needs no conversion for it.
    if (!want_value && int_digits + exponent < 300) return out;
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    // Parses the whole lexeme, sign included.
    auto res = std::from_chars(first, last, out.f);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone both for overflow and for underflow; strtod tells them apart
        out.f = std::strtod(std::string(first, last).c_str(), nullptr);
        // strtod gives infinity on overflow but a tiny or zero value on underflow. So only
        // overflow is refused, and an underflowing number reads as that small value.
        if (std::isinf(out.f)) fail("number out of range");
    }
    return out;
}

unsigned Reader::parse_hex4() {
    // With fewer than four characters left, pos_ moves to the end so that the EOF error points
    // there.
    if (text_.size() - pos_ < 4) {
        pos_ = text_.size();
        fail("EOF while parsing a string");
    }
    unsigned value = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = text_[pos_++];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else fail("invalid escape");
        // Accumulates big-endian: "00e9" gives 0xe9. Any other character throws in fail before d
        // is used.
        value = value * 16 + d;
    }
    return value;
}

namespace {

// Encodes one code point, up to 0x10FFFF, as 1 to 4 UTF-8 bytes: 0xE9 gives C3 A9.
void put_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// Reads the escape after a backslash into scratch_.
void Reader::parse_escape() {
    if (pos_ >= text_.size()) fail("EOF while parsing a string");
    switch (text_[pos_++]) {
        case '"': scratch_.push_back('"'); return;
        case '\\': scratch_.push_back('\\'); return;
        case '/': scratch_.push_back('/'); return;
        case 'b': scratch_.push_back('\b'); return;
        case 'f': scratch_.push_back('\f'); return;
        case 'n': scratch_.push_back('\n'); return;
        case 'r': scratch_.push_back('\r'); return;
        case 't': scratch_.push_back('\t'); return;
        case 'u': break;
        // Any other character after the backslash is refused, and the error points at that
        // character.
        default: fail("invalid escape");
    }
    unsigned cp = parse_hex4();
    // A code from DC00 to DFFF refuses to stand first.
    if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone leading surrogate in hex escape");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        // a leading surrogate must be followed by the escape of a trailing one
        if (pos_ >= text_.size()) fail("EOF while parsing a string");
        if (text_[pos_++] != '\\') fail("unexpected end of hex escape");
        if (pos_ >= text_.size()) fail("EOF while parsing a string");
        if (text_[pos_++] != 'u') fail("unexpected end of hex escape");
        const unsigned low = parse_hex4();
        if (low < 0xDC00 || low > 0xDFFF) fail("lone leading surrogate in hex escape");
        // Joins the pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    put_utf8(scratch_, cp);
}

// Reads the rest of a string whose opening quote was taken. The answer views the source when the
// string holds no escape, else scratch_.
std::string_view Reader::parse_string() {
    const std::size_t n = text_.size();
    // start marks the beginning of the current run without escapes; it moves past each escape.
    std::size_t start = pos_;
    bool escaped = false;
    for (;;) {
        // Runs over plain ASCII and stops at a quote, a backslash, a control character or any
        // non-ASCII byte.
        while (pos_ < n) {
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++pos_;
        }
        if (pos_ >= n) fail("EOF while parsing a string");
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c >= 0x80) {
            // A length of 0 is refused. pos_ steps past the lead byte first so that the error
            // points at it; otherwise the whole sequence is skipped.
            const std::size_t len = utf8::sequence_length(text_, pos_);
            ++pos_;
            if (len == 0) fail("invalid unicode code point");
            pos_ += len - 1;
        } else if (c == '"') {
            const std::string_view piece = text_.substr(start, pos_ - start);
            ++pos_;
            // A string with no escape comes back as a view of the source text and costs no copy.
            if (!escaped) return piece;
            scratch_.append(piece);
            return scratch_;
        } else if (c == '\\') {
            // scratch_ is cleared only at this string's first escape, so it then holds only this
            // string.
            if (!escaped) scratch_.clear();
            escaped = true;
            // The run before the backslash is copied as is, then the escape's meaning is appended.
            scratch_.append(text_.substr(start, pos_ - start));
            ++pos_;
            parse_escape();
            start = pos_;
        } else {
            ++pos_;
            // A raw control character below 0x20 is refused, and the error points at it.
            fail("control character (\\u0000-\\u001F) found while parsing a string");
        }
    }
}

void Reader::enter() {
    // depth_ may reach max_depth, so the 128th nested bracket fails. It is taken first so that the
    // error points at it.
    if (depth_ >= max_depth) {
        ++pos_;
        fail("recursion limit exceeded");
    }
    ++depth_;
    ++pos_;
    // Marks that the next element or key is the first one, so it needs no comma.
    first_ = true;
}

void Reader::begin_array(std::string_view wanted) {
    if (peek() != ValueKind::Array) fail_invalid_type(wanted);
    enter();
}

bool Reader::next_element() {
    skip_blanks();
    const bool first = first_;
    // first_ is cleared on every call, so it holds only for the call right after enter.
    first_ = false;
    if (pos_ >= text_.size()) fail("EOF while parsing a list");
    if (text_[pos_] == ']') {
        ++pos_;
        // A closing bracket ends the container and gives its nesting level back.
        --depth_;
        return false;
    }
    if (!first) {
        if (text_[pos_] != ',') fail_at_peek("expected `,` or `]`");
        ++pos_;
        skip_blanks();
        if (pos_ >= text_.size()) fail("EOF while parsing a value");
        // "[1,]" fails at the ']'.
        if (text_[pos_] == ']') fail_at_peek("trailing comma");
    }
    return true;
}

void Reader::begin_object(std::string_view wanted) {
    if (peek() != ValueKind::Object) fail_invalid_type(wanted);
    enter();
}

bool Reader::next_key(std::string_view& key) {
    skip_blanks();
    const bool first = first_;
    first_ = false;
    if (pos_ >= text_.size()) fail("EOF while parsing an object");
    char c = text_[pos_];
    if (c == '}') {
        ++pos_;
        --depth_;
        return false;
    }
    if (!first) {
        if (c != ',') fail_at_peek("expected `,` or `}`");
        ++pos_;
        skip_blanks();
        if (pos_ >= text_.size()) fail("EOF while parsing a value");
        c = text_[pos_];
        if (c == '}') fail_at_peek("trailing comma");
    }
    // Keys must be strings, and they are read with the same escapes and checks as values.
    if (c != '"') fail_at_peek("key must be a string");
    ++pos_;
    // The key may view scratch_ when it holds escapes.
    key = parse_string();
    // The colon is left for the value's read, so a record can still refuse the key before anything
    // after it is looked at.
    colon_pending_ = true;
    return true;
}

bool Reader::next_key(std::string& key) {
    std::string_view view;
    if (!next_key(view)) return false;
    // Copies the view at once, before any later string can overwrite scratch_.
    key.assign(view);
    return true;
}

void Reader::skip_value() {
    // Consumes scalars as the typed readers do, but never fails on the kind.
    switch (peek()) {
        case ValueKind::Null:
            ++pos_;
            parse_ident("ull");
            return;
        case ValueKind::Boolean: {
            const bool value = text_[pos_++] == 't';
            parse_ident(value ? "rue" : "alse");
            return;
        }
        // want_value is false, so only numbers that could overflow are converted.
        case ValueKind::Number: parse_number(false); return;
        case ValueKind::String:
            ++pos_;
            parse_string();
            return;
        case ValueKind::Array:
            enter();
            while (next_element()) skip_value();
            return;
        case ValueKind::Object: {
            enter();
            std::string_view key;
            while (next_key(key)) skip_value();
            return;
        }
    }
}

std::string_view Reader::capture_value() {
    // The colon and blanks are taken before start, so the captured text begins at the value's
    // first character.
    take_colon();
    skip_blanks();
    const std::size_t start = pos_;
    skip_value();
    return text_.substr(start, pos_ - start);
}

void Reader::expect_end() {
    skip_blanks();
    // Points at the first character that is not a blank.
    if (pos_ < text_.size()) fail_at_peek("trailing characters");
}

std::string Reader::found_description() {
    // Consumes a scalar so that the error points at its last character. Arrays and objects are
    // only peeked, so the error points at their opening bracket.
    switch (peek()) {
        case ValueKind::Null:
            ++pos_;
            parse_ident("ull");
            return "null";
        case ValueKind::Boolean: {
            const bool value = text_[pos_++] == 't';
            parse_ident(value ? "rue" : "alse");
            return value ? "boolean `true`" : "boolean `false`";
        }
        case ValueKind::Number: return describe_number(parse_number(true));
        // The string's text as read, unescaped, is escaped again for the message.
        case ValueKind::String: ++pos_; return describe_string(parse_string());
        case ValueKind::Array: return "sequence";
        case ValueKind::Object: return "map";
    }
    return {};
}

void Reader::fail_invalid_type(std::string_view wanted) {
    // Read before fail so that pos_ is at the end of the value found.
    std::string found = found_description();
    fail("invalid type: " + found + ", expected " + std::string(wanted));
}

}  // namespace model::json
