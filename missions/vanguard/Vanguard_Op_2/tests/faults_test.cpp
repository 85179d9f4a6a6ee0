// Vanguard_Op_2: the faults the mission mends, each shown in the play that
// would bring it out.
#include "L_Random.h"
#include "BlockLayout.h"
#include "VanguardOp2Test.h"
#include "vhost/testing/MissionTest.h"

namespace vanguard2 {
namespace {

using vhost::Value;
using vtest::CountMatching;

// ---- The second column's death, watched once -------------------------------

class VanguardOp2ColumnDeath : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(VanguardOp2ColumnDeath, TheBattleEndsOnceWhenTheSecondColumnDiesLast)
{
    V2 m(GetParam());
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::uint32_t archer = m.ToArcher(keeper, guardian);
    m.Fire(BSE_ANIMATION_COMPLETE, archer, kNone);
    const std::uint32_t column1 = m.ToColumnScene();
    const std::uint32_t column2 = m.Id("CARYATID_COLUMN_2");

    m.Near("WP_COLUMN_TRIGGER", 10);
    // Each column, awake, goes to player 7 and closes its own road block:
    // the first 8, the second 7.
    const std::string c1 = m.b.NameOf(column1), c2 = "CARYATID_COLUMN_2";
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, column1, kNone),
              (Lines{"UnitChangePlayer(" + c1 + ", 7)", "UnitSetNonInteractable(" + c1 + ", false)",
                     "UnitAttackPlayerUnit(" + c1 + ", 0, false)", "SetRoadblockPassability(8, false)",
                     "UnitGetType(" + c1 + ")"}));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, column1, 90),
                vtest::ContainsInOrder({"UnitSetNonInteractable(" + c2 + ", false)", "UnitPlayAnimationOnce(" + c2 + ", 84, -1)",
                                 "UnitSetNonInteractable(" + c2 + ", true)", "RegisterAnimationComplete(" + c2 + ", -1)",
                                 "RevealFogOfWarToPlayerAtWaypoint(0, WP_CARYATID_COLUMN_DESTINATION, 15)"}));
    EXPECT_EQ(m.PendingFor(BSE_UNIT_KILLED, column2), 1u) << "the second column's death is watched once";
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, column2, kNone),
              (Lines{"UnitChangePlayer(" + c2 + ", 7)", "UnitSetNonInteractable(" + c2 + ", false)",
                     "UnitAttackPlayerUnit(" + c2 + ", 0, false)", "SetRoadblockPassability(7, false)",
                     "UnitGetType(" + c2 + ")"}));

    m.Fire(BSE_UNIT_KILLED, column1);
    EXPECT_FALSE(m.TimerArmed(77)) << "the second column still stands";
    m.Fire(BSE_UNIT_KILLED, column2);
    EXPECT_EQ(m.b.PendingCount(BSE_COUNTDOWN_TIMER_EXPIRED) >= 1, true);
    EXPECT_EQ(m.PendingFor(BSE_COUNTDOWN_TIMER_EXPIRED, 77), 1u);

    const std::size_t mark = m.Mark();
    for (int n = 0; n < 40 && m.b.RunNextTimer();)
        ++n;
    const Lines calls = m.CallsSince(mark);
    EXPECT_EQ(m.b.EndGameCount(), 1);
    EXPECT_TRUE(m.b.Won());
    EXPECT_EQ(vtest::CountMatching(calls, "MissionObjectiveMarkAsComplete(13, true)"), 1u);
    EXPECT_EQ(vtest::CountMatching(calls, "MissionObjectiveEnable(148, *)") +
                  vtest::CountMatching(calls, "MissionObjectiveEnable(147, *)"),
              0u) << "no bonus earned in this play";
    m.ExpectNoAnomalies();
    // Nothing after the end is handled: the ending's timer, a column's
    // death, the defeat.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 78), Lines{});
    EXPECT_EQ(m.CallEventOutsideHost(BSE_UNIT_KILLED, column2), Lines{});
    EXPECT_EQ(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), Lines{});
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2ColumnDeath, ::testing::Values(vtest::kNormal, vtest::kHard),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return std::string(vtest::DifficultyName(info.param));
                         });

