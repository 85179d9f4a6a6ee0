// Vanguard_Op_1: the bugbear camp. A soft cinematic as the player arrives,
// two crate bugbears that talk, drop their crates and fight, two more out of
// the camp building, then the leader with the cave bugbears kept on a leash
// near the camp; the leader's death beats the camp and the cave bugbears
// flee into a mine that collapses behind them.
#include "DialogueStreamNodeParams.h"
#include "L_Vector.h"
#include "State.h"

namespace {

bool IsCrateBugbear(unsigned int unit)
{
    return Is(unit, g_CrateBugbear1) || Is(unit, g_CrateBugbear2);
}

bool IsCaveBugbear(unsigned int unit)
{
    for (unsigned int slot : g_CaveBugbears)
        if (slot != NONE_ID && Is(unit, slot))
            return true;
    return false;
}


void LeaderOverride(BattleScriptInterface* bsi, unsigned int unit)
{
    SetOverrideByDifficulty(bsi, g_Difficulty, unit, 293, 295, 294);
}

// The camp guards the leader brings, by difficulty.
unsigned int CampGuardCount()
{
    if (g_Difficulty == DIFFICULTY_HARD)
        return 3;
    if (g_Difficulty == DIFFICULTY_NORMAL)
        return 1;
    return 0;
}

// The speech of the barricade scene has priority over the camp's.
bool BarricadeSpeaks()
{
    return g_BarricadeSceneActive;
}

// A one-node stream that the camp prepares but never starts.
void PrepareUnstartedLine(BattleScriptInterface* bsi, bool dialogue, unsigned int speaker, unsigned int line)
{
    unsigned int stream = NONE_ID;
    if (dialogue)
        bsi->DialogueCreateDialogueStream(stream, true, true, false);
    else
        bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = speaker;
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

void CampScene(BattleScriptInterface* bsi)
{
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_BUGBEARS_GO, 40);
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_BUGBEAR_CAMP, 40.0f);
    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_BUGBEAR_CAMP, 50.0f, true, false, true);
    g_CampSceneStarted = true;
    bsi->RegisterSoftCinematicDone(76);
    bsi->CameraFollowPath(Name("CP_BUGBEAR_CAMP"), 2.0f, 1);
    bsi->RegisterCountdownGameTimer(TIMER_RELEASE_CRATE_BUGBEARS, 1.5f, NONE_ID);
}

// Tag 99 (or timer 74 once the camp scene is over): the first crate drops.
void DropFirstCrate(BattleScriptInterface* bsi)
{
    bsi->UnitFollowScriptPath(g_CrateBugbear1, Name("UP_BUGBEAR_DROP_CRATE_2"), 71, false, false, -1.0f);
    bsi->RegisterUnitFinishedScriptPath(g_CrateBugbear1);
    g_CrateDropped = true;
    bsi->RegisterCountdownGameTimer(TIMER_CRATE_BUGBEAR_2_DROPS, 1.0f, NONE_ID);
}

// Timer 74: the crate bugbears have stopped talking about their crates.
void CrateTalkOver(BattleScriptInterface* bsi)
{
    if (g_CrateDropped)
        return;
    if (!BarricadeSpeaks())
        StopStream(bsi, 33);
    if (!g_CampSceneDone)
        StartStream(bsi, 34); // its last line carries tag 99
    else
        DropFirstCrate(bsi);
}

// The building bugbears come out once the crate bugbears fight or fall.
void CallBuildingBugbears(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_BUILDING_BUGBEAR_1, 8.0f, NONE_ID);
    g_BuildingBugbearsCalled = true;
    g_CaveBugbearsSent = true;
}

void SendOutBuildingBugbear(BattleScriptInterface* bsi, unsigned int unitType, unsigned int& unit)
{
    bsi->UnitCreate(unitType, 1, unit, WP_BUGBEAR_BUILDING_SPAWN, false, true);
    BugbearOverride(bsi, unit);
    // Counted like every other bugbear the mission brings, so that the
    // bonus for killing them all can be earned.
    ++g_BugbearsCreated;
    bsi->UnitGuardWaypoint(unit, WP_BUGBEARS_GO, true, false);
    bsi->RegisterUnitKilled(unit);
}

