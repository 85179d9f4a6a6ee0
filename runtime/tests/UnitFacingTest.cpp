// The unit-facing helpers against a stand-in for the four host methods they
// call. This program does not link the host library, so the stand-in
// definitions below are the only ones.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "BattleScriptInterface.h"
#include "L_Vector.h"
#include "UnitFacing.h"

namespace {

// One recorded call to UnitFaceAllUnitsInRadiusAtPosition, with the position split into x, y and z
// so it can be compared field by field.
struct FaceAllCall {
    L_TERRAIN_LAYER layer;
    float x, y, z;
    float radius;
    unsigned int player;
    bool flag;
};

struct NearestCall {
    unsigned int player;
    float x, y, z;
};

struct FaceUnitCall {
    unsigned int unit, target;
    bool flag1, flag2;
};

// What the stand-in host answers (nullopt: leaves the out-parameter alone)
// and what it was asked.
struct FakeHost {
    // Each optional answer is copied into the caller's out-parameter only when set, so an unset
    // one shows what the helper under test put there before the call.
    std::optional<L_TERRAIN_LAYER> layer;
    std::optional<L_Vector> position;
    std::optional<unsigned int> nearest;
    std::vector<unsigned int> positionQueries;
    std::vector<FaceAllCall> faceAll;
    std::vector<NearestCall> nearestQueries;
    std::vector<FaceUnitCall> faceUnit;
};

// Pointed at the fixture's host for the length of each test and cleared afterwards; the host
// method definitions below dereference it, so they may only run while a UnitFacing test is active.
FakeHost* g_Fake = nullptr;

class UnitFacing : public testing::Test {
protected:
    void SetUp() override { g_Fake = &host; }
    void TearDown() override { g_Fake = nullptr; }

    FakeHost host;
    // Value-initialised and only passed by address, since these method definitions read nothing
    // from the object.
    BattleScriptInterface bsi{};
};

} // namespace

// Records the queried unit, then overwrites the layer and each coordinate only for answers the
// test has set.
void BattleScriptInterface::UnitGetPosition(unsigned int unit, L_TERRAIN_LAYER& layer, L_Vector& position)
{
    g_Fake->positionQueries.push_back(unit);
    if (g_Fake->layer)
        layer = *g_Fake->layer;
    if (g_Fake->position) {
        position.x = g_Fake->position->x;
        position.y = g_Fake->position->y;
        position.z = g_Fake->position->z;
    }
}

void BattleScriptInterface::UnitFaceAllUnitsInRadiusAtPosition(L_TERRAIN_LAYER layer, const L_Vector& position,
                                                               float radius, unsigned int player, bool flag)
{
    // Records the arguments exactly as the helper passed them.
    g_Fake->faceAll.push_back({layer, position.x, position.y, position.z, radius, player, flag});
}

void BattleScriptInterface::UnitGetNearestPlayerUnitToLocation(unsigned int player, unsigned int& nearest,
                                                               const L_Vector& position)
{
    g_Fake->nearestQueries.push_back({player, position.x, position.y, position.z});
    // If no nearest unit is set, the caller's value is left unchanged, which is how the first
    // FaceNearest row tests the helper's own starting value.
    if (g_Fake->nearest)
        nearest = *g_Fake->nearest;
}

void BattleScriptInterface::UnitFaceUnit(unsigned int unit, unsigned int target, bool flag1, bool flag2)
{
    g_Fake->faceUnit.push_back({unit, target, flag1, flag2});
}

TEST_F(UnitFacing, FaceAllPassesOnWhereTheUnitIs)
{
    host.layer = L_TERRAIN_LAYER_BELOW_GROUND;
    host.position = L_Vector(10.0f, 20.0f, 30.0f);
    // Unit 42 and player 0, with radius 10: the helper must ask for that unit's position once and
    // pass the layer and position through unchanged, with flag true.
    UnitFaceAllUnitsInRadiusOfUnit(&bsi, 42, 0, 10.0f);
    ASSERT_EQ(host.positionQueries, std::vector<unsigned int>{42});
    ASSERT_EQ(host.faceAll.size(), 1u);
    const FaceAllCall& c = host.faceAll[0];
    EXPECT_EQ(c.layer, L_TERRAIN_LAYER_BELOW_GROUND);
    EXPECT_EQ(c.x, 10.0f);
    EXPECT_EQ(c.y, 20.0f);
    EXPECT_EQ(c.z, 30.0f);
    EXPECT_EQ(c.radius, 10.0f);
    EXPECT_EQ(c.player, 0u);
    EXPECT_TRUE(c.flag);
}

TEST_F(UnitFacing, FaceAllStartsAboveGroundAtTheOrigin)
{
    // A host that fills in nothing: the layer and position passed on are
    // the defined starting values, not whatever was on the stack.
    UnitFaceAllUnitsInRadiusOfUnit(&bsi, 7, 1, 4.5f);
    ASSERT_EQ(host.faceAll.size(), 1u);
    const FaceAllCall& c = host.faceAll[0];
    EXPECT_EQ(c.layer, L_TERRAIN_LAYER_ABOVE_GROUND);
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_EQ(c.z, 0.0f);
    EXPECT_EQ(c.player, 1u);
}

TEST_F(UnitFacing, FaceNearestTurnsOnlyTowardsAnotherUnit)
{
    struct Case {
        const char* name;
        std::optional<unsigned int> nearest;
        bool turns;
    };
    // The first two rows both end with an all-ones nearest, one by leaving it alone and one by
    // answering it, and the helper must treat both, and the unit's own id 42, as no target.
    const Case cases[] = {
        {"no unit near enough (left all-ones)", std::nullopt, false},
        {"host answers all-ones", 0xFFFFFFFFu, false},
        {"the unit itself", 42u, false},
        {"another unit", 77u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, so every row's calls are counted on their own.
        host = FakeHost{};
        host.position = L_Vector(1.0f, 2.0f, 3.0f);
        host.nearest = c.nearest;
        UnitFaceNearestUnitOfPlayer(&bsi, 42, 1);
        ASSERT_EQ(host.nearestQueries.size(), 1u);
        EXPECT_EQ(host.nearestQueries[0].player, 1u);
        EXPECT_EQ(host.nearestQueries[0].x, 1.0f);
        EXPECT_EQ(host.nearestQueries[0].y, 2.0f);
        EXPECT_EQ(host.nearestQueries[0].z, 3.0f);
        if (c.turns) {
            ASSERT_EQ(host.faceUnit.size(), 1u);
            EXPECT_EQ(host.faceUnit[0].unit, 42u);
            EXPECT_EQ(host.faceUnit[0].target, 77u);
            // A turn passes true then false as the two flags.
            EXPECT_TRUE(host.faceUnit[0].flag1);
            EXPECT_FALSE(host.faceUnit[0].flag2);
        } else {
            EXPECT_TRUE(host.faceUnit.empty());
        }
    }
}
