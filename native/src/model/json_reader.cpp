// Pull reader for JSON text: lexing, positions and the fixed error messages.
#include "model/json_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace model::json {

std::string ReadError::text() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

double Number::as_double() const {
    switch (form) {
        case Form::Unsigned: return static_cast<double>(u);
        case Form::Negative: return static_cast<double>(i);
        case Form::Float: return f;
    }
    return f;
}

namespace {

// Plain decimal notation with the fewest digits that read back to the same double; integral
// values keep a ".0" so that they read as floating point.
std::string float_text(double f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
    std::array<char, 400> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), f, std::chars_format::fixed);
    std::string s(buf.data(), res.ptr);
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::string describe_number(const Number& n) {
    switch (n.form) {
        case Number::Form::Unsigned: return "integer `" + std::to_string(n.u) + "`";
        case Number::Form::Negative: return "integer `" + std::to_string(n.i) + "`";
        case Number::Form::Float: return "floating point `" + float_text(n.f) + "`";
    }
    return {};
}

std::string describe_string(std::string_view s) {
    std::string out = "string \"";
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u{";
                    if (c >= 16) out += hex[c >> 4];
                    out += hex[c & 15];
                    out += "}";
                } else {
                    out += ch;
                }
        }
    }
    out += "\"";
    return out;
}

void Reader::error_at(std::size_t index, std::string message) const {
    std::size_t line = 1, column = 0;
    for (std::size_t k = 0; k < index && k < text_.size(); ++k) {
        if (text_[k] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    throw ReadError(std::move(message), line, column);
}

void Reader::fail(std::string message) const { error_at(pos_, std::move(message)); }

void Reader::fail_at_peek(std::string message) const {
    error_at(pos_ < text_.size() ? pos_ + 1 : pos_, std::move(message));
}

void Reader::skip_blanks() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++pos_;
        } else {
            break;
        }
    }
}

ValueKind Reader::peek() {
    skip_blanks();
    switch (peek_byte()) {
        case -1: fail("EOF while parsing a value");
        case 'n': return ValueKind::Null;
        case 't':
        case 'f': return ValueKind::Boolean;
        case '"': return ValueKind::String;
        case '[': return ValueKind::Array;
        case '{': return ValueKind::Object;
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': return ValueKind::Number;
        default: fail_at_peek("expected value");
    }
}

void Reader::parse_ident(std::string_view rest) {
    for (char c : rest) {
        if (pos_ >= text_.size()) fail("EOF while parsing a value");
        if (text_[pos_] != c) {
            ++pos_;
            fail("expected ident");
        }
        ++pos_;
    }
}

void Reader::read_null() {
    if (peek() != ValueKind::Null) fail_invalid_type("unit");
    ++pos_;
    parse_ident("ull");
}

bool Reader::read_bool(std::string_view wanted) {
    if (peek() != ValueKind::Boolean) fail_invalid_type(wanted);
    bool value = text_[pos_] == 't';
    ++pos_;
    parse_ident(value ? "rue" : "alse");
    return value;
}

Number Reader::read_number(std::string_view wanted) {
    if (peek() != ValueKind::Number) fail_invalid_type(wanted);
    return parse_number();
}

std::string Reader::read_string(std::string_view wanted) {
    if (peek() != ValueKind::String) fail_invalid_type(wanted);
    ++pos_;
    std::string out;
    parse_string(&out);
    return out;
}

