// Vanguard_Op_2: the first minutes. The start timer plays the opening and
// hands over the party and the champion; four pressure pads wake an iron
// golem that joins the player; a crypt topples its pillar and raises a
// mummy and two vampires; a hidden speaker talks at the vale; timed hints.
#include "State.h"

namespace {

// Drives the mission's first section from timer and waypoint events; OpeningTimer, OpeningWaypoint
// and EyeOrCryptWaypoint each return true for the IDs they handle and false otherwise. At mission
// start the opening plays, and 0.01 s later the party and the chosen champion are created, with
// the objective and hint timers chained through NextTimer. The golem path runs from
// GolemRoomEntered arming the four eye triggers, through EyeReached and the per-pad spring-back
// timers, to WakeGolem, the golem's walk to WP_GOLEM_FACING and the animation-30 handover to
// player 0. The shared flags golemAwakened, pillarToppled, objective11Enabled and
// techniqueHintGiven make their steps happen only once.
constexpr unsigned int EYE_COUNT = 4;

// Pads 0 to 3 map to WP_EYE_1 to WP_EYE_4 and to golemPads[pad], so pad must be below EYE_COUNT.
unsigned int EyeWaypoint(unsigned int pad)
{
    const unsigned int eyes[EYE_COUNT] = {WP_EYE_1, WP_EYE_2, WP_EYE_3, WP_EYE_4};
    return eyes[pad];
}

void StartOfPlay(BattleScriptInterface* bsi, NextTimer& next)
{
    // Objective 11 is removed here. EnableObjective11Once brings it back on whichever comes first:
    // the first objectives, the golem room or a stored secondary resource.
    bsi->MissionObjectiveRemove(11);
    bsi->CameraSetFogDistances(1000.0f, 2000.0f);
    LaunchOpening(bsi);
    bsi->UnitHide(ironGolem, false, false);
    next.Set(TIMER_PARTY_ARRIVES, 0.01f);
}

void PartyArrives(BattleScriptInterface* bsi, NextTimer& next)
{
    // The party's IDs are not kept.
    for (unsigned int type : {144u, 146u, 142u, 143u, 143u}) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(type, 0, unit, WP_UNIT_SPAWN, false, true);
    }
    bsi->AddLoreEntry(54, false);
    bsi->GameCameraScrollToWayPoint(WP_LEADER_SPAWN, 0.0f);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, false);
    // Champion 0 is selected first so that PlayerGetSelectedChampionType returns its type; the
    // created ID is kept in champion.
    bsi->SelectChampion(0);
    bsi->UnitCreate(bsi->PlayerGetSelectedChampionType(0), 0, champion, WP_LEADER_SPAWN, false, true);
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    bsi->RegisterCountdownGameTimer(TIMER_FIRST_OBJECTIVES, 5.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_93, 15.0f, NONE_ID);
    next.Set(TIMER_HINT_92, 25.0f);
}

void FirstObjectives(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(13, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveSelect(13);
    EnableObjective11Once(bsi);
    bsi->MissionObjectiveEnable(114, NONE_ID, NONE_ID, true, false);
}

void GolemRoomEntered(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_GOLEM_LORE, 4.0f, NONE_ID);
    EnableObjective11Once(bsi);
    bsi->MissionObjectiveEnable(14, bsi->GetPlayer(0), NONE_ID, true, false);
    for (unsigned int pad = 0; pad < EYE_COUNT; ++pad)
        bsi->RegisterPlayerNearWaypoint(0, EyeWaypoint(pad), 2);
}

