// Vanguard_Op_6: the quest giver who asks for the demon's item, its four
// dialogue streams and its reward.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// These index State.DialogueStreams. BuildQuestGiverStreams fills each slot, and OnQuestGiverEvent
// picks one on each talk.
constexpr unsigned int STREAM_DEMON_ALIVE = 0;
constexpr unsigned int STREAM_DEMON_DEAD = 1;
constexpr unsigned int STREAM_ITEM_MISSING = 2;
constexpr unsigned int STREAM_ITEM_FOUND = 3;

// Both arrive as a1 of BSE_DIALOGUE_LINE: 35 after the demon-alive offer, 33 after either
// rewarding stream.
constexpr unsigned int TAG_QUEST_OFFERED = 35;
constexpr unsigned int TAG_REWARD = 33;
// Used both as the animation played and as the ID given to RegisterAnimationComplete, so its
// completion event carries 84 in a2.
constexpr unsigned int ANIMATION_LEAVE = 84;

// Extra IDs 2, 4 and 6 of a node: host words 1, 3 and 5.
void SetExtraIDs(DialogueStreamNodeParams& node, unsigned int id2, unsigned int id4, unsigned int id6)
{
    node.hostWords[1] = id2;
    node.hostWords[3] = id4;
    node.hostWords[5] = id6;
}

// count says how many entries of lines are used; the rest stay zero and are never read.
struct StreamLines {
    unsigned int entry;
    unsigned int lines[5];
    unsigned int count;
};

void BuildQuestGiverStreams(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const StreamLines streams[] = {
        {STREAM_DEMON_ALIVE, {10500, 10505, 10510, 10515, 10520}, 5},
        {STREAM_DEMON_DEAD, {10540, 10545}, 2},
        {STREAM_ITEM_MISSING, {10525}, 1},
        {STREAM_ITEM_FOUND, {10530, 10535}, 2},
    };
    DialogueStreamNodeParams node;
    for (const StreamLines& stream : streams) {
        // Resetting once per stream keeps the previous stream's last-node tag and extra IDs out of
        // the next stream; within a stream, only the last node sets them.
        node.Reset();
        node.speakerUnit = s.QuestGiverUnit;
        unsigned int& id = s.DialogueStreams[stream.entry];
        bsi->DialogueCreateMonologueStream(true, id, false, false, false);
        for (unsigned int i = 0; i < stream.count; ++i) {
            node.line = stream.lines[i];
            const bool last = i + 1 == stream.count;
            if (last && stream.entry == STREAM_DEMON_ALIVE) {
                node.eventTag2 = TAG_QUEST_OFFERED;
                SetExtraIDs(node, 635, 2882, 2043);
                // TAG_QUEST_OFFERED is registered before its node is added. TAG_REWARD is
                // registered only after the demon-dead node is added, and only once, although two
                // streams carry it.
                bsi->RegisterDialogueLine(TAG_QUEST_OFFERED);
            } else if (last && (stream.entry == STREAM_DEMON_DEAD || stream.entry == STREAM_ITEM_FOUND)) {
                node.eventTag2 = TAG_REWARD;
                SetExtraIDs(node, 636, 2883, 2043);
            }
            bsi->DialogueAddNodeToDialogueStream(id, node);
            if (last && stream.entry == STREAM_DEMON_DEAD)
                bsi->RegisterDialogueLine(TAG_REWARD);
        }
    }
}

// Takes item 12 and gives one of four items by champion type; other champion types get none. It
// then drops resource object 76 with 500 and four random objects, grants 750 experience, and
// starts the leave animation whose completion deletes the giver.
void GiveQuestReward(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->PlayerRemoveMissionItem(0, 12);
    switch (bsi->PlayerGetSelectedChampionType(0)) {
    case 137:
        bsi->PlayerGiveMissionItem(0, 154, true);
        break;
    case 138:
        bsi->PlayerGiveMissionItem(0, 152, true);
        break;
    case 139:
        bsi->PlayerGiveMissionItem(0, 153, true);
        break;
    case 140:
        bsi->PlayerGiveMissionItem(0, 155, true);
        break;
    default:
        break;
    }
    bsi->ObjectCreateObjectWithResourceAmount(76, 0, WP(WP_EFREETI_TRIGGER), 0.0f, 500);
    for (int k = 0; k < 4; ++k) {
        // Values below 3.0 truncate to 0, 1 or 2, giving object types 1016 to 1018.
        const unsigned int r = static_cast<unsigned int>(MissionRandom.Range(0.0f, 3.0f));
        bsi->ObjectCreateAroundWaypoint(1016 + r, 0, WP(WP_EFREETI_TRIGGER), NONE_ID, 1, 2, 0.0f, false);
    }
    bsi->PlayerGiveGlobalExperience(0, 750, true, NONE_ID, true);
    bsi->UnitPlayAnimation(s.QuestGiverUnit, ANIMATION_LEAVE, NONE_ID, false);
    bsi->RegisterAnimationComplete(s.QuestGiverUnit, ANIMATION_LEAVE);
    // Objective 71 is enabled for the player and completed at once. This also covers the
    // demon-dead path, where the offer tag never enabled it.
    bsi->MissionObjectiveEnable(71, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(71, true);
}

} // namespace

