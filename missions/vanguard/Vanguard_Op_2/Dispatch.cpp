// Vanguard_Op_2: the Event entry point. One switch on the report's code,
// then chains on the IDs, waypoints, tags and timer numbers it carries; a
// branch may name the next timer, which Event arms once the branch is done.
#include "State.h"
#include "UnitFacing.h"

namespace {

// The inline timer chain. Timers that the graveyard and statue-guard
// handlers own have their cases here too (doing nothing), so that every
// timer number is named once.
void OnTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a3, NextTimer& next)
{
    // Routes an expired timer to the handler that owns it; a number that matches no case falls out
    // of the switch with nothing done. Only the opening and graveyard handlers get a3, the user
    // value the timer was armed with.
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
    case TIMER_PARTY_ARRIVES:
    case TIMER_FIRST_OBJECTIVES:
    case TIMER_HINT_93:
    case TIMER_HINT_92:
    case TIMER_HINT_91:
    case TIMER_PAD_1_SPRINGS_BACK:
    case TIMER_PAD_2_SPRINGS_BACK:
    case TIMER_PAD_3_SPRINGS_BACK:
    case TIMER_PAD_4_SPRINGS_BACK:
    case TIMER_UNIT_BOWS:
    case TIMER_GOLEM_LORE:
    case TIMER_GOLEM_ARRIVED:
    case TIMER_THEME_VOLUMES_BACK:
    case TIMER_TECHNIQUE_HINT:
    case TIMER_TECHNIQUE_HINT_2:
    case TIMER_MUMMY_RISES:
    case TIMER_CRYPT_VAMPIRE_1:
    case TIMER_CRYPT_VAMPIRE_2:
    case TIMER_CRYPT_SHAKE_1:
    case TIMER_CRYPT_SHAKE_2:
    case TIMER_CRYPT_SHAKE_3:
        OpeningTimer(bsi, timer, a3, next);
        break;
    case TIMER_CINEMATIC_RESTORE:
    case TIMER_AFTER_LOAD:
        CinematicTimer(bsi, timer);
        break;
    case TIMER_WIZARD_GREETING:
    case TIMER_WIZARD_GREETING_AGAIN:
    case TIMER_WIZARD_LAUGH:
    case TIMER_INNER_PORTCULLIS:
    case TIMER_WIZARD_WALKS:
    case TIMER_SECRET_LIBRARY:
    case TIMER_DOOR_DEMON_RELEASED:
    case TIMER_DEMON_RUMBLE_1:
    case TIMER_DEMON_RUMBLE_2:
    case TIMER_DEMON_GROWL_1:
    case TIMER_DEMON_GROWL_2:
    case TIMER_DEMON_GROWL_3:
    case TIMER_DEMON_DOOR_SOUND:
    case TIMER_DOOR_DEMON_ATTACKS:
    case TIMER_SECRET_DOOR_WATCH:
        WizardTimer(bsi, timer, next);
        break;
    case TIMER_RITE_STEP:
    case TIMER_RITE_BEGINS:
    case TIMER_SPIRIT_FADES:
    case TIMER_SPIRIT_VANISHES:
    case TIMER_SPIRIT_FACES_PLAYER:
        SpiritTimer(bsi, timer, next);
        break;
    case TIMER_SUNROOF_VAMPIRE_1:
    case TIMER_SUNROOF_VAMPIRE_2:
    case TIMER_SUNROOF_VAMPIRE_3:
    case TIMER_AMBUSH_WAVE:
    case TIMER_HARD_VAMPIRE_2:
    case TIMER_SUNROOF_REARM:
        VampireTimer(bsi, timer, next);
        break;
    case TIMER_GRID_BUILDINGS:
    case TIMER_GRID_HINT_28:
    case TIMER_GRID_FLASH:
    case TIMER_GRID_HINT_26:
    case TIMER_GRID_HINT_29:
    case TIMER_GRID_HINT_25:
    case TIMER_VALE_GRID_HINT:
    case TIMER_TRAP_HINT_36:
    case TIMER_TRAP_HINT_37:
    case TIMER_TRAP_HINT_38:
    case TIMER_TRAP_HINT_39:
    case TIMER_ANALYZER_REWARD:
    case TIMER_FORGE_OBJECTIVE:
    case TIMER_FORGE_DONE:
    case TIMER_COLUMN_CINEMATIC:
    case TIMER_COLUMNS_FALLEN:
    case TIMER_VICTORY:
    case TIMER_DEFEAT:
        ValeTimer(bsi, timer, next);
        break;
    case TIMER_GRAVE_QUEST:
    case TIMER_UNDEAD_RISE_2:
    case TIMER_UNDEAD_RISE_3:
    case TIMER_UNDEAD_RISE_4:
    case TIMER_UNDEAD_RISE_5:
    case TIMER_UNDEAD_RISE_6:
    case TIMER_UNDEAD_FACES_PLAYER:
    case TIMER_GUARDIAN_APPEARS:
    case TIMER_GUARDIAN_SOUNDS:
    case TIMER_GRAVE_REWARD:
    case TIMER_GATE_OPENS:
    case TIMER_GUIDE_AT_GATE:
        // For TIMER_UNDEAD_FACES_PLAYER, a3 is the unit that OnAnimationComplete stored as the
        // timer's user value.
        GraveyardTimer(bsi, timer, a3, next);
        break;
    // Owned by HandleStatueGuardEvent and HandleGraveyardEvent.
    case TIMER_STATUES_STIR:
    case TIMER_GUARDS_1_2:
    case TIMER_GUARD_1_2_DIED:
    case TIMER_GUARDS_3_4:
    case TIMER_GUARD_3_4_DIED:
    case TIMER_GUARD_1_RETURNS:
    case TIMER_GUARD_2_RETURNS:
    case TIMER_GUARD_3_RETURNS:
    case TIMER_GUARD_4_RETURNS:
    case TIMER_UNDEAD_CRUMBLE_1:
    case TIMER_UNDEAD_CRUMBLE_2:
    case TIMER_UNDEAD_CRUMBLE_3:
    case TIMER_UNDEAD_CRUMBLE_4:
    case TIMER_UNDEAD_CRUMBLE_5:
    case TIMER_UNDEAD_CRUMBLE_6:
    case TIMER_UNDEAD_CRUMBLE_7:
    case TIMER_UNDEAD_CRUMBLE_8:
    case TIMER_UNDEAD_CRUMBLE_9:
    case TIMER_UNDEAD_CRUMBLE_10:
    case TIMER_DEVIL_RISES:
    case TIMER_DEVIL_SCENE_ENDS:
    case TIMER_DEVIL_ATTACKS:
    case TIMER_DEVIL_SPEAKS:
    case TIMER_GUARDIAN_RETURNS:
        break;
    }
}

