// Marshborn_Op_3: the victory walkthrough played as mission-host plays it,
// plain and with a save and load after every line, and the defeat.
#include <fstream>
#include <set>
#include <sstream>

#include "Story.h"
#include "vhost/Player.h"
#include "vhost/testing/AfterTheEnd.h"

namespace m3 {
namespace {

// The objectives the journal shows decided (completed or failed), in order.
std::vector<std::string> Decided(const std::string& story)
{
    std::vector<std::string> out;
    std::istringstream in(story);
    for (std::string line; std::getline(in, line);)
        if (line.find("MissionObjectiveMarkAs") != std::string::npos)
            out.push_back(line.substr(line.find("MissionObjectiveMarkAs")));
    return out;
}

std::string Play(vhost::PlayOptions& o, int expected)
{
    std::ostringstream out, err;
    EXPECT_EQ(vhost::Play(o, out, err), expected) << err.str();
    return out.str();
}

TEST(MarshbornOp3Walkthrough, EveryStepOfTheVictorySurvivesASaveAndLoad)
{
    vhost::PlayOptions plain;
    plain.mission = MARSHBORN_OP_3_PLUGIN;
    plain.script = std::string(MARSHBORN_OP_3_WALKTHROUGHS) + "/victory.txt";
    plain.quiet = false;
    const std::string straight = Play(plain, 0);
    EXPECT_NE(straight.find("Outcome: won (cause 34"), std::string::npos);
    EXPECT_EQ(straight.find(" EndGame("), straight.rfind(" EndGame(")) << "EndGame more than once";

    // After every line the block is saved, loaded into a fresh plug-in and
    // saved again: the same bytes; and the game goes on from the load.
    vhost::PlayOptions reloading = plain;
    reloading.reloadEachStep = true;
    const vtest::SavingPlay play = vtest::PlaySavingAfterEveryLine(reloading);
    EXPECT_EQ(play.status, 0) << play.errors;
    const std::string& resumed = play.output;
    EXPECT_NE(resumed.find("Outcome: won (cause 34"), std::string::npos);
    EXPECT_GT(play.steps, 60u);
    // The same objectives decided, in the same order.
    const std::vector<std::string> decided = Decided(straight);
    EXPECT_EQ(Decided(resumed), decided);
    EXPECT_EQ(std::set<std::string>(decided.begin(), decided.end()).size(), decided.size());
    EXPECT_GE(decided.size(), 19u);
}

// How many times `text` occurs in `story`.
std::size_t Occurrences(const std::string& story, const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = story.find(text); at != std::string::npos; at = story.find(text, at + text.size()))
        ++n;
    return n;
}

// The defeat walkthrough ends the battle with one EndGame, lost with no event
// as its cause; after it no report the mission had armed is handled (the
// host sends none after the end, so they go past its triggers).
TEST(MarshbornOp3Walkthrough, TheDefeatEndsTheBattleOnceWithNoEvent)
{
    const std::string script = std::string(MARSHBORN_OP_3_WALKTHROUGHS) + "/defeat_all_units_dead.txt";
    vhost::PlayOptions o;
    o.mission = MARSHBORN_OP_3_PLUGIN;
    o.script = script;
    const std::string story = Play(o, 1);
    EXPECT_EQ(Occurrences(story, " EndGame("), 1u) << story;
    EXPECT_EQ(Occurrences(story, " EndGame(false, -1)\n"), 1u);
    EXPECT_NE(story.find("Outcome: lost (cause -1 BSE_NO_EVENT)\n"), std::string::npos);
    EXPECT_EQ(story.find("Warning:"), std::string::npos) << story;

    Mission m;
    m.Setup();
    const vtest::Lines steps = vtest::WalkthroughSteps(script);
    ASSERT_FALSE(steps.empty());
    m.Script(vtest::Lines(steps.begin(), steps.end() - 1));
    ASSERT_FALSE(m.b.Ended()) << "the last line ends the battle";
    const auto armed = vtest::ArmedReports(m);
    const std::size_t mark = m.Mark();
    m.Script({steps.back()});
    ASSERT_TRUE(m.b.Ended());
    EXPECT_FALSE(m.b.Won());
    EXPECT_THAT(m.CallsSince(mark), testing::ElementsAre("EndGame(false, -1)"));
    EXPECT_THAT(vtest::ReportsHandledAfterTheEnd(m, armed), testing::IsEmpty());
    EXPECT_EQ(m.b.EndGameCount(), 1);
    m.ExpectNoAnomalies();
}

} // namespace
} // namespace m3
