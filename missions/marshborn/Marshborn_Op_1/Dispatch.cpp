// Marshborn_Op_1: the Event entry point, the countdown timers, the start of
// play, and the end of the battle.
#include "State.h"

namespace {

// The index of `unit` among `ids`, or -1.
template <unsigned int N>
int IndexOf(unsigned int unit, const unsigned int (&ids)[N])
{
    // The search is linear and returns the first match. N is taken from the array's declared size,
    // so every slot is checked, including slots still holding NONE_ID.
    for (unsigned int i = 0; i < N; ++i)
        if (Is(unit, ids[i]))
            return static_cast<int>(i);
    return -1;
}

void StartOfPlay(BattleScriptInterface* bsi)
{
    // Runs once, when TIMER_MISSION_START expires. Every registration below is for player 0.
    PlayOpeningSequence(bsi);
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    bsi->RegisterAnyPlayerUnitSelected(0);
    bsi->RegisterAnyPlayerUnitInMoveOrder(0);
    // In 30 seconds the select hint timer reaches OnHintTimer. SelectHintDone is set by
    // BSE_ANY_PLAYER_UNIT_SELECTED.
    bsi->RegisterCountdownGameTimer(TIMER_HINT_SELECT, 30.0f, NONE_ID);
    // Watches for one building of each of these four types. The report arrives as
    // BSE_NUM_BUILDINGS_BUILT.
    for (int type : {49, 43, 42, 17})
        bsi->RegisterNumBuildingsBuilt(0, 1, type);
    // Items 52 and 51 also go on to MissionItemGained in Dispatch. Any item on this list schedules
    // the pickup hint.
    for (unsigned int item : {52u, 51u, 2u, 38u, 61u})
        bsi->RegisterPlayerGainedPickupItem(0, item, NONE_ID);
    ArmTeachingTriggers(bsi);
}

void MusicAfterLoad(BattleScriptInterface* bsi)
{
    // The current music stops over one second before the playlist is replaced. The six tracks are
    // followed by four NONE_ID entries that fill the remaining playlist arguments.
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

void OnTimer(BattleScriptInterface* bsi, unsigned int number, unsigned int cookie)
{
    // The raw timer number is cast straight to Timer. A number that matches no case falls out of
    // the switch and does nothing.
    const Timer timer = static_cast<Timer>(number);
    switch (timer) {
    case TIMER_MISSION_START:
        StartOfPlay(bsi);
        return;
    case TIMER_AFTER_LOAD:
        MusicAfterLoad(bsi);
        return;
    case TIMER_HINT_SELECT:
    case TIMER_HINT_PICKUP:
    case TIMER_HINT_MOVE:
    case TIMER_HINT_COMBAT:
    case TIMER_HINT_108:
    case TIMER_HINT_UNDERWORLD:
    case TIMER_HINT_BASKETS:
    case TIMER_LORE_FEUD:
    case TIMER_LORE_BRIDGE:
    case TIMER_HINT_TRAIN:
    case TIMER_HINT_SECONDARY_LOW:
    case TIMER_LORE_CAPTIVES:
    case TIMER_HINT_115:
    case TIMER_LORE_SHAMANS:
        // Only hint and lore timers receive the cookie. StartFeudQuarrel and BasketDestroyed pass
        // BasketHintCookie as this value for TIMER_HINT_BASKETS.
        OnHintTimer(bsi, timer, cookie);
        return;
    case TIMER_FEUD_BACKUP_SPEAKS:
        FeudBackupSpeaks(bsi);
        return;
    case TIMER_SKELETON_1:
    case TIMER_SKELETON_2:
    case TIMER_SKELETON_3:
    case TIMER_SKELETON_4:
    case TIMER_SKELETON_5:
    case TIMER_SKELETON_6:
    case TIMER_SKELETON_7:
    case TIMER_SKELETON_8:
    case TIMER_SKELETON_9:
    case TIMER_SKELETON_10:
        SpawnSkeleton(bsi, timer);
        return;
    case TIMER_MUMMY_DORMANT:
    case TIMER_TOMB_WAKES:
    case TIMER_MUMMY_RISES:
    case TIMER_TOMB_UNDEAD_1:
    case TIMER_TOMB_UNDEAD_4:
    case TIMER_TOMB_UNDEAD_3:
    case TIMER_TOMB_UNDEAD_2:
    case TIMER_TOMB_UNDEAD_5:
        OnTombTimer(bsi, timer);
        return;
    case TIMER_HARD_UNDEAD_1:
    case TIMER_HARD_UNDEAD_2:
    case TIMER_HARD_UNDEAD_3:
        SpawnHardZombie(bsi, timer);
        // The flag is set after each of the three spawns, not only the first.
        State.HardZombiesSpawned = 1;
        return;
    case TIMER_CRYPT_PLATE_RISES:
        CryptPlateRises(bsi);
        return;
    case TIMER_CRYPT_PLATE_ARMED:
        ArmCryptPlateTrigger(bsi, WAYPOINT("WP_CRYPT_ROGUE_TARGET"), 1.5f, 1);
        return;
    case TIMER_FIRST_OFFERING:
        MakeFirstOffering(bsi);
        return;
    case TIMER_FINAL_OFFERING:
        RestoreShrine(bsi);
        return;
    case TIMER_SECOND_WAVE:
        SendWarParty(bsi);
        return;
    case TIMER_GATE_APPROACHED:
        // This timer is accepted but deliberately does nothing here.
        return;
    }
}

void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    MissionState& s = State;
    // Holds the index found by the rogue search, so SkinkRogueKilled gets the rogue's position in
    // SkinkRogues.
    int i = -1;
    // The chain is tested in order and the first match wins. The champion and the unholy golem end
    // the handling here with no action.
    if (Is(unit, s.ChampionID)) {
        return;
    } else if (Is(unit, s.FeudAmbusher1) || Is(unit, s.FeudAmbusher2)) {
        FeudAmbusherKilled(bsi, unit);
    } else if (Is(unit, s.FeudBrother1) || Is(unit, s.FeudBrother2)) {
        FeudBrotherKilled(bsi, unit);
    } else if (IndexOf(unit, s.BridgeRangers) >= 0) {
        BridgeRangerKilled(bsi);
    } else if ((i = IndexOf(unit, s.SkinkRogues)) >= 0) {
        SkinkRogueKilled(bsi, static_cast<unsigned int>(i));
    } else if (Is(unit, s.Mummy) || IndexOf(unit, s.TombZombies) >= 0) {
        TombUnitKilled(bsi);
    } else if (Is(unit, s.UnholyGolem)) {
        return;
    } else if (IsMazeMinotaur(unit)) {
        ++s.MinotaursKilled;
        // The count is compared with ==, so objective 139 completes once, on the kill that reaches
        // MAZE_MINOTAUR_COUNT; later kills only raise the count.
        if (s.MinotaursKilled == MAZE_MINOTAUR_COUNT)
            bsi->MissionObjectiveMarkAsComplete(139, true);
    } else if (Is(unit, s.LastCryptSpawn)) {
        CryptUndeadKilled(bsi);
    } else if (IndexOf(unit, s.Skinks) >= 0) {
        SkinkKilled(bsi);
    } else if ((i = FindPikeCreature(unit)) >= 0) {
        PikeCreatureKilled(bsi, i);
    } else if (IndexOf(unit, s.HardZombies) >= 0) {
        CheckTombObjective(bsi);
    }
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint)
{
    // Only player 0 approaching a waypoint counts.
    if (player != 0)
        return;
    if (waypoint == WAYPOINT("WP_LIZARDMAN_FUED_TRIGGER")) {
        StartFeud(bsi);
    } else if (waypoint == WAYPOINT("WP_FORTIFIED_BRIDGE_TRIGGER")) {
        MeetBridgeArcher(bsi);
    } else if (waypoint == WAYPOINT("WP_DRAWBRIDGE_TRIGGER")) {
        PlayDrawbridgeScene(bsi);
        // The underworld hint follows 20 seconds after the drawbridge scene.
        bsi->RegisterCountdownGameTimer(TIMER_HINT_UNDERWORLD, 20.0f, NONE_ID);
    } else if (waypoint == WAYPOINT("WP_SKINK_TROUBLE_TRIGGER")) {
        StartSkinkTrouble(bsi);
    } else if (waypoint == WAYPOINT("WP_DARROC_SHRINE_SHAMAN_1")) {
        MeetShaman(bsi);
    } else if (waypoint == WAYPOINT("WP_CRYPT_ROGUE_SPAWN")) {
        CryptRogueFlees(bsi);
    } else if (waypoint == WAYPOINT("WP_CRYPT_ROGUE_TARGET")) {
        PlayCryptRogueScene(bsi);
    } else if (waypoint == WAYPOINT("WP_MAZE_TRIGGER_1") || waypoint == WAYPOINT("WP_MAZE_TRIGGER_2")) {
        // Both maze triggers share one flag, so AI fighting for player 2 is enabled once,
        // whichever trigger is reached first.
        if (!State.MazeAlarmRaised) {
            State.MazeAlarmRaised = 1;
            bsi->EnableAIFighting(2, true);
        }
    } else if (waypoint == WAYPOINT("WP_MAZE_ROGUE")) {
        MazeRogueTurns(bsi);
    } else if (waypoint == WAYPOINT("WP_UNHOLY_GOLEM_TRIGGER")) {
        WakeUnholyGolem(bsi);
    } else if (waypoint == WAYPOINT("WP_PRISON_PIT_TRIGGER")) {
        PlayPrisonPitScene(bsi);
    } else if (waypoint == WAYPOINT("WP_GATE_TRIGGER")) {
        ApproachGate(bsi);
    } else if (waypoint == WAYPOINT("WP_HARD_ZOMBIE_SPAWN")) {
        // The delays are 0.1, 0.3 and 0.2 seconds, so the zombies spawn in the order 1, 3, 2.
        bsi->RegisterCountdownGameTimer(TIMER_HARD_UNDEAD_1, 0.1f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_HARD_UNDEAD_2, 0.3f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_HARD_UNDEAD_3, 0.2f, NONE_ID);
    }
}

void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    switch (tag) {
    case TAG_FEUD_QUARREL:
        StartFeudQuarrel(bsi);
        break;
    case TAG_FEUD_BACKUP:
        // The lore timer is scheduled two seconds after the backup's tagged line.
        bsi->RegisterCountdownGameTimer(TIMER_LORE_FEUD, 2.0f, NONE_ID);
        break;
    case TAG_BRIDGE_FIGHT:
        StartBridgeFight(bsi);
        break;
    case TAG_TOMB_WAKES:
        // The flag is set at once, while the tomb timer only fires two seconds later.
        State.TombAwakened = 1;
        bsi->RegisterCountdownGameTimer(TIMER_TOMB_WAKES, 2.0f, NONE_ID);
        break;
    case TAG_SHAMAN_TASKS:
        JoinShamans(bsi);
        // After the player joins, setting the shaman's dialogue state and registering dialogue
        // with him makes talking to him arrive as BSE_DIALOGUE_WITH_NPC, which calls TalkToShaman.
        bsi->UnitSetNPCDialogueState(State.Shaman, 2);
        bsi->RegisterDialogueWithNPC(State.Shaman);
        break;
    case TAG_OFFERING_TALK:
        bsi->RegisterCountdownGameTimer(TIMER_FIRST_OFFERING, 0.5f, NONE_ID);
        bsi->UnitSetNPCDialogueState(State.Shaman, 2);
        break;
    case TAG_FINAL_OFFERING:
        bsi->RegisterCountdownGameTimer(TIMER_FINAL_OFFERING, 0.5f, NONE_ID);
        break;
    case TAG_GRAVEYARD:
        ArmSkeletonArmy(bsi);
        break;
    default:
        break;
    }
}

