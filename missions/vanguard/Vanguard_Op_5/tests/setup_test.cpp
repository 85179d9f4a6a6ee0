// Vanguard_Op_5's Setup by difficulty (and a level none of the tables names)
// and the start of play.
#include "Story.h"

#include "vhost/testing/AfterTheEnd.h"

using namespace v5;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

struct LevelCase {
    const char* name;
    std::uint32_t difficulty;
    const char* playerZerths;      // "" when player 0 gets none
    const char* playerSecondary;
    std::uint32_t firstTechnique;  // player 2's first (0: none)
    std::uint32_t spawn12849;      // 0: no call
    std::uint32_t spawn12543;
    std::vector<std::string> groupsOff;
    std::uint32_t firstGuardSet;   // "UNIT_ELDER_BRAIN_ILLITHID_1" (0: none)
    std::uint32_t scorpionSet;
    std::vector<std::string> groupsOnAtStart;
    std::uint32_t lateGuardSet;    // "UNIT_ELDER_BRAIN_ILLITHID_2" and brain guard 12 (0: none)
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

const LevelCase kLevels[] = {
    {"Easy", kEasy, "1200", "1000", 201, 0, 368,
     {"Cobra_Normal", "Bloodroot_Guards_Hard", "Bloodroot_Guards_Easy", "Lizard_Forces_Easy"}, 220, 182,
     {"Bloodroot_Guards_Easy"}, 218},
    {"Normal", kNormal, "1000", "800", 202, 253, 262,
     {"Bloodroot_Guards_Hard", "Bloodroot_Guards_Easy", "Lizard_Forces_Easy"}, 221, 7, {"Bloodroot_Guards_Easy"}, 217},
    {"Hard", kHard, "800", "600", 203, 254, 261, {"Bloodroot_Guards_Hard", "Bloodroot_Guards_Easy"}, 222, 183,
     {"Bloodroot_Guards_Easy", "Bloodroot_Guards_Hard"}, 219},
    {"Unknown", 3, "", "", 0, 0, 0, {}, 0, 0, {}, 0},
};

class VanguardOp5SetupByLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(VanguardOp5SetupByLevel, ResourcesTechniquesSpawnsGroupsAndGuards)
{
    const LevelCase& c = GetParam();
    Mission m(c.difficulty);
    m.Setup();
    const Calls calls = m.CallsSince(0);

    if (*c.playerZerths) {
        EXPECT_THAT(calls, ContainsInOrder({std::string("ResourceSetZerths(0, ") + c.playerZerths + ")",
                                            std::string("ResourceSetSecondaryResource(0, ") + c.playerSecondary + ")",
                                            "ResourceSetZerths(1, 800)", "ResourceSetSecondaryResource(1, 600)",
                                            "ResourceSetZerths(2, 800)", "ResourceSetSecondaryResource(2, 600)"}));
    } else {
        EXPECT_THAT(calls, NoLine("ResourceSet*(0, *"));
        EXPECT_THAT(calls, HasLine("ResourceSetZerths(1, 800)"));
        EXPECT_THAT(calls, HasLine("ResourceSetSecondaryResource(2, 600)"));
    }

    // Twenty techniques, player 2 first; none on a level no table names.
    const Calls techniques = vtest::Matching(calls, "PlayerAddTechnique*");
    if (c.firstTechnique) {
        ASSERT_EQ(techniques.size(), 20u);
        EXPECT_EQ(techniques[0], "PlayerAddTechnique(2, " + std::to_string(c.firstTechnique) + ")");
        EXPECT_EQ(techniques[10], "PlayerAddTechnique(1, " + std::to_string(c.firstTechnique + 48) + ")");
        EXPECT_EQ(techniques[17], "PlayerAddTechnique(1, " + std::to_string(c.firstTechnique + 300) + ")");
    } else {
        EXPECT_TRUE(techniques.empty());
    }

