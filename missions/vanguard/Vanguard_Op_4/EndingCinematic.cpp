// Vanguard_Op_4: the ending. The four heroes stand before the seal of light,
// it opens, they speak their last words and walk off.
#include "Cinematics.h"

namespace {

// The champion's artifact shows on the hero it belongs to.
void ShowChampionArtifact(BattleScriptInterface* bsi)
{
    // Player 0's selected champion type is matched against the champion field of each row in the
    // table below.
    const unsigned int champion = bsi->PlayerGetSelectedChampionType(0);
    unsigned int unit = NONE_ID;
    // The unit is used only as a presence check. If player 0 has no unit of the champion's type,
    // the function returns before any hero's attachments change.
    unit = bsi->UnitGetFirstUnitOfType(0, champion);
    // Each row pairs a champion type with the artifact player 0 must own and the index into
    // g_EndingHeroes of the hero that shows it. For example, champion 138 checks artifact 4 and,
    // if it is owned, changes hero slot 1.
    const struct {
        unsigned int champion;
        unsigned int artifact;
        unsigned int hero;
    } artifacts[] = {{137, 2, 0}, {138, 4, 1}, {139, 22, 2}, {140, 23, 3}};
    if (unit == NONE_ID)
        return;
    // The first row whose champion matches ends the loop, whether or not the artifact is owned, so
    // at most one hero changes. A champion type not in the four rows changes nothing.
    for (const auto& a : artifacts) {
        if (a.champion != champion)
            continue;
        if (bsi->PlayerDoesPlayerHaveChampionArtifact(0, a.artifact)) {
            // Both calls target the same hero, one enabling and one disabling attachments with the
            // masks given.
            bsi->UnitEnableModelAttachments(g_EndingHeroes[a.hero], true, 34ull);
            bsi->UnitEnableModelAttachments(g_EndingHeroes[a.hero], false, 3ull);
        }
        return;
    }
}

} // namespace

