/*
 * Checks L_String and L_FixedString against their rules for growth, cutting, narrow conversion,
 * searching, editing, saving and loading, then the L_StrCopy and L_StrStartsWith helpers and the
 * process-wide shared lock. Most tests are tables of cases run in a loop. Each result is checked
 * by ExpectSound for the buffer invariants and by Text for the exact UTF-16 content. Saving tests
 * write through L_File onto TempDir disk files or memory blocks from TestFiles.h. The lock test
 * counts reports that reach the exported VelquorRuntimeLockEvent, so its expected counts depend on
 * what this program's own start-up and exit have already done.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#ifdef _WIN32
#include <windows.h>
#define VQ_OBSERVER __declspec(dllexport)
#else
#include <dlfcn.h>
#include <unistd.h>
#include <sys/wait.h>
#define VQ_OBSERVER __attribute__((visibility("default")))
#endif

#include "L_File.h"
#include "L_String.h"
#include "Platform.h"
#include "TestFiles.h"

namespace {

// Copies exactly GetLength units from the buffer, so anything past the length, the terminator
// included, never takes part in a comparison.
std::u16string Text(const L_String& s)
{
    return std::u16string(s.GetBuffer(), s.GetLength());
}

// The invariants every string keeps whatever happened to it.
void ExpectSound(const L_String& s)
{
    // ASSERT rather than EXPECT because the next two checks index the buffer; in a void helper the
    // failure only returns from here, and the calling test goes on.
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_LE(s.GetLength(), s.GetCapacity());
    // This must hold even when the length equals the capacity, so the buffer has room for capacity
    // + 1 units.
    EXPECT_EQ(s.GetBuffer()[s.GetLength()], u'\0');
}

// Cycles a to z, so every position's letter is known: Pattern(28) is the alphabet followed by
// "ab", and a cut text can be compared with a prefix of the same pattern.
std::string Pattern(std::size_t n)
{
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

} // namespace

// ---------------------------------------------------------------- growth and cutting

TEST(StringFormat, DefaultStringGrowsToWhatTheTextNeedsUpToTheCap)
{
    // textLength is the input; length and capacity are what the string must report after Format.
    struct Case {
        std::size_t textLength;
        unsigned int length;
        unsigned int capacity;
    };
    const Case cases[] = {
        {10, 10, 64},       // fits: no growth
        {64, 64, 64},       // exactly the default capacity
        {100, 100, 100},    // grows to exactly what is wanted
        {4096, 4096, 4096}, // the cap itself
        {4097, 4096, 4096}, // one past the cap: cut
        {5000, 4096, 4096}, // far past: the first 4096
    };
    // Trace of the 4097 row: the text wants 4097 units, the string grows only to the 4096 cap, and
    // Format keeps the first 4096 letters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textLength);
        const std::string text = Pattern(c.textLength);
        // Made inside the loop, so every row starts from the same default capacity of 64.
        L_String s;
        EXPECT_EQ(s.GetCapacity(), 64u);
        s.Format("%s", text.c_str());
        ExpectSound(s);
        EXPECT_EQ(s.GetLength(), c.length);
        EXPECT_EQ(s.GetCapacity(), c.capacity);
        // Widen turns each ASCII byte into one unit, so a prefix of c.length bytes matches
        // c.length units.
        EXPECT_EQ(Text(s), Widen(text.substr(0, c.length)));
    }
}

TEST(StringFormat, ConstructorFormatsItsArguments)
{
    // The constructor taking a format behaves like Format on a fresh string.
    L_String s("TEST2_BRAZIER_%d", 7);
    EXPECT_EQ(Text(s), u"TEST2_BRAZIER_7");

    // A formatted 0 character ends the text.
    L_String cut("ab%cde", 0);
    // The zero lands inside the formatted text, so ExpectSound also confirms that index 2 holds
    // the terminator.
    ExpectSound(cut);
    EXPECT_EQ(Text(cut), u"ab");
}

TEST(StringFormat, FixedStringKeepsWhatFits)
{
    // Formatting never grows a fixed string: the capacity stays at the template argument, and only
    // the first 3 units are kept.
    L_FixedString<3> s("%s", "abcdef");
    ExpectSound(s);
    EXPECT_EQ(s.GetCapacity(), 3u);
    EXPECT_EQ(Text(s), u"abc");

    // A single argument with no conversion specifiers formats to itself, and 21 characters fit
    // well within 255.
    L_FixedString<255> name("CWP_OPENING_CINEMATIC");
    EXPECT_EQ(Text(name), u"CWP_OPENING_CINEMATIC");
    EXPECT_EQ(name.GetCapacity(), 255u);
}

TEST(StringFormat, FormattingErrorGivesTheEmptyString)
{
    // The shared buffer is left holding text by an earlier formatting, and
    // the failing one writes a start ("ab") before it fails: neither may
    // show through.
    L_String earlier("%s", "stale text");
    // s holds text before the failing call, so a length of 0 shows that the old content is dropped
    // as well.
    L_String s("previous");
    // The test relies on this 0x100 unit making the %ls conversion fail; the trailing 0 ends the
    // wide string.
    const wchar_t unconvertible[] = {0x100, 0};
    s.Format("ab%ls", unconvertible);
    ExpectSound(s);
    EXPECT_EQ(s.GetLength(), 0u);

    // The same failure after more text than the buffer holds is still not a
    // matter of length.
    const std::string longText = Pattern(5000);
    // The 5000 units run past the 4096 cap, so a cut result would appear if length were the cause;
    // an empty result shows the later %ls failure decides it.
    L_String late("old");
    late.Format("%s%ls", longText.c_str(), unconvertible);
    ExpectSound(late);
    EXPECT_EQ(late.GetLength(), 0u);
}

TEST(StringNarrow, WindowsPageConversion)
{
#ifdef _WIN32
    // The system converts with the machine's ANSI page; the game's machines
    // use 1252 (wine follows the locale: scripts/wine-run.sh pins it).
    ASSERT_EQ(::GetACP(), 1252u) << "the ANSI code page is not 1252";
#endif
    struct Case {
        const char* narrow;
        std::u16string wide;
    };
    // Every row goes through both AssignNarrow and Format's %s, so the two narrow paths must agree
    // with the page for every byte.
    const Case cases[] = {
        {"Plain ASCII ~!@", u"Plain ASCII ~!@"},
        {"Gate \x96 North", u"Gate \u2013 North"}, // 0x96: en dash
        {"\x80\x8a\x9f", u"\u20AC\u0160\u0178"},
        {"\x81\x8d", u"\u0081\u008D"}, // bytes the page leaves undefined
        {"\xa0\xe9\xff", u"\u00A0\u00E9\u00FF"},
    };
    for (const Case& c : cases) {
        L_String viaAssign;
        viaAssign.AssignNarrow(c.narrow);
        EXPECT_EQ(Text(viaAssign), c.wide) << c.narrow;
        L_String viaFormat("%s", c.narrow);
        EXPECT_EQ(Text(viaFormat), c.wide) << c.narrow;
    }
}

TEST(StringNarrow, AssignPastTheCapKeepsTheCapacity)
{
    // A wanted length above 4096 cannot be reserved: the text is cut to
    // the capacity the string already has.
    const std::string text = Pattern(5000);
    // The string starts at the default 64, so the cut keeps 64 units, unlike Format, which grows
    // to the 4096 cap for the same 5000-unit text.
    L_String s;
    s.AssignNarrow(text.c_str());
    ExpectSound(s);
    EXPECT_EQ(s.GetCapacity(), 64u);
    EXPECT_EQ(Text(s), Widen(text.substr(0, 64)));
}

TEST(StringReserve, Rules)
{
    L_String owned("abc");
    // Above the cap the request is refused, and the capacity stays at 64.
    EXPECT_FALSE(owned.Reserve(4097));
    EXPECT_EQ(owned.GetCapacity(), 64u);
    EXPECT_FALSE(owned.Reserve(2)); // below the text
    // Exactly the cap succeeds, and the text survives the move to the larger buffer.
    EXPECT_TRUE(owned.Reserve(4096));
    EXPECT_EQ(owned.GetCapacity(), 4096u);
    EXPECT_EQ(Text(owned), u"abc");

    L_FixedString<3> fixed;
    // A fixed string refuses any reserve beyond its template capacity.
    EXPECT_FALSE(fixed.Reserve(10));
    EXPECT_EQ(fixed.GetCapacity(), 3u);
}

TEST(StringAssign, WideTextIsCutToAFixedCapacity)
{
    L_FixedString<4> s;
    s.Assign(u"abcdefg");
    ExpectSound(s);
    EXPECT_EQ(Text(s), u"abcd");
    // Assigning null gives the empty string rather than keeping "abcd".
    s.Assign(nullptr);
    EXPECT_EQ(Text(s), u"");
}

TEST(StringConstants, OneCharacterConstructorAndHeaderConstants)
{
    // L_STRING_NUL has length 0 but capacity 1, and the ExpectSound call on it checks that the
    // terminator sits at index 0.
    EXPECT_EQ(Text(L_STRING_SPACE), u" ");
    EXPECT_EQ(L_STRING_SPACE.GetCapacity(), 1u);
    EXPECT_EQ(Text(L_STRING_NUL), u"");
    EXPECT_EQ(L_STRING_NUL.GetCapacity(), 1u);
    ExpectSound(L_STRING_NUL);
    EXPECT_EQ(Text(L_STRING_CRLF), u"\r\n");
    EXPECT_EQ(L_STRING_CRLF.GetCapacity(), 3u);
}

// ---------------------------------------------------------------- searching

TEST(StringFind, Character)
{
    L_String s;
    s.Assign(u"xxAb");
    struct Case {
        char16_t c;
        unsigned int start;
        bool caseSensitive;
        unsigned int expected;
    };
    // An npos start searches from the beginning, as the first rows show by finding index 2 with no
    // start given; the start index itself is searched, and a start at or past the length gives
    // npos.
    const Case cases[] = {
        {u'a', L_String::npos, false, 2},
        {u'a', L_String::npos, true, L_String::npos},
        {u'A', 0, true, 2},
        {u'B', 0, false, 3},
        {u'x', 1, true, 1},
        {u'x', 2, true, L_String::npos},
        {u'b', 4, false, L_String::npos}, // start at the length
        {u'b', 99, false, L_String::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Find(c.c, c.start, c.caseSensitive), c.expected)
            << static_cast<char>(c.c) << " from " << c.start << (c.caseSensitive ? " exact" : " folded");
}

TEST(StringFind, Text)
{
    struct Case {
        std::u16string haystack;
        std::u16string needle;
        unsigned int start;
        bool caseSensitive;
        unsigned int expected;
    };
    // An empty needle finds nothing, even from 0; a needle that would run past the end gives npos;
    // "aab" against "ab" shows that a failed partial match at 0 does not stop the scan.
    const Case cases[] = {
        {u"xxAb", u"aB", L_String::npos, false, 2},
        {u"xxAb", u"aB", L_String::npos, true, L_String::npos},
        {u"xxAb", u"Ab", 0, true, 2},
        {u"xxAb", u"", 0, true, L_String::npos},      // empty text
        {u"xxAb", u"xxAbc", 0, true, L_String::npos}, // longer than the string
        {u"xxAb", u"bc", 0, true, L_String::npos},    // starts at the last character only
        {u"xxAb", u"xA", 4, true, L_String::npos},    // start at the length
        {u"aab", u"ab", 0, true, 1},                  // first candidate fails
        {u"abab", u"ab", 1, true, 2},
        {u"\u00C9COLE", u"\u00E9co", 0, false, 0}, // Latin-1 capitals fold too
    };
    for (const Case& c : cases) {
        L_String hay;
        hay.Assign(c.haystack.c_str());
        L_String needle;
        needle.Assign(c.needle.c_str());
        EXPECT_EQ(hay.Find(needle, c.start, c.caseSensitive), c.expected)
            << std::string(c.haystack.begin(), c.haystack.end()) << " / "
            << std::string(c.needle.begin(), c.needle.end());
    }
}

// ---------------------------------------------------------------- editing

TEST(StringInsert, Cases)
{
    struct Case {
        // 4 and 3 pick L_FixedString<4> and L_FixedString<3>.
        unsigned int capacity; // 0: a default (owned) string
        std::u16string text;
        unsigned int index;
        std::u16string expected;
    };
    // Trace of {4, "WXYZ", 2}: "ab" + "WXYZ" + "c" would be 7 units, only 4 fit, so "abWX" keeps
    // the inserted text first and drops "YZ" together with the old tail.
    const Case cases[] = {
        {0, u"XY", 1, u"aXYbc"},
        {0, u"XY", 4, u"abc"}, // past the end: nothing
        {0, u"XY", 3, u"abcXY"},
        {0, u"XY", 0, u"XYabc"},
        {0, u"", 1, u"abc"},
        {4, u"XY", 1, u"aXYb"},   // the tail is cut to fit
        {4, u"WXYZ", 2, u"abWX"}, // longer than the room: the old tail is lost
        {4, u"XY", 3, u"abcX"},
        {3, u"XY", 3, u"abc"}, // no room at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected.begin(), c.expected.end()));
        L_String owned;
        L_FixedString<4> fixed4;
        L_FixedString<3> fixed3;
        // The cast gives both arms of the inner conditional the type L_String&, so s can bind to
        // whichever string the row asks for and Insert is called through the base type.
        L_String& s = c.capacity == 0 ? owned : c.capacity == 4 ? static_cast<L_String&>(fixed4) : fixed3;
        s.Assign(u"abc");
        L_String text;
        text.Assign(c.text.c_str());
        s.Insert(text, c.index);
        ExpectSound(s);
        EXPECT_EQ(Text(s), c.expected);
    }
}

TEST(StringInsert, IntoItselfAndWithGrowth)
{
    L_String s;
    s.Assign(u"abc");
    // Inserting a string into itself inserts the content from before the call, "abc", giving "a" +
    // "abc" + "bc".
    s.Insert(s, 1);
    EXPECT_EQ(Text(s), u"aabcbc");

    const std::string sixty = Pattern(60);
    L_String big("%s", sixty.c_str());
    L_String ten("0123456789");
    big.Insert(ten, 0);
    ExpectSound(big);
    // 60 + 10 units overflow the default 64, and the string grows to exactly 70, the same
    // exact-fit growth that Format shows.
    EXPECT_EQ(big.GetCapacity(), 70u);
    EXPECT_EQ(Text(big), u"0123456789" + Widen(sixty));
}

TEST(StringAppend, Cases)
{
    L_String s("ab");
    s.Append(L_String("cd"));
    EXPECT_EQ(Text(s), u"abcd");

    // Appending itself doubles the old content once, rather than chasing its own growing end.
    s.Append(s);
    EXPECT_EQ(Text(s), u"abcdabcd");

    L_FixedString<3> fixed("ab");
    fixed.Append(L_String("cd"));
    ExpectSound(fixed);
    // "ab" + "cd" in a capacity of 3 keeps "abc".
    EXPECT_EQ(Text(fixed), u"abc");

    const std::string sixty = Pattern(60);
    L_String grown("%s", sixty.c_str());
    grown.Append(L_String("0123456789"));
    EXPECT_EQ(grown.GetCapacity(), 70u);
    EXPECT_EQ(grown.GetLength(), 70u);
}

TEST(StringRemoveTrailingBackslash, Cases)
{
    struct Case {
        std::u16string before;
        std::u16string after;
    };
    // Only the last unit is examined, so a lone backslash becomes empty and an inner one stays.
    const Case cases[] = {
        {u"C:\\dir\\\\", u"C:\\dir\\"}, // only one goes
        {u"C:\\dir", u"C:\\dir"},
        {u"a\\b", u"a\\b"},
        {u"\\", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        L_String s;
        s.Assign(c.before.c_str());
        s.RemoveTrailingBackslash();
        ExpectSound(s);
        EXPECT_EQ(Text(s), c.after);
    }
}

// ---------------------------------------------------------------- saving and loading

TEST(StringSave, SavedForm)
{
    TempDir dir;
    struct Case {
        std::u16string text;
        Bytes expected;
    };
    // Each saved form is one flag byte, 0 for wide text, then a four-byte little-endian count that
    // includes the terminator, then that many UTF-16 little-endian units: "hi" writes count 3, and
    // the empty string writes count 0 with no units at all.
    const Case cases[] = {
        {u"", Bytes{0, 0, 0, 0, 0}},
        {u"hi", Bytes{0, 3, 0, 0, 0, 'h', 0, 'i', 0, 0, 0}},
        {u"\u2013", Bytes{0, 2, 0, 0, 0, 0x13, 0x20, 0, 0}},
    };
    for (const Case& c : cases) {
        L_String s;
        s.Assign(c.text.c_str());
        bool ok = false;
        const Bytes written = WrittenBy(dir, [&](L_File& f) { ok = s.Save(f); });
        EXPECT_TRUE(ok);
        EXPECT_EQ(written, c.expected);
    }
}

TEST(StringSave, FailsWhenAWriteFails)
{
    TempDir dir;
    L_String s("hi");
    // k runs over the first three writes; each failing write must make Save return false, and the
    // call count must show that Save stopped at that write.
    for (unsigned int k = 1; k <= 3; ++k) {
        bool ok = true;
        unsigned int reads = 0, writes = 0;
        WrittenBy(dir, [&](L_File& f) {
            f.SetDiskFaults(0, k);
            ok = s.Save(f);
            f.GetDiskCallCounts(reads, writes);
        });
        EXPECT_FALSE(ok) << "write " << k;
        EXPECT_EQ(writes, k) << "nothing is written after the failure";
    }

    // The 16-byte block has room for the 11 bytes that "hi" needs, yet Save on this attached
    // memory file must return false.
    Bytes block(16);
    L_File memory;
    memory.AttachMemory(block.data(), 16, false, true);
    EXPECT_FALSE(s.Save(memory));
}

TEST(StringLoad, Cases)
{
    struct Case {
        const char* name;
        Bytes stored;
        unsigned int fixedCapacity; // 0: a default string
        bool ok;
        std::u16string expected;
    };
    // The rows show that a failure before any text is read (no flag, no count, a count beyond the
    // cap, or too long for the fixed string) leaves "old", while text cut short after the count
    // leaves the string empty; "narrow, text cut at the count" keeps two characters because count
    // 3 includes the terminator's place.
    const Case cases[] = {
        {"empty", {0, 0, 0, 0, 0}, 0, true, u""},
        {"wide", {0, 3, 0, 0, 0, 'h', 0, 'i', 0, 0, 0}, 0, true, u"hi"},
        {"narrow", {1, 4, 0, 0, 0, 'a', 'b', 0x96, 0}, 0, true, u"ab\u2013"},
        {"narrow, text cut at the count", {1, 3, 0, 0, 0, 'a', 'b', 'c'}, 0, true, u"ab"},
        {"fits a fixed string", {0, 4, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0}, 3, true, u"abc"},
        {"too long for a fixed string", {0, 5, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 'd', 0, 0, 0}, 3, false, u"old"},
        {"count beyond the cap", {0, 0xFF, 0xFF, 0xFF, 0xFF}, 0, false, u"old"},
        {"no count", {0, 3, 0}, 0, false, u"old"},
        {"no flag", {}, 0, false, u"old"},
        {"wide text cut short", {0, 4, 0, 0, 0, 'a', 0, 'b'}, 0, false, u""},
        {"narrow text cut short", {1, 4, 0, 0, 0, 'a'}, 0, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        L_String owned;
        L_FixedString<3> fixed;
        // The string starts as "old" in every row, so a failed load that leaves it untouched can
        // be told apart from one that empties it.
        L_String& s = c.fixedCapacity == 0 ? owned : fixed;
        s.Assign(u"old");
        L_File file;
        ASSERT_TRUE(file.AttachMemory(c.stored.data(), static_cast<unsigned int>(c.stored.size()), false));
        EXPECT_EQ(s.Load(file), c.ok);
        ExpectSound(s);
        EXPECT_EQ(Text(s), c.expected);
    }
}

TEST(StringLoad, RoundTripThroughADiskFile)
{
    TempDir dir;
    const std::string path = dir.File("s.bin");
    L_String original;
    original.Assign(u"Gate \u2013 North, 300 characters follow: ");
    const std::string tail = Pattern(300);
    // The extra 300 units take the string well past 64; the loaded copy's capacity then equals the
    // saved length, so Load sizes the buffer to the text.
    original.Append(L_String("%s", tail.c_str()));
    {
        // The writer lives in its own scope, so it is gone before the same path is opened again
        // for reading.
        L_File f;
        ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
        ASSERT_TRUE(original.Save(f));
        // An empty record right after the first checks that Load stops exactly at the end of each
        // record.
        ASSERT_TRUE(L_String().Save(f));
    }
    L_File f;
    ASSERT_TRUE(f.OpenDisk(path.c_str(), false));
    L_String loaded;
    // It starts non-empty, so an empty result proves that Load replaced its content.
    L_String empty("not yet");
    ASSERT_TRUE(loaded.Load(f));
    ASSERT_TRUE(empty.Load(f));
    EXPECT_EQ(Text(loaded), Text(original));
    EXPECT_EQ(loaded.GetCapacity(), original.GetLength());
    EXPECT_EQ(Text(empty), u"");
}

// ---------------------------------------------------------------- helpers

TEST(StrCopy, Cases)
{
    struct Case {
        const char16_t* source;
        unsigned int size;
        bool ok;
        std::u16string expected; // all size units
    };
    // size counts units including the terminator: "abcd" needs 5, and with 4 the copy keeps "abc",
    // ends it with 0 and returns false.
    const Case cases[] = {
        {u"abcd", 4, false, std::u16string(u"abc\0", 4)},
        {u"abcd", 5, true, std::u16string(u"abcd\0", 5)},
        {u"ab", 5, true, std::u16string(u"ab\0\0\0", 5)}, // the rest is filled with 0
        {u"", 1, true, std::u16string(u"\0", 1)},
        {u"a", 1, false, std::u16string(u"\0", 1)},
    };
    for (const Case& c : cases) {
        // The '#' fill acts as a guard, so any write past size units shows as a changed unit at
        // index size.
        char16_t destination[8];
        std::fill(std::begin(destination), std::end(destination), u'#');
        EXPECT_EQ(L_StrCopy(c.source, destination, c.size), c.ok);
        EXPECT_EQ(std::u16string(destination, c.size), c.expected);
        EXPECT_EQ(destination[c.size], u'#') << "nothing past the size is touched";
    }
    char16_t untouched[2] = {u'#', u'#'};
    // A size of 0 leaves no room even for the terminator: the call fails and writes nothing.
    EXPECT_FALSE(L_StrCopy(u"a", untouched, 0));
    EXPECT_EQ(untouched[0], u'#');
    EXPECT_FALSE(L_StrCopy(u"a", nullptr, 4));
}

TEST(StrStartsWith, Cases)
{
    struct Case {
        const char16_t* text;
        const char16_t* prefix;
        bool caseSensitive;
        bool expected;
    };
    // An empty prefix matches anything, even empty text, and case folding reaches beyond Latin-1,
    // as the U+0141 against U+0142 row shows.
    const Case cases[] = {
        {u"abc", u"ab", true, true},   {u"abc", u"", true, true},     {u"", u"", true, true},
        {u"ab", u"abc", true, false},  {u"ABc", u"ab", false, true},  {u"ABc", u"ab", true, false},
        {u"abc", u"b", true, false},   {u"\u0141x", u"\u0142", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L_StrStartsWith(c.text, c.prefix, c.caseSensitive), c.expected);
}

// ---------------------------------------------------------------- the shared lock

namespace {
// Count only the reports that resolve to a module.
int g_LockCreations = 0;
int g_LockDeletions = 0;
#ifndef _WIN32
// Set only in the forked child; at -1 the handler writes nothing to a pipe.
int g_LockEventPipe = -1;
#endif
// Holds the file name of the module named by the latest counted report.
char g_LockModule[512]; // plain storage: reports come during start-up and exit
} // namespace

// Exported from this program's image. A non-zero created counts as a creation, and zero counts as
// a deletion, after module has been resolved to a loaded file.
extern "C" VQ_OBSERVER void VelquorRuntimeLockEvent(const void*, int created, const void* module)
{
#ifdef _WIN32
    HMODULE owner = nullptr;
    // Finds the module containing the module address without changing its reference count, then
    // takes its file name into g_LockModule.
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<const char*>(module), &owner) ||
        ::GetModuleFileNameA(owner, g_LockModule, sizeof g_LockModule) == 0)
        return; // not a copy of the runtime we can place
    (created != 0 ? g_LockCreations : g_LockDeletions)++;
#else
    Dl_info info{};
    // dladdr fills info with the shared object that contains the address; the name is copied with
    // snprintf, which cuts it to fit the 512 bytes.
    if (::dladdr(module, &info) == 0 || info.dli_fname == nullptr)
        return; // not a copy of the runtime we can place
    std::snprintf(g_LockModule, sizeof g_LockModule, "%s", info.dli_fname);
    (created != 0 ? g_LockCreations : g_LockDeletions)++;
    if (g_LockEventPipe >= 0) {
        // One letter per event, so the parent can read back their order and number.
        const char c = created != 0 ? 'C' : 'D';
        (void)!::write(g_LockEventPipe, &c, 1);
    }
#endif
}

TEST(StringSharedLock, CreatedOnFirstUseAndDeletedOnceAtExit)
{
    // Static initialisation of this program already formatted (the header
    // constants): one lock exists.
    EXPECT_EQ(g_LockCreations, 1);
    EXPECT_EQ(g_LockDeletions, 0);
    EXPECT_NE(std::string(g_LockModule).find("runtime_tests"), std::string::npos) << "the report names this program's copy";
    // Every call gives the same object.
    EXPECT_EQ(&L_String::GetSharedLock(), &L_String::GetSharedLock());
    // Formatting again must not create a second lock.
    L_String("%d", 1);
    EXPECT_EQ(g_LockCreations, 1);

#ifndef _WIN32
    // At exit the lock goes, once (seen from a forked child's exit: POSIX
    // only; on Windows the host's test of a plug-in's unload sees it).
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child inherits the lock that start-up already made and the counters as they stand, so
    // its exit should report a single deletion and nothing else.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        g_LockEventPipe = fds[1];
        // std::exit, unlike _exit, runs the normal exit sequence in the child, and that is where
        // the report is written to the pipe.
        std::exit(0);
    }
    ::close(fds[1]);
    std::string events;
    char c;
    while (::read(fds[0], &c, 1) == 1)
        events += c;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exactly one deletion and no creation during the child's exit.
    EXPECT_EQ(events, "D");
#endif
}
