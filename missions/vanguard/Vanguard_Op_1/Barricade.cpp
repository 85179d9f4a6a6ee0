// Vanguard_Op_1: the barricade. Two guards hold it while an ettin behind it
// paces and batters it. The first time the player sees the guards a soft
// cinematic plays while the game runs on; its chain of timers is run by
// BarricadeSceneFilter, which sees every report while the scene lasts.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// The camp is quiet unless the bugbear camp's own soft cinematic is running;
// while it runs, the barricade scene keeps its speech and noise to itself.
bool CampQuiet()
{
    // Gives false only while the camp's soft cinematic is running (started and not yet done). The
    // scene steps that check it then skip their sounds, camera moves and lines, but they still arm
    // the next timer, so the chain keeps its timing either way.
    return !g_CampSceneStarted || g_CampSceneDone;
}

// A sound of the scene at its volume, not kept.
void Sound(BattleScriptInterface* bsi, unsigned int sound, float volume)
{
    // The handle SoundPlaySound returns is dropped here, so these sounds cannot be stopped later.
    // The music timer's two sounds are different: their handles are kept in g_SceneSounds.
    bsi->SoundPlaySound(sound, volume, 0.0f, -1.0f, false);
}

// The ettin's blows: three sounds and a shake of the camera.
void Blows(BattleScriptInterface* bsi, float v2102, float v2182, float v2091, float jitter)
{
    // SceneTimer raises the volumes from blow to blow, from 0.6/0.55/0.45 at the first to
    // 0.8/0.75/0.65 at the fourth. The jitter goes from 0.2 to 0.3.
    Sound(bsi, 2102, v2102);
    Sound(bsi, 2182, v2182);
    Sound(bsi, 2091, v2091);
    bsi->CameraJitterFull(jitter, 0.08f, 0.0f);
}

