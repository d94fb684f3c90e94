// The kill harness: plays the game headless in child processes, kills them with
// SIGKILL at random moments (after a random time, or right after a random commit
// of the store), starts them again on the same store, lets a last run finish and
// then checks the books of that store:
// - the wallet and the gems equal the start plus every payout the ledger holds;
// - a gated payout (chest, daily bonus, prize wheel) is in the ledger at most once
//   and exactly when its gate was written;
// - every paid purchase is complete, delivered once and paid once.
//
//   kill_harness --scenarios DIR [--kills N] [--lives L] [--seed S]
//
// Prints the counts and every fault it finds; exits 0 only when there is none.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptRunner.h"
#include "TextNumbers.h"
#include "core/Money.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

constexpr std::int64_t kMoment = 1'700'000'000;  // every life of a scenario starts at this clock
constexpr float kStartCash = 25.0f;
constexpr std::int64_t kStartGems = 10;

// Ticks of the chest's last collection, set before the first life so the chest is ready.
std::string ChestReadyTicks() { return std::to_string((kMoment - 1000 + 62135596800LL) * 10'000'000LL); }

struct Scenario {
    std::string name;
    std::string script;  // the file's text
    std::function<void()> prepare;
    // Measured on a run that is not killed.
    double seconds = 0;
    int commits = 0;
};

struct Counts {
    long long kills = 0, timedKills = 0, commitKills = 0, finished = 0, trials = 0, faults = 0;
    std::map<std::string, long long> payouts;  // ledger entries by kind, over every trial
    long long purchases = 0;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The script of a store's life number `life`: each life starts a little after the last one began, as a
// player's next start does (a clock set back would make the chest ready again, by design), and all within
// the chest's five minutes, so a gated payout may be made once in a store's lives.
std::string LifeScript(const Scenario& s, int life) {
    const std::string from = "clock set " + std::to_string(kMoment);
    std::string text = s.script;
    if (const auto at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), "clock set " + std::to_string(kMoment + 20 * life));
    return text;
}

// One life of the game: the scenario's script on the store in dir. With killAfterCommit > 0 the child
// kills itself right after that commit; the parent may kill it after a while as well.
pid_t StartLife(const Scenario& s, int life, const fs::path& dir, std::uint64_t seed, int killAfterCommit,
                int reportFd = -1) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    int seen = 0;
    Settings::SetCommitHook([&] {
        ++seen;
        if (killAfterCommit > 0 && seen == killAfterCommit) ::raise(SIGKILL);
    });
    std::ostringstream sink;
    app::ScriptRunner runner({dir.string(), seed, 1.0 / 60.0, false}, sink, sink);
    runner.RunSource(s.name, LifeScript(s, life));
    if (reportFd >= 0 && ::write(reportFd, &seen, sizeof seen) != sizeof seen) ::_exit(5);
    ::_exit(0);
}

bool Wait(pid_t child, bool& killed) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

