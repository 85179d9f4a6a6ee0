// Marshborn_Op_3: the faults mended on the way, each with the case that the
// literal reading gets wrong.
#include "BattleScriptInterface.h"
#include "Story.h"

namespace m3 {
namespace {

using ::testing::ElementsAre;
using vtest::HasLine;
using vtest::NoLine;

// The tunnel tyrants' trigger shares no ID with the tunnels intro's: each
// report does its own part, the tyrants come and objective 206 can be won.
TEST(MarshbornOp3Faults, TheTunnelTyrantsTriggerIsAWaypointOfItsOwn)
{
    Mission m;
    m.Start();
    const auto intro = m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0u, m.Id("WP_TUNNELS_INTRO"));
    const auto tyrants = m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0u, m.Id("WP_TUNNEL_TYRANTS_TRIGGER"));
    ASSERT_TRUE(intro && tyrants);
    EXPECT_NE(intro->a[1], tyrants->a[1]);

    // The intro plays once over its own three units.
    const std::size_t introAt = m.PlayerNear("WP_TUNNELS_INTRO", 10);
    EXPECT_EQ(vtest::CountMatching(m.Since(introAt), "CinematicBeginSoftCinematicMode(*"), 1u);
    const std::string introTyrant = m.Made("UnitCreateAtExactWaypointLocation(23, 4, *", introAt);
    m.Wait(30); // the scene closes and the tyrant is watched

    const std::size_t tyrantsAt = m.PlayerNear("WP_TUNNEL_TYRANTS_TRIGGER", 10);
    const Calls made = m.Since(tyrantsAt);
    EXPECT_THAT(made, NoLine("CinematicBeginSoftCinematicMode(*"));
    const std::vector<std::string> tunnel = m.AllMade("UnitCreateAtExactWaypointLocation(23, 5, *", tyrantsAt);
    ASSERT_EQ(tunnel.size(), 3u);
    EXPECT_EQ(m.AllMade("UnitCreateAtExactWaypointLocation(228, 5, *", tyrantsAt).size(), 3u);
    EXPECT_THAT(made, NoLine("RegisterUnitKilled(" + tunnel[1] + ")"));

    m.FireOn(BSE_UNIT_KILLED, tunnel[0]);
    // Tunnel tyrant 1 dead, 3 not: their bytes (952, 953) differ.
    EXPECT_EQ(m.SaveBlock()[952], 1u) << "TunnelTyrant1Dead";
    EXPECT_EQ(m.SaveBlock()[953], 0u) << "TunnelTyrant3Dead";
    m.FireOn(BSE_UNIT_KILLED, introTyrant);
    const std::size_t last = m.FireOn(BSE_UNIT_KILLED, tunnel[2]);
    EXPECT_THAT(m.CallsOf(last), vtest::ContainsInOrder({"MissionObjectiveEnable(206, -1, -1, false, false)",
                                                         "MissionObjectiveMarkAsComplete(206, true)"}));
    EXPECT_THAT(m.Since(0), NoLine("MissionObjectiveMarkAsFailed(206, *"));
}

// Reaches the armed sacrifice of the black clan's trial: the black statue
// summons the spirit, the champion hears it on the trial ground, takes the
// black stone, and the stone is armed again for the sacrifice.
void ArmSacrifice(Mission& m)
{
    m.Start();
    EnemyEnds(m, 2);
    const std::string spirit = Spirit(m);
    ChampionOnGround(m, "WP_TRIAL_BLACKCLAW_TRIGGER", 231, true);
    const std::size_t talk = m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit);
    m.AwaitTag(23, talk);
    const std::size_t stone = m.FireOn(BSE_OBJECT_CONTEXT_ACTION, "TRIAL_BLACKCLAW_STONE_BLACK", 51);
    m.AwaitTag(22, stone);
}

void UnitsAtSacrificePoint(Mission& m, std::uint32_t captains, std::uint32_t soldiers)
{
    const std::uint32_t point = m.Id("WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT");
    m.b.AnswerOut("UnitGetTotalCaptainsNearWaypoint", {Value::U(point)}, 3, Value::U(captains));
    m.b.AnswerOut("UnitGetTotalSoldiersNearWaypoint", {Value::U(point)}, 3, Value::U(soldiers));
}

