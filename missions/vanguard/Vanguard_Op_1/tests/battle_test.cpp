// Vanguard_Op_1 Setup: the battle's starting state by difficulty, the build
// list, and the map look-ups.
#include "Story.h"

#include <algorithm>
#include <functional>

using namespace v1;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::FindMatching;
using vtest::HasLine;
using vtest::NoLine;

namespace {

struct DifficultyCase {
    unsigned int difficulty;
    const char* zerths;          // the last ResourceSetZerths amount
    const char* cube;            // override set, "" = none
    const char* ettins;          // barricade ettin and "Ettin 0"
    const char* bugbears;        // village bugbears and the spawn list
    const char* merchant;
    std::vector<std::string> spawnsOff;
};

void PrintTo(const DifficultyCase& c, std::ostream* os)
{
    *os << "difficulty " << c.difficulty;
}

class VanguardOp1SetupByDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(VanguardOp1SetupByDifficulty, ResourcesOverridesAndSpawns)
{
    const DifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    m.b.Setup();
    const auto calls = m.CallsSince(0);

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
    const std::string ettin = MadeIn(calls, "UnitCreate(24, 1, *");
    std::vector<std::string> overrides = vtest::Matching(calls, "UnitSetOverrideParameters(*");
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
    for (const auto& l : vtest::Matching(calls, "UnitSpawnEnable(*"))
        off.push_back(vtest::ArgOf(l, 0));
    std::vector<std::string> offWanted;
    for (const auto& name : c.spawnsOff)
        offWanted.push_back("\"" + name + "\"");
    EXPECT_EQ(off, offWanted);
    const auto spawnList = vtest::Matching(calls, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(*");
    if (*c.cube) {
        ASSERT_EQ(spawnList.size(), 16u);
        EXPECT_EQ(spawnList[0], std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 42595\", ") +
                                    c.bugbears + ")");
        EXPECT_EQ(CountMatching(spawnList, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"Spawn Point 47525\"*"),
                  3u);
        for (const auto& l : spawnList)
            EXPECT_EQ(vtest::ArgOf(l, 1), c.bugbears) << l;
    } else {
        EXPECT_TRUE(spawnList.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Difficulties, VanguardOp1SetupByDifficulty,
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

TEST(VanguardOp1Setup, StepsInOrder)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.CallsSince(0);
    EXPECT_THAT(calls, ContainsInOrder({
        "EnableAIGatherZerths(1, false)", "EnableAIGatherGold(1, false)", "EnableAIPlayer(1, false)",
        "EnableAIGatherZerths(5, false)", "EnableAIGatherGold(5, false)", "EnableAIPlayer(5, false)",
        "ZerthFallEnableZerthReplenish(false)", "EnableAllTechniques(false)", "EnableCheckForEndGame(false)",
        "GetDifficultyLevel()", "SetShareAllianceVisionOff(2, 0)", "CameraEnableDistanceFog(false)",
        "FadeScreen(0, 0, 0, 1, 0)",
        // The look-ups, the actors, the streams, the build list.
        "GetMapWaypointID(\"WP_BARRICADE\")", "UnitEnableGlobalGoldDrop(false)",
        // The road blocks the object look-ups close and open.
        "SetRoadblockPassability(0, false)", "SetRoadblockPassability(1, false)", "SetRoadblockPassability(6, false)",
        "SetRoadblockPassability(1, false)", "SetRoadblockPassability(4, false)", "SetRoadblockPassability(2, false)",
        "AddLoreEntry(45, false)", "SetRoadblockPassability(3, true)", "SetRoadblockPassability(5, true)",
        "DialogueEnableSpeech()",
        "DialogueCreateMonologueStream(true, *", "EnableBuildingType(17, false)", "EnableUnitType(202, true)",
        "ResourceSetSecondaryResource(0, 1500)",
        "SetMissionType(0)", "RegisterCountdownGameTimer(0, 0.1, -1)", "SetScriptStatus(-1)", "EnableFogOfWar()",
        "EnableShroud(true)", "SetPlayerTechLevel(0, 1)", "EnableAIManager(false)", "EnableBuildingType(3, false)",
        "EnableBuildingType(93, false)", "EnableUnitExperienceAccumulation(false)", "HideMinimap(1)",
        "MusicSetThemeVolume(1, 0.9)", "EnableRally(false)", "EnableAllTechniques(false)",
        "PlayerSetNameByTextEntry(2, 3942)"}));
    // Every computer player is switched off.
    EXPECT_EQ(CountMatching(calls, "EnableAIPlayer(*"), 5u);
    // Nothing of play yet: only the start timer is armed by Setup itself.
    EXPECT_THAT(calls, NoLine("RegisterPlayerNearWaypoint(*"));
}

TEST(VanguardOp1Setup, BuildListLocksBuildingsAndOpensTheOtherFactionsUnits)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.CallsSince(0);
    std::vector<std::string> buildings;
    for (const auto& l : vtest::Matching(calls, "EnableBuildingType(*"))
        buildings.push_back(vtest::ArgOf(l, 0) + "/" + vtest::ArgOf(l, 1));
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
    for (const auto& l : vtest::Matching(calls, "EnableUnitType(*"))
        units.push_back(vtest::ArgOf(l, 0) + "/" + vtest::ArgOf(l, 1));
    const std::vector<std::string> wantedUnits = {
        "228/true", "227/true", "221/true", "220/true", "226/true", "230/true", "229/true", "222/true", "224/true",
        "225/true", "206/true", "205/true", "208/true", "209/true", "204/true", "272/true", "207/true", "203/true",
        "201/true", "202/true"};
    EXPECT_EQ(units, wantedUnits);
    // The unit types follow their faction's buildings.
    EXPECT_LT(FindMatching(calls, "EnableBuildingType(7, false)"), FindMatching(calls, "EnableUnitType(228, true)"));
    EXPECT_LT(FindMatching(calls, "EnableUnitType(225, true)"), FindMatching(calls, "EnableBuildingType(38, false)"));
}

TEST(VanguardOp1Setup, TheCastStartsProtectedAndWatched)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.CallsSince(0);
    const std::string mayor = MadeIn(calls, "UnitCreate(144, 2, *");
    EXPECT_EQ(vtest::ArgOf(vtest::Matching(calls, "UnitCreate(*").front(), 3), "WP_BARRICADE_GUARD_1");

    // The mayor cannot die and is made invincible again below 30 %.
    EXPECT_THAT(calls, ContainsInOrder({"UnitSetCannotDieCritically(" + mayor + ", false)",
                                "RegisterUnitHealthBelowPercentage(" + mayor + ", 30)",
                                "UnitSetInvincible(" + mayor + ", true)"}));
    // The wounded ranger lies at half health and cannot heal on his own.
    EXPECT_THAT(calls, ContainsInOrder({"UnitSetCanRegenerateHealth(Ranger 1, false)",
                                "UnitFaceUnit(Ranger 3, Ranger 1, false, false)",
                                "UnitPlayAnimation(Ranger 3, 72, -1, false)", "UnitSetHealth(Ranger 1, 50)",
                                "UnitPlayAnimation(Ranger 1, 71, -1, false)"}));
    // The village grid with its two buildings.
    EXPECT_THAT(calls, ContainsInOrder({"PlaceTownGridBuilding(Nexus Grid 0, \"J_Grid_Location_01\", 3)",
                                "PlaceTownGridBuilding(Nexus Grid 0, \"J_Grid_Location_04\", 3)"}));
    // The barricade ettin waits behind the barricade.
    const std::string ettin = MadeIn(calls, "UnitCreate(24, 1, *");
    EXPECT_THAT(calls, ContainsInOrder({"RegisterUnitNearWaypoint(" + ettin + ", WP_POTION_MERCHANT, 23)",
                                "UnitSetPosition(" + ettin + ", WP_BEHIND_BARRICADE_ETTIN)"}));
    // The ring sounds are kept (as fresh sound instances).
    const auto block = m.SaveBlock();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.b.NameOf(v1test::Get(block, "g_FaerieSounds[" + std::to_string(i) + "]")).rfind("Sound#", 0), 0u);
    // Bonus objectives 138, 136, 137.
    EXPECT_THAT(calls, ContainsInOrder({"MissionObjectiveEnable(138, *", "MissionObjectiveEnable(136, *",
                                "MissionObjectiveEnable(137, *"}));

