// Primer_Op_3 from the game's side: the opening at the start timer (Setup's
// calls are in journals/setup.journal), what the map's units are given from
// the start, the sweep at the start, the saved block, and mission-host
// playing it to the win.
#include <set>

#include "PrimerOp3Test.h"
#include "vhost/testing/BlockLayout.h"

namespace primer3 {
namespace {

class PrimerOp3Setup : public PrimerOp3 {};

TEST_F(PrimerOp3Setup, OpeningAtTheStartTimer)
{
    Lines expected = {"GameCameraScrollToWayPoint(WP_CAMERA_START, 0.1)", "CinematicFadeInAfterCinematic(1, true)"};
    Append(expected, Says({4000, 4005, 3507}));
    Append(expected, {"DisableFogOfWar(false)", "EnableShroud(false)"});
    Append(expected, Says({4010, 4015, 4020}));
    Append(expected, {"SetRoadblockPassability(1, true)", "RegisterPlayerNearWaypoint(0, WP_ZERTH_AREA, 10)",
                      Reminder(1)});
    EXPECT_THAT(RunTimer(0), ElementsAreArray(LinesLike(expected)));
}

// The player's three units are made invincible once badly hurt.
TEST_F(PrimerOp3Setup, BadlyHurtUnitsBecomeInvincible)
{
    for (const char* unit : {"BARB_1", "BARB_2", "ROGUE"}) {
        SCOPED_TRACE(unit);
        EXPECT_THAT(FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, Id(unit), 25), ElementsAreArray(LinesLike({std::string("UnitSetInvincible(") + unit + ", true)"})));
    }
}

// ---- Primer_Op_3's saved block: version 1, twelve IDs, the stage word and the potion-lost byte;
// Load restores them and re-runs only the look-ups and the narrator, and the lessons go on from the
// restored stage.

class PrimerOp3SaveLoad : public PrimerOp3 {
protected:
    // The block as the fields stand: the IDs in the block's order (the
    // healed unit, scroll and potion given), the stage, potion lost.
    Bytes Block(unsigned healed, unsigned scroll, unsigned potion, unsigned stage, unsigned char lost)
    {
        Bytes out;
        PutWord(out, 1);
        for (unsigned id : {Id("BARB_1"), Id("BARB_2"), healed, Id("CHEST_1"), Id("CHEST_2"), Id("ROGUE"),
                            Id("MINOTAUR_1"), Id("MINOTAUR_2"), scroll, potion, Id("ABOVE_JUMPLINK"),
                            Id("BELOW_JUMPLINK"), stage})
            PutWord(out, id);
        out.push_back(lost);
        return out;
    }
};

Lines LoadCalls()
{
    Lines s = WaypointLookups();
    Append(s, {"DialogueEnableSpeech()", "DialogueEnableSubtitles()", "DialogueLoadActor(10)",
               "SoundEnableNarratorEvents(false)"});
    return s;
}

TEST_F(PrimerOp3SaveLoad, SaveAfterSetupWritesTheLookedUpIdsAndNothingCreated)
{
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(block.size(), 4u + 53u);
    EXPECT_EQ(block, Block(0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0));
}

// Late in the lessons every field holds a value of its own: each lies at
// its offset (the created healed unit, scroll and potion among the map's
// IDs, stage 14, the potion lost).
TEST_F(PrimerOp3SaveLoad, EachFieldLiesAtItsOffsetLateInTheLessons)
{
    ToStage12();
    Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 2);
    Fire(BSE_BACKPACK_CLOSED, 0);
    Fire(BSE_BACKPACK_OPENED, 0);
    const unsigned healed = b.FindPending(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)->a[0];
    ASSERT_EQ(b.NameOf(healed), "Unit#1");
    ASSERT_EQ(b.NameOf(m_Scroll), "Object#1");
    ASSERT_EQ(b.NameOf(m_Potion), "Object#2");
    const Bytes expected = Block(healed, m_Scroll, m_Potion, 14, 1);
    std::set<unsigned> words;
    for (std::size_t at = 4; at + 4 <= expected.size(); at += 4)
        words.insert(WordAt(expected, at));
    ASSERT_EQ(words.size(), 13u) << "no two words alike";
    const std::size_t mark = m.Mark();
    EXPECT_EQ(m.SaveBlock(), expected);
    EXPECT_THAT(m.CallsSince(mark), IsEmpty()) << "the IDs are written as they are (no ValidateID)";
}

