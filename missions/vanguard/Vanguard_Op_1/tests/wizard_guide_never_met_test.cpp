// Vanguard_Op_1: the boss trigger reached without ever meeting the wizard
// guide. The guide's ID was never assigned (0), so nothing is said in his
// name: no parting stream is built or started; the cube's trigger and the
// guide's timer are armed as always.
#include "Story.h"

namespace {

using ::testing::ElementsAre;
using vtest::HasLine;
using vtest::NoLine;

TEST(VanguardOp1WizardGuideNeverMet, TheBossTriggerBuildsNoStreamForHim)
{
    v1::Mission m;
    m.Start();
    const v1::Calls all = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BOSS_TRIGGER"), 15);
    // What follows the cube attack cinematic.
    const std::size_t fadeIn = vtest::FindMatching(all, "CinematicFadeInAfterCinematic(1, true)");
    ASSERT_NE(fadeIn, v1::npos) << "the cube attack cinematic plays first";
    const v1::Calls calls(all.begin() + static_cast<long>(fadeIn) + 1, all.end());

    for (const char* never : {"DialogueCreateMonologueStream(*", "DialogueAddNodeToDialogueStream(*",
                              "DialogueStartDialogueStream(*", "RegisterDialogueLine(98)"})
        EXPECT_THAT(calls, NoLine(never));
    EXPECT_EQ(vtest::CountMatching(calls, "RegisterNumOfKillsForUnit(UNIT_CUBE, 1, 4)"), 1u);
    EXPECT_EQ(vtest::CountMatching(calls, "RegisterCountdownGameTimer(104, 5, -1)"), 1u);

    // Timer 104 finds nobody to wave and stops nothing that was started.
    const v1::Calls timer = m.TimerCalls(104);
    EXPECT_THAT(timer, NoLine("UnitPlayAnimationOnce(*"));
    EXPECT_THAT(timer, NoLine("RegisterAnimationComplete(*"));
}

} // namespace
