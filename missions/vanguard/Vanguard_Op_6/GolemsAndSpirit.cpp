// Vanguard_Op_6: the pressure pad, the three iron golems it wakes, and the
// spirit that comes once they are destroyed, with its five streams.
#include "DialogueStreamNodeParams.h"
#include <initializer_list>

#include "State.h"

namespace {

// The STREAM values index s.DialogueStreams. The TAG values go into a node's eventTag2 and are
// registered with RegisterDialogueLine, and OnSpiritLine receives them back as a1 of
// BSE_DIALOGUE_LINE.
constexpr unsigned int SPIRIT_ACTOR = 91;
constexpr unsigned int STREAM_FIRST_TALK = 4;
constexpr unsigned int STREAM_ALIVE_WITH_ITEM = 5;
constexpr unsigned int STREAM_DEAD_NO_ITEM = 6;
constexpr unsigned int STREAM_DEAD_WITH_ITEM = 7;
constexpr unsigned int STREAM_LATER_TALK = 8;

constexpr unsigned int TAG_TAKE_ITEM = 25;
constexpr unsigned int TAG_REWARD = 22;
constexpr unsigned int TAG_QUEST_WITH_ITEM = 37;
constexpr unsigned int TAG_QUEST = 38;
constexpr unsigned int TAG_DEMON_DEAD = 39;
constexpr unsigned int ANIMATION_SPIRIT_LEAVES = 36;

// Extra IDs k = 2..7 of a node are its host words k-1; a zero leaves one unset.
void SetExtraIDs(DialogueStreamNodeParams& node, std::initializer_list<unsigned int> ids)
{
    // k starts at 2, so the first id lands in hostWords[1]. For example, {636, 0, 2883} sets
    // hostWords[1] to 636, leaves hostWords[2] as it was, and sets hostWords[3] to 2883.
    unsigned int k = 2;
    for (unsigned int id : ids) {
        if (id != 0)
            node.hostWords[k - 1] = id;
        ++k;
    }
}

// entry is one of the STREAM values.
void StartStream(BattleScriptInterface* bsi, unsigned int entry)
{
    bsi->DialogueStartDialogueStream(State.DialogueStreams[entry]);
}

// Builds the spirit's five monologue streams when it appears. The single node is reused: begin
// calls Reset before each stream, and within a stream any tag or extra ids set stay on every node
// added afterwards.
void BuildSpiritStreams(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    DialogueStreamNodeParams node;
    // Returns a reference into s.DialogueStreams, so the handle that DialogueCreateMonologueStream
    // wrote is the one passed to add.
    const auto begin = [&](unsigned int entry) -> unsigned int& {
        node.Reset();
        node.speakerUnit = s.SpiritUnit;
        node.actor = SPIRIT_ACTOR;
        bsi->DialogueCreateMonologueStream(true, s.DialogueStreams[entry], false, false, false);
        return s.DialogueStreams[entry];
    };
    const auto add = [&](unsigned int stream, unsigned int line) {
        node.line = line;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    };

    unsigned int& first = begin(STREAM_FIRST_TALK);
    add(first, 10500);
    add(first, 10505);
    add(first, 10510);
    node.eventTag2 = TAG_QUEST;
    SetExtraIDs(node, {635, 635, 2882, 2882, 2063, 2650});
    bsi->RegisterDialogueLine(TAG_QUEST);
    add(first, 10515);

    unsigned int& withItem = begin(STREAM_ALIVE_WITH_ITEM);
    add(withItem, 10520);
    add(withItem, 10525);
    add(withItem, 10530);
    node.eventTag2 = TAG_QUEST_WITH_ITEM;
    bsi->RegisterDialogueLine(TAG_QUEST_WITH_ITEM);
    add(withItem, 10535);

    unsigned int& later = begin(STREAM_LATER_TALK);
    add(later, 10560);

    unsigned int& deadNoItem = begin(STREAM_DEAD_NO_ITEM);
    node.eventTag2 = TAG_DEMON_DEAD;
    SetExtraIDs(node, {636, 0, 2883, 0, 2063});
    bsi->RegisterDialogueLine(TAG_DEMON_DEAD);
    add(deadNoItem, 10540);

    unsigned int& deadWithItem = begin(STREAM_DEAD_WITH_ITEM);
    add(deadWithItem, 10545);
    node.eventTag2 = TAG_TAKE_ITEM;
    add(deadWithItem, 10550);
    bsi->RegisterDialogueLine(TAG_TAKE_ITEM);
    node.eventTag2 = TAG_REWARD;
    SetExtraIDs(node, {636, 636, 2883, 2883, 2063, 2650});
    add(deadWithItem, 10555);
    bsi->RegisterDialogueLine(TAG_REWARD);
}

void CompleteDemonObjective(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(12, bsi->GetPlayer(0), WP(WP_HORNED_DEVIL_TRIGGER), true, false);
    bsi->MissionObjectiveMarkAsComplete(12, true);
}

// The stream is chosen by DemonSlain, SpiritItemFound and SpiritMet. The first meeting sets
// SpiritMet, so later talks while the demon lives get the short stream. SpiritConsulted is set on
// every path, and OnDemonEvent checks it.
void OnSpiritTalk(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitFaceNearestPlayerUnit(s.SpiritUnit, 0, true, false);
    if (!s.DemonSlain) {
        if (s.SpiritItemFound) {
            StartStream(bsi, STREAM_ALIVE_WITH_ITEM);
        } else if (s.SpiritMet) {
            StartStream(bsi, STREAM_LATER_TALK);
        } else {
            StartStream(bsi, STREAM_FIRST_TALK);
            s.SpiritMet = true;
        }
        // Talk reports are registered again after every branch except the dead-with-item one,
        // whose reward line sends the spirit away.
        bsi->RegisterDialogueWithNPC(s.SpiritUnit);
    } else if (s.SpiritItemFound) {
        StartStream(bsi, STREAM_DEAD_WITH_ITEM);
    } else {
        StartStream(bsi, STREAM_DEAD_NO_ITEM);
        bsi->RegisterDialogueWithNPC(s.SpiritUnit);
    }
    s.SpiritConsulted = 1;
}

void OnSpiritLine(BattleScriptInterface* bsi, unsigned int tag)
{
    MissionState& s = State;
    switch (tag) {
    case TAG_TAKE_ITEM:
        // Removes item 39, the item whose pickup sets SpiritItemFound.
        bsi->PlayerRemoveMissionItem(0, 39);
        break;
    case TAG_REWARD: {
        unsigned int object = NONE_ID;
        bsi->ObjectCreateInFrontOfUnit(762, 0, s.SpiritUnit, object);
        bsi->UnitPlayAnimation(s.SpiritUnit, 84, NONE_ID, false);
        // Completion is registered under 36, so BSE_ANIMATION_COMPLETE arrives with a2 36 and the
        // spirit is deleted.
        bsi->RegisterAnimationComplete(s.SpiritUnit, ANIMATION_SPIRIT_LEAVES);
        bsi->MissionObjectiveEnable(34, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(34, false);
        CompleteDemonObjective(bsi);
        break;
    }
    case TAG_QUEST_WITH_ITEM:
    case TAG_QUEST:
        bsi->MissionObjectiveEnable(12, bsi->GetPlayer(0), WP(WP_HORNED_DEVIL_TRIGGER), true, false);
        bsi->MissionObjectiveEnable(34, bsi->GetPlayer(0), WP(WP_HORNED_DEVIL_TRIGGER), false, false);
        bsi->UnitSetNPCDialogueState(s.SpiritUnit, 2);
        break;
    case TAG_DEMON_DEAD:
        bsi->MissionObjectiveEnable(34, bsi->GetPlayer(0), WP(WP_HORNED_DEVIL_TRIGGER), false, false);
        CompleteDemonObjective(bsi);
        break;
    default:
        break;
    }
}

// The golem a wake timer or a guard report names: 12, 13 or 14 give golem 1, 2 or 3.
bool GolemSlot(unsigned int number, unsigned int& slot)
{
    if (number < 12 || number > 14)
        return false;
    // The slot indexes GolemUnits. On a false return, slot is left unchanged.
    slot = number - 12;
    return true;
}

} // namespace

// Runs the pad and golems and then the spirit. The pad wakes the golems through timers, their
// deaths bring the spirit, and the spirit's talk and lines drive its quest.
void OnGolemAndSpiritEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2)
{
    MissionState& s = State;
    unsigned int slot = 0;
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (a2 != WP(WP_PRESSURE_PAD_TRIGGER))
            return;
        bsi->LightSetIsEnabled(Name("Point Light 0"), true);
        bsi->ObjectPlayAnimation(s.PressurePadObject, 0, NONE_ID, false);
        // The wakes are staggered at 1.5, 2.5 and 3.0 s. Each expiry hands its timer id to
        // GolemSlot, so a wake timer acts only if its id falls in 12 to 14.
        bsi->RegisterCountdownGameTimer(TIMER_GOLEM_WAKE_1, 1.5f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_GOLEM_WAKE_2, 2.5f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_GOLEM_WAKE_3, 3.0f, NONE_ID);
        return;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (GolemSlot(a1, slot)) {
            const unsigned int golem = s.GolemUnits[slot];
            bsi->UnitSetNonInteractable(golem, false);
            bsi->UnitChangePlayer(golem, 2);
            bsi->UnitPlayAnimationOnce(golem, 84, NONE_ID);
            // Completion is registered under the timer's id, so the report's a2 maps back to the
            // same golem, which then guards the pad.
            bsi->RegisterAnimationComplete(golem, a1);
            bsi->RegisterUnitKilled(golem);
        } else if (a1 == TIMER_SPIRIT_ARRIVES) {
            bsi->UnitCreateWithStateAnimState(13, 4, s.SpiritUnit, WP(WP_ANCIENT_SPIRIT_SPAWN), 82, false, true);
            bsi->UnitFaceNearestPlayerUnit(s.SpiritUnit, 0, true, false);
            BuildSpiritStreams(bsi);
            bsi->UnitSetNPCDialogueState(s.SpiritUnit, 1);
            bsi->RegisterDialogueWithNPC(s.SpiritUnit);
            bsi->SoundPlaySoundAtWaypoint(496, WP(WP_ANCIENT_SPIRIT_SPAWN), -1.0f, 0.0f, -1.0f, false);
        }
        return;
    case BSE_ANIMATION_COMPLETE:
        if (GolemSlot(a2, slot))
            bsi->UnitGuardWaypoint(s.GolemUnits[slot], WP(WP_PRESSURE_PAD_TRIGGER), true, false);
        else if (a2 == ANIMATION_SPIRIT_LEAVES)
            bsi->UnitDelete(s.SpiritUnit);
        return;
    case BSE_UNIT_KILLED:
        s.GolemsSlain += 1;
        // The comparison is at least, so the spirit timer is armed as soon as GolemsSlain reaches
        // GOLEM_COUNT.
        if (s.GolemsSlain >= GOLEM_COUNT)
            bsi->RegisterCountdownGameTimer(TIMER_SPIRIT_ARRIVES, 1.0f, NONE_ID);
        return;
    case BSE_DIALOGUE_WITH_NPC:
        if (Owns(a1, s.SpiritUnit))
            OnSpiritTalk(bsi);
        return;
    case BSE_DIALOGUE_LINE:
        OnSpiritLine(bsi, a1);
        return;
    default:
        return;
    }
}

void OnSpiritItemGained(unsigned int code, unsigned int item)
{
    // Only item 39 counts, and Event calls this only for pickups whose a3 is 0.
    if (code == BSE_PLAYER_GAINED_PICKUP_ITEM && item == 39)
        State.SpiritItemFound = true;
}
