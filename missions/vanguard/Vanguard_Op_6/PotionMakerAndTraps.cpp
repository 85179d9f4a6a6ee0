// Vanguard_Op_6: the potion maker, the two shrapnel traps and the frost
// giant's patrol.
#include "State.h"

void OnPotionMakerSpell(BattleScriptInterface* bsi)
{
    const unsigned int potions[3] = {34, 1, 38};
    // The result is clamped into the three-entry table: any value outside 0..2 gives item 34, at
    // index 0.
    const int r = MissionRandom.Range(0, 2);
    const unsigned int item = potions[r < 0 || r > 2 ? 0 : r];
    const unsigned int maker = State.PotionMakerObject;
    // If the player cannot take the chosen potion, item 86 and message 1195 go out instead. Both
    // branches register the maker for spell 369 again, so a further cast is reported.
    if (bsi->PlayerCanReceiveMissionItem(0, item)) {
        bsi->PlayerGiveMissionItem(0, item, true);
        bsi->RegisterSpellActivatedOnObject(maker, 369);
        bsi->ObjectPlayAnimation(maker, 0, NONE_ID, false);
    } else {
        bsi->PlayerGiveMissionItem(0, 86, true);
        bsi->RegisterSpellActivatedOnObject(maker, 369);
        bsi->AddGameMessageText(1195, NONE_ID);
    }
}

void OnTrapActivated(BattleScriptInterface* bsi, unsigned int trap)
{
    const MissionState& s = State;
    // Only the two shrapnel traps resolved in LookupObjects have an effect; any other trap ID is
    // ignored.
    if (Owns(trap, s.GraveyardWalkwayTrap))
        bsi->ObjectActivateMetaObject(s.ShrapnelObject0, 15.0f);
    else if (Owns(trap, s.HornedDevilTrap))
        bsi->ObjectActivateMetaObject(s.ShrapnelObject1, 15.0f);
}

void SpawnFrostGiantPatrol(BattleScriptInterface* bsi)
{
    unsigned int giant = NONE_ID;
    bsi->UnitCreate(42, 2, giant, WP(WP_FROST_GIANT_PATROL_1), false, true);
    SetOverrideByDifficulty(bsi, State.Difficulty, giant, 379, 380, 381);
    // The route ends at patrol point 1, where the giant was created, which closes it into a loop
    // of three points.
    for (unsigned int w : {WP(WP_FROST_GIANT_PATROL_2), WP(WP_FROST_GIANT_PATROL_3), WP(WP_FROST_GIANT_PATROL_1)})
        bsi->UnitPatrolToWaypoint(giant, w, false, false, false);
}
