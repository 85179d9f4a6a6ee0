// Marshborn_Op_4's battle on the shared test kit, the ways through its
// story (each firing only what the mission armed), and the saved block's
// fields by their offsets in a version-1 block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/CampaignHost.h"
#include "vhost/testing/Story.h"

namespace m4 {

using namespace vtest::story;

// A battle of Marshborn_Op_4 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 231);

    // Setup, the opening (timer 0) and the start of play (timer 3).
    void Start();
    std::uint32_t U(const std::string& journalName) { return IdOf(journalName); }

    // What the start of play made.
    std::vector<std::uint32_t> Drakes();
    std::uint32_t Guardian();
    std::uint32_t QuestGiver();
    std::vector<std::uint32_t> Spirits();

    // Lets game time pass until the host reports the script timer's
    // completion; the journal index of that report.
    std::size_t StageDue();
    // The script timer runs out, then the stage's own timer; the journal
    // index of the stage timer's report.
    std::size_t CompleteStage();
    // The ritual found: its cinematic makes the group and the leader.
    std::size_t Discover();
    std::uint32_t Leader();
    // Every unit of player 4 dead; then, when asked, timers 15 and 16.
    std::size_t BreakRitual(bool runToStopped = true);
};

// ---- The saved block ---------------------------------------------------------------

// The version-1 block field by field, the version word first: a field of
// several elements is "name[i]", a counted array "name count" and then its
// elements.
const vtest::BlockLayout& Layout();

// Offsets of a version-1 block (the version word at 0).
namespace offset {
constexpr std::size_t Difficulty = 20;
constexpr std::size_t HumanBaseGrid = 24;
constexpr std::size_t ChampionUnit = 60;
constexpr std::size_t ReservedUnitsCount = 64;
constexpr std::size_t DrakeUnits = 88;
constexpr std::size_t RitualStopped = 108;
constexpr std::size_t RitualStage = 109;
constexpr std::size_t BasesDestroyed = 113;
constexpr std::size_t TombGuardianUnit = 116;
constexpr std::size_t SpiritUnits = 136;
constexpr std::size_t GuardianTalked = 156;
constexpr std::size_t RitualBroken = 157;
constexpr std::size_t QuestGiverUnit = 179;
constexpr std::size_t QuestGiverTalkPending = 187;
constexpr std::size_t DialogueStreamsCount = 188;
constexpr std::size_t BuildingRaised = 228;
constexpr std::size_t BossUnit = 232;
constexpr std::size_t RitualUnits = 292;
constexpr std::size_t TaintedDecals = 328;
constexpr std::size_t GladeEffects = 652;
constexpr std::size_t ShrineObject = 712;
constexpr std::size_t TombObject = 716;
constexpr std::size_t SpiderGuardSpawn = 720;
constexpr std::size_t RitualLeaderUnit = 724;
constexpr std::size_t BonusObjectivePending = 728;
constexpr std::size_t End = 729;
} // namespace offset

using vtest::SetWordAt;
using vtest::WordAt;
// The block with these words put in at `at`, or `count` words taken out.
Bytes Insert(const Bytes& block, std::size_t at, const std::vector<std::uint32_t>& words);
Bytes Remove(const Bytes& block, std::size_t at, std::size_t count);

} // namespace m4
