/*
 * Tests the village, bugbear camp and barricade sub-plots by driving a battle of the mission
 * through the built plug-in. Each test makes a Mission and calls Start. It then fires reports the
 * mission armed or lets its timers run, and compares the host calls the handlers made, as journal
 * text where '*' matches any run, against the calls it expects. Shared helpers build those
 * expected sequences and find by journal name the units and streams the mission created. The
 * battle carries state from step to step: pending timers, answers preloaded for host queries, and
 * the save block whose flag bytes some tests read. Story steps such as ClearVillage and BeatCamp
 * must run in story order, because each fires only what the step before it armed.
 */
#include "Story.h"

#include "L_Random.h"

#include <algorithm>
#include <initializer_list>

// Vanguard_Op_1, the village: the messenger, the village rising against its
// bugbears, the mayor's talks and tags, the village handed to the player,
// and the clerics' talk. Driven through the built plug-in.

namespace {

using namespace v1;

// The four village bugbears, in the order the rising handler attacks with, registers and
// un-shields them. TheVillageTurnsOnItsBugbears builds its expected calls by walking this array
// three times, so the order here has to match the mission's.
const char* const kBugbears[] = {"UNIT_BUGBEAR_VILLAGE_1", "UNIT_BUGBEAR_VILLAGE_2", "UNIT_BUGBEAR_VILLAGE_3",
                                 "UNIT_BUGBEAR_VILLAGE_4"};

// The streams Setup built for one speaker, in the order they were made.
std::vector<std::string> SetupStreamsOf(Mission& m, const std::string& speaker)
{
    // Names are collected in the order the journal shows their creation calls. MayorStreams
    // depends on that order to give each stream its number.
    std::vector<std::string> out;
    // Reading from journal index 0 covers every stream created so far. Called soon after Start,
    // that is what Setup built.
    for (const std::string& c : m.CallsSince(0)) {
        // A monologue's creation call carries the stream's name as argument 1 and a dialogue's as
        // argument 0, as the expected texts such as "DialogueCreateMonologueStream(true, <name>,
        // ...)" show. That is why the argument index depends on this flag.
        const bool monologue = LineMatches(c, "DialogueCreateMonologueStream(*");
        if (!monologue && !LineMatches(c, "DialogueCreateDialogueStream(*"))
            continue;
        // Any other call is skipped before an argument is read, so the index used here always fits
        // a creation call.
        const std::string name = vtest::ArgOf(c, monologue ? 1 : 0);
        // The speaker is compared by the name the journal gives it, so the mayor has to be passed
        // in as the same journal name Mayor(m) produces.
        if (m.StreamSpeaker(name) == speaker)
            out.push_back(name);
    }
    return out;
}

// The mayor's eleven streams as Setup built them: element n is stream n.
std::vector<std::string> MayorStreams(Mission& m)
{
    // Element n is the mayor's stream n because Setup makes them in that order: 0 greets, 1
    // repeats, 2, 3 and 8 hand the village over, and so on, as the tests below use them. A
    // different count would shift every index, so it is checked here and not left to fail later as
    // a wrong stream number.
    const std::vector<std::string> streams = SetupStreamsOf(m, Mayor(m));
    EXPECT_EQ(streams.size(), 11u);
    return streams;
}

// The village's flag bytes of a save made now: exactly those in `set` hold
// 1. Play sets them one or two at a time, so each byte is told from its
// neighbours'.
void ExpectVillageFlags(Mission& m, std::initializer_list<const char*> set)
{
    // All fourteen listed flags are read from the save block. Those named in `set` must hold 1 and
    // the rest 0. Because neighbouring bytes are listed too, a write that lands one byte off shows
    // up as a wrong flag rather than passing.
    vtest::ExpectOnlyFlagsSet(m.SaveBlock(), v1test::Get,
                              {"g_VillageCleared", "g_MayorQuestGivenLater", "g_MayorQuestGivenFirst",
                               "g_MayorQuestGiven", "g_VillageRewardGiven", "g_JumpLinkOpened",
                               "g_BarricadeSceneDone", "g_WizardGuideAtLastStop", "g_MayorGreeted",
                               "g_VillageFreed", "g_ReservedFlag_A", "g_ReservedFlag_B", "g_ReservedFlag_C",
                               "g_ReservedFlag_H"},
                              set);
}

// ---- The messenger ------------------------------------------------------------

TEST(VanguardOp1VillageMessenger, NewsFollowsTheChosenChampion)
{
    // One case per champion type passed to Mission. The news lines the messenger's monologue
    // should carry, or none.
    struct Case {
        std::uint32_t champion;
        LineNos lines; // empty: no news at all
    };
    // Types 137 to 140 get news. 137 has its own first line and the other three share one, while
    // all four end on the same line. Type 141 and type 0 get no news at all.
    const Case cases[] = {
        {137, {10026, 10028}}, {138, {10024, 10028}}, {139, {10024, 10028}},
        {140, {10024, 10028}}, {141, {}},             {0, {}},
    };
    for (const Case& c : cases) {
        // Each case runs its own battle, since the champion type is fixed when the Mission is
        // built.
        SCOPED_TRACE(c.champion);
        Mission m(kNormal, c.champion);
        m.Start();
        // Start runs timer 0. Timer 39 then brings the messenger. Its handler's calls are taken
        // alone, without what later reports caused.
        const Calls calls = m.TimerCalls(39);
        // The camera scroll and the messenger's run come whatever the champion. Other calls may
        // sit between them.
        EXPECT_THAT(calls, ContainsInOrder({"GameCameraScrollToWayPoint(WP_INTRO_MARRYN_TARGET, 2)",
                                    "UnitMoveWaypoint(UNIT_BARBARIAN_REPORTER, WP_BARBARIAN_RUN_TO, true, false, "
                                    "false, true)"}));
        if (c.lines.empty()) {
            // Without news, no dialogue call of any kind is made. Tag 93, which moves the
            // messenger on, is never armed either, so he stays at his run-to point.
            EXPECT_EQ(CountMatching(calls, "Dialogue*"), 0u);
            EXPECT_FALSE(m.b.FindPending(BSE_DIALOGUE_LINE, 93u).has_value());
            continue;
        }
        const std::vector<std::string> started = m.StartedStreams(calls);
        // Exactly one stream is started by the news timer. Its name is read from the start call's
        // first argument.
        ASSERT_EQ(started.size(), 1u);
        const std::string stream = started[0];
        // The stream is created, started, and only then is its tag armed, all within the same
        // handler.
        EXPECT_THAT(calls, ContainsInOrder({"DialogueCreateMonologueStream(true, " + stream + ", true, true, false)",
                                    "DialogueStartDialogueStream(" + stream + ")", "RegisterDialogueLine(93)"}));
        EXPECT_EQ(m.StreamLines(stream), c.lines);
        // The first node carries no tag (kNone) and the second carries 93. The next test waits for
        // that tag to move him on.
        EXPECT_EQ(m.StreamTags(stream), (LineNos{kNone, 93}));
        EXPECT_EQ(m.StreamSpeaker(stream), "UNIT_BARBARIAN_REPORTER");
    }
}

TEST(VanguardOp1VillageMessenger, RunsOnStopsBeforeTheVillageAndWaitsForThePlayer)
{
    // Easy is left out. The only difference checked is the extra spawn on hard.
    for (std::uint32_t difficulty : {kNormal, kHard}) {
        SCOPED_TRACE(difficulty);
        Mission m(difficulty);
        m.Start();
        // The mark is taken before the news timer runs, so TagCalls also sees a tag reported right
        // after its stream starts.
        const std::size_t news = m.Mark();
        m.RunTimer(39);
        const std::uint32_t messenger = m.Id("UNIT_BARBARIAN_REPORTER");
        const std::uint32_t stop = m.Id("WP_BARBARIAN_STOP_BEFORE_VILLAGE");

        // The second line of his news carries tag 93: he runs on.
        Calls calls = m.TagCalls(93, news);
        // Tag 93's handler sends the messenger to the stop before the village and arms a radius-3
        // watch for his arrival there.
        Calls expected = {"UnitMoveWaypoint(UNIT_BARBARIAN_REPORTER, WP_BARBARIAN_STOP_BEFORE_VILLAGE, true, false, "
                          "false, true)",
                          "RegisterUnitNearWaypoint(UNIT_BARBARIAN_REPORTER, WP_BARBARIAN_STOP_BEFORE_VILLAGE, 3)"};
        // Only on hard does the same handler turn on the bugbear spawn, as the last call.
        if (difficulty == kHard)
            expected.push_back("UnitSpawnEnable(\"Bugbear_Hard_1\", true)");
        EXPECT_EQ(calls, expected);

        // His arrival at the stop arms a wait for units near that waypoint. The test takes the
        // arguments exactly as the journal prints them.
        calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, messenger, stop);
        EXPECT_EQ(calls, (Calls{"RegisterNumUnitsNearWaypoint(1, 0, WP_BARBARIAN_STOP_BEFORE_VILLAGE, 7, 0, 4, -1, "
                                "true)"}));

        // That wait reports with the stop's ID. Its handler only sends him on to the second
        // village waypoint.
        calls = m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, stop, 0);
        EXPECT_EQ(calls, (Calls{"UnitMoveWaypoint(UNIT_BARBARIAN_REPORTER, WP_VILLAGE_2, true, false, false, true)"}));
    }
}

// ---- The village rises and is cleared ------------------------------------------

TEST(VanguardOp1VillageRising, TheVillageTurnsOnItsBugbears)
{
    Mission m;
    m.Start();
    const std::string mayor = Mayor(m);
    // Radius 30 is the value the rising was armed with. Fire requires a matching registration, so
    // another radius would fail as "nothing armed".
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 30);
    Calls expected;
    // The expected order: every bugbear attacks player 2, both clerics head for the village, each
    // bugbear's death is watched, the bugbears and then the five villagers lose invincibility, and
    // last the messenger attacks player 1.
    for (const char* b : kBugbears)
        expected.push_back(std::string("UnitAttackPlayerUnit(") + b + ", 2, false)");
    expected.push_back("UnitMoveWaypoint(Cleric 0, WP_VILLAGE, true, false, false, true)");
    expected.push_back("UnitMoveWaypoint(Cleric 1, WP_VILLAGE, true, false, false, true)");
    for (const char* b : kBugbears)
        expected.push_back(std::string("RegisterUnitKilled(") + b + ")");
    for (const char* b : kBugbears)
        expected.push_back(std::string("UnitSetInvincible(") + b + ", false)");
    // The villagers are named by the journal: "Peasant 0/1" and "Cleric 0/1" as created names, and
    // the mayor by Mayor(m).
    for (const std::string& v : {std::string("Peasant 0"), std::string("Peasant 1"), std::string("Cleric 0"),
                                 std::string("Cleric 1"), mayor})
        expected.push_back("UnitSetInvincible(" + v + ", false)");
    expected.push_back("UnitAttackPlayerUnit(UNIT_BARBARIAN_REPORTER, 1, false)");
    EXPECT_EQ(calls, expected);
}

TEST(VanguardOp1VillageRising, TheMayorGreetsByTheChampionsType)
{
    // The type the champion reports and the one line the mayor's greeting should hold. kNone marks
    // a type that gets no known line.
    struct Case {
        std::uint32_t type;
        std::uint32_t line;
    };
    // Type 12 is outside the four greeting types. A stream is still started, with a single node
    // whose line is kNone.
    for (const Case& c : {Case{137, 10036}, Case{138, 10040}, Case{139, 10042}, Case{140, 10044}, Case{12, kNone}}) {
        SCOPED_TRACE(c.type);
        Mission m;
        m.Start();
        // The champion is the unit the journal shows as created with type 137 for player 0. Its
        // later UnitGetUnitType answer is overridden per case, whatever Mission was built with.
        const std::string champion = m.Made("UnitCreate(137, 0, *");
        // AnswerFor answers UnitGetUnitType only when called with the champion's ID. The greeting
        // handler's choice comes from that answer, not from the Mission's champion setting.
        m.b.AnswerFor("UnitGetUnitType", {Value::U(m.IdOf(champion))}, Value::U(c.type));
        // Radius 28 rather than 30: the greeting is armed separately from the rising, at its own
        // radius.
        const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 28);
        const std::vector<std::string> started = m.StartedStreams(calls);
        // Exactly one stream is started by the arrival, and it is a monologue spoken by the mayor.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_THAT(calls, ContainsInOrder({"DialogueCreateMonologueStream(true, " + started[0] + ", true, true, false)",
                                    "DialogueStartDialogueStream(" + started[0] + ")"}));
        EXPECT_EQ(m.StreamLines(started[0]), (LineNos{c.line}));
        EXPECT_EQ(m.StreamSpeaker(started[0]), Mayor(m));
    }
}

