// Primer_Op_4: the fourth training mission, building and production. The
// player raises a first building, trains units, starts and learns
// techniques, reaches the base and its town grid, trains a champion and a
// further unit, raises the special building and upgrades three walls of the
// town grid, which wins. Progress is one stage word: every step sets it and
// arms a stage reminder on timer 4; a few steps also arm a one-shot
// follow-up line on timer 5.
#pragma once

#include "BattleScriptInterface.h"

// Waypoints, looked up by name on Setup and again on Load.
extern unsigned int WP_BASE;
extern unsigned int ARCHON_SPAWN;
extern unsigned int ARCHON_MOVE;

// Saved: the latest step reached (0 until the first construction, then 2
// to 17), whether the player has reached the base (a byte), the base's
// town grid and two reserved words that only Save and Load touch.
extern unsigned int g_Stage;
extern unsigned char g_BaseReached;
extern unsigned int g_TownGrid;
extern unsigned int g_Reserved[2];

// Countdown timers. The mission's timer dispatch switches over all of them
// without a default, so a timer without a case, or two with one number,
// does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_STAGE_REMINDER = 4,
    TIMER_FOLLOW_UP = 5,
};

// Host numbers the lessons use.
enum : unsigned int {
    BUILDING_TYPE_FIRST = 8,    // the building the first lessons raise
    BUILDING_TYPE_SPECIAL = 50, // the special building of the last lessons
    UNIT_TYPE_SOLDIER = 144,    // the unit trained in the first lessons
    UNIT_TYPE_CHAMPION = 137,
    UNIT_TYPE_FURTHER = 151,    // the unit trained after the champion
    UNIT_TYPE_ARCHON = 141,     // walks in once the further unit exists
    TECHNIQUE_FIRST = 150,
    TECHNIQUE_SECOND = 151,
};

// The user values of the follow-up lines (timer 5).
enum : unsigned int {
    FOLLOW_UP_CONSTRUCTION = 1,
    FOLLOW_UP_SOLDIER_TRAINING = 2,
    FOLLOW_UP_FURTHER_UNIT_TRAINING = 3,
    FOLLOW_UP_CHAMPION_TRAINING = 4,
    FOLLOW_UP_TECHNIQUE = 5,
};

// Narrator lines: a list, or every fifth line from first to last.
void SayLines(BattleScriptInterface* bsi, const unsigned int* lines, unsigned int count);
void SayLineRange(BattleScriptInterface* bsi, unsigned int first, unsigned int last);
// The stage reminder for the step just reached (timer 4, 0.5 s, stage) and
// a follow-up line two seconds from now (timer 5, 2 s, f).
void ArmReminder(BattleScriptInterface* bsi, unsigned int stage);
void ArmFollowUp(BattleScriptInterface* bsi, unsigned int followUp);

// Timer reports (Dispatch.cpp).
void OnStageReminder(BattleScriptInterface* bsi, unsigned int stage);
void OnFollowUp(BattleScriptInterface* bsi, unsigned int followUp);

// Each lesson step runs once in a plug-in's life. A report delivered again
// (a damaged block took the player back through steps already taken, which
// armed their triggers a second time) does nothing the second time, so the
// repetition stops there and the last lesson is armed once.
enum Step : unsigned int {
    STEP_FIRST_CONSTRUCTION_STARTED,
    STEP_FIRST_BUILDING_CONSTRUCTED,
    STEP_SOLDIER_IN_PRODUCTION,
    STEP_FIRST_SOLDIER_TRAINED,
    STEP_TECHNIQUE_STARTED,
    STEP_FIRST_TECHNIQUE_LEARNED,
    STEP_SECOND_SOLDIER_IN_PRODUCTION,
    STEP_SECOND_SOLDIER_TRAINED,
    STEP_BASE_REACHED,
    STEP_BASE_CONSTRUCTION_STARTED,
    STEP_SECOND_TECHNIQUE_LEARNED,
    STEP_CHAMPION_IN_PRODUCTION,
    STEP_CHAMPION_TRAINED,
    STEP_FURTHER_UNIT_IN_PRODUCTION,
    STEP_FURTHER_UNIT_TRAINED,
    STEP_SPECIAL_BUILDING_STARTED,
    STEP_SPECIAL_BUILDING_CONSTRUCTED,
    STEP_WALLS_UPGRADING,
    STEP_COUNT
};
bool FirstTime(Step step);

// Building and production (Production.cpp).
void Opening(BattleScriptInterface* bsi);
void FirstConstructionStarted(BattleScriptInterface* bsi);
void FirstBuildingConstructed(BattleScriptInterface* bsi);
void SoldierInProduction(BattleScriptInterface* bsi);
void FirstSoldierTrained(BattleScriptInterface* bsi);
void TechniqueStarted(BattleScriptInterface* bsi);
void FirstTechniqueLearned(BattleScriptInterface* bsi);
void SecondSoldierInProduction(BattleScriptInterface* bsi);
void SecondSoldierTrained(BattleScriptInterface* bsi);

// The base and its town grid (Base.cpp).
void BaseReached(BattleScriptInterface* bsi);
void BaseConstructionStarted(BattleScriptInterface* bsi);
void SecondTechniqueLearned(BattleScriptInterface* bsi);
void ChampionInProduction(BattleScriptInterface* bsi);
void ChampionTrained(BattleScriptInterface* bsi);
void FurtherUnitInProduction(BattleScriptInterface* bsi);
void FurtherUnitTrained(BattleScriptInterface* bsi);
void SpecialBuildingStarted(BattleScriptInterface* bsi);
void SpecialBuildingConstructed(BattleScriptInterface* bsi);
void WallsUpgrading(BattleScriptInterface* bsi);
