// What the host answers about units and waypoints from what it knows of
// the battle:
//   UnitIsUnitAlive  a unit is alive until its death has been reported
//                    (code 7, which marks it dead); "none" is not alive.
//   GetWaypoint      a waypoint lies above ground at a position of its own,
//                    the same for one name in every battle (so journals
//                    and walkthroughs repeat); an unknown ID or "none" lies
//                    at the origin.
// Selection needs nothing here: delivering a selection report (code 5)
// already leaves a deselection registration (code 6) for that unit.
// A test's answers for these methods still take precedence.
#include <cstdint>
#include <string>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {


} // namespace

void InstallUnitBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("UnitIsUnitAlive", [&b](Call& c) {
        const std::uint32_t unit = c.U(0);
        return Value::B(unit != kNone && !b.IsDead(unit));
    });

    set.Add("GetWaypoint", [&b](Call& c) {
        std::string name = c.arg(0).kind == Kind::Str ? c.Str(0) : b.NameOf(c.U(0));
        float pos[3] = {0.0f, 0.0f, 0.0f};
        if (!name.empty())
            MapPositionOf(name, pos[0], pos[1]);
        // Out-parameters after the waypoint: the layer, then the position
        // as one vector or as x, y, z.
        int next = 0;
        for (int i = 1; i < c.argc(); ++i) {
            const Value& a = c.arg(i);
            if (!a.out)
                continue;
            if (a.kind == Kind::Vec)
                c.SetOut(i, Value::V(pos[0], pos[1], pos[2]));
            else if (a.kind == Kind::F32 && next < 3)
                c.SetOut(i, Value::F(pos[next++]));
            else if (a.kind == Kind::I32)
                c.SetOut(i, Value::I(0));
        }
        return Value();
    });
}

} // namespace vhost
