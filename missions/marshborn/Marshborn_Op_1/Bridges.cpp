// Marshborn_Op_1: the fortified bridge, where a wounded archer joins the
// player against three rangers, and the drawbridge the enemy raises.
#include "State.h"
#include "UnitFacing.h"

namespace {

// Maps ranger index i (0 to 2) to the WaypointIDs slot of its spawn waypoint, fixed at compile
// time; SetupFortifiedBridge creates ranger i there and StartBridgeFight sends the same ranger to
// guard the same point.
constexpr unsigned int RangerSpawn(unsigned int i)
{
    constexpr unsigned int slots[3] = {WaypointSlot("WP_FORTIFIED_BRIDGE_RANGER_1"),
                                       WaypointSlot("WP_FORTIFIED_BRIDGE_RANGER_2"),
                                       WaypointSlot("WP_FORTIFIED_BRIDGE_RANGER_3")};
    return slots[i];
}

// Reached only from BridgeRangerKilled on the third kill: completes objective 61, gives player 0
// 1000 experience and arms the training hint for five seconds.
void ClearFortifiedBridge(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(61, true);
    bsi->PlayerGiveGlobalExperience(0, 1000, true, NONE_ID, true);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_TRAIN, 5.0f, NONE_ID);
}

} // namespace

// Places the bridge party for player 1: archers at 25 health, the second only on easy, so
// BridgeArcher2 holds a unit only then and StartBridgeFight tests IsEasy again before using it;
// each ranger's kill registration feeds BridgeRangerKilled.
void SetupFortifiedBridge(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_FORTIFIED_BRIDGE_TRIGGER"), 10);
    bsi->UnitCreate(222, 1, s.BridgeArcher1, WAYPOINT("WP_FORTIFIED_BRIDGE_ARCHER_1"), false, true);
    bsi->UnitSetHealth(s.BridgeArcher1, 25);
    if (IsEasy()) {
        bsi->UnitCreate(222, 1, s.BridgeArcher2, WAYPOINT("WP_FORTIFIED_BRIDGE_ARCHER_2"), false, true);
        bsi->UnitSetHealth(s.BridgeArcher2, 25);
    }
    for (unsigned int i = 0; i < 3; ++i)
        bsi->UnitCreate(146, 1, s.BridgeRangers[i], WaypointIDs[RangerSpawn(i)], false, true);
    // Each loop covers all three rangers before the next starts, so the host sees three level
    // calls, then three health calls, then three kill registrations.
    for (unsigned int ranger : s.BridgeRangers)
        bsi->UnitSetLevel(ranger, s.EnemyLevel);
    for (unsigned int ranger : s.BridgeRangers)
        bsi->UnitSetHealth(ranger, 25);
    for (unsigned int ranger : s.BridgeRangers)
        bsi->RegisterUnitKilled(ranger);
}

// The grid and the stream are built and the archer turned toward player 0 before STREAM_BRIDGE
// starts; TAG_BRIDGE_FIGHT is registered only after that.
void MeetBridgeArcher(BattleScriptInterface* bsi)
{
    PlaceExpansionGrid(bsi);
    BuildBridgeStream(bsi);
    UnitFaceAllUnitsInRadiusOfUnit(bsi, State.BridgeArcher1, 0, 15);
    UnitFaceNearestUnitOfPlayer(bsi, State.BridgeArcher1, 0);
    StartStream(bsi, STREAM_BRIDGE);
    bsi->RegisterDialogueLine(TAG_BRIDGE_FIGHT);
}

// Objective 61, enabled here, is the one ClearFortifiedBridge completes; the archers pass to
// player 0 and the rangers to player 2.
void StartBridgeFight(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(61, NONE_ID, NONE_ID, true, false);
    bsi->RegisterCountdownGameTimer(TIMER_LORE_BRIDGE, 2.0f, NONE_ID);
    bsi->UnitChangePlayer(s.BridgeArcher1, 0);
    if (IsEasy())
        bsi->UnitChangePlayer(s.BridgeArcher2, 0);
    // All three rangers turn hostile before any of them is sent to guard.
    for (unsigned int ranger : s.BridgeRangers)
        bsi->UnitChangePlayer(ranger, 2);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->UnitGuardWaypoint(s.BridgeRangers[i], WaypointIDs[RangerSpawn(i)], false, false);
}

