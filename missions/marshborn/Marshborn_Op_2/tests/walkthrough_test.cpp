// Marshborn_Op_2: the walkthroughs played by mission-host, and saves along
// the victory walkthrough.
#include "Story.h"

#include <fstream>

#include "vhost/testing/MissionTest.h"

using namespace m2;

namespace {

std::string Walkthrough(const std::string& name)
{
    return std::string(MARSHBORN_OP_2_WALKTHROUGHS) + "/" + name + ".txt";
}

class MarshbornOp2Walkthrough : public testing::TestWithParam<vtest::OutcomeCase> {};

// The exit status, the outcome, no warning, and one EndGame in the printed
// journal (ReachedOutcome).
TEST_P(MarshbornOp2Walkthrough, EndsOnceAsTheScriptSays)
{
    EXPECT_TRUE(vtest::PlaysToOutcome(MARSHBORN_OP_2_PLUGIN, MARSHBORN_OP_2_WALKTHROUGHS, GetParam()));
}

const vtest::OutcomeCase kPlayCases[] = {
    {"Victory", "victory.txt", "", 0, "won (cause -1 BSE_NO_EVENT)"},
    {"VictoryReloadedEachStep", "victory.txt", "--reload-each-step", 0, "won (cause -1 BSE_NO_EVENT)"},
    {"Defeat", "defeat_all_units_dead.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"},
    {"DefeatReloadedEachStep", "defeat_all_units_dead.txt", "--reload-each-step", 1, "lost (cause -1 BSE_NO_EVENT)"},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2Walkthrough, testing::ValuesIn(kPlayCases), vtest::OutcomeCaseName);

// From the start of play on, a save made right after a load writes the
// bytes that were loaded, at every step of the victory walkthrough.
TEST(MarshbornOp2Walkthrough, SaveAfterLoadWritesTheSameBytesAtEveryStep)
{
    Mission m(kNormal, 231);
    m.Setup();
    const auto lines = vtest::WalkthroughSteps(Walkthrough("victory"));
    ASSERT_GT(lines.size(), 10u);
    // Before the start of play opening troops 2 and 3 are not saved.
    vtest::PlayReloadingEveryLine(m, lines, [](const vhost::Battle& b) { return b.GameTime() >= 1.0; });
    EXPECT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    m.ExpectNoAnomalies();
}

} // namespace
