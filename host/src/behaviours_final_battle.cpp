// What the host answers for the final battle's script groups, objects and
// carried objects, from the calls it saw:
//   ScriptGroupCreateGroup
//                    a fresh group ("ScriptGroup#n") through the
//                    out-parameter, and true (a test may answer false: no
//                    group is made)
//   ScriptGroupAddUnit, ScriptGroupAddUnitOnlyToUsedIndices,
//   ScriptGroupRemoveUnitFromGroup, ScriptGroupRemoveGroup
//                    the group's members; a removed group names nothing
//   ScriptGroupGetNumberOfLiveUnits / ScriptGroupGetNumberOfUnits /
//   ScriptGroupGetTotalUnits
//                    its members not reported dead / all its members
//                    (out-parameter; the total as the result); all-ones for
//                    an ID that names no group
//   ScriptGroupIsGroupKilled
//                    true when no member is alive (also for no group)
//   ScriptGroupFindGroupFromUnit
//                    the first group holding the unit, else all-ones
//   ScriptGroupFindFirstUnitOfTypeInGroup
//                    the first live member created with that type, and
//                    true; else all-ones and false
//   ObjectGetAnimationState
//                    the object's last animation; 30 (the idle state) for
//                    an object that never played one
//   ObjectSetHealthPercent / ObjectGetHealthPercent
//                    the percentage set, read back as a fraction (p/100,
//                    unrounded); 1 for an object never set
//   UnitSetObjectDrop / UnitClearObjectDrop / UnitHasObjectDropAnyType /
//   UnitHasObjectDropType
//                    what a unit carries
//   EffectPlayConnectedPosition
//                    a fresh effect instance ("Effect#n") through the
//                    handle out-parameter
//   UnitGetDistanceToUnit
//                    valid (true) with distance 0 when both units are
//                    alive, else not valid; a test answers other distances
// Kept with the battle (saved games too). A test's answers still take
// precedence.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {

constexpr std::uint32_t kIdleAnimation = 30;

struct FinalBattleFacts : BattleExtension {
    std::map<std::uint32_t, std::vector<std::uint32_t>> groups; // group -> members in order
    std::map<std::uint32_t, float> health;                      // object -> percentage
    std::map<std::uint32_t, std::uint32_t> drops;               // unit -> carried object type

    std::string Save() const override
    {
        std::ostringstream o;
        o << groups.size();
        for (const auto& [group, members] : groups) {
            o << ' ' << group << ' ' << members.size();
            for (std::uint32_t m : members)
                o << ' ' << m;
        }
        o << '\n' << health.size();
        for (const auto& [object, p] : health) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &p, sizeof bits);
            o << ' ' << object << ' ' << bits;
        }
        o << '\n' << drops.size();
        for (const auto& [unit, type] : drops)
            o << ' ' << unit << ' ' << type;
        o << '\n';
        return o.str();
    }

    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        in.exceptions(std::ios::badbit); // running out of memory throws, not taken for bad text
        FinalBattleFacts f;
        std::size_t n = 0;
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t group = 0;
            std::size_t count = 0;
            if (!(in >> group >> count) || count > 100000)
                return false;
            auto& members = f.groups[group];
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t m = 0;
                if (!(in >> m))
                    return false;
                members.push_back(m);
            }
        }
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t object = 0, bits = 0;
            if (!(in >> object >> bits))
                return false;
            float p = 0.0f;
            std::memcpy(&p, &bits, sizeof p);
            f.health[object] = p;
        }
        if (!(in >> n) || n > 100000)
            return false;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t unit = 0, type = 0;
            if (!(in >> unit >> type))
                return false;
            f.drops[unit] = type;
        }
        *this = std::move(f);
        return true;
    }
};

FinalBattleFacts& FactsOf(Battle& b)
{
    return b.Extension<FinalBattleFacts>("final-battle");
}

std::vector<std::uint32_t>* Members(Battle& b, std::uint32_t group)
{
    auto& groups = FactsOf(b).groups;
    const auto it = groups.find(group);
    return it == groups.end() ? nullptr : &it->second;
}

void AddMember(Battle& b, std::uint32_t group, std::uint32_t unit)
{
    if (auto* members = Members(b, group))
        if (unit != kNone && std::find(members->begin(), members->end(), unit) == members->end())
            members->push_back(unit);
}

std::uint32_t LiveCount(Battle& b, const std::vector<std::uint32_t>& members)
{
    return static_cast<std::uint32_t>(
        std::count_if(members.begin(), members.end(), [&b](std::uint32_t m) { return !b.IsDead(m); }));
}

} // namespace

void InstallFinalBattleBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    FactsOf(b); // made by the installer, so that saved games carry it

    set.Add("ScriptGroupCreateGroup", [&b](Call& c) {
        const std::uint32_t group = b.Create("ScriptGroup");
        FactsOf(b).groups[group];
        c.SetOut(0, Value::U(group));
        return Value::B(true);
    });
    set.Add("ScriptGroupAddUnit", [&b](Call& c) {
        AddMember(b, c.U(0), c.U(1));
        return Value();
    });
    set.Add("ScriptGroupAddUnitOnlyToUsedIndices", [&b](Call& c) {
        AddMember(b, c.U(1), c.U(0));
        return Value();
    });
    set.Add("ScriptGroupRemoveUnitFromGroup", [&b](Call& c) {
        if (auto* members = Members(b, c.U(0)))
            members->erase(std::remove(members->begin(), members->end(), c.U(1)), members->end());
        return Value();
    });
    set.Add("ScriptGroupRemoveGroup", [&b](Call& c) {
        FactsOf(b).groups.erase(c.U(0));
        return Value();
    });
    set.Add("ScriptGroupGetNumberOfLiveUnits", [&b](Call& c) {
        const auto* members = Members(b, c.U(0));
        c.SetOut(1, Value::U(members ? LiveCount(b, *members) : kNone));
        return Value();
    });
    set.Add("ScriptGroupGetNumberOfUnits", [&b](Call& c) {
        const auto* members = Members(b, c.U(0));
        c.SetOut(1, Value::U(members ? static_cast<std::uint32_t>(members->size()) : kNone));
        return Value();
    });
    set.Add("ScriptGroupGetTotalUnits", [&b](Call& c) {
        const auto* members = Members(b, c.U(0));
        return Value::U(members ? static_cast<std::uint32_t>(members->size()) : kNone);
    });
    set.Add("ScriptGroupIsGroupKilled", [&b](Call& c) {
        const auto* members = Members(b, c.U(0));
        return Value::B(!members || LiveCount(b, *members) == 0);
    });
    set.Add("ScriptGroupFindGroupFromUnit", [&b](Call& c) {
        std::uint32_t found = kNone;
        for (const auto& [group, members] : FactsOf(b).groups) {
            if (std::find(members.begin(), members.end(), c.U(0)) != members.end()) {
                found = group;
                break;
            }
        }
        c.SetOut(1, Value::U(found));
        return Value();
    });
    set.Add("ScriptGroupFindFirstUnitOfTypeInGroup", [&b](Call& c) {
        if (const auto* members = Members(b, c.U(0))) {
            for (std::uint32_t m : *members) {
                if (!b.IsDead(m) && CreatedUnitType(b, m) == c.U(1)) {
                    c.SetOut(2, Value::U(m));
                    return Value::B(true);
                }
            }
        }
        c.SetOut(2, Value::U(kNone));
        return Value::B(false);
    });

    set.Add("ObjectGetAnimationState", [&b](Call& c) {
        const std::uint32_t state = ObjectAnimationState(b, c.U(0));
        return Value::U(state == kNone ? kIdleAnimation : state);
    });
    set.Add("ObjectSetHealthPercent", [&b](Call& c) {
        FactsOf(b).health[c.U(0)] = c.F(1);
        return Value();
    });
    set.Add("ObjectGetHealthPercent", [&b](Call& c) {
        const auto& health = FactsOf(b).health;
        const auto it = health.find(c.U(0));
        return Value::F(it == health.end() ? 1.0f : it->second / 100.0f);
    });

    set.Add("EffectPlayConnectedPosition", [&b](Call& c) {
        c.SetOut(4, Value::U(b.Create("Effect")));
        return Value();
    });
    set.Add("UnitGetDistanceToUnit", [&b](Call& c) {
        const bool valid = c.U(0) != kNone && c.U(1) != kNone && !b.IsDead(c.U(0)) && !b.IsDead(c.U(1));
        if (valid)
            c.SetOut(2, Value::F(0.0f));
        c.SetOut(3, Value::B(valid));
        return Value();
    });

    set.Add("UnitSetObjectDrop", [&b](Call& c) {
        FactsOf(b).drops[c.U(0)] = c.U(1);
        return Value();
    });
    set.Add("UnitClearObjectDrop", [&b](Call& c) {
        FactsOf(b).drops.erase(c.U(0));
        return Value();
    });
    set.Add("UnitHasObjectDropAnyType", [&b](Call& c) {
        return Value::B(FactsOf(b).drops.count(c.U(0)) != 0);
    });
    set.Add("UnitHasObjectDropType", [&b](Call& c) {
        const auto& drops = FactsOf(b).drops;
        const auto it = drops.find(c.U(0));
        return Value::B(it != drops.end() && it->second == c.U(1));
    });
}

} // namespace vhost
