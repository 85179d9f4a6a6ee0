// Primer_Op_6's lessons, walked to the win through the host: the calls of
// every step, the character's streams and the tags they report, the quest's
// two halves in either order, and talking to the character between the
// conversations.
#include <algorithm>
#include <functional>

#include "Op6Test.h"

namespace {

using namespace primer;

using op6::Calls;
using op6::Cat;
using op6::Said;
using op6::Lines;

// Node contents are checked on their own (the stream tests); in a sequence
// of calls a node argument stands as the word "node".
const std::string kNode = "node";

std::string AddNode(const std::string& stream)
{
    return "DialogueAddNodeToDialogueStream(" + stream + ", " + kNode + ")";
}

Calls NodesAsWord(Calls calls)
{
    for (std::string& c : calls) {
        const auto open = c.find(", {");
        if (c.rfind("DialogueAddNodeToDialogueStream(", 0) == 0 && open != std::string::npos)
            c = c.substr(0, open) + ", " + kNode + ")";
    }
    return calls;
}

TEST(PrimerOp6Lessons, EveryStepInOrderToTheWin)
{
    op6::Mission w;
    EXPECT_THAT(w.Opening(), ElementsAreArray(LinesLike(Cat({{"RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 20)",
                    "GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0.1)",
                    "RegisterPlayerGainedPickupItem(0, 172, -1)",
                    "UnitCreate(7, 1, Unit#1, WP_UNDERWORLD_MINOTAURS_1, false, true)",
                    "UnitCreate(7, 1, Unit#2, WP_UNDERWORLD_MINOTAURS_2, false, true)",
                    "UnitCreate(7, 1, Unit#3, WP_UNDERWORLD_MINOTAURS_3, false, true)",
                    "UnitCreate(7, 1, Unit#4, WP_UNDERWORLD_MINOTAURS_4, false, true)",
                    "UnitSetObjectDrop(Unit#1, 111)",
                    "UnitSetObjectDrop(Unit#2, 110)",
                    "FadeScreen(0x00000000, 2)",
                    "UnitCreate(137, 0, Unit#5, WP_LADY_M, false, true)",
                    "UnitCreate(261, 2, Unit#6, WP_VIM, false, true)",
                    "UnitSetInvincible(Unit#5, true)",
                    Said(7000, 800), Said(7005, 1500), Said(7010, 800), Said(7015, 800), Said(7020, 800),
                    Said(7025, 800), "RegisterCountdownGameTimer(2, 10, -1)",
                    "RegisterUnitInViewOfCamera(Unit#6, 0)"}}))));

    // 2: the character in view; her streams are built.
    EXPECT_THAT(NodesAsWord(w.Report(142, w.Character(), 0, 0)), ElementsAreArray(LinesLike({"DialogueCreateMonologueStream(true, Dialogue#1, true, false, false)", AddNode("Dialogue#1"),
                     AddNode("Dialogue#1"), AddNode("Dialogue#1"), AddNode("Dialogue#1"), AddNode("Dialogue#1"),
                     "UnitSetNPCDialogueState(Unit#6, 1)",
                     "DialogueCreateMonologueStream(true, Dialogue#2, false, false, false)", AddNode("Dialogue#2"),
                     Said(7030, 800), Said(7035), "RegisterCountdownGameTimer(3, 14, -1)",
                     "RegisterDialogueWithNPC(Unit#6)"})));

    // 3: the first conversation.
    const std::size_t talkStart = w.b.JournalSize();
    EXPECT_THAT(w.Report(130, w.Character(), 0, 0), ElementsAreArray(LinesLike({"RegisterDialogueLine(4)", "RegisterDialogueLine(5)", "RegisterDialogueLine(7)",
                     "RegisterDialogueLine(9)", "UnitSetNPCDialogueState(Unit#6, 0)",
                     "DialogueStartDialogueStream(Dialogue#1)", Said(7040), Said(7045),
                     "RegisterCountdownGameTimer(6, 10, -1)"})));

    // 4 to 7: the stream reports its tags node by node, tag 1 before tag 2.
    struct TagStep {
        unsigned int tag;
        Calls calls;
    };
    const std::vector<TagStep> tags = {
        {4, {}},
        {5, {Said(7050)}},
        {7, Cat({{"MissionObjectiveEnable(193, -1, -1, true, false)", "MissionObjectiveEnable(195, -1, -1, false, false)"},
                 Lines({7055, 7060, 7065, 7070}),
                 {"RegisterCountdownGameTimer(8, 10, -1)"}})},
        {9, {"UnitSetNPCDialogueState(Unit#6, 2)", "RegisterDialogueWithNPC(Unit#6)", Said(7075),
             "FlashQuestPanelButton(5)", Said(7080), "FlashQuestPanelButton(5)",
             "RegisterCountdownGameTimer(10, 14, -1)", "RegisterQuestSummaryOpen()"}},
    };
    {
        w.PlayStream(w.Stream(1));
        const std::vector<op6::Handling> handled = op6::Reports(w.b, talkStart, 131);
        ASSERT_EQ(handled.size(), tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i) {
            SCOPED_TRACE("tag " + std::to_string(tags[i].tag));
            EXPECT_EQ(handled[i].report, "Event(BSE_DIALOGUE_LINE, " + std::to_string(tags[i].tag) + ", 0, 0)");
            EXPECT_EQ(handled[i].calls, tags[i].calls);
        }
    }

    // 9: the quest summary.
    EXPECT_THAT(w.Report(174, 0, 0, 0), ElementsAreArray(LinesLike({Said(7085), Said(7090), Said(7095, 800), "FlashDialoguePanelButton(5)", Said(7100),
                     "FlashDialoguePanelButton(5)", "RegisterCountdownGameTimer(11, 10, -1)",
                     "RegisterDialogueHistoryOpen()"})));
    // 10: the dialogue history: the way down opens.
    EXPECT_THAT(w.Report(178, 0, 0, 0), ElementsAreArray(LinesLike({Said(7105), Said(7110), "SetRoadblockPassability(0, true)", Said(7115, 800), Said(7120),
                     "RegisterCountdownGameTimer(12, 20, -1)",
                     "RegisterUnitNearWaypoint(Unit#5, WP_UNDERWORLD_ENTRY, 20)"})));
    // 11: the hero at the underworld entry.
    EXPECT_THAT(w.Report(46, w.Hero(), w.b.Id("WP_UNDERWORLD_ENTRY"), 0), ElementsAreArray(LinesLike({"UnitMoveWaypoint(Unit#5, WP_UNDERWORLD_ENTRY, false, true, false, true)",
                     "GameCameraScrollToUnit(Unit#5, 0)", "SetRoadblockPassability(1, true)", Said(7125),
                     "AddMinimapMarker(WP_UNDERWORLD_MINOTAURS_1, 0, true)", Said(7130),
                     "RegisterCountdownGameTimer(13, 20, -1)", "RegisterUnitNearPlayerUnit(Unit#3, 0, 10)"})));
    // 12: the third guard meets the player: the hints panel.
    EXPECT_THAT(w.Report(64, w.Guard(3), 0, 0), ElementsAreArray(LinesLike(Cat({{"SetShouldPauseOnPanelInit(true)", "AddHint(138)"}, Lines({7135, 7140, 7145, 7150}),
                   {"FlashHintsPanelButton(5)", Said(7155), "FlashHintsPanelButton(5)", "RegisterAllUnitsDead(1)"}}))));
    // 13: the guards dead, the item not yet gained.
    EXPECT_THAT(w.Report(29, 1, 0, 0), ElementsAreArray(LinesLike(Cat({{"MissionObjectiveMarkAsComplete(195, true)", "MissionObjectiveEnable(196, -1, -1, true, false)"},
                   Lines({7160, 7165, 7170, 7175})}))));
    // 14: the item gained: the lore journal.
    EXPECT_THAT(w.Report(121, 0, 172, 0xFFFFFFFFu), ElementsAreArray(LinesLike(Cat({{"AddLoreEntry(66, true)", "MissionObjectiveMarkAsComplete(193, true)",
                    "MissionObjectiveEnable(194, -1, -1, true, false)"},
                   Lines({7180, 7185, 7190, 7195, 7200, 7205}),
                   {"FlashLorePanelButton(5)", Said(7210), "FlashLorePanelButton(5)",
                    "RegisterCountdownGameTimer(14, 10, -1)", "SetShouldPauseOnPanelInit(false)",
                    "RegisterLoreJournalOpen()"}}))));
    // 15: the lore journal read: back to the character.
    EXPECT_THAT(w.Report(176, 0, 0, 0), ElementsAreArray(LinesLike({Said(7215), Said(7217), Said(7220), "RemoveMinimapMarker(WP_UNDERWORLD_MINOTAURS_1, 0)",
                     "AddMinimapMarker(WP_VIM, 0, true)", Said(7225), "RegisterUnitNearUnit(Unit#5, Unit#6, 10)"})));
    // 16: the hero back with the character: the reward stream.
    EXPECT_THAT(NodesAsWord(w.Report(63, 0, 0, 0)), ElementsAreArray(LinesLike({"MissionObjectiveMarkAsComplete(194, true)", "MissionObjectiveMarkAsComplete(196, true)",
                     "RemoveMinimapMarker(WP_VIM, 0)", Said(7230),
                     "DialogueCreateMonologueStream(true, Dialogue#3, true, false, false)", AddNode("Dialogue#3"),
                     AddNode("Dialogue#3"), "UnitSetNPCDialogueState(Unit#6, 3)", "UnitSetNPCDialogueState(Unit#6, 3)",
                     Said(7235), "RegisterCountdownGameTimer(15, 10, -1)", "RegisterDialogueWithNPC(Unit#6)"})));
    // 17: the reward conversation. The talk armed when the quest was given
    // is still pending beside the new one: one talk, both reports, one
    // conversation.
    // (Where the character will stand when she leaves.)
    w.b.AnswerOut("UnitGetPosition", {vhost::Value::U(w.Character())}, 1, vhost::Value::I(0));
    w.b.AnswerOut("UnitGetPosition", {vhost::Value::U(w.Character())}, 2, vhost::Value::V(10, 20, 0.5f));
    const std::size_t rewardTalk = w.b.JournalSize();
    {
        const std::size_t from = rewardTalk;
        EXPECT_EQ(w.b.Fire(130, w.Character(), 0, 0), 2u);
        EXPECT_THAT(w.CallsOf(FindMatching(w.JournalSince(0), "Event(*", from)), ElementsAreArray(LinesLike({"RegisterDialogueLine(16)", "DialogueStartDialogueStream(Dialogue#3)",
                         "UnitSetNPCDialogueState(Unit#6, 0)"})));
        const std::vector<op6::Handling> handled = op6::Reports(w.b, from, 130);
        ASSERT_EQ(handled.size(), 2u);
        EXPECT_EQ(handled[1].report, "Event(BSE_DIALOGUE_WITH_NPC, Unit#6, 0, 0)");
        EXPECT_TRUE(handled[1].calls.empty()) << "the second report finds the talk started";
    }
    // 18: tag 16: the reward, the character leaves, the end.
    {
        w.PlayStream(w.Stream(3));
        const std::vector<op6::Handling> handled = op6::Reports(w.b, rewardTalk, 131);
        ASSERT_EQ(handled.size(), 1u);
        EXPECT_EQ(handled[0].report, "Event(BSE_DIALOGUE_LINE, 16, 0, 0)");
        EXPECT_THAT(handled[0].calls, ElementsAreArray(LinesLike(Cat({{"PlayerRemoveMissionItem(0, 172)", "PlayerGiveGlobalExperience(0, 500, false, -1, true)",
                        "ResourceAddSecondaryResource(0, 500)", "UnitGetPosition(Unit#6, 0, (10, 20, 0.5))",
                        "EffectPlayPosition(840, 0, (10, 20, 0.5), -1)", "UnitDelete(Unit#6)"},
                       {Said(7240), Said(7245, 800), Said(7250), Said(7255), Said(7260), Said(7265), Said(7270, 800),
                        Said(7275)},
                       {"EndGame(true, -1)"}}))));
    }
    EXPECT_TRUE(w.b.Ended());
    EXPECT_TRUE(w.b.Won());
    EXPECT_EQ(w.b.Cause(), -1);
    // Nothing that reaches the plug-in after the end is handled: the
    // opening, a tag of the first stream, the guards' deaths, the reward's
    // tag again.
    ExpectNoCallsOutsideHost(w, {
        {"the start timer", BSE_COUNTDOWN_TIMER_EXPIRED, 1, 0, 0xFFFFFFFFu},
        {"tag 5", BSE_DIALOGUE_LINE, 5},
        {"all guards dead", BSE_ALL_UNITS_DEAD, 1},
        {"the reward's tag", BSE_DIALOGUE_LINE, 16},
    });
    EXPECT_EQ(w.b.EndGameCount(), 1);
    EXPECT_TRUE(op6::AnomaliesBesideLateTimers(w.b).empty());
}

// The position the effect plays at is where the host says the character
// stands, asked with the underground layer as the starting value.
TEST(PrimerOp6Lessons, TheCharacterLeavesFromWhereSheStands)
{
    op6::Mission m;
    m.WalkToReward();
    m.b.Fire(130, m.Character(), 0, 0);
    const std::size_t from = m.b.JournalSize();
    m.PlayStream(m.Stream(3));
    const Calls calls = m.CallsOf(FindMatching(m.JournalSince(0), "Event(*", from));
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[3], "UnitGetPosition(Unit#6, 1, (0, 0, 0))") << "nothing answered: layer below, position zero";
    EXPECT_EQ(calls[4], "EffectPlayPosition(840, 1, (0, 0, 0), -1)");
}

