// Marshborn_Op_6: the graveyard's mounds. Working a soldier's mound raises
// a hostile soldier who speaks one line unless another soldier is speaking;
// the captain's mound raises the captain and every soldier still below,
// and the captain's line cuts off a soldier's line.
#include "DialogueStreamNodeParams.h"
#include "State.h"

#include <string>

// Whether GraveStream holds a stream created since the last Load. The block
// keeps only its low byte, so a loaded value names no stream.
unsigned int GraveStreamKnown = 0;

namespace {

const unsigned int* const kSoldierWaypoints[8] = {
    &WP_GRAVEYARD_SOLDIER_1, &WP_GRAVEYARD_SOLDIER_2, &WP_GRAVEYARD_SOLDIER_3, &WP_GRAVEYARD_SOLDIER_4,
    &WP_GRAVEYARD_SOLDIER_5, &WP_GRAVEYARD_SOLDIER_6, &WP_GRAVEYARD_SOLDIER_7, &WP_GRAVEYARD_SOLDIER_8};

struct Risen {
    unsigned int type;
    unsigned int drop;
    unsigned int sets[3];
    unsigned int actor;
    unsigned int tag;
};

const Risen kSoldier = {166, 24, {533, 534, 535}, 132, 17};
const Risen kCaptain = {167, 25, {530, 531, 532}, 133, 18};

void Raise(BattleScriptInterface* bsi, const Risen& row, unsigned int& unit, unsigned int waypoint)
{
    bsi->UnitCreateWithStateAnimState(row.type, 8, unit, waypoint, 84, false, true);
    bsi->UnitFaceNearestPlayerUnit(unit, 0, false, false);
    bsi->UnitSetObjectDrop(unit, row.drop);
    bsi->UnitAttackPlayerUnit(unit, 0, false);
    SetOverrideByDifficulty(bsi, S.Difficulty, unit, row.sets[0], row.sets[1], row.sets[2]);
}

void Close(BattleScriptInterface* bsi, unsigned int& mound)
{
    bsi->ObjectSetContextTargetable(mound, false);
    bsi->ObjectSetOverrideObjectIsNotSelectable(mound, true);
    mound = NONE_ID;
}

void Speak(BattleScriptInterface* bsi, const Risen& row, unsigned int speaker, unsigned int& stream)
{
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = speaker;
    node.actor = row.actor;
    node.line = 11800;
    node.eventTag2 = row.tag;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

} // namespace

void StartGraveyard(BattleScriptInterface* bsi)
{
    for (unsigned int k = 0; k < 8; ++k) {
        const std::string name = "GRAVEYARD_SOLDIER_" + std::to_string(k + 1) + "_MOUND";
        bsi->GetObjectID(L_String(name.c_str()), S.SoldierMounds[k]);
    }
    bsi->GetObjectID(L_String("GRAVEYARD_CAPTAIN_MOUND"), S.CaptainMound);
    for (unsigned int mound : S.SoldierMounds)
        bsi->RegisterObjectContextAction(mound, 47);
    bsi->RegisterObjectContextAction(S.CaptainMound, 47);
    S.GraveStream = NONE_ID;
    GraveStreamKnown = 0;
    S.SoldierSpeaking = 0;
}

void HandleGraveyardEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1)
{
    if (code == BSE_DIALOGUE_LINE) {
        if (a1 == kSoldier.tag)
            S.SoldierSpeaking = 0;
        return;
    }
    if (code != BSE_OBJECT_CONTEXT_ACTION)
        return;
    for (unsigned int k = 0; k < 8; ++k) {
        if (!Is(a1, S.SoldierMounds[k]) || a1 == NONE_ID)
            continue;
        Raise(bsi, kSoldier, S.LastRisenSoldier, *kSoldierWaypoints[k]);
        if (!S.SoldierSpeaking) {
            Speak(bsi, kSoldier, S.LastRisenSoldier, S.GraveStream);
            GraveStreamKnown = 1;
            bsi->RegisterDialogueLine(kSoldier.tag);
            S.SoldierSpeaking = 1;
        }
        Close(bsi, S.SoldierMounds[k]);
    }
    if (Is(a1, S.CaptainMound) && a1 != NONE_ID) {
        Raise(bsi, kCaptain, S.GraveCaptain, WP_GRAVEYARD_CAPTAIN);
        bsi->ObjectSetContextTargetable(S.CaptainMound, false);
        bsi->ObjectSetOverrideObjectIsNotSelectable(S.CaptainMound, true);
        for (unsigned int k = 0; k < 8; ++k) {
            if (S.SoldierMounds[k] == NONE_ID)
                continue;
            unsigned int soldier = NONE_ID;
            Raise(bsi, kSoldier, soldier, *kSoldierWaypoints[k]);
            Close(bsi, S.SoldierMounds[k]);
        }
        // A line begun before the last Load cannot be named again (only a
        // byte of its ID was kept); it is left to end by itself.
        if (S.SoldierSpeaking && GraveStreamKnown)
            bsi->DialogueStopDialogueStream(S.GraveStream);
        unsigned int stream = NONE_ID;
        Speak(bsi, kCaptain, S.GraveCaptain, stream);
        bsi->RegisterDialogueLine(kCaptain.tag);
    }
}
