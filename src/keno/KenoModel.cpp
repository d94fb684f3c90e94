/*
 * Settles a round of keno and supplies the generator-driven forms of the header's templates.
 * Settle turns the marks into card bits per number, reads the balls against them, looks up each
 * card's hit count in the paytable, and then shares the wins between credit and pot. It keeps no
 * state: the free rounds left come in as an argument and go out in the result, for the caller to
 * hand to the next round.
 */
#include "keno/KenoModel.h"

#include "core/Money.h"
#include "platform/Random.h"

KenoModel::Balls KenoModel::Draw(std::mt19937_64& gen) {
    return Draw([&gen](int count) { return engine::Random::Range(gen, 0, count); });
}

void KenoModel::MoveMarkedLastBall(Balls& balls, const Cards& cards, std::mt19937_64& gen) {
    MoveMarkedLastBall(balls, cards, [&gen](int count) { return engine::Random::Range(gen, 0, count); });
}

KenoModel::Result KenoModel::Settle(const KenoPaytable& table, const Cards& cards, const Balls& balls, int bet,
                                    int freeSpins) {
    Result r;
    // Per number, one bit per card that marks it.
    std::array<std::uint8_t, kNumbers + 1> holders{};
    for (int c = 0; c < kCards; ++c)
        for (std::int32_t n : cards[static_cast<std::size_t>(c)])
            if (n >= 1 && n <= kNumbers) holders[static_cast<std::size_t>(n)] |= static_cast<std::uint8_t>(1u << c);
    for (int i = 0; i < kBalls; ++i) {
        const std::int32_t n = balls[static_cast<std::size_t>(i)];
        const std::uint8_t bits = n >= 1 && n <= kNumbers ? holders[static_cast<std::size_t>(n)] : 0;
        r.ballHits[static_cast<std::size_t>(i)] = bits;
        for (int c = 0; c < kCards; ++c) r.cards[static_cast<std::size_t>(c)].hits += (bits >> c) & 1;
    }
    const std::uint8_t lastHolders = r.ballHits[kBalls - 1];
    r.lastBallMarked = lastHolders != 0;

    for (int c = 0; c < kCards; ++c) {
        CardResult& card = r.cards[static_cast<std::size_t>(c)];
        const auto marks = static_cast<int>(cards[static_cast<std::size_t>(c)].size());
        // ForMarks answers with the two-mark entry for a one-mark card, so without this test such
        // a card could be paid from it.
        if (marks < KenoPaytable::kMinMarks || card.hits < 1) continue;
        const KenoPaytable::Entry& entry = table.ForMarks(marks);
        const auto listed = std::find(entry.hits.begin(), entry.hits.end(), card.hits);
        if (listed == entry.hits.end()) continue;
        card.wins = true;
        card.row = static_cast<int>(listed - entry.hits.begin());
        // Fits 32 bits for bets up to kMaxBet: the largest pay, 214748364, times 10 is 2147483640.
        card.win = entry.wins[static_cast<std::size_t>(card.row)] * bet;
    }
    // Awards need a second pass, since card A's award must already know whether D wins. If A, B
    // and C win and B and C hold the last ball, A is credited, B awards with cards 1 and 2, and
    // both B and C pay the pot.
    const auto holdsLast = [&](int c) { return r.cards[static_cast<std::size_t>(c)].wins && ((lastHolders >> c) & 1); };
    for (int c = 0; c < kCards; ++c) {
        CardResult& card = r.cards[static_cast<std::size_t>(c)];
        if (!card.wins) continue;
        if (holdsLast(c) && freeSpins == 0) {
            card.awards = true;
            freeSpins += kFreeRounds;
            // Only the cards that win on the last ball play the free rounds: a card
            // that merely holds it would join on another card's luck, and a layout
            // built on that returned more than it took.
            for (int x = 0; x < kCards; ++x)
                if (holdsLast(x)) r.awardCards.push_back(x);
        }
        card.toPot = freeSpins > 0;
    }
    r.freeSpinsAfter = freeSpins;
    return r;
}

std::int64_t KenoModel::Credits(float coin, std::int64_t coins) {
    return money::ToInt64(coin * 100.0f * static_cast<float>(coins));
}

int KenoModel::CardsInPlay(const Cards& cards) {
    const auto marked = std::count_if(cards.begin(), cards.end(), [](const Card& c) { return !c.empty(); });
    return std::max(1, static_cast<int>(marked));
}

std::int64_t KenoModel::Stake(float coin, int bet, const Cards& cards) {
    return money::ToInt32(coin * 100.0f * static_cast<float>(bet) * static_cast<float>(CardsInPlay(cards)));
}

KenoModel::Outcome KenoModel::PlayPaidRound(const KenoPaytable& table, const Cards& cards, int bet, float coin,
                                            std::mt19937_64& gen) {
    return PlayPaidRound(
        table, cards, bet, coin,
        [&gen](const Cards& playing, int freeSpins) {
            Balls balls = Draw(gen);
            // The count is taken after the round has started, so the last free round arrives with
            // 0, keeps its balls as drawn and can award again.
            if (freeSpins > 0) MoveMarkedLastBall(balls, playing, gen);
            return balls;
        },
        NoSeen{});
}
