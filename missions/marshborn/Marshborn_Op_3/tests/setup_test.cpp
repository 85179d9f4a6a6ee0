// Marshborn_Op_3: Setup on each level and the start of play for each
// champion type.
#include <cfloat>

#include "Story.h"

namespace m3 {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;
using vtest::HasLine;
using vtest::NoLine;

// One row of the level table: the difficulty handed to Mission and what that level must produce.
// The three rows below are easy 2/750/3/3, normal 3/none/2/2 and hard 4/2000/1/1 for enemy level,
// fissure health, turtles and flyers.
struct Level {
    std::uint32_t difficulty;
    const char* name;
    // The second argument that every UnitSetLevel in Setup must carry, compared as its decimal
    // string. The hive keepers, the fissure keepers and the monk's guards made in play must carry
    // it too.
    std::uint32_t enemyLevel;
    const char* fissureHealth; // BuildingSetMaxHealth's value for a fissure of 1000, "" for none
    // turtles counts UnitCreate(230, 4, *) calls in Setup, and flyers counts the flyers made at
    // the elemental altar. Every row keeps flyers at least 1, because flyers - 1 is checked as an
    // unsigned count.
    std::size_t turtles, flyers;
    // Override sets of the enemies made in play: the tunnels' and the lair's
    // tyrants (the lair's fourth has 303 on every level), the cube lair's
    // boss and its two cubes.
    std::uint32_t tyrantSet, cubeBossSet, cubeSet;
};

// Lets GoogleTest print a Level by its name in failure messages and test output instead of its raw
// bytes.
void PrintTo(const Level& l, std::ostream* os)
{
    *os << l.name;
}

class MarshbornOp3SetupLevels : public ::testing::TestWithParam<Level> {};

// First checks only Setup's own calls, taken from mark 0. It then runs timer 0 and walks the
// player to the altar to count the flyers made there.
TEST_P(MarshbornOp3SetupLevels, GarrisonsFissuresTurtlesAndFlyersFollowTheLevel)
{
    const Level& l = GetParam();
    Mission m(l.difficulty);
    // Every max-health query answers 1000, so the expected fissure health strings are the level's
    // scaling of 1000: 750 on easy and 2000 on hard. Normal sets none.
    m.b.Answer("BuildingGetMaxHealth", Value::F(1000.0f));
    m.Setup();
    const Calls calls = m.Since(0);

    // The marsh and cliff garrisons and the two burning magi carry the level.
    const Calls levels = vtest::Matching(calls, "UnitSetLevel(*");
    // 17 level calls in all: the garrisons and magi (3+3+3+2+2+2) plus the two turtle guards. A
    // missing or extra call fails here, before any line's argument is checked.
    ASSERT_EQ(levels.size(), 3u + 3u + 3u + 2u + 2u + 2u + 2u /*turtle guards*/);
    for (const std::string& line : levels)
        EXPECT_EQ(vtest::ArgOf(line, 1), std::to_string(l.enemyLevel)) << line;

    const Calls health = vtest::Matching(calls, "BuildingSetMaxHealth(*");
    // An empty fissureHealth means this level sets no fissure health, so no BuildingSetMaxHealth
    // call may appear at all.
    if (*l.fissureHealth == '\0') {
        EXPECT_TRUE(health.empty());
    } else {
        // ElementsAre pins both the fissure order 2, 4, 3, 1 and that no other building gets a
        // health call.
        EXPECT_THAT(health, ElementsAre("BuildingSetMaxHealth(DARK_FISSURE_2, " + std::string(l.fissureHealth) + ")",
                                        "BuildingSetMaxHealth(DARK_FISSURE_4, " + std::string(l.fissureHealth) + ")",
                                        "BuildingSetMaxHealth(DARK_FISSURE_3, " + std::string(l.fissureHealth) + ")",
                                        "BuildingSetMaxHealth(DARK_FISSURE_1, " + std::string(l.fissureHealth) + ")"));
    }
    // Turtles made by Setup: 3 on easy, 2 on normal, 1 on hard.
    EXPECT_EQ(vtest::CountMatching(calls, "UnitCreate(230, 4, *"), l.turtles);
    // The player's resources are the same on every level.
    EXPECT_THAT(calls, HasLine("ResourceSetZerths(0, 1200)"));
    EXPECT_THAT(calls, HasLine("ResourceSetSecondaryResource(0, 900)"));
    // So are the hive keepers' techniques.
    EXPECT_THAT(vtest::Matching(calls, "PlayerAddTechnique(*"),
                ElementsAre("PlayerAddTechnique(3, 474)", "PlayerAddTechnique(3, 500)", "PlayerAddTechnique(3, 501)",
                            "PlayerAddTechnique(3, 502)", "PlayerAddTechnique(3, 503)", "PlayerAddTechnique(3, 504)"));

    // Timer 0 runs the start of play before the player is moved within 40 of the altar, the
    // arrival whose calls make the flyers.
    m.RunTimer(0);
    const std::size_t from = m.PlayerNear("WP_ELEMENTAL_ALTAR", 40);
    EXPECT_EQ(vtest::CountMatching(m.Since(from), "UnitCreateAtExactWaypointLocation(227, 7, *"), l.flyers);
    // All flyers but one get UnitStandGround(*, false, false). With hard's single flyer that count
    // is 0.
    EXPECT_EQ(vtest::CountMatching(m.Since(from), "UnitStandGround(*, false, false)"), l.flyers - 1);
}

// What play makes later follows the level too: the override sets of the
// tyrants and the cube lair, the level of the hive keepers, the fissure
// keepers and the monk's guards, and the flyers that join the player.
TEST_P(MarshbornOp3SetupLevels, TheEnemiesAndFlyersOfPlayFollowTheLevel)
{
    const Level& l = GetParam();
    Mission m(l.difficulty);
    m.Start();
    // Builds the expected override line for a unit's handle string and a set. For example, a
    // tunnel tyrant on hard must show UnitSetOverrideParameters(<handle>, 301).
    const auto set = [](const std::string& unit, std::uint32_t value) {
        return "UnitSetOverrideParameters(" + unit + ", " + std::to_string(value) + ")";
    };

    // Each PlayerNear returns a mark. CallsOf(at), Made and AllMade read only the calls that this
    // arrival caused, so each step is checked apart from the earlier ones.
    std::size_t at = m.PlayerNear("WP_TUNNELS_INTRO", 10);
    EXPECT_THAT(m.CallsOf(at), HasLine(set(m.Made("UnitCreateAtExactWaypointLocation(23, 4, *", at), l.tyrantSet)));
    m.Wait(30); // the intro scene closes

    at = m.PlayerNear("WP_TUNNEL_TYRANTS_TRIGGER", 10);
    const auto tunnel = m.AllMade("UnitCreateAtExactWaypointLocation(23, 5, *", at);
    ASSERT_EQ(tunnel.size(), 3u);
    // ElementsAre also pins that the three tunnel tyrants get their set in creation order and that
    // nothing else in this step gets one.
    EXPECT_THAT(vtest::Matching(m.CallsOf(at), "UnitSetOverrideParameters(*"),
                ElementsAre(set(tunnel[0], l.tyrantSet), set(tunnel[1], l.tyrantSet), set(tunnel[2], l.tyrantSet)));

    at = m.PlayerNear("WP_BEHOLDER_LAIR", 20);
    // The type is a wildcard, so all four lair creatures are caught by their waypoint prefix. The
    // first three take the level's tyrant set; the fourth always takes 303.
    const auto lair = m.AllMade("UnitCreateAtExactWaypointLocation(*, 0, *, WP_BEHOLDER_LAIR_BEHOLDER_*", at);
    ASSERT_EQ(lair.size(), 4u);
    EXPECT_THAT(vtest::Matching(m.CallsOf(at), "UnitSetOverrideParameters(*"),
                ElementsAre(set(lair[0], l.tyrantSet), set(lair[1], l.tyrantSet), set(lair[2], l.tyrantSet),
                            set(lair[3], 303)));

    // The cube lair: its boss (object drop 23) and two cubes; the boss's
    // death changes nothing.
    at = m.PlayerNear("WP_CUBELAIR_TRIGGER", 10);
    const Calls cube = m.CallsOf(at);
    const std::string boss = m.Made("UnitCreateAtExactWaypointLocation(0, 5, *", at);
    const auto cubes = m.AllMade("UnitCreateAtExactWaypointLocation(35, 5, *", at);
    ASSERT_EQ(cubes.size(), 2u);
    // Other calls may fall between these lines. Still, the lore entry, the boss with its drop and
    // set, then cube 1 and cube 2 must come in this order.
    EXPECT_THAT(cube, vtest::ContainsInOrder(
                          {"AddLoreEntry(78, true)",
                           "UnitCreateAtExactWaypointLocation(0, 5, " + boss + ", WP_CUBELAIR_CUBEBOSS, false, true)",
                           "UnitSetObjectDrop(" + boss + ", 23)", set(boss, l.cubeBossSet),
                           "UnitCreateAtExactWaypointLocation(35, 5, " + cubes[0] + ", WP_CUBELAIR_CUBE_1, false, true)",
                           "UnitCreateAtExactWaypointLocation(35, 5, " + cubes[1] + ", WP_CUBELAIR_CUBE_2, false, true)"}));
    EXPECT_THAT(cube, HasLine(set(cubes[0], l.cubeSet)));
    EXPECT_THAT(cube, HasLine(set(cubes[1], l.cubeSet)));
    // Registering the boss's death is the trigger's last call. Firing that death afterwards must
    // produce no calls at all.
    EXPECT_EQ(cube.back(), "RegisterUnitKilled(" + boss + ")");
    EXPECT_TRUE(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(boss)).empty());

