// Marshborn_Op_6: Setup on each difficulty, and the version-5 block byte
// for byte, older versions, refused blocks and failing files.
#include "Story.h"

#include <algorithm>
#include <iterator>
#include <set>

using namespace m6;
using vtest::CountMatching;

namespace {

struct DifficultyCase {
    const char* name;
    std::uint32_t difficulty;
    std::uint32_t firstTechnique; // technique 249 on easy, +1 per level
    const char* resources;
    bool expansionRemoved;
    std::uint32_t cubeSet;
    std::uint32_t firstSpawnSet;  // the first override pass
    std::uint32_t secondSpawnSet; // the difficulty's own pass
};

void PrintTo(const DifficultyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6Setup : public testing::TestWithParam<DifficultyCase> {};

TEST_P(MarshbornOp6Setup, SetsTheDifficultysValues)
{
    const DifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    const std::size_t mark = m.Mark();
    m.Setup();
    const Calls calls = m.CallsSince(mark);

    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 256u);
    const std::uint32_t easy[] = {249, 257, 245, 277, 269, 261, 253, 501, 273, 265};
    const Calls techniques = vtest::Matching(calls, "PlayerAddTechnique(*");
    ASSERT_EQ(techniques.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(techniques[i], "PlayerAddTechnique(1, " + std::to_string(easy[i] + c.firstTechnique - 249) + ")");
    EXPECT_EQ(CountMatching(calls, c.resources), 1u);
    EXPECT_EQ(CountMatching(calls, "TownGridRemoveGridFromMap(*"), c.expansionRemoved ? 1u : 0u);
    EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(CUBE, " + std::to_string(c.cubeSet) + ")"), 1u);
    // Both passes over the fifteen spawn points.
    EXPECT_EQ(CountMatching(calls, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(*, " +
                                       std::to_string(c.firstSpawnSet) + ")"),
              15u);
    EXPECT_EQ(CountMatching(calls, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(*, " +
                                       std::to_string(c.secondSpawnSet) + ")"),
              15u);
    EXPECT_EQ(CountMatching(calls, "BuildingSetHealthPct(*, 40)"), 11u);
    EXPECT_EQ(CountMatching(calls, "RegisterBuildingDestroyed(*"), 11u);
    EXPECT_EQ(CountMatching(calls, "SetMissionType(23)"), 1u);
    EXPECT_TRUE(m.TimerArmed(0));
}

INSTANTIATE_TEST_SUITE_P(
    Difficulties, MarshbornOp6Setup,
    testing::Values(DifficultyCase{"easy", kEasy, 249, "ResourceSetZerths(0, 1200)", false, 545, 284, 250},
                    DifficultyCase{"normal", kNormal, 250, "ResourceSetZerths(0, 800)", false, 546, 285, 251},
                    DifficultyCase{"hard", kHard, 251, "ResourceSetZerths(0, 500)", true, 547, 286, 252}),
    [](const testing::TestParamInfo<DifficultyCase>& info) { return std::string(info.param.name); });

// A battle some way in: the keeper dead (hint 140 given), a spire pair
// down, patrols walking.
void PlayAWhile(Mission& m)
{
    m.Start();
    m.Kill(m.Keeper());
    m.PlayerNear("WP_DARK_SPIRE_NW_ABOVE", 25);
    m.Destroy("DARK_SPIRE_NW_ABOVE");
}

TEST(MarshbornOp6SaveLoad, Version5BlockIs1092BytesAfterTheVersionWithItsFieldsInPlace)
{
    Mission m(kHard);
    PlayAWhile(m);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "DistrictBuildingLost"), 0u) << "no district building lost yet";
    // No champion has worked the gate and no refusal was hinted: the two bytes differ.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "GateFirstAttempt"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "GateRefusedHintShown"), 0u);
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("DISTRICT_MARSH_BAYOU"));
    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& L = Layout();
    ASSERT_EQ(L.Size(), 4u + 1092u);
    EXPECT_EQ(L.Get(block, "SpireHintShown"), 1u);
    EXPECT_EQ(L.Get(block, "SpireApproachHintShown"), 1u);
    EXPECT_EQ(L.Get(block, "DistrictBuildingLost"), 1u);
    EXPECT_EQ(L.Get(block, "LairBoss"), 0u);
    EXPECT_EQ(L.Get(block, "ReinforcementCount"), 0u);
    ASSERT_EQ(block.size(), L.Size());
    EXPECT_EQ(L.Get(block, "StateVersion"), 5u);
    EXPECT_EQ(L.Get(block, "ChampionUnit"), m.Champion());
    EXPECT_EQ(L.Get(block, "GateKeeper"), m.Keeper());
    EXPECT_EQ(L.Get(block, "Gate"), m.Id("MAIN_GATE"));
    EXPECT_EQ(L.Get(block, "GateKeeperDead"), 1u);
    EXPECT_EQ(L.Get(block, "GateObjectiveDone"), 1u);
    EXPECT_EQ(L.Get(block, "SpireAbove[3]"), m.Id("DARK_SPIRE_NE_ABOVE"));
    EXPECT_EQ(L.Get(block, "ForceFields[0]"), m.Id("DARK_SPIRE_NW_ABOVE_FORCE_FIELD"));
    EXPECT_EQ(L.Get(block, "SpirePairFallen[0]"), 1u);
    EXPECT_EQ(L.Get(block, "SpirePairFallen[1]"), 0u);
    EXPECT_EQ(L.Get(block, "SpirePairsFallen"), 1u);
    EXPECT_EQ(L.Get(block, "SpiresObjectiveShown"), 1u);
    const auto patrols = m.Patrols();
    ASSERT_EQ(patrols.size(), 3u);
    EXPECT_EQ(L.Get(block, "PatrolUnits[2]"), patrols[2]);
    EXPECT_EQ(L.Get(block, "WallWest"), m.Id("CITY_WALL_W_DESTRUCTABLE"));
    EXPECT_EQ(L.Get(block, "TombHeads[4]"), m.Id("TOMB_NE_VORM_HEAD_1"));
    EXPECT_EQ(L.Get(block, "Difficulty"), kHard);
    EXPECT_EQ(L.Get(block, "Reinforcements[4]"), kNone);
    EXPECT_EQ(L.Get(block, "SecretPassage[0]"), m.Id("SECRET_PASSAGE_ABOVE"));
    EXPECT_EQ(L.Get(block, "SecretPassage[1]"), m.Id("SECRET_PASSAGE_BELOW"));
    EXPECT_EQ(L.Get(block, "Bramble"), m.Id("BRAMBLE_KILL_1"));
    EXPECT_EQ(L.Get(block, "EntryHintShown"), 1u) << "one byte";
    EXPECT_EQ(L.Get(block, "MarshFirstVisit"), 1u);
    EXPECT_EQ(L.Get(block, "FighterBuildings[1]"), m.Id("DISTRICT_FIGHTER_FIGHTING_ARENA"));

    // A spire reached but none fallen: the objective's word is set, the count's not.
    Mission n(kHard);
    n.Start();
    n.PlayerNear("WP_DARK_SPIRE_NW_ABOVE", 25);
    EXPECT_EQ(L.Get(n.SaveBlock(), "SpiresObjectiveShown"), 1u);
    EXPECT_EQ(L.Get(n.SaveBlock(), "SpirePairsFallen"), 0u);
}

// The rows whose values Save hands to ValidateID right before writing them.
const std::set<std::string> kValidatedRows = {
    "ChampionUnit", "IntroUnits", "ReservedUnit", "IntroFigure", "SpireAbove", "SpireBelow", "SpireDefenders",
    "ForceFields", "Dome", "BossUnit", "BossGuards", "PatrolUnits", "GateKeeper", "Gate", "GateOpener",
    "GroveElder", "GroveInjured", "GroveHealers", "WallSouth", "WallWest", "SealedRoomFigures", "SealedRoomRod",
    "TombGuards", "Daises", "TombObject", "TombUnit", "ArmoryContainers", "ArmoryGolems", "Orbs", "OrbStriders",
    "Guardian", "LastRisenSoldier", "GraveCaptain", "SoldierMounds", "CaptainMound", "ShrineAltar",
    "ShrineGuards", "ShrineChests", "NestEggSac", "NestCocoons", "NestHatchingCocoons", "LairEggSacs",
    "LairCocoons", "LairHatchingCocoons", "FighterBuildings", "GroveBuildings", "GroveRelics", "MarshBuildings",
    "MarshScout", "MarshTurtle", "AerieRoost", "GraveyardBuildings", "ReservedUnit2", "EndUnits", "TombHeads",
    "HeadSpawns", "OrbCopies", "Bramble"};

TEST(MarshbornOp6SaveLoad, ValidatesEachCheckedValueJustBeforeItsWriteAndSavesTheRewrittenOne)
{
    // A battle with many distinct IDs: defenders at every spire, the
    // guardian's striders, the marsh scout, the keeper dead.
    Mission m(kNormal);
    PlayAWhile(m);
    m.RunTimer(5);
    m.RunTimer(5);
    m.PlayerNear("WP_BEHOLDER_TRIGGER", 30);
    m.PlayerNear("WP_DISTRICT_MARSH_TRIGGER", 30);
    const std::uint32_t elder = m.CreatedBy("UnitCreate(97, 3, *", 2);
    m.b.AnswerOut("ValidateID", {Value::U(elder)}, 0, Value::U(0x4321));
    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& L = Layout();
    Calls expected;
    for (const auto& f : L.Fields()) {
        if (!kValidatedRows.count(f.name.substr(0, f.name.find('['))))
            continue;
        // The journal shows the ID as ValidateID left it.
        expected.push_back("ValidateID(" + m.Name(L.Get(block, f.name)) + ")");
    }
    ASSERT_EQ(expected.size(), 194u);
    const Calls validated = vtest::Matching(m.CallsSince(mark), "ValidateID(*");
    ASSERT_EQ(validated.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(validated[i], expected[i]) << "validation " << i + 1;
    EXPECT_EQ(L.Get(block, "GroveElder"), 0x4321u) << "the rewritten ID is the one saved";
}

// Every object the mission looks up by name lies at its own offset: a
// block in which two of them traded places names the wrong object.
TEST(MarshbornOp6SaveLoad, EveryObjectLookedUpByNameLiesAtItsOffset)
{
    Mission m;
    PlayAWhile(m);
    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& L = Layout();
    const std::vector<std::pair<std::string, std::string>> objects = {
        {"SpireAbove[0]", "DARK_SPIRE_NW_ABOVE"},  {"SpireAbove[1]", "DARK_SPIRE_SW_ABOVE"},
        {"SpireAbove[2]", "DARK_SPIRE_SE_ABOVE"},  {"SpireAbove[3]", "DARK_SPIRE_NE_ABOVE"},
        {"SpireBelow[0]", "DARK_SPIRE_NW_BELOW"},  {"SpireBelow[1]", "DARK_SPIRE_SW_BELOW"},
        {"SpireBelow[2]", "DARK_SPIRE_SE_BELOW"},  {"SpireBelow[3]", "DARK_SPIRE_NE_BELOW"},
        {"ForceFields[0]", "DARK_SPIRE_NW_ABOVE_FORCE_FIELD"}, {"ForceFields[1]", "DARK_SPIRE_SW_ABOVE_FORCE_FIELD"},
        {"ForceFields[2]", "DARK_SPIRE_SE_ABOVE_FORCE_FIELD"}, {"ForceFields[3]", "DARK_SPIRE_NE_ABOVE_FORCE_FIELD"},
        {"Dome", "FINALBATTLE_DOME"},              {"Gate", "MAIN_GATE"},
        {"WallSouth", "CITY_WALL_S_DESTRUCTABLE"}, {"WallWest", "CITY_WALL_W_DESTRUCTABLE"},
        {"Daises[0]", "DAIS_NW"},                  {"Daises[1]", "DAIS_NE"},
        {"Daises[2]", "DAIS_SW"},                  {"Daises[3]", "DAIS_SE"},
        {"Orbs[0]", "BEHOLDER_ORB_NW"},            {"Orbs[1]", "BEHOLDER_ORB_NE"},
        {"Orbs[2]", "BEHOLDER_ORB_SE"},            {"Orbs[3]", "BEHOLDER_ORB_SW"},
        {"Guardian", "BEHOLDER"},                  {"CaptainMound", "GRAVEYARD_CAPTAIN_MOUND"},
        {"ShrineAltar", "SHRINE_ALTAR"},           {"ShrineChests[0]", "SHRINE_CHEST_1"},
        {"ShrineChests[1]", "SHRINE_CHEST_2"},     {"FighterBuildings[0]", "DISTRICT_FIGHTER_BOG_DEN"},
        {"FighterBuildings[1]", "DISTRICT_FIGHTER_FIGHTING_ARENA"}, {"GroveBuildings[0]", "DISTRICT_GROVE_CAIRN"},
        {"GroveBuildings[1]", "DISTRICT_GROVE_WITCH_DOCTOR"}, {"MarshBuildings[0]", "DISTRICT_MARSH_BAYOU"},
        {"MarshBuildings[1]", "DISTRICT_MARSH_BEASTKIN_LAIR"}, {"AerieRoost", "DISTRICT_AERIE_PTERADON_ROOST"},
        {"GraveyardBuildings[0]", "DISTRICT_GRAVEYARD_BURIAL_GROUNDS"},
        {"GraveyardBuildings[1]", "DISTRICT_GRAVEYARD_JUNK_PILE"},
        {"OrbCopies[0]", "BEHOLDER_ORB_NW"},       {"OrbCopies[1]", "BEHOLDER_ORB_NE"},
        {"OrbCopies[2]", "BEHOLDER_ORB_SE"},       {"OrbCopies[3]", "BEHOLDER_ORB_SW"},
        {"SecretPassage[0]", "SECRET_PASSAGE_ABOVE"}, {"SecretPassage[1]", "SECRET_PASSAGE_BELOW"},
        {"Bramble", "BRAMBLE_KILL_1"}};
    for (const auto& [field, name] : objects)
        EXPECT_EQ(m.Name(L.Get(block, field)), name) << field;
    for (int k = 0; k < 8; ++k) {
        const std::string n = std::to_string(k % 4 + 1);
        EXPECT_EQ(m.Name(L.Get(block, "SoldierMounds[" + std::to_string(k) + "]")),
                  "GRAVEYARD_SOLDIER_" + std::to_string(k + 1) + "_MOUND");
        EXPECT_EQ(m.Name(L.Get(block, "TombHeads[" + std::to_string(k) + "]")),
                  std::string(k < 4 ? "TOMB_SW_VORM_HEAD_" : "TOMB_NE_VORM_HEAD_") + n);
    }
    // Units by the calls that made them.
    const char* const intro[] = {"WP_INTRO_WOWEN_SPAWN", "WP_INTRO_BLACKCLAW_SPAWN", "WP_INTRO_REDFANG_SPAWN",
                                 "WP_INTRO_SILVERBLADE_SPAWN", "WP_INTRO_DARROC_SPAWN"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(L.Get(block, "IntroUnits[" + std::to_string(k) + "]"),
                  m.CreatedBy("UnitCreate(*, 0, *, " + std::string(intro[k]) + ", *", 2))
            << k;
    EXPECT_EQ(L.Get(block, "IntroFigure"), m.CreatedBy("UnitCreateWithScale(211, *", 2));
    EXPECT_EQ(L.Get(block, "GroveElder"), m.CreatedBy("UnitCreate(97, 3, *", 2));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(L.Get(block, "GroveHealers[" + std::to_string(k) + "]"),
                  m.CreatedBy("UnitCreate(228, 3, *, WP_GROVE_SHAMAN_" + std::to_string(k + 1) + ", *", 2))
            << k;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(L.Get(block, "GroveInjured[" + std::to_string(k) + "]"),
                  m.CreatedBy("UnitCreate(*, 3, *, WP_GROVE_INJURED_" + std::to_string(k + 1) + ", *", 2))
            << k;
}

// A battle resumed after a district building was lost; the next battle in
// the same plug-in starts with bonus 176 still to win.
TEST(MarshbornOp6SaveLoad, ASecondBattleStartsWithNoDistrictBuildingLost)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "DistrictBuildingLost", 1);
    ASSERT_TRUE(m.LoadBlock(block));
    m.Setup();
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "DistrictBuildingLost"), 0u);
}

