// Vanguard_Op_4's quests: the place of ancients and the dwarven shrine, the
// trapped duergar, the tower and the wizard, the trials, the side places,
// and the routing of the reports that do nothing.
#include "Story.h"

#include <algorithm>
#include <utility>

using namespace v4;

namespace {

// Returns the ID stored in the second slot of g_AncientMages. Every shrine check fires its talks
// at this ID and matches call lines against this unit's name, so the talk and the expected lines
// always refer to the same unit.
std::uint32_t Mage(Mission& m)
{
    return m.Saved("g_AncientMages[1]");
}

// What each entry of the stream array says when it is started: its lines
// in order and the tag each node reports (kNone: none).
const std::vector<Mission::StreamText>& EntryTexts()
{
    // A short alias that keeps the table rows narrow. A node whose tag is N reports no tag when it
    // is reached.
    constexpr std::uint32_t N = kNone;
    // Built once, on the first call. Each row holds the entry index, the stream's line IDs in
    // order, and a tag list running in parallel, one tag per line. In entry 0, for example, four
    // lines carry tags {N, N, N, 35}, so only reaching the fourth line reports tag 35. Entries 7,
    // 8 and 19 to 21 have no row here.
    static const std::vector<Mission::StreamText> table = {
        // The talking mage: the task, the wait, the reward.
        {0, {10300, 10305, 10310, 10315}, {N, N, N, 35}},
        {1, {10320}, {N}},
        {2, {10325}, {43}},
        // The shrine spirit, while the outpost stands and once it is down.
        {3, {10300, 10310, 10320, 10305}, {N, N, N, 42}},
        {4, {10300, 10310, 10315, 10305}, {N, N, N, 42}},
        // The duergar: thanks, their speech, still trapped, the three rewards.
        {5, {13040}, {38}},
        {6, {13000, 13005, 13000, 13025, 13027, 13030}, {N, 13, 14, N, 48, 15}},
        {9, {13035}, {N}},
        {10, {13010}, {N}},
        {11, {13015}, {N}},
        {12, {13020}, {N}},
        // The tower sorcerer, each line in two voices.
        {13, {13000, 13000, 13005, 13005, 13010, 13010, 13015, 13015, 13020}, {N, N, N, N, N, N, N, N, 22}},
        // The wizard: the task, the wait, the three trades.
        {14, {13000, 13005, 13010, 13015}, {N, N, N, 23}},
        {15, {13020, 13021}, {N, 23}},
        {16, {13025}, {23}},
        {17, {13030}, {23}},
        {18, {13035}, {23}},
        // The forgotten spirit.
        {22, {13000, 13005, 13010, 13015}, {N, N, N, 26}},
    };
    // Callers get a reference to the one static table, so every check reads the same rows.
    return table;
}

// The streams the calls started, by their entry in the mission's stream
// array; each started stream must hold its entry's lines and tags.
std::vector<int> StreamEntries(Mission& m, const Calls& calls)
{
    // The save block is snapshotted once, before the loop. A stream counts as stored only if its
    // ID was already in the array when the calls being inspected had finished.
    const Bytes block = m.SaveBlock();
    std::vector<int> out;
    // Walks the streams in the order the calls started them, so the returned vector keeps that
    // order. For example, {0} means exactly one stream was started and it sits in slot 0.
    for (const std::string& s : vtest::Mission::StartedStreams(calls)) {
        // The value stays -1 when no slot holds the stream's ID. A started stream that was never
        // stored therefore appears as -1 and fails every comparison against a real entry.
        int entry = -1;
        // Scans the 23 slots, 0 to 22, which covers the highest entry in the table (22). If the
        // same ID sits in several slots, the last match wins.
        for (int i = 0; i < 23; ++i)
            if (v4test::Layout().Get(block, "g_DialogueStreams[" + std::to_string(i) + "]") == m.IdOf(s))
                entry = i;
        // The index is recorded before the text check, so the result is the same whether or not
        // the check below fails.
        out.push_back(entry);
        // The lines and tags of the stream are compared with the row for its entry. An entry of
        // -1, or one with no row, is passed through unchanged.
        m.ExpectStreamText(s, entry, EntryTexts(), "stream entry");
    }
    return out;
}

// ---- The place of ancients and the shrine ----------------------------------

TEST(VanguardOp4Shrine, TheMageGivesTheTaskThenWaitsThenRewards)
{
    Mission m;
    m.Start();
    // On the first talk the mage starts entry 0, the task, and registers for the next talk. The
    // expected line is built from the unit's name, so it is tied to the g_AncientMages slot that
    // Mage reads.
    Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, Mage(m));
    EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{0});
    EXPECT_THAT(talk, HasLine("RegisterDialogueWithNPC(" + m.Name(Mage(m)) + ")"));
    // Runs whatever the report of tag 35 reaches. That tag belongs to the last of entry 0's four
    // lines, so the task is handed out only once the speech ends.
    const Calls task = m.TagCalls(35);
    EXPECT_THAT(task, ContainsInOrder({"PlayerGiveMissionItem(0, 9, true)",
                                       "TrapSetPlayerID(Statue - Eyebeams - Pair 12076, 0)",
                                       "SetRoadblockPassability(4, true)", "MissionObjectiveEnable(35, -1, -1, true, false)",
                                       "MissionObjectiveEnable(36, 0, -1, false, false)",
                                       "UnitSetNPCDialogueState(" + m.Name(Mage(m)) + ", 2)"}));
    // With the task given but the guards still standing, a second talk gives the one-line wait,
    // entry 1.
    talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, Mage(m));
    EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{1});
    // Killing the guards is what moves the mage on to the reward stream for the next talk.
    KillShrineGuards(m);
    // Mark records the current journal position, so that AwaitTag below looks only at what the
    // third talk causes.
    const std::size_t last = m.Mark();
    talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, Mage(m));
    EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{2});
    // The reward talk is the mage's last one: it arms no further talk.
    EXPECT_THAT(talk, NoLine("RegisterDialogueWithNPC(*"));
    // The one-line stream reaches its tag at once.
    const Calls reward = m.CallsOf(m.AwaitTag(43, last));
    // Order matters here. Units 14 to 16 change to player 0 before unit 15's dialogue state is set
    // to -1.
    EXPECT_THAT(reward, ContainsInOrder({"PlayerGiveMissionItem(0, 129, true)", "UnitChangePlayer(Unit#14, 0)",
                                         "UnitChangePlayer(Unit#15, 0)", "UnitChangePlayer(Unit#16, 0)",
                                         "UnitSetNPCDialogueState(Unit#15, -1)"}));
}

TEST(VanguardOp4Shrine, GuardsKilledBeforeTheTaskStillRaiseTheSpirit)
{
    Mission m;
    m.Start();
    // Kills the guards before anyone has talked to the mage. The checks below rely on the sixth
    // death having armed timer 36.
    KillShrineGuards(m, false);
    // The timer's delay is checked exactly. The same 1.5 s value appears in the
    // RegisterCountdownGameTimer line checked in the next test.
    EXPECT_DOUBLE_EQ(m.TimerDelay(36), 1.5);
    // Running timer 36 raises the spirit. The list covers the mist effects ending, the spirit
    // being created at the shrine waypoint, both of its tag-42 lines being armed, objective 37
    // completing and objective 38 pointing at the outpost.
    const Calls rise = m.TimerCalls(36);
    EXPECT_THAT(rise, ContainsInOrder({"EffectKillEffect(DWARVEN_SHRINE_MIST_1)", "EffectKillEffect(DWARVEN_SHRINE_MIST_5)",
                                       "UnitCreate(149, 5, *, WP_DWARVEN_SHRINE, false, true)",
                                       "RegisterDialogueWithNPC(*", "RegisterDialogueLine(42)", "RegisterDialogueLine(42)",
                                       "UnitPlayAnimationLooped(*, 76, 1)", "MissionObjectiveMarkAsComplete(37, true)",
                                       "MissionObjectiveEnable(38, 0, WP_LIZARD_OUTPOST, true, false)",
                                       "EnableBuildingType(0, true)", "AddHint(48)"}));
    // The shrine cinematic needs both the risen spirit and the fallen outpost. Here the outpost
    // still stands, so the timer plays no cinematic.
    EXPECT_THAT(rise, NoLine("CameraMoveToCamWaypoint(\"CINE_DWARVEN_SHRINE_POP\", *"));
    // The mage, task not given, still offers it.
    const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, Mage(m));
    // Killing the guards does not skip the task: a mage that has not yet been talked to still
    // opens with entry 0.
    EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{0});
}

// Five of the six guards dead raise nothing yet; the sixth does.
TEST(VanguardOp4Shrine, TheSixthGuardsDeathNotTheFifthCallsTheSpirit)
{
    Mission m;
    m.Start();
    // The guard kinds are interleaved, so the spirit is triggered by the count of deaths, not by
    // which kind dies last.
    const char* guards[] = {"g_ShrinePriestesses[0]", "g_ShrineStriders[1]", "g_ShrineSkulks[0]",
                            "g_ShrinePriestesses[1]", "g_ShrineSkulks[1]", "g_ShrineStriders[0]"};
    // Each of the first five deaths must arm no timer 36. The guard name is streamed into any
    // failure message.
    for (int i = 0; i < 5; ++i)
        EXPECT_THAT(m.KillSaved(guards[i]), NoLine("RegisterCountdownGameTimer(36, *")) << guards[i];
    // Checked after all five deaths, in case a later call had armed the timer some other way.
    EXPECT_FALSE(m.TimerArmed(36));
    // The sixth death first sets the mage's dialogue state to 3 and only then arms timer 36 for
    // 1.5 s.
    EXPECT_THAT(m.KillSaved(guards[5]), ContainsInOrder({"UnitSetNPCDialogueState(" + m.Name(Mage(m)) + ", 3)",
                                                         "RegisterCountdownGameTimer(36, 1.5, -1)"}));
    // g_ShrineGuardsDefeated is raised to 1 by that same sixth death.
    EXPECT_EQ(m.Saved("g_ShrineGuardsDefeated"), 1u);
}

// The shrine cinematic plays once, whenever the outpost falls.
struct OutpostCase {
    // The label printed by PrintTo, which also becomes the test name.
    const char* name;
    int when; // 0 before the guards die, 1 between the sixth kill and timer 36, 2 after the spirit rose
    // The number of CINE_DWARVEN_SHRINE_POP camera lines expected in the outpost report and in
    // timer 36's calls.
    unsigned outpostCinematics, spiritCinematics;
    // Whether the outpost report itself marks objectives 38 and 35 complete, with the flag set to
    // true.
    bool outpostCompletes;
};

// gtest prints parameters through this overload in failure messages, so a failing case shows its
// label and not its raw field values.
void PrintTo(const OutpostCase& c, std::ostream* os)
{
    *os << c.name;
}

// An empty fixture. Each case builds its own Mission inside the test body.
class VanguardOp4Outpost : public ::testing::TestWithParam<OutpostCase> {};