// Player near a waypoint: the first matching row wins.
void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint,
                          unsigned int radius, NextTimer& next)
{
    // Each report runs at most one branch. OpeningWaypoint and EyeOrCryptWaypoint take part in the
    // chain by returning true when they claim the waypoint, which stops the remaining checks.
    if (waypoint == WP_VALE_TRIGGER) {
        ValeTrigger(bsi);
    } else if (OpeningWaypoint(bsi, waypoint, next)) {
        // "WP_VALE_INFO", "WP_GOLEM_FACING".
    } else if (waypoint == WP_HORNED_DEVIL_LORE_ENTRY) {
        // Its row routes it here, ahead of the eyes; nothing follows from it.
    } else if (EyeOrCryptWaypoint(bsi, waypoint, next)) {
        // The four eyes and the crypt.
    } else if (waypoint == WP_HORNED_DEVIL_EVENT_TRIGGER) {
        LaunchPentagram(bsi);
    } else if (waypoint == WP_ANCIENT_SPIRIT) {
        // Two registrations on WP_ANCIENT_SPIRIT are told apart by the radius carried in a3: 24 is
        // the outer ring, 9 the inner ring, and any other radius is ignored.
        if (radius == 24)
            SpiritOuterRing(bsi);
        else if (radius == 9)
            SpiritInnerRing(bsi, next);
    } else if (waypoint == WP_ELVEN_MASSACRE) {
        ElvenMassacre(bsi, next);
    } else if (waypoint == WP_CRAZY_WIZARD_TRIGGER) {
        WizardTrigger(bsi, next);
    } else if (waypoint == WP_VAMPIRE_SUNROOF_TRIGGER) {
        SunroofTrigger(bsi, player, next);
    } else if (waypoint == WP_LIZARD_TEMPLE_LORE_TRIGGER) {
        LaunchLizardTemple(bsi);
    } else if (waypoint == WP_LORE_GUARDS_SPAWN_2_B) {
        // The timer is only named here; its expiry is acted on by HandleStatueGuardEvent, which
        // Event calls before OnTimer.
        next.Set(TIMER_STATUES_STIR, 2.0f);
    } else if (waypoint == WP_GRAVE_KEEPER_QUEST_TRIGGER) {
        GraveKeeperTrigger(bsi);
    } else if (waypoint == WP_SPIRIT_GUARDIAN_SPAWN) {
        GuardianTrigger(bsi, next);
    } else if (waypoint == WP_ENDING_DEST) {
        // TIMER_VICTORY is armed one second later and handled by ValeTimer.
        next.Set(TIMER_VICTORY, 1.0f);
    } else if (waypoint == WP_BUILD) {
        // The player has reached the building site; nothing follows.
    } else if (waypoint == WP_VAMP_SPAWN_3) {
        HardVampireTrigger(bsi, next);
    } else if (waypoint == WP_COLUMN_TRIGGER) {
        ColumnTrigger(bsi);
    } else if (waypoint == WP_TRAP_TRIGGER) {
        LaunchSpikeTrap(bsi);
        // The spike trap launches now, and its hint follows four seconds later through the timer
        // that Event arms at the end of the report.
        next.Set(TIMER_HINT_91, 4.0f);
    }
}

