// Spawns, replaced objects and the champion's type, as the campaign
// missions rely on them:
//   IsUnitSpawnEliminated  a spawn (by ID, or by name as GetUnitSpawn
//                          resolves it) is eliminated once its elimination
//                          (code 158) has been reported (the host marks it
//                          gone, as a killed unit); a test's answers, per
//                          spawn, take precedence.
//   GetChampionType        the champion in the campaign settings (137
//                          unless changed).
#include "vhost/Behaviours.h"
#include "vhost/CampaignHost.h"

namespace vhost {

void InstallSpawnAndObjectBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("IsUnitSpawnEliminated", [&b](Call& c) {
        const std::uint32_t spawn = c.arg(0).kind == Kind::Str ? b.Id(c.Str(0)) : c.U(0);
        return Value::B(spawn != kNone && b.IsDead(spawn));
    });
    set.Add("GetChampionType", [&b](Call&) { return Value::U(Settings(b).championType); });
}

} // namespace vhost
