// Vanguard_Op_3: the four scenes after the opening: the medusa's defeat,
// the archons' waking at the temple dais, the paladins at the tome, and the
// ending at the seal of light. Each keeps the visible terrain layer and
// gives it back at its end.
#include "L_Color.h"
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Animation argument given to each speaking unit in the ending scene's Line calls.
constexpr unsigned int TALK = 76;

// Hands the four shared saved sound levels to CinematicPrepareSound; each scene here calls it
// before any sound of its own starts.
void PrepareSound(BattleScriptInterface* bsi)
{
    bsi->CinematicPrepareSound(savedSoundLevels[0], savedSoundLevels[1], savedSoundLevels[2], savedSoundLevels[3],
                               3.0f, 1, 1, 1);
}

// Every call plays its line with the same fixed flags, so only actor, line, delay, speaker,
// animation and value vary between the scenes' lines.
void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs,
          unsigned int speaker, unsigned int animation, unsigned int value)
{
    bsi->DialoguePlayLine(actor, line, true, delayMs, speaker, animation, value, true, NONE_ID, true);
}

// Used for lines with no unit to animate, so speaker, animation and value are all passed as
// NONE_ID.
void Narration(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs)
{
    Line(bsi, actor, line, delayMs, NONE_ID, NONE_ID, NONE_ID);
}

void Wait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitGameTime(seconds);
}

// Returns whatever UnitCreate leaves in unit, which stays NONE_ID if the call does not write it.
// Scenes that need a unit only for their shot delete it themselves before returning.
unsigned int Create(BattleScriptInterface* bsi, unsigned int type, unsigned int player, unsigned int waypoint)
{
    unsigned int unit = NONE_ID;
    bsi->UnitCreate(type, player, unit, waypoint, false, true);
    return unit;
}

void Walk(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    bsi->UnitMoveWaypoint(unit, waypoint, true, false, false, true);
}

// Line length in seconds; the ending uses it to make camera paths last as long as the dialogue
// they cover.
float Length(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

} // namespace

