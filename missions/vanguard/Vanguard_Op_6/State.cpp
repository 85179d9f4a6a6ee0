// Vanguard_Op_6: the mission's state, the exported Setup, the triggers it
// arms at the start, the computer players' techniques and feeding, and the
// start of play after the opening cinematic.
#include "FirstCampaignHelpers.h"
#include "State.h"

// The one mission record every handler reads and writes; Setup resets it to a value-initialized
// record, so unit and object fields start at 0 until looked up or created. WaypointIDs is filled
// by LookupWaypoints and read only through WP(), indexed by the generated _INDEX names.
MissionState State{};
L_Random MissionRandom;
unsigned int WaypointIDs[WAYPOINT_COUNT] = {};

namespace {

// Arms the player-0 proximity triggers and the building, object, trap and item reports. It reads
// WP() and the object fields, so Setup must call LookupWaypoints and LookupObjects first; armed
// before either, every ID passed here would still be 0.
void RegisterTriggers(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_EFREETI_TRIGGER), 6);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_MAUSOLEUM_EVENT), 5);
    bsi->PlaceOfPowerRemoveFromObject(NONE_ID, s.MausoleumObject);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_VAMP_SPAWN_2), 5);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_VAMP_SPAWN_3), 5);
    bsi->RegisterPlayerGainedPickupItem(0, 39, 0);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_PRESSURE_PAD_TRIGGER), 2);
    bsi->LightSetIsEnabled(Name("Point Light 0"), false);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_HORNED_DEVIL_TRIGGER), 12);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_DEMON_MARKER), 8);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_DUSKBORN_RITUAL_TRIGGER), 20);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_DUSKBORN_FORCE_OROBUS), 13);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_VAMPIRE_EVENT_2_TRIGGER), 6);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_UMBRASCARRED_TRIGGER), 12);
    // Each of the TURRET_COUNT turrets is armed twice: once for spell 291 landing on it and once
    // for its death.
    for (unsigned int turret : s.TurretBuildings)
        bsi->RegisterSpellActivatedOnBuilding(turret, 291);
    for (unsigned int turret : s.TurretBuildings)
        bsi->RegisterBuildingKilled(turret);
    bsi->BuildingSetInvincible(s.FortBuilding, true);
    // Two thresholds on the same fort: 80 and 1 percent each give their own report.
    bsi->RegisterBuildingHealthBelowPercentage(s.FortBuilding, 80);
    bsi->RegisterBuildingHealthBelowPercentage(s.FortBuilding, 1);
    bsi->RegisterObjectDestroyed(s.GeneratorObject);
    bsi->RegisterCountdownGameTimer(TIMER_AI_WAKE, 420, NONE_ID);
    bsi->RegisterSpellActivatedOnObject(s.PotionMakerObject, 369);
    bsi->RegisterTrapActivation(s.HornedDevilTrap);
    bsi->RegisterTrapActivation(s.GraveyardWalkwayTrap);
    bsi->RegisterPlayerGainedPickupItem(0, 36, NONE_ID);
}

// Ten techniques each for players 5, 3 and 1: the base plus 0 on easy, 1 on
// normal, 2 on hard; none on another level.
void SetupEnemyTechniques(BattleScriptInterface* bsi)
{
    // Example: on hard the step is 2, so player 5's first technique is 249 + 2 = 251 and player
    // 3's is 201 + 2 = 203. Players 5 and 1 share the outer list. Any level outside the three
    // returns before a single technique is added.
    const unsigned int step = ByDifficulty(State.Difficulty, 0u, 1u, 2u, NONE_ID);
    if (step == NONE_ID)
        return;
    const unsigned int outer[10] = {249, 257, 245, 277, 269, 261, 253, 501, 273, 265};
    const unsigned int inner[10] = {201, 205, 197, 233, 225, 213, 229, 237, 217, 241};
    const struct {
        unsigned int player;
        const unsigned int* bases;
    } players[] = {{5, outer}, {3, inner}, {1, outer}};
    for (const auto& p : players)
        for (unsigned int i = 0; i < 10; ++i)
            bsi->PlayerAddTechnique(p.player, p.bases[i] + step);
}

