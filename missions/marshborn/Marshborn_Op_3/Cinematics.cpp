// Marshborn_Op_3: the six cinematics, straight-line code blocking in the
// host's waits: the opening, the tyrant lair, the three statue scenes and
// the ending. The clan leaders exist only for the opening and the ending.
#include "State.h"

namespace {

// NO_UNIT is passed as the speaker for lines with no on-screen speaker.
constexpr unsigned int NO_UNIT = NONE_ID;
constexpr unsigned int TALK = 76; // the talking animation

// Line forwards to DialoguePlayLine with fixed trailing arguments and returns its result.
// EndingCinematic sums these results and divides by 1000 to compare them with seconds.
unsigned int Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait, unsigned int delay,
                  unsigned int speaker, unsigned int animation, unsigned int value)
{
    return bsi->DialoguePlayLine(actor, line, wait, delay, speaker, animation, value, true, NONE_ID, true);
}

// Len gives a line's length in seconds. It is read before a non-waiting line so the wait can be
// split around an animation, or so a camera move can be timed to the line.
float Len(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

// Game waits in game time and System in system time. The split-line pattern below waits in System;
// most pauses between shots use Game.
void Game(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitGameTime(seconds);
}

void System(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitSystemTime(seconds, false, 0);
}

void Camera(BattleScriptInterface* bsi, const char* camWaypoint, float seconds)
{
    bsi->CameraMoveToCamWaypoint(Name(camWaypoint), seconds, true, true);
}

// Passes the four SoundLevels entries. Every cinematic here calls it before CinematicBegin.
void PrepareSound(BattleScriptInterface* bsi)
{
    bsi->CinematicPrepareSound(SoundLevels[0], SoundLevels[1], SoundLevels[2], SoundLevels[3], 3.0f, 1, 1, 1);
}

// Creates a unit of the given type for player 0 and returns its id. The id stays NONE_ID if
// creation did not fill it. The ids are not kept in State, so each cinematic deletes its leaders
// before returning.
unsigned int Leader(BattleScriptInterface* bsi, unsigned int type, WaypointName at)
{
    unsigned int id = NONE_ID;
    bsi->UnitCreateAtExactWaypointLocation(type, 0, id, Waypoint(at), false, true);
    return id;
}

void Move(BattleScriptInterface* bsi, unsigned int unit, WaypointName to)
{
    bsi->UnitMoveWaypoint(unit, Waypoint(to), false, false, false, true);
}

// Stops whatever ids the CinematicSounds slots currently hold, including ones left by an earlier
// cinematic.
void StopCinematicSounds(BattleScriptInterface* bsi)
{
    for (unsigned int sound : State.CinematicSounds)
        bsi->SoundStopSound(sound, 1.0f);
}

// Hides the units of players 1, 2 and 4 and spawns four leaders. It then plays the scene and
// deletes the leaders and unhides the same players at the end.
void OpeningCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    for (unsigned int p : {1u, 2u, 4u})
        bsi->UnitHideAll(true, p, false);
    PrepareSound(bsi);
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraEnable();

    const unsigned int green = Leader(bsi, 259, WP_INTRO_WOWEN_SPAWN);
    bsi->UnitFaceWaypoint(green, Waypoint(WP_INTRO_WOWEN_TARGET), false, false);
    const unsigned int red = Leader(bsi, 249, WP_INTRO_REDFANG_SPAWN);
    bsi->UnitFaceWaypoint(red, Waypoint(WP_INTRO_REDFANG_TARGET), false, false);
    const unsigned int black = Leader(bsi, 186, WP_INTRO_BLACKCLAW_SPAWN);
    bsi->UnitFaceWaypoint(black, Waypoint(WP_INTRO_BLACKCLAW_TARGET), false, false);
    const unsigned int fourth = Leader(bsi, 183, WP_INTRO_SILVERBLADE_SPAWN);
    bsi->UnitFaceWaypoint(fourth, Waypoint(WP_INTRO_SILVERBLADE_TARGET), false, false);

    // The ids are stored so that StopCinematicSounds can stop them once the scene is over.
    s.CinematicSounds[0] = bsi->SoundPlaySound(1224, 0.5f, 1.0f, -1.0f, false);
    s.CinematicSounds[1] = bsi->SoundPlaySound(1239, 0.5f, 1.0f, -1.0f, false);
    s.CinematicSounds[2] = bsi->SoundPlaySound(1241, 0.25f, 1.0f, -1.0f, false);
    s.CinematicSounds[3] = bsi->SoundPlaySound(214, 0.4f, 1.0f, -1.0f, false);

    bsi->MusicPlayMusic(24, 1, 1.0f, 0.0f, false, 0.0f);
    bsi->CameraFollowPath(Name("CINE_INTRO"));
    // This sound has its own field, so StopCinematicSounds leaves it playing after the cinematic.
    s.TurtlePostSound =
        bsi->SoundPlaySoundAtWaypoint(2603, Waypoint(WP_BEASTKIN_TURTLE_1_SPAWN), 0.8f, 1.0f, -1.0f, false);
    bsi->CinematicBegin(0.5f, true);

    bsi->UnitMoveWaypointExactLocation(red, Waypoint(WP_INTRO_REDFANG_TARGET), true, false, false, true);
    bsi->UnitMoveWaypointExactLocation(black, Waypoint(WP_INTRO_BLACKCLAW_TARGET), true, false, false, true);
    bsi->UnitMoveWaypointExactLocation(fourth, Waypoint(WP_INTRO_SILVERBLADE_TARGET), true, false, false, true);
    bsi->UnitMoveWaypointExactLocation(green, Waypoint(WP_INTRO_WOWEN_TARGET), true, true, false, true);
    Game(bsi, 0.5f);

    Line(bsi, 51, 2115, true, 400, green, TALK, 1);
    Game(bsi, 0.25f);

    // This is the split-line pattern. It measures t, starts the line without waiting, waits t/2,
    // plays a talk animation and waits t/2 again. For t = 4 s, the animation lands at 2 s and the
    // total wait is the whole line.
    float t = Len(bsi, 1, 2050);
    Line(bsi, 1, 2050, false, 0, red, TALK, 6);
    System(bsi, t / 2);
    bsi->UnitPlayAnimationOnce(red, TALK, 6);
    System(bsi, t / 2);
    Game(bsi, 0.25f);

    bsi->UnitFaceWaypoint(green, Waypoint(WP_WOWEN_FACE), true, false);
    bsi->CameraFollowPath(Name("CINE_INTRO_02"), Len(bsi, 51, 2120));
    Line(bsi, 51, 2120, true, 500, NO_UNIT, NONE_ID, NONE_ID);

    bsi->UnitFaceUnit(green, black, true, false);
    bsi->UnitFaceUnit(red, green, true, true);
    bsi->UnitFaceUnit(black, green, true, false);
    bsi->UnitFaceUnit(fourth, green, true, false);

    Line(bsi, 44, 2040, true, 500, NO_UNIT, NONE_ID, NONE_ID);
    Camera(bsi, "CWP_INTRO_BLACK_HEAD", 0.0f);
    Game(bsi, 0.25f);

    bsi->CameraFollowPath(Name("CINE_INTRO_BLACK_VORM_HEAD"), Len(bsi, 51, 2125));
    Line(bsi, 51, 2125, true, 250, NO_UNIT, NONE_ID, NONE_ID);

    const float h = Len(bsi, 51, 2130) / 2;
    Line(bsi, 51, 2130, false, 0, NO_UNIT, NONE_ID, NONE_ID);
    Camera(bsi, "CWP_INTRO_GREEN_HEAD", 0.0f);
    System(bsi, 0.25f);
    bsi->CameraFollowPath(Name("CINE_INTRO_GREEN_VORM_HEAD"), h);
    System(bsi, 0.5f);
    System(bsi, h + 0.75f);

    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraFollowPath(Name("CINE_INTRO_RED_VORM_HEAD"), h);
    System(bsi, h);
    bsi->UnitFaceUnit(green, red, false, false);
    Game(bsi, 1.0f);
    bsi->SetTerrainLayerToAboveGround();
    Camera(bsi, "CWP_CINE_INTRO", 0.0f);
    Game(bsi, 0.5f);

    t = Len(bsi, 1, 2055);
    // The path spans the sum of the three lines played next, so it covers the whole exchange.
    bsi->CameraFollowPath(Name("CINE_INTRO_03"), t + Len(bsi, 51, 2135) + Len(bsi, 44, 2045));
    Line(bsi, 1, 2055, false, 0, red, TALK, 5);
    System(bsi, t / 2);
    bsi->UnitPlayAnimationOnce(red, TALK, 11);
    // The second half is shortened by 1.5 s, and that time is waited after the third animation, so
    // the total is still t. For t = 5, the waits are 2.5, 1.0 and 1.5.
    System(bsi, t / 2 - 1.5f);
    bsi->UnitPlayAnimationOnce(red, TALK, 2);
    System(bsi, 1.5f);

    Line(bsi, 44, 2045, true, 0, fourth, TALK, 7);
    Line(bsi, 51, 2135, true, 200, green, TALK, 1);

    t = Len(bsi, 51, 2140);
    Camera(bsi, "CWP_INTRO_END_SHOT", t);
    Line(bsi, 51, 2140, false, 0, green, TALK, 7);
    System(bsi, t / 2);
    bsi->UnitPlayAnimationOnce(green, TALK, 7);
    System(bsi, t / 2);

    Line(bsi, 1, 2060, true, 0, red, TALK, 12);
    bsi->UnitFaceWaypoint(red, Waypoint(WP_INTRO_REDFANG_TARGET), false, true);
    Move(bsi, red, WP_ALL_WALK);
    Game(bsi, 1.5f);
    Move(bsi, green, WP_ALL_WALK);
    Move(bsi, black, WP_ALL_WALK);
    Move(bsi, fourth, WP_ALL_WALK);
    Game(bsi, 1.5f);

    StopCinematicSounds(bsi);
    // The playlist is set before CinematicEnd and runs from track 24 down to 17, with two NONE_ID
    // fillers.
    bsi->MusicSetMusicPlayList(false, 24, 23, 22, 21, 20, 19, 18, 17, NONE_ID, NONE_ID);
    bsi->CinematicEnd(2.5f, false);

    // The same three players hidden at the start are unhidden again, in a different order.
    for (unsigned int leader : {green, red, black, fourth})
        bsi->UnitDelete(leader);
    for (unsigned int p : {2u, 1u, 4u})
        bsi->UnitHideAll(false, p, false);
}

