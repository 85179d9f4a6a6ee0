// Vanguard_Op_5's summoner and its waves, the campaign's spawn point, and
// the faults mended around them (waves that overlap, reports naming an
// unassigned ID, the bonus asked after the closing deleted every unit,
// timer values that are no slot).
#include "Story.h"

#include <cstdlib>
#include <regex>

#include "L_Random.h"
#include "Platform.h"

using namespace v5;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// The position argument "(x, y, z)" of a journal line.
L_Vector PositionArg(const std::string& line, std::size_t arg)
{
    const std::string text = vtest::ArgOf(line, arg);
    L_Vector v;
    if (std::sscanf(text.c_str(), "(%f, %f, %f)", &v.x, &v.y, &v.z) != 3)
        ADD_FAILURE() << "no position in " << line;
    return v;
}

// A battle whose generator is seeded with a known tick count.
class SeededMission : public ::testing::Test {
protected:
    void SetUp() override { platform::SetTickCount(kTick); }
    void TearDown() override { platform::ClearTickCount(); }
    static constexpr std::uint32_t kTick = 424242;
};

using VanguardOp5SharedHelpers = SeededMission;

TEST_F(VanguardOp5SharedHelpers, SpawnPointsAreDrawnAroundTheSummonerXFirstZUntouched)
{
    Mission m;
    m.Start();
    const L_Vector summoner(100.0f, 200.0f, 7.0f);
    vhost::SetUnitPosition(m.b, m.IdOf(kSummoner), summoner);
    m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);

    L_Random expected;
    expected.Seed(kTick);
    for (int slot = 0; slot < 10; ++slot) {
        const Calls calls = m.TimerCalls(27);
        ASSERT_THAT(calls, ContainsInOrder({std::string("UnitGetPosition(") + kSummoner + ", *",
                                            "UnitCreateAtLocationWithStateAnimState(256, 8, *, 1, *, 84, false, true)"}));
        const std::size_t at = vtest::FindMatching(calls, "UnitCreateAtLocationWithStateAnimState(*");
        const L_Vector p = PositionArg(calls[at], 4);
        const float x = expected.Range(summoner.x - 5.0f, summoner.x + 5.0f);
        const float y = expected.Range(summoner.y - 5.0f, summoner.y + 5.0f);
        EXPECT_EQ(p.x, x) << slot;
        EXPECT_EQ(p.y, y) << slot;
        EXPECT_EQ(p.z, 0.0f) << slot;
        EXPECT_LE(std::abs(p.x - summoner.x), 5.0f);
        EXPECT_LE(std::abs(p.y - summoner.y), 5.0f);
    }
}

TEST_F(VanguardOp5SharedHelpers, TheGeneratorIsSeededAgainByLoad)
{
    Mission m;
    m.Start();
    const L_Vector summoner(50.0f, 60.0f, 0.0f);
    vhost::SetUnitPosition(m.b, m.IdOf(kSummoner), summoner);
    m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);
    m.TimerCalls(27); // two draws
    platform::SetTickCount(kTick + 1);
    m.SaveAndLoad();
    L_Random expected;
    expected.Seed(kTick + 1);
    const Calls calls = m.TimerCalls(27);
    const L_Vector p = PositionArg(calls[vtest::FindMatching(calls, "UnitCreateAtLocationWithStateAnimState(*")], 4);
    EXPECT_EQ(p.x, expected.Range(45.0f, 55.0f));
    EXPECT_EQ(p.y, expected.Range(55.0f, 65.0f));
}

