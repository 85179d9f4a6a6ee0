// Primer_Op_5's saved block: four reserved words. The lessons' own state
// is not saved (saving is off for the whole mission).
#include "Primer_Op_5.h"
#include "TrainingFrame.h"

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, ReservedWordFields{g_Reserved});
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_5, ReservedWordFields{g_Reserved});
}
