// The ten lesson steps of Primer_Op_1 played through the replacement host,
// firing only what the mission armed: what each step says and does, the
// reminders, the selection count and the end.
#include "PrimerOp1Test.h"

namespace primer1 {
namespace {

using vhost::Value;

class PrimerOp1Lessons : public PrimerOp1 {};

TEST_F(PrimerOp1Lessons, TheTenStepsInOrder)
{
    // Where the red flag lies, as the host will answer GetWaypoint.
    const unsigned redFlag = b.Id("WP_RED_FLAG");
    b.AnswerOut("GetWaypoint", {Value::U(redFlag)}, 1, Value::I(1));
    b.AnswerOut("GetWaypoint", {Value::U(redFlag)}, 2, Value::F(12.5f));
    b.AnswerOut("GetWaypoint", {Value::U(redFlag)}, 3, Value::F(-3.25f));
    b.AnswerOut("GetWaypoint", {Value::U(redFlag)}, 4, Value::F(7.0f));
    const std::size_t start = b.JournalSize();

    // 1. The opening.
    ToStep1();
    EXPECT_THAT(CallsAfter(TimerReport(1), start), ElementsAreArray(LinesLike({"WaitGameTime(4)", "RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 20)",
                     "GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0.1)", "FadeScreen(0x00000000, 2)", Said(3000),
                     Said(3005), Said(3010), Said(3015), Timer(2, "3"), "RegisterPlayerScrolledWithKeyboard()"})));

    // 2. Scrolled.
    Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD);
    EXPECT_THAT(CallsAfter("Event(BSE_PLAYER_SCROLLED_WITH_KEYBOARD, 0, 0, 0)", start), ElementsAreArray(LinesLike({Said(3020), Said(3025, 3000), Timer(3, "3")})));

    // 3 and 4 on their timers.
    RunTimersUntilPending(BSE_LOCATION_ON_SCREEN);
    EXPECT_THAT(CallsAfter(TimerReport(3), start), ElementsAreArray(LinesLike({Said(3030), Said(3035), Timer(4, "3")})));
    EXPECT_THAT(CallsAfter(TimerReport(4), start), ElementsAreArray(LinesLike({Said(3040), Said(3045), Said(3050), Said(3055, 1000), Said(3060, 1500),
                     "AddMinimapMarker(WP_RED_FLAG, 0, true)", "RevealFogOfWarToPlayerAtWaypoint(0, WP_RED_FLAG, 20)",
                     Said(3065), Said(3070), Timer(5, "3"), "GetWaypoint(WP_RED_FLAG, 1, 12.5, -3.25, 7)",
                     "RegisterLocationOnScreen(1, 12.5, -3.25, 4, 1)"})));

    // 5. The spot on screen: the trainee appears.
    Fire(BSE_LOCATION_ON_SCREEN, 1);
    EXPECT_THAT(CallsAfter("Event(BSE_LOCATION_ON_SCREEN, 1, 0, 0)", start), ElementsAreArray(LinesLike({Said(3075, 3500), Said(3080), Said(3090), "GameCameraScrollToWayPoint(WP_BARBARIAN_START, 2)",
                     "UnitCreate(143, 0, Unit#1, WP_BARBARIAN_START, false, true)", Said(3095), Said(3100),
                     Timer(6, "3"), "RegisterUnitSelected(Unit#1)"})));
    const unsigned trainee = b.FindPending(BSE_UNIT_SELECTED)->a[0];

    // 6. The trainee selected.
    Fire(BSE_UNIT_SELECTED, trainee);
    EXPECT_THAT(CallsAfter("Event(BSE_UNIT_SELECTED, Unit#1, 0, 0)", start), ElementsAreArray(LinesLike({Said(3105), Said(3110), "AddMinimapMarker(WP_MOVE_BARBARIAN, 0, true)", Said(3115, 1200),
                     Said(3120), Timer(7, "6"), "RegisterUnitNearWaypoint(Unit#1, WP_MOVE_BARBARIAN, 10)"})));

