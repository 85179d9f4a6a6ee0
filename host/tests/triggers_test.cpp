// The trigger registry and simulated time, driven through the facade the
// way a mission arms them.
#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "L_Color.h"
#include "TestSupport.h"

namespace {

using V = std::vector<std::string>;

// Each test starts from a battle with the fixture plug-in already attached, so registrations can
// be armed through the facade straight away.
class Triggers : public vtest::MissionTest {
protected:
    Triggers() : MissionTest(vtest::FixturePath(), vtest::Start::Attached) {}
};

TEST_F(Triggers, TimersReportSeparatelyWithNumberAndUserValue)
{
    f()->RegisterCountdownGameTimer(3, 2.0f, 77);
    // A user value of 0xFFFFFFFF shows as -1 in the report, because the report prints the user
    // value as a signed number.
    f()->RegisterCountdownGameTimer(4, 1.0f, 0xFFFFFFFFu);
    f()->RegisterCountdownGameTimer(3, 5.0f, 8); // same number, other user value
    // After 1.5 s only timer 4, due at 1.0, has reported; timer 3's two registrations, due at 2.0
    // and 5.0, wait for the next step.
    b.Advance(1.5);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, -1)"}));
    b.Advance(10);
    // Both registrations of number 3 report, each with its own user value, so a second arming of
    // one number does not replace the first.
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, -1)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 77)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 8)"}));
    // Advance adds to the clock: 1.5 + 10 = 11.5.
    EXPECT_DOUBLE_EQ(b.GameTime(), 11.5);
    b.Advance(100);
    EXPECT_EQ(vtest::Reports(b).size(), 3u) << "each registration reports once";
}

// Due times are 3, 1, 3 and 0 s, so timer 4 reports first and timer 2 second; timers 1 and 3 are
// both due at 3 s and report in the order they were armed.
TEST_F(Triggers, TimersReportInDueOrderThenArmingOrder)
{
    f()->RegisterCountdownGameTimer(1, 3.0f, 1);
    f()->RegisterCountdownGameTimer(2, 1.0f, 2);
    f()->RegisterCountdownGameTimer(3, 3.0f, 3);
    f()->RegisterCountdownGameTimer(4, 0.0f, 4);
    b.Advance(5);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 4)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 2, 0, 2)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 1, 0, 1)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 3)"}));
}

// Each radius is its own registration. A fire must match player, waypoint and radius, returns how
// many registrations it delivered to, and uses up the one it matched.
TEST_F(Triggers, OneWaypointWithTwoRadiiReportsEachRadius)
{
    const unsigned wp = b.Id("WP_GATE");
    f()->RegisterPlayerNearWaypoint(0, wp, 20);
    f()->RegisterPlayerNearWaypoint(0, wp, 10);
    EXPECT_EQ(b.Fire(34, 0, wp, 20), 1u);
    EXPECT_EQ(b.Fire(34, 0, wp, 20), 0u) << "used up";
    EXPECT_EQ(b.Fire(34, 1, wp, 10), 0u) << "another player";
    EXPECT_EQ(b.Fire(34, 0, wp, 10), 1u);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_GATE, 20)", "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_GATE, 10)"}));
}

TEST_F(Triggers, ContextActionsCarryObjectAndActionInOppositePositions)
{
    const unsigned obj = b.Id("OBJECT_LEVER"), unit = b.Id("UNIT_HERO");
    f()->RegisterObjectContextAction(obj, 7);
    f()->RegisterObjectTypeContextAction(12, 7);
    // 103: object, action, acting unit.
    EXPECT_EQ(b.Fire(103, 7, obj, unit), 0u);
    EXPECT_EQ(b.Fire(103, obj, 7, unit), 1u);
    // 144: action, object reached, acting unit; the type is not reported.
    EXPECT_EQ(b.Fire(144, 12, obj, unit), 0u);
    EXPECT_EQ(b.Fire(144, 7, obj, unit), 1u);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_OBJECT_CONTEXT_ACTION, OBJECT_LEVER, 7, UNIT_HERO)", "Event(BSE_OBJECT_TYPE_CONTEXT_ACTION, 7, OBJECT_LEVER, UNIT_HERO)"}));
}