// Reads State.TombCreature, so that unit must exist before this runs. Spawns its own four leaders
// and deletes them at the end.
void EndingCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const unsigned int creature = s.TombCreature;
    for (unsigned int p : {1u, 2u, 3u, 0u})
        bsi->UnitHideAll(true, p, false);
    PrepareSound(bsi);
    // The visible layer is saved so that SetVisibleTerrainLayer at the end can restore whatever
    // the player was viewing.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToBelowGround();
    Camera(bsi, "CWP_CINE_END_01", 0.0f);

    const unsigned int rebirth = Waypoint(WP_END_DARROC_REBIRTH_SPAWN);
    const unsigned int green = Leader(bsi, 259, WP_END_WOWEN);
    bsi->UnitFaceWaypoint(green, rebirth, false, false);
    const unsigned int fourth = Leader(bsi, 183, WP_END_SILVERBLADE);
    bsi->UnitFaceWaypoint(fourth, rebirth, false, false);
    const unsigned int red = Leader(bsi, 249, WP_END_REDFANG);
    bsi->UnitFaceWaypoint(red, rebirth, false, false);
    const unsigned int black = Leader(bsi, 186, WP_END_BLACKCLAW);
    bsi->UnitFaceWaypoint(black, rebirth, false, false);

    s.CinematicSounds[0] = bsi->SoundPlaySound(1211, 0.3f, 1.0f, -1.0f, false);
    bsi->MusicPlayMusic(31, 1, 1.0f, 2.0f, false, 0.0f);
    bsi->CameraEnable();
    bsi->CinematicBegin(2.0f, true);

    Camera(bsi, "CWP_CINE_END_01_ZOOM", Len(bsi, 51, 2145) + Len(bsi, 1, 2065));
    Line(bsi, 51, 2145, true, 500, green, TALK, 7);
    Line(bsi, 1, 2065, true, 250, red, TALK, 1);
    Line(bsi, 34, 2065, true, 450, black, TALK, 1);
    Line(bsi, 51, 2150, true, 400, green, TALK, 1);

    Camera(bsi, "CWP_ENDING_DARROC_TOMB_WHAT", 1.0f);
    Line(bsi, 34, 2070, true, 100, black, TALK, 1);
    Camera(bsi, "CWP_ENDING_DARROC_TOMB_EXPLAIN", 5.0f);
    Line(bsi, 1, 2070, true, 350, red, TALK, 1);

    float t = Len(bsi, 51, 2155);
    Line(bsi, 51, 2155, false, 0, green, TALK, 5);
    System(bsi, t / 2);
    bsi->UnitPlayAnimationOnce(green, TALK, 4);
    System(bsi, t / 2);
    Game(bsi, 0.33f);

    t = Len(bsi, 51, 2160);
    Camera(bsi, "CWP_CINE_END_02", t);
    Line(bsi, 51, 2160, true, 250, green, TALK, 6);
    bsi->MusicStopMusic(2.0f);
    Move(bsi, green, WP_END_DRUMS);
    bsi->UnitFaceUnit(black, green, true, false);
    bsi->UnitFaceUnit(red, green, true, false);
    bsi->UnitFaceUnit(fourth, green, true, true);

    Line(bsi, 51, 2165, true, 0, green, TALK, 1);
    Move(bsi, red, WP_REDFANG_BACK);
    Move(bsi, black, WP_BLACKCLAW_BACK);
    Move(bsi, fourth, WP_SILVERBLADE_BACK);
    // These three waits add up to 0.8 s of game time.
    Game(bsi, 0.5f);
    Game(bsi, 0.1f);
    Game(bsi, 0.2f);
    bsi->UnitFaceUnit(red, green, true, false);

    Camera(bsi, "CWP_CINE_END_03", 0.0f);
    bsi->MusicPlayMusic(29, 1, 0.9f, 0.0f, false, 0.0f);
    bsi->SoundPlaySoundAtWaypoint(2522, Waypoint(WP_END_DRUMS), -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(2461, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    Game(bsi, 0.8f);
    bsi->SoundPlaySound(1222, -1.0f, 0.0f, -1.0f, false);
    Game(bsi, 0.2f);

    s.CinematicSounds[1] = bsi->SoundPlaySound(1207, 0.7f, 7.0f, -1.0f, false);
    s.CinematicSounds[2] = bsi->SoundPlaySound(1208, 0.7f, 6.0f, -1.0f, false);

    Line(bsi, 51, 2170, true, 0, green, TALK, 8);
    for (unsigned int leader : {red, fourth, black})
        bsi->UnitFaceWaypoint(leader, rebirth, true, false);
    bsi->CameraFollowPath(Name("CP_DARROC_RISE"));
    Game(bsi, 2.0f);

    bsi->UnitSetFrozen(creature, NONE_ID, true);
    bsi->UnitPlayAnimation(creature, 82, NONE_ID, false);
    bsi->SoundPlaySound(2063, 0.7f, 0.0f, -1.0f, false);
    bsi->CameraJitterFull(12.0f, 1.0f, 0.0f);

    // The creature's three lines take most of twelve seconds; the rest is
    // waited in game time. The sum is taken in floating point, so lines
    // longer than twelve seconds in all leave no wait rather than a huge one.
    const unsigned int r1 = Line(bsi, 57, 2000, true, 0, creature, NONE_ID, NONE_ID);
    const unsigned int r2 = Line(bsi, 57, 2005, true, 0, creature, NONE_ID, NONE_ID);
    const unsigned int r3 = Line(bsi, 57, 2010, true, 350, creature, NONE_ID, NONE_ID);
    // For example, returns of 3000, 4000 and 3500 give j = 1.5 s of extra wait.
    const double j = 12.0 - (static_cast<double>(r1) + static_cast<double>(r2) + static_cast<double>(r3)) / 1000.0;
    if (j > 0.0)
        Game(bsi, static_cast<float>(j));

    bsi->UnitSetIdle(creature);
    Camera(bsi, "CWP_CINE_END_04", 0.0f);
    Move(bsi, green, WP_END_WOWEN);
    Move(bsi, creature, WP_END_DARROC);
    Game(bsi, 1.0f);
    bsi->UnitFaceWaypoint(green, Waypoint(WP_END_DARROC), true, false);

    Line(bsi, 51, 2175, true, 250, green, TALK, 1);
    bsi->MusicPlayMusic(23, 1, 1.0f, 4.0f, false, 0.0f);
    t = Len(bsi, 51, 2180);
    Line(bsi, 51, 2180, false, 0, green, TALK, 4);
    Move(bsi, red, WP_END_REDFANG);
    Move(bsi, fourth, WP_END_SILVERBLADE);
    Move(bsi, black, WP_END_BLACKCLAW);
    System(bsi, 2.0f);
    for (unsigned int leader : {red, fourth, black})
        bsi->UnitFaceWaypoint(leader, Waypoint(WP_END_DARROC), true, false);
    System(bsi, t - 2.0f);
    Game(bsi, 0.25f);

    bsi->CameraFollowPath(Name("CP_DARROC_SPEECH"));
    Line(bsi, 57, 2015, true, 250, creature, TALK, 3);
    Line(bsi, 57, 2020, true, 500, creature, TALK, 2);
    t = Len(bsi, 57, 2025);
    Line(bsi, 57, 2025, false, 0, creature, TALK, 2);
    System(bsi, t / 2);
    bsi->UnitPlayAnimationOnce(creature, TALK, 2);
    System(bsi, t / 2);
    Game(bsi, 0.65f);

    Line(bsi, 57, 2030, true, 500, creature, TALK, 1);
    Camera(bsi, "CWP_CINE_END_05", 3.0f);
    Game(bsi, 0.5f);
    Line(bsi, 44, 2050, true, 350, fourth, TALK, 1);

    t = Len(bsi, 57, 2035);
    Line(bsi, 57, 2035, false, 0, creature, TALK, 2);
    System(bsi, t / 2);
    bsi->UnitPlayAnimationOnce(creature, TALK, 2);
    System(bsi, t / 2);
    Game(bsi, 0.75f);

    Camera(bsi, "CWP_CINE_END_06", 3.0f);
    Line(bsi, 57, 2040, false, 0, creature, NONE_ID, NONE_ID);
    // Roadblock 1 is also opened when the fourth lair tyrant dies in TunnelsUnitKilled.
    bsi->SetRoadblockPassability(1, true);
    bsi->UnitMoveWaypoint(creature, Waypoint(WP_DARROC_LEAVE_01), false, false, false, true);
    bsi->UnitMoveWaypoint(creature, Waypoint(WP_DARROC_LEAVE_02), false, false, true, true);
    bsi->UnitMoveWaypoint(creature, Waypoint(WP_DARROC_LEAVE_03), false, false, true, true);
    bsi->UnitMoveWaypoint(creature, Waypoint(WP_DARROC_LEAVE_04), false, false, true, true);
    bsi->UnitMoveWaypoint(creature, Waypoint(WP_END_DEPARTURE), false, false, true, true);
    Game(bsi, 1.0f);

    Camera(bsi, "CWP_CINE_END_07", 4.0f);
    // The departures are staggered by 0.6, 0.3 and 0.7 s, with a final 2.0 s before the sounds
    // stop.
    Move(bsi, red, WP_END_DEPARTURE);
    Game(bsi, 0.6f);
    Move(bsi, fourth, WP_END_DEPARTURE);
    Game(bsi, 0.3f);
    Move(bsi, green, WP_END_DEPARTURE);
    Game(bsi, 0.7f);
    Move(bsi, black, WP_END_DEPARTURE);
    Game(bsi, 2.0f);

    StopCinematicSounds(bsi);
    bsi->CinematicEnd(2.5f, false);
    bsi->SetVisibleTerrainLayer(layer);
    for (unsigned int leader : {green, fourth, black, red})
        bsi->UnitDelete(leader);
    for (unsigned int p : {2u, 1u, 3u})
        bsi->UnitHideAll(false, p, false);
}

// Holds one statue's settings. The member pointers pick which head objects and which raised flags
// in State a scene reads, so StatueScene uses one body for all three statues.
struct SceneData {
    bool belowGround;
    const char* firstCamera;
    unsigned int MissionState::*head;
    unsigned int spiritType;
    const char* spiritPath;
    Clan clan;
    unsigned int MissionState::*entranceHead;
    // These point to the other two statues' raised flags. Their count becomes the tomb entrance
    // animation parameter.
    bool MissionState::*others[2];
};

// Indexed by the Statue value, so the entries must follow that enum's order. Only the red entry
// starts below ground.
const SceneData kScenes[] = {
    {true, "INTRO_STATUEPAN_RED", &MissionState::RedHeadStatue, CHAMPION_RED, "CP_RED_HEAD_SPIRIT", CLAN_RED,
     &MissionState::TombEntranceRedHead, {&MissionState::GreenStatueRaised, &MissionState::BlackStatueRaised}},
    {false, "INTRO_STATUEPAN_GREEN", &MissionState::GreenHeadStatue, CHAMPION_GREEN, "CP_GREEN_HEAD_SPIRIT",
     CLAN_GREEN, &MissionState::TombEntranceGreenHead, {&MissionState::RedStatueRaised, &MissionState::BlackStatueRaised}},
    {false, "INTRO_STATUEPAN_BLACK", &MissionState::BlackHeadStatue, CHAMPION_BLACK, "CP_BLACK_HEAD_SPIRIT",
     CLAN_BLACK, &MissionState::TombEntranceBlackHead, {&MissionState::GreenStatueRaised, &MissionState::RedStatueRaised}},
};

// The flag makes the ambient sound start once, whichever statue scene reaches here first.
void EntranceAmbience(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    if (s.EntranceAmbientStarted)
        return;
    bsi->SoundPlaySoundAtWaypoint(2095, Waypoint(WP_VORM_ENTRANCE_AMBIENT), 0.35f, 1.0f, -1.0f, false);
    s.EntranceAmbientStarted = true;
}

// Overwrites CinematicSounds slots 0 to 2 with the new ids.
void ThreeSounds(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    s.CinematicSounds[0] = bsi->SoundPlaySound(1224, 0.4f, 1.0f, -1.0f, false);
    s.CinematicSounds[1] = bsi->SoundPlaySound(1239, 0.5f, 1.0f, -1.0f, false);
    s.CinematicSounds[2] = bsi->SoundPlaySound(1241, 0.25f, 1.0f, -1.0f, false);
}

// Stops the first count slots, so count must not exceed the size of CinematicSounds.
void StopSounds(BattleScriptInterface* bsi, unsigned int count)
{
    for (unsigned int k = 0; k < count; ++k)
        bsi->SoundStopSound(State.CinematicSounds[k], 1.0f);
}

} // namespace

