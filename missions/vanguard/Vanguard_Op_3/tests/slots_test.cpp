// Vanguard_Op_3's tables of units, slot by slot: the feast's three mummies
// and the lost adventurer's two guards, each hurt or dying last in turn,
// where "any left alive" or a count of deaths decides what follows.
#include "Vanguard3.h"

#include <string>

namespace {

using namespace v3test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string SlotName(const ::testing::TestParamInfo<int>& info)
{
    return "Slot" + std::to_string(info.param);
}

// ---- The feast's mummies ------------------------------------------------------------

// The mummy of slot `last` is hurt (all three then guard their posts) and
// outlives the other two: only its death ends the reveal.
class VanguardOp3MummySlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp3MummySlots, HurtThenDiesLast)
{
    const int last = GetParam();
    auto m = Make(vtest::kHard);
    m->Setup();
    m->RunTimer(0);
    const std::size_t from = m->Mark();
    m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_MUMMY_FEAST_SETUP"), 10);
    std::uint32_t mummy[3];
    for (int i = 0; i < 3; ++i)
        mummy[i] = Created(*m, "UnitCreateWithScale(274, 8, *, WP_FEASTING_MUMMY_" + std::to_string(i + 1) + ", *)", from);
    EXPECT_EQ(vtest::CountMatching(m->FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, mummy[last], 99),
                                   "UnitGuardWaypoint(*, WP_FEASTING_MUMMY_*, false, false)"),
              3u);
    m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_FEASTING_MUMMY_ATTACK"), 35);
    for (int s = 0; s < 3; ++s) {
        if (s != last) {
            EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, mummy[s]), vtest::NoLine("StopRevealFogOfWarToPlayerAtWaypoint(*)"))
                << "slot " << s;
        }
    }
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, mummy[last]),
                vtest::HasLine("StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FEASTING_MUMMY_ATTACK, 10)"));
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp3MummySlots, ::testing::Values(0, 1, 2), SlotName);

// ---- The lost adventurer's guards ---------------------------------------------------

// The mission never fills the two guard slots nor watches their deaths; a
// resumed game whose slots hold two units shows the reports: the second
// death, whichever slot's guard it is, sends her on.
class VanguardOp3AdventurerGuardSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp3AdventurerGuardSlots, DiesLast)
{
    const int last = GetParam();
    auto m = Started();
    Bytes block = m->SaveBlock();
    const std::uint32_t guards[2] = {0x5A000151u, 0x5A000155u};
    SetWordAt(block, AT_ADVENTURER_GUARDS, guards[0]);
    SetWordAt(block, AT_ADVENTURER_GUARDS + 4, guards[1]);
    ASSERT_TRUE(m->LoadBlock(block));
    EXPECT_THAT(m->CallEventOutsideHost(BSE_UNIT_KILLED, guards[1 - last]), IsEmpty());
    EXPECT_THAT(m->CallEventOutsideHost(BSE_UNIT_KILLED, guards[last]),
                ElementsAre("UnitMoveWaypoint(Lost Adventurer 0, WP_ADVENTURER_GO_7, false, false, false, false)",
                            "RegisterUnitNearWaypoint(Lost Adventurer 0, WP_ADVENTURER_GO_7, 5)"));
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_GUARD_KILLS), 2u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp3AdventurerGuardSlots, ::testing::Values(0, 1), SlotName);

} // namespace
