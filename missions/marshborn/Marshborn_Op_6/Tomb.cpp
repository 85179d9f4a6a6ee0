// Marshborn_Op_6: the tomb below ground and the eight tomb heads. The first
// approach raises eight guards and wakes the south-west heads; a closer
// approach sends the guards in. Once the tomb is ready, the champion at it
// plays the tomb cinematic. Each head keeps one unit of type 30 for the
// player, replaced 12 s after its death.
#include "State.h"

// Whether the first approach, which raises the guards, is still to come.
// Not saved: Load derives it from the tomb's effects, which that approach
// plays.
unsigned int TombGuardsPending = 0;

namespace {

// How many TombEffects slots RaiseGuards fills and DeriveTombGuardsPending reads back. Both loops
// use this one count, so the slots written and the slots checked always agree.
constexpr unsigned int TOMB_EFFECTS_USED = 5;

// Indexed by head k: heads 0 to 3 appear at the four daises and heads 4 to 7 at the NE spawn
// points. This matches WakeHeads' two groups of four and the k < 4 test in SpawnHeadUnit.
const unsigned int* const kHeadSpawnWaypoints[8] = {&WP_DAIS_NW_2,        &WP_DAIS_SW_2,        &WP_DAIS_SE_2,
                                                    &WP_DAIS_NE_2,        &WP_NE_HEAD_SPAWN_1, &WP_NE_HEAD_SPAWN_2,
                                                    &WP_NE_HEAD_SPAWN_3, &WP_NE_HEAD_SPAWN_4};
// Lurker k spawns at waypoint k and is kept in S.TombGuards[k].
const unsigned int* const kLurkerWaypoints[4] = {&WP_TOMB_SKULK_1, &WP_TOMB_SKULK_2, &WP_TOMB_SKULK_3,
                                                 &WP_TOMB_SKULK_4};
// Effect k plays at waypoint k, and its ID goes to S.TombEffects[k].
const unsigned int* const kEffectWaypoints[TOMB_EFFECTS_USED] = {&WP_TOMB_TRIGGER_2, &WP_TOMB_SKULK_1_2,
                                                                 &WP_TOMB_SKULK_2_2, &WP_TOMB_SKULK_3_2,
                                                                 &WP_TOMB_SKULK_4_2};

// Guards: lurkers 1 to 4, shades 1 and 2, knights 1 and 2.
void RaiseGuards(BattleScriptInterface* bsi)
{
    // These stored IDs are what DeriveTombGuardsPending finds after a reload. If they were not
    // kept, a reload would see slots without an ID and raise a second set of guards.
    for (unsigned int k = 0; k < TOMB_EFFECTS_USED; ++k)
        bsi->EffectPlayWayPoint(1162, *kEffectWaypoints[k], 0, S.TombEffects[k]);
    for (unsigned int k = 0; k < 4; ++k) {
        unsigned int& lurker = S.TombGuards[k];
        bsi->UnitCreate(204, 1, lurker, *kLurkerWaypoints[k], false, true);
        bsi->UnitSetLevel(lurker, 5);
        bsi->UnitFillOutSquad(lurker);
        bsi->RegisterUnitKilled(lurker);
    }
    // Slots 4 to 7 hold shade 1, shade 2, knight 1 and knight 2, in that order, and SendGuards'
    // slot list relies on it.
    const struct {
        unsigned int type;
        const unsigned int* waypoint;
    } others[4] = {{203, &WP_TOMB_UMBRA_1}, {203, &WP_TOMB_UMBRA_2}, {202, &WP_TOMB_KNIGHT_1}, {202, &WP_TOMB_KNIGHT_2}};
    for (unsigned int k = 0; k < 4; ++k) {
        unsigned int& guard = S.TombGuards[4 + k];
        bsi->UnitCreate(others[k].type, 1, guard, *others[k].waypoint, false, true);
        bsi->UnitFaceWaypoint(guard, WP_TOMB_TRIGGER, false, false);
        bsi->RegisterUnitKilled(guard);
        bsi->UnitSetLevel(guard, 5);
        bsi->UnitFillOutSquad(guard);
    }
    // A second, closer approach (radius 15 against StartTomb's 30) reaches HandleTombEvent after
    // TombGuardsPending was cleared, so it goes to SendGuards.
    bsi->RegisterPlayerNearWaypoint(0, WP_TOMB_TRIGGER, 15);
}

// The four lurkers drop battle gear 117 before they attack; slots 4 to 7 get only the attack
// order.
void SendGuards(BattleScriptInterface* bsi)
{
    for (unsigned int k = 0; k < 4; ++k) {
        bsi->UnitBattleGearRemoveBattleGear(S.TombGuards[k], 117);
        bsi->UnitAttackPlayerUnit(S.TombGuards[k], 0, false);
    }
    // Knight 1, shade 1, knight 2, shade 2.
    for (unsigned int slot : {6u, 4u, 7u, 5u})
        bsi->UnitAttackPlayerUnit(S.TombGuards[slot], 0, false);
}

// Wakes heads first to first + 3, so first must be 0 or 4 to stay inside the eight heads. Each
// head's timer TIMER_HEAD_FIRST + k fires 2 s later, and HandleTombHeadEvent turns it into
// SpawnHeadUnit(k).
void WakeHeads(BattleScriptInterface* bsi, unsigned int first)
{
    for (unsigned int k = first; k < first + 4; ++k) {
        bsi->ObjectPlayAnimation(S.TombHeads[k], 0, NONE_ID, false);
        bsi->RegisterCountdownGameTimer(TIMER_HEAD_FIRST + k, 2.0f, NONE_ID);
    }
}

// Writes the new unit over S.HeadSpawns[k], so the kill handler only matches head k's latest unit.
// Heads 0 to 3 send theirs at player 1's units, heads 4 to 7 give theirs no order, and every one
// is set to a gold value of 0.
void SpawnHeadUnit(BattleScriptInterface* bsi, unsigned int k)
{
    unsigned int& unit = S.HeadSpawns[k];
    bsi->UnitCreate(30, 0, unit, *kHeadSpawnWaypoints[k], false, false);
    SetOverrideByDifficulty(bsi, S.Difficulty, unit, 287, 288, 289);
    bsi->RegisterUnitKilled(unit);
    if (k < 4)
        bsi->UnitAttackPlayerUnit(unit, 1, false);
    bsi->UnitSetGoldValue(unit, 0.0f);
}

} // namespace