TEST_P(VanguardOp4Outpost, TheShrineOpensOnce)
{
    const OutpostCase& c = GetParam();
    Mission m;
    m.Start();
    // Counts the shrine cinematic's camera lines in one batch of calls. Compared across the
    // outpost report and the timer, this shows which of the two played it.
    const auto shrine = [](const Calls& calls) {
        return CountMatching(calls, "CameraMoveToCamWaypoint(\"CINE_DWARVEN_SHRINE_POP\", *");
    };
    Calls outpost, spirit;
    // Keeps the outpost report's calls in outpost. In every case it runs exactly once, at the
    // moment chosen by when.
    const auto destroy = [&] { outpost = m.FireAndCalls(BSE_BUILDING_DESTROYED, m.Id("BUILDING_LIZARDMEN_OUTPOST")); };
    // when 0: the outpost falls while all six guards still stand.
    if (c.when == 0)
        destroy();
    KillShrineGuards(m, false);
    // when 1: the sixth guard is already dead and timer 36 is armed, but the spirit has not yet
    // risen.
    if (c.when == 1)
        destroy();
    // Timer 36 runs in every case, so spirit always holds the rise calls.
    spirit = m.TimerCalls(36);
    if (c.when == 2)
        destroy();
    // These effect lines come from the outpost report whenever it happens. Only the cinematic and
    // the objectives depend on the order.
    EXPECT_THAT(outpost, ContainsInOrder({"EffectPlayWayPoint(317, WP_LIZARD_OUTPOST, 0, *",
                                          "EffectEnableEffect(Light Beam - TKZ - Long 0, true)"}));
    EXPECT_EQ(shrine(outpost), c.outpostCinematics);
    EXPECT_EQ(shrine(spirit), c.spiritCinematics);
    // Only when the outpost falls after the spirit rose (when 2) does its own report complete
    // objective 38.
    EXPECT_EQ(CountMatching(outpost, "MissionObjectiveMarkAsComplete(38, true)"), c.outpostCompletes ? 1u : 0u);
    // With the outpost gone first, the spirit completes objectives 38 and 35.
    EXPECT_EQ(CountMatching(spirit, "MissionObjectiveMarkAsComplete(38, false)"), c.when < 2 ? 1u : 0u);
    // The shrine object is replaced exactly once across both reports, whichever of the two comes
    // second.
    EXPECT_EQ(CountMatching(outpost, "ObjectReplaceObject(POP_DWARVEN_SHRINE, 895, 0, false)") +
                  CountMatching(spirit, "ObjectReplaceObject(POP_DWARVEN_SHRINE, 895, 0, false)"),
              1u);
    // Objective 35 completes with the spirit (twice, quietly) or with the outpost.
    EXPECT_EQ(CountMatching(spirit, "MissionObjectiveMarkAsComplete(35, false)"), c.when < 2 ? 2u : 0u);
    EXPECT_EQ(CountMatching(outpost, "MissionObjectiveMarkAsComplete(35, true)"), c.outpostCompletes ? 1u : 0u);
    // The rise's order in the first two cases: the object is replaced, objective 35 is completed,
    // objective 37 completes, objective 38 is enabled and at once completed, objective 35 is
    // completed again, then the building type and hint 48.
    if (c.when < 2) {
        EXPECT_THAT(spirit, ContainsInOrder({"ObjectReplaceObject(POP_DWARVEN_SHRINE, 895, 0, false)",
                                             "MissionObjectiveMarkAsComplete(35, false)",
                                             "MissionObjectiveMarkAsComplete(37, true)",
                                             "MissionObjectiveEnable(38, 0, WP_LIZARD_OUTPOST, true, false)",
                                             "MissionObjectiveMarkAsComplete(38, false)",
                                             "MissionObjectiveMarkAsComplete(35, false)", "EnableBuildingType(0, true)",
                                             "AddHint(48)"}));
    }
    // The outpost down, the spirit says its second stream.
    EXPECT_EQ(StreamEntries(m, m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Saved("g_ShrineSpirit"))), std::vector<int>{4});
}

// The name lambda turns each label into the test's name suffix. For AfterTheSpiritRose the outpost
// is expected to hold one cinematic line, the spirit none, and its report completes the objectives
// itself.
INSTANTIATE_TEST_SUITE_P(VanguardOp4, VanguardOp4Outpost,
                         ::testing::Values(OutpostCase{"BeforeTheGuardsFall", 0, 0, 1, false},
                                           OutpostCase{"BeforeTheSpiritRises", 1, 0, 1, false},
                                           OutpostCase{"AfterTheSpiritRose", 2, 1, 0, true}),
                         [](const ::testing::TestParamInfo<OutpostCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp4Shrine, TheSpiritOpensTheVaultAndItsHintComesOnce)
{
    Mission m;
    m.Start();
    // Killing the guards with the one-argument call leaves the spirit stored in g_ShrineSpirit,
    // ready to be talked to.
    KillShrineGuards(m);
    const std::uint32_t spirit = m.Saved("g_ShrineSpirit");
    const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, spirit);
    // The outpost still stands, so the spirit gives entry 3 rather than entry 4.
    EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{3});
    EXPECT_THAT(talk, HasLine("UnitSetNPCDialogueState(" + m.Name(spirit) + ", -1)"));
    // Both spirit streams armed tag 42: one report reaches both.
    const std::size_t at = m.AwaitTag(42, m.Mark());
    // AwaitTag returns npos when the tag is never reached. The assertion stops the test there
    // rather than reading calls from an invalid position.
    ASSERT_NE(at, npos);
    const Calls vault = m.CallsSince(at);
    // Even though two armed lines share tag 42, hint 125 and the lore entry are each given exactly
    // once.
    EXPECT_EQ(CountMatching(vault, "AddHint(125)"), 1u);
    EXPECT_EQ(CountMatching(vault, "AddLoreEntry(61, true)"), 1u);
    // The spirit is handed to player 0, walks to its target, and only then does the vault door
    // animate and roadblock 0 open.
    EXPECT_THAT(vault, ContainsInOrder({"UnitChangePlayer(" + m.Name(spirit) + ", 0)",
                                        "UnitMoveWaypoint(*, WP_DWARVEN_SHRINE_SPIRIT_TARGET_2, true, false, false, false)",
                                        "ObjectPlayAnimation(DWARVEN_SHRINE_VAULT_DOOR, 0, -1, false)",
                                        "SetRoadblockPassability(0, true)"}));
}

TEST(VanguardOp4Shrine, TrapHintOnlyOnceTheTaskIsGiven)
{
    Mission m;
    m.Start();
    // Reaching the trap waypoint before the task is given must leave timer 45 with nothing to do.
    m.Near("WP_DWARVEN_SHRINE_TRAP", 15);
    EXPECT_TRUE(m.TimerCalls(45).empty());
    m.Near("WP_DWARVEN_SHRINE_INVESTIGATED", 10);
    // Each skulk is checked for being alive before it is woken and sent to attack player 0. Unit
    // 35 is handled fully before unit 36.
    const Calls skulks = m.Near("WP_DWARVEN_SHRINE_SKULK_LOOKAT", 30);
    EXPECT_THAT(skulks, ContainsInOrder({"UnitIsUnitAlive(Unit#35)", "UnitSetNormal(Unit#35)",
                                         "UnitAttackPlayerUnit(Unit#35, 0, false)", "UnitIsUnitAlive(Unit#36)",
                                         "UnitSetNormal(Unit#36)"}));
}

// ---- The trapped duergar ------------------------------------------------------

TEST(VanguardOp4Duergar, SpeechWithTheScriptCamera)
{
    Mission m;
    m.Start();
    // The helper returns the calls of the sixth duergar guard's death, which includes the
    // duergar's speech.
    const Calls speech = KillDuergarGuards(m);
    // With the script camera on, the speech starts at once. The soft cinematic and camera move
    // come first, then the done event is registered and the fog is revealed before the duergar
    // move.
    EXPECT_THAT(speech, ContainsInOrder({"CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRAPPED_DUERGAR_1, 50, true, false, true)",
                                         "CameraMoveToCamWaypoint(\"CWP_DUERGAR_SPEAK\", 2, true, true)",
                                         "CinematicIsScriptCameraEnabled()", "RegisterSoftCinematicDone(53)",
                                         "RevealFogOfWarToPlayerAtWaypoint(0, WP_TRAPPED_DUERGAR_1, 20)",
                                         "UnitMoveWaypoint(Unit#23, WP_TRAPPED_DUERGAR, true, false, false, true)",
                                         "UnitFaceNearestPlayerUnit(Unit#24, 0, true, false)"}));
    // The speech is entry 6, whose six lines report tags 13, 14, 48 and 15.
    EXPECT_EQ(StreamEntries(m, speech), std::vector<int>{6});
    // Tag 15 ends the soft cinematic (whose end stops the reveal), gives
    // objective 48 and makes the brambles attackable.
    const Calls ask = m.TagCalls(15);
    EXPECT_THAT(ask, ContainsInOrder({"CinematicEndSoftCinematicMode()", "UnitSetNPCDialogueState(Unit#23, 1)",
                                      "AddHint(96)", "MissionObjectiveEnable(48, -1, -1, true, false)",
                                      "ObjectSetInvincible(TRAPPED_DUERGAR_BRAMBLES_1, false)",
                                      "ObjectSetIsAttackable(TRAPPED_DUERGAR_BRAMBLES_12, true)"}));
    // Read from the start of the journal: the soft cinematic's done event (53) is followed by the
    // fog reveal being stopped.
    EXPECT_THAT(m.JournalSince(0), ContainsInOrder({"Event(BSE_SOFT_CINEMATIC_DONE, 53, 0, 0)",
                                                    "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_TRAPPED_DUERGAR_1, 20)"}));
    // The task is recorded as given once tag 15 has been handled.
    EXPECT_EQ(m.Saved("g_DuergarQuestGiven"), 1u);
}

TEST(VanguardOp4Duergar, SpeechWaitsForTheDuergarInViewWithoutTheScriptCamera)
{
    Mission m;
    m.Start();
    // Makes the host answer false when the mission asks whether the script camera is enabled.
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(false));
    const Calls speech = KillDuergarGuards(m);
    // Without the camera, the speech only registers for duergar Unit#24 coming into view and shows
    // a game message pointing at that unit.
    EXPECT_THAT(speech, ContainsInOrder({"RegisterUnitInViewOfCamera(Unit#24, 0)", "AddGameMessageText(6, -1)",
                                         "GameMessageSetCameraEndUnitPosition(Unit#24)"}));
    // The stream waits for the in-view report instead of starting now.
    EXPECT_THAT(speech, NoLine("DialogueStartDialogueStream(*"));
    // The in-view report carries the second duergar and player 0.
    const Calls seen = m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.Saved("g_TrappedDuergar[1]"), 0);
    // Here the moves come before the cinematic, and the stream starts before the done event is
    // registered, which reverses the order used on the script-camera path.
    EXPECT_THAT(seen, ContainsInOrder({"UnitMoveWaypoint(Unit#23, WP_TRAPPED_DUERGAR, true, false, false, true)",
                                       "UnitFaceNearestPlayerUnit(Unit#24, 0, true, false)",
                                       "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRAPPED_DUERGAR_1, 50, true, false, true)",
                                       "CameraMoveToCamWaypoint(\"CWP_DUERGAR_SPEAK\", 2, true, true)",
                                       "RevealFogOfWarToPlayerAtWaypoint(0, WP_TRAPPED_DUERGAR_1, 20)",
                                       "DialogueStartDialogueStream(*", "RegisterSoftCinematicDone(53)"}));
    EXPECT_EQ(StreamEntries(m, seen), std::vector<int>{6});
}

