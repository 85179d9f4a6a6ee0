// Vanguard_Op_1, the end: the giant at the potion merchant's, the frost
// giant and its wolves, the weapon-225 hits and the kill counter, victory
// with its bonus objectives (all bugbears dead among them), and defeat.
// Driven through the built plug-in.
#include "subplots_support.h"

namespace {

using namespace subplots;

struct Giant {
    // Host-reported unit names. The wolves stay empty until WithWolves reads them from a draw-off.
    std::string giant, wolf1, wolf2;
};

// The ettins are beaten and the player reaches the frost giant: the giant
// cinematic plays and creates the giant and its wolves.
Giant ReachFrostGiant(Mission& m)
{
    // Timer 32 arms the approach to WP_FROST_GIANT once the ettins are beaten, as the forest tests
    // show.
    BeatEttins(m);
    m.RunTimer(32);
    const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_FROST_GIANT"), 15);
    Giant g;
    // Find gives the index of the first match, or npos. The giant's name is the first argument of
    // its weapon-225 registration; if that call is missing, the failure is recorded and giant
    // stays empty.
    const std::size_t hit = Find(calls, "RegisterUnitHitByWeaponType(*, 225)");
    EXPECT_NE(hit, npos);
    if (hit != npos)
        g.giant = Args(calls[hit]).at(0);
    return g;
}

// The player draws off: the giant and the wolves go back to their posts.
Calls DrawOff(Mission& m)
{
    // A count event at WP_FROST_GIANT with value 0 is the draw-off. The approach arms that count
    // with radius 35.
    return m.FireCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_FROST_GIANT"), 0);
}

// Reads the wolf names from the draw-off's move orders to the two wolf retreat waypoints. A name
// not found keeps the value passed in.
Giant WithWolves(Mission& m, Giant g, const Calls& drawOff)
{
    for (const std::string& c : drawOff) {
        if (Matches(c, "UnitMoveWaypoint(*, WP_WOLF1_RETREAT, *"))
            g.wolf1 = Args(c).at(0);
        if (Matches(c, "UnitMoveWaypoint(*, WP_WOLF2_RETREAT, *"))
            g.wolf2 = Args(c).at(0);
    }
    return g;
}

// ---- The giant at the potion merchant's ----------------------------------------

TEST(FrostGiantMerchant, TheGiantTalksThenTurnsHostile)
{
    Mission m;
    m.Start();
    const std::uint32_t merchant = m.Id("WP_POTION_MERCHANT");
    // The first approach, within 40, only completes objective 132. The talk comes at 15.
    EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, merchant, 40),
              (Calls{"MissionObjectiveMarkAsComplete(132, true)"}));

    const std::size_t talk = m.Mark();
    const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, merchant, 15);
    const std::vector<std::string> started = m.Started(calls);
    ASSERT_EQ(started.size(), 1u);
    const std::string s = started[0];
    const std::string node = "DialogueAddNodeToDialogueStream(" + s + ", *)";
    // Tag 105 is registered once, before its three lines, and tag 103 before the last line.
    EXPECT_TRUE(Are(calls, {"SetTerrainLayerToAboveGround()", "GameCameraScrollToUnit(FROST_GIANT, 1)",
                            "DialogueCreateMonologueStream(true, " + s + ", true, true, false)",
                            "RegisterDialogueLine(105)", node, node, node, "RegisterDialogueLine(103)", node,
                            "DialogueStartDialogueStream(" + s + ")"}));
    EXPECT_EQ(m.StreamLines(s), (Lines{10000, 10002, 10004, 10006}));
    // The tags follow the lines: three lines keep 105 and the fourth has 103.
    EXPECT_EQ(m.StreamTags(s), (Lines{105, 105, 105, 103}));
    EXPECT_EQ(m.Speaker(s), "FROST_GIANT");

    // His first line (tag 105) turns him to the player, his last (tag 103)
    // turns him hostile; tag 105 was armed once, so the two lines that keep
    // it report nothing more.
    EXPECT_EQ(m.TagCalls(105, talk), (Calls{"UnitFaceNearestPlayerUnit(FROST_GIANT, 0, true, false)"}));
    EXPECT_EQ(m.TagCalls(103, talk), (Calls{"UnitChangePlayer(FROST_GIANT, 1)"}));
    // One report of tag 105, not three.
    EXPECT_EQ(m.TagReports(105, talk), 1u);
    EXPECT_EQ(m.FireCalls(BSE_UNIT_KILLED, m.Id("FROST_GIANT")), Calls{}) << "his death changes nothing";
}

