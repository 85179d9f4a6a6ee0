// Marshborn_Op_2's battle on the shared test kit, the ways through its
// story (each firing only what the mission armed), and the saved block's
// fields by their offsets in a version-3 block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/CampaignHost.h"
#include "vhost/testing/Story.h"

namespace m2 {

using namespace vtest::story;

// A battle of Marshborn_Op_2 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 231);

    std::uint32_t U(const std::string& journalName) { return IdOf(journalName); }
    // The unit IDs the mission created with a call matching `pattern`.
    std::vector<std::uint32_t> Units(const std::string& pattern, std::size_t from = 0, std::size_t arg = 2)
    {
        return AllCreatedBy(pattern, arg, from);
    }
};

// The things Setup and the start of play create, as the journal names them
// (creation order; see the walkthrough).
inline std::string Necromancer() { return "Unit#5"; }
inline std::string Minotaur(int n) { return "Unit#" + std::to_string(5 + n); }
inline std::string Ambusher(int i) { return "Unit#" + std::to_string(13 + i); }
// With a champion created (types 231 to 234).
inline std::string GiantLeader() { return "Unit#34"; }
inline std::string GiantFollower() { return "Unit#35"; }
inline std::string Rogue() { return "Unit#36"; }

// The counted camp units, by map name.
std::vector<std::string> CampMembers();

// Of `calls`, the override sets given `unit` (as the journal names it):
// exactly one, `set`, or none where `set` is empty.
inline void ExpectOverrideSet(const Calls& calls, const std::string& unit, const char* set)
{
    const std::string pattern = "UnitSetOverrideParameters(" + unit + ", *";
    if (*set) {
        EXPECT_THAT(vtest::Matching(calls, pattern),
                    ::testing::ElementsAreArray(LinesLike({"UnitSetOverrideParameters(" + unit + ", " + set + ")"})))
            << unit;
    } else {
        EXPECT_THAT(calls, NoLine(pattern)) << unit;
    }
}

// ---- The story ------------------------------------------------------------------

// The giant leader's talk; his stream plays to its last line (tag 43).
void TalkToGiantLeader(Mission& m);
// The player reaches the camp and kills every counted camp unit; the journal
// index of the kill that cleared it.
std::size_t ClearCamp(Mission& m);
// The dwarf leader's first talk without the item; the item is then found.
void TakeDwarfQuest(Mission& m);
// A talk with the dwarf leader with the item held or not.
std::size_t TalkToDwarf(Mission& m, bool itemHeld);
// The town grid falls and the invasion cinematic runs (timers 38 and 37).
void BreakTownGrid(Mission& m);

// ---- The saved block ----------------------------------------------------------------

// A u32 or a byte at a byte offset of a block.
using vtest::SetWordAt;
using vtest::WordAt;
std::uint8_t ByteAt(const Bytes& block, std::size_t offset);

} // namespace m2