TEST(VanguardOp4Duergar, TheFirstBrambleFreesThemOnce)
{
    Mission m;
    m.Start();
    KillDuergarGuards(m);
    // Searches from the journal's start for tag 15, so the bramble breaks only after the task is
    // given.
    m.AwaitTag(15, 0);
    // Any upper bramble will do; the seventh is used, not the first.
    const Calls broken = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("TRAPPED_DUERGAR_BRAMBLES_7"));
    EXPECT_THAT(broken, ContainsInOrder({"ObjectConnectJumpLinks(OVERWORLD_STAIRCASE_DUERGAR, UNDERWORLD_STAIRCASE_DUERGAR)",
                                         "ObjectPlayAnimation(TRAPPED_DUERGAR_BRAMBLES_1, 24, -1, false)",
                                         "ObjectPlayAnimation(TRAPPED_DUERGAR_BRAMBLES_BELOW_1, 24, -1, false)",
                                         "RegisterCountdownGameTimer(4, 3, -1)", "DialogueStartDialogueStream(*",
                                         "RegisterDialogueLine(38)"}));
    // A single bramble report plays each of the two sounds twelve times.
    EXPECT_EQ(CountMatching(broken, "SoundPlaySoundAtWaypoint(1946, WP_TRAPPED_DUERGAR, 0.6, 0, -1, false)"), 12u);
    EXPECT_EQ(CountMatching(broken, "SoundPlaySoundAtWaypoint(287, WP_TRAPPED_DUERGAR, 1, 0, -1, false)"), 12u);
    // A second upper bramble, broken after the duergar are free, does nothing.
    EXPECT_TRUE(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("TRAPPED_DUERGAR_BRAMBLES_2")).empty());
    // A lower bramble does nothing either. It is also on the list of reports allowed to stay
    // silent.
    EXPECT_TRUE(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("TRAPPED_DUERGAR_BRAMBLES_BELOW_1")).empty());
    const Calls removed = m.TimerCalls(4);
    // Timer 4, armed for 3 s by the break, deletes thirteen objects.
    EXPECT_EQ(CountMatching(removed, "ObjectDeleteObject(*"), 13u);
}

// The leader's words at the reward place follow the treasure left.
struct TreasureCase {
    const char* name;
    // How many treasures, in the array's order, are destroyed before the duergar are freed.
    unsigned taken;
    // The stream entry the leader's reward talk is expected to start.
    int stream;
};

void PrintTo(const TreasureCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp4Treasure : public ::testing::TestWithParam<TreasureCase> {};

TEST_P(VanguardOp4Treasure, RewardTalkByTreasureLeftAndGivenOnce)
{
    const TreasureCase& c = GetParam();
    Mission m;
    m.Start();
    // The treasures are taken from the front of this array, so SomeLeft takes the armor, the
    // scroll and the first gold.
    const char* treasure[] = {"TRAPPED_DUERGAR_TREASURE_ARMOR",  "TRAPPED_DUERGAR_TREASURE_SCROLL",
                              "TRAPPED_DUERGAR_TREASURE_GOLD_1", "TRAPPED_DUERGAR_TREASURE_GOLD_2",
                              "TRAPPED_DUERGAR_TREASURE_GOLD_3", "TRAPPED_DUERGAR_TREASURE_GOLD_4"};
    // Each treasure report changes no calls; it only lowers the saved count.
    for (unsigned i = 0; i < c.taken; ++i)
        EXPECT_TRUE(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id(treasure[i])).empty());
    FreeDuergar(m);
    // Tag 14's talk and the arrival's talk are both pending on the leader.
    EXPECT_EQ(m.PendingFor(BSE_DIALOGUE_WITH_NPC, m.Saved("g_TrappedDuergar[0]")), 2u);
    // One talk reaches both; the reward is given once.
    const std::size_t talk = m.Mark();
    // A single talk report, whose calls are read back through CallsSince.
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("g_TrappedDuergar[0]"));
    const Calls reward = m.CallsSince(talk);
    EXPECT_EQ(StreamEntries(m, reward), std::vector<int>{c.stream});
    EXPECT_EQ(CountMatching(reward, "MissionObjectiveMarkAsComplete(48, true)"), 1u);
    // Exactly four ownership changes to player 0, and the loop below ties one to each of duergar
    // slots 0 to 3.
    EXPECT_EQ(CountMatching(reward, "UnitChangePlayer(*, 0)"), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_THAT(reward, HasLine("UnitChangePlayer(" + m.SavedName("g_TrappedDuergar[" + std::to_string(i) + "]") + ", 0)"))
            << "duergar " << i;
    EXPECT_THAT(reward, ContainsInOrder({"SetTerrainLayerToBelowGround()",
                                         "CameraFollowPath(\"CINE_TRAPPED_DUERGAR_REWARD\")"}));
    // For example, with 3 taken the saved count is 6 - 3 = 3.
    EXPECT_EQ(m.Saved("g_DuergarTreasureLeft"), 6u - c.taken);
}

// Both 3 and 5 taken lead to entry 11. Entry 10 needs all six treasures left and entry 12 needs
// none.
INSTANTIATE_TEST_SUITE_P(VanguardOp4, VanguardOp4Treasure,
                         ::testing::Values(TreasureCase{"AllLeft", 0, 10}, TreasureCase{"SomeLeft", 3, 11},
                                           TreasureCase{"OneLeft", 5, 11}, TreasureCase{"NoneLeft", 6, 12}),
                         [](const ::testing::TestParamInfo<TreasureCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp4Duergar, WalkToTheRewardAndItsHint)
{
    Mission m;
    m.Start();
    // Before the task, the reward place gives no hint.
    EXPECT_THAT(m.Near("WP_TRAPPED_DUERGAR_REWARD", 15), NoLine("AddHint(45)"));
    KillDuergarGuards(m);
    m.AwaitTag(15, 0);
    // The mark keeps the tag-38 search to what this bramble break causes.
    const std::size_t broken = m.Mark();
    m.Fire(BSE_OBJECT_DESTROYED, m.Saved("g_DuergarBrambles[0]"));
    // Tag 38 is the one-line thanks (entry 5), which the break starts.
    const Calls walk = m.CallsOf(m.AwaitTag(38, broken));
    EXPECT_THAT(walk, ContainsInOrder({"SetRoadblockPassability(7, true)",
                                       "UnitMoveWaypoint(Unit#23, WP_TRAPPED_DUERGAR_REWARD, false, false, false, true)",
                                       "UnitMoveWaypoint(Unit#26, WP_TRAPPED_DUERGAR_REWARD, false, false, false, true)",
                                       "UnitSetNPCDialogueState(Unit#23, -1)",
                                       "RegisterUnitNearWaypoint(Unit#23, WP_TRAPPED_DUERGAR_REWARD, 30)"}));
    // Arriving at the reward waypoint gives exactly two calls: the leader's dialogue state is set
    // to 1 and a talk is registered.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.Saved("g_TrappedDuergar[0]"), m.Id("WP_TRAPPED_DUERGAR_REWARD")),
                testing::ElementsAre("UnitSetNPCDialogueState(Unit#23, 1)", "RegisterDialogueWithNPC(Unit#23)"));
}

// The reward place gives hint 45 only while the duergar's task is open:
// given by their speech, not yet rewarded.
TEST(VanguardOp4Duergar, TheRewardPlaceHintsOnlyWhileTheTaskIsOpen)
{
    // Each pass builds its own Mission, so the rewarded state cannot leak into the open-task pass.
    for (const bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "after the reward" : "task open");
        Mission m;
        m.Start();
        if (rewarded) {
            // This reaches the reward without the speech, so objective 48 is never given.
            FreeDuergar(m);
            m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("g_TrappedDuergar[0]"));
        } else {
            // This opens the task: the speech runs and its tag 15 is handled.
            KillDuergarGuards(m);
            m.AwaitTag(15, 0);
        }
        const Calls near = m.Near("WP_TRAPPED_DUERGAR_REWARD", 15);
        if (rewarded)
            EXPECT_THAT(near, NoLine("AddHint(*"));
        else
            EXPECT_THAT(near, ContainsInOrder({"MissionObjectivesIsComplete(48)", "AddHint(45)"}));
    }
}

// ---- The tower and the wizard ----------------------------------------------------

