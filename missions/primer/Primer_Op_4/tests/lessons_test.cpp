// Primer_Op_4's lessons, walked to the win through the host: what each step
// says and does, the branches on the base-reached flag and the stage, and
// the town-grid node pass at the base.
#include <algorithm>

#include "Op4Test.h"
#include "vhost/testing/BlockLayout.h"

namespace {

using namespace primer;

using op4::Calls;
using op4::Cat;
using op4::Said;
using op4::LineRange;
using op4::Says;

Calls OpeningCalls()
{
    Calls c = {
        "SetGlobalConstructionSpeed(1)",
        "GameCameraScrollToWayPoint(WP_BASE, 0)",
        "CinematicFadeInAfterCinematic(1, true)",
        "DisableFogOfWar(true)",
        "EnableShroud(false)",
        "EnableRally(false)",
        "EnableAllTechniques(false)",
    };
    for (unsigned int t : {3, 8, 10, 33, 1, 6, 0, 2, 13, 30, 26, 25, 93, 50})
        c.push_back("EnableBuildingType(" + std::to_string(t) + ", false)");
    for (unsigned int t : {139, 140, 138, 137, 151, 144})
        c.push_back("EnableUnitType(0, " + std::to_string(t) + ", false)");
    return Cat({c,
                {"BuildingSetBuildingDemolishButtonShouldFadeIn(false)",
                 "BuildingSetKeepDemolishButtonShouldFadeIn(false)"},
                LineRange(5000, 5025),
                {"EnableBuildingType(8, true)", "RegisterBuildingTypeIsConstructing(0, 8)",
                 "RegisterCountdownGameTimer(4, 0.5, 1)"}});
}

Calls NodePass(unsigned int node, unsigned int firstOpened)
{
    Calls c = {"TownGridGetAnyNodeWithBuilding(Nexus Grid 0)"};
    for (unsigned int i = 1; i <= 15; ++i)
        if (i != node)
            c.push_back("TownGridSetNodeSelectable(Nexus Grid 0, " + std::to_string(i) + ", false)");
    if (firstOpened)
        for (unsigned int i = firstOpened; i < firstOpened + 4; ++i)
            c.push_back("TownGridSetNodeSelectable(Nexus Grid 0, " + std::to_string(i) + ", true)");
    return c;
}

TEST(PrimerOp4Lessons, EveryStepInOrderToTheWin)
{
    op4::Mission m;
    // The player's building stands on node 6: only nodes 5 to 8 stay open.
    m.b.AnswerFor("TownGridGetAnyNodeWithBuilding", {vhost::Value::U(m.grid)}, vhost::Value::U(6));

    const std::vector<Calls> expected = {
        // 2: the first construction
        Cat({{"EnableBuildingType(8, false)"}, LineRange(5035, 5055),
             {"RegisterBuildingConstructed(8, 1, 0, 8)", "RegisterCountdownGameTimer(5, 2, 1)"}}),
        // 3: building type 8 constructed
        Cat({{Said(5065), "EnableUnitType(0, 144, true)", Said(5070), "RegisterUnitTypeInProduction(144, 0)",
              "RegisterCountdownGameTimer(4, 0.5, 3)"}}),
        // 4: unit type 144 in production at stage 3
        Cat({LineRange(5080, 5095),
             {"RegisterNumUnitsOnSide(0, 1, 1, 4, 144)", "RegisterCountdownGameTimer(5, 2, 2)"}}),
        // 5: one unit of type 144
        Cat({Says({5105, 5110, 5115, 5215}), LineRange(5225, 5280),
             {"EnableAllTechniques(true)", "RegisterTechniqueStarted(0, 150)",
              "RegisterCountdownGameTimer(4, 0.5, 5)"}}),
        // 6: technique started
        Cat({Says({5290, 5295, 5300}),
             {"RegisterTechniqueLearned(0, 150)", "RegisterCountdownGameTimer(5, 2, 5)"}}),
        // 7: technique 150 learned
        Cat({Says({5310, 5315, 5320}),
             {"RegisterUnitTypeInProduction(144, 0)", "RegisterNumUnitsOnSide(0, 2, 2, 4, 144)",
              "RegisterCountdownGameTimer(4, 0.5, 7)"}}),
        // 8: two units of type 144
        Cat({Says({5120, 5125, 5130}),
             {"RegisterPlayerNearWaypoint(0, WP_BASE, 32)", "RegisterCountdownGameTimer(4, 0.5, 8)"}}),
        // 9: at the base
        Cat({{"EnableRally(true)"},
             Says({5341, 5345, 5350, 5360, 5365, 5370, 5135, 5140, 5145, 5150, 5155, 5375, 5380}),
             {"EnableBuildingType(8, true)", "RegisterBuildingTypeIsConstructing(0, 8)",
              "RegisterCountdownGameTimer(4, 0.5, 9)"},
             NodePass(6, 5)}),
        // 10: a construction with the base reached
        Cat({{"EnableBuildingType(8, false)"}, LineRange(5390, 5420),
             {"RegisterTechniqueLearned(0, 151)", "RegisterCountdownGameTimer(4, 0.5, 10)"}}),
        // 11: technique 151 learned
        Cat({LineRange(5430, 5460),
             {"EnableUnitType(0, 137, true)", "ResourceAddSecondaryResource(0, 1000)", "ResourceAddZerths(0, 1000)",
              "EnableUnitType(0, 144, true)", Said(5465), "RegisterUnitTypeInProduction(137, 0)",
              "RegisterCountdownGameTimer(4, 0.5, 11)"}}),
        // 12: the champion in production
        Cat({{"EnableUnitType(0, 137, false)"}, Says({5475, 5480, 5482}),
             {"RegisterNumUnitsOnSide(0, 1, 137, 4, 137)", "RegisterCountdownGameTimer(5, 2, 4)"}}),
        // 13: the champion trained
        Cat({LineRange(5490, 5555),
             {"EnableUnitType(0, 151, true)", "ResourceAddSecondaryResource(0, 1000)", "ResourceAddZerths(0, 1000)",
              "RegisterUnitTypeInProduction(151, 0)", "RegisterCountdownGameTimer(4, 0.5, 13)"}}),
        // 14: unit type 151 in production
        Cat({Says({5565, 5570}),
             {"RegisterNumUnitsOnSide(0, 1, 151, 4, 151)", "RegisterCountdownGameTimer(5, 2, 3)"}}),
        // 15: unit type 151 trained: the archon walks in
        Cat({{"EnableUnitType(0, 151, false)"}, LineRange(5580, 5615),
             {"UnitCreate(141, 0, Unit#1, ARCHON_SPAWN, false, true)",
              "UnitMoveWaypoint(Unit#1, ARCHON_MOVE, true, false, false, true)",
              "GameCameraScrollToWayPoint(ARCHON_MOVE, 2)"},
             LineRange(5620, 5660),
             {"EnableBuildingType(50, true)", "RegisterBuildingTypeIsConstructing(0, 50)",
              "RegisterBuildingConstructed(50, 1, 0, 50)", "RegisterCountdownGameTimer(4, 0.5, 15)"}}),
        // 16a: the special building under construction
        Calls{Said(5670)},
        // 16b: the special building constructed
        Cat({LineRange(5675, 5720),
             {"BuildingSetWallUpgradeButtonShouldFadeIn(true)", "RegisterNumTownGridWallsUpgrading(Nexus Grid 0, 3, 1)",
              "RegisterCountdownGameTimer(4, 45, 16)"}}),
        // 17: three walls upgrading
        Cat({LineRange(5725, 5765), {"EndGame(true, 172)"}}),
    };

    EXPECT_EQ(m.Opening(), OpeningCalls());
    const auto steps = m.Steps();
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(steps[i].step));
        EXPECT_EQ(m.Report(steps[i].code, steps[i].a1, steps[i].a2, steps[i].a3), expected[i]);
    }
    EXPECT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    EXPECT_EQ(m.b.Cause(), 172);
    // The winning step keeps its own stage (the word after the flag, the
    // town grid and a reserved word).
    EXPECT_EQ(WordAt(m.SaveBlock(), 4 + 1 + 4 + 4), 17u);
    // Nothing that reaches the plug-in after the end is handled.
    ExpectNoCallsOutsideHost(m, {
        {"the start timer", BSE_COUNTDOWN_TIMER_EXPIRED, 0, 0, 0xFFFFFFFFu},
        {"the wall reminder", BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 16},
        {"a construction", BSE_BUILDING_TYPE_IS_CONSTRUCTING, 0, 8},
        {"walls upgrading again", BSE_NUM_TOWN_GRID_WALLS_UPGRADING, m.grid, 3},
    });
    EXPECT_EQ(m.b.EndGameCount(), 1);
    m.ExpectNoAnomalies();
}

