// Vanguard_Op_6's side plots through the replacement host: the routing of
// the reports, the graves and their guardians, the quest giver and the
// spirit, the demon, the vampires, the two leaders and the potion maker,
// and the foes made in play by difficulty.
#include "Story.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "L_Random.h"

using namespace v6;

namespace {

// Built on first call and shared by every test here; its Get and Set read and write named fields
// in the bytes that SaveBlock returns and LoadBlock takes back.
const vtest::BlockLayout& Layout3()
{
    static const vtest::BlockLayout layout = v6test::Layout(3);
    return layout;
}

// The vampire of "WP_VAMP_SPAWN_2": a unit whose death the mission hears.
std::uint32_t SpawnWatchedVampire(Mission& m)
{
    // Arriving within 5 of this waypoint creates the vampire and registers its death, as the
    // vampire test further down checks; the saved field then holds its ID.
    m.Near("WP_VAMP_SPAWN_2", 5);
    return m.Saved("VampSpawn2Unit");
}

// One row per field that the kill dispatcher can match, paired with the call that proves that
// field's handler ran.
struct KillRoute {
    const char* field;    // the field that holds the killed unit, with every later one
    const char* reaction; // a call only that field's handler makes
};

// Lets googletest print a row by its field name in failure messages, not as raw bytes.
void PrintTo(const KillRoute& r, std::ostream* os)
{
    *os << r.field;
}

class VanguardOp6KillRouting : public testing::TestWithParam<KillRoute> {};

// The code-7 tests in their order.
const char* const KILL_ORDER[] = {"VampSpawn2Unit", "VampSpawn4Unit",   "GuardianUnit1",   "GuardianUnit2",
                                  "GuardianUnit3",  "GraveKeeperUnit",  "GolemUnits[0]",   "DemonUnit",
                                  "SecondLeaderUnit"};

} // namespace

// The unit goes into the row's field and every field after it in KILL_ORDER, and the fields before
// it get kNone. For the GuardianUnit2 row, both vampire fields and GuardianUnit1 are kNone, and
// GuardianUnit2 through SecondLeaderUnit hold the unit. Timer 9 must then start and nothing else,
// so the first field in that order that names the unit wins.
TEST_P(VanguardOp6KillRouting, TheFirstFieldInOrderThatNamesTheUnitActs)
{
    Mission m;
    m.Start();
    const std::uint32_t unit = SpawnWatchedVampire(m);
    Bytes block = m.SaveBlock();
    // Turns true at the row's own field and stays true for the rest of the loop.
    bool from = false;
    for (const char* field : KILL_ORDER) {
        from = from || std::string(field) == GetParam().field;
        Layout3().Set(block, field, from ? unit : kNone);
    }
    // The edited block must load, or the kill below would run against the unedited state.
    ASSERT_TRUE(m.LoadBlock(block));
    // Reports the unit's death and returns only the calls that report caused.
    const Calls calls = m.KillCalls(unit);
    EXPECT_THAT(calls, HasLine(GetParam().reaction));
    // Only one handler acted: none of the other reactions appear.
    for (const char* other : {"ObjectCreateInFrontOfUnit(717, *", "ObjectCreateInFrontOfUnit(720, *",
                              "RegisterCountdownGameTimer(8, 8, -1)", "RegisterCountdownGameTimer(9, 8, -1)",
                              "RegisterCountdownGameTimer(10, 8, -1)", "RegisterObjectTypeContextAction(57, 48)",
                              "ObjectPlayAnimation(DEMON_PENTAGRAM, 30, -1, false)"}) {
        // The row's own reaction is expected. Every other reaction in the list must be missing.
        if (std::string(other) != GetParam().reaction) {
            EXPECT_THAT(calls, NoLine(other));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    CodeSeven, VanguardOp6KillRouting,
    testing::Values(KillRoute{"VampSpawn2Unit", "ObjectCreateInFrontOfUnit(717, *"},
                    KillRoute{"VampSpawn4Unit", "ObjectCreateInFrontOfUnit(720, *"},
                    KillRoute{"GuardianUnit1", "RegisterCountdownGameTimer(8, 8, -1)"},
                    KillRoute{"GuardianUnit2", "RegisterCountdownGameTimer(9, 8, -1)"},
                    KillRoute{"GuardianUnit3", "RegisterCountdownGameTimer(10, 8, -1)"},
                    KillRoute{"DemonUnit", "ObjectPlayAnimation(DEMON_PENTAGRAM, 30, -1, false)"},
                    KillRoute{"SecondLeaderUnit", "RegisterObjectTypeContextAction(57, 48)"}),
    [](const testing::TestParamInfo<KillRoute>& info) {
        // Googletest test names allow only letters, digits and underscores, so "GolemUnits[0]"
        // would become "GolemUnits0". Only the seven listed rows are named this way.
        std::string name = info.param.field;
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }), name.end());
        return name;
    });

TEST(VanguardOp6Dispatch, AFieldHoldingNoneOrNeverSetMatchesNoReport)
{
    // The first vampire is never created (0) and the guardians are -1: a
    // report naming 0 or -1 reaches none of them. Nothing arms such a
    // report, so the plug-in is called directly.
    Mission m;
    m.Start();
    const Bytes before = m.SaveBlock();
    // Both values are reported directly. The list of calls must come back empty.
    for (std::uint32_t unit : {0u, kNone})
        EXPECT_THAT(m.CallEventOutsideHost(BSE_UNIT_KILLED, unit), testing::IsEmpty()) << unit;
    // Comparing the whole saved block shows that neither report moved any field.
    EXPECT_EQ(m.SaveBlock(), before);
}

