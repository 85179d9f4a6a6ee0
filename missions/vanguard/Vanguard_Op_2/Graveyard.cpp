// Vanguard_Op_2: the graveyard. A grave keeper sends the party to a spirit
// guardian and raises ten undead while he speaks. The guardian's death
// yields item 7: handed to the keeper, it raises a skeleton archer that
// walks to the exit gate. Spell 458 on the keeper ends him instead, the
// undead crumble and a summoned devil rises; the guardian returns to fight
// it and, once it is dead, sends a temple warrior to the gate. Either walk
// opens the last portcullis, once.
#include "State.h"

namespace {

// The item picked up after the guardian dies, through GuardianSlain's registration. While the
// player holds it, the keeper gives the reward talk, which takes it away.
constexpr unsigned int ITEM_GUARDIAN = 7;
// Given by the guardian at tag 21 and taken back when the drum is struck.
constexpr unsigned int ITEM_DRUM_TOKEN = 132;

// The undead of timers 37 to 41, two per timer from 38 on.
void RaiseUndead(BattleScriptInterface* bsi, unsigned int slot, unsigned int type, unsigned int waypoint)
{
    // slot indexes risenUndead, and its ten entries are filled 0 to 9 across tag 12 and the rise
    // timers. Each undead belongs to player 2 and starts in animation state 84.
    bsi->UnitCreateWithStateAnimState(type, 2, risenUndead[slot], waypoint, 84, false, true);
    // This report lets OnAnimationComplete turn the undead toward the player one second later.
    bsi->RegisterAnimationComplete(risenUndead[slot], NONE_ID);
}

void QuestTalk(BattleScriptInterface* bsi)
{
    bsi->UnitSetNPCDialogueState(graveKeeper, NPC_NONE);
    StreamBuilder stream(bsi, false);
    // The speaker is set once and carries over to all five lines.
    stream.Speaker(graveKeeper).Line(10100).Add();
    // Tag 12 rides on the second line, where GraveyardTag starts raising the undead.
    stream.Line(10105).Tag(12).Add();
    // Cleared here; otherwise the following lines would keep tag 12 and register it again.
    stream.Line(10110).Tag(NONE_ID).Add();
    stream.Line(10115).Add();
    // The extras go only on this final node, and its end tag 13 gives out the quest.
    stream.Line(10120).Extras(637, 2880, 617).EndTag(13).Add();
    stream.Start();
}

void RewardTalk(BattleScriptInterface* bsi)
{
    // Objective 17 is completed and item 7 removed before the keeper speaks; end tag 14 then
    // raises the skeleton archer.
    bsi->MissionObjectiveMarkAsComplete(17, true);
    bsi->UnitSetNPCDialogueState(graveKeeper, NPC_NONE);
    bsi->PlayerRemoveMissionItem(0, ITEM_GUARDIAN);
    bsi->SoundPlaySpeechFXEvent(24, 75, true, 1);
    StreamBuilder stream(bsi, false);
    stream.Speaker(graveKeeper).Line(10125).Add();
    stream.Line(10130).Add();
    stream.Line(10135).EndTag(14).Add();
    stream.Start();
}

void GuardianAppears(BattleScriptInterface* bsi)
{
    // Created on player 2 with override 4. On easy or hard, health and damage are rescaled and the
    // override becomes 40 or 41; any other difficulty keeps 4.
    bsi->UnitCreate(27, 2, spiritGuardian, WP_SPIRIT_GUARDIAN_SPAWN, false, true);
    bsi->UnitSetNPCDialogueState(spiritGuardian, NPC_QUEST_AVAILABLE);
    bsi->UnitSetOverrideParameters(spiritGuardian, 4);
    if (difficulty == DIFFICULTY_EASY) {
        bsi->UnitSetHealth(spiritGuardian, 70.0f);
        bsi->UnitBattleGearApplyDamageMultiplier(spiritGuardian, 0.7f);
        bsi->UnitSetOverrideParameters(spiritGuardian, 40);
    } else if (difficulty == DIFFICULTY_HARD) {
        bsi->UnitSetMaxHealthByPercent(spiritGuardian, 1.25f);
        bsi->UnitSetHealth(spiritGuardian, 100.0f);
        bsi->UnitBattleGearApplyDamageMultiplier(spiritGuardian, 1.25f);
        bsi->UnitSetOverrideParameters(spiritGuardian, 41);
    }
    bsi->UnitSetObjectDrop(spiritGuardian, 8);
    bsi->UnitGuardWaypoint(spiritGuardian, WP_SPIRIT_GUARDIAN_SPAWN, false, false);
    bsi->RegisterUnitKilled(spiritGuardian);
    StreamBuilder stream(bsi, true);
    stream.Speaker(spiritGuardian).Line(10100).Add();
    stream.Line(10105).Add();
    // End tag 20 makes the drum of war usable.
    stream.Line(10110).EndTag(20).Add();
    stream.Start();
    // Talk with the guardian is answered by HandleGraveyardEvent through TalkToGuardian.
    bsi->RegisterDialogueWithNPC(spiritGuardian);
}

void TalkToGuardian(BattleScriptInterface* bsi)
{
    // Three stages, and the first match wins: the thanks once the devil is dead, a short reminder
    // once the guardian has greeted, otherwise the first talk, whose tag 21 hands out the drum
    // token.
    if (devilSlain) {
        StreamBuilder stream(bsi, true);
        stream.Speaker(spiritGuardian).Line(10155).Add();
        stream.Line(10160).Extras(636, 2881, 2920).EndTag(22).Add();
        stream.Start();
        // The temple warrior appears facing the guardian; tag 22 at the end of the thanks sends it
        // to the gate.
        bsi->UnitCreate(30, 2, templeWarrior, WP_GRAVEYARD_SPIRIT_SPAWN, false, true);
        bsi->UnitFaceUnit(templeWarrior, spiritGuardian, true, false);
        // A guide already on its way keeps its walk; the warrior stays.
        if (!guideWalkStarted)
            guide = templeWarrior;
        // Unlike the other two branches, this one does not register for talk again.
        bsi->UnitSetNPCDialogueState(spiritGuardian, NPC_NONE);
    } else if (guardianGreeted) {
        StreamBuilder stream(bsi, true);
        stream.Speaker(spiritGuardian).Line(10135).Add();
        stream.Line(10140).Add();
        stream.Start();
        bsi->RegisterDialogueWithNPC(spiritGuardian);
    } else {
        StreamBuilder stream(bsi, true);
        stream.Speaker(spiritGuardian).Line(10120).Add();
        stream.Line(10125).Add();
        stream.Line(10130).Extras(637, 2880, 2920).EndTag(21).Add();
        stream.Start();
        bsi->RegisterDialogueWithNPC(spiritGuardian);
        guardianGreeted = true;
    }
}

void SpellOnGraveKeeper(BattleScriptInterface* bsi)
{
    StreamBuilder stream(bsi, true);
    // End tag 25 kills the keeper and starts the crumble chain.
    stream.Speaker(graveKeeper).Line(10145).EndTag(25).Add();
    stream.Start();
    bsi->UnitPlayAnimationOnce(graveKeeper, 72, NONE_ID);
    // Tagged 72 so that GraveKeeperAnimationDone loops animation 73 afterwards.
    bsi->RegisterAnimationComplete(graveKeeper, 72);
    bsi->SoundPlaySpeechFXEvent(25, 75, true, 1);
    // The drum stops being usable, and objective 17 is removed and deactivated along with its
    // minimap marker.
    bsi->ObjectSetContextTargetable(drumOfWar, false);
    bsi->UnitSetNPCDialogueState(graveKeeper, NPC_NONE);
    bsi->MissionObjectiveRemove(17);
    bsi->MissionObjectiveSetActive(17, false);
    bsi->RemoveMinimapMarker(WP_SPIRIT_GUARDIAN_SPAWN, 0);
}

void DevilRises(BattleScriptInterface* bsi)
{
    // Created on player 2; the devil turns against the player only when TIMER_DEVIL_ATTACKS moves
    // it to player 1.
    bsi->UnitCreateWithStateAnimState(162, 2, summonedDevil, WP_GRAVE_KEEPER_SPAWN, 74, false, true);
    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_GRAVE_KEEPER_SPAWN, 100.0f, false, false, true);
    // The done report for this soft cinematic sets devilSceneDone, which TIMER_DEVIL_SPEAKS
    // checks.
    bsi->RegisterSoftCinematicDone(summonedDevil);
    bsi->CameraMoveToCamWaypoint(Name("CWP_GRAVEYARD_HORNED_DEVIL"), 2.0f, 1, true, true);
    bsi->RegisterUnitKilled(summonedDevil);
    bsi->RegisterUnitNotNearWaypoint(summonedDevil, WP_GRAVE_KEEPER_SPAWN, 19);
    OverrideByDifficulty(bsi, summonedDevil, 73, 72, 74);
    // Registered directly because HandleGraveyardEvent has no NextTimer, so every timer on this
    // path is armed at once.
    bsi->RegisterCountdownGameTimer(TIMER_DEVIL_SPEAKS, 4.0f, NONE_ID);
}

