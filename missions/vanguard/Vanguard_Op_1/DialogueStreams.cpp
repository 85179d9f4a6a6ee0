// Vanguard_Op_1: the dialogue streams the characters hold with the player.
// Each builder keeps one node: a field keeps its value from one node to the
// next until the builder writes it again.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Only host words 1, 3 and 5 are written. Every other slot keeps whatever the node already held,
// so a caller that wants those slots empty must run ClearSlots or ResetFor first.
void SetSlots(DialogueStreamNodeParams& node, unsigned int slot1, unsigned int slot3, unsigned int slot5)
{
    node.hostWords[1] = slot1;
    node.hostWords[3] = slot3;
    node.hostWords[5] = slot5;
}

// Every entry of hostWords becomes NONE_ID, including slot 0 and the even slots that SetSlots
// never touches.
void ClearSlots(DialogueStreamNodeParams& node)
{
    for (unsigned int& word : node.hostWords)
        word = NONE_ID;
}

// Only the line field changes here. Speaker, actor, eventTag2 and slots carry over from the
// previous call on the same node, which is what lets a builder tag just the last line of a stream.
void AddLine(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// A monologue stream into g_StreamIDs[n]; the three flags follow the ID.
unsigned int NewMonologue(BattleScriptInterface* bsi, unsigned int n, bool flag1, bool flag2, bool flag3)
{
    // g_StreamIDs[n] is passed as the slot that receives the new stream's ID. The same value is
    // returned, and StartStream and StopStream later find the stream again through index n.
    bsi->DialogueCreateMonologueStream(true, g_StreamIDs[n], flag1, flag2, flag3);
    return g_StreamIDs[n];
}

// The mayor's closing node of streams 2 and 3: six slots.
void SetHandOverSlots(DialogueStreamNodeParams& node)
{
    // Slots 1 to 6 are all overwritten, while slot 0 is left as it was. This differs from
    // SetSlots, which leaves 2, 4 and 6 alone.
    node.hostWords[1] = 637;
    node.hostWords[2] = 636;
    node.hostWords[3] = 2880;
    node.hostWords[4] = 2881;
    node.hostWords[5] = 2811;
    node.hostWords[6] = 299;
}

void ResetFor(DialogueStreamNodeParams& node, unsigned int speaker)
{
    // The speaker is set after Reset so that it survives whatever Reset does to the node.
    node.Reset();
    node.speakerUnit = speaker;
}

} // namespace

void StartStream(BattleScriptInterface* bsi, unsigned int n)
{
    // An index at or past STREAM_COUNT, or an entry still at 0 (no stream made for it), is
    // ignored. This lets timers and handlers call this without first checking whether the stream
    // was built.
    if (n < STREAM_COUNT && g_StreamIDs[n] != 0)
        bsi->DialogueStartDialogueStream(g_StreamIDs[n]);
}

void StopStream(BattleScriptInterface* bsi, unsigned int n)
{
    if (n < STREAM_COUNT && g_StreamIDs[n] != 0)
        bsi->DialogueStopDialogueStream(g_StreamIDs[n]);
}

unsigned int PlayOneNodeMonologue(BattleScriptInterface* bsi, unsigned int speaker, unsigned int line,
                                  unsigned int actor)
{
    // The stream's ID is not stored in g_StreamIDs. The caller gets it only as the return value
    // and must keep it if it wants to stop the stream later.
    unsigned int stream = 0;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    // A fresh node, so only the three fields set below differ from a default node; the single line
    // is started at once.
    DialogueStreamNodeParams node;
    node.speakerUnit = speaker;
    node.line = line;
    node.actor = actor;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    return stream;
}

