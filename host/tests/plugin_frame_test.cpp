// The plug-in frame: what a plug-in exports and the defaults it carries,
// checked on a fixture plug-in built like every mission.
#ifdef _WIN32
#include <windows.h>
#else
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "TestSupport.h"
#include "vhost/Plugin.h"

namespace {

#ifdef _WIN32
// The names of a DLL's export table, read from the file.
std::set<std::string> ExportedNames(const std::string& path)
{
    // Reads the whole file into memory and walks the PE headers by file offset. u16 and u32 read
    // little-endian values and return 0 for any offset whose bytes lie past the end of the file,
    // so a short or damaged file gives zeros instead of header values.
    std::set<std::string> names;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) -> std::uint32_t { return at + 2 <= f.size() ? f[at] | f[at + 1] << 8 : 0; };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return at + 4 <= f.size() ? f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<std::uint32_t>(f[at + 3]) << 24 : 0;
    };
    // The DOS header's word at 0x3C gives the offset of the PE header; without the PE signature
    // there, the result is the empty set.
    const std::size_t pe = u32(0x3C);
    if (u32(pe) != 0x00004550)
        return names;
    // The COFF header follows the 4-byte signature and is 20 bytes long, with the optional header
    // right after it. The section table follows the optional header, whose size the COFF header
    // holds at its offset 16.
    const std::size_t coff = pe + 4, optional = coff + 20;
    const std::uint32_t sections = u16(coff + 2);
    const std::size_t table = optional + u16(coff + 16);
    // The data directories start 112 bytes into a 64-bit (0x20B) optional header and 96 bytes into
    // a 32-bit one; the first directory entry holds the export table's address.
    const std::size_t directories = optional + (u16(optional) == 0x20B ? 112 : 96);
    const std::uint32_t exportRva = u32(directories);
    // A file offset for an address of the loaded image.
    auto offset = [&](std::uint32_t rva) -> std::size_t {
        // Each 40-byte section header gives its virtual address at 12, its virtual and raw sizes
        // at 8 and 16 (the larger of the two is used), and its raw data offset at 20. An address
        // outside every section maps to f.size(), where u32 gives 0 and the name loop reads
        // nothing.
        for (std::uint32_t i = 0; i < sections; ++i) {
            const std::size_t h = table + 40 * i;
            const std::uint32_t va = u32(h + 12), size = std::max(u32(h + 8), u32(h + 16));
            if (rva >= va && rva < va + size)
                return u32(h + 20) + (rva - va);
        }
        return f.size();
    };
    // A DLL with no export directory exports no names.
    if (exportRva == 0)
        return names;
    const std::size_t dir = offset(exportRva);
    // The export directory holds the number of names at 24 and the address of the name-pointer
    // table at 32. Each 4-byte entry of that table is the address of a NUL-terminated name, copied
    // byte by byte until the NUL or the end of the file.
    const std::uint32_t count = u32(dir + 24);
    const std::size_t nameTable = offset(u32(dir + 32));
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::size_t at = offset(u32(nameTable + 4 * k));
        std::string name;
        for (std::size_t i = at; i < f.size() && f[i] != 0; ++i)
            name += static_cast<char>(f[i]);
        names.insert(name);
    }
    return names;
}
#else
// The defined, exported names of a shared library's dynamic symbol table.
std::set<std::string> ExportedNames(const std::string& path)
{
    // Maps the file read-only and closes the descriptor at once, since an mmap mapping stays valid
    // after its descriptor is closed. Only the 64-bit ELF layout is read.
    std::set<std::string> names;
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return names;
    struct stat st {};
    fstat(fd, &st);
    void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED)
        return names;
    const auto* base = static_cast<const unsigned char*>(map);
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(base);
    const auto* sh = reinterpret_cast<const Elf64_Shdr*>(base + eh->e_shoff);
    // Only the dynamic symbol table is read. Its sh_link gives the index of the string table that
    // each symbol's st_name points into.
    for (int i = 0; i < eh->e_shnum; ++i) {
        if (sh[i].sh_type != SHT_DYNSYM)
            continue;
        const auto* syms = reinterpret_cast<const Elf64_Sym*>(base + sh[i].sh_offset);
        const char* strtab = reinterpret_cast<const char*>(base + sh[sh[i].sh_link].sh_offset);
        const size_t n = sh[i].sh_size / sizeof(Elf64_Sym);
        // Entry 0 of a symbol table is the reserved null symbol, so k starts at 1. Undefined
        // symbols are imports and local bindings are not visible outside, so only defined global
        // or weak symbols are counted.
        for (size_t k = 1; k < n; ++k) {
            const Elf64_Sym& s = syms[k];
            const int bind = ELF64_ST_BIND(s.st_info);
            if (s.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            names.insert(strtab + s.st_name);
        }
    }
    munmap(map, static_cast<size_t>(st.st_size));
    return names;
}
#endif

