// Primer_Op_3: the third training mission, exploration and items. Gathering
// crystals, the jump link into the underworld, gold piles, two chests (the
// second opened by a thief), two guards who drop a scroll and a potion,
// the backpack, and healing a wounded unit. Progress is one stage word;
// each stage's reminder repeats on timer 10 until the stage is passed.
#pragma once

#include "BattleScriptInterface.h"

// Waypoints, looked up by name on Setup and again on Load.
extern unsigned int WP_CAMERA_START;
extern unsigned int WP_ZERTH_AREA;
extern unsigned int WP_UNDERWORLD;
extern unsigned int WP_GOLD_PILES;
extern unsigned int WP_GOLD_CHESTS;
extern unsigned int WP_BARB_RUN_TO;
extern unsigned int WP_BARB_SPAWN;
extern unsigned int WP_DROP_SCROLL;
extern unsigned int WP_DROP_POTION;

// Map objects and units, looked up by name on Setup (saved).
extern unsigned int g_Barb1;
extern unsigned int g_Barb2;
extern unsigned int g_Rogue;
extern unsigned int g_Chest1;
extern unsigned int g_Chest2;
extern unsigned int g_Minotaur1;
extern unsigned int g_Minotaur2;
extern unsigned int g_AboveJumpLink;
extern unsigned int g_BelowJumpLink;

// What the lessons create (saved): the wounded unit, and the two items the
// guards drop (all-ones until created).
extern unsigned int g_HealedUnit;
extern unsigned int g_ScrollObject;
extern unsigned int g_PotionObject;

// The latest step reached, 1 to 15 (0 before the opening; saved).
extern unsigned int g_Stage;
// The player lost the potion item (saved; a byte, 0 or 1, kept as the
// saved game holds it).
extern unsigned char g_PotionLost;
// Which dropped item has been picked up (not saved).
extern bool g_ScrollPickedUp;
extern bool g_PotionPickedUp;

// Countdown timers. The mission's timer dispatch switches over all of them
// without a default, so a timer without a case, or two with one number,
// does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_STAGE_REMINDER = 10,
};

constexpr unsigned int kNoId = 0xFFFFFFFFu;

// The steps, in the order the lessons run.
void OnOpening(BattleScriptInterface* bsi);                 // 1
void OnAtCrystalArea(BattleScriptInterface* bsi);           // 2
void OnCrystalsCollected(BattleScriptInterface* bsi);       // 3
void OnBarbarianAtUnderworld(BattleScriptInterface* bsi);   // 4
void OnPlayerAtUnderworld(BattleScriptInterface* bsi);      // 4b
void OnAtGoldPiles(BattleScriptInterface* bsi);             // 5
void OnAtChests(BattleScriptInterface* bsi);                // 6
void OnFirstChestAction(BattleScriptInterface* bsi);        // 7
void OnFirstChestOpened(BattleScriptInterface* bsi);        // 8
void OnSecondChestAction(BattleScriptInterface* bsi);       // 9
void OnSecondChestOpened(BattleScriptInterface* bsi);       // 10
void OnGuardKilled(BattleScriptInterface* bsi, unsigned int guard); // 11
void OnScrollPickedUp(BattleScriptInterface* bsi);          // 12
void OnPotionPickedUp(BattleScriptInterface* bsi);          // 12
void OnBackpackClosed(BattleScriptInterface* bsi);          // 13
void OnBackpackOpened(BattleScriptInterface* bsi);          // 14
void OnUnitHealed(BattleScriptInterface* bsi);              // 15

// The stage reminder's report with the stage that armed it.
void OnStageReminder(BattleScriptInterface* bsi, unsigned int stage);
// Arms the reminder of a stage just reached (timer 10, 0.5 s, stage).
void ArmReminder(BattleScriptInterface* bsi, unsigned int stage);
