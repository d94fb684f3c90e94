#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One function per command of the `amberdraw` binary; main() only parses.
namespace app {

struct PlayOptions {
    std::string dataDir;  // empty: the default data directory
    std::string size;     // "WxH", empty for 1280x720
    std::optional<unsigned long long> seed;
};
int RunPlay(const PlayOptions& o);

struct ScriptOptions {
    std::vector<std::string> files;
    std::string dataDir;  // empty: a fresh temporary directory per run
    std::optional<unsigned long long> seed;
    double dt = 1.0 / 60.0;
    bool render = false;
};
int RunScript(const ScriptOptions& o);

struct SettingsOptions {
    std::string action;  // list, get, set, delete
    std::vector<std::string> args;
    std::string dataDir;
};
int RunSettings(const SettingsOptions& o);

struct RtpOptions {
    std::string paytable;  // empty: the game's own resource
    bool json = false;
    bool worst = false;  // also the worst layouts of up to four cards a search finds
};
int RunRtp(const RtpOptions& o);

struct SimulateOptions {
    long long rounds = 0;
    int cards = 4;
    int marks = 10;
    std::optional<unsigned long long> seed;
    int bet = 1;
    std::optional<int> coinIndex;
    bool json = false;
    std::string mode = "scene";  // "scene": the real table; "model": the rules alone
    // Sessions: this many tables of sessionRounds paid rounds each, in place of --rounds.
    std::optional<long long> sessions, sessionRounds;
};
int RunSimulate(const SimulateOptions& o);

struct OddsOptions {
    std::string game;     // empty: every game with random rewards
    std::string content;  // a content file of that game; empty: its own
    // Plays measured where no formula gives the odds; 0: the shipped measurement
    // while the content is the one it was made on.
    long long plays = 0;
    std::uint64_t seed = 18;
    bool json = false;
    bool snapshot = false;  // print the file of shipped measurements instead
};
int RunOdds(const OddsOptions& o);

struct PokerEvalOptions {
    std::string variant;
    std::vector<std::string> hands;  // empty: one hand a line from standard input
};
int RunPokerEval(const PokerEvalOptions& o);

struct HistoryOptions {
    bool json = false;
    std::string dataDir;  // empty: the default data directory
};
// The keno rounds in the store, newest first, as the history panel shows them.
int RunHistory(const HistoryOptions& o);

struct VerifyOptions {
    std::string serverSeed, fingerprint, playerSeed, round;
    std::optional<std::string> balls;  // 20 numbers in drop order, by commas or blanks
};
// Exit 0 only when the fingerprint (and the balls, when given) match; 1 when not; 2 on bad input.
int RunVerify(const VerifyOptions& o);

// The default data directory: $XDG_DATA_HOME/amberdraw, else ~/.local/share/amberdraw.
std::string DefaultDataDir();

}  // namespace app