// The steps the dispatcher picks by a building type, a unit type, a count's
// user value, a technique or the base's waypoint: just before each, the
// same report naming a type, value or waypoint that no step names (called
// outside the host, which reports only what was armed) does nothing, not
// even to the saved stage, and the step still runs on its own report. Two
// rows for the counts: the unit type is not the count's user value.
TEST(PrimerOp4Lessons, EachStepHearsOnlyItsOwnTypeOrValue)
{
    op4::Mission m;
    struct Stray {
        int step;
        int code;
        unsigned a1, a2, a3;
        const char* what;
    };
    const unsigned archonSpawn = m.b.Id("ARCHON_SPAWN"), archonMove = m.b.Id("ARCHON_MOVE");
    const Stray strays[] = {
        {3, BSE_BUILDING_CONSTRUCTED, 3, 0, 0, "building type 3 constructed"},
        {4, BSE_UNIT_TYPE_IN_PRODUCTION, 141, 0, 0, "unit type 141 in production"},
        {5, BSE_NUM_UNITS_ON_SIDE, 0, 144, 0, "a count with the unit type as its value"},
        {5, BSE_NUM_UNITS_ON_SIDE, 0, 3, 0, "a count with value 3"},
        {7, BSE_TECHNIQUE_LEARNED, 152, 0, 0, "technique 152 learned"},
        {8, BSE_NUM_UNITS_ON_SIDE, 0, 144, 0, "a count with the unit type as its value"},
        {9, BSE_PLAYER_NEAR_WAYPOINT, 0, archonSpawn, 32, "player 0 at the archon's spawn"},
        {9, BSE_PLAYER_NEAR_WAYPOINT, 0, archonMove, 32, "player 0 where the archon goes"},
        {11, BSE_TECHNIQUE_LEARNED, 152, 0, 0, "technique 152 learned"},
        {12, BSE_UNIT_TYPE_IN_PRODUCTION, 141, 0, 0, "unit type 141 in production"},
        {13, BSE_NUM_UNITS_ON_SIDE, 0, 141, 0, "a count with value 141"},
        {14, BSE_UNIT_TYPE_IN_PRODUCTION, 138, 0, 0, "unit type 138 in production"},
        {15, BSE_NUM_UNITS_ON_SIDE, 0, 152, 0, "a count with value 152"},
        {16, BSE_BUILDING_CONSTRUCTED, 3, 0, 0, "building type 3 constructed"},
    };
    m.Opening();
    for (const op4::StepReport& s : m.Steps()) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        for (const Stray& x : strays) {
            if (x.step != s.step || x.code != s.code)
                continue;
            SCOPED_TRACE(x.what);
            const Bytes before = m.SaveBlock();
            EXPECT_THAT(m.CallEventOutsideHost(x.code, x.a1, x.a2, x.a3), IsEmpty());
            EXPECT_EQ(m.SaveBlock(), before);
        }
        EXPECT_THAT(m.Report(s.code, s.a1, s.a2, s.a3), Not(IsEmpty())) << "the step runs on its own report";
    }
    EXPECT_TRUE(m.b.Won());
}

