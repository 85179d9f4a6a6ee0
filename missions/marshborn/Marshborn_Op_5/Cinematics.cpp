// Marshborn_Op_5: the opening, the altar rite and the ending, each
// straight-line code that blocks inside the host's waits.
#include "State.h"

namespace {

// The five scene units, by type, in the column order of every cinematic.
enum Scene { U183, U186, U249, U4, U259, SCENE_COUNT };
// Indexed by Scene, so each enumerator maps to the unit type that CreateScene passes to
// UnitCreate; the entries must stay in the enum's order.
constexpr unsigned int SCENE_TYPES[SCENE_COUNT] = {183, 186, 249, 4, 259};

// Holds the unit ids that UnitCreate writes back through its reference argument, one slot per
// Scene; the zero initializer leaves any slot not written by the host at 0.
struct SceneUnits {
    unsigned int id[SCENE_COUNT] = {};
};

// Wraps DialoguePlayLine with fixed trailing arguments; when wait is true the call blocks until
// the line is done, which is how the cinematics put speech in sequence. Callers here ignore the
// returned value.
unsigned int Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait, unsigned int delay,
                  unsigned int speaker, unsigned int animation = NONE_ID, unsigned int third = NONE_ID)
{
    return bsi->DialoguePlayLine(actor, line, wait, delay, speaker, animation, third, true, NONE_ID, true);
}

// Used to size camera moves and waits to a line's spoken length before the line plays, so a move
// lasting that many seconds ends as the line ends.
float Length(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

// Looks the camera waypoint up by name on each call; a duration of 0.0 is used throughout for a
// cut instead of a move.
void Camera(BattleScriptInterface* bsi, const char* name, float seconds)
{
    bsi->CameraMoveToCamWaypoint(Name(name), seconds, true, true);
}

// Creates the units in the given order but stores and places each one by its Scene index, so spots
// and faces are indexed by Scene, not by position in order. With the ending's order {U183, U186,
// U249, U259, U4}, U259 is created fourth but still uses spots[U259], the fifth entry.
void CreateScene(BattleScriptInterface* bsi, SceneUnits& s, const Scene (&order)[SCENE_COUNT],
                 const unsigned int (&spots)[SCENE_COUNT], const unsigned int (&faces)[SCENE_COUNT])
{
    for (Scene u : order) {
        bsi->UnitCreate(SCENE_TYPES[u], 0, s.id[u], spots[u], false, true);
        bsi->UnitFaceWaypoint(s.id[u], faces[u], false, false);
    }
}

// Called at the start of each cinematic, before any sound slot is filled.
void PrepareSound(BattleScriptInterface* bsi)
{
    KeptSound.Keep(bsi);
}

// Returns 0 when GetMapWaypointID does not write the id, because id starts at 0.
unsigned int WaypointNamed(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = 0;
    bsi->GetMapWaypointID(Name(name), id);
    return id;
}

// Used to create and delete the scene units in the opening and the altar rite.
constexpr Scene COLUMN_ORDER[SCENE_COUNT] = {U183, U186, U249, U4, U259};

} // namespace

