/*
 * Turns units to face others, starting from where the host reports the first unit to stand and on
 * which terrain layer.
 */
#include "UnitFacing.h"

#include "BattleScriptInterface.h"
#include "L_Vector.h"

void UnitFaceAllUnitsInRadiusOfUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int player, float radius)
{
    // Defined starting values, in case the host leaves them alone.
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(unit, layer, position);
    bsi->UnitFaceAllUnitsInRadiusAtPosition(layer, position, radius, player, true);
}

void UnitFaceNearestUnitOfPlayer(BattleScriptInterface* bsi, unsigned int unit, unsigned int player)
{
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(unit, layer, position);
    // All ones means no unit; it stays so if the host finds none and leaves it unchanged.
    unsigned int nearest = 0xFFFFFFFFu;
    bsi->UnitGetNearestPlayerUnitToLocation(player, nearest, position);
    // Skipping a result equal to unit keeps a unit from being told to face itself.
    if (nearest != 0xFFFFFFFFu && nearest != unit)
        bsi->UnitFaceUnit(unit, nearest, true, false);
}
