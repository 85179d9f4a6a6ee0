// Primer_Op_5 from the game's side: what Setup arms (its calls are in
// journals/setup.journal), Abort, the sweep at the start, the saved block,
// and mission-host playing it to the win.
#include <cstdio>

#include "Primer5Fixture.h"

namespace p5 {
namespace {


const char* const kWaypoints[] = {
    "WP_TRANSITION_BARBARIAN_SPAWN", "WP_TRANSITION_CAMERA", "WP_TRANSITION_TOP", "WP_TRAP_AND_REST_START_SPAWN",
    "WP_TRAPS_AND_REST_ROGUE_SPAWN", "WP_TRAPS_AND_REST_ROGUE_DEST", "WP_POP_BUGBEAR_SPAWN_1",
    "WP_POP_BUGBEAR_SPAWN_2", "WP_POP_BUGBEAR_SPAWN_3", "WP_POP_BUGBEAR_FACE_1", "WP_POP_BUGBEAR_FACE_2",
    "WP_POP_BUGBEAR_FACE_3", "WP_POP_RESET_SPAWN", "WP_EXPANSION_SPAWN", "WP_EXPANSION_CAMERA", "WP_TOWN_GRID",
    "WP_DAMAGE_RESISTENCE_SORCERER", "WP_DAMAGE_RESISTENCE_BUGBEAR",
};

Lines WaypointLookups()
{
    Lines out;
    for (const char* name : kWaypoints)
        out.push_back(std::string("GetMapWaypointID(\"") + name + "\")");
    return out;
}

class PrimerOp5Setup : public Primer5 {};

// Setup's calls are in journals/setup.journal.
TEST_F(PrimerOp5Setup, ArmsOnlyTheStartTimer)
{
    b.Setup();
    // Nothing is played or created before the start timer reports.
    ASSERT_EQ(b.Pending().size(), 1u);
    EXPECT_EQ(b.Pending()[0].a[0], 0u);
}

class PrimerOp5SaveLoad : public Primer5 {};

TEST_F(PrimerOp5SaveLoad, SaveRightAfterSetupWritesVersionOneAndFourZeroWords)
{
    b.Setup();
    const Bytes expected = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(m.SaveBlock(), expected);
}

TEST_F(PrimerOp5SaveLoad, LoadKeepsTheReservedWordsAndRepeatsOnlyLookupsAndNarrator)
{
    b.Setup();
    const std::vector<unsigned char> block = {1, 0, 0, 0, 7, 0, 0, 0, 0x11, 0x22, 0x33, 0x44,
                                              0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
    Lines calls;
    ASSERT_TRUE(LoadBlock(block, &calls));
    EXPECT_THAT(calls, ElementsAreArray(LinesLike(Cat({WaypointLookups(),
                                   {"DialogueEnableSpeech()", "DialogueLoadActor(10)",
                                    "SoundEnableNarratorEvents(false)"}}))));

    // What was loaded is written back byte for byte.
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST_F(PrimerOp5SaveLoad, LoadRefusesABlockOfAnotherVersionOrCutShort)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> block;
    };
    const Case cases[] = {
        {"version 0", {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"version 2", {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"no version", {}},
        {"three words", {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
    };
    b.Setup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines calls;
        EXPECT_FALSE(LoadBlock(c.block, &calls));
        // A refused block leads to no look-ups or narrator set-up.
        EXPECT_THAT(calls, IsEmpty());
    }
}

TEST_F(PrimerOp5Setup, AbortSwitchesSavingAndDamageBackOn)
{
    PlayOpening();
    const std::size_t mark = Mark();
    b.Abort();
    EXPECT_THAT(b.Calls(mark), ElementsAreArray(LinesLike(FrameAbortCalls())));
}

// Every registration armed by Setup and the opening does something when it
// reports on its own in a fresh battle; none is meant to be quiet.
TEST(PrimerOp5Sweep, EveryRegistrationOfTheStartActs)
{
    const auto started = [] {
        auto m = SetUpBattle(PRIMER_OP_5_PLUGIN);
        m->RunTimer(0);
        return m;
    };
    EXPECT_THAT(SweepArmed(started, {}), IsEmpty());
}

// ---- mission-host plays Primer_Op_5's walkthrough to the win.

TEST(PrimerOp5Walkthrough, VictoryScriptWinsOnce)
{
    // Once: the printed journal holds one EndGame (ReachedOutcome).
    const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_5_PLUGIN, PRIMER_OP_5_WALKTHROUGHS, "victory.txt");
    EXPECT_TRUE(vtest::ReachedOutcome(r, 0, "won (cause -1 BSE_NO_EVENT)"));
}

} // namespace
} // namespace p5

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in.
TEST(PrimerOp5SecondBattle, StartsAsAFreshOne)
{
    // A new battle keeps nothing of the last one: its block is compared
    // byte for byte.
    vtest::RestartCheck check;
    check.plugin = PRIMER_OP_5_PLUGIN;
    check.walkthroughs = PRIMER_OP_5_WALKTHROUGHS;
    vtest::ExpectRestartPlaysAsFresh(check);
}

// Whatever a battle before it in the loaded plug-in left in the reserved
// words, Setup starts each as a fresh plug-in does.
TEST(PrimerOp5SecondBattle, SetupStartsEveryFieldAfresh)
{
    static const vtest::BlockLayout layout = primer::ReservedWordsLayout(4);
    primer::ExpectSetupStartsEveryFieldAfresh(PRIMER_OP_5_PLUGIN, layout);
}