    // Waypoints: every name in its place, each looked up by its own name.
    const auto lookups = vtest::Matching(calls, "GetMapWaypointID(*");
    EXPECT_EQ(lookups.size(), 170u);
    EXPECT_EQ(lookups.back(), "GetMapWaypointID(\"WP_ETTIN_STOP_4\")");
    EXPECT_LT(FindMatching(lookups, "GetMapWaypointID(\"WP_ETTIN_TREE_9\")"), FindMatching(lookups, "GetMapWaypointID(\"WP_BRAMBLES\")"));
}

// "WP_BRAMBLES" is looked up right after the ninth tree; the ninth tree keeps
// its own ID for the ettins' last tree and for the hint the cube's death arms.
TEST(VanguardOp1Setup, TheNinthTreeKeepsItsOwnWaypoint)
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
    EXPECT_THAT(m.CallsSince(mark), HasLine("ObjectPlayAnimation(OBJECT_ETTIN_TREE_9, 0, 0, false)"));

    m.Fire(BSE_UNIT_KILLED, v1test::Get(block, "g_Cube"));
    EXPECT_TRUE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, tree9, 10).has_value());
    mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, tree9, 10);
    EXPECT_EQ(m.CallsSince(mark), std::vector<std::string>{"AddHint(43)"});
}

}  // namespace

// Vanguard_Op_1 start of play (timer 0): the opening, the champion, the
// standing triggers, and the timers they arm.
namespace {

struct ChampionCase {
    std::uint32_t type;
    const char* spell; // "" = no champion
};

void PrintTo(const ChampionCase& c, std::ostream* os)
{
    *os << "champion type " << c.type;
}

class VanguardOp1StartOfPlay : public ::testing::TestWithParam<ChampionCase> {};

TEST_P(VanguardOp1StartOfPlay, TheChampionArrivesAndTheTriggersAreArmed)
{
    const ChampionCase& c = GetParam();
    Mission m;
    m.b.Setup();
    const std::size_t mark = m.Mark();
    vhost::Settings(m.b).championType = c.type;
    ASSERT_TRUE(m.b.RunNextTimer());
    const auto calls = m.CallsSince(mark);

    const std::string create = "UnitCreate(" + std::to_string(c.type) + ", 0, ";
    if (*c.spell) {
        const std::string champion = MadeIn(calls, create + "*");
        EXPECT_EQ(vtest::ArgOf(calls[FindMatching(calls, create + "*")], 3), "WP_CHAMPION");
        EXPECT_THAT(calls, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "CinematicFadeInAfterCinematicWithoutWait(2, false)",
                                    "RevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40)", "SelectChampion(0)",
                                    "PlayerGetSelectedChampionType(0)", create + "*",
                                    "RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_1, 10)",
                                    "RegisterUnitSpellUsagePointsAbovePercentage(" + champion + ", " + c.spell + ", 50)",
                                    "RegisterPlayerGatheringZerths(0)",
                                    "UnitFaceWaypoint(*", "UnitFaceWaypoint(*"}));
    } else {
        EXPECT_THAT(calls, NoLine("UnitCreate(" + std::to_string(c.type) + ", 0, "));
        EXPECT_THAT(calls, NoLine("RegisterUnitSpellUsagePointsAbovePercentage(*"));
        EXPECT_THAT(calls, ContainsInOrder({"SelectChampion(0)", "PlayerGetSelectedChampionType(0)",
                                    "RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_1, 10)"}));
    }
    // Both barricade guards turn to their post after the triggers.
    long last = FindMatching(calls, "RegisterPlayerGatheringZerths(0)");
    EXPECT_GT(FindMatching(calls, "UnitFaceWaypoint(*", static_cast<std::size_t>(last)), last);
    EXPECT_EQ(CountMatching(Calls(calls.begin() + last, calls.end()), "UnitFaceWaypoint(*"), 2u);
    for (long i = last; i < static_cast<long>(calls.size()); ++i) {
        if (calls[static_cast<std::size_t>(i)].rfind("UnitFaceWaypoint(", 0) == 0) {
            EXPECT_EQ(vtest::ArgOf(calls[static_cast<std::size_t>(i)], 1), "WP_BARRICADE_GUARDS_FACE");
        }
    }

    // The potion is replaced for one champion only.
    const std::string replace =
        "ObjectReplaceObject(Resource Item - Potion of Cure Light Wounds 0, 118, 8, true)";
    EXPECT_EQ(CountMatching(calls, replace) > 0, c.type == 138);
    if (c.type == 138) {
        EXPECT_EQ(FindMatching(calls, replace), calls.size() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Champions, VanguardOp1StartOfPlay,
                         ::testing::Values(ChampionCase{137, "240"}, ChampionCase{138, "247"},
                                           ChampionCase{139, "42"}, ChampionCase{140, "242"},
                                           ChampionCase{136, ""}, ChampionCase{141, ""}, ChampionCase{0, ""}),
                         [](const ::testing::TestParamInfo<ChampionCase>& info) {
                             return "Type" + std::to_string(info.param.type);
                         });

// The timers RegisterTriggers arms: the underworld guards turn at 1 s and
// hint 108 comes at 8 s.
TEST(VanguardOp1StartOfPlay, GuardsTurnAndTheFirstHintComes)
{
    Mission m;
    m.Start();
    const double t0 = m.b.GameTime();
    std::size_t mark = m.Mark();
    m.b.AdvanceTo(t0 + 1.05);
    const auto turn = m.CallsSince(mark);
    ASSERT_EQ(vtest::Matching(turn, "UnitFaceWaypoint(*").size(), 2u);
    for (const auto& l : vtest::Matching(turn, "UnitFaceWaypoint(*")) {
        EXPECT_EQ(vtest::ArgOf(l, 1), "WP_GUARDS_FACE");
        EXPECT_EQ(vtest::ArgOf(l, 2), "false");
        EXPECT_EQ(vtest::ArgOf(l, 3), "false");
    }
    EXPECT_NE(vtest::Matching(turn, "UnitFaceWaypoint(*")[0], vtest::Matching(turn, "UnitFaceWaypoint(*")[1]);

    mark = m.Mark();
    m.b.AdvanceTo(t0 + 7.9);
    EXPECT_THAT(m.CallsSince(mark), NoLine("AddHint(108)"));
    m.b.AdvanceTo(t0 + 8.05);
    EXPECT_THAT(m.CallsSince(mark), HasLine("AddHint(108)"));
}

}  // namespace

