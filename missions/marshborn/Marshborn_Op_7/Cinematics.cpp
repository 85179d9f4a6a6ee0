// Marshborn_Op_7: the opening (the lizard heroes, the enemy army and the
// dark army before the battle) and the ending (the four lizard heroes).
// Each runs inside one Event call; every actor it creates is deleted at its
// end.
#include <vector>

#include "State.h"

namespace {

// Looks up a waypoint by name; the result stays NONE_ID if the host writes nothing.
unsigned int Wp(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = NONE_ID;
    bsi->GetMapWaypointID(Name(name), id);
    return id;
}

// Creates a unit and records it in made, so the owning cinematic can delete all of its actors at
// the end.
unsigned int Create(BattleScriptInterface* bsi, std::vector<unsigned int>& made, unsigned int type,
                    unsigned int player, unsigned int waypoint)
{
    unsigned int unit = NONE_ID;
    bsi->UnitCreate(type, player, unit, waypoint, false, true);
    made.push_back(unit);
    return unit;
}

void Cut(BattleScriptInterface* bsi, const char* camWaypoint, float seconds)
{
    bsi->CameraMoveToCamWaypoint(Name(camWaypoint), seconds, true, true);
}

void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait, unsigned int delayMs,
          unsigned int unit = NONE_ID, unsigned int animation = NONE_ID, unsigned int further = NONE_ID)
{
    bsi->DialoguePlayLine(actor, line, wait, delayMs, unit, animation, further, true, NONE_ID, true);
}

// Waits on system time rather than game time. These waits are the ones sized from dialogue line
// lengths.
void RealWait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitSystemTime(seconds, false, 0);
}

// Stops each handle stored in CinematicSounds with a one-second fade. Both cinematics fill the
// first four entries before calling this.
void StopCinematicSounds(BattleScriptInterface* bsi)
{
    for (unsigned int sound : CinematicSounds)
        bsi->SoundStopSound(sound, 1.0f);
}

