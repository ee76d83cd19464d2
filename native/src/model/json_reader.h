// Pull reader for JSON text with exact positions and fixed error messages.
//
// Every JSON text that reaches the service (command arguments, kernel documents, design files,
// assembly requests) goes through this reader. It reads one value at a time on demand, so record
// readers can walk their field tables without building a tree first. The first error ends the
// reading: it is thrown as ReadError, and the entry points of the readers built on top turn it into
// an error value ("message at line L column C").
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace model::json {

// The first error met while reading; `line` and `column` count from 1 (column 0 only for an error
// at the very start of an empty line, as at the end of an empty text).
struct ReadError : std::exception {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
    ReadError(std::string m, std::size_t l, std::size_t c)
        : message(std::move(m)), line(l), column(c) {}
    const char* what() const noexcept override { return message.c_str(); }
    // "message at line L column C"
    std::string text() const;
};

enum class ValueKind { Null, Boolean, Number, String, Array, Object };

// A JSON number as it was written: an unsigned or negative integer without fraction or exponent,
// or a floating-point number.
struct Number {
    enum class Form { Unsigned, Negative, Float } form = Form::Unsigned;
    std::uint64_t u = 0;  // Form::Unsigned
    std::int64_t i = 0;   // Form::Negative
    double f = 0;         // Form::Float
    double as_double() const;
};

// Describes a value that was found where something else was wanted: "null", "boolean `true`",
// "integer `-1`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string describe_number(const Number& n);
std::string describe_string(std::string_view s);

// Deepest nesting of arrays and objects that is accepted; the outermost value counts as level 1.
inline constexpr int max_depth = 127;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Kind of the next value, after blanks. Fails with "EOF while parsing a value" at the end and
    // "expected value" for a character that cannot start one.
    ValueKind peek();

    // Scalars. Each first checks the kind and throws "invalid type: <found>, expected <wanted>"
    // (with the position of the value) when it differs.
    void read_null();
    bool read_bool(std::string_view wanted = "a boolean");
    Number read_number(std::string_view wanted = "f64");
    std::string read_string(std::string_view wanted = "a string");

    // Containers. begin_* consume the opening bracket (the value must be of that kind, else an
    // "invalid type" error naming `wanted`); next_* answer whether another element or key follows,
    // consuming the separator and, for objects, the key and its colon; at the end they consume the
    // closing bracket.
    void begin_array(std::string_view wanted = "a sequence");
    bool next_element();
    void begin_object(std::string_view wanted = "a map");
    bool next_key(std::string& key);

    // Skips one whole value of any kind, checking its syntax and depth.
    void skip_value();
    // Skips one value and answers its exact text.
    std::string_view capture_value();

    // Fails with "trailing characters" unless only blanks are left.
    void expect_end();

    // Throws "invalid type: <found>, expected <wanted>" for the value that starts next. Consumes
    // the value first, so the position is the one the reader reports after reading it.
    [[noreturn]] void fail_invalid_type(std::string_view wanted);
    // Throws "message" at the current position.
    [[noreturn]] void fail(std::string message) const;
    // Throws at the position just after the next byte (the character being looked at).
    [[noreturn]] void fail_at_peek(std::string message) const;

    std::size_t offset() const { return pos_; }
    int depth() const { return depth_; }

private:
    void skip_blanks();
    int peek_byte() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
    void enter();
    Number parse_number();
    void parse_string(std::string* out);
    void parse_ident(std::string_view rest);
    void parse_escape(std::string* out);
    unsigned parse_hex4();
    std::string found_description();
    [[noreturn]] void error_at(std::size_t index, std::string message) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    // true right after '[' or '{' was consumed: the next element/key is the first one
    bool first_ = false;
};

}  // namespace model::json
