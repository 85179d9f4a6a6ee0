// Vanguard_Op_4: the Event entry point. It routes every report of a trigger
// the mission armed to its sub-plot: by code, then by the unit, waypoint,
// timer or tag the report names. A report that matches nothing does nothing.
#include "State.h"

namespace {

// Runs when TIMER_AFTER_LOAD expires. It stops and clears the current music before setting a
// six-track playlist padded with NONE_ID, then starts the music and sets theme volume to 0.9.
void AfterLoadMusic(BattleScriptInterface* bsi)
{
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(1, 0.9f);
}

void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    // Each expired timer id maps to one step, and an id with no case does nothing. Three cases act
    // inline: two add a hint and one re-arms a timer.
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        StartOfPlay(bsi);
        break;
    case TIMER_HINT_83:
        bsi->AddHint(83);
        break;
    case TIMER_WAVE_CYCLE:
        WaveCycle(bsi);
        break;
    case TIMER_FROG_CROAK:
        FrogCroak(bsi);
        break;
    case TIMER_REMOVE_DUERGAR_BRAMBLES:
        RemoveDuergarBrambles(bsi);
        break;
    case TIMER_CAVEIN_EAST_ZOMBIE:
        CaveinEastZombie(bsi);
        break;
    case TIMER_BOG_TOAD_1:
        NextBogToad(bsi, 0);
        break;
    case TIMER_BOG_TOAD_2:
        NextBogToad(bsi, 1);
        break;
    case TIMER_CITADEL_AMBUSH:
        CitadelAmbush(bsi);
        break;
    case TIMER_AFTER_LOAD:
        AfterLoadMusic(bsi);
        break;
    case TIMER_TRIAL2_FIGHT:
        Trial2Fight(bsi);
        break;
    case TIMER_WIZARD_ARRIVES:
        WizardArrives(bsi);
        break;
    case TIMER_HYDRA_JITTER:
        HydraJitter(bsi);
        break;
    case TIMER_TRIAL3_COMPLETE:
        Trial3Complete(bsi);
        break;
    case TIMER_FALLING_PILLAR:
        FallingPillarFalls(bsi);
        break;
    case TIMER_TOWER_FLYER_2:
        TowerFlyerWakes(bsi, 1);
        break;
    case TIMER_TOWER_FLYER_3:
        TowerFlyerWakes(bsi, 2);
        break;
    case TIMER_TOWER_FLYER_4:
        TowerFlyerWakes(bsi, 3);
        break;
    case TIMER_TOWER_FLYERS_HOSTILE:
        TowerFlyersHostile(bsi);
        break;
    case TIMER_GRAVEYARD_WAR_PARTY:
        GraveyardWarParty(bsi);
        break;
    case TIMER_BLOOD_QUEEN_SOUND:
        BloodQueenSound(bsi);
        break;
    case TIMER_CHAMELEON_WAR_PARTY:
        ChameleonWarParty(bsi);
        break;
    case TIMER_SHRINE_SPIRIT:
        RaiseShrineSpirit(bsi);
        break;
    case TIMER_BRAMBLE_ROAD:
        BrambleRoad(bsi);
        break;
    case TIMER_TRIAL_SOUNDS_START:
        TrialSoundsStart(bsi);
        break;
    case TIMER_TRIAL_SOUNDS_STOP:
        TrialSoundsStop(bsi);
        break;
    case TIMER_FIRST_WAVE:
        FirstWave(bsi);
        break;
    case TIMER_CHAMELEON_REARM:
        // Re-arms the chameleon war party, so ChameleonWarParty runs when this new 120.0 countdown
        // expires, as with any other timer.
        bsi->RegisterCountdownGameTimer(TIMER_CHAMELEON_WAR_PARTY, 120.0f, NONE_ID);
        break;
    case TIMER_SHRINE_HINT:
        ShrineHint(bsi);
        break;
    case TIMER_HINT_126:
        bsi->AddHint(126);
        break;
    case TIMER_BRAMBLES_BURN:
        BramblesBurn(bsi);
        break;
    case TIMER_BRAMBLES_DONE:
        BramblesDone(bsi);
        break;
    case TIMER_ENEMY_AI:
        EnableEnemyAI(bsi);
        break;
    case TIMER_WIZARD_ANIMATION:
        WizardAnimation(bsi);
        break;
    case TIMER_BLOOD_QUEEN_CHAMBER:
        BloodQueenChamberSounds(bsi);
        break;
    case TIMER_CHAMPION_REWARD:
        ChampionReward(bsi);
        break;
    }
}

