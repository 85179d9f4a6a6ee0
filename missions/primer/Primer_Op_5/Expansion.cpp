// The expansion lesson: take control of the expansion grid.
#include "Primer_Op_5.h"

// Timer 16, armed by the place-of-power lesson, starts this step. The grid-control report then
// arms the keep lesson after 2 s. Every other timer returns without acting.
void ExpansionLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (value != TIMER_EXPANSION_BEGIN)
            return;
        // The units of the earlier lessons leave the stage.
        bsi->UnitDelete(g_RestUnit1);
        bsi->UnitDelete(g_RestUnit2);
        bsi->UnitDelete(g_Thief);
        bsi->UnitDelete(g_RestUnit3);
        // The place of power is handed to player 1 before the expansion step starts.
        bsi->PlaceOfPowerSetPlayerIDAtObject(g_PlaceOfPower, 1);
        NarratorLine(bsi, 6490);
        bsi->UnitCreate(143, 0, g_ExpansionUnit, WP_EXPANSION_SPAWN, false, true);
        bsi->UnitSetCanRegenerateHealth(g_ExpansionUnit, false);
        bsi->SetTerrainLayerToAboveGround();
        bsi->GameCameraMoveToWaypoint(WP_EXPANSION_CAMERA);
        NarratorLine(bsi, 6495);
        NarratorLine(bsi, 6500);
        NarratorLine(bsi, 6505);
        NarratorLine(bsi, 6510);
        // Waits for player 0 to control g_ExpansionGrid; that report comes back through Event as
        // BSE_TOWN_GRID_CONTROLLED_BY_PLAYER.
        bsi->RegisterTownGridControlledByPlayer(0, g_ExpansionGrid);
        break;
    case BSE_TOWN_GRID_CONTROLLED_BY_PLAYER:
        NarratorLine(bsi, 6515);
        NarratorLine(bsi, 6520);
        NarratorLine(bsi, 6525);
        ArmTimer(bsi, TIMER_KEEP_BEGIN, 2.0f);
        break;
    default:
        break;
    }
}
