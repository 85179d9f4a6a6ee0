// Primer_Op_4's saved block: the base-reached flag, the town grid, a
// reserved word, the stage and another reserved word, after version 1.
#include "Primer_Op_4.h"
#include "TrainingFrame.h"

namespace {

const TrainingBlockField kBlock[] = {
    {&g_BaseReached, 1}, {&g_TownGrid, 4}, {&g_Reserved[0], 4}, {&g_Stage, 4}, {&g_Reserved[1], 4},
};
constexpr unsigned int kBlockFields = sizeof kBlock / sizeof kBlock[0];

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    return TrainingSave(file, kBlock, kBlockFields);
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_4, kBlock, kBlockFields);
}
