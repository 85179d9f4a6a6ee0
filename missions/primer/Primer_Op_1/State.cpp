// Primer_Op_1's state and its Setup (the first family of the training
// frame): map look-ups and the switches a new battle starts with.
#include "L_String.h"
#include "Primer_Op_1.h"
#include "TrainingFrame.h"

unsigned int WP_GAME_CAMERA;
unsigned int WP_RED_FLAG;
unsigned int WP_BARBARIAN_START;
unsigned int WP_MOVE_BARBARIAN;
unsigned int WP_REINFORCEMENTS[5];
unsigned int WP_REINFORCEMENTS_MOVE[5];
unsigned int WP_DEFEND_BRIDGE;

unsigned int g_Trainee = NO_ID;
unsigned int g_Reinforcement[kReinforcementCount] = {NO_ID, NO_ID, NO_ID, NO_ID, NO_ID};

bool g_Scrolled;
bool g_SpotSeen;
bool g_TraineeSelected;
bool g_TraineeMoved;
bool g_SixSelected;
bool g_GroupFormed;
bool g_AtTheBridge;
bool g_CountingOn;
unsigned int g_SelectionCount;
bool g_Counted[1 + kReinforcementCount];

unsigned int g_Reserved[kReservedWordCount];

void LookupWaypoints(BattleScriptInterface* bsi)
{
    WP_GAME_CAMERA = bsi->GetMapWaypointID(L_String("WP_GAME_CAMERA"));
    WP_RED_FLAG = bsi->GetMapWaypointID(L_String("WP_RED_FLAG"));
    WP_BARBARIAN_START = bsi->GetMapWaypointID(L_String("WP_BARBARIAN_START"));
    WP_MOVE_BARBARIAN = bsi->GetMapWaypointID(L_String("WP_MOVE_BARBARIAN"));
    WP_REINFORCEMENTS[0] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_1"));
    WP_REINFORCEMENTS[1] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_2"));
    WP_REINFORCEMENTS[2] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_3"));
    WP_REINFORCEMENTS[3] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_4"));
    WP_REINFORCEMENTS[4] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_5"));
    WP_REINFORCEMENTS_MOVE[0] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_MOVE_1"));
    WP_REINFORCEMENTS_MOVE[1] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_MOVE_2"));
    WP_REINFORCEMENTS_MOVE[2] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_MOVE_3"));
    WP_REINFORCEMENTS_MOVE[3] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_MOVE_4"));
    WP_REINFORCEMENTS_MOVE[4] = bsi->GetMapWaypointID(L_String("WP_REINFORCEMENTS_MOVE_5"));
    WP_DEFEND_BRIDGE = bsi->GetMapWaypointID(L_String("WP_DEFEND_BRIDGE"));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    bsi->SoundEnableNarratorEvents(false);
    bsi->EnableSaveLoad(false);
}

// A battle starts from the state a freshly loaded plug-in has, also when
// the game keeps the plug-in loaded from one battle to the next: no
// lesson done, no unit made, nothing counted.
static void StartingState()
{
    g_Trainee = NO_ID;
    for (unsigned int& id : g_Reinforcement)
        id = NO_ID;
    g_Scrolled = g_SpotSeen = g_TraineeSelected = g_TraineeMoved = false;
    g_SixSelected = g_GroupFormed = g_AtTheBridge = g_CountingOn = false;
    g_SelectionCount = 0;
    for (bool& counted : g_Counted)
        counted = false;
    for (unsigned int& word : g_Reserved)
        word = 0;
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    StartingState();
    TrainingSetupFirstFamily(bsi, MISSION_TYPE_PRIMER_OP_1);
}
