// Marshborn_Op_6: the opening cinematic, one straight-line call with game-
// and system-time waits inside; only its ending differs when skipped.
#include "L_Color.h"
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Looks a waypoint up by its map name. The id starts as NONE_ID, so if GetMapWaypointID does not
// write it, the caller gets NONE_ID back.
unsigned int Wp(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = NONE_ID;
    bsi->GetMapWaypointID(L_String(name), id);
    return id;
}

// Fire-and-forget: the handle SoundPlaySound returns is dropped, so nothing played through this
// helper can be stopped later with SoundStopSound. Sounds the cinematic must fade or stop are
// started with direct calls, and their handles are kept in sounds[].
void Sound(BattleScriptInterface* bsi, unsigned int sound, float volume, float fade = 0.0f)
{
    bsi->SoundPlaySound(sound, volume, fade, -1.0f, false);
}

// Works like Sound but places the sound at a waypoint; its handle is dropped as well.
void SoundAt(BattleScriptInterface* bsi, unsigned int sound, unsigned int waypoint, float volume, float fade = 0.0f)
{
    bsi->SoundPlaySoundAtWaypoint(sound, waypoint, volume, fade, -1.0f, false);
}

// Plays one dialogue line with the last three arguments fixed. Speaker, animation and number
// default to NONE_ID for lines that have no speaking unit.
void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait, unsigned int delayMs,
          unsigned int speaker = NONE_ID, unsigned int animation = NONE_ID, unsigned int number = NONE_ID)
{
    bsi->DialoguePlayLine(actor, line, wait, delayMs, speaker, animation, number, true, NONE_ID, true);
}

// Moves the camera to a named camera waypoint over the given seconds. The script passes 0.0f where
// the camera should jump, and longer times for zooms and moves.
void Cam(BattleScriptInterface* bsi, const char* camWaypoint, float seconds)
{
    bsi->CameraMoveToCamWaypoint(L_String(camWaypoint), seconds, true, true);
}

} // namespace