    // 7. The trainee moved: five reinforcements.
    Fire(BSE_UNIT_NEAR_WAYPOINT, trainee, b.Id("WP_MOVE_BARBARIAN"));
    EXPECT_THAT(CallsAfter("Event(BSE_UNIT_NEAR_WAYPOINT, Unit#1, WP_MOVE_BARBARIAN, 0)", start), ElementsAreArray(LinesLike({Said(3125),
                     "UnitCreate(143, 0, Unit#2, WP_REINFORCEMENTS_1, false, true)",
                     "UnitCreate(143, 0, Unit#3, WP_REINFORCEMENTS_2, false, true)",
                     "UnitCreate(143, 0, Unit#4, WP_REINFORCEMENTS_3, false, true)",
                     "UnitCreate(143, 0, Unit#5, WP_REINFORCEMENTS_4, false, true)",
                     "UnitCreate(143, 0, Unit#6, WP_REINFORCEMENTS_5, false, true)",
                     "UnitMoveWaypoint(Unit#2, WP_REINFORCEMENTS_MOVE_1, false, false, false, true)",
                     "UnitMoveWaypoint(Unit#3, WP_REINFORCEMENTS_MOVE_2, false, false, false, true)",
                     "UnitMoveWaypoint(Unit#4, WP_REINFORCEMENTS_MOVE_3, false, false, false, true)",
                     "UnitMoveWaypoint(Unit#5, WP_REINFORCEMENTS_MOVE_4, false, false, false, true)",
                     "UnitMoveWaypoint(Unit#6, WP_REINFORCEMENTS_MOVE_5, false, true, false, true)",
                     Said(3130), Said(3135), Timer(8, "6"),
                     "RegisterUnitSelected(Unit#1)", "RegisterUnitSelected(Unit#2)", "RegisterUnitSelected(Unit#3)",
                     "RegisterUnitSelected(Unit#4)", "RegisterUnitSelected(Unit#5)",
                     "RegisterUnitSelected(Unit#6)"})));

    // 8. All six selected: the first five say nothing, the sixth moves on.
    std::vector<unsigned> six;
    for (const vhost::Registration& r : PendingOf(b, BSE_UNIT_SELECTED))
        six.push_back(r.a[0]);
    ASSERT_EQ(six.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const std::size_t mark = b.JournalSize();
        Fire(BSE_UNIT_SELECTED, six[k]);
        if (k < 5)
            EXPECT_THAT(b.Calls(mark), IsEmpty()) << "selection " << k + 1;
        else
            EXPECT_THAT(b.Calls(mark), ElementsAreArray(LinesLike({Said(3140), Said(3145), Said(3150), Timer(9, "3"),
                                            "RegisterNumUnitsInSelectionGroup(0, 0, 6)"})));
    }

    // 9. The group formed.
    Fire(BSE_NUM_UNITS_IN_SELECTION_GROUP);
    EXPECT_THAT(CallsAfter("Event(BSE_NUM_UNITS_IN_SELECTION_GROUP, 0, 0, 0)", start), ElementsAreArray(LinesLike({Said(3155), "AddMinimapMarker(WP_DEFEND_BRIDGE, 0, true)", Said(3160), Said(3165),
                     Timer(10, "3"), "RegisterNumUnitsNearWaypoint(6, 0, WP_DEFEND_BRIDGE, 10, 11, 4, -1, true)"})));

    // 10. Six at the bridge: the closing lines and the win.
    Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, b.Id("WP_DEFEND_BRIDGE"), 11);
    EXPECT_THAT(CallsAfter("Event(BSE_NUM_UNITS_NEAR_WAYPOINT, WP_DEFEND_BRIDGE, 11, 0)", start), ElementsAreArray(LinesLike({Said(3170), Said(3175), Said(3180), Said(3185), Said(3190), Said(3195), Said(3200),
                     Said(3205), "EndGame(true, -1)"})));
    EXPECT_TRUE(b.Ended());
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), BSE_NO_EVENT);
}

