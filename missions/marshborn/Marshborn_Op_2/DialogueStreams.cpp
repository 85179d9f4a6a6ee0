// Marshborn_Op_2: the monologue streams. A builder keeps one node: a field
// keeps its value from one node to the next until the builder writes it
// again or resets the node.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// The surveyors' node lives from the west stream to the north one, which
// builds on it without a reset.
DialogueStreamNodeParams SurveyorNode;

void Words(DialogueStreamNodeParams& node, unsigned int w1, unsigned int w3, unsigned int w5)
{
    node.hostWords[1] = w1;
    node.hostWords[3] = w3;
    node.hostWords[5] = w5;
}

void Add(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// A kept stream into slot `slot` of `DialogueStreams`.
unsigned int NewStream(BattleScriptInterface* bsi, unsigned int slot, bool b1 = false, bool b2 = true, bool b3 = false)
{
    bsi->DialogueCreateMonologueStream(true, S.DialogueStreams[slot], b1, b2, b3);
    return S.DialogueStreams[slot];
}

void ResetFor(DialogueStreamNodeParams& node, unsigned int speaker)
{
    node.Reset();
    node.speakerUnit = speaker;
}

} // namespace

void StartStream(BattleScriptInterface* bsi, unsigned int slot)
{
    if (slot < STREAM_SLOTS && S.DialogueStreams[slot] != 0)
        bsi->DialogueStartDialogueStream(S.DialogueStreams[slot]);
}

void BuildDialogueStreams(BattleScriptInterface* bsi)
{
    BuildDwarfStreams(bsi);
    BuildNecromancerStream(bsi);
}

void BuildDwarfStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;

    // 5: the first talk without the item; its last line asks for it.
    ResetFor(node, S.DwarfLeader);
    unsigned int s = NewStream(bsi, 5);
    Add(bsi, s, node, 11100);
    Add(bsi, s, node, 11105);
    node.eventTag1 = 41;
    Words(node, 635, 2882, 2281);
    Add(bsi, s, node, 11110);
    bsi->RegisterDialogueLine(41);

    // 6: a later talk without the item.
    ResetFor(node, S.DwarfLeader);
    s = NewStream(bsi, 6);
    Add(bsi, s, node, 11115);

    // 13: the first talk with the item held.
    ResetFor(node, S.DwarfLeader);
    s = NewStream(bsi, 13);
    Add(bsi, s, node, 11140);
    Add(bsi, s, node, 11145);
    node.eventTag2 = 62;
    Words(node, 636, 2883, 2281);
    node.hostWords[2] = 635;
    node.hostWords[4] = 2882;
    node.hostWords[6] = 2907;
    Add(bsi, s, node, 11150);

    // 7: a later talk with the item.
    ResetFor(node, S.DwarfLeader);
    s = NewStream(bsi, 7);
    node.eventTag1 = 42;
    Words(node, 636, 2883, 2281);
    Add(bsi, s, node, 11120);
    node.eventTag2 = 62;
    Words(node, 635, 2882, 2907);
    Add(bsi, s, node, 11125);

    // 8: never started; built on the node of 7 without a reset.
    s = NewStream(bsi, 8);
    Add(bsi, s, node, 11130);
    node.eventTag2 = 40;
    Add(bsi, s, node, 11135);

    bsi->RegisterDialogueLine(40);
    bsi->RegisterDialogueLine(42);
}

void BuildNecromancerStream(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    ResetFor(node, S.Necromancer);
    const unsigned int s = NewStream(bsi, 4, true, true, false);
    Add(bsi, s, node, 11000);
    node.eventTag2 = 80;
    Add(bsi, s, node, 11005);
    bsi->RegisterDialogueLine(80);
}

void BuildGiantLeaderStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;

    ResetFor(node, S.GiantLeader);
    unsigned int s = NewStream(bsi, 0);
    Add(bsi, s, node, 11100);
    Add(bsi, s, node, 11105);
    Words(node, 635, 2882, 2279);
    Add(bsi, s, node, 11110);
    node.eventTag2 = 43;
    Words(node, NONE_ID, NONE_ID, NONE_ID);
    Add(bsi, s, node, 11115);
    bsi->RegisterDialogueLine(43);

    ResetFor(node, S.GiantLeader);
    s = NewStream(bsi, 9);
    Add(bsi, s, node, 11120);

    ResetFor(node, S.GiantLeader);
    s = NewStream(bsi, 2);
    Add(bsi, s, node, 11125);

    ResetFor(node, S.GiantLeader);
    s = NewStream(bsi, 10);
    Add(bsi, s, node, 11130);
}

void ForgetSurveyorNode()
{
    SurveyorNode.Reset();
}

void BuildSurveyorStream(BattleScriptInterface* bsi, bool west)
{
    DialogueStreamNodeParams& node = SurveyorNode;
    if (west) {
        ResetFor(node, S.SurveyorWest);
        const unsigned int s = NewStream(bsi, 14, false, false, false);
        Add(bsi, s, node, 11000);
        Add(bsi, s, node, 11005);
        node.eventTag2 = 77;
        Add(bsi, s, node, 11015);
    } else {
        node.speakerUnit = S.SurveyorNorth;
        const unsigned int s = NewStream(bsi, 15, false, false, false);
        Add(bsi, s, node, 11000);
        Add(bsi, s, node, 11005);
        Add(bsi, s, node, 11010);
    }
}

// Timer 1: the rogue's monologue, built on the spot; its tag 2 leads to
// the necromancer's objective.
void PlayRogueMonologue(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    ResetFor(node, S.Rogue);
    node.actor = 35;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, false, true, false);
    Add(bsi, stream, node, 11000);
    node.eventTag2 = 2;
    Words(node, 635, 2882, 2255);
    Add(bsi, stream, node, 11005);
    bsi->RegisterDialogueLine(2);
    bsi->DialogueStartDialogueStream(stream);
}

// The camp cleared: the last giant standing speaks.
void PlayCampClearedMonologue(BattleScriptInterface* bsi, unsigned int speaker)
{
    DialogueStreamNodeParams node;
    ResetFor(node, speaker);
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, false, true, false);
    node.eventTag1 = 10;
    node.eventTag2 = 11;
    const unsigned int words[6] = {635, 636, 2882, 2883, 2907, 2279};
    for (unsigned int i = 0; i < 6; ++i)
        node.hostWords[i + 1] = words[i];
    Add(bsi, stream, node, 11125);
    bsi->RegisterDialogueLine(11);
    bsi->RegisterDialogueLine(10);
    bsi->DialogueStartDialogueStream(stream);
}
