// Saving and resuming Marshborn_Op_7: the version-1 block byte for byte,
// the cast sound written twice, refused versions, failing files, what Load
// does, and the victory walkthrough reloaded after every step.
#include "Story.h"

#include <cstring>

#include "vhost/testing/BlockFile.h"
#include "vhost/testing/MissionTest.h"

using namespace m7;

namespace {

// A freshly started battle saves a 324-byte block whose fields hold their starting values: the
// version is 1, the pedestal and relic tables are named by slot, the five per-slot group tables
// are empty, and a second save matches the first byte for byte.
TEST(MarshbornOp7SaveLoad, TheBlockIs324BytesInFieldOrder)
{
    // The layout's size is checked before any field is read, so a layout that no longer adds up to
    // 324 fails here rather than in a misplaced field.
    ASSERT_EQ(Layout().Size(), 324u);
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 324u);
    const vtest::BlockLayout& l = Layout();
    EXPECT_EQ(l.Get(block, "StateVersion"), 1u);
    EXPECT_EQ(l.Get(block, "ObjectivesScreenPending"), 0u) << "the opening set it; the restore timer not yet run";
    EXPECT_EQ(l.Get(block, "HeartObject"), m.Id("HEART_OF_VELSARIS"));
    EXPECT_FLOAT_EQ(l.GetFloat(block, "HeartReserved"), 0.5f);
    EXPECT_EQ(l.Get(block, "HeartAnimState"), 30u);
    EXPECT_EQ(l.Get(block, "CasterRefillSize"), 1u);
    EXPECT_EQ(l.Get(block, "RitualRefillSize"), 1u);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // Index i holds the object numbered i + 1, so slot 0 holds SEAL_PEDESTAL_1 and
        // DARK_RELIC_1.
        EXPECT_EQ(l.Get(block, "PedestalObjects[" + n + "]"), m.Id("SEAL_PEDESTAL_" + std::to_string(i + 1)));
        EXPECT_EQ(l.Get(block, "DarkRelicObjects[" + n + "]"), m.Id("DARK_RELIC_" + std::to_string(i + 1)));
        for (const char* table : {"RelicCarriers[", "ReservedSlots[", "CasterGroups[", "RaiderGroups[", "RitualGroups["})
            EXPECT_EQ(l.Get(block, table + n + "]"), kNone) << table << i;
    }
    EXPECT_EQ(l.Get(block, "ColumnStaffUnit"), m.Id("CARYATID_COLUMN_STAFF"));
    EXPECT_EQ(l.Get(block, "ColumnAxeUnit"), m.Id("CARYATID_COLUMN_AXE"));
    // The shrapnel table follows the same numbering (index 5 holds number 6), while number 0 has a
    // field of its own.
    EXPECT_EQ(l.Get(block, "ShrapnelObjects[5]"), m.Id("Exploding Shrapnel 6"));
    EXPECT_EQ(l.Get(block, "LoneShrapnelObject"), m.Id("Exploding Shrapnel 0"));
    EXPECT_EQ(m.SaveBlock(), block) << "saving twice writes the same bytes";
}

