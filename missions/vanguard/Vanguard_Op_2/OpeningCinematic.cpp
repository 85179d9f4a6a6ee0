// Vanguard_Op_2: the opening. Four champions at an ice wall in a cave above,
// then the city below: the wall shatters, the champions come through, a bat
// crosses the city while they talk, and they walk on into the mission.
#include "CinematicSupport.h"
#include "L_ColorConstants.h"

using namespace cine;

namespace {

// Stages the opening as a single script whose statement order is the order of the shots. The four
// type constants and Champions let the same four champions be built twice: once at the ice wall
// above and once coming through into the city. Each set is deleted as a group. OpeningCinematic
// saves the far clip plane and the above-ground light settings first, darkens or lights the layers
// for each scene, and restores both after CinematicEnd, leaving a chime sound at
// WP_BLOOD_QUEEN_TRIGGER. The city shot and the bat's flight take their lengths from dialogue line
// lengths.
constexpr unsigned int TYPE_BASTION = 247;
constexpr unsigned int TYPE_KAEL = 185;
constexpr unsigned int TYPE_MARRYN = 182;
constexpr unsigned int TYPE_SEER = 246;

struct Champions {
    unsigned int bastion = NONE_ID;
    unsigned int kael = NONE_ID;
    unsigned int marryn = NONE_ID;
    unsigned int seer = NONE_ID;

    void Delete(BattleScriptInterface* bsi) const
    {
        bsi->UnitDelete(bastion);
        bsi->UnitDelete(kael);
        bsi->UnitDelete(marryn);
        bsi->UnitDelete(seer);
    }
};

// A uniform 1.1 scale used only for the seer at the ice wall; the seer in the city is created at
// normal scale.
const L_Vector kSeerScale(1.1f, 1.1f, 1.1f);

} // namespace

