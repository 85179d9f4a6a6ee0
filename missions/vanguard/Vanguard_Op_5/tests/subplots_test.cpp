// Vanguard_Op_5's side plots through the replacement host: the torture
// chamber and the password gate, the two tribes, the alchemy lab, the gong
// and its warriors, the gate spirit, the shrine; the foes made in play by
// difficulty; and the sound levels a cinematic keeps across a load.
#include "Story.h"

#include <algorithm>
#include <functional>
#include <iterator>

using namespace v5;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// ---- Torture chamber and password gate ------------------------------------------

struct CameraCase {
    // Shown by PrintTo and used by the instantiation lambda as the test-name suffix, so failures
    // read ScriptCameraOn or ScriptCameraOff.
    const char* name;
    // The host's answer to CinematicIsScriptCameraEnabled, set before the chamber is reached; it
    // picks which of the two branches the test checks.
    bool scriptCamera;
};
// gtest finds this overload through argument-dependent lookup and prints only the case name when a
// parameter appears in a failure message.
void PrintTo(const CameraCase& c, std::ostream* os)
{
    *os << c.name;
}
// Empty fixture; each instance reads its CameraCase through GetParam.
class VanguardOp5TortureChamber : public ::testing::TestWithParam<CameraCase> {};

// In both branches the jailmaster is created and given override set 513, the set the Normal row of
// the difficulty table below also expects for it.
TEST_P(VanguardOp5TortureChamber, TheChamberSceneFollowsTheScriptCamera)
{
    // Read once; the same flag sets the host's answer and chooses which expectations apply.
    const bool camera = GetParam().scriptCamera;
    Mission m;
    m.Start();
    // The spirit is met first, as in the other chamber tests, before the chamber waypoint is
    // reached.
    MeetSpirit(m);
    // Set before the waypoint report, since the chamber picks its branch when it handles that
    // report; the camera-off branch later shows the answer being read again on a later report.
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(camera));
    // Mark records the current end of the call log so Made searches only later calls; an earlier
    // creation matching the same pattern would otherwise be found.
    const std::size_t from = m.Mark();
    const Calls chamber = m.Near("WP_TORTURE_CHAMBER", 5);
    // Made returns the handle filled in for the '*' of the matching creation call: type 118, state
    // 6, at WP_JAILMASTER with anim state 71.
    const std::string jailmaster = m.Made("UnitCreateWithStateAnimState(118, 6, *, WP_JAILMASTER, 71, false, true)", from);
    // ASSERT, not EXPECT: every pattern below is built from this string, and an empty one would
    // let them match other units' calls.
    ASSERT_FALSE(jailmaster.empty());
    EXPECT_THAT(chamber, HasLine("UnitSetOverrideParameters(" + jailmaster + ", 513)"));
    if (camera) {
        // With the camera on, the scene plays at once: camera move, an object, two dialogue tags,
        // the stream start, and only then the kill watch on the jailmaster.
        EXPECT_THAT(chamber, ContainsInOrder({"CameraMoveToCamWaypoint(\"CWP_TORTURE_CHAMBER_CIN_SHOT_1\", 2, true, true)",
                                              "ObjectCreateObjectAtPositionWithVariant(1015, 0, *, -90, 3)",
                                              "RegisterDialogueLine(40)", "RegisterDialogueLine(22)",
                                              "DialogueStartDialogueStream(*)", "RegisterUnitKilled(" + jailmaster + ")"}));
        // When the scene plays directly, the unit is never watched for coming into view.
        EXPECT_THAT(chamber, NoLine("RegisterUnitInViewOfCamera(*"));
    } else {
        // Camera off: no dialogue and no kill watch yet.
        EXPECT_THAT(chamber, NoLine("DialogueStartDialogueStream(*"));
        EXPECT_THAT(chamber, NoLine("RegisterUnitKilled(*"));
        // Instead the jailmaster is watched until it is in view of camera 0, with a game message
        // whose camera ends on the unit.
        EXPECT_THAT(chamber, ContainsInOrder({"RegisterUnitInViewOfCamera(" + jailmaster + ", 0)",
                                              "AddGameMessageText(6, -1)",
                                              "GameMessageSetCameraEndUnitPosition(" + jailmaster + ")"}));
        // Seen later with the camera on: the scene plays, no second jailmaster.
        m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(true));
        // The report names the jailmaster by its ID, as the in-view watch registered above would;
        // the camera answer was switched on just before so the delayed scene is taken.
        const Calls seen = m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.IdOf(jailmaster));
        // The delayed scene reuses the existing jailmaster: no unit of type 118 is created again.
        EXPECT_THAT(seen, NoLine("UnitCreateWithStateAnimState(118, *"));
        // The kill watch is registered only now, with the scene.
        EXPECT_THAT(seen, HasLine("RegisterUnitKilled(" + jailmaster + ")"));
    }
}

// Two instances; the lambda names each after CameraCase::name, e.g.
// Camera/VanguardOp5TortureChamber.TheChamberSceneFollowsTheScriptCamera/ScriptCameraOff.
INSTANTIATE_TEST_SUITE_P(Camera, VanguardOp5TortureChamber,
                         ::testing::Values(CameraCase{"ScriptCameraOn", true}, CameraCase{"ScriptCameraOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks the password plot end to end: the spirit before and after the jailmaster's death, the
// gate's hint and repeating watch, and the gate opening once the password is told.
TEST(VanguardOp5TortureChamberStory, JailmastersDeathLetsTheSpiritTellThePassword)
{
    Mission m;
    m.Start();
    // MeetSpirit returns the spirit's name, used in every pattern below.
    const std::string spirit = MeetSpirit(m);
    // Before the jailmaster dies the spirit repeats line 10420 and stays talkable.
    const Calls early = m.Talk(spirit);
    // Before the death the spirit faces the player, speaks, takes dialogue state 2 and has its
    // talk watch registered again, so it can be talked to repeatedly.
    EXPECT_THAT(early, ContainsInOrder({"UnitFaceNearestPlayerUnit(" + spirit + ", 0, true, false)",
                                        "DialogueCreateMonologueStream(true, *, true, true, false)",
                                        "DialogueStartDialogueStream(*)", "UnitSetNPCDialogueState(" + spirit + ", 2)",
                                        "RegisterDialogueWithNPC(" + spirit + ")"}));
    // The gate: a hint once, then a watch every 10 s.
    EXPECT_THAT(m.Near("WP_PASSWORD_GATE", 7), ContainsInOrder({"AddHint(24)", "RegisterCountdownGameTimer(7, 10, -1)"}));
    // Timer 7's handler registers a near-waypoint watch at radius 3, tighter than the first
    // visit's radius 7.
    EXPECT_THAT(m.TimerCalls(7), HasLine("RegisterPlayerNearWaypoint(0, WP_PASSWORD_GATE, 3)"));
    // A second visit at radius 3 gives no hint: the hint is given once only.
    EXPECT_THAT(m.Near("WP_PASSWORD_GATE", 3), NoLine("AddHint(*"));

    // Camera on, so the chamber scene plays at once and the jailmaster gets its kill watch.
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(true));
    const std::size_t from = m.Mark();
    m.Near("WP_TORTURE_CHAMBER", 5);
    // The pattern fixes only type 118, so it matches the creation whichever branch ran.
    const std::string jailmaster = m.Made("UnitCreateWithStateAnimState(118, *", from);
    // KillCalls reports the unit's death and returns the calls its handler made.
    const Calls death = m.KillCalls(jailmaster);
    // Counts check that all three sounds stop (second argument 2) and all four torches animate;
    // ContainsInOrder alone would pass with fewer.
    EXPECT_EQ(CountMatching(death, "SoundStopSound(*, 2)"), 3u);
    EXPECT_EQ(CountMatching(death, "ObjectPlayAnimation(OBJECT_TORCH_*, 30, -1, false)"), 4u);
    // The chamber is revealed before the spirit's dialogue state moves from 2 to 3.
    EXPECT_THAT(death, ContainsInOrder({"ObjectDeleteObject(*)", "PlayerRevealLOSAtWaypoint(0, WP_TORTURE_CHAMBER, 20, false)",
                                        "UnitSetNPCDialogueState(" + spirit + ", 3)"}));
    // Marked before talking, so AwaitTag below finds the tag-6 report raised by this talk and not
    // an earlier one.
    const std::size_t talk = m.Mark();
    // After the death the monologue's fourth argument is false, where it was true before, and tag
    // 6 is armed for the password line.
    EXPECT_THAT(m.Talk(spirit), ContainsInOrder({"DialogueCreateMonologueStream(true, *, true, false, false)",
                                                 "DialogueStartDialogueStream(*)", "RegisterDialogueLine(6)"}));
    // AwaitTag returns the log position of the tag-6 report; CallsOf gives the calls made while
    // handling it.
    const Calls told = m.CallsOf(m.AwaitTag(6, talk));
    // The spirit plays animation 72 with a completion watch for any animation (-1), and objective
    // 208 completes.
    EXPECT_THAT(told, ContainsInOrder({"UnitPlayAnimationOnce(" + spirit + ", 72, -1)",
                                       "RegisterAnimationComplete(" + spirit + ", -1)",
                                       "MissionObjectiveMarkAsComplete(208, true)"}));
    // Armed for any animation (-1).
    EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.IdOf(spirit), kNone), HasLine("UnitDelete(" + spirit + ")"));
    // Timer 7 runs again now that the password is known, arming the radius-3 watch for the visit
    // below.
    m.RunTimer(7);
    // The visit opens the gate: roadblock 1 becomes passable and the gate object animates.
    EXPECT_THAT(m.Near("WP_PASSWORD_GATE", 3),
                ContainsInOrder({"SetRoadblockPassability(1, true)", "ObjectPlayAnimation(OBJECT_PASSWORD_GATE, 0, -1, false)"}));
    // Once the gate is open timer 7 is not re-armed, so the watch stops repeating every 10 s.
    EXPECT_FALSE(m.TimerArmed(7));
}

