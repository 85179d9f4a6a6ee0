// Vanguard_Op_5's main line: the first camp's guards, the brain's daze and
// take-over, the brain guards, the seal and the closing; and the map
// triggers (golems, mummies, rings, lizard grid, lair).
#include "Story.h"

using namespace v5;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

TEST(VanguardOp5CampGuards, TheFourthKillCompletesObjective53AndOpensTheJumpLinks)
{
    Mission m;
    m.Start();
    // None of the first three kills may connect the jump links. The streamed name shows which
    // guard did.
    for (const char* guard : {"Unit#19", "Unit#20", "Unit#21"})
        EXPECT_THAT(m.KillCalls(guard), NoLine("ObjectConnectJumpLinks(*")) << guard;
    // Objective 53 is marked complete before the links are joined, and they are joined in both
    // directions.
    EXPECT_THAT(m.KillCalls("Unit#22"),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(53, true)", "ObjectConnectJumpLinks(JUMPLINK_3A, JUMPLINK_3B)",
                                 "ObjectConnectJumpLinks(JUMPLINK_3B, JUMPLINK_3A)"}));
    // The kill count is read from a fresh save, so it is the value a save would keep.
    EXPECT_EQ(m.Saved("GuardKills"), 4u);
}

TEST(VanguardOp5Brain, FragmentStartsTheTakeOverAndTheDaze)
{
    Mission m;
    m.Start();
    // Reaching the fragment arms timer 41 for 10 s and timer 4 for 15 s, then adds lore entry 74.
    const Calls near = m.Near("WP_ELDER_BRAIN_FRAGMENT", 20);
    EXPECT_THAT(near, ContainsInOrder({"RegisterCountdownGameTimer(41, 10, -1)", "RegisterCountdownGameTimer(4, 15, -1)",
                                       "AddLoreEntry(74, true)"}));
    // The daze timer re-arms itself for 15 s after its effects, so it repeats while the brain
    // stands.
    const Calls daze = m.TimerCalls(4);
    EXPECT_THAT(daze, ContainsInOrder({"UnitDazeAllUnitsInRadius(0, WP_ELDER_BRAIN, 10, 3)",
                                       "EffectPlayWayPoint(1039, WP_ELDER_BRAIN, *",
                                       "EffectPlayWayPoint(1039, WP_ELDER_BRAIN_EFFECT_1, *",
                                       "EffectPlayWayPoint(1039, WP_ELDER_BRAIN_EFFECT_5, *",
                                       "SoundPlaySoundAtWaypoint(2530, WP_ELDER_BRAIN, -1, 0, -1, false)",
                                       "RegisterCountdownGameTimer(4, 15, -1)"}));
    // ContainsInOrder pins only some of the effect plays. The count fixes the total at six.
    EXPECT_EQ(CountMatching(daze, "EffectPlayWayPoint(1039, *"), 6u);
}

// Ten tries find no unit of the player's team: timer 41 comes back in 10 s.
TEST(VanguardOp5Brain, TenFailedTriesRearmTheTakeOver)
{
    Mission m;
    m.Start();
    m.Near("WP_ELDER_BRAIN_FRAGMENT", 20);
    // With no units queued, every one of the ten tries yields -1, which the team check rejects.
    const Calls tries = m.TimerCalls(41);
    EXPECT_EQ(CountMatching(tries, "UnitGetRandomUnitInRadiusOfWaypoint(*, WP_ELDER_BRAIN, 20)"), 10u);
    EXPECT_EQ(CountMatching(tries, "UnitIsUnitOnTeam(-1, 0)"), 10u);
    EXPECT_THAT(tries, NoLine("UnitChangePlayer(*"));
    EXPECT_THAT(tries, HasLine("RegisterCountdownGameTimer(41, 10, -1)"));
    // No unit was taken, so StolenUnit stays kNone.
    EXPECT_EQ(m.Saved("StolenUnit"), kNone);
}

