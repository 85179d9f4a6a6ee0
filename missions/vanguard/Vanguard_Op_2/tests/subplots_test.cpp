// Vanguard_Op_2's story through the replacement host, sub-plot by sub-plot,
// firing only what the mission armed: the start of play, the golem room,
// the crypt, the ancient spirit, the statue guards, the hard-only vampires,
// the wizard, the graveyard, the vale and forge, and the end.
#include "BlockLayout.h"
#include "VanguardOp2Test.h"

namespace vanguard2 {
namespace {

using vhost::Value;
using vtest::ContainsInOrder;
using vtest::CountMatching;

// ---- Start of play ------------------------------------------------------------

TEST(VanguardOp2StartOfPlay, ThePartyAndTheChosenChampionArriveAfterTheOpening)
{
    // Built as a plain vtest::Mission, not a V2, so the test can run the opening and the arrival
    // itself; the third argument is the champion type the host reports, and it comes back as the
    // type of the leader's UnitCreate after PlayerGetSelectedChampionType.
    vtest::Mission m(VANGUARD_OP_2_PLUGIN, vtest::kNormal, 139);
    // Setup must come before any timer runs, and timer 0 (the opening) must run before timer 3,
    // because the opening is what arms timer 3.
    m.Setup();
    m.RunTimer(0);
    // Timer 3 is the arrival: five party units at WP_UNIT_SPAWN, the chosen champion at
    // WP_LEADER_SPAWN, then timers 4, 72 and 73 armed at 5, 15 and 25 s, so the objectives come
    // before either hint.
    const Lines arrival = m.TimerCalls(3);
    // ElementsAreArray pins the whole sequence, so an extra call, a missing one or a swapped pair
    // fails; the `*` in each UnitCreate stands for the name the host gives the new unit.
    EXPECT_THAT(arrival, ::testing::ElementsAreArray(vtest::LinesLike({
                             "UnitCreate(144, 0, *, WP_UNIT_SPAWN, false, true)",
                             "UnitCreate(146, 0, *, WP_UNIT_SPAWN, false, true)",
                             "UnitCreate(142, 0, *, WP_UNIT_SPAWN, false, true)",
                             "UnitCreate(143, 0, *, WP_UNIT_SPAWN, false, true)",
                             "UnitCreate(143, 0, *, WP_UNIT_SPAWN, false, true)",
                             "AddLoreEntry(54, false)",
                             "GameCameraScrollToWayPoint(WP_LEADER_SPAWN, 0)",
                             "CinematicFadeInAfterCinematicWithoutWait(1, false)",
                             "SelectChampion(0)",
                             "PlayerGetSelectedChampionType(0)",
                             "UnitCreate(139, 0, *, WP_LEADER_SPAWN, false, true)",
                             "RegisterAllUnitsDeadAndNoResourcesForMore(0)",
                             "RegisterCountdownGameTimer(4, 5, -1)",
                             "RegisterCountdownGameTimer(72, 15, -1)",
                             "RegisterCountdownGameTimer(73, 25, -1)",
                         })));
    // Timer 4 sets up the objectives: 13 enabled for player 0 and selected, then 11, then 114,
    // which is the only one enabled with true as its fourth argument.
    EXPECT_THAT(m.TimerCalls(4), ::testing::ElementsAreArray(vtest::LinesLike({
                                     "GetPlayer(0)",
                                     "MissionObjectiveEnable(13, 0, -1, false, false)",
                                     "MissionObjectiveSelect(13)",
                                     "MissionObjectiveEnable(11, -1, -1, false, false)",
                                     "MissionObjectiveEnable(114, -1, -1, true, false)",
                                 })));
    // The two hint timers each give a single hint and arm nothing further.
    EXPECT_EQ(m.TimerCalls(72), Lines{"AddHint(93)"});
    EXPECT_EQ(m.TimerCalls(73), Lines{"AddHint(92)"});
    // Objective 11 once: the secondary resource goal enables nothing more.
    const Lines stored = m.FireAndCalls(BSE_TOTAL_SECONDARY_RESOURCE_STORED);
    // The list is exact, so completing 114 may give only its 500 experience; any second
    // MissionObjectiveEnable(11, ...) would show up here as a third call.
    EXPECT_EQ(stored, (Lines{"MissionObjectiveMarkAsComplete(114, true)", "PlayerGiveGlobalExperience(0, 500, false, -1, true)"}));
}

// One row per way the opening can go: `skipped` is the host's one answer to the skip query, and
// `present` and `absent` are call patterns that must or must not appear in the opening's calls.
struct SkipCase {
    const char* name;
    bool skipped;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// gtest prints a parameter with PrintTo when a case fails; printing only the name keeps the
// message short and matches the test name set at the instantiation.
void PrintTo(const SkipCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp2Opening : public ::testing::TestWithParam<SkipCase> {};

TEST_P(VanguardOp2Opening, TheIceWallShattersUnlessSkipped)
{
    const SkipCase& c = GetParam();
    // Built with false, unlike the plain V2 used elsewhere, so the test runs timer 0 itself; the
    // ShotWaits test also calls StartPlay by hand before going near a waypoint when built this
    // way.
    V2 m(vtest::kNormal, false);
    // A sequence of one answer, which fits the single CinematicIsCinematicBeingSkipped call
    // counted below.
    vhost::SetSkipSequence(m.b, {c.skipped});
    // The mark is taken just before timer 0, so CallsSince returns the opening's calls alone.
    const std::size_t mark = m.Mark();
    m.RunTimer(0);
    const Lines calls = m.CallsSince(mark);
    // Counting the query shows that the ice wall's branch and everything after it rest on one
    // answer, and that nothing asks a second time.
    EXPECT_EQ(CountMatching(calls, "CinematicIsCinematicBeingSkipped()"), 1u) << "the opening asks once";
    for (const std::string& line : c.present)
        EXPECT_THAT(calls, Contains(vtest::Line(line)));
    for (const std::string& line : c.absent)
        EXPECT_THAT(calls, Not(Contains(vtest::Line(line))));
    // The rest runs either way: the bat, looked up where it is made, the
    // party's walk and the way back to play; timer 3 comes next.
    EXPECT_THAT(calls, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "HideMinimap(0)",
                                        "GetMapWaypointID(\"WP_INTRO_BAT_1_SPAWN\")",
                                        "UnitCreateWithScale(37, 2, *, WP_INTRO_BAT_1_SPAWN, (1.25, 1.25, 1.25), *)",
                                        "CinematicEnd(1, false)",
                                        "SoundPlaySoundAtWaypoint(553, WP_BLOOD_QUEEN_TRIGGER, -1, 0, -1, false)",
                                        "CameraEnableDistanceFog(false)", "RegisterCountdownGameTimer(1, 1.1, -1)",
                                        "UnitHide(Unit#1, false, false)", "RegisterCountdownGameTimer(3, 0.01, -1)"}));
    // The opening ends with timer 3 at 0.01 s; the fade back into play belongs to that timer, so
    // none may appear here.
    EXPECT_THAT(calls, Not(Contains(vtest::Line("CinematicFadeInAfterCinematic(*)")))) << "timer 3 fades in";
}

// Played, the ice wall's meta object runs and effect 887 plays at the other champions' spawn;
// skipped, the wall is simply deleted and neither call may appear.
INSTANTIATE_TEST_SUITE_P(
    VanguardOp2, VanguardOp2Opening,
    ::testing::Values(SkipCase{"played", false,
                               {"ObjectActivateMetaObject(ICE_WALL, 15, 0, 5)",
                                "EffectPlayWayPoint(887, WP_OTHER_CHAMPIONS_SPAWN, 0, *)"},
                               {"ObjectDeleteObject(ICE_WALL)"}},
                      SkipCase{"skipped", true,
                               {"ObjectDeleteObject(ICE_WALL)"},
                               {"ObjectActivateMetaObject(*)", "EffectPlayWayPoint(887, *)"}}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// Each host code is checked for what it does on its first and its second report, and for the byte
// it leaves in the save block.
TEST(VanguardOp2StartOfPlay, TechniqueHintsAndHostReports)
{
    // A plain V2 is already past the opening, so the host events and the vale's waypoint can be
    // fired directly.
    V2 m;
    // Code 124 gives its hint and arms the technique reports once.
    EXPECT_EQ(m.FireAndCalls(BSE_HOST_EVENT_124),
              (Lines{"AddHint(22)", "RegisterTechniqueLearned(0, 162)", "RegisterTechniqueStarted(0, 162)"}));
    // The hint given, no technique used yet: the two bytes differ.
    EXPECT_EQ(m.SaveBlock()[Offset("techniqueHintGiven")], 1);
    // techniqueUsed stays 0 until a BSE_TECHNIQUE_STARTED report arrives; the second mission below
    // sets it, and timer 9 reads it.
    EXPECT_EQ(m.SaveBlock()[Offset("techniqueUsed")], 0);
    // A second code 124 makes no calls at all: neither the hint nor the two technique
    // registrations repeat.
    EXPECT_EQ(m.FireAndCalls(BSE_HOST_EVENT_124), Lines{});
    // Code 166 gives hint 117 and arms nothing, so it can be reported again without building up
    // state.
    EXPECT_EQ(m.FireAndCalls(BSE_HOST_EVENT_166), Lines{"AddHint(117)"});
    EXPECT_EQ(m.SaveBlock()[Offset("event145Seen")], 0);
    EXPECT_EQ(m.FireAndCalls(BSE_HOST_EVENT_145), Lines{});
    EXPECT_EQ(m.SaveBlock()[Offset("event145Seen")], 1) << "code 145 is only noted, in its byte";

    // The vale's hidden speaker, and timer 9's hints unless a technique was used.
    const Lines vale = m.Near("WP_VALE_INFO", 10);
    // On reaching the vale, timer 9 is armed at 30 s before the speaker is made, so its hints run
    // whether or not the dialogue has finished.
    EXPECT_THAT(vale, ContainsInOrder({"RegisterCountdownGameTimer(9, 30, -1)", "UnitCreate(147, 0, *, WP_VALE_INFO, false, true)",
                                       "UnitHide(*, true, false)", "DialogueCreateMonologueStream(true, *, true, true, false)",
                                       "RegisterDialogueLine(19)", "DialogueAddNodeToDialogueStream(*)",
                                       "DialogueStartDialogueStream(*)"}));
    // With no mark, Created searches the whole journal, which is enough here because only one
    // type-147 unit exists at this point.
    const std::uint32_t speaker = m.Created("UnitCreate(147, *)");
    // The speaker made is the one hidden, and speaks line 10100.
    const std::string s = m.b.NameOf(speaker);
    EXPECT_THAT(vale, ContainsInOrder({"UnitCreate(147, 0, " + s + ", WP_VALE_INFO, false, true)", "UnitHide(" + s + ", true, false)",
                                       "DialogueAddNodeToDialogueStream(*, {10100, " + s + ", 152, *, -1, 19, [-1, -1, -1, -1, -1, -1, -1, 871]})"}));
    // Mark 0 looks for the tag-19 report over the whole run; the index it returns is handed to
    // CallsOf to read what that report did.
    const std::size_t tag = m.AwaitTag(19, 0);
    // Once its line is done the hidden speaker is deleted, so no stray hidden unit stays in the
    // vale.
    EXPECT_EQ(m.CallsOf(tag), Lines{"UnitDelete(" + m.b.NameOf(speaker) + ")"});
    // Hint 19 comes from timer 9, which then arms timer 10 at 7 s for hint 20.
    EXPECT_EQ(m.TimerCalls(9), (Lines{"AddHint(19)", "RegisterCountdownGameTimer(10, 7, -1)"}));
    EXPECT_EQ(m.TimerCalls(10), Lines{"AddHint(20)"});

    // A fresh mission, so the first mission's hints and bytes cannot affect this one.
    V2 used;
    used.Fire(BSE_HOST_EVENT_124);
    // The technique report follows code 124, since 124 is what arms RegisterTechniqueStarted(0,
    // 162); its arguments match that registration.
    used.Fire(BSE_TECHNIQUE_STARTED, 0, 162);
    used.Near("WP_VALE_INFO", 10);
    // With the technique used first, timer 9 neither gives hint 19 nor arms timer 10.
    EXPECT_EQ(used.TimerCalls(9), Lines{}) << "no hint and nothing armed after the technique";
}

// ---- Golem room -----------------------------------------------------------------

class VanguardOp2GolemRoom : public ::testing::Test {
protected:
    // A fresh mission per test; SetUp has already taken each test into the room.
    V2 m;
    // The golem is the map unit the host names Unit#1, the name every expected call in the room
    // uses.
    std::uint32_t golem = 0;
    Lines entered; // the calls of the player's arrival in the room

    // Every test starts with the room entered, so the four eyes are watched and timer 76 is armed.
    void SetUp() override
    {
        golem = m.IdOf("Unit#1");
        entered = m.Near("WP_GOLEM_FACING", 10);
    }
    // Radius 2 matches the RegisterPlayerNearWaypoint calls the room makes for each eye, so the
    // report matches what was armed.
    Lines Eye(int n) { return m.Near("WP_EYE_" + std::to_string(n), 2); }
};

// The room: its lore 4 s later, objective 14 and the four eyes watched.
TEST_F(VanguardOp2GolemRoom, EnteringGivesObjective14AndWatchesTheFourEyes)
{
    // Objective 11 too, as the first of its givers (timer 4 has not run yet).
    EXPECT_EQ(entered, (Lines{"RegisterCountdownGameTimer(76, 4, -1)", "MissionObjectiveEnable(11, -1, -1, false, false)",
                              "GetPlayer(0)",
                              "MissionObjectiveEnable(14, 0, -1, true, false)",
                              "RegisterPlayerNearWaypoint(0, WP_EYE_1, 2)", "RegisterPlayerNearWaypoint(0, WP_EYE_2, 2)",
                              "RegisterPlayerNearWaypoint(0, WP_EYE_3, 2)", "RegisterPlayerNearWaypoint(0, WP_EYE_4, 2)"}));
}

// The golem wakes only once all four pads are down, and only on the first time that happens.
TEST_F(VanguardOp2GolemRoom, AllFourPadsDownWakeTheGolemOnce)
{
    for (int n = 1; n <= 3; ++n)
        EXPECT_THAT(Eye(n), Not(Contains(vtest::Line("UnitPlayAnimationOnce(Unit#1, 84, -1)"))));
    // The fourth pad is the first to find every pad in animation state 0; before waking the golem
    // it checks pads 1 to 4 in turn.
    const Lines fourth = Eye(4);
    EXPECT_THAT(fourth, ContainsInOrder({"ObjectPlayAnimation(GOLEM_PAD_4, 0, -1, false)",
                                         "RegisterCountdownGameTimer(8, 5, -1)",
                                         "ObjectIsObjectInAnimationState(GOLEM_PAD_1, 0)",
                                         "ObjectIsObjectInAnimationState(GOLEM_PAD_4, 0)",
                                         "UnitSetNonInteractable(Unit#1, false)", "UnitPlayAnimationOnce(Unit#1, 84, -1)",
                                         "RegisterAnimationComplete(Unit#1, -1)",
                                         "PlayerGiveGlobalExperience(0, 500, false, -1, true)",
                                         "MusicSetThemeVolume(1, 0.1)", "MusicSetThemeVolume(2, 0.1)",
                                         "SoundPlaySound(2092, -1, 0, -1, false)",
                                         "RegisterCountdownGameTimer(108, 8, -1)", "EffectPlayAtUnitPosition(1180, Unit#1, *)",
                                         "MissionObjectiveMarkAsComplete(14, true)"}));
    // The pads spring back and are stepped on again: no second awakening.
    m.RunTimer(8);
    // Timer 8 is the fourth pad's spring-back timer; even with the pad down again, the golem,
    // already awake, does not play its animation a second time.
    EXPECT_THAT(Eye(4), Not(Contains(vtest::Line("UnitPlayAnimationOnce(Unit#1, 84, -1)"))));
    // Timer 108, armed 8 s after the waking, brings both music themes back from 0.1 to full
    // volume.
    EXPECT_EQ(m.TimerCalls(108), (Lines{"MusicSetThemeVolume(1, 1)", "MusicSetThemeVolume(2, 1)"}));
}

// Pad n arms timer n + 4 for 5 s: pad 1 timer 5, pad 2 timer 6, and so on.
TEST_F(VanguardOp2GolemRoom, APadHeldLongerThanFiveSecondsSpringsBack)
{
    // Pad 1 goes down at time 0, so its timer 5 is due at 5 s.
    Eye(1);
    // The host clock moves 3 s, so pads 2 and 3 go down at 3 s and their timers are due at 8 s,
    // after pad 1 has already sprung back.
    m.b.Advance(3.0);
    Eye(2);
    Eye(3);
    // Pad 1 has been down for 5 s: it springs back, pads 2 and 3 stay down.
    EXPECT_EQ(m.TimerCalls(5), (Lines{"UnitIsUnitAlive(Unit#1)", "UnitIsUnitOnTeam(Unit#1, 0)",
                                      "ObjectPlayAnimation(GOLEM_PAD_1, 19, -1, false)",
                                      "RegisterPlayerNearWaypoint(0, WP_EYE_1, 2)"}));
    // Pad 2's timer is still armed: when pad 1 sprang back, only its own timer was spent.
    EXPECT_TRUE(m.TimerArmed(6));
    // Pads 2, 3 and 4 are down but pad 1 is up again, so the check of all four fails.
    EXPECT_THAT(Eye(4), Not(Contains(vtest::Line("UnitPlayAnimationOnce(Unit#1, 84, -1)"))))
        << "pad 1 is up again";
    // Pad 1 pressed again while the other three are still within their 5 s: all four are down and
    // the golem wakes.
    EXPECT_THAT(Eye(1), Contains(vtest::Line("UnitPlayAnimationOnce(Unit#1, 84, -1)")))
        << "all four down again within 5 s";
}

TEST_F(VanguardOp2GolemRoom, TheGolemWalksBowsAndJoinsThePlayerAndThePadsStayDown)
{
    for (int n = 1; n <= 4; ++n)
        Eye(n);
    // Timer 76, armed on entry at 4 s, gives lore entry 5 and nothing more.
    EXPECT_EQ(m.TimerCalls(76), Lines{"AddLoreEntry(5, true)"});
    // The waking animation was registered with tag -1 (kNone); its completion walks the golem back
    // to WP_GOLEM_FACING and arms timer 81 at 3 s with the golem as the user value, and the type
    // rule's UnitGetType comes last.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, golem, kNone),
              (Lines{"UnitMoveWaypoint(Unit#1, WP_GOLEM_FACING, true, false, false, true)",
                     "RegisterCountdownGameTimer(81, 3, Unit#1)", "UnitGetType(Unit#1)"}));
    // Timer 81 only hands on to timer 75 after 1 s, carrying the golem.
    EXPECT_EQ(m.TimerCalls(81), Lines{"RegisterCountdownGameTimer(75, 1, Unit#1)"});
    // Timer 75 plays the bow (animation 30) and registers its completion under tag 30, which the
    // next report uses.
    EXPECT_EQ(m.TimerCalls(75), (Lines{"UnitPlayAnimationOnce(Unit#1, 30, 2)", "RegisterAnimationComplete(Unit#1, 30)"}));
    // The bow's completion under tag 30 moves the golem to player 0 and gives hint 33; this is the
    // step that ends the pad logic.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, golem, 30),
              (Lines{"UnitChangePlayer(Unit#1, 0)", "AddHint(33)", "UnitGetType(Unit#1)"}));
    // On the player's team now: a pad stepped on again no longer springs
    // back, nor is its eye armed again.
    m.b.AnswerFor("UnitIsUnitOnTeam", {Value::U(golem), Value::U(0)}, Value::B(true));
    // Pad 2 is stepped on again now that the host reports the golem on team 0.
    Eye(2);
    // Timer 6 checks that the golem is alive and on team 0, then stops: no spring-back animation
    // and no re-registration of the eye.
    EXPECT_EQ(m.TimerCalls(6), (Lines{"UnitIsUnitAlive(Unit#1)", "UnitIsUnitOnTeam(Unit#1, 0)"}));
    // The eye's near-waypoint report is not armed again, so pad 2 stays down for good.
    EXPECT_FALSE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_EYE_2")));
}

// A unit reported at the golem's place (a report the mission never asks
// for) bows there 2 s later; at another place nothing happens.
TEST_F(VanguardOp2GolemRoom, AUnitReportedAtTheGolemsPlaceBowsThere)
{
    // At any other waypoint the report makes no calls.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_UNIT_NEAR_WAYPOINT, golem, m.Id("WP_VALE_INFO")), Lines{});
    // At its own place the golem bows after 2 s, by arming timer 75 directly, rather than through
    // timer 81 and the 1 s hand-off used after its walk.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_UNIT_NEAR_WAYPOINT, golem, m.Id("WP_GOLEM_FACING")),
              Lines{"RegisterCountdownGameTimer(75, 2, Unit#1)"});
    // The same timer 75 as after the walk: the bow and its tag-30 registration.
    EXPECT_EQ(m.TimerCalls(75), (Lines{"UnitPlayAnimationOnce(Unit#1, 30, 2)", "RegisterAnimationComplete(Unit#1, 30)"}));
}

// The guide moves on only from its two stops: reported at the gate it arms
// timer 48, at the archers' smash the column scene plays; reported anywhere
// else, or another unit reported at those stops, nothing happens. (The
// mission never asks for these reports; the guide is a unit of the map here.)
TEST(VanguardOp2GuideWalk, OnlyTheGuideAtOneOfItsTwoStopsMovesOn)
{
    // One row per unit and waypoint, with the calls the report must make; {"*"} marks the one row
    // checked by a single call rather than the whole list.
    struct Row {
        bool guide;
        const char* waypoint;
        std::vector<std::string> calls; // {"*"}: the column scene, call by call elsewhere
    };
    // The guide at each of its two stops, the guide anywhere else, and another unit at each stop.
    const Row rows[] = {
        {true, "WP_END_MISSION_GATE", {"RegisterCountdownGameTimer(48, 2, -1)"}},
        {true, "WP_SKELETON_ARCHER_SMASH", {"*"}},
        {true, "WP_VALE_INFO", {}},
        {false, "WP_END_MISSION_GATE", {}},
        {false, "WP_SKELETON_ARCHER_SMASH", {}},
    };
    // A fresh mission per row, so one row's timer or scene cannot leak into the next.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.guide ? "the guide at " : "another unit at ") + r.waypoint);
        V2 m;
        // Any unit the map names will do as the guide, since the guide is read from the save block
        // and not from the unit itself.
        const std::uint32_t guide = m.Id("A_PLAYER_3_UNIT");
        // The guide word is set in the save block and loaded back, so the mission takes this unit
        // as its guide without the graveyard having been played.
        Bytes block = m.SaveBlock();
        SetWordAt(block, Offset("guide"), guide);
        ASSERT_TRUE(m.LoadBlock(block));
        // The other unit is the golem (Unit#1), which the mission never uses as a guide.
        const Lines calls =
            m.CallEventOutsideHost(BSE_UNIT_NEAR_WAYPOINT, r.guide ? guide : m.IdOf("Unit#1"), m.Id(r.waypoint));
        // The column scene makes many calls, which the graveyard tests check; here the sign of it
        // is its RegisterUnitKilled.
        if (r.calls == std::vector<std::string>{"*"}) {
            EXPECT_THAT(calls, vtest::HasLine("RegisterUnitKilled(*)")) << "the column scene";
        } else {
            EXPECT_EQ(calls, r.calls);
        }
    }
}

