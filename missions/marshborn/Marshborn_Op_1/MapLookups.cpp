// Marshborn_Op_1: Setup, and the look-ups it shares with Load.
#include <cstring>

#include "Platform.h"
#include "State.h"

namespace {

unsigned int Object(BattleScriptInterface* bsi, const char* name)
{
    // Returns NONE_ID unless GetObjectID writes an id.
    unsigned int id = NONE_ID;
    bsi->GetObjectID(Name(name), id);
    return id;
}

unsigned int LookUp(BattleScriptInterface* bsi, const char* name)
{
    // Returns NONE_ID unless GetMapWaypointID writes an id.
    unsigned int id = NONE_ID;
    bsi->GetMapWaypointID(Name(name), id);
    return id;
}

// The ten patrol routes of the maze: their lengths, then the spawn entries,
// then the further points in route order.
void LookupMinotaurRoutes(BattleScriptInterface* bsi)
{
    // Each length counts the spawn plus the further points, at most 4, since a row of points holds
    // 3. Routes 9 and 10 have length 1, only a spawn, and share route 8's spawn name.
    static const unsigned int lengths[MAZE_MINOTAUR_COUNT] = {4, 2, 2, 4, 2, 2, 2, 2, 1, 1};
    static const char* const spawns[MAZE_MINOTAUR_COUNT] = {
        "WP_MAZE_MINOTAUR_1_SPAWN", "WP_MAZE_MINOTAUR_2_SPAWN", "WP_MAZE_MINOTAUR_3_SPAWN", "WP_MAZE_MINOTAUR_4_SPAWN",
        "WP_MAZE_MINOTAUR_5_SPAWN", "WP_MAZE_MINOTAUR_6_SPAWN", "WP_MAZE_MINOTAUR_7_SPAWN", "WP_MAZE_MINOTAUR_8_SPAWN",
        "WP_MAZE_MINOTAUR_8_SPAWN", "WP_MAZE_MINOTAUR_8_SPAWN",
    };
    static const char* const points[MAZE_MINOTAUR_COUNT][3] = {
        {"WP_MAZE_MINOTAUR_1_TARGET_1", "WP_MAZE_MINOTAUR_1_TARGET_2", "WP_MAZE_MINOTAUR_1_TARGET_2"},
        {"WP_MAZE_MINOTAUR_2_TARGET_1", nullptr, nullptr},
        {"WP_MAZE_MINOTAUR_3_TARGET_1", nullptr, nullptr},
        {"WP_MAZE_MINOTAUR_4_TARGET_1", "WP_MAZE_MINOTAUR_4_TARGET_2", "WP_MAZE_MINOTAUR_4_TARGET_2"},
        {"WP_MAZE_MINOTAUR_5_TARGET_1", nullptr, nullptr},
        {"WP_MAZE_MINOTAUR_6_TARGET_1", nullptr, nullptr},
        {"WP_MAZE_MINOTAUR_7_TARGET_1", nullptr, nullptr},
        {"WP_MAZE_MINOTAUR_8_TARGET_1", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (unsigned int i = 0; i < MAZE_MINOTAUR_COUNT; ++i) {
        MinotaurRoutes[i].length = lengths[i];
        MinotaurRoutes[i].unused = 0;
    }
    // points[0] of every route is its spawn waypoint.
    for (unsigned int i = 0; i < MAZE_MINOTAUR_COUNT; ++i)
        MinotaurRoutes[i].points[0] = LookUp(bsi, spawns[i]);
    // Route i fills points[1] up to points[length − 1] from points[i][0] onward. For example,
    // route 1 with length 4 gets TARGET_1, TARGET_2, TARGET_2. A length of 1 reads no names, so
    // the null rows are never looked up.
    for (unsigned int i = 0; i < MAZE_MINOTAUR_COUNT; ++i) {
        for (unsigned int p = 0; p + 1 < MinotaurRoutes[i].length; ++p) {
            const unsigned int id = LookUp(bsi, points[i][p]);
            MinotaurRoutes[i].points[p + 1] = id;
            // Each looked-up id is also stored in every WaypointIDs slot with the same name; this
            // is how the slots that LookupWaypoints skips get filled.
            for (unsigned int w = 0; w < WAYPOINT_COUNT; ++w)
                if (std::strcmp(WaypointNames[w], points[i][p]) == 0)
                    WaypointIDs[w] = id;
        }
    }
}

// The spawn points of the side areas and their drops.
void OverrideSpawnPoints(BattleScriptInterface* bsi)
{
    // A NONE_ID result leaves both spawn points' parameters as they are, while their drops are set
    // on every difficulty.
    const unsigned int set = ByDifficulty(State.Difficulty, 455u, 456u, 457u, NONE_ID);
    if (set != NONE_ID) {
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name("Spawn Point 13700"), set);
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name("Spawn Point 13701"), set);
    }
    bsi->UnitSpawnOverrideSpawnPointUnitObjectDrop(Name("Spawn Point 13700"), 75);
    bsi->UnitSpawnOverrideSpawnPointUnitObjectDrop(Name("Spawn Point 13701"), 37);
}

} // namespace

