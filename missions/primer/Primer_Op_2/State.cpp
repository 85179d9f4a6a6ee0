// Primer_Op_2's state and its Setup: map look-ups, the lesson flags, and
// the switches a new battle starts with (the training frame's second
// family).
#include "L_String.h"
#include "Primer_Op_2.h"
#include "TrainingFrame.h"

unsigned int WP_6_BARBARIAN_SPAWN;
unsigned int WP_6_BUGBEAR_SPAWN;
unsigned int WP_ATTACK_MOVE_BARBARIAN_SPAWN;
unsigned int WP_ATTACK_MOVE_SPIDER_SPAWN;
unsigned int WP_ATTACK_MOVE_SPIDER_FACE;
unsigned int WP_ATTACK_MOVE_BUGBEAR_SPAWN;
unsigned int WP_ATTACK_MOVE_BUGBEAR_FACE;
unsigned int WP_RAGE_BARBARIAN_SPAWN;
unsigned int WP_RAGE_BUGBEAR_SPAWN;

unsigned int g_FightEnemy[kFightEnemyCount];
unsigned int g_Trainee;
unsigned int g_Spider;
unsigned int g_Bugbear;
unsigned int g_Caster;
unsigned int g_FinalEnemyA;
unsigned int g_FinalEnemyB;

bool g_FightStarted;
bool g_FightOver;
bool g_SecondChanceUsed;
bool g_TraineeSelected;
bool g_AttackMoveGiven;
bool g_CorrectionRunning;
bool g_CasterSelected;
bool g_SpellCast;
bool g_FinalFightOn;
bool g_CasterDied;
bool g_FinalFightWon;

unsigned int g_Reserved[4];

// The opening camera's name, kept twice as the map's scripts declare it;
// no lesson reads it.
static L_FixedString<255> CWP_OPENING_CINEMATIC_1("CWP_OPENING_CINEMATIC");
static L_FixedString<255> CWP_OPENING_CINEMATIC_2("CWP_OPENING_CINEMATIC");

void LookupWaypoints(BattleScriptInterface* bsi)
{
    WP_6_BARBARIAN_SPAWN = bsi->GetMapWaypointID(L_String("WP_6_BARBARIAN_SPAWN"));
    WP_6_BUGBEAR_SPAWN = bsi->GetMapWaypointID(L_String("WP_6_BUGBEAR_SPAWN"));
    WP_ATTACK_MOVE_BARBARIAN_SPAWN = bsi->GetMapWaypointID(L_String("WP_ATTACK_MOVE_BARBARIAN_SPAWN"));
    WP_ATTACK_MOVE_SPIDER_SPAWN = bsi->GetMapWaypointID(L_String("WP_ATTACK_MOVE_SPIDER_SPAWN"));
    WP_ATTACK_MOVE_SPIDER_FACE = bsi->GetMapWaypointID(L_String("WP_ATTACK_MOVE_SPIDER_FACE"));
    WP_ATTACK_MOVE_BUGBEAR_SPAWN = bsi->GetMapWaypointID(L_String("WP_ATTACK_MOVE_BUGBEAR_SPAWN"));
    WP_ATTACK_MOVE_BUGBEAR_FACE = bsi->GetMapWaypointID(L_String("WP_ATTACK_MOVE_BUGBEAR_FACE"));
    WP_RAGE_BARBARIAN_SPAWN = bsi->GetMapWaypointID(L_String("WP_RAGE_BARBARIAN_SPAWN"));
    WP_RAGE_BUGBEAR_SPAWN = bsi->GetMapWaypointID(L_String("WP_RAGE_BUGBEAR_SPAWN"));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    // Every lesson flag starts clear; caster died keeps its value.
    g_FightStarted = false;
    g_FightOver = false;
    g_SecondChanceUsed = false;
    g_TraineeSelected = false;
    g_AttackMoveGiven = false;
    g_CorrectionRunning = false;
    g_CasterSelected = false;
    g_SpellCast = false;
    g_FinalFightOn = false;
    g_FinalFightWon = false;
    bsi->SoundEnableNarratorEvents(false);
    bsi->EnableSaveLoad(false);
}

// A battle starts from the state a freshly loaded plug-in has, also when
// the game keeps the plug-in loaded from one battle to the next: no
// lesson done, no unit made, nothing counted.
static void StartingState()
{
    for (unsigned int& id : g_FightEnemy)
        id = 0;
    g_Trainee = g_Spider = g_Bugbear = g_Caster = g_FinalEnemyA = g_FinalEnemyB = 0;
    g_FightStarted = g_FightOver = g_SecondChanceUsed = false;
    g_TraineeSelected = g_AttackMoveGiven = g_CorrectionRunning = false;
    g_CasterSelected = g_SpellCast = g_FinalFightOn = g_CasterDied = g_FinalFightWon = false;
    for (unsigned int& word : g_Reserved)
        word = 0;
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    StartingState();
    TrainingSetupSecondFamily(bsi, MISSION_TYPE_PRIMER_OP_2);
}
