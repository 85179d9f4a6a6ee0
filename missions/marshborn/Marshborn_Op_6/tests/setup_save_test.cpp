// Marshborn_Op_6: Setup on each difficulty, and the version-5 block byte
// for byte, older versions, refused blocks and failing files.
#include "Story.h"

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
    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& L = Layout();
    ASSERT_EQ(L.Size(), 4u + 1092u);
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
    EXPECT_EQ(L.Get(block, "Bramble"), m.Id("BRAMBLE_KILL_1"));
    EXPECT_EQ(L.Get(block, "EntryHintShown"), 1u) << "one byte";
    EXPECT_EQ(L.Get(block, "MarshFirstVisit"), 1u);
    EXPECT_EQ(L.Get(block, "FighterBuildings[1]"), m.Id("DISTRICT_FIGHTER_FIGHTING_ARENA"));
}

TEST(MarshbornOp6SaveLoad, Validates194IDsAndSavesTheRewrittenOne)
{
    Mission m(kNormal);
    PlayAWhile(m);
    const std::uint32_t keeper = m.Keeper();
    m.b.AnswerOut("ValidateID", {Value::U(keeper)}, 0, Value::U(0x4321));
    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "ValidateID(*"), 194u);
    EXPECT_EQ(Layout().Get(block, "GateKeeper"), 0x4321u);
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
    // The version, the first row, one in the middle, the last.
    for (unsigned int k : {1u, 2u, 150u, 310u})
        EXPECT_EQ(m.SaveGameFailingAt(k), "") << "write " << k;
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_NE(path, "");
    for (unsigned int k : {1u, 2u, 150u, 310u})
        EXPECT_FALSE(m.LoadGameFailingAt(path, k)) << "read " << k;
    EXPECT_TRUE(m.LoadGameFailingAt(path, 0));
}

TEST(MarshbornOp6SaveLoad, LoadReseedsAndArmsTheAfterLoadTimer)
{
    Mission m;
    PlayAWhile(m);
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "GetSystemTime()*"), 1u);
    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 256u);
    EXPECT_EQ(CountMatching(calls, "RegisterCountdownGameTimer(2, 0.1, -1)"), 1u);
}

} // namespace
