#include "core/PokerHands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "core/Deck.h"
#include "platform/Log.h"

namespace {
using Hand = std::span<const Card>;
using Hands = PokerHands::Hands;

// Lines written on every evaluation of some hands; kept built so the hot path allocates nothing.
const std::string kJokerHandLine = "joker hand";
const std::string kRoyalWithWildsLine = "IsHandRoyalFlushWithWilds";
const std::string kStraightFlushLine = "IsHandStraightFlush";

bool IsDeuceVariant(CurrentGameType v) {
    return v == CurrentGameType::kDeucesWild || v == CurrentGameType::kDoubleDeucesWild;
}

// The tests, bound to the shared wild budget they read and spend.
class Rules {
public:
    Rules(CurrentGameType variant, Deck& deck)
        : deuceVariant_(IsDeuceVariant(variant)),
          hasJoker_(deck.hasJoker),
          deuces_(deck.deucesCount),
          joker_(PokerHands::jokerAvailable) {}
    // On a budget of the caller's, writing no lines; a forced flush answers the
    // flush test without looking at suits (how the tables are built).
    struct Budget {
        bool hasJoker = false;
        int deuces = 0;
        bool joker = false;
    };
    Rules(CurrentGameType variant, Budget& b, int forcedFlush = -1)
        : deuceVariant_(IsDeuceVariant(variant)),
          hasJoker_(b.hasJoker),
          deuces_(b.deuces),
          joker_(b.joker),
          trace_(false),
          forcedFlush_(forcedFlush) {}

    void ResetWilds(Hand h) {
        hasJoker_ = false;
        deuces_ = 0;
        joker_ = false;
        for (const Card& c : h) {
            if (c.rank() == Card::JOKER) {
                if (trace_) engine::Log::Info(kJokerHandLine);
                hasJoker_ = true;
                joker_ = true;
            }
            if (deuceVariant_ && c.rank() == Card::TWO) ++deuces_;
        }
    }

    bool Flush(Hand h) {
        if (forcedFlush_ >= 0) return forcedFlush_ != 0;
        int budget = LocalBudget();
        Card::Suit target = h[0].suit();
        if (deuceVariant_) {
            for (const Card& c : h)
                if (!IsWildDeuce(c)) {
                    target = c.suit();
                    break;
                }
        }
        for (const Card& c : h) {
            if (c.suit() != target) {
                if (budget < 1) return false;
                --budget;
            } else if (IsWildDeuce(c) && budget >= 1) {
                --budget;
            }
        }
        return true;
    }

    bool Straight(Hand h) {
        const bool aceHigh = h[0].rank() == Card::ACE && h[1].rank() == Card::TEN;
        int budget = LocalBudget();
        for (std::size_t i = 0; i + 1 < h.size(); ++i) {
            if (aceHigh && i == 0) continue;
            if (h[i + 1].rank() == h[i].rank() + 1) continue;
            if (budget < 1) return false;
            --budget;
        }
        return true;
    }

    bool StraightWithWilds(Hand h) {
        const int d = deuces_;
        if (d == 0) return Straight(h);
        Card::Rank anchor = Card::ACE;
        for (const Card& c : h)
            if (c.rank() != Card::TWO) {
                anchor = c.rank();
                break;
            }
        std::size_t k = h.size();
        for (std::size_t i = 0; i < h.size(); ++i)
            if (h[i].rank() == anchor) {
                k = i;
                break;
            }
        int score = d;
        for (std::size_t j = k; j + 1 < h.size(); ++j)
            if (h[j + 1].rank() == h[j].rank() + 1 && h[j].rank() != Card::TWO && h[j + 1].rank() != Card::TWO) ++score;
        return (d == 1 && score >= 4) || (d == 2 && score >= 5);
    }

    bool StraightFlush(Hand h) {
        if (!Flush(h)) return false;
        return deuceVariant_ ? StraightWithWilds(h) : Straight(h);
    }

    bool RoyalFlush(Hand h) { return StraightFlush(h) && h[0].rank() == Card::ACE && h[1].rank() == Card::TEN; }

