// Vanguard_Op_4: what the cinematics share: a line spoken by an actor, and
// the fog every cinematic sets.
#pragma once

#include "State.h"

// DialoguePlayLine (actor, line, wait, delay ms, speaker, animation, n, true,
// -1, true): with wait true it returns once the line has played; with wait
// false at once. Gives the line's length in ms.
inline unsigned int Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait,
                         unsigned int delayMs, unsigned int speaker, unsigned int animation, unsigned int n)
{
    return bsi->DialoguePlayLine(actor, line, wait, delayMs, speaker, animation, n, true, NONE_ID, true);
}

// A talking line (animation 76).
inline unsigned int Say(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait,
                        unsigned int delayMs, unsigned int speaker, unsigned int n)
{
    return Line(bsi, actor, line, wait, delayMs, speaker, 76, n);
}

inline float LineSeconds(BattleScriptInterface* bsi, unsigned int actor, unsigned int line)
{
    return bsi->DialogueGetDialogueLineLengthInSeconds(actor, line);
}

inline void CinematicFog(BattleScriptInterface* bsi)
{
    bsi->CameraSetFogDistances(1000.0f, 2000.0f);
}

inline void Walk(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    bsi->UnitMoveWaypoint(unit, waypoint, true, false, false, true);
}

inline void Wait(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitGameTime(seconds);
}

inline void WaitSystem(BattleScriptInterface* bsi, float seconds)
{
    bsi->WaitSystemTime(seconds, false, 0);
}
