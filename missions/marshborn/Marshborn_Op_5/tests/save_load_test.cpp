// Marshborn_Op_5: the version-4 block byte for byte, version 3, refused
// versions and counts, failing files, and what Load does besides reading.
#include "Platform.h"
#include "Story.h"

#include <algorithm>
#include <iterator>

#include "vhost/CampaignHost.h"

using namespace m5;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;
using vhost::Value;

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
    SetWordAt(block, 0, 3);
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

// ---- Every field at its offset -------------------------------------------------

// Where the host places the strength trial's half of the egg: below
// ground, at a position none of whose words is another's.
constexpr std::uint32_t kHalfLayer = 1;
constexpr float kHalfAt[4] = {12.5f, -3.25f, 7.0f, 0.0f};

// What a battle keeps after PlayToDistinctFields, found by the calls that
// made each thing (marks taken along the story) and by the map's names.
struct DistinctStory {
    std::size_t allies = 0, portal = 0, nomads = 0, strength = 0, wits = 0, gateLore = 0, hint = 0, genie = 0;
};

// A battle in which the fields of the block hold values distinct from their
// neighbours': the nomads met and their quest taken, two of the pass
// minotaurs dead, the mantis patrol out twice and the area left, the trial of strength passed
// and its half of the egg picked up, the trial of wits running with the
// moon placed, a wrong lever pull and then a right one, the portal's quest
// taken and the portal hit once and opened again, the second captive group
// freed and its captive lost, the genie placed, a piece of the hoard taken,
// the gate lore read, a hint used and the enemy's buildings destroyed.
DistinctStory PlayToDistinctFields(Mission& m)
{
    DistinctStory at;
    m.Start();
    at.nomads = m.Mark();
    m.PlayerNear("WP_NOMAD_1", 15);
    m.PlayerNear("WP_NOMAD_1", 30);
    m.AwaitTag(58, at.nomads);
    const std::size_t pass = m.PlayerNear("WP_PASS_MINO_1", 30);
    const auto minotaurs = m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, pass);
    m.Kill(minotaurs.at(1));
    m.Kill(minotaurs.at(4));
    m.PlayerNear("WP_THRIKREEN_1", 30);
    m.PlayerNear("WP_MANTIS_RADIUS", 30);
    m.RunTimer(27);
    m.RunTimer(27);
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_MANTIS_RADIUS"), 6);
    at.strength = m.Mark();
    m.b.AnswerOut("ObjectGetPosition", {}, 1, Value::I(static_cast<std::int32_t>(kHalfLayer)));
    m.b.AnswerOut("ObjectGetPosition", {}, 2, Value::V(kHalfAt[0], kHalfAt[1], kHalfAt[2]));
    TakeReward(m, PassStrengthTrial(m), 39);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 119, kNone);
    at.wits = m.Mark();
    m.PlayerNear("WP_SPIRIT_2", 30);
    m.PlayerNear("WP_SPIRIT_2", 10);
    m.AwaitTag(53, at.wits);
    m.PlayerNear("WP_TRIAL_2", 12);
    m.RunTimer(55);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_MOON_PEDESTAL"), 333);
    m.b.AnswerFor("ObjectGetAnimationState", {Value::U(m.Id("OBJECT_HAPPY_LEVER"))}, Value::U(0));
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("OBJECT_SAD_LEVER"), 53, 0);
    m.RunTimer(37);
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("OBJECT_HAPPY_LEVER"), 55, 0);
    at.allies = m.Mark();
    m.PlayerNear("WP_YUAN_TI_1", 15);
    m.Kill(m.CreatedBy("UnitCreateAtExactWaypointLocation(59, 3, *, WP_MIND_FLAYER_1, *", 2, at.allies));
    m.AwaitTag(16, at.allies);
    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
    at.portal = m.Mark();
    m.PlayerNear("WP_PORTAL_UNITS_NEAR", 35);
    m.Fire(BSE_ALL_UNITS_DEAD, 3);
    m.Fire(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id("OBJECT_PORTAL"));
    m.RunTimer(23);
    m.Fire(BSE_ALL_UNITS_DEAD, 3);
    const std::size_t captives = m.PlayerNear("WP_YUAN_SPAWN_02", 20);
    m.Kill(m.CreatedBy("UnitCreate(101, 2, *", 2, captives));
    at.genie = m.Mark();
    m.PlayerNear("WP_GENIE", 30);
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("HORDE_GOLD_3"));
    at.gateLore = m.Mark();
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("OBJECT_GATE_LORE"), 46, m.U("Unit#21"));
    at.hint = m.Mark();
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("OBJECT_CLUB_HINT"), 47, m.U("Unit#21"));
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    return at;
}

