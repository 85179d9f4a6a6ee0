// Vanguard_Op_2's saved block: version 4 of fixed-width fields (438 bytes),
// older versions with their defaults, refused versions, the reseed after
// the fifth field, and failed reads and writes at every point.
#include <algorithm>
#include <iterator>

#include "L_File.h"
#include "L_Random.h"
#include "BlockLayout.h"
#include "VanguardOp2Test.h"
#include "vhost/testing/BlockFile.h"
#include "vhost/testing/BlockVersions.h"
#include "vhost/testing/SecondBattle.h"

namespace vanguard2 {
namespace {

// Each version's block, built from the layout, is exactly as long as the
// plug-in's Load reads (it takes the block and refuses it one byte short),
// and whatever version was loaded, Save writes version 4 at 438 bytes.
TEST(VanguardOp2SaveLoad, EachVersionLoadsAtItsSizeAndSaveWritesVersionFour)
{
    const std::pair<unsigned, std::size_t> sizes[] = {{1, 427}, {2, 428}, {3, 434}, {4, 438}};
    for (const auto& [version, bytes] : sizes) {
        SCOPED_TRACE("version " + std::to_string(version));
        EXPECT_EQ(BlockSize(version), bytes) << "the layout";
        V2 m(vtest::kNormal, false);
        EXPECT_TRUE(vtest::LoadsExactly(m, DistinctBlock(version), bytes));
        EXPECT_TRUE(vtest::SavesVersion(m, 4, 438));
    }
}

TEST(VanguardOp2SaveLoad, ABlockAfterSetupHoldsWhatSetupStored)
{
    V2 m(vtest::kHard, false);
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 438u);
    EXPECT_EQ(WordAt(block, 0), 4u);
    EXPECT_EQ(WordAt(block, Offset("objectivesPopPending")), kNone);
    EXPECT_EQ(WordAt(block, Offset("difficulty")), 2u);
    EXPECT_EQ(WordAt(block, Offset("ironGolem")), m.IdOf("Unit#1"));
    for (unsigned pad = 0; pad < 4; ++pad)
        EXPECT_EQ(WordAt(block, Offset("golemPads", pad)), m.Id("GOLEM_PAD_" + std::to_string(pad + 1)));
    EXPECT_EQ(WordAt(block, Offset("statueGuards", 0)), kNone);
    EXPECT_EQ(WordAt(block, Offset("statueGuards", 1)), kNone);
    for (unsigned slot = 0; slot < 5; ++slot)
        EXPECT_EQ(WordAt(block, Offset("ambushVampires", slot)), kNone);
    EXPECT_EQ(WordAt(block, Offset("graveKeeper")), kNone);
    EXPECT_EQ(WordAt(block, Offset("spiritGuardian")), kNone);
    EXPECT_EQ(WordAt(block, Offset("spareWord2")), 0u);
    EXPECT_EQ(WordAt(block, Offset("column1")), m.Id("CARYATID_COLUMN_1"));
    EXPECT_EQ(WordAt(block, Offset("column2")), m.Id("CARYATID_COLUMN_2"));
    EXPECT_EQ(WordAt(block, Offset("iceTrap")), m.Id("ICE_TRAP"));
    EXPECT_EQ(WordAt(block, Offset("secretLibraryDoor")), m.Id("SECRET_LIBRARY_DOOR"));
    EXPECT_EQ(WordAt(block, Offset("tablet")), m.Id("ELDVARIN_TABLET"));
    EXPECT_EQ(WordAt(block, Offset("demonDoor")), m.Id("MARILITH_DOOR"));
    EXPECT_EQ(WordAt(block, Offset("mummy")), m.Id("MUMMY_1"));
    EXPECT_EQ(WordAt(block, Offset("sarcophagus")), m.Id("SARCOPHAGUS_1"));
    EXPECT_EQ(WordAt(block, Offset("potionAnalyzer")), m.Id("POTION_ANALYZER"));
    EXPECT_EQ(WordAt(block, Offset("secretLibrary")), m.Id("SECRET_LIBRARY"));
    EXPECT_EQ(WordAt(block, Offset("portcullisSwitch")), m.Id("PORTCULLIS_SWITCH"));
    EXPECT_EQ(WordAt(block, Offset("portcullisDoor")), m.Id("PORTCULLIS_DOOR"));
    EXPECT_EQ(WordAt(block, Offset("libraryPlaceOfPower")), m.Id("POP_SECRET_LIBRARY"));
    EXPECT_EQ(WordAt(block, Offset("pillar")), m.Id("DESTRUCTABLE_PILLAR_1"));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(WordAt(block, Offset("braziers", i)), m.Id("Brazier " + std::to_string(i + 4)));
        EXPECT_EQ(WordAt(block, Offset("forgePieces", i)), m.Id("STEELFORGE_PIECE_" + std::to_string(i + 1)));
    }
    EXPECT_EQ(WordAt(block, Offset("chimeStatue")), m.Id("BLOOD_QUEEN_STATUE"));
    EXPECT_EQ(WordAt(block, Offset("ambientSound")),
              m.IdOf(m.ResultOf("SoundPlaySoundAtWaypoint(2472, WP_LORE_GUARDS_SPAWN_2, -1, 0, -1, false)")));
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(WordAt(block, Offset("statues", i)), m.Id("VORM_STATUE_" + std::to_string(i + 1)));
    EXPECT_EQ(WordAt(block, Offset("townGrid")), m.Id("Nexus Grid 0"));
    EXPECT_EQ(WordAt(block, Offset("portcullisGate")), m.Id("Portcullis 0"));
    EXPECT_EQ(WordAt(block, Offset("drumOfWar")), m.Id("DRUM_OF_WAR"));
    // Counters Setup clears, beside the IDs above.
    for (const char* counter : {"spiritRiteStep", "revenantsSlain", "vampiresSlain", "ambushSpawned", "forgePiecesUsed",
                                "guardsSlain", "analyzerUses"})
        EXPECT_EQ(WordAt(block, Offset(counter)), 0u) << counter;
    EXPECT_EQ(block[Offset("golemAwakened")], 0);
    // Every flag of a new game is clear.
    for (const Field& f : Layout()) {
        if (f.width == 1) {
            EXPECT_EQ(block[Offset(f.name)], 0) << f.name;
        }
    }
}

