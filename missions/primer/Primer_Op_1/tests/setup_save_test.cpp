// Primer_Op_1 from the game's side: what Setup arms (its calls are in
// journals/setup.journal), the registration sweep at the start, Skip and
// Abort, the saved block through real L_File objects, what the host answers
// for this mission, and mission-host playing it to the win.
#include "BattleScriptInterface.h"
#include "L_Vector.h"
#include "PrimerOp1Test.h"
#include "vhost/testing/BlockFile.h"

namespace primer1 {
namespace {

using vhost::Value;

// ---- Setup ------------------------------------------------------------------------

class PrimerOp1Setup : public PrimerOp1 {};

TEST_F(PrimerOp1Setup, PlaysNothingAndArmsOnlyTheStartTimer)
{
    ASSERT_EQ(b.Pending().size(), 1u);
    const vhost::Registration& start = b.Pending()[0];
    EXPECT_TRUE(start.timer);
    EXPECT_EQ(start.a[0], 1u);
    EXPECT_EQ(start.a[2], 0xFFFFFFFFu);
    EXPECT_NEAR(start.due, 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(b.GameTime(), 0.0);
    EXPECT_FALSE(b.Ended());
}

// The default Skip and Abort of the plug-in frame.
TEST_F(PrimerOp1Setup, SkipAndAbortAreTheGenericPair)
{
    const std::size_t mark = m.Mark();
    b.Skip();
    EXPECT_THAT(m.CallsSince(mark), ElementsAre("GetScriptStatus()"));
    const std::size_t mark2 = m.Mark();
    b.Abort();
    EXPECT_THAT(m.CallsSince(mark2), ElementsAreArray(FrameAbortCalls()));
}

// Every registration armed by Setup and the opening does something when it
// reports on its own in a fresh battle; none is meant to be quiet.
TEST(PrimerOp1Sweep, EveryRegistrationOfTheStartActs)
{
    const auto started = [] {
        auto m = SetUpBattle(PRIMER_OP_1_PLUGIN);
        m->RunTimer(1);
        return m;
    };
    EXPECT_THAT(SweepArmed(started, {}), IsEmpty());
}

// ---- The saved block: version 1 and five reserved words, written one field
// at a time; Load into a fresh plug-in ------------------------------------------------

class PrimerOp1SaveLoad : public PrimerOp1 {
protected:
    // Calls Save into a fresh disk file and gives back what it wrote.
    bool SaveToBytes(vhost::Battle& battle, Bytes& out)
    {
        return SaveThroughFile(battle, m.TempPath("block.sav"), out);
    }
    // A fresh copy of the plug-in, attached only.
    std::unique_ptr<vtest::Mission> Fresh()
    {
        auto fresh = std::make_unique<vtest::Mission>(PRIMER_OP_1_PLUGIN);
        EXPECT_TRUE(fresh->attached);
        return fresh;
    }
};

Lines ExpectedAfterLoad()
{
    return Cat({WaypointLookups(), {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
                                    "SoundEnableNarratorEvents(false)"}});
}

TEST_F(PrimerOp1SaveLoad, SaveAfterSetupWritesVersionOneAndFiveZeroWords)
{
    ToStep7(); // lesson state is not part of the block
    const std::size_t mark = m.Mark();
    Bytes bytes;
    ASSERT_TRUE(SaveToBytes(b, bytes));
    EXPECT_EQ(bytes, WordBlock(1, {0, 0, 0, 0, 0}));
    EXPECT_THAT(m.CallsSince(mark), IsEmpty()) << "Save asks the host nothing (no ValidateID)";
}

TEST_F(PrimerOp1SaveLoad, SaveStopsAtTheFirstFailedWrite)
{
    // One write for the version, one per word: each failing fails the save,
    // and nothing is written after it.
    EXPECT_EQ(m.FirstHarmlessWriteFault(), 7u);
}

TEST_F(PrimerOp1SaveLoad, LoadRestoresTheBlockIntoAFreshPluginAndRerunsTheLookUps)
{
    const auto fresh = Fresh();
    const Bytes block = WordBlock(1, {0x11111111u, 2, 0xFFFFFFFFu, 0x80000000u, 5});
    unsigned position = 0;
    ASSERT_TRUE(LoadThroughFile(fresh->b, block, &position));
    EXPECT_EQ(position, 24u);
    // Waypoints and the narrator again; no mission type, objects, timers or lines.
    EXPECT_THAT(fresh->CallsSince(0), ElementsAreArray(ExpectedAfterLoad()));
    EXPECT_THAT(fresh->b.Pending(), IsEmpty());
    // The reserved words now hold the block, and the next Save writes it again.
    Bytes again;
    ASSERT_TRUE(SaveToBytes(fresh->b, again));
    EXPECT_EQ(again, block);
}

struct RefusedBlock {
    const char* what;
    Bytes block;
    unsigned readTo; // how far Load may read before refusing
};

TEST_F(PrimerOp1SaveLoad, LoadRefusesOtherVersionsAndShortBlocks)
{
    Bytes shortBlock = WordBlock(1, {1, 2, 3, 4, 5});
    shortBlock.pop_back();
    const std::vector<RefusedBlock> cases = {
        {"version 0", WordBlock(0, {1, 2, 3, 4, 5}), 4},
        {"version 2", WordBlock(2, {1, 2, 3, 4, 5}), 4},
        {"version all-ones", WordBlock(0xFFFFFFFFu, {1, 2, 3, 4, 5}), 4},
        {"no version", Bytes{1, 0, 0}, 0},
        {"19 bytes of block", shortBlock, 20},
        {"no block", WordBlock(1, {}), 4},
    };
    for (const RefusedBlock& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fresh = Fresh();
        unsigned position = 0;
        EXPECT_FALSE(LoadThroughFile(fresh->b, c.block, &position));
        EXPECT_EQ(position, c.readTo);
        EXPECT_THAT(fresh->CallsSince(0), IsEmpty()) << "nothing re-run";
    }
}

TEST_F(PrimerOp1SaveLoad, AShortBlockKeepsTheWordsReadSoFar)
{
    const auto fresh = Fresh();
    Bytes block = WordBlock(1, {7, 8, 9});
    block.resize(block.size() - 2); // the third word is cut
    ASSERT_FALSE(LoadThroughFile(fresh->b, block));
    Bytes saved;
    ASSERT_TRUE(SaveToBytes(fresh->b, saved));
    EXPECT_EQ(saved, WordBlock(1, {7, 8, 0, 0, 0}));
}

// ---- What the replacement host answers for this mission: selections and the
// deselections that follow them, where a waypoint lies, and whether a unit
// lives; driven through the facade as a mission would call it ----------------------

class PrimerOp1HostBehaviours : public TrainingTest {
protected:
    PrimerOp1HostBehaviours() : TrainingTest(PRIMER_OP_1_PLUGIN, false) {}
    BattleScriptInterface* f() { return b.Facade(); }
};

TEST_F(PrimerOp1HostBehaviours, ADeselectionCanBeReportedOnlyAfterTheSelection)
{
    unsigned unit = 0xFFFFFFFFu, other = 0xFFFFFFFFu;
    f()->UnitCreate(143, 0, unit, b.Id("WP_A"), false, true);
    f()->UnitCreate(143, 0, other, b.Id("WP_A"), false, true);
    f()->RegisterUnitSelected(unit);
    EXPECT_FALSE(b.FindPending(BSE_UNIT_DESELECTED)) << "nothing to deselect before the selection";
    EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, other, 0, 0), 0u);
    EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, unit, 0, 0), 1u);
    EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, unit, 0, 0), 0u) << "one report per registration";
    EXPECT_EQ(b.Fire(BSE_UNIT_DESELECTED, other, 0, 0), 0u);
    EXPECT_EQ(b.Fire(BSE_UNIT_DESELECTED, unit, 0, 0), 1u);
    EXPECT_EQ(b.Fire(BSE_UNIT_DESELECTED, unit, 0, 0), 0u) << "deselected once until selected again";
}