    // Spawn points: the four set twice, 12849 not on easy, 12543 by level.
    const Calls spawns = vtest::Matching(calls, "UnitSpawnOverrideSpawnPointUnitOverrideParameters*");
    if (c.firstTechnique) {
        EXPECT_EQ(spawns.size(), c.spawn12849 ? 43u : 42u);
        EXPECT_EQ(CountMatching(spawns, "*(\"Spawn Point 11534\", *"), 2u);
        EXPECT_EQ(CountMatching(spawns, "*(\"Spawn Point 11594\", *"), 2u);
        EXPECT_EQ(CountMatching(spawns, "*(\"Spawn Point 12543\", " + std::to_string(c.spawn12543) + ")"), 1u);
        if (c.spawn12849) {
            EXPECT_EQ(CountMatching(spawns, "*(\"Spawn Point 12849\", " + std::to_string(c.spawn12849) + ")"), 1u);
        } else {
            EXPECT_EQ(CountMatching(spawns, "*\"Spawn Point 12849\"*"), 0u);
        }
    } else {
        EXPECT_TRUE(spawns.empty());
    }

    Calls off;
    for (const std::string& g : c.groupsOff)
        off.push_back("UnitSpawnEnable(\"" + g + "\", false)");
    EXPECT_EQ(vtest::Matching(calls, "UnitSpawnEnable(*"), off);

