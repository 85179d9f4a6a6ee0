// Marshborn_Op_1: the ending, played on the winning report before the
// battle ends: every unit is removed and the four heroes meet once more.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

float Len(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    // Returns the spoken length of the actor's line in seconds; the camera moves and waits below
    // are timed from it.
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

void WaitSystem(BattleScriptInterface* bsi, float seconds)
{
    // Waits in system time; the pauses between lines below use WaitGameTime instead.
    bsi->WaitSystemTime(seconds, false, 0);
}

void PlayEndingCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Used as the animation argument for both PlayLine and UnitPlayAnimationOnce throughout the
    // cinematic.
    constexpr unsigned int talk = 76;

    PrepareSound(bsi);
    bsi->MusicUnlockTheme();
    bsi->SoundPlaySound(1217, 0.4f, 1.5f, -1.0f, false);
    bsi->SoundPlaySound(1220, 0.1f, 1.5f, -1.0f, false);
    bsi->SoundPlaySound(1216, 0.3f, 1.5f, -1.0f, false);
    for (unsigned int sound : s.GateSounds)
        bsi->SoundStopSound(sound, 1.5f);

    bsi->UnitDelete(s.ChampionID);
    // The handles start at NONE_ID, and UnitCreate fills each one for the later move, face and
    // animation calls.
    unsigned int hero183 = NONE_ID;
    unsigned int hero186 = NONE_ID;
    unsigned int hero249 = NONE_ID;
    unsigned int leader = NONE_ID;
    // All four units are created for player 0, at waypoints set aside for the ending.
    bsi->UnitCreate(183, 0, hero183, WAYPOINT("WP_CINE_END_SILVERBLADE_SPAWN"), false, true);
    bsi->UnitCreate(186, 0, hero186, WAYPOINT("WP_CINE_END_BLACKCLAW_SPAWN"), false, true);
    bsi->UnitCreate(249, 0, hero249, WAYPOINT("WP_CINE_END_REDFANG_SPAWN"), false, true);
    bsi->UnitCreate(259, 0, leader, WAYPOINT("WP_CINE_END_WOWEN_SPAWN"), false, true);
    bsi->UnitFaceWaypoint(hero183, WAYPOINT("WP_CINE_END_SILVERBLADE_MOVE_01"), false, false);
    bsi->UnitFaceWaypoint(hero186, WAYPOINT("WP_CINE_END_REDFANG_SPAWN"), false, false);
    bsi->UnitFaceWaypoint(leader, WAYPOINT("WP_CINE_END_WOWEN_MOVE_01"), false, false);
    bsi->UnitFaceWaypoint(hero249, WAYPOINT("WP_CINE_END_WOWEN_MOVE_01"), false, false);

    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraMoveToCamWaypoint(Name("CWP_CINE_END"), 0, true, true);
    // The camera is placed on CWP_CINE_END instantly (duration 0) before the cinematic begins.
    bsi->CinematicBegin(2.5f, true);

    bsi->UnitMoveWaypoint(hero186, WAYPOINT("WP_CINE_END_BLACKCLAW_MOVE_01"), false, false, false, true);
    PlayLine(bsi, 34, 2010, true, 250);
    bsi->UnitMoveWaypoint(leader, WAYPOINT("WP_CINE_END_WOWEN_MOVE_01"), false, false, false, true);
    bsi->UnitFaceUnit(hero186, leader, true, false);

    bsi->CameraMoveToCamWaypoint(Name("CWP_CINE_END_02"), 1.5f, true, true);
    PlayLine(bsi, 51, 2020, true, 250);
    PlayLine(bsi, 44, 2015, false, 0);
    bsi->UnitMoveWaypoint(hero183, WAYPOINT("WP_CINE_END_SILVERBLADE_MOVE_01"), true, true, false, true);
    bsi->UnitFaceWaypoint(hero183, WAYPOINT("WP_CINE_END_REDFANG_FACE"), true, false);

    const float a = Len(bsi, 51, 2025);
    const float b = Len(bsi, 51, 2030);
    // The camera move takes as long as the leader's next two lines together. For example, lines of
    // 4 and 3 seconds give a 7-second move.
    bsi->CameraMoveToCamWaypoint(Name("CWP_CINE_END_03"), a + b, true, true);
    bsi->WaitGameTime(0.5f);

    PlayLine(bsi, 51, 2025, false, 0, leader, talk, 1);
    WaitSystem(bsi, a / 2);
    bsi->UnitPlayAnimationOnce(leader, talk, 4);
    WaitSystem(bsi, a / 2);
    bsi->WaitGameTime(0.8f);

    PlayLine(bsi, 51, 2030, false, 0, leader, talk, 1);
    WaitSystem(bsi, b / 2);
    bsi->UnitPlayAnimationOnce(leader, talk, 0);
    WaitSystem(bsi, b / 2);
    bsi->WaitGameTime(0.5f);

    // The waits of 1.1, 2 and m - 3.1 seconds add up to m. For example, with m = 5 the last wait
    // is 1.9 seconds.
    const float m = Len(bsi, 1, 2010);
    PlayLine(bsi, 1, 2010, false, 0, hero249, talk, 3);
    WaitSystem(bsi, 1.1f);
    bsi->CameraMoveToCamWaypoint(Name("CWP_CINE_END_04"), m, true, true);
    WaitSystem(bsi, 2);
    bsi->UnitPlayAnimationOnce(hero249, talk, 0);
    WaitSystem(bsi, m - 3.1f);
    bsi->WaitGameTime(0.25f);

    PlayLine(bsi, 1, 2015, true, 0, hero249, talk, 2);
    bsi->CameraMoveToCamWaypoint(Name("CWP_CINE_END_05"), 3.5f, true, true);
    bsi->UnitMoveWaypoint(hero186, WAYPOINT("WP_CINE_END_REDFANG_FACE"), false, false, false, true);
    bsi->WaitGameTime(0.4f);
    PlayLine(bsi, 34, 2015, true, 0);
    PlayLine(bsi, 34, 2020, true, 0, hero186, talk, 1);

    bsi->CameraMoveToCamWaypoint(Name("CWP_CINE_END_06"), 0, true, true);
    bsi->WaitGameTime(0.25f);
    const float c = Len(bsi, 51, 2035);
    const float d = Len(bsi, 51, 2040);
    PlayLine(bsi, 51, 2035, false, 0, leader, talk, 6);
    WaitSystem(bsi, 2.9f);
    bsi->UnitPlayAnimationOnce(leader, talk, 5);
    WaitSystem(bsi, c - 2.9f);
    bsi->WaitGameTime(0.5f);

    bsi->CameraFollowPath(Name("CINE_END_WOWEN_SPLINE"), d);
    PlayLine(bsi, 51, 2040, true, 0, leader, talk, 12);
    bsi->WaitGameTime(1);

    bsi->FadeScreen(L_COLOR_BLACK, 2.5f);
    // The wait matches the 2.5-second fade, so the screen is fully black when the cinematic ends.
    bsi->WaitGameTime(2.5f);
    bsi->CinematicEnd(0, true);
}

} // namespace

void PlayEnding(BattleScriptInterface* bsi)
{
    // The screen fades out before the deletions, so units vanishing is not seen. Players 0 to 4
    // and 6 to 8 lose all their units; player 5 is left as is.
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    for (unsigned int player : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u})
        bsi->DeleteAllUnitsForPlayer(player);
    PlayEndingCinematic(bsi);
}
