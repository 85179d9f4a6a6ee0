// Primer_Op_5's dispatch: every report goes to the lesson it belongs to;
// the opening and the closing timers are handled here.
#include "Primer_Op_5.h"
#include "TrainingFrame.h"

// Timers 0, 3 and 4: the first units, the first lines, fog and shroud off.
static void Opening(BattleScriptInterface* bsi, unsigned int timer)
{
    // The opening chain: timer 0, then timer 3 after 2 s, then timer 4 after 1 s, then the
    // underworld lesson after another 1 s.
    switch (timer) {
    case TIMER_MISSION_START:
        // Creates the hero, unit type 143 for player 0, at level 2 and without health
        // regeneration.
        bsi->UnitCreate(143, 0, g_Hero, WP_TRANSITION_BARBARIAN_SPAWN, false, true);
        bsi->UnitSetLevel(g_Hero, 2);
        bsi->UnitSetCanRegenerateHealth(g_Hero, false);
        // The soldier's type is read from the hero, so the hero must be created first. The soldier
        // is then added to the hero's squad.
        bsi->UnitCreate(bsi->UnitGetSoldierType(g_Hero), 0, g_SquadSoldier, WP_TRANSITION_BARBARIAN_SPAWN, false, true);
        bsi->UnitSetCanRegenerateHealth(g_SquadSoldier, false);
        bsi->UnitAddToSquad(g_SquadSoldier, g_Hero);
        bsi->GameCameraScrollToUnit(g_Hero, 0.1f);
        bsi->FadeGameConsoleIn(2.5f);
        // The screen fades to alpha 0 over 2.5 s, the same time the console takes to fade in. The
        // first lines wait 2 s after that.
        bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 2.5f);
        ArmTimer(bsi, TIMER_FIRST_LINES, 2.0f);
        break;
    case TIMER_FIRST_LINES:
        NarratorLine(bsi, 6000);
        NarratorLine(bsi, 6005);
        NarratorLine(bsi, 6010);
        NarratorLine(bsi, 3507);
        ArmTimer(bsi, TIMER_FOG_OFF, 1.0f);
        break;
    case TIMER_FOG_OFF:
        bsi->DisableFogOfWar(false);
        bsi->EnableShroud(false);
        ArmTimer(bsi, TIMER_UNDERWORLD_BEGIN, 1.0f);
        break;
    default:
        break;
    }
}

// Timers 31 and 32: the closing lines, then the win.
static void MissionEnd(BattleScriptInterface* bsi, unsigned int timer)
{
    // Timer 31 is armed by the damage-resistance lesson. It plays five closing lines and, 2 s
    // later, timer 32 ends the battle as a win with BSE_NO_EVENT.
    if (timer == TIMER_CLOSING_LINES) {
        NarratorLine(bsi, 6790);
        NarratorLine(bsi, 6795);
        NarratorLine(bsi, 6800);
        NarratorLine(bsi, 6805);
        NarratorLine(bsi, 6810);
        ArmTimer(bsi, TIMER_MISSION_WON, 2.0f);
    } else if (timer == TIMER_MISSION_WON) {
        TrainingEndGame(bsi, true, BSE_NO_EVENT);
    }
}

