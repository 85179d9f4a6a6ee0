// A mission's tables of slots, as its tests drive them slot by slot: a saved
// block's fields that put one thing in one slot and leave the others empty,
// and a clock that makes a mission's reseeded generator draw a chosen slot.
// A look-up that skips the first slot or stops one short passes a test that
// only ever meets the slot the default seed gives; these let each case name
// its slot.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BattleScriptInterface.h"
#include "L_Random.h"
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

} // namespace vtest
