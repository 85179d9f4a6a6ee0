// Marshborn_Op_3: the wounded flyer of the altar asks for the four keeper
// hives (objectives 82 and 185) and, rewarded, its flyers join the player.
#include "State.h"

namespace {

// The flyer count follows difficulty: Flyer2 exists on easy and normal, Flyer3 only on easy.
// FlyersJoin applies the same tests, so it only changes over the flyers that were created.
bool EasyOrNormal()
{
    return State.Difficulty == DIFFICULTY_EASY || State.Difficulty == DIFFICULTY_NORMAL;
}

bool Easy()
{
    return State.Difficulty == DIFFICULTY_EASY;
}

// FlyerGreeted makes the approach greeting run only once; dialogue state 2 marks the flyer as
// greeted.
void Greet(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    s.FlyerGreeted = true;
    StartStream(bsi, 11);
    bsi->UnitSetNPCDialogueState(s.Flyer1, 2);
}

} // namespace

// Flyer1 always appears. It starts at 23 health and is invincible until FlyerSeen. Its coming into
// player 0's view arms TIMER_FLYER_SEEN in Event.
void FlyersAppear(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreateAtExactWaypointLocation(227, 7, s.Flyer1, Waypoint(WP_ELEMENTAL_ALTAR_PTERADON_1_SPAWN), false, true);
    if (EasyOrNormal()) {
        bsi->UnitCreateAtExactWaypointLocation(227, 7, s.Flyer2, Waypoint(WP_ELEMENTAL_ALTAR_PTERADON_2_SPAWN), false,
                                               true);
        if (Easy())
            bsi->UnitCreateAtExactWaypointLocation(227, 7, s.Flyer3, Waypoint(WP_ELEMENTAL_ALTAR_PTERADON_3_SPAWN),
                                                   false, true);
        bsi->UnitStandGround(s.Flyer2, false, false);
        if (Easy())
            bsi->UnitStandGround(s.Flyer3, false, false);
    }
    BuildFlyerStreams(bsi);
    bsi->UnitSetHealth(s.Flyer1, 23.0f);
    bsi->UnitSetInvincible(s.Flyer1, true);
    bsi->RegisterUnitInLOS(s.Flyer1, 0);
}

// Moves the flyer to its target, makes it talkable and no longer invincible, and registers a
// 20-radius approach by player 0 at the target.
void FlyerSeen(BattleScriptInterface* bsi)
{
    const unsigned int flyer = State.Flyer1;
    bsi->UnitMoveWaypoint(flyer, Waypoint(WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET), true, false, false, true);
    bsi->UnitStandGround(flyer, true, true);
    bsi->UnitSetNPCDialogueState(flyer, 1);
    bsi->RegisterDialogueWithNPC(flyer);
    bsi->UnitAutoTurnHeadToPlayerUnits(flyer);
    bsi->UnitSetInvincible(flyer, false);
    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET), 20);
}

// FlyerTalks counts greetings and talks. An approach greeting counts as 1 and sets a pending flag
// that swallows the talk report it causes, so the first real talk gets k = 2 and stream 12, and
// later talks get stream 13. When the player talks without ever approaching, k = 1 and Greet runs.
// Once all four hives have fallen, any talk gives the reward.
void FlyerQuest(BattleScriptInterface* bsi, unsigned int code, unsigned int value)
{
    MissionState& s = State;
    if (code == BSE_PLAYER_NEAR_WAYPOINT) {
        if (s.FlyerGreeted)
            return;
        s.FlyerTalks += 1;
        s.FlyerTalkPending = true;
        Greet(bsi);
    } else if (code == BSE_DIALOGUE_WITH_NPC) {
        if (s.FlyerTalkPending) {
            // The talk report the greeting itself caused.
            s.FlyerTalkPending = false;
            return;
        }
        const unsigned int k = ++s.FlyerTalks;
        if (s.HivesFallen == 4) {
            bsi->MissionObjectiveMarkAsComplete(82, true);
            bsi->MissionObjectiveMarkAsComplete(185, true);
            bsi->PlayerGiveGlobalExperience(0, 1000, false, NONE_ID, true);
            bsi->ResourceAddSecondaryResource(0, 500.0f);
            StartStream(bsi, 15);
            // Dialogue state NONE_ID ends the flyer's talks after the reward.
            bsi->UnitSetNPCDialogueState(s.Flyer1, NONE_ID);
        } else if (k == 1) {
            Greet(bsi);
        } else if (k == 2) {
            bsi->RegisterDialogueLine(13);
            StartStream(bsi, 12);
        } else {
            bsi->RegisterDialogueLine(13);
            StartStream(bsi, 13);
        }
    } else if (code == BSE_DIALOGUE_LINE && value == 13) {
        bsi->RegisterDialogueWithNPC(s.Flyer1);
    }
}

// Runs on dialogue tag 12 and enables objective 82. It also registers the flyer for talk again, so
// the later talks reach FlyerQuest.
void FlyerGreetingEnded(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(82, NONE_ID, NONE_ID, true, false);
    bsi->RegisterDialogueWithNPC(State.Flyer1);
}

// Runs 3 s after dialogue tag 11. It gives the hint and lore, enables building type 32, and hands
// the created flyers to player 0.
void FlyersJoin(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->AddHint(86);
    bsi->AddLoreEntry(70, true);
    bsi->EnableBuildingType(32, true);
    bsi->UnitChangePlayer(s.Flyer1, 0);
    if (EasyOrNormal())
        bsi->UnitChangePlayer(s.Flyer2, 0);
    if (Easy())
        bsi->UnitChangePlayer(s.Flyer3, 0);
}
