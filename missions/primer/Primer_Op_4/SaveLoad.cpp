// Primer_Op_4's saved block: the base-reached flag, the town grid, a
// reserved word, the stage and another reserved word, after version 1.
#include "Primer_Op_4.h"
#include "TrainingFrame.h"

namespace {

template <class Block>
void Fields(Block& b)
{
    b.Byte(g_BaseReached).Word(g_TownGrid).Word(g_Reserved[0]).Word(g_Stage).Word(g_Reserved[1]);
}

} // namespace

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, Fields<StateFieldWriter>);
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_4, Fields<StateFieldReader>);
}
