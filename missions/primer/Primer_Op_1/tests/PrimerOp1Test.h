// What Primer_Op_1's tests share: the built plug-in in a replacement-host
// battle, the canonical text of the calls they expect, and drivers that
// play the lesson up to a given step by firing only what the mission armed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vhost/Battle.h"

namespace primer1 {

using Lines = std::vector<std::string>;

// A narrator line as the journal shows it.
inline std::string Line(unsigned line, unsigned delay = 800)
{
    return "DialoguePlayLine(10, " + std::to_string(line) + ", true, " + std::to_string(delay) +
           ", -1, -1, -1, true, -1, true)";
}
inline std::string Timer(unsigned timer, const std::string& seconds)
{
    return "RegisterCountdownGameTimer(" + std::to_string(timer) + ", " + seconds + ", -1)";
}
inline std::string TimerReport(unsigned timer)
{
    return "Event(0, " + std::to_string(timer) + ", 0, -1)";
}

class PrimerOp1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(b.Attach(PRIMER_OP_1_PLUGIN));
        b.Setup();
    }

    // Fires a report the mission armed; it must satisfy a registration.
    void Fire(int code, unsigned a1 = 0, unsigned a2 = 0, unsigned a3 = 0)
    {
        EXPECT_GE(b.Fire(code, a1, a2, a3), 1u) << "nothing armed for Event(" << code << ", " << a1 << ", ...)";
    }

    // Lets timers report one at a time until a registration of `code` is
    // pending (at most `limit` timers).
    void RunTimersUntilPending(int code, int limit = 20)
    {
        for (int n = 0; n < limit && !b.FindPending(code); ++n)
            ASSERT_TRUE(b.RunNextTimer()) << "no timer left while waiting for code " << code;
        ASSERT_TRUE(b.FindPending(code)) << "code " << code << " never armed";
    }

    // Lets timers report until timer `timer` has reported `count` times
    // after journal index `from`.
    void RunTimerReports(unsigned timer, int count, std::size_t from, int limit = 40)
    {
        for (int n = 0; n < limit && ReportCount(TimerReport(timer), from) < count; ++n)
            ASSERT_TRUE(b.RunNextTimer()) << "timer " << timer << " stopped reporting";
        ASSERT_EQ(ReportCount(TimerReport(timer), from), count);
    }

    int ReportCount(const std::string& report, std::size_t from) const
    {
        int n = 0;
        for (const std::string& s : b.Journal(from))
            n += s == report;
        return n;
    }

    // The facade calls that the k-th delivery of `report` after `from` made
    // (up to the next report).
    Lines CallsAfter(const std::string& report, std::size_t from, int k = 0) const
    {
        Lines j = b.Journal(from), out;
        int seen = -1;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (j[i] == report && ++seen == k) {
                for (std::size_t n = i + 1; n < j.size() && j[n].rfind("Event(", 0) != 0; ++n)
                    out.push_back(j[n]);
                return out;
            }
        }
        ADD_FAILURE() << "no delivery #" << k << " of " << report;
        return out;
    }

    // ---- The lesson, step by step -------------------------------------------
    void ToStep1() { ASSERT_TRUE(b.RunNextTimer()); } // the opening, on the start timer
    void ToStep2() { ToStep1(); Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD); }
    void ToStep4() { ToStep2(); RunTimersUntilPending(BSE_LOCATION_ON_SCREEN); } // steps 3 and 4
    void ToStep5()
    {
        ToStep4();
        Fire(BSE_LOCATION_ON_SCREEN, 1);
        // The trainee is the unit whose selection step 5 arms.
        auto sel = b.FindPending(BSE_UNIT_SELECTED);
        ASSERT_TRUE(sel);
        m_Trainee = sel->a[0];
    }
    void ToStep6() { ToStep5(); Fire(BSE_UNIT_SELECTED, m_Trainee); }
    void ToStep7()
    {
        ToStep6();
        Fire(BSE_UNIT_NEAR_WAYPOINT, m_Trainee, b.Id("WP_MOVE_BARBARIAN"));
        // The six, in the order step 7 arms their selection triggers.
        m_Six.clear();
        for (const vhost::Registration& r : b.Pending())
            if (r.code == BSE_UNIT_SELECTED)
                m_Six.push_back(r.a[0]);
        ASSERT_EQ(m_Six.size(), 6u);
    }
    void ToStep8() { ToStep7(); for (unsigned u : m_Six) Fire(BSE_UNIT_SELECTED, u); }
    void ToStep9() { ToStep8(); Fire(BSE_NUM_UNITS_IN_SELECTION_GROUP); }
    void ToStep10() { ToStep9(); Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, b.Id("WP_DEFEND_BRIDGE"), 11); }

    vhost::Battle b;
    unsigned m_Trainee = 0xFFFFFFFFu;
    std::vector<unsigned> m_Six; // trainee, reinforcements 1 to 5
};

} // namespace primer1