// ---- The analyzer: one draw pending at a time -------------------------------

unsigned AnalyzerItem(int draw)
{
    const unsigned items[5] = {129, 41, 34, 34, 1};
    return items[draw];
}

TEST(VanguardOp2Analyzer, EachCastIsHandedOverBeforeTheNextAndTheFourthDisarms)
{
    V2 m;
    const std::uint32_t analyzer = m.Id("POTION_ANALYZER");
    // A fixed clock: Load seeds the mission's generator with it.
    m.b.Answer("GetSystemTime", Value::U(4242));
    m.SaveAndLoad();
    m.b.Answer("PlayerCanReceiveMissionItem", Value::B(true));
    L_Random expected;
    expected.Seed(4242);
    {
        // The clock's four draws reach both ends of 0 to 4.
        L_Random ahead;
        ahead.Seed(4242);
        std::vector<int> draws;
        for (int use = 1; use <= 4; ++use)
            draws.push_back(ahead.Range(0, 4));
        ASSERT_THAT(draws, ::testing::IsSupersetOf({0, 4}));
    }

    for (int use = 1; use <= 4; ++use) {
        ASSERT_EQ(m.PendingFor(BSE_SPELL_ACTIVATED_ON_OBJECT, analyzer), 1u) << "use " << use;
        const unsigned item = AnalyzerItem(expected.Range(0, 4));
        const Lines cast = m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, analyzer, 369);
        EXPECT_THAT(cast, Contains(vtest::Line("PlayerCanReceiveMissionItem(0, " + std::to_string(item) + ")")));
        EXPECT_EQ(m.PendingFor(BSE_SPELL_ACTIVATED_ON_OBJECT, analyzer), 0u)
            << "no second cast while the draw of use " << use << " waits";
        EXPECT_EQ(vtest::CountMatching(cast, "MissionObjectiveEnable(149, 0, -1, false, false)"), use == 4 ? 1u : 0u);
        EXPECT_EQ(vtest::CountMatching(cast, "MissionObjectiveMarkAsComplete(149, false)"), use == 4 ? 1u : 0u);
        EXPECT_THAT(cast, vtest::ContainsInOrder({"ObjectPlayAnimation(POTION_ANALYZER, 0, -1, false)",
                                                  "RegisterCountdownGameTimer(53, 3, -1)"}));
        // The hand-over: the item, the analyzer's closing animation and its
        // one-shot sound, then the next cast is taken (not after the fourth).
        Lines handOver = {"PlayerGiveMissionItem(0, " + std::to_string(item) + ", true)",
                          "ObjectPlayAnimation(POTION_ANALYZER, 30, -1, false)",
                          "SoundPlaySoundAtWaypoint(519, WP_POTION_SPAWN, -1, 0, -1, false)"};
        if (use < 4)
            handOver.push_back("RegisterSpellActivatedOnObject(POTION_ANALYZER, 369)");
        EXPECT_EQ(m.TimerCalls(53), handOver);
    }
    EXPECT_EQ(m.PendingFor(BSE_SPELL_ACTIVATED_ON_OBJECT, analyzer), 0u) << "disarmed after the fourth use";
}

