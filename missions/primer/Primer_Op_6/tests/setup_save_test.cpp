// Primer_Op_6 from the game's side: what Setup arms (its calls are in
// journals/setup.journal), Abort, the sweep at the start, the saved block,
// and mission-host playing it to the win.
#include <cstdio>

#include "Op6Test.h"

namespace {

using namespace primer;

using op6::Calls;

// Setup arms only the start timer (its calls are in journals/setup.journal).
TEST(PrimerOp6Setup, ArmsOnlyTheStartTimer)
{
    op6::Mission m;
    ASSERT_EQ(m.b.Pending().size(), 1u);
    EXPECT_TRUE(m.b.FindPending(0, 1u, {}, 0xFFFFFFFFu).has_value());
}

TEST(PrimerOp6Setup, AbortSwitchesSavingAndDamageBackOn)
{
    op6::Mission m;
    m.WalkToQuestGiven();
    const std::size_t from = m.b.JournalSize();
    m.b.Abort();
    EXPECT_THAT(m.b.Calls(from), ElementsAreArray(LinesLike(vtest::FrameAbortCalls())));
}

// ---- Primer_Op_6's saved block: version 1 and five reserved words, and what Load does with it.

using op6::Bytes;
using op6::Calls;

Bytes Block(unsigned int version, const std::vector<unsigned int>& words)
{
    return vtest::WordBlock(version, words);
}

TEST(PrimerOp6SaveLoad, SaveWritesVersionOneAndFiveReservedWords)
{
    op6::Mission m;
    EXPECT_EQ(m.SaveBlock(), Block(1, {0, 0, 0, 0, 0})) << "right after Setup";
    m.WalkToGuardMet();
    EXPECT_EQ(m.SaveBlock(), Block(1, {0, 0, 0, 0, 0})) << "the lesson is not in the block";
}

TEST(PrimerOp6SaveLoad, LoadReadsTheWordsAndLoadsTheMapAndBothSpeakers)
{
    op6::Mission m;
    const Bytes block = Block(1, {11, 0xFFFFFFFFu, 33, 0x80000000u, 55});
    const std::size_t from = m.Mark();
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_THAT(m.CallsSince(from), ElementsAreArray(LinesLike(op6::Cat({op6::WaypointLookups(),
                        {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
                         "DialogueLoadActor(52)", "SoundEnableNarratorEvents(false)"}}))));
    EXPECT_EQ(m.SaveBlock(), block) << "the words read are written again";
}

TEST(PrimerOp6SaveLoad, BadBlocksAreRefused)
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
        const std::size_t from = m.Mark();
        EXPECT_FALSE(m.LoadBlock(c.block));
        EXPECT_THAT(m.CallsSince(from), IsEmpty());
    }
}

// Every registration armed by Setup and the opening does something when it
// reports on its own in a fresh battle, but one.
TEST(PrimerOp6Sweep, EveryRegistrationOfTheStartActsButTheEarlyQuestItem)
{
    const auto started = [] {
        auto m = SetUpBattle(PRIMER_OP_6_PLUGIN);
        m->RunTimer(1);
        return m;
    };
    const std::vector<std::string> quiet = {
        // The quest item picked up before the guards are dead only marks it
        // gained (no call, nothing armed): the guards' deaths finish the step.
        "Event(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 172, *)",
    };
    EXPECT_THAT(SweepArmed(started, quiet), IsEmpty());
}

// ---- mission-host plays Primer_Op_6 to its win: from the walkthrough and on its own.

TEST(PrimerOp6Walkthrough, VictoryScriptWins)
{
    const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_6_PLUGIN, PRIMER_OP_6_WALKTHROUGHS, "victory.txt");
    // No warning at all: mission-host lets no timer report after the end.
    EXPECT_TRUE(vtest::ReachedOutcome(r, 0, "won (cause -1 BSE_NO_EVENT)"));
}

TEST(PrimerOp6Walkthrough, TheSimulatedPlayerWinsToo)
{
    EXPECT_TRUE(vtest::ReachedOutcome(vtest::PlayMission(PRIMER_OP_6_PLUGIN), 0, "won (cause -1 BSE_NO_EVENT)"));
}

} // namespace

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in.
TEST(PrimerOp6SecondBattle, StartsAsAFreshOne)
{
    // A new battle keeps nothing of the last one: its block is compared
    // byte for byte.
    vtest::RestartCheck check;
    check.plugin = PRIMER_OP_6_PLUGIN;
    check.walkthroughs = PRIMER_OP_6_WALKTHROUGHS;
    vtest::ExpectRestartPlaysAsFresh(check);
}

// Whatever a battle before it in the loaded plug-in left in the reserved
// words, Setup starts each as a fresh plug-in does.
TEST(PrimerOp6SecondBattle, SetupStartsEveryFieldAfresh)
{
    static const vtest::BlockLayout layout = primer::ReservedWordsLayout(5);
    primer::ExpectSetupStartsEveryFieldAfresh(PRIMER_OP_6_PLUGIN, layout);
}