TEST_F(PrimerOp1Lessons, TheOpeningWaitsFourSecondsBeforeTheFadeIn)
{
    ToStep1();
    std::optional<double> waitAt, fadeAt;
    for (std::size_t i = 0; i < b.JournalSize(); ++i) {
        const std::string t = b.JournalText(i);
        if (t == "WaitGameTime(4)")
            waitAt = b.JournalEntry(i).time;
        if (t == "FadeScreen(0x00000000, 2)")
            fadeAt = b.JournalEntry(i).time;
    }
    ASSERT_TRUE(waitAt && fadeAt);
    EXPECT_NEAR(*waitAt, 0.1, 1e-6) << "the opening runs on the start timer";
    EXPECT_NEAR(*fadeAt - *waitAt, 4.0, 1e-6);
}

TEST_F(PrimerOp1Lessons, TheBattleEndsOnceAndNothingFollows)
{
    ToStep10();
    ASSERT_TRUE(b.Ended());
    const std::size_t end = FindMatching(b.Journal(), "EndGame(*)");
    ASSERT_NE(end, std::string::npos);
    // Reminders still pending never report once the battle is over.
    b.Advance(120);
    EXPECT_THAT(b.Calls(end + 1), IsEmpty());
    // Nor is anything that still reaches the plug-in handled: steps without
    // a done guard, a deselection while counting is on, the win's report.
    ExpectNoCallsOutsideHost(m, {
        {"the start timer", BSE_COUNTDOWN_TIMER_EXPIRED, 1, 0, 0xFFFFFFFFu},
        {"scrolled", BSE_PLAYER_SCROLLED_WITH_KEYBOARD},
        {"the pause before step 3", BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 0xFFFFFFFFu},
        {"the pause before step 4", BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0xFFFFFFFFu},
        {"the spot on screen", BSE_LOCATION_ON_SCREEN, 1},
        {"a counted unit deselected", BSE_UNIT_DESELECTED, m_Six[2]},
        {"six at the bridge", BSE_NUM_UNITS_NEAR_WAYPOINT, b.Id("WP_DEFEND_BRIDGE"), 11},
    });
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Won());
    m.ExpectNoAnomalies();
}

// Four steps are each chosen by one value of their report: the spot's
// screen ID, the trainee (selected, then at its waypoint) and the bridge's
// user value. The same report with another value (called outside the host,
// which reports only what was armed) leaves the step waiting: no call, and
// the step still runs on its own value.
TEST_F(PrimerOp1Lessons, EachStepHearsOnlyItsOwnValue)
{
    const unsigned stranger = b.Id("A_UNIT_OF_THE_MAP");
    const unsigned moveTo = b.Id("WP_MOVE_BARBARIAN");
    const unsigned bridge = b.Id("WP_DEFEND_BRIDGE");
    struct Row {
        const char* step;
        std::vector<OutsideReport> others;
        int code;
        unsigned a1, a2;
        std::string first; // the step's first call
    };
    auto check = [&](const Row& r) {
        SCOPED_TRACE(r.step);
        ExpectNoCallsOutsideHost(m, r.others);
        const Lines calls = FireAndCalls(r.code, r.a1, r.a2);
        ASSERT_THAT(calls, Not(IsEmpty()));
        EXPECT_EQ(calls.front(), r.first);
    };
    ToStep4();
    check({"the spot on screen",
           {{"screen ID 0", BSE_LOCATION_ON_SCREEN, 0}, {"screen ID 2", BSE_LOCATION_ON_SCREEN, 2}},
           BSE_LOCATION_ON_SCREEN, 1, 0, Said(3075, 3500)});
    const unsigned trainee = b.FindPending(BSE_UNIT_SELECTED)->a[0];
    check({"the trainee selected",
           {{"another unit selected", BSE_UNIT_SELECTED, stranger}},
           BSE_UNIT_SELECTED, trainee, 0, Said(3105)});
    check({"the trainee at its waypoint",
           {{"another unit at the waypoint", BSE_UNIT_NEAR_WAYPOINT, stranger, moveTo}},
           BSE_UNIT_NEAR_WAYPOINT, trainee, moveTo, Said(3125)});
    for (const vhost::Registration& r : PendingOf(b, BSE_UNIT_SELECTED))
        Fire(BSE_UNIT_SELECTED, r.a[0]);
    Fire(BSE_NUM_UNITS_IN_SELECTION_GROUP);
    check({"six at the bridge",
           {{"user value 10", BSE_NUM_UNITS_NEAR_WAYPOINT, bridge, 10},
            {"user value 12", BSE_NUM_UNITS_NEAR_WAYPOINT, bridge, 12}},
           BSE_NUM_UNITS_NEAR_WAYPOINT, bridge, 11, Said(3170)});
    EXPECT_TRUE(b.Won());
}

