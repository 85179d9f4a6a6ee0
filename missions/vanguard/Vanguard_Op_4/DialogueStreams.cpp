// Vanguard_Op_4: the dialogue streams of the mages, the shrine spirit, the
// trapped duergar, the tower sorcerer, the wizard and the forgotten spirit,
// and the soft cinematic in which the duergar speak. Each builder keeps one
// node: a field keeps its value from one node to the next until it is
// written again.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

struct Slot {
    unsigned int index;
    unsigned int value;
};

// Resets the node, then sets its speaker and actor. Every builder calls this at the start of each
// stream, and callers pass NONE_ID as the actor where a stream uses none.
void ResetFor(DialogueStreamNodeParams& node, unsigned int speaker, unsigned int actor)
{
    node.Reset();
    node.speakerUnit = speaker;
    node.actor = actor;
}

// Writes each listed value into hostWords at its index. Slots not listed keep what the node
// already held, so {{1, 635}, {3, 2882}} leaves slot 2 as it was. Every index must lie within
// hostWords.
void SetSlots(DialogueStreamNodeParams& node, std::initializer_list<Slot> slots)
{
    for (const Slot& s : slots)
        node.hostWords[s.index] = s.value;
}

// Only the line changes here. Every other field goes into the stream as it stands, so a tag, slot
// or speaker written earlier repeats on this node and each later one until it is written again.
void Add(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// The node carrying `tag`: the tag is armed just before the node is added.
void AddTagged(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line,
               unsigned int tag)
{
    // The tag stays in eventTag2 after this call, so the next Add repeats it unless the field is
    // written first. The duergar stream sets it to NONE_ID for that reason.
    node.eventTag2 = tag;
    bsi->RegisterDialogueLine(tag);
    Add(bsi, stream, node, line);
}

// Creates stream n, then returns a reference to g_DialogueStreams[n] as it stands after the create
// call, so callers read the id the table holds once the stream exists. Callers keep n below
// STREAM_COUNT, the bound StartStream checks.
unsigned int& Monologue(BattleScriptInterface* bsi, unsigned int n, bool flag2)
{
    bsi->DialogueCreateMonologueStream(true, g_DialogueStreams[n], false, flag2, false);
    return g_DialogueStreams[n];
}

void BuildMageStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    const unsigned int mage = g_AncientMages[1];

    ResetFor(node, mage, NONE_ID);
    // Stream 0 has three plain lines, then 10315 with slots 1-6 and tag 35, which OnDialogueLine
    // routes to ShrineTaskGiven.
    const unsigned int s0 = Monologue(bsi, 0, false);
    for (unsigned int line : {10300u, 10305u, 10310u})
        Add(bsi, s0, node, line);
    SetSlots(node, {{1, 635}, {2, 139}, {3, 2882}, {4, 2885}, {5, 1723}, {6, 2101}});
    AddTagged(bsi, s0, node, 10315, 35);

    ResetFor(node, mage, NONE_ID);
    Add(bsi, Monologue(bsi, 1, false), node, 10320);

    ResetFor(node, mage, NONE_ID);
    // Stream 2 is one node with tag 43, which OnDialogueLine routes to MagesReward.
    const unsigned int s2 = Monologue(bsi, 2, false);
    SetSlots(node, {{1, 636}, {2, 852}, {3, 2883}, {4, 2885}, {5, 1723}, {6, 2683}});
    AddTagged(bsi, s2, node, 10325, 43);
}

void BuildDuergarStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    const unsigned int leader = g_TrappedDuergar[0];
    const unsigned int second = g_TrappedDuergar[1];

    // 5: the leader thanks the player once the brambles break (its tag 38 is
    // armed by the breaking).
    ResetFor(node, leader, 104);
    node.eventTag2 = 38;
    Add(bsi, Monologue(bsi, 5, true), node, 13040);

    // 6: the duergar speak when their guards are dead.
    ResetFor(node, leader, 104);
    // Stream 6 is the one stream here built with DialogueCreateDialogueStream rather than
    // Monologue. Its nodes switch between the two duergar.
    bsi->DialogueCreateDialogueStream(g_DialogueStreams[6], false, true, false);
    const unsigned int s6 = g_DialogueStreams[6];
    Add(bsi, s6, node, 13000);
    // Tags 13 and 14 make the two duergar face each other through DuergarTag, and tag 14 also arms
    // talk with the leader.
    AddTagged(bsi, s6, node, 13005, 13);
    // This node is spoken by the second duergar with actor 124. The leader and actor 104 are
    // written back right after it.
    node.speakerUnit = second;
    node.actor = 124;
    AddTagged(bsi, s6, node, 13000, 14);
    node.speakerUnit = leader;
    node.actor = 104;
    // Without this, 13025 would carry tag 14 from the node before it a second time.
    node.eventTag2 = NONE_ID;
    Add(bsi, s6, node, 13025);
    AddTagged(bsi, s6, node, 13027, 48);
    // Slots 1, 3 and 5 are written only for the last node. Tag 48 stays in the node until
    // AddTagged replaces it with 15, the tag that ends the soft cinematic and gives the quest.
    SetSlots(node, {{1, 635}, {3, 2882}, {5, 1737}});
    AddTagged(bsi, s6, node, 13030, 15);

    // 9: the leader, still trapped.
    ResetFor(node, leader, 104);
    Add(bsi, Monologue(bsi, 9, true), node, 13035);

    // 10, 11, 12: the reward, by the treasure left.
    const unsigned int rewardLines[] = {13010, 13015, 13020};
    for (unsigned int k = 0; k < 3; ++k) {
        ResetFor(node, leader, 104);
        SetSlots(node, {{1, 636}, {3, 2883}, {5, 1737}});
        Add(bsi, Monologue(bsi, 10 + k, true), node, rewardLines[k]);
    }
}

} // namespace

