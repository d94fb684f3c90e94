#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include "keno/KenoPaytable.h"

// The rules of keno without the table: the draw, the settlement of four cards
// against the 20 balls, the paytable and the bet, and the free rounds a paid
// round brings. The table asks it for each round's result and only shows it;
// the tools and tests play it on its own, with no engine at all.
class KenoModel {
public:
    static constexpr int kNumbers = 80;
    static constexpr int kBalls = 20;
    static constexpr int kCards = 4;
    static constexpr int kFreeRounds = 12;

    using Balls = std::array<std::int32_t, kBalls>;  // distinct numbers 1 to 80 in drop order
    using Card = std::vector<std::int32_t>;          // the card's marked numbers
    using Cards = std::array<Card, kCards>;          // cards A to D

    // 20 times a uniform choice among the numbers not yet drawn, by position among
    // them in rising order; pick(count) is uniform in [0, count). The one draw of
    // the game, whatever gives the choices: the table's seeds or a generator.
    template <class Pick>
    static Balls Draw(Pick&& pick);
    static Balls Draw(std::mt19937_64& gen);
    // In a free round a marked last ball trades places with an earlier one, once
    // for every card that marks it, so free rounds do not normally award themselves.
    template <class Pick>
    static void MoveMarkedLastBall(Balls& balls, const Cards& cards, Pick&& pick);
    static void MoveMarkedLastBall(Balls& balls, const Cards& cards, std::mt19937_64& gen);

    struct CardResult {
        int hits = 0;
        bool wins = false;     // its hit count is listed (a listed pay of 0 still wins)
        int row = -1;          // the listing that paid, in the entry's order
        std::int32_t win = 0;  // pay x bet, in coins
        bool toPot = false;    // goes to the free-round pot instead of being credited now
        bool awards = false;   // its settlement awards the free rounds
    };
    struct Result {
        std::array<CardResult, kCards> cards{};
        // Per ball, one bit per card that holds its number.
        std::array<std::uint8_t, kBalls> ballHits{};
        bool lastBallMarked = false;
        std::vector<std::int32_t> awardCards;  // when awarded: the cards that win and hold the last ball
        std::int32_t freeSpinsAfter = 0;       // free rounds left once the round has settled
    };
    // freeSpins: the free rounds left once this round has started (0 in a paid
    // round and in the last free round). Cards settle A to D; a card settled once
    // free rounds are running pays the pot.
    static Result Settle(const KenoPaytable& table, const Cards& cards, const Balls& balls, int bet, int freeSpins);

    // Coins become credits as the table credits them: coin x 100 x coins in 32-bit float, truncated.
    static std::int64_t Credits(float coin, std::int64_t coins);
    // Credits a paid round stakes, every card in play (at least one).
    static std::int64_t Stake(float coin, int bet, const Cards& cards);
    static int CardsInPlay(const Cards& cards);

    // One round as the table plays it: the cards that play it, its balls, its result.
    struct Round {
        Cards cards;
        Balls balls{};
        int freeSpins = 0;  // left once it started
        Result result;
    };
    // A `seen` that wants nothing: no round is built for it.
    struct NoSeen {
        void operator()(const Round&) const {}
    };
    // A paid round and every free round it brings, to the payout of the pot.
    struct Outcome {
        std::int64_t charged = 0;  // credits
        std::int64_t paid = 0;     // credits, the doubled pot included
        int freeRounds = 0;
        int awards = 0;  // a new award in the last free round counts again
    };
    // `draw(cards, freeSpins)` gives the balls of each round: the cards that play
    // it and the free rounds left once it started. `seen(round)` is told of every
    // round as it settles.
    template <class DrawFn, class SeenFn>
    static Outcome PlayPaidRound(const KenoPaytable& table, const Cards& cards, int bet, float coin, DrawFn&& draw,
                                 SeenFn&& seen);
    // The same, drawn from a generator as the table draws.
    static Outcome PlayPaidRound(const KenoPaytable& table, const Cards& cards, int bet, float coin,
                                 std::mt19937_64& gen);
};

template <class Pick>
KenoModel::Balls KenoModel::Draw(Pick&& pick) {
    // The numbers left as bytes, with room past the end, so that taking one
    // out is a move of a fixed 80 bytes, not of a length that varies.
    std::array<std::uint8_t, 2 * kNumbers> left{};
    for (int n = 1; n <= kNumbers; ++n) left[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(n);
    Balls balls{};
    int count = kNumbers;
    for (int i = 0; i < kBalls; ++i) {
        const auto at = static_cast<std::size_t>(pick(count));
        balls[static_cast<std::size_t>(i)] = left[at];
        // Keeps the order of what is left: the choice is by position among the numbers not drawn.
        std::memmove(&left[at], &left[at + 1], kNumbers);
        --count;
    }
    return balls;
}

template <class Pick>
void KenoModel::MoveMarkedLastBall(Balls& balls, const Cards& cards, Pick&& pick) {
    const std::int32_t last = balls[kBalls - 1];
    for (const Card& card : cards)
        for (std::int32_t n : card) {
            if (n != last) continue;
            const int p = 1 + pick(kBalls - 1);
            std::swap(balls[static_cast<std::size_t>(p)], balls[kBalls - 1]);
        }
}

template <class DrawFn, class SeenFn>
KenoModel::Outcome KenoModel::PlayPaidRound(const KenoPaytable& table, const Cards& cards, int bet, float coin,
                                            DrawFn&& draw, SeenFn&& seen) {
    Outcome out;
    out.charged = Stake(coin, bet, cards);
    const Cards* playing = &cards;  // the cards that play the next round
    Cards hand;                     // the bonus cards, once a bonus runs
    Cards setAside;                 // every card as it was when the bonus began
    std::vector<std::int32_t> bonusCards;
    std::int64_t pot = 0;
    int freeSpins = 0;
    for (;;) {
        bool lastFreeRound = false;
        if (freeSpins > 0) {
            --freeSpins;
            ++out.freeRounds;
            lastFreeRound = freeSpins == 0;
        }
        const Balls balls = draw(*playing, freeSpins);
        const Result r = Settle(table, *playing, balls, bet, freeSpins);
        for (const CardResult& c : r.cards) {
            if (!c.wins) continue;
            if (c.toPot)
                pot += c.win;
            else
                out.paid += Credits(coin, c.win);
        }
        const bool awarded = !r.awardCards.empty();
        if (awarded) {
            ++out.awards;
            bonusCards.insert(bonusCards.end(), r.awardCards.begin(), r.awardCards.end());
        }
        if constexpr (!std::is_same_v<std::decay_t<SeenFn>, NoSeen>) {
            Round round;
            round.cards = *playing;
            round.freeSpins = freeSpins;
            round.balls = balls;
            round.result = r;
            seen(static_cast<const Round&>(round));
        }
        freeSpins = r.freeSpinsAfter;
        if (freeSpins <= 0) {
            if (lastFreeRound) out.paid += Credits(coin, 2 * pot);
            return out;
        }
        if (awarded) {
            // A new award in the last free round keeps the cards set aside when the bonus began.
            if (!lastFreeRound) setAside = *playing;
            Cards next;
            for (std::int32_t k : bonusCards) next[static_cast<std::size_t>(k)] = setAside[static_cast<std::size_t>(k)];
            hand = std::move(next);
            playing = &hand;
        }
    }
}
