// Marshborn_Op_4: the ritual's five stages, its discovery, its breaking,
// objectives 201 and 202, and the race of a stage timer against the break.
#include "Story.h"

using namespace m4;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// Runs `stages` stages, each from its script-timer report.
void CompleteStages(Mission& m, int stages)
{
    // Each call waits for the next script-timer report and runs whichever stage timer it armed, so
    // stages advance one per loop.
    for (int i = 0; i < stages; ++i)
        m.CompleteStage();
}

// One stage of the first four: the waypoint whose reveal is stopped, the one whose reveal starts,
// and the game message id that stage shows.
struct StageCase {
    int stage;
    const char* stopped;
    const char* started;
    unsigned message;
};
// Names a failing case by its stage number alone, not by its fields.
void PrintTo(const StageCase& c, std::ostream* os)
{
    *os << "stage " << c.stage;
}

class MarshbornOp4Stage : public testing::TestWithParam<StageCase> {};

// Stage c.stage is run through its timer 7 + c.stage and checked for its cinematic, its one kill
// and the restart of the script timer.
TEST_P(MarshbornOp4Stage, KillsItsDrakeMovesTheRevealAndRestartsTheTimer)
{
    const StageCase& c = GetParam();
    Mission m;
    m.Start();
    // Completing stage - 1 stages first makes the next report arm this stage's timer; stage 1
    // completes none.
    CompleteStages(m, c.stage - 1);
    const auto drakes = m.Drakes();
    ASSERT_EQ(drakes.size(), 5u);
    const std::size_t due = m.StageDue();
    // The report itself arms the stage timer for one second, e.g. stage 3 registers timer 10.
    EXPECT_THAT(m.CallsOf(due), HasLine("RegisterCountdownGameTimer(" + std::to_string(7 + c.stage) + ", 1, -1)"));
    EXPECT_DOUBLE_EQ(m.TimerDelay(7 + static_cast<std::uint32_t>(c.stage)), 1.0);
    const Calls calls = m.TimerCalls(7 + static_cast<std::uint32_t>(c.stage));
    // Stage 2 moves to CWP_FELL_DRAKE_2, kills drakes[1], stops WP_FELL_DRAKE_02's reveal, starts
    // WP_FELL_DRAKE_03's, wakes drakes[2] and shows message 2301.
    EXPECT_THAT(calls, ContainsInOrder({
                           "CinematicFadeOutBeforeCinematic(1)",
                           "CameraMoveToCamWaypoint(\"CWP_FELL_DRAKE_" + std::to_string(c.stage) + "\", 0, true, true)",
                           "UnitKill(" + m.Name(drakes[c.stage - 1]) + ")",
                           std::string("StopRevealFogOfWarToPlayerAtWaypoint(0, ") + c.stopped + ", 20)",
                           std::string("RevealFogOfWarToPlayerAtWaypoint(0, ") + c.started + ", 20)",
                           "CinematicFadeInAfterCinematic(1, true)",
                           "UnitPlayAnimation(" + m.Name(drakes[c.stage]) + ", 74, -1, true)",
                           "AddGameMessageText(" + std::to_string(c.message) + ", -1)",
                           "TimerStartScriptTimer(300, 2171, -1)",
                           "RegisterScriptTimerCompleted(1)",
                       }));
    // Only the current stage's drake dies; the others wait for their own stages.
    EXPECT_EQ(CountMatching(calls, "UnitKill(*"), 1u);
    // Objective 94 fails only at the fifth stage, so none of these four may touch it.
    EXPECT_THAT(calls, NoLine("MissionObjectiveMarkAsFailed(94, *"));
    // Objective 201 fails at the first stage's report only.
    EXPECT_EQ(CountMatching(m.CallsSince(0), "MissionObjectiveMarkAsFailed(201, true)"), 1u);
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4Stage,
                         testing::Values(StageCase{1, "WP_FELL_DRAKE_01", "WP_FELL_DRAKE_02", 2302},
                                         StageCase{2, "WP_FELL_DRAKE_02", "WP_FELL_DRAKE_03", 2301},
                                         StageCase{3, "WP_FELL_DRAKE_03", "WP_FELL_DRAKE_04", 2298},
                                         StageCase{4, "WP_FELL_DRAKE_04", "WP_FELL_DRAKE_05", 2300}),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

// Stage 5 runs on timer 12, after four stages have completed.
TEST(MarshbornOp4Ritual, FifthStageFailsTheRitualAndLosesTheBattleThreeSecondsLater)
{
    Mission m;
    m.Start();
    CompleteStages(m, 4);
    const auto drakes = m.Drakes();
    m.StageDue();
    // Unlike stages 1 to 4, no script timer restarts, no message shows and no next reveal begins;
    // timer 14 is armed for three seconds.
    const Calls stage5 = m.TimerCalls(12);
    EXPECT_THAT(stage5, ContainsInOrder({"CameraMoveToCamWaypoint(\"CWP_FELL_DRAKE_5\", 0, true, true)",
                                         "UnitKill(" + m.Name(drakes[4]) + ")",
                                         "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FELL_DRAKE_05, 20)",
                                         "CinematicFadeInAfterCinematic(1, true)",
                                         "MissionObjectiveMarkAsFailed(94, true)",
                                         "RegisterCountdownGameTimer(14, 3, -1)"}));
    EXPECT_THAT(stage5, NoLine("TimerStartScriptTimer(*"));
    EXPECT_THAT(stage5, NoLine("AddGameMessageText(*"));
    EXPECT_THAT(stage5, NoLine("RevealFogOfWarToPlayerAtWaypoint(*"));
    // Timer 14 consists of exactly these four calls: a closing line inside a soft cinematic, then
    // a lost EndGame.
    EXPECT_THAT(m.TimerCalls(14),
                ElementsAreArray(LinesLike({"CinematicBeginSoftCinematicMode(true, true, false)",
                                            "DialoguePlayLine(10, 2020, true, 0, -1, -1, -1, true, -1, true)",
                                            "CinematicEndSoftCinematicMode()", "EndGame(false, -1)"})));
    EXPECT_TRUE(m.b.Ended());
    EXPECT_FALSE(m.b.Won());
    m.ExpectNoAnomalies();
}

TEST(MarshbornOp4Ritual, DiscoveryPausesTheTimerAroundItsCinematicAndArmsTheLeaderObjective)
{
    Mission m;
    m.Start();
    // Discovery happens before any stage, while the script timer is still counting down its first
    // 300 seconds.
    const std::size_t at = m.Discover();
    const Calls calls = m.CallsOf(at);
    EXPECT_THAT(calls, ContainsInOrder({"TimerPauseScriptTimer(true, 1)", "CinematicFadeOutBeforeCinematic(2.5)",
                                        "UnitCreate(203, 4, *, WP_RITUAL_UNIT_01, false, true)",
                                        "CameraMoveToCamWaypoint(\"CWP_RITUAL\", 0, true, true)",
                                        "UnitCreate(210, 4, *, WP_BLOOD_QUEEN_SPAWN, false, true)",
                                        "PlayerRevealLOSAtWaypoint(0, BLOOD_QUEEN_TOMB_AMBIENT, 15, true)",
                                        "CinematicFadeInAfterCinematic(2.5, true)", "TimerPauseScriptTimer(false, 1)",
                                        "RegisterAllUnitsDead(4)", "MissionObjectiveEnable(202, -1, -1, true, false)",
                                        "RegisterCountdownGameTimer(24, 60, -1)",
                                        "RegisterUnitKilled(" + m.Name(m.Leader()) + ")"}));
    // Pausing and resuming around the cinematic leaves the countdown alive, unlike the break,
    // which stops it.
    EXPECT_EQ(CountMatching(calls, "TimerStopScriptTimer(*"), 0u) << "discovery does not stop the ritual";
    // The ritual goes on: the script timer still runs out into a stage.
    m.StageDue();
    // Timer 8 being armed after the wait shows the paused countdown still produced the first
    // stage.
    EXPECT_TRUE(m.TimerArmed(8));
}

// One difficulty's ritual group: the expected type and waypoint of each created slot, their level,
// and the leader's override parameter.
struct GroupCase {
    const char* name;
    std::uint32_t difficulty;
    std::vector<std::string> units; // type at waypoint, in slot order
    unsigned level;
    // For the out-of-range difficulty 7 the test expects the Easy group with no leader override.
    int leaderSet; // -1: no override for the leader
};
void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp4RitualGroup : public testing::TestWithParam<GroupCase> {};

TEST_P(MarshbornOp4RitualGroup, FieldsItsUnitsAtTheirLevel)
{
    const GroupCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    // The creates come from the discovery's own journal entry, since the group only exists from
    // then on.
    const Calls calls = m.CallsOf(m.Discover());
    Calls made;
    // Keeps player-4 creates but drops type 210, the leader that Leader() finds, so only the
    // group's slots remain.
    for (const std::string& call : calls)
        if (vtest::LineMatches(call, "UnitCreate(*, 4, *") && !vtest::LineMatches(call, "UnitCreate(210, *"))
            made.push_back(call);
    std::vector<std::string> expected;
    for (const std::string& u : c.units)
        expected.push_back("UnitCreate(" + u + ", false, true)");
    // Slot order matters; Hard uses slots 07 and 08 where Normal uses 05 and 06.
    EXPECT_THAT(made, ElementsAreArray(LinesLike(expected)));
    EXPECT_EQ(CountMatching(calls, "UnitSetLevel(*, " + std::to_string(c.level) + ")"), c.units.size());
    // Every level call carries the case's level, so empty slots get no level call at all.
    EXPECT_EQ(CountMatching(calls, "UnitSetLevel(*"), c.units.size()) << "no level for an empty slot";
    // Every slot, empty ones too, is ordered to the trigger; the leader too.
    EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(*, WP_RITUAL_TRIGGER, true, false, false, false)"), 9u);
    // Empty slots are ordered with id -1: 4 of them on Easy, 2 on Normal and Hard.
    EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(-1, WP_RITUAL_TRIGGER, *"), 8u - c.units.size());
    // The cinematic raises exactly the slots of the level, none empty.
    EXPECT_EQ(CountMatching(calls, "UnitPlayAnimation(*, 8, -1, true)"), c.units.size());
    EXPECT_THAT(calls, NoLine("UnitPlayAnimation(-1, *"));
    const std::string leader = m.Name(m.Leader());
    // The leader gets an override only when leaderSet is not -1, e.g. 412 on Normal.
    if (c.leaderSet < 0)
        EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(" + leader + ", *"));
    else
        EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(" + leader + ", " + std::to_string(c.leaderSet) + ")"),
                  1u);
    // No other unit gets an override, so the total is 0 or 1.
    EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(*"), c.leaderSet < 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    MarshbornOp4, MarshbornOp4RitualGroup,
    testing::Values(GroupCase{"Easy", kEasy,
                              {"203, 4, *, WP_RITUAL_UNIT_01", "207, 4, *, WP_RITUAL_UNIT_02",
                               "206, 4, *, WP_RITUAL_UNIT_03", "203, 4, *, WP_RITUAL_UNIT_04"},
                              2, 230},
                    GroupCase{"Normal", kNormal,
                              {"203, 4, *, WP_RITUAL_UNIT_01", "207, 4, *, WP_RITUAL_UNIT_02",
                               "206, 4, *, WP_RITUAL_UNIT_03", "203, 4, *, WP_RITUAL_UNIT_04",
                               "206, 4, *, WP_RITUAL_UNIT_05", "207, 4, *, WP_RITUAL_UNIT_06"},
                              3, 412},
                    GroupCase{"Hard", kHard,
                              {"203, 4, *, WP_RITUAL_UNIT_01", "207, 4, *, WP_RITUAL_UNIT_02",
                               "206, 4, *, WP_RITUAL_UNIT_03", "203, 4, *, WP_RITUAL_UNIT_04",
                               "207, 4, *, WP_RITUAL_UNIT_07", "206, 4, *, WP_RITUAL_UNIT_08"},
                              4, 231},
                    GroupCase{"Seven", 7,
                              {"203, 4, *, WP_RITUAL_UNIT_01", "207, 4, *, WP_RITUAL_UNIT_02",
                               "206, 4, *, WP_RITUAL_UNIT_03", "203, 4, *, WP_RITUAL_UNIT_04"},
                              2, -1}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// The ritual broken after `stages` stages hands over 5 - stages drakes; the
// current drake's reveal is stopped after up to three stages, none after four.
class MarshbornOp4Broken : public testing::TestWithParam<int> {};

// Checks the cleansing on timer 15 and the hand-over on timer 16 after 0, 1, 3 or 4 completed
// stages.
TEST_P(MarshbornOp4Broken, HandsOverTheSurvivingDrakes)
{
    const int stages = GetParam();
    Mission m;
    m.Start();
    CompleteStages(m, stages);
    // Discovery registers the all-units-dead event for player 4, so the break would have nothing
    // to answer without it.
    m.Discover();
    // Passing false leaves timers 15 and 16 armed, so their calls can be captured one by one
    // below.
    const Calls broken = m.CallsOf(m.BreakRitual(false));
    EXPECT_THAT(broken, ContainsInOrder({"TimerStopScriptTimer(1)", "RegisterCountdownGameTimer(15, 3, -1)"}));
    const Calls cleansed = m.TimerCalls(15);
    EXPECT_THAT(cleansed, HasLine("RegisterCountdownGameTimer(16, 2, -1)"));
    EXPECT_THAT(vtest::Lines(cleansed.begin(), cleansed.end()),
                ContainsInOrder({"DecalFadeDecal(TAINTED_D_01, 1, 0)", "DecalFadeDecal(TAINTED_D_04, 1, 0)",
                                 "DecalFadeDecal(TAINTED_D_06, 1, 0)", "EffectKillEffect(TAINTED_SHADOW_01)",
                                 "EffectKillEffect(TAINTED_SHADOW_11)", "DecalFadeDecal(TAINTED_D_GLADE, 1, 0)",
                                 "ObjectStartCrossFade(GLADE_PLANT_09, 3000, 0)",
                                 "EffectEnableEffect(GLADE_MISHROOM_LIGHT_04, true)"}));
    // The D_0 pattern excludes TAINTED_D_GLADE, so it counts only the numbered decals the
    // cleansing fades.
    EXPECT_EQ(CountMatching(cleansed, "DecalFadeDecal(TAINTED_D_0*"), 3u);
    EXPECT_EQ(CountMatching(cleansed, "EffectKillEffect(*"), 12u) << "the eleven shadows and the glade's";

    const Calls stopped = m.TimerCalls(16);
    // After 3 stages, 2 drakes survive: 2 type-235 creates, 2 scene drakes at the gather point,
    // and 5 + 2 + 5 = 12 deletes.
    const std::size_t survivors = static_cast<std::size_t>(5 - stages);
    EXPECT_EQ(CountMatching(stopped, "UnitCreate(235, 0, *"), survivors);
    EXPECT_EQ(CountMatching(stopped, "UnitCreate(84, 0, *, WP_MID_CINE_DRAKE_GATHER, *"), survivors);
    EXPECT_EQ(CountMatching(stopped, "UnitDelete(*"), 5u + survivors + 5u)
        << "the five captives, the scene drakes and the five characters; the reward drakes stay";
    // With fewer than four stages done, the reveal to stop is the next drake's, e.g.
    // WP_FELL_DRAKE_02 after one stage.
    if (stages < 4) {
        EXPECT_THAT(stopped, HasLine("StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FELL_DRAKE_0" +
                                     std::to_string(stages + 1) + ", 20)"));
    } else {
        EXPECT_THAT(stopped, NoLine("StopRevealFogOfWarToPlayerAtWaypoint(*"));
    }
    EXPECT_THAT(stopped, ContainsInOrder({"CinematicFadeInAfterCinematic(1, true)",
                                          "MissionObjectiveMarkAsComplete(94, true)"}));
    // Objective 201 is failed by the first stage's report, so only a break before any stage
    // completes it.
    if (stages == 0) {
        EXPECT_THAT(stopped, HasLine("MissionObjectiveMarkAsComplete(201, true)"));
    } else {
        EXPECT_THAT(stopped, NoLine("MissionObjectiveMarkAsComplete(201, *"));
    }
    EXPECT_THAT(stopped, ContainsInOrder({"AddLoreEntry(71, true)", "AddHint(80)", "EnableUnitType(0, 235, true)"}));
    EXPECT_FALSE(m.b.Ended()) << "the bases and the building are still to come";
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4Broken, testing::Values(0, 1, 3, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "After" + std::to_string(info.param) + "Stages";
                         });

// The broken ritual stops the script timer, so the host reports no
// completion after it; the mission's own guard is reached from outside.
TEST(MarshbornOp4Ritual, ScriptTimerReportAfterTheRitualStoppedDoesNothing)
{
    Mission m;
    m.Start();
    m.Discover();
    m.BreakRitual(false);
    // The event is sent directly, bypassing the host; an empty result means the mission ignored
    // it, both after the break and after timer 16.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_SCRIPT_TIMER_COMPLETED, 1), testing::IsEmpty()) << "broken";
    m.RunTimer(15);
    m.RunTimer(16);
    EXPECT_THAT(m.CallEventOutsideHost(BSE_SCRIPT_TIMER_COMPLETED, 1), testing::IsEmpty()) << "stopped";
    // No stage timer was armed by either late report.
    EXPECT_FALSE(m.TimerArmed(8));
}

// A stage timer armed just before the group died does not run: no drake
// dies, the stopped timer is not started again, and a fifth stage does not
// fail objective 94 nor lose the battle.
class MarshbornOp4StageRace : public testing::TestWithParam<int> {};

// Runs the race at the first stage's timer (8) and at the fifth's (12).
TEST_P(MarshbornOp4StageRace, StageTimerArmedBeforeTheBreakDoesNothing)
{
    const int completed = GetParam();
    Mission m;
    m.Start();
    CompleteStages(m, completed);
    m.Discover();
    m.StageDue();
    // E.g. 4 completed stages make the fifth stage due, so the armed timer is 12.
    const std::uint32_t timer = 8 + static_cast<std::uint32_t>(completed);
    ASSERT_TRUE(m.TimerArmed(timer));
    // Player 4's group dies while the stage timer is armed but before it has run.
    m.Fire(BSE_ALL_UNITS_DEAD, 4, 0, 0);
    const Calls late = m.TimerCalls(timer);
    EXPECT_THAT(late, NoLine("UnitKill(*"));
    EXPECT_THAT(late, NoLine("TimerStartScriptTimer(*"));
    EXPECT_THAT(late, NoLine("MissionObjectiveMarkAsFailed(94, *"));
    // Timer 14 would carry the three-second defeat; with completed = 4 this shows the late fifth
    // stage did not arm it.
    EXPECT_FALSE(m.TimerArmed(14));
    m.RunTimer(15);
    const Calls stopped = m.TimerCalls(16);
    // The late stage killed nothing, so all 5 drakes survive from 0 stages and 1 drake from 4.
    EXPECT_EQ(CountMatching(stopped, "UnitCreate(235, 0, *"), static_cast<std::size_t>(5 - completed));
    EXPECT_THAT(stopped, HasLine("MissionObjectiveMarkAsComplete(94, true)"));
    EXPECT_FALSE(m.b.Ended());
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4StageRace, testing::Values(0, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Timer" + std::to_string(8 + info.param);
                         });

TEST(MarshbornOp4Ritual, LeaderKilledInTimeCompletesObjective202)
{
    Mission m;
    m.Start();
    m.Discover();
    // Killing the leader before timer 24's sixty seconds run out completes objective 202, and the
    // timer later leaves it alone.
    EXPECT_THAT(m.CallsOf(m.Kill(m.Leader())), HasLine("MissionObjectiveMarkAsComplete(202, true)"));
    EXPECT_THAT(m.TimerCalls(24), NoLine("MissionObjectiveMarkAsFailed(202, *"));
}

TEST(MarshbornOp4Ritual, LeaderKilledAfterTheMinuteLeavesObjective202Failed)
{
    Mission m;
    m.Start();
    m.Discover();
    const std::uint32_t leader = m.Leader();
    // Timer 24 running first fails 202, and the later kill does not complete it.
    EXPECT_THAT(m.TimerCalls(24), HasLine("MissionObjectiveMarkAsFailed(202, true)"));
    EXPECT_THAT(m.CallsOf(m.Kill(leader)), NoLine("MissionObjectiveMarkAsComplete(202, *"));
}

TEST(MarshbornOp4Ritual, SkippedRitualCinematicPutsTheLeaderBack)
{
    Mission m;
    m.Start();
    // The host answers that the cinematic is being skipped, which takes the skip path during
    // discovery.
    m.b.Answer("CinematicIsCinematicBeingSkipped", Value::B(true));
    const Calls calls = m.CallsOf(m.Discover());
    const std::string leader = m.Name(m.Leader());
    // On a skip the leader is placed back at its spawn and ordered to the trigger again, after its
    // first move and animation.
    EXPECT_THAT(calls, ContainsInOrder({"CinematicEnd(2.5, true)",
                                        "UnitMoveWaypoint(" + leader + ", WP_RITUAL_TRIGGER, true, false, false, false)",
                                        "UnitPlayAnimationOnce(" + leader + ", 8, -1)",
                                        "UnitSetPosition(" + leader + ", WP_BLOOD_QUEEN_SPAWN)",
                                        "UnitMoveWaypoint(" + leader + ", WP_RITUAL_TRIGGER, true, false, false, false)"}));
}

} // namespace

// ---- The host's script timer ---------------------------------------------------

namespace {

// Journal entry for script timer 1's completion event, with any trailing arguments.
constexpr const char* kScriptTimerReport = "Event(BSE_SCRIPT_TIMER_COMPLETED, 1, *";

TEST(MarshbornOp4ScriptTimer, ReportsAfterThreeHundredSecondsOfPlay)
{
    Mission m;
    m.Start();
    const double started = m.b.GameTime();
    const std::size_t at = m.AwaitScriptTimer(m.Mark(), 200);
    EXPECT_TRUE(vtest::LineMatches(m.JournalSince(at).front(), kScriptTimerReport)) << "script timer 1";
    // Start begins the 300-second countdown, so the report comes 300 seconds of game time later,
    // within 0.05.
    EXPECT_NEAR(m.b.GameTime(), started + 300.0, 0.05);
    // The first report arms the first stage's timer.
    EXPECT_TRUE(m.TimerArmed(8)) << "the first stage is due";
}

TEST(MarshbornOp4ScriptTimer, DiscoveryPausesItForTheLengthOfTheCinematic)
{
    Mission m;
    m.Start();
    const double started = m.b.GameTime();
    // Twenty seconds pass first so the discovery interrupts a running countdown.
    m.b.Advance(20.0);
    const double found = m.b.GameTime();
    m.Discover();
    // The game time that Discover itself consumed is the length of the cinematic pause.
    const double cinematic = m.b.GameTime() - found;
    // A pause of more than a second keeps the shift in the expected time clear of the 0.05
    // tolerance.
    ASSERT_GT(cinematic, 1.0);
    m.AwaitScriptTimer(m.Mark(), 200);
    // The report is delayed by exactly the paused time, e.g. 300 + 2.5 seconds.
    EXPECT_NEAR(m.b.GameTime(), started + 300.0 + cinematic, 0.05);
}

TEST(MarshbornOp4ScriptTimer, BrokenRitualStopsIt)
{
    Mission m;
    m.Start();
    m.Discover();
    m.BreakRitual();
    const std::size_t mark = m.Mark();
    // Ten minutes with no report is well past the 300-second countdown.
    m.b.AdvanceTo(m.b.GameTime() + 600.0);
    EXPECT_THAT(m.JournalSince(mark), NoLine(kScriptTimerReport));
}

TEST(MarshbornOp4ScriptTimer, KeptAcrossASavedGame)
{
    Mission m;
    m.Start();
    const double started = m.b.GameTime();
    m.b.Advance(100.0);
    // Saved after 100 seconds of play; the 200 remaining seconds must survive the load.
    m.SaveAndLoad();
    m.AwaitScriptTimer(m.Mark(), 200);
    // The report still arrives at 300 seconds from the start, so the countdown was not restarted
    // from 300 on load.
    EXPECT_NEAR(m.b.GameTime(), started + 300.0, 0.05);
}

} // namespace

namespace {

// Once the fifth stage has completed, the script timer running out runs no
// further stage: without the guard it would arm the first stage's timer
// again, kill a dead drake and count a sixth stage, past the five drakes.
TEST(MarshbornOp4Ritual, NoStageAfterTheFifth)
{
    Mission m;
    m.Start();
    // The first stage restarts the script timer, so another report is coming.
    m.CompleteStage();
    // The script timer runs again; a saved game that says the ritual is
    // complete.
    Bytes block = m.SaveBlock();
    // RitualStage is the four-byte word at offset 109; 5 marks all five stages done.
    SetWordAt(block, offset::RitualStage, 5);
    ASSERT_TRUE(m.LoadBlock(block));
    // The report now produces no calls at all, and the loop below finds no stage timer armed.
    EXPECT_THAT(m.CallsOf(m.StageDue()), testing::IsEmpty());
    for (std::uint32_t timer = 8; timer <= 12; ++timer)
        EXPECT_FALSE(m.TimerArmed(timer)) << timer;
}

// The group dying in the three seconds between the fifth stage and the end
// does not stop the lost ritual: the battle ends once, in defeat.
TEST(MarshbornOp4Ritual, GroupDyingAfterTheFifthStageDoesNotTurnTheDefeat)
{
    Mission m;
    m.Start();
    m.Discover();
    // Discovery comes first so that player 4's group exists and its death can be reported after
    // the fifth stage.
    CompleteStages(m, 5);
    // The all-dead report after the fifth stage produces no calls, so timer 15's cleansing is
    // never armed.
    EXPECT_THAT(m.CallsOf(m.Fire(BSE_ALL_UNITS_DEAD, 4, 0, 0)), testing::IsEmpty());
    EXPECT_FALSE(m.TimerArmed(15));
    // Timer 14, armed by the fifth stage, still ends the battle.
    m.RunTimer(14);
    EXPECT_TRUE(m.b.Ended());
    EXPECT_FALSE(m.b.Won());
    // Exactly one EndGame across the whole battle, and objective 94 never completes.
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
    EXPECT_THAT(m.CallsSince(0), NoLine("MissionObjectiveMarkAsComplete(94, *"));
    m.ExpectNoAnomalies();
}

} // namespace
