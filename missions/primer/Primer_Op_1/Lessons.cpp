// The ten lesson steps of Primer_Op_1 and their reminders. Beginning a
// step clears its done flag, calls its reminder once and arms the trigger
// that completes it; the completion speaks, acts and begins the next step.
#include "L_ColorConstants.h"
#include "L_Vector.h"
#include "Primer_Op_1.h"
#include "TrainingFrame.h"

// ---- Reminders (flag form: each repeats until its step's flag is set) --------

void ScrollReminder(BattleScriptInterface* bsi)
{
    StepReminder(bsi, g_Scrolled, TIMER_SCROLL_REMINDER, 3.0f,
                 [](BattleScriptInterface* b) { NarratorLine(b, 3015); });
}

void SpotReminder(BattleScriptInterface* bsi)
{
    StepReminder(bsi, g_SpotSeen, TIMER_SPOT_REMINDER, 3.0f, [](BattleScriptInterface* b) {
        NarratorLine(b, 3065);
        NarratorLine(b, 3070);
    });
}

void SelectReminder(BattleScriptInterface* bsi)
{
    StepReminder(bsi, g_TraineeSelected, TIMER_SELECT_REMINDER, 3.0f,
                 [](BattleScriptInterface* b) { NarratorLine(b, 3100); });
}

void MoveReminder(BattleScriptInterface* bsi)
{
    StepReminder(bsi, g_TraineeMoved, TIMER_MOVE_REMINDER, 6.0f, [](BattleScriptInterface* b) {
        NarratorLine(b, 3115, 1200);
        NarratorLine(b, 3120);
    });
}

void SelectSixReminder(BattleScriptInterface* bsi)
{
    StepReminder(bsi, g_SixSelected, TIMER_SELECT_SIX_REMINDER, 6.0f,
                 [](BattleScriptInterface* b) { NarratorLine(b, 3135); });
}

void GroupReminder(BattleScriptInterface* bsi)
{
    StepReminder(bsi, g_GroupFormed, TIMER_GROUP_REMINDER, 3.0f,
                 [](BattleScriptInterface* b) { NarratorLine(b, 3150); });
}

void BridgeReminder(BattleScriptInterface* bsi)
{
    StepReminder(bsi, g_AtTheBridge, TIMER_BRIDGE_REMINDER, 3.0f,
                 [](BattleScriptInterface* b) { NarratorLine(b, 3165); });
}

// ---- The steps -------------------------------------------------------------------

// 1. The opening: the screen fades in over the camera's spot; scrolling
// with the keyboard is asked for.
void Opening(BattleScriptInterface* bsi)
{
    bsi->WaitGameTime(4.0f);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 20);
    bsi->GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0.1f);
    bsi->FadeScreen(L_COLOR_CLEAR, 2.0f);
    NarratorLine(bsi, 3000);
    NarratorLine(bsi, 3005);
    NarratorLine(bsi, 3010);
    g_Scrolled = false;
    ScrollReminder(bsi);
    bsi->RegisterPlayerScrolledWithKeyboard();
}

// 2. The player scrolled. Its trigger is armed once, so it needs no guard.
void Scrolled(BattleScriptInterface* bsi)
{
    g_Scrolled = true;
    NarratorLine(bsi, 3020);
    NarratorLine(bsi, 3025, 3000);
    ArmTimer(bsi, TIMER_AFTER_SCROLL_PAUSE, 3.0f);
}

// 3. A pause, more on the camera, another pause.
void AfterScrollPause(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3030);
    NarratorLine(bsi, 3035);
    ArmTimer(bsi, TIMER_SHOW_THE_SPOT, 3.0f);
}

// 4. The red flag is marked on the minimap; the player is to bring its
// spot on screen.
void ShowTheSpot(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3040);
    NarratorLine(bsi, 3045);
    NarratorLine(bsi, 3050);
    NarratorLine(bsi, 3055, 1000);
    NarratorLine(bsi, 3060, 1500);
    bsi->AddMinimapMarker(WP_RED_FLAG, 0, true);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_RED_FLAG, 20);
    g_SpotSeen = false;
    SpotReminder(bsi);
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bsi->GetWaypoint(WP_RED_FLAG, layer, x, y, z);
    bsi->RegisterLocationOnScreen(layer, x, y, 4.0f, SPOT_SCREEN_ID);
}

// 5. The spot came on screen: the trainee appears and is to be selected.
// Armed once, so no guard.
void SpotOnScreen(BattleScriptInterface* bsi)
{
    g_SpotSeen = true;
    NarratorLine(bsi, 3075, 3500);
    NarratorLine(bsi, 3080);
    NarratorLine(bsi, 3090);
    bsi->GameCameraScrollToWayPoint(WP_BARBARIAN_START, 2.0f);
    bsi->UnitCreate(TRAINEE_UNIT_TYPE, 0, g_Trainee, WP_BARBARIAN_START, false, true);
    NarratorLine(bsi, 3095);
    g_TraineeSelected = false;
    SelectReminder(bsi);
    bsi->RegisterUnitSelected(g_Trainee);
}

