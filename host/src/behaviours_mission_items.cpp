// What the host answers about the mission items a player holds:
//   PlayerHasPickupItem
//                    whether the player holds at least one mission item of
//                    the type (PlayerGiveMissionItem less
//                    PlayerRemoveMissionItem)
// The count comes from the world-state behaviours and is saved with them.
// A test's answers for this method still take precedence.
#include "vhost/Battle.h"
#include "vhost/Behaviours.h"

namespace vhost {

void InstallMissionItemBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("PlayerHasPickupItem", [&b](Call& c) { return Value::B(HeldItemCount(b, c.U(0), c.U(1)) > 0); });
}

} // namespace vhost