void DevilSceneTimers(BattleScriptInterface* bsi, float attackAfter)
{
    // All three start together: the cinematic ends after 0.5 s, the guardian returns after 5 s,
    // and the devil attacks after attackAfter. That is 1.5 s when tag 23 ends its line, or 0.5 s
    // when the line was skipped.
    bsi->RegisterCountdownGameTimer(TIMER_DEVIL_SCENE_ENDS, 0.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_GUARDIAN_RETURNS, 5.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_DEVIL_ATTACKS, attackAfter, NONE_ID);
}

void GuardianReturns(BattleScriptInterface* bsi)
{
    // The old guardian is replaced by a fresh one on player 2 at WP_GRAVEYARD_SPIRIT_SPAWN, with
    // the 30% health report and override 71. Tag 24 at the end of its line sets the alliances and
    // sends it at the devil.
    bsi->UnitDelete(spiritGuardian);
    bsi->UnitCreate(27, 2, spiritGuardian, WP_GRAVEYARD_SPIRIT_SPAWN, false, true);
    bsi->RegisterUnitHealthBelowPercentage(spiritGuardian, 30.0f);
    bsi->UnitSetOverrideParameters(spiritGuardian, 71);
    bsi->UnitFaceUnit(spiritGuardian, summonedDevil, false, false);
    StreamBuilder stream(bsi, true);
    stream.Speaker(spiritGuardian).Line(10150).EndTag(24).Add();
    stream.Start();
    // The devil may have fallen before the guardian came back: the new
    // guardian is the one to talk to then, or tag 22 could never come.
    if (devilSlain) {
        bsi->UnitSetNPCDialogueState(spiritGuardian, NPC_QUEST_DONE);
        bsi->RegisterDialogueWithNPC(spiritGuardian);
    }
}

