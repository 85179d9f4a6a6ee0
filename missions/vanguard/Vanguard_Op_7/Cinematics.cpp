// Vanguard_Op_7: the opening speech before the army and the ending at the
// heart. Each runs inside one Event call with player 5 as its actors.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Player that owns every cinematic actor, so PlayOpening can remove the whole cast with one
// UnitKillAll.
constexpr unsigned int ACTORS = 5;

// Plays one line for a dialogue speaker after delayMs; every line here uses the same remaining
// arguments.
void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs)
{
    bsi->DialoguePlayLine(actor, line, true, delayMs, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
}

unsigned int Actor(BattleScriptInterface* bsi, unsigned int type, unsigned int waypoint)
{
    unsigned int unit = NONE_ID;
    bsi->UnitCreate(type, ACTORS, unit, waypoint, false, true);
    return unit;
}

// Fades out the four looping sounds that each cinematic stores in CinematicSounds.
void StopCinematicSounds(BattleScriptInterface* bsi)
{
    for (unsigned int sound : CinematicSounds)
        bsi->SoundStopSound(sound, 1.0f);
}

// Runs from start to end inside one call, with the waits and lines in order. The speaker's id is
// kept so the soldiers face him and his animations play.
void OpeningCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicPrepareSound(SoundLevels[0], SoundLevels[1], SoundLevels[2], SoundLevels[3], 3.0f, 1.0f, 1.0f,
                               1.0f);
    bsi->CameraEnable();
    bsi->MusicSetThemeVolume(2, 1.0f);
    bsi->MusicPlayMusic(27, 2, 1.0f, 0.0f, false, 0.0f);

    bsi->SoundPlaySoundAtWaypoint(1145, WP_MAP_CENTER, 0.9f, 0.0f, -1.0f, false);
    CinematicSounds[0] = bsi->SoundPlaySound(1219, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[1] = bsi->SoundPlaySound(1211, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[2] = bsi->SoundPlaySound(1208, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[3] = bsi->SoundPlaySound(91, 0.5f, 1.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2016, WP_MAP_CENTER, -1.0f, 0.0f, -1.0f, false);

    // The four leaders face the crowd; Kael's spot is looked up only here.
    const unsigned int speaker = Actor(bsi, 182, WP_EVENT_1_MARRYN_SPAWN);
    bsi->UnitFaceWaypoint(speaker, WP_EVENT_1_FACE, false, false);
    bsi->UnitFaceWaypoint(Actor(bsi, 246, WP_EVENT_1_AMATHOR_SPAWN), WP_EVENT_1_FACE, false, false);
    bsi->UnitFaceWaypoint(Actor(bsi, 247, WP_EVENT_1_BASTION_SPAWN), WP_EVENT_1_FACE, false, false);
    unsigned int kaelSpawn = NONE_ID;
    bsi->GetMapWaypointID(Name("WP_INTRO_KAEL_SPAWN"), kaelSpawn);
    bsi->UnitFaceWaypoint(Actor(bsi, 185, kaelSpawn), WP_EVENT_1_FACE, false, false);

    // soldierWaypoints and soldierTypes pair up by index, and both need 15 entries for the loop
    // below.
    const unsigned int soldierWaypoints[15] = {
        WP_EVENT_1_UNIT_1,  WP_EVENT_1_UNIT_2,  WP_EVENT_1_UNIT_3,  WP_EVENT_1_UNIT_4,  WP_EVENT_1_UNIT_5,
        WP_EVENT_1_UNIT_6,  WP_EVENT_1_UNIT_7,  WP_EVENT_1_UNIT_8,  WP_EVENT_1_UNIT_9,  WP_EVENT_1_UNIT_10,
        WP_EVENT_1_UNIT_11, WP_EVENT_1_UNIT_12, WP_EVENT_1_UNIT_13, WP_EVENT_1_UNIT_14, WP_EVENT_1_UNIT_15};
    const unsigned int soldierTypes[15] = {147, 147, 146, 146, 146, 144, 142, 145, 142, 147, 145, 148, 148, 148, 144};
    for (unsigned int i = 0; i < 15; ++i)
        bsi->UnitFaceUnit(Actor(bsi, soldierTypes[i], soldierWaypoints[i]), speaker, false, true);

    bsi->WaitGameTime(0.2f);
    bsi->CameraMoveToCamWaypoint(Name("CWP_OPENING_FIXED"), 0.0f, true, true);
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(2.0f);
    bsi->CameraFollowPath(Name("CP_OPENING_SPEECH"));

    bsi->UnitPlayAnimation(speaker, 76, 3, true);
    Line(bsi, 20, 1600, 500);
    bsi->UnitPlayAnimationOnce(speaker, 76, 0);
    Line(bsi, 20, 1605, 500);
    Line(bsi, 20, 1610, 0);
    Line(bsi, 24, 1405, 0);

    // The cinematic's own sounds stop before the battle music and its playlist take over.
    StopCinematicSounds(bsi);
    bsi->MusicPlayMusic(16, 2, 0.85f, 1.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->MusicSetThemeVolume(2, 0.85f);
    bsi->MusicSetMusicPlayList(false, 16, 27, 15, 12, 24, 23, 22, 21, 6, 5);
    bsi->CinematicEnd(1.0f, true);
}

// Four leaders face WP_EVENT_6_FACING, the camera follows the heart path for 9 s, and then a fixed
// view holds for three lines.
void EndingCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicPrepareSound(SoundLevels[0], SoundLevels[1], SoundLevels[2], SoundLevels[3], 3.0f, 1.0f, 1.0f,
                               1.0f);
    bsi->CameraEnable();
    bsi->MusicSetThemeVolume(2, 0.7f);
    bsi->MusicPlayMusic(16, 2, 1.0f, 2.0f, false, 0.0f);
    bsi->MusicLockTheme();

    const struct {
        unsigned int type, waypoint;
    } actors[] = {{246, WP_EVENT_6_AMATHOR_SPAWN},
                  {247, WP_EVENT_6_BASTION_SPAWN},
                  {182, WP_EVENT_6_MARRYN_SPAWN},
                  {185, WP_EVENT_6_KAEL_SPAWN}};
    for (const auto& actor : actors)
        bsi->UnitFaceWaypoint(Actor(bsi, actor.type, actor.waypoint), WP_EVENT_6_FACING, true, false);

    CinematicSounds[0] = bsi->SoundPlaySound(1219, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[1] = bsi->SoundPlaySound(1211, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[2] = bsi->SoundPlaySound(1215, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[3] = bsi->SoundPlaySound(90, 0.5f, 1.0f, -1.0f, false);

    bsi->CameraFollowPath(Name("CP_ENDING_HEART_FOCUS"));
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(9.0f);
    bsi->CameraMoveToCamWaypoint(Name("CWP_ENDING_FIXED"), 0.0f, true, true);

    Line(bsi, 20, 1640, 400);
    Line(bsi, 11, 1620, 1000);
    Line(bsi, 19, 1435, 0);

    StopCinematicSounds(bsi);
    bsi->CinematicEnd(1.0f, true);
}

} // namespace

// Sets ObjectivesScreenPending to 0 so that TIMER_CINEMATIC_RESTORE, firing 1.1 s later just after
// the 1 s fade in, pops the objectives screen once and restores SoundLevels.
void PlayOpening(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    OpeningCinematic(bsi);
    bsi->UnitKillAll(ACTORS, NONE_ID);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    ObjectivesScreenPending = 0;
    ArmTimer(bsi, TIMER_CINEMATIC_RESTORE, 1.1f);
}

// Fades to white and hides the units of players 0 to 4, leaving the player 5 actors, before the
// ending plays; Dispatch ends the game right afterwards.
void PlayEnding(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeToColorBeforeCinematic(1.0f, L_COLOR_WHITE);
    for (unsigned int player = 0; player <= 4; ++player)
        bsi->UnitHideAll(true, player, false);
    bsi->EnableTechnique(726, false);
    EndingCinematic(bsi);
}
