// Vanguard_Op_3: the Event entry point, the player-near and timer
// dispatchers, the start of play, the victory test and the defeat.
//
// One report goes to several sub-plot handlers in a fixed order, then to
// the first one whose stored ID, waypoint or tag it names. The report that
// ends the battle (a won victory test, the defeat) is still handled to the
// end of its steps, without a second end; later reports are not handled.
#include "State.h"

namespace {

// The same three type numbers pick the reward item in ArcheologistReward.
constexpr unsigned int CHAMPION_A = 138;
constexpr unsigned int CHAMPION_B = 139;
constexpr unsigned int CHAMPION_C = 140;

// Runs from TIMER_MISSION_START. The opening cinematic comes first, and its launcher also creates
// the caged captive and her guards.
void StartOfPlay(BattleScriptInterface* bsi)
{
    LaunchOpeningCinematic(bsi);

    // The champion's companions; the mission keeps no hold on them.
    for (unsigned int type : {143u, 144u, 146u}) {
        // Each companion's ID is thrown away once the unit is created.
        unsigned int companion = NONE_ID;
        bsi->UnitCreate(type, 0, companion, WP_CHAMPION, false, true);
    }

    // The champion is selected before its type is read.
    bsi->SelectChampion(0);
    const unsigned int type = bsi->PlayerGetSelectedChampionType(0);
    if (type == CHAMPION_A || type == CHAMPION_B || type == CHAMPION_C) {
        bsi->UnitCreate(type, 0, champion, WP_CHAMPION, false, true);
        // The two types not chosen. Traced: A gives {B, C}, B gives {A, C}, C gives {B, A}. Both
        // are disabled for player 0.
        const unsigned int others[2] = {
            type == CHAMPION_A ? CHAMPION_B : type == CHAMPION_B ? CHAMPION_A : CHAMPION_B,
            type == CHAMPION_A ? CHAMPION_C : type == CHAMPION_B ? CHAMPION_C : CHAMPION_A,
        };
        bsi->EnableUnitType(0, others[0], false);
        bsi->EnableUnitType(0, others[1], false);
        if (type == CHAMPION_C) // watched at the genie; the report does nothing
            bsi->RegisterUnitNearWaypoint(champion, WP_GENIE, 5);
    }

    // Objective 19 is completed by the ranger's tag-28 line; objective 21 by the boss group's
    // handler.
    bsi->MissionObjectiveEnable(8, bsi->GetPlayer(0), NONE_ID, true, false);
    bsi->MissionObjectiveEnable(19, bsi->GetPlayer(0), WP_MARRYN_CAGE, false, false);
    bsi->MissionObjectiveEnable(21, bsi->GetPlayer(0), WP_SEAL_OF_LIGHT, false, false);

    CreateWizard(bsi);

    // Both reports come back through OnPlayerNearWaypoint, to TempleEvent and PrisonEvent.
    WatchPlayerNear(bsi, 0, WP_TEMPLE_DAIS, 20);
    WatchPlayerNear(bsi, 0, WP_CAPTIVE_MARRYN, 10);

    bsi->RegisterUnitKilled(champion);
}

void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a2, unsigned int a3)
{
    // These three handlers see every timer and filter for their own; the switch then handles the
    // rest.
    PaladinEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer);
    PaladinHorseEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, a2, a3);
    MummyEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, a3);

    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        StartOfPlay(bsi);
        break;
    case TIMER_CINEMATIC_RESTORE:
        // Restores the four levels the scene saved, over 3 seconds. It is armed 1.1 s after each
        // cinematic launcher.
        bsi->CinematicRestoreSound(savedSoundLevels[0], savedSoundLevels[1], savedSoundLevels[2],
                                   savedSoundLevels[3], 3.0f);
        break;
    case TIMER_AFTER_LOAD:
        bsi->MusicStopMusic(1.0f);
        bsi->MusicClearPlaylist();
        bsi->MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
        bsi->MusicStartMusic();
        bsi->MusicSetThemeVolume(1, 0.9f);
        // Deliberate: a game saved before the defender buildings counted
        // completes the boss group here (see TribalBossGroupAfterLoad).
        TribalBossGroupAfterLoad(bsi);
        // Runs after the after-load completion, so a loaded game that already meets every goal
        // ends here.
        CheckVictory(bsi, BSE_COUNTDOWN_TIMER_EXPIRED);
        break;
    case TIMER_FREE_CAPTIVE:
        // FreeCaptive may end the battle through CheckVictory; the sound still plays, since the
        // rest of this report's steps run.
        FreeCaptive(bsi);
        bsi->SoundPlaySoundAtWaypoint(2576, WP_OPEN_CIN_MARRYN_SPAWN_2, -1.0f, 0.0f, -1.0f, false);
        break;
    case TIMER_BOULDER_HINT:
        bsi->AddHint(55);
        break;
    case TIMER_SPIRIT_GREETING:
        // MedusaSpiritEvent takes the event code last, after its two values.
        MedusaSpiritEvent(bsi, timer, a2, BSE_COUNTDOWN_TIMER_EXPIRED);
        break;
    case TIMER_ARCHWAY_SOUNDS:
        bsi->SoundPlaySoundAtWaypoint(679, WP_ARCHWAY, 0.7f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(2590, WP_ARCHWAY, -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(168, WP_ARCHWAY, -1.0f, 0.0f, -1.0f, false);
        break;
    case TIMER_RANGER_REPORT:
        // ScoutingRangerEvent checks that x is TIMER_RANGER_REPORT, so the timer goes through as
        // x.
        ScoutingRangerEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, a2);
        break;
    case TIMER_WIZARD_GREETING:
        WizardEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer);
        break;
    case TIMER_COBRA_SOUNDS_STOP:
        bsi->SoundStopSound(soundHandles[0], 20.0f);
        bsi->SoundStopSound(soundHandles[1], 20.0f);
        break;
    // Handled before the switch, or by nothing.
    case TIMER_UNUSED:
    case TIMER_BOG_1:
    case TIMER_BOG_2:
    case TIMER_BOG_3:
    case TIMER_PALADIN_CINEMATIC:
    case TIMER_HORSES_REAR:
    case TIMER_HORSES_IDLE:
    case TIMER_HORSE_WATCH_AGAIN:
    case TIMER_MUMMY_2_FEASTS:
    case TIMER_MUMMY_3_FEASTS:
    default:
        break;
    }
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint,
                          unsigned int radius)
{
    // The horse handler sees every near-waypoint report, for any player, before the checks below.
    PaladinHorseEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, player, waypoint, radius);

    if (player == 0) {
        if (waypoint == WP_ARCHEOLOGIST) {
            ArcheologistEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
            return;
        }
        if (waypoint == WP_ZOMBIE_BOG) {
            ArmBogTimers(bsi);
            return;
        }
        if (waypoint == WP_MUMMY_FEAST_SETUP) {
            SetUpMummyFeast(bsi);
            return;
        }
        if (waypoint == WP_FEASTING_MUMMY_ATTACK) {
            MummyEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, radius);
            return;
        }
        if (waypoint == WP_ELDAVRIN_SPIRIT_1) {
            MedusaSpiritEvent(bsi, 0, waypoint, BSE_PLAYER_NEAR_WAYPOINT);
            return;
        }
    }
    // Checked for any player, not only player 0.
    if (waypoint == WP_LOST_ADVENTURER) {
        AdventurerEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, player, waypoint);
        return;
    }
    // Past this point, reports from other players are dropped.
    if (player != 0)
        return;

    if (waypoint == WP_ARCHWAY) {
        // Three sounds play now, and TIMER_ARCHWAY_SOUNDS plays three more 1.1 s later.
        bsi->ObjectActivateMetaObject(archway, 15.0f);
        bsi->SoundPlaySoundAtWaypoint(356, WP_ARCHWAY, -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(678, WP_ARCHWAY, -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(1709, WP_ARCHWAY, 1.0f, 0.0f, -1.0f, false);
        ArmTimer(bsi, TIMER_ARCHWAY_SOUNDS, 1.1f);
    } else if (waypoint == WP_UMBERHULK_TRIGGER) {
        // Nothing waits there.
    } else if (waypoint == WP_TEMPLE || waypoint == WP_TEMPLE_DAIS) {
        TempleEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, waypoint);
    } else if (waypoint == WP_BRIDGE) {
        BridgeEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT);
    } else if (waypoint == WP_ELDAVRIN_SPIRIT_2) {
        SpiritAltarEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, waypoint, 0);
    } else if (waypoint == WP_CAPTIVE_MARRYN) {
        PrisonEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, waypoint, 0);
    } else if (waypoint == WP_ORATORY) {
        ArchonEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0);
    } else if (waypoint == WP_BRIDGE_REVEAL_TRIGGER1 || waypoint == WP_BRIDGE_REVEAL_TRIGGER2) {
        // Either trigger reveals the bridge at radius 10, on every report.
        bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_BRIDGE_REVEAL, 10);
    } else if (waypoint == WP_SCOUTING_RANGER_TARGET) {
        ScoutingRangerEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    }
}

