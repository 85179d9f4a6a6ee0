// Primer_Op_1's saved block through real L_File objects: version 1 and five
// reserved words, written one field at a time; Load into a fresh plug-in.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "L_File.h"
#include "PrimerOp1Test.h"

namespace primer1 {
namespace {

using Bytes = std::vector<unsigned char>;

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "primer1_" + std::to_string(getpid()) + "_" + name;
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Calls Save into a fresh disk file and gives back what it wrote.
bool SaveToBytes(vhost::Battle& battle, Bytes& out, unsigned failWriteAt = 0, unsigned* writes = nullptr)
{
    const std::string path = TempPath("block.sav");
    L_File file;
    if (!file.OpenDisk(path.c_str(), true))
        return ADD_FAILURE() << "cannot open " << path, false;
    if (failWriteAt)
        file.SetDiskFaults(0, failWriteAt);
    const bool ok = battle.CallSave(file);
    unsigned reads = 0, w = 0;
    file.GetDiskCallCounts(reads, w);
    if (writes)
        *writes = w;
    file.Close();
    out = ReadBytes(path);
    std::remove(path.c_str());
    return ok;
}

// Calls Load on a memory file over the given bytes; `position` is how far
// Load read.
bool LoadFromBytes(vhost::Battle& battle, const Bytes& block, unsigned* position = nullptr)
{
    L_File file;
    EXPECT_TRUE(file.AttachMemory(block.data(), static_cast<unsigned>(block.size()), false));
    const bool ok = battle.CallLoad(file);
    if (position)
        *position = file.GetPosition();
    return ok;
}

Bytes Block(unsigned version, std::initializer_list<unsigned> words)
{
    Bytes b;
    auto put = [&](unsigned w) {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<unsigned char>(w >> (8 * k)));
    };
    put(version);
    for (unsigned w : words)
        put(w);
    return b;
}

Lines ExpectedAfterLoad()
{
    Lines s;
    for (const char* wp : {"WP_GAME_CAMERA", "WP_RED_FLAG", "WP_BARBARIAN_START", "WP_MOVE_BARBARIAN",
                           "WP_REINFORCEMENTS_1", "WP_REINFORCEMENTS_2", "WP_REINFORCEMENTS_3",
                           "WP_REINFORCEMENTS_4", "WP_REINFORCEMENTS_5", "WP_REINFORCEMENTS_MOVE_1",
                           "WP_REINFORCEMENTS_MOVE_2", "WP_REINFORCEMENTS_MOVE_3", "WP_REINFORCEMENTS_MOVE_4",
                           "WP_REINFORCEMENTS_MOVE_5", "WP_DEFEND_BRIDGE"})
        s.push_back(std::string("GetMapWaypointID(\"") + wp + "\")");
    s.insert(s.end(), {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
                       "SoundEnableNarratorEvents(false)"});
    return s;
}

TEST_F(PrimerOp1, SaveAfterSetupWritesVersionOneAndFiveZeroWords)
{
    ToStep7(); // lesson state is not part of the block
    const std::size_t mark = b.JournalSize();
    Bytes bytes;
    ASSERT_TRUE(SaveToBytes(b, bytes));
    EXPECT_EQ(bytes, Block(1, {0, 0, 0, 0, 0}));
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
    const Bytes block = Block(1, {0x11111111u, 2, 0xFFFFFFFFu, 0x80000000u, 5});
    unsigned position = 0;
    ASSERT_TRUE(LoadFromBytes(fresh, block, &position));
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
    Bytes shortBlock = Block(1, {1, 2, 3, 4, 5});
    shortBlock.pop_back();
    const std::vector<Case> cases = {
        {"version 0", Block(0, {1, 2, 3, 4, 5}), 4},
        {"version 2", Block(2, {1, 2, 3, 4, 5}), 4},
        {"version all-ones", Block(0xFFFFFFFFu, {1, 2, 3, 4, 5}), 4},
        {"no version", Bytes{1, 0, 0}, 0},
        {"19 bytes of block", shortBlock, 20},
        {"no block", Block(1, {}), 4},
    };
    for (const Case& c : cases) {
        vhost::Battle fresh;
        ASSERT_TRUE(fresh.Attach(PRIMER_OP_1_PLUGIN));
        unsigned position = 0;
        EXPECT_FALSE(LoadFromBytes(fresh, c.block, &position)) << c.what;
        EXPECT_EQ(position, c.readTo) << c.what;
        EXPECT_EQ(fresh.Calls(), Lines{}) << c.what << ": nothing re-run";
    }
}

TEST(PrimerOp1Load, AShortBlockKeepsTheWordsReadSoFar)
{
    vhost::Battle fresh;
    ASSERT_TRUE(fresh.Attach(PRIMER_OP_1_PLUGIN));
    Bytes block = Block(1, {7, 8, 9});
    block.resize(block.size() - 2); // the third word is cut
    ASSERT_FALSE(LoadFromBytes(fresh, block));
    Bytes saved;
    ASSERT_TRUE(SaveToBytes(fresh, saved));
    EXPECT_EQ(saved, Block(1, {7, 8, 0, 0, 0}));
}

} // namespace
} // namespace primer1
