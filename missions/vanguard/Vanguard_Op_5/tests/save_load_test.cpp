// Saving and resuming Vanguard_Op_5: the version-3 block byte for byte,
// older blocks with their defaults, refused versions and failing files.
#include "Story.h"

#include "L_Random.h"
#include "Platform.h"

using namespace v5;
using v5test::Get;
using v5test::OffsetOf;
using v5test::Set;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// A block written by hand: the version word, then every field of the
// layout up to the version's last, strings empty, each field its index + 1
// (flags 1).
Bytes HandBlock(unsigned int version)
{
    Bytes out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    word(version);
    std::uint32_t n = 0;
    for (const v5test::BlockField& f : v5test::BlockLayout()) {
        ++n;
        if (f.kind == 's') {
            out.push_back(0);
            word(0);
        } else if (f.kind == 'b') {
            out.push_back(1);
        } else {
            word(0x1000 + n);
        }
        if (std::string(f.name) == v5test::LastFieldOf(version))
            break;
    }
    Set(out, "BrainGuardKills", 5); // a count a game can reach
    return out;
}

TEST(VanguardOp5SaveLoad, FreshBlockIsVersionThreeOf845BytesWithEveryValueInItsPlace)
{
    Mission m(kHard);
    m.Start();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 845u);
    EXPECT_EQ(Get(block, "version"), 3u);
    EXPECT_EQ(Get(block, "ChampionUnit"), m.IdOf(kChampion));
    EXPECT_EQ(Get(block, "GuardChief"), m.IdOf(kGuardChief));
    EXPECT_EQ(Get(block, "BrainGuards[11]"), m.Id("UNIT_ILLITHID_12"));
    EXPECT_EQ(Get(block, "Trees[0]"), m.Id("OBJECT_TREE_01"));
    EXPECT_EQ(Get(block, "LabLevers[2]"), m.Id("OBJECT_LEVER_ASHROOT"));
    EXPECT_EQ(Get(block, "Summoner"), m.IdOf(kSummoner));
    EXPECT_EQ(Get(block, "Difficulty"), 2u);
    EXPECT_EQ(Get(block, "Jailmaster"), kNone);
    EXPECT_EQ(Get(block, "GuardGolems[1]"), m.Id("Iron Golem 4"));
    EXPECT_EQ(Get(block, "JailGolems[0]"), m.Id("Iron Golem 0"));
    EXPECT_EQ(Get(block, "RingPortals[1]"), m.Id("OBJECT_RING_2"));
    EXPECT_EQ(Get(block, "RingObjects[0]"), m.Id("OBJECT_RING_1"));
    // Empty strings: a byte 0 and a count 0.
    for (const char* s : {"ComboSequence", "LabRecipe"}) {
        const std::size_t at = OffsetOf(s);
        EXPECT_EQ(Bytes(block.begin() + at, block.begin() + at + 5), (Bytes{0, 0, 0, 0, 0})) << s;
    }
    m.ExpectNoAnomalies();
}

TEST(VanguardOp5SaveLoad, SaveThenLoadThenSaveWritesTheSameBytes)
{
    Mission m;
    m.Start();
    KillCampGuards(m);
    m.Action("OBJECT_LEVER_BLOOD", 43); // a letter in the recipe string
    m.Action("OBJECT_LEVER_ASHROOT", 43);
    const Bytes before = m.SaveBlock();
    EXPECT_EQ(before.size(), 845u + 6u); // two letters and the terminator, UTF-16
    m.SaveAndLoad();
    EXPECT_EQ(m.SaveBlock(), before);
}

