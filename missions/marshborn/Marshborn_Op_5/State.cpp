// Marshborn_Op_5: the state record, the unsaved variables, Setup and the
// map look-ups, the first triggers and the enemy's AI.
#include "Platform.h"
#include "SecondCampaignHelpers.h"
#include "State.h"

// The only state Save writes. Everything else at file scope below is rebuilt on load.
MissionState S;

// Read from the interface in both Setup and Load; ByDifficulty and the easy-only minion override
// depend on it.
unsigned int Difficulty = 0;
float SoundLevels[4] = {};
// KeptSound works on SoundLevels; ForgetUnsavedState zeroes the array and calls Forget on the
// wrapper.
KeptSoundLevels KeptSound(SoundLevels);
// Not saved; Load finds the altar again by name.
unsigned int AltarObject = 0;
// Minion count and slots are not saved, so after a load both are zero until the next summon
// refills them.
unsigned int PortalSpawnCount = 0;
unsigned int PortalSpawnUnits[MINION_SLOTS] = {};
unsigned int CaptorUnits[CAPTIVE_GROUPS] = {};
bool MonologuePlaying = false;
// Seconds between a portal hit, or a resumed fresh wave, and the next wave or the summoner.
float PortalWaveDelay = 1.0f;
// Seeded only in Setup from the tick count; it drives wave kinds, guard posts and the minion spawn
// points.
L_Random MissionRandom;
bool BattleEnded = false;

// These aliases are filled in LookupWaypoints from waypoint ids already looked up there.
unsigned int NomadTriggerWaypoint = 0;
unsigned int PassTriggerWaypoint = 0;
unsigned int MantisTriggerWaypoint = 0;
unsigned int PortalQuestWaypoint = 0;

// Defines one unsigned variable, starting at zero, for each entry of the three waypoint lists.
#define MARSHBORN_OP_5_DEFINE_WAYPOINT(var, name) unsigned int var = 0;
MARSHBORN_OP_5_WAYPOINTS_FIRST(MARSHBORN_OP_5_DEFINE_WAYPOINT)
MARSHBORN_OP_5_WAYPOINTS_SECOND(MARSHBORN_OP_5_DEFINE_WAYPOINT)
MARSHBORN_OP_5_WAYPOINTS_THIRD(MARSHBORN_OP_5_DEFINE_WAYPOINT)
#undef MARSHBORN_OP_5_DEFINE_WAYPOINT

// The summoner's minions appear around the mission's summoner, drawn from
// the mission's generator.
unsigned int SummonerMinionSpawnUnit()
{
    return S.SummonerUnit;
}

L_Random& SummonerMinionSpawnRandom()
{
    return MissionRandom;
}

// Each alias copies a waypoint id, so it sits after the list that looks that waypoint up. Load
// calls this too, because waypoint ids are not saved.
void LookupWaypoints(BattleScriptInterface* bsi)
{
#define MARSHBORN_OP_5_LOOKUP_WAYPOINT(var, name) bsi->GetMapWaypointID(Name(name), var);
    MARSHBORN_OP_5_WAYPOINTS_FIRST(MARSHBORN_OP_5_LOOKUP_WAYPOINT)
    NomadTriggerWaypoint = WP_NOMAD_1;
    PassTriggerWaypoint = WP_PASS_MINO_1;
    MantisTriggerWaypoint = WP_THRIKREEN_1;
    MARSHBORN_OP_5_WAYPOINTS_SECOND(MARSHBORN_OP_5_LOOKUP_WAYPOINT)
    PortalQuestWaypoint = WP_YUAN_TI_1;
    MARSHBORN_OP_5_WAYPOINTS_THIRD(MARSHBORN_OP_5_LOOKUP_WAYPOINT)
#undef MARSHBORN_OP_5_LOOKUP_WAYPOINT
}

