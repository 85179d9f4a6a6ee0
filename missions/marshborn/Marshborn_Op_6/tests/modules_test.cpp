// Marshborn_Op_6: the opening when skipped, the ambience, the spires'
// defenders, the grove, the districts and the marsh scout, the boss's
// cycle and its reinforcements, and the end that stops everything.
#include "Story.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "L_Random.h"

#include "vhost/testing/AfterTheEnd.h"

using namespace m6;
using vtest::ContainsInOrder;
using vtest::CountMatching;

namespace {

TEST(MarshbornOp6Opening, SkippedItLeavesTheCrystalsOffForThirtySeconds)
{
    Mission m;
    m.Setup();
    vhost::SetSkipSequence(m.b, {true});
    const std::size_t mark = m.Mark();
    m.RunTimer(0);
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder(Calls{"CinematicEnd(1, true)", "CinematicIsCinematicBeingSkipped()*",
                                             "RegisterCountdownGameTimer(3, 30, -1)", "ZerthDeleteZerth(*",
                                             "EffectKillEffect(*", "EnableWaterRipples(true)",
                                             "CinematicIsCinematicBeingSkipped()*",
                                             "ZerthFallEnableZerthReplenish(false)",
                                             "RegisterCountdownGameTimer(1, 1.1, -1)"}));
    EXPECT_EQ(CountMatching(calls, "UnitDelete(*"), 13u);
    EXPECT_THAT(m.TimerCalls(3), testing::Contains("ZerthFallEnableZerthReplenish(true)"));
}

TEST(MarshbornOp6Opening, PlayedToItsEndItSwitchesTheCrystalsOn)
{
    Mission m;
    m.Setup();
    const std::size_t mark = m.Mark();
    m.RunTimer(0);
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "ZerthFallEnableZerthReplenish(true)"), 1u);
    EXPECT_EQ(CountMatching(calls, "RegisterCountdownGameTimer(3, *"), 0u);
    EXPECT_FALSE(m.TimerArmed(3));
}

// Played to its end, the opening deletes the twelve crystals of the rain,
// each by its own ID, once, when the great crystal strikes (1 to 5, 10 to
// 12, then 6 to 9); the great crystal and the four launched after it stay.
TEST(MarshbornOp6Opening, EachCrystalOfTheRainIsDeletedOnce)
{
    Mission m;
    m.Setup();
    std::uint32_t launched = 0;
    m.b.SetBehaviour("ZerthFallLaunchZerth", [&launched](vhost::Call& c) {
        c.SetOut(0, Value::U(0x7000 + ++launched));
        return Value();
    });
    const std::size_t mark = m.Mark();
    m.RunTimer(0);
    ASSERT_EQ(launched, 17u) << "twelve crystals, the great one (13th), four more";
    Calls expected;
    for (const std::uint32_t k : {1u, 2u, 3u, 4u, 5u, 10u, 11u, 12u, 6u, 7u, 8u, 9u})
        expected.push_back("ZerthDeleteZerth(" + m.Name(0x7000 + k) + ")");
    EXPECT_EQ(vtest::Matching(m.CallsSince(mark), "ZerthDeleteZerth(*"), expected);
}

// The ambient pair above ground: sound 1167 at a drawn volume, 4 s later
// it stops and sound 116 plays at the same volume; the next pair in 15 to
// 45 s. Looking below ground when it falls due ends it for the battle.
TEST(MarshbornOp6Ambience, ThePairPlaysAboveGroundAndEndsBelow)
{
    Mission m;
    m.Start();
    const Calls first = m.TimerCalls(7);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_THAT(first, testing::ElementsAreArray(vtest::LinesLike(
                           {"GetVisibleTerrainLayer()*", "RegisterCountdownGameTimer(7, *, -1)",
                            "SoundPlaySound(1167, *, 0, -1, false)", "RegisterCountdownGameTimer(8, 4, -1)"})));
    const double period = m.TimerDelay(7);
    EXPECT_GE(period, 15.0 - 4.0);
    EXPECT_LE(period, 45.0);
    const std::string volume = vtest::ArgsOf(first[2]).at(1);
    const std::string sound = m.ResultOf("SoundPlaySound(1167, *");
    // The sound in its word, the drawn volume as float bits in the next.
    EXPECT_EQ(m.Name(Layout().Get(m.SaveBlock(), "AmbientSound")), sound);
    EXPECT_FLOAT_EQ(Layout().GetFloat(m.SaveBlock(), "AmbientVolume"), std::stof(volume));
    EXPECT_EQ(m.TimerCalls(8), (Calls{"SoundStopSound(" + sound + ", 0)",
                                      "SoundPlaySound(116, " + volume + ", 0, -1, false)"}));
    m.b.Answer("GetVisibleTerrainLayer", Value::U(1));
    EXPECT_THAT(m.TimerCalls(7), testing::ElementsAre(vtest::Line("GetVisibleTerrainLayer()*")));
    EXPECT_FALSE(m.TimerArmed(7));
}