fs::path FreshDir(const std::string& name) {
    static int serial = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("amber-kills-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(serial++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Prepare(const Scenario& s, const fs::path& dir) {
    Settings::Open(dir.string());
    if (s.prepare) s.prepare();
    Settings::Close();
}

// A run that is not killed: how long it takes and how many commits it makes.
bool Calibrate(Scenario& s, std::uint64_t seed) {
    const fs::path dir = FreshDir(s.name);
    Prepare(s, dir);
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartLife(s, 0, dir, seed, 0, fds[1]);
    ::close(fds[1]);
    bool killed = false;
    const bool ok = Wait(child, killed) && !killed && ::read(fds[0], &s.commits, sizeof s.commits) == sizeof s.commits;
    ::close(fds[0]);
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(dir);
    return ok && s.commits > 0;
}

struct Entry {
    std::string what;
    double cash = 0;
    std::int64_t gems = 0;
};

// The books of one store after its last life; every fault is printed and counted.
int CheckBooks(const Scenario& s, const fs::path& dir, Counts& counts) {
    int faults = 0;
    auto fault = [&](const std::string& what) {
        ++faults;
        std::cout << "FAULT " << s.name << " (" << dir.string() << "): " << what << "\n";
    };
    if (!Settings::Open(dir.string())) {
        fault("the store does not open: " + Settings::OpenError());
        return faults;
    }
    std::vector<Entry> ledger;
    double cash = 0;
    std::int64_t gems = 0;
    std::map<std::string, int> byWhat;
    for (auto& [id, value] : Settings::ListRecords("ledger")) {
        const auto j = engine::ParseJson(value).value_or(nlohmann::json());
        if (!j.is_object() || !j["what"].is_string() || !j["cash"].is_number() || !j["gems"].is_number_integer()) {
            fault("ledger record " + id + " is unreadable: " + value);
            continue;
        }
        Entry e{j["what"].get<std::string>(), j["cash"].get<double>(), j["gems"].get<std::int64_t>()};
        cash += e.cash;
        gems += e.gems;
        ++byWhat[e.what];
        const std::string kind = e.what.substr(0, e.what.find(' '));
        ++counts.payouts[kind];
        ledger.push_back(e);
    }
    const float walletCash = Settings::HasKey("gameCoins") ? Settings::GetFloat("gameCoins") : kStartCash;
    const auto walletGems = Settings::HasKey("gameGems") ? money::ParseInt64(Settings::GetString("gameGems"))
                                                          : std::optional<std::int64_t>(kStartGems);
    if (std::fabs(static_cast<double>(walletCash) - (kStartCash + cash)) > 1e-3)
        fault("cash is " + std::to_string(walletCash) + ", the ledger says " + std::to_string(kStartCash + cash));
    if (!walletGems || *walletGems != kStartGems + gems)
        fault("gems are " + Settings::GetString("gameGems") + ", the ledger says " + std::to_string(kStartGems + gems));

    // Every life starts at the same moment: a gated payout can be made once, and only with its gate written.
    const struct {
        const char* what;
        bool gateWritten;
    } gates[] = {
        {"wheel", Settings::HasKey("DayOfLastPlayedTs")},
        {"daily bonus", Settings::HasKey("DailyBonusTs")},
        {"chest", Settings::GetString("LastButtonOpen") != ChestReadyTicks()},
    };
    for (const auto& g : gates) {
        const int n = byWhat.count(g.what) ? byWhat[g.what] : 0;
        if (n > 1) fault(std::string(g.what) + " paid " + std::to_string(n) + " times");
        if ((n == 1) != g.gateWritten)
            fault(std::string(g.what) + (n == 1 ? " paid without its moment stored" : " locked without being paid"));
    }

    // Purchases: each paid one is complete after the last life, delivered once and paid once.
    int purchaseEntries = 0;
    for (auto& [what, n] : byWhat)
        if (what.rfind("purchase ", 0) == 0) purchaseEntries += n;
    int paid = 0;
    for (auto& [tx, value] : Settings::ListRecords("purchases")) {
        const auto j = engine::ParseJson(value).value_or(nlohmann::json());
        if (!j.is_object() || !j["product"].is_string() || !j["state"].is_string()) {
            fault("purchase record " + tx + " is unreadable: " + value);
            continue;
        }
        ++paid;
        const std::string product = j["product"].get<std::string>();
        if (j["state"] != "complete") fault("purchase " + tx + " of " + product + " is still " + j["state"].dump());
        const std::string key = "purchase " + tx + " " + product;
        const int n = byWhat.count(key) ? byWhat[key] : 0;
        if (n != 1) fault("purchase " + tx + " of " + product + " paid " + std::to_string(n) + " times");
        if (!Settings::GetRecord("delivered", tx)) fault("purchase " + tx + " of " + product + " has no delivered record");
    }
    if (purchaseEntries != paid)
        fault(std::to_string(purchaseEntries) + " purchase payouts for " + std::to_string(paid) + " paid purchases");
    counts.purchases += paid;
    Settings::Close();
    return faults;
}

std::vector<Scenario> LoadScenarios(const fs::path& dir) {
    std::vector<Scenario> out;
    auto add = [&](const std::string& name, std::function<void()> prepare) {
        const fs::path file = dir / (name + ".script");
        if (!fs::exists(file)) {
            std::cerr << "kill_harness: no scenario " << file.string() << "\n";
            std::exit(2);
        }
        out.push_back({name, ReadFile(file), std::move(prepare)});
    };
    auto chestReady = [] { Settings::SetString("LastButtonOpen", ChestReadyTicks()); };
    add("store", chestReady);
    add("lobby", chestReady);
    add("ads", chestReady);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    long long kills = 300;
    int lives = 4;
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    fs::path scenarios;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        const auto number = app::ParseWhole<long long>(value);
        if (option == "--kills" && number && *number > 0) kills = *number;
        else if (option == "--lives" && number && *number > 0 && *number < 14) lives = static_cast<int>(*number);
        else if (option == "--seed" && app::ParseWhole<std::uint64_t>(value)) seed = *app::ParseWhole<std::uint64_t>(value);
        else if (option == "--scenarios") scenarios = value;
        else {
            std::cerr << "usage: kill_harness --scenarios DIR [--kills N] [--lives L] [--seed S]\n";
            return 2;
        }
    }
    if (scenarios.empty()) {
        std::cerr << "usage: kill_harness --scenarios DIR [--kills N] [--lives L] [--seed S]\n";
        return 2;
    }
    engine::Log::SetQuiet(true);
    auto all = LoadScenarios(scenarios);
    std::mt19937_64 rng(seed);
    for (auto& s : all) {
        if (!Calibrate(s, seed)) {
            std::cerr << "kill_harness: scenario " << s.name << " does not run to its end\n";
            return 2;
        }
    }
    std::cout << "kill_harness: seed " << seed << ", " << kills << " kills, " << lives << " killed lives a trial\n";
    for (auto& s : all)
        std::cout << "  " << s.name << ": " << s.commits << " commits in " << s.seconds << " s unkilled\n";

    Counts counts;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t turn = 0; counts.kills < kills; ++turn) {
        const Scenario& s = all[turn % all.size()];
        const fs::path dir = FreshDir(s.name);
        Prepare(s, dir);
        ++counts.trials;
        for (int life = 0; life < lives && counts.kills < kills; ++life) {
            const bool byCommit = rng() % 2 == 0;
            const int commit = byCommit ? static_cast<int>(1 + rng() % static_cast<std::uint64_t>(s.commits)) : 0;
            const pid_t child = StartLife(s, life, dir, seed + turn, commit);
            if (!byCommit) {
                // Anywhere in the run, the start-up included.
                const double at = std::uniform_real_distribution<double>(0, 1.2 * s.seconds)(rng);
                const timespec pause{static_cast<time_t>(at), static_cast<long>((at - std::floor(at)) * 1e9)};
                ::nanosleep(&pause, nullptr);
                ::kill(child, SIGKILL);
            }
            bool killed = false;
            if (!Wait(child, killed)) {
                std::cout << "FAULT " << s.name << ": a life ended on its own with a failure\n";
                ++counts.faults;
            }
            if (killed) {
                ++counts.kills;
                ++(byCommit ? counts.commitKills : counts.timedKills);
            } else {
                ++counts.finished;
            }
        }
        // The last life runs to its end, so what was left pending is delivered.
        bool killed = false;
        if (!Wait(StartLife(s, lives, dir, seed + turn, 0), killed) || killed) {
            std::cout << "FAULT " << s.name << ": the last life did not finish\n";
            ++counts.faults;
        }
        counts.faults += CheckBooks(s, dir, counts);
        fs::remove_all(dir);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::cout << counts.kills << " kills (" << counts.timedKills << " at a random time, " << counts.commitKills
              << " right after a random commit), " << counts.finished << " lives that ended before their kill, "
              << counts.trials << " stores checked in " << static_cast<long long>(seconds) << " s\n";
    std::cout << "payouts in the ledgers:";
    for (auto& [kind, n] : counts.payouts) std::cout << " " << kind << " " << n << ",";
    std::cout << " purchases paid and delivered " << counts.purchases << "\n";
    std::cout << counts.faults << " faults\n";
    return counts.faults == 0 ? 0 : 1;
}
