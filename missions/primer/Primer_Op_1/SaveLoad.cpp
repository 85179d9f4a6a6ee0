// Primer_Op_1's saved block: version 1 and five reserved words. Load
// re-runs the waypoint look-ups and the narrator's set-up; the lesson
// continues from what the plug-in holds.
#include "Primer_Op_1.h"
#include "TrainingFrame.h"

namespace {
const TrainingBlockField kBlock[kReservedWordCount] = {
    {&g_Reserved[0], 4}, {&g_Reserved[1], 4}, {&g_Reserved[2], 4}, {&g_Reserved[3], 4}, {&g_Reserved[4], 4},
};
} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    (void)bsi;
    return TrainingSave(file, kBlock, kReservedWordCount);
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_1, kBlock, kReservedWordCount);
}
