// Vanguard_Op_7: the relics, the seal pedestals, the carriers and bearers,
// objectives 72 to 76 and the conditions that arm the victory.
#include "State.h"

namespace {

// The unit takes the first free carrier entry; if every entry is taken, it is not recorded.
void StoreCarrier(unsigned int unit)
{
    for (unsigned int& carrier : RelicCarriers) {
        if (carrier == NONE_ID) {
            carrier = unit;
            return;
        }
    }
}

// Only the first matching entry is cleared.
void ClearCarrier(unsigned int unit)
{
    for (unsigned int& carrier : RelicCarriers) {
        if (carrier == unit) {
            carrier = NONE_ID;
            return;
        }
    }
}

// Returns the pedestal's index in PedestalObjects, or -1 if it is not listed.
int PedestalSlot(unsigned int pedestal)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (PedestalObjects[slot] == pedestal)
            return static_cast<int>(slot);
    return -1;
}

bool HoldsRelic(unsigned int state)
{
    return state == STATE_HOLDS || state == STATE_SEALING;
}

// The thief leaves its group (which escorts it) for the destroy point of a
// free bearer slot. With every slot taken it keeps the relic and stays with
// its group.
void SendThiefToDestroyPoint(BattleScriptInterface* bsi, unsigned int unit, int slot)
{
    // The bearer slot is claimed before the move, so PickFreeBearerSlot cannot give it to another
    // thief; ForgetKilledUnit frees it.
    RelicBearers[slot] = unit;
    const unsigned int destroyPoint = DestroyPointWaypoint(static_cast<unsigned int>(slot));
    bsi->UnitMoveWaypoint(unit, destroyPoint, true, false, false, true);
    bsi->RegisterUnitNearWaypoint(unit, destroyPoint, 3);
}

void LeaveGroupUnderGuard(BattleScriptInterface* bsi, unsigned int unit)
{
    unsigned int group = NONE_ID;
    // The unit leaves its script group, and that same group is then told to guard it, so it
    // follows as escort.
    bsi->ScriptGroupFindGroupFromUnit(unit, group);
    bsi->ScriptGroupRemoveUnitFromGroup(group, unit);
    bsi->ScriptGroupGuardUnit(group, unit);
}

} // namespace

int PickFreeBearerSlot()
{
    // Bearer slots follow the same rule of three draws and then a scan, drawing from
    // MissionRandom.
    return PickFreeSlotWith(MissionRandom, [](int slot) { return RelicBearers[slot] == NONE_ID; });
}

