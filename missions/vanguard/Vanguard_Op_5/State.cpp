// Vanguard_Op_5: the state record and Setup with its steps (map look-ups,
// standing triggers, dialogue actors, flags).
#include "State.h"

#include "FirstCampaignHelpers.h"
#include "Platform.h"

// Holds the mission's globals and the steps Setup runs to start a battle. Setup clears everything
// through StartAfresh, then looks up waypoints, then objects and units, loads dialogue actors,
// registers standing triggers and resets the plot flags. That order matters because each lookup
// stage uses IDs or the difficulty that earlier steps stored in g_Op5State. Load reuses only
// LookupWaypoints and LoadDialogueActors, since everything else comes back from the save.
Op5State g_Op5State;
// Bound to the record's sound-level array, so keeping or forgetting levels acts on
// g_Op5State.CinematicSoundLevels.
KeptSoundLevels g_KeptSound(g_Op5State.CinematicSoundLevels);
bool g_BattleEnded = false;
// Filled by LookupWaypoints in both Setup and Load; W() returns whatever the last lookup stored.
unsigned int g_Waypoints[WAYPOINT_COUNT];

unsigned int TickCount()
{
    return platform::GetTickCount();
}

// The summoner's spawn point works on this mission's summoner and generator.
unsigned int SummonerMinionSpawnUnit()
{
    return g_Op5State.Summoner;
}
L_Random& SummonerMinionSpawnRandom()
{
    return g_Op5State.Random;
}

void OverrideByDifficulty(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy, unsigned int normal,
                          unsigned int hard)
{
    // Uses the stored Difficulty, so Setup must set it before LookupObjects; after a load it is
    // the saved level, or 0 for a version-1 save.
    SetOverrideByDifficulty(bsi, g_Op5State.Difficulty, unit, easy, normal, hard);
}

void GuardOwnSpot(BattleScriptInterface* bsi, unsigned int unit)
{
    // Reads the unit's position on the above-ground layer and passes that same layer and position
    // to the guard order.
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(unit, layer, position);
    bsi->UnitGuardLocation(unit, layer, position, false, false);
}

namespace {

unsigned int Object(BattleScriptInterface* bsi, const char* name)
{
    // Name wraps the text as a "%s" argument, so a name is never itself read as a format.
    return bsi->GetObjectID(Name(name));
}

// Each of `count` IDs looked up from "<prefix><first + i>".
template <unsigned int N>
void LookupNumbered(BattleScriptInterface* bsi, unsigned int (&ids)[N], const char* format, unsigned int first,
                    unsigned int count = N)
{
    // With count left at its default, the whole array is filled; for example, Trees with
    // "OBJECT_TREE_%02u" from 1 gives OBJECT_TREE_01 to OBJECT_TREE_09 for its nine slots.
    for (unsigned int i = 0; i < count; ++i)
        ids[i] = bsi->GetObjectID(L_String(format, first + i));
}

} // namespace

