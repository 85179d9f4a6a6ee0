// Host behaviours of the fortress assault (Vanguard_Op_6):
//   EffectPlayConnectedWayPoints  a fresh effect instance ("Effect#n") through
//                                 the effect out-parameter
//   ObjectCreateObjectAtPosition  a fresh object ("Object#n"), returned
//   ObjectCreateInFrontOfUnit     a fresh object ("Object#n") through the
//                                 object out-parameter
//   GetPlaceofPowerID             a fresh place of power ("PlaceOfPower#n")
//                                 through the out-parameter
// A test's answers for these methods still take precedence.
#include <cstdint>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {

void SetFirstU32Out(Call& c, std::uint32_t value)
{
    for (int i = 0; i < c.argc(); ++i) {
        if (c.arg(i).out && c.arg(i).kind == Kind::U32) {
            c.SetOut(i, Value::U(value));
            return;
        }
    }
}

} // namespace

void InstallFortressBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("EffectPlayConnectedWayPoints", [&b](Call& c) {
        SetFirstU32Out(c, b.Create("Effect"));
        return Value();
    });
    set.Add("ObjectCreateObjectAtPosition", [&b](Call&) { return Value::U(b.Create("Object")); });
    set.Add("ObjectCreateInFrontOfUnit", [&b](Call& c) {
        SetFirstU32Out(c, b.Create("Object"));
        return Value();
    });
    set.Add("GetPlaceofPowerID", [&b](Call& c) {
        SetFirstU32Out(c, b.Create("PlaceOfPower"));
        return Value();
    });
}

} // namespace vhost
