// Marshborn_Op_2: the staged encounter. A creature bursts out near the
// player in a soft cinematic of four stages, each started by a countdown
// timer, while the battle goes on.
#include "State.h"

namespace {

void StageShowPlace(BattleScriptInterface* bsi)
{
    // The soft cinematic lets the battle run on. Player 0's units within 50 turn toward the spawn.
    bsi->CinematicBeginSoftCinematicMode(true, false, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_UMBERHULK_CAMERA_START"), 1.0f, true, true);
    bsi->WaitGameTime(2.0f);
    bsi->UnitFaceAllUnitsInRadiusAtWaypoint(0, WP_UMBERHULK_SPAWN, 50.0f, WP_UMBERHULK_SPAWN, true);
    // Setting this flag routes the later stage timers through the RunEncounter call in Event.
    S.EncounterRunning = 1;
    bsi->MusicPlayMusic(5, 1, 1.0f, 2.0f, false, 53.0f);
    // The three sound handles are kept so that StageEnd can stop each with its own fade.
    S.AmbientSounds[0] = bsi->SoundPlaySound(1207, 0.4f, 8.0f, -1.0f, false);
    S.AmbientSounds[1] = bsi->SoundPlaySound(1209, 0.5f, 5.0f, -1.0f, false);
    S.AmbientSounds[2] = bsi->SoundPlaySound(1225, 0.4f, 8.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2520, WP_UMBERHULK_SPAWN, 0.3f, 1.0f, -1.0f, false);
    bsi->RegisterCountdownGameTimer(TIMER_ENCOUNTER_CREATURE, 1.5f, NONE_ID);
}

void StageCreature(BattleScriptInterface* bsi)
{
    bsi->CameraFollowPath(Name("CP_UMBERHULK_ENCOUNTER"));
    // The creature is raised for player 3. Fog of war is revealed within 20 of the spawn until
    // StageEnd stops it.
    bsi->UnitCreateWithStateAnimState(98, 3, S.EncounterCreature, WP_UMBERHULK_SPAWN, 72, false, true);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_UMBERHULK_SPAWN, 20);
    bsi->UnitSetOverrideParameters(S.EncounterCreature, ByDifficulty(Difficulty, 66u, 11u, 67u, 11u));
    struct Drop {
        unsigned int champion;
        unsigned int drop;
    };
    static const Drop drops[] = {{231, 94}, {232, 107}, {233, 109}, {234, 108}};
    // The drop is set by player 0's champion type, and the first match wins. A champion not in the
    // table gives no drop.
    for (const Drop& d : drops) {
        if (bsi->GetChampionType(0) == d.champion) {
            bsi->UnitSetObjectDrop(S.EncounterCreature, d.drop);
            break;
        }
    }
    bsi->UnitFaceWaypoint(S.EncounterCreature, WP_UMBERHULK_SPAWN, true, false);
    bsi->UnitPatrolToWaypoint(S.EncounterCreature, WP_UMBERHULK_SPAWN, false, false, false);
    // The kill is registered so that OnUnitKilled sees the creature's death.
    bsi->RegisterUnitKilled(S.EncounterCreature);
    bsi->RegisterCountdownGameTimer(TIMER_ENCOUNTER_SEIZE, 7.0f, NONE_ID);
}

void StageSeize(BattleScriptInterface* bsi)
{
    // The victim is the first player 0 unit within 15 of the spawn. The creature both attacks it
    // and moves onto it.
    bsi->UnitGetFirstUnitNearWaypoint(WP_UMBERHULK_SPAWN, 0, 15.0f, S.EncounterVictim, false, NONE_ID);
    bsi->UnitAttackUnit(S.EncounterCreature, S.EncounterVictim, false);
    bsi->UnitMoveToUnit(S.EncounterCreature, S.EncounterVictim, true, false, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_UMBERHULK_FIXED_ENDING"), 2.0f, 3, true, true);
    bsi->RegisterCountdownGameTimer(TIMER_ENCOUNTER_END, 2.0f, NONE_ID);
}

void StageEnd(BattleScriptInterface* bsi)
{
    bsi->UnitAttackUnit(S.EncounterCreature, S.EncounterVictim, false);
    // The creature passes to player 2 and is then set on player 0's units. Clearing
    // EncounterRunning stops Event from routing further reports to RunEncounter.
    bsi->UnitChangePlayer(S.EncounterCreature, 2);
    bsi->SoundStopSound(S.AmbientSounds[0], 2.0f);
    bsi->SoundStopSound(S.AmbientSounds[1], 20.0f);
    bsi->SoundStopSound(S.AmbientSounds[2], 10.0f);
    bsi->MusicSetMusicPlayList(false, 5, 11, 12, 15, 13, 14, 0, NONE_ID, NONE_ID, NONE_ID);
    S.EncounterRunning = 0;
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_UMBERHULK_SPAWN, 20);
    bsi->CinematicEndSoftCinematicMode();
    bsi->UnitAttackPlayerUnit(S.EncounterCreature, 0, false);
}

} // namespace

void ApproachEncounterCreature(BattleScriptInterface* bsi)
{
    // This acts only while the state is 0. Player units within 35 of the spawn are told to stand
    // ground, and the start timer is armed to fire 0.1 s later.
    if (S.EncounterCreatureState != 0)
        return;
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_UMBERHULK_SPAWN, 35.0f);
    bsi->RegisterCountdownGameTimer(TIMER_ENCOUNTER_START, 0.1f, NONE_ID);
}

void RunEncounter(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    // Only timer reports advance the stages. Every other code passed in from Event is dropped
    // here.
    if (code != BSE_COUNTDOWN_TIMER_EXPIRED)
        return;
    switch (value) {
    case TIMER_ENCOUNTER_START: StageShowPlace(bsi); break;
    case TIMER_ENCOUNTER_CREATURE: StageCreature(bsi); break;
    case TIMER_ENCOUNTER_SEIZE: StageSeize(bsi); break;
    case TIMER_ENCOUNTER_END: StageEnd(bsi); break;
    default: break;
    }
}
