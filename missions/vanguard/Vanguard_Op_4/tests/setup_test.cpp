// Vanguard_Op_4's Setup on each difficulty, its exported Abort, and the
// override sets that follow the difficulty wherever the mission makes units.
#include "Story.h"

using namespace v4;

namespace {

// One row per difficulty: the resource amount Setup gives, as text; the spawn names it switches
// off; the techniques expected for players 1 and 2 in call order; and the override set expected
// for each kind of unit. The archers field is a count, and archerSet is the set each of those
// archers takes.
struct DifficultyCase {
    std::uint32_t difficulty;
    const char* name;
    const char* resources;
    std::vector<std::string> spawnsOff;
    std::vector<unsigned> player1, player2;
    unsigned silverblade, leader, duergar, hydra;
    unsigned toads, cube, caveins, golem;
    unsigned archers, archerSet, zombies, vampires;
};

// Gives gtest's printer the case's name, so a failing parameter is shown as Easy, Normal or Hard
// instead of a dump of the struct's bytes.
void PrintTo(const DifficultyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fields are filled by position. After the two technique lists come silverblade, leader, duergar,
// hydra, toads, cube, caveins, golem, archers, archerSet, zombies and vampires. For Easy that
// reads 153, 522, 362, 140, 365, 143, 137, 209, then 3 archers each on set 144, then 150 and 147.
// Only Hard switches no spawn off.
const DifficultyCase kDifficultyCases[] = {
    {kEasy, "Easy", "1200", {"Chameleon_Underground_1_Normal", "Chameleon_Overworld_2_Hard", "Citadel_Defenders_Easy"},
     {200, 204, 186, 232, 224, 212, 228, 236, 216, 240}, {248, 256, 244, 276, 268, 260, 252, 500, 272},
     153, 522, 362, 140, 365, 143, 137, 209, 3, 144, 150, 147},
    {kNormal, "Normal", "800", {"Chameleon_Overworld_2_Hard", "Citadel_Defenders_Easy"},
     {201, 205, 197, 233, 225, 213, 229, 237, 217, 241}, {249, 257, 245, 277, 269, 261, 253, 501, 273},
     154, 521, 363, 141, 366, 156, 138, 208, 5, 145, 151, 148},
    {kHard, "Hard", "800", {},
     {202, 206, 198, 234, 226, 214, 230, 238, 218, 242}, {251, 259, 247, 279, 271, 263, 255, 503, 275, 267},
     155, 523, 364, 142, 367, 157, 139, 210, 5, 146, 152, 149},
};

class VanguardOp4Difficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(VanguardOp4Difficulty, SetupGivesTheLevelsResourcesSpawnsAndTechniques)
{
    const DifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    m.Setup();
    // CallsSince(0) takes every call recorded since the mission was made, so the checks below see
    // all of Setup.
    const Calls calls = m.CallsSince(0);
    const std::string r = c.resources;
    // The amount comes from the table as text, so Easy expects ResourceSetZerths(0, 1200) and the
    // other levels expect 800.
    EXPECT_THAT(calls, ContainsInOrder({"ResourceSetZerths(0, " + r + ")", "ResourceSetSecondaryResource(0, " + r + ")",
                                        "RegisterCountdownGameTimer(0, 0.1, -1)"}));

    // The spawn switches must match exactly, in order and with nothing extra, so Hard's empty list
    // means Setup makes no UnitSpawnEnable call at all.
    Calls spawns;
    for (const std::string& s : c.spawnsOff)
        spawns.push_back("UnitSpawnEnable(\"" + s + "\", false)");
    EXPECT_EQ(vtest::Matching(calls, "UnitSpawnEnable(*"), spawns);

    // Player 3 first (Setup), after players 1 and 2 (the map look-ups).
    Calls techniques;
    for (unsigned t : c.player1)
        techniques.push_back("PlayerAddTechnique(1, " + std::to_string(t) + ")");
    for (unsigned t : c.player2)
        techniques.push_back("PlayerAddTechnique(2, " + std::to_string(t) + ")");
    for (unsigned t : {484, 200, 201, 627, 628, 629, 388, 224, 225, 667, 668, 669})
        techniques.push_back("PlayerAddTechnique(3, " + std::to_string(t) + ")");
    // EXPECT_EQ on the filtered calls checks the count as well as the order, so one technique too
    // many or too few for any player fails.
    EXPECT_EQ(vtest::Matching(calls, "PlayerAddTechnique(*"), techniques);

    // The override sets of the units the look-ups make or find.
    const auto set = [](const std::string& who, unsigned s) {
        return "UnitSetOverrideParameters(" + who + ", " + std::to_string(s) + ")";
    };
    // The three duergar share one set and the hydra is named rather than numbered.
    // ElementsAreArray requires exactly these six override calls, in this order.
    EXPECT_THAT(vtest::Matching(calls, "UnitSetOverrideParameters(*"),
                testing::ElementsAreArray(vtest::LinesLike({set("Unit#1", c.silverblade), set("Unit#23", c.leader),
                                                            set("Unit#24", c.duergar), set("Unit#25", c.duergar),
                                                            set("Unit#26", c.duergar), set("Hydra 0", c.hydra)})));
    // Setup must also save the difficulty the mission was built with, read back through Saved.
    EXPECT_EQ(m.Saved("g_Difficulty"), c.difficulty);
}

// The units made during play take the level's override set too: the bog
// toads, the cube, the zombies of both cave-ins, the golem, the first trial's archers
// (three on easy) and the second trial's attackers.
TEST_P(VanguardOp4Difficulty, UnitsMadeInPlayTakeTheLevelsOverrideSets)
{
    const DifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    // Collects the set of each override call made since a mark, by reading the second argument of
    // each matching line as an unsigned number.
    const auto sets = [&m](std::size_t from) {
        std::vector<unsigned> out;
        for (const std::string& line : vtest::Matching(m.CallsSince(from), "UnitSetOverrideParameters(*"))
            out.push_back(static_cast<unsigned>(std::stoul(vtest::ArgOf(line, 1))));
        return out;
    };
    // Each step takes a fresh mark first, so each check covers only the units that step makes.
    std::size_t mark = m.Mark();
    m.Near("WP_BOG_TRIGGER", 20);
    // The bog trigger makes two toads, both on the toad set; the cube trigger below makes one.
    EXPECT_EQ(sets(mark), (std::vector<unsigned>{c.toads, c.toads}));
    mark = m.Mark();
    m.Near("WP_GELATINOUS_CUBE_SPAWN", 20);
    EXPECT_EQ(sets(mark), std::vector<unsigned>{c.cube});
    mark = m.Mark();
    m.Near("WP_CAVEIN_WEST", 10);
    EXPECT_EQ(sets(mark), (std::vector<unsigned>{c.caveins, c.caveins, c.caveins}));
    // The east cave-in's zombies rise one per timer 5.
    m.Near("WP_CAVEIN_EAST", 10);
    // The mark is taken after reaching the east cave-in, so anything made on arrival is left out
    // and only the three timer runs are counted.
    mark = m.Mark();
    for (int i = 0; i < 3; ++i)
        m.RunTimer(5);
    EXPECT_EQ(sets(mark), (std::vector<unsigned>{c.caveins, c.caveins, c.caveins}));
    mark = m.Mark();
    m.Near("WP_ZERTH_GOLEM", 15);
    EXPECT_EQ(sets(mark), std::vector<unsigned>{c.golem});

    mark = m.Mark();
    // Near returns the calls that this arrival made, and the counts below read those directly.
    const Calls archers = m.Near("WP_TEST1_TRIGGER", 8);
    // The vector constructor makes archers copies of archerSet: three 144s on Easy, five 145s on
    // Normal and five 146s on Hard.
    EXPECT_EQ(sets(mark), std::vector<unsigned>(c.archers, c.archerSet));
    // Each archer is created as type 115 for player 4, and the number of these creations must
    // equal the level's archer count.
    EXPECT_EQ(CountMatching(archers, "UnitCreateWithStateAnimState(115, 4, *, 84, false, true)"), c.archers);
    // The music is played and locked once per archer.
    EXPECT_EQ(CountMatching(archers, "MusicPlayMusic(15, 2, 1, 30, false, 0)"), c.archers);
    EXPECT_EQ(CountMatching(archers, "MusicLockTheme()"), c.archers);
    // Each archer is free to leave its place: it does not stand its ground.
    EXPECT_EQ(CountMatching(archers, "UnitStandGround(*, false, false)"), c.archers);
    // With * matching any arguments, the two equal counts mean every UnitStandGround call in this
    // arrival passes false, false.
    EXPECT_EQ(CountMatching(archers, "UnitStandGround(*)"), c.archers);

    m.Near("WP_TEST2_DAIS", 10);
    // The dais is reached before the mark, so only what timer 11 makes is counted.
    mark = m.Mark();
    m.RunTimer(11);
    // Expected order is three zombies, then seven vampires. On Normal that is 151 three times
    // followed by 148 seven times.
    std::vector<unsigned> trial2(3, c.zombies);
    trial2.insert(trial2.end(), 7, c.vampires);
    EXPECT_EQ(sets(mark), trial2);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp4, VanguardOp4Difficulty, ::testing::ValuesIn(kDifficultyCases),
                         [](const ::testing::TestParamInfo<DifficultyCase>& info) {
                             // Each instantiated test is named after its case, so its name ends in
                             // Easy, Normal or Hard.
                             return std::string(info.param.name);
                         });

TEST(VanguardOp4Setup, AbortChangesNothing)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    // Abort is called on m.b after Start and must record no call at all.
    m.b.Abort();
    EXPECT_TRUE(m.CallsSince(mark).empty());
}

TEST(VanguardOp4Setup, SetupOpensInTheDarkAndStartsPlayInItsOrder)
{
    Mission m;
    m.Setup();
    const Calls calls = m.CallsSince(0);
    // The ASSERT stops the test before the indexed checks below can read past a short call list.
    ASSERT_GE(calls.size(), 4u);
    // The first four calls are fixed: the mission type, end-game checks off, the fade, and then
    // the difficulty read.
    EXPECT_EQ(calls[0], "SetMissionType(3)");
    EXPECT_EQ(calls[1], "EnableCheckForEndGame(false)");
    EXPECT_EQ(calls[2], "FadeScreen(0, 0, 0, 1, 0)");
    EXPECT_EQ(calls[3], "GetDifficultyLevel()");
    // Each alliance is expected as two calls, one for each direction.
    EXPECT_THAT(calls, ContainsInOrder({"DialogueEnableSubtitles()", "DialogueEnableSpeech()", "DialogueLoadActor(20)",
                                        "DialogueLoadActor(139)", "RegisterPlayerNearWaypoint(0, WP_LANDBRIDGE_TRIGGER, 20)",
                                        "DialogueCreateMonologueStream(true, *, false, false, false)", "DisableSky()",
                                        "ResourceSetZerths(0, 800)", "RegisterCountdownGameTimer(0, 0.1, -1)",
                                        "SetScriptStatus(-1)", "EnableFogOfWar()", "EnableShroud(true)",
                                        "SetPlayerTechLevel(0, 1)", "SetAllianceOn(7, 4)", "SetAllianceOn(4, 7)",
                                        "SetAllianceOn(7, 3)", "SetAllianceOn(3, 7)", "SetAllianceOn(1, 3)",
                                        "SetAllianceOn(3, 1)", "PlayerAddTechnique(3, 484)",
                                        "SetRoadblockPassability(0, false)", "SetRoadblockPassability(1, false)",
                                        "SetRoadblockPassability(2, false)", "SetRoadblockPassability(3, false)",
                                        "SetRoadblockPassability(7, false)", "SetRoadblockPassability(4, false)",
                                        "EnableAIManager(false)", "PlayerSetNameByTextEntry(1, 3943)",
                                        "PlayerSetNameByTextEntry(2, 3944)", "PlayerSetNameByTextEntry(3, 3943)",
                                        "PlayerSetNameByTextEntry(5, 3942)", "PlayerSetNameByTextEntry(6, 3942)",
                                        "PlayerSetNameByTextEntry(7, 3943)"}));
    // Roadblock 6 opens and roadblock 1 closes once more during the look-ups.
    EXPECT_THAT(calls, ContainsInOrder({"SetRoadblockPassability(6, true)", "SetRoadblockPassability(1, false)",
                                        "DisableSky()"}));
    // Setup must not touch save and load: no EnableSaveLoad call with any arguments.
    EXPECT_THAT(calls, NoLine("EnableSaveLoad(*"));
}

// The opening and the champion at timer 0.
TEST(VanguardOp4Setup, StartOfPlayPlacesTheCitadelAndTheChampion)
{
    // The 139 given here comes back as the type created at WP_MISSION_START_LOCATION after
    // PlayerGetSelectedChampionType, which ties the chosen champion to the unit that is placed.
    Mission m(kNormal, 139);
    m.Setup();
    // TimerCalls(0) gives the calls made when timer 0 runs, the 0.1 second countdown that Setup
    // registers.
    const Calls calls = m.TimerCalls(0);
    EXPECT_THAT(calls, ContainsInOrder({"RegisterCountdownGameTimer(41, 20, -1)", "ObjectDeleteObject(A_NEXUS_PLATE_OVERGROWN)",
                                        "ObjectDeleteObject(Faerie Ring - Vines Marsh 1)",
                                        "ObjectDeleteObject(Faerie Ring - Vines Marsh 27)", "PlaceTownGrid(GRID, 0, true)",
                                        "PlaceTownGridBuilding(GRID, \"J_Grid_Location_05\", 1, *)",
                                        "BuildingSetHealthPct(*, 20)",
                                        "PlaceTownGridBuilding(GRID, \"J_Grid_Location_16\", 33, *)",
                                        "BuildingSetHealthPct(*, 20)", "EnableUnitType(0, 151, false)",
                                        "BuildingGetNumBuildingsOfType(0, 53, *)",
                                        "BuildingGetNumBuildingsOfType(0, 76, *)", "SoundGetMasterSystemVolume()",
                                        "SoundSetMasterSystemVolume(0)", "BuildingGetFirstBuildingOfType(0, 27, *)",
                                        "BuildingSetHealthPct(*, 25)", "CinematicFadeOutBeforeCinematic(1)",
                                        "CinematicBegin(0.1, true)", "CinematicEnd(1, true)",
                                        "RegisterTownGridWallsAbovePercentageHealth(GRID, 75)",
                                        "UnitCreate(147, 0, *, WP_MISSION_START_PALADIN_2_SPAWN, false, true)",
                                        "MissionObjectiveEnable(42, *, WP_SEAL_OF_LIGHT, false, false)",
                                        "MissionObjectiveEnable(41, *, WP_SEAL_OF_LIGHT, false, false)",
                                        "CinematicFadeInAfterCinematicWithoutWait(1, true)", "SelectChampion(0)",
                                        "PlayerGetSelectedChampionType(0)",
                                        "UnitCreate(139, 0, *, WP_MISSION_START_LOCATION, false, true)",
                                        "GameCameraMoveToWaypoint(WP_MISSION_START_LOCATION)",
                                        "RegisterCountdownGameTimer(1, 2, -1)",
                                        "MissionObjectiveEnable(100, -1, -1, true, false)",
                                        "RegisterAllUnitsDeadAndNoResourcesForMore(0)"}));
    // The opening's seven units are deleted and the party made again for player 0.
    EXPECT_EQ(CountMatching(calls, "UnitDelete(*"), 9u); // the seven and the two report rangers
    // Five creations for player 0 in this timer run, with the wildcard covering the other
    // arguments.
    EXPECT_EQ(CountMatching(calls, "UnitCreate(*, 0, *"), 5u);
    // After the opening, g_StartPaladins[1] is expected to be saved as 0.
    EXPECT_EQ(m.Saved("g_StartPaladins[1]"), 0u);
    // Timer 1, registered for 2 seconds at the end of timer 0, does nothing but add hint 83.
    EXPECT_THAT(m.TimerCalls(1), testing::ElementsAre("AddHint(83)"));
}

} // namespace
