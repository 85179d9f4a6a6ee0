// What the host's tests and every mission's tests share: running
// mission-host, the journal's text of reports and timers, the calls a
// delivery made, saved blocks and temporary files, and fixtures that hold a
// battle with a plug-in attached.
#pragma once

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vhost/Battle.h"
#include "vhost/testing/Mission.h"
#include "vhost/testing/SecondBattle.h"
#include "vhost/testing/Preconditions.h"

namespace vtest {

using Lines = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

inline Lines Cat(std::initializer_list<Lines> parts)
{
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline void Append(Lines& to, const Lines& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// ---- mission-host --------------------------------------------------------------

// What a run of mission-host printed (output and errors together) and its
// exit status (-1 when it did not exit by itself).
struct HostRun {
    int status = -1;
    std::string output;
};

// Runs mission-host with the given command line.
#ifdef _WIN32
// (without a shell there: src/MissionHostWindows.cpp)
HostRun MissionHost(const std::string& args);
#else
inline HostRun MissionHost(const std::string& args)
{
    const std::string cmd = std::string(VELQUOR_MISSION_HOST) + " " + args + " 2>&1";
    HostRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
#endif

// mission-host plays a mission (a name or a plug-in's path).
inline HostRun PlayMission(const std::string& mission, const std::string& args = "")
{
    return MissionHost("play " + mission + " " + args);
}

// mission-host plays a mission following `script`, one of the walkthroughs
// in `dir`.
inline HostRun PlayWalkthrough(const std::string& mission, const std::string& dir, const std::string& script,
                               const std::string& args = "")
{
    return PlayMission(mission, args + " --script " + dir + "/" + script);
}

// How many EndGame calls the journal that a play printed shows (its lines
// "[   12.5]    EndGame(true, 7)"), and whether it printed one at all
// (not with --quiet).
inline bool PrintedJournal(const std::string& output)
{
    return output.rfind("[", 0) == 0 || output.find("\n[") != std::string::npos;
}
inline int PrintedEndGames(const std::string& output)
{
    int n = 0;
    for (std::size_t at = output.find("]    EndGame("); at != std::string::npos;
         at = output.find("]    EndGame(", at + 1)) {
        const std::size_t line = output.rfind('\n', at);
        n += output[line == std::string::npos ? 0 : line + 1] == '[';
    }
    return n;
}

// Whether `output` holds the line "Outcome: <outcome>": the whole line
// ("won (cause 7 BSE_UNIT_KILLED)"), or "won" or "lost" alone for any cause.
inline bool HasOutcomeLine(const std::string& output, const std::string& outcome)
{
    const std::string line = "Outcome: " + outcome;
    for (std::size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) {
        const std::string rest = output.substr(at + line.size(), 8);
        if ((at == 0 || output[at - 1] == '\n') && (rest.rfind("\n", 0) == 0 || rest == " (cause "))
            return true;
    }
    return false;
}

// Whether a play ended with exit status `status` and the line "Outcome:
// <outcome>" (HasOutcomeLine), with no warning from the host (no second end,
// no report after the end) and no complaint of mission-host (a script line
// the mission had not armed, say), and, where the play printed its journal,
// with exactly one EndGame in it (none when the outcome is "not finished
// ..."); the failure says which, with the end of the output.
inline ::testing::AssertionResult ReachedOutcome(const HostRun& run, int status, const std::string& outcome)
{
    const std::string tail = run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    if (run.status != status)
        return ::testing::AssertionFailure() << "exit status " << run.status << ", not " << status << "\n" << tail;
    if (!HasOutcomeLine(run.output, outcome))
        return ::testing::AssertionFailure() << "no \"Outcome: " << outcome << "\"\n" << tail;
    if (run.output.find("Warning:") != std::string::npos)
        return ::testing::AssertionFailure() << "a warning\n" << run.output;
    if (run.output.find("mission-host:") != std::string::npos)
        return ::testing::AssertionFailure() << "mission-host complained\n" << run.output;
    const int ends = outcome.rfind("not finished", 0) == 0 ? 0 : 1;
    const int printed = PrintedEndGames(run.output);
    if (PrintedJournal(run.output) && printed != ends)
        return ::testing::AssertionFailure() << printed << " EndGame calls in the printed journal, not " << ends << "\n"
                                             << tail;
    return ::testing::AssertionSuccess();
}

// The same for a play run inside the test (PlaySavingAfterEveryLine): its
// output and its errors together. (A template, so that a braced HostRun
// still picks the overload above.)
template <class Play, std::enable_if_t<std::is_same_v<Play, SavingPlay>, int> = 0>
::testing::AssertionResult ReachedOutcome(const Play& play, int status, const std::string& outcome)
{
    return ReachedOutcome(HostRun{play.status, play.output + play.errors}, status, outcome);
}

// A walkthrough and what its play must reach: `extra` options for
// mission-host, the exit status and the outcome ReachedOutcome expects;
// `name` names the case in test listings (OutcomeCaseName).
struct OutcomeCase {
    const char* name;
    const char* script;
    const char* extra;
    int status;
    const char* outcome;
};
inline void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.script << (*c.extra ? " " : "") << c.extra << ")";
}
inline std::string OutcomeCaseName(const ::testing::TestParamInfo<OutcomeCase>& info)
{
    return info.param.name;
}

// mission-host plays the case's walkthrough from `dir`, printing its
// journal so that its EndGame calls are counted, and ReachedOutcome judges
// the play.
inline ::testing::AssertionResult PlaysToOutcome(const std::string& mission, const std::string& dir, const OutcomeCase& c)
{
    return ReachedOutcome(PlayWalkthrough(mission, dir, c.script, c.extra), c.status, c.outcome);
}

// ---- The journal's text ----------------------------------------------------------

inline bool IsReport(const std::string& line)
{
    return line.rfind("Event(", 0) == 0;
}

// A countdown timer's report and its arming as the journal shows them;
// the user value is -1 unless given.
inline std::string TimerReport(unsigned timer, const std::string& userValue = "-1")
{
    return "Event(BSE_COUNTDOWN_TIMER_EXPIRED, " + std::to_string(timer) + ", 0, " + userValue + ")";
}
inline std::string TimerArmed(unsigned timer, const std::string& seconds, const std::string& userValue = "-1")
{
    return "RegisterCountdownGameTimer(" + std::to_string(timer) + ", " + seconds + ", " + userValue + ")";
}

// Each name looked up with `method` ("GetMapWaypointID", "GetObjectID"), in order.
inline Lines LookUps(const std::string& method, std::initializer_list<const char*> names)
{
    Lines out;
    for (const char* name : names)
        out.push_back(method + "(\"" + name + "\")");
    return out;
}

// What the plug-in frame's own Abort does: saving and damage back on.
inline Lines FrameAbortCalls()
{
    return {"EnableSaveLoad(true)", "UnitEnableGlobalUnitDamage(true)", "BuildingEnableGlobalBuildingDamage(true)"};
}

// ---- Reading a battle's journal ----------------------------------------------------

// The journal lines from `from` on that are delivered reports.
inline Lines Reports(const vhost::Battle& b, std::size_t from = 0)
{
    Lines out;
    for (const std::string& line : b.Journal(from))
        if (IsReport(line))
            out.push_back(line);
    return out;
}

// How many journal lines from `from` on read `text`.
inline int Count(const vhost::Battle& b, const std::string& text, std::size_t from = 0)
{
    int n = 0;
    for (const std::string& s : b.Journal(from))
        n += s == text;
    return n;
}

// The facade calls made by the delivery at journal index `at` (up to the
// next report).
inline Lines CallsOfDelivery(const vhost::Battle& b, std::size_t at)
{
    Lines out;
    for (std::size_t i = at + 1; i < b.JournalSize(); ++i) {
        std::string s = b.JournalText(i);
        if (IsReport(s))
            break;
        out.push_back(std::move(s));
    }
    return out;
}

// The calls that the k-th delivery of `report` from journal index `from` on
// made (up to the next report).
inline Lines CallsAfter(const vhost::Battle& b, const std::string& report, std::size_t from = 0, int k = 0)
{
    int seen = -1;
    for (std::size_t i = from; i < b.JournalSize(); ++i)
        if (b.JournalText(i) == report && ++seen == k)
            return CallsOfDelivery(b, i);
    FailPrecondition("no delivery #" + std::to_string(k) + " of " + report);
}

// Pending registrations of `code` whose first value is `a1`.
inline std::size_t PendingFor(const vhost::Battle& b, int code, unsigned a1)
{
    std::size_t n = 0;
    for (const vhost::Registration& r : b.Pending())
        n += r.code == code && r.a[0] == a1;
    return n;
}

// The pending registrations of `code`, in the order they were armed.
inline std::vector<vhost::Registration> PendingOf(const vhost::Battle& b, int code)
{
    std::vector<vhost::Registration> out;
    for (const vhost::Registration& r : b.Pending())
        if (r.code == code)
            out.push_back(r);
    return out;
}

// Fires a report the mission armed; it must satisfy a registration, and
// must not be one the host makes on its own (RefuseHostReport): else the
// test stops with PreconditionFailed. Returns how many it satisfied.
inline std::size_t FireArmed(vhost::Battle& b, int code, unsigned a1, unsigned a2, unsigned a3)
{
    RefuseHostReport(b, code, a1);
    const std::size_t n = b.Fire(code, a1, a2, a3);
    if (n == 0)
        FailPrecondition("nothing armed for Event(" + std::to_string(code) + ", " + std::to_string(a1) + ", " +
                         std::to_string(a2) + ", " + std::to_string(a3) + ")");
    return n;
}

// ---- Saved games -------------------------------------------------------------------

// Little-endian words, as a mission's block stores them.
inline void PutWord(Bytes& out, unsigned w)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<unsigned char>(w >> (8 * k)));
}

// A block of a version word followed by words.
inline Bytes WordBlock(unsigned version, const std::vector<unsigned>& words)
{
    Bytes out;
    PutWord(out, version);
    for (unsigned w : words)
        PutWord(out, w);
    return out;
}

// A file under the test's temporary directory, named by `prefix`, this
// process and `name`.
inline std::string TempPath(const std::string& prefix, const std::string& name)
{
    return ::testing::TempDir() + prefix + "_" + std::to_string(getpid()) + "_" + name;
}

// Files a test writes, named after the test and removed when it ends.
class TempFiles {
public:
    explicit TempFiles(std::string prefix) : m_Prefix(std::move(prefix)) {}
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;
    ~TempFiles()
    {
        for (const std::string& p : m_Files)
            std::remove(p.c_str());
    }
    std::string Path(const std::string& name)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a '/', which no file name can.
        std::string test = info->name();
        std::replace(test.begin(), test.end(), '/', '_');
        // The process number keeps two runs of the same test (two build
        // trees tested at once) from sharing a file.
        std::string p = ::testing::TempDir() + m_Prefix + "_" + std::to_string(getpid()) + "_" + test + "_" + name;
        m_Files.push_back(p);
        return p;
    }
    // How many paths were handed out.
    std::size_t Made() const { return m_Files.size(); }

private:
    std::string m_Prefix;
    std::vector<std::string> m_Files;
};

