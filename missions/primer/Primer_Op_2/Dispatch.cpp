// Primer_Op_2's Event: each report goes to the lesson it belongs to; a
// report that no row names does nothing.
#include "Primer_Op_2.h"
#include "TrainingFrame.h"

// a1 carries the timer, unit or player the report is about, a2 the order type for order reports,
// and a3 is never read.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle ends once: nothing reported after the end is handled.
    if (TrainingBattleEnded())
        return;
    (void)a3;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // A number outside Timer matches no case here and is dropped, as is any report whose code
        // has no row below.
        switch (static_cast<Timer>(a1)) {
        case TIMER_MISSION_START: OnOpening(bsi); break;
        case TIMER_FIGHT_FIRST_LINES:
        case TIMER_FIGHT_FOG_OFF:
        case TIMER_FIGHT_ENEMIES_COME:
        case TIMER_FIGHT_RETARGET: OnFightTimer(bsi, a1); break;
        case TIMER_ATTACK_MOVE_BEGIN:
        case TIMER_ATTACK_MOVE_SELECT:
        case TIMER_ATTACK_MOVE_REMINDER:
        case TIMER_ATTACK_MOVE_CORRECTION:
        case TIMER_AFTER_BUGBEAR: OnAttackMoveTimer(bsi, a1); break;
        case TIMER_SPELL_BEGIN:
        case TIMER_SPELL_SELECT_REMINDER:
        case TIMER_SPELL_CAST_REMINDER:
        case TIMER_FINAL_FIGHT:
        case TIMER_FINAL_FIGHT_AGAIN:
        case TIMER_MISSION_WON: OnSpellTimer(bsi, a1); break;
        }
        break;

    case BSE_UNIT_SELECTED:
        if (a1 == g_Trainee)
            OnTraineeSelected(bsi);
        else if (a1 == g_Caster)
            OnCasterSelected(bsi);
        break;

    case BSE_UNIT_KILLED:
        if (a1 == g_Bugbear)
            OnBugbearKilled(bsi);
        else if (a1 == g_Caster && g_Caster != 0)
            OnCasterDied(bsi);
        break;

    case BSE_ALL_UNITS_DEAD:
        if (a1 == PLAYER_LOCAL) {
            if (g_FightStarted && !g_FightOver)
                OnPlayerSideWipedOut(bsi);
        } else if (a1 == PLAYER_ENEMY) {
            // The same enemy wipe serves two lessons: while the first fight runs it closes that
            // fight; once g_FightOver is set, it counts only if the final fight is on.
            if (g_FightStarted && !g_FightOver)
                OnFightWon(bsi);
            else if (g_FinalFightOn)
                OnFinalFightWon(bsi);
        }
        break;

    case BSE_UNIT_HAS_ORDER_TYPE:
        // No unit check is needed: the trainee is the only unit ever registered for order types,
        // so a2 alone decides.
        OnPlainMoveOrder(bsi, a2);
        break;

    case BSE_UNIT_HAS_ATTACK_MOVE_ORDER:
        if (a1 == g_Trainee)
            OnAttackMoveGiven(bsi);
        break;

    case BSE_UNIT_AFFECTED_BY_SPELL_TYPE:
        OnSpellCast(bsi);
        break;

    case BSE_ATTACK_MOVE_CURSOR_ACTIVE:
        OnAttackMoveCursorShown(bsi);
        break;

    default:
        break;
    }
}
