// mission-host: plays a mission headless against the replacement host.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include "vhost/Player.h"
#include "vhost/Plugin.h"
#include "vhost/RandomPlay.h"

namespace {
// Printed to standard output for help (exit 0), and to standard error after an unknown option or a
// bad command (exit 2); the fuzz branch prints it for an unknown option too.
const char kUsage[] =
    "usage: mission-host play MISSION [--difficulty easy|normal|hard] [--script FILE] [--max-time SECONDS]\n"
    "                        [--reload-each-step] [--quiet]\n"
    "\n"
    "  MISSION        a mission name (Primer_Op_1 ... Marshborn_Op_7) or a path to a plug-in\n"
    "  --difficulty   the difficulty the mission reads (default: normal)\n"
    "  --script FILE  follow a walkthrough, one report or command a line:\n"
    "                   CODE [A1 [A2 [A3]]]  report something the mission armed (CODE: number or BSE_ name;\n"
    "                                        values: numbers, -1 or map names; omitted: the armed values)\n"
    "                   wait SECONDS         let game time pass\n"
    "                   answer METHOD [ARG...] = VALUE\n"
    "                   answer-out METHOD [ARG...] = VALUE   the call's first out-parameter\n"
    "                   skip\n"
    "                   save / load          save (a bad line where the mission has saving off); resume\n"
    "                                        the last save in a fresh plug-in\n"
    "                   difficulties LEVEL... the difficulties the walkthrough is written for (does nothing)\n"
    "                 without a script, a simulated player reports what the mission armed, oldest first\n"
    "  --max-time S   stop after S seconds of game time (default 7200); no report is delivered past it,\n"
    "                 even within one script line\n"
    "  --reload-each-step  save and resume in a fresh plug-in after every script line; lines after which\n"
    "                 the mission has saving switched off (EnableSaveLoad(false)) are not reloaded, and a\n"
    "                 mission that switches saving off in Setup is refused (exit status 2)\n"
    "  --quiet        print only the outcome\n"
    "\n"
    "Prints every facade call as it happens and ends with the outcome. Exit status: 0 won, 1 lost or not\n"
    "finished, 2 bad input (a script's save where the mission has saving off, or --reload-each-step on a\n"
    "mission that switches saving off, included). Missions are looked up in $VELQUOR_PLUGIN_DIR, else the\n"
    "build's plug-in directory.\n"
    "\n"
    "usage: mission-host fuzz MISSION [--seed N] [--reports N] [--difficulty easy|normal|hard]... [--battles N]\n"
    "                        [--walkthrough PATH]... [--mutations N] [--no-play] [--no-load-checks]\n"
    "                        [--steps N] [--step-bound SECONDS] [--verbose]\n"
    "\n"
    "  Random play: battles driven only by what the mission armed (reports of its pending registrations with\n"
    "  plausible and implausible open values, timers, time waited, skips of cinematics, saves and loads of\n"
    "  recent saves while it lets the player save), until N reports (default 100000) were delivered at each\n"
    "  difficulty (default: all three). Battle k plays with seed N + k, mixed with the difficulty. Fails on an\n"
    "  anomaly (a second EndGame, a report after the end), a step past its time bound or a refused load of\n"
    "  the mission's own save, and prints the line that replays the failing battle.\n"
    "  --seed N        the first battle's seed (default: from the clock, printed)\n"
    "  --battles N     at most N battles per difficulty (--battles 1 with a failure's seed replays it)\n"
    "  --steps N       steps a battle may take before it is left unfinished (default 300)\n"
    "  --step-bound S  game seconds a step may run past the time it asked for (default 1800)\n"
    "  --walkthrough PATH  a walkthrough, or a directory whose .txt files are walkthroughs (repeatable):\n"
    "                  each is followed at every difficulty where it ends the battle as it does at normal,\n"
    "                  saving after every line (while the mission lets the player save); random play starts\n"
    "                  about half its battles from these saves, and the load checks run on them: every\n"
    "                  truncation of the blocks saved at normal must be refused, and each of --mutations N\n"
    "                  (default 1000) seeded mutations of all of them refused or, accepted, played on soundly\n"
    "                  with the mission's own save then loading again\n"
    "  --no-play       only the load checks\n"
    "  --no-load-checks  only random play (with --walkthrough: from its saves too)\n"
    "  --verbose       print the steps of every failing battle with the journal's last lines (always on\n"
    "                  with --battles 1)\n"
    "  Exit status: 0 nothing found, 1 a failure, 2 bad input.\n";

// The scratch files of the temporary folder a run writes are removed as it
// goes; a run ended by SIGTERM or SIGINT removes them too, then ends by the
// signal as it would have. The names are made before any file is: the
// handler only unlinks them (safe in a signal handler, allocating nothing).
// On Windows a run ended by Ctrl+C may still leave them.
#ifndef _WIN32
const char* const* g_Scratch = nullptr;
// The number of entries behind g_Scratch. Each run sets both once, in RemoveScratchOnSignals,
// before any handler is installed, so the handler never reads one without the other.
std::size_t g_ScratchCount = 0;

// Runs in signal context, so it only walks the fixed array and calls unlink. A name whose file was
// never made, or was already removed, fails to unlink, and that failure is ignored.
extern "C" void RemoveScratchAndEnd(int signal)
{
    // Every scratch name is tried, whichever files exist at the moment of the signal.
    for (std::size_t i = 0; i < g_ScratchCount; ++i)
        unlink(g_Scratch[i]);
    // The handler was reset to the default on entry (SA_RESETHAND), and the
    // signal is held until it returns: it then ends the process.
    raise(signal);
}
#endif

// Takes the names by value and moves them into static storage, because the handler may run at any
// later point and needs their C strings to stay valid for the rest of the process.
void RemoveScratchOnSignals(std::vector<std::string> names)
{
#ifndef _WIN32
    // Static, so the strings outlive this call; `pointers` points into them.
    static std::vector<std::string> kept;
    static std::vector<const char*> pointers;
    // The strings are moved in before any pointer is taken: `pointers` must be built from `kept`'s
    // final strings, or the c_str values would dangle.
    kept = std::move(names);
    pointers.clear();
    for (const std::string& name : kept)
        pointers.push_back(name.c_str());
    // Published only after the vector is complete, so the handler sees a full array.
    g_Scratch = pointers.data();
    g_ScratchCount = pointers.size();
    struct sigaction action {};
    action.sa_handler = RemoveScratchAndEnd;
    // Both signals are in the mask, so while the handler unlinks, the re-raised signal and the
    // other one stay pending until it returns.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    // SA_RESETHAND puts back the default action on entry, which is what lets the handler's raise
    // end the process as the signal would have.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT}) {
        // A signal the run was started to ignore (SIGINT in a background
        // job) stays ignored.
        struct sigaction was {};
        // The current disposition is read first; a signal that is set to be ignored keeps that
        // setting and gets no handler.
        if (sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
#else
    (void)names;
#endif
}

// mission-host fuzz: random play and load robustness.
int Fuzz(int argc, char** argv)
{
    // main only calls here with at least three arguments, so argv[2] exists.
    const std::string mission = argv[2];
    // The seed comes from the clock unless --seed is given; it is printed below so that the run
    // can be repeated.
    std::uint64_t seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
    bool seedGiven = false;
    unsigned long reports = 100000, battles = 0, mutations = 1000;
    std::vector<unsigned> difficulties;
    std::vector<std::string> walkthroughPaths;
    bool play = true, loadChecks = true, verbose = false;
    vhost::RandomPlayLimits limits;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the next argument as a base-10 number. A missing argument, an empty one, or
        // trailing characters (for example "--seed 12x", where end stops at 'x') print a message,
        // and the caller then returns 2.
        auto number = [&](unsigned long& out) {
            if (i + 1 >= argc) {
                std::cerr << "mission-host: " << a << " needs a number\n";
                return false;
            }
            char* end = nullptr;
            out = std::strtoul(argv[++i], &end, 10);
            if (*end || !*argv[i]) {
                std::cerr << "mission-host: " << a << " needs a number, not " << argv[i] << "\n";
                return false;
            }
            return true;
        };
        unsigned long n = 0;
        if (a == "--seed") {
            if (!number(n))
                return 2;
            seed = n;
            seedGiven = true;
        } else if (a == "--reports") {
            if (!number(reports))
                return 2;
        } else if (a == "--battles") {
            if (!number(battles))
                return 2;
        } else if (a == "--mutations") {
            if (!number(mutations))
                return 2;
        } else if (a == "--steps") {
            // A count of zero is refused with status 2, and so is zero for --step-bound.
            if (!number(n) || n == 0)
                return 2;
            limits.stepsPerBattle = static_cast<unsigned>(n);
        } else if (a == "--step-bound") {
            if (!number(n) || n == 0)
                return 2;
            limits.stepBound = static_cast<double>(n);
        } else if (a == "--difficulty") {
            // The value is consumed only when it parses; each --difficulty adds one more level, so
            // the option can be repeated.
            const auto d = i + 1 < argc ? vhost::ParseDifficulty(argv[i + 1]) : std::nullopt;
            if (!d) {
                std::cerr << "mission-host: --difficulty needs easy, normal or hard\n";
                return 2;
            }
            ++i;
            difficulties.push_back(*d);
        } else if (a == "--walkthrough") {
            if (i + 1 >= argc) {
                std::cerr << "mission-host: --walkthrough needs a file\n";
                return 2;
            }
            walkthroughPaths.push_back(argv[++i]);
        } else if (a == "--no-play") {
            play = false;
        } else if (a == "--no-load-checks") {
            loadChecks = false;
        } else if (a == "--verbose") {
            verbose = true;
        } else {
            std::cerr << "mission-host: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    // With no --difficulty, all three levels are run, as the usage text says.
    if (difficulties.empty())
        difficulties = {vhost::kDifficultyEasy, vhost::kDifficultyNormal, vhost::kDifficultyHard};
    // A single battle is the replay case, so its steps and the journal's tail are always shown.
    if (battles == 1)
        verbose = true;
    std::string error;
    // An empty path means the mission was not found; the reason is in `error`.
    const std::string plugin = vhost::ResolveMission(mission, &error);
    if (plugin.empty()) {
        std::cerr << "mission-host: " << error << "\n";
        return 2;
    }
#ifdef _WIN32
    const char* tmp = std::getenv("TEMP"); // the system's temporary directory
#else
    const char* tmp = std::getenv("TMPDIR");
#endif
    // The process id is part of the base name, so two runs never share scratch files. For pid 4242
    // with TMPDIR unset or empty, the base is "/tmp/mission-host-fuzz-4242", followed by a suffix.
    const std::string scratch =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/mission-host-fuzz-" + std::to_string(getpid());
    {
        // Following a walkthrough saves where `play` does.
        std::vector<std::string> names{vhost::PlaySavePath(), vhost::PlaySavePath() + ".part"};
        // Each suffix has its own user below: .walk for the walkthrough saves, .sav for random
        // play, .cut for truncations and .mut for mutations. All the files that each one may yield
        // are registered.
        for (const char* suffix : {".walk", ".sav", ".cut", ".mut"})
            for (std::string& name : vhost::ScratchFilesOf(scratch + suffix))
                names.push_back(std::move(name));
        // This is registered before any walkthrough or battle writes a file, so an interrupted run
        // can remove everything it made.
        RemoveScratchOnSignals(std::move(names));
    }
    if (!seedGiven)
        std::cout << "seed " << seed << "\n";

    // The saves along the walkthroughs: where random play starts from too.
    vhost::WalkthroughSaves saves;
    // Reused in the replay lines, so a replayed battle can start from the same walkthrough saves.
    std::string walkthroughArgs;
    if (!walkthroughPaths.empty()) {
        // Failure shows up as a non-empty `error`, not in the returned list.
        const std::vector<std::string> scripts = vhost::WalkthroughFiles(walkthroughPaths, &error);
        if (!error.empty()) {
            std::cerr << "mission-host: " << error << "\n";
            return 2;
        }
        for (const std::string& p : walkthroughPaths)
            walkthroughArgs += " --walkthrough " + p;
        std::vector<std::string> elsewhere;
        // Walkthroughs that end the battle differently from how they end it at normal are reported
        // through `elsewhere` and printed, not treated as errors.
        saves = vhost::SaveAlongWalkthroughs(plugin, scripts, scratch + ".walk", &elsewhere);
        if (!saves.error.empty()) {
            std::cerr << "mission-host: " << saves.error << "\n";
            return 2;
        }
        std::cout << mission << ": " << saves.saves.size() << " saves along " << scripts.size() << " walkthroughs\n";
        for (const std::string& e : elsewhere)
            std::cout << mission << ": left out, it stops elsewhere: " << e << "\n";
    }

    // Starts true; random play and both load checks can each clear it, and none sets it back.
    bool ok = true;
    if (play) {
        // Every difficulty is run with the same base seed, and a failure at one level does not
        // stop the levels after it.
        for (unsigned d : difficulties) {
            vhost::RandomPlayRun run;
            run.plugin = plugin;
            run.difficulty = d;
            run.seed = seed;
            run.reports = static_cast<unsigned>(reports);
            run.maxBattles = static_cast<unsigned>(battles);
            run.limits = limits;
            run.savePath = scratch + ".sav";
            // The start saves recorded at this level; without walkthroughs there are none.
            run.starts = vhost::SavesAt(saves, d);
            const vhost::RunVerdict v = vhost::RunRandomPlay(run);
            std::cout << mission << " " << vhost::DifficultyName(d) << ": " << v.battles << " battles, " << v.reports
                      << " reports, " << v.won << " won, " << v.lost << " lost, " << v.unfinished << " unfinished, "
                      << v.saves << " saves, " << v.loads << " loads: " << (v.ok ? "ok" : "FAILED") << "\n";
            if (v.ok)
                continue;
            // The verdict is recorded and the loop goes on, so every level reports.
            ok = false;
            std::cout << "FAILED " << mission << " " << vhost::DifficultyName(d) << ", battle seed " << v.failedSeed
                      << ", step " << v.failure.steps.size() << ": " << v.failure.failure << "\n";
            if (verbose) {
                std::cout << "steps:\n";
                for (const std::string& s : v.failure.steps)
                    std::cout << "  " << s << "\n";
                std::cout << "the journal's last lines:\n";
                for (const std::string& s : v.failure.journalTail)
                    std::cout << "  " << s << "\n";
            }
            // The replay line adds only the limits that differ from a default-constructed
            // RandomPlayLimits. With walkthroughs it adds --no-load-checks, so the replay only
            // plays.
            std::cout << "replay: mission-host fuzz " << mission << " --difficulty " << vhost::DifficultyName(d)
                      << " --seed " << v.failedSeed << " --battles 1";
            if (limits.stepsPerBattle != vhost::RandomPlayLimits{}.stepsPerBattle)
                std::cout << " --steps " << limits.stepsPerBattle;
            if (limits.stepBound != vhost::RandomPlayLimits{}.stepBound)
                std::cout << " --step-bound " << limits.stepBound;
            if (!walkthroughArgs.empty())
                std::cout << walkthroughArgs << " --no-load-checks";
            std::cout << "\n";
        }
    }
    // Load checks need walkthrough saves. They run whether or not --no-play was given.
    if (!walkthroughPaths.empty() && loadChecks) {
        // A mission that never lets the player save produces no saves to check; this is reported
        // without failing.
        if (!saves.everSaved) {
            std::cout << mission << ": the mission never lets the player save along the walkthroughs: no load checks\n";
        } else {
            // Prints one verdict and each of its failures, and folds its result into `ok`.
            auto show = [&](const char* what, const vhost::LoadVerdict& v) {
                std::cout << mission << " " << what << ": " << v.tried << " loads, " << v.refused << " refused, "
                          << v.accepted << " accepted: " << (v.ok ? "ok" : "FAILED") << "\n";
                for (const std::string& f : v.failures)
                    std::cout << "FAILED " << f << "\n";
                ok = ok && v.ok;
            };
            // Truncations are tried only on the saves made at normal; mutations, below, use the
            // saves of every level.
            vhost::WalkthroughSaves normal;
            normal.saves = vhost::SavesAt(saves, vhost::kDifficultyNormal);
            show("truncations", vhost::CheckTruncations(plugin, normal, scratch + ".cut"));
            // Mutated saves are played for a third of the per-battle step limit: 100 steps at the
            // default of 300.
            const vhost::LoadVerdict m = vhost::CheckMutations(plugin, saves, seed, static_cast<unsigned>(mutations),
                                                               limits.stepsPerBattle / 3, limits, scratch + ".mut");
            show("mutations", m);
            if (!m.ok)
                std::cout << "replay a mutation: mission-host fuzz " << mission << walkthroughArgs
                          << " --no-play --seed SEED --mutations 1\n";
        }
    }
    // A failure in either random play or a load check gives status 1.
    return ok ? 0 : 1;
}
}

int main(int argc, char** argv)
{
    // Help is recognised here only as the first argument. Under play it is accepted later as an
    // option; under fuzz it counts as an unknown option.
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help"))) {
        std::cout << kUsage;
        return 0;
    }
    // "fuzz" with no mission falls through to the usage error below.
    if (argc >= 3 && !std::strcmp(argv[1], "fuzz"))
        return Fuzz(argc, argv);
    if (argc < 3 || std::strcmp(argv[1], "play") != 0) {
        std::cerr << kUsage;
        return 2;
    }
    vhost::PlayOptions options;
    options.mission = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "mission-host: " << a << " needs " << what << "\n";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--difficulty") {
            const char* v = value("easy, normal or hard");
            if (!v)
                return 2;
            std::string d = v;
            // Play maps the names to numbers by hand, unlike fuzz, which uses ParseDifficulty.
            if (d == "easy")
                options.difficulty = 1;
            else if (d == "normal")
                options.difficulty = 0;
            else if (d == "hard")
                options.difficulty = 2;
            else {
                std::cerr << "mission-host: unknown difficulty " << d << " (easy, normal or hard)\n";
                return 2;
            }
        } else if (a == "--script") {
            const char* v = value("a file");
            if (!v)
                return 2;
            options.script = v;
        } else if (a == "--max-time") {
            const char* v = value("a number of seconds");
            if (!v)
                return 2;
            char* end = nullptr;
            // This refuses trailing text, zero, negatives and NaN, since NaN fails `> 0`. An empty
            // value parses to 0 and is refused, while "1e3" is accepted as 1000 seconds.
            options.maxTime = std::strtod(v, &end);
            if (*end || !(options.maxTime > 0)) {
                std::cerr << "mission-host: --max-time needs a positive number of seconds\n";
                return 2;
            }
        } else if (a == "--reload-each-step") {
            options.reloadEachStep = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "mission-host: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    // Play writes only its own save and that save's .part file, so only those two are registered.
    RemoveScratchOnSignals({vhost::PlaySavePath(), vhost::PlaySavePath() + ".part"});
    // Play's result becomes the exit status: 0 won, 1 lost or not finished, 2 bad input.
    return vhost::Play(options, std::cout, std::cerr);
}
