// Marshborn_Op_2: the dwarf leader's quest for his lost item, and the war
// between the giants and the dwarf that follows whichever side the player
// helped.
#include "State.h"

namespace {

// Dispatch.cpp compares the pickup item with the literal 105, so that value must match this
// constant.
constexpr unsigned int DWARF_ITEM = 105;

void DwarfOverride(BattleScriptInterface* bsi, unsigned int unit)
{
    OverrideByDifficulty(bsi, unit, 58, NONE_ID, 59);
}

// The war scene has run once it raised the new side.
bool WarScenePlayed()
{
    // The slots are filled by UnitCreateWithScale in PlayWarCinematic. This test therefore holds
    // only while every reinforcement slot still holds NONE_ID before the war scene.
    for (unsigned int slot : S.GiantReinforcements)
        if (slot != NONE_ID)
            return true;
    return false;
}

} // namespace

void SetupDwarf(BattleScriptInterface* bsi)
{
    // The group is cleared first. It is then filled as the leader at index 0 and the seven dwarves
    // at 1..7, so DWARF_GROUP_COUNT must be at least 8.
    for (unsigned int& slot : S.DwarfGroup)
        slot = NONE_ID;
    S.DwarfLeader = bsi->GetObjectID(Name("UNIT_DUERGAR_LEADER"));
    static const char* const names[7] = {"UNIT_DUERGAR_1", "UNIT_DUERGAR_2", "UNIT_DUERGAR_3", "UNIT_DUERGAR_4",
                                         "UNIT_DUERGAR_5", "UNIT_DUERGAR_6", "UNIT_DUERGAR_7"};
    for (unsigned int i = 0; i < 7; ++i)
        S.Dwarf[i] = bsi->GetObjectID(Name(names[i]));
    if (Difficulty == DIFFICULTY_EASY || Difficulty == DIFFICULTY_HARD) {
        DwarfOverride(bsi, S.DwarfLeader);
        for (unsigned int i = 0; i < 7; ++i)
            DwarfOverride(bsi, S.Dwarf[i]);
    }
    bsi->UnitSetObjectDrop(S.Dwarf[2], 38);
    S.DwarfGroup[0] = S.DwarfLeader;
    for (unsigned int i = 0; i < 7; ++i)
        S.DwarfGroup[i + 1] = S.Dwarf[i];
    // Dialogue state 1 makes the leader ready to talk. HandleDwarf later moves him to 2, 3 or
    // NONE_ID.
    bsi->UnitSetNPCDialogueState(S.DwarfLeader, 1);
    S.Reserved59 = 0;
    S.DwarfQuestTaken = 0;
    S.DwarfItemAsked = 0;
    S.DwarfRewarded = 0;
    S.SidedWithDwarf = 0;
}

void HandleDwarf(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    (void)a2;
    // A talk takes one of four paths, chosen by whether the quest was taken and whether item 105
    // is held. The first talk without the item plays stream 5, whose tag 41 later enables
    // objective 110. The first talk with the item plays stream 13 and rewards at once. A later
    // talk without it plays stream 6, and a later talk with it plays stream 7 and rewards.
    switch (code) {
    case BSE_DIALOGUE_WITH_NPC: {
        const bool held = bsi->PlayerHasPickupItem(0, DWARF_ITEM);
        if (!S.DwarfQuestTaken && !held) {
            S.DwarfQuestTaken = 1;
            S.DwarfItemAsked = 1;
            StartStream(bsi, 5);
            bsi->UnitSetNPCDialogueState(S.DwarfLeader, 2);
            // The talk is registered again so that the next talk with the leader is reported too.
            bsi->RegisterDialogueWithNPC(S.DwarfLeader);
        } else if (!S.DwarfQuestTaken) {
            S.DwarfQuestTaken = 1;
            StartStream(bsi, 13);
            bsi->MissionObjectiveEnable(110, bsi->GetPlayer(0), WP_LOST_DUERGAR_ITEM, true, false);
            RewardDwarfQuest(bsi);
        } else if (!held) {
            S.DwarfItemAsked = 1;
            StartStream(bsi, 6);
            bsi->RegisterDialogueWithNPC(S.DwarfLeader);
        } else {
            StartStream(bsi, 7);
            RewardDwarfQuest(bsi);
        }
        break;
    }
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        bsi->AddLoreEntry(29, true);
        bsi->SelectLoreEntry(29);
        // The leader's state 3 is set only while the player has not already heard the giant
        // leader.
        if (!S.GiantLeaderHeard)
            bsi->UnitSetNPCDialogueState(S.DwarfLeader, 3);
        break;
    case BSE_DIALOGUE_LINE:
        if (a1 == 41)
            bsi->MissionObjectiveEnable(110, bsi->GetPlayer(0), WP_LOST_DUERGAR_ITEM, true, false);
        break;
    default: break;
    }
}

