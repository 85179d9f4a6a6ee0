// Marshborn_Op_3: the clan spirit's trial for the champion of the green, red
// or black clan: hear the spirit on the trial ground, touch a stone, do the
// task, take the reward (objective 186 and a task objective 187 to 191).
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Runs one clan spirit's trial, sharing all progress through the global State. SummonSpirit places
// the spirit and builds its streams; SpiritTalk picks a stream from how near the clan's champion
// stands and how often the spirit has spoken; StonesOffered unlocks the white and black stones,
// and StoneUsed records the touch in StoneChoice and starts that clan's branch. Tags on the
// spirit's streams reach TrialTaskTag, which starts a task; kill and return handlers count until
// TaskDone sets TrialDone, and TrialRewardTag then removes the spirit and drops the reward. kClans
// and kTalks are both indexed by Clan, with rows in green, red, black order.
struct ClanData {
    unsigned int championType;
    WaypointName spawn;
    WaypointName face;
    bool faceFlag;
    WaypointName ground;
    // Member pointers to the MissionState fields holding the clan's stone object ids, read through
    // s.* in StonesOffered and StoneUsed.
    unsigned int MissionState::*white;
    unsigned int MissionState::*black;
    // Reads State.TrialSpirit as the speaker, so SummonSpirit calls it only after the spirit unit
    // is created.
    void (*buildStreams)(BattleScriptInterface*);
};

const ClanData kClans[] = {
    {CHAMPION_GREEN, WP_TRIAL_WOWEN_SPIRIT_SPAWN, WP_GREEN_SPIRIT_FACE, true, WP_TRIAL_WOWEN_TRIGGER,
     &MissionState::GreenStoneWhite, &MissionState::GreenStoneBlack, BuildGreenSpiritStreams},
    {CHAMPION_RED, WP_TRIAL_REDFANG_SPIRIT_SPAWN, WP_RED_SPIRIT_FACE, false, WP_TRIAL_REDFANG_TRIGGER,
     &MissionState::RedStoneWhite, &MissionState::RedStoneBlack, BuildRedSpiritStreams},
    {CHAMPION_BLACK, WP_TRIAL_BLACKCLAW_SPIRIT_SPAWN, WP_BLACK_SPIRIT_FACE, true, WP_TRIAL_BLACKCLAW_TRIGGER,
     &MissionState::BlackStoneWhite, &MissionState::BlackStoneBlack, BuildBlackSpiritStreams},
};

// The states used are 1 on summoning, 2 once the stones are offered, 3 when a task is done, and
// NONE_ID otherwise.
void SpiritState(BattleScriptInterface* bsi, unsigned int state)
{
    bsi->UnitSetNPCDialogueState(State.TrialSpirit, state);
}

// State 3 together with TrialDone sends the next near talk in SpiritTalk to TellOutcome.
void TaskDone(BattleScriptInterface* bsi)
{
    State.TrialDone = true;
    SpiritState(bsi, 3);
}

// Far talks: the three reminders; near talks: the trial, then its repeat.
struct TalkSlots {
    // Picked by the talk count k, capped at the last entry: for green, k=1 gives slot 16, k=2
    // gives 17, and k=5 gives 18.
    unsigned int far[3];
    unsigned int nearFirst;
    unsigned int nearLater;
    unsigned int outcomeWhite;
    unsigned int outcomeBlack;
};
// Values are DialogueStreams slots; the black row lists 35 for white and 34 for black, as
// BuildBlackSpiritStreams tags them.
const TalkSlots kTalks[] = {{{16, 17, 18}, 19, 20, 23, 24}, {{36, 37, 38}, 39, 40, 43, 44}, {{28, 29, 30}, 31, 32, 35, 34}};

