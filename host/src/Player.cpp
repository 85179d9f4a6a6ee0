/*
 * Runs a mission plug-in's battle from a walkthrough script, or with a simulated player when there
 * is none, printing the battle's journal as it grows. ScriptRunner turns each line into a wait, a
 * skip, a save or load, a canned answer, or an event report checked against what the mission has
 * armed. Play attaches the mission, calls Setup, runs the lines (optionally saving and reloading
 * after each step), lets due timers run and returns 0 for a win, 1 for a loss or failure, 2 for a
 * bad invocation or script.
 */
#include "vhost/Player.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include "vhost/CampaignHost.h"
#include "vhost/Plugin.h"
#include "vhost/RandomPlay.h"

namespace vhost {

namespace {
struct CodeEntry {
    const char* name;
    int code;
};
// One entry per event in the VELQUOR_BSEVENTS list, pairing its name as written with its code;
// ParseCode and CodeName search it in order.
const CodeEntry kCodes[] = {
#define VELQUOR_CODE_ENTRY(name, value) {#name, value},
    VELQUOR_BSEVENTS(VELQUOR_CODE_ENTRY)
#undef VELQUOR_CODE_ENTRY
};

// Fills out only on success. A leading '-' is read in base 10 down to -2147483648 and kept as
// 32-bit two's complement, so "-1" gives 0xFFFFFFFF; otherwise base 0 applies, so "0x10" gives 16
// and "010" gives 8.
bool ParseNumber(const std::string& t, std::uint32_t& out)
{
    if (t.empty())
        return false;
    char* end = nullptr;
    if (t[0] == '-') {
        long long v = std::strtoll(t.c_str(), &end, 10);
        if (*end || v < -2147483648LL)
            return false;
        out = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
        return true;
    }
    if (!(t[0] >= '0' && t[0] <= '9'))
        return false;
    unsigned long long v = std::strtoull(t.c_str(), &end, 0);
    if (*end || v > 0xFFFFFFFFull)
        return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

// Every byte from 0x80 up passes, so UTF-8 text counts as a name; an empty word does not.
bool IsName(const std::string& t)
{
    if (t.empty())
        return false;
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '-' ||
              static_cast<unsigned char>(c) >= 0x80)) // spawn names hold hyphens and dashes
            return false;
    return true;
}

// A created thing's name as the journal shows it: Kind#n.
bool IsCreatedName(const std::string& t)
{
    const auto hash = t.find('#');
    // "Unit#3" passes; "#3", "Unit#" and "Unit#3a" fail, the last because only digits may follow
    // '#'.
    if (hash == std::string::npos || hash == 0 || hash + 1 == t.size())
        return false;
    return IsName(t.substr(0, hash)) &&
           t.find_first_not_of("0123456789", hash + 1) == std::string::npos;
}

// A script line without its comment: '#' at the start of the line or after
// white space begins one ("Unit#3" is a name).
std::string StripComment(const std::string& line)
{
    // A '#' inside double quotes is kept, so a quoted name may hold one after a space.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

// A script value: a number, or a map name standing for its ID.
bool ParseReportValue(Battle& battle, const std::string& t, std::uint32_t& out)
{
    // Numbers are tried first, so an all-digit word is always a number. A created name must
    // already exist, while a plain name is handed to battle.Id for its ID.
    if (ParseNumber(t, out))
        return true;
    if (IsCreatedName(t)) {
        // Only something the mission already made.
        auto id = battle.FindNamed(t);
        if (!id)
            return false;
        out = *id;
        return true;
    }
    if (!IsName(t))
        return false;
    out = battle.Id(t);
    return true;
}

// An answer's value: true/false, a whole number, a float, or a map name.
bool ParseAnswerValue(Battle& battle, const std::string& t, Value& out)
{
    // Tried in order: boolean, whole number, created name, float, plain name. "1.5" and "1e3" fail
    // ParseNumber on their trailing characters and become floats 1.5 and 1000.
    std::uint32_t u;
    if (t == "true" || t == "false") {
        out = Value::B(t == "true");
        return true;
    }
    if (ParseNumber(t, u)) {
        out = Value::U(u);
        return true;
    }
    if (IsCreatedName(t)) {
        auto id = battle.FindNamed(t);
        if (!id)
            return false;
        out = Value::U(*id);
        return true;
    }
    char* end = nullptr;
    float f = std::strtof(t.c_str(), &end);
    if (!t.empty() && !*end) {
        out = Value::F(f);
        return true;
    }
    if (!IsName(t))
        return false;
    out = Value::U(battle.Id(t));
    return true;
}

// The words of a script line; a map name with spaces is written in double
// quotes ("Ranger 1"). An unclosed quote gives nothing (a bad line).
std::optional<std::vector<std::string>> Split(const std::string& line)
{
    // A quote opens a word only at its start: a word such as ab"c runs to the next white space
    // with its quote kept, and "" gives an empty word.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// The simulated player reports no timer and no deselection, and the four "all dead" codes only
// when the registration's first value is nonzero.
bool PlayerMayReport(const Registration& r)
{
    if (r.timer || r.code == BSE_UNIT_DESELECTED)
        return false;
    switch (r.code) {
    case BSE_ALL_BUILDINGS_DEAD:
    case BSE_ALL_UNITS_DEAD:
    case BSE_EVERYTHING_DEAD:
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        return r.a[0] != 0;
    default:
        return true;
    }
}

void PrintOutcome(const Battle& b, double maxTime, std::ostream& out)
{
    // Undoes the std::fixed and precision 1 that the journal printout leaves on the stream.
    out << std::defaultfloat << std::setprecision(6);
    if (!b.Ended()) {
        out << "Outcome: not finished within " << maxTime << " s of game time\n";
        return;
    }
    out << "Outcome: " << (b.Won() ? "won" : "lost") << " (cause " << b.Cause() << " " << CodeName(b.Cause())
        << ")\n";
    for (const std::string& a : b.Anomalies())
        out << "Warning: " << a << "\n";
}

} // namespace

std::string PlaySavePath()
{
#ifdef _WIN32
    const char* dir = std::getenv("TEMP"); // the system's temporary directory
#else
    const char* dir = std::getenv("TMPDIR");
#endif
    // The process ID keeps runs side by side from sharing a save file; an unset or empty variable
    // falls back to /tmp.
    return std::string(dir && *dir ? dir : "/tmp") + "/mission-host-" + std::to_string(getpid()) + ".sav";
}

std::optional<int> ParseCode(const std::string& text)
{
    // A name matches first; a number is accepted only when some entry has that code.
    for (const CodeEntry& c : kCodes)
        if (text == c.name)
            return c.code;
    std::uint32_t u;
    if (ParseNumber(text, u)) {
        int code = static_cast<int>(u);
        for (const CodeEntry& c : kCodes)
            if (c.code == code)
                return code;
    }
    return std::nullopt;
}

const char* CodeName(int code)
{
    for (const CodeEntry& c : kCodes)
        if (c.code == code)
            return c.name;
    return "?";
}

ScriptRunner::ScriptRunner(Battle& battle, std::string savePath, std::ostream* notes)
    : m_Battle(battle), m_SavePath(std::move(savePath)), m_Notes(notes)
{
}

// Callers must pass why, which receives the reason on failure. m_Saved turns true only after a
// save succeeds, and only then may a load run.
bool ScriptRunner::Save(std::string* why)
{
    std::string error;
    if (!m_Battle.SaveGame(m_SavePath, &error)) {
        *why = "save failed: " + error;
        return false;
    }
    if (m_Notes)
        *m_Notes << "-- saved\n";
    m_Saved = true;
    return true;
}

// m_Saved stays set, so the same save can be loaded any number of times.
bool ScriptRunner::Load(std::string* why)
{
    if (m_Notes)
        *m_Notes << "-- loading into a fresh plug-in\n";
    std::string error;
    if (!m_Battle.LoadGame(m_SavePath, &error)) {
        *why = "load failed: " + error;
        return false;
    }
    return true;
}

// Bad means the line itself is wrong (Play exits with 2 and the line number); Failed means a save
// or load went wrong (exit 1).
ScriptRunner::Status ScriptRunner::Run(const std::string& text, std::string* why)
{
    Battle& battle = m_Battle;
    const std::string line = StripComment(text);
    auto bad = [&](const std::string& what) {
        *why = what;
        return Bad;
    };
    const std::optional<std::vector<std::string>> words = Split(line);
    if (!words)
        return bad("unclosed quote");
    const std::vector<std::string>& w = *words;
    if (w.empty())
        return Done;
    if (w[0] == "wait") {
        char* end = nullptr;
        // With the wrong word count the size test refuses the line before end is read; !(s >= 0)
        // also refuses a NaN.
        double s = w.size() == 2 ? std::strtod(w[1].c_str(), &end) : -1;
        if (w.size() != 2 || *end || !(s >= 0))
            return bad("wait takes a number of seconds");
        battle.Advance(s);
    } else if (w[0] == "skip") {
        battle.Skip();
    } else if (w[0] == "difficulties") {
        // A declaration: the difficulties the walkthrough is written for.
        if (!WalkthroughDifficulties(line))
            return bad("difficulties takes one or more of easy, normal and hard");
    } else if (w[0] == "save" && w.size() == 1) {
        // "save" or "load" followed by more words is not taken here; it falls through to the event
        // branch and is refused as an unknown code.
        if (!battle.SavingEnabled())
            return bad("cannot save here: the mission has switched saving off (EnableSaveLoad(false))");
        if (!Save(why))
            return Failed;
    } else if (w[0] == "load" && w.size() == 1) {
        if (!m_Saved)
            return bad("load before any save");
        if (!Load(why))
            return Failed;
    } else if (w[0] == "answer-out") {
        // The first out-parameter of matching calls gets the value.
        auto eq = std::find(w.begin(), w.end(), "=");
        // The shape is METHOD, optional ARGs, "=", then exactly one VALUE: in "answer-out GetPos
        // Ranger = 5" '=' is at index 3 with one word after it; '=' in the method's place is
        // refused.
        if (w.size() < 4 || eq == w.end() || eq + 2 != w.end() || eq == w.begin() + 1)
            return bad("answer-out METHOD [ARG...] = VALUE");
        const std::vector<int> ids = MethodIds(w[1]);
        if (ids.empty())
            return bad("no facade method named " + w[1]);
        int outIndex = -1;
        {
            // Only the first overload's parameter text is scanned: it is cut at commas and the
            // first piece holding '&' without "const" is the out-parameter, so for "(unsigned int
            // id, float& x, float& y)" outIndex is 1.
            const std::string params = FindMethod(ids.front())->params;
            int index = 0;
            std::size_t start = 0;
            while (outIndex < 0 && start <= params.size()) {
                const std::size_t end = std::min(params.find(',', start), params.size());
                const std::string param = params.substr(start, end - start);
                if (param.find('&') != std::string::npos && param.find("const") == std::string::npos)
                    outIndex = index;
                ++index;
                start = end + 1;
            }
        }
        if (outIndex < 0)
            return bad(w[1] + " has no out-parameter");
        std::vector<Value> args;
        for (auto it = w.begin() + 2; it != eq; ++it) {
            Value v;
            if (!ParseAnswerValue(battle, *it, v))
                return bad("bad value " + *it);
            args.push_back(v);
        }
        Value out;
        if (!ParseAnswerValue(battle, *(eq + 1), out))
            return bad("bad value " + *(eq + 1));
        battle.AnswerOut(w[1], args, outIndex, out);
    } else if (w[0] == "answer") {
        // Same shape as answer-out; here the value answers the call's result rather than an
        // out-parameter.
        auto eq = std::find(w.begin(), w.end(), "=");
        if (w.size() < 4 || eq == w.end() || eq + 2 != w.end() || eq == w.begin() + 1)
            return bad("answer METHOD [ARG...] = VALUE");
        if (MethodIds(w[1]).empty())
            return bad("no facade method named " + w[1]);
        std::vector<Value> args;
        for (auto it = w.begin() + 2; it != eq; ++it) {
            Value v;
            if (!ParseAnswerValue(battle, *it, v))
                return bad("bad value " + *it);
            args.push_back(v);
        }
        Value result;
        if (!ParseAnswerValue(battle, *(eq + 1), result))
            return bad("bad value " + *(eq + 1));
        battle.AnswerFor(w[1], args, result);
    } else {
        std::optional<int> code = ParseCode(w[0]);
        if (!code)
            return bad("unknown command or event code " + w[0]);
        // The event code plus up to three values; "*" leaves a value open, as does a value not
        // written.
        if (w.size() > 4)
            return bad("a report has at most three values");
        std::optional<std::uint32_t> given[3];
        for (std::size_t k = 1; k < w.size(); ++k) {
            std::uint32_t v;
            if (w[k] == "*")
                continue;
            if (!ParseReportValue(battle, w[k], v))
                return bad("bad value " + w[k]);
            given[k - 1] = v;
        }
        std::uint32_t a[3] = {0, 0, 0};
        if (*code == BSE_COUNTDOWN_TIMER_EXPIRED)
            return bad("timers report by themselves: use wait");
        if (*code == BSE_SCRIPT_TIMER_COMPLETED)
            return bad("the script timer reports by itself: use wait");
        // Refused only when a tag is given and no started stream carries it; with "*" or no tag
        // the check is skipped.
        if (*code == BSE_DIALOGUE_LINE && given[0] && !StartedStreamCarries(battle, *given[0]))
            return bad("no started dialogue stream carries tag " + std::to_string(*given[0]));
        // Open values are filled from the pending registration FindPending returns for the given
        // ones: "CODE 7 *" with a registration holding 7, 2, 0 fires 7, 2, 0.
        if (auto r = battle.FindPending(*code, given[0], given[1], given[2])) {
            for (int k = 0; k < 3; ++k)
                a[k] = given[k] ? *given[k] : r->a[k];
        } else if (Battle::IsHostOwnCode(*code)) {
            for (int k = 0; k < 3; ++k)
                a[k] = given[k] ? *given[k] : 0;
        } else {
            return bad("the mission has armed nothing that " + line + " reports");
        }
        battle.Fire(*code, a[0], a[1], a[2]);
    }
    return Done;
}

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err)
{
    std::string error;
    std::string path = ResolveMission(options.mission, &error);
    if (path.empty()) {
        err << "mission-host: " << error << "\n";
        return 2;
    }
    std::vector<std::string> script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            err << "mission-host: cannot read script " << options.script << "\n";
            return 2;
        }
        // The whole script is read before the mission is attached; line numbers in messages count
        // blank and comment lines too.
        for (std::string line; std::getline(in, line);)
            script.push_back(line);
    }

    Battle battle;
    if (!battle.Attach(path, &error)) {
        err << "mission-host: " << error << "\n";
        return 2;
    }
    if (options.difficulty)
        battle.Answer("GetDifficultyLevel", Value::U(*options.difficulty));
    // The journal, printed as it grows. What a load records waits until the
    // load is over: a refused reading, or the first of two readings, is
    // taken back out of the journal, and the printout says what the journal
    // holds.
    std::size_t printed = 0;
    auto print = [&](std::size_t upTo) {
        if (printed > battle.JournalSize())
            printed = 0; // cleared by a caller (afterEachLine)
        for (; !options.quiet && printed < upTo; ++printed) {
            const Battle::Entry& e = battle.JournalEntry(printed);
            out << '[' << std::fixed << std::setprecision(1) << std::setw(7) << e.time << "] "
                << (e.method < 0 ? ">> " : "   ") << battle.JournalText(printed) << '\n';
        }
    };
    auto printAll = [&] { print(battle.JournalSize()); };
    if (!options.quiet) {
        // Entries recorded during a load are held back; the printAll after each step prints them
        // once the load is over.
        battle.onRecord = [&](std::size_t i) {
            if (!battle.Loading())
                print(i + 1);
        };
    }

    battle.SetTimeLimit(options.maxTime);
    out << "Playing " << path << "\n";
    battle.Setup();
    // Checked after Setup, since Setup may switch saving off.
    if (options.reloadEachStep && !battle.SavingEnabled()) {
        err << "mission-host: " << options.mission
            << " switches saving off in Setup (EnableSaveLoad(false)): the game cannot save it, so "
               "--reload-each-step has nothing to reload\n";
        return 2;
    }

    const std::string savePath = PlaySavePath();
    struct Cleanup {
        std::string path;
        ~Cleanup() { std::remove(path.c_str()); }
    } cleanup{savePath};

    // The walkthrough, line by line.
    ScriptRunner runner(battle, savePath, &out);
    for (std::size_t n = 0; n < script.size() && !battle.Ended() && battle.GameTime() < options.maxTime; ++n) {
        // Blank and comment-only lines are skipped before Run, so they are neither reloaded nor
        // passed to afterEachLine.
        if (StripComment(script[n]).find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string why;
        const ScriptRunner::Status status = runner.Run(script[n], &why);
        printAll();
        if (status == ScriptRunner::Bad) {
            err << "mission-host: " << options.script << ":" << n + 1 << ": " << why << "\n";
            return 2;
        }
        if (status == ScriptRunner::Failed) {
            err << "mission-host: " << why << "\n";
            return 1;
        }
        // A declaration is no step of the player's: nothing to reload.
        if (WalkthroughDifficulties(script[n]))
            continue;
        // Where the mission has switched saving off for a while, the player
        // cannot save, and the step is not reloaded.
        if (options.reloadEachStep && !battle.Ended() && battle.SavingEnabled()) {
            const bool reloaded = runner.Save(&why) && runner.Load(&why);
            printAll();
            if (!reloaded) {
                err << "mission-host: " << why << "\n";
                return 1;
            }
        }
        if (options.afterEachLine && !battle.Ended()) {
            const bool goOn = options.afterEachLine(battle, script[n]);
            printAll();
            if (!goOn) {
                err << "mission-host: " << options.script << ":" << n + 1 << ": stopped after this line\n";
                return 1;
            }
        }
    }

    if (script.empty()) {
        // The simulated player.
        while (!battle.Ended() && battle.GameTime() < options.maxTime) {
            // Each turn lets one second of game time pass, then reports at most one armed event or
            // runs one timer.
            battle.Advance(1.0);
            if (battle.Ended())
                break;
            // The pick is the reportable registration with the lowest seq.
            const Registration* pick = nullptr;
            for (const Registration& r : battle.Pending())
                if (PlayerMayReport(r) && (!pick || r.seq < pick->seq))
                    pick = &r;
            if (pick) {
                // Copied before Fire, so the values fired do not depend on the pending list during
                // the call.
                Registration r = *pick;
                battle.Fire(r.code, r.a[0], r.a[1], r.a[2]);
                continue;
            }
            // With nothing to report and no timer due, the simulated player stops even though the
            // battle has not ended.
            if (!battle.NextTimerDue())
                break;
            battle.RunNextTimer();
        }
    } else {
        while (!battle.Ended() && battle.GameTime() < options.maxTime) {
            std::optional<double> due = battle.NextTimerDue();
            // After a script only timers run, and only those due by maxTime; nothing is reported
            // for the player.
            if (!due || *due > options.maxTime)
                break;
            battle.RunNextTimer();
        }
    }
    printAll();
    PrintOutcome(battle, options.maxTime, out);
    // 0 only for a battle that ended in a win; a loss or an unfinished battle gives 1.
    return battle.Ended() && battle.Won() ? 0 : 1;
}

// nullopt both for a line that is no declaration and for a bad one: any word ParseDifficulty
// refuses, or no difficulty at all, spoils the whole line. Run tells the two apart by the first
// word.
std::optional<std::vector<unsigned>> WalkthroughDifficulties(const std::string& line)
{
    const std::optional<std::vector<std::string>> words = Split(StripComment(line));
    if (!words || words->empty() || (*words)[0] != "difficulties")
        return std::nullopt;
    std::vector<unsigned> out;
    for (auto it = words->begin() + 1; it != words->end(); ++it) {
        const std::optional<unsigned> d = ParseDifficulty(*it);
        if (!d)
            return std::nullopt;
        out.push_back(*d);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

} // namespace vhost
