// The attack-move lesson: the trainee must reach the bugbear with an
// attack-move order. A plain move order is undone: the trainee is taken
// from the player for a moment, put back at its start and handed back.
#include "Primer_Op_2.h"
#include "TrainingFrame.h"

namespace {

// Order types that count as a plain move.
constexpr unsigned int kOrderMove = 4;
constexpr unsigned int kOrderMoveAlt = 9;
// The flash played on the trainee when it is put back.
constexpr unsigned int kEffectPutBack = 840;

void PromptSelectTrainee(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3625, 0);
}

void OnLessonBegins(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3585);
    NarratorLine(bsi, 3590);
    NarratorLine(bsi, 3595);
    NarratorLine(bsi, 3600);
    NarratorLine(bsi, 3605);
    bsi->UnitKillAll(PLAYER_LOCAL, 0xFFFFFFFFu);
    bsi->SetRoadblockPassability(1, true);
    bsi->GameCameraScrollToWayPoint(WP_ATTACK_MOVE_BARBARIAN_SPAWN, 0.0f);
    bsi->UnitCreate(UNIT_TYPE_BARBARIAN, PLAYER_LOCAL, g_Trainee, WP_ATTACK_MOVE_BARBARIAN_SPAWN, false, true);
    bsi->UnitBattleGearRemoveBattleGear(g_Trainee, 10);
    bsi->UnitCreate(UNIT_TYPE_BUGBEAR, PLAYER_ENEMY, g_Bugbear, WP_ATTACK_MOVE_BUGBEAR_SPAWN, false, true);
    bsi->UnitFaceWaypoint(g_Bugbear, WP_ATTACK_MOVE_BUGBEAR_FACE, true, false);
    bsi->UnitSetGoldValue(g_Bugbear, 0);
    bsi->UnitCreate(UNIT_TYPE_SPIDER, PLAYER_SPIDER, g_Spider, WP_ATTACK_MOVE_SPIDER_SPAWN, false, true);
    bsi->UnitFaceWaypoint(g_Spider, WP_ATTACK_MOVE_SPIDER_FACE, true, false);
    bsi->UnitSetGoldValue(g_Spider, 0);
    ArmTimer(bsi, TIMER_ATTACK_MOVE_SELECT, 2.0f);
}

void OnSelectTrainee(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3610);
    NarratorLine(bsi, 3615);
    NarratorLine(bsi, 3620);
    NarratorLine(bsi, 3625);
    bsi->RegisterUnitSelected(g_Trainee);
    ArmTimer(bsi, TIMER_ATTACK_MOVE_REMINDER, 10.0f);
}

// The trainee is put back at its start and handed back to the player.
void OnCorrection(BattleScriptInterface* bsi)
{
    if (g_AttackMoveGiven)
        return;
    unsigned int effect = 0;
    bsi->UnitSetIdle(g_Trainee);
    bsi->EffectPlayAtUnitPosition(kEffectPutBack, g_Trainee, effect);
    bsi->UnitSetWaypoint(g_Trainee, WP_ATTACK_MOVE_BARBARIAN_SPAWN);
    bsi->EffectPlayAtUnitPosition(kEffectPutBack, g_Trainee, effect);
    bsi->SetRoadblockPassability(2, false);
    NarratorLine(bsi, 3650);
    NarratorLine(bsi, 3655);
    NarratorLine(bsi, 3660);
    bsi->UnitChangePlayer(g_Trainee, PLAYER_LOCAL);
    g_CorrectionRunning = false;
    bsi->SetRoadblockPassability(2, true);
}

void OnAfterBugbear(BattleScriptInterface* bsi)
{
    bsi->UnitDelete(g_Trainee);
    NarratorLine(bsi, 3690);
    ArmTimer(bsi, TIMER_SPELL_BEGIN, 1.5f);
}

} // namespace

void OnAttackMoveTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_ATTACK_MOVE_BEGIN:
        OnLessonBegins(bsi);
        break;
    case TIMER_ATTACK_MOVE_SELECT:
        OnSelectTrainee(bsi);
        break;
    case TIMER_ATTACK_MOVE_REMINDER:
        StepReminder(bsi, g_TraineeSelected, TIMER_ATTACK_MOVE_REMINDER, 10.0f, PromptSelectTrainee);
        break;
    case TIMER_ATTACK_MOVE_CORRECTION:
        OnCorrection(bsi);
        break;
    case TIMER_AFTER_BUGBEAR:
        OnAfterBugbear(bsi);
        break;
    default:
        break;
    }
}

void OnTraineeSelected(BattleScriptInterface* bsi)
{
    if (g_TraineeSelected)
        return;
    g_TraineeSelected = true;
    NarratorLine(bsi, 3630);
    bsi->RegisterAttackMoveCursorActive();
}

void OnAttackMoveCursorShown(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3635);
    NarratorLine(bsi, 3640);
    NarratorLine(bsi, 3645);
    bsi->SetRoadblockPassability(2, true);
    bsi->RegisterUnitHasAttackMoveOrder(g_Trainee);
    bsi->RegisterUnitHasOrderType(g_Trainee, kOrderMove);
    bsi->RegisterUnitHasOrderType(g_Trainee, kOrderMoveAlt);
}

void OnPlainMoveOrder(BattleScriptInterface* bsi, unsigned int orderType)
{
    if (g_AttackMoveGiven || g_CorrectionRunning)
        return;
    bsi->UnitChangePlayer(g_Trainee, PLAYER_SCRIPTED);
    g_CorrectionRunning = true;
    ArmTimer(bsi, TIMER_ATTACK_MOVE_CORRECTION, 1.0f);
    if (orderType == kOrderMoveAlt || orderType == kOrderMove)
        bsi->RegisterUnitHasOrderType(g_Trainee, orderType);
}

void OnAttackMoveGiven(BattleScriptInterface* bsi)
{
    if (g_CorrectionRunning) {
        // The trainee is not the player's while it is put back: the order
        // does not count, but the next one must still be seen.
        bsi->RegisterUnitHasAttackMoveOrder(g_Trainee);
        return;
    }
    if (g_AttackMoveGiven)
        return;
    g_AttackMoveGiven = true;
    bsi->UnitChangePlayer(g_Trainee, PLAYER_SCRIPTED);
    bsi->UnitMoveWaypoint(g_Trainee, WP_ATTACK_MOVE_BUGBEAR_SPAWN, true, false, false, false);
    bsi->RegisterUnitKilled(g_Bugbear);
    NarratorLine(bsi, 3665);
    NarratorLine(bsi, 3670);
    NarratorLine(bsi, 3675);
    NarratorLine(bsi, 3680);
    NarratorLine(bsi, 3685);
}

void OnBugbearKilled(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_AFTER_BUGBEAR, 1.5f);
}
