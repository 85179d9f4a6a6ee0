// Marshborn_Op_3: the map look-ups, the start state of the map's objects,
// the speaking actors, the first triggers and the build list.
#include <cstring>

#include "State.h"

namespace {

// The waypoint names, in look-up order (WaypointName gives the index). The
// tunnel tyrants' trigger has a name of its own: sharing the tunnels intro's
// would give both registrations one ID, and the intro row would take both
// reports.
const char* const kWaypointNames[WAYPOINT_COUNT] = {
    "WP_INTRO_CHAMPION_SPAWN",
    "WP_INTRO_WOWEN_SPAWN",
    "WP_INTRO_REDFANG_SPAWN",
    "WP_INTRO_BLACKCLAW_SPAWN",
    "WP_INTRO_SILVERBLADE_SPAWN",
    "WP_INTRO_WOWEN_TARGET",
    "WP_INTRO_REDFANG_TARGET",
    "WP_INTRO_BLACKCLAW_TARGET",
    "WP_INTRO_SILVERBLADE_TARGET",
    "WP_WOWEN_FACE",
    "WP_ALL_WALK",
    "WP_END_DRUMS",
    "WP_END_DARROC_REBIRTH_SPAWN",
    "WP_END_WOWEN",
    "WP_END_SILVERBLADE",
    "WP_END_REDFANG",
    "WP_END_BLACKCLAW",
    "WP_END_DARROC",
    "WP_DARROC_LEAVE_01",
    "WP_DARROC_LEAVE_02",
    "WP_DARROC_LEAVE_03",
    "WP_DARROC_LEAVE_04",
    "WP_REDFANG_BACK",
    "WP_SILVERBLADE_BACK",
    "WP_BLACKCLAW_BACK",
    "WP_WOWEN_FACE_DRUM",
    "WP_TRIAL_WOWEN_WASP_FLEE",
    "WP_EXPANSION_MARSH_DREAD_1",
    "WP_EXPANSION_MARSH_DREAD_2",
    "WP_EXPANSION_MARSH_DREAD_3",
    "WP_EXPANSION_MARSH_MAGI_1",
    "WP_EXPANSION_MARSH_MAGI_2",
    "WP_EXPANSION_MARSH_MAGI_3",
    "WP_MARSH_BASE",
    "WP_CLIFF_BASE",
    "WP_EXPANSION_CLIFF_KEEPER_1",
    "WP_EXPANSION_CLIFF_KEEPER_2",
    "WP_EXPANSION_CLIFF_KEEPER_3",
    "WP_EXPANSION_CLIFF_PHANTASM_1",
    "WP_EXPANSION_CLIFF_PHANTASM_2",
    "WP_EXPANSION_CLIFF_PRIESTESS_1",
    "WP_EXPANSION_CLIFF_PRIESTESS_2",
    "WP_EXPANSION_CLIFF_BURNING_MAGI_1",
    "WP_EXPANSION_CLIFF_BURNING_MAGI_2",
    "WP_RED_HEAD_MINIMAP",
    "WP_BLACK_HEAD_MINIMAP",
    "WP_GREEN_HEAD_MINIMAP",
    "WP_TRIAL_WOWEN_GLYPH_GREEN",
    "WP_TRIAL_WOWEN_GLYPH_RED",
    "WP_TRIAL_WOWEN_GLYPH_BLACK",
    "WP_TRIAL_BLACKCLAW_GLYPH_GREEN",
    "WP_TRIAL_BLACKCLAW_GLYPH_RED",
    "WP_TRIAL_BLACKCLAW_GLYPH_BLACK",
    "WP_TRIAL_REDFANG_GLYPH_GREEN",
    "WP_TRIAL_REDFANG_GLYPH_RED",
    "WP_TRIAL_REDFANG_GLYPH_BLACK",
    "WP_TUNNELS_INTRO_BEHOLDER_SPAWN",
    "WP_TUNNELS_INTRO_BEHOLDER_TARGET",
    "WP_TUNNELS_INTRO_BEHOLDER_THRALL_1_TARGET",
    "WP_TUNNELS_INTRO_BEHOLDER_THRALL_2_TARGET",
    "WP_BEHOLDER_TRAP",
    "WP_BEHOLDER_LAIR",
    "WP_BEHOLDER_HOLD_POSITION",
    "WP_BEHOLDER_LAIR_BEHOLDER_1_SPAWN",
    "WP_BEHOLDER_LAIR_BEHOLDER_2_SPAWN",
    "WP_BEHOLDER_LAIR_BEHOLDER_3_SPAWN",
    "WP_BEHOLDER_LAIR_BEHOLDER_4_SPAWN",
    "WP_BEHOLDER_LAIR_BEHOLDER_1_TARGET",
    "WP_BEHOLDER_LAIR_BEHOLDER_2_TARGET",
    "WP_BEHOLDER_LAIR_BEHOLDER_3_TARGET",
    "WP_BEHOLDER_LAIR_BEHOLDER_4_TARGET",
    "WP_BEASTKIN_NPC",
    "WP_BEASTKIN_EXIT",
    "WP_HIVES_KEEPER_1",
    "WP_HIVES_KEEPER_2",
    "WP_HIVES_KEEPER_3",
    "WP_HIVES_KEEPER_4",
    "WP_HIVES_KEEPER_5",
    "WP_CUBELAIR_CUBEBOSS",
    "WP_CUBELAIR_CUBE_1",
    "WP_CUBELAIR_CUBE_2",
    "WP_TUNNELS_INTRO_BEHOLDER_THRALL_1_SPAWN",
    "WP_TUNNELS_INTRO_BEHOLDER_THRALL_2_SPAWN",
    "WP_TUNNELS_BEHOLDER_1",
    "WP_TUNNELS_BEHOLDER_2",
    "WP_TUNNELS_BEHOLDER_3",
    "WP_TUNNELS_BEHOLDER_1_THRALL_1",
    "WP_TUNNELS_BEHOLDER_3_THRALL_1",
    "WP_TUNNELS_BEHOLDER_3_THRALL_2",
    "WP_ELEMENTAL_ALTAR_PTERADON_1_SPAWN",
    "WP_ELEMENTAL_ALTAR_PTERADON_2_SPAWN",
    "WP_ELEMENTAL_ALTAR_PTERADON_3_SPAWN",
    "WP_FISSURES_KEEPER_1",
    "WP_FISSURES_KEEPER_2",
    "WP_BEASTKIN_TURTLE_1_SPAWN",
    "WP_BEASTKIN_TURTLE_2_SPAWN",
    "WP_BEASTKIN_TURTLE_3_SPAWN",
    "WP_BEASTKIN_TURTLE_1_TARGET",
    "WP_BEASTKIN_TURTLE_2_TARGET",
    "WP_BEASTKIN_TURTLE_3_TARGET",
    "WP_TURTLE_GUARD_SPAWN_1",
    "WP_TURTLE_GUARD_SPAWN_2",
    "WP_TURTLE_GUARD_TARGET_1",
    "WP_TURTLE_GUARD_TARGET_2",
    "WP_INTRO_CAPTAIN_SPAWN_1",
    "WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET",
    "WP_TRIAL_WOWEN_SPIRIT_SPAWN",
    "WP_GREEN_SPIRIT_FACE",
    "WP_TRIAL_WOWEN_TRIGGER",
    "WP_TRIAL_WOWEN_WASP_1",
    "WP_TRIAL_WOWEN_WASP_2",
    "WP_TRIAL_WOWEN_WASP_3",
    "WP_TRIAL_WOWEN_REWARD",
    "WP_TRIAL_BLACKCLAW_TRIGGER",
    "WP_TRIAL_BLACKCLAW_REWARD",
    "WP_TRIAL_BLACKCLAW_ETTIN_1",
    "WP_TRIAL_BLACKCLAW_ETTIN_2",
    "WP_TRIAL_BLACKCLAW_ETTIN_3",
    "WP_TRIAL_REDFANG_SPIRIT_SPAWN",
    "WP_RED_SPIRIT_FACE",
    "WP_TRIAL_REDFANG_TRIGGER",
    "WP_TRIAL_REDFANG_REWARD",
    "WP_TRIAL_REDFANG_LIZARD_1",
    "WP_TRIAL_REDFANG_LIZARD_2",
    "WP_TRIAL_REDFANG_LIZARD_3",
    "WP_TRIAL_REDFANG_SHAMAN_1",
    "WP_TRIAL_REDFANG_SHAMAN_2",
    "WP_TRIAL_REDFANG_SHAMAN_3",
    "WP_TRIAL_REDFANG_ARCHER_1",
    "WP_TRIAL_REDFANG_ARCHER_2",
    "WP_TRIAL_REDFANG_ARCHER_3",
    "WP_TRIAL_REDFANG_CHAMELEON_1",
    "WP_TRIAL_REDFANG_CHAMELEON_2",
    "WP_TRIAL_REDFANG_CHAMELEON_3",
    "WP_TRIAL_REDFANG_SKINK",
    "WP_END_DEPARTURE",
    "WP_BEASTKIN",
    "WP_ELEMENTAL_ALTAR",
    "WP_HIVES_TRIGGER",
    "WP_TUNNELS_INTRO",
    "WP_TUNNEL_TYRANTS_TRIGGER",
    "WP_CUBELAIR_TRIGGER",
    "WP_DARROC_TOMB",
    "WP_TRIAL_WOWEN_WASP_ESCAPED_1",
    "WP_TRIAL_WOWEN_WASP_ESCAPED_2",
    "WP_TRIAL_WOWEN_WASP_ESCAPED_3",
    "WP_TRIAL_WOWEN_WASP_ESCAPED_4",
    "WP_TRIAL_WOWEN_WASP_ESCAPED_5",
    "WP_TRIAL_BLACKCLAW_SPIRIT_SPAWN",
    "WP_BLACK_SPIRIT_FACE",
    "WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT",
    "WP_TRIAL_SILVERBLADE_TRIGGER",
    "WP_FISSURES_TRIGGER",
    "WP_TRIAL_SILVERBLADE_SKULK_1",
    "WP_TRIAL_SILVERBLADE_SKULK_2",
    "WP_TRIAL_SILVERBLADE_MONK_SPAWN",
    "WP_MONK_TREASURE",
    "Faerie_Ring_Ambient_1",
    "Faerie_Ring_Ambient_2",
    "WP_VORM_ENTRANCE_AMBIENT",
    "WP_HIVE_SOUND_1",
    "WP_HIVE_SOUND_2",
    "WP_HIVE_SOUND_3",
    "WP_HIVE_SOUND_4",
    "WP_HIVE_SOUND_5",
    "WP_HIVE_SOUND_6",
    "WP_HIVE_SOUND_7",
    "WP_HIVE_SOUND_8",
};

// Turns a map object's name into its ID through Name and the host's GetObjectID. LookupObjects
// uses it for each named map object it keeps.
unsigned int Object(BattleScriptInterface* bsi, const char* name)
{
    return bsi->GetObjectID(Name(name));
}

// A garrison unit: created at its waypoint, levelled, filled out and set to
// guard that waypoint.
struct Garrison {
    // The unit type number handed to the create call.
    unsigned int type;
    // The owning player number. The marsh rows use 2 and the cliff rows 1, the same numbers their
    // town grids are placed with.
    unsigned int player;
    // Where the created unit's ID is kept. Every pass of CreateGarrison reads the ID through this
    // pointer, and each row in LookupObjects points at a slot of a State array.
    unsigned int* unit;
    // One waypoint serves as both the spawn point and the point the unit guards.
    WaypointName at;
};

// Runs the four steps as four separate passes over the list. Every unit is created before any is
// levelled, and all are levelled before any is filled out or set to guard. count must not exceed
// the rows in units; for example, the keepers list with count 3 is walked three times per pass.
void CreateGarrison(BattleScriptInterface* bsi, const Garrison* units, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        bsi->UnitCreateAtExactWaypointLocation(units[i].type, units[i].player, *units[i].unit, Waypoint(units[i].at),
                                               false, true);
    for (unsigned int i = 0; i < count; ++i)
        bsi->UnitSetLevel(*units[i].unit, EnemyLevel);
    for (unsigned int i = 0; i < count; ++i)
        bsi->UnitFillOutSquad(*units[i].unit);
    for (unsigned int i = 0; i < count; ++i)
        bsi->UnitGuardWaypoint(*units[i].unit, Waypoint(units[i].at), true, false);
}

} // namespace