// ---- The frost giant and its wolves --------------------------------------------

TEST(FrostGiantPost, TheGiantGuardsItsPostAndFallsBackWhenThePlayerDrawsOff)
{
    Mission m;
    m.Start();
    BeatEttins(m);
    m.RunTimer(32);
    const std::uint32_t wp = m.Id("WP_FROST_GIANT");
    const Calls first = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, wp, 15);
    ASSERT_FALSE(first.empty());
    // The first approach starts by revealing fog within 20 of the giant's waypoint.
    EXPECT_EQ(first.front(), "RevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20)");
    ASSERT_GE(first.size(), 3u);
    // The giant's name is the first argument of the second-to-last call, which the next check pins
    // as its weapon-225 registration.
    const std::string giant = Args(first[first.size() - 2]).at(0);
    EXPECT_EQ(Calls(first.end() - 2, first.end()),
              (Calls{"RegisterUnitHitByWeaponType(" + giant + ", 225)",
                     "RegisterNumUnitsNearWaypoint(0, 0, WP_FROST_GIANT, 35, 0, 2, -1, false)"}));
    EXPECT_EQ(Count(first, "CinematicFadeOutBeforeCinematic(0)"), 1u) << "the giant cinematic plays";

    // Two rounds show the draw-off keeps working: each re-arms the approach at radius 10, which in
    // turn re-arms the count.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Calls back = DrawOff(m);
        const Giant g = WithWolves(m, Giant{giant, "", ""}, back);
        EXPECT_EQ(back, (Calls{
                            "UnitMoveWaypoint(" + giant + ", WP_GIANT_RETREAT, true, false, false, true)",
                            "UnitMoveWaypoint(" + g.wolf1 + ", WP_WOLF1_RETREAT, true, false, false, true)",
                            "UnitMoveWaypoint(" + g.wolf2 + ", WP_WOLF2_RETREAT, true, false, false, true)",
                            "RegisterPlayerNearWaypoint(0, WP_FROST_GIANT, 10)",
                            "RegisterUnitNearWaypoint(" + giant + ", WP_GIANT_RETREAT, 3)",
                            "RegisterUnitNearWaypoint(" + g.wolf1 + ", WP_WOLF1_RETREAT, 2)",
                            "RegisterUnitNearWaypoint(" + g.wolf2 + ", WP_WOLF2_RETREAT, 2)",
                            "PlayerRevealLOSAtWaypoint(0, WP_FROST_GIANT_SPAWN_1, 40, false)",
                            "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20)",
                        }));
        // A wolf back at its retreat post turns to face WP_WOLVES_GO.
        EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(g.wolf1), m.Id("WP_WOLF1_RETREAT")),
                  (Calls{"UnitFaceWaypoint(" + g.wolf1 + ", WP_WOLVES_GO, true, false)"}));
        // Back within 10: no second cinematic, no second reveal.
        EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, wp, 10),
                  (Calls{"RegisterNumUnitsNearWaypoint(0, 0, WP_FROST_GIANT, 35, 0, 2, -1, false)"}));
    }
}

TEST(FrostGiantWeapon, AHitOfWeapon225CountsOncePer5Seconds)
{
    Mission m;
    m.Start();
    const Giant g = ReachFrostGiant(m);
    const std::uint32_t giant = m.IdOf(g.giant);
    // A hit turns effect attachments on, starts the 5-second timer 100, and deals 325 damage.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_HIT_BY_WEAPON_TYPE, giant, 225),
              (Calls{"UnitEnableEffectAttachments(" + g.giant + ", true, 34)", "RegisterCountdownGameTimer(100, 5, -1)",
                     "UnitDamageUnit(" + g.giant + ", 325)"}));
    // The hit registration is not pending again yet, so further hits are ignored until timer 100
    // runs.
    EXPECT_FALSE(m.b.FindPending(BSE_UNIT_HIT_BY_WEAPON_TYPE, giant).has_value()) << "not armed again yet";
    // Timer 100 re-arms the hit and turns the effect off, so the next hit deals damage again.
    EXPECT_EQ(m.TimerCalls(100), (Calls{"RegisterUnitHitByWeaponType(" + g.giant + ", 225)",
                                        "UnitEnableEffectAttachments(" + g.giant + ", false, 34)"}));
    EXPECT_EQ(m.FireCalls(BSE_UNIT_HIT_BY_WEAPON_TYPE, giant, 225).size(), 3u);
}

