// What the host answers about objects' animations and the mission items a
// player holds:
//   ObjectGetAnimationState
//                    the object's last animation (ObjectPlayAnimation); 0,
//                    the rest state, for an object that never played one
//   PlayerHasPickupItem
//                    whether the player holds at least one mission item of
//                    the type (PlayerGiveMissionItem less
//                    PlayerRemoveMissionItem)
// The facts come from the world-facts and world-state behaviours and are
// saved with them. A test's answers for these methods still take precedence.
#include "vhost/Battle.h"
#include "vhost/Behaviours.h"

namespace vhost {

void InstallObjectAndItemBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("ObjectGetAnimationState", [&b](Call& c) {
        const std::uint32_t state = ObjectAnimationState(b, c.U(0));
        return Value::U(state == kNone ? 0 : state);
    });
    set.Add("PlayerHasPickupItem", [&b](Call& c) { return Value::B(HeldItemCount(b, c.U(0), c.U(1)) > 0); });
}

} // namespace vhost
