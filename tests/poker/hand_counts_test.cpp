/*
 * Deals each five-card combination of a variant's deck to the evaluator, tallies the hand values
 * and compares the tallies with the tables in a Markdown document. kTables drives both directions:
 * the parameterised test parses the document and looks up its section, and the rewrite test
 * produces the same sections from fresh counts. Heading and the row layout in Section form the
 * contract with ParseDoc, so a change to one needs the matching change in the other. Both tests
 * call Quiet first, because log and reader settings are shared by the process.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "PokerTestSupport.h"
#include "core/PokerHands.h"

// Classifies every hand a variant's deck can deal and checks the count of each
// hand value against docs/poker-hand-counts.md, so any change to the rules that
// moves a count is seen. AMBER_UPDATE_HAND_COUNTS=1 rewrites the file instead.
namespace {
using H = PokerHands::Hands;
using Counts = std::array<std::int64_t, PokerHands::kHandCount>;

// Built from the tests directory given at compile time, so the document is found whatever
// directory the tests run from.
const std::string kDocPath = std::string(AMBER_TESTS_DIR) + "/../docs/poker-hand-counts.md";

// One section of the document and one run of the test. The list of outcomes sets the order of the
// printed rows and also limits what the variant may give: a count for a value outside it is a
// failure.
struct Table {
    const char* name;
    CurrentGameType variant;
    // Either 52, or 53 to add the joker; Enumerate uses it as the bound of its loops.
    int deckSize;
    std::vector<H> outcomes;  // in the order the variant tests them
};

const std::vector<H> kNatural = {H::ROYALFLUSH, H::STRAIGHTFLUSH, H::FOUROFAKIND, H::FULLHOUSE,     H::FLUSH,
                                 H::STRAIGHT,   H::THREEOFAKIND,  H::TWOPAIR,     H::JACKSORBETTER, H::NOTHING};
const std::vector<H> kTens = {H::ROYALFLUSH, H::STRAIGHTFLUSH, H::FOUROFAKIND, H::FULLHOUSE,    H::FLUSH,
                              H::STRAIGHT,   H::THREEOFAKIND,  H::TWOPAIR,     H::TENSORBETTER, H::NOTHING};
// Serves both joker tables. With 52 cards the values that need a joker simply count 0 and still
// get a row.
const std::vector<H> kJoker = {H::ROYALFLUSH,   H::FIVEOFAKIND, H::ROYALFLUSHJOKER, H::STRAIGHTFLUSH,
                               H::FOUROFAKIND,  H::FULLHOUSE,   H::FLUSH,           H::STRAIGHT,
                               H::THREEOFAKIND, H::TWOPAIR,     H::KINGSORBETTER,   H::NOTHING};
// Has no TWOPAIR and no pair entry, so a single deuces hand classified as either one fails the
// test.
const std::vector<H> kDeuces = {H::ROYALFLUSH,   H::FOURDEUCES,    H::ROYALFLUSHWITHWILDS,
                                H::FIVEOFAKIND,  H::STRAIGHTFLUSH, H::FOUROFAKIND,
                                H::FULLHOUSE,    H::FLUSH,         H::STRAIGHT,
                                H::THREEOFAKIND, H::NOTHING};

const std::vector<Table> kTables = {
    {"jacks-or-better", CurrentGameType::kJacksOrBetter, 52, kNatural},
    {"tens-or-better", CurrentGameType::kTensOrBetter, 52, kTens},
    {"joker-poker", CurrentGameType::kJokerPoker, 53, kJoker},
    {"joker-poker", CurrentGameType::kJokerPoker, 52, kJoker},
    {"deuces-wild", CurrentGameType::kDeucesWild, 52, kDeuces},
    {"double-deuces-wild", CurrentGameType::kDoubleDeucesWild, 52, kDeuces},
    {"all-american", CurrentGameType::kAllAmerican, 52, kNatural},
    {"none", CurrentGameType::kNone, 52, kNatural},
};

// Serves as the key that joins a table to its section, so it must be unique in kTables. The two
// joker poker entries share name and number and differ just in the deck size.
std::string Heading(const Table& t) {
    return "## " + std::string(t.name) + " (" + std::to_string(static_cast<int>(t.variant)) + "), " +
           std::to_string(t.deckSize) + " cards";
}

// GoogleTest finds this by argument-dependent lookup and prints the heading for a parameter in
// place of its raw bytes.
void PrintTo(const Table& t, std::ostream* os) { *os << Heading(t); }

// Each index starts one above the one before it, so a combination is dealt once and in a single
// order. That makes 2598960 hands for 52 cards and 2869685 for 53. deckSize must not exceed the
// number of cards built here, since it bounds the indexes.
Counts Enumerate(CurrentGameType variant, int deckSize) {
    std::vector<Card> deck;
    for (int s = Card::CLUB; s <= Card::SPADE; ++s)
        for (int r = Card::ACE; r <= Card::KING; ++r)
            deck.emplace_back(static_cast<Card::Suit>(s), static_cast<Card::Rank>(r));
    if (deckSize == 53) deck.emplace_back(Card::NONE, Card::JOKER);
    Counts counts{};
    const int n = deckSize;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        const std::array<Card, 5> hand = {deck[a], deck[b], deck[c], deck[d], deck[e]};
                        // The hand value is the array index, so each value the evaluator returns
                        // must lie below kHandCount.
                        ++counts[PokerHands::CalculateHandValue(hand, variant)];
                    }
    return counts;
}

std::string Section(const Table& t, const Counts& counts) {
    std::ostringstream out;
    std::int64_t total = 0;
    out << "\n" << Heading(t) << "\n\n| Hand value | Count |\n|---|---:|\n";
    for (H h : t.outcomes) {
        out << "| " << PokerHands::HandName(h) << " | " << counts[h] << " |\n";
        // Sums the listed outcomes only; the test sums the whole array, so a value missing from
        // the list cannot hide there.
        total += counts[h];
    }
    out << "| total | " << total << " |\n";
    return out.str();
}

// Must have no line starting with "## " or "| ", which ParseDoc would take for a section or a row.
constexpr const char* kIntro =
    "# Poker hand counts\n\n"
    "Every five-card hand of each variant's deck, classified by the game's own evaluator, and\n"
    "the number of hands given each hand value. The house rules are not textbook poker (a straight\n"
    "with two deuces fails, a pair with two deuces is only three of a kind, ...), so these are the\n"
    "game's counts. The joker deck (53 cards) is the one joker poker deals; its 52-card table shows\n"
    "the same rules without the joker. `none` and any variant number not listed use the jacks or\n"
    "better rules. `tests_poker` checks these numbers; `AMBER_UPDATE_HAND_COUNTS=1 tests_poker\n"
    "--gtest_filter='HandCountsDocument.*'` rewrites this file after a deliberate change of the rules.\n";

// These tests do not use PokerFixture, so they set the process-wide state themselves. Capture is
// stopped because millions of hands follow, and the variant goes to the evaluator as an argument,
// so no reader is needed for it.
void Quiet() {
    engine::Log::SetQuiet(true);
    engine::Log::StopCapture();
    Deck::SetGameTypeReader(nullptr);
    Deck::SetDebugReader(nullptr);
}

// Heading -> hand value name -> count, from the document's tables.
std::map<std::string, std::map<std::string, std::int64_t>> ParseDoc(std::istream& in) {
    std::map<std::string, std::map<std::string, std::int64_t>> doc;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            section = line;
            // Creates the section even if no rows follow, which keeps an empty table apart from a
            // missing one.
            doc[section];
            continue;
        }
        // Also drops the rule line under the header, as it starts with "|-" and not "| ".
        if (section.empty() || line.rfind("| ", 0) != 0) continue;
        std::istringstream row(line);
        std::string bar, name, bar2, count;
        row >> bar >> name >> bar2 >> count;
        // Reading by whitespace splits "| Hand value | Count |" into "|", "Hand", "value" and "|",
        // so the header has to be skipped before stoll meets a bar. For the same reason hand value
        // names must be single words.
        if (name == "Hand" || name == "total") continue;
        doc[section][name] = std::stoll(count);
    }
    return doc;
}
}  // namespace

class HandCounts : public ::testing::TestWithParam<Table> {};

// One enumeration a test, so the runner can spread them over processes.
TEST_P(HandCounts, MatchTheDocument) {
    Quiet();
    const Table& t = GetParam();
    const Counts counts = Enumerate(t.variant, t.deckSize);
    std::int64_t total = 0;
    for (std::size_t h = 0; h < counts.size(); ++h) {
        total += counts[h];
        const bool listed = std::find(t.outcomes.begin(), t.outcomes.end(), static_cast<H>(h)) != t.outcomes.end();
        EXPECT_TRUE(listed || counts[h] == 0) << "gives " << PokerHands::HandName(static_cast<H>(h));
    }
    // The number of ways to choose 5 cards from 53 or from 52; another total means hands were lost
    // or counted twice.
    EXPECT_EQ(total, t.deckSize == 53 ? 2869685 : 2598960);

    std::ifstream file(kDocPath);
    ASSERT_TRUE(file) << "missing " << kDocPath;
    const auto doc = ParseDoc(file);
    const auto section = doc.find(Heading(t));
    ASSERT_NE(section, doc.end()) << "no table \"" << Heading(t) << "\" in " << kDocPath;
    for (std::size_t h = 0; h < counts.size(); ++h) {
        const std::string name(PokerHands::HandName(static_cast<H>(h)));
        const auto row = section->second.find(name);
        // A value without a row reads as 0, so the document need not list outcomes the variant
        // never gives.
        EXPECT_EQ(row == section->second.end() ? 0 : row->second, counts[h]) << name;
    }
    // Prints the section in the document's own format, ready to compare with the old one. A failed
    // ASSERT above returns before this point.
    if (HasFailure()) std::cout << "The evaluator now counts:\n" << Section(t, counts);
}

INSTANTIATE_TEST_SUITE_P(Variants, HandCounts, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<Table>& info) {
                             std::string name =
                                 std::string(info.param.name) + "_" + std::to_string(info.param.deckSize);
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the hyphens go. The deck size keeps joker_poker_53 and
                             // joker_poker_52 distinct.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(HandCountsDocument, RewriteOnRequest) {
    // Tests for presence, so any value turns the rewrite on, even 0.
    if (!std::getenv("AMBER_UPDATE_HAND_COUNTS")) GTEST_SKIP() << "set AMBER_UPDATE_HAND_COUNTS=1 to rewrite";
    Quiet();
    // Opening empties the old document before the counting starts, so an interrupted run leaves it
    // incomplete.
    std::ofstream out(kDocPath);
    out << kIntro;
    for (const Table& t : kTables) out << Section(t, Enumerate(t.variant, t.deckSize));
    ASSERT_TRUE(out) << "cannot write " << kDocPath;
}