Number Reader::parse_number() {
    const std::size_t start = pos_;
    bool negative = false;
    if (text_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    auto digit = [&](std::size_t k) { return k < text_.size() && text_[k] >= '0' && text_[k] <= '9'; };
    if (!digit(pos_)) {
        if (pos_ >= text_.size()) fail("EOF while parsing a value");
        fail_at_peek("invalid number");
    }
    bool is_float = false;
    if (text_[pos_] == '0') {
        ++pos_;
        if (digit(pos_)) fail_at_peek("invalid number");
    } else {
        while (digit(pos_)) ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
        is_float = true;
        ++pos_;
        if (!digit(pos_)) {
            if (pos_ >= text_.size()) fail("EOF while parsing a value");
            fail_at_peek("invalid number");
        }
        while (digit(pos_)) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        is_float = true;
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (!digit(pos_)) {
            if (pos_ >= text_.size()) fail("EOF while parsing a value");
            fail_at_peek("invalid number");
        }
        while (digit(pos_)) ++pos_;
    }
    const std::string_view lexeme = text_.substr(start, pos_ - start);
    Number n;
    if (!is_float) {
        const char* first = lexeme.data() + (negative ? 1 : 0);
        const char* last = lexeme.data() + lexeme.size();
        std::uint64_t magnitude = 0;
        auto res = std::from_chars(first, last, magnitude);
        if (res.ec == std::errc() && res.ptr == last) {
            if (!negative) {
                n.form = Number::Form::Unsigned;
                n.u = magnitude;
                return n;
            }
            if (magnitude == 0) {
                // "-0" reads as a floating-point zero with its sign
                n.form = Number::Form::Float;
                n.f = -0.0;
                return n;
            }
            if (magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
                n.form = Number::Form::Negative;
                n.i = magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1
                          ? INT64_MIN
                          : -static_cast<std::int64_t>(magnitude);
                return n;
            }
        }
        // too large for a 64-bit integer: read as a floating-point number
    }
    std::string copy(lexeme);
    double value = std::strtod(copy.c_str(), nullptr);
    if (std::isinf(value)) fail("number out of range");
    n.form = Number::Form::Float;
    n.f = value;
    return n;
}

unsigned Reader::parse_hex4() {
    unsigned value = 0;
    for (int k = 0; k < 4; ++k) {
        if (pos_ >= text_.size()) fail("EOF while parsing a string");
        char c = text_[pos_++];
        unsigned d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else fail("invalid escape");
        value = value * 16 + d;
    }
    return value;
}

namespace {
void put_utf8(std::string* out, unsigned cp) {
    if (!out) return;
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Length of the valid UTF-8 sequence starting at s[k], or 0 when it is not valid.
std::size_t utf8_length(std::string_view s, std::size_t k) {
    auto b = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    unsigned c = b(k);
    auto cont = [&](std::size_t i) { return (b(i) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(k + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned c1 = b(k + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;
        if (c == 0xED && c1 > 0x9F) return 0;
        return cont(k + 1) && cont(k + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned c1 = b(k + 1);
        if (c == 0xF0 && c1 < 0x90) return 0;
        if (c == 0xF4 && c1 > 0x8F) return 0;
        return cont(k + 1) && cont(k + 2) && cont(k + 3) ? 4 : 0;
    }
    return 0;
}
}  // namespace

void Reader::parse_escape(std::string* out) {
    if (pos_ >= text_.size()) fail("EOF while parsing a string");
    char c = text_[pos_++];
    switch (c) {
        case '"': if (out) out->push_back('"'); return;
        case '\\': if (out) out->push_back('\\'); return;
        case '/': if (out) out->push_back('/'); return;
        case 'b': if (out) out->push_back('\b'); return;
        case 'f': if (out) out->push_back('\f'); return;
        case 'n': if (out) out->push_back('\n'); return;
        case 'r': if (out) out->push_back('\r'); return;
        case 't': if (out) out->push_back('\t'); return;
        case 'u': break;
        default: fail("invalid escape");
    }
    unsigned cp = parse_hex4();
    if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone leading surrogate in hex escape");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (pos_ + 1 >= text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
            if (pos_ >= text_.size() || (pos_ + 1 >= text_.size() && text_[pos_] == '\\'))
                fail("EOF while parsing a string");
            if (pos_ < text_.size()) ++pos_;
            fail("unexpected end of hex escape");
        }
        pos_ += 2;
        unsigned low = parse_hex4();
        if (low < 0xDC00 || low > 0xDFFF) fail("lone leading surrogate in hex escape");
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    put_utf8(out, cp);
}

void Reader::parse_string(std::string* out) {
    for (;;) {
        if (pos_ >= text_.size()) fail("EOF while parsing a string");
        auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            return;
        }
        if (c == '\\') {
            ++pos_;
            parse_escape(out);
            continue;
        }
        if (c < 0x20) {
            ++pos_;
            fail("control character (\\u0000-\\u001F) found while parsing a string");
        }
        std::size_t len = utf8_length(text_, pos_);
        if (len == 0) {
            ++pos_;
            fail("invalid unicode code point");
        }
        if (out) out->append(text_.substr(pos_, len));
        pos_ += len;
    }
}

void Reader::enter() {
    if (depth_ >= max_depth) {
        ++pos_;
        fail("recursion limit exceeded");
    }
    ++depth_;
    ++pos_;
    first_ = true;
}

void Reader::begin_array(std::string_view wanted) {
    if (peek() != ValueKind::Array) fail_invalid_type(wanted);
    enter();
}

bool Reader::next_element() {
    skip_blanks();
    const bool first = first_;
    first_ = false;
    if (pos_ >= text_.size()) fail("EOF while parsing a list");
    char c = text_[pos_];
    if (c == ']') {
        ++pos_;
        --depth_;
        return false;
    }
    if (!first) {
        if (c != ',') fail_at_peek("expected `,` or `]`");
        ++pos_;
        skip_blanks();
        if (pos_ >= text_.size()) fail("EOF while parsing a value");
        if (text_[pos_] == ']') fail_at_peek("trailing comma");
    }
    return true;
}

void Reader::begin_object(std::string_view wanted) {
    if (peek() != ValueKind::Object) fail_invalid_type(wanted);
    enter();
}

bool Reader::next_key(std::string& key) {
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
    if (c != '"') fail_at_peek("key must be a string");
    ++pos_;
    key.clear();
    parse_string(&key);
    skip_blanks();
    if (pos_ >= text_.size()) fail("EOF while parsing an object");
    if (text_[pos_] != ':') fail_at_peek("expected `:`");
    ++pos_;
    return true;
}

void Reader::skip_value() {
    switch (peek()) {
        case ValueKind::Null: read_null(); return;
        case ValueKind::Boolean: read_bool(); return;
        case ValueKind::Number: parse_number(); return;
        case ValueKind::String: ++pos_; parse_string(nullptr); return;
        case ValueKind::Array:
            enter();
            while (next_element()) skip_value();
            return;
        case ValueKind::Object: {
            enter();
            std::string key;
            while (next_key(key)) skip_value();
            return;
        }
    }
}

std::string_view Reader::capture_value() {
    skip_blanks();
    const std::size_t start = pos_;
    skip_value();
    return text_.substr(start, pos_ - start);
}

void Reader::expect_end() {
    skip_blanks();
    if (pos_ < text_.size()) fail_at_peek("trailing characters");
}

std::string Reader::found_description() {
    switch (peek()) {
        case ValueKind::Null: ++pos_; parse_ident("ull"); return "null";
        case ValueKind::Boolean: {
            bool v = text_[pos_] == 't';
            ++pos_;
            parse_ident(v ? "rue" : "alse");
            return v ? "boolean `true`" : "boolean `false`";
        }
        case ValueKind::Number: return describe_number(parse_number());
        case ValueKind::String: {
            ++pos_;
            std::string s;
            parse_string(&s);
            return describe_string(s);
        }
        case ValueKind::Array: return "sequence";
        case ValueKind::Object: return "map";
    }
    return {};
}

void Reader::fail_invalid_type(std::string_view wanted) {
    std::string found = found_description();
    fail("invalid type: " + found + ", expected " + std::string(wanted));
}

}  // namespace model::json
