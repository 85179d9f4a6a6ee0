// Vanguard_Op_5: the first words of the tortured spirit and of the two tribe
// speakers, monologue streams built and started where they are met.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// One node object for a whole stream: set once, then only what changes.
struct Monologue {
    // Used for every call; the struct lives only while one stream is built.
    BattleScriptInterface* bsi;
    unsigned int stream = NONE_ID;
    DialogueStreamNodeParams node;

    // The speaker turns to face the nearest local player unit before the stream is created. flag2
    // is passed as the stream's fourth argument.
    Monologue(BattleScriptInterface* b, unsigned int speaker, unsigned int actor, bool flag2) : bsi(b)
    {
        node.Reset();
        node.Reset();
        node.speakerUnit = speaker;
        node.actor = actor;
        bsi->UnitFaceNearestPlayerUnit(speaker, PLAYER_LOCAL, true, false);
        bsi->DialogueCreateMonologueStream(true, stream, true, flag2, false);
    }
    // Only the line changes, so a tag or host word set earlier also rides on every later node.
    void Add(unsigned int line)
    {
        node.line = line;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    // The last node: its tag armed just before it is added.
    void AddLast(unsigned int line, unsigned int tag, unsigned int slot1, unsigned int slot3, unsigned int slot5)
    {
        node.eventTag2 = tag;
        node.hostWords[1] = slot1;
        node.hostWords[3] = slot3;
        node.hostWords[5] = slot5;
        bsi->RegisterDialogueLine(tag);
        Add(line);
    }
    void Start() { bsi->DialogueStartDialogueStream(stream); }
};

} // namespace

// Tag 5 and the three host words are set just before the third node, so only it carries them. The
// tag is registered after the stream starts.
void SpiritMonologue(BattleScriptInterface* bsi)
{
    Monologue m(bsi, g_Op5State.TorturedSpirit, 93, true);
    m.Add(10400);
    m.Add(10405);
    m.node.eventTag2 = 5;
    m.node.hostWords[1] = 635;
    m.node.hostWords[3] = 2882;
    m.node.hostWords[5] = 3851;
    m.Add(10407);
    m.Start();
    bsi->RegisterDialogueLine(5);
}

// Returns at once after the final talk. If the red quest is done, one line tagged 13 ends this
// speaker's talks. Otherwise four opening lines follow, then one of two endings. With the lair
// boss dead and the item gained, the talk ends on 10445 with six host words and tag 12. Otherwise
// it ends on 10425 tagged 10, with 10435 and 10475 added first if the boss is dead.
void GreenSpeakerMonologue(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.GreenFinalTalk)
        return;
    if (s.RedQuestDone) {
        Monologue m(bsi, s.GreenSpeaker, 117, false);
        m.node.eventTag2 = 13;
        m.Add(10455);
        m.Start();
        bsi->RegisterDialogueLine(13);
        s.GreenFinalTalk = true;
        return;
    }
    Monologue m(bsi, s.GreenSpeaker, 117, true);
    for (unsigned int line : {10400u, 10405u, 10410u, 10415u})
        m.Add(line);
    if (s.LairBossDead && s.GreenItemGained) {
        m.Add(10435);
        m.Add(10440);
        const unsigned int slots[] = {424, 636, 2886, 2883, 1988, 1093}; // slots 1 to 6
        // Fills host words 1 to 6 in order from slots.
        for (unsigned int i = 0; i < 6; ++i)
            m.node.hostWords[i + 1] = slots[i];
        m.node.eventTag2 = 12;
        bsi->RegisterDialogueLine(12);
        m.Add(10445);
    } else {
        if (s.LairBossDead) {
            m.Add(10435);
            m.Add(10475);
        }
        m.Add(10420);
        m.AddLast(10425, 10, 635, 2882, 1093);
    }
    m.Start();
}

// Same shape as the green speaker's talks, keyed on GreenQuestDone and DarkGridDestroyed. The
// final talk sets RedFinalTalk.
void RedSpeakerMonologue(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.RedFinalTalk)
        return;
    if (s.GreenQuestDone) {
        Monologue m(bsi, s.RedSpeaker, 118, false);
        m.node.eventTag2 = 18;
        m.Add(10460);
        m.Start();
        bsi->RegisterDialogueLine(18);
        s.RedFinalTalk = true;
    } else {
        Monologue m(bsi, s.RedSpeaker, 118, true);
        for (unsigned int line : {10400u, 10405u, 10410u, 10415u, 10420u})
            m.Add(line);
        if (s.DarkGridDestroyed) {
            m.Add(10440);
            m.AddLast(10445, 17, 636, 2883, 1095);
        } else {
            m.Add(10425);
            m.AddLast(10430, 16, 635, 2882, 1095);
        }
        m.Start();
    }
    // Reached on every call that does not return early, including the final talk, so the 30-second
    // TIMER_PHANTASM_SOUND countdown restarts each time.
    bsi->RegisterCountdownGameTimer(TIMER_PHANTASM_SOUND, 30.0f, NONE_ID);
}
