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
        // The conversation's first line runs long: tag 4 comes only once
        // the stream reaches its second node.
        {6, 10, {Line(7045)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
             m.b.SetLineLength(52, 13000, 60);
             talk(m);
         },
         [](op6::Mission& m) { m.AwaitTag(4); }},
        // The stream reports tag 9 right after tag 7 (one node carries
        // both), so the step never stays open while it plays. The reminder
        // is checked on tags reported one by one, with the stream silent.
        {8, 10, {Line(7070)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
             vhost::Settings(m.b).playStreams = false;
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
        // The reward conversation's first line runs long, so that the timer
        // reports before tag 16 ends the mission.
        {15, 10, {Line(7235)},
         [](op6::Mission& m) {
             m.WalkToReward();
             m.b.SetLineLength(52, 13030, 60);
         },
         talk},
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

// As the first conversation plays, tag 7 begins the quest step and tag 9,
// on the same node, completes it at once: the step prompts when it begins,
// and its timer then reports without a word and arms nothing.
TEST(Primer_Op_6_Reminders, TheQuestStepClosedByTheSameNodePromptsOnce)
{
    op6::Mission m;
    m.Opening();
    m.Report(142, m.Character(), 0, 0);
    const std::size_t from = m.b.JournalSize();
    m.Report(130, m.Character(), 0, 0);
    m.PlayStream(m.Stream(1));
    const std::vector<op6::Handling> tags = op6::Reports(m.b, from, 131);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[2].report, "Event(BSE_DIALOGUE_LINE, 7, 0, 0)");
    EXPECT_EQ(std::count(tags[2].calls.begin(), tags[2].calls.end(), Line(7070)), 1);
    EXPECT_EQ(tags[3].report, "Event(BSE_DIALOGUE_LINE, 9, 0, 0)");
    const std::size_t later = m.b.JournalSize();
    m.b.Advance(11);
    const std::vector<op6::Handling> timers = op6::Reports(m.b, later, 0);
    bool reminded = false;
    for (const op6::Handling& t : timers)
        if (t.report == vtest::TimerReport(8)) {
            reminded = true;
            EXPECT_TRUE(t.calls.empty());
        }
    EXPECT_TRUE(reminded) << "timer 8 did not report";
    EXPECT_FALSE(m.b.FindPending(0, 8u).has_value());
}

} // namespace
