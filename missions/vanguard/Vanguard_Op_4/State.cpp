// Vanguard_Op_4: the mission's variables, the exported Setup and Abort (Skip
// is the runtime's), the dialogue actors, the build list and the standing triggers.
#include "State.h"

// ---------------------------------------------------------------------------
// Variables (zero until Setup or Load fills them)

float g_SavedSoundLevels[4];
unsigned int g_ReservedWord1, g_ReservedWord2, g_ReservedWord3, g_ReservedWord4;
unsigned int g_ReservedId;
unsigned int g_Champion;
unsigned int g_NexusPlateOvergrown;
unsigned int g_CitadelGrid;
unsigned int g_LizardGrid;
unsigned int g_IntroHero1, g_IntroHero2, g_IntroHero3, g_IntroHero4;
unsigned int g_StartArtificer;
unsigned int g_CitadelLeader;
unsigned int g_WaveKills;
unsigned int g_WavesRunning;
unsigned int g_WaveNumber;
unsigned int g_WallsRepaired;
unsigned int g_LandbridgeCleared;
unsigned int g_LandbridgeKills;
unsigned int g_ZerthGolem;
unsigned int g_ZerthGolemPile;
bool g_FrogsFled;
bool g_GolemWoken;
unsigned int g_FrogArrivals;
bool g_FrogsSettled;
bool g_MageTalkClosed;
bool g_ShrineQuestGiven;
unsigned int g_BloodQueenStatue;
unsigned int g_BloodQueenLectern;
bool g_SpiesSeen;
unsigned int g_EyebeamTrap;
unsigned int g_DuergarStairsAbove, g_DuergarStairsBelow;
unsigned int g_ShrineSpirit;
unsigned int g_ShrineGuardKills;
// Kept as a word but used as a flag: it is set to 1 once and read as true.
unsigned int g_ShrineGuardsDefeated;
unsigned int g_ShrinePop;
unsigned int g_LizardOutpost;
bool g_OutpostDestroyed;
bool g_ShrineSpiritFreed;
unsigned int g_ShrineLightBeam;
// Counts the east cave-in zombies made so far, from 0 up to CAVEIN_ZOMBIE_COUNT; the saved block
// checks it against one past that limit.
unsigned int g_CaveinEastSpawned;
unsigned int g_FaerieRingNwVinesDest, g_FaerieRingNw, g_FaerieRingSwVines, g_FaerieRingSe;
unsigned int g_FallingPillar;
unsigned int g_BogToadsSpawned;
unsigned int g_CitadelAmbushArmed;
unsigned int g_TrialGuide;
unsigned int g_Trial2SunPatch;
unsigned int g_Trial2Kills;
unsigned int g_Trial3Ghost;
unsigned int g_Hydra;
unsigned int g_DuergarGuardKills;
bool g_DuergarFreed;
unsigned int g_DuergarTreasureLeft;
unsigned int g_DuergarBramblesBelow;
unsigned int g_PillarPieceDest;
unsigned int g_Monument;
unsigned int g_TowerPterodonKills;
unsigned int g_Wizard;
bool g_WizardQuestGiven;
unsigned int g_DialogueStreams[STREAM_COUNT];
unsigned int g_StartPaladins[2];
unsigned int g_StartRangers[2];
unsigned int g_ReserveUnitsA[4];
unsigned int g_CitadelReportUnits[4];
unsigned int g_ReserveUnitsB[2];
unsigned int g_WaveUnits[3];
unsigned int g_WaveEscorts[2];
unsigned int g_LandbridgeTurtles[2];
unsigned int g_LandbridgeArchers[2];
unsigned int g_LandbridgeLizardmen[2];
unsigned int g_GolemFrogs[3];
unsigned int g_GraveyardMists[4];
unsigned int g_GraveyardLights[4];
unsigned int g_AncientMages[3];
unsigned int g_BloodQueenRats[3];
unsigned int g_BloodQueenLamps[4];
unsigned int g_ShrineStriders[2];
unsigned int g_ShrinePriestesses[2];
unsigned int g_ReserveUnitsC[2];
unsigned int g_ShrineMists[5];
unsigned int g_CaveinEastZombies[CAVEIN_ZOMBIE_COUNT];
unsigned int g_BogToads[2];
unsigned int g_CitadelPterodons[2];
unsigned int g_ReserveUnitsD[3];
unsigned int g_AntechamberNewts[2];
unsigned int g_Trial2Undead[3];
unsigned int g_Trial2Mages[3];
unsigned int g_Trial2Vampires[7];
unsigned int g_DuergarGuardsA[2];
unsigned int g_DuergarGuardsB[4];
unsigned int g_TrappedDuergar[4];
unsigned int g_DuergarBrambles[BRAMBLE_COUNT];
unsigned int g_DuergarTreasure[TREASURE_COUNT];
unsigned int g_TowerSorcerers[2];
unsigned int g_TowerPterodons[4];
unsigned int g_PillarLever;
unsigned int g_SealGate;
unsigned int g_ShrineVaultDoor;
unsigned int g_TaintedWaterfall;
unsigned int g_CitadelBrambles;
unsigned int g_Trial3Gate;
unsigned int g_Trial2Braziers[6];
unsigned int g_PterodonStonePieces[2];
unsigned int g_ReserveUnitsE[2];
unsigned int g_Trial1ArcherKills;
unsigned int g_Trial1Archers[5];
unsigned int g_EndingHeroes[4];
// 0 means the forgotten spirit has not appeared yet; the dialogue trigger is armed on that 0, and
// ForgottenSpiritAppears tests it.
unsigned int g_ForgottenSpirit;
unsigned int g_Difficulty;
unsigned int g_CaveinWestZombies[CAVEIN_ZOMBIE_COUNT];
unsigned int g_GraveyardSkinks[2];
unsigned int g_GraveyardGenerator;
unsigned int g_GraveyardSkinkBuilding;
bool g_GraveyardBuildingDown;
unsigned int g_GraveyardLeadersLeft;
bool g_GraveyardCleansed;
unsigned int g_PiranhaTrap;
unsigned int g_FallingPillarTrap;
unsigned int g_Trial1Pillars[4];
unsigned int g_ShrineSkulks[2];
unsigned int g_TaintedBrambles[2];
unsigned int g_TrialLoopSounds[3];
unsigned int g_TrialFadeSounds[3];
bool g_WizardRewardGiven[3];
unsigned int g_FaerieVinesTainted[2];
// Slots 0 to 2 hold the front hydra sounds and 3 to 5 the distant ones.
unsigned int g_HydraSounds[6];
unsigned int g_CinematicSounds[4];
unsigned int g_MarshVines[MARSH_VINE_COUNT];
unsigned int g_WavesLaunched;
unsigned int g_ShrapnelTrapObjects[2];
unsigned int g_ShrapnelTraps[2];
bool g_WallsBonusChecked;
bool g_WaveRestPhase;
unsigned int g_GraveyardWarParty[3];
unsigned int g_BloodQueenGold[6];
// Counts the gold pieces taken; the sixth sets g_AllGoldTaken.
unsigned int g_GoldTaken;
bool g_AllGoldTaken;
bool g_SpikeTrapSprung;
unsigned int g_SpikeTraps[SPIKE_TRAP_COUNT];
unsigned int g_ChameleonParties;
bool g_VaultHintGiven;
bool g_WizardDone;
bool g_BramblesOpened;
unsigned int g_ZigguratStairsAbove, g_ZigguratStairsBelow;
bool g_DuergarQuestGiven;
bool g_TowerSpellCast;
unsigned int g_Trial2Ghost;
// Not part of the saved block; ForgetLastBattle resets it.
unsigned int g_BloodQueenLoopSound;
float g_MasterVolume;
// Both Setup and Load set this to false.
bool g_BattleEnded;
const float GOLEM_WATCH_RADIUS = 20.0f;

