// What the host answers about the things a mission made or moved, from the
// calls it saw:
//   UnitCreate, UnitCreateWithScale, UnitCreateWithStateAnimState,
//   UnitCreateWithStateAnimStateAndScale, UnitCreateAtLocationExactWithScale,
//   UnitCreateAtExactWaypointLocationWithScale
//                    a fresh unit ("Unit#n") through the out-parameter, as
//                    for any created thing; the host remembers its type
//   UnitGetType      the type a created unit was made with; 0 for others
//   ObjectPlayAnimation
//                    the object is in that animation state from then on
//   ObjectIsObjectInAnimationState
//                    whether the object's last animation is the given
//                    state; false for an object that never played one
//   UnitGetFirstUnitNearWaypoint
//                    none (all-ones) through the out-parameter
//   BuildingGetNumBuildingsOwnedByPlayer
//                    0 through the out-parameter
// UnitGetPosition leaves its out-parameters as the mission passed them
// unless a test answers them.
// Types and animation states are kept with the battle (saved games too).
// A test's answers for these methods still take precedence.
#include <cstdint>
#include <map>
#include <sstream>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {

struct WorldFacts : BattleExtension {
    std::map<std::uint32_t, std::uint32_t> unitTypes;
    std::map<std::uint32_t, std::uint32_t> objectStates;

    std::string Save() const override
    {
        std::ostringstream o;
        o << unitTypes.size();
        for (const auto& [id, type] : unitTypes)
            o << ' ' << id << ' ' << type;
        o << '\n' << objectStates.size();
        for (const auto& [id, state] : objectStates)
            o << ' ' << id << ' ' << state;
        o << '\n';
        return o.str();
    }

    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        in.exceptions(std::ios::badbit); // running out of memory throws, not taken for bad text
        std::map<std::uint32_t, std::uint32_t> maps[2];
        for (auto& m : maps) {
            std::size_t n = 0;
            if (!(in >> n))
                return false;
            for (std::size_t k = 0; k < n; ++k) {
                std::uint32_t id = 0, value = 0;
                if (!(in >> id >> value))
                    return false;
                m[id] = value;
            }
        }
        unitTypes = std::move(maps[0]);
        objectStates = std::move(maps[1]);
        return true;
    }
};

WorldFacts& FactsOf(Battle& b)
{
    return b.Extension<WorldFacts>("world-facts");
}

} // namespace

std::uint32_t CreatedUnitType(Battle& b, std::uint32_t unit)
{
    const auto& types = FactsOf(b).unitTypes;
    const auto it = types.find(unit);
    return it == types.end() ? 0 : it->second;
}

std::uint32_t ObjectAnimationState(Battle& b, std::uint32_t object)
{
    const auto& states = FactsOf(b).objectStates;
    const auto it = states.find(object);
    return it == states.end() ? kNone : it->second;
}

void InstallWorldFactBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    FactsOf(b); // made by the installer, so that saved games carry it

    // Every unit-creating method takes the type first and the new unit's
    // out-parameter third.
    for (const char* method : {"UnitCreate", "UnitCreateWithScale", "UnitCreateWithStateAnimState",
                               "UnitCreateWithStateAnimStateAndScale", "UnitCreateAtLocationExactWithScale",
                               "UnitCreateAtExactWaypointLocationWithScale"}) {
        set.Add(method, [&b](Call& c) {
            const std::uint32_t unit = b.Create("Unit");
            c.SetOut(2, Value::U(unit));
            FactsOf(b).unitTypes[unit] = c.U(0);
            return Value();
        });
    }
    // Both names of the question answer a created unit's type.
    for (const char* method : {"UnitGetType", "UnitGetUnitType"}) {
        set.Add(method, [&b](Call& c) {
            const auto& types = FactsOf(b).unitTypes;
            const auto it = types.find(c.U(0));
            return Value::U(it == types.end() ? 0 : it->second);
        });
    }

    set.Add("ObjectPlayAnimation", [&b](Call& c) {
        FactsOf(b).objectStates[c.U(0)] = c.U(1);
        return Value();
    });
    set.Add("ObjectIsObjectInAnimationState", [&b](Call& c) {
        const auto& states = FactsOf(b).objectStates;
        const auto it = states.find(c.U(0));
        return Value::B(it != states.end() && it->second == c.U(1));
    });

    // No unit of the type near the place: the out-parameter says none.
    set.Add("UnitGetNearestUnitOfTypeToLocation", [](Call& c) {
        c.SetOut(2, Value::U(kNone));
        return Value();
    });
    set.Add("UnitGetFirstUnitNearWaypoint", [](Call& c) {
        c.SetOut(3, Value::U(kNone));
        return Value();
    });
    set.Add("BuildingGetNumBuildingsOwnedByPlayer", [](Call& c) {
        c.SetOut(1, Value::U(0));
        return Value();
    });
}

} // namespace vhost
