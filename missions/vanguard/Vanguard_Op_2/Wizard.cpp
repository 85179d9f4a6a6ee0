// Vanguard_Op_2: the crazy wizard, the door demon and the secret library.
// Pulling the portcullis switch releases a demon; its death drops item 44;
// the wizard takes it, opens the inner portcullis and walks to a hidden
// door, where the secret library opens once the party has gathered.
#include "State.h"

namespace {

// Runs the wizard thread as one chain of events. The portcullis switch schedules sounds and the
// demon's release. The demon's death arms a watch for item 44, and talking to the wizard with that
// item triggers his laugh. The animation that follows opens the inner portcullis, and the wizard
// then walks to the secret door, where the library opens. Dialogue end-tags come back through
// WizardTag and the user values of animations through WizardAnimationDone, and both steer the next
// step. The flags wizardQuestTaken and demonSlain decide which conversation TalkToWizard starts.
constexpr unsigned int ITEM_WIZARD = 44;

// End tag 0 on the last line is where the quest is accepted in WizardTag. Only the first greeting
// adds the extras, and only to that last line.
void Greeting(BattleScriptInterface* bsi, bool withExtras)
{
    StreamBuilder stream(bsi, false);
    stream.Speaker(crazyWizard).Line(10100).Tag(3).Add();
    stream.Line(10105).Tag(3).Add();
    stream.Line(10106).Tag(4).EndTag(0);
    if (withExtras)
        stream.Extras(635, 2882, 615);
    stream.Add();
    stream.Start();
}

void StartWizardReminder(BattleScriptInterface* bsi)
{
    StreamBuilder stream(bsi, false);
    // End tag 11 makes the wizard show his quest as active again and re-registers the dialogue, so
    // he can be talked to later.
    stream.Speaker(crazyWizard).Line(10107).Tag(10).EndTag(11).Add();
    stream.Start();
}

void StartWizardRewardTalk(BattleScriptInterface* bsi)
{
    // The wizard's dialogue state is cleared and the item taken away before the talk. End tag 5
    // then plays animation 75, which leads to the inner portcullis.
    bsi->UnitSetNPCDialogueState(crazyWizard, NPC_NONE);
    bsi->PlayerRemoveMissionItem(0, ITEM_WIZARD);
    bsi->UnitPlayAnimation(crazyWizard, 74, NONE_ID, false);
    StreamBuilder stream(bsi, false);
    stream.Speaker(crazyWizard).Line(10115).EndTag(5).Extras(636, 2883, 615).Add();
    stream.Start();
}

void DoorDemonReleased(BattleScriptInterface* bsi, NextTimer& next)
{
    bsi->ObjectPlayAnimation(demonDoor, 0, NONE_ID, false);
    bsi->UnitCreateWithScale(48, 7, doorDemon, WP_MARILITH_SPAWN, L_Vector(1.5f, 1.5f, 1.5f), false, true);
    OverrideByDifficulty(bsi, doorDemon, 38, 1, 39);
    bsi->UnitSetObjectDrop(doorDemon, 18);
    // Fades out the rumble that TIMER_DEMON_RUMBLE_1 stored in sceneSounds[3].
    bsi->SoundStopSound(sceneSounds[3], 20.0f);
    // On easy the demon is given 70 health and 0.7 times damage; on hard 125 percent maximum
    // health, 100 health and 1.25 times damage. The third case keeps only what
    // OverrideByDifficulty applied.
    if (difficulty == DIFFICULTY_EASY) {
        bsi->UnitSetHealth(doorDemon, 70.0f);
        bsi->UnitBattleGearApplyDamageMultiplier(doorDemon, 0.7f);
        bsi->UnitSetOverrideParameters(doorDemon, 38);
    } else if (difficulty == DIFFICULTY_HARD) {
        bsi->UnitSetMaxHealthByPercent(doorDemon, 1.25f);
        bsi->UnitSetHealth(doorDemon, 100.0f);
        bsi->UnitBattleGearApplyDamageMultiplier(doorDemon, 1.25f);
        bsi->UnitSetOverrideParameters(doorDemon, 39);
    }
    bsi->UnitFaceWaypoint(doorDemon, WP_CRAZY_WIZARD_SPAWN, false, false);
    // The demon attacks 1.63 seconds after release, which gives it time to face the wizard's spawn
    // first.
    next.Set(TIMER_DOOR_DEMON_ATTACKS, 1.63f);
}

void DoorDemonAttacks(BattleScriptInterface* bsi)
{
    // The demon opens roadblock 0 and locks the battle theme, which stays locked until
    // DoorDemonSlain unlocks it.
    bsi->SetRoadblockPassability(0, true);
    bsi->MusicPlayMusic(22, 2, 1.0f, 2.0f, false, 25.5f);
    bsi->MusicSetMusicPlayList(false, 22, 5, 4, 3, 2, 0, 14, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicLockTheme();
    bsi->UnitAttackPlayerUnit(doorDemon, 0, false);
    bsi->RegisterUnitKilled(doorDemon);
}

void DemonRumble(BattleScriptInterface* bsi)
{
    bsi->SoundPlaySoundAtWaypoint(2460, WP_MARILITH_SPAWN, -1.0f, 0.0f, -1.0f, false);
    bsi->GameCameraJitterFull(0.7f, 0.5f);
}

void LibraryTalk(BattleScriptInterface* bsi)
{
    StreamBuilder stream(bsi, false);
    stream.Speaker(crazyWizard).Line(10120).Tag(8).Add();
    // End tag 2 plays animation 72 with user value 4, so the wizard is deleted when it finishes.
    stream.Line(10125).Tag(9).EndTag(2).Add();
    stream.Start();
}

} // namespace

void StartWizardGreeting(BattleScriptInterface* bsi)
{
    Greeting(bsi, true);
}

bool WizardTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next)
{
    switch (timer) {
    case TIMER_WIZARD_GREETING:
        // If the wizard is off screen, the greeting waits for him to come into view, and a message
        // points the camera at his spawn.
        if (bsi->GameCameraIsUnitInView(crazyWizard)) {
            StartWizardGreeting(bsi);
        } else {
            bsi->RegisterUnitInViewOfCamera(crazyWizard, 0);
            bsi->AddGameMessageText(6, NONE_ID);
            bsi->GameMessageSetCameraEndWaypoint(WP_CRAZY_WIZARD_SPAWN);
        }
        return true;
    case TIMER_WIZARD_GREETING_AGAIN:
        Greeting(bsi, false);
        return true;
    case TIMER_WIZARD_LAUGH:
        bsi->SoundPlaySoundAtWaypoint(531, WP_CRAZY_WIZARD_SPAWN, 1.0f, 0.7f, -1.0f, false);
        return true;
    case TIMER_DEMON_RUMBLE_1:
        DemonRumble(bsi);
        sceneSounds[3] = bsi->SoundPlaySound(1206, 0.5f, 6.0f, -1.0f, false);
        return true;
    case TIMER_DEMON_RUMBLE_2:
        DemonRumble(bsi);
        bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
        return true;
    case TIMER_DEMON_GROWL_1:
    case TIMER_DEMON_GROWL_3:
        bsi->SoundPlaySoundAtWaypoint(2404, WP_MARILITH_SPAWN, -1.0f, 0.0f, -1.0f, false);
        return true;
    case TIMER_DEMON_GROWL_2:
        bsi->SoundPlaySoundAtWaypoint(2405, WP_MARILITH_SPAWN, -1.0f, 0.0f, -1.0f, false);
        return true;
    case TIMER_DEMON_DOOR_SOUND:
        bsi->SoundPlaySound(2461, 0.8f, 0.0f, -1.0f, false);
        return true;
    case TIMER_DOOR_DEMON_RELEASED:
        DoorDemonReleased(bsi, next);
        return true;
    case TIMER_DOOR_DEMON_ATTACKS:
        DoorDemonAttacks(bsi);
        return true;
    case TIMER_INNER_PORTCULLIS:
        bsi->ObjectPlayAnimation(portcullisDoor, 0, NONE_ID, false);
        bsi->SetRoadblockPassability(1, true);
        bsi->RegisterCountdownGameTimer(TIMER_WIZARD_WALKS, 3.0f, NONE_ID);
        // Objective 16 is completed only if the quest was taken; the door opens either way.
        if (wizardQuestTaken)
            bsi->MissionObjectiveMarkAsComplete(16, true);
        return true;
    case TIMER_WIZARD_WALKS:
        bsi->UnitMoveWaypoint(crazyWizard, WP_WIZARD_MID_PATH, false, false, false, true);
        bsi->UnitMoveWaypoint(crazyWizard, WP_ENTRANCE_SECRET_DOOR, false, false, true, true);
        // The wizard queues two moves and reports reaching the door within 3. Twenty seconds later
        // a watch starts for player units gathering at the door.
        bsi->RegisterUnitNearWaypoint(crazyWizard, WP_ENTRANCE_SECRET_DOOR, 3);
        next.Set(TIMER_SECRET_DOOR_WATCH, 20.0f);
        return true;
    case TIMER_SECRET_DOOR_WATCH:
        bsi->RegisterNumUnitsNearWaypoint(1, 0, WP_ENTRANCE_SECRET_DOOR, 14.0f, 0, BSE_OPERATOR_GREATER_OR_EQUAL,
                                          NONE_ID, true);
        return true;
    case TIMER_SECRET_LIBRARY:
        LaunchSecretLibrary(bsi);
        bsi->SetRoadblockPassability(2, true);
        LibraryTalk(bsi);
        return true;
    default:
        return false;
    }
}