TEST(FrostGiantKills, TheGiantAndItsWolvesCountTheirKillsTogether)
{
    Mission m;
    m.Start();
    const Giant reached = ReachFrostGiant(m);
    const Giant g = WithWolves(m, reached, DrawOff(m));
    const std::uint32_t giant = m.IdOf(g.giant), wolf1 = m.IdOf(g.wolf1), wolf2 = m.IdOf(g.wolf2);
    struct Step {
        // Which unit reports.
        std::uint32_t unit;
        // The kill count that unit reports.
        std::uint32_t kills;
        // The handler's expected reply.
        Calls calls;
    };
    // The reply depends on how many reports have come in total, across all three units. Reports
    // one to four and six re-arm the reporting unit at kills + 1 of 4 (for example, wolf1 at 2
    // re-arms at 3). The fifth gives hint 112.
    const Step steps[] = {
        {wolf1, 1, {"RegisterNumOfKillsForUnit(" + g.wolf1 + ", 2, 4)"}},
        {wolf1, 2, {"RegisterNumOfKillsForUnit(" + g.wolf1 + ", 3, 4)"}},
        {giant, 1, {"RegisterNumOfKillsForUnit(" + g.giant + ", 2, 4)"}},
        {wolf2, 1, {"RegisterNumOfKillsForUnit(" + g.wolf2 + ", 2, 4)"}},
        {wolf1, 3, {"AddHint(112)"}},                                     // the fifth: a hint, nothing armed
        {giant, 2, {"RegisterNumOfKillsForUnit(" + g.giant + ", 3, 4)"}}, // the sixth re-arms once more
        {wolf2, 2, {}},                                                   // from then on nothing
        {giant, 3, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << m.Name(s.unit) << " " << s.kills);
        EXPECT_EQ(m.FireCalls(BSE_NUM_OF_KILLS_FOR_UNIT, s.unit, s.kills), s.calls);
    }
}

// The calls without the host queries about who is alive.
Calls Acts(const Calls& calls)
{
    // Strips the alive queries, so the comparison sees only actions, however many wolves are
    // checked.
    Calls out;
    for (const std::string& c : calls)
        if (!Matches(c, "UnitIsUnitAlive(*"))
            out.push_back(c);
    return out;
}

// Expected calls once both wolves are dead. The giant plays animation 85, two type-301 wolves are
// made with the difficulty's set and no gold value, their kill counters start at 1 of 4, and both
// move to the giant.
Calls WolvesReturn(Mission& m, const std::string& giant, const std::string& w1, const std::string& w2,
                   const std::string& set)
{
    return {"UnitPlayAnimationOnce(" + giant + ", 85, -1)",
            "UnitCreate(301, 1, " + w1 + ", WP_WOLVES_SPAWN_1, false, true)",
            "UnitSetOverrideParameters(" + w1 + ", " + set + ")",
            "UnitSetGoldValue(" + w1 + ", 0)",
            "RegisterUnitKilled(" + w1 + ")",
            "UnitCreate(301, 1, " + w2 + ", WP_WOLVES_SPAWN_2, false, true)",
            "UnitSetOverrideParameters(" + w2 + ", " + set + ")",
            "UnitSetGoldValue(" + w2 + ", 0)",
            "RegisterUnitKilled(" + w2 + ")",
            "RegisterNumOfKillsForUnit(" + w1 + ", 1, 4)",
            "RegisterNumOfKillsForUnit(" + w2 + ", 1, 4)",
            "UnitMoveToUnit(" + w1 + ", " + giant + ", true, false, true)",
            "UnitMoveToUnit(" + w2 + ", " + giant + ", true, false, true)"};
}

TEST(FrostGiantWolves, TheWolvesComeBackEachTimeBothAreDead)
{
    struct Case {
        std::uint32_t difficulty;
        const char* set;
    };
    // Each difficulty gives the new wolves its own override set.
    for (const Case& c : {Case{kEasy, "345"}, Case{kNormal, "347"}, Case{kHard, "346"}}) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        const Giant reached = ReachFrostGiant(m);
        Giant g = WithWolves(m, reached, DrawOff(m));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Killing wolf2 first changes nothing while wolf1 is alive.
            EXPECT_EQ(Acts(m.FireCalls(BSE_UNIT_KILLED, m.IdOf(g.wolf2))), Calls{}) << "the other wolf still lives";
            const Calls calls = Acts(m.FireCalls(BSE_UNIT_KILLED, m.IdOf(g.wolf1)));
            // The new wolves' names are the third argument of each type-301 creation, in creation
            // order.
            const std::vector<std::string> made = [&] {
                std::vector<std::string> out;
                for (const std::string& l : calls)
                    if (Matches(l, "UnitCreate(301, *"))
                        out.push_back(Args(l).at(2));
                return out;
            }();
            ASSERT_EQ(made.size(), 2u);
            EXPECT_NE(made[0], g.wolf1);
            EXPECT_EQ(calls, WolvesReturn(m, g.giant, made[0], made[1], c.set));
            // The second round kills the replacements, so the respawn is shown to repeat.
            g.wolf1 = made[0];
            g.wolf2 = made[1];
        }
    }
}

