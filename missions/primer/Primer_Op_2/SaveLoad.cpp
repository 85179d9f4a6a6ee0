// Primer_Op_2's saved block: the version and four reserved words. The
// lesson itself is not saved (saving is switched off while it runs).
#include "Primer_Op_2.h"
#include "TrainingFrame.h"

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, ReservedWordFields{g_Reserved});
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_2, ReservedWordFields{g_Reserved});
}
