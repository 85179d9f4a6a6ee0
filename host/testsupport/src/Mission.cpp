/*
 * Wraps one vhost::Battle `b` for a mission test: it sets the difficulty and champion, attaches or
 * inherits a plug-in, drives events and timers, and reads back the battle's journal. Journal
 * entries with a negative method are reports, meaning deliveries of an event. Entries with a
 * method of zero or more are calls the plug-in made, and CallsOf collects the calls that follow
 * one report. Steps that cannot be taken throw PreconditionFailed through FailPrecondition. Every
 * temporary file handed out by TempPath is deleted when the Mission is destroyed. Save, load,
 * script and walkthrough helpers build on these pieces.
 */
#include "vhost/testing/Mission.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <algorithm>
#include <set>
#include <sstream>

#include "BSEvent.h"
#include "vhost/CampaignHost.h"
#include "vhost/Player.h"
#include "vhost/testing/MissionTest.h"

namespace vtest {

// kEasy and kHard get their own names; every other value, including one that is out of range,
// reads "normal".
const char* DifficultyName(std::uint32_t difficulty)
{
    switch (difficulty) {
    case kEasy:
        return "easy";
    case kHard:
        return "hard";
    default:
        return "normal";
    }
}

// Builds the report pattern for one countdown timer, leaving the last value open for LineMatches;
// for example, timer 7 gives "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 7, *)".
std::string TimerReportLine(std::uint32_t timer)
{
    return "Event(BSE_COUNTDOWN_TIMER_EXPIRED, " + std::to_string(timer) + ", *)";
}

// Throws, so callers can place it last in a non-void function and rely on it never returning.
void FailPrecondition(const std::string& what)
{
    throw PreconditionFailed(what);
}

// Blocks hand-firing of reports the host raises on its own: both timer codes are always refused,
// and a dialogue line is refused only when no stream started in `b` carries tag a1.
void RefuseHostReport(vhost::Battle& b, int code, std::uint32_t a1)
{
    if (code == BSE_COUNTDOWN_TIMER_EXPIRED)
        FailPrecondition("a countdown timer reports when it falls due: let it run (RunTimer), do not fire it");
    if (code == BSE_SCRIPT_TIMER_COMPLETED)
        FailPrecondition("the script timer reports when it runs out: let time pass (AwaitScriptTimer), do not fire it");
    if (code == BSE_DIALOGUE_LINE && !vhost::StartedStreamCarries(b, a1))
        FailPrecondition("no dialogue stream started in this battle carries tag " + std::to_string(a1));
}

// Delegates first, so the difficulty answer and champion are in place before the plug-in attaches;
// a failed attach is only a non-fatal expectation and leaves `attached` false.
Mission::Mission(const std::string& plugin, std::uint32_t difficulty, std::uint32_t champion)
    : Mission(Unattached{}, difficulty, champion)
{
    std::string error;
    attached = b.Attach(plugin, &error);
    EXPECT_TRUE(attached) << plugin << ": " << error;
}

// The difficulty is registered as the answer to GetDifficultyLevel, and the champion goes into the
// battle's settings; no plug-in is attached here.
Mission::Mission(Unattached, std::uint32_t difficulty, std::uint32_t champion)
    : m_Difficulty(difficulty), m_Champion(champion)
{
    b.Answer("GetDifficultyLevel", vhost::Value::U(difficulty));
    vhost::Settings(b).championType = champion;
}

// The new battle keeps the difficulty, champion and saving-switch choice of the previous one and
// takes over its plug-in, which leaves `previous` unattached.
std::unique_ptr<Mission> Mission::NextBattleIn(Mission& previous)
{
    std::unique_ptr<Mission> next(new Mission(Unattached{}, previous.m_Difficulty, previous.m_Champion));
    next->m_IgnoreSavingSwitch = previous.m_IgnoreSavingSwitch;
    next->TakePluginFrom(previous);
    return next;
}

// `attached` is copied before it is cleared on `previous`; the hand-over happens only when there
// is a plug-in to hand.
void Mission::TakePluginFrom(Mission& previous)
{
    attached = previous.attached;
    if (previous.attached)
        previous.b.HandPluginTo(b);
    previous.attached = false;
}

// Removes every path TempPath recorded, including ones never written, whose removal simply fails.
Mission::~Mission()
{
    for (const std::string& p : m_Temps)
        std::remove(p.c_str());
}

// The waypoint's id becomes the second event value and the radius the third; the result is the
// journal index of the report, as for Fire.
std::size_t Mission::PlayerNear(const std::string& waypoint, std::uint32_t radius)
{
    return Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id(waypoint), radius);
}

