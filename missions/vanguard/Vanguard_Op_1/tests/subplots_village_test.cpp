// Vanguard_Op_1, the village: the messenger, the village rising against its
// bugbears, the mayor's talks and tags, the village handed to the player,
// and the clerics' talk. Driven through the built plug-in.
#include "subplots_support.h"

namespace {

using namespace subplots;

// The four village bugbears, in the order the plug-in must name them in its attack,
// kill-registration and invincibility calls. Index 3 is the kill that clears the village in
// TheFourthBugbearClearsTheVillage.
const char* const kBugbears[] = {"UNIT_BUGBEAR_VILLAGE_1", "UNIT_BUGBEAR_VILLAGE_2", "UNIT_BUGBEAR_VILLAGE_3",
                                 "UNIT_BUGBEAR_VILLAGE_4"};

// The mayor's eleven streams as Setup built them: element n is stream n.
std::vector<std::string> MayorStreams(Mission& m)
{
    // The streams are looked up through the unit the mayor's UnitCreate call made, so this only
    // works after Start has run Setup.
    const std::vector<std::string> streams = m.SetupStreamsOf(m.Made("UnitCreate(144, 2, *"));
    // A count other than eleven fails the test, but the vector is still returned. TalkToMayor maps
    // a stream to its position in this vector, so an index only means "stream n" while all eleven
    // are present.
    EXPECT_EQ(streams.size(), 11u);
    return streams;
}

// The mayor is found by the wildcard pattern of the call that created him. Expected call strings
// in the tests below are built from this name, so it must match what the plug-in passes back.
std::string Mayor(Mission& m)
{
    return m.Made("UnitCreate(144, 2, *");
}

// ---- The messenger ------------------------------------------------------------

TEST(VillageMessenger, NewsFollowsTheChosenChampion)
{
    // Each row pairs a champion choice passed to Mission with the news lines the messenger's
    // stream must hold.
    struct Case {
        std::uint32_t champion;
        // An empty Lines value marks the rows where no news stream may start.
        Lines lines; // empty: no news at all
    };
    const Case cases[] = {
        {137, {10026, 10028}}, {138, {10024, 10028}}, {139, {10024, 10028}},
        {140, {10024, 10028}}, {141, {}},             {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.champion);
        Mission m(kNormal, c.champion);
        m.Start();
        // Timer 39 starts the messenger's scene. The camera scroll and his run must come first, in
        // this order, whether or not any news follows.
        const Calls calls = m.TimerCalls(39);
        EXPECT_TRUE(InOrder(calls, {"GameCameraScrollToWayPoint(WP_INTRO_MARRYN_TARGET, 2)",
                                    "UnitMoveWaypoint(UNIT_BARBARIAN_REPORTER, WP_BARBARIAN_RUN_TO, true, false, "
                                    "false, true)"}));
        // With no lines, there must be neither a dialogue call nor a pending tag 93. This shows
        // the tag is armed only together with the stream.
        if (c.lines.empty()) {
            EXPECT_EQ(Count(calls, "Dialogue*"), 0u);
            EXPECT_FALSE(m.b.FindPending(BSE_DIALOGUE_LINE, 93u).has_value());
            continue;
        }
        // Exactly one stream must start. Its handle is then spliced into the expected create and
        // start calls.
        const std::vector<std::string> started = m.Started(calls);
        ASSERT_EQ(started.size(), 1u);
        const std::string stream = started[0];
        // The stream is created, then started, and only then is line tag 93 registered.
        EXPECT_TRUE(InOrder(calls, {"DialogueCreateMonologueStream(true, " + stream + ", true, true, false)",
                                    "DialogueStartDialogueStream(" + stream + ")", "RegisterDialogueLine(93)"}));
        EXPECT_EQ(m.StreamLines(stream), c.lines);
        // Tags run parallel to the lines: the first line carries none, and the second carries 93,
        // the tag the next test reports.
        EXPECT_EQ(m.StreamTags(stream), (Lines{kNone, 93}));
        EXPECT_EQ(m.Speaker(stream), "UNIT_BARBARIAN_REPORTER");
    }
}

TEST(VillageMessenger, RunsOnStopsBeforeTheVillageAndWaitsForThePlayer)
{
    // Both difficulties take the same route. Only on kHard does tag 93 also enable the
    // Bugbear_Hard_1 spawn.
    for (std::uint32_t difficulty : {kNormal, kHard}) {
        SCOPED_TRACE(difficulty);
        Mission m(difficulty);
        m.Start();
        // The mark taken before timer 39 lets TagCalls find the tag reports of the stream this
        // timer starts.
        const std::size_t news = m.Mark();
        m.RunTimer(39);
        const std::uint32_t messenger = m.Id("UNIT_BARBARIAN_REPORTER");
        const std::uint32_t stop = m.Id("WP_BARBARIAN_STOP_BEFORE_VILLAGE");

        // The second line of his news carries tag 93: he runs on.
        Calls calls = m.TagCalls(93, news);
        Calls expected = {"UnitMoveWaypoint(UNIT_BARBARIAN_REPORTER, WP_BARBARIAN_STOP_BEFORE_VILLAGE, true, false, "
                          "false, true)",
                          "RegisterUnitNearWaypoint(UNIT_BARBARIAN_REPORTER, WP_BARBARIAN_STOP_BEFORE_VILLAGE, 3)"};
        if (difficulty == kHard)
            expected.push_back("UnitSpawnEnable(\"Bugbear_Hard_1\", true)");
        EXPECT_EQ(calls, expected);

        // Reaching the stop does not move him on. It only arms a count of units near
        // WP_BARBARIAN_STOP_BEFORE_VILLAGE, with the arguments listed here.
        calls = m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, messenger, stop);
        EXPECT_EQ(calls, (Calls{"RegisterNumUnitsNearWaypoint(1, 0, WP_BARBARIAN_STOP_BEFORE_VILLAGE, 7, 0, 4, -1, "
                                "true)"}));

        // Only when that count event fires, with the stop as its first argument, does he continue
        // to WP_VILLAGE_2.
        calls = m.FireCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, stop, 0);
        EXPECT_EQ(calls, (Calls{"UnitMoveWaypoint(UNIT_BARBARIAN_REPORTER, WP_VILLAGE_2, true, false, false, true)"}));
    }
}

