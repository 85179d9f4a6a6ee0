// Primer_Op_6's saved block: version 1 and five reserved words, and what
// Load does with it.
#include <unistd.h>

#include <cstdio>

#include "Op6Test.h"

namespace {

using Bytes = std::vector<unsigned char>;
using op6::Calls;

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "p6_" + std::to_string(getpid()) + "_" + name;
}

Bytes Block(unsigned int version, std::vector<unsigned int> words)
{
    Bytes b;
    words.insert(words.begin(), version);
    for (unsigned int w : words)
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<unsigned char>(w >> (8 * k)));
    return b;
}

Bytes Saved(vhost::Battle& b)
{
    const std::string path = TempPath("saved.sav");
    std::string error;
    EXPECT_TRUE(b.SaveGame(path, &error)) << error;
    Bytes block;
    EXPECT_TRUE(vhost::Battle::ReadSavedBlock(path, block));
    std::remove(path.c_str());
    return block;
}

bool LoadBlock(vhost::Battle& into, const Bytes& block, std::size_t& journalFrom)
{
    const std::string path = TempPath("hand.sav");
    EXPECT_TRUE(into.WriteGameWithBlock(path, block));
    journalFrom = into.JournalSize();
    const bool ok = into.LoadGame(path);
    std::remove(path.c_str());
    return ok;
}

TEST(Primer_Op_6_SaveLoad, SaveWritesVersionOneAndFiveReservedWords)
{
    op6::Mission m;
    EXPECT_EQ(Saved(m.b), Block(1, {0, 0, 0, 0, 0})) << "right after Setup";
    m.WalkToGuardMet();
    EXPECT_EQ(Saved(m.b), Block(1, {0, 0, 0, 0, 0})) << "the lesson is not in the block";
}

TEST(Primer_Op_6_SaveLoad, LoadReadsTheWordsAndLoadsTheMapAndBothSpeakers)
{
    op6::Mission m;
    const Bytes block = Block(1, {11, 0xFFFFFFFFu, 33, 0x80000000u, 55});
    std::size_t from = 0;
    ASSERT_TRUE(LoadBlock(m.b, block, from));
    EXPECT_EQ(m.b.Calls(from),
              (Calls{"GetMapWaypointID(\"WP_GAME_CAMERA\")", "GetMapWaypointID(\"WP_LADY_M\")",
                     "GetMapWaypointID(\"WP_VIM\")", "GetMapWaypointID(\"WP_UNDERWORLD_ENTRY\")",
                     "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_1\")", "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_2\")",
                     "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_3\")", "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_4\")",
                     "DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
                     "DialogueLoadActor(52)", "SoundEnableNarratorEvents(false)"}));
    EXPECT_EQ(Saved(m.b), block) << "the words read are written again";
}

TEST(Primer_Op_6_SaveLoad, BadBlocksAreRefused)
{
    struct Case {
        Bytes block;
        const char* what;
    };
    Bytes shortBlock = Block(1, {1, 2, 3, 4, 5});
    shortBlock.pop_back();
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
        EXPECT_TRUE(m.b.Calls(from).empty());
    }
}

} // namespace