// ---- Victory -------------------------------------------------------------------

Calls VictoryCalls(const Calls& calls)
{
    // The calls around the ending cinematic, in order.
    return Only(calls, {"MissionObjectiveMarkAsComplete(*", "CinematicFadeOutBeforeCinematic(1)",
                        "ZerthFallEnableZerthReplenish(*", "EnableAIManager(*",
                        "CinematicFadeInAfterCinematicWithoutWait(0, true)", "EndGame(*"});
}

TEST(FrostGiantVictory, TheGiantsDeathWinsAfterTheEnding)
{
    // The giant is killed with and without a prior hit from weapon 225.
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        Mission m;
        m.Start();
        const Giant g = ReachFrostGiant(m);
        if (hit)
            m.Fire(BSE_UNIT_HIT_BY_WEAPON_TYPE, m.IdOf(g.giant), 225);
        const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(g.giant));
        Calls expected = {"MissionObjectiveMarkAsComplete(0, false)", "CinematicFadeOutBeforeCinematic(1)",
                          "ZerthFallEnableZerthReplenish(false)", "EnableAIManager(false)"};
        // Objective 138 is completed only when the giant was never hit by weapon 225. It falls
        // between the AI shutdown and the fade-in.
        if (!hit)
            expected.push_back("MissionObjectiveMarkAsComplete(138, false)");
        expected.push_back("CinematicFadeInAfterCinematicWithoutWait(0, true)");
        expected.push_back("EndGame(true, 7)");
        EXPECT_EQ(VictoryCalls(calls), expected);
        // EndGame is the last call, and the host records one win with cause 7.
        EXPECT_EQ(calls.back(), "EndGame(true, 7)");
        EXPECT_TRUE(m.b.Won());
        EXPECT_EQ(m.b.Cause(), 7);
        EXPECT_EQ(m.b.EndGameCount(), 1);
        EXPECT_EQ(m.b.Anomalies(), std::vector<std::string>{});
    }
}

// Every bugbear the mission brings, killed: the village's, the camp's
// (crates, building, leader, cave and guards).
void KillEveryBugbear(Mission& m, bool spareOne, bool oneFlees)
{
    ClearVillage(m);
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // Timer 45 must run before cave1 can be killed or sent off.
    m.RunTimer(45); // the second cave bugbear comes out
    // spareOne leaves the second building bugbear alive.
    if (!spareOne)
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.building2));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    // oneFlees sends cave1 to WP_CRATE_BUGBEAR_1 instead of killing it, and the cases below expect
    // that to deny the bonus.
    if (oneFlees)
        m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave1), m.Id("WP_CRATE_BUGBEAR_1"));
    else
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave1));
    for (const std::string& guard : c.guards)
        m.Fire(BSE_UNIT_KILLED, m.IdOf(guard));
}

// The bonus for killing every bugbear compares the bugbears the mission
// brought with those killed; it used to be out of reach because the two
// sides counted different bugbears (the messenger counted as created, the
// building bugbears only as killed).
TEST(FrostGiantVictory, TheBugbearBonusIsEarnedExactlyWhenEveryBugbearIsDead)
{
    struct Case {
        const char* name;
        std::uint32_t difficulty;
        bool spareOne, oneFlees, groupsEliminated;
        // groupsEliminated is the host's answer to every spawn-group query. earned holds only when
        // all bugbears are killed and every group reads as eliminated.
        bool earned;
    };
    const Case cases[] = {
        {"all dead, normal", kNormal, false, false, true, true},
        {"all dead, easy", kEasy, false, false, true, true},
        {"all dead, hard", kHard, false, false, true, true},
        {"a building bugbear lives", kNormal, true, false, true, false},
        {"a cave bugbear fled", kNormal, false, true, true, false},
        {"a spawn group lives", kNormal, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m(c.difficulty);
        m.Start();
        m.b.Answer("IsUnitSpawnEliminated", Value::B(c.groupsEliminated));
        KillEveryBugbear(m, c.spareOne, c.oneFlees);
        const Giant g = ReachFrostGiant(m);
        const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(g.giant));
        // Bonus objective 136 is counted exactly once or not at all. The victory itself never
        // depends on it.
        EXPECT_EQ(Count(calls, "MissionObjectiveMarkAsComplete(136, false)"), c.earned ? 1u : 0u);
        EXPECT_TRUE(m.b.Won());
        EXPECT_EQ(m.b.Anomalies(), std::vector<std::string>{});
    }
}

