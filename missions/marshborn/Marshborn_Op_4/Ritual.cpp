// Marshborn_Op_4: the ritual that drains the five captive drakes stage by
// stage on the host's script timer, its discovery, and its breaking.
#include <initializer_list>

#include "State.h"

namespace {

// Holds the addresses of the waypoint variables, not their values, so each read sees the ID that
// LookupWaypoints stored at run time.
const unsigned int* const kDrakeWaypoints[DRAKE_COUNT] = {&WP_FELL_DRAKE_01, &WP_FELL_DRAKE_02, &WP_FELL_DRAKE_03,
                                                          &WP_FELL_DRAKE_04, &WP_FELL_DRAKE_05};

// The message of each of stages 1 to 4.
constexpr unsigned int kStageMessages[RITUAL_STAGES - 1] = {2302, 2301, 2298, 2300};

// Starts the 300-second script timer and registers for its completion, which Event routes to
// RitualStageDue; it is called at the ritual's start and again after each of stages 1 to 4.
void StartStageTimer(BattleScriptInterface* bsi)
{
    bsi->TimerStartScriptTimer(300.0f, 2171, NONE_ID);
    bsi->RegisterScriptTimerCompleted(RITUAL_SCRIPT_TIMER);
}

void CreateRitualUnit(BattleScriptInterface* bsi, unsigned int slot, unsigned int type, unsigned int waypoint)
{
    // Every ritual unit belongs to player 4, the player whose wipe-out Event passes to
    // RitualBrokenStep.
    bsi->UnitCreate(type, 4, S.RitualUnits[slot], waypoint, false, true);
}

void FaceTomb(BattleScriptInterface* bsi, unsigned int slot)
{
    bsi->UnitFaceWaypoint(S.RitualUnits[slot], WP_RITUAL_UNIT_TOMB_FACE, false, false);
}

// The group of player 4: four units, and two more on normal and hard, each
// pair made before it turns to the tomb.
void CreateRitualGroup(BattleScriptInterface* bsi)
{
    CreateRitualUnit(bsi, 0, 203, WP_RITUAL_UNIT_01);
    CreateRitualUnit(bsi, 1, 207, WP_RITUAL_UNIT_02);
    CreateRitualUnit(bsi, 2, 206, WP_RITUAL_UNIT_03);
    CreateRitualUnit(bsi, 3, 203, WP_RITUAL_UNIT_04);
    FaceTomb(bsi, 2);
    FaceTomb(bsi, 3);
    // Slots 4 to 7 start as NONE_ID; normal fills 4 and 5 and hard fills 6 and 7, so on hard slots
    // 4 and 5 stay empty.
    for (unsigned int slot = 4; slot < RITUAL_SLOTS; ++slot)
        S.RitualUnits[slot] = NONE_ID;

    // Any other difficulty keeps four units at level 2; normal gives six at level 3 and hard six
    // at level 4.
    unsigned int level = 2;
    switch (S.Difficulty) {
    case DIFFICULTY_NORMAL:
        level = 3;
        CreateRitualUnit(bsi, 4, 206, WP_RITUAL_UNIT_05);
        CreateRitualUnit(bsi, 5, 207, WP_RITUAL_UNIT_06);
        FaceTomb(bsi, 4);
        FaceTomb(bsi, 5);
        break;
    case DIFFICULTY_HARD:
        level = 4;
        CreateRitualUnit(bsi, 6, 207, WP_RITUAL_UNIT_07);
        CreateRitualUnit(bsi, 7, 206, WP_RITUAL_UNIT_08);
        FaceTomb(bsi, 6);
        FaceTomb(bsi, 7);
        break;
    default:
        break;
    }
    // Empty slots are skipped, so only units that were made get the level.
    for (unsigned int unit : S.RitualUnits)
        if (unit != NONE_ID)
            bsi->UnitSetLevel(unit, level);
}

} // namespace

void StartRitual(BattleScriptInterface* bsi)
{
    for (unsigned int i = 0; i < DRAKE_COUNT; ++i)
        bsi->UnitCreate(84, 3, S.DrakeUnits[i], *kDrakeWaypoints[i], false, true);
    // Fog is revealed at one drake at a time: RitualStageStep hides it at the drake just drained
    // and reveals the next.
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_FELL_DRAKE_01, 20);
    // The drakes' facing waypoints are never looked up: an unset ID names
    // nothing, so the drakes are left facing as they were made.
    bsi->UnitPlayAnimation(S.DrakeUnits[0], 74, NONE_ID, true);
    // Only the first drake starts on animation 74; RitualStageStep moves 74 on to the next drake
    // after each stage.
    for (unsigned int i = 1; i < DRAKE_COUNT; ++i)
        bsi->UnitPlayAnimation(S.DrakeUnits[i], 73, NONE_ID, true);
    StartStageTimer(bsi);
    // Stage 0 means no stage has run yet; the count rises to RITUAL_STAGES as stages finish.
    S.RitualStage = 0;
}

