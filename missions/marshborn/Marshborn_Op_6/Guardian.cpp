// Marshborn_Op_6: the orb guardian below ground. Coming near plays the
// guardian cinematic, which beams each of four orbs to the centre and
// starts a pulse redrawing a beam at every standing orb. Each destroyed
// orb changes the guardian's parameter set; with all four gone it is
// blinded.
#include "State.h"

namespace {

// Orbs are kept NW, NE, SE, SW; their gone flags NE, SW, NW, SE.
constexpr unsigned int kGoneFlag[4] = {2, 0, 3, 1};
const unsigned int* const kBeamWaypoints[4] = {&WP_BEHOLDER_BEAM_NW, &WP_BEHOLDER_BEAM_NE, &WP_BEHOLDER_BEAM_SE,
                                               &WP_BEHOLDER_BEAM_SW};

// The guardian's set by the orbs destroyed (bit 0 NW, 1 NE, 2 SE, 3 SW).
constexpr unsigned int kGuardianSets[16] = {265, 267, 269, 274, 266, 270, 273, 279,
                                            268, 272, 275, 276, 271, 278, 280, 277};

bool Gone(unsigned int orb)
{
    return S.OrbGone[kGoneFlag[orb]] != 0;
}

unsigned int DestroyedMask()
{
    unsigned int mask = 0;
    for (unsigned int orb = 0; orb < 4; ++orb)
        if (Gone(orb))
            mask |= 1u << orb;
    return mask;
}

void RunGuardianCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayGuardianCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

} // namespace

void StartGuardian(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_BEHOLDER_TRIGGER, 30);
    const char* const names[4] = {"BEHOLDER_ORB_NW", "BEHOLDER_ORB_NE", "BEHOLDER_ORB_SE", "BEHOLDER_ORB_SW"};
    // All four orbs are looked up before any of them is watched.
    for (unsigned int orb = 0; orb < 4; ++orb)
        bsi->GetObjectID(L_String(names[orb]), S.Orbs[orb]);
    for (unsigned int orb = 0; orb < 4; ++orb)
        S.OrbCopies[orb] = S.Orbs[orb];
    for (unsigned int orb = 0; orb < 4; ++orb)
        bsi->RegisterObjectDestroyed(S.Orbs[orb]);
    bsi->GetObjectID(L_String("BEHOLDER"), S.Guardian);
    bsi->UnitSetOverrideParameters(S.Guardian, 265);
    bsi->UnitPlayAnimationLooped(S.Guardian, 20, NONE_ID);
    bsi->RegisterUnitKilled(S.Guardian);
    bsi->UnitSetObjectDrop(S.Guardian, 26);
    bsi->UnitStandGround(S.Guardian, false, false);
    S.OrbsDestroyed = 0;
    for (unsigned int orb = 0; orb < 4; ++orb)
        if (S.Orbs[orb] != NONE_ID)
            S.OrbLinks[orb] = NONE_ID;
}

void HandleGuardianEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT && Is(a2, WP_BEHOLDER_TRIGGER)) {
        RunGuardianCinematic(bsi);
        bsi->MissionObjectiveEnable(192, NONE_ID, NONE_ID, true, false);
        bsi->UnitFaceWaypoint(S.Guardian, WP_BEHOLDER_STRIDER_4, false, false);
    } else if (code == BSE_OBJECT_DESTROYED && a1 != NONE_ID) {
        for (unsigned int orb = 0; orb < 4; ++orb) {
            if (!Is(a1, S.Orbs[orb]))
                continue;
            bsi->EffectKillEffect(S.OrbLinks[orb]);
            S.OrbLinks[orb] = NONE_ID;
            S.OrbsDestroyed += 1;
            if (Is(a1, S.OrbCopies[orb]))
                S.OrbGone[kGoneFlag[orb]] = 1;
            if (S.OrbsDestroyed > 3) {
                bsi->UnitSetOverrideParameters(S.Guardian, 277);
                bsi->UnitSetBlind(S.Guardian, true);
                bsi->UnitPlayAnimationLooped(S.Guardian, 18, NONE_ID);
            } else {
                bsi->EffectKillEffect(S.BeamEffects[orb]);
                bsi->UnitSetOverrideParameters(S.Guardian, kGuardianSets[DestroyedMask()]);
            }
        }
    } else if (code == BSE_UNIT_KILLED && a1 != NONE_ID && Is(a1, S.Guardian)) {
        bsi->MissionObjectiveMarkAsComplete(192, true);
        bsi->PlayerRevealLOSAtWaypoint(0, WP_BEHOLDER_TRIGGER, 20, false);
        for (unsigned int orb = 0; orb < 4; ++orb) {
            if (S.Orbs[orb] == NONE_ID)
                continue;
            bsi->EffectKillEffect(S.OrbLinks[orb]);
            S.OrbLinks[orb] = NONE_ID;
        }
    }
}

void PulseOrbBeams(BattleScriptInterface* bsi)
{
    for (unsigned int orb = 0; orb < 4; ++orb) {
        if (Gone(orb))
            continue;
        bsi->EffectPlayWayPoint(983, *kBeamWaypoints[orb], 0, S.BeamEffects[orb]);
        bsi->EffectSetScale(S.BeamEffects[orb], L_Vector(0.5f, 0.5f, 0.5f));
    }
    bsi->RegisterCountdownGameTimer(TIMER_ORB_PULSE, 1.5f, NONE_ID);
}
