/*
 * Makes the seeds and turns a server seed, a player seed and a round number into a repeatable list
 * of balls. Each drawing function builds a new Stream and hands its Pick to KenoModel, so equal
 * inputs give equal balls. The order of calls is part of the result: choices use up bytes, so the
 * exchanges of the last ball must follow the full draw on the same stream.
 */
#include "keno/VerifiableDraw.h"

#include <algorithm>

std::string VerifiableDraw::NewServerSeed() {
    std::uint8_t bytes[kSeedBytes];
    engine::Crypto::SecretBytes(bytes, sizeof bytes);
    return engine::Crypto::Hex(bytes, sizeof bytes);
}

std::string VerifiableDraw::NewPlayerSeed() {
    std::uint8_t bytes[8];
    engine::Crypto::SecretBytes(bytes, sizeof bytes);
    return engine::Crypto::Hex(bytes, sizeof bytes);
}

std::string VerifiableDraw::Fingerprint(const std::string& serverSeed) {
    const auto bytes = engine::Crypto::FromHex(serverSeed);
    // Well-formed hex of another length is refused too, not just text that is not hex.
    if (!bytes || bytes->size() != kSeedBytes) return {};
    return engine::Crypto::Hex(engine::Crypto::Sha256(bytes->data(), bytes->size()));
}

bool VerifiableDraw::ValidPlayerSeed(std::string_view seed) {
    if (seed.empty() || seed.size() > kMaxPlayerSeed) return false;
    // The colon is not accepted, so a player seed cannot blur the borders between the fields of
    // Stream's prefix.
    return std::all_of(seed.begin(), seed.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

namespace {
std::vector<std::uint8_t> Key(const std::string& serverSeed) {
    auto bytes = engine::Crypto::FromHex(serverSeed);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}
}  // namespace

VerifiableDraw::Stream::Stream(const Seeds& seeds)
    : hmac_([&] {
          const auto key = Key(seeds.serverSeed);
          return engine::Crypto::Hmac(key.data(), key.size());
      }()),
      prefix_(seeds.playerSeed + ":" + std::to_string(seeds.round) + ":") {}

void VerifiableDraw::Stream::Refill() {
    // For player seed "abc" and round 7 the first message is "abc:7:0", the next "abc:7:1".
    bytes_ = hmac_(prefix_ + std::to_string(block_++));
    at_ = 0;
}

int VerifiableDraw::Stream::Pick(int count) {
    for (;;) {
        // at_ starts at the digest's size, so the first Pick fills block 0. With count 80, byte
        // 200 gives 40, while 240 to 255 give -1 and the loop takes the next byte.
        if (at_ == bytes_.size()) Refill();
        const int choice = Choice(bytes_[at_++], count);
        if (choice >= 0) return choice;
    }
}

KenoModel::Balls VerifiableDraw::Balls(const Seeds& seeds) {
    Stream s(seeds);
    return KenoModel::Draw([&s](int count) { return s.Pick(count); });
}

KenoModel::Balls VerifiableDraw::Balls(const Seeds& seeds, const KenoModel::Cards& cards, int freeSpins) {
    Stream s(seeds);
    const auto pick = [&s](int count) { return s.Pick(count); };
    KenoModel::Balls balls = KenoModel::Draw(pick);
    if (freeSpins > 0) KenoModel::MoveMarkedLastBall(balls, cards, pick);
    return balls;
}

KenoModel::Balls VerifiableDraw::BallsMoved(const Seeds& seeds, int moves) {
    Stream s(seeds);
    const auto pick = [&s](int count) { return s.Pick(count); };
    KenoModel::Balls balls = KenoModel::Draw(pick);
    // As many cards marking the last ball as there are moves.
    KenoModel::Cards cards;
    // Each of these cards marks just the last ball, read before it moves. With 2 moves, cards 0
    // and 1 hold it and the others stay empty; a negative count fills none.
    for (int c = 0; c < moves && c < KenoModel::kCards; ++c)
        cards[static_cast<std::size_t>(c)] = {balls[KenoModel::kBalls - 1]};
    KenoModel::MoveMarkedLastBall(balls, cards, pick);
    return balls;
}
