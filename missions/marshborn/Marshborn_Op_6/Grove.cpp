// Marshborn_Op_6: the grove's elder (objective 90, the passage), its
// healers, the toy (objective 91); the same handler plays the gate's
// closing sound on timer 27.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// ELDER_ACTOR is the actor for every line the grove elder speaks in FirstTalk, LaterTalk and
// ToyBrought.
constexpr unsigned int ELDER_ACTOR = 131;

// j must be below HEALERS. Healer j tends the injured units 2j and 2j+1.
unsigned int HealerWaypoint(unsigned int j)
{
    const unsigned int* const waypoints[HEALERS] = {&WP_GROVE_SHAMAN_1, &WP_GROVE_SHAMAN_2, &WP_GROVE_SHAMAN_3};
    return *waypoints[j];
}

// k runs from 0 to 5. Injured units 2j and 2j+1 sit by healer j, so injured 4 belongs to healer 2.
unsigned int InjuredWaypoint(unsigned int k)
{
    const unsigned int* const waypoints[6] = {&WP_GROVE_INJURED_1, &WP_GROVE_INJURED_2, &WP_GROVE_INJURED_3,
                                              &WP_GROVE_INJURED_4, &WP_GROVE_INJURED_5, &WP_GROVE_INJURED_6};
    return *waypoints[k];
}

// Each talk creates a fresh monologue stream. Only its ID is returned, and the callers do not keep
// it once the stream has started.
unsigned int ElderStream(BattleScriptInterface* bsi)
{
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, false, false);
    return stream;
}

