/*
 * Reads version strings into their numbers and a pre-release tag, and decides whether one version
 * is newer than another. parse_version drops build data after "+", splits the pre-release off at
 * the first "-", then reads two to four dot-separated numbers through number. is_newer pads both
 * number lists with zeros, compares them, and only on a tie turns to the pre-release rules of
 * compare_pre.
 */
#include "updater/version.h"

#include <algorithm>

namespace updater {

namespace {

// Accepts 1 to 18 ASCII digits with no leading zero, so "0" gives 0 but "007" is refused; 18
// digits stay below 10^18, so n * 10 cannot overflow.
std::optional<std::uint64_t> number(std::string_view digits) {
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    std::uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// Pre-release parts: numeric ones compare as numbers and rank below words.
int compare_pre(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        const auto da = a.find('.'), db = b.find('.');
        const auto pa = a.substr(0, da), pb = b.substr(0, db);
        const auto na = number(pa), nb = number(pb);
        if (na && nb && *na != *nb) return *na < *nb ? -1 : 1;
        if (na && !nb) return -1;
        if (!na && nb) return 1;
        // Words compare byte by byte: "alpha" ranks below "beta".
        if (!na && !nb && pa != pb) return pa < pb ? -1 : 1;
        a = da == std::string_view::npos ? std::string_view{} : a.substr(da + 1);
        b = db == std::string_view::npos ? std::string_view{} : b.substr(db + 1);
    }
    // All shared parts were equal, so the shorter list ranks lower: "beta" is below "beta.2".
    return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
    Version v;
    if (const auto plus = text.find('+'); plus != std::string_view::npos) text = text.substr(0, plus);
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        v.pre = std::string(text.substr(dash + 1));
        // "1.0-" is refused rather than read as a release.
        if (v.pre.empty()) return std::nullopt;
        text = text.substr(0, dash);
    }
    while (true) {
        const auto dot = text.find('.');
        const auto n = number(text.substr(0, dot));
        if (!n) return std::nullopt;
        v.numbers.push_back(*n);
        if (dot == std::string_view::npos) break;
        text = text.substr(dot + 1);
    }
    if (v.numbers.size() < 2 || v.numbers.size() > 4) return std::nullopt;
    return v;
}

bool is_newer(std::string_view candidate, std::string_view current) {
    const auto a = parse_version(candidate), b = parse_version(current);
    if (!a || !b) return false;
    auto x = a->numbers, y = b->numbers;
    // Padding makes "1.0" equal "1.0.0", so neither is newer.
    const auto parts = std::max(x.size(), y.size());
    x.resize(parts, 0);
    y.resize(parts, 0);
    if (x != y) return x > y;
    // The same numbers: a release is newer than any of its pre-releases.
    if (a->pre.empty() || b->pre.empty()) return a->pre.empty() && !b->pre.empty();
    return compare_pre(a->pre, b->pre) > 0;
}

}  // namespace updater