TEST(VanguardOp1VillageRising, TheFourthBugbearClearsTheVillage)
{
    Mission m;
    m.Start();
    const std::string mayor = Mayor(m);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 30);
    // The first three kills make no calls at all. The handler acts only on the fourth, so the
    // kills must be counted somewhere in the mission's state.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, m.Id(kBugbears[i])), Calls{}) << "kill " << i + 1;

    // The fourth bugbear's death in the order of kBugbears. It makes the mayor talkative (state 1)
    // and registers the talk.
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.Id(kBugbears[3]));
    // It also moves the mayor and peasants to their patrol posts, changes the playlist, arms the
    // peasants' arrival watches at radius 2, turns the mayor's head to the player and makes both
    // clerics talkative.
    EXPECT_EQ(calls, (Calls{
                         "UnitSetNPCDialogueState(" + mayor + ", 1)",
                         "RegisterDialogueWithNPC(" + mayor + ")",
                         "UnitMoveWaypoint(" + mayor + ", WP_VILLAGE_PATROL_2, true, false, false, true)",
                         "MusicSetMusicPlayList(false, 11, 9, 12, 8, 7, -1, -1, -1, -1, -1)",
                         "UnitMoveWaypoint(Peasant 0, WP_VILLAGE_PATROL_1, true, false, false, true)",
                         "UnitMoveWaypoint(Peasant 1, WP_VILLAGE_PATROL_3, true, false, false, true)",
                         "RegisterUnitNearWaypoint(Peasant 0, WP_VILLAGE_PATROL_1, 2)",
                         "RegisterUnitNearWaypoint(Peasant 1, WP_VILLAGE_PATROL_3, 2)",
                         "UnitAutoTurnHeadToPlayerUnits(" + mayor + ")",
                         "UnitSetNPCDialogueState(Cleric 0, 1)",
                         "UnitSetNPCDialogueState(Cleric 1, 1)",
                     }));
    // A peasant at its post turns to the village.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.Id("Peasant 1"), m.Id("WP_VILLAGE_PATROL_3")),
              (Calls{"UnitFaceWaypoint(Peasant 1, WP_VILLAGE, true, false)"}));
}

// ---- The mayor's talks ---------------------------------------------------------

// One talk with the mayor: the stream it started (its index among the
// mayor's streams, -1 when another was started, -2 when none).
int MayorTalkStream(Mission& m, Calls* callsOut = nullptr)
{
    // The mayor's journal name. Firing needs his ID, so it is converted with IdOf.
    const std::string mayor = Mayor(m);
    const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(mayor));
    // The caller may want the whole handler output, for example to count the calls that set his
    // dialogue state.
    if (callsOut)
        *callsOut = calls;
    // Every talk, whatever stream it starts, turns him to the nearest player unit and registers
    // the next talk. Without the second call no further talk could be fired.
    EXPECT_THAT(calls, ContainsInOrder({"UnitFaceNearestPlayerUnit(" + mayor + ", 0, true, false)",
                                "RegisterDialogueWithNPC(" + mayor + ")"}));
    const std::vector<std::string> started = m.StartedStreams(calls);
    // A talk may start nothing; -2 tells that apart from a stream outside the mayor's eleven.
    if (started.empty())
        return -2;
    EXPECT_EQ(started.size(), 1u);
    // Rebuilt from the journal on each talk. The index found is the stream's number as Setup built
    // it.
    const std::vector<std::string> streams = MayorStreams(m);
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (streams[i] == started[0])
            return static_cast<int>(i);
    return -1;
}

// The first talk after the village is cleared greets (stream 0). Every later talk before the camp
// falls repeats stream 1.
TEST(VanguardOp1VillageMayor, BeforeTheCampFallsHeGreetsThenRepeatsHimself)
{
    Mission m;
    m.Start();
    ClearVillage(m);
    EXPECT_EQ(MayorTalkStream(m), 0);
    EXPECT_EQ(MayorTalkStream(m), 1);
    EXPECT_EQ(MayorTalkStream(m), 1);
}

