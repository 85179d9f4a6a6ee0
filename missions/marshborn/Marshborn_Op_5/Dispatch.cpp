// Marshborn_Op_5: the Event entry point, the countdown timers, the altar
// rite and the two roads to the end of the battle.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Scans in order with Is and returns the first matching index, or -1 when nothing matches. N comes
// from the array type, so the same call works for S.PassMinotaurs, S.CaptiveUnits, S.GolemUnits,
// CaptorUnits or a local array.
template <class T, unsigned int N>
int IndexOf(unsigned int unit, const T (&ids)[N])
{
    for (unsigned int i = 0; i < N; ++i)
        if (Is(unit, ids[i]))
            return static_cast<int>(i);
    return -1;
}

void EndBattle(BattleScriptInterface* bsi, bool won, BSEvent cause)
{
    // Event already drops every callback once BattleEnded is set, so this flag makes EndGame run
    // at most once.
    if (BattleEnded)
        return;
    BattleEnded = true;
    bsi->EndGame(won, cause);
}

void PlayOpening(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayOpeningCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
    // The restore fires 1.1 s out, just after the 1.0 s fade-in has finished.
    Arm(bsi, TIMER_RESTORE_SOUND, 1.1f);
}

void MissionStart(BattleScriptInterface* bsi)
{
    PlayOpening(bsi);
    bsi->CameraSetFogDistances(1000.0f, 2000.0f);
    bsi->SelectChampion(0);
    bsi->EnableAIManager(true);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    // S.ChampionUnit is created only for champion types 231 to 234. For any other type this
    // function leaves it as it was.
    if (type >= 231 && type <= 234)
        bsi->UnitCreate(type, 0, S.ChampionUnit, WP_CHAMPION, false, true);
    unsigned int hero = 0;
    bsi->UnitCreate(4, 0, hero, WP_CHAMPION, false, true);
    bsi->MissionObjectiveEnable(101, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveEnable(102, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveEnable(104, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveEnable(204, NONE_ID, NONE_ID, true, false);
}

void MusicAfterLoad(BattleScriptInterface* bsi)
{
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

// The player reaches the altar with the whole egg.
void AltarRite(BattleScriptInterface* bsi)
{
    // Victory needs both the rite and the destruction of player 1's buildings. Whichever comes
    // second arms TIMER_VICTORY. For example, if the buildings fall first, EnemyBuildingsDestroyed
    // is already 1 here and victory is armed 5 s after the rite. If the rite comes first, the
    // BSE_ALL_BUILDINGS_DEAD case arms it instead.
    PlayAltarCinematic(bsi);
    bsi->EnableBuildingType(39, true);
    bsi->MissionObjectiveMarkAsComplete(103, true);
    bsi->MissionObjectiveMarkAsComplete(101, true);
    bsi->PlayerRemoveMissionItem(0, 78);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    Arm(bsi, TIMER_RESTORE_SOUND, 1.1f);
    Arm(bsi, TIMER_HINT_ALTAR, 3.0f);
    Arm(bsi, TIMER_LORE_ALTAR, 6.0f);
    S.AltarRiteDone = 1;
    if (S.EnemyBuildingsDestroyed)
        Arm(bsi, TIMER_VICTORY, 5.0f);
}

void PlayEnding(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    // Four groups of four joint names, so sixteen buildings are looked up in S.CityGrid and
    // deleted before the grid is re-initialised and placed for player 1.
    static const char* const joints[4][4] = {
        {"J_Wall_01", "J_Wall_02", "J_Wall_03", "J_Wall_04"},
        {"J_Wall_Gate_01", "J_Wall_Gate_02", "J_Wall_Gate_03", "J_Wall_Gate_04"},
        {"J_Wall_TowerA_01", "J_Wall_TowerA_02", "J_Wall_TowerA_03", "J_Wall_TowerA_04"},
        {"J_WallA_01", "J_WallA_02", "J_WallA_03", "J_WallA_04"},
    };
    for (const auto& group : joints) {
        // The ids start at zero, and all four lookups of a group run before any of that group's
        // deletes.
        unsigned int ids[4] = {};
        for (unsigned int i = 0; i < 4; ++i)
            bsi->BuildingGetBuildingIDByJointIndex(S.CityGrid, Name(group[i]), ids[i]);
        for (unsigned int id : ids)
            bsi->BuildingDeleteBuilding(id);
    }
    bsi->TownGridReInit(S.CityGrid, 9);
    bsi->PlaceTownGrid(S.CityGrid, 1, true);
    // The five warriors are counted before the ending cinematic removes
    // every unit of the battle: all met and still alive (one never met was
    // not kept).
    const bool warriorsKept = Alive(bsi, S.AllyLeaderUnit) && Alive(bsi, S.AllyUnit) &&
                              Alive(bsi, S.CaptiveUnits[0]) && Alive(bsi, S.CaptiveUnits[1]) &&
                              Alive(bsi, S.CaptiveUnits[2]);
    PlayEndingCinematic(bsi);
    if (warriorsKept)
        bsi->MissionObjectiveMarkAsComplete(204, true);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
}

void RunTimer(BattleScriptInterface* bsi, unsigned int number, unsigned int cookie)
{
    // The raw number is cast to Timer. A number that matches no case falls out of the switch and
    // does nothing.
    const Timer timer = static_cast<Timer>(number);
    switch (timer) {
    case TIMER_MISSION_START:
        MissionStart(bsi);
        return;
    case TIMER_RESTORE_SOUND:
        // Not after a load that came before it: the levels kept before the
        // save are not in the saved block, and giving back zeros would
        // silence the game.
        KeptSound.Restore(bsi);
        return;
    case TIMER_AFTER_LOAD:
        MusicAfterLoad(bsi);
        return;
    case TIMER_DOOR_1_OPEN_ANIM:
    case TIMER_DOOR_1_OPEN_END:
    case TIMER_DOOR_1_CLOSE_ANIM:
    case TIMER_DOOR_1_CLOSE_END:
    case TIMER_DOOR_2_OPEN_ANIM:
    case TIMER_DOOR_2_OPEN_END:
    case TIMER_DOOR_2_CLOSE_ANIM:
    case TIMER_DOOR_2_CLOSE_END:
    case TIMER_STRENGTH_START:
    case TIMER_STATUE_1:
    case TIMER_MONSTER_1:
    case TIMER_MONSTER_1_DOWN:
    case TIMER_STATUE_2:
    case TIMER_MONSTER_2:
    case TIMER_MONSTER_2_DOWN:
    case TIMER_STATUE_3:
    case TIMER_MONSTER_3:
    case TIMER_MONSTER_3_DOWN:
    case TIMER_STRENGTH_PASSED:
    case TIMER_WITS_START:
    case TIMER_WHOLE_EGG:
    case TIMER_TRIAL_SOUNDS_A:
    case TIMER_TRIAL_SOUNDS_B:
        TrialTimer(bsi, timer);
        return;
    case TIMER_PORTAL_MINIONS_DOWN:
    case TIMER_SUMMON_MINIONS:
    case TIMER_MINION:
    case TIMER_PORTAL_NEXT_WAVE:
    case TIMER_PORTAL_NEUTRAL_OFF:
        // The portal code gets the raw timer number and the cookie the timer was armed with.
        PortalModule(bsi, PortalEventKind::TimerExpired, number, 0, cookie);
        return;
    case TIMER_MANTIS_PATROL:
        MantisPatrolTick(bsi);
        return;
    case TIMER_HINT_GENIE:
        bsi->AddHint(130);
        return;
    case TIMER_HINT_ALTAR:
        bsi->AddHint(131);
        return;
    case TIMER_LORE_ALTAR:
        bsi->AddLoreEntry(68, true);
        return;
    case TIMER_HINT_STRENGTH:
        bsi->AddHint(132);
        return;
    case TIMER_HINT_WITS:
        bsi->AddHint(133);
        return;
    case TIMER_LEVER_RESET:
        LeverPuzzleTimer(bsi);
        return;
    case TIMER_PASSAGE_CAMERA:
    case TIMER_PASSAGE_OPEN:
    case TIMER_PASSAGE_WALK:
    case TIMER_NOMAD_0_LEAVES:
    case TIMER_NOMAD_1_LEAVES:
    case TIMER_NOMAD_2_LEAVES:
    case TIMER_NOMAD_3_LEAVES:
    case TIMER_NOMAD_4_LEAVES:
    case TIMER_NOMAD_5_LEAVES:
        NomadPassageTimer(bsi, timer);
        return;
    case TIMER_NOMAD_GONE:
        // Here the cookie is the nomad's unit id, which NomadArrived passes to Arm.
        bsi->UnitDelete(cookie);
        return;
    case TIMER_VICTORY:
        if (BattleEnded)
            return;
        // The ending runs before EndBattle so that the buildings are swapped and objective 204 is
        // judged before the game ends.
        PlayEnding(bsi);
        EndBattle(bsi, true, BSE_COUNTDOWN_TIMER_EXPIRED);
        return;
    case TIMER_WAR_PARTY:
        LaunchWarParty(bsi);
        return;
    }
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint)
{
    // The branches are tested in order and only the first match runs. So if two of the waypoint
    // variables held the same id, only the earlier branch would handle it.
    if (waypoint == WP_MINOTAUR_LAIR) {
        bsi->MissionObjectiveEnable(105, NONE_ID, NONE_ID, true, false);
    } else if (waypoint == NomadTriggerWaypoint) {
        // The first visit creates the nomads and sets NomadsMet. Every later visit talks to the
        // leader instead.
        if (S.NomadsMet)
            NomadLeaderTalk(bsi);
        else
            PlaceNomads(bsi);
    } else if (waypoint == WP_MANTIS_RADIUS) {
        S.MantisPatrolActive = 1;
        // The 6 given here is the userValue that OnNumUnitsNearWaypoint tests first. That ends the
        // patrol and re-registers the player-near check on this waypoint. Meanwhile
        // MantisPatrolTick re-arms itself every 4 s while S.MantisPatrolActive stays 1.
        bsi->RegisterNumUnitsNearWaypoint(0, 0, WP_MANTIS_RADIUS, 45.0f, 6, BSE_OPERATOR_EQUAL, NONE_ID, true);
        Arm(bsi, TIMER_MANTIS_PATROL, 4.0f);
    } else if (waypoint == MantisTriggerWaypoint) {
        PlaceMantisCamp(bsi);
    } else if (waypoint == PassTriggerWaypoint) {
        PlacePassMinotaurs(bsi);
    } else if (waypoint == WP_BIRTHING_ALTAR) {
        // Without the joined egg the visit does nothing, and nothing here registers the waypoint
        // again.
        if (S.EggJoined)
            AltarRite(bsi);
    } else if (waypoint == WP_DUSKBORN_AI_TRIGGER) {
        EnemyStartsFighting(bsi);
    } else if (waypoint == PortalQuestWaypoint || waypoint == WP_PORTAL_UNITS_NEAR) {
        PortalModule(bsi, PortalEventKind::PlayerNear, waypoint, 0, 0);
    } else if (waypoint == WP_GENIE) {
        if (S.GenieSpawned) {
            // One answer per talk: GenieGreeting has just armed the talk
            // trigger, so the approach deliberately does not arm it again
            // after the greeting; two pending registrations would deliver
            // one talk twice and start two streams for it.
            GenieGreeting(bsi);
            // Dialogue state 2 and S.GenieGreeted are set after the greeting on every approach
            // once the genie exists.
            bsi->UnitSetNPCDialogueState(S.GenieUnit, 2);
            S.GenieGreeted = 1;
        } else {
            PlaceGenie(bsi);
        }
    } else if (waypoint == WP_SPIRIT_1) {
        // There are three outcomes. If the spirit does not exist yet, it is placed. If it exists
        // but the trial is not offered, it talks, with false for a waypoint approach. Once the
        // offer is made, nothing happens here.
        if (S.StrengthSpiritSpawned && !S.StrengthTrialOffered)
            StrengthSpiritTalk(bsi, false);
        else if (!S.StrengthSpiritSpawned)
            PlaceStrengthSpirit(bsi);
    } else if (waypoint == WP_CHAMBER_1_CENTER) {
        // Entering the first chamber starts the strength trial 5 s later through TrialTimer.
        Arm(bsi, TIMER_STRENGTH_START, 5.0f);
    } else if (waypoint == WP_SPIRIT_2) {
        if (S.WitsSpiritSpawned && !S.WitsTrialOffered)
            WitsSpiritTalk(bsi, false);
        else if (!S.WitsSpiritSpawned)
            PlaceWitsSpirit(bsi);
    } else if (waypoint == WP_TRIAL_2) {
        Arm(bsi, TIMER_WITS_START, 5.0f);
    } else if (waypoint == WP_YUAN_SPAWN || waypoint == WP_MIND_SPAWN) {
        // Each pair of waypoints, one per kind, maps to one captive group index: 0, 1 or 2.
        SpawnCaptiveGroup(bsi, 0);
    } else if (waypoint == WP_YUAN_SPAWN_02 || waypoint == WP_MIND_SPAWN_02) {
        SpawnCaptiveGroup(bsi, 1);
    } else if (waypoint == WP_YUAN_SPAWN_03 || waypoint == WP_MIND_SPAWN_03) {
        SpawnCaptiveGroup(bsi, 2);
    } else if (waypoint == WP_ZERTH_GOLEM_01 || waypoint == WP_ZERTH_GOLEM_02) {
        GolemAwakens(bsi, waypoint);
    } else if (waypoint == WP_ILLITHID_LORE_TRIGGER) {
        bsi->AddLoreEntry(77, true);
    }
}

void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    // The branches are tested in order, so a unit is handled by the first list it is found in. The
    // portal foe's death leads to the ally leader's talk and dialogue state 2.
    if (Is(unit, S.PortalFoeUnit)) {
        AllyLeaderTalk(bsi);
        bsi->UnitSetNPCDialogueState(S.AllyLeaderUnit, 2);
    } else if (Is(unit, S.GenieUnit)) {
        bsi->PlayerGiveGlobalExperience(0, 500, false, NONE_ID, true);
    } else if (Is(unit, S.StrengthMonster1) || Is(unit, S.StrengthMonster2) || Is(unit, S.StrengthMonster3)) {
        StrengthMonsterKilled(bsi, unit);
    } else if (const int i = IndexOf(unit, S.PassMinotaurs); i >= 0) {
        // The index of the dead minotaur is marked, and CheckPassCleared then decides whether all
        // five are down.
        S.PassMinotaurDead[i] = 1;
        CheckPassCleared(bsi);
    } else if (IsPortalUnit(unit)) {
        PortalModule(bsi, PortalEventKind::UnitKilled, unit, 0, 0);
    } else if (const int c = IndexOf(unit, CaptorUnits); c >= 0) {
        // Killing captor c sends the captive at the same index c to the Yuan-ti rally point. This
        // relies on CaptorUnits and S.CaptiveUnits being in step.
        bsi->UnitMoveWaypoint(S.CaptiveUnits[c], WP_YUAN_TI_RALLY, true, false, false, true);
    } else if (Is(unit, S.AllyLeaderUnit) || Is(unit, S.AllyUnit) || IndexOf(unit, S.CaptiveUnits) >= 0) {
        // The first loss among the ally leader, the ally or any captive fails objective 204.
        // S.CaptiveLost keeps later losses from marking it again.
        if (!S.CaptiveLost) {
            bsi->MissionObjectiveMarkAsFailed(204, true);
            S.CaptiveLost = 1;
        }
    }
}

void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    switch (tag) {
    case TAG_GENIE_FREED:
        // The genie's freed tag arms a watch for spell 170 on the genie. Event sends that spell to
        // GenieSpellCast, and the genie hint follows 2 s later.
        bsi->RegisterSpellActivatedOnUnit(S.GenieUnit, 170);
        Arm(bsi, TIMER_HINT_GENIE, 2.0f);
        return;
    case TAG_GATE_LORE_READ:
        // The gate lore object's context-action state is reset and action 46 is registered on it
        // again. OnContextAction routes that object to ReadGateLore.
        bsi->ObjectResetContextActionState(S.GateLoreObject, false);
        bsi->RegisterObjectContextAction(S.GateLoreObject, 46);
        return;
    case TAG_PORTAL_QUEST:
        GivePortalQuest(bsi);
        return;
    case TAG_ALLY_REWARD:
        AllyLeaderRewarded(bsi);
        return;
    case TAG_GENIE_HOSTILE:
        GenieTurnsHostile(bsi);
        return;
    case TAG_STRENGTH_ACCEPTED:
        StrengthTrialAccepted(bsi);
        return;
    case TAG_STRENGTH_REWARD:
        StrengthTrialRewarded(bsi);
        return;
    case TAG_WITS_ACCEPTED:
        WitsTrialAccepted(bsi);
        return;
    case TAG_WITS_REWARD:
        WitsTrialRewarded(bsi);
        return;
    case TAG_NOMAD_QUEST:
    // Either tag starts the quest. One is the last node of nomad stream 0, the other node 11637 of
    // stream 1.
    case TAG_NOMAD_QUEST_ITEM:
        NomadQuestStarted(bsi);
        return;
    case TAG_NOMAD_DELIVERED:
        NomadItemDelivered(bsi);
        return;
    default:
        return; // tags 3 and 4 carry nothing
    }
}

void OnContextAction(BattleScriptInterface* bsi, unsigned int object, unsigned int actor)
{
    if (Is(object, S.GateLoreObject)) {
        ReadGateLore(bsi, actor);
    } else if (Is(object, S.VormLoreObject)) {
        bsi->AddLoreEntry(17, true);
    } else if (Is(object, S.SadLever) || Is(object, S.HappyLever)) {
        // Once S.GateOpened is set, the levers are ignored.
        if (!S.GateOpened)
            LeverPulled(bsi, object);
    } else {
        // The hint objects are built from S on each call because their ids are only known at run
        // time. Index i picks the line: for example the club (i = 1) plays 11625. Any other object
        // returns without effect.
        const unsigned int hints[3] = {S.SpearHint, S.ClubHint, S.FangHint};
        static const unsigned int lines[3] = {11630, 11625, 11620};
        const int i = IndexOf(object, hints);
        if (i < 0)
            return;
        PlayMonologue(bsi, actor, lines[i]);
        // The hint object is re-armed with action 47, so it can be read again.
        bsi->ObjectResetContextActionState(object, false);
        bsi->RegisterObjectContextAction(object, 47);
    }
}

void OnObjectDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    if (Is(object, S.PortalObject)) {
        PortalDestroyed(bsi);
    } else if (Is(object, S.BurrowObject)) {
        S.BurrowDestroyed = 1;
    } else if (!S.HordeGoldTaken) {
        S.HordeGoldTaken = 1;
        bsi->MissionObjectiveEnable(105, NONE_ID, NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(105, true);
    }
}

void OnNumUnitsNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int userValue)
{
    // userValue is tested before the waypoint, so the mantis registration's 6 wins whatever
    // waypoint it reports.
    if (userValue == 6) {
        S.MantisPatrolActive = 0;
        bsi->RegisterPlayerNearWaypoint(0, WP_MANTIS_RADIUS, 30);
    } else if (waypoint == WP_CHAMBER_1_CENTER) {
        // A count event in a trial chamber counts as a loss only while that trial is not yet
        // passed.
        if (!S.StrengthTrialPassed)
            StrengthTrialLost(bsi);
    } else if (waypoint == WP_TRIAL_2) {
        if (!S.WitsTrialPassed)
            WitsTrialLost(bsi);
    } else if (waypoint == WP_PORTAL_UNITS_NEAR) {
        PortalModule(bsi, PortalEventKind::PlayerLeft, waypoint, userValue, 0);
    }
}

void OnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int animation)
{
    // Animations 29 and 30 drive the genie's talk and transformation. Animations 52 and 57 remove
    // the strength spirit and the wits spirit.
    if (animation == 29)
        GenieTalks(bsi);
    else if (animation == 30)
        GenieTransforms(bsi);
    else if (animation == 52)
        bsi->UnitDelete(S.StrengthSpiritUnit);
    else if (animation == 57)
        bsi->UnitDelete(S.WitsSpiritUnit);
    // The golem check runs after the animation branch and is independent of it, for any animation
    // id.
    if (IndexOf(unit, S.GolemUnits) >= 0)
        GolemAnimationDone(bsi, unit);
}

