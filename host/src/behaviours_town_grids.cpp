// Buildings placed on a town grid are things the mission creates: each
// PlaceTownGridBuilding gets a fresh building ID, written to its ID
// out-parameter or returned, as the overload has it.
#include <cstdint>
#include <cstring>

#include "vhost/Behaviours.h"

namespace vhost {

void InstallTownGridBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("PlaceTownGridBuilding", [&b](Call& c) {
        for (int i = 0; i < c.argc(); ++i) {
            if (c.arg(i).out && c.arg(i).kind == Kind::U32) {
                c.SetOut(i, Value::U(b.Create("Building")));
                return Value();
            }
        }
        const MethodInfo* info = FindMethod(c.method());
        if (info && std::strcmp(info->result, "unsigned int") == 0)
            return Value::U(b.Create("Building"));
        return Value();
    });
}

} // namespace vhost
