// Vanguard_Op_1: the Event entry point, the countdown timers, and the routing
// of waypoint arrivals and talks to the sub-plots.
#include "State.h"
#include "UnitFacing.h"

namespace {

// The wizard guide is looked at (or asks to be): he starts his talk.
void WizardGuideAnimationDone(BattleScriptInterface* bsi)
{
    // If the guide is already on screen, his talk starts now. Otherwise a camera-in-view event is
    // armed for him, and message 6 points the camera at him. OnUnitInViewOfCamera then starts
    // stream 20 once he is seen.
    if (bsi->GameCameraIsUnitInView(g_WizardGuide)) {
        StartStream(bsi, 20);
    } else {
        bsi->RegisterUnitInViewOfCamera(g_WizardGuide, 0);
        bsi->AddGameMessageText(6, NONE_ID);
        bsi->GameMessageSetCameraEndUnitPosition(g_WizardGuide);
    }
}

void OnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int animation)
{
    // Order matters. Animation 11 on either wizard deletes him before any other check. Every
    // animation of a crate bugbear goes to the camp handler. The guide's animation 96 is reached
    // only because it is not 11.
    if (Is(unit, g_WizardGuide) && animation == 11)
        bsi->UnitDelete(g_WizardGuide);
    else if (Is(unit, g_SecondWizard) && animation == 11)
        bsi->UnitDelete(g_SecondWizard);
    else if (Is(unit, g_CrateBugbear1) || Is(unit, g_CrateBugbear2))
        BugbearCampHandler(bsi, BSE_ANIMATION_COMPLETE, unit, animation);
    else if (Is(unit, g_WizardGuide) && animation == 96)
        WizardGuideAnimationDone(bsi);
}

void OnUnitNearWaypoint(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    // The checks run in order. A cave bugbear at WP_BUGBEARS_GO goes to the camp handler and at
    // any other waypoint to the mine code. Any other unit at WP_BUGBEARS_GO also goes to the camp
    // handler before the giant and guard checks. Ettin 2 is not sent to EttinShakesTree.
    if (Is(unit, g_Peasant0) || Is(unit, g_Peasant1)) {
        bsi->UnitFaceWaypoint(unit, WP_VILLAGE, true, false);
    } else if (Is(unit, g_BarbarianReporter)) {
        MessengerHandler(bsi, BSE_UNIT_NEAR_WAYPOINT, unit, waypoint);
    } else if (IsOneOf(unit, g_CaveBugbears, 4)) {
        if (waypoint == WP_BUGBEARS_GO)
            BugbearCampHandler(bsi, BSE_UNIT_NEAR_WAYPOINT, unit, waypoint);
        else
            CaveBugbearReachedMine(bsi, unit, waypoint);
    } else if (waypoint == WP_BUGBEARS_GO) {
        BugbearCampHandler(bsi, BSE_UNIT_NEAR_WAYPOINT, unit, waypoint);
    } else if (Is(unit, g_FrostGiant) || Is(unit, g_GiantWolf1) || Is(unit, g_GiantWolf2)) {
        bsi->UnitFaceWaypoint(unit, WP_WOLVES_GO, true, false);
    } else if (Is(unit, g_UnderworldGuard1)) {
        bsi->UnitFaceWaypoint(unit, WP_GUARD_2_MOVE, true, false);
    } else if (Is(unit, g_UnderworldGuard2)) {
        bsi->UnitFaceWaypoint(unit, WP_GUARD_1_MOVE, true, false);
    } else if (Is(unit, g_BarricadeEttin)) {
        BarricadeHandler(bsi, BSE_UNIT_NEAR_WAYPOINT, unit, waypoint);
    } else if (Is(unit, g_Ettins[0]) || Is(unit, g_Ettins[1]) || Is(unit, g_Ettins[3])) {
        EttinShakesTree(bsi, unit, waypoint);
    }
}

void OnNumUnitsNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int userValue)
{
    // Only user value 0 at this waypoint is the messenger's stop.
    if (waypoint == WP_BARBARIAN_STOP_BEFORE_VILLAGE && userValue == 0) {
        MessengerHandler(bsi, BSE_NUM_UNITS_NEAR_WAYPOINT, waypoint, userValue);
        return;
    }
    // The player has caught up with the wizard guide's stop: he walks there.
    for (unsigned int stop : {WP_WIZ_GO_2, WP_WIZ_GO_3, WP_WIZ_GO_4, WP_WIZ_GO_5}) {
        if (waypoint == stop) {
            bsi->UnitMoveWaypoint(g_WizardGuide, stop, false, false, false, true);
            bsi->RegisterPlayerNearWaypoint(2, stop, 5);
            return;
        }
    }
    if (waypoint == WP_TRIGGER_ETTINS)
        ForestEttinsReturn(bsi);
    else if (waypoint == WP_FROST_GIANT)
        FrostGiantReturn(bsi);
}

void OnObjectDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    // Only the first bramble's destruction burns the brambles.
    if (Is(object, g_HeartBody))
        FaerieHandler(bsi, BSE_OBJECT_DESTROYED, object);
    else if (Is(object, g_Bramble1))
        BurnBrambles(bsi);
}

void OnPickupItemGained(BattleScriptInterface* bsi, unsigned int itemType)
{
    // The hint runs only once (g_PickupHintShown) and is skipped entirely once the Marshborn
    // mission is complete. Items 2, 40 and 41 add lore 44. Any other type instead arms a lost-item
    // watch for player 0. Hint 18 follows in both cases.
    if (g_PickupHintShown || bsi->HasMissionBeenCompleted(MISSION_TYPE_MARSHBORN_OP_1))
        return;
    if (itemType == 2 || itemType == 40 || itemType == 41)
        bsi->AddLoreEntry(44, true);
    else
        bsi->RegisterPlayerLostPickupItem(0, itemType, NONE_ID);
    bsi->AddHint(18);
    g_PickupHintShown = true;
}

void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    // The merchant handler sees every tag, including the ones the switch also sends elsewhere.
    MerchantGiantHandler(bsi, BSE_DIALOGUE_LINE, tag);
    switch (tag) {
    case 41: WizardGuideHandler(bsi, BSE_DIALOGUE_LINE, tag); break;
    case 42: SecondWizardGivesObjective(bsi); break;
    case 51:
    case 53:
    case 54:
    case 59:
    case 83:
    case 84:
    case 85:
    case 106: MayorHandler(bsi, BSE_DIALOGUE_LINE, tag); break;
    case 62:
    case 81: UnderworldGuardsHandler(bsi, BSE_DIALOGUE_LINE, tag); break;
    case 78:
    case 79: FaerieHandler(bsi, BSE_DIALOGUE_LINE, tag); break;
    case 93: MessengerHandler(bsi, BSE_DIALOGUE_LINE, tag); break;
    case 98:
        WizardGuideHandler(bsi, BSE_DIALOGUE_LINE, tag);
        bsi->AddLoreEntry(73, true);
        break;
    case 99: BugbearCampHandler(bsi, BSE_DIALOGUE_LINE, tag); break;
    case 107:
        bsi->MissionObjectiveEnable(9, bsi->GetPlayer(0), WP_RANGERS, true, false);
        bsi->MissionObjectiveSelect(9);
        break;
    default: break;
    }
}

void OnUnitInViewOfCamera(BattleScriptInterface* bsi, unsigned int unit)
{
    // The wounded ranger being seen arms a health-above-51 watch, whose report Event turns into
    // RangersJoin. It also starts the plea and a 30 s hint timer that checks g_RangersHealed.
    if (Is(unit, g_WoundedRanger)) {
        bsi->RegisterUnitHealthAbovePercentage(g_WoundedRanger, 51);
        StartStream(bsi, 25);
        bsi->RegisterCountdownGameTimer(TIMER_HINT_HEAL_RANGER, 30.0f, NONE_ID);
    } else if (Is(unit, g_BarricadeGuard1)) {
        // Once the barricade is passed, the guard coming into view starts nothing.
        if (!g_BarricadePassed)
            BeginBarricadeScene(bsi);
    } else if (Is(unit, g_WizardGuide)) {
        StartStream(bsi, 20);
    } else if (Is(unit, g_SecondWizard)) {
        StartStream(bsi, 21);
        g_SecondWizardGreeted = true;
    } else if (Is(unit, g_Faerie1)) {
        KeepFaerie1(bsi);
    } else if (Is(unit, g_Faerie2)) {
        KeepFaerie2(bsi);
    }
}

void OnKillsForUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int kills)
{
    // Any kill by the cube sets the flag, whatever the kill count.
    if (Is(unit, g_Cube))
        g_CubeScoredKill = true;
    else if (Is(unit, g_FrostGiant) || Is(unit, g_GiantWolf1) || Is(unit, g_GiantWolf2))
        GiantKillScored(bsi, unit, kills);
}

// The start of play.
void StartOfPlay(BattleScriptInterface* bsi)
{
    // The opening cinematic runs first. The fog reveal at WP_OPEN_CIN_FOG stays until the player
    // reaches WP_VILLAGE_2.
    LaunchOpeningCinematic(bsi);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40);

    bsi->SelectChampion(0);
    // A type outside the champion range creates no unit, and g_Champion is then left as it was.
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    if (type >= CHAMPION_TYPE_FIRST && type <= CHAMPION_TYPE_LAST)
        bsi->UnitCreate(type, 0, g_Champion, WP_CHAMPION, false, true);

    RegisterTriggers(bsi);
    bsi->UnitFaceWaypoint(g_BarricadeGuard1, WP_BARRICADE_GUARDS_FACE, false, false);
    bsi->UnitFaceWaypoint(g_BarricadeGuard2, WP_BARRICADE_GUARDS_FACE, false, false);
    // Champion type 138 swaps the potion object for type 118.
    if (bsi->PlayerGetSelectedChampionType(0) == 138)
        bsi->ObjectReplaceObject(g_Potion, 118, 8, true);
}

