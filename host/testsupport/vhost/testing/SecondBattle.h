// A second battle in the plug-in already loaded starts as a fresh one: what
// a mission keeps in its statics from one battle to the next is only what
// it means to keep.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Mission.h"

namespace vtest {

// A field of a mission's saved block that a new battle in the loaded plug-in
// may start with as the last battle left it: its name and its bytes. Only a
// handle (a unit, an object, a dialogue stream, a sound) that the battle
// always makes again before it uses it, or a kept sound level it always
// takes again before it gives it back.
struct KeptField {
    std::string name;
    unsigned int offset;
    unsigned int width;
};

// The fields `names` of a layout, as kept fields.
std::vector<KeptField> KeptFields(const BlockLayout& layout, std::initializer_list<const char*> names);
// Elements 0 to count-1 of an array field of a layout ("name[0]" ...), as
// kept fields.
std::vector<KeptField> KeptElements(const BlockLayout& layout, const std::string& name, unsigned int count);
// Both lists together.
std::vector<KeptField> operator+(std::vector<KeptField> a, const std::vector<KeptField>& b);

// What the restart check plays: the plug-in, the mission's walkthrough folder
// (every *.txt in it), the layout of its block (none: the block is compared
// byte for byte and nothing may be kept) and the fields it may keep.
struct RestartCheck {
    std::string plugin;
    std::string walkthroughs;
    const BlockLayout* layout = nullptr;
    std::vector<KeptField> kept;
};

// A restart plays as a fresh start. At each difficulty, a first battle is
// played along every walkthrough (cut at its half, and to where it ends)
// and along the host's seeded random play; then a second battle starts in
// the same loaded plug-in. Its block right after Setup must equal a fresh
// plug-in's field by field but the kept fields, and its whole journal, from
// Setup on along every walkthrough, must equal a fresh plug-in's along the
// same walkthrough, ending the same way. The tick count is fixed throughout
// so that both draw the same numbers; the block is saved even where the
// mission has switched saving off.
void ExpectRestartPlaysAsFresh(const RestartCheck& check);

// Whatever a battle before it in the loaded plug-in left in the block's
// fields, Setup starts every field as in a freshly loaded plug-in. `fill`
// sets the fields of a block saved after Setup (to values Load takes); that
// block is loaded into `filled`, Setup runs again there, and the block it
// then saves must equal the one Setup saves in `fresh`, field by field.
// Both battles are attached and not yet set up.
void ExpectSetupStartsEveryFieldAfresh(Mission& fresh, Mission& filled, const BlockLayout& layout,
                                       const std::function<void(Bytes& block)>& fill);

// A fill for ExpectSetupStartsEveryFieldAfresh: every field of the layout
// but `except` set to `value`.
std::function<void(Bytes& block)> EveryFieldBut(const BlockLayout& layout, std::uint32_t value,
                                                std::initializer_list<const char*> except = {"StateVersion"});

} // namespace vtest
