// Vanguard_Op_1 dialogue streams: what each builder puts in each stream,
// the tags it arms, and that a stream never built is never started.
#include "MissionTest.h"
#include "StateLayout.h"

namespace {

using v1test::Has;
using v1test::Mission;
using v1test::Named;

// The nodes of stream n as text, and its creation flags.
struct Built {
    // Each node rendered by DialogueNodeText, in the order the stream record holds them.
    std::vector<std::string> nodes;
    // The word "monologue" or "dialogue", then " true" or " false" for each creation flag, e.g.
    // "monologue true false false true".
    std::string flags;
};

// Reads the stream ID stored at g_StreamIDs[n] in the save block and looks up that record in the
// host. If no record has that ID, it returns an empty Built whose flags string is empty, so a
// stream that was never built fails every flags expectation instead of crashing the test.
Built StreamOf(Mission& m, const std::vector<unsigned char>& block, int n)
{
    Built out;
    const std::uint32_t id = v1test::Get(block, "g_StreamIDs[" + std::to_string(n) + "]");
    const vhost::DialogueStreamRecord* s = vhost::FindDialogueStream(m.b, id);
    if (!s)
        return out;
    out.flags = s->monologue ? "monologue" : "dialogue";
    // Monologues report four flags and dialogues three, so the dialogue form looks like "dialogue
    // false false false".
    for (int i = 0; i < (s->monologue ? 4 : 3); ++i)
        out.flags += s->flags[i] ? " true" : " false";
    for (const auto& node : s->nodes)
        out.nodes.push_back(vhost::DialogueNodeText(m.b, node));
    return out;
}

struct StreamCase {
    int index;
    // The four named speakers are replaced by unit names taken from Setup's calls; any other
    // value, such as "0" or "Ranger 2", is compared as written.
    const char* speaker; // "mayor", "guard", "uguard", "wizard" or a map name
    const char* flags;
    std::vector<std::string> nodes; // "line L[, actor A][, tag T][, slots ...]"; the speaker is added
};

// "line 10000, tag 51" -> "line 10000, speaker X, tag 51"
std::string WithSpeaker(const std::string& node, const std::string& speaker)
{
    const std::size_t comma = node.find(',');
    if (comma == std::string::npos)
        return node + ", speaker " + speaker;
    return node.substr(0, comma) + ", speaker " + speaker + node.substr(comma);
}

TEST(DialogueStreams, SetupBuildsEveryStreamWithItsNodes)
{
    Mission m;
    m.b.Setup();
    const auto calls = m.Calls();
    const auto block = m.SaveBlock();
    // The mayor, guard and wizard names come from the Setup calls matching these UnitCreate
    // prefixes.
    const std::string mayor = v1test::Created(calls, "UnitCreate(144, 2, ");
    const std::string guard = v1test::Created(calls, "UnitCreate(248, 2, ");
    std::string uguard;
    // The underworld guard is found by its waypoint, argument 3, and named by argument 2. If
    // several calls match, the last one wins; if none do, uguard stays empty.
    for (const auto& l : Named(calls, "UnitCreate"))
        if (v1test::Arg(l, 3) == "WP_UNDERWORLD_GUARD_1")
            uguard = v1test::Arg(l, 2);
    const std::string wizard = v1test::Created(calls, "UnitCreate(40, 2, ");

    const char* mayorFlags = "monologue true false false true";
    const char* plain = "monologue true false false false";
    // Streams 2 and 3 end on nodes that share this same slot set.
    const std::string handOver = "slots 1=637 2=636 3=2880 4=2881 5=2811 6=299";
    const std::string wizardSlots = "slots 1=637 3=2880 5=291";
    // Cases are listed out of index order; each is checked on its own under SCOPED_TRACE, so order
    // does not matter.
    const StreamCase cases[] = {
        {0, "mayor", mayorFlags,
         {"line 10000", "line 10002", "line 10004", "line 10006", "line 10008, tag 51, slots 1=637 3=2880 5=299"}},
        {1, "mayor", mayorFlags, {"line 10010"}},
        {2, "mayor", mayorFlags,
         {"line 10000", "line 10002", "line 10012", "line 10014", "line 10016, tag 85, slots 1=636 3=2881 5=2826",
          "line 10018, tag 85", "line 10019", "line 10020, tag 53, " + handOver}},
        {3, "mayor", mayorFlags,
         {"line 10022", "line 10016, tag 84", "line 10018, tag 84", "line 10019, tag 84",
          "line 10020, tag 54, " + handOver}},
        {4, "mayor", mayorFlags, {"line 10022", "line 10024"}},
        {5, "mayor", mayorFlags, {"line 10026"}},
        {6, "mayor", mayorFlags,
         {"line 10000", "line 10002", "line 10012", "line 10014", "line 10024, tag 106, slots 1=636 3=2881 5=300"}},
        {7, "mayor", mayorFlags, {"line 10026"}},
        {8, "mayor", mayorFlags,
         {"line 10034, tag 83", "line 10018, tag 83", "line 10019, tag 83",
          "line 10020, tag 59, slots 1=636 3=2881 5=300"}},
        {9, "mayor", mayorFlags, {"line 10028"}},
        {10, "mayor", mayorFlags, {"line 10030"}},
        {11, "0", plain, {"line 10000", "line 10002", "line 10004, tag 40"}},
        {12, "guard", plain, {"line 10002"}},
        {13, "guard", plain, {"line 10004"}},
        {14, "guard", plain, {"line 10006", "line 10008"}},
        {30, "guard", plain, {"line 10000"}},
        {25, "Ranger 2", plain,
         {"line 10000, actor 103", "line 10002, actor 103", "line 10004, actor 103, tag 107, slots 1=635 3=2882 5=316"}},
        {24, "Ranger 1", plain, {"line 10000, actor 95, slots 1=636 3=2883 5=316"}},
        {15, "uguard", plain, {"line 10010, tag 62"}},
        {16, "uguard", plain, {"line 10020, tag 81"}},
        {17, "uguard", plain, {"line 10012, tag 81"}},
        {18, "uguard", plain, {"line 10014, tag 81"}},
        {19, "uguard", plain, {"line 10016, tag 81"}},
        {21, "wizard", plain, {"line 10060", "line 10064", "line 10066, tag 42, " + wizardSlots}},
        {22, "wizard", "monologue true true false false", {"line 10016, tag 42, " + wizardSlots}},
        {23, "wizard", "monologue true true false false", {"line 10018, tag 42, " + wizardSlots}},
    };
    // Streams are checked one by one, with the expected flags taken from each case.
    for (const StreamCase& c : cases) {
        SCOPED_TRACE("stream " + std::to_string(c.index));
        // Placeholders are resolved for every node of the case before the nodes are compared.
        std::string speaker = c.speaker;
        if (speaker == "mayor")
            speaker = mayor;
        else if (speaker == "guard")
            speaker = guard;
        else if (speaker == "uguard")
            speaker = uguard;
        else if (speaker == "wizard")
            speaker = wizard;
        std::vector<std::string> wanted;
        for (const auto& n : c.nodes)
            wanted.push_back(WithSpeaker(n, speaker));
        // The whole node list is compared, so an extra, missing or reordered node fails the case.
        const Built built = StreamOf(m, block, c.index);
        EXPECT_EQ(built.flags, c.flags);
        EXPECT_EQ(built.nodes, wanted);
    }

    // Each tag armed once: the second wizard's during the look-ups, then the
    // mayor's, the ranger's and the underworld guard's.
    std::vector<std::string> tags;
    // Argument 0 of each registration, in call order. Tags 85, 84, 83, 81 and 42 sit on several
    // nodes yet appear once. Tag 40 on stream 11 is not expected at all.
    for (const auto& l : Named(calls, "RegisterDialogueLine"))
        tags.push_back(v1test::Arg(l, 0));
    EXPECT_EQ(tags, (std::vector<std::string>{"42", "51", "85", "53", "84", "54", "106", "83", "59", "107", "62"}));
}

// Stream 20 is absent after Start. It is built by the approach to WP_WIZ_SPAWN_2, and the mark
// limits the registration check to calls made after that event.
TEST(DialogueStreams, WizardGuideStreamIsBuiltWhenHeAppears)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
    const auto block = m.SaveBlock();
    // The speaker is whichever unit the mission stored in g_WizardGuide, not a name known in
    // advance.
    const std::string guide = m.b.NameOf(v1test::Get(block, "g_WizardGuide"));
    const Built built = StreamOf(m, block, 20);
    // Unlike Setup's plain monologues, this stream sets its third flag.
    EXPECT_EQ(built.flags, "monologue true false true false");
    EXPECT_EQ(built.nodes, (std::vector<std::string>{WithSpeaker("line 10050", guide), WithSpeaker("line 10052", guide),
                                                     WithSpeaker("line 10054, tag 41", guide)}));
    EXPECT_TRUE(Has(m.Calls(mark), "RegisterDialogueLine(41)"));
}

