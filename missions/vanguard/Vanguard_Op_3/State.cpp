// Vanguard_Op_3: the mission's variables, Setup and its steps (actors,
// streams, standing triggers, the build list).
#include "State.h"

// ---------------------------------------------------------------------------
// Variables (see State.h).

#define VANGUARD_OP_3_DEFINE_WAYPOINT(name) unsigned int name;
// The X-macro gives one unsigned int per waypoint name in VANGUARD_OP_3_WAYPOINTS. Setup and Load
// both call LookupWaypoints before anything reads them.
VANGUARD_OP_3_WAYPOINTS(VANGUARD_OP_3_DEFINE_WAYPOINT)
#undef VANGUARD_OP_3_DEFINE_WAYPOINT

unsigned int streamIDs[STREAM_COUNT];
// Handed to CinematicPrepareSound by the opening. It is saved as floats and zeroed in
// ForgetLastBattle.
float savedSoundLevels[4];
// Holds SoundPlaySound results so that the sounds can be stopped later. The opening uses slots 0,
// 1, 3 and 5.
unsigned int soundHandles[SOUND_HANDLE_COUNT];
unsigned int champion;
// Set from GetDifficultyLevel in Setup and kept in the saved block.
unsigned int difficulty;
unsigned int wizard;
bool wizardAtBridge;
unsigned int wizardHintGiven;
unsigned int archeologist;
bool archeologistItemFound;
bool archeologistMet;
bool archeologistQuestDone;
bool archeologistRepeatPlayed;
unsigned int lostAdventurer;
bool adventurerItemLost;
bool adventurerRescued;
bool adventurerThanked;
unsigned int adventurerGuardKills;
unsigned int adventurerGuards[2];
unsigned int spirit;
bool spiritSpoke;
unsigned int thrallMaster;
unsigned int thrall;
bool thrallMasterKilled;
unsigned int captive;
bool captiveFreed;
unsigned int prison;
unsigned int cageGuards[2];
unsigned int scoutingRanger;
unsigned int paladinTome;
unsigned int paladinHorses[3];
// Becomes true on the first tome line and never goes back to false in the code shown. Blocks older
// than version 3 load it as false.
bool paladinSceneArmed;
unsigned int archway;
unsigned int templeDais;
unsigned int altarDoor;
unsigned int winch;
unsigned int bridge;
unsigned int sealOfLight;
unsigned int medusaSeal;
unsigned int medusaWall;
unsigned int overworldStair;
unsigned int underworldStair;
unsigned int humanStatue;
unsigned int steelforgedStatue;
unsigned int demonStatue;
unsigned int oratory;
unsigned int archonSpellCount;
unsigned int spellExcludedObject;
unsigned int boulderTrap;
unsigned int boulders[5];
unsigned int lizardBaseGrid;
unsigned int lizardExpansionGrid;
unsigned int medusa;
bool medusaKilled;
unsigned int cobraSpawn;
bool cobrasEliminated;
bool medusaSceneDone;
bool medusaSpellCast;
unsigned int spellWatchUnit;
unsigned int mummies[3];
unsigned int bogZombies[3];
unsigned int tribalBoss;
unsigned int tribalDefender2;
unsigned int tribalDefender5;
unsigned int tribalBossGroupKills;
bool tribalBossGroupDone;
unsigned int tribalDefender0;
unsigned int tribalDefender1;
unsigned int tribalDefenderKills;
bool tribalDefendersDone;
bool lizardForcesDone;
// Zeroed in ForgetLastBattle. Entries from index 1 are written to the saved block.
unsigned char reservedByte[7];
unsigned int reservedWord[8];
unsigned int reservedUnit;
// Cleared by both Setup and Load.
bool battleEnded;

// ---------------------------------------------------------------------------
// Small shared steps.

void StartStream(BattleScriptInterface* bsi, unsigned int slot)
{
    bsi->DialogueStartDialogueStream(streamIDs[slot]);
}

// The userValue comes back with the expiry event; PaladinHorseEvent reads it as z.
void ArmTimer(BattleScriptInterface* bsi, Timer timer, float seconds, unsigned int userValue)
{
    bsi->RegisterCountdownGameTimer(timer, seconds, userValue);
}

void WatchPlayerNear(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint, unsigned int radius)
{
    bsi->RegisterPlayerNearWaypoint(player, waypoint, radius);
}

