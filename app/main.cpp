/*
 * Builds the command line with CLI11 and hands control to the one Run function that fits it, whose
 * result becomes the exit status. The options of each command are bound to a struct declared
 * beside it, which parsing fills. Two steps surround the parse: words after "--" are cut off
 * before it for the settings command, and options written before a command are moved to that
 * command after it. Dispatch has to come last, since the structs are complete only then.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "ScriptRunner.h"
#include "TextNumbers.h"

namespace {

// CLI11's own number checks answer "abc" and 0 alike with a range up to 1.8e308; these say what is wanted.
CLI::Validator WholeNumberFromOne(const std::string& what) {
    // A CLI11 validator answers with an empty string for good input and with the error text
    // otherwise. The lambda holds its own copy of the description because it runs during the
    // parse, long after this call has returned.
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            const auto v = app::ParseWhole<long long>(text);
            if (!v || *v < 1)
                return "\"" + text + "\" is not " + what + " (a whole number from 1 to 9223372036854775807)";
            return {};
        },
        "INT>=1");
}

// CLI11 reads "-1" into an unsigned seed as 18446744073709551615, and more than 64 bits as whatever is left.
CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The empty test comes first because front() needs a character. Signs are refused
            // before any conversion, so "-1" and even "+5" are errors.
            if (text.empty() || text.front() == '-' || text.front() == '+' ||
                !app::ParseWhole<unsigned long long>(text))
                return "\"" + text + "\" is not a seed (a whole number from 0 to 18446744073709551615)";
            return {};
        },
        "SEED");
}

CLI::Validator PositiveSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto v = app::ParseFinite<double>(text);
            // Written as !(v > 0) and not v <= 0, so that a NaN would be refused too.
            if (!v || !(*v > 0)) return "\"" + text + "\" is not a number of seconds above 0";
            return {};
        },
        "SECONDS>0");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Amber Draw: four-card keno with a last-ball bonus", "amberdraw"};
    // No command or one: none means play, and the forwarding code below relies on there being at
    // most one.
    cli.require_subcommand(0, 1);

    app::PlayOptions play;
    auto* playCmd = cli.add_subcommand("play", "Run the game in a window, from the splash screen");
    // The top level and the play command bind the same three options to the same struct, so
    // RunPlay finds a value on whichever side of "play" it was written.
    for (auto* c : {static_cast<CLI::App*>(&cli), playCmd}) {
        c->add_option("--data-dir", play.dataDir, "Directory of the settings store");
        c->add_option("--size", play.size, "Window size WxH, e.g. 2340x1080 to simulate a phone");
        c->add_option("--seed", play.seed, "Seed of the shared random generator")->check(Seed());
    }

    app::ScriptOptions script;
    auto* scriptCmd = cli.add_subcommand("script", "Run automation scripts headless in virtual time");
    scriptCmd->add_option("FILE", script.files, "Script files")->required()->check(CLI::ExistingFile);
    scriptCmd->add_option("--data-dir", script.dataDir, "Data directory (default: a fresh temporary one)");
    scriptCmd->add_option("--seed", script.seed, "Seed of the shared random generator")->check(Seed());
    scriptCmd->add_option("--dt", script.dt, "Frame time in seconds (default 1/60)")->check(PositiveSeconds());
    scriptCmd->add_flag("--render", script.render, "Draw every frame with the software renderer");
    scriptCmd->footer(app::ScriptLanguage());

    app::SettingsOptions settings;
    auto* settingsCmd = cli.add_subcommand("settings", "Read and write the settings store");
    // Only the action word is checked during the parse; key, type and value go on to RunSettings
    // as plain words.
    settingsCmd->add_option("ACTION", settings.action, "list | get KEY | set KEY int|float|string VALUE | delete KEY")
        ->required()
        ->check(CLI::IsMember({"list", "get", "set", "delete"}));
    settingsCmd->add_option("ARGS", settings.args, "Key, type and value");
    settingsCmd->add_option("--data-dir", settings.dataDir, "Directory of the settings store");
    // A value may start with "-" ("-x", or after "--"): what is no option of the command is its argument.
    settingsCmd->allow_extras();

    app::RtpOptions rtp;
    auto* rtpCmd = cli.add_subcommand("rtp", "Exact return of the keno paytable per number of marks");
    rtpCmd->add_option("--paytable", rtp.paytable, "Paytable JSON file (default: the game's own)");
    rtpCmd->add_flag("--json", rtp.json, "Print JSON");
    rtpCmd->add_flag("--worst", rtp.worst,
                     "Also the worst layouts of up to four cards, found by search, with their exact return");

    app::SimulateOptions sim;
    auto* simCmd = cli.add_subcommand("simulate", "Play paid keno rounds headless and measure the return");
    simCmd->add_option("--rounds", sim.rounds, "Paid rounds to play")->check(WholeNumberFromOne("a count of rounds"));
    simCmd
        ->add_option("--sessions", sim.sessions,
                     "Sessions to play, each a table with cards of its own (with --session-rounds)")
        ->check(WholeNumberFromOne("a count of sessions"));
    simCmd->add_option("--session-rounds", sim.sessionRounds, "Paid rounds of each session")
        ->check(WholeNumberFromOne("a count of rounds"));
    // CLI::Range includes both ends, so 1 and 4 cards both pass.
    simCmd->add_option("--cards", sim.cards, "Cards in play, 1 to 4")->check(CLI::Range(1, 4));
    simCmd->add_option("--marks", sim.marks, "Marks per card, 2 to 10")->check(CLI::Range(2, 10));
    simCmd->add_option("--seed", sim.seed, "Seed of the shared random generator")->check(Seed());
    simCmd->add_option("--bet", sim.bet, "Bet per card, 1 to 10")->check(CLI::Range(1, 10));
    simCmd->add_option("--coin-index", sim.coinIndex, "Coin denomination index, 0 to 15")->check(CLI::Range(0, 15));
    simCmd
        ->add_option("--mode", sim.mode,
                     "scene: the real table, each round checked against the model; model: the rules alone, fast")
        ->check(CLI::IsMember({"scene", "model"}));
    simCmd->add_flag("--json", sim.json, "Print JSON");

    app::OddsOptions odds;
    auto* oddsCmd = cli.add_subcommand("odds", "Chances of every prize of the mini-games and the daily prize wheel");
    oddsCmd->add_option("--game", odds.game,
                        "spin_to_win, fortune_wheel, knife_hit, coin_drop, slot_machine, treasure_hunt, claw_machine "
                        "(default: all)");
    oddsCmd->add_option("--content", odds.content, "Content file of that game (default: its own)")
        ->check(CLI::ExistingFile);
    oddsCmd
        ->add_option("--plays", odds.plays,
                     "Plays measured where no formula gives the odds (default: the shipped measurement while the "
                     "content is the one it was made on, else 2000)")
        ->check(WholeNumberFromOne("a count of plays"));
    oddsCmd->add_option("--seed", odds.seed, "Seed of a measurement (default 18)");
    oddsCmd->add_flag("--snapshot", odds.snapshot,
                      "Measure knife_hit, coin_drop and claw_machine and print the file of shipped measurements "
                      "(assets/minigames/measured_odds.json)");
    oddsCmd->add_flag("--json", odds.json, "Print JSON");

    app::HistoryOptions history;
    auto* historyCmd = cli.add_subcommand(
        "history",
        "The stored keno rounds, newest first: balls, cards, hits and wins, the fingerprint and the revealed seed");
    historyCmd->add_flag("--json", history.json, "Print JSON");
    historyCmd->add_option("--data-dir", history.dataDir, "Directory of the settings store");

    app::VerifyOptions verify;
    auto* verifyCmd = cli.add_subcommand(
        "verify", "Recompute a keno round's fingerprint and balls from its seeds; exit 0 only when they match");
    // These options have no validators here: RunVerify checks their text itself and reports bad
    // input with exit status 2. Leaving out --balls is allowed and skips the comparison of balls.
    verifyCmd->add_option("--server-seed", verify.serverSeed, "The round's revealed server seed (64 hex digits)")
        ->required();
    verifyCmd
        ->add_option("--fingerprint", verify.fingerprint,
                     "The fingerprint the table showed before the round (16 to 64 hex digits)")
        ->required();
    verifyCmd->add_option("--player-seed", verify.playerSeed, "The player seed of the round")->required();
    verifyCmd->add_option("--round", verify.round, "The round's number")->required();
    verifyCmd->add_option("--balls", verify.balls, "The 20 balls in drop order, e.g. \"7,21,3,...\"");

    app::PokerEvalOptions poker;
    auto* pokerCmd = cli.add_subcommand("poker", "Video-poker tools");
    // Exactly one tool must follow, so a bare "poker" fails in the parse and the dispatch needs to
    // test only evalCmd.
    pokerCmd->require_subcommand(1);
    auto* evalCmd = pokerCmd->add_subcommand("eval", "Classify five-card hands");
    evalCmd->add_option("--variant", poker.variant, "0 to 6 or a variant name")->required();
    evalCmd->add_option("HAND", poker.hands, "Five cards such as \"As Ts Js Qs Ks\"");

    // After "--" every word is an argument of `settings`, however it looks: CLI11 would hand such words to the
    // top level, which takes options of its own.
    std::vector<std::string> literal;
    if (argc > 1 && std::string(argv[1]) == "settings")
        for (int i = 2; i < argc; ++i)
            if (std::string(argv[i]) == "--") {
                // The copy must be made before argc shrinks, as argc marks its end. For "amberdraw
                // settings set k string -- -x", argc goes from 7 to 5 and literal holds "-x". Only
                // the first "--" divides; a later one is kept as an argument.
                literal.assign(argv + i + 1, argv + argc);
                argc = i;
                break;
            }
    // This macro returns from main on a parse error and on --help, so everything below works on a
    // completed parse.
    CLI11_PARSE(cli, argc, argv);

    // "amberdraw --data-dir D settings list" must read D, not the default store: the options given before a
    // command reach the commands that take them, and any other command refuses them instead of ignoring them.
    // Every option of the top level is one of play's, which is what runs without a command.
    if (!*playCmd && cli.get_subcommands().size() == 1) {
        CLI::App* const command = cli.get_subcommands().front();
        // Walks from the command down through the subcommands that were used and returns the first
        // one that has the option, so for "poker eval" both levels are searched. Null means that
        // none takes it.
        const auto takes = [&](const std::string& name) {
            for (CLI::App* c = command; c != nullptr;
                 c = c->get_subcommands().empty() ? nullptr : c->get_subcommands().front())
                if (c->get_option_no_throw(name) != nullptr) return c;
            // The cast gives both returns the type CLI::App*; a bare nullptr would make the
            // lambda's return type ambiguous.
            return static_cast<CLI::App*>(nullptr);
        };
        for (const CLI::Option* top : cli.get_options()) {
            if (top == cli.get_help_ptr() || top->count() == 0) continue;
            const std::string name = top->get_name();
            CLI::App* const owner = takes(name);
            // For example, "amberdraw --size 800x600 rtp" ends here, since rtp has no --size.
            if (owner == nullptr) {
                std::cerr << "amberdraw: " << name << " is not an option of \"" << command->get_name()
                          << "\"; see amberdraw " << command->get_name() << " --help\n";
                return 2;
            }
            // "amberdraw --seed 1 simulate --seed 2" is refused rather than letting one value win.
            // The test has to precede add_result, which raises this same count.
            if (owner->get_option(name)->count() > 0) {
                std::cerr << "amberdraw: " << name << " is given twice, before and after \"" << command->get_name()
                          << "\"\n";
                return 2;
            }
            // The command's own option takes the value as if it had been written after the command.
            CLI::Option* const own = owner->get_option(name);
            own->add_result(top->results());
            // add_result only stores the text. With the parse already over, the callback must be
            // run by hand to convert it and write the bound field; without it, RunSettings would
            // not see the D of "--data-dir D settings list".
            own->run_callback();
        }
    }

    if (*scriptCmd) return app::RunScript(script);
    if (*settingsCmd) {
        // The order keeps the words as typed: those CLI11 placed in ARGS, then those it did not
        // recognise, then those after "--". With "set k string -x", args starts as k and string,
        // and "-x" is added here as the value.
        for (auto& extra : settingsCmd->remaining()) settings.args.push_back(extra);
        settings.args.insert(settings.args.end(), literal.begin(), literal.end());
        return app::RunSettings(settings);
    }
    if (*rtpCmd) return app::RunRtp(rtp);
    if (*simCmd) return app::RunSimulate(sim);
    if (*oddsCmd) return app::RunOdds(odds);
    if (*evalCmd) return app::RunPokerEval(poker);
    if (*verifyCmd) return app::RunVerify(verify);
    if (*historyCmd) return app::RunHistory(history);
    // Reached by "play" and by a command line without any command.
    return app::RunPlay(play);
}
