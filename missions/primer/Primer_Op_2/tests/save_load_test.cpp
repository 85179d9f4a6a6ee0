// Primer_Op_2's saved block: version 1 and four reserved words, written and
// read one field at a time; Load re-runs only the look-ups and the narrator.
#include <cstdio>

#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Word(unsigned v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

Bytes Block(unsigned version, const std::vector<unsigned>& words)
{
    Bytes out = Word(version);
    for (unsigned w : words) {
        Bytes b = Word(w);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

class PrimerOp2Save : public PrimerOp2 {
protected:
    std::string Path(const std::string& name)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string p = ::testing::TempDir() + "primer2_" + info->name() + "_" + name;
        m_Files.push_back(p);
        return p;
    }
    void TearDown() override
    {
        for (const std::string& p : m_Files)
            std::remove(p.c_str());
    }
    Bytes SavedBlock()
    {
        const std::string path = Path("saved");
        std::string error;
        EXPECT_TRUE(b.SaveGame(path, &error)) << error;
        Bytes block;
        EXPECT_TRUE(vhost::Battle::ReadSavedBlock(path, block, &error)) << error;
        return block;
    }
    // Loads a game whose block is `block`; returns Load's result and the
    // calls it made.
    bool LoadBlock(const Bytes& block, Lines* calls = nullptr)
    {
        const std::string path = Path("handmade");
        EXPECT_TRUE(b.WriteGameWithBlock(path, block));
        const std::size_t from = b.JournalSize();
        const bool ok = b.LoadGame(path);
        if (calls)
            *calls = b.Calls(from);
        return ok;
    }
    std::vector<std::string> m_Files;
};

TEST_F(PrimerOp2Save, SaveAfterSetupWritesVersionOneAndFourZeroWords)
{
    EXPECT_EQ(SavedBlock(), Block(1, {0, 0, 0, 0}));
}

TEST_F(PrimerOp2Save, LoadRestoresTheReservedWordsByteForByte)
{
    const Bytes block = Block(1, {1, 0x02030405u, 0xFFFFFFFFu, 0xDEADBEEFu});
    Lines calls;
    ASSERT_TRUE(LoadBlock(block, &calls));

    // LookupWaypoints, LoadNarrator (no subtitles), narrator events off;
    // no mission type, no look-up of objects, no timer, no line.
    Lines expected;
    for (const char* wp : {"WP_6_BARBARIAN_SPAWN", "WP_6_BUGBEAR_SPAWN", "WP_ATTACK_MOVE_BARBARIAN_SPAWN",
                           "WP_ATTACK_MOVE_SPIDER_SPAWN", "WP_ATTACK_MOVE_SPIDER_FACE",
                           "WP_ATTACK_MOVE_BUGBEAR_SPAWN", "WP_ATTACK_MOVE_BUGBEAR_FACE",
                           "WP_RAGE_BARBARIAN_SPAWN", "WP_RAGE_BUGBEAR_SPAWN"})
        expected.push_back(std::string("GetMapWaypointID(\"") + wp + "\")");
    Append(expected, {"DialogueEnableSpeech()", "DialogueLoadActor(10)", "SoundEnableNarratorEvents(false)"});
    EXPECT_EQ(calls, expected);

    EXPECT_EQ(SavedBlock(), block);
}

TEST_F(PrimerOp2Save, LoadRefusesOtherVersionsAndShortBlocks)
{
    struct Case {
        const char* what;
        Bytes block;
    };
    const Case cases[] = {
        {"version 0", Block(0, {1, 2, 3, 4})},
        {"version 2", Block(2, {1, 2, 3, 4})},
        {"version all-ones", Block(0xFFFFFFFFu, {1, 2, 3, 4})},
        {"no version", {}},
        {"version only", Block(1, {})},
        {"three words", Block(1, {1, 2, 3})},
        {"cut inside the last word", [] {
             Bytes b = Block(1, {1, 2, 3, 4});
             b.pop_back();
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines calls;
        EXPECT_FALSE(LoadBlock(c.block, &calls));
        EXPECT_TRUE(calls.empty()) << calls.front();
    }
}

TEST_F(PrimerOp2Save, AFailedWriteOrReadFailsTheSaveOrLoad)
{
    const std::string good = Path("good");
    ASSERT_TRUE(b.SaveGame(good));
    for (unsigned k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(b.SaveGame(Path("fail_write"), nullptr, k));
        EXPECT_FALSE(b.LoadGame(good, nullptr, k));
    }
    EXPECT_TRUE(b.LoadGame(good));
}

} // namespace
} // namespace primer2