void TellOutcome(BattleScriptInterface* bsi, const TalkSlots& slots)
{
    MissionState& s = State;
    // Tells the outcome at most once per mission.
    if (s.TrialOutcomeTold)
        return;
    if (s.StoneChoice == 1)
        StartStream(bsi, slots.outcomeWhite);
    else if (s.StoneChoice == 2)
        StartStream(bsi, slots.outcomeBlack);
    // Set even when StoneChoice is 0, so a talk made after the wasps fled closes the outcome
    // without playing a stream.
    s.TrialOutcomeTold = true;
}

// The champion stands on its clan's sacrifice point with at least four of
// the player's captains and soldiers.
bool SacrificeReady(BattleScriptInterface* bsi)
{
    unsigned int captains = 0;
    unsigned int soldiers = 0;
    const unsigned int point = Waypoint(WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT);
    bsi->UnitGetTotalCaptainsNearWaypoint(point, 15.0f, 0, captains);
    bsi->UnitGetTotalSoldiersNearWaypoint(point, 15.0f, 0, soldiers);
    // Captains and soldiers within 15 of the point are added together: one captain and three
    // soldiers is enough.
    return captains + soldiers >= 4;
}

void Sacrifice(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Too few units: the black stone's action 51 is registered again so the player can retry the
    // touch.
    if (!SacrificeReady(bsi)) {
        bsi->ObjectResetContextActionState(s.BlackStoneBlack, true);
        bsi->RegisterObjectContextAction(s.BlackStoneBlack, 51);
        return;
    }
    bsi->ObjectSetContextTargetable(s.BlackStoneBlack, false);
    // Four kills, one search each, matching the four units SacrificeReady requires.
    for (int i = 0; i < 4; ++i) {
        // A search that finds no one leaves none, never the unit killed before.
        unsigned int victim = NONE_ID;
        bsi->UnitGetFirstUnitNearWaypoint(Waypoint(WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT), 0, 15.0f, victim, true,
                                          CHAMPION_BLACK);
        bsi->UnitKill(victim);
    }
    // Sets TrialDone directly instead of calling TaskDone, so the spirit's dialogue state is left
    // unchanged.
    s.TrialDone = true;
    bsi->EffectKillEffect(s.SacrificeEffect);
    // After 2 seconds TrialOutcomeTimer plays stream 34 for the black stone.
    bsi->RegisterCountdownGameTimer(TIMER_TRIAL_OUTCOME, 2.0f, NONE_ID);
}

// Black clan's white-stone branch: the champion drops to 1 health and cannot regenerate until the
// 300-second timer runs ChampionRegenerates.
void WeakenChampion(BattleScriptInterface* bsi)
{
    // A search that finds no champion leaves none.
    unsigned int champion = NONE_ID;
    bsi->UnitGetFirstUnitOfType(0, CHAMPION_BLACK, champion);
    bsi->UnitSetHealthExact(champion, 1.0f);
    bsi->RegisterCountdownGameTimer(TIMER_CHAMPION_REGENERATION, 300.0f, NONE_ID);
    bsi->UnitSetCanRegenerateHealth(champion, false);
    State.TrialDone = true;
    SpiritState(bsi, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_TRIAL_OUTCOME, 2.0f, NONE_ID);
}

// Green white-stone task (objective 189): five invincible wasps appear at the escaped points and
// are registered for reaching the trial ground; WaspBack counts each one that returns.
void EscapedWasps(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(189, NONE_ID, NONE_ID, true, false);
    const WaypointName at[WASP_COUNT] = {WP_TRIAL_WOWEN_WASP_ESCAPED_1, WP_TRIAL_WOWEN_WASP_ESCAPED_2,
                                         WP_TRIAL_WOWEN_WASP_ESCAPED_3, WP_TRIAL_WOWEN_WASP_ESCAPED_4,
                                         WP_TRIAL_WOWEN_WASP_ESCAPED_5};
    for (unsigned int n = 0; n < WASP_COUNT; ++n)
        bsi->UnitCreateAtExactWaypointLocation(99, 4, s.Wasps[n], Waypoint(at[n]), false, true);
    for (unsigned int wasp : s.Wasps)
        bsi->UnitSetInvincible(wasp, true);
    for (WaypointName w : at)
        bsi->RevealFogOfWarToPlayerAtWaypoint(0, Waypoint(w), 15);
    for (unsigned int wasp : s.Wasps)
        bsi->RegisterUnitNearWaypoint(wasp, Waypoint(WP_TRIAL_WOWEN_TRIGGER), 15);
    // Called after the wasps are created, because BuildWaspStreams uses Wasps[0] as the speaker.
    BuildWaspStreams(bsi);
    for (unsigned int wasp : s.Wasps)
        bsi->UnitSetNPCDialogueState(wasp, 1);
    for (unsigned int wasp : s.Wasps)
        bsi->RegisterDialogueWithNPC(wasp);
    bsi->AddHint(89);
}

