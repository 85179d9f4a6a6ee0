// The trap-and-rest lesson: a squad walks into a spike trap, rests its
// wounded, then a thief disarms the trap. The thief stays invincible until
// it is handed over for the disarm; lost before the trap is disarmed, it
// comes again.
#include "L_Vector.h"
#include "Primer_Op_5.h"

// Where the thief disarms the trap.
static const float kTrapX = 76.9f;
static const float kTrapY = 130.9f;
static const float kTrapZ = -29.6f;

static void CreateRestUnit(BattleScriptInterface* bsi, unsigned int type, unsigned int& unit)
{
    bsi->UnitCreate(type, 0, unit, WP_TRAP_AND_REST_START_SPAWN, false, true);
    bsi->UnitSetCanRegenerateHealth(unit, false);
}

static void TrapAndRestTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a2, unsigned int a3)
{
    switch (timer) {
    case TIMER_TRAP_BEGIN:
        g_TrapLessonBegun = true;
        NarratorLine(bsi, 6325);
        bsi->SetRoadblockPassability(1, true);
        ArmTimer(bsi, TIMER_REST_UNITS, 2.0f);
        break;
    case TIMER_REST_UNITS:
        bsi->UnitDelete(g_Hero);
        bsi->UnitDelete(g_SquadSoldier);
        bsi->RegisterTrapActivation(g_Trap);
        CreateRestUnit(bsi, 148, g_RestUnit3);
        CreateRestUnit(bsi, 143, g_RestUnit1);
        CreateRestUnit(bsi, 143, g_RestUnit2);
        bsi->SetTerrainLayerToBelowGround();
        bsi->GameCameraMoveToWaypoint(WP_TRAP_AND_REST_START_SPAWN);
        NarratorLine(bsi, 6330);
        break;
    case TIMER_TRAP_WENT_OFF: {
        bsi->SetRoadblockPassability(1, false);
        NarratorLine(bsi, 6335);
        NarratorLine(bsi, 6340);
        NarratorLine(bsi, 6345);
        NarratorLine(bsi, 6350);
        NarratorLine(bsi, 6355);
        // All three healths are read first; the first wounded unit (rest
        // units 1, 2, 3 in this order) is the one the player is asked to rest.
        const unsigned int restUnits[3] = {g_RestUnit1, g_RestUnit2, g_RestUnit3};
        unsigned int health[3];
        for (unsigned int i = 0; i < 3; ++i)
            health[i] = bsi->UnitGetHealth(restUnits[i]);
        for (unsigned int i = 0; i < 3; ++i) {
            if (health[i] != 100) {
                bsi->RegisterUnitInAnimationState(restUnits[i], 4, 0xFFFFFFFFu);
                ArmTimer(bsi, TIMER_REST_REMINDER, 0.0f);
                return;
            }
        }
        // Nobody was hurt: the rest step is done at once.
        Event(bsi, BSE_UNIT_IN_ANIMATION_STATE, g_RestUnit1, a2, a3);
        break;
    }
    case TIMER_REST_REMINDER:
        StepReminder(bsi, g_Rested, TIMER_REST_REMINDER, 30.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6360); });
        break;
    case TIMER_DISARM_REMINDER:
        // Silent once the disarm has begun, or while no thief is alive.
        StepReminder(bsi, g_DisarmStarted || !bsi->UnitIsUnitAlive(g_Thief), TIMER_DISARM_REMINDER, 20.0f,
                     [](BattleScriptInterface* b) { NarratorLine(b, 6395); });
        break;
    default:
        break;
    }
}

// The rest step done: the thief comes and waits for the disarm order.
static void Rested(BattleScriptInterface* bsi)
{
    if (g_Rested)
        return;
    g_Rested = true;
    NarratorLine(bsi, 6365);
    NarratorLine(bsi, 6370);
    NarratorLine(bsi, 6375);
    bsi->UnitCreate(147, 0, g_Thief, WP_TRAPS_AND_REST_ROGUE_SPAWN, false, true);
    bsi->UnitSetCanRegenerateHealth(g_Thief, false);
    bsi->UnitSetInvincible(g_Thief, true);
    bsi->UnitMoveWaypoint(g_Thief, WP_TRAPS_AND_REST_ROGUE_DEST, true, false, false, true);
    bsi->RegisterUnitKilled(g_Thief);
    NarratorLine(bsi, 6380);
    NarratorLine(bsi, 6385);
    NarratorLine(bsi, 6390);
    bsi->SetRoadblockPassability(1, true);
    ArmTimer(bsi, TIMER_DISARM_REMINDER, 0.0f);
    bsi->RegisterUnitHasOrderType(g_Thief, 29);
}

// The thief ordered to disarm: hand it to player 2 for the disarm. Every
// thief's order runs this, but only the first one leads on to the next
// lesson, so a replaced thief cannot begin it a second time.
static void DisarmOrdered(BattleScriptInterface* bsi)
{
    const bool firstOrder = !g_DisarmStarted;
    g_DisarmStarted = true;
    bsi->UnitChangePlayer(g_Thief, 2);
    bsi->UnitSetInvincible(g_Thief, false);
    bsi->UnitDisarmTrapAtLocation(g_Thief, L_Vector(kTrapX, kTrapY, kTrapZ), L_TERRAIN_LAYER_BELOW_GROUND, true, true);
    bsi->RegisterTrapDisarmed(g_Trap);
    NarratorLine(bsi, 6400);
    NarratorLine(bsi, 6405);
    if (firstOrder)
        ArmTimer(bsi, TIMER_POP_BEGIN, 2.0f);
}

// The thief lost before the trap is disarmed: a new one takes its place.
static void ThiefKilled(BattleScriptInterface* bsi)
{
    if (!g_TrapLessonBegun || g_TrapDisarmed)
        return;
    NarratorLine(bsi, 3760);
    bsi->UnitCreate(147, 0, g_Thief, WP_TRAPS_AND_REST_ROGUE_SPAWN, false, true);
    bsi->UnitSetInvincible(g_Thief, true);
    bsi->UnitMoveWaypoint(g_Thief, WP_TRAPS_AND_REST_ROGUE_DEST, true, false, false, true);
    bsi->UnitSetCanRegenerateHealth(g_Thief, false);
    ArmTimer(bsi, TIMER_DISARM_REMINDER, 0.0f);
    bsi->RegisterUnitHasOrderType(g_Thief, 29);
    bsi->RegisterUnitKilled(g_Thief);
}

void TrapAndRestLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value, unsigned int a2, unsigned int a3)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        TrapAndRestTimer(bsi, value, a2, a3);
        break;
    case BSE_TRAP_ACTIVATION:
        ArmTimer(bsi, TIMER_TRAP_WENT_OFF, 2.0f);
        break;
    case BSE_UNIT_IN_ANIMATION_STATE:
        Rested(bsi);
        break;
    case BSE_UNIT_HAS_ORDER_TYPE:
        DisarmOrdered(bsi);
        break;
    case BSE_TRAP_DISARMED:
        bsi->UnitChangePlayer(g_Thief, 0);
        g_TrapDisarmed = true;
        break;
    case BSE_UNIT_KILLED:
        ThiefKilled(bsi);
        break;
    default:
        break;
    }
}
