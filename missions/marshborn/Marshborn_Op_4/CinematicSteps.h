// Marshborn_Op_4: the small steps its cinematics are written in.
#pragma once

#include <initializer_list>

#include "State.h"

// The camera to a camera waypoint over `seconds` (0 is a cut).
inline void Cam(BattleScriptInterface* bsi, const char* name, float seconds)
{
    // `seconds` goes straight through, so the 0.0f that each Cam call in Cinematics.cpp passes
    // jumps the camera; the two trailing flags are the same for every move.
    bsi->CameraMoveToCamWaypoint(Name(name), seconds, true, true);
}

// A line of `actor`; a speaker, when given, talks with animation 76.
inline void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait = true,
                 unsigned int delay = 0, unsigned int speaker = NONE_ID, unsigned int repeat = NONE_ID)
{
    // Line(bsi, 57, 2085, true, 0, cast[0], 1) gives animation 76, while Line(bsi, 34, 2335) has
    // the default speaker and so gives NONE_ID.
    const unsigned int animation = speaker == NONE_ID ? NONE_ID : 76;
    bsi->DialoguePlayLine(actor, line, wait, delay, speaker, animation, repeat, true, NONE_ID, true);
}

inline float Len(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

inline void Wait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitGameTime(seconds);
}

inline void WaitSystem(BattleScriptInterface* bsi, float seconds)
{
    // Unlike Wait, this waits on system time; the last two arguments are always false and 0.
    bsi->WaitSystemTime(seconds, false, 0);
}

// Returns the sound's handle, which callers keep in S to pass to SoundStopSound later.
inline unsigned int Sound(BattleScriptInterface* bsi, unsigned int sound, float volume, float second, float third)
{
    return bsi->SoundPlaySound(sound, volume, second, third, false);
}

inline unsigned int SoundAt(BattleScriptInterface* bsi, unsigned int sound, unsigned int waypoint, float volume,
                            float second, float third)
{
    return bsi->SoundPlaySoundAtWaypoint(sound, waypoint, volume, second, third, false);
}

inline void PrepareSound(BattleScriptInterface* bsi)
{
    // The four levels are read from the shared S.SoundLevels at each call; the rest are fixed.
    bsi->CinematicPrepareSound(S.SoundLevels[0], S.SoundLevels[1], S.SoundLevels[2], S.SoundLevels[3], 3.0f, 1, 1,
                               1);
}

inline void HideAll(BattleScriptInterface* bsi, bool hide, std::initializer_list<unsigned int> players)
{
    // Players are handled in list order; the cinematics reshow with the same list they hid.
    for (unsigned int p : players)
        bsi->UnitHideAll(hide, p, false);
}
