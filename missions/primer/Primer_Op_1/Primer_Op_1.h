// Primer_Op_1: the first training mission. Ten lesson steps in a row:
// scroll the camera, find a spot on the map, select one unit and move it,
// select six, form them into a group and send them to the bridge, which
// wins. The steps are in Lessons.cpp, their dispatch in Event.cpp.
#pragma once

#include "BattleScriptInterface.h"

constexpr unsigned int NO_ID = 0xFFFFFFFFu;

// Waypoints, looked up by name on Setup and again on Load.
extern unsigned int WP_GAME_CAMERA;
extern unsigned int WP_RED_FLAG;
extern unsigned int WP_BARBARIAN_START;
extern unsigned int WP_MOVE_BARBARIAN;
extern unsigned int WP_REINFORCEMENTS[5];      // WP_REINFORCEMENTS_1 .. _5
extern unsigned int WP_REINFORCEMENTS_MOVE[5]; // WP_REINFORCEMENTS_MOVE_1 .. _5
extern unsigned int WP_DEFEND_BRIDGE;

// The units the lessons create (all-ones until created): the trainee and
// reinforcements 1 to 5. "The six" are these together.
constexpr unsigned int kReinforcementCount = 5;
extern unsigned int g_Trainee;
extern unsigned int g_Reinforcement[kReinforcementCount];

// Lesson state (not saved).
extern bool g_Scrolled;
extern bool g_SpotSeen;
extern bool g_TraineeSelected;
extern bool g_TraineeMoved;
extern bool g_SixSelected;
extern bool g_GroupFormed;
extern bool g_AtTheBridge;
extern bool g_CountingOn;
extern unsigned int g_SelectionCount;
// Which of the six currently count as selected (trainee first).
extern bool g_Counted[1 + kReinforcementCount];

// The five reserved words of the state block.
constexpr unsigned int kReservedWordCount = 5;
extern unsigned int g_Reserved[kReservedWordCount];

// Countdown timers. The mission's timer dispatch switches over all of them
// without a default, so a timer without a case, or two with one number,
// does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 1,
    TIMER_SCROLL_REMINDER = 2,
    TIMER_AFTER_SCROLL_PAUSE = 3,
    TIMER_SHOW_THE_SPOT = 4,
    TIMER_SPOT_REMINDER = 5,
    TIMER_SELECT_REMINDER = 6,
    TIMER_MOVE_REMINDER = 7,
    TIMER_SELECT_SIX_REMINDER = 8,
    TIMER_GROUP_REMINDER = 9,
    TIMER_BRIDGE_REMINDER = 10,
};

// The id under which the red flag's spot reports coming on screen, and
// the user value of the bridge's count trigger.
constexpr unsigned int SPOT_SCREEN_ID = 1;
constexpr unsigned int BRIDGE_USER_VALUE = 11;
// Every unit of the lesson: type 143 of player 0.
constexpr unsigned int TRAINEE_UNIT_TYPE = 143;

// The steps (Lessons.cpp).
void Opening(BattleScriptInterface* bsi);
void Scrolled(BattleScriptInterface* bsi);
void AfterScrollPause(BattleScriptInterface* bsi);
void ShowTheSpot(BattleScriptInterface* bsi);
void SpotOnScreen(BattleScriptInterface* bsi);
void TraineeSelected(BattleScriptInterface* bsi);
void TraineeMoved(BattleScriptInterface* bsi);
void SixSelected(BattleScriptInterface* bsi);
void GroupFormed(BattleScriptInterface* bsi);
void AtTheBridge(BattleScriptInterface* bsi);

// Selection counting while counting is on.
void CountSelected(BattleScriptInterface* bsi, unsigned int unit);
void CountDeselected(BattleScriptInterface* bsi, unsigned int unit);

// The reminders, each on its own timer.
void ScrollReminder(BattleScriptInterface* bsi);
void SpotReminder(BattleScriptInterface* bsi);
void SelectReminder(BattleScriptInterface* bsi);
void MoveReminder(BattleScriptInterface* bsi);
void SelectSixReminder(BattleScriptInterface* bsi);
void GroupReminder(BattleScriptInterface* bsi);
void BridgeReminder(BattleScriptInterface* bsi);
