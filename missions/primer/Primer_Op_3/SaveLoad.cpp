// Primer_Op_3's saved block: the version, then the IDs, the stage word and
// the potion-lost flag (53 bytes after the version). Which dropped item has
// been picked up is not kept.
#include "Primer_Op_3.h"
#include "TrainingFrame.h"

namespace {

template <class Block>
void Fields(Block& b)
{
    b.Word(g_Barb1).Word(g_Barb2).Word(g_HealedUnit).Word(g_Chest1).Word(g_Chest2).Word(g_Rogue);
    b.Word(g_Minotaur1).Word(g_Minotaur2).Word(g_ScrollObject).Word(g_PotionObject);
    b.Word(g_AboveJumpLink).Word(g_BelowJumpLink);
    b.Word(g_Stage);
    b.Byte(g_PotionLost);
}

} // namespace

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    return TrainingSave(file, Fields<StateFieldWriter>);
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    return TrainingLoad(bsi, file, MISSION_TYPE_PRIMER_OP_3, Fields<StateFieldReader>);
}
