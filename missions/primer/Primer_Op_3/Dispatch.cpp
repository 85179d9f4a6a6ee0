// Primer_Op_3's Event and the stage reminder: each report goes to its
// step; a report that no row names does nothing.
#include "Primer_Op_3.h"
#include "TrainingFrame.h"

namespace {

// Each of these prompts speaks one narrator line; kPrompts below decides which stage uses which
// prompt.
void Prompt1(BattleScriptInterface* bsi) { NarratorLine(bsi, 4025); }
void Prompt2(BattleScriptInterface* bsi) { NarratorLine(bsi, 4030); }
// The jump link opens with the first reminder of the crystals step.
void Prompt3(BattleScriptInterface* bsi)
{
    // The line is spoken first, then the two jump links are connected; every run of this prompt
    // makes both calls.
    NarratorLine(bsi, 4105);
    bsi->ObjectConnectJumpLinks(g_AboveJumpLink, g_BelowJumpLink);
}
void Prompt4(BattleScriptInterface* bsi)
{
    bsi->SetRoadblockPassability(3, true);
    NarratorLine(bsi, 4165);
}
void Prompt5(BattleScriptInterface* bsi)
{
    bsi->SetRoadblockPassability(2, true);
    NarratorLine(bsi, 4190);
}
void Prompt6(BattleScriptInterface* bsi) { NarratorLine(bsi, 4200); }
// Prompt7 serves both stage 7 and stage 9 in kPrompts.
void Prompt7(BattleScriptInterface* bsi) { NarratorLine(bsi, 4215); }
void Prompt8(BattleScriptInterface* bsi) { NarratorLine(bsi, 4235); }
void Prompt10(BattleScriptInterface* bsi) { NarratorLine(bsi, 4265); }
void Prompt12(BattleScriptInterface* bsi) { NarratorLine(bsi, 4350); }
void Prompt13(BattleScriptInterface* bsi) { NarratorLine(bsi, 4360); }
void Prompt14(BattleScriptInterface* bsi) { NarratorLine(bsi, 4375); }

// Stages 11 and 15 have no prompt; no step arms the one of stage 10.
const StagePrompt kPrompts[] = {
    {1, 10.0f, Prompt1},   {2, 10.0f, Prompt2},   {3, 10.0f, Prompt3},   {4, 10.0f, Prompt4},
    {5, 10.0f, Prompt5},   {6, 10.0f, Prompt6},   {7, 10.0f, Prompt7},   {8, 10.0f, Prompt8},
    {9, 10.0f, Prompt7},   {10, 20.0f, Prompt10}, {12, 10.0f, Prompt12}, {13, 10.0f, Prompt13},
    {14, 10.0f, Prompt14},
};
// Counted from the array itself (13 rows now), so a row added to kPrompts is included without
// editing this.
constexpr unsigned int kPromptCount = sizeof kPrompts / sizeof kPrompts[0];

// Compared with a1 of the backpack reports, so only player 0's backpack opening or closing is
// handled.
constexpr unsigned int kLocalPlayer = 0;

} // namespace

void ArmReminder(BattleScriptInterface* bsi, unsigned int stage)
{
    ArmStageReminder(bsi, TIMER_STAGE_REMINDER, stage);
}

void OnStageReminder(BattleScriptInterface* bsi, unsigned int stage)
{
    // StepReminder gets the current g_Stage next to the stage the report carries, plus the prompt
    // table and its count.
    StepReminder(bsi, g_Stage, stage, TIMER_STAGE_REMINDER, kPrompts, kPromptCount);
}

extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle ends once: nothing reported after the end is handled.
    if (TrainingBattleEnded())
        return;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // a1 is the timer id; ids other than these two fall through and do nothing.
        switch (static_cast<Timer>(a1)) {
        case TIMER_MISSION_START: OnOpening(bsi); break;
        // The stage comes from the report's third argument.
        case TIMER_STAGE_REMINDER: OnStageReminder(bsi, a3); break;
        }
        break;

    case BSE_PLAYER_NEAR_WAYPOINT:
        // a2 is the waypoint; a report for any other waypoint is ignored.
        if (a2 == WP_ZERTH_AREA)
            OnAtCrystalArea(bsi);
        else if (a2 == WP_UNDERWORLD)
            OnPlayerAtUnderworld(bsi);
        else if (a2 == WP_GOLD_PILES)
            OnAtGoldPiles(bsi);
        else if (a2 == WP_GOLD_CHESTS)
            OnAtChests(bsi);
        break;

    case BSE_ZERTHS_COLLECTED:
        OnCrystalsCollected(bsi);
        break;

    case BSE_UNIT_NEAR_WAYPOINT:
        // Only counts while g_Stage is below 4: at stage 3 it is handled, from stage 4 on it does
        // nothing.
        if (a2 == WP_UNDERWORLD && g_Stage < 4)
            OnBarbarianAtUnderworld(bsi);
        break;

    case BSE_OBJECT_CONTEXT_ACTION:
        // a1 is the object acted on; context actions on other objects are ignored.
        if (a1 == g_Chest2)
            OnSecondChestAction(bsi);
        else if (a1 == g_Chest1)
            OnFirstChestAction(bsi);
        break;

    case BSE_OBJECT_DESTROYED:
        // The chests, the scroll and the potion all end through this report; any other object is
        // ignored.
        if (a1 == g_Chest1)
            OnFirstChestOpened(bsi);
        else if (a1 == g_Chest2)
            OnSecondChestOpened(bsi);
        else if (a1 == g_ScrollObject)
            OnScrollPickedUp(bsi);
        else if (a1 == g_PotionObject)
            OnPotionPickedUp(bsi);
        break;

    case BSE_UNIT_KILLED:
        // Only the two guards lead anywhere, and the killed unit's id is passed on.
        if (a1 == g_Minotaur1 || a1 == g_Minotaur2)
            OnGuardKilled(bsi, a1);
        break;

    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        // Any unit reported here is made invincible, with no check of which unit it is.
        bsi->UnitSetInvincible(a1, true);
        break;

    case BSE_PLAYER_LOST_PICKUP_ITEM:
        // Only the flag is set; nothing is called.
        g_PotionLost = 1;
        break;

    case BSE_BACKPACK_CLOSED:
        if (a1 == kLocalPlayer)
            OnBackpackClosed(bsi);
        break;

    case BSE_BACKPACK_OPENED:
        if (a1 == kLocalPlayer)
            OnBackpackOpened(bsi);
        break;

    case BSE_UNIT_HEALTH_ABOVE_PERCENTAGE:
        // Only the unit held in g_HealedUnit counts.
        if (a1 == g_HealedUnit)
            OnUnitHealed(bsi);
        break;

    default:
        break;
    }
}