// A dead golem wakes no more: its pads stay down and their eyes unwatched.
TEST_F(VanguardOp2GolemRoom, ADeadGolemsPadsStayDown)
{
    // The host reports the golem dead before any pad is pressed.
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(golem)}, Value::B(false));
    // Pad 3's timer 7 asks only whether the golem is alive; once the answer is no it neither
    // springs the pad back nor re-arms its eye.
    Eye(3);
    EXPECT_EQ(m.TimerCalls(7), Lines{"UnitIsUnitAlive(Unit#1)"});
    // With the eye not re-armed, the pad stays down and cannot be used again.
    EXPECT_FALSE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_EYE_3")));
}

// A map where the first eye and the horned devil's lore entry are one place:
// a player there is taken by the lore entry's row, which comes first and
// does nothing; the eye's pad stays up.
TEST(VanguardOp2GolemRoomMap, TheLoreEntryRowComesBeforeTheEyes)
{
    // A plain vtest::Mission, so the waypoint answer can be set before Setup looks the names up.
    vtest::Mission m(VANGUARD_OP_2_PLUGIN);
    const std::uint32_t shared = m.Id("WP_HORNED_DEVIL_LORE_ENTRY");
    // Looking up WP_EYE_1 now returns the lore entry's id, so the first eye and the lore entry
    // share one place.
    m.b.AnswerFor("GetMapWaypointID", {m.b.S("WP_EYE_1")}, Value::U(shared));
    // Setup, the opening and the arrival run by hand, then the room is entered so the eyes are
    // armed on the ids just answered.
    m.Setup();
    m.RunTimer(0);
    m.RunTimer(3);
    m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_GOLEM_FACING"), 10);
    // The room armed its first eye on the shared id, which shows the answer above was used.
    ASSERT_TRUE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, shared)) << "the eye is armed on the shared place";
    // The lore entry's row matches first and makes no calls, so pad 1 does not go down.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, shared, 2), Lines{});
    // The other eyes still act.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_EYE_2"), 2),
                Contains(vtest::Line("ObjectPlayAnimation(GOLEM_PAD_2, 0, -1, false)")));
}

// ---- Crypt ------------------------------------------------------------------------

TEST(VanguardOp2Crypt, TheSecondWaypointFirstTopplesThePillarOnce)
{
    // The second waypoint reached first (radius 6) topples the pillar and closes roadblock 3 at
    // once.
    V2 m;
    EXPECT_EQ(m.Near("WP_MUMMY_ENCOUNTER2", 6),
              (Lines{"ObjectPlayAnimation(DESTRUCTABLE_PILLAR_1, 0, -1, false)", "SetRoadblockPassability(3, false)"}));
    // The first waypoint afterwards arms the crypt's six timers (0.67 s to 2.5 s) and closes
    // roadblock 3 again, but does not replay the pillar animation.
    EXPECT_EQ(m.Near("WP_MUMMY_ENCOUNTER", 4),
              (Lines{"RegisterCountdownGameTimer(12, 0.67, -1)", "RegisterCountdownGameTimer(13, 2, -1)",
                     "RegisterCountdownGameTimer(14, 0.67, -1)", "RegisterCountdownGameTimer(15, 2.5, -1)",
                     "RegisterCountdownGameTimer(16, 1.81, -1)", "RegisterCountdownGameTimer(11, 2, -1)",
                     "SetRoadblockPassability(3, false)"}))
        << "the crypt timers start, the pillar stays where it fell";
}