void LookupWaypoints(BattleScriptInterface* bsi)
{
    // Slots from the first target of route 1 to the target of route 8 are skipped in the main
    // pass. LookupMinotaurRoutes fills them, and it runs once, when the loop reaches
    // WP_MAZE_ROGUE.
    const unsigned int firstRoutePoint = WaypointSlot("WP_MAZE_MINOTAUR_1_TARGET_1");
    const unsigned int lastRoutePoint = WaypointSlot("WP_MAZE_MINOTAUR_8_TARGET_1");
    for (unsigned int w = 0; w < WAYPOINT_COUNT; ++w) {
        if (w >= firstRoutePoint && w <= lastRoutePoint)
            continue; // looked up with the routes
        WaypointIDs[w] = LookUp(bsi, WaypointNames[w]);
        if (w == WaypointSlot("WP_MAZE_ROGUE"))
            LookupMinotaurRoutes(bsi);
        else if (w == WaypointSlot("WP_GATE_STEELFORGED_3"))
            WaypointIDs[w] = LookUp(bsi, WaypointNames[w]);
    }
}

void LookupObjects(BattleScriptInterface* bsi)
{
    // ChampionID is cleared so that CreateChampion's first call has no old unit to kill and
    // delete.
    State.ChampionID = NONE_ID;
    bsi->CameraSetFogDistances(100, 1000);

    static const char* const torches[4] = {"DARROC_TIKI_TORCH_1", "DARROC_TIKI_TORCH_2", "DARROC_TIKI_TORCH_3",
                                           "DARROC_TIKI_TORCH_4"};
    for (unsigned int i = 0; i < 4; ++i)
        State.TikiTorches[i] = Object(bsi, torches[i]);

    // If MISSION_TYPE_VANGUARD_OP_1 has been completed, the five teaching flags start set and
    // GiveOnce skips those lessons. The zerth flag starts set either way.
    State.HintsAlreadyTaught = bsi->HasMissionBeenCompleted(MISSION_TYPE_VANGUARD_OP_1) ? 1 : 0;
    const unsigned char taught = State.HintsAlreadyTaught;
    State.SelectHintDone = taught;
    State.MoveHintDone = taught;
    State.PickupHintDone = taught;
    State.TrainHintDone = taught;
    State.CombatHintDone = taught;
    State.ZerthHintDone = 1;
    State.FeudAmbushSprung = 0;
    State.FeudAmbusher1Dead = 0;
    State.FeudAmbusher2Dead = 0;
    State.FeudBackupSent = 0;
    for (unsigned int& content : State.FeudBasketContents)
        content = NONE_ID;
    State.BridgeRangersKilled = 0;

    State.ExpansionGrid = Object(bsi, "EXPANSION_GRID");
    State.TombCleared = 0;

    State.Drawbridge = Object(bsi, "DRAWBRIDGE");
    State.DrawbridgeLever = Object(bsi, "DRAWBRIDGE_LEVER");
    ResetDrawbridge(bsi);

    State.DrawbridgeHintDone = 0;
    State.DrawbridgeRaised = 0;
    for (unsigned char& dead : State.SkinkRogueDead)
        dead = 0;
    State.CaptivesSettled = 0;

    State.TombInscription = Object(bsi, "MUMMY_TOMB_INSCRIPTION");
    State.TombSarcophagus = Object(bsi, "MUMMY_TOMB_SARCOPHAGUS");
    State.InscriptionHintDone = 0;
    State.InscriptionRead = 0;
    State.ShamanMet = 0;

    State.ShrineObject = Object(bsi, "POP_SHRINE_OF_DARROC");
    State.CryptSpawnCount = 0;

    State.Crypt = Object(bsi, "POP_CRYPT");
    State.CryptPlate = Object(bsi, "POP_CRYPT_PLATE");
    State.MazeAlarmRaised = 0;
    State.MinotaursKilled = 0;

    static const char* const shelves[SHELF_COUNT] = {"WP_UNHOLY_POTION_SHELF_1", "WP_UNHOLY_POTION_SHELF_2",
                                                     "WP_UNHOLY_POTION_SHELF_3", "WP_UNHOLY_POTION_SHELF_4"};
    for (unsigned int i = 0; i < SHELF_COUNT; ++i)
        State.PotionShelves[i] = Object(bsi, shelves[i]);
    State.UnholyDevice = Object(bsi, "UNHOLY_DEVICE");
    static const char* const pits[3] = {"PRISON_PIT_1", "PRISON_PIT_2", "PRISON_PIT_3"};
    for (unsigned int i = 0; i < 3; ++i)
        State.PrisonPits[i] = Object(bsi, pits[i]);

    State.BurialGrounds[0] = Object(bsi, "GRAVEYARD_BURIAL_GROUNDS_1");
    State.BurialGrounds[1] = Object(bsi, "GRAVEYARD_BURIAL_GROUNDS_2");
    // Both burial grounds are handed to player 1.
    for (unsigned int ground : State.BurialGrounds)
        bsi->BuildingChangePlayer(ground, 1);
    State.TombObjectiveDone = 0;

    State.GateObject = Object(bsi, "GATE_DEFENDING_THE_GATES");

    // EnemyLevel is one of 1, 2 or 3 chosen by difficulty, or keeps its value when ByDifficulty
    // takes the fallback. Setup reads Difficulty before calling this, and the gate defenders,
    // assault rogues and pit rogues use the result.
    State.EnemyLevel = ByDifficulty(State.Difficulty, 1u, 2u, 3u, State.EnemyLevel);

    const unsigned int chest = Object(bsi, "ROGUE_OPEN_CHEST");
    bsi->ObjectPlayAnimation(chest, 0, NONE_ID, false);

    State.HardZombiesSpawned = 0;
}

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    // Actors are loaded before any dialogue: 10, 51, 36, 44, 1 and 34 speak in the opening
    // cinematic, and 38 speaks in the graveyard monologue.
    static const unsigned int actors[] = {25, 42, 34, 44, 1, 51, 10, 113, 114, 6, 158, 39, 38, 148, 36};
    for (unsigned int actor : actors)
        bsi->DialogueLoadActor(actor);
}

