// The built workbench embedded in the program (a GResource bundle): files by path with their
// content types, and the content-security policy under which they are shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glib.h>

namespace platform {

struct Asset {
    GBytes* bytes = nullptr;  // owned: release with g_bytes_unref
    std::string content_type;
};

// Looks up "/index.html", "/assets/x.js" ...; "/" means "/index.html". Nothing when absent.
std::optional<Asset> find_asset(std::string_view path);

// Content type by file extension ("text/html; charset=utf-8", "text/javascript" ...).
std::string content_type_for(std::string_view path);

// Scripts and styles only from the bundle.
extern const char* const content_security_policy;

}  // namespace platform
