// Marshborn_Op_3: the victory walkthrough played as mission-host plays it,
// plain and with a save and load after every line, and the defeat.
#include <fstream>
#include <set>
#include <sstream>

#include "Story.h"
#include "vhost/Player.h"
#include "vhost/testing/AfterTheEnd.h"
#include "vhost/testing/MissionTest.h"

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

// mission-host's play, run here: its exit status and what it printed.
vtest::HostRun Play(const vhost::PlayOptions& o)
{
    std::ostringstream out, err;
    const int status = vhost::Play(o, out, err);
    return {status, out.str() + err.str()};
}

TEST(MarshbornOp3Walkthrough, EveryStepOfTheVictorySurvivesASaveAndLoad)
{
    vhost::PlayOptions plain;
    plain.mission = MARSHBORN_OP_3_PLUGIN;
    plain.script = std::string(MARSHBORN_OP_3_WALKTHROUGHS) + "/victory.txt";
    plain.quiet = false;
    const vtest::HostRun played = Play(plain);
    EXPECT_TRUE(vtest::ReachedOutcome(played, 0, "won (cause 34 BSE_PLAYER_NEAR_WAYPOINT)"));
    const std::string& straight = played.output;

    // After every line the block is saved, loaded into a fresh plug-in and
    // saved again: the same bytes; and the game goes on from the load.
    vhost::PlayOptions reloading = plain;
    reloading.reloadEachStep = true;
    const vtest::SavingPlay play = vtest::PlaySavingAfterEveryLine(reloading);
    EXPECT_TRUE(vtest::ReachedOutcome(play, 0, "won (cause 34 BSE_PLAYER_NEAR_WAYPOINT)"));
    const std::string& resumed = play.output;
    EXPECT_GT(play.steps, 60u);
    // The same objectives decided, in the same order.
    const std::vector<std::string> decided = Decided(straight);
    EXPECT_EQ(Decided(resumed), decided);
    EXPECT_EQ(std::set<std::string>(decided.begin(), decided.end()).size(), decided.size());
    EXPECT_GE(decided.size(), 19u);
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
    // One EndGame in the printed journal, the exit status, the outcome, no
    // warning (ReachedOutcome); the one is the defeat.
    const vtest::HostRun run = Play(o);
    EXPECT_TRUE(vtest::ReachedOutcome(run, 1, "lost (cause -1 BSE_NO_EVENT)"));
    EXPECT_NE(run.output.find("]    EndGame(false, -1)\n"), std::string::npos);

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