    // The first extra guard: its set by level, and its guard post on every level.
    const std::string guard = "UNIT_ELDER_BRAIN_ILLITHID_1";
    if (c.firstGuardSet) {
        EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(" + guard + ", " + std::to_string(c.firstGuardSet) + ")"));
    } else {
        EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(*"));
    }
    // The later guards' sets (218, 217, 219), which do not follow the level order.
    if (c.lateGuardSet) {
        for (const char* late : {"UNIT_ELDER_BRAIN_ILLITHID_2", "UNIT_ILLITHID_12"})
            EXPECT_THAT(calls, HasLine(std::string("UnitSetOverrideParameters(") + late + ", " +
                                       std::to_string(c.lateGuardSet) + ")"));
    }
    for (const char* extra : {"UNIT_ELDER_BRAIN_ILLITHID_1", "UNIT_ELDER_BRAIN_ILLITHID_2",
                              "UNIT_ELDER_BRAIN_ILLITHID_3", "UNIT_ELDER_BRAIN_ILLITHID_4"})
        EXPECT_THAT(calls, HasLine(std::string("UnitGuardLocation(") + extra + ", 0, *, false, false)"));
    if (c.scorpionSet) {
        EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(UNIT_SCORPION_BOSS, " + std::to_string(c.scorpionSet) + ")"));
    }

    // The start of play switches the Bloodroot groups on by level.
    const std::size_t at = m.RunTimer(0);
    Calls on;
    for (const std::string& g : c.groupsOnAtStart)
        on.push_back("UnitSpawnEnable(\"" + g + "\", true)");
    EXPECT_EQ(vtest::Matching(m.CallsOf(at), "UnitSpawnEnable(*"), on);
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(Levels, VanguardOp5SetupByLevel, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// Timer 21, a second after the start: the three objectives of the local
// player, the third placed at the first shaman's guard post.
TEST(VanguardOp5Setup, TimerTwentyOneArmedOneSecondIntoPlayEnablesTheThreeObjectivesOfThePlayer)
{
    Mission m;
    m.Setup();
    // The start of play arms it once, one second ahead, with no user value.
    EXPECT_THAT(m.TimerCalls(0), HasLine("RegisterCountdownGameTimer(21, 1, -1)"));
    EXPECT_EQ(CountMatching(m.CallsSince(0), "RegisterCountdownGameTimer(21, *"), 1u);
    EXPECT_DOUBLE_EQ(m.TimerDelay(21), 1.0);
    EXPECT_THAT(m.CallsOf(m.RunTimer(21)),
                ::testing::ElementsAreArray(vtest::LinesLike(
                    {"GetPlayer(0)", "MissionObjectiveEnable(52, 0, -1, true, false)", "GetPlayer(0)",
                     "MissionObjectiveEnable(53, 0, -1, false, false)", "GetPlayer(0)",
                     "MissionObjectiveEnable(54, 0, WP_GUARD_SHAMAN_1, false, false)"})));
}

TEST(VanguardOp5Setup, BrainGuardSetsFollowTheirGroups)
{
    Mission m(kHard);
    m.Setup();
    const Calls calls = m.CallsSince(0);
    for (int n : {4, 5, 10, 11, 1, 2, 3, 8, 9})
        EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(UNIT_ILLITHID_" + std::to_string(n) + ", 222)")) << n;
    for (int n : {6, 7, 12})
        EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(UNIT_ILLITHID_" + std::to_string(n) + ", 219)")) << n;
    EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(UNIT_ELDER_BRAIN_ILLITHID_4, 216)"));
    EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(UNIT_ELDER_BRAIN_ILLITHID_2, 219)"));
}

// Each of the twelve brain guards in turn: looked up, asked where it
// stands (each stands somewhere of its own, every other one on the lower
// layer), and set to guard that spot on that layer.
TEST(VanguardOp5Setup, EveryBrainGuardGuardsTheSpotWhereItStands)
{
    Mission m;
    Calls expected;
    for (int n = 1; n <= 12; ++n) {
        const std::string name = "UNIT_ILLITHID_" + std::to_string(n);
        const std::uint32_t guard = m.Id(name);
        const int layer = n % 2;
        const std::string x = std::to_string(10 * n) + ".5", y = std::to_string(200 + n), z = std::to_string(n);
        vhost::SetUnitPosition(m.b, guard, L_Vector(10.0f * n + 0.5f, 200.0f + n, static_cast<float>(n)));
        m.b.AnswerOut("UnitGetPosition", {Value::U(guard)}, 1, Value::I(layer));
        expected.push_back("GetObjectID(\"" + name + "\"*");
        expected.push_back("UnitGetPosition(" + name + ", *)");
        expected.push_back("UnitGuardLocation(" + name + ", " + std::to_string(layer) + ", (" + x + ", " + y + ", " + z +
                           "), false, false)");
    }
    m.Setup();
    const Calls guards = vtest::Only(m.CallsSince(0), {"GetObjectID(\"UNIT_ILLITHID_*", "UnitGetPosition(UNIT_ILLITHID_*",
                                                       "UnitGuardLocation(UNIT_ILLITHID_*"});
    EXPECT_THAT(guards, testing::ElementsAreArray(vtest::LinesLike(expected)));
}

// A champion type outside 137 to 140 creates no champion, but its triggers
// are still registered with the unassigned ID; a report naming that ID
// matches no member.
TEST(VanguardOp5Setup, UnknownChampionTypeLeavesTheChampionUnassigned)
{
    // The four champion types, both ends included, are created at the
    // champion's waypoint; the types just outside them are not.
    for (std::uint32_t type : {136u, 137u, 138u, 139u, 140u, 141u}) {
        SCOPED_TRACE(type);
        Mission one(kNormal, type);
        one.Setup();
        const Calls calls = one.CallsOf(one.RunTimer(0));
        const std::string created = "UnitCreate(" + std::to_string(type) + ", 0, *, WP_CHAMPION, false, true)";
        if (type >= 137 && type <= 140) {
            EXPECT_THAT(calls, ContainsInOrder({created, "GameCameraMoveToWaypoint(WP_CHAMPION)"}));
        } else {
            EXPECT_THAT(calls, NoLine("UnitCreate(*, WP_CHAMPION, *"));
            EXPECT_THAT(calls, NoLine("GameCameraMoveToWaypoint(*"));
        }
    }
    Mission m(kNormal, 200);
    m.Setup();
    const Calls start = m.CallsOf(m.RunTimer(0));
    EXPECT_THAT(start, NoLine("UnitCreate(200, *"));
    EXPECT_THAT(start, NoLine("GameCameraMoveToWaypoint(*"));
    EXPECT_THAT(start, HasLine("RegisterUnitKilled(0)"));
    EXPECT_THAT(start, HasLine("RegisterAllUnitsDeadAndNoResourcesForMore(0)"));
    // A kill reported for unit 0 is not the champion's: no waiting for a new
    // one, and nothing else counts it either.
    const Calls kill = m.FireAndCalls(BSE_UNIT_KILLED, 0);
    EXPECT_THAT(kill, NoLine("RegisterNumUnitsOnSide(*"));
    EXPECT_EQ(m.Saved("GuardKills"), 0u);
}

TEST(VanguardOp5Setup, ChampionDeathWaitsForANewChampionOfTheType)
{
    Mission m(kNormal, 139);
    m.Start();
    const Calls kill = m.KillCalls(m.Name(m.CreatedBy("UnitCreate(139, 0, *", 2)));
    EXPECT_THAT(kill, HasLine("RegisterNumUnitsOnSide(0, 1, 139, 0, 139)"));
    m.b.Answer("UnitGetFirstUnitOfType", Value::U(m.Id("NEW_CHAMPION")));
    const Calls back = m.FireAndCalls(BSE_NUM_UNITS_ON_SIDE, 0, 139);
    EXPECT_THAT(back, ContainsInOrder({"RegisterUnitKilled(NEW_CHAMPION)",
                                       "RegisterUnitNearWaypoint(NEW_CHAMPION, WP_SEER_ROADBLOCK, 6)"}));
}

TEST(VanguardOp5Dispatch, IncomeTimerFeedsBothComputerPlayersAndRearms)
{
    Mission m;
    m.Start();
    const Calls income = m.TimerCalls(3);
    EXPECT_THAT(income, ContainsInOrder({"ResourceAddZerths(1, 100)", "ResourceAddSecondaryResource(1, 100)",
                                         "ResourceAddZerths(2, 100)", "ResourceAddSecondaryResource(2, 100)",
                                         "RegisterCountdownGameTimer(3, 150, -1)"}));
}

TEST(VanguardOp5Dispatch, CombatWakesOnlyTheComputerPlayersFighting)
{
    Mission m;
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_ANY_PLAYER_UNIT_IN_COMBAT, 2), HasLine("EnableAIFighting(2, true)"));
    EXPECT_THAT(m.FireAndCalls(BSE_ANY_PLAYER_UNIT_IN_COMBAT, 1), HasLine("EnableAIFighting(1, true)"));
}

TEST(VanguardOp5Dispatch, TheAIManagerWakesAfterTenMinutes)
{
    Mission m;
    m.Setup();
    EXPECT_DOUBLE_EQ(m.TimerDelay(43), 600.0);
    EXPECT_THAT(m.TimerCalls(43), HasLine("EnableAIManager(true)"));
}

// The defeat's handler makes the one call EndGame; after it no report the
// mission had armed makes a call (the host sends none after the end, so
// they go past its triggers), and no second EndGame comes.
TEST(VanguardOp5Dispatch, DefeatEndsTheBattleOnceAndNothingFollows)
{
    Mission m;
    m.Start();
    const auto armed = vtest::ArmedReports(m);
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
                testing::ElementsAre("EndGame(false, -1)"));
    ASSERT_TRUE(m.b.Ended());
    EXPECT_FALSE(m.b.Won());
    m.ExpectNoAnomalies();

    EXPECT_THAT(vtest::ReportsHandledAfterTheEnd(m, armed), testing::IsEmpty());
    EXPECT_EQ(m.b.EndGameCount(), 1);
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
}

} // namespace