// Each WAYPOINT(name) line of Waypoints.inc becomes one unsigned int, and each
// WAYPOINT_GROUP(name, n) line an array of n. The macros are undefined right after, so no later
// include sees them. LookupWaypoints, run by Setup and Load, fills them.
#define WAYPOINT(name) unsigned int name;
#define WAYPOINT_GROUP(name, n) unsigned int name[n];
#include "Waypoints.inc"
#undef WAYPOINT
#undef WAYPOINT_GROUP

// ---------------------------------------------------------------------------

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    // Both Setup and Load call this, since actors are not in the saved block; subtitles and speech
    // are switched on before the sixteen actors load.
    bsi->DialogueEnableSubtitles();
    bsi->DialogueEnableSpeech();
    for (unsigned int actor : {20u, 11u, 19u, 14u, 13u, 39u, 51u, 30u, 29u, 124u, 104u, 105u, 106u, 57u, 82u, 139u})
        bsi->DialogueLoadActor(actor);
}

void SetupBuildList(BattleScriptInterface* bsi)
{
    // All lizard building and unit types are enabled, then the dark faction's buildings one by one
    // from the table, then all dark unit types.
    for (unsigned int type : LIZARD_BUILDING_TYPES)
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : LIZARD_UNIT_TYPES)
        bsi->EnableUnitType(type, true);
    // The dark faction: six of its buildings stay off.
    const struct {
        unsigned int type;
        bool enable;
    } dark[] = {{38, true},  {47, false}, {28, false}, {44, false}, {46, true},
                {31, false}, {45, true},  {41, false}, {48, false}, {34, true}};
    for (const auto& building : dark)
        bsi->EnableBuildingType(building.type, building.enable);
    for (unsigned int type : DARK_UNIT_TYPES)
        bsi->EnableUnitType(type, true);
}

