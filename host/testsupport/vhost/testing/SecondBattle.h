// A second battle in the plug-in already loaded starts as a fresh one: what
// a mission keeps in its statics from one battle to the next is only what
// it means to keep.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Mission.h"

namespace vtest {

// A field of a mission's saved block that keeps its value from one battle
// to the next in the same loaded plug-in: its name and its bytes.
struct KeptField {
    std::string name;
    unsigned int offset;
    unsigned int width;
    // Progress a battle hands on to the next (a goal met, a count), which
    // may send the next battle's story another way: where such a field
    // starts the second battle with a value of its own, its walkthrough
    // need not end as in a fresh plug-in. IDs a battle sets before it reads
    // them are not progress.
    bool progress = false;
};

// The fields `names` of a layout, as kept fields; as kept progress.
std::vector<KeptField> KeptFields(const BlockLayout& layout, std::initializer_list<const char*> names);
std::vector<KeptField> KeptProgress(const BlockLayout& layout, std::initializer_list<const char*> names);
// Elements 0 to count-1 of an array field of a layout ("name[0]" ...), as
// kept fields.
std::vector<KeptField> KeptElements(const BlockLayout& layout, const std::string& name, unsigned int count);
// Both lists together.
std::vector<KeptField> operator+(std::vector<KeptField> a, const std::vector<KeptField>& b);

// Plays the walkthrough (a path) from Setup partway, cut at a third, two
// thirds and the line before the one that ends the battle, and to its end;
// at each cut
// starts a second battle in the same plug-in (Mission::NextBattleIn) and
// runs its Setup. The journal of that Setup and the block saved right after
// it must be those of Setup in a freshly loaded plug-in, byte for byte but
// the `kept` fields, and the whole walkthrough played on from there must end
// the battle as it does in a fresh plug-in (unless kept progress starts it
// with a value of its own). `layout`, when given, names the
// fields that differ. The tick count is fixed throughout so that both draw
// the same numbers; the block is saved even where the mission has switched
// saving off.
void ExpectSecondBattleStartsFresh(const std::string& plugin, const std::string& walkthrough,
                                   const BlockLayout* layout = nullptr, const std::vector<KeptField>& kept = {},
                                   std::uint32_t difficulty = kNormal);

} // namespace vtest
