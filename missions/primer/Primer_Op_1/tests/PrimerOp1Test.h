// Primer_Op_1's story steps: drivers that play the lesson up to a given
// step by firing only what the mission armed, on the training fixture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TrainingTest.h"

namespace primer1 {

using namespace primer;

// The waypoints Setup and Load look up, in their order.
inline Lines WaypointLookups()
{
    return LookUps("GetMapWaypointID",
                   {"WP_GAME_CAMERA", "WP_RED_FLAG", "WP_BARBARIAN_START", "WP_MOVE_BARBARIAN", "WP_REINFORCEMENTS_1",
                    "WP_REINFORCEMENTS_2", "WP_REINFORCEMENTS_3", "WP_REINFORCEMENTS_4", "WP_REINFORCEMENTS_5",
                    "WP_REINFORCEMENTS_MOVE_1", "WP_REINFORCEMENTS_MOVE_2", "WP_REINFORCEMENTS_MOVE_3",
                    "WP_REINFORCEMENTS_MOVE_4", "WP_REINFORCEMENTS_MOVE_5", "WP_DEFEND_BRIDGE"});
}

// The plug-in set up in a battle.
class PrimerOp1 : public TrainingTest {
protected:
    PrimerOp1() : TrainingTest(PRIMER_OP_1_PLUGIN) {}

    // Lets timers report one at a time until a registration of `code` is
    // pending (at most `limit` timers).
    void RunTimersUntilPending(int code, int limit = 20)
    {
        for (int n = 0; n < limit && !b.FindPending(code); ++n)
            Require(b.RunNextTimer(), "no timer left while waiting for code " + std::to_string(code));
        Require(b.FindPending(code).has_value(), "code " + std::to_string(code) + " never armed");
    }

    // Lets timers report until timer `timer` has reported `count` times
    // after journal index `from`.
    void RunTimerReports(unsigned timer, int count, std::size_t from, int limit = 40)
    {
        for (int n = 0; n < limit && Count(TimerReport(timer), from) < static_cast<std::size_t>(count); ++n)
            Require(b.RunNextTimer(), "timer " + std::to_string(timer) + " stopped reporting");
        Require(Count(TimerReport(timer), from) == static_cast<std::size_t>(count),
                "timer " + std::to_string(timer) + " did not report " + std::to_string(count) + " times");
    }

    // ---- The lesson, step by step -------------------------------------------
    void ToStep1() { Require(b.RunNextTimer(), "the start timer is not armed"); } // the opening
    void ToStep2() { ToStep1(); Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD); }
    void ToStep4() { ToStep2(); RunTimersUntilPending(BSE_LOCATION_ON_SCREEN); } // steps 3 and 4
    void ToStep5()
    {
        ToStep4();
        Fire(BSE_LOCATION_ON_SCREEN, 1);
        // The trainee is the unit whose selection step 5 arms.
        auto sel = b.FindPending(BSE_UNIT_SELECTED);
        Require(sel.has_value(), "step 5 armed no selection");
        m_Trainee = sel->a[0];
    }
    void ToStep6() { ToStep5(); Fire(BSE_UNIT_SELECTED, m_Trainee); }
    void ToStep7()
    {
        ToStep6();
        Fire(BSE_UNIT_NEAR_WAYPOINT, m_Trainee, b.Id("WP_MOVE_BARBARIAN"));
        // The six, in the order step 7 arms their selection triggers.
        m_Six.clear();
        for (const vhost::Registration& r : PendingOf(b, BSE_UNIT_SELECTED))
            m_Six.push_back(r.a[0]);
        Require(m_Six.size() == 6, "step 7 armed " + std::to_string(m_Six.size()) + " selections, not six");
    }
    void ToStep8() { ToStep7(); for (unsigned u : m_Six) Fire(BSE_UNIT_SELECTED, u); }
    void ToStep9() { ToStep8(); Fire(BSE_NUM_UNITS_IN_SELECTION_GROUP); }
    void ToStep10() { ToStep9(); Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, b.Id("WP_DEFEND_BRIDGE"), 11); }

    unsigned m_Trainee = 0xFFFFFFFFu;
    std::vector<unsigned> m_Six; // trainee, reinforcements 1 to 5
};

} // namespace primer1