void WakeGolem(BattleScriptInterface* bsi)
{
    golemAwakened = true;
    bsi->UnitSetNonInteractable(ironGolem, false);
    bsi->UnitPlayAnimationOnce(ironGolem, 84, NONE_ID);
    // Registered with NONE_ID rather than 30, which is how GolemAnimationDone tells this wake-up
    // apart from the later bow.
    bsi->RegisterAnimationComplete(ironGolem, NONE_ID);
    bsi->PlayerGiveGlobalExperience(0, 500, false, NONE_ID, true);
    bsi->MusicSetThemeVolume(1, 0.1f);
    bsi->MusicSetThemeVolume(2, 0.1f);
    bsi->SoundPlaySound(2092, -1.0f, 0.0f, -1.0f, false);
    bsi->RegisterCountdownGameTimer(TIMER_THEME_VOLUMES_BACK, 8.0f, NONE_ID);
    unsigned int effect = NONE_ID;
    bsi->EffectPlayAtUnitPosition(1180, ironGolem, effect);
    bsi->MissionObjectiveMarkAsComplete(14, true);
}

// A pad pressed at an eye springs back after 5 s; the golem wakes once all
// four are down together.
void EyeReached(BattleScriptInterface* bsi, unsigned int waypoint)
{
    // Only the pad whose eye matches waypoint is pressed (animation 0). It gets its own
    // spring-back timer, TIMER_PAD_1_SPRINGS_BACK plus the pad index.
    for (unsigned int pad = 0; pad < EYE_COUNT; ++pad) {
        if (EyeWaypoint(pad) != waypoint)
            continue;
        bsi->ObjectPlayAnimation(golemPads[pad], 0, NONE_ID, false);
        bsi->RegisterCountdownGameTimer(TIMER_PAD_1_SPRINGS_BACK + pad, 5.0f, NONE_ID);
    }
    // All four pads must be in state 0 at the same time. A pad pressed more than 5 s before the
    // last one may already have sprung back.
    if (AllGolemPadsDown(bsi) && !golemAwakened)
        WakeGolem(bsi);
}

void PadSpringsBack(BattleScriptInterface* bsi, unsigned int pad)
{
    // Once the golem is dead or already on player 0's side, the pad stays down and its eye trigger
    // is not re-armed.
    if (!bsi->UnitIsUnitAlive(ironGolem) || bsi->UnitIsUnitOnTeam(ironGolem, 0))
        return;
    bsi->ObjectPlayAnimation(golemPads[pad], 19, NONE_ID, false);
    bsi->RegisterPlayerNearWaypoint(0, EyeWaypoint(pad), 2);
}

void TopplePillar(BattleScriptInterface* bsi)
{
    pillarToppled = true;
    bsi->ObjectPlayAnimation(pillar, 0, NONE_ID, false);
}

void CryptEntered(BattleScriptInterface* bsi)
{
    // Timeline from entry: vampire 1 and the first shake at 0.67 s, the third shake at 1.81 s,
    // vampire 2 and the mummy at 2.0 s, and the second shake at 2.5 s.
    bsi->RegisterCountdownGameTimer(TIMER_CRYPT_VAMPIRE_1, 0.67f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_CRYPT_VAMPIRE_2, 2.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_CRYPT_SHAKE_1, 0.67f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_CRYPT_SHAKE_2, 2.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_CRYPT_SHAKE_3, 1.81f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_MUMMY_RISES, 2.0f, NONE_ID);
    // Roadblock 3 closes here. WP_MUMMY_ENCOUNTER2 also closes it if the pillar is still standing,
    // so whichever waypoint comes first seals the roadblock and topples the pillar once.
    bsi->SetRoadblockPassability(3, false);
    if (!pillarToppled)
        TopplePillar(bsi);
}

void MummyStirs(BattleScriptInterface* bsi)
{
    bsi->UnitSetNonInteractable(mummy, false);
    bsi->UnitPlayAnimation(mummy, 84, NONE_ID, false);
    bsi->UnitSetNonInteractable(mummy, true);
    bsi->RegisterAnimationComplete(mummy, NONE_ID);
    bsi->ObjectPlayAnimation(sarcophagus, 0, NONE_ID, false);
}

