// The opening and the first conversation with the character: seeing her,
// talking to her, and the quest she hands out as her lines report their
// tags.
#include "L_ColorConstants.h"
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

namespace {

// Object types the first two guards drop when killed.
const unsigned int kGuardDrops[2] = {111, 110};

} // namespace

void Opening(BattleScriptInterface* bsi)
{
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 20);
    bsi->GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0.1f);
    bsi->RegisterPlayerGainedPickupItem(0, ITEM_TYPE_QUEST, 0xFFFFFFFFu);
    // The creation order fixes the names the host gives: guards become Unit#1 to Unit#4, then the
    // hero is Unit#5 and the character Unit#6, and the tests look units up by these names.
    for (unsigned int i = 0; i < GUARD_COUNT; ++i)
        bsi->UnitCreate(UNIT_TYPE_GUARD, 1, g_Guards[i], WP_UNDERWORLD_MINOTAURS[i], false, true);
    // Only the first two guards get drops, and only after the loop has created all four.
    bsi->UnitSetObjectDrop(g_Guards[0], kGuardDrops[0]);
    bsi->UnitSetObjectDrop(g_Guards[1], kGuardDrops[1]);
    bsi->FadeScreen(L_COLOR_CLEAR, 2.0f);
    bsi->UnitCreate(UNIT_TYPE_HERO, 0, g_Hero, WP_LADY_M, false, true);
    bsi->UnitCreate(UNIT_TYPE_CHARACTER, 2, g_Character, WP_VIM, false, true);
    bsi->UnitSetInvincible(g_Hero, true);
    Say(bsi, 7000, 800);
    Say(bsi, 7005, 1500);
    Say(bsi, 7010, 800);
    Say(bsi, 7015, 800);
    Say(bsi, 7020, 800);
    // The step begins before its trigger is armed, so its first prompt is said at once; seeing the
    // character sets g_CharacterSeen, which ends the reminder chain.
    BeginStep(bsi, TIMER_CHARACTER_SEEN_REMINDER);
    bsi->RegisterUnitInViewOfCamera(g_Character, 0);
}

void CharacterSeen(BattleScriptInterface* bsi)
{
    // The flag makes a repeated in-view report harmless and is also the done flag of the
    // character-seen reminder.
    if (g_CharacterSeen)
        return;
    g_CharacterSeen = true;
    // The streams must exist before the talk trigger is armed, since the first talk starts
    // g_StreamFirstTalk.
    BuildFirstStreams(bsi);
    Say(bsi, 7030, 800);
    BeginStep(bsi, TIMER_TALK_REMINDER);
    bsi->RegisterDialogueWithNPC(g_Character);
}

void FirstConversation(BattleScriptInterface* bsi)
{
    if (g_Talked)
        return;
    g_Talked = true;
    // All four tags are registered before the stream starts, so each node's tag reaches
    // OnDialogueTag.
    bsi->RegisterDialogueLine(TAG_QUEST_EXPLAINED);
    bsi->RegisterDialogueLine(TAG_QUEST_ITEM_NAMED);
    bsi->RegisterDialogueLine(TAG_OBJECTIVES);
    bsi->RegisterDialogueLine(TAG_QUEST_GIVEN);
    bsi->UnitSetNPCDialogueState(g_Character, NPC_DIALOGUE_STATE_NONE);
    bsi->DialogueStartDialogueStream(g_StreamFirstTalk);
    Say(bsi, 7040);
    BeginStep(bsi, TIMER_TAG_4_REMINDER);
}

void QuestExplained(BattleScriptInterface* bsi)
{
    // Tag 4 comes from two nodes, so this runs twice; it only sets the flag that ends the tag 4
    // reminder.
    g_Tag4Heard = true;
}

void QuestItemNamed(BattleScriptInterface* bsi)
{
    Say(bsi, 7050);
}

void ObjectivesGiven(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(OBJECTIVE_QUEST_ITEM, 0xFFFFFFFFu, 0xFFFFFFFFu, true, false);
    bsi->MissionObjectiveEnable(OBJECTIVE_GUARDS, 0xFFFFFFFFu, 0xFFFFFFFFu, false, false);
    Say(bsi, 7055);
    Say(bsi, 7060);
    Say(bsi, 7065);
    // Tags 7 and 9 sit on the same last node, and QuestGiven sets this step's done flag, so this
    // BeginStep, which clears that flag, has to run before tag 9 is handled.
    BeginStep(bsi, TIMER_QUEST_REMINDER);
}

void QuestGiven(BattleScriptInterface* bsi)
{
    if (g_QuestHandedOut)
        return;
    g_QuestHandedOut = true;
    bsi->UnitSetNPCDialogueState(g_Character, NPC_DIALOGUE_STATE_QUEST_ACTIVE);
    // Talking is armed again, so later talks reach TalkBeforeTheReward through OnTalk.
    bsi->RegisterDialogueWithNPC(g_Character);
    Say(bsi, 7075);
    BeginStep(bsi, TIMER_QUEST_SUMMARY_REMINDER);
    bsi->RegisterQuestSummaryOpen();
}

// Until the reward is ready the character repeats one line each time she
// is spoken to.
void TalkBeforeTheReward(BattleScriptInterface* bsi)
{
    bsi->DialogueStartDialogueStream(g_StreamRepeat);
    bsi->RegisterDialogueWithNPC(g_Character);
}
