// Vanguard_Op_3: the opening. Four travellers arrive in the jungle, an
// ambush snatches one of them, the others talk, and a ranger is sent to
// search. Straight-line code: the host resumes it after every wait.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Animation ID passed as the animation argument to Line and to UnitPlayAnimationOnce for ordinary
// speech; one line of the conversation passes 30 instead.
constexpr unsigned int TALK = 76;

// Wraps DialoguePlayLine and fixes its last three arguments. It returns the host's result
// unchanged. Callers that play a line with wait false keep that result as n and hand it to
// WaitBeyond, which reads it as milliseconds.
unsigned int Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait, unsigned int delayMs,
                  unsigned int speaker, unsigned int animation, unsigned int value)
{
    return bsi->DialoguePlayLine(actor, line, wait, delayMs, speaker, animation, value, true, NONE_ID, true);
}

// Waits out what a line of n milliseconds runs beyond `ms`.
void WaitBeyond(BattleScriptInterface* bsi, unsigned int n, unsigned int ms)
{
    // The guard keeps the unsigned subtraction from wrapping when the line is shorter than ms.
    // With n = 2500 and ms = 1000 it waits 1.5 s of system time; with n = 800 it returns at once.
    if (n > ms)
        bsi->WaitSystemTime(static_cast<float>(n - ms) * 0.001f, false, 0);
}

// Seconds of a line, read before the line plays so that camera jitter and pans can be sized to it.
float Length(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

// Waits in game time, unlike the WaitSystemTime calls elsewhere in the cinematic.
void Wait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitGameTime(seconds);
}

// Looks up the camera waypoint by name through Name on every call; nothing is cached.
void CamWaypoint(BattleScriptInterface* bsi, const char* name)
{
    bsi->CameraMoveToCamWaypoint(Name(name), 0.0f, true, true);
}

void Walk(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    bsi->UnitMoveWaypoint(unit, waypoint, true, false, false, true);
}

} // namespace