TEST(VanguardOp2Crypt, TheMummyAndTwoVampiresRiseAndTurnOnThePlayer)
{
    // On hard, so the crypt's vampire timer makes its unit.
    V2 m(vtest::kHard);
    m.Near("WP_MUMMY_ENCOUNTER", 4);
    // The mark comes before timer 12 runs, so Created and AwaitReport only look at what the crypt
    // does from here on.
    const std::size_t mark = m.Mark();
    // Timer 12 makes the crypt's vampire of type 102 with its override parameters and an
    // animation-complete registration.
    const Lines first = m.TimerCalls(12);
    // Timer 14 falls due with it: the first shake.
    EXPECT_EQ(m.CallsOf(m.AwaitReport(vtest::TimerReportLine(14), mark)), Lines{"GameCameraJitterFull(0.5, 1)"});
    // Exactly three calls: creation, parameters, registration, with no drop set on this vampire.
    EXPECT_THAT(first, ::testing::ElementsAreArray(vtest::LinesLike(
                           {"UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_MUMMY_VAMPIRES_SPAWN_01, 22, (1.5, 1.5, 1.5), false, true)",
                            "UnitSetOverrideParameters(*, 352)", "RegisterAnimationComplete(*, *)"})));
    // Created with the mark finds the vampire timer 12 just made.
    const std::uint32_t vampire = m.Created("UnitCreateWithStateAnimStateAndScale(*)", mark);
    const std::string v = m.b.NameOf(vampire);
    // The registration uses the vampire as its own tag; this is how a vampire's animation report
    // is told apart from the others.
    EXPECT_EQ(first.back(), "RegisterAnimationComplete(" + v + ", " + v + ")");
    // Fired with the vampire as its tag, the report asks the unit's type first, then moves the
    // vampire to player 3 and sends it at player 0.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, vampire, vampire),
              (Lines{"UnitGetType(" + v + ")", "UnitChangePlayer(" + v + ", 3)", "UnitAttackPlayerUnit(" + v + ", 0, false)"}));

    // The third shake (1.81 s) comes before the mummy rises, the second after.
    EXPECT_EQ(m.TimerCalls(16), Lines{"GameCameraJitterFull(1.5, 1)"});
    // Timer 11, due at 2 s, raises the mummy: it is made interactable, plays animation 84, is made
    // non-interactable again, registers its completion and opens the sarcophagus.
    EXPECT_EQ(m.TimerCalls(11), (Lines{"UnitSetNonInteractable(MUMMY_1, false)", "UnitPlayAnimation(MUMMY_1, 84, -1, false)",
                                       "UnitSetNonInteractable(MUMMY_1, true)", "RegisterAnimationComplete(MUMMY_1, -1)",
                                       "ObjectPlayAnimation(SARCOPHAGUS_1, 0, -1, false)"}));
    // Timer 15 at 2.5 s is the second shake, after the mummy has risen; the third (timer 16) ran
    // first, at 1.81 s.
    EXPECT_EQ(m.TimerCalls(15), Lines{"GameCameraJitterFull(0.8, 1)"});
    // The mummy's animation completes under tag -1: it goes over to player 7, becomes interactable
    // and attacks; the type rule's UnitGetType comes last.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.Id("MUMMY_1"), kNone),
              (Lines{"UnitChangePlayer(MUMMY_1, 7)", "UnitSetNonInteractable(MUMMY_1, false)",
                     "UnitAttackPlayerUnit(MUMMY_1, 0, false)", "UnitGetType(MUMMY_1)"}));
}

// ---- Ancient spirit ---------------------------------------------------------------

class VanguardOp2Spirit : public ::testing::Test {
protected:
    // A fresh mission per test; SetUp has already passed both rings at the ancient spirit.
    V2 m;
    std::uint32_t spirit = 0;
    // The three revenants in the order they were created, which is the order the rite raises them.
    std::uint32_t revenants[3] = {0, 0, 0};

    // Both rings are reached in SetUp, so every test begins with the revenants and the spirit in
    // place.
    void SetUp() override
    {
        const std::size_t mark = m.Mark();
        // The outer ring (radius 24) creates the three revenants.
        m.Near("WP_ANCIENT_SPIRIT", 24);
        // Only the UnitCreateWithScale calls are kept; exactly three are expected, and any other
        // count stops the fixture.
        const Lines made = vtest::Matching(m.CallsSince(mark), "UnitCreateWithScale(*)");
        ASSERT_EQ(made.size(), 3u);
        // Argument 2 of each creation is the new unit's name, which IdOf turns back into its id.
        for (int i = 0; i < 3; ++i)
            revenants[i] = m.IdOf(vtest::ArgOf(made[i], 2));
        // The inner ring (radius 9) makes the spirit; pattern 94 tells it apart from the revenants
        // created since the same mark.
        m.Near("WP_ANCIENT_SPIRIT", 9);
        spirit = m.Created("UnitCreateWithScale(94, *)", mark);
    }

    // Both talks: the greeting (tag 18) and the rite asked for (tag 16).
    void AskForTheRite()
    {
        // Tags 18 and 16 are awaited from the same mark, since each talk comes from the spirit
        // being reported again.
        const std::size_t mark = m.Mark();
        m.Fire(BSE_DIALOGUE_WITH_NPC, spirit);
        m.AwaitTag(18, mark);
        m.Fire(BSE_DIALOGUE_WITH_NPC, spirit);
        m.AwaitTag(16, mark);
    }
};

TEST_F(VanguardOp2Spirit, TheRingsCreateTheRevenantsAndTheSpirit)
{
    // Only the prefix is checked; the number the host adds depends on how many units exist before.
    EXPECT_EQ(m.b.NameOf(revenants[0]).substr(0, 5), "Unit#");
    // Timer 90 is armed by the rings, before any talk.
    EXPECT_TRUE(m.TimerArmed(90));
    const std::string s = m.b.NameOf(spirit);
    // Timer 90 turns the spirit to the nearest player unit and re-arms itself every 10 s, so it
    // keeps running for as long as the mission lasts.
    EXPECT_EQ(m.TimerCalls(90), (Lines{"UnitFaceNearestPlayerUnit(" + s + ", 0, true, false)",
                                       "RegisterCountdownGameTimer(90, 10, -1)"}));
}

TEST_F(VanguardOp2Spirit, TheRiteRaisesTheRevenantsOneByOneAndTheItemGoesBack)
{
    AskForTheRite();
    // The rite asked for is what arms timer 21, and timer 21 comes before the first timer 20.
    EXPECT_TRUE(m.TimerArmed(21));
    m.RunTimer(21);
    // The first timer 20 lights brazier 4, locks the music, raises revenant 0 with animation 75
    // and re-arms itself at 5 s.
    const Lines step2 = m.TimerCalls(20);
    EXPECT_THAT(step2, ContainsInOrder({"ObjectPlayAnimation(Brazier 4, 1, -1, false)", "MusicLockTheme()",
                                        "UnitPlayAnimationOnce(" + m.b.NameOf(revenants[0]) + ", 75, -1)",
                                        "RegisterCountdownGameTimer(20, 5, -1)"}));
    // The second timer 20 raises revenant 1, with animation 7 rather than 75, and re-arms again.
    EXPECT_THAT(m.TimerCalls(20), ContainsInOrder({"UnitPlayAnimationOnce(" + m.b.NameOf(revenants[1]) + ", 7, -1)",
                                                   "RegisterCountdownGameTimer(20, 5, -1)"}));
    // The third timer 20 is exact: revenant 2 rises, its completion is registered, the music
    // unlocks, and nothing re-arms timer 20, so the chain stops at three.
    EXPECT_THAT(m.TimerCalls(20), ::testing::ElementsAreArray(vtest::LinesLike(
                                      {"UnitPlayAnimationOnce(" + m.b.NameOf(revenants[2]) + ", 75, -1)",
                                       "RegisterAnimationComplete(" + m.b.NameOf(revenants[2]) + ", -1)",
                                       "MusicUnlockTheme()"})));
    // A risen revenant fights the spirit; the unit-type rule runs too, on the
    // registration's tag (-1).
    const std::string r0 = m.b.NameOf(revenants[0]);
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, revenants[0], kNone),
              (Lines{"UnitSetNonInteractable(" + r0 + ", false)", "UnitChangePlayer(" + r0 + ", 1)",
                     "UnitAttackUnit(" + r0 + ", " + m.b.NameOf(spirit) + ", false)", "UnitGetType(" + r0 + ")",
                     "UnitChangePlayer(-1, 3)", "UnitAttackPlayerUnit(-1, 0, false)"}));
    // Revenant 0 is slain first; the rest are slain further on, after the block is read.
    m.Fire(BSE_UNIT_KILLED, revenants[0]);
    // One slain after the rite's four steps; its loop sound kept in its own word.
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, Offset("revenantsSlain")), 1u);
    EXPECT_EQ(WordAt(block, Offset("spiritRiteStep")), 4u);
    // The rite's sound handle is the one SoundPlaySoundAtWaypoint(549, ...) returned; ResultOf
    // gives that handle's name.
    EXPECT_EQ(m.b.NameOf(WordAt(block, Offset("riteSound"))),
              m.ResultOf("SoundPlaySoundAtWaypoint(549, WP_ANCIENT_SPIRIT, *"));
    m.Fire(BSE_UNIT_KILLED, revenants[1]);
    // The third death counts to three: item 8 goes to the player, talk with the spirit and loss of
    // the item are armed, brazier 6 goes out and the screen fades.
    const Lines third = m.FireAndCalls(BSE_UNIT_KILLED, revenants[2]);
    EXPECT_THAT(third, ContainsInOrder({"PlayerGiveMissionItem(0, 8, true)", "RegisterDialogueWithNPC(*)",
                                        "RegisterPlayerLostPickupItem(0, 8, -1)",
                                        "ObjectPlayAnimation(Brazier 6, 24, -1, false)", "FadeScreen(0, 0, 0, 0, 3)"}));
    // The player holds item 8, so the next talk takes the branch that returns the item.
    m.b.AnswerFor("PlayerHasPickupItem", {Value::U(0), Value::U(8)}, Value::B(true));
    const std::size_t mark = m.Mark();
    // Returning the item completes objective 18 before removing the item from the player.
    EXPECT_THAT(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, spirit),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(18, true)", "PlayerRemoveMissionItem(0, 8)"}));
    // The loss report was armed by the third death; with tag 17 it leads on to timers 22 and 23.
    m.Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 8);
    m.AwaitTag(17, mark);
    m.RunTimer(22);
    m.RunTimer(23);
    // After timers 22 and 23 the spirit's animation report deletes the spirit first of all.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, spirit, kNone).front(), "UnitDelete(" + m.b.NameOf(spirit) + ")");
    // Its death now changes nothing (the item has left the player).
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, spirit), Lines{});
}

TEST_F(VanguardOp2Spirit, ASpiritSlainBeforeTheItemComesBackFailsTheQuestAndNoItemComes)
{
    // Timer 21 is run so the rite is under way, but no revenant has died yet.
    AskForTheRite();
    m.RunTimer(21);
    // The spirit's death during the rite fails objective 18 and fades the screen.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, spirit),
                ContainsInOrder({"MissionObjectiveMarkAsFailed(18, true)", "FadeScreen(0, 0, 0, 0, 3)"}));
    m.Fire(BSE_UNIT_KILLED, revenants[0]);
    m.Fire(BSE_UNIT_KILLED, revenants[1]);
    // With the quest failed, the third revenant's death no longer gives item 8.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, revenants[2]), Not(Contains(vtest::Line("PlayerGiveMissionItem(*)"))));
}

// The massacre's report (the mission arms its first one nowhere): at step 0
// it watches the three revenants' deaths and arms itself again; the next
// one arms the rite's timer 20.
TEST_F(VanguardOp2Spirit, TheMassacreWatchesTheRevenantsOnceThenStepsTheRite)
{
    // The report is fired from outside the host, since the mission never arms it.
    const std::uint32_t massacre = m.Id("WP_ELVEN_MASSACRE");
    // At step 0 it registers each revenant's death in creation order, then re-arms itself with the
    // same radius of 10.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, massacre, 10),
              (Lines{"RegisterUnitKilled(" + m.b.NameOf(revenants[0]) + ")",
                     "RegisterUnitKilled(" + m.b.NameOf(revenants[1]) + ")",
                     "RegisterUnitKilled(" + m.b.NameOf(revenants[2]) + ")",
                     "RegisterPlayerNearWaypoint(0, WP_ELVEN_MASSACRE, 10)"}));
    // The step word goes from 0 to 1.
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("spiritRiteStep")), 1u);
    // At step 1 the report arms timer 20 at 3 s and does not re-arm itself.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, massacre, 10), Lines{"RegisterCountdownGameTimer(20, 3, -1)"});
    // The step word is 2, so a third report at this waypoint would take neither branch shown here.
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("spiritRiteStep")), 2u);
}

// ---- Statue guards ------------------------------------------------------------------