void RitualStageDue(BattleScriptInterface* bsi)
{
    // A broken ritual runs no more stages, nor does a completed one.
    if (S.RitualStopped || S.RitualBroken || S.RitualStage >= RITUAL_STAGES)
        return;
    // The bonus objective fails the first time a stage comes due; clearing the flag keeps this to
    // once.
    if (S.BonusObjectivePending) {
        S.BonusObjectivePending = 0;
        bsi->MissionObjectiveMarkAsFailed(201, true);
    }
    // The next stage runs one second later: with RitualStage 2 this registers
    // TIMER_RITUAL_STAGE_3, which OnCountdownTimer turns into RitualStageStep(3).
    bsi->RegisterCountdownGameTimer(TIMER_RITUAL_STAGE_1 + S.RitualStage, 1.0f, NONE_ID);
}

void RitualStageStep(BattleScriptInterface* bsi, unsigned int stage)
{
    // A stage timer armed just before the ritual was broken, or one for a
    // stage that is not the next, does nothing.
    if (S.RitualBroken || S.RitualStopped || stage < 1 || stage > RITUAL_STAGES || S.RitualStage != stage - 1)
        return;
    // Stage s drains drake s - 1; stage 3, for example, hides the fog at kDrakeWaypoints[2] and
    // reveals it at kDrakeWaypoints[3].
    const unsigned int drake = stage - 1;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayDrakeStageCinematic(bsi, stage);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, *kDrakeWaypoints[drake], 20);
    if (stage < RITUAL_STAGES) {
        bsi->RevealFogOfWarToPlayerAtWaypoint(0, *kDrakeWaypoints[drake + 1], 20);
        bsi->CinematicFadeInAfterCinematic(1.0f, true);
        // RitualStage is raised only after the cinematic, so the guard above accepts exactly stage
        // RitualStage + 1.
        S.RitualStage += 1;
        bsi->UnitPlayAnimation(S.DrakeUnits[drake + 1], 74, NONE_ID, true);
        // Stages 1 to 4 each show kStageMessages[stage - 1]; stage 5 takes the path below and
        // shows none.
        bsi->AddGameMessageText(kStageMessages[drake], NONE_ID);
        StartStageTimer(bsi);
        return;
    }
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    // RitualStage reaches RITUAL_STAGES here, which blocks both RitualStageDue and
    // RitualBrokenStep; objective 94 fails, and RitualCompleted ends the battle as a loss 3
    // seconds later.
    S.RitualStage += 1;
    bsi->MissionObjectiveMarkAsFailed(94, true);
    bsi->RegisterCountdownGameTimer(TIMER_RITUAL_COMPLETE, 3.0f, NONE_ID);
}