// Timer 2: the music after a saved game was opened.
void RestartMusic(BattleScriptInterface* bsi)
{
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    // Seven tracks are given, and the remaining three places are padded with NONE_ID.
    bsi->MusicSetMusicPlayList(true, 7, 8, 9, 10, 11, 12, 15, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

} // namespace

void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    // On the enumeration and without a default, so that a named timer
    // without a case does not compile either; other numbers do nothing.
    switch (static_cast<Timer>(timer)) {
    case TIMER_START_OF_PLAY: StartOfPlay(bsi); break;
    case TIMER_CINEMATIC_RESTORE:
        // Restores the four saved sound levels over 3 s. The opening and cube-attack launchers arm
        // this 1.1 s after their cinematic.
        bsi->CinematicRestoreSound(g_SavedSoundLevels[0], g_SavedSoundLevels[1], g_SavedSoundLevels[2],
                                   g_SavedSoundLevels[3], 3.0f);
        break;
    case TIMER_MUSIC_AFTER_LOAD: RestartMusic(bsi); break;
    case TIMER_MUSIC_AFTER_BARRICADE_SCENE: bsi->MusicPlayMusic(7, 1, 0.75f, 3.0f, false, 80.0f); break;
    case TIMER_HINT_PRODUCE_UNIT:
        // Hint 8 is shown at most once, only if no unit has been produced and the Marshborn
        // mission is not complete.
        if (!g_UnitProduced && !bsi->HasMissionBeenCompleted(MISSION_TYPE_MARSHBORN_OP_1) && !g_Hint8Shown) {
            g_Hint8Shown = true;
            bsi->AddHint(8);
        }
        break;
    case TIMER_HINT_CONSTRUCT_BUILDING:
        if (!g_BuildingConstructed && !g_Hint0Shown) {
            g_Hint0Shown = true;
            bsi->AddHint(0);
        }
        break;
    case TIMER_HINT_HEAL_RANGER:
        // There is no shown-flag here. Each time the wounded ranger comes into view the 30 s timer
        // is armed again, so hint 9 can repeat while the rangers are unhealed.
        if (!g_RangersHealed)
            bsi->AddHint(9);
        break;
    case TIMER_HINT_RANGERS_JOINED: bsi->AddHint(10); break;
    case TIMER_HINT_START_TRAINING:
        if (!g_TrainingStarted)
            bsi->AddHint(11);
        break;
    case TIMER_HINT_FAERIE_RING:
        if (!g_ContextActionUsed)
            bsi->AddHint(13);
        break;
    // The frost giant trigger is armed only when this timer expires, with radius 15.
    case TIMER_ARM_FROST_GIANT_TRIGGER: bsi->RegisterPlayerNearWaypoint(0, WP_FROST_GIANT, 15); break;
    case TIMER_HINT_AFTER_VILLAGE_FREED:
        if (!g_Event93Seen)
            bsi->AddHint(1);
        break;
    case TIMER_MESSENGER_CAMERA: MessengerHandler(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, TIMER_MESSENGER_CAMERA); break;
    case TIMER_BUILDING_BUGBEAR_1:
    case TIMER_NEXT_OUT_OF_CAVE:
    case TIMER_RELEASE_CRATE_BUGBEARS:
    case TIMER_BUILDING_BUGBEAR_2:
    case TIMER_CRATE_BUGBEARS_TALK:
    case TIMER_CRATE_TALK_OVER:
    case TIMER_CRATE_BUGBEAR_2_WALKS:
    case TIMER_FLEEING_BUGBEARS_TO_MINE:
    case TIMER_CRATE_BUGBEAR_2_DROPS:
    case TIMER_MINE_COLLAPSE_AFTER_LEADER: BugbearCampHandler(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer); break;
    case TIMER_ETTIN_SCENE_CAMERA_TO_GAME:
        // In the ettin scene, StartEttinSoftCinematic arms timers at 3, 7, 8 and 10 s. This one,
        // at 10 s, turns the camera back and arms the scene's end 2 s later, about 12 s in.
        bsi->CameraFollowPath(Name("CP_Ettins_to_Game"));
        bsi->RegisterCountdownGameTimer(TIMER_ETTIN_SCENE_END, 2.0f, NONE_ID);
        break;
    case TIMER_ETTIN_SCENE_GAME_CAMERA:
        // The game-camera path is skipped if the player is skipping the scene or soft cinematic 0
        // has already ended.
        if (!bsi->CinematicIsCinematicBeingSkipped() && !g_SoftScene0Done)
            bsi->CameraFollowPath(Name("CP_Ettins_Game_Cam"));
        break;
    case TIMER_BARRICADE_SCENE_FIRST_SHOT: BarricadeSceneFirstShot(bsi); break;
    case TIMER_BARRICADE_SHAKES:
    case TIMER_PACING_ETTIN_FACES_BARRICADE:
    case TIMER_PACING_ETTIN_TO_POST_1:
    case TIMER_PACING_ETTIN_TO_POST_2:
    case TIMER_PACING_ETTIN_STRIKES:
    case TIMER_PACING_ETTIN_TO_POST_3: BarricadeHandler(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer); break;
    case TIMER_UNDERWORLD_GUARDS_FACE:
        bsi->UnitFaceWaypoint(g_UnderworldGuard1, WP_GUARDS_FACE, false, false);
        bsi->UnitFaceWaypoint(g_UnderworldGuard2, WP_GUARDS_FACE, false, false);
        break;
    case TIMER_ETTIN_SCENE_END: EndEttinScene(bsi); break;
    case TIMER_ETTIN_SCENE_MOVE_1:
    case TIMER_ETTIN_SCENE_MOVE_2: MoveEttinsInScene(bsi, timer); break;
    case TIMER_MINE_COLLAPSE_DAMAGE: MineCollapseDamage(bsi); break;
    case TIMER_HINT_97:
        if (!g_Hint97Shown) {
            g_Hint97Shown = true;
            bsi->AddHint(97);
        }
        break;
    case TIMER_HINT_108: bsi->AddHint(108); break;
    case TIMER_UNDERWORLD_GUARD_REMINDER: UnderworldGuardReminder(bsi); break;
    case TIMER_RANGERS_FACE:
        bsi->UnitFaceWaypoint(g_WoundedRanger, WP_RANGERS_FACE, true, false);
        bsi->UnitFaceWaypoint(g_Rangers[2], WP_RANGERS_FACE, true, false);
        break;
    case TIMER_GIANT_HIT_COOLDOWN: FrostGiantHitCooldownOver(bsi); break;
    case TIMER_WIZARD_GUIDE_LEAVES:
        StopStream(bsi, 40);
        if (g_WizardGuide != 0) { // never met: nobody to wave
            // Animation 11 is watched. OnAnimationComplete deletes the guide when it finishes.
            bsi->UnitPlayAnimationOnce(g_WizardGuide, 11, -1);
            bsi->RegisterAnimationComplete(g_WizardGuide, 11);
        }
        break;
    // Armed by the opening, with no reaction of their own.
    case TIMER_OPENING_SPARE_1:
    case TIMER_OPENING_SPARE_2:
    // The barricade scene's own chain: BarricadeSceneFilter has seen them.
    case TIMER_BARRICADE_SCENE_MUSIC:
    case TIMER_BARRICADE_SCENE_BLOWS_1:
    case TIMER_BARRICADE_SCENE_BLOWS_2:
    case TIMER_BARRICADE_SCENE_BLOWS_3:
    case TIMER_BARRICADE_SCENE_BLOWS_4:
    case TIMER_BARRICADE_SCENE_ETTIN_WALKS_UP:
    case TIMER_BARRICADE_SCENE_ETTIN_STRIKES:
    case TIMER_BARRICADE_SCENE_BARRICADE_SHAKES:
    case TIMER_BARRICADE_SCENE_PAUSE:
    case TIMER_BARRICADE_SCENE_ETTIN_GOES_BACK:
    case TIMER_BARRICADE_SCENE_GUARD_LINE:
    case TIMER_BARRICADE_SCENE_END: break;
    }
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint,
                          unsigned int radius)
{
    // Player 2 marks the wizard guide's own stops, armed in OnNumUnitsNearWaypoint. Returning here
    // keeps them out of the player-0 list below, and players other than 0 and 2 are ignored.
    if (player == 2) {
        if (waypoint == WP_WIZ_GO_2 || waypoint == WP_WIZ_GO_3 || waypoint == WP_WIZ_GO_4)
            WizardGuideWalksOn(bsi, waypoint);
        return;
    }
    if (player != 0)
        return;

    if (waypoint == WP_VILLAGE) {
        OnVillageReached(bsi, radius);
    } else if (waypoint == WP_ZERTHS_1 || waypoint == WP_ZERTHS_2 || waypoint == WP_ZERTHS_3) {
        // Lore 42 and 43 are given once, at whichever of the three waypoints is reached first.
        if (!g_ZerthLoreGiven) {
            g_ZerthLoreGiven = true;
            bsi->AddLoreEntry(42, true);
            bsi->AddLoreEntry(43, false);
        }
    } else if (waypoint == WP_VILLAGE_2) {
        g_VillageReached = true;
        // Reaching the second village waypoint ends both opening reveals, the 40-radius one at
        // WP_OPEN_CIN_FOG and the 30-radius one at WP_GAME_CAMERA.
        bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40);
        bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 30);
    } else if (waypoint == WP_BARRICADE || waypoint == WP_BEHIND_BARRICADE_ETTIN) {
        BarricadeHandler(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    } else if (waypoint == WP_WIZ_SPAWN_2 || waypoint == WP_BOSS_TRIGGER) {
        WizardGuideHandler(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint, radius);
    } else if (waypoint == WP_WIZ_SPAWN_3) {
        SecondWizardApproached(bsi);
    } else if (waypoint == WP_RANGERS) {
        RangersApproached(bsi);
    } else if (waypoint == WP_SETUP_ETTINS) {
        SpawnForestEttins(bsi);
    } else if (waypoint == WP_TRIGGER_ETTINS) {
        OnEttinTrigger(bsi);
    } else if (waypoint == WP_FROST_GIANT) {
        FrostGiantApproached(bsi);
    } else if (waypoint == WP_MUSIC_FADE_BARRICADE || waypoint == WP_MUSIC_FADE_FROST_GIANT) {
        bsi->MusicStopMusic(3.0f);
    } else if (waypoint == WP_BARRICADE_ETTIN_ATTACK) {
        bsi->UnitAttackPlayerUnit(g_BarricadeEttin, 0, false);
    } else if (waypoint == WP_BUGBEAR_CAMP || waypoint == WP_BUGBEARS_GO) {
        // Both camp waypoints reach the same handler, which tells them apart by the waypoint
        // passed.
        BugbearCampHandler(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    } else if (waypoint == WP_POTION_MERCHANT) {
        MerchantGiantHandler(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint, radius);
    } else if (waypoint == WP_FAERIE_TRIGGER_1 || waypoint == WP_FAERIE_TRIGGER_2) {
        FaerieHandler(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    } else if (waypoint == WP_ETTIN_TREE_9) {
        bsi->AddHint(43);
    } else if (waypoint == WP_ETTIN_STOP_1 || waypoint == WP_ETTIN_STOP_2) {
        EttinStopReached(bsi);
    }
}

void OnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int npc)
{
    if (Is(npc, g_Mayor))
        MayorHandler(bsi, BSE_DIALOGUE_WITH_NPC, npc);
    else if (Is(npc, g_SecondWizard))
        bsi->RegisterDialogueWithNPC(g_SecondWizard);
    else if (Is(npc, g_BarricadeGuard1) || Is(npc, g_BarricadeGuard2))
        BarricadeGuardTalk(bsi, npc);
    else if (Is(npc, g_UnderworldGuard1) || Is(npc, g_UnderworldGuard2))
        UnderworldGuardsHandler(bsi, BSE_DIALOGUE_WITH_NPC, npc);
    else if (Is(npc, g_Faerie))
        FaerieTalk(bsi);
    else if (Is(npc, g_Cleric0) || Is(npc, g_Cleric1))
        ClericTalk(bsi, npc);
}

// Entry point with C linkage. The meaning of a1 to a3 depends on the code; for example, a
// countdown report passes the timer number in a1.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle is over: no report after the end is handled.
    if (g_BattleEnded)
        return;

    // While the barricade scene runs, its own chain of timers sees every
    // report first; the report then goes on as usual.
    if (g_BarricadeSceneActive)
        BarricadeSceneFilter(bsi, code, a1, a2);

    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED: OnCountdownTimer(bsi, a1); break;
    case BSE_UNIT_KILLED: OnUnitKilled(bsi, a1, BSE_UNIT_KILLED); break;
    case BSE_UNIT_HEALTH_ABOVE_PERCENTAGE:
        // Only the wounded ranger's health report, armed at 51 percent, is acted on.
        if (Is(a1, g_WoundedRanger))
            RangersJoin(bsi);
        break;
    // Any below-percentage report makes the mayor invincible, whatever unit a1 names.
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE: bsi->UnitSetInvincible(g_Mayor, true); break;
    case BSE_ALL_UNITS_DEAD: OnAllUnitsDead(bsi); break;
    case BSE_PLAYER_NEAR_WAYPOINT: OnPlayerNearWaypoint(bsi, a1, a2, a3); break;
    case BSE_TOTAL_SECONDARY_RESOURCE_STORED:
        // The flag is set before the camp handler runs, and both always happen together.
        g_SecondaryGoalReached = true;
        BugbearCampHandler(bsi, code, a1, a2);
        break;
    case BSE_SECONDARY_RESOURCE_COLLECTED: bsi->AddHint(123); break;
    case BSE_ANIMATION_COMPLETE: OnAnimationComplete(bsi, a1, a2); break;
    case BSE_UNIT_NEAR_WAYPOINT: OnUnitNearWaypoint(bsi, a1, a2); break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT: OnNumUnitsNearWaypoint(bsi, a1, a2); break;
    case BSE_OBJECT_DESTROYED: OnObjectDestroyed(bsi, a1); break;
    case BSE_UNIT_NEAR_PLAYER_UNIT:
        if (Is(a1, g_BarricadeGuard1) && a2 == 0 && !g_BarricadeSceneDone)
            RearmBarricadeGuardsTalk(bsi);
        break;
    case BSE_UNIT_HAS_ATTACK_ORDER: BugbearCampHandler(bsi, code, a1, a2); break;
    case BSE_UNIT_TRAINING_STARTED_FOR_TYPE: g_TrainingStarted = true; break;
    case BSE_HOST_EVENT_93: g_Event93Seen = true; break;
    case BSE_HOST_EVENT_98:
    // Host event 98 and low zerths share hint 109, shown at most once between them.
    case BSE_ZERTHS_BELOW_AMOUNT:
        if (!g_LowZerthsHintShown) {
            bsi->AddHint(109);
            g_LowZerthsHintShown = true;
        }
        break;
    case BSE_OBJECT_CONTEXT_ACTION: g_ContextActionUsed = true; break;
    case BSE_UNIT_PRODUCED: g_UnitProduced = true; break;
    case BSE_BUILDING_CONSTRUCTED: g_BuildingConstructed = true; break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM: OnPickupItemGained(bsi, a2); break;
    case BSE_PLAYER_LOST_PICKUP_ITEM: g_PickupItemLost = true; break;
    case BSE_UNIT_FINISHED_SCRIPT_PATH: BugbearCampHandler(bsi, code, a1, a2); break;
    case BSE_DIALOGUE_WITH_NPC:
        // The NPC turns to the player-0 units within 10 and to the nearest one before the talk is
        // handled.
        UnitFaceAllUnitsInRadiusOfUnit(bsi, a1, 0, 10.0f);
        UnitFaceNearestUnitOfPlayer(bsi, a1, 0);
        OnDialogueWithNPC(bsi, a1);
        break;
    case BSE_DIALOGUE_LINE: OnDialogueLine(bsi, a1); break;
    case BSE_ANY_PLAYER_UNIT_SELECTED: g_UnitSelected = true; break;
    case BSE_ANY_PLAYER_UNIT_IN_MOVE_ORDER: g_MoveOrderGiven = true; break;
    case BSE_SOFT_CINEMATIC_DONE:
        // Soft cinematic 0 is the ettin scene, registered by StartEttinSoftCinematic. 49 brings
        // back fog of war, and 76 marks the camp scene done.
        if (a1 == 0)
            g_SoftScene0Done = true;
        else if (a1 == 49)
            bsi->EnableFogOfWar();
        else if (a1 == 76)
            g_CampSceneDone = true;
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE: OnAllUnitsDeadNoResources(bsi); break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA: OnUnitInViewOfCamera(bsi, a1); break;
    case BSE_HOST_EVENT_143: bsi->AddHint(7); break;
    case BSE_UNIT_HIT_BY_WEAPON_TYPE:
        // Weapon 210 (the forest ettins) does nothing; 225 hurts the giant.
        if (a2 == 225)
            FrostGiantHitByWeapon(bsi, a1);
        break;
    case BSE_NUM_OF_KILLS_FOR_UNIT: OnKillsForUnit(bsi, a1, a2); break;
    case BSE_UNIT_SPELL_USAGE_POINTS_ABOVE_PERCENTAGE: bsi->AddHint(113); break;
    case BSE_UNIT_NOT_NEAR_WAYPOINT: BugbearCampHandler(bsi, code, a1, a2); break;
    default: break;
    }
}