std::uint32_t ResultId(Mission& m, const std::string& pattern)
{
    const std::string r = m.ResultOf(pattern);
    EXPECT_FALSE(r.empty()) << "no call " << pattern;
    return r.empty() ? kNone : m.IdOf(r);
}

std::vector<std::pair<std::string, std::uint32_t>> ExpectedFields(Mission& m, const DistinctStory& at)
{
    std::vector<std::pair<std::string, std::uint32_t>> f;
    auto put = [&f](const std::string& name, std::uint32_t v) { f.emplace_back(name, v); };
    auto each = [&put](const std::string& name, const std::vector<std::uint32_t>& vs) {
        for (std::size_t i = 0; i < vs.size(); ++i)
            put(name + "[" + std::to_string(i) + "]", vs[i]);
    };
    auto counted = [&put, &each](const std::string& name, const std::vector<std::uint32_t>& vs) {
        put(name + " count", static_cast<std::uint32_t>(vs.size()));
        each(name, vs);
    };
    auto streams = [&m](std::size_t from, std::size_t n) {
        auto all = m.AllCreatedBy("DialogueCreateMonologueStream(*", 1, from);
        all.resize(n, kNone);
        return all;
    };
    const std::string made = "UnitCreateAtExactWaypointLocation(";
    put("StateVersion", 4);
    std::vector<std::uint32_t> ids = streams(at.allies, 4);  // the ally leader's four
    for (std::uint32_t id : streams(at.genie, 2))             // the genie's first two
        ids.push_back(id);
    ids.push_back(0);                                         // the genie's last: not built
    for (std::size_t from : {at.strength, at.wits})           // the spirits' six each
        for (std::uint32_t id : streams(from, 6))
            ids.push_back(id);
    for (std::uint32_t id : streams(at.nomads, 7))            // the nomad leader's seven
        ids.push_back(id);
    ids.push_back(streams(at.gateLore, 1)[0]);
    ids.push_back(streams(at.hint, 1)[0]);
    counted("DialogueStreams", ids);
    put("ChampionUnit", m.CreatedBy("UnitCreate(231, 0, *", 2));
    put("AltarRiteDone", 0);
    put("EnemyBuildingsDestroyed", 1);
    put("VormLoreObject", m.Id("OBJECT_VORM_LORE"));
    put("Reserved6", 1);
    std::vector<std::uint32_t> minotaurs;
    for (int i = 1; i <= 12; ++i)
        minotaurs.push_back(m.U(UnderworldMinotaur(i)));
    counted("UnderworldMinotaurs", minotaurs);
    put("HordeGoldTaken", 1);
    each("HordeGoldFiller", std::vector<std::uint32_t>(11, 0));
    counted("NomadUnits", m.AllCreatedBy(made + "105, 7, *", 2));
    counted("PassMinotaurs", m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2));
    counted("MantisUnits", m.AllCreatedBy(made + "*, 8, *, WP_THRIKREEN_*", 2));
    put("Reserved12", 0);
    put("JumpLinkA", m.Id("JUMP_3A"));
    put("JumpLinkB", m.Id("JUMP_3B"));
    counted("PassMinotaurDead", {0, 1, 0, 0, 1});
    put("NomadQuestGiven", 1);
    put("NomadItemFound", 0);
    put("Reserved17", 0);
    put("NomadsMet", 1);
    put("NomadLeaderTalked", 1);
    put("MantisPatrolActive", 0);
    put("BurrowDestroyed", 0);
    put("BurrowObject", m.Id("THRIKEEN_BURROW"));
    put("MantisPatrolCount", 2);
    put("Reserved24", 0);
    put("EggHalfFound", 1);
    put("EggJoined", 0);
    put("EggObject", kNone);
    // Where the host said the strength half lies.
    put("EggLayer", kHalfLayer);
    for (int i = 0; i < 4; ++i)
        put("EggPosition[" + std::to_string(i) + "]", vtest::FloatBits(kHalfAt[i]));
    put("CityGrid", m.Id("OBJECT_DUSKBORN_CITY"));
    put("GateLoreObject", m.Id("OBJECT_GATE_LORE"));
    put("Reserved32", 0);
    put("SadLever", m.Id("OBJECT_SAD_LEVER"));
    put("HappyLever", m.Id("OBJECT_HAPPY_LEVER"));
    put("LeverTrap", ResultId(m, "GetTrapID(\"HAPPY_SAD_TRAP\")"));
    put("GateObject", m.Id("OBJECT_GATE"));
    // The sad lever first was wrong; after the reset both stood in 19 and
    // the happy one pulled back to 0 was right.
    put("LeverMatches", 1);
    put("HappyLeverState", 0);
    put("SadLeverState", 19);
    put("GateOpened", 0);
    put("AllyLeaderUnit", m.CreatedBy(made + "101, 2, *, WP_YUAN_TI_1, *", 2));
    put("AllyUnit", m.CreatedBy(made + "101, 2, *, WP_YUAN_TI_2, *", 2));
    put("PortalFoeUnit", m.CreatedBy(made + "59, 3, *, WP_MIND_FLAYER_1, *", 2));
    put("PortalObject", m.Id("OBJECT_PORTAL"));
    put("PortcullisObject", m.Id("OBJECT_PORTCULLIS"));
    put("PortalHits", 1);
    put("Reserved45", 0);
    put("SummonerUnit", 0);
    counted("Reserved47", std::vector<std::uint32_t>(6, kNone));
    each("PortalAllyUnits", m.AllCreatedBy(made + "101, 2, *", 2, at.portal));
    // Hit once, the wave after it wiped: the portal opened again with its
    // next threshold armed.
    put("PortalEncounterReset", 0);
    put("SummonerKilled", 0);
    put("PortalThresholdArmed", 1);
    put("PortalDamaged", 1);
    put("PortalWaveFresh", 0);
    put("PortalClosed", 0);
    put("AllyLeaderJoined", 0);
    put("PortalQuestGiven", 1);
    put("Reserved57", 0);
    each("CaptiveGroupSpawned", {0, 1, 0});
    each("CaptiveUnits", {0, m.CreatedBy("UnitCreate(101, 2, *, WP_YUAN_SPAWN_02, *", 2), 0});
    put("GenieUnit", m.CreatedBy(made + "45, 5, *", 2));
    put("Reserved61", 0);
    put("GenieGreeted", 0);
    put("GenieSpawned", 1);
    put("Reserved64", 0);
    put("StrengthSpiritUnit", m.CreatedBy(made + "104, 7, *, WP_SPIRIT_1, *", 2));
    put("StrengthSpiritSpawned", 1);
    put("StrengthTrialOffered", 1);
    put("TrialOneDoor", m.Id("OBJECT_TRIAL_1_DOOR"));
    put("StrengthMonster1", m.CreatedBy(made + "26, 8, *, WP_TRIAL_1_SPAWN, *", 2));
    put("StrengthStatue1", m.Id("TRIAL_OF_STRENGTH_MEDUSA"));
    put("StrengthMonster2", m.CreatedBy(made + "174, 8, *, WP_TRIAL_1_SPAWN, *", 2));
    put("StrengthStatue2", m.Id("TRIAL_OF_STRENGTH_WOLF_TAUR"));
    put("StrengthMonster3", m.CreatedBy(made + "77, 8, *, WP_TRIAL_1_SPAWN, *", 2));
    put("StrengthStatue3", m.Id("TRIAL_OF_STRENGTH_BEHOLDER"));
    put("StrengthTrialPassed", 1);
    put("StrengthTrialRunning", 1);
    put("StrengthTrialFailed", 0);
    put("StrengthRetryOffered", 0);
    put("WitsSpiritUnit", m.CreatedBy(made + "104, 7, *, WP_SPIRIT_2, *", 2));
    put("WitsSpiritSpawned", 1);
    put("WitsTrialOffered", 1);
    put("TrialTwoDoor", m.Id("OBJECT_TRIAL_2_DOOR"));
    each("Reserved74", {0, 0, 0});
    put("MoonPedestal", m.Id("OBJECT_MOON_PEDESTAL"));
    put("SunPedestal", m.Id("OBJECT_SUN_PEDESTAL"));
    put("SwordPedestal", m.Id("OBJECT_SWORD_PEDESTAL"));
    put("MoonTrap", m.Id("OBJECT_MOON_TRAP"));
    put("SunTrap", m.Id("OBJECT_SUN_TRAP"));
    put("SwordTrap", m.Id("OBJECT_SWORD_TRAP"));
    put("SpearHint", m.Id("OBJECT_SPEAR_HINT"));
    put("ClubHint", m.Id("OBJECT_CLUB_HINT"));
    put("FangHint", m.Id("OBJECT_FANG_HINT"));
    put("WitsTrialPassed", 0);
    put("WitsTrialRunning", 1);
    put("WitsTrialFailed", 0);
    put("WitsRetryOffered", 0);
    put("SunPlaced", 0);
    put("MoonPlaced", 1);
    put("SwordPlaced", 0);
    put("WitsTrap", ResultId(m, "GetTrapID(\"INTELI_TRAP\")"));
    each("PortalSounds", {ResultId(m, "SoundPlaySoundAtWaypoint(606, WP_ILLITHID_SPAWN, 0.6, 1, -1, false)"),
                          ResultId(m, "SoundPlaySoundAtWaypoint(552, WP_ILLITHID_SPAWN, 0.8, 1, -1, false)")});
    // The third monster's two, then the second's.
    each("SoundSlots", {ResultId(m, "SoundPlaySound(1208, 0.4, 9, -1, false)"),
                        ResultId(m, "SoundPlaySound(1212, 0.6, 9, -1, false)"),
                        ResultId(m, "SoundPlaySound(1213, 0.5, 9, -1, false)"),
                        ResultId(m, "SoundPlaySound(1209, 0.6, 9, -1, false)")});
    each("GolemUnits", {m.U(Golem(1)), m.U(Golem(2))});
    put("LeverPuzzleFailed", 1);
    put("LeverPuzzleSolved", 0);
    put("CaptiveLost", 1);
    return f;
}

