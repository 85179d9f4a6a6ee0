// Primer_Op_4's Event: which step each report completes, and the two kinds
// of timer that keep the player reminded.
#include "Primer_Op_4.h"
#include "TrainingFrame.h"

namespace {

// Fixing the line and delay as template arguments turns each prompt into a function of bsi alone,
// so kReminders can hold one per stage.
template <unsigned int Line, unsigned int DelayMs = NARRATOR_DELAY_MS>
void Prompt(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, Line, DelayMs);
}

// Stage reminders: the prompt of each stage that has one, and how often it
// repeats while the player has not moved on.
const StagePrompt kReminders[] = {
    {1, 30.0f, Prompt<5030>},
    {3, 15.0f, Prompt<5075>},
    {5, 15.0f, Prompt<5285>},
    {7, 15.0f, Prompt<5075>},
    {8, 15.0f, Prompt<5335>},
    {9, 30.0f, Prompt<5385>},
    {10, 15.0f, Prompt<5425>},
    {11, 15.0f, Prompt<5470>},
    {13, 15.0f, Prompt<5560>},
    {15, 15.0f, Prompt<5665>},
    {16, 45.0f, Prompt<5720, 3000>},
};

// Follow-ups: one line, once, unless the player is already past the step.
struct FollowUp {
    // Matched against the follow-up timer's user value.
    unsigned int value;
    // The highest g_Stage at which the line is still said; past it the player has already done the
    // step.
    unsigned int lastStage;
    unsigned int line;
};
// Looked up by value, so the order of entries does not matter.
const FollowUp kFollowUps[] = {
    {FOLLOW_UP_CONSTRUCTION, 2, 5060},
    {FOLLOW_UP_SOLDIER_TRAINING, 4, 5100},
    {FOLLOW_UP_FURTHER_UNIT_TRAINING, 14, 5575},
    {FOLLOW_UP_CHAMPION_TRAINING, 12, 5485},
    {FOLLOW_UP_TECHNIQUE, 6, 5305},
};

void OnTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int userValue)
{
    // A timer number outside the enum matches no case and is ignored.
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        Opening(bsi);
        break;
    case TIMER_STAGE_REMINDER:
        OnStageReminder(bsi, userValue);
        break;
    case TIMER_FOLLOW_UP:
        OnFollowUp(bsi, userValue);
        break;
    }
}

// The special type is checked first, so its report never falls into the base or first-construction
// steps. Any other type goes by g_BaseReached: before the base it reaches
// FirstConstructionStarted, afterwards BaseConstructionStarted.
void OnConstructing(BattleScriptInterface* bsi, unsigned int buildingType)
{
    if (buildingType == BUILDING_TYPE_SPECIAL)
        SpecialBuildingStarted(bsi);
    else if (g_BaseReached)
        BaseConstructionStarted(bsi);
    else
        FirstConstructionStarted(bsi);
}

// Reports for any other building type are ignored.
void OnConstructed(BattleScriptInterface* bsi, unsigned int buildingType)
{
    if (buildingType == BUILDING_TYPE_FIRST)
        FirstBuildingConstructed(bsi);
    else if (buildingType == BUILDING_TYPE_SPECIAL)
        SpecialBuildingConstructed(bsi);
}

void OnInProduction(BattleScriptInterface* bsi, unsigned int unitType)
{
    switch (unitType) {
    case UNIT_TYPE_SOLDIER:
        // A soldier report counts only at stage 3 or 7. For example, a soldier queued at stage 5
        // changes nothing.
        if (g_Stage == 3)
            SoldierInProduction(bsi);
        else if (g_Stage == 7)
            SecondSoldierInProduction(bsi);
        break;
    case UNIT_TYPE_CHAMPION:
        ChampionInProduction(bsi);
        break;
    case UNIT_TYPE_FURTHER:
        FurtherUnitInProduction(bsi);
        break;
    default:
        break;
    }
}

// The user value of each unit count registration names the lesson.
void OnUnitsOnSide(BattleScriptInterface* bsi, unsigned int userValue)
{
    // 1 and 2 are the third arguments of the soldier registrations in Production.cpp. The champion
    // and the further unit register their own type number as the user value.
    switch (userValue) {
    case 1:
        FirstSoldierTrained(bsi);
        break;
    case 2:
        SecondSoldierTrained(bsi);
        break;
    case UNIT_TYPE_CHAMPION:
        ChampionTrained(bsi);
        break;
    case UNIT_TYPE_FURTHER:
        FurtherUnitTrained(bsi);
        break;
    default:
        break;
    }
}

void OnTechniqueLearned(BattleScriptInterface* bsi, unsigned int technique)
{
    if (technique == TECHNIQUE_FIRST)
        FirstTechniqueLearned(bsi);
    else if (technique == TECHNIQUE_SECOND)
        SecondTechniqueLearned(bsi);
}

} // namespace

// The timer's user value is the stage it was armed for. StepReminder gets it together with the
// current g_Stage, the timer to rearm and the reminder table.
void OnStageReminder(BattleScriptInterface* bsi, unsigned int stage)
{
    StepReminder(bsi, g_Stage, stage, TIMER_STAGE_REMINDER, kReminders,
                 static_cast<unsigned int>(sizeof kReminders / sizeof kReminders[0]));
}

void OnFollowUp(BattleScriptInterface* bsi, unsigned int followUp)
{
    // Example: the champion follow-up (4) fires at g_Stage 12 and says 5485. At 13 the champion is
    // already trained, so nothing is said. A value not in the table does nothing.
    for (const FollowUp& f : kFollowUps) {
        if (f.value != followUp)
            continue;
        if (g_Stage <= f.lastStage)
            NarratorLine(bsi, f.line);
        return;
    }
}

// Each code carries its data in a different argument: timers use a1 and a3, construction starts
// a2, constructed buildings a1, unit counts a2, and waypoints a2.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle ends once: nothing reported after the end is handled.
    if (TrainingBattleEnded())
        return;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnTimer(bsi, a1, a3);
        break;
    case BSE_BUILDING_TYPE_IS_CONSTRUCTING:
        OnConstructing(bsi, a2);
        break;
    case BSE_BUILDING_CONSTRUCTED:
        OnConstructed(bsi, a1);
        break;
    case BSE_UNIT_TYPE_IN_PRODUCTION:
        OnInProduction(bsi, a1);
        break;
    case BSE_NUM_UNITS_ON_SIDE:
        OnUnitsOnSide(bsi, a2);
        break;
    case BSE_TECHNIQUE_STARTED:
        TechniqueStarted(bsi);
        break;
    case BSE_TECHNIQUE_LEARNED:
        OnTechniqueLearned(bsi, a1);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        // WP_BASE is the only waypoint checked; proximity reports for any other waypoint are
        // ignored.
        if (a2 == WP_BASE)
            BaseReached(bsi);
        break;
    case BSE_NUM_TOWN_GRID_WALLS_UPGRADING:
        WallsUpgrading(bsi);
        break;
    default:
        break;
    }
}