TEST(VanguardOp2StatueGuards, AGuardReturnsFiveTimesAtMostWhileItsStatueStands)
{
    // Radius 5 at the guards' waypoint arms timer 44 at 2 s and does nothing else at once.
    V2 m;
    EXPECT_EQ(m.Near("WP_LORE_GUARDS_SPAWN_2", 5), Lines{"RegisterCountdownGameTimer(44, 2, -1)"});
    // Timer 44 stirs the first two statues and arms timer 45 at 2 s.
    EXPECT_EQ(m.TimerCalls(44), (Lines{"ObjectPlayAnimation(VORM_STATUE_1, 0, -1, false)",
                                       "ObjectPlayAnimation(VORM_STATUE_2, 0, -1, false)",
                                       "RegisterCountdownGameTimer(45, 2, -1)"}));
    std::size_t mark = m.Mark();
    // Timer 45 makes both guards, of type 30 and player 7, each guarding WP_LORE_GUARDS_SPAWN_2.
    const Lines guards = m.TimerCalls(45);
    // The first guard gets override parameters 5 and 68 and the object drop 93, before the second
    // guard is made.
    EXPECT_THAT(guards, ContainsInOrder({"UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_1, false, true)",
                                         "UnitGuardWaypoint(*, WP_LORE_GUARDS_SPAWN_2, true, false)",
                                         "RegisterUnitKilled(*)", "UnitSetOverrideParameters(*, 5)",
                                         "UnitSetOverrideParameters(*, 68)", "UnitSetObjectDrop(*, 93)",
                                         "UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_2, false, true)"}));
    // Only one of the two guards carries a drop.
    EXPECT_EQ(CountMatching(guards, "UnitSetObjectDrop(*)"), 1u);
    // Both guards' ids come from their spawn points; the first is replaced by each new guard made
    // in the loop.
    std::uint32_t guard = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_1, *)", mark);
    const std::uint32_t other = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_2, *)", mark);

    // Six deaths of the first guard: five returns and one refused.
    for (int respawn = 1; respawn <= 6; ++respawn) {
        mark = m.Mark();
        // Each death arms timer 46 at 3 s with user value 5, the first statue's guard; the second
        // statue's guard uses 6.
        EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, guard), Lines{"RegisterCountdownGameTimer(46, 3, 5)"});
        const Lines stir = m.TimerCalls(46);
        // The first five deaths each stir statue 1 and arm timer 86 at 2 s; the sixth runs timer
        // 46 but makes no calls.
        if (respawn <= 5) {
            EXPECT_EQ(stir, (Lines{"ObjectPlayAnimation(VORM_STATUE_1, 0, -1, false)", "RegisterCountdownGameTimer(86, 2, -1)"}))
                << "respawn " << respawn;
            // Timer 86 brings the guard back without the drop 93 that its first creation had.
            const Lines back = m.TimerCalls(86);
            EXPECT_THAT(back, Not(Contains(vtest::Line("UnitSetObjectDrop(*)")))) << "the drop comes once";
            // The mark is renewed at each pass, so Created finds the guard just made and not an
            // earlier one.
            guard = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_1, *)", mark);
        } else {
            EXPECT_EQ(stir, Lines{}) << "no sixth return";
        }
    }

    // The second statue falls: its guard's death still counts, nothing returns.
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("VORM_STATUE_2"));
    // Its byte alone of the four statues' is set.
    for (const char* statue : {"statue1Broken", "statue2Broken", "statue3Broken", "statue4Broken"})
        EXPECT_EQ(m.SaveBlock()[Offset(statue)], std::string(statue) == "statue2Broken" ? 1 : 0) << statue;
    // The second statue's guard still arms timer 46 (user value 6) when it dies.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, other), Lines{"RegisterCountdownGameTimer(46, 3, 6)"});
    // With statue 2 broken, timer 46 makes no calls: no stir and no return.
    EXPECT_EQ(m.TimerCalls(46), Lines{});
    // Guards slain: six of the first, one of the second.
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("guardsSlain")), 7u);
}

TEST(VanguardOp2StatueGuards, TheDrumWakesTheLastTwoStatuesWhoseGuardsCountOnTheStir)
{
    // On easy, which decides the override parameters checked below.
    V2 m(vtest::kEasy);
    std::uint32_t keeper = 0, guardian = 0;
    // ToGuardian runs the graveyard up to the guardian and fills in both ids.
    m.ToGuardian(keeper, guardian);
    // Action 47 on the drum of war is what makes the last two statues attackable.
    const Lines drum = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("DRUM_OF_WAR"), 47);
    const std::string g = m.b.NameOf(guardian);
    EXPECT_THAT(drum, ContainsInOrder({"UnitChangePlayer(" + g + ", 1)", "SoundPlaySound(2522, -1, 0, -1, false)",
                                       "SoundPlaySound(2461, 1, 0, -1, false)", "SoundPlaySound(1259, -1, 0, -1, false)",
                                       "UnitSetNPCDialogueState(" + g + ", -1)",
                                       "ObjectSetContextTargetable(DRUM_OF_WAR, false)", "MissionObjectiveRemove(145)",
                                       "MissionObjectiveSetActive(145, false)",
                                       "DialogueAddNodeToDialogueStream(*, {10115, " + g + ", *})",
                                       "ObjectSetIsAttackable(VORM_STATUE_3, true)", "RegisterObjectDestroyed(VORM_STATUE_3)",
                                       "ObjectSetIsAttackable(VORM_STATUE_4, true)", "RegisterObjectDestroyed(VORM_STATUE_4)",
                                       "ObjectPlayAnimation(VORM_STATUE_3, 0, -1, false)",
                                       "ObjectPlayAnimation(VORM_STATUE_4, 0, -1, false)",
                                       "RegisterCountdownGameTimer(84, 2, -1)", "PlayerRemoveMissionItem(0, 132)"}));
    std::size_t mark = m.Mark();
    // Timer 84 makes guards 3 and 4 at their own spawn points, both guarding
    // WP_SPIRIT_GUARDIAN_SPAWN.
    const Lines guards = m.TimerCalls(84);
    // Easy: guard 3 gets 69, guard 4 on its first creation 42.
    EXPECT_THAT(guards, ContainsInOrder({"UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_3, false, true)",
                                         "UnitGuardWaypoint(*, WP_SPIRIT_GUARDIAN_SPAWN, true, false)",
                                         "UnitSetOverrideParameters(*, 69)",
                                         "UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_4, false, true)",
                                         "UnitSetOverrideParameters(*, 42)"}));
    // Guard 4's id is renewed at every return in the loop below.
    std::uint32_t guard4 = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_4, *)", mark);
    // Guard 3 falls: its statue stirs 1 s later (user value 7) and he is back.
    const std::uint32_t guard3 = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_3, *)", mark);
    // Guard 3's death arms timer 85 at 1 s with user value 7; guard 4 uses 8, so timer 85 knows
    // which statue to stir.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, guard3), Lines{"RegisterCountdownGameTimer(85, 1, 7)"});
    // With user value 7 timer 85 stirs statue 3 and arms timer 88 at 2 s.
    EXPECT_EQ(m.TimerCalls(85), (Lines{"ObjectPlayAnimation(VORM_STATUE_3, 0, -1, false)", "RegisterCountdownGameTimer(88, 2, -1)"}));
    // Timer 88 makes guard 3 again at his spawn.
    EXPECT_THAT(m.TimerCalls(88), Contains(vtest::Line("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_3, false, true)")));
    // As with the first two statues, six deaths of guard 4: five returns and one refused.
    for (int respawn = 1; respawn <= 6; ++respawn) {
        mark = m.Mark();
        // Each death arms timer 85 with user value 8.
        EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, guard4), Lines{"RegisterCountdownGameTimer(85, 1, 8)"});
        const Lines stir = m.TimerCalls(85);
        if (respawn <= 5) {
            // Statue 4 stirs and timer 89 is armed at 2 s.
            EXPECT_EQ(stir, (Lines{"ObjectPlayAnimation(VORM_STATUE_4, 0, -1, false)", "RegisterCountdownGameTimer(89, 2, -1)"}));
            // On his returns guard 4 gets 69, like guard 3, not the 42 of his first creation.
            EXPECT_THAT(m.TimerCalls(89), Contains(vtest::Line("UnitSetOverrideParameters(*, 69)")))
                << "a returning guard 4 gets the usual set";
            guard4 = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_4, *)", mark);
        } else {
            // The sixth time, timer 85 makes no calls.
            EXPECT_EQ(stir, Lines{});
        }
    }
    // The third statue falls: its byte alone of the four statues' is set.
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("VORM_STATUE_3"));
    // Only statue 3 breaks here; statue 4 stands, so its byte stays 0.
    for (const char* statue : {"statue1Broken", "statue2Broken", "statue3Broken", "statue4Broken"})
        EXPECT_EQ(m.SaveBlock()[Offset(statue)], std::string(statue) == "statue3Broken" ? 1 : 0) << statue;
}

// ---- Hard-only vampires ---------------------------------------------------------------

TEST(VanguardOp2HardVampires, TwoVampiresComeAtTheSpawnOnHard)
{
    // On hard; the ambush at WP_VAMP_SPAWN_3 is the one sub-plot under test.
    V2 m(vtest::kHard);
    const Lines first = m.Near("WP_VAMP_SPAWN_3", 5);
    // The first vampire's four calls (creation, parameters, registration, drop) and timer 70 are
    // expected in this one report.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_THAT(first, Contains(vtest::Line("RegisterCountdownGameTimer(70, 2, -1)"))) << "the second 2 s later";
    const Lines second = m.TimerCalls(70);
    // Timer 70 makes the second vampire with the same type, scale and parameters and object drop
    // 6.
    EXPECT_THAT(second, ::testing::ElementsAreArray(vtest::LinesLike(
                            {"UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_VAMP_SPAWN_3, 22, (1.5, 1.5, 1.5), false, true)",
                             "UnitSetOverrideParameters(*, 352)", "RegisterAnimationComplete(*, *)",
                             "UnitSetObjectDrop(*, 6)"})));
}

// ---- Wizard, door demon and library ----------------------------------------------------

class VanguardOp2Wizard : public ::testing::Test {
protected:
    // A fresh mission per test; SetUp has already made the wizard.
    V2 m;
    std::uint32_t wizard = 0;

    // Reaching the trigger creates the wizard, a type-40 unit, found from the mark taken before
    // it.
    void SetUp() override
    {
        const std::size_t mark = m.Mark();
        m.Near("WP_CRAZY_WIZARD_TRIGGER", 5);
        wizard = m.Created("UnitCreate(40, *)", mark);
    }
    // The wizard's host name, which the expected call lines are built from.
    std::string W() { return m.b.NameOf(wizard); }
    // With the camera answering that the wizard is in view, timer 17 goes straight to the
    // greeting, and tag 0 marks the greeting as done.
    void Greet()
    {
        const std::size_t mark = m.Mark();
        m.b.Answer("GameCameraIsUnitInView", Value::B(true));
        m.RunTimer(17);
        m.AwaitTag(0, mark);
    }
    // Action 6 on the switch, then timer 54 makes the type-48 demon and timer 62 sets it on the
    // player before it is slain; the demon's id is returned.
    std::uint32_t ReleaseAndSlayTheDemon()
    {
        const std::size_t mark = m.Mark();
        m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("PORTCULLIS_SWITCH"), 6);
        m.RunTimer(54);
        const std::uint32_t demon = m.Created("UnitCreateWithScale(48, *)", mark);
        m.RunTimer(62);
        m.Fire(BSE_UNIT_KILLED, demon);
        return demon;
    }
};

TEST_F(VanguardOp2Wizard, AWizardOutOfViewAsksTheCameraFirst)
{
    // With no camera answer set, the wizard is not in view: timer 17 arms the in-view report,
    // gives message 6 and ends the camera at the wizard's spawn.
    EXPECT_EQ(m.TimerCalls(17), (Lines{"GameCameraIsUnitInView(" + W() + ")",
                                       "RegisterUnitInViewOfCamera(" + W() + ", 0)", "AddGameMessageText(6, -1)",
                                       "GameMessageSetCameraEndWaypoint(WP_CRAZY_WIZARD_SPAWN)"}));
    const Lines greeting = m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, wizard, 0);
    EXPECT_THAT(greeting, ContainsInOrder({"RegisterDialogueLine(3)", "RegisterDialogueLine(3)", "RegisterDialogueLine(4)",
                                           "RegisterDialogueLine(0)", "DialogueStartDialogueStream(*)"}));
}

// One row per state of the wizard's talk; `expected` holds call patterns in which @W stands for
// the wizard's name.
struct TalkCase {
    const char* name;
    bool questTaken; // else a game saved with the quest never accepted
    // When true the demon is released and slain before the talk.
    bool slayDemon;
    // The host's answer to whether the player holds item 44.
    bool holdsItem;
    // Call patterns that must appear in order in the talk's calls.
    std::vector<std::string> expected;
};

void PrintTo(const TalkCase& c, std::ostream* os)
{
    *os << c.name;
}

// Inherits the wizard fixture, so each row reuses Greet and ReleaseAndSlayTheDemon.
class VanguardOp2WizardTalk : public VanguardOp2Wizard, public ::testing::WithParamInterface<TalkCase> {};

TEST_P(VanguardOp2WizardTalk, TheTalkFollowsTheQuestTheDemonAndTheItem)
{
    const TalkCase& c = GetParam();
    Greet(); // tag 0: the quest is taken, the wizard can be talked to
    if (c.slayDemon)
        ReleaseAndSlayTheDemon();
    // The byte is cleared and the block loaded back, standing for a game saved before the quest
    // was taken.
    if (!c.questTaken) {
        Bytes resumed = m.SaveBlock();
        resumed[Offset("wizardQuestTaken")] = 0;
        ASSERT_TRUE(m.LoadBlock(resumed));
    }
    // The quest taken or not, the demon slain or not, the item not yet
    // gained: each flag in its own byte.
    const Bytes block = m.SaveBlock();
    // Each flag sits in its own byte and matches the row, and no item has been gained yet.
    EXPECT_EQ(block[Offset("wizardQuestTaken")], c.questTaken ? 1 : 0);
    EXPECT_EQ(block[Offset("demonSlain")], c.slayDemon ? 1 : 0);
    EXPECT_EQ(block[Offset("wizardItemGained")], 0);
    // The answer is set just before the talk, so the talk's PlayerHasPickupItem(0, 44) reads it.
    m.b.AnswerFor("PlayerHasPickupItem", {Value::U(0), Value::U(44)}, Value::B(c.holdsItem));
    const Lines talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard);
    std::vector<std::string> patterns;
    for (const std::string& p : c.expected) {
        std::string q = p;
        // The loop replaces every @W, not only the first, in case a pattern names the wizard
        // twice.
        for (std::size_t at; (at = q.find("@W")) != std::string::npos;)
            q.replace(at, 2, W()); // the wizard
        patterns.push_back(q);
    }
    EXPECT_THAT(talk, ContainsInOrder(patterns));
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp2, VanguardOp2WizardTalk,
    ::testing::Values(TalkCase{"demon_alive_reminder", true, false, false,
                               {"DialogueCreateMonologueStream(true, *, true, false, false)", "RegisterDialogueLine(10)",
                                "RegisterDialogueLine(11)", "DialogueAddNodeToDialogueStream(*, {10107, @W, -1, -1, 10, 11, *})",
                                "DialogueStartDialogueStream(*)"}},
                      TalkCase{"demon_slain_no_item", true, true, false,
                               {"DialogueCreateMonologueStream(true, *, true, false, false)",
                                "DialogueAddNodeToDialogueStream(*, {10135, @W, -1, -1, -1, -1, *})",
                                "DialogueStartDialogueStream(*)", "RegisterDialogueWithNPC(@W)"}},
                      TalkCase{"quest_never_taken_demon_slain", false, true, false,
                               {"DialogueCreateMonologueStream(true, *, true, false, false)", "RegisterDialogueLine(10)",
                                "RegisterDialogueLine(11)", "DialogueAddNodeToDialogueStream(*, {10130, @W, -1, -1, 10, 11, *})",
                                "DialogueStartDialogueStream(*)"}},
                      TalkCase{"quest_never_taken_demon_alive", false, false, false,
                               {"RegisterCountdownGameTimer(18, 0, -1)"}},
                      TalkCase{"item_brought", true, true, true,
                               {"UnitSetNPCDialogueState(*, -1)", "PlayerRemoveMissionItem(0, 44)",
                                "UnitPlayAnimation(*, 74, -1, false)",
                                "DialogueCreateMonologueStream(true, *, true, false, false)", "RegisterDialogueLine(5)",
                                "DialogueStartDialogueStream(*)"}}),
    [](const ::testing::TestParamInfo<TalkCase>& info) { return std::string(info.param.name); });