// The game may set up a new battle in a library that still holds the last
// one (a battle restarted after a resumed game): Setup gives every field it
// owns its fresh value whatever the library held, the flags set in the last
// game included.
TEST(VanguardOp2SaveLoad, SetupInALibraryThatHeldAGameStartsAfresh)
{
    V2 m(vtest::kNormal, false);
    Bytes held = DistinctBlock(4);
    for (const Field& f : Layout())
        if (f.width == 1)
            held[Offset(f.name)] = 1;
    ASSERT_TRUE(m.LoadBlock(held));
    m.b.Setup();
    const Bytes block = m.SaveBlock();
    for (const Field& f : Layout()) {
        if (f.width == 1) {
            EXPECT_EQ(block[Offset(f.name)], 0) << f.name;
        }
    }
    for (const char* counter : {"spiritItemLost", "spiritRiteStep", "revenantsSlain", "vampiresSlain", "ambushSpawned",
                                "forgePiecesUsed", "guardsSlain", "analyzerUses", "spareWord2"})
        EXPECT_EQ(WordAt(block, Offset(counter)), 0u) << counter;
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(WordAt(block, Offset("guardRespawns", i)), 0u) << "guardRespawns " << i;
    for (const char* none : {"objectivesPopPending", "graveKeeper", "spiritGuardian"})
        EXPECT_EQ(WordAt(block, Offset(none)), kNone) << none;
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(WordAt(block, Offset("statueGuards", i)), kNone) << "statueGuards " << i;
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(WordAt(block, Offset("ambushVampires", i)), kNone) << "ambushVampires " << i;
}

