// Marshborn_Op_1: the feuding lizard brothers, the eight baskets with two
// rogues hidden among them, and the backup that comes at the end.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

unsigned int BasketWaypoint(unsigned int n)
{
    // Maps a basket index to its waypoint through the slot table. n must be below BASKET_COUNT.
    static constexpr unsigned int slots[BASKET_COUNT] = {
        WaypointSlot("WP_LIZARDMAN_FUED_BASKET_1"), WaypointSlot("WP_LIZARDMAN_FUED_BASKET_2"),
        WaypointSlot("WP_LIZARDMAN_FUED_BASKET_3"), WaypointSlot("WP_LIZARDMAN_FUED_BASKET_4"),
        WaypointSlot("WP_LIZARDMAN_FUED_BASKET_5"), WaypointSlot("WP_LIZARDMAN_FUED_BASKET_6"),
        WaypointSlot("WP_LIZARDMAN_FUED_BASKET_7"), WaypointSlot("WP_LIZARDMAN_FUED_BASKET_8"),
    };
    return WaypointIDs[slots[n]];
}

bool Alive(BattleScriptInterface* bsi, unsigned int unit)
{
    // NONE_ID is tested first, so an ambusher that was never created is reported dead without
    // asking the engine.
    return unit != NONE_ID && bsi->UnitIsUnitAlive(unit);
}

// A reward basket's object at the basket's waypoint.
void GiveBasketReward(BattleScriptInterface* bsi, unsigned int n, unsigned int content)
{
    // The new object's handle stays local and is not kept in State.
    unsigned int object = NONE_ID;
    const unsigned int waypoint = BasketWaypoint(n);
    switch (content) {
    // Contents 2, 3 and 4 all produce object 171 holding 100 resources. 5, 6 and 7 each give their
    // own object, and any other value gives nothing.
    case 2:
    case 3:
    case 4:
        bsi->ObjectCreateObject(171, 0, object, waypoint, 0.0f);
        bsi->ObjectSetContainedResources(object, 100);
        break;
    case 5:
        bsi->ObjectCreateObject(888, 0, object, waypoint, 0.0f);
        break;
    case 6:
        bsi->ObjectCreateObject(986, 0, object, waypoint, 0.0f);
        break;
    case 7:
        bsi->ObjectCreateObject(717, 0, object, waypoint, 0.0f);
        break;
    default:
        break;
    }
}

} // namespace

void SetupFeudBaskets(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The ambusher IDs start at NONE_ID, which Alive and SendFeudBackup rely on to treat a rogue
    // that was never created as dead.
    s.FeudAmbusher1 = NONE_ID;
    s.FeudAmbusher2 = NONE_ID;
    // The basket hint starts afresh with every battle: its cookie at 0 and
    // the rogues not yet found. Load leaves both alone.
    BasketHintCookie = 0;
    FeudAmbushFound = 0;

    // The loop expects every FeudBasketContents entry to be NONE_ID. It draws random slots until
    // each value i finds a free one, which shuffles 0 to BASKET_COUNT - 1 over the baskets. The
    // slots that receive 0 and 1 hide the two rogues.
    for (unsigned int i = 0; i < BASKET_COUNT;) {
        const int k = MissionRandom.Range(0, static_cast<int>(BASKET_COUNT) - 1);
        if (s.FeudBasketContents[k] == NONE_ID)
            s.FeudBasketContents[k] = i++;
    }

    for (unsigned int n = 0; n < BASKET_COUNT; ++n) {
        const bool large = n == 3 || n == 4 || n == 6; // baskets 4, 5 and 7
        // The baskets are created for player 2. Baskets 4, 5 and 7 use object 1193 and are scaled
        // up by half.
        bsi->ObjectCreateObject(large ? 1193 : 1192, 2, s.FeudBaskets[n], BasketWaypoint(n), 0.0f);
        if (large)
            bsi->ObjectScaleObject(s.FeudBaskets[n], 1.5f);
    }
    for (unsigned int basket : s.FeudBaskets) {
        // The baskets start unattackable; StartFeudQuarrel makes them attackable. Their
        // destruction is reported through the registration made here.
        bsi->RegisterObjectDestroyed(basket);
        bsi->ObjectSetIsAttackable(basket, false);
    }
}

