// Countdown timers and the two forms of the step reminder.
#include "TrainingFrame.h"

void ArmTimer(BattleScriptInterface* bsi, unsigned int timer, float seconds)
{
    // Every timer armed through here carries TIMER_USER_VALUE_NONE, while stage reminders carry
    // their stage as the user value.
    bsi->RegisterCountdownGameTimer(timer, seconds, TIMER_USER_VALUE_NONE);
}

void ArmStartTimer(BattleScriptInterface* bsi, unsigned int timerMissionStart)
{
    ArmTimer(bsi, timerMissionStart, 0.1f);
}

unsigned int TrainingStartTimer(unsigned int missionType)
{
    // Primer_Op_1 and _6 start on timer 1; every other mission starts on timer 0.
    return missionType == MISSION_TYPE_PRIMER_OP_1 || missionType == MISSION_TYPE_PRIMER_OP_6 ? 1u : 0u;
}

void StepReminder(BattleScriptInterface* bsi, bool done, unsigned int timer, float period, StepPrompt prompt)
{
    // Once the done flag is set, nothing is prompted or re-armed, so the next report ends the
    // chain.
    if (done)
        return;
    prompt(bsi);
    ArmTimer(bsi, timer, period);
}

void ArmStageReminder(BattleScriptInterface* bsi, unsigned int timer, unsigned int stage)
{
    bsi->RegisterCountdownGameTimer(timer, 0.5f, stage);
}

bool StepReminder(BattleScriptInterface* bsi, unsigned int stageWord, unsigned int reported, unsigned int timer,
                  const StagePrompt* rows, unsigned int rowCount)
{
    // Report 3 with stage word 5 is stale and returns false. A report equal to the stage word
    // still prompts.
    if (stageWord > reported)
        return false; // the player has moved on
    // Rows are searched for the reported stage. With rows {3, 5}, report 4 finds no row, returns
    // false and is not re-armed.
    for (unsigned int i = 0; i < rowCount; ++i) {
        if (rows[i].stage != reported)
            continue;
        rows[i].prompt(bsi);
        // Re-arming with the same stage as the user value lets the next report be checked again.
        bsi->RegisterCountdownGameTimer(timer, rows[i].period, reported);
        return true;
    }
    return false;
}