// The third try finds one of the player's units: it goes to the brain's side
// and comes back 8 s later, after which the search resumes.
TEST(VanguardOp5Brain, TakenUnitIsHeldEightSecondsThenGivenBack)
{
    Mission m;
    m.Start();
    const std::uint32_t enemy = m.Id("SOME_ENEMY");
    const std::uint32_t mine = m.IdOf(kFirstPlayerUnit);
    // Random-unit queries return enemy, then kNone, then mine. Only mine is on team 0, so the
    // third try succeeds and the search stops at 3 queries.
    vhost::QueueRandomUnits(m.b, {enemy, kNone, mine});
    vhost::SetUnitTeam(m.b, mine, 0);
    m.Near("WP_ELDER_BRAIN_FRAGMENT", 20);
    const Calls take = m.TimerCalls(41);
    EXPECT_EQ(CountMatching(take, "UnitGetRandomUnitInRadiusOfWaypoint(*"), 3u);
    // The taken unit goes to player 8, and timer 42 is armed for its 8 s hold.
    EXPECT_THAT(take, ContainsInOrder({"ObjectPlayAnimation(OBJECT_ELDER_BRAIN, 1, -1, false)",
                                       std::string("UnitChangePlayer(") + kFirstPlayerUnit + ", 8)",
                                       "RegisterCountdownGameTimer(42, 8, -1)",
                                       "SoundPlaySoundAtWaypoint(2530, WP_ELDER_BRAIN, -1, 0, -1, false)"}));
    // While a unit is held, the search timer is not re-armed.
    EXPECT_THAT(take, NoLine("RegisterCountdownGameTimer(41, *"));
    EXPECT_EQ(m.Saved("StolenUnit"), mine);

    // The brain falls while the unit is held: it still comes back.
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("OBJECT_ELDER_BRAIN")),
                ContainsInOrder({"SoundPlaySoundAtWaypoint(2531, WP_ELDER_BRAIN, -1, 0, -1, false)",
                                 "MissionObjectiveMarkAsComplete(56, true)",
                                 "ObjectCreateObject(951, 0, *, WP_ELDER_BRAIN_FRAGMENT, 0)",
                                 "PlayerGiveGlobalExperience(0, 1000, false, -1, true)"}));
    // Timer 42 still runs after the brain falls. It returns the unit to player 0 and re-arms 41 as
    // usual.
    const Calls back = m.TimerCalls(42);
    EXPECT_THAT(back, ContainsInOrder({"ObjectPlayAnimation(OBJECT_ELDER_BRAIN, 30, -1, false)",
                                       std::string("UnitChangePlayer(") + kFirstPlayerUnit + ", 0)",
                                       "RegisterCountdownGameTimer(41, 10, -1)"}));
    // With the brain destroyed the search and the daze (which reported on
    // the way to timer 42) stop.
    EXPECT_TRUE(m.TimerCalls(41).empty());
    // That run of 41 makes no calls and arms nothing, and 4 is not left armed either.
    EXPECT_FALSE(m.TimerArmed(41));
    EXPECT_FALSE(m.TimerArmed(4));
}

TEST(VanguardOp5Brain, TwelveBrainGuardsOpenTheWayToTheSealAndItWins)
{
    Mission m;
    m.Start();
    // Kills 1 to 11, in order, never arm timer 44.
    for (int i = 1; i <= 11; ++i)
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_ILLITHID_" + std::to_string(i))),
                    NoLine("RegisterCountdownGameTimer(44, *"));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_ILLITHID_12")),
                HasLine("RegisterCountdownGameTimer(44, 10, -1)"));
    // Timer 44 arms the seal approach at radius 5, the radius used just below.
    EXPECT_THAT(m.TimerCalls(44), HasLine("RegisterPlayerNearWaypoint(0, WP_SEAL_EVENT, 5)"));
    const Calls seal = m.Near("WP_SEAL_EVENT", 5);
    // The seal opens the roadblock and gate, completes objective 52, runs the closing scene and
    // ends the game won.
    EXPECT_THAT(seal, ContainsInOrder({"SetRoadblockPassability(0, true)", "ObjectPlayAnimation(OBJECT_SEAL_GATE, 0, -1, false)",
                                       "MissionObjectiveMarkAsComplete(52, true)",
                                       "CinematicFadeOutBeforeCinematic(1)", "DeleteAllUnits()", "CinematicEnd(1, true)",
                                       "RegisterCountdownGameTimer(1, 1.1, -1)",
                                       "CinematicFadeInAfterCinematicWithoutWait(0, true)", "EndGame(true, -1)"}));
    // The summoner lived: no bonus.
    EXPECT_THAT(seal, NoLine("MissionObjective*(172, *"));
    // ExpectNoAnomalies adds the kit's own checks on the whole run.
    EXPECT_TRUE(m.b.Won());
    m.ExpectNoAnomalies();
}