void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit, NextTimer& next)
{
    // Checks run in order and only the first match is handled. The graveyard and statue-guard
    // handlers have already seen this kill in Event.
    if (IsRevenant(unit))
        RevenantSlain(bsi, unit);
    else if (IsSunroofVampire(unit))
        SunroofVampireSlain(bsi, next);
    else if (Is(unit, spiritGuardian))
        GuardianSlain(bsi);
    else if (Is(unit, column1) || Is(unit, column2))
        ColumnSlain(bsi, next);
    else if (Is(unit, doorDemon))
        DoorDemonSlain(bsi);
    else if (Is(unit, ancientSpirit))
        SpiritSlain(bsi);
    else if (IsAmbushVampire(unit))
        AmbushVampireSlain(bsi);
}

void OnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int tag, NextTimer& next)
{
    // The unit-specific branch runs first; whatever it does, the type check below still runs for
    // every report.
    if (IsRevenant(unit))
        RevenantRisen(bsi, unit);
    else if (Is(unit, guide))
        GuideAnimationDone(bsi);
    else if (Is(unit, ironGolem))
        GolemAnimationDone(bsi, tag);
    else if (Is(unit, ancientSpirit))
        bsi->UnitDelete(ancientSpirit);
    else if (Is(unit, graveKeeper))
        GraveKeeperAnimationDone(bsi, tag);
    else if (Is(unit, column1) || Is(unit, column2))
        ColumnAnimationDone(bsi, unit);
    else if (Is(unit, crazyWizard))
        WizardAnimationDone(bsi, tag);
    else if (Is(unit, mummy))
        MummyRisen(bsi);

    // Every report: risen undead turn to the player; vampires (types 102
    // and 103, whose registrations carry the unit as their tag) go over to
    // player 3 and attack.
    const unsigned int type = bsi->UnitGetType(unit);
    // The guide is excluded because it can be the type 115 archer raised at tag 14, whose
    // completion starts its walk instead. The unit rides along as the timer's user value and comes
    // back as a3 when TIMER_UNDEAD_FACES_PLAYER expires.
    if ((type == 85 || type == 114 || type == 115) && !Is(unit, guide)) {
        next.Set(TIMER_UNDEAD_FACES_PLAYER, 1.0f, unit);
    } else if (type == 102 || type == 103) {
        bsi->UnitChangePlayer(tag, 3);
        bsi->UnitAttackPlayerUnit(tag, 0, false);
    }
}

