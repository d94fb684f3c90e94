#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Commands.h"
#include "core/Card.h"
#include "core/Deck.h"
#include "core/PokerHands.h"
#include "platform/Log.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 7> kVariantNames = {
    "none", "jacks-or-better", "tens-or-better", "joker-poker", "deuces-wild", "double-deuces-wild", "all-american"};

std::optional<CurrentGameType> ParseVariant(const std::string& text) {
    for (std::size_t i = 0; i < kVariantNames.size(); ++i)
        if (text == kVariantNames[i] || text == std::to_string(i)) return static_cast<CurrentGameType>(i);
    return std::nullopt;
}

CurrentGameType gVariant = CurrentGameType::kNone;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Card::Parse by table: the command reads millions of cards.
struct CardLetters {
    std::array<std::int8_t, 256> rank{}, suit{};
    CardLetters() {
        rank.fill(-1);
        suit.fill(-1);
        const std::string_view ranks = "A23456789TJQK", suits = "cdhs";
        for (std::size_t i = 0; i < ranks.size(); ++i)
            rank[static_cast<unsigned char>(ranks[i])] = static_cast<std::int8_t>(i);
        for (std::size_t i = 0; i < suits.size(); ++i)
            suit[static_cast<unsigned char>(suits[i])] = static_cast<std::int8_t>(i);
    }
    std::optional<Card> Parse(std::string_view t) const {
        if (t.size() == 1 && t[0] == 'X') return Card(Card::NONE, Card::JOKER);
        if (t.size() != 2) return std::nullopt;
        const int r = rank[static_cast<unsigned char>(t[0])], s = suit[static_cast<unsigned char>(t[1])];
        if (r < 0 || s < 0) return std::nullopt;
        return Card(static_cast<Card::Suit>(s), static_cast<Card::Rank>(r));
    }
};
const CardLetters kLetters;

// Five distinct cards, or the reason the hand is refused. The joker is accepted
// only under joker poker, the one variant whose deck holds it.
std::optional<std::string> ParseHand(std::string_view text, CurrentGameType variant, std::vector<Card>& hand) {
    hand.clear();
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i == text.size()) break;
        std::size_t j = i;
        while (j < text.size() && !IsSpace(text[j])) ++j;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        const auto card = kLetters.Parse(token);
        if (!card)
            return "'" + std::string(token) + "' is not a card (ranks A 2-9 T J Q K, suits c d h s, X the joker)";
        if (card->rank() == Card::JOKER && variant != CurrentGameType::kJokerPoker)
            return "the joker is dealt only under joker-poker";
        for (const Card& c : hand)
            if (c == *card) return "'" + std::string(token) + "' appears twice";
        hand.push_back(*card);
    }
    if (hand.size() != 5) return "a hand is five cards, this has " + std::to_string(hand.size());
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The answers to a run of lines: the names in order, and each refusal with the
// place in the names where it falls, so the two streams interleave as the lines do.
struct Refusal {
    std::size_t at;    // in `out`
    long long line;    // counted from the run's first line, from 0
    std::string text;  // the rest of the message
};
struct Answers {
    std::string out;
    std::vector<Refusal> refusals;
    long long lines = 0;
};

// The usual line, "As Ts Js Qs Ks" with single spaces, read in one pass; false
// for anything else (ParseHand then reads it and says what is wrong).
bool ReadPlainHand(std::string_view t, std::array<Card, 5>& out) {
    if (t.size() != 14) return false;
    std::uint64_t seen = 0;
    for (int k = 0; k < 5; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * 3;
        if (k < 4 && t[at + 2] != ' ') return false;
        const int r = kLetters.rank[static_cast<unsigned char>(t[at])],
                  s = kLetters.suit[static_cast<unsigned char>(t[at + 1])];
        if (r < 0 || s < 0) return false;
        const std::uint64_t bit = std::uint64_t{1} << (s * 13 + r);
        if (seen & bit) return false;
        seen |= bit;
        out[static_cast<std::size_t>(k)] = Card(static_cast<Card::Suit>(s), static_cast<Card::Rank>(r));
    }
    return true;
}

void Answer(std::string_view text, long long line, CurrentGameType variant, std::vector<Card>& hand, Answers& a) {
    std::array<Card, 5> plain{Card(Card::CLUB, Card::ACE), Card(Card::CLUB, Card::ACE), Card(Card::CLUB, Card::ACE),
                              Card(Card::CLUB, Card::ACE), Card(Card::CLUB, Card::ACE)};
    if (ReadPlainHand(text, plain)) {
        a.out += PokerHands::HandName(PokerHands::Classify(plain, variant));
        a.out += '\n';
        return;
    }
    if (const auto why = ParseHand(text, variant, hand)) {
        a.refusals.push_back({a.out.size(), line, ": refused \"" + std::string(text) + "\": " + *why + '\n'});
        return;
    }
    a.out += PokerHands::HandName(PokerHands::Classify(hand, variant));
    a.out += '\n';
}

