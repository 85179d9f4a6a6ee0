// The Vanguard_Op_1 walkthroughs played by mission-host, as a player would
// run them: the victory (also with a save and load after every step) and
// each defeat.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Status -1 means popen failed or the host did not exit normally, for example when it was killed
// by a signal; a test expecting 0 or 1 then fails.
struct HostRun {
    int status = -1;
    std::string output;
};

HostRun Play(const std::string& script, const std::string& extra = "")
{
    // The trailing 2>&1 merges stderr into the captured text, so the Warning: and mission-host:
    // checks below also see what the host writes to stderr.
    const std::string command = std::string(VELQUOR_MISSION_HOST) + " play " + VANGUARD_OP_1_PLUGIN + " --quiet " +
                                extra + " --script " + VANGUARD_OP_1_WALKTHROUGH_DIR + "/" + script + " 2>&1";
    HostRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    // fgets reads at most 4095 characters at a time, so a longer line arrives in pieces, and the
    // concatenation rebuilds it unchanged.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        run.output += buffer.data();
    const int status = ::pclose(pipe);
    // WEXITSTATUS gives 0 to 255: the victory cases expect 0 and each defeat expects 1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// extra is pasted into the command as given; outcome is the text after "Outcome: " up to the end
// of its line.
struct Case {
    const char* script;
    const char* extra;
    int status;
    const char* outcome;
};

class Walkthrough : public ::testing::TestWithParam<Case> {};

TEST_P(Walkthrough, ReachesItsOutcome)
{
    const Case& c = GetParam();
    const HostRun run = Play(c.script, c.extra);
    EXPECT_EQ(run.status, c.status) << run.output;
    // The trailing newline makes the whole line match, so an outcome that merely begins with the
    // expected text does not pass.
    EXPECT_NE(run.output.find(std::string("Outcome: ") + c.outcome + "\n"), std::string::npos) << run.output;
    // No second end, no report after the end, no script line the mission had not armed.
    EXPECT_EQ(run.output.find("Warning:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("mission-host:"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp1, Walkthrough,
    ::testing::Values(Case{"victory.txt", "", 0, "won (cause 7 BSE_UNIT_KILLED)"},
                      Case{"victory.txt", "--reload-each-step", 0, "won (cause 7 BSE_UNIT_KILLED)"},
                      Case{"defeat_all_units_dead.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"},
                      Case{"defeat_no_resources.txt", "", 1,
                           "lost (cause 141 BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE)"},
                      Case{"defeat_no_resources.txt", "--reload-each-step", 1,
                           "lost (cause 141 BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE)"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // The test name comes from the script name up to its first dot, with underscores dropped
        // and each word capitalised: "defeat_no_resources.txt" with a non-empty extra gives
        // "DefeatNoResourcesReloaded". The capitalising arithmetic works only for lowercase
        // letters.
        std::string name;
        bool upper = true;
        for (const char* p = info.param.script; *p && *p != '.'; ++p) {
            if (*p == '_') {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(*p - 'a' + 'A') : *p;
            upper = false;
        }
        return name + (*info.param.extra ? "Reloaded" : "");
    });

} // namespace
