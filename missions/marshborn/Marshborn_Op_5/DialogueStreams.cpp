// Marshborn_Op_5: the monologue streams built once when their speaker is
// created. A builder keeps one node: a field keeps its value from one node
// to the next until the builder writes it again or resets the node.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Returns the entry S.DialogueStreams[slot] after the create call has been given that entry.
// StartStream later starts whatever that same entry holds, so a slot must be built before any code
// starts it.
unsigned int& NewStream(BattleScriptInterface* bsi, unsigned int slot)
{
    unsigned int& stream = S.DialogueStreams[slot];
    bsi->DialogueCreateMonologueStream(true, stream, false, false, false);
    return stream;
}

// Reset drops everything earlier nodes set, such as eventTag2, actor and hostWords. Only the
// speaker is then set again, so a node built right after Fresh carries no tag and no host words.
void Fresh(DialogueStreamNodeParams& node, unsigned int speaker)
{
    node.Reset();
    node.speakerUnit = speaker;
}

// Only the line is written here. Every other field goes to the host as the node holds it now, so
// the order of assignments before each Add decides which nodes carry a tag or host words.
void Add(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// Host words 1, 3 and 5 of a choice node.
void Words(DialogueStreamNodeParams& node, unsigned int w1, unsigned int w3, unsigned int w5)
{
    node.hostWords[1] = w1;
    node.hostWords[3] = w3;
    node.hostWords[5] = w5;
}

// A spirit's six streams: the offer, offered, the reward, first talk after
// a loss, later talks after a loss, during the trial.
void BuildSpiritStreams(BattleScriptInterface* bsi, unsigned int spirit, unsigned int first, unsigned int actor,
                        unsigned int firstLine, unsigned int rewardLine, unsigned int acceptTag, unsigned int rewardTag,
                        unsigned int w5)
{
    // Slots first to first+5 are filled in order. For the strength spirit (firstLine 11600,
    // rewardLine 11620) they get: 11600/11605/11610; 11610; 11620; 11625; 11630; 11635.
    DialogueStreamNodeParams node;
    unsigned int s = NewStream(bsi, first);
    Fresh(node, spirit);
    node.actor = actor;
    Add(bsi, s, node, firstLine);
    Add(bsi, s, node, firstLine + 5);
    node.eventTag2 = acceptTag;
    Words(node, 637, 2880, w5);
    Add(bsi, s, node, firstLine + 10);
    // OnDialogueLine turns this tag into the trial-accepted call for the spirit.
    bsi->RegisterDialogueLine(acceptTag);
    bsi->RegisterDialogueWithNPC(spirit);

    s = NewStream(bsi, first + 1);
    // The repeat of the offer plays only the third line. Fresh clears the accept tag and the host
    // words, so this copy neither starts the trial again nor shows the choice words.
    Fresh(node, spirit);
    node.actor = actor;
    Add(bsi, s, node, firstLine + 10);

    s = NewStream(bsi, first + 2); // no reset: speaker and actor carry over
    node.eventTag2 = rewardTag;
    Words(node, 637, 2881, w5);
    Add(bsi, s, node, rewardLine);
    bsi->RegisterDialogueLine(rewardTag);

    // The loop fills slots first+3 to first+5 with lines rewardLine+5, +10 and +15. For wits
    // (rewardLine 11660) that is 11665, 11670 and 11675, each untagged.
    for (unsigned int i = 0; i < 3; ++i) {
        s = NewStream(bsi, first + 3 + i);
        Fresh(node, spirit);
        node.actor = actor;
        Add(bsi, s, node, rewardLine + 5 + 5 * i);
    }
}

} // namespace

// S.DialogueStreams[slot] must already have been filled by a Build function. For example,
// PlaceNomads builds the nomad streams before it sets NomadsMet, and only after that can
// NomadLeaderTalk start them.
void StartStream(BattleScriptInterface* bsi, unsigned int slot)
{
    bsi->DialogueStartDialogueStream(S.DialogueStreams[slot]);
}

void BuildAllyStreams(BattleScriptInterface* bsi)
{
    const unsigned int leader = S.AllyLeaderUnit;
    DialogueStreamNodeParams node;
    // Slot 0 is the first talk, ending with the portal-quest tag. Slot 1 is a plain repeat. Slot 2
    // is the reward. Slot 3 is a plain line.
    unsigned int s = NewStream(bsi, STREAM_ALLY_0);
    Fresh(node, leader);
    Add(bsi, s, node, 11600);
    Add(bsi, s, node, 11605);
    node.eventTag2 = TAG_PORTAL_QUEST;
    Add(bsi, s, node, 11610);
    bsi->RegisterDialogueLine(TAG_PORTAL_QUEST);

    s = NewStream(bsi, STREAM_ALLY_0 + 1);
    Fresh(node, leader);
    Add(bsi, s, node, 11615);

    // No Fresh here. The node still holds the leader from the Fresh above, and holds no tag until
    // the next line sets one.
    s = NewStream(bsi, STREAM_ALLY_0 + 2);
    node.eventTag2 = TAG_ALLY_REWARD;
    Add(bsi, s, node, 11620);
    bsi->RegisterDialogueLine(TAG_ALLY_REWARD);

    s = NewStream(bsi, STREAM_ALLY_0 + 3);
    // Fresh clears TAG_ALLY_REWARD, so the last stream cannot hand out the reward again.
    Fresh(node, leader);
    Add(bsi, s, node, 11625);
}

void BuildGenieStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    unsigned int s = NewStream(bsi, STREAM_GENIE_0);
    Fresh(node, S.GenieUnit);
    node.eventTag2 = TAG_GENIE_FREED;
    Add(bsi, s, node, 11600);
    s = NewStream(bsi, STREAM_GENIE_0 + 1);
    Add(bsi, s, node, 11605);
}

void BuildGenieLastStream(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    const unsigned int s = NewStream(bsi, STREAM_GENIE_0 + 2);
    Fresh(node, S.GenieUnit);
    Add(bsi, s, node, 11610);
    node.eventTag2 = TAG_GENIE_HOSTILE;
    Add(bsi, s, node, 11615);
    bsi->RegisterDialogueLine(TAG_GENIE_HOSTILE);
}

void BuildStrengthSpiritStreams(BattleScriptInterface* bsi)
{
    BuildSpiritStreams(bsi, S.StrengthSpiritUnit, STREAM_STRENGTH_0, 135, 11600, 11620, TAG_STRENGTH_ACCEPTED,
                       TAG_STRENGTH_REWARD, 3172);
}

void BuildWitsSpiritStreams(BattleScriptInterface* bsi)
{
    BuildSpiritStreams(bsi, S.WitsSpiritUnit, STREAM_WITS_0, 3, 11640, 11660, TAG_WITS_ACCEPTED, TAG_WITS_REWARD,
                       3170);
}

void BuildNomadStreams(BattleScriptInterface* bsi)
{
    // NomadLeaderTalk picks among these slots. Slot 0 or 1 is the first talk, chosen by whether
    // the item is already found. Slot 2 means neither the item nor the pass is done. Slot 3 means
    // the item is held. Slot 4 means it was found but is not held. Slot 5 means the pass is
    // cleared without the item. Slot 6 is the last talk.
    const unsigned int leader = S.NomadUnits[0];
    DialogueStreamNodeParams node;

    // Streams 0 and 1 open with the same eight nodes.
    auto opening = [&](unsigned int s) {
        // The lambda captures node by reference, so the words left by its last Add (word 5 = 2377)
        // are still set when the caller adds its next node.
        Fresh(node, leader);
        for (unsigned int line : {11600u, 11605u, 11610u, 11615u})
            Add(bsi, s, node, line);
        Words(node, 635, 2882, 2378);
        Add(bsi, s, node, 11620);
        Words(node, 635, 2882, 2377);
        Add(bsi, s, node, 11625);
        Add(bsi, s, node, 11630);
    };
    unsigned int s = NewStream(bsi, STREAM_NOMAD_0);
    opening(s);
    node.eventTag2 = TAG_NOMAD_QUEST;
    // In slot 0 the eighth node, 11635, is the one that gives the quest.
    Add(bsi, s, node, 11635);
    bsi->RegisterDialogueLine(TAG_NOMAD_QUEST);

    s = NewStream(bsi, STREAM_NOMAD_0 + 1);
    opening(s);
    // Here 11635 carries no tag, because the opening's Fresh cleared it. The quest tag instead
    // goes on 11637, which also sets host words 2, 4 and 6.
    Add(bsi, s, node, 11635);
    node.eventTag2 = TAG_NOMAD_QUEST_ITEM;
    Words(node, 770, 2886, 1962);
    node.hostWords[2] = 636;
    node.hostWords[4] = 2883;
    node.hostWords[6] = 2378;
    Add(bsi, s, node, 11637);
    bsi->RegisterDialogueLine(TAG_NOMAD_QUEST_ITEM);

    s = NewStream(bsi, STREAM_NOMAD_0 + 2);
    Fresh(node, leader);
    Add(bsi, s, node, 11640);

    // No Fresh between slots 3, 4 and 5, so each keeps the leader. Slot 4 repeats slot 3's node
    // exactly, and slot 5 changes only word 5.
    s = NewStream(bsi, STREAM_NOMAD_0 + 3);
    Words(node, 635, 2883, 2378);
    Add(bsi, s, node, 11645);

    s = NewStream(bsi, STREAM_NOMAD_0 + 4);
    Add(bsi, s, node, 11645);

    s = NewStream(bsi, STREAM_NOMAD_0 + 5);
    Words(node, 635, 2883, 2377);
    Add(bsi, s, node, 11650);

    s = NewStream(bsi, STREAM_NOMAD_0 + 6);
    // Fresh clears the words left from slot 5, so only 11660 carries anything, the delivery tag.
    Fresh(node, leader);
    Add(bsi, s, node, 11655);
    node.eventTag2 = TAG_NOMAD_DELIVERED;
    Add(bsi, s, node, 11660);
    bsi->RegisterDialogueLine(TAG_NOMAD_DELIVERED);
}
