// Marshborn_Op_5: the lever gate, the genie, the hint objects, the gate
// lore and the portcullis.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Both levers change together, so neither can be pulled while a reset is pending or once the
// puzzle is solved.
void SetLeversTargetable(BattleScriptInterface* bsi, bool targetable)
{
    bsi->ObjectSetContextTargetable(S.SadLever, targetable);
    bsi->ObjectSetContextTargetable(S.HappyLever, targetable);
}

// A lever stands in animation 0 or 19; a pull plays the other one.
unsigned int Toggle(BattleScriptInterface* bsi, unsigned int lever, unsigned int& state)
{
    // Flips the state and returns the previous one: 0 becomes 19, and 19 or any other value
    // becomes 0.
    const unsigned int old = state;
    state = old == 0 ? 19 : 0;
    bsi->ObjectPlayAnimation(lever, state, NONE_ID, false);
    return old;
}

} // namespace

// Registers the lever's context action again after each pull, 55 for the happy lever and 53 for
// the sad one, so it can be pulled again. A wrong pull makes both levers untargetable, fires the
// trap and arms TIMER_LEVER_RESET for 2 seconds; four right pulls open the gate.
void LeverPulled(BattleScriptInterface* bsi, unsigned int lever)
{
    const bool happy = Is(lever, S.HappyLever);
    bsi->ObjectResetContextActionState(lever, false);
    bsi->RegisterObjectContextAction(lever, happy ? 55 : 53);
    bool right = false;
    if (happy) {
        const unsigned int old = Toggle(bsi, lever, S.HappyLeverState);
        // A pull is right when the happy lever's old state equals the sad lever's, or the sad
        // lever's old state differs from the happy lever's. From both at 19: happy pulled, old 19
        // equals sad 19, right, happy now 0; then sad pulled, old 19 differs from happy 0, right.
        right = old == S.SadLeverState;
    } else {
        const unsigned int old = Toggle(bsi, lever, S.SadLeverState);
        right = old != S.HappyLeverState;
    }
    if (right) {
        // A wrong pull leaves the count alone; LeverPuzzleTimer sets it back to 0.
        ++S.LeverMatches;
    } else {
        SetLeversTargetable(bsi, false);
        bsi->ActivateTrap(S.LeverTrap);
        Arm(bsi, TIMER_LEVER_RESET, 2.0f);
    }
    // The gate opens on the fourth right pull and roadblock 0 becomes passable; objective 203
    // completes only if the wits trial passed, did not fail, and the lever puzzle has not failed.
    if (S.LeverMatches == 4) {
        bsi->ObjectPlayAnimation(S.GateObject, 0, NONE_ID, false);
        S.GateOpened = 1;
        bsi->SetRoadblockPassability(0, true);
        SetLeversTargetable(bsi, false);
        S.LeverPuzzleSolved = 1;
        if (S.WitsTrialPassed && !S.WitsTrialFailed && !S.LeverPuzzleFailed) {
            bsi->MissionObjectiveEnable(203, bsi->GetPlayer(0), NONE_ID, false, false);
            bsi->MissionObjectiveMarkAsComplete(203, true);
        }
    }
}