// Each case arms one registration and fires the report code with the arguments in that code's
// order. Both health registrations report under code 11, with the percentage 25.0f carried as 25;
// the spell flag true arrives as 1.
TEST_F(Triggers, ReportValuesFollowTheCodeTable)
{
    const unsigned grp = b.Id("GROUP"), wp = b.Id("WP_X"), unit = b.Id("UNIT_X");
    struct Case {
        std::function<void()> arm;
        int code;
        unsigned a1, a2, a3;
    };
    const std::vector<Case> cases = {
        {[&] { f()->RegisterScriptGroupNumUnitsNearWaypoint(grp, 3, wp, 12.5f); }, 149, grp, 0, wp},
        {[&] { f()->RegisterNumUnitsNearWaypoint(4, 0, wp, 9.0f, 55, BSE_OPERATOR_GREATER_OR_EQUAL, 0, false); }, 48, wp, 55, 0},
        {[&] { f()->RegisterNumUnitsOnSide(2, 0, 66, BSE_OPERATOR_LESS_OR_EQUAL, -1); }, 51, 0, 66, 0},
        {[&] { f()->RegisterPlayerGainedPickupItem(0, 31, 5); }, 121, 0, 31, 5},
        {[&] { f()->RegisterPlayerGainedNumPickupItemsOfType(0, 31, 2); }, 122, 0, 31, 2},
        {[&] { f()->RegisterScriptTimerHasSpecificTimeRemaining(3000, 9); }, 101, 9, 0, 0},
        {[&] { f()->RegisterUnitHealthBelow(unit, 90); }, 11, unit, 90, 0},
        {[&] { f()->RegisterUnitHealthBelowPercentage(unit, 25.0f); }, 11, unit, 25, 0},
        {[&] { f()->RegisterBuildingTypeIsConstructing(0, 17); }, 60, 0, 17, 0},
        {[&] { f()->RegisterLocationOnScreen(L_TERRAIN_LAYER_ABOVE_GROUND, 1.0f, 2.0f, 3.0f, 44); }, 52, 44, 0, 0},
        {[&] { f()->RegisterTechniqueLearned(0, 12); }, 56, 12, 0, 0},
        {[&] { f()->RegisterObjectHasSpellAttached(unit, 4, true); }, 139, unit, 0, 1},
        {[&] { f()->RegisterUnitInAnimationState(unit, 3, 99); }, 167, unit, 0, 99},
        {[&] { f()->RegisterNumOfKillsForUnit(unit, 4, BSE_OPERATOR_GREATER_OR_EQUAL); }, 161, unit, 4, 0},
    };
    for (const Case& c : cases) {
        c.arm();
        // The registration must be found under the expected code, or the rest of that case means
        // nothing.
        auto pending = b.FindPending(c.code);
        ASSERT_TRUE(pending) << c.code;
        EXPECT_EQ(b.Fire(c.code, c.a1, c.a2, c.a3), 1u) << c.code;
        // Each registration is used up by its one delivery, so the second code-11 case starts with
        // none pending under 11.
        EXPECT_EQ(b.PendingCount(c.code), 0u) << c.code;
    }
}

// Codes 7 and 5 deliver only to an armed registration, while the eight listed host codes deliver
// with nothing armed: eight fires give eight reports.
TEST_F(Triggers, NothingArmedCannotBeReportedButHostCodesCan)
{
    const unsigned unit = b.Id("UNIT_X");
    EXPECT_EQ(b.Fire(7, unit, 0, 0), 0u);
    EXPECT_EQ(b.Fire(5, unit, 0, 0), 0u);
    EXPECT_TRUE(vtest::Reports(b).empty());
    for (int code : {3, 93, 98, 124, 137, 143, 145, 166})
        EXPECT_EQ(b.Fire(code, 0, 0, 0), 1u) << code;
    EXPECT_EQ(vtest::Reports(b).size(), 8u);
}

TEST_F(Triggers, OneOccurrenceSatisfiesEveryMatchingRegistration)
{
    const unsigned unit = b.Id("UNIT_X"), other = b.Id("UNIT_Y");
    f()->RegisterUnitKilled(unit);
    f()->RegisterUnitKilled(other);
    f()->RegisterUnitKilled(unit);
    // A single fire reaches both registrations for UNIT_X and none for UNIT_Y, so it returns 2.
    EXPECT_EQ(b.Fire(7, unit, 0, 0), 2u);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_UNIT_KILLED, UNIT_X, 0, 0)", "Event(BSE_UNIT_KILLED, UNIT_X, 0, 0)"}));
    EXPECT_EQ(b.Fire(7, unit, 0, 0), 0u);
    // Firing code 7 also marks the fired unit dead in the host's state, and only that unit.
    EXPECT_TRUE(b.IsDead(unit));
    EXPECT_FALSE(b.IsDead(other));
}

TEST_F(Triggers, SelectionLeavesADeselectionBehind)
{
    const unsigned unit = b.Id("UNIT_X");
    f()->RegisterUnitSelected(unit);
    EXPECT_EQ(b.Fire(6, unit, 0, 0), 0u) << "not selected yet";
    // Delivering code 5 leaves a code-6 registration behind, which the next fire uses up.
    EXPECT_EQ(b.Fire(5, unit, 0, 0), 1u);
    EXPECT_EQ(b.Fire(6, unit, 0, 0), 1u);
    EXPECT_EQ(b.Fire(6, unit, 0, 0), 0u);
}

