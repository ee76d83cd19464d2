/*
 * Carries out the updater's GETs over libsoup. open sends each request with redirects off and
 * follows Location by hand, putting every hop through refuse_url. fetch_text and download then
 * read the body stream in chunks, and each read takes the Deadline's cancellable, so the watcher
 * thread can cut a transfer off. Failures come back as error texts, and failed turns a cancelled
 * call into the deadline's or the caller's text. download starts with the base deadline and moves
 * it once the Content-Length is known, still counted from the start of the request.
 */
#include "updater/http.h"

#include <fcntl.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "updater/deadline.h"

namespace updater {

namespace {

// Owns one GObject reference and drops it with g_object_unref when the pointer goes.
template <class T>
struct Unref {
    void operator()(T* p) const { g_object_unref(p); }
};
template <class T>
using Ref = std::unique_ptr<T, Unref<T>>;

// Takes ownership of the GError and frees it; a null error gives "unknown error".
std::string take_error(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

// The error of a network call: the deadline's text when the deadline cut it off.
std::string failed(const std::string& what, GError* error, const Deadline& deadline) {
    // Taken first so that the GError is freed on every path, including the two that discard its
    // message.
    std::string text = take_error(error);
    // The deadline is tested before the caller, so a transfer cut off for both reasons answers
    // kTooSlowText.
    if (deadline.passed()) return kTooSlowText;
    if (deadline.stopped()) return kStoppedText;
    return what + text;
}

bool loopback(const char* host) {
    if (!host) return false;
    const std::string h = host;
    // Addresses only: a name could be made to resolve elsewhere.
    return h == "127.0.0.1" || h == "::1" || h == "[::1]";
}

constexpr int kMostRedirects = 5;

// Sends a GET, following up to kMostRedirects redirects; answers the message and its body stream.
struct Opened {
    Ref<SoupMessage> message;
    Ref<GInputStream> body;
};

std::expected<Opened, std::string> open(SoupSession* session, std::string url, const Deadline& deadline) {
    // hop counts requests: the first one plus up to kMostRedirects redirects, so at most six are
    // sent (hop 0 to 5) before the too-many error.
    for (int hop = 0; hop <= kMostRedirects; ++hop) {
        // Every hop, the first included, must pass refuse_url, so a redirect cannot lead to plain
        // HTTP on a non-loopback host.
        if (auto why = refuse_url(url)) return std::unexpected(*why);
        Ref<SoupMessage> message(soup_message_new("GET", url.c_str()));
        if (!message) return std::unexpected("bad update address: " + url);
        // With redirects off, libsoup hands back the 3xx itself, and the next address goes through
        // the test above.
        soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
        GError* error = nullptr;
        Ref<GInputStream> body(soup_session_send(session, message.get(), deadline.cancellable(), &error));
        if (!body) return std::unexpected(failed("update server unreachable: ", error, deadline));
        const unsigned status = soup_message_get_status(message.get());
        // A redirect's body is never read; its stream and message are released by their Refs when
        // the loop goes on.
        if (SOUP_STATUS_IS_REDIRECTION(status)) {
            const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message.get()),
                                                                "Location");
            if (!location) return std::unexpected("update server answered a redirect without a Location");
            // Location may be relative, so it is resolved against the address just asked.
            GUri* next = g_uri_parse_relative(soup_message_get_uri(message.get()), location,
                                              static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), &error);
            if (!next) return std::unexpected("bad redirect from the update server: " + take_error(error));
            char* text = g_uri_to_string(next);
            url = text;
            g_free(text);
            g_uri_unref(next);
            continue;
        }
        // Any status other than a redirect is returned here, error statuses included; the callers
        // test for 2xx.
        return Opened{std::move(message), std::move(body)};
    }
    return std::unexpected(std::string("too many redirects from the update server"));
}

