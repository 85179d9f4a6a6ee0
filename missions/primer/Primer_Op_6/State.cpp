// Primer_Op_6's state and its Setup: the map look-ups, the lesson flags and
// the first-family Setup of the training frame.
#include "L_String.h"
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

unsigned int WP_GAME_CAMERA;
unsigned int WP_LADY_M;
unsigned int WP_VIM;
unsigned int WP_UNDERWORLD_ENTRY;
unsigned int WP_UNDERWORLD_MINOTAURS[GUARD_COUNT];

unsigned int g_Hero = 0xFFFFFFFFu;
unsigned int g_Character = 0xFFFFFFFFu;
unsigned int g_Guards[GUARD_COUNT] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

unsigned int g_StreamFirstTalk = 0xFFFFFFFFu;
unsigned int g_StreamRepeat = 0xFFFFFFFFu;
unsigned int g_StreamReward = 0xFFFFFFFFu;

bool g_CharacterSeen;
bool g_Talked;
bool g_Tag4Heard;
bool g_QuestHandedOut;
bool g_QuestSummaryOpened;
bool g_DialogueHistoryOpened;
bool g_AtUnderworldEntry;
bool g_GuardMet;
bool g_GuardsDead;
bool g_ItemGained;
bool g_LoreJournalOpened;
bool g_RewardStreamBuilt;
bool g_RewardTalkStarted;

unsigned int g_Reserved[5];

void LookupWaypoints(BattleScriptInterface* bsi)
{
    WP_GAME_CAMERA = bsi->GetMapWaypointID(L_String("WP_GAME_CAMERA"));
    WP_LADY_M = bsi->GetMapWaypointID(L_String("WP_LADY_M"));
    WP_VIM = bsi->GetMapWaypointID(L_String("WP_VIM"));
    WP_UNDERWORLD_ENTRY = bsi->GetMapWaypointID(L_String("WP_UNDERWORLD_ENTRY"));
    for (unsigned int i = 0; i < GUARD_COUNT; ++i)
        WP_UNDERWORLD_MINOTAURS[i] = bsi->GetMapWaypointID(L_String("WP_UNDERWORLD_MINOTAURS_%u", i + 1));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    bsi->SetGlobalConstructionSpeed(0.25f);
    bsi->SoundEnableNarratorEvents(false);
    bsi->EnableSaveLoad(false);
}

// A battle starts from the state a freshly loaded plug-in has, also when
// the game keeps the plug-in loaded from one battle to the next: no
// lesson done, no unit made, nothing counted.
static void StartingState()
{
    g_Hero = g_Character = 0xFFFFFFFFu;
    for (unsigned int& id : g_Guards)
        id = 0xFFFFFFFFu;
    g_StreamFirstTalk = g_StreamRepeat = g_StreamReward = 0xFFFFFFFFu;
    g_CharacterSeen = g_Talked = g_Tag4Heard = g_QuestHandedOut = g_QuestSummaryOpened = false;
    g_DialogueHistoryOpened = g_AtUnderworldEntry = g_GuardMet = g_GuardsDead = false;
    g_ItemGained = g_LoreJournalOpened = g_RewardStreamBuilt = g_RewardTalkStarted = false;
    for (unsigned int& word : g_Reserved)
        word = 0;
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    StartingState();
    TrainingSetupFirstFamily(bsi, MISSION_TYPE_PRIMER_OP_6);
}

void Say(BattleScriptInterface* bsi, unsigned int line, unsigned int delayMs)
{
    NarratorLine(bsi, line, delayMs);
}
