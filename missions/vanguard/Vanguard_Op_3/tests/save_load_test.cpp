// Vanguard_Op_3's saved block: version 4 byte for byte, older versions with
// their defaults, odd stream counts, refused versions, failed reads and
// writes, and a game saved with every goal met winning on load.
#include "Vanguard3.h"

#include <ostream>
#include <string>
#include <vector>

#include "vhost/testing/SecondBattle.h"

namespace {

using namespace v3test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using vtest::CallTo;
using vtest::Line;

TEST(VanguardOp3SaveLoad, AStartedBattleSavesVersion4WithEveryFieldAtItsPlace)
{
    auto m = Started(vtest::kHard, 139);
    const std::size_t mark = m->Mark();
    const Bytes block = m->SaveBlock();
    ASSERT_EQ(block.size(), BLOCK_SIZE);
    // No stored ID is handed to the host for validation.
    EXPECT_THAT(m->CallsSince(mark), Not(Contains(CallTo("ValidateID"))));

    EXPECT_EQ(WordAt(block, AT_VERSION), 4u);
    EXPECT_EQ(WordAt(block, AT_STREAM_COUNT), 22u);
    // Built in Setup: the archeologist's streams 2 to 8 and the adventurer's 12 to 16.
    for (unsigned int slot = 0; slot < 22; ++slot) {
        const bool built = (slot >= 2 && slot <= 8) || (slot >= 12 && slot <= 16);
        EXPECT_EQ(WordAt(block, AT_STREAMS + 4 * slot) != 0, built) << "stream slot " << slot;
    }

    Mission& b = *m;
    const struct {
        std::size_t at;
        std::uint32_t id;
        const char* what;
    } ids[] = {
        {AT_WIZARD, Wizard(b), "wizard"},
        {AT_ARCHEOLOGIST, b.Id("UNIT_ARCHEOLOGIST"), "archeologist"},
        {AT_CHAMPION, Created(b, "UnitCreate(139, 0, *)"), "champion"},
        {AT_LOST_ADVENTURER, b.Id("Lost Adventurer 0"), "adventurer"},
        {AT_ARCHWAY, b.Id("OBJECT_ARCHWAY"), "archway"},
        {AT_TEMPLE_DAIS, b.Id("OBJECT_TEMPLE_DAIS"), "dais"},
        {AT_LIZARD_BASE, b.Id("LIZARD_BASE"), "base grid"},
        {AT_LIZARD_EXPANSION, b.Id("LIZARD_EXPANSION"), "expansion grid"},
        {AT_TRIBAL_BOSS, b.Id("UNIT_REDFANG"), "tribal boss"},
        {AT_WINCH, b.Id("OBJECT_WINCH"), "winch"},
        {AT_BRIDGE, b.Id("OBJECT_BRIDGE"), "bridge"},
        {AT_MEDUSA, b.Id("UNIT_MONSTER_MEDUSA"), "medusa"},
        {AT_ALTAR_DOOR, b.Id("OBJECT_ALTAR_DOOR"), "altar door"},
        {AT_CAPTIVE, Captive(b), "captive"},
        {AT_PRISON, b.Id("OBJECT_PRISON"), "prison"},
        {AT_CAGE_GUARDS, Created(b, "UnitCreate(224, 1, *, WP_OPEN_CIN_LIZARD_4, *)"), "cage guard 0"},
        {AT_CAGE_GUARDS + 4, Created(b, "UnitCreate(224, 1, *, WP_OPEN_CIN_LIZARD_5, *)"), "cage guard 1"},
        {AT_HUMAN_STATUE, *b.b.FindNamed("Replacement#1"), "human statue (its replacement)"},
        {AT_HUMAN_STATUE + 8, *b.b.FindNamed("Replacement#3"), "demon statue (its replacement)"},
        {AT_ORATORY, b.Id("OBJECT_ORATORY"), "oratory"},
        {AT_BOULDER_TRAP, b.Id("TRAP_BOULDERS"), "boulder trap"},
        {AT_BOULDERS, b.Id("OBJECT_BOULDER_1"), "boulder 1"},
        {AT_BOULDERS + 16, b.Id("OBJECT_BOULDER_5"), "boulder 5"},
        {AT_OVERWORLD_STAIR, b.Id("OVERWORLD_STAIRCASE_2"), "upper stair"},
        {AT_UNDERWORLD_STAIR, b.Id("UNDERWORLD_STAIRCASE_2"), "lower stair"},
        {AT_SEAL_OF_LIGHT, b.Id("OBJECT_SEAL_OF_LIGHT"), "seal of light"},
        {AT_MEDUSA_SEAL, b.Id("MEDUSA_TRANSITION_SEAL"), "medusa seal"},
        {AT_COBRA_SPAWN, b.Id(COBRAS), "cobra spawn"},
        {AT_DEFENDER_0, b.Id("Tribal Defender 0"), "defender 0"},
        {AT_DEFENDER_1, b.Id("Tribal Defender 1"), "defender 1"},
        {AT_MEDUSA_WALL, b.Id("MEDUSA_WALL"), "medusa wall"},
        {AT_PALADIN_TOME, b.Id("PALADIN_TOME"), "tome"},
        {AT_HORSES, b.Id("PALADIN_HORSE_1"), "horse 1"},
        {AT_HORSES + 8, b.Id("PALADIN_HORSE_3"), "horse 3"},
        {AT_DIFFICULTY, vtest::kHard, "difficulty"},
        {AT_THRALL_MASTER, b.Id("UNIT_BEHOLDER"), "thrall master"},
        {AT_THRALL, b.Id("UNIT_BEHOLDER_THRALL"), "thrall"},
        {AT_DEFENDER_5, b.Id("Tribal Defender 5"), "defender 5"},
        {AT_DEFENDER_2, b.Id("Tribal Defender 2"), "defender 2"},
        {AT_DEFENDER_KILLS, 0, "defender kills"},
    };
    for (const auto& f : ids)
        EXPECT_EQ(WordAt(block, f.at), f.id) << f.what << " at " << f.at;
}

// Steps of the story and the flag each leaves in the block.
struct FlagCase {
    const char* name;
    void (*play)(Mission&);
    std::size_t at;
};

void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3SavedFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(VanguardOp3SavedFlags, AStepSetsItsByteAndASaveAfterTheLoadWritesTheSameBlock)
{
    auto m = Started();
    const Bytes before = m->SaveBlock();
    ASSERT_EQ(before[GetParam().at], 0u);
    GetParam().play(*m);
    const Bytes after = m->SaveBlock();
    ASSERT_EQ(after.size(), BLOCK_SIZE);
    EXPECT_EQ(after[GetParam().at], 1u);
    ASSERT_TRUE(m->LoadBlock(after));
    EXPECT_EQ(m->SaveBlock(), after);
    // A new battle in the plug-in that holds the set byte starts with it clear.
    m->Setup();
    EXPECT_EQ(m->SaveBlock()[GetParam().at], 0u);
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp3, VanguardOp3SavedFlags,
    ::testing::Values(FlagCase{"CaptiveFreed", FreeTheCaptive, AT_CAPTIVE_FREED},
                      FlagCase{"MedusaKilled", KillMedusa, AT_MEDUSA_KILLED},
                      FlagCase{"CobrasEliminated",
                               [](Mission& m) {
                                   SummonCobras(m);
                                   EliminateCobras(m);
                               },
                               AT_COBRAS_ELIMINATED},
                      FlagCase{"MedusaSceneDone",
                               [](Mission& m) {
                                   SummonCobras(m);
                                   KillMedusa(m);
                                   EliminateCobras(m);
                               },
                               AT_MEDUSA_SCENE_DONE},
                      FlagCase{"LizardForcesDone", EliminateLizardForces, AT_LIZARD_FORCES_DONE},
                      FlagCase{"DefendersDone", DestroyDefenders, AT_DEFENDERS_DONE},
                      FlagCase{"BossGroupDone", DestroyBossGroup, AT_BOSS_GROUP_DONE},
                      FlagCase{"MedusaSpellCast",
                               [](Mission& m) { m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Id("UNIT_MONSTER_MEDUSA"), 307); },
                               AT_MEDUSA_SPELL},
                      FlagCase{"MasterKilled", [](Mission& m) { m.Fire(BSE_UNIT_KILLED, m.Id("UNIT_BEHOLDER")); },
                               AT_MASTER_KILLED}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// A block saved in the middle of the story, for the tests below.
Bytes MidStoryBlock(Mission& m)
{
    FreeTheCaptive(m);
    DestroyBossGroup(m);
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("Tribal Defender 0"));
    return m.SaveBlock();
}

TEST(VanguardOp3SaveLoad, LoadRepeatsOnlyTheLookUpsAndActorsAndArmsTheAfterLoadTimer)
{
    auto m = Started();
    const Bytes block = MidStoryBlock(*m);
    const std::size_t mark = m->Mark();
    ASSERT_TRUE(m->LoadBlock(block));
    const Lines calls = m->CallsSince(mark);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SetMissionType(2)");
    EXPECT_EQ(calls.back(), "RegisterCountdownGameTimer(2, 0.1, -1)");
    // The waypoints first, to the last of them, then the actors.
    EXPECT_THAT(calls, vtest::ContainsInOrder({"GetMapWaypointID(\"WP_OPEN_CIN_MARRYN_SPAWN\")",
                                               "GetMapWaypointID(\"WP_PALADIN_HORSE_1_SPAWN\")", "DialogueEnableSpeech()",
                                               "DialogueEnableSubtitles()", "DialogueLoadActor(14)"}));
    EXPECT_EQ(vtest::CountMatching(calls, "GetMapWaypointID(*)"), 113u);
    EXPECT_EQ(vtest::CountMatching(calls, "DialogueLoadActor(*)"), 15u);
    // Neither the difficulty nor a seed is read again, and nothing else is set up.
    EXPECT_THAT(calls, Not(Contains(CallTo("GetDifficultyLevel"))));
    EXPECT_THAT(calls, Not(Contains(CallTo("GetSystemTime"))));
    EXPECT_THAT(calls, Not(Contains(CallTo("GetObjectID"))));
    EXPECT_THAT(calls, Not(Contains(CallTo("DialogueCreateMonologueStream"))));
    EXPECT_EQ(m->SaveBlock(), block);
}

class VanguardOp3RefusedVersion : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(VanguardOp3RefusedVersion, IsRefusedRightAfterTheMissionType)
{
    auto m = Started();
    Bytes block = m->SaveBlock();
    SetWordAt(block, AT_VERSION, GetParam());
    const std::size_t mark = m->Mark();
    EXPECT_FALSE(m->b.CallLoadOnBlock(block)); // a refused LoadGame would undo its calls
    EXPECT_EQ(m->CallsSince(mark), Lines{"SetMissionType(2)"});
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3RefusedVersion, ::testing::Values(0u, 5u, 0xFFFFFFFFu),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Version" + std::to_string(info.index == 2 ? 0xFFFFFFFFull : info.param);
                         });