// A crypt vampire; the unit-type rule sends it at the player once it has
// landed. Its ID is not kept.
void CryptVampire(BattleScriptInterface* bsi, unsigned int waypoint)
{
    unsigned int vampire = NONE_ID;
    // A player 2 vampire at 1.5 scale, spawned in animation state 22. Its values are overridden
    // per difficulty from 350, 351 or 352, and its own ID goes with the completion registration.
    bsi->UnitCreateWithStateAnimStateAndScale(102, 2, vampire, waypoint, 22, L_Vector(1.5f, 1.5f, 1.5f), false, true);
    OverrideByDifficulty(bsi, vampire, 350, 351, 352);
    bsi->RegisterAnimationComplete(vampire, vampire);
}

void ValeSpeaker(BattleScriptInterface* bsi)
{
    // The hint timer starts when the speaker does. After 30 s, hint 19 appears unless
    // techniqueUsed is set, followed by hint 20 7 s later.
    bsi->RegisterCountdownGameTimer(TIMER_TECHNIQUE_HINT, 30.0f, NONE_ID);
    bsi->UnitCreate(147, 0, valeSpeaker, WP_VALE_INFO, false, true);
    bsi->UnitHide(valeSpeaker, true, false);
    StreamBuilder stream(bsi, true);
    stream.Speaker(valeSpeaker).Actor(152).LastSlot(871).Line(10100).EndTag(19).Add();
    stream.Start();
}

} // namespace

void EnableObjective11Once(BattleScriptInterface* bsi)
{
    // Guarded by objective11Enabled, so whichever of its three callers runs first enables the
    // objective and the others return at once.
    if (objective11Enabled)
        return;
    bsi->MissionObjectiveEnable(11, NONE_ID, NONE_ID, false, false);
    objective11Enabled = true;
}

bool AllGolemPadsDown(BattleScriptInterface* bsi)
{
    for (unsigned int pad : golemPads)
        if (!bsi->ObjectIsObjectInAnimationState(pad, 0))
            return false;
    return true;
}

// a3 is read only by the golem's arrival and bow steps, where it carries the golem ID from
// TIMER_GOLEM_ARRIVED on to TIMER_UNIT_BOWS.
bool OpeningTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a3, NextTimer& next)
{
    switch (timer) {
    case TIMER_MISSION_START:
        StartOfPlay(bsi, next);
        return true;
    case TIMER_PARTY_ARRIVES:
        PartyArrives(bsi, next);
        return true;
    case TIMER_FIRST_OBJECTIVES:
        FirstObjectives(bsi);
        return true;
    case TIMER_HINT_93:
        bsi->AddHint(93);
        return true;
    case TIMER_HINT_92:
        bsi->AddHint(92);
        return true;
    case TIMER_HINT_91:
        bsi->AddHint(91);
        bsi->EnableBuildingType(2, true);
        return true;
    case TIMER_PAD_1_SPRINGS_BACK:
    case TIMER_PAD_2_SPRINGS_BACK:
    case TIMER_PAD_3_SPRINGS_BACK:
    case TIMER_PAD_4_SPRINGS_BACK:
        // Relies on the four pad timers being consecutive; for example, TIMER_PAD_1_SPRINGS_BACK +
        // 2 gives pad 2, which is WP_EYE_3.
        PadSpringsBack(bsi, timer - TIMER_PAD_1_SPRINGS_BACK);
        return true;
    case TIMER_THEME_VOLUMES_BACK:
        bsi->MusicSetThemeVolume(1, 1.0f);
        bsi->MusicSetThemeVolume(2, 1.0f);
        return true;
    case TIMER_GOLEM_ARRIVED:
        next.Set(TIMER_UNIT_BOWS, 1.0f, a3);
        return true;
    case TIMER_UNIT_BOWS:
        // Its report (animation 30) hands the golem to the player.
        bsi->UnitPlayAnimationOnce(a3, 30, 2);
        bsi->RegisterAnimationComplete(a3, 30);
        return true;
    case TIMER_GOLEM_LORE:
        bsi->AddLoreEntry(5, true);
        return true;
    case TIMER_MUMMY_RISES:
        MummyStirs(bsi);
        return true;
    case TIMER_CRYPT_VAMPIRE_1:
        CryptVampire(bsi, WP_MUMMY_VAMPIRES_SPAWN_01);
        return true;
    case TIMER_CRYPT_VAMPIRE_2:
        CryptVampire(bsi, WP_MUMMY_VAMPIRES_SPAWN_02);
        return true;
    case TIMER_CRYPT_SHAKE_1:
        bsi->GameCameraJitterFull(0.5f, 1.0f);
        return true;
    case TIMER_CRYPT_SHAKE_2:
        bsi->GameCameraJitterFull(0.8f, 1.0f);
        return true;
    case TIMER_CRYPT_SHAKE_3:
        bsi->GameCameraJitterFull(1.5f, 1.0f);
        return true;
    case TIMER_TECHNIQUE_HINT:
        if (!techniqueUsed) {
            bsi->AddHint(19);
            next.Set(TIMER_TECHNIQUE_HINT_2, 7.0f);
        }
        return true;
    case TIMER_TECHNIQUE_HINT_2:
        bsi->AddHint(20);
        return true;
    default:
        return false;
    }
}

