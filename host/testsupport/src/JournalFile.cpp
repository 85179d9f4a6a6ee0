/*
 * Runs a mission's expected-journal files. JournalFiles lists a directory's .journal files in
 * sorted order, JournalFileName turns each path into a test name, and CheckJournalFile interprets
 * one file line by line against a Mission it creates on first need. A file can set difficulty and
 * champion before the battle exists, then use setup, mark, walkthrough and expect steps; any other
 * line is passed to a ScriptRunner as one step. An expect compares the calls or journal lines
 * since the last mark, optionally filtered by an "of" clause, exactly, in order or as a set.
 */
#include "vhost/testing/JournalFile.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>

#include "vhost/Player.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Mission.h"

namespace vtest {

// Names must be longer than the 8-character suffix, so a file named only ".journal" is skipped,
// and a directory that cannot be opened gives an empty list. Sorting makes the case order stable,
// since readdir's order is unspecified.
std::vector<std::string> JournalFiles(const std::string& dir)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".journal") == 0)
                out.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Drops the directory and the 8-character suffix, then turns every non-alphanumeric character into
// '_'. Example: "dir/open-gate.journal" becomes "open_gate".
std::string JournalFileName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(info.param.find_last_of('/') + 1);
    name = name.substr(0, name.size() - 8);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

namespace {

// Strips spaces, tabs and carriage returns from both ends; a line that is all blanks becomes
// empty.
std::string Trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

struct Expectation {
    // The 1-based line of the expect step, shown in the scoped trace.
    int line = 0;
    std::string what; // "calls" or "journal"
    std::string how;  // "exactly", "in order", "as set"
    std::string of;   // only the lines matching one of these patterns are checked ("" = all)
    std::vector<std::string> patterns;
};

// The alternatives of an `of` clause: its patterns between the '|'.
std::vector<std::string> Alternatives(const std::string& of)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = of.find('|', from);
        out.push_back(Trim(of.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
        if (bar == std::string::npos)
            return out;
        from = bar + 1;
    }
}

// A path named in `file`: absolute, or relative to the file's directory.
std::string BesideFile(const std::string& file, const std::string& path)
{
    // A path without a slash in the file's own name is returned unchanged.
    if (path.empty() || path[0] == '/')
        return path;
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? path : file.substr(0, slash + 1) + path;
}

// "exactly" needs one matching line per pattern in the same order and count. "in order" lets other
// lines sit between the matches. Every other value, which parsing limits to "as set", needs the
// same count in any order.
void Check(const Expectation& e, const Lines& lines, const std::string& where)
{
    SCOPED_TRACE(where + ":" + std::to_string(e.line) + ": expect " + e.what + " " + e.how +
                 (e.of.empty() ? "" : " of " + e.of));
    using ::testing::ElementsAreArray;
    using ::testing::UnorderedElementsAreArray;
    if (e.how == "exactly")
        EXPECT_THAT(lines, ElementsAreArray(LinesLike(e.patterns)));
    else if (e.how == "in order")
        EXPECT_THAT(lines, ContainsInOrder(e.patterns));
    else
        EXPECT_THAT(lines, UnorderedElementsAreArray(LinesLike(e.patterns)));
}

} // namespace