std::size_t Mission::Kill(std::uint32_t unit)
{
    return Fire(BSE_UNIT_KILLED, unit);
}

std::size_t Mission::PendingFor(int code, std::uint32_t a1) const
{
    return vtest::PendingFor(b, code, a1);
}

// Refuses host-raised reports before firing anything. It notes the journal size, fires, and
// returns the first report entry written after that point, which is the index CallsOf expects. It
// fails when no registration matched (n is 0) or when something matched but no report was
// journaled.
std::size_t Mission::Fire(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    RefuseHostReport(b, code, a1);
    const std::size_t at = b.JournalSize();
    const std::size_t n = b.Fire(code, a1, a2, a3);
    if (n == 0)
        FailPrecondition(std::string("nothing armed for Event(") + vhost::CodeName(code) + ", " + std::to_string(a1) + ", " +
                         std::to_string(a2) + ", " + std::to_string(a3) + ")");
    for (std::size_t i = at; i < b.JournalSize(); ++i)
        if (b.JournalEntry(i).method < 0)
            return i;
    FailPrecondition(std::string("Event(") + vhost::CodeName(code) + ") was not delivered");
}

Lines Mission::CallEventOutsideHost(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    const std::size_t at = b.JournalSize();
    b.CallEventOutsideTriggers(code, a1, a2, a3);
    return CallsOf(at);
}

// Matches a script-timer report with any values, and may run up to `limit` due timers while it
// waits.
std::size_t Mission::AwaitScriptTimer(std::size_t from, int limit)
{
    return AwaitReport("Event(BSE_SCRIPT_TIMER_COMPLETED, *", from, limit);
}

// Returns only the calls the plug-in made in answer to this one delivery.
Lines Mission::FireAndCalls(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    return CallsOf(Fire(code, a1, a2, a3));
}

// True only while a countdown registration for this timer is pending, meaning it has not yet run.
bool Mission::TimerArmed(std::uint32_t timer) const
{
    return b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, timer).has_value();
}

// Advances game time to the timer's due time instead of firing it. Timers due earlier report on
// the way, so the scan starts at the size noted before the advance and accepts only this timer's
// own report line.
std::size_t Mission::RunTimer(std::uint32_t timer)
{
    const auto reg = b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, timer);
    if (!reg)
        FailPrecondition("timer " + std::to_string(timer) + " is not armed");
    const std::size_t from = b.JournalSize();
    b.AdvanceTo(reg->due);
    for (std::size_t i = from; i < b.JournalSize(); ++i) {
        const vhost::Battle::Entry& e = b.JournalEntry(i);
        if (e.method < 0 && LineMatches(b.JournalText(i), TimerReportLine(timer)))
            return i;
    }
    FailPrecondition("timer " + std::to_string(timer) + " did not report");
}

Lines Mission::TimerCalls(std::uint32_t timer)
{
    return CallsOf(RunTimer(timer));
}

// Each round scans from `from` for a matching report, and if none is found it runs the next due
// timer. It gives up once `limit` timers have run or none is left. With limit 2 it scans, runs a
// timer, scans, runs another, scans a third time, then fails. A negative limit never equals n, so
// it runs timers until none remain.
std::size_t Mission::AwaitReport(const std::string& pattern, std::size_t from, int limit)
{
    for (int n = 0;; ++n) {
        for (std::size_t i = from; i < b.JournalSize(); ++i)
            if (b.JournalEntry(i).method < 0 && LineMatches(b.JournalText(i), pattern))
                return i;
        if (n == limit || !b.RunNextTimer())
            break;
    }
    FailPrecondition(pattern + " never reported");
}

std::size_t Mission::AwaitTag(std::uint32_t tag, std::size_t from, int limit)
{
    return AwaitReport("Event(BSE_DIALOGUE_LINE, " + std::to_string(tag) + ", *)", from, limit);
}

// Starts after the report at `at` and stops at the next report or at the journal's end. It is
// empty when a report follows directly.
Lines Mission::CallsOf(std::size_t at) const
{
    Lines out;
    for (std::size_t i = at + 1; i < b.JournalSize() && b.JournalEntry(i).method >= 0; ++i)
        out.push_back(b.JournalText(i));
    return out;
}

