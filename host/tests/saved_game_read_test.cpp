// How a load takes a saved game from the disk: whole, read to its end
// however few bytes each read brings, refusing what is no regular file
// before opening it, saying "cannot read" for what could not be read (with
// the system's reason) and "not a saved game" only for bytes read that hold
// none, whatever memory is left, and with a read-fault plan's copy leaving
// nothing behind.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <system_error>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "TestSupport.h"
#include "vhost/testing/ImportSlots.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[nodiscard]] bool WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return !out.fail();
}

// Rewrites the file in place (truncated and written over, as a save over
// it does), the same file staying open wherever it is.
[[nodiscard]] bool RewriteInPlace(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (f == nullptr)
        return false;
    std::error_code ec;
    fs::resize_file(path, 0, ec);
    bool ok = !ec;
    ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && ok;
    return std::fclose(f) == 0 && ok;
}

std::set<std::string> Listing(const fs::path& dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

// What a failed load must leave: the battle as it was.
struct Before {
    std::string state;
    V journal;
    explicit Before(vhost::Battle& b) : state(b.SaveSnapshot()), journal(b.Journal()) {}
    void Expect(vhost::Battle& b) const
    {
        EXPECT_FALSE(b.Stopped());
        EXPECT_NE(b.plugin(), nullptr);
        // Compared whole, printed only in part: a host state can be long.
        EXPECT_TRUE(b.SaveSnapshot() == state) << "the host state changed; it was\n" << state.substr(0, 400);
        EXPECT_EQ(b.Journal(), journal);
    }
};

// A battle moved on from a start, with something armed, to load into.
void MoveOn(vhost::Battle& b)
{
    b.Setup();
    b.Facade()->RegisterCountdownGameTimer(7, 5.0f, 42);
    b.Advance(1.0);
}

#ifndef _WIN32
// Caps the address space (the soft limit only, so that it can be lifted
// again for the checks); 0 lifts it.
void Cap(std::uint64_t bytes)
{
    rlimit lim{};
    getrlimit(RLIMIT_AS, &lim);
    lim.rlim_cur = bytes == 0 ? lim.rlim_max : static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_AS, &lim);
}