// Save passes the three relic carriers through ValidateID in slot order, then the staff column and
// then the axe column, and it writes back whatever ID each call leaves.
TEST(MarshbornOp7SaveLoad, SaveValidatesTheThreeCarriersThenBothColumnsAndSavesWhatValidateIDLeaves)
{
    // Three distinct carriers, as a block resumed mid-raid holds them.
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    const char* const carriers[] = {"Unit#1", "Unit#2", "Unit#3"};
    for (int i = 0; i < 3; ++i)
        Layout().Set(block, "RelicCarriers[" + std::to_string(i) + "]", m.IdOf(carriers[i]));
    ASSERT_TRUE(m.LoadBlock(block));
    // Only the call made for Unit#2 rewrites its out argument, to 0x4321, so slot 1 is the one
    // place where the saved word can differ from the loaded one.
    m.b.AnswerOut("ValidateID", {Value::U(m.IdOf("Unit#2"))}, 0, Value::U(0x4321));
    // The mark limits the journal check to the calls that this save makes.
    const std::size_t mark = m.Mark();
    const Bytes saved = m.SaveBlock();
    // The journal shows each ID as ValidateID left it.
    EXPECT_EQ(vtest::Matching(m.CallsSince(mark), "ValidateID(*"),
              (Calls{"ValidateID(Unit#1)", "ValidateID(" + m.Name(0x4321) + ")", "ValidateID(Unit#3)",
                     "ValidateID(CARYATID_COLUMN_STAFF)", "ValidateID(CARYATID_COLUMN_AXE)"}));
    EXPECT_EQ(Layout().Get(saved, "RelicCarriers[0]"), m.IdOf("Unit#1"));
    EXPECT_EQ(Layout().Get(saved, "RelicCarriers[1]"), 0x4321u);
    EXPECT_EQ(Layout().Get(saved, "RelicCarriers[2]"), m.IdOf("Unit#3"));
}