// k counts matching reports from zero, because `seen` starts at -1 and the first match raises it
// to 0; k = 1 selects the second matching report.
Lines Mission::CallsAfterReport(const std::string& pattern, std::size_t from, int k) const
{
    int seen = -1;
    for (std::size_t i = from; i < b.JournalSize(); ++i)
        if (b.JournalEntry(i).method < 0 && LineMatches(b.JournalText(i), pattern) && ++seen == k)
            return CallsOf(i);
    FailPrecondition("no delivery #" + std::to_string(k) + " of " + pattern);
}

std::size_t Mission::CountInJournal(const std::string& pattern, std::size_t from) const
{
    return CountMatching(b.Journal(from), pattern);
}

std::size_t Mission::CountCalls(const std::string& pattern, std::size_t from) const
{
    return CountMatching(b.Calls(from), pattern);
}

// Each matching report that was followed by at least one call adds 1, since the bool converts to 1
// or 0.
int Mission::NoisyReports(const std::string& pattern, std::size_t from) const
{
    int n = 0;
    for (std::size_t i = from; i < b.JournalSize(); ++i)
        n += b.JournalEntry(i).method < 0 && LineMatches(b.JournalText(i), pattern) && !CallsOf(i).empty();
    return n;
}

// Tries three things in order: the text with surrounding quotes removed as a name, then the text
// itself as a name, then the whole text as an integer. The integer uses base 0, so "0x10" gives 16
// and "010" gives 8. A name therefore wins over a number with the same spelling. Empty or partly
// numeric text gives kNone.
std::uint32_t Mission::IdOf(const std::string& value) const
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        if (auto id = b.FindNamed(value.substr(1, value.size() - 2)))
            return *id;
    }
    if (auto id = b.FindNamed(value))
        return *id;
    char* end = nullptr;
    const long long v = std::strtoll(value.c_str(), &end, 0);
    if (!value.empty() && end && !*end)
        return static_cast<std::uint32_t>(v);
    return vhost::kNone;
}

// Skips reports and takes the first matching call at or after `from`, then converts that call's
// argument number `arg` with IdOf.
std::uint32_t Mission::CreatedBy(const std::string& pattern, std::size_t arg, std::size_t from)
{
    for (std::size_t i = from; i < b.JournalSize(); ++i) {
        if (b.JournalEntry(i).method < 0)
            continue;
        const std::string line = b.JournalText(i);
        if (LineMatches(line, pattern))
            return IdOf(ArgOf(line, arg));
    }
    FailPrecondition("no call like " + pattern);
}

// Like CreatedBy, but it collects every match in journal order and returns an empty vector, not a
// failure, when nothing matches.
std::vector<std::uint32_t> Mission::AllCreatedBy(const std::string& pattern, std::size_t arg, std::size_t from)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = from; i < b.JournalSize(); ++i) {
        if (b.JournalEntry(i).method < 0)
            continue;
        const std::string line = b.JournalText(i);
        if (LineMatches(line, pattern))
            out.push_back(IdOf(ArgOf(line, arg)));
    }
    return out;
}

// kNone prints as "-1", and an id with no recorded name prints as its number.
std::string Mission::Name(std::uint32_t id) const
{
    if (id == vhost::kNone)
        return "-1";
    const std::string name = b.NameOf(id);
    return name.empty() ? std::to_string(id) : name;
}

// Scans backwards, so the newest matching call's result wins. The `i-- > 0` form keeps the
// unsigned index correct on an empty journal, and no match gives "".
std::string Mission::ResultOf(const std::string& pattern) const
{
    for (std::size_t i = b.JournalSize(); i-- > 0;)
        if (b.JournalEntry(i).method >= 0 && LineMatches(b.JournalText(i), pattern))
            return b.ResultText(i);
    return "";
}

// Time left before the timer falls due, measured in the battle's game time, or -1.0 when the timer
// is not armed.
double Mission::TimerDelay(std::uint32_t timer) const
{
    const auto reg = b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, timer);
    return reg ? reg->due - b.GameTime() : -1.0;
}

// Collects the first argument of every DialogueStartDialogueStream call in `calls`, in order.
Lines Mission::StartedStreams(const Lines& calls)
{
    Lines out;
    for (const std::string& c : calls)
        if (MethodOf(c) == "DialogueStartDialogueStream")
            out.push_back(ArgOf(c, 0));
    return out;
}