void RitualCompleted(BattleScriptInterface* bsi)
{
    bsi->CinematicBeginSoftCinematicMode(true, true, false);
    bsi->DialoguePlayLine(10, 2020, true, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    bsi->CinematicEndSoftCinematicMode();
    EndBattle(bsi, false);
}

void RitualDiscovered(BattleScriptInterface* bsi)
{
    // The stage clock is paused while the group is made and the cinematic plays, and resumes after
    // them.
    bsi->TimerPauseScriptTimer(true, RITUAL_SCRIPT_TIMER);
    bsi->CinematicFadeOutBeforeCinematic(2.5f);
    CreateRitualGroup(bsi);
    PlayRitualCinematic(bsi);
    bsi->PlayerRevealLOSAtWaypoint(0, BLOOD_QUEEN_TOMB_AMBIENT, 15, true);
    bsi->CinematicFadeInAfterCinematic(2.5f, true);
    bsi->TimerPauseScriptTimer(false, RITUAL_SCRIPT_TIMER);
    // Killing every player 4 unit breaks the ritual through RitualBrokenStep.
    bsi->RegisterAllUnitsDead(4);
    bsi->MissionObjectiveEnable(202, NONE_ID, NONE_ID, true, false);
    // Objective 202 has 60 seconds: LeaderKilled completes it if the leader dies first, and
    // LeaderDeadline fails it otherwise.
    bsi->RegisterCountdownGameTimer(TIMER_LEADER_DEADLINE, 60.0f, NONE_ID);
    bsi->RegisterUnitKilled(S.RitualLeaderUnit);
}

void LeaderDeadline(BattleScriptInterface* bsi)
{
    // A dead leader means LeaderKilled has already run, so the deadline does nothing.
    if (!bsi->UnitIsUnitAlive(S.RitualLeaderUnit))
        return;
    bsi->MissionObjectiveMarkAsFailed(202, true);
    // Objective 202 stays failed: a later death of the leader is not its.
    S.RitualLeaderUnit = NONE_ID;
}

void LeaderKilled(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(202, true);
}

void ArmSpiritWaypoints(BattleScriptInterface* bsi)
{
    // Coming within 20 of any of the five spirit waypoints runs SpiritApproached through
    // OnPlayerNearWaypoint.
    for (unsigned int wp : {WP_TRAPPED_SPIRIT_01, WP_TRAPPED_SPIRIT_02, WP_TRAPPED_SPIRIT_03, WP_TRAPPED_SPIRIT_04,
                            WP_TRAPPED_SPIRIT_05})
        bsi->RegisterPlayerNearWaypoint(0, wp, 20);
}

void RitualBrokenStep(BattleScriptInterface* bsi)
{
    // Once the fifth stage has completed the battle is lost; the ritual can
    // no longer be broken.
    if (S.RitualBroken || S.RitualStage >= RITUAL_STAGES)
        return;
    // Stopping the script timer ends the stage clock, and setting RitualBroken below turns any
    // stage timer already registered into a no-op.
    bsi->TimerStopScriptTimer(RITUAL_SCRIPT_TIMER);
    // The land is cleansed 3 seconds later, and CleanseTaintedLand schedules RitualStoppedStep 2
    // seconds after that.
    bsi->RegisterCountdownGameTimer(TIMER_CLEANSE_LAND, 3.0f, NONE_ID);
    S.RitualBroken = 1;
    // If the spirits are already beaten the guardian gets dialogue state 3; otherwise, if the
    // guardian has been spoken to, the spirit waypoints are armed now; if neither, nothing more
    // happens here.
    if (S.SpiritsDefeated)
        bsi->UnitSetNPCDialogueState(S.TombGuardianUnit, 3);
    else if (S.GuardianTalked)
        ArmSpiritWaypoints(bsi);
}

void CleanseTaintedLand(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_RITUAL_STOPPED, 2.0f, NONE_ID);
    // Only decals 0, 3 and 5 of the tainted set fade, while every tainted shadow is killed.
    for (unsigned int i : {0u, 3u, 5u})
        bsi->DecalFadeDecal(S.TaintedDecals[i], 1.0f, 0.0f);
    for (unsigned int shadow : S.TaintedShadows)
        bsi->EffectKillEffect(shadow);
    RestoreGlade(bsi);
    EnableGladeEffects(bsi);
}

// Reverses LookupObjects: the glade decal and shadow go, and every plant, tree and mushroom fades
// from 1.0 to 0.0 over 3000 ms, the ninth plant included.
void RestoreGlade(BattleScriptInterface* bsi)
{
    bsi->DecalFadeDecal(S.GladeDecal, 1.0f, 0.0f);
    bsi->EffectKillEffect(S.GladeShadow);
    for (unsigned int plant : S.GladePlants)
        bsi->ObjectStartCrossFade(plant, 3000, 0.0f);
    for (unsigned int tree : S.GladeTrees)
        bsi->ObjectStartCrossFade(tree, 3000, 0.0f);
    for (unsigned int mushroom : S.GladeMushrooms)
        bsi->ObjectStartCrossFade(mushroom, 3000, 0.0f);
}

void EnableGladeEffects(BattleScriptInterface* bsi)
{
    // Turns on every glade effect that LookupObjects switched off.
    for (unsigned int effect : S.GladeEffects)
        bsi->EffectEnableEffect(effect, true);
}

void RitualStoppedStep(BattleScriptInterface* bsi)
{
    // Runs once, and only after the ritual has been broken.
    if (S.RitualStopped || !S.RitualBroken)
        return;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayRitualStoppedCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    bsi->MissionObjectiveMarkAsComplete(94, true);
    // RitualStopped is the third of the victory conditions that TryVictory checks.
    S.RitualStopped = 1;
    // Bonus 201 is completed only if no stage ever came due, since RitualStageDue clears the flag.
    if (S.BonusObjectivePending)
        bsi->MissionObjectiveMarkAsComplete(201, true);
    // The lore entry, the hint and unit type 235 for player 0 are all granted before the victory
    // check.
    bsi->AddLoreEntry(71, true);
    bsi->AddHint(80);
    bsi->EnableUnitType(0, 235, true);
    TryVictory(bsi);
}
