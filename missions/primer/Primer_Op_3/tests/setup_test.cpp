// Setup of Primer_Op_3 (the first family of the training frame with this
// mission's look-ups), the opening at the start timer, and what the map's
// units are given from the start.
#include "PrimerOp3Test.h"

namespace primer3 {
namespace {

// Builds the exact host call sequence Setup is expected to record, in order. The test compares
// whole lists, so adding, dropping or reordering any entry makes it fail.
Lines ExpectedSetup()
{
    Lines s = {"EnableCheckForEndGame(false)", "SetScriptStatus(-1)", "FadeScreen(0xFF000000, 0)"};
    Append(s, WaypointLookups());
    Append(s, LookUps("GetObjectID", {"BARB_1", "BARB_2", "ROGUE", "CHEST_1", "CHEST_2", "MINOTAUR_1", "MINOTAUR_2",
                                      "ABOVE_JUMPLINK", "BELOW_JUMPLINK"}));
    // The roadblocks are expected in the order 0, 1, 3, 2, 5, exactly as listed, because the
    // comparison is order-sensitive.
    Append(s, {
        "RegisterUnitHealthBelowPercentage(BARB_1, 25)",
        "RegisterUnitHealthBelowPercentage(BARB_2, 25)",
        "RegisterUnitHealthBelowPercentage(ROGUE, 25)",
        "ToggleBackpack(true)",
        "SetRoadblockPassability(0, false)",
        "SetRoadblockPassability(1, false)",
        "SetRoadblockPassability(3, false)",
        "SetRoadblockPassability(2, false)",
        "SetRoadblockPassability(5, false)",
        "UnitSetCannotDieCritically(MINOTAUR_1, false)",
        "UnitSetCannotDieCritically(MINOTAUR_2, false)",
        "SoundEnableNarratorEvents(false)",
        "EnableSaveLoad(false)",
        // LoadNarratorWithSubtitles
        "DialogueEnableSpeech()",
        "DialogueEnableSubtitles()",
        "DialogueLoadActor(10)",
        "RegisterCountdownGameTimer(0, 0.1, -1)",
    });
    Append(s, BuildList());
    Append(s, {
        "HideMinimap(1)",
        "EnableFogOfWar()",
        "EnableShroud(true)",
        "ResourceSetZerths(0, 0)",
        "ResourceSetSecondaryResource(0, 0)",
        "EnableAIManager(false)",
        "SetMissionType(9)",
        "EnableAllTechniques(false)",
        "ZerthFallEnableZerthReplenish(false)",
        "SetCanSuicideUnits(false)",
        "InterfaceEnableKingsScreenButton(false)",
    });
    return s;
}

TEST_F(PrimerOp3, SetupMakesTheFirstFamilyCallsInOrder)
{
    const Lines expected = ExpectedSetup();
    // The terms follow the Append order: 3 opening calls, 9, 9 object look-ups, 17 literal calls,
    // 60 and 11 closing calls, 109 in all. If a group changes size, this total stops the test
    // before the long list comparison.
    ASSERT_EQ(expected.size(), 3u + 9u + 9u + 17u + 60u + 11u);
    // One comparison of the whole list, so any extra, missing or reordered call fails here.
    EXPECT_EQ(b.Calls(), expected);
}

TEST_F(PrimerOp3, OpeningAtTheStartTimer)
{
    // Roadblock 1, which Setup closed, is reopened only after both speech groups and after fog and
    // shroud are lifted. The waypoint registration and the reminder come last.
    Lines expected = {"GameCameraScrollToWayPoint(WP_CAMERA_START, 0.1)", "CinematicFadeInAfterCinematic(1, true)"};
    Append(expected, Says({4000, 4005, 3507}));
    Append(expected, {"DisableFogOfWar(false)", "EnableShroud(false)"});
    Append(expected, Says({4010, 4015, 4020}));
    Append(expected, {"SetRoadblockPassability(1, true)", "RegisterPlayerNearWaypoint(0, WP_ZERTH_AREA, 10)",
                      Reminder(1)});
    EXPECT_EQ(RunTimer(0), expected);
}

// The player's three units are made invincible once badly hurt.
TEST_F(PrimerOp3, BadlyHurtUnitsBecomeInvincible)
{
    // These are the same three units Setup registers at 25 percent. SCOPED_TRACE labels each
    // failure with the unit name.
    for (const char* unit : {"BARB_1", "BARB_2", "ROGUE"}) {
        SCOPED_TRACE(unit);
        // The expected call is built from the unit name; for ROGUE it is "UnitSetInvincible(ROGUE,
        // true)". Only that one call may follow the event.
        EXPECT_EQ(FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, Id(unit), 25),
                  (Lines{std::string("UnitSetInvincible(") + unit + ", true)"}));
    }
}

} // namespace
} // namespace primer3
