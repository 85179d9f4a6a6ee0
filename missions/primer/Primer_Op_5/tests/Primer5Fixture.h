// Primer_Op_5's story steps on the training fixture: Setup, timers by their
// due time, and reports of triggers the mission armed (values taken from its
// pending registrations).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "TrainingTest.h"

namespace p5 {

using namespace primer;

constexpr unsigned kNone = 0xFFFFFFFFu;

// The plug-in attached to a battle; each test sets it up.
class Primer5 : public TrainingTest {
protected:
    Primer5() : TrainingTest(PRIMER_OP_5_PLUGIN, false) {}

    std::size_t Mark() const { return b.JournalSize(); }

    // Delivers a report the mission armed; at least one registration must
    // take it (a fatal failure where none does).
    void Fire(int code, unsigned a1 = 0, unsigned a2 = 0, unsigned a3 = 0) { m.Fire(code, a1, a2, a3); }

    // Lets time pass until the earliest pending registration of the timer
    // has reported. A timer armed for 0 s reports as soon as the handler
    // that armed it returns: if it is no longer pending, it must have.
    void RunTimer(unsigned timer)
    {
        if (!m.TimerArmed(timer)) {
            const Lines journal = b.Journal();
            Require(std::find(journal.begin(), journal.end(), TimerReport(timer)) != journal.end(),
                    "timer " + std::to_string(timer) + " is not armed");
            return;
        }
        m.RunTimer(timer);
    }

    // The calls made while handling the first report `report` after `from`.
    Lines Handled(const std::string& report, std::size_t from = 0) const { return CallsAfter(report, from); }

    // The first argument of the pending registration of `code` (a created
    // unit or building the mission armed a trigger on).
    unsigned ArmedOn(int code) const
    {
        auto reg = b.FindPending(code);
        Require(reg.has_value(), "nothing armed for code " + std::to_string(code));
        return reg->a[0];
    }

    // The same for the latest such registration.
    unsigned LatestArmedOn(int code) const
    {
        const vhost::Registration* latest = nullptr;
        for (const auto& r : b.Pending())
            if (r.code == code && (!latest || r.seq > latest->seq))
                latest = &r;
        Require(latest != nullptr, "nothing armed for code " + std::to_string(code));
        return latest->a[0];
    }

    // ---- The lessons, played as a player would ----------------------------

    // Setup and the opening, up to the underworld lesson's first step.
    void PlayOpening()
    {
        b.Setup();
        RunTimer(0);
        RunTimer(3);
        RunTimer(4);
        RunTimer(5);
    }

    // Down into the underworld and back to the top; ends after timer 8.
    void PlayUnderworld()
    {
        Fire(107);
        RunTimer(7);
        Fire(34, 0, b.Id("WP_TRANSITION_TOP"), 20);
        RunTimer(8);
    }

    // Up to the trap going off and timer 12 (the rest step's start).
    void PlayTrapGoesOff()
    {
        RunTimer(10);
        RunTimer(11);
        Fire(126, b.Id("Spike 2402"));
        RunTimer(12);
    }

    // The wounded unit rests (the rest units' health is left at the host's
    // default, so the first rest unit was the one asked to rest).
    void PlayRest() { Fire(167, ArmedOn(167), 0, kNone); }

    // The thief ordered to disarm, and the trap disarmed.
    void PlayDisarm()
    {
        Fire(88, ArmedOn(88), 29);
        Fire(128, b.Id("Spike 2402"));
    }

    void PlayPlaceOfPower()
    {
        RunTimer(15);
        Fire(71);
    }

    void PlayExpansion()
    {
        RunTimer(16);
        Fire(129, 0, b.Id("EXPANSION_GRID"));
    }

    void PlayKeep()
    {
        RunTimer(17);
        const unsigned keep = ArmedOn(23);
        Fire(23, keep);
        Fire(99, keep);
    }

    void PlayKingsScreen()
    {
        RunTimer(20);
        Fire(182);
    }

    void PlayToDamageResistance()
    {
        PlayOpening();
        PlayUnderworld();
        PlayTrapGoesOff();
        PlayRest();
        PlayDisarm();
        PlayPlaceOfPower();
        PlayExpansion();
        PlayKeep();
        PlayKingsScreen();
    }

};

} // namespace p5