// Four victims are looked for; when the search finds a unit only the first
// time, the other three kills go to none, never to the unit killed before.
TEST(MarshbornOp3Faults, ASacrificeSearchThatFindsNoOneKillsNoOne)
{
    Mission m;
    ArmSacrifice(m);
    UnitsAtSacrificePoint(m, 2, 2);
    const std::uint32_t victim = m.Id("a soldier");
    int searches = 0;
    m.b.SetBehaviour("UnitGetFirstUnitNearWaypoint", [&searches, victim](vhost::Call& c) {
        if (searches++ == 0)
            c.SetOut(3, Value::U(victim));
        return Value();
    });
    const Calls calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("TRIAL_BLACKCLAW_STONE_BLACK"), 51);
    EXPECT_THAT(vtest::Matching(calls, "UnitKill(*"),
                ElementsAre("UnitKill(a soldier)", "UnitKill(-1)", "UnitKill(-1)", "UnitKill(-1)"));
    EXPECT_THAT(vtest::Matching(calls, "UnitGetFirstUnitNearWaypoint(*"),
                ::testing::Each(vtest::Line("UnitGetFirstUnitNearWaypoint(WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT, 0, 15, "
                                            "*, true, 231)")));
}

// A war party the host makes nothing for stays none.
TEST(MarshbornOp3Faults, AWarPartyTheHostDoesNotMakeIsNone)
{
    Mission m;
    m.Start();
    m.b.SetBehaviour("CreateAssaultWarParty", [](vhost::Call&) { return Value(); });
    const Calls calls = m.TimerCalls(33);
    EXPECT_THAT(calls, HasLine("CreateAssaultWarParty(1, -1)"));
    EXPECT_THAT(vtest::Matching(calls, "AddUnitToWarParty(*"),
                ::testing::Each(vtest::Line("AddUnitToWarParty(1, -1, Unit#*, 0)")));
    EXPECT_THAT(calls, HasLine("DeployWarPartyToWayPoint(1, -1, WP_INTRO_CHAMPION_SPAWN)"));
}

// The ending waits what is left of twelve seconds after the creature's three
// lines; lines of twelve seconds or more in all leave no wait at all.
struct EndingWait {
    float l1, l2, l3; // the three lines' lengths in seconds
    const char* wait; // the WaitGameTime that follows them, "" for none
};

void PrintTo(const EndingWait& w, std::ostream* os)
{
    *os << "lines " << w.l1 << ", " << w.l2 << ", " << w.l3 << " s";
}

class MarshbornOp3EndingWait : public ::testing::TestWithParam<EndingWait> {};

TEST_P(MarshbornOp3EndingWait, IsTwelveSecondsLessTheCreaturesLines)
{
    const EndingWait& w = GetParam();
    Mission m;
    m.b.SetLineLength(57, 2000, w.l1);
    m.b.SetLineLength(57, 2005, w.l2);
    m.b.SetLineLength(57, 2010, w.l3);
    m.Start();
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_DARROC_TOMB"), 5);
    const std::size_t third = vtest::FindMatching(calls, "DialoguePlayLine(57, 2010, *");
    ASSERT_NE(third, npos);
    if (*w.wait)
        EXPECT_EQ(calls.at(third + 1), "WaitGameTime(" + std::string(w.wait) + ")");
    else
        EXPECT_EQ(calls.at(third + 1), "UnitSetIdle(Unit#16)");
    EXPECT_EQ(calls.back(), "EndGame(true, 34)");
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3EndingWait,
                         ::testing::Values(EndingWait{4, 5, 2, "1"}, EndingWait{4, 4, 4, ""},
                                           EndingWait{6, 6, 3, ""}, EndingWait{1, 1, 1, "9"}),
                         [](const ::testing::TestParamInfo<EndingWait>& i) {
                             return "lines" + std::to_string(static_cast<int>(i.param.l1)) +
                                    std::to_string(static_cast<int>(i.param.l2)) +
                                    std::to_string(static_cast<int>(i.param.l3));
                         });

} // namespace
} // namespace m3

