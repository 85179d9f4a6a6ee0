// Marshborn_Op_5: the trial of strength, the trial of wits, their doors,
// and the egg whose halves they give.
#include "State.h"

namespace {

// Starts the opening with a camera move and a 1 second timer. TrialTimer then plays door animation
// 0 and, 2 seconds later, ends the soft cinematic and makes roadblock 1 passable. The player can
// walk through about 3 seconds after the call.
void OpenTrialOneDoor(BattleScriptInterface* bsi)
{
    bsi->CinematicBeginSoftCinematicMode(false, false, true);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_CHAMBER_1_CENTER, 30);
    bsi->CameraMoveToCamWaypoint(Name("CWP_STRENGTH_DOOR"), 1.0f, true, true);
    Arm(bsi, TIMER_DOOR_1_OPEN_ANIM, 1.0f);
}

// Uses the same camera move as the opening. TrialTimer's close steps add sound 1259 and door
// animation 19, and they end by making roadblock 1 impassable, which shuts the player in the
// chamber.
void CloseTrialOneDoor(BattleScriptInterface* bsi)
{
    bsi->CinematicBeginSoftCinematicMode(false, false, true);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_CHAMBER_1_CENTER, 30);
    bsi->CameraMoveToCamWaypoint(Name("CWP_STRENGTH_DOOR"), 1.0f, true, true);
    Arm(bsi, TIMER_DOOR_1_CLOSE_ANIM, 1.0f);
}

// Follows the same pattern as the strength door, but it reveals the wits chamber and, at the end
// of the chain, makes roadblock 3 passable.
void OpenTrialTwoDoor(BattleScriptInterface* bsi)
{
    bsi->CinematicBeginSoftCinematicMode(false, false, true);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_TRIAL_2, 30);
    bsi->CameraMoveToCamWaypoint(Name("CWP_WITS_DOOR"), 1.0f, true, true);
    Arm(bsi, TIMER_DOOR_2_OPEN_ANIM, 1.0f);
}

// The wits door closes behind the player without a camera move of its own.
void CloseTrialTwoDoor(BattleScriptInterface* bsi)
{
    Arm(bsi, TIMER_DOOR_2_CLOSE_ANIM, 1.0f);
}

// The spirit's answer when talked to: the first matching row of the
// trial's state.
struct TrialFlags {
    unsigned int spirit;
    u8& passed;
    u8& running;
    u8& failed;
    u8& retryOffered;
    u8& offered;
    unsigned int firstStream;
};

// One answer per talk: a talk re-arms the spirit's talk trigger, which its
// report has used up. The approach that makes the spirit speak first
// deliberately arms nothing: the registration its streams made is still
// pending, and a second one would deliver the next talk twice and start two
// streams for it.
void SpiritTalk(BattleScriptInterface* bsi, const TrialFlags& t, bool talked)
{
    // The rows are checked in order, so passed outranks running, and running outranks failed. For
    // strength (firstStream 7): a first talk plays 7, a second plays 8, the first talk after a
    // loss plays 10 and later ones play 11, a talk during a run plays 12, and a talk after a pass
    // plays 9.
    bsi->UnitFaceNearestPlayerUnit(t.spirit, 0, true, false);
    // A passed trial returns here, before the re-arm at the end, so its stream plays without a new
    // talk registration.
    if (t.passed) {
        StartStream(bsi, t.firstStream + 2);
        return;
    }
    if (t.running) {
        StartStream(bsi, t.firstStream + 5);
    } else if (t.failed && t.retryOffered) {
        StartStream(bsi, t.firstStream + 4);
    } else if (t.failed) {
        StartStream(bsi, t.firstStream + 3);
        // Marking the retry as offered sends every later talk during the failure to the +4 stream
        // instead of repeating this one.
        t.retryOffered = 1;
    } else if (t.offered) {
        StartStream(bsi, t.firstStream + 1);
    } else {
        // Only this first-ever answer sets dialogue state 2 and marks the trial as offered. The
        // acceptance handler sets offered as well.
        StartStream(bsi, t.firstStream);
        bsi->UnitSetNPCDialogueState(t.spirit, 2);
        t.offered = 1;
    }
    if (talked) // not on the approach: one answer per talk (above)
        bsi->RegisterDialogueWithNPC(t.spirit);
}