// Only player 0 reaching a waypoint counts; the mission arms no other
// player, so the plug-in is called directly for them.
TEST(VanguardOp6Dispatch, AnotherPlayerNearAWatchedWaypointChangesNothing)
{
    Mission m;
    m.Start();
    // Snapshot taken before any report, so the final comparison covers all eighteen reports at
    // once.
    const Bytes before = m.SaveBlock();
    // Each player is paired with each of the six watched waypoints, using the radius the mission
    // itself uses for that waypoint.
    for (std::uint32_t player : {1u, 2u, 5u})
        for (const auto& [waypoint, radius] : std::vector<std::pair<const char*, std::uint32_t>>{
                 {"WP_EFREETI_TRIGGER", 6}, {"WP_PRESSURE_PAD_TRIGGER", 2}, {"WP_UMBRASCARRED_TRIGGER", 12},
                 {"WP_DEMON_MARKER", 8}, {"WP_MAUSOLEUM_EVENT", 10}, {"WP_DUSKBORN_COMPOUND_CINEMATIC_1", 20}})
            EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, player, m.Id(waypoint), radius),
                        testing::IsEmpty())
                << player << " " << waypoint;
    EXPECT_EQ(m.SaveBlock(), before);
}

// Each of the compound's three waypoints, the first and the last included,
// marks the compound approached and does nothing else.
TEST(VanguardOp6Dispatch, EachCompoundWaypointMarksTheCompoundApproached)
{
    // A fresh mission for each waypoint, so the flag starts at 0 every time.
    for (const char* waypoint :
         {"WP_DUSKBORN_COMPOUND_CINEMATIC_1", "WP_DUSKBORN_COMPOUND_CINEMATIC_2", "WP_DUSKBORN_COMPOUND_CINEMATIC_3"}) {
        SCOPED_TRACE(waypoint);
        Mission m;
        m.Start();
        const Bytes before = m.SaveBlock();
        // The arrival makes no host calls. The only effect is in the saved state.
        EXPECT_THAT(m.Near(waypoint, 10), testing::IsEmpty());
        Bytes after = m.SaveBlock();
        EXPECT_EQ(Layout3().Get(after, "CompoundApproached"), 1u);
        // The flag is put back to 0 before comparing. The block can only equal the snapshot if the
        // flag was 0 before and no other field changed.
        Layout3().Set(after, "CompoundApproached", 0);
        EXPECT_EQ(after, before) << "only the flag moves";
    }
}

TEST(VanguardOp6Dispatch, AnimationValueTwoGoesToTheSecondLeaderWhateverUnitItNames)
{
    Mission m;
    m.Start();
    // The trigger comes first. The spawn arrival below leads to the speech whose tag 42 is
    // awaited.
    m.Near("WP_UMBRASCARRED_TRIGGER", 12);
    // Journal position taken before the speech, so AwaitTag searches only from here.
    const std::size_t speech = m.Mark();
    m.Near("WP_UMBRASCARRED_BEHOLDER_SPAWN", 15);
    // The tag's handler ends the soft cinematic and plays animation 12, asking to be told of its
    // end with value 2.
    const Calls tag = m.CallsOf(m.AwaitTag(42, speech));
    EXPECT_THAT(tag, ContainsInOrder({"CinematicEndSoftCinematicMode()", "UnitPlayAnimationOnce(*, 12, -1)",
                                      "RegisterAnimationComplete(*, 2)"}));
    // The watcher is made the quest giver too: value 2 still goes to the leaders.
    const std::uint32_t watcher = m.Saved("WatcherUnit");
    Bytes block = m.SaveBlock();
    // The watcher is also stored as the quest giver, so a completion report naming it could reach
    // either branch.
    Layout3().Set(block, "QuestGiverUnit", watcher);
    ASSERT_TRUE(m.LoadBlock(block));
    // Value 2 sends both the watcher and the second leader to player 8. These are the only two
    // calls, so the quest giver branch does not act.
    const Calls calls = m.FireAndCalls(BSE_ANIMATION_COMPLETE, watcher, 2);
    EXPECT_THAT(calls, testing::ElementsAre("UnitChangePlayer(" + m.Name(watcher) + ", 8)",
                                            "UnitChangePlayer(" + m.SavedName("SecondLeaderUnit") + ", 8)"));
}

TEST(VanguardOp6Dispatch, PickupItemsReachTheirHandlers)
{
    Mission m;
    m.Start();
    // Item 39 with value 0 sets only the spirit's item flag. The quest item flag stays 0.
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 39, 0);
    EXPECT_EQ(m.Saved("SpiritItemFound"), 1u);
    EXPECT_EQ(m.Saved("QuestItemFound"), 0u);
    // Item 12 counts once the demon is dead; with neither character there
    // no dialogue state changes.
    m.Near("WP_DEMON_MARKER", 8);
    m.KillSaved("DemonUnit");
    // kNone as the value still counts as item 12 being gained. Only the item ID picks the branch.
    const Calls calls = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 12, kNone);
    EXPECT_EQ(m.Saved("QuestItemFound"), 1u);
    EXPECT_THAT(calls, NoLine("UnitSetNPCDialogueState(*"));
}

namespace {

// The quest giver and the spirit both stand in the battle: the giver at its
// trigger, the spirit once the three golems have fallen.
void BothCharactersPresent(Mission& m)
{
    // The order matters. The quest giver appears at its trigger, the pad arms timers 12 to 14 that
    // wake the golems, the woken golems are killed, and timer 15 then brings the spirit.
    m.Start();
    m.Near("WP_EFREETI_TRIGGER", 6);
    m.Near("WP_PRESSURE_PAD_TRIGGER", 2);
    for (std::uint32_t timer : {12u, 13u, 14u})
        m.RunTimer(timer);
    for (const char* golem : {"GolemUnits[0]", "GolemUnits[1]", "GolemUnits[2]"})
        m.KillSaved(golem);
    m.RunTimer(15);
}

// A report that names one character, item or animation, and what the
// sub-plots it does not name keep.
struct OtherIdRow {
    const char* name;
    // May be null. The loop below runs it only when it is set.
    std::function<void(Mission&)> before; // what the row needs armed
    // Makes the report and returns the calls it caused.
    std::function<Calls(Mission&)> report;
    std::vector<const char*> untouched; // fields of the other sub-plots
    std::vector<std::string> absent;    // calls only those sub-plots make
};

} // namespace

