// Shared helpers of the host's tests.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "L_Vector.h"
#include "vhost/Battle.h"

namespace vtest {

inline std::string FixturePath(const char* name = "Fixture_A")
{
    return std::string(VELQUOR_TEST_PLUGIN_DIR) + "/" + name + ".so";
}

// The journal lines from `from` on that are delivered reports.
inline std::vector<std::string> Reports(const vhost::Battle& b, std::size_t from = 0)
{
    std::vector<std::string> out;
    for (const std::string& line : b.Journal(from))
        if (line.rfind("Event(", 0) == 0)
            out.push_back(line);
    return out;
}

} // namespace vtest
