// Marshborn_Op_4: the Event entry point, the countdown timers, the two
// enemy bases, the victory building and the three-condition victory.
#include "State.h"

namespace {

// Timer 0: the opening, then the bonus objective.
void MissionStart(BattleScriptInterface* bsi)
{
    // The AI manager is off only while the opening cinematic plays and is switched back on right
    // after it.
    bsi->EnableAIManager(false);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    // PlayOpeningCinematic runs to its end inside this call, so every step below happens after the
    // cinematic.
    PlayOpeningCinematic(bsi);
    bsi->PlayerRevealLOSAtWaypoint(0, WP_WEST_STAIRS_ABOVE, 20, true);
    bsi->PlayerRevealLOSAtWaypoint(0, WORLD_TREE_AMBIENT_SOUND, 20, true);
    // TIMER_CINEMATIC_RESTORE fires 1.1 seconds later and applies S.SoundLevels a second time
    // through OnCountdownTimer.
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
    bsi->EnableAIManager(true);

    // BattleStart does not run here; it runs when TIMER_BATTLE_START expires and comes back
    // through Event, after this call has returned.
    bsi->RegisterCountdownGameTimer(TIMER_BATTLE_START, 0.01f, NONE_ID);
    bsi->GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0.0f);
    bsi->CinematicRestoreSound(S.SoundLevels[0], S.SoundLevels[1], S.SoundLevels[2], S.SoundLevels[3], 3.0f);
    // Objective 201 is the bonus: RitualStageDue marks it failed when the first stage comes due,
    // and RitualStoppedStep marks it complete only if that has not yet happened.
    bsi->MissionObjectiveEnable(201, NONE_ID, NONE_ID, true, false);
}

// Timer 3: the champion and the hero, and every sub-plot armed.
void BattleStart(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, false);
    bsi->SelectChampion(0);
    // The champion type is read after SelectChampion so that the unit made next matches the
    // player's choice.
    S.ChampionType = bsi->PlayerGetSelectedChampionType(0);
    bsi->UnitCreate(S.ChampionType, 0, S.ChampionUnit, WP_CHAMPION, false, true);
    // S.HeroUnit was deleted at the end of the opening cinematic, where it belonged to player 5;
    // here it is made again for player 0.
    bsi->UnitCreate(4, 0, S.HeroUnit, WP_DARROC, false, true);

    bsi->RegisterCountdownGameTimer(TIMER_OBJECTIVES, 3.0f, NONE_ID);
    // Each report that player 0 controls this grid comes back as
    // BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, which Event answers by arming the building trigger.
    bsi->RegisterTownGridControlledByPlayer(0, S.LizardBaseGrid);

    StartRitual(bsi);

    bsi->RegisterPlayerNearWaypoint(0, WP_NATURE_SHRINE, 15);

    // Both fallen flags and the BasesDestroyed latch start cleared here; CheckBasesDestroyed needs
    // both flags set and the latch still clear.
    S.HumanBaseDestroyed = 0;
    bsi->RegisterTownGridDestroyed(S.HumanBaseGrid);
    S.DarkBaseDestroyed = 0;
    bsi->RegisterTownGridDestroyed(S.DarkBaseGrid);
    S.BasesDestroyed = 0;

    // Action 46 must match the check in Event, which calls ReadLore only for this object and this
    // action.
    bsi->RegisterObjectContextAction(S.LoreObject, 46);
    PlaceTombGuardian(bsi);
    ArmIllusionWall(bsi);

    // BuildingRaised starts at 0 and is set only by BuildingRaisedStep.
    S.BuildingRaised = 0;
    // When player 0 has no units left and cannot pay for more, Event ends the battle as a loss.
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
}

// Runs 3 seconds after BattleStart. Objective 93 is completed by BuildingRaisedStep, 94 by
// RitualStoppedStep or failed at the fifth stage, 95 and 97 by the fall of each base, and 96 once
// both bases have fallen.
void ShowObjectives(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(93, NONE_ID, WP_LIZARD_CITY, true, false);
    bsi->MissionObjectiveEnable(94, NONE_ID, NONE_ID, false, false);
    bsi->MissionObjectiveEnable(96, NONE_ID, NONE_ID, false, false);
    bsi->MissionObjectiveEnable(95, NONE_ID, WP_HUMAN_CITY, false, false);
    bsi->MissionObjectiveEnable(97, NONE_ID, WP_DUSKBORN_CITY, false, false);
}

