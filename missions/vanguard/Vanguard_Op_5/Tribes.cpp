// Vanguard_Op_5: the two feuding tribes, their talks, quests and kills.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// A talk: a monologue stream whose nodes all speak as `speaker`/`actor`.
struct Talk {
    // The interface is only borrowed; the Talk never frees it.
    BattleScriptInterface* bsi;
    // Create fills this stream id, so Create must run before Add and Start.
    unsigned int stream = NONE_ID;
    // One node is reused for every Add. A tag or host words set on it stay on each later line
    // until they are changed.
    DialogueStreamNodeParams node;

    Talk(BattleScriptInterface* b, unsigned int speaker, unsigned int actor) : bsi(b)
    {
        node.Reset();
        node.speakerUnit = speaker;
        node.actor = actor;
    }
    // Callers pass true only for the final talk and false for the others.
    void Create(bool flag2) { bsi->DialogueCreateMonologueStream(true, stream, true, flag2, false); }
    void Add(unsigned int line)
    {
        node.line = line;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    void Start() { bsi->DialogueStartDialogueStream(stream); }
};

// The speaker's final line, after the other tribe's quest was done.
void FinalTalk(BattleScriptInterface* bsi, unsigned int speaker, unsigned int actor, unsigned int line,
               unsigned int tag, bool& finalTalk)
{
    bsi->UnitFaceNearestPlayerUnit(speaker, PLAYER_LOCAL, true, false);
    Talk t(bsi, speaker, actor);
    t.Create(true);
    // The tag is set before the single Add, so that line carries it. The tag is 13 for green and
    // 18 for red, and TribesOnDialogueLine turns that speaker's tribe hostile when it sees the
    // tag.
    t.node.eventTag2 = tag;
    t.Add(line);
    t.Start();
    bsi->RegisterDialogueLine(tag);
    // Setting the flag makes GreenTalk or RedTalk return at once from then on, so the speaker
    // never talks again.
    finalTalk = true;
}

// It checks in this order: final talk already given, then the other tribe's quest done, then its
// own progress. Examples: lair boss alive gives 10430. Boss dead without the item gives 10435 and
// 10475 the first time, then only 10475. Item gained gives the reward talk once, then 10450.
void GreenTalk(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.GreenFinalTalk)
        return;
    if (s.RedQuestDone) {
        FinalTalk(bsi, s.GreenSpeaker, 117, 10455, 13, s.GreenFinalTalk);
        return;
    }
    // Registered again on each talk so the player can come back.
    bsi->RegisterDialogueWithNPC(s.GreenSpeaker);
    bsi->UnitFaceNearestPlayerUnit(s.GreenSpeaker, PLAYER_LOCAL, true, false);
    Talk t(bsi, s.GreenSpeaker, 117);
    t.Create(false);
    if (!s.LairBossDead) {
        t.Add(10430);
    } else if (!s.GreenItemGained) {
        if (!s.GreenLairTalkDone) {
            t.Add(10435);
            t.Add(10475);
            s.GreenLairTalkDone = true;
        } else {
            t.Add(10475);
        }
    } else if (!s.GreenItemTalkDone) {
        t.Add(10435);
        t.Add(10440);
        // Set after 10440 is added, so only 10445 carries tag 12. When 10445 plays, tag 12 runs
        // GreenQuestDone.
        t.node.eventTag2 = 12;
        // These fill hostWords[1] to hostWords[6]. hostWords[0] keeps the value Reset gave it.
        const unsigned int slots[] = {424, 636, 2886, 2883, 1988, 1093}; // slots 1 to 6
        for (unsigned int i = 0; i < 6; ++i)
            t.node.hostWords[i + 1] = slots[i];
        bsi->RegisterDialogueLine(12);
        t.Add(10445);
        s.GreenItemTalkDone = true;
    } else {
        t.Add(10450);
    }
    t.Start();
}

