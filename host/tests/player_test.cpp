// mission-host as a user meets it: usage, errors and exit status.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using vtest::HostRun;
using vtest::MissionHost;

std::string WriteScript(const std::string& name, const std::string& text)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(MissionHost, HelpAndBadInput)
{
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const std::string fixture = vtest::FixturePath();
    const std::vector<Case> cases = {
        {"--help", 0, "usage: mission-host play MISSION"},
        {"", 2, "usage"},
        {"fly Primer_Op_1", 2, "usage"},
        {"play No_Such_Mission", 2, "unknown mission: No_Such_Mission"},
        {"play ../../etc/passwd", 2, "no such plug-in file"},
        {"play /nonexistent/x.so", 2, "no such plug-in file"},
        {"play " + fixture + " --difficulty brutal", 2, "unknown difficulty brutal"},
        {"play " + fixture + " --bogus", 2, "unknown option --bogus"},
        {"play " + fixture + " --max-time", 2, "--max-time needs"},
        {"play " + fixture + " --max-time -5", 2, "positive number"},
        {"play " + fixture + " --script /nonexistent/walk.txt", 2, "cannot read script"},
    };
    for (const Case& c : cases) {
        HostRun r = MissionHost(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(MissionHost, BadScriptLinesNameTheirLine)
{
    const std::string fixture = vtest::FixturePath();
    struct Case {
        std::string script;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"wait 1\nBSE_UNIT_KILLED UNIT_X\n", ":2: the mission has armed nothing"},
        {"frobnicate\n", ":1: unknown command"},
        {"wait soon\n", ":1: wait takes"},
        {"7 1 2 3 4\n", ":1: a report has at most three values"},
        {"0 1\n", ":1: timers report by themselves"},
        {"BSE_SCRIPT_TIMER_COMPLETED 1\n", ":1: the script timer reports by itself"},
        {"BSE_DIALOGUE_LINE 5\n", ":1: no started dialogue stream carries tag 5"},
        {"answer NoSuch = 1\n", ":1: no facade method named NoSuch"},
        {"# comment\n\nanswer GetDifficultyLevel 2\n", ":3: answer METHOD"},
        {"wait 1\nBSE_UNIT_KILLED \"Ranger 1\n", ":2: unclosed quote"},
        {"BSE_UNIT_KILLED \"Ranger 1\" # a quoted name, then a comment\n", ":1: the mission has armed nothing"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = WriteScript("bad" + std::to_string(n++) + ".txt", c.script);
        HostRun r = MissionHost("play " + fixture + " --script " + path);
        EXPECT_EQ(r.status, 2) << c.script << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.script << r.output;
    }
}

TEST(MissionHost, AMissionThatNeverEndsIsNotFinished)
{
    HostRun r = MissionHost("play " + vtest::FixturePath() + " --max-time 30");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("SetScriptStatus(1)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Outcome: not finished"), std::string::npos) << r.output;
}

} // namespace

namespace {

TEST(MissionHost, SaveAndLoadInAScript)
{
    const std::string fixture = vtest::FixturePath();
    std::string path = WriteScript("saveload.txt", "wait 1\nsave\nload\nwait 1\n");
    HostRun r = MissionHost("play " + fixture + " --script " + path + " --max-time 5");
    EXPECT_EQ(r.status, 1) << r.output; // the fixture never ends
    EXPECT_NE(r.output.find("-- saved"), std::string::npos) << r.output;
    // The fresh plug-in's Load reports the saved Setup count.
    EXPECT_NE(r.output.find("-- loading into a fresh plug-in"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SetScriptStatus(1)", r.output.find("-- loading")), std::string::npos) << r.output;

    path = WriteScript("loadfirst.txt", "load\n");
    r = MissionHost("play " + fixture + " --script " + path);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(":1: load before any save"), std::string::npos) << r.output;
}

} // namespace

namespace {

TEST(MissionHost, CreatedThingsAreNamedAsTheJournalShowsThem)
{
    vhost::Battle b;
    const unsigned unit = b.Create("Unit");
    EXPECT_EQ(b.FindNamed("Unit#1"), unit);
    EXPECT_EQ(b.FindNamed("Unit#2"), std::nullopt);
    const unsigned wp = b.Id("WP_A");
    EXPECT_EQ(b.FindNamed("WP_A"), wp);
    EXPECT_EQ(b.FindNamed("WP_NEVER_SEEN"), std::nullopt);

    // In a script, a created name that names nothing yet is a bad value, and
    // '#' inside a word is no comment.
    const std::string path = WriteScript("created.txt", "wait 1 # fine\nBSE_UNIT_KILLED Unit#9\n");
    HostRun r = MissionHost("play " + vtest::FixturePath() + " --script " + path);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(":2: bad value Unit#9"), std::string::npos) << r.output;
}

} // namespace

namespace {

// The journal lines of a play's printout ("[   0.0]    SetScriptStatus(1)"
// as "SetScriptStatus(1)") and its notes ("-- saved"), a line each.
std::string JournalAndNotes(const std::string& output)
{
    std::string lines;
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        const std::size_t close = line.find("] ");
        if (!line.empty() && line[0] == '[' && close != std::string::npos)
            lines += line.substr(close + 5) + "\n"; // past "] " and the ">> " or "   " column
        else if (line.rfind("-- ", 0) == 0)
            lines += line + "\n";
    }
    return lines;
}

// Every load resumes the save in a fresh copy, and every eighth one reads it
// a second time in a copy opened after the others are closed. The printout
// says what the battle's journal holds: Setup's call, then each load's call
// once, sixteen loads (two of them read twice) and sixteen lines.
TEST(MissionHost, EachLoadPrintsItsCallsOnce)
{
    struct Case {
        const char* name;
        std::string script;
        std::string options;
    };
    std::string pairs, waits;
    for (int n = 0; n < 16; ++n) {
        pairs += "save\nload\n";
        waits += "wait 0.1\n";
    }
    const std::vector<Case> cases = {
        {"save and load lines", pairs, ""},
        {"--reload-each-step", waits, "--reload-each-step"},
    };
    std::string expected = "SetScriptStatus(1)\n";
    for (int n = 0; n < 16; ++n) // the saved Setup count, as Load reports it
        expected += "-- saved\n-- loading into a fresh plug-in\nSetScriptStatus(1)\n";
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteScript("loads" + std::to_string(k++) + ".txt", c.script);
        const HostRun r = MissionHost("play " + vtest::FixturePath() + " --script " + path + " --max-time 5 " +
                                      c.options);
        EXPECT_EQ(r.status, 1) << r.output; // the fixture never ends
        EXPECT_EQ(JournalAndNotes(r.output), expected);
    }
}

