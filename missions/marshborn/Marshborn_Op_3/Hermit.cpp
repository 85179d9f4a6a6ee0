// Marshborn_Op_3: the hermit near the marsh base, who asks for the caged
// turtles and the marsh base's fall (objectives 182, 81, 183), and the
// turtle cage that falls when one of its posts is destroyed.
#include "State.h"

namespace {

// Spawn and target waypoints share their index: turtle n starts at spawn n and walks to target n.
const WaypointName kTurtleSpawns[3] = {WP_BEASTKIN_TURTLE_1_SPAWN, WP_BEASTKIN_TURTLE_2_SPAWN,
                                       WP_BEASTKIN_TURTLE_3_SPAWN};
const WaypointName kTurtleTargets[3] = {WP_BEASTKIN_TURTLE_1_TARGET, WP_BEASTKIN_TURTLE_2_TARGET,
                                        WP_BEASTKIN_TURTLE_3_TARGET};

// Enables objective 182 and the two markers for the turtles (81) and the marsh base (183).
void SetupHermitObjectives(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(182, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveEnable(81, NONE_ID, Waypoint(WP_BEASTKIN_TURTLE_1_SPAWN), false, false);
    bsi->MissionObjectiveEnable(183, NONE_ID, Waypoint(WP_MARSH_BASE), false, false);
}

void HermitState(BattleScriptInterface* bsi, unsigned int state)
{
    bsi->UnitSetNPCDialogueState(State.Hermit, state);
}

void HermitAppears(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreateAtExactWaypointLocation(236, 4, s.Hermit, Waypoint(WP_BEASTKIN_NPC), false, true);
    BuildHermitStreams(bsi);
    // Dialogue state follows progress: 3 when the turtles are freed and the marsh base is
    // destroyed, 2 when the quest has been taken, otherwise 1.
    HermitState(bsi, s.TurtlesFreed && s.MarshBaseDestroyed ? 3 : s.HermitQuestTaken ? 2 : 1);
    bsi->RegisterDialogueWithNPC(s.Hermit);
    bsi->UnitSetInvincible(s.Hermit, true);
    // The 8-radius approach lets HermitQuest start the quest talk on its own, with no click
    // needed.
    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_BEASTKIN_NPC), 8);
}

void HermitTalk(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Set when an approach started the quest talk, so the talk report that talk causes is
    // swallowed once.
    if (s.HermitTalkPending) {
        // The talk report the quest talk itself caused.
        s.HermitTalkPending = false;
        return;
    }
    if (!s.HermitQuestTaken) {
        s.HermitQuestTaken = true;
        bsi->RegisterDialogueLine(0);
        StartStream(bsi, 0);
        // With one task already done before the quest is taken, the state goes straight to 3.
        HermitState(bsi, s.TurtlesFreed || s.MarshBaseDestroyed ? 3 : 2);
    } else if (!s.TurtlesFreed && !s.MarshBaseDestroyed) {
        bsi->RegisterDialogueLine(10);
        StartStream(bsi, 1);
    } else if (!s.TurtlesFreed) {
        bsi->RegisterDialogueLine(10);
        StartStream(bsi, 2);
        HermitState(bsi, 2);
        bsi->MissionObjectiveMarkAsComplete(183, true);
    } else if (!s.MarshBaseDestroyed) {
        bsi->RegisterDialogueLine(10);
        StartStream(bsi, 3);
        HermitState(bsi, 2);
        // TurtleObjectiveDone keeps objective 81 from being completed twice, here and in
        // TurtleCageFalls.
        if (!s.TurtleObjectiveDone) {
            bsi->MissionObjectiveMarkAsComplete(81, true);
            s.TurtleObjectiveDone = true;
        }
    } else {
        bsi->RegisterDialogueLine(9);
        StartStream(bsi, 4);
        HermitState(bsi, NONE_ID);
        bsi->EnableBuildingType(40, true);
    }
}

void HermitReward(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->PlayerGiveGlobalExperience(0, 1000, false, NONE_ID, true);
    bsi->ResourceAddSecondaryResource(0, 500.0f);
    if (!s.HermitQuestTaken)
        SetupHermitObjectives(bsi);
    bsi->MissionObjectiveMarkAsComplete(182, true);
    bsi->UnitMoveWaypoint(s.Hermit, Waypoint(WP_BEASTKIN_EXIT), false, false, false, true);
    bsi->RegisterCountdownGameTimer(TIMER_HERMIT_HIDE, 15.0f, NONE_ID);
}

void TurtleCageFalls(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Any destroyed post brings the whole cage down; the flag makes later calls return at once,
    // including any reports for the posts killed below.
    if (s.TurtleWallsDown)
        return;
    s.TurtleWallsDown = 1;
    s.TurtlesFreed = true;
    bsi->SoundStopSound(s.TurtlePostSound, 1.5f);
    for (unsigned int post : s.TurtlePosts)
        bsi->ObjectKillObject(post, true);
    for (unsigned int wall : s.TurtleWalls)
        bsi->ObjectKillObject(wall, true);
    for (unsigned int turtle : s.Turtles)
        bsi->UnitChangePlayer(turtle, 0);
    // Each turtle is sent to its own target; on harder difficulties some slots hold NONE_ID from
    // SetupTurtles.
    for (unsigned int n = 0; n < 3; ++n)
        bsi->UnitMoveWaypoint(s.Turtles[n], Waypoint(kTurtleTargets[n]), true, false, false, false);
    // Opens roadblock 3, which SetupTurtles closed, and arms the freed-turtles hint 3 s later.
    bsi->SetRoadblockPassability(3, true);
    bsi->RegisterCountdownGameTimer(TIMER_TURTLES_FREED, 3.0f, NONE_ID);
    // Objective 81 is only completed once the quest is taken; otherwise HermitTalk completes it
    // when he is next spoken to.
    if (s.HermitQuestTaken) {
        bsi->MissionObjectiveMarkAsComplete(81, true);
        s.TurtleObjectiveDone = true;
        if (bsi->UnitIsUnitAlive(s.Hermit))
            HermitState(bsi, 3);
    }
}

} // namespace

