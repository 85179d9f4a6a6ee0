// Marshborn_Op_3: the tunnels intro, a soft cinematic of a tyrant and its two
// thralls that the battle goes on through; the player may end it early.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Makes two thralls and the tyrant for player 4, but watches only the thralls' deaths for now. It
// plays stream 5 inside a soft cinematic; if the player ends that cinematic, it comes back as
// BSE_SOFT_CINEMATIC_DONE.
void Begin(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreateAtExactWaypointLocation(228, 4, s.IntroThrall1, Waypoint(WP_TUNNELS_INTRO_BEHOLDER_THRALL_1_SPAWN),
                                           false, true);
    bsi->UnitCreateAtExactWaypointLocation(228, 4, s.IntroThrall2, Waypoint(WP_TUNNELS_INTRO_BEHOLDER_THRALL_2_SPAWN),
                                           false, true);
    bsi->RegisterUnitKilled(s.IntroThrall1);
    bsi->RegisterUnitKilled(s.IntroThrall2);
    bsi->UnitFaceWaypoint(s.IntroThrall1, Waypoint(WP_TUNNELS_INTRO), false, false);
    bsi->UnitFaceWaypoint(s.IntroThrall2, Waypoint(WP_TUNNELS_INTRO), false, false);
    bsi->UnitCreateAtExactWaypointLocation(23, 4, s.IntroTyrant, Waypoint(WP_TUNNELS_INTRO_BEHOLDER_SPAWN), false,
                                           true);
    SetOverrideByDifficulty(bsi, s.Difficulty, s.IntroTyrant, 300, 264, 301);
    BuildTunnelsStream(bsi);
    bsi->GameCameraMoveToWaypoint(Waypoint(WP_TUNNELS_INTRO_BEHOLDER_THRALL_1_SPAWN));
    bsi->CinematicBeginSoftCinematicMode(true, true, true);
    bsi->HideCinematicBars(0);
    bsi->SetTerrainLayerToBelowGround();
    bsi->RegisterSoftCinematicDone(0);
    StartStream(bsi, 5);
}

// The timer is armed before the early return, so the chain always reaches TyrantAnswers, which
// itself returns at once when the scene was ended.
void ThrallsHaveSpoken(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->RegisterCountdownGameTimer(TIMER_TUNNELS_SCENE_LINE, 2.0f, NONE_ID);
    if (s.TunnelsSceneEnded)
        return;
    bsi->UnitMoveWaypoint(s.IntroTyrant, Waypoint(WP_TUNNELS_INTRO_BEHOLDER_TARGET), false, false, false, true);
    bsi->UnitMoveWaypoint(s.IntroThrall1, Waypoint(WP_TUNNELS_INTRO_BEHOLDER_THRALL_1_TARGET), false, false, false,
                          true);
    bsi->UnitMoveWaypoint(s.IntroThrall2, Waypoint(WP_TUNNELS_INTRO_BEHOLDER_THRALL_2_TARGET), false, false, false,
                          true);
    bsi->CameraFollowPath(Name("CINE_TUNNELS_INTRO"));
}

// Builds stream 10 from a single line of the tyrant, plays it, and arms the close 7 s later with
// cookie 3.
void TyrantAnswers(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    if (s.TunnelsSceneEnded)
        return;
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = s.IntroTyrant;
    node.line = 11205;
    bsi->DialogueCreateDialogueStream(s.DialogueStreams[10], true, true, false);
    bsi->DialogueAddNodeToDialogueStream(s.DialogueStreams[10], node);
    StartStream(bsi, 10);
    bsi->RegisterCountdownGameTimer(TIMER_TUNNELS_SCENE_END, 7.0f, 3);
}

// Both the 7 s timer and the player's early end can reach this, so the flag lets only the first
// one through. Only here do the three units pass to player 5 and the tyrant's death become
// watched.
void Close(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    if (s.TunnelsSceneClosed)
        return;
    s.TunnelsSceneClosed = true;
    bsi->DialogueStopDialogueStream(s.DialogueStreams[5]);
    bsi->DialogueStopDialogueStream(s.DialogueStreams[10]);
    bsi->CinematicEndSoftCinematicMode();
    bsi->RegisterCountdownGameTimer(TIMER_TUNNELS_HINT, 7.0f, NONE_ID);
    // The three become enemies.
    bsi->UnitChangePlayer(s.IntroThrall2, 5);
    bsi->UnitChangePlayer(s.IntroThrall1, 5);
    bsi->UnitChangePlayer(s.IntroTyrant, 5);
    bsi->RegisterUnitKilled(s.IntroTyrant);
}

} // namespace

// p1 holds the dialogue value for a line event and the timer ID for a timer event. The last value
// is unused.
void TunnelsIntroScene(BattleScriptInterface* bsi, unsigned int code, unsigned int p1, unsigned int)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT: Begin(bsi); break;
    case BSE_DIALOGUE_LINE:
        if (p1 == 1)
            ThrallsHaveSpoken(bsi);
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (p1 == TIMER_TUNNELS_SCENE_LINE)
            TyrantAnswers(bsi);
        else if (p1 == TIMER_TUNNELS_SCENE_END)
            Close(bsi);
        break;
    case BSE_SOFT_CINEMATIC_DONE:
        // Marks the scene as ended so the later steps return at once, and arms the close at 0 s
        // with cookie 4.
        State.TunnelsSceneEnded = true;
        bsi->RegisterCountdownGameTimer(TIMER_TUNNELS_SCENE_END, 0.0f, 4);
        break;
    default: break;
    }
}
