// Vanguard_Op_4: the tower where two sorcerers hold four flyers frozen in
// stone, and the wandering wizard who comes after them and trades rewards
// for collected items.
#include "State.h"

namespace {

// Plays the one-shot animation and effect 1071 at the flyer, then registers its death. No other
// step in this file registers flyer deaths, so a flyer's kill is watched only after it has been
// woken here.
void WakeFlyer(BattleScriptInterface* bsi, unsigned int flyer)
{
    // Out-parameter for the effect handle; the handle is never read afterwards.
    unsigned int effect = NONE_ID;
    bsi->UnitPlayAnimationOnce(flyer, 73, NONE_ID);
    bsi->EffectPlayAtUnitPosition(1071, flyer, effect);
    bsi->RegisterUnitKilled(flyer);
}

// Enables the objective for player 0 with no waypoint marker.
void WizardObjective(BattleScriptInterface* bsi, unsigned int objective)
{
    bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), NONE_ID, false, false);
}

// Enables the objective before marking it complete.
void WizardReward(BattleScriptInterface* bsi, unsigned int objective)
{
    WizardObjective(bsi, objective);
    bsi->MissionObjectiveMarkAsComplete(objective, false);
}

// Returns the handle filled in by ObjectCreateObject; WizardTalk discards it.
unsigned int RewardObject(BattleScriptInterface* bsi, unsigned int type, unsigned int waypoint)
{
    unsigned int object = NONE_ID;
    bsi->ObjectCreateObject(type, 0, object, waypoint, 0.0f);
    return object;
}

} // namespace

// For each of the four flyers, creates the unit at its waypoint, loops animation 71 and freezes
// it. TowerSetup passes false because no flyers exist yet; passing true deletes the current
// g_TowerPterodons units first, so the recreated flyers replace them rather than appear alongside
// them.
void CreateFrozenFlyers(BattleScriptInterface* bsi, bool deleteFirst)
{
    for (unsigned int i = 0; i < 4; ++i) {
        if (deleteFirst)
            bsi->UnitDelete(g_TowerPterodons[i]);
        bsi->UnitCreate(227, 5, g_TowerPterodons[i], WP_TOWER_PTERADON[i], false, true);
        bsi->UnitPlayAnimationLooped(g_TowerPterodons[i], 71, NONE_ID);
        bsi->UnitSetFrozen(g_TowerPterodons[i], NONE_ID, false);
    }
}

// Creates both sorcerers as invincible and then the frozen flyers. It arms the tower trigger
// (radius 10) and a watch for spell 321 on each sorcerer, so a cast on either sorcerer reaches
// TowerSpellCast.
void TowerSetup(BattleScriptInterface* bsi)
{
    const unsigned int types[2] = {148, 159};
    for (unsigned int i = 0; i < 2; ++i) {
        bsi->UnitCreate(types[i], 5, g_TowerSorcerers[i], WP_TOWER_SORCERER[i], false, true);
        bsi->UnitPlayAnimationLooped(g_TowerSorcerers[i], 71, NONE_ID);
        bsi->UnitSetInvincible(g_TowerSorcerers[i], true);
    }
    CreateFrozenFlyers(bsi, false);
    bsi->RegisterPlayerNearWaypoint(0, WP_TOWER_TRIGGER, 10);
    for (unsigned int sorcerer : g_TowerSorcerers)
        bsi->RegisterSpellActivatedOnUnit(sorcerer, 321);
}

void TowerReached(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(40, bsi->GetPlayer(0), WP_TOWER_SORCERER[1], false, false);
}