namespace m3 {
namespace {

// Objective 206 stays as the first thrall killed before its master decided
// it: later early kills do not fail it again, the masters' deaths do not
// complete it.
TEST(MarshbornOp3Faults, Objective206FailedStaysFailed)
{
    Mission m;
    m.Start();
    const std::size_t introAt = m.PlayerNear("WP_TUNNELS_INTRO", 10);
    const auto introThralls = m.AllMade("UnitCreateAtExactWaypointLocation(228, 4, *", introAt);
    const std::string introTyrant = m.Made("UnitCreateAtExactWaypointLocation(23, 4, *", introAt);
    m.Wait(30);
    const std::size_t at = m.PlayerNear("WP_TUNNEL_TYRANTS_TRIGGER", 10);
    const auto tyrants = m.AllMade("UnitCreateAtExactWaypointLocation(23, 5, *", at);
    const auto thralls = m.AllMade("UnitCreateAtExactWaypointLocation(228, 5, *", at);
    const std::size_t from = m.Mark();
    m.FireOn(BSE_UNIT_KILLED, introThralls[0]); // before the intro tyrant: failed
    m.FireOn(BSE_UNIT_KILLED, thralls[0]);      // before tunnel tyrant 1
    m.FireOn(BSE_UNIT_KILLED, introTyrant);
    m.FireOn(BSE_UNIT_KILLED, tyrants[0]);
    m.FireOn(BSE_UNIT_KILLED, tyrants[2]);
    const Calls calls = m.Since(from);
    EXPECT_EQ(vtest::CountMatching(calls, "MissionObjectiveMarkAsFailed(206, true)"), 1u);
    EXPECT_THAT(calls, vtest::NoLine("MissionObjectiveMarkAsComplete(206, *"));
    // It stays failed across a saved game.
    EXPECT_EQ(m.SaveBlock().at(910), 1u);
}

// A fissure whose hive falls in the middle of its regrowth is gone: the
// rest of the cycle neither touches it nor starts its ambience again.
TEST(MarshbornOp3Faults, AFissureRemovedByItsHiveDoesNotGrowBack)
{
    Mission m;
    m.Start();
    const std::uint32_t fissure = m.Id("DARK_FISSURE_3");
    m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure, 66);
    m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure, 33);
    m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure, 1);
    m.Wait(5); // collapsed, regrowing
    const Calls fall = m.FireAndCalls(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id("KEEPER_HIVE_3"), 1);
    EXPECT_THAT(fall, vtest::HasLine("BuildingDeleteBuilding(DARK_FISSURE_3)"));
    const std::size_t from = m.Mark();
    m.Wait(15);
    const Calls after = m.Since(from);
    EXPECT_THAT(after, vtest::NoLine("*DARK_FISSURE_3*"));
    EXPECT_THAT(after, vtest::NoLine("SoundPlaySoundAtWaypoint(2532, WP_HIVE_SOUND_3, *"));
    EXPECT_FALSE(m.b.FindPending(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure).has_value());
}

} // namespace
} // namespace m3

namespace m3 {
namespace {

// The champion looked up by type for the black clan's white stone, and
// again when its regeneration returns: a search that finds no one leaves
// none, never an unset value.
TEST(MarshbornOp3Faults, AChampionSearchThatFindsNoOneGivesNone)
{
    Mission m;
    m.Start();
    EnemyEnds(m, 2);
    const std::string spirit = Spirit(m);
    ChampionOnGround(m, "WP_TRIAL_BLACKCLAW_TRIGGER", 231, true);
    m.AwaitTag(23, m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit));
    m.b.SetBehaviour("UnitGetFirstUnitOfType", [](vhost::Call&) { return Value(); });
    const Calls calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("TRIAL_BLACKCLAW_STONE_WHITE"), 52);
    EXPECT_THAT(calls, vtest::ContainsInOrder({"UnitGetFirstUnitOfType(0, 231, -1)", "UnitSetHealthExact(-1, 1)",
                                               "UnitSetCanRegenerateHealth(-1, false)"}));
    EXPECT_THAT(m.TimerCalls(31), ElementsAre("UnitGetFirstUnitOfType(0, 231, -1)", "UnitSetCanRegenerateHealth(-1, true)"));
}

} // namespace
} // namespace m3