// Vanguard_Op_1 Event: the reports handled in place, the routing where two
// branches could both apply, and the hint timers.
namespace {

TEST(VanguardOp1Dispatch, MayorBelowThirtyPercentIsInvincibleAgain)
{
    Mission m;
    m.Start();
    const std::uint32_t mayor = v1test::Get(m.SaveBlock(), "g_Mayor");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, mayor, 30);
    EXPECT_EQ(m.CallsSince(mark), std::vector<std::string>{"UnitSetInvincible(" + m.b.NameOf(mayor) + ", true)"});
}

// Arrivals of player 0 handled in place, and those that do nothing.
TEST(VanguardOp1Dispatch, PlayerArrivalsHandledInPlace)
{
    struct Case {
        const char* waypoint;
        std::uint32_t radius;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"WP_VILLAGE_2", 6,
         {"StopRevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40)",
          "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 30)"}},
        {"WP_MUSIC_FADE_BARRICADE", 10, {"MusicStopMusic(3)"}},
        {"WP_MUSIC_FADE_FROST_GIANT", 20, {"MusicStopMusic(3)"}},
        // No row: armed, reported, nothing happens.
        {"WP_FAERIE_RING_1", 10, {}},
        {"WP_SPIRIT", 10, {}},
        {"WP_WIZ_GO_2", 5, {}},
        {"WP_UNDERWORLD_ENTRANCE", 5, {}},
        {"WP_FAERIE_RING_2", 20, {}},
        {"WP_BUGBEARS_1", 18, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waypoint);
        Mission m;
        m.Start();
        const std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(c.waypoint), c.radius);
        EXPECT_EQ(m.CallsSince(mark), c.calls);
        // Only player 0's arrival counts at these places; the mission never
        // arms them for another player, whose report does nothing.
        for (std::uint32_t player : {1u, 2u}) {
            if (c.calls.empty())
                break;
            Mission other;
            other.Start();
            EXPECT_EQ(other.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, player, other.Id(c.waypoint), c.radius),
                      std::vector<std::string>{})
                << "player " << player;
        }
    }
}

TEST(VanguardOp1Dispatch, VillageReachedIsRemembered)
{
    Mission m;
    m.Start();
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_VillageReached"), 0u);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE_2"), 6);
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_VillageReached"), 1u);
}

TEST(VanguardOp1Dispatch, BarricadeEttinAttacksWhenThePlayerComesClose)
{
    Mission m;
    m.Start();
    const std::uint32_t ettin = v1test::Get(m.SaveBlock(), "g_BarricadeEttin");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE_ETTIN_ATTACK"), 10);
    EXPECT_EQ(m.CallsSince(mark), std::vector<std::string>{"UnitAttackPlayerUnit(" + m.b.NameOf(ettin) + ", 0, false)"});
}

// The first Zerth field reached gives the two lore entries; the others nothing.
TEST(VanguardOp1Dispatch, ZerthLoreOnlyOnce)
{
    for (const char* first : {"WP_ZERTHS_1", "WP_ZERTHS_2", "WP_ZERTHS_3"}) {
        SCOPED_TRACE(first);
        Mission m;
        m.Start();
        std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(first), 7);
        EXPECT_EQ(m.CallsSince(mark), (std::vector<std::string>{"AddLoreEntry(42, true)", "AddLoreEntry(43, false)"}));
        mark = m.Mark();
        for (const char* other : {"WP_ZERTHS_1", "WP_ZERTHS_2", "WP_ZERTHS_3"})
            if (std::string(other) != first)
                m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(other), 7);
        EXPECT_TRUE(m.CallsSince(mark).empty());
    }
}

// The first pickup item gives hint 18, with lore 44 for the item types 2, 40
// and 41 and a watch for losing any other item; later items give nothing.
TEST(VanguardOp1Dispatch, FirstPickupItem)
{
    struct Case {
        std::uint32_t item;
        std::string first;
    };
    for (const Case& c : {Case{10, "RegisterPlayerLostPickupItem(0, 10, -1)"}, Case{2, "AddLoreEntry(44, true)"},
                          Case{40, "AddLoreEntry(44, true)"}, Case{41, "AddLoreEntry(44, true)"}}) {
        SCOPED_TRACE(c.item);
        Mission m;
        m.Start();
        std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.item, kNone);
        EXPECT_EQ(m.CallsSince(mark),
                  (std::vector<std::string>{"HasMissionBeenCompleted(18)", c.first, "AddHint(18)"}));
        mark = m.Mark();
        m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.item == 10 ? 2 : 10, kNone);
        EXPECT_TRUE(m.CallsSince(mark).empty());
    }
}

TEST(VanguardOp1Dispatch, NoPickupHintOnceTheSecondCampaignWasPlayed)
{
    Mission m;
    m.Start();
    m.b.AnswerFor("HasMissionBeenCompleted", {Value::U(18)}, Value::B(true));
    std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 2, kNone);
    EXPECT_EQ(m.CallsSince(mark), std::vector<std::string>{"HasMissionBeenCompleted(18)"});
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_PickupHintShown"), 0u);
}