void BuildMayorStreams(BattleScriptInterface* bsi)
{
    // One node is shared by all eleven mayor streams (0 to 10). Streams 5, 6 and 10 skip ResetFor
    // and inherit the node left by the stream before them.
    DialogueStreamNodeParams node;
    unsigned int s = 0;

    // 0: the first greeting, before the camp is beaten.
    ResetFor(node, g_Mayor);
    // Every mayor stream is made with only the third flag set.
    s = NewMonologue(bsi, 0, false, false, true);
    for (unsigned int line : {10000u, 10002u, 10004u, 10006u})
        AddLine(bsi, s, node, line);
    // The tag is set only now, so the four lines above go in with the tag ResetFor left and only
    // 10008 carries 51. Registering 51 lets OnDialogueLine route that line to MayorHandler.
    node.eventTag2 = 51;
    SetSlots(node, 637, 2880, 299);
    AddLine(bsi, s, node, 10008);
    bsi->RegisterDialogueLine(51);

    // 1: greeted again.
    ResetFor(node, g_Mayor);
    s = NewMonologue(bsi, 1, false, false, true);
    AddLine(bsi, s, node, 10010);

    // 2: the resource is already there at the first talk after the camp.
    ResetFor(node, g_Mayor);
    s = NewMonologue(bsi, 2, false, false, true);
    for (unsigned int line : {10000u, 10002u, 10012u, 10014u})
        AddLine(bsi, s, node, line);
    node.eventTag2 = 85;
    SetSlots(node, 636, 2881, 2826);
    AddLine(bsi, s, node, 10016);
    bsi->RegisterDialogueLine(85);
    // 10018 still carries tag 85 but has no slots; the tag is dropped only for 10019.
    ClearSlots(node);
    AddLine(bsi, s, node, 10018);
    node.eventTag2 = NONE_ID;
    AddLine(bsi, s, node, 10019);
    node.eventTag2 = 53;
    SetHandOverSlots(node);
    AddLine(bsi, s, node, 10020);
    bsi->RegisterDialogueLine(53);

    // 3: the resource brought after an earlier talk.
    ResetFor(node, g_Mayor);
    s = NewMonologue(bsi, 3, false, false, true);
    AddLine(bsi, s, node, 10022);
    // Tag 84 goes on 10016 and stays on 10018 and 10019 as well, because nothing clears it before
    // tag 54 replaces it for 10020.
    node.eventTag2 = 84;
    AddLine(bsi, s, node, 10016);
    bsi->RegisterDialogueLine(84);
    AddLine(bsi, s, node, 10018);
    AddLine(bsi, s, node, 10019);
    node.eventTag2 = 54;
    SetHandOverSlots(node);
    AddLine(bsi, s, node, 10020);
    bsi->RegisterDialogueLine(54);

    // 4: the task, given at a later talk.
    ResetFor(node, g_Mayor);
    s = NewMonologue(bsi, 4, false, false, true);
    AddLine(bsi, s, node, 10022);
    AddLine(bsi, s, node, 10024);

    // 5: the task, reminded.
    node.eventTag2 = NONE_ID;
    s = NewMonologue(bsi, 5, false, false, true);
    AddLine(bsi, s, node, 10026);

    // 6: the task, given at the first talk.
    node.eventTag2 = NONE_ID;
    s = NewMonologue(bsi, 6, false, false, true);
    for (unsigned int line : {10000u, 10002u, 10012u, 10014u})
        AddLine(bsi, s, node, line);
    // Only 10024, the last line of stream 6, carries tag 106 and slots 636, 2881 and 300. The four
    // opening lines keep the cleared tag left from stream 5.
    node.eventTag2 = 106;
    SetSlots(node, 636, 2881, 300);
    AddLine(bsi, s, node, 10024);
    bsi->RegisterDialogueLine(106);

    // 7: the task, reminded after the first talk.
    ResetFor(node, g_Mayor);
    s = NewMonologue(bsi, 7, false, false, true);
    AddLine(bsi, s, node, 10026);

    // 8: the resource brought once the task was given.
    ResetFor(node, g_Mayor);
    s = NewMonologue(bsi, 8, false, false, true);
    // Tag 83 is set before the first line, so 10034, 10018 and 10019 all carry it. Only 10020
    // switches to 59 with its slots.
    node.eventTag2 = 83;
    AddLine(bsi, s, node, 10034);
    bsi->RegisterDialogueLine(83);
    AddLine(bsi, s, node, 10018);
    AddLine(bsi, s, node, 10019);
    node.eventTag2 = 59;
    SetSlots(node, 636, 2881, 300);
    AddLine(bsi, s, node, 10020);
    bsi->RegisterDialogueLine(59);

    // 9: the village is the player's; the ettins still stand.
    ResetFor(node, g_Mayor);
    s = NewMonologue(bsi, 9, false, false, true);
    AddLine(bsi, s, node, 10028);

    // 10: the camp and the ettins are beaten.
    node.eventTag2 = NONE_ID;
    s = NewMonologue(bsi, 10, false, false, true);
    AddLine(bsi, s, node, 10030);
}

