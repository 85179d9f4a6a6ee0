// Marshborn_Op_2: the Event entry point, the countdown timers, the timed
// income of computer player 1, and the two roads to the end of the battle.
#include "State.h"

namespace {

// Timers 46 to 50 act once each per battle (not saved: 0 again after a
// load, and at Setup).
u8 GiantSat[5] = {};

// Handles a killed unit in two passes. First, a chain picks at most one handler by who died. Then
// the kill tail runs for every unit. While the camp is neither cleared nor sided against, camp
// units return early at 236 or 239, so they never reach the war judgement or the invader handler.
// A report with NONE_ID is ignored.
void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit, unsigned int a2)
{
    if (unit == NONE_ID)
        return;

    // The state is written before the handler runs, so the handler already sees the necromancer as
    // dead.
    if (Is(unit, S.Necromancer)) {
        S.NecromancerState = 2;
        HandleNecromancerDeath(bsi);
    } else if (Is(unit, S.UndeadMinotaur1)) {
        S.UndeadMinotaurKilled = 1;
    } else if (Is(unit, S.UndeadMinotaur2)) {
        S.UndeadMinotaurKilled = 2;
    } else if (Is(unit, S.EncounterCreature)) {
        S.EncounterCreatureState = 1;
        ApproachEncounterCreature(bsi);
    } else if (Is(unit, S.RaiderWest) || Is(unit, S.RaiderNorth)) {
        HandleSurveyors(bsi, BSE_UNIT_KILLED, unit, a2);
    }

    // The kill tail, for every unit.
    if (!S.CampCleared && !S.SidedWithDwarf) {
        // Giant slot units are left out here so that they reach the respawn row below, even though
        // they are also listed in CampUnits.
        if (IsOneOf(unit, S.CampUnits) && !IsGiantSlotUnit(unit)) {
            HandleGiantCamp(bsi, BSE_UNIT_KILLED, unit, a2);
            return;
        }
        if (IsGiantSlotUnit(unit)) {
            RespawnGiant(bsi, unit);
            return;
        }
    }
    // JudgeWar has its own guard and returns unless the camp is cleared or the dwarf was sided
    // with, and the war is pending. This flag only stops it once a result is in.
    if (!S.WarDecided)
        JudgeWar(bsi);
    OnInvaderKilled(bsi, unit);
}

// A minotaur's report: its state word first, then its handler.
void SetMinotaurState(BattleScriptInterface* bsi, unsigned int unit, unsigned int state)
{
    // Each minotaur's state word is written before its handler runs, so the handler reads the new
    // state. The states used are: 0 when the player reaches its trigger, 1 on low health or
    // contact, 2 on an animation, and 3 at a waypoint or the end of its path. Minotaur 2 only has
    // its word stored. A unit that is none of the three changes nothing.
    if (Is(unit, S.Minotaur1)) {
        S.Minotaur1State = state;
        UpdateMinotaur1(bsi);
    } else if (Is(unit, S.Minotaur2)) {
        S.Minotaur2State = state;
    } else if (Is(unit, S.Minotaur3)) {
        S.Minotaur3State = state;
        UpdateMinotaur3(bsi);
    }
}

bool IsMinotaur(unsigned int unit)
{
    return Is(unit, S.Minotaur1) || Is(unit, S.Minotaur2) || Is(unit, S.Minotaur3);
}

void OnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int animation)
{
    // Only animation 18 counts for minotaur 1. The other two take state 2 on any finished
    // animation.
    if (Is(unit, S.Minotaur1) && animation != 18)
        return;
    SetMinotaurState(bsi, unit, 2);
}

void OnUnitNearWaypoint(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    if (Is(unit, S.Rogue)) {
        // Reaching any waypoint hands the rogue over to player 0.
        bsi->UnitChangePlayer(S.Rogue, 0);
    } else if (IsMinotaur(unit)) {
        SetMinotaurState(bsi, unit, 3);
    } else if (IsOneOf(unit, S.GiantSlots, 3) || Is(unit, S.GiantLeader) || Is(unit, S.GiantFollower)) {
        HandleGiantCamp(bsi, BSE_UNIT_NEAR_WAYPOINT, unit, waypoint);
    }
}

