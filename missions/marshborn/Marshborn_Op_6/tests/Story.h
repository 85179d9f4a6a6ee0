// Marshborn_Op_6's battle on the shared test kit, the ways through its
// story (each firing only what the mission armed), and the saved block's
// layout, field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/CampaignHost.h"
#include "vhost/testing/Story.h"

namespace m6 {

using namespace vtest::story;

// A battle of Marshborn_Op_6 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 231);

    std::size_t Destroy(const char* object) { return Fire(BSE_OBJECT_DESTROYED, Id(object), 0, 0); }
    std::uint32_t U(const std::string& journalName) { return IdOf(journalName); }

    std::uint32_t Keeper() { return CreatedBy("UnitCreate(272, 1, *, WP_GATES_KEEPER, *", 2); }
    std::uint32_t Champion() { return CreatedBy("UnitCreate(*, 0, *, WP_INTRO_GAME_CAMERA, *", 2); }
    std::vector<std::uint32_t> Patrols() { return AllCreatedBy("UnitCreate(208, 1, *", 2); }
    // The four spire pairs brought down (one spire of each); the boss.
    void BringDownSpires();
    std::uint32_t Boss() { return CreatedBy("UnitCreate(39, 1, *", 2); }
};

// The saved block of version 5, field by field (arrays as Name[i]); the
// version word first.
const vtest::BlockLayout& Layout();

} // namespace m6
