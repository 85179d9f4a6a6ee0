// Marshborn_Op_7: the raids that carry loose relics back to the seal
// pedestals, the relic and pedestal context actions, the carriers, the
// line at the lizard town and the victory bookkeeping.
#include "State.h"

namespace {

// Pairs a raider unit type with the building type player 1 must own for that raider to be chosen.
struct RaiderType {
    unsigned int unitType;
    unsigned int buildingType;
};

// ChooseRaiderType draws rows at random, so the same row can come up on several draws.
const RaiderType kRaiderTypes[10] = {
    {141, 10}, {142, 33}, {143, 3}, {144, 8}, {145, 6}, {146, 1}, {147, 2}, {148, 30}, {230, 40}, {150, 13},
};
// Used when all ten draws hit building types player 1 has none of; it is also the unit type in the
// table's third row.
constexpr unsigned int FALLBACK_RAIDER_TYPE = 143;

// Tries five random slots first to spread parties out, then scans in order. It returns -1 only
// when every RaiderGroups slot already holds a group.
int PickFreeRaiderSlot()
{
    for (int draw = 0; draw < 5; ++draw) {
        const int slot = MissionRandom.Range(0, 2);
        if (RaiderGroups[slot] == NONE_ID)
            return slot;
    }
    for (int slot = 0; slot < static_cast<int>(SLOTS); ++slot)
        if (RaiderGroups[slot] == NONE_ID)
            return slot;
    return -1;
}

// Makes ten random draws against player 1's building counts; the first row whose building count is
// above zero supplies the unit type.
unsigned int ChooseRaiderType(BattleScriptInterface* bsi)
{
    for (int check = 0; check < 10; ++check) {
        const RaiderType& type = kRaiderTypes[MissionRandom.Range(0, 9)];
        unsigned int count = 0;
        bsi->BuildingGetNumBuildingsOfType(1, type.buildingType, count);
        if (count > 0)
            return type.unitType;
    }
    return FALLBACK_RAIDER_TYPE;
}

// Creates the slot's group in place and fills it with player-2 raiders at WP_ORDER_SPAWN: 1, 3 or
// 5 by difficulty, and 0 for any other level. Nothing is created once player 1's town is beaten.
void CreateRaiderGroup(BattleScriptInterface* bsi, unsigned int slot)
{
    if (Player1Beaten)
        return;
    bsi->ScriptGroupCreateGroup(RaiderGroups[slot]);
    const unsigned int raiders = ByDifficulty(DifficultyLevel, 1u, 3u, 5u, 0u);
    for (unsigned int i = 0; i < raiders; ++i) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(ChooseRaiderType(bsi), 2, unit, WP_ORDER_SPAWN, false, true);
        bsi->ScriptGroupAddUnit(RaiderGroups[slot], unit);
    }
}

// A party patrols the seven patrol waypoints and is reported when a member comes within 10 of a
// relic object, which leads to OnRaidersNearRelic.
void SendRaidingParty(BattleScriptInterface* bsi)
{
    const int slot = PickFreeRaiderSlot();
    if (slot < 0)
        return;
    CreateRaiderGroup(bsi, static_cast<unsigned int>(slot));
    const unsigned int group = RaiderGroups[slot];
    PatrolRaiders(bsi, group);
    bsi->RegisterScriptGroupMemberNearObjectType(group, RELIC_OBJECT_TYPE, 10.0f);
    // Parties report their loss under no kind a manager handles.
    bsi->RegisterScriptGroupKilled(group, NONE_ID);
}

// The carrier heads for a random seal pedestal.
void SendCarrierToRandomPedestal(BattleScriptInterface* bsi, unsigned int unit)
{
    // This can pick the pedestal the carrier just left; OnCarrierAtPedestal keeps rerouting until
    // it reaches one that holds no relic.
    const unsigned int slot = static_cast<unsigned int>(MissionRandom.Range(0, 2));
    unsigned int group = NONE_ID;
    bsi->ScriptGroupFindGroupFromUnit(unit, group);
    bsi->ScriptGroupMoveToWaypoint(group, PedestalWaypoint(slot), true, false, false, false);
    // The arrival report within 10 of the waypoint leads to OnCarrierAtPedestal.
    bsi->RegisterUnitNearWaypoint(unit, PedestalWaypoint(slot), 10.0f);
}

