// Vanguard_Op_5: the gong and the warriors it wakes; the gate spirit who
// asks for two items and opens the combo gate.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// One lesser warrior's placement: the index in LesserWarriors that receives its unit ID, the
// waypoint it appears at, and the volume of its spawn sound.
struct LesserWarriorSpawn {
    unsigned int slot;
    Waypoint waypoint;
    float volume;
};

// Maps a countdown timer to a spawn. Timers 2, 3 and 4 have their own cases; any other timer falls
// to the default, slot 0 at spawn 1. For example, TIMER_LESSER_WARRIOR_3 gives slot 2 at
// WP_LESSER_WARRIOR_SPAWN_3, with its sound at 0.5.
LesserWarriorSpawn SpawnOf(unsigned int timer)
{
    switch (timer) {
    case TIMER_LESSER_WARRIOR_2:
        return {1, WP_LESSER_WARRIOR_SPAWN_2, 0.6f};
    case TIMER_LESSER_WARRIOR_3:
        return {2, WP_LESSER_WARRIOR_SPAWN_3, 0.5f};
    case TIMER_LESSER_WARRIOR_4:
        return {3, WP_LESSER_WARRIOR_SPAWN_4, 0.6f};
    default:
        return {0, WP_LESSER_WARRIOR_SPAWN_1, 0.5f};
    }
}

// Builds a one-node monologue spoken by the first unit found within 100 of the gate spirit's
// waypoint. Tag 23 is registered before the stream starts, so the dialogue-line event with value
// 23 reaches GateSpiritPlot and runs SpiritRises.
void PlaqueRead(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.Reset();
    bsi->UnitGetFirstUnitNearWaypoint(W(WP_GATE_SPIRIT), 0, 100.0f, node.speakerUnit, false, NONE_ID);
    node.actor = 152;
    node.hostWords[7] = 871;
    node.line = 10400;
    node.eventTag2 = 23;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    bsi->RegisterDialogueLine(23);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

// The spirit is created only while GateSpiritCreated is 0. Waiting on the end of its animation 82
// is also registered only then, so SpiritSpeaks follows the first reading alone. The plaque is
// reset and re-registered for action 46 on every reading, so it can be read again.
void SpiritRises(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.GateSpiritCreated == 0) {
        bsi->UnitCreateWithStateAnimState(34, PLAYER_CREATURES, s.GateSpirit, W(WP_GATE_SPIRIT), 82, false, true);
        bsi->UnitSetCanAttack(s.GateSpirit, false);
        bsi->UnitSetInvincible(s.GateSpirit, true);
        bsi->RegisterAnimationComplete(s.GateSpirit, 82);
    }
    bsi->ObjectResetContextActionState(s.GatePlaque, false);
    bsi->RegisterObjectContextAction(s.GatePlaque, 46);
    s.GateSpiritCreated = 1;
}

// Reuses one node object, so the second node keeps the speaker and changes only its line and tag.
// Only the second node is given tag 24, and that tag's event leads to TaskGiven.
void SpiritSpeaks(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = s.GateSpirit;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    node.line = 10400;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    node.line = 10405;
    node.eventTag2 = 24;
    bsi->RegisterDialogueLine(24);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

// The end of animation 84 is registered so that GateSpiritPlot deletes the spirit. Objective 166
// is enabled with the flag true and 167 and 168 with it false. The pickups of items 140 and 141
// are registered, and they drive ItemGained.
void TaskGiven(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->UnitPlayAnimationOnce(s.GateSpirit, 84, NONE_ID);
    bsi->RegisterAnimationComplete(s.GateSpirit, 84);
    bsi->MissionObjectiveEnable(166, bsi->GetPlayer(0), W(WP_GATE_SPIRIT), true, false);
    bsi->MissionObjectiveEnable(167, bsi->GetPlayer(0), W(WP_GATE_SPIRIT), false, false);
    bsi->MissionObjectiveEnable(168, bsi->GetPlayer(0), W(WP_GATE_SPIRIT), false, false);
    bsi->RegisterPlayerGainedPickupItem(PLAYER_LOCAL, 140, NONE_ID);
    bsi->RegisterPlayerGainedPickupItem(PLAYER_LOCAL, 141, NONE_ID);
    bsi->CinematicEndSoftCinematicMode();
}

// Sets the caller's flag for this item and completes the item's objective. Only when the other
// item is already held does it arm the near-waypoint check at the spirit and enable 169. For
// example, 141 after 140: GateItemB is set, 168 is completed, and GateItemA is true, so 169 is
// enabled with returnObjectiveFlag true. In the reverse order the flag passed is false.
void ItemGained(BattleScriptInterface* bsi, bool& gained, unsigned int objective, bool otherGained,
                bool returnObjectiveFlag)
{
    gained = true;
    bsi->MissionObjectiveEnable(166, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(objective, true);
    if (otherGained) {
        bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_GATE_SPIRIT), 7);
        bsi->MissionObjectiveEnable(169, bsi->GetPlayer(0), NONE_ID, returnObjectiveFlag, false);
    }
}

