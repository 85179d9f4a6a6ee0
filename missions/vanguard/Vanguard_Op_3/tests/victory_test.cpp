// Vanguard_Op_3's end: the five goals met in several orders end the battle
// once, with one ending and one EndGame; nothing is handled after it; the
// bonuses; the defeat; and the walkthroughs, played by mission-host and
// with a save and load after every line.
#include "Vanguard3.h"
#include "vhost/testing/MissionTest.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace v3test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using vhost::Value;
using vtest::CallTo;

// The goals, each reached by the reports that meet it.
void GoalCaptive(Mission& m)
{
    FreeTheCaptive(m);
}

void GoalMedusaDiesLast(Mission& m)
{
    SummonCobras(m);
    EliminateCobras(m);
    KillMedusa(m);
}

void GoalLizards(Mission& m)
{
    EliminateLizardForces(m);
}

void GoalDefenders(Mission& m)
{
    DestroyDefenders(m);
}

void GoalBossGroup(Mission& m)
{
    DestroyBossGroup(m);
}

void GoalBossDiesLast(Mission& m)
{
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("Tribal Defender 5"));
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("Tribal Defender 2"));
    m.Fire(BSE_UNIT_KILLED, m.Id("UNIT_REDFANG"));
}

std::size_t Endings(Mission& m)
{
    return vtest::CountMatching(m.b.Calls(), "UnitCreate(182, 0, *, WP_END_MARRYN_SPAWN, false, true)");
}

struct OrderCase {
    const char* name;
    std::vector<void (*)(Mission&)> goals;
    int cause;
    std::vector<std::string> after; // the winning handler's own steps after EndGame
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3Victory : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VanguardOp3Victory, TheLastGoalEndsTheBattleOnceWithItsReportsCode)
{
    auto m = Started();
    const auto& goals = GetParam().goals;
    for (std::size_t i = 0; i + 1 < goals.size(); ++i) {
        goals[i](*m);
        EXPECT_FALSE(m->b.Ended()) << "after goal " << i + 1;
    }
    const std::size_t last = m->Mark();
    goals.back()(*m);
    ASSERT_TRUE(m->b.Ended());
    EXPECT_TRUE(m->b.Won());
    EXPECT_EQ(m->b.Cause(), GetParam().cause);
    EXPECT_EQ(m->b.EndGameCount(), 1);
    EXPECT_EQ(Endings(*m), 1u);
    // After EndGame only the rest of the winning handler's own steps.
    const Lines calls = m->CallsSince(last);
    const std::size_t end = vtest::FindMatching(calls, "EndGame(*)");
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> tail = {"EndGame(true, " + std::to_string(GetParam().cause) + ")"};
    tail.insert(tail.end(), GetParam().after.begin(), GetParam().after.end());
    EXPECT_THAT(Lines(calls.begin() + static_cast<std::ptrdiff_t>(end), calls.end()),
                ::testing::ElementsAreArray(vtest::LinesLike(tail)));
    m->ExpectNoAnomalies();
}

// What the captive's timer does after the victory test: her objectives, the
// bonus (no one near the gate, for either player), her joining the party and
// the sound at her cage.
const std::vector<std::string> kCaptiveAfterTheEnd = {
    "MissionObjectiveMarkAsComplete(33, true)",
    "MissionObjectiveMarkAsComplete(8, false)",
    "UnitGetNumUnitsNearWaypoint(5, WP_PRISON_GATE, 25, 0)",
    "GetPlayer(0)",
    "MissionObjectiveEnable(150, 0, -1, false, false)",
    "MissionObjectiveMarkAsComplete(150, false)",
    "UnitGetNumUnitsNearWaypoint(2, WP_PRISON_GATE, 25, 0)",
    "GetPlayer(0)",
    "MissionObjectiveEnable(150, 0, -1, false, false)",
    "MissionObjectiveMarkAsComplete(150, false)",
    "UnitChangePlayer(*, 0)",
    "UnitPlayAnimationOnce(*, 85, -1)",
    "SetRoadblockPassability(0, true)",
    "DialogueCreateMonologueStream(true, *, true, false, false)",
    "DialogueAddNodeToDialogueStream(*, {10205, *})",
    "DialogueStartDialogueStream(*)",
    "SetIsUsingMultipleChampions(true)",
    "AddScriptChampion(2)",
    "EnableUnitType(0, 137, true)",
    "SoundPlaySoundAtWaypoint(2576, WP_OPEN_CIN_MARRYN_SPAWN_2, -1, 0, -1, false)",
};
// The end of the medusa's chain after the victory test.
const std::vector<std::string> kMedusaChainAfterTheEnd = {
    "MissionObjectiveMarkAsComplete(20, true)",
    "ObjectConnectJumpLinks(OVERWORLD_STAIRCASE_2, UNDERWORLD_STAIRCASE_2)",
    "RegisterPlayerGainedPickupItem(0, 29, -1)",
};

