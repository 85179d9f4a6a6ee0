// What the host keeps for the campaign missions: dialogue streams that
// play their nodes' tags, settings a cinematic reads back, and both in a
// saved game.
#include <algorithm>
#include <cmath>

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
    // The stream's ID comes back through the out-parameter.
    f->DialogueCreateMonologueStream(true, stream, false, false, false);
    DialogueStreamNodeParams node;
    node.actor = 78;
    node.line = 500;
    node.eventTag1 = 1;
    node.eventTag2 = 2;
    // Each add takes the node as it stands, as the journal check below shows, so the same params
    // object can be edited and added again.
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
    // The fields read: line, speaker, actor, animation, first tag, second tag, then eight host
    // words; unset fields show as -1.
    EXPECT_EQ(b.Calls().back(), "DialogueAddNodeToDialogueStream(Dialogue#1, {501, -1, 78, -1, 3, 2, [-1, -1, -1, -1, -1, -1, -1, -1]})")
        << "the node is copied as it stands when added";
    // Tag 2 is registered twice, so it is reported twice when its node is reached.
    for (unsigned tag : {1u, 2u, 2u, 3u})
        f->RegisterDialogueLine(tag);
    // The journal is cleared so Reports sees only what the stream produces.
    b.ClearJournal();
    f->DialogueStartDialogueStream(stream);
    b.Advance(1.0);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_DIALOGUE_LINE, 1, 0, 0)", "Event(BSE_DIALOGUE_LINE, 2, 0, 0)", "Event(BSE_DIALOGUE_LINE, 2, 0, 0)"}))
        << "the first node: tag 1, then tag 2 to each of its two registrations";
    b.Advance(5.0);
    // The second node, 4 s in: tag 3 reported; its tag 2 finds nothing pending.
    const V all = vtest::Reports(b);
    // Four reports: the first node's three, then tag 3.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3], "Event(BSE_DIALOGUE_LINE, 3, 0, 0)");
    // StreamLines lists the node lines in the order they were added.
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
    // playStreams is set after the load.
    vhost::Settings(b).playStreams = true;
    EXPECT_FLOAT_EQ(b.Facade()->CameraGetFarClipPlane(), 250.0f);
    EXPECT_EQ(vhost::StreamLines(b, stream), (std::vector<std::uint32_t>{500, 501}));
    b.Facade()->RegisterDialogueLine(3);
    b.Facade()->DialogueStartDialogueStream(stream);
    b.Advance(10);
    EXPECT_EQ(vtest::Reports(b).back(), "Event(BSE_DIALOGUE_LINE, 3, 0, 0)");
    std::remove(path.c_str());
}