TEST_F(PrimerOp3SaveLoad, LoadRestoresTheBlockByteForByte)
{
    const Bytes block = Block(0x11111111u, 0x22222222u, 0x33333333u, 14, 1);
    Lines calls;
    ASSERT_TRUE(LoadBlock(block, &calls));
    EXPECT_THAT(calls, ElementsAreArray(LinesLike(LoadCalls())));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST_F(PrimerOp3SaveLoad, LoadRefusesOtherVersionsAndShortBlocks)
{
    Bytes v0 = Block(0, 0, 0, 3, 0), v2 = v0, shortBlock = v0, noFlag = v0;
    v0[0] = 0;
    v2[0] = 2;
    shortBlock.resize(4 + 40);
    noFlag.pop_back();
    for (const Bytes& block : {v0, v2, shortBlock, noFlag, Bytes{}}) {
        SCOPED_TRACE(block.size());
        Lines calls;
        EXPECT_FALSE(LoadBlock(block, &calls));
        EXPECT_THAT(calls, IsEmpty());
    }
}

TEST_F(PrimerOp3SaveLoad, AFailedWriteOrReadFailsTheSaveOrLoad)
{
    std::string good;
    ASSERT_TRUE(m.SaveGame(0, &good));
    EXPECT_GT(m.FirstHarmlessWriteFault(), 15u) << "the first 15 writes each fail the save";
    EXPECT_GT(m.FirstHarmlessReadFault(good), 15u) << "the first 15 reads each fail the load";
    EXPECT_TRUE(m.LoadGame(good));
}

// Resumed while the guards are still to be killed: the restored IDs and
// stage carry the lessons on to the end.
TEST_F(PrimerOp3SaveLoad, LessonsGoOnAfterAResume)
{
    ToStage10();
    EXPECT_THAT(SaveAndResume(), ElementsAreArray(LinesLike(LoadCalls())));
    Fire(BSE_UNIT_KILLED, Id("MINOTAUR_1"));
    const Lines both = FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2"));
    ASSERT_GE(both.size(), 4u);
    EXPECT_EQ(both[3], Said(4270));

    unsigned scroll = 0, potion = 0;
    for (const vhost::Registration& r : b.Pending()) {
        if (r.code != BSE_OBJECT_DESTROYED)
            continue;
        (b.NameOf(r.a[0]) == "Object#1" ? scroll : potion) = r.a[0];
    }
    Fire(BSE_OBJECT_DESTROYED, potion);
    EXPECT_THAT(SaveAndResume(), ElementsAreArray(LinesLike(LoadCalls())));
    // Which item was picked up is not kept: the scroll's pick-up after the
    // resume offers the potion again instead of checking the items.
    EXPECT_THAT(FireAndCalls(BSE_OBJECT_DESTROYED, scroll), ElementsAreArray(LinesLike({"ObjectSetContextTargetable(" + b.NameOf(potion) + ", false)", Said(4315),
                     "ObjectSetContextTargetable(" + b.NameOf(potion) + ", true)"})));
}

// A game saved before the healing and loaded into the same plug-in after
// the battle was won (the game need not load the plug-in afresh) is played
// on: the ended battle is not the loaded one, and its stage reminds again.
TEST_F(PrimerOp3SaveLoad, ASaveLoadedIntoTheSamePluginAfterTheEndIsPlayedOn)
{
    ToStage14();
    const Bytes block = m.SaveBlock();
    Fire(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, m_Healed, 52);
    ASSERT_TRUE(b.Ended());
    ASSERT_TRUE(b.CallLoadOnBlock(block));
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 10, 0, 14),
                ElementsAreArray(LinesLike({Said(4375), Reminder(14, "10")})));
}

// Potion lost is kept across a resume.
TEST_F(PrimerOp3SaveLoad, PotionLostSurvivesAResume)
{
    ToStage11();
    Fire(BSE_OBJECT_DESTROYED, m_Potion);
    Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 2);
    SaveAndResume();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 57u);
    EXPECT_EQ(block.back(), 1);
    EXPECT_EQ(block[4 + 48], 12); // the stage word: the potion's pick-up
}

// Every registration armed by Setup and the opening does something when it
// reports on its own in a fresh battle, but the player's units getting hurt
// before the lessons need it: their health triggers are armed by Setup.
TEST(PrimerOp3Sweep, EveryRegistrationOfTheStartActs)
{
    const auto started = [] {
        auto m = SetUpBattle(PRIMER_OP_3_PLUGIN);
        m->RunTimer(0);
        return m;
    };
    EXPECT_THAT(SweepArmed(started, {}), IsEmpty());
}

// ---- mission-host plays Primer_Op_3 to its victory: with the walkthrough, and as the simulated
// player on its own.

TEST(PrimerOp3Walkthrough, VictoryScriptsWin)
{
    struct Case {
        const char* script;
        const char* outcome;
    };
    const Case cases[] = {
        {"victory.txt", "won (cause 10 BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)"},
        {"victory_items.txt", "won (cause 55 BSE_OBJECT_DESTROYED)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_TRUE(vtest::ReachedOutcome(vtest::PlayWalkthrough(PRIMER_OP_3_PLUGIN, PRIMER_OP_3_WALKTHROUGHS, c.script),
                                          0, c.outcome));
    }
}

TEST(PrimerOp3Walkthrough, SimulatedPlayerWins)
{
    EXPECT_TRUE(vtest::ReachedOutcome(vtest::PlayMission(PRIMER_OP_3_PLUGIN), 0, "won"));
}

} // namespace
} // namespace primer3

// A battle played partway leaves nothing behind for the next one in the
// same loaded plug-in.
TEST(PrimerOp3SecondBattle, StartsAsAFreshOne)
{
    // A new battle keeps nothing of the last one: its block is compared
    // byte for byte.
    vtest::RestartCheck check;
    check.plugin = PRIMER_OP_3_PLUGIN;
    check.walkthroughs = PRIMER_OP_3_WALKTHROUGHS;
    vtest::ExpectRestartPlaysAsFresh(check);
}

// Whatever a battle before it in the loaded plug-in left in the block's
// fields (the IDs, the stage, the flag), Setup starts each as a fresh
// plug-in does.
TEST(PrimerOp3SecondBattle, SetupStartsEveryFieldAfresh)
{
    primer::ExpectSetupStartsEveryFieldAfresh(PRIMER_OP_3_PLUGIN, primer3::Layout());
}