// Maps an ambush spawn waypoint to its group through two parallel tables. For example,
// WP_ROGUE_AMBUSH_2_SPAWN_2 is entry 3, which gives group 2. On no match it returns false and
// leaves group untouched.
bool IsAmbushWaypoint(unsigned int wp, unsigned int& group)
{
    const unsigned int places[AMBUSHER_COUNT] = {
        WP_ROGUE_AMBUSH_1_SPAWN_1, WP_ROGUE_AMBUSH_1_SPAWN_2, WP_ROGUE_AMBUSH_2_SPAWN_1, WP_ROGUE_AMBUSH_2_SPAWN_2,
        WP_ROGUE_AMBUSH_3_SPAWN_1, WP_ROGUE_AMBUSH_3_SPAWN_2, WP_ROGUE_AMBUSH_3_SPAWN_3,
    };
    const unsigned int groups[AMBUSHER_COUNT] = {1, 1, 2, 2, 3, 3, 3};
    for (unsigned int i = 0; i < AMBUSHER_COUNT; ++i) {
        if (wp == places[i]) {
            group = groups[i];
            return true;
        }
    }
    return false;
}

// The player near a waypoint: the first row that matches wins.
void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int a1, unsigned int wp, unsigned int radius)
{
    if (wp == WP_MINOTAUR_DRAGGING_BODY_SPAWN_1) {
        S.Minotaur1State = 0;
        UpdateMinotaur1(bsi);
        return;
    }
    if (wp == WP_MINOTAUR_DRAGGING_BODY_2_TRIGGER) {
        S.Minotaur2State = 0;
        return;
    }
    if (wp == WP_MINOTAUR_DRAGGING_BODY_3_TRIGGER) {
        S.Minotaur3State = 0;
        UpdateMinotaur3(bsi);
        return;
    }
    if (wp == WP_FALLING_VAMPIRES_TRIGGER) {
        S.VampireDropStage = 0;
        DropJumpingVampire(bsi);
        return;
    }
    unsigned int group = 0;
    if (IsAmbushWaypoint(wp, group)) {
        // The 10 ring starts stage 0 only until AmbushWarned is set. The 5 ring starts the stage
        // of the waypoint's own group each time.
        if (radius == 10 && !S.AmbushWarned) {
            S.AmbushStage = 0;
            TriggerAmbush(bsi);
            return;
        }
        if (radius == 5) {
            S.AmbushStage = group;
            TriggerAmbush(bsi);
            return;
        }
        // Falls through to the rows below, none of which matches it.
    }
    if (wp == WP_UMBERHULK_SPAWN) {
        S.EncounterCreatureState = 0;
        ApproachEncounterCreature(bsi);
    } else if (wp == WP_VAMPIRE_SWARM_TRIGGER) {
        StartVampireSwarm(bsi);
    } else if (wp == WP_ETTIN_CAMP_TRIGGER) {
        HandleGiantCamp(bsi, BSE_PLAYER_NEAR_WAYPOINT, a1, wp);
    } else if (IsExplorationWaypoint(wp)) {
        HandleGathering(bsi, BSE_PLAYER_NEAR_WAYPOINT, wp, radius);
    } else if (wp == WP_SURVEYOR_TALK_WEST || wp == WP_SURVEYOR_TALK_NORTH) {
        HandleSurveyors(bsi, BSE_PLAYER_NEAR_WAYPOINT, a1, wp);
    } else if (wp == WP_NECROMANCER_SPAWN) {
        // StartStream does nothing if slot 4 was never built, since its id is then still 0.
        StartStream(bsi, 4);
    }
}

// Talking to one leader clears the other's dialogue state, so the player can follow only one side.
// The giant leader is heard only while neither he was heard nor the dwarf quest was taken. The
// dwarf is heard only while the giant leader was not.
void OnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int npc, unsigned int a2)
{
    if (Is(npc, S.GiantLeader)) {
        if (!S.GiantLeaderHeard && !S.DwarfQuestTaken) {
            HandleGiantCamp(bsi, BSE_DIALOGUE_WITH_NPC, npc, a2);
            bsi->UnitSetNPCDialogueState(S.DwarfLeader, NONE_ID);
        }
    } else if (Is(npc, S.DwarfLeader)) {
        if (!S.GiantLeaderHeard) {
            HandleDwarf(bsi, BSE_DIALOGUE_WITH_NPC, npc, a2);
            bsi->UnitSetNPCDialogueState(S.GiantLeader, NONE_ID);
        }
    }
}

// The tags come from the streams built in DialogueStreams.cpp. 2 is the rogue's, 77 the west
// surveyor's, 43 the giant leader's and 11 the camp-cleared monologue's. 41 comes from dwarf
// stream 5, 62 from streams 13 and 7, and 80 from the necromancer's. Tags 10, 40 and 42 are
// registered there but fall to the default here.
void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag, unsigned int a2)
{
    switch (tag) {
    case 2: bsi->RegisterCountdownGameTimer(TIMER_NECROMANCER_OBJECTIVE, 2.0f, NONE_ID); break;
    case 77:
        bsi->RegisterCountdownGameTimer(TIMER_SURVEYOR_LORE, 2.0f, NONE_ID);
        bsi->EnableAIManager(true);
        break;
    case 43:
    case 11: HandleGiantCamp(bsi, BSE_DIALOGUE_LINE, tag, a2); break;
    case 41: HandleDwarf(bsi, BSE_DIALOGUE_LINE, 41, a2); break;
    case 62: bsi->MissionObjectiveEnable(142, NONE_ID, NONE_ID, true, false); break;
    case 80: SummonUndead(bsi); break;
    default: break;
    }
}

