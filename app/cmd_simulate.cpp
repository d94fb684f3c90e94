/*
 * Plays keno rounds in bulk and reports the measured return with its 95% interval, the spread
 * between tables, the bonus frequency and the speed. RunSimulate checks the options and splits the
 * rounds into streams, one table each, which are played by threads on the model alone or by forked
 * workers on the real table. Given a seed, a stream's seed and share of rounds depend only on the
 * options and its number, so it does not matter who plays it. The results are put in stream order,
 * merged and summarised, and missing rounds end the run with an error.
 */
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "GameScenes.h"
#include "core/GameManager.h"
#include "keno/KenoPaytable.h"
#include "keno/KenoSimulation.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "table/CoinsDenominations.h"

namespace app {
namespace {

// The rounds are split over many tables, each with its own seed and its own
// cards, so the interval carries the spread between layouts, a seeded run gives
// the same figures on any number of cores, and there are more tables than cores.
constexpr long long kRoundsPerTable = 1000;
constexpr int kMinTables = 16;
constexpr int kMaxTables = 1024;

// A number of sessions is used as it stands, one table a session. Otherwise there is one table per
// 1000 rounds within the limits: 5,000 rounds give 16 tables, 100,000 give 100 and 5,000,000 give
// 1024.
int Tables(const SimulateOptions& o) {
    if (o.sessions) return static_cast<int>(*o.sessions);
    return static_cast<int>(std::clamp<long long>(o.rounds / kRoundsPerTable, kMinTables, kMaxTables));
}

// Workers send this through a pipe as raw bytes, so it must hold no pointers: that is why the
// message is a fixed array and not a std::string, and why keno::Tally has to stay trivially
// copyable as well.
struct StreamResult {
    int stream = -1;
    bool ok = false;
    keno::Tally tally;
    char why[200] = {};
};

// Without a seed, two random draws fill the upper and lower 32 bits, and no run can be repeated.
// With one, both halves of the seed are mixed with the stream number, so each stream gets a
// sequence of its own that is the same in every run; the standard fixes how seed_seq mixes.
std::uint64_t StreamSeed(const SimulateOptions& o, int stream) {
    if (!o.seed) return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    std::seed_seq seq{static_cast<std::uint32_t>(*o.seed), static_cast<std::uint32_t>(*o.seed >> 32),
                      static_cast<std::uint32_t>(stream)};
    std::uint32_t words[2];
    seq.generate(words, words + 2);
    return (static_cast<std::uint64_t>(words[0]) << 32) | words[1];
}

// The remainder goes to the first streams, one round each, so the shares add up to o.rounds. For
// 16,005 rounds on 16 tables, streams 0 to 4 play 1001 and the others 1000. With fewer rounds than
// tables the last streams get none.
long long StreamRounds(const SimulateOptions& o, int stream) {
    const int tables = Tables(o);
    return o.rounds / tables + (stream < o.rounds % tables ? 1 : 0);
}

// Runs in a worker or in the parent alike. A failure is carried back in ok and why, not printed
// here, so that RunSimulate reports it in one place.
StreamResult RunStream(const SimulateOptions& o, int stream) {
    StreamResult r;
    r.stream = stream;
    keno::RunSetup setup;
    setup.cards = o.cards;
    setup.marks = o.marks;
    setup.bet = o.bet;
    setup.coinIndex = o.coinIndex.value_or(CoinsDenominations::kDefaultIndex);
    setup.seed = StreamSeed(o, stream);
    std::string why;
    r.ok = keno::PlayRounds(setup, StreamRounds(o, stream), r.tally, why);
    // A longer message is cut to 199 characters, and the array is terminated either way.
    std::snprintf(r.why, sizeof r.why, "%s", why.c_str());
    return r;
}

// write may take fewer bytes than it was given, so the rest is offered again until all of it is
// out or a call fails.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Returns false at the end of the pipe as well as on an error, which is what ends the collecting
// loop in RunStreams. A record cut short also gives false and is not used.
bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The model needs no engine, so its streams run on threads, each taking the next
// stream not yet played.
std::vector<StreamResult> RunModelStreams(const SimulateOptions& o, const KenoPaytable& table, float coin) {
    const int tables = Tables(o);
    std::vector<StreamResult> results(static_cast<std::size_t>(tables));
    std::atomic<int> next{0};
    auto work = [&] {
        // fetch_add gives each number to one thread only, so each result has a single writer and
        // needs no lock. The vector has its full size from the start, as growing it would move
        // results under the other threads.
        for (int s; (s = next.fetch_add(1)) < tables;) {
            StreamResult& r = results[static_cast<std::size_t>(s)];
            r.stream = s;
            keno::RunSetup setup;
            setup.cards = o.cards;
            setup.marks = o.marks;
            setup.bet = o.bet;
            setup.seed = StreamSeed(o, s);
            keno::PlayModelRounds(table, setup, coin, StreamRounds(o, s), r.tally);
            r.ok = true;
        }
    };
    // hardware_concurrency may return 0 when it does not know, hence the lower limit of 1.
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, tables);
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker too: with 8 workers, 7 threads are
    // started.
    for (int w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    return results;
}

// The engine is one per process, so the streams run in worker processes, one per
// core; each takes the next stream not yet played from a counter they share (a
// worker on a busy core plays fewer) and sends its results back through a pipe.
// Without fork, or shared memory, the streams left run here, one after another.
std::vector<StreamResult> RunStreams(const SimulateOptions& o) {
    // Only streams with rounds to play are listed, so the counter runs over positions in this list
    // and not over stream numbers.
    std::vector<int> streams;
    for (int s = 0; s < Tables(o); ++s)
        if (StreamRounds(o, s) > 0) streams.push_back(s);
    const int count = static_cast<int>(streams.size());
    int workers = static_cast<int>(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, streams.size()));