// The game camera is placed at the champion spawn before the fade-in, so play resumes there.
void LaunchOpening(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    OpeningCinematic(bsi);
    bsi->GameCameraMoveToWaypoint(Waypoint(WP_INTRO_CHAMPION_SPAWN));
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, false);
}

void LaunchEnding(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    EndingCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
}

// Moves player 0's units within 30 of the lair to the hold position. It then spawns four tyrants
// as player 0: three of type 23 with difficulty overrides and a fourth of type 77 with override
// 303.
void LairCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    for (unsigned int p : {1u, 2u, 3u})
        bsi->UnitHideAll(true, p, false);
    PrepareSound(bsi);
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraEnable();

    bsi->UnitMoveAllUnitsInRadiusWaypoint(0, Waypoint(WP_BEHOLDER_LAIR), 30.0f, Waypoint(WP_BEHOLDER_HOLD_POSITION), true,
                                          true);
    bsi->CameraFollowPath(Name("CINE_BEHOLDER_LAIR"));
    bsi->CinematicBegin(0.5f, true);

    const WaypointName spawns[4] = {WP_BEHOLDER_LAIR_BEHOLDER_1_SPAWN, WP_BEHOLDER_LAIR_BEHOLDER_2_SPAWN,
                                    WP_BEHOLDER_LAIR_BEHOLDER_3_SPAWN, WP_BEHOLDER_LAIR_BEHOLDER_4_SPAWN};
    const WaypointName targets[4] = {WP_BEHOLDER_LAIR_BEHOLDER_1_TARGET, WP_BEHOLDER_LAIR_BEHOLDER_2_TARGET,
                                     WP_BEHOLDER_LAIR_BEHOLDER_3_TARGET, WP_BEHOLDER_LAIR_BEHOLDER_4_TARGET};
    for (unsigned int n = 0; n < 4; ++n)
        bsi->UnitCreateAtExactWaypointLocation(n < 3 ? 23 : 77, 0, s.LairTyrants[n], Waypoint(spawns[n]), false, true);
    for (unsigned int n = 0; n < 3; ++n)
        SetOverrideByDifficulty(bsi, s.Difficulty, s.LairTyrants[n], 300, 264, 301);
    bsi->UnitSetOverrideParameters(s.LairTyrants[3], 303);
    for (unsigned int n = 0; n < 4; ++n)
        bsi->UnitMoveWaypoint(s.LairTyrants[n], Waypoint(targets[n]), true, false, false, true);
    Game(bsi, 1.0f);

    Line(bsi, 126, 11200, true, 0, s.LairTyrants[0], TALK, NONE_ID);

    // The tyrants pass to player 5, the player the tunnel and cube lair creatures are created
    // under, only after the speech.
    for (unsigned int tyrant : s.LairTyrants)
        bsi->UnitChangePlayer(tyrant, 5);
    bsi->CinematicEnd(1.0f, false);
    for (unsigned int p : {2u, 1u, 3u})
        bsi->UnitHideAll(false, p, false);
    bsi->GameCameraScrollToWayPoint(Waypoint(WP_BEHOLDER_HOLD_POSITION), 0.0f);
    bsi->CinematicFadeInAfterCinematic(0.0f, false);
}