// Mirrors GreenTalk, with the dark grid as the trigger. Before the grid is destroyed it says
// 10435. The first talk after that ends with 10450 tagged 17, which runs RedQuestDone. Later talks
// say 10455.
void RedTalk(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.RedFinalTalk)
        return;
    if (s.GreenQuestDone) {
        FinalTalk(bsi, s.RedSpeaker, 118, 10460, 18, s.RedFinalTalk);
        return;
    }
    bsi->RegisterDialogueWithNPC(s.RedSpeaker);
    bsi->UnitFaceNearestPlayerUnit(s.RedSpeaker, PLAYER_LOCAL, true, false);
    Talk t(bsi, s.RedSpeaker, 118);
    t.Create(false);
    if (!s.DarkGridDestroyed) {
        t.Add(10435);
    } else if (!s.RedGridTalkDone) {
        t.Add(10440);
        t.Add(10445);
        t.node.eventTag2 = 17;
        t.node.hostWords[1] = 636;
        t.node.hostWords[3] = 2883;
        t.node.hostWords[5] = 1095;
        bsi->RegisterDialogueLine(17);
        t.Add(10450);
        s.RedGridTalkDone = true;
    } else {
        t.Add(10455);
    }
    t.Start();
}

// It ends the talks and breaks the alliance and neutrality in both directions. It then makes the
// speaker and all eight tribe members vulnerable; the array parameter fixes that count at 8.
void TribeTurnsHostile(BattleScriptInterface* bsi, unsigned int speaker, const unsigned int (&tribe)[8],
                       unsigned int player)
{
    bsi->UnitSetNPCDialogueState(speaker, NONE_ID);
    bsi->SetAllianceOff(PLAYER_LOCAL, player);
    bsi->SetAllianceOff(player, PLAYER_LOCAL);
    bsi->SetPlayerNeutralOff(PLAYER_LOCAL, player);
    bsi->SetPlayerNeutralOff(player, PLAYER_LOCAL);
    bsi->UnitSetInvincible(speaker, false);
    for (unsigned int unit : tribe)
        bsi->UnitSetInvincible(unit, false);
}

// It pays 500 secondary resource, a drop and 1000 experience, and completes objective 57 over 58.
// Clearing red's dialogue state and setting GreenQuestDone lead to red's final talk when the
// player nears WP_REDBLOODS.
void GreenQuestDone(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->PlayerRemoveMissionItem(PLAYER_LOCAL, 16);
    s.GreenQuestDone = true;
    bsi->ResourceAddSecondaryResource(PLAYER_LOCAL, 500.0f);
    bsi->UnitSetObjectDrop(s.GreenSpeaker, 50);
    bsi->UnitDoObjectDrop(s.GreenSpeaker);
    bsi->PlayerGiveGlobalExperience(PLAYER_LOCAL, 1000, false, NONE_ID, true);
    bsi->MissionObjectiveEnable(57, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(57, true);
    bsi->MissionObjectiveSetActive(58, false);
    bsi->MissionObjectiveSetActive(57, true);
    // Objective 58 is failed only if the red quest was taken, through tag 16 or RedQuestDone.
    if (s.RedQuestTaken)
        bsi->MissionObjectiveMarkAsFailed(58, true);
    bsi->UnitSetNPCDialogueState(s.GreenSpeaker, 2);
    bsi->UnitSetNPCDialogueState(s.RedSpeaker, NONE_ID);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_REDBLOODS), 10);
}

// It pays 300 secondary resource and 1500 experience and fails objective 57 without any condition.
// RedQuestDone then sends GreenTalk to its final line when the player nears WP_GREENBLOODS.
void RedQuestDone(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->ResourceAddSecondaryResource(PLAYER_LOCAL, 300.0f);
    bsi->PlayerGiveGlobalExperience(PLAYER_LOCAL, 1500, false, NONE_ID, true);
    bsi->UnitSetObjectDrop(s.RedSpeaker, 123);
    bsi->UnitDoObjectDrop(s.RedSpeaker);
    bsi->MissionObjectiveEnable(58, bsi->GetPlayer(0), NONE_ID, false, false);
    s.RedQuestTaken = true;
    bsi->MissionObjectiveMarkAsComplete(58, true);
    bsi->MissionObjectiveSetActive(57, false);
    bsi->MissionObjectiveMarkAsFailed(57, true);
    bsi->UnitSetNPCDialogueState(s.RedSpeaker, NONE_ID);
    s.RedQuestDone = true;
    bsi->UnitSetNPCDialogueState(s.GreenSpeaker, NONE_ID);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_GREENBLOODS), 10);
}

} // namespace