TEST_F(Triggers, ReportsFallingDueInsideAHandlerComeAfterIt)
{
    // Timer 50's handler waits 10 s, so stepping to 1.0 plays it from 1 to 11. Timer 52, due at 5,
    // falls due inside it and is reported after its SetScriptStatus.
    f()->RegisterCountdownGameTimer(50, 1.0f, 0xFFFFFFFFu); // waits 10 s in its handler
    f()->RegisterCountdownGameTimer(52, 5.0f, 0xFFFFFFFFu);
    f()->RegisterCountdownGameTimer(60, 20.0f, 4);           // arms 61 due at once
    b.ClearJournal();
    b.Advance(1.0);
    EXPECT_EQ(b.Journal(), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 50, 0, -1)", "WaitGameTime(10)", "SetScriptStatus(50)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 52, 0, -1)"}));
    // Timer 52 was due at 5 but is reported when 50's handler ends, at 1 + 10 = 11.
    EXPECT_DOUBLE_EQ(b.JournalEntry(3).time, 11.0);
    b.ClearJournal();
    b.Advance(20);
    // Timer 61, armed at 0 s inside 60's handler, is reported in the same step, after that handler
    // returns.
    EXPECT_EQ(b.Journal(), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 60, 0, 4)", "RegisterCountdownGameTimer(61, 0, 4)", "SetScriptStatus(60)",
                              "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 61, 0, 4)"}));
}

TEST_F(Triggers, ReportsFiredDuringACallWaitForIt)
{
    b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
        b.Fire(93, 1, 2, 3);
        return vhost::Value();
    });
    b.Setup();
    // A fire made inside a call is queued until the call returns, so the journal shows the call
    // before the event.
    EXPECT_EQ(b.Journal(), (V{"SetScriptStatus(1)", "Event(BSE_HOST_EVENT_93, 1, 2, 3)"}));
}

TEST_F(Triggers, TheBattleEndsOnceAndLateThingsShow)
{
    const unsigned unit = b.Id("UNIT_X");
    f()->RegisterCountdownGameTimer(1, 1.0f, 0);
    f()->RegisterUnitKilled(unit);
    f()->EndGame(true, BSE_NO_EVENT);
    EXPECT_TRUE(b.Ended());
    EXPECT_TRUE(b.Won());
    // EndGame with BSE_NO_EVENT leaves the cause as -1.
    EXPECT_EQ(b.Cause(), -1);
    EXPECT_TRUE(b.Anomalies().empty());
    f()->EndGame(false, BSE_UNIT_KILLED);
    EXPECT_TRUE(b.Won()) << "the first outcome stands";
    // A second EndGame is counted and recorded as an anomaly, but the first outcome is kept.
    EXPECT_EQ(b.EndGameCount(), 2);
    ASSERT_EQ(b.Anomalies().size(), 1u);
    EXPECT_NE(b.Anomalies()[0].find("EndGame"), std::string::npos);
    // The game's clock runs no timers after the end...
    b.ClearJournal();
    b.Advance(2);
    EXPECT_TRUE(vtest::Reports(b).empty());
    // The timer armed before the end stays pending, because the clock runs no timers once the
    // battle has ended.
    EXPECT_EQ(b.PendingCount(0), 1u);
    // ...and a report fired on purpose arrives, but shows.
    EXPECT_EQ(b.Fire(7, unit, 0, 0), 1u);
    ASSERT_EQ(b.Anomalies().size(), 2u);
    EXPECT_NE(b.Anomalies()[1].find("after the end"), std::string::npos);
}

TEST_F(Triggers, IdsAreStableAndNeverZeroOrNone)
{
    const unsigned a = b.Id("WP_A"), c = b.Id("WP_B");
    EXPECT_EQ(b.Id("WP_A"), a);
    EXPECT_NE(a, c);
    // Names give stable, distinct IDs. IDs created for units are never 0 and never kNone.
    for (unsigned id : {a, c, b.Create("Unit"), b.Create("Unit")}) {
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, vhost::kNone);
    }
    b.DeclareAbsent("WP_GONE");
    // A name declared absent resolves to kNone.
    EXPECT_EQ(b.Id("WP_GONE"), vhost::kNone);
    EXPECT_EQ(b.NameOf(a), "WP_A");
}

