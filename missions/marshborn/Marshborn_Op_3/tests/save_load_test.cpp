// Marshborn_Op_3: the saved block (version 7, 998 bytes), the host's
// rewriting of stored IDs, the older versions and their defaults, the
// stream count, refused versions and failed reads and writes.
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

} // namespace
} // namespace m3
