// Vanguard_Op_5: the Event entry point, the countdown timers, and the small
// handlers that belong to no sub-plot.
#include "State.h"

namespace {

// Runs when TIMER_MISSION_START expires. It starts the opening, places the chosen champion, arms
// the watches that follow it and the defeat condition, and schedules the objectives one second
// later.
void StartOfPlay(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    LaunchOpening(bsi);

    bsi->SelectChampion(PLAYER_LOCAL);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(PLAYER_LOCAL);
    // Only champion types 137 to 140 are created here. For any other type ChampionUnit keeps its
    // earlier value, and the registrations below use that value.
    if (type >= 137 && type <= 140) {
        bsi->UnitCreate(type, PLAYER_LOCAL, s.ChampionUnit, W(WP_CHAMPION), false, true);
        bsi->GameCameraMoveToWaypoint(W(WP_CHAMPION));
    }
    // These two watches feed OnUnitKilled and OnUnitNearWaypoint; OnNumUnitsOnSide arms them again
    // for each new champion.
    bsi->RegisterUnitKilled(s.ChampionUnit);
    bsi->RegisterUnitNearWaypoint(s.ChampionUnit, W(WP_SEER_ROADBLOCK), 6);
    // When this fires, Event sets g_BattleEnded and ends the game as lost.
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(PLAYER_LOCAL);
    bsi->RegisterCountdownGameTimer(TIMER_OBJECTIVES, 1.0f, NONE_ID);

    // The groups the difficulty tables switched off come back by level; a
    // level the tables do not name switched none off.
    switch (s.Difficulty) {
    case DIFFICULTY_EASY:
    case DIFFICULTY_NORMAL:
        bsi->UnitSpawnEnable(Name("Bloodroot_Guards_Easy"), true);
        break;
    case DIFFICULTY_HARD:
        bsi->UnitSpawnEnable(Name("Bloodroot_Guards_Easy"), true);
        bsi->UnitSpawnEnable(Name("Bloodroot_Guards_Hard"), true);
        break;
    default:
        break;
    }
}

// Pops the objectives screen at most once. ObjectivesScreenPending is -1 when no screen is waiting
// and is set back to -1 after popping, so a repeat expiry does nothing.
void AfterCinematic(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.ObjectivesScreenPending != -1) {
        bsi->PopObjectivesScreen();
        s.ObjectivesScreenPending = -1;
    }
    // Levels kept before this copy of the plug-in was loaded are not in the
    // saved block: giving back what the record holds then would silence the
    // game.
    g_KeptSound.Restore(bsi);
}

void MusicAfterLoad(BattleScriptInterface* bsi)
{
    // Stops with a one-second fade and empties the list before the new playlist is set and
    // started.
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

// Objective 52 is enabled with true, 53 and 54 with false. Objective 54 is tied to the first
// shaman's waypoint and marked complete when BSE_ALL_UNITS_DEAD arrives.
void Objectives(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(52, bsi->GetPlayer(0), NONE_ID, true, false);
    bsi->MissionObjectiveEnable(53, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveEnable(54, bsi->GetPlayer(0), W(WP_GUARD_SHAMAN_1), false, false);
}

// Second half of the champion's return. OnUnitKilled asked for a count of the champion type with
// that type as user value, and Event passes it here as userValue. If the selected type still
// matches, the first unit of that type becomes ChampionUnit and the kill and roadblock watches are
// armed on it, so each new champion restarts the cycle.
void OnNumUnitsOnSide(BattleScriptInterface* bsi, unsigned int userValue)
{
    Op5State& s = g_Op5State;
    const unsigned int type = bsi->PlayerGetSelectedChampionType(PLAYER_LOCAL);
    if (userValue != type)
        return;
    s.ChampionUnit = bsi->UnitGetFirstUnitOfType(PLAYER_LOCAL, type);
    bsi->RegisterUnitKilled(s.ChampionUnit);
    bsi->RegisterUnitNearWaypoint(s.ChampionUnit, W(WP_SEER_ROADBLOCK), 6);
}

// Only players 1 and 2, the computer players given techniques in SetupSpawnsAndTechniques, have
// fighting switched on by combat.
void OnPlayerUnitInCombat(BattleScriptInterface* bsi, unsigned int player)
{
    if (player == 1 || player == 2)
        bsi->EnableAIFighting(player, true);
}

void OnUnitNearWaypoint(BattleScriptInterface* bsi, unsigned int unit)
{
    // The champion at the seer's roadblock: asked about, nothing follows.
    if (Names(unit, g_Op5State.ChampionUnit))
        bsi->PlayerGetSelectedChampionType(PLAYER_LOCAL);
}

// The champion is handled first. Other kills go down the sub-plot chain, where the first handler
// that returns true ends it, and the summoner's handler takes whatever none claimed.
void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    Op5State& s = g_Op5State;
    if (Names(unit, s.ChampionUnit)) {
        const unsigned int type = bsi->PlayerGetSelectedChampionType(PLAYER_LOCAL);
        // Watches for exactly one unit of the champion type on the local side. The type doubles as
        // the user value that OnNumUnitsOnSide checks.
        bsi->RegisterNumUnitsOnSide(PLAYER_LOCAL, 1, type, BSE_OPERATOR_EQUAL, static_cast<int>(type));
        return;
    }
    if (BrainOnUnitKilled(bsi, unit) || ChamberOnUnitKilled(bsi, unit) || TribesOnUnitKilled(bsi, unit) ||
        GongOnUnitKilled(bsi, unit))
        return;
    SummonerOnUnitKilled(bsi, unit);
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint,
                          unsigned int radius)
{
    // The gate-spirit and shrine plots see every player's arrival, before the filter on the local
    // player below.
    GateSpiritPlot(BSE_PLAYER_NEAR_WAYPOINT, player, waypoint, bsi);
    ShrinePlot(BSE_PLAYER_NEAR_WAYPOINT, player, waypoint, bsi);
    if (player != PLAYER_LOCAL)
        return;
    // Same first-true-wins chain as for kills. The illusionist waypoint is tested only when no
    // sub-plot claimed the event.
    if (BrainOnPlayerNearWaypoint(bsi, waypoint, radius) || ChamberOnPlayerNearWaypoint(bsi, waypoint) ||
        TribesOnPlayerNearWaypoint(bsi, waypoint))
        return;
    if (waypoint == W(WP_ELDER_BRAIN_ILLUSIONIST))
        SummonerFirstContact(bsi);
}

// The gate-spirit and shrine plots see every animation. The brain sees only those the chamber did
// not claim and that are not from the gate spirit or the shrine wizard.
void OnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int animation)
{
    GateSpiritPlot(BSE_ANIMATION_COMPLETE, unit, animation, bsi);
    ShrinePlot(BSE_ANIMATION_COMPLETE, unit, animation, bsi);
    if (ChamberOnAnimationComplete(bsi, unit))
        return;
    // The gate spirit and the shrine wizard belong to their sub-plots.
    if (Names(unit, g_Op5State.GateSpirit) || Names(unit, g_Op5State.ShrineWizard))
        return;
    BrainOnAnimationComplete(bsi, unit, animation);
}