// Runs once, top to bottom. s1 to s4 are created in preparation and s5 in the search shot. s1 is
// deleted after the snatch and the other four at the end, so each unit made here is deleted
// exactly once.
void OpeningCinematic(BattleScriptInterface* bsi)
{
    // Preparation.
    bsi->CinematicPrepareSound(savedSoundLevels[0], savedSoundLevels[1], savedSoundLevels[2], savedSoundLevels[3],
                               3.0f, 1, 1, 1);
    // s4 first walks toward this waypoint. After CinematicBegin it is sent on to
    // WP_OPEN_CIN_BASTION_TARGET, while the other three get the same order twice.
    const unsigned int fakeTarget = bsi->GetMapWaypointID(Name("WP_OPEN_CIN_BASTION_FAKE_TARGET"));
    // Each handle starts as NONE_ID and goes to UnitCreate as its third argument. Every later call
    // uses it as the created unit.
    unsigned int s1 = NONE_ID, s2 = NONE_ID, s3 = NONE_ID, s4 = NONE_ID, s5 = NONE_ID;
    bsi->UnitCreate(182, 0, s1, WP_OPEN_CIN_MARRYN_SPAWN, false, true);
    bsi->UnitCreate(246, 0, s2, WP_OPEN_CIN_SEER_SPAWN, false, true);
    bsi->UnitCreate(185, 0, s3, WP_OPEN_CIN_KAEL_SPAWN, false, true);
    bsi->UnitCreate(247, 0, s4, WP_OPEN_CIN_BASTION_SPAWN, false, true);
    Walk(bsi, s1, WP_OPEN_CIN_MARRYN_TARGET);
    Walk(bsi, s2, WP_OPEN_CIN_SEER_TARGET);
    Walk(bsi, s3, WP_OPEN_CIN_KAEL_TARGET);
    Walk(bsi, s4, fakeTarget);
    bsi->CameraEnable();
    bsi->CameraFollowPath(Name("CP_OPEN_NEW_OPENING_SHOT"));
    // Slots 0, 1 and 3 are stopped together in the end loop. Slot 5, set in the ambush, is stopped
    // on its own before the snatch fade.
    soundHandles[0] = bsi->SoundPlaySound(1224, 0.8f, 1.0f, -1.0f, false);
    soundHandles[1] = bsi->SoundPlaySound(1218, 0.7f, 1.0f, -1.0f, false);
    soundHandles[3] = bsi->SoundPlaySound(1241, 0.5f, 1.0f, -1.0f, false);
    bsi->CinematicBegin(1.5f, true);
    bsi->MusicPlayMusic(4, 1, 1.0f, 0.0f, false, 0.0f);
    // The walk orders are issued again once the cinematic has begun; for s4 this is its real
    // target in place of fakeTarget.
    Walk(bsi, s1, WP_OPEN_CIN_MARRYN_TARGET);
    Walk(bsi, s2, WP_OPEN_CIN_SEER_TARGET);
    Walk(bsi, s3, WP_OPEN_CIN_KAEL_TARGET);
    Walk(bsi, s4, WP_OPEN_CIN_BASTION_TARGET);

    // Shot 1, arrival.
    Wait(bsi, 2.0f);
    bsi->UnitFaceWaypoint(s4, WP_OPEN_CIN_KAEL_TARGET, true, false);
    Wait(bsi, 1.0f);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    bsi->UnitFaceUnit(s1, s2, true, true);
    Wait(bsi, 0.2f);
    Wait(bsi, 1.25f);

    // Shot 2, ambush.
    soundHandles[5] = bsi->SoundPlaySound(2125, 0.85f, 0.0f, -1.0f, false);
    CamWaypoint(bsi, "CWP_OPEN_AMBUSH_1");
    bsi->SoundPlaySound(2126, -1.0f, 0.0f, -1.0f, false);
    bsi->UnitSetWaypoint(s4, WP_OPEN_CIN_BASTION_TARGET);
    Wait(bsi, 0.1f);
    // The jitter lasts the length of the line that follows plus 1 s. A 3.2 s line gives 4.2 s of
    // shake.
    bsi->CameraJitterFull(Length(bsi, 20, 1200) + 1.0f, 0.003f, 0.0f);
    Wait(bsi, 0.25f);
    bsi->FadeScreen(15.0f, 0.0f, 0.0f, 0.2f, 1.0f);
    Wait(bsi, 0.75f);
    bsi->UnitPlayAnimationOnce(s3, 30, 2);
    // Played with wait true, so the next camera cut comes after this call returns rather than
    // being timed by WaitBeyond.
    Line(bsi, 20, 1200, true, 200, s1, TALK, 3);
    CamWaypoint(bsi, "CWP_OPEN_AMBUSH_2");
    Wait(bsi, 0.12f);
    bsi->CameraJitterFadeIn(Length(bsi, 11, 1200) + 0.75f, 0.003f, 0.0f);
    Wait(bsi, 0.75f);
    Line(bsi, 11, 1200, true, 200, s2, TALK, 1);
    // This waypoint is looked up by name here rather than taken from the waypoint variables. s1 is
    // placed on it before it walks back to its spawn.
    const unsigned int snatch = bsi->GetMapWaypointID(Name("WP_OPENING_MARRYN_SNATCH"));
    bsi->UnitSetWaypoint(s1, snatch);
    CamWaypoint(bsi, "CWP_OPEN_AMBUSH_3");
    Wait(bsi, 0.1f);
    bsi->CameraJitterFadeIn(Length(bsi, 19, 1205), 0.003f, 0.0f);
    bsi->UnitFaceUnit(s1, s3, true, true);
    bsi->SoundPlaySound(2126, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(2123, 0.9f, 0.0f, -1.0f, false);
    Wait(bsi, 0.25f);
    bsi->UnitFaceWaypoint(s1, WP_OPEN_CIN_MARRYN_SPAWN, true, false);
    Wait(bsi, 0.75f);
    // Played with wait false so that s1 walks off while the line runs. WaitBeyond then waits only
    // the part of the line past 1000 ms.
    unsigned int n = Line(bsi, 19, 1205, false, 0, s3, TALK, 3);
    Walk(bsi, s1, WP_OPEN_CIN_MARRYN_SPAWN);
    WaitBeyond(bsi, n, 1000);
    Wait(bsi, 0.75f);
    bsi->SoundStopSound(soundHandles[5], 0.5f);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    Wait(bsi, 1.1f);

    // Shot 3, after the snatch.
    CamWaypoint(bsi, "CWP_OPEN_AFTER_SNATCH");
    // s1 is deleted behind the fade; the end loop does not delete it again.
    bsi->UnitDelete(s1);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    bsi->SoundPlaySound(2124, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(2123, 0.35f, 0.0f, -1.0f, false);
    Wait(bsi, 1.1f);
    bsi->UnitFaceUnit(s2, s3, true, true);
    bsi->UnitFaceUnit(s4, s3, true, true);
    CamWaypoint(bsi, "CWP_OPEN_BASTION_AFTER_SNATCH");
    Wait(bsi, 0.15f);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    Wait(bsi, 0.8f);

    // Shot 4, conversation.
    float d = Length(bsi, 14, 1200);
    n = Line(bsi, 14, 1200, false, 0, s4, TALK, 0);
    bsi->CameraFollowPath(Name("CP_OPEN_BASTION_PAN"), d);
    // With the next one-second wait, this adds 2 s of system time, matching WaitBeyond(n, 2000).
    // For a 5000 ms line the waits are 1 + 1 + 3 s, which together cover the line.
    bsi->WaitSystemTime(1.0f, false, 0);
    bsi->UnitFaceUnit(s3, s4, true, true);
    bsi->WaitSystemTime(1.0f, false, 0);
    bsi->UnitPlayAnimationOnce(s2, TALK, 0);
    WaitBeyond(bsi, n, 2000);
    Wait(bsi, 0.25f);
    bsi->CameraFollowPath(Name("CP_OPEN_SEER_TRANSITION"));
    bsi->UnitFaceUnit(s3, s2, true, true);
    Wait(bsi, 0.25f);
    bsi->MusicStopMusic(4.0f);
    Line(bsi, 19, 1210, true, 0, s3, 30, 1);
    Wait(bsi, 0.5f);
    bsi->UnitFaceUnit(s2, s3, true, true);
    Line(bsi, 11, 1205, false, 0, s2, TALK, 5);
    bsi->WaitSystemTime(2.0f, false, 0);
    bsi->UnitFaceWaypoint(s4, WP_OPEN_CIN_MARRYN_SPAWN, true, false);
    bsi->CameraFollowPath(Name("CP_OPEN_BASTION_QUESTION"));
    Wait(bsi, 1.0f);
    Line(bsi, 14, 1205, true, 0, s4, TALK, 2);
    Wait(bsi, 0.25f);
    bsi->MusicPlayMusic(0, 1, 1.0f, 1.5f, false, 90.0f);
    // d is used for the two system-time waits that follow: 2 s, then d − 2 s. Together they last
    // d, so the talk animation starts as the line ends.
    d = Length(bsi, 19, 1215);
    Line(bsi, 19, 1215, false, 0, s3, TALK, 7);
    bsi->WaitSystemTime(2.0f, false, 0);
    bsi->UnitFaceWaypoint(s3, WP_OPEN_CIN_MARRYN_TARGET, true, false);
    bsi->WaitSystemTime(d - 2.0f, false, 0);
    bsi->UnitPlayAnimationOnce(s3, TALK, 0);
    Wait(bsi, 2.0f);
    // With NONE_ID for speaker, animation and value, no unit is animated for this line.
    Line(bsi, 11, 1210, true, 100, NONE_ID, NONE_ID, NONE_ID);
    CamWaypoint(bsi, "CWP_OPEN_CIN_SHOT_BASTION");
    Walk(bsi, s4, WP_OPEN_CIN_MARRYN_TARGET);
    Line(bsi, 14, 1215, true, 100, NONE_ID, NONE_ID, NONE_ID);
    Wait(bsi, 2.0f);
    bsi->FadeScreen(L_COLOR_BLACK, 1.0f);
    Wait(bsi, 1.0f);

    // Shot 5, the search.
    CamWaypoint(bsi, "CWP_OPEN_CIN_SHOT_2");
    bsi->UnitSetWaypoint(s4, WP_OPEN_CIN_SEARCH_BASTION_SPAWN);
    bsi->UnitFaceWaypoint(s4, WP_OPEN_CIN_SEARCH_RANGER_TARGET, true, false);
    bsi->UnitSetWaypoint(s3, WP_OPEN_CIN_SEARCH_KAEL_SPAWN);
    bsi->UnitSetWaypoint(s2, WP_OPEN_CIN_SEARCH_SEER_SPAWN);
    bsi->UnitFaceWaypoint(s2, WP_OPEN_CIN_SEER_JUNGLE_FACE, true, false);
    // s5 is created while the screen is still black and fades in already in place.
    bsi->UnitCreate(146, 0, s5, WP_OPEN_CIN_SEARCH_RANGER_SPAWN, false, true);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    Wait(bsi, 1.0f);
    Walk(bsi, s5, WP_OPEN_CIN_SEARCH_RANGER_TARGET);
    Wait(bsi, 1.0f);
    bsi->UnitFaceUnit(s2, s4, true, true);
    Wait(bsi, 1.0f);
    Line(bsi, 23, 1200, true, 200, NONE_ID, NONE_ID, NONE_ID);
    Line(bsi, 14, 1220, true, 0, s4, TALK, 0);
    Wait(bsi, 0.5f);
    Wait(bsi, 0.5f);
    bsi->CameraFollowPath(Name("CP_OPEN_CIN_KAEL_ZOOM"));
    Line(bsi, 19, 1220, true, 200, s3, TALK, 1);

    // End.
    for (unsigned int slot : {0u, 1u, 2u, 3u})
        bsi->SoundStopSound(soundHandles[slot], 2.0f);
    bsi->MusicSetMusicPlayList(false, 0, 2, 3, 4, 5, 6, 13, NONE_ID, NONE_ID, NONE_ID);
    // The cinematic ends before the four remaining units are deleted.
    bsi->CinematicEnd(1.1f, true);
    for (unsigned int unit : {s2, s3, s4, s5})
        bsi->UnitDelete(unit);
}