// Runs `body` in a forked child whose report comes back as text; a child
// that dies (an exception left a load, an abort) reports how.
std::string InChild(const std::function<void(std::string& report)>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "FAIL: no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return "FAIL: no fork";
    if (child == 0) {
        close(fds[0]);
        alarm(120);
        std::string report;
        try {
            body(report);
        } catch (const std::exception& e) {
            Cap(0);
            report += std::string("FAIL: an exception left the load: ") + e.what() + "\n";
        }
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        report += "FAIL: the child died of signal " + std::to_string(WTERMSIG(status)) + "\n";
    return report;
}

#endif

// ---------------------------------------------------------------- what cannot be read

struct Unreadable {
    const char* name;
    // Makes the thing at `path` (or gives another path); empty: skip with why.
    std::function<std::string(const std::string& path, std::string& path2)> make;
    std::string message; // after the path
    bool mayWait = false; // a load that waits could block the test: it is tried in a child first
    bool opened = false;  // a regular file, so opened; anything else is refused before it is opened
};

void PrintTo(const Unreadable& c, std::ostream* os)
{
    *os << c.name;
}

class SavedGameUnreadable : public ::testing::TestWithParam<Unreadable> {};

// Only bytes read that hold no saved game are "not a saved game"; what
// could not be read says so, and why. The load changes nothing, and the
// block reader refuses it alike.
TEST_P(SavedGameUnreadable, SaysWhyAndChangesNothing)
{
    const Unreadable& c = GetParam();
    const std::string made = vtest::TempPath("vq_unread", c.name);
    std::string path = made;
    const std::string skip = c.make(made, path);
    struct Cleanup {
        std::string p;
        ~Cleanup()
        {
            fs::remove_all(p);
        }
    } cleanup{made};
    if (!skip.empty())
        GTEST_SKIP() << skip;
#ifndef _WIN32
    if (c.mayWait) {
        const std::string report = InChild([&](std::string& report) {
            alarm(5);
            vhost::Battle b;
            std::string error;
            if (b.Attach(vtest::FixturePath()) && !b.LoadGame(path, &error))
                report = error;
        });
        ASSERT_EQ(report.find("FAIL"), std::string::npos) << "the load waited (SIGALRM is 14): " << report;
    }
#endif
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    MoveOn(b);
    const Before before(b);
    int opens = 0;
    vhost::Battle::SetBeforeSavedGameOpen([&](const std::string&) { ++opens; });
    std::string error;
    EXPECT_FALSE(b.LoadGame(path, &error));
    EXPECT_EQ(error, c.message.rfind(" is not", 0) == 0 ? path + c.message : "cannot read " + path + c.message);
    before.Expect(b);
    std::vector<unsigned char> block;
    std::string blockError;
    EXPECT_FALSE(vhost::Battle::ReadSavedBlock(path, block, &blockError));
    EXPECT_EQ(blockError, error);
    vhost::Battle::SetBeforeSavedGameOpen({});
#ifndef _WIN32
    EXPECT_EQ(opens, c.opened ? 2 : 0) << "opened only once known to be a regular file";
#endif
    b.Advance(10);
    EXPECT_EQ(vtest::Reports(b).back(), "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 7, 0, 42)") << "the battle plays on";
}

std::string MakeNothing(const std::string&, std::string&)
{
    return "";
}

std::vector<Unreadable> UnreadableCases()
{
    return {
        Unreadable{"Missing", MakeNothing, ": there is no such file"},
        Unreadable{"Folder",
                   [](const std::string& p, std::string&) {
                       fs::create_directory(p);
                       return std::string();
                   },
                   ": it is a folder"},
        Unreadable{"EmptyFile",
                   [](const std::string& p, std::string&) {
                       return WriteAll(p, "") ? std::string() : "cannot write " + p;
                   },
                   " is not a saved game", false, true},
        Unreadable{"HeaderOnlyOfAnotherKind",
                   [](const std::string& p, std::string&) {
                       return WriteAll(p, std::string("VQSAVE2\n\0\0\0\0", 12)) ? std::string() : "cannot write " + p;
                   },
                   " is not a saved game", false, true},
#ifdef _WIN32
        Unreadable{"Device",
                   [](const std::string&, std::string& path) {
                       path = "NUL";
                       return std::string();
                   },
                   ": it is no regular file"}
#else
        Unreadable{"Device",
                   [](const std::string&, std::string& path) {
                       path = "/dev/null";
                       return std::string();
                   },
                   ": it is no regular file"},
        // A regular file whose every read fails: the process's own memory
        // at address 0, never mapped.
        Unreadable{"ReadFails",
                   [](const std::string&, std::string& path) {
                       path = "/proc/self/mem";
                       return access(path.c_str(), R_OK) == 0 ? std::string() : "no " + path;
                   },
                   ": " + std::generic_category().message(EIO), false, true},
        // A FIFO with no writer: opening it to read waits for one, unless
        // the open does not.
        Unreadable{"FifoWithNoWriter",
                   [](const std::string& p, std::string&) {
                       if (mkfifo(p.c_str(), 0600) != 0)
                           return "cannot make a FIFO at " + p;
                       return std::string();
                   },
                   ": it is no regular file", true}
#endif
    };
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGameUnreadable, ::testing::ValuesIn(UnreadableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// ---------------------------------------------------------------- opening has no side effects

// Whether a child process is asleep (blocked in a call).
bool Asleep(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    return close != std::string::npos && line.compare(close, 3, ") S") == 0;
}

// A FIFO at `fifo` and a child that waits in its open to write to it, for
// a reader: a load that opened it would wake the writer, whose write then
// finds no reader and kills it (SIGPIPE).
struct WaitingWriter {
    pid_t pid = -1;
    explicit WaitingWriter(const std::string& fifo)
    {
        std::remove(fifo.c_str());
        if (mkfifo(fifo.c_str(), 0600) != 0)
            return;
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            alarm(30);
            const int fd = open(fifo.c_str(), O_WRONLY);
            const char bytes[] = "VQSAVE1\n";
            _exit(fd >= 0 && write(fd, bytes, sizeof bytes - 1) > 0 ? 0 : 3);
        }
        for (int n = 0; pid > 0 && n < 500 && !Asleep(pid); ++n)
            usleep(10000);
    }
    ~WaitingWriter()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // "" while it still waits, else how it ended.
    std::string Ended() const
    {
        usleep(200000);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0 && Asleep(pid))
            return "";
        return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                   : "exit " + std::to_string(WEXITSTATUS(status));
    }
};

// The load learns what a FIFO is without opening it: refused, the writer
// still waiting.
TEST(SavedGameOpen, AFifosWaitingWriterIsLeftWaiting)
{
    vtest::TempFiles files("vq_open");
    const std::string path = files.Path("fifo");
    const WaitingWriter writer(path);
    ASSERT_GT(writer.pid, 0) << "no FIFO or no writer";
    ASSERT_TRUE(Asleep(writer.pid)) << "the writer never waited in its open";

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    MoveOn(b);
    const Before before(b);
    std::string error;
    EXPECT_FALSE(b.LoadGame(path, &error));
    EXPECT_EQ(error, "cannot read " + path + ": it is no regular file");
    std::vector<unsigned char> block;
    EXPECT_FALSE(vhost::Battle::ReadSavedBlock(path, block, &error));
    EXPECT_EQ(error, "cannot read " + path + ": it is no regular file");
    before.Expect(b);
    EXPECT_EQ(writer.Ended(), "") << "the writer was woken and ended";
}

// A FIFO whose writer waits renamed over the saved game after the load
// looked at it, just before it is opened: what the path leads to is named
// before anything opens it, and refused, its writer still waiting; the
// battle stays as it was.
TEST(SavedGameOpen, AFifoPutInThePathsPlaceLeavesItsWaitingWriterWaiting)
{
    vtest::TempFiles files("vq_swapfifo");
    const std::string path = files.Path("game.sav"), fifo = files.Path("fifo");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    MoveOn(b);
    for (const bool block : {false, true}) {
        SCOPED_TRACE(block ? "the block reader" : "a load");
        ASSERT_TRUE(a.SaveGame(path));
        const WaitingWriter writer(fifo);
        ASSERT_GT(writer.pid, 0) << "no FIFO or no writer";
        ASSERT_TRUE(Asleep(writer.pid)) << "the writer never waited in its open";
        vhost::Battle::SetBeforeSavedGameOpen(
            [&](const std::string&) { EXPECT_EQ(std::rename(fifo.c_str(), path.c_str()), 0); });
        const Before before(b);
        std::string error;
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(block ? vhost::Battle::ReadSavedBlock(path, bytes, &error) : b.LoadGame(path, &error));
        vhost::Battle::SetBeforeSavedGameOpen({});
        EXPECT_EQ(error, "cannot read " + path + ": it was replaced while it was opened");
        before.Expect(b);
        EXPECT_EQ(writer.Ended(), "") << "the writer was woken and ended";
        std::remove(path.c_str());
    }
}

// The file opened is the one that was looked at: a file or a FIFO put in
// its place between the two is refused, without waiting; the battle stays
// as it was.
TEST(SavedGameOpen, WhatIsPutInThePathsPlaceMeanwhileIsRefused)
{
    vtest::TempFiles files("vq_swap");
    const std::string path = files.Path("game.sav"), other = files.Path("other.sav");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    struct Case {
        const char* what;
        std::function<void()> swap;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, true},
        {"another saved game renamed over it",
         [&] {
             ASSERT_TRUE(a.SaveGame(other));
             ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
         },
         false},
        {"a FIFO with no writer",
         [&] {
             std::remove(path.c_str());
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         },
         false},
    };
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    MoveOn(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(path.c_str());
        ASSERT_TRUE(a.SaveGame(path));
        vhost::Battle::SetBeforeSavedGameOpen([&](const std::string&) { c.swap(); });
        const std::string report = InChild([&](std::string& report) {
            alarm(5);
            const std::string state = b.SaveSnapshot();
            const V journal = b.Journal();
            std::string error;
            const bool loaded = b.LoadGame(path, &error);
            report = loaded ? "loaded" : error;
            if (!loaded && (b.SaveSnapshot() != state || b.Journal() != journal || b.Stopped()))
                report += " (and the battle changed)";
        });
        vhost::Battle::SetBeforeSavedGameOpen({});
        EXPECT_EQ(report, c.loads ? "loaded" : "cannot read " + path + ": it was replaced while it was opened");
    }
}
#endif

