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

struct Level {
    std::uint32_t difficulty;
    const char* name;
    std::uint32_t enemyLevel;
    const char* fissureHealth; // BuildingSetMaxHealth's value for a fissure of 1000, "" for none
    std::size_t turtles, flyers;
};

void PrintTo(const Level& l, std::ostream* os)
{
    *os << l.name;
}

class MarshbornOp3SetupLevels : public ::testing::TestWithParam<Level> {};

TEST_P(MarshbornOp3SetupLevels, GarrisonsFissuresTurtlesAndFlyersFollowTheLevel)
{
    const Level& l = GetParam();
    Mission m(l.difficulty);
    m.b.Answer("BuildingGetMaxHealth", Value::F(1000.0f));
    m.Setup();
    const Calls calls = m.Since(0);

    // The marsh and cliff garrisons and the two burning magi carry the level.
    const Calls levels = vtest::Matching(calls, "UnitSetLevel(*");
    ASSERT_EQ(levels.size(), 3u + 3u + 3u + 2u + 2u + 2u + 2u /*turtle guards*/);
    for (const std::string& line : levels)
        EXPECT_EQ(vtest::ArgOf(line, 1), std::to_string(l.enemyLevel)) << line;

    const Calls health = vtest::Matching(calls, "BuildingSetMaxHealth(*");
    if (*l.fissureHealth == '\0') {
        EXPECT_TRUE(health.empty());
    } else {
        EXPECT_THAT(health, ElementsAre("BuildingSetMaxHealth(DARK_FISSURE_2, " + std::string(l.fissureHealth) + ")",
                                        "BuildingSetMaxHealth(DARK_FISSURE_4, " + std::string(l.fissureHealth) + ")",
                                        "BuildingSetMaxHealth(DARK_FISSURE_3, " + std::string(l.fissureHealth) + ")",
                                        "BuildingSetMaxHealth(DARK_FISSURE_1, " + std::string(l.fissureHealth) + ")"));
    }
    EXPECT_EQ(vtest::CountMatching(calls, "UnitCreate(230, 4, *"), l.turtles);
    // The player's resources are the same on every level.
    EXPECT_THAT(calls, HasLine("ResourceSetZerths(0, 1200)"));
    EXPECT_THAT(calls, HasLine("ResourceSetSecondaryResource(0, 900)"));

    m.RunTimer(0);
    const std::size_t from = m.PlayerNear("WP_ELEMENTAL_ALTAR", 40);
    EXPECT_EQ(vtest::CountMatching(m.Since(from), "UnitCreateAtExactWaypointLocation(227, 7, *"), l.flyers);
    EXPECT_EQ(vtest::CountMatching(m.Since(from), "UnitStandGround(*, false, false)"), l.flyers - 1);
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3SetupLevels,
                         ::testing::Values(Level{kEasy, "easy", 2, "750", 3, 3}, Level{kNormal, "normal", 3, "", 2, 2},
                                           Level{kHard, "hard", 4, "2000", 1, 1}),
                         [](const ::testing::TestParamInfo<Level>& i) { return std::string(i.param.name); });

TEST(MarshbornOp3Setup, AFissureHealthTheHostDoesNotKnowIsLeftAlone)
{
    for (std::uint32_t difficulty : {kEasy, kHard}) {
        Mission m(difficulty);
        m.b.Answer("BuildingGetMaxHealth", Value::F(FLT_MAX));
        m.Setup();
        EXPECT_THAT(m.Since(0), NoLine("BuildingSetMaxHealth(*")) << vtest::DifficultyName(difficulty);
    }
}

TEST(MarshbornOp3Setup, AbortCallsNothing)
{
    Mission m;
    m.Setup();
    const std::size_t from = m.Mark();
    m.b.Abort();
    EXPECT_TRUE(m.Since(from).empty());
}

struct Champion {
    std::uint32_t type;
    bool created;
};

void PrintTo(const Champion& c, std::ostream* os)
{
    *os << "champion type " << c.type;
}

class MarshbornOp3StartOfPlay : public ::testing::TestWithParam<Champion> {};

TEST_P(MarshbornOp3StartOfPlay, CreatesTheChosenChampionOnlyForTheFourClanTypes)
{
    const Champion& c = GetParam();
    Mission m(kNormal, c.type);
    m.Setup();
    const Calls calls = m.TimerCalls(0);
    const std::string champion = "UnitCreate(" + std::to_string(c.type) + ", 0, *, WP_INTRO_CHAMPION_SPAWN, false, true)";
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
