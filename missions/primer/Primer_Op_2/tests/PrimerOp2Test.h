// What Primer_Op_2's tests share: the built plug-in in a replacement-host
// battle, the canonical text of the calls they expect, and drivers that
// play the lessons up to a given point by firing only what the mission
// armed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vhost/Battle.h"

namespace primer2 {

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
inline void Append(Lines& to, const Lines& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// The closing lines of the fight lesson and the start of the next one.
inline Lines FightLessonClose()
{
    return {Line(3565), Line(3570), Line(3575), Line(3580), Timer(7, "2")};
}

class PrimerOp2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(b.Attach(PRIMER_OP_2_PLUGIN));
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

    // How many reports of timer `timer` since journal index `from` made
    // any call.
    int NoisyReports(unsigned timer, std::size_t from) const
    {
        int n = 0;
        for (std::size_t i = from; i < b.JournalSize(); ++i)
            n += b.JournalText(i) == TimerReport(timer) && !CallsOfDelivery(i).empty();
        return n;
    }

    // The calls of timer `timer`'s next report.
    Lines RunTimer(unsigned timer) { return CallsOfDelivery(RunUntilTimer(timer)); }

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

    // ---- The lessons, step by step -------------------------------------------
    // Up to timer 5's report: the fight is on, six enemies created.
    void ToFight()
    {
        RunUntilTimer(5);
        ASSERT_TRUE(b.FindPending(BSE_ALL_UNITS_DEAD, 0u));
        ASSERT_TRUE(b.FindPending(BSE_ALL_UNITS_DEAD, 1u));
    }
    // The fight over: won by the player, or (m_EndFightByWipeOuts) ended by
    // the script after the player's side was wiped out twice.
    void ToFightWon()
    {
        ToFight();
        if (m_EndFightByWipeOuts) {
            Fire(BSE_ALL_UNITS_DEAD, 0);
            Fire(BSE_ALL_UNITS_DEAD, 0);
        } else {
            Fire(BSE_ALL_UNITS_DEAD, 1);
        }
    }
    // Timer 8 has armed the trainee's selection.
    void ToSelectTrainee()
    {
        ToFightWon();
        RunUntilTimer(8);
        auto sel = b.FindPending(BSE_UNIT_SELECTED);
        ASSERT_TRUE(sel);
        m_Trainee = sel->a[0];
    }
    void ToCursor()
    {
        ToSelectTrainee();
        Fire(BSE_UNIT_SELECTED, m_Trainee);
        ASSERT_TRUE(b.FindPending(BSE_ATTACK_MOVE_CURSOR_ACTIVE));
    }
    // The attack-move and plain-move orders are watched.
    void ToOrders()
    {
        ToCursor();
        Fire(BSE_ATTACK_MOVE_CURSOR_ACTIVE);
        ASSERT_TRUE(b.FindPending(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee));
    }
    // The attack-move given: the bugbear's death is watched.
    void ToBugbear()
    {
        ToOrders();
        Fire(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee);
        auto killed = b.FindPending(BSE_UNIT_KILLED);
        ASSERT_TRUE(killed);
        m_Bugbear = killed->a[0];
    }
    // Timer 12 has created the caster and armed its selection.
    void ToSelectCaster()
    {
        ToBugbear();
        Fire(BSE_UNIT_KILLED, m_Bugbear);
        RunUntilTimer(12);
        auto sel = b.FindPending(BSE_UNIT_SELECTED);
        ASSERT_TRUE(sel);
        m_Caster = sel->a[0];
    }
    void ToCastSpell()
    {
        ToSelectCaster();
        Fire(BSE_UNIT_SELECTED, m_Caster);
        ASSERT_TRUE(b.FindPending(BSE_UNIT_AFFECTED_BY_SPELL_TYPE, m_Caster));
    }
    // Timer 15 has sent the two final enemies at the caster.
    void ToFinalFight()
    {
        ToCastSpell();
        Fire(BSE_UNIT_AFFECTED_BY_SPELL_TYPE, m_Caster);
        RunUntilTimer(15);
        ASSERT_TRUE(b.FindPending(BSE_UNIT_KILLED, m_Caster));
    }

    vhost::Battle b;
    std::size_t m_Mark = 0; // the last report a test step looked at
    bool m_EndFightByWipeOuts = false;
    unsigned m_Trainee = 0xFFFFFFFFu;
    unsigned m_Bugbear = 0xFFFFFFFFu;
    unsigned m_Caster = 0xFFFFFFFFu;
};

} // namespace primer2
