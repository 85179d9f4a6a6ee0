// The damage-resistance lesson: a sorcerer (unit A) first fights a bugbear
// it can hurt, then attacks unit B, which resists its damage.
#include "Primer_Op_5.h"

// Timer steps of the lesson, chained in this order: BEGIN, then UNIT_A after 1 s, then the
// select-A reminder. Selecting A arms BUGBEAR after 2 s. The kill arms UNIT_B after 2 s. Selecting
// B arms ATTACK_B after 2 s. Any timer number without a case here is ignored.
static void DamageResistanceTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_RESISTANCE_BEGIN:
        // Roadblock 8 is closed here. It opens at TIMER_BUGBEAR_WAY_OPEN, closes again when the
        // bugbear dies, and opens for good at TIMER_ATTACK_B.
        bsi->SetRoadblockPassability(8, false);
        NarratorLine(bsi, 6655);
        NarratorLine(bsi, 6660);
        NarratorLine(bsi, 6665);
        NarratorLine(bsi, 6670);
        NarratorLine(bsi, 6675);
        NarratorLine(bsi, 6680);
        ArmTimer(bsi, TIMER_UNIT_A, 1.0f);
        break;
    case TIMER_UNIT_A:
        bsi->UnitCreate(148, 0, g_UnitA, WP_DAMAGE_RESISTENCE_SORCERER, false, true);
        bsi->UnitBattleGearRemoveBattleGear(g_UnitA, 24);
        bsi->UnitSetOverrideParameters(g_UnitA, 292);
        // Unit A is kept from fighting until the bugbear exists; TIMER_BUGBEAR switches its attack
        // back on.
        bsi->UnitSetCanAttack(g_UnitA, false);
        bsi->UnitSetCanRegenerateHealth(g_UnitA, false);
        bsi->SetTerrainLayerToBelowGround();
        bsi->GameCameraScrollToUnit(g_UnitA, 0.0f);
        NarratorLine(bsi, 6682);
        // The reminder runs at once with 0 s. The flag it is given is the same one UnitSelected
        // sets on the first selection of unit A.
        ArmTimer(bsi, TIMER_SELECT_A_REMINDER, 0.0f);
        // This registration comes after UnitCreate, so it uses the unit ID that call left in
        // g_UnitA.
        bsi->RegisterUnitSelected(g_UnitA);
        break;
    case TIMER_SELECT_A_REMINDER:
        StepReminder(bsi, g_UnitASelected, TIMER_SELECT_A_REMINDER, 20.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6685); });
        break;
    case TIMER_BUGBEAR:
        // The bugbear belongs to player 1, while unit A belongs to player 0. Its gold value is set
        // to 0.
        bsi->UnitCreate(79, 1, g_Bugbear, WP_DAMAGE_RESISTENCE_BUGBEAR, false, true);
        bsi->UnitSetOverrideParameters(g_Bugbear, 290);
        bsi->UnitSetGoldValue(g_Bugbear, 0.0f);
        bsi->SetTerrainLayerToBelowGround();
        bsi->GameCameraScrollToUnit(g_Bugbear, 0.0f);
        NarratorLine(bsi, 6705);
        NarratorLine(bsi, 6710);
        NarratorLine(bsi, 6715);
        NarratorLine(bsi, 6720);
        NarratorLine(bsi, 6725);
        // The kill is registered before unit A may attack, so the death cannot happen unreported.
        bsi->RegisterUnitKilled(g_Bugbear);
        ArmTimer(bsi, TIMER_BUGBEAR_WAY_OPEN, 0.0f);
        bsi->UnitSetCanAttack(g_UnitA, true);
        break;
    case TIMER_BUGBEAR_WAY_OPEN:
        NarratorLine(bsi, 6730);
        bsi->SetRoadblockPassability(8, true);
        break;
    case TIMER_UNIT_B:
        // Unit B appears at the bugbear's waypoint, the spot where the bugbear stood.
        bsi->UnitCreate(273, 1, g_UnitB, WP_DAMAGE_RESISTENCE_BUGBEAR, false, true);
        bsi->UnitSetOverrideParameters(g_UnitB, 291);
        bsi->UnitSetGoldValue(g_UnitB, 0.0f);
        bsi->SetTerrainLayerToBelowGround();
        bsi->GameCameraScrollToUnit(g_UnitB, 0.0f);
        NarratorLine(bsi, 6750);
        bsi->RegisterUnitSelected(g_UnitB);
        ArmTimer(bsi, TIMER_SELECT_B_REMINDER, 0.0f);
        break;
    case TIMER_SELECT_B_REMINDER:
        StepReminder(bsi, g_UnitBSelected, TIMER_SELECT_B_REMINDER, 10.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6755); });
        break;
    case TIMER_ATTACK_B:
        NarratorLine(bsi, 6760);
        NarratorLine(bsi, 6765);
        ArmTimer(bsi, TIMER_HURT_B_REMINDER, 0.0f);
        // A threshold of 100 percent means any damage at all to unit B is reported, even a small
        // hit that B mostly resists.
        bsi->RegisterUnitHealthBelowPercentage(g_UnitB, 100.0f);
        bsi->UnitSetCanAttack(g_UnitA, true);
        // Both roadblocks, 2 and 8, are opened so unit A can reach unit B.
        bsi->SetRoadblockPassability(2, true);
        bsi->SetRoadblockPassability(8, true);
        break;
    case TIMER_HURT_B_REMINDER:
        StepReminder(bsi, g_UnitBHurt, TIMER_HURT_B_REMINDER, 10.0f, [](BattleScriptInterface* b) { NarratorLine(b, 6770); });
        break;
    default:
        break;
    }
}

