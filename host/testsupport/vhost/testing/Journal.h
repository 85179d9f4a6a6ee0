// Reading a battle's journal in tests: the one rule for matching a journal
// line against an expected one, and a call's parts.
//
// The rule: an expected line is the exact canonical text of the call or
// report, where '*' stands for any run of text (possibly empty). So
// "UnitCreate(*)" is any unit creation, "DialoguePlayLine(10, *, true)" one
// with its first and last arguments fixed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vtest {

using Lines = std::vector<std::string>;

bool LineMatches(const std::string& line, const std::string& pattern);

// A journal line's method ("Event" for a report) and its arguments as text:
// split at the commas outside quoted names and outside parentheses, so a
// vector "(0.25, 0.25, 0.25)" is one argument.
std::string MethodOf(const std::string& line);
Lines ArgsOf(const std::string& line);
// Argument i, or "" when the line has fewer.
std::string ArgOf(const std::string& line, std::size_t i);

// Whether a line is a delivered report ("Event(...)") rather than a call.
bool IsReportLine(const std::string& line);

// The lines matching a pattern, or any of several, in their order.
Lines Matching(const Lines& lines, const std::string& pattern);
Lines Only(const Lines& lines, const std::vector<std::string>& patterns);
std::size_t CountMatching(const Lines& lines, const std::string& pattern);
// The index of the first line at or after `from` matching, or npos.
std::size_t FindMatching(const Lines& lines, const std::string& pattern, std::size_t from = 0);

} // namespace vtest