    // The five hive keepers and the two fissure keepers, call for call, and
    // the monk's two guards: all at the enemies' level.
    const std::string level = std::to_string(l.enemyLevel);
    at = m.PlayerNear("WP_HIVES_TRIGGER", 10);
    const auto keepers = m.AllMade("UnitCreateAtExactWaypointLocation(272, 3, *", at);
    ASSERT_EQ(keepers.size(), 5u);
    // The wake sequence is exact: the objective first, then five calls per keeper in waypoint
    // order 1 to 5, then RegisterEverythingDead(3). That is 27 calls.
    Calls wake = {"MissionObjectiveEnable(184, -1, -1, true, false)"};
    for (std::size_t n = 0; n < 5; ++n) {
        const std::string& k = keepers[n];
        for (const std::string& call :
             {"UnitCreateAtExactWaypointLocation(272, 3, " + k + ", WP_HIVES_KEEPER_" + std::to_string(n + 1) +
                  ", false, true)",
              "UnitSetLevel(" + k + ", " + level + ")", "UnitFillOutSquad(" + k + ")",
              "UnitBattleGearRemoveBattleGear(" + k + ", 212)", "RegisterUnitKilled(" + k + ")"})
            wake.push_back(call);
    }
    wake.push_back("RegisterEverythingDead(3)");
    EXPECT_THAT(m.CallsOf(at), ::testing::ElementsAreArray(wake));

