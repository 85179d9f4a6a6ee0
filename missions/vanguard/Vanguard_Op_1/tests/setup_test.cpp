// Vanguard_Op_1 Setup: the battle's starting state by difficulty, the build
// list, and the map look-ups.
#include "MissionTest.h"
#include "StateLayout.h"

namespace {

using v1test::Find;
using v1test::Has;
using v1test::InOrder;
using v1test::Mission;
using v1test::Named;

struct DifficultyCase {
    unsigned int difficulty;
    const char* zerths;          // the last ResourceSetZerths amount
    const char* cube;            // override set, "" = none
    const char* ettins;          // barricade ettin and "Ettin 0"
    const char* bugbears;        // village bugbears and the spawn list
    const char* merchant;
    std::vector<std::string> spawnsOff;
};

class SetupByDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(SetupByDifficulty, ResourcesOverridesAndSpawns)
{
    const DifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    m.b.Setup();
    const auto calls = m.Calls();

    // Resources: 1000 Zerths and 1500 of the secondary resource, then the
    // difficulty's Zerths with no secondary resource.
    std::vector<std::string> resources;
    for (const auto& l : calls)
        if (l.rfind("ResourceSet", 0) == 0)
            resources.push_back(l);
    std::vector<std::string> expected = {"ResourceSetSecondaryResource(0, 1500)", "ResourceSetZerths(0, 1000)"};
    if (*c.cube) {
        expected.push_back(std::string("ResourceSetZerths(0, ") + c.zerths + ")");
        expected.push_back("ResourceSetSecondaryResource(0, 0)");
    }
    EXPECT_EQ(resources, expected);

    // Override sets of the units looked up or created at setup.
    const std::string ettin = v1test::Created(calls, "UnitCreate(24, 1, ");
    std::vector<std::string> overrides = Named(calls, "UnitSetOverrideParameters");
    std::vector<std::string> wanted;
    if (*c.cube) {
        wanted.push_back(std::string("UnitSetOverrideParameters(UNIT_CUBE, ") + c.cube + ")");
        wanted.push_back("UnitSetOverrideParameters(" + ettin + ", " + c.ettins + ")");
        for (int i = 1; i <= 4; ++i)
            wanted.push_back("UnitSetOverrideParameters(UNIT_BUGBEAR_VILLAGE_" + std::to_string(i) + ", " +
                             c.bugbears + ")");
        wanted.push_back(std::string("UnitSetOverrideParameters(FROST_GIANT, ") + c.merchant + ")");
        wanted.push_back(std::string("UnitSetOverrideParameters(Ettin 0, ") + c.ettins + ")");
    }
    EXPECT_EQ(overrides, wanted);