TEST(VanguardOp2SaveLoad, EveryFieldOfAVersionFourBlockSurvivesLoadAndSave)
{
    V2 m;
    const Bytes block = DistinctBlock(4);
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST(VanguardOp2SaveLoad, SaveValidatesTheStoredUnitsInOrderAndKeepsARewrittenID)
{
    V2 m;
    const Bytes block = DistinctBlock(4);
    ASSERT_TRUE(m.LoadBlock(block));

    // The stored units in the order Save validates them: their values in the
    // loaded block.
    const std::vector<std::pair<const char*, unsigned>> order = {
        {"champion", 1}, {"ironGolem", 1}, {"mummy", 1}, {"ancientSpirit", 1}, {"crazyWizard", 1},
        {"doorDemon", 1}, {"revenants", 3}, {"statueGuards", 4}, {"sunroofVampires", 3},
        {"ambushVampires", 5}, {"graveKeeper", 1}, {"guide", 1}, {"spiritGuardian", 1}, {"column2", 1},
        {"column1", 1}, {"valeSpeaker", 1}, {"risenUndead", 10}, {"templeWarrior", 1}, {"summonedDevil", 1},
        {"tablet", 1}, {"secretLibraryDoor", 1},
    };
    // The host rewrites the guide's ID (the journal shows an out-parameter
    // as the call left it); the block and the variable take it.
    const std::uint32_t guide = WordAt(block, Offset("guide"));
    Lines expected;
    for (const auto& [name, count] : order) {
        for (unsigned e = 0; e < count; ++e) {
            const std::uint32_t id = WordAt(block, Offset(name, e));
            expected.push_back("ValidateID(" + std::to_string(id == guide ? 0x01020304u : id) + ")");
        }
    }

    m.b.AnswerOut("ValidateID", {vhost::Value::U(guide)}, 0, vhost::Value::U(0x01020304u));
    const std::size_t mark = m.Mark();
    const Bytes saved = m.SaveBlock();
    EXPECT_EQ(vtest::Matching(m.CallsSince(mark), "ValidateID(*)"), expected);
    EXPECT_EQ(WordAt(saved, Offset("guide")), 0x01020304u);
    Bytes rest = saved;
    SetWordAt(rest, Offset("guide"), guide);
    EXPECT_EQ(rest, block) << "nothing else changed";
    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("guide")), 0x01020304u) << "the variable holds the rewritten ID";
}

// An older block, and the host's clock when it is loaded: Load seeds the
// generator with it and draws the pending reward, 0 to 4, from it; the rows'
// clocks give first draws of 0, 4 and 2.
struct OldVersionCase {
    unsigned version;
    std::uint32_t clock;
    int draw;
};

void PrintTo(const OldVersionCase& c, std::ostream* os)
{
    *os << "version " << c.version;
}

class VanguardOp2OldBlocks : public ::testing::TestWithParam<OldVersionCase> {};

