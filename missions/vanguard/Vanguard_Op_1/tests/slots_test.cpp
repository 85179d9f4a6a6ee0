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

// ---- The camp's bugbears --------------------------------------------------------

// On hard the leader brings two cave bugbears (the cave table's slots 0 and
// 1; the mission fills no other) and three camp guards: the death of each,
// the first and the last slot of each table included, counts toward the
// bugbear bonus.
class VanguardOp1CampBugbearSlots : public ::testing::TestWithParam<const char*> {};

TEST_P(VanguardOp1CampBugbearSlots, ADeathCountsTowardTheBonus)
{
    Mission m(kHard);
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    const std::uint32_t unit = m.Saved(GetParam());
    ASSERT_NE(unit, 0xFFFFFFFFu);
    const std::uint32_t before = m.Saved("g_BugbearKills");
    m.Fire(BSE_UNIT_KILLED, unit);
    EXPECT_EQ(m.Saved("g_BugbearKills"), before + 1);
}

INSTANTIATE_TEST_SUITE_P(EachEnd, VanguardOp1CampBugbearSlots,
                         ::testing::Values("g_CaveBugbears[0]", "g_CaveBugbears[1]", "g_CampBugbears[0]",
                                           "g_CampBugbears[2]"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = std::string(info.param).substr(2);
                             name.erase(name.find('['), 1);
                             name.erase(name.find(']'), 1);
                             return name;
                         });

} // namespace
