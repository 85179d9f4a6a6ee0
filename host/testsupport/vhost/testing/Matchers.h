// GoogleMock matchers over journal lines, with the rule of Journal.h:
//   EXPECT_THAT(calls, Contains(Line("UnitCreate(*)")));
//   EXPECT_THAT(calls, ElementsAreArray(LinesLike({"A(1)", "B(*)"})));
//   EXPECT_THAT(calls, IsSupersetOf(LinesLike({...})));
//   EXPECT_THAT(calls, ContainsInOrder({"A(1)", "C(*)"}));   // others may come between
//   EXPECT_THAT(calls, HasLine("A(*)"));  EXPECT_THAT(calls, NoLine("B(2)"));
#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

#include "vhost/testing/Journal.h"

namespace vtest {

// One journal line matching a pattern.
MATCHER_P(Line, pattern, "is a journal line like \"" + std::string(pattern) + "\"")
{
    return LineMatches(arg, pattern);
}

// A call to `method`, whatever its arguments.
MATCHER_P(CallTo, method, "is a call to " + std::string(method))
{
    return MethodOf(arg) == method;
}

// Some line / no line matches the pattern.
inline auto HasLine(const std::string& pattern)
{
    return ::testing::Contains(Line(pattern));
}
inline auto NoLine(const std::string& pattern)
{
    return ::testing::Not(::testing::Contains(Line(pattern)));
}

// One Line matcher per pattern, for ElementsAreArray, IsSupersetOf,
// UnorderedElementsAreArray and the like.
std::vector<::testing::Matcher<const std::string&>> LinesLike(const std::vector<std::string>& patterns);

// The patterns occur in this order, other lines allowed between them.
class InOrderMatcher {
public:
    using is_gtest_matcher = void;
    explicit InOrderMatcher(std::vector<std::string> patterns) : m_Patterns(std::move(patterns)) {}
    bool MatchAndExplain(const Lines& lines, std::ostream* why) const;
    void DescribeTo(std::ostream* os) const;
    void DescribeNegationTo(std::ostream* os) const;

private:
    std::vector<std::string> m_Patterns;
};

inline InOrderMatcher ContainsInOrder(std::vector<std::string> patterns)
{
    return InOrderMatcher(std::move(patterns));
}

} // namespace vtest
