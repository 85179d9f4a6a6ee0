// Marshborn_Op_6: the five districts, handed to the player when the player
// comes near; the marsh only after its scout has told its story.
#include <initializer_list>
#include <utility>

#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// One unit to create: a type number, the address of its waypoint variable (read when the unit is
// made), and a level that only SpawnEnemies applies; friendly entries pass 0.
struct Spawn {
    unsigned int type;
    const unsigned int* waypoint;
    unsigned int level; // enemies only
};

// Creates each entry for player 0 in list order; the new unit's ID is not kept.
void SpawnFriends(BattleScriptInterface* bsi, std::initializer_list<Spawn> friends)
{
    for (const Spawn& s : friends) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(s.type, 0, unit, *s.waypoint, false, true);
    }
}

// Creates each entry for player 1, then uses the ID that UnitCreate writes back into unit to set
// its level and fill out its squad.
void SpawnEnemies(BattleScriptInterface* bsi, std::initializer_list<Spawn> enemies)
{
    for (const Spawn& s : enemies) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(s.type, 1, unit, *s.waypoint, false, true);
        bsi->UnitSetLevel(unit, s.level);
        bsi->UnitFillOutSquad(unit);
    }
}

// A district's kept buildings: all looked up first, then each set to 40 %.
void KeepBuildings(BattleScriptInterface* bsi, std::initializer_list<std::pair<const char*, unsigned int*>> kept)
{
    // Each pair names a map object and points into S, so the ID is stored where the district's
    // handler later hands the building over; for example, the aerie pair fills S.AerieRoost.
    for (const auto& [name, building] : kept)
        bsi->GetObjectID(L_String(name), *building);
    for (const auto& [name, building] : kept)
        bsi->BuildingSetHealthPct(*building, 40.0f);
}

// For buildings handed over only once: the ID is looked up at hand-over time and is not stored in
// S.
void HandOverByName(BattleScriptInterface* bsi, const char* name)
{
    unsigned int building = NONE_ID;
    bsi->GetObjectID(L_String(name), building);
    bsi->BuildingChangePlayer(building, 0);
}

// Builds one monologue for the marsh scout, with one node per line in list order, and starts it.
// Only the last node gets lastTag, the tag that HandleMarshDistrictEvent waits for with
// RegisterDialogueLine. For lines {11805, 11815} with tag 25, left drops to 1 on 11805 and to 0 on
// 11815, so only 11815 carries 25.
void ScoutSays(BattleScriptInterface* bsi, std::initializer_list<unsigned int> lines, unsigned int lastTag)
{
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    // The speaker is whatever S.MarshScout holds, so the scout must already have been created.
    node.speakerUnit = S.MarshScout;
    node.actor = 35;
    unsigned int left = static_cast<unsigned int>(lines.size());
    for (unsigned int line : lines) {
        node.line = line;
        if (--left == 0)
            node.eventTag2 = lastTag;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    bsi->DialogueStartDialogueStream(stream);
}

void RunMarshScoutCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(0.5f);
    PlayMarshScoutCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(0.5f, true);
}

} // namespace

void StartFighterDistrict(BattleScriptInterface* bsi)
{
    // Watches radius 30 around the trigger; the event is answered by HandleFighterDistrictEvent.
    bsi->RegisterPlayerNearWaypoint(0, WP_DISTRICT_FIGHTER_TRIGGER, 30);
    KeepBuildings(bsi, {{"DISTRICT_FIGHTER_BOG_DEN", &S.FighterBuildings[0]},
                        {"DISTRICT_FIGHTER_FIGHTING_ARENA", &S.FighterBuildings[1]}});
}

void StartGroveDistrict(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_DISTRICT_GROVE_TRIGGER, 30);
    KeepBuildings(bsi, {{"DISTRICT_GROVE_CAIRN", &S.GroveBuildings[0]},
                        {"DISTRICT_GROVE_WITCH_DOCTOR", &S.GroveBuildings[1]}});
    // The relic loss count starts at zero, so it is the third destroyed relic that calls the grove
    // spirit.
    S.GroveRelicsLost = 0;
}

