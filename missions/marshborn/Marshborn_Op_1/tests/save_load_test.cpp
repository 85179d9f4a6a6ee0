// Saving and resuming Marshborn_Op_1: the version-1 block of 841 bytes, the
// IDs the host validates, refused blocks and failing files.
#include "Story.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>

#include "vhost/CampaignHost.h"
#include "vhost/Player.h"
#include "vhost/testing/MissionTest.h"

using namespace m1;
using m1test::CountOf;
using m1test::Get;
using m1test::Put;
using vtest::HasLine;
using vtest::NoLine;

namespace {

Bytes StartedBlock(Mission& m)
{
    m.Start();
    return m.SaveBlock();
}

TEST(MarshbornOp1SaveLoad, BlockAfterSetupHoldsEveryFieldInItsPlace)
{
    Mission m(kHard);
    // The game's four sound levels before the opening, distinct so that a
    // level saved or given back in another's place shows.
    const float gameLevels[4] = {0.75f, 0.5f, 0.25f, 0.125f};
    std::copy(std::begin(gameLevels), std::end(gameLevels), vhost::Settings(m.b).soundLevels);
    const Bytes block = StartedBlock(m);
    ASSERT_EQ(block.size(), 841u);
    EXPECT_EQ(Get(block, "StateVersion"), 1u);
    const std::pair<const char*, std::uint32_t> counts[] = {
        {"DialogueStreams", 13}, {"FeudBaskets", 8},    {"FeudBasketContents", 8}, {"MazeMinotaurs", 10},
        {"PikeCreatureAwake", 12}, {"PikeCreatures", 12}, {"PotionShelves", 4},      {"GateDefenders", 16},
        {"OpeningSounds", 3},    {"GateSounds", 3},     {"reserved@821", 4},
    };
    for (const auto& [field, count] : counts)
        EXPECT_EQ(CountOf(block, field), count) << field;

    EXPECT_EQ(Get(block, "Difficulty"), 2u);
    EXPECT_EQ(Get(block, "EnemyLevel"), 3u);
    EXPECT_EQ(m.Name(Get(block, "ChampionID")).rfind("Unit#", 0), 0u);
    EXPECT_EQ(Get(block, "TikiTorches", 2), m.Id("DARROC_TIKI_TORCH_3"));
    EXPECT_EQ(Get(block, "ExpansionGrid"), m.Id("EXPANSION_GRID"));
    EXPECT_EQ(Get(block, "DrawbridgeLever"), m.Id("DRAWBRIDGE_LEVER"));
    EXPECT_EQ(Get(block, "Drawbridge"), m.Id("DRAWBRIDGE"));
    EXPECT_EQ(Get(block, "TombInscription"), m.Id("MUMMY_TOMB_INSCRIPTION"));
    EXPECT_EQ(Get(block, "TombSarcophagus"), m.Id("MUMMY_TOMB_SARCOPHAGUS"));
    EXPECT_EQ(Get(block, "Crypt"), m.Id("POP_CRYPT"));
    EXPECT_EQ(Get(block, "CryptPlate"), m.Id("POP_CRYPT_PLATE"));
    EXPECT_EQ(Get(block, "PotionShelves", 3), m.Id("WP_UNHOLY_POTION_SHELF_4"));
    EXPECT_EQ(Get(block, "UnholyDevice"), m.Id("UNHOLY_DEVICE"));
    EXPECT_EQ(Get(block, "PrisonPits", 1), m.Id("PRISON_PIT_2"));
    EXPECT_EQ(Get(block, "BurialGrounds", 1), m.Id("GRAVEYARD_BURIAL_GROUNDS_2"));
    EXPECT_EQ(Get(block, "GateObject"), m.Id("GATE_DEFENDING_THE_GATES"));
    EXPECT_EQ(Get(block, "ShelvesStanding"), 4u);
    EXPECT_EQ(Get(block, "ZerthHintDone"), 1u);
    EXPECT_EQ(Get(block, "FeudAmbusher1"), kNone);
    EXPECT_EQ(Get(block, "FeudAmbusher2"), kNone);
    EXPECT_EQ(Get(block, "GateDefenders", 12), Get(block, "GateConstructHard"));
    for (std::uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(Get(block, "PikeCreatureAwake", i), 0u);
        EXPECT_EQ(m.Name(Get(block, "PikeCreatures", i)).rfind("Unit#", 0), 0u);
    }
    for (const char* reserved : {"reserved@123", "reserved@239", "reserved@595", "reserved@655"})
        EXPECT_EQ(Get(block, reserved), 0u) << reserved;
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Get(block, "reserved@821", i), 0u);
    // The sound levels the opening stored, as raw float bits, in the game's
    // order; the opening's end gives them back in that order.
    const std::uint32_t levelBits[4] = {0x3F400000u, 0x3F000000u, 0x3E800000u, 0x3E000000u};
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Get(block, "SoundLevels", i), levelBits[i]) << "level " << i;
    EXPECT_EQ(m.CountCalls("CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)"), 1u);
}