void LookupWaypoints(BattleScriptInterface* bsi)
{
    for (const WaypointLookup& w : kWaypointLookups)
        g_Waypoints[w.slot] = bsi->GetMapWaypointID(Name(w.name));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    // Setup leaves this at -1, while StartAfresh, run just before, sets it to 0.
    s.ObjectivesScreenPending = -1;
    s.RedQuestTaken = false;
    bsi->MissionObjectiveSetActive(58, false);
    bsi->MissionObjectiveSetActive(57, false);

    s.DomeObject = Object(bsi, "OBJECT_DOME");
    LookupNumbered(bsi, s.Trees, "OBJECT_TREE_%02u", 1);
    s.GuardKills = 0;
    s.JumpLinks[0] = Object(bsi, "JUMPLINK_3A");
    s.JumpLinks[1] = Object(bsi, "JUMPLINK_3B");
    s.BrainGuardKills = 0;

    // Twelve guards, UNIT_ILLITHID_1 to UNIT_ILLITHID_12, each told to hold where it already
    // stands; RegisterTriggers then watches each one for its death.
    for (unsigned int i = 0; i < 12; ++i) {
        s.BrainGuards[i] = bsi->GetObjectID(L_String("UNIT_ILLITHID_%u", i + 1));
        GuardOwnSpot(bsi, s.BrainGuards[i]);
    }

    s.SealGate = Object(bsi, "OBJECT_SEAL_GATE");
    s.LizardGrid = Object(bsi, "TOWN_GRID_LIZARD");
    {
        const char* nodes[] = {"J_Grid_Location_01", "J_Grid_Location_02", "J_Grid_Location_03", "J_Grid_Location_04"};
        const unsigned int types[] = {43, 49, 17, 42};
        // Node and building type are paired by index; the new building's ID is not kept.
        for (unsigned int i = 0; i < 4; ++i) {
            unsigned int building = NONE_ID;
            bsi->PlaceTownGridBuilding(s.LizardGrid, Name(nodes[i]), types[i], building);
        }
    }

    s.BrainObject = Object(bsi, "OBJECT_ELDER_BRAIN");
    bsi->ObjectScaleObject(s.BrainObject, 1.2f);
    bsi->ObjectPlayAnimation(s.BrainObject, 30, NONE_ID, false);

    s.WakeDeadLore = Object(bsi, "OBJECT_WAKE_DEAD_LORE");
    s.GongObject = Object(bsi, "OBJECT_GONG");
    LookupNumbered(bsi, s.GraveGates, "OBJECT_GRAVE_GATE_%u", 1);
    LookupNumbered(bsi, s.Torches, "OBJECT_TORCH_%u", 1);
    s.PasswordGate = Object(bsi, "OBJECT_PASSWORD_GATE");
    s.ComboGate = Object(bsi, "OBJECT_COMBO_GATE");
    s.ComboSequence.Clear();
    s.ScorpionBoss = Object(bsi, "UNIT_SCORPION_BOSS");
    OverrideByDifficulty(bsi, s.ScorpionBoss, 182, 7, 183);
    s.GateSpiritCreated = 0;
    s.ArenaObject = Object(bsi, "OBJECT_ARENA");
    s.LabLoreItem = Object(bsi, "OBJECT_LAB_LORE_ITEM");
    s.AlchemyLab = Object(bsi, "OBJECT_ALCHEMY_LAB");
    s.LabLevers[0] = Object(bsi, "OBJECT_LEVER_BLOOD");
    s.LabLevers[1] = Object(bsi, "OBJECT_LEVER_BLACKSEED");
    s.LabLevers[2] = Object(bsi, "OBJECT_LEVER_ASHROOT");
    s.LabBatches = 0;

    s.GreenSpeaker = Object(bsi, "UNIT_GREENBLOODS_SPEAKER");
    OverrideByDifficulty(bsi, s.GreenSpeaker, 205, 206, 207);
    bsi->UnitSetInvincible(s.GreenSpeaker, true);
    // Each tribe member gets the same difficulty override as its speaker; all are then made
    // invincible in a second pass.
    for (unsigned int i = 0; i < 8; ++i) {
        s.GreenTribe[i] = bsi->GetObjectID(L_String("UNIT_GREENBLOOD_%u", i + 1));
        OverrideByDifficulty(bsi, s.GreenTribe[i], 205, 206, 207);
    }
    for (unsigned int unit : s.GreenTribe)
        bsi->UnitSetInvincible(unit, true);
    s.RedSpeaker = Object(bsi, "UNIT_REDBLOODS_SPEAKER");
    OverrideByDifficulty(bsi, s.RedSpeaker, 205, 206, 207);
    bsi->UnitSetInvincible(s.RedSpeaker, true);
    for (unsigned int i = 0; i < 8; ++i) {
        s.RedTribe[i] = bsi->GetObjectID(L_String("UNIT_REDBLOOD_%u", i + 1));
        OverrideByDifficulty(bsi, s.RedTribe[i], 205, 206, 207);
    }
    for (unsigned int unit : s.RedTribe)
        bsi->UnitSetInvincible(unit, true);

    s.DarkGrid = Object(bsi, "TOWN_GRID_DUSKBORN");
    {
        const char* nodes[] = {"J_Grid_Location_01", "J_Grid_Location_02", "J_Grid_Location_03",
                               "J_Grid_Location_06", "J_Grid_Location_07", "J_Grid_Location_10",
                               "J_Grid_Location_11", "J_Grid_Location_16", "J_Grid_Location_17"};
        const unsigned int types[] = {35, 38, 38, 46, 46, 31, 31, 34, 34};
        // Nine node names paired by index with nine types, some types placed twice.
        for (unsigned int i = 0; i < 9; ++i) {
            unsigned int building = NONE_ID;
            bsi->PlaceTownGridBuilding(s.DarkGrid, Name(nodes[i]), types[i], building);
        }
    }

    LookupNumbered(bsi, s.RingObjects, "OBJECT_RING_%u", 1);
    s.RingVisits = 0;
    s.SealObject = Object(bsi, "OBJECT_SEAL");
    bsi->SetRoadblockPassability(1, false);
    s.LairBossDead = false;
    bsi->PlayerRevealLOSAtWaypoint(PLAYER_LOCAL, W(WP_PLAYER_NEXUS), 20, true);
    s.GreenItemTalkDone = false;
    s.GreenLairTalkDone = false;
    s.SpareFlagD = false;

    s.GatePlaque = Object(bsi, "GATE_PLAQUE");
    s.GateItemA = false;
    s.GateItemB = false;
    bsi->SetRoadblockPassability(2, false);

    for (unsigned int i = 0; i < 4; ++i) {
        s.Mummies[i] = bsi->GetObjectID(L_String("MUMMY_%u", i + 1));
        bsi->UnitPlayAnimationLooped(s.Mummies[i], 71, NONE_ID);
        OverrideByDifficulty(bsi, s.Mummies[i], 211, 212, 213);
    }
    for (unsigned int i = 0; i < 5; ++i) {
        // Five golems named "Iron Golem 0" to "Iron Golem 4": indices 0 to 2 fill JailGolems, and
        // 3 and 4 fill GuardGolems[0] and [1].
        unsigned int& golem = i < 3 ? s.JailGolems[i] : s.GuardGolems[i - 3];
        golem = bsi->GetObjectID(L_String("Iron Golem %u", i));
        bsi->UnitPlayAnimationLooped(golem, 83, 3);
        OverrideByDifficulty(bsi, golem, 202, 203, 204);
    }

    // The summoner is created here rather than looked up; its ID is what SummonerMinionSpawnUnit
    // hands to the spawn point.
    bsi->UnitCreateWithScale(58, PLAYER_BRAIN, s.Summoner, W(WP_ELDER_BRAIN_ILLUSIONIST), L_Vector(1.25f, 1.25f, 1.25f),
                             false, true);
    OverrideByDifficulty(bsi, s.Summoner, 224, 223, 225);
    s.MinionsKilled = 0;
    s.PotionsBrewed = 0;

    for (unsigned int i = 0; i < 2; ++i) {
        s.ZerthGolems[i] = bsi->GetObjectID(L_String("ZERTH_GOLEM_%u", i + 1));
        bsi->UnitPlayAnimationLooped(s.ZerthGolems[i], 83, NONE_ID);
        bsi->UnitSetNonInteractable(s.ZerthGolems[i], true);
        OverrideByDifficulty(bsi, s.ZerthGolems[i], 255, 256, 257);
    }

    s.HeartRootHead = Object(bsi, "FAERIE_RING_SW_HEART_ROOT_HEAD");
    s.HeartRootBody = Object(bsi, "FAERIE_RING_SE_HEART_ROOT_BODY");
    // Only the body is watched for destruction; the head is stored without a trigger.
    bsi->RegisterObjectDestroyed(s.HeartRootBody);

    for (unsigned int i = 0; i < 2; ++i) {
        // These are the same two names LookupNumbered used for RingObjects, so both arrays hold
        // the same object IDs.
        s.RingPortals[i] = bsi->GetObjectID(L_String("OBJECT_RING_%u", i + 1));
        bsi->ObjectStartCrossFade(s.RingPortals[i], 100, 1.0f);
    }

    s.ShrineObject = Object(bsi, "PHOENIX");
    // NONE_ID makes Names() match no report until the jailmaster is assigned.
    s.Jailmaster = NONE_ID;
    s.ShrineSpellCount = 0;
}

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    // Dialogue actors are not in the save, so Load calls this too.
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {12u, 51u, 65u, 11u, 20u, 14u, 19u, 116u, 90u, 94u, 93u, 10u, 117u, 118u, 66u, 152u, 87u,
                               82u, 17u, 24u})
        bsi->DialogueLoadActor(actor);
}

