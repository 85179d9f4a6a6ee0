// Marshborn_Op_3: the three head statues raised as their enemies fall, the
// tomb they open, and the faerie ring joined when its vines are destroyed.
#include "State.h"

namespace {

// One row per statue. The member pointers let RaiseStatue set the right raised flag and find the
// right head object through the shared State.
struct StatueData {
    bool MissionState::*raised;
    unsigned int MissionState::*head;
    unsigned int placeType;
    unsigned int objective;
};

// Rows follow the Statue enum: red, green and black, with objectives 78, 79 and 80.
const StatueData kStatues[] = {
    {&MissionState::RedStatueRaised, &MissionState::RedHeadStatue, 37, 78},
    {&MissionState::GreenStatueRaised, &MissionState::GreenHeadStatue, 38, 79},
    {&MissionState::BlackStatueRaised, &MissionState::BlackHeadStatue, 39, 80},
};

// Does nothing until all three raised flags are set. The raise that sets the last flag links the
// tomb entrance to the underground tomb and enables objective 181.
void OpenTombUnderground(BattleScriptInterface* bsi)
{
    const MissionState& s = State;
    if (!(s.RedStatueRaised && s.GreenStatueRaised && s.BlackStatueRaised))
        return;
    const unsigned int underground = bsi->GetObjectID(Name("DARROCS_TOMB_UNDERGROUND"));
    bsi->ObjectConnectJumpLinks(s.TombEntrance, underground);
    bsi->MissionObjectiveEnable(181, NONE_ID, NONE_ID, true, false);
}

} // namespace

void RaiseStatue(BattleScriptInterface* bsi, Statue statue)
{
    MissionState& s = State;
    const StatueData& d = kStatues[statue];
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    StatueScene(bsi, statue);
    bsi->CinematicFadeInAfterCinematic(0.0f, false);
    // The flag is set before OpenTombUnderground, so the statue being raised counts toward that
    // check.
    s.*d.raised = true;
    bsi->PlaceOfPowerSetPlayerIDAtObject(s.*d.head, 0);
    OpenTombUnderground(bsi);
    bsi->PlayerGiveGlobalExperience(0, 500, false, NONE_ID, true);
    bsi->PlaceOfPowerCreateAtObject(d.placeType, s.*d.head);
    bsi->PlaceOfPowerSetPlayerIDAtObject(s.*d.head, 0);
    bsi->MissionObjectiveMarkAsComplete(d.objective, true);
    // Objective 39 completes with the third statue objective, in any order. For example, raising
    // black after red and green completes 80, then 39.
    if (bsi->MissionObjectivesIsComplete(78) && bsi->MissionObjectivesIsComplete(80) &&
        bsi->MissionObjectivesIsComplete(79))
        bsi->MissionObjectiveMarkAsComplete(39, true);
}

// Links the two faerie rings by jump link and sets both to animation 0. It then removes both
// tainted-vine decals and the heart root, and plays sounds at the two ambient waypoints.
void FaerieRingFreed(BattleScriptInterface* bsi)
{
    const MissionState& s = State;
    const unsigned int ambient1 = Waypoint(Faerie_Ring_Ambient_1);
    bsi->ObjectConnectJumpLinks(s.FaerieRingSW, s.FaerieRingNE);
    bsi->ObjectPlayAnimation(s.FaerieRingSW, 0, NONE_ID, false);
    bsi->SoundPlaySoundAtWaypoint(654, ambient1, 0.6f, 1.0f, -1.0f, false);
    bsi->ObjectPlayAnimation(s.FaerieRingNE, 0, NONE_ID, false);
    bsi->DecalKillDecal(s.TaintedVines2);
    bsi->DecalKillDecal(s.TaintedVines0);
    bsi->ObjectKillObject(s.HeartRoot, true);
    bsi->SoundPlaySoundAtWaypoint(559, ambient1, 0.4f, 1.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(559, Waypoint(Faerie_Ring_Ambient_2), 0.4f, 1.0f, -1.0f, false);
}
