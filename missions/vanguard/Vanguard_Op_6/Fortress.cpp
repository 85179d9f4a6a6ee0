// Vanguard_Op_6: the compound's turrets, generator and fortress, the three
// conditions of the victory, and the launchers of the cannon and closing
// cinematics.
#include "L_Vector.h"
#include "State.h"

namespace {

// Objective ids marked complete by OnFortressEvent, one for each victory condition.
constexpr unsigned int OBJECTIVE_FORTRESS = 69;
constexpr unsigned int OBJECTIVE_GENERATOR = 70;
constexpr unsigned int OBJECTIVE_THIRD_GOAL = 175;

// The battle is won when all three conditions hold. ThirdGoalDone is set either by the context
// action or by picking up item 36.
bool AllConditionsMet()
{
    return State.FortDestroyed && State.ShieldDown && State.ThirdGoalDone != 0;
}

// The last condition met: the closing cinematic, then the win, once.
void Win(BattleScriptInterface* bsi, BSEvent cause)
{
    // Marked ended before the cinematic: it deletes every unit, and the
    // defeat trigger armed at the start of play must not end the battle a
    // second time, nor a later report replay the ending.
    State.BattleEnded = true;
    LaunchClosingCinematic(bsi);
    // EndBattle sets BattleEnded again and reports the cause that met the last condition.
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    EndBattle(bsi, true, cause);
}

} // namespace

// Handles three turret reports: a turret destroyed, a spell disabling a turret, and that turret's
// recovery timer.
void OnTurretEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int turret, unsigned int userValue)
{
    MissionState& s = State;
    if (code == BSE_BUILDING_KILLED) {
        // Event passes only listed turrets. The loop finds the matching index so that turret's
        // beam effect is removed.
        for (unsigned int i = 0; i < TURRET_COUNT; ++i)
            if (Owns(turret, s.TurretBuildings[i])) {
                bsi->EffectKillEffect(s.BeamEffects[i]);
                break;
            }
        s.TurretsDestroyed += 1;
        // Only when the count equals TURRET_COUNT is the generator replaced by object 449 and
        // watched. Its destruction later arrives as BSE_OBJECT_DESTROYED and lowers the shield.
        if (s.TurretsDestroyed == TURRET_COUNT) {
            s.GeneratorObject = bsi->ObjectReplaceObject(s.GeneratorObject, 449, 1, true);
            bsi->RegisterObjectDestroyed(s.GeneratorObject);
        }
    } else if (code == BSE_SPELL_ACTIVATED_ON_BUILDING) {
        bsi->BuildingPlayAnimation(turret, 19, 0, false, false);
        bsi->BuildingSetCanAttackOverride(turret, false);
        bsi->RegisterCountdownGameTimer(TIMER_TURRET_RECOVER, 30, turret);
    } else if (code == BSE_COUNTDOWN_TIMER_EXPIRED) {
        bsi->BuildingPlayAnimation(userValue, 30, 0, false, false);
        bsi->BuildingSetCanAttackOverride(userValue, true);
    }
}

void OnFortressEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int, unsigned int a2)
{
    MissionState& s = State;
    // Only the health report carrying 1 in a2 counts as the fortress falling.
    if (code == BSE_BUILDING_HEALTH_BELOW_PERCENTAGE && a2 == 1) {
        bsi->BuildingUnsetOverrideAnimation(s.FortBuilding);
        s.FortDestroyed = true;
        bsi->MissionObjectiveMarkAsComplete(OBJECTIVE_FORTRESS, true);
        bsi->SoundStopSound(s.FortressSound1, 6.0f);
        bsi->SoundStopSound(s.FortressSound2, 6.0f);
        bsi->BuildingDeleteBuilding(s.FortBuilding);
        // The victory object is placed where the fortress stood; the closing cinematic animates
        // it.
        s.VictoryObject = bsi->ObjectCreateObjectAtPosition(203, 0, L_TERRAIN_LAYER_ABOVE_GROUND, 122.67f, 204.32f, -0.34f,
                                                            -11.14f);
    } else if (code == BSE_OBJECT_DESTROYED) {
        s.ShieldDown = true;
        // With the shield down, the fortress becomes vulnerable, the cannon cinematic plays, and
        // roadblocks 1 and 3 open while 4 closes.
        bsi->BuildingSetInvincible(s.FortBuilding, false);
        bsi->MissionObjectiveMarkAsComplete(OBJECTIVE_GENERATOR, true);
        LaunchCannonCinematic(bsi);
        bsi->SetRoadblockPassability(1, true);
        bsi->SetRoadblockPassability(3, true);
        bsi->SetRoadblockPassability(4, false);
    } else if (code == BSE_OBJECT_TYPE_CONTEXT_ACTION) {
        bsi->MissionObjectiveMarkAsComplete(OBJECTIVE_THIRD_GOAL, true);
        bsi->ObjectKillObject(a2, true);
        s.ThirdGoalDone = 1;
    }
    // Checked after every branch. Win can run only once, because it sets BattleEnded and Event
    // then drops every further report.
    if (AllConditionsMet())
        Win(bsi, static_cast<BSEvent>(code));
}

// The item route to the third goal. Unlike the context action, it marks no objective.
void OnThirdGoalItem(BattleScriptInterface* bsi)
{
    State.ThirdGoalDone = 1;
    if (State.FortDestroyed && State.ShieldDown)
        Win(bsi, BSE_PLAYER_GAINED_PICKUP_ITEM);
}

void LaunchCannonCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    for (unsigned int player = 0; player <= 5; ++player)
        bsi->UnitHideAll(true, player, false);
    float x = 0.0f;
    float y = 0.0f;
    bsi->GameCameraGetTarget(x, y);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToAboveGround();
    PlayCannonCinematic(bsi);
    bsi->SetVisibleTerrainLayer(layer);
    // 0 marks the objectives screen as due. OnTimer pops it and resets this to NONE_ID.
    State.PopObjectivesPending = 0;
    bsi->RegisterCountdownGameTimer(TIMER_CINEMATIC_RESTORE, 1.1f, NONE_ID);
    for (unsigned int player = 0; player <= 5; ++player)
        bsi->UnitHideAll(false, player, false);
    bsi->GameCameraSetTarget(x, y);
    bsi->BuildingSetCanAttackOverride(State.FortBuilding, true);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

// Fades out first, then plays the closing cinematic; Win fades back in and ends the battle.
void LaunchClosingCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayClosingCinematic(bsi);
}