// Applied to every slot, including slots holding NONE_ID.
void RecallRaiders(BattleScriptInterface* bsi)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        bsi->ScriptGroupAllUnitsPlayAnimation(RaiderGroups[slot], 30, NONE_ID, false);
        bsi->ScriptGroupMoveToWaypoint(RaiderGroups[slot], WP_LIZARD_TOWN, true, false, false, false);
    }
}

// Runs after a pedestal takes a relic. The pedestal must map to a slot and the carrier must belong
// to a script group; otherwise nothing is recorded.
void OnRelicRestored(BattleScriptInterface* bsi, unsigned int pedestal, unsigned int unit)
{
    const int c = PedestalSlot(pedestal);
    if (c < 0)
        return;
    unsigned int group = NONE_ID;
    bsi->ScriptGroupFindGroupFromUnit(unit, group);
    if (group == NONE_ID)
        return;
    PedestalRestored[c] = 1;
    // Once all three pedestals are restored, RaidWave stops sending parties, since it checks the
    // same flags. Parties head home, and a caster group wave is armed 30–120 s out.
    if (PedestalRestored[0] && PedestalRestored[1] && PedestalRestored[2]) {
        RecallRaiders(bsi);
        ArmTimer(bsi, TIMER_CASTER_GROUP_WAVE, MissionRandom.Range(30.0f, 120.0f));
    }
    // The carrier's own group patrols, then heads for the lizard town and is removed as a script
    // group.
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        if (RaiderGroups[slot] != group)
            continue;
        PatrolRaiders(bsi, group);
        bsi->ScriptGroupMoveToWaypoint(group, WP_LIZARD_TOWN, true, false, false, false);
        bsi->ScriptGroupRemoveGroup(group);
    }
}

} // namespace

