// Marshborn_Op_2: the map look-ups, the dialogue actors, the lights, and
// the triggers Setup arms.
#include "State.h"

void LookupWaypoints(BattleScriptInterface* bsi)
{
// Each (var, name) pair in the list expands to a lookup stored into var. The list is split around
// the two sounds, which need WP_NECROMANCER_SPAWN already resolved.
#define MARSHBORN_OP_2_LOOKUP_WAYPOINT(var, name) var = bsi->GetMapWaypointID(Name(name));
    MARSHBORN_OP_2_WAYPOINTS_BEFORE_SOUNDS(MARSHBORN_OP_2_LOOKUP_WAYPOINT)
    // The necromancer's place hums and buzzes; the instances are not kept.
    bsi->SoundPlaySoundAtWaypoint(1229, WP_NECROMANCER_SPAWN, 0.5f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1081, WP_NECROMANCER_SPAWN, 0.3f, 0.0f, -1.0f, false);
    MARSHBORN_OP_2_WAYPOINTS_AFTER_SOUNDS(MARSHBORN_OP_2_LOOKUP_WAYPOINT)
#undef MARSHBORN_OP_2_LOOKUP_WAYPOINT
}

void LookupOverlookUnits(BattleScriptInterface* bsi)
{
    // The four overlook units are read by PlayOpeningCinematic as U0 to U3. This must run before
    // that cinematic.
    OverlookUnits[0] = bsi->GetObjectID(Name("Wowen_Overlook"));
    OverlookUnits[1] = bsi->GetObjectID(Name("Redfang_Overlook"));
    OverlookUnits[2] = bsi->GetObjectID(Name("Blackclaw_Overlook"));
    OverlookUnits[3] = bsi->GetObjectID(Name("Silverblade_Overlook"));
}

void LookupObjects(BattleScriptInterface* bsi)
{
    // The champion type stays 0 unless CreateChampion accepts a selected type.
    S.ChampionType = 0;
    LookupOverlookUnits(bsi);
    S.AllianceGrid = bsi->GetObjectID(Name("OBJECT_ALLIANCE_GRID"));
    S.Bridge = bsi->GetObjectID(Name("BRIDGE"));
    S.BridgePylon1 = bsi->GetObjectID(Name("BRIDGE_PYLON_1"));
    S.BridgePylon2 = bsi->GetObjectID(Name("BRIDGE_PYLON_2"));

    // The pylons stand untouchable until the town grid has fallen.
    bsi->ObjectSetIsAttackable(S.BridgePylon1, false);
    bsi->ObjectSetIsAttackable(S.BridgePylon2, false);
    bsi->ObjectSetOverrideObjectIsNotSelectable(S.BridgePylon1, true);
    bsi->ObjectSetOverrideObjectIsNotSelectable(S.BridgePylon2, true);

    S.LizardGrid = bsi->GetObjectID(Name("OBJECT_LIZARD_GRID"));
    S.StasisCenter = bsi->GetObjectID(Name("STASIS_CENTER"));

    S.UnitLevel = ByDifficulty(Difficulty, 1u, 2u, 3u, S.UnitLevel);

    for (unsigned int& slot : S.GiantReinforcements)
        slot = NONE_ID;
    S.PylonsDestroyed = 0;
}

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    // All ten actors are loaded before any dialogue line can play.
    for (unsigned int actor : {79u, 136u, 44u, 1u, 51u, 34u, 124u, 104u, 47u, 35u})
        bsi->DialogueLoadActor(actor);
}

void SetupLights(BattleScriptInterface* bsi)
{
    const unsigned int places[4] = {WP_LIGHT_1, WP_LIGHT_2, WP_LIGHT_3, WP_LIGHT_4};
    // Each effect handle is written into LightEffects by reference.
    for (unsigned int i = 0; i < 4; ++i)
        bsi->EffectPlayWayPoint(1192, places[i], S.LightEffects[i]);
    // These four named point lights are switched off by name.
    for (const char* light : {"Point Light 22", "Point Light 32", "Point Light 31", "Point Light 48"})
        bsi->LightSetIsEnabled(Name(light), false);
}

