// Reading the kernel's error text into an owned, valid UTF-8 string, and checking file paths.
#include "bridge/error.h"

#include "plovex_occt.h"

namespace occt {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the sequence a lead byte announces and the allowed range of the byte after it; 0 for
// a byte that cannot start a sequence.
struct Lead {
    int length;
    unsigned char low, high;
};

Lead lead(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const Lead l = lead(b);
        std::size_t good = 1;  // bytes of a valid prefix, the lead included
        if (l.length > 0) {
            while (good < static_cast<std::size_t>(l.length) && i + good < text.size()) {
                const auto c = static_cast<unsigned char>(text[i + good]);
                const bool ok = good == 1 ? (c >= l.low && c <= l.high) : (c >= 0x80 && c <= 0xBF);
                if (!ok) break;
                ++good;
            }
        }
        if (l.length > 0 && good == static_cast<std::size_t>(l.length)) {
            out.append(text.substr(i, good));
        } else {
            out += kReplacement;
        }
        i += good;
    }
    return out;
}

std::string last_error() {
    const char* text = px_last_error();
    if (!text || !*text) return "kernel error";
    return valid_utf8(text);
}

int last_os_error() { return px_last_os_error(); }

std::expected<std::string, std::string> cpath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return std::unexpected(std::string("invalid path"));
    return std::string(path);
}

}  // namespace occt