INSTANTIATE_TEST_SUITE_P(
    VanguardOp3, VanguardOp3Victory,
    ::testing::Values(OrderCase{"BossGroupLast", {GoalCaptive, GoalMedusaDiesLast, GoalLizards, GoalDefenders, GoalBossGroup}, 99, {}},
                      OrderCase{"BossKilledLast", {GoalCaptive, GoalMedusaDiesLast, GoalLizards, GoalDefenders, GoalBossDiesLast}, 7, {}},
                      OrderCase{"CaptiveLast", {GoalBossGroup, GoalDefenders, GoalLizards, GoalMedusaDiesLast, GoalCaptive}, 0,
                                kCaptiveAfterTheEnd},
                      OrderCase{"MedusaLast", {GoalCaptive, GoalLizards, GoalDefenders, GoalBossGroup, GoalMedusaDiesLast}, 7,
                                kMedusaChainAfterTheEnd},
                      OrderCase{"LizardsLast", {GoalMedusaDiesLast, GoalCaptive, GoalBossGroup, GoalDefenders, GoalLizards}, 158, {}},
                      OrderCase{"DefendersLast", {GoalLizards, GoalBossGroup, GoalCaptive, GoalMedusaDiesLast, GoalDefenders}, 99, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The medusa's death sets the last flag without a victory test; her cobra
// spawn's elimination then re-tests the lizard spawns, which wins. The same
// report then ends her chain, as its steps say, without a second end.
TEST(VanguardOp3WinOnce, TheCobraSpawnsEliminationWinsOnceAndStillEndsHerChain)
{
    auto m = Started();
    GoalCaptive(*m);
    GoalLizards(*m);
    GoalDefenders(*m);
    GoalBossGroup(*m);
    SummonCobras(*m);
    KillMedusa(*m);
    EXPECT_FALSE(m->b.Ended());
    const Lines calls = m->FireAndCalls(BSE_UNIT_SPAWN_ELIMINATED, m->Id(COBRAS));
    ASSERT_FALSE(calls.empty());
    EXPECT_THAT(calls, vtest::ContainsInOrder({"EndGame(true, 158)", "ObjectDeleteObject(MEDUSA_TRANSITION_SEAL)",
                                               "MissionObjectiveMarkAsComplete(20, true)",
                                               "ObjectConnectJumpLinks(OVERWORLD_STAIRCASE_2, UNDERWORLD_STAIRCASE_2)"}));
    EXPECT_EQ(calls.back(), "RegisterPlayerGainedPickupItem(0, 29, -1)");
    EXPECT_EQ(m->b.EndGameCount(), 1);
    EXPECT_EQ(Endings(*m), 1u);
    m->ExpectNoAnomalies();
}

// Freed last, the captive wins the battle in the middle of her timer's
// steps; the rest of them follow the end: objectives 33 and 8, bonus 150,
// her joining the party and the sound at her cage.
TEST(VanguardOp3WinOnce, FreeingTheCaptiveLastWinsAndStillFinishesHerSteps)
{
    auto m = Started();
    GoalMedusaDiesLast(*m);
    GoalLizards(*m);
    GoalDefenders(*m);
    GoalBossGroup(*m);
    m->Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m->Id("OBJECT_PRISON"), 469);
    const Lines calls = m->TimerCalls(8);
    ASSERT_FALSE(calls.empty());
    const std::string captive = m->b.NameOf(v3test::Captive(*m));
    EXPECT_EQ(calls.front(), "UnitSetInvincible(" + captive + ", false)");
    const std::size_t end = vtest::FindMatching(calls, "EndGame(*)");
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> tail = {"EndGame(true, 0)"};
    tail.insert(tail.end(), kCaptiveAfterTheEnd.begin(), kCaptiveAfterTheEnd.end());
    EXPECT_THAT(Lines(calls.begin() + static_cast<std::ptrdiff_t>(end), calls.end()),
                ::testing::ElementsAreArray(vtest::LinesLike(tail)));
    EXPECT_THAT(calls, Contains("UnitChangePlayer(" + captive + ", 0)"));
    EXPECT_EQ(m->b.EndGameCount(), 1);
    m->ExpectNoAnomalies();
}

// Her death last ends her chain: her scene, the victory, then the rest of
// the chain: objective 20, the stairs and item 29.
TEST(VanguardOp3WinOnce, TheMedusaChainWinsAndStillEnds)
{
    auto m = Started();
    GoalCaptive(*m);
    GoalLizards(*m);
    GoalDefenders(*m);
    GoalBossGroup(*m);
    SummonCobras(*m);
    EliminateCobras(*m);
    const Lines calls = m->FireAndCalls(BSE_UNIT_KILLED, m->Id("UNIT_MONSTER_MEDUSA"));
    EXPECT_THAT(calls, vtest::ContainsInOrder({"ObjectDeleteObject(MEDUSA_TRANSITION_SEAL)",
                                               "UnitFaceAllUnitsInRadiusAtWaypoint(*)",
                                               "UnitCreate(182, 0, *, WP_END_MARRYN_SPAWN, *)", "EndGame(true, 7)"}));
    const std::size_t end = vtest::FindMatching(calls, "EndGame(*)");
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> tail = {"EndGame(true, 7)"};
    tail.insert(tail.end(), kMedusaChainAfterTheEnd.begin(), kMedusaChainAfterTheEnd.end());
    EXPECT_THAT(Lines(calls.begin() + static_cast<std::ptrdiff_t>(end), calls.end()),
                ::testing::ElementsAreArray(vtest::LinesLike(tail)));
    EXPECT_EQ(m->b.EndGameCount(), 1);
    m->ExpectNoAnomalies();
}

TEST(VanguardOp3WinOnce, NothingIsHandledAfterTheEnd)
{
    auto m = Started();
    GoalCaptive(*m);
    GoalMedusaDiesLast(*m);
    GoalLizards(*m);
    GoalDefenders(*m);
    GoalBossGroup(*m);
    ASSERT_TRUE(m->b.Ended());
    // The host sends nothing after the end; called outside it, reports of
    // what was armed before (the defeat, the tome, the bridge's winch, a
    // timer, a place) are not handled.
    EXPECT_THAT(m->CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), IsEmpty());
    EXPECT_THAT(m->CallEventOutsideHost(BSE_OBJECT_CONTEXT_ACTION, m->Id("PALADIN_TOME"), 44), IsEmpty());
    EXPECT_THAT(m->CallEventOutsideHost(BSE_OBJECT_CONTEXT_ACTION, m->Id("OBJECT_WINCH"), 47), IsEmpty());
    EXPECT_THAT(m->CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 2), IsEmpty());
    EXPECT_THAT(m->CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ARCHWAY"), 5), IsEmpty());
    EXPECT_EQ(m->b.EndGameCount(), 1);
    EXPECT_TRUE(m->b.Won());
}

// ---- Bonuses -------------------------------------------------------------------------------

struct NearCase {
    const char* name;
    std::uint32_t counts[4]; // players 5 and 2, each near the two waypoints
};

void PrintTo(const NearCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3Bonus77 : public ::testing::TestWithParam<NearCase> {};

TEST_P(VanguardOp3Bonus77, IsGivenOnlyWithNoEnemyNearEitherPlace)
{
    auto m = Started();
    const std::uint32_t places[2] = {m->Id("WP_BRIDGE_REVEAL_TRIGGER2"), m->Id("WP_MEDUSA_CIN_SPIRIT_2_TARGET")};
    const std::uint32_t players[2] = {5, 2};
    bool none = true;
    for (int k = 0; k < 4; ++k) {
        m->b.AnswerOut("UnitGetNumUnitsNearWaypoint", {Value::U(players[k / 2]), Value::U(places[k % 2]), Value::F(1000)},
                       3, Value::U(GetParam().counts[k]));
        none = none && GetParam().counts[k] == 0;
    }
    const std::size_t from = m->Mark();
    GoalCaptive(*m);
    GoalMedusaDiesLast(*m);
    GoalLizards(*m);
    GoalDefenders(*m);
    GoalBossGroup(*m);
    const Lines calls = m->CallsSince(from);
    EXPECT_THAT(vtest::Matching(calls, "UnitGetNumUnitsNearWaypoint(*, 1000, *)"),
                ElementsAre("UnitGetNumUnitsNearWaypoint(5, WP_BRIDGE_REVEAL_TRIGGER2, 1000, " +
                                std::to_string(GetParam().counts[0]) + ")",
                            "UnitGetNumUnitsNearWaypoint(5, WP_MEDUSA_CIN_SPIRIT_2_TARGET, 1000, " +
                                std::to_string(GetParam().counts[1]) + ")",
                            "UnitGetNumUnitsNearWaypoint(2, WP_BRIDGE_REVEAL_TRIGGER2, 1000, " +
                                std::to_string(GetParam().counts[2]) + ")",
                            "UnitGetNumUnitsNearWaypoint(2, WP_MEDUSA_CIN_SPIRIT_2_TARGET, 1000, " +
                                std::to_string(GetParam().counts[3]) + ")"));
    EXPECT_EQ(vtest::CountMatching(calls, "MissionObjectiveEnable(77, 0, -1, false, false)"), none ? 1u : 0u);
    EXPECT_EQ(vtest::CountMatching(calls, "MissionObjectiveMarkAsComplete(77, false)"), none ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3Bonus77,
                         ::testing::Values(NearCase{"NoOne", {0, 0, 0, 0}}, NearCase{"LizardsAtTheBridge", {2, 0, 0, 0}},
                                           NearCase{"LizardsBelow", {0, 1, 0, 0}}, NearCase{"AlliesAtTheBridge", {0, 0, 3, 0}},
                                           NearCase{"AlliesBelow", {0, 0, 0, 1}}),
                         [](const ::testing::TestParamInfo<NearCase>& info) { return std::string(info.param.name); });

// Spell 307 on the medusa, or spell 308 on the unit slot the mission watches
// (never assigned, so it holds 0), withholds bonus 151.
class VanguardOp3Bonus151 : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp3Bonus151, IsWithheldWhenTheMedusaOrTheWatchedUnitWasStruckBySpell)
{
    auto m = Started();
    if (GetParam() == 1)
        m->Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m->Id("UNIT_MONSTER_MEDUSA"), 307);
    else if (GetParam() == 2)
        m->Fire(BSE_SPELL_ACTIVATED_ON_UNIT, 0, 308);
    GoalCaptive(*m);
    GoalMedusaDiesLast(*m);
    GoalLizards(*m);
    GoalDefenders(*m);
    GoalBossGroup(*m);
    const std::size_t given = vtest::CountMatching(m->b.Calls(), "MissionObjectiveMarkAsComplete(151, false)");
    EXPECT_EQ(given, GetParam() == 0 ? 1u : 0u);
    EXPECT_EQ(m->b.EndGameCount(), 1);
}

std::string SpellCaseName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 0 ? "NoSpell" : info.param == 1 ? "SpellOnTheMedusa" : "SpellOnTheWatchedUnit";
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3Bonus151, ::testing::Values(0, 1, 2), SpellCaseName);