// Each branch the dispatcher picks by an ID acts only on its own: the same
// kind of report naming another character, item or animation leaves that
// branch's sub-plot as it was.
TEST(VanguardOp6Dispatch, AReportNamingAnotherThingLeavesEachSubPlotUntouched)
{
    // The field is read when the report runs, after the row's setup, so it names the character
    // that exists at that point.
    const auto talkTo = [](const char* field) {
        return [field](Mission& m) { return m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Saved(field)); };
    };
    // The player is always 0. The item and value come from the row.
    const auto pickUp = [](std::uint32_t item, std::uint32_t value) {
        return [item, value](Mission& m) { return m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, item, value); };
    };
    // Item 12 counts only once the demon is dead, so that row needs it killed first.
    const auto demonDies = [](Mission& m) {
        m.Near("WP_DEMON_MARKER", 8);
        m.KillSaved("DemonUnit");
    };
    // For example, talking to the spirit must leave QuestGiven and QuestGiverGone as they were and
    // must not set the giver's dialogue state to 2 or -1 or delete it.
    const std::vector<OtherIdRow> rows = {
        {"TalkToTheSpirit", nullptr, talkTo("SpiritUnit"), {"QuestGiven", "QuestGiverGone"},
         {"UnitSetNPCDialogueState(*, 2)", "UnitSetNPCDialogueState(*, -1)", "UnitDelete(*"}},
        {"TalkToTheQuestGiver", nullptr, talkTo("QuestGiverUnit"), {"SpiritConsulted", "SpiritMet"}, {}},
        {"ItemTwelve", demonDies, pickUp(12, kNone), {"SpiritItemFound", "ThirdGoalDone"},
         {"MissionObjectiveMarkAsComplete(175, *"}},
        {"ItemThirtySix", nullptr, pickUp(36, kNone), {"QuestItemFound", "SpiritItemFound"},
         {"UnitSetNPCDialogueState(*, 3)"}},
        {"ItemThirtyNine", nullptr, pickUp(39, 0), {"QuestItemFound", "ThirdGoalDone"},
         {"UnitSetNPCDialogueState(*, 3)", "MissionObjectiveMarkAsComplete(175, *"}},
        // A golem's wake animation makes it guard the pad; the giver stays.
        {"AGolemsWakeAnimation", nullptr,
         [](Mission& m) { return m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.Id("Iron Golem 0"), 12); },
         {"QuestGiverGone"},
         {"UnitDelete(*"}},
    };
    // Each row starts from a fresh mission with both characters standing.
    for (const OtherIdRow& row : rows) {
        SCOPED_TRACE(row.name);
        Mission m;
        BothCharactersPresent(m);
        if (row.before)
            row.before(m);
        // Snapshot taken after the row's setup, so only the report's own changes are compared.
        const Bytes before = m.SaveBlock();
        const Calls calls = row.report(m);
        const Bytes after = m.SaveBlock();
        // Each field named in the row must read the same before and after.
        for (const char* field : row.untouched)
            EXPECT_EQ(Layout3().Get(after, field), Layout3().Get(before, field)) << field;
        for (const std::string& call : row.absent)
            EXPECT_THAT(calls, NoLine(call));
    }
}

// ---- The graves ------------------------------------------------------------

namespace {

// The mausoleum is reached and, five seconds later, the graves are watched.
void WatchGraves(Mission& m)
{
    m.Near("WP_MAUSOLEUM_EVENT", 5);
    m.RunTimer(7);
}

// The host's taint state is changed first, so any query the mission makes during the report agrees
// with it. Spell 285 is then reported as no longer attached.
Calls Cleanse(Mission& m, const char* grave)
{
    // SetTainted only changes the host's answer. On its own it sends no report.
    m.SetTainted(grave, false);
    return m.FireAndCalls(BSE_OBJECT_HAS_SPELL_ATTACHED, m.Id(grave), 285, 0);
}

Calls Taint(Mission& m, const char* grave)
{
    // The opposite of Cleanse: the host says tainted, and the report carries 1.
    m.SetTainted(grave, true);
    return m.FireAndCalls(BSE_OBJECT_HAS_SPELL_ATTACHED, m.Id(grave), 285, 1);
}

} // namespace

// Grave n, guardian n, its spawn waypoint and its respawn timer belong
// together: the first row, the middle and the last.
struct GraveRow {
    // Used only for the test's name.
    const char* name;
    const char* grave;    // GraveObject n
    const char* guardian; // GuardianUnit n
    const char* waypoint;
    // Countdown number armed when this guardian dies.
    std::uint32_t timer;
};
// Prints the row by its short name.
void PrintTo(const GraveRow& r, std::ostream* os)
{
    *os << r.name;
}
class VanguardOp6GraveRows : public testing::TestWithParam<GraveRow> {};