// Objective 174 is completed only while the lair boss is not recorded dead and the scorpion boss
// still lives. Then both items are taken back, the gate effect is created at the spirit, and a
// 3-second TIMER_GATE_OPENS countdown leads to GateOpens.
void ItemsReturned(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (!s.LairBossDead && bsi->UnitIsUnitAlive(s.ScorpionBoss)) {
        bsi->MissionObjectiveEnable(174, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(174, false);
    }
    bsi->PlayerRemoveMissionItem(PLAYER_LOCAL, 140);
    bsi->PlayerRemoveMissionItem(PLAYER_LOCAL, 141);
    bsi->ObjectCreateObject(1094, 0, s.GateEffect, W(WP_GATE_SPIRIT), 0.0f);
    bsi->ObjectPlayAnimation(s.GateEffect, 0, NONE_ID, false);
    bsi->RegisterCountdownGameTimer(TIMER_GATE_OPENS, 3.0f, NONE_ID);
}

// Deletes the effect that ItemsReturned created. It then animates ComboGate and opens roadblock 2,
// the same gate and roadblock that a solved ComboStep opens in the lab.
void GateOpens(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->ObjectDeleteObject(s.GateEffect);
    bsi->ObjectPlayAnimation(s.ComboGate, 0, NONE_ID, false);
    bsi->SetRoadblockPassability(2, true);
    bsi->MissionObjectiveMarkAsComplete(169, true);
    bsi->MissionObjectiveMarkAsComplete(166, false);
}

} // namespace

void GateSpiritPlot(unsigned int code, unsigned int value1, unsigned int value2, BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    switch (code) {
    case BSE_OBJECT_CONTEXT_ACTION:
        if (Names(value1, s.GatePlaque) && value2 == 46)
            PlaqueRead(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        if (value1 == 23)
            SpiritRises(bsi);
        else if (value1 == 24)
            TaskGiven(bsi);
        break;
    case BSE_ANIMATION_COMPLETE:
        if (Names(value1, s.GateSpirit) && value2 == 82)
            SpiritSpeaks(bsi);
        else if (Names(value1, s.GateSpirit) && value2 == 84)
            bsi->UnitDelete(s.GateSpirit);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        if (value1 == 140)
            ItemGained(bsi, s.GateItemA, 167, s.GateItemB, false);
        else if (value1 == 141)
            ItemGained(bsi, s.GateItemB, 168, s.GateItemA, true);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        // Both item flags are checked here as well, because the event itself carries only the
        // player and the waypoint.
        if (value1 == PLAYER_LOCAL && value2 == W(WP_GATE_SPIRIT) && s.GateItemA && s.GateItemB)
            ItemsReturned(bsi);
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (value1 == TIMER_GATE_OPENS)
            GateOpens(bsi);
        break;
    default:
        break;
    }
}

// GongRung makes every strike after the first do nothing. The first strike turns off the gong's
// interaction, opens roadblocks 4 and 3, animates each grave gate, and starts the 1.5-second
// TIMER_GONG_STRUCK countdown.
void StrikeGong(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.GongRung)
        return;
    bsi->ObjectResetContextActionState(s.GongObject, false);
    bsi->ObjectSetContextTargetable(s.GongObject, false);
    bsi->SoundPlaySound(1082, -1.0f, 0.0f, -1.0f, false);
    bsi->SetRoadblockPassability(4, true);
    bsi->SetRoadblockPassability(3, true);
    for (unsigned int gate : s.GraveGates)
        bsi->ObjectPlayAnimation(gate, 0, NONE_ID, false);
    bsi->RegisterCountdownGameTimer(TIMER_GONG_STRUCK, 1.5f, NONE_ID);
    s.GongRung = true;
    bsi->MissionObjectiveEnable(207, NONE_ID, NONE_ID, true, false);
}

