// Marshborn_Op_2: the minotaurs, the necromancer, the vampires, the ambush
// and the surveyors, the marked places and the gathering quest, the staged
// encounter, the income, the invasion and the two ends of the battle.
#include "Story.h"

#include "L_Random.h"

#include <functional>
#include <set>

using namespace m2;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// The report of a registration on `a1` with the values it was armed with.
std::size_t FireArmed(Mission& m, int code, std::uint32_t a1)
{
    // The report is fired with the three values the mission itself registered for it, so a
    // threshold or waypoint the mission chose reaches its handler unchanged, and the test needs no
    // copy of it.
    const auto reg = m.b.FindPending(code, a1);
    // When the mission has registered nothing for this report on `a1`, the test records a
    // non-fatal failure and returns npos as the journal index, so the step fails but later steps
    // still run.
    if (!reg)
        return ADD_FAILURE() << "nothing armed for code " << code, npos;
    // The report goes through the host's dispatch with the unit and the first three armed values.
    return m.Fire(code, reg->a[0], reg->a[1], reg->a[2]);
}

// ---- Minotaurs ------------------------------------------------------------------------

// One report for minotaur 1, 2 or 3 and what it must do.
enum class Report { Near, Hurt, Touched, Animation, Arrived, PathDone };

// One report sent to a minotaur and the exact calls its handler must make, in order. An empty list
// means the handler may still change its saved state but must make no call.
struct MinotaurStep {
    Report report;
    std::vector<std::string> calls; // "" entries never; empty: no call
};

// The steps of a case run in order on a single mission, so each step sees the state the steps
// before it left. For example, "FirstArrivesAndGuards" only makes its Touched step silent because
// Arrived came first.
struct MinotaurCase {
    const char* name;
    // Must be 1, 2 or 3: it indexes the trigger and radius tables in the test and is passed to
    // Minotaur() to find the unit.
    int minotaur;
    std::vector<MinotaurStep> steps;
};

// Gives gtest the case's name for failure messages and test names, instead of a dump of the
// struct's bytes.
void PrintTo(const MinotaurCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameterised fixture: one test instance for each row of the minotaur table.
class MarshbornOp2Minotaur : public testing::TestWithParam<MinotaurCase> {};

// Each step's report is produced as the host would produce it, and the journal entries of that
// report alone are compared with the step's calls.
TEST_P(MarshbornOp2Minotaur, ReactsToEachReport)
{
    // The case is owned by the static table, so the reference stays valid for the whole test.
    const MinotaurCase& c = GetParam();
    // A fresh mission for each case, so state from another case never leaks into this one.
    Mission m;
    m.Start();
    // The minotaur's unit is looked up once; every later report and registration lookup uses this
    // same handle.
    const std::uint32_t unit = m.U(Minotaur(c.minotaur));
    // Index 0 holds no minotaur, so the numbers 1 to 3 index the table directly. Minotaur 1 is
    // reached at its spawn point; minotaurs 2 and 3 are reached at their own triggers.
    const char* trigger[] = {"", "WP_MINOTAUR_DRAGGING_BODY_SPAWN_1", "WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER",
                             "WP_MINOTAUR_DRAGGING_BODY_3_TRIGGER"};
    // Each radius pairs with the trigger of the same index: minotaur 1 is reported at 16,
    // minotaurs 2 and 3 at 10.
    const std::uint32_t radius[] = {0, 16, 10, 10};
    // The loop does not stop at a failed step, because EXPECT failures are non-fatal; only a fatal
    // ASSERT in the Arrived case ends the test.
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const MinotaurStep& s = c.steps[i];
        // Failures are labelled with the step index, because the same kind of report can appear in
        // several steps of one case.
        SCOPED_TRACE("step " + std::to_string(i));
        // Every case of the switch assigns `at`, so the value of npos only survives when FireArmed
        // finds nothing armed.
        std::size_t at = npos;
        switch (s.report) {
        // Near does not depend on a registration: the host's player-near report names the
        // minotaur's trigger and radius from the tables above.
        case Report::Near: at = m.PlayerNear(trigger[c.minotaur], radius[c.minotaur]); break;
        // Hurt, Touched and Animation go through FireArmed, so a step fails if the mission has not
        // registered that report on this unit by then. For example, Animation in
        // "FirstHurtBeforeSeen" only works because the Hurt step registered an animation-complete
        // report.
        case Report::Hurt: at = FireArmed(m, BSE_UNIT_HEALTH_BELOW_PERCENTAGE, unit); break;
        case Report::Touched: at = FireArmed(m, BSE_UNIT_NEAR_PLAYER_UNIT, unit); break;
        case Report::Animation: at = FireArmed(m, BSE_ANIMATION_COMPLETE, unit); break;
        // Arrived reads the watched waypoint from the pending registration instead of naming it,
        // so the test follows whatever path end the Near step armed.
        case Report::Arrived: {
            const auto reg = m.b.FindPending(BSE_UNIT_NEAR_WAYPOINT, unit);
            // ASSERT ends the whole test here: if no path end is watched, firing a waypoint report
            // would carry nothing to check.
            ASSERT_TRUE(reg.has_value()) << "its path end is watched";
            // The second armed value is the waypoint; for example, minotaur 1 armed
            // WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER with radius 3, and that waypoint is what gets
            // reported.
            at = m.Fire(BSE_UNIT_NEAR_WAYPOINT, unit, reg->a[1]);
            break;
        }
        // A finished script path is fired with no registration lookup, because the host sends it
        // without one being armed.
        case Report::PathDone: at = m.Fire(BSE_UNIT_FINISHED_SCRIPT_PATH, unit); break;
        }
        // ElementsAreArray demands exactly these calls in exactly this order, so an extra call, a
        // missing call or a swapped call all fail the step.
        EXPECT_THAT(m.CallsOf(at), ElementsAreArray(LinesLike(s.calls)));
    }
}

// The journal names of minotaurs 1 and 3, as the expected lines below spell them out.
const std::string M1 = "Unit#6", M3 = "Unit#8";

// In these cases Touched, Hurt and PathDone all start the same sequence: two interactability
// toggles and animation 72. Only the ending differs. After a Touched or Hurt report the minotaur
// waits for the animation, then changes to player 2 and attacks. After Arrived or PathDone it
// changes side at once and guards its waypoint. Minotaur 1 arms its animation report with 18 and
// minotaur 3 with -1. Minotaur 2 makes no call for any report.
const MinotaurCase kMinotaurCases[] = {
    {"FirstSeenAlarmedHostile", 1,
     {{Report::Near,
       {"UnitFollowScriptPath(Unit#6, \"UP_MIN_1\", 71, false, false, -1)",
        "RegisterUnitNearWaypoint(Unit#6, WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER, 3)"}},
      {Report::Touched,
       {"UnitSetNonInteractable(Unit#6, true)", "UnitSetNonInteractable(Unit#6, false)",
        "UnitPlayAnimationOnce(Unit#6, 72, -1)", "RegisterAnimationComplete(Unit#6, 18)"}},
      {Report::Animation, {"UnitChangePlayer(Unit#6, 2)", "UnitAttackPlayerUnit(Unit#6, 0, false)"}},
      // Done: the last reports only set its state word.
      {Report::Hurt, {}},
      {Report::Arrived, {}}}},
    {"FirstHurtBeforeSeen", 1,
     {{Report::Hurt,
       {"UnitSetNonInteractable(Unit#6, true)", "UnitSetNonInteractable(Unit#6, false)",
        "UnitPlayAnimationOnce(Unit#6, 72, -1)", "RegisterAnimationComplete(Unit#6, 18)"}},
      {Report::Animation, {"UnitChangePlayer(Unit#6, 2)", "UnitAttackPlayerUnit(Unit#6, 0, false)"}}}},
    {"FirstArrivesAndGuards", 1,
     {{Report::Near,
       {"UnitFollowScriptPath(Unit#6, \"UP_MIN_1\", 71, false, false, -1)",
        "RegisterUnitNearWaypoint(Unit#6, WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER, 3)"}},
      {Report::Arrived,
       {"UnitSetNonInteractable(Unit#6, true)", "UnitSetNonInteractable(Unit#6, false)",
        "UnitPlayAnimationOnce(Unit#6, 72, -1)", "UnitChangePlayer(Unit#6, 2)",
        "UnitGuardWaypoint(Unit#6, WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER, false, false)"}},
      {Report::Touched, {}}}},
    {"ThirdAnyAnimationTurnsIt", 3,
     {{Report::Touched,
       {"UnitSetNonInteractable(Unit#8, true)", "UnitSetNonInteractable(Unit#8, false)",
        "UnitPlayAnimationOnce(Unit#8, 72, -1)", "RegisterAnimationComplete(Unit#8, -1)"}},
      {Report::Animation, {"UnitChangePlayer(Unit#8, 2)", "UnitAttackPlayerUnit(Unit#8, 0, false)"}}}},
    // The host reports the end of a script path on its own.
    {"ThirdFinishesItsPath", 3,
     {{Report::Near,
       {"UnitFollowScriptPath(Unit#8, \"UP_MIN_3\", 71, false, false, -1)",
        "RegisterUnitNearWaypoint(Unit#8, WP_MINOTAUR_CORPSE_DRAGGING_DESTINATION, 5)"}},
      {Report::PathDone,
       {"UnitSetNonInteractable(Unit#8, true)", "UnitSetNonInteractable(Unit#8, false)",
        "UnitPlayAnimationOnce(Unit#8, 72, -1)", "UnitChangePlayer(Unit#8, 2)",
        "UnitGuardWaypoint(Unit#8, WP_MINOTAUR_CORPSE_DRAGGING_DESTINATION, false, false)"}}}},
    {"SecondOnlyNotes", 2, {{Report::Near, {}}, {Report::Touched, {}}, {Report::PathDone, {}}}},
};

