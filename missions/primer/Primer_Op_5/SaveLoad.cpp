// Primer_Op_5's saved block: four reserved words. The lessons' own state
// is not saved (saving is off for the whole mission).
#include "Primer_Op_5.h"

static const TrainingBlockField kBlock[] = {
    {&g_Reserved[0], 4},
    {&g_Reserved[1], 4},
    {&g_Reserved[2], 4},
    {&g_Reserved[3], 4},
};
static const unsigned int kBlockFieldCount = sizeof kBlock / sizeof kBlock[0];

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    (void)bsi;
    return TrainingSave(file, kBlock, kBlockFieldCount);
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_5, kBlock, kBlockFieldCount);
}