// Runs the ending as one blocking sequence. It creates the four heroes, starts sound, camera and
// music, plays the seal and the dialogue with waits between steps, then restores the terrain layer
// and deletes the heroes it made.
void EndingCinematic(BattleScriptInterface* bsi)
{
    // These are references into g_EndingHeroes, so each UnitCreate below writes the new unit's ID
    // straight into the array. ShowChampionArtifact and the final delete loop read that array.
    unsigned int& lady = g_EndingHeroes[0];
    unsigned int& knight = g_EndingHeroes[1];
    unsigned int& warrior = g_EndingHeroes[2];
    unsigned int& seer = g_EndingHeroes[3];

    const unsigned int seal = bsi->GetObjectID(Name("SEAL_OF_LIGHT"));
    // Both handles go into g_CinematicSounds so they can be stopped later. Slot 1 fades out when
    // the seal opens, and both slots are stopped again at the end.
    g_CinematicSounds[0] = bsi->SoundPlaySound(1209, 0.3f, 1.0f, -1.0f, false);
    g_CinematicSounds[1] = bsi->SoundPlaySound(1212, 0.4f, 3.0f, -1.0f, false);
    bsi->UnitCreate(182, 0, lady, WP_ENDING_MARRYN_SPAWN, false, true);
    bsi->UnitCreate(247, 0, knight, WP_ENDING_BASTION_SPAWN, false, true);
    bsi->UnitCreate(185, 0, warrior, WP_ENDING_KAEL_SPAWN, false, true);
    bsi->UnitCreate(246, 0, seer, WP_ENDING_SEER_SPAWN, false, true);
    // This runs after all four creates, so every slot already holds a new ID.
    for (unsigned int hero : g_EndingHeroes)
        bsi->UnitFaceWaypoint(hero, WP_SEAL_OF_LIGHT, false, false);
    // This must come after the creates, because it indexes g_EndingHeroes.
    ShowChampionArtifact(bsi);
    CinematicFog(bsi);
    // The current layer is saved before the switch to the below-ground layer, so
    // SetVisibleTerrainLayer can put it back after CinematicEnd.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CameraEnable();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraMoveToCamWaypoint(Name("CINE_ENDING_START"), 0.0f, true, true);
    bsi->MusicPlayMusic(5, 2, 1.0f, 2.0f, true, 75.0f);
    bsi->MusicLockTheme();
    bsi->CinematicBegin(1.0f, true);

    // The seal opens.
    bsi->SoundStopSound(g_CinematicSounds[1], 2.0f);
    bsi->SoundPlaySoundAtWaypoint(567, WP_SEAL_OF_LIGHT, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(566, WP_SEAL_OF_LIGHT, 1.0f, 0.0f, -1.0f, false);
    bsi->ObjectPlayAnimation(seal, 0, NONE_ID, false);
    bsi->SoundPlaySound(1205, 0.8f, 0.0f, -1.0f, false);
    Wait(bsi, 2.0f);
    bsi->SoundPlaySound(1258, 0.6f, 2.0f, -1.0f, false);
    Wait(bsi, 1.0f);

    // The last words.
    bsi->CameraFollowPath(Name("CP_ENDING_START_SHOT"),
                          LineSeconds(bsi, 14, 1310) + LineSeconds(bsi, 20, 1325) + 2.0f);
    bsi->UnitPlayAnimationOnce(lady, 11, 0);
    Say(bsi, 14, 1310, true, 400, knight, 0);
    Say(bsi, 20, 1325, true, 550, lady, 3);
    Say(bsi, 11, 1310, true, 0, seer, 1);

    bsi->CameraMoveToCamWaypoint(Name("CWP_ENDING_KAEL_SHOT"), 0.0f, true, true);
    Wait(bsi, 0.25f);
    Say(bsi, 19, 1305, true, 0, warrior, 5);

    bsi->CameraMoveToCamWaypoint(Name("CWP_ENDING_GROUP_SHOT"), 0.25f, true, true);
    Wait(bsi, 0.25f);
    Say(bsi, 20, 1330, true, 900, lady, 1);

    // closeup is both the camera's travel time and the length of the seer's line. That Say does
    // not block, so the code waits 3 s, plays an animation, then waits out the rest. A 5 s line
    // waits 3 s then 2 s. A line of 3 s or less waits only the 3 s and skips the animation.
    const float closeup = LineSeconds(bsi, 11, 1315);
    bsi->CameraMoveToCamWaypoint(Name("CWP_ENDING_AMATHOR_CLOSEUP"), closeup, true, true);
    Say(bsi, 11, 1315, false, 0, seer, 5);
    WaitSystem(bsi, 3.0f);
    if (closeup > 3.0f) {
        bsi->UnitPlayAnimationOnce(seer, 76, 1);
        WaitSystem(bsi, closeup - 3.0f);
    }
    Wait(bsi, 0.35f);

    bsi->CameraMoveToCamWaypoint(Name("CWP_ENDING_GROUP_SHOT"), 1.0f, true, true);
    // This non-blocking line follows the same split as the seer's, with 2.8 s as the cut point. A
    // 4 s line waits 2.8 s, plays the animation, then waits 1.2 s.
    Say(bsi, 19, 1310, false, 0, warrior, 2);
    WaitSystem(bsi, 2.8f);
    const float warriorLine = LineSeconds(bsi, 19, 1310);
    if (warriorLine > 2.8f) {
        bsi->UnitPlayAnimationOnce(warrior, 76, 6);
        WaitSystem(bsi, warriorLine - 2.8f);
    }
    Wait(bsi, 0.15f);

    bsi->CameraMoveToCamWaypoint(Name("CWP_ENDING_BASTION_CLOSEUP"), 0.25f, true, true);
    Wait(bsi, 0.25f);
    Say(bsi, 14, 1315, true, 900, knight, 1);

    // The camera drifts over exactly the length of the lady's last line, which Say then plays and
    // blocks on.
    bsi->CameraMoveToCamWaypoint(Name("CWP_ENDING_LAST_SHOT"), LineSeconds(bsi, 20, 1335), true, true);
    Say(bsi, 20, 1335, true, 0, lady, 3);

    // The walk-off.
    Walk(bsi, lady, WP_ENDING_WALKOFF);
    // The staggered waits make the four heroes leave in three groups rather than all at once.
    Wait(bsi, 0.5f);
    Walk(bsi, knight, WP_ENDING_WALKOFF);
    Walk(bsi, seer, WP_ENDING_WALKOFF);
    Wait(bsi, 1.0f);
    Walk(bsi, warrior, WP_ENDING_WALKOFF);
    Wait(bsi, 1.75f);

    // This stops both loops started at the opening. Slot 1 was already faded out when the seal
    // opened.
    bsi->SoundStopSound(g_CinematicSounds[0], 1.0f);
    bsi->SoundStopSound(g_CinematicSounds[1], 1.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    // Deletes by the IDs stored in g_EndingHeroes, which are the same units created at the start.
    for (unsigned int hero : g_EndingHeroes)
        bsi->UnitDelete(hero);
}