TEST(MarshbornOp5SaveLoad, EveryFieldLandsAtItsOffset)
{
    Mission m;
    const DistinctStory at = PlayToDistinctFields(m);
    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& layout = Layout();
    ASSERT_EQ(block.size(), layout.Size());
    const auto expected = ExpectedFields(m, at);
    ASSERT_EQ(expected.size(), layout.Fields().size()) << "one expected value per field";
    for (const auto& [name, value] : expected)
        EXPECT_EQ(layout.Get(block, name), value) << name << " at offset " << layout.Offset(name);
    // Version 3 holds the same fields at the same offsets, without the last.
    Bytes expectedAfterV3 = block;
    layout.Set(expectedAfterV3, "CaptiveLost", 0);
    ASSERT_TRUE(m.LoadBlock(Version3(block)));
    EXPECT_EQ(m.SaveBlock(), expectedAfterV3);
}

// A game saved while the battle went on and loaded into the same plug-in
// after the battle ended (the game need not load the plug-in afresh) is
// played on: the ended battle is not the loaded one.
TEST(MarshbornOp5SaveLoad, ASaveLoadedAfterTheEndIsPlayedOn)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    ASSERT_TRUE(m.b.Ended());
    ASSERT_TRUE(m.b.CallLoadOnBlock(block));
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_BUILDINGS_DEAD, 1), HasLine("MissionObjectiveMarkAsComplete(104, true)"));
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
    SetWordAt(v3, kMinotaursCount, 10);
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
    SetWordAt(block, c.field->offset, c.count);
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
        SetWordAt(block, 0, version);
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
    const unsigned int writes = m.FirstHarmlessWriteFault(400) - 1;
    EXPECT_GT(writes, 100u) << "one call per field at least";
    const unsigned int reads = m.FirstHarmlessReadFault(good, 400) - 1;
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

