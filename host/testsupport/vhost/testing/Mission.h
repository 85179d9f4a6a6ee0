// The battle fixture every mission's tests stand on: the built plug-in in a
// replacement-host battle, at a difficulty and with a champion, driven only
// through what the mission armed, with ways to read what a report or a
// timer caused, the things the mission created, and its saved block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vhost/Battle.h"
#include "vhost/testing/Journal.h"
#include "vhost/testing/Preconditions.h"

namespace vhost {
struct PlayOptions;
}

namespace vtest {

using Bytes = std::vector<unsigned char>;

// What GetDifficultyLevel answers.
enum Difficulty : std::uint32_t { kNormal = 0, kEasy = 1, kHard = 2 };
const char* DifficultyName(std::uint32_t difficulty);

// The BSE_COUNTDOWN_TIMER_EXPIRED report of a timer as the journal shows
// it (any user value).
std::string TimerReportLine(std::uint32_t timer);

class Mission {
public:
    // Attaches the plug-in; Setup is left to the test (or Start).
    explicit Mission(const std::string& plugin, std::uint32_t difficulty = kNormal, std::uint32_t champion = 137);
    // A new battle in the plug-in `previous` holds, at its difficulty and
    // with its champion, as the game starts one in a plug-in it keeps
    // loaded: the host is fresh (clock, map, triggers, answers), the
    // plug-in's statics are what the battles before left; `previous` holds
    // no plug-in after. Setup is left to the test; saving where the mission
    // switched it off goes on as in `previous`.
    static std::unique_ptr<Mission> NextBattleIn(Mission& previous);
    // The same for a fixture of a mission's own: this battle takes over the
    // plug-in `previous` holds, statics as its battle left them, in place of
    // its own; Setup is left to the test.
    void TakePluginFrom(Mission& previous);
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;
    ~Mission();

    vhost::Battle b;
    bool attached = false;

    void Setup() { b.Setup(); }
    // Setup, then the start timer (timer 0): the opening plays and play
    // starts, as in most missions (one whose start takes more says so in
    // its own Start).
    void Start()
    {
        Setup();
        RunTimer(0);
    }
    std::uint32_t Id(const std::string& name) { return b.Id(name); }
    std::size_t Mark() const { return b.JournalSize(); }
    Lines CallsSince(std::size_t mark) const { return b.Calls(mark); }
    Lines JournalSince(std::size_t mark) const { return b.Journal(mark); }

    // Fires a report the mission armed; gives the journal index of its first
    // delivery. Throws PreconditionFailed when nothing was armed for it, and
    // for a report the host makes on its own (RefuseHostReport): let the
    // host make those (RunTimer, AwaitScriptTimer, AwaitTag).
    std::size_t Fire(int code, std::uint32_t a1 = 0, std::uint32_t a2 = 0, std::uint32_t a3 = 0);
    // The same, giving the calls of that delivery.
    Lines FireAndCalls(int code, std::uint32_t a1 = 0, std::uint32_t a2 = 0, std::uint32_t a3 = 0);
    // Player 0 reaches a waypoint the mission watches with this radius; the
    // journal index of the report's first delivery.
    std::size_t PlayerNear(const std::string& waypoint, std::uint32_t radius);
    // The same, giving the calls the report caused.
    Lines Near(const std::string& waypoint, std::uint32_t radius) { return CallsOf(PlayerNear(waypoint, radius)); }
    // A unit the mission watches dies (by ID, or by its journal name:
    // "Unit#7", a map name); the journal index of the report's first
    // delivery.
    std::size_t Kill(std::uint32_t unit);
    std::size_t Kill(const std::string& journalName) { return Kill(IdOf(journalName)); }
    // The same, giving the calls the death caused.
    Lines KillCalls(std::uint32_t unit) { return CallsOf(Kill(unit)); }
    Lines KillCalls(const std::string& journalName) { return CallsOf(Kill(journalName)); }
    // How many pending registrations of `code` have `a1` as their first value.
    std::size_t PendingFor(int code, std::uint32_t a1) const;
    // Not a report of the game: calls the plug-in's Event entry point
    // directly, past the host's triggers (nothing need be armed, nothing is
    // consumed), and gives the calls it made. Only for guards the host can
    // never reach: a report after the end, a value past a mission's slots, a
    // player the mission never arms for.
    Lines CallEventOutsideHost(int code, std::uint32_t a1 = 0, std::uint32_t a2 = 0, std::uint32_t a3 = 0);    // Lets game time pass until the first pending registration of the timer
    // reports (earlier timers report on the way); the journal index of its
    // report. Throws PreconditionFailed when it is not armed.
    std::size_t RunTimer(std::uint32_t timer);
    Lines TimerCalls(std::uint32_t timer);
    bool TimerArmed(std::uint32_t timer) const;
    // Lets timers report one at a time until a report line matching
    // `pattern` appears at or after journal index `from` (at most `limit`
    // timers); its index. Throws PreconditionFailed when it never comes.
    std::size_t AwaitReport(const std::string& pattern, std::size_t from, int limit = 80);
    // A dialogue stream reaching the node that carries `tag`.
    std::size_t AwaitTag(std::uint32_t tag, std::size_t from, int limit = 80);
    // The host's script timer running out and reporting.
    std::size_t AwaitScriptTimer(std::size_t from, int limit = 80);
    // The facade calls made by the delivery at journal index `at`, up to the
    // next report.
    Lines CallsOf(std::size_t at) const;
    // The calls made by the k-th delivery of a report matching `pattern`
    // from journal index `from` on (throws when there is none).
    Lines CallsAfterReport(const std::string& pattern, std::size_t from = 0, int k = 0) const;
    // How many journal lines (reports too) / facade calls from journal
    // index `from` on match `pattern`.
    std::size_t CountInJournal(const std::string& pattern, std::size_t from = 0) const;
    std::size_t CountCalls(const std::string& pattern, std::size_t from = 0) const;
    // How many deliveries of a report matching `pattern` from journal index
    // `from` on made any call.
    int NoisyReports(const std::string& pattern, std::size_t from = 0) const;