TEST(DialogueStreams, CrateBugbearStreamsAreDialogues)
{
    Mission m;
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    // The mark is taken before the timer fires, so tag 99 must be registered by the release
    // itself.
    const std::size_t mark = m.Mark();
    m.b.Advance(1.6); // timer 71 releases the crate bugbears
    const auto block = m.SaveBlock();
    const std::string bugbear = m.b.NameOf(v1test::Get(block, "g_CrateBugbear1"));
    // rfind at position 0 is a prefix test: the stored bugbear must resolve to a name starting
    // with "Unit#".
    ASSERT_EQ(bugbear.rfind("Unit#", 0), 0u);
    // Both crate streams belong to the first bugbear and carry actor 78 on every node.
    EXPECT_EQ(StreamOf(m, block, 33).flags, "dialogue false false false");
    EXPECT_EQ(StreamOf(m, block, 33).nodes, std::vector<std::string>{WithSpeaker("line 10012, actor 78", bugbear)});
    EXPECT_EQ(StreamOf(m, block, 34).nodes,
              (std::vector<std::string>{WithSpeaker("line 10014, actor 78", bugbear),
                                        WithSpeaker("line 10016, actor 78, tag 99", bugbear)}));
    EXPECT_TRUE(Has(m.Calls(mark), "RegisterDialogueLine(99)"));
}

