/*
 * Reads an update manifest in one pass with the streaming JSON reader. It keeps the version, notes
 * and publication date, plus the url and signature of the entry for the requested platform, and
 * skips every other key and platform. Reader errors come back as a message. After the pass it
 * checks the version, drops a leading "v", converts the date with date_text, and reports a missing
 * platform entry last.
 */
#include "updater/manifest.h"

#include "model/json_reader.h"
#include "updater/pub_date.h"
#include "updater/version.h"

namespace updater {

namespace {

// Notes and pub_date may be JSON null, which gives no value; anything else must read as a string.
std::optional<std::string> text_or_null(model::json::Reader& r) {
    if (r.peek() == model::json::ValueKind::Null) {
        r.read_null();
        return std::nullopt;
    }
    return r.read_string();
}

}  // namespace

std::expected<Release, std::string> parse_manifest(std::string_view json, std::string_view platform_key) {
    Release release;
    bool have_version = false, have_entry = false;
    std::optional<std::string> pub_date;
    try {
        model::json::Reader r(json);
        r.begin_object();
        std::string key;
        while (r.next_key(key)) {
            if (key == "version") {
                release.version = r.read_string();
                have_version = true;
            } else if (key == "notes") {
                release.notes = text_or_null(r);
            } else if (key == "pub_date") {
                pub_date = text_or_null(r);
            } else if (key == "platforms") {
                r.begin_object();
                std::string platform;
                while (r.next_key(platform)) {
                    // Other platforms' objects are skipped whole. A repeated entry for this
                    // platform is read again, and its fields overwrite the earlier ones.
                    if (platform != platform_key) {
                        r.skip_value();
                        continue;
                    }
                    r.begin_object();
                    std::string field;
                    bool url = false, signature = false;
                    while (r.next_key(field)) {
                        if (field == "url") release.url = r.read_string(), url = true;
                        else if (field == "signature") release.signature = r.read_string(), signature = true;
                        else r.skip_value();
                    }
                    // An entry that lacks either field ends the parse at once, however well formed
                    // the rest of the manifest is.
                    if (!url || !signature)
                        return std::unexpected("bad update manifest: the " + std::string(platform_key) +
                                               " entry needs a url and a signature");
                    have_entry = true;
                }
            } else {
                r.skip_value();
            }
        }
        // Nothing may follow the top-level object.
        r.expect_end();
    } catch (const model::json::ReadError& e) {
        return std::unexpected("bad update manifest: " + e.text());
    }
    if (!have_version) return std::unexpected(std::string("bad update manifest: no version"));
    // A tag-style version such as "v1.4.0" is checked and stored as "1.4.0".
    if (release.version.starts_with('v')) release.version.erase(0, 1);
    if (!parse_version(release.version))
        return std::unexpected("bad update manifest: version \"" + release.version + "\" is not a version");
    if (pub_date) {
        release.date = date_text(*pub_date);
        if (!release.date) return std::unexpected("bad update manifest: pub_date \"" + *pub_date + "\" is not a date");
    }
    if (!have_entry) return std::unexpected("the update manifest has no package for " + std::string(platform_key));
    return release;
}

}  // namespace updater
