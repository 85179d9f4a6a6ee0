#include "Story.h"

// Vanguard_Op_1's tables of units, slot by slot: a kill report finds its
// unit in the first slot and in the last, and a count of kills that decides
// an outcome is met whichever slot's unit dies last.
#include "vhost/testing/Slots.h"

namespace {

using namespace v1;
using vtest::SlotField;

std::string SlotName(const ::testing::TestParamInfo<int>& info)
{
    return "Slot" + std::to_string(info.param);
}

// ---- The village bugbears ------------------------------------------------------

// The four village bugbears die, the one in slot `last` last: only that
// fourth death clears the village.
class VanguardOp1VillageBugbearSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp1VillageBugbearSlots, DiesLast)
{
    const int last = GetParam();
    Mission m;
    m.Start();
    const std::string mayor = Mayor(m);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 30);
    for (int s = 0; s < 4; ++s) {
        if (s != last) {
            EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, m.Saved(SlotField("g_VillageBugbears", s))), Calls{}) << "slot " << s;
        }
    }
    EXPECT_EQ(m.Saved("g_VillageBugbearKills"), 3u);
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.Saved(SlotField("g_VillageBugbears", last))),
                HasLine("UnitSetNPCDialogueState(" + mayor + ", 1)"));
    EXPECT_EQ(m.Saved("g_VillageBugbearKills"), 4u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp1VillageBugbearSlots, ::testing::Values(0, 1, 2, 3), SlotName);

// ---- The forest ettins ---------------------------------------------------------

// On hard all four forest ettins must fall: the one in slot `last` dies
// last, and only its death meets the goal.
class VanguardOp1EttinSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp1EttinSlots, DiesLast)
{
    const int last = GetParam();
    Mission m(kHard);
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
    ASSERT_EQ(ForestEttins(m).size(), 4u);
    for (int s = 0; s < 4; ++s) {
        if (s != last) {
            EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, m.Saved(SlotField("g_Ettins", s))), Calls{}) << "slot " << s;
        }
    }
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, m.Saved(SlotField("g_Ettins", last))),
              (Calls{"MissionObjectiveMarkAsComplete(1, true)", "RegisterCountdownGameTimer(32, 3, -1)"}));
    EXPECT_EQ(m.Saved("g_EttinsDefeated"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp1EttinSlots, ::testing::Values(0, 1, 2, 3), SlotName);

} // namespace
