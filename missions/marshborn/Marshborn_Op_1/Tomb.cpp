// Marshborn_Op_1: the mummy's tomb, woken by reading its inscription twice,
// the hard-only undead, and objective 140 over the tomb, the pike creatures
// and the crypt.
#include "DialogueStreamNodeParams.h"
#include "State.h"
#include "UnitFacing.h"

namespace {

// Only the first `count` entries are checked. A count of 0 returns false.
bool AnyAlive(BattleScriptInterface* bsi, const unsigned int* units, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        if (bsi->UnitIsUnitAlive(units[i]))
            return true;
    return false;
}

// The mummy, then the five undead, stopping at the first alive.
bool AnyTombUnitAlive(BattleScriptInterface* bsi)
{
    return bsi->UnitIsUnitAlive(State.Mummy) || AnyAlive(bsi, State.TombZombies, 5);
}

void OfferInscriptionAgain(BattleScriptInterface* bsi)
{
    // Resetting the action state with true and registering action 46 again lets the inscription be
    // used once more. `WakeTomb` resets with false and does not register it again.
    bsi->ObjectResetContextActionState(State.TombInscription, true);
    bsi->RegisterObjectContextAction(State.TombInscription, 46);
}

// The reader's one-node monologue in `slot`, played with the units around
// turned towards the reader.
void SayInscription(BattleScriptInterface* bsi, StreamSlot slot, unsigned int reader, unsigned int actor,
                    unsigned int line, unsigned int tag)
{
    // A reference into `DialogueStreams` is used, so the stream the call sets up is kept in the
    // record's slot for `slot`.
    unsigned int& stream = State.DialogueStreams[slot];
    bsi->DialogueCreateMonologueStream(true, stream, true, false, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = reader;
    node.actor = actor;
    node.line = line;
    // Second readings pass `TAG_TOMB_WAKES` here, which is the tag `WakeTomb` registers. The first
    // skink reading passes `NONE_ID`.
    node.eventTag1 = tag;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    UnitFaceAllUnitsInRadiusOfUnit(bsi, reader, 0, 10);
    bsi->DialogueStartDialogueStream(stream);
}

// The inscription is used up: its reading wakes the tomb.
void WakeTomb(BattleScriptInterface* bsi)
{
    bsi->ObjectResetContextActionState(State.TombInscription, false);
    bsi->RegisterDialogueLine(TAG_TOMB_WAKES);
}

// A row describes one tomb undead: the timer that raises it, its index in `TombZombies`, the
// `WaypointIDs` indices of its spawn and facing points, and the middle value given to
// `SetOverrideByDifficulty`.
struct TombUndead {
    Timer timer;
    unsigned int slot;
    unsigned int spawn;
    unsigned int face;
    unsigned int normalSet;
};

// The rows hold waypoint slots rather than IDs because the IDs only exist after lookup. Their
// order matches the delays set in `OnTombTimer`: 1 at 0.1, 4 at 0.25, 3 at 0.3, 2 at 0.4 and 5 at
// 0.75. Slots 0 and 3 take 398, the others take 25.
constexpr TombUndead kTombUndead[] = {
    {TIMER_TOMB_UNDEAD_1, 0, WaypointSlot("WP_MUMMY_TOMB_ZOMBIE_1"), WaypointSlot("WP_RAND_ZOMB_FACE_1"), 398},
    {TIMER_TOMB_UNDEAD_4, 3, WaypointSlot("WP_MUMMY_TOMB_ZOMBIE_4"), WaypointSlot("WP_RAND_ZOMB_FACE_4"), 398},
    {TIMER_TOMB_UNDEAD_3, 2, WaypointSlot("WP_MUMMY_TOMB_ZOMBIE_3"), WaypointSlot("WP_RAND_ZOMB_FACE_3"), 25},
    {TIMER_TOMB_UNDEAD_2, 1, WaypointSlot("WP_MUMMY_TOMB_ZOMBIE_2"), WaypointSlot("WP_RAND_ZOMB_FACE_2"), 25},
    {TIMER_TOMB_UNDEAD_5, 4, WaypointSlot("WP_MUMMY_TOMB_ZOMBIE_5"), WaypointSlot("WP_RAND_ZOMB_FACE_5"), 25},
};

void RaiseTombUndead(BattleScriptInterface* bsi, const TombUndead& row)
{
    unsigned int& undead = State.TombZombies[row.slot];
    // The IDs are read from `WaypointIDs` at spawn time, once they have been looked up.
    bsi->UnitCreate(85, 8, undead, WaypointIDs[row.spawn], false, true);
    bsi->UnitFaceWaypoint(undead, WaypointIDs[row.face], false, false);
    bsi->UnitPlayAnimationOnce(undead, 84, NONE_ID);
    bsi->RegisterUnitKilled(undead);
    bsi->RegisterAnimationComplete(undead, NONE_ID);
    SetOverrideByDifficulty(bsi, State.Difficulty, undead, 26, row.normalSet, 25);
}

} // namespace

void SetupMummyTomb(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    s.TombAwakened = 0; // sealed until its second reading, in every battle
    bsi->UnitCreate(274, 8, s.Mummy, WAYPOINT("WP_MUMMY_TOMB_MUMMY_SPAWN"), false, true);
    SetOverrideByDifficulty(bsi, s.Difficulty, s.Mummy, 399, 400, 401);
    bsi->RegisterUnitKilled(s.Mummy);
    bsi->UnitFaceWaypoint(s.Mummy, WAYPOINT("WP_MUMMY_FACE"), false, false);
    // The mummy starts hidden. `TIMER_MUMMY_RISES` shows it again, and the 0.1 timer started next
    // plays animation 83 on it meanwhile.
    bsi->UnitHide(s.Mummy, true, false);
    bsi->RegisterCountdownGameTimer(TIMER_MUMMY_DORMANT, 0.1f, NONE_ID);
    // The hard spawn group is switched off for every difficulty. Only on hard is a trigger set for
    // player 0 within 10 of `WP_HARD_ZOMBIE_SPAWN`.
    bsi->UnitSpawnEnable(Name("Mummy_Zone_Zombies_HARD"), false);
    if (IsHard())
        bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_HARD_ZOMBIE_SPAWN"), 10);
    bsi->RegisterObjectContextAction(s.TombInscription, 46);
}

void ReadTombInscription(BattleScriptInterface* bsi, unsigned int reader)
{
    MissionState& s = State;
    const unsigned int type = bsi->UnitGetUnitType(reader);
    const bool first = !s.InscriptionRead;
    if (type == 231) {
        if (first) {
            s.InscriptionRead = 1;
            // This first reading builds its node here rather than through `SayInscription`. Its
            // node has no tag, and two sounds play between adding the node and turning the units.
            unsigned int& stream = s.DialogueStreams[STREAM_INSCRIPTION_231_FIRST];
            bsi->DialogueCreateMonologueStream(true, stream, true, false, false);
            DialogueStreamNodeParams node;
            node.Reset();
            node.speakerUnit = reader;
            node.actor = 34;
            node.line = 11000;
            bsi->DialogueAddNodeToDialogueStream(stream, node);
            bsi->SoundPlaySound(1259, 0.8f, 0, -1.0f, false);
            bsi->SoundPlaySound(2181, 0.7f, 0, -1.0f, false);
            UnitFaceAllUnitsInRadiusOfUnit(bsi, reader, 0, 10);
            bsi->DialogueStartDialogueStream(stream);
            OfferInscriptionAgain(bsi);
        } else {
            SayInscription(bsi, STREAM_INSCRIPTION_231_SECOND, reader, 34, 11002, TAG_TOMB_WAKES);
            bsi->SoundPlaySound(1259, 0.8f, 0, -1.0f, false);
            bsi->SoundPlaySound(2181, 0.7f, 0, -1.0f, false);
            bsi->SoundPlaySound(82, 0.6f, 0, -1.0f, false);
            WakeTomb(bsi);
        }
    } else if (type == 1 || type == 226) {
        if (first) {
            s.InscriptionRead = 1;
            SayInscription(bsi, STREAM_INSCRIPTION_SKINK_FIRST, reader, 38, 11005, NONE_ID);
            OfferInscriptionAgain(bsi);
        } else {
            SayInscription(bsi, STREAM_INSCRIPTION_SKINK_SECOND, reader, 38, 11007, TAG_TOMB_WAKES);
            WakeTomb(bsi);
        }
    } else {
        if (!s.InscriptionHintDone) {
            s.InscriptionHintDone = 1;
            bsi->AddHint(68);
        }
        OfferInscriptionAgain(bsi);
    }
}

void OnTombTimer(BattleScriptInterface* bsi, Timer timer)
{
    MissionState& s = State;
    switch (timer) {
    case TIMER_MUMMY_DORMANT:
        bsi->UnitPlayAnimation(s.Mummy, 83, NONE_ID, false);
        return;
    case TIMER_TOMB_WAKES:
        // The mummy rises at once, then the five undead follow at staggered delays from 0.1 to
        // 0.75.
        bsi->RegisterCountdownGameTimer(TIMER_MUMMY_RISES, 0.0f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_TOMB_UNDEAD_1, 0.1f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_TOMB_UNDEAD_4, 0.25f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_TOMB_UNDEAD_3, 0.3f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_TOMB_UNDEAD_2, 0.4f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_TOMB_UNDEAD_5, 0.75f, NONE_ID);
        return;
    case TIMER_MUMMY_RISES:
        bsi->UnitHide(s.Mummy, false, false);
        bsi->ObjectPlayAnimation(s.TombSarcophagus, 1, NONE_ID, false);
        bsi->UnitPlayAnimationOnce(s.Mummy, 84, NONE_ID);
        bsi->RegisterAnimationComplete(s.Mummy, NONE_ID);
        return;
    default:
        // Any other timer is looked up in `kTombUndead`. A timer with no matching row does
        // nothing.
        for (const TombUndead& row : kTombUndead)
            if (row.timer == timer)
                RaiseTombUndead(bsi, row);
        return;
    }
}

void TombUnitKilled(BattleScriptInterface* bsi)
{
    // Every tomb kill checks objective 140 first, then whether the tomb itself is cleared.
    CheckTombObjective(bsi);
    if (!AnyTombUnitAlive(bsi))
        ClearMummyTomb(bsi);
}

void ClearMummyTomb(BattleScriptInterface* bsi)
{
    // Two of the six may fall in one moment and both find all dead: the
    // tomb is cleared once.
    if (State.TombCleared)
        return;
    State.TombCleared = 1;
    bsi->MissionObjectiveMarkAsComplete(66, true);
    bsi->PlayerGiveGlobalExperience(0, 200, true, NONE_ID, true);
}

void CheckTombObjective(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    if (s.TombObjectiveDone)
        return;
    // The checks run cheapest first. For example, on normal with `TombAwakened` 1, all 12 pike
    // creatures dead, `CryptSpawnCount` at 10 with the last spawn dead, and the mummy and five
    // undead dead, objective 140 completes once.
    if (s.TombAwakened == 0 || (IsHard() && s.HardZombiesSpawned == 0))
        return;
    if (AnyAlive(bsi, s.PikeCreatures, PIKE_CREATURE_COUNT))
        return;
    // The crypt counts once its tenth undead has been raised and has died.
    if (s.CryptSpawnCount < CRYPT_UNDEAD_COUNT || bsi->UnitIsUnitAlive(s.LastCryptSpawn))
        return;
    if (IsHard() && AnyAlive(bsi, s.HardZombies, 3))
        return;
    if (AnyTombUnitAlive(bsi))
        return;
    s.TombObjectiveDone = 1;
    bsi->MissionObjectiveMarkAsComplete(140, true);
}

void SpawnHardZombie(BattleScriptInterface* bsi, Timer timer)
{
    static constexpr unsigned int spawns[3] = {WaypointSlot("WP_HARD_ZOMBIE_1"), WaypointSlot("WP_HARD_ZOMBIE_2"),
                                               WaypointSlot("WP_HARD_ZOMBIE_3")};
    static constexpr unsigned int faces[3] = {WaypointSlot("WP_HARD_ZOMBIE_1_FACE"),
                                              WaypointSlot("WP_HARD_ZOMBIE_2_FACE"),
                                              WaypointSlot("WP_HARD_ZOMBIE_3_FACE")};
    // `TIMER_HARD_UNDEAD_1` maps to slot 0 and `TIMER_HARD_UNDEAD_2` to slot 1. Any other timer
    // maps to slot 2.
    const unsigned int slot = timer == TIMER_HARD_UNDEAD_1 ? 0 : timer == TIMER_HARD_UNDEAD_2 ? 1 : 2;
    unsigned int& undead = State.HardZombies[slot];
    // Unlike the tomb undead, these get no difficulty override and no animation-complete
    // registration. Animation 84 is played through `UnitPlayAnimation`.
    bsi->UnitCreate(85, 8, undead, WaypointIDs[spawns[slot]], false, true);
    bsi->UnitFaceWaypoint(undead, WaypointIDs[faces[slot]], false, false);
    bsi->UnitPlayAnimation(undead, 84, NONE_ID, false);
    bsi->RegisterUnitKilled(undead);
}