TEST(VanguardOp1Dispatch, HintsOfReportsWithoutHandlers)
{
    Mission m;
    m.Start();
    const std::uint32_t champion = v1test::Get(m.SaveBlock(), "g_Champion");
    struct Case {
        int code;
        std::uint32_t a1, a2;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {BSE_SECONDARY_RESOURCE_COLLECTED, 0, 1, {"AddHint(123)"}},
        {BSE_UNIT_SPELL_USAGE_POINTS_ABOVE_PERCENTAGE, champion, 240, {"AddHint(113)"}},
        {BSE_HOST_EVENT_143, 0, 0, {"AddHint(7)"}},
        // Low Zerths: hint 109 once, whichever of the two codes comes first.
        {BSE_ZERTHS_BELOW_AMOUNT, 0, 25, {"AddHint(109)"}},
        {BSE_HOST_EVENT_98, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::size_t mark = m.Mark();
        m.Fire(c.code, c.a1, c.a2);
        EXPECT_EQ(m.CallsSince(mark), c.calls);
    }
}

// Reports that only leave a flag behind.
TEST(VanguardOp1Dispatch, FlagReports)
{
    Mission m;
    m.Start();
    // One report at a time, each saved: a flag's byte is told from its
    // neighbours' only while they differ.
    const char* const flags[] = {"g_SecondaryGoalReached", "g_BuildingConstructed", "g_TrainingStarted",
                                 "g_UnitProduced",         "g_ContextActionUsed",   "g_UnitSelected",
                                 "g_MoveOrderGiven",       "g_WizardGuideSpawned",  "g_PickupItemLost",
                                 "g_Event93Seen"};
    std::vector<std::string> set;
    auto expectSet = [&](const char* flag) {
        set.emplace_back(flag);
        const auto block = m.SaveBlock();
        for (const char* f : flags)
            EXPECT_EQ(v1test::Get(block, f), std::find(set.begin(), set.end(), f) != set.end() ? 1u : 0u)
                << f << " after " << flag;
    };
    m.Fire(BSE_ANY_PLAYER_UNIT_SELECTED);
    expectSet("g_UnitSelected");
    m.Fire(BSE_ANY_PLAYER_UNIT_IN_MOVE_ORDER);
    expectSet("g_MoveOrderGiven");
    m.Fire(BSE_UNIT_PRODUCED);
    expectSet("g_UnitProduced");
    m.Fire(BSE_HOST_EVENT_93);
    expectSet("g_Event93Seen");
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 10, kNone); // arms the lost-item watch
    m.Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 10, kNone);
    expectSet("g_PickupItemLost");
}

// The teaching hints the freed village schedules (the mayor's stream 2
// reaches its last line, tag 53, and frees the village): each hint unless
// what it teaches was already done. Hint 97 came already, 5 s after the camp
// fell, long before the mayor's stream ends: it is not given again.
TEST(VanguardOp1Dispatch, TeachingHintsAfterTheVillageIsFreed)
{
    struct Case {
        const char* name;
        int before;                  // a report before the village is freed, 0 = none
        bool secondCampaignPlayed;
        std::vector<std::string> hints;
    };
    const Case cases[] = {
        {"nothing done", 0, false, {"AddHint(1)", "AddHint(8)", "AddHint(0)"}},
        {"code 93 came", BSE_HOST_EVENT_93, false, {"AddHint(8)", "AddHint(0)"}},
        {"a unit was produced", BSE_UNIT_PRODUCED, false, {"AddHint(1)", "AddHint(0)"}},
        {"second campaign played", 0, true, {"AddHint(1)", "AddHint(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        if (c.before)
            m.Fire(c.before);
        if (c.secondCampaignPlayed)
            m.b.AnswerFor("HasMissionBeenCompleted", {Value::U(18)}, Value::B(true));
        const std::size_t freed = FreeTheVillage(m);
        EXPECT_THAT(m.CallsOf(freed), HasLine("RegisterCountdownGameTimer(92, 5, -1)"));
        m.b.Advance(10);
        std::vector<std::string> hints;
        for (const auto& l : vtest::Matching(m.CallsSince(freed), "AddHint(*"))
            if (l != "AddHint(108)")
                hints.push_back(l);
        EXPECT_EQ(hints, c.hints);
        EXPECT_EQ(CountMatching(m.CallsSince(0), "AddHint(97)"), 1u);
        // Each hint given is remembered in its own byte.
        const auto block = m.SaveBlock();
        EXPECT_EQ(v1test::Get(block, "g_Hint8Shown"), CountMatching(hints, "AddHint(8)"));
        EXPECT_EQ(v1test::Get(block, "g_Hint0Shown"), CountMatching(hints, "AddHint(0)"));
        EXPECT_EQ(v1test::Get(block, "g_Hint97Shown"), 1u);
        EXPECT_EQ(v1test::Get(block, "g_RangersHealed"), 0u);
    }
}

TEST(VanguardOp1Dispatch, BuildingHintNotGivenOnceABuildingStands)
{
    Mission m;
    m.Start();
    FreeTheVillage(m);
    auto armed = m.b.FindPending(BSE_BUILDING_CONSTRUCTED);
    ASSERT_TRUE(armed.has_value());
    m.Fire(BSE_BUILDING_CONSTRUCTED, armed->a[0]);
    const std::size_t mark = m.Mark();
    m.b.Advance(10);
    EXPECT_THAT(m.CallsSince(mark), NoLine("AddHint(0)"));
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_BuildingConstructed"), 1u);
}

// Hint 97 is scheduled by the mayor's task (tag 51), by the camp's fall and
// by the freed village (tag 54), and comes once.
TEST(VanguardOp1Dispatch, HintNinetySevenOnlyOnce)
{
    Mission m;
    m.Start();
    FreeTheVillage(m, kStream3);
    EXPECT_GE(CountMatching(m.CallsSince(0), "RegisterCountdownGameTimer(92, 5, -1)"), 4u);
    m.b.Advance(10);
    EXPECT_EQ(CountMatching(m.CallsSince(0), "AddHint(97)"), 1u);
}

TEST(VanguardOp1Dispatch, TalkingToTheSecondWizardOnlyRearmsTheTalk)
{
    Mission m;
    m.Start();
    const std::uint32_t wizard = v1test::Get(m.SaveBlock(), "g_SecondWizard");
    const std::string name = m.b.NameOf(wizard);
    const std::size_t mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, wizard);
    const auto calls = m.CallsSince(mark);
    // The player's units near him turn to him, he to the nearest of them,
    // then the talk is armed again; no stream is started.
    EXPECT_THAT(calls, ContainsInOrder({"UnitGetPosition(" + name + "*", "UnitFaceAllUnitsInRadiusAtPosition(*",
                                "UnitGetPosition(" + name + "*", "UnitGetNearestPlayerUnitToLocation(0, *",
                                "RegisterDialogueWithNPC(" + name + ")"}));
    EXPECT_THAT(calls, NoLine("DialogueStartDialogueStream(*"));
}

// Code 45: the wizard guide's animation 96 (he has shown himself) starts his
// talk when he is in view, or asks for a look at him first.
TEST(VanguardOp1Dispatch, WizardGuideAskedToBeSeen)
{
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in view" : "out of view");
        Mission m;
        m.Start();
        const std::uint32_t spawn = m.Id("WP_WIZ_SPAWN_2");
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 40);
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 9);
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7);
        const auto block = m.SaveBlock();
        // The guide's creation in its own byte; its neighbours stay clear.
        EXPECT_EQ(v1test::Get(block, "g_WizardGuideCreated"), 1u);
        EXPECT_EQ(v1test::Get(block, "g_GuardsTalkRearmed"), 0u);
        EXPECT_EQ(v1test::Get(block, "g_SoftScene0Done"), 0u);
        const std::uint32_t guide = v1test::Get(block, "g_WizardGuide");
        const std::string stream = m.b.NameOf(v1test::Get(block, "g_StreamIDs[20]"));
        const std::string name = m.b.NameOf(guide);
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guide)}, Value::B(inView));

        std::size_t mark = m.Mark();
        m.Fire(BSE_ANIMATION_COMPLETE, guide, 96);
        if (inView) {
            EXPECT_EQ(m.CallsSince(mark), (std::vector<std::string>{"GameCameraIsUnitInView(" + name + ")",
                                                                "DialogueStartDialogueStream(" + stream + ")"}));
        } else {
            EXPECT_EQ(m.CallsSince(mark), (std::vector<std::string>{
                                         "GameCameraIsUnitInView(" + name + ")",
                                         "RegisterUnitInViewOfCamera(" + name + ", 0)", "AddGameMessageText(6, -1)",
                                         "GameMessageSetCameraEndUnitPosition(" + name + ")"}));
            mark = m.Mark();
            m.Fire(BSE_UNIT_IN_VIEW_OF_CAMERA, guide, 0);
            EXPECT_EQ(m.CallsSince(mark), std::vector<std::string>{"DialogueStartDialogueStream(" + stream + ")"});
        }
    }
}

