// The game's four sound levels around a cinematic: CinematicPrepareSound
// reports them into the mission's array before the cinematic, and
// CinematicRestoreSound gives them back after it. Missions that keep the
// array outside their saved block use this: a resumed battle runs in a
// fresh copy of the plug-in, which never received the levels, so that copy
// gives nothing back (its zeros would silence the game) until a cinematic
// of its own has kept them.
#pragma once

#include "BattleScriptInterface.h"

class KeptSoundLevels {
public:
    explicit constexpr KeptSoundLevels(float (&levels)[4]) : m_Levels(levels) {}

    // CinematicPrepareSound(the four levels, 3.0, 1, 1, 1).
    void Keep(BattleScriptInterface* bsi)
    {
        bsi->CinematicPrepareSound(m_Levels[0], m_Levels[1], m_Levels[2], m_Levels[3], 3.0f, 1, 1, 1);
        m_Kept = true;
    }

    // CinematicRestoreSound(the four levels, 3.0), when this copy kept them.
    void Restore(BattleScriptInterface* bsi) const
    {
        if (m_Kept)
            bsi->CinematicRestoreSound(m_Levels[0], m_Levels[1], m_Levels[2], m_Levels[3], 3.0f);
    }

    // A load: whatever the array holds was not given to the resumed battle.
    void Forget() { m_Kept = false; }

    bool Kept() const { return m_Kept; }

private:
    float (&m_Levels)[4];
    bool m_Kept = false;
};
