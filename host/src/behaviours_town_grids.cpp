// Town grids and the buildings placed on them:
//   PlaceTownGrid    the grid belongs to the player it is placed for
//   PlaceTownGridBuilding
//                    a fresh building ID, written to its ID out-parameter or
//                    returned, as the overload has it; the building belongs
//                    to the grid's owner (none before the grid is placed)
//                    and has the type placed; a second building placed at
//                    a grid's location takes the place of the first, which
//                    is no longer counted (both placements stay in the
//                    journal)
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
#include <string>
#include <utility>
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
    // The building standing at a grid's location: (grid, the location's
    // name hashed) -> building.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> standing;

    static std::uint32_t NodeKey(const std::string& node)
    {
        std::uint32_t h = 2166136261u; // FNV-1a
        for (unsigned char c : node) {
            h ^= c;
            h *= 16777619u;
        }
        return h;
    }

    std::string Save() const override
    {
        std::ostringstream o;
        o << owners.size();
        for (const auto& [grid, player] : owners)
            o << ' ' << grid << ' ' << player;
        o << '\n' << buildings.size();
        for (const Building& b : buildings)
            o << ' ' << b.id << ' ' << b.player << ' ' << b.type;
        o << '\n' << standing.size();
        for (const auto& [at, id] : standing)
            o << ' ' << at.first << ' ' << at.second << ' ' << id;
        o << '\n';
        return o.str();
    }

    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        in.exceptions(std::ios::badbit); // running out of memory throws, not taken for bad text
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
        // A battle saved before locations were kept has no third line.
        if (in >> n) {
            if (n > 100000)
                return false;
            for (std::size_t k = 0; k < n; ++k) {
                std::uint32_t grid = 0, node = 0, id = 0;
                if (!(in >> grid >> node >> id))
                    return false;
                t.standing[{grid, node}] = id;
            }
        }
        owners = std::move(t.owners);
        buildings = std::move(t.buildings);
        standing = std::move(t.standing);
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
        std::uint32_t& standing = t->standing[{c.U(0), TownGrids::NodeKey(c.Str(1))}];
        if (standing != 0) {
            for (auto it = t->buildings.begin(); it != t->buildings.end(); ++it) {
                if (it->id == standing) {
                    t->buildings.erase(it);
                    break;
                }
            }
        }
        standing = building;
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