// Builds an Itanium-mangled name of a BattleScriptInterface member: 21 is the class name's length,
// the member name is prefixed with its own length, and params is the mangled parameter list. For
// example, Member("GetSetupFunc", "v") gives "_ZN21BattleScriptInterface12GetSetupFuncEv"; "jj"
// stands for two unsigned ints, "b" for a bool, and "" for a static data member.
std::string Member(const std::string& name, const std::string& params)
{
    return "_ZN21BattleScriptInterface" + std::to_string(name.size()) + name + "E" + params;
}

// The sets are compared for equality, so an extra export fails the test as surely as a missing
// one. The six entry points, nine member functions, the copy assignment and two constants make
// eighteen. The assignment operator is spelled out whole, because Member has no form for operator
// names.
TEST(PluginFrame, ExportsExactlyTheEighteenNames)
{
    const std::set<std::string> expected = {
        "Setup", "Event", "Skip", "Abort", "Save", "Load",
        Member("GetSetupFunc", "v"), Member("GetEventFunc", "v"), Member("GetSkipFunc", "v"),
        Member("GetAbortFunc", "v"), Member("GetSaveFunc", "v"), Member("GetLoadFunc", "v"),
        Member("IsGamePlayerSet", "jj"), Member("SetHasLocalPlayerBeenIntoUnderworld", "b"),
        Member("HasLocalPlayerBeenIntoUnderworld", "v"), "_ZN21BattleScriptInterfaceaSERKS_",
        Member("BATTLESCRIPTINTERFACE_MAX_SCRIPTGLOBAL_COUNT", ""), Member("MAX_CINEMATIC_PLAYERS", ""),
    };
    EXPECT_EQ(ExportedNames(vtest::FixturePath()), expected);
}

TEST(PluginFrame, ConstantsAndGettersThroughTheLoader)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    auto* p = b.plugin();
    // Both constants are exported data, so Symbol returns their addresses and the test reads the
    // values through them.
    const auto* maxGlobals = static_cast<const unsigned*>(p->Symbol(Member("BATTLESCRIPTINTERFACE_MAX_SCRIPTGLOBAL_COUNT", "").c_str()));
    const auto* maxPlayers = static_cast<const unsigned*>(p->Symbol(Member("MAX_CINEMATIC_PLAYERS", "").c_str()));
    ASSERT_TRUE(maxGlobals && maxPlayers);
    EXPECT_EQ(*maxGlobals, 256u);
    EXPECT_EQ(*maxPlayers, 9u);

    // The getters hand back the entry fields the host filled by name.
    using GetSetup = BattleScriptInterface::SetupFunc (*)(BattleScriptInterface*);
    using GetLoad = BattleScriptInterface::LoadFunc (*)(BattleScriptInterface*);
    // The getters are non-static member functions. They are called here as free functions with the
    // facade as the first argument, which is where the Itanium ABI passes this.
    auto getSetup = reinterpret_cast<GetSetup>(p->Symbol(Member("GetSetupFunc", "v").c_str()));
    auto getLoad = reinterpret_cast<GetLoad>(p->Symbol(Member("GetLoadFunc", "v").c_str()));
    ASSERT_TRUE(getSetup && getLoad);
    // The getters, the facade's fields and the loader's resolved entry points must all hold the
    // same addresses.
    EXPECT_EQ(getSetup(b.Facade()), p->setup);
    EXPECT_EQ(getLoad(b.Facade()), p->load);
    EXPECT_EQ(b.Facade()->m_Setup, p->setup);
    EXPECT_EQ(b.Facade()->m_Event, p->event);
}