TEST(VanguardOp2Analyzer, AnItemThePlayerCannotTakeGivesItemEightySixAndStaysArmed)
{
    V2 m;
    const std::uint32_t analyzer = m.Id("POTION_ANALYZER");
    m.b.Answer("PlayerCanReceiveMissionItem", Value::B(false));
    const Lines cast = m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, analyzer, 369);
    EXPECT_THAT(cast, vtest::ContainsInOrder({"PlayerGiveMissionItem(0, 86, true)",
                                              "RegisterSpellActivatedOnObject(POTION_ANALYZER, 369)",
                                              "AddGameMessageText(1195, -1)"}));
    EXPECT_FALSE(m.TimerArmed(53));
    // That use does not count: four more are needed for objective 149.
    m.b.Answer("PlayerCanReceiveMissionItem", Value::B(true));
    std::size_t completions = 0;
    for (int use = 1; use <= 4; ++use) {
        completions += vtest::CountMatching(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, analyzer, 369),
                                            "MissionObjectiveMarkAsComplete(149, false)");
        EXPECT_EQ(completions, use == 4 ? 1u : 0u);
        m.RunTimer(53);
    }
}

// ---- The sunroof vampires -------------------------------------------------------

// Nothing in the mission arms the sunroof's trigger for player 0, so its
// report comes from outside the host's triggers; what follows runs on the
// host's own timers and the deaths the mission watches. Three vampires drop
// in, then waves of the type and place the mission's generator draws; the
// fifth vampire slain gives hint 23.
TEST(VanguardOp2Sunroof, ThreeVampiresThenWavesOfTheDrawnTypeAndTheFifthDeathGivesAHint)
{
    V2 m;
    // The clock's two waves draw both types (a 1, then 2) and both outer
    // spawn points (n 0, then 2).
    m.b.Answer("GetSystemTime", Value::U(4253));
    m.SaveAndLoad();
    L_Random expected;
    expected.Seed(4253);
    const std::uint32_t trigger = m.Id("WP_VAMPIRE_SUNROOF_TRIGGER");
    EXPECT_EQ(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 1, trigger, 10), Lines{}) << "another player";
    EXPECT_EQ(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 10),
              (Lines{"AddLoreEntry(6, true)", "RegisterCountdownGameTimer(24, 2, -1)"}));
    const std::size_t mark = m.Mark();
    // The three drop in 2 s, then 3 s, then 2 s apart.
    EXPECT_THAT(m.TimerCalls(24), Contains(vtest::Line("RegisterCountdownGameTimer(25, 3, -1)")));
    EXPECT_THAT(m.TimerCalls(25), Contains(vtest::Line("RegisterCountdownGameTimer(26, 2, -1)")));
    EXPECT_THAT(m.TimerCalls(26), Not(Contains(vtest::Line("RegisterCountdownGameTimer(*)"))));
    EXPECT_EQ(vtest::Matching(m.CallsSince(mark), "UnitCreateWithStateAnimStateAndScale(*)"),
              (Lines{"UnitCreateWithStateAnimStateAndScale(102, 2, Unit#17, WP_VAMPIRE_SUNROOF_SPAWN_1, 22, (1.33, 1.33, 1.33), false, true)",
                     "UnitCreateWithStateAnimStateAndScale(103, 2, Unit#18, WP_VAMPIRE_SUNROOF_SPAWN_2, 22, (1.33, 1.33, 1.33), false, true)",
                     "UnitCreateWithStateAnimStateAndScale(102, 2, Unit#19, WP_VAMPIRE_SUNROOF_SPAWN_3, 22, (1.33, 1.33, 1.33), false, true)"}));
    const std::vector<std::uint32_t> sunroof = m.AllCreatedBy("UnitCreateWithStateAnimStateAndScale(*)", 2, mark);
    ASSERT_EQ(sunroof.size(), 3u);
    // The waves wait until all three are dead.
    for (std::uint32_t v : sunroof)
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(v)}, Value::B(true));
    for (std::size_t i = 0; i < 3; ++i) {
        if (i == 2)
            m.b.ClearAnswers("UnitIsUnitAlive");
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(sunroof[i])}, Value::B(false));
        m.Fire(BSE_UNIT_KILLED, sunroof[i]);
        EXPECT_EQ(m.TimerArmed(27), i == 2) << "after death " << i + 1;
    }
    // Three slain, no ambush wave spawned yet: the two counters differ.
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("vampiresSlain")), 3u);
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("ambushSpawned")), 0u);
    m.b.ClearAnswers("UnitIsUnitAlive");
    for (int wave = 1; wave <= 2; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        const int a = expected.Range(1, 2);
        const int n = expected.Range(0, 2);
        ASSERT_EQ(a, wave) << "the clock's draw";
        ASSERT_EQ(n, 2 * (wave - 1)) << "the clock's draw";
        const std::size_t at = m.Mark();
        const Lines calls = m.TimerCalls(27);
        EXPECT_THAT(calls, Contains(vtest::Line("UnitCreateWithStateAnimStateAndScale(" +
                                                std::string(a == 1 ? "103" : "102") + ", 2, *, WP_VAMPIRE_SUNROOF_SPAWN_" +
                                                std::to_string(n + 1) + ", 22, (1.33, 1.33, 1.33), false, true)")));
        const float delay = expected.Range(3.0f, 6.0f);
        EXPECT_NEAR(m.TimerDelay(27), delay, 1e-4);
        const std::uint32_t vampire = m.CreatedBy("UnitCreateWithStateAnimStateAndScale(*)", 2, at);
        EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, vampire), wave == 2 ? Lines{"AddHint(23)"} : Lines{});
    }
}