// A block whose stream count differs from 22: the stream words are cut or
// padded, the fields after them follow.
struct StreamCountCase {
    const char* name;
    std::uint32_t count;
};

void PrintTo(const StreamCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3StreamCount : public ::testing::TestWithParam<StreamCountCase> {};

TEST_P(VanguardOp3StreamCount, LoadsTheSlotsItHoldsAndTheFieldsAfterThem)
{
    auto m = Started();
    const Bytes saved = MidStoryBlock(*m);
    const std::uint32_t count = GetParam().count;
    Bytes block(saved.begin(), saved.begin() + AT_STREAMS);
    SetWordAt(block, AT_STREAM_COUNT, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = block.size();
        block.resize(at + 4);
        SetWordAt(block, at, i < 22 ? WordAt(saved, AT_STREAMS + 4 * i) : 0x7000u + i);
    }
    block.insert(block.end(), saved.begin() + AT_SOUND_LEVELS, saved.end());
    ASSERT_TRUE(m->LoadBlock(block));

    // Saved again: 22 slots, those past the stored count as a fresh plug-in
    // holds them (0), every later field as it was.
    Bytes expected = saved;
    for (std::uint32_t i = count; i < 22; ++i)
        SetWordAt(expected, AT_STREAMS + 4 * i, 0);
    EXPECT_EQ(m->SaveBlock(), expected);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3StreamCount,
                         ::testing::Values(StreamCountCase{"None", 0}, StreamCountCase{"Five", 5},
                                           StreamCountCase{"TwentyTwo", 22}, StreamCountCase{"TwentyFive", 25}),
                         [](const ::testing::TestParamInfo<StreamCountCase>& info) {
                             return std::string(info.param.name);
                         });

// Older versions: the block ends earlier and the later fields get their values.
struct VersionCase {
    const char* name;
    std::uint32_t version;
    std::size_t size;
    bool bossGroupDone;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3OlderVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VanguardOp3OlderVersion, LoadsWithTheDefaultsOfTheFieldsItLacks)
{
    const VersionCase& c = GetParam();
    auto m = Started();
    if (c.bossGroupDone)
        DestroyBossGroup(*m);
    m->Fire(BSE_UNIT_KILLED, m->Id("UNIT_BEHOLDER")); // the thrall's master: a version-2 flag
    const Bytes saved = m->SaveBlock();
    ASSERT_EQ(saved[AT_BOSS_GROUP_DONE], c.bossGroupDone ? 1u : 0u);
    Bytes block(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(c.size));
    SetWordAt(block, AT_VERSION, c.version);
    ASSERT_TRUE(m->LoadBlock(block));

    const Bytes again = m->SaveBlock();
    ASSERT_EQ(again.size(), BLOCK_SIZE);
    EXPECT_EQ(WordAt(again, AT_VERSION), 4u);
    EXPECT_TRUE(std::equal(again.begin() + 4, again.begin() + 429, saved.begin() + 4)) << "fields 2 to 80";
    if (c.version == 1) {
        EXPECT_EQ(WordAt(again, AT_DEFENDER_5), 0xFFFFFFFFu);
        EXPECT_EQ(WordAt(again, AT_DEFENDER_2), 0xFFFFFFFFu);
        EXPECT_EQ(again[AT_MASTER_KILLED], 0u);
        EXPECT_EQ(again[AT_SPIRIT_SPOKE], 0u);
    } else {
        EXPECT_EQ(WordAt(again, AT_DEFENDER_5), m->Id("Tribal Defender 5"));
        EXPECT_EQ(WordAt(again, AT_DEFENDER_2), m->Id("Tribal Defender 2"));
        EXPECT_EQ(again[AT_MASTER_KILLED], 1u);
    }
    EXPECT_EQ(again[AT_PALADIN_SCENE], 0u);
    // A finished boss group stands for both defenders down; otherwise the
    // count stays as it was (0 in a fresh plug-in).
    EXPECT_EQ(WordAt(again, AT_DEFENDER_KILLS), c.bossGroupDone ? 2u : 0u);
    EXPECT_EQ(again[AT_DEFENDERS_DONE], c.bossGroupDone ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3OlderVersion,
                         ::testing::Values(VersionCase{"Version1", 1, 429, false},
                                           VersionCase{"Version1BossGroupDone", 1, 429, true},
                                           VersionCase{"Version2", 2, 440, false},
                                           VersionCase{"Version2BossGroupDone", 2, 440, true},
                                           VersionCase{"Version3", 3, 441, false},
                                           VersionCase{"Version3BossGroupDone", 3, 441, true}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             return std::string(info.param.name);
                         });

// A version-1 game knows neither defender 5 nor 2 (all-ones): their
// buildings no longer count for the boss group, and the boss alone meets
// that goal, so that such a game can still be won.
Bytes Version1Block(Mission& m)
{
    const Bytes saved = m.SaveBlock();
    Bytes block(saved.begin(), saved.begin() + 429);
    SetWordAt(block, AT_VERSION, 1);
    return block;
}

TEST(VanguardOp3SaveLoad, AVersion1GameMeetsTheBossGroupGoalWithTheBossAlone)
{
    auto m = Started();
    GoalsButTheTribalOnes(*m);
    ASSERT_TRUE(m->LoadBlock(Version1Block(*m)));
    DestroyDefenders(*m);
    EXPECT_THAT(m->TimerCalls(2), Not(Contains(Line("MissionObjectiveMarkAsComplete(21, *)"))));
    EXPECT_FALSE(m->b.Ended());
    // Destroyed now, the two buildings count for nothing.
    EXPECT_THAT(m->FireAndCalls(BSE_BUILDING_DESTROYED, m->Id("Tribal Defender 5")),
                Not(Contains(Line("MissionObjectiveMarkAsComplete(21, *)"))));
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_BOSS_GROUP_KILLS), 0u);
    const Lines calls = m->FireAndCalls(BSE_UNIT_KILLED, m->Id("UNIT_REDFANG"));
    EXPECT_THAT(calls, vtest::ContainsInOrder({"MissionObjectiveMarkAsComplete(21, true)", "EndGame(true, 7)"}));
    EXPECT_EQ(m->b.EndGameCount(), 1);
}