TEST_F(VanguardOp2Wizard, TheRewardOpensThePortcullisAndTheLibraryWaitsForTheParty)
{
    Greet();
    // The switch arms seven timers (1 s to 7.1 s) and becomes untargetable; the list is exact, so
    // nothing else runs at once.
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("PORTCULLIS_SWITCH"), 6),
                ::testing::ElementsAreArray(vtest::LinesLike(
                    {"RegisterCountdownGameTimer(57, 1, -1)", "RegisterCountdownGameTimer(61, 1.5, -1)",
                     "RegisterCountdownGameTimer(55, 2.3, -1)", "RegisterCountdownGameTimer(58, 4, -1)",
                     "RegisterCountdownGameTimer(56, 5, -1)", "RegisterCountdownGameTimer(59, 7.1, -1)",
                     "RegisterCountdownGameTimer(54, 5, -1)", "ObjectSetContextTargetable(PORTCULLIS_SWITCH, false)"})));
    std::size_t mark = m.Mark();
    m.RunTimer(54);
    // Timer 54 makes the demon as a type-48 unit of player 7.
    const std::uint32_t demon = m.Created("UnitCreateWithScale(48, 7, *)", mark);
    // Timer 62 opens roadblock 0, sets the demon on player 0 and watches its death.
    EXPECT_THAT(m.TimerCalls(62), ContainsInOrder({"SetRoadblockPassability(0, true)",
                                                   "UnitAttackPlayerUnit(" + m.b.NameOf(demon) + ", 0, false)",
                                                   "RegisterUnitKilled(" + m.b.NameOf(demon) + ")"}));
    // The demon's death is what arms the report of item 44 being gained.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, demon), Contains(vtest::Line("RegisterPlayerGainedPickupItem(0, 44, -1)")));
    // Gaining item 44 sets the wizard's dialogue state to 3 and does nothing else.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 44, kNone), Lines{"UnitSetNPCDialogueState(" + W() + ", 3)"});
    // With the item held, the next talk takes the reward branch and ends with tag 5.
    m.b.AnswerFor("PlayerHasPickupItem", {Value::U(0), Value::U(44)}, Value::B(true));
    mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, wizard);
    m.AwaitTag(5, mark);
    mark = m.Mark();
    // Animation 75's completion first arms timer 49 with no delay.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, wizard, 75).front(), "RegisterCountdownGameTimer(49, 0, -1)");
    // Due at once, timer 49 reports as soon as the animation's report is done.
    EXPECT_EQ(m.CallsOf(m.AwaitReport(vtest::TimerReportLine(49), mark)), (Lines{"ObjectPlayAnimation(PORTCULLIS_DOOR, 0, -1, false)", "SetRoadblockPassability(1, true)",
                                       "RegisterCountdownGameTimer(51, 3, -1)", "MissionObjectiveMarkAsComplete(16, true)"}));
    // Timer 51 walks the wizard via WP_WIZARD_MID_PATH to the secret door, watches his arrival
    // there within 3, and arms timer 82 at 20 s.
    EXPECT_EQ(m.TimerCalls(51), (Lines{"UnitMoveWaypoint(" + W() + ", WP_WIZARD_MID_PATH, false, false, false, true)",
                                       "UnitMoveWaypoint(" + W() + ", WP_ENTRANCE_SECRET_DOOR, false, false, true, true)",
                                       "RegisterUnitNearWaypoint(" + W() + ", WP_ENTRANCE_SECRET_DOOR, 3)",
                                       "RegisterCountdownGameTimer(82, 20, -1)"}));
    // On arrival he only turns towards WP_ELVEN_REVENANT_2.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, wizard, m.Id("WP_ENTRANCE_SECRET_DOOR")),
              Lines{"UnitFaceWaypoint(" + W() + ", WP_ELVEN_REVENANT_2, true, false)"});
    EXPECT_FALSE(m.b.FindPending(BSE_NUM_UNITS_NEAR_WAYPOINT)) << "the party is counted only after timer 82";
    // Timer 82 starts counting the party at the door.
    EXPECT_EQ(m.TimerCalls(82), Lines{"RegisterNumUnitsNearWaypoint(1, 0, WP_ENTRANCE_SECRET_DOOR, 14, 0, 4, -1, true)"});
    // The count report reveals the library to player 0 within 50 and arms timer 52 at 0.1 s, the
    // library scene.
    EXPECT_EQ(m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_ENTRANCE_SECRET_DOOR"), 0),
              (Lines{"RevealFogOfWarToPlayerAtWaypoint(0, WP_SECRET_LIBRARY, 50)", "RegisterCountdownGameTimer(52, 0.1, -1)"}));
}

class VanguardOp2Library : public ::testing::TestWithParam<bool> {};

TEST_P(VanguardOp2Library, TheSceneOpensTheDoorAndTheWizardLeaves)
{
    // The whole path to the library is played quickly, from the trigger to the count report at the
    // secret door.
    const bool skipped = GetParam();
    V2 m;
    m.Near("WP_CRAZY_WIZARD_TRIGGER", 5);
    m.b.Answer("GameCameraIsUnitInView", Value::B(true));
    m.RunTimer(17);
    // The reward and the walk, quickly.
    m.b.AnswerFor("PlayerHasPickupItem", {Value::U(0), Value::U(44)}, Value::B(true));
    const std::uint32_t wizard = m.Created("UnitCreate(40, *)");
    // Tag 0 is awaited from the start of the run, since the greeting came from timer 17 above.
    m.AwaitTag(0, 0);
    std::size_t mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, wizard);
    m.AwaitTag(5, mark);
    // Tag 75 is the animation that arms timer 49 at once, which opens the portcullis and arms
    // timer 51.
    m.Fire(BSE_ANIMATION_COMPLETE, wizard, 75); // timer 49 at once
    m.RunTimer(51);
    m.RunTimer(82);
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_ENTRANCE_SECRET_DOOR"), 0);
    // The skip answer is set just before timer 52, so the scene's single query reads it.
    vhost::SetSkipSequence(m.b, {skipped});
    mark = m.Mark();
    const Lines scene = m.TimerCalls(52);
    EXPECT_THAT(scene, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "UnitEnableGlobalUnitDamage(true)",
                                        "UnitHideAll(true, 0, false)", "UnitDelete(" + m.b.NameOf(wizard) + ")",
                                        "UnitCreate(40, 2, *, WP_ENTRANCE_SECRET_DOOR, false, true)",
                                        "ObjectPlayAnimation(SECRET_LIBRARY_DOOR, 0, -1, false)",
                                        "CinematicEnd(1, true)", "CinematicIsCinematicBeingSkipped()",
                                        "UnitHideAll(false, 0, false)", "GameCameraScrollToUnit(*, 0)",
                                        "CinematicFadeInAfterCinematic(1, true)",
                                        "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_SECRET_LIBRARY, 50)",
                                        "RegisterCountdownGameTimer(1, 1.1, -1)", "SetRoadblockPassability(2, true)",
                                        "RegisterDialogueLine(8)", "RegisterDialogueLine(9)", "RegisterDialogueLine(2)",
                                        "DialogueStartDialogueStream(*)"}));
    // Only a skipped scene plays door animation 1, once.
    EXPECT_EQ(CountMatching(scene, "ObjectPlayAnimation(SECRET_LIBRARY_DOOR, 1, -1, false)"), skipped ? 1u : 0u);
    // The wizard made by the scene, which replaces the one deleted.
    const std::uint32_t newWizard = m.Created("UnitCreate(40, *)", mark);
    m.AwaitTag(2, mark);
    // Animation 4's completion deletes the new wizard first of all.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, newWizard, 4).front(), "UnitDelete(" + m.b.NameOf(newWizard) + ")");
}

// The names become the test names, so a failing case reads "played" or "skipped".
INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2Library, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "skipped" : "played");
                         });

// ---- Graveyard ------------------------------------------------------------------------------

TEST(VanguardOp2Graveyard, TheKeepersTalkFollowsTheQuestAndTheItem)
{
    // The quest is given and the guardian reached, with the keeper and the guardian known.
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    // Quest given, no item: his reminder, and talk armed again at its tag 15.
    const std::size_t mark = m.Mark();
    const Lines reminder = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, keeper);
    EXPECT_THAT(reminder, ContainsInOrder({"PlayerHasPickupItem(0, 7)", "RegisterDialogueLine(15)",
                                           "DialogueStartDialogueStream(*)"}));
    const std::size_t tag = m.AwaitTag(15, mark);
    // Tag 15 only re-arms talk with the keeper, so he can be asked again.
    EXPECT_EQ(m.CallsOf(tag), Lines{"RegisterDialogueWithNPC(" + m.b.NameOf(keeper) + ")"});
    // The guardian, greeted once, replays his two lines in a stream of the
    // same kind as his others, and can be talked to again.
    m.Fire(BSE_DIALOGUE_WITH_NPC, guardian);
    // The first talk above greets the guardian; this second talk is his replay.
    const std::string g = m.b.NameOf(guardian);
    // The replay uses the same monologue kind as his other lines, queues 10135 then 10140, and
    // arms talk with him again.
    EXPECT_THAT(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, guardian),
                ContainsInOrder({"DialogueCreateMonologueStream(true, *, true, true, false)",
                                 "DialogueAddNodeToDialogueStream(*, {10135, " + g + ", *})",
                                 "DialogueAddNodeToDialogueStream(*, {10140, " + g + ", *})",
                                 "DialogueStartDialogueStream(*)", "RegisterDialogueWithNPC(" + g + ")"}));
    // Ten undead rose during the quest, each turning to the player once risen.
    const Lines all = m.JournalSince(0);
    // Ten undead in all, each created at a WP_UNDEAD_SPAWN_ point with state animation 84.
    EXPECT_EQ(CountMatching(all, "UnitCreateWithStateAnimState(*, 2, *, WP_UNDEAD_SPAWN_*, 84, false, true)"), 10u);
    // The first type-114 undead, whose name is argument 2 of its creation call.
    const std::uint32_t undead = m.IdOf(vtest::ArgOf(vtest::Matching(all, "UnitCreateWithStateAnimState(114, *)").front(), 2));
    // Its animation report under tag -1 arms timer 42 at 1 s, carrying the undead as user value.
    EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, undead, kNone),
                Contains(vtest::Line("RegisterCountdownGameTimer(42, 1, " + m.b.NameOf(undead) + ")")));
    // Timer 42 turns the undead towards the nearest player unit and arms nothing more.
    EXPECT_EQ(m.TimerCalls(42), Lines{"UnitFaceNearestPlayerUnit(" + m.b.NameOf(undead) + ", 0, true, false)"});
}

TEST(VanguardOp2Graveyard, TheArchersRouteOpensTheGateAndTheArcherGetsNoFacingTimer)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    // ToArcher carries the graveyard on to the archer and returns his id.
    const std::uint32_t archer = m.ToArcher(keeper, guardian);
    const std::string a = m.b.NameOf(archer);
    // The archer's animation report moves him to player 2, walks him to the gate and arms timer 79
    // at 30 s.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, archer, kNone),
              (Lines{"UnitChangePlayer(" + a + ", 2)", "UnitMoveWaypoint(" + a + ", WP_END_MISSION_GATE, false, false, false, true)",
                     "RegisterCountdownGameTimer(79, 30, -1)", "UnitGetType(" + a + ")"}));
    // Timer 79 only hands on to timer 48 after 2 s.
    EXPECT_EQ(m.TimerCalls(79), Lines{"RegisterCountdownGameTimer(48, 2, -1)"});
    // Timer 48 opens Portcullis 0 and roadblock 4, then walks the archer to the smash point and
    // arms timer 80 at 2 s.
    EXPECT_EQ(m.TimerCalls(48), (Lines{"ObjectPlayAnimation(Portcullis 0, 0, -1, false)", "SetRoadblockPassability(4, true)",
                                       "UnitMoveWaypoint(" + a + ", WP_SKELETON_ARCHER_SMASH, false, false, false, true)",
                                       "RegisterCountdownGameTimer(80, 2, -1)"}));
    // The keeper lives: the column scene's guide is a skeleton archer again.
    const Lines scene = m.TimerCalls(80);
    // The archer is made mortal and deleted, a type-115 guide appears at the gate, the column
    // (type 128) is made, its trigger and a death are watched, and the scene fades in.
    EXPECT_THAT(scene, ContainsInOrder({"UnitSetInvincible(" + a + ", false)", "UnitDelete(" + a + ")",
                                        "UnitCreate(115, 2, *, WP_END_MISSION_GATE, false, true)",
                                        "UnitCreateAtLocationExactWithScale(128, 2, *)", "UnitSetOverrideParameters(*, 6)",
                                        "RegisterPlayerNearWaypoint(0, WP_COLUMN_TRIGGER, 10)", "RegisterUnitKilled(*)",
                                        "CinematicFadeInAfterCinematic(1, true)"}));
    // With the keeper alive, no type-30 warrior is made as the guide.
    EXPECT_THAT(scene, Not(Contains(vtest::Line("UnitCreate(30, *)"))));
}

