// Marshborn_Op_4: the tomb guardian, who speaks by how far the player has
// come, the five trapped spirits, and the guardian's scrolls.
#include <initializer_list>

#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Holds addresses rather than values, because the waypoint globals are 0 until LookupWaypoints
// fills them; entry i pairs with SpiritUnits[i] and FREE_SPIRIT_i+1.
const unsigned int* const kSpiritWaypoints[SPIRIT_COUNT] = {&WP_TRAPPED_SPIRIT_01, &WP_TRAPPED_SPIRIT_02,
                                                            &WP_TRAPPED_SPIRIT_03, &WP_TRAPPED_SPIRIT_04,
                                                            &WP_TRAPPED_SPIRIT_05};

// Stream slots of the guardian's streams A to F.
enum GuardianStream : unsigned int { STREAM_A = GUARDIAN_STREAM_A, STREAM_B, STREAM_C, STREAM_D, STREAM_E, STREAM_F };

// Host words 1 to 6 of a node; -1 keeps the node's value.
void SetWords(DialogueStreamNodeParams& node, std::initializer_list<int> words)
{
    // Starts at 1, so the list fills hostWords 1 to 6. Example: {635, -1, 2882, -1, 3984, -1} sets
    // words 1, 3 and 5 and leaves 2, 4 and 6 as they were.
    unsigned int i = 1;
    for (int w : words) {
        if (w >= 0)
            node.hostWords[i] = static_cast<unsigned int>(w);
        ++i;
    }
}

// Every guardian stream shares one node, so it is reset here before speaker and actor 8 are set;
// the stream ID lands in its DialogueStreams slot and is also returned.
unsigned int NewGuardianStream(BattleScriptInterface* bsi, unsigned int slot, DialogueStreamNodeParams& node)
{
    bsi->DialogueCreateMonologueStream(true, S.DialogueStreams[slot], false, true, false);
    node.Reset();
    node.speakerUnit = S.TombGuardianUnit;
    node.actor = 8;
    return S.DialogueStreams[slot];
}

void Add(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// Builds all six streams at once. A and B each end on a tagged node (5 and 6), C and D hold one
// untagged line, and E and F carry tags 7 and 8.
void BuildGuardianStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;

    unsigned int s = NewGuardianStream(bsi, STREAM_A, node);
    Add(bsi, s, node, 11400);
    node.eventTag1 = 5;
    SetWords(node, {635, 635, 2882, 2882, 3984, 3991});
    Add(bsi, s, node, 11405);
    bsi->RegisterDialogueLine(5);

    s = NewGuardianStream(bsi, STREAM_B, node);
    Add(bsi, s, node, 11410);
    node.eventTag1 = 6;
    // The -1 entries keep words 2, 4 and 6 as the reset left them, unlike A, which sets all six.
    SetWords(node, {635, -1, 2882, -1, 3984, -1});
    Add(bsi, s, node, 11415);
    bsi->RegisterDialogueLine(6);

    s = NewGuardianStream(bsi, STREAM_C, node);
    Add(bsi, s, node, 11425);

    s = NewGuardianStream(bsi, STREAM_D, node);
    Add(bsi, s, node, 11430);

    // E and F carry the same tags; only one of them ever plays, so each tag
    // is armed once.
    s = NewGuardianStream(bsi, STREAM_E, node);
    node.eventTag1 = 7;
    node.eventTag2 = 8;
    SetWords(node, {636, -1, 2883, -1, 3984, -1});
    Add(bsi, s, node, 11420);
    bsi->RegisterDialogueLine(7);
    bsi->RegisterDialogueLine(8);

    s = NewGuardianStream(bsi, STREAM_F, node);
    node.eventTag1 = 7;
    node.eventTag2 = 8;
    SetWords(node, {636, 636, 2883, 2883, 3984, 3991});
    Add(bsi, s, node, 11420);
}

// Returns SPIRIT_COUNT, 5, when `spirit` matches none of the stored spirits; callers test for
// that.
unsigned int SpiritIndex(unsigned int spirit)
{
    for (unsigned int i = 0; i < SPIRIT_COUNT; ++i)
        if (Is(spirit, S.SpiritUnits[i]))
            return i;
    return SPIRIT_COUNT;
}

// State 2 and a fresh registration let the player speak to the guardian again.
void TalkAgainLater(BattleScriptInterface* bsi)
{
    bsi->UnitSetNPCDialogueState(S.TombGuardianUnit, 2);
    bsi->RegisterDialogueWithNPC(S.TombGuardianUnit);
}

} // namespace