TEST_F(PrimerOp1HostBehaviours, AUnitLivesUntilItsDeathIsReported)
{
    unsigned unit = 0xFFFFFFFFu, other = 0xFFFFFFFFu;
    f()->UnitCreate(143, 0, unit, b.Id("WP_A"), false, true);
    f()->UnitCreate(143, 0, other, b.Id("WP_A"), false, true);
    EXPECT_TRUE(f()->UnitIsUnitAlive(unit));
    f()->RegisterUnitKilled(unit);
    ASSERT_EQ(b.Fire(BSE_UNIT_KILLED, unit, 0, 0), 1u);
    EXPECT_FALSE(f()->UnitIsUnitAlive(unit));
    EXPECT_TRUE(f()->UnitIsUnitAlive(other));
    EXPECT_FALSE(f()->UnitIsUnitAlive(0xFFFFFFFFu)) << "no unit";
    // A test's answer still wins.
    b.AnswerFor("UnitIsUnitAlive", {Value::U(unit)}, Value::B(true));
    EXPECT_TRUE(f()->UnitIsUnitAlive(unit));
}

TEST_F(PrimerOp1HostBehaviours, AWaypointLiesAboveGroundAtItsOwnPlace)
{
    auto where = [](vhost::Battle& battle, const char* name) {
        L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_BELOW_GROUND;
        float x = -1, y = -1, z = -1;
        battle.Facade()->GetWaypoint(battle.Id(name), layer, x, y, z);
        return std::vector<float>{static_cast<float>(layer), x, y, z};
    };
    const std::vector<float> flag = where(b, "WP_RED_FLAG");
    EXPECT_EQ(flag[0], 0.0f);
    EXPECT_EQ(flag[3], 0.0f);
    EXPECT_NE(flag, where(b, "WP_DEFEND_BRIDGE"));
    EXPECT_EQ(flag, where(b, "WP_RED_FLAG")) << "the same answer every time";
    vhost::Battle other;
    other.Id("WP_SOMETHING_ELSE"); // other IDs, same name, same place
    EXPECT_EQ(where(other, "WP_RED_FLAG"), flag);
    b.DeclareAbsent("WP_NOWHERE");
    EXPECT_THAT(where(b, "WP_NOWHERE"), ElementsAre(0, 0, 0, 0));
}

