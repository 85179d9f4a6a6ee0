// Marshborn_Op_1's saved block, field by field: where each field lies,
// how wide it is, and whether the host validates it before it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace m1test {

// One entry of the saved block's map. Entries sit back to back with no padding, so each offset is
// the previous field's offset plus its size; FeudBackupSent at 118 is one byte wide, and
// FeudBackup begins at 119, unaligned.
struct Field {
    const char* name;
    // Byte offset from the start of the block. For a counted field it points at the count word,
    // and the elements begin four bytes later.
    std::uint32_t offset;
    // A field takes count × width bytes, plus 4 when counted: DialogueStreams at 4 takes 4 + 13 ×
    // 4 = 56 bytes and ends at 60, where SoundLevels starts.
    std::uint32_t count;   // elements (a counted array: its capacity)
    // Only 1 and 4 occur; Get reads width 1 as a byte and any other width as a little-endian word.
    std::uint32_t width;   // bytes per element
    // In a loaded block the count word may differ from the capacity; the save tests expect a
    // larger count to drop the extra elements and a smaller one to leave the remaining elements
    // zero.
    bool counted;          // a u32 count comes first
    // Set on fields that hold unit or object IDs. The save tests expect one ValidateID call per
    // element of each such field, in table order, after the stored unit IDs.
    bool validated;
};

