// Pull reader for JSON text with exact positions and fixed error messages.
//
// Every JSON text that reaches the service (command arguments, kernel documents, design files,
// assembly requests) goes through this reader. It reads one value at a time on demand, so record
// readers can walk their field tables without building a tree first. The first error ends the
// reading: it is thrown as ReadError, and the entry points of the readers built on top turn it into
// an error value ("message at line L column C").
//
// Positions count bytes. An error about a character that was looked at but not taken points at that
// character; an error about a value that was read (a wrong type, a number out of range) points at
// the value's last character; an error found at the end of a record points at its closing bracket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace model::json {

// The first error met while reading; `line` and `column` count from 1 (column 0 only for an error
// at the very start of a line, as at the end of an empty text).
struct ReadError : std::exception {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
    ReadError(std::string m, std::size_t l, std::size_t c) : message(std::move(m)), line(l), column(c) {}
    const char* what() const noexcept override { return message.c_str(); }
    // "message at line L column C"
    std::string text() const;
};

enum class ValueKind { Null, Boolean, Number, String, Array, Object };

// A JSON number as it was written: an unsigned or negative integer without fraction or exponent,
// or a floating-point number (every other form, and integers beyond 64 bits).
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
// A text as it is quoted raw in a message, with control characters escaped so that every message
// stays on one line.
std::string message_text(std::string_view s);
// A double as the messages write it: the shortest digits that read back, "1.0" for one, "1e17".
std::string float_text(double f);

// Deepest nesting of arrays and objects that is accepted; the outermost value counts as level 1.
inline constexpr int max_depth = 127;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Kind of the next value, after blanks. Fails with "EOF while parsing a value" at the end and
    // "expected value" for a character that cannot start one.
    ValueKind peek();

    // Scalars. Each first checks the kind and throws "invalid type: <found>, expected <wanted>"
    // (at the end of the value found) when it differs.
    void read_null();
    bool read_bool(std::string_view wanted = "a boolean");
    Number read_number(std::string_view wanted = "f64");
    std::string read_string(std::string_view wanted = "a string");
    // The same without a copy: the view lives until the next call on this reader.
    std::string_view read_string_view(std::string_view wanted = "a string");

    // Containers. begin_* consume the opening bracket (the value must be of that kind, else an
    // "invalid type" error naming `wanted`); next_* answer whether another element or key follows,
    // consuming the separator and, for objects, the key; at the end they consume the closing
    // bracket. The colon after a key is taken by the next read of the value, so that a record can
    // refuse the key itself (a duplicate) before anything after it is looked at.
    void begin_array(std::string_view wanted = "a sequence");
    bool next_element();
    void begin_object(std::string_view wanted = "a map");
    bool next_key(std::string& key);
    // The key as a view that lives until the next call on this reader.
    bool next_key(std::string_view& key);

    // Skips one whole value of any kind, checking its syntax, its numbers and its depth.
    void skip_value();
    // Skips one value and answers its exact text.
    std::string_view capture_value();

    // Fails with "trailing characters" unless only blanks are left.
    void expect_end();

    // Throws "invalid type: <found>, expected <wanted>" for the value that starts next. Consumes
    // a scalar first, so the position is its end; an array or object is not entered.
    [[noreturn]] void fail_invalid_type(std::string_view wanted);
    // Throws "message" at the current position.
    [[noreturn]] void fail(std::string message) const;
    // Throws at the character being looked at (the position just after it).
    [[noreturn]] void fail_at_peek(std::string message) const;
    // Throws after skipping blanks: where a record notices that a key it just read is a duplicate.
    [[noreturn]] void fail_after_blanks(std::string message);

    std::size_t offset() const { return pos_; }
    int depth() const { return depth_; }

private:
    void skip_blanks();
    void take_colon();
    void enter();
    Number parse_number(bool want_value);
    std::string_view parse_string();
    void parse_ident(std::string_view rest);
    void parse_escape();
    unsigned parse_hex4();
    std::string found_description();
    [[noreturn]] void error_at(std::size_t index, std::string message) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    // true right after '[' or '{' was consumed: the next element or key is the first one
    bool first_ = false;
    // a key was read and its colon not yet taken
    bool colon_pending_ = false;
    // unescaped text of the last string that held escapes
    std::string scratch_;
};

}  // namespace model::json
