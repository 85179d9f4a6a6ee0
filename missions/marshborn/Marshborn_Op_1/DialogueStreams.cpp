// Marshborn_Op_1: the dialogue streams built at the start and when the
// player meets the bridge archer. Each builder keeps one node: a field keeps
// its value from one node to the next until the builder writes it again.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Creates a monologue stream and stores its ID in State.DialogueStreams[slot]. It returns a
// reference to that stored entry, so the builder's nodes and any later StartStream on the same
// slot use the same ID. The three flags are passed through unchanged.
unsigned int& NewMonologue(BattleScriptInterface* bsi, StreamSlot slot, bool flag1, bool flag2, bool flag3)
{
    unsigned int& stream = State.DialogueStreams[slot];
    bsi->DialogueCreateMonologueStream(true, stream, flag1, flag2, flag3);
    return stream;
}

// Host values by position (1 to 8).
void SetValue(DialogueStreamNodeParams& node, unsigned int position, unsigned int value)
{
    // The position counts from 1, so it is lowered by one to get the array index: SetValue(node,
    // 2, 635) writes hostWords[1].
    node.hostWords[position - 1] = value;
}

void ClearValues(DialogueStreamNodeParams& node)
{
    // Only the host words are set to NONE_ID; speaker, actor, line and tag keep their values.
    for (unsigned int& word : node.hostWords)
        word = NONE_ID;
}

void BuildShamanStreams(BattleScriptInterface* bsi)
{
    const unsigned int shaman = State.Shaman;
    DialogueStreamNodeParams node;

    unsigned int& tasks = NewMonologue(bsi, STREAM_SHAMAN_TASKS, false, false, false);
    node.Reset();
    node.speakerUnit = shaman;
    node.line = 11000;
    bsi->DialogueAddNodeToDialogueStream(tasks, node);
    // The second node keeps the shaman as speaker from the first node and adds host values at
    // positions 2, 4 and 6.
    node.line = 11005;
    SetValue(node, 2, 635);
    SetValue(node, 4, 2882);
    SetValue(node, 6, 2216);
    bsi->DialogueAddNodeToDialogueStream(tasks, node);
    node.line = 11010;
    // The third node overwrites positions 2, 4 and 6, adds 3, 5 and 7, and sets tag 50; positions
    // 1 and 8 stay as they were.
    node.eventTag1 = 50;
    SetValue(node, 2, 287);
    SetValue(node, 3, 287);
    SetValue(node, 4, 2884);
    SetValue(node, 5, 2884);
    SetValue(node, 6, 1886);
    SetValue(node, 7, 1884);
    bsi->DialogueAddNodeToDialogueStream(tasks, node);
    // The closing node is started again from Reset rather than from the third node, so it carries
    // neither tag 50 nor the seven host values.
    node.Reset();
    node.speakerUnit = shaman;
    node.line = 11020;
    node.eventTag1 = TAG_SHAMAN_TASKS;
    bsi->DialogueAddNodeToDialogueStream(tasks, node);
    // Registering the tag lets the closing line come back through Dispatch, where TAG_SHAMAN_TASKS
    // makes the player join the shamans.
    bsi->RegisterDialogueLine(TAG_SHAMAN_TASKS);

    unsigned int& waiting = NewMonologue(bsi, STREAM_SHAMAN_WAITING, false, false, false);
    node.Reset();
    node.speakerUnit = shaman;
    node.line = 11050;
    bsi->DialogueAddNodeToDialogueStream(waiting, node);

    unsigned int& offering = NewMonologue(bsi, STREAM_SHAMAN_OFFERING, false, false, false);
    node.Reset();
    node.speakerUnit = shaman;
    node.line = 11030;
    node.eventTag1 = TAG_OFFERING_TALK;
    SetValue(node, 2, 287);
    SetValue(node, 4, 2886);
    SetValue(node, 6, 1884);
    bsi->DialogueAddNodeToDialogueStream(offering, node);
}

void BuildFeudStream(BattleScriptInterface* bsi)
{
    unsigned int& stream = NewMonologue(bsi, STREAM_FEUD, false, false, false);
    DialogueStreamNodeParams node;
    node.Reset();
    const struct {
        bool first;
        unsigned int line;
        unsigned int tag;
    } nodes[] = {{true, 11000, 12}, {false, 11000, 13}, {true, 11005, 14},
                 {false, 11005, 15}, {true, 11010, 16}, {false, 11010, 17}};
    for (const auto& n : nodes) {
        node.speakerUnit = n.first ? State.FeudBrother1 : State.FeudBrother2;
        node.actor = n.first ? 113 : 114;
        node.line = n.line;
        node.eventTag1 = n.tag;
        if (n.tag == 16) {
            SetValue(node, 2, 635);
            SetValue(node, 4, 2882);
            SetValue(node, 6, 413);
        } else {
            // The node carries its fields from one row to the next, so without this the tag 17
            // node would repeat the host values written for tag 16.
            ClearValues(node);
        }
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
}

void BuildCaptiveStream(BattleScriptInterface* bsi)
{
    // This is the only stream built with true as the second flag.
    unsigned int& stream = NewMonologue(bsi, STREAM_CAPTIVES, false, true, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = State.SkinkChief;
    node.actor = 38;
    node.line = 11000;
    SetValue(node, 2, 635);
    SetValue(node, 4, 2882);
    SetValue(node, 6, 416);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

} // namespace

// Builds the streams used from the start of the mission. The bridge stream is not built here;
// BuildBridgeStream creates it on its own.
void BuildDialogueStreams(BattleScriptInterface* bsi)
{
    BuildShamanStreams(bsi);
    BuildFeudStream(bsi);
    BuildCaptiveStream(bsi);
}

void BuildBridgeStream(BattleScriptInterface* bsi)
{
    unsigned int& stream = NewMonologue(bsi, STREAM_BRIDGE, false, false, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = State.BridgeArcher1;
    node.actor = 39;
    node.line = IsEasy() ? 11000 : 11010;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    // The second node keeps the archer as speaker and actor 39. Its tag TAG_BRIDGE_FIGHT is the
    // one Dispatch turns into StartBridgeFight.
    node.line = 11005;
    node.eventTag1 = TAG_BRIDGE_FIGHT;
    SetValue(node, 2, 635);
    SetValue(node, 4, 2882);
    SetValue(node, 6, 417);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

void StartStream(BattleScriptInterface* bsi, StreamSlot slot)
{
    // Starts whatever ID the slot's builder stored, so the slot's stream must have been built
    // before this call.
    bsi->DialogueStartDialogueStream(State.DialogueStreams[slot]);
}