// Every line of `text` (each ending in a newline, or the last one at the end).
void AnswerLines(std::string_view text, CurrentGameType variant, Answers& a) {
    std::vector<Card> hand;
    hand.reserve(8);
    a.out.reserve(text.size() / 15 * 14 + 64);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const long long n = a.lines++;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (line.back() == '\r') line.remove_suffix(1);
        Answer(line, n, variant, hand, a);
    }
}

// Writes the answers in order, the refusals to standard error where they fall;
// false when standard output is gone.
bool Emit(const Answers& a, const char* where, long long firstNumber, bool& refused) {
    std::size_t at = 0;
    for (const Refusal& r : a.refusals) {
        if (!WriteAll(1, std::string_view(a.out).substr(at, r.at - at))) return false;
        at = r.at;
        std::cerr << "amberdraw poker eval: " << where << ' ' << firstNumber + r.line << r.text;
        refused = true;
    }
    return WriteAll(1, std::string_view(a.out).substr(at));
}

// Standard input as it comes: whatever is there is read at once (up to a cap),
// so a file or a pipe goes through in large batches that several threads
// answer, while a person typing gets each answer at the end of each line.
int AnswerStandardInput(CurrentGameType variant) {
    constexpr std::size_t kBatch = 8u << 20;
    constexpr std::size_t kPerThread = 256u << 10;  // bytes worth a thread of their own
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::string buf;
    std::size_t used = 0;
    long long lineNumber = 1;
    bool refused = false, eof = false;
    while (!eof) {
        // Read until the batch is full or nothing more is waiting.
        while (true) {
            if (buf.size() - used < 65536) buf.resize(std::max<std::size_t>(buf.size() * 2, 1u << 20));
            const ssize_t n = ::read(0, buf.data() + used, buf.size() - used);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                eof = true;
                break;
            }
            used += static_cast<std::size_t>(n);
            pollfd p{0, POLLIN, 0};
            if (used >= kBatch || ::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
        }
        // The complete lines; at the end, the last one without its newline too.
        const std::string_view all(buf.data(), used);
        const std::size_t lastNewline = all.rfind('\n');
        const std::size_t complete = eof ? used : lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
        const std::string_view batch = all.substr(0, complete);

        // Cut into parts at line ends, one a thread.
        const std::size_t parts = std::clamp<std::size_t>(batch.size() / kPerThread, 1, threads);
        std::vector<std::string_view> pieces;
        for (std::size_t p = 0, from = 0; p < parts && from < batch.size(); ++p) {
            std::size_t to = p + 1 == parts ? batch.size() : batch.size() * (p + 1) / parts;
            if (to < batch.size()) {
                const std::size_t nl = batch.find('\n', std::max(to, from) - (to > 0 ? 1 : 0));
                to = nl == std::string_view::npos ? batch.size() : nl + 1;
            }
            if (to > from) pieces.push_back(batch.substr(from, to - from));
            from = to;
        }
        std::vector<Answers> answers(pieces.size());
        if (pieces.size() == 1) {
            AnswerLines(pieces[0], variant, answers[0]);
        } else {
            std::vector<std::thread> workers;
            for (std::size_t p = 0; p < pieces.size(); ++p)
                workers.emplace_back(AnswerLines, pieces[p], variant, std::ref(answers[p]));
            for (auto& w : workers) w.join();
        }
        for (const Answers& a : answers) {
            if (!Emit(a, "line", lineNumber, refused)) return refused ? 1 : 0;  // the reader went away
            lineNumber += a.lines;
        }
        // Keep the unfinished line for the next read.
        buf.erase(0, complete);
        used -= complete;
    }
    return refused ? 1 : 0;
}

}  // namespace

int RunPokerEval(const PokerEvalOptions& o) {
    const auto variant = ParseVariant(o.variant);
    if (!variant) {
        std::cerr << "amberdraw poker eval: unknown variant '" << o.variant
                  << "' (0 to 6, none, jacks-or-better, tens-or-better, joker-poker, deuces-wild, "
                     "double-deuces-wild, all-american)\n";
        return 2;
    }
    gVariant = *variant;
    Deck::SetGameTypeReader([] { return gVariant; });
    // The evaluator's diagnostic lines would bury the refusals on standard error.
    engine::Log::SetQuiet(true);

    if (o.hands.empty()) return AnswerStandardInput(*variant);
    bool refused = false;
    std::vector<Card> hand;
    for (std::size_t i = 0; i < o.hands.size(); ++i) {
        Answers a;
        Answer(o.hands[i], 0, *variant, hand, a);
        Emit(a, "argument", static_cast<long long>(i + 1), refused);
    }
    return refused ? 1 : 0;
}

}  // namespace app