// ---- The generator's draws -------------------------------------------------

// The types a spire's defender and a reinforcement are drawn from, by the
// drawn index; the reinforcements' waypoints likewise.
const char* const kDrawnTypes[6] = {"202", "272", "205", "201", "203", "207"};
const char* const kReinforcementPoints[4] = {"WP_FINALBATTLE_MINDSTALKER", "WP_FINALBATTLE_BLOODREAVER",
                                             "WP_FINALBATTLE_UMBRALORD", "WP_FINALBATTLE_DREADKNIGHT"};

// Replays the mission's generator over its calls in journal order: each
// reading of the host's clock seeds a generator with the next of `seeds`,
// and every call that carries a drawn value must carry the next draw of
// it: the ambience's period (30 + -15..15) and volume (0.2..1), a healer's
// interval (5..10), a spire defender's type (0..5) and then its level
// (3..5), a reinforcement's waypoint (0..3) and then its type (0..5). The
// whole numbers drawn are kept by kind, so a test can see that its seed
// reached both ends of each range.
struct DrawReplay {
    L_Random random;
    std::map<std::string, std::set<int>> drawn;
    std::set<std::string> levelDue; // defenders whose level is the next draw
    unsigned int checked = 0;

    int Draw(const char* kind, int a, int b)
    {
        const int v = random.Range(a, b);
        drawn[kind].insert(v);
        ++checked;
        return v;
    }
    void ExpectFloat(const std::string& line, const std::string& text, float a, float b, float base = 0.0f)
    {
        const float want = base + random.Range(a, b);
        ++checked;
        EXPECT_NEAR(std::strtod(text.c_str(), nullptr), want, 1e-3) << line;
    }

    void Walk(const Calls& calls, const std::vector<std::uint32_t>& seeds)
    {
        std::size_t seeded = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string& line = calls[i];
            const std::string method = vtest::MethodOf(line);
            const Calls args = vtest::ArgsOf(line);
            if (method == "GetSystemTime") {
                ASSERT_LT(seeded, seeds.size()) << "the clock read once more than expected";
                random.Seed(seeds[seeded++]);
            } else if (method == "RegisterCountdownGameTimer" && args.at(0) == "7") {
                ExpectFloat(line, args.at(1), -15.0f, 15.0f, 30.0f);
            } else if (method == "SoundPlaySound" && args.at(0) == "1167") {
                ExpectFloat(line, args.at(1), 0.2f, 1.0f);
            } else if (method == "RegisterCountdownGameTimer" && args.at(0) == "12") {
                ExpectFloat(line, args.at(1), 5.0f, 10.0f);
            } else if (method == "UnitCreate" && args.at(1) == "1" &&
                       vtest::LineMatches(args.at(3), "WP_DARK_SPIRE_*_RALLY_*")) {
                EXPECT_EQ(args.at(0), kDrawnTypes[Draw("defender type", 0, 5)]) << line;
                levelDue.insert(args.at(2));
            } else if (method == "UnitSetLevel" && levelDue.erase(args.at(0)) == 1) {
                EXPECT_EQ(args.at(1), std::to_string(Draw("defender level", 3, 5))) << line;
            } else if (method == "UnitCreate" && args.at(1) == "1" && vtest::LineMatches(args.at(3), "WP_FINALBATTLE_*") &&
                       i + 1 < calls.size() &&
                       vtest::LineMatches(calls[i + 1], "EffectPlayWayPoint(1321, " + args.at(3) + ", *")) {
                // A reinforcement (the boss's guards, made by the cinematic
                // at the same waypoints, come without the effect).
                EXPECT_EQ(args.at(3), kReinforcementPoints[Draw("reinforcement waypoint", 0, 3)]) << line;
                EXPECT_EQ(args.at(0), kDrawnTypes[Draw("reinforcement type", 0, 5)]) << line;
            }
        }
        EXPECT_EQ(seeded, seeds.size()) << "every seed was read from the clock";
        EXPECT_TRUE(levelDue.empty()) << "a defender without its level";
    }
};

