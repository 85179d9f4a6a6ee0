// Primer_Op_4 from the game's side: what Setup arms (its calls are in
// journals/setup.journal), the next key and Abort, the sweep at the start,
// the saved block, and mission-host playing it to the win.
#include <cstdio>

#include "Op4Test.h"

namespace {

using namespace primer;

// Setup arms only the start timer: the opening runs on its report.
TEST(PrimerOp4Setup, ArmsOnlyTheStartTimer)
{
    op4::Mission m;
    EXPECT_FALSE(m.b.Ended());
    ASSERT_EQ(m.b.Pending().size(), 1u);
    EXPECT_TRUE(m.b.FindPending(0, 0u, {}, 0xFFFFFFFFu).has_value());
    EXPECT_FLOAT_EQ(static_cast<float>(*m.b.NextTimerDue()), 0.1f);
}

TEST(PrimerOp4Setup, TheNextKeyReportChangesNothing)
{
    op4::Mission m;
    m.Opening();
    const std::size_t pending = m.b.Pending().size();
    EXPECT_THAT(m.FireAndCalls(BSE_HOST_EVENT_137, 0, 0, 0), IsEmpty());
    EXPECT_EQ(m.b.Pending().size(), pending);
}

TEST(PrimerOp4Setup, AbortSwitchesSavingAndDamageBackOn)
{
    op4::Mission m;
    m.WalkTo(5);
    const std::size_t from = m.b.JournalSize();
    m.b.Abort();
    EXPECT_THAT(m.b.Calls(from), ElementsAreArray(LinesLike(vtest::FrameAbortCalls())));
}

// ---- Primer_Op_4's saved block: version 1, then the base-reached byte, the town grid, a reserved
// word, the stage and a reserved word (21 bytes), and what Load does with it.

using op4::Bytes;
using op4::Calls;
using op4::PutWord;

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

TEST(PrimerOp4SaveLoad, SaveWritesTheBlockOfTheStateReached)
{
    op4::Mission m;
    EXPECT_EQ(m.SaveBlock(), Block(1, 0, m.grid, 0, 0, 0)) << "right after Setup";
    m.WalkTo(9);
    const std::size_t mark = m.Mark();
    EXPECT_EQ(m.SaveBlock(), Block(1, 1, m.grid, 0, 9, 0)) << "at the base";
    EXPECT_THAT(m.CallsSince(mark), IsEmpty()) << "the town grid is written as it is (no ValidateID)";
}

TEST(PrimerOp4SaveLoad, LoadRestoresTheBlockAndLooksTheMapUpAgain)
{
    op4::Mission m;
    m.WalkTo(9);
    const Bytes block = Block(1, 1, m.grid, 0xA1A2A3A4u, 9, 0x01020304u);
    const std::size_t from = m.Mark();
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_THAT(m.CallsSince(from), ElementsAreArray(LinesLike({"GetMapWaypointID(\"WP_BASE\")", "GetMapWaypointID(\"ARCHON_SPAWN\")",
                                      "GetMapWaypointID(\"ARCHON_MOVE\")", "DialogueEnableSpeech()",
                                      "DialogueLoadActor(10)", "SoundEnableNarratorEvents(false)"})));
    // The reserved words come back as they were read.
    EXPECT_EQ(m.SaveBlock(), block);
}

// The construction report still pending at the base is told apart by the
// loaded flag alone; the loaded stage and town grid carry the lesson on.
TEST(PrimerOp4SaveLoad, TheLoadedFlagStageAndGridCarryTheLessonOn)
{
    {
        SCOPED_TRACE("base reached");
        op4::Mission m;
        m.WalkTo(9);
        ASSERT_TRUE(m.LoadBlock(Block(1, 1, m.grid, 0, 9, 0)));
        const Calls step10 = m.Report(60, 0, 8, 0);
        EXPECT_THAT(Calls(step10.begin(), step10.begin() + 2), ElementsAreArray(LinesLike({"EnableBuildingType(8, false)", op4::Said(5390)})));
        EXPECT_EQ(m.SaveBlock(), Block(1, 1, m.grid, 0, 10, 0));
    }
    {
        SCOPED_TRACE("base not reached");
        op4::Mission m;
        m.WalkTo(9);
        ASSERT_TRUE(m.LoadBlock(Block(1, 0, m.grid, 0, 9, 0)));
        const Calls step2 = m.Report(60, 0, 8, 0);
        EXPECT_THAT(Calls(step2.begin(), step2.begin() + 2), ElementsAreArray(LinesLike({"EnableBuildingType(8, false)", op4::Said(5035)})));
    }
    {
        SCOPED_TRACE("the grid of the block arms the wall trigger");
        op4::Mission m;
        m.WalkTo(15);
        const unsigned int otherGrid = m.b.Id("Nexus Grid 7");
        ASSERT_TRUE(m.LoadBlock(Block(1, 1, otherGrid, 0, 15, 0)));
        m.Report(119, 50, 0, 0);
        EXPECT_TRUE(m.b.FindPending(172).has_value());
        EXPECT_THAT(m.b.Calls(), Contains("RegisterNumTownGridWallsUpgrading(Nexus Grid 7, 3, 1)"));
    }
}

TEST(PrimerOp4SaveLoad, BadBlocksAreRefused)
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
        const std::size_t from = m.Mark();
        EXPECT_FALSE(m.LoadBlock(c.block));
        EXPECT_THAT(m.CallsSince(from), IsEmpty()) << "nothing is looked up or loaded";
    }
}

