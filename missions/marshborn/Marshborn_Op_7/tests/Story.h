// Marshborn_Op_7's battle on the shared test kit, its saved block's layout
// and the steps of its story, each firing only what the mission armed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/testing/Story.h"

namespace m7 {

using namespace vtest::story;

// The version-1 block, 324 bytes, field by field ("CasterGroups[1]"; the
// cast sound's two copies are "CastSound" and "CastSoundAgain").
const vtest::BlockLayout& Layout();

class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal);
    // A field of the block a save made now writes.
    std::uint32_t Saved(const std::string& field);
    // The first caster group, sent by the caster wave (normal difficulty).
    std::uint32_t SendFirstCasterGroup();
    // The first ritual group, raised by the ritual wave.
    std::uint32_t RaiseFirstRitualGroup();
    // Argument `arg` of the last call matching `pattern`, as an ID.
    std::uint32_t LastArg(const std::string& pattern, std::size_t arg);
    // The group's arrival (code 149 at the waypoint it was registered for)
    // and its weakened report (code 150 with the registration's user value).
    Calls Arrive(std::uint32_t group);
    Calls Weaken(std::uint32_t group);
};

} // namespace m7
