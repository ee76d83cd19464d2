// The update configuration compiled into the program: where releases are announced and the key
// that signs them (the base64 of the whole two-line minisign public key file).
#pragma once

namespace updater::config {

inline constexpr const char* endpoint = "https://updates.vimrek.com/plovex/latest.json";
inline constexpr const char* public_key =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTFCM0RERTE4NEMyRUNCQgpSV1M3N01LRTRkMnpvUjBJbU9IUzNCR0VtR2x4NE8vcVJZNDhHVGJ0aUFGNTVqNXRrclFzbGZtcgo=";

}  // namespace updater::config