    bool RoyalFlushWithJoker(Hand h) {
        if (!StraightFlush(h) || !joker_) return false;
        joker_ = false;
        return true;
    }

    bool RoyalFlushWithWilds(Hand h) {
        if (trace_) engine::Log::Info(kRoyalWithWildsLine);
        if (!StraightFlush(h)) return false;
        if (trace_) {
            engine::Log::Info(kStraightFlushLine);
            engine::Log::Info("rankSortedHand[0].rank" + std::string(Card::RankName(h[0].rank())));
        }
        const Card::Rank r0 = h[0].rank(), r1 = h[1].rank(), r4 = h[4].rank();
        if ((r0 == Card::ACE || r0 == Card::TWO) && (r1 == Card::TWO || r1 == Card::TEN) &&
            (r4 == Card::KING || r4 == Card::TWO)) {
            --deuces_;
            return true;
        }
        if (trace_)
            for (const Card& c : h) engine::Log::Info("CCC" + std::string(Card::RankName(c.rank())));
        return false;
    }

    bool FourDeuce(Hand h) const {
        int n = 0;
        for (const Card& c : h) n += c.rank() == Card::TWO;
        return n >= 4;
    }

    bool FiveOfAKind(Hand h) {
        Card::Rank cur = Anchor(h);
        int run = 0;
        for (const Card& c : h) {
            if (c.rank() != cur) {
                cur = c.rank();
                run = 1;
                continue;
            }
            if (run == 2 && deuces_ == 2) return true;
            if (run == 3 && WildAvailable()) {
                SpendWild();
                return true;
            }
            if (++run == 5) return true;
        }
        return false;
    }

    bool FourOfAKind(Hand h) {
        Card::Rank cur = Anchor(h);
        int run = 0;
        // A run of two with both deuces, or of three with any wild, makes four.
        auto completed = [&] {
            if (run == 2 && deuces_ == 2) {
                deuces_ = 0;
                return true;
            }
            if (run == 3 && WildAvailable()) {
                SpendWild();
                return true;
            }
            return false;
        };
        for (const Card& c : h) {
            if (c.rank() == cur) {
                if (IsWildDeuce(c)) continue;
                if (++run == 4) return true;
            } else {
                if (completed()) return true;
                cur = c.rank();
                run = 1;
            }
        }
        return completed();
    }

    bool ThreeOfAKind(Hand h) {
        Card::Rank cur = Anchor(h);
        int run = 0;
        for (const Card& c : h) {
            if (c.rank() == cur) {
                ++run;
                if (run == 3) return true;
                if (run == 2 && (joker_ || deuces_ == 1)) {
                    SpendWild();
                    return true;
                }
            } else {
                if (deuces_ == 2) {
                    deuces_ = 0;
                    return true;
                }
                cur = c.rank();
                run = 1;
            }
        }
        return false;
    }

    // The split is fixed by the sorted order; a wild spent on the triple is gone for the pair.
    bool FullHouse(Hand h) {
        const bool tripleFirst = h[1].rank() == h[2].rank();
        const Hand triple = tripleFirst ? h.subspan(0, 3) : h.subspan(2, 3);
        const Hand pair = tripleFirst ? h.subspan(3, 2) : h.subspan(0, 2);
        return ThreeOfAKind(triple) && DoesPairExist(pair);
    }

    bool DoesPairExist(Hand h) {
        for (std::size_t i = 0; i + 1 < h.size(); ++i) {
            if (IsWildDeuce(h[i])) continue;
            if (h[i].rank() == h[i + 1].rank()) return true;
        }
        if (joker_) {
            joker_ = false;
            return true;
        }
        if (deuces_ >= 1) {
            --deuces_;
            return true;
        }
        return false;
    }