unsigned int ObjectID(BattleScriptInterface* bsi, const char* name)
{
    return bsi->GetObjectID(Name(name));
}

// ---------------------------------------------------------------------------
// Setup and its steps.

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    // Speech and subtitles are enabled before the actors load. The list covers the actors that the
    // opening (11, 14, 19, 20, 23) and the tome (157) speak through. Load calls this again because
    // the loaded actors are not part of the saved block.
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {14u, 20u, 19u, 11u, 82u, 85u, 88u, 12u, 87u, 10u, 97u, 23u, 157u, 127u, 2u})
        bsi->DialogueLoadActor(actor);
}

// Called from Setup only. After a load, the stream IDs come back from the saved block instead.
void BuildDialogueStreams(BattleScriptInterface* bsi)
{
    BuildArcheologistStreams(bsi);
    BuildAdventurerStreams(bsi);
}

void RegisterTriggers(BattleScriptInterface* bsi)
{
    // The table holds pointers to the waypoint variables, so the loop reads the values
    // LookupWaypoints has already stored by the time Setup reaches this step.
    const struct {
        unsigned int* waypoint;
        unsigned int radius;
    } near[] = {
        {&WP_ARCHEOLOGIST, 5},        {&WP_ZOMBIE_BOG, 8},           {&WP_MUMMY_FEAST_SETUP, 10},
        {&WP_LOST_ADVENTURER, 8},     {&WP_ARCHWAY, 5},              {&WP_UMBERHULK_TRIGGER, 5},
        {&WP_TEMPLE, 25},             {&WP_LIZARD_ARMY_TRIGGER, 40}, {&WP_BRIDGE, 10},
        {&WP_ELDAVRIN_SPIRIT_1, 5},   {&WP_ORATORY, 10},             {&WP_BRIDGE_REVEAL_TRIGGER1, 5},
        {&WP_BRIDGE_REVEAL_TRIGGER2, 5},
    };
    for (const auto& n : near)
        WatchPlayerNear(bsi, 0, *n.waypoint, n.radius);

    bsi->RegisterTownGridDestroyed(lizardBaseGrid);
    bsi->RegisterTownGridDestroyed(lizardExpansionGrid);

    bsi->RegisterObjectContextAction(winch, 47);
    bsi->RegisterPlayerGainedPickupItem(0, 27, NONE_ID);

    bsi->RegisterSpellActivatedOnObject(humanStatue, 89);
    bsi->RegisterSpellActivatedOnObject(steelforgedStatue, 96);
    bsi->RegisterSpellActivatedOnObject(demonStatue, 100);
    bsi->RegisterTrapActivation(boulderTrap);

    SetUpMedusa(bsi);
    ArmScoutingTrigger(bsi);
    RegisterTribalBossGroup(bsi);

    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    bsi->RegisterObjectContextAction(paladinTome, 44);
    bsi->RegisterNextKeyEvent();
    // Starts the horse loop that PaladinHorseEvent keeps going.
    ArmTimer(bsi, TIMER_HORSES_REAR, 20.0f);

    for (const char* spawn : {"Lizard Forces - Open Area - Easy", "Lizard Forces - Fortified - Easy",
                              "Lizard Forces - Blackclaw Guards - Easy"})
        bsi->RegisterUnitSpawnEliminated(bsi->GetUnitSpawn(Name(spawn)));

    // Radius 3 at the three places HORSE_WAYPOINTS lists. PaladinHorseEvent watches each place
    // again 40 s after it fires.
    WatchPlayerNear(bsi, 0, WP_PALADIN_HORSE_3_SPAWN, 3);
    WatchPlayerNear(bsi, 0, WP_PALADIN_HORSE_1_SPAWN, 3);
    WatchPlayerNear(bsi, 0, WP_PALADIN_HORSE_2_TARGET, 3);

    bsi->RegisterSpellActivatedOnUnit(medusa, 307);
    bsi->RegisterSpellActivatedOnUnit(spellWatchUnit, 308);

    bsi->RegisterUnitHealthBelowPercentage(lostAdventurer, 99.0f);
    bsi->RegisterUnitKilled(thrallMaster);
    bsi->RegisterSpellActivatedOnObject(prison, 469);
}

