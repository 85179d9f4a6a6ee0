// Vanguard_Op_2's Setup beyond the call-for-call journals: what differs by
// difficulty, checked as a table.
#include "VanguardOp2Test.h"

namespace vanguard2 {
namespace {

struct LevelCase {
    const char* name;
    std::uint32_t difficulty;
    bool secondColumnWatched;
    bool hardVampireWatched;
    std::size_t groupsOff;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp2SetupLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(VanguardOp2SetupLevels, WatchesAndSpawnsFollowTheLevel)
{
    const LevelCase& c = GetParam();
    V2 m(c.difficulty, false);
    const Lines calls = m.CallsSince(0);
    EXPECT_EQ(m.PendingFor(BSE_UNIT_KILLED, m.Id("CARYATID_COLUMN_2")), c.secondColumnWatched ? 1u : 0u);
    EXPECT_EQ(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VAMP_SPAWN_3")).has_value(), c.hardVampireWatched);
    EXPECT_EQ(vtest::CountMatching(calls, "UnitSpawnEnable(*, false)"), c.groupsOff);
    // Always 250 and 250, and five captains.
    EXPECT_THAT(calls, vtest::ContainsInOrder({"ResourceSetZerths(0, 250)", "ResourceSetSecondaryResource(0, 250)"}));
    EXPECT_THAT(calls, Contains(vtest::Line("PlayerSetMaxCaptainPopulation(0, 5)")));
    EXPECT_EQ(vtest::CountMatching(calls, "GetMapWaypointID(*)"), 128u);
    EXPECT_EQ(m.b.PendingCount(BSE_COUNTDOWN_TIMER_EXPIRED), 1u) << "only the start timer";
}

INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2SetupLevels,
                         ::testing::Values(LevelCase{"easy", vtest::kEasy, false, false, 4},
                                           LevelCase{"normal", vtest::kNormal, true, false, 2},
                                           LevelCase{"hard", vtest::kHard, true, true, 1},
                                           LevelCase{"other", 5, true, false, 0}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vanguard2