// ---- mission-host plays Primer_Op_1 to its win: following the walkthrough, and
// on its own (the README's play command) -------------------------------------------

void ExpectTheWholeStoryAndTheWin(const HostRun& r)
{
    EXPECT_TRUE(ReachedOutcome(r, 0, "won (cause -1 BSE_NO_EVENT)"));
    // The story: from the first line to the last, and the end.
    for (const std::string& s : {Said(3000), Said(3075, 3500), Said(3140), Said(3205), std::string("EndGame(true, -1)")})
        EXPECT_THAT(r.output, ::testing::HasSubstr(s));
}

TEST(PrimerOp1Walkthrough, VictoryScriptWins)
{
    ExpectTheWholeStoryAndTheWin(PlayWalkthrough(PRIMER_OP_1_PLUGIN, PRIMER_OP_1_WALKTHROUGHS, "victory.txt"));
}

// The README's command: the mission by name, no script.
TEST(PrimerOp1Walkthrough, TheSimulatedPlayerWinsOnItsOwn)
{
    ExpectTheWholeStoryAndTheWin(PlayMission("Primer_Op_1"));
}

} // namespace
} // namespace primer1

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in.
TEST(PrimerOp1SecondBattle, StartsAsAFreshOne)
{
    // A new battle keeps nothing of the last one: its block is compared
    // byte for byte.
    vtest::RestartCheck check;
    check.plugin = PRIMER_OP_1_PLUGIN;
    check.walkthroughs = PRIMER_OP_1_WALKTHROUGHS;
    vtest::ExpectRestartPlaysAsFresh(check);
}

// Whatever a battle before it in the loaded plug-in left in the reserved
// words, Setup starts each as a fresh plug-in does.
TEST(PrimerOp1SecondBattle, SetupStartsEveryFieldAfresh)
{
    static const vtest::BlockLayout layout = primer::ReservedWordsLayout(5);
    primer::ExpectSetupStartsEveryFieldAfresh(PRIMER_OP_1_PLUGIN, layout);
}
