// Marshborn_Op_2: three minotaurs dragging corpses, the necromancer who
// summons undead at the end of his monologue, and four undead minotaurs.
#include "State.h"

namespace {

void MinotaurOverride(BattleScriptInterface* bsi, unsigned int unit)
{
    OverrideByDifficulty(bsi, unit, 50, 406, 51);
}

// The state starts at NONE_ID, which UpdateMinotaur ignores until a report sets a real state. Only
// the second minotaur guards the lost item.
void SetupMinotaur(BattleScriptInterface* bsi, unsigned int& minotaur, unsigned int& state, u8& done,
                   unsigned int spawn, unsigned int drop, bool guardsItem)
{
    state = NONE_ID;
    bsi->UnitCreate(21, 2, minotaur, spawn, false, true);
    if (guardsItem)
        bsi->UnitGuardWaypoint(minotaur, WP_LOST_DUERGAR_ITEM, true, false);
    bsi->UnitSetObjectDrop(minotaur, drop);
    done = 0;
    MinotaurOverride(bsi, minotaur);
}

// One minotaur's reaction to the state its last report set.
void UpdateMinotaur(BattleScriptInterface* bsi, unsigned int m, unsigned int state, u8& done, const char* path,
                    unsigned int pathEnd, unsigned int arrivalRadius, unsigned int animation)
{
    // Once state 2 or 3 has run, done is set and every later report is ignored.
    if (done)
        return;
    switch (state) {
    // State 0 sends the minotaur along the named script path and arms its arrival within
    // arrivalRadius of pathEnd.
    case 0:
        bsi->UnitFollowScriptPath(m, Name(path), 71, false, false, -1.0f);
        bsi->RegisterUnitNearWaypoint(m, pathEnd, arrivalRadius);
        break;
    // State 1 turns non-interaction on and off within the same call, plays animation 72 once, then
    // waits for the given animation to complete. Minotaur 3 passes NONE_ID for that animation.
    case 1:
        bsi->UnitSetNonInteractable(m, true);
        bsi->UnitSetNonInteractable(m, false);
        bsi->UnitPlayAnimationOnce(m, 72, NONE_ID);
        bsi->RegisterAnimationComplete(m, animation);
        break;
    // State 2 moves the minotaur to player 2 and sends it at player 0.
    case 2:
        bsi->UnitChangePlayer(m, 2);
        bsi->UnitAttackPlayerUnit(m, 0, false);
        done = 1;
        break;
    // State 3 also changes the player, but the minotaur guards its path end instead of attacking.
    case 3:
        bsi->UnitSetNonInteractable(m, true);
        bsi->UnitSetNonInteractable(m, false);
        bsi->UnitPlayAnimationOnce(m, 72, NONE_ID);
        bsi->UnitChangePlayer(m, 2);
        bsi->UnitGuardWaypoint(m, pathEnd, false, false);
        done = 1;
        break;
    default: break;
    }
}

void UndeadOverride(BattleScriptInterface* bsi, unsigned int unit)
{
    OverrideByDifficulty(bsi, unit, 52, 407, 53);
}

} // namespace

void SetupMinotaur1(BattleScriptInterface* bsi)
{
    SetupMinotaur(bsi, S.Minotaur1, S.Minotaur1State, S.Minotaur1Done, WP_MINOTAUR_DRAGGING_BODY_SPAWN_1, 29, false);
}

void SetupMinotaur2(BattleScriptInterface* bsi)
{
    SetupMinotaur(bsi, S.Minotaur2, S.Minotaur2State, S.Minotaur2Done, WP_MINOTAUR_DRAGGING_BODY_SPAWN_2, 96, true);
}

void SetupMinotaur3(BattleScriptInterface* bsi)
{
    SetupMinotaur(bsi, S.Minotaur3, S.Minotaur3State, S.Minotaur3Done, WP_MINOTAUR_DRAGGING_BODY_SPAWN_3, 58, false);
}

// Only minotaurs 1 and 3 have an update wrapper here.
void UpdateMinotaur1(BattleScriptInterface* bsi)
{
    UpdateMinotaur(bsi, S.Minotaur1, S.Minotaur1State, S.Minotaur1Done, "UP_MIN_1", WP_MINOTAUR_1_PATH_END, 3, 18);
}

void UpdateMinotaur3(BattleScriptInterface* bsi)
{
    UpdateMinotaur(bsi, S.Minotaur3, S.Minotaur3State, S.Minotaur3Done, "UP_MIN_3",
                   WP_MINOTAUR_CORPSE_DRAGGING_DESTINATION, 5, NONE_ID);
}