// The keeper's gesture when he takes the item ends in his idle animation;
// the one when the spell strikes him ends in a dying animation that loops.
TEST(VanguardOp2Graveyard, TheKeepersAnimationsAfterTheItemAndAfterTheSpell)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    m.ToArcher(keeper, guardian);
    const std::string k = m.b.NameOf(keeper);
    // The gesture's report under tag -1 sets the keeper to idle animation 30.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, keeper, kNone),
              (Lines{"UnitPlayAnimation(" + k + ", 30, -1, false)", "UnitGetType(" + k + ")"}));
    // Spell 458 on the keeper plays animation 72 and registers its completion under tag 72.
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_UNIT, keeper, 458),
                ContainsInOrder({"UnitPlayAnimationOnce(" + k + ", 72, -1)", "RegisterAnimationComplete(" + k + ", 72)"}));
    // Under tag 72, animation 73 plays looped, so the keeper stays in that animation.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, keeper, 72),
              (Lines{"UnitPlayAnimationLooped(" + k + ", 73, -1)", "UnitGetType(" + k + ")"}));
}

TEST(VanguardOp2Graveyard, TheDevilAttacksSoonerWhenItsSceneIsAlreadyDone)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::size_t mark = m.Mark();
    // Spell 458 on the keeper starts the devil's rise; the test waits until timer 102 has
    // reported.
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, keeper, 458);
    m.AwaitReport(vtest::TimerReportLine(102), mark);
    // A game saved while the devil rose, with its scene already over.
    Bytes block = m.SaveBlock();
    // The byte is set and the block loaded back, so timer 105 reads that the devil's scene is
    // already done.
    block[Offset("devilSceneDone")] = 1;
    ASSERT_TRUE(m.LoadBlock(block));
    // With the scene done, timer 105 arms 103 at 0.5 s, 106 at 5 s and 104 at 0.5 s, in that
    // order.
    EXPECT_EQ(m.TimerCalls(105), (Lines{"RegisterCountdownGameTimer(103, 0.5, -1)", "RegisterCountdownGameTimer(106, 5, -1)",
                                        "RegisterCountdownGameTimer(104, 0.5, -1)"}));
}

TEST(VanguardOp2Graveyard, AWoundedGuardianHidesAndComesBackWhenTheDevilFalls)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    // ToDevil raises the devil from the keeper and returns its id.
    const std::uint32_t devil = m.ToDevil(keeper);
    std::size_t mark = m.Mark();
    // Timer 106 replaces the guardian by a type-27 fighter that is watched for health below 30
    // percent and faces the devil.
    const Lines back = m.TimerCalls(106);
    const std::uint32_t fighter = m.Created("UnitCreate(27, *)", mark);
    const std::string g = m.b.NameOf(fighter);
    EXPECT_THAT(back, ContainsInOrder({"UnitDelete(" + m.b.NameOf(guardian) + ")",
                                       "UnitCreate(27, 2, *, WP_GRAVEYARD_SPIRIT_SPAWN, false, true)",
                                       "RegisterUnitHealthBelowPercentage(" + g + ", 30)", "UnitSetOverrideParameters(" + g + ", 71)",
                                       "UnitFaceUnit(" + g + ", " + m.b.NameOf(devil) + ", false, false)",
                                       "RegisterDialogueLine(24)"}));
    // Tag 24 closes the fighter's line.
    m.AwaitTag(24, mark);
    // Below 30 percent the fighter plays animation 84 and registers its completion under tag 84.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, fighter, 30),
              (Lines{"UnitPlayAnimationOnce(" + g + ", 84, -1)", "RegisterAnimationComplete(" + g + ", 84)"}));
    // Under tag 84 the fighter is hidden and moved to WP_WARRIOR_SPAWN_3, out of the fight.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, fighter, 84),
              (Lines{"UnitHide(" + g + ", true, false)", "UnitSetWaypoint(" + g + ", WP_WARRIOR_SPAWN_3)", "UnitGetType(" + g + ")"}));
    // The devil's death checks that the fighter lives, shows him again back at the spirit's spawn,
    // plays animation 82, sets dialogue state 3 and arms talk with him.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, devil),
              (Lines{"UnitIsUnitAlive(" + g + ")", "UnitHide(" + g + ", false, false)",
                     "UnitSetWaypoint(" + g + ", WP_GRAVEYARD_SPIRIT_SPAWN)", "UnitPlayAnimationOnce(" + g + ", 82, -1)",
                     "UnitSetNPCDialogueState(" + g + ", 3)", "RegisterDialogueWithNPC(" + g + ")"}));
    // The thanks: the temple warrior becomes the guide and sets out.
    mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, fighter);
    // The talk creates a type-30 warrior at the spirit's spawn, who becomes the guide.
    const std::uint32_t warrior = m.Created("UnitCreate(30, 2, *, WP_GRAVEYARD_SPIRIT_SPAWN, *)", mark);
    const std::size_t thanks = m.AwaitTag(22, mark);
    const std::string w = m.b.NameOf(warrior);
    // Tag 22 completes objective 145, moves the warrior to player 2, walks him to the gate and
    // arms timer 79 at 20 s rather than the archer's 30 s.
    EXPECT_EQ(m.CallsOf(thanks), (Lines{"MissionObjectiveMarkAsComplete(145, true)", "UnitChangePlayer(" + w + ", 2)",
                                        "UnitMoveWaypoint(" + w + ", WP_END_MISSION_GATE, false, false, false, true)",
                                        "RegisterCountdownGameTimer(79, 20, -1)"}));
    // The keeper was slain by the spell: the column scene's guide is a warrior.
    m.Fire(BSE_UNIT_KILLED, keeper);
    // Timers 79 and 48 are run by hand to reach the column scene.
    m.RunTimer(79);
    m.RunTimer(48);
    // With the keeper slain, the guide is a type-30 warrior made at the gate and set invincible.
    EXPECT_THAT(m.TimerCalls(80), ContainsInOrder({"UnitCreate(30, 2, *, WP_END_MISSION_GATE, false, true)",
                                                   "UnitSetInvincible(*, true)"}));
}

// ---- The unit-type rule of every animation report ------------------------------------

// Every animation report ends with the unit's type: a risen undead (types 85,
// 114 and 115) turns to face the player a second later; a vampire (types 102
// and 103, armed with itself as the tag) goes over to player 3 and attacks.
// One row per type of each list, each with a unit the mission made of it.
struct TypeRuleCase {
    const char* name;
    // The creation call pattern that Created uses to find the unit.
    const char* made;  // the call that made the unit
    // True for a vampire, which has the type rule take the other branch.
    bool vampire;      // else a risen undead of the grave keeper's quest
};

void PrintTo(const TypeRuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp2TypeRule : public ::testing::TestWithParam<TypeRuleCase> {};

TEST_P(VanguardOp2TypeRule, TheUnitsTypeDecidesWhatFollowsItsAnimation)
{
    const TypeRuleCase& c = GetParam();
    V2 m;
    // A vampire row needs the sunroof; an undead row needs the grave keeper's quest.
    if (c.vampire) {
        // The sunroof's trigger (nothing in the mission arms it); its first
        // two vampires drop in.
        m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VAMPIRE_SUNROOF_TRIGGER"), 10);
        // Only timers 24 and 25 run, so only the first two vampires exist, type 102 at spawn 1 and
        // type 103 at spawn 2.
        m.RunTimer(24);
        m.RunTimer(25);
    } else {
        std::uint32_t keeper = 0, guardian = 0;
        m.ToGuardian(keeper, guardian); // the ten undead rose during the quest
    }
    // With no mark, Created finds the unit made by the row's call anywhere in the run.
    const std::uint32_t unit = m.Created(c.made);
    const std::string u = m.b.NameOf(unit);
    if (c.vampire) {
        // With the vampire as the tag, the type is asked first, then the unit goes to player 3 and
        // attacks player 0.
        EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, unit, unit),
                  (Lines{"UnitGetType(" + u + ")", "UnitChangePlayer(" + u + ", 3)", "UnitAttackPlayerUnit(" + u + ", 0, false)"}));
        // A vampire never gets the undead's facing timer.
        EXPECT_FALSE(m.TimerArmed(42));
    } else {
        // Under tag -1 an undead gets timer 42 at 1 s with itself as user value.
        EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, unit, kNone),
                  (Lines{"UnitGetType(" + u + ")", "RegisterCountdownGameTimer(42, 1, " + u + ")"}));
        EXPECT_EQ(m.TimerCalls(42), Lines{"UnitFaceNearestPlayerUnit(" + u + ", 0, true, false)"});
    }
}

// One row for each of types 85, 114 and 115 and for each of 102 and 103.
INSTANTIATE_TEST_SUITE_P(
    VanguardOp2, VanguardOp2TypeRule,
    ::testing::Values(
        TypeRuleCase{"Undead85", "UnitCreateWithStateAnimState(85, 2, *, WP_UNDEAD_SPAWN_1, 84, false, true)", false},
        TypeRuleCase{"Undead114", "UnitCreateWithStateAnimState(114, 2, *, WP_UNDEAD_SPAWN_6, 84, false, true)", false},
        TypeRuleCase{"Undead115", "UnitCreateWithStateAnimState(115, 2, *, WP_UNDEAD_SPAWN_9, 84, false, true)", false},
        TypeRuleCase{"Vampire102", "UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_VAMPIRE_SUNROOF_SPAWN_1, *)", true},
        TypeRuleCase{"Vampire103", "UnitCreateWithStateAnimStateAndScale(103, 2, *, WP_VAMPIRE_SUNROOF_SPAWN_2, *)", true}),
    [](const ::testing::TestParamInfo<TypeRuleCase>& info) { return std::string(info.param.name); });

// ---- Vale, town grid, tablet, forge ------------------------------------------------------------

struct GridCase {
    const char* name;
    // The count the host gives back through BuildingGetNumBuildingsOwnedByPlayer's out-parameter.
    std::uint32_t buildings;
    // Whether timer 28 should start the chain of hints.
    bool hints;
};

void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp2Grid : public ::testing::TestWithParam<GridCase> {};

