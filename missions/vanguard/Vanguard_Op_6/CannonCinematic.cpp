// Vanguard_Op_6: the cannon cinematic: the compound's shield falls and the
// fortress starts to fight.
#include "Cinematics.h"

using namespace cinematic;

// Plays the scene in order through blocking waits on game time, and keeps the two fortress sound
// handles in the shared State.
void PlayCannonCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const unsigned int compound = WP(WP_DUSKBORN_COMPOUND);
    // Uses the four sound levels stored in State.CinematicSoundLevels.
    PrepareSound(bsi);
    bsi->CameraEnable();
    bsi->CameraMoveToCamWaypoint(Name("CWP_CAMERA_ACTIVATE_START"), 0.0f, true, true);
    bsi->MusicPlayMusic(4, 2, 1.0f, 2.0f, false, 82.0f);
    bsi->MusicLockTheme();
    bsi->CinematicBegin(1.0f, true);
    bsi->CameraFollowPath(Name("CP_CANNON_ACTIVATE"), 10.0f);
    bsi->ObjectPlayAnimation(s.CompoundShieldObject, 19, NONE_ID, false);
    bsi->SoundPlaySound(221, -1.0f, 0.0f, -1.0f, false);
    s.FortressSound1 = bsi->SoundPlaySoundAtWaypoint(632, compound, 0.68f, 3.0f, -1.0f, false);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1260, -1.0f, 0.0f, -1.0f, false);
    s.FortressSound2 = bsi->SoundPlaySoundAtWaypoint(2016, compound, -1.0f, 0.0f, -1.0f, false);
    Wait(bsi, 3.03f);
    bsi->SoundStopSound(s.CompoundSound, 4.0f);
    bsi->SoundPlaySoundAtWaypoint(2337, compound, 0.7f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2600, compound, 1.0f, 0.0f, -1.0f, false);
    // The fort's attacking is switched off before its shield dies and stays off until the
    // cinematic has ended, so the building does not fight during the scene.
    bsi->BuildingSetCanAttackOverride(s.FortBuilding, false);
    bsi->ObjectKillObject(s.CompoundShieldObject, false);
    bsi->BuildingPlayAnimation(s.FortBuilding, 1, 0, false, false);
    Wait(bsi, 3.03f);
    // With the wait above, 3.03 + 5.0 = 8.03 seconds of game time pass before the cinematic
    // closes.
    Wait(bsi, 5.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->MusicSetVolume(0.75f, 4.0f);
    bsi->MusicSetMusicPlayList(false, 4, 5, 6, 3, 2, 0, 14, NONE_ID, NONE_ID, NONE_ID);
    // Attacking is restored only now, after the cinematic ends.
    bsi->BuildingSetCanAttackOverride(s.FortBuilding, true);
}