// ---------------------------------------------------------------- one read

// Two games of one size, larger than the disk handle's 32 KiB read-ahead:
// 2,000 names looked up, then five Setups and the clock at 3 s, or two
// Setups and the clock at 7 s.
class SavedGameOneRead : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Five = Game(5, 3);
        s_Two = Game(2, 7);
    }
    static std::string Game(int setups, double seconds)
    {
        vhost::Battle a;
        if (!a.Attach(vtest::FixturePath()))
            return "";
        for (int n = 0; n < 2000; ++n)
            a.Id("Place_" + std::to_string(n));
        for (int n = 0; n < setups; ++n)
            a.Setup();
        a.Advance(seconds);
        const std::string path = vtest::TempPath("vq_oneread", "game.sav");
        const bool saved = a.SaveGame(path);
        std::string bytes = saved ? ReadAll(path) : "";
        std::remove(path.c_str());
        return bytes;
    }
    void TearDown() override
    {
        vhost::Battle::SetBeforeSavedGameRead({});
        vhost::Battle::SetSavedGameReadHook({});
    }

    static std::string s_Five, s_Two;
    vtest::TempFiles files{"vq_oneread"};
};
std::string SavedGameOneRead::s_Five, SavedGameOneRead::s_Two;

// The file rewritten in place by another game of its size after its size
// was taken and before its bytes were: the load resumes one game whole,
// the other's host state with its block, never one's header with the
// other's block.
TEST_F(SavedGameOneRead, AFileRewrittenBeforeItsReadResumesOneGameWhole)
{
    ASSERT_GT(s_Five.size(), 40000u);
    ASSERT_EQ(s_Five.size(), s_Two.size()) << "the case needs games of one size";
    const std::string path = files.Path("s.sav");
    ASSERT_TRUE(WriteAll(path, s_Five));
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    std::string error;
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    ASSERT_EQ(b.Calls().back(), "SetScriptStatus(5)");
    ASSERT_EQ(b.GameTime(), 3.0);

    int rewrites = 0;
    vhost::Battle::SetBeforeSavedGameRead([&](const std::string& p) {
        ++rewrites;
        ASSERT_TRUE(RewriteInPlace(p, s_Two));
    });
    b.ClearJournal();
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    EXPECT_EQ(rewrites, 1);
    EXPECT_EQ(b.Calls(), V{"SetScriptStatus(2)"}) << "the block of the game read";
    EXPECT_EQ(b.GameTime(), 7.0) << "the host state of the same game";
}

// Rewritten by a game of another size (or emptied), the file is refused as
// one that could not be read, and the battle stays as it was: whether the
// system gives the bytes in one read or in pieces of 4 KiB.
TEST_F(SavedGameOneRead, AFileThatChangedSizeBeforeItsReadIsRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* then; // the size the reads found
    };
    const std::vector<Case> cases = {
        {"longer", s_Two + std::string(100, '\0'), " or more)"},
        {"shorter", s_Two.substr(0, s_Two.size() - 5), ")"},
        {"emptied", "", ")"},
    };
    const std::string path = files.Path("s.sav");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    MoveOn(b);
    for (const std::size_t piece : {std::size_t{0}, std::size_t{4096}}) {
        vhost::Battle::SetSavedGameReadHook(
            piece == 0 ? std::function<long long(std::size_t)>()
                       : [piece](std::size_t asked) { return static_cast<long long>(std::min(asked, piece)); });
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (piece ? ", read in pieces" : ", read at once"));
            ASSERT_TRUE(WriteAll(path, s_Five));
            vhost::Battle::SetBeforeSavedGameRead(
                [&](const std::string& p) { ASSERT_TRUE(RewriteInPlace(p, c.bytes)); });
            const Before before(b);
            std::string error;
            EXPECT_FALSE(b.LoadGame(path, &error));
            const std::size_t found = std::min(c.bytes.size(), s_Five.size() + 1);
            EXPECT_EQ(error, "cannot read " + path + ": it changed size while it was read (" +
                                 std::to_string(s_Five.size()) + " bytes, then " + std::to_string(found) + c.then);
            before.Expect(b);
        }
    }
}