TEST(VanguardOp4Tower, OnlyTheFirstSpellWakesTheFlyers)
{
    Mission m;
    m.Start();
    // Reaching the trigger gives exactly two calls, the last enabling objective 40 with its marker
    // on the second sorcerer's waypoint.
    EXPECT_THAT(m.Near("WP_TOWER_TRIGGER", 10),
                testing::ElementsAre("GetPlayer(0)", "MissionObjectiveEnable(40, 0, WP_TOWER_SORCERER_2, false, false)"));
    // Spell 321 on sorcerer 0 breaks the stone and registers only the first flyer's death. Timers
    // 28 to 30 register the rest.
    const Calls cast = m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[0]"), 321);
    EXPECT_THAT(cast, ContainsInOrder({"ObjectGetPosition(PTERADON_STONE_PIECES_1, *", "EffectPlayPosition(93, *",
                                       "ObjectDeleteObject(PTERADON_STONE_PIECES_1)",
                                       "ObjectDeleteObject(PTERADON_STONE_PIECES_2)",
                                       "SoundPlaySoundAtWaypoint(264, WP_TOWER_TRIGGER, 0.7, 0, -1, false)",
                                       "UnitChangePlayer(Unit#27, 6)", "UnitChangePlayer(Unit#28, 6)",
                                       "UnitPlayAnimationOnce(Unit#29, 73, -1)", "RegisterUnitKilled(Unit#29)",
                                       "RegisterCountdownGameTimer(28, 0.5, -1)", "RegisterCountdownGameTimer(29, 0.7, -1)",
                                       "RegisterCountdownGameTimer(30, 1, -1)", "RegisterCountdownGameTimer(31, 4, -1)"}));
    // The other sorcerer is struck too: nothing happens again.
    EXPECT_TRUE(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[1]"), 321).empty());
    // At least four countdowns (28 to 31) are still pending.
    EXPECT_EQ(m.b.PendingCount(BSE_COUNTDOWN_TIMER_EXPIRED) >= 4, true);
    // Timers 28, 29 and 30 each register one more flyer's death, so with the spell's own
    // registration all four are watched.
    EXPECT_THAT(m.TimerCalls(28), HasLine("RegisterUnitKilled(Unit#30)"));
    EXPECT_THAT(m.TimerCalls(29), HasLine("RegisterUnitKilled(Unit#31)"));
    EXPECT_THAT(m.TimerCalls(30), HasLine("RegisterUnitKilled(Unit#32)"));
    // Timer 31 hands the four flyers to player 7. Each is matched by its saved name.
    const Calls hostile = m.TimerCalls(31);
    EXPECT_EQ(CountMatching(hostile, "UnitChangePlayer(*, 7)"), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_THAT(hostile, HasLine("UnitChangePlayer(" + m.SavedName("g_TowerPterodons[" + std::to_string(i) + "]") + ", 7)"))
            << "flyer " << i;
    // Each flyer's death registered once: four kills free the sorcerers.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m.KillSaved("g_TowerPterodons[" + std::to_string(i) + "]").empty());
    // The fourth kill completes objective 40, frees sorcerer Unit#27, arms timer 12 for 6 s and
    // starts the freed sorcerer's speech.
    const Calls freed = m.KillSaved("g_TowerPterodons[3]");
    EXPECT_THAT(freed, ContainsInOrder({"UnitMoveWaypoint(Unit#27, WP_TOWER_SORCERER_1, false, false, false, true)",
                                        "MissionObjectiveMarkAsComplete(40, true)", "UnitSetInvincible(Unit#27, false)",
                                        "UnitChangePlayer(Unit#27, 0)", "EnableBuildingType(30, true)",
                                        "AddLoreEntry(62, true)", "RegisterCountdownGameTimer(12, 6, -1)",
                                        "UnitIsUnitAlive(Unit#27)", "SetTerrainLayerToAboveGround()",
                                        "GameCameraScrollToUnit(Unit#27, 2)", "DialogueStartDialogueStream(*",
                                        "RegisterDialogueLine(22)"}));
    // Entry 13 is the nine-line stream whose last line reports tag 22.
    EXPECT_EQ(StreamEntries(m, freed), std::vector<int>{13});
    // The kill count stops at four.
    EXPECT_EQ(m.Saved("g_TowerPterodonKills"), 4u);
}

TEST(VanguardOp4Tower, TheSorcerersStreamSpeaksEachLineInBothVoices)
{
    Mission m;
    m.Start();
    // This time the spell hits the second sorcerer.
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[1]"), 321);
    // Sorcerer 0 is dead before the flyers fall, so only sorcerer 1 can speak.
    m.b.MarkDead(m.Saved("g_TowerSorcerers[0]"));
    // Kill i comes after timer 27 + i for i of at least 1, so each flyer's death is registered
    // before it is reported. Flyer 0's was registered by the spell.
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            m.RunTimer(27 + i);
        m.KillSaved("g_TowerPterodons[" + std::to_string(i) + "]");
    }
    const std::string stream = m.Name(m.Saved("g_DialogueStreams[13]"));
    // Each line ID appears twice, matching the two-voice pattern in entry 13's row.
    EXPECT_EQ(m.StreamLines(stream),
              (std::vector<std::uint32_t>{13000, 13000, 13005, 13005, 13010, 13010, 13015, 13015, 13020}));
    // The living sorcerer speaks every line.
    EXPECT_EQ(m.StreamSpeaker(stream), "Unit#28");
    // Reads the host's raw record of the stream. The assertion stops the test if the ID names no
    // stream.
    const auto* record = vhost::FindDialogueStream(m.b, m.Saved("g_DialogueStreams[13]"));
    ASSERT_NE(record, nullptr);
    // Even nodes carry one actor and slot value and odd nodes the other, while every node names
    // sorcerer 1 as the speaker.
    for (std::size_t i = 0; i < record->nodes.size(); ++i) {
        const bool first = i % 2 == 0;
        EXPECT_EQ(record->nodes[i].actor, first ? 105u : 106u) << i;
        EXPECT_EQ(record->nodes[i].slots[7], first ? 1196u : 1200u) << i;
        EXPECT_EQ(record->nodes[i].speaker, m.Saved("g_TowerSorcerers[1]")) << i;
    }
    // Tag 22 gives hint 47 and objective 155, registers building type 30 being built, and puts
    // Unit#28 in Unit#27's squad.
    const Calls spoke = m.TagCalls(22);
    EXPECT_THAT(spoke, ContainsInOrder({"AddHint(47)", "MissionObjectiveEnable(155, -1, -1, true, false)",
                                        "RegisterBuildingConstructed(30, 1, 0, 30)", "UnitSetLevel(Unit#27, 2)",
                                        "UnitAddToSquad(Unit#28, Unit#27)"}));
    // A report of building 30 being constructed gives exactly the experience award and the
    // completion of objective 155.
    EXPECT_THAT(m.FireAndCalls(BSE_BUILDING_CONSTRUCTED, 30),
                testing::ElementsAre("PlayerGiveGlobalExperience(0, 500, false, -1, true)",
                                     "MissionObjectiveMarkAsComplete(155, true)"));
}

TEST(VanguardOp4Tower, NoSpeechWhenBothSorcerersAreDead)
{
    Mission m;
    m.Start();
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[1]"), 321);
    // With both sorcerers dead, the fourth kill starts no speech.
    m.b.MarkDead(m.Saved("g_TowerSorcerers[0]"));
    m.b.MarkDead(m.Saved("g_TowerSorcerers[1]"));
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            m.RunTimer(27 + i);
        m.KillSaved("g_TowerPterodons[" + std::to_string(i) + "]");
    }
    // Stream slot 13 stays 0.
    EXPECT_EQ(m.Saved("g_DialogueStreams[13]"), 0u);
    // Timer 12 is still armed even without the speech.
    EXPECT_TRUE(m.TimerArmed(12));
}

// The wizard: the errand first, then one trade per talk in the list's order.
TEST(VanguardOp4Wizard, ErrandFirstThenOneTradePerTalkInOrder)
{
    Mission m;
    m.Start();
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[0]"), 321);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            m.RunTimer(27 + i);
        m.KillSaved("g_TowerPterodons[" + std::to_string(i) + "]");
    }
    // Timer 12 creates the wizard, sets his dialogue state to 1 and registers the first talk.
    const Calls arrives = m.TimerCalls(12);
    EXPECT_THAT(arrives, ContainsInOrder({"UnitCreateWithStateAnimState(40, 5, *, WP_CRAZY_WIZARD, 71, false, true)",
                                          "UnitSetNPCDialogueState(*, 1)", "RegisterDialogueWithNPC(*"}));
    const std::uint32_t wizard = m.Saved("g_Wizard");
    // The player already holds enough for all three rewards.
    vhost::SetPickupCount(m.b, 0, 71, 5);
    vhost::SetPickupCount(m.b, 0, 92, 4);
    vhost::SetPickupCount(m.b, 0, 17, 2);

    struct Talk {
        int stream;
        const char* reward;
    };
    // The errand enables objective 49 and creates nothing. Each trade creates its reward at its
    // own waypoint.
    const Talk talks[] = {{14, "MissionObjectiveEnable(49, -1, -1, true, false)"},
                          {16, "ObjectCreateObject(988, 0, *, WP_CRAZY_WIZARD_REWARD_1, 0)"},
                          {17, "ObjectCreateObject(958, 0, *, WP_CRAZY_WIZARD_REWARD_2, 0)"},
                          {18, "ObjectCreateObject(925, 0, *, WP_CRAZY_WIZARD_REWARD_4, 0)"}};
    for (const Talk& t : talks) {
        SCOPED_TRACE(t.stream);
        const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard);
        EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{t.stream});
        EXPECT_THAT(talk, HasLine(t.reward));
        EXPECT_THAT(talk, HasLine("RegisterDialogueLine(23)"));
        // The last trade (entry 18) creates two objects, the errand none, and the other trades
        // one.
        EXPECT_EQ(CountMatching(talk, "ObjectCreateObject(*"), t.stream == 18 ? 2u : t.stream == 14 ? 0u : 1u);
        const bool last = t.stream == 18;
        // After the last trade no talk is registered and objective 49 completes.
        EXPECT_EQ(CountMatching(talk, "RegisterDialogueWithNPC(*"), last ? 0u : 1u);
        EXPECT_EQ(CountMatching(talk, "MissionObjectiveMarkAsComplete(49, true)"), last ? 1u : 0u);
    }
    // The line's end: timer 52; done, the wizard leaves when his animation ends.
    m.AwaitTag(23, 0);
    // Timer 52 plays two animations and registers animation 11's end.
    const Calls leaving = m.TimerCalls(52);
    const std::string w = m.Name(wizard);
    EXPECT_THAT(leaving, ContainsInOrder({"UnitPlayAnimationOnce(" + w + ", 30, -1)",
                                          "UnitPlayAnimation(" + w + ", 71, -1, false)",
                                          "RegisterAnimationComplete(" + w + ", 11)"}));
    // The end of animation 11 only deletes the wizard.
    EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, wizard, 11), testing::ElementsAre("UnitDelete(" + m.Name(wizard) + ")"));
}

// The tower freed (its sorcerer's spell, its four pterodons), the wizard
// arrives and gives his errand; the wizard.
std::uint32_t TheWizardsErrand(Mission& m)
{
    // Start is called in here, so the caller must pass a Mission that has not been started.
    m.Start();
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[0]"), 321);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            m.RunTimer(27 + i);
        m.KillSaved("g_TowerPterodons[" + std::to_string(i) + "]");
    }
    // Runs the 6 s timer armed by the fourth kill, which creates the wizard.
    m.RunTimer(12);
    const std::uint32_t wizard = m.Saved("g_Wizard");
    // The first talk gives the errand (entry 14), so the next talk goes to the trades or the
    // reminder.
    m.Fire(BSE_DIALOGUE_WITH_NPC, wizard);
    return wizard;
}

TEST(VanguardOp4Wizard, WithoutItemsHeOnlyRemindsAndARewardCanComeAgain)
{
    Mission m;
    const std::uint32_t wizard = TheWizardsErrand(m);
    // With no items held, the talk gives only the reminder, entry 15.
    EXPECT_EQ(StreamEntries(m, m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard)), std::vector<int>{15});
    // The bog's toads give item 71; five of them buy the first reward, whose
    // trade takes them all.
    for (int i = 0; i < 5; ++i)
        vhost::SetPickupCount(m.b, 0, 71, static_cast<std::uint32_t>(i + 1));
    Calls trade = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard);
    EXPECT_EQ(StreamEntries(m, trade), std::vector<int>{16});
    // The trade removes item 71 and enables and completes objective 163 in one step.
    EXPECT_THAT(trade, ContainsInOrder({"PlayerRemoveMissionItem(0, 71)", "MissionObjectiveEnable(163, 0, -1, false, false)",
                                        "MissionObjectiveMarkAsComplete(163, false)"}));
    // The trade used up the items, so the next talk is the reminder again.
    EXPECT_EQ(StreamEntries(m, m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard)), std::vector<int>{15});
    vhost::SetPickupCount(m.b, 0, 71, 5);
    trade = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard);
    // Refilling to 5 gives trade 16 a second time: it is not limited to once.
    EXPECT_EQ(StreamEntries(m, trade), std::vector<int>{16});
}

// Each trade needs its full count of items: one fewer gets only the
// reminder, and the count itself the trade.
struct TradeCase {
    const char* name;
    // The pickup item, and how many of it the trade needs.
    std::uint32_t item, needed;
    int stream;
};

void PrintTo(const TradeCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp4WizardTrade : public ::testing::TestWithParam<TradeCase> {};

TEST_P(VanguardOp4WizardTrade, NeedsTheFullCount)
{
    const TradeCase& c = GetParam();
    Mission m;
    const std::uint32_t wizard = TheWizardsErrand(m);
    // One short of the need, for example 4 for the toad item; the wizard gives only the reminder.
    vhost::SetPickupCount(m.b, 0, c.item, c.needed - 1);
    Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard);
    EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{15});
    EXPECT_THAT(talk, NoLine("PlayerRemoveMissionItem(*"));
    vhost::SetPickupCount(m.b, 0, c.item, c.needed);
    talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard);
    EXPECT_EQ(StreamEntries(m, talk), std::vector<int>{c.stream});
    // At the full count the trade removes exactly that item.
    EXPECT_THAT(talk, HasLine("PlayerRemoveMissionItem(0, " + std::to_string(c.item) + ")"));
}

// Each case names its item, its count and the trade entry it leads to.
INSTANTIATE_TEST_SUITE_P(VanguardOp4, VanguardOp4WizardTrade,
                         ::testing::Values(TradeCase{"FiveToadItems", 71, 5, 16}, TradeCase{"FourItems92", 92, 4, 17},
                                           TradeCase{"TwoItems17", 17, 2, 18}),
                         [](const ::testing::TestParamInfo<TradeCase>& info) { return std::string(info.param.name); });