void RegisterTriggers(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    // Setup calls this and Load does not; it uses IDs that LookupObjects stored, so it must run
    // after that.
    bsi->RegisterCountdownGameTimer(TIMER_AI_MANAGER, 600.0f, NONE_ID);
    for (unsigned int guard : s.BrainGuards)
        bsi->RegisterUnitKilled(guard);
    bsi->RegisterTownGridDestroyed(s.LizardGrid);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_ELDER_BRAIN_FRAGMENT), 20);
    bsi->RegisterObjectDestroyed(s.BrainObject);
    bsi->RegisterObjectContextAction(s.WakeDeadLore, 46);
    bsi->RegisterObjectContextAction(s.GongObject, 47);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_TORTURED_SPIRIT), 15);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_PASSWORD_GATE), 7);
    bsi->UnitSetObjectDrop(s.ScorpionBoss, 2);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_BUZZARDS_PICKUP), 6);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_BEHOLDER_TRIGGER), 5);
    bsi->RegisterPlayerGainedPickupItem(PLAYER_LOCAL, 16, NONE_ID);
    bsi->RegisterObjectContextAction(s.LabLoreItem, 46);
    for (unsigned int lever : s.LabLevers)
        bsi->RegisterObjectContextAction(lever, 43);
    // The recipe and its letter count are cleared here, not in LookupObjects.
    s.LabRecipe.Clear();
    s.LabLetterCount = 0;
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_GREENBLOODS), 10);
    bsi->RegisterUnitKilled(s.GreenSpeaker);
    for (unsigned int unit : s.GreenTribe)
        bsi->RegisterUnitKilled(unit);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_REDBLOODS), 10);
    bsi->RegisterUnitKilled(s.RedSpeaker);
    for (unsigned int unit : s.RedTribe)
        bsi->RegisterUnitKilled(unit);
    bsi->RegisterTownGridDestroyed(s.DarkGrid);
    bsi->RegisterObjectContextAction(s.GatePlaque, 46);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_FEASTING_MUMMY_TRIGGER), 25);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_JAIL_GOLEM_TRIGGER), 5);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_ELDER_BRAIN_ILLUSIONIST), 16);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_ZERTH_GOLEM_1), 10);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_ZERTH_GOLEM_2), 10);
    bsi->RegisterUnitKilled(s.Summoner);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_PHOENIX_WIZARD_SPAWN), 10);
    // These three spells are the only ones SpellCast counts.
    for (unsigned int spell : {534u, 535u, 536u})
        bsi->RegisterSpellActivatedOnObject(s.ShrineObject, spell);
    bsi->RegisterAllUnitsDead(PLAYER_BRAIN);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_GOLEM_GUARD), 20);
}