// What each node of the three streams carries: the fields of a node stay
// set for the next one until they are written again.
TEST(PrimerOp6Lessons, StreamsCarryTheirLinesSpeakerAndTags)
{
    op6::Mission m;
    m.WalkToReward();
    const unsigned int character = m.Character();
    struct Node {
        unsigned int line, tag1, tag2;
        bool slots;
    };
    const unsigned int none = vhost::kNone;
    const std::vector<std::pair<int, std::vector<Node>>> streams = {
        {1, {{13000, none, none, false}, {13005, 4, none, false}, {13010, 4, none, false}, {13015, 5, none, false},
             {13020, 7, 9, true}}},
        {2, {{13025, none, none, false}}},
        {3, {{13030, none, none, false}, {13035, none, 16, false}}},
    };
    const unsigned int questSlots[8] = {none, 635, 637, 2882, 2880, 3564, 3562, none};
    for (const auto& [n, nodes] : streams) {
        SCOPED_TRACE("stream " + std::to_string(n));
        const vhost::DialogueStreamRecord* s = vhost::FindDialogueStream(m.b, m.Stream(n));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->monologue);
        ASSERT_EQ(s->nodes.size(), nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE("node " + std::to_string(i));
            const vhost::DialogueNodeRecord& r = s->nodes[i];
            EXPECT_EQ(r.line, nodes[i].line);
            EXPECT_EQ(r.speaker, character);
            EXPECT_EQ(r.actor, 52u);
            EXPECT_EQ(r.animation, -1);
            EXPECT_EQ(r.tag1, nodes[i].tag1);
            EXPECT_EQ(r.tag2, nodes[i].tag2);
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(r.slots[k], nodes[i].slots ? questSlots[k] : none) << "slot " << k;
        }
    }
}