TEST_P(VanguardOp2Grid, HintsComeWhileThePlayerOwnsEightBuildingsOrFewer)
{
    const GridCase& c = GetParam();
    V2 m;
    // Reaching the vale with radius 15 is what arms the report for the town grid.
    const Lines vale = m.Near("WP_VALE_TRIGGER", 15);
    EXPECT_THAT(vale, Contains(vtest::Line("RegisterTownGridControlledByPlayer(0, Nexus Grid 0)")));
    // WP_BUILD within 30 makes no calls at once.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUILD"), 30), Lines{});
    // Timer 34 checks the grid is controlled, gives hint 21 and watches for the population cap.
    EXPECT_EQ(m.TimerCalls(34), (Lines{"TownGridIsControlledByPlayer(Nexus Grid 0, 0)", "AddHint(21)",
                                       "RegisterPlayerReachedMaxPopulationCapacity(0)"}));
    // Out-parameter 1 of the building count carries the row's number.
    m.b.AnswerOut("BuildingGetNumBuildingsOwnedByPlayer", {}, 1, Value::U(c.buildings));
    // Control of the grid arms timer 28 at 20 s.
    EXPECT_EQ(m.FireAndCalls(BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, 0, m.Id("Nexus Grid 0")),
              Lines{"RegisterCountdownGameTimer(28, 20, -1)"});
    const Lines count = m.TimerCalls(28);
    // Timer 28 arms timer 29 only for a count of 8 or fewer: 0 and 8 start the hints, 9 does not.
    EXPECT_EQ(CountMatching(count, "RegisterCountdownGameTimer(29, 2, -1)"), c.hints ? 1u : 0u);
    if (!c.hints)
        return;
    // Timer 29 gives hint 28 and hands on to timer 30 after 2 s; each step of the chain is 2 s.
    EXPECT_EQ(m.TimerCalls(29), (Lines{"AddHint(28)", "RegisterCountdownGameTimer(30, 2, -1)"}));
    // Timer 30 flashes the four grid locations, each for 0.5 with the same colour, then gives hint
    // 27.
    EXPECT_EQ(m.TimerCalls(30),
              (Lines{"TownGridNodeFlash(Nexus Grid 0, \"J_Grid_Location_01\", 0.5, 0xFFFFFFFF, 4, 1)",
                     "TownGridNodeFlash(Nexus Grid 0, \"J_Grid_Location_02\", 0.5, 0xFFFFFFFF, 4, 1)",
                     "TownGridNodeFlash(Nexus Grid 0, \"J_Grid_Location_03\", 0.5, 0xFFFFFFFF, 4, 1)",
                     "TownGridNodeFlash(Nexus Grid 0, \"J_Grid_Location_04\", 0.5, 0xFFFFFFFF, 4, 1)", "AddHint(27)",
                     "RegisterCountdownGameTimer(31, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(31), (Lines{"AddHint(26)", "RegisterCountdownGameTimer(32, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(32), (Lines{"AddHint(29)", "RegisterCountdownGameTimer(33, 2, -1)"}));
    // Timer 33 gives the last hint, 25, and arms nothing.
    EXPECT_EQ(m.TimerCalls(33), Lines{"AddHint(25)"});
}

// The rows mark the boundary at eight buildings, with zero as the lower end.
INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2Grid,
                         ::testing::Values(GridCase{"none", 0, true}, GridCase{"eight", 8, true},
                                           GridCase{"nine", 9, false}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp2Vale, TheTabletCanBeReadAgainAndAgain)
{
    V2 m;
    const std::uint32_t tablet = m.Id("ELDVARIN_TABLET");
    // Three reads, to show that each read re-arms the next.
    for (int read = 0; read < 3; ++read) {
        const std::size_t mark = m.Mark();
        // The speaker is the first unit near the vale's info point, and here the host returns
        // none, which is why the node's speaker is -1.
        EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, tablet, 46),
                    ContainsInOrder({"DialogueCreateMonologueStream(true, *, true, true, false)",
                                     "UnitGetFirstUnitNearWaypoint(WP_VALE_INFO, 0, 100, -1, false, -1)",
                                     "RegisterDialogueLine(109)",
                                     "DialogueAddNodeToDialogueStream(*, {10100, -1, 152, *, -1, 109, "
                                     "[-1, -1, -1, -1, -1, -1, -1, 871]})",
                                     "DialogueStartDialogueStream(*)"}));
        const std::size_t tag = m.AwaitTag(109, mark);
        // Tag 109 resets the tablet's context state and registers action 46 again, so it can be
        // read any number of times.
        EXPECT_EQ(m.CallsOf(tag), (Lines{"ObjectResetContextActionState(ELDVARIN_TABLET, false)",
                                         "RegisterObjectContextAction(ELDVARIN_TABLET, 46)"}));
    }
}

// The context actions go to their sub-plots by the object used: the use of
// another object leaves each sub-plot untouched (the drum's needs no arming
// of its own for that).
TEST(VanguardOp2ContextActions, EachMovesOnlyTheSubPlotOfItsObject)
{
    // One row per sub-plot, each using another object the mission watches, with the calls that
    // must not appear.
    struct Row {
        const char* branch;
        const char* used; // another object the mission watches
        std::uint32_t action;
        std::vector<std::string> untouched;
    };
    // The switch, the drum and the forge pieces are each tested with a forge piece or the tablet;
    // the tablet is tested with the switch.
    const Row rows[] = {
        {"portcullis switch", "STEELFORGE_PIECE_1", 45,
         {"ObjectSetContextTargetable(PORTCULLIS_SWITCH, *", "RegisterCountdownGameTimer(54, *",
          "RegisterCountdownGameTimer(57, *"}},
        {"drum of war", "STEELFORGE_PIECE_1", 45,
         {"ObjectSetContextTargetable(DRUM_OF_WAR, *", "ObjectSetIsAttackable(*", "RegisterCountdownGameTimer(84, *",
          "PlayerRemoveMissionItem(0, 132)"}},
        {"forge pieces", "ELDVARIN_TABLET", 46,
         {"AddHint(32)", "ObjectPlayAnimation(STEELFORGE_PIECE_*", "PlayerGiveMissionItem(0, 121, *"}},
        {"tablet", "PORTCULLIS_SWITCH", 6, {"DialogueCreateMonologueStream(*", "RegisterDialogueLine(109)"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.branch);
        // A fresh mission per row, so each row starts with nothing used.
        V2 m;
        const Lines calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id(r.used), r.action);
        // The other object's own sub-plot must run, so the report is known to have been handled.
        ASSERT_FALSE(calls.empty()) << "the object's own sub-plot runs";
        for (const std::string& p : r.untouched)
            EXPECT_THAT(calls, vtest::NoLine(p));
        // Using the tablet must not count a forge piece or set the forge's hint byte.
        const Bytes block = m.SaveBlock();
        if (std::string(r.branch) == "forge pieces") {
            EXPECT_EQ(WordAt(block, Offset("forgePiecesUsed")), 0u);
            EXPECT_EQ(block[Offset("forgeHintGiven")], 0);
        }
    }
}

TEST(VanguardOp2Vale, ThreeForgePiecesUnlockTheBuilding)
{
    V2 m;
    // Coming near the statue is what ends the chime and starts its sounds.
    const std::uint32_t statue = m.Id("BLOOD_QUEEN_STATUE");
    // The opening's chime loop gives way to the statue's sounds.
    const std::string chime = m.ResultOf("SoundPlaySoundAtWaypoint(553, WP_BLOOD_QUEEN_TRIGGER, -1, 0, -1, false)");
    // The opening's chime loop must have been played and have a handle before it can be stopped.
    ASSERT_THAT(chime, ::testing::StartsWith("Sound#"));
    // The chime stops with a 0.5 fade before the statue's three sounds start; 551 plays once and
    // the other two loop.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_OBJECT, 0, statue),
              (Lines{"ObjectPlayAnimation(BLOOD_QUEEN_STATUE, 0, -1, false)", "SoundStopSound(" + chime + ", 0.5)",
                     "SoundPlaySoundAtWaypoint(551, WP_BLOOD_QUEEN_TRIGGER, 1, 0, -1, false)",
                     "SoundPlaySoundAtWaypoint(2471, WP_BLOOD_QUEEN_TRIGGER, -1, 0, -1, false)",
                     "SoundPlaySoundAtWaypoint(552, WP_BLOOD_QUEEN_TRIGGER, -1, 0, -1, false)"}));
    // The first piece used, whichever it is, gives hint 32, arms timer 63 at 2 s and gives one
    // item 121.
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("STEELFORGE_PIECE_2"), 45),
              (Lines{"AddHint(32)", "RegisterCountdownGameTimer(63, 2, -1)",
                     "ObjectPlayAnimation(STEELFORGE_PIECE_2, 1, -1, false)",
                     "ObjectSetContextTargetable(STEELFORGE_PIECE_2, false)", "PlayerGiveMissionItem(0, 121, true)"}));
    // Timer 63 enables and selects objective 51, the forge's goal.
    EXPECT_EQ(m.TimerCalls(63), (Lines{"MissionObjectiveEnable(51, -1, -1, true, false)", "MissionObjectiveSelect(51)"}));
    // The second piece gives its item 121 last.
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("STEELFORGE_PIECE_1"), 45).back(),
              "PlayerGiveMissionItem(0, 121, true)");
    // The third piece gives no item; it takes back the two items 121 already given, enables
    // building type 13, gives lore 59, completes objective 51 and arms timer 64 at 3 s.
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("STEELFORGE_PIECE_3"), 45),
              (Lines{"ObjectPlayAnimation(STEELFORGE_PIECE_3, 1, -1, false)",
                     "ObjectSetContextTargetable(STEELFORGE_PIECE_3, false)", "PlayerRemoveMissionItem(0, 121)",
                     "PlayerRemoveMissionItem(0, 121)", "EnableBuildingType(13, true)", "AddLoreEntry(59, true)",
                     "MissionObjectiveMarkAsComplete(51, true)", "RegisterCountdownGameTimer(64, 3, -1)"}));
    // Timer 64 gives hint 31 and watches for a unit produced by player 0.
    EXPECT_EQ(m.TimerCalls(64), (Lines{"AddHint(31)", "RegisterUnitProduced(3, 1, 0, 150)"}));
    // The unit produced gives hint 30 and nothing more.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_PRODUCED), Lines{"AddHint(30)"});
    // A game saved now keeps building type 13.
    const std::size_t mark = m.Mark();
    // The calls of the save and the reload must not disable building type 13 again.
    m.SaveAndLoad();
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "EnableBuildingType(13, false)"), 0u);
}

TEST(VanguardOp2Vale, TheSpikeTrapSceneAndItsDisarming)
{
    V2 m;
    // The trap's scene runs all at once, with events paused until the fade back.
    const Lines trap = m.Near("WP_TRAP_TRIGGER", 5);
    // A zombie is shown and deleted, two rogues arrive and stay, three narrator lines play,
    // roadblock 6 opens, objective 141 and lore 53 are given, and the trap by that name is watched
    // for disarming.
    EXPECT_THAT(trap, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1.5)", "PauseAllEvents()", "UnitHideAll(true, 8, false)",
                                       "UnitCreateWithScale(85, 2, *, WP_ZOMBIE_SPAWN, *)", "CinematicBegin(1, true)",
                                       "UnitCreate(147, 0, *, WP_ROGUES_SPAWN, false, true)",
                                       "UnitCreate(147, 0, *, WP_ROGUES_SPAWN, false, true)",
                                       "DialoguePlayLine(25, 1120, true, 500, *)", "DialoguePlayLine(25, 1125, true, 1000, *)",
                                       "DialoguePlayLine(25, 1130, true, 250, *)", "GameCameraMoveToWaypoint(WP_FACE_TRAP)",
                                       "UnitHideAll(false, 8, false)", "CinematicEnd(1, true)",
                                       "SetRoadblockPassability(6, true)", "UnitHideAll(false, 0, false)", "UnpauseAllEvents()",
                                       "CinematicFadeInAfterCinematic(1, false)", "RegisterCountdownGameTimer(1, 1.1, -1)",
                                       "SoundPlaySoundAtWaypoint(2472, WP_LORE_GUARDS_SPAWN_2, -1, 0, -1, false)",
                                       "MissionObjectiveEnable(141, -1, -1, true, false)", "AddLoreEntry(53, false)",
                                       "GetTrapID(\"Wall Crusher - Spikes 12343\")",
                                       "RegisterTrapDisarmed(Wall Crusher - Spikes 12343)",
                                       "RegisterCountdownGameTimer(74, 4, -1)"}));
    EXPECT_EQ(CountMatching(trap, "UnitDelete(*)"), 1u) << "the zombie goes, the rogues stay";
    // Timer 74 gives hint 91 and enables building type 2.
    EXPECT_EQ(m.TimerCalls(74), (Lines{"AddHint(91)", "EnableBuildingType(2, true)"}));
    // Disarming completes objective 141 and gives hint 116.
    EXPECT_EQ(m.FireAndCalls(BSE_TRAP_DISARMED, m.Id("Wall Crusher - Spikes 12343")),
              (Lines{"MissionObjectiveMarkAsComplete(141, true)", "AddHint(116)"}));
}

// A sprung trap (a report the mission never asks for) teaches traps in five
// hints, 5 s apart: 35 at once, then 36 to 39 from timers 66 to 69.
TEST(VanguardOp2Vale, ASprungTrapGivesTheTrapHintsInTurn)
{
    V2 m;
    // The first hint is given at once and timer 66 is armed at 5 s.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_TRAP_ACTIVATION, m.Id("Wall Crusher - Spikes 12343")),
              (Lines{"AddHint(35)", "RegisterCountdownGameTimer(66, 5, -1)"}));
    // Each timer gives the next hint and arms the next timer at 5 s.
    EXPECT_EQ(m.TimerCalls(66), (Lines{"AddHint(36)", "RegisterCountdownGameTimer(67, 5, -1)"}));
    EXPECT_EQ(m.TimerCalls(67), (Lines{"AddHint(37)", "RegisterCountdownGameTimer(68, 5, -1)"}));
    EXPECT_EQ(m.TimerCalls(68), (Lines{"AddHint(38)", "RegisterCountdownGameTimer(69, 5, -1)"}));
    // Timer 69 gives the fifth hint and arms nothing.
    EXPECT_EQ(m.TimerCalls(69), Lines{"AddHint(39)"});
}

// The parameter is the difficulty the mission is made with.
class VanguardOp2Temple : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(VanguardOp2Temple, TheTempleSceneSwitchesTheAmbushOnOnEveryLevel)
{
    V2 m(GetParam());
    const Lines temple = m.Near("WP_LIZARD_TEMPLE_LORE_TRIGGER", 8);
    // The hard lizard ambush is switched on at every difficulty, once, and it is the only spawn
    // the temple scene touches.
    EXPECT_EQ(CountMatching(temple, "UnitSpawnEnable(\"Hard_Lizard_Spirit_Ambush\", true)"), 1u);
    EXPECT_EQ(CountMatching(temple, "UnitSpawnEnable(*)"), 1u);
}

// The difficulty's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2Temple, ::testing::Values(vtest::kEasy, vtest::kNormal, vtest::kHard),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return std::string(vtest::DifficultyName(info.param));
                         });

// Two cinematic shots wait for what a line runs past the time they give it:
// the opening's first city line past 0.75 s, the temple's third narrator
// line past 4 s. A line that ends just then adds no wait at all.
struct ShotWaitCase {
    // The name given to the case in the test output.
    const char* name;
    // The temple scene if true, else the opening.
    bool temple; // else the opening
    // The actor and the line whose length the host reports.
    std::uint32_t actor, line;
    // The length the host reports for that line.
    float seconds;
    const char* from;               // the line's call (opening) or the shot's path (temple)
    const char* to;                 // the next camera path
    std::vector<std::string> waits; // the waits between the two
};