// The saved flag is set before any effect runs, so a second cast on the other sorcerer returns at
// once.
void TowerSpellCast(BattleScriptInterface* bsi)
{
    // Both sorcerers are armed: only the first cast breaks the stone.
    if (g_TowerSpellCast)
        return;
    g_TowerSpellCast = true;
    for (unsigned int piece : g_PterodonStonePieces) {
        // Both are filled by ObjectGetPosition. The position must be read before
        // ObjectDeleteObject so that effect 93 plays where the piece stood.
        L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
        L_Vector position(0.0f, 0.0f, 0.0f);
        bsi->ObjectGetPosition(piece, layer, position);
        unsigned int effect = NONE_ID;
        bsi->EffectPlayPosition(93, layer, position, effect);
        bsi->ObjectDeleteObject(piece);
    }
    bsi->SoundPlaySoundAtWaypoint(264, WP_TOWER_TRIGGER, 0.7f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1254, 0.8f, 1.0f, -1.0f, false);
    // One handle is reused by every effect below; only the last value is kept.
    unsigned int effect = NONE_ID;
    bsi->EffectPlayWayPoint(93, WP_TOWER_PTERADON_DEATH_1, 0, effect);
    bsi->EffectPlayWayPoint(93, WP_TOWER_PTERADON_DEATH_2, 0, effect);
    for (unsigned int sorcerer : g_TowerSorcerers) {
        bsi->UnitPlayAnimationOnce(sorcerer, 73, NONE_ID);
        bsi->EffectPlayAtUnitPosition(1071, sorcerer, effect);
        bsi->UnitChangePlayer(sorcerer, 6);
    }
    WakeFlyer(bsi, g_TowerPterodons[0]);
    // Staggers the wake-up after flyer 0: timers at 0.5, 0.7 and 1.0 s, then all flyers turn
    // hostile at 4.0 s.
    bsi->RegisterCountdownGameTimer(TIMER_TOWER_FLYER_2, 0.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_TOWER_FLYER_3, 0.7f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_TOWER_FLYER_4, 1.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_TOWER_FLYERS_HOSTILE, 4.0f, NONE_ID);
}

// Indices of 4 and above are ignored, which keeps the read inside the four-element array.
void TowerFlyerWakes(BattleScriptInterface* bsi, unsigned int flyer)
{
    if (flyer < 4)
        WakeFlyer(bsi, g_TowerPterodons[flyer]);
}

void TowerFlyersHostile(BattleScriptInterface* bsi)
{
    for (unsigned int flyer : g_TowerPterodons)
        bsi->UnitChangePlayer(flyer, 7);
}

// Only the call that raises the count to exactly 4 continues, so the reward runs once. The
// sorcerers return to their posts, objective 40 completes, they become mortal and join player 0,
// building type 30 opens, and the wizard is timed for 6 s later.
void TowerFlyerKilled(BattleScriptInterface* bsi)
{
    if (++g_TowerPterodonKills != 4)
        return;
    for (unsigned int i = 0; i < 2; ++i)
        bsi->UnitMoveWaypoint(g_TowerSorcerers[i], WP_TOWER_SORCERER[i], false, false, false, true);
    bsi->MissionObjectiveMarkAsComplete(40, true);
    for (unsigned int sorcerer : g_TowerSorcerers) {
        bsi->UnitSetInvincible(sorcerer, false);
        bsi->UnitChangePlayer(sorcerer, 0);
    }
    bsi->EnableBuildingType(30, true);
    bsi->AddLoreEntry(62, true);
    bsi->RegisterCountdownGameTimer(TIMER_WIZARD_ARRIVES, 6.0f, NONE_ID);
    unsigned int speaker = NONE_ID;
    if (bsi->UnitIsUnitAlive(g_TowerSorcerers[0]))
        speaker = g_TowerSorcerers[0];
    else if (bsi->UnitIsUnitAlive(g_TowerSorcerers[1]))
        speaker = g_TowerSorcerers[1];
    if (speaker == NONE_ID)
        return;
    BuildTowerSorcererStream(bsi, speaker);
    bsi->SetTerrainLayerToAboveGround();
    bsi->GameCameraScrollToUnit(speaker, 2.0f);
    bsi->UnitFaceNearestPlayerUnit(speaker, 0, true, false);
    StartStream(bsi, 13);
    bsi->RegisterDialogueLine(22);
}

void TowerSorcererSpoke(BattleScriptInterface* bsi)
{
    bsi->AddHint(47);
    bsi->MissionObjectiveEnable(155, NONE_ID, NONE_ID, true, false);
    bsi->RegisterBuildingConstructed(30, 1, 0, 30);
    bsi->UnitSetLevel(g_TowerSorcerers[0], 2);
    bsi->UnitAddToSquad(g_TowerSorcerers[1], g_TowerSorcerers[0]);
}