// ---- The trials ------------------------------------------------------------------

TEST(VanguardOp4Trials, FirstTrialAntechamberArchersAndPillars)
{
    Mission m;
    m.Start();
    // Exactly three calls: both newts are sent off and objective 41 completes.
    const Calls ante = m.Near("WP_ANTECHAMBER_TRIGGER", 10);
    EXPECT_THAT(ante, testing::ElementsAre("UnitMoveWaypoint(Unit#33, WP_ANTECHAMBER_NEWT_1_TARGET, true, false, false, true)",
                                           "UnitMoveWaypoint(Unit#34, WP_ANTECHAMBER_NEWT_2_TARGET, true, false, false, true)",
                                           "MissionObjectiveMarkAsComplete(41, true)"));
    // Reaching the first newt's target gives only hint 128.
    EXPECT_THAT(m.Near("WP_ANTECHAMBER_NEWT_1_TARGET", 5), testing::ElementsAre("AddHint(128)"));
    // With the first newt dead, only the second is left to pull the lever.
    m.b.MarkDead(m.Saved("g_AntechamberNewts[0]"));
    // Both newts are checked alive, and the living one, Unit#34, pulls the pillar lever.
    EXPECT_THAT(m.Near("WP_TEST1_PILLAR_TRIGGER", 8),
                testing::ElementsAre("UnitIsUnitAlive(Unit#33)", "UnitIsUnitAlive(Unit#34)",
                                     "UnitActivateObject(Unit#34, LEVER_FALLING_PILLAR, 47, true, false, true)"));
    // The pillar trap activates the four pillar objects at one target and plays two sounds.
    const Calls trap = m.FireAndCalls(BSE_TRAP_ACTIVATION, m.Id("Falling Pillar 4111"));
    EXPECT_THAT(trap, testing::ElementsAre("ObjectActivateMetaObject(TEST1_PILLAR_1_N, WP_PILLAR_TRAP_TARGET)",
                                           "ObjectActivateMetaObject(TEST1_PILLAR_2_N, WP_PILLAR_TRAP_TARGET)",
                                           "ObjectActivateMetaObject(TEST1_PILLAR_1_S, WP_PILLAR_TRAP_TARGET)",
                                           "ObjectActivateMetaObject(TEST1_PILLAR_2_S, WP_PILLAR_TRAP_TARGET)",
                                           "SoundPlaySoundAtWaypoint(2222, WP_PILLAR_TRAP_TARGET, -1, 0, -1, false)",
                                           "SoundPlaySoundAtWaypoint(2332, WP_PILLAR_TRAP_TARGET, -1, 0, -1, false)"));
    // The archers rise; their deaths are not watched.
    m.Near("WP_TEST1_TRIGGER", 8);
    // No kill event is pending for archer 0.
    EXPECT_EQ(m.b.FindPending(BSE_UNIT_KILLED, m.Saved("g_Trial1Archers[0]")), std::nullopt);
    // The dais: the guide speaks, then the trial sounds follow at 8 and 20 s.
    const Calls dais = m.Near("WP_ANTECHAMBER_DAIS", 10);
    EXPECT_THAT(dais, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "CameraFollowPath(\"CINE_DARROC_TRIAL_1\")",
                                       "DialoguePlayLine(57, 1300, true, 1000, *, 76, 1, true, -1, true)",
                                       "DialoguePlayLine(57, 1301, true, 1000, *, 76, 1, true, -1, true)",
                                       "CinematicEnd(1, true)", "UnitDelete(*", "RegisterCountdownGameTimer(39, 8, -1)",
                                       "RegisterCountdownGameTimer(40, 20, -1)",
                                       "MissionObjectiveEnable(127, -1, -1, true, false)",
                                       "CinematicFadeInAfterCinematic(1, true)"}));
    // Timer 39, armed for 8 s, starts two sounds.
    EXPECT_THAT(m.TimerCalls(39), testing::ElementsAre("SoundPlaySound(1210, 0.2, 1, -1, false)",
                                                       "SoundPlaySound(1212, 0.2, 10, -1, false)"));
    const Calls stop = m.TimerCalls(40);
    // Timer 40, armed for 20 s, stops two sounds.
    EXPECT_EQ(CountMatching(stop, "SoundStopSound(*, 10)"), 2u);
}

TEST(VanguardOp4Trials, SecondTrialNeedsAllThirteenDeaths)
{
    Mission m;
    m.Start();
    // The dais arms timer 11 for 3 s, which starts the fight.
    m.Near("WP_TEST2_DAIS", 10);
    EXPECT_DOUBLE_EQ(m.TimerDelay(11), 3.0);
    const Calls fight = m.TimerCalls(11);
    EXPECT_THAT(fight, ContainsInOrder({"RegisterCountdownGameTimer(47, 5, -1)",
                                        "UnitCreateWithStateAnimState(103, 4, *, WP_TEST2_VAMP_MAGE_1, 22, false, true)",
                                        "RegisterUnitNearWaypoint(*, WP_TEST2_SUNBEAM, 5)",
                                        "UnitCreateWithStateAnimState(102, 4, *, WP_TEST2_VAMP_MAGE_6, 22, false, true)",
                                        "RegisterUnitNearWaypoint(*, WP_TEST2_SUNBEAM, 4)"}));
    // Thirteen attackers, matching the three undead, three mages and seven vampires listed below.
    EXPECT_EQ(CountMatching(fight, "UnitAttackPlayerUnit(*, 0, false)"), 13u);
    // Timer 47, armed for 5 s in the fight, gives hint 126.
    EXPECT_THAT(m.TimerCalls(47), testing::ElementsAre("AddHint(126)"));
    // A vampire walking into the sun beam burns; its death counts like any other.
    const std::uint32_t burnt = m.Saved("g_Trial2Vampires[2]");
    // Entering the sun beam kills that vampire critically and does nothing else.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, burnt, m.Id("WP_TEST2_SUNBEAM")),
                testing::ElementsAre("UnitKillCritical(" + m.Name(burnt) + ")"));
    // Its kill event stays pending, so the burnt vampire's death still counts below.
    EXPECT_FALSE(m.b.FindPending(BSE_UNIT_KILLED, burnt) == std::nullopt);
    std::vector<std::string> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back("g_Trial2Undead[" + std::to_string(i) + "]");
        units.push_back("g_Trial2Mages[" + std::to_string(i) + "]");
    }
    for (int i = 0; i < 7; ++i)
        units.push_back("g_Trial2Vampires[" + std::to_string(i) + "]");
    // The first twelve deaths are silent.
    for (std::size_t i = 0; i + 1 < units.size(); ++i)
        EXPECT_TRUE(m.KillSaved(units[i]).empty()) << units[i];
    // The thirteenth death plays the completion cinematic, lights the braziers and opens the gate
    // and roadblock 2.
    const Calls passed = m.KillSaved(units.back());
    EXPECT_THAT(passed, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "CameraFollowPath(\"CINE_TEST2_COMPLETE\")",
                                         "MusicUnlockTheme()", "ObjectPlayAnimation(TEST2_BRAZIER_1, 30, -1, false)",
                                         "LightSetIsEnabled(\"TRIAL_2_LIGHT_0\", true)",
                                         "LightSetIsEnabled(\"TRIAL_2_LIGHT_13\", true)", "WaitGameTime(4)",
                                         "ObjectPlayAnimation(TEST3_GATE, 0, -1, false)",
                                         "SetRoadblockPassability(2, true)", "WaitGameTime(1.5)", "CinematicEnd(1, true)",
                                         "CinematicFadeInAfterCinematic(1, true)"}));
    // The light names carry no zero padding: 0 and 13 appear, and a padded 05 does not.
    EXPECT_THAT(passed, NoLine("LightSetIsEnabled(\"TRIAL_2_LIGHT_05\", *"));
}

struct ChampionItemCase {
    // The champion type passed to Mission, which decides the reward.
    std::uint32_t champion;
    int item; // -1: none
};

// Gives the same label the test name uses.
void PrintTo(const ChampionItemCase& c, std::ostream* os)
{
    *os << "Champion" << c.champion;
}

class VanguardOp4Trial3 : public ::testing::TestWithParam<ChampionItemCase> {};

TEST_P(VanguardOp4Trial3, TheHydrasDeathCompletesTheTrialsAndRewardsTheChampion)
{
    const ChampionItemCase& c = GetParam();
    // The second argument sets the champion type for the whole run.
    Mission m(kNormal, c.champion);
    m.Start();
    const Calls start = m.Near("WP_TEST3_TRIGGER", 8);
    EXPECT_THAT(start, ContainsInOrder({"CameraFollowPath(\"CINE_DARROC_TRIAL_3\")", "MusicPlayMusic(24, 2, 1, 1, false, 0)",
                                        "MusicLockTheme()", "MusicSetMusicPlayList(false, 24, 17, 18, 21, 13, 0, 8, -1, -1, -1)",
                                        "RegisterPlayerNearWaypoint(0, Hydra_Distant_Sound, 6)", "SoundStopSound(*, 1)",
                                        "CinematicEnd(1, true)", "UnitDelete(*",
                                        "SoundPlaySoundAtWaypoint(2064, Hydra_Distant_Sound_Front, -1, 0, -1, true)",
                                        "MissionObjectiveEnable(127, -1, -1, true, false)"}));
    // The hydra's death gives exactly one call, arming timer 24.
    EXPECT_THAT(m.KillCalls(m.Id("Hydra 0")), testing::ElementsAre("RegisterCountdownGameTimer(24, 1.5, -1)"));
    EXPECT_THAT(m.TimerCalls(24), testing::ElementsAre("CameraJitterFull(3, 0.95, 0)", "RegisterCountdownGameTimer(25, 3, -1)"));
    // Timer 25 completes objectives 127 and 42 and arms timer 55, which gives the reward.
    const Calls done = m.TimerCalls(25);
    EXPECT_THAT(done, ContainsInOrder({"CameraFollowPath(\"CINE_TEST3_COMPLETE\")", "ObjectPlayAnimation(SEAL_GATE, 0, -1, false)",
                                       "SetRoadblockPassability(3, true)", "MissionObjectiveMarkAsComplete(127, true)",
                                       "MissionObjectiveMarkAsComplete(42, false)", "RegisterCountdownGameTimer(55, 1, -1)"}));
    const Calls reward = m.TimerCalls(55);
    // Champion 141 expects no item at all.
    if (c.item < 0)
        EXPECT_THAT(reward, NoLine("PlayerGiveMissionItem(*"));
    else
        EXPECT_THAT(reward, HasLine("PlayerGiveMissionItem(0, " + std::to_string(c.item) + ", true)"));
}

// Each champion from 137 to 140 gets its own item, and 141 gets none.
INSTANTIATE_TEST_SUITE_P(VanguardOp4, VanguardOp4Trial3,
                         ::testing::Values(ChampionItemCase{137, 148}, ChampionItemCase{138, 151},
                                           ChampionItemCase{139, 150}, ChampionItemCase{140, 149},
                                           ChampionItemCase{141, -1}),
                         [](const ::testing::TestParamInfo<ChampionItemCase>& info) {
                             return "Champion" + std::to_string(info.param.champion);
                         });

// ---- The side places ---------------------------------------------------------------