void SetupNecromancer(BattleScriptInterface* bsi)
{
    S.NecromancerDead = 0;
    S.NecromancerState = 0;
    bsi->UnitCreateWithScale(86, 8, S.Necromancer, WP_NECROMANCER_SPAWN, Scale(2.0f), false, true);
    bsi->RegisterPlayerNearWaypoint(0, WP_NECROMANCER_SPAWN, 20);

    static const char* const first[3] = {"Spawn Point 14076", "Spawn Point 14077", "Spawn Point 14078"};
    static const char* const second[3] = {"Spawn Point 14084", "Spawn Point 14085", "Spawn Point 14086"};
    // On easy, the first trio of spawn points gets set 56 and the second trio is disabled. Normal
    // and hard give both trios one set (408 or 57) and the necromancer 12 or 65. Any other
    // difficulty sets only the necromancer's 12.
    switch (Difficulty) {
    case DIFFICULTY_EASY:
        bsi->UnitSetOverrideParameters(S.Necromancer, 64);
        for (const char* spawn : first)
            bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(spawn), 56);
        for (const char* spawn : second)
            bsi->UnitSpawnEnable(Name(spawn), false);
        break;
    case DIFFICULTY_NORMAL:
    case DIFFICULTY_HARD: {
        const unsigned int set = Difficulty == DIFFICULTY_HARD ? 57 : 408;
        bsi->UnitSetOverrideParameters(S.Necromancer, Difficulty == DIFFICULTY_HARD ? 65 : 12);
        for (const char* spawn : first)
            bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(spawn), set);
        for (const char* spawn : second)
            bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(spawn), set);
        break;
    }
    default: bsi->UnitSetOverrideParameters(S.Necromancer, 12); break;
    }
    bsi->UnitSetObjectDrop(S.Necromancer, 27);
}

void SetupUndeadMinotaurs(BattleScriptInterface* bsi)
{
    S.UndeadMinotaurKilled = NONE_ID;
    // Four undead minotaurs share the two spawn waypoints, two at each. Only the first two are
    // kill-registered in RegisterTriggers.
    bsi->UnitCreate(32, 2, S.UndeadMinotaur1, WP_UNDEAD_MINOTAUR_SPAWN_1, false, true);
    bsi->UnitCreate(32, 2, S.UndeadMinotaur2, WP_UNDEAD_MINOTAUR_SPAWN_2, false, true);
    bsi->UnitCreate(32, 2, S.UndeadMinotaur3, WP_UNDEAD_MINOTAUR_SPAWN_1, false, true);
    bsi->UnitCreate(32, 2, S.UndeadMinotaur4, WP_UNDEAD_MINOTAUR_SPAWN_2, false, true);
    UndeadOverride(bsi, S.UndeadMinotaur1);
    UndeadOverride(bsi, S.UndeadMinotaur2);
    UndeadOverride(bsi, S.UndeadMinotaur3);
    UndeadOverride(bsi, S.UndeadMinotaur4);
}

// Tag 80, the monologue's second line: four undead rise; not kept.
void SummonUndead(BattleScriptInterface* bsi)
{
    for (unsigned int wp : {WP_NECROMANCER_SUMMON_1, WP_NECROMANCER_SUMMON_2, WP_NECROMANCER_SUMMON_3,
                            WP_NECROMANCER_SUMMON_4}) {
        // Each summoned id lives in a local that is then dropped, so these undead cannot be
        // referred to later.
        unsigned int summoned = NONE_ID;
        bsi->UnitCreate(32, 2, summoned, wp, false, true);
    }
}

// Timer 3.
void GiveNecromancerObjective(BattleScriptInterface* bsi)
{
    // The objective is pinned to player 0 at the necromancer's spawn.
    bsi->MissionObjectiveEnable(107, bsi->GetPlayer(0), WP_NECROMANCER_SPAWN, true, false);
    S.NecromancerObjectiveGiven = 1;
    bsi->AddLoreEntry(56, true);
    bsi->AddHint(119);
    bsi->AddHint(121);
}

void HandleNecromancerDeath(BattleScriptInterface* bsi)
{
    S.NecromancerDead = 1;
    // A death before timer 3 only sets NecromancerDead, and objective 107 is not marked here in
    // that case.
    if (S.NecromancerObjectiveGiven)
        bsi->MissionObjectiveMarkAsComplete(107, true);
}
