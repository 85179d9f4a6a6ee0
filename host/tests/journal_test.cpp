// The journal's canonical text.
#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "TestSupport.h"

namespace {

TEST(Journal, CanonicalText)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    const unsigned wp = b.Id("WP_BRIDGE");
    f->DialoguePlayLine(10, 3000, true, 800, -1u, -1u, -1u, true, -1u, true);
    f->RegisterCountdownGameTimer(1, 0.1f, 0xFFFFFFFFu);
    f->RegisterPlayerNearWaypoint(0, wp, 15);
    f->RegisterUnitKilled(0xFFFFFFFFu);
    f->EndGame(true, BSE_NO_EVENT);
    EXPECT_EQ(b.Calls(), (std::vector<std::string>{
                             "DialoguePlayLine(10, 3000, true, 800, -1, -1, -1, true, -1, true)",
                             "RegisterCountdownGameTimer(1, 0.1, -1)",
                             "RegisterPlayerNearWaypoint(0, WP_BRIDGE, 15)",
                             "RegisterUnitKilled(-1)",
                             "EndGame(true, -1)",
                         }));
    // Each entry carries the game time of its call.
    EXPECT_DOUBLE_EQ(b.JournalEntry(0).time, 0.0);
    EXPECT_GT(b.JournalEntry(1).time, 0.0);
    EXPECT_EQ(b.ResultText(0), "3000");
}

TEST(Journal, OutParametersShowTheirValueAfterTheCall)
{
    vhost::Battle b;
    const unsigned unit = b.Id("UNIT_X");
    b.AnswerOut("UnitGetPosition", {vhost::Value::U(unit)}, 2, vhost::Value::V(1.5f, 2, -3));
    b.AnswerOut("UnitGetPosition", {vhost::Value::U(unit)}, 1, vhost::Value::U(1));
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector pos;
    b.Facade()->UnitGetPosition(unit, layer, pos);
    EXPECT_EQ(layer, L_TERRAIN_LAYER_BELOW_GROUND);
    EXPECT_FLOAT_EQ(pos.x, 1.5f);
    EXPECT_EQ(b.Calls().back(), "UnitGetPosition(UNIT_X, 1, (1.5, 2, -3))");
}

} // namespace
