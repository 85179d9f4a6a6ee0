// Marshborn_Op_4: the quest giver who wants the boss dead, the shaman's
// lore, the nature shrine, the illusion wall and the spider guard.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Creates three new monologue streams on every call, and the references write their IDs straight
// into slots 0 to 2 of DialogueStreams, which StartQuestStream later starts by index.
void BuildQuestGiverStreams(BattleScriptInterface* bsi)
{
    // One node for the three streams: a later stream keeps what an earlier
    // one set.
    DialogueStreamNodeParams node;
    node.speakerUnit = S.QuestGiverUnit;
    // Only the line changes per node; speaker and tags stay as last set, so tags set for one node
    // also ride on every later node.
    auto add = [&](unsigned int stream, unsigned int line) {
        node.line = line;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    };

    unsigned int& first = S.DialogueStreams[QUEST_STREAM_1];
    bsi->DialogueCreateMonologueStream(true, first, false, false, false);
    add(first, 11400);
    add(first, 11402);
    add(first, 11403);
    // Set after the third line, so in stream 1 only the 11405 node carries tags 2 and 3; the
    // second stream's single node inherits both.
    node.eventTag1 = 2;
    node.eventTag2 = 3;
    add(first, 11405);

    unsigned int& second = S.DialogueStreams[QUEST_STREAM_1 + 1];
    bsi->DialogueCreateMonologueStream(true, second, false, false, false);
    add(second, 11405);

    unsigned int& third = S.DialogueStreams[QUEST_STREAM_1 + 2];
    bsi->DialogueCreateMonologueStream(true, third, false, false, false);
    // The third stream's node keeps eventTag1 2 and gets eventTag2 4, the tag QuestGiverTag
    // answers with the reward.
    node.eventTag2 = 4;
    add(third, 11410);
}

// `index` counts from QUEST_STREAM_1: 0 is the offer, 1 the reminder, 2 the thanks.
void StartQuestStream(BattleScriptInterface* bsi, unsigned int index)
{
    FacePlayer(bsi, S.QuestGiverUnit);
    bsi->DialogueStartDialogueStream(S.DialogueStreams[QUEST_STREAM_1 + index]);
}

} // namespace

// Skipped when WP_GREATHAWK is 0 or the quest is already given. The pending flag makes the next
// TalkToQuestGiver call only clear it, so an approach and the talk it leads to do not play the
// offer twice.
void QuestGiverApproached(BattleScriptInterface* bsi)
{
    if (WP_GREATHAWK == 0 || S.QuestGiverQuestGiven)
        return;
    BuildQuestGiverStreams(bsi);
    S.QuestGiverTalkPending = 1;
    bsi->RegisterDialogueLine(3);
    StartQuestStream(bsi, 0);
}

// Choice, when no talk is pending: quest not given plays stream 1 with tag 3; given and boss alive
// plays stream 2; boss dead plays stream 3 with tag 4. Example: quest given, boss killed, so
// stream 3 plays and its tag 4 pays the reward.
void TalkToQuestGiver(BattleScriptInterface* bsi)
{
    if (S.QuestGiverUnit == 0)
        return;
    if (!S.QuestGiverTalkPending) {
        if (!S.QuestGiverQuestGiven) {
            BuildQuestGiverStreams(bsi);
            bsi->RegisterDialogueLine(3);
            StartQuestStream(bsi, 0);
        } else if (bsi->UnitIsUnitAlive(S.BossUnit)) {
            bsi->RegisterDialogueLine(3);
            StartQuestStream(bsi, 1);
        } else {
            bsi->RegisterDialogueLine(4);
            StartQuestStream(bsi, 2);
        }
    }
    S.QuestGiverTalkPending = 0;
}

// Tag 3 registers the NPC dialogue again each time, but objective 99 and dialogue state 2 are set
// only on the first; tags other than 3 and 4 do nothing.
void QuestGiverTag(BattleScriptInterface* bsi, unsigned int tag)
{
    if (tag == 3) {
        bsi->RegisterDialogueWithNPC(S.QuestGiverUnit);
        if (!S.QuestGiverQuestGiven) {
            S.QuestGiverQuestGiven = 1;
            bsi->MissionObjectiveEnable(99, NONE_ID, NONE_ID, true, false);
            bsi->UnitSetNPCDialogueState(S.QuestGiverUnit, 2);
        }
        return;
    }
    if (tag != 4)
        return;
    // The reward: a gift where the quest giver stood, and it leaves.
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_BELOW_GROUND;
    L_Vector position;
    // The position is read before UnitDelete below, which removes the unit it comes from.
    bsi->UnitGetPosition(S.QuestGiverUnit, layer, position);
    unsigned int effect = 0;
    bsi->EffectPlayPosition(840, layer, position, effect);
    bsi->ObjectCreateObjectAtPosition(1240, 0, layer, position.x, position.y, 0.0f);
    bsi->UnitDelete(S.QuestGiverUnit);
    bsi->MissionObjectiveMarkAsComplete(99, true);
}

void BossKilled(BattleScriptInterface* bsi)
{
    bsi->UnitSetNPCDialogueState(S.QuestGiverUnit, 3);
}