void WizardTrigger(BattleScriptInterface* bsi, NextTimer& next)
{
    // Creates the wizard and greets 0.5 seconds later, leaving time for TIMER_WIZARD_GREETING to
    // check whether he is in view.
    bsi->UnitCreate(40, 2, crazyWizard, WP_CRAZY_WIZARD_SPAWN, false, true);
    bsi->UnitPlayAnimation(crazyWizard, 73, NONE_ID, true);
    next.Set(TIMER_WIZARD_GREETING, 0.5f);
}

void TalkToWizard(BattleScriptInterface* bsi, NextTimer& next)
{
    if (!wizardQuestTaken && !demonSlain) {
        next.Set(TIMER_WIZARD_GREETING_AGAIN, 0.0f);
    } else if (bsi->PlayerHasPickupItem(0, ITEM_WIZARD)) {
        StartWizardRewardTalk(bsi);
    } else if (!wizardQuestTaken) {
        StreamBuilder stream(bsi, false);
        stream.Speaker(crazyWizard).Line(10130).Tag(10).EndTag(11).Add();
        stream.Start();
    } else if (!demonSlain) {
        StartWizardReminder(bsi);
    } else {
        StreamBuilder stream(bsi, false);
        stream.Speaker(crazyWizard).Line(10135).Add();
        stream.Start();
        bsi->RegisterDialogueWithNPC(crazyWizard);
    }
}

