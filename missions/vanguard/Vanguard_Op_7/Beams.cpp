// Vanguard_Op_7: the heart's beam strikes near the centre and the morphs of
// units standing there; neither stops when the heart is sealed.
#include <cmath>

#include "State.h"

namespace {

constexpr unsigned int MORPH_TYPE = 9;

// Returns a point 10 to 17 from the centre at a random angle in radians, with z fixed at -10
// whatever the centre's height. Angle 0 with distance 10 gives (centre.x + 10, centre.y, -10).
L_Vector RandomPointAroundHeart(const L_Vector& centre)
{
    const float angle = MissionRandom.Range(0.0f, 6.28f);
    const float distance = MissionRandom.Range(10.0f, 17.0f);
    return L_Vector(centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle), -10.0f);
}

// Each effect's id is the cookie of its end timer, 0.75 s for the beam and 0.3 s for the blast, so
// BeamManager can kill the effect.
void PlayBeamEffects(BattleScriptInterface* bsi, const L_Vector& origin, const L_Vector& target)
{
    unsigned int effect = NONE_ID;
    bsi->EffectPlayConnectedPosition(1003, L_TERRAIN_LAYER_ABOVE_GROUND, origin, target, effect);
    ArmTimer(bsi, TIMER_BEAM_EFFECT_END, 0.75f, effect);
    bsi->SoundPlaySoundAtWaypoint(73, WP_MAP_CENTER, 0.9f, 0.0f, -1.0f, false);
    unsigned int blast = NONE_ID;
    bsi->EffectPlayPosition(307, L_TERRAIN_LAYER_ABOVE_GROUND, target, blast);
    ArmTimer(bsi, TIMER_BLAST_EFFECT_END, 0.3f, blast);
    bsi->SoundPlaySoundAtPosition(70, target, 0.9f, 0.0f, -1.0f, false);
}

// Morphs the unit for its own player and arms a 15 s TIMER_MORPH_END with the unit as cookie.
// MorphedUnitType is one shared value, which the end timer uses as the type to restore. A unit
// found in a script group is removed from that group.
void MorphUnit(BattleScriptInterface* bsi, unsigned int unit)
{
    unsigned int player = NONE_ID;
    bsi->UnitGetPlayerID(unit, player);
    MorphedUnitType = bsi->UnitGetUnitType(unit);
    bsi->UnitMorphUnit(unit, MORPH_TYPE, player);

    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector at;
    bsi->UnitGetPosition(unit, layer, at);
    bsi->SoundPlaySoundAtPosition(2213, at, -1.0f, 0.0f, -1.0f, false);
    bsi->UnitAttachSpellType(unit, 574);
    ArmTimer(bsi, TIMER_MORPH_END, 15.0f, unit);

    unsigned int group = NONE_ID;
    if (FindGroupSlotOfUnit(bsi, unit, group) || FindAttackGroupOfUnit(bsi, unit, group)) {
        bsi->UnitPlayAnimation(unit, 30, NONE_ID, false);
        bsi->ScriptGroupRemoveUnitFromGroup(group, unit);
    }
}

// Fires from the beam origin nearest a random point around the heart and re-arms itself about 15 s
// later.
void BeamStrike(BattleScriptInterface* bsi)
{
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector centre;
    bsi->GetWaypoint(WP_HEART_EFFECT_SOURCE, layer, centre.x, centre.y, centre.z);
    const L_Vector target = RandomPointAroundHeart(centre);
    unsigned int origin = NONE_ID;
    FindNearestBeamOrigin(bsi, target, origin);
    L_TERRAIN_LAYER originLayer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector from;
    bsi->GetWaypoint(origin, originLayer, from.x, from.y, from.z);
    PlayBeamEffects(bsi, from, target);
    GrowingBlastAtPosition(bsi, target);
    ArmTimer(bsi, TIMER_BEAM_STRIKE, MissionRandom.Range(14.9f, 15.0f));
}

} // namespace

void BeamManager(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie)
{
    switch (timer) {
    case TIMER_BEAM_STRIKE:
        BeamStrike(bsi);
        break;
    case TIMER_BEAM_EFFECT_END:
    case TIMER_BLAST_EFFECT_END:
        bsi->EffectKillEffect(cookie);
        break;
    // Hits only a non-regular unit within 20 of the map centre, and re-arms about 60 s later even
    // when no unit was found. The morph end restores the stored type only to a unit that is still
    // alive.
    case TIMER_MORPH_STRIKE: {
        unsigned int unit = NONE_ID;
        bsi->UnitGetRandomUnitInRadiusOfWaypoint(unit, WP_MAP_CENTER, 20.0f);
        if (unit != NONE_ID && !bsi->UnitIsRegular(unit))
            MorphUnit(bsi, unit);
        ArmTimer(bsi, TIMER_MORPH_STRIKE, MissionRandom.Range(59.9f, 60.0f));
        break;
    }
    case TIMER_MORPH_END:
        if (bsi->UnitIsUnitAlive(cookie)) {
            unsigned int player = NONE_ID;
            bsi->UnitGetPlayerID(cookie, player);
            bsi->UnitMorphUnit(cookie, MorphedUnitType, player);
            bsi->SoundPlaySound(1935, -1.0f, 0.0f, -1.0f, false);
        }
        break;
    default:
        break;
    }
}
