// Vanguard_Op_2: the ancient spirit. It asks the party for help; three
// revenants rise in a rite of braziers and music; the third one's death
// yields item 8, which the spirit takes back before it vanishes.
#include "State.h"

namespace {

// The mission item the third revenant yields; TalkToSpirit takes it back, and SpiritItemGained
// watches for its loss.
constexpr unsigned int ITEM_SPIRIT = 8;

// i must be below REVENANT_COUNT; index i pairs revenants[i] with the i-th waypoint, both here and
// in SpiritOuterRing.
unsigned int RevenantWaypoint(unsigned int i)
{
    const unsigned int waypoints[REVENANT_COUNT] = {WP_ELVEN_REVENANT_1, WP_ELVEN_REVENANT_2, WP_ELVEN_REVENANT_3};
    return waypoints[i];
}

// Stops the two loops that RiteBegins stores in sceneSounds[2] and [1], each fading over 3 s; used
// when the spirit fades, when it is slain and after the third revenant falls.
void StopRiteLoops(BattleScriptInterface* bsi)
{
    bsi->SoundStopSound(sceneSounds[2], 3.0f);
    bsi->SoundStopSound(sceneSounds[1], 3.0f);
}

// Asks to be told of each revenant's death, which is what drives the counting in RevenantSlain.
void RegisterRevenantDeaths(BattleScriptInterface* bsi)
{
    for (unsigned int revenant : revenants)
        bsi->RegisterUnitKilled(revenant);
}

// Starts the rite: the spirit's animation, two loops kept for StopRiteLoops, an effect at every
// revenant waypoint, and kill reports for the revenants. spiritRiteStep rises by two in all, so a
// rite started at 0 reaches RiteStep's first stage, 2, when TIMER_RITE_STEP fires 3 s later.
void RiteBegins(BattleScriptInterface* bsi, NextTimer& next)
{
    bsi->UnitPlayAnimation(ancientSpirit, 30, NONE_ID, false);
    bsi->SoundPlaySoundAtWaypoint(490, WP_ANCIENT_SPIRIT, 0.4f, 0.0f, -1.0f, false);
    sceneSounds[2] = bsi->SoundPlaySoundAtWaypoint(2520, WP_ANCIENT_SPIRIT, 0.3f, 1.0f, -1.0f, false);
    sceneSounds[1] = bsi->SoundPlaySoundAtWaypoint(2521, WP_ANCIENT_SPIRIT, 0.3f, 10.0f, -1.0f, false);
    for (unsigned int i = 0; i < REVENANT_COUNT; ++i) {
        unsigned int effect = NONE_ID;
        bsi->EffectPlayWayPoint(1062, RevenantWaypoint(i), 0, effect);
    }
    bsi->SoundPlaySoundAtWaypoint(281, WP_ANCIENT_SPIRIT, -1.0f, 0.0f, -1.0f, false);
    RegisterRevenantDeaths(bsi);
    spiritRiteStep += 1;
    bsi->RegisterCountdownGameTimer(TIMER_RITE_STEP, 3.0f, NONE_ID);
    spiritRiteStep += 1;
}

// Raises the revenants one stage at a time, keyed by spiritRiteStep: 2 lights the braziers, locks
// the music theme and raises the first; 3 raises the second; any other value raises the third and
// unlocks the theme. The first two stages advance the step and re-arm the timer 5 s later, so the
// three revenants rise 5 s apart and the chain ends with the third.
void RiteStep(BattleScriptInterface* bsi, NextTimer& next)
{
    if (spiritRiteStep == 2) {
        for (unsigned int brazier : braziers)
            bsi->ObjectPlayAnimation(brazier, 1, NONE_ID, false);
        bsi->MusicPlayMusic(4, 2, 1.0f, 0.0f, false, 0.0f);
        bsi->MusicLockTheme();
        bsi->MusicSetMusicPlayList(false, 4, 13, 14, 0, 2, 3, 5, NONE_ID, NONE_ID, NONE_ID);
        bsi->SoundPlaySoundAtWaypoint(287, WP_ANCIENT_SPIRIT, 1.0f, 0.3f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(568, WP_ANCIENT_SPIRIT, 1.0f, 0.5f, -1.0f, false);
        // Kept apart from the two loops so RevenantSlain can stop it once the third revenant is
        // dead.
        riteSound = bsi->SoundPlaySoundAtWaypoint(549, WP_ANCIENT_SPIRIT, 1.0f, 0.5f, -1.0f, false);
        bsi->UnitPlayAnimationOnce(revenants[0], 75, NONE_ID);
        bsi->RegisterAnimationComplete(revenants[0], NONE_ID);
        spiritRiteStep += 1;
        next.Set(TIMER_RITE_STEP, 5.0f);
    } else if (spiritRiteStep == 3) {
        bsi->UnitPlayAnimationOnce(revenants[1], 7, NONE_ID);
        bsi->RegisterAnimationComplete(revenants[1], NONE_ID);
        spiritRiteStep += 1;
        next.Set(TIMER_RITE_STEP, 5.0f);
    } else {
        bsi->UnitPlayAnimationOnce(revenants[2], 75, NONE_ID);
        bsi->RegisterAnimationComplete(revenants[2], NONE_ID);
        bsi->MusicUnlockTheme();
    }
}

// After the spirit fades: it plays its closing sounds, scatters three object types around its
// waypoint within 5 units and releases the music theme.
void SpiritVanishes(BattleScriptInterface* bsi)
{
    bsi->SoundPlaySoundAtWaypoint(264, WP_ANCIENT_SPIRIT, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1258, 0.7f, 2.0f, -1.0f, false);
    bsi->RegisterAnimationComplete(ancientSpirit, NONE_ID);
    for (unsigned int type : {874u, 873u, 917u})
        bsi->ObjectCreateAroundWaypoint(type, 0, WP_ANCIENT_SPIRIT, NONE_ID, 1, 5.0f, 0.0f, false);
    bsi->MusicUnlockTheme();
}

} // namespace

bool IsRevenant(unsigned int unit)
{
    return IsOneOf(unit, revenants);
}

// Returns true only for the spirit's own timers, so any other id is left for the caller to handle.
// The facing timer re-arms itself every 10 s with no end condition here.
bool SpiritTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next)
{
    switch (timer) {
    case TIMER_SPIRIT_FACES_PLAYER:
        bsi->UnitFaceNearestPlayerUnit(ancientSpirit, 0, true, false);
        next.Set(TIMER_SPIRIT_FACES_PLAYER, 10.0f);
        return true;
    case TIMER_RITE_BEGINS:
        RiteBegins(bsi, next);
        return true;
    case TIMER_RITE_STEP:
        RiteStep(bsi, next);
        return true;
    // The fade animation starts now, and the vanishing follows 2 s later through
    // TIMER_SPIRIT_VANISHES.
    case TIMER_SPIRIT_FADES:
        bsi->UnitPlayAnimation(ancientSpirit, 71, NONE_ID, false);
        bsi->RegisterCountdownGameTimer(TIMER_SPIRIT_VANISHES, 2.0f, NONE_ID);
        StopRiteLoops(bsi);
        return true;
    case TIMER_SPIRIT_VANISHES:
        SpiritVanishes(bsi);
        return true;
    default:
        return false;
    }
}

