// Primer_Op_2: the second training mission, combat and orders. Four
// lessons in a row: a fight of six against six (with one second chance),
// the attack-move order (a plain move is undone and the unit put back), a
// unit's spell, and a final fight of that unit against two enemies that
// repeats until the unit survives.
#pragma once

#include "BattleScriptInterface.h"

// Waypoints, looked up by name on Setup and again on Load.
extern unsigned int WP_6_BARBARIAN_SPAWN;
extern unsigned int WP_6_BUGBEAR_SPAWN;
extern unsigned int WP_ATTACK_MOVE_BARBARIAN_SPAWN;
extern unsigned int WP_ATTACK_MOVE_SPIDER_SPAWN;
extern unsigned int WP_ATTACK_MOVE_SPIDER_FACE;
extern unsigned int WP_ATTACK_MOVE_BUGBEAR_SPAWN;
extern unsigned int WP_ATTACK_MOVE_BUGBEAR_FACE;
extern unsigned int WP_RAGE_BARBARIAN_SPAWN;
extern unsigned int WP_RAGE_BUGBEAR_SPAWN;

// Units the lessons create (0 until created).
constexpr unsigned int kFightEnemyCount = 6;
extern unsigned int g_FightEnemy[kFightEnemyCount];
extern unsigned int g_Trainee;
extern unsigned int g_Spider;
extern unsigned int g_Bugbear;
extern unsigned int g_Caster;
extern unsigned int g_FinalEnemyA;
extern unsigned int g_FinalEnemyB;

// Lesson flags (not saved).
extern bool g_FightStarted;
extern bool g_FightOver;
extern bool g_SecondChanceUsed;
extern bool g_TraineeSelected;
extern bool g_AttackMoveGiven;
extern bool g_CorrectionRunning;
extern bool g_CasterSelected;
extern bool g_SpellCast;
extern bool g_FinalFightOn;
extern bool g_CasterDied;
// Set once the final fight's win has started the closing lines, so that a
// second "all units dead" report for player 1 cannot end the battle twice.
extern bool g_FinalFightWon;

// The four reserved words of the state block.
extern unsigned int g_Reserved[4];

// Countdown timers. The mission's timer dispatch switches over all of them
// without a default, so a timer without a case, or two with one number,
// does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_FIGHT_FIRST_LINES = 3,
    TIMER_FIGHT_FOG_OFF = 4,
    TIMER_FIGHT_ENEMIES_COME = 5,
    TIMER_FIGHT_RETARGET = 6,
    TIMER_ATTACK_MOVE_BEGIN = 7,
    TIMER_ATTACK_MOVE_SELECT = 8,
    TIMER_ATTACK_MOVE_REMINDER = 9,
    TIMER_ATTACK_MOVE_CORRECTION = 10,
    TIMER_AFTER_BUGBEAR = 11,
    TIMER_SPELL_BEGIN = 12,
    TIMER_SPELL_SELECT_REMINDER = 13,
    TIMER_SPELL_CAST_REMINDER = 14,
    TIMER_FINAL_FIGHT = 15,
    TIMER_FINAL_FIGHT_AGAIN = 16,
    TIMER_MISSION_WON = 17,
};

// Unit types and players of the lessons.
enum : unsigned int {
    UNIT_TYPE_BARBARIAN = 143,
    UNIT_TYPE_SPIDER = 44,
    UNIT_TYPE_ENEMY_79 = 79,
    UNIT_TYPE_ENEMY_80 = 80,
    UNIT_TYPE_BUGBEAR = 81,
    PLAYER_LOCAL = 0,
    PLAYER_ENEMY = 1,
    PLAYER_SCRIPTED = 2,
    PLAYER_SPIDER = 3,
};

// The fight lesson (timers 3 to 6, the two sides wiped out).
void OnOpening(BattleScriptInterface* bsi);
void OnFightTimer(BattleScriptInterface* bsi, unsigned int timer);
void OnPlayerSideWipedOut(BattleScriptInterface* bsi);
void OnFightWon(BattleScriptInterface* bsi);

// The attack-move lesson (timers 7 to 11).
void OnAttackMoveTimer(BattleScriptInterface* bsi, unsigned int timer);
void OnTraineeSelected(BattleScriptInterface* bsi);
void OnAttackMoveCursorShown(BattleScriptInterface* bsi);
void OnPlainMoveOrder(BattleScriptInterface* bsi, unsigned int orderType);
void OnAttackMoveGiven(BattleScriptInterface* bsi);
void OnBugbearKilled(BattleScriptInterface* bsi);

// The spell lesson and the final fight (timers 12 to 17).
void OnSpellTimer(BattleScriptInterface* bsi, unsigned int timer);
void OnCasterSelected(BattleScriptInterface* bsi);
void OnSpellCast(BattleScriptInterface* bsi);
void OnCasterDied(BattleScriptInterface* bsi);
void OnFinalFightWon(BattleScriptInterface* bsi);