// Code 48 for the wizard guide's stops: once the player is near the stop the
// guide walks there and the host watches for his own arrival.
TEST(VanguardOp1Dispatch, WizardGuideWalksToTheStopThePlayerReached)
{
    Mission m;
    m.Start();
    const std::uint32_t spawn = m.Id("WP_WIZ_SPAWN_2");
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 40);
    const std::uint32_t guideId = v1test::Get(m.SaveBlock(), "g_WizardGuide");
    const std::string guide = m.b.NameOf(guideId);
    // He casts, is looked at and talks; his talk's last line (tag 41) sends
    // him to his first stop.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guideId)}, Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7);
    const std::size_t talk = m.Mark();
    m.Fire(BSE_ANIMATION_COMPLETE, guideId, 96);
    m.AwaitTag(41, talk);
    const std::uint32_t stop2 = m.Id("WP_WIZ_GO_2");
    ASSERT_TRUE(m.b.FindPending(BSE_NUM_UNITS_NEAR_WAYPOINT, stop2, 0).has_value());
    const std::size_t mark = m.Mark();
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, stop2, 0);
    EXPECT_EQ(m.CallsSince(mark), (std::vector<std::string>{"UnitMoveWaypoint(" + guide + ", WP_WIZ_GO_2, false, false, false, true)",
                                                        "RegisterPlayerNearWaypoint(2, WP_WIZ_GO_2, 5)"}));
}

// Code 142 for the first barricade guard begins the barricade scene only
// while the player has not come behind the barricade.
TEST(VanguardOp1Dispatch, GuardInViewBeginsTheBarricadeSceneOnlyBeforeThePlayerPassed)
{
    for (bool passed : {false, true}) {
        SCOPED_TRACE(passed ? "passed" : "not passed");
        Mission m;
        m.Start();
        const std::uint32_t guard = v1test::Get(m.SaveBlock(), "g_BarricadeGuard1");
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guard)}, Value::B(false));
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
        if (passed)
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
        const auto block = m.SaveBlock();
        EXPECT_EQ(v1test::Get(block, "g_BarricadeReached"), 1u);
        EXPECT_EQ(v1test::Get(block, "g_BarricadePassed"), passed ? 1u : 0u);
        // Come behind it after standing at it: the ettin charges.
        EXPECT_EQ(v1test::Get(block, "g_BarricadeEttinCharged"), passed ? 1u : 0u);
        EXPECT_EQ(v1test::Get(block, "g_EttinSceneShown"), 0u);
        EXPECT_EQ(v1test::Get(block, "g_ReservedWord_E"), 0u);
        const std::size_t mark = m.Mark();
        m.Fire(BSE_UNIT_IN_VIEW_OF_CAMERA, guard, 0);
        EXPECT_EQ(CountMatching(m.CallsSince(mark), "CinematicBeginSoftCinematicMode(*") > 0, !passed);
    }
}

// While the barricade scene runs, the scene's own timers and the mission's
// other timers both keep working, and the end of its soft cinematic (id 49)
// switches the fog of war back on.
TEST(VanguardOp1Dispatch, TimersDuringTheBarricadeScene)
{
    Mission m;
    m.Start();
    const std::uint32_t guard = v1test::Get(m.SaveBlock(), "g_BarricadeGuard1");
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guard)}, Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_BarricadeSceneActive"), 1u);

    const std::size_t mark = m.Mark();
    m.b.Advance(9);
    const auto calls = m.CallsSince(mark);
    EXPECT_THAT(calls, HasLine("CameraMoveToCamWaypoint(\"CWP_Barricade_View\"*"));   // timer 63
    EXPECT_THAT(calls, HasLine("MusicPlayMusic(3, 1, 1, 0.3, false, 0)"));             // timer 18, the filter's
    EXPECT_THAT(calls, HasLine("AddHint(108)"));                                        // timer 94, the mission's

    ASSERT_TRUE(m.b.FindPending(BSE_SOFT_CINEMATIC_DONE, 49).has_value());
    const std::size_t done = m.Mark();
    m.Fire(BSE_SOFT_CINEMATIC_DONE, 49);
    EXPECT_EQ(m.CallsSince(done), std::vector<std::string>{"EnableFogOfWar()"});
}

// Weapon 210 (the forest ettins are watched for it) does nothing.
TEST(VanguardOp1Dispatch, EttinHitByWeapon210DoesNothing)
{
    Mission m;
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
    const std::uint32_t ettin = v1test::Get(m.SaveBlock(), "g_Ettins[0]");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_HIT_BY_WEAPON_TYPE, ettin, 210);
    EXPECT_TRUE(m.CallsSince(mark).empty());
}