// The three revenants are created at 1.5 scale, dormant and non-interactable; only the first two
// get object drops (5 and 28), and the third yields ITEM_SPIRIT on death instead, through
// RevenantSlain.
void SpiritOuterRing(BattleScriptInterface* bsi)
{
    const unsigned int types[REVENANT_COUNT] = {102, 102, 103};
    for (unsigned int i = 0; i < REVENANT_COUNT; ++i) {
        bsi->UnitCreateWithScale(types[i], 2, revenants[i], RevenantWaypoint(i), L_Vector(1.5f, 1.5f, 1.5f), false,
                                 true);
        OverrideByDifficulty(bsi, revenants[i], 350, 351, 352);
    }
    bsi->UnitPlayAnimationOnce(revenants[0], 73, NONE_ID);
    bsi->UnitPlayAnimationOnce(revenants[1], 74, NONE_ID);
    bsi->UnitPlayAnimationOnce(revenants[2], 73, NONE_ID);
    bsi->UnitSetObjectDrop(revenants[0], 5);
    bsi->UnitSetObjectDrop(revenants[1], 28);
    for (unsigned int revenant : revenants)
        bsi->UnitSetNonInteractable(revenant, true);
}

// The spirit is spawned facing the first unit found within 6 units of its waypoint, marked as
// offering a quest, and from then on turns every 10 s toward the nearest player unit.
void SpiritInnerRing(BattleScriptInterface* bsi, NextTimer& next)
{
    unsigned int visitor = NONE_ID;
    bsi->UnitGetFirstUnitNearWaypoint(WP_ANCIENT_SPIRIT, 0, 6.0f, visitor, false, NONE_ID);
    const float scale = 1.6625f;
    bsi->UnitCreateWithScale(94, 2, ancientSpirit, WP_ANCIENT_SPIRIT, L_Vector(scale, scale, scale), false, true);
    bsi->UnitStandGround(ancientSpirit, false, false);
    bsi->SoundPlaySoundAtWaypoint(496, WP_ANCIENT_SPIRIT, 0.6f, 0.5f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(284, WP_ANCIENT_SPIRIT, 0.2f, 0.8f, -1.0f, false);
    bsi->UnitFaceUnit(ancientSpirit, visitor, true, false);
    bsi->UnitSetNPCDialogueState(ancientSpirit, NPC_QUEST_AVAILABLE);
    bsi->RegisterDialogueWithNPC(ancientSpirit);
    next.Set(TIMER_SPIRIT_FACES_PLAYER, 10.0f);
}

// On the first call (step 0) it arms the revenant deaths and waits for player 0 within 10 of
// WP_ELVEN_MASSACRE. On any later call it advances the step and lets the rite step timer fire in 3
// s.
void ElvenMassacre(BattleScriptInterface* bsi, NextTimer& next)
{
    if (spiritRiteStep == 0) {
        RegisterRevenantDeaths(bsi);
        spiritRiteStep = 1;
        bsi->RegisterPlayerNearWaypoint(0, WP_ELVEN_MASSACRE, 10);
    } else {
        next.Set(TIMER_RITE_STEP, 3.0f);
        spiritRiteStep += 1;
    }
}

// Three replies: the first talk greets the player and ends on tag 18; later, holding ITEM_SPIRIT,
// the player completes objective 18 and loses the item, ending on tag 17; otherwise the spirit
// asks for the rite, ending on tag 16.
void TalkToSpirit(BattleScriptInterface* bsi)
{
    if (!spiritGreeted) {
        spiritGreeted = true;
        bsi->UnitFaceNearestPlayerUnit(ancientSpirit, 0, true, false);
        bsi->UnitSetNPCDialogueState(ancientSpirit, NPC_NONE);
        StreamBuilder stream(bsi, false);
        stream.Speaker(ancientSpirit).Animation(76).Line(10105).Add();
        stream.Line(10107).EndTag(18).Add();
        stream.Start();
    } else if (bsi->PlayerHasPickupItem(0, ITEM_SPIRIT)) {
        bsi->MissionObjectiveMarkAsComplete(18, true);
        bsi->UnitSetNPCDialogueState(ancientSpirit, NPC_NONE);
        bsi->PlayerRemoveMissionItem(0, ITEM_SPIRIT);
        StreamBuilder stream(bsi, false);
        stream.Speaker(ancientSpirit).Line(10100).Extras(636, 2883, 503).EndTag(17).Add();
        stream.Start();
    } else {
        bsi->UnitFaceNearestPlayerUnit(ancientSpirit, 0, true, false);
        bsi->UnitSetNPCDialogueState(ancientSpirit, NPC_NONE);
        StreamBuilder stream(bsi, false);
        stream.Speaker(ancientSpirit).Animation(76).Line(10120).Extras(635, 2882, 503).EndTag(16).Add();
        stream.Start();
    }
}

// Handles the end tags of TalkToSpirit's streams and returns false for any other tag. Tag 18
// offers the dialogue again; tag 16 starts the rite 3 s later and starts watching for the spirit's
// death; tag 17 fades the spirit after 1 s, and it vanishes 2 s after that.
bool SpiritTag(BattleScriptInterface* bsi, unsigned int tag, NextTimer& next)
{
    switch (tag) {
    case 18:
        bsi->UnitPlayAnimation(ancientSpirit, 30, NONE_ID, false);
        bsi->UnitSetNPCDialogueState(ancientSpirit, NPC_QUEST_AVAILABLE);
        bsi->RegisterDialogueWithNPC(ancientSpirit);
        return true;
    case 16: // the rite is asked for
        bsi->MusicStopMusic(1.0f);
        bsi->UnitPlayAnimation(ancientSpirit, 11, NONE_ID, false);
        bsi->SoundPlaySoundAtWaypoint(2470, WP_ANCIENT_SPIRIT, 0.6f, 0.0f, -1.0f, false);
        EnableObjective11Once(bsi);
        bsi->MissionObjectiveEnable(18, bsi->GetPlayer(0), WP_ELVEN_MASSACRE, true, false);
        bsi->MissionObjectiveSelect(18);
        bsi->SoundPlaySoundAtWaypoint(633, WP_ANCIENT_SPIRIT, -1.0f, 0.0f, -1.0f, false);
        bsi->RegisterCountdownGameTimer(TIMER_RITE_BEGINS, 3.0f, NONE_ID);
        bsi->RegisterUnitKilled(ancientSpirit);
        bsi->FadeScreen(7.0f, 0.0f, 0.0f, 0.1f, 3.0f); // a faint red tint
        return true;
    case 17: // the item is returned
        bsi->UnitPlayAnimationOnce(ancientSpirit, 85, NONE_ID);
        bsi->SoundPlaySound(1257, 0.3f, 2.0f, -1.0f, false);
        next.Set(TIMER_SPIRIT_FADES, 1.0f);
        return true;
    default:
        return false;
    }
}

// A risen revenant becomes interactable, changes to player 1 and turns on the spirit.
void RevenantRisen(BattleScriptInterface* bsi, unsigned int revenant)
{
    bsi->UnitSetNonInteractable(revenant, false);
    bsi->UnitChangePlayer(revenant, 1);
    bsi->UnitAttackUnit(revenant, ancientSpirit, false);
}

// revenantsSlain counts every call, in any order. Only the death of revenants[2] while the spirit
// lives hands over the item, and the rite is closed when the count reaches exactly 3: braziers
// out, sounds stopped, red tint cleared.
void RevenantSlain(BattleScriptInterface* bsi, unsigned int revenant)
{
    revenantsSlain += 1;
    if (Is(revenant, revenants[2]) && bsi->UnitIsUnitAlive(ancientSpirit)) {
        bsi->PlayerGiveMissionItem(0, ITEM_SPIRIT, true);
        bsi->UnitSetNPCDialogueState(ancientSpirit, NPC_QUEST_DONE);
        bsi->RegisterDialogueWithNPC(ancientSpirit);
        bsi->RegisterPlayerLostPickupItem(0, ITEM_SPIRIT, NONE_ID);
    }
    if (revenantsSlain == 3) {
        for (unsigned int brazier : braziers)
            bsi->ObjectPlayAnimation(brazier, 24, NONE_ID, false);
        bsi->SoundStopSound(riteSound, 3.0f);
        StopRiteLoops(bsi);
        bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 3.0f);
    }
}

// Once spiritItemLost is set, the spirit's death changes nothing; otherwise it fails objective 18
// and undoes the rite's tint and loops.
void SpiritSlain(BattleScriptInterface* bsi)
{
    if (spiritItemLost)
        return;
    bsi->MissionObjectiveMarkAsFailed(18, true);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 3.0f);
    StopRiteLoops(bsi);
}

void SpiritItemGained(BattleScriptInterface* bsi)
{
    bsi->UnitSetNPCDialogueState(ancientSpirit, NPC_QUEST_DONE);
    // The dialogue is registered again only while the spirit is alive; the watch for the item's
    // loss is re-armed either way.
    if (bsi->UnitIsUnitAlive(ancientSpirit))
        bsi->RegisterDialogueWithNPC(ancientSpirit);
    bsi->RegisterPlayerLostPickupItem(0, ITEM_SPIRIT, NONE_ID);
}
