// Saving and resuming Vanguard_Op_7: the version-1 block byte for byte,
// refused versions, short blocks, failing files, what Load does, and the
// walkthrough reloaded after every step.
#include "Story.h"

#include <cstring>

#include "vhost/testing/BlockFile.h"
#include "vhost/testing/MissionTest.h"

using namespace v7;

namespace {

TEST(VanguardOp7SaveLoad, TheBlockIs301BytesInFieldOrder)
{
    ASSERT_EQ(Layout().Size(), 301u);
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 301u);
    const vtest::BlockLayout& l = Layout();
    EXPECT_EQ(l.Get(block, "StateVersion"), 1u);
    EXPECT_EQ(l.Get(block, "ObjectivesScreenPending"), 0u) << "the opening set it; the restore timer not yet run";
    EXPECT_EQ(l.Get(block, "HeartObject"), m.Id("HEART_OF_VELSARIS"));
    EXPECT_FLOAT_EQ(l.GetFloat(block, "HeartReserved"), 0.5f);
    EXPECT_EQ(l.Get(block, "HeartAnimState"), 30u);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(l.Get(block, "PedestalObjects[" + n + "]"), m.Id("SEAL_PEDESTAL_" + std::to_string(i + 1)));
        EXPECT_EQ(l.Get(block, "DarkRelicObjects[" + n + "]"), m.Id("DARK_RELIC_" + std::to_string(i + 1)));
        for (const char* table : {"RelicCarriers[", "AttackGroups[", "RelicBearers[", "DroppedRelics[", "RitualGroups["})
            EXPECT_EQ(l.Get(block, table + n + "]"), kNone) << table << i;
        EXPECT_EQ(l.Get(block, "Casters[" + n + "].unit"), kNone);
        EXPECT_EQ(l.Get(block, "Casters[" + n + "].timer"), kNone);
    }
    EXPECT_EQ(l.Get(block, "ColumnStaffUnit"), m.Id("CARYATID_COLUMN_STAFF"));
    EXPECT_EQ(l.Get(block, "ColumnAxeUnit"), m.Id("CARYATID_COLUMN_AXE"));
    EXPECT_EQ(l.Get(block, "ShrapnelObjects[5]"), m.Id("Exploding Shrapnel 6"));
    EXPECT_EQ(l.Get(block, "LoneShrapnelObject"), m.Id("Exploding Shrapnel 0"));
    // The opening's four ambience sounds, as the host handed them out.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(l.Get(block, "CinematicSounds[" + std::to_string(i) + "]"), 0u);
    EXPECT_EQ(m.SaveBlock(), block) << "saving twice writes the same bytes";
}

TEST(VanguardOp7SaveLoad, EveryFieldSurvivesALoadElementByElement)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    // A distinct value in every field (flags 0 or 1).
    std::uint32_t next = 0x1000;
    for (const auto& f : Layout().Fields()) {
        if (f.name == "StateVersion")
            continue;
        Layout().Set(block, f.name, f.width == 1 ? (next & 1u) : next);
        ++next;
    }
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_EQ(m.SaveBlock(), block);
}

struct VersionCase {
    const char* name;
    std::uint32_t version;
};
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp7Versions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VanguardOp7Versions, RefusedBeforeAnyField)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    std::memcpy(block.data(), &GetParam().version, 4);
    const std::size_t mark = m.Mark();
    unsigned position = 0;
    EXPECT_FALSE(vtest::LoadThroughFile(m.b, block, &position));
    EXPECT_EQ(position, 4u);
    EXPECT_THAT(m.CallsSince(mark), ::testing::ElementsAre(vtest::Line("SetMissionType(6)")));
}

INSTANTIATE_TEST_SUITE_P(Versions, VanguardOp7Versions,
                         ::testing::Values(VersionCase{"zero", 0}, VersionCase{"two", 2},
                                           VersionCase{"large", 0xFFFFFFFFu}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp7SaveLoad, ShortBlocksAndFailingReadsAndWritesFail)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    // Every cut inside the block.
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        const Bytes shorter(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(vtest::LoadThroughFile(m.b, shorter)) << "cut at " << cut;
    }
    // A failed write at any point: the save fails and nothing follows it.
    unsigned writes = 0;
    Bytes out;
    ASSERT_TRUE(vtest::SaveThroughFile(m.b, m.TempPath("count"), out, 0, &writes));
    EXPECT_EQ(writes, 82u) << "one write per field and array element (38 fields, 82 values)";
    for (unsigned k = 1; k <= writes; ++k)
        EXPECT_FALSE(vtest::SaveThroughFile(m.b, m.TempPath("w" + std::to_string(k)), out, k)) << "write " << k;
    // A failed read at any point.
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    for (unsigned k = 1; k <= writes; ++k)
        EXPECT_FALSE(m.LoadGameFailingAt(path, k)) << "read " << k;
}

TEST(VanguardOp7SaveLoad, ABlockCutAfterField20KeepsTheFieldsReadUpToThere)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "RelicBearers[0]", 0x4321);
    // Cut after DarkRelicObjects (field 20).
    const unsigned int end = Layout().Offset("RitualGroups[0]");
    const Bytes cut(block.begin(), block.begin() + end);
    EXPECT_FALSE(vtest::LoadThroughFile(m.b, cut));
    Bytes now;
    ASSERT_TRUE(vtest::SaveThroughFile(m.b, m.TempPath("after"), now));
    EXPECT_EQ(Layout().Get(now, "RelicBearers[0]"), 0x4321u);
}

TEST(VanguardOp7SaveLoad, LoadReseedsReadsTheDifficultyLooksUpWaypointsAndArmsTimer2)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    const std::size_t mark = m.Mark();
    ASSERT_TRUE(vtest::LoadThroughFile(m.b, block));
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(6)", "GetSystemTime()", "GetDifficultyLevel()",
                                        "GetMapWaypointID(\"WP_START_SEAL_1\", *",
                                        "GetMapWaypointID(\"WP_DUSKBORN_CHANT\", *", "DialogueEnableSpeech()",
                                        "DialogueLoadActor(24)", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 67u);
    EXPECT_THAT(calls, NoLine("GetObjectID(*"));
    EXPECT_EQ(CountMatching(calls, "Register*(*"), 1u) << "only timer 2 is armed";
    // 0.1 s on, the music of a resumed battle.
    EXPECT_THAT(m.TimerCalls(2),
                ::testing::ElementsAre(vtest::Line("MusicStopMusic(1)"), vtest::Line("MusicClearPlaylist()"),
                                       vtest::Line("MusicSetMusicPlayList(true, 10, 11, 12, 15, 16, 3, 4, 5, 6, -1)"),
                                       vtest::Line("MusicStartMusic()"), vtest::Line("MusicSetThemeVolume(2, 0.9)")));
}

TEST(VanguardOp7SaveLoad, WalkthroughReloadedAfterEveryStepStillWins)
{
    Mission m;
    m.Setup();
    vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(VANGUARD_OP_7_WALKTHROUGHS "/victory.txt"));
    EXPECT_THAT(m.CallsSince(0), HasLine("EndGame(true, 0)"));
    m.ExpectNoAnomalies();
}

} // namespace
