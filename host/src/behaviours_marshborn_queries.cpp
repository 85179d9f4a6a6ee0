// What the host answers to the queries and creations of the second
// campaign's trial and base missions:
//   UnitGetFirstUnitOfTypeNearWaypoint
//                       no unit matches: none (all ones) into the ID
//   CreateAssaultWarParty
//                       a fresh war party ("WarParty#n") through its ID
// A test's answers for these methods still take precedence.
#include "vhost/Behaviours.h"

namespace vhost {

namespace {

// Writes `value` into the call's first out-parameter.
Value FirstOut(Call& c, const Value& value)
{
    for (int i = 0; i < c.argc(); ++i)
        if (c.arg(i).out) {
            c.SetOut(i, value);
            break;
        }
    return Value();
}

} // namespace

void InstallMarshbornQueryBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("UnitGetFirstUnitOfTypeNearWaypoint", [](Call& c) { return FirstOut(c, Value::U(kNone)); });
    set.Add("CreateAssaultWarParty", [&b](Call& c) { return FirstOut(c, Value::U(b.Create("WarParty"))); });
}

} // namespace vhost
