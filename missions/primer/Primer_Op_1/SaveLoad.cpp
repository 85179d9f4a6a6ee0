// Primer_Op_1's saved block: version 1 and five reserved words. Load
// re-runs the waypoint look-ups and the narrator's set-up; the lesson
// continues from what the plug-in holds.
#include "Primer_Op_1.h"
#include "TrainingFrame.h"

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, ReservedWordFields{g_Reserved});
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_1, ReservedWordFields{g_Reserved});
}
