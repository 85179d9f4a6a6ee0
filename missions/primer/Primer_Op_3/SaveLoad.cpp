// Primer_Op_3's saved block: the version, then the IDs, the stage word and
// the potion-lost flag (53 bytes after the version). Which dropped item has
// been picked up is not kept.
#include "L_File.h"
#include "Primer_Op_3.h"
#include "TrainingFrame.h"

namespace {
const TrainingBlockField kBlock[] = {
    {&g_Barb1, 4},
    {&g_Barb2, 4},
    {&g_HealedUnit, 4},
    {&g_Chest1, 4},
    {&g_Chest2, 4},
    {&g_Rogue, 4},
    {&g_Minotaur1, 4},
    {&g_Minotaur2, 4},
    {&g_ScrollObject, 4},
    {&g_PotionObject, 4},
    {&g_AboveJumpLink, 4},
    {&g_BelowJumpLink, 4},
    {&g_Stage, 4},
    {&g_PotionLost, 1},
};
constexpr unsigned int kBlockFields = sizeof kBlock / sizeof kBlock[0];
} // namespace

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, kBlock, kBlockFields);
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_3, kBlock, kBlockFields);
}
