// Vanguard_Op_1: the cinematic launchers (fades around the hard cinematics),
// the soft cinematic that shows the forest ettins while play goes on, and the
// release of the two crate bugbears at the camp.
#include "L_String.h"
#include "State.h"

void WaitOutLine(BattleScriptInterface* bsi, unsigned int lengthMs, unsigned int waitedMs)
{
    // Only the part of the line still to come; never a negative (wrapped) wait.
    if (lengthMs > waitedMs)
        bsi->WaitSystemTime(static_cast<float>(lengthMs - waitedMs) / 1000.0f, false, 0);
}

void LaunchOpeningCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    OpeningCinematic(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
    bsi->GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0.0f);
    // Timers 22 and 23 have no reaction; they are armed all the same.
    bsi->RegisterCountdownGameTimer(TIMER_OPENING_SPARE_1, 30.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_OPENING_SPARE_2, 40.0f, NONE_ID);
    bsi->CinematicFadeInAfterCinematicWithoutWait(2.0f, false);
}

void LaunchFrostGiantCinematic(BattleScriptInterface* bsi)
{
    // The ettin soft cinematic may still be running when the player arrives.
    bsi->CinematicEndSoftCinematicMode();
    bsi->CinematicFadeOutBeforeCinematic(0.0f);
    FrostGiantCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(0.0f, true);
}

void LaunchCubeAttackCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    CubeAttackCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
}

void StartEttinSoftCinematic(BattleScriptInterface* bsi)
{
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_TRIGGER_ETTINS, 30);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_1, 30);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_2, 30);

    // Kept for timer 88, which puts the view back as it was.
    g_SavedFarClipPlane = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(100.0f);
    bsi->DisableFogOfWar(false);

    g_SceneSounds[0] = bsi->SoundPlaySound(1208, 0.2f, 1.0f, -1.0f, false);
    g_SceneSounds[1] = bsi->SoundPlaySound(1212, 0.2f, 4.0f, -1.0f, false);

    g_SavedClothEnabled = bsi->EnableCloth(false);
    g_SavedTerrainLodScale = bsi->SetHyperTerrainMaxDistanceROAMLevelsScale(0.0f, L_TERRAIN_LAYER_ABOVE_GROUND);

    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRIGGER_ETTINS, 30.0f, true, false, true);
    bsi->CameraFollowPath(L_String("CP_Game_to_Ettins"), 2.0f, 1);

    bsi->RegisterCountdownGameTimer(TIMER_ETTIN_SCENE_GAME_CAMERA, 7.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_ETTIN_SCENE_MOVE_1, 3.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_ETTIN_SCENE_MOVE_2, 8.0f, NONE_ID);

    // Both sounds start fading out at once.
    bsi->SoundStopSound(g_SceneSounds[0], 10.0f);
    bsi->SoundStopSound(g_SceneSounds[1], 15.0f);

    bsi->RegisterCountdownGameTimer(TIMER_ETTIN_SCENE_CAMERA_TO_GAME, 10.0f, NONE_ID);
    bsi->RegisterSoftCinematicDone(0);
    bsi->RegisterPlayerNearWaypoint(0, WP_ETTIN_STOP_1, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_ETTIN_STOP_2, 10);
}

namespace {

// One crate bugbear: made for player 1, held back until the crate drops.
void CreateCrateBugbear(BattleScriptInterface* bsi, unsigned int unitType, unsigned int waypoint, unsigned int& unit)
{
    bsi->UnitCreate(unitType, 1, unit, waypoint, false, true);
    bsi->UnitSetInvincible(unit, true);
    bsi->UnitSetCanAttack(unit, false);
    ++g_BugbearsCreated;
    BugbearOverride(bsi, unit);
}

} // namespace

void ReleaseCrateBugbears(BattleScriptInterface* bsi)
{
    CreateCrateBugbear(bsi, 80, WP_CRATE_BUGBEAR_1, g_CrateBugbear1);
    CreateCrateBugbear(bsi, 79, WP_CRATE_BUGBEAR_2, g_CrateBugbear2);
    BuildCrateBugbearStreams(bsi);

    bsi->RegisterUnitKilled(g_CrateBugbear1);
    bsi->RegisterUnitKilled(g_CrateBugbear2);
    bsi->RegisterUnitHasAttackOrder(g_CrateBugbear1, true);
    bsi->RegisterUnitHasAttackOrder(g_CrateBugbear2, true);

    bsi->UnitFollowScriptPath(g_CrateBugbear1, L_String("UP_CRATE_BUGBEAR_2"), 71, false, false, -1.0f);
    bsi->RegisterUnitFinishedScriptPath(g_CrateBugbear1);
    bsi->RegisterCountdownGameTimer(TIMER_CRATE_BUGBEAR_2_WALKS, 2.0f, NONE_ID);
}