// The test names come from the case names, so each case shows up as its own named test.
INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2Minotaur, testing::ValuesIn(kMinotaurCases),
                         [](const testing::TestParamInfo<MinotaurCase>& info) { return std::string(info.param.name); });

// ---- Necromancer and vampires ------------------------------------------------------------------

TEST(MarshbornOp2Necromancer, MonologueSummonsAndObjectiveOnlyOnceHandedOut)
{
    // Both orders run on separate fresh missions, so the objective state of one pass never reaches
    // the other.
    for (bool objectiveFirst : {true, false}) {
        // The trace names the pass, because the two passes share every assertion.
        SCOPED_TRACE(objectiveFirst ? "objective handed out" : "killed before the objective");
        Mission m;
        m.Start();
        // Only in the first pass is the report of timer 3 awaited, so that the objective is handed
        // out before the necromancer is met.
        if (objectiveFirst)
            m.AwaitReport(vtest::TimerReportLine(3), m.Mark());
        // Reaching the necromancer at radius 20 must start exactly one dialogue stream, whose
        // lines are 11000 and 11005 in that order.
        const std::size_t near = m.PlayerNear("WP_NECROMANCER_SPAWN", 20);
        const auto started = vtest::Mission::StartedStreams(m.CallsOf(near));
        // This is an ASSERT inside the loop, so a failure here ends the whole test and skips the
        // second pass.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_THAT(m.StreamLines(started[0]), ElementsAreArray({11000u, 11005u}));
        // The summons wait for the stream's tag 80: the calls made when that tag is reached must
        // create exactly four units of type 32 for player 2, at summon waypoints.
        EXPECT_EQ(CountMatching(m.CallsOf(m.AwaitTag(80, near)), "UnitCreate(32, 2, *, WP_NECROMANCER_SUMMON_*"), 4u);
        // The same death is checked in both passes: objective 107 is completed only when it was
        // handed out beforehand, and is not marked in any other way.
        const Calls death = m.CallsOf(m.Kill(m.U(Necromancer())));
        if (objectiveFirst) {
            EXPECT_THAT(death, HasLine("MissionObjectiveMarkAsComplete(107, true)"));
        } else {
            EXPECT_THAT(death, NoLine("MissionObjectiveMarkAsComplete(107, *"));
        }
    }
}

// The three jumping vampires come at 0, 2 and 5 seconds: the first is made at once, timer 13
// follows after 2 s and timer 14 after 3 s more. Advancing 6 s therefore passes both timers.
TEST(MarshbornOp2Vampires, JumpersAtZeroTwoAndFiveSecondsOnlyTheFirstDrops)
{
    Mission m;
    m.Start();
    const double t0 = m.b.GameTime();
    // The mark is taken before the trigger, so the first vampire, which is made during the
    // trigger's own report, is included.
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_FALLING_VAMPIRES_TRIGGER", 5);
    // Advancing game time lets the host expire timers 13 and 14 on its own, so the spawns chained
    // through them appear without RunTimer.
    m.b.Advance(6);
    const Calls calls = m.CallsSince(mark);
    // ContainsInOrder lets other calls fall between the listed ones; only the relative order of
    // the listed calls is checked.
    EXPECT_THAT(calls, ContainsInOrder({
                           "UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_JUMPING_VAMPIRES_SPAWN_1, 22, (1.5, 1.5, 1.5), false, true)",
                           "UnitSetOverrideParameters(*, 404)", "UnitSetObjectDrop(*, 5)",
                           "RegisterCountdownGameTimer(13, 2, -1)",
                           "UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_JUMPING_VAMPIRES_SPAWN_2, *",
                           "RegisterCountdownGameTimer(14, 3, -1)",
                           "UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_JUMPING_VAMPIRES_SPAWN_3, *",
                       }));
    // Of the three vampires, only the first one gets a drop: exactly one drop call may appear in
    // the whole window.
    EXPECT_EQ(CountMatching(calls, "UnitSetObjectDrop(*"), 1u);
    (void)t0;
}

// Each timer of the swarm and the stasis device in the order they run out,
// with the seconds since the trigger and exactly what it does: the device's
// open and close animations play once, each creature is shown before it
// changes sides.
TEST(MarshbornOp2Vampires, SwarmAndStasisReleaseOnTime)
{
    // All five swarm and device timers are armed by the trigger itself; the others are armed later
    // by the timers that run out before them.
    Mission m;
    m.Start();
    // The radius passed is 8, the radius this trigger is reported with.
    m.PlayerNear("WP_VAMPIRE_SWARM_TRIGGER", 8);
    struct Due {
        std::uint32_t timer;
        double delay;
    };
    // Delays are measured from the trigger. Timers 29 and 33 open the device twice, at 6.5 s and
    // at 10.5 s.
    for (const Due& d : {Due{26, 0.5}, Due{27, 1.5}, Due{28, 2.5}, Due{29, 6.5}, Due{33, 10.5}})
        EXPECT_NEAR(m.TimerDelay(d.timer), d.delay, 1e-3) << d.timer;
    const std::string swarm = "UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_VAMPIRE_SWARM_SPAWN_";
    struct Step {
        std::uint32_t timer;
        double at;
        std::vector<std::string> calls;
    };
    // The times follow from the chained delays. For example, timer 29 at 6.5 s arms timer 30 (0.25
    // s) and timer 32 (3.333 s), which gives 6.75 s and 9.833 s. Timer 30 then arms timer 31 for
    // 2.5 s more, which gives 9.25 s. Timer 33 repeats the same chain for Unit#21 starting from
    // 10.5 s.
    const Step steps[] = {
        {26, 0.5, {swarm + "1, 22, (1.5, 1.5, 1.5), false, true)", "UnitSetOverrideParameters(*, 404)"}},
        {27, 1.5, {swarm + "2, 22, (1.5, 1.5, 1.5), false, true)", "UnitSetOverrideParameters(*, 404)"}},
        {28, 2.5, {swarm + "3, 22, (1.5, 1.5, 1.5), false, true)", "UnitSetOverrideParameters(*, 404)"}},
        {29, 6.5,
         {"ObjectPlayAnimation(STASIS_CENTER, 72, -1, false)", "RegisterCountdownGameTimer(30, 0.25, -1)",
          "RegisterCountdownGameTimer(32, 3.333, -1)"}},
        {30, 6.75,
         {"UnitHide(Unit#20, false, false)", "UnitPlayAnimationOnce(Unit#20, 9, -1)",
          "RegisterCountdownGameTimer(31, 2.5, -1)"}},
        {31, 9.25, {"UnitChangePlayer(Unit#20, 1)"}},
        {32, 9.833, {"ObjectPlayAnimation(STASIS_CENTER, 73, -1, false)"}},
        {33, 10.5,
         {"ObjectPlayAnimation(STASIS_CENTER, 74, -1, false)", "RegisterCountdownGameTimer(34, 0.25, -1)",
          "RegisterCountdownGameTimer(36, 3.333, -1)"}},
        {34, 10.75,
         {"UnitHide(Unit#21, false, false)", "UnitPlayAnimationOnce(Unit#21, 10, -1)",
          "RegisterCountdownGameTimer(35, 2.5, -1)"}},
        {35, 13.25, {"UnitChangePlayer(Unit#21, 1)"}},
        {36, 13.833, {"ObjectPlayAnimation(STASIS_CENTER, 75, -1, false)"}},
    };
    // Time is counted from just after the trigger, the same point the armed delays were checked
    // against.
    const double start = m.b.GameTime();
    // The steps are listed in the order their timers expire, so running each one moves game time
    // forward to its own expiry and never backwards.
    for (const Step& s : steps) {
        const Calls calls = m.CallsOf(m.RunTimer(s.timer));
        EXPECT_THAT(calls, ElementsAreArray(LinesLike(s.calls))) << "timer " << s.timer;
        // The tolerance is 1e-2 because the delays of 3.333 s make the expected sums such as 9.833
        // inexact.
        EXPECT_NEAR(m.b.GameTime() - start, s.at, 1e-2) << "timer " << s.timer;
    }
}

