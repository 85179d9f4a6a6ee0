// Primer_Op_3's saved block: version 1, twelve IDs, the stage word and the
// potion-lost byte; Load restores them and re-runs only the look-ups and
// the narrator, and the lessons go on from the restored stage.
#include "PrimerOp3Test.h"

namespace primer3 {
namespace {

class PrimerOp3Save : public PrimerOp3 {
protected:
    std::string Path(const std::string& name) { return m_Files.Path(name); }
    // A new file each time.
    std::string NewPath(const std::string& name) { return Path(name + std::to_string(m_Files.Made())); }
    Bytes SavedBlock() { return vtest::SavedBlockIgnoringSwitch(b, NewPath("saved")); }
    // Saves and resumes the game in a fresh copy of the plug-in; returns
    // the calls Load made.
    Lines SaveAndResume()
    {
        const std::string path = NewPath("resume");
        std::string error;
        EXPECT_TRUE(b.SaveGameIgnoringSwitch(path, &error)) << error;
        const std::size_t from = b.JournalSize();
        EXPECT_TRUE(b.LoadGame(path, &error)) << error;
        m_Mark = b.JournalSize() - 1;
        return b.Calls(from);
    }
    bool LoadBlock(const Bytes& block, Lines* calls = nullptr)
    {
        std::size_t from = 0;
        const bool ok = vtest::LoadBlock(b, NewPath("handmade"), block, &from);
        if (calls)
            *calls = b.Calls(from);
        return ok;
    }
    // The block as the fields stand: the IDs in the block's order (the
    // healed unit, scroll and potion given), the stage, potion lost.
    Bytes Block(unsigned healed, unsigned scroll, unsigned potion, unsigned stage, unsigned char lost)
    {
        Bytes out;
        PutWord(out, 1);
        for (unsigned id : {Id("BARB_1"), Id("BARB_2"), healed, Id("CHEST_1"), Id("CHEST_2"), Id("ROGUE"),
                            Id("MINOTAUR_1"), Id("MINOTAUR_2"), scroll, potion, Id("ABOVE_JUMPLINK"),
                            Id("BELOW_JUMPLINK"), stage})
            PutWord(out, id);
        out.push_back(lost);
        return out;
    }
    TempFiles m_Files{"primer3"};
};

Lines LoadCalls()
{
    Lines s = WaypointLookups();
    Append(s, {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
               "SoundEnableNarratorEvents(false)"});
    return s;
}

TEST_F(PrimerOp3Save, SaveAfterSetupWritesTheLookedUpIdsAndNothingCreated)
{
    const Bytes block = SavedBlock();
    EXPECT_EQ(block.size(), 4u + 53u);
    EXPECT_EQ(block, Block(0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0));
}

TEST_F(PrimerOp3Save, LoadRestoresTheBlockByteForByte)
{
    const Bytes block = Block(0x11111111u, 0x22222222u, 0x33333333u, 14, 1);
    Lines calls;
    ASSERT_TRUE(LoadBlock(block, &calls));
    EXPECT_EQ(calls, LoadCalls());
    EXPECT_EQ(SavedBlock(), block);
}

TEST_F(PrimerOp3Save, LoadRefusesOtherVersionsAndShortBlocks)
{
    Bytes v0 = Block(0, 0, 0, 3, 0), v2 = v0, shortBlock = v0, noFlag = v0;
    v0[0] = 0;
    v2[0] = 2;
    shortBlock.resize(4 + 40);
    noFlag.pop_back();
    for (const Bytes& block : {v0, v2, shortBlock, noFlag, Bytes{}}) {
        SCOPED_TRACE(block.size());
        Lines calls;
        EXPECT_FALSE(LoadBlock(block, &calls));
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(PrimerOp3Save, AFailedWriteOrReadFailsTheSaveOrLoad)
{
    const std::string good = Path("good");
    ASSERT_TRUE(b.SaveGameIgnoringSwitch(good));
    for (unsigned k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(b.SaveGameIgnoringSwitch(Path("fail_write"), nullptr, k));
        EXPECT_FALSE(b.LoadGame(good, nullptr, k));
    }
    EXPECT_TRUE(b.LoadGame(good));
}

// Resumed while the guards are still to be killed: the restored IDs and
// stage carry the lessons on to the end.
TEST_F(PrimerOp3Save, LessonsGoOnAfterAResume)
{
    ToStage10();
    EXPECT_EQ(SaveAndResume(), LoadCalls());
    Fire(BSE_UNIT_KILLED, Id("MINOTAUR_1"));
    const Lines both = FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2"));
    ASSERT_GE(both.size(), 4u);
    EXPECT_EQ(both[3], Line(4270));

    unsigned scroll = 0, potion = 0;
    for (const vhost::Registration& r : b.Pending()) {
        if (r.code != BSE_OBJECT_DESTROYED)
            continue;
        (b.NameOf(r.a[0]) == "Object#1" ? scroll : potion) = r.a[0];
    }
    Fire(BSE_OBJECT_DESTROYED, potion);
    EXPECT_EQ(SaveAndResume(), LoadCalls());
    // Which item was picked up is not kept: the scroll's pick-up after the
    // resume offers the potion again instead of checking the items.
    EXPECT_EQ(FireAndCalls(BSE_OBJECT_DESTROYED, scroll),
              (Lines{"ObjectSetContextTargetable(" + b.NameOf(potion) + ", false)", Line(4315),
                     "ObjectSetContextTargetable(" + b.NameOf(potion) + ", true)"}));
}

// Potion lost is kept across a resume.
TEST_F(PrimerOp3Save, PotionLostSurvivesAResume)
{
    ToStage11();
    Fire(BSE_OBJECT_DESTROYED, m_Potion);
    Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 2);
    SaveAndResume();
    const Bytes block = SavedBlock();
    ASSERT_EQ(block.size(), 57u);
    EXPECT_EQ(block.back(), 1);
    EXPECT_EQ(block[4 + 48], 12); // the stage word: the potion's pick-up
}

} // namespace
} // namespace primer3
