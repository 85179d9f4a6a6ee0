// Random play and load robustness: what shakes a mission out of the paths
// its walkthroughs and tests take.
//
// Random play plays whole battles driven only by what the mission armed:
// each step reports one pending registration (the values it fixed as armed,
// the open ones drawn from a set of plausible and implausible values: IDs
// the map knows, 0, small numbers, -1 and larger numbers), lets the next
// timer report, lets game time pass, skips a cinematic (the Skip entry point
// while one is on, or a skip answered at a cinematic's k-th check inside the
// step's handler), or, while the mission lets the player save, saves or
// resumes one of its last saves (not always the latest) in a fresh plug-in.
// A battle starts from Setup or, given saves made along walkthroughs, from
// one of them: the middle of the story. After every step it checks that
// nothing a well-behaved mission never does happened (Battle::Anomalies),
// that the step stayed within its time bound, and that every load of the
// mission's own save was accepted. A battle stops once it has ended.
//
// Load robustness follows walkthroughs, saving after every line while the
// mission lets the player save, then checks that every truncation of every
// saved block is refused and that seeded mutations of them (bit flips,
// words set huge, other version words, plausible small values, fields
// shifted by a few bytes, splices of two saved blocks, and several of these
// stacked) are each refused or, when accepted, resume a battle that plays
// on without an anomaly and whose own save, made then, loads again: Load
// never refuses what the mission's Save can write after a block it
// accepted.
//
// Everything is seeded: the same seed plays the same battles, so a failure
// names the seed that replays it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vhost/Battle.h"