// ---- The player-near table: the first row that matches wins ----------------------------------

TEST(MarshbornOp2PlayerNear, AmbushHintOnceThenEachGroupOnItsOwnReport)
{
    // The warning and the attacks share one saved state across several ambush groups, so this test
    // drives them on a single mission in order.
    Mission m;
    m.Start();
    // The first radius-10 report near any ambush waypoint warns once, with hint 82.
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_ROGUE_AMBUSH_2_SPAWN_1", 10)), ElementsAreArray(LinesLike({"AddHint(82)"})));
    // After the warning, a radius-10 report at a different group's waypoint makes no call at all.
    EXPECT_TRUE(m.CallsOf(m.PlayerNear("WP_ROGUE_AMBUSH_3_SPAWN_2", 10)).empty()) << "warned: falls through";
    // A radius-5 report sets on the group that waits at that waypoint: Unit#15 and Unit#16 for
    // group 2, and Unit#17 to Unit#19 for group 3.
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_ROGUE_AMBUSH_2_SPAWN_2", 5)),
                ElementsAreArray(LinesLike({"UnitAttackPlayerUnit(Unit#15, 0, false)", "UnitAttackPlayerUnit(Unit#16, 0, false)"})));
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_ROGUE_AMBUSH_3_SPAWN_1", 5)),
                ElementsAreArray(LinesLike({"UnitAttackPlayerUnit(Unit#17, 0, false)", "UnitAttackPlayerUnit(Unit#18, 0, false)",
                                            "UnitAttackPlayerUnit(Unit#19, 0, false)"})));
    // The last report's group and the warning are saved in their own words,
    // the reserved words beside them left 0.
    const Bytes block = m.SaveBlock();
    // The saved words lie 4 bytes apart starting at offset 190. The stage word holds 3 after group
    // 3's report, and the warned word holds 1.
    EXPECT_EQ(WordAt(block, 190), 0u) << "reserved word";
    EXPECT_EQ(WordAt(block, 194), 3u) << "AmbushStage";
    EXPECT_EQ(WordAt(block, 198), 0u) << "reserved word";
    EXPECT_EQ(WordAt(block, 202), 1u) << "AmbushWarned";
    // A group's radius-5 report at its second waypoint attacks again.
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_ROGUE_AMBUSH_2_SPAWN_1", 5)),
                ElementsAreArray(LinesLike({"UnitAttackPlayerUnit(Unit#15, 0, false)", "UnitAttackPlayerUnit(Unit#16, 0, false)"})));
}

// Each of the seven ambush waypoints the player-near handler looks a report
// up in, the first and the last of them too: its radius-10 report warns
// with hint 82, its radius-5 report sets on the group that waits there.
struct AmbushPlaceCase {
    const char* name;
    const char* waypoint;
    int firstAmbusher;
    int lastAmbusher;
};
void PrintTo(const AmbushPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp2AmbushPlace : public testing::TestWithParam<AmbushPlaceCase> {};

TEST_P(MarshbornOp2AmbushPlace, WarnsThenSetsItsGroupOn)
{
    const AmbushPlaceCase& c = GetParam();
    Mission m;
    m.Start();
    // Each case starts a fresh mission, so its first radius-10 report is always the one that
    // warns.
    EXPECT_THAT(m.CallsOf(m.PlayerNear(c.waypoint, 10)), ElementsAreArray(LinesLike({"AddHint(82)"})));
    std::vector<std::string> attacks;
    // The expected attacks follow ambusher order, from firstAmbusher through lastAmbusher
    // inclusive. For example, group 3 gives Ambusher(4), Ambusher(5) and Ambusher(6).
    for (int i = c.firstAmbusher; i <= c.lastAmbusher; ++i)
        attacks.push_back("UnitAttackPlayerUnit(" + Ambusher(i) + ", 0, false)");
    // ElementsAreArray also checks that no unit of another group is sent to attack.
    EXPECT_THAT(m.CallsOf(m.PlayerNear(c.waypoint, 5)), ElementsAreArray(LinesLike(attacks)));
}

// The rows cover both waypoints of groups 1 and 2 in part, and group 3's second and last
// waypoints. The ambusher ranges are 0–1, 2–3 and 4–6.
INSTANTIATE_TEST_SUITE_P(
    MarshbornOp2, MarshbornOp2AmbushPlace,
    testing::Values(AmbushPlaceCase{"Group1First", "WP_ROGUE_AMBUSH_1_SPAWN_1", 0, 1},
                    AmbushPlaceCase{"Group1Second", "WP_ROGUE_AMBUSH_1_SPAWN_2", 0, 1},
                    AmbushPlaceCase{"Group2First", "WP_ROGUE_AMBUSH_2_SPAWN_1", 2, 3},
                    AmbushPlaceCase{"Group3Second", "WP_ROGUE_AMBUSH_3_SPAWN_2", 4, 6},
                    AmbushPlaceCase{"Group3Last", "WP_ROGUE_AMBUSH_3_SPAWN_3", 4, 6}),
    [](const testing::TestParamInfo<AmbushPlaceCase>& info) { return std::string(info.param.name); });

// Minotaur 1's path end shares its name with minotaur 2's trigger: the
// trigger's row comes first, so the report only sets minotaur 2's state.
TEST(MarshbornOp2PlayerNear, SharedNameGoesToTheFirstRow)
{
    Mission m;
    m.Start();
    // The shared waypoint reported at radius 10 makes no call at all, because it matches minotaur
    // 2's row before minotaur 1's.
    EXPECT_TRUE(m.CallsOf(m.PlayerNear("WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER", 10)).empty());
    // Minotaur 2's state word goes to 0, while minotaur 1's word keeps kNone, the value it had
    // before.
    EXPECT_EQ(WordAt(m.SaveBlock(), 83), 0u) << "Minotaur2State";
    EXPECT_EQ(WordAt(m.SaveBlock(), 74), kNone) << "Minotaur1State untouched";
}

// ---- Surveyors -------------------------------------------------------------------------

TEST(MarshbornOp2Surveyors, WestScenePlantsThenTheRaiderDecidesWhoJoins)
{
    // The west scene runs as a chain of timers: 69 after 1.5 s, then 71 after 1 s, then 73 after
    // 1.5 s. Timer 73 makes the raider, and 75 after 3.5 s kills it.
    Mission m;
    m.Start();
    const std::size_t near = m.PlayerNear("WP_SURVEYOR_TALK_WEST", 10);
    // The scene first enables building type 7 and unit type 225, then starts the dialogue and
    // sends Unit#30 to plant.
    EXPECT_THAT(m.CallsOf(near), ContainsInOrder({"EnableBuildingType(7, true)", "EnableUnitType(225, true)",
                                                  "DialogueStartDialogueStream(*)",
                                                  "UnitMoveWaypoint(Unit#30, WP_SEEDS_PLANT_WEST, true, false, false, true)",
                                                  "RegisterCountdownGameTimer(69, 1.5, -1)"}));
    EXPECT_THAT(m.CallsOf(m.RunTimer(69)), ElementsAreArray(LinesLike({
                                               "UnitBattleGearActivateTargetLocation(Unit#30, 91, WP_SEEDS_PLANT_WEST, true, false, true)",
                                               "RegisterCountdownGameTimer(71, 1, -1)"})));
    EXPECT_THAT(m.CallsOf(m.RunTimer(71)), ElementsAreArray(LinesLike({
                                               "UnitMoveWaypoint(Unit#30, WP_SURVEYOR_SEEDS_WEST, true, false, false, true)",
                                               "RegisterCountdownGameTimer(73, 1.5, -1)"})));
    const std::size_t raid = m.RunTimer(73);
    // Made gives the name the host returned for the raider created in this report, so the expected
    // lines below can name the unit that was actually made.
    const std::string raider = m.Made("UnitCreate(143, 7, *", raid);
    // Timer 75 is armed with the raider as its third value, and its death is registered. The same
    // unit is therefore both the target of the kill and the source of the death report.
    EXPECT_THAT(m.CallsOf(raid), ElementsAreArray(LinesLike({
                                     "UnitFaceWaypoint(Unit#30, WP_SEEDS_PLANT_WEST, true, false)",
                                     "UnitCreate(143, 7, " + raider + ", WP_BARBARIAN_SPAWN_WEST, false, true)",
                                     "UnitSetLevel(" + raider + ", 2)",
                                     "UnitMoveWaypoint(" + raider + ", WP_BARBARIAN_DEATH_WEST, true, false, false, true)",
                                     "RegisterCountdownGameTimer(75, 3.5, " + raider + ")",
                                     "RegisterUnitKilled(" + raider + ")"})));
    // The timer plays an effect at the planting place and then kills the raider itself.
    EXPECT_THAT(m.CallsOf(m.RunTimer(75)), ElementsAreArray(LinesLike({"EffectPlayWayPoint(861, WP_SEEDS_PLANT_WEST, 0, *)",
                                                                       "UnitKill(" + raider + ")"})));
    // The raider's death decides who joins. The west pair, Unit#29 and Unit#30, go to player 0;
    // the north pair guards their own waypoints; and the alliance between player 6 and players 1,
    // 4 and 5 is switched off both ways.
    EXPECT_THAT(m.CallsOf(m.Kill(raider)),
                ElementsAreArray(LinesLike({"UnitChangePlayer(Unit#29, 0)", "UnitChangePlayer(Unit#30, 0)",
                                            "UnitGuardWaypoint(Unit#31, WP_SURVEYOR_TALK_NORTH, false, false)",
                                            "UnitGuardWaypoint(Unit#32, WP_SURVEYOR_SEEDS_NORTH, false, false)",
                                            "SetAllianceOff(6, 1)", "SetAllianceOff(1, 6)", "SetAllianceOff(6, 4)",
                                            "SetAllianceOff(4, 6)", "SetAllianceOff(6, 5)", "SetAllianceOff(5, 6)"})));
    // The other pair, reached later, joins at once.
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_SURVEYOR_TALK_NORTH", 10)),
                ElementsAreArray(LinesLike({"EnableBuildingType(7, true)", "EnableUnitType(225, true)",
                                            "UnitChangePlayer(Unit#32, 0)", "UnitChangePlayer(Unit#31, 0)"})));
}