// The battle ends once: after the win at the seal, or after the defeat, no
// report changes anything. The host delivers nothing after the end, so the
// plug-in is called directly.
TEST(VanguardOp5End, NoReportActsAfterTheWinOrTheDefeat)
{
    // Both endings run in one test. SCOPED_TRACE labels which pass failed.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Mission m;
        m.Start();
        // Both passes reach the same state, with the seal armed, before they split.
        KillBrainGuards(m);
        m.RunTimer(44);
        if (won)
            m.Near("WP_SEAL_EVENT", 5);
        else
            m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
        // A failing ASSERT here ends the whole test, not just this pass.
        ASSERT_TRUE(m.b.Ended());
        ASSERT_EQ(m.b.Won(), won);
        // One report of each handled kind is sent: seal approach, defeat, unit kill and timer
        // expiry. Each must make no calls.
        EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SEAL_EVENT"), 5), testing::IsEmpty());
        EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
        EXPECT_THAT(m.CallEventOutsideHost(BSE_UNIT_KILLED, m.IdOf(kGuardChief)), testing::IsEmpty());
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, kNone), testing::IsEmpty());
        // EndGame was called exactly once across the ending and the four late reports.
        EXPECT_EQ(m.b.EndGameCount(), 1);
    }
}

// Only player 0 reaching a waypoint counts; the mission arms no other
// player, so the plug-in is called directly for them.
TEST(VanguardOp5Dispatch, AnotherPlayerNearAWatchedWaypointChangesNothing)
{
    Mission m;
    m.Start();
    KillBrainGuards(m);
    m.RunTimer(44);
    // The block is taken after the seal is armed, so the seal waypoint is among those watched.
    const Bytes before = m.SaveBlock();
    // Players 1, 2, 3 and 8 visit six watched waypoints, each at the radius the mission arms for
    // it.
    for (std::uint32_t player : {1u, 2u, 3u, 8u})
        for (const auto& [waypoint, radius] : std::vector<std::pair<const char*, std::uint32_t>>{
                 {"WP_SEAL_EVENT", 5}, {"WP_ELDER_BRAIN_FRAGMENT", 20}, {"WP_GOLEM_GUARD", 20},
                 {"WP_FEASTING_MUMMY_TRIGGER", 25}, {"WP_RING_1", 14}, {"WP_GATE_SPIRIT", 10}})
            EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, player, m.Id(waypoint), radius),
                        testing::IsEmpty())
                << player << " " << waypoint;
    // An unchanged block shows that no counter or flag moved.
    EXPECT_EQ(m.SaveBlock(), before);
    EXPECT_FALSE(m.b.Ended());
}

TEST(VanguardOp5MapTriggers, MummiesWakeOnlyAtTheirTwoRadii)
{
    Mission m;
    m.Start();
    // The outer radius (25) only reveals fog and arms the inner radius (17). No mummy wakes yet.
    const Calls first = m.Near("WP_FEASTING_MUMMY_TRIGGER", 25);
    EXPECT_THAT(first, ContainsInOrder({"RevealFogOfWarToPlayerAtWaypoint(0, WP_FEASTING_MUMMY_TRIGGER, 7)",
                                        "RegisterPlayerNearWaypoint(0, WP_FEASTING_MUMMY_TRIGGER, 17)"}));
    EXPECT_THAT(first, NoLine("UnitSetNormal(*"));
    const Calls second = m.Near("WP_FEASTING_MUMMY_TRIGGER", 17);
    EXPECT_THAT(second, ContainsInOrder({"UnitSetNormal(MUMMY_1)", "UnitSetNormal(MUMMY_4)",
                                         "UnitAttackPlayerUnit(MUMMY_1, 0, false)", "UnitAttackPlayerUnit(MUMMY_4, 0, false)"}));
    // The count fixes four attackers. The order check names only the first and last.
    EXPECT_EQ(CountMatching(second, "UnitAttackPlayerUnit(*"), 4u);
}