void OnUnitKilled(BattleScriptInterface* bsi, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // Mummy and thrall handlers see every death; after them, at most one branch below runs.
    MummyEvent(bsi, BSE_UNIT_KILLED, a1, a3);
    ThrallEvent(bsi, BSE_UNIT_KILLED, a1, a2);
    if (a1 == tribalBoss) {
        TribalBossGroupEvent(bsi, BSE_UNIT_KILLED, a1);
    } else if (a1 == medusa) {
        MedusaSpiritEvent(bsi, a1, a2, BSE_UNIT_KILLED);
    } else if (a1 == cageGuards[0] || a1 == cageGuards[1]) {
        // Their deaths change nothing.
    } else if (a1 == lostAdventurer || a1 == adventurerGuards[0] || a1 == adventurerGuards[1]) {
        AdventurerEvent(bsi, BSE_UNIT_KILLED, a1, a2);
    } else if (a1 == champion) {
        // Watch for the champion's return: one unit of its type again.
        bsi->RegisterNumUnitsOnSide(0, 1, 0, BSE_OPERATOR_EQUAL, static_cast<int>(bsi->GetChampionType(0)));
    }
}

void OnDialogueWithNpc(BattleScriptInterface* bsi, unsigned int a1, unsigned int a2)
{
    // Both see every NPC talk; AdventurerEvent returns unless the NPC is her.
    ThrallEvent(bsi, BSE_DIALOGUE_WITH_NPC, a1, a2);
    AdventurerEvent(bsi, BSE_DIALOGUE_WITH_NPC, a1, a2);
    if (a1 == wizard) {
        // Before the wizard reaches the bridge, stream 1 plays and he is re-registered; after
        // that, BridgeEvent answers.
        if (!wizardAtBridge) {
            StartStream(bsi, 1);
            bsi->RegisterDialogueWithNPC(wizard);
        } else {
            BridgeEvent(bsi, BSE_DIALOGUE_WITH_NPC);
        }
    } else if (a1 == archeologist) {
        ArcheologistEvent(bsi, BSE_DIALOGUE_WITH_NPC, 0, 0);
    }
}