bool TribesOnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint)
{
    if (waypoint == W(WP_GREENBLOODS))
        GreenSpeakerMonologue(bsi);
    else if (waypoint == W(WP_REDBLOODS))
        RedSpeakerMonologue(bsi);
    else
        return false;
    return true;
}

bool TribesOnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int unit)
{
    if (Names(unit, g_Op5State.GreenSpeaker))
        GreenTalk(bsi);
    else if (Names(unit, g_Op5State.RedSpeaker))
        RedTalk(bsi);
    else
        return false;
    return true;
}

// Case 11 removes item 16 and sets GreenQuestDone without the rewards that case 12 pays. Cases 13
// and 18 turn a tribe hostile. Cases 14 and 19 pay 500 and make the speaker talkable again.
bool TribesOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    Op5State& s = g_Op5State;
    switch (tag) {
    case 10:
        bsi->MissionObjectiveEnable(57, bsi->GetPlayer(0), NONE_ID, true, false);
        bsi->RegisterDialogueWithNPC(s.GreenSpeaker);
        bsi->UnitSetNPCDialogueState(s.GreenSpeaker, 2);
        return true;
    case 11:
        bsi->PlayerRemoveMissionItem(PLAYER_LOCAL, 16);
        s.GreenQuestDone = true;
        return true;
    case 12:
        GreenQuestDone(bsi);
        return true;
    case 13:
        TribeTurnsHostile(bsi, s.GreenSpeaker, s.GreenTribe, PLAYER_GREEN_TRIBE);
        bsi->MissionObjectiveSetActive(58, true);
        bsi->MissionObjectiveSetActive(57, false);
        bsi->MissionObjectiveRemove(57);
        return true;
    case 14:
        bsi->ResourceAddSecondaryResource(PLAYER_LOCAL, 500.0f);
        bsi->UnitSetNPCDialogueState(s.GreenSpeaker, 2);
        return true;
    case 16:
        bsi->MissionObjectiveEnable(58, bsi->GetPlayer(0), NONE_ID, true, false);
        s.RedQuestTaken = true;
        bsi->UnitSetNPCDialogueState(s.RedSpeaker, 2);
        bsi->RegisterDialogueWithNPC(s.RedSpeaker);
        return true;
    case 17:
        RedQuestDone(bsi);
        return true;
    case 18:
        TribeTurnsHostile(bsi, s.RedSpeaker, s.RedTribe, PLAYER_RED_TRIBE);
        return true;
    case 19:
        bsi->ResourceAddSecondaryResource(PLAYER_LOCAL, 500.0f);
        bsi->UnitSetNPCDialogueState(s.RedSpeaker, 2);
        return true;
    default:
        return false;
    }
}

// Only item 16 counts. It moves GreenTalk to its reward branch.
void TribesOnPickupItem(BattleScriptInterface* bsi, unsigned int item)
{
    if (item != 16)
        return;
    bsi->UnitSetNPCDialogueState(g_Op5State.GreenSpeaker, 3);
    g_Op5State.GreenItemGained = true;
}

// Only the grid stored in DarkGrid counts. It opens RedTalk's branch that completes the quest.
void TribesOnTownGridDestroyed(BattleScriptInterface* bsi, unsigned int grid)
{
    if (!Names(grid, g_Op5State.DarkGrid))
        return;
    bsi->UnitSetNPCDialogueState(g_Op5State.RedSpeaker, 3);
    g_Op5State.DarkGridDestroyed = true;
}

// Each tribe has nine units, its speaker plus eight members. With each death counted once, the
// ninth kill marks the tribe dead. A green wipe silences red's speaker, while a red wipe sets
// green's dialogue state to 3.
bool TribesOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    Op5State& s = g_Op5State;
    if (Names(unit, s.GreenSpeaker) || NamesOneOf(unit, s.GreenTribe)) {
        s.GreenKills += 1;
        if (s.GreenKills >= 9) {
            bsi->UnitSetNPCDialogueState(s.RedSpeaker, NONE_ID);
            s.GreenTribeDead = true;
        }
        return true;
    }
    if (Names(unit, s.RedSpeaker) || NamesOneOf(unit, s.RedTribe)) {
        s.RedKills += 1;
        if (s.RedKills >= 9) {
            bsi->UnitSetNPCDialogueState(s.GreenSpeaker, 3);
            s.RedTribeDead = true;
        }
        return true;
    }
    return false;
}
