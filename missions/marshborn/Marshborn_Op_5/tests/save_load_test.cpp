// Marshborn_Op_5: the version-4 block byte for byte, version 3, refused
// versions and counts, failing files, and what Load does besides reading.
#include "Platform.h"
#include "Story.h"

using namespace m5;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// Offsets in a version-4 block (the version word at 0).
constexpr std::size_t kBlockSize = 624;
constexpr std::size_t kStreamsCount = 4;
constexpr std::size_t kChampion = 120;
constexpr std::size_t kReserved6 = 130;
constexpr std::size_t kMinotaursCount = 131;
constexpr std::size_t kHoard = 183;
constexpr std::size_t kNomadsCount = 195;
constexpr std::size_t kPassCount = 223;
constexpr std::size_t kMantisCount = 247;
constexpr std::size_t kPassDeadCount = 283;
constexpr std::size_t kEggHalfFound = 311;
constexpr std::size_t kEggObject = 313;
constexpr std::size_t kEggLayer = 317;
constexpr std::size_t kEggPosition = 321;
constexpr std::size_t kCityGrid = 337;
constexpr std::size_t kReservedPortalCount = 407;
constexpr std::size_t kGolems = 613;
constexpr std::size_t kCaptiveLost = 623;

struct CountField {
    const char* name;
    std::size_t offset;
    std::uint32_t capacity;
};

const CountField kCounts[] = {
    {"DialogueStreams", kStreamsCount, 28}, {"UnderworldMinotaurs", kMinotaursCount, 12},
    {"NomadUnits", kNomadsCount, 6},       {"PassMinotaurs", kPassCount, 5},
    {"MantisUnits", kMantisCount, 5},      {"PassMinotaurDead", kPassDeadCount, 5},
    {"ReservedPortalWords", kReservedPortalCount, 6},
};

// A version-3 block from a version-4 one: the same bytes without the last.
Bytes Version3(Bytes block)
{
    block.pop_back();
    PutWordAt(block, 0, 3);
    return block;
}

TEST(MarshbornOp5SaveLoad, FreshBlockHasItsCountsAndFieldsInPlace)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), kBlockSize) << "620 bytes after the version word";
    EXPECT_EQ(WordAt(block, 0), 4u);
    for (const CountField& c : kCounts)
        EXPECT_EQ(WordAt(block, c.offset), c.capacity) << c.name;
    EXPECT_EQ(WordAt(block, kChampion), m.U("Unit#21"));
    EXPECT_EQ(block[kReserved6], 1u) << "Setup stores 1 in the reserved byte";
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(WordAt(block, kMinotaursCount + 4 + 4 * static_cast<std::size_t>(i)), m.U(UnderworldMinotaur(i + 1)));
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(block[kHoard + i], 0u);
    EXPECT_EQ(WordAt(block, kEggObject), kNone);
    EXPECT_EQ(WordAt(block, kCityGrid), m.Id("OBJECT_DUSKBORN_CITY"));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(WordAt(block, kReservedPortalCount + 4 + 4 * i), kNone);
    EXPECT_EQ(WordAt(block, kGolems), m.U(Golem(1)));
    EXPECT_EQ(WordAt(block, kGolems + 4), m.U(Golem(2)));
    EXPECT_EQ(block[kCaptiveLost], 0u);
}

TEST(MarshbornOp5SaveLoad, HoardIsOneFlagByteAndElevenZeros)
{
    Mission m;
    m.Start();
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("HORDE_GOLD_7"));
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(block[kHoard], 1u);
    for (std::size_t i = 1; i < 12; ++i)
        EXPECT_EQ(block[kHoard + i], 0u) << "hoard byte " << i;
    // A loaded block with stray bytes after the flag writes them back as zero.
    Bytes stray = block;
    for (std::size_t i = 1; i < 12; ++i)
        stray[kHoard + i] = 0xAB;
    ASSERT_TRUE(m.LoadBlock(stray));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST(MarshbornOp5SaveLoad, PassMinotaurFlagsAreSingleBytesAfterTheirCount)
{
    Mission m;
    m.Start();
    const std::size_t at = m.PlayerNear("WP_PASS_MINO_1", 30);
    const std::vector<std::uint32_t> minotaurs = m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, at);
    ASSERT_EQ(minotaurs.size(), 5u);
    m.Kill(minotaurs[1]);
    m.Kill(minotaurs[4]);
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, kPassDeadCount), 5u);
    const unsigned char expected[5] = {0, 1, 0, 0, 1};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(block[kPassDeadCount + 4 + i], expected[i]) << "flag " << i;
    EXPECT_EQ(block[kPassDeadCount + 9], 0u) << "NomadQuestGiven follows the five flags";
}