// ---- The village rises and is cleared ------------------------------------------

TEST(VillageRising, TheVillageTurnsOnItsBugbears)
{
    // The expected list names the peasants, the clerics and the mayor, so it relies on Start
    // having created them.
    Mission m;
    m.Start();
    const std::string mayor = Mayor(m);
    // The WP_VILLAGE approach is fired with third argument 30. The result must equal this list
    // exactly, so any added, dropped or reordered call fails.
    const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 30);
    // Expected order: the bugbears attack, the clerics head to the village, the bugbear kills are
    // registered, the bugbears and then the villagers lose invincibility, and the messenger's
    // attack order comes last.
    Calls expected;
    for (const char* b : kBugbears)
        expected.push_back(std::string("UnitAttackPlayerUnit(") + b + ", 2, false)");
    expected.push_back("UnitMoveWaypoint(Cleric 0, WP_VILLAGE, true, false, false, true)");
    expected.push_back("UnitMoveWaypoint(Cleric 1, WP_VILLAGE, true, false, false, true)");
    for (const char* b : kBugbears)
        expected.push_back(std::string("RegisterUnitKilled(") + b + ")");
    for (const char* b : kBugbears)
        expected.push_back(std::string("UnitSetInvincible(") + b + ", false)");
    // The mayor's name is only known at run time, so it is appended after the fixed villager
    // names.
    for (const std::string& v : {std::string("Peasant 0"), std::string("Peasant 1"), std::string("Cleric 0"),
                                 std::string("Cleric 1"), mayor})
        expected.push_back("UnitSetInvincible(" + v + ", false)");
    expected.push_back("UnitAttackPlayerUnit(UNIT_BARBARIAN_REPORTER, 1, false)");
    EXPECT_EQ(calls, expected);
}