// A guard's lines as a dialogue stream, started at once.
void GuardSpeaks(BattleScriptInterface* bsi, unsigned int firstLine, unsigned int secondLine, unsigned int actor)
{
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateDialogueStream(stream, true, true, false);
    // The node keeps g_BarricadeGuard1 as speaker for both lines; only `line` changes. So both
    // lines come from the first guard, whatever `actor` is.
    DialogueStreamNodeParams node;
    node.speakerUnit = g_BarricadeGuard1;
    node.line = firstLine;
    node.actor = actor;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    // Passing NONE_ID as the second line gives a one-node stream, as the guard-line step does with
    // 10008. The first shot passes 10006 then 10007.
    if (secondLine != NONE_ID) {
        node.line = secondLine;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    bsi->DialogueStartDialogueStream(stream);
}

// Arms one link of a timer chain, with user value NONE_ID. Each step arms the next one this way,
// so the sequence moves on only when that timer reports.
void Next(BattleScriptInterface* bsi, unsigned int timer, float seconds)
{
    bsi->RegisterCountdownGameTimer(timer, seconds, NONE_ID);
}

// Undoes what BeginBarricadeScene switched on (soft cinematic, silhouettes, fog of war) and hands
// the barricade back to normal play. The guards can be talked to again, and the ettin's death and
// its arrival at WP_ETTIN_GO_3 are now watched.
void EndBarricadeScene(BattleScriptInterface* bsi)
{
    bsi->CinematicEndSoftCinematicMode();
    bsi->MusicStopMusic(3.0f);
    bsi->SoundStopSound(g_SceneSounds[0], 7.0f);
    bsi->SoundStopSound(g_SceneSounds[2], 1.0f);
    Next(bsi, TIMER_MUSIC_AFTER_BARRICADE_SCENE, 15.0f);
    bsi->EnableSilhouettes();
    bsi->EnableFogOfWar();
    // BugbearCamp's BarricadeSpeaks reads this flag. From here on the camp's lines and streams are
    // no longer held back.
    g_BarricadeSceneActive = false;
    bsi->UnitSetNPCDialogueState(g_BarricadeGuard1, NPC_DIALOGUE_STATE_NONE);
    bsi->UnitSetNPCDialogueState(g_BarricadeGuard2, NPC_DIALOGUE_STATE_NONE);
    bsi->RegisterDialogueWithNPC(g_BarricadeGuard1);
    bsi->RegisterDialogueWithNPC(g_BarricadeGuard2);
    bsi->UnitChangePlayer(g_BarricadeEttin, 2);
    bsi->RegisterUnitKilled(g_BarricadeEttin);
    bsi->MusicPlayMusic(3, 1, 0.9f, 0.5f, false, 0.0f);
    // With this flag set, RearmBarricadeGuardsTalk returns at once and BarricadeGuardTalk answers
    // with stream 30.
    g_BarricadeSceneDone = true;
    // The arrival comes in with tag 3 through BarricadeHandler to EttinPacingArrival. That arms
    // the pacing timer for post 2, and the pacing loop begins.
    bsi->RegisterUnitNearWaypoint(g_BarricadeEttin, WP_ETTIN_GO_3, 3);
    bsi->UnitSetNPCDialogueState(g_BarricadeGuard1, NPC_DIALOGUE_STATE_NONE);
    bsi->UnitSetNPCDialogueState(g_BarricadeGuard2, NPC_DIALOGUE_STATE_NONE);
}

void SceneTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_BARRICADE_SCENE_MUSIC:
        bsi->MusicPlayMusic(3, 1, 1.0f, 0.3f, false, 0.0f);
        // Slots 0 and 2 keep these handles so that EndBarricadeScene can stop exactly these two
        // sounds.
        g_SceneSounds[0] = bsi->SoundPlaySound(1212, 0.3f, 7.0f, -1.0f, false);
        g_SceneSounds[2] = bsi->SoundPlaySound(90, 0.2f, 1.0f, -1.0f, false);
        Next(bsi, TIMER_BARRICADE_SCENE_BLOWS_1, 2.0f);
        break;
    case TIMER_BARRICADE_SCENE_BLOWS_1:
        Blows(bsi, 0.6f, 0.55f, 0.45f, 0.2f);
        Next(bsi, TIMER_BARRICADE_SCENE_BLOWS_2, 2.0f);
        break;
    case TIMER_BARRICADE_SCENE_BLOWS_2:
        if (CampQuiet())
            Blows(bsi, 0.7f, 0.65f, 0.45f, 0.2f);
        Next(bsi, TIMER_BARRICADE_SCENE_BLOWS_3, 1.8f);
        break;
    case TIMER_BARRICADE_SCENE_BLOWS_3:
        if (CampQuiet())
            Blows(bsi, 0.7f, 0.75f, 0.55f, 0.3f);
        Next(bsi, TIMER_BARRICADE_SCENE_BLOWS_4, 1.5f);
        break;
    case TIMER_BARRICADE_SCENE_BLOWS_4:
        if (CampQuiet())
            Blows(bsi, 0.8f, 0.75f, 0.65f, 0.3f);
        Next(bsi, TIMER_BARRICADE_SCENE_ETTIN_WALKS_UP, 1.5f);
        break;
    case TIMER_BARRICADE_SCENE_ETTIN_WALKS_UP:
        // Only the camera and the sounds wait on the camp. The ettin's move and its arrival
        // registration happen either way, or the chain would stall here.
        if (CampQuiet()) {
            bsi->CameraFollowPath(Name("CP_BARRICADE"));
            Sound(bsi, 2102, 1.0f);
            Sound(bsi, 2182, 0.75f);
            Sound(bsi, 2091, 0.75f);
        }
        // The ettin walks up to the barricade; its arrival goes on.
        bsi->UnitMoveWaypoint(g_BarricadeEttin, WP_ETTIN_GO_1, true, true, false, true);
        bsi->RegisterUnitNearWaypoint(g_BarricadeEttin, WP_ETTIN_GO_1, 1);
        break;
    case TIMER_BARRICADE_SCENE_ETTIN_STRIKES:
        bsi->UnitPlayAnimationOnce(g_BarricadeEttin, 71, NONE_ID);
        Next(bsi, TIMER_BARRICADE_SCENE_BARRICADE_SHAKES, 0.8f);
        break;
    case TIMER_BARRICADE_SCENE_BARRICADE_SHAKES:
        bsi->ObjectPlayAnimation(g_Barricade, 0, NONE_ID, false);
        if (CampQuiet())
            Sound(bsi, 1259, -1.0f);
        Next(bsi, TIMER_BARRICADE_SCENE_PAUSE, 1.0f);
        break;
    // The pause does nothing but wait 2 s more before the ettin goes back.
    case TIMER_BARRICADE_SCENE_PAUSE: Next(bsi, TIMER_BARRICADE_SCENE_ETTIN_GOES_BACK, 2.0f); break;
    case TIMER_BARRICADE_SCENE_ETTIN_GOES_BACK:
        bsi->CameraSetFarClipPlane(100.0f);
        if (CampQuiet())
            Sound(bsi, 1259, -1.0f);
        bsi->CameraSetFarClipPlane(100.0f);
        // No arrival is registered for this walk. The one that matters is registered by
        // EndBarricadeScene.
        bsi->UnitMoveWaypoint(g_BarricadeEttin, WP_ETTIN_GO_3, true, false, false, true);
        Next(bsi, TIMER_BARRICADE_SCENE_GUARD_LINE, 2.0f);
        break;
    case TIMER_BARRICADE_SCENE_GUARD_LINE:
        if (CampQuiet())
            GuardSpeaks(bsi, 10008, NONE_ID, 84);
        Next(bsi, TIMER_BARRICADE_SCENE_END, 4.0f);
        break;
    case TIMER_BARRICADE_SCENE_END: EndBarricadeScene(bsi); break;
    default: break;
    }
}