// The fifth vampire slain, and only the fifth, gives hint 23; an ambush
// vampire that comes once five are slain is not watched, while those that
// came before still count when they fall.
TEST(VanguardOp2Sunroof, OnlyTheFifthDeathGivesTheHintAndVampiresAfterItGoUnwatched)
{
    V2 m;
    m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VAMPIRE_SUNROOF_TRIGGER"), 10);
    std::size_t mark = m.Mark();
    m.RunTimer(24);
    m.RunTimer(25);
    m.RunTimer(26);
    for (std::uint32_t v : m.AllCreatedBy("UnitCreateWithStateAnimStateAndScale(*)", 2, mark))
        m.Fire(BSE_UNIT_KILLED, v); // slain 1 to 3
    ASSERT_TRUE(m.TimerArmed(27));

    // One wave: the vampire it made, alive, and whether its death is watched.
    const auto wave = [&m](const char* which) {
        SCOPED_TRACE(which);
        const std::size_t at = m.Mark();
        const Lines calls = m.TimerCalls(27);
        const std::uint32_t v = m.CreatedBy("UnitCreateWithStateAnimStateAndScale(*)", 2, at);
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(v)}, Value::B(true));
        return std::make_pair(v, CountMatching(calls, "RegisterUnitKilled(*)"));
    };
    const auto kill = [&m](std::uint32_t v) {
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(v)}, Value::B(false));
        return vtest::Matching(m.FireAndCalls(BSE_UNIT_KILLED, v), "AddHint(*");
    };
    const auto [a, aWatched] = wave("first wave");
    const auto [b, bWatched] = wave("second wave");
    const auto [c, cWatched] = wave("third wave");
    EXPECT_EQ(aWatched + bWatched + cWatched, 3u) << "each watched while fewer than five are slain";
    EXPECT_EQ(kill(a), Lines{}) << "the fourth death";
    EXPECT_EQ(kill(b), (Lines{"AddHint(23)"})) << "the fifth death";
    EXPECT_EQ(wave("the wave at five slain").second, 0u) << "made with five slain: not watched";
    EXPECT_EQ(kill(c), Lines{}) << "the sixth death gives no second hint";
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("vampiresSlain")), 6u);
}

