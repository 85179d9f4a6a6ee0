// Primer_Op_6's step reminders: each taught step prompts when it begins,
// again once per period while its flag is clear, and stops at the first
// report after the step is done.
#include <algorithm>
#include <functional>

#include "Op6Test.h"

namespace {

using op6::Calls;
using op6::Line;
using Action = std::function<void(op6::Mission&)>;

struct Case {
    unsigned int timer;
    float period;
    Calls prompt;
    Action begin;    // up to the report that begins the step
    Action complete; // the report that completes it
};

std::string Arm(unsigned int timer, float period)
{
    return "RegisterCountdownGameTimer(" + std::to_string(timer) + ", " + std::to_string(static_cast<int>(period)) +
           ", -1)";
}

Calls Flashed(const std::string& button, unsigned int line)
{
    return {"Flash" + button + "PanelButton(5)", Line(line), "Flash" + button + "PanelButton(5)"};
}

TEST(Primer_Op_6_Reminders, EachStepRepeatsItsPromptUntilItIsDone)
{
    auto talk = [](op6::Mission& m) { m.Report(130, m.Character(), 0, 0); };
    auto seen = [](op6::Mission& m) { m.Report(142, m.Character(), 0, 0); };
    auto tag = [](unsigned int t) { return [t](op6::Mission& m) { m.Report(131, t, 0, 0); }; };
    auto report = [](int code) { return [code](op6::Mission& m) { m.Report(code, 0, 0, 0); }; };

    const std::vector<Case> cases = {
        {2, 10, {Line(7025, 800)}, [](op6::Mission& m) { m.Opening(); }, seen},
        {3, 14, {Line(7035)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
         },
         talk},
        {6, 10, {Line(7045)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
             talk(m);
         },
         tag(4)},
        {8, 10, {Line(7070)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
             talk(m);
             tag(4)(m);
             tag(5)(m);
             tag(7)(m);
         },
         tag(9)},
        {10, 14, Flashed("Quest", 7080), [](op6::Mission& m) { m.WalkToQuestGiven(); }, report(174)},
        {11, 10, Flashed("Dialogue", 7100),
         [&](op6::Mission& m) {
             m.WalkToQuestGiven();
             report(174)(m);
         },
         report(178)},
        {12, 20, {Line(7120)},
         [&](op6::Mission& m) {
             m.WalkToQuestGiven();
             report(174)(m);
             report(178)(m);
         },
         [](op6::Mission& m) { m.Report(46, m.Hero(), m.b.Id("WP_UNDERWORLD_ENTRY"), 0); }},
        {13, 20, {Line(7130)},
         [&](op6::Mission& m) {
             m.WalkToQuestGiven();
             report(174)(m);
             report(178)(m);
             m.Report(46, m.Hero(), m.b.Id("WP_UNDERWORLD_ENTRY"), 0);
         },
         [](op6::Mission& m) { m.Report(64, m.Guard(3), 0, 0); }},
        {14, 10, Flashed("Lore", 7210), [](op6::Mission& m) { m.WalkToLore(); }, report(176)},
        {15, 10, {Line(7235)}, [](op6::Mission& m) { m.WalkToReward(); }, talk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("timer " + std::to_string(c.timer));
        op6::Mission m;
        c.begin(m);
        Calls once = c.prompt;
        once.push_back(Arm(c.timer, c.period));
        // The step's beginning prompted once already; the prompt repeats
        // once per period.
        const Calls begun = m.b.Calls();
        ASSERT_GE(begun.size(), once.size());
        EXPECT_TRUE(std::search(begun.begin(), begun.end(), once.begin(), once.end()) != begun.end());
        for (int round = 0; round < 2; ++round) {
            const std::size_t from = m.b.JournalSize();
            m.b.Advance(c.period);
            EXPECT_EQ(m.b.Calls(from), once) << "round " << round;
        }
        // Done: the next report of the timer is silent and arms nothing.
        c.complete(m);
        const std::size_t from = m.b.JournalSize();
        m.b.Advance(c.period + 1);
        const Calls after = m.b.Calls(from);
        EXPECT_EQ(std::count(after.begin(), after.end(), Arm(c.timer, c.period)), 0);
        EXPECT_FALSE(m.b.FindPending(0, c.timer).has_value());
    }
}

} // namespace