void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    // The tests run in order and the first match wins, so a unit in two groups is handled only by
    // the earlier test. The golem's kill matches and returns, so it reaches no later branch.
    if (IsTrial1Archer(unit))
        Trial1ArcherKilled(bsi);
    else if (IsOneOf(unit, g_GraveyardWarParty))
        WarPartyUnitKilled(bsi);
    else if (IsOneOf(unit, g_GraveyardSkinks))
        GraveyardStep(bsi, BSE_UNIT_KILLED, unit, 0);
    else if (Is(unit, g_ZerthGolem))
        return;
    else if (IsOneOf(unit, g_ShrinePriestesses) || IsOneOf(unit, g_ShrineStriders) || IsOneOf(unit, g_ShrineSkulks))
        ShrineGuardKilled(bsi);
    else if (IsOneOf(unit, g_LandbridgeArchers) || IsOneOf(unit, g_LandbridgeLizardmen) ||
             IsOneOf(unit, g_LandbridgeTurtles))
        LandbridgeGuardKilled(bsi);
    else if (Is(unit, g_BogToads[0]))
        BogToadKilled(bsi, 0);
    else if (Is(unit, g_BogToads[1]))
        BogToadKilled(bsi, 1);
    else if (IsTrial2Unit(unit))
        Trial2UnitKilled(bsi);
    else if (Is(unit, g_Hydra))
        HydraKilled(bsi);
    else if (IsOneOf(unit, g_DuergarGuardsA) || IsOneOf(unit, g_DuergarGuardsB))
        DuergarGuardKilled(bsi);
    else if (IsOneOf(unit, g_TowerPterodons))
        TowerFlyerKilled(bsi);
    else if (IsOneOf(unit, g_WaveUnits) || IsOneOf(unit, g_WaveEscorts))
        WaveUnitKilled(bsi);
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint,
                          unsigned int radius)
{
    // Only reports about player 0 go further, and every other report is dropped.
    if (player != 0)
        return;
    // The first match wins. The shrine entrance, hydra trigger and trapped-duergar waypoints match
    // and do nothing, which ends the chain. The radius goes only to the golem and graveyard steps.
    // Trial1Step receives the waypoint itself from four triggers, the antechamber trigger and dais
    // and the test1 trigger and pillar, so it tells them apart.
    const unsigned int w = waypoint;
    if (w == WP_LANDBRIDGE_TRIGGER)
        LandbridgeReached(bsi);
    else if (w == WP_TRAPPED_DUERGAR_REWARD)
        DuergarRewardPlaceReached(bsi);
    else if (w == Hydra_Distant_Sound)
        HydraDistantSound(bsi);
    else if (w == Hydra_Distant_Sound_Front)
        HydraDistantSoundFront(bsi);
    else if (w == WP_ANTECHAMBER_NEWT_1_TARGET)
        bsi->AddHint(128);
    else if (w == WP_ZERTH_GOLEM)
        GolemRingReached(bsi, radius);
    else if (w == WP_GRAVEYARD_TRIGGER)
        GraveyardStep(bsi, BSE_PLAYER_NEAR_WAYPOINT, w, radius);
    else if (w == WP_BLOODQUEEN_ENTRANCE)
        BloodQueenEntrance(bsi);
    else if (w == WP_DWARVEN_SHRINE_TRAP)
        ShrineTrapReached(bsi);
    else if (w == WP_DWARVEN_SHRINE_INVESTIGATED)
        ShrineInvestigated(bsi);
    else if (w == WP_DWARVEN_SHRINE_ENTRANCE)
        return;
    else if (w == WP_SPY_EAST)
        SpiesSeen(bsi, true);
    else if (w == WP_SPY_WEST)
        SpiesSeen(bsi, false);
    else if (w == WP_CAVEIN_EAST)
        CaveinEastStart(bsi);
    else if (w == WP_CAVEIN_WEST)
        CaveinWest(bsi);
    else if (w == WP_CRACKED_PILLAR)
        CrackedPillar(bsi);
    else if (w == WP_GELATINOUS_CUBE_SPAWN)
        GelatinousCube(bsi);
    else if (w == WP_FALLING_PILLAR)
        FallingPillarReached(bsi);
    else if (w == WP_BOG_TRIGGER)
        BogReached(bsi);
    else if (w == WP_CITADEL_TRIGGER_1 || w == WP_CITADEL_TRIGGER_2 || w == WP_CITADEL_TRIGGER_3)
        CitadelTriggerReached(bsi);
    else if (w == WP_ANTECHAMBER_TRIGGER || w == WP_TEST1_TRIGGER || w == WP_TEST1_PILLAR_TRIGGER)
        Trial1Step(bsi, w);
    else if (w == WP_TEST3_HYDRA_TRIGGER)
        return;
    else if (w == Hydra_Sound_Trigger)
        HydraSoundTrigger(bsi);
    else if (w == WP_SEAL_OF_LIGHT)
        MissionWon(bsi);
    else if (w == WP_TRAPPED_DUERGAR)
        return;
    else if (w == WP_DARROC_MONUMENT)
        MonumentLore(bsi);
    else if (w == WP_TOWER_TRIGGER)
        TowerReached(bsi);
    else if (w == WP_ANTECHAMBER_DAIS)
        Trial1Step(bsi, w);
    else if (w == WP_TEST2_DAIS)
        Trial2Reached(bsi);
    else if (w == WP_TEST3_TRIGGER)
        Trial3Reached(bsi);
    else if (w == WP_FORGOTTEN_SPIRITS_1)
        ForgottenSpiritAppears(bsi);
    else if (w == WP_DWARVEN_SHRINE_SKULK_LOOKAT)
        ShrineSkulksAttack(bsi);
}

void OnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int tag)
{
    // For the forgotten spirit, tag 9 means risen and 10 means gone. Any other tag on it falls to
    // the later tests. The wizard is deleted only on tag 11, and a cave-in zombie is passed on
    // whatever the tag.
    if (Is(unit, g_ForgottenSpirit) && (tag == 9 || tag == 10)) {
        if (tag == 9)
            ForgottenSpiritRisen(bsi);
        else
            ForgottenSpiritGone(bsi);
    } else if (Is(unit, g_Wizard) && tag == 11) {
        bsi->UnitDelete(g_Wizard);
    } else if (IsOneOf(unit, g_CaveinEastZombies)) {
        CaveinEastZombieRisen(bsi, unit);
    }
}

void OnUnitNearWaypoint(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    // Each step is tried for every report; one unit matches one at most.
    if (IsOneOf(unit, g_GolemFrogs))
        FrogArrived(bsi);
    // Only the leader at the reward waypoint matches. That report comes from the registration in
    // DuergarWalkToReward, with radius 30.
    if (Is(unit, g_TrappedDuergar[0]) && waypoint == WP_TRAPPED_DUERGAR_REWARD)
        DuergarAtRewardPlace(bsi);
    if (IsSunbeamVictim(unit))
        SunbeamReached(bsi, unit);
}

void OnNumUnitsNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int cookie)
{
    if (waypoint == WP_ZERTH_GOLEM)
        GolemLeft(bsi, cookie);
    else if (waypoint == Hydra_Sound_Trigger)
        HydraSoundLeft(bsi);
    // GraveyardStep runs for every report, including the golem and hydra-sound ones, so it must
    // pick out its own waypoint from what it is given.
    GraveyardStep(bsi, BSE_NUM_UNITS_NEAR_WAYPOINT, waypoint, cookie);
}

void OnObjectDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    // The vines, citadel brambles and Blood Queen gold are tested first. Anything else goes to
    // DuergarObjectDestroyed, which acts only on duergar brambles and treasure.
    if (Is(object, g_FaerieRingNwVinesDest))
        FaerieRingCinematic(bsi);
    else if (Is(object, g_FaerieRingSwVines))
        return;
    else if (Is(object, g_CitadelBrambles))
        CitadelBramblesDestroyed(bsi);
    else if (IsOneOf(object, g_BloodQueenGold))
        BloodQueenGoldTaken(bsi);
    else
        DuergarObjectDestroyed(bsi, object);
}

void OnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int npc)
{
    if (Is(npc, g_AncientMages[1]))
        MageTalk(bsi);
    else if (npc == g_ForgottenSpirit)
        ForgottenSpiritAppears(bsi); // the talk armed at setup names the spirit still to come (0)
    else if (Is(npc, g_TrappedDuergar[0]))
        DuergarLeaderTalk(bsi);
    else if (Is(npc, g_Wizard))
        WizardTalk(bsi);
    else if (Is(npc, g_TrialGuide))
        return;
    else if (Is(npc, g_ShrineSpirit))
        ShrineSpiritTalk(bsi);
}