// File systems that serve a file in pieces (network and user-space ones)
// bring fewer bytes a read than it asked for. A valid game read so loads as
// one read at once would load it; only a read that fails is refused, with
// the system's reason, leaving the battle as it was.
TEST_F(SavedGameOneRead, ReadsThatBringPiecesOrFail)
{
    struct Case {
        const char* what;
        std::size_t piece;       // the most a read brings
        std::size_t failingRead; // 1-based; 0: none fails
        int error;
    };
    const std::vector<Case> cases = {
        {"pieces of 4 KiB", 4096, 0, 0},
        {"pieces of 1 byte", 1, 0, 0},
        {"pieces of 40000 bytes", 40000, 0, 0},
#ifndef _WIN32 // the system's reason in its own words
        {"an I/O error on the first read", 0, 1, EIO},
        {"an I/O error on the third piece", 4096, 3, EIO},
        {"no memory in the system on the last piece", 4096, 0, ENOMEM},
        {"a stale network file handle", 4096, 2, ESTALE},
#endif
    };
    const std::string path = files.Path("s.sav");
    ASSERT_TRUE(WriteAll(path, s_Five));
    ASSERT_GT(s_Five.size(), 40000u);
    // What a load of the game read at once makes of a battle.
    vhost::Battle whole;
    ASSERT_TRUE(whole.Attach(vtest::FixturePath()));
    std::string error;
    ASSERT_TRUE(whole.LoadGame(path, &error)) << error;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t pieces = c.piece ? (s_Five.size() + c.piece) / c.piece : 1;
        const std::size_t failing = c.failingRead ? c.failingRead : c.error ? pieces : 0;
        std::size_t reads = 0;
        vhost::Battle::SetSavedGameReadHook([&](std::size_t asked) -> long long {
            if (++reads == failing)
                return -c.error;
            return static_cast<long long>(c.piece ? std::min(asked, c.piece) : asked);
        });
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        MoveOn(b);
        const Before before(b);
        const bool loaded = b.LoadGame(path, &error);
        if (c.error == 0) {
            EXPECT_TRUE(loaded) << error;
            // The last read finds the end of the file.
            EXPECT_EQ(reads, c.piece ? s_Five.size() / c.piece + 1 + (s_Five.size() % c.piece != 0) : 1u);
            EXPECT_EQ(b.SaveSnapshot(), whole.SaveSnapshot());
            EXPECT_EQ(b.Calls(before.journal.size()), V{"SetScriptStatus(5)"});
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(reads, failing);
            EXPECT_EQ(error, "cannot read " + path + ": " + std::generic_category().message(c.error));
            before.Expect(b);
            std::vector<unsigned char> block;
            std::string blockError;
            reads = 0;
            EXPECT_FALSE(vhost::Battle::ReadSavedBlock(path, block, &blockError));
            EXPECT_EQ(blockError, error) << "the block reader refuses it alike";
        }
    }
}

// ---------------------------------------------------------------- the copy of a read-fault plan

#ifndef _WIN32
// A load killed while the mission reads through the plan's copy leaves no
// file: not beside the saved game, not in the temporary folder.
TEST(SavedGameFaultPlanCopy, AKilledLoadLeavesNothing)
{
    const fs::path dir = vtest::TempPath("vq_killed", "dir");
    fs::remove_all(dir);
    ASSERT_TRUE(fs::create_directories(dir / "tmp"));
    const std::string path = (dir / "game.sav").string();
    {
        vhost::Battle a;
        ASSERT_TRUE(a.Attach(vtest::FixturePath()));
        a.Setup();
        ASSERT_TRUE(a.SaveGame(path));
    }
    const std::set<std::string> before = Listing(dir), tmpBefore = Listing(dir / "tmp");
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("TMPDIR", (dir / "tmp").c_str(), 1);
        alarm(20);
        vhost::Battle b;
        if (!b.Attach(vtest::FixturePath()))
            _exit(3);
        b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) -> vhost::Value {
            if (b.Loading())
                raise(SIGKILL);
            return vhost::Value();
        });
        b.LoadGame(path, nullptr, 4);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the load was to be killed inside the mission's Load; status " << status;
    EXPECT_EQ(Listing(dir), before);
    EXPECT_EQ(Listing(dir / "tmp"), tmpBefore);
    fs::remove_all(dir);
}
#else
// The plan's copy is a file of the temporary folder named after the
// process and a number, created only where no file has its name (a taken
// name is passed over, never opened) and deleted when it closes. Files
// under the names it would take stay as they were.
TEST(SavedGameFaultPlanCopy, TakenNamesInTheTemporaryFolderAreLeftAlone)
{
    const fs::path tmp = fs::temp_directory_path();
    const std::string prefix = "velquor-load-" + std::to_string(::GetCurrentProcessId()) + "-";
    std::vector<fs::path> taken;
    for (int n = 1; n <= 3; ++n) {
        taken.push_back(tmp / (prefix + std::to_string(n) + ".tmp"));
        ASSERT_TRUE(WriteAll(taken.back().string(), "mine " + std::to_string(n)));
    }
    struct Cleanup {
        std::vector<fs::path>& p;
        ~Cleanup()
        {
            std::error_code ec;
            for (const auto& f : p)
                fs::remove(f, ec);
        }
    } cleanup{taken};
    const std::string path = vtest::TempPath("vq_taken", "game.sav");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    ASSERT_TRUE(a.SaveGame(path));
    auto copies = [&] {
        std::set<std::string> names;
        for (const auto& name : Listing(tmp))
            if (name.rfind(prefix, 0) == 0)
                names.insert(name);
        return names;
    };
    const std::set<std::string> before = copies();
    for (const unsigned k : {1u, 4u}) {
        SCOPED_TRACE(k);
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        std::set<std::string> during;
        b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
            if (b.Loading())
                during = copies();
            return vhost::Value();
        });
        std::string error;
        EXPECT_EQ(b.LoadGame(path, &error, k), k == 4) << error;
        if (k == 4) {
            std::set<std::string> expected = before;
            expected.insert(prefix + "4.tmp");
            EXPECT_EQ(during, expected) << "the copy takes the first free name";
        }
        EXPECT_EQ(copies(), before) << "the copy is gone";
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(ReadAll(taken[n - 1].string()), "mine " + std::to_string(n));
    }
    std::remove(path.c_str());
}