void RegisterTriggers(BattleScriptInterface* bsi)
{
    // The feud trigger is armed, and its two player 1 brothers of type 224 are created facing each
    // other.
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_LIZARDMAN_FUED_TRIGGER"), 10);
    bsi->UnitCreate(224, 1, State.FeudBrother1, WAYPOINT("WP_LIZARDMAN_FUED_BROTHER_1"), false, true);
    bsi->UnitCreate(224, 1, State.FeudBrother2, WAYPOINT("WP_LIZARDMAN_FUED_BROTHER_2"), false, true);
    bsi->UnitFaceUnit(State.FeudBrother1, State.FeudBrother2, false, false);
    bsi->UnitFaceUnit(State.FeudBrother2, State.FeudBrother1, false, false);
}

void SetupBuildList(BattleScriptInterface* bsi)
{
    // Human building types marked true are enabled and the rest disabled. Setup later enables 49
    // and 43, the two types PlaceExpansionGrid builds.
    static const struct {
        unsigned int type;
        bool enable;
    } humanBuildings[] = {{30, false}, {0, false},  {10, false}, {13, true}, {2, true},
                          {6, false},  {8, false},  {1, true},   {3, true},  {33, false}};
    for (const auto& building : humanBuildings)
        bsi->EnableBuildingType(building.type, building.enable);
    for (unsigned int type : {148u, 149u, 141u, 150u, 147u, 145u, 144u, 146u, 143u, 142u})
        bsi->EnableUnitType(type, true);
    for (unsigned int type : {38u, 47u, 28u, 44u, 46u, 31u, 45u, 41u, 48u, 34u})
        bsi->EnableBuildingType(type, false);
    for (unsigned int type : {206u, 205u, 208u, 209u, 204u, 272u, 207u, 203u, 201u, 202u})
        bsi->EnableUnitType(type, true);
}

