// Vanguard_Op_7: the heart at the centre of the map, the battle's scale.
// The seal pushes it up, every chanted dark relic pulls it down, and with
// neither side acting it drifts back toward 50; its look and ambience
// follow which side acts. Its value shows on the script progress bar.
#include <algorithm>

#include "State.h"

namespace {

// Both states count, because the seal moves pedestals into STATE_SEALING; checking STATE_HOLDS
// alone would break the seal on the next tick.
bool HoldsRelic(BattleScriptInterface* bsi, unsigned int pedestal)
{
    const unsigned int state = bsi->ObjectGetAnimationState(pedestal);
    return state == STATE_HOLDS || state == STATE_SEALING;
}

bool AllPedestalsHold(BattleScriptInterface* bsi)
{
    bool all = true;
    for (unsigned int pedestal : PedestalObjects)
        all = HoldsRelic(bsi, pedestal) && all;
    return all;
}

unsigned int ChantedRelics(BattleScriptInterface* bsi)
{
    unsigned int n = 0;
    // Only STATE_HOLDS counts, the state StartChant gives a relic; each such relic speeds the
    // heart's fall.
    for (unsigned int relic : DarkRelicObjects)
        if (bsi->ObjectGetAnimationState(relic) == STATE_HOLDS)
            ++n;
    return n;
}

void SetHeart(BattleScriptInterface* bsi, float percent)
{
    // The object takes 0 to 100 and the bar takes 0 to 1, so 62.5 becomes 0.625.
    bsi->ObjectSetHealthPercent(HeartObject, percent);
    bsi->SetScriptProgressBarTargetAlpha(percent * 0.01f);
}

void StopSounds(BattleScriptInterface* bsi, unsigned int first, unsigned int last, float fade)
{
    // The range is inclusive: (0, 7) stops eight sounds and (0, 5) stops six.
    for (unsigned int i = first; i <= last; ++i)
        bsi->SoundStopSound(HeartSounds[i], fade);
}

void HeartSealTick(BattleScriptInterface* bsi)
{
    const bool sealed = AllPedestalsHold(bsi);
    // The reading is multiplied by 100 below, so it is treated as a 0 to 1 fraction.
    const float h = bsi->ObjectGetHealthPercent(HeartObject);
    if (!sealed) {
        // Tear-down runs once, on the tick where the seal breaks; pedestals still sealing go back
        // to holding.
        if (SealActive) {
            SealActive = 0;
            bsi->AddGameMessage(7, NONE_ID);
            bsi->SoundPlaySound(2484, 1.0f, 0.0f, -1.0f, false);
            bsi->SoundStopSound(SealSound, 0.0f);
            for (unsigned int pedestal : PedestalObjects)
                if (bsi->ObjectGetAnimationState(pedestal) == STATE_SEALING)
                    bsi->ObjectPlayAnimation(pedestal, STATE_HOLDS, NONE_ID, false);
        }
    } else {
        // Set-up runs once, when all pedestals first hold; SealSound is kept so the break branch
        // can stop it.
        if (!SealActive) {
            SealActive = 1;
            bsi->AddGameMessage(3, NONE_ID);
            bsi->SoundPlaySound(2014, -1.0f, 0.0f, -1.0f, false);
            SealSound = bsi->SoundPlaySoundAtWaypoint(1159, WP_MAP_CENTER, -1.0f, 0.0f, -1.0f, false);
            for (unsigned int pedestal : PedestalObjects)
                bsi->ObjectPlayAnimation(pedestal, STATE_SEALING, NONE_ID, false);
        }
        // The heart gains 0.105 per half-second tick; with no chanting, going from 50 to 100 takes
        // 477 ticks, about 238 seconds.
        const float value = h * 100.0f + 0.105f;
        SetHeart(bsi, value);
        // Reaching 100 sets HeartSealed and arms TIMER_SEALS_COMPLETE for one second later.
        if (value >= 100.0f) {
            HeartSealed = 1;
            ArmTimer(bsi, TIMER_SEALS_COMPLETE, 1.0f);
            bsi->SoundPlaySound(1160, -1.0f, 0.0f, -1.0f, false);
            ReleaseAttackers(bsi);
            StopAllRituals(bsi);
            StopSounds(bsi, 0, 7, 5.0f);
        }
    }
    // Cookie 0 routes the timer back here through HeartManager; the timer is rearmed on every
    // path, including after 100.
    ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 0);
}