TEST(VanguardOp5Summoner, FirstContactStartsAWaveOfTenTimedMinions)
{
    Mission m;
    m.Start();
    const Calls near = m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);
    EXPECT_THAT(near, ContainsInOrder({"GetPlayer(0)", "MissionObjectiveEnable(56, 0, -1, false, false)", "AddLoreEntry(64, true)",
                                       std::string("UnitPlayAnimationOnce(") + kSummoner + ", 12, -1)",
                                       "RegisterCountdownGameTimer(27, 0.3, 0)", "RegisterCountdownGameTimer(27, 0.6, 1)",
                                       "RegisterCountdownGameTimer(27, 2.9999998, 9)"})); // a float sum
    EXPECT_EQ(CountMatching(near, "RegisterCountdownGameTimer(27, *"), 10u);
    std::vector<std::string> minions;
    for (int i = 0; i < 10; ++i)
        minions.push_back(m.Made("UnitCreateAtLocationWithStateAnimState(*", m.RunTimer(27)));
    EXPECT_EQ(m.Saved("LiveMinions"), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m.Saved("Minions[" + std::to_string(i) + "]"), m.IdOf(minions[i])) << i;
    const Calls one = m.KillCalls(minions[3]);
    EXPECT_TRUE(one.empty() || vtest::FindMatching(one, "RegisterCountdownGameTimer(27, *") == npos);
    EXPECT_EQ(m.Saved("MinionsKilled"), 1u);
}

TEST(VanguardOp5Summoner, TheLastDeathOfAWholeWaveStartsTheNext)
{
    Mission m;
    m.Start();
    const std::vector<std::string> minions = SummonerWave(m);
    for (int i = 0; i < 9; ++i)
        m.KillCalls(minions[i]);
    const Calls last = m.KillCalls(minions[9]);
    EXPECT_THAT(last, ContainsInOrder({std::string("UnitPlayAnimationOnce(") + kSummoner + ", 12, -1)",
                                       std::string("UnitPlayAnimationOnce(") + kSummoner + ", 12, -1)",
                                       "RegisterCountdownGameTimer(27, 0.3, 0)"}));
    EXPECT_EQ(CountMatching(last, "RegisterCountdownGameTimer(27, *"), 10u);
    EXPECT_EQ(m.Saved("MinionsKilled"), 10u);
    EXPECT_EQ(m.Saved("Minions[0]"), kNone);
}

// Mended: a minion killed before its wave is whole no longer starts a new
// wave at once (the late reports of the old wave would refill the new
// wave's slots, and the overwritten minions would stay counted forever).
TEST(VanguardOp5Summoner, AMinionKilledBeforeItsWaveIsWholeStartsNoWave)
{
    Mission m;
    m.Start();
    m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);
    const std::string first = m.Made("UnitCreateAtLocationWithStateAnimState(*", m.RunTimer(27));
    EXPECT_THAT(m.KillCalls(first), NoLine("RegisterCountdownGameTimer(27, *"));
    EXPECT_EQ(m.Saved("LiveMinions"), 0u);
    // The rest of the wave comes in and fills its own slots.
    std::vector<std::string> rest;
    for (int i = 1; i < 10; ++i)
        rest.push_back(m.Made("UnitCreateAtLocationWithStateAnimState(*", m.RunTimer(27)));
    EXPECT_EQ(m.Saved("LiveMinions"), 9u);
    EXPECT_FALSE(m.TimerArmed(27));
    // Killing them all starts the next wave, once.
    Calls last;
    for (const std::string& minion : rest)
        last = m.KillCalls(minion);
    EXPECT_EQ(CountMatching(last, "RegisterCountdownGameTimer(27, *"), 10u);
    EXPECT_EQ(CountMatching(m.CallsSince(0), "RegisterCountdownGameTimer(27, *"), 20u);
}

// The summoner's death kills its minions (empty slots as -1) and calls no
// more: the wave's timers still pending create nothing.
TEST(VanguardOp5Summoner, TheSummonersDeathKillsItsMinionsAndEndsTheWaves)
{
    Mission m;
    m.Start();
    m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);
    const std::string first = m.Made("UnitCreateAtLocationWithStateAnimState(*", m.RunTimer(27));
    const Calls death = m.KillCalls(kSummoner);
    ASSERT_EQ(CountMatching(death, "UnitKill(*"), 10u);
    EXPECT_EQ(death[0], "UnitKill(" + first + ")");
    EXPECT_EQ(death[1], "UnitKill(-1)");
    const Calls late = m.TimerCalls(27);
    EXPECT_THAT(late, NoLine("UnitCreateAtLocationWithStateAnimState(*"));
    // A minion's death reported afterwards only counts.
    const Calls after = m.KillCalls(first);
    EXPECT_THAT(after, NoLine("RegisterCountdownGameTimer(27, *"));
    EXPECT_EQ(m.Saved("MinionsKilled"), 1u);
}

