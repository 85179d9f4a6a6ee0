// Marshborn_Op_3: the saved block (version 7, 998 bytes), the host's
// rewriting of stored IDs, the older versions and their defaults, the
// stream count, refused versions and failed reads and writes.
#include <set>

#include "L_Random.h"
#include "Platform.h"
#include "Story.h"

namespace m3 {
namespace {

using vtest::HasLine;

// A battle well into its story: the red and green statues raised, so the
// later versions' fields hold values other than their defaults.
void PlayAWhile(Mission& m)
{
    m.Start();
    KillHiveKeepers(m, WakeHiveKeepers(m));
    EnemyEnds(m, 3);
    EnemyEnds(m, 1);
}

TEST(MarshbornOp3SaveLoad, TheBlockIsVersion7Of998BytesAndSavesAlikeTwice)
{
    Mission m(kHard);
    PlayAWhile(m);
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), at::Size);
    EXPECT_EQ(WordAt(block, at::Version), 7u);
    EXPECT_EQ(WordAt(block, at::StreamCount), 50u);
    EXPECT_EQ(WordAt(block, at::Difficulty), kHard);
    EXPECT_EQ(block[at::EntranceAmbientStarted], 1u);
    EXPECT_EQ(block[at::CliffBaseDestroyed], 1u);
    EXPECT_EQ(WordAt(block, at::MonkWall), m.Id("MONK_WALL"));
    EXPECT_EQ(m.SaveBlock(), block);
    // The three heads and the three town grids, each in its own word.
    const std::pair<std::size_t, const char*> objects[] = {
        {216, "POP_VORMHEAD_GREEN"}, {220, "POP_VORMHEAD_BLACK"}, {224, "POP_VORMHEAD_RED"},
        {419, "OBJECT_LIZARD_BASE"}, {423, "EXPANSION_CLIFF"},    {427, "EXPANSION_MARSH"},
        {539, "TURTLE_POST_01"},     {559, "TURTLE_POST_06"},     {563, "TURTLE_WALL_01"},
        {579, "TURTLE_WALL_05"},     {685, "TRIAL_REDFANG_STONE_WHITE"}, {689, "TRIAL_REDFANG_STONE_BLACK"},
        {693, "TRIAL_WOWEN_STONE_WHITE"}, {697, "TRIAL_WOWEN_STONE_BLACK"},
        {701, "TRIAL_BLACKCLAW_STONE_WHITE"}, {705, "TRIAL_BLACKCLAW_STONE_BLACK"},
        {871, "Statue - Eyebeams - Pair 2983"}, {887, "TRIAL_SILVERBLADE_RACK"}, {895, "Spike 3866"},
    };
    for (const auto& [offset, name] : objects)
        EXPECT_EQ(WordAt(block, offset), m.Id(name)) << name << " at " << offset;
    // The cinematics' four sounds in their order (911 to 923): the green
    // scene played the first three last, the opening the fourth; then the
    // turtle posts' sound (954), each the instance the host handed back.
    const char* sounds[] = {"SoundPlaySound(1224, *", "SoundPlaySound(1239, *", "SoundPlaySound(1241, *",
                            "SoundPlaySound(214, *"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(WordAt(block, 911 + 4 * i), m.IdOf(m.ResultOf(sounds[i]))) << "CinematicSounds[" << i << "]";
    EXPECT_EQ(WordAt(block, 954), m.IdOf(m.ResultOf("SoundPlaySoundAtWaypoint(2603, *"))) << "TurtlePostSound";

    // One statue raised: its byte alone of the three (green 264, red 265, black 266).
    Mission black;
    black.Start();
    EnemyEnds(black, 2);
    const Bytes raised = black.SaveBlock();
    EXPECT_EQ(raised[264], 0u) << "GreenStatueRaised";
    EXPECT_EQ(raised[265], 0u) << "RedStatueRaised";
    EXPECT_EQ(raised[266], 1u) << "BlackStatueRaised";
    Mission green;
    green.Start();
    EnemyEnds(green, 1);
    const Bytes greenRaised = green.SaveBlock();
    EXPECT_EQ(greenRaised[264], 1u) << "GreenStatueRaised";
    EXPECT_EQ(greenRaised[265], 0u) << "RedStatueRaised";
    EXPECT_EQ(greenRaised[266], 0u) << "BlackStatueRaised";
}

TEST(MarshbornOp3SaveLoad, AnIdTheHostRewritesLandsInTheRecordAndTheBlock)
{
    Mission m;
    m.Start();
    const std::uint32_t statue = m.Id("POP_VORMHEAD_GREEN");
    m.b.AnswerOut("ValidateID", {Value::U(statue)}, 0, Value::U(777777));
    const Bytes first = m.SaveBlock();
    EXPECT_EQ(WordAt(first, at::GreenHeadStatue), 777777u);
    // The record holds the rewritten ID: the next save writes it unasked.
    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(WordAt(m.SaveBlock(), at::GreenHeadStatue), 777777u);
}

TEST(MarshbornOp3SaveLoad, ASaveAfterALoadWritesTheSameBytes)
{
    Mission m;
    PlayAWhile(m);
    const Bytes before = m.SaveBlock();
    m.SaveAndLoad();
    EXPECT_EQ(m.SaveBlock(), before);
}

// A version-k block from a version-7 one: the fields versions k+1 to 7
// added are cut off.
Bytes AtVersion(const Bytes& v7, std::uint32_t version)
{
    static const std::size_t ends[] = {0, 958, 959, 991, 992, 996, 997, 998};
    Bytes block(v7.begin(), v7.begin() + static_cast<std::ptrdiff_t>(ends[version]));
    SetWordAt(block, at::Version, version);
    return block;
}

// The words Save hands to ValidateID, by their offsets in the block, in
// its fixed order (109 of them).
std::vector<std::size_t> ValidatedOffsets()
{
    std::vector<std::size_t> at;
    auto words = [&at](std::size_t offset, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            at.push_back(offset + 4 * i);
    };
    words(216, 8);                          // the three head statues, the tomb entrance and its heads, TrialSpirit
    words(267, 6);                          // the faerie ring's six objects
    words(291, 4), words(307, 4);           // DarkFissures, KeeperHives
    words(531, 1), words(599, 3);           // Hermit, Flyer1 to Flyer3
    words(621, 1), words(625, 1);           // CubeBoss, IntroThrall2
    words(629, 1), words(633, 1);           // IntroThrall1, IntroTyrant
    words(639, 3), words(651, 3);           // TunnelTyrants, TunnelThralls
    words(663, 4), words(681, 1);           // LairTyrants, TombWall
    words(735, 5), words(763, 3);           // Wasps, reserved IDs
    words(783, 3), words(799, 4);           // RedLizards, reserved IDs
    words(819, 12), words(875, 2);          // RedFighters, MonkGuards
    words(883, 1), words(891, 1);           // Monk, MonkTrialChest
    words(900, 2), words(927, 1);           // the two doctrines, TombCreature
    words(431, 3), words(443, 2);           // CliffKeepers, CliffPhantasms
    words(451, 2), words(459, 3);           // CliffPriestesses, MarshMagi
    words(471, 3), words(483, 12);          // MarshDreads, reserved IDs
    words(587, 3), words(931, 5);           // Turtles, HiveKeepers
    words(992, 1);                          // MonkWall, from version 5
    return at;
}

// A loaded block whose stored IDs all differ, at every version: Save hands
// each field's own word to ValidateID in the fixed order, so two fields
// read into each other's places, or validated out of turn, show. A block
// older than version 5 has no MonkWall: it is none.
class MarshbornOp3LoadedIDs : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp3LoadedIDs, AreValidatedFromTheirOwnOffsets)
{
    const std::uint32_t version = GetParam();
    Mission m;
    PlayAWhile(m);
    Bytes v7 = m.SaveBlock();
    std::uint32_t next = 0x73000;
    for (std::size_t offset : ValidatedOffsets())
        SetWordAt(v7, offset, next++);
    ASSERT_EQ(ValidatedOffsets().size(), 109u);
    ASSERT_TRUE(m.LoadBlock(AtVersion(v7, version)));
    const std::size_t mark = m.Mark();
    const Bytes resaved = m.SaveBlock();
    std::vector<std::string> expected;
    for (std::size_t offset : ValidatedOffsets()) {
        const bool absent = offset == at::MonkWall && version < 5;
        expected.push_back("ValidateID(" + (absent ? std::string("-1") : std::to_string(WordAt(v7, offset))) + ")");
    }
    Calls validated;
    for (const std::string& call : m.Since(mark))
        if (call.rfind("ValidateID(", 0) == 0)
            validated.push_back(call);
    EXPECT_THAT(validated, ::testing::ElementsAreArray(vtest::LinesLike(expected)));
    // Written back at version 7, every stored ID is where it was read from.
    for (std::size_t offset : ValidatedOffsets()) {
        if (offset < AtVersion(v7, version).size()) {
            EXPECT_EQ(WordAt(resaved, offset), WordAt(v7, offset)) << "at " << offset;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3LoadedIDs, ::testing::Range(1u, 8u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& i) {
                             return "version" + std::to_string(i.param);
                         });

class MarshbornOp3OlderVersions : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp3OlderVersions, LoadWithTheDefaultsOfTheFieldsTheyLack)
{
    const std::uint32_t version = GetParam();
    Mission m;
    PlayAWhile(m);
    Bytes v7 = m.SaveBlock();
    // Every later field set, so that each default shows.
    v7[at::HiveObjectiveFailed] = 1;
    v7[at::TurtleObjectiveDone] = 1;
    for (std::size_t i = 0; i < 8; ++i)
        SetWordAt(v7, at::FissureSounds + 4 * i, 100 + static_cast<std::uint32_t>(i));
    ASSERT_TRUE(m.LoadBlock(AtVersion(v7, version)));
    const Bytes resaved = m.SaveBlock();
    ASSERT_EQ(resaved.size(), at::Size);
    EXPECT_TRUE(std::equal(resaved.begin() + 4, resaved.begin() + 958, v7.begin() + 4));
    EXPECT_EQ(resaved[at::EntranceAmbientStarted], version >= 2 ? 1u : 0u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(WordAt(resaved, at::FissureSounds + 4 * i), version >= 3 ? 100 + i : kNone) << i;
    EXPECT_EQ(resaved[at::HiveObjectiveFailed], version >= 4 ? 1u : 0u);
    EXPECT_EQ(WordAt(resaved, at::MonkWall), version >= 5 ? m.Id("MONK_WALL") : kNone);
    EXPECT_EQ(resaved[at::CliffBaseDestroyed], version >= 6 ? 1u : 0u);
    EXPECT_EQ(resaved[at::TurtleObjectiveDone], version >= 7 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3OlderVersions, ::testing::Range(1u, 8u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& i) {
                             return "version" + std::to_string(i.param);
                         });

TEST(MarshbornOp3SaveLoad, VersionsOutsideOneToSevenAreRefused)
{
    for (std::uint32_t version : {0u, 8u, 0xFFFFFFFFu}) {
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        SetWordAt(block, at::Version, version);
        EXPECT_FALSE(m.LoadBlock(block)) << version;
    }
}

class MarshbornOp3StreamCount : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp3StreamCount, TheFieldsAfterTheStreamsStayAligned)
{
    const std::uint32_t n = GetParam();
    Mission m(kHard);
    m.Start();
    const Bytes v7 = m.SaveBlock();
    // The stored stream words are 1000 + i; the fields follow them.
    Bytes block(v7.begin(), v7.begin() + 8);
    SetWordAt(block, at::StreamCount, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        block.resize(block.size() + 4);
        SetWordAt(block, block.size() - 4, 1000 + i);
    }
    block.insert(block.end(), v7.begin() + at::Difficulty, v7.end());
    ASSERT_TRUE(m.LoadBlock(block));
    const Bytes resaved = m.SaveBlock();
    EXPECT_EQ(WordAt(resaved, at::Difficulty), kHard);
    EXPECT_EQ(WordAt(resaved, at::ChampionType), 231u);
    for (std::uint32_t i = 0; i < 50; ++i)
        EXPECT_EQ(WordAt(resaved, at::Streams + 4 * i), i < n ? 1000 + i : 0u) << "slot " << i;
    EXPECT_TRUE(std::equal(resaved.begin() + at::Difficulty, resaved.end(), v7.begin() + at::Difficulty));
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3StreamCount, ::testing::Values(0u, 50u, 52u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& i) {
                             return "count" + std::to_string(i.param);
                         });

TEST(MarshbornOp3SaveLoad, EveryFailedWriteFailsTheSave)
{
    Mission m;
    m.Start();
    // One write per field: the version, the count, 50 slots and the rest.
    const unsigned k = m.FirstHarmlessWriteFault(400);
    EXPECT_GT(k, 250u) << "a save succeeded with its write " << k << " failing";
    EXPECT_FALSE(m.SaveGameFailingAt(k).empty());
}

TEST(MarshbornOp3SaveLoad, EveryFailedReadFailsTheLoad)
{
    Mission m;
    m.Start();
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    const unsigned k = m.FirstHarmlessReadFault(path, 400);
    EXPECT_GT(k, 250u) << "a load succeeded with its read " << k << " failing";
    EXPECT_TRUE(m.LoadGameFailingAt(path, 0));
}

TEST(MarshbornOp3SaveLoad, AGameSavedOnHardMakesItsLaterEnemiesAtLevel4)
{
    Mission m(kHard);
    m.Start();
    m.SaveAndLoad();
    const std::size_t from = m.PlayerNear("WP_HIVES_TRIGGER", 10);
    const Calls levels = vtest::Matching(m.Since(from), "UnitSetLevel(*");
    ASSERT_EQ(levels.size(), 5u);
    for (const std::string& line : levels)
        EXPECT_EQ(vtest::ArgOf(line, 1), "4");
}

TEST(MarshbornOp3SaveLoad, LoadLooksUpAgainAndRestartsTheMusic)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    m.SaveAndLoad();
    const Calls calls = m.Since(from);
    EXPECT_EQ(vtest::CountMatching(calls, "GetMapWaypointID(*"), 168u);
    EXPECT_THAT(calls, HasLine("SetMissionType(20)"));
    EXPECT_THAT(m.TimerCalls(34),
                ::testing::ElementsAre("MusicStopMusic(1)", "MusicClearPlaylist()",
                                       "MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, -1, -1, -1, -1)",
                                       "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"));
}

// Load seeds the generator afresh from the clock: the war parties after a
// load follow the tick count of the load, not the one of the battle's start
// nor the generator's default.
TEST(MarshbornOp3SaveLoad, ALoadReseedsTheWarPartiesFromTheClock)
{
    Mission m;
    m.Start();
    m.TimerCalls(33);
    constexpr std::uint32_t kLoadTick = 777;
    platform::SetTickCount(kLoadTick);
    m.SaveAndLoad();
    L_Random mine;
    mine.Seed(kLoadTick);
    std::set<int> sizes;
    for (int party = 0; party < 3; ++party) {
        const int n = mine.Range(2, 4);
        sizes.insert(n);
        EXPECT_EQ(vtest::CountMatching(m.TimerCalls(33), "UnitCreate(208, 1, *, WP_CLIFF_BASE, false, true)"),
                  static_cast<std::size_t>(n))
            << "party " << party << " after the load";
    }
    EXPECT_THAT(sizes, ::testing::Contains(2));
    EXPECT_THAT(sizes, ::testing::Contains(4));
    platform::SetTickCount(kTickCount);
}

} // namespace
} // namespace m3