// A save made right after a load writes the same bytes.
TEST(MarshbornOp1SaveLoad, SaveAfterLoadWritesTheSameBytes)
{
    Mission m;
    const Bytes before = StartedBlock(m);
    m.SaveAndLoad();
    EXPECT_EQ(m.SaveBlock(), before);
}

// The unit IDs of the block, in the order the host is first asked about them.
std::vector<std::pair<std::string, std::uint32_t>> StoredUnitIDs()
{
    std::vector<std::pair<std::string, std::uint32_t>> ids;
    auto add = [&ids](const char* field, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i)
            ids.emplace_back(field, i);
    };
    add("FeudBrother1", 1), add("FeudBrother2", 1), add("FeudBackup", 1), add("reserved@123", 1);
    add("FeudAmbusher1", 1), add("FeudAmbusher2", 1), add("BridgeArcher1", 1), add("BridgeArcher2", 1);
    add("BridgeRangers", 3), add("DrawbridgeRogues", 3), add("DrawbridgeLizardman", 1), add("SkinkRogues", 3);
    add("SkinkChief", 1), add("Skinks", 5), add("Mummy", 1), add("TombZombies", 5), add("HardZombies", 3);
    add("Shaman", 1), add("ShrineShamans", 3), add("CryptRogue", 1), add("LastCryptSpawn", 1);
    add("MazeMinotaurs", 10), add("MazeRogue", 1), add("UnholyGolem", 1), add("PikeCreatures", 12);
    add("PitMinotaurs", 3), add("PitRogues", 3), add("reserved@635", 3);
    add("GateConstruct", 3), add("GateConstructHard", 1), add("GateRogues", 2), add("GateRangers", 4);
    add("GateBerserkers", 3);
    return ids;
}

// Save asks the host about the stored unit IDs in a fixed order, then about
// every validated field again as it writes it.
TEST(MarshbornOp1SaveLoad, SaveValidatesTheStoredIDsThenEachAsItIsWritten)
{
    Mission m(kHard);
    m.Start();
    OpenCrypt(m); // a crypt rogue and a first undead to validate
    const std::size_t at = m.Mark();
    const Bytes block = m.SaveBlock();
    const Calls calls = m.Since(at);
    std::vector<std::string> expected;
    for (const auto& [field, i] : StoredUnitIDs())
        expected.push_back("ValidateID(" + m.Name(Get(block, field, i)) + ")");
    for (const m1test::Field& f : m1test::Layout())
        if (f.validated)
            for (std::uint32_t i = 0; i < f.count; ++i)
                expected.push_back("ValidateID(" + m.Name(Get(block, f.name, i)) + ")");
    EXPECT_THAT(calls, ::testing::ElementsAreArray(vtest::LinesLike(expected)));
}