namespace {

// Wraps GetObjectID for call sites that want the id as a return value.
unsigned int Object(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = 0;
    bsi->GetObjectID(Name(name), id);
    return id;
}

// Places twelve player-8 minotaurs. Index i pairs a table row with its spot and its target, and
// the target is used as a facing point or a patrol goal according to the row.
void PlaceUnderworldMinotaurs(BattleScriptInterface* bsi)
{
    enum Order { FACE, PATROL };
    struct Minotaur {
        unsigned int type;
        unsigned int drop; // 0: none
        Order order;
    };
    static const Minotaur minotaurs[UW_MINOTAUR_COUNT] = {
        {7, 0, FACE},   {7, 0, PATROL}, {7, 0, FACE},    {250, 43, FACE}, {7, 0, PATROL}, {250, 88, FACE},
        {7, 0, FACE},   {250, 50, FACE}, {7, 0, FACE},   {7, 0, PATROL},  {7, 0, FACE},   {7, 0, PATROL},
    };
    const unsigned int spots[UW_MINOTAUR_COUNT] = {WP_UW_MINO_1, WP_UW_MINO_2, WP_UW_MINO_3,  WP_UW_MINO_4,
                                                   WP_UW_MINO_5, WP_UW_MINO_6, WP_UW_MINO_7,  WP_UW_MINO_8,
                                                   WP_UW_MINO_9, WP_UW_MINO_10, WP_UW_MINO_11, WP_UW_MINO_12};
    const unsigned int targets[UW_MINOTAUR_COUNT] = {
        WP_UW_MINO_1_FACE, WP_UW_MINO_2_PATROL,  WP_UW_MINO_3_FACE,  WP_UW_MINO_4_FACE,
        WP_UW_MINO_5_PATROL, WP_UW_MINO_6_FACE,  WP_UW_MINO_7_FACE,  WP_UW_MINO_8_FACE,
        WP_UW_MINO_9_FACE, WP_UW_MINO_10_PATROL, WP_UW_MINO_11_FACE, WP_UW_MINO_12_PATROL};
    for (unsigned int i = 0; i < UW_MINOTAUR_COUNT; ++i) {
        const Minotaur& m = minotaurs[i];
        unsigned int& unit = S.UnderworldMinotaurs[i];
        bsi->UnitCreateAtExactWaypointLocation(m.type, 8, unit, spots[i], true, true);
        if (m.drop != 0)
            bsi->UnitSetObjectDrop(unit, m.drop);
        if (m.order == FACE)
            bsi->UnitFaceWaypoint(unit, targets[i], false, false);
        else
            bsi->UnitPatrolToWaypoint(unit, targets[i], false, false, false);
    }
    // Every minotaur first gets the 162/434/171 triple.
    for (unsigned int unit : S.UnderworldMinotaurs)
        Override(bsi, unit, 162, 434, 171);
    // Indices 3, 5 and 7 are the three type-250 minotaurs with drops. They are given their own
    // triple after the general one.
    for (unsigned int i : {3u, 5u, 7u})
        Override(bsi, S.UnderworldMinotaurs[i], 479, 480, 481);
}

// Places two player-7 golems at their waypoints, facing one shared point and set non-interactable.
void PlaceGolems(BattleScriptInterface* bsi)
{
    const unsigned int spots[2] = {WP_ZERTH_GOLEM_01, WP_ZERTH_GOLEM_02};
    for (unsigned int i = 0; i < 2; ++i) {
        unsigned int& golem = S.GolemUnits[i];
        bsi->UnitCreate(22, 7, golem, spots[i], false, true);
        bsi->UnitPlayAnimation(golem, 83, NONE_ID, false);
        bsi->UnitFaceWaypoint(golem, WP_ZERTH_GOLEM_FACE, false, false);
        bsi->UnitSetNonInteractable(golem, true);
    }
    for (unsigned int golem : S.GolemUnits)
        Override(bsi, golem, 161, 435, 170);
}

// Gives each named spawn point a parameter set by difficulty. Rows A, B and C are the triples of
// unit types 59, 62 and 58 used in Portal.cpp.
void SetSpawnOverrides(BattleScriptInterface* bsi)
{
    struct Row {
        unsigned int easy, normal, hard;
    };
    static const Row A = {176, 433, 177}, B = {174, 432, 175}, C = {172, 431, 173}, D = {159, 428, 168},
                     E = {527, 528, 529};
    struct Point {
        const char* name;
        const Row* row;
    };
    static const Point points[] = {
        {"Spawn Point 4727", &A}, {"Spawn Point 4728", &B}, {"Spawn Point 4729", &C}, {"Spawn Point 4730", &A},
        {"Spawn Point 4731", &A}, {"Spawn Point 4732", &A}, {"Spawn Point 4733", &A}, {"Spawn Point 4734", &C},
        {"Spawn Point 4735", &B}, {"Spawn Point 5309", &C}, {"Spawn Point 5310", &C}, {"Spawn Point 5311", &A},
        {"Spawn Point 5312", &A}, {"Spawn Point 5313", &D}, {"Spawn Point 5314", &A}, {"Spawn Point 5315", &D},
        {"Spawn Point 5316", &A}, {"Spawn Point 5317", &C}, {"Spawn Point 5318", &C}, {"Spawn Point 7067", &C},
        {"Spawn Point 7066", &C}, {"Spawn Point 7075", &D}, {"Spawn Point 7077", &D}, {"Spawn Point 7076", &A},
        {"Spawn Point 7081", &A}, {"Spawn Point 7079", &A}, {"Spawn Point 7080", &A}, {"Spawn Point 7087", &E},
        {"Spawn Point 7088", &E},
    };
    for (const Point& p : points) {
        const unsigned int set = ByDifficulty(Difficulty, p.row->easy, p.row->normal, p.row->hard, NONE_ID);
        // Difficulty is the same for every row and no row holds NONE_ID, so one miss means every
        // row would miss. Returning early therefore skips nothing.
        if (set == NONE_ID)
            return; // no override for a level none of the rows names
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(p.name), set);
    }
}

} // namespace

