// The training frame through a stand-in mission of each training type:
// both Setup families call for call, the six saved blocks, what Load
// re-runs, and the stage form of the step reminder.
#include <string>
#include <vector>

#include "TrainingTest.h"
#include "vhost/testing/BlockFile.h"

namespace {

using namespace primer;

std::string FixturePath(int n)
{
    return std::string(FRAME_FIXTURE_DIR) + "/TrainingFrame_Primer_" + std::to_string(n) + ".so";
}

const Lines kLookups = {"GetMapWaypointID(\"WP_FIXTURE\")", "SoundEnableNarratorEvents(false)",
                        "EnableSaveLoad(false)"};

Lines Narrator(int n)
{
    switch (n) {
    case 1:
    case 3: return {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)"};
    case 6: return {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)", "DialogueLoadActor(52)"};
    default: return {"DialogueEnableSpeech()", "DialogueLoadActor(10)"};
    }
}

Lines FirstFamily(int n)
{
    const int type = 6 + n;
    Lines s = {"EnableCheckForEndGame(false)", "SetScriptStatus(-1)", "FadeScreen(0xFF000000, 0)"};
    s.insert(s.end(), kLookups.begin(), kLookups.end());
    const Lines narrator = Narrator(n);
    s.insert(s.end(), narrator.begin(), narrator.end());
    s.push_back(n == 3 ? "RegisterCountdownGameTimer(0, 0.1, -1)" : "RegisterCountdownGameTimer(1, 0.1, -1)");
    const Lines list = BuildList(true);
    s.insert(s.end(), list.begin(), list.end());
    s.push_back(n == 6 ? "SetShouldPauseOnPanelInit(false)" : "HideMinimap(1)");
    s.insert(s.end(), {"EnableFogOfWar()", "EnableShroud(true)", "ResourceSetZerths(0, 0)",
                       "ResourceSetSecondaryResource(0, 0)", "EnableAIManager(false)",
                       "SetMissionType(" + std::to_string(type) + ")", "EnableAllTechniques(false)",
                       "ZerthFallEnableZerthReplenish(false)"});
    if (n == 6)
        s.push_back("SetRoadblockPassability(1, false)");
    s.push_back("SetCanSuicideUnits(false)");
    if (n != 6)
        s.push_back("InterfaceEnableKingsScreenButton(false)");
    return s;
}

Lines SecondFamily(int n)
{
    const int type = 6 + n;
    const std::string x = n == 2 ? "0" : "5000";
    Lines s = {"EnableCheckForEndGame(false)", "FadeScreen(0, 0, 0, 1, 0)"};
    s.insert(s.end(), kLookups.begin(), kLookups.end());
    s.insert(s.end(), {"DialogueEnableSpeech()", "DialogueLoadActor(10)"});
    if (n == 4)
        s.push_back("RegisterNextKeyEvent()");
    const Lines list = BuildList(n != 4);
    s.insert(s.end(), list.begin(), list.end());
    s.insert(s.end(), {"ResourceSetZerths(0, " + x + ")", "ResourceSetSecondaryResource(0, " + x + ")",
                       "SetScriptStatus(-1)", "EnableFogOfWar()", "EnableShroud(true)", "EnableAIManager(false)",
                       "SetMissionType(" + std::to_string(type) + ")", "RegisterCountdownGameTimer(0, 0.1, -1)",
                       "ZerthFallEnableZerthReplenish(false)", "ZerthFallSetAmbientEnabled(false, false)"});
    if (n != 5)
        s.push_back("HideMinimap(1)");
    s.push_back("DialogueEnableSubtitles()");
    switch (n) {
    case 2:
        s.insert(s.end(), {"SetRoadblockPassability(0, false)", "SetRoadblockPassability(1, false)",
                           "SetRoadblockPassability(2, false)", "SetCanSuicideUnits(false)",
                           "InterfaceEnableKingsScreenButton(false)"});
        break;
    case 4:
        s.insert(s.end(), {"BuildingSetWallUpgradeButtonShouldFadeIn(false)",
                           "PlayerGiveGlobalExperience(0, 10000, false, -1, true)", "SetCanSuicideUnits(false)",
                           "InterfaceEnableKingsScreenButton(false)"});
        break;
    case 5:
        s.push_back("BuildingSetBuildingDemolishButtonShouldFadeIn(false)");
        for (int t : {0, 1, 2, 3, 6, 8, 10, 13, 25, 26, 30, 33, 50, 93})
            s.push_back("EnableBuildingType(" + std::to_string(t) + ", false)");
        s.push_back("SetCanSuicideUnits(false)");
        break;
    }
    return s;
}

TEST(TrainingFrame, SetupOfEachMission)
{
    for (int n = 1; n <= 6; ++n) {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(FixturePath(n)));
        b.Setup();
        const bool first = n == 1 || n == 3 || n == 6;
        EXPECT_EQ(b.Calls(), first ? FirstFamily(n) : SecondFamily(n)) << "Primer_Op_" << n;
        EXPECT_EQ(b.Pending().size(), 1u) << "only the start timer";
    }
}

