// Marshborn_Op_6: the shrine. Item 53 shows the way to it; its three
// guards rise on approach and, when all are dead, the altar can be worked.
// With the item in hand, the altar or its spot starts the shrine scene once:
// a spirit speaks and, at its last line, rewards the player.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// The flag lives in S and is saved, so the hint is not shown again after a load.
void GiveHintOnce(BattleScriptInterface* bsi)
{
    if (!S.ShrineHintShown) {
        bsi->AddHint(75);
        S.ShrineHintShown = 1;
    }
}

// Champion types 231 to 234 map in order to items 164 to 167. Any other type gives NONE_ID, and
// Reward then gives no item.
unsigned int ChampionItem()
{
    switch (ChampionType) {
    case 231:
        return 164;
    case 232:
        return 165;
    case 233:
        return 166;
    case 234:
        return 167;
    default:
        return NONE_ID;
    }
}

// Strong lurkers also get SetOverrideByDifficulty with S.Difficulty and the values 350, 351 and
// 352. The health-below-99 registration lets the first hit reach the
// BSE_UNIT_HEALTH_BELOW_PERCENTAGE case in HandleShrineEvent, which makes the lurker interactable
// and sends it at the player.
void RaiseLurker(BattleScriptInterface* bsi, unsigned int& lurker, unsigned int waypoint, unsigned int chest,
                 bool strong)
{
    bsi->UnitCreate(204, 1, lurker, waypoint, false, true);
    if (strong)
        SetOverrideByDifficulty(bsi, S.Difficulty, lurker, 350, 351, 352);
    bsi->UnitFaceObject(lurker, chest, false, false);
    bsi->UnitPlayAnimationLooped(lurker, 7, NONE_ID);
    bsi->RegisterUnitKilled(lurker);
    bsi->RegisterUnitHealthBelowPercentage(lurker, 99);
    bsi->UnitFillOutSquad(lurker);
}

// Only the first lurker is strong. The shade gets a kill registration but no health one, so damage
// does not wake it the way it wakes the lurkers, though its death still counts towards the three
// kills.
void RaiseGuards(BattleScriptInterface* bsi)
{
    RaiseLurker(bsi, S.ShrineGuards[0], WP_SHRINE_SKULK_1, S.ShrineChests[0], true);
    RaiseLurker(bsi, S.ShrineGuards[1], WP_SHRINE_SKULK_2, S.ShrineChests[1], false);
    unsigned int& shade = S.ShrineGuards[2];
    bsi->UnitCreate(203, 1, shade, WP_SHRINE_UMBRA_1, false, true);
    bsi->UnitFaceWaypoint(shade, WP_SHRINE_TRIGGER, false, false);
    bsi->RegisterUnitKilled(shade);
    bsi->UnitSetLevel(shade, 5);
    bsi->UnitFillOutSquad(shade);
    bsi->RegisterCountdownGameTimer(TIMER_SHRINE, 3.0f, NONE_ID);
}

// The spirit is deleted, but S.ShrineSpirit keeps its handle, so the != 0 checks still treat the
// scene as taken. Item 53 is removed before the champion item is given.
void Reward(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(89, true);
    bsi->PlayerGiveGlobalExperience(0, 1000, false, NONE_ID, true);
    bsi->ResourceAddSecondaryResource(0, 500);
    bsi->UnitDelete(S.ShrineSpirit);
    bsi->SoundPlaySoundAtWaypoint(2600, WP_SHRINE_TRIGGER, 1.0f, 0.0f, -1.0f, false);
    bsi->PlayerRemoveMissionItem(0, 53);
    const unsigned int item = ChampionItem();
    if (item != NONE_ID)
        bsi->PlayerGiveMissionItem(0, item, true);
}

} // namespace

