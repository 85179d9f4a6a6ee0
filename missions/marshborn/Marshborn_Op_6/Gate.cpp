// Marshborn_Op_6: the main gate, its keeper, and the infiltration; each is
// a road into the city (objective 87).
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// True only for unit types 231 and 234. GateWorked lets only these types open the gate, and
// StartChampionLines picks the speaking actor from the same two values.
bool GateChampion(unsigned int type)
{
    return type == 231 || type == 234;
}

} // namespace

// Objective 87 completes once, by whichever road into the city comes first;
// the later roads still do the rest of their work.
void CompleteEntryObjective(BattleScriptInterface* bsi)
{
    if (!bsi->MissionObjectivesIsComplete(87))
        bsi->MissionObjectiveMarkAsComplete(87, true);
}

namespace {

void RunGateCinematic(BattleScriptInterface* bsi)
{
    // The gate cinematic runs between a 1.0 s fade-out and a 1.0 s fade-in.
    // ObjectivesScreenPending is then cleared, and the restore timer is armed for 1.1 s, just past
    // the end of the fade-in.
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayGateCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    ObjectivesScreenPending = 0;
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
}

// OpenGate is reached from two roads: a spell cast on the gate, or dialogue tag 9 at the end of
// the champion's lines. It opens roadblocks 4 and 0, leaves objective 87 to
// CompleteEntryObjective, and always enables 86.
void OpenGate(BattleScriptInterface* bsi)
{
    RunGateCinematic(bsi);
    bsi->SetRoadblockPassability(4, true);
    bsi->SetRoadblockPassability(0, true);
    bsi->ObjectSetContextTargetable(S.Gate, false);
    CompleteEntryObjective(bsi);
    GiveEntryHint(bsi);
    bsi->MissionObjectiveEnable(86, NONE_ID, NONE_ID, true, false);
}

void StartChampionLines(BattleScriptInterface* bsi, unsigned int type)
{
    // Type 231 gets actor 34. Every other type gets 51, and GateWorked only calls this for 231 or
    // 234.
    const unsigned int actor = type == 231 ? 34 : 51;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, false, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = S.ChampionUnit;
    node.actor = actor;
    if (S.GateFirstAttempt) {
        node.line = 11800;
        node.eventTag2 = NONE_ID;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    node.line = 11805;
    // Tag 9 on the last line, together with RegisterDialogueLine(9) in GateWorked, makes
    // HandleGateEvent call OpenGate. The gate therefore opens after the champion has spoken.
    node.eventTag2 = 9;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

void GateWorked(BattleScriptInterface* bsi, unsigned int actor)
{
    const unsigned int type = bsi->UnitGetUnitType(actor);
    // A unit that is not a champion is refused. Hint 70 is shown only once. Resetting the context
    // state and registering action 47 again lets the gate be worked another time.
    if (!GateChampion(type)) {
        if (!S.GateRefusedHintShown) {
            bsi->AddHint(70);
            S.GateRefusedHintShown = 1;
        }
        bsi->ObjectResetContextActionState(S.Gate, true);
        bsi->RegisterObjectContextAction(S.Gate, 47);
        bsi->ObjectPlayAnimation(S.Gate, 30, NONE_ID, false);
        return;
    }
    // GateOpened is shared with the spell road. Whichever road sets it first stops the other from
    // opening the gate again.
    if (S.GateOpened)
        return;
    S.GateOpened = 1;
    bsi->ObjectSetContextTargetable(S.Gate, false);
    S.WaysIntoCity += 1;
    S.GateOpener = actor;
    StartChampionLines(bsi, type);
    bsi->RegisterDialogueLine(9);
    // StartChampionLines has already read GateFirstAttempt before it is cleared here, so the order
    // of these steps matters. Hint 107 is shown only once.
    if (S.GateFirstAttempt) {
        S.GateFirstAttempt = 0;
        bsi->AddHint(107);
    }
    bsi->ObjectPlayAnimation(S.Gate, 30, NONE_ID, false);
}

} // namespace

void StartGate(BattleScriptInterface* bsi)
{
    // The keeper is created as type 272 for player 1, at level 5 with a full squad, facing the
    // gate. The gate is watched for context action 47 and spell 371. GateOpened and
    // GateObjectiveDone are not reset here.
    bsi->UnitCreate(272, 1, S.GateKeeper, WP_GATES_KEEPER, false, true);
    bsi->UnitSetLevel(S.GateKeeper, 5);
    bsi->UnitFillOutSquad(S.GateKeeper);
    bsi->RegisterUnitKilled(S.GateKeeper);
    bsi->GetObjectID(L_String("MAIN_GATE"), S.Gate);
    bsi->UnitFaceObject(S.GateKeeper, S.Gate, false, false);
    bsi->RegisterObjectContextAction(S.Gate, 47);
    bsi->RegisterSpellActivatedOnObject(S.Gate, 371);
    S.GateOpener = NONE_ID;
    S.GateKeeperDead = 0;
    S.GateRefusedHintShown = 0;
    S.GateSmashed = 0;
    S.GateFirstAttempt = 1;
}

void StartInfiltration(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_INFILTRATE_1, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_INFILTRATE_2, 10);
}

void HandleGateEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a3)
{
    switch (code) {
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        // The spell road sets GateOpened itself, because OpenGate does not set it.
        if (Is(a1, S.Gate) && !S.GateOpened) {
            S.GateOpened = 1;
            OpenGate(bsi);
        }
        break;
    case BSE_DIALOGUE_LINE:
        if (a1 == 9)
            OpenGate(bsi);
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        if (Is(a1, S.Gate))
            GateWorked(bsi, a3);
        break;
    case BSE_UNIT_KILLED:
        if (!Is(a1, S.GateKeeper))
            break;
        // GateKeeperDead is set on every kill of the keeper. The objective work after it runs only
        // once, guarded by GateObjectiveDone.
        S.GateKeeperDead = 1;
        if (S.GateObjectiveDone)
            break;
        S.GateObjectiveDone = 1;
        CompleteEntryObjective(bsi);
        bsi->MissionObjectiveEnable(86, NONE_ID, NONE_ID, true, false);
        GiveEntryHint(bsi);
        // Unless the gate was smashed, the keeper's death opens it with animation 0 and roadblock
        // 0 only; roadblock 4 is left as it is.
        if (!S.GateSmashed) {
            bsi->ObjectPlayAnimation(S.Gate, 0, NONE_ID, false);
            bsi->SetRoadblockPassability(0, true);
            bsi->ObjectSetContextTargetable(S.Gate, false);
        }
        break;
    default:
        break;
    }
}

void HandleInfiltrationEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a2)
{
    if (code != BSE_PLAYER_NEAR_WAYPOINT || !(Is(a2, WP_INFILTRATE_1) || Is(a2, WP_INFILTRATE_2)))
        return;
    // Unlike CompleteEntryObjective, this road enables 86 only when it is the one that completes
    // 87. The entry hint is given on every visit.
    if (!bsi->MissionObjectivesIsComplete(87)) {
        bsi->MissionObjectiveMarkAsComplete(87, true);
        bsi->MissionObjectiveEnable(86, NONE_ID, NONE_ID, true, false);
    }
    GiveEntryHint(bsi);
}