Ref<SoupSession> new_session(const HttpLimits& limits) {
    // stall_seconds becomes the session's timeout; the whole-transfer deadline is kept separately
    // by the watcher thread.
    return Ref<SoupSession>(
        soup_session_new_with_options("timeout", limits.stall_seconds, "user-agent", limits.agent.c_str(), nullptr));
}

// now + span could overflow the time_point when the span is very large, so the span is compared
// against the room left before time_point::max.
Deadline::Clock::time_point from_now(std::chrono::seconds span) {
    const auto now = Deadline::Clock::now();
    // a span beyond any clock's reach is no deadline
    if (span >= std::chrono::duration_cast<std::chrono::seconds>(Deadline::Clock::time_point::max() - now))
        return Deadline::Clock::time_point::max();
    return now + span;
}

// The watcher of a transfer's deadline, or the answer that none can be started.
std::expected<std::unique_ptr<Deadline>, std::string> watch(Deadline::Clock::time_point at,
                                                            const Stopped& stopped = {}) {
    // Deadline's constructor throws std::system_error when its thread cannot start; that becomes
    // kNoThreadText instead of escaping.
    try {
        return std::make_unique<Deadline>(at, stopped);
    } catch (const std::system_error&) {
        return std::unexpected(std::string(kNoThreadText));
    }
}

std::string status_error(SoupMessage* message) {
    const unsigned status = soup_message_get_status(message);
    const char* reason = soup_message_get_reason_phrase(message);
    // For example, status 404 with reason "Not Found" gives "update server answered 404 Not
    // Found"; a missing or empty reason leaves the number alone.
    return "update server answered " + std::to_string(status) + (reason && *reason ? std::string(" ") + reason : "");
}

}  // namespace

// Called only for its effect; the resolver it returns is discarded.
void start_proxy_resolver() { g_proxy_resolver_get_default(); }

std::optional<std::string> refuse_url(const std::string& url) {
    GError* error = nullptr;
    // Parsed with the same flags that open uses to resolve redirects.
    GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), &error);
    if (!uri) return "bad update address: " + take_error(error);
    const std::string scheme = g_uri_get_scheme(uri);
    // https is allowed to any host, http only to a loopback address, and every other scheme is
    // refused.
    const bool allowed = scheme == "https" || (scheme == "http" && loopback(g_uri_get_host(uri)));
    g_uri_unref(uri);
    if (!allowed) return "update address refused (HTTPS only): " + url;
    return std::nullopt;
}

std::chrono::seconds transfer_deadline(const HttpLimits& limits, std::optional<std::uint64_t> length) {
    if (limits.floor_rate == 0) return limits.deadline;
    if (!length) return std::max(limits.deadline, limits.ceiling);
    // Worked example: with deadline 60 s, floor_rate 100000 B/s and ceiling 600 s, a 30000000-byte
    // body gives 300 + 1 = 301 s, so 301 s. A 1000000-byte body gives 11 s, so the 60 s base
    // stands, and an unknown length gives max(60, 600) = 600 s.
    const auto at_floor = std::chrono::seconds(*length / limits.floor_rate + 1);
    return std::max(limits.deadline, std::min(at_floor, limits.ceiling));
}

std::expected<TextResponse, std::string> fetch_text(const std::string& url, const HttpLimits& limits) {
    // The watcher is declared first, so it is destroyed last: its thread is joined only after the
    // stream and session have gone.
    auto watcher = watch(from_now(limits.deadline));
    if (!watcher) return std::unexpected(watcher.error());
    Deadline& deadline = **watcher;
    auto session = new_session(limits);
    auto opened = open(session.get(), url, deadline);
    if (!opened) return std::unexpected(opened.error());
    TextResponse response;
    response.status = soup_message_get_status(opened->message.get());
    if (!SOUP_STATUS_IS_SUCCESSFUL(response.status)) return std::unexpected(status_error(opened->message.get()));
    char buffer[16384];
    while (true) {
        GError* error = nullptr;
        const gssize n = g_input_stream_read(opened->body.get(), buffer, sizeof buffer, deadline.cancellable(), &error);
        if (n < 0) return std::unexpected(failed("update server connection broke: ", error, deadline));
        if (n == 0) break;
        // Tested before appending, so the body never grows past most_bytes; with the default of 0,
        // any non-empty body fails.
        if (response.body.size() + static_cast<std::uint64_t>(n) > limits.most_bytes)
            return std::unexpected(std::string("update manifest too large"));
        response.body.append(buffer, static_cast<std::size_t>(n));
    }
    return response;
}

