// Vanguard_Op_4: the spine of the mission: the opening at the ruined
// citadel, its walls, the invasion waves and war parties, the ambush, the
// computer players' awakening, and the two ends.
#include "Cinematics.h"


namespace {

// The health of the player's citadel buildings of every type below.
void SetBuildingTypesHealth(BattleScriptInterface* bsi, unsigned int player, float percent)
{
    // Walks eleven citadel building type ids; for each it asks how many buildings of that type the
    // player owns and then fetches each by index, so a type the player has none of (count stays 0)
    // is skipped without any call to set health.
    for (unsigned int type : {53u, 55u, 56u, 57u, 58u, 60u, 61u, 62u, 63u, 75u, 76u}) {
        unsigned int count = 0;
        bsi->BuildingGetNumBuildingsOfType(player, type, count);
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int building = NONE_ID;
            bsi->BuildingGetBuildingOfTypeAtIndex(player, type, i, building);
            bsi->BuildingSetHealthPct(building, percent);
        }
    }
}

// Sets up and plays the opening, then swaps the cinematic cast for playable units. Everything
// before OpeningCinematic prepares the scene (intro cast on player 5, ruined buildings, muted
// sound); everything after it runs once the cinematic returns, so the walls report, the player-0
// units and objectives 42 and 41 only appear after it.
void LaunchOpening(BattleScriptInterface* bsi)
{
    bsi->UnitCreate(246, 5, g_IntroHero1, WP_CINE_INTRO_SEER_SPAWN, false, true);
    bsi->UnitCreate(247, 5, g_IntroHero2, WP_CINE_INTRO_BASTION_SPAWN, false, true);
    bsi->UnitCreate(185, 5, g_IntroHero3, WP_CINE_INTRO_KAEL_SPAWN, false, true);
    bsi->UnitCreate(182, 5, g_IntroHero4, WP_CINE_INTRO_MARRYN_SPAWN, false, true);
    bsi->UnitCreate(142, 5, g_StartArtificer, WP_CINE_INTRO_ARTIFICER_1_SPAWN, false, true);
    bsi->UnitCreate(146, 5, g_StartRangers[0], WP_CINE_INTRO_RANGER_1_SPAWN, false, true);
    bsi->UnitCreate(145, 5, g_StartPaladins[0], WP_CINE_INTRO_PALADIN_1_SPAWN, false, true);
    // Armed before the cinematic, so its 20 seconds of game time run alongside whatever time the
    // cinematic takes.
    bsi->RegisterCountdownGameTimer(TIMER_FIRST_WAVE, 20.0f, NONE_ID);
    bsi->ObjectDeleteObject(g_NexusPlateOvergrown);
    for (unsigned int vine : g_MarshVines)
        bsi->ObjectDeleteObject(vine);
    bsi->PlaceTownGrid(g_CitadelGrid, 0, true);
    unsigned int building = NONE_ID;
    bsi->PlaceTownGridBuilding(g_CitadelGrid, Name("J_Grid_Location_05"), 1, building);
    bsi->BuildingSetHealthPct(building, 20.0f);
    bsi->PlaceTownGridBuilding(g_CitadelGrid, Name("J_Grid_Location_16"), 33, building);
    bsi->BuildingSetHealthPct(building, 20.0f);
    bsi->EnableUnitType(0, 151, false);
    SetBuildingTypesHealth(bsi, 0, 40.0f);
    // The current volume is read before it is set to zero; swapping the two lines would store 0 in
    // g_MasterVolume.
    g_MasterVolume = bsi->SoundGetMasterSystemVolume();
    bsi->SoundSetMasterSystemVolume(0.0f);
    unsigned int hall = NONE_ID;
    bsi->BuildingGetFirstBuildingOfType(0, 27, hall);
    bsi->BuildingSetHealthPct(hall, 25.0f);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    OpeningCinematic(bsi);
    // Registered only after the cinematic, with the grid's buildings already damaged, so the walls
    // must be brought back above 75% health by the player.
    bsi->RegisterTownGridWallsAbovePercentageHealth(g_CitadelGrid, 75);
    // The artificer, ranger and paladin handles are deleted here and then reused as out-parameters
    // for their player-0 replacements; the four intro heroes are deleted and not recreated.
    for (unsigned int unit : {g_IntroHero1, g_IntroHero2, g_IntroHero3, g_IntroHero4, g_StartArtificer,
                              g_StartRangers[0], g_StartPaladins[0]})
        bsi->UnitDelete(unit);
    bsi->UnitCreate(142, 0, g_StartArtificer, WP_MISSION_START_ARTIFICER_1_SPAWN, false, true);
    bsi->UnitCreate(146, 0, g_StartRangers[0], WP_MISSION_START_RANGER_1_SPAWN, false, true);
    bsi->UnitCreate(145, 0, g_StartPaladins[0], WP_MISSION_START_PALADIN_1_SPAWN, false, true);
    unsigned int paladin = NONE_ID;
    // This second paladin's handle lives only in a local, so later code cannot reach it through a
    // global.
    bsi->UnitCreate(147, 0, paladin, WP_MISSION_START_PALADIN_2_SPAWN, false, true);
    bsi->MissionObjectiveEnable(42, bsi->GetPlayer(0), WP_SEAL_OF_LIGHT, false, false);
    bsi->MissionObjectiveEnable(41, bsi->GetPlayer(0), WP_SEAL_OF_LIGHT, false, false);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
}