// Returns the whole table in ascending offset order. The last field, reserved@821, is counted with
// four words and ends at 821 + 4 + 16 = 841, the size of the version-1 block.
inline const std::vector<Field>& Layout()
{
    // Built once, on the first call, and kept for the rest of the program, so references returned
    // by Layout and FieldNamed stay valid.
    static const std::vector<Field> fields = {
        {"StateVersion", 0, 1, 4, false, false},
        {"DialogueStreams", 4, 13, 4, true, false},
        {"SoundLevels", 60, 4, 4, false, false},
        {"Difficulty", 76, 1, 4, false, false},
        {"EnemyLevel", 80, 1, 4, false, false},
        {"ChampionID", 84, 1, 4, false, true},
        {"SelectHintDone", 88, 1, 1, false, false},
        {"MoveHintDone", 89, 1, 1, false, false},
        {"PickupHintDone", 90, 1, 1, false, false},
        {"TrainHintDone", 91, 1, 1, false, false},
        {"CombatHintDone", 92, 1, 1, false, false},
        {"ZerthHintDone", 93, 1, 1, false, false},
        {"TikiTorches", 94, 4, 4, false, false},
        {"FeudBrother1", 110, 1, 4, false, true},
        {"FeudBrother2", 114, 1, 4, false, true},
        {"FeudBackupSent", 118, 1, 1, false, false},
        {"FeudBackup", 119, 1, 4, false, true},
        {"reserved@123", 123, 1, 4, false, true},
        {"FeudAmbusher1", 127, 1, 4, false, true},
        {"FeudAmbusher2", 131, 1, 4, false, true},
        {"FeudBaskets", 135, 8, 4, true, true},
        {"FeudBasketContents", 171, 8, 4, true, true},
        {"FeudAmbushSprung", 207, 1, 1, false, false},
        {"FeudAmbusher1Dead", 208, 1, 1, false, false},
        {"FeudAmbusher2Dead", 209, 1, 1, false, false},
        {"BridgeArcher1", 210, 1, 4, false, true},
        {"BridgeArcher2", 214, 1, 4, false, true},
        {"BridgeRangers", 218, 3, 4, false, true},
        {"BridgeRangersKilled", 230, 1, 4, false, false},
        {"DrawbridgeHintDone", 234, 1, 1, false, false},
        {"ExpansionGrid", 235, 1, 4, false, true},
        {"reserved@239", 239, 1, 1, false, false},
        {"DrawbridgeRogues", 240, 3, 4, false, true},
        {"DrawbridgeLizardman", 252, 1, 4, false, true},
        {"DrawbridgeLever", 256, 1, 4, false, true},
        {"Drawbridge", 260, 1, 4, false, true},
        {"DrawbridgeRaised", 264, 1, 1, false, false},
        {"SkinkRogueDead", 265, 3, 1, false, false},
        {"CaptivesSettled", 268, 1, 1, false, false},
        {"SkinkRogues", 269, 3, 4, false, true},
        {"SkinkChief", 281, 1, 4, false, true},
        {"Skinks", 285, 5, 4, false, true},
        {"InscriptionHintDone", 305, 1, 1, false, false},
        {"InscriptionRead", 306, 1, 1, false, false},
        {"TombInscription", 307, 1, 4, false, true},
        {"TombSarcophagus", 311, 1, 4, false, true},
        {"Mummy", 315, 1, 4, false, true},
        {"TombZombies", 319, 5, 4, false, true},
        {"HardZombies", 339, 3, 4, false, true},
        {"TombAwakened", 351, 1, 4, false, true},
        {"HardZombiesSpawned", 355, 1, 4, false, true},
        {"Shaman", 359, 1, 4, false, true},
        {"ShrineShamans", 363, 3, 4, false, true},
        {"ShamanMet", 375, 1, 1, false, false},
        {"ShrineObject", 376, 1, 4, false, true},
        {"FirstOfferingMade", 380, 1, 1, false, false},
        {"ShrineRestored", 381, 1, 1, false, false},
        {"OfferingTalkDone", 382, 1, 1, false, false},
        {"HasMissionItem52", 383, 1, 1, false, false},
        {"HasMissionItem51", 384, 1, 1, false, false},
        {"HasBothMissionItems", 385, 1, 1, false, false},
        {"CryptRogue", 386, 1, 4, false, true},
        {"CryptSpawnCount", 390, 1, 4, false, false},
        {"LastCryptSpawn", 394, 1, 4, false, true},
        {"Crypt", 398, 1, 4, false, true},
        {"CryptPlate", 402, 1, 4, false, true},
        {"MazeMinotaurs", 406, 10, 4, true, true},
        {"MazeRogue", 450, 1, 4, false, true},
        {"MazeAlarmRaised", 454, 1, 1, false, false},
        {"MinotaursKilled", 455, 1, 4, false, false},
        {"UnholyGolem", 459, 1, 4, false, true},
        {"PikeCreatureAwake", 463, 12, 4, true, false},
        {"PikeCreatures", 515, 12, 4, true, true},
        {"PotionShelves", 567, 4, 4, true, true},
        {"UnholyDevice", 587, 1, 4, false, true},
        {"ShelvesStanding", 591, 1, 4, false, false},
        {"reserved@595", 595, 1, 4, false, false},
        {"PrisonPits", 599, 3, 4, false, true},
        {"PitMinotaurs", 611, 3, 4, false, true},
        {"PitRogues", 623, 3, 4, false, true},
        {"reserved@635", 635, 3, 4, false, true},
        {"BurialGrounds", 647, 2, 4, false, true},
        {"reserved@655", 655, 1, 1, false, false},
        {"GateConstruct", 656, 3, 4, false, true},
        {"GateConstructHard", 668, 1, 4, false, true},
        {"GateRogues", 672, 2, 4, false, true},
        {"GateRangers", 680, 4, 4, false, true},
        {"GateBerserkers", 696, 3, 4, false, true},
        {"GateObject", 708, 1, 4, false, true},
        {"GateBroken", 712, 1, 1, false, false},
        {"GateDefenders", 713, 16, 4, true, true},
        {"OpeningSound1", 781, 1, 4, false, false},
        {"OpeningSounds", 785, 3, 4, true, false},
        {"OpeningSound5", 801, 1, 4, false, false},
        {"GateSounds", 805, 3, 4, true, false},
        {"reserved@821", 821, 4, 4, true, false},
    };
    return fields;
}

// The field named `name`; a test failure when there is none.
const Field& FieldNamed(const std::string& name);
// Element `i` of a field of a block (a u32 read little-endian, or a byte).
std::uint32_t Get(const std::vector<unsigned char>& block, const std::string& name, std::uint32_t i = 0);
// The count word of a counted field.
std::uint32_t CountOf(const std::vector<unsigned char>& block, const std::string& name);
// Writes element `i` of a field into a block.
void Put(std::vector<unsigned char>& block, const std::string& name, std::uint32_t value, std::uint32_t i = 0);

} // namespace m1test