    // Only the first fissure keeper faces DARK_FISSURE_4 and gets object drop 32. The second faces
    // DARK_FISSURE_1 with no drop; an extra drop call would fail ElementsAre.
    at = m.PlayerNear("WP_FISSURES_TRIGGER", 40);
    const auto fissureKeepers = m.AllMade("UnitCreateAtExactWaypointLocation(272, 5, *", at);
    ASSERT_EQ(fissureKeepers.size(), 2u);
    const std::string& k1 = fissureKeepers[0];
    const std::string& k2 = fissureKeepers[1];
    EXPECT_THAT(m.CallsOf(at),
                ElementsAre("UnitCreateAtExactWaypointLocation(272, 5, " + k1 + ", WP_FISSURES_KEEPER_1, false, true)",
                            "UnitSetLevel(" + k1 + ", " + level + ")", "UnitFillOutSquad(" + k1 + ")",
                            "UnitPlayAnimationLooped(" + k1 + ", 71, -1)",
                            "UnitFaceBuilding(" + k1 + ", DARK_FISSURE_4, false, false)",
                            "UnitSetObjectDrop(" + k1 + ", 32)", "UnitBattleGearRemoveBattleGear(" + k1 + ", 212)",
                            "UnitCreateAtExactWaypointLocation(272, 5, " + k2 + ", WP_FISSURES_KEEPER_2, false, true)",
                            "UnitSetLevel(" + k2 + ", " + level + ")", "UnitFillOutSquad(" + k2 + ")",
                            "UnitPlayAnimationLooped(" + k2 + ", 71, -1)",
                            "UnitFaceBuilding(" + k2 + ", DARK_FISSURE_1, false, false)",
                            "UnitBattleGearRemoveBattleGear(" + k2 + ", 212)"));