// ---- The two tribes ------------------------------------------------------------------

TEST(VanguardOp5Tribes, GreenQuestFirstFailsTheTakenRedQuestAndTurnsTheRedTribe)
{
    Mission m;
    m.Start();
    // The red speaker's first contact gives its quest (tag 16).
    std::size_t from = m.Mark();
    // First contact with the red tribe at radius 10; tag 16 is its quest line, after which the
    // save block's RedQuestTaken byte is 1.
    m.Near("WP_REDBLOODS", 10);
    m.AwaitTag(16, from);
    EXPECT_EQ(m.Saved("RedQuestTaken"), 1u);
    // Green: first contact (tag 10), the lair boss dies, item 16 is gained.
    from = m.Mark();
    // First contact with the green tribe; tag 10 gives its quest.
    m.Near("WP_GREENBLOODS", 10);
    m.AwaitTag(10, from);
    from = m.Mark();
    // The lair boss, type 77, is made at the trigger; its handle is taken only from calls after
    // the mark and it is killed at once.
    m.Near("WP_BEHOLDER_TRIGGER", 5);
    m.KillCalls(m.Made("UnitCreateWithStateAnimState(77, *", from));
    // Player 0 gains item 16, the green quest's item; kNone fills the report's last argument.
    m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 16, kNone);
    from = m.Mark();
    // Talk fires a dialogue report with the speaker's ID: the talk watch is re-registered before
    // the speaker turns and tag 12 is armed.
    const Calls talk = m.Talk("UNIT_GREENBLOODS_SPEAKER");
    EXPECT_THAT(talk, ContainsInOrder({"RegisterDialogueWithNPC(UNIT_GREENBLOODS_SPEAKER)",
                                       "UnitFaceNearestPlayerUnit(UNIT_GREENBLOODS_SPEAKER, 0, true, false)",
                                       "RegisterDialogueLine(12)", "DialogueStartDialogueStream(*)"}));
    // Tag 12's calls: item 16 is taken, 500 secondary resource given, objective 57 completed and
    // 58 failed, and a new watch set at the red tribe's waypoint so its speaker can answer the
    // broken promise.
    const Calls done = m.CallsOf(m.AwaitTag(12, from));
    EXPECT_THAT(done, ContainsInOrder({"PlayerRemoveMissionItem(0, 16)", "ResourceAddSecondaryResource(0, 500)",
                                       "MissionObjectiveMarkAsComplete(57, true)", "MissionObjectiveMarkAsFailed(58, true)",
                                       "RegisterPlayerNearWaypoint(0, WP_REDBLOODS, 10)"}));
    // The quest done with the tribe alive, the item talk held and the lair
    // talk never: each flag in its own byte.
    EXPECT_EQ(m.Saved("GreenQuestDone"), 1u);
    // Completing the quest does not mark the green tribe dead.
    EXPECT_EQ(m.Saved("GreenTribeDead"), 0u);
    EXPECT_EQ(m.Saved("GreenItemTalkDone"), 1u);
    EXPECT_EQ(m.Saved("GreenLairTalkDone"), 0u);
    // The red speaker's final line turns its tribe hostile, once.
    from = m.Mark();
    // Returning to the red tribe after the green quest leads to tag 18 rather than tag 16.
    m.Near("WP_REDBLOODS", 10);
    const Calls hostile = m.CallsOf(m.AwaitTag(18, from));
    // Tag 18 turns off alliance and neutrality both ways between player 0 and player 5, then takes
    // invincibility from the speaker and the warriors.
    EXPECT_THAT(hostile, ContainsInOrder({"SetAllianceOff(0, 5)", "SetAllianceOff(5, 0)", "SetPlayerNeutralOff(0, 5)",
                                          "SetPlayerNeutralOff(5, 0)", "UnitSetInvincible(UNIT_REDBLOODS_SPEAKER, false)",
                                          "UnitSetInvincible(UNIT_REDBLOOD_8, false)"}));
    // The hostile speaker no longer answers talk: the report gives no calls.
    EXPECT_TRUE(m.Talk("UNIT_REDBLOODS_SPEAKER").empty());
    // Nine kills of the tribe mark it dead.
    Calls kill;
    // Eight warriors die; RedTribeDead stays 0, so these eight alone never mark the tribe dead.
    for (int i = 1; i <= 8; ++i)
        m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_REDBLOOD_" + std::to_string(i)));
    EXPECT_EQ(m.Saved("RedTribeDead"), 0u);
    // The ninth death, the speaker's, sets the green speaker's state to 3 and marks the red tribe
    // dead.
    EXPECT_THAT(m.KillCalls("UNIT_REDBLOODS_SPEAKER"), HasLine("UnitSetNPCDialogueState(UNIT_GREENBLOODS_SPEAKER, 3)"));
    EXPECT_EQ(m.Saved("RedTribeDead"), 1u);
}

