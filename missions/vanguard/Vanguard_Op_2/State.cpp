// Vanguard_Op_2: the mission's variables and Setup with its steps: objects
// and units of the map, the spawns of each difficulty, the dialogue actors,
// the standing triggers and the mission's own build list.
#include "State.h"

// ---------------------------------------------------------------------------
// Variables (see State.h). Everything starts at 0 when the library loads;
// Setup gives the fresh values, Load the saved ones.

unsigned int objectivesPopPending;
// Setup never gives these four levels a fresh value. ForgetLastBattle zeroes them, and Load reads
// them as the four floats that come right after objectivesPopPending.
float soundLevel1, soundLevel2, soundLevel3, soundLevel4;
unsigned int champion;
bool objective11Enabled;
unsigned int difficulty;
bool event145Seen;
unsigned int ironGolem;
// LookupObjects fills slot i with the object GOLEM_PAD_(i+1), so slot 0 holds pad 1 and slot 3
// holds pad 4.
unsigned int golemPads[PAD_COUNT];
bool techniqueHintGiven;
bool techniqueUsed;
unsigned int pillar;
unsigned int mummy;
bool pillarToppled;
unsigned int sarcophagus;
unsigned int potionAnalyzer;
unsigned int ancientSpirit;
unsigned int spiritItemLost;
bool spiritGreeted;
unsigned int crazyWizard;
unsigned int demonDoor;
unsigned int doorDemon;
unsigned int portcullisSwitch;
unsigned int portcullisDoor;
unsigned int secretLibrary;
unsigned int libraryPlaceOfPower;
bool demonSlain;
bool wizardItemGained;
bool wizardQuestTaken;
// LookupObjects never fills these slots. A fresh battle has them at 0 from ForgetLastBattle, and
// Save passes each slot to ValidateID.
unsigned int revenants[REVENANT_COUNT];
unsigned int braziers[BRAZIER_COUNT];
unsigned int spiritRiteStep;
unsigned int revenantsSlain;
unsigned int chimeStatue;
unsigned int chimeSound;
unsigned int ambientSound;
unsigned int statues[STATUE_COUNT];
unsigned int statueGuards[STATUE_COUNT];
bool statue1Broken;
bool statue2Broken;
unsigned int vampiresSlain;
unsigned int ambushSpawned;
unsigned int spareWord1;
unsigned int sunroofObjects[SUNROOF_COUNT];
unsigned int sunroofVampires[SUNROOF_COUNT];
// LookupObjects sets all five slots to NONE_ID, not 0. ForgetLastBattle does not touch them.
unsigned int ambushVampires[AMBUSH_SLOT_COUNT];
unsigned int townGrid;
unsigned int iceTrap;
unsigned int graveKeeper;
unsigned int guideWalkStarted;
unsigned int portcullisGate;
unsigned int guide;
bool graveQuestGiven;
unsigned int spiritGuardian;
unsigned int column1;
unsigned int column2;
unsigned int forgePieces[FORGE_PIECE_COUNT];
unsigned int forgePiecesUsed;
bool forgeHintGiven;
bool forgeDone;
unsigned int riteSound;
unsigned int sceneSound1;
unsigned int sceneSound2;
unsigned int sceneSound3;
unsigned int sceneSounds[SCENE_SOUND_COUNT];
unsigned int spareWord3;
unsigned int valeSpeaker;
// Each statue has one count, and LookupObjects zeroes all four after the spawn overrides are
// applied.
unsigned int guardRespawns[STATUE_COUNT];
bool statue3Broken;
bool statue4Broken;
unsigned int drumOfWar;
bool guardianGreeted;
bool graveKeeperSlain;
unsigned int templeWarrior;
unsigned int risenUndead[UNDEAD_COUNT];
unsigned int guardsSlain;
unsigned int analyzerUses;
unsigned int summonedDevil;
bool devilSlain;
unsigned int tablet;
// LookupObjects sets this to false. Load gives it the same false when the block is older than
// version 2.
bool golemAwakened;
// LookupObjects looks this up by name. A block older than version 3 loads it as NONE_ID instead,
// together with false for the next two flags.
unsigned int secretLibraryDoor;
bool guardianWounded;
bool devilSceneDone;
// In a block older than version 4, Load draws AnalyzerItem(g_Random.Range(0, 4)). By then the
// generator has already been reseeded after the sound levels, so the draw differs from one load to
// the next.
unsigned int analyzerReward;

