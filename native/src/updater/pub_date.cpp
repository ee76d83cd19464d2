/*
 * Converts an RFC 3339 timestamp into the date text the updater stores. It checks each field's
 * range, cuts the fraction down to its significant digits, and writes the offset as signed hours,
 * minutes and zero seconds. Text that does not match this exact shape gives no value.
 */
#include "updater/pub_date.h"

#include <cstdio>

namespace updater {

namespace {

// Reads exactly count decimal digits starting at at; fails when they run past the end or any one
// is not a digit.
bool digits(std::string_view s, std::size_t at, std::size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (std::size_t k = at; k < at + count; ++k) {
        if (s[k] < '0' || s[k] > '9') return false;
        out = out * 10 + (s[k] - '0');
    }
    return true;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::optional<std::string> date_text(std::string_view s) {
    int year, month, day, hour, minute, second;
    // The year's digits call fails on short text before the length test runs; once the length is
    // at least 19, every fixed index up to 18 is in range.
    if (!digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, month) || s[7] != '-' ||
        !digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digits(s, 11, 2, hour) ||
        s[13] != ':' || !digits(s, 14, 2, minute) || s[16] != ':' || !digits(s, 17, 2, second))
        return std::nullopt;
    static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    // February gains a day only in leap years: divisible by 4 but not by 100, or divisible by 400.
    if (day > month_days[month - 1] + (month == 2 && leap(year) ? 1 : 0)) return std::nullopt;
    // A second of 60 is allowed for a leap second.
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::size_t at = 19;
    std::string fraction;
    if (at < s.size() && s[at] == '.') {
        ++at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') fraction += s[at++];
        if (fraction.empty() || fraction.size() > 9) return std::nullopt;
    }
    while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
    // After trailing zeros are trimmed, ".500" becomes "5" and ".000" becomes "0"; a time with no
    // fraction also gives "0".
    if (fraction.empty()) fraction.push_back('0');
    char sign = '+';
    int off_h = 0, off_m = 0;
    if (at < s.size() && (s[at] == 'Z' || s[at] == 'z')) {
        ++at;
    } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        sign = s[at];
        if (!digits(s, at + 1, 2, off_h) || at + 3 >= s.size() || s[at + 3] != ':' || !digits(s, at + 4, 2, off_m))
            return std::nullopt;
        if (off_h > 23 || off_m > 59) return std::nullopt;
        at += 6;
    } else {
        return std::nullopt;
    }
    // An offset of "-00:00" is written as "+00:00", the same as "Z". For example,
    // "T09:05:07.500+05:30" ends as "9:05:07.5 +05:30:00".
    if (off_h == 0 && off_m == 0) sign = '+';
    if (at != s.size()) return std::nullopt;
    char out[96];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %d:%02d:%02d.%s %c%02d:%02d:00", year, month, day, hour, minute,
                  second, fraction.c_str(), sign, off_h, off_m);
    return std::string(out);
}

}  // namespace updater
