// Marshborn_Op_1's Setup and start of play: the difficulty's choices, the
// taught player, the shuffled baskets and the champion.
#include "Story.h"

#include <algorithm>

using namespace m1;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::NoLine;
using ::testing::ElementsAreArray;

namespace {

struct DifficultyCase {
    std::uint32_t difficulty;
    const char* spawnSet;     // both spawn points 13700 and 13701, "" for none
    const char* set11347;     // "" for none
    std::uint32_t enemyLevel;
};

void PrintTo(const DifficultyCase& c, std::ostream* os)
{
    *os << "difficulty " << c.difficulty;
}

class MarshbornOp1SetupByDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(MarshbornOp1SetupByDifficulty, SpawnPointsAndEnemyLevel)
{
    const DifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    m.Setup();
    const Calls calls = m.Since(0);

    const Calls spawns = vtest::Matching(calls, "UnitSpawnOverride*");
    std::vector<std::string> expected;
    if (*c.set11347)
        expected = {"UnitSpawnOverrideSpawnPointUnitObjectDrop(\"Spawn Point 11347\", 125)",
                    std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 11347\", ") +
                        c.set11347 + ")"};
    else
        expected = {"UnitSpawnOverrideSpawnPointUnitObjectDrop(\"Spawn Point 11347\", 125)"};
    expected.push_back(std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 13700\", ") +
                       c.spawnSet + ")");
    expected.push_back(std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 13701\", ") +
                       c.spawnSet + ")");
    expected.push_back("UnitSpawnOverrideSpawnPointUnitObjectDrop(\"Spawn Point 13700\", 75)");
    expected.push_back("UnitSpawnOverrideSpawnPointUnitObjectDrop(\"Spawn Point 13701\", 37)");
    EXPECT_THAT(spawns, ElementsAreArray(vtest::LinesLike(expected)));

    EXPECT_EQ(m.Saved("Difficulty"), c.difficulty);
    EXPECT_EQ(m.Saved("EnemyLevel"), c.enemyLevel);
    // The rangers of the bridge and the gate's army are at that level.
    // Every enemy is at that level but the skink rogues, at 1 everywhere.
    const std::size_t skinkRogues = c.enemyLevel == 1 ? 0 : 3;
    EXPECT_EQ(CountMatching(calls, "UnitSetLevel(*, " + std::to_string(c.enemyLevel) + ")"),
              CountMatching(calls, "UnitSetLevel(*)") - skinkRogues);
    EXPECT_GE(CountMatching(calls, "UnitSetLevel(*, 1)"), 3u);
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp1SetupByDifficulty,
                         ::testing::Values(DifficultyCase{kEasy, "455", "24", 1}, DifficultyCase{kNormal, "456", "", 2},
                                           DifficultyCase{kHard, "457", "10", 3}),
                         [](const auto& info) { return std::string(vtest::DifficultyName(info.param.difficulty)); });

// The units that only one difficulty has.
TEST(MarshbornOp1Setup, UnitsOfOneDifficultyOnly)
{
    struct Case {
        std::uint32_t difficulty;
        bool secondArcher, thirdShaman, hardConstruct, hardUndeadTrigger;
    };
    for (const Case& c : {Case{kEasy, true, true, false, false}, Case{kNormal, false, false, false, false},
                          Case{kHard, false, false, true, true}}) {
        SCOPED_TRACE(vtest::DifficultyName(c.difficulty));
        Mission m(c.difficulty);
        m.Setup();
        const Calls calls = m.Since(0);
        EXPECT_EQ(CountMatching(calls, "UnitCreate(222, 1, *, WP_FORTIFIED_BRIDGE_ARCHER_2, false, true)"),
                  c.secondArcher ? 1u : 0u);
        EXPECT_EQ(CountMatching(calls, "UnitCreate(228, 1, *, WP_DARROC_SHRINE_SHAMAN_3, false, true)"),
                  c.thirdShaman ? 1u : 0u);
        EXPECT_EQ(CountMatching(calls, "UnitCreate(150, 6, *, WP_GATE_STEELFORGED_3, false, true)"),
                  c.hardConstruct ? 2u : 1u);
        EXPECT_EQ(CountMatching(calls, "RegisterPlayerNearWaypoint(0, WP_HARD_ZOMBIE_SPAWN, 10)"),
                  c.hardUndeadTrigger ? 1u : 0u);
        const Bytes block = m.SaveBlock();
        EXPECT_EQ(m1test::Get(block, "GateConstructHard") == kNone, !c.hardConstruct);
        EXPECT_EQ(m1test::Get(block, "BridgeArcher2") != 0, c.secondArcher);
        EXPECT_EQ(m1test::Get(block, "ShrineShamans", 1) != 0, c.thirdShaman);
        // The gate defenders: twelve, the hard construct thirteenth on hard.
        EXPECT_EQ(m1test::Get(block, "GateDefenders", 12) != 0, c.hardConstruct);
        for (std::uint32_t i = 13; i < 16; ++i)
            EXPECT_EQ(m1test::Get(block, "GateDefenders", i), 0u);
    }
}