TEST(MarshbornOp2Surveyors, NorthFirstReportsItsTagAtTheFirstLine)
{
    Mission m;
    m.Start();
    // Here the north pair is reached first, with no west scene before it.
    const std::size_t near = m.PlayerNear("WP_SURVEYOR_TALK_NORTH", 10);
    const auto started = vtest::Mission::StartedStreams(m.CallsOf(near));
    ASSERT_EQ(started.size(), 1u);
    // The stream's three lines all carry tag 77. AwaitTag(77) below waits for its first occurrence
    // only.
    EXPECT_THAT(m.StreamTags(started[0]), ElementsAreArray({77u, 77u, 77u}));
    const std::size_t tag = m.AwaitTag(77, near);
    // At tag 77 the AI manager is enabled and timer 78 is armed for 2 s. When timer 78 runs, it
    // adds lore 57 and hints 120 and 122.
    EXPECT_THAT(m.CallsOf(tag), ElementsAreArray(LinesLike({"RegisterCountdownGameTimer(78, 2, -1)", "EnableAIManager(true)"})));
    EXPECT_THAT(m.CallsOf(m.RunTimer(78)), ElementsAreArray(LinesLike({"AddLoreEntry(57, true)", "AddHint(120)", "AddHint(122)"})));
    // Three more seconds let the host run whatever the scene armed, after which the north surveyor
    // Unit#32 has planted at its own place.
    m.b.Advance(3);
    EXPECT_THAT(m.CallsSince(near), HasLine("UnitBattleGearActivateTargetLocation(Unit#32, 91, WP_SEEDS_PLANT_NORTH, *"));
}

// ---- Marked places and the gathering quest -------------------------------------------------

struct ItemReport {
    // One of the three item reports G, N or L, aliased below.
    int code;
    // The pickup item type: 0, 1, 2 or 15 in these cases.
    std::uint32_t type;
    // The third value; for an N report it is the number held of the type, which is 2 in every row.
    std::uint32_t a3;
};

// A sequence of item reports on a fresh mission, and the count and flags saved after all of them.
struct GatherCase {
    const char* name;
    std::vector<ItemReport> reports;
    std::uint32_t count; // GatheringCount at the end
    // Item0Lost, Item0Pair, Item2Lost, Item2Pair, Item15Lost, Item15Pair at the end.
    std::vector<std::uint32_t> items;
};

void PrintTo(const GatherCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp2Gathering : public testing::TestWithParam<GatherCase> {};

TEST_P(MarshbornOp2Gathering, CountsPairsLostAndRegainedItems)
{
    const GatherCase& c = GetParam();
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    // Each report is fired with 0 as its first value, then the type and the third value. No
    // registration lookup is made.
    for (const ItemReport& r : c.reports)
        m.Fire(r.code, 0, r.type, r.a3);
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, 792), c.count) << "GatheringCount";
    // Offsets 796 to 801 hold one byte each: a lost flag and a pair flag for each of types 0, 2
    // and 15, in the order the items vector lists them.
    EXPECT_THAT(std::vector<std::uint32_t>(block.begin() + 796, block.begin() + 802), testing::ElementsAreArray(c.items))
        << "the lost and pair bytes of types 0, 2 and 15";
    // Objective 143 completes exactly when the count reaches 5; below 5 it must not be completed.
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "MissionObjectiveMarkAsComplete(143, true)") > 0, c.count >= 5);
}

// Short names for the three report codes, so that the case table reads as rows of (code, type,
// third value).
constexpr int G = BSE_PLAYER_GAINED_PICKUP_ITEM, N = BSE_PLAYER_GAINED_NUM_PICKUP_ITEMS_OF_TYPE,
              L = BSE_PLAYER_LOST_PICKUP_ITEM;