// Used only by Setup. It needs the waypoints looked up and Difficulty set first, since the
// minotaur, golem and zombie-lord placements use both.
void LookupObjects(BattleScriptInterface* bsi)
{
    S.AltarRiteDone = S.EnemyBuildingsDestroyed = 0;
    S.VormLoreObject = Object(bsi, "OBJECT_VORM_LORE");
    S.HordeGoldTaken = 0;
    PlaceUnderworldMinotaurs(bsi);

    S.JumpLinkA = Object(bsi, "JUMP_3A");
    S.JumpLinkB = Object(bsi, "JUMP_3B");
    S.NomadsMet = S.NomadLeaderTalked = S.NomadQuestGiven = S.NomadItemFound = S.Reserved17 = 0;
    for (u8& dead : S.PassMinotaurDead)
        dead = 0;

    S.BurrowObject = Object(bsi, "THRIKEEN_BURROW");
    S.MantisPatrolCount = 0;
    AltarObject = Object(bsi, "OBJECT_BIRTHING_ALTAR");
    // The egg starts as NONE_ID rather than 0.
    S.EggObject = NONE_ID;
    S.GateLoreObject = Object(bsi, "OBJECT_GATE_LORE");

    S.CityGrid = Object(bsi, "OBJECT_DUSKBORN_CITY");
    struct Building {
        const char* node;
        unsigned int type;
    };
    static const Building buildings[] = {
        {"J_Grid_Location_01", 34}, {"J_Grid_Location_02", 34}, {"J_Grid_Location_05", 47}, {"J_Grid_Location_06", 47},
        {"J_Grid_Location_09", 38}, {"J_Grid_Location_10", 38}, {"J_Grid_Location_13", 28}, {"J_Grid_Location_14", 28},
    };
    for (const Building& b : buildings)
        bsi->PlaceTownGridBuilding(S.CityGrid, Name(b.node), b.type);
    S.Reserved32 = 0;

    S.SadLever = Object(bsi, "OBJECT_SAD_LEVER");
    S.HappyLever = Object(bsi, "OBJECT_HAPPY_LEVER");
    S.LeverTrap = bsi->GetTrapID(Name("HAPPY_SAD_TRAP"));
    S.GateObject = Object(bsi, "OBJECT_GATE");

    for (unsigned int& word : S.ReservedPortalWords)
        word = NONE_ID;
    // ForgetUnsavedState left these slots at 0; here they become NONE_ID so IsPortalUnit skips
    // them before the first summon.
    for (unsigned int& minion : PortalSpawnUnits)
        minion = NONE_ID;
    S.PortalObject = Object(bsi, "OBJECT_PORTAL");
    // The portal stays indestructible until PortalUnitKilled enables destruction when the summoner
    // dies.
    bsi->ObjectSetCanBeDestroyed(S.PortalObject, false);
    S.PortcullisObject = Object(bsi, "OBJECT_PORTCULLIS");
    S.PortalHits = 0;
    S.PortalEncounterReset = S.SummonerKilled = S.PortalThresholdArmed = S.PortalDamaged = 0;
    S.PortalWaveFresh = S.PortalClosed = S.AllyLeaderJoined = S.PortalQuestGiven = S.Reserved57 = 0;
    // Only group 0's spawned flag is cleared here; the record reset in Setup covers the others.
    S.CaptiveGroupSpawned[0] = 0;
    S.GenieGreeted = S.GenieSpawned = 0;

    S.TrialOneDoor = Object(bsi, "OBJECT_TRIAL_1_DOOR");
    S.StrengthSpiritSpawned = S.StrengthTrialOffered = 0;
    S.StrengthTrialPassed = S.StrengthTrialRunning = S.StrengthTrialFailed = S.StrengthRetryOffered = 0;
    S.TrialTwoDoor = Object(bsi, "OBJECT_TRIAL_2_DOOR");

    S.MoonPedestal = Object(bsi, "OBJECT_MOON_PEDESTAL");
    S.SunPedestal = Object(bsi, "OBJECT_SUN_PEDESTAL");
    S.SwordPedestal = Object(bsi, "OBJECT_SWORD_PEDESTAL");
    S.MoonTrap = Object(bsi, "OBJECT_MOON_TRAP");
    S.SunTrap = Object(bsi, "OBJECT_SUN_TRAP");
    S.SwordTrap = Object(bsi, "OBJECT_SWORD_TRAP");
    S.SpearHint = Object(bsi, "OBJECT_SPEAR_HINT");
    S.ClubHint = Object(bsi, "OBJECT_CLUB_HINT");
    S.FangHint = Object(bsi, "OBJECT_FANG_HINT");
    S.WitsTrap = bsi->GetTrapID(Name("INTELI_TRAP"));
    S.WitsSpiritSpawned = S.WitsTrialOffered = 0;
    S.WitsTrialPassed = S.WitsTrialRunning = S.WitsTrialFailed = S.WitsRetryOffered = 0;
    S.SunPlaced = S.MoonPlaced = S.SwordPlaced = 0;

    PlaceGolems(bsi);

    unsigned int lord = 0;
    const float s = 1.5f;
    L_Vector scale;
    scale.x = scale.y = scale.z = s;
    bsi->UnitCreateWithScale(85, 6, lord, WP_ZOMBIE_LORD, scale, false, true);
    // On a level that is not easy, normal or hard, the lord falls back to the normal set 83.
    bsi->UnitSetOverrideParameters(lord, ByDifficulty(Difficulty, 100u, 83u, 101u, 83u));

    S.StrengthStatue1 = Object(bsi, "TRIAL_OF_STRENGTH_MEDUSA");
    S.StrengthStatue2 = Object(bsi, "TRIAL_OF_STRENGTH_WOLF_TAUR");
    S.StrengthStatue3 = Object(bsi, "TRIAL_OF_STRENGTH_BEHOLDER");

    S.LeverPuzzleFailed = S.LeverPuzzleSolved = S.EggHalfFound = S.EggJoined = 0;

    const unsigned int crypt = Object(bsi, "CRYPT");
    unsigned int place = 0;
    // Adds the zombie lord's waypoint to the crypt's place-of-power spawn list, found through the
    // crypt object.
    bsi->GetPlaceofPowerID(crypt, place);
    bsi->PlaceOfPowerAddWaypointToSpawnList(place, WP_ZOMBIE_LORD);

    S.CaptiveLost = 0;
}