// Taking the reward sides with the dwarf. It lifts invincibility from every camp unit and kills
// all but the giant slot units, which are sent to rest. It arms the rest turn after 15 s and the
// war after 120 s. WarPending is set so that JudgeWar can act.
void RewardDwarfQuest(BattleScriptInterface* bsi)
{
    bsi->SetRoadblockPassability(0, true);
    bsi->UnitSetNPCDialogueState(S.DwarfLeader, NONE_ID);
    bsi->MissionObjectiveMarkAsComplete(110, true);
    bsi->PlayerGiveGlobalExperience(0, 2000, false, NONE_ID, true);
    bsi->PlayerRemoveMissionItem(0, DWARF_ITEM);
    bsi->ResourceAddSecondaryResource(0, 600);
    bsi->RemoveMinimapMarker(WP_LOST_DUERGAR_ITEM, 0);
    S.DwarfRewarded = 1;
    // SidedWithDwarf is set before the camp kills below. When those kills are reported,
    // OnUnitKilled therefore skips the camp tail for them.
    S.SidedWithDwarf = 1;
    for (unsigned int unit : S.CampUnits) {
        bsi->UnitSetInvincible(unit, false);
        if (!IsGiantSlotUnit(unit))
            bsi->UnitKill(unit);
    }
    SendGiantsToRest(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_GIANTS_REST, 15.0f, NONE_ID);
    S.WarPending = 1;
    bsi->TimerStartScriptTimer(120.0f, 2907, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_WAR_FROM_REWARD, 120.0f, NONE_ID);
    bsi->UnitSetNPCDialogueState(S.GiantLeader, NONE_ID);
}

// Timers 63 and 64. Both can be armed (the camp cleared without the giant
// leader's talk while the dwarf quest was taken); the first plays the war,
// the other finds the new side raised and does nothing, so that no second
// side overwrites the first.
void StartWar(BattleScriptInterface* bsi)
{
    if (WarScenePlayed())
        return;
    bsi->TimerStopScriptTimer(1);
    PlayWarScene(bsi);
}

