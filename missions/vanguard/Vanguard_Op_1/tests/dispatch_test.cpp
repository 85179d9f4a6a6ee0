// Vanguard_Op_1 Event: the reports handled in place, the routing where two
// branches could both apply, and the hint timers.
#include "MissionTest.h"
#include "StateLayout.h"

namespace {

using v1test::Find;
using v1test::Has;
using v1test::InOrder;
using v1test::Mission;
using v1test::Named;
using vhost::Value;

TEST(Dispatch, MayorBelowThirtyPercentIsInvincibleAgain)
{
    Mission m;
    m.Start();
    const std::uint32_t mayor = v1test::Get(m.SaveBlock(), "g_Mayor");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, mayor, 30);
    EXPECT_EQ(m.Calls(mark), std::vector<std::string>{"UnitSetInvincible(" + m.b.NameOf(mayor) + ", true)"});
}

// Arrivals of player 0 handled in place, and those that do nothing.
TEST(Dispatch, PlayerArrivalsHandledInPlace)
{
    struct Case {
        const char* waypoint;
        std::uint32_t radius;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"WP_VILLAGE_2", 6,
         {"StopRevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40)",
          "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 30)"}},
        {"WP_MUSIC_FADE_BARRICADE", 10, {"MusicStopMusic(3)"}},
        {"WP_MUSIC_FADE_FROST_GIANT", 20, {"MusicStopMusic(3)"}},
        // No row: armed, reported, nothing happens.
        {"WP_FAERIE_RING_1", 10, {}},
        {"WP_SPIRIT", 10, {}},
        {"WP_WIZ_GO_2", 5, {}},
        {"WP_UNDERWORLD_ENTRANCE", 5, {}},
        {"WP_FAERIE_RING_2", 20, {}},
        {"WP_BUGBEARS_1", 18, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waypoint);
        Mission m;
        m.Start();
        const std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(c.waypoint), c.radius);
        EXPECT_EQ(m.Calls(mark), c.calls);
    }
}

TEST(Dispatch, VillageReachedIsRemembered)
{
    Mission m;
    m.Start();
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_VillageReached"), 0u);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE_2"), 6);
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_VillageReached"), 1u);
}

TEST(Dispatch, BarricadeEttinAttacksWhenThePlayerComesClose)
{
    Mission m;
    m.Start();
    const std::uint32_t ettin = v1test::Get(m.SaveBlock(), "g_BarricadeEttin");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE_ETTIN_ATTACK"), 10);
    EXPECT_EQ(m.Calls(mark), std::vector<std::string>{"UnitAttackPlayerUnit(" + m.b.NameOf(ettin) + ", 0, false)"});
}

// The first Zerth field reached gives the two lore entries; the others nothing.
TEST(Dispatch, ZerthLoreOnlyOnce)
{
    for (const char* first : {"WP_ZERTHS_1", "WP_ZERTHS_2", "WP_ZERTHS_3"}) {
        SCOPED_TRACE(first);
        Mission m;
        m.Start();
        std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(first), 7);
        EXPECT_EQ(m.Calls(mark), (std::vector<std::string>{"AddLoreEntry(42, true)", "AddLoreEntry(43, false)"}));
        mark = m.Mark();
        for (const char* other : {"WP_ZERTHS_1", "WP_ZERTHS_2", "WP_ZERTHS_3"})
            if (std::string(other) != first)
                m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(other), 7);
        EXPECT_TRUE(m.Calls(mark).empty());
    }
}

// The first pickup item gives hint 18, with lore 44 for the item types 2, 40
// and 41 and a watch for losing any other item; later items give nothing.
TEST(Dispatch, FirstPickupItem)
{
    struct Case {
        std::uint32_t item;
        std::string first;
    };
    for (const Case& c : {Case{10, "RegisterPlayerLostPickupItem(0, 10, -1)"}, Case{2, "AddLoreEntry(44, true)"},
                          Case{40, "AddLoreEntry(44, true)"}, Case{41, "AddLoreEntry(44, true)"}}) {
        SCOPED_TRACE(c.item);
        Mission m;
        m.Start();
        std::size_t mark = m.Mark();
        m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.item, v1test::kNone);
        EXPECT_EQ(m.Calls(mark),
                  (std::vector<std::string>{"HasMissionBeenCompleted(18)", c.first, "AddHint(18)"}));
        mark = m.Mark();
        m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.item == 10 ? 2 : 10, v1test::kNone);
        EXPECT_TRUE(m.Calls(mark).empty());
    }
}