TEST(VanguardOp3SaveLoad, AVersion1GameSavedAfterTheBossFellMeetsTheGoalOnLoad)
{
    auto m = Started();
    m->Fire(BSE_UNIT_KILLED, m->Id("UNIT_REDFANG"));
    Bytes block = Version1Block(*m);
    ASSERT_EQ(WordAt(block, AT_BOSS_GROUP_KILLS), 1u);
    ASSERT_EQ(block[AT_BOSS_GROUP_DONE], 0u);
    ASSERT_TRUE(m->LoadBlock(block));
    EXPECT_THAT(m->TimerCalls(2), Contains(Line("MissionObjectiveMarkAsComplete(21, true)")));
    EXPECT_EQ(m->SaveBlock()[AT_BOSS_GROUP_DONE], 1u);
}

TEST(VanguardOp3SaveLoad, AVersion4GameStillNeedsTheBossAndBothDefenders)
{
    auto m = Started();
    m->Fire(BSE_UNIT_KILLED, m->Id("UNIT_REDFANG"));
    ASSERT_TRUE(m->LoadBlock(m->SaveBlock()));
    EXPECT_THAT(m->TimerCalls(2), Not(Contains(Line("MissionObjectiveMarkAsComplete(21, *)"))));
    EXPECT_THAT(m->FireAndCalls(BSE_BUILDING_DESTROYED, m->Id("Tribal Defender 2")), IsEmpty());
    EXPECT_THAT(m->FireAndCalls(BSE_BUILDING_DESTROYED, m->Id("Tribal Defender 5")),
                ElementsAre("MissionObjectiveMarkAsComplete(21, true)"));
}

