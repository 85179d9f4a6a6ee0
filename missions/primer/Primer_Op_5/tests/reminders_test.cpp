// Every step's reminder: it prompts when the step begins and once per
// period after, and the first report after the step is done says nothing
// and arms nothing.
#include "Primer5Fixture.h"

namespace p5 {
namespace {

// The steps whose reminders are checked, in the order Reach plays through them. Each early return
// in Reach marks where a step begins, so a new step goes where its start falls in that sequence.
enum Step {
    EnterUnderworld,
    ReachTop,
    Rest,
    Disarm,
    DisarmThiefGone,
    RepairKeep,
    DemolishKeep,
    OpenKingsScreen,
    SelectUnitA,
    SelectUnitB,
    HurtUnitB,
};

// timer is the reminder timer's id, used with RunTimer and TimerReport. period is the text
// expected when the timer is re-armed. line is the number passed to Line for the prompt. name
// labels the case.
struct ReminderCase {
    Step step;
    const char* name;
    unsigned timer;
    const char* period;
    unsigned line;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const ReminderCase& c, std::ostream* os) { *os << c.name; }

class Primer5Reminder : public Primer5, public ::testing::WithParamInterface<ReminderCase> {
protected:
    // Plays up to the step's beginning.
    void Reach(Step step)
    {
        PlayOpening();
        // Each step is reached by completing every step before it. For RepairKeep, that means the
        // opening, underworld, trap, rest, disarm, place of power, expansion and timer 17.
        if (step == EnterUnderworld)
            return;
        if (step == ReachTop) {
            Fire(107);
            RunTimer(7);
            return;
        }
        PlayUnderworld();
        PlayTrapGoesOff();
        if (step == Rest)
            return;
        PlayRest();
        if (step == Disarm || step == DisarmThiefGone)
            return;
        PlayDisarm();
        PlayPlaceOfPower();
        PlayExpansion();
        RunTimer(17);
        if (step == RepairKeep)
            return;
        // Firing 23 is what Complete does for RepairKeep, so DemolishKeep begins only after
        // RepairKeep is done.
        Fire(23, ArmedOn(23));
        if (step == DemolishKeep)
            return;
        Fire(99, ArmedOn(99));
        RunTimer(20);
        if (step == OpenKingsScreen)
            return;
        Fire(182);
        RunTimer(22);
        RunTimer(23);
        if (step == SelectUnitA)
            return;
        Fire(5, ArmedOn(5));
        RunTimer(25);
        Fire(7, LatestArmedOn(7));
        RunTimer(27);
        if (step == SelectUnitB)
            return;
        // This second firing of 5 completes SelectUnitB, as in Complete. Timer 29 then starts
        // HurtUnitB, whose reminder is timer 30.
        Fire(5, ArmedOn(5));
        RunTimer(29);
    }

    // Does what the step asks (or, for the thief, takes it out of play).
    void Complete(Step step)
    {
        // SelectUnitA and SelectUnitB both complete on event 5. DisarmThiefGone fires nothing: it
        // makes UnitIsUnitAlive answer false for the unit armed on 88.
        switch (step) {
        case EnterUnderworld: Fire(107); break;
        case ReachTop: Fire(34, 0, b.Id("WP_TRANSITION_TOP"), 20); break;
        case Rest: PlayRest(); break;
        case Disarm: Fire(88, ArmedOn(88), 29); break;
        case DisarmThiefGone: b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(ArmedOn(88))}, vhost::Value::B(false)); break;
        case RepairKeep: Fire(23, ArmedOn(23)); break;
        case DemolishKeep: Fire(99, ArmedOn(99)); break;
        case OpenKingsScreen: Fire(182); break;
        case SelectUnitA:
        case SelectUnitB: Fire(5, ArmedOn(5)); break;
        case HurtUnitB: Fire(11, ArmedOn(11), 100); break;
        }
    }
};

// What a reminder's report did, its queries left out.
Lines Acts(const Lines& handled)
{
    Lines out;
    // rfind with start 0 matches only at the front, so every line beginning "UnitIsUnitAlive(" is
    // dropped and all other lines are kept.
    for (const std::string& line : handled)
        if (line.rfind("UnitIsUnitAlive(", 0) != 0)
            out.push_back(line);
    return out;
}

TEST_P(Primer5Reminder, RepeatsUntilTheStepIsDone)
{
    const ReminderCase& c = GetParam();
    Reach(c.step);
    // The step's first prompt (a timer of 0 s may already have reported).
    const Lines journal = b.Journal();
    // Runs the timer only if it has not reported yet; otherwise the prompt below would be checked
    // against a second report.
    if (std::find(journal.begin(), journal.end(), TimerReport(c.timer)) == journal.end())
        RunTimer(c.timer);
    // For EnterUnderworld, the prompt is Line(6300) followed by Timer(6, "20"), which re-arms the
    // reminder with its period.
    const Lines prompt = {Line(c.line), Timer(c.timer, c.period)};
    EXPECT_EQ(Acts(Handled(TimerReport(c.timer))), prompt);

    // The mark limits Handled to reports after this point, so the second prompt is checked on its
    // own.
    std::size_t mark = Mark();
    RunTimer(c.timer);
    EXPECT_EQ(Acts(Handled(TimerReport(c.timer), mark)), prompt);

    // Its next report may fall due while the completion speaks.
    mark = Mark();
    // The step is completed before the timer runs, so the report that follows must be silent.
    Complete(c.step);
    RunTimer(c.timer);
    EXPECT_EQ(Acts(Handled(TimerReport(c.timer), mark)), Lines{});
    // The reminder is not re-armed, and the prompt line is not spoken again, not even during the
    // completion.
    EXPECT_FALSE(b.FindPending(0, c.timer));
    EXPECT_EQ(CountPrefix(b.Calls(mark), Line(c.line)), 0u);
}

// The lambda turns each case's name into the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(
    Steps, Primer5Reminder,
    ::testing::Values(ReminderCase{EnterUnderworld, "EnterUnderworld", 6, "20", 6300},
                      ReminderCase{ReachTop, "ReachTop", 9, "10", 6315},
                      ReminderCase{Rest, "Rest", 13, "30", 6360},
                      ReminderCase{Disarm, "Disarm", 14, "20", 6395},
                      ReminderCase{DisarmThiefGone, "DisarmThiefGone", 14, "20", 6395},
                      ReminderCase{RepairKeep, "RepairKeep", 18, "30", 6540},
                      ReminderCase{DemolishKeep, "DemolishKeep", 19, "35", 6570},
                      ReminderCase{OpenKingsScreen, "OpenKingsScreen", 21, "10", 6600},
                      ReminderCase{SelectUnitA, "SelectUnitA", 24, "20", 6685},
                      ReminderCase{SelectUnitB, "SelectUnitB", 28, "10", 6755},
                      ReminderCase{HurtUnitB, "HurtUnitB", 30, "10", 6770}),
    [](const ::testing::TestParamInfo<ReminderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace p5