    // The ID of the thing that the first call matching `pattern` at or after
    // journal index `from` created through its out-parameter `arg`
    // (UnitCreate's third argument, say); throws when there is none.
    std::uint32_t CreatedBy(const std::string& pattern, std::size_t arg, std::size_t from = 0);
    // Every thing created through argument `arg` by the calls matching
    // `pattern` at or after journal index `from`, in order.
    std::vector<std::uint32_t> AllCreatedBy(const std::string& pattern, std::size_t arg, std::size_t from = 0);
    // The journal's name (Name) of the first thing, and of every thing,
    // created through argument `arg` (UnitCreate's third by default) by the
    // calls matching `pattern` from journal index `from` on.
    std::string Made(const std::string& pattern, std::size_t from = 0, std::size_t arg = 2);
    std::vector<std::string> AllMade(const std::string& pattern, std::size_t from = 0, std::size_t arg = 2);
    // The ID a journal value stands for (a map name in quotes, "Unit#3", a number).
    std::uint32_t IdOf(const std::string& journalValue) const;
    // The journal's text for an ID: the map name, the created thing
    // ("Unit#3"), "-1" for none, else the number.
    std::string Name(std::uint32_t id) const;
    // What the last call matching `pattern` returned, as the journal shows
    // it; "" when no call matches.
    std::string ResultOf(const std::string& pattern) const;
    // The seconds until the first pending registration of the timer
    // reports; -1 when it is not armed.
    double TimerDelay(std::uint32_t timer) const;

    // Dialogue streams, by their journal value ("Dialogue#4"): the streams
    // that DialogueStartDialogueStream calls among `calls` started, in
    // order; a stream's lines and tags, node by node; its first node's
    // speaker (as the journal names it, "" for no stream) and actor.
    static Lines StartedStreams(const Lines& calls);
    std::vector<std::uint32_t> StreamLines(const std::string& stream);
    std::vector<std::uint32_t> StreamTags(const std::string& stream);
    std::string StreamSpeaker(const std::string& stream);
    std::uint32_t StreamActor(const std::string& stream);
    // A stream's text as the mission gives it, by the slot or entry it is
    // kept in: its lines and their tags, node by node.
    struct StreamText {
        int key;
        std::vector<std::uint32_t> lines;
        std::vector<std::uint32_t> tags;
    };
    // Expects `stream` to hold the text `table` gives for `key` (`what`
    // names the key in a failure), and a text there for it.
    void ExpectStreamText(const std::string& stream, int key, const std::vector<StreamText>& table,
                          const std::string& what);

    // Saves the game; the mission's block.
    Bytes SaveBlock();
    // Writes a saved game with this block and resumes it in a fresh
    // plug-in; whether Load accepted it.
    bool LoadBlock(const Bytes& block);
    // Saves and resumes in a fresh plug-in; both must succeed.
    void SaveAndLoad();
    // Saves the game to a fresh file (its path in `path` when given) with
    // the k-th write of the mission's Save failing (0: none); whether the
    // save succeeded.
    bool SaveGame(unsigned failWriteAt = 0, std::string* path = nullptr);
    // Resumes the saved game at `path` in a fresh plug-in with the k-th read
    // of the mission's Load failing (0: none); whether it loaded.
    bool LoadGame(const std::string& path, unsigned failReadAt = 0);

