// Marshborn_Op_2: Skip, the mission's own.
#include "State.h"

// The mission's own Skip: the first one before the opening units were sent
// sends them to the champions' spawn.
extern "C" void Skip(BattleScriptInterface* bsi)
{
    bsi->GetScriptStatus();
    if (S.OpeningUnitsSent)
        return;
    for (unsigned int i = 0; i < OPENING_UNIT_COUNT; ++i)
        SendOpeningUnit(bsi, S.OpeningUnits[i], WP_CHAMPIONS_SPAWN);
    S.OpeningUnitsSent = 1;
}