// Starts pending and clears it if any of the five slots holds a real ID, neither 0 nor NONE_ID. A
// block whose five slots are all 0 or NONE_ID stays pending; one saved after RaiseGuards filled
// them is not.
void DeriveTombGuardsPending()
{
    TombGuardsPending = 1;
    for (unsigned int k = 0; k < TOMB_EFFECTS_USED; ++k)
        if (S.TombEffects[k] != 0 && S.TombEffects[k] != NONE_ID)
            TombGuardsPending = 0;
}

// Arms the first, wide approach (radius 30) and resets the tomb's flags and kill count. Guards
// start as NONE_ID so that no real unit's kill report can match an empty slot.
void StartTomb(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_TOMB_TRIGGER, 30);
    S.TombGuardKills = 0;
    bsi->GetObjectID(L_String("DAIS_NW"), S.Daises[0]);
    bsi->GetObjectID(L_String("DAIS_NE"), S.Daises[1]);
    bsi->GetObjectID(L_String("DAIS_SW"), S.Daises[2]);
    bsi->GetObjectID(L_String("DAIS_SE"), S.Daises[3]);
    S.TombReady = S.TombHintShown = S.TombDone = 0;
    TombGuardsPending = 1;
    for (unsigned int& guard : S.TombGuards)
        guard = NONE_ID;
}

void HandleTombEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (!Is(a2, WP_TOMB_TRIGGER))
            return;
        // Once the tomb is ready, an approach only shows hint 74 and arms the champion's radius-4
        // check, and only once. It returns before the TIMER_TOMB line, so this path arms no head
        // wake-up.
        if (S.TombReady) {
            if (!S.TombHintShown && !S.TombDone) {
                S.TombHintShown = 1;
                bsi->AddHint(74);
                bsi->RegisterUnitNearWaypoint(S.ChampionUnit, WP_TOMB_TRIGGER, 4);
            }
            return;
        }
        if (TombGuardsPending) {
            TombGuardsPending = 0;
            RaiseGuards(bsi);
        } else {
            SendGuards(bsi);
        }
        // Both the raising and the sending arm TIMER_TOMB; 1 s later HandleTombHeadEvent wakes
        // heads 0 to 3.
        bsi->RegisterCountdownGameTimer(TIMER_TOMB, 1.0f, NONE_ID);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        // TombDone is set right after the cinematic, so a repeated arrival report does nothing and
        // later approaches give no hint.
        if (Is(a1, S.ChampionUnit) && Is(a2, WP_TOMB_TRIGGER) && S.TombReady && !S.TombDone) {
            PlayTombCinematic(bsi);
            S.TombDone = 1;
        }
        break;
    case BSE_DIALOGUE_LINE:
        if (a1 == 16) {
            bsi->RegisterUnitNearWaypoint(S.ChampionUnit, WP_TOMB_TRIGGER, 4);
            bsi->RegisterPlayerNearWaypoint(0, WP_TOMB_TRIGGER, 3);
            // The tomb's unit is never made: no call with it alone.
            if (S.TombUnit != 0 && S.TombUnit != NONE_ID)
                bsi->UnitDelete(S.TombUnit);
            bsi->SoundPlaySoundAtWaypoint(496, WP_TOMB_TRIGGER, 0.7f, 0.0f, -1.0f, false);
        }
        break;
    case BSE_UNIT_KILLED:
        // Slots hold NONE_ID until RaiseGuards fills them, so a NONE_ID report is turned away
        // first; each of the eight guards' deaths adds one.
        if (a1 != NONE_ID && IsOneOf(a1, S.TombGuards, 8))
            S.TombGuardKills += 1;
        break;
    default:
        break;
    }
}

// Each head keeps a chain of timers. A kill arms TIMER_HEAD_RESPAWN_FIRST + k for 10 s; its expiry
// replays the head's animation and arms TIMER_HEAD_FIRST + k for 2 s, whose expiry spawns the
// unit. That is 12 s from death to the new unit. For head 3, the chain runs RESPAWN_FIRST + 3,
// then FIRST + 3, then SpawnHeadUnit(3).
void HandleTombHeadEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1)
{
    if (code == BSE_UNIT_KILLED) {
        for (unsigned int k = 0; k < 8; ++k)
            if (a1 != NONE_ID && Is(a1, S.HeadSpawns[k]))
                bsi->RegisterCountdownGameTimer(TIMER_HEAD_RESPAWN_FIRST + k, 10.0f, NONE_ID);
        return;
    }
    if (code != BSE_COUNTDOWN_TIMER_EXPIRED)
        return;
    if (a1 == TIMER_TOMB) {
        WakeHeads(bsi, 0);
    } else if (a1 == TIMER_SHRINE) {
        WakeHeads(bsi, 4);
    } else if (a1 >= TIMER_HEAD_FIRST && a1 < TIMER_HEAD_FIRST + 8) {
        SpawnHeadUnit(bsi, a1 - TIMER_HEAD_FIRST);
    } else if (a1 >= TIMER_HEAD_RESPAWN_FIRST && a1 < TIMER_HEAD_RESPAWN_FIRST + 8) {
        const unsigned int k = a1 - TIMER_HEAD_RESPAWN_FIRST;
        bsi->ObjectPlayAnimation(S.TombHeads[k], 0, NONE_ID, false);
        bsi->RegisterCountdownGameTimer(TIMER_HEAD_FIRST + k, 2.0f, NONE_ID);
    }
}