void GongStruck(BattleScriptInterface* bsi)
{
    bsi->ObjectPlayAnimation(g_Op5State.GongObject, 30, NONE_ID, false);
    WarriorScene(bsi);
}

// The slot is a reference into LesserWarriors, so the created unit's ID is stored in state
// directly. Registering its death lets GongOnUnitKilled count it.
void CreateLesserWarrior(BattleScriptInterface* bsi, unsigned int timer)
{
    const LesserWarriorSpawn spawn = SpawnOf(timer);
    unsigned int& warrior = g_Op5State.LesserWarriors[spawn.slot];
    bsi->UnitCreateWithStateAnimState(70, PLAYER_CREATURES, warrior, W(spawn.waypoint), 84, false, true);
    OverrideByDifficulty(bsi, warrior, 187, 188, 189);
    bsi->SoundPlaySoundAtWaypoint(190, W(spawn.waypoint), spawn.volume, 0.0f, -1.0f, false);
    bsi->RegisterUnitKilled(warrior);
}

// Every warrior changes to PLAYER_HOSTILE. Only the leader's death is registered here, because the
// lesser warriors' deaths were registered when they were created.
void WarriorsTurn(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->UnitChangePlayer(s.WarriorLeader, PLAYER_HOSTILE);
    bsi->RegisterUnitKilled(s.WarriorLeader);
    for (unsigned int w : s.LesserWarriors)
        bsi->UnitChangePlayer(w, PLAYER_HOSTILE);
    unsigned int target = NONE_ID;
    // The local player's unit nearest the leader is sampled once, so all five warriors guard the
    // spot where it stood, not the unit itself.
    bsi->UnitGetNearestPlayerUnit(s.WarriorLeader, PLAYER_LOCAL, target);
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(target, layer, position);
    bsi->UnitGuardLocation(s.WarriorLeader, layer, position, true, false);
    for (unsigned int w : s.LesserWarriors)
        bsi->UnitGuardLocation(w, layer, position, true, false);
}

// Returns false for any tag but 26, which leaves the event to other handlers. On 26 it starts the
// 2-second TIMER_WARRIORS_TURN countdown and fades cinematic sounds 0 and 1 over 20.
bool GongOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    if (tag != 26)
        return false;
    bsi->RegisterCountdownGameTimer(TIMER_WARRIORS_TURN, 2.0f, NONE_ID);
    bsi->SoundStopSound(g_Op5State.CinematicSounds[0], 20.0f);
    bsi->SoundStopSound(g_Op5State.CinematicSounds[1], 20.0f);
    bsi->PlayerRevealLOSAtWaypoint(PLAYER_LOCAL, W(WP_ELDAVRIN_WARRIOR), 10, false);
    bsi->CinematicEndSoftCinematicMode();
    return true;
}

// Claims the event only for the leader or a lesser warrior. Objective 207 is completed once none
// of the five is alive, and only if it is not already complete.
bool GongOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    Op5State& s = g_Op5State;
    if (!Names(unit, s.WarriorLeader) && !NamesOneOf(unit, s.LesserWarriors))
        return false;
    bool anyAlive = bsi->UnitIsUnitAlive(s.WarriorLeader);
    // Stops at the first living warrior. For example, if the leader and slots 0 to 2 are dead, the
    // loop finds slot 3 alive at i = 3 and nothing is marked.
    for (unsigned int i = 0; i < 4 && !anyAlive; ++i)
        anyAlive = bsi->UnitIsUnitAlive(s.LesserWarriors[i]);
    if (!anyAlive && !bsi->MissionObjectivesIsComplete(207))
        bsi->MissionObjectiveMarkAsComplete(207, true);
    return true;
}