void OnItemGained(BattleScriptInterface* bsi, unsigned int item)
{
    if (item == 59)
        NomadItemGained(bsi);
    else if (item == 111 || item == 119)
        EggHalfGained(bsi);
}

void OnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int unit)
{
    // Talking to a spirit passes true, while a waypoint approach in OnPlayerNearWaypoint passes
    // false.
    if (Is(unit, S.NomadUnits[0]))
        NomadLeaderTalk(bsi);
    else if (Is(unit, S.AllyLeaderUnit))
        AllyLeaderTalk(bsi);
    else if (Is(unit, S.GenieUnit))
        GenieGreeting(bsi);
    else if (Is(unit, S.StrengthSpiritUnit))
        StrengthSpiritTalk(bsi, true);
    else if (Is(unit, S.WitsSpiritUnit))
        WitsSpiritTalk(bsi, true);
}

} // namespace

// extern "C" keeps the name unmangled for the host. Once BattleEnded is set every callback is
// dropped, including timers already armed.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    if (BattleEnded)
        return;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // For timers, a1 is the timer number and a3 is the cookie given to Arm.
        RunTimer(bsi, a1, a3);
        return;
    case BSE_HOST_EVENT_3:
        MonologuePlaying = false;
        return;
    case BSE_UNIT_KILLED:
        OnUnitKilled(bsi, a1);
        return;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        // The ally leader is made invincible only before joining, once its health drops below the
        // registered percentage.
        if (Is(a1, S.AllyLeaderUnit) && !S.AllyLeaderJoined)
            bsi->UnitSetInvincible(S.AllyLeaderUnit, true);
        return;
    case BSE_ALL_BUILDINGS_DEAD:
        // Only player 1's buildings count, the player that the AI setup in Nomads.cpp drives.
        if (a1 != 1)
            return;
        bsi->MissionObjectiveMarkAsComplete(104, true);
        S.EnemyBuildingsDestroyed = 1;
        if (S.AltarRiteDone)
            Arm(bsi, TIMER_VICTORY, 5.0f);
        return;
    case BSE_ALL_UNITS_DEAD:
        if (a1 == 3)
            PortalModule(bsi, PortalEventKind::PlayerThreeWiped, a1, 0, 0);
        return;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a2);
        return;
    case BSE_ANIMATION_COMPLETE:
        OnAnimationComplete(bsi, a1, a2);
        return;
    case BSE_UNIT_NEAR_WAYPOINT:
        NomadArrived(bsi, a1, a2);
        return;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        OnNumUnitsNearWaypoint(bsi, a1, a2);
        return;
    case BSE_LOCATION_ON_SCREEN:
        // Locations 76 to 78 map to captive index 0 to 2. For example, 77 frees captive 1 and
        // captor 1.
        if (a1 >= 76 && a1 <= 78) {
            const unsigned int i = a1 - 76;
            bsi->UnitSetInvincible(S.CaptiveUnits[i], false);
            // A captor lost with a saved game (slot 0) is no unit.
            if (CaptorUnits[i] != 0)
                bsi->UnitSetInvincible(CaptorUnits[i], false);
        }
        return;
    case BSE_OBJECT_DESTROYED:
        OnObjectDestroyed(bsi, a1);
        return;
    case BSE_OBJECT_HEALTH_BELOW_PERCENTAGE:
        PortalModule(bsi, PortalEventKind::PortalDamaged, a1, 0, 0);
        return;
    case BSE_OBJECT_CONTEXT_ACTION:
        OnContextAction(bsi, a1, a3);
        return;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        OnItemGained(bsi, a2);
        return;
    case BSE_DIALOGUE_WITH_NPC:
        OnDialogueWithNPC(bsi, a1);
        return;
    case BSE_DIALOGUE_LINE:
        OnDialogueLine(bsi, a1);
        return;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        // This is the only loss path handled here, and it ends the game with BSE_NO_EVENT as the
        // cause.
        EndBattle(bsi, false, BSE_NO_EVENT);
        return;
    case BSE_SPELL_ACTIVATED_ON_UNIT:
        if (Is(a1, S.GenieUnit) && a2 == 170)
            GenieSpellCast(bsi);
        return;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        // Spells 333 to 335 go to PedestalSpell with the spell first and the object second. Spell
        // 365 opens the portcullis.
        if (a2 == 333 || a2 == 334 || a2 == 335)
            PedestalSpell(bsi, a2, a1);
        else if (a2 == 365)
            OpenPortcullis(bsi);
        return;
    case BSE_UNIT_IN_ANIMATION_STATE:
        // Any unit reported in animation state 22 is killed at once.
        if (a3 == 22)
            bsi->UnitKill(a1);
        return;
    default:
        return;
    }
}
