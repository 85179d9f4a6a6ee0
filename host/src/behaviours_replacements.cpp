// Things that take the place of others get IDs of their own:
//   ObjectReplaceObject       the replacing object is a fresh object
//                             ("Object#n"), its ID the result
//   BuildingGetBuildingIDByJointIndex
//                             the building standing at a town grid's joint
//                             (a wall gate or tower) is a fresh building
//                             ("Building#n") through the out-parameter
// A test's answers for these methods still take precedence.
#include "vhost/Behaviours.h"

namespace vhost {

void InstallReplacementBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("ObjectReplaceObject", [&b](Call&) { return Value::U(b.Create("Object")); });
    set.Add("BuildingGetBuildingIDByJointIndex", [&b](Call& c) {
        c.SetOut(2, Value::U(b.Create("Building")));
        return Value();
    });
}

} // namespace vhost