// The keeper taints a cleansed grave again and its own guardian rises at
// its own waypoint; killed, it comes back on its own timer while the grave
// stays tainted.
TEST_P(VanguardOp6GraveRows, TheKeeperTaintsACleansedGraveAgainAndItsGuardianRises)
{
    // The grave numbers do not follow the guardian numbers. Tainted Grave 2 pairs with
    // GuardianUnit2, and Tainted Grave 1 pairs with GuardianUnit3.
    const GraveRow& r = GetParam();
    const std::string grave = r.grave;
    const std::string waypoint = r.waypoint;
    Mission m;
    m.Start();
    WatchGraves(m);
    // Cleansing makes a unit act on the grave with gear 178, then waits for the spell to return.
    // The listener flips to true here and flips back to false on the taint.
    EXPECT_THAT(Cleanse(m, r.grave),
                ContainsInOrder({"UnitBattleGearActivateTargetObject(*, 178, " + grave + ", true, false, true)",
                                 "RegisterObjectHasSpellAttached(" + grave + ", 285, true)"}));
    // The taint waits for the next cleanse and raises this grave's guardian at its own waypoint
    // with set 469. That is the guardian's value in the Normal row of the foes table below.
    const Calls tainted = Taint(m, r.grave);
    EXPECT_THAT(tainted, ContainsInOrder({"RegisterObjectHasSpellAttached(" + grave + ", 285, false)",
                                          "UnitCreateWithStateAnimState(85, 2, *, " + waypoint + ", 84, false, true)",
                                          "UnitSetOverrideParameters(*, 469)", "RegisterUnitKilled(*)"}));
    // Exactly one guardian is created for one taint.
    EXPECT_EQ(CountMatching(tainted, "UnitCreateWithStateAnimState(*"), 1u);
    const std::uint32_t guardian = m.Saved(r.guardian);
    ASSERT_NE(guardian, kNone);
    // The death only arms the row's timer for 8 seconds. The guardian field is cleared to kNone.
    EXPECT_EQ(m.KillCalls(guardian),
              (Calls{"RegisterCountdownGameTimer(" + std::to_string(r.timer) + ", 8, -1)"}));
    EXPECT_EQ(m.Saved(r.guardian), kNone);
    // When the timer expires, the mission asks whether the grave still carries spell 285. Only a
    // tainted grave brings the guardian back, with sound 1155 at its waypoint.
    EXPECT_THAT(m.TimerCalls(r.timer),
                ContainsInOrder({"ObjectDoesObjectHaveSpellAttached(" + grave + ", 285)",
                                 "UnitCreateWithStateAnimState(85, 2, *, " + waypoint + ", 84, false, true)",
                                 "UnitSetOverrideParameters(*, 469)", "RegisterUnitKilled(*)",
                                 "SoundPlaySoundAtWaypoint(1155, " + waypoint + ", -1, 0, -1, false)"}));
    // The field holds the new guardian again.
    EXPECT_NE(m.Saved(r.guardian), kNone);
}

INSTANTIATE_TEST_SUITE_P(
    EachGrave, VanguardOp6GraveRows,
    testing::Values(GraveRow{"First", "Tainted Grave 0", "GuardianUnit1", "WP_ZOMBIE_SPAWN_01", 8},
                    GraveRow{"Second", "Tainted Grave 2", "GuardianUnit2", "WP_ZOMBIE_SPAWN_02", 9},
                    GraveRow{"Last", "Tainted Grave 1", "GuardianUnit3", "WP_ZOMBIE_SPAWN_03", 10}),
    [](const testing::TestParamInfo<GraveRow>& info) { return std::string(info.param.name); });

TEST(VanguardOp6Graves, AReTaintWithinTheRespawnWaitRaisesOneGuardianWhoseDeathIsHeard)
{
    Mission m;
    m.Start();
    WatchGraves(m);
    Cleanse(m, "Tainted Grave 0");
    Taint(m, "Tainted Grave 0");
    // The first guardian's ID, used to report its death.
    const std::uint32_t first = m.Saved("GuardianUnit1");
    m.KillCalls(first);
    EXPECT_EQ(m.Saved("GuardianUnit1"), kNone);
    // The respawn wait for GuardianUnit1 is now running.
    ASSERT_TRUE(m.TimerArmed(8));
    // Cleansed and tainted again before the eight seconds run out.
    Cleanse(m, "Tainted Grave 0");
    Taint(m, "Tainted Grave 0");
    // Tainting again during the wait raises a new guardian at once, without waiting for the timer.
    const std::uint32_t second = m.Saved("GuardianUnit1");
    ASSERT_NE(second, kNone);
    // The timer then expires with a guardian already standing. It creates none and leaves the new
    // one in the field.
    const Calls respawn = m.TimerCalls(8);
    EXPECT_THAT(respawn, NoLine("UnitCreateWithStateAnimState(*"));
    EXPECT_EQ(m.Saved("GuardianUnit1"), second);
    // The guardian standing is the one whose death the mission hears.
    m.KillCalls(second);
    EXPECT_TRUE(m.TimerArmed(8));
}

TEST(VanguardOp6Graves, AGuardianKilledOnACleanGraveComesBackOnlyWithTheTaint)
{
    Mission m;
    m.Start();
    WatchGraves(m);
    Cleanse(m, "Tainted Grave 1");
    Taint(m, "Tainted Grave 1");
    m.KillSaved("GuardianUnit3");
    // The host now says clean. No cleanse report is sent, so the mission learns it only from the
    // timer's query.
    m.SetTainted("Tainted Grave 1", false);
    // Clean at expiry: no guardian is created, and the field stays kNone.
    EXPECT_THAT(m.TimerCalls(10), NoLine("UnitCreateWithStateAnimState(*"));
    EXPECT_EQ(m.Saved("GuardianUnit3"), kNone);
    // Tainted at the timer: the guardian comes back with its sound.
    Cleanse(m, "Tainted Grave 1");
    Taint(m, "Tainted Grave 1");
    m.KillSaved("GuardianUnit3");
    EXPECT_THAT(m.TimerCalls(10),
                ContainsInOrder({"UnitCreateWithStateAnimState(85, 2, *, WP_ZOMBIE_SPAWN_03, 84, false, true)",
                                 "SoundPlaySoundAtWaypoint(1155, WP_ZOMBIE_SPAWN_03, -1, 0, -1, false)"}));
    EXPECT_NE(m.Saved("GuardianUnit3"), kNone);
}

