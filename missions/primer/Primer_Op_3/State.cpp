// Primer_Op_3's state and its Setup: map look-ups, the first settings of
// the map's units and roadblocks, and the switches a new battle starts with
// (the training frame's first family).
#include "L_String.h"
#include "Primer_Op_3.h"
#include "TrainingFrame.h"

unsigned int WP_CAMERA_START;
unsigned int WP_ZERTH_AREA;
unsigned int WP_UNDERWORLD;
unsigned int WP_GOLD_PILES;
unsigned int WP_GOLD_CHESTS;
unsigned int WP_BARB_RUN_TO;
unsigned int WP_BARB_SPAWN;
unsigned int WP_DROP_SCROLL;
unsigned int WP_DROP_POTION;

unsigned int g_Barb1;
unsigned int g_Barb2;
unsigned int g_Rogue;
unsigned int g_Chest1;
unsigned int g_Chest2;
unsigned int g_Minotaur1;
unsigned int g_Minotaur2;
unsigned int g_AboveJumpLink;
unsigned int g_BelowJumpLink;

unsigned int g_HealedUnit;
unsigned int g_ScrollObject;
unsigned int g_PotionObject;

unsigned int g_Stage;
unsigned char g_PotionLost;
bool g_ScrollPickedUp;
bool g_PotionPickedUp;

void LookupWaypoints(BattleScriptInterface* bsi)
{
    WP_CAMERA_START = bsi->GetMapWaypointID(L_String("WP_CAMERA_START"));
    WP_ZERTH_AREA = bsi->GetMapWaypointID(L_String("WP_ZERTH_AREA"));
    WP_UNDERWORLD = bsi->GetMapWaypointID(L_String("WP_UNDERWORLD"));
    WP_GOLD_PILES = bsi->GetMapWaypointID(L_String("WP_GOLD_PILES"));
    WP_GOLD_CHESTS = bsi->GetMapWaypointID(L_String("WP_GOLD_CHESTS"));
    WP_BARB_RUN_TO = bsi->GetMapWaypointID(L_String("WP_BARB_RUN_TO"));
    WP_BARB_SPAWN = bsi->GetMapWaypointID(L_String("WP_BARB_SPAWN"));
    WP_DROP_SCROLL = bsi->GetMapWaypointID(L_String("WP_DROP_SCROLL"));
    WP_DROP_POTION = bsi->GetMapWaypointID(L_String("WP_DROP_POTION"));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    g_Barb1 = bsi->GetObjectID(L_String("BARB_1"));
    g_Barb2 = bsi->GetObjectID(L_String("BARB_2"));
    g_Rogue = bsi->GetObjectID(L_String("ROGUE"));
    g_Chest1 = bsi->GetObjectID(L_String("CHEST_1"));
    g_Chest2 = bsi->GetObjectID(L_String("CHEST_2"));
    g_Minotaur1 = bsi->GetObjectID(L_String("MINOTAUR_1"));
    g_Minotaur2 = bsi->GetObjectID(L_String("MINOTAUR_2"));
    g_AboveJumpLink = bsi->GetObjectID(L_String("ABOVE_JUMPLINK"));
    g_BelowJumpLink = bsi->GetObjectID(L_String("BELOW_JUMPLINK"));

    // The player's three units cannot be killed: badly hurt, they are made
    // invincible (see Event).
    bsi->RegisterUnitHealthBelowPercentage(g_Barb1, 25.0f);
    bsi->RegisterUnitHealthBelowPercentage(g_Barb2, 25.0f);
    bsi->RegisterUnitHealthBelowPercentage(g_Rogue, 25.0f);
    bsi->ToggleBackpack(true);
    bsi->SetRoadblockPassability(0, false);
    bsi->SetRoadblockPassability(1, false);
    bsi->SetRoadblockPassability(3, false);
    bsi->SetRoadblockPassability(2, false);
    bsi->SetRoadblockPassability(5, false);
    bsi->UnitSetCannotDieCritically(g_Minotaur1, false);
    bsi->UnitSetCannotDieCritically(g_Minotaur2, false);
    g_ScrollObject = kNoId;
    g_PotionObject = kNoId;
    g_PotionLost = 0;
    bsi->SoundEnableNarratorEvents(false);
    bsi->EnableSaveLoad(false);
}

// A battle starts from the state a freshly loaded plug-in has, also when
// the game keeps the plug-in loaded from one battle to the next: no
// lesson done, no unit made, nothing counted.
static void StartingState()
{
    g_HealedUnit = g_ScrollObject = g_PotionObject = 0;
    g_Stage = 0;
    g_PotionLost = 0;
    g_ScrollPickedUp = g_PotionPickedUp = false;
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    StartingState();
    TrainingSetupFirstFamily(bsi, MISSION_TYPE_PRIMER_OP_3);
}
