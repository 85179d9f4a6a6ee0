// Marshborn_Op_1's battle on the shared test kit, and the ways through its
// story, each firing only what the mission armed. Things the mission
// created are held by the names the journal gives them ("Unit#7").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StateLayout.h"
#include "vhost/testing/Story.h"

namespace m1 {

using namespace vtest::story;
constexpr std::uint32_t kTick = 4242; // the tick count the mission seeds from

// A battle of Marshborn_Op_1 on the built plug-in, its tick count fixed.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 231, std::uint32_t tick = kTick,
                     bool firstCampaignWon = false);
    // The field of the block a save made now writes.
    std::uint32_t Saved(const std::string& field, std::uint32_t i = 0) { return m1test::Get(SaveBlock(), field, i); }
    // The journal's name of the unit or object in a field of the block.
    std::string SavedName(const std::string& field, std::uint32_t i = 0) { return Name(Saved(field, i)); }
    // The unit in a field of the block dies (its death was armed).
    void KillField(const std::string& field, std::uint32_t i = 0) { Kill(Saved(field, i)); }
    // Every call from journal index `from` on.
    Calls Since(std::size_t from) const { return CallsSince(from); }
};

// The shuffle of the baskets for a tick count: what basket n holds.
std::vector<std::uint32_t> BasketContents(std::uint32_t tick);

// ---- The story ----------------------------------------------------------------

// The feud: the quarrel (tag 17) and every basket broken; the rogues are
// then Unit names in the block.
void BreakAllBaskets(Mission& m);
// The shaman met and his tasks given (tag 51).
void MeetShaman(Mission& m);
// The tomb's inscription read twice by a unit of type 226, to its tag 38.
void ReadTombInscriptionTwice(Mission& m);
// The tomb woken by two readings of a unit of type 226, its six risen.
void WakeTomb(Mission& m);
// The crypt's rogue flees and its scene plays: the first undead risen.
void OpenCrypt(Mission& m);
// The next undead raised from the plate after the last one died.
void RaiseNextCryptUndead(Mission& m);
// A pike creature hurt below its armed percentage.
void HurtPikeCreature(Mission& m, std::uint32_t pike);
// The twelve pike creatures woken and killed.
void KillPikeCreatures(Mission& m);
// The tomb woken and cleared, the crypt opened and its ten undead killed:
// of the tomb's foes, only the pike creatures are left.
void ClearTombButThePikes(Mission& m);
// The gate broken: the final assault armed.
void BreakGate(Mission& m);

} // namespace m1