void RegisterTriggers(BattleScriptInterface* bsi)
{
    // Only Setup calls this, after the waypoint and object look-ups; Load does not call it.
    bsi->RegisterPlayerNearWaypoint(0, WP_LANDBRIDGE_TRIGGER, 20);
    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTH_GOLEM, 20);
    // The golem waypoint is armed twice, at 20 and at 15, so approaching it fires two triggers at
    // different distances.
    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTH_GOLEM, 15);
    bsi->RegisterBuildingDestroyed(g_GraveyardSkinkBuilding);
    bsi->RegisterPlayerNearWaypoint(0, WP_GRAVEYARD_TRIGGER, 25);
    bsi->RegisterPlayerNearWaypoint(0, WP_BLOODQUEEN_ENTRANCE, 5);
    bsi->RegisterObjectContextAction(g_BloodQueenLectern, 44);
    bsi->RegisterPlayerNearWaypoint(0, WP_DWARVEN_SHRINE_TRAP, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_DWARVEN_SHRINE_ENTRANCE, 3);
    bsi->RegisterPlayerNearWaypoint(0, WP_DWARVEN_SHRINE_INVESTIGATED, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_CAVEIN_EAST, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_CAVEIN_WEST, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_CRACKED_PILLAR, 8);
    bsi->RegisterPlayerNearWaypoint(0, WP_GELATINOUS_CUBE_SPAWN, 20);
    // Six kill triggers, one for each landbridge archer, lizardman and turtle.
    bsi->RegisterUnitKilled(g_LandbridgeArchers[0]);
    bsi->RegisterUnitKilled(g_LandbridgeArchers[1]);
    bsi->RegisterUnitKilled(g_LandbridgeLizardmen[0]);
    bsi->RegisterUnitKilled(g_LandbridgeLizardmen[1]);
    bsi->RegisterUnitKilled(g_LandbridgeTurtles[0]);
    bsi->RegisterUnitKilled(g_LandbridgeTurtles[1]);
    bsi->RegisterPlayerNearWaypoint(0, WP_BOG_TRIGGER, 20);
    bsi->RegisterPlayerNearWaypoint(0, WP_CITADEL_TRIGGER_1, 30);
    bsi->RegisterPlayerNearWaypoint(0, WP_CITADEL_TRIGGER_2, 30);
    bsi->RegisterPlayerNearWaypoint(0, WP_CITADEL_TRIGGER_3, 30);
    bsi->RegisterPlayerNearWaypoint(0, WP_TEST2_DAIS, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_TEST3_TRIGGER, 8);
    bsi->RegisterPlayerNearWaypoint(0, WP_TEST3_HYDRA_TRIGGER, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_SEAL_OF_LIGHT, 10);
    bsi->RegisterBuildingDestroyed(g_LizardOutpost);
    bsi->RegisterPlayerNearWaypoint(0, WP_TRAPPED_DUERGAR, 25);
    bsi->RegisterPlayerNearWaypoint(0, WP_DARROC_MONUMENT, 10);
    bsi->RegisterObjectContextAction(g_Monument, 46);
    TowerSetup(bsi);
    bsi->RegisterPlayerNearWaypoint(0, WP_FORGOTTEN_SPIRITS_1, 15);
    // The spirit does not exist yet: the talk is armed on the stored 0.
    bsi->RegisterDialogueWithNPC(g_ForgottenSpirit);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPY_EAST, 20);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPY_WEST, 20);
    Trial1Setup(bsi);
    bsi->RegisterPlayerNearWaypoint(0, WP_FALLING_PILLAR, 10);
    // ShrineGuardSetup creates the six shrine guards and arms their kill triggers in this same
    // pass.
    ShrineGuardSetup(bsi);
    bsi->RegisterTownGridDestroyed(g_LizardGrid);
    // Standing timers: the chameleon war party at 120 seconds and the enemy AI at 300.
    bsi->RegisterCountdownGameTimer(TIMER_CHAMELEON_WAR_PARTY, 120.0f, NONE_ID);
    bsi->RegisterUnitKilled(g_Hydra);
    bsi->RegisterTrapActivation(g_ShrapnelTraps[0]);
    bsi->RegisterTrapActivation(g_ShrapnelTraps[1]);
    bsi->RegisterObjectDestroyed(g_CitadelBrambles);
    bsi->RegisterPlayerNearWaypoint(0, WP_ANTECHAMBER_NEWT_1_TARGET, 5);
    bsi->RegisterPlayerNearWaypoint(0, WP_TRAPPED_DUERGAR_REWARD, 15);
    bsi->RegisterCountdownGameTimer(TIMER_ENEMY_AI, 300.0f, NONE_ID);
}

