// The kill harness: plays the game headless in child processes, kills them with
// SIGKILL at random moments (after a random time, or right after a random commit
// of the store), starts them again on the same store, now and then on a full disk
// (no page left from a random commit on) or a read-only file, lets a last run
// finish, opens the game once more and then checks the books of that store:
// - the wallet, the gems and every mini-game counter equal the start plus every
//   payout and charge the store recorded (the ledger and the keno rounds);
// - a gated payout (chest, daily bonus, prize wheel, fortune wheel) is in the
//   ledger at most once and exactly when its gate was written;
// - every paid purchase is complete, delivered once and paid once; every keno
//   round is settled; a read-only life changed nothing.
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

#include "Books.h"
#include "ScriptRunner.h"
#include "TextNumbers.h"
#include "core/GameStateManager.h"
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

struct Gate {
    std::string what;               // the ledger line's name
    std::function<bool()> written;  // its moment is in the store
};

struct Scenario {
    std::string name;
    std::string script;  // the file's text
    std::function<void()> prepare;
    books::Start start;
    std::vector<Gate> gates;
    std::string closing;  // a last opening of the game that settles what was left open
    // Measured on a run that is not killed.
    double seconds = 0;
    int commits = 0;
};

struct Counts {
    long long kills = 0, timedKills = 0, commitKills = 0, finished = 0, trials = 0, faults = 0;
    long long fullDisk = 0, readOnly = 0;
    std::map<std::string, long long> payouts;  // ledger entries by kind, over every trial
    long long purchases = 0, rounds = 0, recovered = 0, freeRounds = 0, refunds = 0;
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
std::string LifeScript(const std::string& script, int life) {
    const std::string from = "clock set " + std::to_string(kMoment);
    std::string text = script;
    if (const auto at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), "clock set " + std::to_string(kMoment + 20 * life));
    return text;
}

struct Life {
    int killAfterCommit = 0;  // > 0: the child kills itself right after that commit
    int fullAfterCommit = 0;  // > 0: from that commit on the disk has no page left
    bool readOnly = false;    // the store is a read-only file (the child drops root, which ignores file modes)
};