namespace vhost {

// GetDifficultyLevel's answers.
constexpr unsigned kDifficultyNormal = 0;
constexpr unsigned kDifficultyEasy = 1;
constexpr unsigned kDifficultyHard = 2;
const char* DifficultyName(unsigned level);               // "easy", "normal", "hard"
std::optional<unsigned> ParseDifficulty(const std::string& name);

// Whether the mission lets the player save, as its EnableSaveLoad calls in a
// battle's journal say (on until the mission switches it off).
class SaveSwitch {
public:
    // Reads the journal entries not seen yet; the state after them.
    bool Update(const Battle& battle);
    bool On() const { return m_On; }
    // After a load: the state the save was made in, and the journal so far
    // left behind.
    void Reset(const Battle& battle, bool on);

private:
    std::size_t m_Seen = 0;
    bool m_On = true;
};

struct RandomPlayLimits {
    unsigned stepsPerBattle = 300;     // a battle still running after these is left unfinished
    double maxGameTime = 7200;         // game seconds a battle may last
    double stepBound = 1800;           // game seconds a step may run past the time it asked for
    std::size_t entriesPerStep = 200000; // journal entries (calls and reports) one step may make
    bool saves = true;                 // save and load where the mission lets the player
};

// What became of one battle.
struct BattleVerdict {
    bool ok = true;
    std::string failure;               // what went wrong (empty when ok)
    std::vector<std::string> steps;    // what the player did, one line a step
    std::vector<std::string> journalTail; // the journal's last lines when it failed
    unsigned reports = 0;              // reports delivered (fired and timers)
    unsigned saves = 0;
    unsigned loads = 0;
    bool ended = false;
    bool won = false;
};

// A saved game as bytes: the host's part, then the mission's block.
struct SavedGameImage {
    std::vector<unsigned char> file;
    std::size_t blockOffset = 0;
    std::size_t line = 0;   // the walkthrough line after which it was saved (1-based)
    std::string lineText;
    std::string walkthrough; // the walkthrough's file name
    unsigned difficulty = kDifficultyNormal;
    std::vector<unsigned char> Block() const
    {
        return std::vector<unsigned char>(file.begin() + static_cast<std::ptrdiff_t>(blockOffset), file.end());
    }
};

// Plays one battle the caller holds (set up, or resumed from a saved game)
// at random. The player saves into `savePath` and removes it when done.
class RandomPlayer {
public:
    RandomPlayer(Battle& battle, std::uint64_t seed, const RandomPlayLimits& limits, std::string savePath);
    ~RandomPlayer();
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    // Calls the mission's Setup under the same bounds as a step; false on a
    // failure.
    bool Setup();
    // One step; false once the battle has ended, has nothing left to do,
    // reached its limits, or failed a check (the verdict says which).
    bool Step();
    // Steps until Step gives false or `maxSteps` were made.
    void Run(unsigned maxSteps);
    // Checks what holds between steps (no anomaly so far); false on a failure.
    bool Check();
    // While the battle runs and the mission lets the player save: saves and
    // resumes that save in a fresh plug-in. False, with why, when the save
    // fails, the load refuses it or leaves an anomaly.
    bool SaveAndLoadAgain(std::string* why);
    const BattleVerdict& Verdict() const { return m_Verdict; }

private:
    struct Impl;
    Impl* m_Impl;
    BattleVerdict m_Verdict;
};

// A battle at a difficulty, played at random: from Setup, with the champion
// the player chose drawn from the seed, or, when `starts` holds saves (made
// at this difficulty), every other battle or so from one of them. The seed
// is mixed with the difficulty, so the same seed plays different battles
// at each.
BattleVerdict PlayRandomBattle(const std::string& plugin, unsigned difficulty, std::uint64_t seed,
                               const RandomPlayLimits& limits, const std::string& savePath,
                               const std::vector<SavedGameImage>* starts = nullptr);

struct RandomPlayRun {
    std::string plugin;
    unsigned difficulty = kDifficultyNormal;
    std::uint64_t seed = 1;   // battle k plays with seed + k
    unsigned reports = 1000;  // battles are played until this many reports were delivered
    unsigned maxBattles = 0;  // at most this many battles (0: no limit)
    RandomPlayLimits limits;
    std::string savePath;
    std::vector<SavedGameImage> starts; // saves along walkthroughs to start battles from
};

struct RunVerdict {
    bool ok = true;
    unsigned battles = 0, reports = 0, won = 0, lost = 0, unfinished = 0, saves = 0, loads = 0;
    std::uint64_t failedSeed = 0; // the seed of the battle that failed
    BattleVerdict failure;
};

// Battles until the reports are delivered, the battles made, or one fails.
RunVerdict RunRandomPlay(const RandomPlayRun& run);

// ---- Load robustness ----------------------------------------------------

struct WalkthroughSaves {
    std::string error;        // the walkthrough could not be followed
    bool everSaved = false;   // false: the mission never lets the player save there
    bool ended = false, won = false; // how the battle stood after the walkthrough
    std::vector<SavedGameImage> saves; // one per line after which the mission let the player save
};

// Follows a walkthrough (as mission-host play does) at a difficulty (none:
// the host's default answer), saving after every line while the mission
// lets the player save. `tmpPath` is a scratch file.
WalkthroughSaves SaveAlongWalkthrough(const std::string& plugin, const std::string& script,
                                      const std::string& tmpPath, std::optional<unsigned> difficulty = {});

// Every walkthrough at every difficulty where it plays to its end: where it
// ends the battle as it does at normal. `stopsElsewhere` gets the others
// ("defeat.txt at easy: not finished"). The saves of all, in order.
WalkthroughSaves SaveAlongWalkthroughs(const std::string& plugin, const std::vector<std::string>& scripts,
                                       const std::string& tmpPath, std::vector<std::string>* stopsElsewhere = nullptr);

// The walkthroughs among `paths`: a file, or every .txt file of a directory
// (sorted); "" in `error` when all could be read.
std::vector<std::string> WalkthroughFiles(const std::vector<std::string>& paths, std::string* error);

// The saves made at one difficulty.
std::vector<SavedGameImage> SavesAt(const WalkthroughSaves& saves, unsigned difficulty);

struct LoadVerdict {
    bool ok = true;
    std::vector<std::string> failures;
    unsigned tried = 0, refused = 0, accepted = 0;
    void Fail(std::string why);
};

// Each save must resume whole, and every shorter prefix of its block must be
// refused. Identical blocks are checked once; `maxBlocks` (0: all) checks
// only that many of them, spread over the walkthroughs.
LoadVerdict CheckTruncations(const std::string& plugin, const WalkthroughSaves& saves, const std::string& tmpPath,
                             std::size_t maxBlocks = 0);

// `count` mutations, mutation k drawn from seed + k: each is refused, or the
// battle it resumes plays `playSteps` random steps without a failure and,
// while it still runs and the mission lets the player save, its save made
// then loads again.
LoadVerdict CheckMutations(const std::string& plugin, const WalkthroughSaves& saves, std::uint64_t seed,
                           unsigned count, unsigned playSteps, const RandomPlayLimits& limits,
                           const std::string& tmpPath);

// Every file the functions above may make from a scratch path they are
// given (a savePath or a tmpPath), the path itself included: what a program
// removes should it be ended before they could.
std::vector<std::string> ScratchFilesOf(const std::string& path);

// What mutation `seed` does to a block (for messages and replays); the
// mutated block is written to `out`. Splices take the rest of the block
// from one of `others` (other saved blocks of the mission).
std::string MutateBlock(std::uint64_t seed, const std::vector<unsigned char>& block, std::vector<unsigned char>& out,
                        const std::vector<std::vector<unsigned char>>& others = {});

} // namespace vhost