// For example, in "FiveCompletes": type 1 counts 1, the pair of type 2 counts 2, the pair of type
// 15 counts 3, and type 0 lost and gained again counts 4. The final pair of type 0 then counts 5
// and sets Item0Pair, which gives the flags {1, 1, 0, 1, 0, 1}. Without that last pair the count
// stays at 4, as in "FourDoNotComplete".
const GatherCase kGatherCases[] = {
    {"OneOfEachCountsOnlyTypeOne", {{G, 0, 0}, {G, 1, 0}, {G, 2, 0}, {G, 15, 0}}, 1, {0, 0, 0, 0, 0, 0}},
    {"APairCountsOnce", {{G, 2, 0}, {N, 2, 2}}, 1, {0, 0, 0, 1, 0, 0}},
    {"LostAfterAPairDoesNothing", {{G, 2, 0}, {N, 2, 2}, {L, 2, 0}}, 1, {0, 0, 0, 1, 0, 0}},
    {"LostBeforeAPairCountsTheNextGain", {{G, 0, 0}, {L, 0, 0}, {G, 0, 0}}, 1, {1, 0, 0, 0, 0, 0}},
    {"FourDoNotComplete",
     {{G, 1, 0}, {G, 2, 0}, {N, 2, 2}, {G, 15, 0}, {N, 15, 2}, {G, 0, 0}, {L, 0, 0}, {G, 0, 0}},
     4,
     {1, 0, 0, 1, 0, 1}},
    {"FiveCompletes",
     {{G, 1, 0}, {G, 2, 0}, {N, 2, 2}, {G, 15, 0}, {N, 15, 2}, {G, 0, 0}, {L, 0, 0}, {G, 0, 0}, {N, 0, 2}},
     5,
     {1, 1, 0, 1, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2Gathering, testing::ValuesIn(kGatherCases),
                         [](const testing::TestParamInfo<GatherCase>& info) { return std::string(info.param.name); });

// The twenty places are reached in number order on one mission, each at its own radius; the radii
// list is indexed from place 1 at position 0.
TEST(MarshbornOp2Gathering, TwentyPlacesCompleteObjective144)
{
    Mission m;
    m.Start();
    const std::uint32_t radii[20] = {10, 15, 5, 10, 10, 10, 10, 15, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10};
    const std::size_t mark = m.Mark();
    for (int i = 1; i <= 20; ++i) {
        char name[32];
        // Place numbers are zero-padded to two digits, from WP_EXPLORATION_01 to
        // WP_EXPLORATION_20; 32 characters leave plenty of room.
        std::snprintf(name, sizeof name, "WP_EXPLORATION_%02d", i);
        const std::size_t at = m.PlayerNear(name, radii[i - 1]);
        // Only the twentieth place may make calls; every earlier one must be handled silently.
        if (i < 20) {
            EXPECT_TRUE(m.CallsOf(at).empty()) << name;
        }
    }
    EXPECT_THAT(m.CallsSince(mark), HasLine("MissionObjectiveMarkAsComplete(144, true)"));
    // Word 802 counts the places visited: 20 once all of them are reached.
    EXPECT_EQ(WordAt(m.SaveBlock(), 802), 20u) << "PlacesVisited";
}

// ---- What the difficulty chooses during play ----------------------------------------------

// The units made after Setup: the order troops' and the raider's level, the
// sets of the camp's giants (and of one come back), of the jumping vampires
// and the swarm, and of the encounter's creature.
struct PlayDifficultyCase {
    const char* name;
    std::uint32_t difficulty;
    std::uint32_t unitLevel;
    const char* giant;     // "" for no set
    const char* vampire;   // "" for no set
    const char* encounter;
    const char* dwarf;     // the war scene's dwarf made anew, "" for no set
};

void PrintTo(const PlayDifficultyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp2PlayByDifficulty : public testing::TestWithParam<PlayDifficultyCase> {};

// Of `calls`, the count of override sets given, and the count given `set`.
void ExpectSets(const Calls& calls, const char* set, std::size_t count, const char* what)
{
    // An empty set means no override call at all. Otherwise the total number of override calls and
    // the number naming `set` must both equal `count`. For example, set "60" with a count of 7
    // needs seven calls, all of them ending in ", 60)".
    EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(*"), *set ? count : 0u) << what;
    if (*set) {
        EXPECT_EQ(CountMatching(calls, std::string("UnitSetOverrideParameters(*, ") + set + ")"), count) << what;
    }
}

TEST_P(MarshbornOp2PlayByDifficulty, UnitsMadeInPlayTakeTheDifficultysLevelAndSets)
{
    const PlayDifficultyCase& c = GetParam();
    // The mission is built with the case's difficulty; Setup, with timer 0 run below, takes the
    // place of Start so that the start of play can be observed.
    Mission m(c.difficulty);
    m.Setup();
    // The level suffix of a level call; for example, ", 2)" for Normal.
    const std::string level = ", " + std::to_string(c.unitLevel) + ")";

    // The start of play: seven order troops; two giants made, each given its
    // set twice, and the three camp giants of the map.
    const Calls start = m.CallsOf(m.RunTimer(0));
    // All seven level calls at the start of play must carry the difficulty's level; the second
    // count checks that none carries another one.
    EXPECT_EQ(CountMatching(start, "UnitSetLevel(*)"), 7u);
    EXPECT_EQ(CountMatching(start, "UnitSetLevel(*" + level), 7u);
    // Seven sets in all: two giants made, each given its set twice, makes four, plus the three
    // camp giants.
    ExpectSets(start, c.giant, 7, "camp giants");
    // Killing Ettin 0 brings a giant back, which is given the same set once.
    ExpectSets(m.CallsOf(m.Kill(m.Id("Ettin 0"))), c.giant, 1, "giant come back");

    std::size_t at = m.Mark();
    m.PlayerNear("WP_FALLING_VAMPIRES_TRIGGER", 5);
    m.b.Advance(6);
    // Three jumping vampires are made over the 6 s, each given the vampire set.
    ExpectSets(m.CallsSince(at), c.vampire, 3, "jumping vampires");
    at = m.Mark();
    m.PlayerNear("WP_VAMPIRE_SWARM_TRIGGER", 8);
    // The three swarm timers make three more vampires, each given the same set.
    for (std::uint32_t timer : {26u, 27u, 28u})
        m.RunTimer(timer);
    ExpectSets(m.CallsSince(at), c.vampire, 3, "swarm");

    m.PlayerNear("WP_UMBERHULK_SPAWN", 15);
    m.RunTimer(25);
    // The creature comes from timer 328, which the encounter's timer 25 armed. Its set is checked
    // on the very call that makes it.
    const std::size_t creature = m.RunTimer(328);
    const std::string made = m.Made("UnitCreateWithStateAnimState(98, 3, *", creature);
    EXPECT_THAT(m.CallsOf(creature),
                HasLine("UnitSetOverrideParameters(" + made + ", " + std::string(c.encounter) + ")"));

    m.PlayerNear("WP_SURVEYOR_TALK_WEST", 10);
    m.RunTimer(69);
    m.RunTimer(71);
    const std::size_t raid = m.RunTimer(73);
    // The raider made by timer 73 takes the difficulty's level like the order troops. For example,
    // an Easy raider gets level 1.
    EXPECT_THAT(m.CallsOf(raid), HasLine("UnitSetLevel(" + m.Made("UnitCreate(143, 7, *", raid) + level));
}

// The war scene: on the dwarf's side ten giants come; on the giants' side
// five giants and the four dwarf made anew for the dead slots.
TEST_P(MarshbornOp2PlayByDifficulty, WarSceneReinforcementsTakeTheDifficultysSets)
{
    const PlayDifficultyCase& c = GetParam();
    // Each side runs on its own fresh mission, because the two ways of reaching the war exclude
    // each other.
    for (bool dwarfSide : {true, false}) {
        SCOPED_TRACE(dwarfSide ? "dwarf side" : "giant side");
        Mission m(c.difficulty);
        m.Start();
        if (dwarfSide) {
            TakeDwarfQuest(m);
            TalkToDwarf(m, true);
        } else {
            TalkToGiantLeader(m);
            ClearCamp(m);
        }
        // The dwarf's side starts the war with timer 64, and the giants' side with timer 63.
        const std::size_t war = m.RunTimer(dwarfSide ? 64 : 63);
        const Calls scene = m.CallsOf(war);
        // Reinforcement giants are of type 24. They are made for player 4 on the dwarf's side, 10
        // of them, and for player 3 on the giants' side, 5 of them.
        const std::vector<std::uint32_t> giants =
            m.Units(std::string("UnitCreateWithScale(24, ") + (dwarfSide ? "4" : "3") + ", *, WP_ETTIN_REINFORCEMENT, *",
                    war);
        ASSERT_EQ(giants.size(), dwarfSide ? 10u : 5u);
        for (std::uint32_t giant : giants)
            ExpectOverrideSet(scene, m.Name(giant), c.giant);
        // The dwarf made anew come only on the giants' side, 4 of them for player 4; on the
        // dwarf's side none come.
        const std::vector<std::uint32_t> dwarf = m.Units("UnitCreateWithScale(*, 4, *, WP_DUERGARS_SPAWN, *", war);
        ASSERT_EQ(dwarf.size(), dwarfSide ? 0u : 4u);
        for (std::uint32_t one : dwarf)
            ExpectOverrideSet(scene, m.Name(one), c.dwarf);
    }
}

// Difficulty 7 matches none of the three known values: its units get level 0 and no sets, but the
// encounter's creature still gets 11, the same set as Normal.
const PlayDifficultyCase kPlayDifficultyCases[] = {
    {"Easy", kEasy, 1, "60", "54", "66", "58"},
    {"Normal", kNormal, 2, "405", "404", "11", "403"},
    {"Hard", kHard, 3, "61", "55", "67", "59"},
    {"Other", 7, 0, "", "", "11", ""},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2PlayByDifficulty, testing::ValuesIn(kPlayDifficultyCases),
                         [](const testing::TestParamInfo<PlayDifficultyCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The staged encounter ----------------------------------------------------------------

class MarshbornOp2Encounter : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp2Encounter, FourStagesAndTheDropByChampion)
{
    const std::uint32_t champion = GetParam();
    // The second argument chooses the champion, and the champion decides the creature's drop.
    Mission m(kNormal, champion);
    m.Start();
    // The first report stops every unit near the place from moving within radius 35, then arms
    // timer 25 for 0.1 s.
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_UMBERHULK_SPAWN", 15)),
                ElementsAreArray(LinesLike({"UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_UMBERHULK_SPAWN, 35)",
                                            "RegisterCountdownGameTimer(25, 0.1, -1)"})));
    // Time is counted from the report, so the creature's timer can be checked against its total
    // delay.
    const double t0 = m.b.GameTime();
    const Calls first = m.CallsOf(m.RunTimer(25));
    EXPECT_THAT(first, ContainsInOrder({"CinematicBeginSoftCinematicMode(true, false, true)",
                                        "CameraMoveToCamWaypoint(\"CWP_UMBERHULK_CAMERA_START\", 1, true, true)",
                                        "WaitGameTime(2)", "UnitFaceAllUnitsInRadiusAtWaypoint(0, WP_UMBERHULK_SPAWN, 50, WP_UMBERHULK_SPAWN, true)",
                                        "MusicPlayMusic(5, 1, 1, 2, false, 53)", "SoundPlaySound(1207, 0.4, 8, -1, false)",
                                        "SoundPlaySoundAtWaypoint(2520, WP_UMBERHULK_SPAWN, 0.3, 1, -1, false)",
                                        "RegisterCountdownGameTimer(328, 1.5, -1)"}));
    // A game saved now holds the running encounter and its three sounds in
    // their order, the ones the last stage stops.
    const std::string sounds[3] = {m.ResultOf("SoundPlaySound(1207, *"), m.ResultOf("SoundPlaySound(1209, *"),
                                   m.ResultOf("SoundPlaySound(1225, *")};
    const Bytes during = m.SaveBlock();
    // Word 276 marks the encounter as running while its stages are under way.
    EXPECT_EQ(WordAt(during, 276), 1u) << "EncounterRunning";
    // The sounds are saved as three words starting at offset 780, in the order 1207, 1209, 1225.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(WordAt(during, 780 + 4 * i), m.IdOf(sounds[i])) << "AmbientSounds[" << i << "]";
    const std::size_t creature = m.RunTimer(328);
    // The total is 0.1 s for timer 25, plus the 2 s wait inside its stage, plus 1.5 s for timer
    // 328, which makes 3.6 s.
    EXPECT_NEAR(m.b.GameTime() - t0, 3.6, 1e-3);
    const Calls second = m.CallsOf(creature);
    const std::string c = m.Made("UnitCreateWithStateAnimState(98, 3, *", creature);
    // Champions 231 to 234 each give the creature their own drop: 94, 107, 109 and 108. Any other
    // champion, such as 137, gives none.
    const char* drop = champion == 231 ? "94" : champion == 232 ? "107" : champion == 233 ? "109" : champion == 234 ? "108" : "";
    EXPECT_THAT(second, ContainsInOrder({"CameraFollowPath(\"CP_UMBERHULK_ENCOUNTER\")",
                                         "UnitCreateWithStateAnimState(98, 3, " + c + ", WP_UMBERHULK_SPAWN, 72, false, true)",
                                         "RevealFogOfWarToPlayerAtWaypoint(0, WP_UMBERHULK_SPAWN, 20)",
                                         "UnitSetOverrideParameters(" + c + ", 11)",
                                         "UnitFaceWaypoint(" + c + ", WP_UMBERHULK_SPAWN, true, false)",
                                         "RegisterUnitKilled(" + c + ")", "RegisterCountdownGameTimer(370, 7, -1)"}));
    // With a drop, the call must name this creature and the champion's drop; without one, no drop
    // call may appear at all.
    if (*drop) {
        EXPECT_THAT(second, HasLine("UnitSetObjectDrop(" + c + ", " + drop + ")"));
    } else {
        EXPECT_THAT(second, NoLine("UnitSetObjectDrop(*"));
    }
    // Nobody near: the creature is ordered against none.
    EXPECT_THAT(m.CallsOf(m.RunTimer(370)), ContainsInOrder({"UnitGetFirstUnitNearWaypoint(WP_UMBERHULK_SPAWN, 0, 15, -1, false, -1)",
                                                             "UnitAttackUnit(" + c + ", -1, false)",
                                                             "CameraMoveToCamWaypoint(\"CWP_UMBERHULK_FIXED_ENDING\", 2, 3, true, true)",
                                                             "RegisterCountdownGameTimer(379, 2, -1)"}));
    // The last stage hands the creature to player 2, stops the three saved sounds with fades of 2,
    // 20 and 10, ends the cinematic and sets the creature on the player.
    EXPECT_THAT(m.CallsOf(m.RunTimer(379)), ContainsInOrder({"UnitChangePlayer(" + c + ", 2)",
                                                             "SoundStopSound(" + sounds[0] + ", 2)",
                                                             "SoundStopSound(" + sounds[1] + ", 20)",
                                                             "SoundStopSound(" + sounds[2] + ", 10)",
                                                             "CinematicEndSoftCinematicMode()",
                                                             "UnitAttackPlayerUnit(" + c + ", 0, false)"}));
    // After the last stage the running word is back to 0.
    EXPECT_EQ(WordAt(m.SaveBlock(), 276), 0u) << "EncounterRunning";
}

// Champion 137 is the case with no drop.
INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2Encounter, testing::Values(231u, 232u, 233u, 234u, 137u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "Champion" + std::to_string(info.param);
                         });

// The later stages come only through the call before the dispatch: with
// the running flag cleared in a saved block, timer 328 does nothing.
TEST(MarshbornOp2Encounter, LaterStagesOnlyWhileRunning)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_UMBERHULK_SPAWN", 15);
    m.RunTimer(25);
    // The block is saved while the encounter is running and then loaded back with its running word
    // cleared.
    Bytes block = m.SaveBlock();
    ASSERT_EQ(WordAt(block, 276), 1u);
    SetWordAt(block, 276, 0);
    // ASSERT stops the test if the edited block is refused, since timer 328 would otherwise run
    // with the state that is still in memory.
    ASSERT_TRUE(m.LoadBlock(block));
    // With the word cleared, the creature's timer makes no call at all.
    EXPECT_TRUE(m.CallsOf(m.RunTimer(328)).empty());
}

// A unit of the player near the place is the one seized.
TEST(MarshbornOp2Encounter, SeizesTheFirstUnitNearThePlace)
{
    Mission m;
    m.Start();
    const std::uint32_t champion = m.U("Unit#33");
    // The host is told to answer the near-unit query at the encounter's place with Unit#33 in its
    // out-value at position 3, so the stage sees a unit of the player there.
    m.b.AnswerOut("UnitGetFirstUnitNearWaypoint", {Value::U(m.Id("WP_UMBERHULK_SPAWN"))}, 3, Value::U(champion));
    m.PlayerNear("WP_UMBERHULK_SPAWN", 15);
    m.RunTimer(25);
    const std::size_t created = m.RunTimer(328);
    const std::string c = m.Made("UnitCreateWithStateAnimState(98, 3, *", created);
    // The creature both attacks the unit it found and moves to it.
    EXPECT_THAT(m.CallsOf(m.RunTimer(370)), ContainsInOrder({"UnitAttackUnit(" + c + ", Unit#33, false)",
                                                             "UnitMoveToUnit(" + c + ", Unit#33, true, false, true)"}));
    // Word 210 keeps the unit that was seized.
    EXPECT_EQ(WordAt(m.SaveBlock(), 210), champion) << "EncounterVictim";
    // The creature's death does not stop the stages.
    m.Kill(m.U(c));
    // Word 214 records the creature's death as 1.
    EXPECT_EQ(WordAt(m.SaveBlock(), 214), 1u) << "EncounterCreatureState";
    // The last stage still ends the cinematic even though the creature is already dead.
    EXPECT_THAT(m.CallsOf(m.RunTimer(379)), HasLine("CinematicEndSoftCinematicMode()"));
}

// ---- Income ----------------------------------------------------------------------------------

TEST(MarshbornOp2Income, EveryMinuteUntilTheEndOfIncomeThenOneMore)
{
    Mission m;
    m.Setup();
    // The income timer is armed by Setup for 60 s.
    EXPECT_NEAR(m.TimerDelay(6), 60.0, 1e-3);
    // Each payment adds 100 secondary resource and 50 Zerths to player 1, then arms timer 6 again
    // for 60 s.
    EXPECT_THAT(m.CallsOf(m.RunTimer(6)), ElementsAreArray(LinesLike({"ResourceAddSecondaryResource(1, 100)",
                                                                      "ResourceAddZerths(1, 50)",
                                                                      "RegisterCountdownGameTimer(6, 60, -1)"})));
    // Game time moves to 2370 s, 30 s before 2400, so the next payment falls after timer 7 has
    // stopped the income.
    m.b.Advance(2400 - m.b.GameTime() - 30); // 30 s before the end of income
    const std::size_t mark = m.Mark();
    m.RunTimer(7);
    // Byte 32 holds the stopped flag once timer 7 has run.
    EXPECT_EQ(ByteAt(m.SaveBlock(), 32), 1u) << "IncomeStopped";
    // 200 s is enough for several more 60 s payments if timer 6 still re-armed itself.
    m.b.Advance(200);
    // One payment finds the income stopped and is the last.
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "ResourceAddZerths(1, 50)"), 1u);
    EXPECT_THAT(m.CallsSince(mark), NoLine("RegisterCountdownGameTimer(6, *"));
    // No income timer is left armed after that last payment.
    EXPECT_FALSE(m.TimerArmed(6));
}