// The ettin paces behind the barricade until the player gets behind it.
void EttinPacingArrival(BattleScriptInterface* bsi, unsigned int waypoint)
{
    // Checked before g_BarricadePassed, so this runs even after the player is behind the
    // barricade. The walk is sent without an arrival registration.
    if (waypoint == WP_POTION_MERCHANT) {
        bsi->UnitMoveWaypoint(g_BarricadeEttin, WP_ETTIN_GO_3, true, false, false, true);
        return;
    }
    // Once the barricade is passed, no arrival arms a timer, and the pacing loop ends.
    if (g_BarricadePassed)
        return;
    unsigned int timer;
    // Each post leads on to the next. At GO_1 the ettin faces the barricade and strikes, at GO_2
    // it heads for GO_1, and at GO_3 it heads for GO_2. Any other waypoint is ignored.
    if (waypoint == WP_ETTIN_GO_1)
        timer = TIMER_PACING_ETTIN_FACES_BARRICADE;
    else if (waypoint == WP_ETTIN_GO_2)
        timer = TIMER_PACING_ETTIN_TO_POST_1;
    else if (waypoint == WP_ETTIN_GO_3)
        timer = TIMER_PACING_ETTIN_TO_POST_2;
    else
        return;
    // It waits 5 to 10 s at each post.
    bsi->RegisterCountdownGameTimer(timer, g_Random.Range(5.0f, 10.0f), NONE_ID);
}

void EttinWalksTo(BattleScriptInterface* bsi, unsigned int waypoint)
{
    // Registered with tag 3, so that the arrival reaches EttinPacingArrival and picks the next
    // leg.
    bsi->UnitMoveWaypoint(g_BarricadeEttin, waypoint, true, false, false, true);
    bsi->RegisterUnitNearWaypoint(g_BarricadeEttin, waypoint, 3);
}

void PacingTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    // The barricade shakes from a blow already struck, whatever happened since.
    if (timer == TIMER_BARRICADE_SHAKES) {
        // This is checked before g_BarricadePassed, so a strike already under way still shakes the
        // barricade. The post-3 timer armed here then does nothing if the barricade has been
        // passed meanwhile.
        bsi->ObjectPlayAnimation(g_Barricade, 0, NONE_ID, false);
        Next(bsi, TIMER_PACING_ETTIN_TO_POST_3, 2.0f);
        return;
    }
    if (g_BarricadePassed)
        return;
    switch (timer) {
    case TIMER_PACING_ETTIN_FACES_BARRICADE:
        bsi->UnitFaceWaypoint(g_BarricadeEttin, WP_BARRICADE, true, false);
        // The ettin faces the barricade, strikes 0.2 s later (animation 71), and the barricade
        // shakes 0.7 s after that.
        Next(bsi, TIMER_PACING_ETTIN_STRIKES, 0.2f);
        break;
    case TIMER_PACING_ETTIN_STRIKES:
        bsi->UnitPlayAnimationOnce(g_BarricadeEttin, 71, NONE_ID);
        Next(bsi, TIMER_BARRICADE_SHAKES, 0.7f);
        break;
    case TIMER_PACING_ETTIN_TO_POST_3: EttinWalksTo(bsi, WP_ETTIN_GO_3); break;
    case TIMER_PACING_ETTIN_TO_POST_2: EttinWalksTo(bsi, WP_ETTIN_GO_2); break;
    case TIMER_PACING_ETTIN_TO_POST_1: EttinWalksTo(bsi, WP_ETTIN_GO_1); break;
    default: break;
    }
}

// Player 0 within 10 of "WP_BARRICADE".
void BarricadeReached(BattleScriptInterface* bsi)
{
    // Set before the passed check, so BarricadePassed can tell that the player came round from the
    // barricade.
    g_BarricadeReached = true;
    bsi->UnitFaceWaypoint(g_BarricadeGuard1, WP_BARRICADE_GUARDS_FACE, false, false);
    bsi->UnitFaceWaypoint(g_BarricadeGuard2, WP_BARRICADE_GUARDS_FACE, false, false);
    if (g_BarricadePassed)
        return;
    if (bsi->GameCameraIsUnitInView(g_BarricadeGuard1)) {
        BeginBarricadeScene(bsi);
    } else {
        // Ask the player to look: the scene starts when the guards are in view.
        bsi->AddGameMessageText(6, NONE_ID);
        bsi->GameMessageSetCameraEndUnitPosition(g_BarricadeGuard1);
        bsi->RegisterUnitInViewOfCamera(g_BarricadeGuard1, 0);
    }
}

// Player 0 within 25 of "WP_BEHIND_BARRICADE_ETTIN".
void BarricadePassed(BattleScriptInterface* bsi)
{
    // This flag stops the pacing loop and keeps BarricadeReached from starting the scene. It also
    // picks the passed answers in BarricadeGuardTalk.
    g_BarricadePassed = true;
    bsi->RegisterUnitNearPlayerUnit(g_BarricadeGuard1, 0, 7.0f);
    if (g_BarricadeReached) {
        // Came round from the barricade: the ettin turns on the player.
        bsi->UnitChangePlayer(g_BarricadeEttin, 1);
        bsi->UnitAttackPlayerUnit(g_BarricadeEttin, 0, false);
        g_BarricadeEttinCharged = true;
    } else {
        // The player got behind without passing the barricade. The ettin walks to WP_ETTIN_GO_1
        // with tag 1, and its death is watched.
        bsi->UnitMoveWaypoint(g_BarricadeEttin, WP_ETTIN_GO_1, true, false, false, true);
        bsi->RegisterUnitNearWaypoint(g_BarricadeEttin, WP_ETTIN_GO_1, 1);
        bsi->RegisterUnitKilled(g_BarricadeEttin);
    }
}

} // namespace

// Outside the scene, player arrivals are told apart by value2 and ettin arrivals by value1. Every
// countdown timer goes to PacingTimer, which ignores timers that are not its own.
void BarricadeHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (value2 == WP_BARRICADE)
            BarricadeReached(bsi);
        else if (value2 == WP_BEHIND_BARRICADE_ETTIN)
            BarricadePassed(bsi);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        if (value1 == g_BarricadeEttin)
            EttinPacingArrival(bsi, value2);
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED: PacingTimer(bsi, value1); break;
    default: break;
    }
}