TEST(VanguardOp6Graves, TheMausoleumRisesOnceTheKeeperIsDeadAndNoGraveIsTainted)
{
    Mission m;
    m.Start();
    WatchGraves(m);
    // All three graves are marked tainted on the host only, so the keeper dies while every grave
    // is still tainted.
    m.SetTainted("Tainted Grave 0", true);
    m.SetTainted("Tainted Grave 1", true);
    m.SetTainted("Tainted Grave 2", true);
    // The keeper's death alone does not raise the mausoleum. It sets GraveKeeperSlain.
    EXPECT_THAT(m.KillSaved("GraveKeeperUnit"), NoLine("PlaceOfPowerCreateAtObject(*"));
    EXPECT_EQ(m.Saved("GraveKeeperSlain"), 1u);
    m.SetTainted("Tainted Grave 0", false);
    m.SetTainted("Tainted Grave 2", false);
    // Grave 1 is still tainted on the host, so cleansing grave 2 raises nothing.
    EXPECT_THAT(Cleanse(m, "Tainted Grave 2"), NoLine("PlaceOfPowerCreateAtObject(*"));
    // Cleansing the last tainted grave, with the keeper already dead, creates place of power 55
    // for player 0 and adds all four zombie waypoints as spawn points.
    const Calls calls = Cleanse(m, "Tainted Grave 1");
    EXPECT_THAT(calls, ContainsInOrder({"PlaceOfPowerCreateAtObject(55, MAUSOLEUM_PLACE_OF_POWER)",
                                        "PlaceOfPowerSetPlayerIDAtObject(MAUSOLEUM_PLACE_OF_POWER, 0)",
                                        "GetPlaceofPowerID(MAUSOLEUM_PLACE_OF_POWER, *)",
                                        "PlaceOfPowerAddWaypointToSpawnList(*, WP_ZOMBIE_SPAWN_01)",
                                        "PlaceOfPowerAddWaypointToSpawnList(*, WP_ZOMBIE_SPAWN_02)",
                                        "PlaceOfPowerAddWaypointToSpawnList(*, WP_ZOMBIE_SPAWN_03)",
                                        "PlaceOfPowerAddWaypointToSpawnList(*, WP_ZOMBIE_SPAWN_04)"}));
    EXPECT_EQ(m.Saved("MausoleumRaised"), 1u);
    m.SetTainted("Tainted Grave 1", false);
    // With MausoleumRaised set, a later cleanse with no grave tainted does not raise the mausoleum
    // a second time.
    EXPECT_THAT(Cleanse(m, "Tainted Grave 0"), NoLine("PlaceOfPowerCreateAtObject(*"));
}

// ---- The quest giver, the demon and the spirit -------------------------------

TEST(VanguardOp6QuestGiver, TheOfferDependsOnTheDemonAndTheRewardFollowsTheSeededDraws)
{
    // 137 to 140 each give their own item. 150 stands for any other champion and gives none.
    for (std::uint32_t champion : {137u, 138u, 139u, 140u, 150u}) {
        SCOPED_TRACE(champion);
        Mission m(kNormal, champion);
        // Set before Start, so the draws checked below follow from a seed of 777000.
        m.b.SetSystemTimeMs(777000);
        m.Start();
        m.Near("WP_EFREETI_TRIGGER", 6);
        const std::uint32_t giver = m.Saved("QuestGiverUnit");
        ASSERT_NE(giver, kNone);
        // The demon dies before the first talk: entry 1, whose tag rewards at once.
        m.Near("WP_DEMON_MARKER", 8);
        m.KillSaved("DemonUnit");
        const std::size_t talked = m.Mark();
        const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, giver);
        const Calls started = vtest::Mission::StartedStreams(talk);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_THAT(m.StreamLines(started[0]), testing::ElementsAre(10540u, 10545u));
        EXPECT_THAT(talk, HasLine("UnitSetNPCDialogueState(*, -1)"));

        // The reward runs when tag 33 arrives, somewhere after the talk started.
        const Calls reward = m.CallsOf(m.AwaitTag(33, talked));
        // The expected objects assume the mission seeds its generator with the 777000 system time
        // and makes the reward's four draws as its first. Each draw in [0, 3) is truncated and
        // added to 1016, so a draw of 2.7 gives object 1018.
        L_Random expected;
        expected.Seed(777000);
        std::vector<std::string> objects;
        for (int k = 0; k < 4; ++k)
            objects.push_back("ObjectCreateAroundWaypoint(" +
                              std::to_string(1016 + static_cast<int>(expected.Range(0.0f, 3.0f))) +
                              ", 0, WP_EFREETI_TRIGGER, -1, 1, 2, 0, false)");
        EXPECT_THAT(vtest::Matching(reward, "ObjectCreateAroundWaypoint(*"), testing::ElementsAreArray(objects));
        // Item 12 is taken back, a resource pile of 500 and 750 experience are given, and
        // animation 84 is played and awaited before objective 71 is completed.
        EXPECT_THAT(reward, ContainsInOrder({"PlayerRemoveMissionItem(0, 12)",
                                             "ObjectCreateObjectWithResourceAmount(76, 0, WP_EFREETI_TRIGGER, 0, 500)",
                                             "PlayerGiveGlobalExperience(0, 750, true, -1, true)",
                                             "UnitPlayAnimation(*, 84, -1, false)", "RegisterAnimationComplete(*, 84)",
                                             "MissionObjectiveMarkAsComplete(71, true)"}));
        const std::string item = champion == 137   ? "PlayerGiveMissionItem(0, 154, true)"
                                 : champion == 138 ? "PlayerGiveMissionItem(0, 152, true)"
                                 : champion == 139 ? "PlayerGiveMissionItem(0, 153, true)"
                                 : champion == 140 ? "PlayerGiveMissionItem(0, 155, true)"
                                                   : "";
        if (item.empty()) {
            EXPECT_THAT(reward, NoLine("PlayerGiveMissionItem(*"));
        } else {
            EXPECT_THAT(reward, HasLine(item));
        }
        // The last animation removes it; nothing reaches it afterwards.
        EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, giver, 84), testing::ElementsAre("UnitDelete(" + m.Name(giver) + ")"));
        EXPECT_EQ(m.Saved("QuestGiverGone"), 1u);
    }
}

TEST(VanguardOp6QuestGiver, TheStreamsCarryTheirLinesTagsAndSpeaker)
{
    Mission m;
    m.Start();
    m.Near("WP_EFREETI_TRIGGER", 6);
    const std::uint32_t giver = m.Saved("QuestGiverUnit");
    const std::size_t talked = m.Mark();
    // The demon is still alive on this first talk: five lines are spoken by the giver, and its
    // dialogue state becomes 2.
    const Calls first = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, giver);
    const Calls started = vtest::Mission::StartedStreams(first);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_THAT(m.StreamLines(started[0]), testing::ElementsAre(10500u, 10505u, 10510u, 10515u, 10520u));
    // Tag 35 is the stream's last. Its handler only enables objective 71.
    EXPECT_THAT(m.StreamTags(started[0]).back(), 35u);
    EXPECT_EQ(m.StreamSpeaker(started[0]), m.Name(giver));
    EXPECT_THAT(first, HasLine("UnitSetNPCDialogueState(*, 2)"));
    EXPECT_THAT(m.CallsOf(m.AwaitTag(35, talked)), testing::ElementsAre("MissionObjectiveEnable(71, -1, -1, true, false)"));
    // A later talk without the item.
    const Calls later = vtest::Mission::StartedStreams(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, giver));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_THAT(m.StreamLines(later[0]), testing::ElementsAre(10525u));
}