// The steps run in order inside this one call, separated by WaitGameTime and WaitSystemTime. The
// handles kept in S (IntroUnits, IntroFigure, CinematicSounds) are the ones Fields in SaveLoad
// writes to a save. Guards, scene units, crystals and the great effect live only in locals.
void PlayOpeningCinematic(BattleScriptInterface* bsi)
{
    unsigned int* const sounds = S.CinematicSounds; // numbered 1 to 8: sounds[n - 1]
    // Five hero slots. Indexes 0 to 4 follow the spawn order below, and approach[] at step 22 uses
    // the same order.
    unsigned int* const heroes = S.IntroUnits;
    // Zero-initialised, and each Launch writes into crystals[n]. Crystals 1 to 12 are deleted at
    // step 21. Crystals 0 and 13 to 16 are deleted only on the skip path at the end.
    unsigned int crystals[17] = {};  // 1 to 16; 0 is the great crystal
    // Both guards are created at step 2 and deleted at step 50.
    unsigned int guards[2] = {NONE_ID, NONE_ID};
    // Filled at step 41 and deleted at step 50.
    unsigned int scene[5] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    // Filled by EffectPlayWayPoint at step 24 and killed only on the skip path.
    unsigned int greatEffect = NONE_ID;
    // Every crystal falls with 0.0f and 90.0f fixed, and the three varying arguments are passed
    // straight through. The lambda captures by reference, so the crystal handle lands in the local
    // array.
    auto Launch = [&](unsigned int n, unsigned int waypoint, float a, float b, float c) {
        bsi->ZerthFallLaunchZerth(crystals[n], waypoint, 0.0f, a, 90.0f, b, c);
    };

    // 1
    KeptSound.Keep(bsi);
    const unsigned int dest = Wp(bsi, "WP_NEW_INTRO_DEST");
    bsi->UnitCreate(259, 0, heroes[0], WP_INTRO_WOWEN_SPAWN, false, true);
    bsi->UnitCreate(186, 0, heroes[1], WP_INTRO_BLACKCLAW_SPAWN, false, true);
    bsi->UnitCreate(249, 0, heroes[2], WP_INTRO_REDFANG_SPAWN, false, true);
    bsi->UnitCreate(183, 0, heroes[3], WP_INTRO_SILVERBLADE_SPAWN, false, true);
    bsi->UnitCreate(4, 0, heroes[4], WP_INTRO_DARROC_SPAWN, false, true);
    // All five heroes head for the same destination while the opening path plays.
    for (unsigned int k = 0; k < 5; ++k)
        bsi->UnitMoveWaypoint(heroes[k], dest, true, false, false, true);
    const unsigned int zerth7 = Wp(bsi, "WP_INTRO_ZERTH_7");
    const unsigned int zerth8 = Wp(bsi, "WP_INTRO_ZERTH_8");
    const unsigned int zerth9 = Wp(bsi, "WP_INTRO_ZERTH_9");
    const unsigned int figureSpawn = Wp(bsi, "WP_INTRO_OROBUS_SPAWN");
    const unsigned int guardSpawn1 = Wp(bsi, "WP_INTRO_DREAD_SPAWN_1");
    const unsigned int guardSpawn2 = Wp(bsi, "WP_INTRO_DREAD_SPAWN_2");
    // The far clip changes with the shot: 150 here, 300 for the city sweep at step 11, 125 at step
    // 32 and 250 for the last city shots at step 46.
    bsi->CameraSetFarClipPlane(150.0f);
    bsi->EnableWaterRipples(false);
    bsi->CameraEnable();
    bsi->CameraFollowPath(L_String("CP_NEW_INTRO"), 10.0f);
    // These seven handles are kept because later steps stop them: 1 to 3 fade out at step 21, 0 to
    // 4 at step 23, and all seven at step 50. Slots 3, 0, 4 and 2 are refilled at steps 25, 32 and
    // 43, so the stops at step 50 reach the newest sounds.
    sounds[0] = bsi->SoundPlaySound(441, 0.4f, 1.0f, -1.0f, false);
    sounds[4] = bsi->SoundPlaySound(439, 0.55f, 1.0f, -1.0f, false);
    sounds[1] = bsi->SoundPlaySound(1166, 0.4f, 0.0f, -1.0f, false);
    sounds[2] = bsi->SoundPlaySound(2007, 1.0f, 14.0f, -1.0f, false);
    sounds[3] = bsi->SoundPlaySound(1, 0.7f, 0.0f, -1.0f, false);
    sounds[5] = bsi->SoundPlaySoundAtWaypoint(160, WP_INTRO_OROBUS_SHADOW_SPAWN, 0.8f, 0.0f, -1.0f, false);
    sounds[6] = bsi->SoundPlaySoundAtWaypoint(552, WP_INTRO_OROBUS_SHADOW_SPAWN, 0.5f, 0.0f, -1.0f, false);
    bsi->MusicPlayMusic(18, 1, 1.0f, 0.0f, false, 0.0f);
    // Paired with CinematicEnd at step 50.
    bsi->CinematicBegin(1.0f, true);
    // The figure's handle goes into S.IntroFigure, so it is part of the saved state until it is
    // deleted at step 50.
    bsi->UnitCreateWithScale(211, 0, S.IntroFigure, figureSpawn, L_Vector(1.25f, 1.25f, 1.25f), false, true);
    bsi->UnitFaceWaypoint(S.IntroFigure, WP_DARK_SPIRE_NE_ABOVE, true, false);
    bsi->WaitGameTime(4.0f);
    // 2
    bsi->UnitCreate(202, 0, guards[0], guardSpawn1, false, true);
    bsi->UnitFaceWaypoint(guards[0], WP_DARK_SPIRE_NE_ABOVE, true, false);
    bsi->UnitCreate(202, 0, guards[1], guardSpawn2, false, true);
    bsi->UnitFaceWaypoint(guards[1], WP_DARK_SPIRE_NE_ABOVE, true, false);
    Sound(bsi, 1255, 0.4f);
    SoundAt(bsi, 2009, WP_INTRO_OROBUS_SHADOW_SPAWN, -1.0f);
    // Fades to black over 1.0 s and then waits 1.1 s, so the fade has had its full second before
    // the camera jumps at step 3 and fades back in.
    bsi->FadeScreen(L_Color(0, 0, 0, 1), 1.0f);
    bsi->WaitGameTime(1.1f);
    // 3
    Cam(bsi, "CWP_OROBUS_INTRO", 0.0f);
    bsi->FadeScreen(L_Color(0, 0, 0, 0), 1.0f);
    Sound(bsi, 1223, 1.0f);
    bsi->WaitGameTime(1.75f);
    // 4
    Cam(bsi, "CWP_OROBUS_INTRO_ZOOM", 3.5f);
    bsi->WaitGameTime(0.5f);
    // 5
    Sound(bsi, 82, -1.0f);
    Sound(bsi, 2461, 1.0f);
    Sound(bsi, 2094, 0.4f);
    SoundAt(bsi, 1424, WP_FINALBATTLE_OROBUS, 1.0f);
    bsi->UnitPlayAnimationOnce(S.IntroFigure, 71, 0);
    bsi->SoundPlaySpeechFXEvent(6, 211, true, 0.7f);
    Sound(bsi, 83, -1.0f);
    Sound(bsi, 1380, -1.0f);
    bsi->WaitGameTime(2.5f);
    // 6
    Sound(bsi, 1381, -1.0f);
    SoundAt(bsi, 1167, WP_GUARD_PHANTASM_C_PATH_4, 0.3f);
    Launch(1, WP_GUARD_PHANTASM_C_PATH_4, 1.0f, 20.0f, 11.25f);
    bsi->WaitGameTime(0.25f);
    // 7
    SoundAt(bsi, 1167, WP_DISTRICT_MARSH_SPY_3, 0.7f);
    Launch(2, WP_DISTRICT_MARSH_SPY_3, 1.0f, 15.0f, 11.25f);
    bsi->WaitGameTime(0.5f);
    // 8
    Sound(bsi, 1380, 1.0f);
    SoundAt(bsi, 1168, WP_GUARD_PHANTASM_B_PATH_1, 0.6f);
    Launch(3, WP_GUARD_PHANTASM_B_PATH_1, 0.85f, 25.0f, 11.25f);
    // This fade to black runs under the far-clip change and camera jump at step 11, and step 13
    // fades back in.
    bsi->FadeScreen(L_Color(0, 0, 0, 1), 1.0f);
    bsi->WaitGameTime(0.5f);
    // 9
    SoundAt(bsi, 1167, WP_GUARD_PHANTASM_B_SPAWN, 0.8f);
    Launch(4, WP_GUARD_PHANTASM_B_SPAWN, 1.0f, 10.0f, 11.25f);
    bsi->WaitGameTime(0.1f);
    // 10
    Sound(bsi, 1381, -1.0f);
    SoundAt(bsi, 1167, WP_GUARD_PHANTASM_B_PATH_6, 0.6f);
    Launch(5, WP_GUARD_PHANTASM_B_PATH_6, 1.0f, 10.0f, 11.25f);
    bsi->WaitGameTime(0.15f);
    // 11
    bsi->CameraSetFarClipPlane(300.0f);
    Cam(bsi, "CWP_CITY_SWEEP", 0.0f);
    SoundAt(bsi, 1168, WP_GUARD_PHANTASM_B_PATH_5, 0.3f);
    Launch(6, WP_GUARD_PHANTASM_B_PATH_5, 1.0f, 20.0f, 11.25f);
    bsi->WaitGameTime(0.25f);
    // 12
    Sound(bsi, 64, 0.5f);
    SoundAt(bsi, 1167, WP_DARK_SPIRE_SW_ABOVE_RALLY_3, 0.4f);
    Launch(7, WP_DARK_SPIRE_SW_ABOVE_RALLY_3, 1.0f, 15.0f, 11.25f);
    bsi->WaitGameTime(0.25f);
    // 13
    Sound(bsi, 1380, 1.0f);
    bsi->FadeScreen(L_Color(0, 0, 0, 0), 1.0f);
    bsi->WaitGameTime(1.0f);
    // 14, 15
    Launch(8, WP_GUARD_PHANTASM_B_SPAWN, 0.75f, 17.0f, 11.25f);
    bsi->WaitGameTime(0.25f);
    Launch(9, WP_DARK_SPIRE_SW_ABOVE_RALLY_1, 0.85f, 25.0f, 11.25f);
    bsi->WaitGameTime(0.25f);
    // 16
    bsi->CameraFollowPath(L_String("CP_CITY_SWEEP"));
    bsi->WaitGameTime(0.75f);
    // 17 to 19
    Sound(bsi, 82, -1.0f);
    // Crystals 10 to 12 use the waypoints looked up by name at step 1. Their last argument is 5.0f
    // instead of the 11.25f that most other launches use.
    Launch(10, zerth7, 1.0f, 20.0f, 5.0f);
    bsi->WaitGameTime(0.25f);
    Launch(11, zerth8, 1.0f, 15.0f, 5.0f);
    bsi->WaitGameTime(0.25f);
    Sound(bsi, 64, 0.4f);
    Sound(bsi, 1381, -1.0f);
    Launch(12, zerth9, 0.75f, 17.0f, 5.0f);
    bsi->WaitGameTime(0.25f);
    // 20
    Sound(bsi, 1380, 1.0f);
    Line(bsi, 1, 2115, true, 0);
    bsi->WaitGameTime(1.0f);
    // 21
    bsi->SoundStopSound(sounds[1], 4.0f);
    bsi->SoundStopSound(sounds[2], 4.0f);
    bsi->SoundStopSound(sounds[3], 2.0f);
    // Removes all twelve crystals launched so far. Crystal 0 and crystals 13 to 16 have not been
    // launched yet.
    for (unsigned int n : {1u, 2u, 3u, 4u, 5u, 10u, 11u, 12u, 6u, 7u, 8u, 9u})
        bsi->ZerthDeleteZerth(crystals[n]);
    bsi->WaitGameTime(0.5f);
    // 22
    Sound(bsi, 1381, -1.0f);
    const unsigned int approach[5] = {WP_INTRO_WOWEN_APPROACH, WP_INTRO_BLACKCLAW_APPROACH, WP_INTRO_REDFANG_APPROACH,
                                      WP_INTRO_SILVERBLADE_APPROACH, WP_INTRO_DARROC_APPROACH};
    // Places the heroes at their approach waypoints in this order and turns them towards the spot
    // where crystal 0 lands a few lines below.
    for (unsigned int k : {0u, 2u, 4u, 3u, 1u}) {
        bsi->UnitSetWaypoint(heroes[k], approach[k]);
        bsi->UnitFaceWaypoint(heroes[k], WP_ZERTHFALL_INTRO_DARROC, true, false);
    }
    Sound(bsi, 1380, 1.0f);
    bsi->CameraJitterFull(7.0f, 0.5f, 0.0f);
    // Replenishing stays off from here to the end. The normal path turns it back on, while the
    // skip path leaves it off and registers a 30-second TIMER_ZERTH_REPLENISH countdown instead.
    bsi->ZerthFallEnableZerthReplenish(false);
    Launch(0, WP_ZERTHFALL_INTRO_DARROC, 1.0f, 15.0f, 11.25f);
    Sound(bsi, 82, -1.0f);
    Sound(bsi, 2461, 0.7f);
    Sound(bsi, 83, 0.3f);
    bsi->SoundStopSound(sounds[0], 1.0f);
    Sound(bsi, 1256, 1.0f);
    SoundAt(bsi, 1167, WP_ZERTHFALL_INTRO_DARROC, 1.0f);
    Line(bsi, 44, 2085, true, 1000);
    Sound(bsi, 353, 0.4f);
    SoundAt(bsi, 1137, WP_ZERTHFALL_INTRO_DARROC, -1.0f);
    SoundAt(bsi, 1226, WP_ZERTHFALL_INTRO_DARROC, 0.7f);
    SoundAt(bsi, 281, WP_ZERTHFALL_INTRO_DARROC, -1.0f);
    bsi->UnitPlayAnimationOnce(heroes[4], 85, NONE_ID);
    bsi->CameraFollowPath(L_String("CINE_INTRO_PART1_ZERTHFALL_ENTER"));
    bsi->WaitGameTime(0.5f);
    // 23
    Sound(bsi, 1381, 1.0f);
    bsi->UnitPlayAnimation(heroes[2], 76, 7, false);
    bsi->UnitPlayAnimation(heroes[1], 76, 5, false);
    bsi->UnitPlayAnimation(heroes[0], 76, 10, false);
    bsi->UnitPlayAnimation(heroes[3], 76, 5, false);
    // Fades to white for the impact. All kept sounds except slots 5 and 6 are stopped under it.
    bsi->FadeScreen(L_COLOR_WHITE, 0.5f);
    bsi->SoundStopSound(sounds[1], 1.0f);
    bsi->SoundStopSound(sounds[2], 1.0f);
    bsi->SoundStopSound(sounds[3], 1.0f);
    bsi->SoundStopSound(sounds[0], 1.0f);
    bsi->SoundStopSound(sounds[4], 1.0f);
    bsi->WaitGameTime(0.5f);
    // 24
    SoundAt(bsi, 1169, WP_ZERTHFALL_INTRO_DARROC, 1.0f);
    SoundAt(bsi, 1170, WP_ZERTHFALL_INTRO_DARROC, 0.7f);
    Sound(bsi, 2402, 0.4f);
    bsi->MusicPlayMusic(6, 1, 1.0f, 2.0f, false, 24.0f);
    bsi->EffectPlayWayPoint(528, WP_ZERTHFALL_INTRO_DARROC, 0, greatEffect);
    Sound(bsi, 1259, -1.0f);
    bsi->WaitGameTime(1.0f);
    // 25, 26
    sounds[3] = bsi->SoundPlaySound(1212, 0.5f, 3.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);
    Sound(bsi, 1380, 1.0f);
    bsi->WaitGameTime(1.0f);
    // 27
    bsi->UnitPlayAnimationLooped(heroes[0], 71, NONE_ID);
    bsi->UnitPlayAnimationLooped(heroes[2], 72, NONE_ID);
    bsi->UnitPlayAnimationLooped(heroes[3], 71, NONE_ID);
    bsi->UnitPlayAnimationLooped(heroes[1], 71, NONE_ID);
    bsi->UnitPlayAnimationLooped(heroes[4], 7, NONE_ID);
    bsi->WaitGameTime(0.5f);
    // 28 to 30
    bsi->CameraFollowPath(L_String("CP_DEAD_DARROC"));
    // Holds on CP_DEAD_DARROC for 6 s of game time between a 1.5 s fade-in and a 1.5 s fade-out.
    // It then waits 3 s in black before the exit path and the next fade-in.
    bsi->FadeScreen(L_Color(0, 0, 0, 0), 1.5f);
    bsi->WaitGameTime(6.0f);
    bsi->FadeScreen(L_Color(0, 0, 0, 1), 1.5f);
    bsi->WaitGameTime(3.0f);
    Sound(bsi, 1381, 1.0f);
    bsi->CameraFollowPath(L_String("CINE_INTRO_PART1_ZERTHFALL_EXIT"));
    bsi->FadeScreen(L_Color(0, 0, 0, 0), 1.5f);
    bsi->WaitGameTime(2.5f);
    // 31
    Sound(bsi, 1380, 1.0f);
    bsi->UnitPlayAnimationOnce(heroes[2], 73, NONE_ID);
    bsi->WaitGameTime(2.0f);
    // 32
    bsi->UnitPlayAnimationOnce(heroes[0], 72, NONE_ID);
    Line(bsi, 1, 2120, true, 350, heroes[2], 85);
    // Slots 0 and 4 are refilled with 5 s fades; both were stopped at step 23.
    sounds[0] = bsi->SoundPlaySound(441, 0.5f, 5.0f, -1.0f, false);
    sounds[4] = bsi->SoundPlaySound(329, 0.25f, 5.0f, -1.0f, false);
    bsi->CameraSetFarClipPlane(125.0f);
    const unsigned int redfangSad = Wp(bsi, "WP_INTRO_REDFANG_SAD");
    bsi->UnitMoveWaypoint(heroes[2], redfangSad, false, false, false, true);
    bsi->UnitPlayAnimationOnce(heroes[1], 30, NONE_ID);
    bsi->WaitGameTime(1.0f);
    // 33, 34
    bsi->UnitFaceUnit(heroes[0], heroes[2], true, true);
    Cam(bsi, "CWP_INTRO_DARROC_SAD", 0.0f);
    bsi->WaitGameTime(1.0f);
    Sound(bsi, 82, -1.0f);
    Sound(bsi, 1380, 1.0f);
    bsi->UnitPlayAnimationOnce(heroes[3], 76, 8);
    bsi->WaitGameTime(1.0f);
    // 35
    Line(bsi, 51, 2215, true, 0, heroes[0], 76, 5);
    bsi->CameraFollowPath(L_String("CP_INTRO_SWEEP_WOWEN"));
    bsi->WaitGameTime(2.0f);
    // 36
    Sound(bsi, 1381, 1.0f);
    Line(bsi, 1, 2125, true, 200, heroes[2], 76, 10);
    Cam(bsi, "CWP_INTRO_WOWEN_ZOOM", 5.0f);
    Line(bsi, 51, 2220, true, 500, heroes[0], 76, 12);
    const unsigned int silverbladeDest = Wp(bsi, "WP_INTRO_SILVERBLADE_DEST");
    bsi->UnitMoveWaypoint(heroes[3], silverbladeDest, true, false, false, true);
    Sound(bsi, 1380, 1.0f);
    // Reads the length before the line starts, so the wait can be stretched to cover it. The line
    // starts without waiting, the script waits 7.1 s of system time, and step 37 adds the rest in
    // game time. For example, a 9.0 s line gets 7.1 s plus 1.9 s, and a 5.0 s line gets only the
    // 7.1 s.
    const float lineLength = bsi->DialogueGetDialogueLineLengthInSeconds(51, 2225);
    Line(bsi, 51, 2225, false, 0, heroes[0], 76, 12);
    bsi->WaitSystemTime(7.1f, false, 0);
    // 37, 38
    bsi->UnitPlayAnimationOnce(heroes[0], 76, 1);
    // Only lines longer than 7.1 s add a wait, so the subtraction is never negative.
    if (lineLength > 7.1f)
        bsi->WaitGameTime(lineLength - 7.1f);
    bsi->WaitSystemTime(0.3f, false, 0);
    // 39
    Sound(bsi, 1381, -1.0f);
    bsi->UnitFaceUnit(heroes[3], heroes[2], true, true);
    Cam(bsi, "CWP_INTRO_SILVERBLADE_ZOOM", 2.0f);
    Line(bsi, 44, 2090, true, 100, heroes[3], 76, 3);
    const float zoom = bsi->DialogueGetDialogueLineLengthInSeconds(44, 2095);
    Cam(bsi, "CWP_INTRO_REDFANG_ZOOM", zoom);
    Line(bsi, 44, 2095, true, 250, heroes[3], 76, 7);
    bsi->WaitGameTime(0.5f);
    // 40
    Line(bsi, 1, 2130, true, 0, heroes[2], 76, 4);
    Sound(bsi, 1381, -1.0f);
    Sound(bsi, 1380, 1.0f);
    Sound(bsi, 1255, 0.7f);
    Sound(bsi, 1381, 1.0f);
    bsi->WaitGameTime(0.5f);
    // 41
    const unsigned int sceneSpawn[5] = {
        Wp(bsi, "WP_INTRO_ZERTH_SCENE_SPAWN_1"), Wp(bsi, "WP_INTRO_ZERTH_SCENE_SPAWN_2"),
        Wp(bsi, "WP_INTRO_ZERTH_SCENE_SPAWN_3"), Wp(bsi, "WP_INTRO_ZERTH_SCENE_SPAWN_4"),
        Wp(bsi, "WP_INTRO_ZERTH_SCENE_SPAWN_5")};
    // Each scene unit's type is taken by the same index as its spawn. All five then walk to
    // WP_ZERTH_SCENE_DEST and are deleted at step 50.
    const unsigned int sceneTypes[5] = {241, 241, 243, 241, 243};
    for (unsigned int k = 0; k < 5; ++k)
        bsi->UnitCreate(sceneTypes[k], 0, scene[k], sceneSpawn[k], false, true);
    const unsigned int sceneDest = Wp(bsi, "WP_ZERTH_SCENE_DEST");
    for (unsigned int k = 0; k < 5; ++k)
        bsi->UnitMoveWaypoint(scene[k], sceneDest, false, false, false, true);
    SoundAt(bsi, 1167, WP_DISTRICT_AERIE_KEEPER_2, 1.0f);
    // Crystal 13 is the only launch with 2.0f as its last argument.
    Launch(13, WP_DISTRICT_AERIE_KEEPER_2, 0.75f, 17.0f, 2.0f);
    bsi->WaitGameTime(0.5f);
    // 42
    Cam(bsi, "CWP_ZERTH_SCENE", 0.0f);
    Sound(bsi, 1205, 1.0f);
    Sound(bsi, 1254, -1.0f);
    bsi->WaitGameTime(1.0f);
    // 43
    Line(bsi, 51, 2230, true, 500);
    // Slot 2 is reused. This sound is faded out at steps 45 and 47 and stopped again at step 50.
    sounds[2] = bsi->SoundPlaySound(1211, 0.7f, 0.7f, -1.0f, false);
    Cam(bsi, "CWP_OROBUS_INTRO_ZOOM", 0.0f);
    // MusicLockTheme follows the start of track 17 directly, and step 50 then hands the music over
    // to a playlist.
    bsi->MusicPlayMusic(17, 2, 1.0f, 1.0f, false, 94.0f);
    bsi->MusicLockTheme();
    bsi->WaitGameTime(0.5f);
    // 44
    Sound(bsi, 83, -1.0f);
    Sound(bsi, 1426, 0.7f);
    SoundAt(bsi, 1424, WP_FINALBATTLE_OROBUS, 0.7f);
    Sound(bsi, 2461, 0.7f);
    Sound(bsi, 82, 0.3f);
    Cam(bsi, "CWP_OROBUS_INTRO", 4.0f);
    bsi->WaitGameTime(1.0f);
    // 45
    bsi->UnitPlayAnimationOnce(S.IntroFigure, 71, 0);
    bsi->SoundPlaySpeechFXEvent(6, 211, true, 0.7f);
    bsi->SoundStopSound(sounds[2], 4.0f);
    Line(bsi, 51, 2235, true, 500);
    SoundAt(bsi, 1424, WP_FINALBATTLE_OROBUS, 0.7f);
    bsi->WaitGameTime(2.0f);
    // 46
    Launch(14, WP_GUARD_PHANTASM_C_PATH_4, 1.0f, 20.0f, 11.25f);
    Sound(bsi, 1381, 1.0f);
    bsi->CameraSetFarClipPlane(250.0f);
    Cam(bsi, "CWP_INTRO_LAST_CITY_SHOT", 0.0f);
    bsi->WaitGameTime(1.0f);
    // 47
    Launch(15, WP_DISTRICT_MARSH_SPY_3, 1.0f, 15.0f, 11.25f);
    Cam(bsi, "CWP_INTRO_LAST_CITY_SHOT_2", 4.0f);
    Sound(bsi, 1380, 1.0f);
    Line(bsi, 51, 2240, true, 1000);
    bsi->SoundPlaySpeechFXEvent(6, 211, true, 0.7f);
    bsi->SoundStopSound(sounds[2], 4.0f);
    Launch(16, WP_GUARD_PHANTASM_B_PATH_1, 0.85f, 25.0f, 11.25f);
    Line(bsi, 34, 2105, true, 0);
    bsi->UnitFaceUnit(heroes[2], heroes[3], true, true);
    bsi->WaitGameTime(0.5f);
    // 48, 49
    Cam(bsi, "CWP_INTRO_REDFANG_ZOOM", 0.0f);
    bsi->WaitGameTime(0.75f);
    Cam(bsi, "CWP_INTRO_DARROC_SAD", 10.0f);
    Line(bsi, 1, 2135, true, 0, heroes[2], 76, 12);
    bsi->WaitGameTime(1.0f);
    // 50
    bsi->SoundStopSound(sounds[0], 1.0f);
    bsi->SoundStopSound(sounds[1], 1.0f);
    bsi->SoundStopSound(sounds[2], 1.0f);
    bsi->SoundStopSound(sounds[3], 1.0f);
    bsi->SoundStopSound(sounds[4], 1.0f);
    bsi->SoundStopSound(sounds[5], 1.0f);
    bsi->SoundStopSound(sounds[6], 1.0f);
    bsi->MusicSetMusicPlayList(true, 17, 18, 20, 21, 22, 23, 24, NONE_ID, NONE_ID, NONE_ID);
    bsi->CinematicEnd(1.0f, true);
    bsi->ResetShroud();
    // Heroes 0 to 3 are deleted first, and hero 4 last, after the figure, guards and scene units.
    for (unsigned int k = 0; k < 4; ++k)
        bsi->UnitDelete(heroes[k]);
    bsi->UnitDelete(S.IntroFigure);
    bsi->UnitDelete(guards[0]);
    bsi->UnitDelete(guards[1]);
    for (unsigned int unit : scene)
        bsi->UnitDelete(unit);
    bsi->UnitDelete(heroes[4]);
    // Marks the impact site: the terrain is deformed, object 973 is placed at the waypoint's x and
    // y, and a decal of size 25 is laid.
    bsi->ZerthFallDeformTerrain(WP_ZERTHFALL_INTRO_DARROC, 10.0f);
    L_TERRAIN_LAYER layer{};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bsi->GetWaypoint(WP_ZERTHFALL_INTRO_DARROC, layer, x, y, z);
    bsi->ObjectCreateObjectAtPosition(973, 0, layer, x, y, 0.0f);
    unsigned int decal = NONE_ID;
    bsi->DecalCreateDecal(1, WP_ZERTHFALL_INTRO_DARROC, 25.0f, decal);

    // Runs after every step above on both paths. Without a skip, crystals 0 and 13 to 16 and the
    // great effect stay in the world, and replenishing is switched back on.
    if (!bsi->CinematicIsCinematicBeingSkipped()) {
        bsi->ZerthFallEnableZerthReplenish(true);
        bsi->EnableWaterRipples(true);
        return;
    }
    // On a skip, replenishing stays off behind a 30-second countdown, and crystal 0, the great
    // effect and crystals 13 to 16 are removed.
    bsi->RegisterCountdownGameTimer(TIMER_ZERTH_REPLENISH, 30.0f, NONE_ID);
    bsi->ZerthDeleteZerth(crystals[0]);
    bsi->EffectKillEffect(greatEffect);
    bsi->EnableWaterRipples(true);
    for (unsigned int n : {13u, 14u, 15u, 16u})
        bsi->ZerthDeleteZerth(crystals[n]);
}
