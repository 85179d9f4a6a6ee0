// Shared helpers of the host's tests, beside those of every test
// (vhost/testing/MissionTest.h).
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "L_Vector.h"
#include "vhost/testing/MissionTest.h"

namespace vtest {

inline std::string FixturePath(const char* name = "Fixture_A")
{
    return std::string(VELQUOR_TEST_PLUGIN_DIR) + "/" + name + VELQUOR_PLUGIN_SUFFIX;
}

} // namespace vtest