bool OpeningWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, NextTimer& next)
{
    if (waypoint == WP_VALE_INFO) {
        ValeSpeaker(bsi);
    } else if (waypoint == WP_GOLEM_FACING) {
        GolemRoomEntered(bsi);
    } else {
        return false;
    }
    return true;
}

bool EyeOrCryptWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, NextTimer& next)
{
    if (waypoint == WP_EYE_1 || waypoint == WP_EYE_2 || waypoint == WP_EYE_3 || waypoint == WP_EYE_4) {
        EyeReached(bsi, waypoint);
    } else if (waypoint == WP_MUMMY_ENCOUNTER) {
        CryptEntered(bsi);
    } else if (waypoint == WP_MUMMY_ENCOUNTER2) {
        if (!pillarToppled) {
            TopplePillar(bsi);
            bsi->SetRoadblockPassability(3, false);
        }
    } else {
        return false;
    }
    return true;
}

void GolemAnimationDone(BattleScriptInterface* bsi, unsigned int animation)
{
    // Animation 30 is the bow registered by TIMER_UNIT_BOWS. Any other completion is the wake-up,
    // so the golem walks to the room and the arrival timer fires with its ID after 3 s.
    if (animation == 30) {
        bsi->UnitChangePlayer(ironGolem, 0);
        bsi->AddHint(33);
    } else {
        bsi->UnitMoveWaypoint(ironGolem, WP_GOLEM_FACING, true, false, false, true);
        bsi->RegisterCountdownGameTimer(TIMER_GOLEM_ARRIVED, 3.0f, ironGolem);
    }
}

void MummyRisen(BattleScriptInterface* bsi)
{
    bsi->UnitChangePlayer(mummy, 7);
    bsi->UnitSetNonInteractable(mummy, false);
    bsi->UnitAttackPlayerUnit(mummy, 0, false);
}

void ValeSpeakerDone(BattleScriptInterface* bsi)
{
    bsi->UnitDelete(valeSpeaker);
}

void TechniqueHintOnce(BattleScriptInterface* bsi)
{
    if (techniqueHintGiven)
        return;
    bsi->AddHint(22);
    techniqueHintGiven = true;
    bsi->RegisterTechniqueLearned(0, 162);
    bsi->RegisterTechniqueStarted(0, 162);
}

void SecondaryResourceStored(BattleScriptInterface* bsi)
{
    EnableObjective11Once(bsi);
    bsi->MissionObjectiveMarkAsComplete(114, true);
    bsi->PlayerGiveGlobalExperience(0, 500, false, NONE_ID, true);
}