// LookupObjects seeds this from GetSystemTime during Setup. Load reseeds it the same way once the
// first five fields have been read.
L_Random g_Random;
// Setup and Load both set this back to false before play goes on.
bool g_BattleEnded = false;

namespace {

// This is a lookup by map name through Name. The IDs it returns for chests and other objects not
// kept in a field are used once and then dropped.
unsigned int Object(BattleScriptInterface* bsi, const char* name)
{
    return bsi->GetObjectID(Name(name));
}

void SpawnOff(BattleScriptInterface* bsi, const char* group)
{
    bsi->UnitSpawnEnable(Name(group), false);
}

void SpawnSet(BattleScriptInterface* bsi, const char* point, unsigned int set)
{
    // The set number replaces the unit override parameters of the named spawn point.
    bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(point), set);
}

// The spawn groups switched off and the spawn points' override sets, in
// each level's order; another level does none of them.
void SpawnsByDifficulty(BattleScriptInterface* bsi)
{
    // The points every level sets after its own: four sets, by level.
    struct Point {
        const char* name;
        // These are the override sets for easy, normal and hard. For example, "Spawn Point 23512"
        // gets 503 on easy, 504 on normal and 505 on hard.
        unsigned int easy, normal, hard;
    };
    // The names here and the ones each level sets itself do not overlap, so no point in this table
    // is set twice in one call.
    static const Point common[] = {
        {"Spawn Point 16270", 353, 354, 352}, {"Spawn Point 16271", 353, 354, 352},
        {"Spawn Point 16272", 353, 354, 352}, {"Spawn Point 16274", 353, 354, 352},
        {"Spawn Point 23508", 353, 354, 352}, {"Spawn Point 23506", 353, 354, 352},
        {"Spawn Point 23512", 503, 504, 505}, {"Spawn Point 23513", 503, 504, 505},
        {"Spawn Point 23514", 506, 507, 508}, {"Spawn Point 19812", 506, 507, 508},
        {"Spawn Point 19817", 506, 507, 508}, {"Spawn Point 35068", 503, 504, 505},
        {"Spawn Point 35069", 503, 504, 505}, {"Spawn Point 35070", 503, 504, 505},
    };

    if (difficulty == DIFFICULTY_EASY) {
        // Easy switches off four groups, normal switches off the two "Hard_" groups, and hard
        // switches off only the lizard ambush.
        SpawnOff(bsi, "Normal_Iron_Golem_Guards");
        SpawnOff(bsi, "Normal_Trap_Vampires");
        SpawnOff(bsi, "Hard_Mummy_Extra_Zombies");
        SpawnOff(bsi, "Hard_Lizard_Spirit_Ambush");
        // On easy, points 23481 and 23482 take 353, the same set the common table uses for its
        // easy points. Only 23486 gets a set of its own (45).
        SpawnSet(bsi, "Spawn Point 23486", 45);
        SpawnSet(bsi, "Spawn Point 23481", 353);
        SpawnSet(bsi, "Spawn Point 23482", 353);
        for (const Point& p : common)
            SpawnSet(bsi, p.name, p.easy);
    } else if (difficulty == DIFFICULTY_NORMAL) {
        SpawnOff(bsi, "Hard_Mummy_Extra_Zombies");
        SpawnOff(bsi, "Hard_Lizard_Spirit_Ambush");
        SpawnSet(bsi, "Spawn Point 23481", 354);
        SpawnSet(bsi, "Spawn Point 23482", 354);
        SpawnSet(bsi, "Spawn Point 23486", 338);
        for (const Point& p : common)
            SpawnSet(bsi, p.name, p.normal);
    } else if (difficulty == DIFFICULTY_HARD) {
        // The temple cinematic switches this group on again.
        SpawnOff(bsi, "Hard_Lizard_Spirit_Ambush");
        // Only hard sets points 23517 to 23519 (all to 43). The other levels leave those points as
        // the map has them.
        SpawnSet(bsi, "Spawn Point 23481", 44);
        SpawnSet(bsi, "Spawn Point 23482", 44);
        SpawnSet(bsi, "Spawn Point 23486", 46);
        SpawnSet(bsi, "Spawn Point 23517", 43);
        SpawnSet(bsi, "Spawn Point 23518", 43);
        SpawnSet(bsi, "Spawn Point 23519", 43);
        for (const Point& p : common)
            SpawnSet(bsi, p.name, p.hard);
    }
}