// The plan's copy stays the load's own while the mission reads it: no other
// handle can open it to write to it or to delete or rename it, nor can it
// be deleted by name, and the load resumes the game it copied.
TEST(SavedGameFaultPlanCopy, NoOtherHandleCanWriteOrDeleteItWhileTheLoadHoldsIt)
{
    const std::string path = vtest::TempPath("vq_copyheld", "game.sav");
    {
        vhost::Battle a;
        ASSERT_TRUE(a.Attach(vtest::FixturePath()));
        a.Setup();
        a.Setup();
        ASSERT_TRUE(a.SaveGame(path));
    }
    const fs::path tmp = fs::temp_directory_path();
    const std::string prefix = "velquor-load-" + std::to_string(::GetCurrentProcessId()) + "-";
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    struct Tried {
        std::string what;
        bool opened;
        DWORD error;
    };
    std::vector<Tried> tried;
    int copies = 0;
    b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
        if (!b.Loading() || !tried.empty())
            return vhost::Value();
        for (const auto& name : Listing(tmp)) {
            if (name.rfind(prefix, 0) != 0)
                continue;
            ++copies;
            const std::wstring copy = (tmp / name).wstring();
            const DWORD everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
            const std::vector<std::pair<std::string, DWORD>> opens = {
                {"to write", GENERIC_WRITE}, {"to delete", DELETE}, {"to read and write", GENERIC_READ | GENERIC_WRITE}};
            for (const auto& [what, access] : opens) {
                const HANDLE h = ::CreateFileW(copy.c_str(), access, everyShare, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr);
                tried.push_back({"open " + what, h != INVALID_HANDLE_VALUE, ::GetLastError()});
                if (h != INVALID_HANDLE_VALUE)
                    ::CloseHandle(h);
            }
            const bool deleted = ::DeleteFileW(copy.c_str()) != 0;
            tried.push_back({"delete by name", deleted, ::GetLastError()});
            const std::wstring moved = copy + L".moved";
            const bool renamed = ::MoveFileW(copy.c_str(), moved.c_str()) != 0;
            tried.push_back({"rename", renamed, ::GetLastError()});
            if (renamed)
                ::DeleteFileW(moved.c_str());
        }
        return vhost::Value();
    });
    std::string error;
    EXPECT_TRUE(b.LoadGame(path, &error, 40)) << error;
    EXPECT_EQ(copies, 1) << "the load's one copy was found while the mission read it";
    for (const Tried& t : tried) {
        EXPECT_FALSE(t.opened) << t.what << " of the copy while the load held it";
        EXPECT_EQ(t.error, static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << t.what;
    }
    EXPECT_EQ(b.Calls().back(), "SetScriptStatus(2)") << "the game copied is the one resumed";
    std::remove(path.c_str());
}

// ---------------------------------------------------------------- the host's own calls on files