// A battle some way in gives most fields distinct values; each must lie at
// its offset (a load-then-save round trip could not see two fields trade
// places). Casting at one pedestal (the heart held at half), a ritual group
// raised but not yet chanting, the ritual size raised at 300 s, a hero
// morphed, the lizard town neared by player 1, the columns woken by player
// 2, the dark town fallen.
TEST(MarshbornOp7SaveLoad, APlayedBlockHoldsEachFieldAtItsOffset)
{
    Mission m;
    // The four prepared sound levels come out as 0.2, 0.3, 0.4 and 0.5, one for each index, so two
    // SoundLevels entries that traded places would fail.
    for (int k = 0; k < 4; ++k)
        m.b.AnswerOut("CinematicPrepareSound", {}, k, Value::F(0.2f + 0.1f * static_cast<float>(k)));
    m.Start();
    const std::uint32_t heart = m.Id("HEART_OF_VELSARIS");
    // Every health query for the heart answers 0.5, the value expected later in HeartReserved.
    m.b.AnswerFor("ObjectGetHealthPercent", {Value::U(heart)}, Value::F(0.5f));
    m.RunTimer(1);
    m.RunTimer(28);
    int casting = -1;
    // The first slot that holds a caster group is taken as the casting pedestal.
    for (int slot = 0; slot < 3 && casting < 0; ++slot)
        if (m.Saved("CasterGroups[" + std::to_string(slot) + "]") != kNone)
            casting = slot;
    ASSERT_GE(casting, 0);
    const std::uint32_t casters = m.Saved("CasterGroups[" + std::to_string(casting) + "]");
    m.Arrive(casters);
    // The slot's facing and casting timers are numbered 15 + 2·slot and 16 + 2·slot, so slot 1
    // runs timers 17 and then 18.
    m.RunTimer(15 + 2 * static_cast<std::uint32_t>(casting)); // facing
    m.RunTimer(16 + 2 * static_cast<std::uint32_t>(casting)); // casting
    m.b.Advance(1.0); // the casting check begins the casting; its line timer
    // These three answers settle the morph: Unit#5 is picked, it is not regular, and its type of
    // 231 reaches MorphedUnitType.
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(m.IdOf("Unit#5")));
    m.b.Answer("UnitIsRegular", Value::B(false));
    m.b.Answer("UnitGetUnitType", Value::U(231));
    m.RunTimer(33);
    // The lizard-town event from player 1, the column event from player 2 and the loss of every
    // building of player 3 set LizardTownLinePlayed, ColumnsAwake, Player3Beaten and
    // EnemyBasesDestroyed.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 1, m.Id("WP_LIZARD_TOWN"), 25);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 2, m.Id("WP_COLUMN_TRIGGER"), 15);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);

    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& l = Layout();
    const Calls all = m.CallsSince(0);
    // The helper maps a journal pattern to the ID returned by the call that matched it.
    auto result = [&m](const std::string& pattern) { return m.IdOf(m.ResultOf(pattern)); };
    EXPECT_EQ(l.Get(block, "ObjectivesScreenPending"), kNone);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(l.GetFloat(block, "SoundLevels[" + std::to_string(k) + "]"), 0.2f + 0.1f * k) << k;
    EXPECT_EQ(l.Get(block, "RitualMusicPlaying"), 1u);
    EXPECT_EQ(l.Get(block, "RitualLinePlayed"), 0u);
    EXPECT_EQ(l.Get(block, "HeartObject"), heart);
    EXPECT_FLOAT_EQ(l.GetFloat(block, "HeartReserved"), 0.5f);
    EXPECT_EQ(l.Get(block, "HeartAnimState"), 0u) << "casting only";
    // Every group this battle made registered a kill report with user value 2 or 4, so those
    // registrations count the active groups.
    const std::uint32_t groupsMade = static_cast<std::uint32_t>(CountMatching(all, "RegisterScriptGroupKilled(*, 2)") +
                                                                CountMatching(all, "RegisterScriptGroupKilled(*, 4)"));
    EXPECT_EQ(l.Get(block, "ActiveGroupCount"), groupsMade);
    EXPECT_EQ(l.Get(block, "LizardTownLinePlayed"), 1u);
    EXPECT_EQ(l.Get(block, "CastActive"), 1u);
    EXPECT_EQ(l.Get(block, "HeartFull"), 0u);
    for (int i = 0; i < 3; ++i) {
        const std::string n = "[" + std::to_string(i) + "]";
        const std::string slot = std::to_string(i + 1);
        EXPECT_EQ(l.Get(block, "PedestalRestored" + n), 0u) << i;
        EXPECT_EQ(l.Get(block, "PedestalCasting" + n), i == casting ? 1u : 0u) << i;
        const std::uint32_t caster = l.Get(block, "CasterGroups" + n);
        // A caster group must have been registered to count 3 units within 10 of its own
        // pedestal's waypoint; slot i uses WP_SEAL_PEDESTAL_(i + 1).
        if (caster != kNone) {
            EXPECT_THAT(all, HasLine("RegisterScriptGroupNumUnitsNearWaypoint(" + m.Name(caster) +
                                     ", 3, WP_SEAL_PEDESTAL_" + slot + ", 10)"));
        }
        const std::uint32_t ritual = l.Get(block, "RitualGroups" + n);
        if (ritual != kNone) {
            EXPECT_THAT(all, HasLine("RegisterScriptGroupNumUnitsNearWaypoint(" + m.Name(ritual) +
                                     ", 5, WP_DARK_RELIC_" + slot + ", 10)"));
        }
        EXPECT_EQ(l.Get(block, "RaiderGroups" + n), kNone);
        EXPECT_EQ(l.Get(block, "ChantSounds" + n), 0u);
        // Only the casting pedestal holds a chant sound: the ID returned by playing sound 552.
        EXPECT_EQ(l.Get(block, "PedestalChantSounds" + n),
                  i == casting ? result("SoundPlaySoundAtWaypoint(552, *") : 0u);
    }
    // Both cast-sound fields hold the same sound, the ID returned by playing sound 1159.
    EXPECT_EQ(l.Get(block, "CastSound"), result("SoundPlaySoundAtWaypoint(1159, *"));
    EXPECT_EQ(l.Get(block, "CastSoundAgain"), result("SoundPlaySoundAtWaypoint(1159, *"));
    EXPECT_EQ(l.Get(block, "CastLinePlayed"), 1u);
    EXPECT_EQ(l.Get(block, "CasterRefillSize"), 1u);
    EXPECT_EQ(l.Get(block, "RitualRefillSize"), 3u);
    // Ritual groups are the registrations with user value 4, so their count must equal
    // RitualGroupsRaised.
    EXPECT_EQ(l.Get(block, "RitualGroupsRaised"), static_cast<std::uint32_t>(CountMatching(all, "RegisterScriptGroupKilled(*, 4)")));
    EXPECT_EQ(l.Get(block, "RitualActive"), 0u);
    EXPECT_EQ(l.Get(block, "RitualSound"), 0u);
    EXPECT_EQ(l.Get(block, "VictoryPending"), 0u);
    EXPECT_EQ(l.Get(block, "EnemyBasesDestroyed"), 1u);
    EXPECT_EQ(l.Get(block, "Player1Beaten"), 0u);
    EXPECT_EQ(l.Get(block, "Player3Beaten"), 1u);
    EXPECT_EQ(l.Get(block, "ColumnStaffUnit"), m.Id("CARYATID_COLUMN_STAFF"));
    EXPECT_EQ(l.Get(block, "ColumnAxeUnit"), m.Id("CARYATID_COLUMN_AXE"));
    EXPECT_EQ(l.Get(block, "ColumnsAwake"), 1u);
    EXPECT_EQ(l.Get(block, "MorphedUnitType"), 231u);
    EXPECT_EQ(l.Get(block, "FirstTrap"), m.IdOf(m.ResultOf("GetTrapID(\"Exploding Shrapnel 1954\")")));
    EXPECT_EQ(l.Get(block, "SecondTrap"), m.IdOf(m.ResultOf("GetTrapID(\"Exploding Shrapnel 4494\")")));
    EXPECT_EQ(l.Get(block, "ShrapnelObjects[0]"), m.Id("Exploding Shrapnel 1"));
    EXPECT_EQ(l.Get(block, "LoneShrapnelObject"), m.Id("Exploding Shrapnel 0"));
    const char* const opening[] = {"SoundPlaySound(1219, 0.3, *", "SoundPlaySound(1211, 0.4, *",
                                   "SoundPlaySound(1208, 0.3, *", "SoundPlaySound(91, 0.4, *"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(l.Get(block, "CinematicSounds[" + std::to_string(k) + "]"), result(opening[k])) << k;
    // Of the eight heart sounds, only index 5 holds a sound: the one played as 1225.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(l.Get(block, "HeartSounds[" + std::to_string(k) + "]"),
                  k == 5 ? result("SoundPlaySound(1225, 0.9, 2, -1, false)") : 0u)
            << k;
}

