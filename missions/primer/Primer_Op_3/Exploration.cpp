// The first lessons: crystals, the jump link into the underworld and the
// gold piles, up to the chests.
#include <initializer_list>

#include "L_Vector.h"
#include "Primer_Op_3.h"
#include "TrainingFrame.h"

namespace {
constexpr unsigned int kLocalPlayer = 0;
constexpr unsigned int kScriptedPlayer = 2;
} // namespace

void OnOpening(BattleScriptInterface* bsi)
{
    // The camera scroll and fade-in come before any narrator line, so step 1's lines play over the
    // starting view.
    bsi->GameCameraScrollToWayPoint(WP_CAMERA_START, 0.1f);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    g_Stage = 1;
    NarratorLine(bsi, 4000);
    NarratorLine(bsi, 4005);
    NarratorLine(bsi, 3507);
    bsi->DisableFogOfWar(false);
    bsi->EnableShroud(false);
    NarratorLine(bsi, 4010);
    NarratorLine(bsi, 4015);
    NarratorLine(bsi, 4020);
    bsi->SetRoadblockPassability(1, true);
    // The player within 10 of WP_ZERTH_AREA fires the report that leads to step 2.
    bsi->RegisterPlayerNearWaypoint(kLocalPlayer, WP_ZERTH_AREA, 10);
    // Armed last, after all lines and registrations; it runs timer 10 for 0.5 s with 1 as its
    // value.
    ArmReminder(bsi, 1);
}

void OnAtCrystalArea(BattleScriptInterface* bsi)
{
    g_Stage = 2;
    NarratorLine(bsi, 4027);
    ArmReminder(bsi, 2);
    bsi->RegisterZerthsCollected(kLocalPlayer, 1.0f);
}

void OnCrystalsCollected(BattleScriptInterface* bsi)
{
    g_Stage = 3;
    for (unsigned int line : {4035u, 4040u, 4045u, 4055u, 4060u, 4085u, 4090u, 4095u, 4100u})
        NarratorLine(bsi, line);
    // Three reports are armed: either barbarian within 18 of WP_UNDERWORLD (step 4), or the player
    // within 10 (step 4b).
    bsi->RegisterUnitNearWaypoint(g_Barb1, WP_UNDERWORLD, 18);
    bsi->RegisterUnitNearWaypoint(g_Barb2, WP_UNDERWORLD, 18);
    bsi->RegisterPlayerNearWaypoint(kLocalPlayer, WP_UNDERWORLD, 10);
    ArmReminder(bsi, 3);
}

// One of the two barbarians reached the jump link: both are taken from the
// player for a moment and walked through it together.
void OnBarbarianAtUnderworld(BattleScriptInterface* bsi)
{
    g_Stage = 4;
    // Both barbarians go to player 2 for the scripted walk and come back to player 0 right after
    // the two moves.
    bsi->UnitChangePlayer(g_Barb1, kScriptedPlayer);
    bsi->UnitChangePlayer(g_Barb2, kScriptedPlayer);
    bsi->UnitMoveWaypoint(g_Barb1, WP_UNDERWORLD, false, false, false, true);
    bsi->UnitMoveWaypoint(g_Barb2, WP_UNDERWORLD, false, true, false, true);
    bsi->UnitChangePlayer(g_Barb1, kLocalPlayer);
    bsi->UnitChangePlayer(g_Barb2, kLocalPlayer);
}

// The player's view reached the underworld; the stage stays where it is.
void OnPlayerAtUnderworld(BattleScriptInterface* bsi)
{
    // A duration of 0.0 snaps the view to the first barbarian at once.
    bsi->GameCameraScrollToUnit(g_Barb1, 0.0f);
    bsi->ShowMinimap(L_TERRAIN_LAYER_BELOW_GROUND);
    for (unsigned int line : {4110u, 4115u, 4120u, 4125u, 4127u, 4155u, 4160u})
        NarratorLine(bsi, line);
    // Arms reminder 4 even if g_Stage is still 3, which happens when the player arrives before
    // either barbarian.
    ArmReminder(bsi, 4);
    bsi->RegisterPlayerNearWaypoint(kLocalPlayer, WP_GOLD_PILES, 10);
}

void OnAtGoldPiles(BattleScriptInterface* bsi)
{
    g_Stage = 5;
    bsi->SetRoadblockPassability(3, true);
    NarratorLine(bsi, 4170);
    NarratorLine(bsi, 4175);
    NarratorLine(bsi, 4180);
    bsi->RevealFogOfWarToPlayerAtWaypoint(kLocalPlayer, WP_GOLD_CHESTS, 15);
    bsi->RegisterPlayerNearWaypoint(kLocalPlayer, WP_GOLD_CHESTS, 7);
    // Action 2 is what Treasure.cpp names the open action. Chest 1's context action leads to step
    // 7, and its destruction to step 8.
    bsi->RegisterObjectContextAction(g_Chest1, 2);
    bsi->RegisterObjectDestroyed(g_Chest1);
    ArmReminder(bsi, 5);
}

void OnAtChests(BattleScriptInterface* bsi)
{
    g_Stage = 6;
    bsi->SetRoadblockPassability(2, true);
    NarratorLine(bsi, 4195);
    ArmReminder(bsi, 6);
}
