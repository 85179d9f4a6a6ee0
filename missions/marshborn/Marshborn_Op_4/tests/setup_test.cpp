// Marshborn_Op_4: Setup by difficulty (sets A to F, the boss, the mini
// spiders, the spirits), the order of its steps, the base buildings, and
// the opening's tidy-up when skipped.
#include "Story.h"

#include <algorithm>
#include <iterator>

using namespace m4;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// One row per difficulty. Fields a to f are the override sets Setup gives to groups of spawn
// points, matched by kind as listed in the test below. Fields weak and strong are the sets the
// five free spirits get.
struct SetupCase {
    const char* name;
    std::uint32_t difficulty;
    unsigned a, b, c, d, e, f;
    int boss;           // -1: no call
    unsigned weak, strong; // the spirits' sets
};
// Lets gtest print a case by its name, such as "Hard", rather than as raw struct bytes, so failing
// output and test names show the level.
void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture has no state; each instance builds its own Mission from the SetupCase it is given.
class MarshbornOp4SetupByDifficulty : public testing::TestWithParam<SetupCase> {};

TEST_P(MarshbornOp4SetupByDifficulty, AppliesTheSetsOfItsLevel)
{
    const SetupCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    // CallsSince(0) takes every host call since the mission was built, so calls made during Start
    // count as well as Setup's.
    const Calls calls = m.CallsSince(0);
    // Builds the exact log line for a spawn-point override, with the spawn point name quoted, so
    // it can be compared text for text.
    auto spawn = [](const char* name, unsigned set) {
        return std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"") + name + "\", " +
               std::to_string(set) + ")";
    };
    // The expected order is a's four points, b's fifteen points and then its eight mini spiders,
    // c's two, d's one, e's two and f's two. That makes 34 lines, and ElementsAreArray fails on
    // any missing, extra or reordered override.
    std::vector<std::string> expected;
    for (const char* s : {"Spawn Point 8007", "Spawn Point 8008", "Spawn Point 8013", "Spawn Point 8014"})
        expected.push_back(spawn(s, c.a));
    for (const char* s : {"SPIDER_SPAWN_1", "SPIDER_SPAWN_2", "SPIDER_SPAWN_3", "SPIDER_GUARD_1", "SPIDER_GUARD_2",
                          "SPIDER_GUARD_3", "Spawn Point 5897", "Spawn Point 5898", "Spawn Point 5903",
                          "Spawn Point 5904", "Spawn Point 5914", "Spawn Point 5915", "Spawn Point 5916",
                          "Spawn Point 6071", "Spawn Point 6072"})
        expected.push_back(spawn(s, c.b));
    // The mini spiders are units, not spawn points, so each one, Mini Spider 0 to 7, gets b's set
    // through UnitSetOverrideParameters.
    for (int i = 0; i < 8; ++i)
        expected.push_back("UnitSetOverrideParameters(Mini Spider " + std::to_string(i) + ", " + std::to_string(c.b) + ")");
    for (const char* s : {"VAMP_FIGHTER_SPAWN_1", "VAMP_FIGHTER_SPAWN_2"})
        expected.push_back(spawn(s, c.c));
    expected.push_back(spawn("VAMP_WIZARD_SPAWN_1", c.d));
    for (const char* s : {"ZOMBIE_SPAWN_1", "ZOMBIE_SPAWN_2"})
        expected.push_back(spawn(s, c.e));
    for (const char* s : {"ZOMBIE_HALF_SPAWN_1", "ZOMBIE_HALF_SPAWN_2"})
        expected.push_back(spawn(s, c.f));
    // Only the two override call shapes are kept, so any other calls between them do not disturb
    // the exact-sequence match.
    Calls sets;
    for (const std::string& call : calls)
        if (vtest::LineMatches(call, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(*") ||
            vtest::LineMatches(call, "UnitSetOverrideParameters(Mini Spider *"))
            sets.push_back(call);
    EXPECT_THAT(sets, ElementsAreArray(LinesLike(expected)));

    // A negative boss value means no UNIT_BOSS override may appear at all. Otherwise exactly one
    // call with that set must appear, so a second call with the same set also fails.
    if (c.boss < 0)
        EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(UNIT_BOSS, *"));
    else
        EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(UNIT_BOSS, " + std::to_string(c.boss) + ")"), 1u);

    Calls spirits;
    for (const std::string& call : calls)
        if (vtest::LineMatches(call, "UnitSetOverrideParameters(FREE_SPIRIT_*"))
            spirits.push_back(call);
    // Spirits 1, 2 and 5 take the weak set, and 3 and 4 take the strong one. For Normal the
    // sequence is 416, 416, 413, 413, 416.
    const std::string w = std::to_string(c.weak), s = std::to_string(c.strong);
    EXPECT_THAT(spirits, ElementsAreArray(LinesLike({"UnitSetOverrideParameters(FREE_SPIRIT_1, " + w + ")",
                                                     "UnitSetOverrideParameters(FREE_SPIRIT_2, " + w + ")",
                                                     "UnitSetOverrideParameters(FREE_SPIRIT_3, " + s + ")",
                                                     "UnitSetOverrideParameters(FREE_SPIRIT_4, " + s + ")",
                                                     "UnitSetOverrideParameters(FREE_SPIRIT_5, " + w + ")"})));
}

// The Seven row checks a level outside the three known ones: every spawn set and both spirit sets
// equal Easy's (a=524, weak 226, strong 228), but the boss gets no override.
INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4SetupByDifficulty,
                         testing::Values(SetupCase{"Easy", kEasy, 524, 236, 240, 238, 244, 245, 234, 226, 228},
                                         SetupCase{"Normal", kNormal, 525, 419, 421, 420, 423, 422, 418, 416, 413},
                                         SetupCase{"Hard", kHard, 526, 237, 241, 239, 246, 247, 235, 227, 229},
                                         SetupCase{"Seven", 7, 524, 236, 240, 238, 244, 245, -1, 226, 228}),
                         [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp4Setup, StepsComeInTheirOrder)
{
    Mission m;
    // The mark is taken after construction, so only calls made by Setup itself are checked.
    const std::size_t mark = m.Mark();
    m.Setup();
    const Calls calls = m.CallsSince(mark);
    const std::string giver = m.Name(m.QuestGiver());
    // ContainsInOrder checks a subsequence, so calls between these entries pass. Dropping any
    // listed call, or swapping two of them, fails the test.
    EXPECT_THAT(calls,
                ContainsInOrder({"EnableCheckForEndGame(false)", "FadeScreen(0, 0, 0, 1, 0)", "GetDifficultyLevel()",
                                 "GetMapWaypointID(\"WP_GAME_CAMERA\")", "GetObjectID(\"OBJECT_ALLIANCE_BASE\")",
                                 "GetObjectID(\"OBJECT_LIZARD_BASE\")", "GetObjectID(\"OBJECT_DUSKBORN_BASE\")",
                                 "ObjectPlayAnimation(BLOOD_QUEEN_TOMB, 30, -1, false)",
                                 "ObjectStartCrossFade(OBJECT_GREAT_TREE, 10000, 1)",
                                 "ObjectStartCrossFade(SHRINE_OF_NATURE, 1000, 1)", "GetUnitSpawn(\"SPIDER_GUARD\")",
                                 "UnitCreate(165, 3, " + giver + ", WP_GREATHAWK, false, true)",
                                 "UnitStandGround(" + giver + ", false, false)",
                                 "SoundPlaySoundAtWaypoint(496, WP_GREATHAWK, -1, 0, -1, false)",
                                 "UnitStandGround(UNIT_BOSS, false, false)",
                                 "RegisterUnitKilled(UNIT_BOSS)", "RegisterPlayerNearWaypoint(0, WP_GREATHAWK, 10)",
                                 "UnitSetNPCDialogueState(" + giver + ", 1)", "RegisterDialogueWithNPC(" + giver + ")",
                                 "DialogueEnableSpeech()", "DialogueLoadActor(44)", "DialogueLoadActor(8)",
                                 "RegisterCountdownGameTimer(17, 300, -1)",
                                 "RegisterPlayerNearWaypoint(0, WP_RITUAL_TRIGGER, 20)",
                                 "RegisterUnitSpawnTriggered(SPIDER_GUARD)", "EnableBuildingType(30, true)",
                                 "EnableUnitType(202, true)", "EnableBuildingType(11, false)",
                                 "EnableBuildingType(39, false)",
                                 "PlaceTownGridBuilding(OBJECT_DUSKBORN_BASE, \"J_Grid_Location_01\", 35)",
                                 "PlaceTownGridBuilding(OBJECT_ALLIANCE_BASE, \"J_Grid_Location_13\", 2)",
                                 "ResourceSetZerths(0, 1250)", "ResourceSetSecondaryResource(0, 1050)",
                                 "SetMissionType(21)", "RegisterCountdownGameTimer(0, 0.1, -1)", "SetScriptStatus(-1)",
                                 "EnableFogOfWar()", "EnableShroud(true)", "SetPlayerTechLevel(0, 1)",
                                 "EnableUnitType(0, 235, false)", "EnableUnitType(2, 151, false)",
                                 "EnableAIPlayer(3, false)", "EnableAIJumpLinkUsage(1, false)",
                                 "AISetRegenerationRateZerths(1, 1)", "AISetRenegerationRateGold(1, 1)",
                                 "EnableAIGatherGold(1, false)", "EnableAIGatherZerths(1, false)",
                                 "EnableUnitType(1, 210, false)",
                                 "PlaceTownGridBuilding(OBJECT_DUSKBORN_BASE, \"J_Grid_Location_08\", 38)",
                                 "PlaceTownGridBuilding(OBJECT_DUSKBORN_BASE, \"J_Grid_Location_16\", 47)",
                                 "EnableAIJumpLinkUsage(2, false)", "EnableAIGatherZerths(2, false)",
                                 "PlaceTownGridBuilding(OBJECT_ALLIANCE_BASE, \"J_Grid_Location_08\", 10)",
                                 "PlaceTownGridBuilding(OBJECT_ALLIANCE_BASE, \"J_Grid_Location_16\", 30)",
                                 "EnableAIJumpLinkUsage(4, false)", "EnableAIGatherGold(4, false)",
                                 "EnableAIGatherZerths(4, false)",
                                 "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 8007\", *",
                                 "PlayerSetNameByTextEntry(1, 3944)", "PlayerSetNameByTextEntry(2, 3942)",
                                 "PlayerSetNameByTextEntry(3, 3943)", "PlayerSetNameByTextEntry(4, 3944)",
                                 "PlayerSetNameByTextEntry(5, 3943)"}));
    // Locations 08 and 11 of each base are placed twice: nine, then five.
    EXPECT_EQ(CountMatching(calls, "PlaceTownGridBuilding(OBJECT_DUSKBORN_BASE, *"), 14u);
    // With locations 08 and 16 for each base listed in the order above, these totals also catch a
    // placement that is added or dropped elsewhere.
    EXPECT_EQ(CountMatching(calls, "PlaceTownGridBuilding(OBJECT_ALLIANCE_BASE, *"), 14u);
    // The ninth glade plant keeps its green at start.
    EXPECT_THAT(calls, NoLine("ObjectStartCrossFade(GLADE_PLANT_09, *"));
    // There are 47 glade plants and 46 fades, because plant 09 is left out. The 15 disabled glade
    // effects are the 3 named ones, 8 mists and 4 mushroom lights.
    EXPECT_EQ(CountMatching(calls, "ObjectStartCrossFade(GLADE_PLANT_*, 1000, 1)"), 46u);
    EXPECT_EQ(CountMatching(calls, "EffectEnableEffect(GLADE_*, false)"), 15u);
    EXPECT_THAT(calls, NoLine("UnitPlay*")) << "Setup plays nothing";
}

// The game's levels when the opening begins: distinct, so that a swap of
// two of them shows in what the mission gives back.
constexpr float kGameLevels[4] = {0.75f, 0.5f, 0.25f, 0.125f};

// The opening is run both ways to show that only the skip adds the scene drake's deletion. Every
// other step is the same either way.
TEST(MarshbornOp4Setup, SkippedOpeningDeletesItsSceneDrakeBeforeTheRest)
{
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "played");
        Mission m;
        // The game's sound levels are seeded in the host before Setup, so every restore call must
        // repeat them in this order.
        std::copy(std::begin(kGameLevels), std::end(kGameLevels), vhost::Settings(m.b).soundLevels);
        m.Setup();
        // The skip answer is set before timer 0 runs, because the opening asks the host for it
        // while it runs.
        m.b.Answer("CinematicIsCinematicBeingSkipped", Value::B(skipped));
        const Calls opening = m.TimerCalls(0);
        // The scene drake is the unit that UnitCreate(84, 5, ...) named in its second argument.
        const std::uint32_t drake = m.CreatedBy("UnitCreate(84, 5, *", 2);
        const std::string name = m.Name(drake);
        EXPECT_THAT(opening, HasLine("UnitKill(" + name + ")"));
        EXPECT_EQ(CountMatching(opening, "UnitDelete(" + name + ")"), skipped ? 1u : 0u)
            << "the deletion step lists the other scene units only";
        // The expected deletions are 1 + 4 + 1 + 8 = 14 when the opening is played, and 15 when it
        // is skipped because of the extra drake deletion.
        EXPECT_EQ(CountMatching(opening, "UnitDelete(*"), (skipped ? 1u : 0u) + 1 + 4 + 1 + 8);
        // The restore passes the seeded levels 0.75, 0.5, 0.25 and 0.125, then 3. A swap of any
        // two levels would show in this line.
        EXPECT_THAT(opening, ContainsInOrder({"MusicSetMusicPlayList(false, 14, 0, 2, 3, 4, 5, 13, 6, -1, -1)",
                                              "SoundPlaySoundAtWaypoint(2002, WP_OPENING_CINE_BLACKCLAW_TARGET, -1, 2, -1, false)",
                                              "CinematicEnd(2.5, false)",
                                              "RegisterCountdownGameTimer(3, 0.01, -1)",
                                              "GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0)",
                                              "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)",
                                              "MissionObjectiveEnable(201, -1, -1, true, false)"}));
        // The skirmish is heard at 40 % of the game's effect volume, then at
        // the full level again.
        EXPECT_THAT(opening, ContainsInOrder({"SoundSetSoundEffectSystemVolume(0.2)",
                                              "SoundSetSoundEffectSystemVolume(0.5)"}));
        // Timer 1 must make exactly this one call and nothing else.
        EXPECT_EQ(m.TimerCalls(1), Calls{"CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)"});
    }
}

// Setup registers timer 17 with 300 seconds. Running it must wake AI players 1 and 2, each given
// 1500 zerths and a gold regeneration rate of 0.5.
TEST(MarshbornOp4Setup, EnemyWakesAfterFiveMinutes)
{
    Mission m;
    m.Start();
    const Calls calls = m.TimerCalls(17);
    EXPECT_THAT(calls, ContainsInOrder({"EnableAIManager(true)", "EnableStandardAIForAllPlayers(false)",
                                        "EnableAIPlayer(1, true)", "EnableAIJumpLinkUsage(1, false)",
                                        "ResourceAddZerths(1, 1500)", "AISetRenegerationRateGold(1, 0.5)",
                                        "EnableAIPlayer(2, true)", "EnableAIPickingUpItems(2, false)",
                                        "ResourceAddZerths(2, 1500)", "AISetRenegerationRateGold(2, 0.5)"}));
    // Only player 1's jump links are turned off here, so a second EnableAIJumpLinkUsage call, for
    // any player, fails the count.
    EXPECT_EQ(CountMatching(calls, "EnableAIJumpLinkUsage(*"), 1u) << "player 2 keeps its jump links";
}

} // namespace
