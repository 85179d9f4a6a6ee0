// The reward: the hero back with the character, the reward conversation,
// and the character leaving with the last lines, which end the mission.
#include "L_Vector.h"
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

void HeroBackWithTheCharacter(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(OBJECTIVE_RETURN, true);
    bsi->MissionObjectiveMarkAsComplete(OBJECTIVE_AFTER_GUARDS, true);
    bsi->RemoveMinimapMarker(WP_VIM, 0);
    Say(bsi, 7230);
    BuildRewardStream(bsi);
    bsi->UnitSetNPCDialogueState(g_Character, NPC_DIALOGUE_STATE_QUEST_DONE);
    g_RewardStreamBuilt = true;
    bsi->UnitSetNPCDialogueState(g_Character, NPC_DIALOGUE_STATE_QUEST_DONE);
    BeginStep(bsi, TIMER_REWARD_TALK_REMINDER);
    bsi->RegisterDialogueWithNPC(g_Character);
}

void RewardConversation(BattleScriptInterface* bsi)
{
    if (g_RewardTalkStarted)
        return;
    g_RewardTalkStarted = true;
    bsi->RegisterDialogueLine(TAG_REWARD);
    bsi->DialogueStartDialogueStream(g_StreamReward);
    bsi->UnitSetNPCDialogueState(g_Character, NPC_DIALOGUE_STATE_NONE);
}

// The item is handed in and rewarded; the character vanishes in an effect
// where she stood, and the narrator closes the training.
void RewardGiven(BattleScriptInterface* bsi)
{
    bsi->PlayerRemoveMissionItem(0, ITEM_TYPE_QUEST);
    bsi->PlayerGiveGlobalExperience(0, 500, false, 0xFFFFFFFFu, true);
    bsi->ResourceAddSecondaryResource(0, 500.0f);
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_BELOW_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(g_Character, layer, position);
    unsigned int effect = 0xFFFFFFFFu;
    bsi->EffectPlayPosition(EFFECT_CHARACTER_LEAVES, layer, position, effect);
    bsi->UnitDelete(g_Character);
    Say(bsi, 7240);
    Say(bsi, 7245, 800);
    Say(bsi, 7250);
    Say(bsi, 7255);
    Say(bsi, 7260);
    Say(bsi, 7265);
    Say(bsi, 7270, 800);
    Say(bsi, 7275);
    TrainingEndGame(bsi, true, BSE_NO_EVENT);
}
