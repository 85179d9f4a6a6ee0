// Town grids and the buildings placed on them:
//   PlaceTownGrid    the grid belongs to the player it is placed for
//   PlaceTownGridBuilding
//                    a fresh building ID, written to its ID out-parameter or
//                    returned, as the overload has it; the building belongs
//                    to the grid's owner (none before the grid is placed)
//                    and has the type placed
//   BuildingGetNumBuildingsOfType / BuildingGetBuildingOfTypeAtIndex /
//   BuildingGetFirstBuildingOfType
//                    a player's placed buildings of a type, counted and
//                    named in placing order (past the last, or none: all-ones)
// Kept with the battle, saved games included. A test's answers still take
// precedence.
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {

struct TownGrids : BattleExtension {
    std::map<std::uint32_t, std::uint32_t> owners; // grid -> player
    struct Building {
        std::uint32_t id, player, type;
    };
    std::vector<Building> buildings;

    std::string Save() const override
    {
        std::ostringstream o;
        o << owners.size();
        for (const auto& [grid, player] : owners)
            o << ' ' << grid << ' ' << player;
        o << '\n' << buildings.size();
        for (const Building& b : buildings)
            o << ' ' << b.id << ' ' << b.player << ' ' << b.type;
        o << '\n';
        return o.str();
    }

    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        TownGrids t;
        std::size_t n = 0;
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t grid = 0, player = 0;
            if (!(in >> grid >> player))
                return false;
            t.owners[grid] = player;
        }
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            Building b{};
            if (!(in >> b.id >> b.player >> b.type))
                return false;
            t.buildings.push_back(b);
        }
        owners = std::move(t.owners);
        buildings = std::move(t.buildings);
        return true;
    }

    std::vector<std::uint32_t> Of(std::uint32_t player, std::uint32_t type) const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& b : buildings)
            if (b.player == player && b.type == type)
                ids.push_back(b.id);
        return ids;
    }
};

} // namespace

void InstallTownGridBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    TownGrids* t = &b.Extension<TownGrids>("town-grids");

    set.Add("PlaceTownGrid", [t](Call& c) {
        t->owners[c.U(0)] = c.U(1);
        return Value();
    });
    set.Add("PlaceTownGridBuilding", [&b, t](Call& c) {
        const std::uint32_t building = b.Create("Building");
        const auto owner = t->owners.find(c.U(0));
        t->buildings.push_back({building, owner == t->owners.end() ? kNone : owner->second, c.U(2)});
        for (int i = 0; i < c.argc(); ++i) {
            if (c.arg(i).out && c.arg(i).kind == Kind::U32) {
                c.SetOut(i, Value::U(building));
                return Value();
            }
        }
        const MethodInfo* info = FindMethod(c.method());
        if (info && std::strcmp(info->result, "unsigned int") == 0)
            return Value::U(building);
        return Value();
    });
    set.Add("BuildingGetNumBuildingsOfType", [t](Call& c) {
        c.SetOut(2, Value::U(static_cast<std::uint32_t>(t->Of(c.U(0), c.U(1)).size())));
        return Value();
    });
    set.Add("BuildingGetBuildingOfTypeAtIndex", [t](Call& c) {
        const auto ids = t->Of(c.U(0), c.U(1));
        c.SetOut(3, Value::U(c.U(2) < ids.size() ? ids[c.U(2)] : kNone));
        return Value();
    });
    set.Add("BuildingGetFirstBuildingOfType", [t](Call& c) {
        const auto ids = t->Of(c.U(0), c.U(1));
        c.SetOut(2, Value::U(ids.empty() ? kNone : ids.front()));
        return Value();
    });
}

} // namespace vhost
