/*
 * Prints the calculated return of a keno paytable for each number of marks, as aligned text or as
 * one JSON object. RunRtp reads the paytable first and stops with status 1 and a message on stderr
 * if that fails; otherwise it hands the loaded table to the printer for the chosen format. The
 * figures come from KenoReturn and, when asked for, the worst layouts from KenoLayoutReturn, so
 * the printers mostly format.
 */
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "Commands.h"
#include "keno/KenoLayoutReturn.h"
#include "keno/KenoPaytable.h"
#include "keno/KenoReturn.h"

namespace app {
namespace {

// Takes a fraction, not a percentage: 0.9254 with 2 decimals gives "92.54%". Text beyond 31
// characters would be cut to fit the buffer.
std::string Percent(double fraction, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f%%", decimals, 100.0 * fraction);
    return buf;
}

// Shared by the text and JSON output, so both ask the search for the same number of layouts.
constexpr int kWorstShown = 10;

void PrintWorst(const KenoPaytable& table) {
    std::printf("\nworst layouts of up to four cards found by search (exact return, any bet)\n");
    for (const auto& f : KenoLayoutReturn::Worst(table, kWorstShown))
        std::printf("%9s  %s\n", Percent(f.ret, 3).c_str(), f.layout.Describe().c_str());
}

void PrintText(const std::string& path, const KenoPaytable& table) {
    std::printf("Keno return of one card played alone, at any bet, free rounds included\npaytable: %s\n\n",
                path.c_str());
    std::printf("%5s  %11s  %13s  %22s  %12s\n", "marks", "base return", "hit frequency", "bonus trigger",
                "total return");
    for (const auto& f : KenoReturn::ForTable(table)) {
        // The test on the chance keeps 1 / triggerChance from dividing by zero. A chance of 0.004
        // prints as "0.400% (1 in 250)".
        char trigger[40];
        if (f.triggerChance > 0)
            std::snprintf(trigger, sizeof trigger, "%s (1 in %.0f)", Percent(f.triggerChance, 3).c_str(),
                          1.0 / f.triggerChance);
        else
            std::snprintf(trigger, sizeof trigger, "never");
        std::printf("%5d  %11s  %13s  %22s  %12s\n", f.marks, Percent(f.baseReturn, 2).c_str(),
                    Percent(f.hitFrequency, 2).c_str(), trigger, Percent(f.totalReturn, 2).c_str());
    }
    std::printf("\npays per coin bet (hits:pay)\n");
    for (int marks = KenoPaytable::kMinMarks; marks <= KenoPaytable::kMaxMarks; ++marks) {
        const auto& e = table.ForMarks(marks);
        std::printf("%5d ", marks);
        // hits and wins run in parallel: entry i of one belongs to entry i of the other, so wins
        // must be at least as long as hits.
        for (std::size_t i = 0; i < e.hits.size(); ++i) std::printf(" %d:%d", e.hits[i], e.wins[i]);
        std::printf("\n");
    }
}

void PrintJson(const std::string& path, const KenoPaytable& table, bool worst) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& f : KenoReturn::ForTable(table)) {
        const auto& e = table.ForMarks(f.marks);
        // Returns and chances go out as unrounded fractions, 0.95 and not 95, unlike the
        // percentages of the text form.
        rows.push_back({{"marks", f.marks},
                        {"baseReturn", f.baseReturn},
                        {"hitFrequency", f.hitFrequency},
                        {"triggerChance", f.triggerChance},
                        {"bonusValue", f.bonusValue},
                        {"totalReturn", f.totalReturn},
                        {"hits", e.hits},
                        {"win", e.wins}});
    }
    nlohmann::json out = {{"paytable", path}, {"freeRounds", KenoReturn::kFreeRounds}, {"marks", rows}};
    if (worst) {
        nlohmann::json layouts = nlohmann::json::array();
        for (const auto& f : KenoLayoutReturn::Worst(table, kWorstShown)) {
            nlohmann::json cards = nlohmann::json::array();
            for (const auto& card : f.layout.Cards()) cards.push_back(card);
            layouts.push_back({{"return", f.ret}, {"layout", f.layout.Describe()}, {"cards", cards}});
        }
        // The key is there only when the worst layouts were asked for, so a reader must not count
        // on it.
        out["worst"] = layouts;
    }
    std::cout << out.dump(2) << '\n';
}

}  // namespace

int RunRtp(const RtpOptions& o) {
    const std::string path = o.paytable.empty() ? std::string(AMBER_ASSETS_DIR "/paytable.json") : o.paytable;
    const auto loaded = KenoPaytable::ParseFile(path);
    if (!loaded) {
        std::cerr << "amberdraw rtp: " << path << ": " << loaded.error << '\n';
        return 1;
    }
    if (o.json) {
        PrintJson(path, *loaded.table, o.worst);
    } else {
        PrintText(path, *loaded.table);
        if (o.worst) PrintWorst(*loaded.table);
    }
    return 0;
}

}  // namespace app
