// The underworld lesson: go down through the jump link, then climb back to
// the top.
#include "Primer_Op_5.h"

// Runs the underworld lesson's timer chain. BEGIN connects the jump links and arms a 0 s reminder.
// IN_UNDERWORLD and BACK_ON_TOP are armed by the two events in UnderworldLesson. BACK_ON_TOP hands
// over to the trap lesson through TIMER_TRAP_BEGIN.
static void UnderworldTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_UNDERWORLD_BEGIN:
        NarratorLine(bsi, 6295);
        bsi->SetTerrainLayerToAboveGround();
        bsi->GameCameraMoveToWaypoint(WP_TRANSITION_BARBARIAN_SPAWN);
        bsi->RegisterLocalPlayerFirstEnterUnderworld();
        bsi->ObjectConnectJumpLinks(g_JumpLink1, g_JumpLink2);
        ArmTimer(bsi, TIMER_UNDERWORLD_REMINDER, 0.0f);
        break;
    case TIMER_UNDERWORLD_REMINDER:
        // StepReminder is given the step's done flag, its own timer, the 20 s interval and the
        // line to speak.
        StepReminder(bsi, g_EnteredUnderworld, TIMER_UNDERWORLD_REMINDER, 20.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6300); });
        break;
    case TIMER_IN_UNDERWORLD:
        bsi->SetTerrainLayerToBelowGround();
        bsi->GameCameraScrollToWayPoint(WP_TRANSITION_CAMERA, 1.0f);
        NarratorLine(bsi, 6305);
        NarratorLine(bsi, 6310);
        ArmTimer(bsi, TIMER_TOP_REMINDER, 0.0f);
        // Player 0 coming within 20 of the top waypoint produces the BSE_PLAYER_NEAR_WAYPOINT
        // report handled below.
        bsi->RegisterPlayerNearWaypoint(0, WP_TRANSITION_TOP, 20);
        break;
    case TIMER_TOP_REMINDER:
        StepReminder(bsi, g_ReachedTop, TIMER_TOP_REMINDER, 10.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6315); });
        break;
    case TIMER_BACK_ON_TOP:
        bsi->SetTerrainLayerToAboveGround();
        bsi->GameCameraScrollToWayPoint(WP_TRANSITION_TOP, 1.0f);
        NarratorLine(bsi, 6320);
        ArmTimer(bsi, TIMER_TRAP_BEGIN, 2.0f);
        break;
    default:
        break;
    }
}

void UnderworldLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        UnderworldTimer(bsi, value);
        break;
    case BSE_LOCAL_PLAYER_FIRST_ENTER_UNDERWORLD:
        // The flag makes a repeated underworld-entry report a no-op, so TIMER_IN_UNDERWORLD is
        // armed only once.
        if (g_EnteredUnderworld)
            return;
        g_EnteredUnderworld = true;
        ArmTimer(bsi, TIMER_IN_UNDERWORLD, 1.0f);
        // The camera jumps to the hero at once (0 s), while the lesson's next lines wait the 1 s
        // timer.
        bsi->GameCameraScrollToUnit(g_Hero, 0.0f);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (g_ReachedTop)
            return;
        g_ReachedTop = true;
        ArmTimer(bsi, TIMER_BACK_ON_TOP, 1.0f);
        bsi->GameCameraScrollToUnit(g_Hero, 0.0f);
        break;
    default:
        break;
    }
}
