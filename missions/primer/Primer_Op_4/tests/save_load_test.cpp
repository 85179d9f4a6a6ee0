// Primer_Op_4's saved block: version 1, then the base-reached byte, the
// town grid, a reserved word, the stage and a reserved word (21 bytes), and
// what Load does with it.
#include <cstdio>

#include "Op4Test.h"

namespace {

using op4::Bytes;
using op4::Calls;
using op4::PutWord;

std::string TempPath(const std::string& name)
{
    return vtest::TempPath("p4", name);
}

Bytes Block(unsigned int version, unsigned char baseReached, unsigned int grid, unsigned int reserved1,
            unsigned int stage, unsigned int reserved2)
{
    Bytes b;
    PutWord(b, version);
    b.push_back(baseReached);
    PutWord(b, grid);
    PutWord(b, reserved1);
    PutWord(b, stage);
    PutWord(b, reserved2);
    return b;
}

Bytes Saved(vhost::Battle& b, const std::string& name)
{
    const std::string path = TempPath(name);
    const Bytes block = vtest::SavedBlockIgnoringSwitch(b, path);
    std::remove(path.c_str());
    return block;
}

// Loads a hand-made block into a fresh copy of the plug-in, with the host's
// state taken from `from`.
bool LoadBlock(vhost::Battle& into, const Bytes& block, std::size_t* journalFrom = nullptr)
{
    const std::string path = TempPath("hand.sav");
    const bool ok = vtest::LoadBlock(into, path, block, journalFrom);
    std::remove(path.c_str());
    return ok;
}

TEST(Primer_Op_4_SaveLoad, SaveWritesTheBlockOfTheStateReached)
{
    op4::Mission m;
    EXPECT_EQ(Saved(m.b, "setup.sav"), Block(1, 0, m.grid, 0, 0, 0)) << "right after Setup";
    m.WalkTo(9);
    EXPECT_EQ(Saved(m.b, "base.sav"), Block(1, 1, m.grid, 0, 9, 0)) << "at the base";
}

TEST(Primer_Op_4_SaveLoad, LoadRestoresTheBlockAndLooksTheMapUpAgain)
{
    op4::Mission m;
    m.WalkTo(9);
    const Bytes block = Block(1, 1, m.grid, 0xA1A2A3A4u, 9, 0x01020304u);
    std::size_t from = 0;
    ASSERT_TRUE(LoadBlock(m.b, block, &from));
    EXPECT_EQ(m.b.Calls(from), (Calls{"GetMapWaypointID(\"WP_BASE\")", "GetMapWaypointID(\"ARCHON_SPAWN\")",
                                      "GetMapWaypointID(\"ARCHON_MOVE\")", "DialogueEnableSpeech()",
                                      "DialogueLoadActor(10)", "SoundEnableNarratorEvents(false)"}));
    // The reserved words come back as they were read.
    EXPECT_EQ(Saved(m.b, "again.sav"), block);
}

// The construction report still pending at the base is told apart by the
// loaded flag alone; the loaded stage and town grid carry the lesson on.
TEST(Primer_Op_4_SaveLoad, TheLoadedFlagStageAndGridCarryTheLessonOn)
{
    {
        SCOPED_TRACE("base reached");
        op4::Mission m;
        m.WalkTo(9);
        ASSERT_TRUE(LoadBlock(m.b, Block(1, 1, m.grid, 0, 9, 0)));
        const Calls step10 = m.Report(60, 0, 8, 0);
        EXPECT_EQ(Calls(step10.begin(), step10.begin() + 2), (Calls{"EnableBuildingType(8, false)", op4::Line(5390)}));
        EXPECT_EQ(Saved(m.b, "step10.sav"), Block(1, 1, m.grid, 0, 10, 0));
    }
    {
        SCOPED_TRACE("base not reached");
        op4::Mission m;
        m.WalkTo(9);
        ASSERT_TRUE(LoadBlock(m.b, Block(1, 0, m.grid, 0, 9, 0)));
        const Calls step2 = m.Report(60, 0, 8, 0);
        EXPECT_EQ(Calls(step2.begin(), step2.begin() + 2), (Calls{"EnableBuildingType(8, false)", op4::Line(5035)}));
    }
    {
        SCOPED_TRACE("the grid of the block arms the wall trigger");
        op4::Mission m;
        m.WalkTo(15);
        const unsigned int otherGrid = m.b.Id("Nexus Grid 7");
        ASSERT_TRUE(LoadBlock(m.b, Block(1, 1, otherGrid, 0, 15, 0)));
        m.Report(119, 50, 0, 0);
        EXPECT_TRUE(m.b.FindPending(172).has_value());
        const Calls calls = m.b.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "RegisterNumTownGridWallsUpgrading(Nexus Grid 7, 3, 1)"),
                  calls.end());
    }
}

TEST(Primer_Op_4_SaveLoad, BadBlocksAreRefused)
{
    struct Case {
        Bytes block;
        const char* what;
    };
    Bytes shortBlock = Block(1, 1, 5, 0, 9, 0);
    shortBlock.resize(shortBlock.size() - 2);
    const Case cases[] = {
        {Block(0, 1, 5, 0, 9, 0), "version 0"},
        {Block(2, 1, 5, 0, 9, 0), "version 2"},
        {shortBlock, "a block cut short"},
        {Bytes{1, 0}, "half a version word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op4::Mission m;
        std::size_t from = 0;
        EXPECT_FALSE(LoadBlock(m.b, c.block, &from));
        EXPECT_TRUE(m.b.Calls(from).empty()) << "nothing is looked up or loaded";
    }
}

TEST(Primer_Op_4_SaveLoad, AFailedWriteFailsTheSave)
{
    // Six writes: the version and five fields.
    for (unsigned int k = 1; k <= 6; ++k) {
        op4::Mission m;
        const std::string path = TempPath("fail.sav");
        EXPECT_FALSE(m.b.SaveGameIgnoringSwitch(path, nullptr, k)) << "write " << k;
        EXPECT_TRUE(m.b.SaveGameIgnoringSwitch(path, nullptr, 7)) << "a seventh write never comes";
        std::remove(path.c_str());
    }
}

} // namespace