// Builds the opening scene, plays it as one blocking run of camera moves, dialogue and waits, and
// then deletes every unit in made.
void OpeningCinematic(BattleScriptInterface* bsi)
{
    std::vector<unsigned int> made;
    bsi->CinematicPrepareSound(SoundLevels[0], SoundLevels[1], SoundLevels[2], SoundLevels[3], 3.0f, 1, 1, 1);
    bsi->CameraEnable();
    Cut(bsi, "CWP_LIZARD_OPENING_FIXED", 0.0f);

    bsi->MusicSetThemeVolume(2, 0.75f);
    bsi->MusicPlayMusic(24, 2, 1.0f, 0.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->SoundPlaySoundAtWaypoint(1145, WP_MAP_CENTER, 0.9f, 0.0f, -1.0f, false);

    // Four heroes for player 0. The first three face the lizard facing point and the fourth faces
    // its own.
    const unsigned int h1 = Create(bsi, made, 186, 0, WP_EVENT_1_BLACKCLAW_SPAWN);
    const unsigned int h2 = Create(bsi, made, 183, 0, WP_EVENT_1_SILVERBLADE_SPAWN);
    const unsigned int h3 = Create(bsi, made, 249, 0, WP_EVENT_1_REDFANG_SPAWN);
    const unsigned int h4 = Create(bsi, made, 259, 0, WP_EVENT_1_WOWEN_SPAWN);
    for (unsigned int hero : {h1, h2, h3})
        bsi->UnitFaceWaypoint(hero, WP_EVENT_1_LIZARD_FACE, false, false);
    bsi->UnitFaceWaypoint(h4, WP_EVENT_1_WOWEN_FACE, false, false);

    // Seven soldiers, with types and spawn points paired by index.
    const unsigned int soldierTypes[7] = {224, 225, 228, 225, 224, 225, 224};
    const unsigned int soldierWaypoints[7] = {WP_EVENT_1_LIZARDMAN_1, WP_EVENT_1_NEWT_1, WP_EVENT_1_LIZARDMAN_2,
                                              WP_EVENT_1_NEWT_2,      WP_EVENT_1_LIZARDMAN_3, WP_EVENT_1_NEWT_3,
                                              WP_EVENT_1_LIZARDMAN_4};
    for (unsigned int i = 0; i < 7; ++i)
        bsi->UnitFaceWaypoint(Create(bsi, made, soldierTypes[i], 0, soldierWaypoints[i]), WP_EVENT_1_LIZARD_FACE,
                              false, false);

    const unsigned int patrol = Wp(bsi, "WP_ORDER_PATROL_0");
    // Eighteen player 1 units: numbers 1 to 6 are type 143, 7 to 12 are type 146 and 13 to 18 are
    // type 145. Spawn names use two digits, so i = 7 looks up WP_END_CINE_SPAWN_07. All of them
    // face the patrol waypoint.
    for (unsigned int i = 1; i <= 18; ++i) {
        const unsigned int type = i <= 6 ? 143 : (i <= 12 ? 146 : 145);
        const L_String spawn("WP_END_CINE_SPAWN_%02u", i);
        unsigned int waypoint = NONE_ID;
        bsi->GetMapWaypointID(spawn, waypoint);
        bsi->UnitFaceWaypoint(Create(bsi, made, type, 1, waypoint), patrol, false, false);
    }
    const unsigned int e1 = Create(bsi, made, 182, 1, Wp(bsi, "WP_END_CINE_SPAWN_MARRYN"));
    bsi->UnitFaceWaypoint(e1, patrol, true, false);
    const unsigned int e2 = Create(bsi, made, 246, 1, Wp(bsi, "WP_END_CINE_SPAWN_AMATHOR"));
    bsi->UnitFaceWaypoint(e2, patrol, true, false);

    // Two leaders and twelve army units for player 3. The army spawn names run from 1 to 12
    // without padding, unlike the player 1 spawns.
    const unsigned int d1 = Create(bsi, made, 212, 3, Wp(bsi, "WP_END_CINE_SPAWN_SATROS"));
    bsi->UnitFaceWaypoint(d1, Wp(bsi, "WP_INTRO_CINE_DUSKBORN_ARMY_SPAWN_1"), false, false);
    const unsigned int d2 = Create(bsi, made, 210, 3, Wp(bsi, "WP_END_CINE_SPAWN_BLOODQUEEN"));
    const unsigned int darkTypes[12] = {206, 206, 201, 201, 206, 206, 207, 207, 202, 202, 202, 202};
    for (unsigned int i = 0; i < 12; ++i) {
        const L_String spawn("WP_INTRO_CINE_DUSKBORN_ARMY_SPAWN_%u", i + 1);
        unsigned int waypoint = NONE_ID;
        bsi->GetMapWaypointID(spawn, waypoint);
        Create(bsi, made, darkTypes[i], 3, waypoint);
    }

    bsi->WaitGameTime(0.2f);
    // The handles are kept so StopCinematicSounds can end these sounds later.
    CinematicSounds[0] = bsi->SoundPlaySound(1219, 0.3f, 1.0f, -1.0f, false);
    CinematicSounds[1] = bsi->SoundPlaySound(1211, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[2] = bsi->SoundPlaySound(1208, 0.3f, 1.0f, -1.0f, false);
    CinematicSounds[3] = bsi->SoundPlaySound(91, 0.4f, 1.0f, -1.0f, false);

    const unsigned int dest = Wp(bsi, "WP_INTRO_ORDER_DEST");
    bsi->CinematicBegin(1.0f, true);

    // The first line starts without waiting, and the real-time waits below are sized from its
    // length t1. The waits 1.5, 0.5·t1, 0.5 and (t1 - 2 - 0.5·t1) add up to t1. Example: t1 = 6
    // gives waits of 1.5, 3, 0.5 and 1 seconds.
    const float t1 = bsi->DialogueGetDialogueLineLengthInSeconds(10, 2025);
    Line(bsi, 10, 2025, false, 0);
    RealWait(bsi, 1.5f);
    // The camera path and the march of the player 1 units near spawn 06 happen only when the line
    // lasts longer than the first 1.5-second wait.
    if (t1 > 1.5f) {
        bsi->CameraFollowPath(Name("CP_INTRO_ORDER"));
        bsi->UnitMoveAllUnitsInRadiusWaypoint(1, Wp(bsi, "WP_END_CINE_SPAWN_06"), 30.0f, dest, false, false);
    }
    RealWait(bsi, t1 * 0.5f);
    Cut(bsi, "CWP_OPENING_DUSKBORN", 0.0f);

    const unsigned int armyDest = Wp(bsi, "WP_INTRO_DUSKBORN_ARMY_DEST");
    // Player 3 units within 25 of army spawn 2 march to the army destination while the camera
    // follows.
    bsi->UnitMoveAllUnitsInRadiusWaypoint(3, Wp(bsi, "WP_INTRO_CINE_DUSKBORN_ARMY_SPAWN_2"), 25.0f, armyDest, true,
                                          false);
    RealWait(bsi, 0.5f);
    bsi->CameraFollowPath(Name("CP_DUSKBORN_ARMY"));
    RealWait(bsi, t1 - 2.0f - t1 * 0.5f);

    bsi->WaitGameTime(0.25f);
    Cut(bsi, "CWP_INTRO_OATH", 0.0f);
    bsi->WaitGameTime(0.25f);

    const float t2 = bsi->DialogueGetDialogueLineLengthInSeconds(10, 2030);
    Cut(bsi, "CWP_INTRO_OATH_OVERSHOT", t2);
    Line(bsi, 10, 2030, true, 750);
    Line(bsi, 10, 2035, true, 0);
    bsi->WaitGameTime(1.0f);

    Cut(bsi, "CWP_INTRO_LIZARD_START", 0.0f);
    const unsigned int dest2 = Wp(bsi, "WP_INTRO_ORDER_DEST_2");
    // Player 1 units within 30 of the first destination move on to the second one.
    bsi->UnitMoveAllUnitsInRadiusWaypoint(1, dest, 30.0f, dest2, true, false);
    bsi->WaitGameTime(0.5f);

    Cut(bsi, "CWP_INTRO_WOWEN_ZOOM", 8.0f);
    Line(bsi, 51, 2245, true, 300, h4, 76, 4);

    Cut(bsi, "CWP_INTRO_REDFANG_PAN", 3.0f);
    Line(bsi, 1, 2145, true, 0, h3, 76, 2);
    bsi->UnitPlayAnimationOnce(h4, 76, 5);
    bsi->WaitGameTime(0.25f);

    Cut(bsi, "CWP_INTRO_BLACKFANG_SHOT", 0.0f);
    bsi->WaitGameTime(0.25f);
    Line(bsi, 34, 2110, true, 250, h1, 76, 4);
    Line(bsi, 34, 2115, true, 300, h1, 76, 0);
    bsi->UnitPlayAnimationOnce(h3, 57, NONE_ID);

    Cut(bsi, "CWP_INTRO_SILVERBLADE_TURN", 0.5f);
    Line(bsi, 44, 2100, true, 250, h2, 76, 3);

    Cut(bsi, "CWP_INTRO_ALTER_1", 0.0f);
    Line(bsi, 51, 2250, true, 0);
    Cut(bsi, "CWP_INTRO_ALTER_2", 0.0f);
    bsi->WaitGameTime(3.0f);
    Cut(bsi, "CWP_INTRO_ALTER_3", 0.0f);
    bsi->WaitGameTime(1.0f);

    // Before the last shots, the four leaders are placed at their final positions. The player 3
    // pair face the army destination and the player 1 pair face the second order destination.
    bsi->UnitSetWaypoint(d2, Wp(bsi, "WP_INTRO_BLOODQUEEN_FINALSHOT"));
    bsi->UnitFaceWaypoint(d2, armyDest, true, false);
    bsi->UnitSetWaypoint(d1, Wp(bsi, "WP_INTRO_SATROS_FINALSHOT"));
    bsi->UnitFaceWaypoint(d1, armyDest, true, false);
    bsi->UnitSetWaypoint(e1, Wp(bsi, "WP_INTRO_MARRYN_FINAL"));
    bsi->UnitFaceWaypoint(e1, dest2, true, false);
    bsi->UnitSetWaypoint(e2, Wp(bsi, "WP_INTRO_AMATHOR_FINAL"));
    bsi->UnitFaceWaypoint(e2, dest2, true, false);

    const float t3 = bsi->DialogueGetDialogueLineLengthInSeconds(51, 2255);
    Cut(bsi, "CWP_INTRO_AFTER_ALTER", t3);
    Line(bsi, 51, 2255, true, 0);
    bsi->WaitGameTime(1.25f);

    // Each side gets a camera path, and its two leaders celebrate first. Then every unit of player
    // 3, and later of player 1, celebrates.
    Cut(bsi, "CWP_INTRO_DUSKBORN_FINAL_SHOT", 0.0f);
    bsi->WaitGameTime(0.25f);
    bsi->CameraFollowPath(Name("CP_INTRO_DUSKBORN_FINAL_PATH"));
    bsi->UnitCelebrateVictory(d1);
    bsi->UnitCelebrateVictory(d2);
    bsi->WaitGameTime(0.75f);
    bsi->UnitCelebrateVictoryAll(3);
    bsi->WaitGameTime(3.5f);

    Cut(bsi, "CWP_INTRO_ORDER_FINAL_SHOT", 0.0f);
    bsi->WaitGameTime(0.25f);
    bsi->CameraFollowPath(Name("CP_INTRO_ORDER_FINAL_PATH"));
    bsi->UnitCelebrateVictory(e1);
    bsi->UnitCelebrateVictory(e2);
    bsi->WaitGameTime(0.75f);
    bsi->UnitCelebrateVictoryAll(1);
    bsi->WaitGameTime(3.5f);

    Cut(bsi, "CWP_INTRO_OATH_OVERSHOT", 7.0f);
    Line(bsi, 1, 2150, true, 2000);

    StopCinematicSounds(bsi);
    // The play list is set before the cinematic ends. Afterwards every actor created here is
    // deleted.
    bsi->MusicSetMusicPlayList(false, 24, 23, 22, 21, 20, 19, 18, 17, 6, 16);
    bsi->CinematicEnd(1.0f, true);

    for (unsigned int unit : made)
        bsi->UnitDelete(unit);
}

// Builds the closing scene with only the four heroes, plays it as one blocking run and deletes
// them at the end.
void EndingCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicPrepareSound(SoundLevels[0], SoundLevels[1], SoundLevels[2], SoundLevels[3], 3.0f, 1, 1, 1);
    bsi->CameraEnable();
    Cut(bsi, "CWP_LIZARD_ENDING_FIXED", 0.0f);
    bsi->MusicPlayMusic(27, 1, 0.7f, 2.0f, false, 0.0f);

    std::vector<unsigned int> made;
    const unsigned int h1 = Create(bsi, made, 186, 0, WP_EVENT_6_LIZARD_BLACKCLAW_SPAWN);
    const unsigned int h2 = Create(bsi, made, 183, 0, WP_EVENT_6_LIZARD_SILVERBLADE_SPAWN);
    const unsigned int h3 = Create(bsi, made, 249, 0, WP_EVENT_6_LIZARD_REDFANG_SPAWN);
    const unsigned int h4 = Create(bsi, made, 259, 0, WP_EVENT_6_LIZARD_WOWEN_SPAWN);
    // The first hero faces the fourth and the other three face the facing point. Later the second
    // and third also turn to the fourth.
    bsi->UnitFaceUnit(h1, h4, false, true);
    for (unsigned int hero : {h2, h3, h4})
        bsi->UnitFaceWaypoint(hero, WP_EVENT_6_FACING, false, false);

    CinematicSounds[0] = bsi->SoundPlaySound(1219, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[1] = bsi->SoundPlaySound(1211, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[2] = bsi->SoundPlaySound(1208, 0.4f, 1.0f, -1.0f, false);
    CinematicSounds[3] = bsi->SoundPlaySound(91, 0.5f, 1.0f, -1.0f, false);

    const float t = bsi->DialogueGetDialogueLineLengthInSeconds(44, 2115);
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(0.75f);

    Cut(bsi, "CWP_ENDING_SILVERBLADE_PAN", t);
    Line(bsi, 44, 2115, true, 800, h2, 76, 7);
    Line(bsi, 34, 2130, true, 400, h1, 76, 1);

    Cut(bsi, "CWP_ENDING_WOWEN_ZOOM", 3.25f);
    bsi->WaitGameTime(1.0f);

    const float a = bsi->DialogueGetDialogueLineLengthInSeconds(51, 2265);
    const float b = bsi->DialogueGetDialogueLineLengthInSeconds(51, 2270);
    Line(bsi, 51, 2265, false, 0, h4, 76, 1);
    RealWait(bsi, 5.0f);

    Cut(bsi, "CWP_DARROC_SMILES", 0.0f);
    RealWait(bsi, 1.0f);
    bsi->CameraFollowPath(Name("CP_DARROC_SMILES"), b + a + 2.0f);
    RealWait(bsi, a - 5.0f);

    bsi->WaitGameTime(1.0f);
    Line(bsi, 51, 2270, true, 0, h4, 76, 4);
    bsi->UnitFaceUnit(h2, h4, true, true);
    bsi->UnitFaceUnit(h3, h4, true, true);
    bsi->WaitGameTime(2.5f);

    Cut(bsi, "CWP_ENDING_REDFANG_SHOT", 0.0f);
    Line(bsi, 1, 2155, true, 400, h3, 76, 4);

    const float c = bsi->DialogueGetDialogueLineLengthInSeconds(51, 2275);
    const float d = bsi->DialogueGetDialogueLineLengthInSeconds(51, 2280);
    const float e = bsi->DialogueGetDialogueLineLengthInSeconds(51, 2285);
    // The final path lasts the three lines plus one second, which covers the closing lines and the
    // trailing one-second wait.
    bsi->CameraFollowPath(Name("CP_FINAL_LIZARD_PATH"), e + d + c + 1.0f);

    Line(bsi, 51, 2275, true, 350, h4, 76, 1);
    Line(bsi, 51, 2280, true, 250, h4, 76, 5);
    Line(bsi, 51, 2285, true, 0, h4, 76, 12);
    bsi->WaitGameTime(1.0f);

    StopCinematicSounds(bsi);
    bsi->MusicSetThemeVolume(2, 1.0f);
    bsi->CinematicEnd(1.0f, true);

    for (unsigned int unit : made)
        bsi->UnitDelete(unit);
}

} // namespace

// Fades out, hides the units of players 1 to 4 and turns the AI off for the opening. Afterwards it
// restores both and puts the game camera on the lizard town. Setting ObjectivesScreenPending to 0
// lets TIMER_CINEMATIC_RESTORE, 1.1 seconds later, pop the objectives screen.
void PlayOpening(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    for (unsigned int player : {1u, 3u, 2u, 4u})
        bsi->UnitHideAll(true, player, false);
    bsi->EnableAIManager(false);
    OpeningCinematic(bsi);
    for (unsigned int player : {1u, 3u, 2u, 4u})
        bsi->UnitHideAll(false, player, false);
    bsi->EnableAIManager(true);
    bsi->GameCameraScrollToWayPoint(WP_LIZARD_TOWN, 0.0f);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    ObjectivesScreenPending = 0;
    ArmTimer(bsi, TIMER_CINEMATIC_RESTORE, 1.1f);
}

// Hides the units of all players 0 to 4 and plays the ending. Nothing is unhidden, because the
// caller ends the game right after.
void PlayEnding(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    for (unsigned int player : {0u, 1u, 2u, 3u, 4u})
        bsi->UnitHideAll(true, player, false);
    EndingCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
}