    // The mapping has to be shared: ordinary memory is copied by fork, and each child would then
    // advance a counter of its own. It is made, and the counter set to 0, before the first fork.
    void* shared =
        workers > 1 ? mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)
                    : MAP_FAILED;
    static_assert(std::atomic<int>::is_always_lock_free, "the counter is shared between processes");
    std::atomic<int> local{0};
    std::atomic<int>* next = shared == MAP_FAILED ? &local : new (shared) std::atomic<int>(0);
    // With only the local counter, forked workers would each start at 0 and play every stream
    // again, so nothing is forked.
    if (shared == MAP_FAILED) workers = 1;

    std::vector<StreamResult> results;
    std::vector<std::pair<pid_t, int>> children;
    for (int w = 0; w < workers && workers > 1; ++w) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (int i; (i = next->fetch_add(1)) < count;) {
                const StreamResult r = RunStream(o, streams[static_cast<std::size_t>(i)]);
                if (!WriteAll(fds[1], &r, sizeof r)) _exit(2);
            }
            // _exit leaves without flushing the stdio buffers copied from the parent or running
            // its exit handlers, so output waiting there at the fork is not written twice.
            _exit(0);
        }
        if (pid < 0) {
            close(fds[0]), close(fds[1]);
            break;
        }
        // The parent must drop its write end, since a pipe reports its end only when every copy is
        // closed; ReadAll would otherwise wait forever after the last result. Doing it before the
        // next fork also keeps the copy out of later children.
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    // With no worker at all, or only some, this process plays what the others leave.
    if (static_cast<int>(children.size()) < workers || children.empty())
        for (int i; (i = next->fetch_add(1)) < count;)
            results.push_back(RunStream(o, streams[static_cast<std::size_t>(i)]));
    // Each pipe is read to its end before the wait. A child whose pipe is full blocks in write
    // until someone reads, so waiting first could leave both sides stuck.
    for (auto [pid, fd] : children) {
        StreamResult r;
        while (ReadAll(fd, &r, sizeof r)) results.push_back(r);
        close(fd);
        int status = 0;
        // Only reaps the child; its status is not examined. A worker that died shows up as missing
        // rounds in RunSimulate.
        waitpid(pid, &status, 0);
    }
    if (shared != MAP_FAILED) munmap(shared, sizeof(std::atomic<int>));
    // Results arrive grouped by worker, in an order that changes from run to run, so stream order
    // is restored here.
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.stream < b.stream; });
    return results;
}

}  // namespace