void PlayWarScene(BattleScriptInterface* bsi)
{
    // The fade and the cinematic run first. Kill reports are then registered for both new sides,
    // so that JudgeWar is called as units die.
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayWarCinematic(bsi);
    for (unsigned int unit : S.DwarfGroup)
        bsi->RegisterUnitKilled(unit);
    for (unsigned int unit : S.GiantReinforcements)
        bsi->RegisterUnitKilled(unit);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

void PlayWarCinematic(BattleScriptInterface* bsi)
{
    // Units of players 0, 6 and 1 are hidden for the cinematic. The same three are shown again at
    // 735.
    bsi->UnitHideAll(true, 0, false);
    bsi->UnitHideAll(true, 6, false);
    bsi->UnitHideAll(true, 1, false);

    // Global damage is on only while the old giants die. They are killed with no gold and no drop,
    // whichever side was chosen.
    bsi->UnitEnableGlobalUnitDamage(true);
    auto killGiant = [bsi](unsigned int giant) {
        bsi->UnitSetGoldValue(giant, 0.0f);
        bsi->UnitClearObjectDrop(giant);
        bsi->UnitKill(giant);
    };
    killGiant(S.GiantLeader);
    killGiant(S.GiantFollower);
    for (unsigned int slot : S.GiantSlots)
        killGiant(slot);
    bsi->UnitEnableGlobalUnitDamage(false);

    const L_Vector scale = Scale(1.0f);
    // The opposing side is always created for player 4. Siding with the dwarf raises every
    // reinforcement slot as a giant. Otherwise living dwarves switch to player 4, dead ones are
    // recreated, and five giants are raised for player 3.
    if (S.SidedWithDwarf) {
        for (unsigned int& slot : S.GiantReinforcements) {
            bsi->UnitCreateWithScale(24, 4, slot, WP_ETTIN_REINFORCEMENT, scale, true, true);
            OverrideByDifficulty(bsi, slot, 60, 405, 61);
        }
    } else {
        for (unsigned int i = 0; i < DWARF_GROUP_COUNT; ++i) {
            unsigned int& slot = S.DwarfGroup[i];
            if (bsi->UnitIsUnitAlive(slot)) {
                bsi->UnitChangePlayer(slot, 4);
            } else {
                // Recreated dwarves alternate type by index. For example, i = 0, the leader's
                // slot, gives 33, and i = 1 gives 253.
                bsi->UnitCreateWithScale(i % 2 == 0 ? 33 : 253, 4, slot, WP_DUERGARS_SPAWN, scale, true, true);
                OverrideByDifficulty(bsi, slot, 58, 403, 59);
            }
        }
        for (unsigned int i = 0; i < 5; ++i) {
            bsi->UnitCreateWithScale(24, 3, S.GiantReinforcements[i], WP_ETTIN_REINFORCEMENT, scale, true, true);
            OverrideByDifficulty(bsi, S.GiantReinforcements[i], 60, 405, 61);
        }
    }

    bsi->MusicPlayMusic(17, 2, 1.0f, 1.0f, false, 15.0f);
    bsi->MusicLockTheme();
    bsi->CameraEnable();
    bsi->CameraMoveToCamWaypoint(Name("CWP_WAR_BEGIN_START"), 0.0f, true, true);
    bsi->SetTerrainLayerToAboveGround();
    bsi->CinematicBegin(1.0f, true);

    for (unsigned int unit : S.DwarfGroup)
        bsi->UnitMoveWaypoint(unit, WP_ETTIN_DUERGAR_WAR, true, false, false, true);
    for (unsigned int unit : S.GiantReinforcements)
        bsi->UnitMoveWaypoint(unit, WP_ETTIN_DUERGAR_WAR, true, false, false, true);

    bsi->CameraFollowPath(Name("CP_WAR_BEGIN"));
    // The 12 s wait covers the camera path and the march to WP_ETTIN_DUERGAR_WAR before control
    // returns.
    bsi->WaitGameTime(12.0f);
    bsi->MusicSetMusicPlayList(false, 17, 4, 21, 20, 19, 18, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicSetVolume(0.8f, 120.0f);

    bsi->CinematicEnd(1.0f, true);
    bsi->UnitHideAll(false, 0, false);
    bsi->UnitHideAll(false, 6, false);
    bsi->UnitHideAll(false, 1, false);
    bsi->GameCameraMoveToWaypoint(WP_ETTIN_DUERGAR_WAR);
}

void JudgeWar(BattleScriptInterface* bsi)
{
    // The war is judged only after the camp is cleared or the dwarf quest is rewarded, and while
    // the war is pending.
    if (!((S.CampCleared || S.SidedWithDwarf) && S.WarPending))
        return;
    bool anySet = false;
    bool giantsAlive = false;
    for (unsigned int slot : S.GiantReinforcements) {
        if (slot != NONE_ID)
            anySet = true;
        if (bsi->UnitIsUnitAlive(slot)) {
            giantsAlive = true;
            break;
        }
    }
    bool dwarfAlive = false;
    for (unsigned int slot : S.DwarfGroup) {
        if (bsi->UnitIsUnitAlive(slot)) {
            dwarfAlive = true;
            break;
        }
    }
    // Before the war scene no reinforcement slot is set, so no side can be judged yet.
    if (!anySet)
        return;
    // The helped side is checked first. If both sides are already gone, objective 142 fails. If
    // only the other side is gone, 142 is completed and the survivors pass to player 0.
    if (S.SidedWithDwarf) {
        if (!dwarfAlive) {
            bsi->MissionObjectiveMarkAsFailed(142, true);
            S.WarDecided = 1;
        } else if (!giantsAlive) {
            bsi->MissionObjectiveMarkAsComplete(142, true);
            S.WarDecided = 1;
            for (unsigned int slot : S.DwarfGroup)
                bsi->UnitChangePlayer(slot, 0);
        }
    } else {
        if (!giantsAlive) {
            bsi->MissionObjectiveMarkAsFailed(142, true);
            S.WarDecided = 1;
        } else if (!dwarfAlive) {
            bsi->MissionObjectiveMarkAsComplete(142, true);
            S.WarDecided = 1;
            for (unsigned int slot : S.GiantReinforcements)
                bsi->UnitChangePlayer(slot, 0);
        }
    }
}
