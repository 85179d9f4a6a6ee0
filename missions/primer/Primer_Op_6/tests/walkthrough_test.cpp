// mission-host plays Primer_Op_6 to its win: from the walkthrough and on
// its own.
#include <sys/wait.h>

#include <cstdio>

#include "Op6Test.h"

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

TEST(Primer_Op_6_Walkthrough, VictoryScriptWins)
{
    const HostRun r = MissionHost(std::string("play ") + PRIMER_OP_6_PLUGIN + " --script " +
                                  PRIMER_OP_6_WALKTHROUGHS + "/victory.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1 BSE_NO_EVENT)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Warning: EndGame called again"), std::string::npos) << r.output;
    // Only a reminder timer armed before the end may report after it.
    for (std::size_t at = r.output.find("Warning:"); at != std::string::npos; at = r.output.find("Warning:", at + 1))
        EXPECT_EQ(r.output.compare(at, 45, "Warning: report after the end: Event(0, 15, 0"), 0) << r.output.substr(at, 80);
}

TEST(Primer_Op_6_Walkthrough, TheSimulatedPlayerWinsToo)
{
    const HostRun r = MissionHost(std::string("play ") + PRIMER_OP_6_PLUGIN + " --quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1"), std::string::npos) << r.output;
}

} // namespace