// Green black-stone task (objective 190): fills only Wasps[0..2], the same three slots
// TrialUnitKilled checks.
void FightingWasps(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(190, NONE_ID, NONE_ID, true, false);
    const WaypointName at[3] = {WP_TRIAL_WOWEN_WASP_1, WP_TRIAL_WOWEN_WASP_2, WP_TRIAL_WOWEN_WASP_3};
    for (unsigned int n = 0; n < 3; ++n)
        bsi->UnitCreateAtExactWaypointLocation(99, 5, s.Wasps[n], Waypoint(at[n]), false, true);
    for (unsigned int n = 0; n < 3; ++n)
        bsi->UnitSetOverrideParameters(s.Wasps[n], 478);
    for (unsigned int n = 0; n < 3; ++n)
        bsi->RegisterUnitKilled(s.Wasps[n]);
}

// Red white-stone task (objective 188): three level-5 lizards, and TrialUnitKilled ends the task
// after three kills.
void RedLizardsTask(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(188, NONE_ID, NONE_ID, true, false);
    const WaypointName at[3] = {WP_TRIAL_REDFANG_LIZARD_1, WP_TRIAL_REDFANG_LIZARD_2, WP_TRIAL_REDFANG_LIZARD_3};
    for (unsigned int n = 0; n < 3; ++n) {
        bsi->UnitCreateAtExactWaypointLocation(224, 5, s.RedLizards[n], Waypoint(at[n]), false, true);
        bsi->UnitSetLevel(s.RedLizards[n], 5);
        bsi->RegisterUnitKilled(s.RedLizards[n]);
    }
}

// Red black-stone task (objective 187): three units each of four types, twelve in all, the kill
// count TrialUnitKilled waits for.
void RedFightersTask(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(187, NONE_ID, NONE_ID, true, false);
    const struct {
        unsigned int type;
        WaypointName at;
    } fighters[RED_FIGHTER_COUNT] = {
        {224, WP_TRIAL_REDFANG_LIZARD_1},    {224, WP_TRIAL_REDFANG_LIZARD_2},    {224, WP_TRIAL_REDFANG_LIZARD_3},
        {228, WP_TRIAL_REDFANG_SHAMAN_1},    {228, WP_TRIAL_REDFANG_SHAMAN_2},    {228, WP_TRIAL_REDFANG_SHAMAN_3},
        {222, WP_TRIAL_REDFANG_ARCHER_1},    {222, WP_TRIAL_REDFANG_ARCHER_2},    {222, WP_TRIAL_REDFANG_ARCHER_3},
        {220, WP_TRIAL_REDFANG_CHAMELEON_1}, {220, WP_TRIAL_REDFANG_CHAMELEON_2}, {220, WP_TRIAL_REDFANG_CHAMELEON_3}};
    for (unsigned int n = 0; n < RED_FIGHTER_COUNT; ++n)
        bsi->UnitCreateAtExactWaypointLocation(fighters[n].type, 5, s.RedFighters[n], Waypoint(fighters[n].at), false,
                                               true);
    for (unsigned int fighter : s.RedFighters)
        bsi->RegisterUnitKilled(fighter);
}

