// Vanguard_Op_2's walkthroughs: mission-host plays each to its outcome, also
// with a save and load after every line; and after every line of each
// victory, a save right after a load writes the block that was loaded.
#include <fstream>

#include "VanguardOp2Test.h"
#include "vhost/testing/MissionTest.h"

namespace vanguard2 {
namespace {

struct WalkCase {
    const char* script;
    bool won;
    std::vector<std::string> story; // lines the play must show
};

// Googletest uses this to print a parameter in failure messages, so a failing case is shown only
// by its script file name.
void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.script;
}

const std::vector<WalkCase>& Walks()
{
    // The function-local static is built once on first call and returned by reference, so ValuesIn
    // reads storage that lives for the whole run.
    static const std::vector<WalkCase> walks = {
        {"victory.txt", true,
         {"UnitChangePlayer(Unit#1, 0)", "MissionObjectiveMarkAsComplete(16, true)", "AddLoreEntry(4, true)",
          "MissionObjectiveMarkAsComplete(18, true)", "EnableBuildingType(13, true)",
          "MissionObjectiveMarkAsComplete(17, true)", "MissionObjectiveMarkAsComplete(13, true)",
          "MissionObjectiveMarkAsComplete(147, false)", "EndGame(true, 0)"}},
        {"victory_devil.txt", true,
         {"UnitKill(Unit#17)", "UnitCreateWithStateAnimState(162, 2, Unit#29, WP_GRAVE_KEEPER_SPAWN, 74, false, true)",
          "SetAllianceOn(0, 2)", "MissionObjectiveMarkAsComplete(145, true)",
          "UnitCreate(30, 2, Unit#32, WP_END_MISSION_GATE, false, true)", "EndGame(true, 0)"}},
        {"defeat.txt", false, {"RegisterCountdownGameTimer(83, 3, -1)", "EndGame(false, 0)"}},
    };
    return walks;
}

class VanguardOp2Walkthrough : public ::testing::TestWithParam<WalkCase> {};

TEST_P(VanguardOp2Walkthrough, PlaysToItsOutcome)
{
    const WalkCase& c = GetParam();
    // Each script is played twice: first with no extra arguments, then with the host flag that
    // reloads after each step. Both runs must meet the same expectations.
    for (const std::string args : {"", "--reload-each-step"}) {
        const vtest::HostRun r = vtest::PlayWalkthrough(VANGUARD_OP_2_PLUGIN, VANGUARD_OP_2_WALKTHROUGHS, c.script, args);
        // A victory expects outcome code 0 and a defeat expects code 1. Both expected texts give
        // the same cause string.
        EXPECT_TRUE(vtest::ReachedOutcome(r, c.won ? 0 : 1,
                                          c.won ? "won (cause 0 BSE_COUNTDOWN_TIMER_EXPIRED)"
                                                : "lost (cause 0 BSE_COUNTDOWN_TIMER_EXPIRED)"))
            << args;
        // Story lines must appear in the order listed. Each search starts where the previous line
        // was found, so a line that appears only earlier in the output fails.
        std::size_t at = 0;
        for (const std::string& line : c.story) {
            at = r.output.find(line, at);
            EXPECT_NE(at, std::string::npos) << args << ": " << line;
            // After the first missing line the rest are not checked, which avoids searching from
            // npos.
            if (at == std::string::npos)
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2Walkthrough, ::testing::ValuesIn(Walks()),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             // The test name is the script name cut at its first dot, e.g.
                             // "victory_devil.txt" gives "victory_devil". With no dot, find
                             // returns npos and substr keeps the whole name.
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

class VanguardOp2EveryStepSaved : public ::testing::TestWithParam<const char*> {};

TEST_P(VanguardOp2EveryStepSaved, ABlockLoadedAfterAnyLineIsSavedAgainByteForByte)
{
    V2 m(vtest::kNormal, false);
    const std::string script = std::string(VANGUARD_OP_2_WALKTHROUGHS) + "/" + GetParam();
    // Stops the test when the script yields no steps, so an empty walk cannot pass.
    ASSERT_FALSE(vtest::WalkthroughSteps(script).empty());
    vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(script));
    EXPECT_TRUE(m.b.Won());
    EXPECT_EQ(m.b.EndGameCount(), 1);
    m.ExpectNoAnomalies();
}

// Only the victory scripts are listed here, because the test expects a win and exactly one
// EndGame.
INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2EveryStepSaved, ::testing::Values("victory.txt", "victory_devil.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
} // namespace vanguard2
