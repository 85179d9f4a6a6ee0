// Primer_Op_2's saved block: version 1 and four reserved words, written and
// read one field at a time; Load re-runs only the look-ups and the narrator.
#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

class PrimerOp2Save : public PrimerOp2 {
protected:
    std::string Path(const std::string& name) { return m_Files.Path(name); }
    Bytes SavedBlock() { return vtest::SavedBlockIgnoringSwitch(b, Path("saved")); }
    // Loads a game whose block is `block`; returns Load's result and the
    // calls it made.
    bool LoadBlock(const Bytes& block, Lines* calls = nullptr)
    {
        std::size_t from = 0;
        const bool ok = vtest::LoadBlock(b, Path("handmade"), block, &from);
        if (calls)
            *calls = b.Calls(from);
        return ok;
    }
    TempFiles m_Files{"primer2"};
};

TEST_F(PrimerOp2Save, SaveAfterSetupWritesVersionOneAndFourZeroWords)
{
    EXPECT_EQ(SavedBlock(), WordBlock(1, {0, 0, 0, 0}));
}

TEST_F(PrimerOp2Save, LoadRestoresTheReservedWordsByteForByte)
{
    const Bytes block = WordBlock(1, {1, 0x02030405u, 0xFFFFFFFFu, 0xDEADBEEFu});
    Lines calls;
    ASSERT_TRUE(LoadBlock(block, &calls));

    // LookupWaypoints, LoadNarrator (no subtitles), narrator events off;
    // no mission type, no look-up of objects, no timer, no line.
    Lines expected = WaypointLookups();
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
        {"version 0", WordBlock(0, {1, 2, 3, 4})},
        {"version 2", WordBlock(2, {1, 2, 3, 4})},
        {"version all-ones", WordBlock(0xFFFFFFFFu, {1, 2, 3, 4})},
        {"no version", {}},
        {"version only", WordBlock(1, {})},
        {"three words", WordBlock(1, {1, 2, 3})},
        {"cut inside the last word", [] {
             Bytes b = WordBlock(1, {1, 2, 3, 4});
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
    ASSERT_TRUE(b.SaveGameIgnoringSwitch(good));
    for (unsigned k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(b.SaveGameIgnoringSwitch(Path("fail_write"), nullptr, k));
        EXPECT_FALSE(b.LoadGame(good, nullptr, k));
    }
    EXPECT_TRUE(b.LoadGame(good));
}

} // namespace
} // namespace primer2