namespace {

template <class T, unsigned int N>
void Clear(T (&table)[N])
{
    // Value-initialising sets each slot to 0, 0.0f or false as its type needs; N comes from the
    // array, so the whole table is cleared.
    for (T& slot : table)
        slot = T();
}

// A battle in the plug-in already loaded starts where a freshly loaded one
// does: what the last battle left in the fields that Setup's look-ups do
// not give a value (the units, streams and sounds made in play, the kept
// sound levels, the blood queen's loop, the wave's kill count, the settled
// frogs, the east cave-in's count) goes back to 0.
void ForgetLastBattle()
{
    Clear(g_DialogueStreams);
    Clear(g_SavedSoundLevels);
    Clear(g_CinematicSounds);
    Clear(g_HydraSounds);
    Clear(g_TrialLoopSounds);
    Clear(g_TrialFadeSounds);
    Clear(g_StartPaladins);
    Clear(g_StartRangers);
    Clear(g_EndingHeroes);
    Clear(g_CitadelReportUnits);
    Clear(g_CitadelPterodons);
    Clear(g_WaveUnits);
    Clear(g_WaveEscorts);
    Clear(g_GraveyardWarParty);
    Clear(g_GraveyardSkinks);
    Clear(g_GraveyardLights);
    Clear(g_CaveinEastZombies);
    Clear(g_CaveinWestZombies);
    Clear(g_BogToads);
    Clear(g_SpikeTraps);
    Clear(g_Trial1Archers);
    Clear(g_Trial2Undead);
    Clear(g_Trial2Mages);
    Clear(g_Trial2Vampires);
    Clear(g_ReserveUnitsA);
    Clear(g_ReserveUnitsB);
    Clear(g_ReserveUnitsC);
    Clear(g_ReserveUnitsD);
    Clear(g_ReserveUnitsE);
    // Unit ids that Setup's look-ups do not fill go back to 0, among them g_ForgottenSpirit, whose
    // 0 means the spirit has not yet appeared.
    g_Champion = g_IntroHero1 = g_IntroHero2 = g_IntroHero3 = g_IntroHero4 = g_StartArtificer = 0;
    g_CitadelLeader = g_TrialGuide = g_Trial3Ghost = g_Wizard = g_ZerthGolem = g_ShrineSpirit = 0;
    g_ForgottenSpirit = g_GraveyardGenerator = 0;
    g_BloodQueenLoopSound = 0;
    g_ReservedId = g_ReservedWord1 = g_ReservedWord2 = g_ReservedWord4 = 0;
    g_WaveKills = 0;
    // The east cave-in count restarts at 0, so CaveinEastZombie begins again from slot 0.
    g_CaveinEastSpawned = 0;
    g_FrogsSettled = false;
}

} // namespace

