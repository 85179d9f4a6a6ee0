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

// The script lines of a walkthrough (comment and blank lines left out).
std::vector<std::string> WalkthroughLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#')
            lines.push_back(line);
    }
    return lines;
}

struct WalkCase {
    const char* name;
    const char* script;
    const char* options;
    const char* outcome;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp4Walkthrough : public testing::TestWithParam<WalkCase> {};

TEST_P(MarshbornOp4Walkthrough, EndsOnceAsTheScriptSays)
{
    const WalkCase& c = GetParam();
    const vtest::HostRun run = vtest::MissionHost(std::string("play ") + MARSHBORN_OP_4_PLUGIN + " --script " +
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

const WalkCase kWalkCases[] = {
    {"Victory", "victory", "", "EndGame(true, -1)"},
    {"VictoryReloadedEachStep", "victory", "--reload-each-step --quiet", "Outcome: won"},
    {"RitualCompletes", "defeat_ritual_complete", "", "EndGame(false, -1)"},
    {"RitualCompletesReloadedEachStep", "defeat_ritual_complete", "--reload-each-step --quiet", "Outcome: lost"},
    {"NothingLeft", "defeat_all_units_dead", "", "EndGame(false, -1)"},
    {"NothingLeftReloadedEachStep", "defeat_all_units_dead", "--reload-each-step --quiet", "Outcome: lost"},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4Walkthrough, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// A save made right after a load writes the bytes that were loaded, at every
// step of the victory walkthrough, and the battle still reaches its victory.
TEST(MarshbornOp4Walkthrough, SaveAfterLoadWritesTheSameBytesAtEveryStep)
{
    Mission m(kNormal, 231);
    m.Setup();
    const auto lines = WalkthroughLines(WalkthroughFile("victory"));
    ASSERT_GT(lines.size(), 5u);
    for (const std::string& line : lines) {
        m.Script({line});
        if (m.b.Ended())
            break;
        const Bytes before = m.SaveBlock();
        ASSERT_TRUE(m.LoadBlock(before)) << line;
        EXPECT_EQ(m.SaveBlock(), before) << "after " << line;
    }
    EXPECT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    m.ExpectNoAnomalies();
}

} // namespace
