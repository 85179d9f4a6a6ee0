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

class MarshbornOp2Walkthrough : public testing::TestWithParam<PlayCase> {};

TEST_P(MarshbornOp2Walkthrough, EndsOnceAsTheScriptSays)
{
    const PlayCase& c = GetParam();
    const vtest::HostRun run =
        vtest::MissionHost(std::string("play ") + MARSHBORN_OP_2_PLUGIN + " --script " + Walkthrough(c.script) + " " +
                           c.options);
    EXPECT_NE(run.output.find(c.outcome), std::string::npos) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    EXPECT_EQ(run.output.find("Warning"), std::string::npos);
    std::size_t ends = 0;
    for (std::size_t at = run.output.find(" EndGame("); at != std::string::npos; at = run.output.find(" EndGame(", at + 1))
        ++ends;
    if (std::string(c.options).find("--quiet") == std::string::npos) {
        EXPECT_EQ(ends, 1u);
    }
}

const PlayCase kPlayCases[] = {
    {"Victory", "victory", "", "EndGame(true, -1)"},
    {"VictoryReloadedEachStep", "victory", "--reload-each-step --quiet", "Outcome: won"},
    {"Defeat", "defeat_all_units_dead", "", "EndGame(false, -1)"},
    {"DefeatReloadedEachStep", "defeat_all_units_dead", "--reload-each-step --quiet", "Outcome: lost"},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2Walkthrough, testing::ValuesIn(kPlayCases),
                         [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// From the start of play on, a save made right after a load writes the
// bytes that were loaded, at every step of the victory walkthrough.
TEST(MarshbornOp2Walkthrough, SaveAfterLoadWritesTheSameBytesAtEveryStep)
{
    Mission m(kNormal, 231);
    m.Setup();
    const auto lines = vtest::WalkthroughSteps(Walkthrough("victory"));
    ASSERT_GT(lines.size(), 10u);
    for (const std::string& line : lines) {
        m.Script({line});
        if (m.b.Ended())
            break;
        if (m.b.GameTime() < 1.0)
            continue; // before the start of play opening troops 2 and 3 are not saved
        const Bytes before = m.SaveBlock();
        ASSERT_TRUE(m.LoadBlock(before)) << line;
        EXPECT_EQ(m.SaveBlock(), before) << "after " << line;
    }
    EXPECT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    m.ExpectNoAnomalies();
}

} // namespace
