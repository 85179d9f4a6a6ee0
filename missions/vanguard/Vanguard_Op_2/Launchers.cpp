// Vanguard_Op_2: the cinematic launchers. Each fades out, prepares the
// world, runs its cinematic to the end, puts the world back, fades in and
// arms the timer that restores sound and pops the objectives. Also the two
// common timers and the camera names the cinematics fly along.
#include "State.h"

namespace {

// Gives each CameraName enumerator a fixed-string name and wraps each cinematic in the world
// changes around it. Camera looks up g_CameraNames by the enum value, so the strings here must
// stay in enumerator order. Every launcher except LaunchEnding ends in ArmRestore, which sets
// objectivesPopPending to 0. When TIMER_CINEMATIC_RESTORE fires 1.1 s later, CinematicTimer sees
// the flag differs from NONE_ID, pops the objectives screen, resets the flag and restores the
// saved sound levels. LaunchSpikeTrap enables objective 141 and registers the trap that
// TrapDisarmed later answers by completing that objective.
const char* const kCameraNames[CAMERA_NAME_COUNT] = {
    "CAM_ICE_CAVE_OPENING", "CAM_PATH_ICE_CAVE_1", "CAM_PATH_ICE_CAVE_2", "CWP_MISSION_START",
    "CWP_OPENING_OVERHEAD_SHOT", "CP_OPENING_ICEWALL_PATH", "CWP_OPENING_PARTY_SHOT", "CWP_OPENING_PARTY_SHOT_1",
    "CP_OPENING_FOLLOW_PATH", "CP_OPENING_CITY_SETUP", "CP_OPENING_CITY_SHOT", "CP_OPENING_ENDING_SHOT",
    "CWP_CUT_TO_SEER", "CWP_CITY_SETUP_SHOT", "CWP_CITY_SETUP_SHOT_1", "CINE_FIXED_HORNED_DEVIL_OPENING",
    "CINE_FIXED_PENTAGRAM_SHOT", "CAM_PATH_HORNED_DEVIL_CLOSE_UP", "CWP_ZOMBIE_SMASH", "CP_REVEAL_DEMON",
    "CWP_SECRET_DOOR", "CWP_SECRET_DOOR_ZOOM", "CP_SECRET_DOOR", "CAM_FIXED_OVERWORLD_ENTRANCE",
    "CAM_PATH_OVERWORLD_ENTRANCE", "CAM_PATH_OVERWORLD_ENTRANCE_ZOOM", "CAM_FIXED_EPISODE_2_START",
    "CP_SURFACE_VALE", "CP_SURFACE_VALE_ZOOM_OUT", "CWP_LIZARD_TEMPLE_START", "CWP_LIZARD_TEMPLE_SHOT_1",
    "CWP_LIZARD_TEMPLE_SHOT_2", "CWP_LIZARD_TEMPLE_SHOT_3", "CWP_LIZARD_TEMPLE_SHOT_4", "CP_LIZARD_TEMPLE_OPENING",
    "CP_LIZARD_TEMPLE_FINAL", "CP_LIZARD_TEMPLE_SHOT_1", "CP_LIZARD_TEMPLE_SHOT_2", "CP_LIZARD_TEMPLE_SHOT_3",
    "CP_LIZARD_TEMPLE_SHOT_4", "CWP_TRAP_SPIKE", "CP_SPIKE_TRAP", "CP_SPIKE_TRAP_2", "CWP_CATAYRID_COLUMN",
    "CINE_FIXED_ENDING", "CWP_FIXED_ENDING_ZOOM", "CAM_PATH_ENDING", "CAM_DIRT_CAVE_END", "CWP_DIRT_CAVE",
    "CWP_DIRT_CAVE_ZOOM",
};

// Built when the library is loaded, destroyed when it is unloaded.
struct CameraNames {
    // One fixed string per enumerator, filled in by the constructor, so Camera can return a
    // reference that stays valid for as long as g_CameraNames exists.
    L_FixedString<255> names[CAMERA_NAME_COUNT];
    CameraNames()
    {
        for (unsigned int i = 0; i < CAMERA_NAME_COUNT; ++i)
            names[i].Format("%s", kCameraNames[i]);
    }
};
const CameraNames g_CameraNames;

// After every cinematic but the ending: pop the objectives and restore the
// sound levels a little later.
void ArmRestore(BattleScriptInterface* bsi)
{
    // A value of 0 rather than NONE_ID marks a pop as due. CinematicTimer puts NONE_ID back after
    // popping, so any later firing of the restore timer restores sound without popping the screen
    // again.
    objectivesPopPending = 0;
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
}

} // namespace

// There is no bounds check, so name must be below CAMERA_NAME_COUNT.
const L_String& Camera(CameraName name)
{
    return g_CameraNames.names[name];
}

void LaunchOpening(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->HideMinimap(L_TERRAIN_LAYER_ABOVE_GROUND);
    OpeningCinematic(bsi);
    ArmRestore(bsi); // timer 3 fades in
}

