// Vanguard_Op_1: the village. A barbarian messenger runs to it, four bugbears
// hold it until the player drives them off, the mayor sets the resource task
// and finally hands the village over; its clerics talk and then join.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// The messenger's news, by the champion the player chose: its first line,
// or 0 when the champion type has no news (the messenger stays silent).
unsigned int MessengerFirstLine(unsigned int championType)
{
    if (championType == 137)
        return 10026;
    if (championType == 138 || championType == 139 || championType == 140)
        return 10024;
    return 0;
}

// Timer 39: the camera follows the messenger towards the village.
void MessengerSetsOff(BattleScriptInterface* bsi)
{
    bsi->GameCameraScrollToWayPoint(WP_INTRO_MARRYN_TARGET, 2.0f);
    bsi->UnitMoveWaypoint(g_BarbarianReporter, WP_BARBARIAN_RUN_TO, true, false, false, true);

    const unsigned int firstLine = MessengerFirstLine(bsi->PlayerGetSelectedChampionType(0));
    if (firstLine == 0)
        return;

    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = g_BarbarianReporter;
    node.line = firstLine;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    node.line = 10028;
    node.eventTag2 = 93; // the end of the news sends him on
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    bsi->RegisterDialogueLine(93);
}

// Tag 93: the messenger runs on and stops short of the village.
void MessengerRunsToVillage(BattleScriptInterface* bsi)
{
    bsi->UnitMoveWaypoint(g_BarbarianReporter, WP_BARBARIAN_STOP_BEFORE_VILLAGE, true, false, false, true);
    bsi->RegisterUnitNearWaypoint(g_BarbarianReporter, WP_BARBARIAN_STOP_BEFORE_VILLAGE, 3);
    if (g_Difficulty == DIFFICULTY_HARD)
        bsi->UnitSpawnEnable(Name("Bugbear_Hard_1"), true);
}

// Every unit of the village turns to the player while the mayor talks.
void VillageFacesPlayer(BattleScriptInterface* bsi)
{
    for (unsigned int unit : {g_Peasant0, g_Peasant1, g_Cleric0, g_Cleric1, g_Mayor})
        bsi->UnitFaceNearestPlayerUnit(unit, 0, true, false);
}

void EnableObjective(BattleScriptInterface* bsi, unsigned int objective, unsigned int waypoint, bool flag1)
{
    bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), waypoint, flag1, false);
}

// The mayor's greeting as the player enters the village, by champion.
unsigned int MayorGreetingLine(unsigned int championType)
{
    switch (championType) {
    case 137: return 10036;
    case 138: return 10040;
    case 139: return 10042;
    case 140: return 10044;
    default: return NONE_ID;
    }
}

// A talk with the mayor: one stream, chosen by how far the story has come.
void MayorTalk(BattleScriptInterface* bsi)
{
    bsi->UnitFaceNearestPlayerUnit(g_Mayor, 0, true, false);
    bsi->RegisterDialogueWithNPC(g_Mayor);

    if (g_CampDefeated && g_EttinsDefeated) {
        StartStream(bsi, 10);
    } else if (!g_VillageCleared) {
        PlayOneNodeMonologue(bsi, g_Mayor, 10032, 81);
    } else if (g_MayorQuestGiven && g_SecondaryGoalReached && !g_VillageFreed) {
        StartStream(bsi, 8);
    } else if (g_CampDefeated) {
        if (!g_EttinsDefeated && g_VillageRewardGiven) {
            StartStream(bsi, 9);
            return;
        }
        if (g_MayorGreeted) {
            if (g_SecondaryGoalReached) {
                StartStream(bsi, 3);
            } else if (g_MayorQuestGivenFirst) {
                StartStream(bsi, 7);
            } else if (g_MayorQuestGivenLater) {
                StartStream(bsi, 5);
                g_MayorQuestGiven = true;
            } else {
                StartStream(bsi, 4);
                bsi->UnitSetNPCDialogueState(g_Mayor, NPC_DIALOGUE_STATE_QUEST_ACTIVE);
                g_MayorQuestGivenLater = true;
                g_MayorQuestGiven = true;
            }
        } else if (g_SecondaryGoalReached) {
            StartStream(bsi, 2);
        } else {
            StartStream(bsi, 6);
            bsi->UnitSetNPCDialogueState(g_Mayor, NPC_DIALOGUE_STATE_QUEST_ACTIVE);
            g_MayorQuestGivenFirst = true;
            g_MayorQuestGiven = true;
        }
        g_MayorGreeted = true;
    } else {
        StartStream(bsi, g_MayorGreeted ? 1 : 0);
        g_MayorGreeted = true;
    }
}