TEST(Dispatch, NoPickupHintOnceTheSecondCampaignWasPlayed)
{
    Mission m;
    m.Start();
    m.b.AnswerFor("HasMissionBeenCompleted", {Value::U(18)}, Value::B(true));
    std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 2, v1test::kNone);
    EXPECT_EQ(m.Calls(mark), std::vector<std::string>{"HasMissionBeenCompleted(18)"});
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_PickupHintShown"), 0u);
}

TEST(Dispatch, HintsOfReportsWithoutHandlers)
{
    Mission m;
    m.Start(137);
    const std::uint32_t champion = v1test::Get(m.SaveBlock(), "g_Champion");
    struct Case {
        int code;
        std::uint32_t a1, a2;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {BSE_SECONDARY_RESOURCE_COLLECTED, 0, 1, {"AddHint(123)"}},
        {BSE_UNIT_SPELL_USAGE_POINTS_ABOVE_PERCENTAGE, champion, 240, {"AddHint(113)"}},
        {BSE_HOST_EVENT_143, 0, 0, {"AddHint(7)"}},
        // Low Zerths: hint 109 once, whichever of the two codes comes first.
        {BSE_ZERTHS_BELOW_AMOUNT, 0, 25, {"AddHint(109)"}},
        {BSE_HOST_EVENT_98, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::size_t mark = m.Mark();
        m.Fire(c.code, c.a1, c.a2);
        EXPECT_EQ(m.Calls(mark), c.calls);
    }
}

// Reports that only leave a flag behind.
TEST(Dispatch, FlagReports)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ANY_PLAYER_UNIT_SELECTED);
    m.Fire(BSE_ANY_PLAYER_UNIT_IN_MOVE_ORDER);
    m.Fire(BSE_UNIT_PRODUCED);
    m.Fire(BSE_HOST_EVENT_93);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 10, v1test::kNone); // arms the lost-item watch
    m.Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 10, v1test::kNone);
    const auto block = m.SaveBlock();
    for (const char* flag : {"g_UnitSelected", "g_MoveOrderGiven", "g_UnitProduced", "g_Event93Seen",
                             "g_PickupItemLost"})
        EXPECT_EQ(v1test::Get(block, flag), 1u) << flag;
    for (const char* flag : {"g_BuildingConstructed", "g_TrainingStarted", "g_ContextActionUsed"})
        EXPECT_EQ(v1test::Get(block, flag), 0u) << flag;
}

