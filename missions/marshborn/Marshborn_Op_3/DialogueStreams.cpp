// Marshborn_Op_3: the dialogue streams the mission's speakers hold, built
// when the speaker first exists. Each builder keeps one node: a field it
// wrote keeps its value for the builder's later nodes, so a tag once set
// rides along until the builder writes another or resets the node.
#include <initializer_list>

#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Creates the mission's dialogue streams and stores each stream id in State.DialogueStreams at a
// fixed slot, which StartStream and the trial code name by number. Every builder makes one Node
// and hands it to Build for each of its streams; Build writes the speaker and line for each Line
// before adding it, but writes the tag only when the Line gives one. RegisterDialogueLine follows
// the tags that handlers act on.
constexpr unsigned int NO_TAG = NONE_ID; // the node's tag is left as it was

// With the tag defaulted, a brace entry such as {11200} adds a line without touching the node's
// tag.
struct Line {
    unsigned int line;
    unsigned int tag = NO_TAG;
};

enum Kind { MONOLOGUE, MONOLOGUE_B, DIALOGUE };

// The new stream's id is written through a reference into State.DialogueStreams[slot]. MONOLOGUE
// and MONOLOGUE_B differ only in the fourth argument to DialogueCreateMonologueStream.
void Build(BattleScriptInterface* bsi, DialogueStreamNodeParams& node, unsigned int slot, Kind kind,
           unsigned int speaker, std::initializer_list<Line> lines)
{
    unsigned int& stream = State.DialogueStreams[slot];
    if (kind == DIALOGUE)
        bsi->DialogueCreateDialogueStream(stream, true, true, false);
    else
        bsi->DialogueCreateMonologueStream(true, stream, false, kind == MONOLOGUE_B, false);
    for (const Line& l : lines) {
        node.speakerUnit = speaker;
        node.line = l.line;
        if (l.tag != NO_TAG)
            node.eventTag2 = l.tag;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
}

// A builder's node, at its defaults.
struct Node : DialogueStreamNodeParams {
    Node()
    {
        Reset();
        Reset();
    }
};

} // namespace

// Plays whatever id the slot holds, so the slot's builder must have run first.
void StartStream(BattleScriptInterface* bsi, unsigned int slot)
{
    bsi->DialogueStartDialogueStream(State.DialogueStreams[slot]);
}

void BuildHermitStreams(BattleScriptInterface* bsi)
{
    Node node;
    const unsigned int hermit = State.Hermit;
    // The first five lines keep the default tag, the last sets tag 0, and the next stream's line
    // then sets tag 10.
    Build(bsi, node, 0, MONOLOGUE_B, hermit, {{11200}, {11205}, {11210}, {11211}, {11212}, {11213, 0}});
    Build(bsi, node, 2, MONOLOGUE, hermit, {{11218, 10}});
    Build(bsi, node, 3, MONOLOGUE, hermit, {{11216, 10}});
    Build(bsi, node, 1, MONOLOGUE, hermit, {{11215, 10}});
    Build(bsi, node, 4, MONOLOGUE, hermit, {{11220, 9}});
}

void BuildTunnelsStream(BattleScriptInterface* bsi)
{
    Node node;
    Build(bsi, node, 5, DIALOGUE, State.IntroThrall1, {{11200}, {11205}, {11235, 1}});
    bsi->RegisterDialogueLine(1);
}

void BuildFlyerStreams(BattleScriptInterface* bsi)
{
    Node node;
    const unsigned int flyer = State.Flyer1;
    Build(bsi, node, 11, MONOLOGUE_B, flyer, {{11200}, {11205}, {11210}, {11215}, {11220}, {11225, 12}});
    bsi->RegisterDialogueLine(12);
    // Reset returns every field, not just the tag, to its defaults before slot 12.
    node.Reset();
    Build(bsi, node, 12, MONOLOGUE, flyer, {{11230, 13}});
    Build(bsi, node, 13, MONOLOGUE, flyer, {{11235, 13}});
    Build(bsi, node, 15, MONOLOGUE, flyer, {{11240, 11}});
    bsi->RegisterDialogueLine(11);
}