// A load followed by a save gives back every field as it was loaded, except the first cast sound,
// which takes the value of the second.
TEST(MarshbornOp7SaveLoad, EveryFieldSurvivesALoadAndTheSecondCastSoundWins)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    // Each field gets its own value counting up from 0x1000; a one-byte field takes only the low
    // bit, so byte fields alternate between 0 and 1.
    std::uint32_t next = 0x1000;
    for (const auto& f : Layout().Fields()) {
        // The version stays 1 so that the load is accepted.
        if (f.name == "StateVersion")
            continue;
        Layout().Set(block, f.name, f.width == 1 ? (next & 1u) : next);
        ++next;
    }
    // The two copies of the cast sound are given different values so the test can show which one
    // the load keeps.
    Layout().Set(block, "CastSound", 0x111);
    Layout().Set(block, "CastSoundAgain", 0x222);
    ASSERT_TRUE(m.LoadBlock(block));
    const Bytes again = m.SaveBlock();
    EXPECT_EQ(Layout().Get(again, "CastSound"), 0x222u) << "the second copy is the one kept";
    EXPECT_EQ(Layout().Get(again, "CastSoundAgain"), 0x222u);
    // Once the expected first copy is written into the loaded block, the two blocks can be
    // compared whole.
    Layout().Set(block, "CastSound", 0x222);
    EXPECT_EQ(again, block) << "every other field as loaded";
}

struct VersionCase {
    const char* name;
    std::uint32_t version;
};
// gtest labels each case by its name instead of printing its bytes.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}
class MarshbornOp7Versions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(MarshbornOp7Versions, RefusedBeforeAnyField)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    // The first four bytes hold StateVersion.
    std::memcpy(block.data(), &GetParam().version, 4);
    const std::size_t mark = m.Mark();
    unsigned position = 0;
    EXPECT_FALSE(vtest::LoadThroughFile(m.b, block, &position));
    // A position of 4 shows that the load read only the version word before it refused.
    EXPECT_EQ(position, 4u);
    // A refused load makes one call, SetMissionType(24), and nothing after it.
    EXPECT_THAT(m.CallsSince(mark), ::testing::ElementsAre(vtest::Line("SetMissionType(24)")));
}

