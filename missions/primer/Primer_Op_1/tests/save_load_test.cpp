// Primer_Op_1's saved block through real L_File objects: version 1 and five
// reserved words, written one field at a time; Load into a fresh plug-in.
#include "PrimerOp1Test.h"
#include "vhost/testing/BlockFile.h"

namespace primer1 {
namespace {

// Calls Save into a fresh disk file and gives back what it wrote.
bool SaveToBytes(vhost::Battle& battle, Bytes& out, unsigned failWriteAt = 0, unsigned* writes = nullptr)
{
    return SaveThroughFile(battle, TempPath("primer1", "block.sav"), out, failWriteAt, writes);
}

Lines ExpectedAfterLoad()
{
    return Cat({WaypointLookups(), {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
                                    "SoundEnableNarratorEvents(false)"}});
}

TEST_F(PrimerOp1, SaveAfterSetupWritesVersionOneAndFiveZeroWords)
{
    ToStep7(); // lesson state is not part of the block
    const std::size_t mark = b.JournalSize();
    Bytes bytes;
    ASSERT_TRUE(SaveToBytes(b, bytes));
    EXPECT_EQ(bytes, WordBlock(1, {0, 0, 0, 0, 0}));
    EXPECT_EQ(b.Calls(mark), Lines{}) << "Save asks the host nothing (no ValidateID)";
}

TEST_F(PrimerOp1, SaveStopsAtTheFirstFailedWrite)
{
    // One write for the version, one per word: the k-th failing is the last.
    for (unsigned k = 1; k <= 6; ++k) {
        Bytes bytes;
        unsigned writes = 0;
        EXPECT_FALSE(SaveToBytes(b, bytes, k, &writes)) << "write " << k;
        EXPECT_EQ(writes, k) << "nothing written after the failure";
        EXPECT_EQ(bytes.size(), 4u * (k - 1));
    }
}

TEST(PrimerOp1Load, RestoresTheBlockIntoAFreshPluginAndRerunsTheLookUps)
{
    vhost::Battle fresh;
    ASSERT_TRUE(fresh.Attach(PRIMER_OP_1_PLUGIN));
    const Bytes block = WordBlock(1, {0x11111111u, 2, 0xFFFFFFFFu, 0x80000000u, 5});
    unsigned position = 0;
    ASSERT_TRUE(LoadThroughFile(fresh, block, &position));
    EXPECT_EQ(position, 24u);
    // Waypoints and the narrator again; no mission type, objects, timers or lines.
    EXPECT_EQ(fresh.Calls(), ExpectedAfterLoad());
    EXPECT_TRUE(fresh.Pending().empty());
    // The reserved words now hold the block, and the next Save writes it again.
    Bytes again;
    ASSERT_TRUE(SaveToBytes(fresh, again));
    EXPECT_EQ(again, block);
}

TEST(PrimerOp1Load, RefusesOtherVersionsAndShortBlocks)
{
    struct Case {
        const char* what;
        Bytes block;
        unsigned readTo; // how far Load may read before refusing
    };
    Bytes shortBlock = WordBlock(1, {1, 2, 3, 4, 5});
    shortBlock.pop_back();
    const std::vector<Case> cases = {
        {"version 0", WordBlock(0, {1, 2, 3, 4, 5}), 4},
        {"version 2", WordBlock(2, {1, 2, 3, 4, 5}), 4},
        {"version all-ones", WordBlock(0xFFFFFFFFu, {1, 2, 3, 4, 5}), 4},
        {"no version", Bytes{1, 0, 0}, 0},
        {"19 bytes of block", shortBlock, 20},
        {"no block", WordBlock(1, {}), 4},
    };
    for (const Case& c : cases) {
        vhost::Battle fresh;
        ASSERT_TRUE(fresh.Attach(PRIMER_OP_1_PLUGIN));
        unsigned position = 0;
        EXPECT_FALSE(LoadThroughFile(fresh, c.block, &position)) << c.what;
        EXPECT_EQ(position, c.readTo) << c.what;
        EXPECT_EQ(fresh.Calls(), Lines{}) << c.what << ": nothing re-run";
    }
}

TEST(PrimerOp1Load, AShortBlockKeepsTheWordsReadSoFar)
{
    vhost::Battle fresh;
    ASSERT_TRUE(fresh.Attach(PRIMER_OP_1_PLUGIN));
    Bytes block = WordBlock(1, {7, 8, 9});
    block.resize(block.size() - 2); // the third word is cut
    ASSERT_FALSE(LoadThroughFile(fresh, block));
    Bytes saved;
    ASSERT_TRUE(SaveToBytes(fresh, saved));
    EXPECT_EQ(saved, WordBlock(1, {7, 8, 0, 0, 0}));
}

} // namespace
} // namespace primer1