// A unit of player 3 under the sunroof dies there, with the death animation
// the generator draws; while a vampire lives the trigger is armed again for
// player 3, whose next report the host brings. Its first report comes from
// outside the host's triggers: nothing in the mission arms it.
TEST(VanguardOp2Sunroof, PlayerThreeUnderTheSunroofDiesAndTheTriggerWaitsForTheNextWhileVampiresLive)
{
    V2 m;
    // The clock's two draws give both death animations: 72, then 71.
    m.b.Answer("GetSystemTime", Value::U(779));
    m.SaveAndLoad();
    L_Random expected;
    expected.Seed(779);
    const std::uint32_t trigger = m.Id("WP_VAMPIRE_SUNROOF_TRIGGER");
    const std::uint32_t victim = m.Id("A_PLAYER_3_UNIT");
    m.b.AnswerOut("UnitGetFirstUnitNearWaypoint", {Value::U(trigger), Value::U(3)}, 3, Value::U(victim));
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(victim)}, Value::B(true));
    m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 10);
    const std::size_t mark = m.Mark();
    m.RunTimer(24);
    m.RunTimer(25);
    m.RunTimer(26);
    const std::vector<std::uint32_t> vampires = m.AllCreatedBy("UnitCreateWithStateAnimStateAndScale(*)", 2, mark);
    ASSERT_EQ(vampires.size(), 3u);
    const std::uint32_t vampire = vampires[0];
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(vampire)}, Value::B(true));

    const std::string animation = expected.Range(0, 1) == 0 ? "71" : "72";
    ASSERT_EQ(animation, "72") << "the clock's draw";
    EXPECT_EQ(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 3, trigger, 200),
              (Lines{"UnitGetFirstUnitNearWaypoint(WP_VAMPIRE_SUNROOF_TRIGGER, 3, 200, A_PLAYER_3_UNIT, false, -1)",
                     "UnitOverrideDeathAnimation(A_PLAYER_3_UNIT, " + animation + ")",
                     "UnitIsUnitAlive(A_PLAYER_3_UNIT)", "UnitKill(A_PLAYER_3_UNIT)",
                     "UnitIsUnitAlive(" + m.b.NameOf(vampire) + ")", "RegisterCountdownGameTimer(71, 0.1, -1)"}));
    EXPECT_EQ(m.TimerCalls(71), Lines{"RegisterPlayerNearWaypoint(3, WP_VAMPIRE_SUNROOF_TRIGGER, 200)"});

    // The next one comes through the host; with every vampire dead the
    // trigger is not armed again.
    for (std::uint32_t v : vampires)
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(v)}, Value::B(false));
    const Lines next = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 3, trigger, 200);
    const std::string second = expected.Range(0, 1) == 0 ? "71" : "72";
    ASSERT_EQ(second, "71") << "the clock's draw";
    EXPECT_THAT(next, vtest::ContainsInOrder({"UnitOverrideDeathAnimation(A_PLAYER_3_UNIT, " + second + ")",
                                              "UnitKill(A_PLAYER_3_UNIT)"}));
    EXPECT_THAT(next, Contains(vtest::Line("UnitKill(A_PLAYER_3_UNIT)")));
    EXPECT_THAT(next, Not(Contains(vtest::Line("RegisterCountdownGameTimer(71, *)"))));
}

// ---- The walk to the gate runs once -----------------------------------------

