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
// played along every walkthrough written for that difficulty (its
// `difficulties` line; all three without one), cut at its half and whole,
// and along two of the host's seeded random plays of its own; then a second
// battle starts in the same loaded plug-in. A walkthrough must run to its
// last line in a fresh plug-in at every difficulty it is written for, and
// the random first battles must pass the random player's checks. The
// second battle's block right after Setup must equal a fresh plug-in's
// field by field but the kept fields, the plug-in's own statics then must
// equal a fresh plug-in's (on Linux: every object of its symbol table in a
// writable section, but the bytes that differ between two fresh plug-ins,
// addresses), and its whole journal, from Setup on along every such
// walkthrough (Setup alone where there is none), must equal a fresh
// plug-in's, ending the same way. The tick count is fixed throughout so
// that both draw the same numbers; the block is saved even where the
// mission has switched saving off.
void ExpectRestartPlaysAsFresh(const RestartCheck& check);

// Whatever a battle before it in the loaded plug-in left in the block's
// fields, Setup starts every field as in a freshly loaded plug-in. `fill`
// sets the fields of a block saved after Setup (to values Load takes); that
// block is loaded into `filled`, the next battle in that plug-in (a fresh
// host, as the game gives it) runs Setup, and the block it then saves must
// equal the one Setup saves in `fresh`, field by field. Both battles are
// attached and not yet set up; `filled` holds no plug-in after.
void ExpectSetupStartsEveryFieldAfresh(Mission& fresh, Mission& filled, const BlockLayout& layout,
                                       const std::function<void(Bytes& block)>& fill);

// A fill for ExpectSetupStartsEveryFieldAfresh: every field of the layout
// but `except` set to `value`.
std::function<void(Bytes& block)> EveryFieldBut(const BlockLayout& layout, std::uint32_t value,
                                                std::initializer_list<const char*> except = {"StateVersion"});

} // namespace vtest
