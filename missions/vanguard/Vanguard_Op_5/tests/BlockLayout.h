// The saved block of Vanguard_Op_5 as a reader outside the mission sees it:
// every field in saved order with its width, for tests that read single
// fields of a block or build blocks by hand. Strings are shown empty (a
// byte 0 and a count 0).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Mission.h"

namespace v5test {

// Each name is an Op5State member, with an index for array elements. Width is the number of bytes
// the field takes in the block.
struct BlockField {
    const char* name;
    unsigned int width; // bytes
    // A string takes 5 bytes: the zero byte and the zero count from the header.
    char kind;          // 'u' word, 'b' flag byte, 's' empty string
};

// The fields of a version-3 block after the version word.
inline const std::vector<BlockField>& BlockLayout()
{
    // Built once on first call. The order is the saved order, and OffsetOf sums widths along it.
    // Inserting a field anywhere moves the offset of every field after it. Versions 1 and 2 are
    // prefixes of this list, ending where LastFieldOf says.
    static const std::vector<BlockField> fields = {
        {"ChampionUnit", 4, 'u'},
        {"OpeningArchons[0]", 4, 'u'},
        {"OpeningArchons[1]", 4, 'u'},
        {"OpeningPhantasms[0]", 4, 'u'},
        {"OpeningPhantasms[1]", 4, 'u'},
        {"OpeningChief", 4, 'u'},
        {"OpeningShamans[0]", 4, 'u'},
        {"OpeningShamans[1]", 4, 'u'},
        {"OpeningShamans[2]", 4, 'u'},
        {"OpeningShamans[3]", 4, 'u'},
        {"OpeningHeroes[0]", 4, 'u'},
        {"OpeningHeroes[1]", 4, 'u'},
        {"OpeningHeroes[2]", 4, 'u'},
        {"OpeningHeroes[3]", 4, 'u'},
        {"OpeningHeroes[4]", 4, 'u'},
        {"OpeningSeal", 4, 'u'},
        {"DomeObject", 4, 'u'},
        {"SpareWordsA[0]", 4, 'u'},
        {"SpareWordsA[1]", 4, 'u'},
        {"SpareWordsA[2]", 4, 'u'},
        {"SpareWordsA[3]", 4, 'u'},
        {"OpeningEffects[0]", 4, 'u'},
        {"OpeningEffects[1]", 4, 'u'},
        {"OpeningEffects[2]", 4, 'u'},
        {"OpeningEffects[3]", 4, 'u'},
        {"OpeningEffects[4]", 4, 'u'},
        {"OpeningEffects[5]", 4, 'u'},
        {"Trees[0]", 4, 'u'},
        {"Trees[1]", 4, 'u'},
        {"Trees[2]", 4, 'u'},
        {"Trees[3]", 4, 'u'},
        {"Trees[4]", 4, 'u'},
        {"Trees[5]", 4, 'u'},
        {"Trees[6]", 4, 'u'},
        {"Trees[7]", 4, 'u'},
        {"Trees[8]", 4, 'u'},
        {"GuardChief", 4, 'u'},
        {"GuardShamans[0]", 4, 'u'},
        {"GuardShamans[1]", 4, 'u'},
        {"GuardShamans[2]", 4, 'u'},
        {"GuardShamans[3]", 4, 'u'},
        {"GuardKills", 4, 'u'},
        {"JumpLinks[0]", 4, 'u'},
        {"JumpLinks[1]", 4, 'u'},
        {"BrainGuards[0]", 4, 'u'},
        {"BrainGuards[1]", 4, 'u'},
        {"BrainGuards[2]", 4, 'u'},
        {"BrainGuards[3]", 4, 'u'},
        {"BrainGuards[4]", 4, 'u'},
        {"BrainGuards[5]", 4, 'u'},
        {"BrainGuards[6]", 4, 'u'},
        {"BrainGuards[7]", 4, 'u'},
        {"BrainGuards[8]", 4, 'u'},
        {"BrainGuards[9]", 4, 'u'},
        {"BrainGuards[10]", 4, 'u'},
        {"BrainGuards[11]", 4, 'u'},
        {"BrainGuardKills", 4, 'u'},
        {"SealGate", 4, 'u'},
        {"LizardGrid", 4, 'u'},
        {"BrainDestroyed", 1, 'b'},
        {"BrainObject", 4, 'u'},
        {"WakeDeadLore", 4, 'u'},
        {"GongRung", 1, 'b'},
        {"GongObject", 4, 'u'},
        {"SpareIdA", 4, 'u'},
        {"WarriorLeader", 4, 'u'},
        {"LesserWarriors[0]", 4, 'u'},
        {"LesserWarriors[1]", 4, 'u'},
        {"LesserWarriors[2]", 4, 'u'},
        {"LesserWarriors[3]", 4, 'u'},
        {"GraveGates[0]", 4, 'u'},
        {"GraveGates[1]", 4, 'u'},
        {"TorturedSpirit", 4, 'u'},
        {"ChamberObject", 4, 'u'},
        {"Jailmaster", 4, 'u'},
        {"Torches[0]", 4, 'u'},
        {"Torches[1]", 4, 'u'},
        {"Torches[2]", 4, 'u'},
        {"Torches[3]", 4, 'u'},
        {"PasswordKnown", 1, 'b'},
        {"JailmasterDead", 1, 'b'},
        {"ChamberSounds[0]", 4, 'u'},
        {"ChamberSounds[1]", 4, 'u'},
        {"ChamberSounds[2]", 4, 'u'},
        {"PasswordGate", 4, 'u'},
        {"PasswordHintShown", 1, 'b'},
        {"LoreObject", 4, 'u'},
        {"ComboGate", 4, 'u'},
        {"ComboLevers[0]", 4, 'u'},
        {"ComboLevers[1]", 4, 'u'},
        {"ComboSequence", 5, 's'},
        {"ComboSolved", 4, 'u'},
        {"ScorpionBoss", 4, 'u'},
        {"SpareIdB", 4, 'u'},
        {"LoopingUnits[0]", 4, 'u'},
        {"LoopingUnits[1]", 4, 'u'},
        {"LoopingUnits[2]", 4, 'u'},
        {"LairBoss", 4, 'u'},
        {"ArenaObject", 4, 'u'},
        {"GreenItemGained", 1, 'b'},
        {"SpareIdC", 4, 'u'},
        {"LabLoreItem", 4, 'u'},
        {"AlchemyLab", 4, 'u'},
        {"LabLevers[0]", 4, 'u'},
        {"LabLevers[1]", 4, 'u'},
        {"LabLevers[2]", 4, 'u'},
        {"LabLetterCount", 4, 'u'},
        {"LabRecipe", 5, 's'},
        {"LabFinished", 4, 'u'},
        {"GreenSpeaker", 4, 'u'},
        {"GreenTribe[0]", 4, 'u'},
        {"GreenTribe[1]", 4, 'u'},
        {"GreenTribe[2]", 4, 'u'},
        {"GreenTribe[3]", 4, 'u'},
        {"GreenTribe[4]", 4, 'u'},
        {"GreenTribe[5]", 4, 'u'},
        {"GreenTribe[6]", 4, 'u'},
        {"GreenTribe[7]", 4, 'u'},
        {"SpareFlagsA[0]", 1, 'b'},
        {"SpareFlagsA[1]", 1, 'b'},
        {"GreenTribeDead", 1, 'b'},
        {"GreenQuestDone", 1, 'b'},
        {"GreenKills", 4, 'u'},
        {"GreenFinalTalk", 1, 'b'},
        {"RedSpeaker", 4, 'u'},
        {"RedTribe[0]", 4, 'u'},
        {"RedTribe[1]", 4, 'u'},
        {"RedTribe[2]", 4, 'u'},
        {"RedTribe[3]", 4, 'u'},
        {"RedTribe[4]", 4, 'u'},
        {"RedTribe[5]", 4, 'u'},
        {"RedTribe[6]", 4, 'u'},
        {"RedTribe[7]", 4, 'u'},
        {"SpareFlagsB[0]", 1, 'b'},
        {"SpareFlagsB[1]", 1, 'b'},
        {"RedTribeDead", 1, 'b'},
        {"RedQuestDone", 1, 'b'},
        {"RedKills", 4, 'u'},
        {"RedFinalTalk", 1, 'b'},
        {"DarkGridDestroyed", 1, 'b'},
        {"DarkGrid", 4, 'u'},
        {"RingObjects[0]", 4, 'u'},
        {"RingObjects[1]", 4, 'u'},
        {"RingVisits", 4, 'u'},
        {"SpareIdsD[0]", 4, 'u'},
        {"SpareIdsD[1]", 4, 'u'},
        {"SpareIdE", 4, 'u'},
        {"ClosingHeroes[0]", 4, 'u'},
        {"ClosingHeroes[1]", 4, 'u'},
        {"ClosingHeroes[2]", 4, 'u'},
        {"ClosingHeroes[3]", 4, 'u'},
        {"ClosingBarbarians[0]", 4, 'u'},
        {"ClosingBarbarians[1]", 4, 'u'},
        {"ClosingBarbarians[2]", 4, 'u'},
        {"ClosingBarbarians[3]", 4, 'u'},
        {"ClosingVillains[0]", 4, 'u'},
        {"ClosingVillains[1]", 4, 'u'},
        {"ClosingSpawns[0]", 4, 'u'},
        {"ClosingSpawns[1]", 4, 'u'},
        {"ClosingSpawns[2]", 4, 'u'},
        {"ClosingSpawns[3]", 4, 'u'},
        {"ClosingSpawns[4]", 4, 'u'},
        {"ClosingSpawns[5]", 4, 'u'},
        {"ClosingSpawns[6]", 4, 'u'},
        {"ClosingSpawns[7]", 4, 'u'},
        {"ClosingSpawns[8]", 4, 'u'},
        {"ClosingSpawns[9]", 4, 'u'},
        {"ClosingSpawns[10]", 4, 'u'},
        {"ClosingSpawns[11]", 4, 'u'},
        {"ClosingSpawns[12]", 4, 'u'},
        {"ClosingSpawns[13]", 4, 'u'},
        {"ClosingSpawns[14]", 4, 'u'},
        {"ClosingSpawns[15]", 4, 'u'},
        {"SealObject", 4, 'u'},
        {"ClosingSealUnit", 4, 'u'},
        {"BanishSounds[0]", 4, 'u'},
        {"BanishSounds[1]", 4, 'u'},
        {"CinematicSounds[0]", 4, 'u'},
        {"CinematicSounds[1]", 4, 'u'},
        {"CinematicSounds[2]", 4, 'u'},
        {"CinematicSounds[3]", 4, 'u'},
        {"LabBatches", 4, 'u'},
        {"LairBossDead", 1, 'b'},
        {"SpareFlagC", 1, 'b'},
        {"GreenItemTalkDone", 1, 'b'},
        {"GreenLairTalkDone", 1, 'b'},
        {"SpareFlagD", 1, 'b'},
        {"SpareFlagE", 1, 'b'},
        {"RedGridTalkDone", 1, 'b'},
        {"GatePlaque", 4, 'u'},
        {"GateSpirit", 4, 'u'},
        {"GateItemA", 1, 'b'},
        {"GateItemB", 1, 'b'},
        {"Difficulty", 4, 'u'},
        {"GateEffect", 4, 'u'},
        {"Mummies[0]", 4, 'u'},
        {"Mummies[1]", 4, 'u'},
        {"Mummies[2]", 4, 'u'},
        {"Mummies[3]", 4, 'u'},
        {"JailGolems[0]", 4, 'u'},
        {"JailGolems[1]", 4, 'u'},
        {"JailGolems[2]", 4, 'u'},
        {"Minions[0]", 4, 'u'},
        {"Minions[1]", 4, 'u'},
        {"Minions[2]", 4, 'u'},
        {"Minions[3]", 4, 'u'},
        {"Minions[4]", 4, 'u'},
        {"Minions[5]", 4, 'u'},
        {"Minions[6]", 4, 'u'},
        {"Minions[7]", 4, 'u'},
        {"Minions[8]", 4, 'u'},
        {"Minions[9]", 4, 'u'},
        {"Summoner", 4, 'u'},
        {"LiveMinions", 4, 'u'},
        {"MinionsKilled", 4, 'u'},
        {"PotionsBrewed", 4, 'u'},
        {"ZerthGolems[0]", 4, 'u'},
        {"ZerthGolems[1]", 4, 'u'},
        {"HeartRootBody", 4, 'u'},
        {"HeartRootHead", 4, 'u'},
        {"RingPortals[0]", 4, 'u'},
        {"RingPortals[1]", 4, 'u'},
        {"ShrineWizard", 4, 'u'},
        {"ShrineObject", 4, 'u'},
        {"ShrineSpellCount", 4, 'u'},
        {"GateSpiritCreated", 4, 'u'},
        {"GuardGolems[0]", 4, 'u'},
        {"GuardGolems[1]", 4, 'u'},
        {"RedQuestTaken", 1, 'b'},
        {"StolenUnit", 4, 'u'},
    };
    return fields;
}

// The members whose every element Save hands to ValidateID just before
// writing it.
inline bool IsValidated(const std::string& field)
{
    // Compared against the name with its index removed, so "Minions[3]" matches "Minions". Flags,
    // counters and strings are absent, and so are words such as LizardGrid, DarkGrid, GuardKills
    // and LiveMinions.
    static const std::vector<std::string> members = {
        "ChampionUnit", "OpeningArchons", "OpeningPhantasms", "OpeningChief", "OpeningShamans", "OpeningHeroes",
        "OpeningSeal", "DomeObject", "Trees", "GuardChief", "GuardShamans", "JumpLinks", "BrainGuards", "SealGate",
        "BrainObject", "GongObject", "SpareIdA", "WarriorLeader", "LesserWarriors", "GraveGates", "TorturedSpirit",
        "ChamberObject", "Jailmaster", "Torches", "PasswordGate", "LoreObject", "ComboGate", "ComboLevers",
        "ScorpionBoss", "SpareIdB", "LoopingUnits", "LairBoss", "ArenaObject", "SpareIdC", "LabLoreItem",
        "AlchemyLab", "LabLevers", "GreenSpeaker", "GreenTribe", "RedSpeaker", "RedTribe", "RingObjects",
        "SpareIdsD", "SpareIdE", "ClosingHeroes", "ClosingBarbarians", "ClosingVillains", "ClosingSpawns",
        "SealObject", "ClosingSealUnit", "GatePlaque", "GateSpirit", "GateEffect", "Mummies", "JailGolems",
        "Minions", "Summoner", "ZerthGolems", "HeartRootBody", "HeartRootHead", "RingPortals", "ShrineWizard",
        "ShrineObject", "GuardGolems", "StolenUnit"};
    // find returns npos when there is no '[', so the whole name is kept: "Summoner" stays
    // "Summoner".
    const std::string member = field.substr(0, field.find('['));
    for (const std::string& m : members)
        if (m == member)
            return true;
    return false;
}

// Where each version's block ends: after CinematicSounds[3] (1), after
// ShrineSpellCount (2), after StolenUnit (3).
inline const char* LastFieldOf(unsigned int version)
{
    // Any version other than 1 or 2, including 0, maps to StolenUnit.
    return version == 1 ? "CinematicSounds[3]" : version == 2 ? "ShrineSpellCount" : "StolenUnit";
}

// The byte offset of a field in a block whose strings are empty.
inline std::size_t OffsetOf(const std::string& field)
{
    // Starts at 4 to skip the version word at offset 0. ChampionUnit is at 4 and OpeningArchons[0]
    // at 8. The 59 words before BrainDestroyed put that flag at 240, so BrainObject lands at 241,
    // off four-byte alignment.
    std::size_t at = 4;
    for (const BlockField& f : BlockLayout()) {
        if (field == f.name)
            return at;
        // Each string adds 5, so every offset after ComboSequence holds only while the strings are
        // empty.
        at += f.width;
    }
    // "version" is not in the layout, so OffsetOf throws for it. Get reads "version" separately,
    // but Set has no such case.
    throw std::out_of_range("no block field " + field);
}

// A width of 1 marks a flag. Strings (width 5) and unknown names both return false.
inline bool IsFlag(const std::string& field)
{
    for (const BlockField& f : BlockLayout())
        if (field == f.name)
            return f.width == 1;
    return false;
}

inline std::uint32_t Get(const vtest::Bytes& block, const std::string& field)
{
    if (field == "version")
        return vtest::WordAt(block, 0);
    const std::size_t at = OffsetOf(field);
    // A flag is read as its single byte. Anything else is read as a word at its offset.
    return IsFlag(field) ? block.at(at) : vtest::WordAt(block, at);
}

inline void Set(vtest::Bytes& block, const std::string& field, std::uint32_t value)
{
    const std::size_t at = OffsetOf(field);
    // The value is cut to its low byte: 0x101 is stored as 1. OffsetOf throws before any write for
    // an unknown name, so the block is left unchanged.
    if (IsFlag(field))
        block.at(at) = static_cast<unsigned char>(value);
    else
        vtest::SetWordAt(block, at, value);
}

} // namespace v5test