// The mirror path: with the dark grid already destroyed, the red speaker hands in its quest on
// first contact.
TEST(VanguardOp5Tribes, RedQuestFirstAlwaysFailsTheGreenQuestAndTurnsTheGreenTribe)
{
    Mission m;
    m.Start();
    // TOWN_GRID_DUSKBORN is the grid whose destruction sets DarkGridDestroyed, as the check below
    // shows.
    m.FireAndCalls(BSE_TOWN_GRID_DESTROYED, m.Id("TOWN_GRID_DUSKBORN"));
    EXPECT_EQ(m.Saved("DarkGridDestroyed"), 1u);
    std::size_t from = m.Mark();
    m.Near("WP_REDBLOODS", 10);
    // With the grid down, first contact reaches tag 17, the hand-in line.
    const Calls done = m.CallsOf(m.AwaitTag(17, from));
    // Rewards are 300 secondary resource and 1500 experience; 58 completes and 57 fails, the
    // reverse of the green path, and the green tribe's waypoint is watched.
    EXPECT_THAT(done, ContainsInOrder({"ResourceAddSecondaryResource(0, 300)",
                                       "PlayerGiveGlobalExperience(0, 1500, false, -1, true)",
                                       "MissionObjectiveMarkAsComplete(58, true)", "MissionObjectiveMarkAsFailed(57, true)",
                                       "RegisterPlayerNearWaypoint(0, WP_GREENBLOODS, 10)"}));
    from = m.Mark();
    // At the next green contact the speaker gives a monologue with tag 13 in place of its quest.
    const Calls near = m.Near("WP_GREENBLOODS", 10);
    EXPECT_THAT(near, ContainsInOrder({"DialogueCreateMonologueStream(true, *, true, false, false)", "RegisterDialogueLine(13)"}));
    const Calls hostile = m.CallsOf(m.AwaitTag(13, from));
    // Tag 13 turns the green tribe (player 4) hostile, makes 58 the active objective, then
    // deactivates and removes 57.
    EXPECT_THAT(hostile, ContainsInOrder({"SetAllianceOff(0, 4)", "UnitSetInvincible(UNIT_GREENBLOOD_8, false)",
                                          "MissionObjectiveSetActive(58, true)", "MissionObjectiveSetActive(57, false)",
                                          "MissionObjectiveRemove(57)"}));
}

// The green tribe counts its dead like the red one: the ninth death marks
// it dead and silences the red speaker, not the eighth.
TEST(VanguardOp5Tribes, TheNinthGreenDeathMarksTheTribeDead)
{
    Mission m;
    m.Start();
    Calls kill;
    // Only the last kill's calls are kept, so the NoLine check below is on the eighth death.
    for (int i = 1; i <= 8; ++i)
        kill = m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_GREENBLOOD_" + std::to_string(i)));
    // The eighth death changes no speaker's dialogue state.
    EXPECT_THAT(kill, NoLine("UnitSetNPCDialogueState(*"));
    EXPECT_EQ(m.Saved("GreenKills"), 8u);
    EXPECT_EQ(m.Saved("GreenTribeDead"), 0u);
    // The speaker's death is the ninth: its handler makes exactly one call, setting the red
    // speaker's state to -1, and the tribe is marked dead.
    EXPECT_EQ(m.KillCalls("UNIT_GREENBLOODS_SPEAKER"), (Calls{"UnitSetNPCDialogueState(UNIT_REDBLOODS_SPEAKER, -1)"}));
    EXPECT_EQ(m.Saved("GreenTribeDead"), 1u);
}

