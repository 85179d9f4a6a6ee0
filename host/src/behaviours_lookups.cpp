// Look-ups that hand their answer back through an out-parameter as well as
// through the result, as the overload has it:
//   GetMapWaypointID, GetObjectID
//                       the name's stable ID (all-ones for a name declared
//                       absent), written to the ID out-parameter or returned
//   UnitGetFirstUnitOfType
//                       the form with an out-parameter writes none (all-ones:
//                       no such unit); the form with a result answers 0
//   BuildingGetBuildingIDByJointIndex
//                       the building standing at a town grid's joint (a wall
//                       gate or tower) is a fresh building ("Building#n")
// A test's answers for these methods still take precedence.
#include "vhost/Behaviours.h"

namespace vhost {

namespace {

// The ID out-parameter of a call, or -1 when its overload returns the ID.
int IdOut(Call& c)
{
    for (int i = 0; i < c.argc(); ++i)
        if (c.arg(i).out && c.arg(i).kind == Kind::U32)
            return i;
    return -1;
}

} // namespace

void InstallLookupBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    const auto byName = [&b](Call& c) {
        const Value id = Value::U(b.Id(c.Str(0)));
        const int out = IdOut(c);
        if (out < 0)
            return id;
        c.SetOut(out, id);
        return Value();
    };
    set.Add("GetMapWaypointID", byName);
    set.Add("GetObjectID", byName);
    set.Add("UnitGetFirstUnitOfType", [](Call& c) {
        const int out = IdOut(c);
        if (out >= 0)
            c.SetOut(out, Value::U(kNone));
        return Value();
    });
    set.Add("BuildingGetBuildingIDByJointIndex", [&b](Call& c) {
        c.SetOut(2, Value::U(b.Create("Building")));
        return Value();
    });
}

} // namespace vhost