void StartMarshDistrict(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_DISTRICT_MARSH_TRIGGER, 30);
    KeepBuildings(bsi, {{"DISTRICT_MARSH_BAYOU", &S.MarshBuildings[0]},
                        {"DISTRICT_MARSH_BEASTKIN_LAIR", &S.MarshBuildings[1]}});
    // Marks the first approach, so HandleMarshDistrictEvent introduces the scout before anything
    // is handed over.
    S.MarshFirstVisit = 1;
}

void StartAerieDistrict(BattleScriptInterface* bsi)
{
    // This trigger uses radius 25, where the other districts use 30.
    bsi->RegisterPlayerNearWaypoint(0, WP_DISTRICT_AERIE_TRIGGER, 25);
    KeepBuildings(bsi, {{"DISTRICT_AERIE_PTERADON_ROOST", &S.AerieRoost}});
}

void StartGraveyardDistrict(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_DISTRICT_GRAVEYARD_TRIGGER, 30);
    KeepBuildings(bsi, {{"DISTRICT_GRAVEYARD_BURIAL_GROUNDS", &S.GraveyardBuildings[0]},
                        {"DISTRICT_GRAVEYARD_JUNK_PILE", &S.GraveyardBuildings[1]}});
}

void HandleFighterDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int, unsigned int a2)
{
    // Only the fighter trigger counts. On it, allies join player 0, enemies at levels 4 and 5 join
    // player 1, and both kept buildings pass to the player.
    if (code != BSE_PLAYER_NEAR_WAYPOINT || !Is(a2, WP_DISTRICT_FIGHTER_TRIGGER))
        return;
    SpawnFriends(bsi, {{224, &WP_DISTRICT_FIGHTER_LIZARD_1, 0},
                       {224, &WP_DISTRICT_FIGHTER_LIZARD_2, 0},
                       {222, &WP_DISTRICT_FIGHTER_ARCHER_1, 0}});
    SpawnEnemies(bsi, {{203, &WP_DISTRICT_FIGHTER_UMBRA_1, 4},
                       {203, &WP_DISTRICT_FIGHTER_UMBRA_2, 4},
                       {201, &WP_DISTRICT_FIGHTER_DREAD_1, 5}});
    bsi->BuildingChangePlayer(S.FighterBuildings[0], 0);
    bsi->BuildingChangePlayer(S.FighterBuildings[1], 0);
}

void HandleGroveDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    // On the grove trigger the cairn is also watched for selection, and the cairn, witch doctor
    // and great mother go to player 0.
    if (code == BSE_PLAYER_NEAR_WAYPOINT && Is(a2, WP_DISTRICT_GROVE_TRIGGER)) {
        SpawnFriends(bsi, {{228, &WP_DISTRICT_GROVE_SHAMAN_1, 0},
                           {228, &WP_DISTRICT_GROVE_SHAMAN_2, 0},
                           {228, &WP_DISTRICT_GROVE_SHAMAN_3, 0}});
        SpawnEnemies(bsi, {{202, &WP_DISTRICT_GROVE_KNIGHT_1, 5}, {202, &WP_DISTRICT_GROVE_KNIGHT_2, 5}});
        bsi->RegisterBuildingSelected(S.GroveBuildings[0]);
        bsi->BuildingChangePlayer(S.GroveBuildings[0], 0);
        bsi->BuildingChangePlayer(S.GroveBuildings[1], 0);
        HandOverByName(bsi, "DISTRICT_GROVE_GREAT_MOTHER");
    } else if (code == BSE_OBJECT_DESTROYED && IsOneOf(a1, S.GroveRelics)) {
        S.GroveRelicsLost += 1;
        if (S.GroveRelicsLost >= 3) {
            unsigned int spirit = NONE_ID;
            bsi->UnitCreate(229, 0, spirit, WP_DISTRICT_GROVE_SPIRIT_SPAWN, false, true);
            bsi->BuildingChangePlayer(S.GroveBuildings[0], 0);
        }
    }
    // The cairn's selection (code 13) changes nothing visible.
}

void HandleMarshDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    // The marsh trigger plays two roles. On the first approach it creates the scout on player 3,
    // has it say 11800 and registers the trigger again at radius 10, so the rest of the story
    // waits until the player comes closer.
    if (code == BSE_PLAYER_NEAR_WAYPOINT && Is(a2, WP_DISTRICT_MARSH_TRIGGER)) {
        if (S.MarshFirstVisit) {
            bsi->UnitCreate(220, 3, S.MarshScout, WP_DISTRICT_MARSH_CHAMELEON_1, false, true);
            ScoutSays(bsi, {11800}, NONE_ID);
            bsi->RegisterPlayerNearWaypoint(0, WP_DISTRICT_MARSH_TRIGGER, 10);
            bsi->UnitSetNPCDialogueState(S.MarshScout, 1);
            S.MarshFirstVisit = 0;
        } else {
            // On the later approach the scout says 11805 and 11815; the last line carries tag 25,
            // which the next branch waits for.
            ScoutSays(bsi, {11805, 11815}, 25);
            bsi->RegisterDialogueLine(25);
        }
    } else if (code == BSE_DIALOGUE_LINE && a1 == 25) {
        // After tag 25 the cinematic plays and the scout says 11810, tagged 24, which leads to the
        // hand-over.
        RunMarshScoutCinematic(bsi);
        ScoutSays(bsi, {11810}, 24);
        bsi->RegisterDialogueLine(24);
    } else if (code == BSE_DIALOGUE_LINE && a1 == 24) {
        // Setting the scout's dialogue state to NONE_ID ends its talk. The scout and a new turtle,
        // both created on player 3, then pass to player 0 along with the marsh buildings, and the
        // turtle walks to its target.
        bsi->UnitSetNPCDialogueState(S.MarshScout, NONE_ID);
        bsi->UnitCreate(230, 3, S.MarshTurtle, WP_DISTRICT_MARSH_TURTLE_SPAWN, false, true);
        bsi->UnitChangePlayer(S.MarshScout, 0);
        bsi->UnitChangePlayer(S.MarshTurtle, 0);
        bsi->UnitMoveWaypoint(S.MarshTurtle, WP_DISTRICT_MARSH_TURTLE_TARGET, true, false, false, true);
        bsi->BuildingChangePlayer(S.MarshBuildings[0], 0);
        bsi->BuildingChangePlayer(S.MarshBuildings[1], 0);
        bsi->UnitSetLevel(S.MarshScout, 4);
    }
}

void HandleAerieDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int, unsigned int a2)
{
    if (code != BSE_PLAYER_NEAR_WAYPOINT || !Is(a2, WP_DISTRICT_AERIE_TRIGGER))
        return;
    SpawnFriends(bsi, {{227, &WP_DISTRICT_AERIE_PTERADON_1, 0}, {227, &WP_DISTRICT_AERIE_PTERADON_2, 0}});
    SpawnEnemies(bsi, {{272, &WP_DISTRICT_AERIE_KEEPER_1, 4},
                       {272, &WP_DISTRICT_AERIE_KEEPER_2, 4},
                       {208, &WP_DISTRICT_AERIE_PHANTASM, 5}});
    bsi->BuildingChangePlayer(S.AerieRoost, 0);
    HandOverByName(bsi, "DISTRICT_AERIE_VORM_RELIC");
}

void HandleGraveyardDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int, unsigned int a2)
{
    if (code != BSE_PLAYER_NEAR_WAYPOINT || !Is(a2, WP_DISTRICT_GRAVEYARD_TRIGGER))
        return;
    SpawnFriends(bsi, {{225, &WP_DISTRICT_GRAVEYARD_SURVEYOR_1, 0},
                       {225, &WP_DISTRICT_GRAVEYARD_SURVEYOR_2, 0},
                       {226, &WP_DISTRICT_GRAVEYARD_SKINK_1, 0}});
    SpawnEnemies(bsi, {{201, &WP_DISTRICT_GRAVEYARD_STALKER_1, 4},
                       {201, &WP_DISTRICT_GRAVEYARD_STALKER_2, 4},
                       {203, &WP_DISTRICT_GRAVEYARD_UMBRA_1, 5}});
    bsi->BuildingChangePlayer(S.GraveyardBuildings[0], 0);
    bsi->BuildingChangePlayer(S.GraveyardBuildings[1], 0);
}