// The mission's block in the saved game at `path`.
inline Bytes ReadBlock(const std::string& path)
{
    Bytes block;
    std::string error;
    EXPECT_TRUE(vhost::Battle::ReadSavedBlock(path, block, &error)) << error;
    return block;
}

// Saves the game at `path` and gives back the mission's block in it.
inline Bytes SavedBlock(vhost::Battle& b, const std::string& path)
{
    std::string error;
    EXPECT_TRUE(b.SaveGame(path, &error)) << error;
    return ReadBlock(path);
}

// The same for a mission that switches saving off, whose Save the game never
// calls: for tests of its Save and Load entry points only.
inline Bytes SavedBlockIgnoringSwitch(vhost::Battle& b, const std::string& path)
{
    std::string error;
    EXPECT_TRUE(b.SaveGameIgnoringSwitch(path, &error)) << error;
    return ReadBlock(path);
}

// Writes a saved game whose block is `block` at `path` and resumes it; `from`
// gets the journal index where the calls of the resumed game begin.
inline bool LoadBlock(vhost::Battle& b, const std::string& path, const Bytes& block, std::size_t* from = nullptr)
{
    EXPECT_TRUE(b.WriteGameWithBlock(path, block));
    if (from)
        *from = b.JournalSize();
    return b.LoadGame(path);
}

