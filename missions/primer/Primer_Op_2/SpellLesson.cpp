// The spell lesson and the final fight: the caster is selected, casts its
// spell, then faces two enemies. If the caster dies, the fight starts over
// with a new caster; once both enemies are dead with the caster alive, the
// mission is won.
#include "Primer_Op_2.h"
#include "TrainingFrame.h"

namespace {

constexpr unsigned int kSpellTypeRage = 24;

void PromptSelectCaster(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3625);
}

void PromptCastSpell(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3720);
}

void OnLessonBegins(BattleScriptInterface* bsi)
{
    bsi->GameCameraMoveToWaypoint(WP_RAGE_BARBARIAN_SPAWN);
    bsi->UnitCreate(UNIT_TYPE_BARBARIAN, PLAYER_LOCAL, g_Caster, WP_RAGE_BARBARIAN_SPAWN, false, true);
    NarratorLine(bsi, 3625);
    bsi->RegisterUnitSelected(g_Caster);
    ArmTimer(bsi, TIMER_SPELL_SELECT_REMINDER, 10.0f);
}

// The two final enemies go for the caster; the fight is watched for either
// side's end.
void SendFinalEnemies(BattleScriptInterface* bsi)
{
    bsi->UnitCreate(UNIT_TYPE_ENEMY_79, PLAYER_ENEMY, g_FinalEnemyA, WP_RAGE_BUGBEAR_SPAWN, false, true);
    bsi->UnitAttackUnit(g_FinalEnemyA, g_Caster, false);
    bsi->UnitSetGoldValue(g_FinalEnemyA, 0);
    bsi->UnitCreate(UNIT_TYPE_BUGBEAR, PLAYER_ENEMY, g_FinalEnemyB, WP_RAGE_BUGBEAR_SPAWN, false, true);
    bsi->UnitAttackUnit(g_FinalEnemyB, g_Caster, false);
    bsi->UnitSetGoldValue(g_FinalEnemyB, 0);
    bsi->RegisterAllUnitsDead(PLAYER_ENEMY);
    bsi->RegisterUnitKilled(g_Caster);
}

void OnFinalFightBegins(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3725);
    NarratorLine(bsi, 3730);
    NarratorLine(bsi, 3735);
    NarratorLine(bsi, 3740);
    NarratorLine(bsi, 3745);
    bsi->UnitSetSpellEnergyPercent(g_Caster, 100.0f);
    NarratorLine(bsi, 3750);
    NarratorLine(bsi, 3755);
    g_FinalFightOn = true;
    SendFinalEnemies(bsi);
}

void OnFinalFightAgain(BattleScriptInterface* bsi)
{
    g_CasterDied = false;
    NarratorLine(bsi, 3760, 0);
    bsi->UnitCreate(UNIT_TYPE_BARBARIAN, PLAYER_LOCAL, g_Caster, WP_RAGE_BARBARIAN_SPAWN, false, true);
    bsi->GameCameraScrollToUnit(g_Caster, 0.0f);
    NarratorLine(bsi, 3755);
    SendFinalEnemies(bsi);
}

void OnMissionWon(BattleScriptInterface* bsi)
{
    NarratorLine(bsi, 3765);
    NarratorLine(bsi, 3770);
    NarratorLine(bsi, 3775);
    NarratorLine(bsi, 3780);
    NarratorLine(bsi, 3785);
    NarratorLine(bsi, 3790);
    NarratorLine(bsi, 3795);
    TrainingEndGame(bsi, true, BSE_NO_EVENT);
}

} // namespace

void OnSpellTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_SPELL_BEGIN:
        OnLessonBegins(bsi);
        break;
    case TIMER_SPELL_SELECT_REMINDER:
        StepReminder(bsi, g_CasterSelected, TIMER_SPELL_SELECT_REMINDER, 10.0f, PromptSelectCaster);
        break;
    case TIMER_SPELL_CAST_REMINDER:
        StepReminder(bsi, g_SpellCast, TIMER_SPELL_CAST_REMINDER, 10.0f, PromptCastSpell);
        break;
    case TIMER_FINAL_FIGHT:
        OnFinalFightBegins(bsi);
        break;
    case TIMER_FINAL_FIGHT_AGAIN:
        OnFinalFightAgain(bsi);
        break;
    case TIMER_MISSION_WON:
        OnMissionWon(bsi);
        break;
    default:
        break;
    }
}

void OnCasterSelected(BattleScriptInterface* bsi)
{
    if (g_CasterSelected)
        return;
    g_CasterSelected = true;
    NarratorLine(bsi, 3700);
    NarratorLine(bsi, 3705);
    NarratorLine(bsi, 3710);
    NarratorLine(bsi, 3715);
    NarratorLine(bsi, 3720);
    bsi->RegisterUnitAffectedBySpellType(g_Caster, kSpellTypeRage);
    ArmTimer(bsi, TIMER_SPELL_CAST_REMINDER, 10.0f);
}

void OnSpellCast(BattleScriptInterface* bsi)
{
    if (g_SpellCast)
        return;
    g_SpellCast = true;
    ArmTimer(bsi, TIMER_FINAL_FIGHT, 2.0f);
}

void OnCasterDied(BattleScriptInterface* bsi)
{
    bsi->UnitDelete(g_FinalEnemyA);
    bsi->UnitDelete(g_FinalEnemyB);
    g_CasterDied = true;
    ArmTimer(bsi, TIMER_FINAL_FIGHT_AGAIN, 3.0f);
}

void OnFinalFightWon(BattleScriptInterface* bsi)
{
    // After a restart two registrations for player 1 may be pending (the
    // first fight's, if the enemies' removal did not use it, and the
    // restart's); one report satisfies both, and the win counts once.
    if (g_CasterDied || g_FinalFightWon)
        return;
    g_FinalFightWon = true;
    ArmTimer(bsi, TIMER_MISSION_WON, 3.0f);
}
