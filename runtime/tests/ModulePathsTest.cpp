#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "L_ModulePaths.h"
#include "TestFiles.h"

namespace {

std::u16string Units(const char16_t* p)
{
    return std::u16string(p);
}

// Runs the body with dir as the current directory, then goes back.
template <class Fn>
void InDirectory(const std::filesystem::path& dir, Fn body)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    body();
    std::filesystem::current_path(before);
}

} // namespace

#ifdef _WIN32
// Windows names cannot hold a backslash; a drive's root is the directory
// whose name ends in one.
TEST(CurrentDirectory, DriveRootLosesItsBackslash)
{
    const std::filesystem::path root = std::filesystem::current_path().root_path();
    ASSERT_EQ(root.string().size(), 3u) << root.string();
    char16_t out[L_MAX_PATH];
    bool ok = false;
    InDirectory(root, [&] { ok = L_GetCurrentDirectory(out, L_MAX_PATH); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(Units(out), Widen(root.string().substr(0, 2)));

    TempDir temp;
    InDirectory(temp.Path(), [&] { ok = L_GetCurrentDirectory(out, L_MAX_PATH); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(Units(out), Widen(temp.Path().string()));
}
#else
TEST(CurrentDirectory, OneTrailingBackslashIsDropped)
{
    TempDir temp;
    struct Case {
        std::string leaf;
        std::string expectedLeaf;
    };
    // Linux lets a directory name end in backslashes, which gives the rule
    // something to bite on.
    const Case cases[] = {
        {"plain", "plain"},
        {"ends\\", "ends"},
        {"twice\\\\", "twice\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaf);
        const std::filesystem::path dir = temp.Path() / c.leaf;
        std::filesystem::create_directory(dir);
        char16_t out[L_MAX_PATH];
        bool ok = false;
        InDirectory(dir, [&] { ok = L_GetCurrentDirectory(out, L_MAX_PATH); });
        ASSERT_TRUE(ok);
        EXPECT_EQ(Units(out), Widen((temp.Path() / c.expectedLeaf).string()));
    }
}
#endif

// Letters outside ASCII come back as the UTF-16 units of the name the
// system holds: ones of the Windows-1252 page, one outside it, and one
// outside the Basic Multilingual Plane (a surrogate pair).
TEST(CurrentDirectory, NamesOutsideAsciiComeBackWhole)
{
    TempDir temp;
    const std::filesystem::path dir = temp.Path() / std::u16string(u"d\u00E9\u20AC\u03B1\U0001F600");
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    char16_t out[L_MAX_PATH];
    bool ok = false;
    InDirectory(dir, [&] { ok = L_GetCurrentDirectory(out, L_MAX_PATH); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(Units(out), dir.u16string());
}

TEST(CurrentDirectory, Refusals)
{
    char16_t out[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_FALSE(L_GetCurrentDirectory(nullptr, 10));
    EXPECT_FALSE(L_GetCurrentDirectory(out, 0));
    EXPECT_EQ(out[0], u'#');

    // A destination too small: cut and terminated, and false.
    EXPECT_FALSE(L_GetCurrentDirectory(out, 4));
    EXPECT_EQ(out[3], u'\0');

    // A directory longer than a path may be.
    TempDir temp;
    std::filesystem::path deep = temp.Path();
    while (deep.string().size() < L_MAX_PATH + 10)
        deep /= std::string(40, 'd');
    std::filesystem::create_directories(deep);
    char16_t big[L_MAX_PATH];
    bool ok = true;
    InDirectory(deep, [&] { ok = L_GetCurrentDirectory(big, L_MAX_PATH); });
    EXPECT_FALSE(ok);
}

TEST(ModulePaths, BuiltAtLoad)
{
#ifdef _WIN32
    char exe[MAX_PATH + 1];
    const DWORD n = ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::string exePath(exe, n);
    EXPECT_NE(exePath.find("runtime_tests.exe"), std::string::npos) << "the program, not a library";
#else
    char exe[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", exe, PATH_MAX);
    ASSERT_GT(n, 0);
    const std::string exePath(exe, static_cast<std::size_t>(n));
#endif
    // The test's paths are ASCII; a longer path is cut to 259 units.
    EXPECT_EQ(Units(g_ModulePaths.executablePath), Widen(exePath.substr(0, L_MAX_PATH - 1)));

    char16_t now[L_MAX_PATH];
    if (L_GetCurrentDirectory(now, L_MAX_PATH)) {
        EXPECT_EQ(Units(g_ModulePaths.currentDirectory), Units(now));
    }
    EXPECT_EQ(g_PathBuffer.GetLength(), 0u);
    EXPECT_EQ(g_PathBuffer.GetCapacity(), L_MAX_PATH);
}