// A loaded block whose unit IDs all differ: Save hands the host the very
// value each field was given at its own offset, in the fixed order, so two
// fields read into each other's places, or validated out of turn, show.
TEST(MarshbornOp1SaveLoad, LoadedIDsAreValidatedFromTheirOwnOffsets)
{
    Mission m;
    Bytes block = StartedBlock(m);
    std::uint32_t next = 0x51000;
    auto give = [&](const std::string& field, std::uint32_t i) {
        if (Get(block, field, i) < 0x51000 || Get(block, field, i) >= next)
            Put(block, field, next++, i);
    };
    for (const auto& [field, i] : StoredUnitIDs())
        give(field, i);
    for (const m1test::Field& f : m1test::Layout())
        if (f.validated)
            for (std::uint32_t i = 0; i < f.count; ++i)
                give(f.name, i);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t at = m.Mark();
    EXPECT_EQ(m.SaveBlock(), block);
    std::vector<std::string> expected;
    for (const auto& [field, i] : StoredUnitIDs())
        expected.push_back("ValidateID(" + std::to_string(Get(block, field, i)) + ")");
    for (const m1test::Field& f : m1test::Layout())
        if (f.validated)
            for (std::uint32_t i = 0; i < f.count; ++i)
                expected.push_back("ValidateID(" + std::to_string(Get(block, f.name, i)) + ")");
    EXPECT_THAT(m.Since(at), ::testing::ElementsAreArray(vtest::LinesLike(expected)));
}

// An ID the host rewrites is written rewritten and kept so in the record.
TEST(MarshbornOp1SaveLoad, RewrittenIDLandsInTheRecordAndTheBytes)
{
    Mission m;
    m.Start();
    const std::uint32_t ranger = m.Saved("BridgeRangers", 1);
    const std::uint32_t moved = ranger + 5000;
    m.b.AnswerOut("ValidateID", {Value::U(ranger)}, 0, Value::U(moved));
    EXPECT_EQ(m.Saved("BridgeRangers", 1), moved);
    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(m.Saved("BridgeRangers", 1), moved);
    // Values that are no IDs come back unchanged through the host's default.
    EXPECT_EQ(m.Saved("FeudBasketContents", 3), BasketContents(kTick)[3]);
}

TEST(MarshbornOp1SaveLoad, OtherVersionsAreRefusedBeforeAnythingChanges)
{
    Mission m;
    const Bytes good = StartedBlock(m);
    for (std::uint32_t version : {0u, 2u}) {
        SCOPED_TRACE(version);
        Bytes bad = good;
        Put(bad, "StateVersion", version);
        const std::size_t at = m.Mark();
        EXPECT_FALSE(m.LoadBlock(bad));
        const Calls calls = m.Since(at);
        EXPECT_THAT(calls, NoLine("DialogueEnableSpeech()"));
        EXPECT_THAT(calls, NoLine("GetMapWaypointID(*)"));
        EXPECT_THAT(calls, NoLine("RegisterCountdownGameTimer(*)"));
        // The battle goes on as it was.
        EXPECT_EQ(m.SaveBlock(), good);
    }
}

// A counted array read with a count above its capacity keeps the first
// elements and drops the rest; a smaller count leaves the others zero.
TEST(MarshbornOp1SaveLoad, StoredCountsAboveAndBelowTheCapacity)
{
    Mission m;
    const Bytes good = StartedBlock(m);
    const std::uint32_t end = m1test::FieldNamed("DialogueStreams").offset + 4 + 13 * 4;

    Bytes longer = good;
    const unsigned char extra[4] = {0x77, 0x77, 0x77, 0x77};
    longer.insert(longer.begin() + end, extra, extra + 4);
    longer[m1test::FieldNamed("DialogueStreams").offset] = 14;
    ASSERT_TRUE(m.LoadBlock(longer));
    EXPECT_EQ(m.SaveBlock(), good);

    Bytes shorter = good;
    shorter[m1test::FieldNamed("DialogueStreams").offset] = 12;
    shorter.erase(shorter.begin() + end - 4, shorter.begin() + end);
    ASSERT_TRUE(m.LoadBlock(shorter));
    const Bytes after = m.SaveBlock();
    EXPECT_EQ(Get(after, "DialogueStreams", 12), 0u);
    EXPECT_EQ(Get(after, "DialogueStreams", 11), Get(good, "DialogueStreams", 11));
    EXPECT_EQ(Get(after, "GateSounds", 2), Get(good, "GateSounds", 2));
}