// An invader of the wave, sent at the citadel.
unsigned int Invader(BattleScriptInterface* bsi, unsigned int type, unsigned int& unit)
{
    // Creates the unit for player 7 at the invasion spawn, writes its handle into the caller's
    // slot and also returns it, so one call can fill a wave slot and feed RegisterUnitKilled.
    bsi->UnitCreate(type, 7, unit, WP_INVASION_SPAWN, false, true);
    bsi->UnitMoveWaypoint(unit, WP_INVADERS_TARGET, false, false, false, false);
    return unit;
}

// Easy adds nothing, normal adds one type 222 invader, hard adds a 222 and a 228. The extras share
// one local handle and are not registered for kill reports here.
void DifficultyExtras(BattleScriptInterface* bsi)
{
    unsigned int extra = NONE_ID;
    if (g_Difficulty == DIFFICULTY_NORMAL || g_Difficulty == DIFFICULTY_HARD)
        Invader(bsi, 222, extra);
    if (g_Difficulty == DIFFICULTY_HARD)
        Invader(bsi, 228, extra);
}

void LaunchInvasionWave(BattleScriptInterface* bsi)
{
    // Once WAVE_LIMIT waves have been launched, further calls do nothing, so g_WaveKills and
    // g_WaveNumber stop changing too.
    if (g_WavesLaunched == WAVE_LIMIT)
        return;
    if (g_WavesLaunched == 3)
        bsi->AddHint(129);
    ++g_WavesLaunched;
    g_WaveKills = 0;
    ++g_WaveNumber;
    // Slot 0 gets type 224 and slots 1 and 2 get type 239; each is registered so its death is
    // reported.
    for (unsigned int i = 0; i < 3; ++i)
        bsi->RegisterUnitKilled(Invader(bsi, i == 0 ? 224 : 239, g_WaveUnits[i]));
    DifficultyExtras(bsi);
    // From the third wave on, two escorts (230 and 236) and a second round of difficulty extras
    // join. Example: on hard, wave 3 has 3 + 2 registered units plus 4 unregistered extras.
    if (g_WaveNumber < 3)
        return;
    bsi->RegisterUnitKilled(Invader(bsi, 230, g_WaveEscorts[0]));
    bsi->RegisterUnitKilled(Invader(bsi, 236, g_WaveEscorts[1]));
    DifficultyExtras(bsi);
}

bool AnyAlive(BattleScriptInterface* bsi, const unsigned int* units, unsigned int count)
{
    // Returns true at the first living unit; a count of 0 gives false.
    for (unsigned int i = 0; i < count; ++i)
        if (bsi->UnitIsUnitAlive(units[i]))
            return true;
    return false;
}

void CheckWaveBonus(BattleScriptInterface* bsi)
{
    // The wave bonus is judged only after every wave and every chameleon war party has been sent,
    // and only the three g_WaveUnits slots and the graveyard war party are checked for survivors.
    if (g_WavesLaunched != WAVE_LIMIT || g_ChameleonParties != CHAMELEON_PARTY_LIMIT)
        return;
    if (AnyAlive(bsi, g_WaveUnits, 3) || AnyAlive(bsi, g_GraveyardWarParty, 3))
        return;
    bsi->MissionObjectiveEnable(156, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(156, false);
}

void BonusObjective(BattleScriptInterface* bsi, unsigned int objective)
{
    // Enables the objective for player 0 and completes it straight away, so the bonus appears
    // already met.
    bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(objective, false);
}

} // namespace

void StartOfPlay(BattleScriptInterface* bsi)
{
    // LaunchOpening plays its whole cinematic before the champion is chosen and placed.
    LaunchOpening(bsi);
    bsi->SelectChampion(0);
    bsi->UnitCreate(bsi->PlayerGetSelectedChampionType(0), 0, g_Champion, WP_MISSION_START_LOCATION, false, true);
    bsi->GameCameraMoveToWaypoint(WP_MISSION_START_LOCATION);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_83, 2.0f, NONE_ID);
    bsi->MissionObjectiveEnable(100, NONE_ID, NONE_ID, true, false);
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
}

