// Vanguard_Op_6's battle on the shared test kit and the steps of its story,
// each firing only what the mission armed. The mission's units and objects
// are read from the state block a save writes (Saved).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StateLayout.h"
#include "vhost/testing/Story.h"

namespace v6 {

using namespace vtest::story;

// A battle of Vanguard_Op_6 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 137);

    // The unit in a field of the state block dies; the calls it caused.
    Calls KillSaved(const std::string& field) { return KillCalls(Saved(field)); }
    // A field of the state block a save made now writes.
    std::uint32_t Saved(const std::string& field);
    std::string SavedName(const std::string& field) { return Name(Saved(field)); }
    // Which graves have the taint spell, as ObjectDoesObjectHaveSpellAttached answers.
    void SetTainted(const char* grave, bool tainted);

    // The story's steps.
    void DestroyTurrets();      // the three turrets fall: the generator is replaced
    Calls DestroyGenerator();   // the replacement is destroyed: the cannon cinematic
    Calls FortressFalls();      // below 1 %
    Calls SecondLeaderDies();   // the leader at the trigger, then its death
    Calls ContextAction();      // action 48 on the object "SEAL_OBJECT"
    Calls PickUpItem36();
};

} // namespace v6