// ---- Battles -------------------------------------------------------------------------

// How a fixture starts its battle: the plug-in only attached, or also set up
// as the game starts a new battle.
enum class Start { Attached, SetUp };

// A test of one plug-in in a battle.
class MissionTest : public ::testing::Test {
protected:
    explicit MissionTest(std::string plugin, Start start = Start::SetUp) : m_Plugin(std::move(plugin)), m_Start(start)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(b.Attach(m_Plugin)) << m_Plugin;
        if (m_Start == Start::SetUp)
            b.Setup();
    }

    BattleScriptInterface* f() { return b.Facade(); }

    // Fires a report the mission armed; it must satisfy a registration.
    std::size_t Fire(int code, unsigned a1 = 0, unsigned a2 = 0, unsigned a3 = 0)
    {
        return FireArmed(b, code, a1, a2, a3);
    }

    int Count(const std::string& text, std::size_t from = 0) const { return vtest::Count(b, text, from); }
    Lines CallsAfter(const std::string& report, std::size_t from = 0, int k = 0) const
    {
        return vtest::CallsAfter(b, report, from, k);
    }
    std::size_t PendingFor(int code, unsigned a1) const { return vtest::PendingFor(b, code, a1); }

    vhost::Battle b;

private:
    std::string m_Plugin;
    Start m_Start;
};

} // namespace vtest
