// A stand-in training mission for the frame's own tests, built once per
// mission type (FRAME_MISSION_TYPE): its Setup is the frame's Setup of that
// mission, its block the layout of that mission, and its Event drives the
// stage form of the reminder:
//   start timer      stage 3; reminders armed for stages 3, 4 and 5;
//                    the scroll trigger armed
//   scrolled         the stage goes up by one, the scroll trigger again
//   timer 40         the stage-form reminder (rows for stages 3 and 5)
#include "L_String.h"
#include "TrainingFrame.h"

namespace {

unsigned int g_Stage;
unsigned int g_Words[13];
unsigned char g_Flag;

constexpr unsigned int kReminderTimer = 40;

const StagePrompt kRows[] = {
    {3, 2.0f, [](BattleScriptInterface* b) { NarratorLine(b, 9003); }},
    {5, 4.0f, [](BattleScriptInterface* b) { NarratorLine(b, 9005, 0); }},
};

// The block of each training mission, as TrainingFrame.h lists it.
unsigned int BlockOf(TrainingBlockField* f)
{
    unsigned int n = 0;
    switch (FRAME_MISSION_TYPE) {
    case MISSION_TYPE_PRIMER_OP_3:
        for (unsigned int i = 0; i < 13; ++i)
            f[n++] = {&g_Words[i], 4};
        f[n++] = {&g_Flag, 1};
        break;
    case MISSION_TYPE_PRIMER_OP_4:
        f[n++] = {&g_Flag, 1};
        for (unsigned int i = 0; i < 4; ++i)
            f[n++] = {&g_Words[i], 4};
        break;
    case MISSION_TYPE_PRIMER_OP_2:
    case MISSION_TYPE_PRIMER_OP_5:
        for (unsigned int i = 0; i < 4; ++i)
            f[n++] = {&g_Words[i], 4};
        break;
    default: // Primer_Op_1 and _6
        for (unsigned int i = 0; i < 5; ++i)
            f[n++] = {&g_Words[i], 4};
        break;
    }
    return n;
}

} // namespace

void LookupWaypoints(BattleScriptInterface* bsi)
{
    (void)bsi->GetMapWaypointID(L_String("WP_FIXTURE"));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    bsi->SoundEnableNarratorEvents(false);
    bsi->EnableSaveLoad(false);
}

extern "C" {

void Setup(BattleScriptInterface* bsi)
{
#if FRAME_FIRST_FAMILY
    TrainingSetupFirstFamily(bsi, FRAME_MISSION_TYPE);
#else
    TrainingSetupSecondFamily(bsi, FRAME_MISSION_TYPE);
#endif
}

void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    (void)a2;
    if (code == BSE_COUNTDOWN_TIMER_EXPIRED && a1 == TrainingStartTimer(FRAME_MISSION_TYPE)) {
        g_Stage = 3;
        ArmStageReminder(bsi, kReminderTimer, 3);
        ArmStageReminder(bsi, kReminderTimer, 4);
        ArmStageReminder(bsi, kReminderTimer, 5);
        bsi->RegisterPlayerScrolledWithKeyboard();
    } else if (code == BSE_COUNTDOWN_TIMER_EXPIRED && a1 == kReminderTimer) {
        StepReminder(bsi, g_Stage, a3, kReminderTimer, kRows, 2);
    } else if (code == BSE_PLAYER_SCROLLED_WITH_KEYBOARD) {
        ++g_Stage;
        bsi->RegisterPlayerScrolledWithKeyboard();
    }
}

bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    (void)bsi;
    TrainingBlockField fields[16];
    const unsigned int n = BlockOf(fields);
    return TrainingSave(file, fields, n);
}

bool Load(BattleScriptInterface* bsi, L_File& file)
{
    TrainingBlockField fields[16];
    const unsigned int n = BlockOf(fields);
    return TrainingLoad(bsi, file, FRAME_MISSION_TYPE, fields, n);
}
}
