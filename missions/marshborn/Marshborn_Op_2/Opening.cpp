// Marshborn_Op_2: the start of play (timer 0) and the opening cinematic.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// DialoguePlayLine as the opening plays its lines.
void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs,
          unsigned int speaker = NONE_ID, unsigned int animation = NONE_ID, unsigned int n = NONE_ID)
{
    // The opening fixes the four flag arguments. Narration lines leave the speaker, animation and
    // n arguments at NONE_ID.
    bsi->DialoguePlayLine(actor, line, true, delayMs, speaker, animation, n, true, NONE_ID, true);
}

} // namespace

void SendOpeningUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int wp)
{
    // Slots 2 and 3 are not saved: after a load of a game saved before the
    // start of play they hold 0, a unit that was never created.
    if (unit == 0)
        return;
    bsi->UnitSetWaypoint(unit, wp);
}

void CreateOpeningUnits(BattleScriptInterface* bsi)
{
    // The same four saved levels are passed back to CinematicRestoreSound in StartMission.
    bsi->CinematicPrepareSound(S.SavedSoundLevels[0], S.SavedSoundLevels[1], S.SavedSoundLevels[2],
                               S.SavedSoundLevels[3], 0.5f, 1, 1, 1);
    // The sent flag stays cleared until StartMission has moved the four units.
    S.OpeningUnitsSent = 0;
    // Two units of type 228 spawn at A and two of type 224 at B. Their ids are written into
    // OpeningUnits by reference.
    bsi->UnitCreate(228, 0, S.OpeningUnits[0], WP_OPENING_TROOPS_SPAWN_A, false, true);
    bsi->UnitCreate(228, 0, S.OpeningUnits[1], WP_OPENING_TROOPS_SPAWN_A, false, true);
    bsi->UnitCreate(224, 0, S.OpeningUnits[2], WP_OPENING_TROOPS_SPAWN_B, false, true);
    bsi->UnitCreate(224, 0, S.OpeningUnits[3], WP_OPENING_TROOPS_SPAWN_B, false, true);
}

void CreateOrderTroops(BattleScriptInterface* bsi)
{
    // Each sorcerer guards its own post at S.UnitLevel, so LookupObjects must have set that level
    // first.
    const unsigned int posts[3] = {WP_ORDER_SORCERER_1, WP_ORDER_SORCERER_2, WP_ORDER_SORCERER_3};
    for (unsigned int i = 0; i < 3; ++i) {
        unsigned int& unit = S.OrderSorcerers[i];
        bsi->UnitCreate(148, 4, unit, posts[i], false, true);
        bsi->UnitSetLevel(unit, S.UnitLevel);
        bsi->UnitGuardWaypoint(unit, posts[i], false, false);
    }
    const unsigned int types[4] = {146, 143, 145, 150};
    // All four troops spawn at the first sorcerer's post with no guard order, then take the same
    // level.
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitCreate(types[i], 4, S.OrderTroops[i], WP_ORDER_SORCERER_1, false, true);
    for (unsigned int unit : S.OrderTroops)
        bsi->UnitSetLevel(unit, S.UnitLevel);
}

void CreateChampion(BattleScriptInterface* bsi, unsigned int& slot, unsigned int wp)
{
    bsi->SelectChampion(0);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    // Any other type leaves the slot untouched and ChampionType at the 0 set by LookupObjects.
    if (type != 232 && type != 231 && type != 234 && type != 233)
        return;
    S.ChampionType = type;
    bsi->UnitCreate(type, 0, slot, wp, false, true);
}

void CreateRogue(BattleScriptInterface* bsi)
{
    // The 2 second talk timer starts alongside the walk, independent of the arrival watch within
    // 2.
    bsi->UnitCreate(220, 3, S.Rogue, WP_ROGUE_SPAWN, false, true);
    bsi->UnitMoveWaypoint(S.Rogue, WP_ROGUE_WALK, false, false, false, true);
    bsi->RegisterUnitNearWaypoint(S.Rogue, WP_ROGUE_WALK, 2);
    bsi->RegisterCountdownGameTimer(TIMER_ROGUE_TALK, 2.0f, NONE_ID);
}

void StartMission(BattleScriptInterface* bsi)
{
    // The city is revealed within 500 for the cinematic. The reveal is withdrawn and the fog
    // restored once the troops are placed.
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_HUMAN_CITY, 500);
    bsi->DisableFogOfWar(false);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    // The Order troops and surveyors are created while the screen is still faded, before the
    // fade-in.
    PlayOpeningCinematic(bsi);
    CreateOrderTroops(bsi);
    SetupSurveyors(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
    CreateChampion(bsi, S.Champion, WP_CHAMPIONS_SPAWN);
    bsi->RegisterPlayerNearWaypoint(0, WP_SURVEYOR_TALK_NORTH, 10);

    const unsigned int places[OPENING_UNIT_COUNT] = {WP_OPEN_CIN_UNIT_1, WP_OPEN_CIN_UNIT_2, WP_OPEN_CIN_UNIT_3,
                                                     WP_OPEN_CIN_UNIT_4};
    for (unsigned int i = 0; i < OPENING_UNIT_COUNT; ++i)
        SendOpeningUnit(bsi, S.OpeningUnits[i], places[i]);
    // The flag is set only after all four units have been sent.
    S.OpeningUnitsSent = 1;

    bsi->MissionObjectiveEnable(106, bsi->GetPlayer(0), WP_HUMAN_CITY, true, false);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_HUMAN_CITY, 500);
    bsi->ResetShroud();
    bsi->EnableFogOfWar();
    bsi->GameCameraMoveToWaypoint(WP_CHAMPIONS_SPAWN);
    bsi->CinematicRestoreSound(S.SavedSoundLevels[0], S.SavedSoundLevels[1], S.SavedSoundLevels[2],
                               S.SavedSoundLevels[3], 0.5f);
    // The leader's streams are built after SetupGiantCamp, which creates the leader they use.
    SetupGiantCamp(bsi);
    BuildGiantLeaderStreams(bsi);
    bsi->RegisterDialogueWithNPC(S.GiantLeader);
    CreateRogue(bsi);
    RegisterMarkedPlaces(bsi);
}