extern "C" void Setup(BattleScriptInterface* bsi)
{
    g_BattleEnded = false;
    // ForgetLastBattle runs before the look-ups, so whatever they fill takes the place of the
    // reset.
    ForgetLastBattle();
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_4);
    bsi->EnableCheckForEndGame(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // Difficulty is read before the starting resources below, which depend on it.
    g_Difficulty = bsi->GetDifficultyLevel();
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    BuildDialogueStreams(bsi);
    SetupBuildList(bsi);
    bsi->DisableSky();
    // Easy gives player 0 1200 of each resource; any other level gives 800.
    const float resources = g_Difficulty == DIFFICULTY_EASY ? 1200.0f : 800.0f;
    bsi->ResourceSetZerths(0, resources);
    bsi->ResourceSetSecondaryResource(0, resources);
    // TIMER_MISSION_START fires 0.1 seconds on.
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);
    // Each alliance is set in both directions: 7 with 4, 7 with 3, and 1 with 3.
    const unsigned int alliances[][2] = {{7, 4}, {4, 7}, {7, 3}, {3, 7}, {1, 3}, {3, 1}};
    for (const auto& pair : alliances)
        bsi->SetAllianceOn(pair[0], pair[1]);
    // Player 3 gets twelve techniques.
    for (unsigned int technique : {484u, 200u, 201u, 627u, 628u, 629u, 388u, 224u, 225u, 667u, 668u, 669u})
        bsi->PlayerAddTechnique(3, technique);
    // Roadblocks 0, 1, 2, 3, 4 and 7 start closed. The shrine quest opens 4, the vault opens 0,
    // and the bramble road or the destroyed brambles open 1.
    for (unsigned int roadblock : {0u, 1u, 2u, 3u, 7u, 4u})
        bsi->SetRoadblockPassability(roadblock, false);
    bsi->EnableAIManager(false);
    // Players 1, 3 and 7 share one name entry, 5 and 6 another, and 2 a third.
    const unsigned int names[][2] = {{1, 3943}, {2, 3944}, {3, 3943}, {5, 3942}, {6, 3942}, {7, 3943}};
    for (const auto& name : names)
        bsi->PlayerSetNameByTextEntry(name[0], name[1]);
}

extern "C" void Abort(BattleScriptInterface*)
{
    // Nothing at all: saving and damage are left as they are.
}