// Fills Waypoints slot by slot from kWaypointNames, so slot i holds the ID of the i-th name.
// Moving or inserting a name shifts the ID that every later WaypointName gets, unless the enum
// moves the same way. Load calls this after reading a save, because waypoint IDs are not part of
// the saved block.
void LookupWaypoints(BattleScriptInterface* bsi)
{
    for (unsigned int i = 0; i < WAYPOINT_COUNT; ++i)
        Waypoints[i] = bsi->GetMapWaypointID(Name(kWaypointNames[i]));
}

// Sets up the map's objects and resets the mission's counters and flags for a fresh start. Load
// does not call it; the IDs found here come back from the saved block instead. RegisterTriggers
// registers reports on IDs stored here, such as the faerie ring, tomb entrance and hives, so this
// must run first.
void LookupObjects(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    s.LizardBaseGrid = Object(bsi, "OBJECT_LIZARD_BASE");
    bsi->PlaceTownGrid(s.LizardBaseGrid, 0, true);

    s.MarshGrid = Object(bsi, "EXPANSION_MARSH");
    // The second argument is 2 for the marsh and 1 for the cliff grid, matching the player field
    // of the garrison rows built beside each.
    bsi->PlaceTownGrid(s.MarshGrid, 2, true);
    bsi->PlaceTownGridBuilding(s.MarshGrid, Name("J_Grid_Location_05"), 34);
    bsi->PlaceTownGridBuilding(s.MarshGrid, Name("J_Grid_Location_02"), 38);
    bsi->PlaceTownGridBuilding(s.MarshGrid, Name("J_Grid_Location_03"), 34);
    bsi->PlaceTownGridBuilding(s.MarshGrid, Name("J_Grid_Location_04"), 38);

    // The marsh garrison, one kind after the other.
    const Garrison dreads[] = {{202, 2, &s.MarshDreads[0], WP_EXPANSION_MARSH_DREAD_1},
                               {202, 2, &s.MarshDreads[1], WP_EXPANSION_MARSH_DREAD_2},
                               {202, 2, &s.MarshDreads[2], WP_EXPANSION_MARSH_DREAD_3}};
    const Garrison magi[] = {{207, 2, &s.MarshMagi[0], WP_EXPANSION_MARSH_MAGI_1},
                             {207, 2, &s.MarshMagi[1], WP_EXPANSION_MARSH_MAGI_2},
                             {207, 2, &s.MarshMagi[2], WP_EXPANSION_MARSH_MAGI_3}};
    // Each kind goes through CreateGarrison in its own call, so all three units of the first list
    // are guarding before the second list is created.
    CreateGarrison(bsi, dreads, 3);
    CreateGarrison(bsi, magi, 3);

    s.CliffGrid = Object(bsi, "EXPANSION_CLIFF");
    bsi->PlaceTownGrid(s.CliffGrid, 1, true);
    bsi->PlaceTownGridBuilding(s.CliffGrid, Name("J_Grid_Location_01"), 28);
    bsi->PlaceTownGridBuilding(s.CliffGrid, Name("J_Grid_Location_02"), 44);
    bsi->PlaceTownGridBuilding(s.CliffGrid, Name("J_Grid_Location_03"), 45);
    bsi->PlaceTownGridBuilding(s.CliffGrid, Name("J_Grid_Location_04"), 41);

    const Garrison keepers[] = {{203, 1, &s.CliffKeepers[0], WP_EXPANSION_CLIFF_KEEPER_1},
                                {203, 1, &s.CliffKeepers[1], WP_EXPANSION_CLIFF_KEEPER_2},
                                {203, 1, &s.CliffKeepers[2], WP_EXPANSION_CLIFF_KEEPER_3}};
    const Garrison phantasms[] = {{205, 1, &s.CliffPhantasms[0], WP_EXPANSION_CLIFF_PHANTASM_1},
                                  {205, 1, &s.CliffPhantasms[1], WP_EXPANSION_CLIFF_PHANTASM_2}};
    const Garrison priestesses[] = {{209, 1, &s.CliffPriestesses[0], WP_EXPANSION_CLIFF_PRIESTESS_1},
                                    {209, 1, &s.CliffPriestesses[1], WP_EXPANSION_CLIFF_PRIESTESS_2}};
    CreateGarrison(bsi, keepers, 3);
    CreateGarrison(bsi, phantasms, 2);
    CreateGarrison(bsi, priestesses, 2);
    // Two burning magi, not kept and given no guard order.
    unsigned int burning[2] = {NONE_ID, NONE_ID};
    // These are levelled and filled out like a garrison, but they are created with true as the
    // fifth argument, where CreateGarrison passes false.
    bsi->UnitCreateAtExactWaypointLocation(207, 1, burning[0], Waypoint(WP_EXPANSION_CLIFF_BURNING_MAGI_1), true, true);
    bsi->UnitCreateAtExactWaypointLocation(207, 1, burning[1], Waypoint(WP_EXPANSION_CLIFF_BURNING_MAGI_2), true, true);
    for (unsigned int unit : burning)
        bsi->UnitSetLevel(unit, EnemyLevel);
    for (unsigned int unit : burning)
        bsi->UnitFillOutSquad(unit);

    // An approach report for player 0 within 24 of the cliff base. Unlike the approaches in
    // RegisterTriggers, it is registered here during object set-up.
    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_CLIFF_BASE), 24);

    s.GreenHeadStatue = Object(bsi, "POP_VORMHEAD_GREEN");
    s.BlackHeadStatue = Object(bsi, "POP_VORMHEAD_BLACK");
    s.RedHeadStatue = Object(bsi, "POP_VORMHEAD_RED");
    bsi->PlaceOfPowerRemoveFromObject(38, s.GreenHeadStatue);
    bsi->PlaceOfPowerRemoveFromObject(39, s.BlackHeadStatue);
    bsi->PlaceOfPowerRemoveFromObject(37, s.RedHeadStatue);

    s.FaerieRingSW = Object(bsi, "FAERIE_RING_SW");
    s.FaerieRingNE = Object(bsi, "FAERIE_RING_NE");
    s.FaerieRingVines = Object(bsi, "FAERIE_RING_NE_VINES");
    s.HeartRoot = Object(bsi, "Heart Root - Head 0");
    s.TaintedVines0 = Object(bsi, "Faerie Ring Vines Tainted 0");
    s.TaintedVines2 = Object(bsi, "Faerie Ring Vines Tainted 2");
    bsi->ObjectConnectJumpLinks(s.FaerieRingSW, NONE_ID);
    bsi->ObjectConnectJumpLinks(s.FaerieRingNE, NONE_ID);

    s.LairTyrantsKilled = 0;
    s.TombWall = Object(bsi, "DARROC_TOMB_WALL");

    // The slot order is 2, 4, 3, 1 by the number in the name, not 1 to 4: KeeperHives[0] is
    // KEEPER_HIVE_2 and KeeperHives[3] is KEEPER_HIVE_1. The fissures below follow the same order,
    // so hive slot n and fissure slot n carry the same name number.
    s.KeeperHives[0] = Object(bsi, "KEEPER_HIVE_2");
    s.KeeperHives[1] = Object(bsi, "KEEPER_HIVE_4");
    s.KeeperHives[2] = Object(bsi, "KEEPER_HIVE_3");
    s.KeeperHives[3] = Object(bsi, "KEEPER_HIVE_1");
    s.DarkFissures[0] = Object(bsi, "DARK_FISSURE_2");
    s.DarkFissures[1] = Object(bsi, "DARK_FISSURE_4");
    s.DarkFissures[2] = Object(bsi, "DARK_FISSURE_3");
    s.DarkFissures[3] = Object(bsi, "DARK_FISSURE_1");
    // FissureLayers is kept as a plain word so Fields can save it with Words. Each value is cast
    // to L_TERRAIN_LAYER for BuildingGetPosition, which also fills FissurePositions[n], and the
    // layer that call leaves is stored back.
    for (unsigned int n = 0; n < FISSURE_COUNT; ++n) {
        L_TERRAIN_LAYER layer = static_cast<L_TERRAIN_LAYER>(s.FissureLayers[n]);
        bsi->BuildingGetPosition(s.DarkFissures[n], s.FissurePositions[n], layer);
        s.FissureLayers[n] = static_cast<unsigned int>(layer);
    }
    // FissureAngles is saved as words as well, so the float is moved in and out with memcpy, which
    // keeps its bits unchanged. An angle of 1.5 comes back as 1.5, where a numeric cast to
    // unsigned int would store 1.
    for (unsigned int n = 0; n < FISSURE_COUNT; ++n) {
        float angle = 0.0f;
        std::memcpy(&angle, &s.FissureAngles[n], sizeof angle);
        bsi->BuildingGetRotationAngle(s.DarkFissures[n], angle);
        std::memcpy(&s.FissureAngles[n], &angle, sizeof angle);
    }

    s.TombEntrance = Object(bsi, "DARROC_TOMB_ENTRANCE");
    s.TombEntranceRedHead = Object(bsi, "DARROC_TOMB_ENTRANCE_RED_HEAD");
    s.TombEntranceBlackHead = Object(bsi, "DARROC_TOMB_ENTRANCE_BLACK_HEAD");
    s.TombEntranceGreenHead = Object(bsi, "DARROC_TOMB_ENTRANCE_GREEN_HEAD");
    bsi->ObjectConnectJumpLinks(s.TombEntrance, NONE_ID);

    // These counters and flags start at zero or false only on a fresh start. A loaded game gets
    // them from the saved block.
    s.FlyerTalks = 0;
    s.HivesFallen = 0;
    s.HermitQuestTaken = false;
    s.MarshBaseDestroyed = false;
    s.TurtlesFreed = false;
    s.RedLizardsKilled = 0;
    s.RedFightersKilled = 0;
    s.ReservedWord815 = 0;

    s.EyebeamTrap = bsi->GetTrapID(Name("Statue - Eyebeams - Pair 2983"));
    s.Monk = Object(bsi, "NPC_OBSIDIAN_MONK");
    // The monk stays non-interactable until the player comes near WP_TRIAL_SILVERBLADE_TRIGGER,
    // where MonkTrial turns this off.
    bsi->UnitSetNonInteractable(s.Monk, true);
    s.MonkTrialRack = Object(bsi, "TRIAL_SILVERBLADE_RACK");
    bsi->ObjectPlayAnimation(s.MonkTrialRack, 30, 0, false);
    s.MonkTrialChest = Object(bsi, "TRIAL_SILVERBLADE_CHEST");
    s.SpikeTrap = bsi->GetTrapID(Name("Spike 3866"));
    s.MonkFreed = false;
    s.StoneChoice = 0;
    s.TunnelsObjectiveFailed = false;
    s.SacrificeArmed = 0;

    s.RedStoneWhite = Object(bsi, "TRIAL_REDFANG_STONE_WHITE");
    s.RedStoneBlack = Object(bsi, "TRIAL_REDFANG_STONE_BLACK");
    s.GreenStoneWhite = Object(bsi, "TRIAL_WOWEN_STONE_WHITE");
    s.GreenStoneBlack = Object(bsi, "TRIAL_WOWEN_STONE_BLACK");
    s.BlackStoneWhite = Object(bsi, "TRIAL_BLACKCLAW_STONE_WHITE");
    s.BlackStoneBlack = Object(bsi, "TRIAL_BLACKCLAW_STONE_BLACK");
    // Gathers the six trial stones so that both settings are applied to each from one list. The
    // stones can then be neither selected nor made context targets.
    const unsigned int stones[] = {s.RedStoneWhite,   s.RedStoneBlack,   s.GreenStoneWhite,
                                   s.GreenStoneBlack, s.BlackStoneWhite, s.BlackStoneBlack};
    for (unsigned int stone : stones)
        bsi->ObjectSetOverrideObjectIsNotSelectable(stone, true);
    for (unsigned int stone : stones)
        bsi->ObjectSetContextTargetable(stone, false);

    // The tomb creature is created for player 4, turned toward WP_END_DARROC and given animation
    // 82 once; all three steps come before UnitSetFrozen.
    bsi->UnitCreate(258, 4, s.TombCreature, Waypoint(WP_END_DARROC_REBIRTH_SPAWN), false, true);
    bsi->UnitFaceWaypoint(s.TombCreature, Waypoint(WP_END_DARROC), false, false);
    bsi->UnitPlayAnimationOnce(s.TombCreature, 82, NONE_ID);
    bsi->UnitSetFrozen(s.TombCreature, NONE_ID, true);

    // SetupTurtles runs inside object set-up, before RegisterTriggers walks s.TurtlePosts.
    SetupTurtles(bsi);

    s.DialogueStreams[10] = NONE_ID;
    s.TunnelsSceneEnded = false;
    s.TunnelsSceneClosed = false;
    s.IntroTyrantDead = false;
    s.TunnelTyrant1Dead = false;
    s.TunnelTyrant3Dead = false;
    s.HiveObjectiveFailed = false;

    s.MonkWall = Object(bsi, "MONK_WALL");

    s.GreenSpiritTalks = 0;
    s.BlackSpiritTalks = 0;
    s.RedSpiritFarTalks = 0;
    s.RedSpiritNearTalks = 0;
    s.CliffBaseDestroyed = false;
    s.TurtleObjectiveDone = false;
}