// Each tick gives player 1 100 secondary resource and 50 zerths, then re-arms itself for 60 s.
// IncomeStopped only stops the re-arming, so a tick already armed when TIMER_INCOME_END fires
// still pays once.
void PayIncome(BattleScriptInterface* bsi)
{
    bsi->ResourceAddSecondaryResource(1, 100);
    bsi->ResourceAddZerths(1, 50);
    if (!S.IncomeStopped)
        bsi->RegisterCountdownGameTimer(TIMER_INCOME, 60.0f, NONE_ID);
}

void RestartMusicAfterLoad(BattleScriptInterface* bsi)
{
    // The music is stopped with a 1 s fade and the playlist cleared before the new list is set, so
    // playback starts from that list alone.
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

void SitOnce(BattleScriptInterface* bsi, unsigned int timer)
{
    // The index is the timer's distance from TIMER_GIANT_SITS_1. The five sit timers must
    // therefore stay consecutive for it to land in 0..4 of GiantSat.
    u8& done = GiantSat[timer - TIMER_GIANT_SITS_1];
    if (done)
        return;
    done = 1;
    GiantSitsDown(bsi, timer);
}

} // namespace

void ClearGiantSeats()
{
    // Lets every one of the five sit timers act again.
    for (u8& done : GiantSat)
        done = 0;
}

void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a2)
{
    // A timer with no case here falls out of the switch with no effect.
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START: StartMission(bsi); break;
    case TIMER_ROGUE_TALK: PlayRogueMonologue(bsi); break;
    case TIMER_NECROMANCER_OBJECTIVE: GiveNecromancerObjective(bsi); break;
    case TIMER_AFTER_LOAD: RestartMusicAfterLoad(bsi); break;
    case TIMER_INCOME: PayIncome(bsi); break;
    case TIMER_INCOME_END: S.IncomeStopped = 1; break;
    // The drop stages are 1 and 2 from these timers. Stage 0 comes from the player reaching the
    // falling-vampires trigger.
    case TIMER_VAMPIRE_DROP_2:
        S.VampireDropStage = 1;
        DropJumpingVampire(bsi);
        break;
    case TIMER_VAMPIRE_DROP_3:
        S.VampireDropStage = 2;
        DropJumpingVampire(bsi);
        break;
    // The start timer reaches RunEncounter through this case. The call in Event runs only while
    // EncounterRunning is set, and it is StageShowPlace that sets it.
    case TIMER_ENCOUNTER_START: RunEncounter(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer); break;
    case TIMER_SWARM_1:
    case TIMER_SWARM_2:
    case TIMER_SWARM_3:
    case TIMER_STASIS_LOW_OPEN:
    case TIMER_STASIS_LOW_REVEAL:
    case TIMER_STASIS_LOW_JOINS:
    case TIMER_STASIS_LOW_CLOSE:
    case TIMER_STASIS_HIGH_OPEN:
    case TIMER_STASIS_HIGH_REVEAL:
    case TIMER_STASIS_HIGH_JOINS:
    case TIMER_STASIS_HIGH_CLOSE: RunSwarmTimer(bsi, timer); break;
    case TIMER_EXPOSE_PYLONS:
        ExposeBridgePylons(bsi);
        bsi->MissionObjectiveEnable(108, NONE_ID, NONE_ID, true, false);
        break;
    // This fires 5 s after the town grid falls, since 521 arms it. It then arms the pylon timer to
    // fire 0.1 s later, which exposes the pylons and enables objective 108.
    case TIMER_GRID_FALLEN: bsi->RegisterCountdownGameTimer(TIMER_EXPOSE_PYLONS, 0.1f, NONE_ID); break;
    case TIMER_AI_PLAYER_1: bsi->EnableAIPlayer(1, true); break;
    case TIMER_CAMP_OBJECTIVE:
        bsi->MissionObjectiveEnable(109, bsi->GetPlayer(0), WP_ETTIN_CAMP_TRIGGER, true, false);
        break;
    case TIMER_GIANTS_REST: GiantsTurnToRest(bsi); break;
    case TIMER_GIANT_SITS_1:
    case TIMER_GIANT_SITS_2:
    case TIMER_GIANT_SITS_3:
    case TIMER_GIANT_SITS_4:
    case TIMER_GIANT_SITS_5: SitOnce(bsi, timer); break;
    case TIMER_GIANT_RESTS_1:
    case TIMER_GIANT_RESTS_2:
    case TIMER_GIANT_RESTS_3:
    case TIMER_GIANT_RESTS_4:
    case TIMER_GIANT_RESTS_5: GiantRests(bsi, timer); break;
    case TIMER_WAR_FROM_CAMP:
    case TIMER_WAR_FROM_REWARD: StartWar(bsi); break;
    case TIMER_SURVEYOR_WEST_PLANT:
    case TIMER_SURVEYOR_NORTH_PLANT:
    case TIMER_SURVEYOR_WEST_BACK:
    case TIMER_SURVEYOR_NORTH_BACK:
    case TIMER_SURVEYOR_WEST_RAIDER:
    case TIMER_SURVEYOR_NORTH_RAIDER:
    case TIMER_SURVEYOR_WEST_STRIKE:
    case TIMER_SURVEYOR_NORTH_STRIKE: HandleSurveyors(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, a2); break;
    case TIMER_SURVEYOR_LORE:
        bsi->AddLoreEntry(57, true);
        bsi->AddHint(120);
        bsi->AddHint(122);
        break;
    case TIMER_NEXT_WAVE:
        // Waves already armed when the mission is won send nothing.
        if (!S.MissionWon)
            SendInvaderWave(bsi);
        break;
    case TIMER_ENCOUNTER_CREATURE:
    case TIMER_ENCOUNTER_SEIZE:
    case TIMER_ENCOUNTER_END:
        // The encounter's later stages reach it only through the call
        // before the dispatch.
        break;
    }
}

extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle is decided: no report after the end is handled (the
    // victory's deletions and the timers still armed change nothing).
    if (BattleEnded)
        return;
    // Every report passes through here while the encounter runs. RunEncounter drops everything but
    // timers. The switch below still runs too, so the encounter timers also reach the empty case
    // in OnCountdownTimer.
    if (S.EncounterRunning)
        RunEncounter(bsi, code, a1);

    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED: OnCountdownTimer(bsi, a1, a2); break;
    case BSE_UNIT_KILLED: OnUnitKilled(bsi, a1, a2); break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
    // Both reports mean state 1. Units other than the three minotaurs are ignored by
    // SetMinotaurState.
    case BSE_UNIT_NEAR_PLAYER_UNIT: SetMinotaurState(bsi, a1, 1); break;
    case BSE_PLAYER_NEAR_WAYPOINT: OnPlayerNearWaypoint(bsi, a1, a2, a3); break;
    case BSE_ANIMATION_COMPLETE: OnAnimationComplete(bsi, a1, a2); break;
    case BSE_UNIT_NEAR_WAYPOINT: OnUnitNearWaypoint(bsi, a1, a2); break;
    case BSE_UNIT_FINISHED_SCRIPT_PATH: SetMinotaurState(bsi, a1, 3); break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        if (a1 == WP_ETTIN_HALF_WAY_TO_CAMP)
            HandleGiantCamp(bsi, BSE_NUM_UNITS_NEAR_WAYPOINT, a1, a2);
        break;
    case BSE_OBJECT_DESTROYED: OnPylonDestroyed(bsi); break;
    case BSE_TOWN_GRID_DESTROYED:
        bsi->MissionObjectiveMarkAsComplete(106, true);
        // Objective 106 is completed at once. The pylons are exposed 5 s plus 0.1 s later, through
        // TIMER_GRID_FALLEN.
        bsi->RegisterCountdownGameTimer(TIMER_GRID_FALLEN, 5.0f, NONE_ID);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // The two checks are independent. Item 105, the dwarf's item in DwarfWar.cpp, can go to
        // both handlers if a3 is also 0.
        if (a2 == 105)
            HandleDwarf(bsi, BSE_PLAYER_GAINED_PICKUP_ITEM, a1, a2);
        if (a3 == 0)
            HandleGathering(bsi, BSE_PLAYER_GAINED_PICKUP_ITEM, a2, 0);
        break;
    case BSE_PLAYER_GAINED_NUM_PICKUP_ITEMS_OF_TYPE:
    case BSE_PLAYER_LOST_PICKUP_ITEM: HandleGathering(bsi, code, a2, a3); break;
    case BSE_DIALOGUE_WITH_NPC: OnDialogueWithNPC(bsi, a1, a2); break;
    case BSE_DIALOGUE_LINE: OnDialogueLine(bsi, a1, a2); break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE: OnAllUnitsDeadNoResources(bsi); break;
    default: break;
    }
}