// Runs when TIMER_STRENGTH_START fires. It shuts the door behind the player and, 10 seconds later,
// starts the statue chain in TrialTimer. Clearing the failed and retry flags makes SpiritTalk fall
// back to the running answer for this run. A loss sets both flags again.
void StrengthTrialStart(BattleScriptInterface* bsi)
{
    CloseTrialOneDoor(bsi);
    Arm(bsi, TIMER_STATUE_1, 10.0f);
    S.StrengthTrialRunning = 1;
    bsi->RegisterNumUnitsNearWaypoint(0, 0, WP_CHAMBER_1_CENTER, 23.0f, 51, BSE_OPERATOR_EQUAL, NONE_ID, true);
    S.StrengthTrialFailed = 0;
    S.StrengthRetryOffered = 0;
}

void SpawnStrengthMonster(BattleScriptInterface* bsi, unsigned int index)
{
    // A statue timer that was still pending when the trial was lost spawns nothing, because
    // StrengthTrialLost has already set this flag.
    if (S.StrengthTrialFailed)
        return;
    struct Monster {
        unsigned int type, easy, normal, hard;
    };
    // Each row holds a unit type followed by its easy, normal and hard override values. Index must
    // be 0 to 2, as TrialTimer passes it.
    static const Monster monsters[3] = {{26, 164, 430, 181}, {174, 165, 425, 179}, {77, 166, 424, 180}};
    unsigned int* slots[3] = {&S.StrengthMonster1, &S.StrengthMonster2, &S.StrengthMonster3};
    const Monster& m = monsters[index];
    unsigned int& unit = *slots[index];
    bsi->UnitCreateAtExactWaypointLocation(m.type, 8, unit, WP_TRIAL_1_SPAWN, false, true);
    Override(bsi, unit, m.easy, m.normal, m.hard);
    // This kill registration is what later reaches StrengthMonsterKilled and moves the statue
    // chain forward.
    bsi->RegisterUnitKilled(unit);
    unsigned int effect = 0;
    bsi->EffectPlayWayPoint(840, WP_TRIAL_1_SPAWN, 0, effect);
    // The sound pairs alternate between slot pairs. Monster 1 fills slots 0 and 1. Monster 2 fades
    // those out over 5 seconds and fills slots 2 and 3. Monster 3 fades slots 2 and 3 and reuses 0
    // and 1. Each new pair is faded by a 20 second stop when its 10 second timer expires.
    switch (index) {
    case 0:
        S.SoundSlots[0] = bsi->SoundPlaySound(1213, 0.5f, 9.0f, -1.0f, false);
        S.SoundSlots[1] = bsi->SoundPlaySound(1209, 0.5f, 9.0f, -1.0f, false);
        Arm(bsi, TIMER_TRIAL_SOUNDS_A, 10.0f);
        break;
    case 1:
        bsi->SoundStopSound(S.SoundSlots[0], 5.0f);
        bsi->SoundStopSound(S.SoundSlots[1], 5.0f);
        S.SoundSlots[2] = bsi->SoundPlaySound(1213, 0.5f, 9.0f, -1.0f, false);
        S.SoundSlots[3] = bsi->SoundPlaySound(1209, 0.6f, 9.0f, -1.0f, false);
        Arm(bsi, TIMER_TRIAL_SOUNDS_B, 10.0f);
        break;
    default:
        bsi->SoundStopSound(S.SoundSlots[2], 5.0f);
        bsi->SoundStopSound(S.SoundSlots[3], 5.0f);
        S.SoundSlots[0] = bsi->SoundPlaySound(1208, 0.4f, 9.0f, -1.0f, false);
        S.SoundSlots[1] = bsi->SoundPlaySound(1212, 0.6f, 9.0f, -1.0f, false);
        Arm(bsi, TIMER_TRIAL_SOUNDS_A, 10.0f);
        Arm(bsi, TIMER_TRIAL_SOUNDS_B, 10.0f);
        break;
    }
    bsi->SoundPlaySound(1256, 0.8f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2599, WP_TRIAL_1_SPAWN, 1.0f, 0.0f, -1.0f, false);
    // The third monster plays the waypoint sound a second time.
    if (index == 2)
        bsi->SoundPlaySoundAtWaypoint(2599, WP_TRIAL_1_SPAWN, 1.0f, 0.0f, -1.0f, false);
}