// Setup seeds the generator from the host's clock and Load seeds it again;
// from each seeding on, every drawn value follows the generator, whichever
// module draws it and however the timers interleave: the ambience, the
// healers, the spires' defenders, the boss's reinforcements. The two seeds
// were chosen so that every whole-number range is drawn at both its ends.
TEST(MarshbornOp6Draws, EveryDrawFollowsTheSeedSetupAndLoadTakeFromTheClock)
{
    constexpr std::uint32_t kAtSetup = 6709;
    constexpr std::uint32_t kAtLoad = 424242;
    Mission m;
    m.b.Answer("GetSystemTime", Value::U(kAtSetup));
    m.Start();
    for (int refill = 0; refill < 4; ++refill)
        m.RunTimer(5);
    // Eight defenders die (each spire's first); the next refill replaces them.
    const std::vector<std::uint32_t> defenders = m.AllCreatedBy("UnitCreate(*, 1, *, WP_DARK_SPIRE_*_RALLY_*", 2);
    ASSERT_EQ(defenders.size(), 32u);
    for (std::size_t i = 0; i < 8; ++i)
        m.Kill(defenders[i]);
    m.RunTimer(5);
    m.b.Answer("GetSystemTime", Value::U(kAtLoad));
    m.SaveAndLoad();
    m.BringDownSpires();
    // Twenty reinforcements, each killed as it comes; the next comes 30 s later.
    for (int i = 0; i < 20; ++i) {
        const std::size_t at = m.RunTimer(46);
        m.Kill(m.CreatedBy("UnitCreate(*, 1, *, WP_FINALBATTLE_*", 2, at));
    }
    DrawReplay replay;
    replay.Walk(m.CallsSince(0), {kAtSetup, kAtLoad});
    EXPECT_GE(replay.checked, 150u);
    EXPECT_EQ(replay.drawn["defender type"], (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(replay.drawn["defender level"], (std::set<int>{3, 4, 5}));
    EXPECT_EQ(replay.drawn["reinforcement waypoint"], (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(replay.drawn["reinforcement type"], (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(MarshbornOp6Spires, TheFirstRefillPutsOneDefenderAtEachSpireAndDamageSendsThem)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.RunTimer(5);
    const Calls first = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(first, "UnitCreate(*, 1, *, WP_DARK_SPIRE_*_RALLY_1, false, true)"), 8u);
    EXPECT_EQ(CountMatching(first, "RegisterCountdownGameTimer(5, 40, -1)"), 1u);
    // The NE force field: the surface NE defender only, ordered once in the
    // surface pass and again in the underground one (the field test is not
    // limited to a layer).
    const std::uint32_t neAbove = m.CreatedBy("UnitCreate(*, 1, *, WP_DARK_SPIRE_NE_ABOVE_RALLY_1, *", 2, mark);
    const Calls sent = m.FireAndCalls(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id("DARK_SPIRE_NE_ABOVE_FORCE_FIELD"));
    const std::string order = "UnitAttackPlayerUnit(" + m.Name(neAbove) + ", 0, false)";
    EXPECT_EQ(sent, (Calls{order, order}));
    // The underground NE spire: its own defender, once.
    const std::uint32_t neBelow = m.CreatedBy("UnitCreate(*, 1, *, WP_DARK_SPIRE_NE_BELOW_RALLY_1, *", 2, mark);
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id("DARK_SPIRE_NE_BELOW")),
              (Calls{"UnitAttackPlayerUnit(" + m.Name(neBelow) + ", 0, false)"}));
    // A defender's death frees its slot: the next refill fills rally 1 again.
    m.Kill(neAbove);
    const std::size_t again = m.Mark();
    m.RunTimer(5);
    const Calls second = m.CallsSince(again);
    EXPECT_EQ(CountMatching(second, "UnitCreate(*, 1, *, WP_DARK_SPIRE_NE_ABOVE_RALLY_1, *"), 1u);
    EXPECT_EQ(CountMatching(second, "UnitCreate(*, 1, *, WP_DARK_SPIRE_NW_ABOVE_RALLY_2, *"), 1u);
}

// A damaged spire (below 99 %) sends its own defender at the player, the
// first direction (NW) and the last (NE) on either layer; a damaged force
// field sends its surface spire's defender, once per layer pass.
struct SpireDamageCase {
    const char* name;
    const char* object;
    const char* rally;
    unsigned int orders;
};

void PrintTo(const SpireDamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6SpireDamage : public testing::TestWithParam<SpireDamageCase> {};

TEST_P(MarshbornOp6SpireDamage, SendsItsOwnDefender)
{
    const SpireDamageCase& c = GetParam();
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.RunTimer(5);
    const std::uint32_t defender = m.CreatedBy("UnitCreate(*, 1, *, " + std::string(c.rally) + ", *", 2, mark);
    const Calls sent = m.FireAndCalls(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id(c.object));
    EXPECT_EQ(sent, Calls(c.orders, "UnitAttackPlayerUnit(" + m.Name(defender) + ", 0, false)"));
}

INSTANTIATE_TEST_SUITE_P(
    Spires, MarshbornOp6SpireDamage,
    testing::Values(
        SpireDamageCase{"NorthWestSurface", "DARK_SPIRE_NW_ABOVE", "WP_DARK_SPIRE_NW_ABOVE_RALLY_1", 1},
        SpireDamageCase{"NorthEastSurface", "DARK_SPIRE_NE_ABOVE", "WP_DARK_SPIRE_NE_ABOVE_RALLY_1", 1},
        SpireDamageCase{"NorthWestUnderground", "DARK_SPIRE_NW_BELOW", "WP_DARK_SPIRE_NW_BELOW_RALLY_1", 1},
        SpireDamageCase{"NorthEastUnderground", "DARK_SPIRE_NE_BELOW", "WP_DARK_SPIRE_NE_BELOW_RALLY_1", 1},
        SpireDamageCase{"NorthWestForceField", "DARK_SPIRE_NW_ABOVE_FORCE_FIELD", "WP_DARK_SPIRE_NW_ABOVE_RALLY_1", 2},
        SpireDamageCase{"NorthEastForceField", "DARK_SPIRE_NE_ABOVE_FORCE_FIELD", "WP_DARK_SPIRE_NE_ABOVE_RALLY_1", 2}),
    [](const testing::TestParamInfo<SpireDamageCase>& info) { return std::string(info.param.name); });

// A spire with all four defenders in place sends all four, in slot order.
TEST(MarshbornOp6Spires, ADamagedSpireSendsEveryDefender)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    for (int refill = 0; refill < 4; ++refill)
        m.RunTimer(5);
    Calls orders;
    for (int slot = 1; slot <= 4; ++slot)
        orders.push_back("UnitAttackPlayerUnit(" +
                         m.Made("UnitCreate(*, 1, *, WP_DARK_SPIRE_NW_BELOW_RALLY_" + std::to_string(slot) + ", *", mark) +
                         ", 0, false)");
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id("DARK_SPIRE_NW_BELOW")), orders);
}

// The first spire reached, the first direction or the last on either
// layer, shows objective 86 and marks the four underground spires; reached
// on the surface, the first or the last of the four surface spires the hint
// handler looks the waypoint up in, hints 137 and 136 follow, after them.
struct FirstSpireCase {
    const char* waypoint;
    bool surface;
};
void PrintTo(const FirstSpireCase& c, std::ostream* os)
{
    *os << c.waypoint;
}

class MarshbornOp6FirstSpireReached : public testing::TestWithParam<FirstSpireCase> {};

TEST_P(MarshbornOp6FirstSpireReached, ShowsTheObjectiveAndTheMarkers)
{
    Mission m;
    m.Start();
    const Calls first = m.CallsOf(m.PlayerNear(GetParam().waypoint, 25));
    EXPECT_THAT(first, ContainsInOrder(Calls{"MissionObjectiveEnable(86, 0, -1, true, false)",
                                             "AddMinimapMarker(WP_DARK_SPIRE_NW_BELOW, 0, true)",
                                             "AddMinimapMarker(WP_DARK_SPIRE_NE_BELOW, 0, true)"}));
    if (GetParam().surface)
        EXPECT_THAT(first, ContainsInOrder(Calls{"AddMinimapMarker(WP_DARK_SPIRE_NE_BELOW, 0, true)", "AddHint(137)",
                                                 "AddHint(136)"}));
    else
        EXPECT_EQ(CountMatching(first, "AddHint(*"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Spires, MarshbornOp6FirstSpireReached,
                         testing::Values(FirstSpireCase{"WP_DARK_SPIRE_NW_ABOVE", true},
                                         FirstSpireCase{"WP_DARK_SPIRE_NE_ABOVE", true},
                                         FirstSpireCase{"WP_DARK_SPIRE_NW_BELOW", false},
                                         FirstSpireCase{"WP_DARK_SPIRE_NE_BELOW", false}),
                         [](const testing::TestParamInfo<FirstSpireCase>& info) {
                             return std::string(info.param.waypoint).substr(std::string("WP_DARK_SPIRE_").size());
                         });

TEST(MarshbornOp6Spires, HintsComeOnlyForSurfaceSpiresAndOnce)
{
    Mission m;
    m.Start();
    // The first spire reached, here an underground one: objective 86 and the
    // four underground spires marked on the minimap, but no hint.
    const Calls first = m.CallsOf(m.PlayerNear("WP_DARK_SPIRE_SW_BELOW", 25));
    EXPECT_EQ(CountMatching(first, "AddHint(*"), 0u);
    EXPECT_THAT(first, testing::ElementsAreArray(vtest::LinesLike(
                           {"GetPlayer(0)*", "MissionObjectiveEnable(86, 0, -1, true, false)",
                            "AddMinimapMarker(WP_DARK_SPIRE_NW_BELOW, 0, true)",
                            "AddMinimapMarker(WP_DARK_SPIRE_SW_BELOW, 0, true)",
                            "AddMinimapMarker(WP_DARK_SPIRE_SE_BELOW, 0, true)",
                            "AddMinimapMarker(WP_DARK_SPIRE_NE_BELOW, 0, true)"})));
    const Calls surface = m.CallsOf(m.PlayerNear("WP_DARK_SPIRE_SE_ABOVE", 25));
    EXPECT_THAT(surface, ContainsInOrder(Calls{"AddHint(137)", "AddHint(136)"}));
    EXPECT_EQ(surface, (Calls{"AddHint(137)", "AddHint(136)"})) << "the objective and the markers come once";
    EXPECT_EQ(CountMatching(m.CallsOf(m.PlayerNear("WP_DARK_SPIRE_NE_ABOVE", 25)), "AddHint(*"), 0u);
}

// ---- The grove ----------------------------------------------------------------

std::uint32_t Elder(Mission& m)
{
    return m.CreatedBy("UnitCreate(97, 3, *", 2);
}

struct PassageCase {
    const char* name;
    bool passageFirst;
};

void PrintTo(const PassageCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6Passage : public testing::TestWithParam<PassageCase> {};

TEST_P(MarshbornOp6Passage, ObjectiveNinetyCompletesInEitherOrderOnce)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    const auto grove = {"ElderGreeted", "ElderAskedForPassage", "PassageReached", "PassageObjectiveDone"};
    // Each step saved: the grove's four flag bytes hold exactly what play set so far.
    auto expectSet = [&](std::initializer_list<const char*> set) {
        const Bytes block = m.SaveBlock();
        for (const char* flag : grove)
            EXPECT_EQ(Layout().Get(block, flag),
                      std::find_if(set.begin(), set.end(), [&](const char* f) { return std::string(f) == flag; }) !=
                              set.end()
                          ? 1u
                          : 0u)
                << flag;
    };
    if (GetParam().passageFirst) {
        m.PlayerNear("WP_PASSAGE_ZOMBIE_1", 30);
        expectSet({"PassageReached"});
    }
    m.Fire(BSE_DIALOGUE_WITH_NPC, Elder(m));
    // The talk's tag leaves the elder at state 0 and starts its healing.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(11, mark)),
                ContainsInOrder({"UnitSetNPCDialogueState(" + m.Name(Elder(m)) + ", 0)",
                                 "RegisterCountdownGameTimer(11, 10, -1)",
                                 "MissionObjectiveEnable(90, -1, WP_OVERGROWN_REWARD, true, false)"}));
    if (!GetParam().passageFirst) {
        expectSet({"ElderGreeted", "ElderAskedForPassage"});
        m.PlayerNear("WP_PASSAGE_ZOMBIE_1", 30);
    }
    expectSet(grove);
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveEnable(90, -1, WP_OVERGROWN_REWARD, true, false)"), 1u);
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(90, true)"), 1u);
    EXPECT_TRUE(m.TimerArmed(11)) << "the elder heals every 10 s";
    const std::string elder = m.Name(Elder(m));
    EXPECT_EQ(m.TimerCalls(11), (Calls{"UnitPlayAnimationOnce(" + elder + ", 11, -1)",
                                       "UnitHealPlayerUnitsNearUnit(" + elder + ", 0, 75, 10)",
                                       "RegisterCountdownGameTimer(11, 10, -1)"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, MarshbornOp6Passage,
                         testing::Values(PassageCase{"PassageFirst", true}, PassageCase{"ElderFirst", false}),
                         [](const testing::TestParamInfo<PassageCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp6Grove, FirstTalkThenLaterTalksThenTheToy)
{
    Mission m;
    m.Start();
    const std::uint32_t elder = Elder(m);
    const Calls first = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, elder);
    // Greeted; objective 90 not handed out before the talk's tag.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "ElderGreeted"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "ElderAskedForPassage"), 0u);
    const Calls firstStreams = Mission::StartedStreams(first);
    ASSERT_EQ(firstStreams.size(), 1u);
    EXPECT_EQ(m.StreamLines(firstStreams[0]), (std::vector<std::uint32_t>{11800, 11805, 11810, 11815}));
    EXPECT_EQ(m.StreamActor(firstStreams[0]), 131u);
    const Calls later = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, elder);
    EXPECT_EQ(m.StreamLines(Mission::StartedStreams(later).at(0)), (std::vector<std::uint32_t>{11840}));
    EXPECT_EQ(CountMatching(later, "RegisterDialogueLine(*"), 0u);

    // The toy's spot: the toy, two undead at the passage (normal sets), the
    // pick-up watched; picking it up makes the elder available again.
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_SHAMAN_TOY", 20)),
                testing::ElementsAreArray(vtest::LinesLike(
                    {"ObjectCreateObject(946, 0, *, WP_SHAMAN_TOY, 0)",
                     "UnitCreate(85, 8, *, WP_PASSAGE_ZOMBIE_1, false, true)",
                     "UnitCreate(47, 8, *, WP_PASSAGE_ZOMBIE_HALF_1, false, true)",
                     "UnitSetOverrideParameters(*, 537)", "UnitSetOverrideParameters(*, 540)",
                     "RegisterPlayerGainedPickupItem(0, 79, -1)"})));
    const std::string e = m.Name(elder);
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 79, kNone),
                testing::ElementsAreArray(vtest::LinesLike({"UnitSetNPCDialogueState(" + e + ", 1)", "GetPlayer(0)*",
                                                            "MissionObjectiveEnable(91, *, -1, true, false)"})));
    const std::size_t mark = m.Mark();
    const Calls toy = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, elder);
    EXPECT_EQ(m.StreamLines(Mission::StartedStreams(toy).at(0)),
              (std::vector<std::uint32_t>{11820, 11825, 11830, 11835}));
    // Each node's extra host values (positions 1 to 8) and the last one's tag.
    EXPECT_THAT(vtest::Matching(toy, "DialogueAddNodeToDialogueStream(*"),
                testing::ElementsAreArray(vtest::LinesLike(
                    {"DialogueAddNodeToDialogueStream(*, {11820, " + e + ", 131, *, *, -1, [-1, 426, -1, 2885, -1, 2340, -1, -1]})",
                     "DialogueAddNodeToDialogueStream(*, {11825, " + e + ", 131, *, *, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                     "DialogueAddNodeToDialogueStream(*, {11830, " + e + ", 131, *, *, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                     "DialogueAddNodeToDialogueStream(*, {11835, " + e + ", 131, *, *, 14, [636, 419, 2883, 2886, 2150, 1968, -1, -1]})"})));
    m.AwaitTag(14, mark);
    const Calls done = m.CallsSince(mark);
    EXPECT_THAT(done, ContainsInOrder({"MissionObjectiveMarkAsComplete(91, true)", "PlayerRemoveMissionItem(0, 79)",
                                       "PlayerGiveGlobalExperience(0, 1000, false, -1, true)",
                                       "ObjectCreateInFrontOfUnit(1063, 0, *"}));
    EXPECT_EQ(CountMatching(done, "MissionObjectiveMarkAsComplete(91, true)"), 1u);
    EXPECT_EQ(CountMatching(done, "PlayerRemoveMissionItem(0, 79)"), 1u);
    EXPECT_EQ(CountMatching(done, "ObjectCreateInFrontOfUnit(1063, 0, *"), 1u);
}

TEST(MarshbornOp6Grove, AfterTheTombTheElderStillGreetsOnlyOnce)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "TombDone", 1);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::uint32_t elder = Elder(m);
    const std::size_t mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, elder);
    const Calls later = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, elder);
    EXPECT_EQ(m.StreamLines(Mission::StartedStreams(later).at(0)), (std::vector<std::uint32_t>{11840}));
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "RegisterDialogueLine(11)"), 1u);
}

