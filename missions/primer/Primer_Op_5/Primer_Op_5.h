// Primer_Op_5: the fifth training mission. Seven lessons in a row (the
// underworld, traps and resting, a place of power, an expansion grid, a
// keep, the king's screen, damage resistance), each run by a handler that
// takes the event code and one value (a timer number, a unit, a waypoint).
#pragma once

#include "BattleScriptInterface.h"
#include "TrainingFrame.h"

// Waypoints, looked up by name on Setup and again on Load.
extern unsigned int WP_TRANSITION_BARBARIAN_SPAWN;
extern unsigned int WP_TRANSITION_CAMERA;
extern unsigned int WP_TRANSITION_TOP;
extern unsigned int WP_TRAP_AND_REST_START_SPAWN;
extern unsigned int WP_TRAPS_AND_REST_ROGUE_SPAWN;
extern unsigned int WP_TRAPS_AND_REST_ROGUE_DEST;
extern unsigned int WP_POP_BUGBEAR_SPAWN_1;
extern unsigned int WP_POP_BUGBEAR_SPAWN_2;
extern unsigned int WP_POP_BUGBEAR_SPAWN_3;
extern unsigned int WP_POP_BUGBEAR_FACE_1;
extern unsigned int WP_POP_BUGBEAR_FACE_2;
extern unsigned int WP_POP_BUGBEAR_FACE_3;
extern unsigned int WP_POP_RESET_SPAWN;
extern unsigned int WP_EXPANSION_SPAWN;
extern unsigned int WP_EXPANSION_CAMERA;
extern unsigned int WP_TOWN_GRID;
extern unsigned int WP_DAMAGE_RESISTENCE_SORCERER;
extern unsigned int WP_DAMAGE_RESISTENCE_BUGBEAR;

// Map objects and the trap.
extern unsigned int g_JumpLink1;
extern unsigned int g_JumpLink2;
extern unsigned int g_Trap;
extern unsigned int g_PlaceOfPower;
extern unsigned int g_ExpansionGrid;
extern unsigned int g_TownGrid;

// Units and buildings the lessons create (0 until created).
extern unsigned int g_Hero;
extern unsigned int g_SquadSoldier;
extern unsigned int g_RestUnit1;
extern unsigned int g_RestUnit2;
extern unsigned int g_RestUnit3;
extern unsigned int g_Thief;
extern unsigned int g_ExpansionUnit;
extern unsigned int g_Keep;
extern unsigned int g_UnitA;
extern unsigned int g_Bugbear;
extern unsigned int g_UnitB;

// Lesson flags (not saved).
extern bool g_EnteredUnderworld;
extern bool g_ReachedTop;
extern bool g_TrapLessonBegun;
extern bool g_Rested;
extern bool g_DisarmStarted;
extern bool g_TrapDisarmed;
extern bool g_PlaceOfPowerGained;
extern bool g_KeepRepaired;
extern bool g_KeepDemolished;
extern bool g_KingsScreenOpened;
extern bool g_UnitASelected;
extern bool g_UnitBSelected;
extern bool g_UnitBHurt;

// The four reserved words of the state block.
extern unsigned int g_Reserved[4];

// Countdown timers. The mission's timer dispatch switches over all of them
// without a default, so a timer without a case, or two with one number,
// does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_FIRST_LINES = 3,
    TIMER_FOG_OFF = 4,
    TIMER_UNDERWORLD_BEGIN = 5,
    TIMER_UNDERWORLD_REMINDER = 6,
    TIMER_IN_UNDERWORLD = 7,
    TIMER_BACK_ON_TOP = 8,
    TIMER_TOP_REMINDER = 9,
    TIMER_TRAP_BEGIN = 10,
    TIMER_REST_UNITS = 11,
    TIMER_TRAP_WENT_OFF = 12,
    TIMER_REST_REMINDER = 13,
    TIMER_DISARM_REMINDER = 14,
    TIMER_POP_BEGIN = 15,
    TIMER_EXPANSION_BEGIN = 16,
    TIMER_KEEP_BEGIN = 17,
    TIMER_REPAIR_REMINDER = 18,
    TIMER_DEMOLISH_REMINDER = 19,
    TIMER_KINGS_SCREEN_BEGIN = 20,
    TIMER_KINGS_SCREEN_REMINDER = 21,
    TIMER_RESISTANCE_BEGIN = 22,
    TIMER_UNIT_A = 23,
    TIMER_SELECT_A_REMINDER = 24,
    TIMER_BUGBEAR = 25,
    TIMER_BUGBEAR_WAY_OPEN = 26,
    TIMER_UNIT_B = 27,
    TIMER_SELECT_B_REMINDER = 28,
    TIMER_ATTACK_B = 29,
    TIMER_HURT_B_REMINDER = 30,
    TIMER_CLOSING_LINES = 31,
    TIMER_MISSION_WON = 32,
};

// The lesson handlers: code 0 is a timer and the value its number;
// otherwise the value is the report's a1 (a2 for the waypoint report).
void UnderworldLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
void TrapAndRestLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value, unsigned int a2, unsigned int a3);
void PlaceOfPowerLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
void ExpansionLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
void KeepLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
void KingsScreenLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
void DamageResistanceLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