TEST(VanguardOp1VillageMayor, AfterTheCampTheResourceTaskIsGivenOnce)
{
    // Whether the mayor was greeted before the camp fell, and the streams the talks after the camp
    // should start, in order.
    struct Case {
        const char* name;
        bool greetedBefore;
        std::vector<int> talks;
    };
    // Not greeted before the camp fell: stream 6 gives the task, then 7.
    // Greeted before: stream 4 gives it, then 5. Either way the task counts
    // as given: the resource stored then brings the hand-over stream 8.
    const Case cases[] = {{"first talk after the camp", false, {6, 7, 7}},
                          {"greeted before the camp", true, {4, 5, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        ClearVillage(m);
        if (c.greetedBefore) {
            EXPECT_EQ(MayorTalkStream(m), 0);
        }
        BeatCamp(m);
        // Three talks after the camp. Only the first starts the task-giving stream, and the later
        // two repeat its follow-up.
        for (std::size_t i = 0; i < c.talks.size(); ++i) {
            Calls calls;
            EXPECT_EQ(MayorTalkStream(m, &calls), c.talks[i]) << "talk " << i + 1;
            // Streams 6 and 4 give the task, and they alone set his dialogue state to 2. Every
            // other talk here must not touch it.
            const bool givesTask = c.talks[i] == 6 || c.talks[i] == 4;
            EXPECT_EQ(CountMatching(calls, "UnitSetNPCDialogueState(" + Mayor(m) + ", 2)"), givesTask ? 1u : 0u);
        }
        // The resource stored after the task was given. The next talk then starts hand-over stream
        // 8 on both paths.
        m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        EXPECT_EQ(MayorTalkStream(m), 8) << "the task was given";

        // The talk that gives the task is enough by itself.
        Mission once;
        // A second battle checks that the single task-giving talk is enough, with no repeat talks
        // in between.
        once.Start();
        ClearVillage(once);
        // After clearing, the village-cleared flag is the only village flag set. Greeting and task
        // flags appear only through the talks that follow.
        ExpectVillageFlags(once, {"g_VillageCleared"});
        if (c.greetedBefore) {
            EXPECT_EQ(MayorTalkStream(once), 0);
        }
        BeatCamp(once);
        EXPECT_EQ(MayorTalkStream(once), c.talks[0]);
        // The greeted-before path marks the task as given later and the other as given first. Both
        // mark him greeted and the task as given, each in its own byte.
        if (c.greetedBefore)
            ExpectVillageFlags(once, {"g_VillageCleared", "g_MayorGreeted", "g_MayorQuestGivenLater", "g_MayorQuestGiven"});
        else
            ExpectVillageFlags(once, {"g_VillageCleared", "g_MayorGreeted", "g_MayorQuestGivenFirst", "g_MayorQuestGiven"});
        once.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        EXPECT_EQ(MayorTalkStream(once), 8) << "right after the task-giving talk";
    }
}

// Each block is an independent battle, so a talk in one cannot change the mayor's choice in
// another.
TEST(VanguardOp1VillageMayor, TheGatheredResourceChoosesTheHandOverStream)
{
    // The resource stored before the talk: stream 2 (not greeted) or 3
    // (greeted); after the task was given: stream 8 until the village is free.
    {
        Mission m;
        m.Start();
        ClearVillage(m);
        BeatCamp(m);
        m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        // Not greeted, resource stored before any talk after the camp: hand-over stream 2.
        EXPECT_EQ(MayorTalkStream(m), 2);
    }
    {
        Mission m;
        m.Start();
        ClearVillage(m);
        EXPECT_EQ(MayorTalkStream(m), 0);
        BeatCamp(m);
        m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        // Greeted before the camp, resource stored before the next talk: hand-over stream 3.
        EXPECT_EQ(MayorTalkStream(m), 3);
    }
    {
        Mission m;
        m.Start();
        ClearVillage(m);
        BeatCamp(m);
        EXPECT_EQ(MayorTalkStream(m), 6);
        m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        // The mark is taken before the talk because stream 8's first node may report at once.
        // TagCalls then searches from here for tag 59.
        const std::size_t talk = m.Mark();
        EXPECT_EQ(MayorTalkStream(m), 8);
        // Time passes, with timers firing on the way, until stream 8's last line reports tag 59.
        // This fails if the tag never comes.
        m.TagCalls(59, talk); // stream 8's last line: the village is handed over
        // With the village handed over and the forest ettins still alive, his talks start stream
        // 9.
        EXPECT_EQ(MayorTalkStream(m), 9) << "freed, the ettins still alive";
    }
}

TEST(VanguardOp1VillageMayor, WithTheCampAndTheEttinsBeatenEveryTalkStartsStream10)
{
    // Easy difficulty. BeatEttins fires one death per forest ettin the mission created, so the
    // count follows what this difficulty made.
    Mission m(kEasy);
    m.Start();
    ClearVillage(m);
    BeatCamp(m);
    BeatEttins(m);
    // Saved reads the flag's byte from a save made now. The ettins are beaten, but the second
    // wizard has not greeted anyone.
    EXPECT_EQ(m.Saved("g_EttinsDefeated"), 1u);
    EXPECT_EQ(m.Saved("g_SecondWizardGreeted"), 0u);
    // Stream 10 again on the second talk. It does not advance to anything else.
    EXPECT_EQ(MayorTalkStream(m), 10);
    EXPECT_EQ(MayorTalkStream(m), 10);
}

// A talk that starts stream 10 is no greeting: the mayor still counts as
// never greeted, so storing the resource afterwards does not complete
// objective 5 (which it does once he has greeted the player).
TEST(VanguardOp1VillageMayor, TheStream10TalkLeavesHimUngreeted)
{
    Mission m(kEasy);
    m.Start();
    ClearVillage(m);
    BeatCamp(m);
    BeatEttins(m);
    EXPECT_EQ(MayorTalkStream(m), 10);
    EXPECT_EQ(MayorTalkStream(m), 10);
    // Storing the resource after two stream-10 talks makes no call at all. In particular,
    // objective 5 is not completed.
    EXPECT_EQ(m.FireAndCalls(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0), Calls{});
}

// ---- The mayor's tags and the village handed over ------------------------------

// The calls FreeVillage makes, by difficulty.
Calls FreeVillageCalls(Mission& m, std::uint32_t difficulty)
{
    // The mayor's journal name, used in the state reset near the end of the sequence.
    const std::string mayor = Mayor(m);
    // The barricade guards are made first, then the underworld guards.
    const std::vector<std::string> guards = m.AllMade("UnitCreate(248, 2, *");
    // The expected hand-over opens by enabling objective 3 and making both underworld guards
    // talkative, before the grid changes hands.
    Calls c = {
        "GetPlayer(0)",
        "MissionObjectiveEnable(3, 0, -1, false, false)",
        "UnitSetNPCDialogueState(" + guards.at(2) + ", 1)",
        "UnitSetNPCDialogueState(" + guards.at(3) + ", 1)",
    };
    c.push_back("TownGridChangePlayerID(Nexus Grid 0, 0)");
    // Objectives 133, 4 and 5 are each fetched for player 0, enabled and marked complete in turn,
    // three calls apiece.
    for (const char* o : {"133", "4", "5"}) {
        c.push_back("GetPlayer(0)");
        c.push_back(std::string("MissionObjectiveEnable(") + o + ", 0, -1, false, false)");
        c.push_back(std::string("MissionObjectiveMarkAsComplete(") + o + ", false)");
    }
    c.push_back("RegisterResourcesTooLowForUnitProduction(0)");
    c.push_back("GetPlayer(0)");
    c.push_back("MissionObjectiveEnable(132, 0, WP_MARKER_UNDERWORLD, true, false)");
    // Zerths and secondary resource are set by difficulty. A difficulty other than easy, normal or
    // hard adds neither call; the hand-over test relies on this with 7.
    if (difficulty == kEasy) {
        c.push_back("ResourceSetZerths(0, 1200)");
        c.push_back("ResourceSetSecondaryResource(0, 1500)");
    } else if (difficulty == kNormal) {
        c.push_back("ResourceSetZerths(0, 900)");
        c.push_back("ResourceSetSecondaryResource(0, 1200)");
    } else if (difficulty == kHard) {
        c.push_back("ResourceSetZerths(0, 600)");
        c.push_back("ResourceSetSecondaryResource(0, 900)");
    }
    // The rest is the same on every difficulty: clerics handed to the player and sent on patrol,
    // four timers armed, the mayor quiet, the next objective selected, markers removed, a hundred
    // of the resource taken and two building types enabled.
    for (const std::string& s : {
             std::string("MissionObjectiveMarkAsComplete(3, true)"),
             std::string("PlayerSetPopulationCapacity(0, 6)"),
             std::string("RegisterBuildingConstructed(0, 1, 0, 8)"),
             std::string("RegisterBuildingConstructed(0, 1, 0, 3)"),
             std::string("UnitChangePlayer(Cleric 0, 0)"),
             std::string("UnitChangePlayer(Cleric 1, 0)"),
             std::string("UnitSetNPCDialogueState(Cleric 0, 0)"),
             std::string("UnitSetNPCDialogueState(Cleric 1, 0)"),
             std::string("UnitMoveWaypoint(Cleric 0, WP_VILLAGE_PATROL_2, true, false, false, true)"),
             std::string("UnitMoveWaypoint(Cleric 1, WP_VILLAGE_PATROL_2, true, false, false, true)"),
             std::string("RegisterCountdownGameTimer(15, 7, -1)"),
             std::string("RegisterCountdownGameTimer(16, 9, -1)"),
             std::string("RegisterCountdownGameTimer(36, 5, -1)"),
             std::string("RegisterCountdownGameTimer(92, 5, -1)"),
             "UnitSetNPCDialogueState(" + mayor + ", 0)",
             std::string("GetPlayer(0)"),
             std::string("MissionObjectiveEnable(1, 0, WP_ETTIN_1, false, false)"),
             std::string("MissionObjectiveSelect(1)"),
             std::string("RemoveMinimapMarker(WP_BUGBEARS_GO, 1)"),
             std::string("RemoveMinimapMarker(WP_VILLAGE, 1)"),
             std::string("ResourceAddSecondaryResource(0, -100)"),
             std::string("AddLoreEntry(46, true)"),
             std::string("EnableBuildingType(3, true)"),
             std::string("EnableBuildingType(8, true)"),
         })
        c.push_back(s);
    return c;
}

Calls FacesBeforeTag(Mission& m)
{
    // Each tag handler in the mayor's streams starts with these five calls: peasants, clerics and
    // mayor each face the nearest player unit. Expected tag outputs therefore begin with this
    // list.
    Calls c;
    for (const std::string& u : {std::string("Peasant 0"), std::string("Peasant 1"), std::string("Cleric 0"),
                                 std::string("Cleric 1"), Mayor(m)})
        c.push_back("UnitFaceNearestPlayerUnit(" + u + ", 0, true, false)");
    return c;
}

TEST(VanguardOp1VillageMayorTags, TheVillageIsHandedOverByDifficulty)
{
    // 7 is a difficulty the mission does not name. Its expected calls lack the resource-setting
    // pair, as FreeVillageCalls builds them.
    for (std::uint32_t difficulty : {std::uint32_t{kEasy}, std::uint32_t{kNormal}, std::uint32_t{kHard}, 7u}) {
        SCOPED_TRACE(difficulty);
        Mission m(difficulty);
        m.Start();
        // The greeted way (stream 3), followed to its last tag, 54. The calls of that tag's
        // handler alone are returned.
        const Calls calls = HandOverVillage(m, kStream3);
        // Facing calls first, then the hand-over, with nothing else in between.
        Calls expected = FacesBeforeTag(m);
        for (const std::string& c : FreeVillageCalls(m, difficulty))
            expected.push_back(c);
        EXPECT_EQ(calls, expected);
    }
}

TEST(VanguardOp1VillageMayorTags, Tag53AlsoCompletesTheCampObjectives)
{
    Mission m;
    m.Start();
    // The ungreeted way ends on tag 53. Its handler does the whole hand-over and then sets up the
    // camp's objectives.
    const Calls calls = HandOverVillage(m, kStream2);
    Calls expected = FacesBeforeTag(m);
    for (const std::string& c : FreeVillageCalls(m, kNormal))
        expected.push_back(c);
    // After the hand-over calls, objectives 3, 4 and 5 are enabled (4 pointing at the camp), then
    // 4 and 5 are marked complete without the flag the hand-over passes to objective 3.
    for (const char* c : {"GetPlayer(0)", "MissionObjectiveEnable(3, 0, -1, false, false)", "GetPlayer(0)",
                                 "MissionObjectiveEnable(4, 0, WP_BUGBEARS_GO, false, false)", "GetPlayer(0)",
                                 "MissionObjectiveEnable(5, 0, -1, false, false)",
                                 "MissionObjectiveMarkAsComplete(4, false)",
                                 "MissionObjectiveMarkAsComplete(5, false)"})
        expected.push_back(c);
    EXPECT_EQ(calls, expected);
}

// Each way's stream carries its resource tag on several lines, but the tag
// was armed once: the host reports it once, and a hundred is taken.
TEST(VanguardOp1VillageMayorTags, EachHandOverLineTakesAHundred)
{
    // One battle per way. The trace shows the resource tag so that a failing way is named.
    for (const HandOver* way : {&kStream8, &kStream3, &kStream2}) {
        SCOPED_TRACE(way->resourceTag);
        Mission m;
        m.Start();
        // The journal index where the hand-over talk began. Every tag search in this case starts
        // there.
        const std::size_t talk = StartHandOver(m, *way);
        Calls expected = FacesBeforeTag(m);
        expected.push_back("ResourceAddSecondaryResource(0, -100)");
        // The resource tag's handler only turns the villagers and takes a hundred of the resource.
        EXPECT_EQ(m.TagCalls(way->resourceTag, talk), expected);
        // Runs on to the last line. By then every node carrying the resource tag has been passed.
        m.TagCalls(way->lastTag, talk);
        // However many nodes carry the resource tag, its report appears once from the talk on. The
        // hundred is therefore taken once.
        EXPECT_EQ(TagReports(m, way->resourceTag, talk), 1u);
        // Freed and rewarded, each in its own byte; the task flags only on
        // the way that gave the task at the first talk after the camp fell.
        if (way == &kStream8)
            ExpectVillageFlags(m, {"g_VillageCleared", "g_MayorGreeted", "g_MayorQuestGivenFirst", "g_MayorQuestGiven",
                                   "g_VillageRewardGiven", "g_VillageFreed"});
        else
            ExpectVillageFlags(m, {"g_VillageCleared", "g_MayorGreeted", "g_VillageRewardGiven", "g_VillageFreed"});
    }
}

TEST(VanguardOp1VillageMayorTags, Tag51SetsTheTaskAndCreditsAResourceAlreadyStored)
{
    // The case where the resource was stored before the task was given, and the case where it was
    // not.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        Mission m;
        m.Start();
        // Stored before the village is cleared, so the storage happens before any talk.
        if (stored)
            m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        // The first talk after the village is cleared: stream 0, whose last
        // line carries tag 51.
        ClearVillage(m);
        // The mark comes before the talk, because stream 0's last line may be reached by timers
        // once the talk starts it.
        const std::size_t talk = m.Mark();
        EXPECT_EQ(MayorTalkStream(m), 0);
        Calls expected = FacesBeforeTag(m);
        // Tag 51 enables objective 3 with its fourth argument true (unlike every other place),
        // objective 4 at the camp and objective 5 at the village.
        for (const char* c : {"GetPlayer(0)", "MissionObjectiveEnable(3, 0, -1, true, false)", "GetPlayer(0)",
                              "MissionObjectiveEnable(4, 0, WP_BUGBEARS_GO, false, false)", "GetPlayer(0)",
                              "MissionObjectiveEnable(5, 0, WP_VILLAGE, false, false)"})
            expected.push_back(c);
        // A resource already stored is credited at once: objective 5 is marked complete and
        // objective 133 is enabled and completed. Otherwise these four calls are absent.
        if (stored)
            for (const char* c : {"MissionObjectiveMarkAsComplete(5, false)", "GetPlayer(0)",
                                  "MissionObjectiveEnable(133, 0, -1, false, false)",
                                  "MissionObjectiveMarkAsComplete(133, false)"})
                expected.push_back(c);
        // It then selects objective 3, makes the mayor's dialogue state 2 and arms timer 92 for 5
        // s.
        expected.push_back("MissionObjectiveSelect(3)");
        expected.push_back("UnitSetNPCDialogueState(" + Mayor(m) + ", 2)");
        expected.push_back("RegisterCountdownGameTimer(92, 5, -1)");
        EXPECT_EQ(m.TagCalls(51, talk), expected);
    }
}

TEST(VanguardOp1VillageMayorTags, Tag106ShowsTheObjectivesAndCompletesTheCamp)
{
    // The first talk after the camp fell: stream 6, whose last line carries
    // tag 106.
    Mission m;
    m.Start();
    ClearVillage(m);
    BeatCamp(m);
    const std::size_t talk = m.Mark();
    // The first talk after the camp with no earlier greeting: stream 6, whose last line carries
    // tag 106.
    EXPECT_EQ(MayorTalkStream(m), 6);
    Calls expected = FacesBeforeTag(m);
    // Objectives 3, 5 and 4 are enabled in that order. Only 4, the camp's, is marked complete,
    // with true as its second argument.
    for (const char* c : {"GetPlayer(0)", "MissionObjectiveEnable(3, 0, -1, false, false)", "GetPlayer(0)",
                          "MissionObjectiveEnable(5, 0, -1, false, false)", "GetPlayer(0)",
                          "MissionObjectiveEnable(4, 0, -1, false, false)", "MissionObjectiveMarkAsComplete(4, true)"})
        expected.push_back(c);
    EXPECT_EQ(m.TagCalls(106, talk), expected);
}

// The player talks to the mayor again while his hand-over stream still plays:
// the talk starts the other hand-over stream (the village is not free yet),
// whose lines report their tags too; the village is handed over once.
TEST(VanguardOp1VillageMayorTags, ASecondHandOverWhileTheFirstPlaysGivesNothingMore)
{
    Mission m;
    m.Start();
    // The ungreeted way. Stream 2 is started and playing.
    const std::size_t talk = StartHandOver(m, kStream2);
    // Advance moves game time 6 s forward, letting stream 2 move on without waiting for any given
    // tag.
    m.b.Advance(6); // stream 2 is on its third line
    // A talk in the middle of stream 2 starts stream 3, the other hand-over stream.
    EXPECT_EQ(MayorTalkStream(m), 3);
    // Stream 3 is shorter: its last line (tag 54) hands the village over
    // before stream 2 reaches its own (tag 53).
    const Calls first = m.TagCalls(54, talk);
    EXPECT_EQ(CountMatching(first, "TownGridChangePlayerID(*"), 1u);
    // Stream 2's last tag still reports and runs its handler. It neither changes the grid again
    // nor takes more of the resource.
    const Calls second = m.TagCalls(53, talk);
    EXPECT_EQ(CountMatching(second, "TownGridChangePlayerID(*"), 0u) << "the village is the player's already";
    EXPECT_EQ(CountMatching(second, "ResourceAddSecondaryResource(*"), 0u);
    // Counted over every call since the first talk, the lore entry and timer 15 each appear once.
    // The hand-over's one-time effects did not repeat.
    EXPECT_EQ(CountMatching(m.CallsSince(talk), "AddLoreEntry(46, true)"), 1u);
    EXPECT_EQ(CountMatching(m.CallsSince(talk), "RegisterCountdownGameTimer(15, 7, -1)"), 1u);
}

// ---- The clerics ---------------------------------------------------------------

std::uint32_t ClericTalk(Mission& m, const char* cleric)
{
    // A talk with the named cleric, by the ID of the journal name "Cleric 0" or "Cleric 1".
    const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Id(cleric));
    const std::string c = cleric;
    // Every talk turns the cleric, makes it quiet (state 0), creates and starts a monologue and
    // registers the next talk. The '*' entries accept any stream name.
    EXPECT_THAT(calls, ContainsInOrder({"UnitFaceNearestPlayerUnit(" + c + ", 0, true, false)",
                                "UnitSetNPCDialogueState(" + c + ", 0)", "DialogueCreateMonologueStream(*",
                                "DialogueStartDialogueStream(*", "RegisterDialogueWithNPC(" + c + ")"}));
    const std::vector<std::string> started = m.StartedStreams(calls);
    // 0 means "no single stream". Line numbers here are never 0, so a missing stream shows up as a
    // wrong entry in the caller's comparison.
    if (started.size() != 1)
        return 0;
    EXPECT_EQ(m.StreamSpeaker(started[0]), c);
    const LineNos lines = m.StreamLines(started[0]);
    // Only single-line monologues are expected. A stream of any other length also yields 0.
    return lines.size() == 1 ? lines[0] : 0;
}

