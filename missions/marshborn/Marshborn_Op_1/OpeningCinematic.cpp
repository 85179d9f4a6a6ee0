// Marshborn_Op_1: the start of play: the expansion grid, the opening
// cinematic (the narrator, the leader's speech at the campfire, the heroes
// before the gate), then the champion, the resources and the main goal.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// The units hidden during the opening, in order; slot 2 of ShrineShamans
// holds a shaman on easy only, and a slot never assigned is skipped.
void HideAreaUnits(BattleScriptInterface* bsi, bool hide)
{
    MissionState& s = State;
    const unsigned int units[] = {
        s.Shaman,           s.ShrineShamans[0],    s.ShrineShamans[2],  s.DrawbridgeRogues[0],
        s.DrawbridgeRogues[1], s.DrawbridgeRogues[2], s.DrawbridgeLizardman, s.BridgeRangers[0],
        s.BridgeRangers[1], s.BridgeRangers[2],    s.ShrineShamans[1],
    };
    for (unsigned int unit : units)
        if (unit != 0)
            bsi->UnitHide(unit, hide, false);
}

void CreateChampion(BattleScriptInterface* bsi, unsigned int waypoint)
{
    MissionState& s = State;
    bsi->SelectChampion(0);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    // Only champion types 231 to 234 are created; for any other type the function returns with no
    // unit made.
    if (type < 231 || type > 234)
        return;
    // Any earlier champion is killed and deleted first, and UnitCreate then writes the new id into
    // ChampionID.
    if (s.ChampionID != NONE_ID) {
        bsi->UnitKill(s.ChampionID);
        bsi->UnitDelete(s.ChampionID);
    }
    bsi->UnitCreate(type, 0, s.ChampionID, waypoint, false, true);
}