// The node the player's building stands on decides which group of four
// stays open; nodes 1 to 15 other than it are closed first.
TEST(PrimerOp4Lessons, BaseOpensOnlyTheGroupOfTheBuildingsNode)
{
    struct Case {
        unsigned int node;
        unsigned int firstOpened; // 0: none
    };
    const Case cases[] = {
        {1, 1}, {4, 1}, {5, 5}, {8, 5}, {9, 9}, {12, 9}, {13, 13}, {16, 13},
        {0, 0}, {17, 0}, {0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("node " + std::to_string(c.node));
        op4::Mission m;
        m.b.AnswerFor("TownGridGetAnyNodeWithBuilding", {vhost::Value::U(m.grid)}, vhost::Value::U(c.node));
        m.WalkTo(8);
        const Calls calls = m.Report(34, 0, m.wpBase, 32);
        const Calls pass = NodePass(c.node, c.firstOpened);
        ASSERT_GE(calls.size(), pass.size());
        EXPECT_THAT(Calls(calls.end() - static_cast<long>(pass.size()), calls.end()), ElementsAreArray(LinesLike(pass)));
    }
}

// Two construction reports of the same kind: the base-reached flag alone
// sends the first to the construction lesson and the second to the base
// lesson.
TEST(PrimerOp4Lessons, ConstructionBeforeAndAfterTheBase)
{
    op4::Mission m;
    m.WalkTo(8);
    const Calls before = m.Report(34, 0, m.wpBase, 32);
    EXPECT_EQ(before.front(), "EnableRally(true)");
    const Calls after = m.Report(60, 0, 8, 0);
    EXPECT_THAT(Calls(after.begin(), after.begin() + 2), ElementsAreArray(LinesLike({"EnableBuildingType(8, false)", Said(5390)})));

    op4::Mission early;
    early.Opening();
    const Calls first = early.Report(60, 0, 8, 0);
    EXPECT_THAT(Calls(first.begin(), first.begin() + 2), ElementsAreArray(LinesLike({"EnableBuildingType(8, false)", Said(5035)})));
}

// Unit type 144 going into production acts only at stage 3 (the first
// training lesson) and stage 7 (where it moves the stage on and repeats a
// line); at any other stage the report does nothing.
TEST(PrimerOp4Lessons, SoldierProductionCountsOnlyAtItsStages)
{
    {
        SCOPED_TRACE("stage 7: stage 8 and one line");
        op4::Mission m;
        m.WalkTo(7);
        EXPECT_THAT(m.Report(171, 144, 0, 0), ElementsAreArray(LinesLike({Said(5080)})));
        // The stage-7 reminder is quiet from now on.
        const std::size_t from = m.b.JournalSize();
        m.b.Advance(60);
        EXPECT_TRUE(m.b.Calls(from).empty());
        EXPECT_FALSE(m.b.FindPending(0, 4u, {}, 7u).has_value());
        // The second unit still completes its step.
        const Calls step8 = m.Report(51, 0, 2, 0);
        EXPECT_EQ(step8.front(), Said(5120));
    }
    {
        SCOPED_TRACE("stage 8: nothing");
        op4::Mission m;
        m.WalkTo(8); // the production registration of step 7 is still waiting
        EXPECT_TRUE(m.Report(171, 144, 0, 0).empty());
    }
}

// ---- Primer_Op_4's reminders: the stage reminder on timer 4, which repeats its prompt while the
// stage has not passed it, and the one-shot follow-up lines on timer 5.

using op4::Calls;
using op4::Said;

std::string Rearm(float period, unsigned int stage)
{
    std::string p = std::to_string(static_cast<int>(period));
    return "RegisterCountdownGameTimer(4, " + p + ", " + std::to_string(stage) + ")";
}

// Each stage with a prompt: the step that arms it, its line and period,
// and the report of the step after it.
struct StageCase {
    unsigned int stage;
    int armedBy;
    unsigned int line;
    float period;
    int nextStep;
};

TEST(PrimerOp4Reminders, EachStagePromptsAndRepeatsUntilTheStagePassesIt)
{
    const StageCase cases[] = {
        {1, 1, 5030, 30, 2},    {3, 3, 5075, 15, 4},    {5, 5, 5285, 15, 6},   {7, 7, 5075, 15, 8},
        {8, 8, 5335, 15, 9},    {9, 9, 5385, 30, 10},   {10, 10, 5425, 15, 11}, {11, 11, 5470, 15, 12},
        {13, 13, 5560, 15, 14}, {15, 15, 5665, 15, 16},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        op4::Mission m;
        m.WalkTo(c.armedBy);
        // Half a second after the step, then once per period.
        for (int round = 0; round < 2; ++round) {
            const std::size_t from = m.b.JournalSize();
            m.b.Advance(round == 0 ? 0.5 : c.period);
            EXPECT_THAT(m.b.Calls(from), ElementsAreArray(LinesLike({Said(c.line), Rearm(c.period, c.stage)}))) << "round " << round;
        }
        // The player moves on: the next report of this reminder is silent
        // and arms nothing.
        for (const op4::StepReport& s : m.Steps())
            if (s.step == c.nextStep) {
                m.Report(s.code, s.a1, s.a2, s.a3);
                break;
            }
        const std::size_t from = m.b.JournalSize();
        m.b.Advance(c.period + 1);
        EXPECT_THAT(m.b.Calls(from), Not(Contains(Rearm(c.period, c.stage))));
        EXPECT_FALSE(m.b.FindPending(0, 4u, {}, c.stage).has_value());
    }
}

TEST(PrimerOp4Reminders, TheOpeningReminderSpeaksWhileTheStageIsStillZero)
{
    op4::Mission m;
    m.Opening();
    for (int round = 0; round < 3; ++round) {
        const std::size_t from = m.b.JournalSize();
        m.b.Advance(round == 0 ? 0.5 : 30);
        EXPECT_THAT(m.b.Calls(from), ElementsAreArray(LinesLike({Said(5030), Rearm(30, 1)})));
    }
    // Stage 0 has passed no value, yet a reminder or follow-up value that no
    // row names says nothing (no step arms one: called outside the host).
    ExpectNoCallsOutsideHost(m, {
        {"reminder 2", BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 2},
        {"reminder 17", BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 17},
        {"reminder all-ones", BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0xFFFFFFFFu},
        {"follow-up 0", BSE_COUNTDOWN_TIMER_EXPIRED, 5, 0, 0},
        {"follow-up 6", BSE_COUNTDOWN_TIMER_EXPIRED, 5, 0, 6},
        {"follow-up all-ones", BSE_COUNTDOWN_TIMER_EXPIRED, 5, 0, 0xFFFFFFFFu},
    });
}

TEST(PrimerOp4Reminders, TheWallReminderComesFortyFiveSecondsLateWithALongDelay)
{
    op4::Mission m;
    m.WalkTo(16);
    std::size_t from = m.b.JournalSize();
    m.b.Advance(44.9);
    EXPECT_TRUE(m.b.Calls(from).empty());
    from = m.b.JournalSize();
    m.b.Advance(0.2);
    EXPECT_THAT(m.b.Calls(from), ElementsAreArray(LinesLike({Said(5720, 3000), Rearm(45, 16)})));
    from = m.b.JournalSize();
    m.b.Advance(45);
    EXPECT_THAT(m.b.Calls(from), ElementsAreArray(LinesLike({Said(5720, 3000), Rearm(45, 16)})));
}

// Each follow-up: the step that arms it, its line, and the step after it.
struct FollowUpCase {
    unsigned int value;
    int armedBy;
    unsigned int line;
    int nextStep;
};

TEST(PrimerOp4Reminders, FollowUpsSpeakOnceUnlessThePlayerIsAlreadyPastTheStep)
{
    const FollowUpCase cases[] = {
        {1, 2, 5060, 3}, {2, 4, 5100, 5}, {5, 6, 5305, 7}, {4, 12, 5485, 13}, {3, 14, 5575, 15},
    };
    for (const FollowUpCase& c : cases) {
        SCOPED_TRACE("follow-up " + std::to_string(c.value));
        const std::string arm = "RegisterCountdownGameTimer(5, 2, " + std::to_string(c.value) + ")";
        {
            op4::Mission m;
            m.WalkTo(c.armedBy);
            ASSERT_TRUE(m.b.FindPending(0, 5u, {}, c.value).has_value());
            std::size_t from = m.b.JournalSize();
            m.b.Advance(1.9);
            EXPECT_TRUE(m.b.Calls(from).empty());
            from = m.b.JournalSize();
            m.b.Advance(0.2);
            const Calls said = m.b.Calls(from);
            EXPECT_EQ(std::count(said.begin(), said.end(), Said(c.line)), 1);
            EXPECT_THAT(said, Not(Contains(arm))) << "never re-armed";
            EXPECT_FALSE(m.b.FindPending(0, 5u).has_value());
        }
        {
            op4::Mission m;
            m.WalkTo(c.armedBy);
            // The next step's report arrives before the two seconds are up.
            for (const op4::StepReport& s : m.Steps())
                if (s.step == c.nextStep) {
                    const std::size_t from = m.b.JournalSize();
                    m.Report(s.code, s.a1, s.a2, s.a3);
                    m.b.Advance(3);
                    const Calls after = m.b.Calls(from);
                    EXPECT_THAT(after, Not(Contains(Said(c.line))));
                    break;
                }
            EXPECT_FALSE(m.b.FindPending(0, 5u, {}, c.value).has_value());
        }
    }
}

} // namespace
