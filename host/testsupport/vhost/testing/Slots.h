// A mission's tables of slots, as its tests drive them slot by slot: a saved
// block's fields that put one thing in one slot and leave the others empty,
// and a clock that makes a mission's reseeded generator draw a chosen slot.
// A look-up that skips the first slot or stops one short passes a test that
// only ever meets the slot the default seed gives; these let each case name
// its slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "vhost/testing/Journal.h"
#include "vhost/testing/Mission.h"

namespace vtest {

// Saved-block fields by name and value, as a mission's LoadWith takes them.
using BlockFields = std::vector<std::pair<std::string, std::uint32_t>>;

// The name of element `slot` of the block's table `table` ("Casters[1]"),
// with `member` after it (".unit") for a table of records.
inline std::string SlotField(const std::string& table, int slot, const std::string& member = "")
{
    return table + "[" + std::to_string(slot) + "]" + member;
}

// The fields of `table` (`count` slots) that hold `value` in `slot` and
// `empty` in every other slot.
inline BlockFields OneInSlot(const std::string& table, int slot, std::uint32_t value, int count = 3,
                             const std::string& member = "", std::uint32_t empty = 0xFFFFFFFFu)
{
    BlockFields fields;
    for (int s = 0; s < count; ++s)
        fields.push_back({SlotField(table, s, member), s == slot ? value : empty});
    return fields;
}

// Sets the host's clock so that a generator seeded from it now (a mission's
// Load reseeds from GetSystemTime) draws `first` as its first number over
// lo..hi.
inline void ClockDrawingFirst(Mission& m, int first, int lo = 0, int hi = 2)
{
    m.b.SetSystemTimeMs(0);
    const std::uint32_t now = m.b.Facade()->GetSystemTime();
    for (std::uint32_t base = 1;; ++base) {
        L_Random probe;
        probe.Seed(base + now);
        if (probe.Range(lo, hi) == first) {
            m.b.SetSystemTimeMs(base);
            return;
        }
    }
}

// Sets the host's clock so that a generator seeded from it now draws, as
// its first `draws` numbers over lo..hi, numbers that `wanted` (given them
// in order) accepts: a pick that comes after other draws, or that draws
// several times, made to draw or miss chosen slots.
template <typename Wanted>
void ClockDrawing(Mission& m, int draws, Wanted wanted, int lo = 0, int hi = 2)
{
    m.b.SetSystemTimeMs(0);
    const std::uint32_t now = m.b.Facade()->GetSystemTime();
    for (std::uint32_t base = 1;; ++base) {
        L_Random probe;
        probe.Seed(base + now);
        std::vector<int> drawn;
        for (int i = 0; i < draws; ++i)
            drawn.push_back(probe.Range(lo, hi));
        if (wanted(drawn)) {
            m.b.SetSystemTimeMs(base);
            return;
        }
    }
}

// The first seed from 1 on whose first `draws` draws over lo..hi all miss
// `slot`: a pick that draws before it looks in order must then find the
// slot by looking.
inline unsigned int SeedMissing(int slot, int draws = 3, int lo = 0, int hi = 2)
{
    for (unsigned int seed = 1;; ++seed) {
        L_Random probe;
        probe.Seed(seed);
        bool hit = false;
        for (int i = 0; i < draws; ++i)
            hit = probe.Range(lo, hi) == slot || hit;
        if (!hit)
            return seed;
    }
}

// Slots 0 to count-1 in order but `last`, then `last`: an order in which
// the thing in slot `last` is the last to go. Where a count or an "any left
// alive" check decides what follows, a look-up that skips the first slot
// or stops one short acts one death early or never when the first or the
// last slot goes last.
inline std::vector<int> OrderWithLast(int count, int last)
{
    std::vector<int> order;
    for (int s = 0; s < count; ++s)
        if (s != last)
            order.push_back(s);
    order.push_back(last);
    return order;
}

// The calls of the deaths KillWithLast caused: all those before the last
// one's together, and the last one's.
struct Deaths {
    Lines earlier;
    Lines last;
};

// Kills the units (journal names, "Unit#7" or map names) in the order
// OrderWithLast gives: `units[last]` dies last.
inline Deaths KillWithLast(Mission& m, const std::vector<std::string>& units, std::size_t last)
{
    Deaths d;
    for (int i : OrderWithLast(static_cast<int>(units.size()), static_cast<int>(last))) {
        const Lines calls = m.KillCalls(units[static_cast<std::size_t>(i)]);
        if (static_cast<std::size_t>(i) == last)
            d.last = calls;
        else
            d.earlier.insert(d.earlier.end(), calls.begin(), calls.end());
    }
    return d;
}

// A group whose fall decides something (an objective, the next wave): every
// unit of `units` but the one in slot `last` dies, then that one. The call
// `outcome` (a journal pattern) must come with that last death, once, and
// with no death before it. Played with the first slot last and with the
// last slot last, it shows a look-up or an "any left alive" walk that skips
// an end of the table.
inline void ExpectLastDeathDecides(Mission& m, const std::vector<std::uint32_t>& units, std::size_t last,
                                   const std::string& outcome)
{
    ASSERT_LT(last, units.size());
    const std::size_t mark = m.Mark();
    for (std::size_t i = 0; i < units.size(); ++i)
        if (i != last)
            m.Kill(units[i]);
    EXPECT_EQ(m.CountCalls(outcome, mark), 0u) << outcome << " before the last of the group died";
    EXPECT_EQ(CountMatching(m.KillCalls(units[last]), outcome), 1u)
        << outcome << " at the death of the last, in slot " << last;
}

} // namespace vtest