// Each of the east zombies rises 0.3 s after the last and attacks when its
// rise ends.
TEST(VanguardOp4SidePlaces, EastCaveinZombiesRiseOneAfterTheOther)
{
    Mission m;
    m.Start();
    // Reaching the cave-in gives exactly two calls: timer 5 is armed for 0.3 s and a lore entry is
    // added.
    EXPECT_THAT(m.Near("WP_CAVEIN_EAST", 10),
                testing::ElementsAre("RegisterCountdownGameTimer(5, 0.3, -1)", "AddLoreEntry(63, true)"));
    // Three timer runs: the first two re-arm timer 5 and the third does not, so there are exactly
    // three zombies.
    for (int i = 1; i <= 3; ++i) {
        Calls rise = {"UnitCreate(47, 4, *, WP_CAVEIN_EAST_ZOMBIE_" + std::to_string(i) + ", false, true)",
                      "UnitSetOverrideParameters(*, 138)", "UnitFaceWaypoint(*, WP_CAVEIN_EAST, false, false)",
                      "UnitPlayAnimationOnce(*, 71, -1)", "RegisterAnimationComplete(*, 2)"};
        if (i < 3)
            rise.push_back("RegisterCountdownGameTimer(5, 0.3, -1)");
        // LinesLike turns the patterns into matchers, so the * parts match any argument.
        EXPECT_THAT(m.TimerCalls(5), testing::ElementsAreArray(vtest::LinesLike(rise))) << i;
    }
    // Each of them, the first and the last of their table included.
    for (int slot = 0; slot < 3; ++slot) {
        const std::uint32_t zombie = m.Saved("g_CaveinEastZombies[" + std::to_string(slot) + "]");
        // Animation 2's end sends only that zombie to attack.
        EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, zombie, 2),
                    testing::ElementsAre("UnitAttackPlayerUnit(" + m.Name(zombie) + ", 0, false)"))
            << "slot " << slot;
    }
}

// The west cave-in raises its three zombies at once; each faces the
// player, rises, and stands its ground without guarding.
TEST(VanguardOp4SidePlaces, WestCaveinZombiesRiseTogetherAndStandTheirGround)
{
    // Run on kHard.
    Mission m(kHard);
    m.Start();
    Calls expected = {"AddLoreEntry(63, true)"};
    for (int i = 1; i <= 3; ++i) {
        const Calls zombie = {"UnitCreate(47, 4, *, WP_CAVEIN_WEST_ZOMBIE_" + std::to_string(i) + ", false, true)",
                              "UnitSetOverrideParameters(*, 139)", "UnitFaceNearestPlayerUnit(*, 0, false, false)",
                              "UnitPlayAnimationOnce(*, 71, -1)", "UnitStandGuard(*, false, false)",
                              "UnitStandGround(*, true, false)"};
        // The three zombies' calls follow one another in a single report.
        expected.insert(expected.end(), zombie.begin(), zombie.end());
    }
    // The whole report must match exactly, in order.
    EXPECT_THAT(m.Near("WP_CAVEIN_WEST", 10), testing::ElementsAreArray(vtest::LinesLike(expected)));
}

// The plug-in's state outlives a battle: in a second battle in the plug-in
// already loaded, the east cave-in raises its three zombies again.
TEST(VanguardOp4SidePlaces, ASecondBattleInTheLoadedPlugInRaisesTheEastZombiesAgain)
{
    Mission m;
    m.Start();
    m.Near("WP_CAVEIN_EAST", 10);
    for (int i = 0; i < 3; ++i)
        m.RunTimer(5);
    // The count is at three before the second battle begins.
    ASSERT_EQ(m.Saved("g_CaveinEastSpawned"), 3u);
    // Setup runs again on the same Mission, so the plug-in's saved state from the first battle is
    // still there.
    m.Setup();
    m.RunTimer(0);
    m.Near("WP_CAVEIN_EAST", 10);
    // All three zombies rise again, so the count starts over in the new battle.
    for (int i = 1; i <= 3; ++i)
        EXPECT_THAT(m.TimerCalls(5), HasLine("UnitCreate(47, 4, *, WP_CAVEIN_EAST_ZOMBIE_" + std::to_string(i) + ", false, true)"))
            << i;
}

// A resumed game whose count of risen zombies is already three makes none
// when a pending timer 5 comes: the count never indexes past the three.
TEST(VanguardOp4SidePlaces, AFullEastCaveinRaisesNoFourthZombie)
{
    Mission m;
    m.Start();
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[0]"), 321);
    m.Near("WP_CAVEIN_EAST", 10);
    // A save block is edited and loaded, as when a game is resumed.
    Bytes block = m.SaveBlock();
    v4test::Layout().Set(block, "g_CaveinEastSpawned", 3);
    ASSERT_TRUE(m.LoadBlock(block));
    // Timer 5 survives the load.
    ASSERT_TRUE(m.TimerArmed(5));
    // With the count already at three, the timer does nothing.
    EXPECT_TRUE(m.TimerCalls(5).empty());
}

TEST(VanguardOp4SidePlaces, BloodQueenChamberLecternGoldAndSpikes)
{
    Mission m;
    m.Start();
    // The entrance swaps the objects for variant 1080, four of which use variant 1, and moves a
    // rat and the statue.
    const Calls entrance = m.Near("WP_BLOODQUEEN_ENTRANCE", 5);
    EXPECT_THAT(entrance, ContainsInOrder({"GameCameraScrollToWayPoint(WP_BLOODQUEEN, 3)",
                                           "RevealFogOfWarToPlayerAtWaypoint(0, WP_BLOODQUEEN, 6)",
                                           "RegisterCountdownGameTimer(54, 2, -1)", "ObjectGetPosition(*",
                                           "ObjectDeleteObject(*", "ObjectCreateObjectAtPositionWithVariant(1080, 0, *",
                                           "ObjectPlayAnimation(*, 0, -1, false)",
                                           "UnitMoveWaypoint(Unit#11, WP_BLOODQUEEN_RAT_SCURRY_1, true, false, false, true)",
                                           "ObjectPlayAnimation(BLOODQUEEN_STATUE, 1, -1, false)"}));
    EXPECT_EQ(CountMatching(entrance, "ObjectCreateObjectAtPositionWithVariant(1080, 0, *, 0, 1)"), 4u);
    const Calls sounds = m.TimerCalls(54);
    // Takes the first argument of timer 54's fifth call. An empty string is used when fewer than
    // five calls were made.
    const std::string loop = vtest::ArgOf(sounds.size() > 4 ? sounds[4] : "", 0);
    // ResultOf gives the handle returned by that sound call, so the lectern check below names the
    // exact loop it must stop.
    const std::string loopSound = m.ResultOf("SoundPlaySoundAtWaypoint(552, WP_BLOODQUEEN, -1, 0, -1, false)");
    // Using the lectern with action 44 stops the loop, gives lore and experience, and ends the fog
    // reveal.
    const Calls lectern = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("BLOODQUEEN_LECTURN"), 44);
    EXPECT_THAT(lectern, ContainsInOrder({"ObjectPlayAnimation(BLOODQUEEN_LECTURN, 1, -1, false)",
                                          "ObjectActivateMetaObject(BLOODQUEEN_STATUE, 0)",
                                          "SoundStopSound(" + loopSound + ", 5)", "RegisterCountdownGameTimer(33, 1.5, -1)",
                                          "ObjectCreateObjectAtPositionWithVariant(316, 0, *",
                                          "AddLoreEntry(30, true)", "AddLoreEntry(33, false)", "AddLoreEntry(34, false)",
                                          "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_BLOODQUEEN, 6)",
                                          "PlayerGiveGlobalExperience(0, 5000, false, -1, true)"}));
    // Five gold objects are not all; the sixth is.
    const char* gold[] = {"BLOODQUEEN_GOLD_CHEST_1", "BLOODQUEEN_GOLD_CHEST_2", "BLOODQUEEN_GOLD_PILE_1",
                          "BLOODQUEEN_GOLD_PILE_2",  "BLOODQUEEN_GOLD_PILE_3",  "BLOODQUEEN_GOLD_PILE_4"};
    for (int i = 0; i < 5; ++i)
        m.Fire(BSE_OBJECT_DESTROYED, m.Id(gold[i]));
    // Five of the six gold reports leave the flag at 0.
    EXPECT_EQ(m.Saved("g_AllGoldTaken"), 0u);
    m.Fire(BSE_OBJECT_DESTROYED, m.Id(gold[5]));
    EXPECT_EQ(m.Saved("g_AllGoldTaken"), 1u);
    // An empty spike slot (0) matches a trap reported as 0.
    m.Fire(BSE_TRAP_ACTIVATION, 0);
    // The flag is set.
    EXPECT_EQ(m.Saved("g_SpikeTrapSprung"), 1u);
}

TEST(VanguardOp4SidePlaces, ShrapnelTrapsAlsoPassTheSpikeTest)
{
    Mission m;
    m.Start();
    // Exactly two calls: the shrapnel object is activated and the trap is disabled.
    EXPECT_THAT(m.FireAndCalls(BSE_TRAP_ACTIVATION, m.Id("Exploding Shrapnel 4083")),
                testing::ElementsAre("ObjectActivateMetaObject(SHRAPNEL_TRAP_2, 15)",
                                     "EnableTrap(Exploding Shrapnel 4083, false)"));
    // The shrapnel trap leaves the spike flag at 0.
    EXPECT_EQ(m.Saved("g_SpikeTrapSprung"), 0u);
}

TEST(VanguardOp4SidePlaces, OnlyTheFirstSpyWaypointPlaysItsSide)
{
    // The first side reached plays its own cinematic and alert waypoint.
    for (const bool east : {true, false}) {
        Mission m;
        m.Start();
        const Calls first = m.Near(east ? "WP_SPY_EAST" : "WP_SPY_WEST", 20);
        EXPECT_THAT(first, ContainsInOrder({"RevealFogOfWarToPlayerAtWaypoint(0, WP_SPY_SPAWN, 10)",
                                            std::string("CameraFollowPath(\"") + (east ? "CINE_SPY_EAST" : "CINE_SPY_WEST") + "\")",
                                            std::string("UnitFaceWaypoint(*, ") + (east ? "WP_SPY_ALERT_EAST" : "WP_SPY_ALERT_WEST") + ", *",
                                            "UnitSetWaypoint(*, WP_SPY_SKULK_2_RETREAT)"}));
        // The other side then does nothing.
        EXPECT_TRUE(m.Near(east ? "WP_SPY_WEST" : "WP_SPY_EAST", 20).empty());
    }
}

TEST(VanguardOp4SidePlaces, CrackedPillarSpeaksOnlyToChampion138)
{
    // Only champion 138 gets the pillar's line.
    for (const std::uint32_t champion : {137u, 138u, 139u, 140u}) {
        Mission m(kNormal, champion);
        m.Start();
        const Calls calls = m.Near("WP_CRACKED_PILLAR", 8);
        if (champion == 138)
            EXPECT_THAT(calls, ContainsInOrder({"CinematicBeginSoftCinematicMode(false, false, true)", "EnableUserControl()",
                                                "ShowCursor()", "SetTerrainLayerToAboveGround()",
                                                "CameraFollowPath(\"CINE_CRACKED_PILLAR\")", "WaitGameTime(1)",
                                                "DialoguePlayLine(14, 1300, true, 0, -1, -1, -1, true, -1, true)",
                                                "CinematicEndSoftCinematicMode()"}));
        else
            EXPECT_THAT(calls, testing::ElementsAre("PlayerGetSelectedChampionType(0)")) << champion;
    }
}

