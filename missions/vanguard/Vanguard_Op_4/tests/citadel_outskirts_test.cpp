// Vanguard_Op_4 around the citadel: the invasion cycle and war parties, the
// ambush, the computer players, the walls, the two ends; the land bridge,
// the golem, the bog and the graveyard.
#include "Story.h"

#include <algorithm>

using namespace v4;

namespace {

// Builds the saved-variable name of tracked wave slot i. For example, Wave(2) gives
// "g_WaveUnits[2]". KillSaved and SavedName look the slot up by this name, so KillWave and the
// wave tests reach the units only through these three names.
std::string Wave(unsigned i)
{
    return "g_WaveUnits[" + std::to_string(i) + "]";
}

// Kills the current wave's tracked units (three, with the escorts five).
void KillWave(Mission& m, bool escorts)
{
    // Kills the three tracked slots in index order. These kills are the only ones that move the
    // wave toward its end; the untracked extras are never killed here.
    for (unsigned i = 0; i < 3; ++i)
        m.KillSaved(Wave(i));
    // Escorts go after the tracked invaders. Callers pass true from the third wave on, matching
    // the five kills that the wave test counts for wave three and beyond.
    if (escorts) {
        m.KillSaved("g_WaveEscorts[0]");
        m.KillSaved("g_WaveEscorts[1]");
    }
}

// From a wave's end to the next wave: the rest, the graveyard war party and
// its end.
void RestAndWarParty(Mission& m)
{
    // The order matters. The wave test shows that running timer 2 only arms timer 32, so timer 32
    // is run after it to raise the war party.
    m.RunTimer(2);
    m.RunTimer(32);
    // The three deaths of the war party arm timer 2 again. The final RunTimer(2) then launches the
    // next wave, so each call leaves the mission ready for the next KillWave.
    for (int i = 0; i < 3; ++i)
        m.KillSaved("g_GraveyardWarParty[" + std::to_string(i) + "]");
    // This run of timer 2 is the one that creates the next wave. Callers that need that wave's
    // calls repeat the steps above by hand and use TimerCalls(2) instead.
    m.RunTimer(2);
}

// Runs on hard so that the untracked extras appear. It ends waves one to three and, for each,
// checks the arming of the rest, the war party in between, and the size of the wave that follows.
TEST(VanguardOp4Waves, WavesEndAfterThreeTrackedKillsThenFiveFromTheThird)
{
    Mission m(kHard);
    m.Start(); // the opening outlasts timer 41: the first wave follows it at once
    // Searches the whole journal for the line that reports timer 41's run. CallsOf then returns
    // the host calls made during that run, which is the first wave's spawn.
    const Calls first = m.CallsOf(vtest::FindMatching(m.JournalSince(0), vtest::TimerReportLine(41)));
    // Three tracked invaders, a type 222 and a type 228 on hard, not tracked.
    EXPECT_EQ(CountMatching(first, "UnitCreate(*, 7, *, WP_INVASION_SPAWN, false, true)"), 5u);
    // Only the three tracked invaders get a kill watch. The two hard-level extras are created and
    // sent marching but never registered.
    EXPECT_EQ(CountMatching(first, "RegisterUnitKilled(*"), 3u);
    // Only slot 0 is watched near WP_INVADERS_TARGET, with radius 18. SavedName turns the handle
    // stored in the slot into the form it takes in the call lines.
    EXPECT_THAT(first, HasLine("RegisterUnitNearWaypoint(" + m.SavedName(Wave(0)) + ", WP_INVADERS_TARGET, 18)"));

    // Each pass ends the given wave and inspects the wave launched after it, so passes 1, 2 and 3
    // look at waves 2, 3 and 4.
    for (unsigned wave = 1; wave <= 3; ++wave) {
        SCOPED_TRACE(wave);
        // From the third wave the two escorts count as well. For example, wave 3 needs all five
        // names killed, and wave 1 only the first three.
        const unsigned size = wave >= 3 ? 5 : 3;
        const std::string names[5] = {Wave(0), Wave(1), Wave(2), "g_WaveEscorts[0]", "g_WaveEscorts[1]"};
        for (unsigned k = 0; k < size; ++k) {
            // Checked before every kill, so the rest timer must arm only on the wave's last
            // tracked death and not on an earlier one.
            EXPECT_FALSE(m.TimerArmed(2)) << k;
            m.KillSaved(names[k]);
        }
        EXPECT_DOUBLE_EQ(m.TimerDelay(2), 40.0);
        // The rest: timer 2 arms the graveyard war party, whose end arms
        // timer 2 again, which launches the next wave.
        EXPECT_THAT(m.TimerCalls(2), testing::ElementsAre("RegisterCountdownGameTimer(32, 60, -1)"));
        // TimerCalls(2) runs the rest timer and returns only its calls. The rest must do nothing
        // but arm timer 32 for 60 s.
        const Calls party = m.TimerCalls(32);
        // The war party is one type 226 unit and two type 238 units, the latter two put into a
        // squad. All three are kill-watched and then sent to WP_GRAVEYARD_WARPARTY_TARGET.
        EXPECT_THAT(party, ContainsInOrder({"UnitCreate(226, 3, *, WP_GRAVEYARD_WARPARTY, true, true)",
                                            "UnitCreate(238, 3, *, WP_GRAVEYARD_WARPARTY, true, true)",
                                            "UnitAddToSquad(*", "UnitCreate(238, 3, *", "UnitAddToSquad(*",
                                            "RegisterUnitKilled(*", "RegisterUnitKilled(*", "RegisterUnitKilled(*",
                                            "UnitMoveWaypoint(*, WP_GRAVEYARD_WARPARTY_TARGET, true, false, false, false)"}));
        m.KillSaved("g_GraveyardWarParty[0]");
        m.KillSaved("g_GraveyardWarParty[1]");
        // Two of the three dead is not enough. Timer 2 is armed again only by the third death,
        // checked on the next line by TimerCalls(2).
        EXPECT_FALSE(m.TimerArmed(2));
        m.KillSaved("g_GraveyardWarParty[2]");
        const Calls next = m.TimerCalls(2);
        // The third wave brings escorts (types 230 and 236) and the extras once more.
        EXPECT_EQ(CountMatching(next, "RegisterUnitKilled(*"), wave + 1 >= 3 ? 5u : 3u);
        EXPECT_EQ(CountMatching(next, "UnitCreate(*"), wave + 1 >= 3 ? 9u : 5u);
        // The fourth wave is announced by hint 129.
        EXPECT_EQ(CountMatching(next, "AddHint(129)"), wave + 1 == 4 ? 1u : 0u);
    }
}

// The graveyard war party's three die, the one in slot `last` last: only
// its death ends the rest, 40 s on.
class VanguardOp4WarPartySlots : public ::testing::TestWithParam<int> {};

// The parameter is the slot index, 0 to 2, of the war-party member that dies last.
TEST_P(VanguardOp4WarPartySlots, DiesLast)
{
    const int last = GetParam();
    Mission m;
    m.Start();
    // Ends the first wave and runs the rest, so that timer 32 has raised the war party before any
    // member is killed.
    KillWave(m, false);
    m.RunTimer(2);
    m.RunTimer(32);
    // Kills the two other slots in ascending order, checking after each one that the rest timer is
    // still unarmed.
    for (int s = 0; s < 3; ++s) {
        if (s != last) {
            m.KillSaved("g_GraveyardWarParty[" + std::to_string(s) + "]");
            EXPECT_FALSE(m.TimerArmed(2)) << "slot " << last << " still lives";
        }
    }
    m.KillSaved("g_GraveyardWarParty[" + std::to_string(last) + "]");
    // The death in slot `last`, whichever slot it is, arms the 40 s rest.
    EXPECT_DOUBLE_EQ(m.TimerDelay(2), 40.0);
}

// Gives one instance per slot, named Slot0, Slot1 and Slot2.
INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp4WarPartySlots, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Slot" + std::to_string(info.param); });

// Each wave brings the level's untracked extras after its three invaders
// and, from the third wave on, again after the two escorts.
struct WaveExtrasCase {
    const char* name;
    // The difficulty the Mission is built with; it is one of kEasy, kNormal and kHard.
    std::uint32_t difficulty;
    // The unit types expected from the invasion spawn, in creation order. thirdWave also holds the
    // escorts and the repeated extras.
    std::vector<unsigned> firstWave, thirdWave;
};

// Lets gtest print a case by its name in failure messages instead of dumping the struct.
void PrintTo(const WaveExtrasCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp4WaveExtras : public ::testing::TestWithParam<WaveExtrasCase> {};

TEST_P(VanguardOp4WaveExtras, InvadersByLevel)
{
    const WaveExtrasCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    // Collects the first argument of each invasion-spawn UnitCreate, in call order, and compares
    // the list with types. For example, the Normal first wave must give {224, 239, 239, 222}, of
    // which three are kill-watched.
    const auto check = [](const Calls& calls, const std::vector<unsigned>& types, std::size_t tracked) {
        const Calls made = vtest::Matching(calls, "UnitCreate(*, 7, *, WP_INVASION_SPAWN, false, true)");
        std::vector<unsigned> got;
        for (const std::string& line : made)
            got.push_back(static_cast<unsigned>(std::stoul(vtest::ArgOf(line, 0))));
        EXPECT_EQ(got, types);
        // All of them march on the citadel; only the tracked ones are watched.
        EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(*, WP_INVADERS_TARGET, false, false, false, false)"),
                  types.size());
        EXPECT_EQ(CountMatching(calls, "RegisterUnitKilled(*"), tracked);
    };
    // The first wave comes from timer 41 during Start, so its calls are taken from the journal
    // rather than from a timer run.
    check(m.CallsOf(vtest::FindMatching(m.JournalSince(0), vtest::TimerReportLine(41))), c.firstWave, 3);
    KillWave(m, false);
    RestAndWarParty(m); // the second wave
    // Ends the second wave and runs its rest by hand, leaving out the last RunTimer(2) so that its
    // calls can be captured below.
    KillWave(m, false);
    m.RunTimer(2);
    m.RunTimer(32);
    for (int i = 0; i < 3; ++i)
        m.KillSaved("g_GraveyardWarParty[" + std::to_string(i) + "]");
    // Checks the third wave, the first one with escorts, which has five watched kills.
    check(m.TimerCalls(2), c.thirdWave, 5);
}

// Each level adds extras after the base 224, 239, 239. Easy has none, Normal adds 222, and Hard
// adds 222 and 228. From the third wave the same extras follow the escorts 230 and 236 again.
INSTANTIATE_TEST_SUITE_P(
    VanguardOp4, VanguardOp4WaveExtras,
    ::testing::Values(WaveExtrasCase{"Easy", kEasy, {224, 239, 239}, {224, 239, 239, 230, 236}},
                      WaveExtrasCase{"Normal", kNormal, {224, 239, 239, 222}, {224, 239, 239, 222, 230, 236, 222}},
                      WaveExtrasCase{"Hard",
                                     kHard,
                                     {224, 239, 239, 222, 228},
                                     {224, 239, 239, 222, 228, 230, 236, 222, 228}}),
    [](const ::testing::TestParamInfo<WaveExtrasCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp4Waves, FifteenWavesAtMost)
{
    Mission m(kEasy);
    m.Start(); // and the first wave (timer 41)
    // Each pass ends one wave and launches the next. The 14 passes launch waves two to fifteen,
    // with escorts killed from the third wave on.
    for (unsigned wave = 1; wave < 15; ++wave) {
        KillWave(m, wave >= 3);
        RestAndWarParty(m);
    }
    EXPECT_EQ(m.Saved("g_WavesLaunched"), 15u);
    // Ends the fifteenth wave with its escorts and runs the full rest. The war party's end then
    // calls timer 2 once more.
    KillWave(m, true);
    m.RunTimer(2);
    m.RunTimer(32);
    for (int i = 0; i < 3; ++i)
        m.KillSaved("g_GraveyardWarParty[" + std::to_string(i) + "]");
    const Calls after = m.TimerCalls(2);
    // Past fifteen, timer 2 creates nothing, and neither counter moves past 15.
    EXPECT_THAT(after, NoLine("UnitCreate(*"));
    EXPECT_EQ(m.Saved("g_WavesLaunched"), 15u);
    EXPECT_EQ(m.Saved("g_WaveNumber"), 15u);
}

// Once the graveyard building is down, the rest sends no war party and the
// cycle waits for nothing further.
TEST(VanguardOp4Waves, NoWarPartyFromAFallenGraveyard)
{
    Mission m;
    m.Start(); // and the first wave (timer 41)
    // Destroys the graveyard building before the first rest. Because of this, timer 32 finds no
    // party to raise.
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("GRAVEYARD_SKINK_BUILDING"));
    KillWave(m, false);
    m.RunTimer(2);
    const Calls party = m.TimerCalls(32);
    EXPECT_THAT(party, NoLine("UnitCreate(*"));
    // With no war party there are no deaths to re-arm timer 2, so no second wave follows in this
    // run.
    EXPECT_FALSE(m.TimerArmed(2));
}

TEST(VanguardOp4Waves, FiveChameleonPartiesAtMostAndNoneOnceTheWavesStop)
{
    Mission m;
    m.Start();
    // Each round runs timer 34 and then timer 44. Timer 34 creates a 220 and two 245s, sends them
    // to the chameleon target and arms timer 44 for 150 s. Timer 44 only re-arms timer 34 for 120
    // s.
    for (int party = 1; party <= 5; ++party) {
        const Calls calls = m.TimerCalls(34);
        EXPECT_THAT(calls, ContainsInOrder({"UnitCreate(220, 3, *, WP_CHAMELEON_WARPARTY, true, true)",
                                            "UnitMoveWaypoint(*, WP_CHAMELEON_WARPARTY_TARGET, true, false, false, false)",
                                            "UnitCreate(245, 3, *, WP_CHAMELEON_WARPARTY, true, true)",
                                            "UnitMoveWaypoint(*, WP_CHAMELEON_WARPARTY_TARGET, true, false, false, false)",
                                            "UnitAddToSquad(*",
                                            "UnitCreate(245, 3, *, WP_CHAMELEON_WARPARTY, true, true)",
                                            "UnitMoveWaypoint(*, WP_CHAMELEON_WARPARTY_TARGET, true, false, false, false)",
                                            "UnitAddToSquad(*",
                                            "RegisterCountdownGameTimer(44, 150, -1)"}))
            << party;
        EXPECT_THAT(m.TimerCalls(44), testing::ElementsAre("RegisterCountdownGameTimer(34, 120, -1)"));
    }
    // A sixth run of timer 34 makes no calls and leaves timer 44 unarmed, so the parties stop at
    // five.
    EXPECT_TRUE(m.TimerCalls(34).empty());
    EXPECT_FALSE(m.TimerArmed(44));

    // A fresh mission whose walls are repaired before timer 34 ever runs. The walls test shows
    // that this stops the waves, and here timer 34 then does nothing.
    Mission stopped;
    stopped.Start();
    stopped.Fire(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    EXPECT_TRUE(stopped.TimerCalls(34).empty());
    EXPECT_FALSE(stopped.TimerArmed(44));
}

// The citadel's three triggers share one ambush: the first of them the
// player reaches, whichever it is, brings it; the others then do nothing.
class VanguardOp4CitadelAmbush : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp4CitadelAmbush, TheCitadelAmbushComesOnce)
{
    // The parameter picks which of WP_CITADEL_TRIGGER_1 to _3 the player reaches first. Each
    // trigger is reported at radius 30.
    const auto trigger = [](int k) { return "WP_CITADEL_TRIGGER_" + std::to_string(k); };
    Mission m;
    m.Start();
    const Calls first = m.Near(trigger(GetParam()), 30);
    // ElementsAreArray requires exactly these four calls, in this order. Two type 227 units are
    // created, objective 46 is enabled, and timer 8 is armed for 10 s.
    EXPECT_THAT(first, testing::ElementsAreArray(vtest::LinesLike({"UnitCreate(227, 7, *, WP_CITADEL_PTERADON_1, false, true)",
                                                                   "UnitCreate(227, 7, *, WP_CITADEL_PTERADON_2, false, true)",
                                                                   "MissionObjectiveEnable(46, -1, -1, true, false)",
                                                                   "RegisterCountdownGameTimer(8, 10, -1)"})));
    // The two other triggers, reached afterwards at the same radius, must produce no calls at all.
    for (int other = 1; other <= 3; ++other) {
        if (other == GetParam())
            continue;
        EXPECT_TRUE(m.Near(trigger(other), 30).empty()) << trigger(other);
    }
    // Timer 8 brings the ambush proper: two 224s and three 226s at WP_CITADEL_AMBUSH_1, all five
    // patrolling toward WP_CITADEL_PTERADON_1.
    const Calls ambush = m.TimerCalls(8);
    EXPECT_EQ(CountMatching(ambush, "UnitCreate(224, 7, *, WP_CITADEL_AMBUSH_1, false, true)"), 2u);
    EXPECT_EQ(CountMatching(ambush, "UnitCreate(226, 7, *, WP_CITADEL_AMBUSH_1, false, true)"), 3u);
    EXPECT_EQ(CountMatching(ambush, "UnitPatrolToWaypoint(*, WP_CITADEL_PTERADON_1, true, false, true)"), 5u);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp4, VanguardOp4CitadelAmbush, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Trigger" + std::to_string(info.param); });

// The walls: objective 100 always; the bonus and the report only while
// neither the walls nor the land bridge were done; the report not once the
// bramble road is open.
TEST(VanguardOp4Walls, WallsRepairedStopTheWavesWithTheCitadelsReport)
{
    Mission m;
    m.Start();
    const Calls calls = m.FireAndCalls(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    // Objective 100 is marked before anything else, ahead of the report cinematic.
    EXPECT_EQ(calls.front(), "MissionObjectiveMarkAsComplete(100, true)");
    EXPECT_THAT(calls, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "UnitCreate(259, 7, *, WP_CITADEL_WOWEN, *",
                                        "CinematicFadeInAfterCinematic(1, true)"}));
    // The repair stops the waves: g_WavesRunning drops to 0, and ending the current wave no longer
    // arms the rest timer.
    EXPECT_EQ(m.Saved("g_WavesRunning"), 0u);
    EXPECT_EQ(m.Saved("g_WallsBonusChecked"), 1u);
    KillWave(m, false);
    EXPECT_FALSE(m.TimerArmed(2));
}

TEST(VanguardOp4Walls, AfterTheLandBridgeOnlyTheObjective)
{
    Mission m;
    m.Start();
    // All six land-bridge guards die first. By the rule in the comment above, this leaves the
    // walls only their objective.
    for (const char* guard : {"g_LandbridgeArchers[0]", "g_LandbridgeArchers[1]", "g_LandbridgeLizardmen[0]",
                              "g_LandbridgeLizardmen[1]", "g_LandbridgeTurtles[0]", "g_LandbridgeTurtles[1]"})
        m.KillSaved(guard);
    const Calls calls = m.FireAndCalls(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    EXPECT_THAT(calls, testing::ElementsAre("MissionObjectiveMarkAsComplete(100, true)"));
    // The walls bonus check is skipped, so its flag stays 0.
    EXPECT_EQ(m.Saved("g_WallsBonusChecked"), 0u);
}

// The land bridge's report plays even when the walls were repaired first.
TEST(VanguardOp4Walls, TheLandBridgeReportStillPlaysAfterTheWalls)
{
    Mission m;
    m.Start();
    m.Fire(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    for (const char* guard : {"g_LandbridgeArchers[0]", "g_LandbridgeArchers[1]", "g_LandbridgeLizardmen[0]",
                              "g_LandbridgeLizardmen[1]", "g_LandbridgeTurtles[0]"})
        m.KillSaved(guard);
    // The sixth guard's death still completes objective 47 and plays the report, even though the
    // walls were done first.
    EXPECT_THAT(m.KillSaved("g_LandbridgeTurtles[1]"),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(47, true)", "CinematicFadeOutBeforeCinematic(1)",
                                 "SoundPlaySound(2007, 0.8, 11, -1, false)", "CinematicFadeInAfterCinematic(1, true)"}));
}

TEST(VanguardOp4Walls, AfterTheBrambleRoadNoReport)
{
    Mission m;
    m.Start();
    // Destroying LIZARD_GRID and running timer 37 opens the bramble road before the walls are
    // repaired.
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("LIZARD_GRID"));
    m.RunTimer(37);
    const Calls calls = m.FireAndCalls(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    EXPECT_THAT(calls, NoLine("CinematicFadeOutBeforeCinematic(*"));
    EXPECT_EQ(m.Saved("g_WallsRepaired"), 1u);
    // Unlike the repair with the report, this one sets g_WallsRepaired but leaves the waves
    // running.
    EXPECT_EQ(m.Saved("g_WavesRunning"), 1u);
}

// The ending: the bonus objectives by what happened, then the one end.
struct EndingCase {
    const char* name;
    bool duergarDead;  // all four trapped duergar dead
    bool goldTaken;    // all six gold objects destroyed
    bool spikeSprung;  // a spike trap went off
    // The expected completion of objectives 158 and 157. The cases show that 158 follows all four
    // duergar dead, and that 157 needs all six gold objects gone and no spike trap sprung.
    bool bonus158, bonus157;
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp4Ending : public ::testing::TestWithParam<EndingCase> {};

TEST_P(VanguardOp4Ending, BonusObjectivesThenTheOneEnd)
{
    const EndingCase& c = GetParam();
    Mission m;
    m.Start();
    // The duergar are marked dead on the host directly. Their state is only read when the seal is
    // reached below.
    if (c.duergarDead)
        for (int i = 0; i < 4; ++i)
            m.b.MarkDead(m.Saved("g_TrappedDuergar[" + std::to_string(i) + "]"));
    else
        for (int i = 0; i < 3; ++i) // the last one lives
            m.b.MarkDead(m.Saved("g_TrappedDuergar[" + std::to_string(i) + "]"));
    if (c.goldTaken)
        for (const char* gold : {"BLOODQUEEN_GOLD_CHEST_1", "BLOODQUEEN_GOLD_CHEST_2", "BLOODQUEEN_GOLD_PILE_1",
                                 "BLOODQUEEN_GOLD_PILE_2", "BLOODQUEEN_GOLD_PILE_3", "BLOODQUEEN_GOLD_PILE_4"})
            m.Fire(BSE_OBJECT_DESTROYED, m.Id(gold));
    if (c.spikeSprung)
        m.Fire(BSE_TRAP_ACTIVATION, m.Id("Spike 12242"));

    // Reaching WP_SEAL_OF_LIGHT at radius 10 runs the whole ending and returns its calls.
    const Calls calls = m.Near("WP_SEAL_OF_LIGHT", 10);
    EXPECT_THAT(calls, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "UnitHideAll(true, 0, false)",
                                        "CinematicBegin(1, true)", "CinematicEnd(1, true)"}));
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(158, false)"), c.bonus158 ? 1u : 0u);
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(157, false)"), c.bonus157 ? 1u : 0u);
    // The bonus completions come before the final fade-in and EndGame(true, 34). The host then
    // records the game as won.
    EXPECT_THAT(calls, ContainsInOrder({"CinematicFadeInAfterCinematicWithoutWait(0, true)",
                                        "EndGame(true, 34)"}));
    EXPECT_TRUE(m.b.Won());
    // Nothing reported afterwards acts: neither a defeat nor the seal again.
    // The host delivers nothing after the end, so the plug-in is called
    // directly.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SEAL_OF_LIGHT"), 10), testing::IsEmpty());
    // Both later reports return nothing, so EndGame has still been called only once.
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp4, VanguardOp4Ending,
    ::testing::Values(EndingCase{"Nothing", false, false, false, false, false},
                      EndingCase{"AllDuergarDead", true, false, false, true, false},
                      EndingCase{"ThreeDuergarDead", false, false, false, false, false},
                      EndingCase{"GoldUntrapped", false, true, false, false, true},
                      EndingCase{"GoldButASpikeTrap", true, true, true, true, false}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp4Ending, DefeatEndsTheBattleAndTheSealNoLonger)
{
    Mission m;
    m.Start();
    // A defeat report for player 0 makes exactly one call, EndGame(false, -1), and nothing else.
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::ElementsAre("EndGame(false, -1)"));
    EXPECT_FALSE(m.b.Won());
    // The host keeps the second EndGame argument as the cause, here -1.
    EXPECT_EQ(m.b.Cause(), -1);
    // No later report acts (the plug-in is called directly: the host
    // delivers nothing after the end): not the seal, not a second defeat,
    // not a timer or a kill.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SEAL_OF_LIGHT"), 10), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 1, 0, kNone), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_UNIT_KILLED, m.Saved("g_LandbridgeTurtles[0]")), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_CAVEIN_WEST"), 10), testing::IsEmpty());
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

// Only player 0 counts, for the waypoints and for the defeat; the mission
// arms no other player, so the plug-in is called directly for them.
TEST(VanguardOp4Ending, AnotherPlayerNeitherReachesAWaypointNorLoses)
{
    Mission m;
    m.Start();
    // A snapshot of the saved block, compared at the end to show that other players' reports
    // changed no saved state.
    const Bytes before = m.SaveBlock();
    for (std::uint32_t player : {1u, 3u, 7u}) {
        // Each waypoint is sent at the radius the mission uses for it. The reports come from
        // players 1, 3 and 7.
        for (const auto& [waypoint, radius] : std::vector<std::pair<const char*, std::uint32_t>>{
                 {"WP_SEAL_OF_LIGHT", 10}, {"WP_CAVEIN_WEST", 10}, {"WP_LANDBRIDGE_TRIGGER", 20},
                 {"WP_CITADEL_TRIGGER_1", 30}, {"WP_TEST2_DAIS", 10}, {"WP_BLOODQUEEN_ENTRANCE", 5}})
            EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, player, m.Id(waypoint), radius),
                        testing::IsEmpty())
                << player << " " << waypoint;
        EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, player), testing::IsEmpty())
            << player;
    }
    // None of the defeat reports for other players ended the game.
    EXPECT_FALSE(m.b.Ended());
    EXPECT_EQ(m.SaveBlock(), before);
}

