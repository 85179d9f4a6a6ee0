// Vanguard_Op_3: the cinematic launchers. Each fades out, runs its scene
// inside the current Event call, fades back in and arms the timer that
// restores the sound levels the scene saved. The opening's launcher also
// puts the captive in her cage with two guards beside it.
#include "State.h"

namespace {

void RestoreSoundLater(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_CINEMATIC_RESTORE, 1.1f);
}

void Cage(BattleScriptInterface* bsi)
{
    bsi->GameCameraMoveToWaypoint(WP_GAME_CAMERA);

    bsi->UnitCreate(137, 3, captive, WP_MARRYN_CAGE, false, true);
    bsi->UnitFaceWaypoint(captive, WP_PRISON_GATE, false, false);
    bsi->UnitPlayAnimationLooped(captive, 4, NONE_ID);
    bsi->UnitSetInvincible(captive, true);

    bsi->UnitCreate(224, 1, cageGuards[0], WP_OPEN_CIN_LIZARD_4, false, true);
    bsi->UnitSetObjectDrop(cageGuards[0], 99);
    bsi->UnitStandGuard(cageGuards[0], false, false);
    bsi->UnitCreate(224, 1, cageGuards[1], WP_OPEN_CIN_LIZARD_5, false, true);
    bsi->UnitStandGuard(cageGuards[1], false, false);
    bsi->RegisterUnitKilled(cageGuards[0]);
    bsi->RegisterUnitKilled(cageGuards[1]);

    bsi->UnitHideAll(false, 3, false);
    ArmTimer(bsi, TIMER_WIZARD_GREETING, 1.5f);
}

// A scene between the usual fade-out and fade-in.
void LaunchFaded(BattleScriptInterface* bsi, void (*scene)(BattleScriptInterface*))
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    scene(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    RestoreSoundLater(bsi);
}

} // namespace

void LaunchOpeningCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitHideAll(true, 3, false);
    OpeningCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
    RestoreSoundLater(bsi);
    Cage(bsi);
}

void LaunchMedusaDefeatCinematic(BattleScriptInterface* bsi)
{
    LaunchFaded(bsi, MedusaDefeatCinematic);
}

void LaunchArchonCinematic(BattleScriptInterface* bsi)
{
    LaunchFaded(bsi, ArchonCinematic);
}

void LaunchPaladinCinematic(BattleScriptInterface* bsi)
{
    LaunchFaded(bsi, PaladinCinematic);
}

void LaunchEndingCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitHideAll(true, 0, false);
    EndingCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    RestoreSoundLater(bsi);
}