TEST(VanguardOp5SaveLoad, ValidateIDRewritesTheMemberAndItsBytesElementByElement)
{
    Mission m;
    m.Start();
    const std::uint32_t guard = m.Id("UNIT_ILLITHID_3");
    m.b.AnswerOut("ValidateID", {Value::U(guard)}, 0, Value::U(0x1234));
    m.b.AnswerOut("ValidateID", {Value::U(m.IdOf(kSummoner))}, 0, Value::U(0x5678));
    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(Get(block, "BrainGuards[2]"), 0x1234u);
    EXPECT_EQ(Get(block, "BrainGuards[3]"), m.Id("UNIT_ILLITHID_4"));
    EXPECT_EQ(Get(block, "Summoner"), 0x5678u);
    // The record holds the rewritten IDs too: a second save writes them.
    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(Get(m.SaveBlock(), "BrainGuards[2]"), 0x1234u);
    // Unmarked members are not shown to ValidateID: one call per marked
    // element (the counts, flags, sounds and grids are not).
    const Calls validated = vtest::Matching(m.CallsSince(mark), "ValidateID(*");
    EXPECT_GT(validated.size(), 200u);
    EXPECT_THAT(validated, NoLine("ValidateID(TOWN_GRID_LIZARD)"));
    EXPECT_THAT(validated, NoLine("ValidateID(OBJECT_WAKE_DEAD_LORE)"));
}

struct OlderCase {
    const char* name;
    unsigned int version;
    std::size_t size;
};
void PrintTo(const OlderCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp5OlderBlocks : public ::testing::TestWithParam<OlderCase> {};

TEST_P(VanguardOp5OlderBlocks, LoadWithTheDefaultsOfTheLaterFields)
{
    const OlderCase& c = GetParam();
    const Bytes block = HandBlock(c.version);
    ASSERT_EQ(block.size(), c.size);
    Mission m;
    m.Start();
    ASSERT_TRUE(m.LoadBlock(block));
    const Bytes now = m.SaveBlock();
    ASSERT_EQ(now.size(), 845u);
    EXPECT_EQ(Get(now, "version"), 3u);
    // What the block held is read back in its place.
    EXPECT_EQ(Get(now, "ChampionUnit"), Get(block, "ChampionUnit"));
    EXPECT_EQ(Get(now, "CinematicSounds[3]"), Get(block, "CinematicSounds[3]"));
    if (c.version == 1) {
        EXPECT_EQ(Get(now, "Difficulty"), 0u);
        EXPECT_EQ(Get(now, "LabBatches"), 0u);
        EXPECT_EQ(Get(now, "Summoner"), 0u);
        EXPECT_EQ(Get(now, "ShrineObject"), 0u);
        EXPECT_EQ(Get(now, "LairBossDead"), 0u);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Get(now, "Minions[" + std::to_string(i) + "]"), kNone) << i;
    } else {
        EXPECT_EQ(Get(now, "Difficulty"), Get(block, "Difficulty"));
        EXPECT_EQ(Get(now, "Minions[9]"), Get(block, "Minions[9]"));
    }
    EXPECT_EQ(Get(now, "GateSpiritCreated"), 0u);
    EXPECT_EQ(Get(now, "GuardGolems[0]"), kNone);
    EXPECT_EQ(Get(now, "GuardGolems[1]"), kNone);
    EXPECT_EQ(Get(now, "RedQuestTaken"), 0u);
    EXPECT_EQ(Get(now, "StolenUnit"), kNone);
}