void SetupSpawnPointOverrides(BattleScriptInterface* bsi)
{
    bsi->UnitSpawnOverrideSpawnPointUnitObjectDrop(Name("Spawn Point 11347"), 125);
    // A NONE_ID set leaves spawn point 11347's parameters unchanged; its drop is set on every
    // difficulty.
    const unsigned int set = ByDifficulty(State.Difficulty, 24u, NONE_ID, 10u, NONE_ID);
    if (set != NONE_ID)
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name("Spawn Point 11347"), set);
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    // A battle starts from the record a freshly loaded plug-in holds, also
    // when the game keeps the plug-in loaded from one battle to the next:
    // nothing met, counted or made in the last battle reaches this one.
    State = MissionState{};
    // BattleEnded is reset and the end-game check is turned off while the battle is built; the
    // screen starts faded.
    BattleEnded = false;
    bsi->EnableCheckForEndGame(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    // Difficulty is read before LookupObjects and before every setup call that chooses by it.
    State.Difficulty = bsi->GetDifficultyLevel();
    // Seeding from the tick count gives the skeleton facings a fresh draw each battle.
    MissionRandom.Seed(platform::GetTickCount());

    bsi->ZerthFallSetZerthResourceLevel(0);

    LoadDialogueActors(bsi);
    // Waypoints are looked up before anything uses WAYPOINT. LookupObjects must come before the
    // area setups, which use the shelves, the device, the gate object and EnemyLevel.
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    RegisterTriggers(bsi);

    State.DrawbridgeRaised = 0;
    SetupBuildList(bsi);

    // The area setups run after all look-ups. The triggers armed right after them start the
    // drawbridge, graveyard and gate paths.
    SetupGate(bsi);
    SetupFeudBaskets(bsi);
    SetupFortifiedBridge(bsi);
    SetupDrawbridge(bsi);
    SetupSkinkTrouble(bsi);
    SetupMummyTomb(bsi);
    SetupShrine(bsi);
    SetupCrypt(bsi);
    SetupMaze(bsi);
    SetupSpawnPointOverrides(bsi);
    SetupUnholyGolem(bsi);
    SetupPrisonPit(bsi);
    ArmDrawbridgeLever(bsi);
    ArmGraveyardTrigger(bsi);
    ArmGateTrigger(bsi);

    BuildDialogueStreams(bsi);

    bsi->EnableBuildingType(49, true);
    bsi->EnableBuildingType(43, true);
    for (unsigned int type : {42u, 17u, 32u, 4u, 9u, 11u, 40u, 16u, 39u, 7u})
        bsi->EnableBuildingType(type, false);

    bsi->ResourceSetZerths(0, 200);
    bsi->ResourceSetSecondaryResource(0, 200);

    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_1);
    // This countdown is registered after all the setup above and fires a tenth of a second later.
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);

    bsi->SetRoadblockPassability(5, false);
    bsi->ShareLOS(0, 1, false);
    bsi->EnableStandardAIForAllPlayers(false);
    for (unsigned int player : {0u, 1u, 2u, 6u})
        bsi->EnableAIJumpLinkUsage(player, true);

    OverrideSpawnPoints(bsi);

    // Players 1, 3 and 4 share one name entry, and players 2 and 6 share another.
    for (unsigned int player : {1u, 3u, 4u})
        bsi->PlayerSetNameByTextEntry(player, 3943);
    for (unsigned int player : {2u, 6u})
        bsi->PlayerSetNameByTextEntry(player, 3942);
}
