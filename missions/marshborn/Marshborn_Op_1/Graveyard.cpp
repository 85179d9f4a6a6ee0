// Marshborn_Op_1: a skink of the player at the graveyard calls up ten
// skeletons, each turned towards a point drawn at random.
#include "DialogueStreamNodeParams.h"
#include "State.h"
#include "UnitFacing.h"

namespace {

// One skeleton of the army: the countdown that raises it, its delay in seconds, and its spawn slot
// in WaypointIDs.
struct Skeleton {
    Timer timer;
    float period;
    unsigned int spawn;
};

// The delays run from 0 to 1.5 seconds, so the ten skeletons rise staggered. The spawn slots are
// not in numeric order; for example, the fifth timer uses WP_SKELE_ARMY_07.
constexpr Skeleton kSkeletons[] = {
    {TIMER_SKELETON_1, 0.0f, WaypointSlot("WP_SKELE_ARMY_01")},
    {TIMER_SKELETON_2, 1.0f, WaypointSlot("WP_SKELE_ARMY_02")},
    {TIMER_SKELETON_3, 0.5f, WaypointSlot("WP_SKELE_ARMY_03")},
    {TIMER_SKELETON_4, 0.7f, WaypointSlot("WP_SKELE_ARMY_04")},
    {TIMER_SKELETON_5, 0.2f, WaypointSlot("WP_SKELE_ARMY_07")},
    {TIMER_SKELETON_6, 0.3f, WaypointSlot("WP_SKELE_ARMY_10")},
    {TIMER_SKELETON_7, 0.85f, WaypointSlot("WP_SKELE_ARMY_05")},
    {TIMER_SKELETON_8, 0.9f, WaypointSlot("WP_SKELE_ARMY_08")},
    {TIMER_SKELETON_9, 1.5f, WaypointSlot("WP_SKELE_ARMY_06")},
    {TIMER_SKELETON_10, 0.1f, WaypointSlot("WP_SKELE_ARMY_09")},
};

void FaceRandomSkeletonWaypoint(BattleScriptInterface* bsi, unsigned int unit)
{
    constexpr unsigned int first = WaypointSlot("WP_RAND_SKEL_FACE_1");
    // The assert keeps the ten facing waypoints consecutive, so k from 0 to 9 picks one of them.
    // MissionRandom is seeded in Setup from the tick count.
    static_assert(WaypointSlot("WP_RAND_SKEL_FACE_10") == first + 9);
    const int k = MissionRandom.Range(0, 9);
    bsi->UnitFaceWaypoint(unit, WaypointIDs[first + static_cast<unsigned int>(k)], false, false);
}

} // namespace

void ArmGraveyardTrigger(BattleScriptInterface* bsi)
{
    // A type 226 unit of player 1 coming within 16 of the graveyard activation point is
    // registered.
    bsi->RegisterUnitTypeNearWaypoint(226, 1, WAYPOINT("WP_GRAVEYARD_ACTIVATE"), 16);
}

void StartGraveyardMonologue(BattleScriptInterface* bsi)
{
    unsigned int speaker = NONE_ID;
    bsi->UnitGetFirstUnitOfType(0, 226, speaker);
    // Without a player 0 unit of type 226 there is no speaker, and no monologue is started.
    if (speaker == NONE_ID)
        return;
    unsigned int& stream = State.DialogueStreams[STREAM_GRAVEYARD];
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = speaker;
    node.actor = 38;
    node.line = 11010;
    node.eventTag1 = TAG_GRAVEYARD;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->SoundPlaySound(1256, 1.0f, 0, -1.0f, false);
    UnitFaceAllUnitsInRadiusOfUnit(bsi, speaker, 0, 10);
    UnitFaceNearestUnitOfPlayer(bsi, speaker, 0);
    bsi->DialogueStartDialogueStream(stream);
    // The line's event tag is registered so the script is told when that line plays.
    bsi->RegisterDialogueLine(TAG_GRAVEYARD);
}

void ArmSkeletonArmy(BattleScriptInterface* bsi)
{
    for (const Skeleton& skeleton : kSkeletons)
        bsi->RegisterCountdownGameTimer(skeleton.timer, skeleton.period, NONE_ID);
}

void SpawnSkeleton(BattleScriptInterface* bsi, Timer timer)
{
    // Each timer matches one table entry, and a timer missing from the table spawns nothing. Each
    // skeleton is created for player 0.
    for (const Skeleton& skeleton : kSkeletons) {
        if (skeleton.timer != timer)
            continue;
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(1, 0, unit, WaypointIDs[skeleton.spawn], false, true);
        FaceRandomSkeletonWaypoint(bsi, unit);
        bsi->UnitPlayAnimationOnce(unit, 71, NONE_ID);
    }
}