TEST(MarshbornOp6Grove, EachHealerAlternatesOnItsOwnTimer)
{
    Mission m;
    m.Start();
    // Healer j's first turn faces injured 2j + 1 (Unit#23 is injured 0).
    for (int turn = 0; turn < 6; ++turn) {
        const std::size_t at = m.RunTimer(12);
        const std::string report = m.JournalSince(at).at(0);
        const std::uint32_t healer = std::stoul(vtest::ArgOf(report, 3));
        ASSERT_LT(healer, 3u);
        const Calls calls = m.CallsOf(at);
        ASSERT_EQ(calls.size(), 2u) << report;
        EXPECT_EQ(vtest::ArgOf(calls[1], 2), std::to_string(healer)) << "tend timer with the healer's value";
    }
}

// ---- Districts ----------------------------------------------------------------

// The grove's relics are never looked up: whatever the player comes near,
// the grove's spirit never comes, until a saved game names them.
TEST(MarshbornOp6Districts, TheGroveSpiritComesOnlyAtTheThirdRelicLost)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_DISTRICT_FIGHTER_TRIGGER", 30);
    m.PlayerNear("WP_DISTRICT_GROVE_TRIGGER", 30);
    m.PlayerNear("WP_DISTRICT_GRAVEYARD_TRIGGER", 30);
    m.PlayerNear("WP_DISTRICT_AERIE_TRIGGER", 25);
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitCreate(229, *"), 0u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "GroveRelicsLost"), 0u);

    // A saved game that names three grove objects: the third one destroyed
    // brings the spirit and hands the cairn over.
    Bytes block = m.SaveBlock();
    const char* const relics[] = {"BRAMBLE_KILL_1", "BEHOLDER_ORB_NW", "CITY_WALL_S_DESTRUCTABLE"};
    for (int k = 0; k < 3; ++k)
        Layout().Set(block, "GroveRelics[" + std::to_string(k) + "]", m.Id(relics[k]));
    ASSERT_TRUE(m.LoadBlock(block));
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(CountMatching(m.CallsOf(m.Destroy(relics[k])), "UnitCreate(229, *"), 0u) << k;
    EXPECT_THAT(m.CallsOf(m.Destroy(relics[2])),
                ContainsInOrder(Calls{"UnitCreate(229, 0, *, WP_DISTRICT_GROVE_SPIRIT_SPAWN, false, true)",
                                      "BuildingChangePlayer(DISTRICT_GROVE_CAIRN, 0)"}));
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "GroveRelicsLost"), 3u);
}

