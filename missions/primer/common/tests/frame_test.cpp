// The training frame through a stand-in mission of each training type: the
// six saved blocks, what Load re-runs, and the stage form of the step
// reminder. (Both Setup families are checked call for call in each
// mission's journals/setup.journal.)
#include <string>
#include <vector>

#include "TrainingTest.h"
#include "vhost/testing/BlockFile.h"

namespace {

using namespace primer;

std::string FixturePath(int n)
{
    return std::string(FRAME_FIXTURE_DIR) + "/TrainingFrame_Primer_" + std::to_string(n) + VELQUOR_PLUGIN_SUFFIX;
}

// The narrator set-up each mission's Load runs again.
Lines Narrator(int n)
{
    switch (n) {
    case 1:
    case 3: return {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)"};
    case 6: return {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)", "DialogueLoadActor(52)"};
    default: return {"DialogueEnableSpeech()", "DialogueLoadActor(10)"};
    }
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

TEST(PrimerFrameSaveLoad, EachBlockHasItsLengthAndComesBackByteForByte)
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
        EXPECT_THAT(b.Calls(), ElementsAreArray(LinesLike(after))) << "no subtitles switched on by the second family's Load";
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
        EXPECT_THAT(c.Calls(), IsEmpty());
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

TEST(PrimerFrameReminders, StageRemindersRepeatUntilTheStagePassesThem)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(FixturePath(1)));
    b.Setup();
    ASSERT_TRUE(b.RunNextTimer()); // stage 3; reminders for 3, 4 and 5 due 0.5 s later
    EXPECT_EQ(b.Calls().back(), "RegisterPlayerScrolledWithKeyboard()");
    b.Advance(0.5);
    const Lines prompt3 = {Said(9003), "RegisterCountdownGameTimer(40, 2, 3)"};
    const Lines prompt5 = {Said(9005, 0), "RegisterCountdownGameTimer(40, 4, 5)"};
    EXPECT_THAT(After(b, Report(3), 0), ElementsAreArray(LinesLike(prompt3)));
    EXPECT_THAT(After(b, Report(4), 0), IsEmpty()) << "a stage without a prompt does nothing";
    EXPECT_THAT(After(b, Report(5), 0), ElementsAreArray(LinesLike(prompt5)));
    EXPECT_FALSE(b.FindPending(0, 40, std::nullopt, 4));

    // Stage 4: the reminder of 3 stops at its next report; 5 goes on.
    const int threes = Count(b, Report(3));
    int fives = Count(b, Report(5));
    ASSERT_EQ(b.Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD, 0, 0, 0), 1u);
    while (Count(b, Report(3)) == threes || Count(b, Report(5)) == fives)
        ASSERT_TRUE(b.RunNextTimer());
    EXPECT_THAT(After(b, Report(3), threes), IsEmpty());
    EXPECT_FALSE(b.FindPending(0, 40, std::nullopt, 3));
    EXPECT_THAT(After(b, Report(5), fives), ElementsAreArray(LinesLike(prompt5)));

    // Stage 5 equals it: still prompting. Stage 6: it stops.
    ASSERT_EQ(b.Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD, 0, 0, 0), 1u);
    fives = Count(b, Report(5));
    ASSERT_TRUE(b.RunNextTimer());
    EXPECT_THAT(After(b, Report(5), fives), ElementsAreArray(LinesLike(prompt5)));
    ASSERT_EQ(b.Fire(BSE_PLAYER_SCROLLED_WITH_KEYBOARD, 0, 0, 0), 1u);
    fives = Count(b, Report(5));
    ASSERT_TRUE(b.RunNextTimer());
    EXPECT_THAT(After(b, Report(5), fives), IsEmpty());
    EXPECT_FALSE(b.NextTimerDue()) << "nothing re-armed";
}

} // namespace
