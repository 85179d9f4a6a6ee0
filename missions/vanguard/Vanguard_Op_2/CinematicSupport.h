// Vanguard_Op_2: small steps the cinematics share.
#pragma once

#include "State.h"

namespace cine {

// The talking animation a speaker plays during Line.
constexpr unsigned int ANIM_TALK = 76;

// A line played to its end, after `delayMs`; with a speaker, the speaker
// plays the talking animation.
inline void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs = 0,
                 unsigned int speaker = NONE_ID)
{
    // Without a speaker, both the animation and its count go as NONE_ID, so nobody animates.
    const bool spoken = speaker != NONE_ID;
    bsi->DialoguePlayLine(actor, line, true, delayMs, speaker, spoken ? ANIM_TALK : NONE_ID, spoken ? 1 : NONE_ID,
                          true, NONE_ID, true);
}

inline void PrepareSound(BattleScriptInterface* bsi)
{
    // Every cinematic here begins with this, which passes the four soundLevel values from State.h
    // with a 3 s change.
    bsi->CinematicPrepareSound(soundLevel1, soundLevel2, soundLevel3, soundLevel4, 3.0f, 1, 1, 1);
}

inline void Wait(BattleScriptInterface* bsi, float seconds)
{
    // Waits in game time; RealWait below waits in system time, and the cinematics choose between
    // them shot by shot.
    bsi->WaitGameTime(seconds);
}

inline void RealWait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitSystemTime(seconds, false, 0);
}

inline unsigned int Sound(BattleScriptInterface* bsi, unsigned int sound, float volume = -1.0f, float fadeIn = 0.0f)
{
    return bsi->SoundPlaySound(sound, volume, fadeIn, -1.0f, false);
}

inline unsigned int SoundAt(BattleScriptInterface* bsi, unsigned int sound, unsigned int waypoint,
                            float volume = -1.0f, float fadeIn = 0.0f)
{
    return bsi->SoundPlaySoundAtWaypoint(sound, waypoint, volume, fadeIn, -1.0f, false);
}

inline void Cut(BattleScriptInterface* bsi, CameraName name, float seconds = 0.0f)
{
    // Cut takes a CameraName through Camera, while CutTo resolves a raw waypoint name through
    // Name; seconds 0 makes the move immediate.
    bsi->CameraMoveToCamWaypoint(Camera(name), seconds, false, false);
}

inline void CutTo(BattleScriptInterface* bsi, const char* name, float seconds = 0.0f)
{
    bsi->CameraMoveToCamWaypoint(Name(name), seconds, false, false);
}

inline L_TERRAIN_LAYER Underground(BattleScriptInterface* bsi)
{
    // Returns the layer now visible, which callers pass on to light settings for that layer.
    bsi->SetTerrainLayerToBelowGround();
    return bsi->GetVisibleTerrainLayer();
}

inline L_TERRAIN_LAYER AboveGround(BattleScriptInterface* bsi)
{
    bsi->SetTerrainLayerToAboveGround();
    return bsi->GetVisibleTerrainLayer();
}

inline void FadeToBlack(BattleScriptInterface* bsi, float seconds)
{
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, seconds);
}

inline void FadeFromBlack(BattleScriptInterface* bsi, float seconds)
{
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, seconds);
}

} // namespace cine
