// The host's behaviours: installed from one list, one behaviour per method,
// and what they keep for a battle carried by its saved games.
#include <cstdio>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "L_Color.h"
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
