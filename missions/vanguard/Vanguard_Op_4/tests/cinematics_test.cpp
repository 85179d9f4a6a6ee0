// Vanguard_Op_4's cinematics wait out their lines by the clock: a line
// started without waiting is waited out beyond the time already waited,
// by the length the host gives (in seconds, or the milliseconds
// DialoguePlayLine returns).
#include "Story.h"

#include <sstream>

using namespace v4;

namespace {

// The system-time waits among the calls, in order.
std::vector<std::string> SystemWaits(const Calls& calls)
{
    return vtest::Matching(calls, "WaitSystemTime(*");
}

struct LineWaitCase {
    const char* name;
    float seconds;                         // the line's length
    std::vector<std::string> waits;        // the system-time waits that follow it
    bool extraAnimation;                   // the speaker plays 76 once more
};

void PrintTo(const LineWaitCase& c, std::ostream* os)
{
    *os << c.name;
}

// The seer's explanation in the opening waits 1.5 and 2 s, then the part of
// his line beyond 3.5 s.
class VanguardOp4OpeningWaits : public ::testing::TestWithParam<LineWaitCase> {};

TEST_P(VanguardOp4OpeningWaits, SeerExplanation)
{
    const LineWaitCase& c = GetParam();
    Mission m;
    m.b.SetLineLength(11, 1300, c.seconds);
    m.Setup();
    const Calls calls = m.TimerCalls(0);
    const std::size_t from = vtest::FindMatching(calls, "DialoguePlayLine(11, 1300, false, 0, *, 76, 1, true, -1, true)");
    const std::size_t to = vtest::FindMatching(calls, "CameraMoveToCamWaypoint(\"CWP_INTRO_MARRYN_BLESS\", *");
    ASSERT_NE(from, npos);
    ASSERT_NE(to, npos);
    const Calls shot(calls.begin() + static_cast<long>(from), calls.begin() + static_cast<long>(to));
    EXPECT_THAT(SystemWaits(shot), testing::ElementsAreArray(c.waits));
    EXPECT_THAT(shot, HasLine("UnitPlayAnimationOnce(*, 76, 0)"));
    // The camera follows the line for its length.
    std::ostringstream length;
    length << c.seconds;
    EXPECT_THAT(calls, HasLine("CameraFollowPath(\"CP_INTRO_SEER_EXPLAINATION\", " + length.str() + ")"));
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp4, VanguardOp4OpeningWaits,
    ::testing::Values(LineWaitCase{"Short", 3.0f, {"WaitSystemTime(1.5, false, 0)", "WaitSystemTime(2, false, 0)"}, false},
                      LineWaitCase{"Exactly", 3.5f, {"WaitSystemTime(1.5, false, 0)", "WaitSystemTime(2, false, 0)"}, false},
                      LineWaitCase{"Long", 5.0f,
                                   {"WaitSystemTime(1.5, false, 0)", "WaitSystemTime(2, false, 0)",
                                    "WaitSystemTime(1.5, false, 0)"},
                                   false}),
    [](const ::testing::TestParamInfo<LineWaitCase>& info) { return std::string(info.param.name); });

// The warrior's crack in the opening: 1 s of system time, then the rest of
// his line beyond 1000 ms.
TEST(VanguardOp4OpeningWaits, WarriorsLineIsWaitedOutBeyondOneSecond)
{
    struct Case {
        float seconds;
        std::vector<std::string> waits;
    };
    for (const Case& c : {Case{0.8f, {"WaitSystemTime(1, false, 0)"}},
                          Case{2.5f, {"WaitSystemTime(1, false, 0)", "WaitSystemTime(1.5, false, 0)"}}}) {
        Mission m;
        m.b.SetLineLength(19, 1300, c.seconds);
        m.Setup();
        const Calls calls = m.TimerCalls(0);
        const std::size_t from = vtest::FindMatching(calls, "DialoguePlayLine(19, 1300, false, *");
        const std::size_t to = vtest::FindMatching(calls, "DialoguePlayLine(14, 1305, *");
        ASSERT_NE(from, npos);
        ASSERT_NE(to, npos);
        EXPECT_THAT(SystemWaits(Calls(calls.begin() + static_cast<long>(from), calls.begin() + static_cast<long>(to))),
                    testing::ElementsAreArray(c.waits))
            << c.seconds;
    }
}

// The ending's close-ups: the seer's waits 3 s, the warrior's 2.8 s, each
// then plays 76 once more and waits the rest only when the line is longer.
class VanguardOp4EndingWaits : public ::testing::TestWithParam<LineWaitCase> {};

TEST_P(VanguardOp4EndingWaits, SeerAndWarriorCloseUps)
{
    const LineWaitCase& c = GetParam();
    Mission m;
    m.b.SetLineLength(11, 1315, c.seconds);
    m.b.SetLineLength(19, 1310, c.seconds - 0.2f);
    m.Start();
    const Calls calls = m.Near("WP_SEAL_OF_LIGHT", 10);
    const std::size_t from = vtest::FindMatching(calls, "DialoguePlayLine(11, 1315, false, *");
    const std::size_t to = vtest::FindMatching(calls, "CameraMoveToCamWaypoint(\"CWP_ENDING_BASTION_CLOSEUP\", *");
    ASSERT_NE(from, npos);
    ASSERT_NE(to, npos);
    const Calls shots(calls.begin() + static_cast<long>(from), calls.begin() + static_cast<long>(to));
    EXPECT_THAT(SystemWaits(shots), testing::ElementsAreArray(c.waits));
    EXPECT_EQ(CountMatching(shots, "UnitPlayAnimationOnce(*, 76, *)"), c.extraAnimation ? 2u : 0u);
    EXPECT_THAT(calls, HasLine("EndGame(true, 34)"));
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp4, VanguardOp4EndingWaits,
    ::testing::Values(LineWaitCase{"AtTheThresholds", 3.0f, {"WaitSystemTime(3, false, 0)", "WaitSystemTime(2.8, false, 0)"},
                                   false},
                      LineWaitCase{"Longer", 4.0f,
                                   {"WaitSystemTime(3, false, 0)", "WaitSystemTime(1, false, 0)",
                                    "WaitSystemTime(2.8, false, 0)", "WaitSystemTime(1, false, 0)"},
                                   true}),
    [](const ::testing::TestParamInfo<LineWaitCase>& info) { return std::string(info.param.name); });

// The land-bridge report: the archer's line started without waiting, 2 s of
// system time, then its rest beyond 2000 ms.
TEST(VanguardOp4FieldCinematics, LandbridgeReportWaitsTheArchersLineOut)
{
    for (const float seconds : {1.5f, 3.25f}) {
        Mission m;
        m.b.SetLineLength(39, 1310, seconds);
        m.Start();
        for (const char* guard : {"g_LandbridgeArchers[0]", "g_LandbridgeArchers[1]", "g_LandbridgeLizardmen[0]",
                                  "g_LandbridgeLizardmen[1]", "g_LandbridgeTurtles[0]"})
            m.KillSaved(guard);
        const Calls calls = m.KillSaved("g_LandbridgeTurtles[1]");
        const std::vector<std::string> expected =
            seconds > 2 ? std::vector<std::string>{"WaitSystemTime(2, false, 0)", "WaitSystemTime(1.25, false, 0)"}
                        : std::vector<std::string>{"WaitSystemTime(2, false, 0)"};
        EXPECT_THAT(SystemWaits(calls), testing::ElementsAreArray(expected)) << seconds;
        // The camera follows the lengths of the lines it shows.
        EXPECT_THAT(calls, HasLine("CameraMoveToCamWaypoint(\"CINE_WOWEN_REPORT_2\", " +
                                   std::string(seconds > 2 ? "3.25" : "1.5") + ", true, true)"));
    }
}

} // namespace
