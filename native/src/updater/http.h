// The updater's network: one GET at a time over libsoup, HTTPS only (plain HTTP is allowed to the
// loopback host alone), redirects followed by hand so that each hop passes the same test, a stall
// timeout, a deadline for the whole transfer and a size cap. Runs on the calling thread with its
// own session.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace updater {

// The answer of a transfer that ran past its deadline.
inline constexpr const char* kTooSlowText = "the update server is too slow";
// The answer of a download whose caller went away before it ended.
inline constexpr const char* kStoppedText = "the update was stopped: its caller went away";
// The answer of a transfer for which no thread could be started (its deadline needs one).
inline constexpr const char* kNoThreadText =
    "the update cannot run now: no thread could be started (the program is at its system's thread limit)";

struct HttpLimits {
    unsigned stall_seconds = 30;  // no byte for this long ends the transfer
    std::uint64_t most_bytes = 0;
    // The whole transfer's deadline, from the request to the last byte. With a floor rate, a body
    // whose length is announced gets as long as that length takes at the floor rate when that is
    // longer, never more than the ceiling; a body of unannounced length gets the ceiling.
    std::chrono::seconds deadline{60};
    std::uint64_t floor_rate = 0;  // bytes per second; 0: the deadline alone
    std::chrono::seconds ceiling{0};
    std::string agent;  // the User-Agent sent
};

// The deadline of a body of `length` bytes (none: not announced) under those limits, counted from
// the request.
std::chrono::seconds transfer_deadline(const HttpLimits& limits, std::optional<std::uint64_t> length);

struct TextResponse {
    unsigned status = 0;
    std::string body;
};

// Makes the system's proxy resolver, which every transfer asks, now. Making it reads the desktop's
// proxy settings, and that starts the settings' worker thread, which ends the program when it
// cannot be started; so the program makes it at start-up, while threads are to be had.
void start_proxy_resolver();

// Whether the address may be fetched: an error text naming why not.
std::optional<std::string> refuse_url(const std::string& url);

// The body of a small document (the manifest); a status other than 2xx fails.
std::expected<TextResponse, std::string> fetch_text(const std::string& url, const HttpLimits& limits);

// Streams the body to `path` (created or truncated); `progress` gets (bytes so far, announced length)
// after each chunk. Once `stopped` (may be empty; asked from another thread) answers true, the
// transfer ends with kStoppedText. A download that fails leaves no file at `path`.
using Progress = std::function<void(std::uint64_t got, std::optional<std::uint64_t> total)>;
using Stopped = std::function<bool()>;
std::expected<void, std::string> download(const std::string& url, const std::string& path, const HttpLimits& limits,
                                          const Progress& progress, const Stopped& stopped = {});

}  // namespace updater
