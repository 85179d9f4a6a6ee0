// Vanguard_Op_2 by difficulty, beyond the call-for-call journals: what Setup
// watches and switches off, and the values play picks by level later (the
// units' override sets, the door demon's and the guardian's strength, the
// ambush waves), each checked as a table of the three levels.
#include "BlockLayout.h"
#include "VanguardOp2Test.h"

namespace vanguard2 {
namespace {

// One row per level for the setup test. It holds the difficulty V2 is built with, whether Setup
// leaves a unit-killed watch on the second caryatid column, whether it watches the player near
// WP_VAMP_SPAWN_3, and how many UnitSpawnEnable(*, false) calls it makes.
struct LevelCase {
    const char* name;
    std::uint32_t difficulty;
    // Checked as a count of pending unit-killed reports on CARYATID_COLUMN_2, so true means
    // exactly one, not at least one.
    bool secondColumnWatched;
    bool hardVampireWatched;
    // Counts every UnitSpawnEnable call with false as its last argument in the journal, whichever
    // group it names; for example, easy switches off 4 and hard 1.
    std::size_t groupsOff;
};

// GoogleTest prints a parameter through this when a check fails, so a failure names only the row's
// level and not its numbers.
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture adds nothing; the rows come from the instantiation below through GetParam.
class VanguardOp2SetupLevels : public ::testing::TestWithParam<LevelCase> {};

// Each row builds its own V2, so no watch or journal line carries over from one level to the next.
TEST_P(VanguardOp2SetupLevels, WatchesAndSpawnsFollowTheLevel)
{
    const LevelCase& c = GetParam();
    V2 m(c.difficulty, false);
    // Mark 0 takes the whole journal since the mission was built, so every count below covers all
    // that construction produced.
    const Lines calls = m.CallsSince(0);
    EXPECT_EQ(m.PendingFor(BSE_UNIT_KILLED, m.Id("CARYATID_COLUMN_2")), c.secondColumnWatched ? 1u : 0u);
    // Only the hard row expects this watch; the row with difficulty 5 keeps the column watch but
    // not this one.
    EXPECT_EQ(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VAMP_SPAWN_3")).has_value(), c.hardVampireWatched);
    EXPECT_EQ(vtest::CountMatching(calls, "UnitSpawnEnable(*, false)"), c.groupsOff);
    // Always 250 and 250, and five captains.
    EXPECT_THAT(calls, vtest::ContainsInOrder({"ResourceSetZerths(0, 250)", "ResourceSetSecondaryResource(0, 250)"}));
    EXPECT_THAT(calls, Contains(vtest::Line("PlayerSetMaxCaptainPopulation(0, 5)")));
    // 128 is the same number of waypoint lookups that Load repeats in the save tests.
    EXPECT_EQ(vtest::CountMatching(calls, "GetMapWaypointID(*)"), 128u);
    // Exactly one countdown timer may be pending after setup; any other timer Setup armed would
    // raise this count.
    EXPECT_EQ(m.b.PendingCount(BSE_COUNTDOWN_TIMER_EXPIRED), 1u) << "only the start timer";
}

// The row named other passes 5, outside the three levels, and expects no spawn group switched off.
// The name generator makes each test's suffix the row's name, such as /hard.
INSTANTIATE_TEST_SUITE_P(VanguardOp2, VanguardOp2SetupLevels,
                         ::testing::Values(LevelCase{"easy", vtest::kEasy, false, false, 4},
                                           LevelCase{"normal", vtest::kNormal, true, false, 2},
                                           LevelCase{"hard", vtest::kHard, true, true, 1},
                                           LevelCase{"other", 5, true, false, 0}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// ---- Values play picks by level ----------------------------------------------

struct PlayLevelCase {
    // One row per level for the play tests. Each field is the value or call list a later scene
    // must show for that level.
    const char* name;
    std::uint32_t difficulty;
    std::string vampireSet;       // crypt and sunroof vampires, ambush waves, revenants
    // The total the ambush waves make when each vampire dies at once; for example, easy 3, normal
    // 6, hard 9.
    std::size_t ambushCap;        // ambush vampires made in all
    // The total made when none die, because the waves then stop once these many are alive; easy 3,
    // normal 4, hard 5.
    std::size_t ambushSlots;      // ambush vampires alive at once
    std::string guardSet;         // every statue guard ...
    // Only easy (42) and hard (43) differ from guardSet; normal's 68 is its usual set.
    std::string firstGuard4Set;   // ... but the fourth's first
    std::string demonSet;
    // Calls spliced between the growl's SoundStopSound and UnitFaceWaypoint; normal's list is
    // empty, so those two lines meet.
    std::vector<std::string> demonStrength;    // after the growl is stopped
    std::string keeperSet;
    // Calls spliced between UnitSetOverrideParameters(*, 4) and UnitSetObjectDrop(*, 8) in the
    // guardian's spawn.
    std::vector<std::string> guardianStrength; // after its set 4
    std::string devilSet;
    std::string columnSet;        // the first column made again by its scene
    // Whether nearing WP_COLUMN_TRIGGER registers the remade column's below-90-percent health
    // watch; false only for easy.
    bool columnHealthWatched;
};

void PrintTo(const PlayLevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp2PlayLevels : public ::testing::TestWithParam<PlayLevelCase> {};

// Takes a by value so it can append b and then c to it, in that order, and return it; the tests
// use it to splice a level's strength calls into fixed journals.
Lines Concat(std::vector<std::string> a, const std::vector<std::string>& b, const std::vector<std::string>& c)
{
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

TEST_P(VanguardOp2PlayLevels, VampiresAndRevenantsTakeTheLevelsSet)
{
    const PlayLevelCase& c = GetParam();
    V2 m(c.difficulty);
    const std::string set = "UnitSetOverrideParameters(*, " + c.vampireSet + ")";
    // Each of timers 12 and 13 must make exactly three calls: one vampire at its own spawn point,
    // the level's set on it, and the animation watch.
    m.Near("WP_MUMMY_ENCOUNTER", 4);
    EXPECT_THAT(m.TimerCalls(12), ::testing::ElementsAreArray(vtest::LinesLike(
                                      {"UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_MUMMY_VAMPIRES_SPAWN_01, *)", set,
                                       "RegisterAnimationComplete(*, *)"})));
    EXPECT_THAT(m.TimerCalls(13), ::testing::ElementsAreArray(vtest::LinesLike(
                                      {"UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_MUMMY_VAMPIRES_SPAWN_02, *)", set,
                                       "RegisterAnimationComplete(*, *)"})));

    // The ring makes two units of type 102 and one of type 103. The exact count of three override
    // calls shows that nothing else in this step gets a set.
    const Lines ring = m.Near("WP_ANCIENT_SPIRIT", 24);
    EXPECT_THAT(ring, vtest::ContainsInOrder({"UnitCreateWithScale(102, 2, *, WP_ELVEN_REVENANT_1, *)", set,
                                              "UnitCreateWithScale(102, 2, *, WP_ELVEN_REVENANT_2, *)", set,
                                              "UnitCreateWithScale(103, 2, *, WP_ELVEN_REVENANT_3, *)", set}));
    EXPECT_EQ(vtest::CountMatching(ring, "UnitSetOverrideParameters(*)"), 3u);

    // The sunroof's first report comes from outside the host's triggers.
    m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VAMPIRE_SUNROOF_TRIGGER"), 10);
    // Each sunroof timer makes one vampire and then gives it the level's set.
    for (std::uint32_t timer : {24u, 25u, 26u})
        EXPECT_THAT(m.TimerCalls(timer), vtest::ContainsInOrder({"UnitCreateWithStateAnimStateAndScale(*)", set}))
            << "timer " << timer;
}

// The sunroof's three fall; the waves then fill the level's slots and stop
// at the level's count.
TEST_P(VanguardOp2PlayLevels, AmbushWavesFillTheLevelsSlotsAndStopAtItsCount)
{
    const PlayLevelCase& c = GetParam();
    // Two runs per level. With none slain, the live slots fill and creation stops at ambushSlots.
    // With each one marked dead after its wave, creation goes on to ambushCap.
    for (const bool slain : {false, true}) {
        SCOPED_TRACE(slain ? "each slain at once" : "none slain");
        V2 m(c.difficulty);
        m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VAMPIRE_SUNROOF_TRIGGER"), 10);
        std::size_t mark = m.Mark();
        m.RunTimer(24);
        m.RunTimer(25);
        m.RunTimer(26);
        // Killing the three sunroof vampires is what must arm timer 27, the ambush wave.
        for (std::uint32_t v : m.AllCreatedBy("UnitCreateWithStateAnimStateAndScale(*)", 2, mark))
            m.Fire(BSE_UNIT_KILLED, v);
        ASSERT_TRUE(m.TimerArmed(27));
        mark = m.Mark();
        // The cap of 20 waves ends the loop even if timer 27 kept re-arming itself.
        for (int wave = 0; wave < 20 && m.TimerArmed(27); ++wave) {
            const std::size_t at = m.Mark();
            const Lines calls = m.TimerCalls(27);
            if (vtest::CountMatching(calls, "UnitCreateWithStateAnimStateAndScale(*)") != 0) {
                // A wave that creates a vampire gives it the level's set first and set 2 after it.
                EXPECT_THAT(calls, vtest::ContainsInOrder({"UnitSetOverrideParameters(*, " + c.vampireSet + ")",
                                                           "UnitSetOverrideParameters(*, 2)"}));
                if (slain)
                    m.b.MarkDead(m.CreatedBy("UnitCreateWithStateAnimStateAndScale(*)", 2, at));
            }
        }
        const std::size_t made = m.CountCalls("UnitCreateWithStateAnimStateAndScale(*)", mark);
        // For example, on hard: 5 made with none slain, 9 with each slain at once.
        EXPECT_EQ(made, slain ? c.ambushCap : c.ambushSlots);
        // The saved ambushSpawned counter must equal the number of vampires actually made.
        EXPECT_EQ(WordAt(m.SaveBlock(), Offset("ambushSpawned")), made);
        if (slain) {
            EXPECT_FALSE(m.TimerArmed(27)) << "the waves end at the count";
        }
    }
}

TEST_P(VanguardOp2PlayLevels, StatueGuardsTakeTheLevelsSets)
{
    const PlayLevelCase& c = GetParam();
    V2 m(c.difficulty);
    m.Near("WP_LORE_GUARDS_SPAWN_2", 5);
    m.RunTimer(44);
    // The first two guards each take set 5 and then the level's guardSet.
    EXPECT_THAT(m.TimerCalls(45), vtest::ContainsInOrder({"UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_1, *)",
                                                          "UnitSetOverrideParameters(*, 5)",
                                                          "UnitSetOverrideParameters(*, " + c.guardSet + ")",
                                                          "UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_2, *)",
                                                          "UnitSetOverrideParameters(*, 5)",
                                                          "UnitSetOverrideParameters(*, " + c.guardSet + ")"}));

    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    // The drum's context action 47 leads to timer 84, which makes guards 3 and 4.
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("DRUM_OF_WAR"), 47);
    const std::size_t mark = m.Mark();
    const Lines guards = m.TimerCalls(84);
    EXPECT_THAT(guards, vtest::ContainsInOrder({"UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_3, *)",
                                                "UnitSetOverrideParameters(*, 5)",
                                                "UnitSetOverrideParameters(*, " + c.guardSet + ")",
                                                "UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_4, *)",
                                                "UnitSetOverrideParameters(*, 5)",
                                                "UnitSetOverrideParameters(*, " + c.firstGuard4Set + ")"}));
    // Exactly four sets: two for each guard, so the fourth guard gets firstGuard4Set in place of
    // guardSet, not in addition to it.
    EXPECT_EQ(vtest::CountMatching(guards, "UnitSetOverrideParameters(*)"), 4u);
    // Killing the fourth guard and running timer 85 lets timer 89 make it again.
    m.Fire(BSE_UNIT_KILLED, m.Created("UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_4, *)", mark));
    m.RunTimer(85);
    const Lines back = m.TimerCalls(89);
    EXPECT_THAT(back, vtest::ContainsInOrder({"UnitCreate(30, 7, *, WP_WARRIOR_SPAWN_4, *)",
                                              "UnitSetOverrideParameters(*, 5)",
                                              "UnitSetOverrideParameters(*, " + c.guardSet + ")"}))
        << "guard 4 comes back with the usual set";
    // Two sets, so the returning guard takes guardSet without the first-spawn set.
    EXPECT_EQ(vtest::CountMatching(back, "UnitSetOverrideParameters(*)"), 2u);
}

TEST_P(VanguardOp2PlayLevels, TheDoorDemonsStrengthFollowsTheLevel)
{
    const PlayLevelCase& c = GetParam();
    V2 m(c.difficulty);
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("PORTCULLIS_SWITCH"), 6);
    // The door release must match this journal exactly. The handle given to SoundStopSound is the
    // one the growl's SoundPlaySound(1206, ...) returned.
    const Lines release = m.TimerCalls(54); // the growl (timer 55) came first
    EXPECT_THAT(release,
                ::testing::ElementsAreArray(vtest::LinesLike(Concat(
                    {"ObjectPlayAnimation(MARILITH_DOOR, 0, -1, false)",
                     "UnitCreateWithScale(48, 7, *, WP_MARILITH_SPAWN, (1.5, 1.5, 1.5), false, true)",
                     "UnitSetOverrideParameters(*, " + c.demonSet + ")", "UnitSetObjectDrop(*, 18)",
                     "SoundStopSound(" + m.ResultOf("SoundPlaySound(1206, *") + ", 20)"},
                    c.demonStrength,
                    {"UnitFaceWaypoint(*, WP_CRAZY_WIZARD_SPAWN, false, false)", "RegisterCountdownGameTimer(62, 1.63, -1)"}))));
}

TEST_P(VanguardOp2PlayLevels, TheGraveyardsKeeperGuardianAndDevilFollowTheLevel)
{
    const PlayLevelCase& c = GetParam();
    V2 m(c.difficulty);
    const std::size_t mark = m.Mark();
    // The keeper's spawn must be exactly these seven calls, with only the set varying by level.
    EXPECT_THAT(m.Near("WP_GRAVE_KEEPER_QUEST_TRIGGER", 7),
                ::testing::ElementsAreArray(vtest::LinesLike(
                    {"UnitCreate(75, 2, *, WP_GRAVE_KEEPER_SPAWN, false, true)", "RegisterSpellActivatedOnUnit(*, 458)",
                     "UnitSetOverrideParameters(*, " + c.keeperSet + ")", "UnitSetObjectDrop(*, 95)", "RegisterUnitKilled(*)",
                     "UnitSetNPCDialogueState(*, 1)", "RegisterDialogueWithNPC(*)"})));
    const std::uint32_t keeper = m.Created("UnitCreate(75, *)", mark);
    m.Fire(BSE_DIALOGUE_WITH_NPC, keeper);
    m.AwaitTag(13, mark);
    m.Near("WP_SPIRIT_GUARDIAN_SPAWN", 5);
    const Lines guardian = m.TimerCalls(43);
    const Lines expected = Concat({"UnitCreate(27, 2, *, WP_SPIRIT_GUARDIAN_SPAWN, false, true)",
                                   "UnitSetNPCDialogueState(*, 1)", "UnitSetOverrideParameters(*, 4)"},
                                  c.guardianStrength,
                                  {"UnitSetObjectDrop(*, 8)", "UnitGuardWaypoint(*, WP_SPIRIT_GUARDIAN_SPAWN, false, false)",
                                   "RegisterUnitKilled(*)"});
    // Timer 43 may make more calls than these, so only its first lines are compared; the assert
    // keeps the slice inside the journal.
    ASSERT_GE(guardian.size(), expected.size());
    EXPECT_THAT(Lines(guardian.begin(), guardian.begin() + static_cast<std::ptrdiff_t>(expected.size())),
                ::testing::ElementsAreArray(vtest::LinesLike(expected)));
    m.AwaitTag(20, mark);

    const std::size_t spell = m.Mark();
    // The devil's own ID is the third argument of its create call, and the same ID then receives
    // the level's devil set, after timer 102's report.
    const std::uint32_t devil = m.ToDevil(keeper);
    const std::string d = m.b.NameOf(devil);
    EXPECT_THAT(m.CallsAfterReport(vtest::TimerReportLine(102), spell),
                vtest::ContainsInOrder({"UnitCreateWithStateAnimState(162, 2, " + d + ", WP_GRAVE_KEEPER_SPAWN, 74, false, true)",
                                        "UnitSetOverrideParameters(" + d + ", " + c.devilSet + ")"}));
}

TEST_P(VanguardOp2PlayLevels, TheColumnSceneRemakesTheFirstColumnAtTheLevelsSet)
{
    const PlayLevelCase& c = GetParam();
    V2 m(c.difficulty);
    std::uint32_t keeper = 0, guardian = 0;
    m.ToGuardian(keeper, guardian);
    const std::uint32_t archer = m.ToArcher(keeper, guardian);
    // The archer's finished animation, reported with kNone, is what ToColumnScene follows on from.
    m.Fire(BSE_ANIMATION_COMPLETE, archer, kNone);
    const std::size_t mark = m.Mark();
    const std::uint32_t column1 = m.ToColumnScene();
    const std::string col = m.b.NameOf(column1);
    // After timer 80's report, the first column is made again with its ID as the third argument,
    // takes the level's column set, and is worth no gold.
    EXPECT_THAT(m.CallsAfterReport(vtest::TimerReportLine(80), mark),
                vtest::ContainsInOrder({"UnitCreateAtLocationExactWithScale(128, 2, " + col + ", *)",
                                        "UnitSetOverrideParameters(" + col + ", " + c.columnSet + ")",
                                        "UnitSetGoldValue(" + col + ", 0)"}));
    EXPECT_EQ(vtest::CountMatching(m.Near("WP_COLUMN_TRIGGER", 10), "RegisterUnitHealthBelowPercentage(" + col + ", 90)"),
              c.columnHealthWatched ? 1u : 0u);
}

// Easy lowers the demon and guardian to 70 health at a 0.7 damage multiplier. Hard raises their
// maximum health by 1.25 before setting 100. Each ends with its own set.
INSTANTIATE_TEST_SUITE_P(
    VanguardOp2, VanguardOp2PlayLevels,
    ::testing::Values(
        PlayLevelCase{"easy", vtest::kEasy, "350", 3, 3, "69", "42", "38",
                      {"UnitSetHealth(*, 70)", "UnitBattleGearApplyDamageMultiplier(*, 0.7)", "UnitSetOverrideParameters(*, 38)"},
                      "48",
                      {"UnitSetHealth(*, 70)", "UnitBattleGearApplyDamageMultiplier(*, 0.7)", "UnitSetOverrideParameters(*, 40)"},
                      "73", "36", false},
        PlayLevelCase{"normal", vtest::kNormal, "351", 6, 4, "68", "68", "1", {}, "47", {}, "72", "6", true},
        PlayLevelCase{"hard", vtest::kHard, "352", 9, 5, "70", "43", "39",
                      {"UnitSetMaxHealthByPercent(*, 1.25)", "UnitSetHealth(*, 100)",
                       "UnitBattleGearApplyDamageMultiplier(*, 1.25)", "UnitSetOverrideParameters(*, 39)"},
                      "49",
                      {"UnitSetMaxHealthByPercent(*, 1.25)", "UnitSetHealth(*, 100)",
                       "UnitBattleGearApplyDamageMultiplier(*, 1.25)", "UnitSetOverrideParameters(*, 41)"},
                      "74", "37", true}),
    [](const ::testing::TestParamInfo<PlayLevelCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vanguard2
