// The last lessons: the backpack, then healing a wounded unit with the
// potion; healed above 52 % wins the mission.
#include <initializer_list>

#include "Primer_Op_3.h"
#include "TrainingFrame.h"

namespace {
constexpr unsigned int kLocalPlayer = 0;
constexpr unsigned int kUnitTypeBarbarian = 143;
} // namespace

void OnBackpackClosed(BattleScriptInterface* bsi)
{
    g_Stage = 13;
    NarratorLine(bsi, 4355);
    bsi->RegisterBackpackOpened(kLocalPlayer);
    ArmReminder(bsi, 13);
}

// A wounded barbarian runs in at half health and cannot heal by itself.
void OnBackpackOpened(BattleScriptInterface* bsi)
{
    g_Stage = 14;
    NarratorLine(bsi, 4365);
    bsi->UnitCreate(kUnitTypeBarbarian, kLocalPlayer, g_HealedUnit, WP_BARB_SPAWN, false, true);
    bsi->UnitSetHealth(g_HealedUnit, 50);
    bsi->UnitSetCanRegenerateHealth(g_HealedUnit, false);
    bsi->UnitMoveWaypoint(g_HealedUnit, WP_BARB_RUN_TO, true, false, false, true);
    NarratorLine(bsi, 4370);
    bsi->RegisterUnitHealthAbovePercentage(g_HealedUnit, 52.0f);
    ArmReminder(bsi, 14);
}

void OnUnitHealed(BattleScriptInterface* bsi)
{
    g_Stage = 15;
    for (unsigned int line : {4380u, 4382u, 3775u, 4390u, 4395u, 4400u, 4405u})
        NarratorLine(bsi, line);
    TrainingEndGame(bsi, true, BSE_UNIT_HEALTH_ABOVE_PERCENTAGE);
}
