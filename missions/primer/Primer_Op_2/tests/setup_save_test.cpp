// Primer_Op_2 from the game's side: what Setup arms (its calls are in
// journals/setup.journal) and the opening, the sweep at the start, the
// saved block, and mission-host playing it to the win.
#include <fstream>
#include <iterator>

#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

class PrimerOp2Setup : public PrimerOp2 {};

TEST_F(PrimerOp2Setup, ArmsOnlyTheStartTimerAndTheOpeningBeginsThere)
{
    ASSERT_EQ(b.Pending().size(), 1u);
    EXPECT_TRUE(b.Pending()[0].timer);
    EXPECT_EQ(b.Pending()[0].a[0], 0u);
    EXPECT_NEAR(b.Pending()[0].due, 0.1, 1e-6);

    // Timer 0: the six fighters without battle gear, the screen back in
    // view, the first lines 5 s later.
    Lines expected = {"GameCameraScrollToWayPoint(WP_6_BARBARIAN_SPAWN, 0.1)"};
    for (int i = 1; i <= 6; ++i) {
        const std::string unit = "Unit#" + std::to_string(i);
        expected.push_back("UnitCreate(143, 0, " + unit + ", WP_6_BARBARIAN_SPAWN, false, true)");
        expected.push_back("UnitBattleGearRemoveBattleGear(" + unit + ", 10)");
    }
    Append(expected, {"FadeGameConsoleIn(2.5)", "FadeScreen(0, 0, 0, 0, 2.5)", Timer(3, "5")});
    EXPECT_THAT(RunTimer(0), ElementsAreArray(LinesLike(expected)));
}

// The plug-in is built without the named colours: none of their symbols is
// in the library.
TEST(PrimerOp2Build, CarriesNoColourConstants)
{
    std::ifstream in(PRIMER_OP_2_PLUGIN, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find("GetMapWaypointID"), std::string::npos); // the library's own names are there
    EXPECT_EQ(bytes.find("L_COLOR_BLACK"), std::string::npos);
    EXPECT_EQ(bytes.find("L_COLOR_GOLD"), std::string::npos);
}

// ---- Primer_Op_2's saved block: version 1 and four reserved words, written and read one field at
// a time; Load re-runs only the look-ups and the narrator.

class PrimerOp2SaveLoad : public PrimerOp2 {};

TEST_F(PrimerOp2SaveLoad, SaveAfterSetupWritesVersionOneAndFourZeroWords)
{
    EXPECT_EQ(m.SaveBlock(), WordBlock(1, {0, 0, 0, 0}));
}

TEST_F(PrimerOp2SaveLoad, LoadRestoresTheReservedWordsByteForByte)
{
    const Bytes block = WordBlock(1, {1, 0x02030405u, 0xFFFFFFFFu, 0xDEADBEEFu});
    Lines calls;
    ASSERT_TRUE(LoadBlock(block, &calls));

    // LookupWaypoints, LoadNarrator (no subtitles), narrator events off;
    // no mission type, no look-up of objects, no timer, no line.
    Lines expected = WaypointLookups();
    Append(expected, {"DialogueEnableSpeech()", "DialogueLoadActor(10)", "SoundEnableNarratorEvents(false)"});
    EXPECT_THAT(calls, ElementsAreArray(LinesLike(expected)));

    EXPECT_EQ(m.SaveBlock(), block);
}

struct RefusedBlock {
    const char* what;
    Bytes block;
};

TEST_F(PrimerOp2SaveLoad, LoadRefusesOtherVersionsAndShortBlocks)
{
    const RefusedBlock cases[] = {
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
    for (const RefusedBlock& c : cases) {
        SCOPED_TRACE(c.what);
        Lines calls;
        EXPECT_FALSE(LoadBlock(c.block, &calls));
        EXPECT_THAT(calls, IsEmpty());
    }
}

TEST_F(PrimerOp2SaveLoad, AFailedWriteOrReadFailsTheSaveOrLoad)
{
    std::string good;
    ASSERT_TRUE(m.SaveGame(0, &good));
    EXPECT_GT(m.FirstHarmlessWriteFault(), 5u) << "the first 5 writes each fail the save";
    EXPECT_GT(m.FirstHarmlessReadFault(good), 5u) << "the first 5 reads each fail the load";
    EXPECT_TRUE(m.LoadGame(good));
}

// Every registration armed by Setup and the opening does something when it
// reports on its own in a fresh battle; none is meant to be quiet.
TEST(PrimerOp2Sweep, EveryRegistrationOfTheStartActs)
{
    const auto started = [] {
        auto m = SetUpBattle(PRIMER_OP_2_PLUGIN);
        m->RunTimer(0);
        return m;
    };
    EXPECT_THAT(SweepArmed(started, {}), IsEmpty());
}

// ---- mission-host plays Primer_Op_2 to its victory: with the walkthrough, and as the simulated
// player on its own.

TEST(PrimerOp2Walkthrough, VictoryScriptWins)
{
    const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_2_PLUGIN, PRIMER_OP_2_WALKTHROUGHS, "victory.txt");
    // One ending (ReachedOutcome counts the EndGame calls).
    EXPECT_TRUE(vtest::ReachedOutcome(r, 0, "won (cause -1 BSE_NO_EVENT)"));
    // The restarted final fight is won once: one closing.
    auto count = [&r](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.output.find(text); at != std::string::npos; at = r.output.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("RegisterCountdownGameTimer(17, 3, -1)"), 1u) << r.output;
}

TEST(PrimerOp2Walkthrough, SimulatedPlayerWins)
{
    EXPECT_TRUE(vtest::ReachedOutcome(vtest::PlayMission(PRIMER_OP_2_PLUGIN), 0, "won"));
}

} // namespace
} // namespace primer2

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in.
TEST(PrimerOp2SecondBattle, StartsAsAFreshOne)
{
    // A new battle keeps nothing of the last one: its block is compared
    // byte for byte.
    vtest::RestartCheck check;
    check.plugin = PRIMER_OP_2_PLUGIN;
    check.walkthroughs = PRIMER_OP_2_WALKTHROUGHS;
    vtest::ExpectRestartPlaysAsFresh(check);
}

// Whatever a battle before it in the loaded plug-in left in the reserved
// words, Setup starts each as a fresh plug-in does.
TEST(PrimerOp2SecondBattle, SetupStartsEveryFieldAfresh)
{
    static const vtest::BlockLayout layout = primer::ReservedWordsLayout(4);
    primer::ExpectSetupStartsEveryFieldAfresh(PRIMER_OP_2_PLUGIN, layout);
}
