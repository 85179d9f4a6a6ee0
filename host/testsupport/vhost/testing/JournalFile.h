// Expected-journal files: a sequence that a mission must produce call for
// call, kept as data beside the mission's tests (tests/journals/*.journal)
// and checked by one generic test.
//
// A file is read top to bottom. Unindented lines are steps:
//   difficulty easy|normal|hard   before setup: what GetDifficultyLevel answers
//   champion N                    before setup: the chosen champion's type
//   setup                         the game calls Setup
//   skip                          the player skips a cinematic
//   mark                          what follows is checked from here on
//   walkthrough PATH              a whole walkthrough file (PATH absolute or
//                                 relative to this file's directory, so
//                                 ../../walkthrough/victory.txt from a
//                                 mission's tests/journals), played as
//                                 mission-host plays it: its lines until the
//                                 battle ends, then its timers until the
//                                 battle ends or none is due within 7200 s
//   expect WHAT HOW [of PATTERNS] the lines since the last mark (only those
//                                 matching PATTERNS, when given: one pattern
//                                 or several between '|'), checked against
//                                 the indented lines below it
//   anything else                 a walkthrough line run as mission-host runs
//                                 it: a report the mission armed (by code or
//                                 name, values by number or map name), wait
//                                 SECONDS, answer METHOD [ARG...] = VALUE
// WHAT is `calls` (facade calls only) or `journal` (reports too); HOW is
// `exactly` (these lines and no others, in order), `in order` (these, in
// this order, others allowed between) or `as set` (these and no others, in
// any order). Expected lines follow the journal's canonical text, '*'
// standing for any run of text. '#' starts a comment at the start of a line.
// At the end the battle must show no anomaly.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vtest {

// The *.journal files of a directory, sorted; none when it does not exist.
std::vector<std::string> JournalFiles(const std::string& dir);
// A test name for a file: its stem, with anything but letters and digits as '_'.
std::string JournalFileName(const ::testing::TestParamInfo<std::string>& info);
// Plays the file against the plug-in; mismatches are test failures.
void CheckJournalFile(const std::string& plugin, const std::string& file);

} // namespace vtest