void LaunchPentagram(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    // Units are hidden and the view is switched below ground before the lights are saved. The save
    // therefore captures the layer the cinematic plays on, and LoadLightSettings restores exactly
    // that layer.
    bsi->UnitHideAll(true, 0, false);
    bsi->SetTerrainLayerToBelowGround();
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SaveLightSettings(layer);
    PentagramCinematic(bsi);
    bsi->LoadLightSettings(layer);
    bsi->UnitHideAll(false, 0, false);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_HORNED_DEVIL_SPAWN_DEST, 15);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_HORNED_DEVIL_FACING, 15);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    ArmRestore(bsi);
}

void LaunchVale(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(0.0f);
    bsi->UnitHideAll(true, 0, false);
    ValeCinematic(bsi);
    bsi->UnitHideAll(false, 0, false);
    // The camera moves while the screen is still dark, so play resumes at
    // WP_CAMERA_FOCUS_AFTER_VALE without a visible jump.
    bsi->GameCameraMoveToWaypoint(WP_CAMERA_FOCUS_AFTER_VALE);
    bsi->CinematicFadeInAfterCinematic(1.0f, false);
    ArmRestore(bsi);
}

void LaunchLizardTemple(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.5f);
    bsi->MusicPlayMusic(24, 1, 1.0f, 2.0f, false, 80.0f);
    bsi->UnitHideAll(true, 0, false);
    bsi->UnitHideAll(true, 1, false);
    // Events are paused so no mission trigger fires during the cinematic. They are unpaused only
    // after the units of both players 0 and 1 are shown again.
    bsi->PauseAllEvents();
    LizardTempleCinematic(bsi);
    bsi->GameCameraMoveToWaypoint(WP_LORE_GUARDS_SPAWN_2);
    bsi->UnitHideAll(false, 0, false);
    bsi->UnitHideAll(false, 1, false);
    bsi->UnpauseAllEvents();
    bsi->CinematicFadeInAfterCinematic(1.0f, false);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_LORE_GUARDS_SPAWN_2, 15);
    ArmRestore(bsi);
}

void LaunchSpikeTrap(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.5f);
    bsi->PauseAllEvents();
    SpikeTrapCinematic(bsi);
    bsi->UnitHideAll(false, 0, false);
    bsi->UnpauseAllEvents();
    bsi->CinematicFadeInAfterCinematic(1.0f, false);
    ArmRestore(bsi);
    bsi->SoundPlaySoundAtWaypoint(2472, WP_LORE_GUARDS_SPAWN_2, -1.0f, 0.0f, -1.0f, false);
    bsi->MissionObjectiveEnable(141, NONE_ID, NONE_ID, true, false);
    bsi->AddLoreEntry(53, false);
    // TrapDisarmed answers the disarm event registered here by completing objective 141, which was
    // enabled just above.
    bsi->RegisterTrapDisarmed(bsi->GetTrapID(Name("Wall Crusher - Spikes 12343")));
}

void LaunchSecretLibrary(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->BuildingEnableGlobalBuildingDamage(true);
    bsi->UnitHideAll(true, 0, false);
    SecretLibraryCinematic(bsi);
    bsi->UnitHideAll(false, 0, false);
    bsi->GameCameraScrollToUnit(crazyWizard, 0.0f);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_SECRET_LIBRARY, 50);
    ArmRestore(bsi);
}

void LaunchStoneColumn(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_SKELETON_ARCHER_SMASH, 30.0f);
    StoneColumnCinematic(bsi);
    // The column's triggers are registered only after the cinematic has run, so neither reaching
    // WP_COLUMN_TRIGGER nor killing column1 can fire during it.
    bsi->RegisterPlayerNearWaypoint(0, WP_COLUMN_TRIGGER, 10);
    bsi->RegisterUnitKilled(column1);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    ArmRestore(bsi);
}

void LaunchEnding(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitHideAll(true, 0, false);
    EndingCinematic(bsi);
    bsi->GameCameraMoveToWaypoint(WP_CAMERA_FOCUS_AFTER_VALE);
    // Unlike the other launchers, this one neither fades in nor calls ArmRestore, so no objectives
    // pop and no sound restore follow the ending.
    bsi->UnitHideAll(false, 0, false);
}

bool CinematicTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    // Returns true only for its two timers and false otherwise, so the caller can offer the timer
    // to other handlers.
    if (timer == TIMER_CINEMATIC_RESTORE) {
        if (objectivesPopPending != NONE_ID) {
            bsi->PopObjectivesScreen();
            objectivesPopPending = NONE_ID;
        }
        bsi->CinematicRestoreSound(soundLevel1, soundLevel2, soundLevel3, soundLevel4, 3.0f);
        return true;
    }
    if (timer == TIMER_AFTER_LOAD) {
        bsi->MusicStopMusic(1.0f);
        bsi->MusicClearPlaylist();
        // After a load the playlist is rebuilt from scratch: stop over 1 s, clear, set the list,
        // start, then set theme 1 to 0.9.
        bsi->MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
        bsi->MusicStartMusic();
        bsi->MusicSetThemeVolume(1, 0.9f);
        return true;
    }
    return false;
}

void TrapDisarmed(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(141, true);
    bsi->AddHint(116);
}