void PrintTo(const ShotWaitCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp2ShotWaits : public ::testing::TestWithParam<ShotWaitCase> {};

// The host reports the row's line length, and the waits between the line and the next camera path
// are compared with the row's.
TEST_P(VanguardOp2ShotWaits, AShotWaitsOnlyForWhatItsLineRunsOver)
{
    const ShotWaitCase& c = GetParam();
    // Built with false so the opening can be run by hand; the temple case then needs StartPlay
    // before the waypoint.
    V2 m(vtest::kNormal, false);
    // Set before the scene so its wait uses this length.
    m.b.SetLineLength(c.actor, c.line, c.seconds);
    const std::size_t mark = m.Mark();
    if (c.temple) {
        m.StartPlay();
        m.Near("WP_LIZARD_TEMPLE_LORE_TRIGGER", 8);
    } else {
        m.RunTimer(0);
    }
    const Lines calls = m.CallsSince(mark);
    // The first call matching the row's start pattern; if none, the case stops.
    const std::size_t from = vtest::FindMatching(calls, c.from);
    ASSERT_NE(from, std::string::npos);
    // The search for the next path starts after the start, so an earlier camera path cannot match.
    const std::size_t to = vtest::FindMatching(calls, c.to, from + 1);
    ASSERT_NE(to, std::string::npos);
    // Only the calls strictly between the two: both ends are left out.
    const Lines between(calls.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                        calls.begin() + static_cast<std::ptrdiff_t>(to));
    // Only the Wait calls between them are kept; an empty list means no wait at all.
    EXPECT_EQ(vtest::Matching(between, "Wait*"), c.waits);
}

// 0.75 s gives no wait; 1.0 s gives WaitGameTime(0.25), that is 1.0 - 0.75. 4 s gives none; 4.5 s
// gives WaitSystemTime(0.5), that is 4.5 - 4. The opening waits in game time, the temple in system
// time.
INSTANTIATE_TEST_SUITE_P(
    VanguardOp2, VanguardOp2ShotWaits,
    ::testing::Values(
        ShotWaitCase{"OpeningLineOf750Ms", false, 11, 1110, 0.75f, "DialoguePlayLine(11, 1110, *",
                     "CameraFollowPath(\"CP_OPENING_CITY_SHOT\", *", {}},
        ShotWaitCase{"OpeningLineOf1000Ms", false, 11, 1110, 1.0f, "DialoguePlayLine(11, 1110, *",
                     "CameraFollowPath(\"CP_OPENING_CITY_SHOT\", *", {"WaitGameTime(0.25)"}},
        ShotWaitCase{"TempleLineOf4S", true, 10, 1120, 4.0f, "CameraFollowPath(\"CP_LIZARD_TEMPLE_SHOT_3\", *",
                     "CameraFollowPath(\"CP_LIZARD_TEMPLE_SHOT_3_TO_4\")", {}},
        ShotWaitCase{"TempleLineOf4AndAHalfS", true, 10, 1120, 4.5f, "CameraFollowPath(\"CP_LIZARD_TEMPLE_SHOT_3\", *",
                     "CameraFollowPath(\"CP_LIZARD_TEMPLE_SHOT_3_TO_4\")", {"WaitSystemTime(0.5, false, 0)"}}),
    [](const ::testing::TestParamInfo<ShotWaitCase>& info) { return std::string(info.param.name); });

class VanguardOp2Pentagram : public ::testing::TestWithParam<bool> {};

TEST_P(VanguardOp2Pentagram, TheZombiesAreSmashedOrDeletedWhenSkipped)
{
    const bool skipped = GetParam();
    V2 m;
    vhost::SetSkipSequence(m.b, {skipped});
    // The pentagram's scene runs all at once when the trigger is reached within 11.
    const Lines scene = m.Near("WP_HORNED_DEVIL_EVENT_TRIGGER", 11);
    // One skip query decides the whole scene.
    EXPECT_EQ(CountMatching(scene, "CinematicIsCinematicBeingSkipped()"), 1u);
    // Played, two zombies are smashed with UnitKillCritical; skipped, none are.
    EXPECT_EQ(CountMatching(scene, "UnitKillCritical(*)"), skipped ? 0u : 2u);
    // Skipped, the two zombies are deleted with the devil, three deletions; played, only the devil
    // is.
    EXPECT_EQ(CountMatching(scene, "UnitDelete(*)"), skipped ? 3u : 1u) << "the devil always goes";
}

// Named "played" and "skipped" in the output.
INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2Pentagram, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "skipped" : "played");
                         });

// ---- The end -------------------------------------------------------------------------------------

// Nothing in the mission arms the player's arrival at the ending's
// destination; when it comes all the same, the ending follows a second later.
TEST(VanguardOp2End, ThePlayerAtTheEndingsDestinationBringsTheEndingASecondLater)
{
    V2 m;
    // The report comes from outside the host and only arms timer 78 at 1 s.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ENDING_DEST"), 10),
              Lines{"RegisterCountdownGameTimer(78, 1, -1)"});
}

TEST(VanguardOp2End, OnEasyOneColumnFightsAndItsDeathWins)
{
    // On easy, so the column trigger makes no second column.
    V2 m(vtest::kEasy);
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::uint32_t archer = m.ToArcher(keeper, guardian);
    m.Fire(BSE_ANIMATION_COMPLETE, archer, kNone);
    // ToColumnScene reaches the column scene and returns the first column's id.
    const std::uint32_t column1 = m.ToColumnScene();
    const Lines trigger = m.Near("WP_COLUMN_TRIGGER", 10);
    // No health watch is armed, since no second column comes on easy.
    EXPECT_THAT(trigger, Not(Contains(vtest::Line("RegisterUnitHealthBelowPercentage(*)")))) << "no second column on easy";
    const std::string c = m.b.NameOf(column1);
    // The column's animation report under tag -1 moves it to player 7, sets it on the player and
    // closes roadblock 8 behind.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, column1, kNone),
              (Lines{"UnitChangePlayer(" + c + ", 7)", "UnitSetNonInteractable(" + c + ", false)",
                     "UnitAttackPlayerUnit(" + c + ", 0, false)", "SetRoadblockPassability(8, false)", "UnitGetType(" + c + ")"}));
    // Its death only arms timer 77 at 4 s.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, column1), Lines{"RegisterCountdownGameTimer(77, 4, -1)"});
    // Timer 77 completes objective 13, arms timer 78 at 1 s, plays sound 1120 at the ending's
    // place and unlocks the music.
    EXPECT_EQ(m.TimerCalls(77), (Lines{"MissionObjectiveMarkAsComplete(13, true)", "RegisterCountdownGameTimer(78, 1, -1)",
                                       "SoundPlaySoundAtWaypoint(1120, WP_ENDING_DEST, 1, 0, -1, false)", "MusicUnlockTheme()"}));
    const Lines ending = m.TimerCalls(78);
    // Timer 78 hides all units, opens roadblock 5, ends the cinematic, moves the camera, fades in
    // and ends the game won.
    EXPECT_THAT(ending, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "UnitHideAll(true, 0, false)",
                                         "GetObjectID(\"END_DOOR\")", "SetRoadblockPassability(5, true)",
                                         "CinematicEnd(1, true)", "GameCameraMoveToWaypoint(WP_CAMERA_FOCUS_AFTER_VALE)",
                                         "UnitHideAll(false, 0, false)", "CinematicFadeInAfterCinematicWithoutWait(0, true)",
                                         "EndGame(true, 0)"}));
    // The ending arms no timer 1, so nothing runs after EndGame.
    EXPECT_THAT(ending, Not(Contains(vtest::Line("RegisterCountdownGameTimer(1, *)")))) << "no timer 1 after the ending";
    // Only one EndGame, and a won one.
    EXPECT_EQ(m.b.EndGameCount(), 1);
    EXPECT_TRUE(m.b.Won());
}

// The ending closes by stopping what the three scene slots hold: here the
// opening's ice-cave loop in the third (no vale scene took that slot) and
// the column scene's two loops, each with a one-second fade, after the
// music is unlocked and before the cinematic ends.
TEST(VanguardOp2End, TheEndingStopsWhatTheSceneSlotsHold)
{
    V2 m(vtest::kEasy);
    // The opening's ice-cave loop, found by its sound's arguments; its handle is needed to match
    // the stop below.
    const std::string iceCave = m.ResultOf("SoundPlaySound(2288, 0.45, 3.5, *)");
    ASSERT_THAT(iceCave, ::testing::StartsWith("Sound#"));
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::uint32_t archer = m.ToArcher(keeper, guardian);
    m.Fire(BSE_ANIMATION_COMPLETE, archer, kNone);
    const std::uint32_t column1 = m.ToColumnScene();
    // The column scene's two loops, found by sound 1213 and sound 1209.
    const std::string columnFirst = m.ResultOf("SoundPlaySound(1213, *)");
    const std::string columnSecond = m.ResultOf("SoundPlaySound(1209, *)");
    ASSERT_THAT(columnFirst, ::testing::StartsWith("Sound#"));
    ASSERT_THAT(columnSecond, ::testing::StartsWith("Sound#"));
    // Radius 10 at the trigger, then the column's death and timer 77, as in the easy ending.
    m.Near("WP_COLUMN_TRIGGER", 10);
    m.Fire(BSE_UNIT_KILLED, column1);
    m.RunTimer(77);
    const Lines ending = m.TimerCalls(78);
    // The five calls from the unlock of the music are checked as one slice.
    const std::size_t unlock = vtest::FindMatching(ending, "MusicUnlockTheme()");
    ASSERT_NE(unlock, std::string::npos);
    // Checked first, so the slice below cannot run past the end of the calls.
    ASSERT_LT(unlock + 4, ending.size());
    // Each loop stops with a one-second fade in a fixed order: the column's two loops, then the
    // ice cave, before the cinematic ends.
    EXPECT_EQ(Lines(ending.begin() + static_cast<std::ptrdiff_t>(unlock), ending.begin() + static_cast<std::ptrdiff_t>(unlock) + 5),
              (Lines{"MusicUnlockTheme()", "SoundStopSound(" + columnFirst + ", 1)",
                     "SoundStopSound(" + columnSecond + ", 1)", "SoundStopSound(" + iceCave + ", 1)",
                     "CinematicEnd(1, true)"}));
    // The ice-cave loop is stopped only here, with no other stop for it anywhere in the ending.
    EXPECT_EQ(CountMatching(ending, "SoundStopSound(" + iceCave + ", *)"), 1u) << "the ice-cave loop is stopped once";
}

struct BonusCase {
    const char* name;
    // Written to the golemAwakened byte.
    bool golemAwake;
    // The host's answer to whether Unit#1 lives.
    bool golemAlive;
    // Written to the guardsSlain word.
    std::uint32_t guardsSlain;
    // Written to the graveKeeperSlain byte.
    bool keeperSlain;
    // Whether the ending enables and completes objective 147.
    bool bonus147;
    // Whether the ending enables and completes objective 148.
    bool bonus148;
};

void PrintTo(const BonusCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp2Bonus : public ::testing::TestWithParam<BonusCase> {};

// The ending is reached on easy, then the golem's and the guards' state is overwritten from the
// case before timer 77.
TEST_P(VanguardOp2Bonus, BonusObjectivesFollowTheGolemAndTheGuards)
{
    const BonusCase& c = GetParam();
    V2 m(vtest::kEasy);
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::uint32_t archer = m.ToArcher(keeper, guardian);
    // The archer's report comes before the column scene, as in the other easy endings.
    m.Fire(BSE_ANIMATION_COMPLETE, archer, kNone);
    const std::uint32_t column1 = m.ToColumnScene();
    m.Near("WP_COLUMN_TRIGGER", 10);
    m.Fire(BSE_UNIT_KILLED, column1);
    // The play so far, with the golem and the guards as the case has them.
    Bytes block = m.SaveBlock();
    // The bytes and the word are written after the column has died and before timer 77, so the
    // ending reads the case's values.
    block[Offset("golemAwakened")] = c.golemAwake;
    SetWordAt(block, Offset("guardsSlain"), c.guardsSlain);
    block[Offset("graveKeeperSlain")] = c.keeperSlain;
    ASSERT_TRUE(m.LoadBlock(block));
    // The golem's life is the host's answer, not a byte.
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.IdOf("Unit#1"))}, Value::B(c.golemAlive));
    m.RunTimer(77);
    const Lines ending = m.TimerCalls(78);
    // Each bonus objective is enabled for player 0 and then completed with false, once if the case
    // expects it and not at all otherwise.
    EXPECT_EQ(CountMatching(ending, "MissionObjectiveEnable(147, 0, -1, false, false)"), c.bonus147 ? 1u : 0u);
    EXPECT_EQ(CountMatching(ending, "MissionObjectiveMarkAsComplete(147, false)"), c.bonus147 ? 1u : 0u);
    EXPECT_EQ(CountMatching(ending, "MissionObjectiveEnable(148, 0, -1, false, false)"), c.bonus148 ? 1u : 0u);
    EXPECT_EQ(CountMatching(ending, "MissionObjectiveMarkAsComplete(148, false)"), c.bonus148 ? 1u : 0u);
    // The bonus calls all come before EndGame, which is the ending's last call.
    EXPECT_EQ(ending.back(), "EndGame(true, 0)");
}

// 147 needs the golem awake and alive. For 148 the rows set the boundaries: with the keeper slain
// 10 guards give it and 9 do not; with him alive 10 and 19 do not and 20 do.
INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2Bonus,
                         ::testing::Values(BonusCase{"golem_joined", true, true, 0, false, true, false},
                                           BonusCase{"golem_dead", true, false, 0, false, false, false},
                                           BonusCase{"golem_asleep", false, true, 0, false, false, false},
                                           BonusCase{"ten_guards_keeper_slain", false, true, 10, true, false, true},
                                           BonusCase{"nine_guards_keeper_slain", false, true, 9, true, false, false},
                                           BonusCase{"ten_guards_keeper_alive", false, true, 10, false, false, false},
                                           BonusCase{"nineteen_guards", false, true, 19, false, false, false},
                                           BonusCase{"twenty_guards", true, true, 20, false, true, true}),
                         [](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp2End, ThePartyLostEndsTheBattleLostOnce)
{
    V2 m;
    // The loss only arms timer 83 at 3 s.
    EXPECT_EQ(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
              Lines{"RegisterCountdownGameTimer(83, 3, -1)"});
    // Timer 83 ends the game lost.
    EXPECT_EQ(m.TimerCalls(83), Lines{"EndGame(false, 0)"});
    EXPECT_EQ(m.b.EndGameCount(), 1);
    EXPECT_FALSE(m.b.Won());
    // Checked before the reports below, so only the run up to the defeat is judged.
    m.ExpectNoAnomalies();
    // Reports after the end (the host sends none) are not handled: the
    // defeat's timer and report again, a place, a talk.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 83), Lines{});
    EXPECT_EQ(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), Lines{});
    EXPECT_EQ(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_GOLEM_FACING"), 10), Lines{});
    EXPECT_EQ(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 78), Lines{});
    // None of those four reports ends the game again.
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

} // namespace
} // namespace vanguard2
