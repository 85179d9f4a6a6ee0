// What the host answers to the queries and creations of the second
// campaign's trial and base missions:
//   MissionObjectiveMarkAsComplete / MissionObjectivesIsComplete
//                       an objective is complete once the mission marked it
//                       so in this battle (kept in an extension, so a saved
//                       game carries it)
//   UnitGetFirstUnitOfTypeNearWaypoint, UnitGetFirstUnitNearWaypoint
//                       no unit matches: none (all ones) into the ID
//   GetChampionType     the champion the player chose (the campaign
//                       settings' champion type)
//   EffectPlayWayPoint  a fresh effect ("Effect#n") through its handle
//   CreateAssaultWarParty
//                       a fresh war party ("WarParty#n") through its ID
// A test's answers for these methods still take precedence.
#include <cstdint>
#include <set>
#include <sstream>

#include "vhost/Behaviours.h"
#include "vhost/CampaignHost.h"

namespace vhost {

namespace {

struct Objectives : BattleExtension {
    std::set<std::uint32_t> completed;

    std::string Save() const override
    {
        std::string text;
        for (std::uint32_t o : completed)
            text += (text.empty() ? "" : " ") + std::to_string(o);
        return text;
    }

    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        std::set<std::uint32_t> read;
        std::uint32_t o = 0;
        while (in >> o)
            read.insert(o);
        if (!in.eof())
            return false;
        completed = std::move(read);
        return true;
    }
};

Objectives& ObjectivesOf(Battle& b)
{
    return b.Extension<Objectives>("objectives");
}

// Writes none into the call's first out-parameter.
Value NoneFound(Call& c)
{
    for (int i = 0; i < c.argc(); ++i)
        if (c.arg(i).out) {
            c.SetOut(i, Value::U(kNone));
            break;
        }
    return Value();
}

// A fresh thing of the kind through the call's first out-parameter.
Value Fresh(Call& c, const char* kind)
{
    for (int i = 0; i < c.argc(); ++i)
        if (c.arg(i).out) {
            c.SetOut(i, Value::U(c.battle().Create(kind)));
            break;
        }
    return Value();
}

} // namespace

void InstallMarshbornQueryBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    ObjectivesOf(b); // made now, so a saved game's state has somewhere to go
    set.Add("MissionObjectiveMarkAsComplete", [&b](Call& c) {
        ObjectivesOf(b).completed.insert(c.U(0));
        return Value();
    });
    set.Add("MissionObjectivesIsComplete",
            [&b](Call& c) { return Value::B(ObjectivesOf(b).completed.count(c.U(0)) != 0); });
    set.Add("UnitGetFirstUnitOfTypeNearWaypoint", NoneFound);
    set.Add("UnitGetFirstUnitNearWaypoint", NoneFound);
    set.Add("GetChampionType", [&b](Call&) { return Value::U(Settings(b).championType); });
    set.Add("EffectPlayWayPoint", [](Call& c) { return Fresh(c, "Effect"); });
    set.Add("CreateAssaultWarParty", [](Call& c) { return Fresh(c, "WarParty"); });
}

} // namespace vhost
