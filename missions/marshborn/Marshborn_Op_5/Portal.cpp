// Marshborn_Op_5: the besieged portal, its allies and waves, the summoner
// and its minions, and the captives.
#include "FirstCampaignHelpers.h"
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Converts a hit count into the portal's health percent, 30 points per hit: 0 hits gives 100, 1
// gives 70, 2 gives 40 and 3 gives 10.
float PortalHealthAfter(unsigned int hits)
{
    return 100.0f - 30.0f * static_cast<float>(hits);
}

// Turns neutrality between players 0 and 3 on or off in both directions at once, so neither side
// is left neutral while the other is not.
void SetNeutral(BattleScriptInterface* bsi, bool on)
{
    if (on) {
        bsi->SetPlayerNeutralOn(0, 3);
        bsi->SetPlayerNeutralOn(3, 0);
    } else {
        bsi->SetPlayerNeutralOff(0, 3);
        bsi->SetPlayerNeutralOff(3, 0);
    }
}

// Runs on a player-near event for any waypoint other than WP_PORTAL_UNITS_NEAR. It puts the
// player-3 foe at the portal and the two player-2 allies near it, sends the allies against player
// 3, and then arms the trigger that starts the fight.
void PlacePortalAllies(BattleScriptInterface* bsi)
{
    bsi->UnitCreateAtExactWaypointLocation(59, 3, S.PortalFoeUnit, WP_MIND_FLAYER_1, false, true);
    // Override takes the easy, normal and hard triple; this one matches the type-59 row used for
    // the portal's own enemies and waves.
    Override(bsi, S.PortalFoeUnit, 176, 433, 177);
    bsi->RegisterUnitKilled(S.PortalFoeUnit);

    bsi->UnitCreateAtExactWaypointLocation(101, 2, S.AllyLeaderUnit, WP_YUAN_TI_1, false, true);
    Override(bsi, S.AllyLeaderUnit, 436, 437, 438);
    bsi->UnitSetGoldValue(S.AllyLeaderUnit, 0.0f);
    bsi->RegisterUnitKilled(S.AllyLeaderUnit);
    bsi->UnitAttackPlayerUnit(S.AllyLeaderUnit, 3, false);
    // The leader is watched both for death and for falling below 20 percent health; those events
    // are handled outside this file.
    bsi->RegisterUnitHealthBelowPercentage(S.AllyLeaderUnit, 20.0f);
    BuildAllyStreams(bsi);

    bsi->UnitCreateAtExactWaypointLocation(101, 2, S.AllyUnit, WP_YUAN_TI_2, false, true);
    Override(bsi, S.AllyUnit, 436, 437, 438);
    bsi->UnitSetGoldValue(S.AllyUnit, 0.0f);
    bsi->RegisterUnitKilled(S.AllyUnit);
    bsi->UnitAttackPlayerUnit(S.AllyUnit, 3, false);

    // When this 35-radius trigger fires for WP_PORTAL_UNITS_NEAR, PortalModule routes it to
    // StartPortalFight. PlayerLeft registers it again, so the fight can be restarted.
    bsi->RegisterPlayerNearWaypoint(0, WP_PORTAL_UNITS_NEAR, 35);
}

// Clears the area after each portal hit. A growing knockback ring from the knockback waypoint and
// a daze within 15 of the same waypoint share one radius, so both effects cover the same ground.
void PortalKnockback(BattleScriptInterface* bsi)
{
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    // The knockback call needs a position rather than a waypoint, so the waypoint is read into a
    // vector first.
    bsi->GetWaypoint(WP_PORTAL_KNOCKBACK_SOURCE, layer, position.x, position.y, position.z);
    unsigned int effect = 0;
    bsi->EffectPlayWayPoint(1469, WP_PORTAL_KNOCKBACK_SOURCE, 0, effect);
    bsi->SoundPlaySound(2093, 1.0f, 0.0f, -1.0f, false);
    bsi->GrowingMagicRadiusCreateKnockbackUnits(3, position, layer, 15.0f, 0.5f, 20.0f, 20.0f, false);
    bsi->UnitDazeAllUnitsInRadius(0, WP_PORTAL_KNOCKBACK_SOURCE, 15.0f, 4.0f);
    bsi->GameCameraJitterFull(1.0f, 1.0f);
}