INSTANTIATE_TEST_SUITE_P(Versions, MarshbornOp7Versions,
                         ::testing::Values(VersionCase{"zero", 0}, VersionCase{"two", 2},
                                           VersionCase{"large", 0xFFFFFFFFu}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MarshbornOp7SaveLoad, FailingReadsAndWritesFailAtEveryStep)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    // Every prefix of the block, from empty up to 323 bytes, must fail to load.
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        const Bytes shorter(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(vtest::LoadThroughFile(m.b, shorter)) << "cut at " << cut;
    }
    unsigned writes = 0;
    Bytes out;
    ASSERT_TRUE(vtest::SaveThroughFile(m.b, m.TempPath("count"), out, 0, &writes));
    // 77 four-byte words plus 16 single bytes come to 308 + 16 = 324, the size of the block.
    EXPECT_EQ(writes, 93u) << "46 fields, arrays element by element: 77 words and 16 bytes";
    // A value of writes + 1 means that a fault at any one of the 93 writes makes the save fail.
    EXPECT_EQ(m.FirstHarmlessWriteFault(), writes + 1) << "every write fails the save";
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    EXPECT_GT(m.FirstHarmlessReadFault(path), writes) << "every read fails the load";
}

// Load reads the difficulty, reseeds from the system time, looks up the waypoints, sets up speech
// and actor 10, and then arms only timer 2.
TEST(MarshbornOp7SaveLoad, LoadReadsTheDifficultyReseedsLooksUpWaypointsAndArmsTimer2)
{
    Mission m(kHard);
    m.Start();
    const Bytes block = m.SaveBlock();
    const std::size_t mark = m.Mark();
    ASSERT_TRUE(vtest::LoadThroughFile(m.b, block));
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(24)", "GetDifficultyLevel()", "GetSystemTime()",
                                        "GetMapWaypointID(\"WP_START_SEAL_1\", *",
                                        "GetMapWaypointID(\"WP_EVENT_6_FACING\", *", "DialogueEnableSpeech()",
                                        "DialogueLoadActor(10)", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    // Load looks up 75 waypoints and no objects.
    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 75u);
    EXPECT_THAT(calls, NoLine("GetObjectID(*"));
    EXPECT_EQ(CountMatching(calls, "Register*(*"), 1u) << "only timer 2 is armed";
}

TEST(MarshbornOp7SaveLoad, WalkthroughReloadedAfterEveryStepStillWins)
{
    Mission m;
    m.Setup();
    vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(MARSHBORN_OP_7_WALKTHROUGHS "/victory.txt"));
    EXPECT_THAT(m.CallsSince(0), HasLine("EndGame(true, 0)"));
    m.ExpectNoAnomalies();
}

} // namespace

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field a value of its own, through a load), Setup starts the block
// as in a freshly loaded plug-in, field by field.
TEST(MarshbornOp7SecondBattle, SetupForgetsEveryFieldOfTheLast)
{
    Mission fresh;
    Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, Layout(), [](Bytes& block) {
        // Here every byte field is set to 1 and every wider field gets its own value counting up
        // from 0x100, so any field that Setup fails to reset differs from the fresh mission.
        std::uint32_t value = 0x100;
        for (const vtest::BlockField& f : Layout().Fields())
            if (f.name != "StateVersion")
                Layout().Set(block, f.name, f.width == 1 ? 1 : value++);
    });
}

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in: not even the sounds it started or the type of the
// unit a beam morphed last.
TEST(MarshbornOp7SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({MARSHBORN_OP_7_PLUGIN, MARSHBORN_OP_7_WALKTHROUGHS, &m7::Layout(), {}});
}
