#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keno/KenoModel.h"

class KenoGameManager;
class GameManager;

namespace keno {

// Plays rounds on the real keno scene, headless, in virtual time: marks the
// cards through the table's own taps, deals through the control bar and runs
// frames until the round and any bonus it awarded have settled. For the
// simulate command, the benchmark and tests.
class TableDriver {
public:
    // Credits taken by the paid round, paid by it and its bonus rounds; free rounds and awards.
    using Round = KenoModel::Outcome;

    // Longer than any timed step of a round (the last ball lands at 6.57 s, a bonus
    // waits 5.5 s), so each frame carries one whole step of the table. What moves
    // money keeps its real order: the balls' hits come before the settlement they
    // feed, and the next free round starts only a frame after the one before has
    // settled. Only the hints of a draw bunch up in its one frame.
    static constexpr double kFastForward = 60;

    // Opens the table on a fresh engine; dt is the frame time of the virtual clock.
    explicit TableDriver(double dt);
    ~TableDriver();
    TableDriver(const TableDriver&) = delete;
    TableDriver& operator=(const TableDriver&) = delete;

    // False, with the reason, when the table refused to open for play.
    bool Ready(std::string& why) const;
    KenoGameManager& table() const;

    // Cards 1 to `cards` get `marks` random numbers each, tapped one by one; the others are erased.
    void MarkCards(int cards, int marks);
    void SetBet(int bet);
    // Stocks the wallet whenever it could not pay a dozen more stakes, so a long
    // run never meets the store. Between rounds only, so no round's money is touched.
    void KeepFunded(int cards);
    // One paid round to its end, bonus included; false if the table did not deal.
    bool PlayPaidRound(Round& out);
    // Whether the last paid round paid what the model pays for the same cards and
    // the balls the table drew, round by round; the difference when it did not.
    bool AgreedWithModel(std::string& why) const;
    // Runs frames for `seconds` of virtual time.
    void Run(double seconds);

private:
    bool Settled() const;
    std::vector<KenoModel::Round> seen_;  // the rounds of the last paid round
    Round last_;
    double dt_;
    double savedFixedStep_;
    std::int64_t charged_ = 0;
};

// What a run of paid rounds took and gave, with the spread of each round's
// return for the confidence interval. Plain data, so it crosses a pipe as bytes.
struct Tally {
    long long rounds = 0, freeRounds = 0, bonusRounds = 0, awards = 0;
    double charged = 0, paid = 0;
    double mean = 0, m2 = 0;  // Welford, over each round's pay per credit staked

    void Add(const TableDriver::Round& r);
    // Chan's merge: the same figures as if one run had played both.
    void Merge(const Tally& other);
    double Return() const { return charged > 0 ? paid / charged : 0; }
    // Half width of the 95% interval of the return (every paid round stakes the same).
    double HalfWidth95() const;
};

// What the returns of many tables say together. Each table plays its own cards,
// so the spread of their returns carries both the luck of the draw and the
// difference between layouts; the interval is over tables, not rounds.
struct OverTables {
    int tables = 0;
    double mean = 0;         // mean of the tables' returns
    double halfWidth95 = 0;  // Student's t over the tables
    double between = 0;      // standard deviation of the tables' returns: their cards and their luck
};
OverTables Summarise(const std::vector<Tally>& tables);
// The q-quantile (0 to 1) of the values, interpolated; 0 for none.
double Quantile(std::vector<double> values, double q);

struct RunSetup {
    int cards = 4, marks = 10, bet = 1;
    int coinIndex = 2;
    std::uint64_t seed = 0;
};

// Opens the table on a fresh engine with the shared generator seeded, marks the
// cards through the table's own taps and plays `rounds` paid rounds, fast-forwarded,
// each checked against the model. False, with the reason, when the table does not
// open, does not deal or pays other than the model.
bool PlayRounds(const RunSetup& setup, long long rounds, Tally& out, std::string& why);

// The same rounds on the model alone, no engine: the cards marked as the table's
// quick pick marks them, drawn from a generator of the run's own seed.
void PlayModelRounds(const KenoPaytable& table, const RunSetup& setup, float coin, long long rounds, Tally& out);
// `marks` distinct numbers, each a uniform pick among the numbers not yet taken.
KenoModel::Card PickNumbers(std::mt19937_64& gen, int marks);

}  // namespace keno
