// Marshborn_Op_4: the version-1 block byte for byte, the IDs handed to the
// host before a save, counted arrays of other lengths, refused blocks and
// failing files.
#include "Story.h"

using namespace m4;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// A battle well into its story: two stages, the ritual found and broken,
// the guardian met, one base down.
void PlayAWhileBeforeSaving(Mission& m)
{
    m.Start();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Guardian());
    m.CompleteStage();
    m.CompleteStage();
    m.Discover();
    m.BreakRitual();
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_DUSKBORN_BASE"));
}

TEST(MarshbornOp4SaveLoad, BlockIs725BytesAfterTheVersionWithItsFieldsInPlace)
{
    Mission m(kHard);
    PlayAWhileBeforeSaving(m);
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), offset::End);
    EXPECT_EQ(block.size() - 4, 725u);
    EXPECT_EQ(WordAt(block, 0), 1u) << "StateVersion";
    EXPECT_EQ(WordAt(block, offset::Difficulty), 2u);
    EXPECT_EQ(WordAt(block, offset::HumanBaseGrid), m.Id("OBJECT_ALLIANCE_BASE"));
    EXPECT_EQ(WordAt(block, offset::ChampionUnit), m.CreatedBy("UnitCreate(231, 0, *", 2));
    EXPECT_EQ(WordAt(block, offset::ReservedUnitsCount), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(WordAt(block, offset::ReservedUnitsCount + 4 + 4 * i), 0u) << "reserved unit " << i;
    const auto drakes = m.Drakes();
    ASSERT_EQ(drakes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(WordAt(block, offset::DrakeUnits + 4 * i), drakes[i]);
    EXPECT_EQ(block[offset::RitualStopped], 1u);
    EXPECT_EQ(WordAt(block, offset::RitualStage), 2u);
    EXPECT_EQ(block[offset::BasesDestroyed], 0u);
    EXPECT_EQ(block[offset::BasesDestroyed + 2], 1u) << "DarkBaseDestroyed";
    EXPECT_EQ(WordAt(block, offset::TombGuardianUnit), m.Guardian());
    EXPECT_EQ(WordAt(block, offset::SpiritUnits + 16), m.Id("FREE_SPIRIT_5"));
    EXPECT_EQ(block[offset::GuardianTalked], 1u);
    EXPECT_EQ(block[offset::RitualBroken], 1u);
    EXPECT_EQ(WordAt(block, offset::QuestGiverUnit), m.QuestGiver());
    EXPECT_EQ(WordAt(block, offset::DialogueStreamsCount), 9u);
    EXPECT_EQ(WordAt(block, offset::BossUnit), m.Id("UNIT_BOSS"));
    // Hard: slots 0 to 3, 6 and 7 hold units; 4 and 5 none.
    EXPECT_EQ(WordAt(block, offset::RitualUnits + 16), kNone);
    EXPECT_EQ(WordAt(block, offset::RitualUnits + 20), kNone);
    EXPECT_NE(WordAt(block, offset::RitualUnits + 24), kNone);
    EXPECT_EQ(WordAt(block, offset::TaintedDecals), m.Id("TAINTED_D_01"));
    EXPECT_EQ(WordAt(block, offset::GladeEffects), m.Id("GLADE_BEES"));
    EXPECT_EQ(WordAt(block, offset::GladeEffects + 56), m.Id("GLADE_MISHROOM_LIGHT_04"));
    EXPECT_EQ(WordAt(block, offset::ShrineObject), m.Id("SHRINE_OF_NATURE"));
    EXPECT_EQ(WordAt(block, offset::TombObject), m.Id("BLOOD_QUEEN_TOMB"));
    EXPECT_EQ(WordAt(block, offset::SpiderGuardSpawn), m.Id("SPIDER_GUARD"));
    EXPECT_EQ(WordAt(block, offset::RitualLeaderUnit), m.Leader());
    EXPECT_EQ(block[offset::BonusObjectivePending], 0u) << "failed at the first stage";
}

TEST(MarshbornOp4SaveLoad, ValidatesItsFortyThreeIDsInOrderAndSavesTheRewrittenOne)
{
    Mission m(kNormal);
    PlayAWhileBeforeSaving(m);
    const std::uint32_t guardian = m.Guardian();
    m.b.AnswerOut("ValidateID", {Value::U(guardian)}, 0, Value::U(0x4321));
    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    Calls validated;
    for (const std::string& call : m.CallsSince(mark))
        if (call.rfind("ValidateID(", 0) == 0)
            validated.push_back(call);
    ASSERT_EQ(validated.size(), 43u);
    // The opening's four and the hero, the champion, five reserved words,
    // the five drakes, the guardian, ...
    EXPECT_EQ(validated[6], "ValidateID(0)") << "the first reserved word";
    EXPECT_EQ(validated[11], "ValidateID(" + m.Name(m.Drakes()[0]) + ")");
    EXPECT_EQ(validated[16], "ValidateID(" + std::to_string(0x4321) + ")") << "the guardian, as rewritten";
    EXPECT_EQ(validated[21], "ValidateID(FREE_SPIRIT_1)");
    EXPECT_EQ(validated[29], "ValidateID(OBJECT_SHAMAN_LORE)");
    EXPECT_EQ(validated[30], "ValidateID(OBJECT_ILLUSION_WALL)");
    EXPECT_EQ(validated[32], "ValidateID(UNIT_BOSS)");
    EXPECT_EQ(validated[41], "ValidateID(SHRINE_OF_NATURE)");
    EXPECT_EQ(validated[42], "ValidateID(BLOOD_QUEEN_TOMB)");
    EXPECT_THAT(validated, NoLine("ValidateID(" + m.Name(m.Leader()) + ")")) << "the leader is not validated";

    EXPECT_EQ(WordAt(block, offset::TombGuardianUnit), 0x4321u);
    // The variable holds it too: the next save hands it to the host.
    const std::size_t again = m.Mark();
    m.SaveBlock();
    EXPECT_THAT(m.CallsSince(again), HasLine("ValidateID(" + std::to_string(0x4321) + ")"));
}

TEST(MarshbornOp4SaveLoad, SaveAfterLoadWritesTheSameBytes)
{
    Mission m;
    PlayAWhileBeforeSaving(m);
    const Bytes before = m.SaveBlock();
    ASSERT_TRUE(m.LoadBlock(before));
    EXPECT_EQ(m.SaveBlock(), before);
}

TEST(MarshbornOp4SaveLoad, LoadLooksUpAgainAndArmsTheAfterLoadTimerOnly)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(21)", "GetMapWaypointID(\"WP_GAME_CAMERA\")",
                                        "GetMapWaypointID(\"WP_WEST_STAIRS_ABOVE\")", "DialogueEnableSpeech()",
                                        "DialogueLoadActor(8)", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_THAT(calls, NoLine("GetDifficultyLevel()"));
    EXPECT_THAT(calls, NoLine("Enable*Type(*")) << "the build list is not repeated";
    EXPECT_THAT(calls, NoLine("GetObjectID(*"));
    EXPECT_THAT(m.CallsOf(m.RunTimer(2)),
                ElementsAreArray(LinesLike({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                            "MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, -1, -1, -1, -1)",
                                            "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"})));
}

// Counts 0, 7 and 12 for the nine stream IDs: read to their own end, the
// excess dropped, the missing slots zero; the fields after stay in place.
struct CountCase {
    const char* name;
    std::uint32_t count;
};
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp4StreamCount : public testing::TestWithParam<CountCase> {};

TEST_P(MarshbornOp4StreamCount, ReadsToItsEnd)
{
    const std::uint32_t count = GetParam().count;
    Mission m;
    PlayAWhileBeforeSaving(m);
    const Bytes saved = m.SaveBlock();
    const std::size_t first = offset::DialogueStreamsCount + 4;
    Bytes stored;
    if (count < 9) {
        stored = Remove(saved, first + 4 * count, 9 - count);
    } else {
        std::vector<std::uint32_t> extra;
        for (std::uint32_t i = 9; i < count; ++i)
            extra.push_back(0xE0E0E000u + i);
        stored = Insert(saved, first + 36, extra);
    }
    PutWord(stored, offset::DialogueStreamsCount, count);
    ASSERT_TRUE(m.LoadBlock(stored));
    Bytes expected = saved;
    for (std::uint32_t i = count; i < 9; ++i)
        PutWord(expected, first + 4 * i, 0);
    EXPECT_EQ(m.SaveBlock(), expected);
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4StreamCount,
                         testing::Values(CountCase{"Zero", 0}, CountCase{"Seven", 7}, CountCase{"Twelve", 12}),
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp4SaveLoad, ReservedCountOfTwelveDropsTheExcess)
{
    Mission m;
    m.Start();
    const Bytes saved = m.SaveBlock();
    Bytes stored = Insert(saved, offset::ReservedUnitsCount + 4 + 20, {1, 2, 3, 4, 5, 6, 7});
    PutWord(stored, offset::ReservedUnitsCount, 12);
    ASSERT_TRUE(m.LoadBlock(stored));
    EXPECT_EQ(m.SaveBlock(), saved);
}

TEST(MarshbornOp4SaveLoad, OtherVersionsAreRefusedBeforeAnythingIsCleared)
{
    for (std::uint32_t version : {0u, 2u}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        PutWord(block, 0, version);
        const std::size_t mark = m.Mark();
        EXPECT_FALSE(m.LoadBlock(block));
        const Calls calls = m.CallsSince(mark);
        EXPECT_THAT(calls, NoLine("GetMapWaypointID(*"));
        EXPECT_THAT(calls, NoLine("RegisterCountdownGameTimer(*"));
    }
}

// The stage counts drakes and picks one: past five the block is refused.
TEST(MarshbornOp4SaveLoad, RitualStagePastFiveIsRefused)
{
    Mission m;
    m.Start();
    const Bytes saved = m.SaveBlock();
    for (std::uint32_t stage : {0u, 5u}) {
        Bytes ok = saved;
        PutWord(ok, offset::RitualStage, stage);
        EXPECT_TRUE(m.LoadBlock(ok)) << stage;
    }
    for (std::uint32_t stage : {6u, 0xFFFFFFFFu}) {
        Bytes bad = saved;
        PutWord(bad, offset::RitualStage, stage);
        EXPECT_FALSE(m.LoadBlock(bad)) << stage;
    }
}

TEST(MarshbornOp4SaveLoad, AFailedWriteOrReadAnywhereFails)
{
    Mission m;
    PlayAWhileBeforeSaving(m);
    std::string good;
    ASSERT_TRUE(m.SaveGame(0, &good));
    unsigned k = 1;
    for (; k < 300; ++k) {
        std::string path;
        if (m.SaveGame(k, &path))
            break;
    }
    // The version, then 191 fields and elements, each its own write: the
    // save succeeds only once the failing write would be the 193rd.
    EXPECT_EQ(k, 193u);

    unsigned r = 1;
    for (; r < 300; ++r)
        if (m.LoadGameFailingAt(good, r))
            break;
    EXPECT_EQ(r, 193u) << "each of the 192 reads fails the load";
}

TEST(MarshbornOp4SaveLoad, GuardianFirstTalkIsForgottenByLoad)
{
    // A first talk before the ritual died plays F at the end; after a load
    // the mission no longer knows it and plays E.
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reloaded" : "not reloaded");
        Mission m;
        m.Start();
        const std::uint32_t guardian = m.Guardian();
        m.Fire(BSE_DIALOGUE_WITH_NPC, guardian);
        m.Discover();
        m.BreakRitual();
        for (std::uint32_t spirit : m.Spirits())
            m.Kill(spirit);
        if (reload)
            m.SaveAndLoad();
        const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, guardian);
        const Calls started = vtest::Mission::StartedStreams(calls);
        ASSERT_EQ(started.size(), 1u);
        const auto guardianStreams = m.AllCreatedBy("DialogueCreateMonologueStream(true, *, false, true, false)", 1);
        ASSERT_EQ(guardianStreams.size(), 6u) << "A to F";
        EXPECT_EQ(started[0], m.Name(guardianStreams[reload ? 4 : 5]));
        EXPECT_EQ(m.StreamLines(started[0]), std::vector<std::uint32_t>{11420});
    }
}

} // namespace
