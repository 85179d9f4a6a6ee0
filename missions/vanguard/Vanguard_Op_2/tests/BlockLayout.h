// Vanguard_Op_2's saved block as the tests read and build it: the fields
// after the version word with their widths, counts and first versions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Mission.h"

namespace vanguard2 {

using vtest::Bytes;

// The block's layout after the version word: each field's width and count,
// in order, and the version it came with.
struct Field {
    const char* name;
    unsigned width; // 4 (u32, f32) or 1 (byte)
    unsigned count;
    unsigned since;
};

inline const std::vector<Field>& Layout()
{
    static const std::vector<Field> fields = {
        {"objectivesPopPending", 4, 1, 1}, {"soundLevel1", 4, 1, 1}, {"soundLevel2", 4, 1, 1},
        {"soundLevel3", 4, 1, 1}, {"soundLevel4", 4, 1, 1}, {"champion", 4, 1, 1},
        {"objective11Enabled", 1, 1, 1}, {"difficulty", 4, 1, 1}, {"event145Seen", 1, 1, 1},
        {"ironGolem", 4, 1, 1}, {"golemPads", 4, 4, 1}, {"techniqueHintGiven", 1, 1, 1},
        {"techniqueUsed", 1, 1, 1}, {"pillar", 4, 1, 1}, {"mummy", 4, 1, 1}, {"pillarToppled", 1, 1, 1},
        {"sarcophagus", 4, 1, 1}, {"potionAnalyzer", 4, 1, 1}, {"ancientSpirit", 4, 1, 1},
        {"spiritItemLost", 4, 1, 1}, {"spiritGreeted", 1, 1, 1}, {"crazyWizard", 4, 1, 1},
        {"demonDoor", 4, 1, 1}, {"doorDemon", 4, 1, 1}, {"portcullisSwitch", 4, 1, 1},
        {"portcullisDoor", 4, 1, 1}, {"secretLibrary", 4, 1, 1}, {"libraryPlaceOfPower", 4, 1, 1},
        {"demonSlain", 1, 1, 1}, {"wizardItemGained", 1, 1, 1}, {"wizardQuestTaken", 1, 1, 1},
        {"revenants", 4, 3, 1}, {"braziers", 4, 3, 1}, {"spiritRiteStep", 4, 1, 1},
        {"revenantsSlain", 4, 1, 1}, {"chimeStatue", 4, 1, 1}, {"chimeSound", 4, 1, 1},
        {"ambientSound", 4, 1, 1}, {"statues", 4, 4, 1}, {"statueGuards", 4, 4, 1},
        {"statue1Broken", 1, 1, 1}, {"statue2Broken", 1, 1, 1}, {"vampiresSlain", 4, 1, 1},
        {"ambushSpawned", 4, 1, 1}, {"spareWord1", 4, 1, 1}, {"sunroofObjects", 4, 3, 1},
        {"sunroofVampires", 4, 3, 1}, {"ambushVampires", 4, 5, 1}, {"townGrid", 4, 1, 1},
        {"iceTrap", 4, 1, 1}, {"graveKeeper", 4, 1, 1}, {"spareWord2", 4, 1, 1},
        {"portcullisGate", 4, 1, 1}, {"guide", 4, 1, 1}, {"graveQuestGiven", 1, 1, 1},
        {"spiritGuardian", 4, 1, 1}, {"column1", 4, 1, 1}, {"column2", 4, 1, 1},
        {"forgePieces", 4, 3, 1}, {"forgePiecesUsed", 4, 1, 1}, {"forgeHintGiven", 1, 1, 1},
        {"forgeDone", 1, 1, 1}, {"riteSound", 4, 1, 1}, {"sceneSound1", 4, 1, 1}, {"sceneSound2", 4, 1, 1},
        {"sceneSound3", 4, 1, 1}, {"sceneSounds", 4, 4, 1}, {"spareWord3", 4, 1, 1},
        {"valeSpeaker", 4, 1, 1}, {"guardRespawns", 4, 4, 1}, {"statue3Broken", 1, 1, 1},
        {"statue4Broken", 1, 1, 1}, {"drumOfWar", 4, 1, 1}, {"guardianGreeted", 1, 1, 1},
        {"graveKeeperSlain", 1, 1, 1}, {"templeWarrior", 4, 1, 1}, {"risenUndead", 4, 10, 1},
        {"guardsSlain", 4, 1, 1}, {"analyzerUses", 4, 1, 1}, {"summonedDevil", 4, 1, 1},
        {"devilSlain", 1, 1, 1}, {"tablet", 4, 1, 1}, {"golemAwakened", 1, 1, 2},
        {"secretLibraryDoor", 4, 1, 3}, {"guardianWounded", 1, 1, 3}, {"devilSceneDone", 1, 1, 3},
        {"analyzerReward", 4, 1, 4},
    };
    return fields;
}

// The byte offset of a field's element in a block (the version word first).
inline std::size_t Offset(const std::string& name, unsigned element = 0)
{
    std::size_t at = 4;
    for (const Field& f : Layout()) {
        if (name == f.name)
            return at + element * f.width;
        at += f.width * f.count;
    }
    ADD_FAILURE() << "no field " << name;
    return 0;
}

inline std::size_t BlockSize(unsigned version)
{
    std::size_t size = 4;
    for (const Field& f : Layout())
        if (f.since <= version)
            size += f.width * f.count;
    return size;
}

// The number of L_File calls a block of the version takes (one per element).
inline unsigned ElementCount(unsigned version)
{
    unsigned n = 1;
    for (const Field& f : Layout())
        if (f.since <= version)
            n += f.count;
    return n;
}

using vtest::SetWordAt;
using vtest::WordAt;

// A block of the version whose every word is distinct (0x5A000000 + its
// offset) and whose flags alternate 1 and 0; sound levels are plain floats.
inline Bytes DistinctBlock(unsigned version)
{
    Bytes block(BlockSize(version), 0);
    SetWordAt(block, 0, version);
    std::size_t at = 4;
    unsigned flag = 1;
    for (const Field& f : Layout()) {
        if (f.since > version)
            continue;
        for (unsigned e = 0; e < f.count; ++e, at += f.width) {
            if (f.width == 1) {
                block[at] = static_cast<unsigned char>(flag);
                flag ^= 1;
            } else {
                SetWordAt(block, at, 0x5A000000u + static_cast<std::uint32_t>(at));
            }
        }
    }
    const float levels[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (unsigned k = 0; k < 4; ++k)
        SetWordAt(block, Offset("soundLevel1") + 4 * k, vtest::FloatBits(levels[k]));
    // A stored difficulty the mission reads as a level.
    SetWordAt(block, Offset("difficulty"), 0);
    return block;
}

} // namespace vanguard2