TEST(VanguardOp2GuideWalk, TheDevilRouteAfterTheArchersWalkOnlyCompletesObjective145)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::uint32_t archer = m.ToArcher(keeper, guardian);
    m.Fire(BSE_ANIMATION_COMPLETE, archer, kNone); // the archer walks: timer 79 at 30 s
    ASSERT_TRUE(m.TimerArmed(79));

    // The spell still works on the keeper: the devil rises and falls, the
    // guardian comes back and thanks the party.
    const std::uint32_t devil = m.ToDevil(keeper);
    std::size_t mark = m.Mark();
    m.RunTimer(106);
    const std::uint32_t newGuardian = m.Created("UnitCreate(27, *)", mark);
    m.SaveAndLoad(); // the guard is part of the saved game
    m.Fire(BSE_UNIT_KILLED, devil);
    mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, newGuardian);
    const std::size_t tag22 = m.AwaitTag(22, mark);
    ASSERT_NE(tag22, std::string::npos);
    const Lines thanks = m.CallsOf(tag22);
    EXPECT_EQ(thanks, Lines{"MissionObjectiveMarkAsComplete(145, true)"});

    // One walk, one gate, one column scene.
    mark = m.Mark();
    for (int n = 0; n < 60 && m.b.RunNextTimer();)
        ++n;
    const Lines later = m.JournalSince(mark);
    EXPECT_EQ(vtest::CountMatching(later, "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 48, *)"), 1u);
    EXPECT_EQ(vtest::CountMatching(later, "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 80, *)"), 1u);
    EXPECT_EQ(vtest::CountMatching(later, "UnitCreateAtLocationExactWithScale(128, *)"), 1u);
    EXPECT_EQ(vtest::CountMatching(later, "UnitMoveWaypoint(*, WP_SKELETON_ARCHER_SMASH, *)"), 1u);
    EXPECT_THAT(later, Contains(vtest::Line("UnitMoveWaypoint(" + m.b.NameOf(archer) + ", WP_SKELETON_ARCHER_SMASH, *)")))
        << "the archer, not the temple warrior, walks on";
    EXPECT_EQ(m.PendingFor(BSE_UNIT_KILLED, m.IdOf(vtest::ArgOf(vtest::Matching(later, "UnitCreateAtLocationExactWithScale(*)").front(), 2))), 1u);
}

TEST(VanguardOp2GuideWalk, AnArcherRisingAfterTheWarriorsWalkDoesNotTakeOver)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    // The devil route first: the warrior walks.
    const std::uint32_t devil = m.ToDevil(keeper);
    m.RunTimer(106);
    std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_KILLED, devil);
    const std::uint32_t newGuardian = m.IdOf(vtest::ArgOf(vtest::Matching(m.JournalSince(0), "UnitCreate(27, *)").back(), 2));
    m.Fire(BSE_DIALOGUE_WITH_NPC, newGuardian);
    m.AwaitTag(22, mark);
    EXPECT_TRUE(m.TimerArmed(79));
    const std::uint32_t warrior = m.Created("UnitCreate(30, 2, *, WP_GRAVEYARD_SPIRIT_SPAWN, *)", mark);

    // The keeper is dead here, so no archer can rise; the guide stays the
    // warrior through timer 48.
    mark = m.Mark();
    m.RunTimer(79);
    const Lines gate = m.TimerCalls(48);
    EXPECT_THAT(gate, Contains(vtest::Line("UnitMoveWaypoint(" + m.b.NameOf(warrior) + ", WP_SKELETON_ARCHER_SMASH, *)")));
}

// ---- The devil slain before the guardian returns ----------------------------

TEST(VanguardOp2DevilSlainEarly, TheReturningGuardianCanBeTalkedToAndTheBattleWon)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::uint32_t devil = m.ToDevil(keeper);
    m.RunTimer(104); // the devil attacks
    ASSERT_TRUE(m.TimerArmed(106));
    m.Fire(BSE_UNIT_KILLED, devil); // slain before the guardian is back
    std::size_t mark = m.Mark();
    const Lines back = m.TimerCalls(106);
    const std::uint32_t newGuardian = m.Created("UnitCreate(27, *)", mark);
    const std::string g = m.b.NameOf(newGuardian);
    EXPECT_THAT(back, vtest::ContainsInOrder({"UnitSetNPCDialogueState(" + g + ", 3)", "RegisterDialogueWithNPC(" + g + ")"}));

    mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, newGuardian);
    m.AwaitTag(22, mark);
    EXPECT_TRUE(m.TimerArmed(79)) << "the temple warrior sets out";
    const std::uint32_t column1 = m.ToColumnScene();
    m.Near("WP_COLUMN_TRIGGER", 10);
    m.Fire(BSE_ANIMATION_COMPLETE, column1, kNone);
    m.Fire(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, column1, 90);
    m.Fire(BSE_UNIT_KILLED, column1);
    m.Fire(BSE_UNIT_KILLED, m.Id("CARYATID_COLUMN_2"));
    for (int n = 0; n < 40 && m.b.RunNextTimer();)
        ++n;
    EXPECT_TRUE(m.b.Won());
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