void SetupStartingResources(BattleScriptInterface* bsi)
{
    // Player 0's two resources by difficulty (1000/1000 easy, 800/800 normal, 500/500 hard). Then
    // the computer player's feed starts: every 60 OnAIFeed pays player 1 and rearms until
    // TIMER_AI_FEED_END sets AIFeedStopped. The flag is reset here so that the first feed rearms.
    SetResourcesByDifficulty(bsi, State.Difficulty, 0, {1000, 1000}, {800, 800}, {500, 500});
    bsi->RegisterCountdownGameTimer(TIMER_AI_FEED, 60, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_AI_FEED_END, 2400, NONE_ID);
    State.AIFeedStopped = false;
    bsi->MissionObjectiveEnable(70, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveEnable(69, bsi->GetPlayer(0), NONE_ID, false, false);
    // Player 1's own starting stock, which the feed then adds to.
    bsi->ResourceSetZerths(1, 500);
    bsi->ResourceSetSecondaryResource(1, 500);
    bsi->MissionObjectiveEnable(175, bsi->GetPlayer(0), NONE_ID, false, false);
}

// Armed only once play starts. Any of the three waypoints reaching radius 10 is handled by
// OnCompoundApproached.
void ArmCompoundTriggers(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_DUSKBORN_COMPOUND_CINEMATIC_1), 10);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_DUSKBORN_COMPOUND_CINEMATIC_2), 10);
    bsi->RegisterPlayerNearWaypoint(0, WP(WP_DUSKBORN_COMPOUND_CINEMATIC_3), 10);
}

} // namespace

extern "C" void Setup(BattleScriptInterface* bsi)
{
    // The game may keep the plug-in loaded from one battle to the next: a
    // new battle starts from the record a freshly loaded one holds (the
    // battle not ended), not from the counts, flags and handles the last
    // battle left.
    State = MissionState{};
    // Read before SetupEnemyTechniques, which picks its step from it.
    State.Difficulty = bsi->GetDifficultyLevel();
    // The mission decides the end itself through EndBattle rather than leaving it to the game's
    // own check.
    bsi->EnableCheckForEndGame(false);
    bsi->CameraEnableDistanceFog(false);
    bsi->FadeScreen(0, 0, 0, 1, 0);
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    SetupEnemyTechniques(bsi);
    SetupLizardAndDarkBuildList(bsi);
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_6);
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(NONE_ID);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);
    // The computer players stay idle until TIMER_AI_WAKE (420) runs OnAIWake.
    bsi->EnableAIManager(false);
    bsi->PlayerSetNameByTextEntry(1, 3944);
    // Players 1 and 5 take the same text entry, 3944; player 3 has its own.
    bsi->PlayerSetNameByTextEntry(3, 3943);
    bsi->PlayerSetNameByTextEntry(5, 3944);
}

void StartPlay(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayOpeningCinematic(bsi);
    bsi->GameCameraScrollToWayPoint(WP(WP_INTRO_CINE_MARRYN), 0.0f);
    // 0 means the objectives pop at the next restore timer, which is armed just below at 1.1.
    State.PopObjectivesPending = 0;
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
    bsi->CinematicFadeInAfterCinematicWithoutWait(2.0f, false);
    bsi->SelectChampion(0);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    // Only champion types 137 to 140 get a unit. For any other type, ChampionUnit keeps the 0 from
    // Setup's reset, and Speaker() then treats it as no speaker.
    if (type >= 137 && type <= 140)
        bsi->UnitCreate(type, 0, State.ChampionUnit, WP(WP_LEADERS_START), false, true);
    // Player 0's defeat report. The tests show it ends the battle lost.
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    SetupStartingResources(bsi);
    ArmCompoundTriggers(bsi);
    // Three more units at the leaders' start, of types 143, 144 and 147. Their IDs are discarded,
    // so no later handler can address them.
    for (unsigned int type2 : {143u, 144u, 147u}) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(type2, 0, unit, WP(WP_LEADERS_START), false, true);
    }
}

// Any of the three compound waypoints only sets the flag; which one fired is ignored.
void OnCompoundApproached(unsigned int)
{
    State.CompoundApproached = true;
}

void OnAIFeed(BattleScriptInterface* bsi)
{
    bsi->ResourceAddSecondaryResource(1, 100);
    bsi->ResourceAddZerths(1, 50);
    if (!State.AIFeedStopped)
        bsi->RegisterCountdownGameTimer(TIMER_AI_FEED, 60, NONE_ID);
}

void OnAIFeedEnd()
{
    State.AIFeedStopped = true;
}

void OnAIWake(BattleScriptInterface* bsi)
{
    bsi->EnableAIManager(true);
    // The AI manager comes on for all players, but player 5 is then switched off.
    bsi->EnableAIPlayer(5, false);
}