// The quest item can come before or after the guards' deaths: the lore
// lesson starts once both are done, whichever comes last.
TEST(PrimerOp6Lessons, QuestItemAndGuardsInEitherOrder)
{
    const std::string loreStart = "AddLoreEntry(66, true)";
    {
        SCOPED_TRACE("item first");
        op6::Mission m;
        m.Opening();
        // The quest item can drop early: it only counts.
        EXPECT_TRUE(m.Report(121, 0, 172, 0xFFFFFFFFu).empty());
        m.b.Fire(142, m.Character(), 0, 0);
        m.b.Fire(130, m.Character(), 0, 0);
        m.PlayStream(m.Stream(1));
        m.Report(174, 0, 0, 0);
        m.Report(178, 0, 0, 0);
        m.Report(46, m.Hero(), m.b.Id("WP_UNDERWORLD_ENTRY"), 0);
        m.Report(64, m.Guard(3), 0, 0);
        const Calls dead = m.Report(29, 1, 0, 0);
        ASSERT_GE(dead.size(), 7u);
        EXPECT_EQ(dead[5], Said(7175));
        EXPECT_EQ(dead[6], loreStart) << "the lore step follows at once";
        EXPECT_EQ(dead.back(), "RegisterLoreJournalOpen()");
        EXPECT_FALSE(m.b.FindPending(121).has_value());
    }
    {
        SCOPED_TRACE("guards first");
        op6::Mission m;
        m.WalkToGuardMet();
        const Calls dead = m.Report(29, 1, 0, 0);
        EXPECT_EQ(dead.back(), Said(7175)) << "waits for the item";
        EXPECT_FALSE(m.b.FindPending(176).has_value());
        const Calls item = m.Report(121, 0, 172, 0xFFFFFFFFu);
        ASSERT_FALSE(item.empty());
        EXPECT_EQ(item.front(), loreStart);
        EXPECT_TRUE(m.b.FindPending(176).has_value());
    }
}