void BuildFirstStopWizardStream(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = g_FirstStopWizard;
    // The node is default apart from its speaker. Tag 40 rides only on the third line and is not
    // registered here.
    const unsigned int s = NewMonologue(bsi, 11, false, false, false);
    AddLine(bsi, s, node, 10000);
    AddLine(bsi, s, node, 10002);
    node.eventTag2 = 40;
    AddLine(bsi, s, node, 10004);
}

void BuildBarricadeGuardStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    // All four barricade streams (12, 13, 14 and 30) share guard 1 as speaker with no tag. Stream
    // 14 is the only one with two lines.
    node.speakerUnit = g_BarricadeGuard1;
    AddLine(bsi, NewMonologue(bsi, 12, false, false, false), node, 10002);
    AddLine(bsi, NewMonologue(bsi, 13, false, false, false), node, 10004);
    const unsigned int s = NewMonologue(bsi, 14, false, false, false);
    AddLine(bsi, s, node, 10006);
    AddLine(bsi, s, node, 10008);
    AddLine(bsi, NewMonologue(bsi, 30, false, false, false), node, 10000);
}

void BuildRangerStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;

    // 25: the ranger asks for his wounded friend to be healed.
    node.speakerUnit = g_Rangers[1];
    // Actor 103 stays on all three lines of stream 25. Only 10004 carries tag 107 and the slots
    // 635, 2882 and 316.
    node.actor = 103;
    unsigned int s = NewMonologue(bsi, 25, false, false, false);
    AddLine(bsi, s, node, 10000);
    AddLine(bsi, s, node, 10002);
    node.eventTag2 = 107;
    SetSlots(node, 635, 2882, 316);
    AddLine(bsi, s, node, 10004);
    bsi->RegisterDialogueLine(107);

    // 24: the healed ranger's thanks.
    node.eventTag2 = NONE_ID;
    ClearSlots(node);
    node.speakerUnit = g_WoundedRanger;
    node.actor = 95;
    SetSlots(node, 636, 2883, 316);
    s = NewMonologue(bsi, 24, false, false, false);
    AddLine(bsi, s, node, 10000);
}

void BuildUnderworldGuardStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = g_UnderworldGuard1;

    // 15: the way down opens.
    node.eventTag2 = 62;
    AddLine(bsi, NewMonologue(bsi, 15, false, false, false), node, 10010);
    bsi->RegisterDialogueLine(62);

    // 16 to 19: not before the village is free (tag 81 is armed per talk).
    node.eventTag2 = 81;
    AddLine(bsi, NewMonologue(bsi, 16, false, false, false), node, 10020);
    AddLine(bsi, NewMonologue(bsi, 17, false, false, false), node, 10012);
    AddLine(bsi, NewMonologue(bsi, 18, false, false, false), node, 10014);
    AddLine(bsi, NewMonologue(bsi, 19, false, false, false), node, 10016);
}

