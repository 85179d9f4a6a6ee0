// Vanguard_Op_1 cinematics, driven through the built plug-in: the opening
// (start of play), the ettin soft cinematic, the crate bugbears' release, the
// frost giant and cube attack cinematics and the ending, each reached by the
// triggers the mission armed on the way there. Their whole sequences, call for
// call, are expected journals in tests/journals; what those cannot express
// (answers that change from call to call, comparisons between two runs)
// stays here.
#include "Story.h"

using namespace v1;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::FindMatching;

namespace {

// The last call matching the pattern, or npos.
std::size_t FindLastMatching(const Calls& calls, const std::string& pattern)
{
    // Walks backwards from the end: the test `i-- > 0` checks the old value and then decrements,
    // so a journal of 3 calls visits 2, 1 and 0, and an empty journal runs no iteration at all.
    for (std::size_t i = calls.size(); i-- > 0;)
        if (vtest::LineMatches(calls[i], pattern))
            return i;
    // Reached when nothing matches, and also for an empty journal, so callers must check for npos
    // before they index with the result.
    return npos;
}

// The seconds of every WaitSystemTime call, in order.
std::vector<std::string> SystemWaits(const Calls& calls)
{
    // The seconds stay as the journal printed them, so tests compare text such as "1.5" or "2",
    // not floats, and their order is the order of the calls.
    std::vector<std::string> out;
    // Argument 0 is the first argument, so "WaitSystemTime(1.5, false, 0)" gives "1.5"; the
    // trailing "(*" keeps other calls out of the match.
    for (const std::string& line : vtest::Matching(calls, "WaitSystemTime(*"))
        out.push_back(vtest::ArgOf(line, 0));
    return out;
}

// Every thing made by calls matching the pattern, in order.
std::vector<std::string> AllMadeIn(const Calls& calls, const std::string& pattern)
{
    // Unlike MadeIn, which gives a single name, this collects the name from every matching call,
    // so counts and positions in the result follow the journal.
    std::vector<std::string> out;
    // Argument 2 is the name of the unit that the create call hands back, as in "UnitCreate(12, 2,
    // <name>, ...)" where the first two arguments are the kind and the player.
    for (const std::string& line : vtest::Matching(calls, pattern))
        out.push_back(vtest::ArgOf(line, 2));
    return out;
}


// Sound instances the host hands out, named after the sound played, so that
// the journal shows which sound a SoundStopSound stops.
void NameSounds(Mission& m, const std::vector<std::uint32_t>& sounds)
{
    // Each sound number gets its own stable id, so the same number played again maps to the same
    // "sound N" name in SoundStopSound lines.
    for (std::uint32_t s : sounds) {
        const std::string name = "sound " + std::to_string(s);
        // Both play calls are answered on the sound number as the first argument, so one name
        // covers a sound whether it is played plainly or at a waypoint.
        m.b.AnswerFor("SoundPlaySound", {Value::U(s)}, Value::U(m.Id(name)));
        m.b.AnswerFor("SoundPlaySoundAtWaypoint", {Value::U(s)}, Value::U(m.Id(name)));
    }
}

// ---- The opening --------------------------------------------------------------

TEST(VanguardOp1Opening, LauncherFadesAroundTheCinematicFirstThingWhenPlayStarts)
{
    // The opening runs on the first timer after setup, not inside Setup itself, so the mark is
    // taken between the two to capture only the cinematic.
    Mission m;
    // Output parameter i of CinematicPrepareSound is given 0.25 * (i + 1), that is 0.25, 0.5, 0.75
    // and 1, so the kept levels can be recognised both in the prepare call and later in
    // CinematicRestoreSound.
    for (int i = 0; i < 4; ++i)
        m.b.AnswerOut("CinematicPrepareSound", {}, i, Value::F(0.25f * static_cast<float>(i + 1)));
    m.b.Setup();
    const std::size_t mark = m.Mark();
    // Only the pending timer fires here; play has not started yet, so nothing else runs into the
    // captured calls.
    m.b.RunNextTimer();
    const Calls calls = m.CallsSince(mark);

    // Checked first because front() on an empty journal would be undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "CinematicFadeOutBeforeCinematic(1)");
    EXPECT_THAT(calls, ContainsInOrder({
                                   "CinematicFadeOutBeforeCinematic(1)",
                                   "UnitHideAll(true, 1, false)",
                                   "UnitHideAll(true, 2, false)",
                                   "CinematicPrepareSound(0.25, 0.5, 0.75, 1, 3, 1, 1, 1)",
                                   "CameraEnable()",
                                   "UnitFaceUnit(UNIT_OPEN_CIN_KAEL, Lady Marryn 0, false, true)",
                                   "UnitPlayAnimation(UNIT_OPEN_CIN_1, 30, -1, false)",
                                   "UnitPlayAnimation(UNIT_OPEN_CIN_2, 30, -1, false)",
                                   "UnitPlayAnimation(UNIT_OPEN_CIN_3, 30, -1, false)",
                                   "MusicPlayMusic(9, 1, 1, 3, false, 0)",
                                   "CinematicBegin(1, true)",
                                   "DialoguePlayLine(10, 1000, true, 750, -1, -1, -1, true, -1, true)",
                                   "CameraMoveToCamWaypoint(\"CWP_OPEN_CIN_SHOT_1\", 0, true, true)",
                                   "CameraFollowPath(\"CP_INTRO_DIALOGUE_1_MARRYN\")",
                                   "DialoguePlayLine(14, 1000, true, 100, Bastion 0, 76, 1, true, -1, true)",
                                   "UnitMoveAllUnitsInRadiusWaypoint(0, WP_CHAMPION, 15, WP_VILLAGE_PATROL_2, true, false)",
                                   "MusicSetMusicPlayList(false, 12, 7, 8, 9, 10, -1, -1, -1, -1, -1)",
                                   "CinematicEnd(0, false)",
                                   "ResetShroud()",
                                   "RegisterCountdownGameTimer(1, 1.1, -1)",
                                   "GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0)",
                                   "RegisterCountdownGameTimer(22, 30, -1)",
                                   "RegisterCountdownGameTimer(23, 40, -1)",
                                   "CinematicFadeInAfterCinematicWithoutWait(2, false)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40)",
                               }));
    // The same calls whether skipped or not: the opening never asks.
    EXPECT_EQ(CountMatching(calls, "CinematicIsCinematicBeingSkipped()"), 0u);

    // Timer 1 gives back the sound levels the cinematic kept.
    const std::size_t restore = m.Mark();
    // 1.2 s is just past timer 1's 1.1 s countdown, which the opening registers near its end.
    m.b.Advance(1.2);
    EXPECT_EQ(CountMatching(m.CallsSince(restore), "CinematicRestoreSound(0.25, 0.5, 0.75, 1, 3)"), 1u);
}

// The path time is the sum of the five narrator lines plus 18.5 s: all zero gives 18.5, and 4 + 3
// + 5 + 2 + 1.5 = 15.5 gives 34.
TEST(VanguardOp1Opening, FlightPathLastsTheNarrationPlusEighteenAndAHalfSeconds)
{
    // Each case gives the five line lengths and the exact CameraFollowPath call they must produce.
    struct Case {
        float lines[5]; // narrator lines 1000, 1005, 1006, 1007, 1010 (seconds)
        const char* path;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, "CameraFollowPath(\"Watch_Flying_Ship\", 18.5)"},
        {{4, 3, 5, 2, 1.5f}, "CameraFollowPath(\"Watch_Flying_Ship\", 34)"},
    };
    // Same order as Case::lines, so lines[i] sets the length of narration[i].
    const std::uint32_t narration[5] = {1000, 1005, 1006, 1007, 1010};
    for (const Case& c : cases) {
        Mission m;
        for (int i = 0; i < 5; ++i)
            m.b.SetLineLength(10, narration[i], c.lines[i]);
        m.Start();
        // Mark 0 takes the whole journal since the mission was built, because the path is set at
        // the very start of the opening.
        const Calls calls = m.CallsSince(0);
        EXPECT_EQ(CountMatching(calls, c.path), 1u) << c.path;
        // The path starts before the narration does.
        EXPECT_LT(FindMatching(calls, c.path), FindMatching(calls, "DialoguePlayLine(10, 1000, *"));
    }
}