void UndeadCrumble(BattleScriptInterface* bsi, unsigned int timer)
{
    // Relies on the ten crumble timers being consecutive numbers. For example,
    // TIMER_UNDEAD_CRUMBLE_4 gives n = 3, kills slot 3 normally, and arms TIMER_UNDEAD_CRUMBLE_5 a
    // quarter second later.
    const unsigned int n = timer - TIMER_UNDEAD_CRUMBLE_1;
    if (timer == TIMER_UNDEAD_CRUMBLE_1 || timer == TIMER_UNDEAD_CRUMBLE_3 || timer == TIMER_UNDEAD_CRUMBLE_5 ||
        timer == TIMER_UNDEAD_CRUMBLE_7)
        bsi->CameraJitterFull(1.0f, 0.5f, 0.0f);
    // The first, third, fifth, sixth and seventh die critically. An undead
    // that never rose (the spell came before the quest talk) is no unit of
    // the mission's, and nothing is killed in its place.
    if (risenUndead[n] == 0) {
        // nothing to kill
    } else if (n == 0 || n == 2 || n == 4 || n == 5 || n == 6) {
        bsi->UnitKillCritical(risenUndead[n]);
    } else {
        bsi->UnitKill(risenUndead[n]);
    }
    // After the tenth, the devil rises two seconds later. The whole chain takes 2 s after tag 25,
    // then nine 0.25 s steps, then 2 s, about 6.25 s in all.
    if (timer == TIMER_UNDEAD_CRUMBLE_10)
        bsi->RegisterCountdownGameTimer(TIMER_DEVIL_RISES, 2.0f, NONE_ID);
    else
        bsi->RegisterCountdownGameTimer(timer + 1, 0.25f, NONE_ID);
}

