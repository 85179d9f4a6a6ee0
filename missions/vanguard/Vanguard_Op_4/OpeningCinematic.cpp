// Vanguard_Op_4: the opening. The party arrives at the nexus, the lady is
// revealed among her soldiers, the seer explains, a ranger reports and the
// party leaves for the citadel.
#include "Cinematics.h"

// Waits only the part of a line that is still playing after waitedMs have already passed. For
// example, a 4200 ms line with 1000 ms waited gives 3.2 s. The check matters because the values
// are unsigned: a line no longer than waitedMs would otherwise wrap to a huge wait, so it gets no
// wait at all.
void WaitOutLine(BattleScriptInterface* bsi, unsigned int lengthMs, unsigned int waitedMs)
{
    if (lengthMs > waitedMs)
        WaitSystem(bsi, static_cast<float>(lengthMs - waitedMs) / 1000.0f);
}

void OpeningCinematic(BattleScriptInterface* bsi)
{
    // Hero handles are copied into locals named by their role in the scene, and every later call
    // uses these locals.
    const unsigned int seer = g_IntroHero1;
    const unsigned int knight = g_IntroHero2;
    const unsigned int warrior = g_IntroHero3;
    const unsigned int lady = g_IntroHero4;
    const unsigned int paladin = g_StartPaladins[0];
    const unsigned int ranger = g_StartRangers[0];
    const unsigned int artificer = g_StartArtificer;

    // Preparation.
    bsi->DialogueLoadActor(10);
    bsi->DialogueLoadActor(23);
    bsi->GameCameraMoveToWaypoint(WP_CINE_INTRO_MARRYN_SPAWN);
    // The three looping ambiences are kept in g_CinematicSounds so the end of the function can
    // stop them. Sound 207 at the waypoint is not kept, so it is not stopped here.
    g_CinematicSounds[0] = bsi->SoundPlaySound(1224, 0.3f, 1.0f, -1.0f, false);
    g_CinematicSounds[1] = bsi->SoundPlaySound(1239, 0.45f, 1.0f, -1.0f, false);
    g_CinematicSounds[2] = bsi->SoundPlaySound(1241, 0.2f, 1.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(207, WP_CINE_INTRO_MARRYN_TARGET, 0.18f, 0.0f, -1.0f, false);
    // The far clip plane is saved before it is narrowed to 200, and it is put back just before
    // CinematicEnd.
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(200.0f);
    bsi->CameraEnableDistanceFog(false);
    CinematicFog(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    // The path lasts the first line plus 2 s, so the shot covers the 1.5 s pauses around that line
    // and does not end while the seer is still speaking.
    bsi->CameraFollowPath(Name("CINE_INTRO_PART1_NEXUS"), LineSeconds(bsi, 10, 1300) + 2.0f);
    bsi->SoundSetMasterSystemVolume(g_MasterVolume);
    Wait(bsi, 0.5f);
    bsi->CinematicBegin(0.1f, true);

    // 1-6: the arrival.
    Walk(bsi, seer, WP_CINE_INTRO_SEER_TARGET);
    Walk(bsi, knight, WP_CINE_INTRO_BASTION_TARGET);
    Walk(bsi, warrior, WP_CINE_INTRO_KAEL_TARGET);
    Walk(bsi, artificer, WP_CINE_INTRO_ARTIFICER_1_TARGET);
    Walk(bsi, ranger, WP_CINE_INTRO_RANGER_1_TARGET);
    Walk(bsi, paladin, WP_CINE_INTRO_PALADIN_1_TARGET);
    Walk(bsi, lady, WP_CINE_INTRO_MARRYN_TARGET);
    bsi->MusicPlayMusic(13, 1, 1.0f, 0.0f, false, 0.0f);
    Wait(bsi, 1.5f);
    Line(bsi, 10, 1300, true, 0, NONE_ID, NONE_ID, NONE_ID);
    Wait(bsi, 1.5f);
    bsi->UnitSetWaypoint(lady, bsi->GetMapWaypointID(Name("WP_INTRO_MARRYN_SOLDIER")));
    bsi->UnitFaceWaypoint(lady, WP_CHAMELEON_WARPARTY_TARGET, false, false);
    Wait(bsi, 0.5f);
    // The warrior, seer and knight are moved and turned between this fade to black and the fade
    // back below, so the jump to the reveal positions happens off screen.
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    WaitSystem(bsi, 1.1f);
    bsi->UnitSetWaypoint(warrior, bsi->GetMapWaypointID(Name("WP_INTRO_MARRYN_REVEAL_KAEL_LOC")));
    bsi->UnitFaceUnit(warrior, lady, false, true);
    bsi->UnitSetWaypoint(seer, bsi->GetMapWaypointID(Name("WP_INTRO_MARRYN_REVEAL_SEER_LOC")));
    bsi->UnitFaceUnit(seer, lady, true, true);
    bsi->UnitSetWaypoint(knight, bsi->GetMapWaypointID(Name("WP_INTRO_MARRYN_REVEAL_BASTION_LOC")));
    bsi->UnitFaceUnit(knight, lady, true, true);
    bsi->UnitFaceUnit(paladin, lady, true, true);
    bsi->UnitFaceUnit(ranger, lady, true, true);
    bsi->UnitFaceUnit(artificer, lady, true, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_INTRO_MARRYN_KNEEL"), 0.0f, true, true);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 0.75f);
    Wait(bsi, 0.5f);

    // 7-11: the reveal and the explanation.
    bsi->CameraFollowPath(Name("CP_INTRO_MARRYN_SOLDIER"), LineSeconds(bsi, 20, 1300) + 1.0f);
    Wait(bsi, 1.0f);
    Say(bsi, 20, 1300, true, 600, lady, 2);
    bsi->UnitPlayAnimationOnce(warrior, 30, 2);
    Wait(bsi, 0.25f);
    // This length is read once and used twice: once as the camera path duration and once to pace
    // the waits below.
    const float explanation = LineSeconds(bsi, 11, 1300);
    bsi->CameraFollowPath(Name("CP_INTRO_SEER_EXPLAINATION"), explanation);
    Say(bsi, 11, 1300, false, 0, seer, 1);
    WaitSystem(bsi, 1.5f);
    WaitSystem(bsi, 2.0f);
    bsi->UnitPlayAnimationOnce(seer, 76, 0);
    // 1.5 s and 2.0 s have already been waited, so only the rest of the line is waited here. For
    // example, a 5.2 s explanation waits another 1.7 s, while a line of 3.5 s or less waits
    // nothing more.
    if (explanation > 3.5f)
        WaitSystem(bsi, explanation - 3.5f);
    Wait(bsi, 0.4f);
    bsi->CameraMoveToCamWaypoint(Name("CWP_INTRO_MARRYN_BLESS"), 0.0f, true, true);
    Wait(bsi, 0.5f);
    bsi->UnitFaceUnit(warrior, lady, true, true);
    Say(bsi, 20, 1305, true, 0, lady, 8);
    bsi->CameraFollowPath(Name("CP_INTRO_SWITCH_BASTION"));
    Wait(bsi, 0.25f);
    Say(bsi, 14, 1300, true, 500, knight, 0);
    bsi->CameraFollowUnit(lady, 4.0f);
    bsi->UnitMoveWaypoint(lady, WP_CINE_INTRO_LIZARD_SKELETON, true, true, false, true);
    Say(bsi, 20, 1310, true, 250, lady, 3);

    // 12-18: the ranger's report and the departure.
    const unsigned int reconSpawn = bsi->GetMapWaypointID(Name("WP_INTRO_RANGER_RECON_SPAWN"));
    unsigned int firstRanger = NONE_ID;
    unsigned int secondRanger = NONE_ID;
    bsi->UnitCreate(146, 5, firstRanger, reconSpawn, false, true);
    bsi->UnitCreate(146, 5, secondRanger, reconSpawn, false, true);
    Walk(bsi, firstRanger, WP_INTRO_MARRYN_DEPARTURE);
    // The 0.2 s pause staggers the two rangers so they do not walk in step from the same spot.
    Wait(bsi, 0.2f);
    Walk(bsi, secondRanger, WP_INTRO_MARRYN_DEPARTURE);
    bsi->CameraMoveToCamWaypoint(Name("CWP_INTRO_MARRYN_HIDING_SOMETHING"), 0.75f, true, true);
    Say(bsi, 11, 1305, true, 0, seer, 5);
    bsi->UnitFaceWaypoint(lady, WP_INTRO_MARRYN_DEPARTURE, true, false);
    bsi->UnitPlayAnimationOnce(firstRanger, 76, NONE_ID);
    Wait(bsi, 0.2f);
    Say(bsi, 23, 1300, true, 300, secondRanger, 1);
    Say(bsi, 20, 1315, true, 0, lady, 3);
    bsi->CameraMoveToCamWaypoint(Name("CWP_INTRO_KAEL_CRACK"), 0.75f, true, true);
    Wait(bsi, 0.35f);
    // Say returns the line length in milliseconds. One second passes, the lady turns, and
    // WaitOutLine waits the rest. For example, 3500 ms leaves 2.5 s.
    const unsigned int crackMs = Say(bsi, 19, 1300, false, 0, warrior, 9);
    WaitSystem(bsi, 1.0f);
    bsi->UnitFaceUnit(lady, warrior, true, true);
    WaitOutLine(bsi, crackMs, 1000);
    Wait(bsi, 0.5f);
    Say(bsi, 14, 1305, true, 0, knight, 1);
    bsi->MusicSetMusicPlayList(false, 13, 3, 2, 9, 17, 19, 21, NONE_ID, NONE_ID, NONE_ID);
    Walk(bsi, artificer, WP_CINE_INTRO_ARTIFICER_1_TARGET_PART2);
    bsi->UnitFaceUnit(lady, artificer, true, true);
    Line(bsi, 13, 1300, true, 250, artificer, NONE_ID, NONE_ID);
    // The end shot spans both of the lady's closing lines together, since they are spoken back to
    // back.
    bsi->CameraFollowPath(Name("CP_INTRO_END_SHOT"), LineSeconds(bsi, 20, 1320) + LineSeconds(bsi, 20, 1321));
    Say(bsi, 20, 1320, true, 200, lady, 3);
    Say(bsi, 20, 1321, true, 750, lady, 0);

    // The end.
    for (unsigned int i = 0; i < 3; ++i)
        bsi->SoundStopSound(g_CinematicSounds[i], 1.0f);
    bsi->CameraSetFarClipPlane(farClip);
    bsi->CinematicEnd(1.0f, true);
    bsi->UnitDelete(firstRanger);
    bsi->UnitDelete(secondRanger);
}