TEST_P(VanguardOp2OldBlocks, LoadWithTheDefaultsOfTheLaterFields)
{
    const unsigned version = GetParam().version;
    V2 m;
    const Bytes old = DistinctBlock(version);
    ASSERT_EQ(old.size(), BlockSize(version));
    L_Random generator;
    generator.Seed(GetParam().clock);
    ASSERT_EQ(generator.Range(0, 4), GetParam().draw) << "the row's clock";
    m.b.Answer("GetSystemTime", vhost::Value::U(GetParam().clock));
    ASSERT_TRUE(m.LoadBlock(old));
    const Bytes saved = m.SaveBlock();
    ASSERT_EQ(saved.size(), 438u);
    // The fields the old block holds come back as they were.
    EXPECT_TRUE(std::equal(old.begin() + 4, old.end(), saved.begin() + 4));
    if (version < 2) {
        EXPECT_EQ(saved[Offset("golemAwakened")], 0);
    }
    if (version < 3) {
        EXPECT_EQ(WordAt(saved, Offset("secretLibraryDoor")), kNone);
        EXPECT_EQ(saved[Offset("guardianWounded")], 0);
        EXPECT_EQ(saved[Offset("devilSceneDone")], 0);
    }
    // The reward a pending hand-over gives is drawn from the analyzer's table.
    const std::uint32_t items[5] = {129, 41, 34, 34, 1};
    EXPECT_EQ(WordAt(saved, Offset("analyzerReward")), items[GetParam().draw]);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2OldBlocks,
                         ::testing::Values(OldVersionCase{1, 1034, 0}, OldVersionCase{2, 1002, 4},
                                           OldVersionCase{3, 1020, 2}),
                         [](const ::testing::TestParamInfo<OldVersionCase>& info) {
                             return "version" + std::to_string(info.param.version);
                         });

TEST(VanguardOp2SaveLoad, VersionsZeroAndFiveAreRefusedAfterTheMissionType)
{
    for (unsigned version : {0u, 5u}) {
        vhost::Battle fresh;
        ASSERT_TRUE(fresh.Attach(VANGUARD_OP_2_PLUGIN));
        Bytes block = DistinctBlock(4);
        SetWordAt(block, 0, version);
        unsigned position = 0;
        EXPECT_FALSE(vtest::LoadThroughFile(fresh, block, &position)) << "version " << version;
        EXPECT_EQ(position, 4u) << "no field is read";
        EXPECT_EQ(fresh.Calls(), Lines{"SetMissionType(1)"}) << "version " << version;
    }
}

TEST(VanguardOp2SaveLoad, TheGeneratorIsReseededOnlyOnceTheFirstFiveFieldsAreRead)
{
    const Bytes block = DistinctBlock(4);
    struct Case {
        std::size_t bytes;
        bool reseeded;
    };
    for (const Case c : {Case{23, false}, Case{24, true}, Case{25, true}}) {
        vhost::Battle fresh;
        ASSERT_TRUE(fresh.Attach(VANGUARD_OP_2_PLUGIN));
        const Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.bytes));
        EXPECT_FALSE(vtest::LoadThroughFile(fresh, cut));
        EXPECT_EQ(vtest::CountMatching(fresh.Calls(), "GetSystemTime()"), c.reseeded ? 1u : 0u) << c.bytes << " bytes";
    }
}

TEST(VanguardOp2SaveLoad, AFailedReadAnywhereReturnsFalseBeforeTheLookUps)
{
    const Bytes block = DistinctBlock(4);
    for (std::size_t bytes = 0; bytes < block.size(); ++bytes) {
        vhost::Battle fresh;
        ASSERT_TRUE(fresh.Attach(VANGUARD_OP_2_PLUGIN));
        const Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(bytes));
        EXPECT_FALSE(vtest::LoadThroughFile(fresh, cut)) << bytes << " bytes";
        EXPECT_EQ(vtest::CountMatching(fresh.Calls(), "GetMapWaypointID(*)"), 0u) << bytes << " bytes";
        EXPECT_FALSE(fresh.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 2)) << bytes << " bytes";
    }
}

TEST(VanguardOp2SaveLoad, AFailedWriteAnywhereStopsSaveThere)
{
    V2 m;
    const unsigned writes = ElementCount(4);
    EXPECT_EQ(m.FirstHarmlessWriteFault(), writes + 1) << "each write failing fails the save, and is the last";
    Bytes out;
    unsigned made = 0;
    EXPECT_TRUE(vtest::SaveThroughFile(m.b, m.TempPath("ok.sav"), out, 0, &made));
    EXPECT_EQ(made, writes) << "one write per field element";
    EXPECT_EQ(out.size(), 438u);
}

