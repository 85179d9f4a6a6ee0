// The character's dialogue streams. One node record is filled and passed
// for each node; the host copies it, so a field set for one node (a tag,
// the host words) carries on to the next until it is written again.
#include "DialogueStreamNodeParams.h"
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

namespace {

// The host words of the node that hands out the quest.
const unsigned int kQuestNodeHostWords[DialogueStreamNodeParams::HOST_WORD_COUNT] = {
    0xFFFFFFFFu, 635, 637, 2882, 2880, 3564, 3562, 0xFFFFFFFFu,
};

void AddNode(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

} // namespace

// The first conversation (five nodes, tags 4, 4, 5, then 7 and 9 on the
// last) and the line the character repeats while the quest is open.
void BuildFirstStreams(BattleScriptInterface* bsi)
{
    bsi->DialogueCreateMonologueStream(true, g_StreamFirstTalk, true, false, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = g_Character;
    node.actor = NPC_ACTOR;
    AddNode(bsi, g_StreamFirstTalk, node, 13000);
    node.eventTag1 = TAG_QUEST_EXPLAINED;
    AddNode(bsi, g_StreamFirstTalk, node, 13005);
    AddNode(bsi, g_StreamFirstTalk, node, 13010); // still tag 4
    node.eventTag1 = TAG_QUEST_ITEM_NAMED;
    AddNode(bsi, g_StreamFirstTalk, node, 13015);
    node.eventTag1 = TAG_OBJECTIVES;
    node.eventTag2 = TAG_QUEST_GIVEN;
    for (unsigned int i = 0; i < DialogueStreamNodeParams::HOST_WORD_COUNT; ++i)
        node.hostWords[i] = kQuestNodeHostWords[i];
    AddNode(bsi, g_StreamFirstTalk, node, 13020);

    bsi->UnitSetNPCDialogueState(g_Character, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);

    bsi->DialogueCreateMonologueStream(true, g_StreamRepeat, false, false, false);
    DialogueStreamNodeParams repeat;
    repeat.Reset();
    repeat.speakerUnit = g_Character;
    repeat.actor = NPC_ACTOR;
    AddNode(bsi, g_StreamRepeat, repeat, 13025);
}

// The reward conversation: two nodes, the second reporting tag 16.
void BuildRewardStream(BattleScriptInterface* bsi)
{
    bsi->DialogueCreateMonologueStream(true, g_StreamReward, true, false, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = g_Character;
    node.actor = NPC_ACTOR;
    AddNode(bsi, g_StreamReward, node, 13030);
    node.eventTag2 = TAG_REWARD;
    AddNode(bsi, g_StreamReward, node, 13035);
}
