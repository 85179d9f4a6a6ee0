// Primer_Op_6's saved block: version 1 and five reserved words. The lesson
// itself is not saved (saving is switched off while the mission runs).
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, ReservedWordFields{g_Reserved});
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_6, ReservedWordFields{g_Reserved});
}