TEST(VanguardOp1Opening, ALongSecondLineIsWaitedOutAndItsFlockRemoved)
{
    struct Case {
        float line1006;       // seconds
        // Also says whether the second flock is removed, because only the waiting path deletes it.
        const char* extraWait; // after the fifth bird, or nullptr
    };
    const Case cases[] = {
        {6.0f, nullptr},                          // exactly the time already spent: no wait
        {4.0f, nullptr},                          // shorter: no wait, nothing negative
        {7.5f, "WaitSystemTime(1.5, false, 0)"}, // 1500 ms left
        {6.001f, "WaitSystemTime(0.001, false, 0)"}, // one millisecond past: waited out
    };
    for (const Case& c : cases) {
        Mission m;
        m.b.SetLineLength(10, 1006, c.line1006);
        m.Start();
        const Calls calls = m.CallsSince(0);
        // Birds of kind 12 for player 2 are made in three flocks of 3, 5 and 6, so indices 0-2,
        // 3-7 and 8-13 are the first, second and last flocks.
        const std::vector<std::string> birds = AllMadeIn(calls, "UnitCreate(12, 2, *");
        ASSERT_EQ(birds.size(), 14u) << "three, five and six birds";
        // birds[7] is the fifth bird of the second flock, the one sent along "Bird5"; the extra
        // wait must come right after it.
        const std::size_t fifth = FindMatching(calls, "UnitFollowScriptPath(" + birds[7] + ", \"Bird5\", 70, true, false, -1)");
        ASSERT_NE(fifth, npos);
        const std::size_t line1007 = FindMatching(calls, "DialoguePlayLine(10, 1007, *");
        ASSERT_NE(line1007, npos);
        const Calls between(calls.begin() + static_cast<std::ptrdiff_t>(fifth) + 1,
                            calls.begin() + static_cast<std::ptrdiff_t>(line1007));

        // The first flock goes after line 1005 in every case.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(CountMatching(calls, "UnitDelete(" + birds[i] + ")"), 1u);
        // The second flock's five birds are deleted exactly once when the line is waited out, and
        // never when it is not.
        for (std::size_t i = 3; i < 8; ++i)
            EXPECT_EQ(CountMatching(calls, "UnitDelete(" + birds[i] + ")"), c.extraWait ? 1u : 0u) << c.line1006;
        // The last flock is never deleted by the opening, in any case.
        for (std::size_t i = 8; i < 14; ++i)
            EXPECT_EQ(CountMatching(calls, "UnitDelete(" + birds[i] + ")"), 0u) << "the last flock stays";
        if (c.extraWait) {
            ASSERT_FALSE(between.empty());
            // The wait is the very first call in the gap, ahead of any deletion.
            EXPECT_EQ(between.front(), c.extraWait);
            // The wait comes before the deletions, and the second flock's first and fifth birds
            // are deleted in that order.
            EXPECT_THAT(between, ContainsInOrder({c.extraWait, "UnitDelete(" + birds[3] + ")", "UnitDelete(" + birds[7] + ")"}));
        } else {
            // With no wait expected, the whole gap must be free of WaitSystemTime, not just its
            // first call.
            EXPECT_EQ(CountMatching(between, "WaitSystemTime(*"), 0u) << c.line1006;
        }
    }
}

TEST(VanguardOp1Opening, ConversationWaitsOutOnlyWhatIsLeftOfEachLine)
{
    // Lines kept by the conversation: lady 1000 (3750 ms spent), warrior 1000
    // (2000), warrior 1002 (3000), seer 1000 (3000).
    struct Case {
        float lady, warrior1, warrior2, seer;
        // Every WaitSystemTime between the Marryn camera path and CinematicEnd, as printed.
        std::vector<std::string> waits;
    };
    // In the first case each line runs past its spent time, so its remainder follows the fixed
    // waits (5 - 3.75 = 1.25, 3.5 - 2 = 1.5, 4 - 3 = 1, 3.25 - 3 = 0.25); in the second each line
    // is equal or shorter, so only the fixed waits remain.
    const Case cases[] = {
        {5.0f, 3.5f, 4.0f, 3.25f, {"3.75", "1.25", "2", "1.5", "3", "1", "2", "1", "0.25"}},
        {3.75f, 2.0f, 1.0f, 0.0f, {"3.75", "2", "3", "2", "1"}},
    };
    for (const Case& c : cases) {
        Mission m;
        m.b.SetLineLength(20, 1000, c.lady);
        m.b.SetLineLength(19, 1000, c.warrior1);
        m.b.SetLineLength(19, 1002, c.warrior2);
        m.b.SetLineLength(11, 1000, c.seer);
        m.Start();
        const Calls all = m.CallsSince(0);
        // The conversation starts with the Marryn camera path and ends at CinematicEnd; both must
        // exist, or the iterators below would be invalid.
        const std::size_t from = FindMatching(all, "CameraFollowPath(\"CP_INTRO_DIALOGUE_1_MARRYN\")");
        const std::size_t to = FindMatching(all, "CinematicEnd(0, false)");
        ASSERT_NE(from, npos);
        ASSERT_NE(to, npos);
        // A half-open span, so CinematicEnd itself and anything after it are left out.
        const Calls talk(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to));
        // The whole list is compared, so an extra, missing or reordered wait fails the test.
        EXPECT_EQ(SystemWaits(talk), c.waits);
    }
}

