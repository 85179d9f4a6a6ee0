// Marshborn_Op_3: the Event entry point, the countdown timers, the start of
// play, the war party, the music after a load and the two ends of the battle.
#include "State.h"

// Set by Win and by the all-units-dead loss; once true, Event drops every later event, so no
// handler runs after EndGame has been called.
bool BattleEnded = false;

namespace {

// Runs when TIMER_MISSION_START expires. It launches the opening, spawns the chosen champion and
// the three captains for player 0, enables the opening objectives and lore, and then arms both the
// repeating war-party timer and the defeat check.
void StartOfPlay(BattleScriptInterface* bsi)
{
    LaunchOpening(bsi);
    bsi->CameraSetFogDistances(1000.0f, 2000.0f);
    bsi->SelectChampion(0);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    // A champion is only spawned for a selected type in the CHAMPION_BLACK to CHAMPION_GREEN
    // range, but ChampionType is recorded below either way.
    if (type >= CHAMPION_BLACK && type <= CHAMPION_GREEN) {
        unsigned int champion = NONE_ID;
        bsi->UnitCreate(type, 0, champion, Waypoint(WP_INTRO_CHAMPION_SPAWN), false, true);
    }
    State.ChampionType = bsi->PlayerGetSelectedChampionType(0);
    // All three captain types are created for player 0 at the same spawn waypoint.
    for (unsigned int captainType : {224u, 222u, 228u}) {
        unsigned int captain = NONE_ID;
        bsi->UnitCreate(captainType, 0, captain, Waypoint(WP_INTRO_CAPTAIN_SPAWN_1), false, true);
    }
    bsi->MissionObjectiveEnable(39, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveEnable(80, NONE_ID, Waypoint(WP_BLACK_HEAD_MINIMAP), false, false);
    bsi->MissionObjectiveEnable(79, NONE_ID, Waypoint(WP_GREEN_HEAD_MINIMAP), false, false);
    bsi->MissionObjectiveEnable(78, NONE_ID, Waypoint(WP_RED_HEAD_MINIMAP), false, false);
    bsi->AddLoreEntry(65, true);
    // Starts the war-party chain: WarParty re-arms this same timer itself, so only this first call
    // is needed.
    bsi->RegisterCountdownGameTimer(TIMER_WAR_PARTY, 300.0f, NONE_ID);
    // Asks for the all-units-dead-and-no-resources report for player 0, which Event turns into a
    // lost battle.
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
}

// Every 300 s while the cliff base stands: two to four full squads of type
// 208 sent at the player's start.
void WarParty(BattleScriptInterface* bsi)
{
    // Returning before the re-arm at the end stops the chain for good once OnEverythingDead has
    // marked player 1's base as wiped out.
    if (State.CliffBaseDestroyed)
        return;
    unsigned int party = NONE_ID;
    bsi->CreateAssaultWarParty(1, party);
    const int n = MissionRandom.Range(2, 4);
    for (int i = 0; i < n; ++i) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(208, 1, unit, Waypoint(WP_CLIFF_BASE), false, true);
        // Each squad is filled out before it joins the party, and it is then told to guard the
        // same waypoint the party is deployed to.
        bsi->UnitFillOutSquad(unit);
        bsi->AddUnitToWarParty(1, party, unit, 0);
        bsi->UnitGuardWaypoint(unit, Waypoint(WP_INTRO_CHAMPION_SPAWN), false, false);
    }
    bsi->DeployWarPartyToWayPoint(1, party, Waypoint(WP_INTRO_CHAMPION_SPAWN));
    // Re-armed on every wave, so parties come at 300 s, 600 s, 900 s and so on for as long as the
    // cliff base stands.
    bsi->RegisterCountdownGameTimer(TIMER_WAR_PARTY, 300.0f, NONE_ID);
}

// Restarts the music after a load: stops the current track with a 1 s fade, clears the list, sets
// the six tracks 17 to 22 with the four unused slots as NONE_ID, starts playback and sets theme 1
// to 0.9 volume.
void MusicAfterLoad(BattleScriptInterface* bsi)
{
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

// number is the expired timer; userValue is the event's third argument, which is used only by the
// fissure timers, where it carries the fissure building the timer was armed for.
void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int number, unsigned int userValue)
{
    // Timers with no case here are ignored.
    switch (static_cast<Timer>(number)) {
    case TIMER_MISSION_START: StartOfPlay(bsi); break;
    case TIMER_TUNNELS_SCENE_END:
    case TIMER_TUNNELS_SCENE_LINE: TunnelsIntroScene(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, number, NONE_ID); break;
    case TIMER_FLYER_SEEN: FlyerSeen(bsi); break;
    case TIMER_MONK_SPEAKS: MonkTrial(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, number); break;
    case TIMER_FISSURE_CRACKED:
    case TIMER_FISSURE_BROKEN:
    case TIMER_FISSURE_COLLAPSED:
    case TIMER_FISSURE_REGROW_33:
    case TIMER_FISSURE_GROWN_33:
    case TIMER_FISSURE_REGROW_66:
    case TIMER_FISSURE_GROWN_66:
    case TIMER_FISSURE_REGROW_100:
    case TIMER_FISSURE_GROWN_100:
    case TIMER_FISSURE_STANDING: FissureCycle(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, number, userValue); break;
    case TIMER_TRIAL_OUTCOME: TrialOutcomeTimer(bsi); break;
    case TIMER_BLACK_STATUE: RaiseStatue(bsi, STATUE_BLACK); break;
    case TIMER_GREEN_STATUE: RaiseStatue(bsi, STATUE_GREEN); break;
    case TIMER_TURTLES_FREED:
        bsi->AddHint(85);
        bsi->AddLoreEntry(69, true);
        break;
    case TIMER_FLYERS_JOIN: FlyersJoin(bsi); break;
    case TIMER_HERMIT_HIDE:
    case TIMER_HERMIT_GONE: HermitQuest(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, number); break;
    case TIMER_CHAMPION_REGENERATION: ChampionRegenerates(bsi); break;
    case TIMER_TUNNELS_HINT: bsi->AddHint(134); break;
    case TIMER_WAR_PARTY: WarParty(bsi); break;
    case TIMER_AFTER_LOAD: MusicAfterLoad(bsi); break;
    }
}

// Handlers are tried in order and the first one that claims the unit ends the search, so a killed
// unit is handled at most once. The tunnels and trial checks claim it by returning true.
void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    MissionState& s = State;
    if (TunnelsUnitKilled(bsi, unit))
        return;
    if (IsOneOf(unit, s.HiveKeepers)) {
        HiveKeeperKilled(bsi);
        return;
    }
    if (TrialUnitKilled(bsi, unit))
        return;
    if (IsOneOf(unit, s.MonkGuards))
        MonkTrial(bsi, BSE_UNIT_KILLED, unit);
    else if (Is(unit, s.Monk))
        MonkKilled(bsi);
}

