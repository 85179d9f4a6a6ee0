// The fight lesson: six of the player's fighters against six enemies who
// keep coming at the first fighter they can find. Wiped out once, the player
// gets six fresh fighters; wiped out twice, the script ends the fight.
#include "L_Vector.h"
#include "Primer_Op_2.h"
#include "TrainingFrame.h"

namespace {

const unsigned int kFightEnemyTypes[kFightEnemyCount] = {
    UNIT_TYPE_ENEMY_79, UNIT_TYPE_ENEMY_79, UNIT_TYPE_ENEMY_80,
    UNIT_TYPE_ENEMY_80, UNIT_TYPE_BUGBEAR,  UNIT_TYPE_BUGBEAR,
};

// The player's six fighters, without battle gear; their IDs are not kept.
void CreateFighters(BattleScriptInterface* bsi)
{
    for (unsigned int i = 0; i < 6; ++i) {
        unsigned int fighter = 0;
        bsi->UnitCreate(UNIT_TYPE_BARBARIAN, PLAYER_LOCAL, fighter, WP_6_BARBARIAN_SPAWN, false, true);
        bsi->UnitBattleGearRemoveBattleGear(fighter, 10);
    }
}

// The closing lines of the fight lesson, then on to the attack-move lesson.
void EndFightLesson(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3565);
    NarratorLine(bsi, 3570);
    NarratorLine(bsi, 3575);
    NarratorLine(bsi, 3580);
    ArmTimer(bsi, TIMER_ATTACK_MOVE_BEGIN, 2.0f);
}

void OnEnemiesCome(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3510, 0);
    for (unsigned int i = 0; i < kFightEnemyCount; ++i)
        bsi->UnitCreate(kFightEnemyTypes[i], PLAYER_ENEMY, g_FightEnemy[i], WP_6_BUGBEAR_SPAWN, false, true);
    for (unsigned int i = 0; i < kFightEnemyCount; ++i)
        bsi->UnitMoveWaypoint(g_FightEnemy[i], WP_6_BARBARIAN_SPAWN, true, false, false, false);
    for (unsigned int i = 0; i < kFightEnemyCount; ++i)
        bsi->UnitSetGoldValue(g_FightEnemy[i], 0);
    bsi->RegisterAllUnitsDead(PLAYER_LOCAL);
    bsi->RegisterAllUnitsDead(PLAYER_ENEMY);
    ArmTimer(bsi, TIMER_FIGHT_RETARGET, 3.0f);
    g_FightStarted = true;
    NarratorLine(bsi, 3515, 0);
}

// Every 3 s while the fight lasts, the enemies go for the player's first
// living fighter.
void OnRetarget(BattleScriptInterface* bsi)
{
    if (g_FightOver)
        return;
    ArmTimer(bsi, TIMER_FIGHT_RETARGET, 3.0f);
    const unsigned int target = bsi->UnitGetFirstUnitOfType(PLAYER_LOCAL, UNIT_TYPE_BARBARIAN);
    if (target == 0xFFFFFFFFu || !bsi->UnitIsUnitAlive(target))
        return;
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(target, layer, position);
    for (unsigned int i = 0; i < kFightEnemyCount; ++i)
        bsi->UnitMovePosition(g_FightEnemy[i], layer, position, true, false, false, false);
}

} // namespace

void OnOpening(BattleScriptInterface* bsi)
{
    bsi->GameCameraScrollToWayPoint(WP_6_BARBARIAN_SPAWN, 0.1f);
    CreateFighters(bsi);
    bsi->FadeGameConsoleIn(2.5f);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 2.5f);
    ArmTimer(bsi, TIMER_FIGHT_FIRST_LINES, 5.0f);
}

void OnFightTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_FIGHT_FIRST_LINES:
        NarratorLine(bsi, 3500, 0);
        NarratorLine(bsi, 3505, 0);
        NarratorLine(bsi, 3507, 0);
        ArmTimer(bsi, TIMER_FIGHT_FOG_OFF, 2.0f);
        break;
    case TIMER_FIGHT_FOG_OFF:
        bsi->EnableShroud(false);
        bsi->DisableFogOfWar(false);
        ArmTimer(bsi, TIMER_FIGHT_ENEMIES_COME, 2.0f);
        break;
    case TIMER_FIGHT_ENEMIES_COME:
        OnEnemiesCome(bsi);
        break;
    case TIMER_FIGHT_RETARGET:
        OnRetarget(bsi);
        break;
    default:
        break;
    }
}

void OnPlayerSideWipedOut(BattleScriptInterface* bsi)
{
    if (!g_SecondChanceUsed) {
        g_SecondChanceUsed = true;
        NarratorLine(bsi, 3540, 0);
        CreateFighters(bsi);
        bsi->RegisterAllUnitsDead(PLAYER_LOCAL);
        bsi->GameCameraScrollToWayPoint(WP_6_BARBARIAN_SPAWN, 2.0f);
        NarratorLine(bsi, 3545);
        return;
    }
    g_FightOver = true;
    bsi->GameCameraMoveToClosestLivingUnit(PLAYER_ENEMY, 2.0f);
    NarratorLine(bsi, 3550, 0);
    for (unsigned int i = 0; i < kFightEnemyCount; ++i)
        bsi->UnitKillCritical(g_FightEnemy[i]);
    NarratorLine(bsi, 3555);
    EndFightLesson(bsi);
}

void OnFightWon(BattleScriptInterface* bsi)
{
    g_FightOver = true;
    NarratorLine(bsi, 3560);
    EndFightLesson(bsi);
}