// ---- The invasion ----------------------------------------------------------------------------

TEST(MarshbornOp2Invasion, WaveSizeByDifficultyAndTheNextWaveAfterTheLast)
{
    // Each difficulty runs on its own fresh mission.
    for (std::uint32_t d : {kEasy, kNormal, kHard}) {
        SCOPED_TRACE(vtest::DifficultyName(d));
        Mission m(d);
        m.Start();
        const std::size_t mark = m.Mark();
        BreakTownGrid(m);
        const auto wave = m.Units("UnitCreate(*, 1, *, WP_DUSKBORN_INVADING_FORCE_SPAWN_1, false, true)", mark);
        // Easy sends 2 invaders in a wave, while Normal and Hard send 4.
        ASSERT_EQ(wave.size(), d == kEasy ? 2u : 4u);
        // Breaking the grid makes pylon 1 attackable, watches both pylons, fades in after the
        // cinematic and enables objective 108.
        EXPECT_THAT(m.CallsSince(mark), ContainsInOrder({"ObjectSetIsAttackable(BRIDGE_PYLON_1, true)",
                                                         "RegisterObjectDestroyed(BRIDGE_PYLON_1)",
                                                         "RegisterObjectDestroyed(BRIDGE_PYLON_2)",
                                                         "CinematicFadeInAfterCinematic(1, true)",
                                                         "MissionObjectiveEnable(108, -1, -1, true, false)"}));
        // Every death before the last one must not arm timer 79.
        for (std::size_t i = 0; i + 1 < wave.size(); ++i)
            EXPECT_THAT(m.CallsOf(m.Kill(wave[i])), NoLine("RegisterCountdownGameTimer(79, *"));
        // The last death of the wave arms timer 79 for 30 s, which calls the next wave.
        EXPECT_THAT(m.CallsOf(m.Kill(wave.back())), HasLine("RegisterCountdownGameTimer(79, 30, -1)"));
        const std::size_t next = m.RunTimer(79);
        // The next wave is the same size as the first.
        EXPECT_EQ(m.Units("UnitCreate(*, 1, *, WP_DUSKBORN_INVADING_FORCE_SPAWN_1, false, true)", next).size(),
                  wave.size());
    }
}