TEST(VanguardOp4SidePlaces, TheBrambleRoadOpensAfterTheLizardGrid)
{
    Mission m;
    m.Start();
    // Destroying the grid gives only the 10 s timer 37.
    EXPECT_THAT(m.FireAndCalls(BSE_TOWN_GRID_DESTROYED, m.Id("LIZARD_GRID")),
                testing::ElementsAre("RegisterCountdownGameTimer(37, 10, -1)"));
    // Timer 37 opens roadblock 1, completes objective 46, links the stairs and arms timer 49.
    const Calls road = m.TimerCalls(37);
    EXPECT_THAT(road, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "UnitHideAll(true, 7, false)",
                                       "DialoguePlayLine(51, 1315, true, 0, *, 76, 3, true, -1, true)",
                                       "DeleteAllUnitsForPlayer(1)", "CinematicFadeInAfterCinematic(1, true)",
                                       "SetRoadblockPassability(1, true)", "MissionObjectiveMarkAsComplete(46, true)",
                                       "ObjectConnectJumpLinks(OVERWORLD_STAIRCASE_ZIGGURAT, UNDERWORLD_ZIGGURAT_STAIRCASE)",
                                       "CinematicBeginSoftCinematicMode(true, false, true)",
                                       "CameraMoveToCamWaypoint(\"CWP_BRAMBLES\", 2, true, true)",
                                       "RegisterCountdownGameTimer(49, 3, -1)"}));
    EXPECT_THAT(m.TimerCalls(49), ContainsInOrder({"ObjectKillObject(CITADEL_BRAMBLES, true)",
                                                   "RegisterCountdownGameTimer(50, 2, -1)"}));
    // Timer 50 ends the cinematic and the fog reveal.
    EXPECT_THAT(m.TimerCalls(50), testing::ElementsAre("CinematicEndSoftCinematicMode()",
                                                       "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_SILVERBLADE_SPAWN, 10)"));
    // Destroying the brambles later only opens roadblock 1 again.
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("CITADEL_BRAMBLES")),
                testing::ElementsAre("SetRoadblockPassability(1, true)"));
}

TEST(VanguardOp4SidePlaces, HydraSoundsFollowThePlayer)
{
    Mission m;
    m.Start();
    // The trial's start registers the distant-sound waypoint.
    m.Near("WP_TEST3_TRIGGER", 8);
    const Calls distant = m.Near("Hydra_Distant_Sound", 6);
    EXPECT_THAT(distant, ContainsInOrder({"SoundPlaySoundAtWaypoint(2064, Hydra_Distant_Sound, -1, 0, -1, false)",
                                          "SoundPlaySoundAtWaypoint(2065, Hydra_Distant_Sound, -1, 0, -1, false)",
                                          "SoundPlaySoundAtWaypoint(2066, Hydra_Distant_Sound, -1, 0, -1, false)",
                                          "RegisterPlayerNearWaypoint(0, Hydra_Sound_Trigger, 6)", "SoundStopSound(*, 1)"}));
    // The pit registers a count of units near it.
    const Calls pit = m.Near("Hydra_Sound_Trigger", 6);
    EXPECT_THAT(pit, ContainsInOrder({"RegisterNumUnitsNearWaypoint(0, 0, Hydra_Sound_Trigger, 50, -1, 2, -1, true)",
                                      "SoundStopSound(*, 1)"}));
    // The count report, fired with kNone, only re-arms the front waypoint.
    EXPECT_THAT(m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("Hydra_Sound_Trigger"), kNone),
                testing::ElementsAre("RegisterPlayerNearWaypoint(0, Hydra_Distant_Sound_Front, 15)"));
    // The front waypoint re-arms the distant one, so the sounds keep following the player.
    EXPECT_THAT(m.Near("Hydra_Distant_Sound_Front", 15),
                ContainsInOrder({"SoundPlaySoundAtWaypoint(2064, Hydra_Distant_Sound_Front, -1, 0, -1, false)",
                                 "SoundPlaySoundAtWaypoint(2065, Hydra_Distant_Sound_Front, -1, 0, -1, false)",
                                 "SoundPlaySoundAtWaypoint(2066, Hydra_Distant_Sound_Front, -1, 0, -1, false)",
                                 "RegisterPlayerNearWaypoint(0, Hydra_Distant_Sound, 15)"}));
}

// The forgotten spirit is called up by its waypoint and by the talk armed on
// it before it existed (the stored 0); it appears once, and a talk naming 0
// reaches nobody else.
TEST(VanguardOp4SidePlaces, TheForgottenSpiritAppearsOnce)
{
    // Run with the talk first and with the waypoint first.
    for (const bool talkFirst : {true, false}) {
        SCOPED_TRACE(talkFirst);
        Mission m;
        m.Start();
        // The talk is fired with ID 0.
        const auto talk = [&m] { return m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, 0); };
        const auto near = [&m] { return m.Near("WP_FORGOTTEN_SPIRITS_1", 15); };
        const Calls first = talkFirst ? talk() : near();
        const Calls second = talkFirst ? near() : talk();
        EXPECT_THAT(first, testing::ElementsAreArray(vtest::LinesLike(
                               {"UnitCreateWithStateAnimState(178, 5, *, WP_FORGOTTEN_SPIRITS_1, 82, false, true)",
                                "RegisterAnimationComplete(*, 9)"})));
        // Whichever comes second does nothing.
        EXPECT_TRUE(second.empty());
        const std::uint32_t spirit = m.Saved("g_ForgottenSpirit");
        // Animation 9's end starts entry 22, which arms tag 26.
        const Calls risen = m.FireAndCalls(BSE_ANIMATION_COMPLETE, spirit, 9);
        EXPECT_EQ(StreamEntries(m, risen), std::vector<int>{22});
        EXPECT_THAT(risen, HasLine("RegisterDialogueLine(26)"));
        // Tag 26 plays animation 84, registers its end and ends the soft cinematic.
        EXPECT_THAT(m.TagCalls(26), testing::ElementsAre("UnitPlayAnimationOnce(" + m.Name(spirit) + ", 84, -1)",
                                                         "RegisterAnimationComplete(" + m.Name(spirit) + ", 10)",
                                                         "CinematicEndSoftCinematicMode()"));
        // Animation 10's end deletes the spirit.
        EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, spirit, 10),
                    testing::ElementsAre("UnitDelete(" + m.Name(spirit) + ")"));
    }
}

TEST(VanguardOp4SidePlaces, FallingPillarCubeMonumentAndFaerieRing)
{
    Mission m;
    m.Start();
    // The waypoint launches the fall and arms timer 27 for 6 s.
    EXPECT_THAT(m.Near("WP_FALLING_PILLAR", 10),
                testing::ElementsAreArray(vtest::LinesLike({"ZerthFallLaunchZerth(*, WP_FALLING_PILLAR_ZERTHFALL, 0, 1, 0, 0, 0)",
                                                            "SoundPlaySound(1259, 0.7, 0, -1, false)",
                                                            "RegisterCountdownGameTimer(27, 6, -1)"})));
    // Timer 27 drops the pillar and makes it walkable.
    EXPECT_THAT(m.TimerCalls(27), testing::ElementsAre("ObjectActivateObject(FALLING_PILLAR)",
                                                       "SoundPlaySound(2461, 0.6, 0, -1, false)",
                                                       "ObjectEnableWalkableMesh(FALLING_PILLAR, true)"));
    EXPECT_THAT(m.Near("WP_GELATINOUS_CUBE_SPAWN", 20),
                testing::ElementsAreArray(vtest::LinesLike({"UnitCreate(35, 4, *, WP_GELATINOUS_CUBE_SPAWN, false, true)",
                                                            "UnitSetOverrideParameters(*, 156)"})));
    // Both the waypoint and the monument action (46) give lore 3.
    EXPECT_THAT(m.Near("WP_DARROC_MONUMENT", 10), testing::ElementsAre("AddLoreEntry(3, true)"));
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("DARROC_MONUMENT"), 46),
                testing::ElementsAre("AddLoreEntry(3, true)"));
    // The vine report kills the decal and the south-west vines, then links the ring's north-west
    // and south-east jump points.
    const Calls ring = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("FAERIE_RING_NW_VINES_DEST"));
    EXPECT_THAT(ring, ContainsInOrder({"CinematicFadeOutBeforeCinematic(0)", "CameraFollowPath(\"CINE_FAERIE_RING_ACTIVATE\")",
                                       "DecalKillDecal(Faerie Ring Vines Tainted 0)",
                                       "ObjectKillObject(FAERIE_RING_SW_VINES, true)", "WaitGameTime(6)",
                                       "ObjectConnectJumpLinks(FAERIE_RING_NW, FAERIE_RING_SE)", "CinematicEnd(1, true)",
                                       "CinematicFadeInAfterCinematic(1, true)"}));
}

// ---- Routing --------------------------------------------------------------------------

TEST(VanguardOp4Dispatch, ReportsThatDoNothing)
{
    Mission m;
    m.Start();
    // Armed waypoints with no reaction.
    EXPECT_TRUE(m.Near("WP_DWARVEN_SHRINE_ENTRANCE", 3).empty());
    EXPECT_TRUE(m.Near("WP_TEST3_HYDRA_TRIGGER", 15).empty());
    EXPECT_TRUE(m.Near("WP_TRAPPED_DUERGAR", 25).empty());
    // The golem's death, once it woke.
    m.Near("WP_ZERTH_GOLEM", 15);
    // Its death gives no calls.
    EXPECT_TRUE(m.KillSaved("g_ZerthGolem").empty());
}

// Every trigger armed by the start of play does something when it reports,
// but the ones meant to do nothing.
TEST(VanguardOp4Dispatch, EveryArmedTriggerReacts)
{
    // The factory builds a fresh started mission whenever the sweep needs one. The patterns list
    // the reports allowed to do nothing, and an empty result means no other armed trigger was
    // silent.
    const vtest::Lines quiet = vtest::SweepArmed(
        [] {
            auto m = std::make_unique<Mission>();
            m->Start();
            // Moved into the base pointer type that SweepArmed's factory returns.
            return std::unique_ptr<vtest::Mission>(std::move(m));
        },
        {"Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_DWARVEN_SHRINE_ENTRANCE, 3)",
         "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_TEST3_HYDRA_TRIGGER, 15)",
         "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_TRAPPED_DUERGAR, 25)",
         // the first wave's leader reaching the citadel
         "Event(BSE_UNIT_NEAR_WAYPOINT, *, WP_INVADERS_TARGET, 0)",
         // counted deaths that only raise a count below its mark (land
         // bridge, duergar and shrine guards, the first wave)
         "Event(BSE_UNIT_KILLED, Unit#*",
         // destroyed things and sprung traps that only count or set a flag:
         // the duergar's lower brambles and treasure, the blood queen's gold,
         // the spike traps, the graveyard building (before its generator runs)
         "Event(BSE_OBJECT_DESTROYED, TRAPPED_DUERGAR_BRAMBLES_BELOW_1, *", "Event(BSE_OBJECT_DESTROYED, TRAPPED_DUERGAR_TREASURE_*",
         "Event(BSE_OBJECT_DESTROYED, BLOODQUEEN_GOLD_*", "Event(BSE_TRAP_ACTIVATION, 0, *",
         "Event(BSE_TRAP_ACTIVATION, Spike *", "Event(BSE_BUILDING_DESTROYED, GRAVEYARD_SKINK_BUILDING, *",
         // the reward place before the duergar's task
         "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_TRAPPED_DUERGAR_REWARD, 15)"});
    // On failure the list of silent triggers is printed.
    EXPECT_TRUE(quiet.empty()) << testing::PrintToString(quiet);
}