void SetupBuildList(BattleScriptInterface* bsi)
{
    // The lizard buildings on, the dark ones off; every unit on.
    SetFactionBuildList(bsi, true, false);
}

namespace {

// A battle in the plug-in already loaded starts where a freshly loaded one
// does: what the last battle left in the fields that Setup's steps do not
// give a value (the streams, units and sounds made in play, the kept sound
// levels, the spell watches' unit and object, the unused words) goes back
// to 0.
void ForgetLastBattle()
{
    // The arrays and the listed single fields are reset here because Setup's later steps leave
    // them as they were. The single fields are zeroed, not set to NONE_ID.
    for (unsigned int& stream : streamIDs)
        stream = 0;
    for (float& level : savedSoundLevels)
        level = 0.0f;
    for (unsigned int& sound : soundHandles)
        sound = 0;
    for (unsigned char& reserved : reservedByte)
        reserved = 0;
    for (unsigned int& reserved : reservedWord)
        reserved = 0;
    for (unsigned int& guard : cageGuards)
        guard = 0;
    for (unsigned int& guard : adventurerGuards)
        guard = 0;
    for (unsigned int& mummy : mummies)
        mummy = 0;
    for (unsigned int& zombie : bogZombies)
        zombie = 0;
    wizard = champion = spirit = captive = scoutingRanger = reservedUnit = 0;
    spellWatchUnit = spellExcludedObject = 0;
}

} // namespace

// The order matters. RegisterTriggers reads the waypoint variables and object fields, so
// LookupWaypoints and LookupObjects run before it.
extern "C" void Setup(BattleScriptInterface* bsi)
{
    battleEnded = false;
    ForgetLastBattle();

    bsi->EnableAIManager(false);
    bsi->CameraEnableDistanceFog(false);
    bsi->ZerthFallEnableZerthReplenish(true);
    difficulty = bsi->GetDifficultyLevel();
    bsi->EnableCheckForEndGame(false);
    // The screen starts fully black.
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    BuildDialogueStreams(bsi);
    RegisterTriggers(bsi);
    SetupBuildList(bsi);

    bsi->ResourceSetZerths(0, 500.0f);
    bsi->ResourceSetSecondaryResource(0, 250.0f);
    // 5 is passed along with three pairs of amounts to SetResourcesByDifficulty, together with the
    // difficulty read above; the base amounts are set just before.
    SetResourcesByDifficulty(bsi, difficulty, 5, {500.0f, 1000.0f}, {1000.0f, 2000.0f}, {2000.0f, 3000.0f});

    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_3);
    // A new battle arms TIMER_MISSION_START, while Load arms TIMER_AFTER_LOAD instead.
    ArmTimer(bsi, TIMER_MISSION_START, 0.1f);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);

    for (unsigned int t : {1u, 3u, 8u, 2u, 33u, 13u})
        bsi->EnableBuildingType(t, true);
    // Type 6 starts off; the paladin cinematic's timer enables it.
    for (unsigned int t : {6u, 10u, 0u, 30u})
        bsi->EnableBuildingType(t, false);
    bsi->EnableUnitType(0, 137, false);
    bsi->EnableUnitType(0, 151, false);
    bsi->EnableBuildingType(16, true);
    bsi->EnableUnitType(220, false);

    // AI players 1 to 5 are switched off; they are the same players the alliance loop joins.
    for (unsigned int p = 1; p <= 5; ++p)
        bsi->EnableAIPlayer(p, false);

    // The lizard army and its allies stand together; the player is their enemy.
    for (unsigned int a = 1; a <= 5; ++a)
        for (unsigned int b = 1; b <= 5; ++b)
            if (a != b)
                bsi->SetAllianceOn(a, b);
    // The loop turns on all 20 ordered pairs among players 1 to 5. Alliance between 5 and 0 is
    // then turned off in both directions.
    bsi->SetAllianceOff(5, 0);
    bsi->SetAllianceOff(0, 5);

    // Players 1 and 5 share text entry 3943, and players 3 and 6 share 3942. Player 6 is named
    // though the alliance loops leave it out.
    bsi->PlayerSetNameByTextEntry(1, 3943);
    bsi->PlayerSetNameByTextEntry(3, 3942);
    bsi->PlayerSetNameByTextEntry(5, 3943);
    bsi->PlayerSetNameByTextEntry(6, 3942);
}