// 6. The trainee was selected: it is to be moved to the marked waypoint.
void TraineeSelected(BattleScriptInterface* bsi)
{
    if (g_TraineeSelected)
        return;
    g_TraineeSelected = true;
    NarratorLine(bsi, 3105);
    NarratorLine(bsi, 3110);
    bsi->AddMinimapMarker(WP_MOVE_BARBARIAN, 0, true);
    g_TraineeMoved = false;
    MoveReminder(bsi);
    bsi->RegisterUnitNearWaypoint(g_Trainee, WP_MOVE_BARBARIAN, 10);
}

// 7. The trainee arrived: five reinforcements march in, and all six are
// to be selected at once.
void TraineeMoved(BattleScriptInterface* bsi)
{
    if (g_TraineeMoved)
        return;
    g_TraineeMoved = true;
    NarratorLine(bsi, 3125);
    for (unsigned int i = 0; i < kReinforcementCount; ++i)
        bsi->UnitCreate(TRAINEE_UNIT_TYPE, 0, g_Reinforcement[i], WP_REINFORCEMENTS[i], false, true);
    for (unsigned int i = 0; i < kReinforcementCount; ++i) {
        // The last one's order differs in its fourth argument.
        const bool last = i == kReinforcementCount - 1;
        bsi->UnitMoveWaypoint(g_Reinforcement[i], WP_REINFORCEMENTS_MOVE[i], false, last, false, true);
    }
    NarratorLine(bsi, 3130);
    g_SixSelected = false;
    SelectSixReminder(bsi);
    g_CountingOn = true;
    bsi->RegisterUnitSelected(g_Trainee);
    for (unsigned int i = 0; i < kReinforcementCount; ++i)
        bsi->RegisterUnitSelected(g_Reinforcement[i]);
}

// 8. All six selected: they are to be made selection group 0.
void SixSelected(BattleScriptInterface* bsi)
{
    if (g_SixSelected)
        return;
    g_SixSelected = true;
    NarratorLine(bsi, 3140);
    NarratorLine(bsi, 3145);
    g_GroupFormed = false;
    GroupReminder(bsi);
    bsi->RegisterNumUnitsInSelectionGroup(0, 0, 6);
}

// 9. The group is formed: the bridge is marked and the six are sent there.
void GroupFormed(BattleScriptInterface* bsi)
{
    if (g_GroupFormed)
        return;
    g_GroupFormed = true;
    NarratorLine(bsi, 3155);
    bsi->AddMinimapMarker(WP_DEFEND_BRIDGE, 0, true);
    NarratorLine(bsi, 3160);
    g_AtTheBridge = false;
    BridgeReminder(bsi);
    bsi->RegisterNumUnitsNearWaypoint(6, 0, WP_DEFEND_BRIDGE, 10.0f, BRIDGE_USER_VALUE, BSE_OPERATOR_GREATER_OR_EQUAL,
                                      0xFFFFFFFFu, true);
}

// 10. Six at the bridge: the closing lines, and the battle is won.
void AtTheBridge(BattleScriptInterface* bsi)
{
    if (g_AtTheBridge)
        return;
    g_AtTheBridge = true;
    for (unsigned int line = 3170; line <= 3205; line += 5)
        NarratorLine(bsi, line);
    TrainingEndGame(bsi, true, BSE_NO_EVENT);
}

// ---- Selection counting (step 7 on) ------------------------------------------------

namespace {

// The position of a unit among the six (trainee first), or -1.
int IndexOfSix(unsigned int unit)
{
    if (unit == g_Trainee)
        return 0;
    for (unsigned int i = 0; i < kReinforcementCount; ++i)
        if (unit == g_Reinforcement[i])
            return static_cast<int>(i) + 1;
    return -1;
}

} // namespace

// Each of the six has one selection trigger armed at a time, so a unit
// counts once until it is deselected; at exactly six, step 8 runs.
void CountSelected(BattleScriptInterface* bsi, unsigned int unit)
{
    const int i = IndexOfSix(unit);
    if (i < 0 || g_Counted[i])
        return;
    g_Counted[i] = true;
    ++g_SelectionCount;
    if (g_SelectionCount == 6)
        SixSelected(bsi);
}

// A counted unit was deselected: it stops counting and its selection
// trigger is armed again. A deselection of a unit that is not counted (one
// left over from the trainee's selection in step 6) changes nothing: that
// unit's selection trigger is still armed, and arming it twice would count
// one selection twice.
void CountDeselected(BattleScriptInterface* bsi, unsigned int unit)
{
    const int i = IndexOfSix(unit);
    if (i < 0 || !g_Counted[i])
        return;
    g_Counted[i] = false;
    bsi->RegisterUnitSelected(unit);
    if (g_SelectionCount > 0)
        --g_SelectionCount;
}
