// The default Abort of a Windows plug-in, an archive member of its own so
// that the linker takes it only when the mission defines no Abort.
#include "BattleScriptInterface.h"

extern "C" {

// An abandoned battle gets saving and global damage back.
void Abort(BattleScriptInterface* bsi)
{
    bsi->EnableSaveLoad(true);
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->BuildingEnableGlobalBuildingDamage(true);
}
}