// The dispatcher picks a sub-plot by the ID a report carries: for each such
// branch, the same report carrying another ID the mission watches leaves
// that sub-plot untouched (none of its calls, its saved flag still clear).
TEST(VanguardOp1Dispatch, AReportOfAnotherIdLeavesEachSubPlotUntouched)
{
    struct Report {
        int code;
        std::uint32_t a1, a2;
        std::vector<std::string> untouched; // calls of the branch's sub-plot
        std::vector<std::string> clear;     // its saved flags or counts
        std::string own = "";               // a call of the report's own sub-plot
    };
    struct Row {
        const char* branch;
        std::function<Report(Mission&)> make;
    };
    const auto talk = [](Mission& m, const char* npc) { return m.Id(npc); };
    const Row rows[] = {
        {"the heart falls", [](Mission& m) {
             return Report{BSE_OBJECT_DESTROYED, m.Id("BRAMBLE_1"), 0,
                           {"ObjectConnectJumpLinks(*", "DecalKillDecal(*", "ObjectKillObject(HEART_HEAD, *",
                            "SetRoadblockPassability(6, true)", "SoundStopSound(*"},
                           {},
                           "SetRoadblockPassability(2, true)"};
         }},
        {"the brambles burn", [](Mission& m) {
             return Report{BSE_OBJECT_DESTROYED, m.Id("HEART_BODY"), 0,
                           {"GetObjectID(\"BRAMBLE_2\")", "SetRoadblockPassability(2, true)"},
                           {},
                           "ObjectConnectJumpLinks(*"};
         }},
        {"the mayor's talk", [&](Mission& m) {
             const std::string mayor = Mayor(m);
             return Report{BSE_DIALOGUE_WITH_NPC, talk(m, "Cleric 0"), 0,
                           {"UnitFaceNearestPlayerUnit(" + mayor + ", *", "RegisterDialogueWithNPC(" + mayor + ")"},
                           {"g_MayorGreeted"},
                           "DialogueCreateMonologueStream(*"};
         }},
        {"the clerics' talk", [](Mission& m) {
             const std::string guard = m.Made("UnitCreate(*, *, *, WP_UNDERWORLD_GUARD_1, *");
             return Report{BSE_DIALOGUE_WITH_NPC, m.IdOf(guard), 0,
                           {"DialogueCreateMonologueStream(*", "UnitSetNPCDialogueState(Cleric *"},
                           {"g_ClericTalks"},
                           "RegisterDialogueLine(81)"};
         }},
        {"the underworld guards' talk", [&](Mission& m) {
             return Report{BSE_DIALOGUE_WITH_NPC, talk(m, "Cleric 0"), 0,
                           {"UnitPlayAnimation(*, 72, -1, false)", "UnitPlayAnimation(*, 74, -1, false)",
                            "RegisterDialogueLine(81)", "ObjectConnectJumpLinks(*"},
                           {"g_JumpLinkOpened"},
                           "DialogueCreateMonologueStream(*"};
         }},
        {"the second wizard's talk", [&](Mission& m) {
             const std::string wizard = m.Made("UnitCreate(40, 2, *");
             return Report{BSE_DIALOGUE_WITH_NPC, talk(m, "Cleric 0"), 0, {"RegisterDialogueWithNPC(" + wizard + ")"}, {},
                           "DialogueCreateMonologueStream(*"};
         }},
        {"the barricade guards' talk", [&](Mission& m) {
             const std::string guard = m.Made("UnitCreate(248, 2, *");
             return Report{BSE_DIALOGUE_WITH_NPC, talk(m, "Cleric 0"), 0, {"RegisterDialogueWithNPC(" + guard + ")"}, {},
                           "DialogueCreateMonologueStream(*"};
         }},
        {"the ettin scene's end", [](Mission& m) {
             m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
             return Report{BSE_SOFT_CINEMATIC_DONE, 76, 0, {}, {"g_SoftScene0Done"}};
         }},
        {"the barricade scene's end", [](Mission& m) {
             m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
             return Report{BSE_SOFT_CINEMATIC_DONE, 76, 0, {"EnableFogOfWar()"}, {}};
         }},
        {"the camp scene's end", [](Mission& m) {
             m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_TRIGGER_ETTINS"), 8);
             return Report{BSE_SOFT_CINEMATIC_DONE, 0, 0, {}, {"g_CampSceneDone"}};
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.branch);
        Mission m;
        m.Start();
        const Report report = r.make(m);
        const Calls calls = m.FireAndCalls(report.code, report.a1, report.a2);
        for (const std::string& p : report.untouched)
            EXPECT_THAT(calls, NoLine(p));
        if (!report.own.empty()) {
            EXPECT_THAT(calls, HasLine(report.own)) << "the report's own sub-plot";
        }
        const auto block = m.SaveBlock();
        for (const std::string& flag : report.clear)
            EXPECT_EQ(v1test::Get(block, flag), 0u) << flag;
    }
}

}  // namespace

// Vanguard_Op_1 dialogue streams: what each builder puts in each stream,
// the tags it arms, and that a stream never built is never started.
namespace {

// The nodes of stream n as text, and its creation flags.
struct Built {
    std::vector<std::string> nodes;
    std::string flags;
};

Built StreamOf(Mission& m, const std::vector<unsigned char>& block, int n)
{
    Built out;
    const std::uint32_t id = v1test::Get(block, "g_StreamIDs[" + std::to_string(n) + "]");
    const vhost::DialogueStreamRecord* s = vhost::FindDialogueStream(m.b, id);
    if (!s)
        return out;
    out.flags = s->monologue ? "monologue" : "dialogue";
    for (int i = 0; i < (s->monologue ? 4 : 3); ++i)
        out.flags += s->flags[i] ? " true" : " false";
    for (const auto& node : s->nodes)
        out.nodes.push_back(vhost::DialogueNodeText(m.b, node));
    return out;
}

struct StreamCase {
    int index;
    const char* speaker; // "mayor", "guard", "uguard", "wizard" or a map name
    const char* flags;
    std::vector<std::string> nodes; // "line L[, actor A][, tag T][, slots ...]"; the speaker is added
};

// "line 10000, tag 51" -> "line 10000, speaker X, tag 51"
std::string WithSpeaker(const std::string& node, const std::string& speaker)
{
    const std::size_t comma = node.find(',');
    if (comma == std::string::npos)
        return node + ", speaker " + speaker;
    return node.substr(0, comma) + ", speaker " + speaker + node.substr(comma);
}

TEST(VanguardOp1DialogueStreams, SetupBuildsEveryStreamWithItsNodes)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.CallsSince(0);
    const auto block = m.SaveBlock();
    const std::string mayor = MadeIn(calls, "UnitCreate(144, 2, *");
    const std::string guard = MadeIn(calls, "UnitCreate(248, 2, *");
    std::string uguard;
    for (const auto& l : vtest::Matching(calls, "UnitCreate(*"))
        if (vtest::ArgOf(l, 3) == "WP_UNDERWORLD_GUARD_1")
            uguard = vtest::ArgOf(l, 2);
    const std::string wizard = MadeIn(calls, "UnitCreate(40, 2, *");