std::vector<std::uint32_t> Mission::StreamLines(const std::string& stream)
{
    return vhost::StreamLines(b, IdOf(stream));
}

std::vector<std::uint32_t> Mission::StreamTags(const std::string& stream)
{
    return vhost::StreamTags(b, IdOf(stream));
}

// Every table row with this key is checked, so duplicate keys are all compared; a key with no row
// at all is reported as a failure.
void Mission::ExpectStreamText(const std::string& stream, int key, const std::vector<StreamText>& table,
                               const std::string& what)
{
    bool known = false;
    for (const StreamText& t : table) {
        if (t.key != key)
            continue;
        known = true;
        EXPECT_EQ(StreamLines(stream), t.lines) << "lines of " << what << " " << key;
        EXPECT_EQ(StreamTags(stream), t.tags) << "tags of " << what << " " << key;
    }
    EXPECT_TRUE(known) << "no text known for " << what << " " << key;
}

// Uses the first node's speaker; gives "" when the stream is not found or has no nodes.
std::string Mission::StreamSpeaker(const std::string& stream)
{
    const vhost::DialogueStreamRecord* s = vhost::FindDialogueStream(b, IdOf(stream));
    return s && !s->nodes.empty() ? Name(s->nodes.front().speaker) : "";
}

// Uses the first node's actor; gives 0 when the stream is not found or has no nodes.
std::uint32_t Mission::StreamActor(const std::string& stream)
{
    const vhost::DialogueStreamRecord* s = vhost::FindDialogueStream(b, IdOf(stream));
    return s && !s->nodes.empty() ? s->nodes.front().actor : 0;
}

// The name combines the temp directory, the process id, the suite and test names (with '/' turned
// into '_'), and the number of paths handed out so far, so calls never collide within a test. For
// example, a third call with "game.sav" ends in "-2-game.sav". Each path is recorded for removal.
std::string Mission::TempPath(const std::string& name)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : test)
        if (c == '/')
            c = '_';
    std::string p = ::testing::TempDir() + "velquor-" + std::to_string(::getpid()) + "-" + test + "-" +
                    std::to_string(m_Temps.size()) + "-" + name;
    m_Temps.push_back(p);
    return p;
}

// Save and read failures are non-fatal expectations, so the block is returned even when one of
// them failed.
Bytes Mission::SaveBlock()
{
    const std::string path = TempPath("block.sav");
    std::string error;
    Bytes block;
    EXPECT_TRUE(Save(path, &error)) << error;
    EXPECT_TRUE(vhost::Battle::ReadSavedBlock(path, block, &error)) << error;
    return block;
}

// A failure to write the file is only an expectation; the load's own result is returned for the
// caller to assert on.
bool Mission::LoadBlock(const Bytes& block)
{
    const std::string path = TempPath("load.sav");
    std::string error;
    EXPECT_TRUE(b.WriteGameWithBlock(path, block, &error)) << error;
    return b.LoadGame(path, &error);
}

// ASSERT_TRUE returns from this void function on failure, so a failed save skips the load.
void Mission::SaveAndLoad()
{
    const std::string path = TempPath("game.sav");
    std::string error;
    ASSERT_TRUE(Save(path, &error)) << error;
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
}

// Gives the path of a successful save, or "" when the injected write fault made the save fail.
std::string Mission::SaveGameFailingAt(unsigned int failWriteAt)
{
    std::string path;
    return SaveGame(failWriteAt, &path) ? path : std::string();
}

// m_IgnoreSavingSwitch chooses the save call that ignores the battle's saving switch.
bool Mission::Save(const std::string& path, std::string* error, unsigned int failWriteAt)
{
    return m_IgnoreSavingSwitch ? b.SaveGameIgnoringSwitch(path, error, failWriteAt)
                                : b.SaveGame(path, error, failWriteAt);
}

bool Mission::SaveGame(unsigned failWriteAt, std::string* path)
{
    const std::string p = TempPath("game.sav");
    if (path)
        *path = p;
    return Save(p, nullptr, failWriteAt);
}

bool Mission::LoadGameFailingAt(const std::string& path, unsigned int failReadAt)
{
    return LoadGame(path, failReadAt);
}

bool Mission::LoadGame(const std::string& path, unsigned failReadAt)
{
    return b.LoadGame(path, nullptr, failReadAt);
}