// Finds the nearest unit of player 0 to the NPC's position; when none is found, the NPC does not
// turn.
void FacePlayer(BattleScriptInterface* bsi, unsigned int npc)
{
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(npc, layer, position);
    unsigned int nearest = NONE_ID;
    bsi->UnitGetNearestPlayerUnitToLocation(0, nearest, position);
    if (nearest != NONE_ID)
        bsi->UnitFaceUnit(npc, nearest, true, false);
}

bool IsSpiritWaypoint(unsigned int waypoint)
{
    for (const unsigned int* wp : kSpiritWaypoints)
        if (waypoint == *wp)
            return true;
    return false;
}

// Clears the guardian flags, including the unsaved GuardianFirstTalkEarly, before the guardian for
// player 3 and the five spirits are set up.
void PlaceTombGuardian(BattleScriptInterface* bsi)
{
    S.GuardianTalked = 0;
    GuardianFirstTalkEarly = false;
    S.RitualBroken = 0;
    S.SpiritsDefeated = 0;

    bsi->UnitCreate(257, 3, S.TombGuardianUnit, WP_TOMB_GUARDIAN, false, true);
    bsi->UnitFaceWaypoint(S.TombGuardianUnit, WP_TOMB_GUARDIAN_FACE, true, false);

    for (unsigned int i = 0; i < SPIRIT_COUNT; ++i) {
        // Spirits are found by name, FREE_SPIRIT_1 to FREE_SPIRIT_5, so index i holds
        // FREE_SPIRIT_i+1.
        S.SpiritUnits[i] = bsi->GetObjectID(L_String("FREE_SPIRIT_%u", i + 1));
        bsi->UnitPlayAnimation(S.SpiritUnits[i], 83, NONE_ID, false);
        bsi->UnitSetNonInteractable(S.SpiritUnits[i], true);
        // Roadblock 1 opens with spirit 3 (index 2) and roadblock 2 with spirit 4 (index 3);
        // SpiritAwakened closes each again.
        if (i == 2)
            bsi->SetRoadblockPassability(1, true);
        if (i == 3)
            bsi->SetRoadblockPassability(2, true);
    }
    for (unsigned int spirit : S.SpiritUnits)
        bsi->UnitSetCannotDieCritically(spirit, false);
    // Spirits 3 and 4 are the stronger; a level none names takes easy.
    for (unsigned int i = 0; i < SPIRIT_COUNT; ++i) {
        const bool strong = i == 2 || i == 3;
        // Example: on normal, spirits 3 and 4 take set 413 and the rest 416.
        const unsigned int set = strong ? ByDifficulty(S.Difficulty, 228u, 413u, 229u, 228u)
                                        : ByDifficulty(S.Difficulty, 226u, 416u, 227u, 226u);
        bsi->UnitSetOverrideParameters(S.SpiritUnits[i], set);
    }

    BuildGuardianStreams(bsi);
    bsi->UnitSetNPCDialogueState(S.TombGuardianUnit, 1);
    bsi->RegisterDialogueWithNPC(S.TombGuardianUnit);
    // Each spirit's death is registered, so SpiritKilled is reached for all five.
    for (unsigned int spirit : S.SpiritUnits)
        bsi->RegisterUnitKilled(spirit);
}

// Choice: on the first talk, A before the ritual is broken and B after; then C while the ritual
// holds, D until the spirits fall, and finally E or F. Example: first talk early plays A and sets
// the flag, and the last talk then plays F.
void TalkToGuardian(BattleScriptInterface* bsi)
{
    FacePlayer(bsi, S.TombGuardianUnit);
    if (!S.GuardianTalked) {
        if (!S.RitualBroken) {
            bsi->DialogueStartDialogueStream(S.DialogueStreams[STREAM_A]);
            GuardianFirstTalkEarly = true;
        } else {
            bsi->DialogueStartDialogueStream(S.DialogueStreams[STREAM_B]);
            GuardianFirstTalkEarly = false;
        }
        TalkAgainLater(bsi);
    } else if (!S.RitualBroken) {
        bsi->DialogueStartDialogueStream(S.DialogueStreams[STREAM_C]);
        TalkAgainLater(bsi);
    } else if (!S.SpiritsDefeated) {
        bsi->DialogueStartDialogueStream(S.DialogueStreams[STREAM_D]);
        TalkAgainLater(bsi);
    } else {
        // F when the first talk came before the ritual broke. Load clears the flag, so after a
        // load this plays E.
        bsi->DialogueStartDialogueStream(S.DialogueStreams[GuardianFirstTalkEarly ? STREAM_F : STREAM_E]);
        // No TalkAgainLater here, so this final talk is the last one registered.
        bsi->UnitSetNPCDialogueState(S.TombGuardianUnit, NONE_ID);
    }
    S.GuardianTalked = 1;
}