// Does the same as PortalKnockback, centred on the summoner with radius 10. It runs 4 seconds
// after the last minion falls, so the summoner may already be dead by then.
void SummonerKnockback(BattleScriptInterface* bsi)
{
    if (!Alive(bsi, S.SummonerUnit))
        return;
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(S.SummonerUnit, layer, position);
    bsi->UnitPlayAnimationOnce(S.SummonerUnit, 11, NONE_ID);
    bsi->GrowingMagicRadiusCreateKnockbackUnits(3, position, layer, 10.0f, 0.5f, 20.0f, 20.0f, false);
    bsi->UnitDazeAllUnitsInRadiusOfPosition(0, position, layer, 10.0f, 4.0f);
}

// Opens or reopens the encounter. It places three player-2 allies and three player-3 enemies,
// locks the portal, starts its sounds, and asks for an event when player 3 has no units left.
void StartPortalFight(BattleScriptInterface* bsi)
{
    // PlayerLeft sets this flag so that its mass kill is ignored. Clearing it here lets summoner
    // and minion deaths count again.
    S.PortalEncounterReset = 0;
    const unsigned int spots[3] = {WP_YUAN_TI_8, WP_YAUN_TI_9, WP_YUAN_TI_10};
    for (unsigned int i = 0; i < 3; ++i) {
        unsigned int& ally = S.PortalAllyUnits[i];
        bsi->UnitCreateAtExactWaypointLocation(101, 2, ally, spots[i], false, true);
        bsi->RegisterUnitInAnimationState(ally, 33, 22);
        bsi->UnitSetGoldValue(ally, 0.0f);
    }
    struct Enemy {
        unsigned int type, waypoint, easy, normal, hard;
    };
    const Enemy enemies[3] = {{59, WP_PORTAL_ILLITHID_1, 176, 433, 177},
                              {58, WP_PORTAL_ILLITHID_2, 172, 431, 173},
                              {62, WP_PORTAL_ILLITHID_3, 174, 432, 175}};
    for (const Enemy& e : enemies) {
        unsigned int unit = 0;
        bsi->UnitCreate(e.type, 3, unit, e.waypoint, false, true);
        Override(bsi, unit, e.easy, e.normal, e.hard);
    }
    S.PortalWaveFresh = 1;
    // A portal hit before the player left keeps its health on re-entry: with one earlier hit the
    // portal comes back at 70 rather than 100.
    bsi->ObjectSetHealthPercent(S.PortalObject, S.PortalDamaged ? PortalHealthAfter(S.PortalHits) : 100.0f);
    bsi->ObjectPlayAnimation(S.PortalObject, 0, NONE_ID, false);
    bsi->ObjectSetIsAttackable(S.PortalObject, false);
    bsi->ObjectSetInvincible(S.PortalObject, true);
    for (unsigned int sound : {1111u, 2530u, 331u})
        bsi->SoundPlaySoundAtWaypoint(sound, WP_ILLITHID_SPAWN, -1.0f, 0.0f, -1.0f, false);
    // These two handles are kept in the state so PortalDestroyed can fade out the same looping
    // sounds later.
    S.PortalSounds[0] = bsi->SoundPlaySoundAtWaypoint(606, WP_ILLITHID_SPAWN, 0.6f, 1.0f, -1.0f, false);
    S.PortalSounds[1] = bsi->SoundPlaySoundAtWaypoint(552, WP_ILLITHID_SPAWN, 0.8f, 1.0f, -1.0f, false);
    bsi->RegisterAllUnitsDead(3);
}