// Returns false for tags it does not know, so the caller can pass them to other handlers.
bool WizardTag(BattleScriptInterface* bsi, unsigned int tag, NextTimer& next)
{
    switch (tag) {
    case 0: // the quest is accepted
        EnableObjective11Once(bsi);
        bsi->MissionObjectiveEnable(16, bsi->GetPlayer(0), NONE_ID, true, false);
        bsi->MissionObjectiveSelect(16);
        wizardQuestTaken = true;
        // Accepting the quest also re-arms the wizard like tag 11, so the accepted quest shows as
        // active.
        [[fallthrough]];
    case 11:
        bsi->UnitSetNPCDialogueState(crazyWizard, NPC_QUEST_ACTIVE);
        bsi->RegisterDialogueWithNPC(crazyWizard);
        return true;
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
        bsi->UnitFaceNearestPlayerUnit(crazyWizard, 0, true, false);
        // Tags that face the player go on to clear the dialogue state like tag 10.
        [[fallthrough]];
    case 10:
        bsi->UnitSetNPCDialogueState(crazyWizard, NPC_NONE);
        return true;
    case 2:
        bsi->UnitPlayAnimation(crazyWizard, 72, NONE_ID, false);
        bsi->RegisterAnimationComplete(crazyWizard, 4);
        return true;
    case 5:
        bsi->UnitPlayAnimation(crazyWizard, 75, NONE_ID, false);
        bsi->RegisterAnimationComplete(crazyWizard, 75);
        next.Set(TIMER_WIZARD_LAUGH, 1.0f);
        return true;
    default:
        return false;
    }
}

void WizardAnimationDone(BattleScriptInterface* bsi, unsigned int animation)
{
    // The value here is the user value given to RegisterAnimationComplete: 75 comes from tag 5 and
    // 4 from tag 2.
    if (animation == 75)
        bsi->RegisterCountdownGameTimer(TIMER_INNER_PORTCULLIS, 0.0f, NONE_ID);
    else if (animation == 4)
        bsi->UnitDelete(crazyWizard);
}

void WizardAtSecretDoor(BattleScriptInterface* bsi)
{
    bsi->UnitFaceWaypoint(crazyWizard, WP_ELVEN_REVENANT_2, true, false);
}

void PartyAtSecretDoor(BattleScriptInterface* bsi, NextTimer& next)
{
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_SECRET_LIBRARY, 50);
    // Opens the library after 0.1 seconds, once the fog around it has been revealed.
    next.Set(TIMER_SECRET_LIBRARY, 0.1f);
}

void PortcullisSwitchPulled(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_DEMON_GROWL_1, 1.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_DEMON_DOOR_SOUND, 1.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_DEMON_RUMBLE_1, 2.3f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_DEMON_GROWL_2, 4.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_DEMON_RUMBLE_2, 5.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_DEMON_GROWL_3, 7.1f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_DOOR_DEMON_RELEASED, 5.0f, NONE_ID);
    // The switch stops being targetable so the sequence cannot start twice. The demon is released
    // at 5.0 seconds, after the first rumble sound has started and alongside the second rumble.
    bsi->ObjectSetContextTargetable(portcullisSwitch, false);
}

void DoorDemonSlain(BattleScriptInterface* bsi)
{
    // Watches for the player picking up item 44. Setting demonSlain changes which conversation
    // TalkToWizard starts.
    bsi->RegisterPlayerGainedPickupItem(0, ITEM_WIZARD, NONE_ID);
    demonSlain = true;
    bsi->MusicUnlockTheme();
    bsi->MusicSetMusicPlayList(false, 13, 0, 4, 5, 6, 14, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
}

void WizardItemGained(BattleScriptInterface* bsi)
{
    wizardItemGained = true;
    // The wizard's state shows the quest as done, so the player is drawn to hand the item over.
    bsi->UnitSetNPCDialogueState(crazyWizard, NPC_QUEST_DONE);
}