TEST(VanguardOp1VillageClerics, FiveLinesInTurnSharedThenOneOfThemAtRandom)
{
    Mission m;
    // The host clock is fixed before Start so that Setup seeds the generator with a known value.
    // The comment below gives the reason for this particular value.
    m.b.SetSystemTimeMs(424246);
    m.Start();
    // The clerics are asked in an irregular order, yet the lines still come in sequence. Both
    // clerics therefore share one counter of lines told.
    const char* order[] = {"Cleric 0", "Cleric 1", "Cleric 1", "Cleric 0", "Cleric 1"};
    LineNos first;
    for (const char* c : order)
        first.push_back(ClericTalk(m, c));
    EXPECT_EQ(first, (LineNos{10050, 10052, 10054, 10056, 10058}));

    // From the sixth talk on, each line is 10050 + 2 x a draw of 0 to 4 from
    // the generator Setup seeded with the host's clock; the clock is chosen
    // so that both ends of the draw come up among these twelve talks.
    L_Random generator;
    // Seeded with the value the journal shows GetSystemTime() returning. stoul parses the
    // journal's text of that result.
    generator.Seed(static_cast<unsigned int>(std::stoul(m.ResultOf("GetSystemTime()"))));
    LineNos drawn;
    for (int i = 0; i < 12; ++i)
        drawn.push_back(10050 + 2 * static_cast<std::uint32_t>(generator.Range(0, 4)));
    // A fixed clock could give draws that never reach an end of the range. The ASSERT stops the
    // test when the chosen clock fails to cover both 10050 and 10058.
    ASSERT_THAT(drawn, ::testing::IsSupersetOf({10050u, 10058u}));
    LineNos later;
    // The clerics alternate here. Each talk takes the next draw whichever cleric speaks.
    for (int i = 0; i < 12; ++i)
        later.push_back(ClericTalk(m, i % 2 ? "Cleric 0" : "Cleric 1"));
    // The lines equal the locally computed draws only if nothing else in these talks draws from
    // the mission's generator between them.
    EXPECT_EQ(later, drawn);

    // The draws follow the generator seeded from the host's clock: the same
    // clock gives the same lines.
    Mission again;
    // The same clock on a fresh battle, with the same first five talks, so that the random talks
    // start from the same generator state.
    again.b.SetSystemTimeMs(424246);
    again.Start();
    for (const char* c : order)
        ClericTalk(again, c);
    LineNos repeated;
    for (int i = 0; i < 12; ++i)
        repeated.push_back(ClericTalk(again, i % 2 ? "Cleric 0" : "Cleric 1"));
    EXPECT_EQ(repeated, later);
}

} // namespace

// Vanguard_Op_1, the bugbear camp: the camp scene, the crate bugbears, the
// building bugbears, the leader and the cave bugbears on their leash, the
// camp beaten and the flight into the mine. Driven through the built plug-in.

namespace {

using namespace v1;

// The crate bugbears' two streams (33, then 34), made when they came out.
std::pair<std::string, std::string> CrateStreams(Mission& m)
{
    // Argument 0 of each dialogue stream's creation call names the stream. Every dialogue stream
    // made so far is scanned, not only the crate bugbears'.
    const std::vector<std::string> s = m.AllMade("DialogueCreateDialogueStream(*", 0, 0);
    std::string s33, s34;
    for (const std::string& name : s) {
        // The two streams are told apart by their lines: stream 33 has one line and stream 34 has
        // two.
        if (m.StreamLines(name) == LineNos{10012})
            s33 = name;
        else if (m.StreamLines(name) == LineNos{10014, 10016})
            s34 = name;
    }
    // A name stays empty when no stream has those lines, and callers ASSERT against that.
    return {s33, s34};
}

TEST(VanguardOp1CampScene, ArrivingAtTheCampPlaysTheSceneAndReleasesTheCrateBugbears)
{
    Mission m;
    m.Start();
    // A report at the camp's other waypoint, with its own radius, does nothing here. Only the camp
    // waypoint at radius 25 was armed for the scene.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEARS_GO"), 10), Calls{})
        << "the same code at \"WP_BUGBEARS_GO\" does nothing here";
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    // The scene reveals the camp, holds the player's units in place, enters a soft cinematic ended
    // by report 76, follows a camera path and arms timer 71 for 1.5 s.
    EXPECT_EQ(calls, (Calls{
                         "RevealFogOfWarToPlayerAtWaypoint(0, WP_BUGBEARS_GO, 40)",
                         "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_BUGBEAR_CAMP, 40)",
                         "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_BUGBEAR_CAMP, 50, true, false, true)",
                         "RegisterSoftCinematicDone(76)",
                         "CameraFollowPath(\"CP_BUGBEAR_CAMP\", 2, 1)",
                         "RegisterCountdownGameTimer(71, 1.5, -1)",
                     }));
    // Timer 71 creates the two crate bugbears. The last thing it does is arm timer 73 for 6 s, the
    // next step of the scene.
    const Calls release = m.TimerCalls(71);
    ASSERT_FALSE(release.empty());
    EXPECT_EQ(CountMatching(release, "UnitCreate(*"), 2u);
    EXPECT_EQ(release.back(), "RegisterCountdownGameTimer(73, 6, -1)");
}

TEST(VanguardOp1CampCrates, WhileTheSceneRunsTheCrateBugbearsTalkDropTheirCratesAndFight)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    // The stream names are needed to check the start and stop calls that follow.
    const auto [s33, s34] = CrateStreams(m);
    ASSERT_FALSE(s33.empty());
    ASSERT_FALSE(s34.empty());

    // Timer 80 sends the second crate bugbear along its first path and watches for the path's end.
    EXPECT_EQ(m.TimerCalls(80),
              (Calls{"UnitFollowScriptPath(" + c.crate2 + ", \"UP_CRATE_BUGBEAR_1\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate2 + ")"}));
    // With the scene running, timer 73 starts stream 33 and nothing more.
    EXPECT_EQ(m.TimerCalls(73), (Calls{"DialogueStartDialogueStream(" + s33 + ")"}));

    // The end of the first path: the bugbear waits with its crate.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1)),
              (Calls{"UnitPlayAnimationLooped(" + c.crate1 + ", 73, -1)", "RegisterCountdownGameTimer(74, 1, -1)"}));
    // Timer 74 replaces stream 33 with stream 34.
    EXPECT_EQ(m.TimerCalls(74),
              (Calls{"DialogueStopDialogueStream(" + s33 + ")", "DialogueStartDialogueStream(" + s34 + ")"}));

    // Stream 34 reaches its last line: the first crate drops, then the second.
    EXPECT_EQ(m.TagCalls(99),
              (Calls{"UnitFollowScriptPath(" + c.crate1 + ", \"UP_BUGBEAR_DROP_CRATE_2\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate1 + ")", "RegisterCountdownGameTimer(101, 1, -1)"}));
    // The drop in its own byte, the pickup hint's beside it clear.
    EXPECT_EQ(m.Saved("g_CrateDropped"), 1u);
    // Checked beside the crate flag, so a write one byte off would show.
    EXPECT_EQ(m.Saved("g_PickupHintShown"), 0u);
    // Timer 101 drops the second crate, one second after the first.
    EXPECT_EQ(m.TimerCalls(101),
              (Calls{"UnitFollowScriptPath(" + c.crate2 + ", \"UP_BUGBEAR_DROP_CRATE_1\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate2 + ")"}));

    // After the drop, the end of the first bugbear's path plays animation 72 once and arms the
    // report of its end.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1)),
              (Calls{"UnitPlayAnimationOnce(" + c.crate1 + ", 72, -1)",
                     "RegisterAnimationComplete(" + c.crate1 + ", 72)"}));
    // The end of that animation releases the first bugbear to fight. Since the scene was still
    // running, it also stops stream 34 and ends the soft cinematic.
    const Calls fight = m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.IdOf(c.crate1), 72);
    EXPECT_EQ(fight, (Calls{
                         "UnitMoveWaypoint(" + c.crate1 + ", WP_BUGBEAR_CAMP, true, false, false, false)",
                         "UnitSetInvincible(" + c.crate1 + ", false)",
                         "UnitSetCanAttack(" + c.crate1 + ", true)",
                         "DialogueStopDialogueStream(" + s34 + ")",
                         "CinematicEndSoftCinematicMode()",
                     }));
}

TEST(VanguardOp1CampCrates, OnceTheSceneIsOverTheCrateDropsWithoutTheirTalk)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    const auto [s33, s34] = CrateStreams(m);
    // Report 76 ends the camp scene. Only its flag may be set among the listed neighbouring bytes.
    m.Fire(BSE_SOFT_CINEMATIC_DONE, 76);
    // The scene's end is kept in its own byte among its neighbours.
    vtest::ExpectOnlyFlagsSet(m.SaveBlock(), v1test::Get,
                              {"g_ReservedFlag_K", "g_Hint0Shown", "g_Hint8Shown", "g_ReservedFlag_L", "g_ReservedFlag_M",
                               "g_CampSceneDone", "g_VillageReached"},
                              {"g_CampSceneDone"});
    // With the scene over, timer 73 starts no stream.
    EXPECT_EQ(m.StartedStreams(m.TimerCalls(73)), std::vector<std::string>{}) << "stream 33 waits for a running scene";
    // The end of the path arms timer 74, as it does during the scene.
    m.Fire(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1));
    // Timer 74 stops stream 33 even though it never started. It then drops the first crate
    // straight away, without stream 34 or tag 99.
    EXPECT_EQ(m.TimerCalls(74),
              (Calls{"DialogueStopDialogueStream(" + s33 + ")",
                     "UnitFollowScriptPath(" + c.crate1 + ", \"UP_BUGBEAR_DROP_CRATE_2\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate1 + ")", "RegisterCountdownGameTimer(101, 1, -1)"}));
    // After the drop, the end of a path puts the crate down.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate2)),
              (Calls{"UnitPlayAnimationOnce(" + c.crate2 + ", 72, -1)",
                     "RegisterAnimationComplete(" + c.crate2 + ", 72)"}));
}

TEST(VanguardOp1CampCrates, TheBarricadeScenesSpeechHasPriority)
{
    Mission m;
    m.Start();
    // The barricade scene starts first; the camp scene then starts too.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(m.Made("UnitCreate(248, 2, *")))}, Value::B(true));
    // The barricade scene begins first. GameCameraIsUnitInView was answered true for the first
    // barricade guard, so the scene starts at once.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    // The barricade's soft cinematic is begun once. Its begin call has no waypoint, unlike the
    // camp's.
    ASSERT_EQ(CountMatching(m.CallsSince(0), "CinematicBeginSoftCinematicMode(true, false, true)"), 1u);
    Camp c = ReleaseCrates(m);
    m.Fire(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1));
    // Stream 33 is not stopped here. Stream 34 is still started, so the crate bugbear's talk does
    // not wait on the barricade scene.
    const Calls calls = m.TimerCalls(74);
    EXPECT_EQ(CountMatching(calls, "DialogueStopDialogueStream(*"), 0u);
    EXPECT_EQ(m.StartedStreams(calls).size(), 1u) << "stream 34 still starts while the camp scene runs";

    // The crate bugbear dropping its crate neither stops stream 34 nor ends
    // the soft cinematic of the barricade.
    m.TagCalls(99);
    // The crate dropped by tag 99's handler. The end of the path then leads to animation 72.
    m.Fire(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1));
    // The fight begins, but the camp's stream and the barricade's soft cinematic are left running.
    const Calls fight = m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.IdOf(c.crate1), 72);
    EXPECT_EQ(CountMatching(fight, "DialogueStopDialogueStream(*"), 0u);
    EXPECT_EQ(CountMatching(fight, "CinematicEndSoftCinematicMode()"), 0u);

    // Nor does the leader's arrival bring the cave bugbear's line.
    CallBuildingBugbears(m, c);
    // Any three camp kills bring the leader. Here they are the two crate bugbears and then the
    // first building bugbear.
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate1));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate2));
    // The leader is created, but the cave bugbear's line is not started while the barricade's
    // scene runs.
    const Calls leader = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(c.building1));
    EXPECT_EQ(CountMatching(leader, "UnitCreate(41, 1, *"), 1u);
    EXPECT_EQ(CountMatching(leader, "DialogueStartDialogueStream(*"), 0u);
}

