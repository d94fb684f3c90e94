/*
 * Recomputes a keno round from its server seed, player seed and round number, and compares the
 * result with what the user was shown. RunVerify checks the inputs one after another and leaves
 * through BadInput at the first bad one, so nothing goes to standard output until all of them
 * hold. It then compares the fingerprint and, if balls were given, their order. The exit status is
 * 0 for a match, 1 for a mismatch and 2 for unusable input.
 */
#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>
#include <string>

#include "Commands.h"
#include "TextNumbers.h"
#include "keno/VerifiableDraw.h"

namespace app {
namespace {

int BadInput(const std::string& message) {
    std::cerr << "amberdraw verify: " << message << "\n";
    return 2;
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string List(const KenoModel::Balls& balls) {
    std::string s;
    for (std::int32_t n : balls) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// Numbers separated by commas and/or blanks.
std::optional<std::vector<int>> ParseBalls(const std::string& text, std::string& why) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    std::vector<int> out;
    for (std::string word; in >> word;) {
        const auto n = ParseWhole<int>(word);
        if (!n || *n < 1 || *n > KenoModel::kNumbers) {
            why = "\"" + word + "\" in --balls is not a number from 1 to 80";
            return std::nullopt;
        }
        if (std::find(out.begin(), out.end(), *n) != out.end()) {
            why = "--balls holds " + word + " twice: the 20 balls of a round are different numbers";
            return std::nullopt;
        }
        // Kept in the order given, because RunVerify compares drop order and not just the set.
        out.push_back(*n);
    }
    // The exact count matters later: std::equal in RunVerify is given no end for this list.
    if (out.size() != KenoModel::kBalls) {
        why = "--balls holds " + std::to_string(out.size()) + " numbers, not 20";
        return std::nullopt;
    }
    return out;
}

}  // namespace

int RunVerify(const VerifyOptions& o) {
    const std::string seed = Lower(o.serverSeed);
    const std::string computed = VerifiableDraw::Fingerprint(seed);
    if (computed.empty()) return BadInput("--server-seed must be 64 hexadecimal digits (the revealed seed)");
    const std::string given = Lower(o.fingerprint);
    // An odd-length prefix is padded for the hex check alone: 17 digits are tested as 18, while
    // the comparison below uses the unpadded text.
    if (given.size() < VerifiableDraw::kShortFingerprint || given.size() > computed.size() ||
        !engine::Crypto::FromHex(given.size() % 2 ? given + "0" : given))
        return BadInput("--fingerprint must be 16 to 64 hexadecimal digits (the table shows the first 16)");
    if (!VerifiableDraw::ValidPlayerSeed(o.playerSeed))
        return BadInput("--player-seed must be 1 to 64 letters, digits, \"-\" or \"_\"");
    const auto round = ParseWhole<long long>(o.round);
    if (!round || *round < 1)
        return BadInput("--round must be a whole number from 1 (the round's number in the history)");
    std::optional<std::vector<int>> balls;
    if (o.balls) {
        std::string why;
        balls = ParseBalls(*o.balls, why);
        if (!balls) return BadInput(why);
    }

    // Compares only as many leading digits as were given, so the 16 from the table are enough for
    // a match.
    const bool printMatches = computed.compare(0, given.size(), given) == 0;
    std::cout << "fingerprint of the server seed: " << computed << "\n";
    std::cout << (printMatches ? "fingerprint: matches " : "fingerprint: DOES NOT MATCH ") << given << "\n";
    const VerifiableDraw::Seeds seeds{seed, o.playerSeed, *round};
    const KenoModel::Balls drawn = VerifiableDraw::Balls(seeds);
    std::cout << "balls of round " << *round << ": " << List(drawn) << "\n";
    // Stays true without --balls; the verdict then rests on the fingerprint alone.
    bool ballsMatch = true;
    if (balls) {
        // A free round moves a marked last ball once per card that marks it; the
        // cards are not given here, so each count of moves is tried.
        int moves = -1;
        // Starts at 0, so an unmoved draw is reported as a plain match, and the smallest matching
        // count of moves wins.
        for (int k = 0; k <= KenoModel::kCards && moves < 0; ++k) {
            const KenoModel::Balls b = VerifiableDraw::BallsMoved(seeds, k);
            if (std::equal(b.begin(), b.end(), balls->begin())) moves = k;
        }
        ballsMatch = moves >= 0;
        if (moves == 0)
            std::cout << "balls: match\n";
        else if (moves > 0)
            std::cout << "balls: match, as a free round dropped them: its marked last ball moved " << moves
                      << (moves == 1 ? " time: " : " times: ") << List(VerifiableDraw::BallsMoved(seeds, moves))
                      << "\n";
        else
            std::cout << "balls: DO NOT MATCH the given balls\n";
    }
    const bool ok = printMatches && ballsMatch;
    std::cout << (ok ? "verified: this draw came from the committed seed\n" : "NOT VERIFIED\n");
    return ok ? 0 : 1;
}

}  // namespace app