std::string Mission::Made(const std::string& pattern, std::size_t from, std::size_t arg)
{
    return Name(CreatedBy(pattern, arg, from));
}

std::vector<std::string> Mission::AllMade(const std::string& pattern, std::size_t from, std::size_t arg)
{
    std::vector<std::string> out;
    for (std::uint32_t id : AllCreatedBy(pattern, arg, from))
        out.push_back(Name(id));
    return out;
}

// Tries an injected fault at write k = 1, 2, ... until a save succeeds. Each failed save is
// checked to have stopped at exactly write k. If faults at writes 1 to 3 fail and one at write 4
// does not, the result is 4; if every k below `limit` fails, the result is `limit`.
unsigned int Mission::FirstHarmlessWriteFault(unsigned int limit)
{
    unsigned int k = 1;
    while (k < limit && !SaveGame(k)) {
        EXPECT_EQ(b.LastSaveWrites(), k) << "write " << k << " failed: nothing is written after the failure";
        ++k;
    }
    return k;
}

// The read counterpart: returns the first fault position below `limit` at which the load still
// succeeds, or `limit` otherwise.
unsigned int Mission::FirstHarmlessReadFault(const std::string& path, unsigned int limit)
{
    unsigned int k = 1;
    while (k < limit && !LoadGame(path, k))
        ++k;
    return k;
}

// Runs save, read block, load, save, read block, and short-circuits at the first failed step,
// which fills `error`. The file is removed either way. Equal `before` and `after` mean the load
// restored everything the save writes.
bool Mission::SaveLoadSave(vhost::Battle& battle, const std::string& path, Bytes& before, Bytes& after,
                           std::string* error)
{
    const bool ok = battle.SaveGame(path, error) && vhost::Battle::ReadSavedBlock(path, before, error) &&
                    battle.LoadGame(path, error) && battle.SaveGame(path, error) &&
                    vhost::Battle::ReadSavedBlock(path, after, error);
    std::remove(path.c_str());
    return ok;
}

// ASSERT_EQ returns from Script at the first line that does not finish, so later lines never run;
// callers check HasFatalFailure.
void Mission::Script(const std::vector<std::string>& lines)
{
    vhost::ScriptRunner runner(b, TempPath("script.sav"));
    for (const std::string& line : lines) {
        std::string why;
        const vhost::ScriptRunner::Status status = runner.Run(line, &why);
        ASSERT_EQ(status, vhost::ScriptRunner::Done) << line << ": " << why;
    }
}

// A file that cannot be opened is a non-fatal failure and yields no lines.
Lines ReadWalkthrough(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    Lines lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Drops blank lines, lines whose first non-blank character is '#', and the `difficulties` line,
// keeping the rest verbatim.
Lines WalkthroughSteps(const std::string& path)
{
    Lines steps;
    for (const std::string& line : ReadWalkthrough(path)) {
        const std::size_t text = line.find_first_not_of(" \t\r");
        if (text != std::string::npos && line[text] != '#' && !vhost::WalkthroughDifficulties(line))
            steps.push_back(line);
    }
    return steps;
}

// After every line it does a save-load-save round trip into one step file per test, failing when
// the two blocks differ. The callback returns the round trip's success to Play, and `play` is
// captured by reference so `steps` counts every line.
SavingPlay PlaySavingAfterEveryLine(const vhost::PlayOptions& options)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    std::replace(test.begin(), test.end(), '/', '_');
    const std::string path = ::testing::TempDir() + "velquor-" + std::to_string(::getpid()) + "-" + test + "-step.sav";

    SavingPlay play;
    vhost::PlayOptions o = options;
    o.afterEachLine = [&](vhost::Battle& b, const std::string& line) {
        ++play.steps;
        Bytes before, after;
        std::string error;
        const bool ok = Mission::SaveLoadSave(b, path, before, after, &error);
        EXPECT_TRUE(ok) << line << ": " << error;
        EXPECT_EQ(after, before) << "after: " << line;
        return ok;
    };
    std::ostringstream out, err;
    play.status = vhost::Play(o, out, err);
    play.output = out.str();
    play.errors = err.str();
    return play;
}