// ---- A respawn count past five from a saved game ---------------------------------

TEST(VanguardOp2GuardRespawns, ACountPastFiveFromASavedGameBringsNoMoreGuards)
{
    V2 m;
    m.Near("WP_LORE_GUARDS_SPAWN_2", 5);
    m.RunTimer(44);
    std::size_t mark = m.Mark();
    m.RunTimer(45);
    const std::uint32_t guard1 = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_1, *)", mark);
    const std::uint32_t guard2 = m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_2, *)", mark);
    Bytes block = m.SaveBlock();
    SetWordAt(block, Offset("guardRespawns", 0), 7);
    SetWordAt(block, Offset("guardRespawns", 1), 4);
    ASSERT_TRUE(m.LoadBlock(block));
    m.Fire(BSE_UNIT_KILLED, guard1);
    EXPECT_EQ(m.TimerCalls(46), Lines{}) << "seven returns are past five: no more";
    m.Fire(BSE_UNIT_KILLED, guard2);
    EXPECT_EQ(m.TimerCalls(46), (Lines{"ObjectPlayAnimation(VORM_STATUE_2, 0, -1, false)",
                                       "RegisterCountdownGameTimer(87, 2, -1)"}))
        << "four returns: the fifth may come";
    EXPECT_THAT(m.TimerCalls(87), Contains(vtest::Line("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_2, false, true)")));
}

// ---- The spell before the quest talk -------------------------------------------

TEST(VanguardOp2UndeadCrumble, UndeadThatNeverRoseAreNotKilled)
{
    V2 m;
    std::size_t mark = m.Mark();
    m.Near("WP_GRAVE_KEEPER_QUEST_TRIGGER", 7);
    const std::uint32_t keeper = m.Created("UnitCreate(75, *)", mark);
    // Spell 458 at once, before anyone talked to him: no undead have risen.
    mark = m.Mark();
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, keeper, 458);
    m.AwaitTag(25, mark);
    m.AwaitReport(vtest::TimerReportLine(102), mark);
    const Lines calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitKillCritical(*)"), 0u);
    EXPECT_EQ(vtest::Matching(calls, "UnitKill(*)"), Lines{"UnitKill(" + m.b.NameOf(keeper) + ")"});
    EXPECT_EQ(CountMatching(calls, "CameraJitterFull(1, 0.5, 0)"), 4u) << "the ground still shakes";
    EXPECT_THAT(calls, Contains(vtest::Line("UnitCreateWithStateAnimState(162, 2, *, WP_GRAVE_KEEPER_SPAWN, 74, false, true)")));
}

TEST(VanguardOp2UndeadCrumble, RisenUndeadDieInOrderSomeCritically)
{
    V2 m;
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const Lines risen = vtest::Matching(m.CallsSince(0), "UnitCreateWithStateAnimState(*, 2, *, WP_UNDEAD_SPAWN_*)");
    ASSERT_EQ(risen.size(), 10u);
    const std::size_t mark = m.Mark();
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, keeper, 458);
    m.AwaitReport(vtest::TimerReportLine(102), mark);
    Lines expected;
    for (std::size_t n = 0; n < 10; ++n) {
        const bool critical = n == 0 || n == 2 || n == 4 || n == 5 || n == 6;
        expected.push_back(std::string(critical ? "UnitKillCritical(" : "UnitKill(") + vtest::ArgOf(risen[n], 2) + ")");
    }
    EXPECT_EQ(vtest::Only(m.CallsSince(mark), {"UnitKillCritical(Unit*", "UnitKill(Unit*"}),
              vtest::Cat({Lines{"UnitKill(" + m.b.NameOf(keeper) + ")"}, expected}));
}

} // namespace
} // namespace vanguard2