TEST(VanguardOp6Spirit, AFirstTalkWithItemThirtyNineHeldPlaysItsStreamAndLeavesTheSpiritUnmet)
{
    Mission m;
    m.Start();
    // The item is held before the spirit exists, so the first talk takes the item-39 branch.
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 39, 0);
    m.Near("WP_PRESSURE_PAD_TRIGGER", 2);
    for (std::uint32_t timer : {12u, 13u, 14u})
        m.RunTimer(timer);
    for (const char* golem : {"GolemUnits[0]", "GolemUnits[1]", "GolemUnits[2]"})
        m.KillSaved(golem);
    m.RunTimer(15);
    const std::uint32_t spirit = m.Saved("SpiritUnit");
    ASSERT_NE(spirit, kNone);
    const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, spirit);
    const Calls started = vtest::Mission::StartedStreams(talk);
    ASSERT_EQ(started.size(), 1u);
    // Actor 91 speaks four lines.
    EXPECT_THAT(m.StreamLines(started[0]), testing::ElementsAre(10520u, 10525u, 10530u, 10535u));
    EXPECT_EQ(m.StreamActor(started[0]), 91u);
    // It turns to the player first and stays talkable afterwards.
    EXPECT_THAT(talk, ContainsInOrder({"UnitFaceNearestPlayerUnit(" + m.Name(spirit) + ", 0, true, false)",
                                       "DialogueStartDialogueStream(*", "RegisterDialogueWithNPC(" + m.Name(spirit) + ")"}));
    // The talk marks the spirit as consulted but not met, and its dialogue registration is renewed
    // so it can be talked to again.
    EXPECT_EQ(m.Saved("SpiritMet"), 0u);
    EXPECT_EQ(m.Saved("SpiritConsulted"), 1u);
    // The demon killed after the talk completes objective 12 at once.
    m.Near("WP_DEMON_MARKER", 8);
    // Consulting the spirit first is what lets the demon's death complete objective 12 at once.
    EXPECT_THAT(m.KillSaved("DemonUnit"), HasLine("MissionObjectiveMarkAsComplete(12, true)"));
}

// Timer and animation 12, 13 and 14 are golem 1, 2 and 3: each row wakes
// its own golem, which then guards the pad.
TEST(VanguardOp6Spirit, TheGolemsWakeOneAfterAnotherAndChangeSides)
{
    Mission m;
    m.Start();
    // The pad lights up, animates and arms the three wake timers 1.5, 2.5 and 3 seconds later, in
    // that order.
    EXPECT_THAT(m.Near("WP_PRESSURE_PAD_TRIGGER", 2),
                testing::ElementsAreArray(vtest::LinesLike({"LightSetIsEnabled(\"Point Light 0\", true)",
                                                            "ObjectPlayAnimation(PRESSURE_PAD_1, 0, -1, false)",
                                                            "RegisterCountdownGameTimer(12, 1.5, -1)",
                                                            "RegisterCountdownGameTimer(13, 2.5, -1)",
                                                            "RegisterCountdownGameTimer(14, 3, -1)"})));
    const std::vector<std::pair<std::uint32_t, std::string>> golems = {
        {12, "Iron Golem 0"}, {13, "Iron Golem 1"}, {14, "Iron Golem 2"}};
    // Each timer number doubles as the animation-complete value its golem registers.
    for (const auto& [timer, golem] : golems) {
        SCOPED_TRACE(golem);
        const std::string t = std::to_string(timer);
        // The golem becomes interactable, joins player 2, plays animation 84 once, and has its end
        // and its death reported.
        EXPECT_THAT(m.TimerCalls(timer),
                    testing::ElementsAreArray(vtest::LinesLike({"UnitSetNonInteractable(" + golem + ", false)",
                                                                "UnitChangePlayer(" + golem + ", 2)",
                                                                "UnitPlayAnimationOnce(" + golem + ", 84, -1)",
                                                                "RegisterAnimationComplete(" + golem + ", " + t + ")",
                                                                "RegisterUnitKilled(" + golem + ")"})));
        // The end of the golem's own animation does only one thing: the golem guards the pad.
        EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.Id(golem), timer),
                    testing::ElementsAre(
                        vtest::Line("UnitGuardWaypoint(" + golem + ", WP_PRESSURE_PAD_TRIGGER, true, false)")));
    }
}

// ---- The vampires and the leaders -----------------------------------------

TEST(VanguardOp6Vampires, TheSecondSpawnBelongsToPlayerEightAndTheFollowUpComesTwoSecondsLater)
{
    Mission m(kEasy);
    m.Start();
    // On Easy, the vampire at spawn 2 is created for player 8 with set 470, the Easy vampire value
    // in the foes table below.
    EXPECT_THAT(m.Near("WP_VAMP_SPAWN_2", 5),
                ContainsInOrder({"UnitCreateWithStateAnimStateAndScale(102, 8, *, WP_VAMP_SPAWN_2, 22, *, false, true)",
                                 "UnitSetOverrideParameters(*, 470)", "RegisterUnitKilled(*)"}));
    m.Near("WP_VAMP_SPAWN_3", 5);
    // Spawn 3 arms timer 6 with a 2-second delay.
    EXPECT_DOUBLE_EQ(m.TimerDelay(6), 2.0);
    // The follow-up vampire at spawn 4 belongs to player 2.
    EXPECT_THAT(m.TimerCalls(6),
                HasLine("UnitCreateWithStateAnimStateAndScale(102, 2, *, WP_VAMP_SPAWN_4, 22, *, false, true)"));
    // Its death only drops object 720 in front of it.
    EXPECT_THAT(m.KillSaved("VampSpawn4Unit"), testing::ElementsAre(testing::StartsWith("ObjectCreateInFrontOfUnit(720, 0, ")));
}