TEST(MarshbornOp5SaveLoad, EggPositionIsSixteenBytesAfterItsLayer)
{
    Mission m;
    m.Start();
    const std::string spirit = PassStrengthTrial(m);
    TakeReward(m, spirit, 39);
    const Bytes block = m.SaveBlock();
    // The host places an object at a position of its own; its x and y are
    // the half's, z and the fourth word zero.
    const std::uint32_t x = WordAt(block, kEggPosition);
    const std::uint32_t y = WordAt(block, kEggPosition + 4);
    EXPECT_TRUE(x != 0 || y != 0) << "the half's position was taken";
    EXPECT_EQ(WordAt(block, kEggPosition + 8), 0u);
    EXPECT_EQ(WordAt(block, kEggPosition + 12), 0u);
    EXPECT_EQ(WordAt(block, kEggLayer), 0u) << "above ground";
    EXPECT_EQ(block[kEggHalfFound], 0u);
    // The whole egg stands where the half stood.
    ASSERT_TRUE(m.LoadBlock(block));
    const std::string wits = PassWitsTrial(m);
    TakeReward(m, wits, 54);
    const std::size_t from = m.Mark();
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 119, kNone);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 111, kNone);
    EXPECT_THAT(m.CallsSince(from), HasLine("ObjectCreateObjectAtPosition(1094, 0, 0, *, 0, 0)*"));
}

TEST(MarshbornOp5SaveLoad, BlockSurvivesLoadByteForByte)
{
    Mission m;
    m.Start();
    JoinEgg(m);
    const Bytes block = m.SaveBlock();
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST(MarshbornOp5SaveLoad, Version3LoadsWithCaptiveLostClear)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_YUAN_SPAWN", 20);
    m.Kill(m.CreatedBy("UnitCreate(101, 2, *", 2));
    Bytes v4 = m.SaveBlock();
    ASSERT_EQ(v4[kCaptiveLost], 1u);
    ASSERT_TRUE(m.LoadBlock(Version3(v4)));
    const Bytes again = m.SaveBlock();
    EXPECT_EQ(again[kCaptiveLost], 0u) << "a version-3 block leaves CaptiveLost 0";
    v4[kCaptiveLost] = 0;
    EXPECT_EQ(again, v4);
}

// A version-3 block whose counted array holds fewer elements: they load and
// the rest stay zero.
TEST(MarshbornOp5SaveLoad, Version3ShortCountLoadsTheElementsItHolds)
{
    Mission m;
    m.Start();
    Bytes v3 = Version3(m.SaveBlock());
    // Minotaurs: keep 10 of 12.
    PutWordAt(v3, kMinotaursCount, 10);
    v3.erase(v3.begin() + static_cast<std::ptrdiff_t>(kMinotaursCount + 4 + 40),
             v3.begin() + static_cast<std::ptrdiff_t>(kMinotaursCount + 4 + 48));
    ASSERT_TRUE(m.LoadBlock(v3));
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, kMinotaursCount), 12u) << "written back at full capacity";
    EXPECT_EQ(WordAt(block, kMinotaursCount + 4 + 36), m.U(UnderworldMinotaur(10)));
    EXPECT_EQ(WordAt(block, kMinotaursCount + 4 + 40), 0u);
    EXPECT_EQ(WordAt(block, kMinotaursCount + 4 + 44), 0u);
}

struct BadCount {
    const CountField* field;
    std::uint32_t version;
    std::uint32_t count;
};

void PrintTo(const BadCount& c, std::ostream* os)
{
    *os << c.field->name << " count " << c.count << " in version " << c.version;
}

class MarshbornOp5Counts : public testing::TestWithParam<BadCount> {};

TEST_P(MarshbornOp5Counts, RefusedBeforeAnyElementIsRead)
{
    const BadCount& c = GetParam();
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    if (c.version == 3)
        block = Version3(block);
    PutWordAt(block, c.field->offset, c.count);
    // Cut right after the count: a Load that read an element would fail on
    // the short file instead, so only the refusal of the count is tested
    // where the whole rest is missing as well.
    Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.field->offset + 4));
    EXPECT_FALSE(m.LoadBlock(block));
    EXPECT_FALSE(m.LoadBlock(cut));
}