TEST(MarshbornOp6SaveLoad, ASaveRightAfterALoadWritesTheSameBytes)
{
    Mission m(kEasy);
    PlayAWhile(m);
    const Bytes before = m.SaveBlock();
    ASSERT_TRUE(m.LoadBlock(before));
    EXPECT_EQ(m.SaveBlock(), before);
}

// A block of an older version: the version-5 block cut to that version's
// rows, with its version word.
Bytes OlderBlock(const Bytes& v5, std::uint32_t version)
{
    const std::size_t sizes[] = {0, 4 + 899, 4 + 899 + 32, 4 + 899 + 32 + 132, 4 + 899 + 32 + 132 + 13};
    Bytes block(v5.begin(), v5.begin() + static_cast<std::ptrdiff_t>(sizes[version]));
    block[0] = static_cast<unsigned char>(version);
    return block;
}

TEST(MarshbornOp6SaveLoad, OlderVersionsLoadWithTheirDefaults)
{
    Mission m(kHard);
    PlayAWhile(m);
    const Bytes v5 = m.SaveBlock();
    const vtest::BlockLayout& L = Layout();
    for (std::uint32_t version = 1; version <= 4; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        ASSERT_TRUE(m.LoadBlock(OlderBlock(v5, version)));
        const Bytes again = m.SaveBlock();
        // Rows 1 to 94 come back as they were.
        EXPECT_TRUE(std::equal(v5.begin() + 4, v5.begin() + 4 + 899, again.begin() + 4));
        if (version < 3) {
            EXPECT_EQ(L.Get(again, "Difficulty"), 0u);
            EXPECT_EQ(L.Get(again, "TombHeads[0]"), 0u);
            EXPECT_EQ(L.Get(again, "WaysIntoCity"), 0u);
            EXPECT_EQ(L.Get(again, "DistrictBuildingLost"), 0u);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(L.Get(again, "Reinforcements[" + std::to_string(i) + "]"), kNone);
            EXPECT_EQ(L.Get(again, "ReinforcementCount"), 0u);
        } else {
            EXPECT_EQ(L.Get(again, "Difficulty"), kHard);
        }
        if (version < 4) { // a fresh plug-in's values: left as they were
            EXPECT_EQ(L.Get(again, "Bramble"), 0u);
        }
    }
}