TEST(VanguardOp1Opening, EndsWithTheOpeningUnitsMarchingAndEverySceneSoundStopped)
{
    Mission m;
    // These five sounds are the ones the opening plays and later stops by name.
    NameSounds(m, {1210, 1219, 1215, 1221, 2299});
    // Sound 2331 is played twice, told apart only by its volume: 0.6 for the flight and 0.25 for
    // the landing, which gives each instance its own name.
    m.b.AnswerFor("SoundPlaySound", {Value::U(2331), Value::F(0.6f)}, Value::U(m.Id("flight sound")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(2331), Value::F(0.25f)}, Value::U(m.Id("landing sound")));
    m.Start();
    const Calls calls = m.CallsSince(0);
    // The first unit of kind 28 for player 0 is the ship in flight.
    const std::string flying = MadeIn(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, *");
    // The landed ship is the first such unit made after the first camera move, so the search
    // starts at that call.
    const std::string landed =
        MadeIn(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, *", FindMatching(calls, "CameraMoveToCamWaypoint(*"));
    // The flying ship is placed once, at WP_AIR_SHIP and at quarter scale.
    EXPECT_EQ(CountMatching(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, " + flying +
                               ", WP_AIR_SHIP, (0.25, 0.25, 0.25), false, true)"),
              1u);
    // The landed ship is placed once, at Skyship_Land, at the same scale.
    EXPECT_EQ(CountMatching(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, " + landed +
                               ", Skyship_Land, (0.25, 0.25, 0.25), false, true)"),
              1u);

    // The flight sounds fade as the screen goes black, before the cut.
    EXPECT_THAT(calls, ContainsInOrder({
                                   "DialoguePlayLine(10, 1010, true, 750, -1, -1, -1, true, -1, true)",
                                   "FadeScreen(0xFF000000, 2)",
                                   "SoundStopSound(flight sound, 1)",
                                   "SoundStopSound(sound 2299, 1)",
                                   "WaitGameTime(2)",
                                   "CameraMoveToCamWaypoint(\"CWP_OPEN_CIN_SHOT_1\", 0, true, true)",
                                   "UnitDelete(" + flying + ")",
                                   "FadeScreen(0x00000000, 2)",
                               }));
    // After CinematicEnd the cast and the landed ship are deleted, the hidden players are shown
    // again and the four remaining scene sounds are stopped, all before the opening units march.
    EXPECT_THAT(calls, ContainsInOrder({
                                   "CinematicEnd(0, false)",
                                   "SoundStopSound(landing sound, 1)",
                                   "UnitDelete(Lady Marryn 0)",
                                   "UnitDelete(Bastion 0)",
                                   "UnitDelete(UNIT_OPEN_CIN_KAEL)",
                                   "UnitDelete(Amathor the Seer 0)",
                                   "UnitDelete(" + landed + ")",
                                   "UnitHideAll(false, 1, false)",
                                   "UnitHideAll(false, 2, false)",
                                   "GameCameraMoveToWaypoint(WP_GAME_CAMERA)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 30)",
                                   "UnitFaceWaypoint(UNIT_OPEN_CIN_1, WP_CHAMPION, true, false)",
                                   "UnitFaceWaypoint(UNIT_OPEN_CIN_2, WP_CHAMPION, true, false)",
                                   "UnitFaceWaypoint(UNIT_OPEN_CIN_3, WP_CHAMPION, true, false)",
                                   "SoundStopSound(sound 1210, 1)",
                                   "SoundStopSound(sound 1219, 1)",
                                   "SoundStopSound(sound 1215, 1)",
                                   "SoundStopSound(sound 1221, 1)",
                                   "ResetShroud()",
                                   "UnitMoveWaypoint(UNIT_OPEN_CIN_1, WP_BARB_1, true, false, false, true)",
                                   "UnitMoveWaypoint(UNIT_OPEN_CIN_2, WP_BARB_2, true, false, false, true)",
                                   "UnitMoveWaypoint(UNIT_OPEN_CIN_3, WP_BARB_3, true, false, false, true)",
                                   "RegisterCountdownGameTimer(1, 1.1, -1)",
                               }));
    // Waypoints are never ordered about as if they were units.
    EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(WP_*"), 0u);
}

// ---- The ettin soft cinematic -----------------------------------------------------

TEST(VanguardOp1EttinScene, ShowsTheEttinsAndItsEndPutsTheViewBack)
{
    // 1208 and 1212 are the two sounds the ettin scene plays and then fades out by name.
    Mission m;
    NameSounds(m, {1208, 1212});
    m.Start();
    // Distinct values for the three settings the scene keeps, so the restoring calls can be
    // matched exactly: 180.5, true and 0.625.
    m.b.Answer("CameraGetFarClipPlane", Value::F(180.5f));
    m.b.Answer("EnableCloth", Value::B(true));
    m.b.Answer("SetHyperTerrainMaxDistanceROAMLevelsScale", Value::F(0.625f));
    const std::size_t mark = m.Mark();
    // Coming within 8 of the trigger waypoint is what starts the scene.
    m.PlayerNear("WP_TRIGGER_ETTINS", 8);
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_TRIGGER_ETTINS, 30)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_1, 30)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_2, 30)",
                                   "CameraGetFarClipPlane()",
                                   "CameraSetFarClipPlane(100)",
                                   "DisableFogOfWar(false)",
                                   "SoundPlaySound(1208, 0.2, 1, -1, false)",
                                   "SoundPlaySound(1212, 0.2, 4, -1, false)",
                                   "EnableCloth(false)",
                                   "SetHyperTerrainMaxDistanceROAMLevelsScale(0, 0)",
                                   "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRIGGER_ETTINS, 30, true, false, true)",
                                   "CameraFollowPath(\"CP_Game_to_Ettins\", 2, 1)",
                                   "RegisterCountdownGameTimer(46, 7, -1)",
                                   "RegisterCountdownGameTimer(89, 3, -1)",
                                   "RegisterCountdownGameTimer(90, 8, -1)",
                                   "SoundStopSound(sound 1208, 10)",
                                   "SoundStopSound(sound 1212, 15)",
                                   "RegisterCountdownGameTimer(44, 10, -1)",
                                   "RegisterSoftCinematicDone(0)",
                                   "RegisterPlayerNearWaypoint(0, WP_ETTIN_STOP_1, 10)",
                                   "RegisterPlayerNearWaypoint(0, WP_ETTIN_STOP_2, 10)",
                               }));
    // The soft cinematic's done event is still pending after the trigger, so the scene has not
    // finished yet.
    EXPECT_TRUE(m.b.FindPending(BSE_SOFT_CINEMATIC_DONE, 0u).has_value());

    // Timer 44 (10 s) arms timer 88 (2 s), which restores what was kept.
    const std::size_t end = m.Mark();
    // 12 s covers timer 44's 10 s and then timer 88's 2 s.
    m.b.Advance(12.0);
    const Calls after = m.CallsSince(end);
    // The kept far clip plane, cloth setting and terrain scale come back in the order the scene
    // changed them.
    EXPECT_THAT(after, ContainsInOrder({"CinematicEndSoftCinematicMode()", "EnableCloth(true)", "CameraSetFarClipPlane(180.5)",
                                "SetHyperTerrainMaxDistanceROAMLevelsScale(0.625, 0)"}));
}

