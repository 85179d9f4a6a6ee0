// mission-host plays Primer_Op_4 to its win: from the walkthrough and on
// its own.
#include <sys/wait.h>

#include <cstdio>

#include "Op4Test.h"

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

HostRun MissionHost(const std::string& args)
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

TEST(Primer_Op_4_Walkthrough, VictoryScriptWins)
{
    const HostRun r = MissionHost(std::string("play ") + PRIMER_OP_4_PLUGIN + " --script " +
                                  PRIMER_OP_4_WALKTHROUGHS + "/victory.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause 172 BSE_NUM_TOWN_GRID_WALLS_UPGRADING)"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Warning:"), std::string::npos) << r.output;
}

TEST(Primer_Op_4_Walkthrough, TheSimulatedPlayerWinsToo)
{
    const HostRun r = MissionHost(std::string("play ") + PRIMER_OP_4_PLUGIN + " --quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause 172"), std::string::npos) << r.output;
}

} // namespace