void SpawnQuestGiver(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreateWithStateAnimState(273, 4, s.QuestGiverUnit, WP(WP_EFREETI_TRIGGER), 84, false, true);
    bsi->UnitSetCanAttack(s.QuestGiverUnit, false);
    bsi->UnitSetInvincible(s.QuestGiverUnit, true);
    bsi->UnitFaceNearestPlayerUnit(s.QuestGiverUnit, 0, true, false);
    // Must come after UnitCreate, because the streams take QuestGiverUnit as their speaker.
    BuildQuestGiverStreams(bsi);
    bsi->UnitSetNPCDialogueState(s.QuestGiverUnit, 1);
    bsi->RegisterDialogueWithNPC(s.QuestGiverUnit);
    // Clearing this lets OnQuestGiverEvent act; it becomes true again only when the leave
    // animation ends.
    s.QuestGiverGone = false;
    for (unsigned int sound : {363u, 2391u, 2387u, 287u})
        bsi->SoundPlaySoundAtWaypoint(sound, WP(WP_EFREETI_TRIGGER), -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1260, 0.2f, 1.0f, -1.0f, false);
}

void OnQuestGiverEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2)
{
    MissionState& s = State;
    if (s.QuestGiverGone)
        return;
    // Two flags choose the stream. The first talk picks DEMON_ALIVE (NPC state 2) or DEMON_DEAD
    // (state NONE_ID) by DemonSlain, and sets QuestGiven either way. Later talks pick ITEM_FOUND
    // (state NONE_ID) or ITEM_MISSING by QuestItemFound.
    if (code == BSE_DIALOGUE_WITH_NPC && Owns(a1, s.QuestGiverUnit)) {
        bsi->RegisterDialogueWithNPC(s.QuestGiverUnit);
        bsi->UnitFaceNearestPlayerUnit(s.QuestGiverUnit, 0, true, false);
        if (s.QuestGiven) {
            if (s.QuestItemFound) {
                bsi->UnitSetNPCDialogueState(s.QuestGiverUnit, NONE_ID);
                bsi->DialogueStartDialogueStream(s.DialogueStreams[STREAM_ITEM_FOUND]);
            } else {
                bsi->DialogueStartDialogueStream(s.DialogueStreams[STREAM_ITEM_MISSING]);
            }
        } else {
            if (s.DemonSlain) {
                bsi->DialogueStartDialogueStream(s.DialogueStreams[STREAM_DEMON_DEAD]);
                bsi->UnitSetNPCDialogueState(s.QuestGiverUnit, NONE_ID);
            } else {
                bsi->DialogueStartDialogueStream(s.DialogueStreams[STREAM_DEMON_ALIVE]);
                bsi->UnitSetNPCDialogueState(s.QuestGiverUnit, 2);
            }
            s.QuestGiven = true;
        }
    } else if (code == BSE_ANIMATION_COMPLETE && Owns(a1, s.QuestGiverUnit) && a2 == ANIMATION_LEAVE) {
        bsi->UnitDelete(s.QuestGiverUnit);
        s.QuestGiverGone = true;
    } else if (code == BSE_DIALOGUE_LINE && a1 == TAG_QUEST_OFFERED) {
        bsi->MissionObjectiveEnable(71, NONE_ID, NONE_ID, true, false);
    } else if (code == BSE_DIALOGUE_LINE && a1 == TAG_REWARD) {
        GiveQuestReward(bsi);
    }
}
