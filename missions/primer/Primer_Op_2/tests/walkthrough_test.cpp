// mission-host plays Primer_Op_2 to its victory: with the walkthrough, and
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
        std::string(VELQUOR_MISSION_HOST) + " play " + PRIMER_OP_2_PLUGIN + " " + args + " 2>&1";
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

TEST(PrimerOp2Walkthrough, VictoryScriptWins)
{
    const HostRun r = Play(std::string("--script ") + PRIMER_OP_2_WALKTHROUGHS + "/victory.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1 BSE_NO_EVENT)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Warning:"), std::string::npos) << r.output;
    // The restarted final fight is won once: one closing, one ending.
    auto count = [&r](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.output.find(text); at != std::string::npos; at = r.output.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("RegisterCountdownGameTimer(17, 3, -1)"), 1u) << r.output;
    EXPECT_EQ(count(" EndGame("), 1u) << r.output;
}

TEST(PrimerOp2Walkthrough, SimulatedPlayerWins)
{
    const HostRun r = Play("--quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won"), std::string::npos) << r.output;
}

} // namespace
