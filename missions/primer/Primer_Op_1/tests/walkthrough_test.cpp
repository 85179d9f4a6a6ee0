// mission-host plays Primer_Op_1 to its win: following the walkthrough,
// and on its own (the README's play command).
#include <sys/wait.h>

#include <cstdio>

#include "PrimerOp1Test.h"

namespace primer1 {
namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

HostRun MissionHost(const std::string& mission, const std::string& args)
{
    const std::string cmd = std::string(VELQUOR_MISSION_HOST) + " play " + mission + " " + args + " 2>&1";
    HostRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

void ExpectTheWholeStoryAndTheWin(const HostRun& r)
{
    EXPECT_EQ(r.status, 0) << r.output;
    // The story: from the first line to the last, and the end.
    for (const std::string& s : {Line(3000), Line(3075, 3500), Line(3140), Line(3205), std::string("EndGame(true, -1)")})
        EXPECT_NE(r.output.find(s), std::string::npos) << s << "\n" << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1 BSE_NO_EVENT)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("EndGame called again"), std::string::npos) << r.output;
}

TEST(PrimerOp1Walkthrough, VictoryScriptWins)
{
    ExpectTheWholeStoryAndTheWin(
        MissionHost(PRIMER_OP_1_PLUGIN, std::string("--script ") + PRIMER_OP_1_WALKTHROUGHS + "/victory.txt"));
}

// The README's command: the mission by name, no script.
TEST(PrimerOp1Walkthrough, TheSimulatedPlayerWinsOnItsOwn)
{
    ExpectTheWholeStoryAndTheWin(MissionHost("Primer_Op_1", ""));
}

} // namespace
} // namespace primer1
