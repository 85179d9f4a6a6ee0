// Host behaviours that missions rely on, registered from their own source
// files: each file defines one static installer, and every new battle runs
// them all after the built-in behaviours.
//
//   static vhost::BehaviourInstaller install([](vhost::Battle& b) {
//       b.SetBehaviour("UnitIsUnitAlive", [&b](vhost::Call& c) { ... });
//   });
//
// Behaviours of host/src/behaviours_world_facts.cpp (kept with the battle):
//   UnitCreate...          the created unit's type is remembered
//   UnitGetType            that type (0 for units the mission did not create)
//   ObjectPlayAnimation / ObjectIsObjectInAnimationState
//                          an object is in the state of its last animation
//   UnitGetFirstUnitNearWaypoint  none (all-ones) through its out-parameter
//   BuildingGetNumBuildingsOwnedByPlayer  0 through its out-parameter
#pragma once

#include "vhost/Battle.h"

namespace vhost {

struct BehaviourInstaller {
    explicit BehaviourInstaller(void (*install)(Battle&));
};

// Runs every registered installer on a battle.
void InstallRegisteredBehaviours(Battle& battle);

} // namespace vhost
