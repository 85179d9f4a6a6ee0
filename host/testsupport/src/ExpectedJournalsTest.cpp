// The generic test of a mission's expected-journal files: one case per file
// of its tests/journals directory.
#include <gtest/gtest.h>

#include "vhost/testing/JournalFile.h"

namespace {

class ExpectedJournal : public ::testing::TestWithParam<std::string> {};

TEST_P(ExpectedJournal, Matches)
{
    vtest::CheckJournalFile(VELQUOR_TEST_PLUGIN, GetParam());
}

INSTANTIATE_TEST_SUITE_P(VELQUOR_TEST_SUITE_PREFIX, ExpectedJournal,
                         ::testing::ValuesIn(vtest::JournalFiles(VELQUOR_TEST_JOURNALS)), vtest::JournalFileName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExpectedJournal);

} // namespace