void WitsTrialStart(BattleScriptInterface* bsi)
{
    // The running and fail flags are set before the door closes. This way a talk that arrives
    // during the close animation already gets the running answer.
    S.WitsTrialRunning = 1;
    S.WitsTrialFailed = 0;
    S.WitsRetryOffered = 0;
    CloseTrialTwoDoor(bsi);
    bsi->RegisterNumUnitsNearWaypoint(0, 0, WP_TRIAL_2, 18.0f, 56, BSE_OPERATOR_EQUAL, NONE_ID, true);
}

// Objective 203 is earned by the lever gate and the trial of wits, both
// without a failure.
void CompleteWitsTrial(BattleScriptInterface* bsi)
{
    // Unlike the timed door chain, a pass opens the wits door at once. It plays the open animation
    // and makes roadblock 3 passable without a soft cinematic.
    bsi->ObjectPlayAnimation(S.TrialTwoDoor, 0, NONE_ID, false);
    bsi->SetRoadblockPassability(3, true);
    S.WitsTrialPassed = 1;
    bsi->UnitSetNPCDialogueState(S.WitsSpiritUnit, 3);
    if (S.LeverPuzzleSolved && !S.WitsTrialFailed && !S.LeverPuzzleFailed) {
        bsi->MissionObjectiveEnable(203, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(203, true);
    }
}

void GiveWholeEgg(BattleScriptInterface* bsi)
{
    // Items 111 and 119 are the two halves that the trial rewards placed, so the player ends up
    // holding only item 78. The new near-altar registration lets the next objective react to the
    // player's arrival.
    bsi->ObjectDeleteObject(S.EggObject);
    bsi->PlayerGiveMissionItem(0, 78, true);
    bsi->PlayerRemoveMissionItem(0, 111);
    bsi->PlayerRemoveMissionItem(0, 119);
    bsi->MissionObjectiveMarkAsComplete(102, true);
    bsi->MissionObjectiveEnable(103, bsi->GetPlayer(0), WP_BIRTHING_ALTAR, true, false);
    S.EggJoined = 1;
    bsi->RegisterPlayerNearWaypoint(0, WP_BIRTHING_ALTAR, 12);
}

// An egg half appears where the trial's reward is placed.
void PlaceEggHalf(BattleScriptInterface* bsi, unsigned int type, unsigned int waypoint, unsigned int item)
{
    // `half` is local and never stored. Only its position and layer survive, in `S`, and each
    // placed half overwrites what the previous one left there.
    unsigned int half = 0;
    bsi->ObjectCreateObject(type, 0, half, waypoint, 0.0f);
    bsi->RegisterPlayerGainedPickupItem(0, item, NONE_ID);
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    bsi->ObjectGetPosition(half, layer, S.EggPosition);
    S.EggLayer = static_cast<unsigned int>(layer);
}

} // namespace

void PlaceStrengthSpirit(BattleScriptInterface* bsi)
{
    // The radius-7 approach at the chamber centre is registered before the spirit exists. Dialogue
    // state 1 marks it as ready to talk once its streams are built.
    bsi->RegisterPlayerNearWaypoint(0, WP_CHAMBER_1_CENTER, 7);
    bsi->UnitCreateAtExactWaypointLocation(104, 7, S.StrengthSpiritUnit, WP_SPIRIT_1, false, true);
    BuildStrengthSpiritStreams(bsi);
    S.StrengthSpiritSpawned = 1;
    bsi->UnitSetNPCDialogueState(S.StrengthSpiritUnit, 1);
}

void StrengthSpiritTalk(BattleScriptInterface* bsi, bool talked)
{
    // The strength flags are passed by reference into the shared talk logic, along with stream
    // slot 7.
    SpiritTalk(bsi,
               {S.StrengthSpiritUnit, S.StrengthTrialPassed, S.StrengthTrialRunning, S.StrengthTrialFailed,
                S.StrengthRetryOffered, S.StrengthTrialOffered, STREAM_STRENGTH_0},
               talked);
}

void StrengthTrialAccepted(BattleScriptInterface* bsi)
{
    S.StrengthTrialOffered = 1;
    OpenTrialOneDoor(bsi);
    Arm(bsi, TIMER_HINT_STRENGTH, 3.0f);
    // The chamber's line of sight is revealed here and hidden again by both the loss and the
    // reward.
    bsi->PlayerRevealLOSAtWaypoint(0, WP_CHAMBER_1_CENTER, 30, true);
    bsi->MissionObjectiveEnable(162, bsi->GetPlayer(0), WP_CHAMBER_1_CENTER, true, false);
}

void StrengthMonsterKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    // Kills that arrive after a loss do not advance the chain.
    if (S.StrengthTrialFailed)
        return;
    // Any reported unit that falls through to the else branch arms the third monster's timer.
    if (Is(unit, S.StrengthMonster1))
        Arm(bsi, TIMER_MONSTER_1_DOWN, 2.0f);
    else if (Is(unit, S.StrengthMonster2))
        Arm(bsi, TIMER_MONSTER_2_DOWN, 2.0f);
    else
        Arm(bsi, TIMER_MONSTER_3_DOWN, 2.0f);
}

void StrengthTrialLost(BattleScriptInterface* bsi)
{
    // Running is cleared first, so a talk during the cleanup already gets a failed answer.
    S.StrengthTrialRunning = 0;
    // Alive skips slots that are still 0 or whose monster is dead. A loss before the second statue
    // therefore deletes only the first monster.
    for (unsigned int monster : {S.StrengthMonster1, S.StrengthMonster2, S.StrengthMonster3})
        if (Alive(bsi, monster))
            bsi->UnitDelete(monster);
    for (unsigned int statue : {S.StrengthStatue1, S.StrengthStatue2, S.StrengthStatue3})
        bsi->ObjectPlayAnimation(statue, 30, NONE_ID, false);
    // The spirit approach and the acceptance tag are re-armed so the trial can be offered and
    // accepted again. The reopened door lets the player leave.
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT_1, 7);
    bsi->RegisterDialogueLine(TAG_STRENGTH_ACCEPTED);
    S.StrengthTrialFailed = 1;
    OpenTrialOneDoor(bsi);
    bsi->RegisterPlayerNearWaypoint(0, WP_CHAMBER_1_CENTER, 7);
    bsi->PlayerRevealLOSAtWaypoint(0, WP_CHAMBER_1_CENTER, 30, false);
}

void StrengthTrialRewarded(BattleScriptInterface* bsi)
{
    // Clearing the dialogue state ends talks with this spirit. Its half is item 119, which
    // GiveWholeEgg later takes back.
    bsi->UnitSetNPCDialogueState(S.StrengthSpiritUnit, NONE_ID);
    PlaceEggHalf(bsi, 1113, WP_EGG_HALF_2, 119);
    bsi->UnitPlayAnimation(S.StrengthSpiritUnit, 71, NONE_ID, false);
    bsi->RegisterAnimationComplete(S.StrengthSpiritUnit, 52);
    bsi->PlayerRevealLOSAtWaypoint(0, WP_CHAMBER_1_CENTER, 30, false);
    bsi->MissionObjectiveMarkAsComplete(162, true);
}

void PlaceWitsSpirit(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_TRIAL_2, 12);
    bsi->UnitCreateAtExactWaypointLocation(104, 7, S.WitsSpiritUnit, WP_SPIRIT_2, false, true);
    BuildWitsSpiritStreams(bsi);
    S.WitsSpiritSpawned = 1;
    bsi->UnitSetNPCDialogueState(S.WitsSpiritUnit, 1);
}

void WitsSpiritTalk(BattleScriptInterface* bsi, bool talked)
{
    SpiritTalk(bsi,
               {S.WitsSpiritUnit, S.WitsTrialPassed, S.WitsTrialRunning, S.WitsTrialFailed, S.WitsRetryOffered,
                S.WitsTrialOffered, STREAM_WITS_0},
               talked);
}

void WitsTrialAccepted(BattleScriptInterface* bsi)
{
    S.WitsTrialOffered = 1;
    bsi->MissionObjectiveEnable(161, bsi->GetPlayer(0), WP_TRIAL_2, true, false);
    OpenTrialTwoDoor(bsi);
    Arm(bsi, TIMER_HINT_WITS, 3.0f);
    // The three objects take types 974, 975 and 976 in moon, sun, sword order. PedestalSpell uses
    // the same types and holders to put a misplaced item back.
    const unsigned int holders[3] = {WP_MOON_HOLDER, WP_SUN_HOLDER, WP_SWORD_HOLDER};
    for (unsigned int i = 0; i < 3; ++i) {
        unsigned int item = 0;
        bsi->ObjectCreateObject(974 + i, 0, item, holders[i], 90.0f);
    }
}