float Len(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    // Gives a line's length in seconds; the cinematic uses it to time gestures and camera paths.
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

void WaitSystem(BattleScriptInterface* bsi, float seconds)
{
    // Waits in system time, unlike the WaitGameTime calls around it.
    bsi->WaitSystemTime(seconds, false, 0);
}

void PlayOpeningCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // talk is animation 76, used for the leader's speech gestures.
    constexpr unsigned int talk = 76;

    // Preparation.
    PrepareSound(bsi);
    // The shrine is revealed and the torches switch to animation 1 for the cinematic; they go back
    // to 30 at the end.
    bsi->PlayerRevealLOSAtWaypoint(0, WAYPOINT("WP_DARROC_SHRINE"), 50, true);
    for (unsigned int torch : s.TikiTorches)
        bsi->ObjectPlayAnimation(torch, 1, NONE_ID, false);
    bsi->CameraSetFogDistances(1000, 2000);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraMoveToCamWaypoint(Name("CWP_OPENING_CINE_START"), 0, true, true);
    bsi->MusicSetMusicPlayList(false, 19, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID,
                               NONE_ID);
    bsi->MusicStartMusic();

    // Ambience.
    s.OpeningSounds[1] = bsi->SoundPlaySound(1213, 0.5f, 1, -1.0f, false);
    s.OpeningSounds[2] = bsi->SoundPlaySound(1208, 0.7f, 20, -1.0f, false);
    s.OpeningSound5 = bsi->SoundPlaySound(1211, 0.7f, 10, -1.0f, false);

    // The campfire: the leader, two heroes and eight captains.
    unsigned int units[16];
    for (unsigned int& unit : units)
        unit = NONE_ID;
    unsigned int& leader = units[0];
    unsigned int& hero183 = units[11];
    const struct {
        unsigned int type;
        unsigned int waypoint;
    } campfire[] = {
        {259, WAYPOINT("WP_INTRO_WOWEN_SPAWN")},         {186, WAYPOINT("WP_INTRO_BLACKCLAW_SPAWN")},
        {249, WAYPOINT("WP_INTRO_REDFANG_SPAWN")},       {222, WAYPOINT("WP_INTRO_CAPTAIN_ARCHER_1")},
        {222, WAYPOINT("WP_INTRO_CAPTAIN_ARCHER_2")},    {222, WAYPOINT("WP_INTRO_CAPTAIN_ARCHER_3")},
        {222, WAYPOINT("WP_INTRO_CAPTAIN_ARCHER_4")},    {224, WAYPOINT("WP_INTRO_CAPTAIN_LIZARDMAN_1")},
        {224, WAYPOINT("WP_INTRO_CAPTAIN_LIZARDMAN_2")}, {224, WAYPOINT("WP_INTRO_CAPTAIN_LIZARDMAN_3")},
        {224, WAYPOINT("WP_INTRO_CAPTAIN_LIZARDMAN_4")},
    };
    for (unsigned int i = 0; i < 11; ++i)
        bsi->UnitCreate(campfire[i].type, 0, units[i], campfire[i].waypoint, false, true);
    for (unsigned int i = 0; i < 11; ++i)
        bsi->UnitFaceWaypoint(units[i], WAYPOINT("WP_INTRO_LOOKAT_CAMPFIRE"), true, false);
    // The gate defenders are turned towards the graveyard ahead of the gate shot.
    GateDefendersFaceGraveyard(bsi);

    // The narrator.
    bsi->CameraFollowPath(Name("CINE_OPENING_NARRATOR_PART_01"), 30);
    bsi->CinematicBegin(2.5f, true);
    // The far clip plane is saved here and restored after CinematicEnd.
    const float farClipPlane = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(100);
    PlayLine(bsi, 10, 2000, true, 0);
    bsi->WaitGameTime(1);
    // OpeningSounds[0] is reused: this shrine sound is stopped below, and the slot then takes a
    // new sound.
    s.OpeningSounds[0] = bsi->SoundPlaySoundAtWaypoint(1081, WAYPOINT("WP_DARROC_SHRINE_TRIGGER"), 0.6f, 6, -1.0f, false);
    PlayLine(bsi, 10, 2005, true, 500);
    bsi->WaitGameTime(1);

    // Out of the dark.
    bsi->SoundStopSound(s.OpeningSounds[0], 4);
    bsi->SoundStopSound(s.OpeningSounds[1], 6);
    bsi->SoundStopSound(s.OpeningSounds[2], 4);
    bsi->SoundStopSound(s.OpeningSound5, 6);
    bsi->FadeScreen(L_COLOR_BLACK, 2.5f);
    bsi->SoundPlaySound(1255, 0.3f, 0, -1.0f, false);
    PlayLine(bsi, 10, 2010, true, 0);
    bsi->SoundPlaySound(2461, 0.9f, 0, -1.0f, false);
    bsi->WaitGameTime(1.2f);
    s.OpeningSound1 = bsi->SoundPlaySoundAtWaypoint(28, WAYPOINT("WP_INTRO_WOWEN_SPAWN"), 0.3f, 3, -1.0f, false);
    s.OpeningSounds[0] = bsi->SoundPlaySound(1218, 0.4f, 3, -1.0f, false);
    s.OpeningSounds[1] = bsi->SoundPlaySound(1241, 0.2f, 3, -1.0f, false);
    s.OpeningSounds[2] = bsi->SoundPlaySound(1216, 0.5f, 3, -1.0f, false);
    bsi->WaitGameTime(0.5f);

    // Above ground.
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CINE_INTRO_MEDITATION"));
    bsi->FadeScreen(L_COLOR_CLEAR, 2.5f);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WAYPOINT("WP_DARROC_SHRINE"), 50);
    bsi->ResetShroud();
    bsi->CameraSetFarClipPlane(120);
    PlayLine(bsi, 10, 2015, true, 0);
    bsi->WaitGameTime(1);

    // The leader speaks.
    bsi->CameraFollowPath(Name("CINE_WOWEN_SPEECH_01"));
    bsi->UnitMoveWaypoint(leader, WAYPOINT("WP_INTRO_WOWEN_TARGET"), false, false, false, true);
    bsi->WaitGameTime(1);
    PlayLine(bsi, 51, 2000, true, 1200, leader, talk, 12);
    const float h = Len(bsi, 51, 2001);
    PlayLine(bsi, 51, 2001, false, 0, leader, talk, 6);
    WaitSystem(bsi, h / 2);
    bsi->UnitPlayAnimationOnce(leader, talk, 5);
    WaitSystem(bsi, h / 2);
    PlayLine(bsi, 36, 2000, false, 0);
    bsi->WaitGameTime(1.5f);

    // The speech goes on.
    const float a = Len(bsi, 51, 2002);
    const float b = Len(bsi, 51, 2003);
    const float c = Len(bsi, 51, 2004);
    // The path lasts a + b + c + 0.5, the same total as the waits below: a, 0.25, b, 0.25 and c.
    bsi->CameraFollowPath(Name("CINE_WOWEN_SPEECH_02"), c + b + a + 0.5f);
    PlayLine(bsi, 51, 2002, false, 0, leader, talk, 7);
    WaitSystem(bsi, a / 2);
    bsi->UnitPlayAnimationOnce(leader, talk, 1);
    WaitSystem(bsi, a / 2);
    bsi->WaitGameTime(0.25f);
    PlayLine(bsi, 51, 2003, false, 0, leader, talk, 12);
    WaitSystem(bsi, 7.1f);
    bsi->UnitPlayAnimationOnce(leader, talk, 4);
    WaitSystem(bsi, b - 7.1f);
    bsi->WaitGameTime(0.25f);
    PlayLine(bsi, 51, 2004, false, 0, leader, talk, 9);
    WaitSystem(bsi, c / 2);
    bsi->UnitPlayAnimationOnce(leader, talk, 0);
    WaitSystem(bsi, c / 2);
    PlayLine(bsi, 36, 2001, false, 0);

    // A hero arrives.
    const unsigned int heroTarget = WAYPOINT("WP_INTRO_SILVERBLADE_TARGET");
    bsi->UnitCreate(183, 0, hero183, WAYPOINT("WP_INTRO_SILVERBLADE_SPAWN"), false, true);
    bsi->UnitBattleGearRemoveBattleGear(hero183, 84);
    bsi->UnitMoveWaypoint(hero183, heroTarget, true, false, false, true);
    bsi->WaitGameTime(1);
    bsi->CameraMoveToCamWaypoint(Name("CWP_SILVERBLADE_ARRIVES"), 0, true, true);
    const unsigned int d = PlayLine(bsi, 44, 2000, false, 0);
    bsi->WaitGameTime(2);
    bsi->CameraMoveToCamWaypoint(Name("CWP_SILVERBLADE_SPEAKS"), 0, true, true);
    // d is scaled by 0.001, so it counts milliseconds. With the 2 s already waited, the hero moves
    // again 2 s before the line ends. For example, d = 9000 gives a 5 s wait here.
    bsi->WaitGameTime(static_cast<float>(d) * 0.001f - 4);
    bsi->UnitMoveWaypoint(hero183, heroTarget, true, false, false, true);
    PlayLine(bsi, 51, 2005, true, 500, leader, talk, 1);
    bsi->WaitGameTime(0.25f);
    PlayLine(bsi, 51, 2006, true, 0, leader, talk, 0);
    bsi->WaitGameTime(1);

    // To the gate: the four heroes before the enemy's gate.
    bsi->SoundStopSound(s.OpeningSound1, 1);
    bsi->FadeScreen(L_COLOR_BLACK, 2.5f);
    bsi->MusicStopMusic(3.5f);
    bsi->WaitGameTime(2.5f);
    const struct {
        unsigned int type;
        unsigned int waypoint;
    } invaders[] = {
        {259, WAYPOINT("WP_INTRO_INVADERS_WOWEN_SPAWN")},
        {249, WAYPOINT("WP_INTRO_INVADERS_REDFANG_SPAWN")},
        {183, WAYPOINT("WP_INTRO_INVADERS_SILVERBLADE_SPAWN")},
        {186, WAYPOINT("WP_INTRO_INVADERS_BLACKCLAW_SPAWN")},
    };
    // The four heroes take slots 12 to 15. Slot 12, type 259, speaks the last line as
    // secondLeader.
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitCreate(invaders[i].type, 0, units[12 + i], invaders[i].waypoint, false, true);
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitFaceWaypoint(units[12 + i], WAYPOINT("WP_CHAMPIONS_FACE_CAMERA"), true, false);
    const unsigned int secondLeader = units[12];
    bsi->WaitGameTime(2);
    bsi->MusicPlayMusic(23, 2, 0.85f, 0, false, 0);
    bsi->MusicLockTheme();
    // In the gate shot, constructs 0 and 2 loop animation 74, and every other defender plays 30.
    bsi->UnitPlayAnimationLooped(s.GateConstruct[0], 74, 0);
    bsi->UnitPlayAnimationLooped(s.GateConstruct[2], 74, 1);
    bsi->UnitPlayAnimation(s.GateConstruct[1], 30, NONE_ID, false);
    for (unsigned int unit : s.GateRogues)
        bsi->UnitPlayAnimation(unit, 30, NONE_ID, false);
    for (unsigned int unit : s.GateRangers)
        bsi->UnitPlayAnimation(unit, 30, NONE_ID, false);
    for (unsigned int unit : s.GateBerserkers)
        bsi->UnitPlayAnimation(unit, 30, NONE_ID, false);
    bsi->CameraMoveToCamWaypoint(Name("CWP_GATE_ASSAULT"), 0, true, true);
    bsi->FadeScreen(L_COLOR_CLEAR, 2.5f);
    bsi->WaitGameTime(1.5f);

    // The heroes speak.
    PlayLine(bsi, 44, 2005, true, 0);
    bsi->WaitGameTime(2);
    const float e = Len(bsi, 1, 2005);
    const float f = Len(bsi, 34, 2005);
    const float g = Len(bsi, 51, 2010);
    const float k = Len(bsi, 44, 2010);
    // The closing path's length is the four lines' lengths plus 5 seconds.
    bsi->CameraFollowPath(Name("CINE_OPENING_END"), k + g + f + e + 5);
    PlayLine(bsi, 44, 2010, true, 0);
    bsi->WaitGameTime(1);
    PlayLine(bsi, 1, 2005, true, 0);
    bsi->WaitGameTime(1);
    PlayLine(bsi, 34, 2005, true, 0);
    bsi->WaitGameTime(2);
    PlayLine(bsi, 51, 2010, true, 0);
    bsi->WaitGameTime(0.5f);
    PlayLine(bsi, 51, 2015, true, 0, secondLeader, talk, 9);
    bsi->WaitGameTime(1.5f);

    // End.
    for (unsigned int sound : s.OpeningSounds)
        bsi->SoundStopSound(sound, 1);
    bsi->MusicUnlockTheme();
    bsi->MusicSetMusicPlayList(false, 23, 23, 18, 17, 20, 21, 22, 9, 10, 11);
    bsi->FadeScreen(L_COLOR_BLACK, 2.5f);
    bsi->WaitGameTime(2.5f);
    bsi->CinematicEnd(0, true);
    bsi->CameraSetFarClipPlane(farClipPlane);
    for (unsigned int unit : units)
        bsi->UnitDelete(unit);
    for (unsigned int torch : s.TikiTorches)
        bsi->ObjectPlayAnimation(torch, 30, NONE_ID, false);
}

} // namespace

