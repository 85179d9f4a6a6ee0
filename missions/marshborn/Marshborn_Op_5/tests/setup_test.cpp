// Marshborn_Op_5: Setup by difficulty (spawn overrides, underworld
// minotaurs, golems, the crypt's lord), the build list after the look-ups,
// and the start of play.
#include "Story.h"

using namespace m5;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// One row per difficulty: the override set Setup should give each group of spawn points, the
// common and strong minotaur sets, the set for both golems and the crypt's lord's set.
struct SetupCase {
    const char* name;
    std::uint32_t difficulty;
    std::uint32_t spawnA, spawnB, spawnC, spawnD, spawnE; // kNone: no override at all
    std::uint32_t minotaurs, strongMinotaurs, golems, lord;
};

// The Outside row uses difficulty 7, which is none of the three levels. It expects no spawn,
// minotaur or golem override at all, yet the lord still takes set 83, the same as the Normal row.
const SetupCase kSetupCases[] = {
    {"Easy", kEasy, 176, 174, 172, 159, 527, 162, 479, 161, 100},
    {"Normal", kNormal, 433, 432, 431, 428, 528, 434, 480, 435, 83},
    {"Hard", kHard, 177, 175, 173, 168, 529, 171, 481, 170, 101},
    {"Outside", 7, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 83},
};

// Lets gtest name a failing case by its row name instead of dumping the struct's bytes.
void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5Setup : public testing::TestWithParam<SetupCase> {};

// Builds the exact call text expected for one spawn point; e.g. SpawnLine(4727, 176) yields
// UnitSpawnOverrideSpawnPointUnitOverrideParameters("Spawn Point 4727", 176).
std::string SpawnLine(int point, std::uint32_t set)
{
    return "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point " + std::to_string(point) + "\", " +
           std::to_string(set) + ")";
}