TEST(PrimerOp4SaveLoad, AFailedWriteFailsTheSave)
{
    // Six writes: the version and five fields; a seventh never comes.
    op4::Mission m;
    EXPECT_EQ(m.FirstHarmlessWriteFault(), 7u);
}

// Every registration armed by Setup and the opening does something when it
// reports on its own in a fresh battle, but the next key: Setup arms it and
// no handler acts on its report.
TEST(PrimerOp4Sweep, EveryRegistrationOfTheStartActsButTheNextKey)
{
    const auto started = [] {
        auto m = SetUpBattle(PRIMER_OP_4_PLUGIN);
        m->RunTimer(0);
        return m;
    };
    EXPECT_THAT(SweepArmed(started, {"Event(BSE_HOST_EVENT_137, *)"}), IsEmpty());
}

// ---- mission-host plays Primer_Op_4 to its win: from the walkthrough and on its own.

TEST(PrimerOp4Walkthrough, VictoryScriptWins)
{
    const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_4_PLUGIN, PRIMER_OP_4_WALKTHROUGHS, "victory.txt");
    EXPECT_TRUE(vtest::ReachedOutcome(r, 0, "won (cause 172 BSE_NUM_TOWN_GRID_WALLS_UPGRADING)"));
}

TEST(PrimerOp4Walkthrough, TheSimulatedPlayerWinsToo)
{
    EXPECT_TRUE(vtest::ReachedOutcome(vtest::PlayMission(PRIMER_OP_4_PLUGIN), 0,
                                      "won (cause 172 BSE_NUM_TOWN_GRID_WALLS_UPGRADING)"));
}

} // namespace

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in.
TEST(PrimerOp4SecondBattle, StartsAsAFreshOne)
{
    // A new battle keeps nothing of the last one: its block is compared
    // byte for byte.
    vtest::RestartCheck check;
    check.plugin = PRIMER_OP_4_PLUGIN;
    check.walkthroughs = PRIMER_OP_4_WALKTHROUGHS;
    vtest::ExpectRestartPlaysAsFresh(check);
}

// Whatever a battle before it in the loaded plug-in left in the block's
// fields (the IDs, the stage, the flag), Setup starts each as a fresh
// plug-in does.
TEST(PrimerOp4SecondBattle, SetupStartsEveryFieldAfresh)
{
    primer::ExpectSetupStartsEveryFieldAfresh(PRIMER_OP_4_PLUGIN, op4::Layout());
}