void SendOutCave(BattleScriptInterface* bsi, unsigned int unit, bool flag2)
{
    bsi->UnitFollowScriptPath(unit, Name("UP_BUGBEARS_OUT_OF_CAVE"), 70, false, flag2, -1.0f);
    bsi->RegisterUnitFinishedScriptPath(unit);
}

// The third camp kill: the leader, two cave bugbears and the camp guards.
void LeaderComes(BattleScriptInterface* bsi)
{
    bsi->UnitCreate(41, 1, g_BugbearLeader, WP_CRATE_BUGBEAR_1, false, true);
    LeaderOverride(bsi, g_BugbearLeader);
    ++g_BugbearsCreated;
    bsi->RegisterUnitKilled(g_BugbearLeader);
    bsi->UnitSetObjectDrop(g_BugbearLeader, 11);

    bsi->UnitCreate(79, 1, g_CaveBugbears[0], WP_CRATE_BUGBEAR_1, false, true);
    ++g_BugbearsCreated;
    bsi->RegisterUnitKilled(g_CaveBugbears[0]);
    BugbearOverride(bsi, g_CaveBugbears[0]);
    SendOutCave(bsi, g_CaveBugbears[0], false);

    bsi->UnitCreate(80, 1, g_CaveBugbears[1], WP_CRATE_BUGBEAR_1, false, true);
    ++g_BugbearsCreated;
    bsi->RegisterUnitKilled(g_CaveBugbears[1]);
    BugbearOverride(bsi, g_CaveBugbears[1]);

    const unsigned int guards = CampGuardCount();
    for (unsigned int i = 0; i < guards; ++i) {
        bsi->UnitCreate(80, 1, g_CampBugbears[i], WP_BUGBEAR_6, false, true);
        BugbearOverride(bsi, g_CampBugbears[i]);
        ++g_BugbearsCreated;
        bsi->RegisterUnitKilled(g_CampBugbears[i]);
        bsi->UnitGuardWaypoint(g_CampBugbears[i], WP_BUGBEAR_CAMP, true, false);
    }

    bsi->RegisterCountdownGameTimer(TIMER_NEXT_OUT_OF_CAVE, 1.0f, NONE_ID);
    if (!BarricadeSpeaks())
        PlayOneNodeMonologue(bsi, g_CaveBugbears[0], 10004, 78);
}

void LeaderLeavesCave(BattleScriptInterface* bsi)
{
    bsi->UnitFollowScriptPath(g_BugbearLeader, Name("UP_BUGBEARS_OUT_OF_CAVE"), 70, false, false, -1.0f);
    bsi->RegisterUnitFinishedScriptPath(g_BugbearLeader);
}

// Timer 45: the cave bugbears come out one by one, then the leader.
void NextOutOfCave(BattleScriptInterface* bsi)
{
    if (g_CaveBugbearsOut == 2) {
        LeaderLeavesCave(bsi);
        return;
    }
    if (g_NextCaveBugbear < CAVE_BUGBEAR_COUNT && g_CaveBugbears[g_NextCaveBugbear] != NONE_ID) {
        SendOutCave(bsi, g_CaveBugbears[g_NextCaveBugbear], true);
        ++g_NextCaveBugbear;
        bsi->RegisterCountdownGameTimer(TIMER_NEXT_OUT_OF_CAVE, 1.0f, NONE_ID);
        ++g_CaveBugbearsOut;
        return;
    }
    // No cave bugbear left to send (one fell before its turn): the leader
    // must still come out, or the camp could never be beaten.
    LeaderLeavesCave(bsi);
}

// The mine entrance falls in behind the fleeing bugbears.
void MineCollapses(BattleScriptInterface* bsi)
{
    g_MineCollapsed = true;
    bsi->ObjectPlayAnimation(g_Mine, 0, NONE_ID, false);
    bsi->SetRoadblockPassability(1, false);
    bsi->RegisterCountdownGameTimer(TIMER_MINE_COLLAPSE_DAMAGE, 1.0f, NONE_ID);
}

