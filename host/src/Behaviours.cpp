/*
 * Registers host behaviours for facade methods by name, refusing unknown names and any method that
 * already has one, and gives names a fixed map position from a hash. InstallHostBehaviours runs
 * each group's installer into one set.
 */
#include "vhost/Behaviours.h"

#include <stdexcept>
#include <utility>

namespace vhost {

void BehaviourSet::Add(const std::string& method, Behaviour behaviour)
{
    const std::vector<int> ids = MethodIds(method);
    if (ids.empty())
        throw std::invalid_argument("no facade method named " + method);
    // Every overload is checked before any is marked, so a throw leaves m_Taken unchanged.
    for (int id : ids)
        if (m_Taken.count(id))
            throw std::logic_error("a second host behaviour for " + method);
    m_Taken.insert(ids.begin(), ids.end());
    m_Battle.SetBehaviour(method, std::move(behaviour));
}

void MapPositionOf(const std::string& name, float& x, float& y)
{
    std::uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The low 9 bits, taken mod 480 and offset by 16, give 16..495; e.g. 500 gives 36.
    x = static_cast<float>(16 + (h & 0x1FFu) % 480);
    y = static_cast<float>(16 + (h >> 16 & 0x1FFu) % 480);
}

void InstallHostBehaviours(BehaviourSet& set)
{
    InstallUnitBehaviours(set);
    InstallTownGridBehaviours(set);
    InstallDialogueBackgroundBehaviours(set);
    InstallCampaignBehaviours(set);
    InstallWorldFactBehaviours(set);
    InstallSpawnAndObjectBehaviours(set);
    InstallWorldStateBehaviours(set);
    InstallLookupBehaviours(set);
    InstallExplorationBehaviours(set);
    InstallUnitQueryBehaviours(set);
    InstallFinalBattleBehaviours(set);
    InstallFortressBehaviours(set);
    InstallMarshbornQueryBehaviours(set);
    InstallMissionItemBehaviours(set);
}

} // namespace vhost