void OnUnitNearWaypoint(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint, NextTimer& next)
{
    // Only the guide's arrivals at the gate and at WP_SKELETON_ARCHER_SMASH, and the wizard's
    // arrival at the secret door, depend on the unit. Any unit that reaches WP_GOLEM_FACING bows
    // two seconds later, passing itself as the timer's user value.
    if (Is(unit, guide) && waypoint == WP_END_MISSION_GATE)
        next.Set(TIMER_GATE_OPENS, 2.0f);
    else if (Is(unit, guide) && waypoint == WP_SKELETON_ARCHER_SMASH)
        LaunchStoneColumn(bsi);
    else if (Is(unit, crazyWizard) && waypoint == WP_ENTRANCE_SECRET_DOOR)
        WizardAtSecretDoor(bsi);
    else if (waypoint == WP_GOLEM_FACING)
        next.Set(TIMER_UNIT_BOWS, 2.0f, unit);
}

void OnContextAction(BattleScriptInterface* bsi, unsigned int object, NextTimer& next)
{
    // Each context action goes to at most one handler. A forge piece is matched against the whole
    // forgePieces set and passed on, so ForgePieceUsed knows which piece was used.
    if (Is(object, portcullisSwitch))
        PortcullisSwitchPulled(bsi);
    else if (Is(object, drumOfWar))
        DrumStruck(bsi);
    else if (IsOneOf(object, forgePieces))
        ForgePieceUsed(bsi, object, next);
    else if (Is(object, tablet))
        TabletRead(bsi);
}

void OnDialogueLine(BattleScriptInterface* bsi, unsigned int tag, NextTimer& next)
{
    // The three tag handlers are tried in order, and the first one that returns true ends the
    // report; only unclaimed tags reach the two fixed checks below. Graveyard tags 23 to 25 were
    // already handled by HandleGraveyardEvent in Event before this call.
    if (WizardTag(bsi, tag, next) || GraveyardTag(bsi, tag, next) || SpiritTag(bsi, tag, next))
        return;
    if (tag == 19)
        ValeSpeakerDone(bsi);
    else if (tag == 109)
        TabletDone(bsi);
}

void OnTalk(BattleScriptInterface* bsi, unsigned int unit, NextTimer& next)
{
    // Every NPC talk first runs the facing helpers, then goes to HandleGraveyardEvent, which is
    // where the spirit guardian's talk is answered. Only after that is the unit dispatched here.
    UnitFaceAllUnitsInRadiusOfUnit(bsi, unit, 0, 10.0f);
    UnitFaceNearestUnitOfPlayer(bsi, unit, 0);
    HandleGraveyardEvent(bsi, unit, BSE_DIALOGUE_WITH_NPC, 0);
    if (Is(unit, ancientSpirit))
        TalkToSpirit(bsi);
    else if (Is(unit, graveKeeper))
        TalkToGraveKeeper(bsi, next);
    else if (Is(unit, crazyWizard))
        TalkToWizard(bsi, next);
}

} // namespace

extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // Once the battle has ended, every report is ignored and no timer is armed.
    if (g_BattleEnded)
        return;
    // Holds at most one timer named by the branch below; it is armed only after the switch.
    // Branches that need a second timer register it directly with RegisterCountdownGameTimer.
    NextTimer next;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // For timer and kill reports, the graveyard and statue-guard handlers see every report
        // first, whatever its number or unit, and the inline chain runs last.
        HandleGraveyardEvent(bsi, a1, code, a2);
        HandleStatueGuardEvent(bsi, a1, a3, code);
        OnTimer(bsi, a1, a3, next);
        break;
    case BSE_UNIT_KILLED:
        HandleGraveyardEvent(bsi, a1, code, a2);
        HandleStatueGuardEvent(bsi, a1, a3, code);
        OnUnitKilled(bsi, a1, next);
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        HandleGraveyardEvent(bsi, a1, code, a2);
        // Apart from the spirit guardian's 30% threshold, which the graveyard handler handles,
        // only column1 dropping below its threshold matters here.
        if (Is(a1, column1))
            FirstColumnWounded(bsi);
        break;
    case BSE_ALL_UNITS_DEAD:
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        // Both loss conditions lead to TIMER_DEFEAT three seconds later, which ValeTimer handles.
        next.Set(TIMER_DEFEAT, 3.0f);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a1, a2, a3, next);
        break;
    case BSE_PLAYER_NEAR_OBJECT:
        if (Is(a2, chimeStatue))
            ChimeStatueApproached(bsi);
        break;
    case BSE_TOTAL_SECONDARY_RESOURCE_STORED:
        SecondaryResourceStored(bsi);
        break;
    case BSE_ANIMATION_COMPLETE:
        HandleGraveyardEvent(bsi, a1, code, a2);
        OnAnimationComplete(bsi, a1, a2, next);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        HandleGraveyardEvent(bsi, a1, code, a2);
        OnUnitNearWaypoint(bsi, a1, a2, next);
        break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        // Only the count report for WP_ENTRANCE_SECRET_DOOR is acted on.
        if (a1 == WP_ENTRANCE_SECRET_DOOR)
            PartyAtSecretDoor(bsi, next);
        break;
    case BSE_OBJECT_DESTROYED:
        HandleStatueGuardEvent(bsi, a1, a3, code);
        break;
    case BSE_TECHNIQUE_LEARNED:
    case BSE_TECHNIQUE_STARTED:
        // Learning or starting a technique only sets the flag; nothing else reacts to it here.
        techniqueUsed = true;
        break;
    case BSE_PLAYER_GAINED_PLACE_OF_POWER_AT_OBJECT:
        bsi->AddLoreEntry(4, true);
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        OnContextAction(bsi, a1, next);
        break;
    case BSE_UNIT_PRODUCED:
        bsi->AddHint(30);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // Items 44, 7 and 8 each go to their own area. Item 7 is the pickup that GuardianSlain
        // registers when the spirit guardian dies.
        if (a2 == 44)
            WizardItemGained(bsi);
        else if (a2 == 7)
            GraveItemGained(bsi);
        else if (a2 == 8)
            SpiritItemGained(bsi);
        break;
    case BSE_PLAYER_LOST_PICKUP_ITEM:
        if (a2 == 8)
            spiritItemLost = 1;
        break;
    case BSE_HOST_EVENT_124:
        TechniqueHintOnce(bsi);
        break;
    case BSE_TRAP_ACTIVATION:
        TrapActivated(bsi, next);
        break;
    case BSE_TRAP_DISARMED:
        TrapDisarmed(bsi);
        break;
    case BSE_TOWN_GRID_CONTROLLED_BY_PLAYER:
        TownGridTaken(bsi, a2, next);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        OnTalk(bsi, a1, next);
        break;
    case BSE_DIALOGUE_LINE:
        HandleGraveyardEvent(bsi, a1, code, a2);
        OnDialogueLine(bsi, a1, next);
        break;
    case BSE_SOFT_CINEMATIC_DONE:
        HandleGraveyardEvent(bsi, a1, code, a2);
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        // Any in-view report starts the wizard greeting; the unit in a1 is not checked.
        StartWizardGreeting(bsi);
        break;
    case BSE_HOST_EVENT_145:
        event145Seen = true;
        break;
    case BSE_SPELL_ACTIVATED_ON_UNIT:
    case BSE_UNIT_NOT_NEAR_WAYPOINT:
        // Only the graveyard handler sees these two reports; it acts on the spell only when it
        // lands on the grave keeper.
        HandleGraveyardEvent(bsi, a1, code, a2);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        if (Is(a1, potionAnalyzer))
            AnalyzerSpell(bsi, next);
        break;
    case BSE_HOST_EVENT_166:
        bsi->AddHint(117);
        break;
    default:
        break;
    }
    // g_BattleEnded is checked again because a branch above may have ended the battle; in that
    // case the timer it named is dropped.
    if (next.armed && !g_BattleEnded)
        bsi->RegisterCountdownGameTimer(next.timer, next.seconds, next.userValue);
}