// Runs when player 3 has no units left. If no player-0 unit is within 40 of the fight waypoint,
// the player has gone, so nothing advances.
void PlayerThreeWiped(BattleScriptInterface* bsi)
{
    unsigned int count = 0;
    bsi->UnitGetNumUnitsNearWaypoint(0, WP_PORTAL_UNITS_NEAR, 40.0f, count);
    if (count == 0)
        return;
    // WaveFresh is set only by StartPortalFight. A wipe of the opening enemies after a reset, once
    // the portal has been hit, skips straight to the next wave instead of asking for the same hit
    // again.
    if (S.PortalWaveFresh && S.PortalDamaged) {
        PortalKnockback(bsi);
        SetNeutral(bsi, true);
        Arm(bsi, TIMER_PORTAL_NEXT_WAVE, PortalWaveDelay);
    } else {
        bsi->ObjectFlash(S.PortalObject, 1.0f, L_COLOR_WHITE, 2, 1.0f);
        bsi->ObjectSetInvincible(S.PortalObject, false);
        bsi->ObjectSetIsAttackable(S.PortalObject, true);
        bsi->ObjectPlayAnimation(S.PortalObject, 19, NONE_ID, false);
        // Registers a threshold at the next step, for example 40 when one hit is counted. The flag
        // stops a second registration while one is still pending; PortalHit clears it.
        if (!S.PortalThresholdArmed) {
            bsi->RegisterObjectHealthBelowPercentage(S.PortalObject, PortalHealthAfter(S.PortalHits + 1));
            S.PortalThresholdArmed = 1;
        }
    }
    S.PortalWaveFresh = 0;
}

// Handles the portal dropping below its threshold. It counts the hit, pins the health to the exact
// step, locks the portal again and schedules the next wave after PortalWaveDelay, with both sides
// neutral in the meantime.
void PortalHit(BattleScriptInterface* bsi)
{
    S.PortalDamaged = 1;
    // PortalHits drives both the health steps and the choice between a wave and the summoner in
    // PortalTimer.
    ++S.PortalHits;
    S.PortalThresholdArmed = 0;
    bsi->ObjectSetIsAttackable(S.PortalObject, false);
    bsi->ObjectPlayAnimation(S.PortalObject, 0, NONE_ID, false);
    bsi->ObjectSetInvincible(S.PortalObject, true);
    // Setting the health here snaps it to the step: damage that overshoots the threshold is
    // discarded, so the third hit always leaves exactly 10.
    bsi->ObjectSetHealthPercent(S.PortalObject, PortalHealthAfter(S.PortalHits));
    PortalKnockback(bsi);
    SetNeutral(bsi, true);
    Arm(bsi, TIMER_PORTAL_NEXT_WAVE, PortalWaveDelay);
}

// Spawns six player-3 units at the spawn waypoint. Each picks one of three kinds and one of two
// guard waypoints at random from MissionRandom.
void PortalWave(BattleScriptInterface* bsi)
{
    struct Kind {
        unsigned int type, easy, normal, hard;
    };
    static const Kind kinds[3] = {{59, 176, 433, 177}, {58, 172, 431, 173}, {62, 174, 432, 175}};
    for (int n = 0; n < 6; ++n) {
        // Range(1, 3) minus one is used as a zero-based index into kinds.
        const Kind& k = kinds[MissionRandom.Range(1, 3) - 1];
        unsigned int unit = 0;
        bsi->UnitCreateAtExactWaypointLocation(k.type, 3, unit, WP_ILLITHID_SPAWN, false, true);
        Override(bsi, unit, k.easy, k.normal, k.hard);
        const unsigned int guard = MissionRandom.Range(1, 2) == 1 ? WP_MIND_FLAYER_2 : WP_MIND_FLAYER_3;
        bsi->UnitGuardWaypoint(unit, guard, false, false);
    }
}

void PlaceSummoner(BattleScriptInterface* bsi)
{
    const L_Vector scale(1.25f, 1.25f, 1.25f);
    bsi->UnitCreateAtExactWaypointLocationWithScale(255, 3, S.SummonerUnit, WP_ILLITHID_SPAWN, scale, false, true);
    bsi->UnitSetObjectDrop(S.SummonerUnit, 100);
    Override(bsi, S.SummonerUnit, 464, 465, 466);
    bsi->UnitGuardWaypoint(S.SummonerUnit, WP_MIND_FLAYER_2, false, false);
}