// A report the mission routes by the ID it carries (the unit killed, the
// object or building destroyed, the trap sprung, the unit talked to, the
// object used) reaches only that ID's sub-plot: every saved field of the
// other sub-plots keeps its value, whatever counters and flags the report's
// own sub-plot moves.
TEST(VanguardOp4Dispatch, EachIdMovesOnlyItsOwnSubPlotsSavedState)
{
    struct Row {
        const char* what;
        // Runs before the snapshot to put the sub-plot into the state the report needs.
        void (*before)(Mission&);
        int code;
        const char* field; // the saved field holding the report's ID
        // The event's second argument, for example the context action number.
        std::uint32_t a2;
        // The fields expected to move, with their new values. For example, a treasure report
        // leaves g_DuergarTreasureLeft at 5 of 6.
        std::vector<std::pair<const char*, std::uint32_t>> own; // its sub-plot's fields and their new values
        // Fields that get new IDs and are therefore not compared.
        std::vector<std::string> made;                         // its fields that take new IDs
    };
    const auto nothing = [](Mission&) {};
    // The spell registers only flyer 0's death.
    const auto flyersWoken = [](Mission& m) {
        m.Near("WP_TOWER_TRIGGER", 10);
        m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[0]"), 321);
    };
    // Timers 28 to 30 register flyers 1 to 3, so the last flyer's death is watched.
    const auto allFlyersWoken = [](Mission& m) {
        m.Near("WP_TOWER_TRIGGER", 10);
        m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[0]"), 321);
        for (std::uint32_t timer : {28u, 29u, 30u})
            m.RunTimer(timer);
    };
    const auto trial2Fight = [](Mission& m) { StartTrial2Fight(m); };
    const Row rows[] = {
        {"a land-bridge turtle", nothing, BSE_UNIT_KILLED, "g_LandbridgeTurtles[0]", 0, {{"g_LandbridgeKills", 1}}, {}},
        {"a land-bridge lizard man", nothing, BSE_UNIT_KILLED, "g_LandbridgeLizardmen[1]", 0, {{"g_LandbridgeKills", 1}}, {}},
        {"a land-bridge archer", nothing, BSE_UNIT_KILLED, "g_LandbridgeArchers[0]", 0, {{"g_LandbridgeKills", 1}}, {}},
        {"a shrine priestess", nothing, BSE_UNIT_KILLED, "g_ShrinePriestesses[0]", 0, {{"g_ShrineGuardKills", 1}}, {}},
        {"a shrine strider", nothing, BSE_UNIT_KILLED, "g_ShrineStriders[1]", 0, {{"g_ShrineGuardKills", 1}}, {}},
        {"a shrine skulk", nothing, BSE_UNIT_KILLED, "g_ShrineSkulks[0]", 0, {{"g_ShrineGuardKills", 1}}, {}},
        {"a duergar guard of the first kind", nothing, BSE_UNIT_KILLED, "g_DuergarGuardsA[1]", 0,
         {{"g_DuergarGuardKills", 1}}, {}},
        {"a duergar guard of the second kind", nothing, BSE_UNIT_KILLED, "g_DuergarGuardsB[3]", 0,
         {{"g_DuergarGuardKills", 1}}, {}},
        {"a first-wave invader", nothing, BSE_UNIT_KILLED, "g_WaveUnits[0]", 0, {{"g_WaveKills", 1}}, {}},
        {"the hydra", nothing, BSE_UNIT_KILLED, "g_Hydra", 0, {}, {}},
        {"a tower flyer", flyersWoken, BSE_UNIT_KILLED, "g_TowerPterodons[0]", 0, {{"g_TowerPterodonKills", 1}}, {}},
        {"a trial-2 unit", trial2Fight, BSE_UNIT_KILLED, "g_Trial2Undead[0]", 0, {{"g_Trial2Kills", 1}}, {}},
        // The other end of each table: a look-up that skips the first slot
        // or stops short of the last fails here.
        {"the other land-bridge turtle", nothing, BSE_UNIT_KILLED, "g_LandbridgeTurtles[1]", 0, {{"g_LandbridgeKills", 1}}, {}},
        {"the other land-bridge lizard man", nothing, BSE_UNIT_KILLED, "g_LandbridgeLizardmen[0]", 0,
         {{"g_LandbridgeKills", 1}}, {}},
        {"the other land-bridge archer", nothing, BSE_UNIT_KILLED, "g_LandbridgeArchers[1]", 0, {{"g_LandbridgeKills", 1}}, {}},
        {"the other shrine priestess", nothing, BSE_UNIT_KILLED, "g_ShrinePriestesses[1]", 0, {{"g_ShrineGuardKills", 1}}, {}},
        {"the other shrine strider", nothing, BSE_UNIT_KILLED, "g_ShrineStriders[0]", 0, {{"g_ShrineGuardKills", 1}}, {}},
        {"the other shrine skulk", nothing, BSE_UNIT_KILLED, "g_ShrineSkulks[1]", 0, {{"g_ShrineGuardKills", 1}}, {}},
        {"the first duergar guard of the first kind", nothing, BSE_UNIT_KILLED, "g_DuergarGuardsA[0]", 0,
         {{"g_DuergarGuardKills", 1}}, {}},
        {"the first duergar guard of the second kind", nothing, BSE_UNIT_KILLED, "g_DuergarGuardsB[0]", 0,
         {{"g_DuergarGuardKills", 1}}, {}},
        {"the last first-wave invader", nothing, BSE_UNIT_KILLED, "g_WaveUnits[2]", 0, {{"g_WaveKills", 1}}, {}},
        {"the last tower flyer", allFlyersWoken, BSE_UNIT_KILLED, "g_TowerPterodons[3]", 0, {{"g_TowerPterodonKills", 1}}, {}},
        {"the last trial-2 undead", trial2Fight, BSE_UNIT_KILLED, "g_Trial2Undead[2]", 0, {{"g_Trial2Kills", 1}}, {}},
        {"the first trial-2 mage", trial2Fight, BSE_UNIT_KILLED, "g_Trial2Mages[0]", 0, {{"g_Trial2Kills", 1}}, {}},
        {"the last trial-2 mage", trial2Fight, BSE_UNIT_KILLED, "g_Trial2Mages[2]", 0, {{"g_Trial2Kills", 1}}, {}},
        {"the first trial-2 vampire", trial2Fight, BSE_UNIT_KILLED, "g_Trial2Vampires[0]", 0, {{"g_Trial2Kills", 1}}, {}},
        {"the last trial-2 vampire", trial2Fight, BSE_UNIT_KILLED, "g_Trial2Vampires[6]", 0, {{"g_Trial2Kills", 1}}, {}},
        {"the last of the duergar's upper brambles", nothing, BSE_OBJECT_DESTROYED, "g_DuergarBrambles[11]", 0,
         {{"g_DuergarFreed", 1}}, {}},
        {"the first spike trap looked up", nothing, BSE_TRAP_ACTIVATION, "g_SpikeTraps[2]", 0, {{"g_SpikeTrapSprung", 1}}, {}},
        {"the last spike trap", nothing, BSE_TRAP_ACTIVATION, "g_SpikeTraps[9]", 0, {{"g_SpikeTrapSprung", 1}}, {}},
        {"the first duergar treasure", nothing, BSE_OBJECT_DESTROYED, "g_DuergarTreasure[0]", 0, {{"g_DuergarTreasureLeft", 5}}, {}},
        {"the first blood queen gold", nothing, BSE_OBJECT_DESTROYED, "g_BloodQueenGold[0]", 0, {{"g_GoldTaken", 1}}, {}},
        {"the last blood queen gold", nothing, BSE_OBJECT_DESTROYED, "g_BloodQueenGold[5]", 0, {{"g_GoldTaken", 1}}, {}},
        {"the duergar's upper brambles", nothing, BSE_OBJECT_DESTROYED, "g_DuergarBrambles[0]", 0,
         {{"g_DuergarFreed", 1}}, {}},
        {"a duergar treasure", nothing, BSE_OBJECT_DESTROYED, "g_DuergarTreasure[5]", 0, {{"g_DuergarTreasureLeft", 5}}, {}},
        {"blood queen gold", nothing, BSE_OBJECT_DESTROYED, "g_BloodQueenGold[2]", 0, {{"g_GoldTaken", 1}}, {}},
        {"the citadel brambles", nothing, BSE_OBJECT_DESTROYED, "g_CitadelBrambles", 0, {}, {}},
        {"the faerie ring's vines", nothing, BSE_OBJECT_DESTROYED, "g_FaerieRingNwVinesDest", 0, {}, {}},
        {"the graveyard building", nothing, BSE_BUILDING_DESTROYED, "g_GraveyardSkinkBuilding", 0,
         {{"g_GraveyardBuildingDown", 1}}, {}},
        {"the lizard outpost", nothing, BSE_BUILDING_DESTROYED, "g_LizardOutpost", 0, {{"g_OutpostDestroyed", 1}}, {}},
        {"the falling pillar", nothing, BSE_TRAP_ACTIVATION, "g_FallingPillarTrap", 0, {}, {}},
        {"the first shrapnel trap", nothing, BSE_TRAP_ACTIVATION, "g_ShrapnelTraps[0]", 0, {}, {}},
        {"the second shrapnel trap", nothing, BSE_TRAP_ACTIVATION, "g_ShrapnelTraps[1]", 0, {}, {}},
        {"the talking mage", nothing, BSE_DIALOGUE_WITH_NPC, "g_AncientMages[1]", 0, {}, {}},
        {"the forgotten spirit still to come", nothing, BSE_DIALOGUE_WITH_NPC, "g_ForgottenSpirit", 0, {},
         {"g_ForgottenSpirit"}},
        {"the blood queen's lectern", nothing, BSE_OBJECT_CONTEXT_ACTION, "g_BloodQueenLectern", 44, {},
         {"g_BloodQueenLamps[0]", "g_BloodQueenLamps[1]", "g_BloodQueenLamps[2]", "g_BloodQueenLamps[3]"}},
        {"the monument", nothing, BSE_OBJECT_CONTEXT_ACTION, "g_Monument", 46, {}, {}},
    };
    // The layout names every saved field and can read it from a block.
    const vtest::BlockLayout layout = v4test::Layout();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh Mission per row, so rows cannot affect one another.
        Mission m;
        m.Start();
        r.before(m);
        const Bytes before = m.SaveBlock();
        // The report carries the ID read from the row's saved field.
        m.Fire(r.code, m.Saved(r.field), r.a2);
        const Bytes after = m.SaveBlock();
        ASSERT_EQ(after.size(), before.size());
        // Own fields must hold their new value, made fields are skipped, and every other field
        // must match the snapshot.
        for (const vtest::BlockField& f : layout.Fields()) {
            const auto own = std::find_if(r.own.begin(), r.own.end(), [&](const auto& o) { return f.name == o.first; });
            if (own != r.own.end()) {
                EXPECT_EQ(layout.Get(after, f.name), own->second) << f.name;
            } else if (std::find(r.made.begin(), r.made.end(), f.name) == r.made.end()) {
                // A field that moved is named in the failure message.
                EXPECT_EQ(layout.Get(after, f.name), layout.Get(before, f.name)) << f.name << " moved";
            }
        }
    }
}

} // namespace