void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    // Tags 13, 14, 15, 38 and 48 come from duergar streams 5 and 6. Tag 26 comes from the
    // forgotten spirit, 22 from the tower sorcerer and 23 from the wizard. Tags 35 and 43 come
    // from mage streams 0 and 2, and 42 from shrine streams 3 and 4. Any other tag is ignored.
    switch (tag) {
    case 13:
    case 14:
    case 15:
    case 38:
    case 48:
        DuergarTag(bsi, tag);
        break;
    case 26:
        ForgottenSpiritSpoke(bsi);
        break;
    case 22:
        TowerSorcererSpoke(bsi);
        break;
    case 23:
        WizardLineDone(bsi);
        break;
    case 35:
        ShrineTaskGiven(bsi);
        break;
    case 42:
        ShrineVaultOpened(bsi);
        break;
    case 43:
        MagesReward(bsi);
        break;
    default:
        break;
    }
}

void OnTrapActivation(BattleScriptInterface* bsi, unsigned int trap)
{
    if (Is(trap, g_FallingPillarTrap))
        FallingPillarTrap(bsi);
    else if (Is(trap, g_ShrapnelTraps[0]))
        ShrapnelTrap(bsi, 0);
    else if (Is(trap, g_ShrapnelTraps[1]))
        ShrapnelTrap(bsi, 1);
    // Runs for every trap report, after the branches above and whatever they matched, so it also
    // sees the falling-pillar and shrapnel traps.
    SpikeTrapTest(bsi, trap);
}

} // namespace

// What a1-a3 hold depends on the code. For BSE_PLAYER_NEAR_WAYPOINT they are player, waypoint and
// radius. For BSE_ANIMATION_COMPLETE they are unit and tag, and a3 is not used.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    if (g_BattleEnded)
        return; // the battle is decided; no later report changes anything
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnCountdownTimer(bsi, a1);
        break;
    case BSE_UNIT_KILLED:
        OnUnitKilled(bsi, a1);
        break;
    case BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH:
        WallsRepaired(bsi);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a1, a2, a3);
        break;
    case BSE_ANIMATION_COMPLETE:
        OnAnimationComplete(bsi, a1, a2);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        OnUnitNearWaypoint(bsi, a1, a2);
        break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        OnNumUnitsNearWaypoint(bsi, a1, a2);
        break;
    case BSE_OBJECT_DESTROYED:
        OnObjectDestroyed(bsi, a1);
        break;
    case BSE_BUILDING_DESTROYED:
        // The skink building goes to GraveyardStep with its code, like skink kills and graveyard
        // waypoint reports, so one step handles all three.
        if (Is(a1, g_GraveyardSkinkBuilding))
            GraveyardStep(bsi, BSE_BUILDING_DESTROYED, a1, 0);
        else if (Is(a1, g_LizardOutpost))
            LizardOutpostDestroyed(bsi);
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        // These are two separate tests. The lectern needs action 44, while the monument takes any
        // action. MonumentLore is also reached through its waypoint.
        if (Is(a1, g_BloodQueenLectern) && a2 == 44)
            BloodQueenLectern(bsi);
        if (Is(a1, g_Monument))
            MonumentLore(bsi);
        break;
    case BSE_TOWN_GRID_DESTROYED:
        if (Is(a1, g_LizardGrid))
            LizardGridDestroyed(bsi);
        break;
    case BSE_BUILDING_CONSTRUCTED:
        if (a1 == 30)
            BuilderReward(bsi);
        break;
    case BSE_TRAP_ACTIVATION:
        OnTrapActivation(bsi, a1);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        OnDialogueWithNPC(bsi, a1);
        break;
    case BSE_DIALOGUE_LINE:
        OnDialogueLine(bsi, a1);
        break;
    case BSE_SOFT_CINEMATIC_DONE:
        // 53 is the code that DuergarSpeech and DuergarSoftCinematic register.
        if (a1 == 53)
            DuergarSoftCinematicDone(bsi);
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        // The mission is lost only when a1 is 0, and any other value has no effect.
        if (a1 == 0)
            MissionLost(bsi);
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        // DuergarSpeech registers this view report when the script camera is off.
        if (Is(a1, g_TrappedDuergar[1]))
            DuergarSpeechSeen(bsi);
        break;
    case BSE_SPELL_ACTIVATED_ON_UNIT:
        // Only spell 321 cast on a tower sorcerer counts.
        if (IsOneOf(a1, g_TowerSorcerers) && a2 == 321)
            TowerSpellCast(bsi);
        break;
    default:
        break;
    }
}