// ---- Reminders --------------------------------------------------------------------

struct ReminderCase {
    const char* name;
    int step;             // the step whose beginning starts the reminder
    unsigned timer;
    const char* period;
    Lines prompt;
};
void PrintTo(const ReminderCase& c, std::ostream* os)
{
    *os << c.name;
}

const ReminderCase kReminders[] = {
    {"Scroll", 1, 2, "3", {Said(3015)}},
    {"FindTheSpot", 4, 5, "3", {Said(3065), Said(3070)}},
    {"SelectTheTrainee", 5, 6, "3", {Said(3100)}},
    {"MoveTheTrainee", 6, 7, "6", {Said(3115, 1200), Said(3120)}},
    {"SelectAllSix", 7, 8, "6", {Said(3135)}},
    {"FormTheGroup", 8, 9, "3", {Said(3150)}},
    {"GoToTheBridge", 9, 10, "3", {Said(3165)}},
};

class PrimerOp1Reminders : public PrimerOp1, public ::testing::WithParamInterface<ReminderCase> {
protected:
    void Reach(int step)
    {
        switch (step) {
        case 1: ToStep1(); break;
        case 4: ToStep4(); break;
        case 5: ToStep5(); break;
        case 6: ToStep6(); break;
        case 7: ToStep7(); break;
        case 8: ToStep8(); break;
        case 9: ToStep9(); break;
        }
    }
    // Completes the step (the next step's driver without what precedes it).
    void Complete(int step)
    {
        switch (step) {
        case 1: Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD); break;
        case 4: Fire(BSE_LOCATION_ON_SCREEN, 1); break;
        case 5: Fire(BSE_UNIT_SELECTED, m_Trainee); break;
        case 6: Fire(BSE_UNIT_NEAR_WAYPOINT, m_Trainee, b.Id("WP_MOVE_BARBARIAN")); break;
        case 7: for (unsigned u : m_Six) Fire(BSE_UNIT_SELECTED, u); break;
        case 8: Fire(BSE_NUM_UNITS_IN_SELECTION_GROUP); break;
        case 9: Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, b.Id("WP_DEFEND_BRIDGE"), 11); break;
        }
    }
};

TEST_P(PrimerOp1Reminders, RepeatUntilTheStepIsDoneThenStop)
{
    const ReminderCase& c = GetParam();
    Reach(c.step);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, c.timer)) << "the step's beginning arms the reminder";

    // While the step is open, every report prompts and re-arms.
    Lines once = c.prompt;
    once.push_back(Timer(c.timer, c.period));
    const std::size_t open = b.JournalSize();
    RunTimerReports(c.timer, 3, open);
    for (int k = 0; k < 3; ++k)
        EXPECT_THAT(CallsAfter(TimerReport(c.timer), open, k), ElementsAreArray(LinesLike(once))) << "report " << k + 1;

    // Once it is done, the next report says nothing and arms nothing.
    const std::size_t done = b.JournalSize();
    Complete(c.step);
    if (b.Ended()) {
        // The last step ends the battle: the game runs no timers after it.
        b.Advance(60);
        EXPECT_EQ(Count(TimerReport(c.timer), done), 0u);
        m.ExpectNoAnomalies();
        return;
    }
    RunTimerReports(c.timer, 1, done);
    EXPECT_THAT(CallsAfter(TimerReport(c.timer), done), IsEmpty());
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, c.timer));
}

INSTANTIATE_TEST_SUITE_P(Steps, PrimerOp1Reminders, ::testing::ValuesIn(kReminders),
                         [](const ::testing::TestParamInfo<ReminderCase>& i) { return std::string(i.param.name); });