    // A saved game written to a path of this test, the `failWriteAt`-th
    // write failing (0: none); its path, or "" when the save failed.
    std::string SaveGameFailingAt(unsigned int failWriteAt);
    // Resumes the saved game at `path` in a fresh plug-in, the
    // `failReadAt`-th read failing (0: none); whether Load accepted it.
    bool LoadGameFailingAt(const std::string& path, unsigned int failReadAt);
    // The first k from 1 on at which a save with its k-th write failing still
    // succeeds, below `limit` (else `limit`): the writes the save makes, plus
    // one, when every failing write before it failed the save. Each failed
    // save must stop at its failed write: a test failure when Save wrote on.
    unsigned int FirstHarmlessWriteFault(unsigned int limit = 1000);
    // The same for resuming the saved game at `path` in a fresh plug-in with
    // its k-th read failing.
    unsigned int FirstHarmlessReadFault(const std::string& path, unsigned int limit = 1000);
    // On any battle (one mission-host plays, say): saves, resumes in a fresh
    // plug-in and saves again; `before` and `after` get the two blocks.
    static bool SaveLoadSave(vhost::Battle& battle, const std::string& path, Bytes& before, Bytes& after,
                             std::string* error);

    // Runs walkthrough-script lines (reports by name, wait, answer, skip);
    // the test fails at a line that does not run.
    void Script(const std::vector<std::string>& lines);

    // Nothing a well-behaved mission never does (a second EndGame, reports
    // after the end).
    void ExpectNoAnomalies() const;

    // A fresh temporary path for this test, removed with the fixture.
    std::string TempPath(const std::string& name);

    // Saves even where the mission has switched saving off: the training
    // missions do so in Setup, and their tests still check what their Save
    // and Load entry points write and read. Nothing else should need it.
    void SaveEvenWhenSwitchedOff() { m_IgnoreSavingSwitch = true; }

private:
    struct Unattached {};
    Mission(Unattached, std::uint32_t difficulty, std::uint32_t champion);
    bool Save(const std::string& path, std::string* error, unsigned int failWriteAt = 0);

    std::uint32_t m_Difficulty;
    std::uint32_t m_Champion;

    std::vector<std::string> m_Temps;
    bool m_IgnoreSavingSwitch = false;
};

// A walkthrough script's lines as the file holds them (the script runner
// passes over comments and blank lines).
Lines ReadWalkthrough(const std::string& path);

// The lines of a walkthrough script that the runner runs as steps: comment
// lines, blank lines and the `difficulties` declaration left out.
Lines WalkthroughSteps(const std::string& path);

// What mission-host printed playing a walkthrough, and after how many of
// its lines it called back.
struct SavingPlay {
    int status = -1;
    std::string output; // the journal, then the outcome
    std::string errors;
    std::size_t steps = 0;
};
// mission-host plays `options` (plug-in, script and the rest as given); after
// every line that leaves the battle going it saves, resumes the save in a
// fresh plug-in and saves again: the two blocks must be the same bytes (the
// test fails at a line where they are not, or where one of those fails, and
// the play stops there as failed).
SavingPlay PlaySavingAfterEveryLine(const vhost::PlayOptions& options);

// Plays a walkthrough on a battle; after every line that leaves the battle
// going, saves, resumes the save in a fresh plug-in and saves again: the
// two blocks must be equal (every saved variable survives a load). Given
// `reloadHere`, only after the lines where it holds (say, from the start of
// play on).
void PlayReloadingEveryLine(Mission& m, const Lines& script,
                            const std::function<bool(const vhost::Battle&)>& reloadHere = {});

// A test fixture holding one mission set up as the game starts a battle:
// `m` the battle fixture, `b` its battle.
class MissionFixture : public ::testing::Test {
protected:
    explicit MissionFixture(const std::string& plugin) : m(plugin) {}
    void SetUp() override
    {
        ASSERT_TRUE(m.attached);
        m.Setup();
    }

    Mission m;
    vhost::Battle& b = m.b;
};

// The registration sweep: for each registration pending in the battle that
// `make` builds, a fresh battle is built the same way and that one report
// is fired with its armed values (0 where it fixed none; a timer is let run
// out); it must make a facade call, arm something, disarm something or end
// the battle, unless
// its report line matches one of `quiet` (reports meant to do nothing
// there). Gives one line per registration that did nothing.
Lines SweepArmed(const std::function<std::unique_ptr<Mission>()>& make, const std::vector<std::string>& quiet);

} // namespace vtest