    // Disarming the eyebeam statue trap makes the monk's guards. Only their UnitSetLevel lines are
    // kept, and both must carry the level.
    const Calls guards =
        vtest::Matching(m.CallsOf(m.Fire(BSE_TRAP_DISARMED, m.Id("Statue - Eyebeams - Pair 2983"))), "UnitSetLevel(*");
    EXPECT_EQ(guards.size(), 2u);
    EXPECT_THAT(guards, Each(vtest::Line("UnitSetLevel(*, " + level + ")")));

    // The flyers: greeted, the four hives down, rewarded; three seconds
    // after the reward's line the ones the level made join player 0.
    at = m.PlayerNear("WP_ELEMENTAL_ALTAR", 40);
    const auto flyers = m.AllMade("UnitCreateAtExactWaypointLocation(227, 7, *", at);
    // Levels with fewer flyers make fewer, numbered from PTERADON_1 upward, as the expected lines
    // below spell out.
    ASSERT_EQ(flyers.size(), l.flyers);
    Calls made;
    for (std::size_t n = 0; n < flyers.size(); ++n)
        made.push_back("UnitCreateAtExactWaypointLocation(227, 7, " + flyers[n] + ", WP_ELEMENTAL_ALTAR_PTERADON_" +
                       std::to_string(n + 1) + "_SPAWN, false, true)");
    // The UnitCreate* pattern catches every creation call, so this arrival must make the flyers
    // and nothing else.
    EXPECT_THAT(vtest::Matching(m.CallsOf(at), "UnitCreate*"), ::testing::ElementsAreArray(made));
    // The first flyer is seen by player 0 and timer 8 runs. The player then comes within 20 of its
    // target before the first talk, which is awaited as tag 12 from the altar mark.
    m.Fire(BSE_UNIT_IN_LOS, m.IdOf(flyers[0]), 0);
    m.RunTimer(8);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET"), 20);
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(flyers[0]));
    m.AwaitTag(12, at);
    // The four hives are brought below 1 percent, in the order 2, 4, 3, 1, before the second talk
    // gives the reward.
    for (const char* hive : {"KEEPER_HIVE_2", "KEEPER_HIVE_4", "KEEPER_HIVE_3", "KEEPER_HIVE_1"})
        m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id(hive), 1);
    m.AwaitTag(11, m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(flyers[0])));
    // The join waits 3.0 seconds on timer 28. Its calls are the hint, the lore entry, the building
    // type, then one UnitChangePlayer to player 0 per flyer in creation order.
    EXPECT_DOUBLE_EQ(m.TimerDelay(28), 3.0);
    Calls joins = {"AddHint(86)", "AddLoreEntry(70, true)", "EnableBuildingType(32, true)"};
    for (const std::string& flyer : flyers)
        joins.push_back("UnitChangePlayer(" + flyer + ", 0)");
    EXPECT_THAT(m.TimerCalls(28), ::testing::ElementsAreArray(joins));
}

// Columns follow Level's field order: difficulty, name, enemy level, fissure health, turtles,
// flyers, then the tyrant, cube boss and cube sets. The lambda names each test case by its row's
// name.
INSTANTIATE_TEST_SUITE_P(, MarshbornOp3SetupLevels,
                         ::testing::Values(Level{kEasy, "easy", 2, "750", 3, 3, 300, 304, 298},
                                           Level{kNormal, "normal", 3, "", 2, 2, 264, 410, 409},
                                           Level{kHard, "hard", 4, "2000", 1, 1, 301, 305, 299}),
                         [](const ::testing::TestParamInfo<Level>& i) { return std::string(i.param.name); });