// The scene runs once: the spirit it creates marks it begun, so the other
// road to the altar (its action or its spot, both armed) finds it taken.
void PlayShrineScene(BattleScriptInterface* bsi)
{
    if (S.ShrineSpirit != 0)
        return;
    bsi->ObjectPlayAnimation(S.ShrineAltar, 0, NONE_ID, false);
    bsi->SoundPlaySoundAtWaypoint(2600, WP_SHRINE_TRIGGER, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(281, WP_SHRINE_TRIGGER, 0.8f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2598, WP_SHRINE_TRIGGER, 0.3f, 1.0f, -1.0f, false);
    bsi->UnitCreate(31, 5, S.ShrineSpirit, WP_SHRINE_DARROC, false, true);
    bsi->UnitFaceWaypoint(S.ShrineSpirit, WP_SHRINE_TRIGGER, false, false);
    bsi->SoundPlaySoundAtWaypoint(2599, WP_SHRINE_DARROC, 1.0f, 0.0f, -1.0f, false);

    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = S.ShrineSpirit;
    node.actor = 57;
    const unsigned int lines[5] = {11800, 11805, 11810, 11815, 11820};
    for (unsigned int n = 0; n < 5; ++n) {
        node.line = lines[n];
        if (n == 4) {
            node.eventTag2 = 19;
            node.hostWords[3 - 1] = 2885;
            node.hostWords[1 - 1] = 1633;
            node.hostWords[5 - 1] = 3680;
        }
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    bsi->DialogueStartDialogueStream(stream);
    // Registering tag 19 makes HandleShrineEvent's BSE_DIALOGUE_LINE case call Reward when the
    // tagged last line is reached.
    bsi->RegisterDialogueLine(19);
}

// Picking up item 53 then enables objective 89 at WP_SHRINE_DARROC through HandleShrineItemEvent,
// and Reward later marks that objective complete.
void StartShrineItemWatch(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerGainedPickupItem(0, 53, NONE_ID);
}

void HandleShrineItemEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a2)
{
    if (code == BSE_PLAYER_GAINED_PICKUP_ITEM && a2 == 53)
        bsi->MissionObjectiveEnable(89, bsi->GetPlayer(0), WP_SHRINE_DARROC, true, false);
}

// Guards start as NONE_ID, so the Is and IsOneOf checks in HandleShrineEvent match none of them
// before RaiseGuards runs. The altar stays untargetable until all three guards are dead.
void StartShrine(BattleScriptInterface* bsi)
{
    for (unsigned int& guard : S.ShrineGuards)
        guard = NONE_ID;
    bsi->RegisterPlayerNearWaypoint(0, WP_SHRINE_TRIGGER, 20);
    bsi->GetObjectID(L_String("SHRINE_CHEST_1"), S.ShrineChests[0]);
    bsi->GetObjectID(L_String("SHRINE_CHEST_2"), S.ShrineChests[1]);
    bsi->GetObjectID(L_String("SHRINE_ALTAR"), S.ShrineAltar);
    bsi->ObjectSetContextTargetable(S.ShrineAltar, false);
    S.ShrineGuardKills = 0;
    S.ShrineHintShown = 0;
}

void HandleShrineEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        // The 20-radius trigger raises the guards. The 6-radius spot at WP_SHRINE_DARROC is
        // registered only after the third kill.
        if (Is(a2, WP_SHRINE_TRIGGER)) {
            RaiseGuards(bsi);
        } else if (Is(a2, WP_SHRINE_DARROC)) {
            if (S.ShrineSpirit != 0)
                return;
            if (bsi->PlayerHasPickupItem(0, 53)) {
                PlayShrineScene(bsi);
            } else {
                GiveHintOnce(bsi);
                // Without the item, the hint is given and TIMER_SHRINE_WATCH is started with 3 s.
                bsi->RegisterCountdownGameTimer(TIMER_SHRINE_WATCH, 3.0f, NONE_ID);
            }
        }
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        // Only the two lurkers react here; the shade is not part of this check.
        if (a1 != NONE_ID && (Is(a1, S.ShrineGuards[0]) || Is(a1, S.ShrineGuards[1]))) {
            bsi->UnitSetNonInteractable(a1, false);
            bsi->UnitAttackPlayerUnit(a1, 0, false);
        }
        break;
    case BSE_UNIT_KILLED:
        if (a1 != NONE_ID && IsOneOf(a1, S.ShrineGuards, 3)) {
            // Each kill event for any of the three guards adds one. At the third kill, the altar
            // is armed both as context action 47 and as a near-waypoint spot.
            S.ShrineGuardKills += 1;
            if (S.ShrineGuardKills >= 3) {
                bsi->ObjectSetContextTargetable(S.ShrineAltar, true);
                bsi->RegisterObjectContextAction(S.ShrineAltar, 47);
                bsi->RegisterPlayerNearWaypoint(0, WP_SHRINE_DARROC, 6);
            }
        }
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        if (Is(a1, S.ShrineAltar)) {
            if (S.ShrineSpirit != 0)
                return;
            if (bsi->PlayerHasPickupItem(0, 53)) {
                PlayShrineScene(bsi);
            } else {
                GiveHintOnce(bsi);
                // Resets the action state and registers the action again, so the player can come
                // back later with the item.
                bsi->ObjectResetContextActionState(S.ShrineAltar, true);
                bsi->RegisterObjectContextAction(S.ShrineAltar, 47);
            }
        }
        break;
    case BSE_DIALOGUE_LINE:
        if (a1 == 19)
            Reward(bsi);
        break;
    default:
        break;
    }
}
