// Primer_Op_4's story steps on the kit's battle fixture: the built plug-in
// set up in a fresh battle, the report that completes each step, and a walk
// to any step.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "TrainingTest.h"

namespace op4 {

using namespace primer;

using Calls = Lines;

// Every fifth narrator line from first to last.
inline Calls LineRange(unsigned int first, unsigned int last)
{
    Calls out;
    for (unsigned int l = first; l <= last; l += 5)
        out.push_back(Said(l));
    return out;
}

// The saved block: the version, the base-reached byte, the town grid, a
// reserved word, the stage word and another reserved word.
inline const vtest::BlockLayout& Layout()
{
    static const vtest::BlockLayout layout = TrainingLayout({
        {"base reached", 1},
        {"town grid", 4},
        {"Reserved[0]", 4},
        {"stage", 4},
        {"Reserved[1]", 4},
    });
    return layout;
}

// The reports that take the mission from one step to the next, by the
// step they complete.
struct StepReport {
    int step;
    int code;
    unsigned int a1, a2, a3;
};

// The mission loaded and set up, as the game starts a new battle.
struct Mission : vtest::Mission {
    unsigned int wpBase = 0;
    unsigned int grid = 0;

    Mission() : vtest::Mission(PRIMER_OP_4_PLUGIN)
    {
        SaveEvenWhenSwitchedOff(); // saving is off; the tests check the block all the same
        Setup();
        wpBase = b.Id("WP_BASE");
        grid = b.Id("Nexus Grid 0");
    }

    // The start timer's report (0.1 s after Setup): the opening.
    Calls Opening() { return TimerCalls(0); }
    // Reports a trigger the mission armed; its handler's calls.
    Calls Report(int code, unsigned a1, unsigned a2, unsigned a3) { return FireAndCalls(code, a1, a2, a3); }

    // The report that completes each step, in the order a player meets them.
    std::vector<StepReport> Steps() const
    {
        return {
            {2, 60, 0, 8, 0},          // a building under construction
            {3, 119, 8, 0, 0},         // building type 8 constructed
            {4, 171, 144, 0, 0},       // unit type 144 in production
            {5, 51, 0, 1, 0},          // one unit of type 144
            {6, 57, 0, 0, 0},          // technique started
            {7, 56, 150, 0, 0},        // technique 150 learned
            {8, 51, 0, 2, 0},          // two units of type 144
            {9, 34, 0, wpBase, 32},    // player 0 at the base
            {10, 60, 0, 8, 0},         // a building under construction, base reached
            {11, 56, 151, 0, 0},       // technique 151 learned
            {12, 171, 137, 0, 0},      // the champion in production
            {13, 51, 0, 137, 0},       // the champion trained
            {14, 171, 151, 0, 0},      // unit type 151 in production
            {15, 51, 0, 151, 0},       // unit type 151 trained
            {16, 60, 0, 50, 0},        // the special building under construction
            {16, 119, 50, 0, 0},       // the special building constructed
            {17, 172, 0, 0, 0},        // three walls upgrading
        };
    }

    // The opening, then every step up to and including `last` (for step 16
    // both of its reports).
    void WalkTo(int last)
    {
        Opening();
        for (const StepReport& s : Steps()) {
            if (s.step > last)
                break;
            Report(s.code, s.a1, s.a2, s.a3);
        }
    }
};

} // namespace op4
