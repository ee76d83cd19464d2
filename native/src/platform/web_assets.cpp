/*
 * Looks up files of the workbench compiled into the program as a GResource, under "/plovex/web"
 * followed by the request path, and names each file's content type from its extension. find_asset
 * treats an empty path or "/" as "/index.html", answers nothing for a path holding "/../" or a NUL
 * byte, and otherwise returns the bundle's bytes together with content_type_for's answer; the
 * caller then owns the bytes.
 */
#include "platform/web_assets.h"

#include <gio/gio.h>

#include <array>
#include <utility>

extern "C" GResource* plovex_web_get_resource(void);

namespace platform {

// WebAssembly may be compiled (the mesh reducer is one); script text is never evaluated.
const char* const content_security_policy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
    "font-src 'self' data:; connect-src 'self'; worker-src 'self' blob:; object-src 'none'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string content_type_for(std::string_view path) {
    static const std::array<std::pair<std::string_view, std::string_view>, 16> types = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".hdr", "application/octet-stream"},
    }};
    // The first suffix in table order that matches wins, and the match is case-sensitive:
    // "/assets/app.js" gets text/javascript, while "LOGO.PNG" falls through to octet-stream.
    for (const auto& [ext, type] : types)
        if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext) return std::string(type);
    return "application/octet-stream";
}

std::optional<Asset> find_asset(std::string_view path) {
    std::string p(path);
    if (p.empty() || p == "/") p = "/index.html";
    if (p.find("/../") != std::string::npos || p.find('\0') != std::string::npos) return std::nullopt;
    const std::string name = "/plovex/web" + p;
    // The error argument is null, so a name missing from the bundle and any other lookup failure
    // both come back as a null pointer and read as absent.
    GBytes* bytes = g_resource_lookup_data(plovex_web_get_resource(), name.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE,
                                           nullptr);
    if (!bytes) return std::nullopt;
    return Asset{bytes, content_type_for(p)};
}

}  // namespace platform
