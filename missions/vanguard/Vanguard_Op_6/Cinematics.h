// Vanguard_Op_6: what the three cinematics share.
#pragma once

#include <cstdio>

#include "State.h"

namespace cinematic {

inline void PrepareSound(BattleScriptInterface* bsi)
{
    float* levels = State.CinematicSoundLevels;
    bsi->CinematicPrepareSound(levels[0], levels[1], levels[2], levels[3], 3.0f, 1, 1, 1);
}

inline void Wait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitGameTime(seconds);
}

inline void RealWait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitSystemTime(seconds, false, 0);
}

// DialoguePlayLine with the trailing arguments every line passes.
inline unsigned int PlayLine(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait,
                             unsigned int delayMs, unsigned int speaker, unsigned int animation, unsigned int extra)
{
    return bsi->DialoguePlayLine(actor, line, wait, delayMs, speaker, animation, extra, true, NONE_ID, true);
}

// The waypoint "<prefix>NN" (NN = 01 to 18) looked up now.
inline unsigned int LookupNumbered(BattleScriptInterface* bsi, const char* prefix, unsigned int n)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%02u", prefix, n);
    unsigned int id = NONE_ID;
    bsi->GetMapWaypointID(Name(name), id);
    return id;
}

inline unsigned int LookupWaypoint(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = NONE_ID;
    bsi->GetMapWaypointID(Name(name), id);
    return id;
}

// The eighteen soldiers of a hero scene: looked up at `prefix`01..18,
// created six of each type, 1-6 turned to the facing waypoint before 7-18
// exist.
inline void CreateSoldiers(BattleScriptInterface* bsi, const char* prefix, const char* facingName,
                           unsigned int (&soldiers)[18])
{
    unsigned int spots[18];
    for (unsigned int i = 0; i < 18; ++i)
        spots[i] = LookupNumbered(bsi, prefix, i + 1);
    const unsigned int types[3] = {143, 146, 145};
    for (unsigned int i = 0; i < 6; ++i)
        bsi->UnitCreate(types[0], 0, soldiers[i], spots[i], false, true);
    const unsigned int facing = LookupWaypoint(bsi, facingName);
    for (unsigned int i = 0; i < 6; ++i)
        bsi->UnitFaceWaypoint(soldiers[i], facing, false, false);
    for (unsigned int i = 6; i < 18; ++i)
        bsi->UnitCreate(types[i / 6], 0, soldiers[i], spots[i], false, true);
    for (unsigned int i = 6; i < 18; ++i)
        bsi->UnitFaceWaypoint(soldiers[i], facing, false, false);
}

} // namespace cinematic