void ResetMissionFlags(BattleScriptInterface*)
{
    Op5State& s = g_Op5State;
    // Clears plot flags and counters that LookupObjects leaves alone; StartAfresh has already
    // zeroed them, and this repeats the reset for these members.
    s.BrainDestroyed = false;
    s.GongRung = false;
    s.PasswordKnown = false;
    s.JailmasterDead = false;
    s.PasswordHintShown = false;
    s.ComboSolved = 0;
    s.GreenItemGained = false;
    s.LabFinished = 0;
    s.SpareFlagsA[0] = s.SpareFlagsA[1] = false;
    s.GreenFinalTalk = false;
    s.GreenTribeDead = false;
    s.GreenQuestDone = false;
    s.SpareFlagsB[0] = s.SpareFlagsB[1] = false;
    s.RedFinalTalk = false;
    s.RedTribeDead = false;
    s.RedQuestDone = false;
    s.DarkGridDestroyed = false;
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    // The game may keep the plug-in loaded from one battle to the next: a
    // new battle starts from what a freshly loaded one holds, not from the
    // counts, flags and handles the last battle left.
    StartAfresh();
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_5);
    bsi->EnableCheckForEndGame(false);
    // Stored before LookupObjects, whose OverrideByDifficulty calls read it.
    s.Difficulty = bsi->GetDifficultyLevel();
    bsi->ZerthFallSetZerthResourceLevel(2);
    s.Random.Seed(TickCount());
    bsi->PlayerSetPopulationCapacity(PLAYER_LOCAL, 3);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    // Waypoints come first because LookupObjects and RegisterTriggers pass W() values to the host.
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    ResetMissionFlags(bsi);
    SetupSpawnsAndTechniques(bsi);
    SetupLizardAndDarkBuildList(bsi);

    // The local player's resources are picked from three pairs by Difficulty; players 1 and 2 get
    // fixed amounts below.
    SetResourcesByDifficulty(bsi, s.Difficulty, PLAYER_LOCAL, {1200.0f, 1000.0f}, {1000.0f, 800.0f}, {800.0f, 600.0f});
    for (unsigned int player : {1u, 2u}) {
        bsi->ResourceSetZerths(player, 800.0f);
        bsi->ResourceSetSecondaryResource(player, 600.0f);
    }

    // TIMER_MISSION_START fires a tenth of a second after setup, and OnTimer handles it.
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->EnableAIManager(false);
    bsi->CameraSetFogDistances(50.0f, 200.0f);
    for (unsigned int player : {2u, 1u, 3u, 4u, 5u, 6u})
        bsi->EnableAIArmageddon(player, false);
    for (unsigned int player : {2u, 1u, 3u, 4u, 5u, 6u})
        bsi->EnableAIPickingUpItems(player, false);
    // Unit type 151 stays unavailable until the third shrine spell in Shrine.cpp enables it.
    bsi->EnableUnitType(PLAYER_LOCAL, 151, false);
    // The first TIMER_INCOME fires 150 seconds in.
    bsi->RegisterCountdownGameTimer(TIMER_INCOME, 150.0f, NONE_ID);
    bsi->PlayerSetNameByTextEntry(1, 3944);
    bsi->PlayerSetNameByTextEntry(2, 3943);
    bsi->PlayerSetNameByTextEntry(3, 3943);
    bsi->PlayerSetNameByTextEntry(6, 3944);
}
