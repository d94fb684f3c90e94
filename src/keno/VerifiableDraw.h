#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keno/KenoModel.h"
#include "platform/Crypto.h"

// A draw anyone can check afterwards. The table commits to a secret server seed
// by showing its SHA-256 fingerprint before the round; the balls come from
// HMAC-SHA256 keyed with that seed over "<player seed>:<round>:<block>" for
// blocks 0, 1, 2, ..., read byte by byte. Each ball is the byte modulo the
// count of numbers left, among those numbers in rising order, after dropping
// the bytes at or above the largest multiple of that count within 256, so no
// number is favoured. A free round's exchanges of a marked last ball (one per
// card that marks it) read on in the same bytes, each a position 1 to 19.
// docs/verifying-draws.md shows the same steps in a few lines of Python.
class VerifiableDraw {
public:
    static constexpr std::size_t kSeedBytes = 32;
    static constexpr std::size_t kShortFingerprint = 16;  // hex digits the table shows
    static constexpr std::size_t kMaxPlayerSeed = 64;

    struct Seeds {
        std::string serverSeed;  // 64 lowercase hex digits
        std::string playerSeed;
        std::int64_t round = 0;
    };

    // A fresh secret server seed, in hex.
    static std::string NewServerSeed();
    // A random player seed: 16 hex digits.
    static std::string NewPlayerSeed();
    // SHA-256 of the seed's 32 bytes, 64 hex digits; empty when the seed is not 64 hex digits.
    static std::string Fingerprint(const std::string& serverSeed);
    static std::string Short(const std::string& fingerprint) { return fingerprint.substr(0, kShortFingerprint); }
    // Letters, digits, "-" and "_", 1 to 64 of them: typed by hand and shown as it is.
    static bool ValidPlayerSeed(std::string_view seed);

    // The choice a byte makes among count (1 to 256) values, or -1 when the byte
    // is one of the 256 % count highest and is skipped, so every value has the
    // same number of bytes.
    static constexpr int Choice(int byte, int count) { return byte < 256 - 256 % count ? byte % count : -1; }

    // The bytes of the derivation, handed out as uniform choices.
    class Stream {
    public:
        // The server seed must be valid (Fingerprint not empty).
        explicit Stream(const Seeds& seeds);
        // Uniform in [0, count), count 1 to 256; bytes that would favour the low values are skipped.
        int Pick(int count);

    private:
        void Refill();
        engine::Crypto::Hmac hmac_;
        std::string prefix_;  // "<player seed>:<round>:"
        std::uint64_t block_ = 0;
        engine::Crypto::Digest bytes_{};
        std::size_t at_ = sizeof(engine::Crypto::Digest);
    };

    // The round's 20 balls in drop order, before any free-round exchange.
    static KenoModel::Balls Balls(const Seeds& seeds);
    // The round's balls as the table dropped them: in a free round (freeSpins > 0) a
    // marked last ball trades places once per card that marks it.
    static KenoModel::Balls Balls(const Seeds& seeds, const KenoModel::Cards& cards, int freeSpins);
    // The balls with the first `moves` exchanges a free round could make: what a
    // checker without the cards compares against, for 0 to 4 moves.
    static KenoModel::Balls BallsMoved(const Seeds& seeds, int moves);
};