TEST(MarshbornOp6Districts, TheAerieHandsOverTheRoostAndTheRelic)
{
    Mission m;
    m.Start();
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_DISTRICT_AERIE_TRIGGER"), 25);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(227, 0, *"), 2u);
    EXPECT_THAT(calls, ContainsInOrder(Calls{"UnitCreate(272, 1, *, WP_DISTRICT_AERIE_KEEPER_1, *", "UnitSetLevel(*, 4)",
                                             "UnitCreate(208, 1, *, WP_DISTRICT_AERIE_PHANTASM, *",
                                             "UnitSetLevel(*, 5)",
                                             "BuildingChangePlayer(DISTRICT_AERIE_PTERADON_ROOST, 0)",
                                             "BuildingChangePlayer(DISTRICT_AERIE_VORM_RELIC, 0)"}));
}

TEST(MarshbornOp6Districts, TheMarshIsHandedOverAfterItsScoutAndCinematic)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_DISTRICT_MARSH_TRIGGER", 30);
    // The scout in its own word; the turtle's still holds the zero it starts with.
    const std::uint32_t scout = m.CreatedBy("UnitCreate(220, 3, *, WP_DISTRICT_MARSH_CHAMELEON_1, *", 2, mark);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "MarshScout"), scout);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "MarshTurtle"), 0u);
    m.PlayerNear("WP_DISTRICT_MARSH_TRIGGER", 10);
    m.AwaitTag(25, mark);
    m.AwaitTag(24, mark);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "MarshTurtle"),
              m.CreatedBy("UnitCreate(230, 3, *, WP_DISTRICT_MARSH_TURTLE_SPAWN, *", 2, mark));
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(220, 0, *, WP_DISTRICT_MARSH_SPY_*"), 3u);
    EXPECT_THAT(calls, ContainsInOrder(Calls{"UnitCreate(220, 3, *, WP_DISTRICT_MARSH_CHAMELEON_1, *",
                                             "CinematicFadeOutBeforeCinematic(0.5)", "CinematicEnd(0, true)",
                                             "CinematicFadeInAfterCinematic(0.5, true)",
                                             "UnitCreate(230, 3, *, WP_DISTRICT_MARSH_TURTLE_SPAWN, *",
                                             "BuildingChangePlayer(DISTRICT_MARSH_BAYOU, 0)",
                                             "BuildingChangePlayer(DISTRICT_MARSH_BEASTKIN_LAIR, 0)"}));
}