    bool TwoPair(Hand h) {
        const std::size_t n = h.size();
        if (n < 2) return false;
        std::size_t i = 1;
        while (i < n && h[i].rank() != h[i - 1].rank()) ++i;
        if (i + 1 >= n) return false;
        const Card::Rank pairRank = h[i].rank();
        Card::Rank c = h[i + 1].rank();
        for (std::size_t j = i + 2; j < n; ++j) {
            if (c == pairRank) continue;  // three of a kind, not two pairs
            if (h[j].rank() == c) return true;
            if (joker_) {
                joker_ = false;
                return true;
            }
            c = h[j].rank();
        }
        return false;
    }

    bool HighPair(Hand h, Card::Rank threshold) {
        for (std::size_t i = 0; i + 1 < h.size(); ++i)
            if (h[i].rank() == h[i + 1].rank() && (h[i].rank() >= threshold || h[i].rank() == Card::ACE)) return true;
        // The last card is left out, so the joker never pairs itself.
        for (std::size_t j = 0; j + 1 < h.size(); ++j)
            if (h[j].rank() >= threshold && joker_) {
                joker_ = false;
                return true;
            }
        return false;
    }

private:
    bool IsWildDeuce(const Card& c) const { return deuceVariant_ && c.rank() == Card::TWO; }
    bool WildAvailable() const { return joker_ || deuces_ >= 1; }
    void SpendWild() {
        if (!joker_) --deuces_;
        joker_ = false;
    }
    int LocalBudget() const { return deuces_ >= 1 ? deuces_ : (joker_ ? 1 : 0); }
    Card::Rank Anchor(Hand h) const {
        if (deuceVariant_)
            for (const Card& c : h)
                if (c.rank() != Card::TWO) return c.rank();
        return h[0].rank();
    }

