/*
 * Checks L_Color's packing of float components into a word and its fourteen named constants,
 * L_Vector distance and zeroed defaults, and the defaults that DialogueStreamNodeParams gets from
 * its constructor and from Reset. The two words read during this unit's dynamic initialisation are
 * compared only later, inside a test, so they show whether the color constants already held their
 * values while initialisers were running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DialogueStreamNodeParams.h"
#include "L_Color.h"
#include "L_ColorConstants.h"
#include "L_Vector.h"

namespace {
// Read during this unit's dynamic initialisation, in whatever order the
// linker put the units: the constants must already hold their values.
const unsigned int kWhiteAtLoad = L_COLOR_WHITE.GetWord();
const unsigned int kGoldAtLoad = L_COLOR_GOLD.GetWord();
} // namespace

TEST(Color, SetClampsAndRoundsHalfToEven)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float r, g, b, a;
        unsigned int word;
    };
    // The word is packed with alpha in the top byte, then red, green and blue, each component
    // clamped to 0..1 and scaled by 255.
    const Case cases[] = {
        {2.0f, -1.0f, 0.5f, 1.0f, 0xFFFF0080u},   // clamped; 127.5 goes to 128
        {0.9f, 0.75f, 0.16f, 1.0f, 0xFFE5BF29u},  // 229.49999... stays 229 only in double
        {0.25f, 0.75f, 0.0f, 0.5f, 0x8040BF00u},  // 63.75 -> 64, 191.25 -> 191
        {nan, 0.0f, 0.0f, 1.0f, 0xFF000000u},     // not a number counts as 0
        {1.0f, 1.0f, 1.0f, 0.0f, 0x00FFFFFFu},
    };
    for (const Case& c : cases) {
        L_Color color;
        color.Set(c.r, c.g, c.b, c.a);
        EXPECT_EQ(color.GetWord(), c.word) << std::hex << c.word;
        EXPECT_EQ(L_Color(c.r, c.g, c.b, c.a).GetWord(), c.word);
    }
    // A default color packs to 0, the same word as L_COLOR_CLEAR.
    EXPECT_EQ(L_Color().GetWord(), 0u);
    // With three components, alpha defaults to 255.
    EXPECT_EQ(L_Color(0.0f, 0.0f, 1.0f).GetWord(), 0xFF0000FFu) << "three components: opaque";
    const L_Color gold(0.9f, 0.75f, 0.16f, 1.0f);
    EXPECT_EQ(L_Color(gold).GetWord(), 0xFFE5BF29u);
}

TEST(Color, TheFourteenConstants)
{
    struct Case {
        const L_Color& color;
        unsigned int word;
    };
    const Case cases[] = {
        {L_COLOR_RED, 0xFFFF0000u},       {L_COLOR_GREEN, 0xFF00FF00u},     {L_COLOR_BLUE, 0xFF0000FFu},
        {L_COLOR_CYAN, 0xFF00FFFFu},      {L_COLOR_MAGENTA, 0xFFFF00FFu},   {L_COLOR_YELLOW, 0xFFFFFF00u},
        {L_COLOR_ORANGE, 0xFFFF8000u},    {L_COLOR_WHITE, 0xFFFFFFFFu},     {L_COLOR_LIGHT_GREY, 0xFFBFBFBFu},
        {L_COLOR_GREY, 0xFF808080u},      {L_COLOR_DARK_GREY, 0xFF404040u}, {L_COLOR_BLACK, 0xFF000000u},
        {L_COLOR_GOLD, 0xFFE5BF29u},      {L_COLOR_CLEAR, 0x00000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color.GetWord(), c.word) << std::hex << c.word;
    EXPECT_EQ(L_Color().GetWord(), L_COLOR_CLEAR.GetWord());
}

TEST(Color, ConstantsHoldTheirValuesBeforeAnyCodeRuns)
{
    EXPECT_EQ(kWhiteAtLoad, 0xFFFFFFFFu);
    EXPECT_EQ(kGoldAtLoad, 0xFFE5BF29u);
}

TEST(Vector, DistanceAndDefaults)
{
    // The difference is 3 in x, 4 in y and 0 in z, so the distance is exactly 5 in float, in
    // either order.
    EXPECT_EQ(L_Vector::Distance(L_Vector(1, 2, 3), L_Vector(4, 6, 3)), 5.0f);
    EXPECT_EQ(L_Vector::Distance(L_Vector(4, 6, 3), L_Vector(1, 2, 3)), 5.0f);
    EXPECT_EQ(L_Vector::Distance(L_Vector(-1, -1, -1), L_Vector(-1, -1, -1)), 0.0f);
    const L_Vector v;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    // pad is zero both by default and after the three-component constructor.
    EXPECT_EQ(v.pad, 0u);
    EXPECT_EQ(L_Vector(1, 2, 3).pad, 0u);
}

namespace {
void ExpectDefaults(const DialogueStreamNodeParams& n)
{
    EXPECT_EQ(n.speakerUnit, 0xFFFFFFFFu);
    EXPECT_EQ(n.line, 0xFFFFFFFFu);
    EXPECT_EQ(n.text.GetLength(), 0u);
    // Reads the buffer directly, so an empty text must still have a terminator at index 0.
    EXPECT_EQ(n.text.GetBuffer()[0], u'\0');
    EXPECT_EQ(n.hostValue1, 0u);
    EXPECT_EQ(n.hostValue2, 0u);
    EXPECT_EQ(n.animation, -1);
    EXPECT_EQ(n.hostNumber, -1);
    EXPECT_FALSE(n.hostFlag1);
    EXPECT_EQ(n.eventTag1, 0xFFFFFFFFu);
    EXPECT_EQ(n.eventTag2, 0xFFFFFFFFu);
    EXPECT_EQ(n.actor, 0xFFFFFFFFu);
    EXPECT_FALSE(n.hostFlag2);
    for (unsigned int w : n.hostWords)
        EXPECT_EQ(w, 0xFFFFFFFFu);
}
} // namespace

TEST(DialogueNode, ConstructorAndResetGiveTheDefaults)
{
    // Every field is then set to a value other than its default, so Reset must restore each one,
    // the text included.
    DialogueStreamNodeParams node;
    ExpectDefaults(node);

    node.speakerUnit = 1;
    node.line = 2;
    node.text.Assign(u"said");
    node.hostValue1 = 3;
    node.hostValue2 = 4;
    node.animation = 76;
    node.hostNumber = 5;
    node.hostFlag1 = true;
    node.eventTag1 = 6;
    node.eventTag2 = 7;
    node.actor = 8;
    node.hostFlag2 = true;
    for (unsigned int& w : node.hostWords)
        w = 2880;
    node.Reset();
    ExpectDefaults(node);
}