void PedestalSpell(BattleScriptInterface* bsi, unsigned int spell, unsigned int object)
{
    struct Pedestal {
        unsigned int pedestal, itemType, holder, trap;
        u8& placed;
    };
    // Spell 333 selects moon, 334 sun and 335 sword. Any other spell would index outside this
    // three-row table.
    const Pedestal pedestals[3] = {
        {S.MoonPedestal, 974, WP_MOON_HOLDER, S.MoonTrap, S.MoonPlaced},
        {S.SunPedestal, 975, WP_SUN_HOLDER, S.SunTrap, S.SunPlaced},
        {S.SwordPedestal, 976, WP_SWORD_HOLDER, S.SwordTrap, S.SwordPlaced},
    };
    const Pedestal& p = pedestals[spell - 333];
    if (Is(object, p.pedestal)) {
        // Placed flags are only ever set to 1 here, so the three pedestals can be completed in any
        // order.
        p.placed = 1;
        bsi->ObjectPlayAnimation(p.pedestal, 0, NONE_ID, false);
    } else {
        // A cast on the wrong object springs that pedestal's trap and the chamber's trap. It then
        // puts the item back on its holder and re-registers the spell on the object, so the player
        // can try again.
        bsi->ActivateTrap(p.trap);
        unsigned int item = 0;
        bsi->ObjectCreateObject(p.itemType, 0, item, p.holder, 90.0f);
        bsi->RegisterSpellActivatedOnObject(object, spell);
        bsi->ActivateTrap(S.WitsTrap);
    }
    // The trial completes once: a wrong cast after the pass only springs
    // its traps.
    if (S.SwordPlaced && S.SunPlaced && S.MoonPlaced && !S.WitsTrialPassed)
        CompleteWitsTrial(bsi);
}

void WitsTrialLost(BattleScriptInterface* bsi)
{
    S.WitsTrialRunning = 0;
    // This re-arms the approach and acceptance tag, the same way the strength loss does. Objective
    // 203 is enabled only in order to be shown as failed. No monsters need removing in this trial.
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT_2, 7);
    bsi->RegisterDialogueLine(TAG_WITS_ACCEPTED);
    S.WitsTrialFailed = 1;
    bsi->MissionObjectiveEnable(203, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsFailed(203, true);
    OpenTrialTwoDoor(bsi);
    bsi->RegisterPlayerNearWaypoint(0, WP_TRIAL_2, 12);
}

void WitsTrialRewarded(BattleScriptInterface* bsi)
{
    bsi->UnitSetNPCDialogueState(S.WitsSpiritUnit, NONE_ID);
    bsi->MissionObjectiveMarkAsComplete(161, true);
    // The wits half is item 111, placed at the first egg-half waypoint.
    PlaceEggHalf(bsi, 1021, WP_EGG_HALF_1, 111);
    bsi->UnitPlayAnimation(S.WitsSpiritUnit, 71, NONE_ID, false);
    bsi->RegisterAnimationComplete(S.WitsSpiritUnit, 57);
}

void EggHalfGained(BattleScriptInterface* bsi)
{
    // The first half only sets the flag. The second builds the whole egg at the position the last
    // PlaceEggHalf stored. Because both the flag and the position are in `S`, a load between the
    // two halves keeps them.
    if (!S.EggHalfFound) {
        S.EggHalfFound = 1;
        return;
    }
    S.EggObject = bsi->ObjectCreateObjectAtPosition(1094, 0, static_cast<L_TERRAIN_LAYER>(S.EggLayer),
                                                    S.EggPosition.x, S.EggPosition.y, S.EggPosition.z, 0.0f);
    bsi->ObjectPlayAnimation(S.EggObject, 0, NONE_ID, false);
    // The whole egg plays its animation for 3 seconds before GiveWholeEgg swaps it for the item.
    Arm(bsi, TIMER_WHOLE_EGG, 3.0f);
}

