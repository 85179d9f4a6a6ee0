// Vanguard_Op_7's battle on the shared test kit, its saved block's layout
// and the steps of its story, each firing only what the mission armed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/testing/Story.h"

namespace v7 {

using namespace vtest::story;

// The version-1 block, 301 bytes, field by field ("RelicBearers[1]",
// "Casters[2].unit").
const vtest::BlockLayout& Layout();

class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal);
    // A field of the block a save made now writes.
    std::uint32_t Saved(const std::string& field);
    // Loads the current block with some fields changed.
    void LoadWith(const std::vector<std::pair<std::string, std::uint32_t>>& fields);
    // The three relics at the start seals, the local heroes, the lizard heroes.
    std::vector<std::uint32_t> Relics() { return AllCreatedBy("ObjectCreateObject(57, *", 2); }
    std::uint32_t Hero() { return CreatedBy("UnitCreate(138, 0, *", 2); }
    std::uint32_t LizardHero(unsigned int k) { return AllCreatedBy("UnitCreate(*, 1, *WP_SHAMAN_SPAWN*", 2).at(k); }
    // A unit of the local team (0) or the enemy's (2).
    void OnTeam(std::uint32_t unit, std::uint32_t team);
    // A context action on a relic (48) or a pedestal (49): the calls.
    Calls PickUp(std::uint32_t unit, std::uint32_t relic);
    Calls ActOnPedestal(std::uint32_t unit, unsigned int pedestal); // pedestal 1..3
    // The hero carries the three relics to the three pedestals.
    void PlaceAllRelics();
};

} // namespace v7