void HeartRitualTick(BattleScriptInterface* bsi)
{
    const unsigned int chanted = ChantedRelics(bsi);
    const float h = bsi->ObjectGetHealthPercent(HeartObject);
    if (chanted > 0) {
        if (!RitualActive) {
            RitualActive = 1;
            bsi->AddGameMessage(4, NONE_ID);
            bsi->SoundPlaySound(2484, 1.0f, 0.0f, -1.0f, false);
            RitualSound = bsi->SoundPlaySoundAtWaypoint(1162, WP_MAP_CENTER, -1.0f, 0.0f, -1.0f, false);
            if (!RitualMusicPlaying) {
                RitualMusicPlaying = 1;
                PlayBattleMusic(bsi, 1);
            }
        }
        // Each chanting relic takes 0.15 per tick; with three chanting the heart loses 0.45, so
        // from 50 it reaches 0 in 112 ticks, about 56 seconds.
        const float value = h * 100.0f - static_cast<float>(chanted) * 0.15f;
        SetHeart(bsi, value);
        if (value <= 0.0f) {
            bsi->AddGameMessage(10, NONE_ID);
            ArmDefeat(bsi);
            bsi->SoundPlaySound(1161, -1.0f, 0.0f, -1.0f, false);
            bsi->SoundStopSound(HeartSounds[2], 2.0f);
            bsi->SoundStopSound(HeartSounds[3], 2.0f);
        }
    } else if (RitualActive) {
        bsi->MusicPlayMusic(15, 2, 0.8f, 2.0f, false, 0.0f);
        bsi->MusicLockTheme();
        bsi->MusicSetMusicPlayList(false, 15, 16, 12, 8, 9, 11, 10, 7, NONE_ID, NONE_ID);
        RitualMusicPlaying = 0;
        RitualActive = 0;
        bsi->AddGameMessage(6, NONE_ID);
        bsi->SoundStopSound(RitualSound, 0.0f);
        bsi->SoundPlaySound(2014, -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySound(1253, -1.0f, 0.0f, -1.0f, false);
        StopSounds(bsi, 0, 5, 5.0f);
    }
    // Unlike the seal tick, this one stops rearming once the heart reaches zero.
    if (bsi->ObjectGetHealthPercent(HeartObject) > 0.0f)
        ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 1);
}

void HeartDrift(BattleScriptInterface* bsi)
{
    // The timer is rearmed first, so the early return below does not end the drift.
    ArmTimer(bsi, TIMER_HEART_DRIFT, HeartTickPeriod);
    float p = bsi->ObjectGetHealthPercent(HeartObject) * 100.0f;
    // Toward 50, never past it: a heart that comes back rests at 50.
    if (!RitualActive && p < 50.0f)
        p = std::min(p + 0.75f, 50.0f);
    else if (!SealActive && p > 50.0f)
        p = std::max(p - 0.75f, 50.0f);
    else
        return;
    SetHeart(bsi, p);
}

void UpdateHeartLook(BattleScriptInterface* bsi)
{
    const bool sealed = AllPedestalsHold(bsi);
    const bool chanting = ChantedRelics(bsi) > 0;
    // HeartAnimState is 1 whenever relics are chanted, 0 when sealed only and 30 when neither;
    // each branch acts only on a change, so sounds start or stop once per transition.
    if (sealed && chanting) {
        if (HeartAnimState != 1) {
            bsi->ObjectPlayAnimation(HeartObject, 1, NONE_ID, false);
            HeartAnimState = 1;
        }
    } else if (sealed) {
        if (HeartAnimState == 0)
            return;
        bsi->ObjectPlayAnimation(HeartObject, 0, NONE_ID, false);
        HeartAnimState = 0;
        bsi->SoundPlaySound(1160, 0.5f, 0.0f, -1.0f, false);
        // HeartSounds[5] is kept so the chanting branch can fade it out.
        HeartSounds[5] = bsi->SoundPlaySound(1225, 0.9f, 2.0f, -1.0f, false);
        StopSounds(bsi, 0, 4, 2.0f);
    } else if (chanting) {
        if (HeartAnimState == 1)
            return;
        bsi->ObjectPlayAnimation(HeartObject, 1, NONE_ID, false);
        HeartAnimState = 1;
        bsi->SoundStopSound(HeartSounds[5], 1.0f);
        bsi->SoundPlaySound(1253, 1.0f, 0.0f, -1.0f, false);
        // Slots 0 to 4 hold the chanting sounds; the other branches stop them with StopSounds, and
        // the defeat path stops 2 and 3.
        HeartSounds[0] = bsi->SoundPlaySound(1250, 0.8f, 2.0f, -1.0f, false);
        HeartSounds[1] = bsi->SoundPlaySoundAtWaypoint(2016, WP_MAP_CENTER, 1.0f, 0.0f, -1.0f, false);
        HeartSounds[2] = bsi->SoundPlaySoundAtWaypoint(160, WP_MAP_CENTER, 0.9f, 0.0f, -1.0f, false);
        HeartSounds[3] = bsi->SoundPlaySound(2007, 0.9f, 2.0f, -1.0f, false);
        HeartSounds[4] = bsi->SoundPlaySound(1707, 0.65f, 0.0f, -1.0f, false);
    } else {
        if (HeartAnimState == 30)
            return;
        bsi->ObjectPlayAnimation(HeartObject, 30, NONE_ID, false);
        HeartAnimState = 30;
        StopSounds(bsi, 0, 7, 5.0f);
    }
}

} // namespace

void HeartManager(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie)
{
    // Cookies 0 and 1 select the seal and ritual ticks; any other cookie runs the drift only for
    // TIMER_HEART_DRIFT.
    if (cookie == 0)
        HeartSealTick(bsi);
    else if (cookie == 1)
        HeartRitualTick(bsi);
    else if (timer == TIMER_HEART_DRIFT)
        HeartDrift(bsi);
    else
        return;
    // The look is refreshed after each handled tick, but not for ignored timers.
    UpdateHeartLook(bsi);
}