TEST(FrostGiantVictory, TheSpawnGroupsCheckedFollowTheDifficultyAndStopAtTheFirstAlive)
{
    struct Case {
        std::uint32_t difficulty;
        const char* alive; // the group that is not eliminated, or ""
        std::vector<std::string> asked;
    };
    const std::string easy = "IsUnitSpawnEliminated(\"Bugbears_Easy\")";
    const std::string guards = "IsUnitSpawnEliminated(\"Bugbears_Medium_Guards\")";
    const std::string se = "IsUnitSpawnEliminated(\"Bugbears_Medium_SE\")";
    const std::string h1 = "IsUnitSpawnEliminated(\"Bugbear_Hard_1\")";
    const std::string h2 = "IsUnitSpawnEliminated(\"Bugbear_Hard_2\")";
    const Case cases[] = {
        {kEasy, "", {easy}},
        {kNormal, "", {easy, guards, se}},
        {kHard, "", {easy, guards, se, h1, h2}},
        {kHard, "Bugbears_Medium_Guards", {easy, guards}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        // Every group reads as eliminated by default. AnswerFor overrides the single group named
        // in alive.
        m.b.Answer("IsUnitSpawnEliminated", Value::B(true));
        if (*c.alive)
            m.b.AnswerFor("IsUnitSpawnEliminated", {m.b.S(c.alive)}, Value::B(false));
        const Giant g = ReachFrostGiant(m);
        const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(g.giant));
        // The queries stop at the first group that is still alive. Hard with
        // Bugbears_Medium_Guards alive asks two groups instead of five, while easy asks one and
        // normal three.
        EXPECT_EQ(Only(calls, {"IsUnitSpawnEliminated(*"}), c.asked);
    }
}

// ---- Defeat --------------------------------------------------------------------

TEST(FrostGiantDefeat, NothingLeftAndNoMeansToRebuildLoses)
{
    Mission m;
    m.Start();
    // The clock is taken before the event, so the wait can be measured.
    const double before = m.b.GameTime();
    // The camera moves to the closest living unit before the 10-second wait and the loss with
    // cause 141.
    EXPECT_EQ(m.FireCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
              (Calls{"GameCameraMoveToClosestLivingUnit(0, 2)", "WaitGameTime(10)", "EndGame(false, 141)"}));
    EXPECT_NEAR(m.b.GameTime() - before, 10.0, 1e-6) << "the handler waits 10 s of game time";
    EXPECT_FALSE(m.b.Won());
    EXPECT_EQ(m.b.Cause(), 141);
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

TEST(FrostGiantDefeat, LosingAllUnitsLosesOnlyBeforeTheVillageIsFree)
{
    struct Case {
        const char* name;
        bool freed, produced;
        Calls calls;
    };
    // Before the village is freed, losing all units ends the battle with cause -1. Afterwards, it
    // only gives hint 12, or nothing once a unit has been produced.
    const Case cases[] = {
        {"village held", false, false, {"EndGame(false, -1)"}},
        {"village free", true, false, {"AddHint(12)"}},
        {"village free, a unit produced", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        if (c.freed)
            HandOverVillage(m);
        if (c.produced)
            m.Fire(BSE_UNIT_PRODUCED, 0);
        EXPECT_EQ(m.FireCalls(BSE_ALL_UNITS_DEAD, 0), c.calls);
        EXPECT_EQ(m.b.Ended(), !c.freed);
        if (!c.freed) {
            EXPECT_FALSE(m.b.Won());
            EXPECT_EQ(m.b.Cause(), -1);
        }
    }
}

TEST(FrostGiantDefeat, TheBattleEndsOnce)
{
    // Everything lost before the village is free: both reports come.
    Mission m;
    m.Start();
    // The first report ends the battle with cause -1.
    m.Fire(BSE_ALL_UNITS_DEAD, 0);
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    // The second report adds no EndGame, so the cause stays -1 from the first.
    EXPECT_EQ(Count(m.CallsFrom(0), "EndGame(*"), 1u);
    EXPECT_EQ(m.b.EndGameCount(), 1);
    EXPECT_EQ(m.b.Cause(), -1);
    EXPECT_FALSE(m.b.Won());
}

} // namespace