// The rows of versions 4 and 5 are read from their own offsets: a block
// with the passage's two ends traded joins them the other way round, the
// entry hint given again once its byte is cleared, and the orbs' beam
// effects of a version-5 block are the ones killed.
TEST(MarshbornOp6SaveLoad, Version4And5RowsAreReadFromTheirOffsets)
{
    Mission m;
    PlayAWhile(m); // hint 140 given
    m.PlayerNear("WP_BEHOLDER_TRIGGER", 30);
    const Bytes v5 = m.SaveBlock();
    const vtest::BlockLayout& L = Layout();
    ASSERT_NE(L.Get(v5, "BeamEffects[0]"), L.Get(v5, "BeamEffects[1]"));

    // Version 4: the passage, the bramble, the hint's byte; beams untouched.
    Bytes v4 = OlderBlock(v5, 4);
    L.Set(v4, "SecretPassage[0]", m.Id("SECRET_PASSAGE_BELOW"));
    L.Set(v4, "SecretPassage[1]", m.Id("SECRET_PASSAGE_ABOVE"));
    L.Set(v4, "EntryHintShown", 0);
    ASSERT_TRUE(m.LoadBlock(v4));
    EXPECT_EQ(L.Get(m.SaveBlock(), "BeamEffects[0]"), 0u) << "a fresh plug-in's value, left as it was";
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("BRAMBLE_KILL_1")),
                testing::ElementsAre(vtest::Line("ObjectConnectJumpLinks(SECRET_PASSAGE_BELOW, SECRET_PASSAGE_ABOVE)")));
    EXPECT_EQ(CountMatching(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("CITY_WALL_S_DESTRUCTABLE")), "AddHint(140)"),
              1u);

    // Version 5: the NW and NE beams traded.
    Bytes traded = v5;
    L.Set(traded, "BeamEffects[0]", L.Get(v5, "BeamEffects[1]"));
    L.Set(traded, "BeamEffects[1]", L.Get(v5, "BeamEffects[0]"));
    ASSERT_TRUE(m.LoadBlock(traded));
    const Calls orb = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("BEHOLDER_ORB_NW"));
    EXPECT_THAT(orb, testing::Contains("EffectKillEffect(" + m.Name(L.Get(v5, "BeamEffects[1]")) + ")"));
    EXPECT_THAT(orb, testing::Not(testing::Contains("EffectKillEffect(" + m.Name(L.Get(v5, "BeamEffects[0]")) + ")")));
}

