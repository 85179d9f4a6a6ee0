// Vanguard_Op_1: the opening cinematic. A narrated flight over the village
// with flocks of birds, a cut to the landed airship, a conversation of four
// characters, then the party walks into the village and the three units that
// open the battle march to their posts. Straight-line code inside the
// opening launcher; a skip runs the same calls.
#include "L_ColorConstants.h"
#include "L_String.h"
#include "L_Vector.h"
#include "State.h"

namespace {

constexpr unsigned int ACTOR_NARRATOR = 10;
constexpr unsigned int ANIM_TALK = 76;
constexpr unsigned int UNIT_TYPE_AIRSHIP = 28;
constexpr unsigned int UNIT_TYPE_BIRD = 12;

void NarratorLine(BattleScriptInterface* bsi, unsigned int line)
{
    bsi->DialoguePlayLine(ACTOR_NARRATOR, line, true, 750, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
}

// A bird of player 2 leaves the village along a script path.
unsigned int Bird(BattleScriptInterface* bsi, const char* path)
{
    // The ID starts as NONE_ID and is filled in by UnitCreate, which gets it by name; returning it
    // lets callers delete the bird later, though the last flock drops the value.
    unsigned int bird = NONE_ID;
    bsi->UnitCreate(UNIT_TYPE_BIRD, 2, bird, WP_VILLAGE, false, true);
    bsi->UnitFollowScriptPath(bird, L_String(path), 70, true, false, -1.0f);
    return bird;
}

} // namespace

void OpeningCinematic(BattleScriptInterface* bsi)
{
    // Both the flying and the landed airship use this scale, so the cut between them keeps one
    // size.
    const L_Vector shipScale(0.25f, 0.25f, 0.25f);

    // Preparation.
    bsi->UnitHideAll(true, 1, false);
    // Players 1 and 2 stay hidden through the whole cinematic and are shown again only after
    // CinematicEnd.
    bsi->UnitHideAll(true, 2, false);
    // The four saved sound levels are the same values the save block stores as g_SavedSoundLevels.
    bsi->CinematicPrepareSound(g_SavedSoundLevels[0], g_SavedSoundLevels[1], g_SavedSoundLevels[2],
                               g_SavedSoundLevels[3], 3.0f, 1, 1, 1);
    bsi->CameraEnable();

    // The four speakers are looked up by object name; all four are deleted once the cinematic
    // ends, so nothing after it may use these IDs.
    const unsigned int marryn = bsi->GetObjectID(L_String("Lady Marryn 0"));
    const unsigned int bastion = bsi->GetObjectID(L_String("Bastion 0"));
    const unsigned int kael = bsi->GetObjectID(L_String("UNIT_OPEN_CIN_KAEL"));
    const unsigned int seer = bsi->GetObjectID(L_String("Amathor the Seer 0"));
    bsi->UnitFaceUnit(kael, marryn, false, true);

    // Only slots 0 to 2 are filled by name; the same three units face WP_CHAMPION and march to
    // WP_BARB_1 to WP_BARB_3 at the end.
    unsigned int openers[OPENING_UNIT_COUNT];
    openers[0] = bsi->GetObjectID(L_String("UNIT_OPEN_CIN_1"));
    openers[1] = bsi->GetObjectID(L_String("UNIT_OPEN_CIN_2"));
    openers[2] = bsi->GetObjectID(L_String("UNIT_OPEN_CIN_3"));
    for (unsigned int unit : openers)
        bsi->UnitPlayAnimation(unit, 30, NONE_ID, false);

    bsi->MusicPlayMusic(9, 1, 1.0f, 3.0f, false, 0.0f);

    // Filled in by the create call; this ship is deleted at the cut to shot 2 and replaced by
    // landedShip.
    unsigned int flyingShip = NONE_ID;
    bsi->UnitCreateAtExactWaypointLocationWithScale(UNIT_TYPE_AIRSHIP, 0, flyingShip, WP_AIR_SHIP, shipScale, false,
                                                    true);
    bsi->UnitSetCanAttack(flyingShip, false);
    bsi->UnitForceModelToValidHeight(flyingShip, false);
    bsi->UnitFaceWaypoint(flyingShip, WP_TRIGGER_ETTINS, false, true);
    bsi->UnitPlayAnimation(flyingShip, 71, 0, false);
    bsi->UnitSetNonInteractable(flyingShip, true);

    // The flight lasts as long as the narration plus the shots between.
    float flight = bsi->DialogueGetDialogueLineLengthInSeconds(ACTOR_NARRATOR, 1000);
    flight += bsi->DialogueGetDialogueLineLengthInSeconds(ACTOR_NARRATOR, 1005);
    flight += bsi->DialogueGetDialogueLineLengthInSeconds(ACTOR_NARRATOR, 1006);
    flight += bsi->DialogueGetDialogueLineLengthInSeconds(ACTOR_NARRATOR, 1007);
    flight += bsi->DialogueGetDialogueLineLengthInSeconds(ACTOR_NARRATOR, 1010);
    bsi->CameraFollowPath(L_String("Watch_Flying_Ship"), flight + 18.5f);

    // Both IDs are kept so the flight sounds can be stopped during the fade to black.
    const unsigned int flightSound1 = bsi->SoundPlaySound(2331, 0.6f, 0.5f, -1.0f, false);
    const unsigned int flightSound2 = bsi->SoundPlaySound(2299, 0.9f, 0.5f, -1.0f, false);
    bsi->CinematicBegin(1.0f, true);

    // Shot 1: the flight.
    NarratorLine(bsi, 1000);
    const unsigned int firstFlock[3] = {Bird(bsi, "Bird3"), Bird(bsi, "Bird4"), Bird(bsi, "Bird5")};

    bsi->WaitGameTime(0.1f);
    NarratorLine(bsi, 1005);
    for (unsigned int bird : firstFlock)
        bsi->UnitDelete(bird);

    // The second flock takes 2.2 seconds plus four 1-second waits, which is 6.2 seconds of system
    // time after this line starts.
    const unsigned int line1006 =
        bsi->DialoguePlayLine(ACTOR_NARRATOR, 1006, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    bsi->WaitSystemTime(2.2f, false, 0);

    unsigned int secondFlock[5];
    secondFlock[0] = Bird(bsi, "Bird1");
    bsi->WaitSystemTime(1.0f, false, 0);
    secondFlock[1] = Bird(bsi, "Bird2");
    bsi->WaitSystemTime(1.0f, false, 0);
    secondFlock[2] = Bird(bsi, "Bird3");
    bsi->WaitSystemTime(1.0f, false, 0);
    secondFlock[3] = Bird(bsi, "Bird4");
    bsi->WaitSystemTime(1.0f, false, 0);
    secondFlock[4] = Bird(bsi, "Bird5");

    // A long line outlasts the flock: wait it out, then the birds go.
    if (line1006 > 6000) {
        WaitOutLine(bsi, line1006, 6000);
        for (unsigned int bird : secondFlock)
            bsi->UnitDelete(bird);
    }

    bsi->WaitGameTime(0.75f);
    NarratorLine(bsi, 1007);

    // The last flock stays on its paths.
    Bird(bsi, "Bird1");
    Bird(bsi, "Bird3");
    bsi->WaitGameTime(0.25f);
    Bird(bsi, "Bird5");
    Bird(bsi, "Bird2");
    bsi->WaitGameTime(0.1f);
    Bird(bsi, "Bird3");
    bsi->WaitGameTime(0.1f);
    Bird(bsi, "Bird4");
    bsi->WaitGameTime(0.3f);

    NarratorLine(bsi, 1010);
    // The fade and the 2-second wait both last 2 seconds, so the camera cut below happens on a
    // black screen.
    bsi->FadeScreen(L_COLOR_BLACK, 2.0f);
    bsi->SoundStopSound(flightSound1, 1.0f);
    bsi->SoundStopSound(flightSound2, 1.0f);
    bsi->WaitGameTime(2.0f);

    // Shot 2: the landing.
    bsi->CameraMoveToCamWaypoint(L_String("CWP_OPEN_CIN_SHOT_1"), 0.0f, true, true);
    g_SceneSounds[0] = bsi->SoundPlaySound(1210, 0.4f, 1.0f, -1.0f, false);
    g_SceneSounds[1] = bsi->SoundPlaySound(1219, 0.3f, 1.0f, -1.0f, false);
    g_SceneSounds[2] = bsi->SoundPlaySound(1215, 0.4f, 1.0f, -1.0f, false);
    g_SceneSounds[3] = bsi->SoundPlaySound(1221, 0.6f, 1.0f, -1.0f, false);
    // The flying ship is swapped for the landed one at Skyship_Land while the screen is still
    // black.
    bsi->UnitDelete(flyingShip);
    bsi->UnitFaceUnit(kael, bastion, true, true);

    unsigned int landedShip = NONE_ID;
    bsi->UnitCreateAtExactWaypointLocationWithScale(UNIT_TYPE_AIRSHIP, 0, landedShip, Skyship_Land, shipScale, false,
                                                    true);
    bsi->UnitFaceWaypoint(landedShip, WP_PIXIES, true, false);
    bsi->UnitForceModelToValidHeight(landedShip, false);

    const unsigned int landingSound = bsi->SoundPlaySound(2331, 0.25f, 1.0f, -1.0f, false);
    bsi->WaitGameTime(0.75f);
    // Fading to a colour with zero alpha over 2 seconds lifts the black and shows the landed
    // scene.
    bsi->FadeScreen(L_Color(0.0f, 0.0f, 0.0f, 0.0f), 2.0f);
    bsi->WaitGameTime(0.5f);

    // Shot 3: the lady.
    bsi->CameraFollowPath(L_String("CP_INTRO_DIALOGUE_1_MARRYN"));
    bsi->UnitMoveWaypoint(marryn, WP_INTRO_MARRYN_TARGET, true, true, false, true);
    bsi->UnitFaceUnit(marryn, seer, true, true);
    bsi->WaitGameTime(1.5f);
    // Marryn's talk animation is started on its own after 3.75 seconds rather than passed with the
    // line, and WaitOutLine then gets 3750, the time already waited.
    unsigned int line = bsi->DialoguePlayLine(20, 1000, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    bsi->WaitSystemTime(3.75f, false, 0);
    bsi->UnitPlayAnimationOnce(marryn, ANIM_TALK, 4);
    WaitOutLine(bsi, line, 3750);
    bsi->WaitGameTime(0.5f);

    // Shot 4: the warrior answers.
    bsi->CameraMoveToCamWaypoint(L_String("CWP_INTRO_DIALOGUE_KAEL"), 0.0f, true, true);
    bsi->WaitGameTime(0.33f);
    // This line passes kael and ANIM_TALK, so the animation comes with the line instead of a
    // separate UnitPlayAnimationOnce call.
    line = bsi->DialoguePlayLine(19, 1000, false, 0, kael, ANIM_TALK, 5, true, NONE_ID, true);
    bsi->WaitSystemTime(2.0f, false, 0);
    WaitOutLine(bsi, line, 2000);
    bsi->WaitGameTime(0.3f);

    // Shot 5.
    bsi->CameraFollowPath(L_String("CP_INTRO_DIALOGUE_2_KAEL"));
    bsi->WaitGameTime(3.0f);
    bsi->UnitFaceUnit(kael, marryn, true, true);
    line = bsi->DialoguePlayLine(19, 1002, false, 0, kael, ANIM_TALK, 0, true, NONE_ID, true);
    bsi->WaitSystemTime(3.0f, false, 0);
    bsi->UnitFaceWaypoint(seer, WP_VILLAGE_PATROL_2, true, true);
    WaitOutLine(bsi, line, 3000);
    bsi->WaitGameTime(0.25f);

    // Shot 6: the seer.
    bsi->CameraFollowPath(L_String("CP_INTRO_DIALOGUE_3_AMATHOR"));
    bsi->UnitFaceUnit(seer, marryn, true, false);
    line = bsi->DialoguePlayLine(11, 1000, false, 0, seer, ANIM_TALK, 2, true, NONE_ID, true);
    // The two waits add up to 3 seconds, which matches the 3000 given to WaitOutLine below.
    bsi->WaitSystemTime(2.0f, false, 0);
    bsi->WaitSystemTime(1.0f, false, 0);
    bsi->UnitPlayAnimationOnce(seer, ANIM_TALK, 2);
    WaitOutLine(bsi, line, 3000);
    bsi->WaitGameTime(0.35f);

    // Shot 7: the knight.
    bsi->UnitFaceWaypoint(bastion, WP_CHAMPION, true, true);
    bsi->CameraFollowPath(L_String("CP_INTRO_DIALOGUE_4_BASTION"));
    bsi->WaitGameTime(0.15f);
    // Bastion's line is not waited out; the camera moves straight on to the zoom-out path while
    // the line plays.
    bsi->DialoguePlayLine(14, 1000, true, 100, bastion, ANIM_TALK, 1, true, NONE_ID, true);

    // Shot 8: zoom out; the party sets off for the village.
    bsi->CameraFollowPath(L_String("CP_INTRO_DIALOGUE_6_ZOOM_OUT"));
    bsi->UnitFaceWaypoint(marryn, WP_VILLAGE_PATROL_2, true, true);
    bsi->UnitFaceWaypoint(kael, WP_BARBARIAN_RUN_TO, true, true);
    bsi->WaitGameTime(0.15f);
    bsi->UnitFaceWaypoint(seer, WP_BARBARIAN_RUN_TO, true, true);
    bsi->WaitGameTime(0.1f);
    bsi->MusicPlayMusic(12, 1, 0.7f, 2.0f, false, 0.0f);
    bsi->DialoguePlayLine(20, 1002, true, 250, marryn, ANIM_TALK, 7, true, NONE_ID, true);
    bsi->WaitGameTime(1.0f);
    // Every player-0 unit within 15 of WP_CHAMPION walks to WP_VILLAGE_PATROL_2, which is the
    // waypoint Marryn was just turned towards.
    bsi->UnitMoveAllUnitsInRadiusWaypoint(0, WP_CHAMPION, 15.0f, WP_VILLAGE_PATROL_2, true, false);
    bsi->WaitGameTime(2.0f);

    // End of the cinematic.
    bsi->MusicSetMusicPlayList(false, 12, 7, 8, 9, 10, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->CinematicEnd(0.0f, false);
    bsi->SoundStopSound(landingSound, 1.0f);
    // The speakers and the landed ship exist only for the cinematic; deleting them before showing
    // players 1 and 2 keeps them out of the battle.
    bsi->UnitDelete(marryn);
    bsi->UnitDelete(bastion);
    bsi->UnitDelete(kael);
    bsi->UnitDelete(seer);
    bsi->UnitDelete(landedShip);
    bsi->UnitHideAll(false, 1, false);
    bsi->UnitHideAll(false, 2, false);
    bsi->GameCameraMoveToWaypoint(WP_GAME_CAMERA);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 30);
    for (unsigned int unit : openers)
        bsi->UnitFaceWaypoint(unit, WP_CHAMPION, true, false);
    // Only the sounds are stopped; the IDs stay in g_SceneSounds, which the save block still
    // writes.
    for (unsigned int sound : g_SceneSounds)
        bsi->SoundStopSound(sound, 1.0f);
    bsi->ResetShroud();

    // The three units that open the battle march to their posts.
    bsi->UnitMoveWaypoint(openers[0], WP_BARB_1, true, false, false, true);
    bsi->UnitMoveWaypoint(openers[1], WP_BARB_2, true, false, false, true);
    bsi->UnitMoveWaypoint(openers[2], WP_BARB_3, true, false, false, true);
}