void OnObjectContextAction(BattleScriptInterface* bsi, unsigned int object, unsigned int action)
{
    Op5State& s = g_Op5State;
    // Action 46 on the plaque and 47 on the gong are taken here. Any other pairing, including the
    // wrong action on either object, goes to the lab.
    if (Names(object, s.GatePlaque) && action == 46) {
        GateSpiritPlot(BSE_OBJECT_CONTEXT_ACTION, object, 46, bsi);
        return;
    }
    if (Names(object, s.GongObject) && action == 47) {
        StrikeGong(bsi);
        return;
    }
    LabOnContextAction(bsi, object, action);
}

void OnTownGridDestroyed(BattleScriptInterface* bsi, unsigned int grid)
{
    // No short-circuit here: both the brain and the tribes see every destroyed grid.
    BrainOnTownGridDestroyed(bsi, grid);
    TribesOnTownGridDestroyed(bsi, grid);
}

void OnPickupItem(BattleScriptInterface* bsi, unsigned int item)
{
    GateSpiritPlot(BSE_PLAYER_GAINED_PICKUP_ITEM, item, 0, bsi);
    TribesOnPickupItem(bsi, item);
}

void OnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int unit)
{
    ShrinePlot(BSE_DIALOGUE_WITH_NPC, unit, 0, bsi);
    if (ChamberOnDialogueWithNPC(bsi, unit))
        return;
    TribesOnDialogueWithNPC(bsi, unit);
}

// The shrine plot sees every tag. Tag 24 goes to the gate spirit alone; tag 23 reaches it only if
// none of the four sub-plots claims it first.
void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    ShrinePlot(BSE_DIALOGUE_LINE, tag, 0, bsi);
    if (tag == 24) {
        GateSpiritPlot(BSE_DIALOGUE_LINE, 24, 0, bsi);
        return;
    }
    if (ChamberOnDialogueLine(bsi, tag) || TribesOnDialogueLine(bsi, tag) || LabOnDialogueLine(bsi, tag) ||
        GongOnDialogueLine(bsi, tag))
        return;
    if (tag == 23)
        GateSpiritPlot(BSE_DIALOGUE_LINE, 23, 0, bsi);
}

} // namespace

