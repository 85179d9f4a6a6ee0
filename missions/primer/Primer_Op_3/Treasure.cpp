// The chests, the two guards and the items they drop: a scroll and a
// potion, picked up one after the other.
#include "Primer_Op_3.h"
#include "TrainingFrame.h"

namespace {

constexpr unsigned int kLocalPlayer = 0;
constexpr unsigned int kContextActionOpen = 2;
constexpr unsigned int kObjectTypeScroll = 1018;
constexpr unsigned int kObjectTypePotion = 717;
constexpr unsigned int kItemTypePotion = 2;
constexpr unsigned int kStageGuardsDead = 11;

// Each dropped item is created once, where its guard fell, and cannot be
// picked up until both guards are dead.
void CreateScroll(BattleScriptInterface* bsi)
{
    if (g_ScrollObject != kNoId)
        return;
    bsi->ObjectCreateObject(kObjectTypeScroll, 0, g_ScrollObject, WP_DROP_SCROLL, 0.0f);
    bsi->ObjectSetContextTargetable(g_ScrollObject, false);
}

void CreatePotion(BattleScriptInterface* bsi)
{
    if (g_PotionObject != kNoId)
        return;
    bsi->ObjectCreateObject(kObjectTypePotion, 0, g_PotionObject, WP_DROP_POTION, 0.0f);
    bsi->ObjectSetContextTargetable(g_PotionObject, false);
}

void OnBothGuardsDead(BattleScriptInterface* bsi)
{
    g_Stage = kStageGuardsDead;
    NarratorLine(bsi, 4270);
    NarratorLine(bsi, 4275);
    NarratorLine(bsi, 4285);
    NarratorLine(bsi, 4290);
    CreateScroll(bsi);
    CreatePotion(bsi);
    NarratorLine(bsi, 4295);
    NarratorLine(bsi, 4300);
    NarratorLine(bsi, 4305);
    NarratorLine(bsi, 4310);
    bsi->RegisterObjectDestroyed(g_PotionObject);
    bsi->RegisterObjectDestroyed(g_ScrollObject);
    bsi->ObjectSetContextTargetable(g_PotionObject, true);
    bsi->ObjectSetContextTargetable(g_ScrollObject, true);
}

// Both items picked up: the mission ends here if the potion is already gone
// (lost, or none held); otherwise the backpack lesson follows.
void ItemsCheck(BattleScriptInterface* bsi)
{
    if (g_PotionLost || bsi->PlayerGetTotalPickupItemsOfType(kLocalPlayer, kItemTypePotion) == 0) {
        g_Stage = 15;
        NarratorLine(bsi, 4390);
        NarratorLine(bsi, 4395);
        NarratorLine(bsi, 4400);
        NarratorLine(bsi, 4405);
        TrainingEndGame(bsi, true, BSE_OBJECT_DESTROYED);
        return;
    }
    g_Stage = 12;
    NarratorLine(bsi, 4340);
    bsi->RegisterBackpackClosed(kLocalPlayer);
    ArmReminder(bsi, 12);
}

} // namespace

void OnFirstChestAction(BattleScriptInterface* bsi)
{
    g_Stage = 7;
    NarratorLine(bsi, 4205);
    NarratorLine(bsi, 4210);
    ArmReminder(bsi, 7);
}

// The first chest is open: the thief comes over and joins the player for
// the second one.
void OnFirstChestOpened(BattleScriptInterface* bsi)
{
    g_Stage = 8;
    bsi->UnitMoveWaypoint(g_Rogue, WP_GOLD_CHESTS, true, false, false, true);
    NarratorLine(bsi, 4220);
    NarratorLine(bsi, 4225);
    NarratorLine(bsi, 4230);
    bsi->UnitChangePlayer(g_Rogue, kLocalPlayer);
    bsi->RegisterObjectContextAction(g_Chest2, kContextActionOpen);
    bsi->RegisterObjectDestroyed(g_Chest2);
    ArmReminder(bsi, 8);
}

void OnSecondChestAction(BattleScriptInterface* bsi)
{
    g_Stage = 9;
    NarratorLine(bsi, 4240);
    ArmReminder(bsi, 9);
}

void OnSecondChestOpened(BattleScriptInterface* bsi)
{
    g_Stage = 10;
    NarratorLine(bsi, 4250);
    NarratorLine(bsi, 4255);
    NarratorLine(bsi, 4260);
    bsi->SetRoadblockPassability(5, true);
    bsi->RegisterUnitKilled(g_Minotaur1);
    bsi->RegisterUnitKilled(g_Minotaur2);
    NarratorLine(bsi, 4265);
}

void OnGuardKilled(BattleScriptInterface* bsi, unsigned int guard)
{
    unsigned int other;
    if (guard == g_Minotaur1) {
        CreateScroll(bsi);
        other = g_Minotaur2;
    } else {
        CreatePotion(bsi);
        other = g_Minotaur1;
    }
    // When both guards die at once, each death reports that the other is
    // gone: the step for both dead runs on the first report only.
    if (!bsi->UnitIsUnitAlive(other) && g_Stage < kStageGuardsDead)
        OnBothGuardsDead(bsi);
}

void OnScrollPickedUp(BattleScriptInterface* bsi)
{
    g_Stage = 11;
    bsi->ObjectSetContextTargetable(g_PotionObject, false);
    NarratorLine(bsi, 4315);
    g_ScrollPickedUp = true;
    if (g_PotionPickedUp)
        ItemsCheck(bsi);
    else
        bsi->ObjectSetContextTargetable(g_PotionObject, true);
}

void OnPotionPickedUp(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerLostPickupItem(kLocalPlayer, kItemTypePotion, 0xFFFFFFFFu);
    g_Stage = 12;
    bsi->ObjectSetContextTargetable(g_ScrollObject, false);
    NarratorLine(bsi, 4330);
    NarratorLine(bsi, 4335);
    g_PotionPickedUp = true;
    if (g_ScrollPickedUp)
        ItemsCheck(bsi);
    else
        bsi->ObjectSetContextTargetable(g_ScrollObject, true);
}
