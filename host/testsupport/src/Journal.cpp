/*
 * Text helpers for journal lines. At their base is a glob match where '*' stands for any run of
 * characters and every other character must match exactly. Matching, Only, CountMatching,
 * FindMatching and InOrderMatcher all filter, count or search line lists through that one
 * function. MethodOf and ArgsOf split a "Name(args)" line into its name and its top-level
 * arguments. InOrderMatcher lets gmock expectations require patterns to appear in order with any
 * lines between them.
 */
#include "vhost/testing/Journal.h"
#include "vhost/testing/Matchers.h"

namespace vtest {

// Greedy wildcard matching with one backtrack point. On a mismatch the last '*' swallows one more
// character and matching resumes after it. Example: "Event(5, x)" against "Event(*)": the star
// first takes nothing, and each mismatch against ')' grows it until the final ')' lines up and
// both ends are reached.
bool LineMatches(const std::string& line, const std::string& pattern)
{
    constexpr std::size_t npos = std::string::npos;
    std::size_t l = 0, p = 0, starP = npos, starL = 0;
    while (l < line.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starL = l;
        } else if (p < pattern.size() && pattern[p] == line[l]) {
            ++p;
            ++l;
        } else if (starP != npos) {
            p = starP + 1;
            l = ++starL;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string MethodOf(const std::string& line)
{
    const std::size_t open = line.find('(');
    return open == std::string::npos ? line : line.substr(0, open);
}

// The span runs from the first '(' to the last ')'. It is split at commas outside nested
// parentheses and double quotes, and one space after each comma is dropped. Example: Move(1, f(2,
// 3), "a,b") gives 1, f(2, 3) and "a,b" with the quotes kept. A line with "()" or no parentheses
// gives no arguments.
Lines ArgsOf(const std::string& line)
{
    Lines out;
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open + 1)
        return out;
    const std::string inner = line.substr(open + 1, close - open - 1);
    std::string cur;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        // Inside quotes a backslash copies the next character too, so an escaped quote does not
        // end the string.
        if (quoted) {
            cur += c;
            if (c == '\\' && i + 1 < inner.size())
                cur += inner[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
            // Only a single space is dropped; any further whitespace stays part of the next
            // argument.
            if (i + 1 < inner.size() && inner[i + 1] == ' ')
                ++i;
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

// An index past the end gives an empty string, the same as an empty argument.
std::string ArgOf(const std::string& line, std::size_t i)
{
    Lines args = ArgsOf(line);
    return i < args.size() ? args[i] : std::string();
}

// rfind starting at position 0 only tests whether the line begins with "Event(".
bool IsReportLine(const std::string& line)
{
    return line.rfind("Event(", 0) == 0;
}

Lines Matching(const Lines& lines, const std::string& pattern)
{
    Lines out;
    for (const std::string& l : lines)
        if (LineMatches(l, pattern))
            out.push_back(l);
    return out;
}

// Each line is kept at most once, even when several patterns match it, and the input order is
// preserved.
Lines Only(const Lines& lines, const std::vector<std::string>& patterns)
{
    Lines out;
    for (const std::string& l : lines)
        for (const std::string& p : patterns)
            if (LineMatches(l, p)) {
                out.push_back(l);
                break;
            }
    return out;
}

std::size_t CountMatching(const Lines& lines, const std::string& pattern)
{
    std::size_t n = 0;
    for (const std::string& l : lines)
        n += LineMatches(l, pattern) ? 1 : 0;
    return n;
}

std::size_t FindMatching(const Lines& lines, const std::string& pattern, std::size_t from)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        if (LineMatches(lines[i], pattern))
            return i;
    return std::string::npos;
}

std::vector<::testing::Matcher<const std::string&>> LinesLike(const std::vector<std::string>& patterns)
{
    std::vector<::testing::Matcher<const std::string&>> out;
    out.reserve(patterns.size());
    for (const std::string& p : patterns)
        out.push_back(Line(p));
    return out;
}

// Each pattern is searched from just past the previous match, so the patterns must hit distinct
// lines in ascending order. Other lines may fall between them.
bool InOrderMatcher::MatchAndExplain(const Lines& lines, std::ostream* why) const
{
    std::size_t at = 0;
    for (const std::string& want : m_Patterns) {
        const std::size_t i = FindMatching(lines, want, at);
        if (i == std::string::npos) {
            if (why) {
                *why << "missing, in order after line " << at << ": " << want;
                // A second search, without the start index, tells an out-of-order pattern from one
                // that is absent, for the message.
                if (FindMatching(lines, want) != std::string::npos)
                    *why << " (it occurs earlier)";
            }
            return false;
        }
        at = i + 1;
    }
    return true;
}

void InOrderMatcher::DescribeTo(std::ostream* os) const
{
    *os << "contains, in this order,";
    for (const std::string& p : m_Patterns)
        *os << "\n  " << p;
}

void InOrderMatcher::DescribeNegationTo(std::ostream* os) const
{
    *os << "does not contain in this order";
    for (const std::string& p : m_Patterns)
        *os << "\n  " << p;
}

} // namespace vtest