void Dispatch(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    MissionState& s = State;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // For a countdown, a1 is the timer number and a3 is the cookie given when the timer was
        // registered.
        OnTimer(bsi, a1, a3);
        break;
    case BSE_UNIT_KILLED:
        OnUnitKilled(bsi, a1);
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE: {
        // A pike creature is checked first; only a unit that is not one goes on to the maze rogue
        // test.
        const int pike = FindPikeCreature(a1);
        if (pike >= 0)
            WakePikeCreature(bsi, pike, a1);
        else if (Is(a1, s.MazeRogue))
            MazeRogueTurns(bsi);
        break;
    }
    case BSE_ALL_UNITS_DEAD:
        // a1 names the player whose units are all dead. Player 6 gives the win, player 0 gives the
        // loss, and any other player is ignored.
        if (a1 == 6) {
            bsi->MissionObjectiveMarkAsComplete(59, true);
            // On the win, the objective is marked, the ending cinematic plays and the screen fades
            // in, all before EndBattle is called.
            PlayEnding(bsi);
            bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
            EndBattle(bsi, true, BSE_ALL_UNITS_DEAD);
        } else if (a1 == 0) {
            EndBattle(bsi, false, BSE_NO_EVENT);
        }
        break;
    case BSE_NUM_BUILDINGS_BUILT:
        // Only a report with a1 above 2 registers training watches for player 0 on four unit types
        // and a five-second train hint.
        if (a1 > 2) {
            for (unsigned int type : {222u, 224u, 226u, 228u})
                bsi->RegisterUnitTrainingStartedForType(0, type);
            bsi->RegisterCountdownGameTimer(TIMER_HINT_TRAIN, 5.0f, NONE_ID);
        }
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a1, a2);
        break;
    case BSE_PLAYER_NEAR_OBJECT:
        // Only player 0 reaching the gate object breaks it.
        if (a1 == 0 && Is(a2, s.GateObject))
            BreakGate(bsi);
        break;
    case BSE_ZERTHS_COLLECTED:
        // Setting this flag keeps the low-zerth and zerth-storm cases below from adding hint 109.
        s.ZerthHintDone = 1;
        break;
    case BSE_SECONDARY_RESOURCE_COLLECTED:
        if (!s.HintsAlreadyTaught)
            bsi->AddHint(123);
        break;
    case BSE_ANIMATION_COMPLETE:
        // Any animation completion sends unit a1 to guard WP_MUMMY_GUARD.
        bsi->UnitGuardWaypoint(a1, WAYPOINT("WP_MUMMY_GUARD"), false, false);
        break;
    case BSE_UNIT_TYPE_NEAR_WAYPOINT:
        StartGraveyardMonologue(bsi);
        break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        // The crypt plate reacts only at its own waypoint, only with exactly one unit there, and
        // only while fewer than CRYPT_UNDEAD_COUNT undead have been spawned.
        if (a1 == WAYPOINT("WP_CRYPT_ROGUE_TARGET") && a2 == 1 && s.CryptSpawnCount < CRYPT_UNDEAD_COUNT)
            CryptPlateSteppedOn(bsi);
        break;
    case BSE_OBJECT_DESTROYED:
        OnObjectDestroyed(bsi, a1);
        break;
    case BSE_UNIT_NEAR_PLAYER_UNIT: {
        const int pike = FindPikeCreature(a1);
        if (pike >= 0)
            WakePikeCreature(bsi, pike, a1);
        break;
    }
    case BSE_UNIT_TRAINING_STARTED_FOR_TYPE:
        s.TrainHintDone = 1;
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        if (a2 == 47 && Is(a1, s.DrawbridgeLever)) {
            // The lever's state is reset and its action 47 registered again, so the lever can be
            // used more than once; each use toggles the drawbridge.
            bsi->ObjectResetContextActionState(s.DrawbridgeLever, true);
            bsi->RegisterObjectContextAction(s.DrawbridgeLever, 47);
            ToggleDrawbridge(bsi, true);
        } else if (a2 != 47 && Is(a1, s.TombInscription)) {
            ReadTombInscription(bsi, a3);
            bsi->MissionObjectiveEnable(66, NONE_ID, NONE_ID, true, false);
        }
        break;
    case BSE_ZERTHS_BELOW_AMOUNT:
    case BSE_ZERTH_STORM_STARTED:
        // Hint 109 is added at most once, because the flag is set together with it. It is also
        // skipped when the hints were already taught.
        if (!s.ZerthHintDone && !s.HintsAlreadyTaught) {
            s.ZerthHintDone = 1;
            bsi->AddHint(109);
        }
        break;
    case BSE_SECONDARY_RESOURCE_BELOW_AMOUNT:
        bsi->RegisterCountdownGameTimer(TIMER_HINT_SECONDARY_LOW, 5.0f, NONE_ID);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // Every pickup restarts the pickup hint timer. Only items 52 and 51 picked up by player 0
        // count as mission items.
        bsi->RegisterCountdownGameTimer(TIMER_HINT_PICKUP, 4.0f, NONE_ID);
        if (a1 == 0 && (a2 == 52 || a2 == 51))
            MissionItemGained(bsi, a2);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        if (Is(a1, s.Shaman))
            TalkToShaman(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        OnDialogueLine(bsi, a1);
        break;
    case BSE_ANY_PLAYER_UNIT_SELECTED:
        s.SelectHintDone = 1;
        break;
    case BSE_ANY_PLAYER_UNIT_IN_MOVE_ORDER:
        s.MoveHintDone = 1;
        break;
    case BSE_ANY_PLAYER_UNIT_GIVEN_COMBAT_ORDER:
        s.CombatHintDone = 1;
        break;
    case BSE_PLAYER_UNIT_KILLED_NEAR_WAYPOINT:
        // The rogue baskets are broken unless both ambushers have already died.
        if (!(s.FeudAmbusher1Dead && s.FeudAmbusher2Dead))
            BreakAmbushBaskets(bsi);
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        EndBattle(bsi, false, BSE_NO_EVENT);
        break;
    case BSE_UNIT_SPELL_USAGE_POINTS_ABOVE_PERCENTAGE:
        bsi->AddHint(113);
        break;
    default:
        break;
    }
}

} // namespace

// Every battle event enters here as code with up to three arguments, whose meaning depends on the
// code.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle is decided: what the ending leaves behind (its deletions
    // report the player's units dead) changes nothing.
    if (BattleEnded)
        return;
    // Dispatch is reached only while the battle is undecided.
    Dispatch(bsi, code, a1, a2, a3);
}