TEST(VanguardOp5MapTriggers, GolemsWakeByTheirWaypoints)
{
    Mission m;
    m.Start();
    const Calls jail = m.Near("WP_JAIL_GOLEM_TRIGGER", 5);
    // EXPECT_EQ on the whole list means these calls and nothing else, in this order.
    EXPECT_EQ(jail, (Calls{"UnitPlayAnimationOnce(Iron Golem 0, 84, -1)", "UnitPlayAnimationOnce(Iron Golem 1, 84, -1)",
                           "UnitPlayAnimationOnce(Iron Golem 2, 84, -1)"}));
    const Calls guard = m.Near("WP_GOLEM_GUARD", 20);
    EXPECT_EQ(guard, (Calls{"UnitPlayAnimationOnce(Iron Golem 3, 84, -1)", "UnitPlayAnimationOnce(Iron Golem 4, 84, -1)"}));
    const Calls zerth = m.Near("WP_ZERTH_GOLEM_2", 10);
    EXPECT_EQ(zerth, (Calls{"UnitSetNonInteractable(ZERTH_GOLEM_2, false)", "UnitPlayAnimationOnce(ZERTH_GOLEM_2, 71, -1)",
                            "RegisterAnimationComplete(ZERTH_GOLEM_2, 28)"}));
    // The golem changes to player 3 only when animation 28 completes, which the waypoint step
    // registered.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.Id("ZERTH_GOLEM_2"), 28),
              (Calls{"UnitChangePlayer(ZERTH_GOLEM_2, 3)"}));
}

TEST(VanguardOp5MapTriggers, RingsCountVisitsAndTheLizardGridGivesExperience)
{
    Mission m;
    m.Start();
    m.Near("WP_RING_1", 14);
    m.Near("WP_RING_2", 14);
    // Each ring's first visit adds one to RingVisits.
    EXPECT_EQ(m.Saved("RingVisits"), 2u);
    EXPECT_EQ(m.FireAndCalls(BSE_TOWN_GRID_DESTROYED, m.Id("TOWN_GRID_LIZARD")),
              (Calls{"PlayerGiveGlobalExperience(0, 1000, false, -1, true)"}));
    // The buzzards' pickup waypoint makes no calls.
    EXPECT_TRUE(m.Near("WP_BUZZARDS_PICKUP", 6).empty());
}

TEST(VanguardOp5MapTriggers, LairRaisesItsBossWhoseDeathIsKept)
{
    Mission m;
    m.Start();
    // The mark lets Made find the boss created during the lair scene.
    const std::size_t from = m.Mark();
    const Calls lair = m.Near("WP_BEHOLDER_TRIGGER", 5);
    EXPECT_THAT(lair, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "CinematicPrepareSound(*",
                                       "UnitCreateWithStateAnimState(77, 6, *, WP_BEHOLDER, 71, false, true)",
                                       "UnitSetOverrideParameters(*, 200)", "UnitChangePlayer(*, 3)",
                                       "RegisterUnitKilled(*)", "CinematicEnd(1, true)", "SetVisibleTerrainLayer(*)",
                                       "CinematicFadeInAfterCinematic(1, true)",
                                       "RegisterCountdownGameTimer(1, 1.1, -1)", "AddLoreEntry(75, true)"}));
    const std::string boss = m.Made("UnitCreateWithStateAnimState(77, *", from);
    // The boss's kill reveals line of sight at the lair and is kept as LairBossDead = 1 in the
    // save.
    EXPECT_THAT(m.KillCalls(boss), HasLine("PlayerRevealLOSAtWaypoint(0, WP_BEHOLDER, 20, false)"));
    EXPECT_EQ(m.Saved("LairBossDead"), 1u);
    // Timer 1 gives back the levels the lair scene kept, and opens no screen.
    const Calls after = m.TimerCalls(1);
    // The sound kept by CinematicPrepareSound is restored with the argument 3.
    EXPECT_THAT(after, HasLine("CinematicRestoreSound(*, 3)"));
    EXPECT_THAT(after, NoLine("PopObjectivesScreen()"));
}

} // namespace