TEST(VanguardOp1CampBuildingBugbears, AnAttackOrderCallsThemOnce)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    // An attack order for either crate bugbear works. This handler prepares a line but starts
    // none, and it arms timer 43 for 8 s.
    Calls calls = m.FireAndCalls(BSE_UNIT_HAS_ATTACK_ORDER, m.IdOf(c.crate2));
    EXPECT_EQ(m.StartedStreams(calls).size(), 0u) << "the line prepared here is not started";
    EXPECT_EQ(CountMatching(calls, "RegisterCountdownGameTimer(43, 8, -1)"), 1u);
    // A second order, now for the other crate bugbear, makes no calls. The call is made once.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_HAS_ATTACK_ORDER, m.IdOf(c.crate1)), Calls{});
    // Called, in its own byte; the mine's beside it stands.
    EXPECT_EQ(m.Saved("g_BuildingBugbearsCalled"), 1u);
    // Read beside the called flag to show the flags sit in separate bytes.
    EXPECT_EQ(m.Saved("g_MineCollapsed"), 0u);

    // Timer 43 makes the first building bugbear. Its journal name is argument 2 of its creation
    // call.
    const Calls first = m.TimerCalls(43);
    ASSERT_NE(FindMatching(first, "UnitCreate(80, 1, *"), npos);
    const std::string b1 = vtest::ArgsOf(first[FindMatching(first, "UnitCreate(80, 1, *")]).at(2);
    // The building bugbear is created, given parameter set 296 (normal), set to guard the camp
    // waypoint and watched for death. Timer 72 is then armed for the second.
    EXPECT_THAT(first, ContainsInOrder({"UnitCreate(80, 1, " + b1 + ", WP_BUGBEAR_BUILDING_SPAWN, false, true)",
                                "UnitSetOverrideParameters(" + b1 + ", 296)",
                                "UnitGuardWaypoint(" + b1 + ", WP_BUGBEARS_GO, true, false)",
                                "RegisterUnitKilled(" + b1 + ")", "RegisterCountdownGameTimer(72, 1, -1)"}));
    EXPECT_EQ(m.StartedStreams(first).size(), 0u);
    const Calls second = m.TimerCalls(72);
    // Timer 72 makes the second building bugbear with the same four calls and arms nothing
    // further.
    ASSERT_EQ(second.size(), 4u);
    const std::string b2 = vtest::ArgsOf(second[0]).at(2);
    EXPECT_EQ(second, (Calls{"UnitCreate(79, 1, " + b2 + ", WP_BUGBEAR_BUILDING_SPAWN, false, true)",
                             "UnitSetOverrideParameters(" + b2 + ", 296)",
                             "UnitGuardWaypoint(" + b2 + ", WP_BUGBEARS_GO, true, false)",
                             "RegisterUnitKilled(" + b2 + ")"}));
}

TEST(VanguardOp1CampBuildingBugbears, BothCrateBugbearsDeadCallsThem)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    // Releasing the crate bugbears does not arm timer 43. Only an attack order or both of their
    // deaths does.
    EXPECT_FALSE(m.TimerArmed(43));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate1));
    EXPECT_FALSE(m.TimerArmed(43)) << "one crate bugbear still lives";
    // One camp kill, no bugbear escaped: the two counters differ.
    EXPECT_EQ(m.Saved("g_CampKills"), 1u);
    EXPECT_EQ(m.Saved("g_CaveBugbearsEscaped"), 0u);
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate2));
    EXPECT_TRUE(m.TimerArmed(43));
    // TimerDelay is the pending timer's due time minus the game time. Both deaths arm timer 43
    // with the same 8 s an attack order uses.
    EXPECT_NEAR(m.TimerDelay(43), 8.0, 1e-6);
}

// ---- The leader ----------------------------------------------------------------

TEST(VanguardOp1CampLeader, TheThirdCampKillBringsTheLeaderAndTheGuardsOfTheDifficulty)
{
    struct Case {
        std::uint32_t difficulty;
        // The parameter sets for the leader and for ordinary camp bugbears, and the number of
        // extra guards, by difficulty.
        std::uint32_t leaderSet, bugbearSet;
        std::size_t guards;
    };
    // Easy has no guards and normal one, while hard has three. The bugbear set also applies to the
    // building bugbears made earlier.
    for (const Case& k : {Case{kEasy, 293, 22, 0}, Case{kNormal, 295, 296, 1}, Case{kHard, 294, 297, 3}}) {
        SCOPED_TRACE(k.difficulty);
        Mission m(k.difficulty);
        m.Start();
        Camp c = ReleaseCrates(m);
        const std::size_t called = m.Mark();
        // The mark is taken before the building bugbears come, so their override calls fall within
        // the range searched.
        CallBuildingBugbears(m, c);
        // The two building bugbears before them take the bugbears' set too.
        for (const std::string& b : {c.building1, c.building2})
            EXPECT_EQ(CountMatching(m.CallsSince(called),
                                    "UnitSetOverrideParameters(" + b + ", " + std::to_string(k.bugbearSet) + ")"),
                      1u)
                << b;
        // The second building bugbear and the second crate bugbear are camp kills one and two.
        // Neither creates anything.
        EXPECT_EQ(CountMatching(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(c.building2)), "UnitCreate(*"), 0u);
        EXPECT_EQ(CountMatching(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(c.crate2)), "UnitCreate(*"), 0u);

        const std::size_t mark = m.Mark();
        // The third kill. The leader, two cave bugbears and the guards all come in this one
        // handler.
        const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(c.crate1));
        const std::string leader = m.Made("UnitCreate(41, 1, *", mark);
        const std::string cave0 = m.Made("UnitCreate(79, 1, *", mark);
        const std::string cave1 = m.Made("UnitCreate(80, 1, *", mark);
        // The guards are told from the second cave bugbear, which has the same type, by their
        // spawn waypoint WP_BUGBEAR_6. Cave bugbears spawn at WP_CRATE_BUGBEAR_1.
        const std::vector<std::string> guards = m.AllMade("UnitCreate(80, 1, *, WP_BUGBEAR_6, false, true)", mark);
        ASSERT_EQ(guards.size(), k.guards);
        const std::string bs = std::to_string(k.bugbearSet);
        // The leader gets its own set and an object drop. The first cave bugbear starts along the
        // cave path at once, while the second only spawns; timer 45 brings it out later.
        Calls expected = {
            "UnitCreate(41, 1, " + leader + ", WP_CRATE_BUGBEAR_1, false, true)",
            "UnitSetOverrideParameters(" + leader + ", " + std::to_string(k.leaderSet) + ")",
            "RegisterUnitKilled(" + leader + ")",
            "UnitSetObjectDrop(" + leader + ", 11)",
            "UnitCreate(79, 1, " + cave0 + ", WP_CRATE_BUGBEAR_1, false, true)",
            "RegisterUnitKilled(" + cave0 + ")",
            "UnitSetOverrideParameters(" + cave0 + ", " + bs + ")",
            "UnitFollowScriptPath(" + cave0 + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, false, -1)",
            "RegisterUnitFinishedScriptPath(" + cave0 + ")",
            "UnitCreate(80, 1, " + cave1 + ", WP_CRATE_BUGBEAR_1, false, true)",
            "RegisterUnitKilled(" + cave1 + ")",
            "UnitSetOverrideParameters(" + cave1 + ", " + bs + ")",
        };
        for (const std::string& g : guards) {
            expected.push_back("UnitCreate(80, 1, " + g + ", WP_BUGBEAR_6, false, true)");
            expected.push_back("UnitSetOverrideParameters(" + g + ", " + bs + ")");
            expected.push_back("RegisterUnitKilled(" + g + ")");
            expected.push_back("UnitGuardWaypoint(" + g + ", WP_BUGBEAR_CAMP, true, false)");
        }
        expected.push_back("RegisterCountdownGameTimer(45, 1, -1)");
        EXPECT_THAT(calls, ContainsInOrder(expected));
        // With 0, 1 or 3 guards, creations number 3, 4 or 6, so no creation beyond those listed is
        // made.
        EXPECT_EQ(CountMatching(calls, "UnitCreate(*"), 3 + k.guards);
        // The first cave bugbear calls out as he comes.
        const std::vector<std::string> started = m.StartedStreams(calls);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(m.StreamLines(started[0]), (LineNos{10004}));
        EXPECT_EQ(m.StreamSpeaker(started[0]), cave0);
        // StreamActor is the first node's actor value. 78 appears as the cave bugbear's actor here
        // and again when the mine collapses.
        EXPECT_EQ(m.StreamActor(started[0]), 78u);

        // A fourth camp kill brings no second leader.
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.building1));
        // A fourth camp kill adds no second leader. Kills past the third make no new creations.
        EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitCreate(41, *"), 1u);
    }
}

TEST(VanguardOp1CampLeader, TheCaveBugbearsComeOutOneByOneThenTheLeader)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // The first run of timer 45 brings out the second cave bugbear and re-arms timer 45.
    EXPECT_EQ(m.TimerCalls(45),
              (Calls{"UnitFollowScriptPath(" + c.cave1 + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, true, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.cave1 + ")", "RegisterCountdownGameTimer(45, 1, -1)"}));
    // The second run brings out the leader and arms nothing.
    EXPECT_EQ(m.TimerCalls(45),
              (Calls{"UnitFollowScriptPath(" + c.leader + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.leader + ")"}));
    EXPECT_FALSE(m.TimerArmed(45));
}

// A cave bugbear that falls while the leader is being brought out used to
// leave the leader in the cave for good (the counter of bugbears out fell
// short of two, or wrapped below zero); he must still come out.
TEST(VanguardOp1CampLeader, TheLeaderStillComesOutWhenCaveBugbearsFallBeforeTheirTurn)
{
    struct Case {
        const char* name;
        bool killCave0, killCave1;
    };
    // Which cave bugbears die after the leader is brought, before timer 45 runs.
    for (const Case& k : {Case{"first cave bugbear", true, false}, Case{"both cave bugbears", true, true},
                          Case{"second cave bugbear", false, true}}) {
        SCOPED_TRACE(k.name);
        Mission m;
        m.Start();
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        if (k.killCave0)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
        if (k.killCave1)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave1));
        const std::size_t mark = m.Mark();
        // At most four runs, so a timer that kept re-arming would fail the check below rather than
        // loop for ever.
        for (int i = 0; i < 4 && m.TimerArmed(45); ++i)
            m.RunTimer(45);
        EXPECT_FALSE(m.TimerArmed(45));
        // The leader comes out exactly once, however many of the cave bugbears fell first.
        EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitFollowScriptPath(" + c.leader + ", \"UP_BUGBEARS_OUT_OF_CAVE\"*"), 1u);
    }
}

// ---- The leash -----------------------------------------------------------------

TEST(VanguardOp1CampLeash, TheCaveBugbearsAreKeptNearTheCamp)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    // Timer 80 puts the second crate bugbear on a path, so that the end of that path is armed and
    // can be fired below.
    m.RunTimer(80); // the second crate bugbear sets off on its path
    CallBuildingBugbears(m, c);
    // Once the cave bugbears are sent, the end of another unit's path leashes nothing.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate2)), Calls{});
    BringLeader(m, c);
    const std::uint32_t cave0 = m.IdOf(c.cave0);

    // Out of the cave, with no unit of the player about.
    Calls calls = m.FireAndCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, cave0);
    // With no answer preloaded, the closest-unit query returns -1, so no unit is drawn to. The
    // bugbear is sent to the camp waypoint and watched for going beyond 25.
    EXPECT_EQ(calls, (Calls{"UnitMoveWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, true, false, false, true)",
                            "UnitGetClosestPlayerUnitID(0, " + c.cave0 + ", -1)",
                            "RegisterUnitNotNearWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, 25)"}));

    // Strayed beyond 25: back it goes, and is watched again once within 15.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NOT_NEAR_WAYPOINT, cave0),
              (Calls{"UnitMoveWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, true, false, false, true)",
                     "RegisterUnitNearWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, 15)"}));
    // Back within 15, the watch for going beyond 25 is armed again, so the leash keeps cycling.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, cave0, m.Id("WP_BUGBEARS_GO")),
              (Calls{"RegisterUnitNotNearWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, 25)"}));

    // After the leader's death, the end of a path no longer leashes...
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    // Timer 45 runs after the leader's death, bringing the second cave bugbear out.
    m.RunTimer(45);
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.cave1)), Calls{});
    // ...but a leash armed before still pulls the unit back.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NOT_NEAR_WAYPOINT, cave0).size(), 2u);
}