// The red scene starts its single sound before hiding units, while green and black call
// ThreeSounds after the first camera. The spirit appears only if player 0's champion matches the
// statue.
void StatueScene(BattleScriptInterface* bsi, Statue statue)
{
    MissionState& s = State;
    const SceneData& d = kScenes[statue];
    PrepareSound(bsi);
    const auto layer = [bsi](bool below) {
        if (below)
            bsi->SetTerrainLayerToBelowGround();
        else
            bsi->SetTerrainLayerToAboveGround();
    };
    if (statue == STATUE_RED) {
        s.CinematicSounds[0] = bsi->SoundPlaySound(1207, 0.4f, 1.0f, -1.0f, false);
        bsi->SoundPlaySound(1254, -1.0f, 0.0f, -1.0f, false);
        bsi->UnitHideAll(true, 0, false);
        bsi->CameraEnable();
        layer(d.belowGround);
        Camera(bsi, d.firstCamera, 0.0f);
    } else {
        bsi->UnitHideAll(true, 0, false);
        bsi->CameraEnable();
        layer(d.belowGround);
        Camera(bsi, d.firstCamera, 0.0f);
        ThreeSounds(bsi);
        bsi->SoundPlaySound(1254, -1.0f, 0.0f, -1.0f, false);
    }

    bsi->CinematicBegin(1.0f, true);
    // s.*d.head reads the State field that this statue's entry points to.
    bsi->ObjectPlayAnimation(s.*d.head, 0, NONE_ID, false);
    Game(bsi, 1.0f);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    Game(bsi, 1.0f);

    if (bsi->GetChampionType(0) == d.spiritType) {
        bsi->CameraFollowPath(Name(d.spiritPath));
        Game(bsi, 3.0f);
        SummonSpirit(bsi, d.clan);
    }

    Game(bsi, 1.5f);
    bsi->SetTerrainLayerToAboveGround();
    Camera(bsi, "CWP_TOMB_ENTRANCE", 0.0f);
    bsi->ObjectPlayAnimation(s.*d.entranceHead, 0, NONE_ID, false);

    // Sound teardown depends on the statue. Black stops three slots and then starts the ambience
    // later; green starts the ambience first and stops three slots later; red stops slot 0 only.
    if (statue == STATUE_BLACK)
        StopSounds(bsi, 3);
    Game(bsi, 2.0f);
    if (statue == STATUE_GREEN)
        EntranceAmbience(bsi);

    // Ranges from 0 to 2. For example, a green scene with red raised and black not gives 1.
    const unsigned int othersRaised = (s.*d.others[0] ? 1u : 0u) + (s.*d.others[1] ? 1u : 0u);
    bsi->ObjectPlayAnimation(s.TombEntrance, 0, othersRaised, true);
    Game(bsi, 2.0f);

    if (statue == STATUE_RED)
        StopSounds(bsi, 1);
    else if (statue == STATUE_GREEN)
        StopSounds(bsi, 3);
    else
        EntranceAmbience(bsi);

    bsi->CinematicEnd(1.0f, true);
    bsi->UnitHideAll(false, 0, false);
    // The red scene returns below ground to its first camera, where it started.
    if (statue == STATUE_RED) {
        bsi->SetTerrainLayerToBelowGround();
        Camera(bsi, d.firstCamera, 0.0f);
    }
}