TEST(VanguardOp2SaveLoad, LoadRepeatsTheLookUpsAndTheActorsAndArmsTheAfterLoadTimer)
{
    V2 m;
    const std::size_t mark = m.Mark();
    ASSERT_TRUE(m.LoadBlock(DistinctBlock(4)));
    const Lines calls = m.CallsSince(mark);
    EXPECT_EQ(vtest::CountMatching(calls, "GetMapWaypointID(*)"), 128u);
    EXPECT_THAT(calls, vtest::ContainsInOrder({"SetMissionType(1)", "GetSystemTime()", "GetMapWaypointID(\"WP_LEADER_SPAWN\")",
                                               "GetMapWaypointID(\"WP_END_BASTION_RUN\")", "DialogueEnableSpeech()",
                                               "DialogueLoadActor(156)", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_EQ(vtest::CountMatching(calls, "GetObjectID(*)"), 0u) << "Load does not repeat the other steps";
    // Timer 2: the music comes back.
    EXPECT_THAT(m.TimerCalls(2), ::testing::ElementsAreArray(vtest::LinesLike(
                                     {"MusicStopMusic(1)", "MusicClearPlaylist()",
                                      "MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, -1, -1, -1, -1)",
                                      "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"})));
}

TEST(VanguardOp2SaveLoad, BuildingTypeThirteenStaysOnOnlyAfterTheForge)
{
    for (unsigned char forgeDone : {0, 1}) {
        V2 m;
        Bytes block = DistinctBlock(4);
        block[Offset("forgeDone")] = forgeDone;
        const std::size_t mark = m.Mark();
        ASSERT_TRUE(m.LoadBlock(block));
        EXPECT_EQ(vtest::CountMatching(m.CallsSince(mark), "EnableBuildingType(13, false)"), forgeDone ? 0u : 1u)
            << "forgeDone " << int(forgeDone);
    }
}

TEST(VanguardOp2SaveLoad, TheSoundLevelsAndPendingObjectivesSurviveUntilTimerOne)
{
    // The game's four levels before the opening, distinct so that a swap
    // of two of the player's settings shows.
    V2 m(vtest::kNormal, false);
    const float game[4] = {0.75f, 0.5f, 0.25f, 0.125f};
    std::copy(std::begin(game), std::end(game), vhost::Settings(m.b).soundLevels);
    m.StartPlay(); // the opening's launcher armed timer 1 and left the objectives pending
    m.SaveAndLoad();
    const Lines calls = m.TimerCalls(1);
    EXPECT_THAT(calls, ::testing::ElementsAreArray(vtest::LinesLike(
                           {"PopObjectivesScreen()", "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)"})));
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(vhost::Settings(m.b).soundLevels[k], game[k]) << "level " << k;

    // Levels the host gives apart are kept each in its own word, and the
    // opening's chime sound beside the statue it belongs to.
    V2 apart(vtest::kNormal, false);
    const float levels[4] = {0.25f, 0.5f, 0.75f, 0.125f};
    for (unsigned k = 0; k < 4; ++k)
        apart.b.AnswerOut("CinematicPrepareSound", {}, k, Value::F(levels[k]));
    apart.StartPlay();
    const Bytes block = apart.SaveBlock();
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(vtest::FloatFromBits(WordAt(block, Offset("soundLevel" + std::to_string(k + 1)))), levels[k])
            << "soundLevel" << k + 1;
    // Without a load in between, timer 1 gives them back in the same order.
    EXPECT_THAT(apart.TimerCalls(1), Contains(vtest::Line("CinematicRestoreSound(0.25, 0.5, 0.75, 0.125, 3)")));
    EXPECT_EQ(WordAt(block, Offset("chimeStatue")), apart.Id("BLOOD_QUEEN_STATUE"));
    EXPECT_EQ(apart.b.NameOf(WordAt(block, Offset("chimeSound"))),
              apart.ResultOf("SoundPlaySoundAtWaypoint(553, WP_BLOOD_QUEEN_TRIGGER, *"));
}

// The eight sound words of the scenes, each holding its own handle when
// saved: the opening's first two loops in the array, the ice cave's second
// loop in the third slot until the vale fills all three slots, the rite's
// two loops and its own sound, and the door demon's growl in the array's
// fourth word.
TEST(VanguardOp2SaveLoad, EverySceneSoundIsSavedInItsOwnWord)
{
    V2 m;
    m.Near("WP_VALE_TRIGGER", 15);
    std::size_t mark = m.Mark();
    m.Near("WP_ANCIENT_SPIRIT", 24);
    m.Near("WP_ANCIENT_SPIRIT", 9);
    const std::uint32_t spirit = m.Created("UnitCreateWithScale(94, *)", mark);
    m.Fire(BSE_DIALOGUE_WITH_NPC, spirit);
    m.AwaitTag(18, mark);
    m.Fire(BSE_DIALOGUE_WITH_NPC, spirit);
    m.AwaitTag(16, mark);
    m.RunTimer(21);
    m.RunTimer(20); // the rite's own sound
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("PORTCULLIS_SWITCH"), 6);
    m.RunTimer(55); // the growl, not yet stopped
    const Bytes block = m.SaveBlock();

    struct Slot {
        const char* field;
        unsigned element;
        const char* madeBy;
    };
    const Slot slots[] = {
        {"riteSound", 0, "SoundPlaySoundAtWaypoint(549, WP_ANCIENT_SPIRIT, *"},
        {"sceneSound1", 0, "SoundPlaySound(1219, *"},
        {"sceneSound2", 0, "SoundPlaySound(1241, *"},
        {"sceneSound3", 0, "SoundPlaySound(1239, *"},
        {"sceneSounds", 0, "SoundPlaySound(1211, 0.5, 1, *"},
        {"sceneSounds", 1, "SoundPlaySoundAtWaypoint(2521, WP_ANCIENT_SPIRIT, *"},
        {"sceneSounds", 2, "SoundPlaySoundAtWaypoint(2520, WP_ANCIENT_SPIRIT, *"},
        {"sceneSounds", 3, "SoundPlaySound(1206, 0.5, 6, *"},
    };
    std::vector<std::string> seen;
    for (const Slot& slot : slots) {
        const std::string handle = m.ResultOf(slot.madeBy);
        ASSERT_THAT(handle, ::testing::StartsWith("Sound#")) << slot.madeBy;
        EXPECT_THAT(seen, Not(Contains(handle))) << "the play gives each word a handle of its own";
        seen.push_back(handle);
        EXPECT_EQ(m.b.NameOf(WordAt(block, Offset(slot.field, slot.element))), handle)
            << slot.field << "[" << slot.element << "]";
    }
}

} // namespace
} // namespace vanguard2

namespace {

// The version-4 block by field, so that a difference names its field.
const vtest::BlockLayout& FieldLayout()
{
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> fields;
        vtest::AddWord(fields, "version");
        for (const vanguard2::Field& f : vanguard2::Layout())
            vtest::AddElements(fields, f.name, f.width, f.count);
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

} // namespace

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field but the version 1, through a load), Setup starts the block as
// in a freshly loaded plug-in, field by field.
TEST(VanguardOp2SecondBattle, SetupStartsEveryFieldAfresh)
{
    vtest::Mission fresh(VANGUARD_OP_2_PLUGIN);
    vtest::Mission m(VANGUARD_OP_2_PLUGIN);
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, FieldLayout(), vtest::EveryFieldBut(FieldLayout(), 1, {"version"}));
}

TEST(VanguardOp2SecondBattle, StartsAsAFreshOne)
{
    // Nothing is kept, not even the units and sounds the last battle made.
    vtest::ExpectRestartPlaysAsFresh({VANGUARD_OP_2_PLUGIN, VANGUARD_OP_2_WALKTHROUGHS, &FieldLayout(), {}});
}