// The leader is dead: the camp is beaten and the cave bugbears flee.
void CampBeaten(BattleScriptInterface* bsi)
{
    if (g_VillageReached)
        bsi->UnitSetNPCDialogueState(g_Mayor, NPC_DIALOGUE_STATE_QUEST_DONE);
    bsi->RegisterCountdownGameTimer(TIMER_MINE_COLLAPSE_AFTER_LEADER, 15.0f, NONE_ID);

    unsigned int nearCamp = 0;
    bsi->UnitGetNumUnitsNearWaypoint(1, WP_BUGBEARS_GO, 10.0f, nearCamp);
    if (nearCamp != 0) {
        unsigned int speaker = NONE_ID;
        for (unsigned int slot : g_CaveBugbears) {
            if (bsi->UnitIsUnitAlive(slot)) {
                speaker = slot;
                break;
            }
        }
        PrepareUnstartedLine(bsi, false, speaker, 10006);
    }

    g_CampDefeated = true;
    bsi->SetRoadblockPassability(1, true);
    for (unsigned int slot : g_CaveBugbears) {
        bsi->UnitChangePlayer(slot, 6);
        bsi->UnitMoveWaypoint(slot, WP_CRATE_BUGBEAR_1, true, false, false, true);
        bsi->RegisterUnitNearWaypoint(slot, WP_CRATE_BUGBEAR_1, 7);
    }
    bsi->RegisterCountdownGameTimer(TIMER_HINT_97, 5.0f, NONE_ID);
    if (g_MayorGreeted) {
        bsi->MissionObjectiveEnable(3, bsi->GetPlayer(0), NONE_ID, true, false);
        bsi->MissionObjectiveEnable(4, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(4, false);
    }
    bsi->RemoveMinimapMarker(WP_BUGBEARS_GO, 1);
    bsi->RegisterCountdownGameTimer(TIMER_FLEEING_BUGBEARS_TO_MINE, 3.0f, NONE_ID);
    bsi->MusicPlayMusic(11, 1, 0.75f, 3.0f, false, 0.0f);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_97, 5.0f, NONE_ID);
}

void OnCampTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    switch (timer) {
    case TIMER_RELEASE_CRATE_BUGBEARS:
        ReleaseCrateBugbears(bsi);
        bsi->RegisterCountdownGameTimer(TIMER_CRATE_BUGBEARS_TALK, 6.0f, NONE_ID);
        break;
    case TIMER_CRATE_BUGBEARS_TALK:
        if (!g_CampSceneDone)
            StartStream(bsi, 33);
        break;
    case TIMER_CRATE_BUGBEAR_2_WALKS:
        bsi->UnitFollowScriptPath(g_CrateBugbear2, Name("UP_CRATE_BUGBEAR_1"), 71, false, false, -1.0f);
        bsi->RegisterUnitFinishedScriptPath(g_CrateBugbear2);
        break;
    case TIMER_CRATE_TALK_OVER: CrateTalkOver(bsi); break;
    case TIMER_CRATE_BUGBEAR_2_DROPS:
        bsi->UnitFollowScriptPath(g_CrateBugbear2, Name("UP_BUGBEAR_DROP_CRATE_1"), 71, false, false, -1.0f);
        bsi->RegisterUnitFinishedScriptPath(g_CrateBugbear2);
        break;
    case TIMER_BUILDING_BUGBEAR_1:
        SendOutBuildingBugbear(bsi, 80, g_BuildingBugbear1);
        bsi->RegisterCountdownGameTimer(TIMER_BUILDING_BUGBEAR_2, 1.0f, NONE_ID);
        if (!BarricadeSpeaks())
            PrepareUnstartedLine(bsi, false, g_BuildingBugbear1, 10008);
        break;
    case TIMER_BUILDING_BUGBEAR_2: SendOutBuildingBugbear(bsi, 79, g_BuildingBugbear2); break;
    case TIMER_NEXT_OUT_OF_CAVE: NextOutOfCave(bsi); break;
    case TIMER_FLEEING_BUGBEARS_TO_MINE:
        // Every 3 s the fleeing bugbears near the camp are sent to the mine.
        if (g_CaveBugbearsEscaped < 4) {
            bsi->UnitMoveAllUnitsInRadiusWaypoint(6, WP_BUGBEARS_GO, 20.0f, WP_CRATE_BUGBEAR_1, true, true);
            bsi->RegisterCountdownGameTimer(TIMER_FLEEING_BUGBEARS_TO_MINE, 3.0f, NONE_ID);
        }
        break;
    case TIMER_MINE_COLLAPSE_AFTER_LEADER:
        if (g_CaveBugbearsOut != 0 && !g_MineCollapsed) {
            bsi->UnitChangePlayer(g_CaveBugbears[0], 1);
            bsi->UnitChangePlayer(g_CaveBugbears[1], 1);
            MineCollapses(bsi);
        }
        break;
    default: break;
    }
}

void OnCampUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    if (IsCrateBugbear(unit) && !bsi->UnitIsUnitAlive(g_CrateBugbear1) && !bsi->UnitIsUnitAlive(g_CrateBugbear2) &&
        !g_BuildingBugbearsCalled)
        CallBuildingBugbears(bsi);

    if (IsCrateBugbear(unit) || Is(unit, g_BuildingBugbear1) || Is(unit, g_BuildingBugbear2)) {
        ++g_CampKills;
        if (g_CampKills == 3)
            LeaderComes(bsi);
    } else if (Is(unit, g_CaveBugbears[0]) || Is(unit, g_CaveBugbears[1])) {
        // One fewer to wait for at the mine; never below none.
        if (!g_CaveBugbearEscaped && g_CaveBugbearsOut > 0)
            --g_CaveBugbearsOut;
    } else if (Is(unit, g_BugbearLeader)) {
        CampBeaten(bsi);
    }
}

// The end of a script path: the crate bugbears' walks, and the leash that
// keeps the leader and the cave bugbears near the camp.
void OnScriptPathDone(BattleScriptInterface* bsi, unsigned int unit)
{
    if (!g_CaveBugbearsSent) {
        if (!g_CrateDropped) {
            bsi->UnitPlayAnimationLooped(unit, 73, NONE_ID);
            bsi->RegisterCountdownGameTimer(TIMER_CRATE_TALK_OVER, 1.0f, NONE_ID);
        } else {
            if (IsCrateBugbear(unit)) {
                bsi->UnitPlayAnimationOnce(unit, 72, NONE_ID);
                bsi->RegisterAnimationComplete(unit, 72);
            }
            g_CrateBugbearsArrived = true;
        }
        return;
    }
    if (g_CampDefeated || !(Is(unit, g_BugbearLeader) || IsCaveBugbear(unit)))
        return;

    bsi->UnitMoveWaypoint(unit, WP_BUGBEARS_GO, true, false, false, true);
    unsigned int closest = NONE_ID;
    bsi->UnitGetClosestPlayerUnitID(0, unit, closest);
    if (closest != NONE_ID) {
        float distance = 0.0f;
        bool ok = false;
        bsi->UnitGetDistanceToUnit(unit, closest, distance, ok);
        if (ok && distance <= 30.0f) {
            L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
            L_Vector position;
            bsi->UnitGetPosition(closest, layer, position);
            bsi->UnitMovePosition(unit, layer, position, false, false, false, false);
        }
    }
    bsi->RegisterUnitNotNearWaypoint(unit, WP_BUGBEARS_GO, 25);
}

} // namespace

// The camp's bugbears fight by the difficulty's override set.
void BugbearOverride(BattleScriptInterface* bsi, unsigned int unit)
{
    SetOverrideByDifficulty(bsi, g_Difficulty, unit, 22, 296, 297);
}

void BugbearCampHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED: OnCampTimer(bsi, value1); break;
    case BSE_UNIT_KILLED: OnCampUnitKilled(bsi, value1); break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (value2 == WP_BUGBEAR_CAMP)
            CampScene(bsi);
        break;
    case BSE_TOTAL_SECONDARY_RESOURCE_STORED:
        if (g_MayorGreeted)
            bsi->MissionObjectiveMarkAsComplete(5, false);
        g_CampResourceTask = true;
        break;
    case BSE_ANIMATION_COMPLETE:
        // A crate bugbear has dropped its crate: now it fights.
        if (IsCrateBugbear(value1) && value2 == 72) {
            bsi->UnitMoveWaypoint(value1, WP_BUGBEAR_CAMP, true, false, false, false);
            bsi->UnitSetInvincible(value1, false);
            bsi->UnitSetCanAttack(value1, true);
            if (!BarricadeSpeaks()) {
                StopStream(bsi, 34);
                bsi->CinematicEndSoftCinematicMode();
            }
        }
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        // Back near the camp: watch for it straying again.
        if (value2 == WP_BUGBEARS_GO)
            bsi->RegisterUnitNotNearWaypoint(value1, WP_BUGBEARS_GO, 25);
        break;
    case BSE_UNIT_HAS_ATTACK_ORDER:
        if (!g_BuildingBugbearsCalled) {
            PrepareUnstartedLine(bsi, true, g_CrateBugbear2, 10002);
            CallBuildingBugbears(bsi);
        }
        break;
    case BSE_UNIT_FINISHED_SCRIPT_PATH: OnScriptPathDone(bsi, value1); break;
    case BSE_DIALOGUE_LINE:
        if (value1 == 99)
            DropFirstCrate(bsi);
        break;
    case BSE_UNIT_NOT_NEAR_WAYPOINT:
        // Strayed too far from the camp: back it goes.
        bsi->UnitMoveWaypoint(value1, WP_BUGBEARS_GO, true, false, false, true);
        bsi->RegisterUnitNearWaypoint(value1, WP_BUGBEARS_GO, 15);
        break;
    default: break;
    }
}

void CaveBugbearReachedMine(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    if (unit == NONE_ID)
        return;
    g_CaveBugbearEscaped = true;
    ++g_CaveBugbearsEscaped;
    if (g_CaveBugbearsEscaped == g_CaveBugbearsOut && !g_MineCollapsed) {
        MineCollapses(bsi);
        PlayOneNodeMonologue(bsi, unit, 10010, 78);
    }
    bsi->UnitDelete(unit);
}

void MineCollapseDamage(BattleScriptInterface* bsi)
{
    for (unsigned int player : {0u, 6u, 1u})
        bsi->UnitDamageAllUnitsInRadiusOfWaypoint(player, WP_CRATE_BUGBEAR_2, 13.0f, 100000.0f);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_BUGBEARS_GO, 40);
}

bool AllBugbearsDead(BattleScriptInterface* bsi)
{
    static const char* const easy[] = {"Bugbears_Easy"};
    static const char* const normal[] = {"Bugbears_Easy", "Bugbears_Medium_Guards", "Bugbears_Medium_SE"};
    static const char* const hard[] = {"Bugbears_Easy", "Bugbears_Medium_Guards", "Bugbears_Medium_SE",
                                       "Bugbear_Hard_1", "Bugbear_Hard_2"};
    const char* const* groups = nullptr;
    unsigned int count = 0;
    if (g_Difficulty == DIFFICULTY_EASY) {
        groups = easy;
        count = 1;
    } else if (g_Difficulty == DIFFICULTY_NORMAL) {
        groups = normal;
        count = 3;
    } else if (g_Difficulty == DIFFICULTY_HARD) {
        groups = hard;
        count = 5;
    }
    for (unsigned int i = 0; i < count; ++i)
        if (!bsi->IsUnitSpawnEliminated(Name(groups[i])))
            return false;
    return g_BugbearKills == g_BugbearsCreated;
}