// Sets up one enemy player's standard AI to expand and fight but gather neither resource nor pick
// up items; instead it gets 1500 of each resource and a regeneration rate of 0.5 for both.
void WakeBaseOwner(BattleScriptInterface* bsi, unsigned int player, bool noJumpLinks)
{
    bsi->EnableAIPlayer(player, true);
    bsi->EnableStandardAIPlayer(player, true);
    bsi->EnableAIExpansion(player, true);
    bsi->EnableAIGatherZerths(player, false);
    bsi->EnableAIGatherGold(player, false);
    bsi->EnableAIFighting(player, true);
    bsi->EnableAIPickingUpItems(player, false);
    // Only player 1 is kept off jump links; EnemyWakes passes false for player 2.
    if (noJumpLinks)
        bsi->EnableAIJumpLinkUsage(player, false);
    bsi->ResourceAddZerths(player, 1500);
    bsi->ResourceAddSecondaryResource(player, 1500);
    bsi->AISetRegenerationRateZerths(player, 0.5f);
    bsi->AISetRenegerationRateGold(player, 0.5f);
}

// Runs when TIMER_ENEMY_WAKES expires, 300 seconds after RegisterTriggers armed it. Standard AI
// goes off for every player first, so only players 1 and 2 get it back.
void EnemyWakes(BattleScriptInterface* bsi)
{
    bsi->EnableAIManager(true);
    bsi->EnableStandardAIForAllPlayers(false);
    WakeBaseOwner(bsi, 1, true);
    WakeBaseOwner(bsi, 2, false);
}

// Stops the current music, clears the list and starts a new playlist of tracks 17 to 22; the
// trailing NONE_ID values pad the remaining playlist arguments.
void AfterLoad(BattleScriptInterface* bsi)
{
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

void CheckBasesDestroyed(BattleScriptInterface* bsi)
{
    // The latch makes this reach TryVictory at most once, and only after both bases have fallen,
    // in either order.
    if (S.BasesDestroyed || !S.HumanBaseDestroyed || !S.DarkBaseDestroyed)
        return;
    S.BasesDestroyed = 1;
    TryVictory(bsi);
}

void HumanBaseFallen(BattleScriptInterface* bsi)
{
    // Objective 96 is completed by whichever handler sees the second base fall: if the dark base
    // fell first, this call completes 95 and then 96, and CheckBasesDestroyed sets the latch.
    bsi->MissionObjectiveMarkAsComplete(95, true);
    S.HumanBaseDestroyed = 1;
    if (S.DarkBaseDestroyed)
        bsi->MissionObjectiveMarkAsComplete(96, true);
    CheckBasesDestroyed(bsi);
}

void DarkBaseFallen(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(97, true);
    S.DarkBaseDestroyed = 1;
    if (S.HumanBaseDestroyed)
        bsi->MissionObjectiveMarkAsComplete(96, true);
    CheckBasesDestroyed(bsi);
}

// The building trigger is armed again at every capture of the lizard base;
// the building counts once.
void BuildingRaisedStep(BattleScriptInterface* bsi)
{
    if (S.BuildingRaised)
        return;
    bsi->MissionObjectiveMarkAsComplete(93, true);
    S.BuildingRaised = 1;
    // TryVictory still waits for the bases and the stopped ritual; when this is the last condition
    // met, the battle ends here as a win.
    TryVictory(bsi);
}

void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    // Unit IDs are compared in this order, so the first match wins and a unit that matches none is
    // ignored.
    if (unit == NONE_ID)
        return;
    if (Is(unit, S.BossUnit))
        BossKilled(bsi);
    else if (IsOneOf(unit, S.SpiritUnits))
        SpiritKilled(bsi, unit);
    else if (Is(unit, S.RitualLeaderUnit))
        LeaderKilled(bsi);
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint)
{
    // The waypoint arrives in a2 of the event; spirit waypoints are checked last through
    // IsSpiritWaypoint, and any other waypoint is ignored.
    if (waypoint == NONE_ID)
        return;
    if (waypoint == WP_NATURE_SHRINE)
        ShrineReached(bsi);
    else if (waypoint == WP_GREATHAWK)
        QuestGiverApproached(bsi);
    else if (waypoint == WP_RITUAL_TRIGGER)
        RitualDiscovered(bsi);
    else if (IsSpiritWaypoint(waypoint))
        SpiritApproached(bsi, waypoint);
}

void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    // Tags 0 and 1 go to the lore, 3 and 4 to the quest giver, 5 to 8 to the guardian; tag 2 and
    // anything above 8 are dropped.
    switch (tag) {
    case 0:
    case 1:
        LoreTag(bsi, tag);
        break;
    case 3:
    case 4:
        QuestGiverTag(bsi, tag);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        GuardianTag(bsi, tag);
        break;
    default:
        break;
    }
}

} // namespace