// Black black-stone task (objective 191): re-enables the black stone and plays the effect at the
// sacrifice point, keeping its id so it can be killed later. Setting SacrificeArmed makes
// StoneUsed call Sacrifice on the next black-stone touch.
void PrepareSacrifice(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(191, NONE_ID, NONE_ID, true, false);
    bsi->AddHint(90);
    bsi->ObjectSetContextTargetable(s.BlackStoneBlack, true);
    bsi->ObjectResetContextActionState(s.BlackStoneBlack, true);
    bsi->RegisterObjectContextAction(s.BlackStoneBlack, 51);
    bsi->EffectPlayWayPoint(1541, Waypoint(WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT), 0, s.SacrificeEffect);
    s.SacrificeArmed = 1;
}

} // namespace

void SummonSpirit(BattleScriptInterface* bsi, Clan clan)
{
    MissionState& s = State;
    const ClanData& c = kClans[clan];
    unsigned int effect = NONE_ID;
    bsi->EffectPlayWayPoint(840, Waypoint(c.spawn), 0, effect);
    // The spirit must exist before buildStreams runs on the next lines and reads
    // State.TrialSpirit.
    bsi->UnitCreateAtExactWaypointLocation(5, 6, s.TrialSpirit, Waypoint(c.spawn), false, true);
    bsi->UnitFaceWaypoint(s.TrialSpirit, Waypoint(c.face), c.faceFlag, false);
    c.buildStreams(bsi);
    SpiritState(bsi, 1);
    bsi->RegisterDialogueWithNPC(s.TrialSpirit);
}

// A champion type outside the three clans returns early, without registering the spirit for
// another talk.
void SpiritTalk(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    Clan clan;
    unsigned int* counter;
    if (s.ChampionType == CHAMPION_GREEN)
        clan = CLAN_GREEN;
    else if (s.ChampionType == CHAMPION_RED)
        clan = CLAN_RED;
    else if (s.ChampionType == CHAMPION_BLACK)
        clan = CLAN_BLACK;
    else
        return;
    const ClanData& c = kClans[clan];
    const TalkSlots& slots = kTalks[clan];
    // Registered again on every talk so the spirit can be spoken to again.
    bsi->RegisterDialogueWithNPC(s.TrialSpirit);
    unsigned int found = NONE_ID;
    // The champion counts as near when a unit of the clan's champion type is within 15 of the
    // trial ground.
    bsi->UnitGetFirstUnitOfTypeNearWaypoint(c.championType, Waypoint(c.ground), 0, 15.0f, found);
    const bool nearGround = found != NONE_ID;
    // Red keeps separate near and far counts; green and black share one. So after a green far talk
    // (k=1, slot 16), the first near talk has k=2 and plays slot 20 instead of 19, without
    // clearing the spirit state.
    if (clan == CLAN_GREEN)
        counter = &s.GreenSpiritTalks;
    else if (clan == CLAN_BLACK)
        counter = &s.BlackSpiritTalks;
    else
        counter = nearGround ? &s.RedSpiritNearTalks : &s.RedSpiritFarTalks;
    const unsigned int k = ++*counter;

    if (!nearGround) {
        // Once the trial is done, far talks are silent except for green, which repeats its last
        // reminder.
        if (!s.TrialDone)
            StartStream(bsi, slots.far[k >= 3 ? 2 : k - 1]);
        else if (clan == CLAN_GREEN)
            StartStream(bsi, slots.far[2]);
    } else if (!s.TrialDone) {
        if (k == 1) {
            StartStream(bsi, slots.nearFirst);
            // Only the first near talk clears the spirit's dialogue state.
            SpiritState(bsi, NONE_ID);
        } else {
            StartStream(bsi, slots.nearLater);
        }
    } else {
        TellOutcome(bsi, slots);
    }
}

