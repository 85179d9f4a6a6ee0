// Spawns, replaced objects and the champion's type, as the campaign
// missions rely on them:
//   IsUnitSpawnEliminated  a spawn (by ID, or by name as GetUnitSpawn
//                          resolves it) is eliminated once its elimination
//                          (code 158) has been reported (the host marks it
//                          gone, as a killed unit); a test's answers, per
//                          spawn, take precedence.
//   ObjectReplaceObject    the replacement is a new object with a fresh ID
//                          ("Replacement#n"), returned.
//   GetChampionType        the champion in the campaign settings (137
//                          unless changed).
//   UnitGetFirstUnitNearWaypoint
//                          none (all-ones) through the unit out-parameter,
//                          unless a test answers one.
#include "vhost/Behaviours.h"
#include "vhost/CampaignHost.h"

namespace vhost {

namespace {

void Install(Battle& b)
{
    b.SetBehaviour("IsUnitSpawnEliminated", [&b](Call& c) {
        const std::uint32_t spawn = c.arg(0).kind == Kind::Str ? b.Id(c.Str(0)) : c.U(0);
        return Value::B(spawn != kNone && b.IsDead(spawn));
    });
    b.SetBehaviour("ObjectReplaceObject", [&b](Call&) { return Value::U(b.Create("Replacement")); });
    b.SetBehaviour("GetChampionType", [&b](Call&) { return Value::U(Settings(b).championType); });
    b.SetBehaviour("UnitGetFirstUnitNearWaypoint", [](Call& c) {
        for (int i = 0; i < c.argc(); ++i) {
            if (c.arg(i).out) {
                c.SetOut(i, Value::U(kNone));
                break;
            }
        }
        return Value();
    });
}

BehaviourInstaller install(Install);

} // namespace

} // namespace vhost
