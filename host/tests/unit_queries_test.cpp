// What the host answers about units: the random search's queue, the team
// test, set positions, the nearest and first units, and units that read dead
// once killed, deleted or swept away by DeleteAllUnits; kept by saved games.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "TestSupport.h"
#include "vhost/UnitQueries.h"

namespace {

// Each call takes the next queued id in the order queued. Once the queue is drained every further
// call writes kNone, which the two trailing kNone entries check.
TEST(HostUnitQueries, TheRandomSearchGivesTheQueueInOrderThenNone)
{
    vhost::Battle b;
    vhost::QueueRandomUnits(b, {7, 9});
    // Starting at 0 makes a call that writes nothing fail at once, since 0 is neither a queued id
    // nor kNone.
    unsigned int unit = 0;
    for (unsigned int expected : {7u, 9u, vhost::kNone, vhost::kNone}) {
        b.Facade()->UnitGetRandomUnitInRadiusOfWaypoint(unit, 3, 20.0f);
        EXPECT_EQ(unit, expected);
    }
}

TEST(HostUnitQueries, ATeamHoldsTheUnitsPutOnItWhileTheyLive)
{
    vhost::Battle b;
    const unsigned int unit = b.Create("Unit");
    // A freshly created unit reads as on no team until SetUnitTeam puts it on one.
    EXPECT_FALSE(b.Facade()->UnitIsUnitOnTeam(unit, 0));
    vhost::SetUnitTeam(b, unit, 0);
    EXPECT_TRUE(b.Facade()->UnitIsUnitOnTeam(unit, 0));
    EXPECT_FALSE(b.Facade()->UnitIsUnitOnTeam(unit, 1));
    // Asking about kNone also reads as on no team rather than matching anything.
    EXPECT_FALSE(b.Facade()->UnitIsUnitOnTeam(vhost::kNone, 0));
    // The team was set and never cleared, yet after the kill the query turns false. So membership
    // as read here also depends on the unit being alive.
    b.Facade()->UnitKill(unit);
    EXPECT_FALSE(b.Facade()->UnitIsUnitOnTeam(unit, 0)) << "a dead unit is on no team";
}

TEST(HostUnitQueries, PositionsAreTheSetOnesAndAnUnplacedUnitLeavesTheOutParameters)
{
    vhost::Battle b;
    const unsigned int placed = b.Create("Unit");
    const unsigned int other = b.Create("Unit");
    vhost::SetUnitPosition(b, placed, L_Vector(10.0f, 20.0f, 3.0f));
    // Both out-parameters are preloaded with values that differ from what placement yields, so the
    // test can tell whether a call wrote them.
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_BELOW_GROUND;
    L_Vector p(1.0f, 2.0f, 3.0f);
    // other never had a position set, so the layer and p must keep their preloaded values.
    b.Facade()->UnitGetPosition(other, layer, p);
    EXPECT_EQ(layer, L_TERRAIN_LAYER_BELOW_GROUND);
    EXPECT_EQ(p.x, 1.0f);
    b.Facade()->UnitGetPosition(placed, layer, p);
    EXPECT_EQ(layer, L_TERRAIN_LAYER_ABOVE_GROUND);
    EXPECT_EQ(p.x, 10.0f);
    EXPECT_EQ(p.y, 20.0f);
    EXPECT_EQ(p.z, 3.0f);
}

TEST(HostUnitQueries, TheNearestUnitIsTheSetOneElseNone)
{
    vhost::Battle b;
    unsigned int unit = 0;
    // With no nearest unit set, the call writes kNone into unit.
    b.Facade()->UnitGetNearestPlayerUnit(5, 0, unit);
    EXPECT_EQ(unit, vhost::kNone);
    vhost::SetNearestUnit(b, 11);
    b.Facade()->UnitGetNearestPlayerUnit(5, 0, unit);
    EXPECT_EQ(unit, 11u);
}

// UnitKill reports nothing by itself (the mission's kill trigger stays
// armed); the unit reads dead all the same.
TEST(HostUnitQueries, KilledDeletedAndSweptUnitsReadDead)
{
    vhost::Battle b;
    const unsigned int killed = b.Create("Unit");
    const unsigned int deleted = b.Create("Unit");
    const unsigned int swept = b.Create("Unit");
    // This unit is looked up by name, not created here, and DeleteAllUnits must still make it read
    // dead.
    const unsigned int mapped = b.Id("SOME_MAP_UNIT");
    // The pending entry registered here is still found after UnitKill, which shows the kill itself
    // delivered no report.
    b.Facade()->RegisterUnitKilled(killed);
    b.Facade()->UnitKill(killed);
    EXPECT_FALSE(b.Facade()->UnitIsUnitAlive(killed));
    EXPECT_TRUE(b.FindPending(7, killed).has_value()) << "no report: the trigger is still armed";
    b.Facade()->UnitDelete(deleted);
    EXPECT_FALSE(b.Facade()->UnitIsUnitAlive(deleted));
    // swept is still alive after the other unit was deleted, so its death below comes from
    // DeleteAllUnits alone.
    EXPECT_TRUE(b.Facade()->UnitIsUnitAlive(swept));
    b.Facade()->DeleteAllUnits();
    EXPECT_FALSE(b.Facade()->UnitIsUnitAlive(swept));
    EXPECT_FALSE(b.Facade()->UnitIsUnitAlive(mapped));
    // What is created afterwards lives.
    EXPECT_TRUE(b.Facade()->UnitIsUnitAlive(b.Create("Unit")));
}

TEST(HostUnitQueries, TheQueueAndSettingsComeBackFromASavedGame)
{
    // The save goes to a scratch path that the test removes at its end.
    const std::string path = vtest::TempPath("unit-queries", "state.sav");
    vhost::Battle a;
    // The saving battle is attached and set up. The loading one is only attached, so everything it
    // answers must come from the save.
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    vhost::QueueRandomUnits(a, {21, 22});
    vhost::SetUnitTeam(a, 21, 0);
    vhost::SetUnitPosition(a, 21, L_Vector(1.5f, 2.5f, 0.0f));
    vhost::SetNearestUnit(a, 22);
    ASSERT_TRUE(a.SaveGame(path));

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    ASSERT_TRUE(b.LoadGame(path));
    unsigned int unit = 0;
    // The first draw after loading is 21, the head of the queue, which shows the queue came back
    // with its order.
    b.Facade()->UnitGetRandomUnitInRadiusOfWaypoint(unit, 1, 5.0f);
    EXPECT_EQ(unit, 21u);
    EXPECT_TRUE(b.Facade()->UnitIsUnitOnTeam(21, 0));
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_BELOW_GROUND;
    L_Vector p;
    b.Facade()->UnitGetPosition(21, layer, p);
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.y, 2.5f);
    // The nearest unit set before saving, 22, is answered after loading as well.
    b.Facade()->UnitGetNearestPlayerUnit(3, 0, unit);
    EXPECT_EQ(unit, 22u);
    std::remove(path.c_str());
}

} // namespace
