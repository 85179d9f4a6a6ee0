// What the host keeps for the campaign missions: dialogue streams that
// play their nodes' tags, settings a cinematic reads back, and both in a
// saved game.
#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "DialogueStreamNodeParams.h"
#include "TestSupport.h"
#include "vhost/CampaignHost.h"

namespace {

using V = std::vector<std::string>;

// Builds a stream of two nodes: line 500 (tags 1 and 2), line 501 (tag 3).
unsigned TwoNodeStream(BattleScriptInterface* f)
{
    unsigned stream = 0;
    f->DialogueCreateMonologueStream(true, stream, false, false, false);
    DialogueStreamNodeParams node;
    node.actor = 78;
    node.line = 500;
    node.eventTag1 = 1;
    node.eventTag2 = 2;
    f->DialogueAddNodeToDialogueStream(stream, node);
    node.line = 501;
    node.eventTag1 = 3; // the second tag stays 2 from the node before
    f->DialogueAddNodeToDialogueStream(stream, node);
    return stream;
}

TEST(CampaignHost, AStartedStreamReportsEachNodesTagsWhenItReachesIt)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    vhost::Settings(b).playStreams = true;
    b.SetLineLength(78, 500, 4.0f);
    BattleScriptInterface* f = b.Facade();
    const unsigned stream = TwoNodeStream(f);
    EXPECT_EQ(b.Calls().back(), "DialogueAddNodeToDialogueStream(Dialogue#1, {501, -1, 78, -1, 3, 2, [-1, -1, -1, -1, -1, -1, -1, -1]})")
        << "the node is copied as it stands when added";
    for (unsigned tag : {1u, 2u, 2u, 3u})
        f->RegisterDialogueLine(tag);
    b.ClearJournal();
    f->DialogueStartDialogueStream(stream);
    b.Advance(1.0);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_DIALOGUE_LINE, 1, 0, 0)", "Event(BSE_DIALOGUE_LINE, 2, 0, 0)", "Event(BSE_DIALOGUE_LINE, 2, 0, 0)"}))
        << "the first node: tag 1, then tag 2 to each of its two registrations";
    b.Advance(5.0);
    // The second node, 4 s in: tag 3 reported; its tag 2 finds nothing pending.
    const V all = vtest::Reports(b);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3], "Event(BSE_DIALOGUE_LINE, 3, 0, 0)");
    EXPECT_EQ(vhost::StreamLines(b, stream), (std::vector<std::uint32_t>{500, 501}));
}

TEST(CampaignHost, StreamsAndSettingsComeBackFromASavedGame)
{
    const std::string path = vtest::TempPath("campaign", "state.sav");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    a.Facade()->CameraSetFarClipPlane(250.0f);
    const unsigned stream = TwoNodeStream(a.Facade());
    ASSERT_TRUE(a.SaveGame(path));

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    ASSERT_TRUE(b.LoadGame(path));
    vhost::Settings(b).playStreams = true;
    EXPECT_FLOAT_EQ(b.Facade()->CameraGetFarClipPlane(), 250.0f);
    EXPECT_EQ(vhost::StreamLines(b, stream), (std::vector<std::uint32_t>{500, 501}));
    b.Facade()->RegisterDialogueLine(3);
    b.Facade()->DialogueStartDialogueStream(stream);
    b.Advance(10);
    EXPECT_EQ(vtest::Reports(b).back(), "Event(BSE_DIALOGUE_LINE, 3, 0, 0)");
    std::remove(path.c_str());
}

} // namespace
