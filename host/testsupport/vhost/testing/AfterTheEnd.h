// Whether a mission still handles reports once its battle has ended. The host
// delivers none then, so the reports go past its triggers
// (CallEventOutsideHost): each report the mission had armed, with the values
// it armed it with (0 where it fixed none).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "vhost/Battle.h"
#include "vhost/testing/Mission.h"

namespace vtest {

// The registrations pending in the battle now (a snapshot to keep from
// before the report that ends the battle).
inline std::vector<vhost::Registration> ArmedReports(const Mission& m)
{
    return m.b.Pending();
}

// Delivers, past the host's triggers, each report of `armed` and each one
// still pending, once per distinct code and values; gives one line per report
// that made a facade call ("Event(code, a1, a2, a3): first call"). The battle
// must have ended (else a test failure and nothing delivered).
inline Lines ReportsHandledAfterTheEnd(Mission& m, std::vector<vhost::Registration> armed)
{
    if (!m.b.Ended()) {
        ADD_FAILURE() << "the battle has not ended";
        return {};
    }
    const std::vector<vhost::Registration>& pending = m.b.Pending();
    armed.insert(armed.end(), pending.begin(), pending.end());
    std::vector<std::vector<std::uint32_t>> done;
    Lines handled;
    for (const vhost::Registration& r : armed) {
        const std::vector<std::uint32_t> key = {static_cast<std::uint32_t>(r.code), r.a[0], r.a[1], r.a[2]};
        if (std::find(done.begin(), done.end(), key) != done.end())
            continue;
        done.push_back(key);
        const Lines calls = m.CallEventOutsideHost(r.code, r.a[0], r.a[1], r.a[2]);
        if (!calls.empty())
            handled.push_back("Event(" + std::to_string(r.code) + ", " + m.Name(r.a[0]) + ", " + m.Name(r.a[1]) + ", " +
                              m.Name(r.a[2]) + "): " + calls.front());
    }
    return handled;
}

} // namespace vtest