// ---- Foes made in play, by difficulty --------------------------------------

struct FoesCase {
    const char* name;
    // Passed to Mission as its level. 7 is a level that no table names.
    std::uint32_t difficulty;
    // The override set of each foe (0: none on a level no table names).
    std::uint32_t demon, keeper, guardian, vampire, leader, watcher;
};
void PrintTo(const FoesCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp6FoesByLevel : public ::testing::TestWithParam<FoesCase> {};

// The demon, the grave keeper and a guardian, a vampire, both leaders and
// the watcher each take the set of the battle's level when they are made.
TEST_P(VanguardOp6FoesByLevel, EachFoeMadeInPlayTakesTheSetOfItsLevel)
{
    // Every foe is checked in one mission, in the order the calls below make them.
    const FoesCase& c = GetParam();
    Mission m(c.difficulty);
    // The script camera is reported as on for the whole run, the opposite of the leaders test
    // below.
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(true));
    m.Start();
    // The unit must exist and must not be 0, the value of a unit that was never created. The whole
    // journal is then searched for its override call. A failed ASSERT leaves only this lambda, so
    // the later foes are still checked.
    const auto expectSet = [&](const char* field, std::uint32_t set) {
        const std::uint32_t unit = m.Saved(field);
        ASSERT_NE(unit, kNone) << field;
        ASSERT_NE(unit, 0u) << field;
        const std::string made = m.Name(unit);
        const Calls calls = m.CallsSince(0);
        // Set 0 means no override call at all may name that unit.
        if (set)
            EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(" + made + ", " + std::to_string(set) + ")")) << field;
        else
            EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(" + made + ", *")) << field;
    };

    m.Near("WP_HORNED_DEVIL_TRIGGER", 12);
    // The demon must be saved once both triggers have run.
    m.Near("WP_DEMON_MARKER", 8);
    expectSet("DemonUnit", c.demon);

    WatchGraves(m);
    Cleanse(m, "Tainted Grave 2");
    // By the end of the taint, both the keeper and the guardian of Tainted Grave 2 must exist.
    Taint(m, "Tainted Grave 2");
    expectSet("GraveKeeperUnit", c.keeper);
    expectSet("GuardianUnit2", c.guardian);

    SpawnWatchedVampire(m);
    expectSet("VampSpawn2Unit", c.vampire);

    m.Near("WP_DUSKBORN_RITUAL_TRIGGER", 20);
    expectSet("RitualLeaderUnit", c.leader);
    m.Near("WP_UMBRASCARRED_TRIGGER", 12);
    // Both leaders take the same set. The watcher, made at the same trigger, takes its own.
    expectSet("SecondLeaderUnit", c.leader);
    expectSet("WatcherUnit", c.watcher);
}

// For example, on Normal the demon takes set 8 and the guardian 469. The Unknown level expects no
// override call for any of the foes.
INSTANTIATE_TEST_SUITE_P(Levels, VanguardOp6FoesByLevel,
                         ::testing::Values(FoesCase{"Easy", kEasy, 373, 385, 467, 470, 382, 377},
                                           FoesCase{"Normal", kNormal, 8, 386, 469, 471, 383, 9},
                                           FoesCase{"Hard", kHard, 374, 387, 468, 472, 384, 378},
                                           FoesCase{"Unknown", 7, 0, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp6Leaders, TheEarlyMonologueHasNoSpeakerAndTheLeaderYieldsWithTheCameraOff)
{
    Mission m;
    m.Start();
    // Arriving at this waypoint starts a monologue with speaker "-1". Music 7 is started and the
    // theme is locked.
    const Calls early = m.Near("WP_DUSKBORN_FORCE_OROBUS", 13);
    const Calls started = vtest::Mission::StartedStreams(early);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamSpeaker(started[0]), "-1");
    EXPECT_THAT(early, ContainsInOrder({"MusicPlayMusic(7, 2, 0.8, 0, false, 0)", "MusicLockTheme()"}));

    m.Near("WP_DUSKBORN_RITUAL_TRIGGER", 20);
    const std::uint32_t leader = m.Saved("RitualLeaderUnit");
    // Answered before the health report, so the yield takes the path with the camera off.
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(false));
    const std::size_t speech = m.Mark();
    const Calls yields = m.FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, leader, 40);
    EXPECT_THAT(yields, ContainsInOrder({"CinematicBeginSoftCinematicModeWithUnitThreshold(*, 50, true, false, true)",
                                         "SetRoadblockPassability(2, true)", "UnitChangePlayer(*, 4)",
                                         "DialogueCreateMonologueStream(true, *, true, true, false)",
                                         "RegisterDialogueLine(41)",
                                         "DialogueStartDialogueStream(*"}));
    EXPECT_THAT(yields, NoLine("CameraMoveToCamWaypoint(*"));
    // Tag 41 links the two Orobus teleport pads and waits for the leader to come within 10 of the
    // mummy trigger.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(41, speech)),
                ContainsInOrder({"ObjectConnectJumpLinks(TELEPORT_PAD_OROBUS_S, TELEPORT_PAD_OROBUS_N)",
                                 "RegisterUnitNearWaypoint(*, WP_MUMMY_ENCOUNTER_TRIGGER, 10)"}));
    // Its arrival deletes it and ends the soft cinematic.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, leader, m.Id("WP_MUMMY_ENCOUNTER_TRIGGER")),
                ContainsInOrder({"UnitDelete(*)", "CinematicEndSoftCinematicMode()"}));
}

// ---- The potion maker and the start of play --------------------------------