void OnRelicPickedUp(BattleScriptInterface* bsi, unsigned int unit, unsigned int relic)
{
    // A unit already carrying any drop cannot take the relic; resetting the relic's action lets it
    // be tried again.
    if (bsi->UnitHasObjectDropAnyType(unit)) {
        bsi->ObjectResetContextActionState(relic, false);
    } else {
        StoreCarrier(unit);
        bsi->UnitAttachSpellType(unit, RELIC_SPELL);
        bsi->SoundPlaySound(64, 0.6f, 0.0f, -1.0f, false);
        // The relic object is deleted and its DroppedRelics entry cleared; from here the unit
        // carries it as RELIC_DROP.
        bsi->ObjectDeleteObject(relic);
        for (unsigned int& dropped : DroppedRelics) {
            if (dropped == relic) {
                dropped = NONE_ID;
                break;
            }
        }
        bsi->UnitSetObjectDrop(unit, RELIC_DROP);

        // A team-2 pickup is a thief: it is revealed to player 0 and, if a bearer slot is free,
        // sent to a destroy point.
        if (bsi->UnitIsUnitOnTeam(unit, 2)) {
            if (!Objective75Shown) {
                Objective75Shown = 1;
                bsi->MusicSetThemeVolume(2, 0.6f);
                bsi->DialoguePlayLine(11, 1610, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
                ArmTimer(bsi, TIMER_RELIC_LINE_END, 9.0f);
                bsi->MissionObjectiveEnable(75, NONE_ID, NONE_ID, true, false);
            }
            bsi->UnitRevealUnitToPlayer(0, unit, true);
            const int slot = PickFreeBearerSlot();
            unsigned int group = NONE_ID;
            bsi->ScriptGroupFindGroupFromUnit(unit, group);
            // The kill registration is made even without a free slot, so ForgetKilledUnit can
            // clear the carrier entry.
            bsi->RegisterUnitKilled(unit);
            if (slot >= 0) {
                // These two steps match LeaveGroupUnderGuard, written inline because group was
                // already looked up.
                bsi->ScriptGroupRemoveUnitFromGroup(group, unit);
                bsi->ScriptGroupGuardUnit(group, unit);
                SendThiefToDestroyPoint(bsi, unit, slot);
            }
        }
    }
    // This runs on every path, including a refused pickup, so relic actions keep being reported.
    bsi->RegisterObjectTypeContextAction(RELIC_OBJECT_TYPE, RELIC_ACTION);
}

void OnPedestalAction(BattleScriptInterface* bsi, unsigned int unit, unsigned int pedestal)
{
    const unsigned int state = bsi->ObjectGetAnimationState(pedestal);

    // There are three cases: a team-0 unit carrying a relic places it, a unit not on team 0 may
    // steal, and a team-0 unit with no relic may take one back.
    if (bsi->UnitIsUnitOnTeam(unit, 0) && bsi->UnitHasObjectDropType(unit, RELIC_DROP)) {
        if (!Objective75Shown) {
            Objective75Shown = 1;
            bsi->MissionObjectiveEnable(75, NONE_ID, NONE_ID, true, false);
        }
        // A relic is placed only on an empty pedestal; a carrier at a filled pedestal keeps its
        // relic.
        if (state == STATE_EMPTY) {
            bsi->UnitRemoveAttachedSpellType(unit, RELIC_SPELL);
            bsi->SoundPlaySound(1223, -1.0f, 0.0f, -1.0f, false);
            ClearCarrier(unit);
            bsi->UnitClearObjectDrop(unit);
            bsi->ObjectPlayAnimation(pedestal, STATE_HOLDS, NONE_ID, false);

            // Counts pedestals in STATE_HOLDS, excluding sealing ones; objective 73 completes when
            // the count equals SLOTS.
            unsigned int holding = 0;
            for (unsigned int object : PedestalObjects)
                if (bsi->ObjectGetAnimationState(object) == STATE_HOLDS)
                    ++holding;
            if (holding == SLOTS)
                bsi->MissionObjectiveMarkAsComplete(73, true);

            // The enemy answers every placed relic with a raid on its pedestal.
            const int slot = PedestalSlot(pedestal);
            // No raid comes once player 1 is beaten, or for a pedestal not in the table.
            if (!Player1Beaten && slot >= 0)
                SendAttackGroup(bsi, slot);
        }
    } else if (!bsi->UnitIsUnitOnTeam(unit, 0)) {
        // Only a pedestal that holds a relic can be robbed.
        if (bsi->UnitIsUnitOnTeam(unit, 2) && !bsi->UnitHasObjectDropAnyType(unit) && HoldsRelic(state)) {
            bsi->SoundPlaySound(353, -1.0f, 0.0f, -1.0f, false);
            if (!Objective75Shown) {
                Objective75Shown = 1;
                bsi->MusicSetThemeVolume(2, 0.6f);
                bsi->DialoguePlayLine(11, 1610, true, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
                ArmTimer(bsi, TIMER_RELIC_LINE_END, 9.0f);
                bsi->MusicSetThemeVolume(2, 0.8f);
                bsi->MissionObjectiveEnable(75, NONE_ID, NONE_ID, true, false);
            }
            bsi->ObjectPlayAnimation(pedestal, STATE_EMPTY, NONE_ID, false);
            bsi->UnitSetObjectDrop(unit, RELIC_DROP);
            bsi->UnitRevealUnitToPlayer(0, unit, true);
            bsi->UnitAttachSpellType(unit, RELIC_SPELL);
            const int slot = PickFreeBearerSlot();
            if (slot >= 0) {
                // Without a free slot the thief keeps the relic and stays in its group.
                SendThiefToDestroyPoint(bsi, unit, slot);
                LeaveGroupUnderGuard(bsi, unit);
            }
        }
    } else if (bsi->ObjectIsObjectInAnimationState(pedestal, STATE_HOLDS) && !bsi->UnitHasObjectDropAnyType(unit)) {
        bsi->ObjectPlayAnimation(pedestal, STATE_EMPTY, NONE_ID, false);
        bsi->UnitSetObjectDrop(unit, RELIC_DROP);
        bsi->UnitAttachSpellType(unit, RELIC_SPELL);
        bsi->SoundPlaySound(64, 0.6f, 0.0f, -1.0f, false);
        StoreCarrier(unit);
    }

    // Both resets run on every path, so the pedestal keeps answering actions.
    bsi->ObjectResetContextActionState(pedestal, true);
    bsi->RegisterObjectTypeContextAction(PEDESTAL_OBJECT_TYPE, PEDESTAL_ACTION);
}

void ForgetKilledUnit(BattleScriptInterface* bsi, unsigned int unit)
{
    // A unit may appear in both tables, so both are checked at every slot; the reveal to player 0
    // is withdrawn only for a carrier.
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        if (RelicCarriers[slot] == unit) {
            RelicCarriers[slot] = NONE_ID;
            bsi->UnitRevealUnitToPlayer(0, unit, false);
        }
        if (RelicBearers[slot] == unit)
            RelicBearers[slot] = NONE_ID;
    }
}

void OnEnemyNearOrderTown(BattleScriptInterface* bsi, unsigned int)
{
    // The line plays only once per mission.
    if (OrderTownLinePlayed)
        return;
    bsi->MusicSetThemeVolume(2, 0.6f);
    bsi->DialoguePlayLine(20, 1635, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    ArmTimer(bsi, TIMER_ORDER_LINE_END, 11.0f);
    OrderTownLinePlayed = 1;
}

void OnSealTimers(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_SEALS_COMPLETE:
        // Objectives 75 and 74 are first enabled if they were never shown, before all three are
        // marked complete.
        if (!Objective75Shown)
            bsi->MissionObjectiveEnable(75, 0, NONE_ID, true, false);
        if (!Objective74Shown)
            bsi->MissionObjectiveEnable(74, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveMarkAsComplete(73, true);
        bsi->MissionObjectiveMarkAsComplete(75, true);
        bsi->MissionObjectiveMarkAsComplete(74, true);
        bsi->PlayerAddTechnique(0, 726);
        // Victory needs both bases beaten; otherwise objective 76 is shown, and
        // OnEnemyBaseDestroyed arms the victory later.
        if (Player1Beaten && Player3Beaten) {
            ArmVictory(bsi);
        } else {
            bsi->MissionObjectiveEnable(76, NONE_ID, NONE_ID, true, false);
            Objective76Shown = 1;
        }
        break;
    case TIMER_SECOND_HINT:
        bsi->AddHint(105);
        break;
    case TIMER_RELIC_LINE_END:
        bsi->MusicSetThemeVolume(2, 0.9f);
        break;
    default:
        break;
    }
}

void OnEnemyBaseDestroyed(BattleScriptInterface* bsi, unsigned int player)
{
    if (!Objective76Shown)
        bsi->MissionObjectiveEnable(76, NONE_ID, NONE_ID, true, false);
    // Any player other than 1 is counted as player 3.
    if (player == 1)
        Player1Beaten = 1;
    else
        Player3Beaten = 1;

    // Whichever goal finishes last arms the victory: here if the heart is already sealed,
    // otherwise in OnSealTimers when the seal completes.
    if (Player1Beaten && Player3Beaten) {
        bsi->MissionObjectiveEnable(72, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveMarkAsComplete(72, true);
        bsi->MissionObjectiveEnable(76, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveMarkAsComplete(76, true);
        if (HeartSealed)
            ArmVictory(bsi);
    }
}
