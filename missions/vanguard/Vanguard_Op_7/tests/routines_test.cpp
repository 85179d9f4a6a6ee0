// The final-battle routines on their own: compiled into this test against a
// binding of the test's own tables, on a host battle with no plug-in.
#include <gmock/gmock.h>

#include "BSEvent.h"
#include "BattleScriptInterface.h"
#include "FinalBattleRoutines.h"
#include "L_Random.h"
#include "vhost/Battle.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Slots.h"

namespace {

constexpr unsigned int kFree = 0xFFFFFFFFu;
constexpr unsigned int kSeed = 4242;

unsigned int routineTrigger = 0;
unsigned int routineOrigins[6] = {};
unsigned int* const routineOriginPtrs[6] = {&routineOrigins[0], &routineOrigins[1], &routineOrigins[2],
                                            &routineOrigins[3], &routineOrigins[4], &routineOrigins[5]};
unsigned int routineStaff = 0, routineAxe = 0;
unsigned char routineAwake = 0;
unsigned int routineTrap1 = 0, routineTrap2 = 0, routineLone = 0;
unsigned int routineShrapnel[6] = {};
unsigned int routineGroups[3] = {kFree, kFree, kFree};
L_Random routineRandom;

class VanguardOp7Routines : public ::testing::Test {
protected:
    void SetUp() override
    {
        routineRandom.Seed(kSeed);
        twin.Seed(kSeed);
        for (unsigned int& g : routineGroups)
            g = kFree;
        routineAwake = 0;
    }
    BattleScriptInterface* bsi() { return b.Facade(); }
    vhost::Battle b;
    L_Random twin; // the same draws as the routines' generator
};

// The next draw of `r` over 0..2 (what the routines' next draw would be).
int NextSlot(L_Random& r)
{
    return r.Range(0, 2);
}

} // namespace

FinalBattleTables& FinalBattleTablesOf()
{
    static FinalBattleTables tables{routineTrigger, routineOriginPtrs, routineStaff, routineAxe,
                                    routineAwake,   routineTrap1,      routineTrap2, routineShrapnel,
                                    routineLone,    routineGroups,     routineRandom};
    return tables;
}

TEST_F(VanguardOp7Routines, PickFreeGroupSlotWithNoFreeSlotDrawsThreeTimesAndGivesNone)
{
    routineGroups[0] = 11;
    routineGroups[1] = 12;
    routineGroups[2] = 13;
    EXPECT_EQ(PickFreeGroupSlot(), -1);
    for (int i = 0; i < 3; ++i)
        NextSlot(twin);
    EXPECT_EQ(NextSlot(routineRandom), NextSlot(twin)) << "exactly three draws";
}

TEST_F(VanguardOp7Routines, PickFreeGroupSlotWithOneFreeSlotGivesItWhateverTheDraws)
{
    for (int free = 0; free < 3; ++free) {
        SetUp();
        for (int s = 0; s < 3; ++s)
            routineGroups[s] = s == free ? kFree : 20u + static_cast<unsigned>(s);
        EXPECT_EQ(PickFreeGroupSlot(), free) << "free slot " << free;
        // Draws stop at the first hit, three at most.
        for (int i = 0; i < 3 && NextSlot(twin) != free; ++i) {
        }
        EXPECT_EQ(NextSlot(routineRandom), NextSlot(twin)) << "free slot " << free;

        // With three draws that all miss it, the look in slot order finds it.
        const unsigned int seed = vtest::SeedMissing(free);
        routineRandom.Seed(seed);
        twin.Seed(seed);
        EXPECT_EQ(PickFreeGroupSlot(), free) << "free slot " << free << ", every draw missing it";
        for (int i = 0; i < 3; ++i)
            NextSlot(twin);
        EXPECT_EQ(NextSlot(routineRandom), NextSlot(twin)) << "exactly three draws, free slot " << free;
    }
}

// Over seeds enough for each of the three slots to come first.
TEST_F(VanguardOp7Routines, PickFreeGroupSlotWithAllFreeGivesTheFirstDraw)
{
    bool drawn[3] = {false, false, false};
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        routineRandom.Seed(seed);
        twin.Seed(seed);
        const int first = NextSlot(twin);
        drawn[first] = true;
        EXPECT_EQ(PickFreeGroupSlot(), first) << "seed " << seed;
    }
    EXPECT_TRUE(drawn[0] && drawn[1] && drawn[2]);
}

TEST_F(VanguardOp7Routines, PickUnderstrengthGroupSlotSkipsEmptySlots)
{
    // Slot 0 empty (its count answers all-ones), slot 1 full, slot 2 short.
    routineGroups[1] = 101;
    routineGroups[2] = 102;
    b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {vhost::Value::U(kFree)}, 1, vhost::Value::U(kFree));
    b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {vhost::Value::U(101)}, 1, vhost::Value::U(5));
    b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {vhost::Value::U(102)}, 1, vhost::Value::U(3));
    EXPECT_EQ(PickUnderstrengthGroupSlot(bsi()), 2);

    b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {vhost::Value::U(102)}, 1, vhost::Value::U(5));
    EXPECT_EQ(PickUnderstrengthGroupSlot(bsi()), -1) << "no group below five";

    // All three short: the first draw wins, over seeds enough for each slot.
    routineGroups[0] = 100;
    for (unsigned int g : {100u, 101u, 102u})
        b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {vhost::Value::U(g)}, 1, vhost::Value::U(2));
    bool drawn[3] = {false, false, false};
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        routineRandom.Seed(seed);
        twin.Seed(seed);
        const int first = NextSlot(twin);
        drawn[first] = true;
        EXPECT_EQ(PickUnderstrengthGroupSlot(bsi()), first) << "seed " << seed;
    }
    EXPECT_TRUE(drawn[0] && drawn[1] && drawn[2]);
}