// Action 52 marks the white stone and 51 the black one; StoneUsed reads the colour back from these
// numbers.
void StonesOffered(BattleScriptInterface* bsi, Clan clan)
{
    MissionState& s = State;
    const unsigned int white = s.*kClans[clan].white;
    const unsigned int black = s.*kClans[clan].black;
    bsi->ObjectSetOverrideObjectIsSelectable(white, true);
    bsi->ObjectSetOverrideObjectIsSelectable(black, true);
    bsi->ObjectSetContextTargetable(white, true);
    bsi->ObjectSetContextTargetable(black, true);
    bsi->ObjectFlash(white, 0.5f, L_COLOR_WHITE, 4, 1.0f);
    bsi->ObjectFlash(black, 0.5f, L_COLOR_WHITE, 4, 1.0f);
    bsi->MissionObjectiveEnable(186, NONE_ID, NONE_ID, true, false);
    bsi->RegisterObjectContextAction(white, 52);
    bsi->RegisterObjectContextAction(black, 51);
    SpiritState(bsi, 2);
}

void StoneUsed(BattleScriptInterface* bsi, unsigned int object, unsigned int action)
{
    MissionState& s = State;
    const bool whiteStone = action == 52;
    // Set before the clan is matched: any action other than 52 counts as black, even when the
    // object matches no stone.
    s.StoneChoice = whiteStone ? 1 : 2;
    // Finds the clan whose stone of the chosen colour is the touched object.
    for (unsigned int clan = CLAN_GREEN; clan <= CLAN_BLACK; ++clan) {
        const unsigned int white = s.*kClans[clan].white;
        const unsigned int black = s.*kClans[clan].black;
        if (!Is(object, whiteStone ? white : black))
            continue;
        // The stones are locked on every touch, the sacrifice's too: only
        // the black clan's black stone stays usable once the sacrifice is
        // armed, since touching it again is how the sacrifice is made.
        bsi->ObjectSetOverrideObjectIsNotSelectable(white, true);
        bsi->ObjectSetContextTargetable(white, false);
        if (!(clan == CLAN_BLACK && s.SacrificeArmed != 0)) {
            bsi->ObjectSetOverrideObjectIsNotSelectable(black, true);
            bsi->ObjectSetContextTargetable(black, false);
        }
        SpiritState(bsi, NONE_ID);
        // Each branch leads to a task through the stream's tag. Green 21 carries tag 19, giving
        // EscapedWasps, and 22 carries 20, giving FightingWasps. Red 41 carries 14, giving the
        // lizards, and 42 carries 15, giving the fighters. Black 33 carries 22, giving
        // PrepareSacrifice.
        if (clan == CLAN_BLACK && !whiteStone && s.SacrificeArmed == 1)
            Sacrifice(bsi);
        else if (clan == CLAN_GREEN)
            StartStream(bsi, whiteStone ? 21 : 22);
        else if (clan == CLAN_RED)
            StartStream(bsi, whiteStone ? 41 : 42);
        else if (whiteStone)
            WeakenChampion(bsi);
        else
            StartStream(bsi, 33);
        return;
    }
}

// Tags come from the trial streams built in DialogueStreams.cpp; unknown tags are ignored.
void TrialTaskTag(BattleScriptInterface* bsi, unsigned int tag)
{
    switch (tag) {
    case 19: EscapedWasps(bsi); break;
    case 20: FightingWasps(bsi); break;
    case 14: RedLizardsTask(bsi); break;
    case 15: RedFightersTask(bsi); break;
    case 22: PrepareSacrifice(bsi); break;
    default: break;
    }
}