// Runs one line at a time and stops when a fatal failure occurs. Unless the battle has ended, the
// line is blank or a comment, or reloadHere declines, it saves, reloads that block, and requires a
// second save to give identical bytes.
void PlayReloadingEveryLine(Mission& m, const Lines& script, const std::function<bool(const vhost::Battle&)>& reloadHere)
{
    for (const std::string& line : script) {
        m.Script({line});
        if (::testing::Test::HasFatalFailure())
            return;
        const std::size_t text = line.find_first_not_of(" \t");
        if (m.b.Ended() || text == std::string::npos || line[text] == '#' || (reloadHere && !reloadHere(m.b)))
            continue;
        const Bytes saved = m.SaveBlock();
        ASSERT_TRUE(m.LoadBlock(saved)) << "after " << line;
        ASSERT_EQ(m.SaveBlock(), saved) << "a save right after the load differs, after " << line;
    }
}

void Mission::ExpectNoAnomalies() const
{
    EXPECT_TRUE(b.Anomalies().empty()) << b.Anomalies().front();
}

namespace {
// Whether a report with these values consumes the registration.
bool Consumes(const vhost::Registration& r, int code, const std::uint32_t (&a)[3])
{
    if (r.code != code || r.timer)
        return false;
    for (int k = 0; k < 3; ++k)
        if ((r.fixed >> k & 1) && r.a[k] != a[k])
            return false;
    return true;
}
} // namespace

// Builds a fresh battle for each pending registration and delivers only that one: timers by
// advancing time, others by firing. The registration counts as having acted when calls followed
// its report, the battle ended, a newer registration appeared, or (for non-timers) something it
// would not itself consume was disarmed. Silent registrations not listed in `quiet`, and listed
// ones that acted, are returned as lines.
Lines SweepArmed(const std::function<std::unique_ptr<Mission>()>& make, const std::vector<std::string>& quiet)
{
    Lines idle;
    std::unique_ptr<Mission> first = make();
    if (!first)
        return {"the battle could not be built"};
    // Registrations are indexed by position, so every rebuilt battle must arm the same number as
    // the first.
    const std::size_t count = first->b.Pending().size();
    for (std::size_t k = 0; k < count; ++k) {
        std::unique_ptr<Mission> m = make();
        vhost::Battle& b = m->b;
        if (b.Pending().size() != count) {
            idle.push_back("the battle is not built the same way twice");
            break;
        }
        const vhost::Registration reg = b.Pending()[k];
        // Timers due before this one report first, so that only its own
        // report is looked at.
        if (reg.timer && reg.due - 1e-3 > b.GameTime())
            b.AdvanceTo(reg.due - 1e-3);
        // Earlier timers may already have ended the battle; such a registration is skipped without
        // a line.
        if (b.Ended())
            continue;
        std::vector<vhost::Registration> before = b.Pending();
        // The highest sequence number before delivery; any registration with a greater one was
        // armed by this report.
        std::uint64_t lastSeq = 0;
        for (const vhost::Registration& r : before)
            lastSeq = std::max(lastSeq, r.seq);
        const std::size_t from = b.JournalSize();
        if (reg.timer)
            b.AdvanceTo(reg.due);
        else
            b.Fire(reg.code, reg.a[0], reg.a[1], reg.a[2]);
        // The first report entry written by this delivery, or npos when none was journaled.
        std::size_t at = std::string::npos;
        for (std::size_t i = from; i < b.JournalSize() && at == std::string::npos; ++i)
            if (b.JournalEntry(i).method < 0)
                at = i;
        if (at == std::string::npos) {
            idle.push_back("registration " + std::to_string(k) + " (code " + std::to_string(reg.code) + ", armed by " +
                           reg.method + ") was not delivered");
            continue;
        }
        const std::string report = b.JournalText(at);
        bool acted = !m->CallsOf(at).empty() || b.Ended();
        for (const vhost::Registration& r : b.Pending())
            acted = acted || r.seq > lastSeq;
        if (!acted && !reg.timer) {
            // Something disarmed beyond what the report itself consumed.
            std::set<std::uint64_t> now;
            for (const vhost::Registration& r : b.Pending())
                now.insert(r.seq);
            for (const vhost::Registration& r : before)
                acted = acted || (!now.count(r.seq) && !r.timer && !Consumes(r, reg.code, reg.a));
        }
        bool meantQuiet = false;
        for (const std::string& q : quiet)
            meantQuiet = meantQuiet || LineMatches(report, q);
        if (!acted && !meantQuiet)
            idle.push_back(report + " (armed by " + reg.method + ") did nothing");
        if (acted && meantQuiet)
            idle.push_back(report + " is listed as doing nothing but did something");
    }
    return idle;
}

} // namespace vtest