void PlaceExpansionGrid(BattleScriptInterface* bsi)
{
    const unsigned int grid = State.ExpansionGrid;
    // The grid is placed for player 0 with two buildings, of types 49 and 43, and neither can be
    // attacked.
    bsi->PlaceTownGrid(grid, 0, true);
    unsigned int b1 = NONE_ID;
    unsigned int b2 = NONE_ID;
    bsi->PlaceTownGridBuilding(grid, Name("J_Grid_Location_02"), 49, b1);
    bsi->PlaceTownGridBuilding(grid, Name("J_Grid_Location_04"), 43, b2);
    bsi->BuildingSetCanBeAttacked(b1, false);
    bsi->BuildingSetCanBeAttacked(b2, false);

    static const char* const pieces[8] = {"J_Wall_Gate_01",  "J_Wall_Gate_02",  "J_Wall_Gate_03",  "J_Wall_Gate_04",
                                          "J_Wall_Tower_01", "J_Wall_Tower_02", "J_Wall_Tower_03", "J_Wall_Tower_04"};
    // The four gates and the four towers are set to 20% health.
    for (const char* piece : pieces)
        bsi->TownGridWallPieceSetHealthPct(grid, Name(piece), 20);
    // group takes the values 0 and 4, fetching the gates and then the towers four at a time and
    // making each one unattackable.
    for (unsigned int group = 0; group < 8; group += 4) {
        unsigned int ids[4] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID};
        for (unsigned int i = 0; i < 4; ++i)
            bsi->BuildingGetBuildingIDByJointIndex(grid, Name(pieces[group + i]), ids[i]);
        for (unsigned int id : ids)
            bsi->BuildingSetCanBeAttacked(id, false);
    }
}