// ---- The final battle --------------------------------------------------------------

TEST(MarshbornOp6FinalBattle, TheBossReturnsAndStunsEveryMinute)
{
    Mission m;
    m.Start();
    m.BringDownSpires();
    m.PlayerNear("WP_FINALBATTLE_TRIGGER", 30);
    EXPECT_DOUBLE_EQ(m.TimerDelay(26), 60.0);
    const Calls walk = m.TimerCalls(26);
    EXPECT_THAT(walk, ContainsInOrder(Calls{"UnitMoveWaypoint(*, WP_FINALBATTLE_OROBUS, true, false, false, true)",
                                            "RegisterUnitNearWaypoint(*, WP_FINALBATTLE_OROBUS, 4)"}));
    const Calls stun = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.Boss(), m.Id("WP_FINALBATTLE_OROBUS"));
    EXPECT_THAT(stun, ContainsInOrder(Calls{"UnitPlayAnimationOnce(*, 85, -1)",
                                            "UnitDazeAllUnitsInRadius(0, WP_FINALBATTLE_OROBUS, 10, 10)",
                                            "EffectPlayWayPoint(1330, WP_FINALBATTLE_OROBUS, *",
                                            "RegisterCountdownGameTimer(26, 60, -1)"}));
}

TEST(MarshbornOp6FinalBattle, AtMostFiveReinforcementsAndEachDeathBringsAnother)
{
    Mission m;
    m.Start();
    m.BringDownSpires();
    const std::size_t mark = m.Mark();
    const Calls came = m.CallsOf(m.RunTimer(46));
    const std::uint32_t first = m.CreatedBy("UnitCreate(*, 1, *, WP_FINALBATTLE_*", 2, mark);
    const std::string u = m.Name(first);
    EXPECT_THAT(came, testing::ElementsAreArray(vtest::LinesLike(
                          {"UnitCreate(*, 1, " + u + ", WP_FINALBATTLE_*, false, true)",
                           "EffectPlayWayPoint(1321, WP_FINALBATTLE_*, *)", "RegisterUnitKilled(" + u + ")",
                           "UnitSetLevel(" + u + ", 5)", "UnitFillOutSquad(" + u + ")"})));
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "ReinforcementCount"), 1u);
    EXPECT_FALSE(m.TimerArmed(46)) << "one timer chain";
    m.Kill(first);
    EXPECT_DOUBLE_EQ(m.TimerDelay(46), 30.0);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "ReinforcementCount"), 0u);
}