// One group below five: it is found whatever the draws (three at most,
// stopping at a hit), also when all three draws miss it and the look in
// slot order finds it; with none below five, exactly three draws.
TEST_F(VanguardOp7Routines, PickUnderstrengthGroupSlotDrawsThreeThenLooksInOrder)
{
    for (int shortSlot = -1; shortSlot < 3; ++shortSlot) {
        // A seed whose three draws all miss the short slot, so that the look
        // in order must find it.
        const unsigned int seed = vtest::SeedMissing(shortSlot);
        routineRandom.Seed(seed);
        twin.Seed(seed);
        for (int s = 0; s < 3; ++s) {
            routineGroups[s] = 200u + static_cast<unsigned>(s);
            b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {vhost::Value::U(routineGroups[s])}, 1,
                        vhost::Value::U(s == shortSlot ? 4 : 5));
        }
        EXPECT_EQ(PickUnderstrengthGroupSlot(bsi()), shortSlot) << "short slot " << shortSlot;
        for (int i = 0; i < 3; ++i)
            NextSlot(twin);
        EXPECT_EQ(NextSlot(routineRandom), NextSlot(twin)) << "exactly three draws, short slot " << shortSlot;
    }
}

TEST_F(VanguardOp7Routines, NearestBeamOriginOnATieIsTheLowerNumbered)
{
    for (unsigned int i = 0; i < 6; ++i)
        routineOrigins[i] = 500 + i;
    // Every origin at 100 from the target but origins 3 and 5 at 10.
    for (unsigned int i = 0; i < 6; ++i) {
        const float x = (i == 2 || i == 4) ? 10.0f : 100.0f;
        b.AnswerOut("GetWaypoint", {vhost::Value::U(500 + i)}, 2, vhost::Value::F(x));
        b.AnswerOut("GetWaypoint", {vhost::Value::U(500 + i)}, 3, vhost::Value::F(0.0f));
        b.AnswerOut("GetWaypoint", {vhost::Value::U(500 + i)}, 4, vhost::Value::F(0.0f));
    }
    unsigned int origin = kFree;
    FindNearestBeamOrigin(bsi(), L_Vector(0.0f, 0.0f, 0.0f), origin);
    EXPECT_EQ(origin, 502u);
}

TEST_F(VanguardOp7Routines, UnitInNoGroupIsNotInAnEmptySlot)
{
    // The unit's group query answers none; an empty slot holds none too.
    routineGroups[1] = 77;
    b.AnswerOut("ScriptGroupFindGroupFromUnit", {vhost::Value::U(9)}, 1, vhost::Value::U(kFree));
    unsigned int group = 1234;
    EXPECT_FALSE(FindGroupSlotOfUnit(bsi(), 9, group));
    EXPECT_EQ(group, 1234u);

    b.AnswerOut("ScriptGroupFindGroupFromUnit", {vhost::Value::U(9)}, 1, vhost::Value::U(77));
    EXPECT_TRUE(FindGroupSlotOfUnit(bsi(), 9, group));
    EXPECT_EQ(group, 77u);
}

TEST_F(VanguardOp7Routines, ColumnsWakeOnceAndTurnHostileOnTheirOwnAnimation)
{
    routineTrigger = 300;
    routineStaff = 301;
    routineAxe = 302;
    const std::size_t mark = b.JournalSize();
    AwakenColumnGuardians(bsi(), BSE_PLAYER_NEAR_WAYPOINT, 2, 300);
    AwakenColumnGuardians(bsi(), BSE_PLAYER_NEAR_WAYPOINT, 0, 300); // later arrivals change nothing
    AwakenColumnGuardians(bsi(), BSE_ANIMATION_COMPLETE, 999, 84);   // not a column
    AwakenColumnGuardians(bsi(), BSE_ANIMATION_COMPLETE, 302, 84);
    EXPECT_THAT(b.Calls(mark), ::testing::ElementsAreArray(vtest::LinesLike({
                                   "UnitSetNonInteractable(301, false)",
                                   "UnitPlayAnimationOnce(301, 84, -1)",
                                   "RegisterAnimationComplete(301, 84)",
                                   "UnitSetNonInteractable(302, false)",
                                   "UnitPlayAnimationOnce(302, 84, -1)",
                                   "RegisterAnimationComplete(302, 84)",
                                   "UnitChangePlayer(302, 8)",
                               })));
    EXPECT_EQ(routineAwake, 1);
}