TEST(TrainingFrame, TheBuildListWithout144HasFiftyNineCalls)
{
    EXPECT_EQ(BuildList(true).size(), 60u);
    EXPECT_EQ(BuildList(false).size(), 59u);
}

// ---- Saved blocks -------------------------------------------------------------

Bytes Distinct(std::size_t n)
{
    Bytes b = {1, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i)
        b.push_back(static_cast<unsigned char>(0xA0 + i));
    return b;
}

Bytes Save(vhost::Battle& b, bool& ok)
{
    Bytes out;
    ok = SaveThroughFile(b, TempPath("training_frame", "block.sav"), out);
    return out;
}

TEST(TrainingFrame, EachBlockHasItsLengthAndComesBackByteForByte)
{
    const std::size_t length[7] = {0, 20, 16, 53, 17, 16, 20};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("Primer_Op_" + std::to_string(n));
        // After Setup: version 1 and zeros.
        {
            vhost::Battle b;
            ASSERT_TRUE(b.Attach(FixturePath(n)));
            b.Setup();
            bool ok = false;
            Bytes zeros(4 + length[n], 0);
            zeros[0] = 1;
            EXPECT_EQ(Save(b, ok), zeros);
            EXPECT_TRUE(ok);
        }
        // A block of distinct bytes loads into a fresh plug-in and saves back.
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(FixturePath(n)));
        Bytes block = Distinct(length[n]);
        block.push_back(0xEE); // what follows the block is not the mission's
        unsigned position = 0;
        ASSERT_TRUE(LoadThroughFile(b, block, &position));
        EXPECT_EQ(position, 4 + length[n]);
        Lines after = {"GetMapWaypointID(\"WP_FIXTURE\")"};
        const Lines narrator = Narrator(n);
        after.insert(after.end(), narrator.begin(), narrator.end());
        after.push_back("SoundEnableNarratorEvents(false)");
        EXPECT_EQ(b.Calls(), after) << "no subtitles switched on by the second family's Load";
        EXPECT_TRUE(b.Pending().empty());
        bool ok = false;
        block.pop_back();
        EXPECT_EQ(Save(b, ok), block);
        EXPECT_TRUE(ok);
        // One byte short: refused.
        vhost::Battle c;
        ASSERT_TRUE(c.Attach(FixturePath(n)));
        block.pop_back();
        EXPECT_FALSE(LoadThroughFile(c, block, &position));
        EXPECT_EQ(c.Calls(), Lines{});
    }
}

// ---- The stage form of the reminder --------------------------------------------------

// The stage reminder's report for `stage`.
std::string Report(unsigned stage)
{
    return TimerReport(40, std::to_string(stage));
}

// The calls that followed the k-th delivery of `report`.
Lines After(const vhost::Battle& b, const std::string& report, int k)
{
    return CallsAfter(b, report, 0, k);
}

TEST(TrainingFrame, StageRemindersRepeatUntilTheStagePassesThem)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(FixturePath(1)));
    b.Setup();
    ASSERT_TRUE(b.RunNextTimer()); // stage 3; reminders for 3, 4 and 5 due 0.5 s later
    EXPECT_EQ(b.Calls().back(), "RegisterPlayerScrolledWithKeyboard()");
    b.Advance(0.5);
    const Lines prompt3 = {Line(9003), "RegisterCountdownGameTimer(40, 2, 3)"};
    const Lines prompt5 = {Line(9005, 0), "RegisterCountdownGameTimer(40, 4, 5)"};
    EXPECT_EQ(After(b, Report(3), 0), prompt3);
    EXPECT_EQ(After(b, Report(4), 0), Lines{}) << "a stage without a prompt does nothing";
    EXPECT_EQ(After(b, Report(5), 0), prompt5);
    EXPECT_FALSE(b.FindPending(0, 40, std::nullopt, 4));

    // Stage 4: the reminder of 3 stops at its next report; 5 goes on.
    const int threes = Count(b, Report(3));
    int fives = Count(b, Report(5));
    ASSERT_EQ(b.Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD, 0, 0, 0), 1u);
    while (Count(b, Report(3)) == threes || Count(b, Report(5)) == fives)
        ASSERT_TRUE(b.RunNextTimer());
    EXPECT_EQ(After(b, Report(3), threes), Lines{});
    EXPECT_FALSE(b.FindPending(0, 40, std::nullopt, 3));
    EXPECT_EQ(After(b, Report(5), fives), prompt5);

    // Stage 5 equals it: still prompting. Stage 6: it stops.
    ASSERT_EQ(b.Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD, 0, 0, 0), 1u);
    fives = Count(b, Report(5));
    ASSERT_TRUE(b.RunNextTimer());
    EXPECT_EQ(After(b, Report(5), fives), prompt5);
    ASSERT_EQ(b.Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD, 0, 0, 0), 1u);
    fives = Count(b, Report(5));
    ASSERT_TRUE(b.RunNextTimer());
    EXPECT_EQ(After(b, Report(5), fives), Lines{});
    EXPECT_FALSE(b.NextTimerDue()) << "nothing re-armed";
}

} // namespace