// One-shot: LizardTownLinePlayed keeps the line to the first approach. The theme drops to 0.5 and
// TIMER_TOWN_LINE_END is armed 5 s later.
void OnEnemyNearLizardTown(BattleScriptInterface* bsi)
{
    if (LizardTownLinePlayed)
        return;
    LizardTownLinePlayed = 1;
    bsi->MusicSetThemeVolume(2, 0.5f);
    bsi->DialoguePlayLine(51, 2260, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    ArmTimer(bsi, TIMER_TOWN_LINE_END, 5.0f);
}

// Rearms before sending, so a wave that finds no free slot still leaves the next one scheduled.
// The period is 240, 180 or 90 s by difficulty, with no rearm for other levels.
void RaidWave(BattleScriptInterface* bsi)
{
    if (PedestalRestored[0] && PedestalRestored[1] && PedestalRestored[2])
        return;
    const float period = ByDifficulty(DifficultyLevel, 240.0f, 180.0f, 90.0f, 0.0f);
    if (period > 0.0f)
        ArmTimer(bsi, TIMER_RAID_WAVE, period);
    SendRaidingParty(bsi);
}

// Queues the seven patrol waypoints in order 0 to 6.
void PatrolRaiders(BattleScriptInterface* bsi, unsigned int group)
{
    for (unsigned int i = 0; i < 7; ++i)
        bsi->ScriptGroupPatrolToWaypoint(group, PatrolWaypoint(i), true, true, false);
}

// Makes the group use the relic's context action, which leads to OnRelicPickedUp.
void OnRaidersNearRelic(BattleScriptInterface* bsi, unsigned int group, unsigned int relic)
{
    bsi->ScriptGroupActivateObject(group, relic, RELIC_ACTION, true, false, true);
}

// Only a team-2 unit carrying no drop takes the relic: the relic object is deleted and the unit
// carries RELIC_DROP with RELIC_SPELL attached. Otherwise the relic's action state is reset so it
// can be used again.
void OnRelicPickedUp(BattleScriptInterface* bsi, unsigned int unit, unsigned int relic)
{
    if (!bsi->UnitIsUnitOnTeam(unit, 2) || bsi->UnitHasObjectDropAnyType(unit)) {
        bsi->ObjectResetContextActionState(relic, false);
    } else {
        bsi->UnitAttachSpellType(unit, RELIC_SPELL);
        bsi->SoundPlaySound(64, 0.6f, 0.0f, -1.0f, false);
        bsi->ObjectDeleteObject(relic);
        bsi->UnitSetObjectDrop(unit, RELIC_DROP);
        // The carrier goes into the first free entry. With every entry taken, the unit is still
        // sent to a pedestal but not tracked, so OnCarrierKilled will not handle it.
        for (unsigned int& carrier : RelicCarriers) {
            if (carrier == NONE_ID) {
                carrier = unit;
                break;
            }
        }
        bsi->RegisterUnitKilled(unit);
        SendCarrierToRandomPedestal(bsi, unit);
    }
    // Re-registered on both paths so the next relic use is reported.
    bsi->RegisterObjectTypeContextAction(RELIC_OBJECT_TYPE, RELIC_ACTION);
}

// The waypoint must belong to a pedestal, and a pedestal already in STATE_HOLDS reroutes the
// carrier. Otherwise the carrier uses the pedestal and a 10 s check is armed with the unit as
// cookie. TIMER_PLACE_CHECK_1 + i relies on the three check timers being consecutive.
void OnCarrierAtPedestal(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    const int i = PedestalWaypointSlot(waypoint);
    if (i < 0)
        return;
    if (bsi->ObjectIsObjectInAnimationState(PedestalObjects[i], STATE_HOLDS)) {
        SendCarrierToRandomPedestal(bsi, unit);
        return;
    }
    bsi->UnitActivateObject(unit, PedestalObjects[i], PEDESTAL_ACTION, true, false, true);
    ArmTimer(bsi, static_cast<Timer>(TIMER_PLACE_CHECK_1 + i), 10.0f, unit);
}

// Out-of-range pedestal indices are ignored. If the pedestal still holds no relic 10 s later, the
// carrier's group goes back to patrolling.
void OnPlaceCheck(BattleScriptInterface* bsi, unsigned int pedestal, unsigned int carrier)
{
    if (pedestal >= SLOTS || bsi->ObjectIsObjectInAnimationState(PedestalObjects[pedestal], STATE_HOLDS))
        return;
    unsigned int group = NONE_ID;
    bsi->ScriptGroupFindGroupFromUnit(carrier, group);
    PatrolRaiders(bsi, group);
}

// Only a team-2 unit carrying RELIC_DROP restores the pedestal; the action-state reset and
// re-registration happen for every use.
void OnPedestalAction(BattleScriptInterface* bsi, unsigned int unit, unsigned int pedestal)
{
    if (bsi->UnitIsUnitOnTeam(unit, 2) && bsi->UnitHasObjectDropType(unit, RELIC_DROP)) {
        bsi->UnitRemoveAttachedSpellType(unit, RELIC_SPELL);
        bsi->SoundPlaySound(2484, -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySound(353, -1.0f, 0.0f, -1.0f, false);
        bsi->UnitClearObjectDrop(unit);
        bsi->ObjectPlayAnimation(pedestal, STATE_HOLDS, NONE_ID, false);
        OnRelicRestored(bsi, pedestal, unit);
    }
    bsi->ObjectResetContextActionState(pedestal, true);
    bsi->RegisterObjectTypeContextAction(PEDESTAL_OBJECT_TYPE, PEDESTAL_ACTION);
}

// Clears every entry matching the unit. A team-2 carrier is revealed to player 0, and if its group
// still lives it resumes patrol and the search for relics.
void OnCarrierKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    if (unit == NONE_ID)
        return;
    for (unsigned int& carrier : RelicCarriers) {
        if (carrier != unit)
            continue;
        carrier = NONE_ID;
        if (!bsi->UnitIsUnitOnTeam(unit, 2))
            continue;
        bsi->UnitRevealUnitToPlayer(0, unit, false);
        unsigned int group = NONE_ID;
        bsi->ScriptGroupFindGroupFromUnit(unit, group);
        if (group != NONE_ID && !bsi->ScriptGroupIsGroupKilled(group)) {
            PatrolRaiders(bsi, group);
            bsi->RegisterScriptGroupMemberNearObjectType(group, RELIC_OBJECT_TYPE, 10.0f);
        }
    }
}

// Player 1 sets Player1Beaten and objective 123; any other player sets Player3Beaten and objective
// 124. Objective 121 completes when both are beaten, and the second distinct town queues victory.
void OnEnemyBaseDestroyed(BattleScriptInterface* bsi, unsigned int player)
{
    // A town is counted once: a repeated report for a beaten town does not
    // stand in for the other town.
    unsigned char& beaten = player == 1 ? Player1Beaten : Player3Beaten;
    if (beaten)
        return;
    ++EnemyBasesDestroyed;
    beaten = 1;
    bsi->MissionObjectiveMarkAsComplete(player == 1 ? 123 : 124, true);
    if (Player1Beaten && Player3Beaten)
        bsi->MissionObjectiveMarkAsComplete(121, true);
    if (EnemyBasesDestroyed >= 2) {
        VictoryPending = 1;
        ArmVictory(bsi);
    }
}