// Turns on speech and subtitles, then loads thirteen dialogue actors by number. Load calls this as
// well, so the actors are loaded again after a saved game is read.
void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {51u, 44u, 1u, 34u, 140u, 57u, 41u, 50u, 42u, 128u, 129u, 141u, 126u})
        bsi->DialogueLoadActor(actor);
}

// Each approaches row registers a player-0 near-waypoint report with its own radius. MonkTrial
// shows these reports are told apart by the waypoint ID in p2, so each row needs its own waypoint.
void RegisterTriggers(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const struct {
        WaypointName at;
        unsigned int radius;
    } approaches[] = {{WP_BEASTKIN, 30},       {WP_ELEMENTAL_ALTAR, 40},        {WP_HIVES_TRIGGER, 10},
                      {WP_CUBELAIR_TRIGGER, 10}, {WP_TUNNELS_INTRO, 10},          {WP_TUNNEL_TYRANTS_TRIGGER, 10},
                      {WP_BEHOLDER_LAIR, 20},  {WP_DARROC_TOMB, 5}};
    for (const auto& a : approaches)
        bsi->RegisterPlayerNearWaypoint(0, Waypoint(a.at), a.radius);

    bsi->RegisterObjectDestroyed(s.FaerieRingVines);
    bsi->RegisterPlayerNearObject(0, s.FaerieRingSW, 10);
    bsi->RegisterPlayerNearObject(0, s.TombEntrance, 15);

    // The hives are first made indestructible, then each gets a report when its health drops below
    // 1 percent. A hive's fall is therefore seen through that report rather than through a
    // destruction report.
    for (unsigned int hive : s.KeeperHives)
        bsi->BuildingSetCanBeDestroyed(hive, false);
    for (unsigned int hive : s.KeeperHives)
        bsi->RegisterBuildingHealthBelowPercentage(hive, 1.0f);

    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_FISSURES_TRIGGER), 40);
    // SetupMonkTrial and SetupFissures add their own registrations here, after the ones above.
    SetupMonkTrial(bsi);
    SetupFissures(bsi);
    for (unsigned int post : s.TurtlePosts)
        bsi->RegisterObjectDestroyed(post);
}

// Enables ten building types, ten unit types, ten more building types and ten more unit types, in
// that order.
void SetupBuildList(BattleScriptInterface* bsi)
{
    for (unsigned int type : {30u, 0u, 10u, 13u, 2u, 6u, 8u, 1u, 3u, 33u})
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : {148u, 149u, 141u, 150u, 147u, 145u, 144u, 146u, 143u, 142u})
        bsi->EnableUnitType(type, true);
    // Of these ten, 46 and 34 are passed false and so are set disabled; the other eight are
    // enabled.
    for (unsigned int type : {38u, 47u, 28u, 44u, 46u, 31u, 45u, 41u, 48u, 34u})
        bsi->EnableBuildingType(type, type != 46 && type != 34);
    for (unsigned int type : {206u, 205u, 208u, 209u, 204u, 272u, 207u, 203u, 201u, 202u})
        bsi->EnableUnitType(type, true);
}