// Either tribe is dead at its ninth death, not its eighth: the speaker of
// the other tribe is told so.
struct TribeDeathsCase {
    // Test-name suffix, shown by PrintTo.
    const char* name;
    const char* warrior;  // prefix of the eight warriors' names
    const char* speaker;
    // The save-block field counting this tribe's kills.
    const char* kills;
    // The save-block flag the ninth death sets.
    const char* dead;
    const char* told;     // the other speaker's new state
};
// Prints only the case name in gtest messages.
void PrintTo(const TribeDeathsCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5TribeDeaths : public ::testing::TestWithParam<TribeDeathsCase> {};

// Generalises the two tribe tests: each warrior's kill is checked on its own, with the index
// streamed into any failure message.
TEST_P(VanguardOp5TribeDeaths, TheNinthDeathNotTheEighth)
{
    const TribeDeathsCase& c = GetParam();
    Mission m;
    m.Start();
    for (int i = 1; i <= 8; ++i)
        EXPECT_THAT(m.KillCalls(c.warrior + std::to_string(i)), NoLine("UnitSetNPCDialogueState(*")) << i;
    // Eight warriors counted, tribe not yet dead.
    EXPECT_EQ(m.Saved(c.kills), 8u);
    EXPECT_EQ(m.Saved(c.dead), 0u);
    // The speaker's death must make exactly the one call in told, nothing more.
    EXPECT_EQ(m.KillCalls(c.speaker), (Calls{c.told}));
    EXPECT_EQ(m.Saved(c.dead), 1u);
}

// Green's death sets the red speaker to -1; Red's sets the green speaker to 3.
INSTANTIATE_TEST_SUITE_P(
    Tribes, VanguardOp5TribeDeaths,
    ::testing::Values(TribeDeathsCase{"Green", "UNIT_GREENBLOOD_", "UNIT_GREENBLOODS_SPEAKER", "GreenKills",
                                      "GreenTribeDead", "UnitSetNPCDialogueState(UNIT_REDBLOODS_SPEAKER, -1)"},
                      TribeDeathsCase{"Red", "UNIT_REDBLOOD_", "UNIT_REDBLOODS_SPEAKER", "RedKills", "RedTribeDead",
                                      "UnitSetNPCDialogueState(UNIT_GREENBLOODS_SPEAKER, 3)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The red speaker's grid talk, given once the dark grid has fallen, is kept
// in its own byte, beside two spare ones that play never sets.
TEST(VanguardOp5Tribes, TheRedGridTalkIsSavedInItsOwnByte)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    // First contact with the red tribe, whose tag 16 gives the quest before the grid falls.
    m.PlayerNear("WP_REDBLOODS", 10);
    m.AwaitTag(16, from);
    // The dark grid falls only after the quest is taken.
    m.FireAndCalls(BSE_TOWN_GRID_DESTROYED, m.Id("TOWN_GRID_DUSKBORN"));
    // A dialogue report naming the red speaker; tag 17 being armed shows the grid talk was given.
    const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Id("UNIT_REDBLOODS_SPEAKER"));
    // ASSERT, since the flag check below means nothing if the grid talk did not play.
    ASSERT_THAT(talk, HasLine("RegisterDialogueLine(17)"));
    // Reads the three named fields of the save block and expects only RedGridTalkDone among them
    // set, the two spare flags left clear.
    vtest::ExpectOnlyFlagsSet(m.SaveBlock(), v5test::Get, {"SpareFlagD", "SpareFlagE", "RedGridTalkDone"},
                              {"RedGridTalkDone"});
}

// ---- Alchemy lab --------------------------------------------------------------------

struct BatchCase {
    const char* name;
    // The levers pulled in order with context action 43; the last one is the batch's third letter.
    std::vector<const char*> levers;
    // The recipe's own calls, expected in this order in the third pull's calls.
    std::vector<std::string> expected;
};
void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5LabBatch : public ::testing::TestWithParam<BatchCase> {};

// Each recipe runs on a fresh mission, so it is the first batch and LabBatches ends at 1.
TEST_P(VanguardOp5LabBatch, ThirdLetterJudgesTheBatch)
{
    Mission m;
    m.Start();
    Calls last;
    // Only the last pull's calls are kept for the checks.
    for (const char* lever : GetParam().levers)
        last = m.Action(lever, 43);
    // The third lever is re-armed and plays its pull before the batch is judged.
    const std::string third = GetParam().levers.back();
    // The third lever is reset, re-registered for action 43 and animated, and the lab's pull sound
    // 2527 plays.
    EXPECT_THAT(last, ContainsInOrder({"ObjectResetContextActionState(" + third + ", false)",
                                       "RegisterObjectContextAction(" + third + ", 43)",
                                       "ObjectPlayAnimation(" + third + ", 0, -1, false)",
                                       "SoundPlaySoundAtWaypoint(2527, WP_ALCHEMY_LAB, -1, 0, -1, false)"}));
    // Then the recipe's own result.
    EXPECT_THAT(last, ContainsInOrder(GetParam().expected));
    // One batch is judged after three letters.
    EXPECT_EQ(m.Saved("LabBatches"), 1u);
}

// Three recipes make objects 938, 888 and 889 with messages 20, 25 and 24 and lab animation
// variants 0, 1 and 2; the fourth spoils with message 28 and sound 2539 and makes nothing.
INSTANTIATE_TEST_SUITE_P(
    Recipes, VanguardOp5LabBatch,
    ::testing::Values(
        BatchCase{"BloodAshrootBlackseed",
                  {"OBJECT_LEVER_BLOOD", "OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED"},
                  {"ObjectCreateObject(938, 0, *, WP_ALCHEMY_LAB, 0)", "AddGameMessage(20, -1)",
                   "ObjectPlayAnimation(OBJECT_ALCHEMY_LAB, 0, 0, false)"}},
        BatchCase{"BloodBloodBlackseed",
                  {"OBJECT_LEVER_BLOOD", "OBJECT_LEVER_BLOOD", "OBJECT_LEVER_BLACKSEED"},
                  {"ObjectCreateObject(888, 0, *, WP_ALCHEMY_LAB, 0)", "AddGameMessage(25, -1)",
                   "ObjectPlayAnimation(OBJECT_ALCHEMY_LAB, 0, 1, false)"}},
        BatchCase{"BlackseedBlackseedAshroot",
                  {"OBJECT_LEVER_BLACKSEED", "OBJECT_LEVER_BLACKSEED", "OBJECT_LEVER_ASHROOT"},
                  {"ObjectCreateObject(889, 0, *, WP_ALCHEMY_LAB, 0)", "AddGameMessage(24, -1)",
                   "ObjectPlayAnimation(OBJECT_ALCHEMY_LAB, 0, 2, false)"}},
        BatchCase{"AshrootBlackseedBlood",
                  {"OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED", "OBJECT_LEVER_BLOOD"},
                  {"AddGameMessage(28, -1)", "SoundPlaySoundAtWaypoint(2539, WP_ALCHEMY_LAB, -1, 0, -1, false)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp5Lab, FifthBatchClosesTheLabAndFourPotionsEarnTheBonus)
{
    Mission m;
    m.Start();
    // Four batches of the first recipe, each a potion, so PotionsBrewed reaches 4.
    for (int batch = 0; batch < 4; ++batch)
        for (const char* lever : {"OBJECT_LEVER_BLOOD", "OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED"})
            m.Action(lever, 43);
    EXPECT_EQ(m.Saved("PotionsBrewed"), 4u);
    // A fifth batch of the same potion recipe, which this time makes no object.
    m.Action("OBJECT_LEVER_BLOOD", 43);
    m.Action("OBJECT_LEVER_ASHROOT", 43);
    const Calls fifth = m.Action("OBJECT_LEVER_BLACKSEED", 43);
    EXPECT_THAT(fifth, NoLine("ObjectCreateObject(*"));
    // With four potions the bonus objective 173 is enabled and completed for player 0 before
    // message 29, the lab's animation 24 and hint 142; levers are made untargetable.
    EXPECT_THAT(fifth, ContainsInOrder({"GetPlayer(0)", "MissionObjectiveEnable(173, 0, -1, false, false)",
                                        "MissionObjectiveMarkAsComplete(173, false)", "AddGameMessage(29, -1)",
                                        "ObjectPlayAnimation(OBJECT_ALCHEMY_LAB, 24, -1, false)", "AddHint(142)",
                                        "ObjectSetContextTargetable(OBJECT_LEVER_ASHROOT, false)"}));
    // A lever afterwards only answers.
    const Calls after = m.Action("OBJECT_LEVER_BLOOD", 43);
    // The closed lab still answers a lever: sounds 2527 and 2538, message 27, the action re-armed
    // and lever animation 19.
    EXPECT_THAT(after, ContainsInOrder({"SoundPlaySoundAtWaypoint(2527, *", "SoundPlaySoundAtWaypoint(2538, *",
                                        "AddGameMessage(27, -1)", "RegisterObjectContextAction(OBJECT_LEVER_BLOOD, 43)",
                                        "ObjectPlayAnimation(OBJECT_LEVER_BLOOD, 19, -1, false)"}));
    // 15 letters: five batches of three; the pull after closing is not counted, or the count would
    // be 16.
    EXPECT_EQ(m.Saved("LabLetterCount"), 15u);
}

// Three potions and a spoilt batch: the fifth batch closes the lab without
// the bonus.
TEST(VanguardOp5Lab, ThreePotionsEarnNoBonus)
{
    Mission m;
    m.Start();
    for (int batch = 0; batch < 3; ++batch)
        for (const char* lever : {"OBJECT_LEVER_BLOOD", "OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED"})
            m.Action(lever, 43);
    // A fourth batch in the spoilt order from the recipe table, so only three potions are brewed.
    for (const char* lever : {"OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED", "OBJECT_LEVER_BLOOD"})
        m.Action(lever, 43);
    EXPECT_EQ(m.Saved("PotionsBrewed"), 3u);
    // The fifth batch, a potion recipe, closes the lab.
    m.Action("OBJECT_LEVER_BLOOD", 43);
    m.Action("OBJECT_LEVER_ASHROOT", 43);
    const Calls fifth = m.Action("OBJECT_LEVER_BLACKSEED", 43);
    // No call touches objective 173: fewer than four potions earn no bonus.
    EXPECT_THAT(fifth, NoLine("MissionObjective*(173, *"));
    // The lab still closes with message 29, animation 24 and hint 142.
    EXPECT_THAT(fifth, ContainsInOrder({"AddGameMessage(29, -1)", "ObjectPlayAnimation(OBJECT_ALCHEMY_LAB, 24, -1, false)",
                                        "AddHint(142)"}));
}

// A version-1 block has no batch count: the fifth batch then ends on the
// fifteenth letter through the last-batch branch, with each recipe's own
// last message (none matching: message 29).
struct LastBatchCase {
    const char* name;
    // First lever of the fifth batch, pulled before the save.
    const char* first;
    const char* second;
    // The lever pulled after the version-1 load; it completes the fifth batch.
    const char* third;
    std::vector<std::string> expected; // after the letter's own calls
};
void PrintTo(const LastBatchCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5LabLastBatch : public ::testing::TestWithParam<LastBatchCase> {};

// Four batches are brewed and two letters of the fifth pulled, then the block is cut to version-1
// length and loaded, so the third letter is judged without a batch count.
TEST_P(VanguardOp5LabLastBatch, LastBatchBranchAfterAVersionOneLoad)
{
    const LastBatchCase& c = GetParam();
    Mission m;
    m.Start();
    for (int batch = 0; batch < 4; ++batch)
        for (const char* lever : {"OBJECT_LEVER_BLOOD", "OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED"})
            m.Action(lever, 43);
    m.Action(c.first, 43);
    m.Action(c.second, 43);
    // A copy of the current save block, altered below.
    Bytes block = m.SaveBlock();
    // The same state as a version-1 block: cut after CinematicSounds.
    const std::size_t v1end = v5test::OffsetOf("LabBatches") + 6; // two letters and the terminator
    // resize drops every byte past the cut.
    block.resize(v1end);
    // Byte 0 is set to 1 so the load treats the short block as version 1.
    block[0] = 1;
    // ASSERT, since a rejected block would leave the later checks running on the unloaded state.
    ASSERT_TRUE(m.LoadBlock(block));
    const Calls last = m.Action(c.third, 43);
    // Expected order: the pull sound, the recipe's last-batch calls, then sounds 2539 and 2538 and
    // the lab's animation 24.
    std::vector<std::string> expected = {"SoundPlaySoundAtWaypoint(2527, WP_ALCHEMY_LAB, -1, 0, -1, false)"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    for (const char* tail : {"SoundPlaySoundAtWaypoint(2539, WP_ALCHEMY_LAB, -1, 0, -1, false)",
                             "SoundPlaySoundAtWaypoint(2538, WP_ALCHEMY_LAB, -1, 0, -1, false)",
                             "ObjectPlayAnimation(OBJECT_ALCHEMY_LAB, 24, -1, false)"})
        expected.push_back(tail);
    EXPECT_THAT(last, ContainsInOrder(expected));
    // Exactly one message: the recipe's last-batch message takes the place of its usual one.
    EXPECT_EQ(CountMatching(last, "AddGameMessage(*"), 1u);
    // An object is made only where the recipe makes one; the spoilt row expects none, counted from
    // its own list.
    EXPECT_EQ(CountMatching(last, "ObjectCreateObject(*"), CountMatching(c.expected, "ObjectCreateObject(*"));
    // The last-batch branch marks the lab finished.
    EXPECT_EQ(m.Saved("LabFinished"), 1u);
}

// Last-batch messages are 21, 26, 22 and 29, against 20, 25, 24 and 28 for the same recipes in an
// ordinary batch.
INSTANTIATE_TEST_SUITE_P(
    Recipes, VanguardOp5LabLastBatch,
    ::testing::Values(
        LastBatchCase{"BloodAshrootBlackseed", "OBJECT_LEVER_BLOOD", "OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED",
                      {"ObjectCreateObject(938, 0, *, WP_ALCHEMY_LAB, 0)", "AddGameMessage(21, -1)"}},
        LastBatchCase{"BloodBloodBlackseed", "OBJECT_LEVER_BLOOD", "OBJECT_LEVER_BLOOD", "OBJECT_LEVER_BLACKSEED",
                      {"ObjectCreateObject(888, 0, *, WP_ALCHEMY_LAB, 0)", "AddGameMessage(26, -1)"}},
        LastBatchCase{"BlackseedBlackseedAshroot", "OBJECT_LEVER_BLACKSEED", "OBJECT_LEVER_BLACKSEED",
                      "OBJECT_LEVER_ASHROOT",
                      {"ObjectCreateObject(889, 0, *, WP_ALCHEMY_LAB, 0)", "AddGameMessage(22, -1)"}},
        LastBatchCase{"AshrootBlackseedBlood", "OBJECT_LEVER_ASHROOT", "OBJECT_LEVER_BLACKSEED", "OBJECT_LEVER_BLOOD",
                      {"AddGameMessage(29, -1)", "SoundPlaySoundAtWaypoint(2539, WP_ALCHEMY_LAB, -1, 0, -1, false)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp5Lab, LoreObjects)
{
    Mission m;
    m.Start();
    // The lab's lore item unlocks entries 7, 8, 10 and 9 in exactly this order, only 7 with true.
    EXPECT_EQ(m.Action("OBJECT_LAB_LORE_ITEM", 46),
              (Calls{"AddLoreEntry(7, true)", "AddLoreEntry(8, false)", "AddLoreEntry(10, false)", "AddLoreEntry(9, false)"}));
    // Marked so AwaitTag below finds the tag raised by this action.
    const std::size_t from = m.Mark();
    // Line 10405 of actor 152, spoken by the unit found near the first spawn.
    EXPECT_THAT(m.Action("OBJECT_WAKE_DEAD_LORE", 46),
                ::testing::ElementsAreArray(vtest::LinesLike(
                    {"UnitGetFirstUnitNearWaypoint(WP_LESSER_WARRIOR_SPAWN_1, 0, 200, *, false, -1)",
                     "DialogueCreateMonologueStream(true, *, true, true, false)", "RegisterDialogueLine(33)",
                     "DialogueAddNodeToDialogueStream(*, {10405, *, 152, -1, -1, 33, [-1, -1, -1, -1, -1, -1, -1, 871]})",
                     "DialogueStartDialogueStream(*)"})));
    // When tag 33 arrives the lore object is reset and re-armed for action 46, so it can be used
    // again.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(33, from)),
                ContainsInOrder({"ObjectResetContextActionState(OBJECT_WAKE_DEAD_LORE, false)",
                                 "RegisterObjectContextAction(OBJECT_WAKE_DEAD_LORE, 46)"}));
}

// ---- Gong and warriors ------------------------------------------------------------------

TEST(VanguardOp5Gong, StruckOnceWakesFiveWarriorsWhoseDeathsCompleteObjective207)
{
    Mission m;
    m.Start();
    // The host answers nearest-unit queries with the first player unit; the leader's guard
    // position below is read from that unit.
    vhost::SetNearestUnit(m.b, m.IdOf(kFirstPlayerUnit));
    // The gong is struck with context action 47.
    const Calls gong = m.Action("OBJECT_GONG", 47);
    // The gong is made untargetable so it sounds once; roadblocks 4 and 3 open, both grave gates
    // animate, timer 32 is armed for 1.5 s and objective 207 enabled.
    EXPECT_THAT(gong, ContainsInOrder({"ObjectResetContextActionState(OBJECT_GONG, false)",
                                       "ObjectSetContextTargetable(OBJECT_GONG, false)",
                                       "SoundPlaySound(1082, -1, 0, -1, false)", "SetRoadblockPassability(4, true)",
                                       "SetRoadblockPassability(3, true)",
                                       "ObjectPlayAnimation(OBJECT_GRAVE_GATE_1, 0, -1, false)",
                                       "ObjectPlayAnimation(OBJECT_GRAVE_GATE_2, 0, -1, false)",
                                       "RegisterCountdownGameTimer(32, 1.5, -1)",
                                       "MissionObjectiveEnable(207, -1, -1, true, false)"}));
    // Marked before timer 32 so later searches skip the gong's own calls.
    const std::size_t from = m.Mark();
    // Timer 32 animates the gong, makes the leader (type 61) at WP_ELDAVRIN_WARRIOR, arms tag 26
    // and timer 38 for 1.3 s.
    EXPECT_THAT(m.TimerCalls(32), ContainsInOrder({"ObjectPlayAnimation(OBJECT_GONG, 30, -1, false)",
                                                   "UnitCreateWithStateAnimState(61, 6, *, WP_ELDAVRIN_WARRIOR, 71, false, true)",
                                                   "RegisterDialogueLine(26)", "RegisterCountdownGameTimer(38, 1.3, -1)"}));
    // The leader's handle, used in the turn and kill checks.
    const std::string leader = m.Made("UnitCreateWithStateAnimState(61, *", from);
    // Tag 26 comes with the scene's only node; timer 34 two seconds later.
    const Calls tag = m.CallsOf(m.AwaitTag(26, from));
    // Tag 26 arms timer 34 for 2 s, stops two sounds with 20, reveals the warrior's area at radius
    // 10 and ends the soft cinematic.
    EXPECT_THAT(tag, ContainsInOrder({"RegisterCountdownGameTimer(34, 2, -1)", "SoundStopSound(*, 20)",
                                      "SoundStopSound(*, 20)", "PlayerRevealLOSAtWaypoint(0, WP_ELDAVRIN_WARRIOR, 10, false)",
                                      "CinematicEndSoftCinematicMode()"}));
    // Each of the four timers makes one lesser warrior at its own spawn
    // point, with its own sound volume; in timer order.
    struct Spawn {
        // The timer whose handler makes this lesser warrior.
        std::uint32_t timer;
        std::string waypoint;
        // The expected volume as text, matched exactly against the logged call.
        const char* volume;
    };
    // Lesser warriors' handles in timer order: spawns 1, 3, 2, 4.
    std::vector<std::string> lesser;
    // Timers are run in the order listed, which is not the waypoints' numeric order.
    for (const Spawn& sp : {Spawn{38, "WP_LESSER_WARRIOR_SPAWN_1", "0.5"}, Spawn{36, "WP_LESSER_WARRIOR_SPAWN_3", "0.5"},
                            Spawn{35, "WP_LESSER_WARRIOR_SPAWN_2", "0.6"}, Spawn{37, "WP_LESSER_WARRIOR_SPAWN_4", "0.6"}}) {
        // RunTimer returns the log position of the timer's report.
        const std::size_t at = m.RunTimer(sp.timer);
        // Exactly these four calls per timer: the unit made, override set 188, its sound at its
        // own volume, its kill watch.
        EXPECT_THAT(m.CallsOf(at), ::testing::ElementsAreArray(vtest::LinesLike(
                                       {"UnitCreateWithStateAnimState(70, 6, *, " + sp.waypoint + ", 84, false, true)",
                                        "UnitSetOverrideParameters(*, 188)",
                                        "SoundPlaySoundAtWaypoint(190, " + sp.waypoint + ", " + sp.volume + ", 0, -1, false)",
                                        "RegisterUnitKilled(*)"})))
            << "timer " << sp.timer;
        // The handle is taken only from this timer's calls.
        lesser.push_back(m.Made("UnitCreateWithStateAnimState(70, 6, *", at));
    }
    // Timer 34 (2 s after tag 26) comes between timers 36 and 35: the leader
    // and all four slots turn to player 3, the two warriors made so far (in
    // the first and third slots) among them.
    const Calls turn = m.CallsOf(m.AwaitReport(vtest::TimerReportLine(34), from));
    // The leader changes to player 3 and gets a kill watch, then the four slots in slot order:
    // lesser[0], a slot filled later ('*'), lesser[1], another; then the leader guards a location
    // near the first player unit.
    EXPECT_THAT(turn, ContainsInOrder({"UnitChangePlayer(" + leader + ", 3)", "RegisterUnitKilled(" + leader + ")",
                                       "UnitChangePlayer(" + lesser[0] + ", 3)", "UnitChangePlayer(*, 3)",
                                       "UnitChangePlayer(" + lesser[1] + ", 3)", "UnitChangePlayer(*, 3)",
                                       "UnitGetNearestPlayerUnit(" + leader + ", 0, *",
                                       std::string("UnitGetPosition(") + kFirstPlayerUnit + ", *",
                                       "UnitGuardLocation(" + leader + ", *, true, false)"}));
    // Five changes: the leader plus all four slots.
    EXPECT_EQ(CountMatching(turn, "UnitChangePlayer(*, 3)"), 5u);
    // Five guard orders, likewise.
    EXPECT_EQ(CountMatching(turn, "UnitGuardLocation(*, true, false)"), 5u);
    EXPECT_EQ(m.Saved("GongRung"), 1u);
    // The leader is saved in its own word, before the four followers' slots.
    EXPECT_EQ(m.Saved("WarriorLeader"), m.IdOf(leader));
    // Slot IDs read from the save block beside the IDs of the warriors made.
    std::vector<std::uint32_t> slots, made;
    for (int k = 0; k < 4; ++k)
        slots.push_back(m.Saved("LesserWarriors[" + std::to_string(k) + "]"));
    for (const std::string& unit : lesser)
        made.push_back(m.IdOf(unit));
    // Unordered: only the set of saved IDs is checked, not which slot holds which warrior.
    EXPECT_THAT(slots, ::testing::UnorderedElementsAreArray(made));

    // The leader dies first; its death alone does not complete 207.
    m.KillCalls(leader);
    // Every lesser warrior but the last: i + 1 < size stops one short.
    for (std::size_t i = 0; i + 1 < lesser.size(); ++i)
        EXPECT_THAT(m.KillCalls(lesser[i]), NoLine("MissionObjectiveMarkAsComplete(207, *")) << i;
    // The last death checks objective 207 and then marks it complete.
    EXPECT_THAT(m.KillCalls(lesser.back()),
                ContainsInOrder({"MissionObjectivesIsComplete(207)", "MissionObjectiveMarkAsComplete(207, true)"}));
}

// ---- Foes made in play, by difficulty ----------------------------------------------------------

struct FoesCase {
    const char* name;
    // Passed to Mission's constructor; 3 is a level outside the three named ones.
    std::uint32_t difficulty;
    // The override set of each foe (0: none on a level no table names).
    std::uint32_t warrior, lesser, jailmaster, lairBoss, minion;
};
void PrintTo(const FoesCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5FoesByLevel : public ::testing::TestWithParam<FoesCase> {};

// The gong's warriors, the jailmaster, the lair's boss and the summoner's
// minions each take the set of the battle's level when they are made.
TEST_P(VanguardOp5FoesByLevel, EachFoeMadeInPlayTakesTheSetOfItsLevel)
{
    const FoesCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    // Searches the whole log from position 0, so an override set given at any point counts; what
    // names the foe in failure output.
    const auto expectSet = [&](const std::string& unit, std::uint32_t set, const char* what) {
        const Calls calls = m.CallsSince(0);
        // A set of 0 means no override call for that unit at all.
        if (set)
            EXPECT_THAT(calls, HasLine("UnitSetOverrideParameters(" + unit + ", " + std::to_string(set) + ")")) << what;
        else
            EXPECT_THAT(calls, NoLine("UnitSetOverrideParameters(" + unit + ", *")) << what;
    };

    // Element 0 is checked with the warrior's set and the rest with the lesser set.
    const std::vector<std::string> warriors = WakeWarriors(m);
    expectSet(warriors.at(0), c.warrior, "the warrior");
    for (std::size_t i = 1; i < warriors.size(); ++i)
        expectSet(warriors[i], c.lesser, "a lesser warrior");

    MeetSpirit(m);
    // Camera on, as in the chamber tests, before the chamber waypoint is reached.
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(true));
    std::size_t from = m.Mark();
    m.PlayerNear("WP_TORTURE_CHAMBER", 5);
    expectSet(m.Made("UnitCreateWithStateAnimState(118, 6, *", from), c.jailmaster, "the jailmaster");

    from = m.Mark();
    // The lair boss is made at its trigger, found in calls after the mark.
    m.PlayerNear("WP_BEHOLDER_TRIGGER", 5);
    expectSet(m.Made("UnitCreateWithStateAnimState(77, 6, *", from), c.lairBoss, "the lair's boss");

    // Each minion of the summoner's wave takes the minion set.
    for (const std::string& minion : SummonerWave(m))
        expectSet(minion, c.minion, "a minion");
}

// Normal's 513 for the jailmaster is the set the chamber test expects; the Unknown row expects no
// set for any foe.
INSTANTIATE_TEST_SUITE_P(Levels, VanguardOp5FoesByLevel,
                         ::testing::Values(FoesCase{"Easy", kEasy, 184, 187, 512, 199, 458},
                                           FoesCase{"Normal", kNormal, 185, 188, 513, 200, 459},
                                           FoesCase{"Hard", kHard, 186, 189, 514, 201, 460},
                                           FoesCase{"Unknown", 3, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Gate spirit ----------------------------------------------------------------------------

struct ItemsCase {
    const char* name;
    // The two item IDs in pick-up order, 140 and 141 between them.
    std::uint32_t first, second;
    // The expected enable call for objective 169; its fourth argument follows which item came
    // second.
    const char* returnObjective;
};
void PrintTo(const ItemsCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5GateSpirit : public ::testing::TestWithParam<ItemsCase> {};

TEST_P(VanguardOp5GateSpirit, TheSecondItemDecidesHowTheReturnIsEnabled)
{
    const ItemsCase& c = GetParam();
    Mission m;
    m.Start();
    // GateSpiritTask gives the spirit's task before any item is gained.
    GateSpiritTask(m);
    // One item alone registers no return watch.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.first, kNone), NoLine("RegisterPlayerNearWaypoint(*"));
    // One item held: its own byte only.
    EXPECT_EQ(m.Saved("GateItemA"), c.first == 140 ? 1u : 0u);
    EXPECT_EQ(m.Saved("GateItemB"), c.first == 141 ? 1u : 0u);
    // The second item registers the return watch at radius 7 and enables objective 169.
    const Calls second = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.second, kNone);
    EXPECT_THAT(second, ContainsInOrder({"RegisterPlayerNearWaypoint(0, WP_GATE_SPIRIT, 7)", c.returnObjective}));
    // Back at the spirit with the scorpion boss alive and the lair boss not
    // killed: the bonus, then the gate opens after 3 s.
    const Calls back = m.Near("WP_GATE_SPIRIT", 7);
    // The bonus objective 174 is enabled and completed, both items taken, object 1094 made at the
    // spirit and timer 25 armed for 3 s.
    EXPECT_THAT(back, ContainsInOrder({"MissionObjectiveEnable(174, *, -1, false, false)",
                                       "MissionObjectiveMarkAsComplete(174, false)", "PlayerRemoveMissionItem(0, 140)",
                                       "PlayerRemoveMissionItem(0, 141)", "ObjectCreateObject(1094, 0, *, WP_GATE_SPIRIT, 0)",
                                       "RegisterCountdownGameTimer(25, 3, -1)"}));
    // Timer 25 deletes that object, animates the combo gate, opens roadblock 2 and completes 169
    // and 166.
    EXPECT_THAT(m.TimerCalls(25), ContainsInOrder({"ObjectDeleteObject(*)", "ObjectPlayAnimation(OBJECT_COMBO_GATE, 0, -1, false)",
                                                   "SetRoadblockPassability(2, true)",
                                                   "MissionObjectiveMarkAsComplete(169, true)",
                                                   "MissionObjectiveMarkAsComplete(166, false)"}));
}

// Item141Second enables 169 with true, Item140Second with false.
INSTANTIATE_TEST_SUITE_P(Orders, VanguardOp5GateSpirit,
                         ::testing::Values(ItemsCase{"Item141Second", 140, 141, "MissionObjectiveEnable(169, *, -1, true, false)"},
                                           ItemsCase{"Item140Second", 141, 140, "MissionObjectiveEnable(169, *, -1, false, false)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp5GateSpiritStory, TheBonusNeedsTheScorpionBossAliveAndTheLairBossNotKilled)
{
    Mission m;
    m.Start();
    GateSpiritTask(m);
    // The scorpion boss has fallen (nothing in the mission watches it).
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.Id("UNIT_SCORPION_BOSS"))}, Value::B(false));
    m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 140, kNone);
    m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 141, kNone);
    // No call touches objective 174: no bonus.
    EXPECT_THAT(m.Near("WP_GATE_SPIRIT", 7), NoLine("MissionObjective*(174, *"));
}

TEST(VanguardOp5GateSpiritStory, NoBonusOnceTheLairBossWasKilled)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    m.Near("WP_BEHOLDER_TRIGGER", 5);
    // The lair boss is killed before the task is given.
    m.KillCalls(m.Made("UnitCreateWithStateAnimState(77, *", from));
    GateSpiritTask(m);
    // Items picked up in the other order, 141 first.
    m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 141, kNone);
    m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 140, kNone);
    const Calls back = m.Near("WP_GATE_SPIRIT", 7);
    EXPECT_THAT(back, NoLine("MissionObjective*(174, *"));
    // Without the bonus the gate timer is still armed.
    EXPECT_THAT(back, HasLine("RegisterCountdownGameTimer(25, 3, -1)"));
}

TEST(VanguardOp5GateSpiritStory, TheSpiritRisesOnceAndThePlaqueStaysUsable)
{
    Mission m;
    m.Start();
    GateSpiritTask(m);
    const std::size_t from = m.Mark();
    // The plaque is used again after the task, raising tag 23.
    m.Action("GATE_PLAQUE", 46);
    const Calls again = m.CallsOf(m.AwaitTag(23, from));
    // The spirit is not created a second time.
    EXPECT_THAT(again, NoLine("UnitCreateWithStateAnimState(*"));
    // The plaque is re-armed for action 46.
    EXPECT_THAT(again, HasLine("RegisterObjectContextAction(GATE_PLAQUE, 46)"));
}

// ---- Shrine ----------------------------------------------------------------------------------

TEST(VanguardOp5Shrine, ThreeSpellsInAnyOrderFreeThePhoenix)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    // Reaching the wizard's spawn at radius 10 creates the wizard.
    const Calls arrives = m.Near("WP_PHOENIX_WIZARD_SPAWN", 10);
    const std::string wizard = m.Made("UnitCreateWithStateAnimState(40, 6, *", from);
    // It comes unharmable and harmless, and talkable.
    EXPECT_THAT(arrives, ContainsInOrder({"UnitCreateWithStateAnimState(40, 6, " + wizard + ", WP_PHOENIX_WIZARD_SPAWN, 82, false, true)",
                                          "UnitSetInvincible(" + wizard + ", true)",
                                          "UnitSetCanAttack(" + wizard + ", false)",
                                          "UnitSetNPCDialogueState(" + wizard + ", 1)",
                                          "RegisterDialogueWithNPC(" + wizard + ")"}));
    // The wizard's five lines, its own actor left at the default; tag 29 is
    // armed just before the last one.
    const std::string node = ", " + wizard + ", -1, -1, -1, ";
    // The tail shared by the first four nodes: no tag and no extra values.
    const std::string none = "-1, [-1, -1, -1, -1, -1, -1, -1, -1]})";
    // The exact stream: four lines, tag 29 registered, then a fifth line carrying tag 29 and
    // further values, then the start.
    EXPECT_THAT(m.Talk(wizard),
                ::testing::ElementsAreArray(vtest::LinesLike(
                    {"DialogueCreateMonologueStream(true, *, true, false, false)",
                     "DialogueAddNodeToDialogueStream(*, {10400" + node + none,
                     "DialogueAddNodeToDialogueStream(*, {10405" + node + none,
                     "DialogueAddNodeToDialogueStream(*, {10410" + node + none,
                     "DialogueAddNodeToDialogueStream(*, {10415" + node + none, "RegisterDialogueLine(29)",
                     "DialogueAddNodeToDialogueStream(*, {10420" + node + "29, [-1, 635, -1, 2882, -1, 3586, -1, -1]})",
                     "DialogueStartDialogueStream(*)"})));
    // Waits for tag 29 raised by this talk.
    m.AwaitTag(29, from);
    // Animation 72 completing deletes the wizard and enables objectives 197, 200 and 198 for
    // player 0, then 199 with true.
    EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.IdOf(wizard), 72),
                ContainsInOrder({"UnitDelete(" + wizard + ")", "GetPlayer(0)", "MissionObjectiveEnable(197, 0, -1, false, false)",
                                 "GetPlayer(0)", "MissionObjectiveEnable(200, 0, -1, false, false)", "GetPlayer(0)",
                                 "MissionObjectiveEnable(198, 0, -1, false, false)",
                                 "MissionObjectiveEnable(199, -1, -1, true, false)"}));
    // The shrine object's ID, named in each spell report.
    const std::uint32_t shrine = m.Id("PHOENIX");
    // Spell 536 completes 199 and plays animation 1 with variant 1.
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, shrine, 536),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(199, true)", "ObjectPlayAnimation(PHOENIX, 1, 1, false)"}));
    // Spell 534 completes 200 and plays variant 2.
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, shrine, 534),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(200, true)", "ObjectPlayAnimation(PHOENIX, 1, 2, false)"}));
    // Spell 535, the third, completes 198, plays the phoenix cinematic, completes 197 and enables
    // unit type 151 for player 0.
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, shrine, 535),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(198, true)", "ObjectPlayAnimation(PHOENIX, 24, -1, false)",
                                 "CinematicFadeOutBeforeCinematic(1)",
                                 "UnitCreateWithStateAnimState(151, 0, *, WP_PHOENIX_SPAWN, 71, false, true)",
                                 "CameraFollowPath(\"CP_PHOENIX_ACTIVATE\")",
                                 "CinematicFadeInAfterCinematicWithoutWait(1, true)",
                                 "MissionObjectiveMarkAsComplete(197, true)", "AddHint(139)", "AddLoreEntry(67, true)",
                                 "EnableUnitType(0, 151, true)"}));
    // The three spells are counted in the save block.
    EXPECT_EQ(m.Saved("ShrineSpellCount"), 3u);
}