// A number at or above STREAM_COUNT is ignored without any report.
void StartStream(BattleScriptInterface* bsi, unsigned int n)
{
    if (n < STREAM_COUNT)
        bsi->DialogueStartDialogueStream(g_DialogueStreams[n]);
}

// Builds mage streams 0-2 and duergar streams 5, 6 and 9-12. The shrine spirit, tower sorcerer,
// wizard and forgotten spirit streams have their own builders below.
void BuildDialogueStreams(BattleScriptInterface* bsi)
{
    BuildMageStreams(bsi);
    BuildDuergarStreams(bsi);
}

void BuildShrineSpiritStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    const unsigned int lines[2][3] = {{10300, 10310, 10320}, {10300, 10310, 10315}};
    // For k = 0 this builds stream 3 from 10300, 10310 and 10320. For k = 1 it builds stream 4
    // from 10300, 10310 and 10315. Both end on 10305 with tag 42, which OnDialogueLine routes to
    // ShrineVaultOpened.
    for (unsigned int k = 0; k < 2; ++k) {
        ResetFor(node, g_ShrineSpirit, 29);
        const unsigned int s = Monologue(bsi, 3 + k, true);
        for (unsigned int line : lines[k])
            Add(bsi, s, node, line);
        AddTagged(bsi, s, node, 10305, 42);
    }
}

void BuildTowerSorcererStream(BattleScriptInterface* bsi, unsigned int sorcerer)
{
    DialogueStreamNodeParams node;
    ResetFor(node, sorcerer, 105);
    const unsigned int s = Monologue(bsi, 13, true);
    // Every line twice, by both voices, with one speaker unit.
    for (unsigned int line : {13000u, 13005u, 13010u, 13015u}) {
        node.actor = 105;
        node.hostWords[7] = 1196;
        Add(bsi, s, node, line);
        node.actor = 106;
        node.hostWords[7] = 1200;
        Add(bsi, s, node, line);
    }
    node.actor = 105;
    node.hostWords[7] = 1196;
    node.eventTag2 = 22;
    SetSlots(node, {{1, 635}, {3, 2882}, {5, 3139}});
    Add(bsi, s, node, 13020);
}

void BuildWizardStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;

    ResetFor(node, g_Wizard, 82);
    const unsigned int s14 = Monologue(bsi, 14, true);
    for (unsigned int line : {13000u, 13005u, 13010u})
        Add(bsi, s14, node, line);
    // Only 13015 gets the tag and slots written here. The three lines before it are added as
    // ResetFor left the node.
    node.eventTag2 = 23;
    SetSlots(node, {{1, 635}, {3, 2882}, {5, 1739}});
    Add(bsi, s14, node, 13015);

    ResetFor(node, g_Wizard, 82);
    const unsigned int s15 = Monologue(bsi, 15, true);
    // 13020 is added before tag 23 is written, so the tag set here reaches only 13021.
    Add(bsi, s15, node, 13020);
    node.eventTag2 = 23;
    Add(bsi, s15, node, 13021);

    const struct {
        unsigned int line;
        unsigned int slot1, slot5, slot6;
    } trades[] = {{13025, 140, 2085, 3233}, {13030, 117, 2071, 1742}, {13035, 123, 2089, 1740}};
    for (unsigned int k = 0; k < 3; ++k) {
        ResetFor(node, g_Wizard, 82);
        const unsigned int s = Monologue(bsi, 16 + k, true);
        node.eventTag2 = 23;
        SetSlots(node, {{1, trades[k].slot1}, {2, 636}, {3, 2886}, {4, 2883}, {5, trades[k].slot5},
                        {6, trades[k].slot6}});
        Add(bsi, s, node, trades[k].line);
    }
}

void BuildForgottenSpiritStream(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    ResetFor(node, g_ForgottenSpirit, NONE_ID);
    // Stream 22 has three lines, then 13015 with tag 26, which OnDialogueLine routes to
    // ForgottenSpiritSpoke.
    const unsigned int s = Monologue(bsi, 22, true);
    for (unsigned int line : {13000u, 13005u, 13010u})
        Add(bsi, s, node, line);
    node.eventTag2 = 26;
    Add(bsi, s, node, 13015);
}

// Runs the same steps as the camera-on branch of DuergarSpeech and is reached through
// DuergarSpeechSeen. Soft-cinematic-done code 53 makes Event call DuergarSoftCinematicDone, which
// stops the fog reveal at the same waypoint and radius 20.
void DuergarSoftCinematic(BattleScriptInterface* bsi)
{
    bsi->UnitMoveWaypoint(g_TrappedDuergar[0], WP_TRAPPED_DUERGAR, true, false, false, true);
    bsi->UnitFaceNearestPlayerUnit(g_TrappedDuergar[1], 0, true, false);
    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRAPPED_DUERGAR_1, 50.0f, true, false, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_DUERGAR_SPEAK"), 2.0f, true, true);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_TRAPPED_DUERGAR_1, 20);
    StartStream(bsi, 6);
    bsi->RegisterSoftCinematicDone(53);
}