// The lore object is made untargetable for the read; LoreTag decides whether it becomes readable
// again. The stream ID is a local, so this stream is not kept in `S`.
void ReadLore(BattleScriptInterface* bsi, unsigned int reader)
{
    bsi->ObjectSetContextTargetable(S.LoreObject, false);
    const unsigned int type = bsi->UnitGetUnitType(reader);
    // Reader types 234 and 228 get the three-line stream and tag 1; any other type gets two lines
    // and tag 0.
    const bool shaman = type == 234 || type == 228;

    unsigned int stream = 0;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = reader;
    node.actor = 9;
    node.hostWords[7] = 871;
    auto add = [&](unsigned int line) {
        node.line = line;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    };
    unsigned int tag = 0;
    if (shaman) {
        add(11400);
        add(11402);
        // The tag is set before the last line only, so only the final node carries it; in the
        // other branch it stays 0.
        tag = 1;
        node.eventTag2 = tag;
        add(11403);
    } else {
        add(11405);
        node.eventTag2 = tag;
        add(11407);
    }
    // Arms whichever tag the last node carries, 1 or 0, so LoreTag receives exactly one of them.
    bsi->RegisterDialogueLine(tag);
    bsi->DialogueStartDialogueStream(stream);
}

// Tag 0 reopens context action 46 on the lore object; any other tag gives player 0 technique 296
// and leaves the object untargetable.
void LoreTag(BattleScriptInterface* bsi, unsigned int tag)
{
    if (tag == 0) {
        // Read by another unit: the lore can be read again.
        bsi->ObjectResetContextActionState(S.LoreObject, true);
        bsi->RegisterObjectContextAction(S.LoreObject, 46);
    } else {
        bsi->PlayerAddTechnique(0, 296);
    }
}

void ShrineReached(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(98, NONE_ID, NONE_ID, true, false);
    // Restoration waits on spell 499 being cast on the shrine object.
    bsi->RegisterSpellActivatedOnObject(S.ShrineObject, 499);
}

// Steps run in order: item 168 taken, fade out, cinematic, fade in, then objective 98 completed
// and building type 11 re-enabled, the type PlaceBaseBuildings disabled.
void ShrineRestored(BattleScriptInterface* bsi)
{
    bsi->PlayerRemoveMissionItem(0, 168);
    bsi->CinematicFadeOutBeforeCinematic(2.5f);
    PlayShrineCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(2.5f, true);
    bsi->MissionObjectiveMarkAsComplete(98, true);
    bsi->EnableBuildingType(11, true);
    bsi->AddHint(76);
    bsi->AddLoreEntry(72, true);
}

void RestoreShrine(BattleScriptInterface* bsi)
{
    bsi->ObjectStartCrossFade(S.ShrineObject, 3000, 0.0f);
}

// Rewards by difficulty: easy gives three with waits of 0.9 and 0.6 game seconds, normal two with
// 1.1, hard one, any other value none. The sound at WP_SON_2 plays in every case.
void GiveShrineRewards(BattleScriptInterface* bsi)
{
    auto reward = [&](unsigned int slot, unsigned int waypoint) {
        bsi->UnitCreateWithStateAnimState(229, 0, S.RewardUnits[slot], waypoint, 71, false, true);
    };
    switch (S.Difficulty) {
    case DIFFICULTY_EASY:
        reward(0, WP_SON_1);
        bsi->WaitGameTime(0.9f);
        reward(1, WP_SON_2);
        bsi->WaitGameTime(0.6f);
        reward(2, WP_SON_3);
        break;
    case DIFFICULTY_NORMAL:
        reward(0, WP_SON_1);
        bsi->WaitGameTime(1.1f);
        reward(1, WP_SON_2);
        break;
    case DIFFICULTY_HARD:
        reward(0, WP_SON_1);
        break;
    default:
        break;
    }
    bsi->SoundPlaySoundAtWaypoint(1137, WP_SON_2, -1.0f, 0.0f, -1.0f, false);
}

void ArmIllusionWall(BattleScriptInterface* bsi)
{
    // Roadblock 0 stays shut until IllusionWallOpened; types 231 and 226 are watched near the wall
    // waypoint with radius argument 10.
    bsi->SetRoadblockPassability(0, false);
    bsi->RegisterUnitTypeNearWaypoint(231, 1, WP_ILLUSION_WALL, 10);
    bsi->RegisterUnitTypeNearWaypoint(226, 1, WP_ILLUSION_WALL, 10);
}

void IllusionWallOpened(BattleScriptInterface* bsi)
{
    // The champion cannot attack while the cinematic plays; attack is restored before roadblock 0
    // opens.
    bsi->UnitSetCanAttack(S.ChampionUnit, false);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayIllusionWallCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    bsi->UnitSetCanAttack(S.ChampionUnit, true);
    bsi->SetRoadblockPassability(0, true);
}

void SpiderGuardTriggered(BattleScriptInterface* bsi)
{
    // A two-second countdown; OnCountdownTimer receives TIMER_SPIDER_GUARD when it runs out.
    bsi->RegisterCountdownGameTimer(TIMER_SPIDER_GUARD, 2.0f, NONE_ID);
}

void SpiderGuardArrives(BattleScriptInterface* bsi)
{
    // The new unit's ID stays in this local, so `S` never holds it.
    unsigned int unit = NONE_ID;
    bsi->UnitCreateWithStateAnimState(270, 8, unit, WP_DRIDER_SPAWN, 72, false, true);
    bsi->UnitSetObjectDrop(unit, 127);
    // A difficulty outside easy, normal and hard leaves the unit without an override.
    OverrideByDifficulty(bsi, unit, 232, 414, 233);
}