    // Spawn groups switched off, and the spawn list's override set.
    std::vector<std::string> off;
    for (const auto& l : Named(calls, "UnitSpawnEnable"))
        off.push_back(v1test::Arg(l, 0));
    std::vector<std::string> offWanted;
    for (const auto& name : c.spawnsOff)
        offWanted.push_back("\"" + name + "\"");
    EXPECT_EQ(off, offWanted);
    const auto spawnList = Named(calls, "UnitSpawnOverrideSpawnPointUnitOverrideParameters");
    if (*c.cube) {
        ASSERT_EQ(spawnList.size(), 16u);
        EXPECT_EQ(spawnList[0], std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 42595\", ") +
                                    c.bugbears + ")");
        EXPECT_EQ(v1test::Count(spawnList, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 47525\""),
                  3u);
        for (const auto& l : spawnList)
            EXPECT_EQ(v1test::Arg(l, 1), c.bugbears) << l;
    } else {
        EXPECT_TRUE(spawnList.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Difficulties, SetupByDifficulty,
    ::testing::Values(DifficultyCase{1, "800", "343", "21", "22", "342",
                                     {"Bugbears_Medium_Guards", "Bugbears_Medium_SE", "Bugbear_Hard_1",
                                      "Bugbear_Hard_2", "Ettin_Hard_1", "Ettin_Hard_2"}},
                      DifficultyCase{0, "500", "16", "17", "296", "340",
                                     {"Bugbear_Hard_1", "Bugbear_Hard_2", "Ettin_Hard_1", "Ettin_Hard_2"}},
                      DifficultyCase{2, "300", "344", "339", "297", "341", {"Bugbear_Hard_1"}},
                      // Outside the three levels: the start amounts, no sets, every group on.
                      DifficultyCase{7, "", "", "", "", "", {}}),
    [](const ::testing::TestParamInfo<DifficultyCase>& info) {
        return "Difficulty" + std::to_string(info.param.difficulty);
    });

TEST(Setup, StepsInOrder)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.Calls();
    EXPECT_TRUE(InOrder(calls, {
        "EnableAIGatherZerths(1, false)", "EnableAIGatherGold(1, false)", "EnableAIPlayer(1, false)",
        "EnableAIGatherZerths(5, false)", "EnableAIGatherGold(5, false)", "EnableAIPlayer(5, false)",
        "ZerthFallEnableZerthReplenish(false)", "EnableAllTechniques(false)", "EnableCheckForEndGame(false)",
        "GetDifficultyLevel()", "SetShareAllianceVisionOff(2, 0)", "CameraEnableDistanceFog(false)",
        "FadeScreen(0, 0, 0, 1, 0)",
        // The look-ups, the actors, the streams, the build list.
        "GetMapWaypointID(\"WP_BARRICADE\")", "UnitEnableGlobalGoldDrop(false)", "DialogueEnableSpeech()",
        "DialogueCreateMonologueStream(true, ", "EnableBuildingType(17, false)", "EnableUnitType(202, true)",
        "ResourceSetSecondaryResource(0, 1500)",
        "SetMissionType(0)", "RegisterCountdownGameTimer(0, 0.1, -1)", "SetScriptStatus(-1)", "EnableFogOfWar()",
        "EnableShroud(true)", "SetPlayerTechLevel(0, 1)", "EnableAIManager(false)", "EnableBuildingType(3, false)",
        "EnableBuildingType(93, false)", "EnableUnitExperienceAccumulation(false)", "HideMinimap(1)",
        "MusicSetThemeVolume(1, 0.9)", "EnableRally(false)", "EnableAllTechniques(false)",
        "PlayerSetNameByTextEntry(2, 3942)"}));
    // Every computer player is switched off.
    EXPECT_EQ(v1test::Count(calls, "EnableAIPlayer("), 5u);
    // Nothing of play yet: only the start timer is armed by Setup itself.
    EXPECT_FALSE(Has(calls, "RegisterPlayerNearWaypoint("));
}

TEST(Setup, BuildListLocksBuildingsAndOpensTheOtherFactionsUnits)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.Calls();
    std::vector<std::string> buildings;
    for (const auto& l : Named(calls, "EnableBuildingType"))
        buildings.push_back(v1test::Arg(l, 0) + "/" + v1test::Arg(l, 1));
    const std::vector<std::string> wantedBuildings = {
        // lizard faction
        "17/false", "32/false", "43/false", "16/false", "42/false", "40/false", "11/false", "49/false", "39/false",
        "7/false",
        // dark faction
        "38/false", "47/false", "28/false", "44/false", "46/false", "31/false", "45/false", "41/false", "48/false",
        "34/false",
        // the player's own, until the village is free
        "3/false", "8/false", "10/false", "33/false", "1/false", "6/false", "0/false", "2/false", "13/false",
        "30/false", "25/false", "26/false", "50/false", "93/false"};
    EXPECT_EQ(buildings, wantedBuildings);

    std::vector<std::string> units;
    for (const auto& l : Named(calls, "EnableUnitType"))
        units.push_back(v1test::Arg(l, 0) + "/" + v1test::Arg(l, 1));
    const std::vector<std::string> wantedUnits = {
        "228/true", "227/true", "221/true", "220/true", "226/true", "230/true", "229/true", "222/true", "224/true",
        "225/true", "206/true", "205/true", "208/true", "209/true", "204/true", "272/true", "207/true", "203/true",
        "201/true", "202/true"};
    EXPECT_EQ(units, wantedUnits);
    // The unit types follow their faction's buildings.
    EXPECT_LT(Find(calls, "EnableBuildingType(7, false)"), Find(calls, "EnableUnitType(228, true)"));
    EXPECT_LT(Find(calls, "EnableUnitType(225, true)"), Find(calls, "EnableBuildingType(38, false)"));
}