    const char* mayorFlags = "monologue true false false true";
    const char* plain = "monologue true false false false";
    const std::string handOver = "slots 1=637 2=636 3=2880 4=2881 5=2811 6=299";
    const std::string wizardSlots = "slots 1=637 3=2880 5=291";
    const StreamCase cases[] = {
        {0, "mayor", mayorFlags,
         {"line 10000", "line 10002", "line 10004", "line 10006", "line 10008, tag 51, slots 1=637 3=2880 5=299"}},
        {1, "mayor", mayorFlags, {"line 10010"}},
        {2, "mayor", mayorFlags,
         {"line 10000", "line 10002", "line 10012", "line 10014", "line 10016, tag 85, slots 1=636 3=2881 5=2826",
          "line 10018, tag 85", "line 10019", "line 10020, tag 53, " + handOver}},
        {3, "mayor", mayorFlags,
         {"line 10022", "line 10016, tag 84", "line 10018, tag 84", "line 10019, tag 84",
          "line 10020, tag 54, " + handOver}},
        {4, "mayor", mayorFlags, {"line 10022", "line 10024"}},
        {5, "mayor", mayorFlags, {"line 10026"}},
        {6, "mayor", mayorFlags,
         {"line 10000", "line 10002", "line 10012", "line 10014", "line 10024, tag 106, slots 1=636 3=2881 5=300"}},
        {7, "mayor", mayorFlags, {"line 10026"}},
        {8, "mayor", mayorFlags,
         {"line 10034, tag 83", "line 10018, tag 83", "line 10019, tag 83",
          "line 10020, tag 59, slots 1=636 3=2881 5=300"}},
        {9, "mayor", mayorFlags, {"line 10028"}},
        {10, "mayor", mayorFlags, {"line 10030"}},
        {11, "0", plain, {"line 10000", "line 10002", "line 10004, tag 40"}},
        {12, "guard", plain, {"line 10002"}},
        {13, "guard", plain, {"line 10004"}},
        {14, "guard", plain, {"line 10006", "line 10008"}},
        {30, "guard", plain, {"line 10000"}},
        {25, "Ranger 2", plain,
         {"line 10000, actor 103", "line 10002, actor 103", "line 10004, actor 103, tag 107, slots 1=635 3=2882 5=316"}},
        {24, "Ranger 1", plain, {"line 10000, actor 95, slots 1=636 3=2883 5=316"}},
        {15, "uguard", plain, {"line 10010, tag 62"}},
        {16, "uguard", plain, {"line 10020, tag 81"}},
        {17, "uguard", plain, {"line 10012, tag 81"}},
        {18, "uguard", plain, {"line 10014, tag 81"}},
        {19, "uguard", plain, {"line 10016, tag 81"}},
        {21, "wizard", plain, {"line 10060", "line 10064", "line 10066, tag 42, " + wizardSlots}},
        {22, "wizard", "monologue true true false false", {"line 10016, tag 42, " + wizardSlots}},
        {23, "wizard", "monologue true true false false", {"line 10018, tag 42, " + wizardSlots}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE("stream " + std::to_string(c.index));
        std::string speaker = c.speaker;
        if (speaker == "mayor")
            speaker = mayor;
        else if (speaker == "guard")
            speaker = guard;
        else if (speaker == "uguard")
            speaker = uguard;
        else if (speaker == "wizard")
            speaker = wizard;
        std::vector<std::string> wanted;
        for (const auto& n : c.nodes)
            wanted.push_back(WithSpeaker(n, speaker));
        const Built built = StreamOf(m, block, c.index);
        EXPECT_EQ(built.flags, c.flags);
        EXPECT_EQ(built.nodes, wanted);
    }

    // Each tag armed once: the second wizard's during the look-ups, then the
    // mayor's, the ranger's and the underworld guard's.
    std::vector<std::string> tags;
    for (const auto& l : vtest::Matching(calls, "RegisterDialogueLine(*"))
        tags.push_back(vtest::ArgOf(l, 0));
    EXPECT_EQ(tags, (std::vector<std::string>{"42", "51", "85", "53", "84", "54", "106", "83", "59", "107", "62"}));
}

TEST(VanguardOp1DialogueStreams, WizardGuideStreamIsBuiltWhenHeAppears)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
    const auto block = m.SaveBlock();
    const std::string guide = m.b.NameOf(v1test::Get(block, "g_WizardGuide"));
    const Built built = StreamOf(m, block, 20);
    EXPECT_EQ(built.flags, "monologue true false true false");
    EXPECT_EQ(built.nodes, (std::vector<std::string>{WithSpeaker("line 10050", guide), WithSpeaker("line 10052", guide),
                                                     WithSpeaker("line 10054, tag 41", guide)}));
    EXPECT_THAT(m.CallsSince(mark), HasLine("RegisterDialogueLine(41)"));
}

TEST(VanguardOp1DialogueStreams, CrateBugbearStreamsAreDialogues)
{
    Mission m;
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    const std::size_t mark = m.Mark();
    m.b.Advance(1.6); // timer 71 releases the crate bugbears
    const auto block = m.SaveBlock();
    const std::string bugbear = m.b.NameOf(v1test::Get(block, "g_CrateBugbear1"));
    ASSERT_EQ(bugbear.rfind("Unit#", 0), 0u);
    EXPECT_EQ(StreamOf(m, block, 33).flags, "dialogue false false false");
    EXPECT_EQ(StreamOf(m, block, 33).nodes, std::vector<std::string>{WithSpeaker("line 10012, actor 78", bugbear)});
    EXPECT_EQ(StreamOf(m, block, 34).nodes,
              (std::vector<std::string>{WithSpeaker("line 10014, actor 78", bugbear),
                                        WithSpeaker("line 10016, actor 78, tag 99", bugbear)}));
    EXPECT_THAT(m.CallsSince(mark), HasLine("RegisterDialogueLine(99)"));
}