// player is the side whose units are all dead. Player 1 is the cliff base, player 2 the marsh
// base, and player 3 the hive keepers that HiveKeepersWake registers. Any other player is ignored.
void OnEverythingDead(BattleScriptInterface* bsi, unsigned int player)
{
    MissionState& s = State;
    if (player == 1) {
        s.CliffBaseDestroyed = true;
        // The green statue rises 3 s later through its timer, whereas the red one for player 3 is
        // raised at once.
        bsi->RegisterCountdownGameTimer(TIMER_GREEN_STATUE, 3.0f, NONE_ID);
    } else if (player == 3) {
        RaiseStatue(bsi, STATUE_RED);
        bsi->MissionObjectiveMarkAsComplete(184, true);
        bsi->MissionObjectiveEnable(185, NONE_ID, NONE_ID, true, false);
    } else if (player == 2) {
        // When the hermit's quest has not been taken yet, objective 183 is left alone here and
        // HermitTalk completes it later.
        if (s.HermitQuestTaken) {
            bsi->MissionObjectiveMarkAsComplete(183, true);
            // The dialogue state is only set on a live hermit, since he may already have been
            // deleted after TIMER_HERMIT_GONE.
            if (bsi->UnitIsUnitAlive(s.Hermit))
                bsi->UnitSetNPCDialogueState(s.Hermit, 3);
        }
        s.MarshBaseDestroyed = true;
        bsi->RegisterCountdownGameTimer(TIMER_BLACK_STATUE, 3.0f, NONE_ID);
    }
}

// The first NPC that matches takes the talk. The flyer's and hermit's handlers get the talk as a
// dialogue-with-NPC code, so they can tell it apart from approach or line events.
void OnTalk(BattleScriptInterface* bsi, unsigned int npc)
{
    MissionState& s = State;
    if (Is(npc, s.Hermit))
        HermitQuest(bsi, BSE_DIALOGUE_WITH_NPC, npc);
    else if (Is(npc, s.Flyer1))
        FlyerQuest(bsi, BSE_DIALOGUE_WITH_NPC, npc);
    else if (Is(npc, s.TrialSpirit))
        SpiritTalk(bsi);
    else if (IsOneOf(npc, s.Wasps))
        WaspTalk(bsi, npc);
    else if (Is(npc, s.Monk))
        MonkTrial(bsi, BSE_DIALOGUE_WITH_NPC, npc);
}