INSTANTIATE_TEST_SUITE_P(Versions, VanguardOp5OlderBlocks,
                         ::testing::Values(OlderCase{"Version1", 1, 679}, OlderCase{"Version2", 2, 828}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp5SaveLoad, VersionThreeBlockByHandIsReadFieldForField)
{
    Bytes block = HandBlock(3);
    ASSERT_EQ(block.size(), 845u);
    Mission m;
    m.Start();
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST(VanguardOp5SaveLoad, VersionsZeroAndFourAreRefusedAfterTheVersionRead)
{
    for (unsigned int version : {0u, 4u}) {
        Bytes block = HandBlock(3);
        Set(block, "ChampionUnit", 0x4242);
        block[0] = static_cast<unsigned char>(version);
        Mission m;
        m.Start();
        const Bytes before = m.SaveBlock();
        EXPECT_FALSE(m.LoadBlock(block)) << version;
        // The battle goes on as it was: nothing of the block was taken.
        EXPECT_EQ(m.SaveBlock(), before) << version;
    }
}

// No battle counts more than twelve brain guards dead; such a block is
// refused (it would arm the seal more than once).
// A block that counts 10 to 12 brain-guard kills while all twelve guards
// live (damaged, or pieced together from two saves) is accepted; the guards'
// deaths then take the count past twelve. The seal is armed once, at the
// twelfth kill, and the game saved after the thirteenth loads again and
// plays on.
TEST(VanguardOp5SaveLoad, ACountPastTwelveTheMissionSavedLoadsAgain)
{
    for (std::uint32_t start : {10u, 11u, 12u}) {
        SCOPED_TRACE("a block counting " + std::to_string(start));
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        Set(block, "BrainGuardKills", start);
        ASSERT_TRUE(m.LoadBlock(block));
        int guard = 0;
        std::size_t sealArmed = 0;
        for (std::uint32_t count = start; count < 13; ++count)
            sealArmed += CountMatching(m.Killed("UNIT_ILLITHID_" + std::to_string(++guard)),
                                       "RegisterCountdownGameTimer(44, *");
        EXPECT_EQ(sealArmed, start < 12 ? 1u : 0u);
        EXPECT_EQ(m.Saved("BrainGuardKills"), 13u);
        m.SaveAndLoad();
        EXPECT_EQ(m.Saved("BrainGuardKills"), 13u);
        const Calls next = m.Killed("UNIT_ILLITHID_" + std::to_string(++guard));
        EXPECT_THAT(next, NoLine("RegisterCountdownGameTimer(44, *"));
        EXPECT_EQ(m.Saved("BrainGuardKills"), 14u);
        m.ExpectNoAnomalies();
    }
}

// Mended: the seal is armed once, by the twelfth kill; a count that passes
// twelve (a guard's death reported twice) arms nothing more.
TEST(VanguardOp5SaveLoad, TheSealIsArmedOnlyByTheTwelfthKill)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Set(block, "BrainGuardKills", 2); // as if two deaths had been counted already
    ASSERT_TRUE(m.LoadBlock(block));
    std::size_t armed = 0;
    for (int i = 1; i <= 12; ++i)
        armed += CountMatching(m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_ILLITHID_" + std::to_string(i))),
                       "RegisterCountdownGameTimer(44, *");
    EXPECT_EQ(armed, 1u);
}

TEST(VanguardOp5SaveLoad, LoadSeedsTheGeneratorAndArmsTheMusicAndSwitchesTheAIManagerOff)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls load = m.CallsSince(mark);
    EXPECT_THAT(load, vtest::ContainsInOrder({"SetMissionType(4)", "GetMapWaypointID(\"WP_CHAMPION\")",
                                              "DialogueLoadActor(24)", "EnableAIManager(false)",
                                              "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_THAT(m.TimerCalls(2),
                vtest::ContainsInOrder({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                        "MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, -1, -1, -1, -1)",
                                        "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"}));
}

TEST(VanguardOp5SaveLoad, EveryFailedWriteFailsTheSave)
{
    Mission m;
    m.Start();
    m.Action("OBJECT_LEVER_BLOOD", 43); // a string with a letter
    // Writes: the version, one per field, a string's byte and count and
    // then its text when it has one.
    const unsigned int writes = 1 + (v5test::BlockLayout().size() - 2) + 2 + 3;
    EXPECT_EQ(m.FirstHarmlessWriteFault(), writes + 1);
}

TEST(VanguardOp5SaveLoad, EveryFailedReadFailsTheLoad)
{
    Mission m;
    m.Start();
    m.Action("OBJECT_LEVER_BLOOD", 43);
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(m.LoadGameFailingAt(path, 0));
    // Reads: the version, one per field, a string's byte and count and
    // then its text when it has one: 1 + 228 + 2 + 3.
    const unsigned int reads = 1 + (v5test::BlockLayout().size() - 2) + 2 + 3;
    EXPECT_EQ(m.FirstHarmlessReadFault(path), reads + 1);
}

} // namespace