// Meeting a faerie builds her five streams, each from a reset node, and
// starts her plea.
TEST(VanguardOp1DialogueStreams, FaerieStreamsFollowTheFaerieMet)
{
    for (const char* trigger : {"WP_FAERIE_TRIGGER_1", "WP_FAERIE_TRIGGER_2"}) {
        SCOPED_TRACE(trigger);
        const bool first = std::string(trigger) == "WP_FAERIE_TRIGGER_1";
        Mission m;
        m.Start();
        m.b.Answer("GameCameraIsUnitInView", vhost::Value::B(true));
        const std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(trigger), first ? 12 : 20);
        const auto block = m.SaveBlock();
        const std::string faerie = first ? "UNIT_FAERIE_1" : "UNIT_FAERIE_2";
        const struct {
            int index;
            std::string node;
            const char* flags;
        } wanted[] = {
            {36, "line 10000, tag 78, slots 1=635 3=2882 5=304", "monologue true false false false"},
            {35, "line 10006, tag 78, slots 1=635 3=2882 5=314", "monologue true false false false"},
            {37, "line 10002", "monologue true false false false"},
            {38, "line 10008", "monologue true false false false"},
            {39, "line 10004, tag 79, slots 1=636 3=2883 5=304", "monologue true false true false"},
        };
        for (const auto& w : wanted) {
            const Built built = StreamOf(m, block, w.index);
            EXPECT_EQ(built.flags, w.flags) << w.index;
            EXPECT_EQ(built.nodes, std::vector<std::string>{WithSpeaker(w.node, faerie)}) << w.index;
        }
        const auto calls = m.CallsSince(mark);
        EXPECT_EQ(CountMatching(calls, "RegisterDialogueLine(78)"), 2u);
        EXPECT_EQ(CountMatching(calls, "RegisterDialogueLine(79)"), 1u);
        const std::string plea = m.b.NameOf(v1test::Get(block, first ? "g_StreamIDs[36]" : "g_StreamIDs[35]"));
        EXPECT_THAT(calls, HasLine("DialogueStartDialogueStream(" + plea + ")"));
    }
}

// The heart can fall before any faerie was met: her streams and her ID are
// still unassigned then, and nothing is started, moved or faced with them.
TEST(VanguardOp1DialogueStreams, NothingUnassignedIsUsedWhenTheHeartFallsFirst)
{
    Mission m;
    m.Start();
    const std::uint32_t heart = v1test::Get(m.SaveBlock(), "g_HeartBody");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_OBJECT_DESTROYED, heart);
    const auto calls = m.CallsSince(mark);
    ASSERT_THAT(calls, HasLine("ObjectConnectJumpLinks(Faerie Ring - Mushroom Ring 1, Faerie Ring - Mushroom Ring 0)"));
    for (const auto& l : calls) {
        EXPECT_NE(l.rfind("DialogueStartDialogueStream(0)", 0), 0u) << l;
        EXPECT_EQ(l.find("(0, WP_FAERIE_TRIGGER_2)"), std::string::npos) << l;
        EXPECT_NE(l.rfind("UnitSetNPCDialogueState(0,", 0), 0u) << l;
    }
}

}  // namespace

// ---- The registration sweep ------------------------------------------------------
//
// At three points of the story every pending registration is reported on
// its own in a fresh battle and must do something (a call, an arming, a
// disarming, the end), except the reports listed here as meant to do nothing.

namespace {

// Meant to do nothing from the start of play on.
const std::vector<std::string> kQuietAlways = {
    // The opening launcher's two timers have no reaction.
    "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 22, *", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 23, *",
    // Player 0 at these standing triggers has no row.
    "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_FAERIE_RING_1, 10)", "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_SPIRIT, 10)",
    "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_WIZ_GO_2, 5)", "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_UNDERWORLD_ENTRANCE, 5)",
    "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_FAERIE_RING_2, 20)", "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_BUGBEARS_1, 18)",
    // The camp's second approach: the camp scene answers "WP_BUGBEAR_CAMP" only.
    "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_BUGBEARS_GO, 10)",
    // Reports that only set a flag (selection, move order, a unit produced).
    "Event(BSE_ANY_PLAYER_UNIT_SELECTED, *", "Event(BSE_ANY_PLAYER_UNIT_IN_MOVE_ORDER, *", "Event(BSE_UNIT_PRODUCED, *",
    // A combat order has no row.
    "Event(BSE_ANY_PLAYER_UNIT_GIVEN_COMBAT_ORDER, *",
    // The merchant giant's death is armed and ignored.
    "Event(BSE_UNIT_KILLED, FROST_GIANT, *",
    // The stored resource counts only once the mayor gave his task.
    "Event(BSE_TOTAL_SECONDARY_RESOURCE_STORED, *",
};

// Meant to do nothing once the camp's bugbears are out or the camp is beaten.
const std::vector<std::string> kQuietAtTheCamp = {
    // The end of the camp's soft cinematic only sets a flag.
    "Event(BSE_SOFT_CINEMATIC_DONE, 76, *",
    // A crate bugbear's attack order calls the building bugbears once.
    "Event(BSE_UNIT_HAS_ATTACK_ORDER, *",
    // Once the camp is beaten the end of a path leashes nobody.
    "Event(BSE_UNIT_FINISHED_SCRIPT_PATH, *",
    // Camp bugbears killed after the leader came only count.
    "Event(BSE_UNIT_KILLED, Unit#*",
    // The empty cave slots (-1) are sent to the mine too; no unit -1 arrives.
    "Event(BSE_UNIT_NEAR_WAYPOINT, -1, WP_CRATE_BUGBEAR_1, *",
    // A building raised only sets a flag.
    "Event(BSE_BUILDING_CONSTRUCTED, *",
};

std::vector<std::string> Quiet(std::initializer_list<const std::vector<std::string>*> lists)
{
    std::vector<std::string> out;
    for (const auto* l : lists)
        out.insert(out.end(), l->begin(), l->end());
    return out;
}

std::unique_ptr<vtest::Mission> AtStartOfPlay()
{
    auto m = std::make_unique<Mission>();
    m->Start();
    return m;
}

TEST(VanguardOp1Sweep, AtTheStartOfPlay)
{
    EXPECT_THAT(vtest::SweepArmed(AtStartOfPlay, kQuietAlways), ::testing::IsEmpty());
}

std::unique_ptr<vtest::Mission> CampBeaten()
{
    auto m = std::make_unique<Mission>();
    m->Start();
    ClearVillage(*m);
    BeatCamp(*m);
    return m;
}

TEST(VanguardOp1Sweep, OnceTheCampIsBeaten)
{
    EXPECT_THAT(vtest::SweepArmed(CampBeaten, Quiet({&kQuietAlways, &kQuietAtTheCamp})), ::testing::IsEmpty());
}

std::unique_ptr<vtest::Mission> VillageFreed()
{
    auto m = std::make_unique<Mission>();
    m->Start();
    FreeTheVillage(*m);
    return m;
}

TEST(VanguardOp1Sweep, OnceTheVillageIsFreed)
{
    EXPECT_THAT(vtest::SweepArmed(VillageFreed, Quiet({&kQuietAlways, &kQuietAtTheCamp})), ::testing::IsEmpty());
}

} // namespace