#ifndef _WIN32
// A long run ended by SIGTERM or SIGINT (a user's Ctrl+C) while its scratch
// saves lie in the temporary folder removes them and ends by the signal.
TEST(MissionHost, EndedBySignalItLeavesNoScratchFiles)
{
    namespace fs = std::filesystem;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path dir = vtest::TempPath("vq_signal", "tmp" + std::to_string(signal));
        fs::remove_all(dir);
        ASSERT_TRUE(fs::create_directories(dir));
        const std::string plugin = vtest::FixturePath("Fixture_Sound");
        std::fflush(nullptr);
        const pid_t host = fork();
        ASSERT_GE(host, 0);
        if (host == 0) {
            setenv("TMPDIR", dir.c_str(), 1);
            // As a terminal's foreground job has it, whatever this test
            // process was started with.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execl(VELQUOR_MISSION_HOST, "mission-host", "fuzz", plugin.c_str(), "--seed", "1", "--reports",
                  "100000000", "--difficulty", "normal", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Signalled as soon as a scratch save is there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool seen = false;
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            std::error_code ec;
            seen = fs::directory_iterator(dir, ec) != fs::directory_iterator();
        }
        kill(host, signal);
        int status = 0;
        ASSERT_EQ(waitpid(host, &status, 0), host);
        EXPECT_TRUE(seen) << "no scratch save appeared";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{});
        fs::remove_all(dir);
    }
}
#endif

} // namespace