TEST(VanguardOp1CampLeash, ACloseUnitOfThePlayerDrawsTheBugbearToIt)
{
    struct Case {
        // The distance the host reports, whether it calls the distance valid, and whether the
        // leader should be drawn to the unit.
        float distance;
        bool valid;
        bool drawn;
    };
    // 30 and 12.5 draw the leader and 30.5 does not, so the reach is 30 inclusive. A distance
    // reported invalid draws nothing, even when it is short.
    for (const Case& k : {Case{30.0f, true, true}, Case{12.5f, true, true}, Case{30.5f, true, false},
                          Case{10.0f, false, false}}) {
        SCOPED_TRACE(testing::Message() << k.distance << (k.valid ? " valid" : " invalid"));
        Mission m;
        m.Start();
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        const std::uint32_t leader = m.IdOf(c.leader);
        const std::string champion = m.Made("UnitCreate(137, 0, *");
        const std::uint32_t hero = m.IdOf(champion);
        // AnswerOut fills output 2 of the closest-unit query made with (0, leader), naming the
        // champion as the closest unit.
        m.b.AnswerOut("UnitGetClosestPlayerUnitID", {Value::U(0), Value::U(leader)}, 2, Value::U(hero));
        // Output 2 of the distance query gives the distance and output 3 its validity, both only
        // for the pair (leader, champion).
        m.b.AnswerOut("UnitGetDistanceToUnit", {Value::U(leader), Value::U(hero)}, 2, Value::F(k.distance));
        m.b.AnswerOut("UnitGetDistanceToUnit", {Value::U(leader), Value::U(hero)}, 3, Value::B(k.valid));
        // The champion's position query fills output 1 and output 2 (a vector), and the draw moves
        // the leader to that vector.
        m.b.AnswerOut("UnitGetPosition", {Value::U(hero)}, 1, Value::I(1));
        m.b.AnswerOut("UnitGetPosition", {Value::U(hero)}, 2, Value::V(10, 20, 30));
        // Timer 45 runs twice: the second cave bugbear comes out first, then the leader.
        m.RunTimer(45);
        m.RunTimer(45); // the leader leaves the cave
        const Calls calls = m.FireAndCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, leader);
        Calls expected = {"UnitMoveWaypoint(" + c.leader + ", WP_BUGBEARS_GO, true, false, false, true)",
                          "UnitGetClosestPlayerUnitID(0, " + c.leader + ", " + champion + ")",
                          "UnitGetDistanceToUnit(" + c.leader + ", " + champion + ", *)"};
        if (k.drawn) {
            expected.push_back("UnitGetPosition(" + champion + ", 1, (10, 20, 30))");
            expected.push_back("UnitMovePosition(" + c.leader + ", 1, (10, 20, 30), false, false, false, false)");
        }
        expected.push_back("RegisterUnitNotNearWaypoint(" + c.leader + ", WP_BUGBEARS_GO, 25)");
        // The sizes are checked first. Each line is then matched as a pattern because the distance
        // call prints its output arguments, which '*' covers.
        ASSERT_EQ(calls.size(), expected.size()) << ::testing::PrintToString(calls);
        for (std::size_t i = 0; i < calls.size(); ++i)
            EXPECT_TRUE(LineMatches(calls[i], expected[i])) << calls[i] << " vs " << expected[i];
    }
}

// ---- The camp beaten and the mine ----------------------------------------------

Calls CampBeatenCalls(Mission& m, const Camp& c, bool villageReached, bool greeted)
{
    // The mayor is the unit created with type 144 for player 2.
    const std::string mayor = m.Made("UnitCreate(144, 2, *");
    Calls e;
    // Only when the village was reached does the leader's death make the mayor's dialogue state 3.
    // That call comes first.
    if (villageReached)
        e.push_back("UnitSetNPCDialogueState(" + mayor + ", 3)");
    e.push_back("RegisterCountdownGameTimer(102, 15, -1)");
    e.push_back("UnitGetNumUnitsNearWaypoint(1, WP_BUGBEARS_GO, 10, 0)");
    e.push_back("SetRoadblockPassability(1, true)");
    // Six slots. The two cave bugbears fill the first two and "-1" the other four, yet each slot
    // gets the same three calls: a change to player 6, a move to the mine, and a radius-7 watch
    // there.
    for (const std::string& slot : {c.cave0, c.cave1, std::string("-1"), std::string("-1"), std::string("-1"),
                                    std::string("-1")}) {
        e.push_back("UnitChangePlayer(" + slot + ", 6)");
        e.push_back("UnitMoveWaypoint(" + slot + ", WP_CRATE_BUGBEAR_1, true, false, false, true)");
        e.push_back("RegisterUnitNearWaypoint(" + slot + ", WP_CRATE_BUGBEAR_1, 7)");
    }
    e.push_back("RegisterCountdownGameTimer(92, 5, -1)");
    // After a greeting, objectives 3 and 4 are enabled and 4 is marked complete here. Without one
    // these calls are absent.
    if (greeted) {
        for (const char* s : {"GetPlayer(0)", "MissionObjectiveEnable(3, 0, -1, true, false)", "GetPlayer(0)",
                              "MissionObjectiveEnable(4, 0, -1, false, false)",
                              "MissionObjectiveMarkAsComplete(4, false)"})
            e.push_back(s);
    }
    e.push_back("RemoveMinimapMarker(WP_BUGBEARS_GO, 1)");
    // Timer 87 repeats the drive to the mine every 3 s. Timer 92 is armed twice in one handler,
    // once before and once after.
    e.push_back("RegisterCountdownGameTimer(87, 3, -1)");
    e.push_back("MusicPlayMusic(11, 1, 0.75, 3, false, 0)");
    e.push_back("RegisterCountdownGameTimer(92, 5, -1)");
    return e;
}

TEST(VanguardOp1CampBeaten, TheLeadersDeathBeatsTheCamp)
{
    for (bool progressed : {false, true}) {
        SCOPED_TRACE(progressed);
        Mission m;
        m.Start();
        // The village waypoint at radius 6, the village cleared and one talk with the mayor. The
        // CampBeatenCalls flags are both true here.
        if (progressed) {
            // The player reached "WP_VILLAGE_2" and greeted the mayor.
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE_2"), 6);
            ClearVillage(m);
            m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(m.Made("UnitCreate(144, 2, *")));
        }
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(c.leader));
        EXPECT_EQ(calls, CampBeatenCalls(m, c, progressed, progressed));
        // Beaten, in its own byte; the reserved ones beside it stay clear.
        vtest::ExpectOnlyFlagsSet(m.SaveBlock(), v1test::Get,
                                  {"g_CampDefeated", "g_ReservedFlag_A", "g_ReservedFlag_B"}, {"g_CampDefeated"});
    }
}

TEST(VanguardOp1CampBeaten, ALineIsPreparedButNotStartedWhenBugbearsAreStillAtTheCamp)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // An empty argument list answers UnitGetNumUnitsNearWaypoint whatever its arguments. Output 3
    // reports two bugbears still at the camp.
    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
    // The first cave bugbear dies, so the line has to go to the other one.
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(c.leader));
    ASSERT_NE(FindMatching(calls, "DialogueCreateMonologueStream(*"), npos);
    // Argument 1 of a monologue's creation call is the stream's name.
    const std::string stream = vtest::ArgsOf(calls[FindMatching(calls, "DialogueCreateMonologueStream(*")]).at(1);
    EXPECT_EQ(m.StreamLines(stream), (LineNos{10006}));
    EXPECT_EQ(m.StreamSpeaker(stream), c.cave1) << "the first cave bugbear still alive speaks";
    // The line is made with bugbears still at the camp but not started.
    EXPECT_EQ(m.StartedStreams(calls).size(), 0u);
}

TEST(VanguardOp1CampMine, TheMineCollapsesWhenTheLastBugbearOutHasFled)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // Timer 45 brings out the second cave bugbear, so two are out when the leader dies.
    m.RunTimer(45); // the second cave bugbear comes out: two are out
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    const std::uint32_t mine = m.Id("WP_CRATE_BUGBEAR_1");

    // The first of the two to reach the mine is deleted. The mine still stands because one more is
    // out.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave1), mine), (Calls{"UnitDelete(" + c.cave1 + ")"}));
    // The last one out reaching the mine brings the mine down, blocks the road, arms timer 91,
    // starts the cave bugbear's line and deletes him.
    const Calls calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave0), mine);
    EXPECT_THAT(calls, ContainsInOrder({"ObjectPlayAnimation(OBJECT_MINE, 0, -1, false)", "SetRoadblockPassability(1, false)",
                                "RegisterCountdownGameTimer(91, 1, -1)", "DialogueStartDialogueStream(*",
                                "UnitDelete(" + c.cave0 + ")"}));
    const std::vector<std::string> started = m.StartedStreams(calls);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamLines(started[0]), (LineNos{10010}));
    EXPECT_EQ(m.StreamSpeaker(started[0]), c.cave0);
    EXPECT_EQ(m.StreamActor(started[0]), 78u);

    // One second later, timer 91 damages the area for players 0, 6 and 1 and stops the fog reveal
    // set when the camp scene began.
    EXPECT_EQ(m.TimerCalls(91), (Calls{"UnitDamageAllUnitsInRadiusOfWaypoint(0, WP_CRATE_BUGBEAR_2, 13, 1e+05)",
                                       "UnitDamageAllUnitsInRadiusOfWaypoint(6, WP_CRATE_BUGBEAR_2, 13, 1e+05)",
                                       "UnitDamageAllUnitsInRadiusOfWaypoint(1, WP_CRATE_BUGBEAR_2, 13, 1e+05)",
                                       "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_BUGBEARS_GO, 40)"}));
    // Timer 102, the late collapse, still runs but plays no second collapse.
    EXPECT_EQ(CountMatching(m.TimerCalls(102), "ObjectPlayAnimation(*"), 0u) << "the mine falls once";
}

TEST(VanguardOp1CampMine, ABugbearKilledBeforeTheFlightIsNotWaitedFor)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // Both cave bugbears are out.
    m.RunTimer(45);
    // The first dies before he can flee, so he is no longer waited for.
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    const Calls calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave1), m.Id("WP_CRATE_BUGBEAR_1"));
    // The second one's arrival alone brings the mine down.
    EXPECT_EQ(CountMatching(calls, "ObjectPlayAnimation(OBJECT_MINE, 0, -1, false)"), 1u);
}

TEST(VanguardOp1CampMine, WithNobodyFledTheMineCollapses15SecondsAfterTheLeadersDeath)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    // The leader's death arms timer 102 for 15 s.
    EXPECT_NEAR(m.TimerDelay(102), 15.0, 1e-6);
    // Meanwhile the fleeing bugbears are sent to the mine every 3 s.
    EXPECT_EQ(m.TimerCalls(87), (Calls{"UnitMoveAllUnitsInRadiusWaypoint(6, WP_BUGBEARS_GO, 20, WP_CRATE_BUGBEAR_1, "
                                       "true, true)",
                                       "RegisterCountdownGameTimer(87, 3, -1)"}));
    // With nobody at the mine, timer 102 gives both cave bugbears to player 1 and brings the mine
    // down as the flight would.
    const Calls calls = m.TimerCalls(102);
    EXPECT_THAT(calls, ContainsInOrder({"UnitChangePlayer(" + c.cave0 + ", 1)", "UnitChangePlayer(" + c.cave1 + ", 1)",
                                "ObjectPlayAnimation(OBJECT_MINE, 0, -1, false)", "SetRoadblockPassability(1, false)",
                                "RegisterCountdownGameTimer(91, 1, -1)"}));
}

// Timer 102 brings the mine down while any cave bugbear that came out still
// lives; every one killed before fleeing counts off one, and with both out
// killed there is nobody left to wait for and the mine stays open.
TEST(VanguardOp1CampMine, TheLateCollapseWaitsForTheCaveBugbearsStillOut)
{
    struct Case {
        const char* name;
        bool killCave0, killCave1;
        bool collapses;
    };
    // Killing one of two still collapses the mine. Killing both leaves nothing to wait for, so the
    // mine stays open.
    const Case cases[] = {{"none killed", false, false, true},
                          {"one of two killed", true, false, true},
                          {"both killed", true, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Mission m;
        m.Start();
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        // Both out, so both count as waited for until killed.
        m.RunTimer(45); // the second cave bugbear comes out: two are out
        if (k.killCave0)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
        if (k.killCave1)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave1));
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
        const Calls calls = m.TimerCalls(102);
        EXPECT_EQ(CountMatching(calls, "ObjectPlayAnimation(OBJECT_MINE, 0, -1, false)"), k.collapses ? 1u : 0u);
        // The cave bugbears change sides only when the mine collapses: two such calls, or none.
        EXPECT_EQ(CountMatching(calls, "UnitChangePlayer(*"), k.collapses ? 2u : 0u);
    }
}