void StartFeud(BattleScriptInterface* bsi)
{
    // Registering TAG_FEUD_QUARREL makes the quarrel line come back through Dispatch as
    // StartFeudQuarrel.
    StartStream(bsi, STREAM_FEUD);
    bsi->RegisterDialogueLine(TAG_FEUD_QUARREL);
}

void StartFeudQuarrel(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(60, NONE_ID, NONE_ID, true, false);
    for (unsigned int basket : s.FeudBaskets)
        bsi->ObjectSetIsAttackable(basket, true);
    // The first basket hint carries the cookie as it stands before any basket is broken.
    bsi->RegisterCountdownGameTimer(TIMER_HINT_BASKETS, 10.0f, BasketHintCookie);
    // Putting the brothers under players 4 and 1 sets them against each other for the attack that
    // follows.
    bsi->UnitChangePlayer(s.FeudBrother1, 4);
    bsi->UnitChangePlayer(s.FeudBrother2, 1);
    bsi->UnitAttackUnit(s.FeudBrother1, s.FeudBrother2, false);
    bsi->RegisterUnitKilled(s.FeudBrother1);
    bsi->RegisterUnitKilled(s.FeudBrother2);
}

void BasketDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    MissionState& s = State;
    unsigned int n = 0;
    // Objects that are not baskets leave n at BASKET_COUNT and are ignored.
    while (n < BASKET_COUNT && !Is(object, s.FeudBaskets[n]))
        ++n;
    if (n == BASKET_COUNT)
        return;

    // Each broken basket raises the cookie, so every hint timer started later carries a newer
    // cookie than the ones before. New hint timers stop once the rogues are found.
    ++BasketHintCookie;
    if (!FeudAmbushFound)
        bsi->RegisterCountdownGameTimer(TIMER_HINT_BASKETS, 10.0f, BasketHintCookie);

    const unsigned int content = s.FeudBasketContents[n];
    // Breaking either rogue basket springs the ambush for both rogues.
    if (content == 0 || content == 1) {
        SpringFeudAmbush(bsi);
        FeudAmbushFound = 1;
    } else {
        GiveBasketReward(bsi, n, content);
    }
}

void SpringFeudAmbush(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The flag makes the ambush happen once; any later call returns here.
    if (s.FeudAmbushSprung)
        return;
    s.FeudAmbushSprung = 1;

    for (unsigned int n = 0; n < BASKET_COUNT; ++n) {
        const unsigned int content = s.FeudBasketContents[n];
        if (content != 0 && content != 1)
            continue;
        // Content 0 becomes FeudAmbusher1 and content 1 becomes FeudAmbusher2. Both are created
        // for player 2 at their basket, set to the enemy level, and their basket is then
        // destroyed.
        unsigned int& rogue = content == 0 ? s.FeudAmbusher1 : s.FeudAmbusher2;
        bsi->UnitCreate(147, 2, rogue, BasketWaypoint(n), true, true);
        bsi->UnitSetLevel(rogue, s.EnemyLevel);
        bsi->UnitBattleGearRemoveBattleGear(rogue, 18);
        bsi->ObjectKillObject(s.FeudBaskets[n], true);
    }
    bsi->RegisterUnitKilled(s.FeudAmbusher1);
    bsi->RegisterUnitKilled(s.FeudAmbusher2);
    // Brother2 joins Brother1 under player 4, and each brother then attacks one rogue.
    bsi->UnitChangePlayer(s.FeudBrother2, 4);
    bsi->UnitAttackUnit(s.FeudBrother1, s.FeudAmbusher1, false);
    bsi->UnitAttackUnit(s.FeudBrother2, s.FeudAmbusher2, false);
}