TEST(VanguardOp4Ending, WaveBonusNeedsFifteenWavesFivePartiesAndNoLivingInvader)
{
    // Fifteen waves and five parties, but the fifteenth wave is still alive. The walls then enable
    // no objective 156.
    Mission m(kEasy);
    m.Start(); // and the first wave (timer 41)
    for (unsigned wave = 1; wave < 15; ++wave) {
        KillWave(m, wave >= 3);
        RestAndWarParty(m);
    }
    // Runs timer 34 until the saved party count reaches 5. Per the chameleon test, each effective
    // run adds one party.
    while (m.Saved("g_ChameleonParties") < 5)
        m.RunTimer(34);
    const Calls alive = m.FireAndCalls(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    EXPECT_THAT(alive, NoLine("MissionObjectiveEnable(156, *"));

    Mission n(kEasy);
    n.Start();
    for (unsigned wave = 1; wave < 15; ++wave) {
        KillWave(n, wave >= 3);
        RestAndWarParty(n);
    }
    // Unlike the first mission, this one also kills the fifteenth wave with its escorts before the
    // parties and the walls.
    KillWave(n, true);
    while (n.Saved("g_ChameleonParties") < 5)
        n.RunTimer(34);
    const Calls dead = n.FireAndCalls(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    EXPECT_THAT(dead, ContainsInOrder({"MissionObjectiveEnable(156, 0, -1, false, false)",
                                       "MissionObjectiveMarkAsComplete(156, false)"}));
    // The bonus goes to player 0: asked for right before the objective.
    const auto bonus = std::find(dead.begin(), dead.end(), "MissionObjectiveEnable(156, 0, -1, false, false)");
    ASSERT_NE(bonus, dead.begin());
    ASSERT_NE(bonus, dead.end());
    // The call just before the bonus objective is GetPlayer(0).
    EXPECT_EQ(*(bonus - 1), "GetPlayer(0)");
}

// The wave bonus asks for both limits reached: one wave or one chameleon
// party short, with every invader dead, earns nothing.
struct WaveBonusCase {
    const char* name;
    // waves is the number launched and ended. parties is the chameleon count written into the
    // saved block.
    unsigned waves, parties;
    bool bonus;
};

void PrintTo(const WaveBonusCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp4WaveBonus : public ::testing::TestWithParam<WaveBonusCase> {};

TEST_P(VanguardOp4WaveBonus, OnlyAtBothLimits)
{
    const WaveBonusCase& c = GetParam();
    Mission m(kEasy);
    m.Start(); // and the first wave (timer 41)
    // Launches c.waves waves in all. For example, 15 gives 14 passes, and the kill after the loop
    // ends the fifteenth wave with its escorts.
    for (unsigned wave = 1; wave < c.waves; ++wave) {
        KillWave(m, wave >= 3);
        RestAndWarParty(m);
    }
    KillWave(m, c.waves >= 3);
    // Guards the precondition: the waves must have run exactly as the case says before the save is
    // edited.
    ASSERT_EQ(m.Saved("g_WavesLaunched"), c.waves);
    // The parties come on the clock on their own; the game is saved and
    // loaded with the count of the case.
    Bytes block = m.SaveBlock();
    v4test::Layout().Set(block, "g_ChameleonParties", c.parties);
    ASSERT_TRUE(m.LoadBlock(block));
    const Calls walls = m.FireAndCalls(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH);
    // Only the case with 15 waves and 5 parties completes objective 156.
    EXPECT_EQ(CountMatching(walls, "MissionObjectiveMarkAsComplete(156, false)"), c.bonus ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp4, VanguardOp4WaveBonus,
                         ::testing::Values(WaveBonusCase{"FifteenWavesFiveParties", 15, 5, true},
                                           WaveBonusCase{"FourteenWaves", 14, 5, false},
                                           WaveBonusCase{"FourParties", 15, 4, false}),
                         [](const ::testing::TestParamInfo<WaveBonusCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The land bridge, the golem, the bog, the graveyard ----------------------

TEST(VanguardOp4Landbridge, SixGuardsThenTheReport)
{
    Mission m;
    m.Start();
    // The trigger at radius 20 only enables objective 47 and shows hint 102.
    EXPECT_THAT(m.Near("WP_LANDBRIDGE_TRIGGER", 20),
                testing::ElementsAre("MissionObjectiveEnable(47, -1, -1, true, false)", "AddHint(102)"));
    // The guards are killed in an order that mixes their groups. The first five deaths make no
    // calls at all.
    const char* guards[] = {"g_LandbridgeTurtles[0]", "g_LandbridgeArchers[1]", "g_LandbridgeLizardmen[0]",
                            "g_LandbridgeTurtles[1]", "g_LandbridgeArchers[0]", "g_LandbridgeLizardmen[1]"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m.KillSaved(guards[i]).empty()) << i;
    // The sixth death completes objective 47 and plays the report with its sound and lightning.
    const Calls last = m.KillSaved(guards[5]);
    EXPECT_THAT(last, ContainsInOrder({"MissionObjectiveMarkAsComplete(47, true)", "CinematicFadeOutBeforeCinematic(1)",
                                       "SoundPlaySound(2007, 0.8, 11, -1, false)", "WeatherFlashLightning(*",
                                       "CinematicFadeInAfterCinematic(1, true)"}));
    // As after the walls, the report stops the waves.
    EXPECT_EQ(m.Saved("g_WavesRunning"), 0u);
}

struct GolemCase {
    const char* name;
    // The radii of the reports at WP_ZERTH_GOLEM, fired in this order: 20 is the outer ring and 15
    // the inner.
    std::vector<std::uint32_t> radii; // reports at the golem, in turn
    bool leaveBetween;                // the player leaves after each outer report
    // The expected counts of the fog reveal at radius 8, of pile animation 0, and of the
    // CINE_ZERTHGOLEM path.
    unsigned frogRuns, pileWakes, cinematics;
};

void PrintTo(const GolemCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp4Golem : public ::testing::TestWithParam<GolemCase> {};

TEST_P(VanguardOp4Golem, RingsByRadius)
{
    const GolemCase& c = GetParam();
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    for (std::uint32_t radius : c.radii) {
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ZERTH_GOLEM"), radius);
        // A count report of 1 at the golem stands for the player leaving. It plays pile animation
        // 30 and re-registers the radius-20 watch, so a second outer report is answered again.
        if (c.leaveBetween && radius == 20) {
            const Calls left = m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_ZERTH_GOLEM"), 1);
            EXPECT_THAT(left, ContainsInOrder({"ObjectPlayAnimation(ZERTHGOLEM_PILE, 30, -1, false)",
                                               "RegisterPlayerNearWaypoint(0, WP_ZERTH_GOLEM, 20)"}));
        }
    }
    const Calls calls = m.CallsSince(mark);
    // Over the cases, the fog reveal happens at most once, even in OuterRingTwice, while the pile
    // wakes once per outer report. After the inner ring wakes the golem, a later outer report does
    // nothing.
    EXPECT_EQ(CountMatching(calls, "RevealFogOfWarToPlayerAtWaypoint(0, WP_ZERTH_GOLEM, 8)"), c.frogRuns);
    EXPECT_EQ(CountMatching(calls, "ObjectPlayAnimation(ZERTHGOLEM_PILE, 0, -1, false)"), c.pileWakes);
    EXPECT_EQ(CountMatching(calls, "RegisterNumUnitsNearWaypoint(0, 0, WP_ZERTH_GOLEM, 20, 1, 0, -1, false)"),
              c.pileWakes);
    EXPECT_EQ(CountMatching(calls, "CameraFollowPath(\"CINE_ZERTHGOLEM\")"), c.cinematics);
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp4, VanguardOp4Golem,
    ::testing::Values(GolemCase{"OuterRing", {20}, false, 1, 1, 0},
                      GolemCase{"OuterRingTwice", {20, 20}, true, 1, 2, 0},
                      GolemCase{"InnerRing", {15}, false, 0, 0, 1},
                      GolemCase{"OuterThenInner", {20, 15}, false, 1, 1, 1},
                      GolemCase{"WakenGolemIgnoresTheRings", {15, 20}, false, 0, 0, 1}),
    [](const ::testing::TestParamInfo<GolemCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp4Golem, TheWokenGolemGuardsAndItsDeathChangesNothing)
{
    Mission m(kHard);
    m.Start();
    const Calls calls = m.Near("WP_ZERTH_GOLEM", 15);
    // On the inner ring the golem is created from type 22, the pile object is deleted, and the
    // golem is handed to player 4, kill-watched and set to guard the waypoint.
    EXPECT_THAT(calls, ContainsInOrder({"UnitCreateWithStateAnimState(22, 5, *, WP_ZERTH_GOLEM, 83, false, true)",
                                        "UnitSetOverrideParameters(*, 210)", "ObjectDeleteObject(ZERTHGOLEM_PILE)",
                                        "UnitChangePlayer(*, 4)", "RegisterUnitKilled(*",
                                        "UnitGuardWaypoint(*, WP_ZERTH_GOLEM, false, false)"}));
    EXPECT_EQ(m.Saved("g_GolemWoken"), 1u);
    // Killing the woken golem makes no calls.
    EXPECT_TRUE(m.KillSaved("g_ZerthGolem").empty());
    // A leave report after the waking changes nothing either.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ZERTH_GOLEM"), 20);
}

TEST(VanguardOp4Golem, FrogsCroakUntilAllThreeArrive)
{
    Mission m;
    m.Start();
    // The outer report first reveals the fog, croaks with sound 656 and arms timer 3 for 5 s. It
    // then sends each frog to its own flee waypoint, 1 to 3, watched at radius 1, and ends with
    // the pile and the count watch.
    Calls away = {"RevealFogOfWarToPlayerAtWaypoint(0, WP_ZERTH_GOLEM, 8)", "SoundPlaySound(656, -1, 0, -1, false)",
                  "RegisterCountdownGameTimer(3, 5, -1)"};
    for (int i = 0; i < 3; ++i) {
        const std::string frog = m.SavedName("g_GolemFrogs[" + std::to_string(i) + "]");
        const std::string flee = "WP_ZERTH_GOLEM_FROGS_FLEE_" + std::to_string(i + 1);
        away.push_back("UnitMoveWaypoint(" + frog + ", " + flee + ", true, false, false, true)");
        away.push_back("RegisterUnitNearWaypoint(" + frog + ", " + flee + ", 1)");
    }
    away.push_back("ObjectPlayAnimation(ZERTHGOLEM_PILE, 0, -1, false)");
    away.push_back("RegisterNumUnitsNearWaypoint(0, 0, WP_ZERTH_GOLEM, 20, 1, 0, -1, false)");
    EXPECT_THAT(m.Near("WP_ZERTH_GOLEM", 20), testing::ElementsAreArray(away));
    // While frogs are still away, timer 3 croaks again and re-arms itself.
    EXPECT_THAT(m.TimerCalls(3), testing::ElementsAre("SoundPlaySound(656, -1, 0, -1, false)",
                                                      "RegisterCountdownGameTimer(3, 5, -1)"));
    for (int i = 0; i < 3; ++i) {
        // Two frogs home: the croaking goes on.
        if (i == 2) {
            EXPECT_THAT(m.TimerCalls(3), testing::ElementsAre("SoundPlaySound(656, -1, 0, -1, false)",
                                                              "RegisterCountdownGameTimer(3, 5, -1)"));
        }
        m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.Saved("g_GolemFrogs[" + std::to_string(i) + "]"),
               m.Id("WP_ZERTH_GOLEM_FROGS_FLEE_" + std::to_string(i + 1)));
    }
    // Once all three frogs have arrived, timer 3 makes no calls and is not re-armed.
    EXPECT_TRUE(m.TimerCalls(3).empty());
    EXPECT_FALSE(m.TimerArmed(3));
    // Settled, in its own byte; the mage's flag beside it is never set.
    EXPECT_EQ(m.Saved("g_FrogsSettled"), 1u);
    EXPECT_EQ(m.Saved("g_MageTalkClosed"), 0u);
}

TEST(VanguardOp4Bog, FiveToadsAtMostEachLeavingItem71)
{
    Mission m;
    m.Start();
    const Calls first = m.Near("WP_BOG_TRIGGER", 20);
    // The four calls that each toad brings: a type 16 unit for player 4, override 366, animation
    // 9, and a kill watch.
    const auto toadAt = [](const std::string& waypoint) {
        return Calls{"UnitCreate(16, 4, *, " + waypoint + ", false, true)", "UnitSetOverrideParameters(*, 366)",
                     "UnitPlayAnimationOnce(*, 9, -1)", "RegisterUnitKilled(*"};
    };
    Calls both = toadAt("WP_BOG_TOAD_1");
    for (const std::string& line : toadAt("WP_BOG_TOAD_2"))
        both.push_back(line);
    EXPECT_THAT(first, testing::ElementsAreArray(vtest::LinesLike(both)));
    // Two toads come with the trigger. The loop adds each one that the slot timers create.
    unsigned made = 2;
    // Toads die round by round, slot by slot. Trace: slot 0 gives 3, slot 1 gives 4, slot 0 gives
    // 5, then slot 1's timer is empty. In round three only slot 0 still has a toad, and after that
    // nothing remains.
    for (int round = 0; round < 4; ++round) {
        for (unsigned slot = 0; slot < 2; ++slot) {
            const std::string toad = "g_BogToads[" + std::to_string(slot) + "]";
            // A slot without a pending kill watch has no living toad and is skipped.
            if (!m.b.FindPending(BSE_UNIT_KILLED, m.Saved(toad)))
                continue;
            const Calls kill = m.KillSaved(toad);
            // Each death arms timer 6 for slot 0, or timer 7 for slot 1, for 10 s and gives player
            // 0 item 71.
            EXPECT_THAT(kill, testing::ElementsAre("RegisterCountdownGameTimer(" + std::to_string(6 + slot) + ", 10, -1)",
                                                   "PlayerGiveMissionItem(0, 71, true)"));
            // Each slot's toad comes back at its own waypoint, the fifth toad
            // the last.
            const Calls next = m.TimerCalls(6 + slot);
            if (made < 5) {
                EXPECT_THAT(next, testing::ElementsAreArray(vtest::LinesLike(
                                      toadAt("WP_BOG_TOAD_" + std::to_string(slot + 1)))))
                    << slot;
                // ... and into its own slot.
                EXPECT_EQ(m.SavedName(toad), vtest::ArgOf(next.front(), 2)) << slot;
            } else
                EXPECT_THAT(next, testing::IsEmpty()) << slot;
            made += CountMatching(next, "UnitCreate(16, 4, *");
        }
    }
    EXPECT_EQ(made, 5u);
    EXPECT_EQ(m.Saved("g_BogToadsSpawned"), 5u);
}

// The graveyard: its trigger, its leaders, its building and its cleansing.
TEST(VanguardOp4Graveyard, PatrolsAGeneratorAndTheCleansingOnce)
{
    Mission m;
    m.Start();
    // The trigger at radius 25 raises two 226 leaders with 238 escorts, drops items 14 and 15, and
    // sets up patrols. It also creates and starts the type 238 generator and enables objective 50.
    const Calls trigger = m.Near("WP_GRAVEYARD_TRIGGER", 25);
    EXPECT_THAT(trigger, ContainsInOrder({"UnitCreate(226, 7, *, WP_GRAVEYARD_SKINK_1, true, true)", "UnitSetLevel(*, 5)",
                                          "UnitCreate(238, 7, *, WP_GRAVEYARD_SKINK_1, false, true)",
                                          "SoundPlaySoundAtWaypoint(496, WP_GRAVEYARD_SKINK_1, 1, 0, -1, false)",
                                          "UnitSetObjectDrop(*, 14)",
                                          "UnitPatrolToWaypoint(*, WP_GRAVEYARD_PATROL_1, false, false, false)",
                                          "UnitPatrolToWaypoint(*, WP_GRAVEYARD_PATROL_2, false, true, false)",
                                          "UnitCreate(226, 7, *, WP_GRAVEYARD_SKINK_2, true, true)",
                                          "UnitSetObjectDrop(*, 15)",
                                          "UnitGeneratorCreate(WP_GRAVEYARD_SOLD_SPAWN, 7, 238, 0, 7, 1, 10, *)",
                                          "UnitGeneratorStart(Generator#1)",
                                          "MissionObjectiveEnable(50, 0, WP_GRAVEYARD_TRIGGER, true, false)"}));
    // Eight type 238 units are created directly by the trigger, in addition to the generator.
    EXPECT_EQ(CountMatching(trigger, "UnitCreate(238, 7, *"), 8u);
    m.KillSaved("g_GraveyardSkinks[0]");
    m.KillSaved("g_GraveyardSkinks[1]");
    // With the skinks dead, destroying the building stops the generator and watches for 46 units
    // of player 7 within 40 of the trigger.
    EXPECT_THAT(m.FireAndCalls(BSE_BUILDING_DESTROYED, m.Id("GRAVEYARD_SKINK_BUILDING")),
                ContainsInOrder({"UnitGeneratorStop(Generator#1)",
                                 "RegisterNumUnitsNearWaypoint(0, 7, WP_GRAVEYARD_TRIGGER, 40, 46, 2, -1, false)"}));
    // Another step while the graveyard waits (here the golem's leave report)
    // arms the count trigger again; its report still cleanses once.
    m.Near("WP_ZERTH_GOLEM", 20);
    // The golem's leave report registers its own count watch, so two count watches are pending
    // when the graveyard's report arrives.
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_ZERTH_GOLEM"), 1);
    EXPECT_EQ(m.b.PendingCount(BSE_NUM_UNITS_NEAR_WAYPOINT), 2u);
    const std::size_t at = m.Mark();
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_GRAVEYARD_TRIGGER"), 46);
    const Calls cleansing = m.CallsSince(at);
    // The cleansing cinematic and objective 50 each happen once.
    EXPECT_EQ(CountMatching(cleansing, "CameraFollowPath(\"CINE_GRAVEYARD_CLEANSED\")"), 1u);
    EXPECT_EQ(CountMatching(cleansing, "MissionObjectiveMarkAsComplete(50, true)"), 1u);
    EXPECT_EQ(m.Saved("g_GraveyardCleansed"), 1u);
    // Nothing arms the count trigger any more.
    m.Near("WP_ZERTH_GOLEM", 20);
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_ZERTH_GOLEM"), 1);
    // After the cleansing, even the golem's leave report leaves no count watch pending.
    EXPECT_EQ(m.b.PendingCount(BSE_NUM_UNITS_NEAR_WAYPOINT), 0u);
}

// A building destroyed before the player comes: no generator is stopped
// that was never made, and none is started.
TEST(VanguardOp4Graveyard, BuildingDownBeforeTheTriggerRunsNoGenerator)
{
    Mission m;
    m.Start();
    // The building falls before the trigger is reached, so no generator exists yet and none is
    // stopped.
    const Calls down = m.FireAndCalls(BSE_BUILDING_DESTROYED, m.Id("GRAVEYARD_SKINK_BUILDING"));
    EXPECT_THAT(down, NoLine("UnitGeneratorStop(*"));
    const Calls trigger = m.Near("WP_GRAVEYARD_TRIGGER", 25);
    EXPECT_THAT(trigger, NoLine("UnitGeneratorCreate(*"));
    EXPECT_THAT(trigger, NoLine("UnitGeneratorStart(*"));
    EXPECT_THAT(trigger, HasLine("MissionObjectiveEnable(50, 0, WP_GRAVEYARD_TRIGGER, true, false)"));
    // The generator slot keeps kNone, because the trigger still enables objective 50 but neither
    // creates nor starts a generator.
    EXPECT_EQ(m.Saved("g_GraveyardGenerator"), kNone);
}

} // namespace
