// Vanguard_Op_3: the paladin's tome (a line each use; the first use also
// brings the paladin cinematic, a hint, a lore entry and building type 6)
// and the three horses idling beside it.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Horse i stands at this waypoint.
unsigned int* const HORSE_WAYPOINTS[3] = {&WP_PALADIN_HORSE_1_SPAWN, &WP_PALADIN_HORSE_2_TARGET,
                                          &WP_PALADIN_HORSE_3_SPAWN};

// Picks the first unit within 100 of WP_PALADIN_KNIGHT_1_SPAWN as speaker and builds a one-node
// monologue stream for actor 157. The node's eventTag2 and RegisterDialogueLine both use 32, and
// PaladinEvent's BSE_DIALOGUE_LINE case acts only on 32.
void TomeLine(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    unsigned int speaker = NONE_ID;
    bsi->UnitGetFirstUnitNearWaypoint(WP_PALADIN_KNIGHT_1_SPAWN, 0, 100.0f, speaker, false, NONE_ID);
    node.speakerUnit = speaker;
    node.actor = 157;
    node.hostWords[7] = 868;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    node.line = 10200;
    node.eventTag2 = 32;
    bsi->RegisterDialogueLine(32);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

} // namespace

void PaladinEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x)
{
    switch (code) {
    case BSE_OBJECT_CONTEXT_ACTION:
        if (x == paladinTome)
            TomeLine(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        if (x != 32)
            break;
        if (!paladinSceneArmed)
            ArmTimer(bsi, TIMER_PALADIN_CINEMATIC, 0.2f);
        paladinSceneArmed = true;
        // The tome can be used again.
        bsi->ObjectResetContextActionState(paladinTome, false);
        // The action is registered again after each line, so each use yields one more line.
        bsi->RegisterObjectContextAction(paladinTome, 44);
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (x != TIMER_PALADIN_CINEMATIC)
            break;
        LaunchPaladinCinematic(bsi);
        bsi->AddHint(118);
        bsi->AddLoreEntry(58, true);
        bsi->EnableBuildingType(6, true);
        break;
    default:
        break;
    }
}

// The horses loop with no end. The rear timer plays animation 72 once on each horse, and horse 0's
// completion switches all three to 30 and arms a 7 s idle timer. The idle timer plays 83 and
// re-arms the rear timer for 20 s. RegisterTriggers starts the loop.
void PaladinHorseEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y, unsigned int z)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (x == TIMER_HORSES_REAR) {
            for (unsigned int horse : paladinHorses) {
                bsi->UnitPlayAnimationOnce(horse, 72, NONE_ID);
                bsi->RegisterAnimationComplete(horse, 72);
            }
        } else if (x == TIMER_HORSES_IDLE) {
            for (unsigned int horse : paladinHorses)
                bsi->UnitPlayAnimation(horse, 83, NONE_ID, false);
            ArmTimer(bsi, TIMER_HORSES_REAR, 20.0f);
        } else if (x == TIMER_HORSE_WATCH_AGAIN) {
            // Watch the horse's place again (horses 1 and 3 at the knights').
            if (z == WP_PALADIN_HORSE_2_TARGET)
                WatchPlayerNear(bsi, 0, WP_PALADIN_HORSE_2_TARGET, 3);
            else if (z == WP_PALADIN_HORSE_1_SPAWN)
                WatchPlayerNear(bsi, 0, WP_PALADIN_KNIGHT_1_SPAWN, 3);
            else if (z == WP_PALADIN_HORSE_3_SPAWN)
                WatchPlayerNear(bsi, 0, WP_PALADIN_KNIGHT_2_SPAWN, 3);
        }
        break;
    case BSE_ANIMATION_COMPLETE:
        // Completion is registered for all three horses, but only horse 0's completion moves the
        // loop on, so each cycle advances once.
        if (x == paladinHorses[0] && y == 72) {
            for (unsigned int horse : paladinHorses)
                bsi->UnitPlayAnimation(horse, 30, NONE_ID, false);
            ArmTimer(bsi, TIMER_HORSES_IDLE, 7.0f);
        }
        break;
    // The horse whose waypoint equals y plays 42. A y that matches none still arms the watch-again
    // timer.
    case BSE_PLAYER_NEAR_WAYPOINT:
        for (unsigned int i = 0; i < 3; ++i) {
            if (y == *HORSE_WAYPOINTS[i]) {
                bsi->UnitPlayAnimationOnce(paladinHorses[i], 42, NONE_ID);
                break;
            }
        }
        // y rides on the timer as its user value and comes back as z in the
        // TIMER_HORSE_WATCH_AGAIN case, which picks the place to watch again 40 s later.
        ArmTimer(bsi, TIMER_HORSE_WATCH_AGAIN, 40.0f, y);
        break;
    default:
        break;
    }
}
