// Marshborn_Op_2: Setup by difficulty, the build list, the start of play
// by champion type, and the mission's own Skip.
#include "Story.h"
#include <algorithm>
#include <iterator>

using namespace m2;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::Matching;
using vtest::NoLine;

namespace {

// ---- Setup by difficulty ----------------------------------------------------------

struct DifficultyCase {
    // Shown as the case's name in test output through PrintTo and the instantiation's name
    // generator, so it must stay a valid test-name identifier.
    const char* name;
    std::uint32_t difficulty;
    // Expected value of the word at offset 20 of the save block after Setup. The Other row expects
    // 0.
    std::uint32_t unitLevel;
    const char* spawnA;      // override set of group A, "" for no call
    // Override set expected on the eight group B spawn points. Only spawnA is tested for
    // emptiness, so this must be empty exactly when spawnA is.
    const char* spawnB;
    // Never empty. Unit#5 is checked on every row, and on the Other row it gets 12, the same as
    // Normal.
    const char* necromancer; // its override set
    const char* undead;      // "" for no call
    // Each of these four sets is applied to two units in the per-unit loop below.
    const char* minotaur;
    const char* ambusher;
    const char* stasis;
    const char* dwarf;
};

// Lets gtest print a failing parameter by its row name instead of as raw bytes.
void PrintTo(const DifficultyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each row of kDifficultyCases runs the test below once.
class MarshbornOp2SetupByDifficulty : public testing::TestWithParam<DifficultyCase> {};

TEST_P(MarshbornOp2SetupByDifficulty, LevelsOverridesAndSpawnPointsFollowTheTable)
{
    const DifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    // Calls are read only from this mark on, so whatever the Mission constructor recorded is left
    // out of every check.
    const std::size_t mark = m.Mark();
    m.Setup();
    const Calls calls = m.CallsSince(mark);

    // The level is read back from the save block rather than from a call, so this checks what
    // Setup stores.
    EXPECT_EQ(WordAt(m.SaveBlock(), 20), c.unitLevel) << "UnitLevel";

    // The prefix "Spawn Point 9*" collects group A (9451 to 9453). Group B is gathered separately
    // from the 13701 and 159* names.
    const Calls spawns = Matching(calls, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 9*");
    const Calls spawnsB = vtest::Only(calls, {"UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 13701*",
                                              "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 159*"});
    // A "" spawnA makes this false, so the Other row takes the else branch and expects neither
    // group to be touched.
    if (*c.spawnA) {
        const std::string a = c.spawnA, b = c.spawnB;
        // ElementsAreArray also fixes the order 9451, 9452, 9453 and rules out any extra group A
        // call.
        EXPECT_THAT(spawns, ElementsAreArray(LinesLike({
                                "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 9451\", " + a + ")",
                                "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 9452\", " + a + ")",
                                "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 9453\", " + a + ")",
                            })));
        std::vector<std::string> expected;
        // Group B is 13701 followed by seven 159xx points. All eight lines differ only in the
        // point name, so they are built in a loop.
        for (const char* p : {"13701", "15920", "15924", "15929", "15933", "15937", "15941", "15945"})
            expected.push_back("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point " + std::string(p) +
                               "\", " + b + ")");
        EXPECT_THAT(spawnsB, ElementsAreArray(LinesLike(expected)));
        // Group A's first override must come before group B's first.
        EXPECT_THAT(calls, ContainsInOrder({"UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 9451\", *",
                                            "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 13701\", *"}));
    } else {
        EXPECT_TRUE(spawns.empty());
        EXPECT_TRUE(spawnsB.empty());
    }

    EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(Unit#5, " + std::string(c.necromancer) + ")"));
    // Units 9 to 12 inclusive, four in all, share the undead set, or all get no override call at
    // all.
    for (int u = 9; u <= 12; ++u) {
        const std::string unit = "Unit#" + std::to_string(u);
        if (*c.undead) {
            EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(" + unit + ", " + c.undead + ")"));
        } else {
            EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(" + unit + ", *"));
        }
    }

    // One override set per unit, or none.
    struct Unit {
        const char* unit;
        const char* set;
    };
    // Pairs each unit with its row's column. Normal's empty dwarf column means neither duergar
    // unit gets an override on Normal.
    for (const Unit& u : {Unit{"Unit#6", c.minotaur}, Unit{"Unit#8", c.minotaur}, Unit{"Unit#13", c.ambusher},
                          Unit{"Unit#19", c.ambusher}, Unit{"Unit#20", c.stasis}, Unit{"Unit#21", c.stasis},
                          Unit{"UNIT_DUERGAR_LEADER", c.dwarf}, Unit{"UNIT_DUERGAR_7", c.dwarf}})
        ExpectOverrideSet(calls, u.unit, u.set);

    // The starting resources are the same on every difficulty.
    EXPECT_THAT(calls, ContainsInOrder({"ResourceSetZerths(0, 500)", "ResourceSetSecondaryResource(0, 250)",
                                        "ResourceSetZerths(1, 800)", "ResourceSetSecondaryResource(1, 800)"}));
}

// Columns follow DifficultyCase's field order. In every column Hard's set is Easy's plus one, for
// example 54/55 and 64/65. Normal uses 40x sets except the necromancer's 12 and the empty dwarf
// set.
const DifficultyCase kDifficultyCases[] = {
    {"Easy", kEasy, 1, "54", "52", "64", "52", "50", "62", "54", "58"},
    {"Normal", kNormal, 2, "404", "407", "12", "407", "406", "402", "404", ""},
    {"Hard", kHard, 3, "55", "53", "65", "53", "51", "63", "55", "59"},
    {"Other", 7, 0, "", "", "12", "", "", "", "", ""},
};

// The lambda names each instance after its row, giving names such as
// MarshbornOp2/MarshbornOp2SetupByDifficulty.LevelsOverridesAndSpawnPointsFollowTheTable/Easy.
INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2SetupByDifficulty, testing::ValuesIn(kDifficultyCases),
                         [](const testing::TestParamInfo<DifficultyCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp2Setup, NecromancerSpawnPointsOffOnEasyOverriddenOnNormalAndHard)
{
    struct Case {
        std::uint32_t difficulty;
        const char* first;
        const char* second; // "off" for UnitSpawnEnable(false)
    };
    // Easy overrides the first three necromancer points with 56 and disables the second three.
    // Normal and Hard give all six points the same set.
    for (const Case& c : {Case{kEasy, "56", "off"}, Case{kNormal, "408", "408"}, Case{kHard, "57", "57"}}) {
        SCOPED_TRACE(vtest::DifficultyName(c.difficulty));
        Mission m(c.difficulty);
        const std::size_t mark = m.Mark();
        m.Setup();
        const Calls calls = m.CallsSince(mark);
        for (const char* p : {"14076", "14077", "14078"})
            EXPECT_THAT(calls, HasLine(std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point ") +
                                       p + "\", " + c.first + ")"));
        for (const char* p : {"14084", "14085", "14086"}) {
            const std::string name = std::string("\"Spawn Point ") + p + "\"";
            // The sentinel "off" is compared by value and selects the UnitSpawnEnable check
            // instead of an override check.
            if (std::string(c.second) == "off") {
                EXPECT_THAT(calls, HasLine("UnitSpawnEnable(" + name + ", false)"));
            } else {
                EXPECT_THAT(calls, HasLine("UnitSpawnOverrideSpawnPointUnitOverrideParameters(" + name + ", " +
                                           c.second + ")"));
            }
        }
    }
}

// Setup looks the map up (the pylons made untouchable one after the
// other), then loads the speaking actors, then arms its first triggers.
TEST(MarshbornOp2Setup, ActorsLoadBetweenTheLookUpsAndTheFirstTriggers)
{
    Mission m;
    const std::size_t mark = m.Mark();
    m.Setup();
    // Pylon 1 must be made unattackable before pylon 2, and both before either is made
    // unselectable. Speech and subtitles are enabled before any actor is loaded.
    EXPECT_THAT(m.CallsSince(mark),
                ContainsInOrder({"GetMapWaypointID(\"WP_NECROMANCER_SUMMON_4\")",
                                 "ObjectSetIsAttackable(BRIDGE_PYLON_1, false)",
                                 "ObjectSetIsAttackable(BRIDGE_PYLON_2, false)",
                                 "ObjectSetOverrideObjectIsNotSelectable(BRIDGE_PYLON_1, true)",
                                 "ObjectSetOverrideObjectIsNotSelectable(BRIDGE_PYLON_2, true)", "GetObjectID(*",
                                 "DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(*",
                                 "RegisterPlayerNearWaypoint(0, WP_NECROMANCER_SPAWN, 20)"}));
}

TEST(MarshbornOp2Setup, BuildListTurnsSevenDarkBuildingsOff)
{
    Mission m;
    const std::size_t mark = m.Mark();
    m.Setup();
    const Calls calls = m.CallsSince(mark);
    // Buildings 47, 28, 44, 46, 31, 48 and 34 are turned off among the computer players' entries;
    // these are the seven the test name counts. Building 9 is switched off later, with the local
    // faction's types.
    EXPECT_THAT(calls, ContainsInOrder({
                           "EnableBuildingType(30, true)", "EnableBuildingType(33, true)",
                           "EnableUnitType(148, true)", "EnableUnitType(142, true)",
                           "EnableBuildingType(38, true)", "EnableBuildingType(47, false)",
                           "EnableBuildingType(28, false)", "EnableBuildingType(44, false)",
                           "EnableBuildingType(46, false)", "EnableBuildingType(31, false)",
                           "EnableBuildingType(45, true)", "EnableBuildingType(41, true)",
                           "EnableBuildingType(48, false)", "EnableBuildingType(34, false)",
                           "EnableUnitType(206, true)", "EnableUnitType(202, true)",
                           // the local faction's types after the computer players
                           "EnableAIManager(false)", "EnableBuildingType(9, false)", "EnableUnitType(225, false)",
                           "EnableUnitType(0, 235, false)", "EnableUnitType(245, true)",
                       }));
    // The alliance grid's buildings hand back IDs that are not kept.
    EXPECT_EQ(CountMatching(calls, "PlaceTownGridBuilding(OBJECT_ALLIANCE_GRID, *, Building#*)"), 8u);
    // The lizard grid's two placements are matched without the trailing building argument that the
    // alliance grid's eight carry.
    EXPECT_EQ(CountMatching(calls, "PlaceTownGridBuilding(OBJECT_LIZARD_GRID, *)"), 2u);
    EXPECT_THAT(calls, HasLine("TownGridUpgradeWalls(OBJECT_ALLIANCE_GRID)"));
}

// ---- The start of play by champion type -------------------------------------------------

class MarshbornOp2Champion : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp2Champion, CreatedOnlyForTheFourTypes)
{
    const std::uint32_t type = GetParam();
    // Only types 231 to 234 get a champion. The 137 in the instantiation falls outside that range
    // and checks that no champion is created.
    const bool created = type >= 231 && type <= 234;
    Mission m(kNormal, type);
    m.Setup();
    // Only the calls returned for the run of timer 0 are checked here.
    const Calls calls = m.CallsOf(m.RunTimer(0));
    const std::string create = "UnitCreate(" + std::to_string(type) + ", 0, *, WP_CHAMPIONS_SPAWN, false, true)";
    if (created) {
        EXPECT_THAT(calls, ContainsInOrder({"SelectChampion(0)", "PlayerGetSelectedChampionType(0)", create}));
    } else {
        EXPECT_THAT(calls, NoLine("UnitCreate(*, 0, *, WP_CHAMPIONS_SPAWN, *"));
    }
    const Bytes block = m.SaveBlock();
    // Word 28 keeps the type only when a champion was created, and 0 otherwise.
    EXPECT_EQ(WordAt(block, 28), created ? type : 0u) << "ChampionType";
    if (created) {
        // IdOf(Made(...)) gives the ID handed out by the matching UnitCreate call, so word 24 must
        // hold the created champion.
        EXPECT_EQ(WordAt(block, 24), m.IdOf(m.Made("UnitCreate(" + std::to_string(type) + ", 0, *")));
    }
    // Play starts all the same.
    EXPECT_THAT(calls, HasLine("MissionObjectiveEnable(106, 0, WP_HUMAN_CITY, true, false)"));
    EXPECT_THAT(calls, HasLine("MissionObjectiveEnable(144, -1, -1, true, false)"));
}

// Instances are named Type231 to Type234, plus Type137.
INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2Champion, testing::Values(231u, 232u, 233u, 234u, 137u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "Type" + std::to_string(info.param);
                         });

TEST(MarshbornOp2Start, OpeningTroopsGetTheirOwnWaypointsAndSoundLevelsComeBack)
{
    Mission m;
    // The game's four levels before the opening, distinct so that one given
    // back in another's place shows.
    const float gameLevels[4] = {0.75f, 0.5f, 0.25f, 0.125f};
    // The levels are written into the host's settings before Setup runs.
    std::copy(std::begin(gameLevels), std::end(gameLevels), vhost::Settings(m.b).soundLevels);
    m.Setup();
    const Calls calls = m.CallsOf(m.RunTimer(0));
    EXPECT_THAT(calls, ContainsInOrder({
                           "UnitSetWaypoint(Unit#1, WP_OPEN_CIN_UNIT_1)", "UnitSetWaypoint(Unit#2, WP_OPEN_CIN_UNIT_2)",
                           "UnitSetWaypoint(Unit#3, WP_OPEN_CIN_UNIT_3)", "UnitSetWaypoint(Unit#4, WP_OPEN_CIN_UNIT_4)",
                           "MissionObjectiveEnable(106, *",
                           "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 0.5)",
                       }));
    // The opening's four characters are deleted at its end.
    EXPECT_THAT(calls, ContainsInOrder({"UnitDelete(Redfang_Overlook)", "UnitDelete(Wowen_Overlook)",
                                        "UnitDelete(Blackclaw_Overlook)", "UnitDelete(Silverblade_Overlook)"}));
    // Byte 37 set to 1 records that the opening units were sent.
    EXPECT_EQ(ByteAt(m.SaveBlock(), 37), 1u) << "OpeningUnitsSent";
}

// ---- Skip ---------------------------------------------------------------------------

TEST(MarshbornOp2Skip, BeforeTheOpeningSendsTheTroopsOnceThenTheOpeningGivesTheirOwnWaypoints)
{
    Mission m;
    m.Setup();
    std::size_t mark = m.Mark();
    // The first Skip before the start sends units 1 to 4 to the champion spawn and sets byte 37.
    m.b.Skip();
    EXPECT_THAT(m.CallsSince(mark), ElementsAreArray(LinesLike({
                                        "GetScriptStatus()",
                                        "UnitSetWaypoint(Unit#1, WP_CHAMPIONS_SPAWN)",
                                        "UnitSetWaypoint(Unit#2, WP_CHAMPIONS_SPAWN)",
                                        "UnitSetWaypoint(Unit#3, WP_CHAMPIONS_SPAWN)",
                                        "UnitSetWaypoint(Unit#4, WP_CHAMPIONS_SPAWN)",
                                    })));
    EXPECT_EQ(ByteAt(m.SaveBlock(), 37), 1u);

    mark = m.Mark();
    m.b.Skip();
    // With byte 37 already at 1, a second Skip only asks the status and orders nothing.
    EXPECT_THAT(m.CallsSince(mark), ElementsAreArray(LinesLike({"GetScriptStatus()"}))) << "the second skip";

    // Skipping does not stop the start of play from later giving the same units their opening
    // waypoints.
    const Calls start = m.CallsOf(m.RunTimer(0));
    EXPECT_THAT(start, ContainsInOrder({"UnitSetWaypoint(Unit#1, WP_OPEN_CIN_UNIT_1)",
                                        "UnitSetWaypoint(Unit#4, WP_OPEN_CIN_UNIT_4)"}));
}

TEST(MarshbornOp2Skip, AfterTheStartOnlyAsksTheStatus)
{
    Mission m;
    // Start takes the mission past the start of play. Skip is then called twice to show that
    // repeating it still only asks the status.
    m.Start();
    for (int k = 0; k < 2; ++k) {
        const std::size_t mark = m.Mark();
        m.b.Skip();
        EXPECT_THAT(m.CallsSince(mark), ElementsAreArray(LinesLike({"GetScriptStatus()"})));
    }
}

// A game saved between Setup and the start of play holds opening units 0
// and 1 only; in the loaded game slots 2 and 3 were never assigned, and
// neither Skip nor the start of play orders a unit that does not exist.
TEST(MarshbornOp2Skip, LoadedBeforeTheStartOrdersOnlyTheSavedTroops)
{
    // Each branch builds its own Mission, so the Skip case and the start-of-play case do not share
    // state.
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "Skip" : "start of play");
        Mission m;
        m.Setup();
        // The reload happens between Setup and the start of play, the state the comment above
        // describes.
        m.SaveAndLoad();
        std::size_t mark = m.Mark();
        if (skip)
            m.b.Skip();
        else
            m.RunTimer(0);
        const Calls orders = Matching(m.CallsSince(mark), "UnitSetWaypoint(Unit#*");
        const char* wp1 = skip ? "WP_CHAMPIONS_SPAWN" : "WP_OPEN_CIN_UNIT_1";
        const char* wp2 = skip ? "WP_CHAMPIONS_SPAWN" : "WP_OPEN_CIN_UNIT_2";
        EXPECT_THAT(orders, ElementsAreArray(LinesLike({std::string("UnitSetWaypoint(Unit#1, ") + wp1 + ")",
                                                        std::string("UnitSetWaypoint(Unit#2, ") + wp2 + ")"})));
        // Neither a waypoint order nor a delete may be aimed at unit 0.
        EXPECT_THAT(m.CallsSince(mark), NoLine("UnitSetWaypoint(0, *"));
        EXPECT_THAT(m.CallsSince(mark), NoLine("UnitDelete(0)"));
        // Only the start of play reaches the overlook characters. After the reload they are still
        // ordered, and then deleted.
        if (!skip) {
            EXPECT_THAT(m.CallsSince(mark), ContainsInOrder({"UnitSetWaypoint(Wowen_Overlook, *",
                                                             "UnitDelete(Silverblade_Overlook)"}));
        }
    }
}

} // namespace