std::expected<void, std::string> download(const std::string& url, const std::string& path, const HttpLimits& limits,
                                          const Progress& progress, const Stopped& stopped) {
    // Taken before the request so that the moved deadline counts from here, not from the arrival
    // of the headers.
    const auto start = Deadline::Clock::now();
    auto watcher = watch(from_now(limits.deadline), stopped);
    if (!watcher) return std::unexpected(watcher.error());
    Deadline& deadline = **watcher;
    auto session = new_session(limits);
    auto opened = open(session.get(), url, deadline);
    if (!opened) return std::unexpected(opened.error());
    SoupMessage* message = opened->message.get();
    if (!SOUP_STATUS_IS_SUCCESSFUL(soup_message_get_status(message)))
        return std::unexpected("download failed: " + status_error(message));
    std::optional<std::uint64_t> total;
    // Only a body sent with Content-Length has a total; any other encoding leaves it empty, and
    // transfer_deadline then gives it the ceiling when there is a floor rate.
    if (soup_message_headers_get_encoding(soup_message_get_response_headers(message)) == SOUP_ENCODING_CONTENT_LENGTH)
        total = static_cast<std::uint64_t>(
            soup_message_headers_get_content_length(soup_message_get_response_headers(message)));
    // Refused before any byte is written when the announced length is already over the cap.
    if (total && *total > limits.most_bytes) return std::unexpected(std::string("download refused: package too large"));
    // This can move the deadline earlier or later; if it has already passed, the watcher has ended
    // and the transfer stays cancelled.
    deadline.move_to(start + transfer_deadline(limits, total));
    // O_NOFOLLOW refuses a symbolic link at path, and 0600 keeps a newly made file to this user.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::unexpected("download failed: cannot write " + path);
    // Closes the file, and removes it unless the whole body reached it.
    struct Written {
        int fd;
        // A reference to the caller's path string, which outlives this guard.
        const std::string& path;
        bool whole = false;
        // Runs on every return after the open, so each early error removes the partial file; whole
        // is set only once fsync has succeeded.
        ~Written() {
            ::close(fd);
            if (!whole) ::unlink(path.c_str());
        }
    } written{fd, path};
    std::vector<char> buffer(1 << 16);
    std::uint64_t got = 0;
    while (true) {
        GError* error = nullptr;
        const gssize n = g_input_stream_read(opened->body.get(), buffer.data(), buffer.size(), deadline.cancellable(),
                                             &error);
        if (n < 0) return std::unexpected(failed("download interrupted: ", error, deadline));
        if (n == 0) break;
        got += static_cast<std::uint64_t>(n);
        // got counts the bytes read and is tested before they are written, so a body of unknown
        // length still stops at most_bytes.
        if (got > limits.most_bytes) return std::unexpected(std::string("download refused: package too large"));
        // write may take fewer bytes than asked, so the loop writes the rest of the chunk until it
        // is all out.
        for (gssize done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0) return std::unexpected("download failed: cannot write " + path);
            done += w;
        }
        // total is empty when no length was announced.
        if (progress) progress(got, total);
    }
    // A body that ends short of its Content-Length, or runs past it, fails here, and the guard
    // then removes the file.
    if (total && got != *total)
        return std::unexpected("download interrupted: got " + std::to_string(got) + " of " + std::to_string(*total) +
                               " bytes");
    // Flushes the file to storage before the download is reported whole.
    if (::fsync(fd) != 0) return std::unexpected("download failed: cannot write " + path);
    written.whole = true;
    return {};
}

}  // namespace updater