// Setup and Load both call this, since loaded actors and speech settings are not in the saved
// block.
void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {44u, 51u, 1u, 34u, 57u, 100u, 101u, 98u, 86u, 6u, 115u, 99u, 135u, 3u, 152u, 4u})
        bsi->DialogueLoadActor(actor);
}

// Uses the object ids and trigger waypoints from LookupObjects and LookupWaypoints, so it runs
// after both.
void RegisterTriggers(BattleScriptInterface* bsi)
{
    bsi->RegisterObjectContextAction(S.VormLoreObject, 46);
    bsi->RegisterPlayerNearWaypoint(0, WP_MINOTAUR_LAIR, 8);

    static const char* const hoard[] = {"HORDE_GOLD_1", "HORDE_GOLD_2",  "HORDE_GOLD_3",  "HORDE_GOLD_4",  "HORDE_GOLD_5",
                                        "HORDE_GOLD_6", "HORDE_GOLD_7",  "HORDE_GOLD_8",  "HORDE_GOLD_9",  "HORDE_GOLD_10",
                                        "HORDE_GOLD_11", "HORDE_GOLD_12", "HORDE_GOLD_13"};
    // Each of the thirteen hoard objects gets its own destroyed trigger.
    for (const char* name : hoard)
        bsi->RegisterObjectDestroyed(Object(bsi, name));

    bsi->RegisterUnitTypeNearWaypoint(232, 1, WP_MINOTAUR_LAIR, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_MANTIS_RADIUS, 30);
    // The same waypoint is registered at two radii, 15 and 30, so near and far approaches arrive
    // as separate events; the genie and spirits below follow the same pattern with 30 and 10.
    bsi->RegisterPlayerNearWaypoint(0, NomadTriggerWaypoint, 15);
    bsi->RegisterPlayerNearWaypoint(0, NomadTriggerWaypoint, 30);
    bsi->RegisterPlayerNearWaypoint(0, MantisTriggerWaypoint, 30);
    bsi->RegisterPlayerNearWaypoint(0, PassTriggerWaypoint, 30);
    bsi->RegisterPlayerGainedPickupItem(0, 59, NONE_ID);
    bsi->RegisterUnitTypeNearWaypoint(234, 1, WP_WITHERED_TREE, 6);
    bsi->RegisterPlayerNearWaypoint(0, WP_DUSKBORN_AI_TRIGGER, 30);
    bsi->RegisterAllBuildingsDead(1);

    bsi->RegisterObjectContextAction(S.GateLoreObject, 46);
    bsi->RegisterObjectContextAction(S.SadLever, 53);
    bsi->RegisterObjectContextAction(S.HappyLever, 55);

    bsi->RegisterPlayerNearWaypoint(0, PortalQuestWaypoint, 15);
    bsi->RegisterObjectDestroyed(S.PortalObject);
    bsi->ObjectSetContextTargetable(S.PortcullisObject, false);
    bsi->RegisterSpellActivatedOnObject(S.PortcullisObject, 365);

    for (unsigned int wp : {WP_YUAN_SPAWN, WP_MIND_SPAWN, WP_YUAN_SPAWN_02, WP_MIND_SPAWN_02, WP_YUAN_SPAWN_03,
                            WP_MIND_SPAWN_03})
        bsi->RegisterPlayerNearWaypoint(0, wp, 20);

    bsi->RegisterPlayerNearWaypoint(0, WP_GENIE, 30);
    bsi->RegisterPlayerNearWaypoint(0, WP_GENIE, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT_1, 30);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT_1, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT_2, 30);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT_2, 10);

    for (unsigned int hint : {S.SpearHint, S.ClubHint, S.FangHint})
        bsi->RegisterObjectContextAction(hint, 47);

    // Nine registrations: each of the three spells on each of the three pedestals.
    for (unsigned int pedestal : {S.SunPedestal, S.MoonPedestal, S.SwordPedestal})
        for (unsigned int spell : {333u, 334u, 335u})
            bsi->RegisterSpellActivatedOnObject(pedestal, spell);

    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTH_GOLEM_01, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTH_GOLEM_02, 15);
    bsi->RegisterObjectDestroyed(S.BurrowObject);
    bsi->RegisterPlayerNearWaypoint(0, WP_ILLITHID_LORE_TRIGGER, 15);
}