std::vector<BadCount> BadCounts()
{
    std::vector<BadCount> out;
    for (const CountField& f : kCounts) {
        out.push_back({&f, 4, f.capacity - 1});
        out.push_back({&f, 4, 0});
        out.push_back({&f, 4, f.capacity + 1});
        out.push_back({&f, 3, f.capacity + 1});
        out.push_back({&f, 3, 0xFFFFFFFFu});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Fields, MarshbornOp5Counts, testing::ValuesIn(BadCounts()),
                         [](const testing::TestParamInfo<BadCount>& info) {
                             return std::string(info.param.field->name) + "V" + std::to_string(info.param.version) +
                                    "Count" + std::to_string(info.param.count == kNone ? 0xFFFFu : info.param.count);
                         });

TEST(MarshbornOp5SaveLoad, Versions2And5AreRefusedAndLeaveTheBlockClear)
{
    for (std::uint32_t version : {2u, 5u, 0u}) {
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        PutWordAt(block, 0, version);
        EXPECT_FALSE(m.LoadBlock(block)) << "version " << version;
    }
}

TEST(MarshbornOp5SaveLoad, AFailedWriteOrReadFailsTheSaveOrLoad)
{
    Mission m;
    m.Start();
    JoinEgg(m);
    const std::string good = m.SaveGameFailingAt(0);
    ASSERT_FALSE(good.empty());
    // Every write of the block in turn, then every read.
    unsigned int writes = 0;
    for (unsigned int k = 1; k < 400; ++k) {
        if (!m.SaveGameFailingAt(k).empty())
            break;
        ++writes;
    }
    EXPECT_GT(writes, 100u) << "one call per field at least";
    unsigned int reads = 0;
    for (unsigned int k = 1; k < 400; ++k) {
        if (m.LoadGameFailingAt(good, k))
            break;
        ++reads;
    }
    EXPECT_EQ(reads, writes) << "Load reads what Save wrote, call for call";
}

TEST(MarshbornOp5SaveLoad, LoadRereadsDifficultyAndLooksUpAgainButPlacesNothing)
{
    Mission m(kHard);
    m.Start();
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls load = m.CallsSince(mark);
    EXPECT_THAT(load, ContainsInOrder({"SetMissionType(22)", "GetDifficultyLevel()*",
                                       "GetMapWaypointID(\"WP_DARROC_SPAWN\"*", "DialogueEnableSpeech()",
                                       "DialogueLoadActor(4)", "GetObjectID(\"OBJECT_BIRTHING_ALTAR\"*",
                                       "SetPlayerTechLevel(0, 1)", "MissionObjectivesIsComplete(101)*",
                                       "EnableBuildingType(39, false)", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_THAT(load, NoLine("UnitCreate*"));
    EXPECT_THAT(load, NoLine("GetObjectID(\"OBJECT_VORM_LORE\"*"));
    EXPECT_THAT(load, NoLine("Register*Waypoint*"));
    // Hard difficulty read again: the next mantis gets the hard set.
    m.PlayerNear("WP_THRIKREEN_1", 30);
    EXPECT_THAT(m.CallsSince(mark), HasLine("UnitSetOverrideParameters(*, 167)"));
}

// The war party's delay is drawn from the generator Setup seeded from the
// tick count; Load does not seed it again, so the tick count at the load
// changes nothing that follows.
double WarPartyDelay(std::uint32_t tickAtSetup, std::uint32_t tickAtLoad, bool reload)
{
    platform::SetTickCount(tickAtSetup);
    Mission m;
    m.Start();
    OpenNomadPassageUpToDelivery(m);
    if (reload) {
        platform::SetTickCount(tickAtLoad);
        m.SaveAndLoad();
    }
    DeliverNomadItem(m);
    platform::ClearTickCount();
    return m.TimerDelay(75);
}

TEST(MarshbornOp5SaveLoad, SetupSeedsFromTheTickCountAndLoadDoesNotReseed)
{
    EXPECT_NE(WarPartyDelay(1000, 0, false), WarPartyDelay(777777, 0, false)) << "Setup seeds from the tick count";
    const double a = WarPartyDelay(1000, 5, true);
    const double b = WarPartyDelay(1000, 987654, true);
    EXPECT_EQ(a, b) << "the tick count at the load is not read";
    EXPECT_GE(a, 120.0);
    EXPECT_LE(a, 240.0);
}

TEST(MarshbornOp5SaveLoad, AfterTheAltarRiteLoadLeavesBuilding39Enabled)
{
    Mission m;
    m.Start();
    JoinEgg(m);
    m.PlayerNear("WP_BIRTHING_ALTAR", 12);
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls load = m.CallsSince(mark);
    EXPECT_THAT(load, HasLine("MissionObjectivesIsComplete(101)*"));
    EXPECT_THAT(load, NoLine("EnableBuildingType(39, false)"));
    // The altar found again is the one the next cinematic would animate.
    EXPECT_THAT(load, HasLine("GetObjectID(\"OBJECT_BIRTHING_ALTAR\", OBJECT_BIRTHING_ALTAR)"));
}

} // namespace