// The system calls the host's DLL makes on files (the saved game's, the
// plan's copy's, the plug-in's), each seen with the error mode it ran
// under and the path it names, if any: the DLL's import slots point at
// stand-ins that note the call and pass it on.
namespace hostcalls {
struct SeenCall {
    std::string name;
    UINT mode;
    std::string path; // the call's first argument when it is a path
};
std::vector<SeenCall> g_Seen;

std::string PathOf(const char* path)
{
    return path != nullptr ? path : "";
}
std::string PathOf(const wchar_t* path)
{
    std::string narrow;
    for (; path != nullptr && *path != L'\0'; ++path)
        narrow += *path < 0x80 ? static_cast<char>(*path) : '?';
    return narrow;
}
template <typename T>
std::string PathOf(T)
{
    return "";
}
template <typename First, typename... Rest>
std::string FirstPath(First first, Rest...)
{
    return PathOf(first);
}

void Note(const char* name, std::string path)
{
    g_Seen.push_back({name, ::GetErrorMode(), std::move(path)});
}

#define VQ_STAND_IN(Ret, Name, Params, Args)                                                                          \
    decltype(&::Name) g_##Name = nullptr;                                                                              \
    Ret WINAPI StandIn##Name Params                                                                                    \
    {                                                                                                                  \
        Note(#Name, FirstPath Args);                                                                                   \
        return g_##Name Args;                                                                                          \
    }
VQ_STAND_IN(DWORD, GetFileAttributesW, (LPCWSTR a), (a))
VQ_STAND_IN(WINBOOL, GetFileAttributesExW, (LPCWSTR a, GET_FILEEX_INFO_LEVELS b, LPVOID c), (a, b, c))
VQ_STAND_IN(DWORD, GetFullPathNameW, (LPCWSTR a, DWORD b, LPWSTR c, LPWSTR* d), (a, b, c, d))
VQ_STAND_IN(HANDLE, CreateFileW, (LPCWSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g),
            (a, b, c, d, e, f, g))
VQ_STAND_IN(HANDLE, CreateFileA, (LPCSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g),
            (a, b, c, d, e, f, g))
VQ_STAND_IN(DWORD, GetFileType, (HANDLE a), (a))
VQ_STAND_IN(DWORD, GetFileSize, (HANDLE a, LPDWORD b), (a, b))
VQ_STAND_IN(WINBOOL, ReadFile, (HANDLE a, LPVOID b, DWORD c, LPDWORD d, LPOVERLAPPED e), (a, b, c, d, e))
VQ_STAND_IN(WINBOOL, WriteFile, (HANDLE a, LPCVOID b, DWORD c, LPDWORD d, LPOVERLAPPED e), (a, b, c, d, e))
VQ_STAND_IN(DWORD, SetFilePointer, (HANDLE a, LONG b, PLONG c, DWORD d), (a, b, c, d))
VQ_STAND_IN(WINBOOL, CloseHandle, (HANDLE a), (a))
VQ_STAND_IN(DWORD, GetTempPathW, (DWORD a, LPWSTR b), (a, b))
VQ_STAND_IN(WINBOOL, CopyFileW, (LPCWSTR a, LPCWSTR b, WINBOOL c), (a, b, c))
VQ_STAND_IN(WINBOOL, DeleteFileW, (LPCWSTR a), (a))
VQ_STAND_IN(HMODULE, LoadLibraryW, (LPCWSTR a), (a))
VQ_STAND_IN(WINBOOL, MoveFileExA, (LPCSTR a, LPCSTR b, DWORD c), (a, b, c))
#undef VQ_STAND_IN

using vtest::Convert;
using vtest::Redirect;

// The stand-ins in the host DLL's import slots for the length of a scope.
class Caught {
public:
    Caught()
    {
        g_Seen.clear();
        Swap(true);
    }
    ~Caught()
    {
        Swap(false);
        g_Seen.clear();
    }
    Caught(const Caught&) = delete;
    Caught& operator=(const Caught&) = delete;

private:
#define VQ_SWAP(Name) One(#Name, g_##Name, &StandIn##Name, in)
    void Swap(bool in)
    {
        VQ_SWAP(GetFileAttributesW);
        VQ_SWAP(GetFileAttributesExW);
        VQ_SWAP(GetFullPathNameW);
        VQ_SWAP(CreateFileW);
        VQ_SWAP(CreateFileA);
        VQ_SWAP(GetFileType);
        VQ_SWAP(GetFileSize);
        VQ_SWAP(ReadFile);
        VQ_SWAP(WriteFile);
        VQ_SWAP(SetFilePointer);
        VQ_SWAP(CloseHandle);
        VQ_SWAP(GetTempPathW);
        VQ_SWAP(CopyFileW);
        VQ_SWAP(DeleteFileW);
        VQ_SWAP(LoadLibraryW);
        VQ_SWAP(MoveFileExA);
    }
#undef VQ_SWAP
    // Puts the stand-in in, keeping the system's function, or the system's
    // back. A function the DLL does not import is left as it is.
    template <typename Fn>
    static void One(const char* name, Fn& system, Fn standIn, bool in)
    {
        const HMODULE host = ::GetModuleHandleW(L"velquor_host.dll");
        ASSERT_NE(host, nullptr);
        Fn was = nullptr;
        if (in) {
            if (Redirect(host, name, Fn(nullptr), standIn, was) > 0)
                system = was;
        } else if (system != nullptr) {
            Redirect(host, name, standIn, system, was);
            system = nullptr;
        }
    }
};
} // namespace hostcalls

struct QuietLoad {
    const char* name;
    // Gives the path to load (made in `dir`).
    std::function<std::string(const fs::path& dir)> make;
    unsigned failReadAt;
    bool loads;
    std::set<std::string> made;    // calls the load must have made
    std::set<std::string> notMade; // calls it must not have made
};

void PrintTo(const QuietLoad& c, std::ostream* os)
{
    *os << c.name;
}

class SavedGameHostCalls : public ::testing::TestWithParam<QuietLoad> {};

std::string SavedGameIn(const fs::path& dir)
{
    const std::string path = (dir / "game.sav").string();
    vhost::Battle a;
    if (!a.Attach(vtest::FixturePath()))
        return "";
    a.Setup();
    return a.SaveGame(path) ? path : "";
}

// A drive that fails must show no box of the system, neither for a file it
// cannot open nor the critical-error box: every call the host makes on a
// file, from the plug-in's load through the saved game's open, read and
// close to the plan's copy, and a save's rename after it, runs with both
// flags added to the game's mode, and the game's mode is given back after
// it. Anything not a file is refused before it is opened.
TEST_P(SavedGameHostCalls, RunWithNoErrorBoxesAndGiveTheModeBack)
{
    const QuietLoad& c = GetParam();
    const UINT quiet = SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS;
    const fs::path dir = vtest::TempPath("vq_hostcalls", c.name);
    fs::remove_all(dir);
    ASSERT_TRUE(fs::create_directories(dir));
    const std::string path = c.make(dir);
    ASSERT_FALSE(path.empty());
    const UINT before = ::GetErrorMode();
    for (const UINT game : {0u, static_cast<UINT>(SEM_NOGPFAULTERRORBOX)}) {
        SCOPED_TRACE("the game's mode " + std::to_string(game));
        ::SetErrorMode(game);
        // The calls of the load, then those of a save after it and of the
        // battle's end.
        std::vector<hostcalls::SeenCall> seen, after;
        {
            hostcalls::Caught caught;
            {
                vhost::Battle b;
                if (b.Attach(vtest::FixturePath())) {
                    std::string error;
                    EXPECT_EQ(b.LoadGame(path, &error, c.failReadAt), c.loads) << error;
                    std::vector<unsigned char> block;
                    EXPECT_EQ(vhost::Battle::ReadSavedBlock(path, block, &error), c.loads) << error;
                    seen = hostcalls::g_Seen;
                    hostcalls::g_Seen.clear();
                    EXPECT_TRUE(b.SaveGame((dir / "saved.sav").string(), &error)) << error;
                } else {
                    ADD_FAILURE() << "no plug-in";
                }
            }
            after = hostcalls::g_Seen;
        }
        EXPECT_EQ(::GetErrorMode(), game) << "after the load";
        std::set<std::string> names, afterNames;
        for (const auto& call : seen) {
            names.insert(call.name);
            EXPECT_EQ(call.mode, game | quiet) << "during the system's " << call.name;
        }
        for (const auto& call : after) {
            afterNames.insert(call.name);
            EXPECT_EQ(call.mode, game | quiet) << "during the system's " << call.name << ", after the load";
        }
        EXPECT_EQ(afterNames.count("MoveFileExA"), 1u) << "the save's rename was to be made (and caught)";
        for (const auto& name : c.made)
            EXPECT_EQ(names.count(name), 1u) << name << " was to be made (and caught)";
        for (const auto& name : c.notMade)
            EXPECT_EQ(names.count(name), 0u) << name << " was not to be made";
    }
    ::SetErrorMode(before);
    fs::remove_all(dir);
}

// The plug-in's load.
const std::set<std::string> kPluginCalls = {"GetFullPathNameW", "GetFileAttributesExW", "LoadLibraryW"};

std::set<std::string> With(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

std::vector<QuietLoad> QuietLoadCases()
{
    const std::set<std::string> read = {"GetFileAttributesW", "CreateFileW", "GetFileType", "GetFileSize",
                                        "ReadFile", "CloseHandle"};
    return {
        {"AGame", SavedGameIn, 0, true, With(read, kPluginCalls), {"CreateFileA"}},
        {"AGameWithAReadFaultPlan", SavedGameIn, 40, true,
         With(With(read, kPluginCalls), {"GetTempPathW", "WriteFile", "SetFilePointer"}),
         {"CreateFileA"}},
        {"AMissingFile", [](const fs::path& dir) { return (dir / "absent.sav").string(); }, 0, false,
         With({"GetFileAttributesW"}, kPluginCalls), {"CreateFileW", "CreateFileA", "ReadFile"}},
        {"AFolder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "folder.sav");
             return (dir / "folder.sav").string();
         },
         0, false, With({"GetFileAttributesW"}, kPluginCalls), {"CreateFileW", "CreateFileA", "ReadFile"}},
        {"TheNullDevice", [](const fs::path&) { return std::string("NUL"); }, 0, false, kPluginCalls,
         {"CreateFileW", "CreateFileA", "ReadFile", "GetFileAttributesW"}},
    };
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGameHostCalls, ::testing::ValuesIn(QuietLoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A device is refused by its name, before anything opens it: a pipe a
// server waits on gets no client (the open alone would connect one), and
// DOS device names, bare or in the device space, and a drive are no
// regular files.
TEST(SavedGameWindowsOpen, ADeviceIsRefusedWithoutBeingOpened)
{
    const std::string pipe = "\\\\.\\pipe\\velquor-load-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096,
                                             4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const std::vector<std::string> paths = {pipe, "NUL", "nul", "CON", "COM1",
                                            "\\\\.\\NUL", "\\\\?\\NUL", "//./nul", "\\\\.\\C:"};
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    MoveOn(b);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Before before(b);
        std::string error;
        EXPECT_FALSE(b.LoadGame(path, &error));
        EXPECT_EQ(error, "cannot read " + path + ": it is no regular file");
        before.Expect(b);
    }
    // With no client, a server that does not wait hears that one is yet to
    // come.
    EXPECT_FALSE(::ConnectNamedPipe(server, nullptr));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING)) << "the load opened the pipe";
    ::CloseHandle(server);
}