// The count of live reinforcements against the five slots, from a block
// saved while the next one is due: four alive still bring the fifth, five
// bring no sixth.
struct ReinforcementCapCase {
    const char* name;
    std::uint32_t alive;
    std::size_t made;
};
void PrintTo(const ReinforcementCapCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6ReinforcementCap : public testing::TestWithParam<ReinforcementCapCase> {};

TEST_P(MarshbornOp6ReinforcementCap, TheTimerBringsOneOnlyBelowFiveAlive)
{
    const ReinforcementCapCase& c = GetParam();
    Mission m;
    m.Start();
    m.BringDownSpires();
    const std::size_t mark = m.Mark();
    m.RunTimer(46);
    m.Kill(m.CreatedBy("UnitCreate(*, 1, *, WP_FINALBATTLE_*", 2, mark));
    Bytes block = m.SaveBlock();
    Layout().Set(block, "ReinforcementCount", c.alive);
    ASSERT_TRUE(m.LoadBlock(block));
    m.RunTimer(2);
    const Calls calls = m.TimerCalls(46);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(*, 1, *, WP_FINALBATTLE_*, false, true)"), c.made);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(*"), c.made);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "ReinforcementCount"), c.alive + c.made);
}

INSTANTIATE_TEST_SUITE_P(Counts, MarshbornOp6ReinforcementCap,
                         testing::Values(ReinforcementCapCase{"FourAliveBringTheFifth", 4, 1},
                                         ReinforcementCapCase{"FiveAliveBringNoSixth", 5, 0}),
                         [](const testing::TestParamInfo<ReinforcementCapCase>& info) {
                             return std::string(info.param.name);
                         });

// The boss's death ends the battle once; then no report the mission had
// armed (the boss's death again, its stun cycle, the reinforcements and
// every other trigger still pending) makes a call. The host sends none after
// the end, so they go past its triggers.
TEST(MarshbornOp6End, AfterTheEndNoReportIsHandled)
{
    Mission m;
    m.Start();
    m.BringDownSpires();
    m.PlayerNear("WP_FINALBATTLE_TRIGGER", 30);
    m.RunTimer(46); // a reinforcement, whose death the mission waits for
    ASSERT_TRUE(m.TimerArmed(26));
    const auto armed = vtest::ArmedReports(m);
    m.Kill(m.Boss());
    ASSERT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    m.ExpectNoAnomalies();
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);

    EXPECT_THAT(vtest::ReportsHandledAfterTheEnd(m, armed), testing::IsEmpty());
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
}

} // namespace