TEST(PluginFrame, IsGamePlayerSetReadsTheMaskOnly)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    using Fn = bool (*)(BattleScriptInterface*, unsigned, unsigned);
    auto isSet = reinterpret_cast<Fn>(b.plugin()->Symbol(Member("IsGamePlayerSet", "jj").c_str()));
    ASSERT_TRUE(isSet);
    struct Case { unsigned mask, player; bool set; };
    // Bit number `player` of the mask decides. 5 is binary 101, so players 0 and 2 are set and
    // player 1 is not; 0x80000000 has only bit 31 set; a zero mask sets no player.
    for (Case c : {Case{5, 2, true}, Case{5, 1, false}, Case{5, 0, true}, Case{0x80000000u, 31, true}, Case{0, 3, false}})
        EXPECT_EQ(isSet(b.Facade(), c.mask, c.player), c.set) << c.mask << " " << c.player;
    // No facade call is journalled, so the function reads only its arguments and not the battle.
    EXPECT_TRUE(b.Calls().empty());
}

TEST(PluginFrame, UnderworldFlagAndCopy)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    using SetFn = void (*)(BattleScriptInterface*, bool);
    using GetFn = bool (*)(BattleScriptInterface*);
    using CopyFn = BattleScriptInterface& (*)(BattleScriptInterface*, const BattleScriptInterface&);
    auto set = reinterpret_cast<SetFn>(b.plugin()->Symbol(Member("SetHasLocalPlayerBeenIntoUnderworld", "b").c_str()));
    auto get = reinterpret_cast<GetFn>(b.plugin()->Symbol(Member("HasLocalPlayerBeenIntoUnderworld", "v").c_str()));
    auto copy = reinterpret_cast<CopyFn>(b.plugin()->Symbol("_ZN21BattleScriptInterfaceaSERKS_"));
    ASSERT_TRUE(set && get && copy);
    // The flag is false on a freshly attached battle, and the setter writes the facade's own
    // field, as the direct read two lines below checks.
    EXPECT_FALSE(get(b.Facade()));
    set(b.Facade(), true);
    EXPECT_TRUE(get(b.Facade()));
    EXPECT_TRUE(b.Facade()->m_HasLocalPlayerBeenIntoUnderworld);

    // src is filled with a position-dependent pattern (byte i is i*7+3, truncated to a byte) and
    // dst is zeroed. memcmp over the whole object then shows that every byte was copied, and the
    // returned reference must be dst itself.
    BattleScriptInterface src, dst;
    std::memset(static_cast<void*>(&dst), 0, sizeof dst);
    auto* bytes = reinterpret_cast<unsigned char*>(&src);
    for (size_t i = 0; i < sizeof src; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    BattleScriptInterface& r = copy(&dst, src);
    EXPECT_EQ(&r, &dst);
    EXPECT_EQ(std::memcmp(&src, &dst, sizeof src), 0);
}

TEST(PluginFrame, DefaultSkipMakesOneCall)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    // With no override from the mission, Skip journals exactly one facade call, a status query.
    b.Skip();
    EXPECT_EQ(b.Calls(), (std::vector<std::string>{"GetScriptStatus()"}));
}

TEST(PluginFrame, DefaultAbortSwitchesSavingAndDamageBackOn)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    // The expected sequence comes from vtest::FrameAbortCalls.
    b.Abort();
    EXPECT_EQ(b.Calls(), vtest::FrameAbortCalls());
}

TEST(PluginFrame, LoadingAgainGivesFreshStatics)
{
    // The fixture's Setup reports a count that grows with each call (1, then 2). Seeing 1 again in
    // the second round shows the count started over with the new load instead of carrying over
    // from the first.
    for (int round = 0; round < 2; ++round) {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        b.Setup();
        b.Setup();
        EXPECT_EQ(b.Calls(), (std::vector<std::string>{"SetScriptStatus(1)", "SetScriptStatus(2)"})) << round;
    }
}

TEST(PluginFrame, TwoPluginsLoadedAtOnceShareNothing)
{
    // Two different fixture files each keep their own count: a's two Setup calls do not raise b's.
    vhost::Battle a, b;
    ASSERT_TRUE(a.Attach(vtest::FixturePath("Fixture_A")));
    ASSERT_TRUE(b.Attach(vtest::FixturePath("Fixture_B")));
    a.Setup();
    a.Setup();
    b.Setup();
    EXPECT_EQ(a.Calls(), (std::vector<std::string>{"SetScriptStatus(1)", "SetScriptStatus(2)"}));
    EXPECT_EQ(b.Calls(), (std::vector<std::string>{"SetScriptStatus(1)"}));
}