// The tags of the mayor's streams.
void MayorDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    VillageFacesPlayer(bsi);
    switch (tag) {
    case 83:
    case 84:
    case 85:
        // One tagged line per hundred of the gathered resource handed over.
        bsi->ResourceAddSecondaryResource(0, -100.0f);
        break;
    case 59:
        g_VillageFreed = true;
        FreeVillage(bsi);
        break;
    case 54: FreeVillage(bsi); break;
    case 53:
        FreeVillage(bsi);
        EnableObjective(bsi, 3, NONE_ID, false);
        EnableObjective(bsi, 4, WP_BUGBEARS_GO, false);
        EnableObjective(bsi, 5, NONE_ID, false);
        bsi->MissionObjectiveMarkAsComplete(4, false);
        bsi->MissionObjectiveMarkAsComplete(5, false);
        break;
    case 51:
        EnableObjective(bsi, 3, NONE_ID, true);
        EnableObjective(bsi, 4, WP_BUGBEARS_GO, false);
        EnableObjective(bsi, 5, WP_VILLAGE, false);
        if (g_SecondaryGoalReached) {
            bsi->MissionObjectiveMarkAsComplete(5, false);
            EnableObjective(bsi, 133, NONE_ID, false);
            bsi->MissionObjectiveMarkAsComplete(133, false);
        }
        bsi->MissionObjectiveSelect(3);
        bsi->UnitSetNPCDialogueState(g_Mayor, NPC_DIALOGUE_STATE_QUEST_ACTIVE);
        bsi->RegisterCountdownGameTimer(TIMER_HINT_97, 5.0f, NONE_ID);
        break;
    case 106:
        EnableObjective(bsi, 3, NONE_ID, false);
        EnableObjective(bsi, 5, NONE_ID, false);
        EnableObjective(bsi, 4, NONE_ID, false);
        bsi->MissionObjectiveMarkAsComplete(4, true);
        break;
    default: break;
    }
}

} // namespace

void MessengerHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (value1 == TIMER_MESSENGER_CAMERA)
            MessengerSetsOff(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        if (value1 == 93)
            MessengerRunsToVillage(bsi);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        // He waits before the village until one of the player's units is near.
        if (value1 == g_BarbarianReporter && value2 == WP_BARBARIAN_STOP_BEFORE_VILLAGE)
            bsi->RegisterNumUnitsNearWaypoint(1, 0, WP_BARBARIAN_STOP_BEFORE_VILLAGE, 7.0f, 0,
                                              BSE_OPERATOR_GREATER_OR_EQUAL, NONE_ID, true);
        break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        if (value1 == WP_BARBARIAN_STOP_BEFORE_VILLAGE && value2 == 0)
            bsi->UnitMoveWaypoint(g_BarbarianReporter, WP_VILLAGE_2, true, false, false, true);
        break;
    default: break;
    }
}

void OnVillageReached(BattleScriptInterface* bsi, unsigned int radius)
{
    if (radius == 30) {
        // The village rises against its bugbears.
        for (unsigned int bugbear : g_VillageBugbears)
            bsi->UnitAttackPlayerUnit(bugbear, 2, false);
        bsi->UnitMoveWaypoint(g_Cleric0, WP_VILLAGE, true, false, false, true);
        bsi->UnitMoveWaypoint(g_Cleric1, WP_VILLAGE, true, false, false, true);
        for (unsigned int bugbear : g_VillageBugbears)
            bsi->RegisterUnitKilled(bugbear);
        for (unsigned int bugbear : g_VillageBugbears)
            bsi->UnitSetInvincible(bugbear, false);
        for (unsigned int villager : {g_Peasant0, g_Peasant1, g_Cleric0, g_Cleric1, g_Mayor})
            bsi->UnitSetInvincible(villager, false);
        bsi->UnitAttackPlayerUnit(g_BarbarianReporter, 1, false);
    } else if (radius == 28) {
        PlayOneNodeMonologue(bsi, g_Mayor, MayorGreetingLine(bsi->UnitGetUnitType(g_Champion)));
    }
}

void OnVillageBugbearKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    ++g_BugbearKills;
    ++g_VillageBugbearKills;
    if (g_VillageBugbearKills != VILLAGE_BUGBEAR_COUNT)
        return;

    g_VillageCleared = true;
    bsi->UnitSetNPCDialogueState(g_Mayor, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);
    bsi->RegisterDialogueWithNPC(g_Mayor);
    bsi->UnitMoveWaypoint(g_Mayor, WP_VILLAGE_PATROL_2, true, false, false, true);

    bsi->MusicSetMusicPlayList(false, 11, 9, 12, 8, 7, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);

    bsi->UnitMoveWaypoint(g_Peasant0, WP_VILLAGE_PATROL_1, true, false, false, true);
    bsi->UnitMoveWaypoint(g_Peasant1, WP_VILLAGE_PATROL_3, true, false, false, true);
    bsi->RegisterUnitNearWaypoint(g_Peasant0, WP_VILLAGE_PATROL_1, 2);
    bsi->RegisterUnitNearWaypoint(g_Peasant1, WP_VILLAGE_PATROL_3, 2);

    bsi->UnitAutoTurnHeadToPlayerUnits(g_Mayor);
    bsi->UnitSetNPCDialogueState(g_Cleric0, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);
    bsi->UnitSetNPCDialogueState(g_Cleric1, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);
}

void MayorHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    if (code == BSE_DIALOGUE_WITH_NPC && value == g_Mayor)
        MayorTalk(bsi);
    else if (code == BSE_DIALOGUE_LINE)
        MayorDialogueLine(bsi, value);
}

void FreeVillage(BattleScriptInterface* bsi)
{
    // The village is handed over once. A talk while a hand-over stream still
    // plays can start a second one (the reward flag is only set when the
    // first reaches its last line); its last line then gives nothing more.
    if (g_VillageRewardGiven)
        return;
    EnableObjective(bsi, 3, NONE_ID, false);
    bsi->UnitSetNPCDialogueState(g_UnderworldGuard1, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);
    bsi->UnitSetNPCDialogueState(g_UnderworldGuard2, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);
    bsi->TownGridChangePlayerID(g_TownGrid, 0);
    for (unsigned int objective : {133u, 4u, 5u}) {
        EnableObjective(bsi, objective, NONE_ID, false);
        bsi->MissionObjectiveMarkAsComplete(objective, false);
    }
    bsi->RegisterResourcesTooLowForUnitProduction(0);
    EnableObjective(bsi, 132, WP_MARKER_UNDERWORLD, true);

    SetResourcesByDifficulty(bsi, g_Difficulty, 0, {1200, 1500}, {900, 1200}, {600, 900});

    bsi->MissionObjectiveMarkAsComplete(3, true);
    bsi->PlayerSetPopulationCapacity(0, 6);
    bsi->RegisterBuildingConstructed(0, 1, 0, 8);
    bsi->RegisterBuildingConstructed(0, 1, 0, 3);

    // The clerics join the player.
    bsi->UnitChangePlayer(g_Cleric0, 0);
    bsi->UnitChangePlayer(g_Cleric1, 0);
    bsi->UnitSetNPCDialogueState(g_Cleric0, NPC_DIALOGUE_STATE_NONE);
    bsi->UnitSetNPCDialogueState(g_Cleric1, NPC_DIALOGUE_STATE_NONE);
    bsi->UnitMoveWaypoint(g_Cleric0, WP_VILLAGE_PATROL_2, true, false, false, true);
    bsi->UnitMoveWaypoint(g_Cleric1, WP_VILLAGE_PATROL_2, true, false, false, true);

    // The teaching hints of the new base.
    bsi->RegisterCountdownGameTimer(TIMER_HINT_PRODUCE_UNIT, 7.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_CONSTRUCT_BUILDING, 9.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_AFTER_VILLAGE_FREED, 5.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_97, 5.0f, NONE_ID);

    bsi->UnitSetNPCDialogueState(g_Mayor, NPC_DIALOGUE_STATE_NONE);
    g_VillageFreed = true;
    g_VillageRewardGiven = true;
    EnableObjective(bsi, 1, WP_ETTIN_1, false);
    bsi->MissionObjectiveSelect(1);
    bsi->RemoveMinimapMarker(WP_BUGBEARS_GO, 1);
    bsi->RemoveMinimapMarker(WP_VILLAGE, 1);
    bsi->ResourceAddSecondaryResource(0, -100.0f);
    bsi->AddLoreEntry(46, true);
    bsi->EnableBuildingType(3, true);
    bsi->EnableBuildingType(8, true);
}

void ClericTalk(BattleScriptInterface* bsi, unsigned int cleric)
{
    bsi->UnitFaceNearestPlayerUnit(cleric, 0, true, false);
    bsi->UnitSetNPCDialogueState(cleric, NPC_DIALOGUE_STATE_NONE);

    // The five lines in turn, shared by both clerics; then one at random.
    unsigned int line;
    if (g_ClericTalks < 5) {
        line = 10050 + 2 * g_ClericTalks;
        ++g_ClericTalks;
    } else {
        line = 10050 + 2 * static_cast<unsigned int>(g_Random.Range(0, 4));
    }
    PlayOneNodeMonologue(bsi, cleric, line);
    bsi->RegisterDialogueWithNPC(cleric);
}