void PlayOpeningCinematic(BattleScriptInterface* bsi)
{
    // The four characters: U0 to U3 are OverlookUnits 0 to 3.
    const unsigned int U0 = OverlookUnits[0];
    const unsigned int U1 = OverlookUnits[1];
    const unsigned int U2 = OverlookUnits[2];
    const unsigned int U3 = OverlookUnits[3];

    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraMoveToCamWaypoint(Name("CWP_OPEN_CIN_SHOT_1"), 0.0f, true, true);
    // The three ambient sound handles are kept so the end of the cinematic can stop them with a 2
    // second fade.
    S.AmbientSounds[0] = bsi->SoundPlaySound(1219, 0.5f, 1.0f, -1.0f, false);
    S.AmbientSounds[1] = bsi->SoundPlaySound(1208, 0.4f, 1.0f, -1.0f, false);
    S.AmbientSounds[2] = bsi->SoundPlaySound(92, 0.4f, 1.0f, -1.0f, false);
    bsi->MusicPlayMusic(7, 1, 1.0f, 0.0f, false, 0.0f);
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(1.0f);

    bsi->CameraFollowPath(Name("CP_OPEN_CIN_SHOT_1"));
    Line(bsi, 51, 2045, 250);
    Line(bsi, 44, 2020, 500);

    bsi->UnitSetWaypoint(U0, WP_WOWEN_INTRO_CINEMATIC_SPAWN);
    bsi->UnitSetWaypoint(U1, WP_BLACKCLAW_INTRO_CINEMATIC_SPAWN);
    bsi->UnitSetWaypoint(U2, WP_REDFANG_INTRO_CINEMATIC_SPAWN);
    bsi->UnitSetWaypoint(U3, WP_SILVERBLADE_INTRO_CINEMATIC_SPAWN);
    bsi->UnitFaceWaypoint(U0, WP_REDFANG_INTRO_CINEMATIC_SPAWN, true, false);
    bsi->UnitFaceWaypoint(U1, WP_WOWEN_INTRO_CINEMATIC_SPAWN, true, false);
    bsi->UnitFaceWaypoint(U2, WP_WOWEN_INTRO_CINEMATIC_SPAWN, true, false);
    bsi->UnitFaceWaypoint(U3, WP_WOWEN_INTRO_CINEMATIC_SPAWN, true, false);

    bsi->WaitGameTime(2.0f);
    // The screen fades to black, the camera path changes while it is dark, then the screen clears.
    bsi->FadeScreen(L_COLOR_BLACK, 1.0f);
    bsi->WaitGameTime(2.0f);
    bsi->CameraFollowPath(Name("CP_OPEN_CIN_SHOT_2_PRELUDE"));
    bsi->FadeScreen(L_COLOR_CLEAR, 1.0f);
    bsi->WaitGameTime(1.0f);

    // Actor 34 speaks through U2, with animation 76 and a different n on each line.
    Line(bsi, 34, 2025, 250, U2, 76, 1);
    Line(bsi, 34, 2030, 250, U2, 76, 4);
    bsi->WaitGameTime(0.25f);

    bsi->CameraFollowPath(Name("CP_OPEN_CIN_SHOT_2"));
    Line(bsi, 51, 2050, 250, U0, 76, 5);
    Line(bsi, 1, 2020, 1000, U1, 76, 6);
    Line(bsi, 51, 2055, 250, U0, 76, 6);
    Line(bsi, 1, 2025, 0, U1, 76, 4);

    // U1 leads the walk, and the other three follow 1.5 seconds later.
    bsi->UnitMoveWaypoint(U1, WP_CHAMPS_WALK_INTRO_END, false, false, false, true);
    bsi->WaitGameTime(1.5f);
    bsi->UnitMoveWaypoint(U0, WP_CHAMPS_WALK_INTRO_END, false, false, false, true);
    bsi->UnitMoveWaypoint(U2, WP_CHAMPS_WALK_INTRO_END, false, false, false, true);
    bsi->UnitMoveWaypoint(U3, WP_CHAMPS_WALK_INTRO_END, false, false, false, true);
    bsi->WaitGameTime(2.0f);

    for (unsigned int sound : S.AmbientSounds)
        bsi->SoundStopSound(sound, 2.0f);
    // After the cinematic, music cycles through tracks 7 to 12.
    bsi->MusicSetMusicPlayList(false, 7, 8, 9, 10, 11, 12, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->CinematicEnd(2.0f, true);
    bsi->CameraDisable();

    // The overlook units are deleted once the cinematic ends and are never used again.
    bsi->UnitDelete(U1);
    bsi->UnitDelete(U0);
    bsi->UnitDelete(U2);
    bsi->UnitDelete(U3);
}
