// Bounds the steps of a battle, so that a step that would never end fails
// its test instead of hanging it: while a StepBound lives, a journal entry
// made past game time `latest`, or more than `maxEntries` entries, throws
// StepOverrun out of the step (through the mission, which the battle then
// cannot be trusted with again).
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "vhost/Battle.h"

namespace vtest {

struct StepOverrun : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class StepBound {
public:
    StepBound(vhost::Battle& b, double latest, std::size_t maxEntries = 100000)
        : m_Battle(b), m_Previous(b.onRecord), m_Start(b.JournalSize())
    {
        b.onRecord = [this, latest, maxEntries](std::size_t i) {
            if (m_Previous)
                m_Previous(i);
            const double t = m_Battle.JournalEntry(i).time;
            if (t > latest)
                throw StepOverrun("the step went on to game time " + std::to_string(t) + ", past " +
                                  std::to_string(latest));
            if (i - m_Start >= maxEntries)
                throw StepOverrun("the step made more than " + std::to_string(maxEntries) + " journal entries");
        };
    }
    ~StepBound() { m_Battle.onRecord = m_Previous; }
    StepBound(const StepBound&) = delete;
    StepBound& operator=(const StepBound&) = delete;

private:
    vhost::Battle& m_Battle;
    std::function<void(std::size_t)> m_Previous;
    std::size_t m_Start;
};

// Runs `step` under a StepBound; false (with the reason as a test failure)
// when it overran.
template <class Step>
bool WithinBound(vhost::Battle& b, double latest, Step&& step, std::size_t maxEntries = 100000)
{
    try {
        StepBound bound(b, latest, maxEntries);
        step();
        return true;
    } catch (const StepOverrun& e) {
        ADD_FAILURE() << e.what();
        return false;
    }
}

} // namespace vtest