// Bytes 380 to 385 come back in their saved order.
TEST(MarshbornOp1SaveLoad, ShrineFlagsComeBackInTheirSavedOrder)
{
    Mission m;
    Bytes block = StartedBlock(m);
    const char* flags[] = {"FirstOfferingMade", "ShrineRestored",   "OfferingTalkDone",
                           "HasMissionItem52",  "HasMissionItem51", "HasBothMissionItems"};
    for (std::uint32_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(flags[k]);
        EXPECT_EQ(m1test::FieldNamed(flags[k]).offset, 380 + k);
        Bytes one = block;
        for (std::uint32_t j = 0; j < 6; ++j)
            one[380 + j] = j == k ? 1 : 0;
        ASSERT_TRUE(m.LoadBlock(one));
        const Bytes after = m.SaveBlock();
        for (std::uint32_t j = 0; j < 6; ++j)
            EXPECT_EQ(after[380 + j], j == k ? 1 : 0);
    }
}

TEST(MarshbornOp1SaveLoad, FailedWriteOrReadAtAnyPointFails)
{
    Mission m;
    m.Start();
    const unsigned saved = m.FirstHarmlessWriteFault();
    EXPECT_LT(saved, 1000u) << "the save succeeds once no write fails";
    EXPECT_GT(saved - 1, 100u) << "every write before the last must fail the save";

    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    const unsigned loaded = m.FirstHarmlessReadFault(path);
    EXPECT_LT(loaded, 1000u) << "the load succeeds once no read fails";
    EXPECT_GT(loaded - 1, 100u) << "every read before the last must fail the load";
}

// A game saved before the end and loaded after it is played on: the
// loaded battle handles its reports again.
TEST(MarshbornOp1SaveLoad, ASaveLoadedAfterTheEndIsPlayedOn)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    ASSERT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_SECONDARY_RESOURCE_BELOW_AMOUNT, 0).empty());
    ASSERT_TRUE(m.b.CallLoadOnBlock(block));
    EXPECT_THAT(m.CallEventOutsideHost(BSE_SECONDARY_RESOURCE_BELOW_AMOUNT, 0),
                HasLine("RegisterCountdownGameTimer(25, 5, -1)"));
}

// Load does not ask whether the player was taught: the lessons can come.
TEST(MarshbornOp1SaveLoad, LoadClearsTheTaughtPlayersSilence)
{
    Mission m(kNormal, 231, kTick, true);
    m.Start();
    EXPECT_EQ(m.Saved("SelectHintDone"), 1u);
    m.SaveAndLoad();
    EXPECT_THAT(m.TimerCalls(2), vtest::ContainsInOrder({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                                         "MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, -1, -1, -1, -1)",
                                                         "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"}));
    EXPECT_THAT(m.TimerCalls(7), HasLine("AddHint(108)"));
    // The lesson flags themselves are kept: hint 14 stays silent.
    EXPECT_THAT(m.TimerCalls(3), NoLine("AddHint(14)"));
}

} // namespace

