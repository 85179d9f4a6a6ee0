// Primer_Op_1's dispatch: each report to the step or reminder it drives;
// every other report is ignored.
#include "Primer_Op_1.h"
#include "TrainingFrame.h"

namespace {

// Each timer number from the Timer enum runs one step or reminder; a number that matches no case
// does nothing.
void OnTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START: Opening(bsi); break;
    case TIMER_SCROLL_REMINDER: ScrollReminder(bsi); break;
    case TIMER_AFTER_SCROLL_PAUSE: AfterScrollPause(bsi); break;
    case TIMER_SHOW_THE_SPOT: ShowTheSpot(bsi); break;
    case TIMER_SPOT_REMINDER: SpotReminder(bsi); break;
    case TIMER_SELECT_REMINDER: SelectReminder(bsi); break;
    case TIMER_MOVE_REMINDER: MoveReminder(bsi); break;
    case TIMER_SELECT_SIX_REMINDER: SelectSixReminder(bsi); break;
    case TIMER_GROUP_REMINDER: GroupReminder(bsi); break;
    case TIMER_BRIDGE_REMINDER: BridgeReminder(bsi); break;
    }
}

} // namespace

extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle ends once: nothing reported after the end is handled.
    if (TrainingBattleEnded())
        return;
    (void)a3;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnTimer(bsi, a1);
        break;
    case BSE_PLAYER_SCROLLED_WITH_KEYBOARD:
        Scrolled(bsi);
        break;
    case BSE_LOCATION_ON_SCREEN:
        // Only a report carrying the red flag's screen id completes step 5.
        if (a1 == SPOT_SCREEN_ID)
            SpotOnScreen(bsi);
        break;
    // While counting is on, a selection of any of the six goes to the count; before that, only the
    // trainee's selection moves the lessons on.
    case BSE_UNIT_SELECTED:
        if (g_CountingOn)
            CountSelected(bsi, a1);
        else if (a1 == g_Trainee)
            TraineeSelected(bsi);
        break;
    // A deselection matters only while counting is on.
    case BSE_UNIT_DESELECTED:
        if (g_CountingOn)
            CountDeselected(bsi, a1);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        if (a1 == g_Trainee)
            TraineeMoved(bsi);
        break;
    case BSE_NUM_UNITS_IN_SELECTION_GROUP:
        GroupFormed(bsi);
        break;
    // Only the bridge's count trigger carries this user value in a2.
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        if (a2 == BRIDGE_USER_VALUE)
            AtTheBridge(bsi);
        break;
    default:
        break;
    }
}
