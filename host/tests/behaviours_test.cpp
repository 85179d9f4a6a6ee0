// The host's behaviours: installed from one list, one behaviour per method,
// and what they keep for a battle carried by its saved games.
#include <cstdio>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "L_Color.h"
#include "L_String.h"
#include "TestSupport.h"
#include "vhost/Behaviours.h"

namespace {

vhost::Value Nothing(vhost::Call&)
{
    return vhost::Value();
}

// What adding the behaviour throws ("" when it is accepted).
template <class Fn>
std::string Refusal(Fn add)
{
    try {
        add();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST(HostBehaviours, ASecondBehaviourForAMethodIsRefused)
{
    vhost::Battle b;
    vhost::BehaviourSet set(b);
    set.Add("UnitIsUnitAlive", Nothing);
    EXPECT_EQ(Refusal([&] { set.Add("UnitIsUnitAlive", Nothing); }), "a second host behaviour for UnitIsUnitAlive");
    // Every overload of a name is one method.
    set.Add("DialoguePlayLine", Nothing);
    EXPECT_EQ(Refusal([&] { set.Add("DialoguePlayLine", Nothing); }), "a second host behaviour for DialoguePlayLine");
    EXPECT_EQ(Refusal([&] { set.Add("NoSuchMethod", Nothing); }), "no facade method named NoSuchMethod");
}

// Each file's installer adds through the set it is given: a method one of
// them behaves for, taken before the list runs, stops the installation.
TEST(HostBehaviours, TheListRefusesAMethodThatAlreadyHasABehaviour)
{
    for (const char* method : {"UnitIsUnitAlive", "PlaceTownGridBuilding", "DialogueSetInGameBackgroundColor",
                               "DialogueCreateMonologueStream", "SoundPlaySound"}) {
        vhost::Battle b;
        vhost::BehaviourSet set(b);
        set.Add(method, Nothing);
        EXPECT_EQ(Refusal([&] { vhost::InstallHostBehaviours(set); }),
                  std::string("a second host behaviour for ") + method);
    }
}

TEST(HostBehaviours, ATestMayStillReplaceOneAfterwards)
{
    vhost::Battle b;
    const unsigned unit = b.Id("UNIT_A");
    ASSERT_TRUE(b.Facade()->UnitIsUnitAlive(unit));
    b.SetBehaviour("UnitIsUnitAlive", [](vhost::Call&) { return vhost::Value::B(false); });
    EXPECT_FALSE(b.Facade()->UnitIsUnitAlive(unit));
}

TEST(HostBehaviours, TheDialogueBackgroundComesBackFromASavedGame)
{
    const std::string path = vtest::TempPath("background", "state.sav");
    const L_Color color(0.2f, 0.4f, 0.6f, 0.5f);
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    a.Facade()->DialogueSetInGameBackgroundColor(color);
    a.Facade()->DialogueSetInGameBackgroundMaxAlpha(0.3f);
    ASSERT_TRUE(a.SaveGame(path));

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    ASSERT_TRUE(b.LoadGame(path));
    L_Color after;
    b.Facade()->DialogueGetInGameBackgroundColor(after);
    EXPECT_EQ(after.GetWord(), color.GetWord());
    EXPECT_EQ(b.Facade()->DialogueGetInGameBackgroundMaxAlpha(), 0.3f) << "the alpha comes back exact";
    std::remove(path.c_str());
}

TEST(HostBehaviours, ADamagedDialogueBackgroundRecordFailsTheLoad)
{
    vhost::Battle a;
    a.Facade()->DialogueSetInGameBackgroundColor(L_Color(1.0f, 0.0f, 0.0f));
    std::string text = a.SaveSnapshot();
    const std::string record = "ext 19:dialogue-background ";
    const std::size_t at = text.find(record);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t begin = at + record.size();
    text.replace(begin, text.find('\n', begin) - begin, "7a"); // "z"

    vhost::Battle b;
    std::string error;
    EXPECT_FALSE(b.LoadSnapshot(text, &error));
    EXPECT_EQ(error, "bad host state: extension dialogue-background");
}

} // namespace

namespace {

// A replacing object and a wall piece's building are things of their own.
TEST(HostBehaviours, ReplacementsAndJointBuildingsAreFreshThings)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    const unsigned shrine = b.Id("SHRINE");
    const unsigned first = f->ObjectReplaceObject(shrine, 981, 0, false);
    const unsigned second = f->ObjectReplaceObject(first, 980, 0, false);
    EXPECT_NE(first, shrine);
    EXPECT_NE(second, first);
    EXPECT_EQ(b.NameOf(first).rfind("Replacement#", 0), 0u);
    unsigned gate = 0, tower = 0;
    f->BuildingGetBuildingIDByJointIndex(b.Id("GRID"), L_String("%s", "J_Wall_Gate_01"), gate);
    f->BuildingGetBuildingIDByJointIndex(b.Id("GRID"), L_String("%s", "J_Wall_Tower_01"), tower);
    EXPECT_EQ(b.NameOf(gate).rfind("Building#", 0), 0u);
    EXPECT_NE(gate, tower);
}

// Both forms of a look-up by name give the name's stable ID; an absent name
// gives none through either.
TEST(HostBehaviours, LookupsByNameAnswerThroughEitherForm)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    unsigned out = 0;
    f->GetMapWaypointID(L_String("%s", "WP_A"), out);
    EXPECT_EQ(out, f->GetMapWaypointID(L_String("%s", "WP_A")));
    f->GetObjectID(L_String("%s", "OBJ_B"), out);
    EXPECT_EQ(out, b.Id("OBJ_B"));
    b.DeclareAbsent("WP_GONE");
    out = 0;
    f->GetMapWaypointID(L_String("%s", "WP_GONE"), out);
    EXPECT_EQ(out, vhost::kNone);
}

// The first unit of a type: none by default through the out-parameter; one
// answer serves both forms.
TEST(HostBehaviours, FirstUnitOfTypeAnswersThroughEitherForm)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    unsigned unit = 0;
    f->UnitGetFirstUnitOfType(0, 226, unit);
    EXPECT_EQ(unit, vhost::kNone);
    const unsigned skink = b.Id("SKINK");
    b.AnswerFor("UnitGetFirstUnitOfType", {vhost::Value::U(0), vhost::Value::U(226)}, vhost::Value::U(skink));
    f->UnitGetFirstUnitOfType(0, 226, unit);
    EXPECT_EQ(unit, skink);
    EXPECT_EQ(f->UnitGetFirstUnitOfType(0, 226), skink);
    f->UnitGetFirstUnitOfType(0, 227, unit);
    EXPECT_EQ(unit, vhost::kNone);
}

} // namespace
