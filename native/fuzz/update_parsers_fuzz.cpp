// Fuzz target over the readers of what an update server sends: any bytes go to the public key
// reader (as the configuration or PLOVEX_UPDATE_PUBKEY give a key), the ".minisig" reader, the
// release manifest reader, the release date and the version comparison. Each answers a value or
// its error; a crash, a sanitizer report or an answer that breaks the rules below is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "updater/manifest.h"
#include "updater/minisign.h"
#include "updater/pub_date.h"
#include "updater/version.h"

namespace {

void require(bool rule) {
    if (!rule) std::abort();
}

// A refusal names what it refuses and is never empty.
template <class T>
void well_formed(const T& answer) {
    if (!answer) require(!answer.error().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    well_formed(updater::parse_public_key(text));

    const auto sig = updater::parse_signature(text);
    well_formed(sig);
    // the trusted comment is one line of the file
    if (sig) require(sig->trusted_comment.find('\n') == std::string::npos);

    const auto release = updater::parse_manifest(text);
    well_formed(release);
    if (release) {
        // a release that reads is one the check can compare and install
        require(updater::parse_version(release->version).has_value());
        require(!updater::is_newer(release->version, release->version));
    }

    (void)updater::date_text(text);

    // two versions, one a line: at most one is newer than the other, and neither than itself
    const auto line = text.find('\n');
    if (line != std::string_view::npos) {
        const auto a = text.substr(0, line);
        const auto b = text.substr(line + 1);
        require(!(updater::is_newer(a, b) && updater::is_newer(b, a)));
        require(!updater::is_newer(a, a));
        if (updater::is_newer(a, b)) require(updater::parse_version(a) && updater::parse_version(b));
    }
    return 0;
}
