// Host behaviours that missions rely on, registered from their own source
// files: each file defines one static installer, and every new battle runs
// them all after the built-in behaviours.
//
//   static vhost::BehaviourInstaller install([](vhost::Battle& b) {
//       b.SetBehaviour("UnitIsUnitAlive", [&b](vhost::Call& c) { ... });
//   });
#pragma once

#include "vhost/Battle.h"

namespace vhost {

struct BehaviourInstaller {
    explicit BehaviourInstaller(void (*install)(Battle&));
};

// Runs every registered installer on a battle.
void InstallRegisteredBehaviours(Battle& battle);

} // namespace vhost