TEST(MarshbornOp6SaveLoad, Versions0And6AreRefusedBeforeAnyLookUp)
{
    Mission m;
    PlayAWhile(m);
    const Bytes v5 = m.SaveBlock();
    for (std::uint32_t version : {0u, 6u}) {
        Bytes block = v5;
        block[0] = static_cast<unsigned char>(version);
        const std::size_t mark = m.Mark();
        EXPECT_FALSE(m.LoadBlock(block)) << version;
        EXPECT_EQ(CountMatching(m.CallsSince(mark), "GetMapWaypointID(*"), 0u) << version;
    }
}

struct IndexCase {
    const char* field;
    std::uint32_t value;
    bool accepted;
};

void PrintTo(const IndexCase& c, std::ostream* os)
{
    *os << c.field << "=" << c.value;
}

class MarshbornOp6SavedIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(MarshbornOp6SavedIndex, AValueOutsideItsRangeIsRefused)
{
    const IndexCase& c = GetParam();
    Mission m;
    PlayAWhile(m);
    Bytes block = m.SaveBlock();
    Layout().Set(block, c.field, c.value);
    EXPECT_EQ(m.LoadBlock(block), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Fields, MarshbornOp6SavedIndex,
                         testing::Values(IndexCase{"PatrolStep[0]", 5, true}, IndexCase{"PatrolStep[0]", 6, false},
                                         IndexCase{"PatrolStep[2]", 0xFFFFFFFFu, false},
                                         IndexCase{"HealerSide[1]", 1, true}, IndexCase{"HealerSide[1]", 2, false},
                                         IndexCase{"HealerSide[2]", 0x80000000u, false}),
                         [](const testing::TestParamInfo<IndexCase>& info) {
                             std::string name = info.param.field;
                             name = name.substr(0, name.find('[')) + name.substr(name.find('[') + 1, 1) + "_" +
                                    (info.param.accepted ? "InRange" : "OutOfRange") + std::to_string(info.index);
                             return name;
                         });

TEST(MarshbornOp6SaveLoad, AFailedWriteOrReadFails)
{
    Mission m;
    PlayAWhile(m);
    // Every write from the version to the last row fails the save, one
    // write a field and element, and every read the load.
    const unsigned int writes = static_cast<unsigned int>(Layout().Fields().size());
    EXPECT_GE(writes, 310u);
    EXPECT_EQ(m.FirstHarmlessWriteFault(), writes + 1);
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_NE(path, "");
    EXPECT_EQ(m.FirstHarmlessReadFault(path), writes + 1);
    EXPECT_TRUE(m.LoadGameFailingAt(path, 0));
}

TEST(MarshbornOp6SaveLoad, LoadReseedsSwitchesTheAIOffAndItsTimerRestartsTheMusic)
{
    Mission m;
    PlayAWhile(m);
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "GetSystemTime()*"), 1u);
    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 256u);
    EXPECT_EQ(CountMatching(calls, "RegisterCountdownGameTimer(2, 0.1, -1)"), 1u);
    EXPECT_THAT(calls, vtest::ContainsInOrder({"RegisterCountdownGameTimer(2, 0.1, -1)", "EnableAIManager(false)"}));
    EXPECT_EQ(CountMatching(calls, "EnableAIManager(*"), 1u) << "the AI manager is only switched off";
    // Timer 2 starts the battle's music again, from its playlist.
    EXPECT_EQ(m.TimerCalls(2), (Calls{"MusicStopMusic(1)", "MusicClearPlaylist()",
                                      "MusicSetMusicPlayList(true, 20, 21, 22, 23, 24, 3, 4, 5, 6, -1)",
                                      "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"}));
}