// Mended: a timer 27 whose user value is no slot does nothing. The host
// only ever reports the slots the mission armed, so the plug-in is called
// directly.
TEST(VanguardOp5Summoner, ATimerValueOutsideTheSlotsCreatesNothing)
{
    Mission m;
    m.Start();
    m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);
    const Bytes before = m.SaveBlock();
    for (std::uint32_t value : {10u, 11u, kNone})
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 27, 0, value), testing::IsEmpty()) << value;
    EXPECT_EQ(m.SaveBlock(), before);
    // The last slot is one.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 27, 0, 9),
                HasLine("UnitCreateAtLocationWithStateAnimState(*"));
}

struct BonusCase {
    const char* name;
    bool summonerKilled;
    bool minionKilled;
    bool bonus;
};
void PrintTo(const BonusCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp5ClosingBonus : public ::testing::TestWithParam<BonusCase> {};

// Mended: the bonus is asked before the closing deletes every unit, so a
// summoner never fought no longer reads dead.
TEST_P(VanguardOp5ClosingBonus, ComesOnlyForTheSummonerKilledWithoutAMinionKilled)
{
    const BonusCase& c = GetParam();
    Mission m;
    m.Start();
    if (c.minionKilled) {
        m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);
        m.KillCalls(m.Made("UnitCreateAtLocationWithStateAnimState(*", m.RunTimer(27)));
    }
    if (c.summonerKilled)
        m.KillCalls(kSummoner);
    KillBrainGuards(m);
    m.RunTimer(44);
    const Calls seal = m.Near("WP_SEAL_EVENT", 5);
    if (c.bonus) {
        EXPECT_THAT(seal, ContainsInOrder({"DeleteAllUnits()", "RegisterCountdownGameTimer(1, 1.1, -1)",
                                           "GetPlayer(0)", "MissionObjectiveEnable(172, 0, -1, false, false)",
                                           "MissionObjectiveMarkAsComplete(172, false)",
                                           "CinematicFadeInAfterCinematicWithoutWait(0, true)", "EndGame(true, -1)"}));
    } else {
        EXPECT_THAT(seal, NoLine("MissionObjective*(172, *"));
    }
    EXPECT_THAT(seal, HasLine("EndGame(true, -1)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, VanguardOp5ClosingBonus,
                         ::testing::Values(BonusCase{"SummonerNeverFought", false, false, false},
                                           BonusCase{"SummonerKilledAlone", true, false, true},
                                           BonusCase{"SummonerKilledAfterAMinion", true, true, false},
                                           BonusCase{"MinionKilledSummonerAlive", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mended: before anything is assigned the record holds 0 (minion slots,
// warriors, the lair boss); a report naming 0 is none of them. Unit 0 is
// armed here only through the champion of an unknown type.
TEST(VanguardOp5UnassignedIds, AKillOfUnitZeroCountsNothing)
{
    Mission m(kNormal, 300); // no champion: its kill trigger names 0
    m.Setup();
    m.RunTimer(0);
    const Bytes before = m.SaveBlock();
    const Calls kill = m.FireAndCalls(BSE_UNIT_KILLED, 0);
    EXPECT_THAT(kill, NoLine("MissionObjectiveMarkAsComplete(207, *"));
    EXPECT_THAT(kill, NoLine("PlayerRevealLOSAtWaypoint(*"));
    const Bytes after = m.SaveBlock();
    EXPECT_EQ(v5test::Get(after, "MinionsKilled"), 0u);
    EXPECT_EQ(v5test::Get(after, "LairBossDead"), 0u);
    EXPECT_EQ(after, before);
}

} // namespace