// A column waits below ground, asleep, until the column scene.
void PrepareColumn(BattleScriptInterface* bsi, unsigned int column)
{
    // Only the gold value is changed here. The burying, animation 83 and non-interactable flag are
    // done by LookupObjects around its two calls.
    bsi->UnitSetGoldValue(column, 0.0f);
}

} // namespace

// This reads difficulty through OverrideByDifficulty and SpawnsByDifficulty, so Setup must set
// difficulty before calling it.
void LookupObjects(BattleScriptInterface* bsi)
{
    objectivesPopPending = NONE_ID;
    g_Random.Seed(bsi->GetSystemTime());
    objective11Enabled = false;
    // Roadblocks 6, 2, 1, 0, 5 and 4 are closed here and 3 is opened. Setup opens 7 and 8
    // afterwards.
    bsi->SetRoadblockPassability(6, false);
    event145Seen = false;
    spiritItemLost = 0;
    spiritGreeted = false;

    // The iron golem sleeps, hidden, until the opening is over.
    bsi->UnitCreate(25, 2, ironGolem, WP_GOLUM_ROOM_SPAWN_6, false, true);
    // The golem stays hidden, cannot regenerate health, faces WP_GOLEM_FACING and loops animation
    // 83 until later code changes these.
    bsi->UnitHide(ironGolem, true, false);
    bsi->UnitSetCanRegenerateHealth(ironGolem, false);
    // The golem gets set 355 on easy, 356 on normal and 357 on hard.
    OverrideByDifficulty(bsi, ironGolem, 355, 356, 357);
    bsi->UnitFaceWaypoint(ironGolem, WP_GOLEM_FACING, false, false);
    bsi->UnitPlayAnimationLooped(ironGolem, 83, NONE_ID);
    bsi->UnitSetNonInteractable(ironGolem, true);

    golemPads[0] = Object(bsi, "GOLEM_PAD_1");
    golemPads[1] = Object(bsi, "GOLEM_PAD_2");
    golemPads[2] = Object(bsi, "GOLEM_PAD_3");
    golemPads[3] = Object(bsi, "GOLEM_PAD_4");
    techniqueHintGiven = false;
    techniqueUsed = false;

    pillar = Object(bsi, "DESTRUCTABLE_PILLAR_1");
    bsi->SetRoadblockPassability(3, true);
    pillarToppled = false;
    bsi->ObjectPlayAnimation(pillar, 30, NONE_ID, false);

    mummy = Object(bsi, "MUMMY_1");
    // The mummy takes set 3 on normal, between 348 on easy and 349 on hard, and is handed to
    // player 2.
    OverrideByDifficulty(bsi, mummy, 348, 3, 349);
    bsi->UnitChangePlayer(mummy, 2);
    bsi->UnitPlayAnimation(mummy, 83, NONE_ID, true);
    bsi->UnitSetNonInteractable(mummy, true);
    sarcophagus = Object(bsi, "SARCOPHAGUS_1");
    bsi->ObjectPlayAnimation(sarcophagus, 30, NONE_ID, false);

    braziers[0] = Object(bsi, "Brazier 4");
    braziers[1] = Object(bsi, "Brazier 5");
    braziers[2] = Object(bsi, "Brazier 6");
    // Each of the three braziers plays animation 24 from the start.
    for (unsigned int brazier : braziers)
        bsi->ObjectPlayAnimation(brazier, 24, NONE_ID, false);
    spiritRiteStep = 0;
    revenantsSlain = 0;

    demonDoor = Object(bsi, "MARILITH_DOOR");
    portcullisSwitch = Object(bsi, "PORTCULLIS_SWITCH");
    portcullisDoor = Object(bsi, "PORTCULLIS_DOOR");
    secretLibrary = Object(bsi, "SECRET_LIBRARY");
    libraryPlaceOfPower = Object(bsi, "POP_SECRET_LIBRARY");
    secretLibraryDoor = Object(bsi, "SECRET_LIBRARY_DOOR");
    for (unsigned int roadblock : {2u, 1u, 0u, 5u})
        bsi->SetRoadblockPassability(roadblock, false);
    demonSlain = false;
    wizardQuestTaken = false;
    wizardItemGained = false;

    potionAnalyzer = Object(bsi, "POTION_ANALYZER");
    chimeStatue = Object(bsi, "BLOOD_QUEEN_STATUE");
    analyzerUses = 0;
    vampiresSlain = 0;
    ambushSpawned = 0;
    for (unsigned int& slot : ambushVampires)
        slot = NONE_ID;

    townGrid = Object(bsi, "Nexus Grid 0");
    // The ice trap comes from GetTrapID, not GetObjectID, so Object() cannot be used for it.
    iceTrap = bsi->GetTrapID(Name("ICE_TRAP"));
    guideWalkStarted = 0;
    // The grave keeper and the spirit guardian start as NONE_ID because no map object is looked up
    // for either of them.
    graveKeeper = NONE_ID;
    portcullisGate = Object(bsi, "Portcullis 0");
    graveQuestGiven = false;
    spiritGuardian = NONE_ID;

    // The columns sleep below ground until the column scene.
    column2 = Object(bsi, "CARYATID_COLUMN_2");
    column1 = Object(bsi, "CARYATID_COLUMN_1");
    // Both columns are placed exactly on the below-ground layer, at nearly the same x and z but
    // different y (38.1 and 19.25).
    bsi->UnitSetPositionExact(column2, L_TERRAIN_LAYER_BELOW_GROUND, L_Vector(170.4f, 38.1f, -30.0f));
    bsi->UnitSetPositionExact(column1, L_TERRAIN_LAYER_BELOW_GROUND, L_Vector(170.5f, 19.25f, -29.96f));
    // Both columns get 36 on easy, 6 on normal and 37 on hard.
    OverrideByDifficulty(bsi, column1, 36, 6, 37);
    OverrideByDifficulty(bsi, column2, 36, 6, 37);
    PrepareColumn(bsi, column1);
    PrepareColumn(bsi, column2);
    bsi->UnitPlayAnimation(column1, 83, NONE_ID, true);
    bsi->UnitPlayAnimation(column2, 83, NONE_ID, true);
    bsi->UnitSetNonInteractable(column1, true);
    bsi->UnitSetNonInteractable(column2, true);
    bsi->SetRoadblockPassability(4, false);

    forgePieces[0] = Object(bsi, "STEELFORGE_PIECE_1");
    forgePieces[1] = Object(bsi, "STEELFORGE_PIECE_2");
    forgePieces[2] = Object(bsi, "STEELFORGE_PIECE_3");
    forgeHintGiven = false;
    forgeDone = false;
    forgePiecesUsed = 0;

    statues[0] = Object(bsi, "VORM_STATUE_1");
    statues[1] = Object(bsi, "VORM_STATUE_2");
    statueGuards[0] = NONE_ID;
    statueGuards[1] = NONE_ID;
    statue1Broken = false;
    statue2Broken = false;
    statues[2] = Object(bsi, "VORM_STATUE_3");
    statue3Broken = false;
    // Statues 3 and 4 start unattackable, while 1 and 2 stay open to attack. RegisterTriggers
    // watches only statues 1 and 2 for destruction.
    bsi->ObjectSetIsAttackable(statues[2], false);
    statues[3] = Object(bsi, "VORM_STATUE_4");
    statue4Broken = false;
    bsi->ObjectSetIsAttackable(statues[3], false);

    // This call must come after difficulty is set and is made once per Setup. Load does not repeat
    // it.
    SpawnsByDifficulty(bsi);

    for (unsigned int& count : guardRespawns)
        count = 0;
    drumOfWar = Object(bsi, "DRUM_OF_WAR");
    bsi->ObjectSetContextTargetable(drumOfWar, false);
    guardianGreeted = false;
    graveKeeperSlain = false;
    guardsSlain = 0;
    // Player 0's captain population is capped at 5.
    bsi->PlayerSetMaxCaptainPopulation(0, 5);
    devilSlain = false;
    tablet = Object(bsi, "ELDVARIN_TABLET");
    golemAwakened = false;
    guardianWounded = false;
    devilSceneDone = false;
}