TEST(VillageRising, TheMayorGreetsByTheChampionsType)
{
    // Each row pairs the unit type reported for the champion with the greeting line expected from
    // the mayor.
    struct Case {
        std::uint32_t type;
        std::uint32_t line;
    };
    // Type 12 is outside 137 to 140. It still starts a stream, but one holding only kNone.
    for (const Case& c : {Case{137, 10036}, Case{138, 10040}, Case{139, 10042}, Case{140, 10044}, Case{12, kNone}}) {
        SCOPED_TRACE(c.type);
        Mission m;
        m.Start();
        // The champion is located through its creating call, so the type query below can be
        // answered for its id.
        const std::string champion = m.Made("UnitCreate(137, 0, *");
        // Every UnitGetUnitType query for the champion's id answers c.type, and that answer is
        // what selects the greeting.
        m.b.AnswerFor("UnitGetUnitType", {Value::U(m.IdOf(champion))}, Value::U(c.type));
        // This approach uses third argument 28 rather than the rising's 30. The test checks only
        // the single stream it starts.
        const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 28);
        const std::vector<std::string> started = m.Started(calls);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_TRUE(InOrder(calls, {"DialogueCreateMonologueStream(true, " + started[0] + ", true, true, false)",
                                    "DialogueStartDialogueStream(" + started[0] + ")"}));
        EXPECT_EQ(m.StreamLines(started[0]), (Lines{c.line}));
        EXPECT_EQ(m.Speaker(started[0]), Mayor(m));
    }
}

TEST(VillageRising, TheFourthBugbearClearsTheVillage)
{
    Mission m;
    m.Start();
    const std::string mayor = Mayor(m);
    // The rising must come first, because it registers the kill events fired below.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 30);
    // Kills are fired in array order, and the first three must produce no calls at all. The
    // village is cleared only by the kill of kBugbears[3] that follows them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.FireCalls(BSE_UNIT_KILLED, m.Id(kBugbears[i])), Calls{}) << "kill " << i + 1;

    // On clearing, the mayor becomes talkable and walks to his patrol point. The playlist changes,
    // both peasants go to their posts with arrival checks, the mayor turns his head toward player
    // units, and both clerics become talkable.
    const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.Id(kBugbears[3]));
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
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.Id("Peasant 1"), m.Id("WP_VILLAGE_PATROL_3")),
              (Calls{"UnitFaceWaypoint(Peasant 1, WP_VILLAGE, true, false)"}));
}

// ---- The mayor's talks ---------------------------------------------------------

// One talk with the mayor: the stream it started (its index among the
// mayor's streams, -1 when another was started, -2 when none).
int TalkToMayor(Mission& m, Calls* callsOut = nullptr)
{
    const std::string mayor = Mayor(m);
    // One talk is one dialogue-with-NPC event for the mayor's id, and its calls are captured for
    // the checks below.
    const Calls calls = m.FireCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(mayor));
    if (callsOut)
        *callsOut = calls;
    // Every talk, whatever stream it picks, must face the player and re-register the mayor's
    // dialogue. The repeated talks in the tests below depend on that registration.
    EXPECT_TRUE(InOrder(calls, {"UnitFaceNearestPlayerUnit(" + mayor + ", 0, true, false)",
                                "RegisterDialogueWithNPC(" + mayor + ")"}));
    const std::vector<std::string> started = m.Started(calls);
    if (started.empty())
        return -2;
    // Starting more than one stream fails the test, yet only the first one is mapped to an index.
    EXPECT_EQ(started.size(), 1u);
    const std::vector<std::string> streams = MayorStreams(m);
    // The result is the started stream's position in MayorStreams. For example, 6 means the
    // seventh stream Setup built.
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (streams[i] == started[0])
            return static_cast<int>(i);
    return -1;
}

TEST(VillageMayor, BeforeTheCampFallsHeGreetsThenRepeatsHimself)
{
    Mission m;
    m.Start();
    // ClearVillage, BeatCamp and BeatEttins come from the support header. Which of them ran, and
    // whether the mayor was greeted in between, decides the stream each talk starts.
    ClearVillage(m);
    // The first talk after clearing gives stream 0, and every later talk repeats stream 1.
    EXPECT_EQ(TalkToMayor(m), 0);
    EXPECT_EQ(TalkToMayor(m), 1);
    EXPECT_EQ(TalkToMayor(m), 1);
}

