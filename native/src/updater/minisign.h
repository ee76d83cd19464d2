// Minisign public keys and signatures, and the check of a file against them: Ed25519 over the
// file's BLAKE2b-512 hash ("ED" signatures only), the key id, and the global signature that binds
// the trusted comment to the signature.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace updater {

struct PublicKey {
    std::array<std::uint8_t, 8> id{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// The key as the configuration and PLOVEX_UPDATE_PUBKEY give it: the base64 of the whole two-line
// key file ("untrusted comment: ..." and the key line).
std::expected<PublicKey, std::string> parse_public_key(std::string_view base64_of_key_file);

// The text of a ".minisig" file (four lines).
std::expected<Signature, std::string> parse_signature(std::string_view file_text);

// Checks the file at `path`, reading it in pieces; answers the verified trusted comment.
std::expected<std::string, std::string> verify_file(const PublicKey& key, const Signature& sig,
                                                    const std::string& path);

// Standard base64 with padding; nothing when the text is not exactly that.
std::expected<std::string, std::string> decode_base64_strict(std::string_view text);

}  // namespace updater