// Between the first conversation and the reward, each talk plays the
// repeated line and arms the next talk.
TEST(PrimerOp6Lessons, TalkingAgainBeforeTheRewardRepeatsALine)
{
    op6::Mission m;
    m.WalkToQuestGiven();
    const Calls again = {"DialogueStartDialogueStream(Dialogue#2)", "RegisterDialogueWithNPC(Unit#6)"};
    for (int talk = 0; talk < 3; ++talk)
        EXPECT_THAT(m.Report(130, m.Character(), 0, 0), ElementsAreArray(LinesLike(again))) << "talk " << talk;
    m.Report(174, 0, 0, 0);
    m.Report(178, 0, 0, 0);
    EXPECT_THAT(m.Report(130, m.Character(), 0, 0), ElementsAreArray(LinesLike(again)));
    const vhost::DialogueStreamRecord* repeat = vhost::FindDialogueStream(m.b, m.Stream(2));
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->starts, 4u);
}

// A tag that no stream carries, or a timer number the mission never arms,
// does nothing (the host never reports them: called outside it).
TEST(PrimerOp6Lessons, TagsAndTimersOfNoStepDoNothing)
{
    op6::Mission m;
    m.WalkToQuestGiven();
    ExpectNoCallsOutsideHost(m, {
        {"tag 6", BSE_DIALOGUE_LINE, 6},
        {"tag 8", BSE_DIALOGUE_LINE, 8},
        {"tag all-ones", BSE_DIALOGUE_LINE, 0xFFFFFFFFu},
        {"timer 4", BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0xFFFFFFFFu},
        {"timer 16", BSE_COUNTDOWN_TIMER_EXPIRED, 16, 0, 0xFFFFFFFFu},
        {"timer all-ones", BSE_COUNTDOWN_TIMER_EXPIRED, 0xFFFFFFFFu, 0, 0xFFFFFFFFu},
    });
}

