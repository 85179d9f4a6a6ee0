// Vanguard_Op_6: the opening cinematic: the seal below ground, then the
// player's heroes and army above ground while hero 182 speaks.
#include "Cinematics.h"

using namespace cinematic;

void PlayOpeningCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    PrepareSound(bsi);
    bsi->MusicPlayMusic(3, 2, 0.95f, 0.0f, false, 0.0f);
    bsi->MusicLockTheme();
    // The four ambient handles and CompoundSound are kept in State, so the close can stop them and
    // a saved game keeps them.
    s.AmbientSound1 = bsi->SoundPlaySound(1225, 0.7f, 1.0f, -1.0f, false);
    s.CompoundSound = bsi->SoundPlaySoundAtWaypoint(160, WP(WP_DUSKBORN_COMPOUND), 1.0f, 1.0f, -1.0f, false);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToBelowGround();
    // The camera is placed instantly (0 s) before CinematicBegin, then moved again over 4 s once
    // the cinematic is on.
    bsi->CameraMoveToCamWaypoint(Name("CWP_OROBUS_SEAL"), 0.0f, true, true);

    // The seal figure and its four guards.
    unsigned int figure = NONE_ID;
    // The figure and its guards are temporary and are all deleted after shot 1, while the screen
    // is faded.
    bsi->UnitCreate(211, 5, figure, WP(WP_INTRO_OROBUS_SPAWN), false, true);
    bsi->UnitFaceWaypoint(figure, WP(WP_DUSKBORN_FORCE_VAMPIRIC_TEMPLAR_2), false, false);
    bsi->UnitAttachSpellType(figure, 370);
    unsigned int guards[4] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    const unsigned int guardTypes[4] = {207, 206, 202, 202};
    const unsigned int guardSpots[4] = {WP(WP_INTRO_SEAL_DUSKBORN_1), WP(WP_INTRO_SEAL_DUSKBORN_2),
                                        WP(WP_INTRO_SEAL_DUSKBORN_3), WP(WP_INTRO_SEAL_DUSKBORN_4)};
    for (unsigned int i = 0; i < 4; ++i) {
        bsi->UnitCreate(guardTypes[i], 5, guards[i], guardSpots[i], false, true);
        bsi->UnitFaceUnit(guards[i], figure, false, false);
    }

    // Shot 1, the seal.
    bsi->CinematicBegin(1.0f, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_OROBUS_SEAL"), 4.0f, true, true);
    bsi->UnitPlayAnimationOnce(figure, 85, NONE_ID);
    PlayLine(bsi, 10, 1500, true, 0, NONE_ID, NONE_ID, NONE_ID);
    // Everything between this fade (last argument 1) and the one opening shot 2 (last argument 0)
    // happens while the screen is faded: the seal units are deleted, the terrain is switched, and
    // the heroes and soldiers are created.
    bsi->FadeScreen(0, 0, 0, 1, 1.0f);
    Wait(bsi, 1.5f);
    bsi->UnitDelete(figure);
    for (unsigned int guard : guards)
        bsi->UnitDelete(guard);

    // Above ground: the heroes and the army.
    unsigned int heroes[4] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID}; // 182, 246, 247, 185
    bsi->UnitCreate(182, 0, heroes[0], WP(CWP_INTRO_MARRYN), false, true);
    bsi->UnitCreate(246, 0, heroes[1], WP(CWP_INTRO_AMATHOR), false, true);
    bsi->UnitCreate(247, 0, heroes[2], WP(CWP_INTRO_BASTION), false, true);
    bsi->UnitCreate(185, 0, heroes[3], WP(CWP_INTRO_KAEL), false, true);
    bsi->UnitFaceWaypoint(heroes[0], WP(WP_LEADERS_START), false, false);
    for (unsigned int i = 1; i < 4; ++i)
        bsi->UnitFaceUnit(heroes[i], heroes[0], false, true);
    bsi->UnitHideAll(true, 5, false);
    bsi->SetTerrainLayerToAboveGround();
    s.AmbientSound2 = bsi->SoundPlaySound(274, 0.4f, 1.0f, -1.0f, false);
    s.AmbientSound3 = bsi->SoundPlaySound(1219, 0.3f, 1.0f, -1.0f, false);
    s.AmbientSound4 = bsi->SoundPlaySound(91, 0.5f, 1.0f, -1.0f, false);
    // All 18 slots start as NONE_ID, so any slot CreateSoldiers does not fill still holds NONE_ID
    // when the clean-up deletes each one.
    unsigned int soldiers[18];
    for (unsigned int& soldier : soldiers)
        soldier = NONE_ID;
    CreateSoldiers(bsi, "WP_INTRO_CINE_SPAWN_", "WP_INTRO_CINE_SPAWN_FACING", soldiers);

    // Shot 2, the army.
    bsi->CameraMoveToCamWaypoint(Name("CAM_FIXED_MISSION_START"), 0.0f, true, true);
    bsi->FadeScreen(0, 0, 0, 0, 1.0f);
    Wait(bsi, 0.75f);
    const float asked1505 = bsi->DialogueGetDialogueLineLengthInSeconds(10, 1505);
    const unsigned int played1505 = PlayLine(bsi, 10, 1505, false, 0, NONE_ID, NONE_ID, NONE_ID);
    Wait(bsi, 0.75f);
    // played1505 is in thousandths of a second, as the /1000 shows. With 4750, the camera follows
    // its path over asked1505 s and RealWait pauses (4750 - 750) / 1000 = 4.0 s; the 750 already
    // passed in the Wait just above. A value of 750 or less skips the block, which also keeps the
    // unsigned subtraction from wrapping.
    if (played1505 > 750) {
        bsi->CameraFollowPath(Name("CINE_PATH_MISSION_START_ALT"), asked1505);
        RealWait(bsi, static_cast<float>(played1505 - 750u) / 1000.0f);
    }
    Wait(bsi, 0.6f);

    // Shot 3, the speech of hero 182.
    bsi->CameraMoveToCamWaypoint(Name("CWP_MARRYN_SPEECH"), 0.0f, true, true);
    Wait(bsi, 0.5f);
    const float length1415 = bsi->DialogueGetDialogueLineLengthInSeconds(20, 1415);
    PlayLine(bsi, 20, 1415, false, 0, heroes[0], 76, 9);
    RealWait(bsi, 1.0f);
    // For a 6 s line, the camera moves over 4 s and RealWait pauses 5 s. With the 1 s pause just
    // before, that covers the whole line.
    if (length1415 > 1.0f) {
        bsi->CameraMoveToCamWaypoint(Name("CWP_MARRYN_SPEECH_2"), length1415 - 2.0f, true, true);
        RealWait(bsi, length1415 - 1.0f);
    }
    Wait(bsi, 0.25f);
    bsi->CameraFollowPath(Name("CP_MARRYN_SPEECH_ZOOM"));
    const float length1420 = bsi->DialogueGetDialogueLineLengthInSeconds(20, 1420);
    PlayLine(bsi, 20, 1420, false, 0, heroes[0], 76, 4);
    // The two pauses add up to the line's length. For a 10 s line, 7.2 s pass, then animation 76
    // starts, then 2.8 s pass, so the animation begins 2.8 s before the line ends.
    RealWait(bsi, length1420 - 2.8f);
    bsi->UnitPlayAnimationOnce(heroes[0], 76, 0);
    RealWait(bsi, 2.8f);
    bsi->UnitChangePlayer(heroes[0], 4);
    Wait(bsi, 0.25f);

    // Shot 4, the close.
    bsi->CameraMoveToCamWaypoint(Name("CWP_INTRO_END"), 3.0f, true, true);
    bsi->UnitCelebrateVictoryAll(0);
    PlayLine(bsi, 24, 1400, true, 500, NONE_ID, NONE_ID, NONE_ID);
    // Only the four ambient sounds fade out over 1 s; CompoundSound keeps playing into the
    // mission.
    for (unsigned int sound : {s.AmbientSound1, s.AmbientSound2, s.AmbientSound3, s.AmbientSound4})
        bsi->SoundStopSound(sound, 1.0f);
    bsi->MusicSetVolume(0.65f, 2.0f);
    bsi->CinematicEnd(1.0f, true);

    // Clean-up.
    for (unsigned int hero : heroes)
        bsi->UnitDelete(hero);
    for (unsigned int soldier : soldiers)
        bsi->UnitDelete(soldier);
    bsi->UnitHideAll(false, 5, false);
    bsi->MusicSetMusicPlayList(false, 3, 2, 0, 14, 4, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
}