namespace {

std::string VictoryScript()
{
    return std::string(MARSHBORN_OP_1_WALKTHROUGHS) + "/victory.txt";
}

// At every step of the way to victory the block survives a save and a load:
// the resumed game saves the same bytes.
TEST(MarshbornOp1SaveLoad, EveryStepOfTheVictorySurvivesASaveAndLoad)
{
    vhost::PlayOptions o;
    o.mission = MARSHBORN_OP_1_PLUGIN;
    o.script = VictoryScript();
    const vtest::SavingPlay play = vtest::PlaySavingAfterEveryLine(o);
    EXPECT_TRUE(vtest::ReachedOutcome(play, 0, "won (cause 29 BSE_ALL_UNITS_DEAD)"));
    EXPECT_GT(play.steps, 100u);
}

// Resumed in a fresh plug-in after every step, the story still ends won, once.
TEST(MarshbornOp1SaveLoad, VictoryWithALoadAfterEveryStep)
{
    vhost::PlayOptions o;
    o.mission = MARSHBORN_OP_1_PLUGIN;
    o.script = VictoryScript();
    o.reloadEachStep = true;
    std::ostringstream out, err;
    const int status = vhost::Play(o, out, err);
    const std::string story = out.str();
    EXPECT_TRUE(vtest::ReachedOutcome({status, story + err.str()}, 0, "won (cause 29 BSE_ALL_UNITS_DEAD)"));
    EXPECT_EQ(story.find("MissionObjectiveMarkAsComplete(140, true)"),
              story.rfind("MissionObjectiveMarkAsComplete(140, true)"));
}

} // namespace

namespace {

// The block's fields one by one, arrays element by element, as the kit's
// checks read them.
const vtest::BlockLayout& KitLayout()
{
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> fields;
        for (const m1test::Field& f : m1test::Layout()) {
            if (f.counted)
                vtest::AddCounted(fields, f.name, f.count);
            else
                vtest::AddElements(fields, f.name, f.width, f.count);
        }
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

} // namespace

// A battle played partway or whole, along any walkthrough or at random,
// leaves nothing behind for the next one in the same loaded plug-in, not
// even a handle: nothing is kept.
TEST(MarshbornOp1SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({MARSHBORN_OP_1_PLUGIN, MARSHBORN_OP_1_WALKTHROUGHS, &KitLayout(), {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, or 2 where Setup itself writes 1: the Zerth
// hint's flag and the third basket's content), Setup starts the block as in
// a freshly loaded plug-in, field by field. The count words stay as saved:
// they tell how many elements follow.
TEST(MarshbornOp1SecondBattle, SetupStartsEveryFieldAfresh)
{
    const auto ones = vtest::EveryFieldBut(
        KitLayout(), 1,
        {"StateVersion", "DialogueStreams count", "FeudBaskets count", "FeudBasketContents count",
         "MazeMinotaurs count", "PikeCreatureAwake count", "PikeCreatures count", "PotionShelves count",
         "GateDefenders count", "OpeningSounds count", "GateSounds count", "reserved@821 count"});
    Mission fresh;
    Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, KitLayout(), [&ones](Bytes& block) {
        ones(block);
        KitLayout().Set(block, "ZerthHintDone", 2);
        KitLayout().Set(block, "FeudBasketContents[2]", 2);
    });
}

// The basket hint's counter and stop flag live outside the block: a second
// battle in the same loaded plug-in, after a first whose baskets were all
// broken and whose rogues were found, still counts from 0 and still gives
// hint 58 while its own rogues hide.
TEST(MarshbornOp1SecondBattle, BasketHintStartsAfresh)
{
    Mission first;
    first.Start();
    BreakAllBaskets(first);
    const std::unique_ptr<vtest::Mission> second = vtest::Mission::NextBattleIn(first);
    second->Start();
    second->PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    const std::size_t quarrel = second->AwaitTag(17, 0);
    EXPECT_THAT(second->CallsOf(quarrel), HasLine("RegisterCountdownGameTimer(20, 10, 0)"));
    const std::vector<std::uint32_t> contents = BasketContents(kTick);
    std::uint32_t reward = 0;
    while (contents[reward] < 2)
        ++reward;
    second->b.Advance(3);
    const std::size_t broken = second->Fire(BSE_OBJECT_DESTROYED, Get(second->SaveBlock(), "FeudBaskets", reward));
    EXPECT_THAT(second->CallsOf(broken), HasLine("RegisterCountdownGameTimer(20, 10, 1)"));
    EXPECT_THAT(second->TimerCalls(20), NoLine("AddHint(58)")); // the quarrel's, stale
    EXPECT_THAT(second->TimerCalls(20), HasLine("AddHint(58)"));
}
