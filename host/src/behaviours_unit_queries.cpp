// Answers about units: the random search, the team test, positions, the
// nearest unit, and units that read dead once the mission killed them or
// deleted them all (see vhost/UnitQueries.h).
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vhost/Behaviours.h"
#include "vhost/UnitQueries.h"

namespace vhost {

namespace {

// Per-battle record that the QueueRandomUnits, SetUnitTeam, SetUnitPosition and SetNearestUnit
// setters fill and the unit behaviours below read; the battle keeps it under kUnitQueriesKey and
// saves it through Save and Load.
struct UnitQueriesState : BattleExtension {
    std::vector<std::uint32_t> randomUnits; // a queue; a vector, as a load swaps it whole
    std::set<std::pair<std::uint32_t, std::uint32_t>> teams; // (unit, team)
    std::map<std::uint32_t, L_Vector> positions;
    // Stays kNone until SetNearestUnit names a unit; UnitGetNearestPlayerUnit hands back whatever
    // is here.
    std::uint32_t nearest = kNone;

    // Writes each section as its count followed by its entries, in the same order Load reads them,
    // all on one space-separated line.
    std::string Save() const override
    {
        std::ostringstream out;
        out << randomUnits.size();
        for (std::uint32_t u : randomUnits)
            out << ' ' << u;
        out << ' ' << teams.size();
        for (const auto& [unit, team] : teams)
            out << ' ' << unit << ' ' << team;
        out << ' ' << positions.size();
        for (const auto& [unit, p] : positions)
            out << ' ' << unit << ' ' << p.x << ' ' << p.y << ' ' << p.z;
        out << ' ' << nearest;
        return out.str();
    }

    // Parses into a scratch state and copies it in only at the end, so text that fails anywhere
    // leaves the current record as it was; each count above 100000 is refused.
    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        in.exceptions(std::ios::badbit); // running out of memory throws, not taken for bad text
        UnitQueriesState s;
        std::size_t n = 0;
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t u = 0;
            if (!(in >> u))
                return false;
            s.randomUnits.push_back(u);
        }
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t unit = 0, team = 0;
            if (!(in >> unit >> team))
                return false;
            s.teams.insert({unit, team});
        }
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t unit = 0;
            L_Vector p;
            if (!(in >> unit >> p.x >> p.y >> p.z))
                return false;
            s.positions[unit] = p;
        }
        // The nearest unit comes last, so text cut short before it fails the whole load.
        if (!(in >> s.nearest))
            return false;
        randomUnits = std::move(s.randomUnits);
        teams = std::move(s.teams);
        positions = std::move(s.positions);
        nearest = s.nearest;
        return true;
    }
};

const char* const kUnitQueriesKey = "unit-queries";

UnitQueriesState& StateOf(Battle& b)
{
    return b.Extension<UnitQueriesState>(kUnitQueriesKey);
}

// The first out-parameter of a call, or -1.
int FirstOut(Call& c)
{
    for (int i = 0; i < c.argc(); ++i)
        if (c.arg(i).out)
            return i;
    return -1;
}

// Writes to the first out-parameter of any kind; a call with no out-parameter gets nothing
// written.
void SetFirstOut(Call& c, std::uint32_t unit)
{
    const int i = FirstOut(c);
    if (i >= 0)
        c.SetOut(i, Value::U(unit));
}

} // namespace

// Appends to the queue, so queueing {5, 9} makes the next random searches answer 5, then 9, then
// kNone.
void QueueRandomUnits(Battle& battle, const std::vector<std::uint32_t>& units)
{
    auto& q = StateOf(battle).randomUnits;
    q.insert(q.end(), units.begin(), units.end());
}

// Teams are a set of pairs, so one unit can be on several teams and adding the same pair twice
// changes nothing.
void SetUnitTeam(Battle& battle, std::uint32_t unit, std::uint32_t team)
{
    StateOf(battle).teams.insert({unit, team});
}

// A later position for the same unit replaces the earlier one.
void SetUnitPosition(Battle& battle, std::uint32_t unit, const L_Vector& position)
{
    StateOf(battle).positions[unit] = position;
}

void SetNearestUnit(Battle& battle, std::uint32_t unit)
{
    StateOf(battle).nearest = unit;
}

void InstallUnitQueryBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    StateOf(b); // made here, so that a saved game's record finds it
    set.Add("UnitGetRandomUnitInRadiusOfWaypoint", [&b](Call& c) {
        auto& q = StateOf(b).randomUnits;
        std::uint32_t unit = kNone;
        // With the queue empty the search answers kNone.
        if (!q.empty()) {
            unit = q.front();
            q.erase(q.begin());
        }
        SetFirstOut(c, unit);
        return Value();
    });
    set.Add("UnitIsUnitOnTeam", [&b](Call& c) {
        const std::uint32_t unit = c.U(0);
        // A unit marked dead reads as on no team, even with its pair still recorded.
        const bool on = unit != kNone && !b.IsDead(unit) && StateOf(b).teams.count({unit, c.U(1)}) != 0;
        return Value::B(on);
    });
    set.Add("UnitGetPosition", [&b](Call& c) {
        // A unit nobody placed: the out-parameters keep what the mission
        // passed in.
        const auto& positions = StateOf(b).positions;
        const auto it = positions.find(c.U(0));
        if (it == positions.end())
            return Value();
        const L_Vector p = it->second;
        // Index 0 is the unit itself; a vector out-parameter gets the position and any other
        // out-parameter gets the above-ground layer.
        for (int i = 1; i < c.argc(); ++i) {
            if (!c.arg(i).out)
                continue;
            if (c.arg(i).kind == Kind::Vec)
                c.SetOut(i, Value::V(p.x, p.y, p.z));
            else
                c.SetOut(i, Value::I(L_TERRAIN_LAYER_ABOVE_GROUND));
        }
        return Value();
    });
    set.Add("UnitGetNearestPlayerUnit", [&b](Call& c) {
        SetFirstOut(c, StateOf(b).nearest);
        return Value();
    });
    set.Add("UnitKill", [&b](Call& c) {
        // kNone is skipped, so it is never marked dead.
        if (c.U(0) != kNone)
            b.MarkDead(c.U(0));
        return Value();
    });
    set.Add("DeleteAllUnits", [&b](Call&) {
        // Marks every ID the battle knows, so the alive and team checks read false for all of them
        // afterwards.
        for (std::uint32_t id : b.KnownIds())
            b.MarkDead(id);
        return Value();
    });
}

} // namespace vhost
