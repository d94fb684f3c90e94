/*
 * Wraps libsodium's SHA-256, HMAC-SHA-256 and random bytes, and converts bytes to and from hex. An
 * Hmac takes its key once and then serves many messages. SecretBytes draws from the context's
 * seeded stream when there is one, otherwise from the system.
 */
#include "platform/Crypto.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/ContextState.h"

namespace engine {

// Hmac keeps libsodium's state in its raw state_ buffer, so a state that outgrows this limit must
// stop the build.
static_assert(sizeof(crypto_auth_hmacsha256_state) <= 256);

Crypto::Digest Crypto::Sha256(const std::uint8_t* data, std::size_t size) {
    Digest d{};
    crypto_hash_sha256(d.data(), data, size);
    return d;
}

Crypto::Hmac::Hmac(const std::uint8_t* key, std::size_t size) {
    crypto_auth_hmacsha256_init(reinterpret_cast<crypto_auth_hmacsha256_state*>(state_), key, size);
}

Crypto::Digest Crypto::Hmac::operator()(std::string_view message) const {
    crypto_auth_hmacsha256_state s;
    // Finishing uses up a state, so each message works on a copy and the keyed one stays as it
    // was.
    std::memcpy(&s, state_, sizeof s);
    crypto_auth_hmacsha256_update(&s, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    Digest d{};
    crypto_auth_hmacsha256_final(&s, d.data());
    return d;
}

void Crypto::SecretBytes(std::uint8_t* out, std::size_t size) {
    auto& seeded = detail::Current().secretStream;
    if (seeded) {
        // Each step takes one 8-byte word: 20 bytes use three, the last giving only 4. The next
        // call starts on a new word.
        for (std::size_t i = 0; i < size; i += 8) {
            const std::uint64_t word = (*seeded)();
            std::memcpy(out + i, &word, std::min<std::size_t>(8, size - i));
        }
        return;
    }
    // Calling this again after a successful start is harmless: it returns 1, and only a negative
    // result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("the system's random generator cannot be opened");
    randombytes_buf(out, size);
}

std::string Crypto::Hex(const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        s += kDigits[data[i] >> 4];
        s += kDigits[data[i] & 15];
    }
    return s;
}

std::optional<std::vector<std::uint8_t>> Crypto::FromHex(std::string_view text) {
    // Odd lengths are refused, while an empty text gives an empty vector, not nullopt.
    if (text.size() % 2) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        // One bad character rejects the whole text. Capitals are accepted although Hex writes
        // small letters: "4A" gives 4 * 16 + 10 = 74.
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

}  // namespace engine