// With the host answering FLT_MAX for max health, neither easy nor hard issues any
// BuildingSetMaxHealth. These are the two levels that otherwise scale fissure health.
TEST(MarshbornOp3Setup, AFissureHealthTheHostDoesNotKnowIsLeftAlone)
{
    for (std::uint32_t difficulty : {kEasy, kHard}) {
        Mission m(difficulty);
        m.b.Answer("BuildingGetMaxHealth", Value::F(FLT_MAX));
        m.Setup();
        EXPECT_THAT(m.Since(0), NoLine("BuildingSetMaxHealth(*")) << vtest::DifficultyName(difficulty);
    }
}

// The mark is taken after Setup, so only the calls Abort itself makes are compared, and there must
// be none.
TEST(MarshbornOp3Setup, AbortCallsNothing)
{
    Mission m;
    m.Setup();
    const std::size_t from = m.Mark();
    m.b.Abort();
    EXPECT_TRUE(m.Since(from).empty());
}

// created says whether the start of play must make a champion of this type at
// WP_INTRO_CHAMPION_SPAWN. Types 231 to 234 are made; 137 and 235 are not.
struct Champion {
    std::uint32_t type;
    bool created;
};

void PrintTo(const Champion& c, std::ostream* os)
{
    *os << "champion type " << c.type;
}

class MarshbornOp3StartOfPlay : public ::testing::TestWithParam<Champion> {};

// Whatever the type, the three captains, the objectives, the lore entry, timer 33 at 300 and the
// loss rule must follow in order. The type is stored in the ChampionType word whether or not a
// champion is made.
TEST_P(MarshbornOp3StartOfPlay, CreatesTheChosenChampionOnlyForTheFourClanTypes)
{
    const Champion& c = GetParam();
    Mission m(kNormal, c.type);
    m.Setup();
    // The champion and the captains are looked for among timer 0's calls, run after Setup.
    const Calls calls = m.TimerCalls(0);
    const std::string champion = "UnitCreate(" + std::to_string(c.type) + ", 0, *, WP_INTRO_CHAMPION_SPAWN, false, true)";
    // For types outside the four, no unit of any type may be made at the champion spawn, not only
    // none of the chosen type.
    if (c.created)
        EXPECT_THAT(calls, HasLine(champion));
    else
        EXPECT_THAT(calls, NoLine("UnitCreate(*, 0, *, WP_INTRO_CHAMPION_SPAWN, *"));
    EXPECT_THAT(calls, vtest::ContainsInOrder({"UnitCreate(224, 0, *, WP_INTRO_CAPTAIN_SPAWN_1, false, true)",
                                               "UnitCreate(222, 0, *, WP_INTRO_CAPTAIN_SPAWN_1, false, true)",
                                               "UnitCreate(228, 0, *, WP_INTRO_CAPTAIN_SPAWN_1, false, true)",
                                               "MissionObjectiveEnable(39, -1, -1, true, false)",
                                               "MissionObjectiveEnable(80, -1, WP_BLACK_HEAD_MINIMAP, false, false)",
                                               "MissionObjectiveEnable(79, -1, WP_GREEN_HEAD_MINIMAP, false, false)",
                                               "MissionObjectiveEnable(78, -1, WP_RED_HEAD_MINIMAP, false, false)",
                                               "AddLoreEntry(65, true)", "RegisterCountdownGameTimer(33, 300, -1)",
                                               "RegisterAllUnitsDeadAndNoResourcesForMore(0)"}));
    // The chosen type is kept whatever it is.
    EXPECT_EQ(WordAt(m.SaveBlock(), at::ChampionType), c.type);
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3StartOfPlay,
                         ::testing::Values(Champion{231, true}, Champion{232, true}, Champion{233, true},
                                           Champion{234, true}, Champion{137, false}, Champion{235, false}),
                         [](const ::testing::TestParamInfo<Champion>& i) {
                             return "type" + std::to_string(i.param.type);
                         });

} // namespace
} // namespace m3