void WallsRepaired(BattleScriptInterface* bsi)
{
    // Objective 100 is marked complete on every report, but the rest runs at most once and not at
    // all after the land bridge is cleared.
    bsi->MissionObjectiveMarkAsComplete(100, true);
    if (g_WallsRepaired || g_LandbridgeCleared)
        return;
    CheckWaveBonus(bsi);
    // Setting this flag keeps MissionWon from running the wave bonus check a second time.
    g_WallsBonusChecked = true;
    g_WallsRepaired = 1;
    // The citadel's report, unless the road through the brambles is open.
    if (g_BramblesOpened)
        return;
    // Clearing g_WavesRunning stops WaveUnitKilled from rearming the cycle timer and stops
    // WaveCycle and ChameleonWarParty from launching more.
    g_WavesRunning = 0;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    WallsReportCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

void FirstWave(BattleScriptInterface* bsi)
{
    LaunchInvasionWave(bsi);
    // Only slot 0's arrival within 18 of the target is registered, so that unit alone stands for
    // the first wave reaching the citadel.
    bsi->RegisterUnitNearWaypoint(g_WaveUnits[0], WP_INVADERS_TARGET, 18);
}

void WaveUnitKilled(BattleScriptInterface* bsi)
{
    ++g_WaveKills;
    // Waves 1 and 2 have three registered units, later waves five. Example: in wave 3 the fifth
    // kill equals waveSize and arms the 40-second cycle; a sixth kill would not rearm it.
    const unsigned int waveSize = g_WaveNumber > 2 ? 5 : 3;
    if (g_WaveKills == waveSize && g_WavesRunning)
        bsi->RegisterCountdownGameTimer(TIMER_WAVE_CYCLE, 40.0f, NONE_ID);
}

void WarPartyUnitKilled(BattleScriptInterface* bsi)
{
    // The cycle resumes only when none of the three graveyard war party units is alive.
    if (!AnyAlive(bsi, g_GraveyardWarParty, 3))
        bsi->RegisterCountdownGameTimer(TIMER_WAVE_CYCLE, 40.0f, NONE_ID);
}

void WaveCycle(BattleScriptInterface* bsi)
{
    // The cycle alternates: one expiry launches a wave and sets the rest phase, the next arms the
    // 60-second graveyard war party timer and clears it.
    if (g_WaveRestPhase) {
        bsi->RegisterCountdownGameTimer(TIMER_GRAVEYARD_WAR_PARTY, 60.0f, NONE_ID);
        g_WaveRestPhase = false;
        return;
    }
    if (g_WavesRunning)
        LaunchInvasionWave(bsi);
    g_WaveRestPhase = true;
}

void GraveyardWarParty(BattleScriptInterface* bsi)
{
    // While the graveyard building stands, three player-3 units spawn, the second and third join
    // the first's squad, and all three are registered for kill reports before they march.
    if (!g_GraveyardBuildingDown) {
        unsigned int* party = g_GraveyardWarParty;
        bsi->UnitCreate(226, 3, party[0], WP_GRAVEYARD_WARPARTY, true, true);
        bsi->UnitCreate(238, 3, party[1], WP_GRAVEYARD_WARPARTY, true, true);
        bsi->UnitAddToSquad(party[1], party[0]);
        bsi->UnitCreate(238, 3, party[2], WP_GRAVEYARD_WARPARTY, true, true);
        bsi->UnitAddToSquad(party[2], party[0]);
        for (unsigned int i = 0; i < 3; ++i)
            bsi->RegisterUnitKilled(party[i]);
        for (unsigned int i = 0; i < 3; ++i)
            bsi->UnitMoveWaypoint(party[i], WP_GRAVEYARD_WARPARTY_TARGET, true, false, false, false);
    }
    // The graveyard chain is told of the timer even when no war party was spawned.
    GraveyardStep(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, TIMER_GRAVEYARD_WAR_PARTY, 0);
}

void ChameleonWarParty(BattleScriptInterface* bsi)
{
    // The party counter rises before the units are created, so CHAMELEON_PARTY_LIMIT counts
    // launches, not survivors.
    if (!g_WavesRunning || g_ChameleonParties == CHAMELEON_PARTY_LIMIT)
        return;
    ++g_ChameleonParties;
    unsigned int leader = NONE_ID;
    bsi->UnitCreate(220, 3, leader, WP_CHAMELEON_WARPARTY, true, true);
    bsi->UnitMoveWaypoint(leader, WP_CHAMELEON_WARPARTY_TARGET, true, false, false, false);
    for (unsigned int i = 0; i < 2; ++i) {
        unsigned int member = NONE_ID;
        bsi->UnitCreate(245, 3, member, WP_CHAMELEON_WARPARTY, true, true);
        bsi->UnitMoveWaypoint(member, WP_CHAMELEON_WARPARTY_TARGET, true, false, false, false);
        bsi->UnitAddToSquad(member, leader);
    }
    // Each launch arms the next one 150 seconds later; the guard above ends the chain.
    bsi->RegisterCountdownGameTimer(TIMER_CHAMELEON_REARM, 150.0f, NONE_ID);
}

void CitadelTriggerReached(BattleScriptInterface* bsi)
{
    // A flag makes this one-shot, so later arrivals at the trigger do nothing.
    if (g_CitadelAmbushArmed)
        return;
    g_CitadelAmbushArmed = 1;
    bsi->UnitCreate(227, 7, g_CitadelPterodons[0], WP_CITADEL_PTERADON_1, false, true);
    bsi->UnitCreate(227, 7, g_CitadelPterodons[1], WP_CITADEL_PTERADON_2, false, true);
    bsi->MissionObjectiveEnable(46, NONE_ID, NONE_ID, true, false);
    bsi->RegisterCountdownGameTimer(TIMER_CITADEL_AMBUSH, 10.0f, NONE_ID);
}

void CitadelAmbush(BattleScriptInterface* bsi)
{
    // Two type 224 and three type 226 units spawn at the ambush point and patrol toward the first
    // pteradon's waypoint.
    for (unsigned int type : {224u, 224u, 226u, 226u, 226u}) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(type, 7, unit, WP_CITADEL_AMBUSH_1, false, true);
        bsi->UnitPatrolToWaypoint(unit, WP_CITADEL_PTERADON_1, true, false, true);
    }
}

