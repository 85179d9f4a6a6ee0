// Primer_Op_4's reminders: the stage reminder on timer 4, which repeats
// its prompt while the stage has not passed it, and the one-shot
// follow-up lines on timer 5.
#include <algorithm>

#include "Op4Test.h"

namespace {

using op4::Calls;
using op4::Line;

std::string Rearm(float period, unsigned int stage)
{
    std::string p = std::to_string(static_cast<int>(period));
    return "RegisterCountdownGameTimer(4, " + p + ", " + std::to_string(stage) + ")";
}

bool Contains(const Calls& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Each stage with a prompt: the step that arms it, its line and period,
// and the report of the step after it.
struct StageCase {
    unsigned int stage;
    int armedBy;
    unsigned int line;
    float period;
    int nextStep;
};

TEST(Primer_Op_4_Reminders, EachStagePromptsAndRepeatsUntilTheStagePassesIt)
{
    const StageCase cases[] = {
        {1, 1, 5030, 30, 2},    {3, 3, 5075, 15, 4},    {5, 5, 5285, 15, 6},   {7, 7, 5075, 15, 8},
        {8, 8, 5335, 15, 9},    {9, 9, 5385, 30, 10},   {10, 10, 5425, 15, 11}, {11, 11, 5470, 15, 12},
        {13, 13, 5560, 15, 14}, {15, 15, 5665, 15, 16},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        op4::Mission m;
        m.WalkTo(c.armedBy);
        // Half a second after the step, then once per period.
        for (int round = 0; round < 2; ++round) {
            const std::size_t from = m.b.JournalSize();
            m.b.Advance(round == 0 ? 0.5 : c.period);
            EXPECT_EQ(m.b.Calls(from), (Calls{Line(c.line), Rearm(c.period, c.stage)})) << "round " << round;
        }
        // The player moves on: the next report of this reminder is silent
        // and arms nothing.
        for (const op4::StepReport& s : m.Steps())
            if (s.step == c.nextStep) {
                m.Report(s.code, s.a1, s.a2, s.a3);
                break;
            }
        const std::size_t from = m.b.JournalSize();
        m.b.Advance(c.period + 1);
        EXPECT_FALSE(Contains(m.b.Calls(from), Rearm(c.period, c.stage)));
        EXPECT_FALSE(m.b.FindPending(0, 4u, {}, c.stage).has_value());
    }
}

TEST(Primer_Op_4_Reminders, TheOpeningReminderSpeaksWhileTheStageIsStillZero)
{
    op4::Mission m;
    m.Opening();
    for (int round = 0; round < 3; ++round) {
        const std::size_t from = m.b.JournalSize();
        m.b.Advance(round == 0 ? 0.5 : 30);
        EXPECT_EQ(m.b.Calls(from), (Calls{Line(5030), Rearm(30, 1)}));
    }
}

TEST(Primer_Op_4_Reminders, TheWallReminderComesFortyFiveSecondsLateWithALongDelay)
{
    op4::Mission m;
    m.WalkTo(16);
    std::size_t from = m.b.JournalSize();
    m.b.Advance(44.9);
    EXPECT_TRUE(m.b.Calls(from).empty());
    from = m.b.JournalSize();
    m.b.Advance(0.2);
    EXPECT_EQ(m.b.Calls(from), (Calls{Line(5720, 3000), Rearm(45, 16)}));
    from = m.b.JournalSize();
    m.b.Advance(45);
    EXPECT_EQ(m.b.Calls(from), (Calls{Line(5720, 3000), Rearm(45, 16)}));
}

// Each follow-up: the step that arms it, its line, and the step after it.
struct FollowUpCase {
    unsigned int value;
    int armedBy;
    unsigned int line;
    int nextStep;
};

TEST(Primer_Op_4_Reminders, FollowUpsSpeakOnceUnlessThePlayerIsAlreadyPastTheStep)
{
    const FollowUpCase cases[] = {
        {1, 2, 5060, 3}, {2, 4, 5100, 5}, {5, 6, 5305, 7}, {4, 12, 5485, 13}, {3, 14, 5575, 15},
    };
    for (const FollowUpCase& c : cases) {
        SCOPED_TRACE("follow-up " + std::to_string(c.value));
        const std::string arm = "RegisterCountdownGameTimer(5, 2, " + std::to_string(c.value) + ")";
        {
            op4::Mission m;
            m.WalkTo(c.armedBy);
            ASSERT_TRUE(m.b.FindPending(0, 5u, {}, c.value).has_value());
            std::size_t from = m.b.JournalSize();
            m.b.Advance(1.9);
            EXPECT_TRUE(m.b.Calls(from).empty());
            from = m.b.JournalSize();
            m.b.Advance(0.2);
            const Calls said = m.b.Calls(from);
            EXPECT_EQ(std::count(said.begin(), said.end(), Line(c.line)), 1);
            EXPECT_FALSE(Contains(said, arm)) << "never re-armed";
            EXPECT_FALSE(m.b.FindPending(0, 5u).has_value());
        }
        {
            op4::Mission m;
            m.WalkTo(c.armedBy);
            // The next step's report arrives before the two seconds are up.
            for (const op4::StepReport& s : m.Steps())
                if (s.step == c.nextStep) {
                    const std::size_t from = m.b.JournalSize();
                    m.Report(s.code, s.a1, s.a2, s.a3);
                    m.b.Advance(3);
                    const Calls after = m.b.Calls(from);
                    EXPECT_FALSE(Contains(after, Line(c.line)));
                    break;
                }
            EXPECT_FALSE(m.b.FindPending(0, 5u, {}, c.value).has_value());
        }
    }
}

} // namespace