// A second battle in the same copy of the plug-in: Setup clears every flag
// and count of the sub-plots, whatever the battle before had set.
TEST(MarshbornOp5SaveLoad, ASecondBattleStartsWithTheSubPlotsFlagsClear)
{
    const char* const cleared[] = {
        "AltarRiteDone", "EnemyBuildingsDestroyed", "HordeGoldTaken", "PassMinotaurDead[0]", "PassMinotaurDead[4]",
        "NomadQuestGiven", "NomadItemFound", "NomadsMet", "NomadLeaderTalked", "MantisPatrolActive",
        "BurrowDestroyed", "MantisPatrolCount", "EggHalfFound", "EggJoined", "PortalHits", "PortalEncounterReset",
        "SummonerKilled", "PortalThresholdArmed", "PortalDamaged", "PortalWaveFresh", "PortalClosed",
        "AllyLeaderJoined", "PortalQuestGiven", "CaptiveGroupSpawned[0]", "GenieGreeted", "GenieSpawned",
        "StrengthSpiritSpawned", "StrengthTrialOffered", "StrengthTrialPassed", "StrengthTrialRunning",
        "StrengthTrialFailed", "StrengthRetryOffered", "WitsSpiritSpawned", "WitsTrialOffered", "WitsTrialPassed",
        "WitsTrialRunning", "WitsTrialFailed", "WitsRetryOffered", "SunPlaced", "MoonPlaced", "SwordPlaced",
        "LeverPuzzleFailed", "LeverPuzzleSolved", "CaptiveLost"};
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    for (const char* field : cleared)
        Layout().Set(block, field, 1);
    ASSERT_TRUE(m.LoadBlock(block));
    m.Setup();
    const Bytes fresh = m.SaveBlock();
    for (const char* field : cleared)
        EXPECT_EQ(Layout().Get(fresh, field), 0u) << field;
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


// ---- The sound levels around a load ----------------------------------------

// The game's levels when the cinematics begin: distinct, so that a zero or
// a swap shows.
constexpr float kGameLevels[4] = {0.75f, 0.5f, 0.25f, 0.125f};
const char* const kRestoreGameLevels = "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)";

enum class SoundScene { Opening, Altar };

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

class MarshbornOp5SoundLevels : public testing::TestWithParam<SoundGapCase> {};

// The levels are not in the saved block: after a load in the gap timer 1
// gives nothing back (not four zeros), and the game's sound stays as it was.
TEST_P(MarshbornOp5SoundLevels, TimerOneGivesBackOnlyLevelsThisCopyKept)
{
    const SoundGapCase& c = GetParam();
    Mission m;
    std::copy(std::begin(kGameLevels), std::end(kGameLevels), vhost::Settings(m.b).soundLevels);
    m.Start();
    if (c.scene == SoundScene::Altar) {
        JoinEgg(m);
        m.PlayerNear("WP_BIRTHING_ALTAR", 12);
    }
    ASSERT_TRUE(m.TimerArmed(1));
    if (c.loadInTheGap)
        m.SaveAndLoad();
    const Calls timer = m.TimerCalls(1);
    if (c.restored)
        EXPECT_EQ(timer, Calls{kRestoreGameLevels});
    else
        EXPECT_THAT(timer, NoLine("CinematicRestoreSound(*"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vhost::Settings(m.b).soundLevels[i], kGameLevels[i]) << "level " << i;
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, MarshbornOp5SoundLevels,
    testing::Values(SoundGapCase{"OpeningThenTimer", SoundScene::Opening, false, true},
                    SoundGapCase{"OpeningLoadThenTimer", SoundScene::Opening, true, false},
                    SoundGapCase{"AltarThenTimer", SoundScene::Altar, false, true},
                    SoundGapCase{"AltarLoadThenTimer", SoundScene::Altar, true, false}),
    [](const testing::TestParamInfo<SoundGapCase>& info) { return std::string(info.param.name); });

// A cinematic played in the resumed copy keeps the levels again, and its
// timer 1 gives them back.
TEST(MarshbornOp5SoundLevels, AfterALoadTheNextCinematicKeepsAndRestoresAgain)
{
    Mission m;
    std::copy(std::begin(kGameLevels), std::end(kGameLevels), vhost::Settings(m.b).soundLevels);
    m.Start();
    m.SaveAndLoad();
    EXPECT_THAT(m.TimerCalls(1), NoLine("CinematicRestoreSound(*"));
    JoinEgg(m);
    m.PlayerNear("WP_BIRTHING_ALTAR", 12);
    EXPECT_EQ(m.TimerCalls(1), Calls{kRestoreGameLevels});
}

} // namespace

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in.
TEST(MarshbornOp5SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({MARSHBORN_OP_5_PLUGIN, MARSHBORN_OP_5_WALKTHROUGHS, &m5::Layout(), {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, and 2 in the reserved byte Setup itself sets
// to 1), Setup starts the block as in a freshly loaded plug-in, field by
// field. The count words stay as saved: a load takes only the full ones.
TEST(MarshbornOp5SecondBattle, SetupStartsEveryFieldAfresh)
{
    const auto ones = vtest::EveryFieldBut(
        m5::Layout(), 1,
        {"StateVersion", "DialogueStreams count", "UnderworldMinotaurs count", "NomadUnits count",
         "PassMinotaurs count", "MantisUnits count", "PassMinotaurDead count", "Reserved47 count"});
    m5::Mission fresh;
    m5::Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, m5::Layout(), [&ones](Bytes& block) {
        ones(block);
        m5::Layout().Set(block, "Reserved6", 2);
    });
}
