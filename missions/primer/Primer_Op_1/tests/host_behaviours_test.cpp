// What the replacement host answers for this mission: selections and the
// deselections that follow them, where a waypoint lies, and whether a unit
// lives. Driven through the facade as a mission would call it.
#include "L_Vector.h"
#include "PrimerOp1Test.h"

namespace primer1 {
namespace {

using vhost::Battle;

// Fixture with the plug-in attached only, so each test calls the host facade through f() itself,
// as a mission would, instead of playing lesson steps.
class HostBehaviours : public MissionTest {
protected:
    HostBehaviours() : MissionTest(PRIMER_OP_1_PLUGIN, Start::Attached) {}
};

TEST_F(HostBehaviours, ADeselectionCanBeReportedOnlyAfterTheSelection)
{
    unsigned unit = 0xFFFFFFFFu, other = 0xFFFFFFFFu;
    // Both units are created at the same waypoint; UnitCreate fills each all-ones ID through its
    // out-argument.
    f()->UnitCreate(143, 0, unit, b.Id("WP_A"), false, true);
    f()->UnitCreate(143, 0, other, b.Id("WP_A"), false, true);
    f()->RegisterUnitSelected(unit);
    // The host arms a deselection only after a selection reports, so none is pending yet.
    EXPECT_FALSE(b.FindPending(BSE_UNIT_DESELECTED)) << "nothing to deselect before the selection";
    // Fire returns how many registrations reported: none for a unit nothing was armed for.
    EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, other, 0, 0), 0u);
    EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, unit, 0, 0), 1u);
    // A registration is used up by its report, so a second selection finds nothing armed.
    EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, unit, 0, 0), 0u) << "one report per registration";
    EXPECT_EQ(b.Fire(BSE_UNIT_DESELECTED, other, 0, 0), 0u);
    EXPECT_EQ(b.Fire(BSE_UNIT_DESELECTED, unit, 0, 0), 1u);
    EXPECT_EQ(b.Fire(BSE_UNIT_DESELECTED, unit, 0, 0), 0u) << "deselected once until selected again";
}

TEST_F(HostBehaviours, AUnitLivesUntilItsDeathIsReported)
{
    unsigned unit = 0xFFFFFFFFu, other = 0xFFFFFFFFu;
    f()->UnitCreate(143, 0, unit, b.Id("WP_A"), false, true);
    f()->UnitCreate(143, 0, other, b.Id("WP_A"), false, true);
    EXPECT_TRUE(f()->UnitIsUnitAlive(unit));
    f()->RegisterUnitKilled(unit);
    // Asserted because the alive check below relies on this report having marked the unit dead.
    ASSERT_EQ(b.Fire(BSE_UNIT_KILLED, unit, 0, 0), 1u);
    EXPECT_FALSE(f()->UnitIsUnitAlive(unit));
    EXPECT_TRUE(f()->UnitIsUnitAlive(other));
    // The all-ones ID names no unit.
    EXPECT_FALSE(f()->UnitIsUnitAlive(0xFFFFFFFFu)) << "no unit";
    // A test's answer still wins.
    b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(unit)}, vhost::Value::B(true));
    EXPECT_TRUE(f()->UnitIsUnitAlive(unit));
}

TEST_F(HostBehaviours, AWaypointLiesAboveGroundAtItsOwnPlace)
{
    // Out-values start non-zero and below ground so any value the host leaves unset shows up.
    auto where = [](Battle& battle, const char* name) {
        L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_BELOW_GROUND;
        float x = -1, y = -1, z = -1;
        battle.Facade()->GetWaypoint(battle.Id(name), layer, x, y, z);
        return std::vector<float>{static_cast<float>(layer), x, y, z};
    };
    const std::vector<float> flag = where(b, "WP_RED_FLAG");
    EXPECT_EQ(flag[0], 0.0f);
    EXPECT_EQ(flag[3], 0.0f);
    EXPECT_NE(flag, where(b, "WP_DEFEND_BRIDGE"));
    EXPECT_EQ(flag, where(b, "WP_RED_FLAG")) << "the same answer every time";
    Battle other;
    // Taking an ID first shifts the IDs this battle hands out, showing a waypoint's place follows
    // its name.
    other.Id("WP_SOMETHING_ELSE"); // other IDs, same name, same place
    EXPECT_EQ(where(other, "WP_RED_FLAG"), flag);
    b.DeclareAbsent("WP_NOWHERE");
    // An absent waypoint sets all four out-values to zero.
    EXPECT_EQ(where(b, "WP_NOWHERE"), (std::vector<float>{0, 0, 0, 0}));
}

} // namespace
} // namespace primer1