namespace {

// The version-7 block's fields one by one, arrays element by element, as the
// kit's checks read them.
const vtest::BlockLayout& KitLayout()
{
    struct Row {
        const char* name;
        unsigned int width;
        unsigned int count;
    };
    static const Row rows[] = {
        {"StateVersion", 4, 1}, {"StreamCount", 4, 1}, {"DialogueStreams", 4, 50}, {"Difficulty", 4, 1},
        {"ChampionType", 4, 1}, {"GreenHeadStatue", 4, 1}, {"BlackHeadStatue", 4, 1}, {"RedHeadStatue", 4, 1},
        {"TombEntrance", 4, 1}, {"TombEntranceRedHead", 4, 1}, {"TombEntranceBlackHead", 4, 1},
        {"TombEntranceGreenHead", 4, 1}, {"TrialSpirit", 4, 1}, {"GreenSpiritTalks", 4, 1},
        {"BlackSpiritTalks", 4, 1}, {"RedSpiritFarTalks", 4, 1}, {"RedSpiritNearTalks", 4, 1},
        {"GreenStatueRaised", 1, 1}, {"RedStatueRaised", 1, 1}, {"BlackStatueRaised", 1, 1},
        {"FaerieRingSW", 4, 1}, {"FaerieRingNE", 4, 1}, {"FaerieRingVines", 4, 1}, {"HeartRoot", 4, 1},
        {"TaintedVines2", 4, 1}, {"TaintedVines0", 4, 1}, {"DarkFissures", 4, 4}, {"KeeperHives", 4, 4},
        {"FissurePositions", 4, 16}, {"FissureLayers", 4, 4}, {"FissureAngles", 4, 4}, {"LizardBaseGrid", 4, 1},
        {"CliffGrid", 4, 1}, {"MarshGrid", 4, 1}, {"CliffKeepers", 4, 3}, {"CliffPhantasms", 4, 2},
        {"CliffPriestesses", 4, 2}, {"MarshMagi", 4, 3}, {"MarshDreads", 4, 3}, {"reserved@483", 4, 12},
        {"Hermit", 4, 1}, {"HermitQuestTaken", 1, 1}, {"HermitTalkPending", 1, 1}, {"MarshBaseDestroyed", 1, 1},
        {"TurtlesFreed", 1, 1}, {"TurtlePosts", 4, 6}, {"TurtleWalls", 4, 5}, {"TurtleWallsDown", 4, 1},
        {"Turtles", 4, 3}, {"Flyer1", 4, 1}, {"Flyer2", 4, 1}, {"Flyer3", 4, 1}, {"FlyerTalks", 4, 1},
        {"HivesFallen", 4, 1}, {"FlyerGreeted", 1, 1}, {"FlyerTalkPending", 1, 1}, {"CubeBoss", 4, 1},
        {"IntroThrall2", 4, 1}, {"IntroThrall1", 4, 1}, {"IntroTyrant", 4, 1}, {"TunnelsSceneEnded", 1, 1},
        {"TunnelsSceneClosed", 1, 1}, {"TunnelTyrants", 4, 3}, {"TunnelThralls", 4, 3}, {"LairTyrants", 4, 4},
        {"LairTyrantsKilled", 2, 1}, {"TombWall", 4, 1}, {"RedStoneWhite", 4, 1}, {"RedStoneBlack", 4, 1},
        {"GreenStoneWhite", 4, 1}, {"GreenStoneBlack", 4, 1}, {"BlackStoneWhite", 4, 1}, {"BlackStoneBlack", 4, 1},
        {"SacrificeArmed", 4, 1}, {"SacrificeEffect", 4, 1}, {"reserved@717", 4, 3}, {"TrialDone", 1, 1},
        {"TrialOutcomeTold", 1, 1}, {"StoneChoice", 4, 1}, {"Wasps", 4, 5}, {"WaspsKilled", 4, 1},
        {"WaspsReturned", 4, 1}, {"reserved@763", 4, 3}, {"reserved@775", 4, 2}, {"RedLizards", 4, 3},
        {"RedFightersKilled", 4, 1}, {"reserved@799", 4, 4}, {"reserved@815", 4, 1}, {"RedFighters", 4, 12},
        {"RedLizardsKilled", 4, 1}, {"EyebeamTrap", 4, 1}, {"MonkGuards", 4, 2}, {"Monk", 4, 1},
        {"MonkTrialRack", 4, 1}, {"MonkTrialChest", 4, 1}, {"SpikeTrap", 4, 1}, {"MonkFreed", 1, 1},
        {"DoctrineEnemies", 4, 1}, {"DoctrineTraining", 4, 1}, {"DoctrineEnemiesGone", 1, 1},
        {"DoctrineTrainingGone", 1, 1}, {"reserved@910", 1, 1}, {"CinematicSounds", 4, 4}, {"TombCreature", 4, 1},
        {"HiveKeepers", 4, 5}, {"IntroTyrantDead", 1, 1}, {"TunnelTyrant1Dead", 1, 1}, {"TunnelTyrant3Dead", 1, 1},
        {"TurtlePostSound", 4, 1}, {"EntranceAmbientStarted", 1, 1}, {"FissureSounds", 4, 8},
        {"HiveObjectiveFailed", 1, 1}, {"MonkWall", 4, 1}, {"CliffBaseDestroyed", 1, 1},
        {"TurtleObjectiveDone", 1, 1},
    };
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> fields;
        for (const Row& r : rows)
            vtest::AddElements(fields, r.name, r.width, r.count);
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

} // namespace

// A battle played partway or whole, along any walkthrough or at random,
// leaves nothing behind for the next one in the same loaded plug-in, not
// even a handle: nothing is kept. (The flyer greeted in one battle held the
// next one's silent.)
TEST(MarshbornOp3SecondBattle, StartsAsAFreshOne)
{
    const vtest::BlockLayout& layout = KitLayout();
    ASSERT_EQ(layout.Size(), m3::at::Size);
    ASSERT_EQ(layout.Offset("StoneChoice"), m3::at::StoneChoice);
    ASSERT_EQ(layout.Offset("EntranceAmbientStarted"), m3::at::EntranceAmbientStarted);
    vtest::ExpectRestartPlaysAsFresh({MARSHBORN_OP_3_PLUGIN, MARSHBORN_OP_3_WALKTHROUGHS, &layout, {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, which every count and index takes), Setup
// starts the block as in a freshly loaded plug-in, field by field.
TEST(MarshbornOp3SecondBattle, SetupStartsEveryFieldAfresh)
{
    m3::Mission fresh;
    m3::Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, KitLayout(), vtest::EveryFieldBut(KitLayout(), 1));
}