// The medusa defeat scene hides all units and switches the view below ground. Three spirits are
// created for player 3 while sounds build, and one walks off during the narration. The spirits are
// then deleted, and the saved layer and unit visibility are put back. The game-time waits add up
// to 22.5 s between CinematicBegin and CinematicEnd (2 + 0.5 + 2 + 2 + 2 + 2 + 12).
void MedusaDefeatCinematic(BattleScriptInterface* bsi)
{
    bsi->UnitHideAll(true, 0, false);
    PrepareSound(bsi);
    // Read before the layer switch so the end of the scene can restore whichever layer was visible
    // when it started.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraEnable();
    // soundHandles is shared with the other scenes and handlers, so storing into slots 0 and 1
    // replaces any handle they held. These two are stopped later in this same scene.
    soundHandles[0] = bsi->SoundPlaySound(1210, 0.3f, 5.0f, -1.0f, false);
    soundHandles[1] = bsi->SoundPlaySound(1211, 0.4f, 5.0f, -1.0f, false);
    bsi->UnitFaceAllUnitsInRadiusAtWaypoint(0, WP_ELDAVRIN_SPIRIT_2, 30.0f, WP_ELDAVRIN_SPIRIT_2, false);
    bsi->CameraFollowPath(Name("CP_MEDUSA_DEFEAT"));
    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 2.0f);

    const unsigned int spirit1 = ObjectID(bsi, "OBJECT_SPIRIT_1");
    const unsigned int spirit2 = ObjectID(bsi, "OBJECT_SPIRIT_2");
    bsi->ObjectPlayAnimation(spirit1, 0, NONE_ID, false);
    bsi->ObjectPlayAnimation(spirit2, 0, NONE_ID, false);

    bsi->SoundPlaySoundAtWaypoint(2590, WP_ELDAVRIN_SPIRIT_2, 0.6f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1259, 0.3f, 1.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(284, WP_ELDAVRIN_SPIRIT_2, 0.5f, 0.0f, -1.0f, false);
    Wait(bsi, 0.5f);

    // p1 and p3 appear together and p2 2 s later; all three are deleted after CinematicEnd.
    const unsigned int p1 = Create(bsi, 34, 3, WP_MEDUSA_CIN_SPIRIT_1);
    bsi->SoundPlaySoundAtWaypoint(496, WP_ELDAVRIN_SPIRIT_2, 0.5f, 0.0f, -1.0f, false);
    const unsigned int p3 = Create(bsi, 34, 3, WP_MEDUSA_CIN_SPIRIT_3);
    bsi->SoundPlaySoundAtWaypoint(496, WP_ELDAVRIN_SPIRIT_2, 0.5f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1256, 0.7f, 2.0f, -1.0f, false);
    Wait(bsi, 2.0f);

    const unsigned int p2 = Create(bsi, 34, 3, WP_MEDUSA_CIN_SPIRIT_2);
    bsi->SoundPlaySoundAtWaypoint(496, WP_ELDAVRIN_SPIRIT_2, 0.5f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(284, WP_ELDAVRIN_SPIRIT_2, 0.5f, 0.0f, -1.0f, false);
    Wait(bsi, 2.0f);
    // Two separate 2 s waits, 4 s in all, before p2 is sent to its target.
    Wait(bsi, 2.0f);

    Walk(bsi, p2, WP_MEDUSA_CIN_SPIRIT_2_TARGET);
    Narration(bsi, 87, 10225, 0);
    Wait(bsi, 2.0f);
    bsi->SoundStopSound(soundHandles[0], 1.0f);
    bsi->SoundStopSound(soundHandles[1], 1.0f);
    // The long wait lets p2's walk and the narration play out before the scene closes.
    Wait(bsi, 12.0f);

    // The spirits are deleted after CinematicEnd and before units are shown again, so none of them
    // stays on the map.
    bsi->CinematicEnd(1.0f, true);
    bsi->UnitDelete(p1);
    bsi->UnitDelete(p3);
    bsi->UnitDelete(p2);
    bsi->SetVisibleTerrainLayer(layer);
    bsi->UnitHideAll(false, 0, false);
}

// The archon waking hides no units and switches the view above ground. The dais animates and three
// archons are created for player 0, each facing the champion. Narration follows, and the music
// moves to a new track and play list.
void ArchonCinematic(BattleScriptInterface* bsi)
{
    PrepareSound(bsi);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraEnable();
    bsi->CameraFollowPath(Name("CP_ARCHON_ACTIVATE"));

    // The engagement threshold is 5 during the scene and is set to 0 once the narration starts.
    bsi->MusicSetThemeVolume(1, 1.0f);
    bsi->MusicSetCombatThemeEngagementThreshold(5);
    bsi->MusicPlayMusic(13, 1, 1.0f, 0.0f, false, 0.0f);

    soundHandles[0] = bsi->SoundPlaySound(1217, 0.3f, 1.0f, -1.0f, false);
    soundHandles[1] = bsi->SoundPlaySound(1218, 0.4f, 1.0f, -1.0f, false);
    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 1.0f);

    bsi->SoundPlaySound(1260, 0.6f, 3.0f, -1.0f, false);
    Wait(bsi, 1.0f);
    bsi->ObjectPlayAnimation(templeDais, 0, NONE_ID, false);
    bsi->SoundPlaySoundAtWaypoint(1111, WP_ARCHON_1, 1.0f, 0.3f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1112, WP_ARCHON_1, 0.6f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1254, 0.9f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(564, WP_ARCHON_1, 0.4f, 2.0f, -1.0f, false);
    Wait(bsi, 2.0f);

    // Three archons join the player and stay after the scene.
    const unsigned int archon1 = Create(bsi, 141, 0, WP_ARCHON_1);
    bsi->UnitFaceUnit(archon1, champion, true, true);
    // The 0.1 s and 0.2 s waits make the three archons appear one after another rather than in the
    // same frame.
    Wait(bsi, 0.1f);
    const unsigned int archon2 = Create(bsi, 141, 0, WP_ARCHON_2);
    bsi->UnitFaceUnit(archon2, champion, true, true);
    Wait(bsi, 0.2f);
    const unsigned int archon3 = Create(bsi, 141, 0, WP_ARCHON_3);
    bsi->UnitFaceUnit(archon3, champion, true, true);
    Wait(bsi, 2.0f);

    Narration(bsi, 12, 10200, 0);
    bsi->MusicSetCombatThemeEngagementThreshold(0);
    // The music is stopped over 1.8 s, and the 2 s wait lets that finish before track 21 starts.
    bsi->MusicStopMusic(1.8f);
    Wait(bsi, 2.0f);
    bsi->MusicPlayMusic(21, 2, 1.0f, 0.0f, false, 0.0f);
    bsi->SoundStopSound(soundHandles[0], 1.0f);
    bsi->SoundStopSound(soundHandles[1], 1.0f);

    bsi->CinematicEnd(1.0f, true);
    // Set after CinematicEnd. Its first entry is track 21, which is already playing, and the list
    // is padded with NONE_ID to ten slots.
    bsi->MusicSetMusicPlayList(false, 21, 23, 13, 18, 19, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->SetVisibleTerrainLayer(layer);
}

// The paladin scene: two knights walk up and animate, and under a white fade they are swapped for
// two paladins of player 0 who stay after the end. Sound slot 2 is started and stopped within the
// scene, while slots 0 and 1 run until after CinematicEnd.
void PaladinCinematic(BattleScriptInterface* bsi)
{
    PrepareSound(bsi);
    bsi->MusicSetThemeVolume(1, 1.0f);
    bsi->MusicPlayMusic(15, 1, 1.0f, 2.0f, false, 93.0f);

    soundHandles[0] = bsi->SoundPlaySound(1217, 0.4f, 1.0f, -1.0f, false);
    soundHandles[1] = bsi->SoundPlaySound(1218, 0.3f, 1.0f, -1.0f, false);
    soundHandles[2] = bsi->SoundPlaySound(2007, 0.9f, 12.0f, -1.0f, false);

    // The player's units by the first knight's target make room for him.
    bsi->UnitSetPostionOfAllUnitsInRadiusWaypoint(0, WP_PALADIN_KNIGHT_1_TARGET, 10.0f, WP_PALADIN_KNIGHT_2_SPAWN);
    // Units are moved before they are hidden, so they reappear at their new places when the scene
    // ends.
    bsi->UnitHideAll(true, 0, false);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToAboveGround();

    const unsigned int k1 = Create(bsi, 248, 0, WP_PALADIN_KNIGHT_1_SPAWN);
    const unsigned int k2 = Create(bsi, 248, 0, WP_PALADIN_KNIGHT_2_SPAWN);
    bsi->CameraEnable();
    bsi->CameraFollowPath(Name("CP_PALADIN_INTRO"));
    bsi->CinematicBegin(1.0f, true);

    Walk(bsi, k1, WP_PALADIN_KNIGHT_1_TARGET);
    Wait(bsi, 0.5f);
    Walk(bsi, k2, WP_PALADIN_KNIGHT_2_TARGET);
    Wait(bsi, 4.0f);

    bsi->SoundPlaySound(1254, -1.0f, 0.0f, -1.0f, false);
    Wait(bsi, 2.0f);
    bsi->UnitPlayAnimation(k1, 9, NONE_ID, false);
    Wait(bsi, 0.6f);
    bsi->UnitPlayAnimation(k2, 9, NONE_ID, false);
    bsi->SoundPlaySound(2011, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(2004, -1.0f, 0.0f, -1.0f, false);
    bsi->MusicSetCombatThemeEngagementThreshold(0);
    Wait(bsi, 2.0f);

    // The fade lasts 2.5 s, and the 2.2 s and 0.8 s waits make 3.0 s, so the knights are swapped
    // only after the fade has had its full time.
    bsi->FadeScreen(L_COLOR_WHITE, 2.5f);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    Wait(bsi, 2.2f);
    bsi->SoundPlaySound(2050, 0.5f, 0.0f, -1.0f, false);
    Wait(bsi, 0.8f);

    // The knights become paladins who stay with the player.
    bsi->UnitDelete(k1);
    bsi->UnitDelete(k2);
    // The paladins spawn at the knights' walk targets, the points the knights were sent to, so the
    // swap keeps their positions.
    const unsigned int paladin1 = Create(bsi, 145, 0, WP_PALADIN_KNIGHT_1_TARGET);
    bsi->UnitFaceObject(paladin1, paladinTome, false, false);
    const unsigned int paladin2 = Create(bsi, 145, 0, WP_PALADIN_KNIGHT_2_TARGET);
    bsi->UnitFaceObject(paladin2, paladinTome, false, false);

    // A fade to a fully transparent colour over 3 s brings the view back with the paladins already
    // in place.
    bsi->FadeScreen(L_Color(0.0f, 0.0f, 0.0f, 0.0f), 3.0f);
    bsi->SoundStopSound(soundHandles[2], 4.0f);
    bsi->CameraFollowPath(Name("CP_PALADIN_END"));
    Wait(bsi, 3.0f);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    bsi->UnitPlayAnimationOnce(paladin1, 85, NONE_ID);
    Wait(bsi, 0.3f);
    bsi->UnitPlayAnimationOnce(paladin2, 85, NONE_ID);
    Wait(bsi, 3.0f);

    bsi->UnitDelete(paladinHorses[1]);
    bsi->UnitDelete(paladinHorses[2]);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    bsi->UnitHideAll(false, 0, false);
    bsi->SoundStopSound(soundHandles[0], 1.0f);
    bsi->SoundStopSound(soundHandles[1], 1.0f);
    // Track 15 was started with 1 at the opening and is started again here with 2, after
    // CinematicEnd. The theme is then locked before its play list is set.
    bsi->MusicPlayMusic(15, 2, 1.0f, 2.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->MusicSetMusicPlayList(false, 15, 16, 12, 11, 10, 9, 8, 7, NONE_ID, NONE_ID);
}

// The ending deletes the captive and the champion and creates six player-0 units. Four of them
// walk toward the seal while the camera follows the first. Camera paths are sized from line
// lengths, none of the six units is deleted, and sound slots 2, then 0, 1 and 3, are stopped
// within the scene.
void EndingCinematic(BattleScriptInterface* bsi)
{
    PrepareSound(bsi);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToAboveGround();
    bsi->MusicSetCombatThemeEngagementThreshold(5);
    bsi->CameraEnable();

    // Deleted first, so these two units are gone before the six new ones appear.
    bsi->UnitDelete(captive);
    bsi->UnitDelete(champion);
    const unsigned int e1 = Create(bsi, 182, 0, WP_END_MARRYN_SPAWN);
    const unsigned int e2 = Create(bsi, 246, 0, WP_END_SEER_SPAWN);
    const unsigned int e3 = Create(bsi, 247, 0, WP_END_BASTION_SPAWN);
    const unsigned int e4 = Create(bsi, 185, 0, WP_END_KAEL_SPAWN);
    const unsigned int e5 = Create(bsi, 146, 0, WP_END_CAPTAIN_1);
    const unsigned int e6 = Create(bsi, 143, 0, WP_END_CAPTAIN_2);

    // The follow starts before the walk orders, so the camera is on e1 from its spawn point.
    bsi->CameraFollowUnit(e1, 0.0f);
    Walk(bsi, e1, WP_SEAL_CHAMPION_GO);
    Walk(bsi, e2, WP_END_SEER_TARGET);
    Walk(bsi, e3, WP_END_BASTION_TARGET);
    Walk(bsi, e4, WP_END_KAEL_TARGET);

    soundHandles[0] = bsi->SoundPlaySound(1217, 0.2f, 1.0f, -1.0f, false);
    soundHandles[1] = bsi->SoundPlaySound(1218, 0.3f, 1.0f, -1.0f, false);
    soundHandles[2] = bsi->SoundPlaySound(1211, 0.7f, 4.0f, -1.0f, false);
    bsi->SoundPlaySound(1260, 0.8f, 0.0f, -1.0f, false);

    bsi->CinematicBegin(1.0f, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_CIN_SHOT_1"), 1.5f, true, true);
    bsi->MusicStopMusic(3.0f);
    Wait(bsi, 1.0f);
    bsi->MusicPlayMusic(28, 1, 1.0f, 0.0f, false, 0.0f);

    bsi->SoundPlaySoundAtWaypoint(567, WP_SEAL_CHAMPION_GO, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(566, WP_SEAL_CHAMPION_GO, 1.0f, 0.0f, -1.0f, false);
    bsi->ObjectPlayAnimation(sealOfLight, 0, NONE_ID, false);
    bsi->SoundPlaySound(1223, 0.8f, 0.0f, -1.0f, false);
    // Slot 2 ends here and slot 3 gets a new sound, which is why the final loop stops slots 0, 1
    // and 3 but not slot 2.
    bsi->SoundStopSound(soundHandles[2], 3.0f);
    soundHandles[3] = bsi->SoundPlaySound(2602, 0.5f, 1.0f, -1.0f, false);
    Wait(bsi, 1.5f);

    bsi->CameraMoveToCamWaypoint(Name("CWP_END_CIN_MARRYN"), 3.0f, true, true);
    Wait(bsi, 2.0f);
    bsi->UnitFaceWaypoint(e1, WP_END_MARRYN_SPAWN, true, false);
    Wait(bsi, 0.5f);
    Line(bsi, 20, 1205, 1000, e1, TALK, 0);

    const float first = Length(bsi, 11, 1215); // asked in this order
    // The camera path lasts both lines plus 1.25 s. For example, lines of 4.0 s and 3.5 s give a
    // path of 8.75 s.
    const float d = first + Length(bsi, 19, 1225) + 1.25f;
    bsi->CameraFollowPath(Name("CP_END_CIN_SHOT_1"), d);
    // e2 and e4, who speak the next two lines with TALK, are left out of this animation.
    for (unsigned int unit : {e5, e6, e1, e3})
        bsi->UnitPlayAnimationOnce(unit, 85, NONE_ID);
    Line(bsi, 11, 1215, 400, e2, TALK, 2);
    Line(bsi, 19, 1225, 500, e4, TALK, 0);

    // The path lasts exactly as long as the narration, which starts 1 s after the path and with
    // its own 500 ms delay.
    bsi->CameraFollowPath(Name("CP_END_CIN_SHOT_2"), Length(bsi, 10, 1200));
    Wait(bsi, 1.0f);
    Narration(bsi, 10, 1200, 500);

    // The list is track 28, which is already playing, then track 10, padded with NONE_ID.
    bsi->MusicSetMusicPlayList(false, 28, 10, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    for (unsigned int slot : {0u, 1u, 3u})
        bsi->SoundStopSound(soundHandles[slot], 3.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
}