void PlayOpeningSequence(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The grid is placed and the area units hidden after the fade-out and before the cinematic;
    // the units are shown again after it.
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlaceExpansionGrid(bsi);
    HideAreaUnits(bsi, true);
    // ObjectReplaceObject returns the new id, so ShrineObject is updated each time: object 981
    // during the cinematic and 980 after it.
    s.ShrineObject = bsi->ObjectReplaceObject(s.ShrineObject, 981, 0, false);
    bsi->CinematicDrawTextAfterScreenFade(true);
    PlayOpeningCinematic(bsi);
    bsi->CinematicDrawTextAfterScreenFade(false);
    // Player 0's buildings are removed once the cinematic ends.
    bsi->BuildingDeleteAll(0);
    s.ShrineObject = bsi->ObjectReplaceObject(s.ShrineObject, 980, 0, false);
    HideAreaUnits(bsi, false);
    bsi->ResetShroud();
    bsi->GameCameraMoveToWaypoint(WAYPOINT("WP_INTRO_CHAMP_SPAWN"));
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
    // The champion is created at the intro spawn, where the game camera has just been moved.
    CreateChampion(bsi, WAYPOINT("WP_INTRO_CHAMP_SPAWN"));
    // The secondary resource is set to 200 again, while 200 zerths are added to the amount Setup
    // gave.
    bsi->ResourceSetSecondaryResource(0, 200);
    bsi->ResourceAddZerths(0, 200);
    bsi->MissionObjectiveEnable(59, NONE_ID, NONE_ID, true, false);
    const float* levels = s.SoundLevels;
    // The four levels held in SoundLevels are restored over 3 seconds.
    bsi->CinematicRestoreSound(levels[0], levels[1], levels[2], levels[3], 3.0f);
}