// Setup and Load both call this, because Load runs neither LookupObjects nor RegisterTriggers but
// still needs the speech, subtitles and these fourteen actors.
void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {20u, 14u, 19u, 11u, 82u, 102u, 13u, 25u, 96u, 10u, 154u, 152u, 155u, 156u})
        bsi->DialogueLoadActor(actor);
}

// This reads the IDs that LookupObjects stores (switch, place of power, analyzer, statue, columns,
// forge pieces, tablet), so it must run after LookupObjects. Load does not call it.
void RegisterTriggers(BattleScriptInterface* bsi)
{
    bsi->RegisterTotalSecondaryResourceStored(0, 1000.0f);
    bsi->RegisterPlayerNearWaypoint(0, WP_VALE_TRIGGER, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_GOLEM_FACING, 10);
    // Each gold chest is registered for player 2 and looked up only here.
    for (const char* chest : {"GOLD_CHEST_0", "GOLD_CHEST_1", "GOLD_CHEST_2", "GOLD_CHEST_3"})
        bsi->RegisterObjectAttemptedToOpen(2, Object(bsi, chest));
    bsi->RegisterPlayerNearWaypoint(0, WP_MUMMY_ENCOUNTER, 4);
    bsi->RegisterPlayerNearWaypoint(0, WP_MUMMY_ENCOUNTER2, 6);
    bsi->RegisterPlayerNearWaypoint(0, WP_HORNED_DEVIL_EVENT_TRIGGER, 11);
    bsi->RegisterPlayerNearWaypoint(0, WP_HORNED_DEVIL_LORE_ENTRY, 7);
    bsi->RegisterPlayerNearWaypoint(0, WP_CRAZY_WIZARD_TRIGGER, 5);
    bsi->RegisterObjectContextAction(portcullisSwitch, 6);
    bsi->RegisterPlayerGainedPlaceOfPowerAtObject(0, libraryPlaceOfPower);
    // The same waypoint is registered twice, once at radius 24 and once at radius 9.
    bsi->RegisterPlayerNearWaypoint(0, WP_ANCIENT_SPIRIT, 24);
    bsi->RegisterPlayerNearWaypoint(0, WP_ANCIENT_SPIRIT, 9);
    bsi->RegisterSpellActivatedOnObject(potionAnalyzer, 369);
    bsi->RegisterPlayerNearObject(0, chimeStatue, 6);
    bsi->RegisterPlayerNearWaypoint(0, WP_LIZARD_TEMPLE_LORE_TRIGGER, 8);
    bsi->RegisterPlayerNearWaypoint(0, WP_LORE_GUARDS_SPAWN_2_B, 5);
    bsi->RegisterObjectDestroyed(statues[0]);
    bsi->RegisterObjectDestroyed(statues[1]);
    bsi->RegisterPlayerNearWaypoint(0, WP_TRAP_TRIGGER, 5);
    bsi->RegisterPlayerNearWaypoint(0, WP_GRAVE_KEEPER_QUEST_TRIGGER, 7);
    // The second column is watched from the start unless on easy, where
    // only the first one fights.
    if (difficulty != DIFFICULTY_EASY)
        bsi->RegisterUnitKilled(column2);
    // All three forge pieces share context action 45, while the tablet uses 46 and the portcullis
    // switch uses 6.
    for (unsigned int piece : forgePieces)
        bsi->RegisterObjectContextAction(piece, 45);
    // Only hard watches WP_VAMP_SPAWN_3. Easy and normal never get this trigger.
    if (difficulty == DIFFICULTY_HARD)
        bsi->RegisterPlayerNearWaypoint(0, WP_VAMP_SPAWN_3, 5);
    bsi->RegisterPlayerNearWaypoint(0, WP_VALE_INFO, 10);
    bsi->RegisterObjectContextAction(tablet, 46);
}