// Blocks in the host's waits from start to finish. The four looping sounds it stores in
// S.SoundSlots are stopped just before CinematicEnd, and the below-ground lights it saves are
// restored for the same layer at the end.
void PlayOpeningCinematic(BattleScriptInterface* bsi)
{
    PrepareSound(bsi);
    // volumes[i] goes with sounds[i]; the four pairs fill exactly the four slots stopped at the
    // end.
    static const float volumes[4] = {0.5f, 0.4f, 0.2f, 0.3f};
    static const unsigned int sounds[4] = {1208, 1233, 1214, 1240};
    for (unsigned int i = 0; i < 4; ++i)
        S.SoundSlots[i] = bsi->SoundPlaySound(sounds[i], volumes[i], 1.0f, -1.0f, false);
    bsi->MusicPlayMusic(18, 1, 1.0f, 0.0f, false, 0.0f);

    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    Camera(bsi, "CWP_OPENING_CINE_01", 0.0f);

    SceneUnits s;
    const unsigned int spawns[SCENE_COUNT] = {WP_SILVERBLADE_SPAWN, WP_BLACKCLAW_SPAWN, WP_REDFANG_SPAWN,
                                              WP_DARROC_SPAWN, WP_WOWEN_SPAWN};
    const unsigned int targets[SCENE_COUNT] = {WP_SILVERBLADE_TARGET_01, WP_BLACKCLAW_TARGET_01, WP_REDFANG_TARGET_01,
                                               WP_DARROC_TARGET_01, WP_WOWEN_TARGET_01};
    CreateScene(bsi, s, COLUMN_ORDER, spawns, targets);
    // Each unit walks to its own target while the fade-in and the next waits run.
    for (Scene u : {U183, U186, U249, U259, U4})
        bsi->UnitMoveWaypoint(s.id[u], targets[u], false, false, false, true);

    bsi->WaitGameTime(2.0f);
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(2.0f);

    Camera(bsi, "CWP_INTRO_REDFANG_PAN", 3.0f);
    Line(bsi, 44, 2070, true, 400, s.id[U183], 57, NONE_ID);
    Line(bsi, 1, 2090, true, 400, s.id[U249], 76, 2);

    float L = Length(bsi, 44, 2075);
    Camera(bsi, "CWP_OPENING_CINE_02", 0.0f);
    bsi->WaitGameTime(0.25f);
    Camera(bsi, "CWP_OPENING_CINE_03", L);

    // Looked up before the line starts, so the five moves below go out back to back once the
    // line's time has passed.
    const unsigned int redfangDest = WaypointNamed(bsi, "WP_INTRO_REDFANG_DEST");
    const unsigned int darrocDest = WaypointNamed(bsi, "WP_INTRO_DARROC_DEST");
    const unsigned int blackclawDest = WaypointNamed(bsi, "WP_INTRO_BLACKCLAW_DEST");
    const unsigned int wowenDest = WaypointNamed(bsi, "WP_INTRO_WOWEN_DEST");
    const unsigned int silverbladeDest = WaypointNamed(bsi, "WP_INTRO_SILVERBLADE_DEST");

    // Played without waiting; the two system-time waits below add up to L, so the units start
    // moving as the line finishes.
    Line(bsi, 44, 2075, false, 0, NONE_ID);
    bsi->WaitSystemTime(L - 1.0f, false, 0);
    bsi->WaitSystemTime(1.0f, false, 0);

    bsi->UnitMoveWaypoint(s.id[U4], darrocDest, false, false, false, true);
    bsi->UnitMoveWaypoint(s.id[U249], redfangDest, false, false, false, true);
    bsi->UnitMoveWaypoint(s.id[U186], blackclawDest, false, false, false, true);
    bsi->UnitMoveWaypoint(s.id[U259], wowenDest, false, false, false, true);
    bsi->UnitMoveWaypoint(s.id[U183], silverbladeDest, false, false, false, true);
    bsi->WaitGameTime(0.75f);

    Camera(bsi, "CWP_INTRO_CUT_BACK_TO_DARROC", 0.0f);
    bsi->CameraFollowUnit(s.id[U4], 4.0f);
    Line(bsi, 57, 2120, true, 350, NONE_ID);

    L = Length(bsi, 34, 2095);
    Camera(bsi, "CWP_INTRO_DARROC_SPEECH", L);
    Line(bsi, 34, 2095, true, 300, NONE_ID);
    Line(bsi, 57, 2125, true, 0, NONE_ID);

    // The quarter-second game-time waits make the three units turn toward U4 one after another.
    bsi->UnitFaceUnit(s.id[U259], s.id[U4], true, true);
    bsi->WaitGameTime(0.25f);
    bsi->UnitFaceUnit(s.id[U249], s.id[U4], true, true);
    bsi->WaitGameTime(0.25f);
    bsi->UnitFaceUnit(s.id[U183], s.id[U4], true, true);

    // The line plays without blocking so a second animation can start 4.1 seconds in; the next
    // wait is L - 4.1, so both waits add up to the line's length. With L = 6.0 the animation
    // starts at 4.1 s and the script waits 1.9 s more.
    L = Length(bsi, 57, 2130);
    bsi->CameraFollowPath(Name("CP_DARROC_SPEAKS"), L);
    Line(bsi, 57, 2130, false, 0, s.id[U4], 76, 7);
    bsi->WaitSystemTime(4.1f, false, 0);
    bsi->UnitPlayAnimationOnce(s.id[U4], 76, 2);
    bsi->WaitSystemTime(L - 4.1f, false, 0);
    bsi->WaitGameTime(1.0f);

    // Both lengths are read first so the sweep path can span both lines plus 3.5 seconds.
    const float A = Length(bsi, 57, 2135);
    const float B = Length(bsi, 57, 2140);
    // Switching to the below-ground layer first makes it the visible one, so the saved and changed
    // lights belong to that layer; LoadLightSettings at the end uses the same layer value.
    bsi->SetTerrainLayerToBelowGround();
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SaveLightSettings(layer);
    bsi->SetSunLight(50, 48, 68, layer);
    bsi->SetAmbientLight(0, 0, 0, layer);
    bsi->SetShadow(0, 0, 0, 1.0f, layer);
    bsi->CameraFollowPath(Name("CP_UNDERGROUND_SWEEP"), A + B + 3.5f);
    Line(bsi, 57, 2135, true, 3500, s.id[U4], 76, 1);
    Line(bsi, 57, 2140, true, 0, s.id[U4], 76, 1);

    const float C = Length(bsi, 57, 2145);
    const float D = Length(bsi, 57, 2150);
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CP_BIRTHING_ALTAR"), C + D + 2.0f);
    Line(bsi, 57, 2145, true, 0, s.id[U4], 76, 1);

    // UnitSetWaypoint puts the units straight at the base spawns while the camera is on the altar
    // path.
    const unsigned int baseDarroc = WaypointNamed(bsi, "WP_INTRO_BASE_DARROC_SPAWN");
    const unsigned int baseRedfang = WaypointNamed(bsi, "WP_INTRO_BASE_REDFANG_SPAWN");
    const unsigned int baseWowen = WaypointNamed(bsi, "WP_INTRO_BASE_WOWEN_SPAWN");
    const unsigned int baseBlackclaw = WaypointNamed(bsi, "WP_INTRO_BASE_BLACKCLAW_SPAWN");
    const unsigned int baseSilverblade = WaypointNamed(bsi, "WP_INTRO_BASE_SILVERBLADE_SPAWN");
    bsi->UnitSetWaypoint(s.id[U4], baseDarroc);
    bsi->UnitSetWaypoint(s.id[U249], baseRedfang);
    bsi->UnitSetWaypoint(s.id[U259], baseWowen);
    bsi->UnitSetWaypoint(s.id[U186], baseBlackclaw);
    bsi->UnitSetWaypoint(s.id[U183], baseSilverblade);

    // U249 faces U259 and every other scene unit faces U249.
    bsi->UnitFaceUnit(s.id[U249], s.id[U259], true, true);
    for (Scene u : {U4, U186, U259, U183})
        bsi->UnitFaceUnit(s.id[u], s.id[U249], true, true);
    bsi->WaitGameTime(0.5f);

    Line(bsi, 57, 2150, true, 500, NONE_ID);
    Camera(bsi, "CWP_INTRO_BASE_SHOT", 0.0f);
    bsi->WaitGameTime(0.5f);

    // Same timing as before: the line starts unblocked, one second later the zoom begins, and the
    // wait of L - 1 makes L seconds in all from the line's start.
    L = Length(bsi, 1, 2095);
    Line(bsi, 1, 2095, false, 0, s.id[U249], 76, 6);
    bsi->WaitSystemTime(1.0f, false, 0);
    Camera(bsi, "CWP_INTRO_BASE_ZOOM", L);
    bsi->WaitSystemTime(L - 1.0f, false, 0);
    bsi->WaitGameTime(0.5f);

    Line(bsi, 51, 2200, true, 0, s.id[U259], 76, 7);
    Camera(bsi, "CWP_INTRO_BASE_END", 2.5f);
    // Sets the play list that follows the opening music.
    bsi->MusicSetMusicPlayList(false, 18, 17, 20, 21, 22, 21, 21, NONE_ID, NONE_ID, NONE_ID);
    bsi->WaitGameTime(1.25f);

    // Stops all four slots filled at the start of the cinematic.
    for (unsigned int slot : S.SoundSlots)
        bsi->SoundStopSound(slot, 1.0f);
    bsi->CinematicEnd(2.5f, true);
    // Makes the below-ground layer visible just long enough for LoadLightSettings to apply to it,
    // then returns to above ground.
    bsi->SetTerrainLayerToBelowGround();
    bsi->LoadLightSettings(layer);
    bsi->SetTerrainLayerToAboveGround();
    // The scene units exist only for the cinematic and are removed once it ends.
    for (Scene u : COLUMN_ORDER)
        bsi->UnitDelete(s.id[u]);
}