TEST_P(MarshbornOp5Setup, OverridesFollowTheDifficulty)
{
    const SetupCase& c = GetParam();
    Mission m(c.difficulty);
    m.Setup();
    // Starting from call 0 covers everything Setup recorded.
    const Calls calls = m.CallsSince(0);

    // Spawn points in the order of the table's rows as Setup walks them.
    const int order[] = {4727, 4728, 4729, 4730, 4731, 4732, 4733, 4734, 4735, 5309, 5310, 5311, 5312, 5313, 5314,
                         5315, 5316, 5317, 5318, 7067, 7066, 7075, 7077, 7076, 7081, 7079, 7080, 7087, 7088};
    // Maps a spawn point to its group's set: the lists are tried as A, B, D, E, and any point in
    // none of them takes spawnC. On Easy, 4729 is in no list and expects 172, while 7087 expects
    // 527.
    auto rowOf = [&c](int p) {
        for (int a : {4727, 4730, 4731, 4732, 4733, 5311, 5312, 5314, 5316, 7076, 7081, 7079, 7080})
            if (p == a)
                return c.spawnA;
        for (int b : {4728, 4735})
            if (p == b)
                return c.spawnB;
        for (int d : {5313, 5315, 7075, 7077})
            if (p == d)
                return c.spawnD;
        for (int e : {7087, 7088})
            if (p == e)
                return c.spawnE;
        return c.spawnC;
    };
    // Only spawnA is tested for kNone because the Outside row is the one row with kNone, and it
    // has kNone in every override field.
    if (c.spawnA == kNone) {
        EXPECT_THAT(calls, NoLine("UnitSpawnOverrideSpawnPointUnitOverrideParameters(*"));
        EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(Unit#1, *"));
        EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(Unit#13, *"));
    } else {
        std::vector<std::string> expected;
        for (int p : order)
            expected.push_back(SpawnLine(p, rowOf(p)));
        // Keeps only the spawn-override calls, using rfind at position 0 as a prefix test.
        // EXPECT_EQ then compares whole sequences, so a missing, extra or reordered call fails,
        // unlike ContainsInOrder.
        std::vector<std::string> got;
        for (const std::string& line : calls)
            if (line.rfind("UnitSpawnOverride", 0) == 0)
                got.push_back(line);
        EXPECT_EQ(got, expected);
        // Every minotaur gets the common set; 4, 6 and 8 end with the strong one.
        const std::string common = std::to_string(c.minotaurs);
        const std::string strong = std::to_string(c.strongMinotaurs);
        std::vector<std::string> minotaurs;
        // Units #1 to #12 each take the common set first. Because ContainsInOrder keeps order, the
        // strong sets for 4, 6 and 8 must come after all twelve common calls.
        for (int n = 1; n <= 12; ++n)
            minotaurs.push_back("UnitSetOverrideParameters(Unit#" + std::to_string(n) + ", " + common + ")");
        for (int n : {4, 6, 8})
            minotaurs.push_back("UnitSetOverrideParameters(Unit#" + std::to_string(n) + ", " + strong + ")");
        EXPECT_THAT(calls, ContainsInOrder(minotaurs));
        EXPECT_THAT(calls, ContainsInOrder({"UnitSetOverrideParameters(Unit#13, " + std::to_string(c.golems) + ")",
                                            "UnitSetOverrideParameters(Unit#14, " + std::to_string(c.golems) + ")"}));
    }
    // The lord, Unit#15, is created at scale 1.5 before its override is applied. This is checked
    // on every row, Outside included.
    EXPECT_THAT(calls, ContainsInOrder({"UnitCreateWithScale(85, 6, Unit#15, WP_ZOMBIE_LORD, (1.5, 1.5, 1.5), false, true)",
                                        "UnitSetOverrideParameters(Unit#15, " + std::to_string(c.lord) + ")"}));
    // The two golems stand asleep, facing the same way, out of reach.
    for (const char* golem : {"Unit#13", "Unit#14"}) {
        const std::string g = golem;
        // Unit#13 stands at the first golem waypoint and Unit#14 at the second.
        const std::string spot = g == "Unit#13" ? "WP_ZERTH_GOLEM_01" : "WP_ZERTH_GOLEM_02";
        EXPECT_THAT(calls, ContainsInOrder({"UnitCreate(22, 7, " + g + ", " + spot + ", false, true)",
                                            "UnitPlayAnimation(" + g + ", 83, -1, false)",
                                            "UnitFaceWaypoint(" + g + ", WP_ZERTH_GOLEM_FACE, false, false)",
                                            "UnitSetNonInteractable(" + g + ", true)"}));
    }
}

// The name generator makes each instance end in its row name, e.g. .../Easy.
INSTANTIATE_TEST_SUITE_P(Difficulties, MarshbornOp5Setup, testing::ValuesIn(kSetupCases),
                         [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

// Checks relative order only, since other calls may fall between the listed ones. The look-ups
// (difficulty, waypoints, objects) precede the trigger registrations, and building and resource
// setup follow. "EnableBuildingType(*" matches the first building call, so EnableBuildingType(39,
// false) must be a later one.
TEST(MarshbornOp5SetupOrder, BuildListFollowsTheLookUpsAndTriggersThenResources)
{
    // A default-constructed Mission is used, so the order must hold whatever difficulty that
    // implies.
    Mission m;
    m.Setup();
    EXPECT_THAT(m.CallsSince(0),
                ContainsInOrder({"CameraEnableDistanceFog(false)", "ZerthFallEnableZerthReplenish(true)",
                                 "EnableCheckForEndGame(false)", "FadeScreen(0, 0, 0, 1, 0)", "GetDifficultyLevel()",
                                 "GetMapWaypointID(\"WP_DARROC_SPAWN\"*", "GetObjectID(\"OBJECT_VORM_LORE\"*",
                                 "DialogueEnableSpeech()", "RegisterObjectContextAction(OBJECT_VORM_LORE, 46)",
                                 "RegisterPlayerNearWaypoint(0, WP_ILLITHID_LORE_TRIGGER, 15)",
                                 "EnableBuildingType(*", "ResourceSetZerths(0, 500)",
                                 "ResourceSetSecondaryResource(0, 400)", "ResourceSetZerths(1, 300)",
                                 "ResourceSetSecondaryResource(1, 200)", "SetMissionType(22)",
                                 "RegisterCountdownGameTimer(0, 0.1, -1)", "SetScriptStatus(-1)", "EnableFogOfWar()",
                                 "EnableShroud(true)", "SetPlayerTechLevel(0, 1)", "EnableBuildingType(39, false)",
                                 "EnableAIManager(false)", "EnableAIArmageddon(1, false)",
                                 "AISetRenegerationRateGold(1, 0)", "SetRoadblockPassability(0, false)",
                                 "PlayerSetNameByTextEntry(1, 3944)", "PlayerSetNameByTextEntry(5, 3943)",
                                 "PlayerSetNameByTextEntry(7, 3943)"}));
}

// A chosen champion type and whether timer 0 should create it at WP_CHAMPION. Types 231 and 234
// are created while 230 and 235 are not, so the cases probe both edges of the accepted range.
struct ChampionCase {
    const char* name;
    std::uint32_t type;
    bool created;
};

void PrintTo(const ChampionCase& c, std::ostream* os)
{
    *os << c.name << " (type " << c.type << ")";
}

class MarshbornOp5Champion : public testing::TestWithParam<ChampionCase> {};

TEST_P(MarshbornOp5Champion, HeroAndObjectivesWhateverTheChampion)
{
    const ChampionCase& c = GetParam();
    Mission m(kNormal, c.type);
    m.Setup();
    // The champion and objectives come from timer 0's calls, not from Setup's own body.
    const Calls calls = m.TimerCalls(0);
    if (c.created)
        EXPECT_THAT(calls, HasLine("UnitCreate(" + std::to_string(c.type) + ", 0, *, WP_CHAMPION, false, true)"));
    else
        EXPECT_THAT(calls, NoLine("UnitCreate(" + std::to_string(c.type) + ", 0, *"));
    // Whatever the champion type, unit type 4 is still created at WP_CHAMPION after the selected
    // type is queried. The objectives are then enabled in this order: 101 and 204 with their
    // fourth argument true, 102 and 104 with false.
    EXPECT_THAT(calls, ContainsInOrder({"SelectChampion(0)", "EnableAIManager(true)", "PlayerGetSelectedChampionType(0)*",
                                        "UnitCreate(4, 0, *, WP_CHAMPION, false, true)",
                                        "MissionObjectiveEnable(101, -1, -1, true, false)",
                                        "MissionObjectiveEnable(102, 0, -1, false, false)",
                                        "MissionObjectiveEnable(104, 0, -1, false, false)",
                                        "MissionObjectiveEnable(204, -1, -1, true, false)"}));
}

// Named First, Last, Below and Above, so a failing edge shows in the test name.
INSTANTIATE_TEST_SUITE_P(Types, MarshbornOp5Champion,
                         testing::Values(ChampionCase{"First", 231, true}, ChampionCase{"Last", 234, true},
                                         ChampionCase{"Below", 230, false}, ChampionCase{"Above", 235, false}),
                         [](const testing::TestParamInfo<ChampionCase>& info) { return std::string(info.param.name); });

} // namespace