// The invasion cinematic: the living champion comments in his clan's
// line; a dead champion, or one of no clan, says nothing.
struct InvasionLineCase {
    const char* name;
    std::uint32_t champion;
    bool alive;
    const char* line; // "" none
};

void PrintTo(const InvasionLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp2InvasionLine : public testing::TestWithParam<InvasionLineCase> {};

TEST_P(MarshbornOp2InvasionLine, TheChampionsClanSpeaks)
{
    const InvasionLineCase& c = GetParam();
    Mission m(kNormal, c.champion);
    m.Start();
    // Only Unit#33 is reported dead by the host here, so the champion is dead while the other
    // units stay alive.
    if (!c.alive)
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.U("Unit#33"))}, Value::B(false));
    // The grid's destruction is fired directly, and then timers 38 and 37 are run in that order.
    // The champion's line must come from timer 37's calls.
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_ALLIANCE_GRID"));
    m.RunTimer(38);
    // Only dialogue lines are compared; the other calls of the cinematic are not checked here.
    const Calls lines = vtest::Matching(m.CallsOf(m.RunTimer(37)), "DialoguePlayLine(*");
    if (*c.line) {
        EXPECT_THAT(lines, ElementsAreArray(LinesLike({c.line})));
    } else {
        EXPECT_TRUE(lines.empty());
    }
}

// Champions 231 to 234 each have their own speaker and line. A dead 232, or 137, which belongs to
// no clan, plays no line at all.
const InvasionLineCase kInvasionLineCases[] = {
    {"Black231", 231, true, "DialoguePlayLine(34, 2035, true, 0, -1, -1, -1, true, -1, true)"},
    {"Red232", 232, true, "DialoguePlayLine(1, 2030, true, 0, -1, -1, -1, true, -1, true)"},
    {"Fourth233", 233, true, "DialoguePlayLine(44, 2025, true, 0, -1, -1, -1, true, -1, true)"},
    {"Green234", 234, true, "DialoguePlayLine(51, 2065, true, 0, -1, -1, -1, true, -1, true)"},
    {"Red232Dead", 232, false, ""},
    {"NoClan137", 137, true, ""},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2InvasionLine, testing::ValuesIn(kInvasionLineCases),
                         [](const testing::TestParamInfo<InvasionLineCase>& info) { return std::string(info.param.name); });

// Two units of a wave dead in one tick: both kills find the wave dead, but
// only one next wave is called.
TEST(MarshbornOp2Invasion, TwoDeathsInOneTickCallOneWave)
{
    Mission m(kEasy);
    m.Start();
    const std::size_t mark = m.Mark();
    BreakTownGrid(m);
    const auto wave = m.Units("UnitCreate(*, 1, *, WP_DUSKBORN_INVADING_FORCE_SPAWN_1, false, true)", mark);
    ASSERT_EQ(wave.size(), 2u);
    // Every alive query now answers false. At the first kill the second invader already counts as
    // dead, so both kills find the whole wave dead.
    m.b.Answer("UnitIsUnitAlive", Value::B(false));
    m.Kill(wave[0]);
    m.Kill(wave[1]);
    // Only one pending timer 79 may exist, even though two kills each saw the wave dead.
    EXPECT_EQ(m.PendingFor(BSE_COUNTDOWN_TIMER_EXPIRED, 79), 1u);
}

// Each wave seeds its own generator from the system time it reads then: two
// waves at the same time draw the same kinds, a later time its own, and the
// times chosen draw both ends of the five kinds (a kind never sent, or one
// sent in place of another, shows).
TEST(MarshbornOp2Invasion, EachWaveDrawsFromTheSystemTime)
{
    // The five invader types, which the mission indexes with each draw.
    const std::uint32_t types[5] = {203, 207, 202, 206, 204};
    std::set<int> drawn;
    // The expected wave is rebuilt with the same generator seeded with the same time: four draws,
    // each one an index into the five types. Every index drawn is also recorded for the final
    // check.
    auto wantFor = [&](std::uint32_t time) {
        L_Random expected;
        expected.Seed(time);
        std::vector<std::string> want;
        for (int i = 0; i < 4; ++i) {
            const int r = expected.Range(0, 4);
            drawn.insert(r);
            want.push_back("UnitCreate(" + std::to_string(types[r]) + ", 1, *");
        }
        return want;
    };
    Mission m;
    m.Start();
    // The host answers 4 for the system time before the grid breaks, so the first wave is seeded
    // with 4.
    m.b.Answer("GetSystemTime", Value::U(4));
    const std::size_t mark = m.Mark();
    BreakTownGrid(m);
    EXPECT_THAT(vtest::Matching(m.CallsSince(mark), "UnitCreate(*, 1, *"), ElementsAreArray(LinesLike(wantFor(4))));
    std::size_t from = mark;
    // The second wave uses time 4 again and must repeat the first wave's kinds; the third wave
    // uses 777.
    for (std::uint32_t time : {4u, 777u}) {
        SCOPED_TRACE(time);
        // Every invader made since `from` is killed, so that the last death arms timer 79 for the
        // next wave.
        for (std::uint32_t u : m.Units("UnitCreate(*, 1, *", from))
            m.Kill(u);
        m.b.Answer("GetSystemTime", Value::U(time));
        // `from` moves on to this wave's report, so the next pass kills only this wave.
        from = m.RunTimer(79);
        const Calls wave = vtest::Matching(m.CallsOf(from), "UnitCreate(*, 1, *");
        EXPECT_THAT(wave, ElementsAreArray(LinesLike(wantFor(time))));
    }
    // Across all the waves, index 0 and index 4 must both have been drawn, so that both ends of
    // the type table are checked.
    EXPECT_EQ(drawn.count(0) + drawn.count(4), 2u) << "the times chosen reach both ends";
}

