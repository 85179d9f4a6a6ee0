// Marshborn_Op_5: the walkthroughs played by mission-host, and a save and
// load after every line of the victory walkthrough.
#include "Story.h"

#include "vhost/testing/MissionTest.h"

using namespace m5;

namespace {

std::string WalkthroughFile(const std::string& name)
{
    return std::string(MARSHBORN_OP_5_WALKTHROUGHS) + "/" + name + ".txt";
}

struct PlayCase {
    const char* name;
    const char* script;
    const char* options;
    const char* outcome;
};

void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5Walkthrough : public testing::TestWithParam<PlayCase> {};

TEST_P(MarshbornOp5Walkthrough, EndsOnceAsTheScriptSays)
{
    const PlayCase& c = GetParam();
    const vtest::HostRun run = vtest::MissionHost(std::string("play ") + MARSHBORN_OP_5_PLUGIN + " --script " +
                                                  WalkthroughFile(c.script) + " " + c.options);
    EXPECT_NE(run.output.find(c.outcome), std::string::npos)
        << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    if (std::string(c.options).find("--quiet") == std::string::npos) {
        std::size_t ends = 0;
        for (std::size_t at = run.output.find(" EndGame("); at != std::string::npos;
             at = run.output.find(" EndGame(", at + 1))
            ++ends;
        EXPECT_EQ(ends, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MarshbornOp5Walkthrough,
    testing::Values(PlayCase{"Victory", "victory", "", "Outcome: won (cause 0"},
                    PlayCase{"VictoryReloading", "victory", "--reload-each-step --quiet", "Outcome: won (cause 0"},
                    PlayCase{"VictoryEasy", "victory", "--difficulty easy --quiet", "Outcome: won"},
                    PlayCase{"VictoryHard", "victory", "--difficulty hard --quiet", "Outcome: won"},
                    PlayCase{"Defeat", "defeat_all_units_dead", "", "Outcome: lost (cause -1"}),
    [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// After every line the block saved, loaded into a fresh plug-in and saved
// again is the same: every saved variable survives a load.
TEST(MarshbornOp5WalkthroughReload, EverySavedVariableSurvivesALoadAlongTheVictory)
{
    Mission m;
    m.Setup();
    vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(WalkthroughFile("victory")));
    m.ExpectNoAnomalies();
}

} // namespace
