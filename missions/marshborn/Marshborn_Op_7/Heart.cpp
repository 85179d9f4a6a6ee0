// Marshborn_Op_7: the heart of Velsaris and its progress bar. Casting at the
// seal pedestals pushes it up, chanting at the dark relics pulls it down,
// and otherwise it drifts back toward the middle; either end loses.
#include "State.h"

namespace {

// Added per check tick for each casting pedestal and subtracted for each chanting relic, in heart
// percent. The check ticks every 0.5 s, so one site alone takes the heart from 50 to 100 in about
// 334 ticks, roughly 167 s.
constexpr float STEP_PER_SITE = 0.15f;
// Percent moved toward 50 on each drift tick of HeartTickPeriod. It is larger than the per-site
// step, so the heart overshoots 50 and swings back by this amount on the next tick.
constexpr float DRIFT_STEP = 0.75f;

// Counts the nonzero entries of PedestalCasting; both the upward pull in HeartCastTick and the
// look in UpdateHeartLook scale with it.
unsigned int CastingCount()
{
    unsigned int n = 0;
    for (unsigned char casting : PedestalCasting)
        n += casting ? 1 : 0;
    return n;
}

// Counts dark relics in STATE_HOLDS. The chant timer in RitualGroups.cpp puts a relic into that
// state, and killed or weakened ritual groups and StopAllRituals move it out, so this is the
// number of chants under way.
unsigned int ChantedCount(BattleScriptInterface* bsi)
{
    unsigned int n = 0;
    for (unsigned int relic : DarkRelicObjects)
        n += bsi->ObjectGetAnimationState(relic) == STATE_HOLDS ? 1 : 0;
    return n;
}

// Health takes a 0–100 value but the progress bar alpha takes 0–1, so 50 becomes alpha 0.5; the
// value is passed on unclamped.
void SetHeart(BattleScriptInterface* bsi, float percent)
{
    bsi->ObjectSetHealthPercent(HeartObject, percent);
    bsi->SetScriptProgressBarTargetAlpha(percent * 0.01f);
}

// Mode 0 is the casting playlist and mode 1 the ritual one. A drawn row of three track IDs
// supplies the track that starts now, and all three fill the locked playlist.
void PlayBattleMusic(BattleScriptInterface* bsi, unsigned int mode)
{
    // The draw comes before the mode check, so a rejected mode still advances MissionRandom.
    const int r = MissionRandom.Range(0, 2);
    if (mode > 1)
        return;
    static const unsigned int sets[2][3][3] = {
        {{0, 14, 13}, {2, 14, 13}, {3, 4, 5}},
        {{6, 14, 13}, {5, 3, 4}, {4, 3, 13}},
    };
    const unsigned int* set = sets[mode][r];
    bsi->MusicPlayMusic(set[0], 2, 0.9f, 2.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->MusicSetMusicPlayList(false, set[0], set[1], set[2], NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID,
                               NONE_ID);
}

// Bounds are inclusive: 0..7 stops eight handles, so last must stay inside HeartSounds.
void StopHeartSounds(BattleScriptInterface* bsi, unsigned int first, unsigned int last, float fade)
{
    for (unsigned int i = first; i <= last; ++i)
        bsi->SoundStopSound(HeartSounds[i], fade);
}

// Runs on the cookie-0 heart check. ObjectGetHealthPercent gives a 0–1 fraction, hence the ×100
// below. The first tick with any casting pedestal does the start work once, each casting tick
// raises the heart, and the first tick with none undoes the start work.
void HeartCastTick(BattleScriptInterface* bsi)
{
    const float h = bsi->ObjectGetHealthPercent(HeartObject);
    const unsigned int n = CastingCount();
    if (n > 0) {
        // CastActive keeps the message, sounds and music to one start per casting spell. It also
        // stops HeartDrift from pulling the heart down while casting lasts.
        if (!CastActive) {
            CastActive = 1;
            bsi->AddGameMessage(43, NONE_ID);
            bsi->SoundPlaySound(2484, 1.0f, 0.0f, -1.0f, false);
            CastSound = bsi->SoundPlaySoundAtWaypoint(1159, WP_MAP_CENTER, -1.0f, 0.0f, -1.0f, false);
            if (!CastLinePlayed)
                ArmTimer(bsi, TIMER_CAST_LINE, 0.0f);
            if (!RitualMusicPlaying) {
                RitualMusicPlaying = 1;
                PlayBattleMusic(bsi, 0);
            }
        }
        // Example: h 0.5 with two casting pedestals gives 50 + 2 × 0.15 = 50.3.
        const float value = h * 100.0f + static_cast<float>(n) * STEP_PER_SITE;
        SetHeart(bsi, value);
        // At 100 or more, HeartFull is set, TIMER_HEART_FULL is armed one second out and the cast
        // loop sound stops at once.
        if (value >= 100.0f) {
            HeartFull = 1;
            ArmTimer(bsi, TIMER_HEART_FULL, 1.0f);
            bsi->SoundStopSound(CastSound, 0.0f);
        }
    } else if (CastActive) {
        bsi->MusicPlayMusic(19, 2, 0.9f, 2.0f, false, 0.0f);
        bsi->MusicLockTheme();
        bsi->MusicSetMusicPlayList(false, 19, 18, 22, 23, 24, 21, 20, NONE_ID, NONE_ID, NONE_ID);
        RitualMusicPlaying = 0;
        CastActive = 0;
        StopHeartSounds(bsi, 0, 7, 5.0f);
        bsi->SoundStopSound(CastSound, 5.0f);
    }
    // Rearmed on every path, so the casting check never ends by itself.
    ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 0);
}

// Cookie-1 counterpart of HeartCastTick: chanting relics pull the heart down, and reaching 0 loses
// the battle.
void HeartRitualTick(BattleScriptInterface* bsi)
{
    const unsigned int n = ChantedCount(bsi);
    const float h = bsi->ObjectGetHealthPercent(HeartObject);
    if (n > 0) {
        if (!RitualActive) {
            RitualActive = 1;
            bsi->AddGameMessage(44, NONE_ID);
            bsi->SoundPlaySound(2484, 1.0f, 0.0f, -1.0f, false);
            RitualSound = bsi->SoundPlaySoundAtWaypoint(1162, WP_MAP_CENTER, -1.0f, 0.0f, -1.0f, false);
            // The ritual voice line plays only on the first ritual. The theme drops to 0.5, the
            // follow-up line comes at 4 s and the volume returns to 0.9 at 7 s through timers
            // handled in RitualGroups.cpp.
            if (!RitualLinePlayed) {
                RitualLinePlayed = 1;
                bsi->MusicSetThemeVolume(2, 0.5f);
                bsi->DialoguePlayLine(34, 2120, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
                ArmTimer(bsi, TIMER_RITUAL_LINE, 4.0f);
                ArmTimer(bsi, TIMER_RITUAL_LINE_END, 7.0f);
            }
            if (!RitualMusicPlaying) {
                RitualMusicPlaying = 1;
                PlayBattleMusic(bsi, 1);
            }
        }
        const float value = h * 100.0f - static_cast<float>(n) * STEP_PER_SITE;
        SetHeart(bsi, value);
        // At or below 0 the defeat path runs: message, ArmDefeat, casting and every ritual
        // stopped, and HeartSounds 4 and 5 faded over 2 s.
        if (value <= 0.0f) {
            bsi->AddGameMessage(42, NONE_ID);
            ArmDefeat(bsi);
            bsi->SoundPlaySound(1161, -1.0f, 0.0f, -1.0f, false);
            StopCasting(bsi);
            StopAllRituals(bsi);
            bsi->SoundStopSound(HeartSounds[4], 2.0f);
            bsi->SoundStopSound(HeartSounds[5], 2.0f);
        }
    } else if (RitualActive) {
        bsi->MusicPlayMusic(23, 2, 0.9f, 2.0f, false, 0.0f);
        bsi->MusicLockTheme();
        bsi->MusicSetMusicPlayList(false, 23, 24, 22, 18, 19, 21, 20, 17, NONE_ID, NONE_ID);
        RitualMusicPlaying = 0;
        RitualActive = 0;
        bsi->AddGameMessage(45, NONE_ID);
        bsi->SoundPlaySound(2014, 1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySound(1253, -1.0f, 0.0f, -1.0f, false);
        StopHeartSounds(bsi, 0, 5, 5.0f);
        bsi->SoundStopSound(RitualSound, 5.0f);
    }
    // Health is read again after SetHeart. Once the heart has reached 0, this loop is not rearmed
    // and the ritual check ends, while the casting check goes on.
    if (bsi->ObjectGetHealthPercent(HeartObject) > 0.0f)
        ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 1);
}

// Plays the heart animation only when the wanted state differs from HeartAnimState: 0 when casting
// leads, 1 when chants lead, and 30 (the state LookupObjects starts with) on a tie or when neither
// runs. Only the one-sided branches switch looping sounds; HeartSounds 0–4 carry the ritual side
// and 5 the casting side.
void UpdateHeartLook(BattleScriptInterface* bsi)
{
    const unsigned int c = CastingCount();
    const unsigned int r = ChantedCount(bsi);
    if (c > 0 && r > 0) {
        const float up = static_cast<float>(c) * STEP_PER_SITE;
        const float down = static_cast<float>(r) * STEP_PER_SITE;
        // Both sides use STEP_PER_SITE, so this compares the counts: 2 casting against 1 chanting
        // gives 0.30 > 0.15 and state 0.
        const unsigned int wanted = up > down ? 0u : (up < down ? 1u : 30u);
        if (HeartAnimState != wanted) {
            bsi->ObjectPlayAnimation(HeartObject, wanted, NONE_ID, false);
            HeartAnimState = wanted;
        }
    } else if (c > 0) {
        if (HeartAnimState == 0)
            return;
        bsi->ObjectPlayAnimation(HeartObject, 0, NONE_ID, false);
        HeartAnimState = 0;
        bsi->SoundPlaySound(1160, 0.5f, 0.0f, -1.0f, false);
        HeartSounds[5] = bsi->SoundPlaySound(1225, 0.9f, 2.0f, -1.0f, false);
        StopHeartSounds(bsi, 0, 4, 2.0f);
    } else if (r > 0) {
        if (HeartAnimState == 1)
            return;
        bsi->ObjectPlayAnimation(HeartObject, 1, NONE_ID, false);
        HeartAnimState = 1;
        bsi->SoundStopSound(HeartSounds[5], 1.0f);
        bsi->SoundPlaySound(1253, 1.0f, 0.0f, -1.0f, false);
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
        StopHeartSounds(bsi, 0, 7, 5.0f);
    }
}

} // namespace

// Handler for TIMER_HEART_CHECK. Cookies 0 and 1 are the two independent 0.5 s loops armed at
// setup; any other cookie only refreshes the look, which also runs after each tick.
void HeartManager(BattleScriptInterface* bsi, unsigned int, unsigned int cookie)
{
    if (cookie == 0)
        HeartCastTick(bsi);
    else if (cookie == 1)
        HeartRitualTick(bsi);
    UpdateHeartLook(bsi);
}

// Rearms first, so the early return below does not stop the drift.
void HeartDrift(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_HEART_DRIFT, HeartTickPeriod);
    float p = bsi->ObjectGetHealthPercent(HeartObject) * 100.0f;
    // Below 50 the heart rises unless a ritual runs; above 50 it falls unless casting runs. At
    // exactly 50, or when only the opposing side is active, it stays put. Example: 49.5 becomes
    // 50.25, then 49.5 again on the next tick.
    if (!RitualActive && p < 50.0f)
        p += DRIFT_STEP;
    else if (!CastActive && p > 50.0f)
        p -= DRIFT_STEP;
    else
        return;
    SetHeart(bsi, p);
}