void SetupTurtles(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreate(230, 4, s.Turtles[0], Waypoint(kTurtleSpawns[0]), false, true);
    bsi->UnitFaceWaypoint(s.Turtles[0], Waypoint(kTurtleTargets[0]), false, false);
    s.Turtles[1] = NONE_ID;
    s.Turtles[2] = NONE_ID;
    // Number of turtles by difficulty, counting turtle 0: with 1, only turtle 0 exists and slots 1
    // and 2 stay NONE_ID; with 3, all three are created.
    const unsigned int created = ByDifficulty(s.Difficulty, 3u, 2u, 1u, 1u);
    for (unsigned int n = 1; n < created; ++n) {
        bsi->UnitCreate(230, 4, s.Turtles[n], Waypoint(kTurtleSpawns[n]), false, true);
        bsi->UnitFaceWaypoint(s.Turtles[n], Waypoint(kTurtleTargets[n]), false, false);
    }
    const WaypointName guards[2][2] = {{WP_TURTLE_GUARD_SPAWN_1, WP_TURTLE_GUARD_TARGET_1},
                                       {WP_TURTLE_GUARD_SPAWN_2, WP_TURTLE_GUARD_TARGET_2}};
    // Two guards for player 2, each standing guard and facing its target waypoint.
    for (const auto& g : guards) {
        unsigned int id = NONE_ID;
        bsi->UnitCreate(272, 2, id, Waypoint(g[0]), false, true);
        bsi->UnitSetLevel(id, EnemyLevel);
        bsi->UnitFillOutSquad(id);
        bsi->UnitStandGuard(id, false, false);
        bsi->UnitFaceWaypoint(id, Waypoint(g[1]), false, false);
    }
    const char* const posts[6] = {"TURTLE_POST_01", "TURTLE_POST_02", "TURTLE_POST_03",
                                  "TURTLE_POST_04", "TURTLE_POST_05", "TURTLE_POST_06"};
    // Looks up the six cage posts and five walls by name; a destroyed post reaches HermitQuest
    // through Event.
    for (unsigned int n = 0; n < 6; ++n)
        s.TurtlePosts[n] = bsi->GetObjectID(Name(posts[n]));
    const char* const walls[5] = {"TURTLE_WALL_01", "TURTLE_WALL_02", "TURTLE_WALL_03", "TURTLE_WALL_04",
                                  "TURTLE_WALL_05"};
    for (unsigned int n = 0; n < 5; ++n)
        s.TurtleWalls[n] = bsi->GetObjectID(Name(walls[n]));
    // Clears the hermit's progress flags before he appears, and keeps the cage road closed until
    // the cage falls.
    s.Hermit = NONE_ID;
    s.TurtleWallsDown = 0;
    s.HermitQuestTaken = false;
    s.HermitTalkPending = false;
    bsi->SetRoadblockPassability(3, false);
}

void HermitQuest(BattleScriptInterface* bsi, unsigned int code, unsigned int value, unsigned int waypoint,
                 unsigned int radius)
{
    MissionState& s = State;
    // value is the player, the line tag, the destroyed object or the timer, depending on code;
    // waypoint and radius are only used for approaches.
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        // Only player 0 coming within 30 of the wider waypoint makes the hermit appear.
        if (waypoint == Waypoint(WP_BEASTKIN)) {
            if (value == 0 && radius == 30)
                HermitAppears(bsi);
        } else if (waypoint == Waypoint(WP_BEASTKIN_NPC) && !s.HermitQuestTaken) {
            s.HermitQuestTaken = true;
            s.HermitTalkPending = true;
            bsi->RegisterDialogueLine(0);
            StartStream(bsi, 0);
            HermitState(bsi, 2);
        }
        break;
    case BSE_DIALOGUE_WITH_NPC: HermitTalk(bsi); break;
    case BSE_DIALOGUE_LINE:
        if (value == 0) {
            s.HermitQuestTaken = true;
            SetupHermitObjectives(bsi);
            bsi->RegisterDialogueWithNPC(s.Hermit);
        } else if (value == 10) {
            bsi->RegisterDialogueWithNPC(s.Hermit);
        } else if (value == 9) {
            HermitReward(bsi);
        }
        break;
    case BSE_OBJECT_DESTROYED: TurtleCageFalls(bsi); break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // The hermit hides first and is deleted 10 s later through the second timer.
        if (value == TIMER_HERMIT_HIDE) {
            bsi->UnitHide(s.Hermit, true, true);
            bsi->RegisterCountdownGameTimer(TIMER_HERMIT_GONE, 10.0f, NONE_ID);
        } else if (value == TIMER_HERMIT_GONE) {
            bsi->UnitDelete(s.Hermit);
        }
        break;
    default: break;
    }
}