// A block is 130 reads and 130 writes: the version, the count, 22 streams,
// 4 sound levels and 102 more, one per field and one per array element.
constexpr unsigned int BLOCK_CALLS = 130;

TEST(VanguardOp3SaveLoad, AFailedWriteAtAnyPointFailsTheSave)
{
    auto m = Started();
    EXPECT_EQ(m->FirstHarmlessWriteFault(), BLOCK_CALLS + 1);
}

TEST(VanguardOp3SaveLoad, AFailedReadAtAnyPointFailsTheLoad)
{
    auto m = Started();
    const std::string path = m->TempPath("game.sav");
    std::string error;
    ASSERT_TRUE(m->b.SaveGame(path, &error)) << error;
    EXPECT_EQ(m->FirstHarmlessReadFault(path), BLOCK_CALLS + 1);
}

TEST(VanguardOp3SaveLoad, AGameSavedWithEveryGoalMetIsWonOnLoad)
{
    auto m = Started();
    Bytes block = m->SaveBlock();
    for (std::size_t at : {AT_CAPTIVE_FREED, AT_MEDUSA_KILLED, AT_LIZARD_FORCES_DONE, AT_DEFENDERS_DONE,
                           AT_BOSS_GROUP_DONE})
        block[at] = 1;
    ASSERT_TRUE(m->LoadBlock(block));
    EXPECT_FALSE(m->b.Ended());
    const Lines calls = m->TimerCalls(2);
    EXPECT_THAT(calls, vtest::ContainsInOrder({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                               "MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, -1, -1, -1, -1)",
                                               "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)",
                                               "CinematicFadeOutBeforeCinematic(1)", "EndGame(true, 0)"}));
    EXPECT_EQ(m->b.EndGameCount(), 1);
    EXPECT_TRUE(m->b.Won());
}