void LeverPuzzleTimer(BattleScriptInterface* bsi)
{
    // Marks the lever puzzle failed and fails objective 203 before resetting the levers.
    S.LeverPuzzleFailed = 1;
    bsi->MissionObjectiveEnable(203, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsFailed(203, true);
    // LeverPuzzleReset: both levers back to 19, then usable again.
    if (bsi->ObjectGetAnimationState(S.SadLever) == 0) {
        bsi->ObjectPlayAnimation(S.SadLever, 19, NONE_ID, false);
        S.SadLeverState = 19;
    }
    if (bsi->ObjectGetAnimationState(S.HappyLever) == 0) {
        bsi->ObjectPlayAnimation(S.HappyLever, 19, NONE_ID, false);
        S.HappyLeverState = 19;
    }
    SetLeversTargetable(bsi, true);
    S.LeverMatches = 0;
}

void PlaceGenie(BattleScriptInterface* bsi)
{
    // Creates the genie for player 5 at WP_GENIE, builds its dialogue streams and registers
    // TAG_GENIE_FREED.
    bsi->UnitCreateAtExactWaypointLocation(45, 5, S.GenieUnit, WP_GENIE, false, true);
    BuildGenieStreams(bsi);
    S.GenieSpawned = 1;
    bsi->RegisterDialogueLine(TAG_GENIE_FREED);
}

void GenieGreeting(BattleScriptInterface* bsi)
{
    bsi->RegisterDialogueWithNPC(S.GenieUnit);
    // Once S.GenieGreeted is set, talking skips the greeting and starts the next stream.
    if (S.GenieGreeted) {
        StartStream(bsi, STREAM_GENIE_0 + 1);
    } else {
        bsi->RegisterDialogueLine(TAG_GENIE_GREETING);
        StartStream(bsi, STREAM_GENIE_0);
    }
}

void GenieSpellCast(BattleScriptInterface* bsi)
{
    bsi->UnitPlayAnimation(S.GenieUnit, 20, NONE_ID, false);
    bsi->RegisterAnimationComplete(S.GenieUnit, 30);
    bsi->UnitSetNPCDialogueState(S.GenieUnit, 0);
}

// Replaces the genie with a unit of type 273 for player 2, scaled 1.3 at the same position and
// layer; S.GenieUnit now holds the new id, so every later call targets the new unit.
void GenieTransforms(BattleScriptInterface* bsi)
{
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(S.GenieUnit, layer, position);
    bsi->UnitDelete(S.GenieUnit);
    const L_Vector scale(1.3f, 1.3f, 1.3f);
    bsi->UnitCreateAtLocationWithScale(273, 2, S.GenieUnit, scale, layer, position, false, true);
    BuildGenieLastStream(bsi);
    bsi->UnitPlayAnimation(S.GenieUnit, 63, NONE_ID, false);
    bsi->RegisterAnimationComplete(S.GenieUnit, 29);
    bsi->RegisterUnitKilled(S.GenieUnit);
    bsi->UnitSetObjectDrop(S.GenieUnit, 30);
    Override(bsi, S.GenieUnit, 482, 483, 484);
}

void GenieTalks(BattleScriptInterface* bsi)
{
    bsi->UnitFaceNearestPlayerUnit(S.GenieUnit, 0, true, false);
    StartStream(bsi, STREAM_GENIE_0 + 2);
}

void GenieTurnsHostile(BattleScriptInterface* bsi)
{
    // Clears the dialogue state, then gives the genie to player 8 and sets it on player 0's units.
    bsi->UnitSetNPCDialogueState(S.GenieUnit, NONE_ID);
    bsi->UnitChangePlayer(S.GenieUnit, 8);
    bsi->UnitAttackPlayerUnit(S.GenieUnit, 0, false);
}

void PlayMonologue(BattleScriptInterface* bsi, unsigned int unit, unsigned int line)
{
    // One monologue stream slot is reused; a playing monologue is stopped first so the stream can
    // be created again.
    unsigned int& stream = S.DialogueStreams[STREAM_MONOLOGUE];
    if (MonologuePlaying) {
        bsi->DialogueStopDialogueStream(stream);
        MonologuePlaying = false;
    }
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = unit;
    node.line = line;
    node.actor = 4;
    node.eventTag2 = TAG_MONOLOGUE;
    node.hostWords[7] = 871;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, true);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    MonologuePlaying = true;
    bsi->RegisterDialogueLine(TAG_MONOLOGUE);
}

void ReadGateLore(BattleScriptInterface* bsi, unsigned int reader)
{
    unsigned int& stream = S.DialogueStreams[STREAM_GATE_LORE];
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = reader;
    node.actor = 152;
    node.hostWords[7] = 871;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    // The node is reused, and eventTag1 is set only before the third line is added, so only the
    // last node carries TAG_GATE_LORE_READ.
    for (unsigned int line : {11600u, 11605u, 11610u}) {
        node.line = line;
        if (line == 11610)
            node.eventTag1 = TAG_GATE_LORE_READ;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    bsi->RegisterDialogueLine(TAG_GATE_LORE_READ);
    bsi->DialogueStartDialogueStream(stream);
}

void OpenPortcullis(BattleScriptInterface* bsi)
{
    // Takes mission item 82 from player 0, opens the portcullis and makes roadblock 2 passable.
    bsi->PlayerRemoveMissionItem(0, 82);
    bsi->ObjectPlayAnimation(S.PortcullisObject, 0, NONE_ID, false);
    bsi->SetRoadblockPassability(2, true);
}