void CheckJournalFile(const std::string& plugin, const std::string& file)
{
    std::ifstream in(file);
    ASSERT_TRUE(in) << "cannot read " << file;
    std::vector<std::string> text;
    for (std::string line; std::getline(in, line);)
        text.push_back(line);

    // These defaults apply unless difficulty or champion lines come before anything builds the
    // battle.
    std::uint32_t difficulty = kNormal;
    std::uint32_t champion = 137;
    std::unique_ptr<Mission> m;
    std::unique_ptr<vhost::ScriptRunner> runner;
    // The index CallsSince and JournalSince count from. It stays 0, the start, until a mark step
    // moves it.
    std::size_t mark = 0;
    // The Mission and its ScriptRunner are built on first use, so settings lines above can still
    // shape them. The runner gets a temporary save path from the mission.
    auto battle = [&]() -> Mission& {
        if (!m) {
            m = std::make_unique<Mission>(plugin, difficulty, champion);
            runner = std::make_unique<vhost::ScriptRunner>(m->b, m->TempPath("journal.sav"));
        }
        return *m;
    };

    for (std::size_t n = 0; n < text.size(); ++n) {
        const std::string where = file + ":" + std::to_string(n + 1);
        const std::string line = Trim(text[n]);
        if (line.empty() || line[0] == '#')
            continue;
        // Indented lines are consumed by the expect loop below, so one reaching this point has no
        // expect above it. The check looks at the raw line, before trimming.
        const bool indented = text[n][0] == ' ' || text[n][0] == '\t';
        ASSERT_FALSE(indented) << where << ": an expected line without an expect step above it";
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "difficulty" || verb == "champion") {
            // Once the battle exists, a changed setting could no longer take effect.
            ASSERT_FALSE(m) << where << ": " << verb << " comes before setup";
            std::string v;
            words >> v;
            if (verb == "champion")
                champion = static_cast<std::uint32_t>(std::stoul(v));
            else if (v == "easy")
                difficulty = kEasy;
            else if (v == "hard")
                difficulty = kHard;
            else
                ASSERT_EQ(v, "normal") << where << ": easy, normal or hard";
        } else if (verb == "setup") {
            battle().Setup();
        } else if (verb == "mark") {
            mark = battle().Mark();
        } else if (verb == "expect") {
            Expectation e;
            e.line = static_cast<int>(n + 1);
            words >> e.what;
            // The rest of the line is the mode, split at " of ". Example: "in order of Event(*) |
            // Call(*)" gives mode "in order" and of "Event(*) | Call(*)".
            std::getline(words, e.how);
            e.how = Trim(e.how);
            const std::size_t of = e.how.find(" of ");
            if (of != std::string::npos) {
                e.of = Trim(e.how.substr(of + 4));
                e.how = Trim(e.how.substr(0, of));
            }
            ASSERT_TRUE(e.what == "calls" || e.what == "journal") << where << ": expect calls|journal ...";
            ASSERT_TRUE(e.how == "exactly" || e.how == "in order" || e.how == "as set")
                << where << ": expect ... exactly|in order|as set";
            // The pattern block is every following indented or blank line, up to the first
            // non-blank unindented one. Comment lines inside it are consumed but not used as
            // patterns.
            while (n + 1 < text.size()) {
                const std::string next = Trim(text[n + 1]);
                const bool more = !text[n + 1].empty() && (text[n + 1][0] == ' ' || text[n + 1][0] == '\t');
                if (!next.empty() && !more)
                    break;
                ++n;
                if (!next.empty() && next[0] != '#')
                    e.patterns.push_back(next);
            }
            std::vector<std::string> alternatives;
            if (!e.of.empty()) {
                alternatives = Alternatives(e.of);
                for (const std::string& a : alternatives)
                    ASSERT_FALSE(a.empty()) << where << ": an empty pattern in `of " << e.of << "`";
            }
            Mission& b = battle();
            // Lines are taken since the last mark. Without a new mark, a later expect sees these
            // lines again along with newer ones.
            const Lines lines = e.what == "calls" ? b.CallsSince(mark) : b.JournalSince(mark);
            Check(e, e.of.empty() ? lines : Only(lines, alternatives), file);
        } else if (verb == "walkthrough") {
            std::string path;
            std::getline(words, path);
            path = BesideFile(file, Trim(path));
            ASSERT_FALSE(path.empty()) << where << ": walkthrough PATH";
            std::ifstream script(path);
            ASSERT_TRUE(script) << where << ": cannot read " << path;
            battle();
            int number = 0;
            // Script lines stop being read as soon as the battle ends, and any steps left are
            // never run.
            for (std::string step; std::getline(script, step) && !m->b.Ended();) {
                ++number;
                std::string why;
                const auto status = runner->Run(step, &why);
                ASSERT_EQ(status, vhost::ScriptRunner::Done) << path << ":" << number << ": " << why;
            }
            // As mission-host plays on after a walkthrough's last line: the
            // timers, until the battle ends or none is due within its bound.
            const double bound = vhost::PlayOptions{}.maxTime;
            // Due timers keep running until the battle ends, none is pending, or the next is due
            // after the default PlayOptions bound.
            while (!m->b.Ended()) {
                const std::optional<double> due = m->b.NextTimerDue();
                if (!due || *due > bound)
                    break;
                m->b.RunNextTimer();
            }
        } else {
            battle();
            std::string why;
            const auto status = runner->Run(line, &why);
            ASSERT_EQ(status, vhost::ScriptRunner::Done) << where << ": " << why;
        }
    }
    // A file holding only comments or settings never builds a battle and fails here.
    ASSERT_TRUE(m) << file << ": the file runs nothing";
    // Runs once after all steps, so the file as a whole must leave the mission without anomalies.
    m->ExpectNoAnomalies();
}

} // namespace vtest