void TrialTimer(BattleScriptInterface* bsi, Timer timer)
{
    // This switch handles only the door, strength, wits, egg and trial-sound timers. Any other
    // timer falls through to the default and does nothing.
    switch (timer) {
    case TIMER_DOOR_1_OPEN_ANIM:
        bsi->ObjectPlayAnimation(S.TrialOneDoor, 0, NONE_ID, false);
        Arm(bsi, TIMER_DOOR_1_OPEN_END, 2.0f);
        return;
    case TIMER_DOOR_1_OPEN_END:
        bsi->CinematicEndSoftCinematicMode();
        bsi->SetRoadblockPassability(1, true);
        return;
    case TIMER_DOOR_1_CLOSE_ANIM:
        bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
        bsi->ObjectPlayAnimation(S.TrialOneDoor, 19, NONE_ID, false);
        Arm(bsi, TIMER_DOOR_1_CLOSE_END, 2.0f);
        return;
    case TIMER_DOOR_1_CLOSE_END:
        bsi->CinematicEndSoftCinematicMode();
        bsi->SetRoadblockPassability(1, false);
        return;
    case TIMER_DOOR_2_OPEN_ANIM:
        bsi->ObjectPlayAnimation(S.TrialTwoDoor, 0, NONE_ID, false);
        Arm(bsi, TIMER_DOOR_2_OPEN_END, 2.0f);
        return;
    case TIMER_DOOR_2_OPEN_END:
        bsi->CinematicEndSoftCinematicMode();
        bsi->SetRoadblockPassability(3, true);
        return;
    case TIMER_DOOR_2_CLOSE_ANIM:
        bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
        bsi->ObjectPlayAnimation(S.TrialTwoDoor, 19, NONE_ID, false);
        Arm(bsi, TIMER_DOOR_2_CLOSE_END, 2.0f);
        return;
    case TIMER_DOOR_2_CLOSE_END:
        bsi->CinematicEndSoftCinematicMode();
        bsi->SetRoadblockPassability(3, false);
        return;
    // The statue chain advances in 2 second steps. Each statue wakes with animation 1, and its
    // monster spawns 2 seconds later. A kill leads to animation 24 on that statue 2 seconds after,
    // and the next statue wakes 2 seconds after that.
    case TIMER_STRENGTH_START:
        StrengthTrialStart(bsi);
        return;
    case TIMER_STATUE_1:
        bsi->ObjectPlayAnimation(S.StrengthStatue1, 1, NONE_ID, false);
        Arm(bsi, TIMER_MONSTER_1, 2.0f);
        return;
    case TIMER_MONSTER_1:
        SpawnStrengthMonster(bsi, 0);
        return;
    case TIMER_MONSTER_1_DOWN:
        bsi->ObjectPlayAnimation(S.StrengthStatue1, 24, NONE_ID, false);
        Arm(bsi, TIMER_STATUE_2, 2.0f);
        return;
    case TIMER_STATUE_2:
        bsi->ObjectPlayAnimation(S.StrengthStatue2, 1, NONE_ID, false);
        Arm(bsi, TIMER_MONSTER_2, 2.0f);
        return;
    case TIMER_MONSTER_2:
        SpawnStrengthMonster(bsi, 1);
        return;
    case TIMER_MONSTER_2_DOWN:
        bsi->ObjectPlayAnimation(S.StrengthStatue2, 24, NONE_ID, false);
        Arm(bsi, TIMER_STATUE_3, 2.0f);
        return;
    case TIMER_STATUE_3:
        bsi->ObjectPlayAnimation(S.StrengthStatue3, 1, NONE_ID, false);
        Arm(bsi, TIMER_MONSTER_3, 2.0f);
        return;
    case TIMER_MONSTER_3:
        SpawnStrengthMonster(bsi, 2);
        return;
    case TIMER_MONSTER_3_DOWN:
        bsi->ObjectPlayAnimation(S.StrengthStatue3, 24, NONE_ID, false);
        Arm(bsi, TIMER_STRENGTH_PASSED, 2.0f);
        return;
    // The pass is recorded only after the third statue settles. The door reopens and the spirit's
    // dialogue state moves to 3 for the reward.
    case TIMER_STRENGTH_PASSED:
        OpenTrialOneDoor(bsi);
        bsi->UnitSetNPCDialogueState(S.StrengthSpiritUnit, 3);
        S.StrengthTrialPassed = 1;
        return;
    case TIMER_WITS_START:
        WitsTrialStart(bsi);
        return;
    case TIMER_WHOLE_EGG:
        GiveWholeEgg(bsi);
        return;
    // The two sound timers fade out whatever their slot pair currently holds.
    case TIMER_TRIAL_SOUNDS_A:
        bsi->SoundStopSound(S.SoundSlots[0], 20.0f);
        bsi->SoundStopSound(S.SoundSlots[1], 20.0f);
        return;
    case TIMER_TRIAL_SOUNDS_B:
        bsi->SoundStopSound(S.SoundSlots[2], 20.0f);
        bsi->SoundStopSound(S.SoundSlots[3], 20.0f);
        return;
    default:
        return;
    }
}