void RegisterTriggers(BattleScriptInterface* bsi)
{
    // Units are created first, because the registrations below use the ids these setups write,
    // such as the dwarf leader, the necromancer and the minotaurs.
    CreateOpeningUnits(bsi);
    SetupDwarf(bsi);
    SetupNecromancer(bsi);
    SetupMinotaur1(bsi);
    SetupMinotaur2(bsi);
    SetupMinotaur3(bsi);

    S.VampireDropStage = NONE_ID;
    S.NecromancerObjectiveGiven = 0;

    SetupUndeadMinotaurs(bsi);
    SetupLights(bsi);
    S.Reserved275 = 0;
    SetupAmbush(bsi);
    S.EncounterRunning = 0;
    SetupStasisCreatures(bsi);
    ResetInvasion(bsi);
    SetupGatheringQuest(bsi);

    bsi->RegisterTownGridDestroyed(S.AllianceGrid);
    bsi->RegisterDialogueWithNPC(S.DwarfLeader);
    bsi->RegisterPlayerGainedPickupItem(0, 105, NONE_ID);
    bsi->RegisterDialogueLine(62);
    bsi->RegisterUnitKilled(S.Necromancer);

    struct MinotaurTrigger {
        unsigned int minotaur;
        unsigned int waypoint;
        unsigned int radius;
    };
    // Each minotaur is armed three ways: the player nearing a waypoint (16 for the first, 10 for
    // the others), the unit within 5 of a player unit, and its health dropping below 99 percent,
    // so any damage counts.
    const MinotaurTrigger minotaurs[3] = {
        {S.Minotaur1, WP_MINOTAUR_DRAGGING_BODY_SPAWN_1, 16},
        {S.Minotaur2, WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER, 10},
        {S.Minotaur3, WP_MINOTAUR_DRAGGING_BODY_3_TRIGGER, 10},
    };
    for (const MinotaurTrigger& m : minotaurs) {
        bsi->RegisterPlayerNearWaypoint(0, m.waypoint, m.radius);
        bsi->RegisterUnitNearPlayerUnit(m.minotaur, 0, 5.0f);
        bsi->RegisterUnitHealthBelowPercentage(m.minotaur, 99.0f);
    }

    bsi->RegisterPlayerNearWaypoint(0, WP_FALLING_VAMPIRES_TRIGGER, 5);
    bsi->RegisterUnitKilled(S.UndeadMinotaur1);
    bsi->RegisterUnitKilled(S.UndeadMinotaur2);

    const unsigned int ambush[AMBUSHER_COUNT] = {
        WP_ROGUE_AMBUSH_1_SPAWN_1, WP_ROGUE_AMBUSH_1_SPAWN_2, WP_ROGUE_AMBUSH_2_SPAWN_1, WP_ROGUE_AMBUSH_2_SPAWN_2,
        WP_ROGUE_AMBUSH_3_SPAWN_1, WP_ROGUE_AMBUSH_3_SPAWN_2, WP_ROGUE_AMBUSH_3_SPAWN_3,
    };
    // Each ambush place is armed at radius 10 and again at 5, so an approaching player triggers
    // both. The ambusher ids must already be set by SetupAmbush.
    for (unsigned int i = 0; i < AMBUSHER_COUNT; ++i) {
        bsi->RegisterPlayerNearWaypoint(0, ambush[i], 10);
        bsi->RegisterPlayerNearWaypoint(0, ambush[i], 5);
        bsi->RegisterUnitKilled(S.Ambushers[i]);
    }

    bsi->RegisterPlayerNearWaypoint(0, WP_UMBERHULK_SPAWN, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_VAMPIRE_SWARM_TRIGGER, 8);
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    // The first AI player's timer fires after 300 seconds.
    bsi->RegisterCountdownGameTimer(TIMER_AI_PLAYER_1, 300.0f, NONE_ID);
    S.WarDecided = 0;
    S.WarPending = 0; // no war countdown runs before this battle starts one
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
}
