// Marshborn_Op_2: the jumping vampires, the swarm, and the stasis device
// that releases two hidden creatures to computer player 1.
#include "State.h"

namespace {

// Applies override set 54, 404 or 55 according to `Difficulty`, the same three values
// SetupSpawnOverrides uses for its first group of spawn points.
void VampireOverride(BattleScriptInterface* bsi, unsigned int unit)
{
    OverrideByDifficulty(bsi, unit, 54, 404, 55);
}

// A creature of type 102 dropping in (animation state 22).
void DropIn(BattleScriptInterface* bsi, unsigned int& unit, unsigned int wp)
{
    // The new ID is written back through `unit`. A caller that passes a field of `S` keeps it for
    // saving, while RunSwarmTimer passes a local and drops it.
    bsi->UnitCreateWithStateAnimStateAndScale(102, 2, unit, wp, 22, Scale(1.5f), false, true);
    VampireOverride(bsi, unit);
}

} // namespace

// Picks the drop by `S.VampireDropStage`. Each case fills its own `JumpingVampires` slot, which
// the save writes as a counted array.
void DropJumpingVampire(BattleScriptInterface* bsi)
{
    switch (S.VampireDropStage) {
    case 0:
        DropIn(bsi, S.JumpingVampires[0], WP_JUMPING_VAMPIRES_SPAWN_1);
        bsi->UnitSetObjectDrop(S.JumpingVampires[0], 5);
        // The next drop is chained by timer: drop 2 comes two seconds later, and drop 2 in turn
        // schedules drop 3 three seconds after that.
        bsi->RegisterCountdownGameTimer(TIMER_VAMPIRE_DROP_2, 2.0f, NONE_ID);
        S.VampireDropStage = NONE_ID;
        break;
    case 1:
        DropIn(bsi, S.JumpingVampires[1], WP_JUMPING_VAMPIRES_SPAWN_2);
        bsi->RegisterCountdownGameTimer(TIMER_VAMPIRE_DROP_3, 3.0f, NONE_ID);
        break;
    case 2: DropIn(bsi, S.JumpingVampires[2], WP_JUMPING_VAMPIRES_SPAWN_3); break;
    default: break;
    }
}

void StartVampireSwarm(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_SWARM_1, 0.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_SWARM_2, 1.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_SWARM_3, 2.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_STASIS_LOW_OPEN, 6.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_STASIS_HIGH_OPEN, 10.5f, NONE_ID);
}

// Each half opens, reveals its creature after 0.25 s, and hands it to player 1 2.5 s after that;
// it closes 3.333 s after opening. For the low half opened at 6.5 s, that is a reveal at 6.75 s,
// joining at 9.25 s and closing at about 9.83 s.
void RunSwarmTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    // Swarm units are never stored, so no save holds them.
    unsigned int swarm = NONE_ID; // not kept
    switch (timer) {
    case TIMER_SWARM_1: DropIn(bsi, swarm, WP_VAMPIRE_SWARM_SPAWN_1); break;
    case TIMER_SWARM_2: DropIn(bsi, swarm, WP_VAMPIRE_SWARM_SPAWN_2); break;
    case TIMER_SWARM_3: DropIn(bsi, swarm, WP_VAMPIRE_SWARM_SPAWN_3); break;
    case TIMER_STASIS_LOW_OPEN:
        bsi->ObjectPlayAnimation(S.StasisCenter, 72, NONE_ID, false);
        bsi->RegisterCountdownGameTimer(TIMER_STASIS_LOW_REVEAL, 0.25f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_STASIS_LOW_CLOSE, 3.333f, NONE_ID);
        break;
    case TIMER_STASIS_LOW_REVEAL:
        bsi->UnitHide(S.StasisLow, false, false);
        bsi->UnitPlayAnimationOnce(S.StasisLow, 9, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_STASIS_LOW_JOINS, 2.5f, NONE_ID);
        break;
    case TIMER_STASIS_LOW_JOINS: bsi->UnitChangePlayer(S.StasisLow, 1); break;
    case TIMER_STASIS_LOW_CLOSE: bsi->ObjectPlayAnimation(S.StasisCenter, 73, NONE_ID, false); break;
    case TIMER_STASIS_HIGH_OPEN:
        bsi->ObjectPlayAnimation(S.StasisCenter, 74, NONE_ID, false);
        bsi->RegisterCountdownGameTimer(TIMER_STASIS_HIGH_REVEAL, 0.25f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_STASIS_HIGH_CLOSE, 3.333f, NONE_ID);
        break;
    case TIMER_STASIS_HIGH_REVEAL:
        bsi->UnitHide(S.StasisHigh, false, false);
        bsi->UnitPlayAnimationOnce(S.StasisHigh, 10, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_STASIS_HIGH_JOINS, 2.5f, NONE_ID);
        break;
    case TIMER_STASIS_HIGH_JOINS: bsi->UnitChangePlayer(S.StasisHigh, 1); break;
    case TIMER_STASIS_HIGH_CLOSE: bsi->ObjectPlayAnimation(S.StasisCenter, 75, NONE_ID, false); break;
    default: break;
    }
}

// Both creatures exist from the start so that their IDs sit in `S` for saving. They must be
// created before being faced or hidden, since those calls need the IDs.
void SetupStasisCreatures(BattleScriptInterface* bsi)
{
    bsi->UnitCreateWithScale(102, 3, S.StasisLow, WP_STASIS_LOW_LAND, Scale(1.5f), false, true);
    bsi->UnitCreateWithScale(102, 3, S.StasisHigh, WP_STASIS_HIGH_LAND, Scale(1.5f), false, true);
    VampireOverride(bsi, S.StasisLow);
    VampireOverride(bsi, S.StasisHigh);
    bsi->UnitFaceWaypoint(S.StasisLow, WP_STASIS_LOW_FACE, false, false);
    bsi->UnitFaceWaypoint(S.StasisHigh, WP_STASIS_HIGH_FACE, false, false);
    bsi->UnitHide(S.StasisLow, true, false);
    bsi->UnitHide(S.StasisHigh, true, false);
}