void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag, unsigned int a2)
{
    // These four see every tag and filter for their own; the switch routes tags 6, 11, 47, 7, 9
    // and 28.
    PaladinEvent(bsi, BSE_DIALOGUE_LINE, tag);
    ArcheologistEvent(bsi, BSE_DIALOGUE_LINE, tag, a2);
    ThrallEvent(bsi, BSE_DIALOGUE_LINE, tag, a2);
    WizardEvent(bsi, BSE_DIALOGUE_LINE, tag);
    switch (tag) {
    case 6:
    case 11:
    case 47:
        AdventurerEvent(bsi, BSE_DIALOGUE_LINE, tag, a2);
        break;
    case 7:
        MedusaSpiritEvent(bsi, 7, a2, BSE_DIALOGUE_LINE);
        break;
    case 9:
        SpiritAltarEvent(bsi, BSE_DIALOGUE_LINE, a2, 9);
        break;
    case 28:
        ScoutingRangerEvent(bsi, BSE_DIALOGUE_LINE, 28, a2);
        break;
    default:
        break;
    }
}

void OnUnitInViewOfCamera(BattleScriptInterface* bsi, unsigned int unit, unsigned int tag)
{
    // The ranger handler gets every camera report and ignores any unit but the ranger.
    ScoutingRangerEvent(bsi, BSE_UNIT_IN_VIEW_OF_CAMERA, unit, tag);
    // A wizard report tagged 19 falls through to the switch and reaches WizardBridgeTalk.
    if (unit == wizard && tag != 19) {
        WizardEvent(bsi, BSE_UNIT_IN_VIEW_OF_CAMERA, unit);
        return;
    }
    switch (tag) {
    case 16:
    case 17:
        AdventurerEvent(bsi, BSE_UNIT_IN_VIEW_OF_CAMERA, unit, tag);
        break;
    case 18:
        ArcheologistGreet(bsi);
        break;
    case 19:
        WizardBridgeTalk(bsi);
        break;
    case 20:
        MedusaSpiritEvent(bsi, unit, 20, BSE_UNIT_IN_VIEW_OF_CAMERA);
        break;
    case 21:
        StartSpiritAltarTalk(bsi);
        break;
    default:
        break;
    }
}

} // namespace