// The underworld step is picked by both values of its report: the hero,
// and the underworld entry. Another unit at the entry, or the hero at
// another waypoint (called outside the host, which reports only what was
// armed), does nothing; the hero at the entry still opens the way.
TEST(PrimerOp6Lessons, OnlyTheHeroAtTheUnderworldEntryOpensTheWay)
{
    op6::Mission m;
    m.WalkToQuestGiven();
    m.Report(174, 0, 0, 0);
    m.Report(178, 0, 0, 0);
    const unsigned entry = m.b.Id("WP_UNDERWORLD_ENTRY");
    ExpectNoCallsOutsideHost(m, {
        {"the character at the entry", BSE_UNIT_NEAR_WAYPOINT, m.Character(), entry},
        {"guard 1 at the entry", BSE_UNIT_NEAR_WAYPOINT, m.Guard(1), entry},
        {"the hero by the character", BSE_UNIT_NEAR_WAYPOINT, m.Hero(), m.b.Id("WP_VIM")},
        {"the hero at the first guard's post", BSE_UNIT_NEAR_WAYPOINT, m.Hero(), m.b.Id("WP_UNDERWORLD_MINOTAURS_1")},
    });
    const Calls calls = m.Report(46, m.Hero(), entry, 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "UnitMoveWaypoint(Unit#5, WP_UNDERWORLD_ENTRY, false, true, false, true)");
}

