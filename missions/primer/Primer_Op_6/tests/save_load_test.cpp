// Primer_Op_6's saved block: version 1 and five reserved words, and what
// Load does with it.
#include <cstdio>

#include "Op6Test.h"

namespace {

using op6::Bytes;
using op6::Calls;

// Both helpers below build their file paths here, each under the "p6" tag with a name of its own.
std::string TempPath(const std::string& name)
{
    return vtest::TempPath("p6", name);
}

// The version word comes first, then the words in order, so Block(1, {0, 0, 0, 0, 0}) is exactly
// what a fresh save is expected to write.
Bytes Block(unsigned int version, const std::vector<unsigned int>& words)
{
    return vtest::WordBlock(version, words);
}

// The file is removed after the block is read back, so each call starts from the same path with
// nothing left over.
Bytes Saved(vhost::Battle& b)
{
    const std::string path = TempPath("saved.sav");
    const Bytes block = vtest::SavedBlockIgnoringSwitch(b, path);
    std::remove(path.c_str());
    return block;
}

// journalFrom is set to where the load began in the journal, so a test compares only the calls the
// load itself made.
bool LoadBlock(vhost::Battle& into, const Bytes& block, std::size_t& journalFrom)
{
    const std::string path = TempPath("hand.sav");
    const bool ok = vtest::LoadBlock(into, path, block, &journalFrom);
    std::remove(path.c_str());
    return ok;
}

TEST(Primer_Op_6_SaveLoad, SaveWritesVersionOneAndFiveReservedWords)
{
    op6::Mission m;
    EXPECT_EQ(Saved(m.b), Block(1, {0, 0, 0, 0, 0})) << "right after Setup";
    // Walking on changes nothing in the block, because only Save writes the reserved words and
    // only Load reads them.
    m.WalkToGuardMet();
    EXPECT_EQ(Saved(m.b), Block(1, {0, 0, 0, 0, 0})) << "the lesson is not in the block";
}

TEST(Primer_Op_6_SaveLoad, LoadReadsTheWordsAndLoadsTheMapAndBothSpeakers)
{
    op6::Mission m;
    // The words mix small values, all ones and the top bit alone, so a round trip that lost or
    // changed bits would show.
    const Bytes block = Block(1, {11, 0xFFFFFFFFu, 33, 0x80000000u, 55});
    std::size_t from = 0;
    ASSERT_TRUE(LoadBlock(m.b, block, from));
    // A load re-runs only TrainingAfterLoad: the waypoint look-ups, the narrator with subtitles
    // and actors 10 and 52, then narrator events off. There are no object look-ups, no
    // EnableSaveLoad and no timer.
    EXPECT_EQ(m.b.Calls(from),
              op6::Cat({op6::WaypointLookups(),
                        {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
                         "DialogueLoadActor(52)", "SoundEnableNarratorEvents(false)"}}));
    EXPECT_EQ(Saved(m.b), block) << "the words read are written again";
}

TEST(Primer_Op_6_SaveLoad, BadBlocksAreRefused)
{
    struct Case {
        Bytes block;
        const char* what;
    };
    // Dropping the last byte leaves the fifth word one byte short, so the read of the final field
    // fails.
    Bytes shortBlock = Block(1, {1, 2, 3, 4, 5});
    shortBlock.pop_back();
    // Versions 0 and 2 lie on either side of 1, the only version TrainingLoad accepts, and it
    // checks this before any word is read.
    const Case cases[] = {
        {Block(0, {1, 2, 3, 4, 5}), "version 0"},
        {Block(2, {1, 2, 3, 4, 5}), "version 2"},
        {shortBlock, "a block cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op6::Mission m;
        std::size_t from = 0;
        EXPECT_FALSE(LoadBlock(m.b, c.block, from));
        // A refused block makes no calls, because TrainingLoad returns before TrainingAfterLoad
        // when the reader fails.
        EXPECT_TRUE(m.b.Calls(from).empty());
    }
}

} // namespace