// ---- The sound levels around a load ----------------------------------------

// The game's levels when the cinematics begin: distinct, so that a zero or
// a swap shows.
constexpr float kGameLevels[4] = {0.75f, 0.5f, 0.25f, 0.125f};
const char* const kRestoreGameLevels = "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)";

enum class SoundScene { Opening, Gate };

struct SoundGapCase {
    const char* name;
    SoundScene scene;   // the cinematic whose timer 1 gives the levels back
    bool loadInTheGap;  // a save and load after it, before timer 1 reports
    bool restored;      // timer 1 gives back the levels the cinematic kept
};

void PrintTo(const SoundGapCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6SoundLevels : public testing::TestWithParam<SoundGapCase> {};

// The levels are not in the saved block: after a load in the gap timer 1
// gives nothing back (not four zeros) but still pops the objectives and
// starts the music, and the game's sound stays as it was.
TEST_P(MarshbornOp6SoundLevels, TimerOneGivesBackOnlyLevelsThisCopyKept)
{
    const SoundGapCase& c = GetParam();
    Mission m;
    std::copy(std::begin(kGameLevels), std::end(kGameLevels), vhost::Settings(m.b).soundLevels);
    m.Start();
    if (c.scene == SoundScene::Gate) {
        m.RunTimer(1); // the opening's
        m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("MAIN_GATE"), 371);
    }
    ASSERT_TRUE(m.TimerArmed(1));
    if (c.loadInTheGap)
        m.SaveAndLoad();
    const Calls timer = m.TimerCalls(1);
    if (c.restored)
        EXPECT_EQ(timer, (Calls{"PopObjectivesScreen()", kRestoreGameLevels, "MusicStartMusic()"}));
    else
        EXPECT_EQ(timer, (Calls{"PopObjectivesScreen()", "MusicStartMusic()"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vhost::Settings(m.b).soundLevels[i], kGameLevels[i]) << "level " << i;
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, MarshbornOp6SoundLevels,
    testing::Values(SoundGapCase{"OpeningThenTimer", SoundScene::Opening, false, true},
                    SoundGapCase{"OpeningLoadThenTimer", SoundScene::Opening, true, false},
                    SoundGapCase{"GateThenTimer", SoundScene::Gate, false, true},
                    SoundGapCase{"GateLoadThenTimer", SoundScene::Gate, true, false}),
    [](const testing::TestParamInfo<SoundGapCase>& info) { return std::string(info.param.name); });

// A cinematic played in the resumed copy keeps the levels again, and its
// timer 1 gives them back.
TEST(MarshbornOp6SoundLevels, AfterALoadTheNextCinematicKeepsAndRestoresAgain)
{
    Mission m;
    std::copy(std::begin(kGameLevels), std::end(kGameLevels), vhost::Settings(m.b).soundLevels);
    m.Start();
    m.SaveAndLoad();
    EXPECT_THAT(m.TimerCalls(1), vtest::NoLine("CinematicRestoreSound(*"));
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("MAIN_GATE"), 371);
    EXPECT_THAT(m.TimerCalls(1), vtest::HasLine(kRestoreGameLevels));
}

} // namespace

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1, which a load takes for every index, through a load), Setup
// starts the block as in a freshly loaded plug-in, field by field.
TEST(MarshbornOp6SecondBattle, SetupForgetsEveryFieldOfTheLast)
{
    Mission fresh;
    Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, Layout(), [](Bytes& block) {
        for (const vtest::BlockField& f : Layout().Fields())
            if (f.name != "StateVersion")
                Layout().Set(block, f.name, 1);
    });
}

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in: every module's field starts as in a fresh plug-in.
TEST(MarshbornOp6SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({MARSHBORN_OP_6_PLUGIN, MARSHBORN_OP_6_WALKTHROUGHS, &m6::Layout(), {}});
}