// Starts a round of minions. It empties every slot and the count, then staggers one timer per
// slot, each carrying its slot index as the cookie.
void SummonMinions(BattleScriptInterface* bsi)
{
    for (unsigned int& minion : PortalSpawnUnits)
        minion = NONE_ID;
    PortalSpawnCount = 0;
    // Slot i appears at 1.0 + 0.75 * i seconds: slot 0 at 1.0, slot 1 at 1.75, slot 2 at 2.5, and
    // so on.
    for (unsigned int i = 0; i < MINION_SLOTS; ++i)
        Arm(bsi, TIMER_MINION, 1.0f + 0.75f * static_cast<float>(i), i);
    // Neutrality set by the minions-down timer is lifted 9 seconds after the summon.
    Arm(bsi, TIMER_PORTAL_NEUTRAL_OFF, 9.0f);
}

// A minion for slot `cookie`; a cookie naming no slot does nothing.
void SpawnMinion(BattleScriptInterface* bsi, unsigned int cookie)
{
    if (cookie >= MINION_SLOTS)
        return;
    L_Vector position(0.0f, 0.0f, 0.0f);
    GetSummonerMinionSpawnPoint(bsi, position);
    bsi->UnitCreateAtLocationWithStateAnimState(256, 3, PortalSpawnUnits[cookie], L_TERRAIN_LAYER_BELOW_GROUND,
                                                position, 84, false, true);
    if (Difficulty == DIFFICULTY_EASY)
        bsi->UnitSetOverrideParameters(PortalSpawnUnits[cookie], 461);
    // The count rises as each minion appears and falls in PortalUnitKilled; reaching zero there
    // ends the round.
    ++PortalSpawnCount;
    bsi->RegisterUnitKilled(PortalSpawnUnits[cookie]);
}

void PortalTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie)
{
    switch (timer) {
    case TIMER_PORTAL_NEXT_WAVE:
        // After the third hit the summoner arrives in place of a wave. Minions are called 4
        // seconds later and neutrality is lifted at 8 seconds.
        if (S.PortalHits >= 3) {
            PlaceSummoner(bsi);
            bsi->RegisterUnitKilled(S.SummonerUnit);
            bsi->RegisterAllUnitsDead(3);
            Arm(bsi, TIMER_SUMMON_MINIONS, 4.0f);
            Arm(bsi, TIMER_PORTAL_NEUTRAL_OFF, 8.0f);
        } else {
            PortalWave(bsi);
            bsi->RegisterAllUnitsDead(3);
            Arm(bsi, TIMER_PORTAL_NEUTRAL_OFF, 2.0f);
        }
        return;
    case TIMER_PORTAL_NEUTRAL_OFF:
        SetNeutral(bsi, false);
        return;
    case TIMER_SUMMON_MINIONS:
        bsi->UnitPlayAnimationOnce(S.SummonerUnit, 12, NONE_ID);
        SummonMinions(bsi);
        return;
    case TIMER_MINION:
        SpawnMinion(bsi, cookie);
        return;
    // Knocks units back from the summoner and calls a new round 4 seconds later. Rounds repeat
    // this way until the summoner dies.
    case TIMER_PORTAL_MINIONS_DOWN:
        SetNeutral(bsi, true);
        SummonerKnockback(bsi);
        Arm(bsi, TIMER_SUMMON_MINIONS, 4.0f);
        return;
    default:
        return;
    }
}

// Summoner and minion deaths share this handler; any other unit counts as a minion.
void PortalUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    if (Is(unit, S.SummonerUnit)) {
        // During a reset, PlayerLeft's UnitKillAll also kills the summoner; returning here keeps
        // that from counting as a victory.
        if (S.PortalEncounterReset)
            return;
        // SummonerKilled makes PlayerLeft a no-op from now on, and the portal becomes destructible
        // and attackable only here.
        S.SummonerKilled = 1;
        for (unsigned int minion : PortalSpawnUnits)
            if (Alive(bsi, minion)) // 0: a slot lost with a saved game
                bsi->UnitKill(minion);
        bsi->ObjectSetCanBeDestroyed(S.PortalObject, true);
        bsi->ObjectSetIsAttackable(S.PortalObject, true);
        return;
    }
    // A minion: the round ends when the last of them falls.
    if (S.PortalEncounterReset || !Alive(bsi, S.SummonerUnit) || PortalSpawnCount == 0)
        return;
    // The guard above keeps the unsigned count from wrapping below zero on a surplus death. The
    // last minion's death arms the minions-down timer 4 seconds ahead.
    if (--PortalSpawnCount == 0)
        Arm(bsi, TIMER_PORTAL_MINIONS_DOWN, 4.0f);
}