// The calls on a path the host made while `load` ran, but those on the
// plug-in's file (or its private copy) and the name's full form, which
// the system makes without going to any file or device.
std::vector<hostcalls::SeenCall> CallsOnPaths(const std::function<void()>& load)
{
    std::vector<hostcalls::SeenCall> onPaths;
    hostcalls::Caught caught;
    load();
    for (const auto& call : hostcalls::g_Seen) {
        std::string lower = call.path;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string plugin = "fixture_a.dll";
        const bool onPlugin = lower.size() >= plugin.size() && lower.compare(lower.size() - plugin.size(), plugin.size(),
                                                                             plugin) == 0;
        if (!call.path.empty() && !onPlugin && call.name != "GetFullPathNameW")
            onPaths.push_back(call);
    }
    return onPaths;
}

std::string Listed(const std::vector<hostcalls::SeenCall>& calls)
{
    std::string out;
    for (const auto& call : calls)
        out += "\n  " + call.name + "(" + call.path + ")";
    return out;
}

// The system's reserved DOS device names, CON, PRN, AUX, NUL, COM1 to COM9
// and LPT1 to LPT9, name the device in any case, with an extension or
// without, and in any folder: a load refuses each by its name alone,
// asking the system nothing of the path and opening nothing (the open of a
// port or a printer does what its driver does). Names that only look like
// them are files as any other, opened and resumed.
TEST(SavedGameWindowsOpen, NoDeviceNameIsOpenedWhateverItsSpelling)
{
    const std::vector<std::string> devices = {
        "nul", "NUL", "con", "CoN", "aux", "prn", "com1", "COM5", "COM9", "lpt4", "LPT9", "Lpt1",
        "CON.txt", "nul.sav", "aux.tar.gz", "NUL:", "prn ", "dir\\NUL", "dir/com2.sav", "C:\\some\\dir\\com7.txt"};
    const std::vector<std::string> files = {"CONSOLE", "NULL", "COM10", "LPT10", "AUXILIARY.sav", "con1.sav",
                                            "xnul", "nul_.sav", "COMX"};
    const fs::path dir = vtest::TempPath("vq_device_names", "dir");
    fs::remove_all(dir);
    ASSERT_TRUE(fs::create_directories(dir));
    const std::string game = SavedGameIn(dir);
    ASSERT_FALSE(game.empty());
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    MoveOn(b);
    for (const std::string& path : devices) {
        SCOPED_TRACE(path);
        const Before before(b);
        std::string error;
        bool loaded = true;
        const auto calls = CallsOnPaths([&] { loaded = b.LoadGame(path, &error); });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error, "cannot read " + path + ": it is no regular file");
        EXPECT_TRUE(calls.empty()) << "the device's name went to the system:" << Listed(calls);
        before.Expect(b);
    }
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        ASSERT_TRUE(fs::copy_file(game, path));
        std::string error;
        bool loaded = false;
        const auto calls = CallsOnPaths([&] { loaded = b.LoadGame(path, &error); });
        EXPECT_TRUE(loaded) << error;
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [&](const auto& call) { return call.name == "CreateFileW" && call.path == path; }))
            << "the file was to be opened:" << Listed(calls);
    }
    fs::remove_all(dir);
}
#endif

// ---------------------------------------------------------------- memory

#if !defined(_WIN32) && !defined(VELQUOR_SANITIZE)
// The address space this process has mapped, in bytes.
std::uint64_t MappedBytes()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// One load under the cap: it succeeds, or it is refused with its message
// and the battle is exactly as it was. Any other end goes in the report.
void CappedLoad(vhost::Battle& b, const std::string& path, std::uint64_t cap, const std::string& which,
                std::string& report)
{
    const std::string state = b.SaveSnapshot();
    const V journal = b.Journal();
    std::string error;
    Cap(cap);
    const bool loaded = b.LoadGame(path, &error);
    Cap(0);
    if (b.Stopped())
        report += "FAIL: " + which + " stopped the battle: " + error + "\n";
    else if (loaded)
        report += which + ": loaded\n";
    else if (error.empty())
        report += "FAIL: " + which + " was refused without a message\n";
    else if (b.SaveSnapshot() != state || b.Journal() != journal || b.plugin() == nullptr)
        report += "FAIL: " + which + " was refused (" + error + ") and changed the battle\n";
    else
        report += which + ": refused: " + error + "\n";
}

struct MemoryCase {
    const char* name;
    std::uint64_t headroomMiB; // above what the child has mapped before its first load
    bool eightLoads;           // the valid game eight times, else the 64 MiB host state once
    bool generous = false;     // room for the load whole: the valid game loads, the host state is parsed
};

void PrintTo(const MemoryCase& c, std::ostream* os)
{
    *os << c.name;
}