// Limits player 1's AI to fighting, with zerths regenerating at 0.25 and gold not at all. Unit
// types 209 and 208 are allowed and seven others are barred; players 2 to 6 get no AI.
void SetupEnemyAI(BattleScriptInterface* bsi)
{
    bsi->EnableAIArmageddon(1, false);
    bsi->EnableAIBuilding(1, false);
    bsi->EnableAIGatherZerths(1, false);
    bsi->EnableAIGatherGold(1, false);
    bsi->EnableAIFighting(1, true);
    bsi->EnableAIArmageddon(1, false);
    bsi->EnableAIPickingUpItems(1, false);
    for (unsigned int type : {209u, 208u})
        bsi->EnableUnitType(1, type, true);
    for (unsigned int type : {201u, 202u, 204u, 205u, 206u, 207u, 272u})
        bsi->EnableUnitType(1, type, false);
    for (unsigned int player = 2; player <= 6; ++player)
        bsi->EnableAIPlayer(player, false);
    bsi->AISetRegenerationRateZerths(1, 0.25f);
    bsi->AISetRenegerationRateGold(1, 0.0f);
}

// Clears every variable that lives outside the saved block. Minion slots become 0, not NONE_ID;
// LookupObjects changes that on a new game, but a load leaves them at 0.
void ForgetUnsavedState()
{
    AltarObject = 0;
    PortalSpawnCount = 0;
    for (unsigned int& minion : PortalSpawnUnits)
        minion = 0;
    for (unsigned int& captor : CaptorUnits)
        captor = 0;
    for (float& level : SoundLevels)
        level = 0.0f;
    KeptSound.Forget();
}