void SetupBuildList(BattleScriptInterface* bsi)
{
    // The faction build list is set with both of its flags false. The building types switched off
    // later in Setup are applied after it.
    SetFactionBuildList(bsi, false, false);
}

namespace {

// A battle in the plug-in already loaded starts where a freshly loaded one
// does: what the last battle left in the fields that Setup's steps do not
// give a value (the units and sounds made in play, the kept sound levels,
// the sunroof's objects, the analyzer's last reward) goes back to 0.
void ForgetLastBattle()
{
    soundLevel1 = soundLevel2 = soundLevel3 = soundLevel4 = 0.0f;
    champion = ancientSpirit = crazyWizard = doorDemon = guide = 0;
    templeWarrior = summonedDevil = valeSpeaker = 0;
    chimeSound = riteSound = sceneSound1 = sceneSound2 = sceneSound3 = 0;
    spareWord1 = spareWord3 = 0;
    analyzerReward = 0;
    // Arrays are cleared to 0, the value the header uses for "never assigned in this library", and
    // not to NONE_ID.
    for (unsigned int& revenant : revenants)
        revenant = 0;
    for (unsigned int& object : sunroofObjects)
        object = 0;
    for (unsigned int& vampire : sunroofVampires)
        vampire = 0;
    for (unsigned int& guard : statueGuards)
        guard = 0;
    for (unsigned int& sound : sceneSounds)
        sound = 0;
    for (unsigned int& undead : risenUndead)
        undead = 0;
}

} // namespace

