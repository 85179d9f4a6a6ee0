// What Primer_Op_3's tests share: the built plug-in in a replacement-host
// battle, the canonical text of the calls they expect, and drivers that
// play the lessons up to a given stage by firing only what the mission
// armed.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vhost/Battle.h"

namespace primer3 {

using Lines = std::vector<std::string>;

// A narrator line as the journal shows it.
inline std::string Line(unsigned line, unsigned delay = 800)
{
    return "DialoguePlayLine(10, " + std::to_string(line) + ", true, " + std::to_string(delay) +
           ", -1, -1, -1, true, -1, true)";
}
inline std::string TimerReport(unsigned timer, const std::string& userValue = "-1")
{
    return "Event(0, " + std::to_string(timer) + ", 0, " + userValue + ")";
}
// The stage reminder's arming: timer 10 with the stage as user value.
inline std::string Reminder(unsigned stage, const std::string& seconds = "0.5")
{
    return "RegisterCountdownGameTimer(10, " + seconds + ", " + std::to_string(stage) + ")";
}
inline Lines Lns(std::initializer_list<unsigned> lines)
{
    Lines out;
    for (unsigned l : lines)
        out.push_back(Line(l));
    return out;
}
inline void Append(Lines& to, const Lines& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

class PrimerOp3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(b.Attach(PRIMER_OP_3_PLUGIN));
        b.Setup();
    }

    // Fires a report the mission armed; it must satisfy a registration.
    // Timers that fall due while its handler plays its lines report right
    // after it; later look-ups start from this report.
    std::size_t Fire(int code, unsigned a1 = 0, unsigned a2 = 0, unsigned a3 = 0)
    {
        const std::size_t at = b.JournalSize();
        const std::size_t n = b.Fire(code, a1, a2, a3);
        EXPECT_GE(n, 1u) << "nothing armed for Event(" << code << ", " << a1 << ", " << a2 << ", " << a3 << ")";
        m_Mark = at;
        return n;
    }

    // The journal index of the first report of timer `timer` after the
    // last report a test step looked at, letting timers report one at a
    // time until it comes (at most `limit` timers).
    std::size_t RunUntilTimer(unsigned timer, int limit = 40)
    {
        const std::string report = TimerReport(timer);
        for (int n = 0;; ++n) {
            for (std::size_t i = m_Mark + 1; i < b.JournalSize(); ++i) {
                if (b.JournalText(i) == report) {
                    m_Mark = i;
                    return i;
                }
            }
            if (n == limit || !b.RunNextTimer())
                break;
        }
        ADD_FAILURE() << "timer " << timer << " never reported";
        return b.JournalSize();
    }

    // The facade calls made by the delivery at journal index `at` (up to
    // the next report).
    Lines CallsOfDelivery(std::size_t at) const
    {
        Lines out;
        for (std::size_t i = at + 1; i < b.JournalSize(); ++i) {
            std::string s = b.JournalText(i);
            if (s.rfind("Event(", 0) == 0)
                break;
            out.push_back(s);
        }
        return out;
    }

    // Later look-ups start after everything that has happened so far.
    void ForgetSoFar() { m_Mark = b.JournalSize() - 1; }

    // How many reports of timer `timer` (any user value) since journal
    // index `from` made any call.
    int NoisyReports(unsigned timer, std::size_t from) const
    {
        int n = 0;
        for (std::size_t i = from; i < b.JournalSize(); ++i)
            n += b.JournalText(i).rfind("Event(0, " + std::to_string(timer) + ",", 0) == 0 &&
                 !CallsOfDelivery(i).empty();
        return n;
    }

    // How many reports of the reminder armed for `stage` since journal
    // index `from` made any call.
    int NoisyReminders(unsigned stage, std::size_t from) const
    {
        int n = 0;
        for (std::size_t i = from; i < b.JournalSize(); ++i)
            n += b.JournalText(i) == TimerReport(10, std::to_string(stage)) && !CallsOfDelivery(i).empty();
        return n;
    }

    // The calls of timer `timer`'s next report.
    Lines RunTimer(unsigned timer) { return CallsOfDelivery(RunUntilTimer(timer)); }

    // The journal index of the next report of the stage reminder armed
    // for `stage`, letting timers report until it comes.
    std::size_t RunUntilReminder(unsigned stage, int limit = 40)
    {
        const std::string report = TimerReport(10, std::to_string(stage));
        for (int n = 0;; ++n) {
            for (std::size_t i = m_Mark + 1; i < b.JournalSize(); ++i) {
                if (b.JournalText(i) == report) {
                    m_Mark = i;
                    return i;
                }
            }
            if (n == limit || !b.RunNextTimer())
                break;
        }
        ADD_FAILURE() << "the reminder of stage " << stage << " never reported";
        return b.JournalSize();
    }
    Lines RunReminder(unsigned stage) { return CallsOfDelivery(RunUntilReminder(stage)); }

    // The calls the handler of a fired report makes.
    Lines FireAndCalls(int code, unsigned a1 = 0, unsigned a2 = 0, unsigned a3 = 0)
    {
        Fire(code, a1, a2, a3);
        return CallsOfDelivery(m_Mark);
    }

    // Pending registrations of `code` for the first value a1.
    std::size_t PendingFor(int code, unsigned a1) const
    {
        std::size_t n = 0;
        for (const vhost::Registration& r : b.Pending())
            n += r.code == code && r.a[0] == a1;
        return n;
    }

    int Count(const std::string& text, std::size_t from = 0) const
    {
        int n = 0;
        for (const std::string& s : b.Journal(from))
            n += s == text;
        return n;
    }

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

    vhost::Battle b;
    std::size_t m_Mark = 0; // the last report a test step looked at
    unsigned m_Scroll = 0xFFFFFFFFu;
    unsigned m_Potion = 0xFFFFFFFFu;
    unsigned m_Healed = 0xFFFFFFFFu;
};

} // namespace primer3
