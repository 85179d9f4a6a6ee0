// Vanguard_Op_5's tables of units, slot by slot: where a count or an "any
// left alive" check decides what follows (an objective, a wave, the way to
// the seal, a tribe's end), the one that dies last is each time another:
// the first slot, the last slot, and the unit kept beside the table. A
// look-up that skips the first slot or stops one short then acts one death
// early or never.
#include "Story.h"
#include "vhost/testing/Slots.h"

using namespace v5;
using vtest::ContainsInOrder;
using vtest::Deaths;
using vtest::HasLine;
using vtest::KillWithLast;
using vtest::NoLine;

namespace {

// Which unit of a group dies last: its index in the group's list, and the
// case's name.
struct LastCase {
    const char* name;
    std::size_t last;
};
void PrintTo(const LastCase& c, std::ostream* os)
{
    *os << c.name;
}
std::string LastName(const ::testing::TestParamInfo<LastCase>& info)
{
    return info.param.name;
}

std::vector<std::string> Numbered(const std::string& prefix, int count)
{
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

// ---- The first camp's guards: the chief and three shamans ----------------------------

class VanguardOp5CampGuardSlots : public ::testing::TestWithParam<LastCase> {};

TEST_P(VanguardOp5CampGuardSlots, TheFourthDeathOpensTheJumpLinks)
{
    Mission m;
    m.Start();
    // The chief, then the shamans of slots 0 to 2, as the opening made them.
    const Deaths d = KillWithLast(m, {kGuardChief, "Unit#20", "Unit#21", "Unit#22"}, GetParam().last);
    EXPECT_THAT(d.earlier, NoLine("MissionObjectiveMarkAsComplete(53, *"));
    EXPECT_THAT(d.earlier, NoLine("ObjectConnectJumpLinks(*"));
    EXPECT_THAT(d.last, ContainsInOrder({"MissionObjectiveMarkAsComplete(53, true)",
                                         "ObjectConnectJumpLinks(JUMPLINK_3A, JUMPLINK_3B)",
                                         "ObjectConnectJumpLinks(JUMPLINK_3B, JUMPLINK_3A)"}));
    EXPECT_EQ(m.Saved("GuardKills"), 4u);
}

INSTANTIATE_TEST_SUITE_P(DiesLast, VanguardOp5CampGuardSlots,
                         ::testing::Values(LastCase{"Chief", 0}, LastCase{"ShamanSlot0", 1},
                                           LastCase{"ShamanSlot2", 3}),
                         LastName);

// ---- The brain's twelve guards ---------------------------------------------------------

class VanguardOp5BrainGuardSlots : public ::testing::TestWithParam<LastCase> {};

TEST_P(VanguardOp5BrainGuardSlots, TheTwelfthDeathArmsTheWayToTheSeal)
{
    Mission m;
    m.Start();
    const Deaths d = KillWithLast(m, Numbered("UNIT_ILLITHID_", 12), GetParam().last);
    EXPECT_THAT(d.earlier, NoLine("RegisterCountdownGameTimer(44, *"));
    EXPECT_THAT(d.last, HasLine("RegisterCountdownGameTimer(44, 10, -1)"));
    EXPECT_EQ(m.Saved("BrainGuardKills"), 12u);
}

INSTANTIATE_TEST_SUITE_P(DiesLast, VanguardOp5BrainGuardSlots,
                         ::testing::Values(LastCase{"Slot0", 0}, LastCase{"Slot11", 11}), LastName);

// ---- The two tribes: a speaker and eight warriors each ---------------------------------

struct TribeSlotCase {
    const char* name;
    const char* speaker;
    const char* warrior; // prefix of the eight warriors' names, slots 0 to 7
    std::size_t last;    // 0 the speaker, 1 to 8 the warriors' slots 0 to 7
    const char* told;    // what the other speaker is told at the ninth death
    const char* dead;
};
void PrintTo(const TribeSlotCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5TribeSlots : public ::testing::TestWithParam<TribeSlotCase> {};

TEST_P(VanguardOp5TribeSlots, TheNinthDeathEndsTheTribe)
{
    const TribeSlotCase& c = GetParam();
    Mission m;
    m.Start();
    std::vector<std::string> units = {c.speaker};
    for (const std::string& w : Numbered(c.warrior, 8))
        units.push_back(w);
    const Deaths d = KillWithLast(m, units, c.last);
    EXPECT_THAT(d.earlier, NoLine("UnitSetNPCDialogueState(*"));
    EXPECT_EQ(d.last, (Calls{c.told}));
    EXPECT_EQ(m.Saved(c.dead), 1u);
}

constexpr const char* kToldRed = "UnitSetNPCDialogueState(UNIT_REDBLOODS_SPEAKER, -1)";
constexpr const char* kToldGreen = "UnitSetNPCDialogueState(UNIT_GREENBLOODS_SPEAKER, 3)";

INSTANTIATE_TEST_SUITE_P(
    DiesLast, VanguardOp5TribeSlots,
    ::testing::Values(
        TribeSlotCase{"GreenSpeaker", "UNIT_GREENBLOODS_SPEAKER", "UNIT_GREENBLOOD_", 0, kToldRed, "GreenTribeDead"},
        TribeSlotCase{"GreenSlot0", "UNIT_GREENBLOODS_SPEAKER", "UNIT_GREENBLOOD_", 1, kToldRed, "GreenTribeDead"},
        TribeSlotCase{"GreenSlot7", "UNIT_GREENBLOODS_SPEAKER", "UNIT_GREENBLOOD_", 8, kToldRed, "GreenTribeDead"},
        TribeSlotCase{"RedSpeaker", "UNIT_REDBLOODS_SPEAKER", "UNIT_REDBLOOD_", 0, kToldGreen, "RedTribeDead"},
        TribeSlotCase{"RedSlot0", "UNIT_REDBLOODS_SPEAKER", "UNIT_REDBLOOD_", 1, kToldGreen, "RedTribeDead"},
        TribeSlotCase{"RedSlot7", "UNIT_REDBLOODS_SPEAKER", "UNIT_REDBLOOD_", 8, kToldGreen, "RedTribeDead"}),
    [](const ::testing::TestParamInfo<TribeSlotCase>& info) { return std::string(info.param.name); });

// ---- The gong's warriors: the leader and four lesser warriors --------------------------

class VanguardOp5WarriorSlots : public ::testing::TestWithParam<LastCase> {};

// Objective 207 waits until none of the five is alive: with the warrior of
// the first or the last slot still standing it stays open.
TEST_P(VanguardOp5WarriorSlots, TheLastOfTheFiveCompletesObjective207)
{
    Mission m;
    m.Start();
    // The leader, then the lesser warriors of slots 0 to 3.
    const std::vector<std::string> warriors = WakeWarriors(m);
    m.AwaitReport(vtest::TimerReportLine(34), 0);
    for (int k = 0; k < 4; ++k)
        ASSERT_EQ(m.Saved("LesserWarriors[" + std::to_string(k) + "]"), m.IdOf(warriors[k + 1])) << k;
    const Deaths d = KillWithLast(m, warriors, GetParam().last);
    EXPECT_THAT(d.earlier, NoLine("MissionObjectiveMarkAsComplete(207, *"));
    EXPECT_THAT(d.last, ContainsInOrder({"MissionObjectivesIsComplete(207)", "MissionObjectiveMarkAsComplete(207, true)"}));
}

INSTANTIATE_TEST_SUITE_P(DiesLast, VanguardOp5WarriorSlots,
                         ::testing::Values(LastCase{"Leader", 0}, LastCase{"Slot0", 1}, LastCase{"Slot3", 4}),
                         LastName);

// ---- The summoner's ten minions ----------------------------------------------------------

class VanguardOp5MinionSlots : public ::testing::TestWithParam<LastCase> {};

// A minion in any slot is the summoner's; the last of a whole wave to die,
// whichever slot it holds, calls the next wave, and no earlier death does.
TEST_P(VanguardOp5MinionSlots, TheLastOfAWaveCallsTheNext)
{
    Mission m;
    m.Start();
    const std::vector<std::string> minions = SummonerWave(m);
    const Deaths d = KillWithLast(m, minions, GetParam().last);
    EXPECT_THAT(d.earlier, NoLine("RegisterCountdownGameTimer(27, *"));
    EXPECT_THAT(d.earlier, NoLine("UnitPlayAnimationOnce(*"));
    EXPECT_EQ(CountMatching(d.last, "RegisterCountdownGameTimer(27, *"), 10u);
    EXPECT_EQ(m.Saved("MinionsKilled"), 10u);
    EXPECT_EQ(m.Saved("LiveMinions"), 0u);
}

INSTANTIATE_TEST_SUITE_P(DiesLast, VanguardOp5MinionSlots,
                         ::testing::Values(LastCase{"Slot0", 0}, LastCase{"Slot9", 9}), LastName);

// ---- The two zerth golems, each woken by its own waypoint ---------------------------------

struct GolemCase {
    const char* name;
    const char* waypoint;
    const char* golem;
    const char* other;
};
void PrintTo(const GolemCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5ZerthGolemSlots : public ::testing::TestWithParam<GolemCase> {};

TEST_P(VanguardOp5ZerthGolemSlots, ItsWaypointWakesItsGolemOnly)
{
    const GolemCase& c = GetParam();
    Mission m;
    m.Start();
    const std::string g = c.golem;
    EXPECT_EQ(m.Near(c.waypoint, 10), (Calls{"UnitSetNonInteractable(" + g + ", false)",
                                             "UnitPlayAnimationOnce(" + g + ", 71, -1)",
                                             "RegisterAnimationComplete(" + g + ", 28)"}));
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.Id(c.golem), 28), (Calls{"UnitChangePlayer(" + g + ", 3)"}));
    EXPECT_EQ(m.PendingFor(BSE_ANIMATION_COMPLETE, m.Id(c.other)), 0u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp5ZerthGolemSlots,
                         ::testing::Values(GolemCase{"Slot0", "WP_ZERTH_GOLEM_1", "ZERTH_GOLEM_1", "ZERTH_GOLEM_2"},
                                           GolemCase{"Slot1", "WP_ZERTH_GOLEM_2", "ZERTH_GOLEM_2", "ZERTH_GOLEM_1"}),
                         [](const ::testing::TestParamInfo<GolemCase>& info) { return std::string(info.param.name); });

} // namespace