// The unit slot that spell 308 is watched on is read from its own word: a
// resumed game whose reserved words beside it hold something else still
// withholds bonus 151 when the watched slot (0, never assigned) is struck.
TEST(VanguardOp3SaveLoad, TheSpellWatchedSlotIsReadFromItsOwnWord)
{
    auto m = Started();
    Bytes block = m->SaveBlock();
    ASSERT_EQ(WordAt(block, AT_SPELL_WATCH_UNIT), 0u);
    SetWordAt(block, AT_RESERVED_WORD_2, 0x5A0000BBu);
    SetWordAt(block, AT_RESERVED_WORD_3, 0x5A0000C3u);
    ASSERT_TRUE(m->LoadBlock(block));
    m->Fire(BSE_SPELL_ACTIVATED_ON_UNIT, 0, 308);
    EXPECT_EQ(m->SaveBlock()[AT_MEDUSA_SPELL], 1u);
}

// The levels the opening kept travel in the saved block, so timer 1 after
// a load in the gap gives back the game's levels, in their order.
TEST(VanguardOp3SaveLoad, ALoadBeforeTimerOneStillGivesBackTheKeptLevels)
{
    auto m = Make();
    float* levels = vhost::Settings(m->b).soundLevels;
    levels[0] = 0.75f;
    levels[1] = 0.5f;
    levels[2] = 0.25f;
    levels[3] = 0.125f;
    m->Setup();
    m->RunTimer(0);
    ASSERT_TRUE(m->TimerArmed(1));
    m->SaveAndLoad();
    EXPECT_THAT(m->TimerCalls(1), Contains(Line("CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)")));
}

} // namespace

