// The journal's canonical text: one row per kind of value a call carries.
// Names are quoted text, colours 0xAARRGGBB, floats in their shortest
// round-trip form, and an ID shows as what it names where the host knows
// it (a map name, or the kind and number of a thing the mission created).
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "DialogueStreamNodeParams.h"
#include "L_Color.h"
#include "TestSupport.h"

namespace {

struct Row {
    const char* kind;
    // Makes the call (after any set-up calls) on a fresh battle.
    std::function<void(vhost::Battle&, BattleScriptInterface&)> call;
    const char* expected; // the battle's last call
};

// Builds the name from UTF-16 text and looks it up, so the journal shows how that text is written
// out.
void Name(BattleScriptInterface& f, const char16_t* text)
{
    L_String name;
    name.Assign(text);
    f.GetObjectID(name);
}

const Row kRows[] = {
    {"colour", [](vhost::Battle&, BattleScriptInterface& f) {
         // alpha 0.25 -> 64, red 1 -> 255, green 0.5 -> 128 (halves to even), blue 0
         f.DialogueSetInGameBackgroundColor(L_Color(1.0f, 0.5f, 0.0f, 0.25f));
     }, "DialogueSetInGameBackgroundColor(0x40FF8000)"},
    {"colour keeps its leading zeros", [](vhost::Battle&, BattleScriptInterface& f) { f.FadeScreen(L_Color(), 2.0f); },
     "FadeScreen(0x00000000, 2)"},
    {"colour out-parameter, after the call", [](vhost::Battle&, BattleScriptInterface& f) {
         // Alpha is not given, and the journal shows it as FF.
         f.DialogueSetInGameBackgroundColor(L_Color(0.0f, 0.0f, 1.0f));
         L_Color color;
         f.DialogueGetInGameBackgroundColor(color);
     }, "DialogueGetInGameBackgroundColor(0xFF0000FF)"},
    {"name", [](vhost::Battle&, BattleScriptInterface& f) { f.GetMapWaypointID(L_String("WP_BRIDGE")); },
     R"(GetMapWaypointID("WP_BRIDGE"))"},
    {"name with a quote and a backslash", [](vhost::Battle&, BattleScriptInterface& f) { Name(f, u"say \"hi\" \\ now"); },
     R"(GetObjectID("say \"hi\" \\ now"))"},
    {"name with control characters",
     [](vhost::Battle&, BattleScriptInterface& f) { Name(f, u"a\nb\tc\rd\x01" u"e\x7F"); },
     R"(GetObjectID("a\nb\tc\rd\x01e\x7F"))"},
    {"UTF-8 name", [](vhost::Battle&, BattleScriptInterface& f) { Name(f, u"Caf\u00E9 \u2694 \U0001D11E"); },
     "GetObjectID(\"Caf\xC3\xA9 \xE2\x9A\x94 \xF0\x9D\x84\x9E\")"},
    {"name with half a surrogate pair", [](vhost::Battle&, BattleScriptInterface& f) {
         // 0xD800 is a high surrogate with no low one after it, and 0xDC00 a low one with no high
         // before it. Each is written as U+FFFD.
         const char16_t text[] = {u'x', 0xD800, u'y', 0xDC00, 0};
         Name(f, text);
     }, "GetObjectID(\"x\xEF\xBF\xBDy\xEF\xBF\xBD\")"},
    {"negative int", [](vhost::Battle&, BattleScriptInterface& f) { f.SetScriptStatus(-5); },
     "SetScriptStatus(-5)"},
    {"enumeration", [](vhost::Battle&, BattleScriptInterface& f) { f.EndGame(true, BSE_NO_EVENT); },
     "EndGame(true, -1)"},
    {"unsigned: all-ones is none, the rest are numbers",
     [](vhost::Battle&, BattleScriptInterface& f) {
         // -1u is all-ones like 0xFFFFFFFF, so both show as -1, while 0xFFFFFFFE shows as a
         // number.
         f.DialoguePlayLine(10, 3000, true, 800, 0xFFFFFFFFu, 0xFFFFFFFEu, 0u, false, -1u, true);
     }, "DialoguePlayLine(10, 3000, true, 800, -1, 4294967294, 0, false, -1, true)"},
    {"floats", [](vhost::Battle&, BattleScriptInterface& f) { f.FadeScreen(0.1f, 1.0f / 3.0f, -2.5f, 1e-7f, 1e10f); },
     "FadeScreen(0.1, 0.33333334, -2.5, 1e-07, 1e+10)"},
    {"whole and negative-zero floats", [](vhost::Battle&, BattleScriptInterface& f) {
         // 16777216 (2^24) prints whole with no exponent, and negative zero keeps its sign.
         f.CinematicRestoreSound(3.0f, -0.0f, 16777216.0f, 0.0f, 0.5f);
     }, "CinematicRestoreSound(3, -0, 16777216, 0, 0.5)"},
    {"vector", [](vhost::Battle&, BattleScriptInterface& f) {
         // The layer enum prints as its number.
         f.UnitFaceAllUnitsInRadiusAtPosition(L_TERRAIN_LAYER_BELOW_GROUND, L_Vector(1.5f, -2.0f, 0.1f), 12.5f, 0, true);
     }, "UnitFaceAllUnitsInRadiusAtPosition(1, (1.5, -2, 0.1), 12.5, 0, true)"},
    {"out-parameters, after the call", [](vhost::Battle& b, BattleScriptInterface& f) {
         const unsigned unit = b.Id("UNIT_X");
         // AnswerOut sets out-parameter 2 (the position) and 1 (the layer) for this unit. The
         // journal shows their values after the call.
         b.AnswerOut("UnitGetPosition", {vhost::Value::U(unit)}, 2, vhost::Value::V(1.5f, 2, -3));
         b.AnswerOut("UnitGetPosition", {vhost::Value::U(unit)}, 1, vhost::Value::U(1));
         L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
         L_Vector pos;
         f.UnitGetPosition(unit, layer, pos);
         EXPECT_EQ(layer, L_TERRAIN_LAYER_BELOW_GROUND);
         EXPECT_FLOAT_EQ(pos.x, 1.5f);
     }, "UnitGetPosition(UNIT_X, 1, (1.5, 2, -3))"},
    {"map IDs by name", [](vhost::Battle& b, BattleScriptInterface& f) {
         f.RegisterPlayerNearWaypoint(0, b.Id("WP_BRIDGE"), 15);
     }, "RegisterPlayerNearWaypoint(0, WP_BRIDGE, 15)"},
    {"created thing, and its ID in a later call", [](vhost::Battle& b, BattleScriptInterface& f) {
         unsigned unit = 0;
         // The created unit shows as Unit#1, and later calls name it the same way.
         f.UnitCreate(5, 0, unit, b.Id("WP_GATE"), false, false);
         EXPECT_EQ(b.Calls().back(), "UnitCreate(5, 0, Unit#1, WP_GATE, false, false)");
         f.UnitIsUnitAlive(unit);
     }, "UnitIsUnitAlive(Unit#1)"},
    {"dialogue node", [](vhost::Battle& b, BattleScriptInterface& f) {
         unsigned stream = 0;
         f.DialogueCreateMonologueStream(true, stream, false, false, false);
         DialogueStreamNodeParams node;
         node.line = 10000;
         node.speakerUnit = b.Id("UNIT_MAYOR");
         node.actor = 78;
         node.animation = 76;
         node.eventTag2 = 51;
         // Host words not set show as -1, and so does the unset first tag.
         node.hostWords[1] = 637;
         node.hostWords[7] = b.Id("WP_SQUARE");
         f.DialogueAddNodeToDialogueStream(stream, node);
     }, "DialogueAddNodeToDialogueStream(Dialogue#1, {10000, UNIT_MAYOR, 78, 76, -1, 51, "
        "[-1, 637, -1, -1, -1, -1, -1, WP_SQUARE]})"},
};

TEST(Journal, CanonicalTextOfEveryKindOfValue)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.kind);
        // A fresh battle per row, so Unit#1 and Dialogue#1 numbering starts anew for each row.
        vhost::Battle b;
        row.call(b, *b.Facade());
        ASSERT_FALSE(b.Calls().empty());
        EXPECT_EQ(b.Calls().back(), row.expected);
    }
}

TEST(Journal, EachEntryCarriesItsGameTimeAndResult)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    f->DialoguePlayLine(10, 3000, true, 800, -1u, -1u, -1u, true, -1u, true);
    f->RegisterCountdownGameTimer(1, 0.1f, 0xFFFFFFFFu);
    EXPECT_EQ(b.Calls(), (std::vector<std::string>{
                             "DialoguePlayLine(10, 3000, true, 800, -1, -1, -1, true, -1, true)",
                             "RegisterCountdownGameTimer(1, 0.1, -1)",
                         }));
    EXPECT_DOUBLE_EQ(b.JournalEntry(0).time, 0.0);
    EXPECT_GT(b.JournalEntry(1).time, 0.0) << "the line was played to its end first";
    // The first call's result is kept separately from its call text, as text of its own.
    EXPECT_EQ(b.ResultText(0), "3000");
}

} // namespace