void EnableEnemyAI(BattleScriptInterface* bsi)
{
    bsi->EnableAIManager(true);
    // Indexed by player number; the loop starts at 1, so row 0 is never read. Only players 1 and 3
    // get an AI player, and only player 1 expands.
    const struct {
        bool player, standard, expansion;
    } ai[8] = {{false, false, false}, {true, true, true},    {false, false, false}, {true, true, false},
               {false, false, false}, {false, false, false}, {false, false, false}, {false, false, false}};
    for (unsigned int p = 1; p <= 7; ++p) {
        bsi->EnableAIPlayer(p, ai[p].player);
        bsi->EnableStandardAIPlayer(p, ai[p].standard);
        bsi->EnableAIExpansion(p, ai[p].expansion);
        bsi->EnableAIGatherZerths(p, false);
        bsi->EnableAIGatherGold(p, false);
        bsi->EnableAIFighting(p, true);
        if (p == 1) {
            bsi->EnableAIRepairingBuildings(1, false);
            // Item pickup is switched off for all eight players, player 0 included, while handling
            // player 1.
            for (unsigned int q = 0; q <= 7; ++q)
                bsi->EnableAIPickingUpItems(q, false);
        } else if (p == 3) {
            bsi->AISetTimeRequiredBetweenWarPartyCreation(3, 1);
            bsi->AISetTimeRequiredBetweenWarPartyDeployment(3, 1);
        } else if (p == 5) {
            bsi->EnableAIJumpLinkUsage(5, true);
        }
    }
}

void MissionWon(BattleScriptInterface* bsi)
{
    // Guarded by g_BattleEnded so a second report, or one after a defeat, cannot end the battle
    // again.
    if (g_BattleEnded)
        return;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitHideAll(true, 0, false);
    EndingCinematic(bsi);
    // The duergar bonus needs all four of them dead.
    bool allDead = true;
    // allDead stays true only if no trapped duergar is alive; one survivor withholds bonus 158.
    for (unsigned int duergar : g_TrappedDuergar)
        allDead = allDead && !bsi->UnitIsUnitAlive(duergar);
    if (allDead)
        BonusObjective(bsi, 158);
    if (!g_WallsBonusChecked)
        CheckWaveBonus(bsi);
    if (!g_SpikeTrapSprung && g_AllGoldTaken)
        BonusObjective(bsi, 157);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    // The flag is set before EndGame, so any handler reached later returns early.
    g_BattleEnded = true;
    bsi->EndGame(true, BSE_PLAYER_NEAR_WAYPOINT);
}

void MissionLost(BattleScriptInterface* bsi)
{
    if (g_BattleEnded)
        return;
    // Unlike MissionWon there is no cinematic; the flag is set and the battle ends at once with
    // BSE_NO_EVENT as cause.
    g_BattleEnded = true;
    bsi->EndGame(false, BSE_NO_EVENT);
}