// Setup loads the speaking actors before it looks the map up; the archers
// and rangers of the bridge start at a quarter of their health.
TEST(MarshbornOp1Setup, ActorsBeforeTheLookUpsAndTheBridgesWounded)
{
    for (std::uint32_t d : {kEasy, kNormal}) {
        SCOPED_TRACE(vtest::DifficultyName(d));
        Mission m(d);
        m.Setup();
        const Calls calls = m.Since(0);
        EXPECT_THAT(calls, vtest::ContainsInOrder({"DialogueEnableSpeech()", "DialogueEnableSubtitles()",
                                                   "DialogueLoadActor(25)", "DialogueLoadActor(36)",
                                                   "GetMapWaypointID(\"WP_INTRO_INVADERS_WOWEN_SPAWN\", *",
                                                   "GetObjectID(\"DARROC_TIKI_TORCH_1\", *"}));
        EXPECT_THAT(calls, HasLine("UnitSetHealth(" + m.SavedName("BridgeArcher1") + ", 25)"));
        EXPECT_EQ(CountMatching(calls, "UnitSetHealth(" + m.SavedName("BridgeArcher2") + ", 25)"), d == kEasy ? 1u : 0u);
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_THAT(calls, HasLine("UnitSetHealth(" + m.SavedName("BridgeRangers", i) + ", 25)"));
    }
}

// A player who won the first campaign's first mission is spared the lessons.
TEST(MarshbornOp1Setup, TaughtPlayerStartsWithTheLessonFlagsSet)
{
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "first campaign won" : "first campaign not won");
        Mission m(kNormal, 231, kTick, won);
        m.Start();
        EXPECT_THAT(m.Since(0), HasLine("HasMissionBeenCompleted(0)"));
        const Bytes block = m.SaveBlock();
        for (const char* flag : {"SelectHintDone", "MoveHintDone", "PickupHintDone", "TrainHintDone", "CombatHintDone"})
            EXPECT_EQ(m1test::Get(block, flag), won ? 1u : 0u) << flag;
        EXPECT_EQ(m1test::Get(block, "ZerthHintDone"), 1u);
        // Hint 108 at 10 s only for the untaught; hint 14 at 30 s likewise.
        EXPECT_EQ(CountMatching(m.TimerCalls(7), "AddHint(108)"), won ? 0u : 1u);
        EXPECT_EQ(CountMatching(m.TimerCalls(3), "AddHint(14)"), won ? 0u : 1u);
    }
}

// The baskets: a permutation of the eight contents, drawn from the tick count.
TEST(MarshbornOp1Setup, BasketContentsArePermutationDrawnFromTheTickCount)
{
    for (std::uint32_t tick : {1u, 4242u, 987654321u}) {
        SCOPED_TRACE(tick);
        Mission m(kNormal, 231, tick);
        m.Setup();
        const Bytes block = m.SaveBlock();
        EXPECT_EQ(m1test::CountOf(block, "FeudBasketContents"), 8u);
        std::vector<std::uint32_t> contents;
        for (std::uint32_t n = 0; n < 8; ++n)
            contents.push_back(m1test::Get(block, "FeudBasketContents", n));
        EXPECT_EQ(contents, BasketContents(tick));
        std::vector<std::uint32_t> sorted = contents;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

// The start of play by the chosen champion: the champion and its spell trigger.
TEST(MarshbornOp1Setup, ChampionAndItsSpellTriggerByType)
{
    struct Case {
        std::uint32_t type;
        const char* spell; // "" for no trigger
    };
    for (const Case& c : {Case{231, "261"}, Case{232, "17"}, Case{233, "257"}, Case{234, "252"}, Case{137, ""},
                          Case{235, ""}}) {
        SCOPED_TRACE(c.type);
        Mission m(kNormal, c.type);
        m.Start();
        const Calls calls = m.Since(0);
        if (*c.spell) {
            const std::string champion = m.SavedName("ChampionID");
            EXPECT_THAT(calls, HasLine("UnitCreate(" + std::to_string(c.type) + ", 0, " + champion +
                                       ", WP_INTRO_CHAMP_SPAWN, false, true)"));
            EXPECT_THAT(calls, HasLine("RegisterUnitSpellUsagePointsAbovePercentage(" + champion + ", " + c.spell +
                                       ", 50)"));
        } else {
            EXPECT_EQ(m.Saved("ChampionID"), kNone);
            EXPECT_THAT(calls, NoLine("UnitCreate(*, 0, *, WP_INTRO_CHAMP_SPAWN, *)"));
            EXPECT_THAT(calls, NoLine("RegisterUnitSpellUsagePointsAbovePercentage(*)"));
        }
        // The resources topped up after the opening, the main goal given.
        EXPECT_THAT(calls, vtest::ContainsInOrder({"ResourceSetZerths(0, 200)", "ResourceSetSecondaryResource(0, 200)",
                                                   "ResourceSetSecondaryResource(0, 200)", "ResourceAddZerths(0, 200)",
                                                   "MissionObjectiveEnable(59, -1, -1, true, false)"}));
    }
}

// The opening hides the side areas' units and shows them again; the easy-only
// shaman's slot holds no unit on normal and hard and is skipped.
TEST(MarshbornOp1Setup, OpeningHidesOnlyUnitsThatExist)
{
    for (std::uint32_t d : {kEasy, kNormal, kHard}) {
        SCOPED_TRACE(vtest::DifficultyName(d));
        Mission m(d);
        m.Start();
        const Calls calls = m.Since(0);
        const std::size_t units = d == kEasy ? 11 : 10;
        EXPECT_EQ(CountMatching(calls, "UnitHide(*, true, false)"), units + 1 /* the mummy */);
        EXPECT_EQ(CountMatching(calls, "UnitHide(*, false, false)"), units);
        EXPECT_THAT(calls, NoLine("UnitHide(0, *)"));
        // The shrine after the opening is the one of type 980.
        EXPECT_EQ(m.ResultOf("ObjectReplaceObject(*, 980, 0, false)"), m.SavedName("ShrineObject"));
    }
}

} // namespace