// ---- The crate bugbears ---------------------------------------------------------------

TEST(VanguardOp1CrateBugbears, ReleasedWithTheDifficultysOverrideSetAndBothCounted)
{
    // The difficulty is passed to the Mission; set is the override parameter set the bugbears
    // should get.
    struct Case {
        unsigned int difficulty;
        const char* set; // nullptr: no override set
    };
    // 1, 0 and 2 map to sets 22, 296 and 297; 7 has no set, so no override call is expected.
    const Case cases[] = {{1, "22"}, {0, "296"}, {2, "297"}, {7, nullptr}};

    for (const Case& c : cases) {
        // Tags failures with the case, since all four cases share the same expectations.
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        Mission m(c.difficulty);
        m.Start();
        // Coming within 25 of the camp arms timer 71.
        m.PlayerNear("WP_BUGBEAR_CAMP", 25);
        // Read before the release, so the check below measures only what this release adds.
        const std::uint32_t createdBefore = m.Saved("g_BugbearsCreated");
        const std::size_t mark = m.Mark();
        // 1.5 s lets timer 71 fire and release the bugbears.
        m.b.Advance(1.5); // timer 71
        const Calls calls = m.CallsSince(mark);
        // Kind 80 is the first bugbear and kind 79 the second, both for player 1.
        const std::string first = MadeIn(calls, "UnitCreate(80, 1, *");
        const std::string second = MadeIn(calls, "UnitCreate(79, 1, *");

        // Each bugbear is created, made invincible and kept from attacking, then given the
        // override set if there is one, and only then is the next one made.
        Calls expected = {"UnitCreate(80, 1, " + first + ", WP_CRATE_BUGBEAR_1, false, true)",
                          "UnitSetInvincible(" + first + ", true)", "UnitSetCanAttack(" + first + ", false)"};
        if (c.set)
            expected.push_back("UnitSetOverrideParameters(" + first + ", " + c.set + ")");
        for (const std::string& line :
             {"UnitCreate(79, 1, " + second + ", WP_CRATE_BUGBEAR_2, false, true)",
              "UnitSetInvincible(" + second + ", true)", "UnitSetCanAttack(" + second + ", false)"})
            expected.push_back(line);
        if (c.set)
            expected.push_back("UnitSetOverrideParameters(" + second + ", " + c.set + ")");
        // After both are made, their death and attack orders are registered, the first one walks
        // its script path, and timer 80 is armed.
        for (const std::string& line :
             {std::string("DialogueCreateDialogueStream(*"), "RegisterUnitKilled(" + first + ")",
              "RegisterUnitKilled(" + second + ")", "RegisterUnitHasAttackOrder(" + first + ", true)",
              "RegisterUnitHasAttackOrder(" + second + ", true)",
              "UnitFollowScriptPath(" + first + ", \"UP_CRATE_BUGBEAR_2\", 71, false, false, -1)",
              "RegisterUnitFinishedScriptPath(" + first + ")", std::string("RegisterCountdownGameTimer(80, 2, -1)")})
            expected.push_back(line);
        EXPECT_THAT(calls, ContainsInOrder(expected));
        if (!c.set) {
            // Without a set, no override call may appear at all, for either bugbear.
            EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(*"), 0u);
        }

        // The saved counter goes up by exactly two, one for each bugbear.
        EXPECT_EQ(m.Saved("g_BugbearsCreated"), createdBefore + 2);
    }
}

// ---- The frost giant ----------------------------------------------------------------------

struct GiantRun {
    // Starts at the mark taken just before the player reaches the giant.
    Calls calls;        // from the player's arrival at the giant on
    // The last unit of kind 174 made in the run; it differs from first only when the giant is made
    // again.
    std::string giant;  // the giant as the cinematic left it
    // The unit of kind 174 first made for player 2.
    std::string first;  // the giant first created
    // The two wolves, in the order they were made.
    std::string wolf1, wolf2;
};

// Plays to the frost giant's cinematic. `skips` answers the cinematic's
// questions whether it is being skipped, in turn (false once used up).
GiantRun PlayToFrostGiant(Mission& m, std::vector<bool> skips = {})
{
    // The giant's trigger is armed only after the ettins are beaten, so the whole lead-up is
    // played first.
    m.Start();
    m.b.Advance(60.0); // the walk to the forest; the opening's idle timers run out
    BeatEttins(m);
    // 3 s after the last ettin is when the giant's trigger is armed.
    m.b.Advance(3.0); // the frost giant's trigger is armed 3 s after the last ettin
    // Shared so that every copy of the stored behaviour reads the same answers and advances one
    // count.
    auto answers = std::make_shared<std::vector<bool>>(std::move(skips));
    auto asked = std::make_shared<std::size_t>(0);
    m.b.SetBehaviour("CinematicIsCinematicBeingSkipped", [answers, asked](vhost::Call&) {
        // Answers in turn and then false once the list is used up, so an empty list means never
        // skipped.
        const bool skipped = *asked < answers->size() && (*answers)[*asked];
        ++*asked;
        return Value::B(skipped);
    });
    const std::size_t mark = m.Mark();
    // Coming within 15 of the giant's waypoint starts the cinematic.
    m.PlayerNear("WP_FROST_GIANT", 15);
    GiantRun run;
    run.calls = m.CallsSince(mark);
    // The giant is first made for player 2; a remade giant uses player 1, so this pattern finds
    // only the first.
    run.first = MadeIn(run.calls, "UnitCreateWithScale(174, 2, *");
    // The pattern leaves the player open, so a remade giant for player 1 is found here if there is
    // one.
    const std::size_t last = FindLastMatching(run.calls, "UnitCreateWithScale(174, *");
    // Argument 2 of the create call is the unit's name; with no match the first giant stands.
    run.giant = last == npos ? run.first : vtest::ArgsOf(run.calls[last]).at(2);
    run.wolf1 = MadeIn(run.calls, "UnitCreateWithScale(301, 1, *");
    // The second wolf is searched from the call after the first wolf's creation on, so it cannot
    // be the first wolf again.
    run.wolf2 = MadeIn(run.calls, "UnitCreateWithScale(301, 1, *", FindMatching(run.calls, "UnitCreateWithScale(301, 1, *") + 1);
    return run;
}

TEST(VanguardOp1FrostGiant, CinematicCreatesTheGiantAndSetsItAndTheWolvesOnThePlayer)
{
    Mission m;
    // Layer 1 is kept by the cinematic and must come back in SetVisibleTerrainLayer(1).
    m.b.Answer("GetVisibleTerrainLayer", Value::I(1));
    // No skip answers, so every question is answered false.
    const GiantRun r = PlayToFrostGiant(m);
    const std::string& g = r.giant;
    EXPECT_EQ(g, r.first) << "not skipped: the giant is not made again";
    // The unskipped cinematic: the giant is made for player 2, held still, moved and handed to
    // player 1, and then the giant and wolves are freed to attack once the view is restored.
    EXPECT_THAT(r.calls, ContainsInOrder({
        "RevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20)",
        "CinematicEndSoftCinematicMode()",
        "CinematicFadeOutBeforeCinematic(0)",
        "GetVisibleTerrainLayer()",
        "SetTerrainLayerToAboveGround()",
        "DisableSilhouettes()",
        "UnitEnableGlobalUnitDamage(true)",
        "PlayerRevealLOSAtWaypoint(0, WP_FROST_GIANT_SPAWN_1, 40, true)",
        "DisableFogOfWar(false)",
        "EnableShroud(false)",
        "UnitCreateWithScale(174, 2, " + g + ", WP_FROST_GIANT_SPAWN_1, (0.9, 0.9, 0.9), false, true)",
        "UnitEnableEffectAttachments(" + g + ", false, 34)",
        "UnitSetGoldValue(" + g + ", 0)",
        "UnitSetOverrideParameters(" + g + ", 18)",
        "UnitSetSpellEnergyPercent(" + g + ", 1)",
        "UnitSetOverrideParameters(" + g + ", 18)",
        "UnitStandGround(" + g + ", false, false)",
        "UnitFaceWaypoint(" + g + ", WP_WOLVES_GO, false, false)",
        "UnitSetCanAttack(" + g + ", false)",
        "CinematicBegin(1, true)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_FROST_GIANT, 20, WP_END_CIN_ALLIANCE_2, true, false)",
        "CameraMoveToCamWaypoint(\"Watch_Guys_Freeze\", 3, 1, true, true)",
        "UnitCreateWithScale(301, 1, " + r.wolf1 + ", WP_WOLVES_SPAWN_1, (1, 1, 1), false, true)",
        "UnitSetOverrideParameters(" + r.wolf1 + ", 347)",
        "UnitSetGoldValue(" + r.wolf1 + ", 0)",
        "UnitSetCanAttack(" + r.wolf1 + ", false)",
        "RegisterUnitKilled(" + r.wolf1 + ")",
        "UnitCreateWithScale(301, 1, " + r.wolf2 + ", WP_WOLVES_SPAWN_2, (1, 1, 1), false, true)",
        "UnitSetOverrideParameters(" + r.wolf2 + ", 347)",
        "RegisterUnitKilled(" + r.wolf2 + ")",
        "UnitHide(" + g + ", true, false)",
        "UnitHide(" + g + ", false, false)",
        "CameraFollowPath(\"CP_Watch_Giant\")",
        "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, WP_GIANT_MOVE_TO_THROW, 15, WP_UNITS_MOVE_FROST)",
        "UnitPlayAnimationOnce(" + g + ", 73, -1)",
        "UnitMoveWaypoint(" + g + ", WP_GIANT_MOVE_TO_THROW, true, false, false, true)",
        "UnitChangePlayer(" + g + ", 1)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_END_CIN_BASTION, 40, WP_FROST_GIANT, true, false)",
        "EnableSilhouettes()",
        "RegisterUnitKilled(" + g + ")",
        "UnitSetCanAttack(" + r.wolf1 + ", true)",
        "UnitSetCanAttack(" + r.wolf2 + ", true)",
        "UnitSetCanAttack(" + g + ", true)",
        "UnitSetPosition(" + r.wolf1 + ", WP_UNITS_MOVE_FROST)",
        "UnitSetPosition(" + r.wolf2 + ", WP_UNITS_MOVE_FROST)",
        "UnitAttackPlayerUnit(" + g + ", 0, false)",
        "UnitAttackPlayerUnit(" + r.wolf1 + ", 0, false)",
        "UnitAttackPlayerUnit(" + r.wolf2 + ", 0, false)",
        "MusicSetMusicPlayList(false, 8, 9, 7, 10, 11, 12, -1, -1, -1, -1)",
        "CinematicEnd(0, true)",
        "EnableFogOfWar()",
        "EnableShroud(true)",
        "GameCameraScrollToWayPoint(WP_END_CIN_ALLIANCE_1, 0)",
        "RegisterNumOfKillsForUnit(" + g + ", 1, 4)",
        "RegisterNumOfKillsForUnit(" + r.wolf1 + ", 1, 4)",
        "RegisterNumOfKillsForUnit(" + r.wolf2 + ", 1, 4)",
        "SetVisibleTerrainLayer(1)",
        "CinematicFadeInAfterCinematic(0, true)",
        "RegisterUnitHitByWeaponType(" + g + ", 225)",
    }));
    // Effects are cleared only on the skip path, so none here.
    EXPECT_EQ(CountMatching(r.calls, "EffectKillAllEffectsOfType(*"), 0u);
    // The giant made at the start is the one that fights; it is never deleted.
    EXPECT_EQ(CountMatching(r.calls, "UnitDelete(" + g + ")"), 0u);
    // Unlike the other launchers, the giant's arms no sound-restore timer.
    EXPECT_EQ(CountMatching(r.calls, "RegisterCountdownGameTimer(1, *"), 0u);
    // The battle goes on; the giant's death is armed.
    EXPECT_FALSE(m.b.Ended());
    // The giant's kill count registration is still pending, which the ending relies on.
    EXPECT_TRUE(m.b.FindPending(BSE_NUM_OF_KILLS_FOR_UNIT).has_value());
}

// Each answer from PlayToFrostGiant decides only the step that follows its own question.
TEST(VanguardOp1FrostGiant, EachSkipQuestionDecidesItsOwnStep)
{
    // The cinematic asks three times: before the camera path (effects),
    // before moving the party, and before registering the giant.
    struct Case {
        // The answers in turn to the three skip questions.
        std::vector<bool> skips;
        // What the test expects from those answers: effects killed, party moved, giant remade.
        bool effectsCleared, partyMoved, giantMadeAgain;
    };
    // Never skipped, always skipped, and skipped only at the last question.
    const Case cases[] = {
        {{false, false, false}, false, true, false},
        {{true, true, true}, true, false, true},
        {{false, false, true}, false, true, true},
    };
    for (const Case& c : cases) {
        Mission m;
        const GiantRun r = PlayToFrostGiant(m, c.skips);
        const Calls& calls = r.calls;
        SCOPED_TRACE(testing::Message() << "skips " << c.skips[0] << c.skips[1] << c.skips[2]);
        // All three questions are asked whatever the earlier answers were.
        EXPECT_EQ(CountMatching(calls, "CinematicIsCinematicBeingSkipped()"), 3u);
        // Matches is used as a plain bool so the expectation can also be that the sequence is
        // absent.
        EXPECT_EQ(::testing::Matches(ContainsInOrder({"UnitHide(" + r.first + ", false, false)",
                                                      "EffectKillAllEffectsOfType(944)", "EffectKillAllEffectsOfType(957)",
                                                      "CameraFollowPath(\"CP_Watch_Giant\")"}))(calls),
                  c.effectsCleared);
        // The party is moved only when the second answer is false.
        EXPECT_EQ(CountMatching(calls, "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, WP_GIANT_MOVE_TO_THROW, 15, WP_UNITS_MOVE_FROST)"),
                  c.partyMoved ? 1u : 0u);
        // A true third answer deletes the first giant and makes a new one for player 1 at
        // WP_END_CIN_ALLIANCE_1.
        if (c.giantMadeAgain) {
            const std::string& g = r.giant;
            // The remade giant must have a new name, or the checks below could not tell the two
            // apart.
            EXPECT_NE(g, r.first);
            EXPECT_THAT(calls, ContainsInOrder({
                                           "EnableSilhouettes()",
                                           "UnitDelete(" + r.first + ")",
                                           "UnitCreateWithScale(174, 1, " + g +
                                               ", WP_END_CIN_ALLIANCE_1, (0.9, 0.9, 0.9), false, true)",
                                           "UnitSetGoldValue(" + g + ", 0)",
                                           "UnitSetOverrideParameters(" + g + ", 18)",
                                           "RegisterUnitKilled(" + g + ")",
                                           "UnitFaceWaypoint(" + g + ", WP_WOLVES_GO, false, false)",
                                           "UnitSetCanAttack(" + g + ", true)",
                                           "UnitAttackPlayerUnit(" + g + ", 0, false)",
                                           "RegisterNumOfKillsForUnit(" + g + ", 1, 4)",
                                           "RegisterUnitHitByWeaponType(" + g + ", 225)",
                                       }));
            // The new giant gets the difficulty's settings only (no first set 18).
            EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(" + g + ", 18)"), 1u);
            // The spell energy call belongs only to the first giant's setup.
            EXPECT_EQ(CountMatching(calls, "UnitSetSpellEnergyPercent(" + g + ", *"), 0u);
            // The first giant gets no death registration or attack order once it has been
            // replaced.
            EXPECT_EQ(CountMatching(calls, "RegisterUnitKilled(" + r.first + ")"), 0u);
            EXPECT_EQ(CountMatching(calls, "UnitAttackPlayerUnit(" + r.first + ", *"), 0u);
        } else {
            // Not remade, the first giant stays and is the only one registered for death.
            EXPECT_EQ(r.giant, r.first);
            EXPECT_EQ(CountMatching(calls, "UnitDelete(" + r.first + ")"), 0u);
            EXPECT_EQ(CountMatching(calls, "RegisterUnitKilled(" + r.first + ")"), 1u);
        }
    }
}

TEST(VanguardOp1FrostGiant, DifficultyGivesTheGiantItsHealthAndSetsAndTheWolvesTheirs)
{
    // Expectations for one difficulty, skipped or not, checked from the giant's creation to a
    // fixed later call.
    struct Case {
        unsigned int difficulty;
        bool skipped;
        // '@' stands for the giant's name and is filled in for each run.
        std::vector<std::string> giant; // right after the giant's creation, in order ("@" is the giant)
        // The override set each wolf should get exactly once.
        const char* wolfSet;
    };
    // Hard (2) reads kind 174's max health, sets the giant's max health to 1250 and health to 100,
    // then applies set 19.
    const std::vector<std::string> hard = {"UnitGetMaxHealth(174)", "UnitSetMaxHealth(@, 1250)",
                                           "UnitSetHealth(@, 100)", "UnitSetOverrideParameters(@, 19)"};
    // 1 gives health 33 and set 20, 0 only set 18, and 2 the hard list; the wolf sets are 345, 347
    // and 346.
    const Case cases[] = {
        {1, false, {"UnitSetHealth(@, 33)", "UnitSetOverrideParameters(@, 20)"}, "345"},
        {0, false, {"UnitSetOverrideParameters(@, 18)"}, "347"},
        {2, false, hard, "346"},
        {2, true, hard, "346"}, // the giant made again gets the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.skipped ? " skipped" : ""));
        Mission m(c.difficulty);
        // Kind 174's max health is answered as 1000 so that UnitGetMaxHealth gets a fixed result.
        m.b.AnswerFor("UnitGetMaxHealth", {Value::U(174)}, Value::U(1000));
        // All three questions give the same answer, so a skipped run also remakes the giant.
        const GiantRun r = PlayToFrostGiant(m, std::vector<bool>(3, c.skipped));
        const std::string& g = r.giant;
        // The block starts right after the giant's creation: the remade one in a skipped run,
        // otherwise after its spell energy is set.
        Calls expected = {c.skipped ? "UnitCreateWithScale(174, 1, " + g + ", *"
                                    : "UnitSetSpellEnergyPercent(" + g + ", 1)"};
        // Taken by value, so replace changes only this copy and each case is left intact.
        for (std::string line : c.giant) {
            const std::size_t at = line.find('@');
            expected.push_back(at == npos ? line : line.replace(at, 1, g));
        }
        // The block ends at death registration for a remade giant, otherwise at UnitStandGround.
        expected.push_back(c.skipped ? "RegisterUnitKilled(" + g + ")" : "UnitStandGround(" + g + ", false, false)");
        EXPECT_THAT(r.calls, ContainsInOrder(expected));
        for (const std::string& wolf : {r.wolf1, r.wolf2})
            EXPECT_EQ(CountMatching(r.calls, "UnitSetOverrideParameters(" + wolf + ", " + c.wolfSet + ")"), 1u);
        // Only hard sets max health, for either giant.
        if (c.difficulty != 2) {
            EXPECT_EQ(CountMatching(r.calls, "UnitSetMaxHealth(*"), 0u);
        }
        // Only difficulty 1 gives health 33.
        if (c.difficulty != 1) {
            EXPECT_EQ(CountMatching(r.calls, "UnitSetHealth(" + g + ", 33)"), 0u);
        }
    }
}

// ---- The cube attack ------------------------------------------------------------------------

TEST(VanguardOp1CubeAttack, BugbearIsLoosedOnTheCubeWhichThenHuntsThePlayer)
{
    Mission m;
    // The four sounds of the cube attack, named so that each stop shows which sound it ends.
    NameSounds(m, {2005, 1209, 2114, 613});
    // Layer 0 is kept and must come back in SetVisibleTerrainLayer(0).
    m.b.Answer("GetVisibleTerrainLayer", Value::I(0));
    m.Start();
    const std::size_t met = m.Mark();
    // Coming within 40 of this waypoint makes the wizard guide, whom the cinematic's camera later
    // moves to.
    m.PlayerNear("WP_WIZ_SPAWN_2", 40); // the wizard guide appears
    // The guide is unit kind 40 for player 2.
    const std::string guide = MadeIn(m.CallsSince(met), "UnitCreate(40, 2, *");
    const std::size_t mark = m.Mark();
    // Coming within 15 of the boss trigger starts the cube attack.
    m.PlayerNear("WP_BOSS_TRIGGER", 15);
    const Calls calls = m.CallsSince(mark);
    // The bugbear is handed to player 2 and set on the cube, then killed after the cinematic, and
    // the cube is left hunting player 0.
    EXPECT_THAT(calls, ContainsInOrder({
                                   "CinematicFadeOutBeforeCinematic(1)",
                                   "UnitSetInvincible(BUGBEAR_UNIT, true)",
                                   "UnitHideAll(true, 0, false)",
                                   "GetVisibleTerrainLayer()",
                                   "SetTerrainLayerToBelowGround()",
                                   "CinematicPrepareSound(*",
                                   "CameraEnable()",
                                   "MusicPlayMusic(4, 1, 0.75, 2, false, 0)",
                                   "SoundPlaySound(2005, 0.5, 7, -1, false)",
                                   "SoundPlaySound(1209, 0.9, 8, -1, false)",
                                   "CameraFollowPath(\"CP_CUBE_ATTACK\")",
                                   "CinematicBegin(1, true)",
                                   "UnitEnableGlobalUnitDamage(true)",
                                   "UnitChangePlayer(BUGBEAR_UNIT, 2)",
                                   "UnitSetGoldValue(BUGBEAR_UNIT, 0)",
                                   "UnitAttackUnit(BUGBEAR_UNIT, UNIT_CUBE, false)",
                                   "UnitAttackUnit(UNIT_CUBE, BUGBEAR_UNIT, false)",
                                   "SoundPlaySoundAtWaypoint(2114, WP_BUGBEAR_LOOK, 1, 0, -1, false)",
                                   "UnitSetCanAttack(UNIT_CUBE, true)",
                                   "SoundPlaySoundAtWaypoint(613, WP_BUGBEAR_LOOK, 0.9, 0, 1, false)",
                                   "SoundStopSound(sound 613, 0.5)",
                                   "CinematicEnd(1, true)",
                                   "SoundStopSound(sound 2114, 1)",
                                   "UnitPlayAnimationOnce(UNIT_CUBE, 82, 0)",
                                   "UnitSetInvincible(BUGBEAR_UNIT, false)",
                                   "UnitKillCritical(BUGBEAR_UNIT)",
                                   "GameCameraMoveToUnit(" + guide + ")",
                                   "SoundStopSound(sound 2005, 10)",
                                   "SoundStopSound(sound 1209, 10)",
                                   "MusicSetMusicPlayList(false, 4, 5, 15, 12, 11, -1, -1, -1, -1, -1)",
                                   "UnitAttackPlayerUnit(UNIT_CUBE, 0, false)",
                                   "SetVisibleTerrainLayer(0)",
                                   "UnitHideAll(false, 0, false)",
                                   "CinematicFadeInAfterCinematic(1, true)",
                                   "RegisterCountdownGameTimer(1, 1.1, -1)",
                               }));
}

TEST(VanguardOp1CubeAttack, ASkippedCubeAttackMakesTheSameCalls)
{
    // runs[0] is the unskipped run and runs[1] the skipped one.
    Calls runs[2];
    for (int skipped = 0; skipped < 2; ++skipped) {
        Mission m;
        // Every skip question gets the same answer for the whole run.
        m.b.Answer("CinematicIsCinematicBeingSkipped", Value::B(skipped != 0));
        m.Start();
        m.PlayerNear("WP_WIZ_SPAWN_2", 40);
        const std::size_t mark = m.Mark();
        m.PlayerNear("WP_BOSS_TRIGGER", 15);
        runs[skipped] = m.CallsSince(mark);
    }
    // Guards against two empty journals passing as equal.
    EXPECT_FALSE(runs[0].empty());
    // The whole journals are compared, so the names the host hands out must also match between the
    // two fresh missions.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(VanguardOp1CubeAttack, WithTheWizardGuideNeverMetTheCameraIsNotSentToANonUnit)
{
    // The guide's waypoint is never visited, so no guide unit exists.
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_BOSS_TRIGGER", 15);
    const Calls calls = m.CallsSince(mark);
    // Proves the cinematic got far enough that the camera move would have happened.
    ASSERT_NE(FindMatching(calls, "UnitKillCritical(BUGBEAR_UNIT)"), npos);
    // With no guide, the camera is not sent to a unit at all.
    EXPECT_EQ(CountMatching(calls, "GameCameraMoveToUnit(*"), 0u);
    // The cinematic still runs to its end.
    EXPECT_THAT(calls, ContainsInOrder({"UnitKillCritical(BUGBEAR_UNIT)", "UnitAttackPlayerUnit(UNIT_CUBE, 0, false)",
                                "UnitHideAll(false, 0, false)", "CinematicFadeInAfterCinematic(1, true)"}));
}

// ---- The ending -----------------------------------------------------------------------------

struct EndingRun {
    // Starts at the mark taken just before the giant's death is fired.
    Calls calls; // from the giant's death on
    // The run up to the giant, needed for its name and the wolves' names.
    GiantRun giant;
};

EndingRun PlayToTheEnd(Mission& m)
{
    EndingRun run;
    // Unskipped, so the giant that dies is the one first made.
    run.giant = PlayToFrostGiant(m);
    const std::size_t mark = m.Mark();
    // Firing the unit-killed event for the giant's id is what starts the ending.
    m.Fire(BSE_UNIT_KILLED, m.IdOf(run.giant.giant));
    run.calls = m.CallsSince(mark);
    return run;
}

TEST(VanguardOp1Ending, VictoryPlaysTheEndingBetweenTheFadeAndTheEnd)
{
    Mission m;
    // Layer 1 is what the ending reads back with GetVisibleTerrainLayer.
    m.b.Answer("GetVisibleTerrainLayer", Value::I(1));
    // 222.5 is the far clip plane in force on entry, the value the ending must put back.
    m.b.Answer("CameraGetFarClipPlane", Value::F(222.5f));
    const EndingRun r = PlayToTheEnd(m);
    const Calls& calls = r.calls;
    // A second unit of kind 174 for player 2, made with UnitCreate, plays the dead giant; it is
    // not the fighting giant.
    const std::string scenery = MadeIn(calls, "UnitCreate(174, 2, *");
    EXPECT_NE(scenery, r.giant.giant);
    EXPECT_THAT(calls, ContainsInOrder({
        "MissionObjectiveMarkAsComplete(0, false)",
        "CinematicFadeOutBeforeCinematic(1)",
        "CameraGetFarClipPlane()",
        "CameraSetFarClipPlane(75)",
        "EffectKillAllEffectsOfType(944)",
        "EffectKillAllEffectsOfType(957)",
        "BuildingDeleteAll(0)",
        "SetTerrainLayerToAboveGround()",
        "CinematicPrepareSound(*",
        "MusicPlayMusic(30, 1, 1, 1, false, 0)",
        "UnitDelete(" + r.giant.wolf1 + ")",
        "UnitDelete(" + r.giant.wolf2 + ")",
        "UnitDelete(" + r.giant.giant + ")",
        "KillAllUnitsForPlayer(1)",
        "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, DEAD_FROST_GIANT_SPAWN, 40, WP_BEHIND_BARRICADE_ETTIN)",
        "UnitCreate(174, 2, " + scenery + ", DEAD_FROST_GIANT_SPAWN, false, true)",
        "UnitSetGoldValue(" + scenery + ", 0)",
        "UnitFaceWaypoint(" + scenery + ", DEAD_FG_LOOK_AT, false, false)",
        "CameraMoveToCamWaypoint(\"Giant_Slowmo_Death\", 0, true, true)",
        "UnitKill(" + scenery + ")",
        "CinematicBegin(1, true)",
        "MusicStopMusic(2)",
        "FadeScreen(0xFF000000, 1)",
        "DeleteAllUnits()",
        "GetVisibleTerrainLayer()",
        "WeatherSetMaxHumidity(100, 1)",
        "WeatherSetHumidity(100, 1)",
        "SetSunLight(175, 100, 80, 1)",
        "SetAmbientLight(110, 90, 95, 1)",
        "SetFillLight(60, 60, 60, 1)",
        "MusicPlayMusic(7, 2, 0.75, 1, false, 63.5)",
        "MusicLockTheme()",
        "FadeScreen(0x00000000, 1)",
        "CameraFollowPath(\"CP_END_CINEMATIC\")",
        "CameraSetFarClipPlane(50)",
        "CameraSetFarClipPlane(100)",
        "CameraFollowPath(\"Ending_Entering_Cave\")",
        "FadeScreen(0xFF000000, 2)",
        "MusicUnlockTheme()",
        "CinematicEnd(1, true)",
        "CameraSetFarClipPlane(222.5)",
        "ZerthFallEnableZerthReplenish(false)",
        "EnableAIManager(false)",
        "CinematicFadeInAfterCinematicWithoutWait(0, true)",
        "EndGame(true, 7)",
    }));
    // The far clip plane in force on entry is the one left at the end.
    const std::size_t lastClip = FindLastMatching(calls, "CameraSetFarClipPlane(*");
    // Checked before indexing, since npos would be out of range.
    ASSERT_NE(lastClip, npos);
    // The ending sets the plane to 75, 50 and 100 on the way, but the last set must be the kept
    // 222.5.
    EXPECT_EQ(calls[lastClip], "CameraSetFarClipPlane(222.5)");
    // The ending never asks about skipping, so its calls do not depend on it.
    EXPECT_EQ(CountMatching(calls, "CinematicIsCinematicBeingSkipped()"), 0u);
    EXPECT_TRUE(m.b.Won());
    // The game is ended exactly once.
    EXPECT_EQ(m.b.EndGameCount(), 1);
    // Prints the anomalies so a failure shows what the host flagged.
    EXPECT_TRUE(m.b.Anomalies().empty()) << ::testing::PrintToString(m.b.Anomalies());
}

TEST(VanguardOp1Ending, TheCastIsDeletedAtTheCloseButTheRangerStays)
{
    Mission m;
    const EndingRun r = PlayToTheEnd(m);
    const Calls& calls = r.calls;
    // Each member of the cast is the first unit of its kind for player 0 made in the ending.
    const std::string lady = MadeIn(calls, "UnitCreate(182, 0, *");
    const std::string seer = MadeIn(calls, "UnitCreate(246, 0, *");
    const std::string warrior = MadeIn(calls, "UnitCreate(185, 0, *");
    const std::string knight = MadeIn(calls, "UnitCreate(247, 0, *");
    const std::string ranger = MadeIn(calls, "UnitCreate(146, 0, *");
    // The four are made at their spawn points, the ranger joins later, and after CinematicEnd the
    // four are deleted before EndGame.
    EXPECT_THAT(calls, ContainsInOrder({
                                   "UnitCreate(182, 0, " + lady + ", WP_END_CINE_MARRYN_SPAWN, false, true)",
                                   "UnitCreate(246, 0, " + seer + ", WP_END_CINE_SEER_TARGET_1, false, true)",
                                   "UnitCreate(185, 0, " + warrior + ", WP_END_CINE_KAEL_SPAWN, false, true)",
                                   "UnitCreate(247, 0, " + knight + ", WP_END_CINE_BASTION_SPAWN, false, true)",
                                   "DialoguePlayLine(19, 1004, true, 750, " + warrior + ", 76, 0, true, -1, true)",
                                   "DialoguePlayLine(14, 1002, false, 0, -1, -1, -1, true, -1, true)",
                                   "UnitCreate(146, 0, " + ranger + ", WP_END_CINE_RANGER_TARGET, false, true)",
                                   "DialoguePlayLine(23, 1000, true, 1250, " + ranger + ", 76, 0, true, -1, true)",
                                   "DialoguePlayLine(20, 1010, true, 500, -1, -1, -1, true, -1, true)",
                                   "CinematicEnd(1, true)",
                                   "UnitDelete(" + lady + ")",
                                   "UnitDelete(" + seer + ")",
                                   "UnitDelete(" + warrior + ")",
                                   "UnitDelete(" + knight + ")",
                                   "EndGame(true, 7)",
                               }));
    // The ranger is left in place, never deleted.
    EXPECT_EQ(CountMatching(calls, "UnitDelete(" + ranger + ")"), 0u);
}

TEST(VanguardOp1Ending, KeptLinesAreWaitedOutOnlyBeyondTheTimeAlreadySpent)
{
    // The four lines the ending starts without waiting: knight 1002 (3000 ms
    // spent), seer 1004 (2000), lady 1008 (2000), seer 1006 (4000).
    struct Case {
        // Lengths of knight 1002, seer 1004, lady 1008 and seer 1006 in seconds.
        float knight, seer1, lady, seer2;
        // Every WaitSystemTime from the giant's death on, as printed.
        std::vector<std::string> waits;
    };
    // First case: each line runs past its spent time, so its remainder is added (4.5 - 3 gives the
    // 1.5 after "2", "1"); second: exact lengths add nothing; third: shorter lines add nothing
    // either, and no wait is negative.
    const Case cases[] = {
        {4.5f, 3.0f, 2.5f, 5.0f, {"2", "1", "1.5", "2.2", "1", "1", "1", "0.5", "4", "1"}},
        {3.0f, 2.0f, 2.0f, 4.0f, {"2", "1", "2.2", "1", "1", "4"}},
        {0.5f, 0.0f, 1.0f, 0.25f, {"2", "1", "2.2", "1", "1", "4"}},
    };
    for (const Case& c : cases) {
        Mission m;
        m.b.SetLineLength(14, 1002, c.knight);
        m.b.SetLineLength(11, 1004, c.seer1);
        m.b.SetLineLength(20, 1008, c.lady);
        m.b.SetLineLength(11, 1006, c.seer2);
        const EndingRun r = PlayToTheEnd(m);
        // The fixed waits appear in every case; only the remainders vary.
        EXPECT_EQ(SystemWaits(r.calls), c.waits);
        // The wait lengths do not change the result: each case still ends in a win.
        EXPECT_TRUE(m.b.Won());
    }
}


} // namespace
