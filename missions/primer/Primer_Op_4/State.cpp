// Primer_Op_4's state and its Setup: the map look-ups, the first values of
// the lesson state, and the second-family Setup of the training frame.
#include "L_String.h"
#include "Primer_Op_4.h"
#include "TrainingFrame.h"

unsigned int WP_BASE;
unsigned int ARCHON_SPAWN;
unsigned int ARCHON_MOVE;

unsigned int g_Stage;
unsigned char g_BaseReached;
unsigned int g_TownGrid;
unsigned int g_Reserved[2];

// The opening camera's name, declared twice by the map's script; no lesson
// reads it.
static L_FixedString<255> CWP_OPENING_CINEMATIC_1("CWP_OPENING_CINEMATIC");
static L_FixedString<255> CWP_OPENING_CINEMATIC_2("CWP_OPENING_CINEMATIC");

void LookupWaypoints(BattleScriptInterface* bsi)
{
    WP_BASE = bsi->GetMapWaypointID(L_String("WP_BASE"));
    ARCHON_SPAWN = bsi->GetMapWaypointID(L_String("ARCHON_SPAWN"));
    ARCHON_MOVE = bsi->GetMapWaypointID(L_String("ARCHON_MOVE"));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    g_Stage = 0;
    g_BaseReached = 0;
    g_TownGrid = bsi->GetObjectID(L_String("Nexus Grid 0"));
    // Slow building while the screen is still black; the opening sets it
    // back to normal.
    bsi->SetGlobalConstructionSpeed(0.25f);
    bsi->SoundEnableNarratorEvents(false);
    bsi->EnableSaveLoad(false);
}

// The steps taken in this battle, each at most once.
static bool s_Taken[STEP_COUNT];

// A battle starts from the state a freshly loaded plug-in has, also when
// the game keeps the plug-in loaded from one battle to the next: no
// lesson done, no unit made, nothing counted.
static void StartingState()
{
    g_Stage = 0;
    g_BaseReached = 0;
    g_TownGrid = 0;
    for (unsigned int& word : g_Reserved)
        word = 0;
    for (bool& taken : s_Taken)
        taken = false;
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    StartingState();
    TrainingSetupSecondFamily(bsi, MISSION_TYPE_PRIMER_OP_4);
}

void SayLines(BattleScriptInterface* bsi, const unsigned int* lines, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        NarratorLine(bsi, lines[i]);
}

void SayLineRange(BattleScriptInterface* bsi, unsigned int first, unsigned int last)
{
    for (unsigned int line = first; line <= last; line += 5)
        NarratorLine(bsi, line);
}

void ArmReminder(BattleScriptInterface* bsi, unsigned int stage)
{
    ArmStageReminder(bsi, TIMER_STAGE_REMINDER, stage);
}

void ArmFollowUp(BattleScriptInterface* bsi, unsigned int followUp)
{
    bsi->RegisterCountdownGameTimer(TIMER_FOLLOW_UP, 2.0f, followUp);
}

bool FirstTime(Step step)
{
    if (s_Taken[step])
        return false;
    s_Taken[step] = true;
    return true;
}