// GateSpiritPlot and ShrinePlot see a waypoint report before the handler's
// own work.
TEST(VanguardOp5Dispatch, TheTwoPlotsSeeWaypointReportsFirst)
{
    Mission m;
    m.Start();
    // A waypoint report at the wizard's spawn is seen by the shrine plot, which creates the wizard
    // from it.
    const Calls near = m.Near("WP_PHOENIX_WIZARD_SPAWN", 10);
    EXPECT_THAT(near, HasLine("UnitCreateWithStateAnimState(40, 6, *"));
}

// ---- Sound levels across a load ---------------------------------------------------------------

// Mended: the levels kept by a cinematic are not in the saved block; timer
// 1 after a load no longer gives back four zeros.
TEST(VanguardOp5SoundLevels, TimerOneAfterALoadRestoresNoLevels)
{
    Mission m;
    // Setup is used instead of Start, and timer 0 is run by hand so the save falls between the
    // opening and timer 1.
    m.Setup();
    m.RunTimer(0); // the opening keeps the levels and arms timer 1
    // ASSERT, since without timer 1 armed the check after the load would test nothing.
    ASSERT_TRUE(m.TimerArmed(1));
    // The save and load happen while timer 1 is pending.
    m.SaveAndLoad();
    // Runs timer 1 after the load and returns its calls.
    const Calls after = m.TimerCalls(1);
    EXPECT_THAT(after, HasLine("PopObjectivesScreen()") );
    // No restore call after the load.
    EXPECT_THAT(after, NoLine("CinematicRestoreSound(*"));
}

