// Saving and resuming Marshborn_Op_7: the version-1 block byte for byte,
// the cast sound written twice, refused versions, failing files, what Load
// does, and the victory walkthrough reloaded after every step.
#include "Story.h"

#include <cstring>

#include "vhost/testing/BlockFile.h"
#include "vhost/testing/MissionTest.h"

using namespace m7;

namespace {

TEST(MarshbornOp7SaveLoad, TheBlockIs324BytesInFieldOrder)
{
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
        EXPECT_EQ(l.Get(block, "PedestalObjects[" + n + "]"), m.Id("SEAL_PEDESTAL_" + std::to_string(i + 1)));
        EXPECT_EQ(l.Get(block, "DarkRelicObjects[" + n + "]"), m.Id("DARK_RELIC_" + std::to_string(i + 1)));
        for (const char* table : {"RelicCarriers[", "ReservedSlots[", "CasterGroups[", "RaiderGroups[", "RitualGroups["})
            EXPECT_EQ(l.Get(block, table + n + "]"), kNone) << table << i;
    }
    EXPECT_EQ(l.Get(block, "ColumnStaffUnit"), m.Id("CARYATID_COLUMN_STAFF"));
    EXPECT_EQ(l.Get(block, "ColumnAxeUnit"), m.Id("CARYATID_COLUMN_AXE"));
    EXPECT_EQ(l.Get(block, "ShrapnelObjects[5]"), m.Id("Exploding Shrapnel 6"));
    EXPECT_EQ(l.Get(block, "LoneShrapnelObject"), m.Id("Exploding Shrapnel 0"));
    EXPECT_EQ(m.SaveBlock(), block) << "saving twice writes the same bytes";
}

TEST(MarshbornOp7SaveLoad, SaveValidatesTheFiveStoredUnitsBeforeAnyWrite)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.SaveBlock();
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"ValidateID(-1)", "ValidateID(-1)", "ValidateID(-1)",
                                        "ValidateID(CARYATID_COLUMN_STAFF)", "ValidateID(CARYATID_COLUMN_AXE)"}));
    EXPECT_EQ(CountMatching(calls, "ValidateID(*"), 5u);
}

TEST(MarshbornOp7SaveLoad, EveryFieldSurvivesALoadAndTheSecondCastSoundWins)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    std::uint32_t next = 0x1000;
    for (const auto& f : Layout().Fields()) {
        if (f.name == "StateVersion")
            continue;
        Layout().Set(block, f.name, f.width == 1 ? (next & 1u) : next);
        ++next;
    }
    Layout().Set(block, "CastSound", 0x111);
    Layout().Set(block, "CastSoundAgain", 0x222);
    ASSERT_TRUE(m.LoadBlock(block));
    const Bytes again = m.SaveBlock();
    EXPECT_EQ(Layout().Get(again, "CastSound"), 0x222u) << "the second copy is the one kept";
    EXPECT_EQ(Layout().Get(again, "CastSoundAgain"), 0x222u);
    Layout().Set(block, "CastSound", 0x222);
    EXPECT_EQ(again, block) << "every other field as loaded";
}

struct VersionCase {
    const char* name;
    std::uint32_t version;
};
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
    std::memcpy(block.data(), &GetParam().version, 4);
    const std::size_t mark = m.Mark();
    unsigned position = 0;
    EXPECT_FALSE(vtest::LoadThroughFile(m.b, block, &position));
    EXPECT_EQ(position, 4u);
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
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        const Bytes shorter(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(vtest::LoadThroughFile(m.b, shorter)) << "cut at " << cut;
    }
    unsigned writes = 0;
    Bytes out;
    ASSERT_TRUE(vtest::SaveThroughFile(m.b, m.TempPath("count"), out, 0, &writes));
    EXPECT_EQ(writes, 93u) << "46 fields, arrays element by element: 77 words and 16 bytes";
    for (unsigned k = 1; k <= writes; ++k)
        EXPECT_FALSE(vtest::SaveThroughFile(m.b, m.TempPath("w" + std::to_string(k)), out, k)) << "write " << k;
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    for (unsigned k = 1; k <= writes; ++k)
        EXPECT_FALSE(m.LoadGameFailingAt(path, k)) << "read " << k;
}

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