void FirstTalk(BattleScriptInterface* bsi)
{
    const unsigned int stream = ElderStream(bsi);
    DialogueStreamNodeParams node;
    node.speakerUnit = S.GroveElder;
    node.actor = ELDER_ACTOR;
    // The four lines share one node. eventTag2 is set only before 11815, the last line added, and
    // that tag 11 is what enables objective 90 in HandleGroveEvent.
    for (unsigned int line : {11800u, 11805u, 11810u, 11815u}) {
        node.line = line;
        if (line == 11815)
            node.eventTag2 = 11;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    bsi->DialogueStartDialogueStream(stream);
}

void LaterTalk(BattleScriptInterface* bsi)
{
    const unsigned int stream = ElderStream(bsi);
    DialogueStreamNodeParams node;
    node.speakerUnit = S.GroveElder;
    node.actor = ELDER_ACTOR;
    node.line = 11840;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

void ToyBrought(BattleScriptInterface* bsi)
{
    const unsigned int stream = ElderStream(bsi);
    DialogueStreamNodeParams node;
    node.speakerUnit = S.GroveElder;
    node.actor = ELDER_ACTOR;
    // extra(n) is a 1-based view of hostWords, so extra(1) to extra(6) are hostWords[0] to
    // hostWords[5].
    auto extra = [&node](unsigned int n) -> unsigned int& { return node.hostWords[n - 1]; };
    node.line = 11820;
    extra(4) = 2885;
    extra(6) = 2340;
    extra(2) = 426;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    for (unsigned int n = 1; n <= 6; ++n)
        extra(n) = NONE_ID;
    node.line = 11825;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    node.line = 11830;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    node.line = 11835;
    extra(3) = 2883;
    extra(5) = 2150;
    extra(1) = 636;
    extra(4) = 2886;
    extra(6) = 1968;
    extra(2) = 419;
    node.eventTag2 = 14;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

void CompletePassage(BattleScriptInterface* bsi)
{
    // Objective 90 needs both the elder's request (tag 11) and reaching the passage, in either
    // order. Both events call this function, and PassageObjectiveDone keeps the completion to a
    // single time.
    if (S.ElderAskedForPassage && S.PassageReached && !S.PassageObjectiveDone) {
        S.PassageObjectiveDone = 1;
        bsi->MissionObjectiveMarkAsComplete(90, true);
    }
}

void OnTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int healer)
{
    switch (timer) {
    // Each 10 s tick plays the elder's animation 11, heals player units near him, and arms the
    // timer again. Once started by tag 11, the healing repeats for as long as the timer keeps
    // firing.
    case TIMER_ELDER:
        bsi->UnitPlayAnimationOnce(S.GroveElder, 11, NONE_ID);
        bsi->UnitHealPlayerUnitsNearUnit(S.GroveElder, 0, 75.0f, 10.0f);
        bsi->RegisterCountdownGameTimer(TIMER_ELDER, 10.0f, NONE_ID);
        break;
    case TIMER_HEALER:
        if (healer >= HEALERS)
            break; // not one of the three healers
        // The side flips between 0 and 1, and healer j faces injured 2j+side. For example, healer
        // 1 going from side 0 to 1 turns to face injured 3.
        S.HealerSide[healer] = S.HealerSide[healer] == 0 ? 1 : 0;
        bsi->UnitFaceUnit(S.GroveHealers[healer], S.GroveInjured[2 * healer + S.HealerSide[healer]], true, false);
        bsi->RegisterCountdownGameTimer(TIMER_HEALER_TEND, 1.0f, healer);
        break;
    case TIMER_HEALER_TEND: {
        // One second after turning, the healer plays animation 71 and effect 783 at that injured
        // unit's waypoint. It then waits a random 5 to 10 s before turning again.
        if (healer >= HEALERS || S.HealerSide[healer] > 1)
            break;
        bsi->UnitPlayAnimationOnce(S.GroveHealers[healer], 71, NONE_ID);
        unsigned int effect = NONE_ID;
        bsi->EffectPlayWayPoint(783, InjuredWaypoint(2 * healer + S.HealerSide[healer]), effect);
        bsi->RegisterCountdownGameTimer(TIMER_HEALER, MissionRandom.Range(5.0f, 10.0f), healer);
        break;
    }
    case TIMER_GATE_SOUND:
        bsi->SoundPlaySoundAtWaypoint(2410, WP_GATES_BLACKCLAW_OPEN, -1.0f, 0.0f, -1.0f, false);
        break;
    default:
        break;
    }
}

} // namespace

void StartGrove(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_SHAMAN_TOY, 20);
    bsi->UnitCreate(97, 3, S.GroveElder, WP_GROVE_ELDER, false, true);
    for (unsigned int j = 0; j < HEALERS; ++j)
        bsi->UnitCreate(228, 3, S.GroveHealers[j], HealerWaypoint(j), false, true);
    bsi->UnitFaceWaypoint(S.GroveElder, WP_GROVE_SHAMAN_2, false, false);
    bsi->UnitSetNPCDialogueState(S.GroveElder, 1);
    bsi->RegisterDialogueWithNPC(S.GroveElder);
    for (unsigned int k = 0; k < 6; ++k) {
        // The injured units alternate between type 220 (even k) and 224 (odd k). Each one faces
        // healer k/2 and lies at 10 health with a looping animation 71.
        bsi->UnitCreate(k % 2 == 0 ? 220 : 224, 3, S.GroveInjured[k], InjuredWaypoint(k), false, true);
        bsi->UnitFaceWaypoint(S.GroveInjured[k], HealerWaypoint(k / 2), false, false);
        bsi->UnitPlayAnimationLooped(S.GroveInjured[k], 71, NONE_ID);
        bsi->UnitSetHealth(S.GroveInjured[k], 10.0f);
    }
    for (unsigned int j = 0; j < HEALERS; ++j)
        bsi->RegisterCountdownGameTimer(TIMER_HEALER, MissionRandom.Range(5.0f, 10.0f), j);
    for (auto& side : S.HealerSide)
        side = 0;
    S.ToyQuestActive = 0;
    S.ElderGreeted = 0;
}

void HandleGroveEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnTimer(bsi, a1, a3); // a timer's user value comes third
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (Is(a2, WP_SHAMAN_TOY)) {
            // Reaching the toy waypoint creates the toy object and two player-8 units. Their
            // override sets are applied only up to DIFFICULTY_HARD, and item 79 is then watched.
            unsigned int toy = NONE_ID, first = NONE_ID, second = NONE_ID;
            bsi->ObjectCreateObject(946, 0, toy, WP_SHAMAN_TOY, 0.0f);
            bsi->UnitCreate(85, 8, first, WP_PASSAGE_ZOMBIE_1, false, true);
            bsi->UnitCreate(47, 8, second, WP_PASSAGE_ZOMBIE_HALF_1, false, true);
            if (S.Difficulty <= DIFFICULTY_HARD) {
                bsi->UnitSetOverrideParameters(first, ByDifficulty(S.Difficulty, 536u, 537u, 538u, 0u));
                bsi->UnitSetOverrideParameters(second, ByDifficulty(S.Difficulty, 539u, 540u, 541u, 0u));
            }
            bsi->RegisterPlayerGainedPickupItem(0, 79, NONE_ID);
        } else if (Is(a2, WP_PASSAGE_ZOMBIE_1)) {
            S.PassageReached = 1;
            CompletePassage(bsi);
        }
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // Picking up item 79 switches the elder to dialogue state 1 and enables objective 91 for
        // player 0.
        if (a2 == 79) {
            bsi->UnitSetNPCDialogueState(S.GroveElder, 1);
            S.ToyQuestActive = 1;
            bsi->MissionObjectiveEnable(91, bsi->GetPlayer(0), NONE_ID, true, false);
        }
        break;
    case BSE_DIALOGUE_WITH_NPC:
        if (!Is(a1, S.GroveElder))
            break;
        bsi->UnitFaceNearestPlayerUnit(S.GroveElder, 0, true, false);
        // A toy quest that is active takes priority over a later talk, and a later talk takes
        // priority over the first talk.
        if (S.ToyQuestActive) {
            ToyBrought(bsi);
            bsi->RegisterDialogueLine(14);
            bsi->UnitSetNPCDialogueState(S.GroveElder, 3);
        } else if (S.ElderGreeted) {
            LaterTalk(bsi);
        } else {
            FirstTalk(bsi);
            bsi->RegisterDialogueLine(11);
            bsi->UnitSetNPCDialogueState(S.GroveElder, 2);
        }
        // Deliberately greeted once, whatever the tomb's state (not only
        // while the tomb is undone): otherwise every talk after the tomb
        // would be a first talk that hands out objective 90 and arms the
        // healing again.
        S.ElderGreeted = 1;
        // The elder is registered again after every talk, so the next talk raises the event again.
        bsi->RegisterDialogueWithNPC(S.GroveElder);
        break;
    case BSE_DIALOGUE_LINE:
        if (a1 == 11) {
            // At tag 11 the elder's dialogue state goes to 0, his healing timer starts, and
            // objective 90 is enabled toward WP_OVERGROWN_REWARD.
            bsi->UnitSetNPCDialogueState(S.GroveElder, 0);
            bsi->RegisterCountdownGameTimer(TIMER_ELDER, 10.0f, NONE_ID);
            bsi->MissionObjectiveEnable(90, NONE_ID, WP_OVERGROWN_REWARD, true, false);
            S.ElderAskedForPassage = 1;
            CompletePassage(bsi);
        } else if (a1 == 14) {
            // At tag 14 the toy quest ends: objective 91 is completed, item 79 is removed, 1000
            // experience is given, object 1063 appears in front of the elder, and his dialogue
            // state becomes NONE_ID.
            bsi->MissionObjectiveMarkAsComplete(91, true);
            bsi->PlayerRemoveMissionItem(0, 79);
            bsi->PlayerGiveGlobalExperience(0, 1000, false, NONE_ID, true);
            unsigned int reward = NONE_ID;
            bsi->ObjectCreateInFrontOfUnit(1063, 0, S.GroveElder, reward);
            S.ToyQuestActive = 0;
            bsi->UnitSetNPCDialogueState(S.GroveElder, NONE_ID);
        }
        break;
    default:
        break;
    }
}