// Resets the encounter when the player walks away, unless the summoner is already dead. PortalHits
// and PortalDamaged are kept, so the next StartPortalFight resumes at the same stage.
void PlayerLeft(BattleScriptInterface* bsi)
{
    if (S.SummonerKilled)
        return;
    // Set before UnitKillAll so the kills it causes are ignored by PortalUnitKilled.
    S.PortalEncounterReset = 1;
    bsi->UnitKillAll(3, NONE_ID);
    for (unsigned int ally : S.PortalAllyUnits)
        bsi->UnitDelete(ally);
    // Re-arms the entry trigger so that returning within 35 calls StartPortalFight again.
    bsi->RegisterPlayerNearWaypoint(0, WP_PORTAL_UNITS_NEAR, 35);
}

} // namespace

// Tells whether a unit is the summoner or a current minion.
bool IsPortalUnit(unsigned int unit)
{
    if (Is(unit, S.SummonerUnit))
        return true;
    // Empty slots hold NONE_ID and are skipped, so an empty slot never matches a unit.
    for (unsigned int minion : PortalSpawnUnits)
        if (minion != NONE_ID && Is(unit, minion))
            return true;
    return false;
}

// Routes portal events to the handlers above; a2 is not used for any kind.
void PortalModule(BattleScriptInterface* bsi, PortalEventKind kind, unsigned int a1, unsigned int a2,
                  unsigned int cookie)
{
    (void)a2;
    switch (kind) {
    case PortalEventKind::PlayerNear:
        if (a1 == WP_PORTAL_UNITS_NEAR) {
            StartPortalFight(bsi);
            // Besides starting the fight, it watches player 0's unit count near the same waypoint
            // with radius 40, the same radius PlayerThreeWiped checks.
            bsi->RegisterNumUnitsNearWaypoint(0, 0, WP_PORTAL_UNITS_NEAR, 40.0f, NONE_ID, BSE_OPERATOR_LESS_OR_EQUAL,
                                              NONE_ID, true);
        } else {
            PlacePortalAllies(bsi);
        }
        return;
    case PortalEventKind::UnitKilled:
        PortalUnitKilled(bsi, a1);
        return;
    case PortalEventKind::PlayerThreeWiped:
        PlayerThreeWiped(bsi);
        return;
    case PortalEventKind::PlayerLeft:
        PlayerLeft(bsi);
        return;
    case PortalEventKind::PortalDamaged:
        // Only damage to the portal object itself counts as a hit.
        if (Is(a1, S.PortalObject))
            PortalHit(bsi);
        return;
    case PortalEventKind::TimerExpired:
        PortalTimer(bsi, a1, cookie);
        return;
    }
}

// Picks the leader's stream by progress. A closed portal plays the third stream and marks the
// leader as joined; a given quest plays the second; otherwise the first plays.
void AllyLeaderTalk(BattleScriptInterface* bsi)
{
    // The dialogue registration is renewed on each talk.
    bsi->RegisterDialogueWithNPC(S.AllyLeaderUnit);
    bsi->UnitFaceNearestPlayerUnit(S.AllyLeaderUnit, 0, true, false);
    if (S.PortalClosed) {
        StartStream(bsi, STREAM_ALLY_0 + 2);
        S.AllyLeaderJoined = 1;
    } else if (S.PortalQuestGiven) {
        StartStream(bsi, STREAM_ALLY_0 + 1);
    } else {
        StartStream(bsi, STREAM_ALLY_0);
    }
}

// Enables objective 159 and two located objectives, 160 at the portal trigger and 29 at the quest
// waypoint. PortalQuestGiven moves AllyLeaderTalk on to its second stream.
void GivePortalQuest(BattleScriptInterface* bsi)
{
    S.PortalQuestGiven = 1;
    bsi->MissionObjectiveEnable(159, bsi->GetPlayer(0), NONE_ID, true, false);
    bsi->MissionObjectiveEnable(160, bsi->GetPlayer(0), WP_PORTAL_TRIGGER, false, false);
    bsi->MissionObjectiveEnable(29, bsi->GetPlayer(0), PortalQuestWaypoint, false, false);
}