TEST(Setup, TheCastStartsProtectedAndWatched)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.Calls();
    const std::string mayor = v1test::Created(calls, "UnitCreate(144, 2, ");
    EXPECT_EQ(v1test::Arg(v1test::Named(calls, "UnitCreate").front(), 3), "WP_BARRICADE_GUARD_1");

    // The mayor cannot die and is made invincible again below 30 %.
    EXPECT_TRUE(InOrder(calls, {"UnitSetCannotDieCritically(" + mayor + ", false)",
                                "RegisterUnitHealthBelowPercentage(" + mayor + ", 30)",
                                "UnitSetInvincible(" + mayor + ", true)"}));
    // The wounded ranger lies at half health and cannot heal on his own.
    EXPECT_TRUE(InOrder(calls, {"UnitSetCanRegenerateHealth(Ranger 1, false)",
                                "UnitFaceUnit(Ranger 3, Ranger 1, false, false)",
                                "UnitPlayAnimation(Ranger 3, 72, -1, false)", "UnitSetHealth(Ranger 1, 50)",
                                "UnitPlayAnimation(Ranger 1, 71, -1, false)"}));
    // The village grid with its two buildings.
    EXPECT_TRUE(InOrder(calls, {"PlaceTownGridBuilding(Nexus Grid 0, \"J_Grid_Location_01\", 3)",
                                "PlaceTownGridBuilding(Nexus Grid 0, \"J_Grid_Location_04\", 3)"}));
    // The barricade ettin waits behind the barricade.
    const std::string ettin = v1test::Created(calls, "UnitCreate(24, 1, ");
    EXPECT_TRUE(InOrder(calls, {"RegisterUnitNearWaypoint(" + ettin + ", WP_POTION_MERCHANT, 23)",
                                "UnitSetPosition(" + ettin + ", WP_BEHIND_BARRICADE_ETTIN)"}));
    // The ring sounds are kept (as fresh sound instances).
    const auto block = m.SaveBlock();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.b.NameOf(v1test::Get(block, "g_FaerieSounds[" + std::to_string(i) + "]")).rfind("Sound#", 0), 0u);
    // Bonus objectives 138, 136, 137.
    EXPECT_TRUE(InOrder(calls, {"MissionObjectiveEnable(138, ", "MissionObjectiveEnable(136, ",
                                "MissionObjectiveEnable(137, "}));

    // Waypoints: every name in its place, each looked up by its own name.
    const auto lookups = Named(calls, "GetMapWaypointID");
    EXPECT_EQ(lookups.size(), 170u);
    EXPECT_EQ(lookups.back(), "GetMapWaypointID(\"WP_ETTIN_STOP_4\")");
    EXPECT_LT(Find(lookups, "GetMapWaypointID(\"WP_ETTIN_TREE_9\")"), Find(lookups, "GetMapWaypointID(\"WP_BRAMBLES\")"));
}

// "WP_BRAMBLES" is looked up right after the ninth tree; the ninth tree keeps
// its own ID for the ettins' last tree and for the hint the cube's death arms.
TEST(Setup, TheNinthTreeKeepsItsOwnWaypoint)
{
    Mission m(2);
    m.Start();
    const std::uint32_t tree9 = m.Id("WP_ETTIN_TREE_9");
    const std::uint32_t brambles = m.Id("WP_BRAMBLES");
    ASSERT_NE(tree9, brambles);

    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
    const auto block = m.SaveBlock();
    const std::uint32_t ettin0 = v1test::Get(block, "g_Ettins[0]");
    EXPECT_TRUE(m.b.FindPending(BSE_UNIT_NEAR_WAYPOINT, ettin0, tree9).has_value());
    EXPECT_FALSE(m.b.FindPending(BSE_UNIT_NEAR_WAYPOINT, ettin0, brambles).has_value());
    std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, ettin0, tree9);
    EXPECT_TRUE(Has(m.Calls(mark), "ObjectPlayAnimation(OBJECT_ETTIN_TREE_9, 0, 0, false)"));

    m.Fire(BSE_UNIT_KILLED, v1test::Get(block, "g_Cube"));
    EXPECT_TRUE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, tree9, 10).has_value());
    mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, tree9, 10);
    EXPECT_EQ(m.Calls(mark), std::vector<std::string>{"AddHint(43)"});
}

}  // namespace
