// What a mission's story steps and tests stand on: the battle fixture, the
// block layouts, the journal's matchers, the report codes and running
// mission-host, and the short
// names every mission's Story.h used to declare for itself. A mission's
// Story.h includes this and says `using namespace vtest::story;` in its own
// namespace.
#pragma once

#include <gmock/gmock.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BSEvent.h"
#include "vhost/Value.h"
#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Journal.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Mission.h"
#include "vhost/testing/MissionTest.h"

namespace vtest::story {

using Calls = vtest::Lines;
using vhost::Value;
using vtest::Bytes;
using vtest::kEasy;
using vtest::kHard;
using vtest::kNormal;
// The journal matchers most tests use.
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

// No unit, object or value: what the facade answers and a block holds for none.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::size_t npos = std::string::npos;

} // namespace vtest::story