// A saved game whose host state claims all of 64 MiB, and a valid game of a
// few megabytes (100,000 names looked up), made once.
class SavedGameUnderAMemoryCap : public ::testing::TestWithParam<MemoryCase> {
protected:
    static void SetUpTestSuite()
    {
        s_Huge = vtest::TempPath("vq_memory", "huge.sav");
        s_Big = vtest::TempPath("vq_memory", "big.sav");
        const std::uint32_t n = (64u << 20) - 12;
        const std::string head = std::string("VQSAVE1\n", 8) +
                                 std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} + "VQHOST";
        if (!WriteAll(s_Huge, head))
            return;
        std::error_code ec;
        fs::resize_file(s_Huge, 64u << 20, ec);
        vhost::Battle a;
        if (!a.Attach(vtest::FixturePath()))
            return;
        a.Setup();
        for (int i = 0; i < 100000; ++i)
            a.Id("Place_" + std::to_string(i));
        a.SaveGame(s_Big);
    }
    static void TearDownTestSuite()
    {
        std::remove(s_Huge.c_str());
        std::remove(s_Big.c_str());
    }
    static std::string s_Huge, s_Big;
};
std::string SavedGameUnderAMemoryCap::s_Huge, SavedGameUnderAMemoryCap::s_Big;

// Whatever memory is left, a load ends in success or a clean refusal that
// leaves the battle as it was: never an exception, an abort or a battle
// stopped, also on the loads that read the game twice. With room enough
// the valid game loads all eight times, and the 64 MiB host state is read
// and parsed (and refused as no host state).
TEST_P(SavedGameUnderAMemoryCap, EndsInSuccessOrACleanRefusal)
{
    const MemoryCase& c = GetParam();
    ASSERT_EQ(fs::file_size(s_Huge), 64u << 20);
    ASSERT_GT(fs::file_size(s_Big), 2000000u);
    const std::string report = InChild([&](std::string& report) {
        vhost::Battle b;
        if (!b.Attach(vtest::FixturePath())) {
            report += "FAIL: no plug-in\n";
            return;
        }
        MoveOn(b);
        const std::uint64_t cap = MappedBytes() + (c.headroomMiB << 20);
        if (c.eightLoads) {
            for (int n = 1; n <= 8; ++n)
                CappedLoad(b, s_Big, cap, "load " + std::to_string(n), report);
        } else {
            CappedLoad(b, s_Huge, cap, "the 64 MiB host state", report);
        }
    });
    EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;
    EXPECT_NE(report, "");
    if (c.generous) {
        // Room enough: a load that refused every game would pass the rest.
        std::string expected;
        if (c.eightLoads) {
            for (int n = 1; n <= 8; ++n)
                expected += "load " + std::to_string(n) + ": loaded\n";
        } else {
            expected = "the 64 MiB host state: refused: " + s_Huge + ": bad host state: not a host state\n";
        }
        EXPECT_EQ(report, expected);
    }
}

// Caps from what the process has mapped up, 64 KiB at a time, until the
// load succeeds: somewhere memory runs out where the fresh copy of the
// plug-in is mapped. Every refusal says "cannot read PATH: ..." with why,
// the plug-in named by its own path, never by the loader's name of the
// private copy (/proc/self/fd/N).
TEST(SavedGameUnderAMemoryCapSweep, EveryRefusalSaysCannotReadWithWhy)
{
    vtest::TempFiles files("vq_sweep");
    const std::string path = files.Path("s.sav");
    {
        vhost::Battle a;
        ASSERT_TRUE(a.Attach(vtest::FixturePath()));
        a.Setup();
        ASSERT_TRUE(a.SaveGame(path));
    }
    const std::string report = InChild([&](std::string& report) {
        vhost::Battle b;
        if (!b.Attach(vtest::FixturePath())) {
            report += "FAIL: no plug-in\n";
            return;
        }
        MoveOn(b);
        std::set<std::string> seen;
        for (std::uint64_t headroom = 0; headroom <= (64u << 20); headroom += 64u << 10) {
            const std::string state = b.SaveSnapshot();
            std::string error;
            Cap(MappedBytes() + headroom);
            const bool loaded = b.LoadGame(path, &error);
            Cap(0);
            if (loaded) {
                report += "loaded\n";
                return;
            }
            if (b.SaveSnapshot() != state || b.Stopped())
                report += "FAIL: a refusal changed the battle: " + error + "\n";
            if (error.rfind("cannot read " + path + ": ", 0) != 0 || error.find("/proc/self/fd") != std::string::npos)
                report += "FAIL: " + error + "\n";
            else if (seen.insert(error).second)
                report += error + "\n";
        }
        report += "FAIL: not loaded with 64 MiB of room\n";
    });
    EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;
    EXPECT_NE(report.find(": a fresh copy of the plug-in could not be opened: " + vtest::FixturePath() + ": "),
              std::string::npos)
        << "no cap ran out of memory where the plug-in is mapped:\n"
        << report;
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, SavedGameUnderAMemoryCap,
    ::testing::Values(MemoryCase{"HugeHostStateWith20MiB", 20, false}, MemoryCase{"HugeHostStateWith60MiB", 60, false},
                      MemoryCase{"HugeHostStateWith80MiB", 80, false}, MemoryCase{"HugeHostStateWith100MiB", 100, false},
                      MemoryCase{"HugeHostStateWith130MiB", 130, false, true},
                      MemoryCase{"HugeHostStateWith250MiB", 250, false, true},
                      MemoryCase{"EightLoadsWith10MiB", 10, true}, MemoryCase{"EightLoadsWith20MiB", 20, true},
                      MemoryCase{"EightLoadsWith30MiB", 30, true}, MemoryCase{"EightLoadsWith40MiB", 40, true},
                      MemoryCase{"EightLoadsWith50MiB", 50, true}, MemoryCase{"EightLoadsWith60MiB", 60, true},
                      MemoryCase{"EightLoadsWith80MiB", 80, true, true},
                      MemoryCase{"EightLoadsWith120MiB", 120, true, true}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

} // namespace
