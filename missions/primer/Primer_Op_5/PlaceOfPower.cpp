// The place-of-power lesson: clear three bugbears and take the place of
// power. Losing every unit before it is taken brings a fresh party.
#include "Primer_Op_5.h"

// Creates a bugbear for player 1, faces it toward its waypoint and sets its gold value to 0. The
// unit ID is not kept; the lesson only follows the capture and the all-dead report.
static void PlaceGuard(BattleScriptInterface* bsi, unsigned int type, unsigned int spawn, unsigned int face)
{
    unsigned int unit = 0;
    bsi->UnitCreate(type, 1, unit, spawn, false, true);
    bsi->UnitFaceWaypoint(unit, face, false, false);
    bsi->UnitSetGoldValue(unit, 0.0f);
}

// Adds one replacement unit for player 0 at the reset spawn, without health regeneration.
static void PlaceFreshUnit(BattleScriptInterface* bsi, unsigned int type)
{
    unsigned int unit = 0;
    bsi->UnitCreate(type, 0, unit, WP_POP_RESET_SPAWN, false, true);
    bsi->UnitSetCanRegenerateHealth(unit, false);
}

void PlaceOfPowerLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (value != TIMER_POP_BEGIN)
            return;
        PlaceGuard(bsi, 79, WP_POP_BUGBEAR_SPAWN_1, WP_POP_BUGBEAR_FACE_1);
        PlaceGuard(bsi, 80, WP_POP_BUGBEAR_SPAWN_2, WP_POP_BUGBEAR_FACE_2);
        PlaceGuard(bsi, 81, WP_POP_BUGBEAR_SPAWN_3, WP_POP_BUGBEAR_FACE_3);
        bsi->SetRoadblockPassability(4, true);
        bsi->SetRoadblockPassability(7, true);
        NarratorLine(bsi, 6440);
        NarratorLine(bsi, 6445);
        NarratorLine(bsi, 6450);
        bsi->RegisterPlayerGainedPlaceOfPowerAtObject(0, g_PlaceOfPower);
        // Player 0's all-units-dead report is registered at the same time as the capture report,
        // so losing the party before the capture can be handled.
        bsi->RegisterAllUnitsDead(0);
        break;
    // While the place of power is not yet taken, losing every unit brings a new party of four: two
    // of type 143, one of 148 and one of 147. The report is then registered again for any later
    // loss.
    case BSE_ALL_UNITS_DEAD:
        if (g_PlaceOfPowerGained)
            return;
        NarratorLine(bsi, 3760);
        NarratorLine(bsi, 6450);
        PlaceFreshUnit(bsi, 143);
        PlaceFreshUnit(bsi, 143);
        PlaceFreshUnit(bsi, 148);
        PlaceFreshUnit(bsi, 147);
        bsi->RegisterAllUnitsDead(0);
        break;
    case BSE_PLAYER_GAINED_PLACE_OF_POWER_AT_OBJECT:
        // The capture is acted on once; after it, all-dead reports also return early. The
        // expansion lesson starts 2 s later.
        if (g_PlaceOfPowerGained)
            return;
        g_PlaceOfPowerGained = true;
        NarratorLine(bsi, 6455);
        NarratorLine(bsi, 6460);
        NarratorLine(bsi, 6465);
        ArmTimer(bsi, TIMER_EXPANSION_BEGIN, 2.0f);
        break;
    default:
        break;
    }
}