// Timer 87 sends the fleeing bugbears to the mine again and again while
// fewer than four have escaped; from the fourth on it stops.
TEST(VanguardOp1CampMine, FleeingBugbearsAreSentToTheMineUntilFourHaveEscaped)
{
    // Escape counts on either side of four.
    for (std::uint32_t escaped : {3u, 4u}) {
        SCOPED_TRACE(escaped);
        Mission m;
        m.Start();
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
        // A game saved with that many escaped, resumed.
        std::vector<unsigned char> block = m.SaveBlock();
        v1test::Set(block, "g_CaveBugbearsEscaped", escaped);
        // The edited block is loaded into the same battle. Timer 87 is still pending afterwards,
        // and the next check relies on that.
        ASSERT_TRUE(m.LoadBlock(block));
        // With three escaped it drives the fleeing bugbears on and re-arms. With four it makes no
        // call and the drive ends.
        EXPECT_EQ(m.TimerCalls(87),
                  escaped < 4 ? (Calls{"UnitMoveAllUnitsInRadiusWaypoint(6, WP_BUGBEARS_GO, 20, WP_CRATE_BUGBEAR_1, true, true)",
                                       "RegisterCountdownGameTimer(87, 3, -1)"})
                              : Calls{});
    }
}

TEST(VanguardOp1CampResourceTask, StoringTheResourceCompletesObjective5OnlyAfterAGreeting)
{
    for (bool greeted : {false, true}) {
        SCOPED_TRACE(greeted);
        Mission m;
        m.Start();
        // Greeted: the village cleared and one talk with the mayor, which starts his greeting.
        if (greeted) {
            ClearVillage(m);
            m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(m.Made("UnitCreate(144, 2, *")));
        }
        // Objective 5 is completed only after a greeting. Otherwise storing makes no call, yet the
        // flags below are set on both paths.
        const Calls calls = m.FireAndCalls(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        EXPECT_EQ(calls, greeted ? Calls{"MissionObjectiveMarkAsComplete(5, false)"} : Calls{});
        // The camp's copy of the task, alone among the camp's flag bytes.
        const auto block = m.SaveBlock();
        // Of the camp's six flag bytes, only the resource task's copy holds 1.
        for (const char* flag : {"g_PickupHintShown", "g_CrateDropped", "g_CampResourceTask", "g_CrateBugbearsArrived",
                                 "g_BuildingBugbearsCalled", "g_MineCollapsed"})
            EXPECT_EQ(v1test::Get(block, flag), std::string(flag) == "g_CampResourceTask" ? 1u : 0u) << flag;
        // The goal itself is reached, no building stands yet.
        EXPECT_EQ(v1test::Get(block, "g_SecondaryGoalReached"), 1u);
        // The goal flag is set while the building flag stays clear, so these two are separate
        // bytes as well.
        EXPECT_EQ(v1test::Get(block, "g_BuildingConstructed"), 0u);
    }
}

} // namespace

// Vanguard_Op_1, the barricade: the guards' scene with its chain of timers,
// its silence while the camp's scene runs, the ettin pacing behind the
// barricade, the way round it, and the guards' talk. Driven through the
// built plug-in.

namespace {

using namespace v1;

// The journal names of the two barricade guards and of the ettin behind the barricade.
struct Barricade {
    std::string guard1, guard2, ettin;
};

Barricade Units(Mission& m)
{
    // The first two units of type 248 for player 2 are the barricade guards, made before the
    // underworld guards.
    const std::vector<std::string> guards = m.AllMade("UnitCreate(248, 2, *");
    // The first unit of type 24 for player 1 is the barricade ettin, made at setup before any
    // forest ettin.
    return {guards.at(0), guards.at(1), m.Made("UnitCreate(24, 1, *")};
}

void GuardsInView(Mission& m, bool inView)
{
    // Only the first guard's visibility is answered, and the mission asks about him alone.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(Units(m).guard1))}, Value::B(inView));
}

Calls SceneBegins(const Barricade& u)
{
    // The scene opens in the same way whether it starts at once or on sight. The soft cinematic
    // ends by report 49, the far clip is read and then set to 70, the ettin goes to player 2, and
    // timer 63 is armed for 2 s.
    return {"CinematicBeginSoftCinematicMode(true, false, true)",
            "DisableSilhouettes()",
            "DisableFogOfWar(false)",
            "RegisterSoftCinematicDone(49)",
            "CameraGetFarClipPlane()",
            "CameraSetFarClipPlane(70)",
            "UnitChangePlayer(" + u.ettin + ", 2)",
            "RegisterCountdownGameTimer(63, 2, -1)"};
}

Calls Blows(const std::string& v2102, const std::string& v2182, const std::string& v2091, const std::string& jitter)
{
    // One blow on the barricade: three sounds at the given volumes and a camera shake of the given
    // strength. The volumes are passed as text exactly as the journal prints them.
    return {"SoundPlaySound(2102, " + v2102 + ", 0, -1, false)", "SoundPlaySound(2182, " + v2182 + ", 0, -1, false)",
            "SoundPlaySound(2091, " + v2091 + ", 0, -1, false)", "CameraJitterFull(" + jitter + ", 0.08, 0)"};
}

Calls Join(Calls a, const Calls& b)
{
    // `a` is taken by value, so the caller's lists stay as they were.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(VanguardOp1BarricadeScene, TheGuardsInViewStartTheScene)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    GuardsInView(m, true);
    // In view, the scene begins straight after the camera query, and no hint is given.
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    EXPECT_EQ(calls, Join({"UnitFaceWaypoint(" + u.guard1 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                           "UnitFaceWaypoint(" + u.guard2 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                           "GameCameraIsUnitInView(" + u.guard1 + ")"},
                          SceneBegins(u)));
}

TEST(VanguardOp1BarricadeScene, OtherwiseThePlayerIsAskedToLookAndTheSightStartsIt)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    // Out of view, a message asks the player to look. The camera is aimed to end on the first
    // guard, and his coming into view is armed.
    EXPECT_EQ(calls, (Calls{"UnitFaceWaypoint(" + u.guard1 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                            "UnitFaceWaypoint(" + u.guard2 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                            "GameCameraIsUnitInView(" + u.guard1 + ")", "AddGameMessageText(6, -1)",
                            "GameMessageSetCameraEndUnitPosition(" + u.guard1 + ")",
                            "RegisterUnitInViewOfCamera(" + u.guard1 + ", 0)"}));
    // His coming into view makes exactly the calls a scene started in view makes.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.IdOf(u.guard1), 0), SceneBegins(u));
}

// Runs the scene from its first shot to its end, checking each step.
void RunQuietScene(Mission& m, const Barricade& u)
{
    // The host's far clip plane is set before the scene reads it, so that setting the clip to 100
    // later differs from the current value.
    vhost::Settings(m.b).farClipPlane = 250.0f;
    GuardsInView(m, true);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);

    // Timer 63 moves the camera, creates and starts the guards' two-line dialogue, and arms timer
    // 18.
    Calls calls = m.TimerCalls(63);
    EXPECT_THAT(calls, ContainsInOrder({"CameraMoveToCamWaypoint(\"CWP_Barricade_View\", 3, 1, true, true)",
                                "DialogueCreateDialogueStream(*, true, true, false)", "DialogueStartDialogueStream(*",
                                "RegisterCountdownGameTimer(18, 5, -1)"}));
    EXPECT_EQ(calls.back(), "RegisterCountdownGameTimer(18, 5, -1)");
    const std::vector<std::string> started = m.StartedStreams(calls);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamLines(started[0]), (LineNos{10006, 10007}));
    EXPECT_EQ(m.StreamSpeaker(started[0]), u.guard1);

    // Timer 18 starts the music and two looping sounds. The sounds' handles are stopped at the
    // end.
    calls = m.TimerCalls(18);
    EXPECT_EQ(calls, (Calls{"MusicPlayMusic(3, 1, 1, 0.3, false, 0)", "SoundPlaySound(1212, 0.3, 7, -1, false)",
                            "SoundPlaySound(90, 0.2, 1, -1, false)", "RegisterCountdownGameTimer(1181, 2, -1)"}));
    // Four blows, 1181 to 1202, louder and stronger each time. The delays run 2, 2, 1.8 and 1.5 s.
    EXPECT_EQ(m.TimerCalls(1181),
              Join(Blows("0.6", "0.55", "0.45", "0.2"), {"RegisterCountdownGameTimer(1186, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(1186),
              Join(Blows("0.7", "0.65", "0.45", "0.2"), {"RegisterCountdownGameTimer(1194, 1.8, -1)"}));
    EXPECT_EQ(m.TimerCalls(1194),
              Join(Blows("0.7", "0.75", "0.55", "0.3"), {"RegisterCountdownGameTimer(1202, 1.5, -1)"}));
    EXPECT_EQ(m.TimerCalls(1202),
              Join(Blows("0.8", "0.75", "0.65", "0.3"), {"RegisterCountdownGameTimer(1210, 1.5, -1)"}));
    // Timer 1210 follows the camera path, plays the loudest blow without a shake, and sends the
    // ettin to the barricade with a radius-1 watch.
    EXPECT_EQ(m.TimerCalls(1210),
              (Calls{"CameraFollowPath(\"CP_BARRICADE\")", "SoundPlaySound(2102, 1, 0, -1, false)",
                     "SoundPlaySound(2182, 0.75, 0, -1, false)", "SoundPlaySound(2091, 0.75, 0, -1, false)",
                     "UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, true, false, true)",
                     "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 1)"}));

    // The ettin at the barricade: the scene turns it to face it (its pacing
    // sees the arrival too and arms its own blow).
    calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_1"));
    // The ettin's arrival reaches both the scene's watch (timer 1220) and the pacing's (timer 64,
    // with a random delay written as '*').
    EXPECT_THAT(calls, ContainsInOrder({"UnitFaceWaypoint(" + u.ettin + ", WP_BARRICADE, true, false)",
                                "RegisterCountdownGameTimer(1220, 1, -1)", "RegisterCountdownGameTimer(64, *, -1)"}));

    EXPECT_EQ(m.TimerCalls(1220), (Calls{"UnitPlayAnimationOnce(" + u.ettin + ", 71, -1)",
                                         "RegisterCountdownGameTimer(1222, 0.8, -1)"}));
    EXPECT_EQ(m.TimerCalls(1222), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                         "SoundPlaySound(1259, -1, 0, -1, false)",
                                         "RegisterCountdownGameTimer(1228, 1, -1)"}));
    // Timer 1228 only arms the next step of the chain.
    EXPECT_EQ(m.TimerCalls(1228), (Calls{"RegisterCountdownGameTimer(1229, 2, -1)"}));
    // The far clip plane is set to 100 twice in the same handler.
    EXPECT_EQ(m.TimerCalls(1229), (Calls{"CameraSetFarClipPlane(100)", "SoundPlaySound(1259, -1, 0, -1, false)",
                                         "CameraSetFarClipPlane(100)",
                                         "UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)",
                                         "RegisterCountdownGameTimer(1237, 2, -1)"}));
    // Timer 1237 starts the ettin's line, whose actor is 84, and arms the end of the scene, timer
    // 1251, for 4 s.
    calls = m.TimerCalls(1237);
    ASSERT_EQ(m.StartedStreams(calls).size(), 1u);
    EXPECT_EQ(m.StreamLines(m.StartedStreams(calls)[0]), (LineNos{10008}));
    EXPECT_EQ(m.StreamActor(m.StartedStreams(calls)[0]), 84u);
    EXPECT_EQ(calls.back(), "RegisterCountdownGameTimer(1251, 4, -1)");
}

TEST(VanguardOp1BarricadeScene, TheSceneRunsItsChainAndHandsTheGuardsBack)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    RunQuietScene(m, u);
    // The sound handles are read from the journal's results for the two looping sounds, so the
    // stop calls can be matched exactly.
    const std::string windSound = m.ResultOf("SoundPlaySound(1212, 0.3, 7, -1, false)");
    const std::string drumSound = m.ResultOf("SoundPlaySound(90, 0.2, 1, -1, false)");

    // The scene's end leaves the cinematic, stops the music and sounds, re-enables silhouettes and
    // fog, makes the guards talkative, watches the ettin's death, restarts the music and watches
    // the ettin at its third post.
    const Calls end = m.TimerCalls(1251);
    EXPECT_EQ(end, (Calls{
                       "CinematicEndSoftCinematicMode()",
                       "MusicStopMusic(3)",
                       "SoundStopSound(" + windSound + ", 7)",
                       "SoundStopSound(" + drumSound + ", 1)",
                       "RegisterCountdownGameTimer(13, 15, -1)",
                       "EnableSilhouettes()",
                       "EnableFogOfWar()",
                       "UnitSetNPCDialogueState(" + u.guard1 + ", 0)",
                       "UnitSetNPCDialogueState(" + u.guard2 + ", 0)",
                       "RegisterDialogueWithNPC(" + u.guard1 + ")",
                       "RegisterDialogueWithNPC(" + u.guard2 + ")",
                       "UnitChangePlayer(" + u.ettin + ", 2)",
                       "RegisterUnitKilled(" + u.ettin + ")",
                       "MusicPlayMusic(3, 1, 0.9, 0.5, false, 0)",
                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, 3)",
                       "UnitSetNPCDialogueState(" + u.guard1 + ", 0)",
                       "UnitSetNPCDialogueState(" + u.guard2 + ", 0)",
                   }));
    // Saved now, the scene is done and nothing else of the village's flags is set.
    ExpectVillageFlags(m, {"g_BarricadeSceneDone"});
    // The scene is over: its timers no longer see reports.
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_3"));
    // After the end, the ettin's arrival no longer starts the scene's blow (timer 1220). Only the
    // pacing acts on it.
    EXPECT_FALSE(m.TimerArmed(1220));
}