void PlayAltarCinematic(BattleScriptInterface* bsi)
{
    // Read first so the layer seen before the scene can be set again at the end, since the scene
    // switches to above ground.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CinematicFadeOutBeforeCinematic(2.5f);
    PrepareSound(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    Camera(bsi, "CWP_BIRTHING_ALTAR", 0.0f);

    // Units of each listed player are hidden for the scene and shown again at the end through the
    // same list.
    static const unsigned int hidden[8] = {0, 1, 2, 8, 4, 5, 6, 7};
    for (unsigned int player : hidden)
        bsi->UnitHideAll(true, player, false);

    SceneUnits s;
    const unsigned int spots[SCENE_COUNT] = {WP_SILVERBLADE_AT_ALTAR, WP_BLACKCLAW_AT_ALTAR, WP_REDFANG_AT_ALTAR,
                                             WP_DARROC_AT_ALTAR, WP_WOWEN_AT_ALTAR};
    const unsigned int faces[SCENE_COUNT] = {WP_BIRTHING_ALTAR, WP_BIRTHING_ALTAR, WP_BIRTHING_ALTAR, WP_BIRTHING_ALTAR,
                                             WP_BIRTHING_ALTAR};
    // All five units face the altar from their own spots.
    CreateScene(bsi, s, COLUMN_ORDER, spots, faces);

    bsi->CinematicBegin(2.5f, true);
    struct Ambience {
        unsigned int sound;
        float volume, fade;
    };
    // Each entry gives the sound, volume and fade passed to SoundPlaySound; the four results
    // replace the slots in S.SoundSlots.
    static const Ambience ambience[4] = {{1207, 0.7f, 4.0f}, {1233, 0.3f, 1.0f}, {1212, 0.2f, 3.0f}, {1240, 0.25f, 1.0f}};
    for (unsigned int i = 0; i < 4; ++i)
        S.SoundSlots[i] = bsi->SoundPlaySound(ambience[i].sound, ambience[i].volume, ambience[i].fade, -1.0f, false);
    bsi->MusicPlayMusic(23, 2, 1.0f, 1.5f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->SoundPlaySound(1254, -1.0f, 0.0f, -1.0f, false);

    // Plays a sound at the altar waypoint with volume -1.0, the value the other one-shot sounds
    // here pass too.
    auto atAltar = [&](unsigned int sound, float fade) {
        bsi->SoundPlaySoundAtWaypoint(sound, WP_BIRTHING_ALTAR, -1.0f, fade, -1.0f, false);
    };
    atAltar(568, 0.0f);
    atAltar(648, 2.0f);
    atAltar(1137, 0.0f);
    bsi->ObjectPlayAnimation(AltarObject, 0, NONE_ID, false);
    bsi->WaitGameTime(1.0f);
    atAltar(2557, 2.0f);
    bsi->WaitGameTime(0.5f);
    atAltar(2391, 0.0f);
    atAltar(1111, 0.0f);
    bsi->WaitGameTime(0.5f);

    bsi->CameraFollowPath(Name("CP_DRAKES_APPEAR"));
    // Three drakes are created at exact waypoint locations and set to level 5; their ids are not
    // kept, so they are not deleted with the scene units.
    for (unsigned int wp : {WP_DRAKE_SPAWN_1, WP_DRAKE_SPAWN_2, WP_DRAKE_SPAWN_3}) {
        unsigned int drake = 0;
        bsi->UnitCreateAtExactWaypointLocation(221, 0, drake, wp, false, true);
        bsi->UnitSetLevel(drake, 5);
    }

    bsi->SoundPlaySoundAtWaypoint(281, WP_BIRTHING_ALTAR, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(496, WP_DRAKE_SPAWN_1, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(496, WP_DRAKE_SPAWN_3, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1257, -1.0f, 0.0f, -1.0f, false);

    Line(bsi, 51, 2205, true, 2000, s.id[U259], 76, 1);
    bsi->SoundPlaySound(1285, 0.8f, 0.0f, -1.0f, false);
    Line(bsi, 1, 2100, true, 1000, s.id[U249], 76, 1);
    bsi->SoundPlaySound(1282, 0.7f, 0.0f, -1.0f, false);
    Line(bsi, 34, 2100, true, 0, s.id[U186], 76, 1);
    bsi->SoundPlaySound(1279, 0.75f, 0.0f, -1.0f, false);

    // Slots 0 and 2 get a 20-second fade, so they are still fading when the cinematic ends; slots
    // 1 and 3 get a one-second fade just before CinematicEnd.
    bsi->SoundStopSound(S.SoundSlots[0], 20.0f);
    bsi->SoundStopSound(S.SoundSlots[2], 20.0f);
    bsi->WaitGameTime(1.0f);
    bsi->SoundPlaySoundAtWaypoint(443, WP_BIRTHING_ALTAR, 0.6f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);
    // Sets the play list used once the altar theme is done.
    bsi->MusicSetMusicPlayList(false, 23, 0, 13, 14, 3, 5, 4, 19, 17, NONE_ID);
    bsi->WaitGameTime(2.0f);

    bsi->SoundStopSound(S.SoundSlots[1], 1.0f);
    bsi->SoundStopSound(S.SoundSlots[3], 1.0f);
    bsi->CinematicEnd(2.5f, true);
    for (Scene u : COLUMN_ORDER)
        bsi->UnitDelete(s.id[u]);
    for (unsigned int player : hidden)
        bsi->UnitHideAll(false, player, false);
    // Restores the layer that was visible when the scene began.
    bsi->SetVisibleTerrainLayer(layer);
}

void PlayEndingCinematic(BattleScriptInterface* bsi)
{
    // Player 1's units are killed and its AI turned off, then the town grid is set up again and
    // placed for player 1, so buildings can be added and removed by joint name below.
    bsi->KillAllUnitsForPlayer(1);
    bsi->EnableAIPlayer(1, false);
    bsi->TownGridReInit(S.CityGrid, 9);
    bsi->PlaceTownGrid(S.CityGrid, 1, true);

    PrepareSound(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    Camera(bsi, "CWP_CINE_END", 0.0f);

    static const float volumes[4] = {0.2f, 0.4f, 0.2f, 0.3f};
    static const unsigned int sounds[4] = {1208, 1233, 1214, 1240};
    // Fills the same four slots as the opening, with a lower volume for the first sound.
    for (unsigned int i = 0; i < 4; ++i)
        S.SoundSlots[i] = bsi->SoundPlaySound(sounds[i], volumes[i], 1.0f, -1.0f, false);
    bsi->MusicPlayMusic(18, 1, 1.0f, 0.0f, false, 0.0f);

    // Clears every unit first, so afterward only the five scene units and the six drakes are on
    // the map.
    bsi->DeleteAllUnits();
    SceneUnits s;
    const unsigned int spots[SCENE_COUNT] = {WP_SILVERBLADE_CINE_END, WP_BLACKCLAW_CINE_END, WP_REDFANG_CINE_END,
                                             WP_DARROC_CINE_END, WP_WOWEN_CINE_END};
    const unsigned int faces[SCENE_COUNT] = {WP_ALL_FACE_CINE_END, WP_ALL_FACE_CINE_END, WP_ALL_FACE_CINE_END,
                                             WP_ALL_FACE_CINE_END, WP_ALL_FACE_CINE_END};
    // This order differs from COLUMN_ORDER, but CreateScene indexes spots and faces by Scene, so
    // the placement is the same either way.
    const Scene order[SCENE_COUNT] = {U183, U186, U249, U259, U4};
    CreateScene(bsi, s, order, spots, faces);
    bsi->WaitGameTime(2.0f);

    struct NewBuilding {
        const char* node;
        unsigned int type;
    };
    // Each entry names a grid joint and the building type placed there; buildings[i] receives the
    // id for added[i].
    static const NewBuilding added[6] = {{"J_Grid_Location_07", 34}, {"J_Grid_Location_08", 47},
                                         {"J_Grid_Location_11", 47}, {"J_Grid_Location_12", 38},
                                         {"J_Grid_Location_15", 38}, {"J_Grid_Location_16", 28}};
    unsigned int buildings[6] = {};
    for (unsigned int i = 0; i < 6; ++i)
        bsi->PlaceTownGridBuilding(S.CityGrid, Name(added[i].node), added[i].type, buildings[i]);
    // Every new building is kept from attacking and set to health 1.0.
    for (unsigned int b : buildings) {
        bsi->BuildingSetCanAttackOverride(b, false);
        bsi->BuildingSetHealthPct(b, 1.0f);
    }

    static const char* const removed[] = {
        "J_Grid_Location_01", "J_Grid_Location_02", "J_Grid_Location_05", "J_Grid_Location_06", "J_Grid_Location_09",
        "J_Grid_Location_10", "J_Grid_Location_13", "J_Grid_Location_14", "J_Wall_Gate_01",     "J_Wall_Gate_02",
        "J_Wall_Gate_03",     "J_Wall_Gate_04",     "J_Wall_01",          "J_Wall_02",          "J_Wall_03",
        "J_Wall_04",          "J_Wall_Tower_01",    "J_Wall_Tower_02",    "J_Wall_Tower_03",    "J_Wall_Tower_04",
        "J_Wall_Tower_05",    "J_Wall_Tower_06",    "J_Wall_Tower_07",    "J_Wall_Tower_08"};
    // Each building is found through its joint on the city grid and then deleted.
    for (const char* joint : removed) {
        unsigned int id = 0;
        bsi->BuildingGetBuildingIDByJointIndex(S.CityGrid, Name(joint), id);
        bsi->BuildingDeleteBuilding(id);
    }

    const unsigned int drakeSpots[6] = {WP_DRAKE_CINE_END_01, WP_DRAKE_CINE_END_02, WP_DRAKE_CINE_END_03,
                                        WP_DRAKE_CINE_END_04, WP_DRAKE_CINE_END_05, WP_DRAKE_CINE_END_06};
    const unsigned int drakeFaces[6] = {WP_DRAKE_ATTACK_01, WP_DRAKE_ATTACK_02, WP_DRAKE_ATTACK_03,
                                        WP_DRAKE_ATTACK_04, WP_DRAKE_ATTACK_05, WP_DRAKE_ATTACK_06};
    // drakes[i] is created at drakeSpots[i] and faces drakeFaces[i].
    unsigned int drakes[6] = {};
    for (unsigned int i = 0; i < 6; ++i) {
        bsi->UnitCreate(221, 0, drakes[i], drakeSpots[i], false, true);
        bsi->UnitFaceWaypoint(drakes[i], drakeFaces[i], false, false);
    }
    // All six drakes are made invincible for the scene.
    for (unsigned int d : drakes)
        bsi->UnitSetInvincible(d, true);
    // Drakes 0 to 3 attack buildings 0 to 3 at once; drake 5 takes building 4 and drake 4 takes
    // building 5 later, between dialogue lines.
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitAttackBuilding(drakes[i], buildings[i], false);

    bsi->CinematicBegin(2.5f, true);
    bsi->WaitGameTime(3.0f);

    Line(bsi, 44, 2080, true, 400, s.id[U183], 76, 1);
    bsi->SoundPlaySoundAtWaypoint(1281, WP_DRAKE_CINE_END_04, 1.0f, 0.0f, 1.0f, false);
    bsi->UnitAttackBuilding(drakes[5], buildings[4], false);
    bsi->SoundPlaySoundAtWaypoint(1279, WP_DRAKE_CINE_END_06, 0.8f, 0.0f, 1.0f, false);
    Line(bsi, 1, 2105, true, 250, s.id[U249], 76, 1);
    bsi->UnitAttackBuilding(drakes[4], buildings[5], false);
    bsi->SoundPlaySoundAtWaypoint(1279, WP_DRAKE_CINE_END_05, 0.7f, 0.0f, 1.0f, false);
    Line(bsi, 1, 2110, true, 400, s.id[U249], 76, 1);
    bsi->SoundPlaySoundAtWaypoint(1281, WP_DRAKE_CINE_END_01, 1.0f, 0.0f, 1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1279, WP_DRAKE_CINE_END_04, 0.75f, 0.0f, 1.0f, false);
    Line(bsi, 57, 2155, true, 350, s.id[U4], 76, 1);
    Line(bsi, 51, 2210, true, 0, s.id[U259], 76, 1);
    bsi->SoundPlaySoundAtWaypoint(1281, WP_DRAKE_CINE_END_03, 1.0f, 0.0f, 1.0f, false);

    // A last four-second hold before the sounds stop and the cinematic ends; the scene units and
    // drakes are not deleted here.
    bsi->WaitGameTime(4.0f);
    for (unsigned int slot : S.SoundSlots)
        bsi->SoundStopSound(slot, 1.0f);
    bsi->CinematicEnd(2.5f, true);
}
