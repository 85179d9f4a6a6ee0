// mission-host plays Primer_Op_3 to its victory: with the walkthrough, and
// as the simulated player on its own.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

HostRun Play(const std::string& args)
{
    const std::string cmd =
        std::string(VELQUOR_MISSION_HOST) + " play " + PRIMER_OP_3_PLUGIN + " " + args + " 2>&1";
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

TEST(PrimerOp3Walkthrough, VictoryScriptsWin)
{
    struct Case {
        const char* script;
        const char* outcome;
    };
    const Case cases[] = {
        {"victory.txt", "Outcome: won (cause 10 BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)"},
        {"victory_items.txt", "Outcome: won (cause 55 BSE_OBJECT_DESTROYED)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const HostRun r = Play(std::string("--script ") + PRIMER_OP_3_WALKTHROUGHS + "/" + c.script);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.outcome), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Warning:"), std::string::npos) << r.output;
    }
}

TEST(PrimerOp3Walkthrough, SimulatedPlayerWins)
{
    const HostRun r = Play("--quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won"), std::string::npos) << r.output;
}

} // namespace