// GateSpiritPlot sees every expiry before the switch, which is why TIMER_GATE_OPENS needs no case
// body. userValue is the value given when the timer was registered, for example the unit for
// TIMER_UNIT_ANIMATION.
void OnTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int userValue)
{
    GateSpiritPlot(BSE_COUNTDOWN_TIMER_EXPIRED, timer, userValue, bsi);
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        StartOfPlay(bsi);
        break;
    case TIMER_AFTER_CINEMATIC:
        AfterCinematic(bsi);
        break;
    case TIMER_AFTER_LOAD:
        MusicAfterLoad(bsi);
        break;
    case TIMER_INCOME:
        // Each pass gives players 1 and 2 100 of each resource and re-arms the timer, so income
        // repeats every 150 seconds.
        for (unsigned int player : {1u, 2u}) {
            bsi->ResourceAddZerths(player, 100.0f);
            bsi->ResourceAddSecondaryResource(player, 100.0f);
        }
        bsi->RegisterCountdownGameTimer(TIMER_INCOME, 150.0f, NONE_ID);
        break;
    case TIMER_BRAIN_DAZE:
        BrainDaze(bsi);
        break;
    case TIMER_PASSWORD_GATE_WATCH:
        ReopenPasswordGateWatch(bsi);
        break;
    case TIMER_UNIT_ANIMATION:
        bsi->UnitPlayAnimationOnce(userValue, 43, NONE_ID);
        break;
    case TIMER_GREEN_TRIBE_WATCH:
        // Once GreenTribeDead is set, the watch on the Greenbloods is no longer re-armed.
        if (!g_Op5State.GreenTribeDead)
            bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_GREENBLOODS), 10);
        break;
    case TIMER_PHANTASM_SOUND:
    case TIMER_PHANTASM_SOUND_AGAIN:
        bsi->SoundPlaySoundAtWaypoint(1146, W(WP_OPEN_CIN_PHANTASM_1), 0.7f, 0.0f, -1.0f, false);
        break;
    case TIMER_OBJECTIVES:
        Objectives(bsi);
        break;
    case TIMER_GATE_OPENS:
        break; // GateSpiritPlot has seen it
    case TIMER_MINION:
        CreateMinion(bsi, userValue);
        break;
    case TIMER_GONG_STRUCK:
        GongStruck(bsi);
        break;
    case TIMER_WARRIORS_TURN:
        WarriorsTurn(bsi);
        break;
    case TIMER_LESSER_WARRIOR_2:
    case TIMER_LESSER_WARRIOR_3:
    case TIMER_LESSER_WARRIOR_4:
    case TIMER_LESSER_WARRIOR_1:
        // One handler serves all four timers; the timer id tells CreateLesserWarrior which warrior
        // to make.
        CreateLesserWarrior(bsi, timer);
        break;
    case TIMER_SPIRIT_CALLS:
        SpiritCalls(bsi);
        break;
    case TIMER_BRAIN_TAKE_OVER:
        BrainTakeOver(bsi);
        break;
    case TIMER_BRAIN_GIVES_BACK:
        BrainGivesBack(bsi);
        break;
    case TIMER_AI_MANAGER:
        bsi->EnableAIManager(true);
        break;
    case TIMER_SEAL_OPEN:
        OpenSealApproach(bsi);
        break;
    }
}

// Entry point called for each battle event. The meaning of a1 to a3 depends on the code, and each
// case passes on only what its handler uses, such as the user value in a3 for timers.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    if (g_BattleEnded)
        return; // the battle is decided; nothing changes it any more
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnTimer(bsi, a1, a3);
        break;
    case BSE_UNIT_KILLED:
        OnUnitKilled(bsi, a1);
        break;
    case BSE_ALL_UNITS_DEAD:
        bsi->MissionObjectiveMarkAsComplete(54, true);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a1, a2, a3);
        break;
    case BSE_ANIMATION_COMPLETE:
        OnAnimationComplete(bsi, a1, a2);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        OnUnitNearWaypoint(bsi, a1);
        break;
    case BSE_NUM_UNITS_ON_SIDE:
        OnNumUnitsOnSide(bsi, a2);
        break;
    case BSE_OBJECT_DESTROYED:
        BrainOnObjectDestroyed(bsi, a1);
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        OnObjectContextAction(bsi, a1, a2);
        break;
    case BSE_TOWN_GRID_DESTROYED:
        OnTownGridDestroyed(bsi, a1);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        OnPickupItem(bsi, a2);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        OnDialogueWithNPC(bsi, a1);
        break;
    case BSE_DIALOGUE_LINE:
        OnDialogueLine(bsi, a1);
        break;
    case BSE_ANY_PLAYER_UNIT_IN_COMBAT:
        OnPlayerUnitInCombat(bsi, a1);
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        // Set before EndGame, so any event arriving afterwards is dropped by the check at the top.
        g_BattleEnded = true;
        bsi->EndGame(false, BSE_NO_EVENT);
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        OnUnitInViewOfCamera(bsi, a1);
        break;
    case BSE_UNIT_NEAR_PLAYER_UNIT:
        OnUnitNearPlayerUnit(bsi, a1, a2);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        ShrinePlot(BSE_SPELL_ACTIVATED_ON_OBJECT, a1, a2, bsi);
        break;
    default:
        break;
    }
}