// The teaching hints the freed village schedules (the mayor's stream 2
// reaches its last line, tag 53, and frees the village): each hint unless
// what it teaches was already done. Hint 97 came already, 5 s after the camp
// fell, long before the mayor's stream ends: it is not given again.
TEST(Dispatch, TeachingHintsAfterTheVillageIsFreed)
{
    struct Case {
        const char* name;
        int before;                  // a report before the village is freed, 0 = none
        bool secondCampaignPlayed;
        std::vector<std::string> hints;
    };
    const Case cases[] = {
        {"nothing done", 0, false, {"AddHint(1)", "AddHint(8)", "AddHint(0)"}},
        {"code 93 came", BSE_HOST_EVENT_93, false, {"AddHint(8)", "AddHint(0)"}},
        {"a unit was produced", BSE_UNIT_PRODUCED, false, {"AddHint(1)", "AddHint(0)"}},
        {"second campaign played", 0, true, {"AddHint(1)", "AddHint(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        if (c.before)
            m.Fire(c.before);
        if (c.secondCampaignPlayed)
            m.b.AnswerFor("HasMissionBeenCompleted", {Value::U(18)}, Value::B(true));
        const std::size_t freed = v1test::FreeTheVillage(m);
        EXPECT_TRUE(Has(v1test::CallsOfReport(m, freed), "RegisterCountdownGameTimer(92, 5, -1)"));
        m.b.Advance(10);
        std::vector<std::string> hints;
        for (const auto& l : Named(m.Calls(freed), "AddHint"))
            if (l != "AddHint(108)")
                hints.push_back(l);
        EXPECT_EQ(hints, c.hints);
        EXPECT_EQ(v1test::Count(m.Calls(), "AddHint(97)"), 1u);
    }
}

TEST(Dispatch, BuildingHintNotGivenOnceABuildingStands)
{
    Mission m;
    m.Start();
    v1test::FreeTheVillage(m);
    auto armed = m.b.FindPending(BSE_BUILDING_CONSTRUCTED);
    ASSERT_TRUE(armed.has_value());
    m.Fire(BSE_BUILDING_CONSTRUCTED, armed->a[0]);
    const std::size_t mark = m.Mark();
    m.b.Advance(10);
    EXPECT_FALSE(Has(m.Calls(mark), "AddHint(0)"));
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_BuildingConstructed"), 1u);
}

// Hint 97 is scheduled by the mayor's task (tag 51), by the camp's fall and
// by the freed village (tag 54), and comes once.
TEST(Dispatch, HintNinetySevenOnlyOnce)
{
    Mission m;
    m.Start();
    v1test::FreeTheVillage(m, true);
    EXPECT_GE(v1test::Count(m.Calls(), "RegisterCountdownGameTimer(92, 5, -1)"), 4u);
    m.b.Advance(10);
    EXPECT_EQ(v1test::Count(m.Calls(), "AddHint(97)"), 1u);
}

TEST(Dispatch, TalkingToTheSecondWizardOnlyRearmsTheTalk)
{
    Mission m;
    m.Start();
    const std::uint32_t wizard = v1test::Get(m.SaveBlock(), "g_SecondWizard");
    const std::string name = m.b.NameOf(wizard);
    const std::size_t mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, wizard);
    const auto calls = m.Calls(mark);
    // The player's units near him turn to him, he to the nearest of them,
    // then the talk is armed again; no stream is started.
    EXPECT_TRUE(InOrder(calls, {"UnitGetPosition(" + name, "UnitFaceAllUnitsInRadiusAtPosition(",
                                "UnitGetPosition(" + name, "UnitGetNearestPlayerUnitToLocation(0, ",
                                "RegisterDialogueWithNPC(" + name + ")"}));
    EXPECT_FALSE(Has(calls, "DialogueStartDialogueStream("));
}

// Code 45: the wizard guide's animation 96 (he has shown himself) starts his
// talk when he is in view, or asks for a look at him first.
TEST(Dispatch, WizardGuideAskedToBeSeen)
{
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in view" : "out of view");
        Mission m;
        m.Start();
        const std::uint32_t spawn = m.Id("WP_WIZ_SPAWN_2");
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 40);
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 9);
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7);
        const auto block = m.SaveBlock();
        const std::uint32_t guide = v1test::Get(block, "g_WizardGuide");
        const std::string stream = m.b.NameOf(v1test::Get(block, "g_StreamIDs[20]"));
        const std::string name = m.b.NameOf(guide);
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guide)}, Value::B(inView));

        std::size_t mark = m.Mark();
        m.Fire(BSE_ANIMATION_COMPLETE, guide, 96);
        if (inView) {
            EXPECT_EQ(m.Calls(mark), (std::vector<std::string>{"GameCameraIsUnitInView(" + name + ")",
                                                                "DialogueStartDialogueStream(" + stream + ")"}));
        } else {
            EXPECT_EQ(m.Calls(mark), (std::vector<std::string>{
                                         "GameCameraIsUnitInView(" + name + ")",
                                         "RegisterUnitInViewOfCamera(" + name + ", 0)", "AddGameMessageText(6, -1)",
                                         "GameMessageSetCameraEndUnitPosition(" + name + ")"}));
            mark = m.Mark();
            m.Fire(BSE_UNIT_IN_VIEW_OF_CAMERA, guide, 0);
            EXPECT_EQ(m.Calls(mark), std::vector<std::string>{"DialogueStartDialogueStream(" + stream + ")"});
        }
    }
}