TEST(PluginFrame, TwoBattlesOfOneMissionAtOnceShareNothing)
{
    // Both battles attach the same file, yet b's first Setup still reports 1, so each battle has
    // its own copy of the mission's statics.
    vhost::Battle a, b;
    ASSERT_TRUE(a.Attach(vtest::FixturePath("Fixture_A")));
    ASSERT_TRUE(b.Attach(vtest::FixturePath("Fixture_A")));
    a.Setup();
    a.Setup();
    b.Setup();
    EXPECT_EQ(a.Calls(), (std::vector<std::string>{"SetScriptStatus(1)", "SetScriptStatus(2)"}));
    EXPECT_EQ(b.Calls(), (std::vector<std::string>{"SetScriptStatus(1)"}));
    // Once the first is gone, a third loads the file itself again, afresh.
    a.Detach();
    // c reports 1 even though b still has Fixture_A attached at this point.
    vhost::Battle c;
    ASSERT_TRUE(c.Attach(vtest::FixturePath("Fixture_A")));
    c.Setup();
    EXPECT_EQ(c.Calls(), (std::vector<std::string>{"SetScriptStatus(1)"}));
}

TEST(PluginFrame, LoaderRefusesWhatIsNoPlugin)
{
    std::string error;
    // A missing file must fail with a message. A real shared library that lacks the entry points
    // must fail too, and its message must mention them.
    EXPECT_EQ(vhost::Plugin::Open("/nonexistent/Nothing.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // A shared library without the six entry points.
#ifdef _WIN32
    char system[MAX_PATH + 1];
    ASSERT_NE(::GetSystemDirectoryA(system, MAX_PATH), 0u);
    EXPECT_EQ(vhost::Plugin::Open(std::string(system) + "\\msvcrt.dll", &error), nullptr);
#else
    // libm.so.6 is given by bare name, so the dynamic loader's search path finds it.
    EXPECT_EQ(vhost::Plugin::Open("libm.so.6", &error), nullptr);
#endif
    EXPECT_NE(error.find("entry point"), std::string::npos);
}

#ifdef _WIN32
// The loader adds the two flags that keep the system's boxes away
// (SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS) for its own calls, and
// gives the game its mode back after them, also when the load fails: else
// the game would run on with the flags of a plug-in that did not load.
TEST(PluginFrameWindows, AFailedLoadGivesTheGameItsErrorModeBack)
{
    // A scratch folder holds one file of plain text, so the loader sees a path that exists but is
    // no library, next to one that does not exist.
    const std::string dir = vtest::TempPath("vq_failed_load", "dir");
    std::filesystem::create_directories(dir);
    const std::string noDll = dir + "\\NoDll.dll";
    std::ofstream(noDll, std::ios::binary) << "not a library, only text";
    char system[MAX_PATH + 1];
    ASSERT_NE(::GetSystemDirectoryA(system, MAX_PATH), 0u);
    const struct {
        const char* what;
        std::string path;
        const char* said; // in the message
    } cases[] = {
        {"a missing file", dir + "\\Absent.dll", "Absent.dll"},
        {"a file that is no DLL", noDll, "NoDll.dll"},
        {"a DLL without the entry points", std::string(system) + "\\msvcrt.dll", "entry point"},
    };
    // Each of the three ways to fail is tried under three starting modes, and after every failure
    // the mode must be exactly the one set before the call. The test's own mode is saved first and
    // restored at the end, so later tests start with it.
    const UINT before = ::GetErrorMode();
    for (const UINT game : {0u, static_cast<UINT>(SEM_NOGPFAULTERRORBOX), static_cast<UINT>(SEM_FAILCRITICALERRORS)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", the game's mode " + std::to_string(game));
            ::SetErrorMode(game);
            std::string error;
            EXPECT_EQ(vhost::Plugin::Open(c.path, &error), nullptr);
            EXPECT_NE(error.find(c.said), std::string::npos) << error;
            EXPECT_EQ(::GetErrorMode(), game) << "after the failed load";
        }
    }
    ::SetErrorMode(before);
    std::filesystem::remove_all(dir);
}
#endif

} // namespace