// ---- Selection counting --------------------------------------------------------------

TEST_F(PrimerOp1Lessons, TheCountReachesStepEightOnlyWithSixSelectedAtOnce)
{
    ToStep7();
    const std::vector<unsigned> six = m_Six;
    const std::size_t mark = b.JournalSize();
    for (int k = 0; k < 5; ++k)
        Fire(BSE_UNIT_SELECTED, six[k]);
    // Reinforcement 1 is deselected: its selection trigger comes back.
    const std::size_t desel = b.JournalSize();
    Fire(BSE_UNIT_DESELECTED, six[1]);
    EXPECT_THAT(b.Calls(desel), ElementsAreArray(LinesLike({"RegisterUnitSelected(Unit#2)"})));
    Fire(BSE_UNIT_SELECTED, six[5]); // five selected
    EXPECT_THAT(b.Calls(mark), ElementsAreArray(LinesLike({"RegisterUnitSelected(Unit#2)"}))) << "no step 8 with five selected";
    const std::size_t sixth = b.JournalSize();
    Fire(BSE_UNIT_SELECTED, six[1]); // six
    EXPECT_THAT(b.Calls(sixth), ElementsAreArray(LinesLike({Said(3140), Said(3145), Said(3150), Timer(9, "3"),
                                     "RegisterNumUnitsInSelectionGroup(0, 0, 6)"})));
}

// The trainee is the first of the six: once counted, its deselection
// uncounts it like any reinforcement's and arms its selection again.
TEST_F(PrimerOp1Lessons, TheTraineeCountedThenDeselectedCountsAgain)
{
    ToStep7();
    ASSERT_EQ(m_Six.front(), m_Trainee);
    Fire(BSE_UNIT_SELECTED, m_Trainee);
    const std::size_t desel = b.JournalSize();
    Fire(BSE_UNIT_DESELECTED, m_Trainee);
    EXPECT_EQ(Count("RegisterUnitSelected(" + b.NameOf(m_Trainee) + ")", desel), 1) << "armed again once";
    for (std::size_t k = 1; k < m_Six.size(); ++k)
        Fire(BSE_UNIT_SELECTED, m_Six[k]);
    EXPECT_EQ(Count(Said(3140), desel), 0) << "five selected: the trainee no longer counts";
    Fire(BSE_UNIT_SELECTED, m_Trainee);
    EXPECT_EQ(Count(Said(3140), desel), 1) << "six selected";
}

// A selection or deselection of a unit that is not one of the six (the
// host reports only the six, whose triggers are armed) counts nothing and
// touches no slot of the count.
TEST_F(PrimerOp1Lessons, UnitsOutsideTheSixAreNotCounted)
{
    ToStep7();
    Fire(BSE_UNIT_SELECTED, m_Six[0]);
    const unsigned stranger = b.Id("A_UNIT_OF_THE_MAP");
    ExpectNoCallsOutsideHost(m, {
        {"a stranger selected", BSE_UNIT_SELECTED, stranger},
        {"a stranger deselected", BSE_UNIT_DESELECTED, stranger},
        {"no unit selected", BSE_UNIT_SELECTED, 0xFFFFFFFFu},
        {"no unit deselected", BSE_UNIT_DESELECTED, 0xFFFFFFFFu},
    });
    // Still one counted: five more make six.
    const std::size_t mark = b.JournalSize();
    for (std::size_t k = 1; k < m_Six.size(); ++k)
        Fire(BSE_UNIT_SELECTED, m_Six[k]);
    EXPECT_EQ(Count(Said(3140), mark), 1u);
}

// The six, slot by slot (slot 0 the trainee, slot 5 the last
// reinforcement): each is found among the six whether its selection comes
// last (the one that makes six) or it is deselected and selected again.
class PrimerOp1SixSlots : public PrimerOp1, public ::testing::WithParamInterface<int> {
protected:
    // What the sixth selection brings: step 8.
    static Lines StepEight()
    {
        return {Said(3140), Said(3145), Said(3150), Timer(9, "3"), "RegisterNumUnitsInSelectionGroup(0, 0, 6)"};
    }
    void SelectAllBut(int slot)
    {
        for (int k = 0; k < 6; ++k)
            if (k != slot)
                Fire(BSE_UNIT_SELECTED, m_Six[k]);
    }
};

