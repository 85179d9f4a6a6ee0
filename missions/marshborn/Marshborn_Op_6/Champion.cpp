// Marshborn_Op_6: the opening's wrapper, the champion and its return, and
// the ambient fall of crystals.
#include "State.h"

namespace {

// Accepts only types 231 through 234, the same four that DaisFor maps to a dais; 0 and every other
// value are rejected.
bool IsChampionType(unsigned int type)
{
    return type >= 231 && type <= 234;
}

} // namespace

// Units are hidden for the whole scene and shown again before the fade-in, which does not wait;
// TIMER_CINEMATIC_RESTORE then fires 1.1 s later.
void RunOpeningCinematic(BattleScriptInterface* bsi)
{
    bsi->UnitHideAll(true, 0, false);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayOpeningCinematic(bsi);
    bsi->UnitHideAll(false, 0, false);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
    bsi->ResetShroud();
    if (bsi->CinematicIsCinematicBeingSkipped())
        bsi->ZerthFallEnableZerthReplenish(false); // timer 3 turns it on again
    ObjectivesScreenPending = 0;
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
}

void CreateChampion(BattleScriptInterface* bsi)
{
    bsi->SelectChampion(0);
    // ChampionType is stored even when the type is rejected below, and HandleChampionEvent reads
    // it later.
    ChampionType = bsi->PlayerGetSelectedChampionType(0);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    // Only a type that passes IsChampionType is created, with 0 as the second argument, at the
    // intro camera waypoint.
    if (IsChampionType(type)) {
        bsi->UnitCreate(type, 0, S.ChampionUnit, WP_INTRO_GAME_CAMERA, false, true);
        bsi->GameCameraMoveToWaypoint(WP_INTRO_GAME_CAMERA);
    }
    bsi->RegisterUnitKilled(S.ChampionUnit);
    bsi->MissionObjectiveEnable(84, bsi->GetPlayer(0), WP_FINALBATTLE_TRIGGER, true, false);
    bsi->MissionObjectiveEnable(87, bsi->GetPlayer(0), WP_GATES_KEEPER, false, false);
    S.GateObjectiveDone = 0;
    bsi->PlayerRevealLOSAtWaypoint(0, WP_NEXUS, 10, true);
}

// The champion's return is a loop. Its death starts a 10 s TIMER_CHAMPION_RETURN. That timer's
// expiry registers a count watch with ChampionType. The count event then finds the unit again and
// re-registers its death, so the loop can run any number of times.
void HandleChampionEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    if (code == BSE_UNIT_KILLED && Is(a1, S.ChampionUnit)) {
        bsi->RegisterCountdownGameTimer(TIMER_CHAMPION_RETURN, 10.0f, NONE_ID);
    } else if (code == BSE_COUNTDOWN_TIMER_EXPIRED && a1 == TIMER_CHAMPION_RETURN) {
        bsi->RegisterNumUnitsOnSide(0, 1, ChampionType, BSE_OPERATOR_EQUAL, static_cast<int>(ChampionType));
    } else if (code == BSE_NUM_UNITS_ON_SIDE && ChampionType != 0 && a2 == ChampionType) {
        // Reached only when ChampionType is non-zero, so an unset type cannot match an event whose
        // a2 is 0. The found unit is written back into S.ChampionUnit before its death watch is
        // registered again.
        bsi->UnitGetFirstUnitOfType(0, bsi->PlayerGetSelectedChampionType(0), S.ChampionUnit);
        bsi->RegisterUnitKilled(S.ChampionUnit);
        // The returned unit is watched at WP_TOMB_TRIGGER, radius 3, only once S.TombReady is set.
        if (S.TombReady)
            bsi->RegisterUnitNearWaypoint(S.ChampionUnit, WP_TOMB_TRIGGER, 3);
    }
}

void StartAmbience(BattleScriptInterface* bsi)
{
    bsi->ZerthFallSetAmbientSize(0.0f, 1.0f);
    bsi->ZerthFallSetAmbientAngle(90.0f, 45.0f, 11.25f);
    bsi->ZerthFallSetAmbientLaunchInterval(15000, 30000);
    bsi->ZerthFallSetAmbientEnabled(true, true);
    // The first ambient sound comes 30 ± 15 s after start, so between 15 and 45 s; a Range result
    // of -6 gives 24 s.
    bsi->RegisterCountdownGameTimer(TIMER_AMBIENCE, 30.0f + MissionRandom.Range(-15.0f, 15.0f), NONE_ID);
}

// Each TIMER_AMBIENCE expiry re-arms itself, plays sound 1167 at a random volume and arms a 4 s
// second timer. That second timer stops the 1167 handle kept in S.AmbientSound and plays 116 at
// the same volume, kept in S.AmbientVolume.
void HandleAmbienceTimer(BattleScriptInterface* bsi, BSEvent code, unsigned int a1)
{
    if (code != BSE_COUNTDOWN_TIMER_EXPIRED)
        return;
    if (a1 == TIMER_AMBIENCE) {
        // Returning here skips the re-registration below, so no later TIMER_AMBIENCE fires.
        if (bsi->GetVisibleTerrainLayer() != 0)
            return; // below ground: the ambience ends for the battle
        bsi->RegisterCountdownGameTimer(TIMER_AMBIENCE, 30.0f + MissionRandom.Range(-15.0f, 15.0f), NONE_ID);
        S.AmbientVolume = MissionRandom.Range(0.2f, 1.0f);
        S.AmbientSound = bsi->SoundPlaySound(1167, S.AmbientVolume, 0.0f, -1.0f, false);
        bsi->RegisterCountdownGameTimer(TIMER_AMBIENCE_SECOND_SOUND, 4.0f, NONE_ID);
    } else if (a1 == TIMER_AMBIENCE_SECOND_SOUND) {
        bsi->SoundStopSound(S.AmbientSound, 0.0f);
        bsi->SoundPlaySound(116, S.AmbientVolume, 0.0f, -1.0f, false);
    }
}
