// Vanguard_Op_4: the place of ancients and the dwarven shrine. The middle
// mage sends the player to the shrine; its six guards must die; a spirit
// rises, opens the vault and a roadblock; the mages join the player.
#include "State.h"

namespace {

void ShrineCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    DwarvenShrineCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

// The shrine opens: its pop object is replaced and plays, and the shrine
// cinematic runs.
void OpenShrine(BattleScriptInterface* bsi)
{
    // ObjectReplaceObject returns the replacement's id (object type 895). Storing it back keeps
    // g_ShrinePop, which Save writes, naming the object that then plays its animation.
    g_ShrinePop = bsi->ObjectReplaceObject(g_ShrinePop, 895, 0, false);
    bsi->ObjectPlayAnimation(g_ShrinePop, 0, NONE_ID, false);
    ShrineCinematic(bsi);
}

} // namespace

// Six guards are made and each gets a kill trigger: two skulks, two priestesses and two striders,
// which is the 6 that ShrineGuardKilled counts to.
void ShrineGuardSetup(BattleScriptInterface* bsi)
{
    for (unsigned int i = 0; i < 2; ++i) {
        bsi->UnitCreate(202, 2, g_ShrineSkulks[i], WP_DWARVEN_SHRINE_SKULK[i], false, true);
        bsi->UnitFaceWaypoint(g_ShrineSkulks[i], WP_DWARVEN_SHRINE_SKULK_LOOKAT, true, false);
    }
    bsi->RegisterPlayerNearWaypoint(0, WP_DWARVEN_SHRINE_SKULK_LOOKAT, 30);
    bsi->UnitCreate(207, 2, g_ShrinePriestesses[0], WP_DWARVEN_SHRINE_PRIESTESS_1, false, true);
    bsi->UnitCreate(207, 2, g_ShrinePriestesses[1], WP_DWARVEN_SHRINE_PRIESTESS_2, false, true);
    bsi->UnitCreate(205, 2, g_ShrineStriders[0], WP_DWARVEN_SHRINE_STRIDER_1, false, true);
    bsi->UnitCreate(205, 2, g_ShrineStriders[1], WP_DWARVEN_SHRINE_STRIDER_2, false, true);
    for (unsigned int unit : {g_ShrinePriestesses[0], g_ShrinePriestesses[1], g_ShrineStriders[0],
                              g_ShrineStriders[1], g_ShrineSkulks[0], g_ShrineSkulks[1]})
        bsi->RegisterUnitKilled(unit);
}

void MageTalk(BattleScriptInterface* bsi)
{
    const unsigned int mage = g_AncientMages[1];
    // Once g_MageTalkClosed is set, the middle mage says nothing more. Otherwise the stream
    // follows the quest: 0 before it is given, 1 while the guards live, 2 once they are dead. The
    // talk is armed again after streams 0 and 1 only, so after stream 2 this handler leaves it
    // unarmed.
    if (g_MageTalkClosed)
        return;
    bsi->UnitFaceNearestPlayerUnit(mage, 0, true, false);
    if (!g_ShrineQuestGiven) {
        StartStream(bsi, 0);
        bsi->RegisterDialogueWithNPC(mage);
    } else if (g_ShrineGuardsDefeated) {
        StartStream(bsi, 2);
    } else {
        StartStream(bsi, 1);
        bsi->RegisterDialogueWithNPC(mage);
        bsi->UnitSetNPCDialogueState(mage, NPC_STATE_QUEST_ACTIVE);
    }
}

