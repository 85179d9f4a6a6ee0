// Setup of Primer_Op_1: the first family of the training frame, call by
// call, and nothing else.
#include "PrimerOp1Test.h"

namespace primer1 {
namespace {

Lines ExpectedSetup()
{
    Lines s = {
        "EnableCheckForEndGame(false)",
        "SetScriptStatus(-1)",
        "FadeScreen(0xFF000000, 0)", // L_COLOR_BLACK at once
    };
    // LookupWaypoints, in this order.
    Append(s, WaypointLookups());
    // LookupObjects.
    s.insert(s.end(), {"SoundEnableNarratorEvents(false)", "EnableSaveLoad(false)"});
    // LoadNarratorWithSubtitles.
    s.insert(s.end(), {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)"});
    // ArmStartTimer: TIMER_MISSION_START is 1.
    s.push_back("RegisterCountdownGameTimer(1, 0.1, -1)");
    // SetupTrainingBuildList: the six rows, faction by faction.
    Append(s, BuildList());
    s.insert(s.end(), {
        "HideMinimap(1)", // L_TERRAIN_LAYER_BELOW_GROUND
        "EnableFogOfWar()",
        "EnableShroud(true)",
        "ResourceSetZerths(0, 0)",
        "ResourceSetSecondaryResource(0, 0)",
        "EnableAIManager(false)",
        "SetMissionType(7)",
        "EnableAllTechniques(false)",
        "ZerthFallEnableZerthReplenish(false)",
        "SetCanSuicideUnits(false)",
        "InterfaceEnableKingsScreenButton(false)",
    });
    return s;
}

TEST_F(PrimerOp1, SetupMakesTheFirstFamilyCallsInOrder)
{
    const Lines expected = ExpectedSetup();
    ASSERT_EQ(expected.size(), 3u + 15u + 2u + 3u + 1u + 60u + 11u);
    EXPECT_EQ(b.Calls(), expected);
}

TEST_F(PrimerOp1, SetupPlaysNothingAndArmsOnlyTheStartTimer)
{
    ASSERT_EQ(b.Pending().size(), 1u);
    const vhost::Registration& start = b.Pending()[0];
    EXPECT_TRUE(start.timer);
    EXPECT_EQ(start.a[0], 1u);
    EXPECT_EQ(start.a[2], 0xFFFFFFFFu);
    EXPECT_NEAR(start.due, 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(b.GameTime(), 0.0);
    EXPECT_FALSE(b.Ended());
}

// The default Skip and Abort of the plug-in frame.
TEST_F(PrimerOp1, SkipAndAbortAreTheGenericPair)
{
    const std::size_t mark = b.JournalSize();
    b.Skip();
    EXPECT_EQ(b.Calls(mark), (Lines{"GetScriptStatus()"}));
    const std::size_t mark2 = b.JournalSize();
    b.Abort();
    EXPECT_EQ(b.Calls(mark2), FrameAbortCalls());
}

} // namespace
} // namespace primer1
