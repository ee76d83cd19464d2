// The updater's network: one GET at a time over libsoup, HTTPS only (plain HTTP is allowed to the
// loopback host alone), redirects followed by hand so that each hop passes the same test, a stall
// timeout and a size cap. Runs on the calling thread with its own session.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace updater {

struct HttpLimits {
    unsigned stall_seconds = 30;  // no byte for this long ends the transfer
    std::uint64_t most_bytes = 0;
};

struct TextResponse {
    unsigned status = 0;
    std::string body;
};

// Whether the address may be fetched: an error text naming why not.
std::optional<std::string> refuse_url(const std::string& url);

// The body of a small document (the manifest); a status other than 2xx fails.
std::expected<TextResponse, std::string> fetch_text(const std::string& url, const HttpLimits& limits);

// Streams the body to `path` (created or truncated); `progress` gets (bytes so far, announced length)
// after each chunk.
using Progress = std::function<void(std::uint64_t got, std::optional<std::uint64_t> total)>;
std::expected<void, std::string> download(const std::string& url, const std::string& path, const HttpLimits& limits,
                                          const Progress& progress);

}  // namespace updater