// Order matters: Difficulty is read before LookupObjects and SetSpawnOverrides use it, and
// waypoints are looked up before objects and triggers are placed on them.
extern "C" void Setup(BattleScriptInterface* bsi)
{
    BattleEnded = false;
    bsi->CameraEnableDistanceFog(false);
    bsi->ZerthFallEnableZerthReplenish(true);
    // The only seeding of MissionRandom.
    MissionRandom.Seed(platform::GetTickCount());
    bsi->EnableCheckForEndGame(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    S = MissionState();
    // Reserved6 is the one field a new game starts at 1; Save writes it like any other byte.
    S.Reserved6 = 1;
    // What a battle before this one in the loaded plug-in left outside the
    // block goes too: its captors, its minions, its kept sound levels and
    // its monologue, which this battle would otherwise stop.
    ForgetUnsavedState();
    MonologuePlaying = false;
    Difficulty = bsi->GetDifficultyLevel();

    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    SetupHumanAndDarkBuildList(bsi);

    // Opening resources: player 0 gets 500 zerths and 400 of the secondary resource, and player 1
    // gets 300 and 200.
    bsi->ResourceSetZerths(0, 500);
    bsi->ResourceSetSecondaryResource(0, 400);
    bsi->ResourceSetZerths(1, 300);
    bsi->ResourceSetSecondaryResource(1, 200);

    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_5);
    // Opening events run from TIMER_MISSION_START 0.1 seconds after Setup returns.
    Arm(bsi, TIMER_MISSION_START, 0.1f);
    bsi->SetScriptStatus(-1);

    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);
    bsi->EnableBuildingType(39, false);
    bsi->EnableAIManager(false);

    SetupEnemyAI(bsi);
    bsi->SetRoadblockPassability(0, false);
    SetSpawnOverrides(bsi);

    // Players 5 and 7 share one name entry; player 1 has its own.
    bsi->PlayerSetNameByTextEntry(1, 3944);
    bsi->PlayerSetNameByTextEntry(5, 3943);
    bsi->PlayerSetNameByTextEntry(7, 3943);
}
