// What the tests of the six training missions and of their frame share,
// beside what every test shares (vhost/testing/MissionTest.h): the
// narrator's lines and the timers as the journal shows them, and the
// training build list.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "vhost/testing/MissionTest.h"

namespace primer {

// Every test's helpers, under the training missions' names too.
using namespace vtest;

// A narrator line as the journal shows it: actor 10, waited for, after
// `delay` ms.
inline std::string Line(unsigned line, unsigned delay = 800)
{
    return "DialoguePlayLine(10, " + std::to_string(line) + ", true, " + std::to_string(delay) +
           ", -1, -1, -1, true, -1, true)";
}

// Narrator lines one after the other, each after `delay` ms.
inline Lines Says(std::initializer_list<unsigned> lines, unsigned delay = 800)
{
    Lines out;
    for (unsigned l : lines)
        out.push_back(Line(l, delay));
    return out;
}

// A countdown timer armed with user value -1; seconds as the journal shows
// them.
inline std::string Timer(unsigned timer, const std::string& seconds)
{
    return TimerArmed(timer, seconds);
}

// The training build list as the frame's Setup makes it, faction by
// faction; without unit type 144 where `with144` is false.
inline Lines BuildList(bool with144 = true)
{
    const std::vector<std::pair<const char*, std::vector<int>>> rows = {
        {"EnableBuildingType(%d, false)", {17, 32, 43, 16, 42, 40, 11, 49, 39, 7}},
        {"EnableUnitType(%d, true)", {228, 227, 221, 220, 226, 230, 229, 222, 224, 225}},
        {"EnableBuildingType(%d, false)", {38, 47, 28, 44, 46, 31, 45, 41, 48, 34}},
        {"EnableUnitType(%d, true)", {206, 205, 208, 209, 204, 272, 207, 203, 201, 202}},
        {"EnableBuildingType(%d, false)", {30, 0, 10, 13, 2, 6, 8, 1, 3, 33}},
        {"EnableUnitType(%d, true)", {148, 149, 141, 150, 147, 145, 144, 146, 143, 142}},
    };
    Lines s;
    for (const auto& [form, types] : rows) {
        for (int t : types) {
            if (!with144 && t == 144 && form[6] == 'U')
                continue;
            char buf[64];
            std::snprintf(buf, sizeof buf, form, t);
            s.push_back(buf);
        }
    }
    return s;
}

} // namespace primer