void DevilSlain(BattleScriptInterface* bsi)
{
    // Set before the alive check, so GuardianReturns, which runs later, sees a devil that died
    // first.
    devilSlain = true;
    if (!bsi->UnitIsUnitAlive(spiritGuardian))
        return;
    // A wounded guardian was hidden and moved to WP_WARRIOR_SPAWN_3 by the animation-84 report;
    // here it is shown again and brought back to the graveyard spawn.
    if (guardianWounded) {
        bsi->UnitHide(spiritGuardian, false, false);
        bsi->UnitSetWaypoint(spiritGuardian, WP_GRAVEYARD_SPIRIT_SPAWN);
        bsi->UnitPlayAnimationOnce(spiritGuardian, 82, NONE_ID);
    }
    bsi->UnitSetNPCDialogueState(spiritGuardian, NPC_QUEST_DONE);
    bsi->RegisterDialogueWithNPC(spiritGuardian);
}

} // namespace

void HandleGraveyardEvent(BattleScriptInterface* bsi, unsigned int a1, BSEvent code, unsigned int a2)
{
    // Event calls this for many report kinds with the report's a1 and a2. Each case acts only on
    // its own units, timers and tags and leaves everything else untouched.
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // The range test assumes the same consecutive numbering as UndeadCrumble.
        if (a1 >= TIMER_UNDEAD_CRUMBLE_1 && a1 <= TIMER_UNDEAD_CRUMBLE_10) {
            UndeadCrumble(bsi, a1);
        } else if (a1 == TIMER_DEVIL_RISES) {
            DevilRises(bsi);
        } else if (a1 == TIMER_DEVIL_SPEAKS) {
            // If the soft cinematic has already finished, the devil's line is skipped and the
            // attack follows after 0.5 s. Otherwise tag 23 on the line starts the same timers with
            // 1.5 s.
            if (devilSceneDone) {
                DevilSceneTimers(bsi, 0.5f);
            } else {
                StreamBuilder stream(bsi);
                stream.Speaker(summonedDevil).Line(10100).EndTag(23).Add();
                stream.Start();
            }
        } else if (a1 == TIMER_DEVIL_SCENE_ENDS) {
            bsi->CinematicEndSoftCinematicMode();
        } else if (a1 == TIMER_DEVIL_ATTACKS) {
            // Player 1 is the side that tag 24 puts the guardian's player 2 against.
            bsi->UnitChangePlayer(summonedDevil, 1);
            bsi->UnitAttackPlayerUnit(summonedDevil, 0, false);
        } else if (a1 == TIMER_GUARDIAN_RETURNS) {
            GuardianReturns(bsi);
        }
        break;
    case BSE_UNIT_KILLED:
        if (Is(a1, summonedDevil))
            DevilSlain(bsi);
        else if (Is(a1, graveKeeper))
            graveKeeperSlain = true;
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        // Only the recreated guardian from GuardianReturns registers for this 30% report.
        if (Is(a1, spiritGuardian)) {
            guardianWounded = true;
            bsi->UnitPlayAnimationOnce(spiritGuardian, 84, NONE_ID);
            bsi->RegisterAnimationComplete(spiritGuardian, 84);
        }
        break;
    case BSE_ANIMATION_COMPLETE:
        if (Is(a1, spiritGuardian) && a2 == 84) {
            bsi->UnitHide(spiritGuardian, true, false);
            bsi->UnitSetWaypoint(spiritGuardian, WP_WARRIOR_SPAWN_3);
        }
        break;
    case BSE_DIALOGUE_WITH_NPC:
        if (Is(a1, spiritGuardian))
            TalkToGuardian(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        if (a1 == 23) {
            DevilSceneTimers(bsi, 1.5f);
        } else if (a1 == 24) {
            // Player 2, the guardian's side, is allied with player 0 and made neither neutral nor
            // allied toward player 1, the devil's side. Each setting is made in both directions.
            bsi->SetAllianceOn(0, 2);
            bsi->SetAllianceOn(2, 0);
            bsi->SetPlayerNeutralOff(2, 1);
            bsi->SetPlayerNeutralOff(1, 2);
            bsi->SetAllianceOff(1, 2);
            bsi->SetAllianceOff(2, 1);
            bsi->UnitAttackUnit(spiritGuardian, summonedDevil, false);
        } else if (a1 == 25) {
            // The keeper dies when his last line ends, and the first undead crumbles two seconds
            // later.
            bsi->UnitKill(graveKeeper);
            bsi->RegisterCountdownGameTimer(TIMER_UNDEAD_CRUMBLE_1, 2.0f, NONE_ID);
        }
        break;
    case BSE_SOFT_CINEMATIC_DONE:
        if (Is(a1, summonedDevil))
            devilSceneDone = true;
        break;
    case BSE_SPELL_ACTIVATED_ON_UNIT:
        if (Is(a1, graveKeeper))
            SpellOnGraveKeeper(bsi);
        break;
    default:
        break;
    }
}