void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    // Timer values that match no case fall through the switch and do nothing.
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        MissionStart(bsi);
        return;
    case TIMER_CINEMATIC_RESTORE:
        bsi->CinematicRestoreSound(S.SoundLevels[0], S.SoundLevels[1], S.SoundLevels[2], S.SoundLevels[3], 3.0f);
        return;
    case TIMER_AFTER_LOAD:
        AfterLoad(bsi);
        return;
    case TIMER_BATTLE_START:
        BattleStart(bsi);
        return;
    case TIMER_RITUAL_STAGE_1:
    case TIMER_RITUAL_STAGE_2:
    case TIMER_RITUAL_STAGE_3:
    case TIMER_RITUAL_STAGE_4:
    case TIMER_RITUAL_STAGE_5:
        // The mapping holds only while the five stage enumerators are consecutive: RitualStageDue
        // registers TIMER_RITUAL_STAGE_1 + S.RitualStage, so with RitualStage 2 the timer is
        // TIMER_RITUAL_STAGE_3 and this passes stage 3.
        RitualStageStep(bsi, timer - TIMER_RITUAL_STAGE_1 + 1);
        return;
    case TIMER_RITUAL_COMPLETE:
        RitualCompleted(bsi);
        return;
    case TIMER_CLEANSE_LAND:
        CleanseTaintedLand(bsi);
        return;
    case TIMER_RITUAL_STOPPED:
        RitualStoppedStep(bsi);
        return;
    case TIMER_ENEMY_WAKES:
        EnemyWakes(bsi);
        return;
    case TIMER_OBJECTIVES:
        ShowObjectives(bsi);
        return;
    case TIMER_SPIDER_GUARD:
        SpiderGuardArrives(bsi);
        return;
    case TIMER_LEADER_DEADLINE:
        LeaderDeadline(bsi);
        return;
    }
}

// Called by CheckBasesDestroyed, BuildingRaisedStep and RitualStoppedStep; whichever of them meets
// the last of the three conditions ends the battle as a win, and the BattleEnded check stops a
// second ending.
void TryVictory(BattleScriptInterface* bsi)
{
    if (BattleEnded || !S.BasesDestroyed || !S.BuildingRaised || !S.RitualStopped)
        return;
    // The AI of players 1 and 2 is switched off and their units hidden before the ending cinematic
    // plays.
    bsi->EnableAIPlayer(1, false);
    bsi->EnableAIPlayer(2, false);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitHideAll(true, 1, false);
    bsi->UnitHideAll(true, 2, false);
    PlayEndingCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    EndBattle(bsi, true);
}

extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // Once the battle has ended, every event is dropped, including timers still pending.
    if (BattleEnded)
        return;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnCountdownTimer(bsi, a1);
        break;
    case BSE_UNIT_KILLED:
        OnUnitKilled(bsi, a1);
        break;
    case BSE_ALL_UNITS_DEAD:
        // Player 4 is the ritual group; RitualDiscovered registers this trigger for it.
        if (a1 == 4)
            RitualBrokenStep(bsi);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a2);
        break;
    case BSE_ANIMATION_COMPLETE:
        if (a1 != NONE_ID && IsOneOf(a1, S.SpiritUnits))
            SpiritAwakened(bsi, a1);
        break;
    case BSE_UNIT_TYPE_NEAR_WAYPOINT:
        // Only unit type 231 reaching the wall waypoint opens it.
        if (a2 == WP_ILLUSION_WALL && a1 == 231)
            IllusionWallOpened(bsi);
        break;
    case BSE_SCRIPT_TIMER_COMPLETED:
        // The timer's ID is not checked: any completed script timer reaches RitualStageDue, whose
        // own guards decide whether a stage follows.
        RitualStageDue(bsi);
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        if (a1 != NONE_ID && Is(a1, S.LoreObject) && a2 == 46)
            ReadLore(bsi, a3);
        break;
    case BSE_TOWN_GRID_DESTROYED:
        if (a1 == NONE_ID)
            break;
        if (Is(a1, S.HumanBaseGrid))
            HumanBaseFallen(bsi);
        else if (Is(a1, S.DarkBaseGrid))
            DarkBaseFallen(bsi);
        break;
    case BSE_BUILDING_CONSTRUCTED:
        if (a1 == 25)
            BuildingRaisedStep(bsi);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // Item types 18 through 21, inclusive, each count as a scroll.
        if (a3 >= 18 && a3 <= 21)
            ScrollPickedUp(bsi);
        break;
    case BSE_TOWN_GRID_CONTROLLED_BY_PLAYER:
        bsi->RegisterBuildingConstructed(25, 1, 0, 4);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        if (a1 == NONE_ID)
            break;
        if (Is(a1, S.QuestGiverUnit))
            TalkToQuestGiver(bsi);
        else if (Is(a1, S.TombGuardianUnit))
            TalkToGuardian(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        OnDialogueLine(bsi, a1);
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        EndBattle(bsi, false);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        // Only spell 499 cast on the shrine restores it.
        if (a1 != NONE_ID && Is(a1, S.ShrineObject) && a2 == 499)
            ShrineRestored(bsi);
        break;
    case BSE_UNIT_SPAWN_TRIGGERED:
        if (a1 != NONE_ID && Is(a1, S.SpiderGuardSpawn))
            SpiderGuardTriggered(bsi);
        break;
    default:
        break;
    }
}