// ---- The end of the battle ---------------------------------------------------------------------

TEST(MarshbornOp2End, TheLossRoadArmedTwiceEndsOnce)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    // The loss is fired directly. The mission waits 3 s and ends the game as a loss, once.
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"WaitGameTime(3)", "EndGame(false, -1)"}));
    EXPECT_EQ(CountMatching(calls, "EndGame(*"), 1u);
    // Reports after the end (the game sends none: called directly): the
    // second loss registration, the income timer, nothing is handled.
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0).empty());
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 6).empty());
    // No anomaly may have been recorded by the host during the whole run.
    m.ExpectNoAnomalies();
}

TEST(MarshbornOp2End, VictoryAfterTheSecondPylonOnceWhateverComesAfter)
{
    Mission m;
    m.Start();
    BreakTownGrid(m);
    // Pylon 2 falls first here and changes nothing, which shows that victory comes from the second
    // pylon to fall, whichever one that is.
    EXPECT_TRUE(m.CallsOf(m.Fire(BSE_OBJECT_DESTROYED, m.Id("BRIDGE_PYLON_2"))).empty()) << "the first changes nothing";
    const std::size_t mark = m.Mark();
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("BRIDGE_PYLON_1"));
    // Pylon 1 falling second ends the game as a win, exactly once.
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "EndGame(true, -1)"), 1u);
    EXPECT_TRUE(m.b.Ended());
    // The ending's four characters walk off one after another, A first.
    std::vector<std::string> walks;
    // The four ending characters are made in this order, and each one's walk is named by the unit
    // the host made.
    for (const char* made : {"UnitCreate(259, 0, *, END_CINE_WOWEN_SPAWN, *", "UnitCreate(249, 0, *, END_CINE_REDFANG_SPAWN, *",
                             "UnitCreate(186, 0, *, END_CINE_BLACKCLAW_SPAWN, *",
                             "UnitCreate(183, 0, *, END_CINE_SILVERBLADE_SPAWN, *"})
        walks.push_back("UnitMoveWaypoint(" + m.Made(made, mark) + ", END_CINE_ALL_WALK, false, false, false, true)");
    // The expected order is: the first walk, a 1.5 s wait, the other three walks, and then a 4 s
    // wait.
    walks.insert(walks.begin() + 1, "WaitGameTime(1.5)");
    walks.push_back("WaitGameTime(4)");
    EXPECT_THAT(m.CallsSince(mark), ContainsInOrder(walks));
    // Reports after the end (the game sends none: called directly) do
    // nothing: the victory's deletions reporting the loss, a pylon again,
    // the income and the next wave's timers.
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0).empty());
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_OBJECT_DESTROYED, m.Id("BRIDGE_PYLON_2")).empty());
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 6).empty());
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 79).empty());
    // The end game was still called only once in all.
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "EndGame(*"), 1u);
    m.ExpectNoAnomalies();
}

// ---- One report, one sub-plot ------------------------------------------------------------------

// A sub-plot the dispatcher picks by the ID a report names, and a report of
// the same kind naming another ID the mission watches: that sub-plot makes
// none of its calls and keeps its saved fields.
struct OtherIdRow {
    // The sub-plot whose calls and saved fields the row checks.
    const char* branch;
    // Fires the report that names another watched ID, and returns its journal index.
    std::function<std::size_t(Mission&)> report; // fires it; the journal index
    // Patterns that must not appear in the report's calls.
    std::vector<std::string> absent;
    // Each field is read as a byte when its width is 1, and as a word otherwise.
    std::vector<std::pair<std::size_t, std::size_t>> untouched; // block offset, width (1 or 4)
};

// A counted camp unit dies: watched, of no row of the kill's first rows.
std::size_t KillCampRanger(Mission& m)
{
    // Ranger 0 is a counted camp unit: its death is watched, but it belongs to none of the
    // sub-plots checked here.
    return m.Kill(m.Id("Ranger 0"));
}

std::size_t HurtSecondMinotaur(Mission& m)
{
    // Minotaur 2's health report is fired with its armed values; this needs a registration to be
    // pending on it from the start.
    return FireArmed(m, BSE_UNIT_HEALTH_BELOW_PERCENTAGE, m.U(Minotaur(2)));
}

TEST(MarshbornOp2Dispatch, AReportNamingAnotherIdLeavesEachSubplotAlone)
{
    // Rows that share a report check different sub-plots. For example, one camp death must leave
    // the necromancer, the undead minotaurs, the encounter creature and the raiders alone.
    const std::vector<OtherIdRow> rows = {
        {"Necromancer", KillCampRanger, {"MissionObjectiveMarkAsComplete(107, *"}, {{65, 1}, {66, 4}}},
        {"UndeadMinotaurs", KillCampRanger, {}, {{114, 4}}},
        {"EncounterCreature", KillCampRanger, {"UnitStandGroundAllUnitsInRadiusWaypoint(*"}, {{214, 4}}},
        {"Raiders", KillCampRanger, {"UnitChangePlayer(*", "UnitGuardWaypoint(*"}, {}},
        {"Minotaur1", HurtSecondMinotaur, {"*" + Minotaur(1) + "*"}, {{74, 4}}},
        {"Minotaur3", HurtSecondMinotaur, {"*" + Minotaur(3) + "*"}, {{92, 4}}},
        {"Minotaur2",
         [](Mission& m) { return FireArmed(m, BSE_UNIT_HEALTH_BELOW_PERCENTAGE, m.U(Minotaur(1))); },
         {"*" + Minotaur(2) + "*"},
         {{83, 4}}},
        {"RogueArrives",
         [](Mission& m) {
             m.PlayerNear("WP_MINOTAUR_DRAGGING_BODY_SPAWN_1", 16);
             return m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.U(Minotaur(1)), m.Id("WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER"));
         },
         {"*" + Rogue() + "*"},
         {}},
        {"MinotaursArrive",
         [](Mission& m) { return m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.U(Rogue()), m.Id("WP_ROGUE_WALK")); },
         {"*" + Minotaur(1) + "*", "*" + Minotaur(2) + "*", "*" + Minotaur(3) + "*"},
         {{74, 4}, {83, 4}, {92, 4}}},
        {"GiantLeaderTalk", [](Mission& m) { return TalkToDwarf(m, false); },
         {"UnitSetNPCDialogueState(UNIT_DUERGAR_LEADER, -1)"}, {{46, 1}}},
        {"DwarfLeaderTalk", [](Mission& m) { return m.Fire(BSE_DIALOGUE_WITH_NPC, m.U(GiantLeader())); },
         {"UnitSetNPCDialogueState(" + GiantLeader() + ", -1)"}, {{57, 1}}},
        {"DwarfItem", [](Mission& m) { return m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 2, 0); },
         {"AddLoreEntry(29, *", "SelectLoreEntry(29)", "UnitSetNPCDialogueState(*"}, {}},
    };
    // Each row runs on a fresh mission, so the before and after blocks differ only by the row's
    // own report.
    for (const OtherIdRow& row : rows) {
        SCOPED_TRACE(row.branch);
        Mission m;
        m.Start();
        // A width of 1 reads a byte, and any other width reads a word at that offset.
        auto read = [](const Bytes& block, std::pair<std::size_t, std::size_t> field) {
            return field.second == 1 ? ByteAt(block, field.first) : WordAt(block, field.first);
        };
        // The block is saved just before the report, so a field is compared with the value it held
        // right before it.
        const Bytes before = m.SaveBlock();
        // Only the calls of this report are checked; calls made earlier by a row's own lambda,
        // such as the player-near in RogueArrives, are left out.
        const Calls calls = m.CallsOf(row.report(m));
        for (const std::string& absent : row.absent)
            EXPECT_THAT(calls, NoLine(absent));
        const Bytes after = m.SaveBlock();
        for (const auto& field : row.untouched)
            EXPECT_EQ(read(after, field), read(before, field)) << "offset " << field.first;
    }
}

} // namespace
