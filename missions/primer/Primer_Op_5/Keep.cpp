// The keep lesson: repair a damaged keep, then demolish it.
#include "L_String.h"
#include "Primer_Op_5.h"

// Timer 17 builds the scene: it deletes the expansion unit, places the town grid, and puts the
// keep (building type 8) at grid location 03 with 25 percent health. It then arms the repair
// reminder.
static void KeepTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_KEEP_BEGIN:
        bsi->UnitDelete(g_ExpansionUnit);
        bsi->PlaceTownGrid(g_TownGrid, 0, true);
        // Both demolish buttons are kept from fading in; repairing the keep turns the building one
        // back on.
        bsi->BuildingSetBuildingDemolishButtonShouldFadeIn(false);
        bsi->BuildingSetKeepDemolishButtonShouldFadeIn(false);
        bsi->PlaceTownGridBuilding(g_TownGrid, L_String("J_Grid_Location_03"), 8, g_Keep);
        bsi->BuildingSetHealthPct(g_Keep, 25.0f);
        // Only the keep's node stays selectable.
        for (unsigned int node = 0; node <= 16; ++node)
            if (node != 3)
                bsi->TownGridSetNodeSelectable(g_TownGrid, node, false);
        bsi->SetTerrainLayerToAboveGround();
        bsi->GameCameraScrollToWayPoint(WP_TOWN_GRID, 1.0f);
        NarratorLine(bsi, 6530);
        NarratorLine(bsi, 6535);
        ArmTimer(bsi, TIMER_REPAIR_REMINDER, 0.0f);
        // With the keep at 25 percent, a threshold of 26 percent means a single point of repair is
        // reported.
        bsi->RegisterBuildingHealthAbovePercentage(g_Keep, 26.0f);
        break;
    case TIMER_REPAIR_REMINDER:
        StepReminder(bsi, g_KeepRepaired, TIMER_REPAIR_REMINDER, 30.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6540); });
        break;
    case TIMER_DEMOLISH_REMINDER:
        StepReminder(bsi, g_KeepDemolished, TIMER_DEMOLISH_REMINDER, 35.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6570); });
        break;
    default:
        break;
    }
}

// Repair and demolition are each acted on once, guarded by their flags. Demolition hands over to
// the king's-screen lesson at once, with 0 s.
void KeepLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        KeepTimer(bsi, value);
        break;
    case BSE_BUILDING_HEALTH_ABOVE_PERCENTAGE:
        if (g_KeepRepaired)
            return;
        g_KeepRepaired = true;
        NarratorLine(bsi, 6545);
        NarratorLine(bsi, 6550);
        NarratorLine(bsi, 6555);
        NarratorLine(bsi, 6560);
        NarratorLine(bsi, 6565);
        bsi->BuildingSetBuildingDemolishButtonShouldFadeIn(true);
        // The destroyed report is registered only after the repair, so demolishing the keep counts
        // only as the second step.
        bsi->RegisterBuildingDestroyed(g_Keep);
        ArmTimer(bsi, TIMER_DEMOLISH_REMINDER, 0.0f);
        break;
    case BSE_BUILDING_DESTROYED:
        if (g_KeepDemolished)
            return;
        g_KeepDemolished = true;
        NarratorLine(bsi, 6575);
        NarratorLine(bsi, 6580);
        NarratorLine(bsi, 6585);
        NarratorLine(bsi, 6587);
        ArmTimer(bsi, TIMER_KINGS_SCREEN_BEGIN, 0.0f);
        break;
    default:
        break;
    }
}
