// Marshborn_Op_3: the victory walkthrough played as mission-host plays it,
// plain and with a save and load after every line, and the defeat.
#include <fstream>
#include <set>
#include <sstream>

#include "Story.h"
#include "vhost/Player.h"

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

TEST(MarshbornOp3Walkthrough, TheDefeatEndsTheBattleOnceWithNoEvent)
{
    vhost::PlayOptions o;
    o.mission = MARSHBORN_OP_3_PLUGIN;
    o.script = std::string(MARSHBORN_OP_3_WALKTHROUGHS) + "/defeat_all_units_dead.txt";
    const std::string story = Play(o, 1);
    EXPECT_NE(story.find("EndGame(false, -1)"), std::string::npos);
    EXPECT_NE(story.find("Outcome: lost (cause -1"), std::string::npos);
    EXPECT_EQ(story.find("EndGame(true"), std::string::npos);
}

} // namespace
} // namespace m3
