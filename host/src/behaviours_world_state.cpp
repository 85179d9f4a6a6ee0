// What the host keeps of the world the campaign missions change and read
// back (see vhost/CampaignHost.h):
//   MissionObjectiveMarkAsComplete / MissionObjectivesIsComplete
//                    an objective reads complete once it was marked so
//   PlayerGiveMissionItem / PlayerRemoveMissionItem / PlayerGetTotalPickupItemsOfType
//                    a give adds one item of the type to the player, a
//                    removal takes every item of the type; the count is what
//                    they left (a test may set it: SetPickupCount)
//   UnitDelete, UnitKillCritical
//                    the unit reads dead from then on (UnitIsUnitAlive)
//   UnitGeneratorCreate
//                    a fresh generator ("Generator#n") through its out-parameter
//   ObjectReplaceObject
//                    the replacement is a new object ("Replacement#n"), returned
//   ObjectGetPosition
//                    an object lies above ground at a position of its own,
//                    the same for one name in every battle
//   CinematicIsScriptCameraEnabled
//                    true (the player has not switched the script camera off)
// Everything is kept with the battle, saved games included.
// A test's answers for these methods still take precedence.
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "vhost/Behaviours.h"
#include "vhost/CampaignHost.h"

namespace vhost {

namespace {

struct WorldState : BattleExtension {
    std::set<std::uint32_t> completeObjectives;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> pickups; // (player, item) -> count

    std::string Save() const override
    {
        std::ostringstream o;
        o << completeObjectives.size();
        for (std::uint32_t id : completeObjectives)
            o << ' ' << id;
        o << '\n' << pickups.size();
        for (const auto& [key, n] : pickups)
            o << ' ' << key.first << ' ' << key.second << ' ' << n;
        o << '\n';
        return o.str();
    }

    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        in.exceptions(std::ios::badbit); // running out of memory throws, not taken for bad text
        WorldState s;
        std::size_t n = 0;
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t id = 0;
            if (!(in >> id))
                return false;
            s.completeObjectives.insert(id);
        }
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t player = 0, item = 0, count = 0;
            if (!(in >> player >> item >> count))
                return false;
            s.pickups[{player, item}] = count;
        }
        *this = std::move(s);
        return true;
    }
};

WorldState& StateOf(Battle& b)
{
    return b.Extension<WorldState>("world-state");
}


} // namespace

void InstallWorldStateBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    WorldState* s = &StateOf(b);

    set.Add("MissionObjectiveMarkAsComplete", [s](Call& c) {
        s->completeObjectives.insert(c.U(0));
        return Value();
    });
    set.Add("MissionObjectivesIsComplete",
                   [s](Call& c) { return Value::B(s->completeObjectives.count(c.U(0)) != 0); });

    set.Add("PlayerGiveMissionItem", [s](Call& c) {
        s->pickups[{c.U(0), c.U(1)}] += 1;
        return Value();
    });
    set.Add("PlayerRemoveMissionItem", [s](Call& c) {
        s->pickups.erase({c.U(0), c.U(1)});
        return Value();
    });
    set.Add("PlayerGetTotalPickupItemsOfType", [s](Call& c) {
        const auto it = s->pickups.find({c.U(0), c.U(1)});
        return Value::U(it == s->pickups.end() ? 0 : it->second);
    });

    auto gone = [&b](Call& c) {
        if (c.U(0) != kNone)
            b.MarkDead(c.U(0));
        return Value();
    };
    set.Add("UnitDelete", gone);
    set.Add("UnitKillCritical", gone);

    set.Add("UnitGeneratorCreate", [&b](Call& c) {
        for (int i = 0; i < c.argc(); ++i) {
            if (c.arg(i).out) {
                c.SetOut(i, Value::U(b.Create("Generator")));
                break;
            }
        }
        return Value();
    });
    set.Add("ObjectReplaceObject", [&b](Call&) { return Value::U(b.Create("Replacement")); });

    set.Add("ObjectGetPosition", [&b](Call& c) {
        const std::string name = b.NameOf(c.U(0));
        float pos[2] = {0.0f, 0.0f};
        if (!name.empty())
            MapPositionOf(name, pos[0], pos[1]);
        for (int i = 1; i < c.argc(); ++i) {
            const Value& a = c.arg(i);
            if (!a.out)
                continue;
            if (a.kind == Kind::Vec)
                c.SetOut(i, Value::V(pos[0], pos[1], 0.0f));
            else if (a.kind == Kind::I32)
                c.SetOut(i, Value::I(0));
        }
        return Value();
    });

    set.Add("CinematicIsScriptCameraEnabled", [](Call&) { return Value::B(true); });
}

void SetPickupCount(Battle& battle, std::uint32_t player, std::uint32_t item, std::uint32_t count)
{
    StateOf(battle).pickups[{player, item}] = count;
}

std::uint32_t HeldItemCount(Battle& b, std::uint32_t player, std::uint32_t item)
{
    const auto& pickups = StateOf(b).pickups;
    const auto it = pickups.find({player, item});
    return it == pickups.end() ? 0 : it->second;
}

} // namespace vhost
