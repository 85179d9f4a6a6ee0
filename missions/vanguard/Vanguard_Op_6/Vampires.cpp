// Vanguard_Op_6: the vampire ambushes on the way to the compound and the
// falling vampires of the sarcophagi.
#include "L_Vector.h"
#include "State.h"

namespace {

// Creates a type-102 unit at 1.5 scale in anim state 22 for `player`. The new ID is written into
// `id` (often a State field), and the same value is returned; every caller here ignores the
// return.
unsigned int CreateVampire(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int player, unsigned int& id)
{
    L_Vector scale;
    scale.x = 1.5f;
    scale.y = 1.5f;
    scale.z = 1.5f;
    bsi->UnitCreateWithStateAnimStateAndScale(102, player, id, waypoint, 22, scale, false, true);
    return id;
}

void SetVampireParameters(BattleScriptInterface* bsi, unsigned int vampire)
{
    // Picks override 470, 471 or 472 by difficulty.
    SetOverrideByDifficulty(bsi, State.Difficulty, vampire, 470, 471, 472);
}

// A vampire of player 2 at `waypoint` guarding the sarcophagi's trigger.
void CreateGuardingVampire(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int& id)
{
    CreateVampire(bsi, waypoint, 2, id);
    bsi->UnitGuardWaypoint(id, WP(WP_VAMPIRE_EVENT_2_TRIGGER), true, false);
    SetVampireParameters(bsi, id);
}

} // namespace

// The only player-8 vampire here. Its ID is stored and its death is armed.
void SpawnVampSpawn2(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    CreateVampire(bsi, WP(WP_VAMP_SPAWN_2), 8, s.VampSpawn2Unit);
    SetVampireParameters(bsi, s.VampSpawn2Unit);
    bsi->RegisterUnitKilled(s.VampSpawn2Unit);
}

void SpawnVampSpawn3(BattleScriptInterface* bsi)
{
    // This vampire is kept in a local, so no death report is armed for it. Two after it,
    // TIMER_VAMPIRE_FOLLOWUP runs OnVampireFollowup for the fourth spawn.
    unsigned int vampire = NONE_ID;
    CreateVampire(bsi, WP(WP_VAMP_SPAWN_3), 2, vampire);
    SetVampireParameters(bsi, vampire);
    bsi->RegisterCountdownGameTimer(TIMER_VAMPIRE_FOLLOWUP, 2, NONE_ID);
}

void OnVampireFollowup(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    CreateVampire(bsi, WP(WP_VAMP_SPAWN_4), 2, s.VampSpawn4Unit);
    SetVampireParameters(bsi, s.VampSpawn4Unit);
    bsi->RegisterUnitKilled(s.VampSpawn4Unit);
}

// Three reports. Nearing the trigger spawns one guard at the first drop point, sets both drop
// timers (2 and 6), opens the sarcophagi, and gives the two pre-placed exploding vampires to
// player 2 as interactable guards. Timer 1 adds an untracked guard at the third point. Timer 2
// adds another there and keeps it in FallingVampireUnit. Every other report is ignored.
void OnFallingVampiresEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2)
{
    MissionState& s = State;
    if (code == BSE_PLAYER_NEAR_WAYPOINT && a2 == WP(WP_VAMPIRE_EVENT_2_TRIGGER)) {
        unsigned int first = NONE_ID;
        CreateGuardingVampire(bsi, WP(WP_FALLING_VAMPIRES_1), first);
        bsi->RegisterCountdownGameTimer(TIMER_FALLING_VAMPIRE_1, 2, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_FALLING_VAMPIRE_2, 6, NONE_ID);
        for (unsigned int sarcophagus : s.SarcophagusObjects)
            bsi->ObjectPlayAnimation(sarcophagus, 0, NONE_ID, false);
        for (unsigned int vampire : s.ExplodingVampireUnits)
            bsi->UnitPlayAnimationOnce(vampire, 84, NONE_ID);
        for (unsigned int vampire : s.ExplodingVampireUnits)
            bsi->UnitChangePlayer(vampire, 2);
        for (unsigned int vampire : s.ExplodingVampireUnits)
            bsi->UnitSetNonInteractable(vampire, false);
        for (unsigned int vampire : s.ExplodingVampireUnits)
            bsi->UnitGuardWaypoint(vampire, WP(WP_VAMPIRE_EVENT_2_TRIGGER), true, false);
    } else if (code == BSE_COUNTDOWN_TIMER_EXPIRED && a1 == TIMER_FALLING_VAMPIRE_1) {
        unsigned int vampire = NONE_ID;
        CreateGuardingVampire(bsi, WP(WP_FALLING_VAMPIRES_3), vampire);
    } else if (code == BSE_COUNTDOWN_TIMER_EXPIRED && a1 == TIMER_FALLING_VAMPIRE_2) {
        CreateGuardingVampire(bsi, WP(WP_FALLING_VAMPIRES_3), s.FallingVampireUnit);
    }
}