// Code 48 for the wizard guide's stops: once the player is near the stop the
// guide walks there and the host watches for his own arrival.
TEST(Dispatch, WizardGuideWalksToTheStopThePlayerReached)
{
    Mission m;
    m.Start();
    const std::uint32_t spawn = m.Id("WP_WIZ_SPAWN_2");
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 40);
    const std::uint32_t guideId = v1test::Get(m.SaveBlock(), "g_WizardGuide");
    const std::string guide = m.b.NameOf(guideId);
    // He casts, is looked at and talks; his talk's last line (tag 41) sends
    // him to his first stop.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guideId)}, Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7);
    const std::size_t talk = m.Mark();
    m.Fire(BSE_ANIMATION_COMPLETE, guideId, 96);
    m.AwaitTag(41, talk);
    const std::uint32_t stop2 = m.Id("WP_WIZ_GO_2");
    ASSERT_TRUE(m.b.FindPending(BSE_NUM_UNITS_NEAR_WAYPOINT, stop2, 0).has_value());
    const std::size_t mark = m.Mark();
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, stop2, 0);
    EXPECT_EQ(m.Calls(mark), (std::vector<std::string>{"UnitMoveWaypoint(" + guide + ", WP_WIZ_GO_2, false, false, false, true)",
                                                        "RegisterPlayerNearWaypoint(2, WP_WIZ_GO_2, 5)"}));
}

// Code 142 for the first barricade guard begins the barricade scene only
// while the player has not come behind the barricade.
TEST(Dispatch, GuardInViewBeginsTheBarricadeSceneOnlyBeforeThePlayerPassed)
{
    for (bool passed : {false, true}) {
        SCOPED_TRACE(passed ? "passed" : "not passed");
        Mission m;
        m.Start();
        const std::uint32_t guard = v1test::Get(m.SaveBlock(), "g_BarricadeGuard1");
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guard)}, Value::B(false));
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
        if (passed)
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
        const std::size_t mark = m.Mark();
        m.Fire(BSE_UNIT_IN_VIEW_OF_CAMERA, guard, 0);
        EXPECT_EQ(Has(m.Calls(mark), "CinematicBeginSoftCinematicMode("), !passed);
    }
}

// While the barricade scene runs, the scene's own timers and the mission's
// other timers both keep working, and the end of its soft cinematic (id 49)
// switches the fog of war back on.
TEST(Dispatch, TimersDuringTheBarricadeScene)
{
    Mission m;
    m.Start();
    const std::uint32_t guard = v1test::Get(m.SaveBlock(), "g_BarricadeGuard1");
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(guard)}, Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    EXPECT_EQ(v1test::Get(m.SaveBlock(), "g_BarricadeSceneActive"), 1u);

    const std::size_t mark = m.Mark();
    m.b.Advance(9);
    const auto calls = m.Calls(mark);
    EXPECT_TRUE(Has(calls, "CameraMoveToCamWaypoint(\"CWP_Barricade_View\""));   // timer 63
    EXPECT_TRUE(Has(calls, "MusicPlayMusic(3, 1, 1, 0.3, false, 0)"));             // timer 18, the filter's
    EXPECT_TRUE(Has(calls, "AddHint(108)"));                                        // timer 94, the mission's

    ASSERT_TRUE(m.b.FindPending(BSE_SOFT_CINEMATIC_DONE, 49).has_value());
    const std::size_t done = m.Mark();
    m.Fire(BSE_SOFT_CINEMATIC_DONE, 49);
    EXPECT_EQ(m.Calls(done), std::vector<std::string>{"EnableFogOfWar()"});
}

// Weapon 210 (the forest ettins are watched for it) does nothing.
TEST(Dispatch, EttinHitByWeapon210DoesNothing)
{
    Mission m;
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
    const std::uint32_t ettin = v1test::Get(m.SaveBlock(), "g_Ettins[0]");
    const std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_HIT_BY_WEAPON_TYPE, ettin, 210);
    EXPECT_TRUE(m.Calls(mark).empty());
}

}  // namespace