TEST_P(PrimerOp1SixSlots, SelectedLastMakesSix)
{
    const int slot = GetParam();
    ToStep7();
    const std::size_t mark = b.JournalSize();
    SelectAllBut(slot);
    EXPECT_THAT(b.Calls(mark), IsEmpty()) << "five selected";
    const std::size_t last = b.JournalSize();
    Fire(BSE_UNIT_SELECTED, m_Six[slot]);
    EXPECT_THAT(b.Calls(last), ElementsAreArray(LinesLike(StepEight())));
}

TEST_P(PrimerOp1SixSlots, DeselectedStopsCountingUntilSelectedAgain)
{
    const int slot = GetParam();
    ToStep7();
    Fire(BSE_UNIT_SELECTED, m_Six[slot]);
    const std::size_t desel = b.JournalSize();
    Fire(BSE_UNIT_DESELECTED, m_Six[slot]);
    EXPECT_THAT(b.Calls(desel), ElementsAreArray(LinesLike({"RegisterUnitSelected(" + b.NameOf(m_Six[slot]) + ")"})));
    const std::size_t others = b.JournalSize();
    SelectAllBut(slot);
    EXPECT_THAT(b.Calls(others), IsEmpty()) << "five selected: the deselected one no longer counts";
    const std::size_t again = b.JournalSize();
    Fire(BSE_UNIT_SELECTED, m_Six[slot]);
    EXPECT_THAT(b.Calls(again), ElementsAreArray(LinesLike(StepEight())));
}

INSTANTIATE_TEST_SUITE_P(Slots, PrimerOp1SixSlots, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& i) { return "Slot" + std::to_string(i.param); });

TEST_F(PrimerOp1Lessons, ACountPassingSixAgainDoesNothing)
{
    ToStep8();
    const std::size_t mark = b.JournalSize();
    Fire(BSE_UNIT_DESELECTED, m_Six[3]);
    Fire(BSE_UNIT_SELECTED, m_Six[3]);
    EXPECT_THAT(b.Calls(mark), ElementsAreArray(LinesLike({"RegisterUnitSelected(Unit#4)"})));
}

TEST_F(PrimerOp1Lessons, TheTraineeSelectedAgainBeforeTheReinforcementsDoesNothing)
{
    ToStep6();
    const std::size_t mark = b.JournalSize();
    // Nothing is armed for its selection; its deselection (which the host
    // arms after a selection) is ignored while counting is off.
    EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, m_Trainee, 0, 0), 0u);
    Fire(BSE_UNIT_DESELECTED, m_Trainee);
    EXPECT_THAT(b.Calls(mark), IsEmpty());
    EXPECT_FALSE(b.FindPending(BSE_UNIT_SELECTED));
}

// The trainee, selected in step 6, may be deselected after counting has
// begun. Its selection trigger of step 7 is still armed then; arming it a
// second time would count its next selection twice, and step 8 would run
// with five units selected.
TEST_F(PrimerOp1Lessons, ADeselectionLeftFromStepSixCountsNothingTwice)
{
    ToStep7();
    const std::size_t mark = b.JournalSize();
    Fire(BSE_UNIT_DESELECTED, m_Trainee);
    EXPECT_THAT(b.Calls(mark), IsEmpty());
    EXPECT_EQ(b.PendingCount(BSE_UNIT_SELECTED), 6u);
    for (int k = 0; k < 5; ++k)
        Fire(BSE_UNIT_SELECTED, m_Six[k]);
    EXPECT_THAT(b.Calls(mark), IsEmpty()) << "five selected";
    Fire(BSE_UNIT_SELECTED, m_Six[5]);
    const Lines calls = b.Calls(mark);
    ASSERT_THAT(calls, Not(IsEmpty()));
    EXPECT_EQ(calls.front(), Said(3140));
}

} // namespace
} // namespace primer1