TEST(VanguardOp6PotionMaker, EachCastDrawsAPotionAndAnUnreceivableOneGivesItemEightySix)
{
    Mission m;
    // The seed again comes from the system time set before Start.
    m.b.SetSystemTimeMs(4242);
    m.Start();
    L_Random expected;
    expected.Seed(4242);
    // Range(0, 2) indexes this three-item table. Both ends are reachable, since the last check
    // needs 34 and 38.
    const unsigned int potions[3] = {34, 1, 38};
    for (int cast = 0; cast < 4; ++cast) {
        // Only the third cast is refused.
        const bool receivable = cast != 2;
        m.b.Answer("PlayerCanReceiveMissionItem", Value::B(receivable));
        const Calls calls = m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("POTION_MAKER"), 369);
        // A draw is made for every cast, a refused one included, so the expected sequence advances
        // in step.
        const unsigned int item = potions[expected.Range(0, 2)];
        EXPECT_THAT(calls, HasLine("PlayerCanReceiveMissionItem(0, " + std::to_string(item) + ")"));
        EXPECT_THAT(calls, HasLine("RegisterSpellActivatedOnObject(POTION_MAKER, 369)"));
        if (receivable) {
            EXPECT_THAT(calls, HasLine("PlayerGiveMissionItem(0, " + std::to_string(item) + ", true)"));
            EXPECT_THAT(calls, HasLine("ObjectPlayAnimation(POTION_MAKER, 0, -1, false)"));
        } else {
            // A refused cast gives item 86 with message 1195 and plays no animation.
            EXPECT_THAT(calls, HasLine("PlayerGiveMissionItem(0, 86, true)"));
            EXPECT_THAT(calls, HasLine("AddGameMessageText(1195, -1)"));
            EXPECT_THAT(calls, NoLine("ObjectPlayAnimation(*"));
        }
    }
    // A load reseeds the generator from the game time: the casts after it
    // follow that seed, not the one drawn from before saving.
    m.SaveAndLoad();
    // The seed after loading is whatever the game time query returned during the load. It must be
    // a number.
    const std::string gameTime = m.ResultOf("GetGameTime()");
    ASSERT_FALSE(gameTime.empty());
    L_Random reloaded;
    reloaded.Seed(static_cast<unsigned int>(std::stoul(gameTime)));
    m.b.Answer("PlayerCanReceiveMissionItem", Value::B(true));
    std::set<unsigned int> drawn;
    // Twelve casts after the load follow the new seed, one draw each.
    for (int cast = 0; cast < 12; ++cast) {
        const unsigned int item = potions[reloaded.Range(0, 2)];
        drawn.insert(item);
        EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("POTION_MAKER"), 369),
                    HasLine("PlayerGiveMissionItem(0, " + std::to_string(item) + ", true)"))
            << cast;
    }
    // The casts reach both ends of the draw.
    EXPECT_EQ(drawn.count(34u) + drawn.count(38u), 2u);
}

TEST(VanguardOp6Setup, TheChampionIsCreatedOnlyForTheFourChampionTypes)
{
    // 136 and 141 lie just outside the four champion types.
    for (std::uint32_t type : {136u, 137u, 138u, 139u, 140u, 141u}) {
        SCOPED_TRACE(type);
        Mission m(kNormal, type);
        m.Start();
        const std::string created = "UnitCreate(" + std::to_string(type) + ", 0, *, WP_LEADERS_START, false, true)";
        const Calls calls = m.CallsSince(0);
        // Only 137 to 140 create the champion for player 0 at the leaders' start. For any other
        // type the field stays 0.
        if (type >= 137 && type <= 140) {
            EXPECT_THAT(calls, HasLine(created));
            EXPECT_NE(m.Saved("ChampionUnit"), 0u);
        } else {
            EXPECT_THAT(calls, NoLine(created));
            EXPECT_EQ(m.Saved("ChampionUnit"), 0u);
        }
    }
}

TEST(VanguardOp6Setup, PlayerZeroStartsWithTheResourcesOfItsDifficulty)
{
    const struct {
        std::uint32_t difficulty;
        const char* amount;
    } cases[] = {{kEasy, "1000"}, {kNormal, "800"}, {kHard, "500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vtest::DifficultyName(c.difficulty));
        Mission m(c.difficulty);
        m.Start();
        // Only resource calls are kept, in order. Player 0's amount depends on the level, and
        // player 1 always starts with 500 of each.
        const Calls calls = vtest::Matching(m.CallsSince(0), "Resource*");
        EXPECT_THAT(calls, testing::ElementsAre("ResourceSetZerths(0, " + std::string(c.amount) + ")",
                                                "ResourceSetSecondaryResource(0, " + std::string(c.amount) + ")",
                                                "ResourceSetZerths(1, 500)", "ResourceSetSecondaryResource(1, 500)"));
    }
}

TEST(VanguardOp6Setup, TheFeedingEndsAfterOneMorePaymentOnceItsTimeIsUp)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    // Timer 5 ends the feeding period and sets AIFeedStopped.
    m.RunTimer(5);
    EXPECT_EQ(m.Saved("AIFeedStopped"), 1u);
    // The feed due with the end (or the next one) is the last.
    Calls last;
    // If feed timer 4 is still armed, running it gives the last payment. Otherwise it already
    // expired during timer 5, and its calls are found in the journal.
    if (m.TimerArmed(4)) {
        last = m.TimerCalls(4);
    } else {
        const Calls journal = m.JournalSince(mark);
        std::size_t at = std::string::npos;
        // The loop keeps the last match, so the latest expiry of timer 4 since the mark is used.
        for (std::size_t i = 0; i < journal.size(); ++i)
            if (vtest::LineMatches(journal[i], "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *"))
                at = i;
        ASSERT_NE(at, std::string::npos);
        last = m.CallsOf(mark + at);
    }
    // The last payment still gives player 1 100 of the secondary resource and 50 zerths, but it
    // does not arm timer 4 again.
    EXPECT_THAT(last, ContainsInOrder({"ResourceAddSecondaryResource(1, 100)", "ResourceAddZerths(1, 50)"}));
    EXPECT_THAT(last, NoLine("RegisterCountdownGameTimer(4, *"));
    EXPECT_FALSE(m.TimerArmed(4));
}