TEST(VillageMayor, AfterTheCampTheResourceTaskIsGivenOnce)
{
    struct Case {
        const char* name;
        bool greetedBefore;
        // The stream index each successive talk must start.
        std::vector<int> talks;
    };
    // Not greeted before the camp fell: stream 6 gives the task, then 7.
    // Greeted before: stream 4 gives it, then 5.
    const Case cases[] = {{"first talk after the camp", false, {6, 7, 7}},
                          {"greeted before the camp", true, {4, 5, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        ClearVillage(m);
        if (c.greetedBefore) {
            EXPECT_EQ(TalkToMayor(m), 0);
        }
        // The camp falls after the optional greeting, so the two rows differ only in whether
        // stream 0 played first.
        BeatCamp(m);
        for (std::size_t i = 0; i < c.talks.size(); ++i) {
            Calls calls;
            EXPECT_EQ(TalkToMayor(m, &calls), c.talks[i]) << "talk " << i + 1;
            // Only the task-giving streams, 6 and 4, may set the mayor's dialogue state to 2. With
            // talks {6, 7, 7}, the count is 1, then 0, then 0.
            const bool givesTask = c.talks[i] == 6 || c.talks[i] == 4;
            EXPECT_EQ(Count(calls, "UnitSetNPCDialogueState(" + Mayor(m) + ", 2)"), givesTask ? 1u : 0u);
        }
    }
}

TEST(VillageMayor, TheGatheredResourceChoosesTheHandOverStream)
{
    // The resource stored before the talk: stream 2 (not greeted) or 3
    // (greeted); after the task was given: stream 8 until the village is free.
    {
        Mission m;
        m.Start();
        ClearVillage(m);
        BeatCamp(m);
        // The resource is stored before any talk, so the first talk goes straight to a hand-over
        // stream.
        m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        EXPECT_EQ(TalkToMayor(m), 2);
    }
    {
        Mission m;
        m.Start();
        ClearVillage(m);
        EXPECT_EQ(TalkToMayor(m), 0);
        BeatCamp(m);
        m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        EXPECT_EQ(TalkToMayor(m), 3);
    }
    {
        Mission m;
        m.Start();
        ClearVillage(m);
        BeatCamp(m);
        EXPECT_EQ(TalkToMayor(m), 6);
        m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        // The mark is taken after stream 6, so TagCalls sees only the tags from the stream 8 talk.
        const std::size_t talk = m.Mark();
        EXPECT_EQ(TalkToMayor(m), 8);
        // The returned calls are dropped. The tag is fired only for its effect on the next talk.
        m.TagCalls(59, talk); // stream 8's last line: the village is handed over
        EXPECT_EQ(TalkToMayor(m), 9) << "freed, the ettins still alive";
    }
}

TEST(VillageMayor, WithTheCampAndTheEttinsBeatenEveryTalkStartsStream10)
{
    // The camp and the ettins are both beaten before the first talk, so neither stream 0 nor a
    // task stream is ever chosen.
    Mission m(kEasy);
    m.Start();
    ClearVillage(m);
    BeatCamp(m);
    BeatEttins(m);
    EXPECT_EQ(TalkToMayor(m), 10);
    EXPECT_EQ(TalkToMayor(m), 10);
}

// A talk that starts stream 10 is no greeting: the mayor still counts as
// never greeted, so storing the resource afterwards does not complete
// objective 5 (which it does once he has greeted the player).
TEST(VillageMayor, TheStream10TalkLeavesHimUngreeted)
{
    Mission m(kEasy);
    m.Start();
    ClearVillage(m);
    BeatCamp(m);
    BeatEttins(m);
    EXPECT_EQ(TalkToMayor(m), 10);
    EXPECT_EQ(TalkToMayor(m), 10);
    // An empty result shows that storing the resource did nothing. Objective 5 stays untouched,
    // because no stream 10 talk set the greeting.
    EXPECT_EQ(m.FireCalls(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0), Calls{});
}

// ---- The mayor's tags and the village handed over ------------------------------

// The calls FreeVillage makes, by difficulty.
Calls FreeVillageCalls(Mission& m, std::uint32_t difficulty)
{
    const std::string mayor = Mayor(m);
    // The barricade guards are made first, then the underworld guards.
    const std::vector<std::string> guards = m.AllMade("UnitCreate(248, 2, *");
    // Indices 2 and 3 are the underworld guards. std::vector::at throws if fewer than four such
    // units were made.
    Calls c = {
        "GetPlayer(0)",
        "MissionObjectiveEnable(3, 0, -1, false, false)",
        "UnitSetNPCDialogueState(" + guards.at(2) + ", 1)",
        "UnitSetNPCDialogueState(" + guards.at(3) + ", 1)",
    };
    // The town grid changes owner before objectives 133, 4 and 5 are each enabled and marked
    // complete with the same three-call pattern.
    c.push_back("TownGridChangePlayerID(Nexus Grid 0, 0)");
    for (const char* o : {"133", "4", "5"}) {
        c.push_back("GetPlayer(0)");
        c.push_back(std::string("MissionObjectiveEnable(") + o + ", 0, -1, false, false)");
        c.push_back(std::string("MissionObjectiveMarkAsComplete(") + o + ", false)");
    }
    c.push_back("RegisterResourcesTooLowForUnitProduction(0)");
    c.push_back("GetPlayer(0)");
    c.push_back("MissionObjectiveEnable(132, 0, WP_MARKER_UNDERWORLD, true, false)");
    // Starting zerths and secondary resource each fall by 300 per step: 1200/1500 on easy,
    // 900/1200 on normal, 600/900 on hard. Any other difficulty, such as the 7 tested below, adds
    // no resource calls.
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
    // The rest of the list is the same for every difficulty. It includes the hundred taken by
    // ResourceAddSecondaryResource(0, -100) and four countdown timers.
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

// In these tests, every tag report starts with the five villagers turning to the nearest player
// unit. Expected tag lists are therefore built on top of this prefix.
Calls FacesBeforeTag(Mission& m)
{
    Calls c;
    for (const std::string& u : {std::string("Peasant 0"), std::string("Peasant 1"), std::string("Cleric 0"),
                                 std::string("Cleric 1"), Mayor(m)})
        c.push_back("UnitFaceNearestPlayerUnit(" + u + ", 0, true, false)");
    return c;
}

TEST(VillageMayorTags, TheVillageIsHandedOverByDifficulty)
{
    // The value 7u is none of the named difficulties. For it, only the two resource calls drop out
    // of the expected list.
    for (std::uint32_t difficulty : {std::uint32_t{kEasy}, std::uint32_t{kNormal}, std::uint32_t{kHard}, 7u}) {
        SCOPED_TRACE(difficulty);
        Mission m(difficulty);
        m.Start();
        // HandOverVillage plays the kStream3 way from start to finish, and the whole call list
        // must match the prefix plus FreeVillageCalls.
        const Calls calls = HandOverVillage(m, kStream3);
        Calls expected = FacesBeforeTag(m);
        for (const std::string& c : FreeVillageCalls(m, difficulty))
            expected.push_back(c);
        EXPECT_EQ(calls, expected);
    }
}

TEST(VillageMayorTags, Tag53AlsoCompletesTheCampObjectives)
{
    Mission m;
    m.Start();
    // The kStream2 way ends on tag 53. Its extra calls enable objectives 3, 4 and 5 and complete 4
    // and 5, and they come after the hand-over calls.
    const Calls calls = HandOverVillage(m, kStream2);
    Calls expected = FacesBeforeTag(m);
    for (const std::string& c : FreeVillageCalls(m, kNormal))
        expected.push_back(c);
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
TEST(VillageMayorTags, EachHandOverLineTakesAHundred)
{
    // Each way runs in a fresh Mission, so a report from one way cannot be counted in another.
    for (const HandOver* way : {&kStream8, &kStream3, &kStream2}) {
        SCOPED_TRACE(way->resourceTag);
        Mission m;
        m.Start();
        // StartHandOver returns the mark from which this talk's tag reports are read.
        const std::size_t talk = StartHandOver(m, *way);
        Calls expected = FacesBeforeTag(m);
        expected.push_back("ResourceAddSecondaryResource(0, -100)");
        // The resource tag alone yields the villagers' prefix plus one hundred taken.
        EXPECT_EQ(m.TagCalls(way->resourceTag, talk), expected);
        // Reporting up to the last tag plays the rest of the stream, so any repeated report of the
        // resource tag would be counted below.
        m.TagCalls(way->lastTag, talk);
        EXPECT_EQ(m.TagReports(way->resourceTag, talk), 1u);
    }
}

TEST(VillageMayorTags, Tag51SetsTheTaskAndCreditsAResourceAlreadyStored)
{
    // The flag says whether the resource was stored before the village was cleared.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        Mission m;
        m.Start();
        // Storing before ClearVillage checks that an earlier store is remembered and credited when
        // tag 51 arrives.
        if (stored)
            m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        // The first talk after the village is cleared: stream 0, whose last
        // line carries tag 51.
        ClearVillage(m);
        const std::size_t talk = m.Mark();
        EXPECT_EQ(TalkToMayor(m), 0);
        Calls expected = FacesBeforeTag(m);
        for (const char* c : {"GetPlayer(0)", "MissionObjectiveEnable(3, 0, -1, true, false)", "GetPlayer(0)",
                              "MissionObjectiveEnable(4, 0, WP_BUGBEARS_GO, false, false)", "GetPlayer(0)",
                              "MissionObjectiveEnable(5, 0, WP_VILLAGE, false, false)"})
            expected.push_back(c);
        // Only with a stored resource does tag 51 also complete objective 5, then enable and
        // complete objective 133.
        if (stored)
            for (const char* c : {"MissionObjectiveMarkAsComplete(5, false)", "GetPlayer(0)",
                                  "MissionObjectiveEnable(133, 0, -1, false, false)",
                                  "MissionObjectiveMarkAsComplete(133, false)"})
                expected.push_back(c);
        // Both cases end the same way: objective 3 is selected, the mayor's state is set to 2, and
        // countdown timer 92 is registered.
        expected.push_back("MissionObjectiveSelect(3)");
        expected.push_back("UnitSetNPCDialogueState(" + Mayor(m) + ", 2)");
        expected.push_back("RegisterCountdownGameTimer(92, 5, -1)");
        EXPECT_EQ(m.TagCalls(51, talk), expected);
    }
}

TEST(VillageMayorTags, Tag106ShowsTheObjectivesAndCompletesTheCamp)
{
    // The first talk after the camp fell: stream 6, whose last line carries
    // tag 106.
    Mission m;
    m.Start();
    ClearVillage(m);
    BeatCamp(m);
    // The mark comes after BeatCamp, so only stream 6's tags are read.
    const std::size_t talk = m.Mark();
    EXPECT_EQ(TalkToMayor(m), 6);
    Calls expected = FacesBeforeTag(m);
    // Tag 106 enables objectives 3, 5 and 4, in that order, and completes only 4.
    for (const char* c : {"GetPlayer(0)", "MissionObjectiveEnable(3, 0, -1, false, false)", "GetPlayer(0)",
                          "MissionObjectiveEnable(5, 0, -1, false, false)", "GetPlayer(0)",
                          "MissionObjectiveEnable(4, 0, -1, false, false)", "MissionObjectiveMarkAsComplete(4, true)"})
        expected.push_back(c);
    EXPECT_EQ(m.TagCalls(106, talk), expected);
}

// The player talks to the mayor again while his hand-over stream still plays:
// the talk starts the other hand-over stream (the village is not free yet),
// whose lines report their tags too; the village is handed over once.
TEST(VillageMayorTags, ASecondHandOverWhileTheFirstPlaysGivesNothingMore)
{
    Mission m;
    m.Start();
    const std::size_t talk = StartHandOver(m, kStream2);
    // Advancing by 6 leaves stream 2 partway through, so the second talk makes two streams play at
    // once.
    m.b.Advance(6); // stream 2 is on its third line
    EXPECT_EQ(TalkToMayor(m), 3);
    // Stream 3 is shorter: its last line (tag 54) hands the village over
    // before stream 2 reaches its own (tag 53).
    const Calls first = m.TagCalls(54, talk);
    // The first hand-over tag reported changes the town grid owner exactly once.
    EXPECT_EQ(Count(first, "TownGridChangePlayerID(*"), 1u);
    const Calls second = m.TagCalls(53, talk);
    EXPECT_EQ(Count(second, "TownGridChangePlayerID(*"), 0u) << "the village is the player's already";
    // The second tag takes no further hundred once the village is the player's.
    EXPECT_EQ(Count(second, "ResourceAddSecondaryResource(*"), 0u);
    // Counting over every call since the talk shows the lore entry and timer 15 appear once each,
    // even though both streams reached their ends.
    EXPECT_EQ(Count(m.CallsFrom(talk), "AddLoreEntry(46, true)"), 1u);
    EXPECT_EQ(Count(m.CallsFrom(talk), "RegisterCountdownGameTimer(15, 7, -1)"), 1u);
}

// ---- The clerics ---------------------------------------------------------------

std::uint32_t ClericTalk(Mission& m, const char* cleric)
{
    // One cleric talk is one dialogue-with-NPC event for that cleric's id. It must face the
    // player, reset the dialogue state, play a monologue and re-register the talk.
    const Calls calls = m.FireCalls(BSE_DIALOGUE_WITH_NPC, m.Id(cleric));
    const std::string c = cleric;
    EXPECT_TRUE(InOrder(calls, {"UnitFaceNearestPlayerUnit(" + c + ", 0, true, false)",
                                "UnitSetNPCDialogueState(" + c + ", 0)", "DialogueCreateMonologueStream(*",
                                "DialogueStartDialogueStream(*", "RegisterDialogueWithNPC(" + c + ")"}));
    const std::vector<std::string> started = m.Started(calls);
    // Returns 0 when the talk did not start exactly one stream, or when that stream does not hold
    // exactly one line. A caller's comparison then fails showing 0.
    if (started.size() != 1)
        return 0;
    EXPECT_EQ(m.Speaker(started[0]), c);
    const Lines lines = m.StreamLines(started[0]);
    return lines.size() == 1 ? lines[0] : 0;
}

TEST(VillageClerics, FiveLinesInTurnSharedThenOneOfThemAtRandom)
{
    Mission m;
    // The host clock is set before Start. The test's closing comment ties the draws to it, so both
    // Missions below get the same sequence.
    m.b.SetSystemTimeMs(424242);
    m.Start();
    // The first five lines come in a fixed sequence, no matter which cleric is spoken to.
    const char* order[] = {"Cleric 0", "Cleric 1", "Cleric 1", "Cleric 0", "Cleric 1"};
    Lines first;
    for (const char* c : order)
        first.push_back(ClericTalk(m, c));
    // The shared lines run from 10050 to 10058 in steps of 2.
    EXPECT_EQ(first, (Lines{10050, 10052, 10054, 10056, 10058}));

    Lines later;
    for (int i = 0; i < 12; ++i) {
        // Odd i talks to Cleric 0 and even i to Cleric 1, so the twelve talks alternate, starting
        // with Cleric 1.
        const std::uint32_t line = ClericTalk(m, i % 2 ? "Cleric 0" : "Cleric 1");
        // Every later draw must be one of the five shared lines: an even value from 10050 to
        // 10058.
        EXPECT_TRUE(line >= 10050 && line <= 10058 && line % 2 == 0) << line;
        later.push_back(line);
    }

    // The draws follow the generator seeded from the host's clock: the same
    // clock gives the same lines.
    Mission again;
    again.b.SetSystemTimeMs(424242);
    again.Start();
    // The first five talks are replayed, so the generator is at the same point before the twelve
    // draws are compared.
    for (const char* c : order)
        ClericTalk(again, c);
    Lines repeated;
    for (int i = 0; i < 12; ++i)
        repeated.push_back(ClericTalk(again, i % 2 ? "Cleric 0" : "Cleric 1"));
    EXPECT_EQ(repeated, later);
}

} // namespace