// ---- Defeat ----------------------------------------------------------------------------------

TEST(VanguardOp3Defeat, ThreeSecondsAfterThePlayerHasNothingLeftTheBattleIsLost)
{
    auto m = Started();
    const double before = m->b.GameTime();
    EXPECT_THAT(m->FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
                ElementsAre("WaitGameTime(3)", "EndGame(false, -1)"));
    EXPECT_DOUBLE_EQ(m->b.GameTime() - before, 3.0);
    EXPECT_FALSE(m->b.Won());
    EXPECT_EQ(m->b.Cause(), BSE_NO_EVENT);
    // The goals met afterwards change nothing.
    EliminateLizardForces(*m);
    EXPECT_EQ(m->b.EndGameCount(), 1);
    EXPECT_FALSE(m->b.Won());
}

// ---- Walkthroughs ----------------------------------------------------------------------------

using WalkCase = vtest::OutcomeCase;

class VanguardOp3Walkthrough : public ::testing::TestWithParam<WalkCase> {};

TEST_P(VanguardOp3Walkthrough, MissionHostReachesItsOutcome)
{
    EXPECT_TRUE(vtest::PlaysToOutcome(VANGUARD_OP_3_PLUGIN, VANGUARD_OP_3_WALKTHROUGHS, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp3, VanguardOp3Walkthrough,
    ::testing::Values(WalkCase{"Victory", "victory.txt", "", 0, "won (cause 99 BSE_BUILDING_DESTROYED)"},
                      WalkCase{"VictoryOnEasy", "victory.txt", "--difficulty easy", 0,
                               "won (cause 99 BSE_BUILDING_DESTROYED)"},
                      WalkCase{"VictoryReloaded", "victory.txt", "--reload-each-step", 0,
                               "won (cause 99 BSE_BUILDING_DESTROYED)"},
                      WalkCase{"Defeat", "defeat_all_units_dead.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"},
                      WalkCase{"DefeatReloaded", "defeat_all_units_dead.txt", "--reload-each-step", 1,
                               "lost (cause -1 BSE_NO_EVENT)"}),
    vtest::OutcomeCaseName);

TEST(VanguardOp3WalkthroughSaves, EverySavedVariableSurvivesALoadAfterEveryLine)
{
    auto m = Make();
    m->Setup();
    vtest::PlayReloadingEveryLine(*m, vtest::ReadWalkthrough(std::string(VANGUARD_OP_3_WALKTHROUGHS) + "/victory.txt"));
    ASSERT_TRUE(m->b.Ended());
    EXPECT_TRUE(m->b.Won());
    EXPECT_EQ(m->b.Cause(), BSE_BUILDING_DESTROYED);
    EXPECT_EQ(m->b.EndGameCount(), 1);
    m->ExpectNoAnomalies();
}

} // namespace

namespace {

std::unique_ptr<v3test::Mission> StartedForSweep()
{
    return v3test::Started(vtest::kNormal, 140);
}

// Reports meant to change only the mission's own counters and flags, or
// nothing, at the start of play; every other armed report must act.
const std::vector<std::string> kQuietAtStart = {
    // One goal building or unit down: a count, no call until the goal is met.
    "Event(BSE_BUILDING_DESTROYED, Tribal Defender *",
    "Event(BSE_UNIT_KILLED, UNIT_REDFANG, *",
    // A spell on the medusa only withholds bonus 151 at the end.
    "Event(BSE_SPELL_ACTIVATED_ON_UNIT, *",
    // The cage guards' deaths and the champion at the genie change nothing.
    "Event(BSE_UNIT_KILLED, Unit#7, *",
    "Event(BSE_UNIT_KILLED, Unit#8, *",
    "Event(BSE_UNIT_NEAR_WAYPOINT, Unit#12, WP_GENIE, *",
    // Only horse 1's rearing leads the horses' cycle.
    "Event(BSE_ANIMATION_COMPLETE, PALADIN_HORSE_2, 72, *",
    "Event(BSE_ANIMATION_COMPLETE, PALADIN_HORSE_3, 72, *",
    // The adventurer's arrival line (tag 6) has no step.
    "Event(BSE_DIALOGUE_LINE, 6, *",
};

TEST(VanguardOp3Sweep, AtTheStartOfPlayEveryOtherArmedReportActs)
{
    EXPECT_THAT(vtest::SweepArmed(StartedForSweep, kQuietAtStart), ::testing::IsEmpty());
}

} // namespace