// The bugbear slain: unit A is put back in its place before unit B comes.
static void BugbearKilled(BattleScriptInterface* bsi)
{
    // Unit A is disarmed again so it cannot act before unit B comes. It is then moved back to the
    // sorcerer's waypoint, with effect 840 played before the move and again after it.
    bsi->UnitSetCanAttack(g_UnitA, false);
    NarratorLine(bsi, 6735);
    NarratorLine(bsi, 6740);
    NarratorLine(bsi, 6745);
    bsi->SetRoadblockPassability(8, false);
    unsigned int effect = 0;
    bsi->EffectPlayAtUnitPosition(840, g_UnitA, effect);
    bsi->UnitSetPosition(g_UnitA, WP_DAMAGE_RESISTENCE_SORCERER);
    bsi->EffectPlayAtUnitPosition(840, g_UnitA, effect);
    // Unit B arrives 2 s after the last line about the bugbear.
    ArmTimer(bsi, TIMER_UNIT_B, 2.0f);
}

// Only the first selection of unit A or unit B counts; the flags make later selections return
// early. Selecting any other unit does nothing.
static void UnitSelected(BattleScriptInterface* bsi, unsigned int unit)
{
    if (unit == g_UnitA) {
        if (g_UnitASelected)
            return;
        g_UnitASelected = true;
        NarratorLine(bsi, 6695);
        NarratorLine(bsi, 6700);
        ArmTimer(bsi, TIMER_BUGBEAR, 2.0f);
    } else if (unit == g_UnitB) {
        if (g_UnitBSelected)
            return;
        g_UnitBSelected = true;
        ArmTimer(bsi, TIMER_ATTACK_B, 2.0f);
    }
}

// Entry point for this lesson, called from Event and TimerExpired. A kill report is taken to be
// the bugbear's, because Event only sends kills here when a1 is g_Bugbear.
void DamageResistanceLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        DamageResistanceTimer(bsi, value);
        break;
    case BSE_UNIT_SELECTED:
        UnitSelected(bsi, value);
        break;
    case BSE_UNIT_KILLED:
        BugbearKilled(bsi);
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        // The first report that B is hurt is the only one acted on. It hands over to MissionEnd
        // through timer 31 after 2 s.
        if (g_UnitBHurt)
            return;
        g_UnitBHurt = true;
        NarratorLine(bsi, 6775);
        NarratorLine(bsi, 6780);
        NarratorLine(bsi, 6785);
        ArmTimer(bsi, TIMER_CLOSING_LINES, 2.0f);
        break;
    default:
        break;
    }
}