// Pays out the reward and completes objectives 29 and 159. It then moves the living allies and
// captives to player 0.
void AllyLeaderRewarded(BattleScriptInterface* bsi)
{
    bsi->PlayerGiveGlobalExperience(0, 500, true, NONE_ID, true);
    bsi->MissionObjectiveMarkAsComplete(29, true);
    bsi->MissionObjectiveMarkAsComplete(159, true);
    bsi->PlayerGiveMissionItem(0, 82, true);
    bsi->UnitSetNPCDialogueState(S.AllyLeaderUnit, NONE_ID);
    // The leader changes sides and loses invincibility only if still alive, so AllyLeaderJoined
    // can stay 0 here.
    if (Alive(bsi, S.AllyLeaderUnit)) {
        bsi->UnitChangePlayer(S.AllyLeaderUnit, 0);
        bsi->UnitSetInvincible(S.AllyLeaderUnit, false);
        S.AllyLeaderJoined = 1;
    }
    // Captive slots for groups that never spawned are passed to Alive like any other id.
    for (unsigned int unit : {S.AllyUnit, S.CaptiveUnits[0], S.CaptiveUnits[1], S.CaptiveUnits[2]})
        if (Alive(bsi, unit))
            bsi->UnitChangePlayer(unit, 0);
}

// PortalClosed is what lets AllyLeaderTalk reach its third stream.
void PortalDestroyed(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(160, true);
    S.PortalClosed = 1;
    bsi->UnitSetNPCDialogueState(S.AllyLeaderUnit, 3);
    // Fades out the two looping sounds started in StartPortalFight over 2 seconds.
    bsi->SoundStopSound(S.PortalSounds[0], 2.0f);
    bsi->SoundStopSound(S.PortalSounds[1], 2.0f);
    bsi->SoundPlaySoundAtWaypoint(603, WP_ILLITHID_SPAWN, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2387, WP_ILLITHID_SPAWN, -1.0f, 0.0f, -1.0f, false);
}

// Spawns one captive group at most once, a player-2 captive guarded by a player-4 captor. group
// indexes arrays of CAPTIVE_GROUPS entries and is not range-checked.
void SpawnCaptiveGroup(BattleScriptInterface* bsi, unsigned int group)
{
    // The spawned flag is saved, so a reloaded game does not spawn the same group again.
    if (S.CaptiveGroupSpawned[group])
        return;
    const unsigned int first[CAPTIVE_GROUPS] = {WP_YUAN_SPAWN, WP_YUAN_SPAWN_02, WP_YUAN_SPAWN_03};
    const unsigned int second[CAPTIVE_GROUPS] = {WP_MIND_SPAWN, WP_MIND_SPAWN_02, WP_MIND_SPAWN_03};
    S.CaptiveGroupSpawned[group] = 1;
    unsigned int& captive = S.CaptiveUnits[group];
    unsigned int& captor = CaptorUnits[group];
    // The captive goes in the saved record; the captor goes in CaptorUnits, which is not saved.
    bsi->UnitCreate(101, 2, captive, first[group], false, true);
    bsi->UnitSetInvincible(captive, true);
    bsi->RegisterUnitKilled(captive);
    bsi->UnitSetHealth(captive, 50.0f);
    bsi->UnitCreate(59, 4, captor, second[group], false, true);
    bsi->UnitSetInvincible(captor, true);
    Override(bsi, captor, 176, 433, 177);
    Override(bsi, captive, 436, 437, 438);
    bsi->UnitSetGoldValue(captive, 0.0f);
    bsi->RegisterUnitKilled(captor);
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bsi->GetWaypoint(first[group], layer, x, y, z);
    // Each group gets its own on-screen id: group 0 uses 76, group 1 uses 77 and group 2 uses 78.
    bsi->RegisterLocationOnScreen(layer, x, y, 1.0f, 76 + group);
}