// The test is equality, so ClearFortifiedBridge runs once, on the third kill, and any later report
// only raises the count past 3.
void BridgeRangerKilled(BattleScriptInterface* bsi)
{
    ++State.BridgeRangersKilled;
    if (State.BridgeRangersKilled == 3)
        ClearFortifiedBridge(bsi);
}

// Only the three rogues take the enemy level; the lizardman is instead set to 33 health.
void SetupDrawbridge(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_DRAWBRIDGE_TRIGGER"), 15);
    bsi->UnitCreate(147, 1, s.DrawbridgeRogues[0], WAYPOINT("WP_DRAWBRIDGE_ROGUE_MAIN"), false, true);
    bsi->UnitCreate(147, 1, s.DrawbridgeRogues[1], WAYPOINT("WP_DRAWBRIDGE_ROGUE_1"), false, true);
    bsi->UnitCreate(147, 1, s.DrawbridgeRogues[2], WAYPOINT("WP_DRAWBRIDGE_ROGUE_2"), false, true);
    bsi->UnitCreate(224, 1, s.DrawbridgeLizardman, WAYPOINT("WP_DRAWBRIDGE_LIZARDMAN_1"), false, true);
    for (unsigned int rogue : s.DrawbridgeRogues)
        bsi->UnitSetLevel(rogue, s.EnemyLevel);
    bsi->UnitSetHealth(s.DrawbridgeLizardman, 33);
}

// Returns the bridge to its lowered state: the flag ToggleDrawbridge reads goes to 0 and the
// bridge plays animation 1.
void ResetDrawbridge(BattleScriptInterface* bsi)
{
    State.DrawbridgeRaised = 0;
    bsi->ObjectPlayAnimation(State.Drawbridge, 1, NONE_ID, false);
}

void ArmDrawbridgeLever(BattleScriptInterface* bsi)
{
    bsi->ObjectResetContextActionState(State.DrawbridgeLever, true);
    bsi->RegisterObjectContextAction(State.DrawbridgeLever, 47);
}

// The drawbridge rogues are deleted and the first skink rogue raised to level 4 after the
// cinematic, between the fade-out and the fade-in.
void PlayDrawbridgeScene(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayDrawbridgeCinematic(bsi);
    for (unsigned int rogue : State.DrawbridgeRogues)
        bsi->UnitDelete(rogue);
    // The first skink rogue grows stronger once the bridge is up.
    bsi->UnitSetLevel(State.SkinkRogues[0], 4);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

// Every pull plays lever animation 0 first. A raised bridge is lowered at once, walkable again
// with roadblock 4 passable. A lowered one rises only when no player-0 unit is within 11 of the
// test waypoint; otherwise the lever plays animation 30 and, with mayHint, hint 65 shows at most
// once, since DrawbridgeHintDone stays 1. Example: two units on the bridge and mayHint true give
// the hint; a second blocked pull gives none.
void ToggleDrawbridge(BattleScriptInterface* bsi, bool mayHint)
{
    MissionState& s = State;
    bsi->ObjectPlayAnimation(s.DrawbridgeLever, 0, NONE_ID, false);
    if (s.DrawbridgeRaised) {
        s.DrawbridgeRaised = 0;
        bsi->ObjectPlayAnimation(s.Drawbridge, 19, NONE_ID, false);
        bsi->ObjectEnableWalkableMesh(s.Drawbridge, true);
        bsi->SetRoadblockPassability(4, true);
        return;
    }
    unsigned int count = 0;
    bsi->UnitGetNumUnitsNearWaypoint(0, WAYPOINT("WP_DRAWBRIDGE_WALKABLE_TEST"), 11, count);
    if (count > 0) {
        bsi->ObjectPlayAnimation(s.DrawbridgeLever, 30, NONE_ID, false);
        if (mayHint && !s.DrawbridgeHintDone) {
            s.DrawbridgeHintDone = 1;
            bsi->AddHint(65);
        }
        return;
    }
    s.DrawbridgeRaised = 1;
    bsi->ObjectPlayAnimation(s.Drawbridge, 0, NONE_ID, false);
    bsi->ObjectEnableWalkableMesh(s.Drawbridge, false);
}