extern "C" void Setup(BattleScriptInterface* bsi)
{
    // ForgetLastBattle runs before any step, so the fields the steps do not set start at 0 even
    // when the library was already loaded.
    g_BattleEnded = false;
    ForgetLastBattle();
    bsi->EnableAIManager(false);
    // Difficulty is read before LookupWaypoints and the steps after it, because LookupObjects and
    // RegisterTriggers branch on it.
    difficulty = bsi->GetDifficultyLevel();
    bsi->ZerthFallEnableZerthReplenish(true);
    bsi->ToggleRally(false);
    bsi->EnableCheckForEndGame(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f); // black at once

    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    SetupBuildList(bsi);

    bsi->ResourceSetZerths(0, 250.0f);
    bsi->ResourceSetSecondaryResource(0, 250.0f);
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_2);
    // A fresh game arms TIMER_MISSION_START after 0.1 s, while Load arms TIMER_AFTER_LOAD after
    // the same delay.
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);

    // Type 13 comes back with the forge, type 2 with the spike trap's hint.
    for (unsigned int type : {0u, 6u, 10u, 13u, 30u, 2u, 25u, 26u, 50u, 93u})
        bsi->EnableBuildingType(type, false);

    // The looping ambient sound's ID is saved, so its handle survives a load without being played
    // again.
    ambientSound = bsi->SoundPlaySoundAtWaypoint(2472, WP_LORE_GUARDS_SPAWN_2, -1.0f, 0.0f, -1.0f, false);

    // Players 0 and 2 stop sharing line of sight in both directions.
    bsi->ShareLOS(0, 2, false);
    bsi->ShareLOS(2, 0, false);
    bsi->ZerthFallSetZerthResourceLevel(0);
    bsi->SetRoadblockPassability(7, true);
    bsi->SetRoadblockPassability(8, true);
    // Players 2 and 7 take their names from text entries 3942 and 3943.
    bsi->PlayerSetNameByTextEntry(2, 3942);
    bsi->PlayerSetNameByTextEntry(7, 3943);
}