void BreakAmbushBaskets(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    for (unsigned int n = 0; n < BASKET_COUNT; ++n)
        if (s.FeudBasketContents[n] == 0 || s.FeudBasketContents[n] == 1)
            bsi->ObjectKillObject(s.FeudBaskets[n], true);
}

void FeudAmbusherKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    MissionState& s = State;
    // The caller passes only one of the two ambushers, so any unit that is not FeudAmbusher1 is
    // treated as FeudAmbusher2. The brother whose rogue died turns to the surviving rogue, and the
    // second death ends the feud.
    if (Is(unit, s.FeudAmbusher1)) {
        s.FeudAmbusher1Dead = 1;
        if (s.FeudAmbusher2Dead)
            EndFeud(bsi);
        else
            bsi->UnitAttackUnit(s.FeudBrother1, s.FeudAmbusher2, false);
    } else {
        s.FeudAmbusher2Dead = 1;
        if (s.FeudAmbusher1Dead)
            EndFeud(bsi);
        else
            bsi->UnitAttackUnit(s.FeudBrother2, s.FeudAmbusher1, false);
    }
}

void FeudBrotherKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    // The backup is sent only when both brothers are dead; the first death does nothing here.
    const unsigned int other = Is(unit, State.FeudBrother1) ? State.FeudBrother2 : State.FeudBrother1;
    if (!bsi->UnitIsUnitAlive(other))
        SendFeudBackup(bsi);
}

void EndFeud(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveMarkAsComplete(60, true);
    bsi->PlayerGiveGlobalExperience(0, 1000, true, NONE_ID, true);
    // Both brothers go to player 0, building type 43 is enabled, and the backup follows.
    bsi->UnitChangePlayer(s.FeudBrother1, 0);
    bsi->UnitChangePlayer(s.FeudBrother2, 0);
    bsi->EnableBuildingType(43, true);
    SendFeudBackup(bsi);
}

void SendFeudBackup(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // EndFeud and the death of both brothers can each reach this point, and the flag limits the
    // backup to one.
    if (s.FeudBackupSent)
        return;
    s.FeudBackupSent = 1;

    bsi->UnitCreate(224, 0, s.FeudBackup, WAYPOINT("WP_LIZARDMAN_FEUD_REDFANG_BACKUP_1"), false, true);
    bsi->UnitSetLevel(s.FeudBackup, 1);
    bsi->RegisterCountdownGameTimer(TIMER_FEUD_BACKUP_SPEAKS, 5.0f, NONE_ID);
    // The backup attacks the first ambusher still alive and otherwise walks to the feud trigger.
    if (Alive(bsi, s.FeudAmbusher1))
        bsi->UnitAttackUnit(s.FeudBackup, s.FeudAmbusher1, false);
    else if (Alive(bsi, s.FeudAmbusher2))
        bsi->UnitAttackUnit(s.FeudBackup, s.FeudAmbusher2, false);
    else
        bsi->UnitMoveWaypoint(s.FeudBackup, WAYPOINT("WP_LIZARDMAN_FUED_TRIGGER"), false, false, false, true);
}

void FeudBackupSpeaks(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    unsigned int& stream = s.DialogueStreams[STREAM_FEUD_BACKUP];
    bsi->DialogueCreateMonologueStream(true, stream, false, true, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = s.FeudBackup;
    node.actor = 158;
    unsigned int tagged = 11000;
    if (bsi->UnitIsUnitAlive(s.FeudBrother1) || bsi->UnitIsUnitAlive(s.FeudBrother2)) {
        node.line = 11000;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
        tagged = 11005;
    }
    node.line = tagged;
    node.eventTag1 = TAG_FEUD_BACKUP;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    // The tagged line comes back through Dispatch and starts the feud lore timer two seconds
    // later.
    bsi->RegisterDialogueLine(TAG_FEUD_BACKUP);
}