// Routes each timer to its lesson by timer number, always passing the timer code. Only the trap
// lesson also gets a2 and a3. A number outside the enum matches no case and does nothing.
static void TimerExpired(BattleScriptInterface* bsi, unsigned int timer, unsigned int a2, unsigned int a3)
{
    const BSEvent code = BSE_COUNTDOWN_TIMER_EXPIRED;
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
    case TIMER_FIRST_LINES:
    case TIMER_FOG_OFF: Opening(bsi, timer); break;
    case TIMER_UNDERWORLD_BEGIN:
    case TIMER_UNDERWORLD_REMINDER:
    case TIMER_IN_UNDERWORLD:
    case TIMER_BACK_ON_TOP:
    case TIMER_TOP_REMINDER: UnderworldLesson(bsi, code, timer); break;
    case TIMER_TRAP_BEGIN:
    case TIMER_REST_UNITS:
    case TIMER_TRAP_WENT_OFF:
    case TIMER_REST_REMINDER:
    case TIMER_DISARM_REMINDER: TrapAndRestLesson(bsi, code, timer, a2, a3); break;
    case TIMER_POP_BEGIN: PlaceOfPowerLesson(bsi, code, timer); break;
    case TIMER_EXPANSION_BEGIN: ExpansionLesson(bsi, code, timer); break;
    case TIMER_KEEP_BEGIN:
    case TIMER_REPAIR_REMINDER:
    case TIMER_DEMOLISH_REMINDER: KeepLesson(bsi, code, timer); break;
    case TIMER_KINGS_SCREEN_BEGIN:
    case TIMER_KINGS_SCREEN_REMINDER: KingsScreenLesson(bsi, code, timer); break;
    case TIMER_RESISTANCE_BEGIN:
    case TIMER_UNIT_A:
    case TIMER_SELECT_A_REMINDER:
    case TIMER_BUGBEAR:
    case TIMER_BUGBEAR_WAY_OPEN:
    case TIMER_UNIT_B:
    case TIMER_SELECT_B_REMINDER:
    case TIMER_ATTACK_B:
    case TIMER_HURT_B_REMINDER: DamageResistanceLesson(bsi, code, timer); break;
    case TIMER_CLOSING_LINES:
    case TIMER_MISSION_WON: MissionEnd(bsi, timer); break;
    }
}

// Host entry for every report. Once TrainingBattleEnded is true, everything is dropped. Otherwise
// the report goes to a lesson by its code and, where several lessons share a code, by the unit or
// waypoint it names.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle ends once: nothing reported after the end is handled.
    if (TrainingBattleEnded())
        return;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        TimerExpired(bsi, a1, a2, a3);
        break;
    case BSE_UNIT_SELECTED:
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        DamageResistanceLesson(bsi, code, a1);
        break;
    case BSE_UNIT_KILLED:
        // A kill is routed by who died: the thief goes to the trap lesson, the bugbear to damage
        // resistance. Any other death is ignored.
        if (a1 == g_Thief)
            TrapAndRestLesson(bsi, code, a1, a2, a3);
        else if (a1 == g_Bugbear)
            DamageResistanceLesson(bsi, code, a1);
        break;
    case BSE_BUILDING_HEALTH_ABOVE_PERCENTAGE:
    case BSE_BUILDING_DESTROYED:
        KeepLesson(bsi, code, a1);
        break;
    case BSE_ALL_UNITS_DEAD:
        // Only player 0's all-units-dead report is passed on, which is the report the
        // place-of-power lesson registers.
        if (a1 == 0)
            PlaceOfPowerLesson(bsi, code, a1);
        break;
    case BSE_PLAYER_GAINED_PLACE_OF_POWER_AT_OBJECT:
        PlaceOfPowerLesson(bsi, code, a1);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        // The near-waypoint report carries the waypoint in a2. Only reaching WP_TRANSITION_TOP
        // goes to the underworld lesson.
        if (a2 == WP_TRANSITION_TOP)
            UnderworldLesson(bsi, code, a2);
        break;
    case BSE_LOCAL_PLAYER_FIRST_ENTER_UNDERWORLD:
        UnderworldLesson(bsi, code, a2);
        break;
    case BSE_UNIT_HAS_ORDER_TYPE:
        if (a1 == g_Thief)
            TrapAndRestLesson(bsi, code, a1, a2, a3);
        break;
    case BSE_TRAP_ACTIVATION:
    case BSE_TRAP_DISARMED:
        TrapAndRestLesson(bsi, code, a1, a2, a3);
        break;
    case BSE_UNIT_IN_ANIMATION_STATE:
        // Animation-state reports count only for the three rest units; all other units are
        // filtered out here.
        if (a1 == g_RestUnit1 || a1 == g_RestUnit2 || a1 == g_RestUnit3)
            TrapAndRestLesson(bsi, code, a1, a2, a3);
        break;
    case BSE_TOWN_GRID_CONTROLLED_BY_PLAYER:
        ExpansionLesson(bsi, code, a1);
        break;
    case BSE_KINGS_SCREEN_OPEN:
        KingsScreenLesson(bsi, code, a1);
        break;
    default:
        break;
    }
}