// The wallet is stocked between rounds (TableDriver::KeepFunded) whenever it
// could not pay a dozen more stakes, so the store never opens; the return is
// measured on the credits each paid round takes and gives back, its bonus included.
int RunSimulate(const SimulateOptions& given) {
    app::JoinLayers();  // the scene mode plays the table with its store, as the game does
    // A copy, because the number of rounds is filled in below when sessions are given.
    SimulateOptions o = given;
    if (o.sessions || o.sessionRounds) {
        constexpr long long kMaxSessions = 1000000;
        if (!o.sessions || !o.sessionRounds || o.rounds > 0) {
            std::cerr << "amberdraw simulate: --sessions and --session-rounds go together, in place of --rounds\n";
            return 1;
        }
        if (*o.sessions > kMaxSessions || *o.sessionRounds > LLONG_MAX / *o.sessions) {
            std::cerr << "amberdraw simulate: at most " << kMaxSessions
                      << " sessions, and sessions x rounds within 64 bits\n";
            return 1;
        }
        o.rounds = *o.sessions * *o.sessionRounds;
    }
    if (o.rounds < 1) {
        std::cerr << "amberdraw simulate: --rounds N (or --sessions N --session-rounds R) is required\n";
        return 1;
    }
    {
        // The table takes a stake of at most 32 bits of hundredths; it would
        // refuse the first deal, so say so before any table is built.
        const float coin = CoinsDenominations::Values()[static_cast<std::size_t>(
            o.coinIndex.value_or(CoinsDenominations::kDefaultIndex))];
        const double stake = GameManager::StakeOf(coin, o.bet, o.cards);
        if (stake > static_cast<double>(INT32_MAX)) {
            std::cerr << "amberdraw simulate: a stake of " << static_cast<long long>(stake)
                      << " hundredths a round (coin " << coin << " x bet " << o.bet << " x " << o.cards
                      << " cards) is more than a table takes (" << INT32_MAX
                      << "); choose a smaller --coin-index, --bet or --cards\n";
            return 1;
        }
    }
    // Any other mode plays the real table.
    const bool model = o.mode == "model";
    std::optional<KenoPaytable> table;
    if (model) {
        // The resource the table reads, read as the table reads it.
        const std::optional<std::string> text = engine::Assets::LoadText("paytable");
        // A missing resource becomes a failed load with its own message, so both kinds of failure
        // take the one exit below.
        KenoPaytableLoad load =
            text ? KenoPaytable::Parse(*text) : KenoPaytableLoad{std::nullopt, "the resource \"paytable\" is missing"};
        if (!load) {
            std::cerr << "amberdraw simulate: " << load.error << '\n';
            return 1;
        }
        table = std::move(load.table);
    }
    // Set before the streams start, so that forked workers inherit it.
    engine::Log::SetQuiet(true);
    const float coin =
        CoinsDenominations::Values()[static_cast<std::size_t>(o.coinIndex.value_or(CoinsDenominations::kDefaultIndex))];
    const auto start = std::chrono::steady_clock::now();
    const std::vector<StreamResult> results = model ? RunModelStreams(o, *table, coin) : RunStreams(o);

    keno::Tally total;
    std::vector<keno::Tally> tables;
    for (const StreamResult& r : results) {
        // One failed table ends the run, and no figures are printed from the rest. The message
        // shown is that of the lowest failed stream.
        if (!r.ok) {
            std::cerr << "amberdraw simulate: " << r.why << '\n';
            return 1;
        }
        total.Merge(r.tally);  // in stream order, so the sums do not depend on the cores
        tables.push_back(r.tally);
    }
    const keno::OverTables over = keno::Summarise(tables);
    const int streams = over.tables;
    // A lost worker leaves no result with ok false, only a gap, and the count reveals it: if one
    // of 16 tables of 1000 rounds is missing, 15,000 of 16,000 came back.
    if (total.rounds != o.rounds) {
        std::cerr << "amberdraw simulate: a worker stopped early; " << total.rounds << " of " << o.rounds
                  << " rounds came back\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const double ret = total.Return();
    const double half = over.halfWidth95;
    std::vector<double> sessionReturns;
    if (o.sessions)
        for (const keno::Tally& t : tables) sessionReturns.push_back(t.Return());
    // A session has to return more than its stakes to count; breaking even is not enough. Returns
    // of 0.8, 1.0, 1.2 and 1.5 give 0.5. Without sessions the list is empty, and the test avoids 0
    // / 0.
    const double inProfit = sessionReturns.empty()
                                ? 0
                                : static_cast<double>(std::count_if(sessionReturns.begin(), sessionReturns.end(),
                                                                    [](double r) { return r > 1; })) /
                                      static_cast<double>(sessionReturns.size());
    // The checks above leave total.rounds equal to o.rounds and so at least 1, which makes this
    // division valid.
    const double bonusFrequency = static_cast<double>(total.bonusRounds) / static_cast<double>(total.rounds);
    const double perSecond = seconds > 0 ? static_cast<double>(total.rounds) / seconds : 0;
    const float coinValue = coin;

    if (o.json) {
        // Return, interval and frequencies are fractions here, while the text below multiplies
        // them by 100.
        nlohmann::json out = {{"rounds", total.rounds},
                              {"cards", o.cards},
                              {"marks", o.marks},
                              {"bet", o.bet},
                              {"coinValue", coinValue},
                              {"charged", total.charged},
                              {"paid", total.paid},
                              {"return", ret},
                              {"ci95", {ret - half, ret + half}},
                              {"bonusFrequency", bonusFrequency},
                              {"bonusAwards", total.awards},
                              {"freeRounds", total.freeRounds},
                              {"tables", streams},
                              {"betweenTables", over.between},
                              {"mode", o.mode},
                              {"roundsPerSecond", perSecond}};
        if (o.sessions)
            out["sessions"] = {
                {"count", *o.sessions},
                {"rounds", *o.sessionRounds},
                {"median", keno::Quantile(sessionReturns, 0.5)},
                {"quartiles", {keno::Quantile(sessionReturns, 0.25), keno::Quantile(sessionReturns, 0.75)}},
                {"inProfit", inProfit}};
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    std::printf("Keno simulation: %lld paid rounds, %d card%s of %d marks, bet %d, coin value %g\n", total.rounds,
                o.cards, o.cards == 1 ? "" : "s", o.marks, o.bet, static_cast<double>(coinValue));
    std::printf("charged %.0f credits, paid %.0f credits\n", total.charged, total.paid);
    // The rounds per table are a whole-number average: 16,005 rounds on 16 tables print as 1000,
    // though five tables played 1001.
    std::printf(
        "return %.4f%%  (95%% interval %.4f%% to %.4f%%, over %d tables of %lld rounds, each with cards of its own)\n",
        100 * ret, 100 * (ret - half), 100 * (ret + half), streams, total.rounds / std::max(1, streams));
    // Points are hundredths of the return: a deviation of 0.031 prints as 3.10.
    std::printf("spread between tables: %.2f points (standard deviation of a table's return, its cards and its luck)\n",
                100 * over.between);
    if (o.sessions)
        std::printf(
            "sessions of %lld rounds: median return %.1f%%, quartiles %.1f%% and %.1f%%, %.1f%% of sessions in "
            "profit\n",
            *o.sessionRounds, 100 * keno::Quantile(sessionReturns, 0.5), 100 * keno::Quantile(sessionReturns, 0.25),
            100 * keno::Quantile(sessionReturns, 0.75), 100 * inProfit);
    // A frequency of 0.004 reads "1 in 250"; with no bonus at all there is nothing to divide by,
    // hence "never".
    const std::string every = bonusFrequency > 0 ? "1 in " + std::to_string(std::llround(1 / bonusFrequency)) : "never";
    std::printf("bonus frequency %.5f%% of paid rounds (%s), %lld awards, %lld free rounds\n", 100 * bonusFrequency,
                every.c_str(), total.awards, total.freeRounds);
    std::printf("%.0f rounds per second (%d tables, %s)\n", perSecond, streams,
                model ? "the model alone" : "the real table, checked against the model");
    return 0;
}

}  // namespace app
