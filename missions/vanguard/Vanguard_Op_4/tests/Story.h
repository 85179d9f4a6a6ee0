// Vanguard_Op_4's battle on the shared test kit and the steps of its story,
// each firing only what the mission armed. The mission's units and objects
// are read from the state block a save writes (Saved), or from the journal
// (the kit's CreatedBy).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StateLayout.h"
#include "vhost/CampaignHost.h"
#include "vhost/testing/Story.h"

namespace v4 {

using namespace vtest::story;

// A battle of Vanguard_Op_4 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 137);

    // The unit in a field of the state block dies (it must be watched); the
    // calls it caused.
    Calls KillSaved(const std::string& field) { return KillCalls(Saved(field)); }
    // A field of the state block a save made now writes.
    std::uint32_t Saved(const std::string& field);
    // The journal's name for a saved field's ID.
    std::string SavedName(const std::string& field) { return Name(Saved(field)); }
    // The calls of a dialogue tag the mission's streams reach from now on
    // (timers run until it comes).
    Calls TagCalls(std::uint32_t tag) { return CallsOf(AwaitTag(tag, Mark())); }
};

// The story's steps.

// The six shrine guards die; timer 36 raises the spirit unless `raise` is
// false.
void KillShrineGuards(Mission& m, bool raise = true);
// The six duergar guards die (the speech follows).
Calls KillDuergarGuards(Mission& m);
// The speech runs to its objective (tag 15); the brambles break, and the
// duergar walk to their reward place and arrive there.
void FreeDuergar(Mission& m);
// The thirteen trial-2 units, from the dais on.
void StartTrial2Fight(Mission& m);

} // namespace v4
