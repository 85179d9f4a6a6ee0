// Primer_Op_3's story steps on the training fixture: the calls its tests
// expect, and drivers that play the lessons up to a given stage by firing
// only what the mission armed.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "TrainingTest.h"

namespace primer3 {

using namespace primer;

// The stage reminder's arming and its report: timer 10 with the stage as
// user value.
inline std::string Reminder(unsigned stage, const std::string& seconds = "0.5")
{
    return TimerArmed(10, seconds, std::to_string(stage));
}
inline std::string ReminderReport(unsigned stage)
{
    return TimerReport(10, std::to_string(stage));
}

// The waypoints Setup and Load look up, in their order.
inline Lines WaypointLookups()
{
    return LookUps("GetMapWaypointID", {"WP_CAMERA_START", "WP_ZERTH_AREA", "WP_UNDERWORLD", "WP_GOLD_PILES",
                                        "WP_GOLD_CHESTS", "WP_BARB_RUN_TO", "WP_BARB_SPAWN", "WP_DROP_SCROLL",
                                        "WP_DROP_POTION"});
}

// The saved block: the version, twelve IDs, the stage word and the
// potion-lost byte.
inline const vtest::BlockLayout& Layout()
{
    static const vtest::BlockLayout layout = TrainingLayout({
        {"BARB_1", 4},
        {"BARB_2", 4},
        {"healing barbarian", 4},
        {"CHEST_1", 4},
        {"CHEST_2", 4},
        {"ROGUE", 4},
        {"MINOTAUR_1", 4},
        {"MINOTAUR_2", 4},
        {"scroll object", 4},
        {"potion object", 4},
        {"ABOVE_JUMPLINK", 4},
        {"BELOW_JUMPLINK", 4},
        {"stage", 4},
        {"potion lost", 1},
    });
    return layout;
}

// The plug-in set up in a battle, walked stage by stage.
class PrimerOp3 : public TrainingTest {
protected:
    PrimerOp3() : TrainingTest(PRIMER_OP_3_PLUGIN) {}

    // The journal index of the next report of the stage reminder armed
    // for `stage`, letting timers report until it comes.
    std::size_t RunUntilReminder(unsigned stage, int limit = 40)
    {
        return RunUntilReport(ReminderReport(stage), limit);
    }
    Lines RunReminder(unsigned stage) { return CallsOfDelivery(RunUntilReminder(stage)); }

    // How many reports of the reminder armed for `stage` since journal
    // index `from` made any call.
    int NoisyReminders(unsigned stage, std::size_t from) const { return NoisyReports(ReminderReport(stage), from); }

    unsigned Id(const char* name) { return b.Id(name); }

    // ---- The lessons, stage by stage ------------------------------------------
    void ToStage1() { RunUntilTimer(0); }
    void ToStage2() { ToStage1(); Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_ZERTH_AREA"), 10); }
    void ToStage3() { ToStage2(); Fire(BSE_ZERTHS_COLLECTED); }
    // The player reaches the underworld first (4b), then a barbarian (4).
    void ToStage4()
    {
        ToStage3();
        Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10);
        Fire(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), Id("WP_UNDERWORLD"));
    }
    void ToStage5() { ToStage4(); Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_PILES"), 10); }
    void ToStage6() { ToStage5(); Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_CHESTS"), 7); }
    void ToStage7() { ToStage6(); Fire(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_1"), 2); }
    void ToStage8() { ToStage7(); Fire(BSE_OBJECT_DESTROYED, Id("CHEST_1")); }
    void ToStage9() { ToStage8(); Fire(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_2"), 2); }
    void ToStage10() { ToStage9(); Fire(BSE_OBJECT_DESTROYED, Id("CHEST_2")); }
    // Both guards dead, one after the other: the scroll is the first object
    // created, the potion the second.
    void ToStage11()
    {
        ToStage10();
        Fire(BSE_UNIT_KILLED, Id("MINOTAUR_1"));
        Fire(BSE_UNIT_KILLED, Id("MINOTAUR_2"));
        for (const vhost::Registration& r : b.Pending())
            if (r.code == BSE_OBJECT_DESTROYED && b.NameOf(r.a[0]) == "Object#1")
                m_Scroll = r.a[0];
            else if (r.code == BSE_OBJECT_DESTROYED && b.NameOf(r.a[0]) == "Object#2")
                m_Potion = r.a[0];
    }
    // Both items picked up while the player holds the potion: the backpack
    // lesson begins.
    void ToStage12()
    {
        ToStage11();
        b.Answer("PlayerGetTotalPickupItemsOfType", vhost::Value::U(1));
        Fire(BSE_OBJECT_DESTROYED, m_Scroll);
        Fire(BSE_OBJECT_DESTROYED, m_Potion);
    }
    void ToStage13() { ToStage12(); Fire(BSE_BACKPACK_CLOSED, 0); }
    void ToStage14()
    {
        ToStage13();
        Fire(BSE_BACKPACK_OPENED, 0);
        m_Healed = b.FindPending(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)->a[0];
    }

    unsigned m_Scroll = 0xFFFFFFFFu;
    unsigned m_Potion = 0xFFFFFFFFu;
    unsigned m_Healed = 0xFFFFFFFFu;
};

} // namespace primer3