    bool deuceVariant_;
    bool& hasJoker_;
    int& deuces_;
    bool& joker_;
    bool trace_ = true;
    int forcedFlush_ = -1;
};

Hands Natural(Rules& r, Hand h, Card::Rank threshold, Hands highPair) {
    if (r.RoyalFlush(h)) return PokerHands::ROYALFLUSH;
    if (r.StraightFlush(h)) return PokerHands::STRAIGHTFLUSH;
    if (r.FourOfAKind(h)) return PokerHands::FOUROFAKIND;
    if (r.FullHouse(h)) return PokerHands::FULLHOUSE;
    if (r.Flush(h)) return PokerHands::FLUSH;
    if (r.Straight(h)) return PokerHands::STRAIGHT;
    if (r.ThreeOfAKind(h)) return PokerHands::THREEOFAKIND;
    if (r.TwoPair(h)) return PokerHands::TWOPAIR;
    if (r.HighPair(h, threshold)) return highPair;
    return PokerHands::NOTHING;
}

// After the royal flush every test starts from a full budget again.
Hands JokerPoker(Rules& r, Hand h) {
    if (r.RoyalFlush(h)) return PokerHands::ROYALFLUSH;
    r.ResetWilds(h);
    if (r.FiveOfAKind(h)) return PokerHands::FIVEOFAKIND;
    r.ResetWilds(h);
    if (r.RoyalFlushWithJoker(h)) return PokerHands::ROYALFLUSHJOKER;
    r.ResetWilds(h);
    if (r.StraightFlush(h)) return PokerHands::STRAIGHTFLUSH;
    r.ResetWilds(h);
    if (r.FourOfAKind(h)) return PokerHands::FOUROFAKIND;
    r.ResetWilds(h);
    if (r.FullHouse(h)) return PokerHands::FULLHOUSE;
    r.ResetWilds(h);
    if (r.Flush(h)) return PokerHands::FLUSH;
    r.ResetWilds(h);
    if (r.Straight(h)) return PokerHands::STRAIGHT;
    r.ResetWilds(h);
    if (r.ThreeOfAKind(h)) return PokerHands::THREEOFAKIND;
    r.ResetWilds(h);
    if (r.TwoPair(h)) return PokerHands::TWOPAIR;
    r.ResetWilds(h);
    if (r.HighPair(h, Card::KING)) return PokerHands::KINGSORBETTER;
    return PokerHands::NOTHING;
}

Hands Deuces(Rules& r, Hand h) {
    if (r.RoyalFlush(h)) return PokerHands::ROYALFLUSH;
    r.ResetWilds(h);
    if (r.FourDeuce(h)) return PokerHands::FOURDEUCES;
    r.ResetWilds(h);
    if (r.RoyalFlushWithWilds(h)) return PokerHands::ROYALFLUSHWITHWILDS;
    r.ResetWilds(h);
    if (r.FiveOfAKind(h)) return PokerHands::FIVEOFAKIND;
    r.ResetWilds(h);
    if (r.StraightFlush(h)) return PokerHands::STRAIGHTFLUSH;
    r.ResetWilds(h);
    if (r.FourOfAKind(h)) return PokerHands::FOUROFAKIND;
    r.ResetWilds(h);
    if (r.FullHouse(h)) return PokerHands::FULLHOUSE;
    r.ResetWilds(h);
    if (r.Flush(h)) return PokerHands::FLUSH;
    r.ResetWilds(h);
    if (r.StraightWithWilds(h)) return PokerHands::STRAIGHT;
    r.ResetWilds(h);
    if (r.ThreeOfAKind(h)) return PokerHands::THREEOFAKIND;
    return PokerHands::NOTHING;
}

// The order of Card::GetAscendingRankComparer(), by a branch-free sorting
// network on (rank, suit) keys: sorting is most of the cost of a hand.
std::array<Card, 5> SortedByAscendingRank(Hand hand) {
    std::array<int, 5> key;
    for (std::size_t i = 0; i < 5; ++i) key[i] = hand[i].rank() * 8 + hand[i].suit();
    auto order = [&key](int a, int b) {
        const int lo = std::min(key[a], key[b]);
        key[b] = std::max(key[a], key[b]);
        key[a] = lo;
    };
    order(0, 1), order(3, 4), order(2, 4), order(2, 3), order(0, 3);
    order(0, 2), order(1, 4), order(1, 3), order(1, 2);
    auto card = [&key](int i) {
        return Card(static_cast<Card::Suit>(key[i] % 8), static_cast<Card::Rank>(key[i] / 8));
    };
    return {card(0), card(1), card(2), card(3), card(4)};
}

Hands RunSequence(Rules& rules, Hand sorted, CurrentGameType variant) {
    switch (variant) {
        case CurrentGameType::kTensOrBetter: return Natural(rules, sorted, Card::TEN, PokerHands::TENSORBETTER);
        case CurrentGameType::kJokerPoker: return JokerPoker(rules, sorted);
        case CurrentGameType::kDeucesWild:
        case CurrentGameType::kDoubleDeucesWild: return Deuces(rules, sorted);
        default: return Natural(rules, sorted, Card::JACK, PokerHands::JACKSORBETTER);
    }
}

// The tables. Every test but the flush test reads ranks only, and for a hand
// the variant deals the flush test always runs on a fresh budget (the natural
// variants have no wilds; the wild ones re-arm before each test). So a hand's
// value, and the budget it leaves, follow from its sorted ranks and whether it
// passes the flush test: one cell per multiset of five ranks and flush outcome,
// filled by running the rules once on a stand-in hand with the flush forced.
enum RuleSet { kJacks, kTens, kJoker, kDeuces, kRuleSets };
RuleSet RuleSetOf(CurrentGameType v) {
    switch (v) {
        case CurrentGameType::kTensOrBetter: return kTens;
        case CurrentGameType::kJokerPoker: return kJoker;
        case CurrentGameType::kDeucesWild:
        case CurrentGameType::kDoubleDeucesWild: return kDeuces;
        default: return kJacks;
    }
}
constexpr CurrentGameType kRuleSetVariant[kRuleSets] = {CurrentGameType::kJacksOrBetter, CurrentGameType::kTensOrBetter,
                                                        CurrentGameType::kJokerPoker, CurrentGameType::kDeucesWild};

constexpr int kRanks = Card::JOKER + 1;
// Binomial coefficients C(n, k) for the colex index of a sorted rank multiset.
struct Binomials {
    int c[kRanks + 5][6] = {};
    constexpr Binomials() {
        for (int n = 0; n < kRanks + 5; ++n) {
            c[n][0] = 1;
            for (int k = 1; k < 6; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
constexpr Binomials kBinomials;
constexpr int kRankPatterns = kBinomials.c[kRanks + 4][5];

// r ascending; multisets of five ranks numbered 0 .. kRankPatterns-1.
inline int RankPattern(const int (&r)[5]) {
    const auto& c = kBinomials.c;
    return c[r[0]][1] + c[r[1] + 1][2] + c[r[2] + 2][3] + c[r[3] + 3][4] + c[r[4] + 4][5];
}

// A cell: the value in the low four bits, the deuces left in the next three,
// the joker still unspent in the top bit.
using Cell = std::uint8_t;

struct Table {
    std::array<Cell, 2 * kRankPatterns> cells{};
    explicit Table(RuleSet set) {
        const CurrentGameType variant = kRuleSetVariant[set];
        int r[5];
        for (r[0] = 0; r[0] < kRanks; ++r[0])
            for (r[1] = r[0]; r[1] < kRanks; ++r[1])
                for (r[2] = r[1]; r[2] < kRanks; ++r[2])
                    for (r[3] = r[2]; r[3] < kRanks; ++r[3])
                        for (r[4] = r[3]; r[4] < kRanks; ++r[4]) {
                            std::array<Card, 5> hand = {Card(Card::CLUB, Card::ACE), Card(Card::CLUB, Card::ACE),
                                                        Card(Card::CLUB, Card::ACE), Card(Card::CLUB, Card::ACE),
                                                        Card(Card::CLUB, Card::ACE)};
                            for (int i = 0; i < 5; ++i) {
                                const auto rank = static_cast<Card::Rank>(r[i]);
                                hand[i] = Card(rank == Card::JOKER ? Card::NONE : static_cast<Card::Suit>(i % 4), rank);
                            }
                            for (int flush = 0; flush < 2; ++flush) {
                                Rules::Budget b;
                                Rules rules(variant, b, flush);
                                rules.ResetWilds(hand);
                                const Hands v = RunSequence(rules, hand, variant);
                                cells[2 * RankPattern(r) + flush] =
                                    static_cast<Cell>(v | (std::clamp(b.deuces, 0, 7) << 4) | (b.joker ? 0x80 : 0));
                            }
                        }
    }
};

// Built on first use, each variant's own: a few milliseconds.
template <RuleSet kSet>
const Table& TableOf() {
    static const Table table(kSet);
    return table;
}

// What the look-up needs of a card, by its (suit, rank) nibbles: its bit (16 a
// suit; the joker, suit 5 rank 13, gets bit 15, which no real card uses), and
// its suit's bit in one of four groups: any card but the joker (bits 0-3),
// aces (4-7), deuces (8-11), the rest (12-15). The joker is a card only under
// joker poker; anything else marks the hand as one for the rules.
struct CardBits {
    std::uint64_t bit = 0;
    std::uint16_t suits = 0;
    std::uint8_t bad = 1;
};
struct CardTable {
    std::array<CardBits, 256> byCode{};
    constexpr explicit CardTable(bool withJoker) {
        for (int s = 0; s <= Card::SPADE; ++s)
            for (int r = 0; r <= Card::KING; ++r) {
                const int group = r == Card::ACE ? 4 : r == Card::TWO ? 8 : 12;
                byCode[s * 16 + r] = {std::uint64_t{1} << (s * 16 + r),
                                      static_cast<std::uint16_t>((1 << s) | (1 << (group + s))), 0};
            }
        if (withJoker) byCode[Card::NONE * 16 + Card::JOKER] = {std::uint64_t{1} << 15, 0, 0};
    }
};
constexpr CardTable kCards(false), kCardsWithJoker(true);

constexpr bool OneBit(unsigned m) { return m != 0 && (m & (m - 1)) == 0; }

template <RuleSet kSet>
int LookUpIn(const Card* hand) {
    const CardTable& cards = kSet == kJoker ? kCardsWithJoker : kCards;
    std::uint64_t seen = 0, twice = 0;  // a second joker is a card seen twice
    unsigned bad = 0, suits = 0;
    int r[5];
#pragma GCC unroll 5
    for (int i = 0; i < 5; ++i) {
        const auto rank = static_cast<unsigned>(hand[i].rank()), suit = static_cast<unsigned>(hand[i].suit());
        const CardBits& c = cards.byCode[((suit << 4) | rank) & 0xff];
        bad |= ((rank | suit) >> 4) | c.bad;
        twice |= seen & c.bit;
        seen |= c.bit;
        suits |= c.suits;
        r[i] = static_cast<int>(rank);
    }
    if (bad | (twice != 0)) return -1;
    const unsigned joker = (seen >> 15) & 1;
    bool flush = OneBit(suits & 0xf);
    if constexpr (kSet == kDeuces) {
        const unsigned aceSuits = (suits >> 4) & 0xf, deuceSuits = (suits >> 8) & 0xf, otherSuits = suits >> 12;
        if (deuceSuits && !aceSuits) {
            flush = OneBit(otherSuits);
        } else if (deuceSuits) {
            // The flush test walks the sorted hand (aces, deuces, the rest)
            // against the suit of the first ace. Each deuce spends one unit of
            // the budget (one per deuce) while any is left, and an off-suit card
            // needs one. So the rest must be on suit, and an off-suit second ace
            // leaves the last deuce no budget: it must then be on suit itself.
            const int target = std::countr_zero(aceSuits);
            const unsigned onSuit = 1u << target, offAces = aceSuits & ~onSuit;
            flush = (otherSuits & ~onSuit) == 0 &&
                    (offAces == 0 || (OneBit(offAces) && static_cast<int>(std::bit_width(deuceSuits)) - 1 == target));
        }
    }
    auto order = [&r](int a, int b) {
        const int lo = std::min(r[a], r[b]);
        r[b] = std::max(r[a], r[b]);
        r[a] = lo;
    };
    order(0, 1), order(3, 4), order(2, 4), order(2, 3), order(0, 3);
    order(0, 2), order(1, 4), order(1, 3), order(1, 2);
    return TableOf<kSet>().cells[2 * RankPattern(r) + (flush ? 1 : 0)] | static_cast<int>(joker << 8);
}

int LookUp(Hand hand, CurrentGameType variant) {
    switch (RuleSetOf(variant)) {
        case kTens: return LookUpIn<kTens>(hand.data());
        case kJoker: return LookUpIn<kJoker>(hand.data());
        case kDeuces: return LookUpIn<kDeuces>(hand.data());
        default: return LookUpIn<kJacks>(hand.data());
    }
}

Hands ByRules(Hand hand, CurrentGameType variant) {
    Rules::Budget b;
    Rules rules(variant, b);
    rules.ResetWilds(hand);
    const std::array<Card, 5> sorted = SortedByAscendingRank(hand);
    return RunSequence(rules, sorted, variant);
}

Rules Current() { return Rules(Deck::GameType(), Deck::Instance()); }

constexpr std::array<std::string_view, PokerHands::kHandCount> kHandNames = {
    "ROYALFLUSH",   "STRAIGHTFLUSH", "FOUROFAKIND",         "FULLHOUSE",    "FLUSH",         "STRAIGHT",
    "THREEOFAKIND", "TWOPAIR",       "JACKSORBETTER",       "TENSORBETTER", "KINGSORBETTER", "ROYALFLUSHJOKER",
    "FIVEOFAKIND",  "FOURDEUCES",    "ROYALFLUSHWITHWILDS", "NOTHING"};
}  // namespace

PokerHands::Hands PokerHands::CalculateHandValue(std::span<const Card> hand) {
    return CalculateHandValue(hand, Deck::GameType());
}

PokerHands::Hands PokerHands::CalculateHandValue(std::span<const Card> hand, CurrentGameType variant) {
    if (hand.size() != 5) {
        engine::Log::Error("Cannot evaluate a hand of " + std::to_string(hand.size()) + " cards; five are needed");
        return NOTHING;
    }
    // The tables give what the rules give, budget included; only the lines
    // the rules write are missing, so the rules run whenever someone listens.
    if (!engine::Log::Listening())
        if (const int cell = LookUp(hand, variant); cell >= 0) {
            Deck& deck = Deck::Instance();
            deck.hasJoker = (cell & 0x100) != 0;
            deck.deucesCount = (cell >> 4) & 7;
            jokerAvailable = (cell & 0x80) != 0;
            return static_cast<Hands>(cell & 0x0f);
        }
    Rules rules(variant, Deck::Instance());
    rules.ResetWilds(hand);
    const std::array<Card, 5> sorted = SortedByAscendingRank(hand);
    return RunSequence(rules, sorted, variant);
}

PokerHands::Hands PokerHands::Classify(std::span<const Card> hand, CurrentGameType variant) {
    if (hand.size() != 5) return NOTHING;
    if (const int cell = LookUp(hand, variant); cell >= 0) return static_cast<Hands>(cell & 0x0f);
    return ByRules(hand, variant);
}

PokerHands::Hands PokerHands::ClassifyByRules(std::span<const Card> hand, CurrentGameType variant) {
    return hand.size() == 5 ? ByRules(hand, variant) : NOTHING;
}

void PokerHands::ResetWilds(std::span<const Card> hand) { Current().ResetWilds(hand); }

// The single tests read fixed positions; a hand too short for one fails it.
bool PokerHands::IsHandRoyalFlush(std::span<const Card> h) { return h.size() >= 2 && Current().RoyalFlush(h); }
bool PokerHands::IsHandRoyalFlushWithJoker(std::span<const Card> h) {
    return h.size() >= 2 && Current().RoyalFlushWithJoker(h);
}
bool PokerHands::IsHandRoyalFlushWithWilds(std::span<const Card> h) {
    return h.size() >= 5 && Current().RoyalFlushWithWilds(h);
}
bool PokerHands::IsHandStraightFlush(std::span<const Card> h) { return h.size() >= 2 && Current().StraightFlush(h); }
bool PokerHands::IsHandFiveOfAKind(std::span<const Card> h) { return !h.empty() && Current().FiveOfAKind(h); }
bool PokerHands::IsHandFourOfAKind(std::span<const Card> h) { return !h.empty() && Current().FourOfAKind(h); }
bool PokerHands::IsHandFullHouse(std::span<const Card> h) { return h.size() >= 5 && Current().FullHouse(h); }
bool PokerHands::IsHandFlush(std::span<const Card> h) { return !h.empty() && Current().Flush(h); }
bool PokerHands::IsHandStraight(std::span<const Card> h) { return h.size() >= 2 && Current().Straight(h); }
bool PokerHands::IsHandStraightWithWilds(std::span<const Card> h) {
    return h.size() >= 2 && Current().StraightWithWilds(h);
}
bool PokerHands::IsHandThreeOfAKind(std::span<const Card> h, int /*availableSkips: never consulted*/) {
    return !h.empty() && Current().ThreeOfAKind(h);
}
bool PokerHands::IsHandTwoPair(std::span<const Card> h) { return Current().TwoPair(h); }
bool PokerHands::IsHandJacksOrBetter(std::span<const Card> h) { return Current().HighPair(h, Card::JACK); }
bool PokerHands::IsHandTensOrBetter(std::span<const Card> h) { return Current().HighPair(h, Card::TEN); }
bool PokerHands::IsHandKingsOrBetter(std::span<const Card> h) { return Current().HighPair(h, Card::KING); }
bool PokerHands::DoesPairExist(std::span<const Card> h) { return Current().DoesPairExist(h); }
bool PokerHands::IsHandFourDeuce(std::span<const Card> h) { return Current().FourDeuce(h); }

void PokerHands::CheckCombination(std::span<const Card> cards) {
    engine::Log::Info(IsHandRoyalFlush(cards) ? "Passed" : "Failed");
}

std::string_view PokerHands::HandName(Hands h) { return h >= 0 && h < kHandCount ? kHandNames[h] : std::string_view{}; }
