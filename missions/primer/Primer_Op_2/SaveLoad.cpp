// Primer_Op_2's saved block: the version and four reserved words. The
// lesson itself is not saved (saving is switched off while it runs).
#include "L_File.h"
#include "Primer_Op_2.h"
#include "TrainingFrame.h"

namespace {
const TrainingBlockField kBlock[] = {
    {&g_Reserved[0], 4},
    {&g_Reserved[1], 4},
    {&g_Reserved[2], 4},
    {&g_Reserved[3], 4},
};
constexpr unsigned int kBlockFields = sizeof kBlock / sizeof kBlock[0];
} // namespace

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, kBlock, kBlockFields);
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_2, kBlock, kBlockFields);
}