TEST_F(Triggers, WaitsAndLinesAdvanceTheClock)
{
    b.SetDefaultLineLength(2.0f);
    b.SetLineLength(10, 3005, 4.5f);
    // Negative and zero waits leave the clock at 0.
    f()->WaitGameTime(-3.0f);
    f()->WaitGameTime(0.0f);
    EXPECT_DOUBLE_EQ(b.GameTime(), 0.0);
    f()->WaitGameTime(1.5f);
    f()->WaitSystemTime(0.5f, false, 0);
    // A system-time wait also moves game time: 1.5 + 0.5 = 2.0.
    EXPECT_DOUBLE_EQ(b.GameTime(), 2.0);
    // The line has no length of its own, so the 2.0 s default comes back as 2000 ms.
    EXPECT_EQ(f()->DialoguePlayLine(10, 3000, false, 800, -1u, -1u, -1u, true, -1u, true), 2000u);
    EXPECT_DOUBLE_EQ(b.GameTime(), 2.0) << "a line not waited for returns at once";
    EXPECT_EQ(f()->DialoguePlayLine(10, 3005, true, 800, -1u, -1u, -1u, true, -1u, true), 4500u);
    // A line that is waited for adds its 800 ms delay and its 4.5 s length to the clock.
    EXPECT_NEAR(b.GameTime(), 2.0 + 0.8 + 4.5, 1e-6);
    EXPECT_FLOAT_EQ(f()->DialogueGetDialogueLineLengthInSeconds(10, 3005), 4.5f);
    EXPECT_FLOAT_EQ(f()->DialogueGetDialogueLineLengthInSeconds(10, 3010), 2.0f);
    b.SetSystemTimeMs(1000);
    // The system time is the value set plus the game time passed in ms: 1000 + (2.0 + 0.8 + 4.5) ×
    // 1000 = 8300.
    EXPECT_EQ(f()->GetSystemTime(), 1000u + 7300u);
}

TEST_F(Triggers, AnswersByArguments)
{
    const unsigned x = b.Id("UNIT_X"), y = b.Id("UNIT_Y");
    EXPECT_EQ(f()->GetDifficultyLevel(), 0u);
    b.Answer("GetDifficultyLevel", vhost::Value::U(2));
    EXPECT_EQ(f()->GetDifficultyLevel(), 2u);
    // ValidateID rewrites only the ID it is told to.
    b.AnswerOut("ValidateID", {vhost::Value::U(x)}, 0, vhost::Value::U(y));
    unsigned id1 = x, id2 = y;
    f()->ValidateID(id1);
    f()->ValidateID(id2);
    EXPECT_EQ(id1, y);
    EXPECT_EQ(id2, y);
    // The call log names the IDs it was given.
    EXPECT_EQ(b.Calls().back(), "ValidateID(UNIT_Y)");
    // Answering a method the facade does not have throws instead of being ignored.
    EXPECT_THROW(b.Answer("NoSuchMethod", vhost::Value::U(1)), std::invalid_argument);
}

} // namespace

namespace {

TEST_F(Triggers, ScheduledHostReportsReachWhatIsPendingThenInDueOrder)
{
    vhost::Battle& battle = b;
    f()->RegisterDialogueLine(11);
    f()->RegisterDialogueLine(12);
    f()->RegisterCountdownGameTimer(5, 2.0f, 0);
    battle.ScheduleReport(3.0, {BSE_DIALOGUE_LINE, 12, 0, 0});
    battle.ScheduleReport(1.0, {BSE_DIALOGUE_LINE, 11, 0, 0});
    battle.ScheduleReport(1.5, {BSE_DIALOGUE_LINE, 99, 0, 0}); // nobody armed 99: nothing
    battle.ClearJournal();
    battle.Advance(5);
    EXPECT_EQ(vtest::Reports(battle), (V{"Event(BSE_DIALOGUE_LINE, 11, 0, 0)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 5, 0, 0)", "Event(BSE_DIALOGUE_LINE, 12, 0, 0)"}));
    EXPECT_DOUBLE_EQ(battle.JournalEntry(2).time, 3.0);
}

TEST_F(Triggers, TheLongDialogueLineWaitsOnItsOwnFlagAndDelay)
{
    b.SetLineLength(10, 6700, 2.0f);
    const L_Color white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    // The overload with colours waits only on its own flag: 2.0 s of line plus a 500 ms delay
    // gives 2.5.
    f()->DialoguePlayLine(10, 6700, white, black, true, 500, -1u, -1u, -1u, true, -1u, true);
    EXPECT_NEAR(b.GameTime(), 2.5, 1e-9);
    f()->DialoguePlayLine(10, 6700, white, black, false, 500, -1u, -1u, -1u, true, -1u, true);
    EXPECT_NEAR(b.GameTime(), 2.5, 1e-9);
    // Colours are logged with alpha in the top byte, so opaque black is 0xFF000000.
    EXPECT_EQ(b.Calls().back(), "DialoguePlayLine(10, 6700, 0xFFFFFFFF, 0xFF000000, false, 500, -1, -1, -1, true, -1, true)");
}

} // namespace
