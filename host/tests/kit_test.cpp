// The shared test kit: the journal-line rule, the argument splitter, the
// in-order matcher and expected-journal files, checked on the host's
// fixture plug-in.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BattleScriptInterface.h"
#include "TestSupport.h"
#include "DialogueStreamNodeParams.h"
#include "L_String.h"
#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/JournalFile.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Mission.h"
#include "vhost/testing/MissionTest.h"
#include "vhost/testing/PluginStatics.h"
#include "vhost/testing/SecondBattle.h"
#include "vhost/Player.h"

namespace {

using vtest::Lines;

struct MatchCase {
    const char* line;
    const char* pattern;
    bool matches;
};
void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << '"' << c.line << "\" against \"" << c.pattern << "\"";
}

class KitLineRule : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KitLineRule, MatchesAsTheRuleSays)
{
    EXPECT_EQ(vtest::LineMatches(GetParam().line, GetParam().pattern), GetParam().matches)
        << GetParam().line << " against " << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Host, KitLineRule,
    ::testing::Values(MatchCase{"UnitCreate(1, 2, Unit#3)", "UnitCreate(1, 2, Unit#3)", true},
                      MatchCase{"UnitCreate(1, 2, Unit#3)", "UnitCreate(1, 2, Unit#4)", false},
                      MatchCase{"UnitCreate(1, 2, Unit#3)", "UnitCreate(*)", true},
                      MatchCase{"UnitCreate(1, 2, Unit#3)", "UnitCreate(1, *, Unit#3)", true},
                      MatchCase{"UnitCreate(1, 2, Unit#3)", "UnitCreate(2, *)", false},
                      MatchCase{"UnitCreate(1, 2, Unit#3)", "UnitCreate", false},
                      MatchCase{"UnitCreate(1, 2, Unit#3)", "*", true},
                      MatchCase{"A(\"x*y\")", "A(\"x*y\")", true},
                      MatchCase{"A()", "A(*)", true},
                      MatchCase{"AB(1)", "A*(1)", true},
                      MatchCase{"A(1)(1)", "A*(1)", true},
                      MatchCase{"", "", true},
                      MatchCase{"", "*", true},
                      MatchCase{"x", "", false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return "case" + std::to_string(info.index); });

TEST(HostKit, ArgumentsSplitOutsideQuotesAndVectors)
{
    EXPECT_THAT(vtest::ArgsOf("F(1, (0.25, 0.25, 0.25), \"a, \\\"b\\\" (c\", -1)"),
                ::testing::ElementsAre("1", "(0.25, 0.25, 0.25)", "\"a, \\\"b\\\" (c\"", "-1"));
    EXPECT_THAT(vtest::ArgsOf("F()"), ::testing::IsEmpty());
    EXPECT_EQ(vtest::ArgOf("F(1, 2)", 1), "2");
    EXPECT_EQ(vtest::ArgOf("F(1, 2)", 2), "");
    EXPECT_EQ(vtest::MethodOf("DialoguePlayLine(10, 3000)"), "DialoguePlayLine");
}

TEST(HostKit, InOrderMatcherWantsTheOrderAndAllowsOthersBetween)
{
    const Lines calls = {"A(1)", "B(2)", "C(3)", "A(4)"};
    EXPECT_THAT(calls, vtest::ContainsInOrder({"A(*)", "C(3)"}));
    EXPECT_THAT(calls, vtest::ContainsInOrder({"B(2)", "A(*)"}));
    EXPECT_THAT(calls, ::testing::Not(vtest::ContainsInOrder({"C(3)", "B(2)"})));
    EXPECT_THAT(calls, ::testing::Not(vtest::ContainsInOrder({"D()"})));
    EXPECT_THAT(calls, ::testing::IsSupersetOf(vtest::LinesLike({"C(*)", "A(1)"})));
    EXPECT_THAT(calls, ::testing::Contains(vtest::CallTo("B")));
}

// The battle fixture's readers of created things, results, timers and
// dialogue streams, on calls made straight to the facade.
TEST(HostKit, CreatedThingsResultsTimersAndStreamsReadFromTheJournal)
{
    using ::testing::ElementsAre;
    vtest::Mission m(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    BattleScriptInterface* f = m.b.Facade();
    unsigned int first = 0, second = 0, stream = 0;
    const unsigned int wp = f->GetMapWaypointID(L_String("WP_A"));
    f->UnitCreate(12, 2, first, wp, false, true);
    f->UnitCreate(13, 2, second, wp, false, true);
    EXPECT_NE(first, second);
    EXPECT_THAT(m.AllCreatedBy("UnitCreate(*", 2), ElementsAre(first, second));
    EXPECT_THAT(m.AllCreatedBy("UnitCreate(13, *", 2), ElementsAre(second));
    EXPECT_THAT(m.AllCreatedBy("UnitCreate(*", 2, m.Mark()), ::testing::IsEmpty());
    EXPECT_EQ(m.CreatedBy("UnitCreate(13, *", 2), second);
    EXPECT_EQ(m.Made("UnitCreate(13, *"), m.Name(second));
    EXPECT_THAT(m.AllMade("UnitCreate(*"), ElementsAre(m.Name(first), m.Name(second)));
    EXPECT_THAT(m.AllMade("UnitCreate(*", m.Mark()), ::testing::IsEmpty());
    EXPECT_EQ(m.IdOf(m.Name(first)), first);
    EXPECT_EQ(m.Name(wp), "WP_A");
    EXPECT_EQ(m.Name(vhost::kNone), "-1");

    const unsigned int sound = f->SoundPlaySound(5, 1.0f, 0.0f, -1.0f, false);
    f->SoundPlaySound(6, 1.0f, 0.0f, -1.0f, false);
    EXPECT_EQ(m.ResultOf("SoundPlaySound(5, *"), m.Name(sound));
    EXPECT_EQ(m.ResultOf("SoundPlaySound(7, *"), "");

    f->RegisterCountdownGameTimer(7, 2.5f, -1);
    EXPECT_DOUBLE_EQ(m.TimerDelay(7), 2.5);
    EXPECT_EQ(m.TimerDelay(8), -1.0);

    f->DialogueCreateMonologueStream(true, stream, false, false, false);
    f->DialogueStartDialogueStream(stream);
    const Lines started = vtest::Mission::StartedStreams(m.CallsSince(0));
    ASSERT_THAT(started, ElementsAre(m.Name(stream)));
    EXPECT_THAT(m.StreamLines(started[0]), ::testing::IsEmpty());
    EXPECT_EQ(m.StreamSpeaker(started[0]), "");
    EXPECT_EQ(m.StreamActor(started[0]), 0u);
}

// A precondition the kit cannot meet stops the test: firing what nothing
// armed, running a timer that is not armed, waiting for a report or a
// created thing that never comes.
TEST(HostKit, UnmetPreconditionsThrow)
{
    vtest::Mission m(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    m.Setup();
    EXPECT_THROW(m.Fire(BSE_UNIT_KILLED, 5), vtest::PreconditionFailed);
    EXPECT_THROW(m.FireAndCalls(BSE_UNIT_KILLED, 5), vtest::PreconditionFailed);
    EXPECT_THROW(m.RunTimer(9), vtest::PreconditionFailed);
    EXPECT_THROW(m.AwaitTag(3, 0, 2), vtest::PreconditionFailed);
    EXPECT_THROW(m.AwaitScriptTimer(0, 2), vtest::PreconditionFailed);
    EXPECT_THROW(m.CallsAfterReport("Event(BSE_UNIT_KILLED, *", 0), vtest::PreconditionFailed);
    EXPECT_THROW(m.CreatedBy("UnitCreate(*", 2), vtest::PreconditionFailed);
    EXPECT_THROW(vtest::FireArmed(m.b, BSE_UNIT_KILLED, 5, 0, 0), vtest::PreconditionFailed);
    EXPECT_THROW(vtest::CallsAfter(m.b, "Event(BSE_UNIT_KILLED, 5, 0, 0)"), vtest::PreconditionFailed);
}

// What the host reports on its own is not for a test to fire: countdown
// timers, the script timer, and a dialogue tag that no started stream
// carries; a tag a started stream carries may be fired.
TEST(HostKit, ReportsTheHostMakesItselfAreRefused)
{
    vtest::Mission m(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    m.Setup();
    BattleScriptInterface* f = m.b.Facade();
    f->RegisterCountdownGameTimer(7, 2.0f, -1);
    EXPECT_THROW(vtest::RefuseHostReport(m.b, BSE_COUNTDOWN_TIMER_EXPIRED, 7), vtest::PreconditionFailed);
    EXPECT_THROW(vtest::RefuseHostReport(m.b, BSE_SCRIPT_TIMER_COMPLETED, 1), vtest::PreconditionFailed);
    EXPECT_THROW(vtest::RefuseHostReport(m.b, BSE_DIALOGUE_LINE, 44), vtest::PreconditionFailed);
    EXPECT_NO_THROW(vtest::RefuseHostReport(m.b, BSE_UNIT_KILLED, 7));
    EXPECT_THROW(m.Fire(BSE_COUNTDOWN_TIMER_EXPIRED, 7), vtest::PreconditionFailed) << "armed, but the host's to report";
    EXPECT_THROW(vtest::FireArmed(m.b, BSE_COUNTDOWN_TIMER_EXPIRED, 7, 0, 0), vtest::PreconditionFailed);
    EXPECT_TRUE(m.TimerArmed(7)) << "a refused report consumes nothing";

    unsigned int stream = 0;
    f->DialogueCreateMonologueStream(true, stream, false, false, false);
    DialogueStreamNodeParams node;
    node.line = 10;
    node.eventTag2 = 44;
    f->DialogueAddNodeToDialogueStream(stream, node);
    EXPECT_THROW(vtest::RefuseHostReport(m.b, BSE_DIALOGUE_LINE, 44), vtest::PreconditionFailed) << "not started yet";
    f->DialogueStartDialogueStream(stream);
    EXPECT_NO_THROW(vtest::RefuseHostReport(m.b, BSE_DIALOGUE_LINE, 44));
    EXPECT_THROW(vtest::RefuseHostReport(m.b, BSE_DIALOGUE_LINE, 45), vtest::PreconditionFailed);
}

// The one way past the host's triggers reaches the plug-in's Event with
// nothing armed and after the end, journals the report, consumes nothing and
// counts as no anomaly.
TEST(HostKit, EventOutsideTheHostReachesThePluginDirectly)
{
    vtest::Mission m(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    m.Setup();
    m.b.Facade()->RegisterCountdownGameTimer(60, 5.0f, 3);
    const std::size_t mark = m.Mark();
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 60, 0, 9),
                ::testing::ElementsAre("RegisterCountdownGameTimer(61, 0, 9)", "SetScriptStatus(60)"));
    EXPECT_EQ(m.JournalSince(mark).front(), "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 60, 0, 9)");
    EXPECT_TRUE(m.TimerArmed(60)) << "nothing armed is consumed";

    m.b.Facade()->EndGame(true, BSE_COUNTDOWN_TIMER_EXPIRED);
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 71), ::testing::ElementsAre("SetScriptStatus(1001)"));
    m.ExpectNoAnomalies();
}

// Saves through the kit: a plain save resumes, and a save, load and save
// again gives the same block.
TEST(HostKit, SavesGoThroughTheKit)
{
    vtest::Mission m(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    m.Setup();
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(m.LoadGameFailingAt(path, 0));
    vtest::Bytes before, after;
    std::string error;
    EXPECT_TRUE(vtest::Mission::SaveLoadSave(m.b, m.TempPath("again.sav"), before, after, &error)) << error;
    EXPECT_EQ(before, after);
}

// The fault sweeps find the first failing write or read that does not fail
// the save or load: the fixture writes and reads three fields, so the fourth;
// below the limit only.
TEST(HostKit, FaultSweepsFindTheFirstHarmlessFault)
{
    vtest::Mission m(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    m.Setup();
    EXPECT_EQ(m.FirstHarmlessWriteFault(), 4u);
    EXPECT_EQ(m.FirstHarmlessWriteFault(3), 3u);
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(m.FirstHarmlessReadFault(path), 4u);
    EXPECT_EQ(m.FirstHarmlessReadFault(path, 2), 2u);
}

// A walkthrough's steps leave out comment and blank lines; played with a
// save, load and save after each, every step is called back.
TEST(HostKit, PlaysAWalkthroughSavingAfterEveryStep)
{
    vtest::Mission temps(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    const std::string path = temps.TempPath("walk.txt");
    std::ofstream(path) << "# the fixture waits\nwait 1\n\n   \n  # indented comment\n  wait 1\nsave\nload\nwait 1\n";
    EXPECT_THAT(vtest::WalkthroughSteps(path), ::testing::ElementsAre("wait 1", "  wait 1", "save", "load", "wait 1"));

    vhost::PlayOptions o;
    o.mission = std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX;
    o.script = path;
    o.maxTime = 5;
    const vtest::SavingPlay play = vtest::PlaySavingAfterEveryLine(o);
    // The fixture never ends: no EndGame in the printed journal.
    EXPECT_TRUE(vtest::ReachedOutcome(play, 1, "not finished within 5 s of game time"));
    EXPECT_EQ(play.steps, 5u);
}

// Words in a block are little-endian; reading or writing one that does not
// fit in the block fails the test instead of touching other memory.
TEST(HostKit, BlockWordsAreLittleEndianAndBoundChecked)
{
    static vtest::Bytes block = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    EXPECT_EQ(vtest::WordAt(block, 0), 0x04030201u);
    EXPECT_EQ(vtest::WordAt(block, 2), 0x06050403u);
    vtest::SetWordAt(block, 1, 0xA1B2C3D4u);
    EXPECT_EQ(block, (vtest::Bytes{0x01, 0xD4, 0xC3, 0xB2, 0xA1, 0x06}));
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(vtest::WordAt(block, 3), 0u), "past the block");
    EXPECT_NONFATAL_FAILURE(vtest::SetWordAt(block, 3, 0xFFFFFFFFu), "past the block");
    EXPECT_NONFATAL_FAILURE(vtest::WordAt(block, static_cast<std::size_t>(-2)), "past the block");
    EXPECT_EQ(block, (vtest::Bytes{0x01, 0xD4, 0xC3, 0xB2, 0xA1, 0x06}));
}

// Arrays of block fields are "name[i]"; a table row of one element keeps its
// bare name.
TEST(HostKit, LayoutArraysNameTheirElements)
{
    std::vector<vtest::BlockField> f;
    vtest::AddElements(f, "Level", 4, 1);
    vtest::AddElements(f, "Units", 4, 2);
    vtest::AddFlags(f, "Done", 2);
    vtest::AddWords(f, "One", 1);
    const vtest::BlockLayout layout(std::move(f));
    EXPECT_EQ(layout.Size(), 18u);
    EXPECT_EQ(layout.Offset("Units[1]"), 8u);
    EXPECT_EQ(layout.Width("Done[1]"), 1u);
    EXPECT_EQ(layout.Offset("One[0]"), 14u);
    EXPECT_THROW(layout.Offset("Level[0]"), std::out_of_range);
}

// A play reached its outcome only with the status, the outcome line, no
// warning and no complaint of mission-host.
TEST(HostKit, AnOutcomeNeedsTheStatusTheLineAndNoWarning)
{
    const std::string won = "  EndGame(true, -1)\nOutcome: won (cause -1 BSE_NO_EVENT)\n";
    EXPECT_TRUE(vtest::ReachedOutcome({0, won}, 0, "won (cause -1 BSE_NO_EVENT)"));
    EXPECT_FALSE(vtest::ReachedOutcome({1, won}, 0, "won (cause -1 BSE_NO_EVENT)"));
    EXPECT_FALSE(vtest::ReachedOutcome({0, won}, 0, "won (cause 7"));
    EXPECT_FALSE(vtest::ReachedOutcome({0, won}, 0, "won (cause -1")) << "a cause is given whole";
    EXPECT_TRUE(vtest::ReachedOutcome({0, won}, 0, "won")) << "or not at all";
    EXPECT_FALSE(vtest::ReachedOutcome({0, won}, 0, "lost"));
    EXPECT_FALSE(vtest::ReachedOutcome({0, won}, 0, "lost (cause -1 BSE_NO_EVENT)"));
    EXPECT_FALSE(vtest::ReachedOutcome({0, "Warning: EndGame called again\n" + won}, 0, "won (cause -1 BSE_NO_EVENT)"));
    EXPECT_FALSE(vtest::ReachedOutcome({0, won + "mission-host: line 3: nothing armed\n"}, 0,
                                       "won (cause -1 BSE_NO_EVENT)"));
}

// Where the play printed its journal, the check counts its EndGame calls:
// exactly one for an end, none for a play that did not finish.
TEST(HostKit, AnOutcomeNeedsExactlyOneEndGameInAPrintedJournal)
{
    const std::string start = "Playing Mission.so\n[    0.0]    EnableSaveLoad(true)\n";
    const std::string end = "[   12.5]    EndGame(true, -1)\n";
    const std::string report = "[   12.5] >> Event(BSE_UNIT_KILLED, 5, 0, 0)\n";
    const std::string won = "Outcome: won (cause -1 BSE_NO_EVENT)\n";
    const std::string cause = "won (cause -1 BSE_NO_EVENT)";
    EXPECT_TRUE(vtest::ReachedOutcome({0, start + report + end + won}, 0, cause));
    EXPECT_FALSE(vtest::ReachedOutcome({0, start + report + won}, 0, cause)) << "no EndGame printed";
    EXPECT_FALSE(vtest::ReachedOutcome({0, start + end + report + end + won}, 0, cause)) << "two, no warning";
    // Quiet, the journal is not printed and nothing is counted.
    EXPECT_TRUE(vtest::ReachedOutcome({0, "Playing Mission.so\n" + won}, 0, cause));
    const std::string open = "Outcome: not finished within 600 s of game time\n";
    EXPECT_TRUE(vtest::ReachedOutcome({1, start + report + open}, 1, "not finished within 600 s of game time"));
    EXPECT_FALSE(vtest::ReachedOutcome({1, start + end + open}, 1, "not finished within 600 s of game time"));
}

// An expected-journal file written to a temporary place.
std::string WriteJournal(vtest::Mission& m, const std::string& text)
{
    const std::string path = m.TempPath("check.journal");
    std::ofstream(path) << text;
    return path;
}

TEST(HostKit, AJournalFileChecksTheCallsSinceItsMark)
{
    vtest::Mission holder(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    const std::string good = WriteJournal(holder,
                                          "# the fixture's Setup reports its count\n"
                                          "mark\n"
                                          "setup\n"
                                          "expect calls exactly\n"
                                          "  SetScriptStatus(1)\n"
                                          "wait 5\n"
                                          "expect journal as set\n"
                                          "  SetScriptStatus(*)\n");
    vtest::CheckJournalFile(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX, good);
}

TEST(HostKit, AJournalFileCanCheckOnlyTheLinesOfAPattern)
{
    const std::string plugin = std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX;
    vtest::Mission holder(plugin);
    const std::string only = WriteJournal(holder, "mark\nsetup\nexpect calls as set of SetScript*\n  SetScriptStatus(1)\n"
                                                  "expect calls exactly of Nothing*\n");
    vtest::CheckJournalFile(plugin, only);
    const std::string wrong = WriteJournal(holder, "mark\nsetup\nexpect calls as set of SetScript*\n  SetScriptStatus(3)\n");
    EXPECT_NONFATAL_FAILURE(vtest::CheckJournalFile(plugin, wrong), "SetScriptStatus(3)");
}

// Several patterns between '|': the lines matching any of them, in the
// journal's order.
TEST(HostKit, AJournalFileCanCheckTheLinesOfSeveralPatterns)
{
    const std::string plugin = std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_Sound" VELQUOR_PLUGIN_SUFFIX;
    vtest::Mission holder(plugin);
    const std::string both = WriteJournal(holder, "mark\nsetup\nexpect calls exactly of EnableSaveLoad* | RegisterUnitKilled*\n"
                                                  "  EnableSaveLoad(true)\n  RegisterUnitKilled(200)\n");
    vtest::CheckJournalFile(plugin, both);
    // The second pattern's line is checked too, and where it stands.
    const std::string firstOnly =
        WriteJournal(holder, "mark\nsetup\nexpect calls exactly of EnableSaveLoad*|RegisterUnitKilled*\n  EnableSaveLoad(true)\n");
    EXPECT_NONFATAL_FAILURE(vtest::CheckJournalFile(plugin, firstOnly), "RegisterUnitKilled(200)");
    const std::string swapped = WriteJournal(holder, "mark\nsetup\nexpect calls exactly of EnableSaveLoad* | RegisterUnitKilled*\n"
                                                     "  RegisterUnitKilled(200)\n  EnableSaveLoad(true)\n");
    EXPECT_NONFATAL_FAILURE(vtest::CheckJournalFile(plugin, swapped), "RegisterUnitKilled(200)");
    static std::string empty, fixture;
    empty = WriteJournal(holder, "setup\nexpect calls exactly of EnableSaveLoad* |\n");
    fixture = plugin;
    EXPECT_FATAL_FAILURE(vtest::CheckJournalFile(fixture, empty), "an empty pattern");
}

// A walkthrough file beside the journal, played as mission-host plays it:
// its lines (comments and all) until the battle ends, nothing after.
TEST(HostKit, AJournalFilePlaysAWalkthroughBesideIt)
{
    const std::string plugin = std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_Sound" VELQUOR_PLUGIN_SUFFIX;
    vtest::Mission holder(plugin);
    const std::string walk = holder.TempPath("walk.txt");
    std::ofstream(walk) << "# selecting 100 begins a cinematic\nBSE_UNIT_SELECTED 100   # begins\n\nsave\nload\n"
                           "BSE_UNIT_KILLED 200\nBSE_UNIT_SELECTED 100\n";
    const std::string name = walk.substr(walk.find_last_of('/') + 1);
    const std::string good = WriteJournal(holder, "setup\nmark\nwalkthrough " + name +
                                                      "\nexpect calls exactly of Cinematic* | EndGame*\n"
                                                      "  CinematicBegin(1, true)\n  EndGame(false, *)\n");
    vtest::CheckJournalFile(plugin, good);
    // A line of the walkthrough that does not run names the walkthrough's line.
    static std::string bad, missing, fixture;
    fixture = plugin;
    const std::string badWalk = holder.TempPath("bad.txt");
    std::ofstream(badWalk) << "wait 1\nBSE_UNIT_KILLED 5\n";
    bad = WriteJournal(holder, "setup\nwalkthrough " + badWalk.substr(badWalk.find_last_of('/') + 1) + "\n");
    EXPECT_FATAL_FAILURE(vtest::CheckJournalFile(fixture, bad), "bad.txt:2");
    missing = WriteJournal(holder, "setup\nwalkthrough no-such-walkthrough.txt\n");
    EXPECT_FATAL_FAILURE(vtest::CheckJournalFile(fixture, missing), "cannot read");
}

// After its last line the timers play on, as in mission-host: the fixture's
// reminder reports again and again.
TEST(HostKit, AJournalFileWalkthroughPlaysOnOnItsTimers)
{
    const std::string plugin = std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_Sound" VELQUOR_PLUGIN_SUFFIX;
    vtest::Mission holder(plugin);
    const std::string walk = holder.TempPath("short.txt");
    std::ofstream(walk) << "wait 1\n";
    const std::string journal =
        WriteJournal(holder, "setup\nmark\nwalkthrough " + walk + "\nexpect journal in order of Event(*\n" +
                                 std::string(3, ' ') + "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 1, *)\n" +
                                 "   Event(BSE_COUNTDOWN_TIMER_EXPIRED, 1, *)\n");
    vtest::CheckJournalFile(plugin, journal);
}

TEST(HostKit, AJournalFileThatDiffersFails)
{
    vtest::Mission holder(std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX);
    const std::string plugin = std::string(VELQUOR_TEST_PLUGIN_DIR) + "/Fixture_A" VELQUOR_PLUGIN_SUFFIX;
    const std::string wrongValue = WriteJournal(holder, "setup\nexpect calls exactly\n  SetScriptStatus(2)\n");
    EXPECT_NONFATAL_FAILURE(vtest::CheckJournalFile(plugin, wrongValue), "SetScriptStatus(2)");
    const std::string extraLine =
        WriteJournal(holder, "setup\nexpect calls exactly\n  SetScriptStatus(1)\n  SetScriptStatus(1)\n");
    EXPECT_NONFATAL_FAILURE(vtest::CheckJournalFile(plugin, extraLine), "SetScriptStatus(1)");
    static std::string unarmed, fixture;
    unarmed = WriteJournal(holder, "setup\nBSE_UNIT_KILLED 5\n");
    fixture = plugin;
    EXPECT_FATAL_FAILURE(vtest::CheckJournalFile(fixture, unarmed), "armed nothing");
}

// The restart check on the small fixture mission: the sound one passes; one
// whose Setup keeps a count (saved), a cinematic mode (not saved) or a unit
// no call shows (not saved) from the last battle in the loaded plug-in is
// found, by its block, its journal or its statics; a walkthrough that stops
// before its last line, and a random first battle that goes wrong, fail it.
struct RestartCase {
    const char* name;
    const char* fixture;
    std::vector<const char*> found; // what each failure must say, all of them
    // A walkthrough more beside win.txt and lose.txt: its name and text.
    const char* extraName = nullptr;
    const char* extraText = nullptr;
    std::vector<const char*> absent = {}; // what no failure may say
    bool byStatics = false;               // found by the statics alone, which Linux reads
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class HostKitRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(HostKitRestart, FindsWhatABattleLeavesForTheNext)
{
    if (GetParam().byStatics && !vtest::PluginStatics::Supported())
        GTEST_SKIP() << "the plug-in's statics are read on Linux only";
    const std::string dir = ::testing::TempDir() + "restart-walkthroughs-" + GetParam().name;
    std::filesystem::create_directories(dir);
    // Six selections win, with the cinematic begun by unit 100 still on at
    // the walkthrough's half; the other loses at once.
    std::ofstream(dir + "/win.txt") << "BSE_UNIT_SELECTED 100\nBSE_UNIT_SELECTED 101\nBSE_UNIT_SELECTED 101\n"
                                       "BSE_UNIT_SELECTED 100\nBSE_UNIT_SELECTED 101\nBSE_UNIT_SELECTED 101\n";
    std::ofstream(dir + "/lose.txt") << "BSE_UNIT_SELECTED 101\nBSE_UNIT_KILLED 200\n";
    if (GetParam().extraName)
        std::ofstream(dir + "/" + GetParam().extraName) << GetParam().extraText;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        vtest::ExpectRestartPlaysAsFresh({vtest::FixturePath(GetParam().fixture), dir, nullptr, {}});
    }
    std::filesystem::remove_all(dir);
    if (GetParam().found.empty()) {
        for (int i = 0; i < results.size(); ++i)
            ADD_FAILURE() << results.GetTestPartResult(i).message();
        return;
    }
    ASSERT_GT(results.size(), 0) << "the check let " << GetParam().name << " through";
    for (const char* expected : GetParam().found) {
        bool said = false;
        for (int i = 0; i < results.size(); ++i)
            said = said || std::string(results.GetTestPartResult(i).message()).find(expected) != std::string::npos;
        EXPECT_TRUE(said) << "no failure says \"" << expected << "\"; the first: "
                          << results.GetTestPartResult(0).message();
    }
    for (const char* unexpected : GetParam().absent)
        for (int i = 0; i < results.size(); ++i)
            EXPECT_EQ(std::string(results.GetTestPartResult(i).message()).find(unexpected), std::string::npos)
                << results.GetTestPartResult(i).message();
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostKitRestart,
    ::testing::Values(
        RestartCase{"Sound", "Fixture_Sound", {}},
        RestartCase{"KeepsSelections",
                    "Fixture_KeepsSelections",
                    {"the block saved right after Setup in a second battle at easy after a first along "
                     "win.txt played to its line 3 of 6",
                     "byte 4: 3, fresh 0", "along win.txt: won (cause "}},
        RestartCase{"KeepsCinematic",
                    "Fixture_KeepsCinematic",
                    {"a second battle at easy after a first along win.txt played to its line 3 of 6, "
                     "along win.txt",
                     "fresh:  CinematicBegin(1, true)"}},
        RestartCase{"KeepsLastSelected",
                    "Fixture_KeepsLastSelected",
                    {"the plug-in's statics right after Setup in a second battle at easy after a first along "
                     "win.txt played to its line 3 of 6",
                     "g_LastSelected: 101, fresh 0"},
                    nullptr,
                    nullptr,
                    {},
                    true},
        // A line the mission armed nothing for, and a line after the end.
        RestartCase{"WalkthroughReportsWhatNothingArmed",
                    "Fixture_Sound",
                    {"stops.txt at easy stops at its line 2 of 3 (BSE_UNIT_KILLED 300): "},
                    "stops.txt",
                    "BSE_UNIT_SELECTED 100\nBSE_UNIT_KILLED 300\nBSE_UNIT_SELECTED 100\n"},
        RestartCase{"WalkthroughGoesOnAfterTheEnd",
                    "Fixture_Sound",
                    {"ends.txt at normal stops at its line 2 of 2 (BSE_UNIT_SELECTED 100): the battle has ended "
                     "(lost"},
                    "ends.txt",
                    "BSE_UNIT_KILLED 200\nBSE_UNIT_SELECTED 100\n"},
        // Written for normal alone, it is not played at easy or hard.
        RestartCase{"WalkthroughNamesItsDifficulties",
                    "Fixture_Sound",
                    {"ends.txt at normal stops at its line 2 of 2"},
                    "ends.txt",
                    "difficulties normal\nBSE_UNIT_KILLED 200\nBSE_UNIT_SELECTED 100\n",
                    {"ends.txt at easy", "ends.txt at hard"}},
        RestartCase{"RandomFirstBattleEndsTwice",
                    "Fixture_LosesTwice",
                    {"the first battle at easy along the host's random play from seed 3 went wrong: anomaly: EndGame "
                     "called again"}}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

} // namespace