void BuildDialogueStreams(BattleScriptInterface* bsi)
{
    // Builds streams 0 to 19, 24, 25 and 30. Streams 20 to 23 and 33 to 39 come from their own
    // builders, which are called elsewhere.
    BuildMayorStreams(bsi);
    BuildFirstStopWizardStream(bsi);
    BuildBarricadeGuardStreams(bsi);
    BuildRangerStreams(bsi);
    BuildUnderworldGuardStreams(bsi);
}

void BuildWizardGuideStream(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = g_WizardGuide;
    // Stream 20 is the only monologue built with just the second flag set, apart from stream 39.
    const unsigned int s = NewMonologue(bsi, 20, false, true, false);
    AddLine(bsi, s, node, 10050);
    AddLine(bsi, s, node, 10052);
    node.eventTag2 = 41;
    AddLine(bsi, s, node, 10054);
    bsi->RegisterDialogueLine(41);
}

void BuildSecondWizardStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = g_SecondWizard;

    unsigned int s = NewMonologue(bsi, 21, false, false, false);
    AddLine(bsi, s, node, 10060);
    AddLine(bsi, s, node, 10064);
    node.eventTag2 = 42;
    SetSlots(node, 637, 2880, 291);
    AddLine(bsi, s, node, 10066);
    bsi->RegisterDialogueLine(42);

    AddLine(bsi, NewMonologue(bsi, 22, true, false, false), node, 10016);
    AddLine(bsi, NewMonologue(bsi, 23, true, false, false), node, 10018);
}

void BuildCrateBugbearStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    // The speaker is read when this runs. ReleaseCrateBugbears calls it only after both bugbears
    // are created, so g_CrateBugbear1 already holds the new unit.
    node.speakerUnit = g_CrateBugbear1;
    node.actor = 78;

    // These two streams use DialogueCreateDialogueStream rather than a monologue. The ID slot is
    // the first argument here, and all three flags are false.
    bsi->DialogueCreateDialogueStream(g_StreamIDs[33], false, false, false);
    AddLine(bsi, g_StreamIDs[33], node, 10012);

    bsi->DialogueCreateDialogueStream(g_StreamIDs[34], false, false, false);
    AddLine(bsi, g_StreamIDs[34], node, 10014);
    node.eventTag2 = 99;
    // Only 10016 in stream 34 carries tag 99, which OnDialogueLine hands to BugbearCampHandler.
    AddLine(bsi, g_StreamIDs[34], node, 10016);
    bsi->RegisterDialogueLine(99);
}

void BuildFaerieStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;

    // 36: the first faerie's plea.
    ResetFor(node, g_Faerie);
    // Both pleas raise the same tag 78 and differ only in slot 5 (304 or 314), so FaerieHandler
    // gets tag 78 from either faerie. Tag 78 is registered once per stream.
    node.eventTag2 = 78;
    SetSlots(node, 635, 2882, 304);
    AddLine(bsi, NewMonologue(bsi, 36, false, false, false), node, 10000);
    bsi->RegisterDialogueLine(78);

    // 35: the second faerie's plea.
    ResetFor(node, g_Faerie);
    node.eventTag2 = 78;
    SetSlots(node, 635, 2882, 314);
    AddLine(bsi, NewMonologue(bsi, 35, false, false, false), node, 10006);
    bsi->RegisterDialogueLine(78);

    // 37 and 38: later talks with the first or the second faerie.
    ResetFor(node, g_Faerie);
    AddLine(bsi, NewMonologue(bsi, 37, false, false, false), node, 10002);
    ResetFor(node, g_Faerie);
    AddLine(bsi, NewMonologue(bsi, 38, false, false, false), node, 10008);

    // 39: the ring is free; the faerie flies off.
    ResetFor(node, g_Faerie);
    // Tag 79 goes to FaerieHandler. Stream 39 is made with the second flag set, like stream 20.
    node.eventTag2 = 79;
    SetSlots(node, 636, 2883, 304);
    AddLine(bsi, NewMonologue(bsi, 39, false, true, false), node, 10004);
    bsi->RegisterDialogueLine(79);
}
