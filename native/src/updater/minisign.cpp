/*
 * Parses minisign key and signature files and checks a file against them with libsodium. Both
 * parsers decode strict base64 and take fixed byte ranges from the decoded lines. verify_file
 * first compares key ids, then hashes the file with BLAKE2b in 64 KiB pieces. It checks the
 * Ed25519 signature over that hash, and finally the global signature over the signature bytes
 * followed by the trusted comment.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace updater {

namespace {

// sodium_init runs once, on first use, under the thread-safe initialisation of the static; both
// functions here that call libsodium check it first.
bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Splits into lines at "\n" (a "\r" before it is dropped); a final line break adds no empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

}  // namespace

std::expected<std::string, std::string> decode_base64_strict(std::string_view text) {
    if (!sodium_ready()) return std::unexpected(std::string("the signature library did not start"));
    // Padded base64 comes in groups of four characters, each giving at most three bytes, so this
    // buffer size covers any decoded length.
    if (text.size() % 4 != 0) return std::unexpected(std::string("not base64"));
    std::string out(text.size() / 4 * 3, '\0');
    std::size_t len = 0;
    const char* end = nullptr;
    // No characters are ignored, and the decoder must stop exactly at the end, so whitespace or
    // anything after the padding is refused.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::unexpected(std::string("not base64"));
    out.resize(len);
    return out;
}

std::expected<PublicKey, std::string> parse_public_key(std::string_view base64_of_key_file) {
    auto file = decode_base64_strict(base64_of_key_file);
    if (!file) return std::unexpected("update key: " + file.error());
    const auto lines = lines_of(*file);
    if (lines.size() != 2 || !lines[0].starts_with(kUntrusted))
        return std::unexpected(std::string("update key: not a minisign public key file"));
    auto raw = decode_base64_strict(lines[1]);
    // The key line decodes to 42 bytes: the tag "Ed", then the 8-byte key id at offset 2 and the
    // 32-byte Ed25519 key at offset 10.
    if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0)
        return std::unexpected(std::string("update key: not a minisign Ed25519 public key"));
    PublicKey key;
    std::memcpy(key.id.data(), raw->data() + 2, 8);
    std::memcpy(key.key.data(), raw->data() + 10, 32);
    return key;
}

std::expected<Signature, std::string> parse_signature(std::string_view file_text) {
    const auto lines = lines_of(file_text);
    // The four lines are, in order, the untrusted comment, the signature line, the trusted comment
    // and the global signature.
    if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
        return std::unexpected(std::string("update signature: not a minisign signature file"));
    auto raw = decode_base64_strict(lines[1]);
    // The 74 bytes are the tag at 0, the key id at 2 and the 64-byte signature at 10. Only the
    // "ED" tag, which signs the file's hash, is accepted.
    if (!raw || raw->size() != 74) return std::unexpected(std::string("update signature: malformed signature line"));
    if (raw->compare(0, 2, "ED") != 0)
        return std::unexpected(std::string("update signature: only prehashed (ED) signatures are accepted"));
    auto global = decode_base64_strict(lines[3]);
    if (!global || global->size() != 64)
        return std::unexpected(std::string("update signature: malformed global signature"));
    Signature sig;
    std::memcpy(sig.key_id.data(), raw->data() + 2, 8);
    std::memcpy(sig.signature.data(), raw->data() + 10, 64);
    // Only the text after "trusted comment: " is kept, because that text is what the global
    // signature covers.
    sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
    std::memcpy(sig.global_signature.data(), global->data(), 64);
    return sig;
}

std::expected<std::string, std::string> verify_file(const PublicKey& key, const Signature& sig,
                                                    const std::string& path) {
    if (!sodium_ready()) return std::unexpected(std::string("the signature library did not start"));
    // Comparing key ids first gives a clearer message than a failed signature would.
    if (key.id != sig.key_id)
        return std::unexpected(std::string("signature check failed: the package was signed with another key"));
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::unexpected("signature check failed: cannot read " + path);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<unsigned char> buffer(1 << 16);
    // fread returns 0 both at end of file and on error; ferror tells the two apart after the loop.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get()))
        crypto_generichash_update(&state, buffer.data(), n);
    if (std::ferror(file.get())) return std::unexpected("signature check failed: cannot read " + path);
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, hash, sizeof hash);
    if (crypto_sign_verify_detached(sig.signature.data(), hash, sizeof hash, key.key.data()) != 0)
        return std::unexpected(std::string("signature check failed: the package does not match its signature"));
    // The global signature covers the 64 signature bytes followed by the comment text, so changing
    // either one fails here.
    std::vector<unsigned char> signed_comment(sig.signature.begin(), sig.signature.end());
    signed_comment.insert(signed_comment.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
    if (crypto_sign_verify_detached(sig.global_signature.data(), signed_comment.data(), signed_comment.size(),
                                    key.key.data()) != 0)
        return std::unexpected(std::string("signature check failed: the trusted comment was altered"));
    return sig.trusted_comment;
}

}  // namespace updater