bool CheckVictory(BattleScriptInterface* bsi, unsigned int code)
{
    // Called from several handlers, sometimes more than once for the same state; this check keeps
    // it to one end.
    if (battleEnded)
        return true; // the battle is decided: it ends once
    // All five goals are needed; any one missing returns false without side effects.
    if (!captiveFreed || !medusaKilled || !lizardForcesDone || !tribalDefendersDone || !tribalBossGroupDone)
        return false;

    // The ending cinematic starts before the bonuses are scored and before EndGame.
    LaunchEndingCinematic(bsi);

    // Bonus: no enemy or ally of the enemy left near the two places.
    unsigned int total = 0;
    const unsigned int players[2] = {5, 2};
    for (unsigned int player : players) {
        for (unsigned int waypoint : {WP_BRIDGE_REVEAL_TRIGGER2, WP_MEDUSA_CIN_SPIRIT_2_TARGET}) {
            unsigned int count = 0;
            bsi->UnitGetNumUnitsNearWaypoint(player, waypoint, 1000.0f, count);
            total += count;
        }
    }
    if (total == 0) {
        bsi->MissionObjectiveEnable(77, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(77, false);
    }
    // Bonus: the medusa was never struck by the spell.
    if (!medusaSpellCast) {
        bsi->MissionObjectiveEnable(151, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(151, false);
    }
    bsi->EndGame(true, static_cast<BSEvent>(code));
    // Set after EndGame; from then on Event drops every report.
    battleEnded = true;
    return true;
}

// C linkage keeps the name unmangled. The meaning of a1 to a3 depends on the code, so each case
// passes them on in the order its handler expects.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    if (battleEnded)
        return;

    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnCountdownTimer(bsi, a1, a2, a3);
        break;
    case BSE_UNIT_KILLED:
        OnUnitKilled(bsi, a1, a2, a3);
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        AdventurerEvent(bsi, code, a1, a2);
        MummyEvent(bsi, code, a1, a3);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a1, a2, a3);
        break;
    case BSE_ANIMATION_COMPLETE:
        // The horse and altar handlers see every finished animation, and SpiritAltarEvent gets a2
        // before a1. The reserved unit stops there.
        PaladinHorseEvent(bsi, code, a1, a2, a3);
        SpiritAltarEvent(bsi, code, a2, a1);
        if (a1 == reservedUnit)
            break;
        if (a1 == wizard)
            BridgeEvent(bsi, code);
        else if (a1 == bogZombies[0] || a1 == bogZombies[1] || a1 == bogZombies[2])
            bsi->UnitAttackPlayerUnit(a1, 0, false);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        ThrallEvent(bsi, code, a1, a2);
        if (a1 == lostAdventurer)
            AdventurerEvent(bsi, code, a1, a2);
        else if (a1 == champion && a2 == WP_GENIE)
            break; // the champion at the genie: nothing
        else if (a1 == spirit && a2 == WP_ELDAVRIN_SPIRIT_2)
            SpiritAltarEvent(bsi, code, a2, a1);
        break;
    case BSE_NUM_UNITS_ON_SIDE:
        // The champion is back: watch its death again.
        if (a2 == 0) {
            champion = bsi->UnitGetFirstUnitOfType(0, bsi->GetChampionType(0));
            bsi->RegisterUnitKilled(champion);
        }
        break;
    case BSE_BUILDING_DESTROYED:
        LizardForcesEvent(bsi, code, a1);
        // LizardForcesEvent counts defenders 0 and 1; defenders 2 and 5 belong to the boss group.
        if (a1 == tribalDefender2 || a1 == tribalDefender5)
            TribalBossGroupEvent(bsi, code, a1);
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        PaladinEvent(bsi, code, a1);
        if (a1 == prison)
            break;
        if (a1 == winch)
            BridgeEvent(bsi, code);
        break;
    case BSE_TOWN_GRID_DESTROYED:
        if (a1 == lizardBaseGrid)
            bsi->MissionObjectiveMarkAsComplete(23, true);
        else if (a1 == lizardExpansionGrid)
            bsi->MissionObjectiveMarkAsComplete(24, true);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        ThrallEvent(bsi, code, a1, a2);
        // Item 29 goes to the medusa spirit and item 43 to the adventurer; the thrall handler sees
        // every pickup.
        if (a2 == 29)
            MedusaSpiritEvent(bsi, a1, 29, code);
        else if (a2 == 43)
            AdventurerEvent(bsi, code, a1, 43);
        break;
    case BSE_PLAYER_LOST_PICKUP_ITEM:
        AdventurerEvent(bsi, code, a1, a2);
        break;
    case BSE_TRAP_ACTIVATION:
        if (a1 == boulderTrap)
            BoulderTrapEvent(bsi, code);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        OnDialogueWithNpc(bsi, a1, a2);
        break;
    case BSE_DIALOGUE_LINE:
        OnDialogueLine(bsi, a1, a2);
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        // Defeat: waits 3 s of game time, then ends the battle as lost. battleEnded stops all
        // further reports.
        bsi->WaitGameTime(3.0f);
        bsi->EndGame(false, BSE_NO_EVENT);
        battleEnded = true;
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        OnUnitInViewOfCamera(bsi, a1, a2);
        break;
    case BSE_SPELL_ACTIVATED_ON_UNIT:
        // Either unit counts as the medusa being struck, which withholds bonus 151.
        if (a1 == medusa || a1 == spellWatchUnit)
            medusaSpellCast = true;
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        PrisonEvent(bsi, code, a1, a2);
        // The prison handler sees every spell on an object; the archon handler sees all but
        // spellExcludedObject.
        if (a1 != spellExcludedObject)
            ArchonEvent(bsi, code, a1);
        break;
    case BSE_UNIT_SPAWN_ELIMINATED:
        LizardForcesEvent(bsi, code, a1);
        // The cobra spawn's elimination goes to both the lizard check and the spirit handler.
        if (a1 == cobraSpawn)
            MedusaSpiritEvent(bsi, a1, a2, code);
        break;
    case BSE_UNIT_SPAWN_TRIGGERED:
        if (a1 == cobraSpawn)
            MedusaSpiritEvent(bsi, a1, a2, code);
        break;
    default:
        // Codes 47 and 48, the key events and anything else: nothing.
        break;
    }
}