// tag is the finished dialogue line. Tag 11 only arms TIMER_FLYERS_JOIN for 3 s later, and any tag
// without a case is ignored.
void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    switch (tag) {
    case 0:
    case 9:
    case 10: HermitQuest(bsi, BSE_DIALOGUE_LINE, tag); break;
    case 1: TunnelsIntroScene(bsi, BSE_DIALOGUE_LINE, 1, NONE_ID); break;
    case 6: StonesOffered(bsi, CLAN_GREEN); break;
    case 16: StonesOffered(bsi, CLAN_RED); break;
    case 23: StonesOffered(bsi, CLAN_BLACK); break;
    case 11: bsi->RegisterCountdownGameTimer(TIMER_FLYERS_JOIN, 3.0f, NONE_ID); break;
    case 12: FlyerGreetingEnded(bsi); break;
    case 13: FlyerQuest(bsi, BSE_DIALOGUE_LINE, 13); break;
    case 14:
    case 15:
    case 19:
    case 20:
    case 22: TrialTaskTag(bsi, tag); break;
    case 7:
    case 8:
    case 17:
    case 18:
    case 24:
    case 25: TrialRewardTag(bsi, tag); break;
    default: break;
    }
}

} // namespace

// BattleEnded is set before EndGame, so that any event the host sends afterwards is dropped at the
// top of Event.
void Win(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(181, true);
    LaunchEnding(bsi);
    BattleEnded = true;
    bsi->EndGame(true, BSE_PLAYER_NEAR_WAYPOINT);
}

// Entry point with C linkage that the host calls for every registered event; a1 to a3 mean
// different things for each code, and the cases pass them on to the matching handler.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    if (BattleEnded)
        return;
    MissionState& s = State;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED: OnCountdownTimer(bsi, a1, a3); break;
    case BSE_UNIT_KILLED: OnUnitKilled(bsi, a1); break;
    case BSE_BUILDING_HEALTH_BELOW_PERCENTAGE:
        if (IsOneOf(a1, s.DarkFissures))
            FissureCycle(bsi, code, a1, a2);
        else if (IsOneOf(a1, s.KeeperHives))
            HiveFalls(bsi, a1);
        break;
    case BSE_EVERYTHING_DEAD: OnEverythingDead(bsi, a1); break;
    case BSE_UNIT_IN_LOS:
        // Only reacts when the flyer comes into player 0's view; FlyerSeen then runs 1.5 s later
        // through its timer.
        if (Is(a1, s.Flyer1) && a2 == 0)
            bsi->RegisterCountdownGameTimer(TIMER_FLYER_SEEN, 1.5f, NONE_ID);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT: ApproachHandler(bsi, a1, a2, a3); break;
    case BSE_PLAYER_NEAR_OBJECT:
        // Both hints are given only for player 0's approach.
        if (a1 == 0 && Is(a2, s.FaerieRingSW))
            bsi->AddHint(87);
        else if (a1 == 0 && Is(a2, s.TombEntrance))
            bsi->AddHint(84);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        // Finds which wasp reached its waypoint and hands over its index; the inner break only
        // leaves the loop.
        for (unsigned int i = 0; i < WASP_COUNT; ++i)
            if (Is(a1, s.Wasps[i])) {
                WaspBack(bsi, i);
                break;
            }
        break;
    case BSE_OBJECT_DESTROYED:
        if (Is(a1, s.FaerieRingVines))
            FaerieRingFreed(bsi);
        else if (IsOneOf(a1, s.TurtlePosts))
            HermitQuest(bsi, BSE_OBJECT_DESTROYED, a1);
        else if (Is(a1, s.DoctrineEnemies) || Is(a1, s.DoctrineTraining))
            DoctrineDestroyed(bsi, a1);
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        // Only context actions 51 and 52 are passed on to StoneUsed.
        if (a2 == 52 || a2 == 51)
            StoneUsed(bsi, a1, a2);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        if (a2 == 115)
            PickupItemGained(bsi);
        break;
    case BSE_TRAP_ACTIVATION:
    case BSE_TRAP_DEACTIVATE:
        if (Is(a1, s.SpikeTrap))
            MonkTrial(bsi, code, a1, a2);
        break;
    case BSE_TRAP_DISARMED:
        if (Is(a1, s.EyebeamTrap))
            MonkTrial(bsi, code, a1, a2);
        break;
    case BSE_DIALOGUE_WITH_NPC: OnTalk(bsi, a1); break;
    case BSE_DIALOGUE_LINE: OnDialogueLine(bsi, a1); break;
    case BSE_SOFT_CINEMATIC_DONE: TunnelsIntroScene(bsi, code, NONE_ID, NONE_ID); break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        // The loss path: player 0 has no units and no resources left, so the battle ends as lost.
        BattleEnded = true;
        bsi->EndGame(false, BSE_NO_EVENT);
        break;
    case BSE_SPELL_ACTIVATED_ON_UNIT:
        // Only spell 418 on the monk and spell 417 on the trial chest reach MonkTrial, with the
        // spell number passed as its value.
        if (Is(a1, s.Monk) && a2 == 418)
            MonkTrial(bsi, code, a1, 418);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        if (Is(a1, s.MonkTrialChest) && a2 == 417)
            MonkTrial(bsi, code, a1, 417);
        break;
    default: break;
    }
}