// Returns true when it owns the timer. Each rise timer raises its undead and names the next one
// half a second on, so slots 1 to 9 appear between 0.5 s and 2.5 s after tag 12 raises slot 0.
bool GraveyardTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a3, NextTimer& next)
{
    switch (timer) {
    case TIMER_GRAVE_QUEST:
        QuestTalk(bsi);
        return true;
    case TIMER_UNDEAD_RISE_2:
        RaiseUndead(bsi, 1, 114, WP_UNDEAD_SPAWN_6);
        next.Set(TIMER_UNDEAD_RISE_3, 0.5f);
        return true;
    case TIMER_UNDEAD_RISE_3:
        RaiseUndead(bsi, 2, 85, WP_UNDEAD_SPAWN_4);
        RaiseUndead(bsi, 3, 115, WP_UNDEAD_SPAWN_2);
        next.Set(TIMER_UNDEAD_RISE_4, 0.5f);
        return true;
    case TIMER_UNDEAD_RISE_4:
        RaiseUndead(bsi, 4, 85, WP_UNDEAD_SPAWN_3);
        RaiseUndead(bsi, 5, 85, WP_UNDEAD_SPAWN_5);
        next.Set(TIMER_UNDEAD_RISE_5, 0.5f);
        return true;
    case TIMER_UNDEAD_RISE_5:
        RaiseUndead(bsi, 6, 85, WP_UNDEAD_SPAWN_10);
        RaiseUndead(bsi, 7, 114, WP_UNDEAD_SPAWN_8_B);
        next.Set(TIMER_UNDEAD_RISE_6, 0.5f);
        return true;
    case TIMER_UNDEAD_RISE_6:
        RaiseUndead(bsi, 8, 115, WP_UNDEAD_SPAWN_9);
        RaiseUndead(bsi, 9, 115, WP_UNDEAD_SPAWN_7);
        return true;
    case TIMER_UNDEAD_FACES_PLAYER:
        // a3 is the undead that OnAnimationComplete passed as the timer's user value.
        bsi->UnitFaceNearestPlayerUnit(a3, 0, true, false);
        return true;
    case TIMER_GUARDIAN_APPEARS:
        GuardianAppears(bsi);
        return true;
    case TIMER_GUARDIAN_SOUNDS:
        bsi->SoundPlaySoundAtWaypoint(496, WP_SPIRIT_GUARDIAN_SPAWN, 0.8f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(284, WP_SPIRIT_GUARDIAN_SPAWN, 0.4f, 0.5f, -1.0f, false);
        return true;
    case TIMER_GRAVE_REWARD:
        RewardTalk(bsi);
        return true;
    case TIMER_GUIDE_AT_GATE:
        // This timer expires once the walk's allowance runs out. The guide's own arrival report at
        // WP_END_MISSION_GATE also names TIMER_GATE_OPENS.
        next.Set(TIMER_GATE_OPENS, 2.0f);
        return true;
    case TIMER_GATE_OPENS:
        // Opening the portcullis and roadblock 4 lets the guide go on to WP_SKELETON_ARCHER_SMASH,
        // where its arrival launches the stone column.
        bsi->ObjectPlayAnimation(portcullisGate, 0, NONE_ID, false);
        bsi->SetRoadblockPassability(4, true);
        bsi->UnitMoveWaypoint(guide, WP_SKELETON_ARCHER_SMASH, false, false, false, true);
        next.Set(TIMER_COLUMN_CINEMATIC, 2.0f);
        return true;
    default:
        return false;
    }
}

void GraveKeeperTrigger(BattleScriptInterface* bsi)
{
    // The keeper is on player 2 and answers spell 458 and talk; his kill report sets
    // graveKeeperSlain.
    bsi->UnitCreate(75, 2, graveKeeper, WP_GRAVE_KEEPER_SPAWN, false, true);
    bsi->RegisterSpellActivatedOnUnit(graveKeeper, 458);
    OverrideByDifficulty(bsi, graveKeeper, 48, 47, 49);
    bsi->UnitSetObjectDrop(graveKeeper, 95);
    bsi->RegisterUnitKilled(graveKeeper);
    bsi->UnitSetNPCDialogueState(graveKeeper, NPC_QUEST_AVAILABLE);
    bsi->RegisterDialogueWithNPC(graveKeeper);
}

void TalkToGraveKeeper(BattleScriptInterface* bsi, NextTimer& next)
{
    // The first match wins: with no quest yet he gives the quest talk, while item 7 is held he
    // gives the reward talk, otherwise a reminder whose tag 15 registers talk again. The 0 s
    // timers run the talks once Event has finished this report.
    if (!graveQuestGiven) {
        next.Set(TIMER_GRAVE_QUEST, 0.0f);
    } else if (bsi->PlayerHasPickupItem(0, ITEM_GUARDIAN)) {
        next.Set(TIMER_GRAVE_REWARD, 0.0f);
    } else {
        StreamBuilder stream(bsi, false);
        stream.Speaker(graveKeeper).Line(10140).EndTag(15).Add();
        stream.Start();
    }
}

void GuardianTrigger(BattleScriptInterface* bsi, NextTimer& next)
{
    // Both timers share the same delay, but next holds only one, so the appearance is registered
    // directly and the sounds go through next.
    bsi->RegisterCountdownGameTimer(TIMER_GUARDIAN_APPEARS, 2.0f, NONE_ID);
    next.Set(TIMER_GUARDIAN_SOUNDS, 2.0f);
}

bool GraveyardTag(BattleScriptInterface* bsi, unsigned int tag, NextTimer& next)
{
    switch (tag) {
    case 12: // the undead rise during the quest talk
        bsi->UnitPlayAnimationOnce(graveKeeper, 76, 2);
        bsi->UnitCreateWithStateAnimState(85, 2, risenUndead[0], WP_UNDEAD_SPAWN_1, 84, false, true);
        bsi->SoundPlaySoundAtWaypoint(1387, WP_GRAVE_KEEPER_SPAWN, 1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(1155, WP_GRAVE_KEEPER_QUEST_TRIGGER, 1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(1175, WP_GRAVE_KEEPER_SPAWN, 0.8f, 2.0f, -1.0f, false);
        bsi->RegisterAnimationComplete(risenUndead[0], NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_UNDEAD_RISE_2, 0.5f, NONE_ID);
        bsi->SoundPlaySound(1255, 0.8f, 0.3f, -1.0f, false);
        return true;
    case 13: // the quest is given
        graveQuestGiven = true;
        // The player-near report for the guardian's spawn later leads to GuardianTrigger through
        // Event.
        bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT_GUARDIAN_SPAWN, 5);
        bsi->MissionObjectiveEnable(17, bsi->GetPlayer(0), WP_SPIRIT_GUARDIAN_SPAWN, true, false);
        bsi->MissionObjectiveSelect(17);
        bsi->UnitSetNPCDialogueState(graveKeeper, NPC_QUEST_ACTIVE);
        // Falls through so that starting the quest, like the reminder's tag 15, registers talk
        // with the keeper again.
        [[fallthrough]];
    case 15:
        bsi->RegisterDialogueWithNPC(graveKeeper);
        return true;
    case 14: // item 7 handed over: the skeleton archer rises
        bsi->UnitPlayAnimation(graveKeeper, 71, NONE_ID, false);
        bsi->RegisterAnimationComplete(graveKeeper, NONE_ID);
        bsi->SoundPlaySound(2011, 0.7f, 0.0f, -1.0f, false);
        if (guideWalkStarted) {
            // The temple warrior is on its way to the gate already: the
            // archer rises but does not take over as the guide.
            unsigned int archer = NONE_ID;
            bsi->UnitCreateWithStateAnimState(115, 2, archer, WP_UNDEAD_SPAWN_8, 84, false, true);
            bsi->UnitSetInvincible(archer, true);
            return true;
        }
        // The archer becomes the guide, and its animation-complete report goes to
        // GuideAnimationDone, which starts the walk.
        bsi->UnitCreateWithStateAnimState(115, 2, guide, WP_UNDEAD_SPAWN_8, 84, false, true);
        bsi->UnitSetInvincible(guide, true);
        bsi->RegisterAnimationComplete(guide, NONE_ID);
        return true;
    case 20:
        bsi->ObjectSetContextTargetable(drumOfWar, true);
        // Context action 47 on the drum reaches DrumStruck through OnContextAction.
        bsi->RegisterObjectContextAction(drumOfWar, 47);
        return true;
    case 21:
        bsi->MissionObjectiveEnable(145, bsi->GetPlayer(0), WP_GRAVE_KEEPER_QUEST_TRIGGER, true, false);
        bsi->PlayerGiveMissionItem(0, ITEM_DRUM_TOKEN, true);
        bsi->UnitSetNPCDialogueState(spiritGuardian, NPC_QUEST_ACTIVE);
        return true;
    case 22: // the guardian's thanks
        bsi->MissionObjectiveMarkAsComplete(145, true);
        if (guideWalkStarted)
            return true; // the gate opens once; objective 145 is all that is left
        // Set before the move, so the archer's later rise leaves this walk alone. The warrior gets
        // 20 s before TIMER_GUIDE_AT_GATE opens the gate.
        guideWalkStarted = 1;
        bsi->UnitChangePlayer(templeWarrior, 2);
        bsi->UnitMoveWaypoint(templeWarrior, WP_END_MISSION_GATE, false, false, false, true);
        next.Set(TIMER_GUIDE_AT_GATE, 20.0f);
        return true;
    default:
        return false;
    }
}

void DrumStruck(BattleScriptInterface* bsi)
{
    // The guardian goes over to player 1 and its talk state is cleared; the drum and objective 145
    // are retired and the token is taken back.
    bsi->UnitChangePlayer(spiritGuardian, 1);
    bsi->SoundPlaySound(2522, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(2461, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    bsi->UnitSetNPCDialogueState(spiritGuardian, NPC_NONE);
    bsi->ObjectSetContextTargetable(drumOfWar, false);
    bsi->MissionObjectiveRemove(145);
    bsi->MissionObjectiveSetActive(145, false);
    StreamBuilder stream(bsi, true);
    stream.Speaker(spiritGuardian).Line(10115).Add();
    stream.Start();
    // Statues from index 2 up become attackable and report their destruction to
    // HandleStatueGuardEvent; indices 0 and 1 are not touched here.
    for (unsigned int n = 2; n < STATUE_COUNT; ++n) {
        bsi->ObjectSetIsAttackable(statues[n], true);
        bsi->RegisterObjectDestroyed(statues[n]);
    }
    for (unsigned int n = 2; n < STATUE_COUNT; ++n)
        bsi->ObjectPlayAnimation(statues[n], 0, NONE_ID, false);
    // TIMER_GUARDS_3_4 is one of the statue-guard timers that OnTimer names without acting on.
    bsi->RegisterCountdownGameTimer(TIMER_GUARDS_3_4, 2.0f, NONE_ID);
    bsi->PlayerRemoveMissionItem(0, ITEM_DRUM_TOKEN);
}

void GuardianSlain(BattleScriptInterface* bsi)
{
    // The pickup report for item 7 reaches GraveItemGained through Event.
    bsi->RegisterPlayerGainedPickupItem(0, ITEM_GUARDIAN, NONE_ID);
}

void GraveItemGained(BattleScriptInterface* bsi)
{
    // After this, talking to the keeper while holding item 7 leads to the reward talk.
    bsi->UnitSetNPCDialogueState(graveKeeper, NPC_QUEST_DONE);
}

void GuideAnimationDone(BattleScriptInterface* bsi)
{
    // The archer has risen: it walks to the gate, unless a guide is on its
    // way already.
    if (guideWalkStarted)
        return;
    guideWalkStarted = 1;
    bsi->UnitChangePlayer(guide, 2);
    bsi->UnitMoveWaypoint(guide, WP_END_MISSION_GATE, false, false, false, true);
    // The archer gets 30 s, against 20 s for the temple warrior, before TIMER_GUIDE_AT_GATE opens
    // the gate.
    bsi->RegisterCountdownGameTimer(TIMER_GUIDE_AT_GATE, 30.0f, NONE_ID);
}

void GraveKeeperAnimationDone(BattleScriptInterface* bsi, unsigned int animation)
{
    // animation is the registration's tag. Tag 72 comes from the spell scene and loops animation
    // 73; any other tag, such as NONE_ID from tag 14, plays animation 30.
    if (animation == 72)
        bsi->UnitPlayAnimationLooped(graveKeeper, 73, NONE_ID);
    else
        bsi->UnitPlayAnimation(graveKeeper, 30, NONE_ID, false);
}