// Meeting a faerie builds her five streams, each from a reset node, and
// starts her plea.
TEST(DialogueStreams, FaerieStreamsFollowTheFaerieMet)
{
    // Each trigger gets a fresh Mission, so nothing from one faerie's meeting carries over to the
    // other.
    for (const char* trigger : {"WP_FAERIE_TRIGGER_1", "WP_FAERIE_TRIGGER_2"}) {
        SCOPED_TRACE(trigger);
        const bool first = std::string(trigger) == "WP_FAERIE_TRIGGER_1";
        Mission m;
        m.Start();
        // Every camera view query is answered true for the rest of this run.
        m.b.Answer("GameCameraIsUnitInView", vhost::Value::B(true));
        const std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(trigger), first ? 12 : 20);
        const auto block = m.SaveBlock();
        const std::string faerie = first ? "UNIT_FAERIE_1" : "UNIT_FAERIE_2";
        // Both faeries are expected to build the same five streams; only the speaker differs.
        const struct {
            int index;
            std::string node;
            const char* flags;
        } wanted[] = {
            {36, "line 10000, tag 78, slots 1=635 3=2882 5=304", "monologue true false false false"},
            {35, "line 10006, tag 78, slots 1=635 3=2882 5=314", "monologue true false false false"},
            {37, "line 10002", "monologue true false false false"},
            {38, "line 10008", "monologue true false false false"},
            {39, "line 10004, tag 79, slots 1=636 3=2883 5=304", "monologue true false true false"},
        };
        for (const auto& w : wanted) {
            const Built built = StreamOf(m, block, w.index);
            EXPECT_EQ(built.flags, w.flags) << w.index;
            EXPECT_EQ(built.nodes, std::vector<std::string>{WithSpeaker(w.node, faerie)}) << w.index;
        }
        const auto calls = m.Calls(mark);
        // Tag 78 sits on nodes in streams 36 and 35 and is expected twice here, unlike Setup's
        // once per tag.
        EXPECT_EQ(v1test::Count(calls, "RegisterDialogueLine(78)"), 2u);
        EXPECT_EQ(v1test::Count(calls, "RegisterDialogueLine(79)"), 1u);
        // The plea is stream 36 for the first faerie and stream 35 for the second; its name is
        // resolved from the saved ID.
        const std::string plea = m.b.NameOf(v1test::Get(block, first ? "g_StreamIDs[36]" : "g_StreamIDs[35]"));
        EXPECT_TRUE(Has(calls, "DialogueStartDialogueStream(" + plea + ")"));
    }
}

// The heart can fall before any faerie was met: her streams and her ID are
// still unassigned then, and nothing is started, moved or faced with them.
TEST(DialogueStreams, NothingUnassignedIsUsedWhenTheHeartFallsFirst)
{
    Mission m;
    m.Start();
    // The heart's ID is read before the mark, so the save query is not among the checked calls.
    const std::uint32_t heart = v1test::Get(m.SaveBlock(), "g_HeartBody");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_OBJECT_DESTROYED, heart);
    const auto calls = m.Calls(mark);
    // This link being made shows that the destruction handler ran, so an empty call list cannot
    // pass the loop below.
    ASSERT_TRUE(Has(calls, "ObjectConnectJumpLinks(Faerie Ring - Mushroom Ring 1, Faerie Ring - Mushroom Ring 0)"));
    for (const auto& l : calls) {
        // No call may begin by starting stream ID 0, the value of an unassigned stream slot.
        EXPECT_NE(l.rfind("DialogueStartDialogueStream(0)", 0), 0u) << l;
        // Matches anywhere in the line, so no call of any name may pass ID 0 together with the
        // second trigger.
        EXPECT_EQ(l.find("(0, WP_FAERIE_TRIGGER_2)"), std::string::npos) << l;
        // No dialogue state may be set on unit 0, the unassigned faerie ID.
        EXPECT_NE(l.rfind("UnitSetNPCDialogueState(0,", 0), 0u) << l;
    }
}

}  // namespace