void ShrineTaskGiven(BattleScriptInterface* bsi)
{
    bsi->PlayerGiveMissionItem(0, 9, true);
    g_ShrineQuestGiven = true;
    // The eyebeam trap is handed to player 0, and roadblock 4, which Setup closes, is opened.
    bsi->TrapSetPlayerID(g_EyebeamTrap, 0);
    bsi->SetRoadblockPassability(4, true);
    bsi->MissionObjectiveEnable(35, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveEnable(36, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->UnitSetNPCDialogueState(g_AncientMages[1], NPC_STATE_QUEST_ACTIVE);
}

void ShrineTrapReached(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_SHRINE_HINT, 2.0f, NONE_ID);
}

void ShrineHint(BattleScriptInterface* bsi)
{
    // The quest is checked when the 2-second timer fires, not when the trap waypoint is reached,
    // so a quest taken in between still gets the hint.
    if (g_ShrineQuestGiven)
        bsi->AddHint(127);
}

void ShrineInvestigated(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(36, true);
    bsi->MissionObjectiveEnable(37, NONE_ID, NONE_ID, true, false);
}

void ShrineSkulksAttack(BattleScriptInterface* bsi)
{
    for (unsigned int skulk : g_ShrineSkulks) {
        // Dead skulks are skipped; each living one is set back to normal before it is sent at
        // player 0.
        if (!bsi->UnitIsUnitAlive(skulk))
            continue;
        bsi->UnitSetNormal(skulk);
        bsi->UnitAttackPlayerUnit(skulk, 0, false);
    }
}

void ShrineGuardKilled(BattleScriptInterface* bsi)
{
    ++g_ShrineGuardKills;
    // Only the sixth kill goes on: as kills count 1, 2 and on up to 6, the test passes at exactly
    // 6, and g_ShrineGuardsDefeated stops a second pass. Kills past 6 change only the count.
    if (g_ShrineGuardKills != 6 || g_ShrineGuardsDefeated)
        return;
    g_ShrineGuardsDefeated = 1;
    bsi->UnitSetNPCDialogueState(g_AncientMages[1], NPC_STATE_QUEST_DONE);
    bsi->RegisterCountdownGameTimer(TIMER_SHRINE_SPIRIT, 1.5f, NONE_ID);
}

void RaiseShrineSpirit(BattleScriptInterface* bsi)
{
    // The flag is set first, so a LizardOutpostDestroyed that arrives later sees the spirit as
    // risen.
    g_ShrineSpiritFreed = true;
    for (unsigned int mist : g_ShrineMists)
        bsi->EffectKillEffect(mist);
    bsi->UnitCreate(149, 5, g_ShrineSpirit, WP_DWARVEN_SHRINE, false, true);
    bsi->UnitSetNPCDialogueState(g_ShrineSpirit, NPC_STATE_QUEST_AVAILABLE);
    bsi->RegisterDialogueWithNPC(g_ShrineSpirit);
    bsi->UnitMoveWaypoint(g_ShrineSpirit, WP_DWARVEN_SHRINE_SPIRIT_TARGET, true, false, false, false);
    BuildShrineSpiritStreams(bsi);
    bsi->SoundPlaySound(2343, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1111, 0.6f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(564, WP_DWARVEN_SHRINE_SPIRIT_TARGET, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(119, WP_DWARVEN_SHRINE_SPIRIT_TARGET, 1.0f, 0.0f, -1.0f, false);
    bsi->UnitPlayAnimationLooped(g_ShrineSpirit, 76, 1);
    // When the outpost is already down, the shrine opens here, and objective 38 is completed right
    // after it is enabled below.
    if (g_OutpostDestroyed) {
        OpenShrine(bsi);
        bsi->MissionObjectiveMarkAsComplete(35, false);
    }
    bsi->MissionObjectiveMarkAsComplete(37, true);
    bsi->MissionObjectiveEnable(38, bsi->GetPlayer(0), WP_LIZARD_OUTPOST, true, false);
    if (g_OutpostDestroyed) {
        bsi->MissionObjectiveMarkAsComplete(38, false);
        bsi->MissionObjectiveMarkAsComplete(35, false);
    }
    bsi->EnableBuildingType(0, true);
    bsi->AddHint(48);
}

void LizardOutpostDestroyed(BattleScriptInterface* bsi)
{
    g_OutpostDestroyed = true;
    // effect receives the played effect's id, which is not kept.
    unsigned int effect = NONE_ID;
    bsi->EffectPlayWayPoint(317, WP_LIZARD_OUTPOST, 0, effect);
    bsi->EffectEnableEffect(g_ShrineLightBeam, true);
    if (g_ShrineSpiritFreed) {
        bsi->MissionObjectiveMarkAsComplete(38, true);
        bsi->MissionObjectiveMarkAsComplete(35, true);
    }
    // The shrine opens here only once the spirit has risen; while it is
    // still to rise, its rising opens the shrine (it sees the outpost gone).
    if (g_ShrineGuardsDefeated && g_ShrineSpiritFreed)
        OpenShrine(bsi);
}

void ShrineSpiritTalk(BattleScriptInterface* bsi)
{
    // Stream 4 plays when the outpost is already destroyed and 3 otherwise. Setting NPC_STATE_NONE
    // replaces the QUEST_AVAILABLE state set when the spirit rose.
    StartStream(bsi, g_OutpostDestroyed ? 4 : 3);
    bsi->UnitSetNPCDialogueState(g_ShrineSpirit, NPC_STATE_NONE);
}

void ShrineVaultOpened(BattleScriptInterface* bsi)
{
    bsi->UnitChangePlayer(g_ShrineSpirit, 0);
    bsi->UnitMoveWaypoint(g_ShrineSpirit, WP_DWARVEN_SHRINE_SPIRIT_TARGET_2, true, false, false, false);
    // g_VaultHintGiven is saved, so the hint and the lore entry come once per game, even across
    // loads.
    if (!g_VaultHintGiven) {
        bsi->AddHint(125);
        g_VaultHintGiven = true;
        bsi->AddLoreEntry(61, true);
    }
    bsi->ObjectPlayAnimation(g_ShrineVaultDoor, 0, NONE_ID, false);
    // Roadblock 0 is one of those that Setup closes.
    bsi->SetRoadblockPassability(0, true);
}

void MagesReward(BattleScriptInterface* bsi)
{
    // All three mages pass to player 0, and the middle mage's dialogue state is cleared.
    bsi->PlayerGiveMissionItem(0, 129, true);
    for (unsigned int mage : g_AncientMages)
        bsi->UnitChangePlayer(mage, 0);
    bsi->UnitSetNPCDialogueState(g_AncientMages[1], NPC_STATE_NONE);
}