void BeginBarricadeScene(BattleScriptInterface* bsi)
{
    // The camp's soft cinematic is running: no second scene on top of it.
    if (g_CampSceneStarted && !g_CampSceneDone)
        return;
    // While this is true, BugbearCamp's BarricadeSpeaks holds back the camp's own lines and
    // streams.
    g_BarricadeSceneActive = true;
    bsi->CinematicBeginSoftCinematicMode(true, false, true);
    bsi->DisableSilhouettes();
    bsi->DisableFogOfWar(false);
    bsi->RegisterSoftCinematicDone(49);
    // The current far clip plane is read into g_SceneFarClipPlane before the scene sets it to 70.
    g_SceneFarClipPlane = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(70.0f);
    // For the scene the ettin is on the guards' side.
    bsi->UnitChangePlayer(g_BarricadeEttin, 2);
    // SceneTimer has no case for this timer. BarricadeSceneFirstShot is the step that follows it,
    // and it arms the music timer 5 s later.
    Next(bsi, TIMER_BARRICADE_SCENE_FIRST_SHOT, 2.0f);
}

void BarricadeSceneFirstShot(BattleScriptInterface* bsi)
{
    bsi->CameraMoveToCamWaypoint(Name("CWP_Barricade_View"), 3.0f, 1, true, true);
    if (CampQuiet())
        GuardSpeaks(bsi, 10006, 10007, NONE_ID);
    Next(bsi, TIMER_BARRICADE_SCENE_MUSIC, 5.0f);
}

void BarricadeSceneFilter(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2)
{
    // Only two reports move the scene on: countdown timers, through SceneTimer, and the ettin
    // reaching WP_ETTIN_GO_1. That arrival turns the ettin to the barricade and arms the strike 1
    // s later. Everything else is dropped here.
    if (code == BSE_COUNTDOWN_TIMER_EXPIRED) {
        SceneTimer(bsi, value1);
    } else if (code == BSE_UNIT_NEAR_WAYPOINT && value1 == g_BarricadeEttin && value2 == WP_ETTIN_GO_1) {
        bsi->UnitFaceWaypoint(g_BarricadeEttin, WP_BARRICADE, true, false);
        Next(bsi, TIMER_BARRICADE_SCENE_ETTIN_STRIKES, 1.0f);
    }
}

void RearmBarricadeGuardsTalk(BattleScriptInterface* bsi)
{
    // After the scene, EndBarricadeScene has already reset and re-registered both guards, so there
    // is nothing to do.
    if (g_BarricadeSceneDone)
        return;
    bsi->UnitSetNPCDialogueState(g_BarricadeGuard1, NPC_DIALOGUE_STATE_NONE);
    bsi->UnitSetNPCDialogueState(g_BarricadeGuard2, NPC_DIALOGUE_STATE_NONE);
    bsi->RegisterDialogueWithNPC(g_BarricadeGuard1);
    bsi->RegisterDialogueWithNPC(g_BarricadeGuard2);
    g_GuardsTalkRearmed = true;
}

void BarricadeGuardTalk(BattleScriptInterface* bsi, unsigned int guard)
{
    // The guard is registered again first, so it can be talked to again. Once passed: stream 12 if
    // g_EttinsDefeated, else 13 if the barricade ettin was killed, else 30. Not passed: 30 once
    // the scene is done, and no stream before that.
    bsi->RegisterDialogueWithNPC(guard);
    if (g_BarricadePassed) {
        if (g_EttinsDefeated)
            StartStream(bsi, 12);
        else if (g_BarricadeEttinKilled)
            StartStream(bsi, 13);
        else
            StartStream(bsi, 30);
    } else if (g_BarricadeSceneDone) {
        StartStream(bsi, 30);
    }
}