void BuilderReward(BattleScriptInterface* bsi)
{
    bsi->PlayerGiveGlobalExperience(0, 500, false, NONE_ID, true);
    bsi->MissionObjectiveMarkAsComplete(155, true);
}

// Builds streams 14 to 18 before the wizard becomes available to talk to.
void WizardArrives(BattleScriptInterface* bsi)
{
    bsi->UnitCreateWithStateAnimState(40, 5, g_Wizard, WP_CRAZY_WIZARD, 71, false, true);
    BuildWizardStreams(bsi);
    bsi->UnitSetNPCDialogueState(g_Wizard, NPC_STATE_QUEST_AVAILABLE);
    bsi->RegisterDialogueWithNPC(g_Wizard);
}

// Each talk runs exactly one branch, the first that matches. For example, after the quest is
// given, a player holding 5 items of type 71 and 2 of type 17 gets reward 1 (stream 16) this talk;
// the type-17 reward has to wait for a later talk.
void WizardTalk(BattleScriptInterface* bsi)
{
    bsi->UnitFaceNearestPlayerUnit(g_Wizard, 0, true, false);
    bsi->UnitPlayAnimationLooped(g_Wizard, 76, 1);
    // One of these per talk, in this order.
    if (!g_WizardQuestGiven) {
        StartStream(bsi, 14);
        bsi->RegisterDialogueLine(23);
        g_WizardQuestGiven = true;
        bsi->MissionObjectiveEnable(49, NONE_ID, NONE_ID, true, false);
        // The three item objectives are shown at once, in the order 163, 165, 164.
        for (unsigned int objective : {163u, 165u, 164u})
            WizardObjective(bsi, objective);
    } else if (bsi->PlayerGetTotalPickupItemsOfType(0, 71) >= 5) {
        StartStream(bsi, 16);
        bsi->RegisterDialogueLine(23);
        RewardObject(bsi, 988, WP_CRAZY_WIZARD_REWARD_1);
        bsi->PlayerRemoveMissionItem(0, 71);
        g_WizardRewardGiven[0] = true;
        WizardReward(bsi, 163);
    } else if (bsi->PlayerGetTotalPickupItemsOfType(0, 92) >= 4) {
        StartStream(bsi, 17);
        bsi->RegisterDialogueLine(23);
        RewardObject(bsi, 958, WP_CRAZY_WIZARD_REWARD_2);
        bsi->PlayerRemoveMissionItem(0, 92);
        g_WizardRewardGiven[1] = true;
        WizardReward(bsi, 164);
    } else if (bsi->PlayerGetTotalPickupItemsOfType(0, 17) >= 2) {
        StartStream(bsi, 18);
        bsi->RegisterDialogueLine(23);
        RewardObject(bsi, 921, WP_CRAZY_WIZARD_REWARD_3);
        RewardObject(bsi, 925, WP_CRAZY_WIZARD_REWARD_4);
        bsi->PlayerRemoveMissionItem(0, 17);
        g_WizardRewardGiven[2] = true;
        WizardReward(bsi, 165);
    } else {
        StartStream(bsi, 15);
        bsi->RegisterDialogueLine(23);
    }
    // When all three rewards are given, objective 49 completes and g_WizardDone is set. The wizard
    // is then not re-registered, which ends further talks.
    if (g_WizardRewardGiven[0] && g_WizardRewardGiven[1] && g_WizardRewardGiven[2]) {
        bsi->MissionObjectiveMarkAsComplete(49, true);
        g_WizardDone = true;
        return;
    }
    bsi->UnitSetNPCDialogueState(g_Wizard, NPC_STATE_QUEST_AVAILABLE);
    bsi->RegisterDialogueWithNPC(g_Wizard);
}

// Waits 1 s after each wizard line before WizardAnimation.
void WizardLineDone(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_WIZARD_ANIMATION, 1.0f, NONE_ID);
}

// Always plays animation 30. Only once g_WizardDone is set does it also play 71 and register
// animation-complete 11.
void WizardAnimation(BattleScriptInterface* bsi)
{
    bsi->UnitPlayAnimationOnce(g_Wizard, 30, NONE_ID);
    if (!g_WizardDone)
        return;
    bsi->UnitPlayAnimation(g_Wizard, 71, NONE_ID, false);
    bsi->RegisterAnimationComplete(g_Wizard, 11);
}