void OpeningCinematic(BattleScriptInterface* bsi)
{
    // 1. The cave above, dark.
    const float farClip = bsi->CameraGetFarClipPlane();
    // farClip is read before the first change and restored at the very end; in between, the clip
    // plane moves through 200, 100, 110 and 70 as the scenes change.
    bsi->CameraSetFarClipPlane(200.0f);
    bsi->CameraEnableDistanceFog(true);
    PrepareSound(bsi);
    sceneSounds[0] = Sound(bsi, 1211, 0.5f, 1.0f);
    sceneSounds[1] = Sound(bsi, 1208, 0.3f, 1.0f);
    bsi->MusicPlayMusic(3, 1, 1.0f, 0.0f, false, 0.0f);
    bsi->EnableStencilShadows(false);
    bsi->CameraEnable();
    const L_TERRAIN_LAYER above = AboveGround(bsi);
    bsi->SaveLightSettings(above);
    // The sun, ambient light and shadow of the above-ground layer are zeroed after the save. The
    // cave stays dark until LoadLightSettings restores it at the cut to the city.
    bsi->SetSunLight(0, 0, 0, above);
    bsi->SetAmbientLight(0, 0, 0, above);
    bsi->SetShadow(0, 0, 0, 0.0f, above);

    // 2. The ice wall and the four champions before it.
    const unsigned int iceWall = bsi->GetObjectID(Name("ICE_WALL"));
    Champions atWall;
    bsi->UnitCreate(TYPE_BASTION, 0, atWall.bastion, WP_BASTION_SPAWN_ICE_WALL, false, true);
    bsi->UnitCreate(TYPE_KAEL, 0, atWall.kael, WP_KAEL_SPAWN_ICE_WALL, false, true);
    bsi->UnitCreate(TYPE_MARRYN, 0, atWall.marryn, WP_MARRYN_SPAWN_ICE_WALL, false, true);
    bsi->UnitCreateWithScale(TYPE_SEER, 0, atWall.seer, WP_SEER_SPAWN_ICE_WALL, kSeerScale, false, true);
    for (unsigned int unit : {atWall.bastion, atWall.kael, atWall.marryn, atWall.seer})
        bsi->UnitFaceWaypoint(unit, WP_ICE_WALL_FACING, false, false);
    sceneSound2 = Sound(bsi, 2288, 0.5f, 1.0f);
    bsi->CameraSetFarClipPlane(100.0f);
    bsi->CameraSetFogDistances(15.0f, 35.0f);
    bsi->CameraFollowPath(Camera(CAM_PATH_ICE_CAVE_1), 0.0f, 3);
    bsi->CinematicBegin(4.75f, true);
    FadeToBlack(bsi, 2.0f);
    bsi->SoundStopSound(sceneSound2, 1.8f);
    sceneSound3 = Sound(bsi, 2288, 0.45f, 3.5f);
    Wait(bsi, 3.5f);
    bsi->CameraSetFarClipPlane(110.0f);
    bsi->CameraFollowPath(Camera(CAM_PATH_ICE_CAVE_2), 0.0f, 3);
    FadeFromBlack(bsi, 2.0f);
    Wait(bsi, 3.5f);
    Line(bsi, 20, 1100, 0, atWall.bastion);
    Line(bsi, 19, 1100, 400, atWall.seer);
    Line(bsi, 11, 1100, 200, atWall.marryn);
    Line(bsi, 11, 1105);
    FadeToBlack(bsi, 1.5f);

    // 3. The city below.
    bsi->CameraSetFarClipPlane(70.0f);
    bsi->CameraSetFogDistances(50.0f, 70.0f, L_COLOR_BLACK);
    // Loading the above-ground settings here undoes the darkened cave before the underground layer
    // is lit for the city.
    bsi->LoadLightSettings(above);
    const L_TERRAIN_LAYER below = Underground(bsi);
    bsi->SetSunLight(20, 18, 38, below);
    bsi->SetAmbientLight(0, 0, 0, below);
    bsi->SetShadow(0, 0, 0, 1.0f, below);
    // The wall champions are removed while the screen is black, so the city scene shows only the
    // set created in step 4.
    atWall.Delete(bsi);
    Cut(bsi, CWP_MISSION_START);
    FadeFromBlack(bsi, 2.0f);
    Wait(bsi, 2.0f);
    bsi->MusicPlayMusic(29, 1, 1.0f, 0.0f, false, 0.0f);
    bsi->MusicSetMusicPlayList(false, 29, 13, 0, 5, 4, 3, 14, 2, NONE_ID, NONE_ID);
    bsi->CameraFollowPath(Camera(CP_OPENING_ICEWALL_PATH), 0.0f, 3);
    Wait(bsi, 2.0f);

    // 4. The wall gives way and the champions come through.
    Champions party;
    bsi->UnitCreate(TYPE_BASTION, 0, party.bastion, WP_BASTION_OPENING_SPAWN, false, true);
    bsi->UnitFaceWaypoint(party.bastion, WP_BASTION_OPENING_DEST, false, false);
    SoundAt(bsi, 2388, WP_OTHER_CHAMPIONS_SPAWN);
    SoundAt(bsi, 2393, WP_OTHER_CHAMPIONS_SPAWN);
    SoundAt(bsi, 1110, WP_OTHER_CHAMPIONS_SPAWN);
    // A skipped cinematic deletes the wall outright instead of shattering it with meta-object
    // animation 15 and effect 887, so the wall is gone either way.
    if (!bsi->CinematicIsCinematicBeingSkipped()) {
        bsi->ObjectActivateMetaObject(iceWall, 15, 0, 5.0f);
        unsigned int effect = NONE_ID;
        bsi->EffectPlayWayPoint(887, WP_OTHER_CHAMPIONS_SPAWN, 0, effect);
    } else {
        bsi->ObjectDeleteObject(iceWall);
    }
    Cut(bsi, CWP_OPENING_OVERHEAD_SHOT);
    bsi->CameraFollowPath(Camera(CP_OPENING_FOLLOW_PATH));
    bsi->UnitCreate(TYPE_MARRYN, 0, party.marryn, WP_OTHER_CHAMPIONS_SPAWN, false, true);
    bsi->UnitMoveWaypoint(party.marryn, WP_MARRYN_OPENING_DEST, false, false, false, true);
    Wait(bsi, 0.5f);
    bsi->UnitCreate(TYPE_SEER, 0, party.seer, WP_OTHER_CHAMPIONS_SPAWN, false, true);
    bsi->UnitMoveWaypoint(party.seer, WP_SEER_OPENING_DEST, false, false, false, true);
    Wait(bsi, 0.5f);
    bsi->UnitCreate(TYPE_KAEL, 0, party.kael, WP_OTHER_CHAMPIONS_SPAWN, false, true);
    bsi->UnitMoveWaypoint(party.kael, WP_KAEL_OPENING_DEST, false, false, false, true);

    // 5. Over the city, a bat crossing it.
    Cut(bsi, CWP_CITY_SETUP_SHOT_1);
    Cut(bsi, CWP_CITY_SETUP_SHOT, 3.0f);
    Line(bsi, 20, 1105, 450, party.bastion);
    // The city shot lasts 2.25 s plus four line lengths from dialogue 11. For example, lines of 3,
    // 2, 4 and 3 s give 14.25 s, and the bat's path gets 4 s more, 18.25 s.
    float shot = 2.25f;
    for (unsigned int line : {1100u, 1115u, 1120u, 1125u})
        shot += bsi->DialogueGetDialogueLineLengthInSeconds(11, line);
    unsigned int bat = NONE_ID;
    bsi->UnitCreateWithScale(37, 2, bat, bsi->GetMapWaypointID(Name("WP_INTRO_BAT_1_SPAWN")),
                             L_Vector(1.25f, 1.25f, 1.25f), false, true);
    bsi->UnitFollowScriptPath(bat, Name("BAT_CITY_SHOT"), 0, false, false, shot + 4.0f);
    const unsigned int firstMs = bsi->DialoguePlayLine(11, 1110, false, 0, party.marryn, ANIM_TALK, 1, true, NONE_ID,
                                                       true);
    // Waits for the first city line minus 0.75 s, so the city camera path starts just before the
    // line ends. A 2400 ms line waits 1.65 s; a line of 750 ms or less does not wait at all.
    const float firstWait = static_cast<float>(firstMs) / 1000.0f - 0.75f;
    if (firstWait > 0.0f)
        Wait(bsi, firstWait);
    bsi->CameraFollowPath(Camera(CP_OPENING_CITY_SHOT), shot);
    Line(bsi, 14, 1100, 700, party.kael);
    Line(bsi, 11, 1115, 700, party.marryn);
    Line(bsi, 11, 1120, 500, party.marryn);
    Line(bsi, 11, 1125, 250, party.marryn);

    // 6. The party talks.
    Cut(bsi, CWP_OPENING_PARTY_SHOT);
    // The bat is deleted at the cut to the party, whether or not its path has finished.
    bsi->UnitDelete(bat);
    Line(bsi, 19, 1105, 450, party.seer);
    bsi->CameraFollowPath(Name("CP_OPENING_PARTY_SHOT"));
    Line(bsi, 20, 1110, 100, party.bastion);
    Cut(bsi, CWP_CUT_TO_SEER);
    Line(bsi, 11, 1130, 500, party.marryn);
    Cut(bsi, CWP_OPENING_PARTY_SHOT_1);
    Line(bsi, 14, 1105, 0, party.kael);
    bsi->MusicSetVolume(0.5f, 3.0f);
    Line(bsi, 19, 1110, 1000, party.seer);
    bsi->CameraFollowPath(Camera(CP_OPENING_ENDING_SHOT));
    Sound(bsi, 2402);
    Sound(bsi, 2461);
    Line(bsi, 19, 1115, 1000, party.seer);
    bsi->MusicSetVolume(0.7f, 5.0f);
    Line(bsi, 14, 1110, 600, party.kael);
    Line(bsi, 20, 1115, 0, party.bastion);
    bsi->UnitMoveWaypoint(party.kael, WP_KAEL_OPENING_DEST_2, false, false, false, true);
    bsi->UnitMoveWaypoint(party.seer, WP_SEER_OPENING_DEST_2, false, false, false, true);
    bsi->UnitMoveWaypoint(party.bastion, WP_BASTION_OPENING_DEST_2, false, false, false, true);
    bsi->UnitMoveWaypoint(party.marryn, WP_MARRYN_OPENING_DEST_2, false, false, false, true);

    // 7. Back to play.
    bsi->SoundStopSound(sceneSounds[2], 2.0f);
    bsi->SoundStopSound(sceneSounds[3], 2.0f);
    bsi->CinematicEnd(1.0f, false);
    bsi->LoadLightSettings(above);
    // The cinematic party is removed after CinematicEnd; PartyArrives creates the units the player
    // gets.
    party.Delete(bsi);
    chimeSound = SoundAt(bsi, 553, WP_BLOOD_QUEEN_TRIGGER);
    bsi->EnableStencilShadows(true);
    // The saved far clip comes back, but the fog is not restored to a saved value: it is pushed
    // out to 10000–20000 and switched off.
    bsi->CameraSetFarClipPlane(farClip);
    bsi->CameraSetFogDistances(10000.0f, 20000.0f);
    bsi->CameraEnableDistanceFog(false);
}