// ---- Primer_Op_6's step reminders: each taught step prompts when it begins, again once per period
// while its flag is clear, and stops at the first report after the step is done.

using op6::Calls;
using op6::Said;
using Action = std::function<void(op6::Mission&)>;

struct Case {
    unsigned int timer;
    float period;
    Calls prompt;
    Action begin;    // up to the report that begins the step
    Action complete; // the report that completes it
};

std::string Arm(unsigned int timer, float period)
{
    return "RegisterCountdownGameTimer(" + std::to_string(timer) + ", " + std::to_string(static_cast<int>(period)) +
           ", -1)";
}

Calls Flashed(const std::string& button, unsigned int line)
{
    return {"Flash" + button + "PanelButton(5)", Said(line), "Flash" + button + "PanelButton(5)"};
}

TEST(PrimerOp6Reminders, EachStepRepeatsItsPromptUntilItIsDone)
{
    auto talk = [](op6::Mission& m) { m.Report(130, m.Character(), 0, 0); };
    auto seen = [](op6::Mission& m) { m.Report(142, m.Character(), 0, 0); };
    auto tag = [](unsigned int t) { return [t](op6::Mission& m) { m.Report(131, t, 0, 0); }; };
    auto report = [](int code) { return [code](op6::Mission& m) { m.Report(code, 0, 0, 0); }; };

    const std::vector<Case> cases = {
        {2, 10, {Said(7025, 800)}, [](op6::Mission& m) { m.Opening(); }, seen},
        {3, 14, {Said(7035)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
         },
         talk},
        // The conversation's first line runs long: tag 4 comes only once
        // the stream reaches its second node.
        {6, 10, {Said(7045)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
             m.b.SetLineLength(52, 13000, 60);
             talk(m);
         },
         [](op6::Mission& m) { m.AwaitTag(4); }},
        // The stream reports tag 9 right after tag 7 (one node carries
        // both), so the step never stays open while it plays. The reminder
        // is checked on tags reported one by one, with the stream silent.
        {8, 10, {Said(7070)},
         [&](op6::Mission& m) {
             m.Opening();
             seen(m);
             vhost::Settings(m.b).playStreams = false;
             talk(m);
             tag(4)(m);
             tag(5)(m);
             tag(7)(m);
         },
         tag(9)},
        {10, 14, Flashed("Quest", 7080), [](op6::Mission& m) { m.WalkToQuestGiven(); }, report(174)},
        {11, 10, Flashed("Dialogue", 7100),
         [&](op6::Mission& m) {
             m.WalkToQuestGiven();
             report(174)(m);
         },
         report(178)},
        {12, 20, {Said(7120)},
         [&](op6::Mission& m) {
             m.WalkToQuestGiven();
             report(174)(m);
             report(178)(m);
         },
         [](op6::Mission& m) { m.Report(46, m.Hero(), m.b.Id("WP_UNDERWORLD_ENTRY"), 0); }},
        {13, 20, {Said(7130)},
         [&](op6::Mission& m) {
             m.WalkToQuestGiven();
             report(174)(m);
             report(178)(m);
             m.Report(46, m.Hero(), m.b.Id("WP_UNDERWORLD_ENTRY"), 0);
         },
         [](op6::Mission& m) { m.Report(64, m.Guard(3), 0, 0); }},
        {14, 10, Flashed("Lore", 7210), [](op6::Mission& m) { m.WalkToLore(); }, report(176)},
        // The reward conversation's first line runs long, so that the timer
        // reports before tag 16 ends the mission.
        {15, 10, {Said(7235)},
         [](op6::Mission& m) {
             m.WalkToReward();
             m.b.SetLineLength(52, 13030, 60);
         },
         talk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("timer " + std::to_string(c.timer));
        op6::Mission m;
        c.begin(m);
        Calls once = c.prompt;
        once.push_back(Arm(c.timer, c.period));
        // The step's beginning prompted once already; the prompt repeats
        // once per period.
        const Calls begun = m.b.Calls();
        ASSERT_GE(begun.size(), once.size());
        EXPECT_TRUE(std::search(begun.begin(), begun.end(), once.begin(), once.end()) != begun.end());
        for (int round = 0; round < 2; ++round) {
            const std::size_t from = m.b.JournalSize();
            m.b.Advance(c.period);
            EXPECT_THAT(m.b.Calls(from), ElementsAreArray(LinesLike(once))) << "round " << round;
        }
        // Done: the next report of the timer is silent and arms nothing.
        c.complete(m);
        const std::size_t from = m.b.JournalSize();
        m.b.Advance(c.period + 1);
        const Calls after = m.b.Calls(from);
        EXPECT_EQ(std::count(after.begin(), after.end(), Arm(c.timer, c.period)), 0);
        EXPECT_FALSE(m.b.FindPending(0, c.timer).has_value());
    }
}

// As the first conversation plays, tag 7 begins the quest step and tag 9,
// on the same node, completes it at once: the step prompts when it begins,
// and its timer then reports without a word and arms nothing.
TEST(PrimerOp6Reminders, TheQuestStepClosedByTheSameNodePromptsOnce)
{
    op6::Mission m;
    m.Opening();
    m.Report(142, m.Character(), 0, 0);
    const std::size_t from = m.b.JournalSize();
    m.Report(130, m.Character(), 0, 0);
    m.PlayStream(m.Stream(1));
    const std::vector<op6::Handling> tags = op6::Reports(m.b, from, 131);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[2].report, "Event(BSE_DIALOGUE_LINE, 7, 0, 0)");
    EXPECT_EQ(std::count(tags[2].calls.begin(), tags[2].calls.end(), Said(7070)), 1);
    EXPECT_EQ(tags[3].report, "Event(BSE_DIALOGUE_LINE, 9, 0, 0)");
    const std::size_t later = m.b.JournalSize();
    m.b.Advance(11);
    const std::vector<op6::Handling> timers = op6::Reports(m.b, later, 0);
    bool reminded = false;
    for (const op6::Handling& t : timers)
        if (t.report == vtest::TimerReport(8)) {
            reminded = true;
            EXPECT_TRUE(t.calls.empty());
        }
    EXPECT_TRUE(reminded) << "timer 8 did not report";
    EXPECT_FALSE(m.b.FindPending(0, 8u).has_value());
}

} // namespace