// One life of the game: the script on the store in dir; the parent may kill it after a while as well.
pid_t StartLife(const std::string& name, const std::string& script, int life, const fs::path& dir, std::uint64_t seed,
                const Life& how, int reportFd = -1) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (how.readOnly && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(6);
    int seen = 0;
    Settings::SetCommitHook([&] {
        ++seen;
        if (how.killAfterCommit > 0 && seen == how.killAfterCommit) ::raise(SIGKILL);
        if (how.fullAfterCommit > 0 && seen == how.fullAfterCommit) Settings::SetPageLimit(1);
    });
    std::ostringstream sink;
    app::ScriptRunner runner({dir.string(), seed, 1.0 / 60.0, false}, sink, sink);
    runner.RunSource(name, LifeScript(script, life));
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

// Everything the store holds, for telling whether a life changed it.
std::string Snapshot(const fs::path& dir) {
    if (!Settings::Open(dir.string())) return "unopenable: " + Settings::OpenError();
    std::ostringstream out;
    for (const auto& e : Settings::List()) out << e.key << '=' << e.type << ':' << e.value << '\n';
    for (const char* kind : {"ledger", "ledgerCarried", "ledgerIds", "kenoRounds", "purchases", "delivered"})
        for (const auto& [id, value] : Settings::ListRecords(kind)) out << kind << '/' << id << '=' << value << '\n';
    Settings::Close();
    return out.str();
}

// A life on a store file that cannot be written: the game must refuse it and leave it as it was.
bool ReadOnlyLife(const Scenario& s, int life, const fs::path& dir, std::uint64_t seed) {
    const std::string before = Snapshot(dir);
    const fs::path file = dir / "settings.db";
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
    Life how;
    how.readOnly = true;
    bool killed = false;
    const bool ended = Wait(StartLife(s.name, s.script, life, dir, seed, how), killed);
    fs::permissions(
        file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, ec);
    return ended && !killed && Snapshot(dir) == before;
}

// A run that is not killed: how long it takes and how many commits it makes.
bool Calibrate(Scenario& s, std::uint64_t seed) {
    const fs::path dir = FreshDir(s.name);
    Prepare(s, dir);
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartLife(s.name, s.script, 0, dir, seed, {}, fds[1]);
    ::close(fds[1]);
    bool killed = false;
    const bool ok = Wait(child, killed) && !killed && ::read(fds[0], &s.commits, sizeof s.commits) == sizeof s.commits;
    ::close(fds[0]);
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(dir);
    return ok && s.commits > 0;
}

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
    const books::Report report = books::Check(s.start, true);
    for (const auto& f : report.faults) fault(f);
    std::map<std::string, int> byWhat;
    for (auto& [id, value] : Settings::ListRecords(GameStateManager::kLedgerRecords)) {
        const auto j = engine::ParseJson(value).value_or(nlohmann::json());
        if (j.is_object() && j.contains("what") && j["what"].is_string()) ++byWhat[j["what"].get<std::string>()];
    }
    for (const auto& [kind, n] : report.payouts) counts.payouts[kind] += n;
    counts.purchases += report.purchases;
    counts.rounds += report.rounds;
    counts.recovered += report.recovered;
    counts.freeRounds += report.freeRounds;
    counts.refunds += report.refunds;
    // Every life starts within the gates' time: a gated payout can be made once, and only with its gate written.
    for (const auto& g : s.gates) {
        const int n = byWhat.count(g.what) ? byWhat[g.what] : 0;
        const bool written = g.written();
        if (n > 1) fault(g.what + " paid " + std::to_string(n) + " times");
        if ((n == 1) != written)
            fault(g.what + (n == 1 ? " paid without its moment stored" : " locked without being paid"));
    }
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
        Scenario s;
        s.name = name;
        s.script = ReadFile(file);
        s.prepare = std::move(prepare);
        out.push_back(std::move(s));
    };
    auto chestReady = [] { Settings::SetString("LastButtonOpen", ChestReadyTicks()); };
    add("store", chestReady);
    add("lobby", chestReady);
    add("ads", chestReady);
    add("keno", [] { Settings::SetFloat("gameCoins", 100.0f); });
    add("minigames", [] {
        Settings::SetString("LastButtonOpen", ChestReadyTicks());
        Settings::SetString("gameGems", "100");
    });
    auto written = [](const char* key) { return [key] { return Settings::HasKey(key); }; };
    const std::vector<Gate> lobbyGates = {
        {"wheel", written("DayOfLastPlayedTs")},
        {"daily bonus", written("DailyBonusTs")},
        {"chest", [] { return Settings::GetString("LastButtonOpen") != ChestReadyTicks(); }},
    };
    for (auto& s : out) {
        if (s.name == "lobby") s.gates = lobbyGates;
        if (s.name == "keno") {
            s.start.cash = 100.0f;
            s.closing = "load keno\nwait 2\n";
        }
        if (s.name == "minigames") {
            s.start.gems = 100;
            s.gates = {{"mini-game FortuneWheel claim", written("DayOfLastPlayedTs")}};
        }
    }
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
        if (option == "--kills" && number && *number > 0)
            kills = *number;
        else if (option == "--lives" && number && *number > 0 && *number < 14)
            lives = static_cast<int>(*number);
        else if (option == "--seed" && app::ParseWhole<std::uint64_t>(value))
            seed = *app::ParseWhole<std::uint64_t>(value);
        else if (option == "--scenarios")
            scenarios = value;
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
        std::string plan;
        for (int life = 0; life < lives && counts.kills < kills; ++life) {
            const auto pick = [&] { return static_cast<int>(1 + rng() % static_cast<std::uint64_t>(s.commits)); };
            if (rng() % 10 == 0) {
                // A read-only store is refused before anything is played, and stays as it was.
                ++counts.readOnly;
                plan += "read-only; ";
                if (!ReadOnlyLife(s, life, dir, seed + turn)) {
                    std::cout << "FAULT " << s.name << " (" << dir.string() << "): a read-only store was changed\n";
                    ++counts.faults;
                }
                continue;
            }
            const bool byCommit = rng() % 2 == 0;
            Life how;
            how.killAfterCommit = byCommit ? pick() : 0;
            if (rng() % 5 == 0) {
                how.fullAfterCommit = pick();
                ++counts.fullDisk;
            }
            const pid_t child = StartLife(s.name, s.script, life, dir, seed + turn, how);
            plan +=
                how.fullAfterCommit > 0 ? "disk full after commit " + std::to_string(how.fullAfterCommit) + ", " : "";
            plan += byCommit ? "killed after commit " + std::to_string(how.killAfterCommit) + "; "
                             : "killed at a random time; ";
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
        if (!Wait(StartLife(s.name, s.script, lives, dir, seed + turn, {}), killed) || killed) {
            std::cout << "FAULT " << s.name << ": the last life did not finish\n";
            ++counts.faults;
        }
        if (!s.closing.empty() &&
            (!Wait(StartLife(s.name, s.closing, lives + 1, dir, seed + turn, {}), killed) || killed)) {
            std::cout << "FAULT " << s.name << ": the closing opening did not finish\n";
            ++counts.faults;
        }
        const int found = CheckBooks(s, dir, counts);
        counts.faults += found;
        // A store with a fault stays for a look, with how its lives went.
        if (found == 0)
            fs::remove_all(dir);
        else
            std::cout << "  its lives: " << plan << "\n";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::cout << counts.kills << " kills (" << counts.timedKills << " at a random time, " << counts.commitKills
              << " right after a random commit), " << counts.finished << " lives that ended before their kill, "
              << counts.trials << " stores checked in " << static_cast<long long>(seconds) << " s\n";
    std::cout << "payouts in the ledgers:";
    for (auto& [kind, n] : counts.payouts) std::cout << " " << kind << " " << n << ",";
    std::cout << " purchases paid and delivered " << counts.purchases << "\n";
    std::cout << "keno rounds " << counts.rounds << " (" << counts.freeRounds << " free, " << counts.recovered
              << " settled at a later start), " << counts.refunds << " mini-game prices given back, " << counts.fullDisk
              << " lives on a full disk, " << counts.readOnly << " read-only lives\n";
    std::cout << counts.faults << " faults\n";
    return counts.faults == 0 ? 0 : 1;
}