TEST(CampaignHost, EveryFieldOfTheCampaignStateComesBackFromASavedGame)
{
    const std::string path = vtest::TempPath("campaign", "fields.sav");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    vhost::CampaignSettings& set = vhost::Settings(a);
    // The fields are set in declaration order. Far clip 0.1; four sound levels with negative zero,
    // a subnormal and 1e30; cloth on; LOD scale 7.25; a terrain layer; a champion type above
    // INT32_MAX; playStreams off.
    set = {0.1f, {0.2f, -0.0f, 3.5e-39f, 1e30f}, true, 7.25f, L_TERRAIN_LAYER_BELOW_GROUND, 4000000000u, false};
    BattleScriptInterface* f = a.Facade();
    unsigned first = 0, second = 0;
    f->DialogueCreateDialogueStream(first, true, false, true);
    f->DialogueCreateMonologueStream(false, second, true, false, true);
    DialogueStreamNodeParams node;
    node.speakerUnit = 0x40000009u;
    node.line = 12;
    node.actor = 13;
    node.animation = 14;
    node.eventTag1 = 15;
    node.eventTag2 = 0xFFFFFFFFu;
    for (unsigned k = 0; k < 8; ++k)
        node.hostWords[k] = k % 2 ? 0xFFFFFFFFu : 100 + k;
    f->DialogueAddNodeToDialogueStream(second, node);
    f->DialogueStartDialogueStream(second);
    f->DialogueStartDialogueStream(first);
    // Stopping the second stream does not drop it from StartedStreams. That list keeps both
    // streams in the order they were started.
    f->DialogueStopDialogueStream(second);
    ASSERT_TRUE(a.SaveGame(path));

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    std::string error;
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    const vhost::CampaignSettings& got = vhost::Settings(b);
    EXPECT_EQ(got.farClipPlane, set.farClipPlane);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(got.soundLevels[k], set.soundLevels[k]) << k;
        // == treats -0 and 0 alike, so the sign is compared separately.
        EXPECT_EQ(std::signbit(got.soundLevels[k]), std::signbit(set.soundLevels[k])) << k;
    }
    EXPECT_EQ(got.clothEnabled, true);
    EXPECT_EQ(got.terrainLodScale, 7.25f);
    EXPECT_EQ(got.visibleLayer, L_TERRAIN_LAYER_BELOW_GROUND);
    EXPECT_EQ(got.championType, 4000000000u);
    EXPECT_EQ(got.playStreams, false);
    EXPECT_EQ(vhost::StartedStreams(b), (std::vector<std::uint32_t>{second, first}));
    for (unsigned id : {first, second}) {
        const vhost::DialogueStreamRecord* want = vhost::FindDialogueStream(a, id);
        const vhost::DialogueStreamRecord* have = vhost::FindDialogueStream(b, id);
        ASSERT_TRUE(want && have) << id;
        EXPECT_EQ(have->monologue, want->monologue);
        EXPECT_TRUE(std::equal(have->flags, have->flags + 4, want->flags));
        EXPECT_EQ(have->starts, want->starts);
        EXPECT_EQ(have->stops, want->stops);
        ASSERT_EQ(have->nodes.size(), want->nodes.size());
        for (std::size_t n = 0; n < want->nodes.size(); ++n)
            EXPECT_EQ(vhost::DialogueNodeText(b, have->nodes[n]), vhost::DialogueNodeText(a, want->nodes[n]));
    }
    // The animation is read from the field itself, not only through the node's text.
    EXPECT_EQ(vhost::FindDialogueStream(b, second)->nodes.at(0).animation, 14);
    std::remove(path.c_str());
}

TEST(CampaignHost, JournalNodesKeepShowingWhatWasPassedAcrossALoad)
{
    // The journal outlives a load, so its node arguments must too: nodes
    // passed after a save and before loading it keep their text, and nodes
    // passed after the load do not take their place.
    const std::string path = vtest::TempPath("campaign", "nodes.sav");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    BattleScriptInterface* f = b.Facade();
    unsigned stream = 0;
    f->DialogueCreateMonologueStream(true, stream, false, false, false);
    ASSERT_TRUE(b.SaveGame(path));
    DialogueStreamNodeParams node;
    node.line = 500;
    f->DialogueAddNodeToDialogueStream(stream, node);
    // The index of the journal entry for the add just made.
    const std::size_t before = b.JournalSize() - 1;
    const std::string text = b.JournalText(before);
    ASSERT_NE(text.find("{500,"), std::string::npos) << text;

    ASSERT_TRUE(b.LoadGame(path));
    node.line = 501;
    f->DialogueAddNodeToDialogueStream(stream, node);
    // The entry written before the load keeps its text, even though the load restored the stream
    // to its saved state without that node.
    EXPECT_EQ(b.JournalText(before), text);
    EXPECT_NE(b.JournalText(b.JournalSize() - 1).find("{501,"), std::string::npos);
    EXPECT_EQ(vhost::StreamLines(b, stream), (std::vector<std::uint32_t>{501}))
        << "the stream is as it was saved, plus the node added after the load";
    std::remove(path.c_str());
}

} // namespace
