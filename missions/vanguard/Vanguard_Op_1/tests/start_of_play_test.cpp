// Vanguard_Op_1 start of play (timer 0): the opening, the champion, the
// standing triggers, and the timers they arm.
#include "MissionTest.h"

namespace {

using v1test::Find;
using v1test::Has;
using v1test::InOrder;
using v1test::Mission;
using v1test::Named;

// Type is the champion type the host is set to report as selected; spell is the value expected as
// the second argument of the champion's spell-usage trigger, and an empty spell marks the types
// for which no champion is created and no such trigger is armed.
struct ChampionCase {
    std::uint32_t type;
    const char* spell; // "" = no champion
};

class StartOfPlay : public ::testing::TestWithParam<ChampionCase> {};

// Setup runs first, and then the first pending timer runs: the start of play. The champion type is
// set between the two so that the PlayerGetSelectedChampionType query made inside that timer
// returns the parameter.
TEST_P(StartOfPlay, TheChampionArrivesAndTheTriggersAreArmed)
{
    const ChampionCase& c = GetParam();
    Mission m;
    m.b.Setup();
    // The mark taken after Setup keeps Setup's own calls out of `calls`, so every index found
    // below counts from the start of play.
    const std::size_t mark = m.Mark();
    vhost::Settings(m.b).championType = c.type;
    // ASSERT rather than EXPECT: with no pending timer, every check below would read an empty list
    // and fail for an unrelated reason.
    ASSERT_TRUE(m.b.RunNextTimer());
    const auto calls = m.Calls(mark);

    // A prefix is used because the created line goes on with the waypoint and further arguments
    // after player 0.
    const std::string create = "UnitCreate(" + std::to_string(c.type) + ", 0, ";
    if (*c.spell) {
        // Created yields the name the host gave the unit from this UnitCreate, so the spell
        // trigger below can be matched against the champion itself.
        const std::string champion = v1test::Created(calls, create);
        // Argument 3 of UnitCreate is the spawn waypoint. The cast of Find's index assumes the
        // create call was found.
        EXPECT_EQ(v1test::Arg(calls[static_cast<std::size_t>(Find(calls, create))], 3), "WP_CHAMPION");
        // InOrder requires only relative order, not adjacency. The two trailing UnitFaceWaypoint
        // prefixes are the barricade guards turning after the last trigger.
        EXPECT_TRUE(InOrder(calls, {"CinematicFadeOutBeforeCinematic(1)", "CinematicFadeInAfterCinematicWithoutWait(2, false)",
                                    "RevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40)", "SelectChampion(0)",
                                    "PlayerGetSelectedChampionType(0)", create,
                                    "RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_1, 10)",
                                    "RegisterUnitSpellUsagePointsAbovePercentage(" + champion + ", " + c.spell + ", 50)",
                                    "RegisterPlayerGatheringZerths(0)",
                                    "UnitFaceWaypoint(", "UnitFaceWaypoint("}));
    } else {
        // For types 136, 141 and 0 the selection is still queried and the first trigger is still
        // armed, but nothing is created and no spell trigger is armed.
        EXPECT_FALSE(Has(calls, "UnitCreate(" + std::to_string(c.type) + ", 0, "));
        EXPECT_FALSE(Has(calls, "RegisterUnitSpellUsagePointsAbovePercentage("));
        EXPECT_TRUE(InOrder(calls, {"SelectChampion(0)", "PlayerGetSelectedChampionType(0)",
                                    "RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_1, 10)"}));
    }
    // Both barricade guards turn to their post after the triggers.
    long last = Find(calls, "RegisterPlayerGatheringZerths(0)");
    // The search starts at `last`, so a result greater than `last` means at least one turn comes
    // strictly after the gathering trigger.
    EXPECT_GT(Find(calls, "UnitFaceWaypoint(", static_cast<std::size_t>(last)), last);
    // From the gathering trigger to the end of the timer's calls there must be exactly two turns,
    // one for each guard.
    EXPECT_EQ(v1test::Count(std::vector<std::string>(calls.begin() + last, calls.end()),
                            "UnitFaceWaypoint("),
              2u);
    // Every turn in that tail must face WP_BARRICADE_GUARDS_FACE, which is argument 1.
    for (long i = last; i < static_cast<long>(calls.size()); ++i) {
        if (calls[static_cast<std::size_t>(i)].rfind("UnitFaceWaypoint(", 0) == 0) {
            EXPECT_EQ(v1test::Arg(calls[static_cast<std::size_t>(i)], 1), "WP_BARRICADE_GUARDS_FACE");
        }
    }

    // The potion is replaced for one champion only.
    const std::string replace =
        "ObjectReplaceObject(Resource Item - Potion of Cure Light Wounds 0, 118, 8, true)";
    // Has must equal the comparison: true for type 138, false for the six other cases.
    EXPECT_EQ(Has(calls, replace), c.type == 138);
    if (c.type == 138) {
        // For type 138 the replacement is the very last call of the timer, after the guards turn.
        EXPECT_EQ(static_cast<std::size_t>(Find(calls, replace)), calls.size() - 1);
    }
}

// There are seven cases: four with a champion and three without. Each type appears once, so names
// such as "Type137" are unique.
INSTANTIATE_TEST_SUITE_P(Champions, StartOfPlay,
                         ::testing::Values(ChampionCase{137, "240"}, ChampionCase{138, "247"},
                                           ChampionCase{139, "42"}, ChampionCase{140, "242"},
                                           ChampionCase{136, ""}, ChampionCase{141, ""}, ChampionCase{0, ""}),
                         [](const ::testing::TestParamInfo<ChampionCase>& info) {
                             return "Type" + std::to_string(info.param.type);
                         });

// The standing triggers, each with the values it is armed with.
TEST(StartOfPlay, StandingTriggersInTheirOrder)
{
    Mission m;
    m.b.Setup();
    const std::size_t mark = m.Mark();
    // No champion type is set here, so whatever default Settings holds is used.
    ASSERT_TRUE(m.b.RunNextTimer());
    const auto calls = m.Calls(mark);
    std::vector<std::string> armed;
    // Collection starts at the first standing trigger, so registrations made earlier in the timer
    // by the opening are left out.
    for (std::size_t i = static_cast<std::size_t>(Find(calls, "RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_1"));
         i < calls.size(); ++i) {
        const std::string& l = calls[i];
        // Only Register calls and objective enables are kept; camera, unit and other calls between
        // them are skipped.
        if (l.rfind("Register", 0) == 0 || l.rfind("MissionObjectiveEnable(", 0) == 0)
            armed.push_back(l.substr(0, l.find('(')) == "RegisterUnitSpellUsagePointsAbovePercentage"
                                ? "RegisterUnitSpellUsagePointsAbovePercentage(champion, 240, 50)"
                                : l);
    }
    // The cube's kill trigger names the unit by this label.
    const std::string cube = "UNIT_CUBE";
    const std::vector<std::string> wanted = {
        "RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_1, 10)",
        "RegisterPlayerNearWaypoint(0, WP_BARRICADE, 10)",
        "RegisterPlayerNearWaypoint(0, WP_SPIRIT, 10)",
        "RegisterPlayerNearWaypoint(0, WP_WIZ_GO_2, 5)",
        "RegisterObjectDestroyed(HEART_BODY)",
        "RegisterPlayerNearWaypoint(0, WP_SETUP_ETTINS, 10)",
        "RegisterPlayerNearWaypoint(0, WP_TRIGGER_ETTINS, 8)",
        "RegisterNextKeyEvent()",
        "RegisterPrevKeyEvent()",
        "RegisterPlayerNearWaypoint(0, WP_UNDERWORLD_ENTRANCE, 5)",
        "RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_3, 10)",
        "RegisterPlayerNearWaypoint(0, WP_RANGERS, 10)",
        "RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_2, 20)",
        "RegisterPlayerNearWaypoint(0, WP_BOSS_TRIGGER, 15)",
        "RegisterPlayerNearWaypoint(0, WP_MUSIC_FADE_BARRICADE, 10)",
        "RegisterPlayerNearWaypoint(0, WP_MUSIC_FADE_FROST_GIANT, 20)",
        "RegisterPlayerNearWaypoint(0, WP_VILLAGE_2, 6)",
        "RegisterAllUnitsDead(0)",
        "RegisterAllUnitsDeadAndNoResourcesForMore(0)",
        "RegisterAnyPlayerUnitSelected(0)",
        "RegisterAnyPlayerUnitInMoveOrder(0)",
        "RegisterAnyPlayerUnitGivenCombatOrder(0)",
        "RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 40)",
        "RegisterPlayerGainedPickupItem(0, 10, -1)",
        "RegisterPlayerNearWaypoint(0, WP_BARRICADE_ETTIN_ATTACK, 10)",
        "RegisterPlayerNearWaypoint(0, WP_VILLAGE, 30)",
        "RegisterPlayerNearWaypoint(0, WP_VILLAGE, 28)",
        "RegisterPlayerNearWaypoint(0, WP_BEHIND_BARRICADE_ETTIN, 25)",
        "RegisterUnitKilled(" + cube + ")",
        "RegisterPlayerNearWaypoint(0, WP_BUGBEARS_1, 18)",
        "RegisterTotalSecondaryResourceStored(0, 200)",
        "RegisterSecondaryResourceCollected(0, 1)",
        "RegisterPlayerNearWaypoint(0, WP_BUGBEAR_CAMP, 25)",
        "RegisterPlayerNearWaypoint(0, WP_BUGBEARS_GO, 10)",
        "RegisterUnitProduced(0, 1, 0, -1)",
        "RegisterPlayerNearWaypoint(0, WP_FAERIE_TRIGGER_1, 12)",
        "RegisterPlayerNearWaypoint(0, WP_FAERIE_TRIGGER_2, 20)",
        "RegisterCountdownGameTimer(82, 1, -1)",
        "RegisterObjectDestroyed(BRAMBLE_1)",
        "RegisterZerthsBelowAmount(0, 25)",
        "RegisterUnitKilled(FROST_GIANT)",
        "RegisterCountdownGameTimer(39, 2, -1)",
        "RegisterCountdownGameTimer(94, 8, -1)",
        "RegisterPlayerNearWaypoint(0, WP_POTION_MERCHANT, 15)",
        "RegisterPlayerNearWaypoint(0, WP_POTION_MERCHANT, 40)",
        "RegisterUnitSpellUsagePointsAbovePercentage(champion, 240, 50)",
        "RegisterPlayerNearWaypoint(0, WP_ZERTHS_1, 7)",
        "RegisterPlayerNearWaypoint(0, WP_ZERTHS_2, 7)",
        "RegisterPlayerNearWaypoint(0, WP_ZERTHS_3, 7)",
        "MissionObjectiveEnable(0, 0, -1, false, false)",
        "RegisterPlayerGainedPickupItem(0, 2, -1)",
        "RegisterPlayerGainedPickupItem(0, 40, -1)",
        "RegisterPlayerGainedPickupItem(0, 41, -1)",
        "RegisterPlayerGatheringZerths(0)",
    };
    // Whole-list equality: a trigger that is added, missing or moved fails, as does a changed
    // radius such as WP_VILLAGE's 30 and 28. The spell-usage line was rewritten above, so its
    // arguments are not compared here.
    EXPECT_EQ(armed, wanted);
}

// The timers RegisterTriggers arms: the underworld guards turn at 1 s and
// hint 108 comes at 8 s.
TEST(StartOfPlay, GuardsTurnAndTheFirstHintComes)
{
    Mission m;
    m.Start();
    // Both timers below are measured from the game time at which Start returns.
    const double t0 = m.b.GameTime();
    std::size_t mark = m.Mark();
    // 1.05 s runs just past the 1 s turn timer, with a margin for the timer step.
    m.b.AdvanceTo(t0 + 1.05);
    const auto turn = m.Calls(mark);
    ASSERT_EQ(Named(turn, "UnitFaceWaypoint").size(), 2u);
    for (const auto& l : Named(turn, "UnitFaceWaypoint")) {
        EXPECT_EQ(v1test::Arg(l, 1), "WP_GUARDS_FACE");
        EXPECT_EQ(v1test::Arg(l, 2), "false");
        EXPECT_EQ(v1test::Arg(l, 3), "false");
    }
    // Two different lines mean two different guards turn, not one guard twice.
    EXPECT_NE(Named(turn, "UnitFaceWaypoint")[0], Named(turn, "UnitFaceWaypoint")[1]);

    mark = m.Mark();
    // 7.9 s stays short of the 8 s hint, so the hint must not have come yet.
    m.b.AdvanceTo(t0 + 7.9);
    EXPECT_FALSE(Has(m.Calls(mark), "AddHint(108)"));
    // The mark is unchanged, so this list also covers the span checked above; that span already
    // proved the hint came only after 7.9 s.
    m.b.AdvanceTo(t0 + 8.05);
    EXPECT_TRUE(Has(m.Calls(mark), "AddHint(108)"));
}

}  // namespace
