#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Hashes and secrets from a well-kept library, for what a player must be able
// to check with tools of their own.
class Crypto {
public:
    using Digest = std::array<std::uint8_t, 32>;

    static Digest Sha256(const std::uint8_t* data, std::size_t size);

    // HMAC-SHA256 under one key: the key's pads are hashed once, so each
    // message costs two compressions when it is short.
    class Hmac {
    public:
        Hmac(const std::uint8_t* key, std::size_t size);
        Digest operator()(std::string_view message) const;

    private:
        alignas(16) unsigned char state_[256];
    };

    // Secret bytes from the system's generator. A game run from a seed (tests,
    // scripts, `--seed`) takes them from a stream of that seed instead, apart
    // from the shared generator, so the run replays and its other draws do not move.
    static void SecretBytes(std::uint8_t* out, std::size_t size);

    static std::string Hex(const std::uint8_t* data, std::size_t size);
    static std::string Hex(const Digest& d) { return Hex(d.data(), d.size()); }
    // Empty unless the text is an even number of hexadecimal digits (either case).
    static std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text);
};

}  // namespace engine