void BuildGreenSpiritStreams(BattleScriptInterface* bsi)
{
    Node node;
    const unsigned int spirit = State.TrialSpirit;
    // The three reminder slots come first, while the node is still at its defaults, so they carry
    // no tag.
    Build(bsi, node, 16, MONOLOGUE, spirit, {{11200}});
    Build(bsi, node, 17, MONOLOGUE, spirit, {{11205}});
    Build(bsi, node, 18, MONOLOGUE, spirit, {{11210}});
    Build(bsi, node, 19, MONOLOGUE, spirit, {{11215}, {11220}, {11225}, {11230}, {11235, 6}});
    bsi->RegisterDialogueLine(6);
    Build(bsi, node, 20, MONOLOGUE, spirit, {{11225, 6}, {11230, 6}, {11235, 6}});
    // Slot 22 carries tag 20 and slot 21 tag 19, which TrialTaskTag maps to the two wasp tasks.
    Build(bsi, node, 22, MONOLOGUE, spirit, {{11236, 20}});
    bsi->RegisterDialogueLine(20);
    Build(bsi, node, 21, MONOLOGUE, spirit, {{11237, 19}});
    bsi->RegisterDialogueLine(19);
    // The outcome streams carry reward tags 8 and 7 for TrialRewardTag.
    Build(bsi, node, 24, MONOLOGUE, spirit, {{11240, 8}});
    bsi->RegisterDialogueLine(8);
    Build(bsi, node, 23, MONOLOGUE, spirit, {{11245, 7}});
    bsi->RegisterDialogueLine(7);
}

void BuildBlackSpiritStreams(BattleScriptInterface* bsi)
{
    Node node;
    const unsigned int spirit = State.TrialSpirit;
    Build(bsi, node, 28, MONOLOGUE, spirit, {{11310}});
    Build(bsi, node, 29, MONOLOGUE, spirit, {{11315}});
    Build(bsi, node, 30, MONOLOGUE, spirit, {{11320}});
    Build(bsi, node, 31, MONOLOGUE, spirit, {{11325}, {11330}, {11335}, {11340}, {11345, 23}});
    bsi->RegisterDialogueLine(23);
    Build(bsi, node, 32, MONOLOGUE, spirit, {{11335, 23}, {11340, 23}, {11345, 23}});
    // Tag 22 on slot 33 arms the sacrifice through PrepareSacrifice.
    Build(bsi, node, 33, MONOLOGUE, spirit, {{11365, 22}});
    bsi->RegisterDialogueLine(22);
    Build(bsi, node, 35, MONOLOGUE, spirit, {{11360, 24}});
    bsi->RegisterDialogueLine(24);
    Build(bsi, node, 34, MONOLOGUE, spirit, {{11355, 25}});
    bsi->RegisterDialogueLine(25);
}

void BuildRedSpiritStreams(BattleScriptInterface* bsi)
{
    Node node;
    const unsigned int spirit = State.TrialSpirit;
    Build(bsi, node, 36, MONOLOGUE, spirit, {{11370}});
    Build(bsi, node, 37, MONOLOGUE, spirit, {{11372}});
    Build(bsi, node, 38, MONOLOGUE, spirit, {{11374}});
    Build(bsi, node, 39, MONOLOGUE, spirit, {{11376}, {11378}, {11380}, {11382}, {11384, 16}});
    bsi->RegisterDialogueLine(16);
    Build(bsi, node, 40, MONOLOGUE, spirit, {{11380, 16}, {11382, 16}, {11384, 16}});
    // Tag 15 starts the fighters task and tag 14 the lizards task.
    Build(bsi, node, 42, MONOLOGUE, spirit, {{11396, 15}});
    bsi->RegisterDialogueLine(15);
    Build(bsi, node, 41, MONOLOGUE, spirit, {{11395, 14}});
    bsi->RegisterDialogueLine(14);
    Build(bsi, node, 44, MONOLOGUE, spirit, {{11390, 18}});
    bsi->RegisterDialogueLine(18);
    Build(bsi, node, 43, MONOLOGUE, spirit, {{11386, 17}});
    bsi->RegisterDialogueLine(17);
}

void BuildWaspStreams(BattleScriptInterface* bsi)
{
    Node node;
    // Wasps[0] must already be created, so this runs from EscapedWasps after the wasps spawn.
    const unsigned int wasp = State.Wasps[0];
    Build(bsi, node, 26, MONOLOGUE, wasp, {{11200, 21}});
    Build(bsi, node, 27, MONOLOGUE, wasp, {{11205, 21}});
}

void BuildMonkStreams(BattleScriptInterface* bsi)
{
    Node node;
    const unsigned int monk = State.Monk;
    Build(bsi, node, 45, MONOLOGUE, monk, {{11200}, {11205}});
    // Resets between streams give each later monk stream a node at its defaults.
    node.Reset();
    Build(bsi, node, 46, MONOLOGUE, monk, {{11225}});
    node.Reset();
    Build(bsi, node, 47, MONOLOGUE, monk, {{11230}});
    node.Reset();
    Build(bsi, node, 48, MONOLOGUE, monk, {{11235}});
}
