// Marshborn_Op_4: the walkthroughs played by mission-host, and saves along
// the victory walkthrough.
#include "Story.h"

#include <fstream>

#include "vhost/testing/MissionTest.h"

using namespace m4;

namespace {

std::string WalkthroughFile(const std::string& name)
{
    return std::string(MARSHBORN_OP_4_WALKTHROUGHS) + "/" + name + ".txt";
}

class MarshbornOp4Walkthrough : public testing::TestWithParam<vtest::OutcomeCase> {};

// The exit status, the outcome, no warning, and one EndGame in the printed
// journal, reloaded after every line too (ReachedOutcome).
TEST_P(MarshbornOp4Walkthrough, EndsOnceAsTheScriptSays)
{
    EXPECT_TRUE(vtest::PlaysToOutcome(MARSHBORN_OP_4_PLUGIN, MARSHBORN_OP_4_WALKTHROUGHS, GetParam()));
}

const vtest::OutcomeCase kWalkCases[] = {
    {"Victory", "victory.txt", "", 0, "won (cause -1 BSE_NO_EVENT)"},
    {"VictoryReloadedEachStep", "victory.txt", "--reload-each-step", 0, "won (cause -1 BSE_NO_EVENT)"},
    {"RitualCompletes", "defeat_ritual_complete.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"},
    {"RitualCompletesReloadedEachStep", "defeat_ritual_complete.txt", "--reload-each-step", 1,
     "lost (cause -1 BSE_NO_EVENT)"},
    {"NothingLeft", "defeat_all_units_dead.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"},
    {"NothingLeftReloadedEachStep", "defeat_all_units_dead.txt", "--reload-each-step", 1,
     "lost (cause -1 BSE_NO_EVENT)"},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4Walkthrough, testing::ValuesIn(kWalkCases), vtest::OutcomeCaseName);

// A save made right after a load writes the bytes that were loaded, at every
// step of the victory walkthrough, and the battle still reaches its victory.
TEST(MarshbornOp4Walkthrough, SaveAfterLoadWritesTheSameBytesAtEveryStep)
{
    Mission m(kNormal, 231);
    m.Setup();
    const auto lines = vtest::WalkthroughSteps(WalkthroughFile("victory"));
    ASSERT_GT(lines.size(), 5u);
    vtest::PlayReloadingEveryLine(m, lines);
    EXPECT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    m.ExpectNoAnomalies();
}

} // namespace