namespace {

// The version-4 block by field, so that a difference names its field.
const vtest::BlockLayout& FieldLayout()
{
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> f;
        const auto words = [&f](std::initializer_list<const char*> names) {
            for (const char* n : names)
                vtest::AddWord(f, n);
        };
        const auto flags = [&f](std::initializer_list<const char*> names) {
            for (const char* n : names)
                vtest::AddFlag(f, n);
        };
        words({"StateVersion", "stream count"});
        vtest::AddWords(f, "streamIDs", 22);
        vtest::AddWords(f, "savedSoundLevels", 4);
        words({"wizard", "archeologist"});
        flags({"reservedByte1", "archeologistItemFound", "archeologistMet", "archeologistQuestDone", "reservedByte2"});
        words({"champion"});
        vtest::AddWords(f, "mummies", 3);
        vtest::AddWords(f, "bogZombies", 3);
        words({"reservedWord1", "lostAdventurer"});
        flags({"reservedByte3", "reservedByte4"});
        words({"archway", "reservedUnit", "templeDais", "lizardBaseGrid", "lizardExpansionGrid", "tribalBoss",
               "reservedWord2", "spellWatchUnit", "reservedWord3", "reservedWord4", "winch", "bridge"});
        flags({"wizardAtBridge"});
        words({"spellExcludedObject", "spirit", "medusa"});
        flags({"medusaKilled", "reservedByte5", "reservedByte6", "tribalBossGroupDone", "lizardForcesDone",
               "captiveFreed"});
        words({"altarDoor", "captive", "prison"});
        vtest::AddWords(f, "cageGuards", 2);
        words({"reservedWord5", "humanStatue", "steelforgedStatue", "demonStatue", "archonSpellCount", "oratory",
               "reservedWord6", "boulderTrap"});
        vtest::AddWords(f, "boulders", 5);
        words({"overworldStair", "underworldStair", "wizardHintGiven", "adventurerGuardKills"});
        vtest::AddWords(f, "adventurerGuards", 2);
        flags({"adventurerItemLost"});
        words({"sealOfLight", "scoutingRanger", "medusaSeal", "cobraSpawn"});
        flags({"cobrasEliminated", "medusaSceneDone"});
        words({"tribalDefender0", "tribalDefender1", "tribalBossGroupKills", "medusaWall"});
        vtest::AddWords(f, "soundHandles", 8);
        words({"paladinTome"});
        vtest::AddWords(f, "paladinHorses", 3);
        words({"difficulty", "reservedWord7"});
        flags({"medusaSpellCast", "adventurerRescued", "archeologistRepeatPlayed", "adventurerThanked"});
        words({"thrallMaster", "thrall", "tribalDefender5", "tribalDefender2"});
        flags({"thrallMasterKilled", "spiritSpoke", "tribalDefendersDone", "paladinSceneArmed"});
        words({"tribalDefenderKills"});
        return vtest::BlockLayout(std::move(f));
    }();
    return layout;
}

} // namespace

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, but the version and the stream count, which
// fix the block's shape), Setup starts the block as in a freshly loaded
// plug-in, field by field.
TEST(VanguardOp3SecondBattle, SetupStartsEveryFieldAfresh)
{
    vtest::Mission fresh(VANGUARD_OP_3_PLUGIN);
    vtest::Mission m(VANGUARD_OP_3_PLUGIN);
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, FieldLayout(),
                                             vtest::EveryFieldBut(FieldLayout(), 1, {"StateVersion", "stream count"}));
}

TEST(VanguardOp3SecondBattle, StartsAsAFreshOne)
{
    const vtest::BlockLayout& layout = FieldLayout();
    EXPECT_EQ(layout.Size(), 445u);
    EXPECT_EQ(layout.Offset("tribalDefenderKills"), AT_DEFENDER_KILLS);
    // Nothing is kept, not even the streams, units and sounds the last
    // battle made.
    vtest::ExpectRestartPlaysAsFresh({VANGUARD_OP_3_PLUGIN, VANGUARD_OP_3_WALKTHROUGHS, &layout, {}});
}