// Tag 5 comes from stream A, 6 from B, and 7 and 8 from E or F; any other tag is ignored.
void GuardianTag(BattleScriptInterface* bsi, unsigned int tag)
{
    switch (tag) {
    case 5:
        bsi->MissionObjectiveEnable(211, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveEnable(212, NONE_ID, NONE_ID, false, false);
        bsi->MissionObjectiveEnable(210, NONE_ID, NONE_ID, false, false);
        break;
    case 6:
        bsi->MissionObjectiveEnable(211, NONE_ID, NONE_ID, false, false);
        bsi->MissionObjectiveEnable(212, NONE_ID, NONE_ID, false, false);
        bsi->MissionObjectiveEnable(210, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveMarkAsComplete(212, true);
        // Only the B path, the first talk after the ritual is broken, arms the spirit waypoints.
        ArmSpiritWaypoints(bsi);
        break;
    case 7:
        bsi->MissionObjectiveMarkAsComplete(212, false);
        bsi->MissionObjectiveMarkAsComplete(210, false);
        bsi->MissionObjectiveMarkAsComplete(211, true);
        break;
    case 8: {
        static const struct {
            unsigned int type;
            const unsigned int* waypoint;
        } scrolls[SCROLL_COUNT] = {{917, &WP_TOMB_SCROLL_01}, {921, &WP_TOMB_SCROLL_02}, {925, &WP_TOMB_SCROLL_03},
                                   {923, &WP_TOMB_SCROLL_04}};
        // The four scrolls' IDs go into ScrollObjects, which ScrollPickedUp later deletes; the
        // four pick-up registrations follow.
        for (unsigned int i = 0; i < SCROLL_COUNT; ++i)
            bsi->ObjectCreateObject(scrolls[i].type, 0, S.ScrollObjects[i], *scrolls[i].waypoint, 0.0f);
        bsi->RegisterPlayerGainedPickupItem(0, 72, 18);
        bsi->RegisterPlayerGainedPickupItem(0, 63, 19);
        bsi->RegisterPlayerGainedPickupItem(0, 75, 20);
        bsi->RegisterPlayerGainedPickupItem(0, 65, 21);
        break;
    }
    default:
        break;
    }
}

// Only the spirit whose waypoint matches wakes: it becomes interactable, plays animation 84 once,
// and its completion is registered. Reaching spirit 4 also opens roadblock 2.
void SpiritApproached(BattleScriptInterface* bsi, unsigned int waypoint)
{
    for (unsigned int i = 0; i < SPIRIT_COUNT; ++i) {
        if (waypoint != *kSpiritWaypoints[i])
            continue;
        const unsigned int spirit = S.SpiritUnits[i];
        bsi->UnitSetNonInteractable(spirit, false);
        bsi->UnitPlayAnimationOnce(spirit, 84, NONE_ID);
        bsi->RegisterAnimationComplete(spirit, NONE_ID);
        if (i == 3)
            bsi->SetRoadblockPassability(2, true);
        return;
    }
}

// Units that are not one of the five spirits are ignored; spirits 3 and 4 close their roadblocks
// once they start attacking player 0.
void SpiritAwakened(BattleScriptInterface* bsi, unsigned int spirit)
{
    const unsigned int i = SpiritIndex(spirit);
    if (i >= SPIRIT_COUNT)
        return;
    bsi->UnitAttackPlayerUnit(spirit, 0, false);
    if (i == 2)
        bsi->SetRoadblockPassability(1, false);
    if (i == 3)
        bsi->SetRoadblockPassability(2, false);
}

void SpiritKilled(BattleScriptInterface* bsi, unsigned int spirit)
{
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_BELOW_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(spirit, layer, position);
    unsigned int effect = 0;
    bsi->EffectPlayPosition(858, layer, position, effect);
    // Returns at the first spirit still alive, so the flag is set only by the kill that leaves
    // none.
    for (unsigned int other : S.SpiritUnits)
        if (bsi->UnitIsUnitAlive(other))
            return;
    S.SpiritsDefeated = 1;
    // The guardian moves to state 3 only when the ritual is already broken as well.
    if (S.RitualBroken)
        bsi->UnitSetNPCDialogueState(S.TombGuardianUnit, 3);
}

void ScrollPickedUp(BattleScriptInterface* bsi)
{
    // Example: the first pick-up makes the count 1 and returns; the second makes it 2 and clears
    // the scrolls and the guardian.
    QuestPickupCount += 1;
    // The second pick-up ends the quest; what follows finds nothing left.
    if (QuestPickupCount != 2)
        return;
    for (unsigned int scroll : S.ScrollObjects)
        bsi->ObjectDeleteObject(scroll);
    bsi->UnitDelete(S.TombGuardianUnit);
}
