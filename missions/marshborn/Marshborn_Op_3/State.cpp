// Marshborn_Op_3: the state record, Setup and the empty Abort.
#include "Platform.h"
#include "State.h"

// The one mission record. It is zeroed when the library loads and reset again by Setup at the
// start of each battle.
MissionState State = {};
// Map IDs, indexed by WaypointName. LookupWaypoints refills them in each Setup, and Setup does not
// clear them first.
unsigned int Waypoints[WAYPOINT_COUNT] = {};
unsigned int EnemyLevel = 0;
float SoundLevels[4] = {};
L_Random MissionRandom;

// Chooses the enemy level for a difficulty from the four values through ByDifficulty. Setup stores
// the result in EnemyLevel, which is never saved.
unsigned int EnemyLevelOf(unsigned int difficulty)
{
    return ByDifficulty(difficulty, 2u, 3u, 4u, 3u);
}

// The order of steps matters. Difficulty is read before EnemyLevelOf uses it. The five look-up and
// registration steps run before any line that reads a waypoint ID or an object field such as
// TombEntrance, Monk or MonkTrialChest.
extern "C" void Setup(BattleScriptInterface* bsi)
{
    // A battle starts from the state a freshly loaded plug-in holds, also
    // when the game keeps the plug-in loaded from one battle to the next:
    // nothing met, counted or made in the last battle reaches this one.
    State = MissionState{};
    // SoundLevels lies outside MissionState, so the record's reset does not reach it.
    for (float& level : SoundLevels)
        level = 0.0f;
    MissionState& s = State;
    BattleEnded = false; // a new battle, though the last one in this library ended
    // Seeded from the tick count, so each battle draws its own sequence. The tests pin the count
    // to kTickCount so their runs repeat.
    MissionRandom.Seed(platform::GetTickCount());
    // The engine's own end-of-game check is off. The everything-dead registrations for players 1
    // and 2 below report those defeats to the script instead.
    bsi->EnableCheckForEndGame(false);
    s.Difficulty = bsi->GetDifficultyLevel();
    EnemyLevel = EnemyLevelOf(s.Difficulty);
    bsi->SetAllianceOn(2, 1);
    bsi->CameraEnableDistanceFog(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    SetupBuildList(bsi);

    L_Vector position;
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    // Gives player 0 sight within radius 5 of the tomb entrance, on the above-ground layer.
    bsi->ObjectGetPosition(s.TombEntrance, layer, position);
    bsi->PlayerRevealLOSAtPosition(0, layer, position, 5, true);

    // Player 0 starts with 1200 and 900. The AI players 2 and 1 get 500 of each and a regeneration
    // rate of 1.
    bsi->ResourceSetZerths(0, 1200.0f);
    bsi->ResourceSetSecondaryResource(0, 900.0f);
    for (unsigned int p : {2u, 1u}) {
        bsi->ResourceSetZerths(p, 500.0f);
        bsi->ResourceSetSecondaryResource(p, 500.0f);
        bsi->AISetRegenerationRateZerths(p, 1.0f);
        bsi->AISetRenegerationRateGold(p, 1.0f);
    }

    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_3);
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);

    bsi->EnableAIManager(true);
    bsi->EnableStandardAIForAllPlayers(true);
    // Standard AI is on for every player except player 3. Players 2 and 1 then build, train and
    // fight, but gather neither resource.
    bsi->EnableAIPlayer(3, false);
    for (unsigned int p : {2u, 1u}) {
        bsi->EnableStandardAIPlayer(p, true);
        bsi->EnableAIGatherZerths(p, false);
        bsi->EnableAIGatherGold(p, false);
        bsi->EnableAIBuilding(p, true);
        bsi->EnableAITraining(p, true);
        bsi->EnableAIFighting(p, true);
        bsi->EnableAIFreeUnitDefense(p, false);
        bsi->AISetRegenerationRateZerths(p, 1.0f);
        bsi->AISetRenegerationRateGold(p, 1.0f);
    }

    // Approach reports for player 0 within 30 of each enemy base.
    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_MARSH_BASE), 30);
    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_CLIFF_BASE), 30);
    for (unsigned int type : {40u, 32u, 39u, 11u})
        bsi->EnableBuildingType(type, false);
    bsi->EnableUnitType(0, 235, false);
    bsi->MusicSetThemeVolume(1, 0.9f);
    bsi->EnableAllTechniques(true);

    s.GreenStatueRaised = false;
    s.BlackStatueRaised = false;
    s.RedStatueRaised = false;
    s.EntranceAmbientStarted = false;
    bsi->RegisterEverythingDead(1);
    bsi->RegisterEverythingDead(2);
    bsi->EnableAIJumpLinkUsage(1, false);

    s.TrialDone = false;
    s.TrialOutcomeTold = false;
    s.GreenSpiritTalks = 0;
    s.WaspsKilled = 0;
    s.WaspsReturned = 0;
    // Both objects start on animation 30; FaerieRingFreed later kills the heart root.
    bsi->ObjectPlayAnimation(s.FaerieRingVines, 30, NONE_ID, false);
    bsi->ObjectPlayAnimation(s.HeartRoot, 30, NONE_ID, false);
    bsi->SetRoadblockPassability(0, true);
    bsi->SetRoadblockPassability(2, false);

    bsi->PlayerAddTechnique(3, 474);
    // Player 3 gets technique 474 and the five techniques from 500 through 504.
    for (unsigned int t = 500; t <= 504; ++t)
        bsi->PlayerAddTechnique(3, t);
    bsi->RegisterPlayerGainedPickupItem(0, 115, NONE_ID);
    // These read Monk and MonkTrialChest only after the look-up steps have run.
    bsi->RegisterSpellActivatedOnUnit(s.Monk, 418);
    bsi->RegisterSpellActivatedOnObject(s.MonkTrialChest, 417);

    // Players 1 to 3 share name entry 3944, and players 4 to 7 share 3943.
    for (unsigned int p : {1u, 2u, 3u})
        bsi->PlayerSetNameByTextEntry(p, 3944);
    for (unsigned int p : {4u, 5u, 6u, 7u})
        bsi->PlayerSetNameByTextEntry(p, 3943);
}

// Leaving the battle changes nothing of its settings.
extern "C" void Abort(BattleScriptInterface*) {}