TEST(VanguardOp1BarricadeScene, WhileTheCampSceneRunsNoSecondSceneBegins)
{
    Mission m;
    m.Start();
    // The camp scene starts first.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    GuardsInView(m, true);
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    // The barricade approach now begins no cinematic, and its first timer is never armed.
    EXPECT_EQ(CountMatching(calls, "CinematicBeginSoftCinematicMode(*"), 0u);
    EXPECT_FALSE(m.TimerArmed(63));

    // Its registration was used up by that one report, so the approach cannot start the scene
    // later.
    EXPECT_FALSE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0u, m.Id("WP_BARRICADE")).has_value())
        << "the approach was armed once";
}

TEST(VanguardOp1BarricadeScene, ASceneOverlappedByTheCampSceneGoesOnSilently)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    GuardsInView(m, true);
    // This time the barricade scene starts first and the camp scene follows while it runs.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);

    Calls calls = m.TimerCalls(63);
    // Timer 63 still moves the camera and carries on the chain, but no dialogue is made.
    EXPECT_EQ(calls, (Calls{"CameraMoveToCamWaypoint(\"CWP_Barricade_View\", 3, 1, true, true)",
                            "RegisterCountdownGameTimer(18, 5, -1)"}));
    EXPECT_EQ(m.TimerCalls(18).size(), 4u);
    // The first blow still plays its three sounds and shake.
    EXPECT_EQ(m.TimerCalls(1181).size(), 5u) << "the first blow is heard anyway";
    // Later blows only arm their next timer.
    EXPECT_EQ(m.TimerCalls(1186), (Calls{"RegisterCountdownGameTimer(1194, 1.8, -1)"}));
    EXPECT_EQ(m.TimerCalls(1194), (Calls{"RegisterCountdownGameTimer(1202, 1.5, -1)"}));
    EXPECT_EQ(m.TimerCalls(1202), (Calls{"RegisterCountdownGameTimer(1210, 1.5, -1)"}));
    EXPECT_EQ(m.TimerCalls(1210), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, true, false, true)",
                                         "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 1)"}));
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_1"));
    m.RunTimer(1220);
    // The barricade still breaks visibly, but without its sound.
    EXPECT_EQ(m.TimerCalls(1222), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                         "RegisterCountdownGameTimer(1228, 1, -1)"}));
    m.RunTimer(1228);
    EXPECT_EQ(m.TimerCalls(1229), (Calls{"CameraSetFarClipPlane(100)", "CameraSetFarClipPlane(100)",
                                         "UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)",
                                         "RegisterCountdownGameTimer(1237, 2, -1)"}));
    // Timer 1237 starts no line and only arms the end.
    EXPECT_EQ(m.TimerCalls(1237), (Calls{"RegisterCountdownGameTimer(1251, 4, -1)"}));
}

// ---- The way round the barricade -----------------------------------------------

TEST(VanguardOp1BarricadeWayRound, TheEttinTurnsOnThePlayerOnlyAfterHeStoodAtTheBarricade)
{
    for (bool stoodAtBarricade : {true, false}) {
        SCOPED_TRACE(stoodAtBarricade);
        Mission m;
        m.Start();
        const Barricade u = Units(m);
        if (stoodAtBarricade)
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
        // The player reaches the waypoint behind the barricade at radius 25. The first guard's
        // nearness to a player unit is armed first, within radius 7.
        const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
        Calls expected = {"RegisterUnitNearPlayerUnit(" + u.guard1 + ", 0, 7)"};
        // If the player first stood at the barricade, the ettin goes to player 1 and attacks.
        // Otherwise it walks to the barricade and its death is watched.
        if (stoodAtBarricade) {
            expected.push_back("UnitChangePlayer(" + u.ettin + ", 1)");
            expected.push_back("UnitAttackPlayerUnit(" + u.ettin + ", 0, false)");
        } else {
            expected.push_back("UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, false, false, true)");
            expected.push_back("RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 1)");
            expected.push_back("RegisterUnitKilled(" + u.ettin + ")");
        }
        EXPECT_EQ(calls, expected);
        // Behind the barricade, the sight of the guards no longer starts the scene.
        if (stoodAtBarricade) {
            // Behind the barricade, the first guard coming into view starts no scene.
            EXPECT_EQ(m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.IdOf(u.guard1), 0), Calls{});
        }
    }
}

TEST(VanguardOp1BarricadeWayRound, NearTheGuardsTheyBecomeTalkativeBeforeTheirScene)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
    // Near the guards, both become talkative and their talks are registered, although their scene
    // never ran.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_PLAYER_UNIT, m.IdOf(u.guard1), 0),
              (Calls{"UnitSetNPCDialogueState(" + u.guard1 + ", 0)", "UnitSetNPCDialogueState(" + u.guard2 + ", 0)",
                     "RegisterDialogueWithNPC(" + u.guard1 + ")", "RegisterDialogueWithNPC(" + u.guard2 + ")"}));
    // Its byte, beside the guide's and the soft scene's, which stay clear.
    const auto block = m.SaveBlock();
    // The rearm flag is set. The guide's and the soft scene's flags in the neighbouring bytes stay
    // clear.
    EXPECT_EQ(v1test::Get(block, "g_GuardsTalkRearmed"), 1u);
    EXPECT_EQ(v1test::Get(block, "g_WizardGuideCreated"), 0u);
    EXPECT_EQ(v1test::Get(block, "g_SoftScene0Done"), 0u);
}

// ---- The ettin's pacing --------------------------------------------------------

TEST(VanguardOp1BarricadePacing, TheEttinWalksItsRoundAndBattersTheBarricade)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    RunQuietScene(m, u);
    m.RunTimer(1251);
    const std::uint32_t ettin = m.IdOf(u.ettin);

    // Waits 5 to 10 s at each post, drawn anew each time from the generator
    // Setup seeded with the host's clock; the scene's own arrival at
    // "WP_ETTIN_GO_1" drew once already.
    L_Random generator;
    // The generator is seeded from the journaled clock result in the same way Setup seeds it.
    generator.Seed(static_cast<unsigned int>(std::stoul(m.ResultOf("GetSystemTime()"))));
    // The scene's arrival at the ettin's first post already drew once (timer 64), so that draw is
    // taken before predicting.
    generator.Range(5.0f, 10.0f);
    // Every arrival at a post must arm exactly one timer, whose delay is the next draw from 5 to
    // 10.
    auto arrive = [&](const char* wp, std::uint32_t timer) {
        const Calls calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id(wp));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(LineMatches(calls[0], "RegisterCountdownGameTimer(" + std::to_string(timer) + ", *, -1)")) << calls[0];
        // Argument 1 of the register call is the delay. It is compared within 1e-5 because the
        // draw is a float printed as text.
        EXPECT_NEAR(std::stod(vtest::ArgOf(calls[0], 1)), generator.Range(5.0f, 10.0f), 1e-5) << wp;
    };
    // The round runs from the third post to the second, to the first, and back to the third. Each
    // wait's timer sends the ettin to the next post.
    arrive("WP_ETTIN_GO_3", 66);
    EXPECT_EQ(m.TimerCalls(66), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_2, true, false, false, true)",
                                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_2, 3)"}));
    arrive("WP_ETTIN_GO_2", 65);
    EXPECT_EQ(m.TimerCalls(65), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, false, false, true)",
                                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 3)"}));
    arrive("WP_ETTIN_GO_1", 64);
    // At the first post the wait ends with facing the barricade, then a blow: animation (67),
    // barricade animation (28), pause (68).
    EXPECT_EQ(m.TimerCalls(64), (Calls{"UnitFaceWaypoint(" + u.ettin + ", WP_BARRICADE, true, false)",
                                       "RegisterCountdownGameTimer(67, 0.2, -1)"}));
    EXPECT_EQ(m.TimerCalls(67),
              (Calls{"UnitPlayAnimationOnce(" + u.ettin + ", 71, -1)", "RegisterCountdownGameTimer(28, 0.7, -1)"}));
    EXPECT_EQ(m.TimerCalls(28), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                       "RegisterCountdownGameTimer(68, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(68), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)",
                                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, 3)"}));

    // The draws differ from one post to the next (the generator goes on).
    arrive("WP_ETTIN_GO_3", 66);
    // The first delay drawn at this post on the second round.
    const double first = m.TimerDelay(66);
    // Two arrivals at that post are armed by now (the end of the scene's and
    // the round's): the report reaches the mission twice, each time drawing.
    generator.Range(5.0f, 10.0f);
    // The extra draw made when the report reaches the mission a second time is accounted for
    // before timer 66 runs.
    m.RunTimer(66);
    arrive("WP_ETTIN_GO_2", 65);
    // The next post's delay differs from that first value, so the generator moves on between
    // draws.
    EXPECT_NE(first, m.TimerDelay(65));
}

TEST(VanguardOp1BarricadePacing, BehindTheBarricadeThePacingStopsButABlowStruckStillShakesIt)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    RunQuietScene(m, u);
    m.RunTimer(1251);
    const std::uint32_t ettin = m.IdOf(u.ettin);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id("WP_ETTIN_GO_3"));
    m.RunTimer(66);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id("WP_ETTIN_GO_2"));
    m.RunTimer(65);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id("WP_ETTIN_GO_1"));
    m.RunTimer(64);
    // Timer 67 plays the blow and arms timer 28, which is pending before the player passes.
    m.RunTimer(67); // the blow: timer 28 is armed

    // The player passes behind the barricade while the blow is pending.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
    // The pending blow still shakes the barricade and arms the pause.
    EXPECT_EQ(m.TimerCalls(28), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                       "RegisterCountdownGameTimer(68, 2, -1)"}));
    // The pause then makes no call, so the round does not go on.
    EXPECT_EQ(m.TimerCalls(68), Calls{});
}

TEST(VanguardOp1BarricadePacing, AtThePotionMerchantTheEttinTurnsBackAtAnyTime)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    // Past the barricade, as in the way-round tests.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
    // At the merchant, the ettin is sent back to its third post without a watch or a wait.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_POTION_MERCHANT")),
              (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)"}));
    // Past the barricade, its arrival at a post arms no wait.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_1")), Calls{});
}

// ---- The guards' talk ----------------------------------------------------------

TEST(VanguardOp1BarricadeGuards, WhatTheGuardsSayFollowsTheStory)
{
    // Whether the player got past the barricade, whether the barricade ettin died, whether the
    // forest ettins were beaten, and the line both guards should say.
    struct Case {
        const char* name;
        bool passed, ettinKilled, ettinsDefeated;
        LineNos lines;
    };
    // Before and after passing they say the same line. The barricade ettin's death changes it, and
    // the forest ettins beaten changes it again.
    const Case cases[] = {
        {"after their scene", false, false, false, {10000}},
        {"behind the barricade", true, false, false, {10000}},
        {"the barricade ettin dead", true, true, false, {10004}},
        {"the forest ettins beaten", true, true, true, {10002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Easy difficulty, as the stream-10 tests also use with BeatEttins.
        Mission m(kEasy);
        m.Start();
        const Barricade u = Units(m);
        RunQuietScene(m, u);
        // The scene ends, making the guards talkative.
        m.RunTimer(1251);
        if (c.passed)
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
        if (c.ettinKilled)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(u.ettin));
        if (c.ettinsDefeated)
            BeatEttins(m);
        // The second guard is asked first. Both must give the same single line, so the line does
        // not depend on which guard is asked.
        for (const std::string& guard : {u.guard2, u.guard1}) {
            const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(guard));
            EXPECT_THAT(calls, ContainsInOrder({"RegisterDialogueWithNPC(" + guard + ")"}));
            // Exactly one stream is started, with exactly the case's lines.
            EXPECT_EQ(StartedLines(m, calls), std::vector<LineNos>{c.lines});
        }
    }
}

} // namespace
