// Marshborn_Op_5's battle on the shared test kit, the ways through its
// story (each firing only what the mission armed), and the saved block's
// fields by their offsets in a version-4 block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/testing/Story.h"

namespace m5 {

using namespace vtest::story;

// A battle of Marshborn_Op_5 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 231);

    std::uint32_t U(const std::string& journalName) { return IdOf(journalName); }
};

// The things Setup and the start of play create, as the journal names them.
inline std::string UnderworldMinotaur(int n) { return "Unit#" + std::to_string(n); } // 1 to 12
inline std::string Golem(int n) { return "Unit#" + std::to_string(12 + n); }           // 1, 2

// The trial of strength from the spirit's offer to its reward: the
// spirit's journal name.
std::string PassStrengthTrial(Mission& m);
// The trial of wits from the offer to the three items placed; the
// spirit's journal name.
std::string PassWitsTrial(Mission& m);
// The spirit's reward stream plays its tag.
void TakeReward(Mission& m, const std::string& spirit, std::uint32_t tag);
// Both halves picked up (wits half first unless `strengthFirst`) and the
// whole egg given.
void JoinEgg(Mission& m, bool strengthFirst = false);

// The nomads placed, the quest taken, item 59 found and the five pass
// minotaurs dead: the leader waits to be talked to; and then that talk,
// whose stream delivers the item (tag 60) and opens the passage (timers 61
// to 63).
void OpenNomadPassageUpToDelivery(Mission& m);
void DeliverNomadItem(Mission& m);

// The version-4 block field by field, the version word first: a field of
// several elements is "name[i]", a counted array "name count" and then its
// elements; the 12-byte hoard is "HordeGoldTaken" and eleven
// "HordeGoldFiller[i]" bytes, the egg's position four words. A version-3
// block is the same without its last field, `CaptiveLost`.
const vtest::BlockLayout& Layout();

// Words of a saved block (the version word at offset 0).
using vtest::SetWordAt;
using vtest::WordAt;

} // namespace m5