// Reward tags come from the outcome streams: 7 and 8 from green slots 23 and 24, 17 and 18 from
// red slots 43 and 44, 24 and 25 from black slots 35 and 34.
void TrialRewardTag(BattleScriptInterface* bsi, unsigned int tag)
{
    const struct {
        unsigned int tag;
        unsigned int object;
        WaypointName at;
        unsigned int objective; // NONE_ID: no task objective
    } rewards[] = {{7, 1233, WP_TRIAL_WOWEN_REWARD, 189},       {8, 1233, WP_TRIAL_WOWEN_REWARD, 190},
                   {17, 1232, WP_TRIAL_REDFANG_REWARD, 188},    {18, 1232, WP_TRIAL_REDFANG_REWARD, 187},
                   {24, 1235, WP_TRIAL_BLACKCLAW_REWARD, NONE_ID}, {25, 1235, WP_TRIAL_BLACKCLAW_REWARD, 191}};
    for (const auto& r : rewards) {
        if (r.tag != tag)
            continue;
        // The spirit is removed before the reward appears, which ends the trial's talks.
        bsi->UnitDelete(State.TrialSpirit);
        // One reward object (count 1, radius 1).
        bsi->ObjectCreateAroundWaypoint(r.object, 0, Waypoint(r.at), 0, 1, 1.0f, 0.0f, false);
        bsi->MissionObjectiveMarkAsComplete(186, true);
        if (r.objective != NONE_ID)
            bsi->MissionObjectiveMarkAsComplete(r.objective, true);
        return;
    }
}

// Plays the black spirit's outcome slots directly; the black choice also stops the sacrifice
// effect.
void TrialOutcomeTimer(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    if (s.StoneChoice == 2) {
        bsi->EffectKillEffect(s.SacrificeEffect);
        StartStream(bsi, 34);
    } else if (s.StoneChoice == 1) {
        StartStream(bsi, 35);
    }
}

void ChampionRegenerates(BattleScriptInterface* bsi)
{
    unsigned int champion = NONE_ID;
    bsi->UnitGetFirstUnitOfType(0, CHAMPION_BLACK, champion);
    bsi->UnitSetCanRegenerateHealth(champion, true);
}

void WaspTalk(BattleScriptInterface* bsi, unsigned int wasp)
{
    StartStream(bsi, 26);
    bsi->UnitMoveWaypoint(wasp, Waypoint(WP_TRIAL_WOWEN_TRIGGER), false, false, false, true);
}

void WaspBack(BattleScriptInterface* bsi, unsigned int slot)
{
    MissionState& s = State;
    // Slots at or beyond WASP_COUNT are ignored.
    if (slot >= WASP_COUNT)
        return;
    bsi->UnitStandGround(s.Wasps[slot], false, false);
    bsi->UnitSetNPCDialogueState(s.Wasps[slot], 0);
    s.WaspsReturned += 1;
    // The fifth return completes the task and deletes all the wasps.
    if (s.WaspsReturned == 5) {
        TaskDone(bsi);
        for (unsigned int wasp : s.Wasps)
            bsi->UnitDelete(wasp);
    }
}

bool TrialUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    MissionState& s = State;
    // Only the first three wasp slots count, since FightingWasps fills only those.
    if (IsOneOf(unit, s.Wasps, 3)) {
        // StoneChoice 2 means the fighting task, where three kills finish it.
        if (s.StoneChoice == 2) {
            s.WaspsKilled += 1;
            if (s.WaspsKilled == 3)
                TaskDone(bsi);
        } else if (s.StoneChoice == 1 && !s.TrialDone) {
            for (unsigned int n = 0; n < 3; ++n)
                bsi->UnitMoveWaypoint(s.Wasps[n], Waypoint(WP_TRIAL_WOWEN_WASP_FLEE), true, false, false, true);
            s.StoneChoice = 0;
            s.GreenSpiritTalks = 1;
            SpiritState(bsi, 3);
        }
    } else if (IsOneOf(unit, s.RedLizards)) {
        s.RedLizardsKilled += 1;
        if (s.RedLizardsKilled == 3)
            TaskDone(bsi);
    } else if (IsOneOf(unit, s.RedFighters)) {
        s.RedFightersKilled += 1;
        if (s.RedFightersKilled == 12)
            TaskDone(bsi);
    } else {
        // False tells the caller the unit does not belong to the trial.
        return false;
    }
    return true;
}