// The game's four levels, each its own, come back in the order the opening
// kept them.
TEST(VanguardOp5SoundLevels, TimerOneGivesBackTheLevelsTheOpeningKept)
{
    Mission m;
    // Four distinct levels, so any two swapped would show in the restore call.
    const float game[4] = {0.75f, 0.5f, 0.25f, 0.125f};
    // Copied into the host's settings before Setup so the opening keeps these values.
    std::copy(std::begin(game), std::end(game), vhost::Settings(m.b).soundLevels);
    m.Setup();
    m.RunTimer(0);
    // The levels come back in the order kept, followed by the final argument 3.
    EXPECT_THAT(m.TimerCalls(1),
                ContainsInOrder({"PopObjectivesScreen()", "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)"}));
}

// ---- Reports naming another thing ------------------------------------------------

// A report that names one object, item, grid or unit, and what the sub-plots
// it does not name keep.
struct OtherIdRow {
    const char* name;
    // Sends one report to a mission and returns the calls it made.
    std::function<Calls(Mission&)> report;
    std::vector<const char*> untouched; // fields of the other sub-plots
    std::vector<std::string> absent;    // calls only those sub-plots make
    std::function<void(Mission&)> before = nullptr; // what the row needs armed
};

// Each branch the dispatcher or a sub-plot picks by an ID acts only on its
// own: the same kind of report naming another object, item, grid or unit
// leaves that branch's sub-plot as it was. The gate spirit has given its
// task, so its two items are watched beside the green tribe's.
TEST(VanguardOp5Dispatch, AReportNamingAnotherThingLeavesEachSubPlotUntouched)
{
    // Each helper below returns a closure, so a row holds its report without running it.
    const auto action = [](const char* object, std::uint32_t act) {
        return [object, act](Mission& m) { return m.Action(object, act); };
    };
    // Player 0 gains the item; kNone fills the last argument.
    const auto pickUp = [](std::uint32_t item) {
        return [item](Mission& m) { return m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, item, kNone); };
    };
    // Names the grid by the ID the mission gives that name.
    const auto grid = [](const char* name) {
        return [name](Mission& m) { return m.FireAndCalls(BSE_TOWN_GRID_DESTROYED, m.Id(name)); };
    };
    const auto kill = [](const char* unit) { return [unit](Mission& m) { return m.KillCalls(unit); }; };
    const auto talk = [](const char* unit) { return [unit](Mission& m) { return m.Talk(unit); }; };
    // A tribe's first contact, whose tag makes its speaker talkable.
    const auto met = [](const char* waypoint, std::uint32_t tag) {
        // Marks, reports the waypoint at radius 10 and waits for the contact's tag, as the tribe
        // tests do.
        return [waypoint, tag](Mission& m) {
            const std::size_t from = m.Mark();
            m.Near(waypoint, 10);
            m.AwaitTag(tag, from);
        };
    };
    // Each row sends one report that names a thing of one sub-plot and lists fields and calls of
    // the others, e.g. item 16 must leave both gate item bytes and objectives 167 and 168 alone.
    const std::vector<OtherIdRow> rows = {
        {"ItemSixteen", pickUp(16), {"GateItemA", "GateItemB"}, {"MissionObjective*(167, *", "MissionObjective*(168, *"}},
        {"ItemOneForty", pickUp(140), {"GreenItemGained", "GateItemB"},
         {"UnitSetNPCDialogueState(UNIT_GREENBLOODS_SPEAKER, 3)", "MissionObjective*(168, *"}},
        {"ItemOneFortyOne", pickUp(141), {"GreenItemGained", "GateItemA"},
         {"UnitSetNPCDialogueState(UNIT_GREENBLOODS_SPEAKER, 3)", "MissionObjective*(167, *"}},
        {"TheLizardGrid", grid("TOWN_GRID_LIZARD"), {"DarkGridDestroyed"},
         {"UnitSetNPCDialogueState(UNIT_REDBLOODS_SPEAKER, 3)"}},
        {"TheDarkGrid", grid("TOWN_GRID_DUSKBORN"), {}, {"PlayerGiveGlobalExperience(*"}},
        {"TheLabLoreItem", action("OBJECT_LAB_LORE_ITEM", 46), {"GateSpiritCreated"},
         {"UnitGetFirstUnitNearWaypoint(*", "DialogueStartDialogueStream(*"}},
        {"TheWakeDeadLore", action("OBJECT_WAKE_DEAD_LORE", 46), {"GateSpiritCreated"}, {"AddLoreEntry(*"}},
        // A lab lever is no combo lever: the combo gate stays shut.
        {"ALabLever", action("OBJECT_LEVER_BLOOD", 43), {"GongRung", "ComboSolved"},
         {"RegisterCountdownGameTimer(32, *", "SetRoadblockPassability(*", "ObjectPlayAnimation(OBJECT_COMBO_GATE, *"}},
        {"TheGong", action("OBJECT_GONG", 47), {"LabLetterCount", "ComboSolved"}, {"AddLoreEntry(*"}},
        {"AGreenWarrior", kill("UNIT_GREENBLOOD_1"), {"RedKills", "MinionsKilled"}, {}},
        {"ARedWarrior", kill("UNIT_REDBLOOD_1"), {"GreenKills", "MinionsKilled"}, {}},
        {"TalkToTheGreenSpeaker", talk("UNIT_GREENBLOODS_SPEAKER"), {"RedFinalTalk", "RedGridTalkDone"},
         {"RegisterDialogueWithNPC(UNIT_REDBLOODS_SPEAKER)", "UnitFaceNearestPlayerUnit(UNIT_REDBLOODS_SPEAKER, *"},
         met("WP_GREENBLOODS", 10)},
        {"TalkToTheRedSpeaker", talk("UNIT_REDBLOODS_SPEAKER"), {"GreenFinalTalk", "GreenLairTalkDone"},
         {"RegisterDialogueWithNPC(UNIT_GREENBLOODS_SPEAKER)", "UnitFaceNearestPlayerUnit(UNIT_GREENBLOODS_SPEAKER, *"},
         met("WP_REDBLOODS", 16)},
    };
    // Each row gets its own fresh mission, so no row's report affects another.
    for (const OtherIdRow& row : rows) {
        SCOPED_TRACE(row.name);
        Mission m;
        m.Start();
        // Given before every row, so items 140 and 141 are watched beside item 16.
        GateSpiritTask(m);
        if (row.before)
            row.before(m);
        // Save block before the report, compared field by field with the one after.
        const Bytes before = m.SaveBlock();
        const Calls calls = row.report(m);
        const Bytes after = m.SaveBlock();
        for (const char* field : row.untouched)
            EXPECT_EQ(v5test::Get(after, field), v5test::Get(before, field)) << field;
        for (const std::string& call : row.absent)
            EXPECT_THAT(calls, NoLine(call));
    }
}

} // namespace
